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

#include "Detour/Requests/oDetourRequest.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Enemies/oK7EnemyAggroAttacker.h"
#include "Tarn/Enemies/oK7EnemyControllerSettings.h"

class oCEntityCpntGoToSteering;
class oCGlobalPositioningNode;
class oCEntityCpntHitPoint;
class oCEntityCpntCollisionVolume;
class oCEntityCpntPathfindingProfile;
class oCEntityCpntPhysicVolume;
class oCK7AchievementProgression;
class oCK7EntityCpntEnemySpawner;
class oCK7EntityCpntHeroController;
class oIK7EnemyAggroAttacker;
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
	static constexpr int c_iAttackerTargetDirectionId = 272381006; // vec3, ignored but while moving to attack
	static constexpr int c_iAttackerAttackPosId = 272381004;       // vec3, while moving to attack
	static constexpr int c_iThrowTouchSignalId = 282645662;        // the throw attack's touched entity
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
	// No mesh to walk on while the scene left a level's unusable mesh out:
	// the enemy stays in Base and the arbiter gives it no target (it does
	// not chase where it cannot path).
	bool IsNavMeshLeftOut() const;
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
	bool IsChased() const { return m_bChased; }

	// --- requests ---------------------------------------------------------------------
	void SetIsChased(bool chased);
	void SetCurrentBehavior(oIK7EntityCpntEnemyBehavior& behavior) { m_pCurrentBehavior = &behavior; }
	// Clears the slot whatever behaviour is passed.
	void UnsetCurrentBehavior(oIK7EntityCpntEnemyBehavior&) { m_pCurrentBehavior = nullptr; }
	oIK7EntityCpntEnemyBehavior* GetCurrentBehavior() const { return m_pCurrentBehavior; }
	void SetIsSpeedBuffed(bool buffed, float factor);
	void SetIsHealthBuffed(bool buffed, float factor);
	bool IsSpeedBuffed() const { return m_bSpeedBuffed; }
	bool IsHealthBuffed() const { return m_bHealthBuffed; }
	// The speed buff's factor (1 unbuffed).
	float GetSpeedBuffCoeff() const { return m_fSpeedBuffCoeff; }
	void AddToAlertRatio(float amount);
	void SubToAlertRatio(float amount);
	void UpdateAlertRatioTimer(float ratio);
	virtual void UpdateAlertPos(oCVec3 position);
	virtual void UpdateTargetPos(oCVec3 const& position);
	void SetDeathType(oSEntityCpntEnemyDeathType::EType type);

	// The state requests (oK7EnemyControllerStates.cpp). A request for the
	// current state does nothing unless its comment says otherwise; a
	// request while the controller has no state (inactive) is reported and
	// ignored.
	virtual void SetStateAsBase();
	virtual void SetStateAsSurprised();
	// The ratio and the alert position first; Base when that position is
	// exactly the origin.
	virtual void SetStateAsAlert(oCVec3 const& position, float ratio);
	virtual void SetStateAsTargetFound();
	virtual void SetStateAsAggro();
	virtual void SetStateAsFormation() {}
	virtual void SetStateAsMoveToAttack();
	virtual void SetStateAsAttack();
	// Ignored in Stun and Dead.
	virtual void SetStateAsStunned();
	// Ignored in Dead; during Attack the interruption component goes on
	// first; in Hitted the reaction restarts.
	virtual void SetStateAsHitted();
	virtual void SetStateAsIced();
	// In Parrying the reaction restarts.
	virtual void SetStateAsParrying();
	virtual void SetStateAsOnFire();
	virtual void SetStateAsFlying();
	// A throw: the direction, whether a hero threw (the second hero's
	// strong values), the thrower (not owned; cleared when the throw ends).
	// While thrown already it only takes the new direction and speeds up.
	virtual void SetStateAsThrowed(oCVec3 const& direction, bool strong, oCK7EntityCpntHeroController* thrower);
	virtual void SetStateAsAbsence();
	// Ignored in Dead and Carried; the type is set first.
	virtual void SetStateAsDead(oSEntityCpntEnemyDeathType::EType type);
	virtual void SetStateAsCarried();
	virtual void SetStateAsFleeing();
	// Stores the place and leaves it pending for the roaming states.
	virtual void SetStateAsForcedToMove(oCVec3 const& position);
	virtual void SetStateAsCinematicMoveTo(bool force);
	virtual void SetStateAsCinematicPlayAnim(bool force);
	// Ignored in EntitySleep and the two cinematic states.
	virtual void SetStateAsEntitySleep();
	oCVec3 m_v3ThrowDirection = oCVec3(0.f, 0.f, 0.f);
	bool m_bStrongThrow = false;
	oCK7EntityCpntHeroController* m_pThrower = nullptr;

	// --- hits (oK7EnemyHitReception.cpp) ----------------------------------------------
	// Filters, answers alert noises, lets the shield block, raises the
	// gauges, hands an adjusted copy of the damage to the hittable and
	// chooses the reaction. The received records are never changed.
	void Hit(oCEntityHitData const& hit) override;
	void ApplyIce(oCEntityHitData const& hit, oCK7Damage& damage) override;
	void TickFireDamage() override;
	float _GetBumpMultiplier() const override;
	// The gauge, clamped at 0; published when it changed.
	void UpdateStun(float stun);
	void UpdateAbsence(float absence);
	float GetStun() const { return m_fStun; }
	float GetAbsence() const { return m_fAbsence; }
	float GetIceTime() const { return m_fIceTime; }
	float GetIceMoveCoeff() const { return m_fIceMoveCoeff; }
	bool HasShield() const { return m_pShield != nullptr; }
	oCEntity* GetShield() const { return m_pShield; }
	bool IsLethalHit() const { return m_bLethalHit; }
	bool WasHostile() const { return m_bWasHostile; }
	// Hostile since it last entered Base: set by the hostile states, cleared
	// by Base; the aggro attacker grants an attack turn only then.
	bool m_bWasHostile = false;
	// Shield: taken from the shield spawner at activation, placed at its
	// spawn locator, lost for good once unlinked or destroyed.
	void UpdateShieldPos();
	void _UnlinkShield();
	void _DestroyShield();
	// The shield answers a blocked hit; the parry damage strikes back.
	void _AttackParriedAttacker(oCEntity& attacker);
	// The body on its three death-pose points: turned along the ground they
	// find, or the fallback component on when too few find ground.
	void _CheckDeathValidPose();
	// The achievements this enemy counts go here; by default the scene's
	// player profile. Not owned.
	void SetAchievementProgression(oCK7AchievementProgression* achievements) { m_pAchievements = achievements; }
	oIK7EnemyAggroAttacker* GetAggroAttacker() const { return m_pAggroAttacker; }

	// --- the cinematic character's slots ------------------------------------------------
	bool CinematicMoveToIsCurrentlyInThisState() const override { return IsStateCinematicMoveTo(); }
	bool CinematicPlayAnimIsCurrentlyInThisState() const override { return IsStateCinematicPlayAnim(); }
	oCEntity* _CinematicCharacterGrabEntity() override { return GetEntity(); }
	void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override;
	// TargetFound once hostile, Base otherwise; only while a state is set.
	void _CinematicCharacterChangeStateToTheStandardState() override;
	void _CinematicMoveToLaunchState(bool forceRestart) override;
	bool _CinematicMoveToIsAtDestination() override;
	oIEntityCpnt* _CinematicMoveToGetStateComponent() override { return m_apLinks[oSK7EnemyLink::CinematicMoveToState]; }
	void _CinematicPlayAnimLaunchState(bool forceRestart) override;
	oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override { return m_apLinks[oSK7EnemyLink::CinematicPlayAnimState]; }

	// --- throw, flight, slip (oK7EnemyControllerThrow.cpp) -------------------------------
	// The direction flattened (the facing when too short), normalised; the
	// entity turns along it.
	void _SetThrowDirection(oCVec3 direction);
	// The throw attack touched something (282645662): another enemy is
	// counted, the thrower's combo grows.
	void _ThrowAttackTouched(oCEntityValueUnion const& value);
	// The enemy hits itself through the engine's hit entry, bypassing Hit.
	void DoBounceDamage();
	// A detector filter: the node's entity is not the one touched last.
	bool TestHittedThrowedIsLastHittedEntity(oCGlobalPositioningNode const& node);
	bool TestHittedThrowedIsLastHittedEntity(oCEntity const* entity) const;
	// Toward the first node the second detector, else the first, finds
	// (the entity touched last left out); no detector: no snap.
	void _SnapThrowDirectionToNearestTarget();
	bool _ShouldSlip() const;
	// Ground steeper than the slip angle, or flagged to slide (value 2).
	bool _ShouldSlide() const;
	void _SlipChangeInertiaDirection(oCVec3 const& direction);
	unsigned GetBounceCount() const { return m_uBounces; }
	unsigned GetPassCount() const { return m_uPassCount; }
	unsigned GetThrowTouchCount() const { return m_uThrowTouchCount; }
	float GetThrowSpeed() const { return m_fThrowSpeed; }
	oCVec3 const& GetThrowDirection() const { return m_v3ThrowDirection; }
	oCVec3 const& GetLandingPoint() const { return m_v3LandingPoint; }
	bool IsFlightLethal() const { return m_bLethal; }
	bool IsFlyRising() const { return m_bFlyRising; }
	bool HasShoes() const { return m_bHasShoes; }
	oCVec3 const& GetSlipInertia() const { return m_v3SlipInertia; }
	bool IsSlipping() const { return m_bSlipping; }

	// --- position validity, sleep (oK7EnemyControllerNav.cpp) ----------------------------
	// A path longer than this to a hero does not make a position valid.
	static constexpr float c_fMaxValidPathLength = 60.f;   // [Units: m]
	static constexpr float c_fWaveInvalidDeathTime = 10.f; // [Units: s]
	// The per-frame tests of the own position reuse their last answer while
	// the enemy, the heroes and the last valid position stay within this of
	// where they were and the answer is younger than the slice.
	static constexpr float c_fNavCacheDistance = 0.1f; // [Units: m]
	static constexpr float c_fNavCacheSlice = 0.5f;    // [Units: s]
	// Valid when a hero (first, else second) is reachable from p by a path
	// of at most 60 m starting within the mesh's search extent of p, or when
	// p is (or reaches) the last valid position. Exactly (0, 0, 0) means the
	// own position: no content puts an enemy at the origin. Without a
	// path-finding profile, a mesh or a usable request, for a position that
	// is not a number and for a profile with no include flags: valid.
	bool _CheckValidPosition(oCVec3 p);
	// Whether a path from the own position to target exists with the
	// profile (the component's own when null); false without a mesh.
	bool _CheckPathFindingToPosition(oCVec3 const& target, oCEntityCpntPathfindingProfile& pathfinding, oCDetourRequestProfile const* profile);
	static void _ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& source, oCDetourRequestProfile& result);
	// A path from the own spot to 0.05 above it, searched only vertically;
	// false without a path-finding profile.
	bool _IsOnValidNavMesh();
	// Down onto what a ray from 1.8 above finds; left in place without a hit.
	void _PlaceOnGround();
	void OnBumpOrMagnetisedStart() override;
	void OnBumpOrMagnetisedEnd() override;
	// The timed check (dead when still invalid after the delay) and, when
	// asked, the check on landing.
	void ArmPositionChecks(float delay, bool onLanding);
	oCVec3 const& GetLastValidPos() const { return m_v3LastValidPos; }
	float GetInvalidPosTime() const { return m_fInvalidPosTime; }
	bool IsTimedCheckArmed() const { return m_bTimedCheck; }
	// Path searches and state updates run since activation (asleep: none).
	unsigned GetNavQueryCount() const { return m_uNavQueries; }
	unsigned GetStateUpdateCount() const { return m_uStateUpdates; }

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

	// One state function's event: the state's enter, update or exit.
	void _Step(oSK7EnemyState::EType state, oStateEvent::EType event, oSTime const& time);
	virtual void _EnterState(oSK7EnemyState::EType state);
	virtual void _UpdateState(oSK7EnemyState::EType state, float delta);
	virtual void _ExitState(oSK7EnemyState::EType state);
	virtual void ComputeMoveCoeff();

	void _Publish(oSK7EnemySignal::EType signal, oCEntityValueUnion const& value) { m_aoSignals[signal].Call(value); }
	oIEntityCpnt* _StateCpnt(oSK7EnemyState::EType state) const;
	static bool _IsDone(oIEntityCpnt const* cpnt) { return !cpnt || !cpnt->IsActivated(); }

private:
	bool _Is(oSK7EnemyState::EType state) const { return HasState() && m_eState == state; }
	// The state function of a state.
	static oTState _StateOf(oSK7EnemyState::EType state);
	// False (reported) without a state; inert controllers stay silent.
	bool _CanRequest(char const* request) const;
	void _Go(oSK7EnemyState::EType state, bool force = false);
	float _Float(oSK7EnemyValue::EType value) const { return GetValue(value).GetFloat(); }
	bool _Bool(oSK7EnemyValue::EType value) const { return GetValue(value).GetBool(); }
	void _ForceExitAggro();
	void _EnterCombat();
	void _LeaveCombat();
	void _DrawIdlePeriod();
	oCK7AchievementProgression* _Achievements() const;
	void _Achieve(unsigned id);
	// The attacker's attack position and direction drive the movement.
	void _ConnectAttackerMoves(bool connect);
	// Without a refill, a dead enemy is not brought back to life.
	void _SetHealthBuff(bool buffed, float factor, bool refill);
	void _AchieveOnce(bool& counted, unsigned id);
	// The alert ratio's fill (a target reported) or fall (alert position reached).
	void _UpdateAlert(float delta);
	void _UpdateDead(float delta);
	void _SetupShield();
	void _OnShieldDestroy(oCEntity& shield);
	void _RestartCpnt(oIEntityCpnt* cpnt);
	bool _IsBurning() const { return IsOnFire(); }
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
	void _OnPositionUpdated(oCVec3 const& position);
	void _OnEvent(oCGameNamedEvent const& event);
	// Hit points gone outside a hit (a loss, a lowered maximum): the enemy
	// dies as a blow's death would have it; a hit's own death is the hit's.
	void _OnHitPointsGone(oCEntityCpntHitPoint& points);
	// The steps of the pre-update that keep the enemy where heroes reach it.
	void _UpdateEntitySleep();
	void _RunDelayedChecks(float delta);
	void _CheckGround(float delta);
	void _CheckWavePF(float delta);
	void _UpdateLastValidPosition();
	void _UpdateOffNavMesh();
	// The own position's validity and on-mesh test, cached (see c_fNavCacheSlice).
	bool _IsCurrentPositionValid();
	bool _IsOnValidNavMeshCached();
	oCEntityCpntPathfindingProfile* _PathfindingProfile() const;
	// The request bound to the profile's mesh; null when it cannot search.
	oCDetourRequest* _NavRequest(oCEntityCpntPathfindingProfile const& pathfinding);
	bool _FindPath(oCDetourRequest& request, oCVec3 const& from, oCVec3 const& to, oCDetourRequestProfile const& profile);
	bool _KillIfInvalid();
	void _StartThrowSpeed(bool byHero);
	void _Rethrow();
	void _EnterThrowed();
	void _UpdateThrowed(float delta);
	// One step of the throw's flight; false once the throw has ended.
	bool _StepThrowed(oCEntityCpntCollisionVolume& volume, float delta);
	void _EnterFlying();
	void _UpdateFlying(float delta);
	void _ExitFlying();
	void _LoseShoes();
	void _OnFlyingCrossDestroy(oCEntity& cross);
	void _UpdateSlip(float delta);
	void _ConnectThrowAttack(bool connect);

	oSK7EnemyState::EType m_eState = oSK7EnemyState::Base;
	oIEntityCpnt* m_apLinks[oSK7EnemyLink::Count] = {};
	oIK7EntityCpntEnemyBehavior* m_pCurrentBehavior = nullptr; // not owned
	oIK7EntityCpntEnemyBehavior* m_pSignalBehavior = nullptr;  // the one whose signals are taken
	oTEntityValueSignal m_aoSignals[oSK7EnemySignal::Count];
	oCEntityCpntValueListener m_aoValues[oSK7EnemyValue::Count];
	oCEntityCpntHitPoint* m_pHitPoint = nullptr; // not owned
	bool m_bInHit = false;                       // inside a hit's damage step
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
	oCVec3 m_v3SpawnPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3LastValidPos = oCVec3(0.f, 0.f, 0.f);
	oCWorldLocator m_aoDeathPoseLocators[3];

	oIK7EnemyAggroAttacker* m_pAggroAttacker = nullptr;    // the attacker link's view; not owned
	oCK7AchievementProgression* m_pAchievements = nullptr; // not owned; the scene's when null
	bool m_bForcedMovePending = false;
	oCVec3 m_v3ForcedMovePos = oCVec3(0.f, 0.f, 0.f);
	float m_fIdleTime = 0.f, m_fIdlePeriod = 0.f; // [Units: s]
	unsigned m_uAttackCount = 0;
	float m_fFleeTime = 0.f;  // [Units: s]
	float m_fStuckTime = 0.f; // [Units: s]
	oCVec3 m_v3StuckLastPos = oCVec3(0.f, 0.f, 0.f);
	float m_fDeadTime = 0.f; // [Units: s]
	oCVec3 m_v3DeathPushDir = oCVec3(0.f, 0.f, 0.f);
	bool m_bLethal = false, m_bLethalHit = false;
	bool m_bCountedStun = false, m_bCountedIce = false, m_bCountedBurn = false;
	bool m_bHasFlown = false;
	float m_fFlyTime = 0.f;    // [Units: s]
	float m_fThrowSpeed = 0.f; // [Units: m/s]
	unsigned m_uPassCount = 0;
	// Delayed position checks.
	bool m_bTimedCheck = false, m_bGroundCheck = false;
	float m_fCheckDelay = 0.f;     // [Units: s]
	float m_fInvalidPosTime = 0.f; // [Units: s]
	float m_fAirTime = 0.f;        // [Units: s] time off the ground of a probing body
	oCDetourRequest m_oNavRequest;
	unsigned m_uNavQueries = 0, m_uStateUpdates = 0;
	struct oSNavCache
	{
		bool m_bSet = false, m_bAnswer = false;
		float m_fTime = 0.f;
		oCVec3 m_av3Keys[4];
	};
	oSNavCache m_oValidCache, m_oMeshCache;
	bool _CacheHit(oSNavCache const& cache, oCVec3 const (&keys)[4]) const;
	oCVec3 m_v3SlipInertia = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SlipDirection = oCVec3(0.f, 0.f, 0.f);
	float m_fSlipSpinRate = 0.f;
	bool m_bSlipping = false;
	float m_fMoveCoeff = 1.f; // the last one published
	// Throw.
	unsigned m_uBounces = 0, m_uThrowTouchCount = 0;
	int m_iSnapsLeft = 0;
	oCEntity* m_pLastTouched = nullptr; // not owned; compared only
	bool m_bThrowAttackConnected = false;
	// Flight.
	bool m_bFlyRising = false;
	float m_fLandingHeight = 0.f;
	oCVec3 m_v3LandingPoint = oCVec3(0.f, 0.f, 0.f);
	oCEntity* m_pFlyingCross = nullptr; // the marker's entity; not owned
	bool m_bHasShoes = true;
	// Shield.
	oCK7EntityCpntEnemySpawner* m_pShieldSpawner = nullptr;
	oCEntity* m_pShield = nullptr; // the spawner's entity; not owned
	bool m_bHasShield = false;
	oCEntityCpntPhysicVolume* m_pShieldPhysicVolume = nullptr;
	oCVec3 m_v3ShieldOffset = oCVec3(0.f, 0.f, 0.f);
};

// The death-pose decision on the three points' ray results: false (the
// fallback) when fewer than minValid found ground; otherwise the rotation
// taking the up axis to the mean of the hit normals.
bool oK7SettleDeathPose(bool const (&hits)[3], oCVec3 const (&normals)[3], unsigned minValid, oCQuaternion& turn);
