#pragma once
// The cinematic a level designer places: oCCinematicGo, a position-rotation
// object carrying one oCGoCptCinematic, which holds the cinematic, sets its
// context from the object's level, scene and transform, plays it on the
// scene's cinematic step (priority 10, only while it plays) and saves its
// play state with the game.
//
//     go.Sc_PlayCinematic();          // the scene may refuse (CanPlayCinematic);
//                                     // a play-only-once one that played is refused
//     go.OnGameNamedEvent(event);     // reaches every block (a stick block lets go)
//     go.SetCinematicTime(2.f);       // one step ending at 2 s, playing or not
//     go.Sc_StopCinematic();
//
// Scripts drive it through the Sc_ methods, other cinematics through the
// cine controller block. Main thread only.

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGoComponent.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oInterval.h"

// Undecided by default: new components do not save their play state, and
// the flag stored in files of component minor 6 and below is kept. Decided,
// it overrides both.
extern oCTriBool g_bCinematicDefaultSaveState;

// Links the folder's classes into a program that names nothing of it.
void _oForceLoadCinematicGame();

struct oCCinematicGoCptPlayState : public oSCinematicPlayState
{
	bool m_bHasEverPlayed = false;
};

class oCCinematicGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCCinematicGoState, oIGoState, 124884949)
public:
	oCCinematicGoState() = default;
	// The state base, has ever played; from minor 1 playing, looping, stuck
	// and the time. A time that is not a number refuses the record.
	bool Serialize(oISerializer& s) override;

	oCCinematicGoCptPlayState m_oState;
};

class oCGoCptCinematic : public oITransformedGoCpt
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptCinematic, oITransformedGoCpt, 23534660)
public:
	static constexpr int c_iStepPriority = 10;

	oCGoCptCinematic();
	~oCGoCptCinematic() override;

	// The component part (transformed from minor 6, plain before), the
	// cinematic (1), play on start (2), loop (3), play only once (4; older
	// files take play on start), save play state (5).
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// Context from the owner's level, scene and transform; block data loaded.
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	// Leaves the step, unloads the block data.
	void OnGameUnregister() override;
	// "Save game" checks: the saved flags of an object that no store saves.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Has ever played cleared; play on start plays with no immediate step.
	void GameStart() override;
	void GameStop() override;
	void GoTransformChanged(unsigned int mask, bool initial) override;

	// Refused (nothing happens) while playing, when played once already, or
	// when the scene says no.
	void PlayCinematic(bool looping, bool updateNow);
	void StopCinematic();
	// A step of the scene's frame delta ending at t clamped to [0, duration].
	void SetCinematicTime(float t);
	bool IsPlayingCinematic() const { return m_oCinematic.GetPlayer().IsPlaying(); }
	float GetCinematicCurrentTime() const { return m_oCinematic.GetPlayer().GetTime(); }
	float GetCinematicDuration() const { return m_oCinematic.GetDuration(); }
	void StickCinematic();
	void UnstickCinematic();
	void PauseCinematic() { m_oCinematic.GrabPlayer().Pause(); }
	void OnGameNamedEvent(oCGameNamedEvent const& event);
	void SavePlayState(oCCinematicGoCptPlayState& out) const;
	void LoadPlayState(oCCinematicGoCptPlayState const& in);

	// The update step's entry: the player's step; leaves the step once the
	// player no longer plays.
	void _GameUpdate(oSTime const& time);
	bool IsInUpdateStep() const { return m_bRegistered; }

	oCCinematic& GrabCinematic() { return m_oCinematic; }
	oCCinematic const& GetCinematic() const { return m_oCinematic; }
	bool HasEverPlayed() const { return m_bHasEverPlayed; }

	bool m_bPlayOnStart = false;
	bool m_bPlayOnlyOnce = false;
	bool m_bLoop = false;          // when playing on start
	bool m_bSavePlayState = false; // with the game

private:
	void _LoadAndSetupCine();
	void _SetContextTransform(oCVec3 const& pos, oCQuaternion const& rot);
	void _JoinStep();
	void _LeaveStep();

	oCCinematic m_oCinematic;
	bool m_bHasEverPlayed = false;
	bool m_bRegistered = false; // in the scene's update step
	oCGameScene* m_pStepScene = nullptr;
};

class oCCinematicGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCinematicGo, oCPosRotGo, 27103796)
public:
	oCCinematicGo();
	~oCCinematicGo() override;

	// The position-rotation part (the game-object part at minor 0), then the
	// component embedded.
	bool Serialize(oISerializer& s) override;
	// Objects stored when the class derived from the game object directly.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The initial transform around a local box from -1 to 1.
	void GetWorldOBox(oCOBox3& box) const override;
	void OnGameNamedEvent(oCGameNamedEvent const& event) override { m_oCpt.OnGameNamedEvent(event); }
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	// Blocks that hold world positions move with the object.
	void SetInitialPos(oCVec3 const& pos) override;

	void Sc_PlayCinematic() { PlayCinematic(true); }
	void Sc_PlayCinematicLoop() { PlayCinematicLoop(true); }
	void Sc_StopCinematic() { StopCinematic(); }
	bool Sc_IsPlayingCinematic() const { return IsPlayingCinematic(); }
	bool Sc_HasEverPlayed() const { return m_oCpt.HasEverPlayed(); }
	// The playhead while playing, -1 otherwise.
	float Sc_GetCinematicCurrentTime() const;
	void Sc_Stick() { m_oCpt.StickCinematic(); }
	void Sc_Unstick() { m_oCpt.UnstickCinematic(); }
	void Sc_Pause() { m_oCpt.PauseCinematic(); }

	void PlayCinematic(bool updateNow) { m_oCpt.PlayCinematic(false, updateNow); }
	void PlayCinematicLoop(bool updateNow) { m_oCpt.PlayCinematic(true, updateNow); }
	void SetCinematicTime(float seconds) { m_oCpt.SetCinematicTime(seconds); }
	void StopCinematic() { m_oCpt.StopCinematic(); }
	bool IsPlayingCinematic() const { return m_oCpt.IsPlayingCinematic(); }

	oCGoCptCinematic& GrabCpt() { return m_oCpt; }
	oCGoCptCinematic const& GetCpt() const { return m_oCpt; }

private:
	oCGoCptCinematic m_oCpt;
};
