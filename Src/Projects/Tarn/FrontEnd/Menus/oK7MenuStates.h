#pragma once
// The game's title screen and its menus over play, over the shared
// front-end bases:
// - oCK7MainMenuGs: the title screen ("Menus/MainMenu.level.ot" of the "Ui"
//   archive), pushed by the root state once the saves are read and kept,
//   hidden, under everything it opens. Seven entries in the zone "Menu":
//   Continue (the saved checkpoint, after the lobby; grey and skipped
//   without a save), New game (the difficulty, costume and lobby chain;
//   over a save only after a yes to the new-game question), Chapters (grey
//   and unreachable), Settings (the options screen), Credits, Quit (after
//   a yes to its question) and a hidden debug entry. The selection arrow
//   and the selector bar mark the highlighted entry, which steps right by
//   the arrow's width. Play starts in three phases behind the loading
//   screen: the screen covers the menu, the menu's children pop, then the
//   play state is pushed on the first play level, a save stream (a
//   chapter's, ValidChapterSelection) or the current slot's save. The pause
//   menu goes back through StartBackLoadingScreen. C held and V struck (or
//   the pad's left shoulder and quad left) show or hide the build label.
//   What the fair-demo menu does otherwise is its row of oSK7MainMenuForm
//   (oK7MainMenuFairshowGs.h).
//
//     oCK7MainMenuGs* menu = oNew<oCK7MainMenuGs>();
//     root.PushChildState(*menu);
//
// Main thread only.

#include "ConsolesEngine/oGameMainMenuGs.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Resource/oResourceRef.h"
#include "Tarn/FrontEnd/oK7LoadingScreen.h"
#include "Tarn/FrontEnd/oK7MenuNavigation.h"

class oC2dElementEvent;
class oCK7DifficultySelectMenuGs;
class oCK7GameScene;
class oCK7RootGs;
class oCUIEvent;
class oCUIGameButton;
class oCUINavigable;
class oCUINavigableZone;

// The level a new game starts on.
extern oCResourceRef const c_rrK7FirstPlayLevel;
// The screens of the menus.
extern oCResourceRef const c_rrK7MainMenuUiDesc;

// The game's "Menu" layer, or the game UI desktop.
oCUIWindow* oK7MenuLayer(oIGameState const& state);
// Menus switch the gameplay key actions (group 4) off while they are open.
void oK7SetGameplayKeys(bool on);
// Cancel just struck (and eaten).
bool oK7CancelStruck(oIGameState const& state);

// What sets one title screen apart from another: the shipped menu's row is
// c_oK7ShippedMainMenuForm, the trade-fair one's is in oK7MainMenuFairshowGs.h.
struct oSK7MainMenuForm
{
	// The cursor hidden and the screen on the game's "Menu" layer.
	bool m_bOwnLayer;
	// Handed to the platform on enter, withdrawn on exit.
	bool m_bAchievements;
	// The window focused on enter.
	char const* m_szFocusOnEnter;
	// "BUTTONS" and "LOGOS" fade in; "VERSION" hidden, C + V shows it.
	bool m_bTitleParts;
	// The loading screen's launch phase (the children pop under it, it stays
	// up after the end) and the back loading screen from play.
	bool m_bLaunchPhase;
	// The loading screen's fade-in, in seconds [Limit: >= 0] [Units: s].
	float m_fLoadingFade;
	// Continue served when a save exists; otherwise hidden for good.
	bool m_bContinue;
	// New game asks over a save and keeps the chain's choices across the
	// reset; otherwise it resets first and the difficulty screen answers at
	// its exit over the in-game background.
	bool m_bNewGameKeepsChoices;
	// The options as from the title (languages offered); otherwise as in play.
	bool m_bOptionsFromTitle;
	// The questions over the menu's own background, not the in-game one.
	bool m_bQuestionsOwnBackground;
	// The debug entry shown with "-dev"; otherwise hidden for good.
	bool m_bDevEntry;
	// The debug entry's text (null: the screen's).
	char const* m_szDevEntryText;
	// The mark steps right by the arrow's width (the label's own width);
	// otherwise it stands at fractions of the zone's width.
	bool m_bArrowSteps;
	// The localized logo checked again when a child pops.
	bool m_bLogoCheck;
};
extern oSK7MainMenuForm const c_oK7ShippedMainMenuForm;

class oCK7MainMenuGs : public oCGameMainMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7MainMenuGs, oCGameMainMenuGs, 0x0E83DC92)
public:
	// The entries, top to bottom, as the screen's frames.
	enum EEntry
	{
		ContinueEntry,
		NewEntry,
		ChaptersEntry,
		SettingsEntry,
		CreditsEntry,
		QuitEntry,
		CheatSelectSaveEntry,
		EntryCount,
	};
	static constexpr float c_fLaunchFade = 0.5f;
	// The screen's frame of each entry.
	static char const* GetFrameId(EEntry entry);

	oCK7MainMenuGs() : oCK7MainMenuGs(c_oK7ShippedMainMenuForm) {}
	oSK7MainMenuForm const& GetForm() const { return m_rForm; }
	// The shipped title screen on the stack (not another form of it): the
	// one a chapter or a debug save is handed to; null when none.
	static oCK7MainMenuGs* FindShipped(oCGameStateStack const& stack);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;

	// Play from a save stream (a chapter's start, a debug save), behind the
	// loading screen; nothing while the loading screen runs.
	void ValidChapterSelection(oCResourceRef const& stream);
	// Back from play behind the back loading screen; nothing while it runs.
	void StartBackLoadingScreen();
	// The debug save selection, when focused; only with "-dev".
	void CheatSelectSave();
	// Whether the debug entry is shown and reachable ("-dev").
	static bool IsDevEntryOn();

	// Whether the current slot's save file exists and names a level to go
	// back to: only then is Continue served.
	bool HasSave() const;
	oCK7LoadingScreen& GrabLoadingScreen() { return m_oLoadingScreen; }
	oCK7LoadingScreen& GrabBackLoadingScreen() { return m_oBackLoadingScreen; }
	bool IsLaunching() const { return m_bLaunching; }
	oCUINavigableZone* GetZone() const { return m_pZone; }
	oCUINavigable* GetFrame(EEntry entry) const { return entry < EntryCount ? m_apFrames[entry] : nullptr; }
	oCUIGameButton* GetButton(EEntry entry) const { return entry < EntryCount ? m_apButtons[entry] : nullptr; }
	oCUINavigable* GetHighlightedFrame() const { return m_pHighlightedFrame; }
	oCUIWindow* GetArrow() const { return m_pArrow; }
	oCUIWindow* GetSelector() const { return m_pSelector; }
	oCUIWindow* GetBuildLabel() const { return m_pBuildLabel; }
	oCResourceRef const& GetLevelToStart() const { return m_rLevelToStart; }
	oCResourceRef const& GetSaveStreamToLoad() const { return m_rSaveStreamToLoad; }

	void _OnButtonContinuePressed(oCUIEvent& event);
	void _OnButtonNewPressed(oCUIEvent& event);
	void _OnButtonChapterPressed(oCUIEvent& event);
	void _OnButtonSettingsPressed(oCUIEvent& event);
	void _OnButtonCreditsPressed(oCUIEvent& event);
	void _OnButtonQuitPressed(oCUIEvent& event);
	void _OnButtonCheatSelectSavePressed(oCUIEvent&) { CheatSelectSave(); }
	void _OnButtonSelected(oCUIEvent& event);
	void _ContinueLobbyResult(bool ok);
	// The new-game chain's answer: true starts a new game with the
	// difficulty, the players and the costumes just chosen.
	void _NewGameResult(bool ok);
	void _OnNewGameConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);
	void _OnExitConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);

protected:
	explicit oCK7MainMenuGs(oSK7MainMenuForm const& form);

private:
	void _LaunchLoading(oSTime const& time);
	void _LoadStarted(oSTime const& time);
	void _LoadFinished(oSTime const& time);
	void _BackLoadStarted(oSTime const& time);
	void _BackLoadFinished(oSTime const&) {}
	void _RefreshContinueButton();
	void _ReplaceArrow(oCUIWindow& button);
	void _LaunchNewGame();
	void _StartLoading(oCResourceRef const* background);
	void _WireEntries();
	// The arrow's designed size and the entries' widths at the window's size.
	void _LayOutEntries();
	void _PushMessage(unsigned title, unsigned text, oCModalSystemMessageGs::oTResultCall const& answer);
	bool _BuildLabelToggleStruck() const;
	oCK7GameScene* _GetScene() const;
	oCK7DifficultySelectMenuGs* _NewDifficultySelection();

	oSK7MainMenuForm const& m_rForm;
	oCK7RootGs* m_pRoot = nullptr;     // not owned
	oCK7GameScene* m_pScene = nullptr; // not owned
	oCUINavigableZone* m_pZone = nullptr;
	oCUINavigable* m_apFrames[EntryCount] = {};
	oCUIGameButton* m_apButtons[EntryCount] = {};
	oCResourceRef m_rLevelToStart;
	oCResourceRef m_rSaveStreamToLoad;
	oCK7LoadingScreen m_oLoadingScreen;
	oCK7LoadingScreen m_oBackLoadingScreen;
	oCUIWindow* m_pArrow = nullptr;
	oCUIWindow* m_pSelector = nullptr;
	oCUIWindow* m_pButtonPanel = nullptr;
	int32_t m_iArrowWidth = 0;
	int32_t m_iArrowHeight = 0;
	oCUINavigable* m_pHighlightedFrame = nullptr;
	oIGameState* m_pDeferredChild = nullptr; // owned until pushed
	oCUIWindow* m_pBuildLabel = nullptr;
	bool m_bLaunching = false;
	bool m_bBackgroundLoaded = false;
	// Whether Continue was served at the last refresh.
	bool m_bSaveShown = false;
	// Play was pushed: its pop places the mark by the save state.
	bool m_bPlayPushed = false;
	// The menu window's size when the arrow was last placed: a new layout
	// puts the entries back where the screen has them.
	oCInt2 m_i2PlacedFor{0, 0};
};
