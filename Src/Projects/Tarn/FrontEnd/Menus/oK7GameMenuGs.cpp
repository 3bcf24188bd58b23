/*
 * Puts a menu over play and switches between its pages through a row of tabs. Entering turns
 * gameplay keys off, builds the window and sets up the tabs before the page contents; leaving
 * turns the keys on and drops the window pointers before the base class exits. Each update moves
 * along the tabs first, then gives input to the current page. Tab i, page frame i and side frame i
 * belong together, so a pressed tab becomes an index with which SelectPage shows one pair of
 * frames and hides the rest.
 */
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

// The in-game menu's frame: its registries, its life over play and the tabs
// that choose a page. The pages live in oK7GameMenuPanels.cpp (level
// information, quests, 100 %), oK7GameMenuWorldMap.cpp,
// oK7GameMenuTechnics.cpp and oK7GameMenuStone.cpp.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "GameEntity/oEntity.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"

oCResourceRef const c_rrK7GameMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/GameMenuUiDesc.level.ot"));

oREGISTER_CLASS(oCK7GameMenuGs)
void oCK7GameMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn game menu")); }

oCK7GameMenuSettingsGo const* oCK7GameMenuGs::s_pSettings = nullptr;

// --- registries --------------------------------------------------------------------------------

oCK7ItemListTable& oCK7GameMenuGs::GrabItemLists()
{
	// Built on the first call, so a list can register whatever the order in which other static
	// objects are made.
	static oCK7ItemListTable s_oLists;
	return s_oLists;
}

// The list's type picks its category here. Unregistering takes the category as an argument, since
// the shared base type no longer tells it.
void oCK7GameMenuGs::RegisterItemDescListGo(oCK7TechnicItemDescListGo const& list) { GrabItemLists().Register(list, oSK7CategoryItems::Technic); }
void oCK7GameMenuGs::RegisterItemDescListGo(oCK7UpgradeItemDescListGo const& list) { GrabItemLists().Register(list, oSK7CategoryItems::Upgrade); }
void oCK7GameMenuGs::RegisterItemDescListGo(oCK7ObjectItemDescListGo const& list) { GrabItemLists().Register(list, oSK7CategoryItems::Object); }
void oCK7GameMenuGs::UnregisterItemDescListGo(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category)
{
	GrabItemLists().Unregister(list, category);
}
oIK7ShopItemDescListGo const* oCK7GameMenuGs::GetItemDescList(unsigned category) { return GrabItemLists().Get(category); }

void oCK7GameMenuGs::UnregisterGameMenuSettings(oCK7GameMenuSettingsGo const* settings)
{
	// Clears the pointer only for the current settings: if B has replaced A, a late call for A
	// leaves B in place.
	if (s_pSettings == settings)
		s_pSettings = nullptr;
}

// --- state -------------------------------------------------------------------------------------

void oCK7GameMenuGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	oC2dWindowDescWindow* window = CreateWindowDesc(c_rrK7GameMenuUiDesc, oK7MenuLayer(*this));
	m_pRoot = window;
	// Gameplay keys stay off until OnExit turns them on, even when the check below stops the
	// setup.
	oK7SetGameplayKeys(false);
	if (window)
		window->FitToParent(true, 0);
	oIWindowDescGs::OnEnter(time);
	m_bFirstUpdate = true;
	m_uCurrentPage = 0;
	m_iCurrentTechnicPage = -1;
	if (m_pRoot == nullptr || m_pScene == nullptr)
		return;
	_InitCategoriesNavigableZone();
	_SetUpQuestsPanels();
	_Init100PerFrame();
	_InitWorldMap();
	_InitTechnics();
	m_oBottomInputs.SetUp(*m_pRoot);
	m_oBottomInputs.SetSelectBtnVisible(false);
	oK7GmPlayFx(m_pScene, oCK7BasicHud::GameMenuFx, true);
	oIGameState* root = GetGame() ? GetGame()->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	oCK7RootSettingGo* rootSettings = root ? static_cast<oCK7RootGs*>(root)->GetRootSettingsGo() : nullptr;
	if (oCUIPicture* background = oK7FindWidget<oCUIPicture>(m_pRoot, "MAIN_BG"); background && rootSettings)
		background->SetTexture(rootSettings->GetInGameBg().m_pResource);
	if (oCUIWindow* money = oK7FindWidget<oCUIWindow>(m_pRoot, "MONEY_FRAME"))
		if (oCUILabel* label = oK7FindWidget<oCUILabel>(money, "MONEY_LABEL"))
			label->SetTitle(oCTString<char>(std::to_string(m_pScene->GetProgression().m_uBadges).c_str()));
}

void oCK7GameMenuGs::OnExit(oSTime const& time)
{
	oK7GmPlayFx(m_pScene, oCK7BasicHud::GameMenuFx, false);
	oK7SetGameplayKeys(true);
	m_pCategoriesZone = nullptr;
	// The windows' destruction below calls the buttons back: with no root
	// and no entries left, the calls do nothing.
	m_pRoot = nullptr;
	m_pHighlightedCategory = nullptr;
	for (unsigned i = 0; i < c_uPageCount; ++i)
		m_apTabs[i] = nullptr, m_apPageFrames[i] = m_apSideFrames[i] = nullptr;
	for (oSK7WorldMapEntry& entry : m_aWorldMapEntries)
		entry = oSK7WorldMapEntry();
	m_pWorldMapZone = nullptr;
	m_oQuestsLevelInfo = m_oWorldMapLevelInfo = oSK7LevelInfo();
	m_p100PerFrame = m_pChecks = m_pOnCheck = m_pOffCheck = nullptr;
	m_pActivateLabel = nullptr;
	m_pMainQuest = m_pSecondaryQuest = m_pReplayInput = nullptr;
	_ClearQuestsPage();
	// These elements are deleted here, before the list is cleared, whereas the window pointers
	// above are only dropped.
	for (oCK7TechnicElementGameUi* element : m_apTechnicElements)
		oDelete(element);
	m_apTechnicElements.Clear();
	for (oSK7TechnicPage& page : m_aTechnicPages)
		page = oSK7TechnicPage();
	oK7GmShow(m_pAbortQuestInput, false, false);
	m_pAbortQuestInput = nullptr;
	m_pTravelCheckpoint = nullptr;
	oIWindowDescGs::OnExit(time);
}

void oCK7GameMenuGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		window->_SetVisible(false, false);
}

void oCK7GameMenuGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		window->_SetVisible(true, false);
	m_bFirstUpdate = true;
}

void oCK7GameMenuGs::PreUpdate(oSTime const&)
{
	oIGame* game = GetGame();
	if (!HasFocus(false) || AskedForPop() || game == nullptr)
		return;
	// The first update after entering, or after a child closes, reads no input. The stroke that
	// opened the menu could otherwise reach the closing test at the end and shut it at once.
	if (m_bFirstUpdate)
	{
		m_bFirstUpdate = false;
		return;
	}
	if (m_pCategoriesZone)
		oK7UpdateMenuCategoriesNavigation(*game, *m_pCategoriesZone, 1, &m_oCategoriesInputs);
	switch (m_uCurrentPage)
	{
	case 1:
		if (!m_bWorldMapLocked && m_pWorldMapZone)
			oK7UpdateMenuNavigation(*game, *m_pWorldMapZone, 1, true);
		break;
	case 2:
	case 3:
	case 4:
		// Pages 2 to 4 use technic pages 0 to 2, so page 3 reads m_aTechnicPages[1]. A page with
		// no zone takes no navigation.
		if (oCUINavigableZone* zone = m_aTechnicPages[m_uCurrentPage - 2].m_pZone)
			oK7UpdateMenuNavigation(*game, *zone, 1, true);
		break;
	default:
		_UpdateQuestsPageInput(*game);
		if (m_bFullProgression && m_pActivateLabel && oK7GmMenuKeyStruck(game, oCK7Game::Activate100PerModeKey) && m_pScene)
		{
			if (m_pScene->GetProgression().m_bFullProgressionMode)
				m_pScene->DisableFullProgressionMode();
			else
				m_pScene->EnableFullProgressionMode();
			_Recompute100PerModeActivateLabel();
		}
		break;
	}
	if (oK7CancelStruck(*this) || oK7TestGameMenuKeysStroke())
		AskPopThisStateRec();
}

// --- tabs --------------------------------------------------------------------------------------

void oCK7GameMenuGs::_InitCategoriesNavigableZone()
{
	m_pCategoriesZone = oK7FindWidget<oCUINavigableZone>(m_pRoot, "CATEGORIES_FRAME");
	if (m_pCategoriesZone == nullptr)
		return;
	oK7GmClearMargins(m_pCategoriesZone);
	unsigned i = 0;
	// Only navigable children count as tabs, and i advances for those alone. With a picture
	// between two tabs, the second tab still gets index 1 and the frames CATEG_1_FRAME and
	// CATEG_SEC_1_FRAME. Tabs past c_uPageCount are skipped, which keeps the arrays in bounds.
	for (oCUIWindow* child : m_pCategoriesZone->GetChildren())
	{
		oCUINavigable* tab = dynamic_cast<oCUINavigable*>(child);
		if (tab == nullptr || i >= c_uPageCount)
			continue;
		m_apTabs[i] = tab;
		oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(tab, "BUTTON");
		m_apPageFrames[i] = oK7GmFind<oCUIWindow>(m_pRoot, oK7GmId("CATEG_%u_FRAME", i));
		m_apSideFrames[i] = oK7GmFind<oCUIWindow>(m_pRoot, oK7GmId("CATEG_SEC_%u_FRAME", i));
		if (m_apPageFrames[i] && m_apSideFrames[i])
		{
			oK7GmShow(m_apPageFrames[i], i == 0, true);
			oK7GmShow(m_apSideFrames[i], i == 0, true);
		}
		oK7GmClearMargins(tab);
		tab->SetNavEnabled(true);
		if (button)
		{
			button->ButtonEnable();
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_OnCategorySelected);
		}
		// An unavailable page keeps its tab, in grey. Turning navigation off on the tab is also
		// what makes SelectPage refuse it.
		if (tab->GetIdentifier() == oCTStrLiteral<char>("CATEG_4_BUTTON") && !m_pScene->IsDolmarAvailable())
		{
			tab->SetNavEnabled(false);
			if (button)
			{
				button->SetNavEnabled(false);
				button->ButtonDisable();
				button->SetTextColor(oK7Colors::Grey);
			}
			if (oCUILabel* label = oK7FindWidget<oCUILabel>(tab, "LABEL"))
				label->SetTextColor(oK7Colors::Grey);
		}
		// The first tab names 4294967295 on its left: no tab has that name.
		tab->SetLeftNeighbourName(oK7GmId("CATEG_%u_BUTTON", i - 1u));
		tab->SetRightNeighbourName(oK7GmId("CATEG_%u_BUTTON", i + 1u));
		++i;
	}
	// Must follow the loop, since a tab names its right neighbour before the loop has reached it,
	// and must come before the _SetSelectedCategorie call below, which reads the linked
	// neighbours.
	m_pCategoriesZone->LinkNavigablesFromSettings();
	if (m_apTabs[0])
		m_pCategoriesZone->SetDefaultSelection(m_apTabs[0]);
	m_oCategoriesInputs.SetUp(*m_pCategoriesZone, *m_pRoot);
	_SetSelectedCategorie(m_apTabs[0]);
}

// Marks the tab and updates the two direction prompts: a side can be navigated only if a neighbour
// exists there and is enabled. Next to a greyed tab that side is therefore off. Null leaves
// everything as it was.
void oCK7GameMenuGs::_SetSelectedCategorie(oCUINavigable* tab)
{
	if (tab == nullptr)
		return;
	oCUINavigable const* left = tab->GetLeftNeighbour();
	oCUINavigable const* right = tab->GetRightNeighbour();
	m_oCategoriesInputs.SetCanNavigate(true, left && left->IsNavEnabled());
	m_oCategoriesInputs.SetCanNavigate(false, right && right->IsNavEnabled());
	oK7GmShow(oK7FindWidget<oCUIWindow>(tab, "SELECTED"), true, true);
	// The test against tab matters when the same tab is chosen twice, as the mark just shown would
	// be hidden again.
	if (m_pHighlightedCategory && m_pHighlightedCategory != tab)
		oK7GmShow(oK7FindWidget<oCUIWindow>(m_pHighlightedCategory, "SELECTED"), false, true);
	m_pHighlightedCategory = tab;
}

// Climbs from the event's window through its parents, since the event comes from a button inside
// the tab. Null entries are passed over, and -1 means that no listed window holds it.
int32_t oCK7GameMenuGs::_IndexOf(oCUIEvent const& event, oCUIWindow* const* windows, unsigned count) const
{
	for (oCUIWindow const* w = event.m_pWindow; w; w = w->GetParent())
		for (unsigned i = 0; i < count; ++i)
			if (windows[i] && w == windows[i])
				return int32_t(i);
	return -1;
}

void oCK7GameMenuGs::_OnCategorySelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	// The tabs are stored as oCUINavigable pointers and _IndexOf takes an array of oCUIWindow
	// pointers. Such arrays do not convert, so each pointer is copied and converted on its own.
	oCUIWindow* tabs[c_uPageCount];
	for (unsigned i = 0; i < c_uPageCount; ++i)
		tabs[i] = m_apTabs[i];
	int32_t const index = _IndexOf(event, tabs, c_uPageCount);
	if (index >= 0)
		SelectPage(unsigned(index));
}

// Refuses a page that is out of range, has no tab or has a disabled one before anything changes,
// so the current page stays as it is.
void oCK7GameMenuGs::SelectPage(unsigned page)
{
	if (page >= c_uPageCount || m_apTabs[page] == nullptr || !m_apTabs[page]->IsNavEnabled())
		return;
	_SetSelectedCategorie(m_apTabs[page]);
	// Stays -1 for pages 0 and 1; page 3 gives technic page 1.
	m_iCurrentTechnicPage = -1;
	for (unsigned i = 0; i < c_uPageCount; ++i)
		if (m_apPageFrames[i])
		{
			oK7GmShow(m_apPageFrames[i], i == page, false);
			oK7GmShow(m_apSideFrames[i], i == page, false);
		}
	m_oBottomInputs.SetSelectBtnVisible(page == 1);
	oK7GmShow(m_pReplayInput, page == 0 && m_bHasSelectableSecondary, false);
	if (page >= 2)
		m_iCurrentTechnicPage = int32_t(page - 2);
	m_uCurrentPage = page;
	// The page's focused element fills its side frame.
	if (m_iCurrentTechnicPage >= 0)
		if (oCUINavigable* current = m_aTechnicPages[m_iCurrentTechnicPage].m_pZone ? m_aTechnicPages[m_iCurrentTechnicPage].m_pZone->GetCurrent() : nullptr)
			if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(current, "BUTTON"))
			{
				// An event is made by hand for the button already current, at position 0,0, so
				// that _TechnicSelected runs as it would for a real one. It comes after both page
				// numbers are set.
				oCUIEvent focus(button, oCInt2(0, 0), oCUIMouseBtnStatus());
				_TechnicSelected(focus);
			}
}
