/*
 * Measures the vertical speed of its entity from the change in height since the last update,
 * remembers that a fall was seen, and activates a picked component once the entity is nearly
 * still. The settings store the fall speed and the picker; Link looks the component up once,
 * activation records the starting position, and PostUpdate does the rest.
 */
#include "Tarn/Enemies/oK7MovementAnalyzer.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

#include <cmath>

void oCK7EntityCpntMovementAnalyzerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Fall End Detector(Movement Analyzer)"));
}
oREGISTER_CLASS(oCK7EntityCpntMovementAnalyzerSettings)

oCK7EntityCpntMovementAnalyzerSettings::oCK7EntityCpntMovementAnalyzerSettings() { m_oFallEndCpntPicker.SetOwner(*this); }

oIMetaClass const* oCK7EntityCpntMovementAnalyzerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMovementAnalyzer>::MetaClass();
}

bool oCK7EntityCpntMovementAnalyzerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_fMinFallSpeed, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor == 0)
	{
		// Minor 0 files hold one bool here; it is read only to bring the stream to the picker
		// behind it.
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_oFallEndCpntPicker, nullptr))
		return false;
	if (!s.IsSaving() && !std::isfinite(m_fMinFallSpeed))
		m_fMinFallSpeed = 1.f; // a broken file: the default, never NaN compares
	return true;
}

void oCK7EntityCpntMovementAnalyzerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oFallEndCpntPicker.OnGameRegister();
}

void oCK7EntityCpntMovementAnalyzerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oFallEndCpntPicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntMovementAnalyzer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMovementAnalyzer)

void oCK7EntityCpntMovementAnalyzer::Link()
{
	oIEntityCpnt::Link();
	m_pFallEndCpnt = Settings().m_oFallEndCpntPicker.GetCpnt(GrabEntity());
}

void oCK7EntityCpntMovementAnalyzer::Unlink()
{
	m_pFallEndCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntMovementAnalyzer::InternActivate()
{
	ConnectToPostUpdate(c_iPostUpdatePriority);
	// Gives the first PostUpdate a fresh starting point; a position left from an earlier
	// activation would make the distance moved meanwhile look like speed.
	m_v3LastPosition = GrabEntity().GetPosition();
}

void oCK7EntityCpntMovementAnalyzer::InternDeactivate() { DisconnectToPostUpdate(c_iPostUpdatePriority); }

void oCK7EntityCpntMovementAnalyzer::PostUpdate(oSTime const& time)
{
	oCVec3 const position = GrabEntity().GetPosition();
	// A frame of no time gives no speed (a move in it is a teleport, not a
	// fall): only the position is taken.
	if (!(time.m_fDelta > 0.f))
	{
		m_v3LastPosition = position;
		return;
	}
	// From height 10 to 9.9 in 0.02 s is -5 m/s, past the default limit of 1, so the flag is set;
	// a later frame from 9.9 to 9.898 is -0.1 m/s and counts as still.
	float const vy = (position.m_fY - m_v3LastPosition.m_fY) / time.m_fDelta;
	if (vy < -Settings().m_fMinFallSpeed)
		m_bFallSeen = true;
	if (m_bFallSeen && std::fabs(vy) < c_fStillSpeed)
		SafeActivateCpnt(m_pFallEndCpnt);
	m_v3LastPosition = position;
}
