// The hero controller's locomotion: the move state, the walking test, the
// move coefficient, the idle signal, the averaged velocity and the small
// moves and turns the other states use.
#include <cmath>

#include "GameEntity/oEntity.h"
#include "Math/Vectors/oQuaternion.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// Its own, not the frame's of the same unity batch.
	typedef oCK7EntityCpntHeroControllerSettings S;
	constexpr unsigned c_uVelocityWindow = 10;
	constexpr float c_fHeroMoveZeroSquare = 0.000003f;
} // namespace

void oCK7EntityCpntHeroController::_InitializeEntitySpeedAndPreviousPosition()
{
	m_oVelocityAccumulator.Reset(c_uVelocityWindow);
	m_v3AveragedVelocity = oCVec3(0.f, 0.f, 0.f);
	m_v3PreviousPosition = GetEntity() ? GrabEntity().GetPosition() : oCVec3(0.f, 0.f, 0.f);
}

// Averages displacement over time across the recent frames: 0.1 m covered in 0.02 s adds a sample
// of 5 m/s. A frame without elapsed time cannot be divided by, so it empties the window and zeroes
// the average.
void oCK7EntityCpntHeroController::_UpdateEntitySpeedAndPreviousPosition(oSTime const& time)
{
	oCVec3 const position = GrabEntity().GetPosition();
	if (time.m_fDelta > 0.f)
	{
		m_oVelocityAccumulator.Add((position - m_v3PreviousPosition) * (1.f / time.m_fDelta));
		m_v3AveragedVelocity = m_oVelocityAccumulator.ComputeAverage();
	}
	else
	{
		m_oVelocityAccumulator.Reset(c_uVelocityWindow);
		m_v3AveragedVelocity = oCVec3(0.f, 0.f, 0.f);
	}
	// Stored on both branches, so movement made during a frame of zero duration does not show up
	// as speed in the next sample.
	m_v3PreviousPosition = position;
}

// One reason out of three is enough. A stick at rest is also below a positive threshold, so no
// input counts as walking.
bool oCK7EntityCpntHeroController::_IsWalking()
{
	S const& s = HeroSettings();
	oCVec3 const stick = ComputeLeftStickInput();
	if (std::sqrt(stick.GetSquareNorm()) < s.m_fWalkStickThreshold)
		return true;
	if (_SceneTime() - m_fLastDamageTime < s.m_fWalkDurationAfterDamage)
		return true;
	return m_aoKeyActions[Walk].GetPressed();
}

void oCK7EntityCpntHeroController::ComputeMoveCoeff(oSTime const&)
{
	// The potion is a later topic: it does not scale yet.
	float coeff = 1.f;
	if (m_bWalkingOnSlidingSlope)
		coeff *= _SlideComputeWalkOnSlidingSlopeMoveCoeffMultiplicator();
	// Raised only on a change, so listeners keep the last value they received.
	if (coeff != m_fPublishedMoveCoeff)
	{
		m_fPublishedMoveCoeff = coeff;
		_Raise(MoveCoeff, oCEntityValueUnion(coeff));
	}
}

void oCK7EntityCpntHeroController::_DrawIdleDelay()
{
	S const& s = HeroSettings();
	m_fIdleDelay = s.m_fIdleDelayMin + (s.m_fIdleDelayMax - s.m_fIdleDelayMin) * oCK7HeroRandom::Fraction();
}

void oCK7EntityCpntHeroController::_PlayerStateMove(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(m_pMoveStateCpnt);
		m_abInterrupt[AllowAttack] = m_abInterrupt[AllowDash] = m_abInterrupt[AllowLeftStick] = m_abInterrupt[AllowUppercutLoading] = true;
		m_fIdleTimer = 0.f;
		_DrawIdleDelay();
		break;
	case oStateEvent::Update:
	{
		oCK7GameScene* scene = oK7GetScene(*this);
		if (scene && scene->IsStarted())
		{
			// Gorvald idles only while the standing stone is there.
			bool const canIdle = !m_bIsGorvald || scene->IsDolmarAvailable();
			// Tested before the timer advances: the frame that reaches the delay raises the
			// signal, and the next one lowers it and draws a new delay. With a delay of 5 s,
			// standing still gives a one-frame pulse about every 5 s.
			if (m_fIdleTimer >= m_fIdleDelay && canIdle)
			{
				m_fIdleTimer = 0.f;
				_Raise(Idle, oCEntityValueUnion(false));
				_DrawIdleDelay();
			}
			oCVec3 const v = GrabEntity().ComputeCurVelocity();
			// The comparison with zero is exact, so the slightest movement restarts the wait.
			if (v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f && canIdle)
				m_fIdleTimer += time.m_fDelta;
			else
				m_fIdleTimer = 0.f;
			if (m_fIdleTimer >= m_fIdleDelay)
				_Raise(Idle, oCEntityValueUnion(true));
		}
		m_oFrameCalls.Add("_SwitchToFallOrSlideStateIfNecessary");
		if (_SwitchToFallOrSlideStateIfNecessary(time, false))
			break;
		// The check on the current state keeps a carry already running from being restarted.
		if (m_bCarrying && !oTPlayerMachine::IsCurrentState(&oCK7EntityCpntHeroController::_PlayerStateCarryObject))
		{
			oTPlayerMachine::ClearState(time);
			oTPlayerMachine::StartState(&oCK7EntityCpntHeroController::_PlayerStateCarryObject, time);
			// Set after the switch, since this state's Exit calls _ClearInterrupts.
			m_abInterrupt[AllowUppercutLoading] = true;
		}
		break;
	}
	case oStateEvent::Exit:
		SafeDeactivateCpnt(m_pMoveStateCpnt);
		// Lowers the signal in case the state is left during the pulse.
		_Raise(Idle, oCEntityValueUnion(false));
		_ClearInterrupts();
		break;
	}
}

bool oCK7EntityCpntHeroController::_MoveToPosition(oCVec3 const& target, float speed, oSTime const& time)
{
	oCEntity& entity = GrabEntity();
	float const step = speed * time.m_fDelta;
	oCVec3 const d = target - entity.GetPosition();
	float const square = d.GetSquareNorm();
	if (square > c_fHeroMoveZeroSquare)
		entity.MoveTo(entity.GetPosition() + d * (step / std::sqrt(square)));
	oCVec3 const left = target - entity.GetPosition();
	return 2.f * step > std::sqrt(left.GetSquareNorm());
}

void oCK7EntityCpntHeroController::_TryToOrientXZToAt(oCVec3 const& direction)
{
	oCVec3 const flat(direction.m_fX, 0.f, direction.m_fZ);
	float const square = flat.GetSquareNorm();
	// A vertical or null direction has no heading, so the orientation stays; the negated test also
	// rejects NaN.
	if (!(square > c_fHeroMoveZeroSquare))
		return;
	GrabEntity().SetOrientation(oCQuaternion::FromAtAndUp(flat * (1.f / std::sqrt(square)), oCVec3(0.f, 1.f, 0.f)));
}

void oCK7EntityCpntHeroController::_TryToOrientToTargetX0Z(oCVec3 const& target) { _TryToOrientXZToAt(target - GrabEntity().GetPosition()); }

bool oCK7EntityCpntHeroController::_IsOnGround(oCVec3* normal) const
{
	if (!m_pPhysic)
		return false;
	// With a normal requested the component is queried to fill it; otherwise its stored flag
	// answers. Without the component the normal is left untouched.
	if (normal)
		return m_pPhysic->IsOnGround(*normal);
	return m_pPhysic->m_bOnGround;
}

void oCK7EntityCpntHeroController::_SetStepDownAndMoveAlongSlopeActivated(bool on)
{
	if (!m_pPhysic)
		return;
	m_pPhysic->m_bStepDownActive = on;
	m_pPhysic->m_bMoveAlongSlopeActive = on;
}
