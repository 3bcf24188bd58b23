#pragma once
// The controllers of the playable characters, as far as the game scene
// needs them: each registers with its scene when it activates and leaves it
// when it deactivates. Their states, combos, health and teleports are not
// built yet; what the scene asks of them is recorded (m_oCalls).
//
//     oCK7EntityCpntHeroControllerSettings settings;   // m_bIsGorvald: hero 2
//     controller.SetSettings(settings);
//     controller.Init(entity);
//     oIEntityCpnt::SafeActivate(&controller);         // registered
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerSettings.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCGameObject;
class oCK7GameScene;


class oCK7EntityCpntHeroController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroController, oIEntityCpnt, 268144990)
public:
	oCK7EntityCpntHeroController() = default;

	bool IsGorvald() const;

	// Recorded; no state machine yet.
	void StopVibration(bool flag) { m_oCalls.Add("StopVibration", flag ? 1.f : 0.f); }
	// A vibration request: it moves no pad (recorded with its strength).
	void VibrateController(float strength, float duration, unsigned pad, bool positional, oCVec3 const& position, float radius)
	{
		m_oCalls.Add("VibrateController", strength);
	}
	void SetCoopModeOfHeroAndPartner(bool coop) { m_oCalls.Add("SetCoopModeOfHeroAndPartner", coop ? 1.f : 0.f); }
	bool IsDeadOrDown() const { return m_bDeadOrDown; }
	// Where the arena camera sees this hero: in solo play, down or dead,
	// where it went down; else the physics' last valid position when asked
	// for and the hero has a physics component; else the entity's position.
	oCVec3 GetHeroSmoothedPositionForArenaCameraMidpoint(bool usePhysics) const;
	void ChangeStateToDefault() { m_oCalls.Add("ChangeStateToDefault"); }
	void RevivePlayer(bool) { m_oCalls.Add("RevivePlayer"); }
	void ActivateInputs()
	{
		++m_iInputActivation;
		m_oCalls.Add("ActivateInputs");
	}
	void DeactivateInputs()
	{
		--m_iInputActivation;
		m_oCalls.Add("DeactivateInputs");
	}
	void SetHealthOnRespawn(int difficulty) { m_oCalls.Add("SetHealthOnRespawn", float(difficulty)); }
	void ChangeZoneHeal(int difficulty) { m_oCalls.Add("ChangeZoneHeal", float(difficulty)); }
	void Damage(float amount, bool) { m_oCalls.Add("Damage", amount); }
	void DropCarriedObject(bool, oCVec3 const&) { m_oCalls.Add("DropCarriedObject"); }
	void LockPotion(bool lock) { m_oCalls.Add("LockPotion", lock ? 1.f : 0.f); }
	void TryToTpInCombatZoneIfBlocked(bool) { m_oCalls.Add("TryToTpInCombatZoneIfBlocked"); }
	void ForceTeleportNearP1_IfAi() { m_oCalls.Add("ForceTeleportNearP1_IfAi"); }
	void ForceTeleportOffScreenNearP1_IfAi() { m_oCalls.Add("ForceTeleportOffScreenNearP1_IfAi"); }
	void ForceTeleportNearGorvald_IfBrannic() { m_oCalls.Add("ForceTeleportNearGorvald_IfBrannic"); }
	void ForceTeleportOffScreenNearGorvald_IfBrannic() { m_oCalls.Add("ForceTeleportOffScreenNearGorvald_IfBrannic"); }
	void ForceTeleportNearBrannic_IfGorvald() { m_oCalls.Add("ForceTeleportNearBrannic_IfGorvald"); }
	void ForceTeleportOffScreenNearBrannic_IfGorvald() { m_oCalls.Add("ForceTeleportOffScreenNearBrannic_IfGorvald"); }
	bool CanSavePositionForRespawn() const { return m_bCanSavePosition; }
	bool IsPositionOnValidNavMesh(oCVec3 const&) const { return m_bOnValidNavMesh; }
	bool IsPositionOnValidNavMeshForRespawn(oCVec3 const&) const { return m_bOnValidNavMesh; }
	bool IsOnInvalidZoneForSavingTheLastValidPosition() const { return m_bInInvalidZone; }
	void SetDolmarAvailable(bool available) { m_oCalls.Add("SetDolmarAvailable", available ? 1.f : 0.f); }
	void RestartCurrentStateIfIdle() { m_oCalls.Add("RestartCurrentStateIfIdle"); }
	// The gauge and potion values; each setter writes through to the
	// persistent record at once (when the entity has one of the hero's).
	void SetComboGaugeMaxSup(float value);
	void SetComboGaugeAutoRegenSup(float value);
	void SetPotionMax(int count);
	void SetPotionPortionCount(unsigned count);
	void SetComboGauge(float value);
	void SetPipkinGauge(float value);
	float GetComboGauge() const { return m_fComboGauge; }
	float GetComboGaugeMax() const { return m_fComboGaugeMax; }
	float GetComboGaugeAutoRegenMax() const { return m_fComboGaugeAutoRegenMax; }
	float GetPipkinGauge() const { return m_fPipkinGauge; }
	unsigned GetPotionPortionCount() const { return m_uPotionPortionCount; }
	unsigned GetPotionMax() const { return m_uPotionMax; }
	void UpdateCostume() { m_oCalls.Add("UpdateCostume"); }
	void UpdateComboUpgradeSignals() { m_oCalls.Add("UpdateComboUpgradeSignals"); }
	void _ComboCheckAvailableSpecial() { m_oCalls.Add("_ComboCheckAvailableSpecial"); }

	// Fields the scene reads and writes.
	bool m_bUnderPlayerControl = true;
	bool m_bFirstPad = true;
	unsigned m_uPadIndex = 0;
	bool m_bCoop = false;
	int m_iInputActivation = 1;
	bool m_bInputLocked = false;
	bool m_bHeroSwitchLocked = false;
	bool m_bSmoothArenaMidpoint = true; // cleared by a teleport: the camera follows at once
	bool m_bDeadOrDown = false;
	oCVec3 m_v3DownPosition = oCVec3(0.f, 0.f, 0.f); // where it went down or died
	bool m_bCanSavePosition = true;
	bool m_bOnValidNavMesh = true;
	bool m_bInInvalidZone = false;
	bool m_bInCrankUseState = false; // the crank-use player state is current
	bool m_bPendingSubState = false;
	oCGameObject* m_pCameraStagingActivator = nullptr;    // not owned
	oCGameObject* m_pSectorizationActivator = nullptr;    // not owned
	oCGameObject* m_apFarSectorizationActivators[2] = {}; // not owned
	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCK7EntityCpntHeroControllerPersistentData* _Record() const;
	// The settings' ceiling and the record's bonuses.
	void _ComputeGaugeLimits();

	float m_fComboGauge = 0.f;
	float m_fComboGaugeMax = 120.f;         // the regeneration ceiling + the settings' size + the bonus
	float m_fComboGaugeAutoRegenMax = 20.f; // the settings' ceiling + the bonus
	float m_fComboGaugeMaxSup = 0.f;
	float m_fComboGaugeAutoRegenSup = 0.f;
	float m_fPipkinGauge = 1.f; // [Limit: 0..1]
	unsigned m_uPotionPortionCount = 0;
	unsigned m_uPotionMax = 3;
};

// The dog companion.
class oCK7EntityCpntPipkinControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinControllerSettings, oIEntityCpntSettings, 292752954)
public:
	oCK7EntityCpntPipkinControllerSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;

	// Where a dialogue line's speech bubble sits above the dog's position.
	float m_fHudBubbleVerticalOffset = 1.8f; // [Limit: any] [Units: m]
};

class oCK7EntityCpntPipkinController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinController, oIEntityCpnt, 0x0E83E123)
public:
	oCK7EntityCpntPipkinController() = default;
	void EnablePipkin() { m_oCalls.Add("EnablePipkin"); }
	void DisablePipkin() { m_oCalls.Add("DisablePipkin"); }

	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;
};
