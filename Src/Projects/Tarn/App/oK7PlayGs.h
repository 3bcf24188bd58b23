#pragma once
// oCK7PlayGs: the state of play, pushed by a main menu over the root while
// a level is played. On entry it starts its level (a new game) or applies
// the scene's save (continue) on the single game scene; while it is on top
// it opens the pause menu (Escape, the pad's Start) and the in-game menu
// (M, the pad's Back), pauses the scene while a child covers it and follows
// the window's focus; on exit it takes play down and gives the menus their
// music back. It keeps no game data of its own:
//
//     oCK7PlayGs* play = oNew<oCK7PlayGs>();
//     play->m_pScene = &scene;
//     play->m_rLevel = c_rrK7FirstPlayLevel;   // or m_bLoadSave = true
//     menu.AskPushChildState(*play);
//
// A save that leaves no current checkpoint starts the saved level as a new
// game (the first play level when the save names none); one whose saved
// checkpoint is gone from its level resumes at the level's first
// checkpoint. A level that does not load (a new game's, a chapter's, a
// save's) is reported and starts nothing: the scene and the save stay as
// they were and the state pops, giving the menu under it back. The C+F5 and C+F6
// shortcuts (save, reload the last save) work only with "-dev" on the
// command line. A change of the window's focus is applied on the frame after
// the one that saw it; the audio's master event category follows it only
// while no child covers play. Entered while the engine shuts down after a
// brute exit, the state pops at once and leaves the scene as it is. Main
// thread only.

#include "ConsolesEngine/oGamePlayGs.h"
#include "Resource/oResourceRef.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCK7GameScene;
class oCK7InputControlCineBloc;

class oCK7PlayGs : public oCGamePlayGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PlayGs, oCGamePlayGs, 0x0BF08500)

public:
	oCK7PlayGs();

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	void RequestSave();
	void RequestLoad();
	// The end credits over play (once until they pop): menus and gameplay
	// keys off, the credits music on, the credits state pushed at the next
	// update. Their pop turns all back, raises "END_CREDITS" on the scene
	// and takes play back to the title screen (the main menu on the stack,
	// behind its back loading screen). Without a root state on the
	// stack nothing changes. Recorded.
	void ShowCredits();
	void RegisterCurrentInputControlCineBloc(oCK7InputControlCineBloc* bloc) { m_pCurrentInputControlCineBloc = bloc; }
	void UnRegisterCurrentInputControlCineBloc(oCK7InputControlCineBloc* bloc)
	{
		if (m_pCurrentInputControlCineBloc == bloc)
			m_pCurrentInputControlCineBloc = nullptr;
	}
	oCK7InputControlCineBloc* GetCurrentInputControlCineBloc() const { return m_pCurrentInputControlCineBloc; }
	// Gameplay held by cinematics, counted so that nested holds balance (the
	// heroes' own inputs are held through their controllers by the block
	// that holds gameplay).
	void HoldGameplayInputs(bool hold);
	int GetGameplayInputHold() const { return m_iGameplayInputHold; }
	// Whether the save and reload shortcuts are served ("-dev").
	static bool AreDevShortcutsOn();

	oCK7GameScene* m_pScene = nullptr; // not owned
	oCResourceRef m_rLevel;
	bool m_bLoadSave = false;
	bool m_bMenusAllowed = true;
	bool m_bInputControlCinematic = false;
	bool m_bCreditsShown = false;
	bool m_bFocusChanged = false;
	oCK7CallRecord m_oCalls;

private:
	// False (reported) when no level could be started: play leaves.
	bool _StartNewGame(oCResourceRef const& level);
	bool _LoadSave();
	void _LeaveUnstarted();
	// A master level with its objects registered at once; false (reported)
	// when it does not load.
	bool _AddSavedLevel(oCResourceRef const& level);

	oCK7InputControlCineBloc* m_pCurrentInputControlCineBloc = nullptr; // not owned
	int m_iGameplayInputHold = 0;
	// OnEnter got past the brute-exit test: OnExit has play to take down.
	bool m_bPlayStarted = false;
	static inline bool s_bLastHasFocus = true;
};
