#pragma once
// oCK7InputControlCineBloc turns a stretch of a cinematic into a scene the
// players watch. While the playhead is inside it, each under its own flag
// (all on by default):
//
//     the heroes' inputs off, hits ignored, no slipping, no aggro target
//     the dog staying still; the characters kept in their cinematic state
//     the HUD root and the "InGame" UI layer hidden
//     the play state told a cinematic runs (its current block for the skip)
//
// and the players may skip: holding "Cinematic Skip" (Return or the first
// pad's button 0) for 1.5 s fast-forwards the cinematic to its end, the HUD's
// skip gauge filling meanwhile; pressing it once a skippable bubble line has
// been shown for 0.75 s jumps to that line's end. The pause menu skips
// through SkipKinematic.
//
//     oCK7InputControlCineBloc& control = *oNew<oCK7InputControlCineBloc>();
//     control.SetDuration(cinematic.GetDuration());
//     cinematic.AddBloc(control);
//
// Entering and exiting are symmetric, so overlapping blocks balance the
// heroes' and the scene's counts; while any of a scene's blocks is entered
// the HUD and the layer stay hidden (no frame shows them between an exit
// and the next update of the other block). A block unloaded or destroyed
// while entered undoes its entry first. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Input/oInputKeyAction.h"

class oCGameReport;
class oCK7BasicHud;
class oCK7EntityCpntHeroController;
class oCK7GameScene;
class oCK7PlayGs;
class oIK7CinematicCharacter;

class oCK7InputControlCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7InputControlCineBloc, oIDurationCineBloc, 288599028)
public:
	static constexpr unsigned c_uMinor = 7;
	static constexpr float c_fHoldToSkip = 1.5f;       // [Units: s]
	static constexpr float c_fBubbleSkipDelay = 0.75f; // [Units: s] shown before a bubble may be skipped
	static constexpr unsigned c_uSkipGroupFlags = 4;

	oCK7InputControlCineBloc();
	// Every member, the key action and the skip state included (the key
	// action's callbacks and registration start afresh).
	oCK7InputControlCineBloc(oCK7InputControlCineBloc const& other);
	~oCK7InputControlCineBloc() override;

	// The duration block part, then the twelve fields by stored minor: the
	// inputs flag (0), hide HUD (1), skippable (2), the dog, invulnerable,
	// aggro and slip flags (3), the two cinematic-state flags (4), the
	// additional characters (5, nested), the quest panel (6), the camera
	// teleport (7). Writing writes them all.
	bool Serialize(oISerializer& s) override;
	void OnSkip() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// With m_bSkippable: the player fast-forwards to the end at its next
	// step and the hold stops. Otherwise nothing.
	void SkipKinematic();

	// The additional character at index: none (reported to the report when
	// given, at level "Error") when unresolved, not a spawner, without a
	// cinematic character, or a hero or the dog.
	oIK7CinematicCharacter* _TryGrabAdditionalCinematicCharacterFromGoPtrList(unsigned index, oCGameReport* report, oIGameAtom const* atom) const;
	bool _GameCheckAdditionalCinematicCharacterFromGoPtrList(oSGameCheck::EType type, oCGameReport* report, oIGameAtom const* atom) const;

	oCInputKeyAction const& GetSkipKeyAction() const { return m_oSkipKey; }
	bool IsSkipping() const { return m_bSkipping; }
	float GetSkipHeldTime() const { return m_fHeld; }

	bool m_bDeactivateHeroInputs = true;
	bool m_bHideHud = true;
	bool m_bSkippable = true;
	bool m_bPipkinStayStill = true;
	bool m_bHeroesInvulnerable = true;
	bool m_bDeactivateAggroTarget = true;
	bool m_bPreventHeroesSlip = true;
	bool m_bStayInCinematicState = true;
	bool m_bQuitCinematicStateOnExit = true;
	oCGoPtrList m_aAdditionalCinematicCharacters; // of oCEntitySpawnerGo
	bool m_bShowQuestPanelOnExit = true;
	bool m_bTeleportCameraOnSkip = true;

private:
	oCK7GameScene* _GetScene() const;
	oCK7BasicHud* _GetHud() const;
	oCK7PlayGs* _GetPlayState() const;
	void _SetInGameLayerVisible(bool visible) const;
	// Another entered block of the same scene (hiding the HUD, when asked).
	bool _AnotherEnteredInScene(bool hidingHud) const;
	void _Undo();

	void _SkipStroke(oCInputKeyAction& action);
	void _SkipReleased(oCInputKeyAction& action);
	void _SkipStart();
	void _SkipStop();
	void _SkipUpdate(float delta);

	void _ConfigureWhatIsNeededOnHeroOnEnterBloc(oCK7EntityCpntHeroController& controller);
	void _ConfigureWhatIsNeededOnHeroOnExitBloc(oCK7EntityCpntHeroController& controller);
	void _ConfigureWhatIsNeededOnPipkinOnEnterBloc(oCK7GameScene& scene);
	void _ConfigureWhatIsNeededOnPipkinOnExitBloc(oCK7GameScene& scene);
	void _ConfigureWhatIsNeededOnAdditionalCineCharactersOnEnterBloc();
	void _ConfigureWhatIsNeededOnAdditionalCineCharactersOnExitBloc();
	void _CrappyFixHUDandCanPauseDuringUpdateIfNecessary();

	oCInputKeyAction m_oSkipKey;
	bool m_bSkipping = false;
	float m_fHeld = 0.f; // [Units: s]
	// What Entering did to which scene, so that the exit undoes exactly that.
	oCK7GameScene* m_pEnteredScene = nullptr; // not owned
	bool m_bEnteredCharacters = false;
	bool m_bGameplayHeld = false;
};
