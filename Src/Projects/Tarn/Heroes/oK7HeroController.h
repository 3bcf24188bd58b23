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
// and the averaged velocity. States of later topics (attacks, falls,
// partner AI) are not built: the partner machine's follow state holds
// still, and what the frame would ask of them is recorded (m_oCalls for
// activation, m_oFrameCalls for the last pre-update).
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputPad.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerSettings.h"
#include "Tarn/Heroes/Controller/oK7Vec3Accumulator.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCEntityCpntHitPoint;
class oCGameNamedEvent;
class oCGameObject;
class oCK7EntityCpntPhysic;
class oCK7GameScene;

// The random draws of the heroes (idle delays): one seeded generator.
class oCK7HeroRandom
{
public:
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
	static inline uint32_t s_uState = 1u;
};

class oCK7EntityCpntHeroController : public oCK7EntityCpntHittable,
									 public oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 0u>,
									 public oCTStateObject<oCK7EntityCpntHeroController, oSTime const&, 1u>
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

	// --- the scene's calls (later topics: recorded) ----------------------------------
	void StopVibration(bool flag) { m_oCalls.Add("StopVibration", flag ? 1.f : 0.f); }
	// A vibration request: it moves no pad (recorded with its strength).
	void VibrateController(float strength, float duration, unsigned pad, bool positional, oCVec3 const& position, float radius)
	{
		m_oCalls.Add("VibrateController", strength);
	}
	// Where the arena camera sees this hero: in solo play, down or dead,
	// where it went down; else the physics' last valid position when asked
	// for and the hero has a physics component; else the entity's position.
	oCVec3 GetHeroSmoothedPositionForArenaCameraMidpoint(bool usePhysics) const;
	void DropCarriedObject(bool, oCVec3 const&) { m_oCalls.Add("DropCarriedObject"); }
	void LockPotion(bool lock)
	{
		m_bPotionLocked = lock;
		m_oCalls.Add("LockPotion", lock ? 1.f : 0.f);
	}
	void TryToTpInCombatZoneIfBlocked(bool) { m_oCalls.Add("TryToTpInCombatZoneIfBlocked"); }
	void ForceTeleportNearP1_IfAi() { m_oCalls.Add("ForceTeleportNearP1_IfAi"); }
	void ForceTeleportOffScreenNearP1_IfAi() { m_oCalls.Add("ForceTeleportOffScreenNearP1_IfAi"); }
	void ForceTeleportNearGorvald_IfBrannic() { m_oCalls.Add("ForceTeleportNearGorvald_IfBrannic"); }
	void ForceTeleportOffScreenNearGorvald_IfBrannic() { m_oCalls.Add("ForceTeleportOffScreenNearGorvald_IfBrannic"); }
	void ForceTeleportNearBrannic_IfGorvald() { m_oCalls.Add("ForceTeleportNearBrannic_IfGorvald"); }
	void ForceTeleportOffScreenNearBrannic_IfGorvald() { m_oCalls.Add("ForceTeleportOffScreenNearBrannic_IfGorvald"); }
	void ForceTeleportPartnerOnHero() { m_oCalls.Add("ForceTeleportPartnerOnHero"); }
	bool CanSavePositionForRespawn() const { return m_bCanSavePosition; }
	bool IsPositionOnValidNavMesh(oCVec3 const&) const { return m_bOnValidNavMesh; }
	bool IsPositionOnValidNavMeshForRespawn(oCVec3 const&) const { return m_bOnValidNavMesh; }
	void SetDolmarAvailable(bool available) { m_oCalls.Add("SetDolmarAvailable", available ? 1.f : 0.f); }
	// The gauge and potion values; each setter writes through to the
	// persistent record at once (when the entity has one of the hero's).
	void SetComboGaugeMaxSup(float value);
	void SetComboGaugeAutoRegenSup(float value);
	void SetPotionMax(int count);
	void SetPotionPortionCount(unsigned count);
	void SetComboGauge(float value);
	void SetPipkinGauge(float value);
	float GetComboGauge() const { return m_fComboGauge; }
	float GetComboGaugeMax() const { return m_fComboGaugeMax; }
	float GetComboGaugeAutoRegenMax() const { return m_fComboGaugeAutoRegenMax; }
	float GetPipkinGauge() const { return m_fPipkinGauge; }
	unsigned GetPotionPortionCount() const { return m_uPotionPortionCount; }
	unsigned GetPotionMax() const { return m_uPotionMax; }
	void UpdateComboUpgradeSignals() { m_oCalls.Add("UpdateComboUpgradeSignals"); }
	void _ComboCheckAvailableSpecial() { m_oCalls.Add("_ComboCheckAvailableSpecial"); }

	// Fields the scene and the other hero topics read and write.
	bool m_bIsGorvald = false;
	bool m_bPlayerMachineActive = true; // a hero counts as player-driven until a machine starts
	bool m_bHasFirstPad = true;
	bool m_bTwoPlayersMode = false;
	int m_iInputConfig = c_iConfigNone; // 0-3 a pad, 4 the keyboard, 5 none
	int m_iInputActivation = 1;         // inputs are read while it is at least 1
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
	bool m_bOnValidNavMesh = true;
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
	bool _PlayerIsBusy() const { return false; } // no busy state is built yet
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

// The dog companion.
class oCK7EntityCpntPipkinControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinControllerSettings, oIEntityCpntSettings, 292752954)
public:
	oCK7EntityCpntPipkinControllerSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;

	// Where a dialogue line's speech bubble sits above the dog's position.
	float m_fHudBubbleVerticalOffset = 1.8f; // [Limit: any] [Units: m]
};

class oCK7EntityCpntPipkinController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPipkinController, oIEntityCpnt, 0x0E83E123)
public:
	oCK7EntityCpntPipkinController() = default;
	void EnablePipkin() { m_oCalls.Add("EnablePipkin"); }
	void DisablePipkin() { m_oCalls.Add("DisablePipkin"); }

	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;
};
