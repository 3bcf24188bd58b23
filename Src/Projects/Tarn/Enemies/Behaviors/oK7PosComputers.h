#pragma once
// The game's two attack-position computers. Unlike the engine's, which keeps
// its first target until that target's component is switched off, both
// re-choose every step: nothing detected clears the target; otherwise the
// first detected node replaces the current one once the current one lies
// more than c_fSwitchMargin farther (horizontally) than it.
//   oCK7EntityCpntAttackPosComputer accepts only nodes in physical line of
//     sight (when its detector asks for one); the ray is cast again only once
//     either end has moved more than c_fSightMoveThreshold.
//   oCK7EntityCpntAlertPosComputer accepts every detected node.
// Main thread, entity step phase.

#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"

class oCK7EntityCpntAttackPosComputerSettings : public oCEntityCpntAttackPosComputerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAttackPosComputerSettings, oCEntityCpntAttackPosComputerSettings, 277826471)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
};

class oCK7EntityCpntAlertPosComputerSettings : public oCEntityCpntAttackPosComputerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAlertPosComputerSettings, oCEntityCpntAttackPosComputerSettings, 277907491)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
};

// The re-choice of both computers: filter null accepts every node.
void oK7ReChooseTarget(oCEntityCpntAttackPosComputer& computer, oCTVector<oCEntityCpntGpn*>& scratch, oTGpnFilter* filter);

class oCK7EntityCpntAttackPosComputer : public oCEntityCpntAttackPosComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAttackPosComputer, oCEntityCpntAttackPosComputer, 277826648)
public:
	static constexpr float c_fSwitchMargin = 1.f;         // [Units: m] horizontal
	static constexpr float c_fSightMoveThreshold = 0.05f; // [Units: m]

	oCK7EntityCpntAttackPosComputer();
	void _UpdateCurrentTarget() override;
	bool TestLineOfSight(oCGlobalPositioningNode const& node);
	bool IsLineOfSightClear() const { return m_bLineOfSightClear; }
	unsigned GetRayCastCount() const { return m_uRayCasts; }

private:
	oCTVector<oCEntityCpntGpn*> m_aDetectedNodes; // reused each step
	oCVec3 m_v3SightFrom = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SightTo = oCVec3(0.f, 0.f, 0.f);
	bool m_bLineOfSightClear = true;
	unsigned m_uRayCasts = 0;
};

class oCK7EntityCpntAlertPosComputer : public oCEntityCpntAttackPosComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAlertPosComputer, oCEntityCpntAttackPosComputer, 277907492)
public:
	void _UpdateCurrentTarget() override;

private:
	oCTVector<oCEntityCpntGpn*> m_aDetectedNodes; // reused each step
};
