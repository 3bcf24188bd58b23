#pragma once
// Projectiles and the attack that launches them.
//
// The projectile flies its entity: it owns the entity's velocity (the launch
// velocity arrives as an entity impulse), applies gravity and damping, turns
// the entity to face its travel, tests every move against entities (which it
// damages) and the ground (where it sticks for a while), and ends itself
// after its lifetime (0: none). It never hits its launcher. A hit entity is
// damaged by the record the attack handed over and by a linked damage
// component, both when both exist (two hits, one after the other).
// Deactivation clears the velocity and the stuck state, so a pooled
// projectile starts clean.
//
// The projectile attack spawns one entity of its shot model per activation
// at its locator, facing the shooting direction (the locator's Z axis, not
// normalised, or a linked direction value), launches it at direction times
// speed, and arms its projectile with a fresh damage record and, when it may
// not hit the launcher, with the attacker's entity:
//
//     m_oShotModel -> entity at the locator -> OnImpulse(direction * speed)
//                  -> projectile.SetDamage(*damage->NewDamage())
//
// A shot model that is missing or does not spawn, a spawn locator that is
// named but not found, or a launch that is not a number, is refused with an
// error: no entity, no shot. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityModifiers.h"
#include "Physics/oPhysicFilter.h"

class oCEntitySettingsGo;

class oCEntityCpntProjectileSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntProjectileSettings, oIEntityCpntSettings, 267008823)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntProjectileSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// On-hit, damage, gravity, damping, stuck duration, lifetime, the two
	// filters, on-hit-ground (minor 1 on), the two offsets (minor 2 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oActivateOnHitCpnt;
	oCEntityCpntPicker m_oDamageSettingsCpnt; // basic-damage settings; none when empty
	oCEntityCpntPicker m_oActivateOnHitGroundCpnt;
	float m_fMaxLifeTime = 3.f;           // [Limit: >= 0, 0 none] [Units: s]
	float m_fGravity = 9.8f;              // [Units: m/s^2] downwards
	float m_fDamping = 1.f;               // [Units: 1/s] of the velocity
	float m_fStuckInGroundDuration = 3.f; // [Units: s] 0 or below: ends at the impact
	oCPhysicFilter m_oChekColliderFilter; // the entity test
	oCPhysicFilter m_oGroundColliderFilter;
	oCEntityCpntValuePicker m_oCollisionForwardOffset;  // float, -0.1 [Units: m] along the entity's Z
	oCEntityCpntValuePicker m_oCollisionBackwardOffset; // float, 0.1 [Units: m]
};

class oCEntityCpntProjectile : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntProjectile, oIEntityCpnt, 267008826)
public:
	static constexpr int c_iStepPriority = 1100;
	// A velocity whose squared length is at or below this turns nothing.
	static constexpr float c_fMinTurnSpeedSq = 0.000003f;

	~oCEntityCpntProjectile() override;
	oCEntityCpntProjectileSettings const& Settings() const { return GetSettingsAs<oCEntityCpntProjectileSettings>(); }

	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;

	// Takes the record; one held before is freed.
	void SetDamage(oCBasicDamage& damage);
	oCBasicDamage* GetDamage() const { return m_pDamage; }

	// With the held record: one hit with a feedback not read afterwards.
	virtual void DamageOnHitFromValues(oCEntity& target, oCVec3& position, oCVec3& normal);
	// With the linked damage component: its records, its feedback processing.
	virtual void DamageOnHitFromDamageCpnt(oCEntity& target, oCVec3& position, oCVec3& normal);
	// The entity test of one move: the corrected target.
	virtual oCVec3 _ComputeCollision(oCVec3 const& from, oCVec3 const& to);

	oCVec3 const& GetVelocity() const { return m_oVelocity.m_v3Value; }
	bool IsStuck() const { return m_bStuck; }
	float GetLifeTime() const { return m_fLifeTime; }

	oCEntity* m_pLauncher = nullptr; // never hit; set by the attack when it may not be

	oCEntityCpntBasicDamage* GetDamageCpnt() const { return m_pDamageCpnt; }
	oIEntityCpnt* GetOnHitCpnt() const { return m_pOnHit; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	// One hit of the target from this projectile's place and facing.
	void _HitTarget(oCEntity& target, oCBasicDamage* damage, oCBasicDamageFeedback* feedback, oCVec3 const& position, oCVec3 const& normal);

private:
	void _OnEntityImpulse(oCVec3 const& impulse, oCVec3 const& point);
	void _OnEntityMove(oCVec3 const& from, oCVec3& target);
	void _ComputeAttackMatrix(oCMatrix4& out) const;

	oCEntityCpntBasicDamage* m_pDamageCpnt = nullptr;
	oCBasicDamage* m_pDamage = nullptr; // owned
	oIEntityCpnt* m_pOnHit = nullptr;
	oIEntityCpnt* m_pOnHitGround = nullptr;
	float m_fLifeTime = 0.f;
	oCEntityVec3Modifier m_oVelocity;
	bool m_bStuck = false;
	float m_fStuckTime = 0.f;
	oCEntityCpntValueListener m_oForwardOffset;
	oCEntityCpntValueListener m_oBackwardOffset;
};

class oCEntityCpntProjectileAttackSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntProjectileAttackSettings, oIEntityCpntSettings, 267036627)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr float c_fDefaultShootSpeed = 10.f;

	oCEntityCpntProjectileAttackSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
	// Shot model, locator, the old speed (the speed's default before minor
	// 3, ignored after), damage, direction (minor 1 on), can-hit-launcher
	// (minor 2 on), speed (minor 3 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool IsAllResolved() const override;

	oCTGoPtr<oCEntitySettingsGo> m_oShotModel;
	oC3dGraphicObjectCpntLocator m_oLocator;   // the spawn point
	oCEntityCpntPicker m_oDamage;              // basic-damage settings; none when empty
	oCEntityCpntValuePicker m_oShootDirection; // vec3; the locator's Z axis when not linked
	bool m_bCanHitLauncher = true;
	oCEntityCpntValuePicker m_oShootSpeed; // float, 10 [Units: m/s]
};

class oCEntityCpntProjectileAttack : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntProjectileAttack, oIEntityCpnt, 267036615)
public:
	oCEntityCpntProjectileAttackSettings const& Settings() const { return GetSettingsAs<oCEntityCpntProjectileAttackSettings>(); }

	void Link() override;
	void Unlink() override;
	// Asked: a red arrow from the spawn point along the launch.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	virtual float GetProjectileShootSpeed() const;
	// The shot model's template; null while unresolved.
	virtual oCEntitySettings const* GetProjectileEntitySettings() const;

	// The launch of the next shot: the spawn matrix and the direction.
	void ComputeLaunch(oCMatrix4& matrix, oCVec3& direction) const;

protected:
	void InternActivate() override;
	void InternDeactivate() override {}
	// One shot; the spawned entity, or null when none could be.
	virtual oCEntity* _Attack();

private:
	oCEntityCpntBasicDamage* m_pDamage = nullptr;
	oCWorldLocator m_oWorldLocator;
	oCEntityCpntValueListener m_oDirection;
	oCEntityCpntValueListener m_oSpeed;
};
