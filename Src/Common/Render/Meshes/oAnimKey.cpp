/*
 * Serializes rotation before translation in both directions; a failed rotation skips the
 * translation.
 */
#include "Render/Meshes/oAnimKey.h"

#include "Serialization/oValueTypeSerialize.h"

bool oCAnimKeyTr::Serialize(oISerializer& s, char const*)
{
	return oSTSerialize<oCQuaternion>::Serialize(s, m_qRotation, nullptr) && oSTSerialize<oCVec3>::Serialize(s, m_v3Translation, nullptr);
}
