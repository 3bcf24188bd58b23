/*
 * Runs the main menu, the pause menu and the in-play game menu as game states over one shared
 * screen helper, which attaches key navigation to a window and forwards its element events by
 * identifier. The main menu also carries a new game from the question about an existing save,
 * through the difficulty chain, to the loading screen under which the play state is pushed. That
 * hand-over spans several frames, so flags and the loading screen's ready flag pass control
 * between the callbacks, PreUpdate and OnChildPoped. Children are asked for only when none is
 * present or pending, and a menu is hidden while a child covers it.
 */
#include "Tarn/App/oK7MenuStates.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Saves/oGameSave.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIWindow.h"

// The level StartNewGame loads when it is given none.
oCResourceRef const c_rrK7FirstPlayLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
// Handed to the base class in the main menu's constructor, whereas the pause and game menus pass
// their levels to oCK7MenuScreen::Build on entering.
oCResourceRef const c_rrK7MainMenuUiDesc(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("MainMenu.level.ot"));
oCResourceRef const c_rrK7PauseMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/PauseMenuUiDesc.level.ot"));
oCResourceRef const c_rrK7GameMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/GameMenuUiDesc.level.ot"));

oREGISTER_CLASS(oCK7MainMenuGs)
void oCK7MainMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn main menu")); }
oREGISTER_CLASS(oCK7PauseMenuGs)
void oCK7PauseMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn pause menu")); }
oREGISTER_CLASS(oCK7GameMenuGs)
void oCK7GameMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn game menu")); }

namespace
{
	// The game's "Menu" layer, or the game UI desktop.
	oCUIWindow* oK7MenuLayer(oIGameState const& state)
	{
		// A state without a game yields null: the cast of a null pointer is null, and the last
		// return checks the game again.
		oIGame* game = state.GetGame();
		oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
		if (k7)
			return k7->GetUiLayer(oSK7GameUiLayer::Menu);
		return game ? game->GetGameUiDesktop() : nullptr;
	}

	// Menus switch the gameplay key actions off while they are open.
	void oK7SetGameplayKeys(bool on)
	{
		if (oCInputModule* input = oCInputModule::GetSingleton())
			input->SetKeyActionSingleActiveFlag(4, on);
	}

	// The common texts of the new-game question.
	constexpr unsigned c_uK7TextAskNewGameTitle = 6;
	constexpr unsigned c_uK7TextAskNewGameDesc = 7;

	// The options screen over the state, on the scene of the game's root.
	void oK7PushOptions(oIGameState& state, oCK7GameScene* scene, bool inPlay)
	{
		// One child at a time: a second press before the pending push has gone through is ignored
		// instead of stacking another screen.
		if (state.GetChildState() || state.GetPendingChildState())
			return;
		oCK7GameOptionsMenuGs* options = oNew<oCK7GameOptionsMenuGs>();
		// Filled in before the push is asked for, because the options screen reads the scene and
		// the opening mode once it runs.
		options->m_pScene = scene;
		options->m_bOpenedInPlay = inPlay;
		state.AskPushChildState(*options);
	}

	// True when the menu's cancel key has just been struck; the stroke is eaten by the reading, so
	// ask once per frame and act on the answer. Under a game that is not an oCK7Game it is always
	// false.
	bool oK7CancelStruck(oIGameState const& state)
	{
		oCK7Game* k7 = dynamic_cast<oCK7Game*>(state.GetGame());
		if (k7 == nullptr)
			return false;
		oCInputKeyAction& cancel = k7->GrabMenuKey(oCK7Game::CancelKey);
		return cancel._GetAndEat(cancel.GetJustStroke());
	}
} // namespace

// --- screen ------------------------------------------------------------------------------------

bool oCK7MenuScreen::Build(oIWindowDescGs& state, oCResourceRef const& level, oCUIWindow* parent, oTElementCall const& onElement)
{
	// Callers ignore the result: on failure the navigation stays unattached, so Update does
	// nothing and the menu can still be closed by its keys.
	oC2dWindowDescWindow* window = state.CreateWindowDesc(level, parent);
	if (window == nullptr || window->GetRootDesc() == nullptr)
		return false;
	window->FitToParent(true, 0);
	Attach(*window, onElement);
	return true;
}

// Used directly by the main menu, whose window comes from its base class, and through Build by the
// other two. The element call is set only once the navigation has accepted the root, so a window
// without usable navigation sends no element events through here.
void oCK7MenuScreen::Attach(oC2dWindowDescWindow& window, oTElementCall const& onElement)
{
	oC2dElementDesc* root = window.GetRootDesc();
	if (root == nullptr || !m_oNavigation.Attach(*root))
		return;
	if (oC2dWindowDescGo* desc = window.GetDesc())
		desc->SetCall(onElement, oCTStr<char>(), true);
}

// Navigation moves only while the state has the focus, so a menu beneath another state does not
// react to the same keys.
void oCK7MenuScreen::Update(oIGameState& state)
{
	if (m_oNavigation.IsAttached() && state.GetGame() && state.HasFocus(false))
		m_oNavigation.Update(*state.GetGame(), 3);
}

// Does nothing while the state has no window, so the child callbacks may call it at any time.
void oCK7MenuScreen::SetShown(oIWindowDescGs& state, bool shown)
{
	if (oC2dWindowDescWindow* window = state.GetWindowDesc())
		window->_SetVisible(shown, true);
}

// --- main menu ---------------------------------------------------------------------------------

oCK7MainMenuGs::oCK7MainMenuGs()
{
	SetDescLevel(c_rrK7MainMenuUiDesc);
	GrabRichPresenceValue() = oCRichPresenceValue(oCTStrLiteral<char>("menu"), oCTStrLiteral<char>("ID_RICH_PRESENCE_MAIN_MENU"));
}

oCK7GameScene* oCK7MainMenuGs::_GetScene() const
{
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame());
	return k7 ? k7->GrabGameScene() : nullptr;
}

void oCK7MainMenuGs::OnEnter(oSTime const& time)
{
	// The parent has to be set before the base class enters, since the window is fetched right
	// after that call. It cannot be set in the constructor, as the layer is found through the
	// state's game.
	SetDescParent(oK7MenuLayer(*this));
	oCGameMainMenuGs::OnEnter(time);
	// The loading screen is set up only if it has no window yet, and its calls are bound before
	// Init. They come back in this order for a new game: _LaunchLoading, _LoadStarted,
	// _LoadFinished.
	if (oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame()); k7 && k7->GetGameUiDesktop() && !m_oLoadingScreen.GetWindow())
	{
		m_oLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LoadStarted);
		m_oLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LoadFinished);
		m_oLoadingScreen.m_oLaunch = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LaunchLoading);
		m_oLoadingScreen.m_bUseLaunchCall = true;
		m_oLoadingScreen.m_bStayVisibleAfterEnd = true;
		m_oLoadingScreen.Init(*k7->GetGameUiDesktop(), *k7);
	}
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		m_oScreen.Attach(*window, oCK7MenuScreen::oTElementCall(this, &oCK7MainMenuGs::_OnElement));
	// Needs the navigation attached just above; without a zone it returns at once.
	_RefreshContinueButton();
	oK7SetGameplayKeys(false);
	if (oIGame* game = GetGame())
		oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
	// The flag records that this state did the loading, so OnExit unloads the background exactly
	// when it was loaded here, even if the global switch has changed since.
	if (g_bK7MenuBackground)
		if (oCK7RootGs* root = static_cast<oCK7RootGs*>(FindFirstParentStateOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass())))
		{
			root->LoadMenuBackground();
			m_bBackgroundLoaded = true;
		}
}

void oCK7MainMenuGs::OnExit(oSTime const& time)
{
	m_oScreen.Detach();
	if (m_bBackgroundLoaded)
		if (oCK7RootGs* root = static_cast<oCK7RootGs*>(FindFirstParentStateOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass())))
			root->UnloadMenuBackground();
	m_bBackgroundLoaded = false;
	oCGameMainMenuGs::OnExit(time);
	m_oLoadingScreen.Destroy();
}

void oCK7MainMenuGs::PreUpdate(oSTime const& time)
{
	// Runs before any test on children, because during a load the play state is already this
	// menu's child and the progress must still advance.
	if (m_oLoadingScreen.IsActive())
		m_oLoadingScreen.UpdateLoadProgress(time);
	else
		m_oLoadingScreen.UpdateFading(time);
	// The chain has gone: play may load under the screen.
	if (m_bLaunching && GetChildState() == nullptr)
	{
		m_oLoadingScreen.m_bReady = true;
		return;
	}
	// The entries react only when nothing else is under way: no child present or pending, no pop
	// asked for, no load running.
	if (GetChildState() == nullptr && GetPendingChildState() == nullptr && !AskedForPop() && !m_oLoadingScreen.IsActive())
		m_oScreen.Update(*this);
}

void oCK7MainMenuGs::OnChildPushed(oSTime const& time)
{
	oCGameMainMenuGs::OnChildPushed(time);
	m_oScreen.SetShown(*this, false);
}

void oCK7MainMenuGs::OnChildPoping(oSTime const& time) { oCGameMainMenuGs::OnChildPoping(time); }

// What happens depends on what has gone. After a yes to the new-game question the chain opens and
// the menu stays hidden; during a launch or a load nothing is shown; otherwise the menu comes back
// with its music and an up-to-date continue entry.
void oCK7MainMenuGs::OnChildPoped(oSTime const& time)
{
	oCGameMainMenuGs::OnChildPoped(time);
	// The new-game question answered yes: the chain opens once it is gone.
	if (m_bNewGameAsked)
	{
		// Cleared before the chain opens. If the player then backs out of the chain, this method
		// runs again with the flag false and falls through to showing the menu.
		m_bNewGameAsked = false;
		OpenNewGameChain();
		return;
	}
	// Play and the chain leave under the loading screen: the menu stays hidden.
	if (m_bLaunching || m_oLoadingScreen.IsActive())
		return;
	// Asked for after any child that returns here, not only the credits, as the menu does not keep
	// track of which one it was.
	if (oIGame* game = GetGame())
		oK7ControlGlobalCreditsStop(*game);
	m_oScreen.SetShown(*this, true);
	// A save may exist now, or have gone.
	_RefreshContinueButton();
	// Switched off again because the pause and game menus switch the gameplay keys on when they
	// exit, which may have happened during the play just left.
	oK7SetGameplayKeys(false);
	if (oIGame* game = GetGame())
		oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
}

// Maps the identifiers set in the menu's level to actions; an unknown identifier is ignored.
// Renaming an element in the level therefore silently disconnects it.
void oCK7MainMenuGs::_OnElement(oC2dElementEvent& event)
{
	oCTStr<char> const id = event.GetId();
	if (id == oCTStrLiteral<char>("PLAY"))
		_OnPlayPressed();
	else if (id == oCTStrLiteral<char>("CONTINUE"))
		ContinueGame();
	else if (id == oCTStrLiteral<char>("OPTIONS"))
		oK7PushOptions(*this, _GetScene(), false);
	else if (id == oCTStrLiteral<char>("CREDITS"))
		RollCredits();
	else if (id == oCTStrLiteral<char>("QUIT"))
		AskPopThisStateRec();
}

void oCK7MainMenuGs::_OnPlayPressed()
{
	if (GetChildState() || GetPendingChildState())
		return;
	// A new game over a save loses it: the player is asked first.
	if (!HasSaveToContinue())
	{
		OpenNewGameChain();
		return;
	}
	// Without an oCK7Game the box still opens, with empty texts.
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame());
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(k7 ? k7->GetCommonLocalText(c_uK7TextAskNewGameTitle) : oCTStr<char>(),
		k7 ? k7->GetCommonLocalText(c_uK7TextAskNewGameDesc) : oCTStr<char>(), oSModalSystemMessageMode::Navigable);
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7MainMenuGs::_OnNewGameAnswer);
	box->m_bUseInGameBackground = false;
	AskPushChildState(*box);
}

// The answer is only noted: OpenNewGameChain refuses while a child is present, so the chain has to
// wait for OnChildPoped. A no leaves the flag false and the menu simply returns.
void oCK7MainMenuGs::_OnNewGameAnswer(oCModalSystemMessageGs const&, bool yes) { m_bNewGameAsked = yes; }

// Returns false, with nothing started, when there is no root state or another child is in the way.
// A root found implies a game, which is why the game is dereferenced freely below.
bool oCK7MainMenuGs::RollCredits()
{
	oIGame* game = GetGame();
	oIGameState* root = game ? game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	if (root == nullptr || GetChildState() || GetPendingChildState())
		return false;
	oCK7GameCreditsGs* credits = oCK7GameCreditsGs::Create(*game, static_cast<oCK7RootGs&>(*root), oSK7GameUiLayer::Menu);
	credits->m_bFadeOutOnLeaving = true;
	// Matched by the credits stop in OnChildPoped.
	oK7ControlGlobalCreditsStart(*game);
	AskPushChildState(*credits);
	return true;
}

void oCK7MainMenuGs::OpenNewGameChain()
{
	if (GetChildState() || GetPendingChildState() || m_oLoadingScreen.IsActive())
		return;
	oCK7DifficultySelectMenuGs* difficulty = oNew<oCK7DifficultySelectMenuGs>();
	difficulty->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCK7MainMenuGs::_NewGameResult);
	// The result may arrive while the chain is still this menu's child, which is why
	// _LaunchLoading asks for the chain to be popped itself.
	difficulty->m_bCallResultImmediately = true;
	difficulty->m_bUseInGameBackground = false;
	AskPushChildState(*difficulty);
}

void oCK7MainMenuGs::_NewGameResult(bool ok)
{
	if (!ok)
		return;
	// The progression starts over but for what the chain has just chosen.
	if (oCK7GameScene* scene = _GetScene())
	{
		// Read before InitializePlayerProfile and written back after it, since the reset would
		// otherwise discard the choices. For example, two players picked in the chain stay two
		// players although the rest of the progression starts afresh. Anything the chain learns to
		// choose later must be added to both halves.
		oSK7GameDifficulty::EType const difficulty = scene->GetGameDifficulty();
		bool const twoPlayers = scene->Get2PlayersMode();
		oSK7PlayerCostume::EType const second = scene->GetProgression().GetCostume(true);
		oSK7PlayerCostume::EType const first = scene->GetProgression().GetCostume(false);
		scene->InitializePlayerProfile();
		scene->Set2PlayersMode(twoPlayers);
		scene->SetGameDifficulty(difficulty);
		scene->GrabProgression().SetCostume(true, second);
		scene->GrabProgression().SetCostume(false, first);
	}
	StartNewGame();
}

bool oCK7MainMenuGs::StartNewGame() { return StartNewGame(c_rrK7FirstPlayLevel); }

bool oCK7MainMenuGs::StartNewGame(oCResourceRef const& level)
{
	// The second test covers the frames in which the chain is still leaving, so a repeated call
	// cannot swap the level midway.
	if (m_oLoadingScreen.IsActive() || m_bLaunching)
		return false;
	// Kept in a member because the loading screen is given its address and _LoadStarted reads it
	// frames later; a local would be gone by then.
	m_rLevelToStart = level;
	m_oLoadingScreen.m_bReady = true;
	m_oLoadingScreen.StartLoading(0.5f, &m_rLevelToStart, false);
	return true;
}

// First half of a handshake: ready is withdrawn here and given back by PreUpdate once no child is
// left. Without it _LoadStarted could find the chain still there and return without pushing play.
void oCK7MainMenuGs::_LaunchLoading(oSTime const&)
{
	// The screen covers the menu: the chain goes, and loading waits for it.
	m_bLaunching = true;
	if (GetChildState())
		AskPopChildStateRec();
	m_oLoadingScreen.m_bReady = false;
}

void oCK7MainMenuGs::_LoadStarted(oSTime const&)
{
	m_bLaunching = false;
	// With no level, or with a child still present, no play state is created.
	if (m_rLevelToStart.IsEmpty() || GetChildState())
		return;
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	play->m_pScene = _GetScene();
	play->m_rLevel = m_rLevelToStart;
	// At once: the level loads under the screen, which draws from the load's progress.
	PushChildState(*play);
}

void oCK7MainMenuGs::_LoadFinished(oSTime const&) { m_oScreen.SetShown(*this, false); }

bool oCK7MainMenuGs::HasSaveToContinue() const
{
	// Each step tolerates a missing scene, so without one the answer is no. A save object alone is
	// not enough: the current slot's file must exist and the save must hold at least one level.
	oCK7GameScene* scene = _GetScene();
	oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
	oCK7GameSave* save = scene ? scene->GetGameSave() : nullptr;
	// The file read whole and sound (or just written), and a level in it.
	return saves && save && saves->IsSlotSaveFileExist(saves->m_uCurrentProgressionSlot) && !save->GetLevels().IsEmpty();
}

void oCK7MainMenuGs::_RefreshContinueButton()
{
	oCK7MenuNavigation& navigation = m_oScreen.GrabNavigation();
	oCUINavigableZone* zone = navigation.GetZone();
	oC2dWindowDescWindow* window = GetWindowDesc();
	oCUIWindow* frame = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("NAV_CONTINUE")) : nullptr;
	// The kind is checked before the cast below, so a level whose NAV_CONTINUE is some other
	// window leaves the menu as it is.
	if (zone == nullptr || frame == nullptr || !frame->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUINavigable>::MetaClass()))
		return;
	oCUINavigable& entry = static_cast<oCUINavigable&>(*frame);
	bool const save = HasSaveToContinue();
	entry._SetVisible(save, true);
	// Hiding alone would not be enough: the entry is also taken out of the navigation, so the keys
	// cannot land on something invisible.
	entry.SetNavEnabled(save);
	// With a save the selection starts on it; without, on the first entry.
	oCUINavigable* const wanted = save ? &entry : (zone->GetNavigables().IsEmpty() ? nullptr : zone->GetNavigables()[0]);
	oCUINavigable* const current = zone->GetCurrent();
	if (wanted == nullptr || current == wanted)
		return;
	// The old entry is deselected by hand before the default moves, so that two entries are not
	// left marked.
	if (current)
		current->SetNavSelected(false);
	zone->SetDefaultSelection(wanted);
}

bool oCK7MainMenuGs::ContinueGame()
{
	oCK7GameScene* scene = _GetScene();
	// Checked again although the entry is disabled without a save, since this method can be called
	// by other routes. A yes from HasSaveToContinue also guarantees that the scene is not null.
	if (!HasSaveToContinue() || GetChildState() || GetPendingChildState())
		return false;
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	play->m_pScene = scene;
	// This flag, with no level set, is what tells a continued game from a new one, where
	// _LoadStarted sets the level instead. The loading screen of this menu is not started here.
	play->m_bLoadSave = true;
	AskPushChildState(*play);
	return true;
}

// --- pause menu --------------------------------------------------------------------------------

void oCK7PauseMenuGs::OnEnter(oSTime const& time)
{
	oIWindowDescGs::OnEnter(time);
	m_oScreen.Build(*this, c_rrK7PauseMenuUiDesc, oK7MenuLayer(*this), oCK7MenuScreen::oTElementCall(this, &oCK7PauseMenuGs::_OnElement));
	oK7SetGameplayKeys(false);
	m_bFirstUpdate = true;
}

void oCK7PauseMenuGs::OnExit(oSTime const& time)
{
	m_oScreen.Detach();
	// Pairs with the switch-off in OnEnter; every way out of the menu passes here, so the hero's
	// keys come back whether the player resumes or leaves.
	oK7SetGameplayKeys(true);
	oIWindowDescGs::OnExit(time);
}

void oCK7PauseMenuGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	m_oScreen.SetShown(*this, false);
}

void oCK7PauseMenuGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	m_oScreen.SetShown(*this, true);
	// The key that closed the child is still down in the next frame.
	m_bFirstUpdate = true;
}

void oCK7PauseMenuGs::PreUpdate(oSTime const&)
{
	// Comes before the first-frame test, so the skipped frame is the first one with the focus, not
	// one spent beneath another state.
	if (!HasFocus(false) || AskedForPop())
		return;
	// The key that opened the menu is still down in its first frame.
	if (m_bFirstUpdate)
	{
		m_bFirstUpdate = false;
		return;
	}
	// The cancel key is looked at only if the pause keys were not struck, so its stroke is not
	// eaten needlessly.
	if (oK7TestPauseMenuKeysStroke() || oK7CancelStruck(*this))
	{
		AskPopThisStateRec();
		return;
	}
	m_oScreen.Update(*this);
}

// The options get this menu's own scene and the in-play mode, unlike those opened from the main
// menu.
void oCK7PauseMenuGs::_OnElement(oC2dElementEvent& event)
{
	oCTStr<char> const id = event.GetId();
	if (id == oCTStrLiteral<char>("RESUME"))
		AskPopThisStateRec();
	else if (id == oCTStrLiteral<char>("OPTIONS"))
		oK7PushOptions(*this, m_pScene, true);
	else if (id == oCTStrLiteral<char>("BACK_TO_MENU"))
	{
		// The play state goes with this menu: back to the main menu.
		if (oIGameState* play = FindFirstParentStateOfKind(*oCTRegisterClass<oCK7PlayGs>::MetaClass()))
			play->AskPopThisStateRec();
		else
			AskPopThisStateRec();
	}
}

// --- game menu ---------------------------------------------------------------------------------

void oCK7GameMenuGs::OnEnter(oSTime const& time)
{
	oIWindowDescGs::OnEnter(time);
	// No child callbacks follow for this menu, as it opens no state of its own; an added child
	// would need the hiding and the skipped frame that the pause menu has.
	m_oScreen.Build(*this, c_rrK7GameMenuUiDesc, oK7MenuLayer(*this), oCK7MenuScreen::oTElementCall(this, &oCK7GameMenuGs::_OnElement));
	oK7SetGameplayKeys(false);
	m_bFirstUpdate = true;
}

void oCK7GameMenuGs::OnExit(oSTime const& time)
{
	m_oScreen.Detach();
	oK7SetGameplayKeys(true);
	oIWindowDescGs::OnExit(time);
}

void oCK7GameMenuGs::PreUpdate(oSTime const&)
{
	if (!HasFocus(false) || AskedForPop())
		return;
	// The key that opened the menu is still down in its first frame.
	if (m_bFirstUpdate)
	{
		m_bFirstUpdate = false;
		return;
	}
	// The keys that open this menu also close it, which is why the first focused frame above must
	// not test them.
	if (oK7TestGameMenuKeysStroke() || oK7CancelStruck(*this))
	{
		AskPopThisStateRec();
		return;
	}
	m_oScreen.Update(*this);
}

void oCK7GameMenuGs::_OnElement(oC2dElementEvent& event)
{
	if (event.GetId() == oCTStrLiteral<char>("CLOSE"))
		AskPopThisStateRec();
}
