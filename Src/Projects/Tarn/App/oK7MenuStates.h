#pragma once
// The game's menu states in their least form, over the shared front-end
// bases:
// - oCK7MainMenuGs: the main menu screen ("Menus/MainMenu.level.ot") driven
//   by the game's menu keys; "PLAY" opens the new-game chain (difficulty,
//   costumes, players; over a save only after the player said yes to the
//   new-game question), whose completion starts the play state on the first
//   play level behind the loading screen, the progression reset but for
//   the choices just made, "CONTINUE" (shown only
//   then) the current slot's save when its file was read whole, "OPTIONS"
//   opens the options screen (oCK7GameOptionsMenuGs), "CREDITS" rolls the
//   credits with their music, "QUIT" pops it (and with it the root and the
//   run). Its screen hides while a child covers it and shows again when
//   the child has gone; the background level loads under g_bK7MenuBackground.
// - oCK7PauseMenuGs: over play, "RESUME" (or the pause keys again) closes
//   it, "OPTIONS" opens the options screen (its own screen hidden
//   meanwhile), "BACK_TO_MENU" closes play too.
// - oCK7GameMenuGs: a panel over play closed by its own keys or Cancel.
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
class oCK7GameScene;

// The level a new game starts on.
extern oCResourceRef const c_rrK7FirstPlayLevel;
// The screens of the menus.
extern oCResourceRef const c_rrK7MainMenuUiDesc;
extern oCResourceRef const c_rrK7PauseMenuUiDesc;
extern oCResourceRef const c_rrK7GameMenuUiDesc;

// A menu screen built from its level with the game's menu navigation on it
// and its buttons' element events routed to the state.
class oCK7MenuScreen
{
public:
	typedef oCTCall1<oC2dElementEvent&> oTElementCall;

	// Under parent (the game UI desktop for null); false when it does not build.
	bool Build(oIWindowDescGs& state, oCResourceRef const& level, oCUIWindow* parent, oTElementCall const& onElement);
	void Attach(oC2dWindowDescWindow& window, oTElementCall const& onElement);
	void Detach() { m_oNavigation.Detach(); }
	// The menu keys, while the state holds the focus.
	void Update(oIGameState& state);
	void SetShown(oIWindowDescGs& state, bool shown);
	oCK7MenuNavigation& GrabNavigation() { return m_oNavigation; }

private:
	oCK7MenuNavigation m_oNavigation;
};

class oCK7MainMenuGs : public oCGameMainMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7MainMenuGs, oCGameMainMenuGs, 0x0E83DC92)
public:
	oCK7MainMenuGs();

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;

	// The new-game chain: difficulty, costumes, players; play starts behind
	// the loading screen once it is completed.
	void OpenNewGameChain();
	// The play state on the first play level (or the given one), behind the
	// loading screen: it covers the menu (0.5 s), the menu's children pop,
	// then play loads under it; false while it runs already.
	bool StartNewGame();
	bool StartNewGame(oCResourceRef const& level);
	// The play state on the current slot's save; false when it holds none.
	bool ContinueGame();
	// Whether the current slot's file was read whole and names a level:
	// only then is "CONTINUE" shown, selected first and served.
	bool HasSaveToContinue() const;
	// The credits roll over the menu; false without a root state or while
	// a child is there.
	bool RollCredits();

	oCK7LoadingScreen& GrabLoadingScreen() { return m_oLoadingScreen; }
	bool IsLaunching() const { return m_bLaunching; }

	// The chain's answer: true starts a new game with the difficulty, the
	// players and the costumes just chosen.
	void _NewGameResult(bool ok);

private:
	void _OnElement(oC2dElementEvent& event);
	void _OnPlayPressed();
	void _OnNewGameAnswer(oCModalSystemMessageGs const& box, bool yes);
	void _LaunchLoading(oSTime const& time);
	void _LoadStarted(oSTime const& time);
	void _LoadFinished(oSTime const& time);
	void _RefreshContinueButton();
	oCK7GameScene* _GetScene() const;

	oCK7MenuScreen m_oScreen;
	oCK7LoadingScreen m_oLoadingScreen;
	oCResourceRef m_rLevelToStart;
	bool m_bBackgroundLoaded = false;
	bool m_bNewGameAsked = false;
	bool m_bLaunching = false;
};

class oCK7PauseMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PauseMenuGs, oIWindowDescGs, 0x10E16F45)
public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oCK7GameScene* m_pScene = nullptr; // not owned
	bool m_bInputControlCinematic = false;

private:
	void _OnElement(oC2dElementEvent& event);

	oCK7MenuScreen m_oScreen;
	bool m_bFirstUpdate = true;
};

class oCK7GameMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameMenuGs, oIWindowDescGs, 0x117DE2F5)
public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oCK7GameScene* m_pScene = nullptr; // not owned

private:
	void _OnElement(oC2dElementEvent& event);

	oCK7MenuScreen m_oScreen;
	bool m_bFirstUpdate = true;
};
