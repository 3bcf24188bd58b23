#pragma once
// oCK7EntityCpntHeroController: the component that makes an entity one of
// the two heroes (the second's settings set m_bIsGorvald). It runs two
// machines of member-function states: the player machine while a player
// drives the hero, the partner machine while the computer does in solo
// play; exactly one has a state while the controller is active. Its frame:
//
//     Link        scene flags (two players, first pad), the inputs' choice,
//                 the settings' pickers resolved (52 state components)
//     Activate    registered with the scene, key actions added, a machine
//                 started, speed tracking reset, signals and HUD set
//     PreUpdate   (1000) sticks and the move direction published, the
//                 machines updated, timers, inputs read, speed tracked
//     PostUpdate  (1000) carrying, slip and the second player's checks
//
// Inputs: 22 key actions and two virtual sticks bound to the keyboard, a
// pad or both by the input configuration (0-3 a pad, 4 the keyboard, 5
// none); solo and co-op play and the heroes' swap in solo play. Locomotion:
// the move state, the walking test, the move coefficient, the idle signal
// and the averaged velocity. Cinematic states: the cinematic-character
// mix-in's move-to and play-animation states on whichever machine drives
// the hero, left for the standard state (oK7HeroControllerCinematic.cpp).
// The partner machine's follow state (oK7HeroControllerPartner.cpp): the
// waiting animations, the far flag and the too-far protection. The
// interactions (oK7HeroControllerInteract*.cpp): carrying, activable
// objects with levers, cranks and walks to a spot, doors, collecting. States of
// later topics are not built: what the frame would ask of them is recorded
// (m_oCalls for activation, m_oFrameCalls for the last pre-update).
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputPad.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Render/Scene/oWorldLocator.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerSettings.h"
#include "Tarn/Heroes/Controller/oK7HeroNavSearch.h"
#include "Tarn/Heroes/Controller/oK7Vec3Accumulator.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h" // the dog: its users reach it here too
#include "Tarn/Scene/oK7CallRecord.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

class oCDetourNavMeshByTiles;
class oCEntityCpntGoToSteering;
class oCEntityCpntPathfindingProfile;
class oCEntityCpntGpnDetector;
class oCEntityCpntHitPoint;
class oCGameNamedEvent;
class oCGlobalPositioningNode;
class oCK7EntityCpntCrazyEnemyController;
class oCK7EntityCpntDamage;
class oCGameObject;
class oCK7EntityCpntPhysic;
class oCK7EntityCpntActivable;
class oCK7EntityCpntSimpleTeleportDoorController;
class oCK7GameScene;

// The random draws of the heroes (idle delays): one seeded generator, given
// its start seed by each game scene's start (a level plays the same draws
// whatever ran before it in the process).
class oCK7HeroRandom
{
public:
	static constexpr uint32_t c_uStartSeed = 1u;
	static void Seed(uint32_t seed) { s_uState = seed ? seed : 1u; }
	// A pseudo-random integer (xorshift32).
	static uint32_t Next()
	{
		uint32_t x = s_uState;
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		s_uState = x;
		return x;
	}
	// (r mod 1000) x 0.001.
	static float Fraction() { return float(Next() % 1000u) * 0.001f; }

private:
	static inline uint32_t s_uState = c_uStartSeed;
};

class oCK7EntityCpntHeroController : public oCK7EntityCpntHittable,
									 public oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 0u>,
									 public oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 1u>,
									 public oIK7CinematicCharacter
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroController, oCK7EntityCpntHittable, 268144990)
public:
	typedef oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 0u> oTPlayerMachine;
	typedef oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 1u> oTPartnerMachine;
	typedef void (oCK7EntityCpntHeroController::*oTState)(oStateEvent::EType, oSTime const&);

	static constexpr unsigned c_uKeyActionCount = 22;
	static constexpr unsigned c_uStateCpntCount = 52;
	static constexpr int c_iPriority = 1000;
	// Input configurations.
	static constexpr int c_iConfigKeyboard = 4;
	static constexpr int c_iConfigNone = 5;
	// Every value signal the controller publishes (GrabValueSignal), in the
	// order of its table.
	static constexpr int c_aiValueSignalIds[40] = {268144973, 268144977, 274004688, 275412757, 275475499, 277828773, 277831230, 277831232,
		277831235, 292408184, 292408185, 278778957, 278859481, 279971416, 280157795, 280161793, 283173770, 288084325, 288623415, 289320793,
		290535441, 291220274, 292346771, 293273062, 295882478, 297188363, 297866544, 297866545, 297866546, 297866547, 297866548, 297866549,
		297866550, 297866551, 298911859, 303311519, 303553721, 305996653, 306233380, 308066067};
	// Value signals of the frame, the inputs and the locomotion.
	enum ESignal : int
	{
		LeftStick = 268144973,
		RightStick = 268144977,
		PlayerMachineStarted = 275475499,
		MachinePriority = 278778957,
		DolmarAvailable = 278859481,
		MoveCoeff = 279971416,
		PotionActive = 288623415,
		MoveDirection = 290535441,
		AutoSnapRange = 291220274,
		Walking = 292346771,
		Idle = 293273062,
		ObjectCarried = 298911859,
		InputsActive = 303553721,
		Slipping = 305996653,
		ProgressionComplete = 308066067,
	};
	// The key actions in member order; the keyboard control of each is its
	// index + 4 (oSK7KeyboardControl).
	enum EKeyAction : unsigned
	{
		CarryObject,
		Interact,
		Attack,
		Dash,
		DolmarCrush,
		SwitchMainCharacter,
		Lurk,
		GiverOrder,
		ComboMode,
		ComboPowerCharge,
		ComboUppercut,
		ComboSwing,
		Combo360,
		ComboGrabEnemy,
		ChangeDolmarMode,
		SetDolmarRock,
		SetDolmarFire,
		SetDolmarIce,
		SetDolmarMagnetic,
		UsePipkin,
		DrinkPotion,
		Walk,
	};

	oCK7EntityCpntHeroController();
	oCK7EntityCpntHeroControllerSettings const& HeroSettings() const { return GetSettingsAs<oCK7EntityCpntHeroControllerSettings>(); }
	bool IsGorvald() const;

	// --- life cycle ------------------------------------------------------------------
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// --- frame -----------------------------------------------------------------------
	oCEntity* GetPartner() const;
	oCK7EntityCpntHeroController* GrabPartnerHeroController() const;
	bool IsBusy() const { return m_bPlayerMachineActive ? _PlayerIsBusy() : m_bPartnerBusy; }
	// Driven by a player's pad rather than by the partner machine.
	bool IsPlayerDriven() const { return m_bPlayerMachineActive; }
	void InitializePlayerStateMachine(oSTime const& time);
	void InitializeAIStateMachine(oSTime const& time);
	void SwitchToPlayerStateMachine(oSTime const& time);
	void SwitchToAIStateMachine(oSTime const& time);
	void ChangeStateToDefault();
	void RestartCurrentStateIfIdle();
	// Costume 0 to 2; another value changes nothing. A geometry still
	// loading is applied when its load ends.
	void UpdateCostume(oSK7PlayerCostume::EType costume);
	// The progression's costume for this hero.
	void UpdateCostume();
	void ChangeCostumeGeometry(oCTResourceRef<oCGeometry> const& geometry);
	bool IsOnInvalidZoneForSavingTheLastValidPosition() const;
	oTPlayerMachine& PlayerMachine() { return *this; }
	oTPartnerMachine& PartnerMachine() { return *this; }
	oTState GetPlayerState() const { return oTPlayerMachine::GetCurrentState(); }
	oTState GetPartnerState() const { return oTPartnerMachine::GetCurrentState(); }
	// The name of a machine's current state ("" without one).
	char const* GetPlayerStateName() const;
	char const* GetPartnerStateName() const;
	// The settings' picker of state component i (0 the move state, 3 the
	// partner's follow, 11 carrying; the settings' stored order).
	static oCEntityCpntPicker& GrabStatePicker(oCK7EntityCpntHeroControllerSettings& settings, unsigned i);
	oIEntityCpnt* GetStateCpnt(unsigned i) const { return i < c_uStateCpntCount ? m_apStateCpnts[i] : nullptr; }
	unsigned CountResolvedStateCpnts() const;

	// The states of this frame; later topics add theirs.
	void _PlayerStateMove(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateCarryObject(oStateEvent::EType event, oSTime const& time);
	void _AIStateFollow(oStateEvent::EType event, oSTime const& time);

	// --- cinematic states --------------------------------------------------------------
	// Each forwards to its common state: enter, update and leave to the
	// mix-in's, the leave then clears the interrupt flags.
	void _PlayerStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time);
	void _AIStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time);
	void _AIStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time);
	void _CommonStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time);
	void _CommonStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time);
	bool CinematicMoveToIsCurrentlyInThisState() const override;
	bool CinematicPlayAnimIsCurrentlyInThisState() const override;
	oCEntity* _CinematicCharacterGrabEntity() override { return GetEntity(); }
	void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override;
	// The player machine's move state (a player hero at exactly 0 hit points
	// revived first), else the partner machine's follow state.
	void _CinematicCharacterChangeStateToTheStandardState() override;
	float _CinematicMoveToGetDefaultToTeleportTime() const override;
	// On the machine that has a state; nothing without one.
	void _CinematicMoveToLaunchState(bool force) override;
	// The settings' go-to steering has arrived; false without one.
	bool _CinematicMoveToIsAtDestination() override;
	oIEntityCpnt* _CinematicMoveToGetStateComponent() override;
	void _CinematicPlayAnimLaunchState(bool force) override;
	oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override;

	// --- partner machine (oK7HeroControllerPartner.cpp) -------------------------------
	// The position-error timer and the counters; the target at the partner.
	void _InitializeAIParameters();
	// The target at the partner's position (the hero's own without one),
	// raised; the partner's position remembered.
	void _AIComputePositionAroundPlayerInitialize();
	// The waiting animation's timer and signal; true once it is due.
	bool _AITryLaunchWaitingAnim(oSTime const& time);
	// The partner's position raised, the far flag with its hysteresis.
	void _AIUpdateFollow();
	// Too far for too long: the teleports, retried every frame.
	void _AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
	oCVec3 const& GetAITargetPosition() const { return m_v3AITarget; }
	bool IsFarFromPartner() const { return m_bAIFar; }
	float GetAIWaitingDelay() const { return m_fAIWaitDelay; }
	float GetAIPositionErrorTimer() const { return m_fAIPositionErrorTimer; }

	// --- partner machine: attacks and hits (oK7HeroControllerPartnerStates.cpp) --------
	// In combat, attacking allowed, with a partner, once the attack delay has
	// passed since the last attack: the auto-snap attack on a snap target,
	// else the light attack on what the partner's attack-target detector sees.
	void _AITryAttack(oSTime const& time);
	void _AIStateLightAttack(oStateEvent::EType event, oSTime const& time);
	void _AIStateLightAttackAutoSnap(oStateEvent::EType event, oSTime const& time);
	// The next attack's delay, mean +- spread: drawn once per attack.
	void _AIDrawAttackDelay();
	// Both machines' auto-snap enter: the component on, the hero turned and
	// the glide set up towards the snap target.
	void _AutoSnapStateEnter(oIEntityCpnt* cpnt);
	float GetAIAttackDelay() const { return m_fAIAttackDelay; }
	float GetAILastAttackTime() const { return m_fAILastAttackTime; }
	float GetAIAttackTime() const { return m_fAIAttackTime; }

private:
	void _LinkPartner();
	void _UnlinkPartner();
	oIEntityCpnt* m_pAIAutoSnapStateCpnt = nullptr; // borrowed
	oCEntityCpntGpnDetector* m_pAIAttackDetector = nullptr;
	float m_fAILastAttackTime = -1e30f; // scene time; none yet
	float m_fAIAttackTime = 0.f;        // [Units: s] in the current light attack
	float m_fAIAttackDelay = 0.f;       // [Units: s] drawn at each attack

public:
	// --- inputs ----------------------------------------------------------------------
	void AddKeyActionToModule();
	void RemoveKeyActionFromModule();
	oCInputKeyAction* GetKeyFromAction(unsigned type);
	oCInputKeyAction& GrabKeyAction(unsigned i) { return m_aoKeyActions[i]; }
	oCInputVirtualStickState const& GetLeftStickState() const { return m_oLeftStickState; }
	void ConfigInputReset();
	void ConfigInputKeyboard();
	void ConfigInputPad(int padIndex);
	void ConfigInputKeyboardAndPad(int padIndex);
	void ConfigureCheats() {}
	void ApplyConfigInput();
	void ApplyConfigInput(oSK7KeyboardControl::EType) { ApplyConfigInput(); }
	void ConfigSoloCoopInputsAndHUD();
	bool IsUsingKeyboard() const;
	oCVec3 ComputeLeftStickInput();
	oCVec3 ComputeRightStickInput();
	oCVec3 ComputeSmoothedInputForKeyboard(oCVec3 const& direction);
	void ActivateInputs();
	void DeactivateInputs();
	void SetCoopModeOfHeroAndPartner(bool coop);
	void _SwitchSoloCoopOfHeroAndPartner();
	void _SwitchSoloCoop();
	void _SwitchMainCharacter();
	void _SwitchPad();
	void _UpdatePadInputsOnSwitchPads();
	void _SetFirstPadFlag(bool flag);
	void _ManageInputs();
	bool IsSmoothing() const { return m_bSmoothing; }
	float GetSmoothingStep() const { return m_fSmoothingStep; }

	// --- locomotion ------------------------------------------------------------------
	void _InitializeEntitySpeedAndPreviousPosition();
	void _UpdateEntitySpeedAndPreviousPosition(oSTime const& time);
	bool _IsWalking();
	void ComputeMoveCoeff(oSTime const& time);
	bool _MoveToPosition(oCVec3 const& target, float speed, oSTime const& time);
	void _TryToOrientToTargetX0Z(oCVec3 const& target);
	void _TryToOrientXZToAt(oCVec3 const& direction);
	bool _IsOnGround(oCVec3* groundNormal = nullptr) const;
	void _SetStepDownAndMoveAlongSlopeActivated(bool on);
	oCVec3 const& GetAveragedVelocity() const { return m_v3AveragedVelocity; }
	oCVec3Accumulator const& GetVelocityAccumulator() const { return m_oVelocityAccumulator; }
	float GetIdleTimer() const { return m_fIdleTimer; }
	float GetIdleDelay() const { return m_fIdleDelay; }
	float GetPublishedMoveCoeff() const { return m_fPublishedMoveCoeff; }

	// --- health, down, death and revival (oK7HeroControllerHealth.cpp) --------------
	// The scene's calls among these are also recorded in m_oCalls.
	void Heal(float amount);
	void Damage(float amount, bool unused);
	float GetCurrentHealth() const;
	void SetCurrentHealth(float value);
	void ChangeZoneHeal(oSK7GameDifficulty::EType difficulty);
	void SetHealthOnRespawn(oSK7GameDifficulty::EType difficulty);
	// The hit points a respawn gives at that difficulty, of that maximum.
	static float ComputeHealthOnRespawn(float maximum, oSK7GameDifficulty::EType difficulty);
	// False, changing nothing, without hit points or above 0.
	bool RevivePlayer(bool full);
	void SetPlayerDead();
	bool _IsDown() const;
	bool IsDeadOrDown() const;
	void _ActivateFeedbackStateDamagedCpnt();
	void _UpdateHealthDisplay(oCEntityCpntHitPoint& hitPoint);
	void _UpdateHealthDisplay(oCEntityCpntHitPoint& hitPoint, bool animate);
	void _UpdateHealthDisplayWithAnim(oCEntityCpntHitPoint& hitPoint, bool animate);
	void _SetPlayerDown(oCEntityCpntHitPoint& hitPoint);
	void _PlayerStateDown(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateDead(oStateEvent::EType event, oSTime const& time);
	float GetDownTimer() const { return m_fDownTimer; }
	oIEntityCpnt* GetLowHealthFeedback() const { return m_pLowHealthFeedback; }

	// --- falls, slides, slip, swim, geyser shadow (oK7HeroControllerFalls.cpp, -Swim.cpp)
	// The checks and the motion steps serve both machines: a player-driven
	// hero enters the player states, a partner-driven one the partner's. A
	// hero without a physics component never falls nor slides.
	enum EFallSignal : int
	{
		SlideSpeed = 283173770,
		InGeyser = 306233380,
	};
	static constexpr unsigned c_uGeyserShadowMaxRays = 16; // the shadow search's casts per frame
	static constexpr float c_fGeyserShadowRayStep = 0.01f; // [Units: m] past each hit the search goes on from
	bool _SwitchToFallOrSlideStateIfNecessary(oSTime const& time, bool force);
	bool _FallSwitchToFallStateIfNecessary(oSTime const& time);
	void _FallInitializeStateParameters();
	bool _MustIgnoreFallHeight() const;
	bool _SlideSwitchToSlideStateIfNecessary(oSTime const& time, bool force);
	bool _SlideNeedSwitchToSlideState(bool force);
	bool _SlideMustSlideOnCurrentSlope() const;
	bool _IsOnNoSlideGround() const;
	bool _IsOnForceSlideGround() const;
	float _SlideComputeWalkOnSlidingSlopeMoveCoeffMultiplicator() const;
	float _SlideComputeSpeedCoeffDuringTimeLeftBeforeEndingSlide() const;
	static void _SlideClampSpeedDownwardOnFace(oCVec3 const& normal, oCVec3& speed);
	void _SlideClampSpeedValue(oCVec3& speed) const;
	void _SlideStateInitializeParameters(oSTime const& time);
	bool _SlideStateApplySlide(oSTime const& time);
	void _SlideResetWalkingOnSlidingSlopeParameters();
	void _SlideUpdateLastPositionNotWalkingOnSlidingSlope();
	bool _ShouldSlip() const;
	void _SlipUpdateInertia(oSTime const& time);
	void _SlipChangeInertiaDirection(oCVec3 const& inertia) { m_v3SlipInertiaDirection = inertia; }
	// Called by a water volume the hero enters: the float height is the surface's.
	void StartSwimming(float surfaceY);
	bool IsSwimming() const;
	// One frame of floating; true once the swim component stopped.
	bool _SwimUpdate(oSTime const& time, bool partner);
	// Called by a geyser when it starts or stops lifting the hero.
	void SetIsInGeyser(bool inGeyser);
	void _UpdateGeyserState();
	void _ShadowActivate();
	void _ShadowDeactivate();
	void _OnShadowDestroy(oCEntity& entity);
	void _PlayerStateSlide(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateFall(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateFallReception(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSwim(oStateEvent::EType event, oSTime const& time);
	void _AIStateSlide(oStateEvent::EType event, oSTime const& time);
	void _AIStateFall(oStateEvent::EType event, oSTime const& time);
	void _AIStateFallReception(oStateEvent::EType event, oSTime const& time);
	void _AIStateSwim(oStateEvent::EType event, oSTime const& time);
	bool IsWalkingOnSlidingSlope() const { return m_bWalkingOnSlidingSlope; }
	float GetSlopeWalkHeight() const { return m_fSlopeWalkHeight; }
	float GetSlopeWalkSquareDistance() const { return m_fSlopeWalkSquareDistance; }
	oCVec3 const& GetSlideSpeed() const { return m_v3SlideSpeed; }
	float GetSlideEndTimer() const { return m_fSlideEndTimer; }
	float GetFallStartHeight() const { return m_fFallStartHeight; }
	float GetSwimSurface() const { return m_fSwimSurface; }
	float GetTimeInWater() const { return m_fTimeInWater; }
	float GetSlipSpinSpeed() const { return m_fSlipSpinSpeed; }
	bool IsInGeyser() const { return m_bInGeyser; }
	oCEntity* GetShadowEntity() const { return m_pShadowEntity; }
	unsigned GetGeyserShadowRayCount() const { return m_uGeyserShadowRays; }
	// Their state (the states and checks write it).
	bool m_bWasOnGround = false;
	oCVec3 m_v3SlideGroundNormal = oCVec3(0.f, 1.f, 0.f);
	bool m_bWalkingOnSlidingSlope = false;
	float m_fSlopeWalkSquareDistance = 0.f; // [Units: m²] XZ, from the last position off the slope
	float m_fSlopeWalkHeight = 0.f;         // [Units: m] signed, gained since that position
	float m_fSlopeWalkAbsHeight = 0.f;      // [Units: m]
	oCVec3 m_v3LastPositionOffSlidingSlope = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SlideSpeed = oCVec3(0.f, 0.f, 0.f); // [Units: m/s]
	float m_fSlideEndTimer = 0.f;                  // [Units: s] of the slow-down after the slope
	float m_fFallStartHeight = 0.f;
	float m_fSwimSurface = 0.f;
	float m_fSwimVerticalSpeed = 0.f; // [Units: m/s]
	float m_fTimeInWater = 0.f;       // [Units: s]
	float m_fSlipSpinSpeed = 0.f;     // 0 when not spinning
	oCVec3 m_v3LastSlipDirection = oCVec3(0.f, 0.f, 0.f);
	bool m_bInGeyser = false;
	oCEntity* m_pShadowEntity = nullptr; // the entity spawner's first, while it lives
	unsigned m_uGeyserShadowRays = 0;    // casts of the last shadow search

	// --- teleports and navigation-mesh safety (oK7HeroControllerTeleports.cpp) -------
	// Every teleport is false, the hero left where it stands, when no valid
	// place is found (no profile, no mesh, no physics, positions that are
	// not finite). The searches count their path queries against a budget
	// per frame (oK7HeroNavSearch.h); failed automatic attempts wait
	// c_fTeleportRetryDelay before the next.
	static constexpr float c_fTeleportRetryDelay = 0.25f;    // [Units: s]
	static constexpr float c_fCombatZoneRetryDelay = 0.5f;   // [Units: s]
	static constexpr float c_fMidpointSmoothingSpeed = 10.f; // [Units: m/s]
	bool TryToTpInCombatZoneIfBlocked(bool retry);
	void ForceTeleportNearP1_IfAi();
	void ForceTeleportOffScreenNearP1_IfAi();
	void ForceTeleportNearGorvald_IfBrannic();
	void ForceTeleportOffScreenNearGorvald_IfBrannic();
	void ForceTeleportNearBrannic_IfGorvald();
	void ForceTeleportOffScreenNearBrannic_IfGorvald();
	void ForceTeleportPartnerOnHero();
	bool CanSavePositionForRespawn() const;
	bool IsPositionOnValidNavMesh(oCVec3 const& p) const;
	bool IsPositionOnValidNavMeshForRespawn(oCVec3 const& p) const;
	bool IsOnValidAndContinueNavMeshToPartner() const;
	bool IsOnValidAndContinueNavMeshToPartnerWithMoveAllowedOnForbiddenAreas() const;
	bool _ComputeNoRespawnDetourProfile(oCDetourRequestProfile& out) const;
	bool _ComputeMoveOnForbiddenAreasDetourProfile(oCDetourRequestProfile& out) const;
	bool _ComputeAutoTpOffDetourProfile(oCDetourRequestProfile& out) const;
	bool _ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& in, oCDetourRequestProfile& out) const;
	void _PathFindingInitialize();
	void _PathFindingTerminate();
	bool _PathFindingRefreshNavMesh(oCVec3 const* position) const;
	void _PathFindingOnNavMeshChanged(oCDetourNavMeshByTiles const* mesh);
	bool _RefreshNavMeshForFindPath(oCVec3 const& a, oCVec3 const& b) const;
	bool _CanFindPathOnNavMesh(oCVec3 const& a, oCVec3 const& b, oCDetourRequestProfile const& profile) const;
	bool _CanFindPathOnNavMesh(oCVec3 const& a, oCVec3 const& b) const;
	bool _IsOnValidNavMesh(oCVec3 const& p, oCDetourRequestProfile const& profile) const;
	bool _CheckPositionVisibleInCameraFrustum(oCVec3 const& p, float margin) const;
	bool _CheckPositionFullyVisibleInCameraFrustum(oCVec3 const& p, float margin) const;
	// The place around the partner (from: the hero's position by default).
	bool _ComputePositionAroundPartnerIfNecessary(oCVec3& out, bool forced, oCVec3 const* from = nullptr,
		oCVec3 const* partnerOverride = nullptr, oCDetourRequestProfile const* profile = nullptr);
	// The same; without partnerSpot the partner's own spot is no answer.
	bool _AISearchAroundPartner(oCVec3& out, bool forced, oCVec3 const* from, oCVec3 const* partnerOverride,
		oCDetourRequestProfile const* profile, bool partnerSpot);
	bool _TryToTeleportHeroToSafePositionNearPartner(bool markPlayer2, bool cameraBound, oCVec3 const* target = nullptr);
	bool _TryToTeleportHeroAtCameraBouding(bool markPlayer2, float margin, oCVec3 const& target);
	bool _FindPositionYOnCollisions(oCVec3 const& p, float& y) const;
	bool _CanTriggerAutoTeleport() const;
	// Near the partner, near its last valid position, near its last valid
	// position on this hero's mesh: the first that succeeds.
	bool _TryToTeleportNearPartnerPlaces(bool markPlayer2);
	void _RetryToTpInCombatZomeIfBlockedUpdateSystemAndTriggerTpIfNecessary(oSTime const& time);
	void _RetryToTpInCombatZomeIfBlockedResetSystem();
	void _RetryToTpInCombatZomeIfBlockedResetTimerOnly() { m_fCombatZoneRetryTimer = c_fCombatZoneRetryDelay; }
	void _Player2CheckVisibilityAndToggleHudHintAndTeleportIfNecessary();
	// False, the stick read as usual, when it gives no direction.
	bool _Player2CheckAndUpdateAutoPilotOnPathFinding(oCVec3& direction);
	void _UpdatePlayer2DeactivateAutoPilotTimer();
	void _Player2UpdateSmoothedPositionForCameraMidpointAfterTeleport(oSTime const& time);
	void _Player2ResetTeleportParameters();
	// Moving boards: the collision-volume extraction's post-update at once
	// (when active); the physics' sweep from from to to in its sweep mode,
	// the entity left at the hit (0.02 short) or at to.
	void ForceHeroExtractionFromDynamicMovingBoards(oSTime const& time);
	void ForceHeroCollisionTestOnGroundsAndWallsAfterExtractionFromDynamicMovingBoards(oCVec3 const& from, oCVec3 const& to);
	void _ActivateTeleportFeedbackStateWhenDisappearing(bool);
	void _ActivateTeleportFeedbackStateWhenReappearing(bool);
	oCDetourRequest& GrabPathRequest() { return m_oPathRequest; }
	oCK7HeroNavSearch& GrabNavSearch() const { return m_oNavSearch; }
	bool IsMidpointSmoothing() const { return m_bMidpointSmoothing; }
	oCVec3 const& GetSmoothedPosition() const { return m_v3SmoothedPosition; }
	bool IsAutoPilotOn() const { return m_bAutoPilot; }
	float GetAutoPilotTimer() const { return m_fAutoPilotTimer; }
	float GetPlayer2OffScreenTimer() const { return m_fPlayer2OffScreenTimer; }
	bool IsCombatZoneRetryOn() const { return m_bCombatZoneRetry; }
	int GetCombatZoneRetryCount() const { return m_iCombatZoneRetryCount; }

private:
	bool _HasPartnerHero() const;
	oCEntityCpntPathfindingProfile* m_pPathfindingProfile = nullptr; // the settings' pick
	mutable oCDetourRequest m_oPathRequest;
	mutable oCK7HeroNavSearch m_oNavSearch{m_oPathRequest};
	bool m_bPathFindingRegistered = false;
	bool m_bPlayer2TeleportMarker = false;
	bool m_bMidpointSmoothing = false;
	oCVec3 m_v3SmoothedPosition = oCVec3(0.f, 0.f, 0.f);
	float m_fPlayer2OffScreenTimer = 5.f; // [Units: s]
	bool m_bAutoPilot = false;
	float m_fAutoPilotTimer = 7.f; // [Units: s]
	bool m_bCombatZoneRetry = false;
	float m_fCombatZoneRetryTimer = c_fCombatZoneRetryDelay; // [Units: s]
	int32_t m_iCombatZoneRetryCount = 0;

public:
	// --- interactions: carrying, activating, doors, levers, cranks, collecting ------
	// (Controller/oK7HeroControllerInteract*.cpp.) Every entity kept here is
	// paired with its destroyed signal, whose callback forgets it.
	static constexpr int c_iWalkToPointSignal = 295882478; // vec3, the walk-to steering's target
	// The nearest carriable and activable in sight, their prompts shown and
	// hidden by named events.
	void _UpdateInteractionObjectAtRange();
	void _UpdateCollect();
	// True when the key press was used.
	bool _ActivableTryActivateObject();
	bool _CarryObjectTryToGrabAnObject();
	// The controller chooses the place: ahead, against a wall, over a hole
	// or on the slope ahead. The scene's forced drop comes here.
	void DropCarriedObject(bool activatePhysics);
	// At the position, 0.05 back towards the hero; the origin is a position
	// like any other.
	void DropCarriedObject(bool activatePhysics, oCVec3 const& position);
	bool _CarryObjectIsAbleToCarryObject() const;
	void _CarryObjectUpdatePosition();
	// The settings' stone locator's world matrix; false while it is unbound.
	bool GetCarryMatrix(oCMatrix4& matrix) const;
	// Called by a door that detects the hero (and for its partner).
	void UseDoor(oCK7EntityCpntSimpleTeleportDoorController* door);
	void _DoorDestroyed(oCEntity& entity);
	void _CarryObjectOnEntityDestroyed(oCEntity& entity);
	void _CarriableObjectInRangeOnEntityDestroyed(oCEntity& entity);
	void _ActivableObjectInRangeOnEntityDestroyed(oCEntity& entity);
	void _CarryObjectSubscribeToEntityDestroyedCallback();
	void _CarryObjectUnsubscribeToEntityDestroyedCallback();
	void _CarriableObjectInRangeSubscribeToEntityDestroyedCallback();
	void _CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback();
	void _ActivableObjectInRangeSubscribeToEntityDestroyedCallback();
	void _ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback();
	void _PlayerStateWalkToLever(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateUseLever(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateUseCrank(oStateEvent::EType event, oSTime const& time);
	// On whichever machine runs the hero.
	void _CommonStateUseDoor(oStateEvent::EType event, oSTime const& time);
	oCEntity* GetCarriedObject() const { return m_pCarriedObject; }
	oCEntity* GetCarriableInRange() const { return m_pCarriableInRange; }
	oCEntity* GetActivableInRange() const { return m_pActivableInRange; }
	oCK7EntityCpntActivable* GetCurrentActivable() const { return m_pCurrentActivable; }
	oCK7EntityCpntSimpleTeleportDoorController* GetCurrentDoor() const { return m_pCurrentDoor; }
	bool IsWalkingOutOfDoor() const { return m_bDoorWalkingOut; }
	oCVec3 const& GetWalkToPoint() const { return m_v3WalkToPoint; }
	oCQuaternion const& GetWalkToOrientation() const { return m_qWalkToOrientation; }
	oCVec3 const& GetCarriedOffset() const { return m_v3CarriedOffset; }

private:
	// Interactions.
	void _InteractLink();
	void _InteractUnlink();
	void _InteractDeactivate();
	void _InteractPostUpdate();
	static char const* _InteractStateName(oTState state);
	oCEntity* _FindObjectInSight(oCEntityCpntGpnDetector* detector, float height) const;
	void _CarryObjectDrop(bool activatePhysics, oCVec3 const* position);
	static oCK7EntityCpntActivable* _ActivableOf(oCEntity* entity);
	// The entity of a node published by an entity component, or null.
	static oCEntity* _GpnOwnerEntity(oCGlobalPositioningNode const& node);
	// The component in use, paired with its entity's destroyed signal.
	void _KeepCurrentActivable(oCK7EntityCpntActivable* activable);
	void _ForgetCurrentActivable();
	void _CurrentActivableOnEntityDestroyed(oCEntity& entity);
	void _WalkToLeverEnd(oSTime const& time);
	// The door in use, paired with its entity's destroyed signal.
	void _KeepCurrentDoor(oCK7EntityCpntSimpleTeleportDoorController* door);
	void _ForgetCurrentDoor();
	void _DoorTargetDestroyed(oCEntity& entity);
	void _DoorDefaultState(oSTime const& time);
	bool _IsDoorBlackScreenHero() const;
	void _DoorBlackScreen(bool visible);
	oCEntity* m_pCarriedObject = nullptr;
	oCEntity* m_pCarriableInRange = nullptr;
	oCEntity* m_pActivableInRange = nullptr;
	oCK7EntityCpntActivable* m_pCurrentActivable = nullptr; // on the activable in range's entity, or the lurk object
	oCEntity* m_pCurrentActivableEntity = nullptr;          // its entity, whose destroyed signal forgets it
	oCVec3 m_v3CarriedOffset = oCVec3(0.f, 0.f, 0.f);       // hero frame
	oCK7EntityCpntSimpleTeleportDoorController* m_pCurrentDoor = nullptr;
	oCEntity* m_pCurrentDoorEntity = nullptr;
	oCK7EntityCpntSimpleTeleportDoorController* m_pDoorTarget = nullptr; // the current door's, as it was taken
	oCEntity* m_pDoorTargetEntity = nullptr;
	bool m_bDoorWalkingOut = false;
	bool m_bDoorBlackScreen = false; // shown by this hero's walk, not hidden yet
	oCVec3 m_v3WalkToPoint = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qWalkToOrientation;
	float m_fWalkToTimeout = 0.f;   // [Units: s]
	bool m_bWalkToSearched = false; // the walk's steering had a frame to search its path
	oCEntityCpntGpnDetector* m_pCarryDetector = nullptr;
	oCEntityCpntGpnDetector* m_pActivableDetector = nullptr;
	oCEntityCpntGpnDetector* m_pCollectDetector = nullptr;
	oCEntityCpntGoToSteering* m_pWalkToSteering = nullptr;
	oCWorldLocator m_oCarryObjectLocator;
	oCWorldLocator m_oCarryStoneLocator;

public:
	// --- potion, standing stone and dog orders -----------------------------------------
	// (Controller/oK7HeroControllerPotion.cpp, ...Dolmar.cpp, ...Pipkin.cpp.) Brannic
	// drinks potion portions that speed him up for a while; Gorvald loads and
	// crushes the scene's standing stone, picks its element on a wheel and
	// orders the dog, paid from a gauge that refills over time. The scene's
	// calls among these are also recorded in m_oCalls.
	static constexpr unsigned c_uDolmarHandleCarried = 2; // the stone's handle state on Gorvald's back
	// Potion.
	void _ActivatePowerPotion();
	void _PlayerStateDrinkPotion(oStateEvent::EType event, oSTime const& time);
	void _PotionActivate();
	void _PotionDeactivate();
	void _PotionUpdateTimer();
	// The larger of count and the settings' maximum.
	void SetPotionMax(int count);
	// Cut to the maximum.
	void SetPotionPortionCount(unsigned count);
	void IncrementPotionPortion(int count);
	void LockPotion(bool lock);
	bool IsPotionActive() const { return m_bPowerPotionActive; }
	float GetPotionTimer() const { return m_fPotionTimer; }
	// Standing stone.
	void CheckDolmarAndCpnts();
	void _CheckDolmarAndCpnts(bool check);
	void SetDolmarAvailable(bool available);
	void _DolmarStartLoading();
	void _PlayerStateLoadDolmar(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateCrushDolmar(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateGrabDolmar(oStateEvent::EType event, oSTime const& time);
	void _DolmarCrushStateInitializeParameters();
	void _DolmarCrushStateActivateDolmarAOEWhenCrushed();
	void ChangeStateToGrabDolmar();
	bool _DolmarIsGorvaldAndLoadingDolmar() const;
	void _ToggleChangeDolmarMode();
	void _DisableChangeDolmarMode();
	void _ChangeDolmarElementSetDolmarRock() { _ChangeDolmarElement(oSK7DolmarElementalState::Rock); }
	void _ChangeDolmarElementSetDolmarIce() { _ChangeDolmarElement(oSK7DolmarElementalState::Ice); }
	void _ChangeDolmarElementSetDolmarMagnetic() { _ChangeDolmarElement(oSK7DolmarElementalState::Magnetic); }
	void _ChangeDolmarElementSetDolmarFire() { _ChangeDolmarElement(oSK7DolmarElementalState::FireLight); }
	// The element keys while the wheel is open (from _ManageInputs).
	void _DolmarElementKeys();
	oCEntity* GetDolmarEntity() const { return m_pDolmarEntity; }
	oCK7EntityCpntDolmarController* GetDolmarController() const { return m_pDolmarController; }
	bool IsDolmarElementWheelOpen() const { return m_bDolmarWheelOpen; }
	float GetDolmarCrushTimer() const { return m_fDolmarCrushTimer; }
	float GetDolmarCharge() const { return m_fDolmarCharge; }
	bool IsDolmarFired() const { return m_bDolmarFired; }
	// Listened to by the stone: carry it (true) or put it down; its element.
	oCTCallSignal1<bool> m_oCarryDolmarSignal;
	oCTCallSignal1<oSK7DolmarElementalState::EType> m_oDolmarElementalStateSignal;
	// Dog orders.
	void _GiveOrderToPipkin();
	bool _PipkinCanBeUsed() const;
	void _PipkinOnUse();
	void _PipkinGaugeUpdate(oSTime const& time);

private:
	void _SpecialsLink();
	void _SpecialsUnlink();
	// A potion or stone state's name, or null for another state.
	static char const* _SpecialsStateName(oTState state);
	void _ChangeDolmarElement(oSK7DolmarElementalState::EType element);
	bool _DolmarCarried() const;
	float m_fPotionTimer = 0.f; // [Units: s] left of the effect
	oCEntityCpntValueListener m_oPotionDuration;
	oCEntity* m_pDolmarEntity = nullptr;                           // the scene's, looked up each pre-update
	oCK7EntityCpntDolmarController* m_pDolmarController = nullptr; // the same
	float m_fDolmarCrushTimer = 0.f;                               // [Units: s] charging
	float m_fDolmarKeyHeldTime = 0.f;                              // [Units: s] the crush key held since loading began
	float m_fDolmarCharge = 0.f;                                   // [Units: s] handed to the stone at the crush
	bool m_bDolmarFired = false;
	bool m_bDolmarWheelOpen = false;
	oIEntityCpnt* m_pDolmarCrushAnimClip = nullptr; // borrowed: its end slams the stone

public:
	// --- the scene's calls (later topics: recorded) ----------------------------------
	void StopVibration(bool flag) { m_oCalls.Add("StopVibration", flag ? 1.f : 0.f); }
	// A vibration request: it moves no pad (recorded with its strength).
	void VibrateController(float strength, float duration, unsigned pad, bool positional, oCVec3 const& position, float radius)
	{
		m_oCalls.Add("VibrateController", strength);
	}
	// Where the arena camera sees this hero: in solo play, down or dead,
	// where it went down; player two's hero, while its midpoint smoothing
	// runs after a teleport, the smoothed position; else the physics' last
	// valid position when asked for and the hero has a physics component;
	// else the entity's position.
	oCVec3 GetHeroSmoothedPositionForArenaCameraMidpoint(bool usePhysics) const;
	// The gauge and potion values; each setter writes through to the
	// persistent record at once (when the entity has one of the hero's).
	void SetComboGaugeMaxSup(float value);
	void SetComboGaugeAutoRegenSup(float value);
	void SetComboGauge(float value);
	void SetPipkinGauge(float value);
	float GetComboGauge() const { return m_fComboGauge; }
	float GetComboGaugeMax() const { return m_fComboGaugeMax; }
	float GetComboGaugeAutoRegenMax() const { return m_fComboGaugeAutoRegenMax; }
	float GetPipkinGauge() const { return m_fPipkinGauge; }
	float GetComboGaugeMaxSup() const { return m_fComboGaugeMaxSup; }
	float GetComboGaugeAutoRegenSup() const { return m_fComboGaugeAutoRegenSup; }
	unsigned GetPotionPortionCount() const { return m_uPotionPortionCount; }
	unsigned GetPotionMax() const { return m_uPotionMax; }
	void UpdateComboUpgradeSignals();
	void _ComboCheckAvailableSpecial();

	// --- fighting: hit reaction, light attacks, combos, dash -------------------------
	// (Controller/oK7HeroControllerHitReaction.cpp, ...Attacks.cpp, ...Combos.cpp,
	// ...Dash.cpp; the frame calls their timers.)
	typedef oCTVector<oCGlobalPositioningNode const*> oTGpnList;
	enum EFightSignal : int
	{
		LightAttackIndex = 277828773,
		HasNoFocusTarget = 280157795,
		HasFocusTarget = 280161793,
		UppercutLoaded = 288084325,
		UppercutLoadingValue = 289320793,
		GrabValue = 297188363,
	};
	static constexpr int c_aiLightAttackIndexSignals[5] = {277831230, 277831232, 277831235, 292408184, 292408185};

	// Hit reaction.
	void Hit(oCEntityHitData const& hit) override;
	void _SetStateStun(float duration);
	void _SetStateInterruptByHit();
	void _ResetInterruptInfos() { _ClearInterrupts(); }
	void _AllowInterruptByEverything();
	void _AllowInterruptByEverythingAfterEvent();
	void _InterruptCurrentStateByLeftStickIfAskedAndAllowed(oSTime const& time);
	void _UpdateInvulnerabilityTimer(oSTime const& time);
	void _StartFreezeFrame(float);
	void _UpdateTimerFreezeFrame();
	void _EndFreezeFrame();
	void ActivateAggroTarget();
	void DeactivateAggroTarget();
	int ComputeAggroTargetNbTotalRemainingAttackerSlot() const;
	void _UpdateVibration(oSTime const&) {}
	void _PlayerStateHit(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateStunned(oStateEvent::EType event, oSTime const& time);
	void _AIStateHit(oStateEvent::EType event, oSTime const& time);
	bool IsPlayerState(oTState state) const { return m_bPlayerMachineActive && oTPlayerMachine::IsCurrentState(state); }
	// Once the state's component stopped (its animation ended): a fall or
	// a slide when the ground asks for one, else back to the move state.
	void _MoveOnceStopped(oIEntityCpnt const* cpnt, oSTime const& time);

	// Light attacks, auto-snap and auto-focus.
	void _LightAttack();
	int _LightAttacksGetAvailableCombosCount() const;
	void _LightAttackCallComboCount(int index);
	void _LightAttacksUpdateComboTimer(oSTime const& time);
	bool _TryToComputeBestTargetAutoSnap();
	void _AutoSnapSortGpnByBestFacing(oTGpnList const& nodes, float maxAngle, oTGpnList& sorted) const;
	bool _AutoSnapFaceBetter(oCGlobalPositioningNode const& candidate, oCGlobalPositioningNode const& placed, float maxAngle) const;
	// Score of a node (false without an owner position).
	bool _AutoSnapScore(oCGlobalPositioningNode const& node, float maxAngle, float& score) const;
	// The detector's current max angle in radians (stored data may hold degrees).
	float _AutoSnapMaxAngle(unsigned detector) const;
	void _AutoSnapInitializeStateParameters();
	bool _AutoSnapStateApplyAutoSnap(oSTime const& time);
	bool _AutoFocusUpdateTargetGpnForAttack();
	void _AutoFocusTryToOrientToTargetGpn() { _AutoFocusTryToOrientToGpn(m_pFocusTarget); }
	void _AutoFocusTryToOrientToGpn(oCGlobalPositioningNode const* node);
	void _UpdateTargetGpn(oCEntityCpntGpnDetector* detector, oCGlobalPositioningNode const*& target);
	bool _TryToComputeGpnOwnerPosition(oCGlobalPositioningNode const& node, oCVec3& position, float* radius) const;
	bool _TryToComputeFirstGpnOwnerPositionFromDetector(oCEntityCpntGpnDetector* detector, oCVec3& position, float* radius);
	void _PlayerStateLightAttack(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateLightAttackAutoSnap(oStateEvent::EType event, oSTime const& time);

	// Combo counter, gauge and special combos.
	void SetComboGauge(float value, bool allowAboveMax);
	void ResetComboGaugeHud();
	void _ComboInitializeGauge();
	void _ComboSetGaugeValue(float value);
	void _ComboIncrementGauge(float value);
	void _ComboUpdateGauge(oSTime const& time);
	void _ComboOnHitIncrementCounterAndGauge(float gain) { _ComboIncrementCounterAndGauge(gain); }
	void _ComboIncrementCounterAndGauge(float gain);
	void _ComboDecrementCounterAndGauge(float cost);
	void _ComboResetCounter();
	void _ComboUpdateCounterTimer(oSTime const& time);
	float _ComboGetGainMultiplier(unsigned counter) const;
	float _ComboGetGainStepBonus(unsigned counter);
	void _ComboUpdateDisplay(bool deferred);
	void _ComboDisplayMessage();
	void _ToggleSpecialCombosMode();
	void _DisableSpecialCombosMode(oCInputKeyAction const&);
	void _UpdateSpecialComboMode(oSTime const& time);
	bool _IsInSpecialCombo() const;
	bool _CheckComboPossible(unsigned upgrade, float cost, bool showHint);
	bool _SpecialComboLaunchBrannicPowerCharge();
	bool _SpecialComboLaunchGorvaldPowerCharge();
	bool _SpecialComboLaunchGrabEnemy();
	bool _SpecialComboLaunchBrannicUppercut();
	bool _SpecialComboLaunchBrannic360();
	bool _SpecialComboLaunchGorvald360();
	bool _SpecialComboLaunchGorvaldSwing();
	void _UppercutLoadingResetStateParameters();
	void _UppercutUpdateLoading(oSTime const& time);
	void _AutoFocusForSpecialComboPowerCharge();
	void _TryGrabEnemy();
	void _UpdateCarriedEnemyPosition();
	void _CarriedEnemyDestroyed(oIEntityCpnt&);
	void _SpecialComboReleaseEnemy(oCInputKeyAction const&) { m_bGrabReleaseAsked = true; }
	void _PlayerStateUppercutLoading(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateUppercut(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboBrannicPowerCharge(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboGorvaldPowerCharge(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboBrannicGrabEnemy(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboGorvaldGrabEnemy(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboBrannicGrabEnemyEnd(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboGorvaldGrabEnemyEnd(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboBrannic360(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboGorvald360(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateSpecialComboGorvaldSwing(oStateEvent::EType event, oSTime const& time);
	oCK7EntityCpntCrazyEnemyController* GetCarriedEnemy() const { return m_pCarriedEnemy; }
	unsigned CountEnemyDamageSubscriptions() const { return m_apEnemyDamages.GetLength(); }

	// Dash.
	void _Dash();
	void _DashUdpateTimers(oSTime const& time);
	void _DashInitializePlayerBrannicDashParameters();
	void _DashLookForTargetToAttack();
	void _DashUpdateTargetGpnButKeepPreviousOneIfNoneDetected();
	bool _DashIsLeftStickAngleOKwithGPNTargetToAttack() const;
	bool _DashIsGPNTargetInRangeOfAttack() const;
	void _DashTryToOrientToTargetGpn();
	void _DashSubscribeToTargetGpnDestroyedCallback();
	void _DashUnsubscribeToTargetGpnDestroyedCallback();
	void _DashGPNTargetDestroyed(oCGlobalPositioningNode const& node);
	void _DashBackupAnimaticRootMotionScale();
	bool _DashSetAnimaticRootMotionScale(float scale);
	void _DashResetAnimaticRootMotionScale() { _DashSetAnimaticRootMotionScale(m_fDashSavedRootMotionScale); }
	float _DashGetAnimaticRootMotionScale() const;
	void _DashGorvaldReduceRootMotionOnHit(float amount);
	bool _DashIsPlayerBrannicAndDashing() const;
	bool _DashIsPlayerGorvaldAndDashing() const;
	void _PlayerStateDashBrannic(oStateEvent::EType event, oSTime const& time);
	void _PlayerStateDashGorvald(oStateEvent::EType event, oSTime const& time);

	// Fighting state. Every kept pointer to another entity's node or
	// component is paired with its destroyed signal.
	oCVec3 m_v3LastAttackerPosition = oCVec3(0.f, 0.f, 0.f);
	float m_fStunStart = 0.f;    // [Units: s] scene time
	float m_fStunDuration = 0.f; // [Units: s]
	float m_fFreezeTimer = 0.f;  // [Units: s] negative when none runs
	int m_iAggroTargetCounter = 1;
	bool m_bPowerPotionActive = false; // the potion effect runs
	int m_iLightAttackIndex = 0;
	float m_fLightAttackChainTimer = 3.4e38f; // [Units: s] since the last light attack ended
	oCGlobalPositioningNode const* m_pFocusTarget = nullptr;
	oCVec3 m_v3SnapTarget = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SlipInertiaDirection = oCVec3(0.f, 0.f, 0.f);
	float m_fSnapSpeed = 0.f;
	float m_fSnapElapsed = 0.f;       // [Units: s]
	float m_fSnapDurationLimit = 0.f; // [Units: s]
	unsigned m_uAttackHitCount = 0;
	unsigned m_uComboCounter = 0;
	float m_fComboTimer = 0.f;           // [Units: s] left before the counter resets
	float m_fComboGaugeRegenDelay = 0.f; // [Units: s]
	bool m_bSpecialCombosMode = false;
	unsigned m_u360HitCount = 0;
	float m_f360HitTimer = 0.f; // [Units: s]
	float m_fGrabTimer = 0.f;   // [Units: s]
	bool m_bGrabReleaseAsked = false, m_bGrabTurnEnded = false, m_bGrabTryDone = false, m_bGrabReleaseEvent = false;
	bool m_bUppercutLoaded = false;
	float m_fDashChargeTimer = 0.f; // [Units: s]
	oCVec3 m_v3DashStartPosition = oCVec3(0.f, 0.f, 0.f);
	bool m_bDashTargetLocked = false;
	bool m_bDashSlowedPastTarget = false;
	oCGlobalPositioningNode const* m_pDashTarget = nullptr;
	float m_fDashSavedRootMotionScale = 1.f;

private:
	void _ShowGaugeBlocks();
	void _ComboShowAvailableSpecials();
	void _KeepFocusTarget(oCGlobalPositioningNode const* node);
	void _FocusTargetDestroyed(oCGlobalPositioningNode const& node);
	void _LinkFighting();
	void _UnlinkFighting();
	void _DeactivateFighting();
	void _ReleaseCarriedEnemy();
	void _OnCarriedEntityDestroyed(oCEntity& entity);
	void _SpecialStateEnter(unsigned cpnt, bool grab);
	void _SpecialStateLeave(unsigned cpnt);
	void _GrabState(bool gorvald, oStateEvent::EType event, oSTime const& time);
	void _GrabEndState(bool gorvald, oStateEvent::EType event, oSTime const& time);
	void _PowerChargeState(bool gorvald, oStateEvent::EType event, oSTime const& time);
	bool _OnFightEvent(oCTString<char> const& name);
	float _FightFloat(oCEntityCpntValueListener const& listener, float fallback) const;
	oCEntityCpntGpnDetector* _Detector(oCEntityCpntPicker const& picker) const;
	oCEntityCpntGpnDetector* m_pFocusDetector = nullptr;
	oCEntityCpntGpnDetector* m_apSnapDetectors[3] = {};
	oCEntityCpntGpnDetector* m_pDashDetector = nullptr;
	oCEntityCpntGpnDetector* m_pGrabDetector = nullptr;
	oCEntityCpntGpnDetector* m_pPowerChargeDetector = nullptr;
	oIEntityCpnt* m_pDashAnimatic = nullptr;
	oIEntityCpnt* m_pDashLookAt = nullptr;
	oIEntityCpnt* m_pAggroTarget = nullptr;
	oIEntityCpnt* m_apFightFeedbacks[5] = {}; // hurt, special-combo hit, not grabbable, uppercut loaded, (spare)
	oCEntityCpntValueListener m_aoAutoSnapMaxAngles[3];
	oCEntityCpntValueListener m_oAutoSnapDistanceWeight;
	oCEntityCpntValueListener m_oComboTimerDuration;
	oCTVector<oCK7EntityCpntDamage*> m_apOwnDamages;   // this entity's: freeze frame, combo gain, dash slow-down
	oCTVector<oCK7EntityCpntDamage*> m_apEnemyDamages; // the carried enemy's: combo gain while held
	oCK7EntityCpntCrazyEnemyController* m_pCarriedEnemy = nullptr;
	oCEntity* m_pCarriedEntity = nullptr;
	oCWorldLocator m_oCarryEnemyLocator;
	oCGlobalPositioningNode const* m_pFocusSubscribedNode = nullptr;

public:
	// Fields the scene and the other hero topics read and write.
	bool m_bIsGorvald = false;
	bool m_bPlayerMachineActive = true; // a hero counts as player-driven until a machine starts
	bool m_bHasFirstPad = true;
	bool m_bTwoPlayersMode = false;
	int m_iInputConfig = c_iConfigNone; // 0-3 a pad, 4 the keyboard, 5 none
	int m_iInputActivation = 1;         // inputs are read while it is at least 1
	// Plain counts that callers (cinematics, other hero topics) lower and
	// raise in pairs: hits are ignored, or slipping is off, while at 0 or less.
	int m_iHitPermission = 1;
	int m_iSlipPermission = 1;
	// The aggro-target component is on while this is at least 1.
	bool m_bInputLocked = false;
	bool m_bHeroSwitchLocked = false;
	bool m_bLurking = false;
	bool m_bPotionLocked = false;
	bool m_bPartnerBusy = false;
	int32_t m_iSoloCoopSwitchDelay = 0; // [Limit: >= 0] frames before solo and co-op may switch again
	// Interrupts: allowed, armed, by attack, dash, left stick, uppercut loading.
	bool m_abInterrupt[8] = {};
	bool m_bInvulnerable = false;
	float m_fInvulnerabilityTimer = 0.f; // [Units: s]
	float m_fPotionRegenTimer = 0.f;     // [Units: s]
	float m_fLastDamageTime = -1e30f;    // scene time of the last damaging hit
	oCVec3 m_v3LeftStickInput = oCVec3(0.f, 0.f, 0.f);
	bool m_bSmoothArenaMidpoint = true; // cleared by a teleport: the camera follows at once
	bool m_bDeadOrDown = false;
	oCVec3 m_v3DownPosition = oCVec3(0.f, 0.f, 0.f); // where it went down or died
	bool m_bCanSavePosition = true;
	bool m_bInCrankUseState = false; // the crank-use player state is current
	bool m_bPendingSubState = false;
	bool m_bCarrying = false;
	oCGameObject* m_pCameraStagingActivator = nullptr;    // not owned
	oCGameObject* m_pSectorizationActivator = nullptr;    // not owned
	oCGameObject* m_apFarSectorizationActivators[2] = {}; // not owned
	oCK7CallRecord m_oCalls;                              // activation, deactivation and the scene's calls of later topics
	oCK7CallRecord m_oFrameCalls;                         // the last pre-update's steps

	enum EInterrupt : unsigned
	{
		AllowAttack,
		ArmedAttack,
		AllowDash,
		ArmedDash,
		AllowLeftStick,
		ArmedLeftStick,
		AllowUppercutLoading,
		ArmedUppercutLoading,
	};

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCK7EntityCpntHeroControllerPersistentData* _Record() const;
	// The settings' ceiling and the record's bonuses.
	void _ComputeGaugeLimits();
	void _ClearInterrupts();
	void _InitializePlayerParameters();
	// Stunned, down, dead, or working an object or a door.
	bool _PlayerIsBusy() const;
	void _OnEvent(oCGameNamedEvent const& event);
	void _OnEntityTeleport(oCEntity& entity);
	void _OnCostumeLoaded();
	void _Raise(int id, oCEntityValueUnion const& value);
	oCVec3 _Facing() const;
	oCVec3 _StickDirection(oCInputVirtualStickState const& stick) const;
	void _DrawIdleDelay();
	float _SceneTime() const;
	oSTime _SceneTimeRecord() const;
	void _BindPadBlock(int padIndex, bool withKeyboard);
	// The component of a state picker of the settings (null for another picker).
	oIEntityCpnt* _StateCpnt(oCEntityCpntPicker oCK7EntityCpntHeroControllerSettings::*picker) const;
	// A cinematic state's name, or null for another state.
	static char const* _CinematicStateName(oTState state);
	// The state on the machine that has one; force enters it again.
	void _LaunchCinematicState(oTState player, oTState partner, bool force);
	// Health: the frame's link, unlink, activation and deactivation steps.
	void _HealthLink();
	void _HealthUnlink();
	void _HealthActivate();
	void _HealthDeactivate();
	bool _HealthOnValidNavMesh() const;
	void _HealthKillPartnerAndReload(oCK7GameScene* scene);
	void _HealthEnterDownOrDead(unsigned stateCpnt);
	void _HealthLeaveDownOrDead(unsigned stateCpnt);

	oCInputVirtualStickState m_oLeftStickState;
	oCInputVirtualStickState m_oRightStickState;
	oCInputKeyAction m_aoKeyActions[c_uKeyActionCount];
	oIEntityCpnt* m_apStateCpnts[c_uStateCpntCount] = {};
	oIEntityCpnt* m_pMoveStateCpnt = nullptr; // borrowed: the state components' entries
	oIEntityCpnt* m_pCarryStateCpnt = nullptr;
	oIEntityCpnt* m_pAIFollowStateCpnt = nullptr;
	oCK7EntityCpntPhysic* m_pPhysic = nullptr;
	oCEntityCpntHitPoint* m_pHitPoint = nullptr;
	oCEntityCpntGoToSteering* m_pCinematicMoveToSteering = nullptr;
	oIEntityCpnt* m_pCostumeGraphicObject = nullptr;
	oCTResourceRef<oCGeometry> m_rPendingCostume; // waiting for its load
	oCEntityCpntValueListener m_oLightAttackComboTimeFactor;
	oTEntityValueSignal m_aoSignals[40]; // in the order of c_aiValueSignalIds
	bool m_bConfigRegistered = false;
	// Keyboard smoothing.
	oCVec3 m_v3SmoothLastDir = oCVec3(0.f, 0.f, 0.f);
	float m_fSmoothingStep = 0.f;
	bool m_bSmoothing = false;
	float m_fSmoothLastTime = 0.f;
	// Locomotion.
	oCVec3 m_v3PreviousPosition = oCVec3(0.f, 0.f, 0.f);
	oCVec3Accumulator m_oVelocityAccumulator;
	oCVec3 m_v3AveragedVelocity = oCVec3(0.f, 0.f, 0.f);
	float m_fPublishedMoveCoeff = 0.f; // 0 at construction: the first computation publishes
	float m_fIdleTimer = 0.f;
	float m_fIdleDelay = 0.f;
	// Partner machine.
	oCVec3 m_v3AITarget = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3AILastPartnerPosition = oCVec3(0.f, 0.f, 0.f);
	bool m_bAIFar = false;
	float m_fAIWaitTimer = 0.f;          // [Units: s]
	float m_fAIWaitDelay = 0.f;          // [Units: s]
	float m_fAIPositionErrorTimer = 0.f; // [Units: s]

	float m_fComboGauge = 0.f;
	float m_fComboGaugeMax = 120.f;         // the regeneration ceiling + the settings' size + the bonus
	float m_fComboGaugeAutoRegenMax = 20.f; // the settings' ceiling + the bonus
	float m_fComboGaugeMaxSup = 0.f;
	float m_fComboGaugeAutoRegenSup = 0.f;
	float m_fPipkinGauge = 1.f; // [Limit: 0..1]
	unsigned m_uPotionPortionCount = 0;
	unsigned m_uPotionMax = 3;
	// Health.
	oIEntityCpnt* m_pLowHealthFeedback = nullptr; // borrowed
	oIEntityCpnt* m_pDamagedFeedback = nullptr;   // borrowed
	float m_fDownTimer = 0.f;                     // [Units: s] left before a down hero revives
	bool m_bDeathSubscribed = false;
};
