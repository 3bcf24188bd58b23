#pragma once
// oCK7EntityCpntCraneController: the crane boss. Above an arena it hunts a
// hero, drops onto him, snatches the standing stone from hero 2 and smashes
// the ground with it; hits taken while it lies on the ground go to its
// tower (spawned apart), whose hit points the HUD's boss bar shows:
//
//     Idle -> SearchTarget -> GrabAttack | FallAttack | CrushDolmarAttack | Raise
//     GrabAttack -> Raise;  FallAttack -> OnGround -> Raise
//     CrushDolmarAttack -> OnGroundDolmar -> Raise;  Raise -> Idle
//     any -> Death on "BOSS_DESTROYED"
//
// Each state switches its state component on while current. Every attack
// shortens and every lying time lengthens, each to its floor. Hero 2 takes
// the stone back with "TRY_GRAB_DOLMAR" events while the crane lies with
// it. A ground probe that finds nothing keeps the crane at its height; a
// crane without tower stays inert (reported); a grab with no stone in the
// scene takes nothing (reported). A death state component already on at
// the crane's first frame (a saved record: the crane fell before the save)
// puts it straight into Death, raising nothing. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Render/Scene/oWorldLocator.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

class oCEntity;
class oCEntitySpawnerGo;
class oCGameNamedEvent;
class oCK7EntityCpntDolmarController;

// Stored (minor 8), without names, after the hittable settings: the idle,
// lying-with-stone and crush pickers, an obsolete picker (minors 0 and 1),
// the fall, grab and hunt pickers, the stone's locator, the search height,
// raise speed and crush height, the two weights, the eighteen floats from
// the idle time to the fall duration's floor, the five hunt values, then by
// the minor that brought them the raise picker (1), the try count (3), the
// tower's spawner (4), the death picker (5), the lying picker, lying time,
// factor and floor and start-with-stone (6), the marker (7), the
// hit-with-stone component (8).
class oCK7EntityCpntCraneControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCraneControllerSettings, oCK7EntityCpntHittableSettings, 298281920)
public:
	static constexpr unsigned c_uMinor = 8;

	oCK7EntityCpntCraneControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	// The first game hittable of the tower's entity, or null.
	oCK7EntityCpntHittable* GetHittableTower() const;

	oCEntityCpntPicker m_oIdleStatePicker;
	oCEntityCpntPicker m_oOnGroundDolmarStatePicker;
	oCEntityCpntPicker m_oOnGroundStatePicker;
	oCEntityCpntPicker m_oCrushAttackStatePicker;
	oCEntityCpntPicker m_oFallAttackStatePicker;
	oCEntityCpntPicker m_oGrabAttackStatePicker;
	oCEntityCpntPicker m_oSearchTargetStatePicker;
	oCEntityCpntPicker m_oRaiseStatePicker;
	oCEntityCpntPicker m_oDeathStatePicker;
	oCEntityCpntPicker m_oTargetMarkerPicker;  // graphic object, no fallback
	oCEntityCpntPicker m_oHitWithDolmarPicker; // any class
	oC3dGraphicObjectCpntLocator m_oDolmarLocator;
	float m_fSearchHeight = 10.f; // [Units: m]
	float m_fRaiseSpeed = 2.f;    // [Units: m/s]
	float m_fCrushHeight = 1.2f;  // [Units: m]
	oCTGoPtr<oCEntitySpawnerGo> m_oTowerSpawner;
	oCEntityCpntValuePicker m_oStartWithDolmar; // bool, false
	uint32_t m_uGrabAttackWeight = 1;
	uint32_t m_uFallAttackWeight = 1;
	float m_fIdleTime = 8.f; // [Units: s]
	float m_fIdleTimeRandom = 1.f;
	float m_fIdleTimeFactor = 0.95f;
	float m_fIdleTimeMin = 1.f;
	float m_fHoverOffsetRandom = 1.75f; // [Units: m]
	float m_fCrushDuration = 1.5f;
	float m_fCrushDurationFactor = 0.75f;
	float m_fCrushDurationMin = 0.4f;
	float m_fOnGroundDolmarTime = 4.f;
	float m_fOnGroundDolmarTimeFactor = 1.2f;
	float m_fOnGroundDolmarTimeMin = 0.9f;
	float m_fGrabRadius = 1.f; // [Units: m]
	float m_fGrabDuration = 2.f;
	float m_fGrabDurationFactor = 0.75f;
	float m_fGrabDurationMin = 0.3f;
	float m_fFallDuration = 1.5f;
	float m_fFallDurationFactor = 0.75f;
	float m_fFallDurationMin = 0.4f;
	float m_fOnGroundTime = 4.f;
	float m_fOnGroundTimeFactor = 1.2f;
	float m_fOnGroundTimeMin = 0.9f;
	float m_fSearchPlacementRandom = 4.f; // [Units: m]
	float m_fSearchDuration = 5.f;
	float m_fSearchDurationRandom = 1.5f;
	float m_fFollowSpeed = 5.f; // [Units: m/s]
	float m_fHoverHeight = 3.f; // [Units: m]
	uint32_t m_uTryGrabCount = 10;
	float m_fBumpSpeed = 8.f;      // [Units: m/s] not stored
	float m_fBumpDuration = 0.22f; // [Units: s] not stored

private:
	oCEntityCpntPicker* _StatePicker(unsigned i);
};

class oCK7EntityCpntCraneController : public oCK7EntityCpntHittable, public oCTStateObject<oCK7EntityCpntCraneController, oSTime const&, 0>
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCraneController, oCK7EntityCpntHittable, 298281921)
public:
	static constexpr int c_iHoldsDolmarSignal = 298732378;
	static constexpr char const* c_szTryGrabDolmar = "TRY_GRAB_DOLMAR";
	static constexpr char const* c_szBossDestroyed = "BOSS_DESTROYED";
	// The hunt marker sits this far above the target's feet [Units: m].
	static constexpr float c_fMarkerLift = 0.1f;

	enum EState : unsigned
	{
		None,
		Idle,
		SearchTarget,
		GrabAttack,
		FallAttack,
		CrushDolmarAttack,
		OnGround,
		OnGroundDolmar,
		Raise,
		Death,
	};

	oCK7EntityCpntCraneController() = default;
	oCK7EntityCpntCraneController(oCK7EntityCpntCraneController const&) = delete;
	oCK7EntityCpntCraneController& operator=(oCK7EntityCpntCraneController const&) = delete;
	oCK7EntityCpntCraneControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCraneControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void Hit(oCEntityHitData const& hit) override;

	EState GetState() const;
	bool HoldsDolmar() const { return m_pDolmar != nullptr; }
	oCEntity* GetTarget() const { return m_pTarget; }
	oCK7EntityCpntHittable* GetTower() const { return m_pTower; }
	oIEntityCpnt* GetTargetMarker() const { return m_pTargetMarker; }
	unsigned GetTryCount() const { return m_uTryCount; }
	float GetBumpTimer() const { return m_fBumpTimer; }
	// The running values: idle time, grab, fall and crush durations, the two
	// lying times.
	float GetIdleTime() const { return m_fIdleTime; }
	float GetGrabDuration() const { return m_fGrabDuration; }
	float GetFallDuration() const { return m_fFallDuration; }
	float GetCrushDuration() const { return m_fCrushDuration; }
	float GetOnGroundTime() const { return m_fOnGroundTime; }
	float GetOnGroundDolmarTime() const { return m_fOnGroundDolmarTime; }
	oCVec3 const& GetHoverOffset() const { return m_v3HoverOffset; }
	oCVec3 const& GetMoveEnd() const { return m_v3End; }

	// The states, as the state machine calls them.
	void StateIdle(oStateEvent::EType event, oSTime const& time);
	void StateSearchTarget(oStateEvent::EType event, oSTime const& time);
	void StateGrabAttack(oStateEvent::EType event, oSTime const& time);
	void StateFallAttack(oStateEvent::EType event, oSTime const& time);
	void StateCrushDolmarAttack(oStateEvent::EType event, oSTime const& time);
	void StateOnGround(oStateEvent::EType event, oSTime const& time);
	void StateOnGroundDolmar(oStateEvent::EType event, oSTime const& time);
	void StateRaise(oStateEvent::EType event, oSTime const& time);
	void StateDeath(oStateEvent::EType event, oSTime const& time);

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

private:
	void _Change(oTState state);
	void _OnEvent(oCGameNamedEvent const& event);
	void _GrabDolmar();
	void _LoseDolmar();
	void _UpdateDolmarPos();
	void _StartBump(oCVec3 const& direction);
	void _UpdateBump(float dt);
	void _UpdateTargetMarker();
	void _ChooseAttack();
	void _LaunchAttack();
	void _SetTarget(oCEntity* target);
	void _TargetDestroyed(oCEntity&) { m_pTarget = nullptr; }
	void _TowerDestroyed(oCEntity&);
	void _FindTower();
	// The ground under the crane; false when the probe finds none.
	bool _GetGroundHeight(float& height) const;
	// The quadratic ease of the attacks; true when the timer ran out.
	bool _Ease(float& timer, float duration, float dt);
	void _Lie(oStateEvent::EType event, oSTime const& time, unsigned slot, float& lyingTime, float factor, float floor, bool leave);
	void _Activate(oIEntityCpnt* cpnt, bool on) { oIEntityCpnt::SafeSetActivateCpnt(cpnt, on); }
	static float _Draw(float value, float random);

	enum EStateSlot : unsigned
	{
		IdleSlot,
		OnGroundDolmarSlot,
		OnGroundSlot,
		CrushSlot,
		FallSlot,
		GrabSlot,
		SearchSlot,
		RaiseSlot,
		DeathSlot,
		StateSlotCount,
	};
	oSTime m_oTime;
	oIEntityCpnt* m_apStates[StateSlotCount] = {};
	oIEntityCpnt* m_pTargetMarker = nullptr; // not owned
	oIEntityCpnt* m_pHitWithDolmar = nullptr;
	oCK7EntityCpntHittable* m_pTower = nullptr;
	oCEntity* m_pTowerEntity = nullptr;
	oCEntityCpntValueListener m_oStartWithDolmar;
	oTEntityValueSignal m_oHoldsDolmarSignal;
	oCK7EntityCpntDolmarController* m_pDolmar = nullptr; // held, not owned
	oCWorldLocator m_oDolmarLocator;
	oCEntity* m_pTarget = nullptr; // not owned; its destruction followed
	oCVec3 m_v3HoverOffset = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Start = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3End = oCVec3(0.f, 0.f, 0.f);
	float m_fIdleEnterTime = 0.f;
	float m_fIdleTime = 0.f;
	float m_fGrabDuration = 0.f;
	float m_fFallDuration = 0.f;
	float m_fCrushDuration = 0.f;
	float m_fOnGroundTime = 0.f;
	float m_fOnGroundDolmarTime = 0.f;
	float m_fSearchTimer = 0.f;
	float m_fLyingTimer = 0.f;
	float m_fCrushTimer = 0.f;
	float m_fFallTimer = 0.f;
	float m_fGrabTimer = 0.f;
	unsigned m_uTryCount = 0;
	bool m_bCrushAttack = false;
	bool m_bFallAttack = false;
	bool m_bGrabAttack = false;
	bool m_bFirstFrame = true;
	bool m_bListening = false;
	bool m_bBossBarShown = false;
	oCVec3 m_v3BumpDirection = oCVec3(0.f, 0.f, 0.f);
	float m_fBumpTimer = 0.f;
};
