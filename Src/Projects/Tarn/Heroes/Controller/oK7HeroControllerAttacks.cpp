// The hero controller's light attacks: the chain index and its window, the
// sticky focus target the attack turns to, the auto-snap target chosen
// among the three snap detectors' nodes by facing and distance, and the
// glide towards it.
#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr float c_fAttackPi = 3.14159265f;
	// Compared with squared lengths, so it stands for a length of about 0.0017; shorter vectors
	// give no usable direction and are never divided by their norm.
	constexpr float c_fAttackZeroSquare = 3e-6f;
	constexpr unsigned c_uLightAttackCpnt = 2, c_uAutoSnapCpnt = 27;
	constexpr uint32_t c_uPullBackFlag = 1u << 9;
	// Technic items of the longer chains: Brannic's 4 and 5, then Gorvald's.
	constexpr unsigned c_auCombo4Item[2] = {0, 2}, c_auCombo5Item[2] = {1, 3};

	bool oAttackFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	// A value that is not a number fails both comparisons and comes out unchanged, which the
	// finite test at the end of _AutoSnapScore relies on.
	float oAttackClamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
} // namespace

// --- chain ----------------------------------------------------------------------------------

int oCK7EntityCpntHeroController::_LightAttacksGetAvailableCombosCount() const
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	if (!scene)
		return 3;
	unsigned const hero = m_bIsGorvald ? 1 : 0;
	// The longer chain's item is asked first, so owning it alone gives 5. The result is at least
	// 3, and _LightAttack can divide by it.
	if (scene->GetTechnicItemOwned(c_auCombo5Item[hero]))
		return 5;
	return scene->GetTechnicItemOwned(c_auCombo4Item[hero]) ? 4 : 3;
}

void oCK7EntityCpntHeroController::_LightAttackCallComboCount(int index)
{
	_Raise(LightAttackIndex, oCEntityValueUnion(int32_t(index)));
	// All five signals are raised at each call, so the previous step goes false as the new one
	// goes true: index 2 sets the third and clears the other four.
	for (int i = 0; i < 5; ++i)
		_Raise(c_aiLightAttackIndexSignals[i], oCEntityValueUnion(i == index));
}

// Picks the chain step, then the state. The step advances while a light attack is running or its
// window is still open, and wraps at the available count: with 3 attacks, index 2 is followed by
// 0. Past the window the chain restarts at 0.
void oCK7EntityCpntHeroController::_LightAttack()
{
	typedef oCK7EntityCpntHeroController C;
	if (!m_bPlayerMachineActive || !GetPlayerState())
		return;
	float const window = HeroSettings().m_fLightAttackComboTime * _FightFloat(m_oLightAttackComboTimeFactor, 1.f);
	if (IsPlayerState(&C::_PlayerStateLightAttack) || m_fLightAttackChainTimer <= window)
		m_iLightAttackIndex = (m_iLightAttackIndex + 1) % _LightAttacksGetAvailableCombosCount();
	else
		m_iLightAttackIndex = 0;
	_LightAttackCallComboCount(m_iLightAttackIndex);
	bool const force = m_abInterrupt[AllowAttack];
	oSTime const time = _SceneTimeRecord();
	// This call also writes m_v3SnapTarget, which the auto-snap state reads as it enters, so it
	// has to run before the change of state.
	if (_TryToComputeBestTargetAutoSnap())
		oTPlayerMachine::ChangeState(&C::_PlayerStateLightAttackAutoSnap, time, force);
	else
		oTPlayerMachine::ChangeState(&C::_PlayerStateLightAttack, time, force);
}

// The timer restarts from zero when the light attack state exits, so the window is counted from
// the end of an attack. It stops growing once the window is reached.
void oCK7EntityCpntHeroController::_LightAttacksUpdateComboTimer(oSTime const& time)
{
	float const window = HeroSettings().m_fLightAttackComboTime * _FightFloat(m_oLightAttackComboTimeFactor, 1.f);
	if (m_bPlayerMachineActive && m_fLightAttackChainTimer < window)
		m_fLightAttackChainTimer += time.m_fDelta;
}

// --- targets --------------------------------------------------------------------------------

oCEntityCpntGpnDetector* oCK7EntityCpntHeroController::_Detector(oCEntityCpntPicker const& picker) const
{
	return oK7As<oCEntityCpntGpnDetector>(picker.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
}

// Only infinities and values that are not numbers take the fallback; zero and negative values pass
// through, so callers that divide must check for themselves.
float oCK7EntityCpntHeroController::_FightFloat(oCEntityCpntValueListener const& listener, float fallback) const
{
	float const v = listener.GetValue().GetFloat();
	return std::isfinite(v) ? v : fallback;
}

// Returns radians. A value above one turn (about 6.283) is read as degrees: 180 becomes 3.1416,
// while 3 stays 3 radians. A detector index past 2 uses the first entry.
float oCK7EntityCpntHeroController::_AutoSnapMaxAngle(unsigned detector) const
{
	static float const c_afDefaults[3] = {c_fAttackPi, c_fAttackPi, 2.f * c_fAttackPi};
	float const v = _FightFloat(m_aoAutoSnapMaxAngles[detector < 3 ? detector : 0], c_afDefaults[detector < 3 ? detector : 0]);
	// The stored defaults (180, 180, 360) are degrees; no divisor of an
	// angle difference in radians needs more than a turn.
	return v > 2.f * c_fAttackPi + 1e-3f ? v * (c_fAttackPi / 180.f) : v;
}

// Keeps the present target as long as the detector still lists it, so focus does not jump between
// nodes. Otherwise the last node listed takes over, or null when there is none. Without a detector
// or a started scene the target is left as it was.
void oCK7EntityCpntHeroController::_UpdateTargetGpn(oCEntityCpntGpnDetector* detector, oCGlobalPositioningNode const*& target)
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	if (!detector || !scene || !scene->IsStarted())
		return;
	oTGpnList nodes;
	if (target)
	{
		detector->ComputeDetecteds(nodes, nullptr);
		for (oCGlobalPositioningNode const* node : nodes)
			if (node == target)
				return;
	}
	target = nullptr;
	nodes.Clear();
	detector->ComputeDetecteds(nodes, nullptr);
	if (!nodes.IsEmpty())
		target = nodes.GetLast();
}

// The position is that of the entity owning the node, not of the node itself. Both outputs are
// written only on success, and the radius is checked only when asked for.
bool oCK7EntityCpntHeroController::_TryToComputeGpnOwnerPosition(oCGlobalPositioningNode const& node, oCVec3& position, float* radius) const
{
	oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(node);
	if (!owner || !owner->GetEntity())
		return false;
	oCVec3 const p = owner->GetEntity()->GetPosition();
	// A broken position gives no target: the attack goes on without one.
	if (!oAttackFinite(p) || (radius && !std::isfinite(node.m_fRadius)))
		return false;
	position = p;
	if (radius)
		*radius = node.m_fRadius;
	return true;
}

bool oCK7EntityCpntHeroController::_TryToComputeFirstGpnOwnerPositionFromDetector(oCEntityCpntGpnDetector* detector, oCVec3& position, float* radius)
{
	if (!detector)
		return false;
	oTGpnList nodes;
	detector->ComputeDetecteds(nodes, nullptr);
	// The detector's own order decides, not distance or facing; nodes whose owner gives no
	// position are passed over.
	for (oCGlobalPositioningNode const* node : nodes)
		if (_TryToComputeGpnOwnerPosition(*node, position, radius))
			return true;
	return false;
}

// The focus target is a raw pointer that outlives the call, so it is paired with a subscription to
// the node's destroyed signal. The old subscription goes before the new one is made, and keeping
// the same node does not subscribe twice.
void oCK7EntityCpntHeroController::_KeepFocusTarget(oCGlobalPositioningNode const* node)
{
	if (m_pFocusSubscribedNode != node)
	{
		if (m_pFocusSubscribedNode)
			const_cast<oCGlobalPositioningNode*>(m_pFocusSubscribedNode)
				->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntHeroController::_FocusTargetDestroyed);
		if (node)
			const_cast<oCGlobalPositioningNode*>(node)->m_oDestroyedSignal.Add(this, &oCK7EntityCpntHeroController::_FocusTargetDestroyed);
		m_pFocusSubscribedNode = node;
	}
	m_pFocusTarget = node;
}

void oCK7EntityCpntHeroController::_FocusTargetDestroyed(oCGlobalPositioningNode const& node)
{
	// The node clears its signal itself after this call.
	if (m_pFocusSubscribedNode == &node)
		m_pFocusSubscribedNode = nullptr;
	// With the target null, the next _UpdateTargetGpn goes straight to choosing a new node.
	if (m_pFocusTarget == &node)
		m_pFocusTarget = nullptr;
}

bool oCK7EntityCpntHeroController::_AutoFocusUpdateTargetGpnForAttack()
{
	// Works on a local copy: _KeepFocusTarget must still find the old node in the members to move
	// the subscription, so m_pFocusTarget is not to be handed to _UpdateTargetGpn directly.
	oCGlobalPositioningNode const* target = m_pFocusTarget;
	_UpdateTargetGpn(m_pFocusDetector, target);
	_KeepFocusTarget(target);
	bool const has = m_pFocusTarget != nullptr;
	_Raise(HasFocusTarget, oCEntityValueUnion(has));
	_Raise(HasNoFocusTarget, oCEntityValueUnion(!has));
	return has;
}

void oCK7EntityCpntHeroController::_AutoFocusTryToOrientToGpn(oCGlobalPositioningNode const* node)
{
	oCVec3 position;
	if (node && _TryToComputeGpnOwnerPosition(*node, position, nullptr))
		_TryToOrientToTargetX0Z(position);
}

// --- auto-snap ------------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::_AutoSnapScore(oCGlobalPositioningNode const& node, float maxAngle, float& score) const
{
	oCVec3 owner;
	if (!_TryToComputeGpnOwnerPosition(node, owner, nullptr))
		return false;
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCVec3 const hero = GrabEntity().GetPosition();
	oCVec3 const& stick = m_v3LeftStickInput;
	// The stick's direction leads when it is pushed at all; the hero's facing stands in only for
	// an exactly zero input.
	bool const stickNull = stick.m_fX == 0.f && stick.m_fY == 0.f && stick.m_fZ == 0.f;
	oCVec3 const reference = stickNull ? _Facing() : stick;
	float const range = m_bPowerPotionActive ? s.m_fPotionAutoSnapRange : s.m_fAutoSnapRange;
	oCVec3 const d = owner - hero;
	// The range is set against the squared distance: with a range of 25 the term is 1 at the hero,
	// 0.36 at 4 units and 0 from 5 units on.
	float const distance = range > 0.f ? oAttackClamp01(1.f - d.GetSquareNorm() / range) : 0.f;
	// The difference is wrapped so that two headings on either side of the turn's seam count as
	// close.
	float const delta = oWrapGroundHeading(oComputeGroundHeading(d.m_fX, d.m_fZ) - oComputeGroundHeading(reference.m_fX, reference.m_fZ));
	// A target 90 degrees off scores 0.5 with a maximum of half a turn, and 0.75 with a full turn.
	float const angle = maxAngle > 0.f ? oAttackClamp01(1.f - std::fabs(delta) / maxAngle) : 0.f;
	// Higher is better. The weight scales the distance term alone, so a weight of 0 ranks by angle
	// only.
	score = distance * _FightFloat(m_oAutoSnapDistanceWeight, 1.f) + angle;
	return std::isfinite(score);
}

bool oCK7EntityCpntHeroController::_AutoSnapFaceBetter(oCGlobalPositioningNode const& candidate, oCGlobalPositioningNode const& placed, float maxAngle) const
{
	float a = 0.f, b = 0.f;
	if (!_AutoSnapScore(candidate, maxAngle, a) || !_AutoSnapScore(placed, maxAngle, b))
		return false;
	// True when the node already placed beats the candidate, which sends the candidate further
	// down the list. Equal scores give false.
	return b > a;
}

void oCK7EntityCpntHeroController::_AutoSnapSortGpnByBestFacing(oTGpnList const& nodes, float maxAngle, oTGpnList& sorted) const
{
	sorted.Clear();
	// Insertion sort, best score first: each node goes before the first placed one that does not
	// beat it. Scores 0.5, 0.9, 0.7 become 0.9, 0.7, 0.5, and of two equal nodes the later one
	// goes ahead.
	for (oCGlobalPositioningNode const* node : nodes)
	{
		unsigned at = sorted.GetLength();
		for (unsigned i = 0; i < sorted.GetLength(); ++i)
			if (!_AutoSnapFaceBetter(*node, *sorted[i], maxAngle))
			{
				at = i;
				break;
			}
		sorted.InsertParamN(at, node, 1);
	}
}

bool oCK7EntityCpntHeroController::_TryToComputeBestTargetAutoSnap()
{
	// A focus target rules out the snap: the caller then enters the plain light attack, which
	// turns the hero to that target.
	if (_AutoFocusUpdateTargetGpnForAttack())
		return false;
	oCK7GameScene* scene = oK7GetScene(*this);
	oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
	oCVec3 const hero = GrabEntity().GetPosition();
	oCPhysicFilter const& filter = HeroSettings().m_oAutoSnapPhysicFilter;
	oCVec3 target;
	bool found = false;
	// Detectors are tried in order and the first to give a usable node ends the search, even if a
	// later one holds a node with a higher score.
	for (unsigned d = 0; d < 3 && !found; ++d)
	{
		if (d == 1 && !m_bPlayerMachineActive)
			continue;
		oCEntityCpntGpnDetector* detector = m_apSnapDetectors[d];
		if (!detector)
			continue;
		oTGpnList nodes, sorted;
		detector->ComputeDetecteds(nodes, nullptr);
		_AutoSnapSortGpnByBestFacing(nodes, _AutoSnapMaxAngle(d), sorted);
		for (oCGlobalPositioningNode const* node : sorted)
		{
			float radius = 0.f;
			oCVec3 owner;
			if (!_TryToComputeGpnOwnerPosition(*node, owner, &radius))
				continue;
			if (d == 1)
			{
				// The second detector's nodes are never ray-tested; flagged
				// ones are aimed at their rim.
				target = owner;
				oCVec3 const away = owner - hero;
				// With the owner 10 units away and a radius of 2, the aim is 8 units away. The
				// length test keeps the division from meeting zero.
				if ((node->GetFlags() & c_uPullBackFlag) && away.GetSquareNorm() > c_fAttackZeroSquare)
					target = owner - away * (radius / std::sqrt(away.GetSquareNorm()));
				found = true;
				break;
			}
			// The ray starts one unit above the hero's position and ends at the owner's. With no
			// physics world the node is accepted untested.
			if (world && world->RayCast(filter, hero + oCVec3(0.f, 1.f, 0.f), owner, nullptr, nullptr, nullptr))
				continue; // behind a wall
			target = owner;
			found = true;
			break;
		}
	}
	if (!found)
		return false;
	float const stop = HeroSettings().m_fAutoSnapStopDistance;
	oCVec3 const d = target - hero;
	float const distance = std::sqrt(d.GetSquareNorm());
	// Written as a negation so that a distance that is not a number is refused too, along with
	// targets already within the stop distance.
	if (!(distance > stop))
		return false;
	// Stops short of the target on the same line: at distance 5 with a stop of 1.5, the factor is
	// 0.7 and the hero glides 3.5 units.
	m_v3SnapTarget = hero + d * ((distance - stop) / distance);
	return true;
}

void oCK7EntityCpntHeroController::_AutoSnapInitializeStateParameters()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCVec3 const d = m_v3SnapTarget - GrabEntity().GetPosition();
	float const square = d.GetSquareNorm();
	m_fSnapSpeed = 0.f;
	if (square > c_fAttackZeroSquare)
	{
		oCVec3 const& v = GetAveragedVelocity();
		// Only the part of the hero's velocity that points at the target carries over as starting
		// speed; moving sideways or away starts the glide from zero.
		float const along = (d.m_fX * v.m_fX + d.m_fY * v.m_fY + d.m_fZ * v.m_fZ) / std::sqrt(square);
		m_fSnapSpeed = along > 0.f ? along : 0.f;
	}
	m_fSnapElapsed = 0.f;
	float const top = m_bPowerPotionActive ? s.m_fPotionAutoSnapSpeed : s.m_fAutoSnapSpeed;
	// Twice the time the path takes at top speed, which leaves room for the acceleration: 6 units
	// at 12 per second give 1 second.
	m_fSnapDurationLimit = top > 0.f && s.m_fAutoSnapAcceleration > 0.f ? 2.f * std::sqrt(square) / top : 0.f;
}

// Returns true while the glide should go on. False means arrival, time run out or a broken
// position, and the state then moves on to the light attack in each case.
bool oCK7EntityCpntHeroController::_AutoSnapStateApplyAutoSnap(oSTime const& time)
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	float const top = m_bPowerPotionActive ? s.m_fPotionAutoSnapSpeed : s.m_fAutoSnapSpeed;
	m_fSnapElapsed += time.m_fDelta;
	m_fSnapSpeed = std::fmin(m_fSnapSpeed + s.m_fAutoSnapAcceleration * time.m_fDelta, top);
	float const step = time.m_fDelta * m_fSnapSpeed;
	oCEntity& entity = GrabEntity();
	oCVec3 const d = m_v3SnapTarget - entity.GetPosition();
	float const remaining = std::sqrt(d.GetSquareNorm());
	// Tested before either MoveTo, so a position that is not finite never reaches the entity.
	if (!oAttackFinite(m_v3SnapTarget) || !std::isfinite(remaining))
		return false;
	if (remaining > step)
	{
		entity.MoveTo(entity.GetPosition() + d * (step / remaining));
		return m_fSnapElapsed <= m_fSnapDurationLimit;
	}
	// The step covers what is left, so the hero lands exactly on the target instead of
	// overshooting it.
	entity.MoveTo(m_v3SnapTarget);
	return false;
}

// --- states ---------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_AutoSnapStateEnter(oIEntityCpnt* cpnt)
{
	SafeActivateCpnt(cpnt);
	_TryToOrientToTargetX0Z(m_v3SnapTarget);
	oCVec3 const d = m_v3SnapTarget - GrabEntity().GetPosition();
	float const square = d.GetSquareNorm();
	m_v3SlipInertiaDirection = square > c_fAttackZeroSquare ? d * (1.f / std::sqrt(square)) : d;
	// Needs m_v3SnapTarget and the hero's position before the first glide step, since it measures
	// the path that sets the time limit.
	_AutoSnapInitializeStateParameters();
	m_abInterrupt[AllowUppercutLoading] = true;
}

void oCK7EntityCpntHeroController::_PlayerStateLightAttackAutoSnap(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uAutoSnapCpnt);
	switch (event)
	{
	case oStateEvent::Enter: _AutoSnapStateEnter(cpnt); break;
	case oStateEvent::Update:
		// When a fall or slide takes over, the glide must not move the hero in the same update.
		if (_SwitchToFallOrSlideStateIfNecessary(time, true))
			break;
		// The chain index chosen in _LightAttack is not touched here, so glide and strike count as
		// one step of the chain.
		if (!_AutoSnapStateApplyAutoSnap(time))
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateLightAttack, time, m_abInterrupt[AllowAttack]);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateLightAttack(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uLightAttackCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		SafeActivateCpnt(cpnt);
		// Refreshed on entry because this state can also follow a glide, during which the detected
		// nodes may have changed.
		_AutoFocusUpdateTargetGpnForAttack();
		_AutoFocusTryToOrientToGpn(m_pFocusTarget);
		_AllowInterruptByEverythingAfterEvent();
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update: _MoveOnceStopped(cpnt, time); break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		// Opens the combo window: the next _LightAttack compares this timer with it to continue or
		// restart the chain.
		m_fLightAttackChainTimer = 0.f;
		_ClearInterrupts();
		break;
	}
}
