#pragma once
// oCK7PauseMenuGs: the menu over play, pushed by the play state on Escape or
// the pad's Start, in one of two forms chosen by its creator:
// - standard ("STANDARD_FRAME"): Resume, Solo or Co-op (the other mode than
//   the current one), Options, Difficulty, then in "CENTER_BUTTONS" Leave
//   camp (in a camp of an unlocked chapter, travel free, no secondary quest)
//   or Abort (a secondary quest runs), Costumes (in the leave-camp place
//   when neither shows) and Quit (asks, then the main menu's back loading
//   screen);
// - cinematic ("KINEMATIC_FRAME", while an input-control block runs):
//   Resume and Skip (grey and unreachable when the block forbids skipping);
//   the audio master bus holds still while it is open.
// The focused entry's "BG" shows and its "LABEL" turns dark. The first
// focused frame reads no input, so that the key that opened the menu does
// not close it; Cancel or a pause key closes it afterwards.
//
//     oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
//     pause->m_pScene = &scene;
//     pause->m_bInputControlCinematic = play.IsInCinematic();
//     play.PushChildState(*pause);
//
// Main thread only.

#include "Engine/App/oGameState.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oCK7GameScene;
class oCModalSystemMessageGs;
class oCUIEvent;
class oCUIGameButton;
class oCUINavigable;
class oCUINavigableZone;
class oCUIWindow;

extern oCResourceRef const c_rrK7PauseMenuUiDesc;

// The answer to an abort of the running secondary quest (this menu's and
// the in-game menu's): a quest that forbids saving reloads the last
// checkpoint; any other is aborted and the heroes sent to its checkpoint.
void oK7AbortRunningSecondaryQuest(oCK7GameScene& scene);

class oCK7PauseMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PauseMenuGs, oIWindowDescGs, 0x10E16F45)
public:
	// The entries, as the screen's navigables.
	enum EEntry : unsigned
	{
		ResumeEntry,
		SoloEntry,
		CoopEntry,
		OptionsEntry,
		DifficultyEntry,
		ExitEntry,
		AbortEntry,
		SkinsEntry,
		SkipEntry,
		QuitEntry,
		EntryCount,
	};
	static char const* GetEntryId(EEntry entry);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	// The cinematic form's skip: the play state's current input-control
	// block skips, then the menu closes; without a block only the menu closes.
	void SkipKinematic();

	oCUINavigable* GetNavigable(EEntry entry) const { return entry < EntryCount ? m_apNavigables[entry] : nullptr; }
	oCUIGameButton* GetButton(EEntry entry) const { return entry < EntryCount ? m_apButtons[entry] : nullptr; }
	oCUINavigableZone* GetZone() const { return m_pZone; }
	oCUINavigable* GetHighlighted() const { return m_pHighlighted; }
	unsigned GetRequestedPlayersCount() const { return m_uRequestedPlayers; }
	// Whether the entry is offered: shown and reachable.
	bool IsOffered(EEntry entry) const;

	oCK7GameScene* m_pScene = nullptr; // not owned
	bool m_bInputControlCinematic = false;

	void _OnButtonResume(oCUIEvent& event);
	void _OnButtonSelected(oCUIEvent& event);
	void _OnButtonPlayersCount(oCUIEvent& event);
	void _OnButtonOptions(oCUIEvent& event);
	void _OnButtonDifficulty(oCUIEvent& event);
	void _OnButtonAbort(oCUIEvent& event);
	void _OnButtonExit(oCUIEvent& event);
	void _OnButtonSkins(oCUIEvent& event);
	void _OnButtonQuit(oCUIEvent& event);
	void _OnButtonSkip(oCUIEvent& event);
	void _OnExitConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);
	void _OnAbortQuestConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);
	void _OnQuitConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);

private:
	void _CreateStandardPauseMenu(oCUIWindow& frame, oCK7GameScene* scene);
	void _CreateKinematicPauseMenu(oCUIWindow& frame);
	void _FindEntries(oCUIWindow& frame, EEntry const* entries, unsigned count);
	void _RefreshSoloCoopVisibility();
	void _Refresh();
	// The entries as wide as the widest label, their panel around them.
	void _FitWidths(bool cinematic);
	void _AskPop();
	bool _CanAct() const;
	bool _IsLeaveCampAvailable() const;
	bool _IsSecondaryQuestRunning() const;
	bool _IsSkippable() const;
	void _PushQuestion(unsigned title, unsigned text, uint32_t resultKind, void (oCK7PauseMenuGs::*answer)(oCModalSystemMessageGs const&, bool));
	void _SetMasterBusPaused(bool paused);

	oCUIWindow* m_pRoot = nullptr;
	oCUIWindow* m_pFrame = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oCUIWindow* m_pCenterButtons = nullptr;
	oCUINavigable* m_apNavigables[EntryCount] = {};
	oCUIGameButton* m_apButtons[EntryCount] = {};
	oCUINavigable* m_pHighlighted = nullptr;
	unsigned m_uRequestedPlayers = 0;
	bool m_bFirstFrameDone = false;
	bool m_bBusPaused = false;
	oCK7BottomNavigateInputs m_oBottomInputs;
	oCK7MenuTitle m_oTitle;
};
