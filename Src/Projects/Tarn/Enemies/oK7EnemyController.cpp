/*
 * Wires an enemy to its components and keeps its published values current from frame to frame.
 * Link resolves what the settings name and decides whether the enemy is inert; InternActivate then
 * subscribes to the signals and starts the state machine in Base, and InternDeactivate has to undo
 * that before Unlink drops the pointers it uses. While awake, PreUpdate runs the state first, then
 * the gauges, the cooldown and the move factor, so these follow the state just chosen. Values from
 * the attacker and the behaviour come in through _Relay, are filtered by the relay methods and go
 * out through _Publish.
 */
#include "Tarn/Enemies/oK7EnemyController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntCrazyEnemyController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCrazyEnemyController)

namespace
{
	// The static_cast is unchecked: it relies on the search having been made with T's own meta
	// class. The empty hash asks for no particular name.
	template <class T>
	T* EnemyFind(oCEntity const& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}
} // namespace

// --- life cycle ----------------------------------------------------------------------------------

void oCK7EntityCpntCrazyEnemyController::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	// Each slot of both arrays is dereferenced below without a null test, so CollectLinks has to
	// fill all of them, including the slot of a newly added enumerator.
	oCEntityCpntPicker const* links[oSK7EnemyLink::Count] = {};
	oCEntityCpntValuePicker const* values[oSK7EnemyValue::Count] = {};
	Settings().CollectLinks(links, values);
	for (unsigned i = 0; i < oSK7EnemyLink::Count; ++i)
	{
		oCEntityCpntPicker const& picker = *links[i];
		// The off-mesh component is switched every frame: only a named one,
		// never whatever state component comes first.
		m_apLinks[i] = picker.GetHashId().IsEmpty() && i == oSK7EnemyLink::OffNavMesh ? nullptr : picker.GetCpnt(entity);
	}
	for (unsigned i = 0; i < oSK7EnemyValue::Count; ++i)
		m_aoValues[i].Init(entity, *values[i]);
	m_pHitPoint = EnemyFind<oCEntityCpntHitPoint>(entity);
	// The physics component named in the settings wins; the first one on the entity is only the
	// fallback.
	m_pPhysic = oK7As<oCK7EntityCpntPhysic>(m_apLinks[oSK7EnemyLink::Physic]);
	if (!m_pPhysic)
		m_pPhysic = EnemyFind<oCK7EntityCpntPhysic>(entity);
	oC3dGraphicObjectCpntLocator const* poses[3] = {
		&Settings().m_oDeathPoseLocator1, &Settings().m_oDeathPoseLocator2, &Settings().m_oDeathPoseLocator3};
	for (unsigned i = 0; i < 3; ++i)
		poses[i]->SetupLocator(entity, m_aoDeathPoseLocators[i]);
	// A linked component that does not implement the attacker interface gives null here, yet its
	// raw link stays in m_apLinks, and that link is what _ConnectAttacker uses.
	m_pAggroAttacker = dynamic_cast<oIK7EnemyAggroAttacker*>(m_apLinks[oSK7EnemyLink::AggroAttacker]);
	m_pShieldSpawner = oK7As<oCK7EntityCpntEnemySpawner>(m_apLinks[oSK7EnemyLink::ShieldSpawner]);
	// Activation and deactivation dereference the hit-point component without a test of their own;
	// this flag is what keeps them from doing so on an incomplete entity.
	m_bInert = !m_pHitPoint || !m_pPhysic;
	if (m_bInert)
		oReportError("Tarn", "%.*s: an enemy without %s stays inert", int(GetFullName().GetLength()), GetFullName().GetPtr(),
			m_pHitPoint ? "a physics component" : "a hit-point component");
	// Only reported, the enemy still runs: _IsDone counts a null component as finished, so an
	// attack without one has nothing to wait for.
	if (!m_bInert && m_pAggroAttacker && !m_apLinks[oSK7EnemyLink::AttackState])
		oReportError("Tarn", "%.*s: no Attack state component: its attacks end as they start", int(GetFullName().GetLength()),
			GetFullName().GetPtr());
	// Seeds the position that later targets are compared with, so the dead band is measured from
	// where the enemy stands.
	_SetPosToMove(oCEntityValueUnion(entity.GetPosition()));
}

void oCK7EntityCpntCrazyEnemyController::Unlink()
{
	for (oIEntityCpnt*& link : m_apLinks)
		link = nullptr;
	for (oCEntityCpntValueListener& value : m_aoValues)
		value.Destroy();
	for (oCWorldLocator& locator : m_aoDeathPoseLocators)
		locator.Destroy();
	m_pHitPoint = nullptr;
	m_pPhysic = nullptr;
	m_pCurrentBehavior = m_pSignalBehavior = nullptr;
	m_pAggroAttacker = nullptr;
	m_pShieldSpawner = nullptr;
	m_oNavRequest.TerminateIfAvailable();
	oCK7EntityCpntHittable::Unlink();
}

void oCK7EntityCpntCrazyEnemyController::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	if (m_bInert)
		return;
	oCEntity& entity = GrabEntity();
	_ConnectAttacker(true);
	oCVec3 const at = entity.GetPosition();
	// Published directly because _SetPosToMove would drop the position as unchanged when the enemy
	// still stands where Link seeded it, and listeners would hear nothing.
	_Publish(oSK7EnemySignal::PosToMove, oCEntityValueUnion(at));
	m_fThrowSpeed = _Float(oSK7EnemyValue::ThrowSpeed);
	_Publish(oSK7EnemySignal::ThrowValue, GetValue(oSK7EnemyValue::ThrowValue));
	_ConnectThrowAttack(true);
	entity.m_oPositionSignal.Add(this, &oCK7EntityCpntCrazyEnemyController::_OnPositionUpdated);
	_SetupShield();
	m_bFirstFrame = true;
	// The low bit of one draw decides: a draw of 6 publishes false, 7 publishes true.
	_Publish(oSK7EnemySignal::SecondHero, oCEntityValueUnion(bool(oK7Random() & 1)));
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntCrazyEnemyController::_OnEvent);
	m_pHitPoint->m_oDeathSignal.Add(this, &oCK7EntityCpntCrazyEnemyController::_OnHitPointsGone);
	m_v3SpawnPos = m_v3LastValidPos = at;
	m_bTimedCheck = m_bGroundCheck = false;
	m_fInvalidPosTime = m_fAirTime = 0.f;
	// Forgets cached navigation answers, so that none from an earlier activation is reused.
	m_oValidCache.m_bSet = m_oMeshCache.m_bSet = false;
	// The enum and the state function must name the same state: the IsState queries check that
	// some function is set but compare only m_eState.
	m_eState = oSK7EnemyState::Base;
	StartState(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateBaseBehaviour, GetLastTime());
}

void oCK7EntityCpntCrazyEnemyController::InternDeactivate()
{
	// An inert enemy subscribed to nothing in InternActivate, so only the base class has something
	// to undo.
	if (!m_bInert)
	{
		// The state is cleared first, while the shield, the attacker's signals and the scene are
		// still there for whatever leaving it needs.
		ClearState(GetLastTime());
		oCEntity& entity = GrabEntity();
		entity.m_oNamedEventSignal.Remove(this, &oCK7EntityCpntCrazyEnemyController::_OnEvent);
		m_pHitPoint->m_oDeathSignal.Remove(this, &oCK7EntityCpntCrazyEnemyController::_OnHitPointsGone);
		_UnlinkShield();
		_ConnectAttacker(false);
		_ConnectThrowAttack(false);
		if (oCK7GameScene* scene = oK7GetScene(*this))
			scene->CombatModeRemoveEnemy(*this);
		m_bInCombatMode = false;
		entity.m_oPositionSignal.Remove(this, &oCK7EntityCpntCrazyEnemyController::_OnPositionUpdated);
		if (IsConnectedToPostUpdate())
			DisconnectToPostUpdate(c_iPostUpdatePriority);
	}
	oCK7EntityCpntHittable::InternDeactivate();
}

void oCK7EntityCpntCrazyEnemyController::_OnHitPointsGone(oCEntityCpntHitPoint&)
{
	// Without a state a death request would only be reported and ignored, so it is not made.
	if (!m_bInHit && HasState())
		SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
}

void oCK7EntityCpntCrazyEnemyController::_ConnectAttacker(bool connect)
{
	oIEntityCpnt* attacker = m_apLinks[oSK7EnemyLink::AggroAttacker];
	// The flag makes repeated calls harmless: a second connect would otherwise add the same calls
	// again. Without an attacker the flag stays as it was.
	if (!attacker || connect == m_bAttackerConnected)
		return;
	m_bAttackerConnected = connect;
	_Relay(*attacker,
		{{c_iAttackerTargetFoundId, &oCK7EntityCpntCrazyEnemyController::_CheckTargetFound},
			{c_iAttackerInRangeId, &oCK7EntityCpntCrazyEnemyController::_CheckTargetDistance},
			{c_iAttackerTargetPosId, &oCK7EntityCpntCrazyEnemyController::_CheckTargetPosition},
			{c_iAttackerTargetDirectionId, &oCK7EntityCpntCrazyEnemyController::_CheckTargetDirection}},
		connect);
}

void oCK7EntityCpntCrazyEnemyController::_ConnectThrowAttack(bool connect)
{
	oIEntityCpnt* attack = m_apLinks[oSK7EnemyLink::ThrowAttack];
	if (!attack || connect == m_bThrowAttackConnected)
		return;
	m_bThrowAttackConnected = connect;
	_Relay(*attack, {{c_iThrowTouchSignalId, &oCK7EntityCpntCrazyEnemyController::_ThrowAttackTouched}}, connect);
}

// No flag guards this pair, unlike the two methods above, so the caller must match each connect
// with one disconnect. The direction signal may then carry two calls, the ignoring one of
// _ConnectAttacker and this one, which are added and removed independently.
void oCK7EntityCpntCrazyEnemyController::_ConnectAttackerMoves(bool connect)
{
	if (oIEntityCpnt* attacker = m_apLinks[oSK7EnemyLink::AggroAttacker])
		_Relay(*attacker,
			{{c_iAttackerAttackPosId, &oCK7EntityCpntCrazyEnemyController::_SetPosToMove},
				{c_iAttackerTargetDirectionId, &oCK7EntityCpntCrazyEnemyController::_SetLookAtDirection}},
			connect);
}

void oCK7EntityCpntCrazyEnemyController::_Relay(oIEntityCpnt& source, std::initializer_list<oSRelay> relays, bool connect)
{
	// An id the source does not publish is skipped without a report; the value it would have fed
	// then simply never changes.
	for (oSRelay const& relay : relays)
		if (oTEntityValueSignal* signal = source.GrabValueSignal(relay.m_iId))
			connect ? signal->Add(this, relay.m_pCall) : signal->Remove(this, relay.m_pCall);
}

void oCK7EntityCpntCrazyEnemyController::_OnEvent(oCGameNamedEvent const& event)
{
	if (event.GetName() == oCTStrLiteral<char>("CAN_CHECK_GROUND_DEATH"))
		m_bCanCheckGroundDeath = true;
}

oTEntityValueSignal* oCK7EntityCpntCrazyEnemyController::GrabValueSignal(int id)
{
	// One index serves both arrays, so c_aiIds must keep the enum's order: 277115186 stands at
	// index 1 and therefore gives MoveCoeff. The first match wins, so these ids take precedence
	// over the cinematic character's and the hittable's.
	for (unsigned i = 0; i < oSK7EnemySignal::Count; ++i)
		if (oSK7EnemySignal::c_aiIds[i] == id)
			return &m_aoSignals[i];
	if (oTEntityValueSignal* signal = CinematicCharacterGrabValueSignal(id))
		return signal;
	return oCK7EntityCpntHittable::GrabValueSignal(id);
}

// --- updates -------------------------------------------------------------------------------------

void oCK7EntityCpntCrazyEnemyController::PreUpdate(oSTime const& time)
{
	if (m_bInert)
		return;
	float const dt = time.m_fDelta;
	// Comes first because falling asleep or waking here decides whether the main block below runs
	// in this same frame.
	_UpdateEntitySleep();
	if (!IsStateThrowed() && !IsStateFlying())
		_RunDelayedChecks(dt);
	// The shield follows the enemy, and the slip moves it, after the movements have run.
	// Still slipping: one more post-update says it ended.
	bool const post = m_pShield || _ShouldSlip() || _ShouldSlide() || m_bSlipping;
	// Connects or disconnects only on a change. A sleeping enemy with a shield stays connected,
	// which is why PostUpdate tests for sleep itself.
	if (post && !IsConnectedToPostUpdate())
		ConnectToPostUpdate(c_iPostUpdatePriority);
	else if (!post && IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	if (!IsStateEntitySleep())
	{
		++m_uStateUpdates;
		UpdateState(time);
		UpdateStun(m_fStun - dt);
		UpdateAbsence(m_fAbsence - dt);
		// Not clamped, unlike the stun and absence gauges: with 0.01 s left, a step of 0.016 s
		// gives -0.006, and IsAttackPossible accepts anything at or below 0.
		m_fAttackCooldown -= dt;
		_Publish(oSK7EnemySignal::AttackCooldown, oCEntityValueUnion(m_fAttackCooldown));
		ComputeMoveCoeff();
		_CheckGround(dt);
		_CheckWavePF(dt);
		// Combat ends for the scene once the player's position is no longer known. The flag is
		// cleared even without a scene, so the removal is not tried again each frame.
		if (m_bInCombatMode && !IsInCombat())
		{
			if (oCK7GameScene* scene = oK7GetScene(*this))
				scene->CombatModeRemoveEnemy(*this);
			m_bInCombatMode = false;
		}
		oCK7EntityCpntHittable::PreUpdate(time);
		// Cleared only after a full awake update, so an enemy that starts asleep still has its
		// first frame ahead of it.
		m_bFirstFrame = false;
		_UpdateLastValidPosition();
	}
	// Runs for a sleeping enemy too, being outside the block above.
	_UpdateOffNavMesh();
}

void oCK7EntityCpntCrazyEnemyController::PostUpdate(oSTime const& time)
{
	if (IsStateEntitySleep())
		return;
	UpdateShieldPos();
	_UpdateSlip(time.m_fDelta);
}

void oCK7EntityCpntCrazyEnemyController::ComputeMoveCoeff()
{
	// A flight or a throw takes the same branch as expired ice: the factor returns to 1 and the
	// effect goes off, but the remaining ice time is kept. When the time runs out in a step, the
	// slowdown lasts until the next call.
	if (m_fIceTime > 0.f && !IsStateFlying() && !IsStateThrowed())
		m_fIceTime -= GetLastTime().m_fDelta;
	else
	{
		m_fIceMoveCoeff = 1.f;
		SafeDeactivateCpnt(m_apLinks[oSK7EnemyLink::IceEffect]);
	}
	if (IsStateCarried())
	{
		m_fMoveCoeff = 1.f;
		_Publish(oSK7EnemySignal::MoveCoeff, oCEntityValueUnion(1.f));
		return;
	}
	float coeff = m_fIceMoveCoeff * (m_bSpeedBuffed ? m_fSpeedBuffCoeff : 1.f);
	// Stored before the Base coefficient is applied, so in Base the field and the signal can
	// differ: with ice 0.5, buff 1.5 and Base 0.8, 0.75 is stored and 0.6 is published.
	m_fMoveCoeff = coeff;
	if (IsStateBase())
		coeff *= GetValue(oSK7EnemyValue::BaseSpeedCoeff).GetFloat();
	_Publish(oSK7EnemySignal::MoveCoeff, oCEntityValueUnion(coeff));
}

// --- queries -------------------------------------------------------------------------------------

bool oCK7EntityCpntCrazyEnemyController::IsInControl() const
{
	// Without a state m_eState is only a leftover value, so it must not be read; such an enemy
	// counts as in control.
	if (!HasState())
		return true;
	switch (m_eState)
	{
	case oSK7EnemyState::Stun:
	case oSK7EnemyState::Iced:
	case oSK7EnemyState::OnFire:
	case oSK7EnemyState::Flying:
	case oSK7EnemyState::Throwed:
	case oSK7EnemyState::Absence:
	case oSK7EnemyState::Dead:
	case oSK7EnemyState::Carried:
	case oSK7EnemyState::EntitySleep: return false;
	default: return true;
	}
}

// Not the opposite of IsInControl: Surprised, Hitted, Parrying, Fleeing and the two cinematic
// states answer true to both. A new state falls into both defaults, in control and not
// incapacitated, unless it is listed.
bool oCK7EntityCpntCrazyEnemyController::IsInIncapacitantState() const
{
	if (!HasState())
		return false;
	switch (m_eState)
	{
	case oSK7EnemyState::Surprised:
	case oSK7EnemyState::Stun:
	case oSK7EnemyState::Hitted:
	case oSK7EnemyState::Iced:
	case oSK7EnemyState::Parrying:
	case oSK7EnemyState::OnFire:
	case oSK7EnemyState::Flying:
	case oSK7EnemyState::Throwed:
	case oSK7EnemyState::Absence:
	case oSK7EnemyState::Dead:
	case oSK7EnemyState::Carried:
	case oSK7EnemyState::Fleeing:
	case oSK7EnemyState::CinematicMoveTo:
	case oSK7EnemyState::CinematicPlayAnim:
	case oSK7EnemyState::EntitySleep: return true;
	default: return false;
	}
}

bool oCK7EntityCpntCrazyEnemyController::IsGrabbable() const
{
	return GetValue(oSK7EnemyValue::Grabbable).GetBool() && !m_pShield && !IsStateCarried() && !IsStateIced() && !IsStateDead();
}

// --- requests ------------------------------------------------------------------------------------

void oCK7EntityCpntCrazyEnemyController::SetIsChased(bool chased)
{
	// A chase asked of an enemy that is not in control is not remembered: the flag is cleared, and
	// the caller has to ask again later. Ending a chase clears the flag but requests no state.
	if (chased && IsInControl())
	{
		m_bChased = true;
		SetStateAsFleeing();
		return;
	}
	m_bChased = false;
}

void oCK7EntityCpntCrazyEnemyController::SetIsSpeedBuffed(bool buffed, float factor)
{
	m_bSpeedBuffed = buffed;
	m_fSpeedBuffCoeff = buffed ? factor : 1.f;
	SafeSetActivateCpnt(m_apLinks[oSK7EnemyLink::SpeedBuff], buffed);
}

void oCK7EntityCpntCrazyEnemyController::SetIsHealthBuffed(bool buffed, float factor) { _SetHealthBuff(buffed, factor, true); }

void oCK7EntityCpntCrazyEnemyController::_SetHealthBuff(bool buffed, float factor, bool refill)
{
	m_bHealthBuffed = buffed;
	if (m_pHitPoint)
	{
		// Scaled from the starting maximum, not the current one, so repeated buffs do not pile up:
		// a start of 100 with factor 1.5 gives 150 however often it is applied, and removing the
		// buff returns to 100.
		float const start = m_pHitPoint->GetStartMaxHitPoint();
		float const max = m_pHitPoint->SetMaxHitPoint(buffed ? start * factor : start, false);
		if (refill)
			m_pHitPoint->EarnHitPoints(max);
	}
	SafeSetActivateCpnt(m_apLinks[oSK7EnemyLink::HealthBuff], buffed);
}

// The clamping happens in these two methods only; a direct caller of UpdateAlertRatioTimer must
// pass a ratio within 0 to 1 itself.
void oCK7EntityCpntCrazyEnemyController::AddToAlertRatio(float amount) { UpdateAlertRatioTimer(std::clamp(m_fAlertRatio + amount, 0.f, 1.f)); }
void oCK7EntityCpntCrazyEnemyController::SubToAlertRatio(float amount) { UpdateAlertRatioTimer(std::clamp(m_fAlertRatio - amount, 0.f, 1.f)); }

void oCK7EntityCpntCrazyEnemyController::UpdateAlertRatioTimer(float ratio)
{
	if (ratio == m_fAlertRatio)
		return;
	// Both flags are taken before the field changes, so the two bool signals are sent only on a
	// crossing. Going 0, 0.5, 1 sends positive true at 0.5 and full true at 1, while the ratio is
	// sent both times.
	bool const wasPositive = m_fAlertRatio > 0.f, wasFull = m_fAlertRatio >= 1.f;
	m_fAlertRatio = ratio;
	_Publish(oSK7EnemySignal::AlertRatio, oCEntityValueUnion(ratio));
	if ((ratio > 0.f) != wasPositive)
		_Publish(oSK7EnemySignal::AlertPositive, oCEntityValueUnion(ratio > 0.f));
	if ((ratio >= 1.f) != wasFull)
		_Publish(oSK7EnemySignal::AlertFull, oCEntityValueUnion(ratio >= 1.f));
}

void oCK7EntityCpntCrazyEnemyController::UpdateAlertPos(oCVec3 position)
{
	// Exactly the origin means "unset": the enemy's own position.
	if (position.m_fX == 0.f && position.m_fY == 0.f && position.m_fZ == 0.f)
		position = GrabEntity().GetPosition();
	m_v3AlertPos = position;
	_Publish(oSK7EnemySignal::AlertPos, oCEntityValueUnion(position));
}

void oCK7EntityCpntCrazyEnemyController::UpdateTargetPos(oCVec3 const& position)
{
	oCVec3 const at = GrabEntity().GetPosition();
	// A target closer than about 1.7 mm (the root of 3e-6) is ignored entirely, leaving the
	// earlier target and alert position in place. This also keeps the division by the distance
	// below away from zero.
	if ((position - at).GetSquareNorm() <= c_fMinSquareLength)
		return;
	m_v3TargetPos = position;
	UpdateAlertPos(m_v3TargetPos);
	oCVec3 direction = m_v3TargetPos - at;
	float const distance = std::sqrt(direction.GetSquareNorm());
	_Publish(oSK7EnemySignal::TargetDistance, oCEntityValueUnion(distance));
	direction = direction * (1.f / distance);
	_Publish(oSK7EnemySignal::TargetDirection, oCEntityValueUnion(direction));
}

void oCK7EntityCpntCrazyEnemyController::SetDeathType(oSEntityCpntEnemyDeathType::EType type)
{
	m_eDeathType = type;
	_Publish(oSK7EnemySignal::DeathType, oCEntityValueUnion(int(type)));
}

// --- relays --------------------------------------------------------------------------------------

void oCK7EntityCpntCrazyEnemyController::_SetPosToMove(oCEntityValueUnion const& value)
{
	oCVec3 const p = value.GetVec3();
	oCVec3 const d = p - m_v3PosToMove;
	// The comparison is with the last accepted position, so slow drift still gets through: in
	// steps of 0.02 along one axis, 0.02 and 0.04 are dropped and 0.06 is taken. The length test
	// matters on diagonals: (0.04, 0.04, 0) passes each axis, but its square, 0.0032, exceeds
	// 0.0025, so it is accepted.
	if (std::fabs(d.m_fX) <= c_fMoveDeadBand && std::fabs(d.m_fY) <= c_fMoveDeadBand && std::fabs(d.m_fZ) <= c_fMoveDeadBand &&
		d.GetSquareNorm() <= c_fMoveDeadBand * c_fMoveDeadBand)
		return;
	m_v3PosToMove = p;
	if (p.m_fX != 0.f || p.m_fY != 0.f || p.m_fZ != 0.f)
		_Publish(oSK7EnemySignal::PosToMove, oCEntityValueUnion(p));
}

void oCK7EntityCpntCrazyEnemyController::_SetLookAtDirection(oCEntityValueUnion const& value)
{
	oCVec3 const d = value.GetVec3();
	m_v3LookAtDirection = d;
	// The field holds the unit vector while listeners receive the value as it came: (0, 0, 2) is
	// stored as (0, 0, 1) and sent as (0, 0, 2). A direction too short to normalise is stored
	// unchanged and not sent.
	if (d.GetSquareNorm() > c_fMinSquareLength)
	{
		m_v3LookAtDirection.Normalize();
		_Publish(oSK7EnemySignal::LookDirection, value);
	}
}

void oCK7EntityCpntCrazyEnemyController::_ReachedTargetPosition(oCEntityValueUnion const& value)
{
	bool const reached = value.GetBool();
	// Only the change to reached pulls the target back to the enemy's own position, and it does so
	// before the signal goes out. The value itself is forwarded every time, repeated or not.
	if (reached != m_bAlertPosReached)
	{
		m_bAlertPosReached = reached;
		if (reached)
			_SetPosToMove(oCEntityValueUnion(GrabEntity().GetPosition()));
	}
	_Publish(oSK7EnemySignal::Reached, value);
}

void oCK7EntityCpntCrazyEnemyController::SetupBehaviorSignal()
{
	// Does nothing while a behaviour is still connected, so switching needs UnsetupBehaviorSignal
	// first. The connected one is remembered separately because the current slot can change or be
	// emptied before the relays are removed.
	if (!m_pCurrentBehavior || m_pSignalBehavior)
		return;
	m_pSignalBehavior = m_pCurrentBehavior;
	_RelayBehavior(true);
	// Applies the direction the behaviour already holds, so the enemy need not wait for its next
	// change.
	_SetLookAtDirection(oCEntityValueUnion(m_pSignalBehavior->GetDirectionToLook()));
}

void oCK7EntityCpntCrazyEnemyController::UnsetupBehaviorSignal()
{
	if (m_pSignalBehavior)
	{
		_RelayBehavior(false);
		m_pSignalBehavior = nullptr;
	}
	// Sent even when no behaviour was connected, so listeners are not left with an old true.
	_Publish(oSK7EnemySignal::Reached, oCEntityValueUnion(false));
}

// Needs m_pSignalBehavior set: the setup assigns it before calling, and the teardown clears it
// only afterwards.
void oCK7EntityCpntCrazyEnemyController::_RelayBehavior(bool connect)
{
	// In the order the behaviour's values are connected: position, reached, direction.
	_Relay(*m_pSignalBehavior,
		{{oIK7EntityCpntEnemyBehavior::c_iPosToMoveSignalId, &oCK7EntityCpntCrazyEnemyController::_SetPosToMove},
			{oIK7EntityCpntEnemyBehavior::c_iReachedSignalId, &oCK7EntityCpntCrazyEnemyController::_ReachedTargetPosition},
			{oIK7EntityCpntEnemyBehavior::c_iDirectionSignalId, &oCK7EntityCpntCrazyEnemyController::_SetLookAtDirection}},
		connect);
}
