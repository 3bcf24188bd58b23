// The hero controller's falls and slides: the check every ground state runs
// each frame, the fall and landing states, walking a while on a slope too
// steep to stay on, and the slide under gravity with its slow-down once the
// slope ends. Both machines enter their own states from the same checks.
#include <algorithm>
#include <cmath>

#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	// Its own, not the frame's of the same unity batch.
	typedef oCK7EntityCpntHeroControllerSettings oTFallSettings;
	typedef oCK7EntityCpntHeroController oTFallHero;
	// Compared with squared lengths: its root is about 0.0017, and vectors no longer than that
	// count as zero.
	constexpr float c_fFallZeroSquare = 0.000003f;
	// The flag enumerators are bit positions, so they are shifted into masks before being tested
	// against the ground's flags.
	constexpr uint32_t c_uNoSlideBit = 1u << oSK7PhysicsUserFlags::NoSlide;
	constexpr uint32_t c_uForceSlideBit = 1u << oSK7PhysicsUserFlags::ForceSlide;

	bool oFallIsZero(oCVec3 const& v) { return v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f; }
} // namespace

// --- the check ------------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::_SwitchToFallOrSlideStateIfNecessary(oSTime const& time, bool force)
{
	// The fall goes first, since a hero in the air has no slope to slide on. True tells the caller
	// that the matter is settled and that it must not pick another state.
	if (_FallSwitchToFallStateIfNecessary(time))
		return true;
	return _SlideSwitchToSlideStateIfNecessary(time, force);
}

// --- fall -----------------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::_MustIgnoreFallHeight() const
{
	// The minimum itself is still ignored: with 0.5, a height of 0.5 is no fall and 0.6 is one.
	// Null physics gives false, so the caller tests the pointer first.
	return m_pPhysic && !(m_pPhysic->m_fFallHeight > HeroSettings().m_fMinFallHeight);
}

bool oCK7EntityCpntHeroController::_FallSwitchToFallStateIfNecessary(oSTime const& time)
{
	// Without physics there is no ground to fall from: such a hero would
	// otherwise fall for ever, its landing never reported. Before the
	// physics' first probe (after an activation or a teleport) its reset
	// state says nothing of the ground.
	if (!m_pPhysic || !m_pPhysic->m_bGroundProbed || m_pPhysic->m_bOnGround || _MustIgnoreFallHeight())
		return false;
	if (m_bPlayerMachineActive)
	{
		// An active machine without a current state is left alone, yet the result is still true.
		if (GetPlayerState())
			oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateFall, time);
		return true;
	}
	// A fall already running is not requested again, so its start height stays the one it began
	// with.
	if (!oTPartnerMachine::IsCurrentState(&oTFallHero::_AIStateFall))
		oTPartnerMachine::ChangeState(&oTFallHero::_AIStateFall, time);
	return true;
}

void oCK7EntityCpntHeroController::_FallInitializeStateParameters()
{
	// Hands the hero's recent velocity to the physics, so that the fall carries on the movement
	// instead of starting from rest.
	if (m_pPhysic)
		m_pPhysic->SetFallSpeed(m_v3AveragedVelocity);
	m_fFallStartHeight = GrabEntity().GetPosition().m_fY;
}

void oCK7EntityCpntHeroController::_PlayerStateFall(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToFallState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_abInterrupt[AllowDash] = m_abInterrupt[AllowUppercutLoading] = true;
		_FallInitializeStateParameters();
		break;
	case oStateEvent::Update:
		// The slide is tested before the landing, so touching down on a sliding slope skips the
		// reception whatever the drop. The forced test allows no walking there. In the air the
		// call returns false but still notes that the hero is off the ground.
		if (_SlideNeedSwitchToSlideState(true))
			oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateSlide, time);
		else if (_IsOnGround())
		{
			// Measured from the height at entry, not from the highest point. Starting at 12 and
			// landing at 8.5 gives 3.5, which plays the reception if the limit is 3; landing above
			// the start gives a negative drop.
			float const drop = m_fFallStartHeight - GrabEntity().GetPosition().m_fY;
			if (drop >= HeroSettings().m_fFallReceptionHeight)
				oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateFallReception, time);
			else
				oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateMove, time);
		}
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateFallReception(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToFallReceptionState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_abInterrupt[ArmedAttack] = m_abInterrupt[ArmedDash] = m_abInterrupt[ArmedLeftStick] = true;
		m_abInterrupt[AllowUppercutLoading] = m_abInterrupt[ArmedUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		// The component sets the length of the reception: the state ends when it switches off, or
		// at once if there is none.
		if (!cpnt || !cpnt->IsActivated())
			oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_AIStateFall(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToAIFallState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		_FallInitializeStateParameters();
		break;
	case oStateEvent::Update:
		// Same order as the player's fall, but back to following. The position check, which may
		// teleport the partner, runs only in the last branch, so never in the update that has just
		// changed state.
		if (_SlideNeedSwitchToSlideState(true))
			oTPartnerMachine::ChangeState(&oTFallHero::_AIStateSlide, time);
		else if (_IsOnGround())
		{
			float const drop = m_fFallStartHeight - GrabEntity().GetPosition().m_fY;
			oTPartnerMachine::ChangeState(
				drop >= HeroSettings().m_fFallReceptionHeight ? &oTFallHero::_AIStateFallReception : &oTFallHero::_AIStateFollow, time);
		}
		else
			_AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
		break;
	case oStateEvent::Exit: SafeDeactivateCpnt(cpnt); break;
	}
}

void oCK7EntityCpntHeroController::_AIStateFallReception(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToAIFallReceptionState);
	switch (event)
	{
	case oStateEvent::Enter: SafeActivateCpnt(cpnt); break;
	case oStateEvent::Update:
		if (!cpnt || !cpnt->IsActivated())
			oTPartnerMachine::ChangeState(&oTFallHero::_AIStateFollow, time);
		break;
	case oStateEvent::Exit: SafeDeactivateCpnt(cpnt); break;
	}
}

// --- the sliding slope ----------------------------------------------------------------------

bool oCK7EntityCpntHeroController::_IsOnNoSlideGround() const { return m_pPhysic && (m_pPhysic->m_uGroundUserFlags & c_uNoSlideBit) != 0; }

bool oCK7EntityCpntHeroController::_IsOnForceSlideGround() const
{
	return m_pPhysic && (m_pPhysic->m_uGroundUserFlags & c_uForceSlideBit) != 0;
}

// The force flag wins over the no-slide flag, which in turn wins over the angle. Off the ground
// the answer is no, whatever the flags say.
bool oCK7EntityCpntHeroController::_SlideMustSlideOnCurrentSlope() const
{
	oCVec3 normal;
	if (!_IsOnGround(&normal))
		return false;
	if (_IsOnNoSlideGround())
		return _IsOnForceSlideGround();
	// The cosine shrinks as the slope steepens, so the test reads backwards. With a minimum of 45
	// degrees (0.707), ground at 50 degrees has a normal Y of 0.643 and slides, while 30 degrees
	// gives 0.866 and does not. The angle is in radians and the normal must have unit length.
	return std::cos(HeroSettings().m_fSlideMinSlopeAngle) >= normal.m_fY || _IsOnForceSlideGround();
}

// Ends the walk on the slope and makes the present position the new reference for its distance and
// height.
void oCK7EntityCpntHeroController::_SlideResetWalkingOnSlidingSlopeParameters()
{
	m_bWalkingOnSlidingSlope = false;
	m_fSlopeWalkSquareDistance = m_fSlopeWalkHeight = m_fSlopeWalkAbsHeight = 0.f;
	m_v3LastPositionOffSlidingSlope = GetEntity() ? GrabEntity().GetPosition() : oCVec3(0.f, 0.f, 0.f);
}

// The reference stands still during a walk on a sliding slope; otherwise the limits would be
// measured from the last frame and never be reached.
void oCK7EntityCpntHeroController::_SlideUpdateLastPositionNotWalkingOnSlidingSlope()
{
	if (!m_bWalkingOnSlidingSlope)
		m_v3LastPositionOffSlidingSlope = GrabEntity().GetPosition();
}

// Slows the walk in step with the height climbed. With a limit of 2, a climb of 0.5 gives 0.75 and
// a climb of 2 or more gives 0. A limit of zero, or a maximum angle whose cosine is not positive,
// allows no walk at all.
float oCK7EntityCpntHeroController::_SlideComputeWalkOnSlidingSlopeMoveCoeffMultiplicator() const
{
	if (!m_bWalkingOnSlidingSlope)
		return 1.f;
	oTFallSettings const& s = HeroSettings();
	float const h = s.m_fSlideWalkMaxHeight;
	if (!(h > 0.f) || !(std::cos(s.m_fSlideMaxSlopeAngle) > 0.f))
		return 0.f;
	// Walking down keeps the full coefficient.
	return std::max(0.f, h - std::max(0.f, m_fSlopeWalkHeight)) / h;
}

// Decides whether to slide, but is no plain query: it updates the walk on the slope, the stored
// ground normal and the on-ground memory. An extra call in the same frame would lose the fact that
// the hero has just landed.
bool oCK7EntityCpntHeroController::_SlideNeedSwitchToSlideState(bool force)
{
	m_bWalkingOnSlidingSlope = false;
	oCVec3 normal;
	bool const onGround = _IsOnGround(&normal);
	bool result = false;
	// Kept even when no slide follows, because the slide's entry takes its first direction from
	// it. In the air the last normal stays.
	if (onGround)
		m_v3SlideGroundNormal = normal;
	if (onGround && _SlideMustSlideOnCurrentSlope())
	{
		oTFallSettings const& s = HeroSettings();
		oCVec3 const p = GrabEntity().GetPosition();
		oCVec3 const& from = m_v3LastPositionOffSlidingSlope;
		m_bWalkingOnSlidingSlope = true;
		float const dx = p.m_fX - from.m_fX, dz = p.m_fZ - from.m_fZ;
		// Only the horizontal distance counts here, left squared so that it is compared with the
		// squared limit without a root.
		m_fSlopeWalkSquareDistance = dx * dx + dz * dz;
		m_fSlopeWalkHeight = p.m_fY - from.m_fY;
		m_fSlopeWalkAbsHeight = std::fabs(m_fSlopeWalkHeight);
		bool const steep = std::cos(s.m_fSlideMaxSlopeAngle) >= normal.m_fY;
		// Any one of these ends the walk. With limits of 3 in distance and 1 in height, offsets of
		// 2 and 2 give 8, below 9, so the walk may go on. Climbing 0.95 leaves a coefficient of
		// 0.05 and slides. Going down keeps the coefficient at 1, so there the absolute height
		// sets the limit.
		if (force || oFallIsZero(m_v3LeftStickInput) || !m_bWasOnGround || steep || _SlideComputeWalkOnSlidingSlopeMoveCoeffMultiplicator() < 0.1f ||
			m_fSlopeWalkSquareDistance >= s.m_fSlideWalkMaxDistance * s.m_fSlideWalkMaxDistance ||
			m_fSlopeWalkAbsHeight >= s.m_fSlideWalkMaxHeight)
		{
			_SlideResetWalkingOnSlidingSlopeParameters();
			result = true;
		}
	}
	// Written after the test above, which needs the value of the previous call to recognise a
	// landing.
	m_bWasOnGround = onGround;
	// Also runs when a slide was just decided, as the reset cleared the flag. Off the slope the
	// reference follows the hero, so the next walk is measured from its last point on good ground.
	if (!m_bWalkingOnSlidingSlope)
	{
		m_fSlopeWalkSquareDistance = m_fSlopeWalkHeight = m_fSlopeWalkAbsHeight = 0.f;
		m_v3LastPositionOffSlidingSlope = GrabEntity().GetPosition();
	}
	return result;
}

bool oCK7EntityCpntHeroController::_SlideSwitchToSlideStateIfNecessary(oSTime const& time, bool force)
{
	if (!m_pPhysic || !_SlideNeedSwitchToSlideState(force))
		return false;
	if (m_bPlayerMachineActive)
	{
		if (GetPlayerState())
			oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateSlide, time);
		return true;
	}
	if (!oTPartnerMachine::IsCurrentState(&oTFallHero::_AIStateSlide))
		oTPartnerMachine::ChangeState(&oTFallHero::_AIStateSlide, time);
	return true;
}

// --- the slide ------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_SlideClampSpeedDownwardOnFace(oCVec3 const& normal, oCVec3& speed)
{
	float const square = normal.GetSquareNorm();
	// Level ground has no downhill direction, so the speed is left untouched, including its part
	// along the normal.
	if (!(square > c_fFallZeroSquare) || (normal.m_fX == 0.f && normal.m_fZ == 0.f))
		return; // level ground, or no normal
	oCVec3 const n = normal * (1.f / std::sqrt(square));
	// Takes out the part along the normal, so that the speed lies in the plane of the slope.
	speed = speed - n * speed.Dot(n);
	// The in-plane up-slope direction: +Y with its part along the normal removed.
	oCVec3 up = oCVec3(0.f, 1.f, 0.f) - n * n.m_fY;
	float const upSquare = up.GetSquareNorm();
	if (!(upSquare > c_fFallZeroSquare))
		return;
	up = up * (1.f / std::sqrt(upSquare));
	// Only the uphill part is removed; sideways and downhill speed stay. For a normal of (0.6,
	// 0.8, 0), uphill is (-0.8, 0.6, 0): a speed of (-5, 0, 0) ends at zero, while (5, 0, 0)
	// becomes (3.2, -2.4, 0).
	speed = speed - up * std::max(0.f, speed.Dot(up));
}

void oCK7EntityCpntHeroController::_SlideClampSpeedValue(oCVec3& speed) const
{
	float const square = speed.GetSquareNorm();
	if (!(square > c_fFallZeroSquare))
		return;
	float const length = std::sqrt(square);
	// Shortens without turning: at a maximum of 10, a length of 12.5 is scaled by 0.8 and a length
	// of 4 by 1. The early return above avoids dividing by zero.
	speed = speed * (std::min(length, HeroSettings().m_fSlideMaxSpeed) / length);
}

void oCK7EntityCpntHeroController::_SlideStateInitializeParameters(oSTime const&)
{
	// Starts from the hero's recent velocity, cut to what the slope allows. The ground normal must
	// be fresh, which the slide check sees to before it asks for this state.
	m_v3SlideSpeed = m_v3AveragedVelocity;
	_SlideClampSpeedDownwardOnFace(m_v3SlideGroundNormal, m_v3SlideSpeed);
	_SlideClampSpeedValue(m_v3SlideSpeed);
	_Raise(SlideSpeed, oCEntityValueUnion(m_v3SlideSpeed));
	m_fSlideEndTimer = HeroSettings().m_fSlideEndSlowDownTime;
}

float oCK7EntityCpntHeroController::_SlideComputeSpeedCoeffDuringTimeLeftBeforeEndingSlide() const
{
	float const duration = HeroSettings().m_fSlideEndSlowDownTime;
	return m_fSlideEndTimer > 0.f && duration > 0.f ? m_fSlideEndTimer / duration : 1.f;
}

bool oCK7EntityCpntHeroController::_SlideStateApplySlide(oSTime const&)
{
	oCVec3 normal;
	if (!m_pPhysic || !_IsOnGround(&normal))
	{
		// Losing the ground ends the slide at once, with no slow-down left to run.
		m_fSlideEndTimer = 0.f;
		return false;
	}
	oTFallSettings const& s = HeroSettings();
	float const dt = _SceneTimeRecord().m_fDelta;
	float k = 1.f;
	// The timer runs only on ground that no longer slides. With 0.5 s and frames of 0.1 s, the
	// moves are scaled by 0.8, 0.6, 0.4 and 0.2, then the slide ends. Returning to a slope
	// restores the full move but does not refill the timer.
	if (!_SlideMustSlideOnCurrentSlope())
	{
		if (!(m_fSlideEndTimer > 0.f))
			return false;
		m_fSlideEndTimer = std::max(0.f, m_fSlideEndTimer - dt);
		if (!(m_fSlideEndTimer > 0.f))
			return false;
		k = s.m_fSlideEndSlowDownTime > 0.f ? m_fSlideEndTimer / s.m_fSlideEndSlowDownTime : 1.f;
	}
	m_v3SlideGroundNormal = normal;
	oCVec3 const gravity(0.f, -s.m_fSlideGravity, 0.f);
	// Adds only the pull along the slope. With gravity 10 and a normal of (0.6, 0.8, 0) that is
	// (4.8, -3.6, 0), so a frame of 0.1 s adds (0.48, -0.36, 0). On level ground it is zero.
	m_v3SlideSpeed = m_v3SlideSpeed + (gravity - normal * gravity.Dot(normal)) * dt;
	_SlideClampSpeedDownwardOnFace(normal, m_v3SlideSpeed);
	_SlideClampSpeedValue(m_v3SlideSpeed);
	oCEntity& entity = GrabEntity();
	// The slow-down factor scales the step, not the stored speed, so the value raised below is the
	// unscaled one.
	oCVec3 const target = entity.GetPosition() + m_v3SlideSpeed * (k * dt);
	// A target that is not finite is skipped, which keeps the entity where it is; the slide itself
	// goes on.
	if (std::isfinite(target.m_fX) && std::isfinite(target.m_fY) && std::isfinite(target.m_fZ))
		entity.MoveTo(target);
	_Raise(SlideSpeed, oCEntityValueUnion(m_v3SlideSpeed));
	return true;
}

void oCK7EntityCpntHeroController::_PlayerStateSlide(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToSlideState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		_SlideStateInitializeParameters(time);
		if (m_bSpecialCombosMode)
			_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		// A fall has left this state already: its leave switched the
		// component off, which must not read as the slide's own end.
		if (_FallSwitchToFallStateIfNecessary(time))
			break;
		// The slide is applied first, so the hero still moves in the frame where the component is
		// found switched off. Without a component the ground alone decides the end.
		if (_SlideStateApplySlide(time) && (!cpnt || cpnt->IsActivated()))
			break;
		oTPlayerMachine::ChangeState(&oTFallHero::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_AIStateSlide(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTFallSettings::m_oLinkToAISlideState);
	switch (event)
	{
	case oStateEvent::Enter:
		_SlideStateInitializeParameters(time);
		SafeActivateCpnt(cpnt);
		break;
	case oStateEvent::Update:
		if (_FallSwitchToFallStateIfNecessary(time))
			break;
		// Unlike the player's slide, the partner's does not look at its component: it lasts until
		// the ground ends it.
		if (!_SlideStateApplySlide(time))
		{
			oTPartnerMachine::ChangeState(&oTFallHero::_AIStateFollow, time);
			break;
		}
		_AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
		break;
	// This state sets no interrupts on entry, so unlike the player's it has none to clear.
	case oStateEvent::Exit: SafeDeactivateCpnt(cpnt); break;
	}
}
