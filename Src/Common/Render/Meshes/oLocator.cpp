/*
 * Stores a locator as three unnamed values, so their order is the format, and stops at the first
 * that fails.
 */
#include "Render/Meshes/oLocator.h"

#include "Reflection/oMetaValueTypes.h"
#include "Serialization/oValueTypeSerialize.h"

void oCLocator::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 1)); }

bool oCLocator::Serialize(oISerializer& s, char const*)
{
	return oSTSerialize<oCMatrix4>::Serialize(s, m_mMatrix, nullptr) && s.Serialize(m_sName, nullptr) && s.Serialize(m_sBoneName, nullptr);
}

oREGISTER_CLASS(oCLocator)
