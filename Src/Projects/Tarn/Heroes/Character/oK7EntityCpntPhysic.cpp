/*
 * Loads and checks the motion settings of an entity, then turns the position it is found at in
 * each post-update into an accepted one. Link decides whether the settings can be used,
 * InternActivate connects only a usable component, and PostUpdate hands gravity and step-down to
 * the routine of the chosen mode. In the ray mode the bump moves the entity first, gravity gives a
 * vertical move, and rays decide whether it lands, goes back or falls. m_v3LastValidPosition ties
 * one frame to the next: it is rewritten at the end of that update and on activation or teleport.
 */
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameScene.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

// --- settings ----------------------------------------------------------------------------------

void oCK7EntityCpntPhysicSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Physic");
	// The minor written to files is the same constant Serialize branches on, so a new field needs
	// c_uMinor raised together with its own check there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Character);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCK7EntityCpntPhysicSettings)

oCK7EntityCpntPhysicSettings::oCK7EntityCpntPhysicSettings()
{
	m_oCollisionVolume.SetOwner(*this);
	m_oCollisionVolume.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), true);
}

oIMetaClass const* oCK7EntityCpntPhysicSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(); }

// Fields are passed without names, so the order of the calls is the file layout. A new field goes
// at the end behind its own minor check; moving or removing a read shifts everything after it in
// files already saved.
bool oCK7EntityCpntPhysicSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving takes the current minor, so the plain "minor >= n" fields are all written, while the
	// drop helpers and the branches for old files are skipped.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Fields of older files, read and dropped.
	bool droppedBool = false;
	float droppedFloat = 0.f;
	oCVec3 droppedVec(0.f, 0.f, 0.f);
	// The helpers return true when there is nothing to read and false only when a read fails, so
	// they chain with ||. dropBool(7, 12) consumes one bool from a minor 9 file, and nothing from
	// a minor 13 file or while saving.
	auto dropBool = [&](unsigned first, unsigned last) { return saving || minor < first || minor > last || s.Serialize(droppedBool, nullptr); };
	auto dropFloat = [&](unsigned first, unsigned last) { return saving || minor < first || minor > last || s.Serialize(droppedFloat, nullptr); };
	auto dropVec = [&](unsigned first, unsigned last) { return saving || minor < first || minor > last || oSTSerialize<oCVec3>::Serialize(s, droppedVec, nullptr); };

	if (minor >= 1 && (!s.Serialize(m_fGravity, nullptr) || !s.Serialize(m_fMaxFallSpeed, nullptr)))
		return false;
	if (minor >= 2 && !m_oPhysicFilter.Serialize(s, nullptr))
		return false;
	if (!dropBool(3, 16) || !dropFloat(4, 16) || !dropVec(4, 16) || !dropBool(5, 16) || !dropBool(5, 16) || !dropBool(5, 16) ||
		!dropVec(6, 16) || !dropBool(7, 12))
		return false;
	if (minor >= 7 && !s.Serialize(m_oCollisionVolume, nullptr))
		return false;
	// These minors kept the mode as a bool in this place; from 12 on it is read further down as a
	// number. Files older than 8 hold neither and keep the default mode.
	if (!saving && minor >= 8 && minor <= 11)
	{
		bool inert = false;
		if (!s.Serialize(inert, nullptr))
			return false;
		m_eMode = inert ? oSK7PhysicMode::Inert : oSK7PhysicMode::SimpleRaycast;
	}
	if (minor >= 9)
	{
		if (!s.Serialize(m_fStepHeight, nullptr) || !s.Serialize(m_fStepDownDistance, nullptr))
			return false;
	}
	else if (!saving)
	{
		// Set explicitly because the member defaults, 0.3 and 0.1, would otherwise apply and
		// change how entities from these files move.
		m_fStepHeight = 1.f;
		m_fStepDownDistance = 0.f;
	}
	if (minor >= 10 && !s.Serialize(m_fReservedValue, nullptr))
		return false;
	if (!dropFloat(11, 16))
		return false;
	if (minor >= 12 && !s.Serialize(m_eMode, nullptr))
		return false;
	if (!dropBool(13, 16) || !dropFloat(13, 16))
		return false;
	if (!saving && minor == 14)
	{
		oCEntityCpntPicker dropped;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 15 && !s.Serialize(m_fMaxSlopeAngleNoSlide, nullptr))
		return false;
	if (minor >= 16 && !s.Serialize(m_fRaycastHeight, nullptr))
		return false;
	if (minor >= 17 && !s.Serialize(m_fFallHeightProbeDistance, nullptr))
		return false;
	if (minor >= 18 && !s.Serialize(m_fNoGripMinHitHeight, nullptr))
		return false;
	return minor < 19 || s.Serialize(m_fMaxSlopeAngle, nullptr);
}

void oCK7EntityCpntPhysicSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oCollisionVolume.OnGameRegister();
}

void oCK7EntityCpntPhysicSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of the registration: the picker is released before the base class.
	m_oCollisionVolume.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

bool oCK7EntityCpntPhysicSettings::Validate(char const*& why) const
{
	struct oSField
	{
		float m_fValue;
		char const* m_szName;
	} const fields[] = {
		{m_fGravity, "gravity"},
		{m_fMaxFallSpeed, "maximum fall speed"},
		{m_fStepHeight, "step height"},
		{m_fStepDownDistance, "step-down distance"},
		{m_fMaxSlopeAngleNoSlide, "steepest \"No slide\" slope"},
		{m_fRaycastHeight, "ray height"},
		{m_fFallHeightProbeDistance, "fall-height probe"},
		{m_fNoGripMinHitHeight, "lowest no-grip touch"},
		{m_fMaxSlopeAngle, "steepest slope"},
	};
	// One NaN would stick. With a NaN gravity, std::max in _ComputeGravityMove returns its first
	// argument, so the fall speed becomes NaN, then the position, and later frames start from it.
	for (oSField const& f : fields)
		if (!std::isfinite(f.m_fValue))
		{
			why = f.m_szName;
			return false;
		}
	// The mode is unsigned and can come straight from a file, so this one comparison catches every
	// value outside the enum.
	if (m_eMode >= oSK7PhysicMode::Count)
	{
		why = "mode";
		return false;
	}
	return true;
}

// --- component: life -------------------------------------------------------------------------

void oCK7EntityCpntPhysic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPhysic)

char const* const oCK7EntityCpntPhysic::c_aszEvents[6] = {
	"K7_PHYSIC_DEACTIVATE_GRAVITY",
	"K7_PHYSIC_ACTIVATE_GRAVITY",
	"K7_PHYSIC_DEACTIVATE_STEP_DOWN",
	"K7_PHYSIC_ACTIVATE_STEP_DOWN",
	"K7_PHYSIC_DEACTIVATE_MOVE_ALONG_SLOPE",
	"K7_PHYSIC_ACTIVATE_MOVE_ALONG_SLOPE",
};

void oCK7EntityCpntPhysic::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntPhysicSettings const& s = Settings();
	m_pCollisionVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolume.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	// Told when knock-backs start and end; any name, active or not.
	m_pHittable = static_cast<oCK7EntityCpntHittable*>(
		GrabEntity().FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHittable>::MetaClass(), oCHashId(), false));
	char const* why = nullptr;
	// Worked out again at each link, so a component refused earlier becomes usable once its
	// settings pass.
	m_bUsable = s.Validate(why);
	if (!m_bUsable)
	{
		oReportError("Tarn", "Physic %s: the %s is not a number; the component stays inert", GetFullName().GetPtr(), why);
		return;
	}
	// The other modes never sweep, so a missing or non-convex volume is no error for them.
	if (s.m_eMode != oSK7PhysicMode::SweepTest)
		return;
	// Bullet sweeps convex shapes only: a compound or mesh volume is refused
	// here rather than silently finding nothing.
	if (m_pCollisionVolume && m_pCollisionVolume->Settings().m_eType != oSCollisionVolumeType::Extent)
	{
		oReportError("Tarn", "Physic %s: the collision volume %s is not convex and cannot be swept; the component resolves no move",
			GetFullName().GetPtr(), m_pCollisionVolume->GetFullName().GetPtr());
		// Only the pointer is cleared. m_bUsable stays true, so the component still connects and
		// runs its post-update.
		m_pCollisionVolume = nullptr;
	}
	else if (!m_pCollisionVolume)
		oReportError("Tarn", "Physic %s: no collision volume to sweep; the component resolves no move", GetFullName().GetPtr());
}

void oCK7EntityCpntPhysic::Unlink()
{
	m_pCollisionVolume = nullptr;
	m_pHittable = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntPhysic::InternActivate()
{
	// Without the connection neither PostUpdate nor the signal handlers run, which is what keeps a
	// refused component inert.
	if (!m_bUsable)
		return;
	// Stored so that InternDeactivate disconnects with the very value used here, whatever the
	// settings say by then.
	m_iPostUpdatePriority = Settings().m_eMode == oSK7PhysicMode::SweepTest ? c_iPostUpdatePrioritySweep : c_iPostUpdatePriority;
	// Queries of the world are not thread-safe: never a parallel batch.
	ConnectToPostUpdate(m_iPostUpdatePriority, false);
	_InitializeSimpleGravityModeParameters();
	oCEntity& entity = GrabEntity();
	entity.m_oTeleportedSignal.Add(this, &oCK7EntityCpntPhysic::_OnEntityTeleport);
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntPhysic::_OnEvent);
}

void oCK7EntityCpntPhysic::InternDeactivate()
{
	// A component refused at activation was never connected and has no signal to remove.
	if (!IsConnectedToPostUpdate())
		return;
	DisconnectToPostUpdate(m_iPostUpdatePriority);
	oCEntity& entity = GrabEntity();
	entity.m_oTeleportedSignal.Remove(this, &oCK7EntityCpntPhysic::_OnEntityTeleport);
	entity.m_oNamedEventSignal.Remove(this, &oCK7EntityCpntPhysic::_OnEvent);
}

// Starts the ground state afresh at the entity's current position. The test ray is switched off
// too, so whoever wants it must ask again after an activation or teleport; a running bump and the
// three event switches are kept.
void oCK7EntityCpntPhysic::_InitializeSimpleGravityModeParameters()
{
	m_bOnGround = false;
	m_fFallHeight = FLT_MAX;
	m_bGroundProbed = false;
	_ResetGroundFlags();
	m_fFallSpeed = 0.f;
	oCEntity& entity = GrabEntity();
	// The raised position is also recorded as the last accepted one, so the next update sees no
	// move to resolve.
	m_v3LastValidPosition = entity.GetPosition() + oCVec3(0.f, c_fLandingLift, 0.f);
	entity.SetPosition(m_v3LastValidPosition);
	m_bTestMoveWithRay = false;
	m_fTestMoveRayDistance = 0.05f;
	m_bTestMovePushBack = false;
	m_fTestMovePushBackDistance = 0.05f;
}

// Without this reset the next update would treat the jump as a move and cast a ray from the old
// place to the new one, landing the entity on whatever lies between.
void oCK7EntityCpntPhysic::_OnEntityTeleport(oCEntity&) { _InitializeSimpleGravityModeParameters(); }

void oCK7EntityCpntPhysic::_OnEvent(oCGameNamedEvent const& event)
{
	// Indexed by half the event's index, so this order must match the pairs in c_aszEvents: even
	// entries switch off, odd ones on. Event 3 gives switches[1] = true, step-down active.
	bool* const switches[3] = {&m_bGravityActive, &m_bStepDownActive, &m_bMoveAlongSlopeActive};
	oCTStr<char> const name = event.GetName();
	for (unsigned i = 0; i < 6; ++i)
		if (name.Equals(oCTStr<char>(c_aszEvents[i])))
		{
			*switches[i / 2] = (i & 1) != 0;
			// PostUpdate also clears it while gravity is off; doing it here lets readers see 0 at
			// once.
			if (i == 0)
				m_fFallSpeed = 0.f;
			return;
		}
}

void oCK7EntityCpntPhysic::_ResetGroundFlags()
{
	m_uGroundUserFlags = 0;
	m_iGroundSurfaceFlag = -1;
	m_oGroundFilter = oCPhysicFilter(0, 0);
}

void oCK7EntityCpntPhysic::_UpdateGroundFlags(oIPhysicObject const& object, oCVec3 const& point)
{
	m_uGroundUserFlags = oK7PhysicsUtils::GetUserFlags(object, point).GetValue();
	m_iGroundSurfaceFlag = oK7PhysicsUtils::GetSurfaceFlag(object, point);
	m_oGroundFilter = object.GetFilter();
}

bool oCK7EntityCpntPhysic::_HasNoSlide(oIPhysicObject const* object, oCVec3 const& point) const
{
	return object && oK7PhysicsUtils::GetUserFlags(*object, point).GetFlag(oSK7PhysicsUserFlags::NoSlide);
}

oIPhysicWorld* oCK7EntityCpntPhysic::_World() const { return oEntityPhysicWorld(*this); }

// --- for other components -----------------------------------------------------------------------

bool oCK7EntityCpntPhysic::IsOnGround(oCVec3& normal) const
{
	// In the air the caller's normal is left untouched.
	if (m_bOnGround)
		normal = m_v3GroundNormal;
	return m_bOnGround;
}

// Only the vertical part counts. With a limit of -30, a velocity of -50 is held at -30, while an
// upward one passes unchanged.
void oCK7EntityCpntPhysic::SetFallSpeed(oCVec3 const& velocity) { m_fFallSpeed = std::max(velocity.m_fY, Settings().m_fMaxFallSpeed); }

float oCK7EntityCpntPhysic::_ComputeGravityMove(float gravity, float dt)
{
	// Down is negative, so std::max is what caps the fall: -29.9 plus -0.16 gives -30, not -30.06.
	// The returned move already uses the new speed.
	m_fFallSpeed = std::max(m_fFallSpeed + gravity * dt, Settings().m_fMaxFallSpeed);
	if (m_bCarried)
		m_fFallSpeed = std::max(m_fFallSpeed, 0.f); // the carrier holds it up
	return m_fFallSpeed * dt;
}

void oCK7EntityCpntPhysic::BumpImpulse(oCVec3 const& direction, float speed, float duration, float deceleration)
{
	// Written as a negation so that a NaN duration is dropped here as well; an infinite one goes
	// on to the report below.
	if (!(duration > 0.f))
		return;
	if (!std::isfinite(speed) || !std::isfinite(duration) || !std::isfinite(deceleration) || !std::isfinite(direction.GetSquareNorm()))
	{
		oReportError("Tarn", "Physic %s: a bump with a value that is not a number is ignored", GetFullName().GetPtr());
		return;
	}
	// Bumps add up as vectors, so two opposite ones can cancel out.
	m_v3BumpVelocity += direction.GetNormalized() * speed;
	// With no deceleration given, a speed of 4 over 0.5 s adds 8 to the initial 10. At 18 m/s² the
	// bump ends after about 0.22 s.
	if (deceleration > 0.f)
		m_fBumpDeceleration = deceleration;
	else
		m_fBumpDeceleration += std::fabs(speed / duration);
	if (m_pHittable)
		m_pHittable->OnBumpOrMagnetisedStart();
}

void oCK7EntityCpntPhysic::_EndBump()
{
	m_v3BumpVelocity = oCVec3(0.f, 0.f, 0.f);
	// Knock-backs given without a deceleration add to it: back to the
	// initial value, or every later bump would die sooner.
	m_fBumpDeceleration = c_fInitialBumpDeceleration;
	if (m_pHittable)
		m_pHittable->OnBumpOrMagnetisedEnd();
}

void oCK7EntityCpntPhysic::ResetBump() { _EndBump(); }

void oCK7EntityCpntPhysic::ActivateTestMoveWithRayInSimpleRaycastMode(float rayDistance, bool pushBack, float pushBackDistance)
{
	m_bTestMoveWithRay = true;
	m_fTestMoveRayDistance = std::max(rayDistance, 0.05f);
	m_bTestMovePushBack = pushBack;
	m_fTestMovePushBackDistance = std::max(pushBackDistance, 0.05f);
}

void oCK7EntityCpntPhysic::DeactivateTestMoveWithRayInSimpleRaycastMode()
{
	m_bTestMoveWithRay = false;
	m_fTestMoveRayDistance = 0.05f;
	m_bTestMovePushBack = false;
	m_fTestMovePushBackDistance = 0.05f;
}

void oCK7EntityCpntPhysic::_UpdateBump(float dt)
{
	if (m_v3BumpVelocity.IsNull())
		return;
	// A velocity this small ends the bump here, before the division by its length below.
	if (m_v3BumpVelocity.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
	{
		_EndBump();
		return;
	}
	oCEntity& entity = GrabEntity();
	// The frame moves at the speed it began with; the slowdown applies from the next one. At 4 m/s
	// and 18 m/s², a step of 1/60 s leaves 3.7 m/s.
	entity.MoveTo(entity.GetPosition() + m_v3BumpVelocity * dt);
	float const speed = m_v3BumpVelocity.GetNorm();
	float const next = std::max(0.f, speed - dt * m_fBumpDeceleration);
	if (next <= 0.f)
		_EndBump();
	else
		m_v3BumpVelocity *= next / speed;
}

// --- shared queries ---------------------------------------------------------------------------

bool oCK7EntityCpntPhysic::_SafeRaycastDespiteBulletMargins(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint,
	oCVec3* hitNormal, oIPhysicObject** hitObject) const
{
	oIPhysicWorld* world = _World();
	if (!world)
		return false;
	oCVec3 const ray = to - from;
	bool const degenerate = ray.GetSquareNorm() <= c_fVecNormalizeSqEpsilon;
	oCVec3 const dir = degenerate ? oCVec3(0.f, 0.f, 0.f) : ray.GetNormalized();
	// 0.1, 0.05, 0: each pass starts nearer and the last accepts any hit, so
	// a ray never loops on a surface it starts on.
	static float const s_afMargins[3] = {0.1f, 0.05f, 0.f};
	for (float const margin : s_afMargins)
	{
		oCVec3 const start = degenerate || margin == 0.f ? from : from - dir * margin;
		oCVec3 point, normal;
		oIPhysicObject* object = nullptr;
		++m_uQueries;
		// A miss ends the search at once: the later passes cover only a part of this same segment.
		if (!world->RayCast(filter, start, to, &point, &normal, &object, true))
			return false;
		// The distance is taken from the drawn-back start, so a smaller one means the hit lies
		// behind the caller's start. A surface 0.03 behind it is met at 0.07 in the first pass and
		// at 0.02 in the second, both refused; the last pass starts beyond it.
		if (margin == 0.f || point.GetSquareDistance(start) >= margin * margin)
		{
			if (hitPoint)
				*hitPoint = point;
			if (hitNormal)
				*hitNormal = normal;
			if (hitObject)
				*hitObject = object;
			return true;
		}
	}
	return false;
}

float oCK7EntityCpntPhysic::__ModifyMoveEndPointWithEpsilon(oCVec3 const& from, oCVec3& end, float epsilon)
{
	oCVec3 const d = end - from;
	float const square = d.GetSquareNorm();
	float const length = std::sqrt(square);
	// A segment no longer than epsilon would give a zero or negative factor below and put the end
	// behind its start. With 0.05, a 0.04 m move collapses to nothing and a 1 m move keeps 0.95 m.
	if (square <= c_fVecNormalizeSqEpsilon || length <= epsilon)
	{
		end = from;
		return 0.f;
	}
	end = from + d * ((length - epsilon) / length);
	return length - epsilon;
}

float oCK7EntityCpntPhysic::_RaycastComputeFallHeightFromPosition(oCVec3 const& position) const
{
	oCVec3 hit;
	// Measured from the position given, without taking off the landing lift; landed entities get a
	// plain 0 from _Land instead.
	if (!_RayCast(position, position - oCVec3(0.f, Settings().m_fFallHeightProbeDistance, 0.f), &hit, nullptr, nullptr))
		return FLT_MAX;
	return position.m_fY - hit.m_fY;
}

void oCK7EntityCpntPhysic::_ComputeSimpleStaticVerticalRaycastStartAndEndFromPosition(
	oCVec3 const& position, float stepDown, float gravityMove, oCVec3& start, oCVec3& end) const
{
	float const height = Settings().m_fRaycastHeight;
	start = position + oCVec3(0.f, height, 0.f);
	// With the default ray height of 1.5 and step-down of 0.1, a slow fall gives -1.6201, so the
	// ray ends 0.1201 m below the position. A fall of more than 0.1 m in the frame replaces the
	// step-down and lengthens the ray, so fast falls still meet the ground.
	end = start + oCVec3(0.f, _ComputeStepDownDeltaYForTest(height, stepDown, gravityMove), 0.f);
}

// --- the frame --------------------------------------------------------------------------------

void oCK7EntityCpntPhysic::PostUpdate(oSTime const&)
{
	// The scene's step, not the entity's scaled time.
	oSTime const& time = GetLastTime();
	float gravity = Settings().m_fGravity;
	// The speed is cleared in every update while gravity is off, so a value given to SetFallSpeed
	// meanwhile has no effect.
	if (!m_bGravityActive)
	{
		gravity = 0.f;
		m_fFallSpeed = 0.f;
	}
	// The request is consumed before the move is resolved, so a CarryUp made after this point
	// counts for the next post-update.
	m_bCarried = m_bCarryUp;
	m_bCarryUp = false;
	// A carried entity is not snapped down to the ground it rises from.
	float const stepDown = m_bStepDownActive && !m_bCarried ? Settings().m_fStepDownDistance : 0.f;
	switch (Settings().m_eMode)
	{
	case oSK7PhysicMode::SweepTest:
		_UpdateSweepTest_2(gravity, stepDown, time);
		m_bGroundProbed = true;
		break;
	case oSK7PhysicMode::SimpleRaycast:
		_UpdateSimpleRaycast(gravity, stepDown, time.m_fDelta);
		m_bGroundProbed = true;
		break;
	default: break;
	}
	// _ComputeGravityMove reads this flag, so it must not outlast the update.
	m_bCarried = false;
}

void oCK7EntityCpntPhysic::_Land(oIPhysicObject* object, oCVec3 const& hit)
{
	m_bOnGround = true;
	// Without an object the flags of the previous ground stay in place.
	if (object)
		_UpdateGroundFlags(*object, hit);
	m_fFallHeight = 0.f;
	m_fFallSpeed = 0.f;
	// The lift is just under c_fProbeBelowFeet (0.02 against 0.0201), so an entity at rest finds
	// its ground again next frame even with step-down off. The caller must record the new position
	// as accepted.
	GrabEntity().MoveTo(hit + oCVec3(0.f, c_fLandingLift, 0.f));
}

void oCK7EntityCpntPhysic::_UpdateSimpleRaycast(float gravity, float stepDown, float dt)
{
	oCK7EntityCpntPhysicSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// Comes before the position is read, so the knock-back is checked against walls and ground
	// like any other move.
	_UpdateBump(dt);
	float const dy = _ComputeGravityMove(gravity, dt);
	oCVec3 p = entity.GetPosition();
	oCVec3 const last = m_v3LastValidPosition;
	oCVec3 top, bottom;
	_ComputeSimpleStaticVerticalRaycastStartAndEndFromPosition(p, stepDown, dy, top, bottom);
	if (m_bCarried)
		bottom.m_fY += c_fProbeBelowFeet; // ground under the feet of a carried entity is not landed on

	bool blocked = false;
	oCVec3 const xz(p.m_fX - last.m_fX, 0.f, p.m_fZ - last.m_fZ);
	if (m_bTestMoveWithRay && xz.GetSquareNorm() >= g_cfSquareMinXZMoveForRayOnMoveAboveStepUp)
	{
		oCVec3 const a = xz.GetSafeNormalized(oCVec3(0.f, 0.f, 0.f)) * m_fTestMoveRayDistance;
		// Raised just over the step height, so that obstacles low enough to be climbed do not stop
		// the move.
		oCVec3 const lift(0.f, s.m_fStepHeight + 0.001f, 0.f);
		oCVec3 const f = last + lift;
		oCVec3 const t = p + a + lift;
		oCVec3 h;
		if (_RayCast(f, t, &h, nullptr, nullptr))
		{
			bool const degenerate = (t - f).GetSquareNorm() <= c_fVecNormalizeSqEpsilon;
			// Push-back is chosen only when it exceeds the pull-back of the other branch. With
			// both distances at 0.05 the plain 0.1 m pull-back applies. The degenerate test keeps
			// a null vector out of GetNormalized.
			if (m_bTestMovePushBack && m_fTestMovePushBackDistance > m_fTestMoveRayDistance + 0.05f && !degenerate)
			{
				oCVec3 const d = (t - f).GetNormalized();
				oCVec3 q = h;
				_ModifyRayIntersectionPointWithEpsilon(f, q);
				oCVec3 h2;
				oCVec3 const back = q - d * m_fTestMovePushBackDistance;
				// The way back is tested too: a surface behind stops the entity 0.05 m short of it
				// instead of letting it be pushed through.
				if (_RayCast(q, back, &h2, nullptr, nullptr))
				{
					_ModifyRayIntersectionPointWithEpsilon(q, h2);
					h = h2;
				}
				else
					h = back;
			}
			else
				__ModifyMoveEndPointWithEpsilon(f, h, m_fTestMoveRayDistance + 0.05f);
			oCVec3 g;
			// Undoes the lift from the stopping point. Ground met on the way down holds the entity
			// 0.02 m above it; otherwise it returns to the height of the path.
			oCVec3 const down = h - lift;
			if (_RayCast(h, down, &g, nullptr, nullptr))
			{
				__ModifyMoveEndPointWithEpsilon(h, g, c_fLandingLift);
				p = g;
			}
			else
				p = down;
			entity.MoveTo(p);
			// The ground probe was laid out for the refused position and must follow the entity to
			// the new one.
			_ComputeSimpleStaticVerticalRaycastStartAndEndFromPosition(p, stepDown, dy, top, bottom);
			blocked = true;
		}
	}

	oCVec3 hit;
	oIPhysicObject* object = nullptr;
	if (_RayCast(top, bottom, &hit, &m_v3GroundNormal, &object))
	{
		float const depth = top.m_fY - hit.m_fY;
		// Depth counts down from the top of the ray. With a ray height of 1.5 and a step of 0.3,
		// 1.5 or more is ground at or below the feet, taken at any slope. From 1.2 to 1.5 is a
		// step up, taken only if walkable: at 60 degrees the normal's Y must reach 0.5. Anything
		// higher is a wall and sends the entity back to its last position.
		if (depth >= s.m_fRaycastHeight ||
			(depth >= s.m_fRaycastHeight - s.m_fStepHeight && m_v3GroundNormal.m_fY >= std::cos(s.m_fMaxSlopeAngle)))
			_Land(object, hit);
		else
			entity.MoveTo(last);
	}
	else if (_RayCast(last, p, &hit, &m_v3GroundNormal, &object))
	{
		// Geometry crossed since the last frame.
		_ModifyRayIntersectionPointWithEpsilon(last, hit);
		// The hit was pulled 0.05 m back along the path, so the entity lands on the side it came
		// from; the ground flags are read at that pulled-back point.
		_Land(object, hit);
	}
	else
	{
		m_bOnGround = false;
		_ResetGroundFlags();
		m_fFallHeight = _RaycastComputeFallHeightFromPosition(p);
		// The vertical move is applied only here. On ground, _Land sets the height and clears the
		// speed, so a fall starts again from 0.
		entity.MoveTo(p + oCVec3(0.f, dy, 0.f));
	}
	// Read back from the entity because each branch above may have moved it; the next update
	// measures its move from here.
	m_v3LastValidPosition = entity.GetPosition();
	// A bump that ran into a wall is over; left running, it would press the entity against it in
	// the following frames.
	if (blocked)
		_EndBump();
}
