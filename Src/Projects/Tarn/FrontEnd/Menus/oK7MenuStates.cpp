/*
 * Runs the main menu from its entry to the start of play and back. The entries that lead to play
 * first push a child screen, whose answer fills m_rLevelToStart or m_rSaveStreamToLoad, or leaves
 * both empty for the current slot, and starts the loading screen. That screen's callbacks then
 * send the children away, push the play state and hide the menu, while PreUpdate drives the
 * progress between them. m_rForm selects the differences between editions of the menu, and
 * m_pHighlightedFrame follows the entry that carries the mark.
 */
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"

#include <algorithm>
#include <cstring>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Saves/oGameSave.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7ChapterSelectMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

oCResourceRef const c_rrK7FirstPlayLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
oCResourceRef const c_rrK7MainMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/MainMenu.level.ot"));

// The values go in by position and the labels are only comments, so a field added in the middle of
// oSK7MainMenuForm shifts the meaning of those after it, here and in the fair edition's row.
oSK7MainMenuForm const c_oK7ShippedMainMenuForm = {
	/*own layer*/ true, /*achievements*/ true, /*focus*/ "PLAY1A", /*title parts*/ true, /*launch phase*/ true,
	/*loading fade*/ oCK7MainMenuGs::c_fLaunchFade, /*continue*/ true, /*new game keeps choices*/ true, /*options from title*/ true,
	/*questions own background*/ true, /*dev entry*/ true, /*dev entry text*/ nullptr, /*arrow steps*/ true, /*logo check*/ true};

oREGISTER_CLASS(oCK7MainMenuGs)
void oCK7MainMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn main menu")); }

// Falls back to the whole desktop when the game is not an oCK7Game, and to null when there is no
// game.
oCUIWindow* oK7MenuLayer(oIGameState const& state)
{
	oIGame* game = state.GetGame();
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
	if (k7)
		return k7->GetUiLayer(oSK7GameUiLayer::Menu);
	return game ? game->GetGameUiDesktop() : nullptr;
}

// The menu turns these off on entering, and again when it comes back into view after a child, so a
// new way back to the menu has to do the same.
void oK7SetGameplayKeys(bool on)
{
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->SetKeyActionSingleActiveFlag(4, on);
}

// The stroke is read through _GetAndEat, so this is not a plain query: ask once and keep the
// answer.
bool oK7CancelStruck(oIGameState const& state)
{
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(state.GetGame());
	if (k7 == nullptr)
		return false;
	oCInputKeyAction& cancel = k7->GrabMenuKey(oCK7Game::CancelKey);
	return cancel._GetAndEat(cancel.GetJustStroke());
}

namespace
{

	// The common texts of the new-game question.
	constexpr unsigned c_uK7TextAskNewGameTitle = 6;
	constexpr unsigned c_uK7TextAskNewGameDesc = 7;

	// The options screen over the state, on the scene of the game's root.
	void oK7PushOptions(oIGameState& state, oCK7GameScene* scene, bool inPlay)
	{
		// Tested before anything is created, so a refused request leaves no options screen without
		// an owner.
		if (state.GetChildState() || state.GetPendingChildState())
			return;
		oCK7GameOptionsMenuGs* options = oNew<oCK7GameOptionsMenuGs>();
		options->m_pScene = scene;
		options->m_bOpenedInPlay = inPlay;
		state.AskPushChildState(*options);
	}
} // namespace

// --- main menu ---------------------------------------------------------------------------------

namespace
{
	// The order must follow EEntry: the same index picks the frame, the button and the row of the
	// wiring table.
	char const* const c_aszK7MainMenuFrames[oCK7MainMenuGs::EntryCount] = {"MAIN_BT_CONTINUE", "MAIN_BT_NEW", "MAIN_BT_CHAPTERS",
		"MAIN_BT_SETTINGS", "MAIN_BT_CREDIT", "MAIN_BT_QUIT", "MAIN_BT_CHEAT_SELECT_SAVE"};

	// The common texts of the questions.
	constexpr unsigned c_uK7TextAskQuitTitle = 4;
	constexpr unsigned c_uK7TextAskQuitDesc = 5;

	// The larger of the text's width and the label's own minimum, without margins.
	int32_t oK7LabelTextWidth(oCUILabel& label) { return std::max(label.GetMinClientSize().m_iX, label.GetMinInternalClientSize().m_iX); }

	void oK7PlaceAt(oCUIWindow& window, int32_t x, int32_t y) { window.SetPosition(x, y); }

	// A level file rather than a saved game.
	bool oK7IsLevelStream(oCResourceRef const& stream)
	{
		oCTStr<char> const& path = stream.GetPath();
		for (char const* end : {".level.ot", ".level.ob"})
		{
			// The length is tested first so that the pointer stays inside the string.
			// "Road/Road.level.ot" has 18 characters and the ending 9, so the comparison starts at
			// offset 9. It is case-sensitive, and an empty path is no level.
			size_t const length = std::strlen(end);
			if (path.GetLength() >= length && std::strcmp(path.GetPtr() + path.GetLength() - length, end) == 0)
				return true;
		}
		return false;
	}

	void oK7FadeWindow(oIWindowDescGs& state, bool shown)
	{
		if (oC2dWindowDescWindow* window = state.GetWindowDesc())
			window->_SetVisible(shown, false);
	}

	bool oK7KeyHeld(oCInputModule& input, oSInputKey::EType key) { return input.GetKeyState(key).IsPressed(); }
	// Skips a stroke that something else has eaten, but does not eat it itself, so other readers
	// can still see it.
	bool oK7KeyStruck(oCInputModule& input, oSInputKey::EType key)
	{
		oCInputKeyState const& state = input.GetKeyState(key);
		return state.IsJustStroke() && !state.IsEaten();
	}
} // namespace

// A value outside the table gives an empty string instead of reading past its end.
char const* oCK7MainMenuGs::GetFrameId(EEntry entry) { return entry < EntryCount ? c_aszK7MainMenuFrames[entry] : ""; }

oCK7MainMenuGs::oCK7MainMenuGs(oSK7MainMenuForm const& form) : m_rForm(form)
{
	SetDescLevel(c_rrK7MainMenuUiDesc);
	GrabRichPresenceValue() = oCRichPresenceValue(oCTStrLiteral<char>("menu"), oCTStrLiteral<char>("ID_RICH_PRESENCE_IN_MENU_Consoles"));
}

oCK7GameScene* oCK7MainMenuGs::_GetScene() const
{
	if (m_pScene)
		return m_pScene;
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame());
	return k7 ? k7->GrabGameScene() : nullptr;
}

// Searches with FindTopMost and not with FindTopMostOfKind as the credits do for the root, so the
// fair edition, a derived class, is not taken for the shipped menu.
oCK7MainMenuGs* oCK7MainMenuGs::FindShipped(oCGameStateStack const& stack)
{
	return static_cast<oCK7MainMenuGs*>(stack.FindTopMost(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()));
}

void oCK7MainMenuGs::OnEnter(oSTime const& time)
{
	if (m_rForm.m_bOwnLayer)
	{
		// Set ahead of the base OnEnter, since the window is first asked for after that call.
		SetCursorWish(oCTriBool(false));
		SetDescParent(oK7MenuLayer(*this));
	}
	oCGameMainMenuGs::OnEnter(time);
	m_bLaunching = false;
	m_pRoot = dynamic_cast<oCK7RootGs*>(GetParentState());
	// Cleared first because _GetScene returns the kept pointer when there is one. Without this,
	// entering again would hold on to the scene of the previous visit.
	m_pScene = nullptr;
	m_pScene = _GetScene();
	// Paired with the unregistering in OnExit, which tests the same form flag. Change the two
	// together.
	if (m_pScene && m_rForm.m_bAchievements)
		if (oCK7PlayerProfile* profile = m_pScene->GetPlayerProfile())
			profile->GrabAchievementProgression().RegisterAchievements();
	oC2dWindowDescWindow* window = GetWindowDesc();
	// m_bBackgroundLoaded records that the root's background is loaded on this menu's behalf, so
	// that it is unloaded once, by whichever of OnChildPushed and OnExit comes first. The window's
	// own BACKGROUND is hidden in its favour.
	if (g_bK7MenuBackground && m_pRoot)
	{
		m_pRoot->LoadMenuBackground();
		m_bBackgroundLoaded = true;
		if (oCUIWindow* background = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("BACKGROUND")) : nullptr)
			background->HideRightNow();
	}
	m_rLevelToStart = oCResourceRef();
	m_rSaveStreamToLoad = oCResourceRef();
	m_pHighlightedFrame = nullptr;
	if (window)
	{
		oK7CheckLocalizedUiElement(*window, oCTStrLiteral<char>("LOGO"));
		window->FindAndFocus(oCTStr<char>(m_rForm.m_szFocusOnEnter));
	}
	m_pZone = oK7FindWidget<oCUINavigableZone>(window, "Menu");
	// A pointer stays null when the layout lacks the widget, so code that uses these arrays has to
	// test them.
	for (unsigned i = 0; i < EntryCount; ++i)
	{
		m_apFrames[i] = oK7FindWidgetById<oCUINavigable>(window, oCTStr<char>(c_aszK7MainMenuFrames[i]));
		m_apButtons[i] = oK7FindWidget<oCUIGameButton>(m_apFrames[i], "BUTTON");
	}
	m_pArrow = oK7FindWidget<oCUIPicture>(window, "MAIN_SELECT_ARROW");
	m_pSelector = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("SELECTOR")) : nullptr;
	m_pButtonPanel = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("BUTTONS")) : nullptr;
	if (m_pZone)
	{
		// _ReplaceArrow places the arrow and the bar from the positions of the zone and the frame
		// alone, so side margins here would not be counted.
		oCUIMargin margin = m_pZone->GetClientMargin();
		margin.m_iLeft = margin.m_iRight = 0;
		m_pZone->SetClientMargin(margin);
	}
	if (oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame()); k7 && k7->GetGameUiDesktop())
	{
		// Initialised only while it has no window. OnExit destroys it, so the next entry builds it
		// again.
		if (!m_oLoadingScreen.GetWindow())
		{
			m_oLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LoadStarted);
			m_oLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LoadFinished);
			if (m_rForm.m_bLaunchPhase)
			{
				// With a launch phase the start takes two steps. _LaunchLoading sends the children
				// away and withdraws m_bReady, PreUpdate gives it back once no child is left, and
				// then _LoadStarted finds the stack clear for play. Without the phase the screen
				// goes to _LoadStarted directly.
				m_oLoadingScreen.m_oLaunch = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_LaunchLoading);
				m_oLoadingScreen.m_bUseLaunchCall = true;
				m_oLoadingScreen.m_bStayVisibleAfterEnd = true;
			}
			m_oLoadingScreen.Init(*k7->GetGameUiDesktop(), *k7);
		}
		if (!m_oBackLoadingScreen.GetWindow() && m_rForm.m_bLaunchPhase)
		{
			m_oBackLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_BackLoadStarted);
			m_oBackLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7MainMenuGs::_BackLoadFinished);
			m_oBackLoadingScreen.Init(*k7->GetGameUiDesktop(), *k7);
			m_oBackLoadingScreen.m_bShowProgressGauge = false;
		}
	}
	// The order matters: _LayOutEntries records the arrow's size, and _RefreshContinueButton,
	// called last, places the arrow with it.
	_WireEntries();
	_LayOutEntries();
	if (m_pZone)
		m_pZone->LinkNavigablesFromSettings();
	_RefreshContinueButton();
	m_pBuildLabel = window && m_rForm.m_bTitleParts ? window->FindChildByIdentifierRec(GrabBuildLabelId()) : nullptr;
	if (m_pBuildLabel)
		m_pBuildLabel->HideRightNow();
	// Hidden at once and then shown again, so that these parts fade in from nothing.
	for (char const* faded : {"BUTTONS", "LOGOS"})
		if (oCUIWindow* part = window && m_rForm.m_bTitleParts ? window->FindChildByIdentifierRec(oCTStr<char>(faded)) : nullptr)
		{
			part->HideRightNow();
			part->_SetVisible(true, false);
		}
	oK7SetGameplayKeys(false);
	if (oIGame* game = GetGame())
		oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
}

void oCK7MainMenuGs::_WireEntries()
{
	typedef void (oCK7MainMenuGs::*oTHandler)(oCUIEvent&);
	struct oSWiring
	{
		oTHandler m_pPressed;
		oCColor const* m_pLabelColour; // null: unchanged
		bool m_bEnabled;               // navigation and button, unless Continue's
	};
	// The Chapters entry is shown grey and cannot be reached; the debug
	// entry is not shown at all.
	oSWiring const wiring[EntryCount] = {
		{&oCK7MainMenuGs::_OnButtonContinuePressed, nullptr, m_rForm.m_bContinue},
		{&oCK7MainMenuGs::_OnButtonNewPressed, nullptr, true},
		{&oCK7MainMenuGs::_OnButtonChapterPressed, &oK7Colors::Grey, false},
		{&oCK7MainMenuGs::_OnButtonSettingsPressed, &oK7Colors::White, true},
		{&oCK7MainMenuGs::_OnButtonCreditsPressed, &oK7Colors::White, true},
		{&oCK7MainMenuGs::_OnButtonQuitPressed, &oK7Colors::White, true},
		{&oCK7MainMenuGs::_OnButtonCheatSelectSavePressed, &oK7Colors::White, m_rForm.m_bDevEntry && IsDevEntryOn()},
	};
	// Each row of the table belongs to the entry with the same index. An entry that lacks its
	// frame or its button is skipped whole.
	for (unsigned i = 0; i < EntryCount; ++i)
	{
		oCUINavigable* frame = m_apFrames[i];
		oCUIGameButton* button = m_apButtons[i];
		if (frame == nullptr || button == nullptr)
			continue;
		oCUIMargin margin = frame->GetClientMargin();
		margin.m_iLeft = margin.m_iRight = 0;
		frame->SetClientMargin(margin);
		button->m_oOnActivated = oCUIGameButton::oTCall(this, wiring[i].m_pPressed);
		button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7MainMenuGs::_OnButtonSelected);
		// Where the form offers Continue, its state depends on the save and is left to
		// _RefreshContinueButton. On a form without it, the entry is disabled here like any other.
		if (i != ContinueEntry || !m_rForm.m_bContinue)
		{
			frame->SetNavEnabled(wiring[i].m_bEnabled);
			if (wiring[i].m_bEnabled)
				button->ButtonEnable();
			else
				button->ButtonDisable();
		}
		oCUILabel* label = oK7FindWidget<oCUILabel>(frame, "LABEL");
		if (label && wiring[i].m_pLabelColour)
			label->SetTextColor(*wiring[i].m_pLabelColour);
		// A null text in the form, as in the shipped one, keeps the label from the layout.
		if (label && i == CheatSelectSaveEntry && m_rForm.m_szDevEntryText)
			label->SetTitle(oCTStr<char>(m_rForm.m_szDevEntryText));
		if (i == QuitEntry)
		{
			frame->HideRightNow();
			frame->_SetVisible(true, true);
		}
		else if ((i == CheatSelectSaveEntry && !wiring[i].m_bEnabled) || (i == ContinueEntry && !m_rForm.m_bContinue))
		{
			frame->_SetVisible(false, false);
			button->_SetVisible(false, false);
		}
	}
}

// Runs on entering and again whenever PreUpdate sees a new window size. An entry without its
// frame, button or label keeps its layout.
void oCK7MainMenuGs::_LayOutEntries()
{
	// The sizes as the screen lays them out at the window's size.
	m_iArrowWidth = m_pArrow ? m_pArrow->GetWidth() : 0;
	m_iArrowHeight = m_pArrow ? m_pArrow->GetHeight() : 0;
	for (unsigned i = 0; i < EntryCount; ++i)
	{
		oCUINavigable* frame = m_apFrames[i];
		oCUIGameButton* button = m_apButtons[i];
		oCUILabel* label = oK7FindWidget<oCUILabel>(frame, "LABEL");
		if (frame == nullptr || button == nullptr || label == nullptr)
			continue;
		// The designed width is the entry's floor: the entries keep one
		// width unless a text needs more.
		label->_SetMinClientSize(oCInt2(label->GetWidth(), 0));
		label->RecalcMinClientSize();
		oCUIMargin const& margin = label->GetClientMargin();
		// The wider of the floor and the text, plus the margins. With a floor of 200 and margins
		// of 10 on each side, a text of 240 gives 260 and a text of 120 gives 220. The label, the
		// button and the frame all take this width.
		int32_t const width = oK7LabelTextWidth(*label) + margin.m_iLeft + margin.m_iRight;
		label->SetWidth(width);
		button->SetWidth(width);
		frame->SetWidth(width);
	}
	// PreUpdate compares this with the window's size to notice a resize.
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		m_i2PlacedFor = window->GetSize();
}

void oCK7MainMenuGs::OnExit(oSTime const& time)
{
	// The flag is already false if a pushed child had the background unloaded.
	if (m_bBackgroundLoaded && m_pRoot)
		m_pRoot->UnloadMenuBackground();
	m_bBackgroundLoaded = false;
	if (m_pScene && m_rForm.m_bAchievements)
		if (oCK7PlayerProfile* profile = m_pScene->GetPlayerProfile())
			profile->GrabAchievementProgression().UnregisterAchievements();
	// The menu owns this child until it is pushed. If the menu leaves between the yes and the
	// push, nobody else would destroy it.
	if (m_pDeferredChild)
		m_pDeferredChild->GetMetaClass()->DestroyObject(m_pDeferredChild);
	m_pDeferredChild = nullptr;
	// Dropped ahead of the base OnExit, so no widget pointer outlasts this visit.
	for (unsigned i = 0; i < EntryCount; ++i)
		m_apFrames[i] = nullptr, m_apButtons[i] = nullptr;
	m_pZone = nullptr;
	m_pArrow = m_pSelector = m_pButtonPanel = m_pBuildLabel = nullptr;
	m_pHighlightedFrame = nullptr;
	oCGameMainMenuGs::OnExit(time);
	m_oLoadingScreen.Destroy();
	m_oBackLoadingScreen.Destroy();
}

// A chord whose order counts: one key must already be held when the other is struck. V struck
// while C is held toggles the label, C struck while V is held does not. On a pad, button 4 is the
// held one and button 2 the struck one.
bool oCK7MainMenuGs::_BuildLabelToggleStruck() const
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (input == nullptr)
		return false;
	oSInputKey::EType const shoulder = oSInputKey::EType(oSInputKey::UnionPadButton0 + 4);
	oSInputKey::EType const quadLeft = oSInputKey::EType(oSInputKey::UnionPadButton0 + 2);
	return (oK7KeyStruck(*input, quadLeft) && oK7KeyHeld(*input, shoulder)) ||
		   (oK7KeyStruck(*input, oSInputKey::Letter('V')) && oK7KeyHeld(*input, oSInputKey::Letter('C')));
}

void oCK7MainMenuGs::PreUpdate(oSTime const& time)
{
	// While the back screen is up, a remaining child means play is still leaving. Its end is
	// reported on the first update without one.
	if (m_rForm.m_bLaunchPhase && m_oBackLoadingScreen.IsActive())
	{
		if (GetChildState())
			m_oBackLoadingScreen.UpdateLoadProgress(time);
		else
			m_oBackLoadingScreen.OnAsyncLoadFinished();
	}
	if (m_oLoadingScreen.IsActive())
		m_oLoadingScreen.UpdateLoadProgress(time);
	else if (m_rForm.m_bLaunchPhase)
		m_oLoadingScreen.UpdateFading(time);
	// The children have gone: play may load under the screen.
	if (m_bLaunching && GetChildState() == nullptr)
	{
		// Gives back what _LaunchLoading withdrew. The return keeps the menu from taking input
		// while play is about to start.
		m_oLoadingScreen.m_bReady = true;
		return;
	}
	// What follows is only for a menu in front: the new layout, the navigation and the build label
	// wait while something covers it.
	if (!HasFocus(false) || m_bLaunching || AskedForPop())
		return;
	// A new layout (a resize) puts the entries back where the screen has them.
	if (oC2dWindowDescWindow* window = GetWindowDesc(); window && window->GetSize() != m_i2PlacedFor)
	{
		_LayOutEntries();
		if (oCUIGameButton* button = m_pHighlightedFrame ? oK7FindWidget<oCUIGameButton>(m_pHighlightedFrame, "BUTTON") : nullptr)
		{
			// The lit entry returns to x 0, as after a fresh layout, and goes through
			// _ReplaceArrow again, which works out its step, the arrow and the bar from the new
			// sizes.
			oCUINavigable* highlighted = m_pHighlightedFrame;
			m_pHighlightedFrame = nullptr;
			highlighted->SetPosition(0, highlighted->GetPosition().m_iY);
			_ReplaceArrow(*button);
		}
	}
	// Navigation also stops while a child is only pending, so the mark cannot move between a press
	// and the screen it opens.
	if (GetChildState() == nullptr && GetPendingChildState() == nullptr && !m_oLoadingScreen.IsActive() && m_pZone)
		if (oIGame* game = GetGame())
			oK7UpdateMenuNavigation(*game, *m_pZone, 3, true);
	if (m_pBuildLabel && _BuildLabelToggleStruck())
	{
		if (m_pBuildLabel->IsVisible())
			m_pBuildLabel->HideRightNow();
		else
			m_pBuildLabel->_SetVisible(true, true);
	}
}

void oCK7MainMenuGs::OnChildPushed(oSTime const& time)
{
	oCGameMainMenuGs::OnChildPushed(time);
	oK7FadeWindow(*this, false);
	// The flag is cleared along with the unloading, so OnExit does not unload a second time and
	// OnChildPoped knows it has to load again.
	if (m_bBackgroundLoaded && m_pRoot)
	{
		m_pRoot->UnloadMenuBackground();
		m_bBackgroundLoaded = false;
	}
}

void oCK7MainMenuGs::OnChildPoping(oSTime const& time) { oCGameMainMenuGs::OnChildPoping(time); }

// Ends in one of three ways: the deferred child is pushed, the menu stays hidden because play is
// starting, or the menu is shown again with its mark, background, keys and music restored.
void oCK7MainMenuGs::OnChildPoped(oSTime const& time)
{
	oCGameMainMenuGs::OnChildPoped(time);
	if (oC2dWindowDescWindow* window = GetWindowDesc(); window && m_rForm.m_bLogoCheck)
		oK7CheckLocalizedUiElement(*window, oCTStrLiteral<char>("LOGO"));
	// The new-game question answered yes: the chain opens once it is gone.
	if (m_pDeferredChild)
	{
		oIGameState* child = m_pDeferredChild;
		// Cleared before the push, because the child now goes to the stack. A pointer left here
		// would make OnExit destroy it.
		m_pDeferredChild = nullptr;
		PushChildState(*child);
		return;
	}
	// Play and the chain leave under the loading screen: the menu stays hidden.
	if (m_bLaunching || m_oLoadingScreen.IsActive())
		return;
	if (oIGame* game = GetGame())
		oK7ControlGlobalCreditsStop(*game);
	oK7FadeWindow(*this, true);
	// A save may exist now, or have gone: the mark then goes to Continue
	// (or New); otherwise it stays on the entry the player left from.
	// Back from play the mark goes by the save state in any case.
	bool const fromPlay = m_bPlayPushed;
	// Read and cleared together, so that one return from play does not affect the next return from
	// another child.
	m_bPlayPushed = false;
	// The mark stays only if the save state is the one last shown. If there was no save and one
	// exists now, HasSave() is true against a false m_bSaveShown, and the refresh moves the mark
	// to Continue. A form without Continue takes the refresh each time.
	if (m_rForm.m_bContinue && !fromPlay && m_pHighlightedFrame && m_pHighlightedFrame->IsNavEnabled() && HasSave() == m_bSaveShown)
	{
		// Lit again as the selection lights it: the press had left it active.
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(m_pHighlightedFrame, "BUTTON"))
		{
			button->SetButtonState(oSUIGameButtonState::Standard, false);
			m_pHighlightedFrame->SetNavSelected(true);
			_ReplaceArrow(*button);
		}
	}
	else
		_RefreshContinueButton();
	if (g_bK7MenuBackground && m_pRoot && !m_bBackgroundLoaded)
	{
		m_pRoot->LoadMenuBackground();
		m_bBackgroundLoaded = true;
	}
	oK7SetGameplayKeys(false);
	if (oIGame* game = GetGame())
		oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
}

// Decides whether Continue can be used, whether New asks its question, and where the mark goes on
// return. A missing scene, saves context or game save counts as no save.
bool oCK7MainMenuGs::HasSave() const
{
	oCK7GameScene* scene = _GetScene();
	oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
	oCK7GameSave* save = scene ? scene->GetGameSave() : nullptr;
	// The file read whole and sound (or just written), and a level in it.
	return saves && save && saves->IsSlotSaveFileExist(saves->m_uCurrentProgressionSlot) && !save->GetLevels().IsEmpty();
}

// Puts the zone's selection and the mark on Continue when there is a save, and on New otherwise.
void oCK7MainMenuGs::_RefreshContinueButton()
{
	if (m_pHighlightedFrame)
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(m_pHighlightedFrame, "BUTTON"))
			button->SetButtonState(oSUIGameButtonState::Standard, false);
	// Without Continue the mark always starts on New.
	bool const save = m_rForm.m_bContinue && HasSave();
	// Kept so that OnChildPoped can tell whether the save state has changed since the entries were
	// last set.
	m_bSaveShown = save;
	oCUINavigable* taken = nullptr;
	if (oCUIGameButton* button = m_apButtons[ContinueEntry]; button && m_apFrames[ContinueEntry] && m_rForm.m_bContinue)
	{
		m_apFrames[ContinueEntry]->SetNavEnabled(save);
		if (save)
			button->ButtonEnable();
		else
			button->ButtonDisable();
		if (oCUILabel* label = oK7FindWidget<oCUILabel>(m_apFrames[ContinueEntry], "LABEL"))
			label->SetTextColor(save ? oK7Colors::White : oK7Colors::Grey);
		if (save)
			taken = m_apFrames[ContinueEntry];
	}
	if (taken == nullptr && !save && m_apButtons[NewEntry])
		taken = m_apFrames[NewEntry];
	if (m_pZone)
	{
		// The zone's selection moves without the selection call: the
		// previous entry is left first.
		if (oCUINavigable* current = m_pZone->GetCurrent(); current && current != taken)
			current->SetNavSelected(false);
		m_pZone->SetDefaultSelection(taken);
	}
	// _ReplaceArrow has to run while m_pHighlightedFrame still names the old entry, as that is how
	// it knows which one to put back. The assignment below also covers the case where it returned
	// early.
	if (taken)
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(taken, "BUTTON"))
			_ReplaceArrow(*button);
	m_pHighlightedFrame = taken;
}

// Moves the whole mark to the entry that owns the button: the bar, the arrow, the step to the
// right and the text colour. If the frame, the label, the selector or the arrow is missing, it
// returns before moving anything.
void oCK7MainMenuGs::_ReplaceArrow(oCUIWindow& button)
{
	oINavigableListener* listener = dynamic_cast<oINavigableListener*>(&button);
	oCUINavigable* frame = listener ? listener->GetNavigable() : nullptr;
	oCUILabel* label = oK7FindWidget<oCUILabel>(frame, "LABEL");
	if (frame == nullptr || label == nullptr || m_pSelector == nullptr || m_pArrow == nullptr)
		return;
	label->RecalcMinClientSize();
	oCUIMargin const& margin = label->GetClientMargin();
	// The bar's border comes from the selector's first child, and counts as 0 if there is none or
	// it is not a split picture.
	oCUIWindow* split = m_pSelector->GetChildren().IsEmpty() ? nullptr : m_pSelector->GetChildren().GetFirst();
	oCUISplitPicture* bar = dynamic_cast<oCUISplitPicture*>(split);
	int32_t const border = bar ? bar->GetBorder().m_iX : 0;
	int32_t const zoneX = m_pZone ? m_pZone->GetPosition().m_iX : 0;
	int32_t const zoneY = m_pZone ? m_pZone->GetPosition().m_iY : 0;
	int32_t const text = margin.m_iLeft + oK7LabelTextWidth(*label) + margin.m_iRight;
	// The entry steps right by the arrow's width, or to 15 % of the zone
	// with the bar reaching 45 % of it past the text.
	int32_t const zoneWidth = m_pZone ? m_pZone->GetWidth() : 0;
	// Take an arrow of 40, a zone at x 100 and 1010 wide, a text of 220 with its margins and a
	// border of 12. With arrow steps the entry moves to 40 and the bar is 220 + 12 + 100 + 40 =
	// 372 wide. Otherwise the entry moves to 151, fractions being cut off, and the bar is 454 + 12
	// + 220 = 686 wide.
	int32_t const frameX = m_rForm.m_bArrowSteps ? m_iArrowWidth : int32_t(0.15f * float(zoneWidth));
	int32_t const width = m_rForm.m_bArrowSteps ? text + border + zoneX + m_iArrowWidth : int32_t(0.45f * float(zoneWidth)) + border + text;
	m_pSelector->SetWidth(width);
	oK7PlaceAt(*m_pSelector, m_pSelector->GetPosition().m_iX, zoneY + frame->GetPosition().m_iY);
	for (oCUIWindow* child : m_pSelector->GetChildren())
		child->SetSize(m_pSelector->GetWidth(), m_pSelector->GetHeight(), true);
	// The entry that loses the mark returns to x 0 and to white. When the same entry is lit again,
	// this is skipped.
	if (m_pHighlightedFrame && m_pHighlightedFrame != frame)
	{
		if (oCUILabel* previous = oK7FindWidget<oCUILabel>(m_pHighlightedFrame, "LABEL"))
			previous->SetTextColor(oK7Colors::White);
		oK7PlaceAt(*m_pHighlightedFrame, 0, m_pHighlightedFrame->GetPosition().m_iY);
	}
	m_pArrow->SetSize(m_iArrowWidth, m_iArrowHeight, true);
	// The arrow stands where the entry was; the entry steps right of it.
	oK7PlaceAt(*m_pArrow, zoneX + frameX - m_iArrowWidth, zoneY + frame->GetPosition().m_iY + (frame->GetHeight() - m_iArrowHeight) / 2);
	label->SetTextColor(oK7Colors::Black);
	oK7PlaceAt(*frame, frameX, frame->GetPosition().m_iY);
	// Set last, since the step that restores the previous entry needs the old value.
	m_pHighlightedFrame = frame;
}

void oCK7MainMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	if (event.m_pWindow)
		_ReplaceArrow(*event.m_pWindow);
}

namespace
{
	// A press counts while the menu holds the focus (no message or child
	// over it) and play is not starting.
	bool oK7MenuCanAct(oCK7MainMenuGs const& menu)
	{
		// A pending child counts as well as a present one, so a second press before the first
		// child appears does nothing.
		return menu.HasFocus(false) && !menu.IsLaunching() && menu.GetChildState() == nullptr && menu.GetPendingChildState() == nullptr &&
			   !menu.AskedForPop();
	}
} // namespace

void oCK7MainMenuGs::_OnButtonContinuePressed(oCUIEvent&)
{
	if (!m_rForm.m_bContinue || !oK7MenuCanAct(*this) || !HasSave())
		return;
	oCK7LobbyMenuGs* lobby = oNew<oCK7LobbyMenuGs>();
	// Loading does not start here but in the lobby's answer, so backing out of the lobby starts
	// nothing.
	lobby->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCK7MainMenuGs::_ContinueLobbyResult);
	lobby->m_bUseInGameBackground = false;
	lobby->m_bFadeInBlackLayer = true;
	AskPushChildState(*lobby);
}

void oCK7MainMenuGs::_ContinueLobbyResult(bool ok)
{
	if (!ok || m_oLoadingScreen.IsActive())
		return;
	oCK7GameScene* scene = _GetScene();
	oCK7GameSave* save = scene ? scene->GetGameSave() : nullptr;
	oCTVector<oCResourceRef> const levels = save ? save->GetLevels() : oCTVector<oCResourceRef>();
	// Both requests are left empty on purpose: _LoadStarted takes that to mean the save in the
	// current slot. The save's first level serves only as the loading screen's background, and a
	// save without levels gives none.
	m_rLevelToStart = oCResourceRef();
	m_rSaveStreamToLoad = oCResourceRef();
	_StartLoading(levels.IsEmpty() ? nullptr : &levels[0]);
}

// The screen is returned without being pushed, so the caller must either push it or keep it in
// m_pDeferredChild, where OnExit can destroy it.
oCK7DifficultySelectMenuGs* oCK7MainMenuGs::_NewDifficultySelection()
{
	oCK7DifficultySelectMenuGs* difficulty = oNew<oCK7DifficultySelectMenuGs>();
	difficulty->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCK7MainMenuGs::_NewGameResult);
	// Without the carried choices the screen keeps its own settings: its
	// answer at its exit, over the in-game background.
	difficulty->m_bCallResultImmediately = m_rForm.m_bNewGameKeepsChoices;
	difficulty->m_bUseInGameBackground = !m_rForm.m_bNewGameKeepsChoices;
	return difficulty;
}

// The title and the text are numbers of common texts. Under a game that is not an oCK7Game both
// come out empty, but the question is still asked.
void oCK7MainMenuGs::_PushMessage(unsigned title, unsigned text, oCModalSystemMessageGs::oTResultCall const& answer)
{
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame());
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(k7 ? k7->GetCommonLocalText(title) : oCTStr<char>(), k7 ? k7->GetCommonLocalText(text) : oCTStr<char>(),
		oSModalSystemMessageMode::Navigable);
	box->m_oResultCall = answer;
	box->m_bUseInGameBackground = !m_rForm.m_bQuestionsOwnBackground;
	AskPushChildState(*box);
}

void oCK7MainMenuGs::_OnButtonNewPressed(oCUIEvent&)
{
	if (!oK7MenuCanAct(*this))
		return;
	// The show floor's new game starts over at once: nothing is asked,
	// and backing out of the chain keeps the reset.
	if (!m_rForm.m_bNewGameKeepsChoices)
	{
		if (oCK7GameScene* scene = _GetScene())
			scene->InitializePlayerProfile();
		AskPushChildState(*_NewDifficultySelection());
		return;
	}
	// A new game over a save loses it: the player is asked first.
	if (!HasSave())
		AskPushChildState(*_NewDifficultySelection());
	else
		_PushMessage(c_uK7TextAskNewGameTitle, c_uK7TextAskNewGameDesc,
			oCModalSystemMessageGs::oTResultCall(this, &oCK7MainMenuGs::_OnNewGameConfirmationAnswer));
}

// The message box is still on the stack when it answers, so the difficulty screen is only stored
// here and the box is asked to leave. OnChildPoped pushes the stored screen once the box has gone.
// A second yes finds it already stored and is ignored, so no second screen is created over the
// first.
void oCK7MainMenuGs::_OnNewGameConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	if (!yes || m_pDeferredChild)
		return;
	m_pDeferredChild = _NewDifficultySelection();
	if (oCGameStateStack* stack = GetStack())
		if (oIGameState* top = stack->GetTop(); top && top != this)
			top->AskPopThisState();
}

void oCK7MainMenuGs::_NewGameResult(bool ok)
{
	if (!ok)
		return;
	// The progression starts over but for what the chain has just chosen.
	if (oCK7GameScene* scene = _GetScene(); scene && m_rForm.m_bNewGameKeepsChoices)
	{
		// Initialising the profile would wipe the choices the player has just made, so they are
		// read before it and written back after it. A form that does not keep choices made its
		// reset before the difficulty screen opened, and resetting again here would lose the
		// answer.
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
	_LaunchNewGame();
}

void oCK7MainMenuGs::_LaunchNewGame()
{
	if (m_oLoadingScreen.IsActive())
		return;
	// The level takes precedence in _LoadStarted. The stream is cleared so that nothing from an
	// earlier chapter choice remains.
	m_rLevelToStart = c_rrK7FirstPlayLevel;
	m_rSaveStreamToLoad = oCResourceRef();
	_StartLoading(&m_rLevelToStart);
}

void oCK7MainMenuGs::ValidChapterSelection(oCResourceRef const& stream)
{
	if (m_oLoadingScreen.IsActive())
		return;
	// Has to be emptied: _LoadStarted looks at the level first, so one left from an earlier new
	// game would win over the chosen chapter.
	m_rLevelToStart = oCResourceRef();
	m_rSaveStreamToLoad = stream;
	_StartLoading(&m_rSaveStreamToLoad);
}

void oCK7MainMenuGs::_StartLoading(oCResourceRef const* background)
{
	// Ready from the start, which is what a form without a launch phase needs. With one,
	// _LaunchLoading withdraws it until the children have gone.
	m_oLoadingScreen.m_bReady = true;
	m_oLoadingScreen.StartLoading(m_rForm.m_fLoadingFade, background, false);
}

void oCK7MainMenuGs::StartBackLoadingScreen()
{
	// Without a back loading screen play goes at once.
	if (!m_rForm.m_bLaunchPhase)
	{
		if (GetChildState())
			AskPopChildStateRec();
		return;
	}
	if (m_oBackLoadingScreen.IsActive())
		return;
	// The rest follows from the callbacks: _BackLoadStarted asks the children to leave, and
	// PreUpdate ends the screen when none is left.
	m_oBackLoadingScreen.StartLoading(c_fLaunchFade, nullptr, true);
}

bool oCK7MainMenuGs::IsDevEntryOn() { return oCK7PlayGs::AreDevShortcutsOn(); }

void oCK7MainMenuGs::CheatSelectSave()
{
	if (m_rForm.m_bDevEntry && IsDevEntryOn() && oK7MenuCanAct(*this))
		PushChildState(*oNew<oCK7Cheat_SaveSelectMenuGs>());
}

void oCK7MainMenuGs::_OnButtonChapterPressed(oCUIEvent&)
{
	if (oK7MenuCanAct(*this))
		PushChildState(*oNew<oCK7ChapterSelectMenuGs>());
}

void oCK7MainMenuGs::_OnButtonSettingsPressed(oCUIEvent&)
{
	// A form that does not open its options from the title has them opened as if in play.
	if (oK7MenuCanAct(*this))
		oK7PushOptions(*this, _GetScene(), !m_rForm.m_bOptionsFromTitle);
}

void oCK7MainMenuGs::_OnButtonCreditsPressed(oCUIEvent&)
{
	// Like every entry: never under a message or a child.
	if (!oK7MenuCanAct(*this))
		return;
	oIGame* game = GetGame();
	// The search is by kind, which is what makes the cast to oCK7RootGs below valid. Without a
	// root nothing is created and the music is left alone.
	oIGameState* root = game ? game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	if (root == nullptr)
		return;
	oCK7GameCreditsGs* credits = oCK7GameCreditsGs::Create(*game, static_cast<oCK7RootGs&>(*root), oSK7GameUiLayer::Menu);
	credits->m_bFadeOutOnLeaving = true;
	// Stopped again in OnChildPoped, when the menu comes back into view.
	oK7ControlGlobalCreditsStart(*game);
	AskPushChildState(*credits);
}

void oCK7MainMenuGs::_OnButtonQuitPressed(oCUIEvent&)
{
	if (oK7MenuCanAct(*this))
		_PushMessage(c_uK7TextAskQuitTitle, c_uK7TextAskQuitDesc, oCModalSystemMessageGs::oTResultCall(this, &oCK7MainMenuGs::_OnExitConfirmationAnswer));
}

void oCK7MainMenuGs::_OnExitConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	if (yes)
		AskPopThisStateRec();
}

// Until PreUpdate finds the menu without children, m_bReady stays false and m_bLaunching keeps the
// entries from acting.
void oCK7MainMenuGs::_LaunchLoading(oSTime const&)
{
	// The screen covers the menu: the children go, and loading waits for them.
	m_bLaunching = true;
	if (GetChildState())
		AskPopChildStateRec();
	m_oLoadingScreen.m_bReady = false;
}

void oCK7MainMenuGs::_LoadStarted(oSTime const&)
{
	m_bLaunching = false;
	// Without the launch phase a child still there ends the loading.
	if (GetChildState())
	{
		if (!m_rForm.m_bLaunchPhase)
			m_oLoadingScreen.OnAsyncLoadFinished();
		return;
	}
	oCK7GameScene* scene = _GetScene();
	oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
	// Created before it is known whether anything can start. Until it is pushed it belongs to this
	// method, which destroys it if the start fails.
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	play->m_pScene = scene;
	bool start = true;
	// The first request that applies wins: the level of a new game, a chosen stream that is a
	// level file, a chosen stream that is a save, and last, with both empty, the slot that
	// Continue means. In the two save cases m_bLoadSave is set inside the condition, so it becomes
	// true only when the checks before it have passed.
	if (!m_rLevelToStart.IsEmpty())
		play->m_rLevel = m_rLevelToStart;
	else if (oK7IsLevelStream(m_rSaveStreamToLoad))
	{
		// A chapter that starts from its level plays it as a new game; a
		// stream outside the resource root starts nothing.
		start = oResourceIsSafeRelativePath(m_rSaveStreamToLoad.GetArchiveId()) && oResourceIsSafeRelativePath(m_rSaveStreamToLoad.GetPath());
		if (start)
			play->m_rLevel = m_rSaveStreamToLoad;
		else
			oReportError("Chapters", "'%s/%s' is not a path inside the resource root", m_rSaveStreamToLoad.GetArchiveId().GetPtr(),
				m_rSaveStreamToLoad.GetPath().GetPtr());
	}
	else if (!m_rSaveStreamToLoad.IsEmpty())
		// A stream that does not read starts nothing: the menu comes back.
		start = scene && scene->SetSaveToLoad(m_rSaveStreamToLoad) && (play->m_bLoadSave = true);
	else
		start = saves && saves->IsSlotSaveFileExist(saves->m_uCurrentProgressionSlot) && (play->m_bLoadSave = true);
	// Returning without a child is enough to recover: _LoadFinished sees that nothing was pushed
	// and shows the menu again.
	if (!start)
	{
		play->GetMetaClass()->DestroyObject(play);
		return;
	}
	// At once: the level loads under the screen, which draws from the load's progress.
	m_bPlayPushed = PushChildState(*play);
}

// Tells success from failure by the stack alone: a present or pending child means play was pushed,
// and the menu's window is then hidden at once.
void oCK7MainMenuGs::_LoadFinished(oSTime const&)
{
	m_bLaunching = false;
	// Nothing was pushed: the menu comes back instead of a blank screen.
	if (GetChildState() == nullptr && GetPendingChildState() == nullptr)
	{
		oK7FadeWindow(*this, true);
		// _ReplaceArrow and the button states are brought back to the save state as it is now,
		// which may have changed since the press.
		_RefreshContinueButton();
		return;
	}
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		window->HideRightNow();
}

// Only asks the children to leave. PreUpdate notices when they are gone and ends the back screen.
void oCK7MainMenuGs::_BackLoadStarted(oSTime const&)
{
	if (GetChildState())
		AskPopChildStateRec();
}
