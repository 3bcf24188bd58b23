/*
 * Polls three floats from the scene's audio settings before each update and signals those that
 * differ from the copy kept in the component. The copies outlive deactivation, so a later
 * activation sends only what has moved since the last send.
 */
#include "Tarn/World/Logic/oK7EntityCpntGameVars.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntGameVarsSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn Game Vars")); }
oREGISTER_CLASS(oCK7EntityCpntGameVarsSettings)

oIMetaClass const* oCK7EntityCpntGameVarsSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntGameVars>::MetaClass(); }

void oCK7EntityCpntGameVars::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntGameVars)

oTEntityValueSignal* oCK7EntityCpntGameVars::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iCombatIntensitySignalId: return &m_oCombatIntensitySignal;
	case c_iAttackerPressureSignalId: return &m_oAttackerPressureSignal;
	case c_iHealthRatioSignalId: return &m_oHealthRatioSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntGameVars::InternActivate()
{
	// An auto-deactivating component may be switched off before its first pre-update arrives, so
	// the values are read once by hand here.
	if (GetSettings() && GetSettings()->IsAutoDeactivate())
		if (oCK7GameScene* scene = oK7GetScene(*this))
			PreUpdate(scene->GetTime());
	ConnectToPreUpdate(1000);
}

// The number must match the one given to ConnectToPreUpdate.
void oCK7EntityCpntGameVars::InternDeactivate() { DisconnectToPreUpdate(1000); }

namespace
{
	// A NaN on either side is a change: it never compares equal.
	void oK7SendWhenChanged(float now, float& last, oTEntityValueSignal& signal)
	{
		if (now == last)
			return;
		// Stored before the call, so a listener reading the field back finds the new value. With
		// last at 0 and now at 0.5, this sends 0.5 once and stays silent while the value holds.
		last = now;
		signal.Call(oCEntityValueUnion(now));
	}
} // namespace

void oCK7EntityCpntGameVars::PreUpdate(oSTime const&)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCK7AudioSettingsGo const* audio = scene ? scene->GetAudioSettings() : nullptr;
	// The kept copies are left alone, so when an audio settings object appears its values are
	// compared with the last ones sent.
	if (!audio)
		return;
	oK7SendWhenChanged(audio->m_fCombatIntensity, m_fCombatIntensity, m_oCombatIntensitySignal);
	oK7SendWhenChanged(audio->m_fAttackerPressure, m_fAttackerPressure, m_oAttackerPressureSignal);
	oK7SendWhenChanged(audio->m_fHealthRatio, m_fHealthRatio, m_oHealthRatioSignal);
}
