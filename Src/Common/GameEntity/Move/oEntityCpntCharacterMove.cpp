/*
 * Moves and turns an entity from a steering vector and an optional look-at vector, with two
 * working states, Static and Move. Each step splits the steering into a part along the velocity
 * and a part across it; the first changes the speed, the second the heading. The result goes into
 * m_oVelocity, registered among the entity's velocity modifiers while active, and into the
 * orientation through m_oSteeringAngle. _ChangeState pairs _Exit and _Enter, which switch the idle
 * and move siblings and reset the animation signals. Link has to fill m_oMotion and the listeners
 * before activation.
 */
#include "GameEntity/Move/oEntityCpntCharacterMove.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	constexpr float c_fPi = 3.14159265f;
	// Compared with squared speeds: below a speed of about 0.0017 a velocity counts as zero and
	// its heading is not relied on.
	constexpr float c_fMinSquareSpeed = 0.000003f;
	// Only a starting value for the constructor; _LinkInputs replaces it with the turn settings it
	// is given.
	oCSteeringAngleSettings const s_oDefaultTurn;
} // namespace

// The angle is counted from +z towards +x: (0, 1) gives 0 and (1, 0) gives pi / 2. A null vector
// also gives pi / 2, so a caller that needs a real direction has to test for zero first.
float oMoveHeading(float x, float z)
{
	if (std::fabs(z) < 0.000001f)
		return x >= 0.f ? c_fPi * 0.5f : -c_fPi * 0.5f;
	return std::atan2(x, z);
}

// Brings an angle into [-pi, pi): 3 pi / 2 becomes -pi / 2, and pi itself becomes -pi. An infinite
// angle would never leave the loops, as subtracting a turn does not change it, so anything that is
// not finite gives 0.
float oMoveWrapAngle(float angle)
{
	if (!std::isfinite(angle))
		return 0.f;
	while (angle >= c_fPi)
		angle -= 2.f * c_fPi;
	while (angle < -c_fPi)
		angle += 2.f * c_fPi;
	return angle;
}

// A turn about the y axis, built from the half angle as quaternions need: a heading of 0 gives (0,
// 0, 0, 1).
oCQuaternion oMoveHeadingRotation(float heading) { return oCQuaternion(0.f, std::sin(heading * 0.5f), 0.f, std::cos(heading * 0.5f)); }

// --- settings ------------------------------------------------------------------------------------

void oCEntityCpntCharacterMoveSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Character Locomotion");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntCharacterMoveSettings)

oCEntityCpntCharacterMoveSettings::oCEntityCpntCharacterMoveSettings()
{
	// True by default, so a look-at source takes effect without this picker being set; the zero
	// vector of the look-at below means that there is none.
	m_oUseLookAtValuePicker.SetOwnerAndDefaultValue(*this, true);
	m_oLookAtValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oSteeringValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oGraphicObject.SetOwner(*this);
	m_oGraphicObject.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), false);
	m_oLinkToIdleState.SetOwner(*this);
	m_oLinkToMoveState.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntCharacterMoveSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntCharacterMove>::MetaClass(); }

bool oCEntityCpntCharacterMoveSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// A save writes the newest layout, a load follows the minor version found. Fields the data is
	// too old for keep their present values: data of minor 5 has the graphic object and the state
	// links, but neither the slow animation speed nor the strafe orientation flag of minor 7.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fMinMoveSpeed, "m_fMinMoveSpeed") || !s.Serialize(m_fMaxMoveSpeed, "m_fMaxMoveSpeed") ||
		!s.Serialize(m_fMoveTurningSpeed, "m_fMoveTurningSpeed") || !s.Serialize(m_fMoveAcceleration, "m_fMoveAcceleration"))
		return false;
	if (minor >= 1 && !s.Serialize(m_oSteeringValuePicker, "m_oSteeringValuePicker"))
		return false;
	if (minor >= 2 && !s.Serialize(m_oLookAtValuePicker, "m_oLookAtValuePicker"))
		return false;
	if (minor >= 3 && !s.Serialize(m_bStrafe, "m_bStrafe"))
		return false;
	if (minor >= 7 && !s.Serialize(m_bOrientWithSpeed, "m_bOrientWithSpeed"))
		return false;
	if (!s.Serialize(m_fStaticToMoveSteering, "m_fStaticToMoveSteering") || !s.Serialize(m_fMoveToStaticSteering, "m_fMoveToStaticSteering") ||
		!s.Serialize(m_oTurnSettings, "m_oTurnSettings"))
		return false;
	if (minor >= 6 && !s.Serialize(m_fSlowMoveAnimSpeed, "m_fSlowMoveAnimSpeed"))
		return false;
	if (!s.Serialize(m_fFastMoveAnimSpeed, "m_fFastMoveAnimSpeed"))
		return false;
	// Data up to minor 3 holds a list of pickers at this place. It is read into a local and
	// dropped, and it is never written.
	if (!s.IsSaving() && minor <= 3)
	{
		oCTVector<oCEntityCpntPicker> dropped;
		if (!oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, dropped, "m_aDropped"))
			return false;
	}
	if (minor >= 5 &&
		(!s.Serialize(m_oGraphicObject, "m_oGraphicObject") || !s.Serialize(m_oLinkToIdleState, "m_oLinkToIdleState") ||
			!s.Serialize(m_oLinkToMoveState, "m_oLinkToMoveState")))
		return false;
	if (!s.Serialize(m_bSliceVerticalRaycast, "m_bSliceVerticalRaycast"))
		return false;
	return minor < 8 || s.Serialize(m_oUseLookAtValuePicker, "m_oUseLookAtValuePicker");
}

void oCEntityCpntCharacterMoveSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oUseLookAtValuePicker.OnGameRegister();
	m_oLookAtValuePicker.OnGameRegister();
	m_oSteeringValuePicker.OnGameRegister();
}

void oCEntityCpntCharacterMoveSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSteeringValuePicker.OnGameUnregister();
	m_oLookAtValuePicker.OnGameUnregister();
	m_oUseLookAtValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oCEntityCpntCharacterMove::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCharacterMove)

oCEntityCpntCharacterMove::oCEntityCpntCharacterMove() : m_oSteeringAngle(s_oDefaultTurn) {}

void oCEntityCpntCharacterMove::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntCharacterMoveSettings const& s = Settings();
	// The step code reads these copies and not the settings, so a changed setting takes effect at
	// the next Link.
	m_oMotion.m_fMinSpeed = s.m_fMinMoveSpeed;
	m_oMotion.m_fMaxSpeed = s.m_fMaxMoveSpeed;
	m_oMotion.m_fAcceleration = s.m_fMoveAcceleration;
	m_oMotion.m_fTurningSpeed = s.m_fMoveTurningSpeed;
	m_oMotion.m_fSlowAnimSpeed = s.m_fSlowMoveAnimSpeed;
	m_oMotion.m_fFastAnimSpeed = s.m_fFastMoveAnimSpeed;
	m_oMotion.m_fStaticToMoveSteering = s.m_fStaticToMoveSteering;
	m_oMotion.m_fMoveToStaticSteering = s.m_fMoveToStaticSteering;
	m_oMotion.m_bStrafe = s.m_bStrafe;
	m_oMotion.m_bOrientWithSpeed = s.m_bOrientWithSpeed;
	_LinkInputs(s.m_oSteeringValuePicker, s.m_oLookAtValuePicker, &s.m_oUseLookAtValuePicker, s.m_oGraphicObject, s.m_oLinkToIdleState,
		s.m_oLinkToMoveState, s.m_oTurnSettings);
}

void oCEntityCpntCharacterMove::_LinkInputs(oCEntityCpntValuePicker const& steering, oCEntityCpntValuePicker const& lookAt,
	oCEntityCpntValuePicker const* useLookAt, oCEntityCpntPicker const& graphicObject, oCEntityCpntPicker const& idleState,
	oCEntityCpntPicker const& moveState, oCSteeringAngleSettings const& turn)
{
	oCEntity& entity = GrabEntity();
	// The new object does not know the entity's facing yet; InternActivate sets its current angle.
	m_oSteeringAngle = oCSteeringAngle(turn);
	m_oSteeringListener.Init(entity, steering);
	m_oLookAtListener.Init(entity, lookAt);
	if (useLookAt)
		m_oUseLookAtListener.Init(entity, *useLookAt);
	else
		m_oUseLookAtListener.Destroy();
	// Without a picker for the switch the look-at is always heeded. The flag keeps StepUpdate from
	// asking the listener destroyed above.
	m_bUseLookAtAlways = useLookAt == nullptr;
	m_pGraphicObject = graphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass());
	m_pIdleState = idleState.GetCpnt(entity);
	m_pMoveState = moveState.GetCpnt(entity);
}

void oCEntityCpntCharacterMove::Unlink()
{
	m_pGraphicObject = m_pIdleState = m_pMoveState = nullptr;
	m_oSteeringListener.Destroy();
	m_oLookAtListener.Destroy();
	m_oUseLookAtListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntCharacterMove::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iMinSpeedSignalId: return &m_oMinSpeedSignal;
	case c_iMaxSpeedSignalId: return &m_oMaxSpeedSignal;
	case c_iTurnSignalId: return &m_oTurnSignal;
	case c_iStrafeSignalId: return &m_oStrafeSignal;
	case c_iPlayRateSignalId: return &m_oPlayRateSignal;
	case c_iSpeedRatioSignalId: return &m_oSpeedRatioSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

float oCEntityCpntCharacterMove::_EntityFacing() const { return GrabEntity().GetOrientation().ComputeAtXZAngle(); }

void oCEntityCpntCharacterMove::InternActivate()
{
	oCEntity& entity = GrabEntity();
	entity.m_oTeleportedSignal.Add(this, &oCEntityCpntCharacterMove::_OnEntityTeleport);
	entity.GrabVelocityModifiers().AddMod(m_oVelocity);
	// Starts from the present facing, so the first step does not turn the entity from an angle
	// left by an earlier activation.
	m_oSteeringAngle.InitCurAngle(_EntityFacing());
	m_bHasStaticLookAt = false;
	m_oMinSpeedSignal.Call(oCEntityValueUnion(m_oMotion.m_fMinSpeed));
	m_oMaxSpeedSignal.Call(oCEntityValueUnion(m_oMotion.m_fMaxSpeed));
	m_oStrafeSignal.Call(oCEntityValueUnion(0.f));
	m_fLastYaw = _EntityFacing();
	if (m_oMotion.m_bTurnRatePerSecond)
	{
		m_oTurnSignal.Call(oCEntityValueUnion(0.f));
		ConnectToPreUpdate(c_iPreUpdatePriority);
	}
	// Starting from None makes _ChangeState see a change and run _Enter for Static, which zeroes
	// the speed and activates the idle sibling. Steps are connected only once that state is set.
	m_eState = EState::None;
	_ChangeState(EState::Static);
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntCharacterMove::PreUpdate(oSTime const& time)
{
	float const yaw = _EntityFacing();
	// The shorter way round is taken: from 3.0 to -3.0 the difference is 6.0, more than pi, so the
	// turn is 2 pi - 6.0, about 0.28. Over 0.1 s that is a rate of about 2.8.
	float d = std::fabs(m_fLastYaw - yaw);
	if (d >= c_fPi)
		d = 2.f * c_fPi - d;
	// A frame without time (a hit-stop) turns at no rate, never at an
	// infinite one.
	float const rate = time.m_fDelta > 0.f && std::isfinite(d) ? d / time.m_fDelta : 0.f;
	m_oTurnSignal.Call(oCEntityValueUnion(rate));
	m_fLastYaw = yaw;
}

void oCEntityCpntCharacterMove::InternDeactivate()
{
	oCEntity& entity = GrabEntity();
	if (m_oMotion.m_bTurnRatePerSecond)
		DisconnectToPreUpdate(c_iPreUpdatePriority);
	DisconnectToStepUpdate(c_iStepPriority);
	// Leaving the state by _Exit deactivates its sibling and sends the resting signal values, so
	// neither outlives the component's activity.
	_Exit(m_eState);
	m_eState = EState::None;
	m_fSpeedSteering = m_fTurnSteering = 0.f;
	m_bHasStaticLookAt = false;
	entity.m_oTeleportedSignal.Remove(this, &oCEntityCpntCharacterMove::_OnEntityTeleport);
	entity.GrabVelocityModifiers().RemoveMod(m_oVelocity);
	m_oVelocity.m_v3Value = oCVec3(0.f, 0.f, 0.f);
}

void oCEntityCpntCharacterMove::ApplySteering(oCVec3 const& steering)
{
	m_fSpeedSteering = ComputeSpeedSteering(steering);
	m_fTurnSteering = ComputeTurnSteering(steering);
}

// While moving, this is the part of the steering along the velocity: for a velocity of (0, 0, 4),
// a steering of (0, 0, 1) gives 1, (0, 0, -1) gives -1 and brakes, and (1, 0, 0) gives 0. At rest
// there is no direction to compare with, so it is the steering's length on the ground, never
// negative.
float oCEntityCpntCharacterMove::ComputeSpeedSteering(oCVec3 const& steering) const
{
	oCVec3 const& v = m_oVelocity.m_v3Value;
	float const square = v.GetSquareNorm();
	if (square > c_fMinSquareSpeed)
		return v.Dot(steering) / std::sqrt(square);
	return std::sqrt(steering.m_fX * steering.m_fX + steering.m_fZ * steering.m_fZ);
}

// The part of the steering across the velocity, signed. Moving along +z with a steering of (1, 0,
// 0) gives -1; _UpdateMove subtracts it, so the heading grows towards +x, the side steered to.
float oCEntityCpntCharacterMove::ComputeTurnSteering(oCVec3 const& steering) const
{
	oCVec3 const& v = m_oVelocity.m_v3Value;
	float const square = v.GetSquareNorm();
	if (!(square > c_fMinSquareSpeed))
		return 0.f;
	oCVec3 const n = v * (1.f / std::sqrt(square));
	return n.m_fX * steering.m_fZ - n.m_fZ * steering.m_fX;
}

float oCEntityCpntCharacterMove::GetGroundYPos(bool) { return GrabEntity().GetPosition().m_fY; }

void oCEntityCpntCharacterMove::_OnEntityTeleport(oCEntity& entity)
{
	// The facing after the teleport becomes the current angle, so the entity is not turned from
	// its old one. The state is kept: in Move the next step clamps the speed back up to at least
	// the minimum.
	m_fCurSpeed = 0.f;
	m_oSteeringAngle.InitCurAngle(entity.GetOrientation().ComputeAtXZAngle());
}

void oCEntityCpntCharacterMove::StepUpdate(oSTime const& time)
{
	oCVec3 steering = m_oSteeringListener.GetValue().GetVec3();
	// A steering that is not a number steers nowhere.
	if (!std::isfinite(steering.m_fX) || !std::isfinite(steering.m_fY) || !std::isfinite(steering.m_fZ))
		steering = oCVec3(0.f, 0.f, 0.f);
	// Measured against the velocity left by the previous step, so it must come before the state
	// update that overwrites it.
	ApplySteering(steering);
	oCVec3 const lookAt = m_bUseLookAtAlways || m_oUseLookAtListener.GetValue().GetBool() ? m_oLookAtListener.GetValue().GetVec3() : oCVec3(0.f, 0.f, 0.f);
	if (lookAt.m_fX != 0.f || lookAt.m_fY != 0.f || lookAt.m_fZ != 0.f)
	{
		m_fStaticLookAtAngle = oMoveHeading(lookAt.m_fX, lookAt.m_fZ);
		m_bHasStaticLookAt = true;
	}
	else
		m_bHasStaticLookAt = false;
	// One state is updated per step: when _UpdateStatic switches to Move, _UpdateMove first runs
	// in the next step.
	if (m_eState == EState::Static)
		_UpdateStatic(time.m_fDelta, time);
	else if (m_eState == EState::Move)
		_UpdateMove(time.m_fDelta, time);
	// The steering counts for one step only and does not linger for a later one.
	m_fSpeedSteering = m_fTurnSteering = 0.f;
}

void oCEntityCpntCharacterMove::_Face(oSTime const& time)
{
	float const before = _EntityFacing();
	m_oSteeringAngle.UpdateCurAngle(time);
	float const a = m_oSteeringAngle.GetCurAngle();
	float d = std::fabs(before - a);
	if (d >= c_fPi)
		d = 2.f * c_fPi - d;
	// Here the signal carries the angle turned in this step, in radians and the short way round.
	// When a rate per second is wanted, PreUpdate sends it instead.
	if (!m_oMotion.m_bTurnRatePerSecond)
		m_oTurnSignal.Call(oCEntityValueUnion(std::max(0.f, d)));
	GrabEntity().SetOrientation(oMoveHeadingRotation(a));
}

void oCEntityCpntCharacterMove::_UpdateStatic(float, oSTime const& time)
{
	// Without a look-at the former target angle stays, so a turn already begun goes on.
	if (m_bHasStaticLookAt)
		m_oSteeringAngle.SetTargetAngle(m_fStaticLookAtAngle);
	_Face(time);
	if (m_fSpeedSteering >= m_oMotion.m_fStaticToMoveSteering)
	{
		oCVec3 const steering = m_oSteeringListener.GetValue().GetVec3();
		// Set before the state changes, because _Enter reads the velocity to compute the strafe
		// angle. With a minimum speed of 0 it stays zero, and _UpdateMove then takes its heading
		// from the entity's facing.
		m_oVelocity.m_v3Value = oMoveHeadingDirection(oMoveHeading(steering.m_fX, steering.m_fZ)) * m_oMotion.m_fMinSpeed;
		_ChangeState(EState::Move);
	}
}

void oCEntityCpntCharacterMove::_UpdateMove(float dt, oSTime const& time)
{
	oSMotion const& m = m_oMotion;
	// A reference, not a copy: after the assignment further down it shows the new velocity, so
	// what depends on the old one is computed before.
	oCVec3 const& v = m_oVelocity.m_v3Value;
	bool const moving = v.GetSquareNorm() > c_fMinSquareSpeed;
	if (m.m_bStrafe)
	{
		float const look = m_bHasStaticLookAt ? m_fStaticLookAtAngle : _EntityFacing();
		// The angle from the look direction to the movement, wrapped again after the subtraction:
		// a heading of -3.0 and a look of 3.0 give -6.0, which becomes about 0.28.
		m_oStrafeSignal.Call(oCEntityValueUnion(oMoveWrapAngle(oMoveWrapAngle(oMoveHeading(v.m_fX, v.m_fZ)) - look)));
	}
	else
		m_oStrafeSignal.Call(oCEntityValueUnion(0.f));
	float h = moving ? oMoveHeading(v.m_fX, v.m_fZ) : _EntityFacing();
	h -= m_fTurnSteering * m.m_fTurningSpeed * dt;
	if (m.m_bAntiWiggle)
		h = _AntiWiggle(h);
	// std::clamp needs its lower bound not above the upper one, hence the inner max: a minimum of
	// 3 with a maximum of 2 holds the speed at 3. Otherwise a speed of 4, a steering of 1 and an
	// acceleration of 10 over 0.1 s give 5.
	m_fCurSpeed = std::clamp(m_fCurSpeed + m_fSpeedSteering * m.m_fAcceleration * dt, m.m_fMinSpeed, std::max(m.m_fMinSpeed, m.m_fMaxSpeed));
	m_oVelocity.m_v3Value = oMoveHeadingDirection(h) * m_fCurSpeed;
	// A look-at wins when strafing; otherwise the entity faces its heading if so set. If neither
	// applies, the last target angle is kept.
	if (m_bHasStaticLookAt && m.m_bStrafe)
		m_oSteeringAngle.SetTargetAngle(m_fStaticLookAtAngle);
	else if (m.m_bOrientWithSpeed)
		m_oSteeringAngle.SetTargetAngle(h);
	_Face(time);
	float animSpeed = m.m_fFastAnimSpeed;
	// Speeds from 1 to 5 and a current speed of 3 give a ratio of 0.5; animation speeds of 2 and 6
	// then blend to 4. Without a real span the division is avoided, and the fast speed and a ratio
	// of 1 are used.
	if (m.m_fMaxSpeed - m.m_fMinSpeed > 0.0000001f)
	{
		float const t = (m_fCurSpeed - m.m_fMinSpeed) / (m.m_fMaxSpeed - m.m_fMinSpeed);
		m_oSpeedRatioSignal.Call(oCEntityValueUnion(t));
		animSpeed = m.m_fFastAnimSpeed * t + m.m_fSlowAnimSpeed * (1.f - t);
	}
	else
		m_oSpeedRatioSignal.Call(oCEntityValueUnion(1.f));
	// The scale multiplies the ground speed the animation stands for: moving at 3 with an
	// animation speed of 4 and a scale of 2 plays at 3 / 8 = 0.375. A divisor near zero gives the
	// fallback rate instead.
	float const scale = m_pGraphicObject ? static_cast<oCEntityCpnt3dGraphicObject*>(m_pGraphicObject)->Settings().m_fScale : 1.f;
	float const divisor = animSpeed * scale;
	m_oPlayRateSignal.Call(oCEntityValueUnion(std::fabs(divisor) > 1e-7f ? m_fCurSpeed / divisor : m_fZeroDivisorPlayRate));
	// Both must hold: the steering is under the stop threshold and the speed is down to the
	// minimum, so a fast entity first brakes in Move. With a start threshold of 0.5 and a stop
	// threshold of 0.2, a steering of 0.3 changes neither state.
	if (m.m_fMoveToStaticSteering > m_fSpeedSteering && m.m_fMinSpeed >= m_fCurSpeed)
		_ChangeState(EState::Static);
}

// Keeps a turn from passing the wanted direction b: with the velocity at 0 and the new heading at
// 0.3, a b of 0.2 is returned, while a b of 0.5 lets 0.3 through. b comes from the entity's
// velocity plus the scaled steering, or is the current facing when that sum is nearly zero.
float oCEntityCpntCharacterMove::_AntiWiggle(float h) const
{
	oCVec3 const& v = m_oVelocity.m_v3Value;
	float const a = oMoveHeading(v.m_fX, v.m_fZ);
	float b = m_oSteeringAngle.GetCurAngle();
	oCVec3 const steering = m_oSteeringListener.GetValue().GetVec3();
	oCVec3 const w = GrabEntity().ComputeCurVelocity() + steering * m_oMotion.m_fAntiWiggleSteeringScale;
	if (w.GetSquareNorm() > c_fMinSquareSpeed)
		b = oMoveHeading(w.m_fX, w.m_fZ);
	if ((a >= b && b >= h) || (a <= b && b <= h))
		return b;
	return h;
}

void oCEntityCpntCharacterMove::_ChangeState(EState state)
{
	// Entering the present state again must not restart its sibling or repeat its signals.
	if (state == m_eState)
		return;
	_Exit(m_eState);
	m_eState = state;
	_Enter(state);
}

void oCEntityCpntCharacterMove::_Enter(EState state)
{
	if (state == EState::Static)
	{
		m_fCurSpeed = 0.f;
		m_oVelocity.m_v3Value = oCVec3(0.f, 0.f, 0.f);
		m_oStrafeSignal.Call(oCEntityValueUnion(0.f));
		SafeActivateCpnt(m_pIdleState);
		m_oStaticSignal.Call(oCEntityValueUnion(true));
	}
	else if (state == EState::Move)
	{
		oCVec3 const& v = m_oVelocity.m_v3Value;
		// A strafe angle needs both strafing and a look-at here; without one it is 0, whereas
		// _UpdateMove falls back on the facing.
		float const strafe = m_bHasStaticLookAt && m_oMotion.m_bStrafe ? oMoveWrapAngle(oMoveWrapAngle(oMoveHeading(v.m_fX, v.m_fZ)) - m_fStaticLookAtAngle) : 0.f;
		m_oStrafeSignal.Call(oCEntityValueUnion(strafe));
		m_fCurSpeed = m_oMotion.m_fMinSpeed;
		SafeActivateCpnt(m_pMoveState);
	}
}

void oCEntityCpntCharacterMove::_Exit(EState state)
{
	if (state == EState::Static)
	{
		SafeDeactivateCpnt(m_pIdleState);
		m_oStaticSignal.Call(oCEntityValueUnion(false));
	}
	else if (state == EState::Move)
	{
		SafeDeactivateCpnt(m_pMoveState);
		// Resting values, so that listeners do not keep the rate and ratio of the last moving
		// step.
		m_oPlayRateSignal.Call(oCEntityValueUnion(1.f));
		m_oSpeedRatioSignal.Call(oCEntityValueUnion(0.f));
	}
}
