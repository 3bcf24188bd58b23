// The hero controller's dash: the charge timer that lets a hero dash shortly
// after leaving the ground, Brannic's dash that locks an enemy, steers
// beside it and slows past it, Gorvald's dash that slows on each hit, and
// the dash animation's root-motion scale both change and restore.
#include <cmath>

#include "GameEntity/Anim/oEntityCpntAnimNode.h"
#include "GameEntity/oEntity.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Animation/oAnimNode.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// Used on squared lengths, where it stands for a length of about 0.0017. Below it a vector is
	// taken as having no usable direction, which avoids dividing by almost zero.
	constexpr float c_fDashZeroSquare = 3e-6f;
	// State component shared by the dash states of both heroes.
	constexpr unsigned c_uDashCpnt = 1;

	float oDashDot(oCVec3 const& a, oCVec3 const& b) { return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ; }
} // namespace

// --- charge and start -----------------------------------------------------------------------

void oCK7EntityCpntHeroController::_DashUdpateTimers(oSTime const& time)
{
	typedef oCK7EntityCpntHeroController C;
	bool const brannicDash = IsPlayerState(&C::_PlayerStateDashBrannic) || IsPlayerState(&C::_PlayerStateSpecialComboBrannicPowerCharge);
	// On the ground the timer is refilled on each update and then loses one step below, so it
	// really starts to run down on leaving the ground. With a charge time of 0.2 and steps of
	// 0.05, it reads 0.15 on the ground and reaches 0 after three steps in the air. Brannic's dash
	// and power charge are left out so that their reset to 0 holds.
	if (_IsOnGround() && !brannicDash)
		m_fDashChargeTimer = HeroSettings().m_fDashChargeTime;
	if (m_fDashChargeTimer > 0.f)
		m_fDashChargeTimer = std::fmax(0.f, m_fDashChargeTimer - time.m_fDelta);
}

void oCK7EntityCpntHeroController::_Dash()
{
	typedef oCK7EntityCpntHeroController C;
	if (m_iInputActivation < 1 || m_bLurking || !m_bPlayerMachineActive || !GetPlayerState())
		return;
	// From the move state a dash needs no charge. From any other state the timer must still be
	// running, which gives the short grace after leaving the ground.
	if (!IsPlayerState(&C::_PlayerStateMove) && !(m_fDashChargeTimer > 0.f))
		return;
	// The AllowDash permission goes in as the force argument, so the running state's interrupt
	// flags decide whether it can be cut short.
	oTPlayerMachine::ChangeState(m_bIsGorvald ? &C::_PlayerStateDashGorvald : &C::_PlayerStateDashBrannic, _SceneTimeRecord(), m_abInterrupt[AllowDash]);
}

bool oCK7EntityCpntHeroController::_DashIsPlayerBrannicAndDashing() const
{
	typedef oCK7EntityCpntHeroController C;
	// The power charge counts as dashing too, for both heroes.
	return !m_bIsGorvald && (IsPlayerState(&C::_PlayerStateDashBrannic) || IsPlayerState(&C::_PlayerStateSpecialComboBrannicPowerCharge));
}

bool oCK7EntityCpntHeroController::_DashIsPlayerGorvaldAndDashing() const
{
	typedef oCK7EntityCpntHeroController C;
	return m_bIsGorvald && (IsPlayerState(&C::_PlayerStateDashGorvald) || IsPlayerState(&C::_PlayerStateSpecialComboGorvaldPowerCharge));
}

// --- root motion ----------------------------------------------------------------------------

static oCAnimPlayNode* oDashPlayNode(oIEntityCpnt* animatic)
{
	// Gives null when the component is not an animation node or does not hold a play node. The
	// callers then read a scale of 1, keep the saved value, or report that nothing was written.
	oIEntityCpntAnimNode* node = oK7As<oIEntityCpntAnimNode>(animatic);
	return node ? oK7As<oCAnimPlayNode>(&node->GrabAnimNode()) : nullptr;
}

float oCK7EntityCpntHeroController::_DashGetAnimaticRootMotionScale() const
{
	oCAnimPlayNode const* node = oDashPlayNode(m_pDashAnimatic);
	return node ? node->m_fRootMotionScale : 1.f;
}

void oCK7EntityCpntHeroController::_DashBackupAnimaticRootMotionScale()
{
	// Must run before anything changes the scale, since this is the value to go back to. Both dash
	// states call it on entry; without a node the earlier saved value stays.
	if (oCAnimPlayNode const* node = oDashPlayNode(m_pDashAnimatic))
		m_fDashSavedRootMotionScale = node->m_fRootMotionScale;
}

bool oCK7EntityCpntHeroController::_DashSetAnimaticRootMotionScale(float scale)
{
	oCAnimPlayNode* node = oDashPlayNode(m_pDashAnimatic);
	// The result tells the caller whether the scale was really written. A NaN or infinite scale is
	// refused, and a negative one becomes 0 so the motion is not reversed.
	if (!node || !std::isfinite(scale))
		return false;
	node->m_fRootMotionScale = std::fmax(0.f, scale);
	return true;
}

void oCK7EntityCpntHeroController::_DashGorvaldReduceRootMotionOnHit(float)
{
	if (!m_bPlayerMachineActive || !_DashIsPlayerGorvaldAndDashing())
		return;
	// The factor applies to the current scale, so hits add up: with 0.5, the first hit takes 1 to
	// 0.5 and the second to 0.25. The hit's value is not used.
	_DashSetAnimaticRootMotionScale(_DashGetAnimaticRootMotionScale() * HeroSettings().m_fDashGorvaldRootMotionScaleOnHit);
}

// --- target ---------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_DashSubscribeToTargetGpnDestroyedCallback()
{
	// The target is kept as a pointer to const, but connecting to its signal changes the node,
	// hence the cast. Whoever changes m_pDashTarget must disconnect the old node first and connect
	// the new one after.
	if (m_pDashTarget)
		const_cast<oCGlobalPositioningNode*>(m_pDashTarget)->m_oDestroyedSignal.Add(this, &oCK7EntityCpntHeroController::_DashGPNTargetDestroyed);
}

void oCK7EntityCpntHeroController::_DashUnsubscribeToTargetGpnDestroyedCallback()
{
	if (m_pDashTarget)
		const_cast<oCGlobalPositioningNode*>(m_pDashTarget)->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntHeroController::_DashGPNTargetDestroyed);
}

void oCK7EntityCpntHeroController::_DashGPNTargetDestroyed(oCGlobalPositioningNode const& node)
{
	// The node clears its own signal after this call.
	if (m_pDashTarget == &node)
		m_pDashTarget = nullptr;
}

void oCK7EntityCpntHeroController::_DashUpdateTargetGpnButKeepPreviousOneIfNoneDetected()
{
	// Disconnected before the search, because the search writes straight into m_pDashTarget and
	// the old node could no longer be reached. If nothing is detected, the previous target is put
	// back and connected again.
	_DashUnsubscribeToTargetGpnDestroyedCallback();
	oCGlobalPositioningNode const* previous = m_pDashTarget;
	_UpdateTargetGpn(m_pDashDetector, m_pDashTarget);
	if (!m_pDashTarget)
		m_pDashTarget = previous;
	_DashSubscribeToTargetGpnDestroyedCallback();
}

bool oCK7EntityCpntHeroController::_DashIsLeftStickAngleOKwithGPNTargetToAttack() const
{
	oCVec3 target;
	if (!m_pDashTarget || !_TryToComputeGpnOwnerPosition(*m_pDashTarget, target, nullptr))
		return false;
	oCVec3 const& stick = m_v3LeftStickInput;
	float const stickSquare = stick.GetSquareNorm();
	// A stick at rest expresses no wish to go elsewhere, so it agrees with any target.
	if (!(stickSquare > c_fDashZeroSquare))
		return true;
	oCVec3 const d = target - GrabEntity().GetPosition();
	float const square = d.GetSquareNorm();
	if (!(square > c_fDashZeroSquare))
		return false;
	// Clamped: two unit vectors can give a dot just past 1, whose arc
	// cosine is not a number.
	float const dot = std::fmax(-1.f, std::fmin(1.f, oDashDot(stick, d) / std::sqrt(stickSquare * square)));
	// The angle is in radians. The stick is compared directly with a world offset, so it must be
	// in world axes. A stick of (1, 0, 0) and a target at (2, 0, 2) give a dot of about 0.707 and
	// an angle of about 0.785, accepted with a limit of 0.8.
	return std::acos(dot) <= HeroSettings().m_fDashMaxStickAngle;
}

bool oCK7EntityCpntHeroController::_DashIsGPNTargetInRangeOfAttack() const
{
	oCVec3 target;
	if (!m_pDashTarget || !_TryToComputeGpnOwnerPosition(*m_pDashTarget, target, nullptr))
		return false;
	float const r = HeroSettings().m_fDashAttackRange;
	oCVec3 const d = target - GrabEntity().GetPosition();
	// Height is ignored. The box test is a quick refusal before the circle test: with a range of
	// 2, an offset of (1.5, 1.5) passes the box but fails the circle, as 4.5 is more than 4.
	return std::fabs(d.m_fX) <= r && std::fabs(d.m_fZ) <= r && d.m_fX * d.m_fX + d.m_fZ * d.m_fZ <= r * r;
}

void oCK7EntityCpntHeroController::_DashTryToOrientToTargetGpn()
{
	oCVec3 target;
	if (!m_pDashTarget || !_TryToComputeGpnOwnerPosition(*m_pDashTarget, target, nullptr))
		return;
	oCVec3 const d = target - GrabEntity().GetPosition();
	float const flatSquare = d.m_fX * d.m_fX + d.m_fZ * d.m_fZ;
	// The flat length is tested separately: a target straight above or below is far enough in
	// space but gives no horizontal direction, and the division below would fail.
	if (!(d.GetSquareNorm() > c_fDashZeroSquare) || !(flatSquare > c_fDashZeroSquare))
		return;
	float const inv = 1.f / std::sqrt(flatSquare);
	// The offset turned by a quarter in the ground plane, so the hero aims beside the enemy and
	// not into it. For an offset of (0, 0, 4) and a side offset of 1, the aim is (-1, 0, 4) when
	// the target lies to the hero's right, and (1, 0, 4) otherwise.
	oCVec3 const side(d.m_fZ * inv, 0.f, -d.m_fX * inv);
	float const s = oDashDot(GrabEntity().GetOrientation().ComputeRight(), d) > 0.f ? -1.f : 1.f;
	_TryToOrientToTargetX0Z(target + side * (s * HeroSettings().m_fDashTargetSideOffset));
}

void oCK7EntityCpntHeroController::_DashInitializePlayerBrannicDashParameters()
{
	m_v3DashStartPosition = GrabEntity().GetPosition();
	m_bDashTargetLocked = false;
	m_bDashSlowedPastTarget = false;
	// Disconnect first, then clear: once the pointer is null, the old node's signal can no longer
	// be removed.
	_DashUnsubscribeToTargetGpnDestroyedCallback();
	m_pDashTarget = nullptr;
	_DashBackupAnimaticRootMotionScale();
}

void oCK7EntityCpntHeroController::_DashLookForTargetToAttack()
{
	if (!m_bDashTargetLocked)
	{
		// The lock waits until the look-at component has stopped. If no target is found then, the
		// search is repeated on the next update.
		if (m_pDashLookAt && !m_pDashLookAt->IsActivated())
		{
			_DashUpdateTargetGpnButKeepPreviousOneIfNoneDetected();
			_DashTryToOrientToTargetGpn();
			m_bDashTargetLocked = m_pDashTarget != nullptr;
		}
		return;
	}
	// The slowdown happens once per dash, so nothing more is searched after it.
	if (m_bDashSlowedPastTarget || !m_pDashTarget || !m_pDashAnimatic)
		return;
	_DashUpdateTargetGpnButKeepPreviousOneIfNoneDetected();
	oCVec3 owner;
	if (!m_pDashTarget || !_TryToComputeGpnOwnerPosition(*m_pDashTarget, owner, nullptr))
		return;
	oCVec3 const travel = GrabEntity().GetPosition() - m_v3DashStartPosition;
	float const length = std::sqrt(travel.GetSquareNorm());
	if (!(length > c_fDashZeroSquare))
		return;
	// Distance of the enemy along the path travelled so far. Between 0 and the path's length, the
	// hero has gone past it: after 6 units, an enemy at 4 is behind him, while one at 8 is still
	// ahead.
	float const q = oDashDot(owner - m_v3DashStartPosition, travel * (1.f / length));
	if (q > 0.f && q < length && _DashIsLeftStickAngleOKwithGPNTargetToAttack() && _DashIsGPNTargetInRangeOfAttack())
		m_bDashSlowedPastTarget = _DashSetAnimaticRootMotionScale(HeroSettings().m_fDashRootMotionScalePastTarget);
}

// --- states ---------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_PlayerStateDashBrannic(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uDashCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_v3SlipInertiaDirection = _Facing() * 5.f;
		// Also saves the animation's scale, so it has to come before any update that may slow the
		// dash.
		_DashInitializePlayerBrannicDashParameters();
		_SetStepDownAndMoveAlongSlopeActivated(false);
		m_fDashChargeTimer = 0.f;
		_AllowInterruptByEverythingAfterEvent();
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		// Sliding is tested first and takes over even while the dash component is still active.
		if (_SlideNeedSwitchToSlideState(true))
		{
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateSlide, time);
			break;
		}
		if (cpnt && cpnt->IsActivated())
		{
			_DashLookForTargetToAttack();
			// The hero keeps turning toward the side of the enemy only while the stick agrees and
			// the enemy is in range, so the player can steer away.
			if (_DashIsLeftStickAngleOKwithGPNTargetToAttack() && _DashIsGPNTargetInRangeOfAttack())
				_DashTryToOrientToTargetGpn();
			break;
		}
		// Reached once the component has stopped: the fall is tried first, and the move state is
		// used only when no fall is needed.
		if (!_FallSwitchToFallStateIfNecessary(time))
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_DashResetAnimaticRootMotionScale();
		_DashUnsubscribeToTargetGpnDestroyedCallback();
		// A last turn toward the enemy that was passed. It still needs m_pDashTarget, so the
		// pointer is cleared after it and not together with the disconnection above.
		if (m_bDashSlowedPastTarget && _DashIsLeftStickAngleOKwithGPNTargetToAttack() && _DashIsGPNTargetInRangeOfAttack())
			_DashTryToOrientToTargetGpn();
		m_pDashTarget = nullptr; // no longer followed
		m_fDashChargeTimer = 0.f;
		_SetStepDownAndMoveAlongSlopeActivated(true);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateDashGorvald(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uDashCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		// Unlike Brannic's, this dash is not left out of the ground refill in _DashUdpateTimers,
		// so the timer can fill again while it runs; Exit sets it back to 0.
		m_fDashChargeTimer = 0.f;
		m_v3SlipInertiaDirection = _Facing() * 5.f;
		_SetStepDownAndMoveAlongSlopeActivated(false);
		_AllowInterruptByEverythingAfterEvent();
		m_abInterrupt[AllowUppercutLoading] = true;
		// Saves the scale before _DashGorvaldReduceRootMotionOnHit can lower it. This dash follows
		// no target, so it has nothing else to prepare.
		_DashBackupAnimaticRootMotionScale();
		break;
	case oStateEvent::Update:
		if (_SlideNeedSwitchToSlideState(true))
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateSlide, time);
		else if ((!cpnt || !cpnt->IsActivated()) && !_FallSwitchToFallStateIfNecessary(time))
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		m_fDashChargeTimer = 0.f;
		_SetStepDownAndMoveAlongSlopeActivated(true);
		// Puts back the scale that the hits of this dash reduced, so the next dash starts at its
		// normal speed.
		_DashResetAnimaticRootMotionScale();
		_ClearInterrupts();
		break;
	}
}
