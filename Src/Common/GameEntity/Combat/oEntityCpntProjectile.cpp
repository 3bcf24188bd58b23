/*
 * Flies a projectile entity along its own velocity, and spawns such entities from an attack. An
 * activated attack works out a launch matrix and direction, spawns the shot model and sends it an
 * impulse, which the projectile adds to its velocity. At each step the projectile applies damping
 * and gravity to that velocity; at each entity move it casts along the path, first for an entity
 * to damage, then for ground to stick in, and may shorten the move by rewriting its target. Damage
 * comes from an object the projectile owns, from a damage component on its entity, or from both.
 */
#include "GameEntity/Combat/oEntityCpntProjectile.h"

#include <cmath>

#include "Basis/oGameScene.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- projectile ----------------------------------------------------------------------------------

void oCEntityCpntProjectileSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Projectile");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntProjectile);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntProjectileSettings)

oCEntityCpntProjectileSettings::oCEntityCpntProjectileSettings()
{
	m_oActivateOnHitCpnt.SetOwner(*this);
	m_oDamageSettingsCpnt.SetOwner(*this);
	m_oDamageSettingsCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntBasicDamageSettings>::MetaClass(), false);
	m_oActivateOnHitGroundCpnt.SetOwner(*this);
	m_oCollisionForwardOffset.SetOwnerAndDefaultValue(*this, -0.1f);
	m_oCollisionBackwardOffset.SetOwnerAndDefaultValue(*this, 0.1f);
}

oIMetaClass const* oCEntityCpntProjectileSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntProjectile>::MetaClass(); }

bool oCEntityCpntProjectileSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Fields added by later minors stand after these, so an older file simply ends sooner and
	// leaves them at the values they had.
	if (!s.Serialize(m_oActivateOnHitCpnt, "m_oActivateOnHitCpnt") || !s.Serialize(m_oDamageSettingsCpnt, "m_oDamageSettingsCpnt") ||
		!s.Serialize(m_fGravity, "m_fGravity") || !s.Serialize(m_fDamping, "m_fDamping") ||
		!s.Serialize(m_fStuckInGroundDuration, "m_fStuckInGroundDuration") || !s.Serialize(m_fMaxLifeTime, "m_fMaxLifeTime") ||
		!m_oChekColliderFilter.Serialize(s, "m_oChekColliderFilter") || !m_oGroundColliderFilter.Serialize(s, "m_oGroundColliderFilter"))
		return false;
	if (minor >= 1 && !s.Serialize(m_oActivateOnHitGroundCpnt, "m_oActivateOnHitGroundCpnt"))
		return false;
	return minor < 2 ||
		   (s.Serialize(m_oCollisionForwardOffset, "m_oCollisionForwardOffset") && s.Serialize(m_oCollisionBackwardOffset, "m_oCollisionBackwardOffset"));
}

void oCEntityCpntProjectileSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Both offsets are value pickers and need registering; the component pickers are looked up in
	// Link instead.
	m_oCollisionForwardOffset.OnGameRegister();
	m_oCollisionBackwardOffset.OnGameRegister();
}

void oCEntityCpntProjectileSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCollisionForwardOffset.OnGameUnregister();
	m_oCollisionBackwardOffset.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntProjectile::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntProjectile)

oCEntityCpntProjectile::~oCEntityCpntProjectile()
{
	if (m_pDamage)
		oDelete(m_pDamage);
}

void oCEntityCpntProjectile::Destroy()
{
	if (m_pDamage)
		oDelete(m_pDamage);
	// Cleared because the destructor deletes the same pointer again if it is still set.
	m_pDamage = nullptr;
	oIEntityCpnt::Destroy();
}

void oCEntityCpntProjectile::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntProjectileSettings const& s = Settings();
	m_pOnHit = s.m_oActivateOnHitCpnt.GetCpnt(entity);
	m_pOnHitGround = s.m_oActivateOnHitGroundCpnt.GetCpnt(entity);
	// The cast relies on the meta class passed to GetCpnt. Without a damage component the pointer
	// is null and that source of damage is skipped on a hit.
	m_pDamageCpnt =
		static_cast<oCEntityCpntBasicDamage*>(s.m_oDamageSettingsCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntBasicDamage>::MetaClass()));
	m_oForwardOffset.Init(entity, s.m_oCollisionForwardOffset);
	m_oBackwardOffset.Init(entity, s.m_oCollisionBackwardOffset);
}

void oCEntityCpntProjectile::Unlink()
{
	m_oForwardOffset.Destroy();
	m_oBackwardOffset.Destroy();
	m_pOnHit = m_pOnHitGround = nullptr;
	m_pDamageCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

// Takes ownership: the object is deleted when another replaces it, in Destroy or in the
// destructor. Handing over the object already held keeps it, where a plain replace would delete it
// and then store the dead pointer.
void oCEntityCpntProjectile::SetDamage(oCBasicDamage& damage)
{
	if (m_pDamage && m_pDamage != &damage)
		oDelete(m_pDamage);
	m_pDamage = &damage;
}

// Impulses and moves are heard only between here and InternDeactivate. The velocity modifier is
// what carries m_oVelocity into the entity's movement, so changing that member steers the flight.
void oCEntityCpntProjectile::InternActivate()
{
	oCEntity& entity = GrabEntity();
	entity.m_oImpulseSignal.Add(this, &oCEntityCpntProjectile::_OnEntityImpulse);
	entity.m_oMoveSignal.Add(this, &oCEntityCpntProjectile::_OnEntityMove);
	entity.GrabVelocityModifiers().AddMod(m_oVelocity);
	// The life time restarts here, while the stuck state and velocity are cleared on the way out.
	m_fLifeTime = 0.f;
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntProjectile::InternDeactivate()
{
	oCEntity& entity = GrabEntity();
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	entity.GrabVelocityModifiers().RemoveMod(m_oVelocity);
	entity.m_oMoveSignal.Remove(this, &oCEntityCpntProjectile::_OnEntityMove);
	entity.m_oImpulseSignal.Remove(this, &oCEntityCpntProjectile::_OnEntityImpulse);
	// A pooled projectile must start its next flight clean, not stuck with
	// its last velocity.
	m_bStuck = false;
	m_fStuckTime = 0.f;
	m_oVelocity.m_v3Value = oCVec3(0.f, 0.f, 0.f);
}

void oCEntityCpntProjectile::_OnEntityImpulse(oCVec3 const& impulse, oCVec3 const&)
{
	// One NaN added to the velocity would stay in it through every later step, so the impulse is
	// dropped and the flight goes on as it was.
	if (!oIsFiniteVec3(impulse))
	{
		oReportError("Entity", "%s: an impulse that is not a number is refused", GetFullName().GetPtr());
		return;
	}
	// The impulse counts as a change of speed, with no mass involved, and several of them add up.
	m_oVelocity.m_v3Value = m_oVelocity.m_v3Value + impulse;
}

// Damping takes a share of each axis, and gravity pulls on Y only. With damping 0.5, gravity 10
// and a step of 0.1, a velocity of (10, 0, 0) becomes (9.5, -1, 0).
void oCEntityCpntProjectile::StepUpdate(oSTime const& time)
{
	float const dt = time.m_fDelta;
	oCVec3& v = m_oVelocity.m_v3Value;
	// A stuck projectile only counts down to its deactivation. Returning here means no gravity
	// builds up and the life time stops counting.
	if (m_bStuck)
	{
		v = oCVec3(0.f, 0.f, 0.f);
		m_fStuckTime -= dt;
		if (m_fStuckTime <= 0.f)
			SafeDeactivate(this);
		return;
	}
	oCEntityCpntProjectileSettings const& s = Settings();
	v.m_fX += -s.m_fDamping * v.m_fX * dt;
	v.m_fZ += -s.m_fDamping * v.m_fZ * dt;
	v.m_fY += (-s.m_fDamping * v.m_fY - s.m_fGravity) * dt;
	float const lengthSq = v.GetSquareNorm();
	// The entity faces its velocity. Below the threshold the direction is mostly noise and the
	// division could be by 0, so the last orientation stays.
	if (lengthSq > c_fMinTurnSpeedSq)
		GrabEntity().SetOrientation(oCQuaternion::FromAtAndUp(v * (1.f / std::sqrt(lengthSq)), oCVec3(0.f, 1.f, 0.f)));
	// A maximum of 0 or less means no time limit.
	if (s.m_fMaxLifeTime > 0.f)
	{
		m_fLifeTime += dt;
		if (s.m_fMaxLifeTime <= m_fLifeTime)
			SafeDeactivate(this);
	}
}

void oCEntityCpntProjectile::_ComputeAttackMatrix(oCMatrix4& out) const
{
	oCEntity const& entity = GrabEntity();
	out.SetOrientation(entity.GetOrientation());
	out.SetTranslation(entity.GetPosition());
}

// Returns where the move should end: the hit point if an entity was struck, else the unchanged
// end. Only the one object given by the cast is looked at, so when that is the launcher the move
// goes through with no second cast behind it.
oCVec3 oCEntityCpntProjectile::_ComputeCollision(oCVec3 const& from, oCVec3 const& to)
{
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	if (!world)
		return to;
	oCQuaternion const r = GrabEntity().GetOrientation();
	// The offsets lie along the entity's own Z axis, so they turn with the flight direction set in
	// StepUpdate.
	oCVec3 const back = r.TransformVector(oCVec3(0.f, 0.f, m_oBackwardOffset.GetValue().GetFloat()));
	oCVec3 const forward = r.TransformVector(oCVec3(0.f, 0.f, m_oForwardOffset.GetValue().GetFloat()));
	oCVec3 point, normal;
	oIPhysicObject* object = nullptr;
	if (!world->RayCast(Settings().m_oChekColliderFilter, from + back, to + forward, &point, &normal, &object) || !object)
		return to;
	oIMetaClass const* meta = object->m_oUserData.GetMetaClass();
	oIMetaClass const& cpntClass = *oCTRegisterClass<oIEntityCpnt>::MetaClass();
	// The user data of a physics object may be of another class. The static cast below is valid
	// only once the meta class is known to be an entity component or derived from one.
	if (object->m_oUserData.IsNull() || !meta || (meta != &cpntClass && !meta->IsKindOf(cpntClass)))
		return to;
	oCEntity* target = static_cast<oIEntityCpnt*>(object->m_oUserData.GetTarget())->GetEntity();
	if (!target || target == m_pLauncher)
		return to;
	// The two sources are independent: with both present, the target receives two separate hits.
	if (m_pDamage)
		DamageOnHitFromValues(*target, point, normal);
	if (m_pDamageCpnt)
		DamageOnHitFromDamageCpnt(*target, point, normal);
	// The projectile does not stop or deactivate itself for an entity hit; what follows is up to
	// this sibling.
	SafeActivateCpnt(m_pOnHit);
	return point;
}

// The damage and feedback are only lent to the hit, so the caller keeps ownership and can read the
// feedback afterwards.
void oCEntityCpntProjectile::_HitTarget(oCEntity& target, oCBasicDamage* damage, oCBasicDamageFeedback* feedback, oCVec3 const& position,
	oCVec3 const& normal)
{
	oCEntityHitData hit;
	hit.m_pDamage = damage;
	hit.m_pFeedback = feedback;
	hit.m_pAttacker = this;
	hit.m_v3Position = position;
	hit.m_v3Normal = normal;
	_ComputeAttackMatrix(hit.m_m4AttackMatrix);
	target.OnHit(hit);
}

void oCEntityCpntProjectile::DamageOnHitFromValues(oCEntity& target, oCVec3& position, oCVec3& normal)
{
	// A local is enough here: nothing reads this feedback after the hit.
	oCBasicDamageFeedback feedback;
	_HitTarget(target, m_pDamage, &feedback, position, normal);
}

// Damage and feedback are made anew for each hit and given back to the component that made them.
// The feedback must be processed before it is deleted, since the target fills it in during the
// hit.
void oCEntityCpntProjectile::DamageOnHitFromDamageCpnt(oCEntity& target, oCVec3& position, oCVec3& normal)
{
	oCBasicDamage* damage = m_pDamageCpnt->NewDamage();
	oCBasicDamageFeedback* feedback = m_pDamageCpnt->NewDamageFeedback();
	_HitTarget(target, damage, feedback, position, normal);
	m_pDamageCpnt->ProcessDamageFeedback(*feedback);
	m_pDamageCpnt->DeleteDamageFeedback(*feedback);
	m_pDamageCpnt->DeleteDamage(*damage);
}

void oCEntityCpntProjectile::_OnEntityMove(oCVec3 const& from, oCVec3& target)
{
	// The entity check goes first and may shorten the move, so the ground search ends near the
	// struck point. If a move from 0 to 1 is cut at 0.4, ground at 0.8 is not reached with the
	// default offsets.
	target = _ComputeCollision(from, target);
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	// The on-hit sibling may have deactivated the projectile during the call above. Going on would
	// set the stuck state after InternDeactivate cleared it, and the next flight would begin
	// stuck.
	if (!world || !IsActivated())
		return;
	oCQuaternion const r = GrabEntity().GetOrientation();
	oCVec3 const back = r.TransformVector(oCVec3(0.f, 0.f, m_oBackwardOffset.GetValue().GetFloat()));
	// With the default offsets of -0.1 forward and 0.1 backward, an unrotated move from Z 0 to 1
	// is searched from -0.1 to 1.1, so the searches of two steps in a row overlap.
	oCVec3 const forward = r.TransformVector(oCVec3(0.f, 0.f, m_oForwardOffset.GetValue().GetFloat()));
	// The same segment as cast from the far end back, but in the direction
	// of travel: a ray that starts inside a convex ground (a box, a
	// sphere) never meets its surface, and the projectile would pass
	// through it. The first surface entered is the one it sticks in.
	oCVec3 ground;
	if (!world->RayCast(Settings().m_oGroundColliderFilter, from + forward, target + back, &ground, nullptr, nullptr))
		return;
	// Both members are set before the possible deactivation below, which clears them again.
	m_bStuck = true;
	m_fStuckTime = Settings().m_fStuckInGroundDuration;
	target = ground;
	// A duration of 0 ends the flight at once instead of at the next step. The on-hit-ground
	// sibling is activated either way.
	if (m_fStuckTime <= 0.f)
		SafeDeactivate(this);
	SafeActivateCpnt(m_pOnHitGround);
}

// --- projectile attack ---------------------------------------------------------------------------

void oCEntityCpntProjectileAttackSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Projectile Attack");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntProjectileAttack);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntProjectileAttackSettings)

oCEntityCpntProjectileAttackSettings::oCEntityCpntProjectileAttackSettings()
	: m_oShotModel(*this, static_cast<oCEntitySettingsGo*>(nullptr), oSGoPtrContext::Default)
{
	SetAutoDeactivate(true);
	m_oLocator.SetOwner(*this);
	m_oDamage.SetOwner(*this);
	m_oDamage.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntBasicDamageSettings>::MetaClass(), false);
	// Given a type but no default: while nothing is connected, ComputeLaunch takes the direction
	// from the locator.
	m_oShootDirection.SetOwnerAndValueType(*this, oCEntityValueUnion::Vec3);
	m_oShootSpeed.SetOwnerAndDefaultValue(*this, c_fDefaultShootSpeed);
}

oIMetaClass const* oCEntityCpntProjectileAttackSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntProjectileAttack>::MetaClass();
}

bool oCEntityCpntProjectileAttackSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Locked on: each activation is one shot.
	SetAutoDeactivate(true);
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oShotModel.Serialize(s, nullptr) || !s.Serialize(m_oLocator, nullptr))
		return false;
	// No reader of a minor below 3 reads what this writer writes: the
	// default speed stands there.
	float oldSpeed = c_fDefaultShootSpeed;
	if (!s.Serialize(oldSpeed, nullptr))
		return false;
	// Up to minor 2 the speed was this plain float, so it becomes the picker's default. From minor
	// 3 on, the picker itself is read at the end and the float is passed over.
	if (!saving && minor <= 2)
		m_oShootSpeed.GrabDefaultValue().SetValue(oldSpeed);
	if (!s.Serialize(m_oDamage, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oShootDirection, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_bCanHitLauncher, nullptr))
		return false;
	return minor < 3 || s.Serialize(m_oShootSpeed, nullptr);
}

void oCEntityCpntProjectileAttackSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
	m_oShootDirection.OnGameRegister();
	m_oShootSpeed.OnGameRegister();
	// The model reference is resolved last and, in OnGameUnregister, dropped first.
	m_oShotModel._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCEntityCpntProjectileAttackSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oShotModel.SceneChanged();
}

void oCEntityCpntProjectileAttackSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oShotModel.Unresolve();
	m_oLocator.OnGameUnregister();
	m_oShootDirection.OnGameUnregister();
	m_oShootSpeed.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// A model that is not resolved does not hold anything up. Once it is resolved, the answer stays
// false until the model itself is registered.
bool oCEntityCpntProjectileAttackSettings::IsAllResolved() const
{
	return !m_oShotModel.IsResolved() || m_oShotModel.Get()->IsGameRegistered();
}

void oCEntityCpntProjectileAttack::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntProjectileAttack)

void oCEntityCpntProjectileAttack::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntProjectileAttackSettings const& s = Settings();
	m_pDamage = static_cast<oCEntityCpntBasicDamage*>(s.m_oDamage.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntBasicDamage>::MetaClass()));
	m_oDirection.Init(entity, s.m_oShootDirection);
	m_oSpeed.Init(entity, s.m_oShootSpeed);
	// The world locator is tied to this entity here, so ComputeLaunch gives a usable matrix only
	// between Link and Unlink.
	s.m_oLocator.SetupLocator(entity, m_oWorldLocator);
}

void oCEntityCpntProjectileAttack::Unlink()
{
	m_oWorldLocator.Destroy();
	m_oDirection.Destroy();
	m_oSpeed.Destroy();
	m_pDamage = nullptr;
	oIEntityCpnt::Unlink();
}

float oCEntityCpntProjectileAttack::GetProjectileShootSpeed() const { return m_oSpeed.GetValue().GetFloat(); }

oCEntitySettings const* oCEntityCpntProjectileAttack::GetProjectileEntitySettings() const
{
	oCEntitySettingsGo* model = Settings().m_oShotModel.Get();
	return model ? &model->GetEntitySettings() : nullptr;
}

// Shared by the shot and the debug arrow, so both show the same launch. A connected direction is
// used as it comes, without normalising: (0, 0, 2) at speed 10 launches at 20.
void oCEntityCpntProjectileAttack::ComputeLaunch(oCMatrix4& matrix, oCVec3& direction) const
{
	m_oWorldLocator.ComputeWorldMatrix(matrix);
	direction = m_oDirection.IsConnected() ? m_oDirection.GetValue().GetVec3() : matrix.GetAt();
}

void oCEntityCpntProjectileAttack::InternActivate()
{
	_Attack();
	// Sent after the attempt, and also when _Attack refused to shoot, as its result is not looked
	// at.
	GrabEntity().TriggerEvent(oCGameNamedEvent(c_sEventAttack));
}

// Everything that can refuse the shot without an entity is checked before one is created, so those
// failures leave nothing to undo. Each refusal reports an error and returns null.
oCEntity* oCEntityCpntProjectileAttack::_Attack()
{
	oCEntitySettings const* settings = GetProjectileEntitySettings();
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (!settings || !context)
	{
		oReportError("Entity", "%s: no shot model to spawn: no shot", GetFullName().GetPtr());
		return nullptr;
	}
	// A spawn point named but found nowhere (no such locator or bone on the
	// look) would shoot from the entity's feet: refused instead.
	oCTString<char> const& locatorName = Settings().m_oLocator.m_sLocatorName;
	// Either a geometry locator or a bone will do; the shot is refused only when the name led to
	// neither.
	if (!locatorName.IsEmpty() && !m_oWorldLocator.GetGeometryLocator() && m_oWorldLocator.GetBoneIndex() < 0)
	{
		oReportError("Entity", "%s: the spawn locator '%s' is missing: no shot", GetFullName().GetPtr(), locatorName.GetPtr());
		return nullptr;
	}
	float const speed = GetProjectileShootSpeed();
	oCMatrix4 m;
	oCVec3 direction;
	ComputeLaunch(m, direction);
	oCVec3 const launch = direction * speed;
	// The product is tested, so a bad direction or a bad speed is caught by the same check, as is
	// an overflow of the two.
	if (!oIsFiniteVec3(launch) || !oIsFiniteVec3(m.GetTranslation()))
	{
		oReportError("Entity", "%s: a launch that is not a number: no shot", GetFullName().GetPtr());
		return nullptr;
	}
	oCEntitySpawnData data;
	data.m_v3Position = m.GetTranslation();
	data.m_qOrientation = oCQuaternion::FromAtAndUp(direction, oCVec3(0.f, 1.f, 0.f));
	oCEntity* entity = context->CreateNewEntity(*settings);
	if (!entity)
	{
		oReportError("Entity", "%s: the shot model does not spawn: no shot", GetFullName().GetPtr());
		return nullptr;
	}
	// The entity enters the scene before the impulse is sent, because a projectile listens for
	// impulses only while it is active; sent earlier, the launch speed would be lost.
	context->GrabOwnSpawner().AddSpawnableObject(*entity, data);
	entity->OnImpulse(launch, data.m_v3Position);
	// A shot model without a projectile component is still spawned and pushed; it just gets no
	// launcher and no damage.
	auto* projectile = static_cast<oCEntityCpntProjectile*>(
		entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntProjectile>::MetaClass(), oCHashId(), false));
	if (projectile)
	{
		if (!Settings().m_bCanHitLauncher)
			projectile->m_pLauncher = &GrabEntity();
		// A new damage object for each shot, because the projectile takes ownership and may
		// outlive this attack.
		if (m_pDamage)
			projectile->SetDamage(*m_pDamage->NewDamage());
	}
	return entity;
}

void oCEntityCpntProjectileAttack::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsDebugDrawRequested())
		return;
	oCMatrix4 m;
	oCVec3 direction;
	ComputeLaunch(m, direction);
	// The arrow spans one second of flight at launch speed, before damping and gravity.
	renderer.DrawArrow(m.GetTranslation(), m.GetTranslation() + direction * GetProjectileShootSpeed(), oCImRenderer::fDefaultArrowStrokeSize,
		oCImDrawOpt(info.m_oOptions, oColors::Red));
}
