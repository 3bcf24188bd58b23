// The enemy controller's state machine: the requests with their guards,
// and each state's enter, update and exit. A state switches its state
// component on while it lasts and decides every frame which state comes
// next; a request made from inside an enter or an update runs at once, so
// each rule returns as soon as it has asked for another state.
#include <algorithm>
#include <cmath>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemyCtl;
	constexpr float c_fEnemyStuckStep = 0.05f;    // [Units: m] a move past this resets the stuck time
	constexpr float c_fEnemyStuckTime = 1.f;      // [Units: s]
	constexpr float c_fEnemyForcedReach2 = 0.25f; // [Units: m²] within 0.5 of the forced position
	constexpr float c_fEnemyCorpseTime = 40.f;    // [Units: s]
	constexpr float c_fEnemyDeathLoss = 500000.f;
	constexpr int c_iEnemyAttackPosId = 272381004;
	constexpr int c_iEnemyFleeingId = 307889981;

	// Achievement rows counted by enemies.
	enum EEnemyAchievement : unsigned
	{
		eEnemyBeat1 = 10,
		eEnemyBeat2 = 11,
		eEnemyStun = 12,
		eEnemyIce = 13,
		eEnemyBurn = 14,
		eEnemyThrow = 18,
		eEnemyPass = 20,
	};

	// Horizontal distance, squared to save the root, so callers compare it with squared limits.
	// Height is ignored: an enemy straight above its goal counts as having arrived.
	float EnemyXZDistance2(oCVec3 const& a, oCVec3 const& b)
	{
		float const x = a.m_fX - b.m_fX, z = a.m_fZ - b.m_fZ;
		return x * x + z * z;
	}
	// Exact comparison: the origin serves as "no position" for SetStateAsAlert.
	bool EnemyIsOrigin(oCVec3 const& v) { return v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f; }
	// [0, 1]; what is not above 0 (NaN too) becomes 0.
	float EnemyClampRatio(float r) { return r > 0.f ? std::min(r, 1.f) : 0.f; }
} // namespace

// --- requests ------------------------------------------------------------------------------------

oCEnemyCtl::oTState oCEnemyCtl::_StateOf(oSK7EnemyState::EType state)
{
	// Indexed by oSK7EnemyState, so the order must follow that enum exactly. The array size does
	// not reveal a forgotten entry, since the language fills the tail with null pointers. A new
	// state also needs its place in c_aiStateLinks.
	static constexpr oTState c_apStates[oSK7EnemyState::Count] = {&oCEnemyCtl::_BehaviorStateBaseBehaviour, &oCEnemyCtl::_BehaviorStateSurprised,
		&oCEnemyCtl::_BehaviorStateAlert, &oCEnemyCtl::_BehaviorStateTargetFound, &oCEnemyCtl::_BehaviorStateFormation,
		&oCEnemyCtl::_BehaviorStateAggro, &oCEnemyCtl::_BehaviorStateMoveToAttack, &oCEnemyCtl::_BehaviorStateAttack,
		&oCEnemyCtl::_BehaviorStateStun, &oCEnemyCtl::_BehaviorStateHitted, &oCEnemyCtl::_BehaviorStateIced,
		&oCEnemyCtl::_BehaviorStateParrying, &oCEnemyCtl::_BehaviorStateOnFire, &oCEnemyCtl::_BehaviorStateFlying,
		&oCEnemyCtl::_BehaviorStateThrowed, &oCEnemyCtl::_BehaviorStateAbsence, &oCEnemyCtl::_BehaviorStateDead,
		&oCEnemyCtl::_BehaviorStateCarried, &oCEnemyCtl::_BehaviorStateFleeing, &oCEnemyCtl::_BehaviorStateForcedToMove,
		&oCEnemyCtl::_BehaviorStateCinematicMoveTo, &oCEnemyCtl::_BehaviorStateCinematicPlayAnim,
		&oCEnemyCtl::_BehaviorStateEntitySleep};
	return state < oSK7EnemyState::Count ? c_apStates[state] : nullptr;
}

bool oCEnemyCtl::_CanRequest(char const* request) const
{
	// An inert controller refuses silently, because it is expected to do nothing; being asked
	// without a current state is reported.
	if (m_bInert)
		return false;
	if (!HasState())
	{
		// Inactive (or never activated): there is no state to leave.
		oReportError("Tarn", "%.*s: %s asked without a state: ignored", int(GetFullName().GetLength()), GetFullName().GetPtr(), request);
		return false;
	}
	return true;
}

// The one route by which the requests here change state. Requests that write fields first call
// _CanRequest themselves, so that a refusal leaves those fields untouched and the report names the
// request.
void oCEnemyCtl::_Go(oSK7EnemyState::EType state, bool force)
{
	if (_CanRequest("a state"))
		ChangeState(_StateOf(state), GetLastTime(), force);
}

// Replays the state component without leaving the state, so neither the exit nor the enter steps
// run.
void oCEnemyCtl::_RestartCpnt(oIEntityCpnt* cpnt)
{
	SafeDeactivateCpnt(cpnt);
	SafeActivateCpnt(cpnt);
}

void oCEnemyCtl::SetStateAsBase() { _Go(oSK7EnemyState::Base); }
void oCEnemyCtl::SetStateAsSurprised() { _Go(oSK7EnemyState::Surprised); }
void oCEnemyCtl::SetStateAsTargetFound() { _Go(oSK7EnemyState::TargetFound); }
void oCEnemyCtl::SetStateAsAggro() { _Go(oSK7EnemyState::Aggro); }
void oCEnemyCtl::SetStateAsMoveToAttack() { _Go(oSK7EnemyState::MoveToAttack); }
void oCEnemyCtl::SetStateAsAttack() { _Go(oSK7EnemyState::Attack); }
void oCEnemyCtl::SetStateAsIced() { _Go(oSK7EnemyState::Iced); }
void oCEnemyCtl::SetStateAsOnFire() { _Go(oSK7EnemyState::OnFire); }
void oCEnemyCtl::SetStateAsFlying() { _Go(oSK7EnemyState::Flying); }
void oCEnemyCtl::SetStateAsAbsence() { _Go(oSK7EnemyState::Absence); }
void oCEnemyCtl::SetStateAsCarried() { _Go(oSK7EnemyState::Carried); }
void oCEnemyCtl::SetStateAsFleeing() { _Go(oSK7EnemyState::Fleeing); }
void oCEnemyCtl::SetStateAsCinematicMoveTo(bool force) { _Go(oSK7EnemyState::CinematicMoveTo, force); }
void oCEnemyCtl::SetStateAsCinematicPlayAnim(bool force) { _Go(oSK7EnemyState::CinematicPlayAnim, force); }

void oCEnemyCtl::SetStateAsAlert(oCVec3 const& position, float ratio)
{
	if (!_CanRequest("Alert"))
		return;
	if (!oIsFiniteVec3(position))
	{
		oReportError("Tarn", "%.*s: an alert at a position that is not a number: ignored", int(GetFullName().GetLength()), GetFullName().GetPtr());
		return;
	}
	UpdateAlertRatioTimer(EnemyClampRatio(ratio));
	UpdateAlertPos(position);
	// Tests the stored alert position after the update. If it is the origin there is nowhere to
	// look, and the enemy goes to Base instead.
	_Go(EnemyIsOrigin(m_v3AlertPos) ? oSK7EnemyState::Base : oSK7EnemyState::Alert);
}

void oCEnemyCtl::SetStateAsStunned()
{
	// Neither restarts a running stun nor wakes a dead enemy.
	if (!_Is(oSK7EnemyState::Stun) && !_Is(oSK7EnemyState::Dead))
		_Go(oSK7EnemyState::Stun);
}

void oCEnemyCtl::SetStateAsHitted()
{
	if (!_CanRequest("Hitted") || _Is(oSK7EnemyState::Dead))
		return;
	// Must come before the change of state, while the interrupted attack can still be recognised.
	if (_Is(oSK7EnemyState::Attack))
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::AttackInterrupted]);
	// A second hit restarts the reaction from its beginning, so the wait for the component to
	// finish starts over too.
	if (_Is(oSK7EnemyState::Hitted))
		_RestartCpnt(_StateCpnt(oSK7EnemyState::Hitted));
	else
		_Go(oSK7EnemyState::Hitted);
}

void oCEnemyCtl::SetStateAsParrying()
{
	if (_Is(oSK7EnemyState::Parrying))
		_RestartCpnt(_StateCpnt(oSK7EnemyState::Parrying));
	else
		_Go(oSK7EnemyState::Parrying);
}

void oCEnemyCtl::SetStateAsThrowed(oCVec3 const& direction, bool strong, oCK7EntityCpntHeroController* thrower)
{
	// A direction that is not a number throws nowhere: ignored.
	if (!_CanRequest("Throwed") || !oIsFiniteVec3(direction))
		return;
	// Direction, strength and thrower are stored before _Go because Throwed is entered inside that
	// call.
	_SetThrowDirection(direction);
	m_bStrongThrow = strong;
	m_pThrower = thrower;
	m_uBounces = 0;
	if (_Is(oSK7EnemyState::Throwed))
	{
		// Thrown again in flight: faster, and a pass.
		_Rethrow();
		return;
	}
	_Go(oSK7EnemyState::Throwed);
	// Only a fresh throw gets here, setting its start speed and a pass count of zero. A throw in
	// flight has already returned through _Rethrow, keeping its count, though its bounces also
	// restart from zero.
	_StartThrowSpeed(strong);
	m_uPassCount = 0;
}

void oCEnemyCtl::SetStateAsDead(oSEntityCpntEnemyDeathType::EType type)
{
	// A carried enemy cannot be killed by this request; it must leave Carried first.
	if (!_CanRequest("Dead") || _Is(oSK7EnemyState::Dead) || _Is(oSK7EnemyState::Carried))
		return;
	// Set before the change so that Dead starts with the right type; _UpdateDead tests it for
	// DeadZone.
	SetDeathType(type);
	_Go(oSK7EnemyState::Dead);
}

void oCEnemyCtl::SetStateAsForcedToMove(oCVec3 const& position)
{
	if (!_CanRequest("ForcedToMove") || !oIsFiniteVec3(position))
		return;
	m_v3ForcedMovePos = position;
	// The flag outlives the state: if a hit interrupts the move, the next update in Base, Alert,
	// TargetFound or Aggro returns to ForcedToMove. Reaching the position clears it.
	m_bForcedMovePending = true;
	if (!_Is(oSK7EnemyState::ForcedToMove))
		_Go(oSK7EnemyState::ForcedToMove);
}

void oCEnemyCtl::SetStateAsEntitySleep()
{
	// Sleep does not interrupt a cinematic.
	if (!_Is(oSK7EnemyState::EntitySleep) && !_Is(oSK7EnemyState::CinematicMoveTo) && !_Is(oSK7EnemyState::CinematicPlayAnim))
		_Go(oSK7EnemyState::EntitySleep);
}

void oCEnemyCtl::_CinematicCharacterChangeStateToPlayAnimStateForceRestart() { SetStateAsCinematicPlayAnim(true); }
void oCEnemyCtl::_CinematicMoveToLaunchState(bool forceRestart) { SetStateAsCinematicMoveTo(forceRestart); }
void oCEnemyCtl::_CinematicPlayAnimLaunchState(bool forceRestart) { SetStateAsCinematicPlayAnim(forceRestart); }

// --- shared steps --------------------------------------------------------------------------------

oIEntityCpnt* oCEnemyCtl::_StateCpnt(oSK7EnemyState::EType state) const
{
	// The state component of each state, in the order of oSK7EnemyState.
	static constexpr int c_aiStateLinks[oSK7EnemyState::Count] = {oSK7EnemyLink::BaseState, oSK7EnemyLink::SurprisedState,
		oSK7EnemyLink::AlertState, oSK7EnemyLink::TargetFoundState, -1, oSK7EnemyLink::AggroState, oSK7EnemyLink::MoveToAttackState,
		oSK7EnemyLink::AttackState, oSK7EnemyLink::StunState, oSK7EnemyLink::HittedState, oSK7EnemyLink::IcedState,
		oSK7EnemyLink::ParryingState, oSK7EnemyLink::OnFireState, oSK7EnemyLink::FlyingState, oSK7EnemyLink::ThrowedState,
		oSK7EnemyLink::AbsenceState, oSK7EnemyLink::DeadState, oSK7EnemyLink::CarriedState, oSK7EnemyLink::FleeingState,
		oSK7EnemyLink::ForcedToMoveState, oSK7EnemyLink::CinematicMoveToState, oSK7EnemyLink::CinematicPlayAnimState,
		oSK7EnemyLink::EntitySleepState};
	// Formation has no component of its own: its -1 gives null, as does a state out of range.
	return state < oSK7EnemyState::Count && c_aiStateLinks[state] >= 0 ? m_apLinks[c_aiStateLinks[state]] : nullptr;
}

void oCEnemyCtl::_ForceExitAggro()
{
	if (m_pAggroAttacker)
		m_pAggroAttacker->ForceExitAggroMode();
}

void oCEnemyCtl::_EnterCombat()
{
	// TargetFound, Aggro, MoveToAttack and Attack all call this, and the flag makes only the first
	// of them switch the component on. It then stays on through hits and stuns until Base, Alert
	// or Dead leaves combat.
	if (m_bKnowPlayerPos)
		return;
	m_bKnowPlayerPos = true;
	SafeActivateCpnt(m_apLinks[oSK7EnemyLink::KnowPlayerPos]);
}

void oCEnemyCtl::_LeaveCombat()
{
	if (!m_bKnowPlayerPos)
		return;
	m_bKnowPlayerPos = false;
	SafeDeactivateCpnt(m_apLinks[oSK7EnemyLink::KnowPlayerPos]);
}

void oCEnemyCtl::_DrawIdlePeriod()
{
	float const min = Settings().m_fIdlePulseMinTime, max = Settings().m_fIdlePulseMaxTime;
	// With the default 4 and 7 seconds, a draw of 0.5 gives 5.5 seconds.
	m_fIdlePeriod = min + (max - min) * oK7RandomFraction();
}

oCK7AchievementProgression* oCEnemyCtl::_Achievements() const
{
	// A progression set on the controller takes precedence over the player profile's. Without a
	// scene or a profile the result is null and _Achieve counts nothing.
	if (m_pAchievements)
		return m_pAchievements;
	oCK7GameScene* scene = oK7GetScene(*this);
	return scene && scene->GetPlayerProfile() ? &scene->GetPlayerProfile()->GrabAchievementProgression() : nullptr;
}

void oCEnemyCtl::_Achieve(unsigned id)
{
	if (oCK7AchievementProgression* achievements = _Achievements())
		achievements->IncrementUIntAchievedValue(id, 1);
}

void oCEnemyCtl::_AchieveOnce(bool& counted, unsigned id)
{
	if (counted)
		return;
	// Marked before counting, and even when there is no progression to count in. The flags passed
	// in are members, so an enemy stunned three times adds a single stun.
	counted = true;
	_Achieve(id);
}

// --- the state functions -------------------------------------------------------------------------

void oCEnemyCtl::_Step(oSK7EnemyState::EType state, oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		// Set before the enter steps so that a request made from inside them already sees the new
		// state through _Is.
		m_eState = state;
		_EnterState(state);
		break;
	case oStateEvent::Update:
		if (state == oSK7EnemyState::CinematicMoveTo)
			_CinematicMoveToStateUpdate(time);
		else if (state == oSK7EnemyState::CinematicPlayAnim)
			_CinematicPlayAnimStateUpdate(time);
		else
			_UpdateState(state, time.m_fDelta);
		break;
	case oStateEvent::Exit: _ExitState(state); break;
	}
}

void oCEnemyCtl::_EnterState(oSK7EnemyState::EType state)
{
	typedef oSK7EnemyState S;
	oIEntityCpnt* const cpnt = _StateCpnt(state);
	// These states mark the enemy as having been hostile, which lets a later Alert skip the
	// surprise. Only entering Base clears the mark.
	bool const hostile = state == S::Surprised || state == S::TargetFound || state == S::Stun || state == S::Hitted || state == S::Iced ||
						 state == S::Parrying || state == S::OnFire || state == S::Flying || state == S::Throwed || state == S::Absence ||
						 state == S::Fleeing;
	// The hostile list without Surprised, TargetFound and Stun: those three leave the attack
	// cooldown as it is.
	bool const cooldownReset = state == S::Hitted || state == S::Iced || state == S::Parrying || state == S::OnFire || state == S::Flying ||
							   state == S::Throwed || state == S::Absence || state == S::Fleeing;
	if ((state == S::Stun || state == S::Absence) && !_Bool(oSK7EnemyValue::CanBeStunned))
	{
		// Not stunnable: straight back to Base (this state's exit runs first).
		_Go(S::Base);
		// By now Base has been entered inside the call above, so going on would switch this
		// state's component on and overwrite flags on top of Base.
		return;
	}
	// Throwed leaves aggro too: a thrown enemy cannot hold an attack turn.
	if (state == S::Base || state == S::Alert || state == S::Stun || state == S::Iced || state == S::OnFire || state == S::Flying ||
		state == S::Throwed || state == S::Absence || state == S::Dead || state == S::Fleeing)
		_ForceExitAggro();
	if (state == S::Flying || state == S::Throwed || state == S::Dead)
		_UnlinkShield();
	if (state == S::Throwed)
		_Achieve(eEnemyThrow);
	if (state == S::Dead)
	{
		// Ends any freeze on death, with the movement factor back to its neutral 1.
		m_fIceTime = 0.f;
		m_fIceMoveCoeff = 1.f;
	}
	// The two cinematic states handle their start themselves, and _ExitState returns early for
	// them in the same way.
	if (state == S::CinematicMoveTo)
		_CinematicMoveToStateEnter();
	else if (state == S::CinematicPlayAnim)
		_CinematicPlayAnimStateEnter();
	else
		SafeActivateCpnt(cpnt);
	if (hostile)
		m_bWasHostile = true;
	if (cooldownReset)
		m_fAttackCooldown = 0.f;
	switch (state)
	{
	case S::Base:
		SetupBehaviorSignal();
		_LeaveCombat();
		// Makes the next sighting go through Surprised again.
		m_bWasHostile = false;
		m_fIdleTime = 0.f;
		_DrawIdlePeriod();
		break;
	case S::Surprised: _SetLookAtDirection(oCEntityValueUnion(m_v3TargetPos - GrabEntity().GetPosition())); break;
	case S::Alert:
		SetupBehaviorSignal();
		_LeaveCombat();
		break;
	case S::TargetFound:
		SetupBehaviorSignal();
		_EnterCombat();
		if (_Bool(oSK7EnemyValue::JoinCombatMode))
			if (oCK7GameScene* scene = oK7GetScene(*this))
			{
				scene->CombatModeAddEnemy(*this);
				// Remembered so that EntitySleep removes the enemy only if it was added, and the
				// flag stays false when there is no scene.
				m_bInCombatMode = true;
			}
		break;
	case S::Aggro:
		SetupBehaviorSignal();
		_EnterCombat();
		// Read from the value picker on each entry, so a component driving that value takes effect
		// at the next Aggro. The default is 5 seconds.
		m_fAttackCooldown = _Float(oSK7EnemyValue::AttackCooldown);
		_Publish(oSK7EnemySignal::AttackCooldown, oCEntityValueUnion(m_fAttackCooldown));
		break;
	case S::MoveToAttack:
		_EnterCombat();
		m_fStuckTime = 0.f;
		// Reference point for the stuck test in the update; without it, a position from an earlier
		// approach would be compared.
		m_v3StuckLastPos = GrabEntity().GetPosition();
		_ConnectAttackerMoves(true);
		break;
	case S::Attack:
		_EnterCombat();
		// Not reset here: it counts attacks across the trips through MoveToAttack until the chain
		// is complete.
		++m_uAttackCount;
		// Decided once per attack. With the default chance of 0.2, a draw of 0.1 predicts the
		// target's movement and a draw of 0.5 does not.
		m_bPredictTarget = _Float(oSK7EnemyValue::TargetPredictionChance) > oK7RandomFraction();
		_ConnectAttackerMoves(true);
		break;
	case S::Stun: _AchieveOnce(m_bCountedStun, eEnemyStun); break;
	case S::Iced: _AchieveOnce(m_bCountedIce, eEnemyIce); break;
	case S::OnFire:
		SetupBehaviorSignal();
		_AchieveOnce(m_bCountedBurn, eEnemyBurn);
		break;
	case S::Flying: _EnterFlying(); break;
	case S::Throwed: _EnterThrowed(); break;
	case S::Dead:
		_LeaveCombat();
		_SetHealthBuff(false, 2.f, false);
		SetIsSpeedBuffed(false, 1.f);
		_Publish(oSK7EnemySignal::LookDirection, oCEntityValueUnion(m_v3DeathPushDir));
		// Dead can be requested while hit points remain, so a very large loss is applied here to
		// bring the hit-point component into line.
		if (m_pHitPoint)
			m_pHitPoint->LoseHitPoints(c_fEnemyDeathLoss);
		_Achieve(eEnemyBeat1);
		_Achieve(eEnemyBeat2);
		m_fDeadTime = 0.f;
		break;
	case S::Fleeing:
		SetupBehaviorSignal();
		m_fFleeTime = _Float(oSK7EnemyValue::FleeDuration);
		_Publish(oSK7EnemySignal::Fleeing, oCEntityValueUnion(true));
		break;
	case S::ForcedToMove: _SetPosToMove(oCEntityValueUnion(m_v3ForcedMovePos)); break;
	case S::EntitySleep:
		UpdateShieldPos();
		if (m_bInCombatMode)
		{
			if (oCK7GameScene* scene = oK7GetScene(*this))
				scene->CombatModeRemoveEnemy(*this);
			m_bInCombatMode = false;
		}
		break;
	default: break;
	}
}

void oCEnemyCtl::_UpdateState(oSK7EnemyState::EType state, float delta)
{
	typedef oSK7EnemyState S;
	oIEntityCpnt* const cpnt = _StateCpnt(state);
	oCVec3 const at = GrabEntity().GetPosition();
	// The rules before the switch are shared by several states, and their order is their priority:
	// burning wins over a pending forced move, which wins over a lost target. Each returns,
	// because the state has already changed by then.
	bool const roaming = state == S::Base || state == S::Alert || state == S::TargetFound || state == S::Aggro;
	bool const combat = state == S::TargetFound || state == S::Aggro;
	if (combat && _Bool(oSK7EnemyValue::CanBurn) && _IsBurning())
	{
		SetStateAsOnFire();
		return;
	}
	if (roaming && m_bForcedMovePending)
	{
		_Go(S::ForcedToMove);
		return;
	}
	if (combat && !m_bTargetFound)
	{
		// A lost target starts Alert with a full ratio at the position last known for it, so the
		// enemy searches there before it calms down.
		SetStateAsAlert(m_v3TargetPos, 1.f);
		return;
	}
	switch (state)
	{
	case S::Base:
		// The pulse lasts one update. With a period of 5, going from 4.99 to 5.006 seconds
		// publishes true; the next update publishes false, restarts the time and draws a new
		// period.
		if (m_fIdleTime >= m_fIdlePeriod)
		{
			m_fIdleTime = 0.f;
			_Publish(oSK7EnemySignal::IdlePulse, oCEntityValueUnion(false));
			_DrawIdlePeriod();
		}
		m_fIdleTime += delta;
		if (m_fIdleTime >= m_fIdlePeriod)
			_Publish(oSK7EnemySignal::IdlePulse, oCEntityValueUnion(true));
		// Starts from ratio 0, so suspicion has to build up in _UpdateAlert, unless the increase
		// time is 0.
		if (m_bTargetFound && !IsNavMeshLeftOut())
			SetStateAsAlert(m_v3TargetPos, 0.f);
		break;
	case S::Alert: _UpdateAlert(delta); break;
	case S::Surprised:
		if (_IsDone(cpnt))
			_Go(S::TargetFound);
		break;
	case S::TargetFound:
		// The mirror of the rule in Aggro: the two states follow whether the attacker holds a
		// target. Without an aggro attacker the enemy stays in TargetFound.
		if (m_pAggroAttacker && m_pAggroAttacker->HasCurrentAggroTarget())
			_Go(S::Aggro);
		break;
	case S::Aggro:
		if (m_pAggroAttacker && !m_pAggroAttacker->HasCurrentAggroTarget())
			_Go(S::TargetFound);
		break;
	case S::MoveToAttack:
	{
		// Every test runs, in this order, even after one changed the state.
		m_fStuckTime += delta;
		// Measured from the last recorded point, not from the previous frame, so slow movement
		// adds up: at 0.02 m a frame, the third frame reaches 0.06 m and resets the time.
		if (EnemyXZDistance2(at, m_v3StuckLastPos) > c_fEnemyStuckStep * c_fEnemyStuckStep)
		{
			m_fStuckTime = 0.f;
			m_v3StuckLastPos = at;
		}
		if (m_bTargetInAttackRange)
			SetStateAsAttack();
		// The leader keeps approaching even without a current aggro target.
		if (m_pAggroAttacker && !m_pAggroAttacker->HasCurrentAggroTarget() && !m_pAggroAttacker->IsLeaderAttacker())
			SetStateAsTargetFound();
		if (!m_bTargetFound)
			SetStateAsAlert(m_v3TargetPos, 1.f);
		// Read again: a state left meanwhile has reset it.
		if (m_fStuckTime >= c_fEnemyStuckTime)
		{
			float const offset = m_pAggroAttacker ? m_pAggroAttacker->GetApproachOffset() : 0.f;
			// Stuck for a second: attack if already close enough, otherwise give up the approach.
			// With an offset of 2 m, an enemy 3 m away (9 > 4) returns to TargetFound and one at
			// 1.5 m (2.25) attacks. Without an attacker the offset is 0, so in practice it gives
			// up.
			if (EnemyXZDistance2(at, m_v3TargetPos) > offset * offset)
				SetStateAsTargetFound();
			else
				SetStateAsAttack();
		}
		break;
	}
	case S::Attack:
		// A missing component counts as done: the attack ends at once.
		if (!_IsDone(cpnt))
			break;
		// With a chain of 3, the first and second attacks (1 < 3, 2 < 3) go back to MoveToAttack,
		// and the third clears the count and goes to Aggro. The default of 1, and anything at or
		// below 0, ends the chain after every attack.
		if (int const chain = GetValue(oSK7EnemyValue::AttackCountBeforeCooldown).GetInt(); chain > 0 && int(m_uAttackCount) < chain)
			SetStateAsMoveToAttack();
		else
		{
			m_uAttackCount = 0;
			SetStateAsAggro();
		}
		break;
	case S::Stun:
		if (m_fStun <= 0.f)
			SetStateAsTargetFound();
		break;
	case S::Hitted:
		if (!_IsDone(cpnt))
			break;
		// Several effects may be pending when the reaction ends; they are served in this order:
		// stun, fire, flight, absence. Only when none applies does the enemy return to
		// TargetFound.
		if (m_fStun > 0.f)
			SetStateAsStunned();
		else if (_Bool(oSK7EnemyValue::CanBurn) && _IsBurning())
			SetStateAsOnFire();
		else if (m_bChased)
			SetStateAsFleeing();
		else if (m_fAbsence > 0.f)
			SetStateAsAbsence();
		else
			SetStateAsTargetFound();
		break;
	case S::Iced:
		if (m_fIceTime <= 0.f)
			SetStateAsTargetFound();
		break;
	case S::Parrying:
		if (_IsDone(cpnt))
			_IsBurning() ? SetStateAsOnFire() : SetStateAsTargetFound();
		break;
	case S::OnFire:
		if (!_IsBurning())
			SetStateAsTargetFound();
		break;
	case S::Flying: _UpdateFlying(delta); break;
	case S::Throwed: _UpdateThrowed(delta); break;
	case S::Absence:
		if (m_fAbsence <= 0.f)
			SetStateAsTargetFound();
		break;
	case S::Dead: _UpdateDead(delta); break;
	case S::Fleeing:
		// The time runs only while nobody chases, so with the default the enemy keeps fleeing for
		// 1.5 seconds after the chase ends.
		if (!m_bChased)
			m_fFleeTime -= delta;
		if (m_fFleeTime <= 0.f)
			SetStateAsBase();
		break;
	case S::ForcedToMove:
		if (EnemyXZDistance2(at, m_v3ForcedMovePos) < c_fEnemyForcedReach2)
		{
			// Cleared before the request: Alert is a roaming state, and a flag still set would
			// send the enemy straight back here.
			m_bForcedMovePending = false;
			SetStateAsAlert(m_v3AlertPos, 1.f);
		}
		break;
	default: break;
	}
}

void oCEnemyCtl::_UpdateAlert(float delta)
{
	if (m_bTargetFound)
	{
		float const increase = _Float(oSK7EnemyValue::AlertIncreaseTime);
		// Written as a negation so that zero, a negative number and NaN all promote at once.
		bool promoted = !(increase > 0.f);
		if (!promoted)
		{
			float const d = std::sqrt((m_v3TargetPos - GrabEntity().GetPosition()).GetSquareNorm());
			float const r = _Float(oSK7EnemyValue::AlertDistance);
			if (d <= r && r > 0.f)
			{
				float const near = _Float(oSK7EnemyValue::AlertNearCoeff);
				float const k = d / r;
				// The fill rate blends from the near factor at distance 0 to 1 at the alert
				// distance. With a range of 10 m, a target at 5 m and a factor of 3, k is 0.5 and
				// the rate is 0.5 * 3 + 0.5 = 2, so an increase time of 4 seconds takes 2. Beyond
				// the range the ratio stays where it is.
				UpdateAlertRatioTimer(EnemyClampRatio(m_fAlertRatio + ((1.f - k) * near + k) * delta / increase));
			}
			promoted = m_fAlertRatio >= 1.f;
		}
		if (promoted)
			m_bWasHostile ? SetStateAsTargetFound() : SetStateAsSurprised();
		return;
	}
	// Suspicion does not fade until the enemy has reached the place it is checking.
	if (!m_bAlertPosReached)
		return;
	float const decrease = _Float(oSK7EnemyValue::AlertDecreaseTime);
	if (decrease > 0.f)
	{
		// With the default 5 seconds, a full ratio of 1 takes 5 seconds to fade. A decrease time
		// at or below 0 skips this and returns to Base at once.
		UpdateAlertRatioTimer(EnemyClampRatio(m_fAlertRatio - delta / decrease));
		if (m_fAlertRatio > 0.f)
			return;
	}
	SetStateAsBase();
}

void oCEnemyCtl::_UpdateDead(float delta)
{
	m_fDeadTime += delta;
	if (m_pPhysic && m_pPhysic->IsActivated())
	{
		oCVec3 normal;
		bool const ground = m_pPhysic->IsOnGround(normal);
		if (ground && m_bCanCheckGroundDeath)
		{
			// Once the body has landed, physics goes off before the pose is checked, and while it
			// stays off this whole block is skipped. The corpse timer below still runs.
			SafeDeactivateCpnt(m_pPhysic);
			_CheckDeathValidPose();
		}
		else if (m_fDeadTime > 3.f && m_bCanCheckGroundDeath)
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::DeathPoseFallback]);
		// Activation is tested again because the branch above may just have switched physics off.
		if (m_eDeathType == oSEntityCpntEnemyDeathType::DeadZone && m_pPhysic->IsActivated() && ground)
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::DeathPoseFallback]);
	}
	if (m_fDeadTime > c_fEnemyCorpseTime)
		GrabEntity().Despawn(false);
}

void oCEnemyCtl::_ExitState(oSK7EnemyState::EType state)
{
	typedef oSK7EnemyState S;
	oIEntityCpnt* const cpnt = _StateCpnt(state);
	switch (state)
	{
	case S::Base:
	case S::Alert:
	case S::TargetFound:
	case S::Aggro:
	case S::OnFire:
	{
		// The behaviour of a roaming state ends with it.
		oIK7EntityCpntEnemyBehavior* behavior = m_pCurrentBehavior;
		UnsetupBehaviorSignal();
		SafeDeactivateCpnt(behavior);
		break;
	}
	case S::Fleeing:
	{
		oIK7EntityCpntEnemyBehavior* behavior = m_pCurrentBehavior;
		// Pairs with the true published on entering, whichever way the flight ends.
		_Publish(oSK7EnemySignal::Fleeing, oCEntityValueUnion(false));
		UnsetupBehaviorSignal();
		SafeDeactivateCpnt(behavior);
		break;
	}
	case S::MoveToAttack:
		// The update relies on this reset: when an earlier test there has already left the state,
		// the stuck test that follows reads 0 and does not ask for a second change.
		m_fStuckTime = 0.f;
		_ConnectAttackerMoves(false);
		break;
	case S::Attack: _ConnectAttackerMoves(false); break;
	case S::Iced: ArmPositionChecks(0.5f, false); break;
	// The vulnerability component must not outlast the absence.
	case S::Absence: SafeDeactivateCpnt(m_apLinks[oSK7EnemyLink::Vulnerable]); break;
	case S::Throwed: break;
	case S::Flying: _ExitFlying(); break;
	case S::EntitySleep: _PlaceOnGround(); break;
	// Returns so that the general deactivation below is skipped; the cinematic leave steps do
	// their own clean-up.
	case S::CinematicMoveTo: _CinematicMoveToStateLeave(); return;
	case S::CinematicPlayAnim: _CinematicPlayAnimStateLeave(); return;
	default: break;
	}
	SafeDeactivateCpnt(cpnt);
	if (state == S::Attack)
		m_bPredictTarget = false;
	// The thrower matters only during the flight, so the pointer is dropped here rather than kept
	// for a hero that may be gone later.
	if (state == S::Throwed)
		m_pThrower = nullptr;
}
