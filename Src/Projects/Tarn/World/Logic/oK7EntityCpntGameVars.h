#pragma once
// The level's combat audio values for level logic: the combat intensity,
// the pressure of the enemies attached to the heroes and the heroes' health
// ratio, read each frame from the scene's audio settings object and sent
// on 293868597, 293868598 and 293868599 (floats) when they change (a NaN
// on either side counts as a change). Starting values are 0, 0 and 1, so a
// value still at its start is not sent until it moves. Auto-deactivating,
// it sends what differs once at activation. Without an audio settings
// object it stays silent. Main thread only.

#include "GameEntity/oEntityCpnt.h"

// Stored (1.0): the settings base only.
class oCK7EntityCpntGameVarsSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGameVarsSettings, oIEntityCpntSettings, 293868532)
public:
	oCK7EntityCpntGameVarsSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
};

class oCK7EntityCpntGameVars : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGameVars, oIEntityCpnt, 293868533)
public:
	static constexpr int c_iCombatIntensitySignalId = 293868597;
	static constexpr int c_iAttackerPressureSignalId = 293868598;
	static constexpr int c_iHealthRatioSignalId = 293868599;

	oCK7EntityCpntGameVars() = default;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	float m_fCombatIntensity = 0.f;
	float m_fAttackerPressure = 0.f;
	float m_fHealthRatio = 1.f;
	oTEntityValueSignal m_oCombatIntensitySignal;
	oTEntityValueSignal m_oAttackerPressureSignal;
	oTEntityValueSignal m_oHealthRatioSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;
};
