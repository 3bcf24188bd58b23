/*
 * Registers the state class at version 1.0 and streams its two values after the base state,
 * stopping at the first failure.
 */
#include "Tarn/World/oK7CampAreaGoState.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

void oCK7CampAreaGoState::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7CampAreaGoState)

bool oCK7CampAreaGoState::Serialize(oISerializer& s)
{
	return oIGoState::Serialize(s) && s.Serialize(m_uHighScore, nullptr) && s.Serialize(m_bInCamp, nullptr);
}
