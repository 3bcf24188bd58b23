#pragma once
// oCK7EntityCpntAlertEnemyController: the controller of simple enemies that,
// once they have spotted a hero, walk where an attack-position computer
// says the hero is and strike as soon as it reports the hero in range, then
// fall back to their base state. Every other state and hit reaction is the
// enemy controller's; three states differ:
//   TargetFound  goes on to Alert at its first update, at the target position;
//   Alert        no gauge: the move target follows the computer's target
//                position (272381005), its in-range report (272381008) attacks;
//   Attack       runs the attack state's component, back to Base once it is off.
// Hits of the Alert element are ignored, and the per-frame work is only the
// state machine and the move coefficient (no cooldowns, gauges, sleep or
// position checks). Main thread only.

#include "Tarn/Enemies/oK7EnemyController.h"

class oCEntityCpntAttackPosComputer;

class oCK7EntityCpntAlertEnemyControllerSettings : public oCK7EntityCpntCrazyEnemyControllerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAlertEnemyControllerSettings, oCK7EntityCpntCrazyEnemyControllerSettings, 277833887)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntAlertEnemyControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base's fields, then (minor 1 on) the computer's picker.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	// An attack-position computer (or a class derived from it); unnamed: the first.
	oCEntityCpntPicker m_oAttackPosComputerPicker;
};

class oCK7EntityCpntAlertEnemyController : public oCK7EntityCpntCrazyEnemyController
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAlertEnemyController, oCK7EntityCpntCrazyEnemyController, 277895536)
public:
	oCK7EntityCpntAlertEnemyControllerSettings const& AlertSettings() const
	{
		return GetSettingsAs<oCK7EntityCpntAlertEnemyControllerSettings>();
	}

	void PreUpdate(oSTime const& time) override;
	// A noise (element Alert) is ignored; every other hit is the base's.
	void Hit(oCEntityHitData const& hit) override;
	oCEntityCpntAttackPosComputer* GetAttackPosComputer() const { return m_pAttackPosComputer; }

	// The computer's in-range value: an attack when true, in Alert only.
	void _RaiderNearby(oCEntityValueUnion const& value);

protected:
	void InternActivate() override;
	// The base's (which leaves the state through its exit), then the computer is forgotten.
	void InternDeactivate() override;
	void _EnterState(oSK7EnemyState::EType state) override;
	void _UpdateState(oSK7EnemyState::EType state, float delta) override;
	void _ExitState(oSK7EnemyState::EType state) override;

private:
	void _ListenToComputer(bool listen);

	oCEntityCpntAttackPosComputer* m_pAttackPosComputer = nullptr; // not owned; while active
};
