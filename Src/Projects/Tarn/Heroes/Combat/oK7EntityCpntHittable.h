#pragma once
// oCK7EntityCpntHittable: the game's hit receiver, base of the heroes, the
// dog, the enemies and the world objects that can be struck. Over the
// engine hittable (signals, listeners, on-hit sibling) it decides whether a
// hit counts, publishes the element that struck, runs one element reaction,
// knocks the entity back, keeps a burning state that ticks fire damage, and
// hands a combo multiplier back to the attacker.
//
// A hit passes, in order: invulnerability, the minimum time since the last
// accepted hit, no self-hit, a game damage record, computer-driven heroes
// (when asked), the target filter, the accepted kinds. Burn ticks skip the
// decision and go straight to the engine hittable's listeners; a
// computer-driven partner hero takes no tick, as it takes no damage.
//
//     hittable.SetIsOnFire(true);   // burns until its fire time runs out
//
// Main thread only.

#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"

class oCEntityCpntCollisionVolume;
class oCEntityCpntState;
class oCK7Damage;

class oCK7EntityCpntHittableSettings : public oCEntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHittableSettings, oCEntityCpntHittableSettings, 274195053)
public:
	static constexpr unsigned c_uMinor = 18;

	oCK7EntityCpntHittableSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// By position after the base, each field from the minor that brought it,
	// the obsolete items of older files read and dropped. A refused record
	// (truncated, a filter longer than 8, a multiplier that is not a number)
	// leaves the plain fields as they were.
	bool Serialize(oISerializer& s) override;
	// The filter made exactly 8 entries (new ones false), each owned here.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// "<name> : No Hittable filter flag set." when no entry can be true.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCEntityCpntPicker m_oRockCpnt;
	oCEntityCpntPicker m_oIceCpnt;
	oCEntityCpntPicker m_oFireCpnt;
	oCEntityCpntPicker m_oMagneticCpnt;
	oCEntityCpntValuePicker m_oInvulnerable;               // bool, false
	oCTVector<oCEntityCpntValuePicker> m_aoHittableFilter; // bool, false; by oSK7EntityCpntHittableFilter
	oCEntityCpntPicker m_oFireEffectState;                 // oCEntityCpntState
	float m_fComboIncrementMultiplier = 1.f;               // [Limit: >= 0]
	bool m_bRestrictAcceptedHits = false;
	bool m_bAcceptFixedAmountDamage = false;
	bool m_bAcceptRock = false;
	bool m_bAcceptIce = false;
	bool m_bAcceptMagnetic = false;
	bool m_bAcceptFire = false;
	bool m_bAcceptGorvaldDash = false;
	bool m_bAcceptUppercut = false;
	oCEntityCpntPicker m_oNoElementCpnt;
	oCEntityCpntPicker m_oCollisionVolume; // oCEntityCpntCollisionVolume
	bool m_bAcceptNonFire = false;
	bool m_bVibratePadsOnKill = false;
	oCEntityCpntValuePicker m_oBumpMultiplier;       // float, 1
	oCEntityCpntValuePicker m_oApplyComboMultiplier; // bool, false
	bool m_bCanBurn = true;
	oCEntityCpntValuePicker m_oMinTimeBetweenHits;     // float, 0 [Units: s]
	oCEntityCpntValuePicker m_oIgnoreRockAttack;       // bool, false
	oCEntityCpntValuePicker m_oIgnoreComputerHeroHits; // bool, false

	static constexpr unsigned c_uValueCount = 6; // the value pickers but the filter
	oCEntityCpntValuePicker const* GetValuePicker(unsigned i) const;
	unsigned GetCpntPickerCount() const { return 7; }
	oCEntityCpntPicker const* GetCpntPicker(unsigned i) const;

private:
	oCEntityCpntValuePicker* _Picker(unsigned i);
	oCEntityCpntPicker* _CpntPicker(unsigned i);
};

class oCK7EntityCpntHittable : public oCEntityCpntHittable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHittable, oCEntityCpntHittable, 274195109)
public:
	static constexpr int c_aiElementSignalIds[6] = {274796807, 277660656, 277660658, 277660660, 277660962, 277660668};
	static constexpr uint16_t c_uEnemyDodgeMask = uint16_t(1u << 3); // contacts that stop a magnetic pull

	oCK7EntityCpntHittableSettings const& K7Settings() const { return GetSettingsAs<oCK7EntityCpntHittableSettings>(); }

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// The decision, then on a copy of the damage: the element signals, the
	// element reaction, the bump, the combo multiplier, the engine hit, the
	// pad vibration of a kill, the time of the hit.
	void Hit(oCEntityHitData const& hit) override;

	virtual bool ConnectToPreupdate() const { return true; }
	virtual void OnBumpOrMagnetisedStart() {}
	virtual void OnBumpOrMagnetisedEnd() { m_bPulled = false; }
	virtual void ApplyRock(oCEntityHitData const& hit, oCK7Damage& damage);
	virtual void ApplyIce(oCEntityHitData const& hit, oCK7Damage& damage);
	virtual void ApplyMagnetic(oCEntityHitData const& hit, oCK7Damage& damage);
	virtual void ApplyFire(oCEntityHitData const& hit, oCK7Damage& damage);
	virtual void ApplyNoElement(oCEntityHitData const& hit, oCK7Damage& damage);
	// One burn tick through the engine hittable: no decision, no signals.
	virtual void TickFireDamage();
	virtual float _GetDamageComboIncrementMultiplicator() const;
	virtual float _GetBumpMultiplier() const;

	bool CanBeHit() const;
	bool IgnoreRockAttack() const;
	bool IsDamageFilterMatchWithHittableFilter(oCK7Damage const& damage) const;
	static bool IsK7Damage(oCEntityHitData const& hit);
	void SetIsOnFire(bool onFire);
	void CallElementValueSignal(int element);
	bool _HasToIgnoreHit(oCEntityHitData const& hit) const;
	void _ApplyBump(oCEntityHitData const& hit, oCK7Damage const& damage);
	void _ApplyComboIncrementOnDamageFeedback(oCEntityHitData const& hit);

	bool IsOnFire() const { return m_bOnFire; }
	float GetFireTimeLeft() const { return m_fFireTimeLeft; }
	void ClearFireTime() { m_fFireTimeLeft = 0.f; }
	// One value of the hittable filter (oSK7EntityCpntHittableFilter); false past it.
	bool GetHittableFilter(unsigned i) const { return i < 8 && m_aoFilterListeners[i].GetValue().GetBool(); }
	float GetFireDamagePerTick() const { return m_fFireDamagePerTick; }
	float GetFireTickPeriod() const { return m_fFireTickPeriod; }
	bool IsPulled() const { return m_bPulled; }
	float GetLastHitTime() const { return m_fLastHitTime; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

	// The time of the last pre-update: the scene's time as the entity
	// phases see it.
	float _Now() const { return GetLastTime().m_fCurrent; }
	bool _Bool(unsigned i) const;

	oTEntityValueSignal m_aoElementSignals[6];
	oCEntityCpntValueListener m_aoListeners[oCK7EntityCpntHittableSettings::c_uValueCount];
	oCEntityCpntValueListener m_aoFilterListeners[8]; // one per filter entry
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr;
	oIEntityCpnt* m_pRockCpnt = nullptr;
	oIEntityCpnt* m_pIceCpnt = nullptr;
	oIEntityCpnt* m_pFireCpnt = nullptr;
	oIEntityCpnt* m_pMagneticCpnt = nullptr;
	oIEntityCpnt* m_pNoElementCpnt = nullptr;
	oCEntityCpntState* m_pFireEffectState = nullptr;
	bool m_bOnFire = false;
	float m_fFireTimeLeft = 0.f;      // [Units: s]
	float m_fFireDamagePerTick = 0.f; // [Units: hit points]
	float m_fFireTickPeriod = 0.f;    // [Units: s]
	float m_fFireNextTick = 0.f;      // [Units: s]
	bool m_bPulled = false;
	oCVec3 m_v3PullTarget = oCVec3(0.f, 0.f, 0.f);
	float m_fPullSpeed = 0.f;    // [Units: m/s]
	float m_fPullTimeLeft = 0.f; // [Units: s]
	float m_fLastHitTime = 0.f;  // [Units: s]
};
