/*
 * Integrates forces into a velocity and keeps the entity resting on whatever lies under it. Each
 * step recomputes friction, sums the force holder and updates the velocity, which reaches the
 * entity through its velocity modifiers. Entity moves come back through the move signal, where the
 * ground probe corrects the target and switches the ground state, and with it gravity. Hits and
 * impulses feed the same velocity, either directly or as timed forces. Link must run before
 * activation, which subscribes to the hittable found there.
 */
#include "GameEntity/Body/oEntityCpntBasicDynamic.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- basic dynamic -------------------------------------------------------------------------------

void oCEntityCpntBasicDynamicSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Dynamic");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntBasicDynamic);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntBasicDynamicSettings)

oCEntityCpntBasicDynamicSettings::oCEntityCpntBasicDynamicSettings()
{
	m_oLinkToGroundState.SetOwner(*this);
	m_oHittableCpnt.SetOwner(*this);
	// Limits the picker to hittable settings, which the static cast in Link relies on.
	m_oHittableCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntHittableSettings>::MetaClass(), false);
	m_oHitPushResistPicker.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntBasicDynamicSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntBasicDynamic>::MetaClass();
}

bool oCEntityCpntBasicDynamicSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Older data lacks the later fields, which then keep their defaults: speed limits of 0.01 and
	// 100 before minor 1, and a push resist of 0 before minor 2.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fWeight, "m_fWeight") || !s.Serialize(m_fGravity, "m_fGravity") || !s.Serialize(m_fAirFriction, "m_fAirFriction") ||
		!s.Serialize(m_fGroundFriction, "m_fGroundFriction"))
		return false;
	if (minor >= 1 && (!s.Serialize(m_fMinimumSpeed, "m_fMinimumSpeed") || !s.Serialize(m_fMaximumSpeed, "m_fMaximumSpeed")))
		return false;
	if (!m_oGroundColliderFilter.Serialize(s, "m_oGroundColliderFilter") || !s.Serialize(m_oLinkToGroundState, "m_oLinkToGroundState") ||
		!s.Serialize(m_oHittableCpnt, "m_oHittableCpnt"))
		return false;
	return minor < 2 || s.Serialize(m_oHitPushResistPicker, "m_oHitPushResistPicker");
}

void oCEntityCpntBasicDynamicSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oHitPushResistPicker.OnGameRegister();
}

void oCEntityCpntBasicDynamicSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oHitPushResistPicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntBasicDynamic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntBasicDynamic)

void oCEntityCpntBasicDynamic::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	if (oCEntitySceneContext* context = entity.GetEntityContext())
		m_oForces.Initialize(context->GrabStepUpdateScheduler(), oCTStr<char>("Force"), 0);
}

void oCEntityCpntBasicDynamic::Destroy()
{
	// The holder ends first because it may still refer to timed pushes, which the loop then frees.
	m_oForces.Terminate();
	for (oCEntityVec3Modifier* push : m_apPushForces)
		oDelete(push);
	m_apPushForces.Clear();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntBasicDynamic::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntBasicDynamicSettings const& s = Settings();
	m_pGroundState = s.m_oLinkToGroundState.GetCpnt(entity);
	m_pHittable = static_cast<oCEntityCpntHittable*>(s.m_oHittableCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntHittable>::MetaClass()));
	m_oPushResist.Init(entity, s.m_oHitPushResistPicker);
}

void oCEntityCpntBasicDynamic::Unlink()
{
	m_oPushResist.Destroy();
	m_pGroundState = nullptr;
	m_pHittable = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntBasicDynamic::InternActivate()
{
	oCEntity& entity = GrabEntity();
	oCEntityCpntBasicDynamicSettings const& s = Settings();
	entity.m_oImpulseSignal.Add(this, &oCEntityCpntBasicDynamic::_OnEntityImpulse);
	entity.m_oMoveSignal.Add(this, &oCEntityCpntBasicDynamic::_OnEntityMove);
	entity.GrabVelocityModifiers().AddMod(m_oVelocity);
	if (m_pHittable)
		m_pHittable->m_oHitSignal.Add(this, &oCEntityCpntBasicDynamic::OnHit);
	// Stored as a force, so the weight cancels when StepUpdate divides by it: -10 * 100 gives
	// -1000, and -1000 / 100 is -10 m/s^2 again. Below the minimum weight of 0.01 it no longer
	// cancels, and the fall is slower.
	m_oGravity.m_v3Value = oCVec3(0.f, s.m_fGravity * s.m_fWeight, 0.f);
	// Once: a reactivation must not fall twice as fast.
	if (!m_bOnGround && !m_oForces.HasMod(m_oGravity))
		m_oForces.AddMod(m_oGravity);
	// With a time step of 0 this gives no ground friction but normal air drag, so the modifier
	// holds a valid force before it joins the holder.
	_ComputeFriction(0.f);
	m_oForces.AddMod(m_oFriction);
	// A spawned entity may sit a little in its ground: the snap counts its
	// previous height one lift higher, so the probe starts twice the lift
	// above it (still under any bridge above its head).
	oCVec3 const position = entity.GetPosition();
	oCVec3 snapped = position;
	_SetOnGround(_ProbeGround(position + oCVec3(0.f, c_fProbeLift, 0.f), snapped));
	entity.SetPosition(snapped);
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntBasicDynamic::InternDeactivate()
{
	oCEntity& entity = GrabEntity();
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	m_oForces.RemoveMod(m_oFriction);
	// Switched off, nothing pulls it: the next activation adds gravity again.
	if (m_oForces.HasMod(m_oGravity))
		m_oForces.RemoveMod(m_oGravity);
	if (m_pHittable)
		m_pHittable->m_oHitSignal.Remove(this, &oCEntityCpntBasicDynamic::OnHit);
	entity.GrabVelocityModifiers().RemoveMod(m_oVelocity);
	entity.m_oMoveSignal.Remove(this, &oCEntityCpntBasicDynamic::_OnEntityMove);
	entity.m_oImpulseSignal.Remove(this, &oCEntityCpntBasicDynamic::_OnEntityImpulse);
}

// On the ground the deceleration is capped at speed / dt, so friction can stop the entity within
// one step but not push it backwards. At 0.001 m/s with dt 0.02 the cap is 0.05, below the default
// friction of 0.1, and the step ends at exactly zero. The factor of the weight is there because
// StepUpdate divides it out.
void oCEntityCpntBasicDynamic::_ComputeFriction(float dt)
{
	oCEntityCpntBasicDynamicSettings const& s = Settings();
	oCVec3 const& v = m_oVelocity.m_v3Value;
	float const speed = v.GetNorm();
	// Drag grows with the square of the speed: at 20 m/s with friction 0.1 the force is 20 * 20 *
	// 0.1 = 40 against the motion, which slows a weight of 100 by 0.4 m/s^2.
	if (!m_bOnGround)
		m_oFriction.m_v3Value = v * (-speed * s.m_fAirFriction);
	else if (speed > 0.000003f && dt > 0.0000001f)
		m_oFriction.m_v3Value = v * (-std::min(speed / dt, s.m_fGroundFriction) * s.m_fWeight / speed);
	else
		m_oFriction.m_v3Value = oCVec3(0.f, 0.f, 0.f);
}

// Friction comes first because it is computed from the velocity before this step and must be in
// the holder when the forces are summed. Only the velocity changes here, not the position.
void oCEntityCpntBasicDynamic::StepUpdate(oSTime const& time)
{
	oCEntityCpntBasicDynamicSettings const& s = Settings();
	float const dt = time.m_fDelta;
	_ComputeFriction(dt);
	oCEntityModifierVec3AddComputer sum;
	m_oForces.ComputeModValue(sum);
	oCVec3& v = m_oVelocity.m_v3Value;
	// With weight 100 and gravity alone, a step of 0.02 s adds -1000 * 0.02 / 100 = -0.2 m/s. The
	// floor on the weight keeps a weight of 0 from dividing by zero.
	v = v + sum.m_v3Result * (dt / std::max(c_fMinWeight, s.m_fWeight));
	float const speed = v.GetNorm();
	// The test follows the integration, so from rest a force must add at least the minimum speed
	// within one step to set the entity moving. Above the maximum the velocity is shortened and
	// its direction kept.
	if (speed < s.m_fMinimumSpeed)
		v = oCVec3(0.f, 0.f, 0.f);
	else if (speed > 0.0000001f && speed > s.m_fMaximumSpeed)
		v = v * (s.m_fMaximumSpeed / speed);
}

// Takes the wished position in target and leaves the corrected one there. Moving from height 2 to
// 1.8 casts from 2.5 down to 1.79, so ground at 1.795 is hit and becomes the new height. Ground up
// to 0.5 above the higher height is climbed in the same way.
bool oCEntityCpntBasicDynamic::_ProbeGround(oCVec3 const& from, oCVec3& target)
{
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	oCVec3 const end(target.m_fX, target.m_fY - c_fProbeDepth, target.m_fZ);
	// From just above the higher of the two heights: a probe from far above
	// would put an entity walking under a bridge on top of it.
	oCVec3 const start(target.m_fX, std::max(from.m_fY, target.m_fY) + c_fProbeLift, target.m_fZ);
	oCVec3 hit;
	// A missing physics world counts as a miss, so the entity is then airborne.
	if (world && world->RayCast(Settings().m_oGroundColliderFilter, start, end, &hit, nullptr, nullptr))
	{
		target = hit;
		return true;
	}
	target = end;
	return false;
}

void oCEntityCpntBasicDynamic::_SetOnGround(bool on)
{
	// Done on each grounded call, even when the state is unchanged, so an upward or downward speed
	// gained since the last move does not build up while standing.
	if (on)
		m_oVelocity.m_v3Value.m_fY = 0.f;
	if (on == m_bOnGround)
		return;
	// Set before the ground state is switched, so code run by that switch already reads the new
	// value from IsOnGround.
	m_bOnGround = on;
	if (on)
	{
		if (m_oForces.HasMod(m_oGravity))
			m_oForces.RemoveMod(m_oGravity);
		SafeActivateCpnt(m_pGroundState);
	}
	else
	{
		// The test keeps gravity from being added twice: activation may have added it already.
		if (!m_oForces.HasMod(m_oGravity))
			m_oForces.AddMod(m_oGravity);
		SafeDeactivateCpnt(m_pGroundState);
	}
}

void oCEntityCpntBasicDynamic::_OnEntityMove(oCVec3 const& from, oCVec3& target) { _SetOnGround(_ProbeGround(from, target)); }

void oCEntityCpntBasicDynamic::_OnEntityImpulse(oCVec3 const& impulse, oCVec3 const&)
{
	// A single NaN would stay in the velocity through each later sum, so it is stopped here.
	if (!oIsFiniteVec3(impulse))
	{
		oReportError("Entity", "%s: an impulse that is not a number is refused", GetFullName().GetPtr());
		return;
	}
	// The impulse is added as a change of speed in m/s, without dividing by the weight as an
	// instant push in OnHit does.
	m_oVelocity.m_v3Value = m_oVelocity.m_v3Value + impulse;
}

// Hands out a push whose time is over, or a new one when all are running, so the list grows only
// to the largest number of pushes active together. Held by pointer, running pushes keep their
// addresses when the vector grows.
oCEntityVec3Modifier& oCEntityCpntBasicDynamic::_GrabPushForce()
{
	for (oCEntityVec3Modifier* push : m_apPushForces)
		if (!m_oForces.HasTempMod(*push))
			return *push;
	m_apPushForces.AddCopy(oNew<oCEntityVec3Modifier>());
	return *m_apPushForces.GetLast();
}

void oCEntityCpntBasicDynamic::OnHit(oCEntityHitData const& hit)
{
	oCBasicDamage const* damage = hit.m_pDamage;
	// Written as a negated comparison so that a NaN force is dropped as well as zero and negative
	// ones.
	if (!damage || !(damage->m_fPushForce > 0.f))
		return;
	oCVec3 direction = hit.m_v3Normal * -1.f;
	if (hit.m_pAttacker && hit.m_pAttacker->GetEntity())
	{
		// A ratio of 0 pushes straight against the hit normal and 1 along the attacker's facing.
		// The blend is not normalised: at 0.5 between perpendicular directions its length is about
		// 0.71, which weakens the push by as much.
		float const r = damage->m_fPushAttackerDirRatio;
		oCVec3 const forward = hit.m_pAttacker->GetEntity()->GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f));
		direction = direction * (1.f - r) + forward * r;
	}
	float const resist = m_oPushResist.GetValue().GetFloat();
	// A force of 400 with a resist of 0.25 gives 300. A resist of 0 or less leaves the full force,
	// and 1 or more leaves none.
	float const push = resist > 0.f ? damage->m_fPushForce * (1.f - std::min(1.f, resist)) : damage->m_fPushForce;
	if (!oIsFiniteVec3(direction * push))
		return;
	// With a duration the push is a force that acts over several steps. Without one it becomes an
	// immediate change of speed: 300 on a weight of 100 adds 3 m/s.
	if (damage->m_fPushDuration > 0.f)
	{
		oCEntityVec3Modifier& force = _GrabPushForce();
		force.m_v3Value = direction * push;
		m_oForces.AddNewTempMod(force, damage->m_fPushDuration);
	}
	else
		m_oVelocity.m_v3Value = m_oVelocity.m_v3Value + direction * (push / std::max(c_fMinWeight, Settings().m_fWeight));
}
