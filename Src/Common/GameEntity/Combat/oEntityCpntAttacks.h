#pragma once
// The components that turn an armed weapon into hits. Switched on by
// whoever owns the attack; while active each hits every entity its sensor
// reports, at most once per entity for the whole activation:
//
//   collision attack: a ghost collision volume of the same entity; the
//     contact is the mean of the touched entity's contacts (of the first
//     of its volumes the pass met);
//   swipe attack: a positioning-node detector of the same entity; the
//     contact is the node's circle point facing the attacker.
//
// Each activation runs one pass at once and raises "ATTACK" on the own
// entity; unless the settings auto-deactivate, a pass runs in every entity
// step (priority 50) until deactivation. Each hit makes its records with the
// linked basic-damage component, publishes the contact, activates the
// on-touch sibling, calls the target's hit entry, processes the feedback and
// raises "ATTACK_HIT" (an oCGameNamedHitEvent with point, normal and the
// feedback). Nothing keeps the attacker's own entity out but the volume's
// physics filter. Main thread only.

#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntityValueUnion.h"

class oCEntityCpntCollisionVolume;
class oCEntityCpntGpnDetector;

class oCEntityCpntCollisionAttackSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionAttackSettings, oIEntityCpntSettings, 282644606)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntCollisionAttackSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// On-touch, damage, volume, the old auto-deactivate flag of minor 0,
	// stop-after-first-hit (minor 2 on), on-hit (minor 3 on).
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oActivateOnTouch;
	oCEntityCpntPicker m_oDamage;          // basic-damage settings; the first one when empty
	oCEntityCpntPicker m_oCollisionVolume; // collision-volume settings; the first one when empty
	bool m_bStopAfterFirstHit = false;     // the first target whose hittable took a hit ends the activation's hitting
	oCEntityCpntPicker m_oActivateOnHit;
};

class oCEntityCpntCollisionAttack : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionAttack, oIEntityCpnt, 282644610)
public:
	static constexpr int c_iStepPriority = 50;
	static constexpr int c_iContactPointSignalId = 282645660;
	static constexpr int c_iContactNormalSignalId = 282645661;
	static constexpr int c_iHitEntitySignalId = 282645662;

	oCEntityCpntCollisionAttackSettings const& Settings() const { return GetSettingsAs<oCEntityCpntCollisionAttackSettings>(); }

	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	oCTVector<oCEntity*> const& GetHitEntities() const { return m_apHitEntities; }
	bool IsStopped() const { return m_bStopped; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Attack();

	oTEntityValueSignal m_oContactPointSignal;
	oTEntityValueSignal m_oContactNormalSignal;
	oTEntityValueSignal m_oHitEntitySignal;
	oCEntityValueUnion m_oHitEntity;
	oIEntityCpnt* m_pOnTouch = nullptr;
	oIEntityCpnt* m_pOnHit = nullptr;
	oCEntityCpntBasicDamage* m_pDamage = nullptr;
	oCEntityCpntCollisionVolume* m_pVolume = nullptr;
	oCTVector<oCEntity*> m_apHitEntities; // since the last activation
	bool m_bStopped = false;
};

class oCEntityCpntSwipeAttackSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSwipeAttackSettings, oIEntityCpntSettings, 266340559)
public:
	static constexpr unsigned c_uMinor = 5;

	oCEntityCpntSwipeAttackSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The old auto-deactivate flag of minor 3, on-touch, on-miss (minor 5
	// on), old node-id pickers (before minor 2), damage, an old float (minor
	// 0), detector (minor 2 on), the old sensor fields of minors 0 and 1.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oActivateOnTouch;
	oCEntityCpntPicker m_oActivateOnMiss; // the activation's own pass found nothing
	oCEntityCpntPicker m_oDamage;         // basic-damage settings; the first one when empty
	oCEntityCpntPicker m_oDetector;       // detector settings; the first one when empty
};

class oCEntityCpntSwipeAttack : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSwipeAttack, oIEntityCpnt, 266340555)
public:
	static constexpr int c_iStepPriority = 50;
	// The hittable's ids: a gauge may follow either end.
	static constexpr int c_iContactPointSignalId = oCEntityCpntHittable::c_iHitPositionSignalId;
	static constexpr int c_iContactNormalSignalId = oCEntityCpntHittable::c_iHitNormalSignalId;

	oCEntityCpntSwipeAttackSettings const& Settings() const { return GetSettingsAs<oCEntityCpntSwipeAttackSettings>(); }

	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	// Asked: the detector's own drawing.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCEntityCpntGpnDetector* GetDetector() const { return m_pDetector; }
	oCTVector<oCEntity*> const& GetHitEntities() const { return m_apHitEntities; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Attack(bool first);

	oTEntityValueSignal m_oContactPointSignal;
	oTEntityValueSignal m_oContactNormalSignal;
	oIEntityCpnt* m_pOnTouch = nullptr;
	oIEntityCpnt* m_pOnMiss = nullptr;
	oCEntityCpntBasicDamage* m_pDamage = nullptr;
	oCEntityCpntGpnDetector* m_pDetector = nullptr;
	oCTVector<oCEntity*> m_apHitEntities; // since the last activation
};
