#pragma once
// oCK7EntityCpntPipkinController: the dog companion, an entity that belongs
// to the second hero, Gorvald. It reads no input: it follows Gorvald,
// wanders and waits around him when he stands still, barks, roams around
// bones lying near him, fetches badges whose life time runs, and on an
// order from Gorvald's controller runs behind an enemy and bites it. It also
// plays the cinematic moves and animations cinematics ask of a character.
//
// Each behaviour is one member-function state; a state switches its own
// state component (the settings' "States Link" pickers) on at entry and off
// at exit, and publishes where it wants the dog to go on the destination
// value (292772179), which that state's go-to steering follows.
//
//     pre-update  (1000)  the state's update, the badge search, the stuck record
//     post-update (1000)  the vector to Gorvald and his forward axis published
//
// Hits keep the hittable's behaviour; its pre-update runs first, so burning
// and magnetic pulls end on the dog as on any hittable. Every entity the dog
// keeps (chased enemy, tracked bone, listed badges) is listened to for its
// destruction and let go at deactivation. Unresolved pickers and a missing
// Gorvald leave the dog in its state doing nothing. Main thread only.

#include <cstdint>

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCEntityCpntGoToSteering;
class oCEntityCpntGpnDetector;
class oCEntityCpntState;
class oCGlobalPositioningNode;
class oCK7EntityCpntCollectible;
class oCK7EntityCpntCrazyEnemyController;
class oCK7EntityCpntHeroController;
class oCK7EntityCpntSimpleTeleportDoorController;
class oCK7GameScene;
class oCSerializationChangeInfo;

class oCK7EntityCpntPipkinControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinControllerSettings, oCK7EntityCpntHittableSettings, 292752954)
public:
	static constexpr unsigned c_uMinor = 12;
	static constexpr unsigned c_uStateCount = 11;
	static constexpr unsigned c_uSteeringCount = 6;
	static constexpr unsigned c_uDetectorCount = 3;
	// How far Gorvald moves from where he stood when a wander spell began
	// to end it (not stored).
	static constexpr float c_fWanderGorvaldMoveEnd = 0.5f; // [Units: m]

	// The pickers' indices.
	enum EState : unsigned
	{
		Follow,
		Wander,
		CinematicMoveTo,
		CinematicPlayAnim,
		MoveToAttack,
		Attack,
		FollowTrack,
		WaitAtEndTrack, // stored and resolved, used by no state
		Collect,
		Disabled,
		Bark,
	};
	enum ESteering : unsigned
	{
		FollowSteering,
		WanderSteering,
		CinematicMoveToSteering,
		CollectSteering,
		FollowTrackSteering,
		AttackSteering,
	};
	enum EDetector : unsigned
	{
		EnemyDetector,
		CollectibleDetector,
		TrackObjectDetector,
	};

	oCK7EntityCpntPipkinControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// After the hittable settings, each field from the minor that brought
	// it; an older file keeps the defaults of what it lacks. A file whose
	// hierarchy had no hittable level reads the plain component settings
	// there. A refused record (truncated) leaves the plain values as they were.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker const& GetStatePicker(unsigned i) const;
	oCEntityCpntPicker const& GetSteeringPicker(unsigned i) const;
	oCEntityCpntPicker const& GetDetectorPicker(unsigned i) const;

	// "States Link" (state components).
	oCEntityCpntPicker m_oLinkToAIFollow;
	oCEntityCpntPicker m_oLinkToAIWander;
	oCEntityCpntPicker m_oLinkToCinematicMoveTo;
	oCEntityCpntPicker m_oLinkToCinematicPlayAnim;
	oCEntityCpntPicker m_oLinkToAIMoveToAttack;
	oCEntityCpntPicker m_oLinkToAIAttack;
	oCEntityCpntPicker m_oLinkToAIFollowTrack;
	oCEntityCpntPicker m_oLinkToAIWaitAtEndTrack;
	oCEntityCpntPicker m_oLinkToAICollect;
	oCEntityCpntPicker m_oLinkToAIDisabled;
	oCEntityCpntPicker m_oLinkToAIBark;
	// "Cpnt Link": go-to steerings, then positioning-node detectors.
	oCEntityCpntPicker m_oLinkToFollowMoveToSteering;
	oCEntityCpntPicker m_oLinkToWanderMoveToSteering;
	oCEntityCpntPicker m_oLinkToCinematicMoveToSteering;
	oCEntityCpntPicker m_oLinkToCollectMoveToSteering;
	oCEntityCpntPicker m_oLinkToFollowTrackMoveToSteering;
	oCEntityCpntPicker m_oLinkToAttackMoveToSteering;
	oCEntityCpntPicker m_oLinkToEnemyGpn;
	oCEntityCpntPicker m_oLinkToCollectibleGpn;
	oCEntityCpntPicker m_oLinkToTrackObjectGpn;
	// "Pipkin Settings - Idle".
	float m_fMinTimeIdleWaitingLaunch = 4.f; // [Units: s]
	float m_fMaxTimeIdleWaitingLaunch = 7.f; // [Units: s]
	float m_fWanderMinRadius = 0.5f;         // [Units: m] from Gorvald
	float m_fWanderMaxRadius = 3.5f;         // [Units: m]
	float m_fMinTimeIdleWanderLaunch = 8.f;  // [Units: s]
	float m_fMaxTimeIdleWanderLaunch = 15.f; // [Units: s]
	float m_fMinWanderTime = 5.f;            // [Units: s]
	float m_fMaxWanderTime = 15.f;           // [Units: s]
	// "Pipkin Settings - Order".
	float m_fBackAttackAngle = 3.14159265f;  // [Units: rad] the arc behind an enemy the dog bites from
	float m_fWaitTimeAtEndTrack = 4.f;       // [Units: s]
	float m_fSuccessiveAttackCooldown = 1.f; // [Units: s]
	float m_fTryCollectFrequency = 15.f;     // [Units: s] between two badge searches
	// "Pipkin Settings - Error Protection".
	float m_fTeleportDistFromGorvald = 40.f;                   // [Units: m]
	float m_fMaxStuckTimeConsiderDestinationUnreachable = 3.f; // [Units: s]
	float m_fMaxMoveDeltaConsiderStuck = 0.3f;                 // [Units: m]
	float m_fCinematicMoveToTeleportTime = 4.f;                // [Units: s]
	// "Pipkin Settings - HUD": where a dialogue line's speech bubble sits
	// above the dog's position.
	float m_fHudBubbleVerticalOffset = 1.8f; // [Units: m]

private:
	oCEntityCpntPicker* _AllPickers(unsigned i);
	// Set by the hierarchy hook of a file without the hittable level; one read.
	bool m_bLoadingWithoutHittable = false;
};

class oCK7EntityCpntPipkinController : public oCK7EntityCpntHittable,
									   public oCTStateObject<oCK7EntityCpntPipkinController, oSTime const&, 0>,
									   public oIK7CinematicCharacter
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinController, oCK7EntityCpntHittable, 292752955)
public:
	typedef oCK7EntityCpntPipkinControllerSettings S;
	typedef oCTStateObject<oCK7EntityCpntPipkinController, oSTime const&, 0> oTMachine;
	static constexpr int c_iDestinationSignalId = 292772179; // vec3
	static constexpr int c_iIdleWaitSignalId = 293279006;    // bool
	static constexpr int c_iToGorvaldSignalId = 296312234;   // vec3
	static constexpr int c_iGorvaldAxisSignalId = 296312235; // vec3
	static constexpr int c_iUpdatePriority = 1000;
	static constexpr float c_fMinSquareLength = 3e-6f;
	static constexpr float c_fAttackOffset = 0.6f; // [Units: m] behind the enemy
	static constexpr float c_fBiteApproach = 1.2f; // [Units: m/s] while the bite plays
	static constexpr int c_iCollectibleBadge = 0;  // collectible kinds
	static constexpr int c_iCollectibleBone = 6;

	oCK7EntityCpntPipkinController() = default;
	oCK7EntityCpntPipkinControllerSettings const& DogSettings() const { return GetSettingsAs<oCK7EntityCpntPipkinControllerSettings>(); }

	// --- life cycle ------------------------------------------------------------------
	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const&, oCDebugDrawInfo const&) const override {}

	// --- the heroes, the scene, doors and cinematics ---------------------------------
	// An enemy found: the chase starts on it (forced, from any state) and
	// true; none: a bark request and false.
	bool ExecuteOrder();
	// Only while following or wandering.
	void RequestBark();
	void DisablePipkin();
	void EnablePipkin();
	// On: the idle timers restart; following then neither runs them nor
	// looks for bones.
	void SetStayStill(bool still);
	bool IsStayingStill() const { return m_bStayStill; }
	// Only while following, only through a door that lets computer-driven
	// characters through: to the target door's exit, orientation kept.
	void UseDoor(oCK7EntityCpntSimpleTeleportDoorController* door);
	bool IsBusy() const;
	oCEntity* GetGorvald() const;

	// --- cinematic character ---------------------------------------------------------
	bool CinematicMoveToIsCurrentlyInThisState() const override;
	bool CinematicPlayAnimIsCurrentlyInThisState() const override;
	oCEntity* _CinematicCharacterGrabEntity() override { return GetEntity(); }
	void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override;
	void _CinematicCharacterChangeStateToTheStandardState() override;
	void _CinematicMoveToLaunchState(bool force) override;
	bool _CinematicMoveToIsAtDestination() override;
	oIEntityCpnt* _CinematicMoveToGetStateComponent() override;
	void _CinematicPlayAnimLaunchState(bool force) override;
	oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override;
	float _CinematicMoveToGetDefaultToTeleportTime() const override;

	// --- states (oK7PipkinControllerStates.cpp) --------------------------------------
	void _AIStateFollow(oStateEvent::EType event, oSTime const& time);
	void _AIStateWander(oStateEvent::EType event, oSTime const& time);
	void _AIStateBark(oStateEvent::EType event, oSTime const& time);
	void _AIStateFollowTrack(oStateEvent::EType event, oSTime const& time);
	void _AIStateCollect(oStateEvent::EType event, oSTime const& time);
	void _AIStateMoveToAttack(oStateEvent::EType event, oSTime const& time);
	void _AIStateAttack(oStateEvent::EType event, oSTime const& time);
	void _AIStateDisabled(oStateEvent::EType event, oSTime const& time);
	void _CinematicStateMoveTo(oStateEvent::EType event, oSTime const& time);
	void _CinematicStatePlayAnim(oStateEvent::EType event, oSTime const& time);
	// The current state's name ("" without one).
	char const* GetStateName() const;

	// Searches.
	bool _LookForTrack();
	bool _LookForBadges();
	oCK7EntityCpntCrazyEnemyController* _LookForEnemies();
	static bool _FaceGorvaldBetter(oCEntity const& gorvald, oCEntity const& a, oCEntity const& b);
	oCK7EntityCpntCollectible* _GetClosestCollectible() const;
	// Timers and protection.
	void _IdleInitTimer();
	void _IdleUpdateTimerAndStartWaitOrWanderIfNeeded(oSTime const& time);
	void _StuckProtectionUpdate();
	void _StuckProtectionReset();
	bool _StuckProtectionIsStuck() const;
	// The chase.
	void _InitChaseTarget(oCK7EntityCpntCrazyEnemyController& enemy);
	void _EndChaseTarget();
	// Not dead, not asleep, not flying: what a chase needs of its enemy.
	static bool _CanBeChased(oCK7EntityCpntCrazyEnemyController const& enemy);
	bool _IsTargetStillValid() const;
	bool _UpdateChaseTarget(oSTime const& time);

	// --- read access -----------------------------------------------------------------
	oCVec3 const& GetDestination() const { return m_v3Destination; }
	bool GetIdleWait() const { return m_bIdleWait; }
	oCK7EntityCpntCrazyEnemyController* GetTargetEnemy() const { return m_pTargetEnemy; }
	oCVec3 const& GetAttackOffset() const { return m_v3AttackOffset; }
	oCK7EntityCpntCollectible* GetTrackedObject() const { return m_pTrackedObject; }
	oCK7EntityCpntCollectible* GetCollectTarget() const { return m_pCollectTarget; }
	oCTVector<oCEntity*> const& GetBadges() const { return m_apBadges; }
	float GetLastBadgeSearchTime() const { return m_fLastBadgeSearchTime; }
	float GetStillTime() const { return m_fStillTime; }
	float GetNextIdleWaitTime() const { return m_fNextIdleWaitTime; }
	float GetNextWanderTime() const { return m_fNextWanderTime; }
	float GetWanderDuration() const { return m_fWanderDuration; }
	oIEntityCpnt* GetStateCpnt(unsigned i) const { return i < S::c_uStateCount ? m_apStates[i] : nullptr; }
	oCEntityCpntGoToSteering* GetSteering(unsigned i) const { return i < S::c_uSteeringCount ? m_apSteerings[i] : nullptr; }
	oCEntityCpntGpnDetector* GetDetector(unsigned i) const { return i < S::c_uDetectorCount ? m_apDetectors[i] : nullptr; }
	oCTVector<oCGlobalPositioningNode const*> const& GetDetectedBuffer() const { return m_aDetected; }
	// What the scene's events asked (the scene's tests read it).
	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCK7GameScene* _Scene() const;
	oCK7EntityCpntHeroController* _GorvaldController() const;
	oSTime _SceneTimeRecord() const;
	float _SceneNow() const;
	void _SwitchState(unsigned state, bool on) const;
	void _Publish(oCVec3 const& destination);
	void _PublishIdleWait(bool wait);
	bool _IsAtDestination(unsigned steering) const;
	bool _HoldsPath(unsigned steering) const;
	void _Face(oCVec3 const& direction);
	void _BackToFollow(oSTime const& time);
	void _ShowPanel(bool visible) const;
	// The detector's nodes into the shared buffer (switched on for the query).
	oCTVector<oCGlobalPositioningNode const*> const& _Detect(unsigned detector);
	static oCEntity* _OwnerEntity(oCGlobalPositioningNode const& node);
	// Wander.
	void _PublishWanderPoint();
	float _Random(float a, float b) const;
	// Bones.
	void _DropTrackedObject();
	void _TrackedObjectDestroyed(oCEntity& entity);
	void _SetNewDestinationAroundTrackedObject();
	// Badges.
	void _ClearBadges();
	void _RemoveBadge(oCEntity& entity);
	void _CollectibleDestroyed(oCEntity& entity);
	// The chase.
	void _TargetAttackDestroyed(oCEntity& entity);
	void _DrawAttackOffset();
	void _UpdateAttackingTarget(oSTime const& time);

	oTEntityValueSignal m_oDestinationSignal;
	oTEntityValueSignal m_oIdleWaitSignal;
	oTEntityValueSignal m_oToGorvaldSignal;
	oTEntityValueSignal m_oGorvaldAxisSignal;
	oCVec3 m_v3Destination = oCVec3(0.f, 0.f, 0.f);
	bool m_bIdleWait = false;
	oIEntityCpnt* m_apStates[S::c_uStateCount] = {};
	oCEntityCpntGoToSteering* m_apSteerings[S::c_uSteeringCount] = {};
	oCEntityCpntGpnDetector* m_apDetectors[S::c_uDetectorCount] = {};
	bool m_bStayStill = false;
	bool m_bRegistered = false;
	// Idle.
	float m_fStillTime = 0.f;        // [Units: s]
	float m_fNextIdleWaitTime = 0.f; // [Units: s]
	float m_fNextWanderTime = 0.f;   // [Units: s]
	// Wander.
	float m_fWanderTime = 0.f;     // [Units: s]
	float m_fWanderDuration = 0.f; // [Units: s]
	oCVec3 m_v3WanderGorvaldStart = oCVec3(0.f, 0.f, 0.f);
	// Chase.
	oCK7EntityCpntCrazyEnemyController* m_pTargetEnemy = nullptr; // not owned; cleared with its entity
	oCEntity* m_pTargetEnemyEntity = nullptr;                     // listened to
	oCVec3 m_v3AttackOffset = oCVec3(0.f, 0.f, -c_fAttackOffset);
	float m_fBiteCooldown = 0.f; // [Units: s]
	bool m_bSwitchingAttack = false;
	// Bone track.
	oCK7EntityCpntCollectible* m_pTrackedObject = nullptr; // not owned
	oCEntity* m_pTrackedEntity = nullptr;                  // listened to
	float m_fTimeAtPoint = 0.f;                            // [Units: s]
	// Badges.
	oCTVector<oCEntity*> m_apBadges; // each listened to
	oCK7EntityCpntCollectible* m_pCollectTarget = nullptr;
	oCEntity* m_pCollectTargetEntity = nullptr;
	float m_fLastBadgeSearchTime = 0.f; // [Units: s]
	// Stuck protection.
	float m_fLastProgressTime = 0.f; // [Units: s]
	oCVec3 m_v3LastProgressPosition = oCVec3(0.f, 0.f, 0.f);
	// The detectors' answers: one buffer, kept between frames.
	oCTVector<oCGlobalPositioningNode const*> m_aDetected;
};
