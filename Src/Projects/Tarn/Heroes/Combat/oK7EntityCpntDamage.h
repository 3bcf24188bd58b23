#pragma once
// oCK7EntityCpntDamage: the damage source every attack of the game carries.
// The collision attack asks it for a record per touched entity; it fills an
// oCK7Damage from its settings and from values siblings publish (upgrades,
// difficulty and animation change them at run time), and turns what the
// hit did into two signals: damage dealt (hit-stop, the dash slow-down) and
// combo gain (the combo counter).
//
//     damage.m_oDamageDealtSignal.Add(this, &oCMyCpnt::OnDamageDealt);
//     oCBasicDamage* record = damage.NewDamage();   // an oCK7Damage
//
// Main thread only.

#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Geometry/oInterval.h"

class oCK7EntityCpntDamageSettings : public oCEntityCpntBasicDamageSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDamageSettings, oCEntityCpntBasicDamageSettings, 274194110)
public:
	static constexpr unsigned c_uMinor = 19;

	oCK7EntityCpntDamageSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// By position after the base, each field from the minor that brought it;
	// the obsolete fields of older files are read and dropped. A refused
	// record (truncated, an unknown element, a filter that is neither empty
	// nor 8 long, a value that is not a number) leaves the plain fields as
	// they were.
	bool Serialize(oISerializer& s) override;
	// The filter is made exactly 8 entries long (new ones undefined).
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// "<name> : No Damage filter flag set." when no entry is defined.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCEntityCpntValuePicker m_oAmount;           // float, 0 [Units: hit points]
	int m_eElement = 4;                          // oSK7Element, "None"
	oCEntityCpntValuePicker m_oStunDuration;     // float, 0 [Units: s]
	oCEntityCpntValuePicker m_oExtraValue1;      // float, 0
	oCEntityCpntValuePicker m_oExtraValue2;      // float, 0
	oCEntityCpntValuePicker m_oAlertPosition;    // vec3, zero: the attacker's position
	oCEntityCpntValuePicker m_oUnparriable;      // bool, false
	oCEntityCpntValuePicker m_oForceHitReaction; // bool, false
	oCTVector<oCTriBool> m_aFilter;              // indexed by oSK7EntityCpntHittableFilter
	oCEntityCpntValuePicker m_oFireDuration;     // float, 5 [Units: s]
	oCEntityCpntValuePicker m_oFireTickDamage;   // float, 1 [Units: hit points]
	oCEntityCpntValuePicker m_oFireTickPeriod;   // float, 2 [Units: s]
	bool m_bExtraFlag = false;
	bool m_bGivesCombo = false;
	float m_fComboGainFactor = 0.f;            // [Limit: >= 0] gain = factor x the target's multiplier
	oCEntityCpntValuePicker m_oUseFixedAmount; // bool, false
	float m_fFixedAmount = 0.f;                // [Units: hit points]
	bool m_bExtraFlag2 = false;
	bool m_bThrowTarget = false;
	bool m_bSendTargetFlying = false;
	bool m_bBumpAlongAttackAxis = false;
	bool m_bBreakShield = false;
	bool m_bOnlyOnStunnedTarget = false;
	oCEntityCpntValuePicker m_oAbsenceDuration;   // float, 0 [Units: s]
	oCEntityCpntValuePicker m_oGrantsEnergyBonus; // bool, true
	bool m_bUseOwnBumpDirection = false;
	oCEntityCpntValuePicker m_oOwnBumpDirection; // vec3, zero
	bool m_bInterruptsStoneLoading = false;
	oCEntityCpntValuePicker m_oHitReactionValue; // float, 0.22

	// Every value picker, in stored order.
	static constexpr unsigned c_uValueCount = 15;
	oCEntityCpntValuePicker const* GetValuePicker(unsigned i) const;

private:
	oCEntityCpntValuePicker* _Picker(unsigned i);
};

class oCK7EntityCpntDamage : public oCEntityCpntBasicDamage
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDamage, oCEntityCpntBasicDamage, 274194115)
public:
	oCK7EntityCpntDamageSettings const& K7Settings() const { return GetSettingsAs<oCK7EntityCpntDamageSettings>(); }

	// The base, then every listener on its picker; Unlink the reverse.
	void Link() override;
	void Unlink() override;

	// An oCK7Damage: the basic part, then the listened values and the
	// settings' flags and filter (copied: the record outlives no one).
	oCBasicDamage* NewDamage() const override;
	oCBasicDamageFeedback* NewDamageFeedback() const override;
	// The base's activations, then damage dealt (points removed above 0)
	// and combo gain (factor x the target's multiplier, both above 0).
	void ProcessDamageFeedback(oCBasicDamageFeedback& feedback) override;

	oCTCallSignal1<float> m_oDamageDealtSignal;
	oCTCallSignal1<float> m_oComboGainSignal;

private:
	oCEntityValueUnion const& _Value(unsigned i) const { return m_aoListeners[i].GetValue(); }
	oCEntityCpntValueListener m_aoListeners[oCK7EntityCpntDamageSettings::c_uValueCount];
};
