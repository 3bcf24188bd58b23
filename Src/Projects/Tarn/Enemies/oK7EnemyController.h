#pragma once
// oCK7EntityCpntCrazyEnemyController: the brain of every enemy. It runs the
// enemy's state machine, switching on for each state the state component
// its settings name (which in turn switches the animation and one
// behaviour), relays what the current behaviour and the aggro attacker
// publish to the movement components, keeps the alert ratio, the attack
// cooldown and the gauges, and publishes all of it on numbered value
// signals. It receives hits as the game's hittable and lets cinematics
// drive it as a cinematic character.
//
//     controller->SetStateAsAggro();            // the state's component goes on
//     controller->AddToAlertRatio(0.5f);        // signals 280241077 / 280241021 / 280750010
//     if (controller->IsStateBase()) ...
//
// Relays, while a state drives the current behaviour:
//     285597055 (behaviour) -> _SetPosToMove        -> 272380233
//     285597056 (behaviour) -> _SetLookAtDirection  -> 279640045
//     285597043 (behaviour) -> _ReachedTargetPosition -> 294074724
// A new position within 0.05 of the last on every axis and in length is
// dropped, and an exact zero is stored but not sent. An alert position of
// exactly (0, 0, 0) means "unset" and becomes the enemy's own position: no
// level places enemies or alert points at the origin.
//
// An entity without a hit-point or a physics component keeps the
// controller inert (reported once): no state, no pre-update work. Main
// thread only; every draw goes through oK7Random().

#include <initializer_list>

#include "Kernel/Runtime/oStateObject.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Enemies/oK7EnemyControllerSettings.h"

class oCEntityCpntHitPoint;
class oCK7EntityCpntHeroController;
class oCK7EntityCpntPhysic;
class oIK7EntityCpntEnemyBehavior;

struct oSEntityCpntEnemyDeathType
{
	enum EType : int
	{
		Normal = 0,
		Fall = 1,
		DeadZone = 2,
	};
};

// The controller's states, in the order of its state functions.
struct oSK7EnemyState
{
	enum EType : unsigned
	{
		Base,
		Surprised,
		Alert,
		TargetFound,
		Formation,
		Aggro,
		MoveToAttack,
		Attack,
		Stun,
		Hitted,
		Iced,
		Parrying,
		OnFire,
		Flying,
		Throwed,
		Absence,
		Dead,
		Carried,
		Fleeing,
		ForcedToMove,
		CinematicMoveTo,
		CinematicPlayAnim,
		EntitySleep,
		Count
	};
};

// The value signals the controller publishes, with their ids.
struct oSK7EnemySignal
{
	enum EType : unsigned
	{
		PosToMove,
		MoveCoeff,
		AlertPos,
		LookDirection,
		AlertPositive,
		AlertRatio,
		AttackCooldown,
		AlertFull,
		TargetDirection,
		TargetDistance,
		Stun,
		Absence,
		DeathType,
		Shield,
		IdlePulse,
		Reached,
		DamageShown,
		ThrowValue,
		SecondHero,
		Slip,
		Fleeing,
		Count
	};
	static constexpr int c_aiIds[Count] = {272380233, 277115186, 277910384, 279640045, 280241021, 280241077, 280247690, 280750010, 282493647,
		282493648, 291567355, 291567356, 291715520, 291818645, 293358027, 294074724, 296300410, 297876801, 303051414, 307531878, 307889981};
};

class oCK7EntityCpntCrazyEnemyController : public oCK7EntityCpntHittable,
										   public oCTStateObject<oCK7EntityCpntCrazyEnemyController, oSTime const&>,
										   public oIK7CinematicCharacter
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCrazyEnemyController, oCK7EntityCpntHittable, 274522364)
public:
	// The aggro attacker's published values.
	static constexpr int c_iAttackerTargetFoundId = 272381007;     // bool
	static constexpr int c_iAttackerInRangeId = 272381008;         // bool
	static constexpr int c_iAttackerTargetPosId = 272381005;       // vec3
	static constexpr int c_iAttackerTargetDirectionId = 272381006; // vec3, ignored
	static constexpr int c_iPostUpdatePriority = 99;
	static constexpr float c_fMoveDeadBand = 0.05f;    // [Units: m] per axis and in length
	static constexpr float c_fMinSquareLength = 3e-6f; // [Units: m²]

	oCK7EntityCpntCrazyEnemyControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCrazyEnemyControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// --- state queries ----------------------------------------------------------------
	oSK7EnemyState::EType GetState() const { return m_eState; }
	bool HasState() const { return GetCurrentState() != nullptr; }
	bool IsStateBase() const { return _Is(oSK7EnemyState::Base); }
	bool IsStateSurprised() const { return _Is(oSK7EnemyState::Surprised); }
	bool IsStateAlert() const { return _Is(oSK7EnemyState::Alert); }
	bool IsStateTargetFound() const { return _Is(oSK7EnemyState::TargetFound); }
	bool IsStateMoveToAttack() const { return _Is(oSK7EnemyState::MoveToAttack); }
	bool IsStateAttack() const { return _Is(oSK7EnemyState::Attack); }
	bool IsStateAggro() const { return _Is(oSK7EnemyState::Aggro); }
	bool IsStateHitted() const { return _Is(oSK7EnemyState::Hitted); }
	bool IsStateStunned() const { return _Is(oSK7EnemyState::Stun); }
	bool IsStateIced() const { return _Is(oSK7EnemyState::Iced); }
	bool IsStateParrying() const { return _Is(oSK7EnemyState::Parrying); }
	bool IsStateOnFire() const { return _Is(oSK7EnemyState::OnFire); }
	bool IsStateFlying() const { return _Is(oSK7EnemyState::Flying); }
	bool IsStateThrowed() const { return _Is(oSK7EnemyState::Throwed); }
	bool IsStateAbsence() const { return _Is(oSK7EnemyState::Absence); }
	bool IsStateDead() const { return _Is(oSK7EnemyState::Dead); }
	bool IsStateCarried() const { return _Is(oSK7EnemyState::Carried); }
	bool IsStateFleeing() const { return _Is(oSK7EnemyState::Fleeing); }
	bool IsStateForcedToMove() const { return _Is(oSK7EnemyState::ForcedToMove); }
	bool IsStateCinematicMoveTo() const { return _Is(oSK7EnemyState::CinematicMoveTo); }
	bool IsStateCinematicPlayAnim() const { return _Is(oSK7EnemyState::CinematicPlayAnim); }
	bool IsStateEntitySleep() const { return _Is(oSK7EnemyState::EntitySleep); }
	bool IsInControl() const;
	bool IsInIncapacitantState() const;
	bool IsInCombat() const { return m_bKnowPlayerPos; }
	bool IsAttackPossible() const { return m_fAttackCooldown <= 0.f; }
	bool IsMovingToAttackOrIsAttackingOrIsInAttackCooldown() const { return m_fAttackCooldown > 0.f || IsStateAttack() || IsStateMoveToAttack(); }
	bool IsGrabbable() const;
	bool IsInert() const { return m_bInert; }
	// Hostile since it last entered Base: the aggro attacker carries out an
	// attack turn only then.
	bool WasHostile() const { return m_bWasHostile; }

	// --- requests ---------------------------------------------------------------------
	void SetIsChased(bool chased);
	void SetCurrentBehavior(oIK7EntityCpntEnemyBehavior& behavior) { m_pCurrentBehavior = &behavior; }
	// Clears the slot whatever behaviour is passed.
	void UnsetCurrentBehavior(oIK7EntityCpntEnemyBehavior&) { m_pCurrentBehavior = nullptr; }
	oIK7EntityCpntEnemyBehavior* GetCurrentBehavior() const { return m_pCurrentBehavior; }
	void SetIsSpeedBuffed(bool buffed, float factor);
	void SetIsHealthBuffed(bool buffed, float factor);
	void AddToAlertRatio(float amount);
	void SubToAlertRatio(float amount);
	void UpdateAlertRatioTimer(float ratio);
	virtual void UpdateAlertPos(oCVec3 position);
	virtual void UpdateTargetPos(oCVec3 const& position);
	void SetDeathType(oSEntityCpntEnemyDeathType::EType type);
	// The linked aggro attacker leaves its hero (nothing without one).
	void ForceAttackerExitAggroMode();

	virtual void SetStateAsBase() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateBaseBehaviour); }
	virtual void SetStateAsSurprised() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateSurprised); }
	virtual void SetStateAsAlert() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateAlert); }
	// The alert ratio and position first.
	virtual void SetStateAsAlert(oCVec3 const& position, float ratio)
	{
		UpdateAlertRatioTimer(ratio);
		UpdateAlertPos(position);
		SetStateAsAlert();
	}
	virtual void SetStateAsTargetFound() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateTargetFound); }
	virtual void SetStateAsAggro() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateAggro); }
	virtual void SetStateAsFormation() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateFormation); }
	virtual void SetStateAsMoveToAttack() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateMoveToAttack); }
	virtual void SetStateAsAttack() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateAttack); }
	virtual void SetStateAsStunned() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateStun); }
	virtual void SetStateAsHitted() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateHitted); }
	virtual void SetStateAsIced() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateIced); }
	virtual void SetStateAsParrying() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateParrying); }
	virtual void SetStateAsOnFire() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateOnFire); }
	virtual void SetStateAsFlying() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateFlying); }
	virtual void SetStateAsThrowed() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateThrowed); }
	// A hero's throw: the direction, the strong values (the second hero's),
	// the thrower (not owned: read while the throw state starts).
	virtual void SetStateAsThrowed(oCVec3 const& direction, bool strong, oCK7EntityCpntHeroController* thrower)
	{
		m_v3ThrowDirection = direction;
		m_bStrongThrow = strong;
		m_pThrower = thrower;
		SetStateAsThrowed();
	}
	oCVec3 m_v3ThrowDirection = oCVec3(0.f, 0.f, 0.f);
	bool m_bStrongThrow = false;
	oCK7EntityCpntHeroController* m_pThrower = nullptr;
	virtual void SetStateAsAbsence() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateAbsence); }
	virtual void SetStateAsDead() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateDead); }
	virtual void SetStateAsDead(oSEntityCpntEnemyDeathType::EType type)
	{
		SetDeathType(type);
		SetStateAsDead();
	}
	virtual void SetStateAsCarried() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateCarried); }
	virtual void SetStateAsFleeing() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateFleeing); }
	virtual void SetStateAsForcedToMove() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateForcedToMove); }
	virtual void SetStateAsCinematicMoveTo() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateCinematicMoveTo); }
	virtual void SetStateAsCinematicPlayAnim() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateCinematicPlayAnim); }
	virtual void SetStateAsEntitySleep() { _Go(&oCK7EntityCpntCrazyEnemyController::_BehaviorStateEntitySleep); }

	// --- the cinematic character's slots ------------------------------------------------
	bool CinematicMoveToIsCurrentlyInThisState() const override { return IsStateCinematicMoveTo(); }
	bool CinematicPlayAnimIsCurrentlyInThisState() const override { return IsStateCinematicPlayAnim(); }
	oCEntity* _CinematicCharacterGrabEntity() override { return GetEntity(); }
	void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override;
	void _CinematicCharacterChangeStateToTheStandardState() override { SetStateAsBase(); }
	void _CinematicMoveToLaunchState(bool forceRestart) override;
	bool _CinematicMoveToIsAtDestination() override;
	oIEntityCpnt* _CinematicMoveToGetStateComponent() override { return m_apLinks[oSK7EnemyLink::CinematicMoveToState]; }
	void _CinematicPlayAnimLaunchState(bool forceRestart) override;
	oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override { return m_apLinks[oSK7EnemyLink::CinematicPlayAnimState]; }

	// --- read access ------------------------------------------------------------------
	oIEntityCpnt* GetLink(oSK7EnemyLink::EType link) const { return m_apLinks[link]; }
	oCEntityValueUnion const& GetValue(oSK7EnemyValue::EType value) const { return m_aoValues[value].GetValue(); }
	oCVec3 const& GetPosToMove() const { return m_v3PosToMove; }
	oCVec3 const& GetLookAtDirection() const { return m_v3LookAtDirection; }
	oCVec3 const& GetAlertPos() const { return m_v3AlertPos; }
	oCVec3 const& GetTargetPos() const { return m_v3TargetPos; }
	float GetAlertRatio() const { return m_fAlertRatio; }
	float GetAttackCooldown() const { return m_fAttackCooldown; }
	bool IsTargetFound() const { return m_bTargetFound; }
	bool IsTargetInAttackRange() const { return m_bTargetInAttackRange; }
	bool IsFirstFrame() const { return m_bFirstFrame; }
	oCVec3 const& GetSpawnPos() const { return m_v3SpawnPos; }
	oSEntityCpntEnemyDeathType::EType GetDeathType() const { return m_eDeathType; }
	oCEntityCpntHitPoint* GetHitPoint() const { return m_pHitPoint; }

	// --- calls from the behaviours and the attacker -----------------------------------
	void _SetPosToMove(oCEntityValueUnion const& value);
	void _SetLookAtDirection(oCEntityValueUnion const& value);
	void _ReachedTargetPosition(oCEntityValueUnion const& value);
	void SetupBehaviorSignal();
	void UnsetupBehaviorSignal();

protected:
	void InternActivate() override;
	void InternDeactivate() override;

	void _BehaviorStateBaseBehaviour(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Base, e, t); }
	void _BehaviorStateSurprised(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Surprised, e, t); }
	void _BehaviorStateAlert(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Alert, e, t); }
	void _BehaviorStateTargetFound(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::TargetFound, e, t); }
	void _BehaviorStateFormation(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Formation, e, t); }
	void _BehaviorStateAggro(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Aggro, e, t); }
	void _BehaviorStateMoveToAttack(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::MoveToAttack, e, t); }
	void _BehaviorStateAttack(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Attack, e, t); }
	void _BehaviorStateStun(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Stun, e, t); }
	void _BehaviorStateHitted(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Hitted, e, t); }
	void _BehaviorStateIced(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Iced, e, t); }
	void _BehaviorStateParrying(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Parrying, e, t); }
	void _BehaviorStateOnFire(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::OnFire, e, t); }
	void _BehaviorStateFlying(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Flying, e, t); }
	void _BehaviorStateThrowed(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Throwed, e, t); }
	void _BehaviorStateAbsence(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Absence, e, t); }
	void _BehaviorStateDead(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Dead, e, t); }
	void _BehaviorStateCarried(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Carried, e, t); }
	void _BehaviorStateFleeing(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::Fleeing, e, t); }
	void _BehaviorStateForcedToMove(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::ForcedToMove, e, t); }
	void _BehaviorStateCinematicMoveTo(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::CinematicMoveTo, e, t); }
	void _BehaviorStateCinematicPlayAnim(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::CinematicPlayAnim, e, t); }
	void _BehaviorStateEntitySleep(oStateEvent::EType e, oSTime const& t) { _Step(oSK7EnemyState::EntitySleep, e, t); }

	// Entering a state switches its component on (and, in the states that
	// drive a behaviour, takes the behaviour's signals); leaving undoes it.
	virtual void _Step(oSK7EnemyState::EType state, oStateEvent::EType event, oSTime const& time);
	virtual void ComputeMoveCoeff();

	void _Publish(oSK7EnemySignal::EType signal, oCEntityValueUnion const& value) { m_aoSignals[signal].Call(value); }

private:
	bool _Is(oSK7EnemyState::EType state) const { return HasState() && m_eState == state; }
	void _Go(oTState state, bool force = false);
	static bool _DrivesBehavior(oSK7EnemyState::EType state);
	// The states whose entry detaches the aggro attacker from its hero.
	static bool _LeavesAggro(oSK7EnemyState::EType state);
	// The states whose entry makes the enemy hostile (Base clears it).
	static bool _MakesHostile(oSK7EnemyState::EType state);
	typedef void (oCK7EntityCpntCrazyEnemyController::*oTRelay)(oCEntityValueUnion const&);
	struct oSRelay
	{
		int m_iId;
		oTRelay m_pCall;
	};
	// Adds (or removes) each call on the source's value signal of its id.
	void _Relay(oIEntityCpnt& source, std::initializer_list<oSRelay> relays, bool connect);
	void _ConnectAttacker(bool connect);
	void _RelayBehavior(bool connect);
	void _CheckTargetFound(oCEntityValueUnion const& value) { m_bTargetFound = value.GetBool(); }
	void _CheckTargetDistance(oCEntityValueUnion const& value) { m_bTargetInAttackRange = value.GetBool(); }
	void _CheckTargetPosition(oCEntityValueUnion const& value) { UpdateTargetPos(value.GetVec3()); }
	void _CheckTargetDirection(oCEntityValueUnion const&) {}
	void _OnPositionUpdated(oCVec3 const&) {}
	void _OnEvent(oCGameNamedEvent const& event);

	oSK7EnemyState::EType m_eState = oSK7EnemyState::Base;
	oIEntityCpnt* m_apLinks[oSK7EnemyLink::Count] = {};
	oIK7EntityCpntEnemyBehavior* m_pCurrentBehavior = nullptr; // not owned
	oIK7EntityCpntEnemyBehavior* m_pSignalBehavior = nullptr;  // the one whose signals are taken
	oTEntityValueSignal m_aoSignals[oSK7EnemySignal::Count];
	oCEntityCpntValueListener m_aoValues[oSK7EnemyValue::Count];
	oCEntityCpntHitPoint* m_pHitPoint = nullptr; // not owned
	oCK7EntityCpntPhysic* m_pPhysic = nullptr;   // not owned
	oCVec3 m_v3PosToMove = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3LookAtDirection = oCVec3(0.f, 0.f, 0.f);
	bool m_bTargetFound = false;
	bool m_bTargetInAttackRange = false;
	bool m_bAttackerConnected = false;
	oCVec3 m_v3TargetPos = oCVec3(0.f, 0.f, 0.f);
	float m_fAttackCooldown = 0.f; // [Units: s] may go below 0
	float m_fStun = 0.f;           // [Limit: >= 0] [Units: s]
	float m_fAbsence = 0.f;        // [Limit: >= 0] [Units: s]
	oSEntityCpntEnemyDeathType::EType m_eDeathType = oSEntityCpntEnemyDeathType::Normal;
	float m_fIceTime = 0.f; // [Units: s]
	float m_fIceMoveCoeff = 1.f;
	oCVec3 m_v3AlertPos = oCVec3(0.f, 0.f, 0.f);
	float m_fAlertRatio = 0.f; // [Limit: 0..1]
	bool m_bAlertPosReached = false;
	bool m_bKnowPlayerPos = false;
	bool m_bInCombatMode = false;
	bool m_bChased = false;
	bool m_bPredictTarget = false;
	bool m_bSpeedBuffed = false, m_bHealthBuffed = false;
	float m_fSpeedBuffCoeff = 1.f;
	bool m_bFirstFrame = true;
	bool m_bCanCheckGroundDeath = false;
	bool m_bInert = false;
	bool m_bWasHostile = false;
	oCVec3 m_v3SpawnPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3LastValidPos = oCVec3(0.f, 0.f, 0.f);
	oCWorldLocator m_aoDeathPoseLocators[3];
};
