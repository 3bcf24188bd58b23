#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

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

oCResourceRef const c_rrK7GameMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/GameMenuUiDesc.level.ot"));

oREGISTER_CLASS(oCK7GameMenuGs)
void oCK7GameMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn game menu")); }

oCK7GameMenuSettingsGo const* oCK7GameMenuGs::s_pSettings = nullptr;

namespace
{
	// Two levels that forbid travel: the second of the chapter-4 location and the final boss's.
	oCResourceRef const c_rrK7Varnel2Level(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("08_Varnel2/Lvl_08_Varnel02.level.ot"));
	oCResourceRef const c_rrK7BossLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("09_Boss/Lvl_09_Boss.level.ot"));

	// The other technics whose ownership is a fighting upgrade.
	struct oSK7TechnicUpgrade
	{
		char const* m_szIdentifier;
		unsigned m_uUpgrade;
		unsigned m_uRank; // 0: not a stone element
	};
	oSK7TechnicUpgrade const c_aK7TechnicUpgrades[] = {
		{"BrannicUppercut", 8, 0},
		{"Brannic360", 9, 0},
		{"BrannicGrab", 7, 0},
		{"BrannicPowerCharge", 6, 0},
		{"GorvaldSwing", 12, 0},
		{"Gorvald360", 13, 0},
		{"GorvaldGrab", 11, 0},
		{"GorvaldPowerCharge", 10, 0},
	};
	oSK7TechnicUpgrade const c_aK7DolmarElements[] = {
		{"DolmarRock", 2, 1},
		{"DolmarIce", 3, 2},
		{"DolmarFire", 5, 3},
		{"DolmarMagnetic", 4, 4},
	};
	template <size_t N>
	oSK7TechnicUpgrade const* oK7FindUpgrade(oSK7TechnicUpgrade const (&table)[N], oCTStr<char> const& identifier)
	{
		for (oSK7TechnicUpgrade const& row : table)
			if (identifier == oCTStr<char>(row.m_szIdentifier))
				return &row;
		return nullptr;
	}

	oCColor const c_oK7LockedPictureColour(0.4f, 0.4f, 0.4f, 1.f);

	void oK7Show(oCUIWindow* window, bool shown, bool atOnce)
	{
		if (window)
			window->_SetVisible(shown, atOnce);
	}

	oCTString<char> oK7Id(char const* format, unsigned value)
	{
		char buffer[64];
		std::snprintf(buffer, sizeof(buffer), format, value);
		return oCTString<char>(buffer);
	}

	template <class T>
	T* oK7Find(oCUIWindow* window, oCTStr<char> const& id)
	{
		return oK7FindWidgetById<T>(window, id);
	}

	void oK7ClearMargins(oCUIWindow* window)
	{
		if (window)
			window->SetClientMargin(oCUIMargin());
	}

	// The label as wide as its text (or its own minimum), margins included.
	int32_t oK7FitLabel(oCUILabel& label)
	{
		label.RecalcMinClientSize();
		oCUIMargin const& margin = label.GetClientMargin();
		int32_t const width = std::max(label.GetMinClientSize().m_iX, label.GetMinInternalClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
		label.SetWidth(width);
		return width;
	}

	// The window's new width about its old centre (integer halves).
	void oK7SetWidthCentred(oCUIWindow& window, int32_t width)
	{
		oCInt2 const at = window.GetPosition();
		int32_t const old = window.GetWidth();
		window.SetWidth(width);
		window.SetPosition(at.m_iX + old / 2 - width / 2, at.m_iY);
	}

	bool oK7MenuKeyStruck(oIGame* game, oCK7Game::EMenuKey key)
	{
		oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
		if (k7 == nullptr)
			return false;
		oCInputKeyAction& action = k7->GrabMenuKey(key);
		return action._GetAndEat(action.GetJustStroke());
	}

	// The common text of that id, empty without the game or the id.
	oCTString<char> oK7CommonText(oIGame* game, char const* id)
	{
		oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
		if (k7 == nullptr)
			return oCTString<char>();
		for (unsigned i = 0; i < oSK7LocalTextCommon::c_uCount; ++i)
			if (oSK7LocalTextCommon::GetId(i) == oCTStr<char>(id))
				return oCTString<char>(k7->GetCommonLocalText(i));
		return oCTString<char>();
	}

	// The format with its first "{}" replaced by the value.
	oCTString<char> oK7FormatOne(oCTStr<char> const& format, oCTStr<char> const& value)
	{
		std::string text(format.GetPtr(), format.GetLength());
		size_t const at = text.find("{}");
		if (at != std::string::npos)
			text.replace(at, 2, value.GetPtr(), value.GetLength());
		return oCTString<char>(text.c_str());
	}

	void oK7PlayFx(oCK7GameScene* scene, oCK7BasicHud::EFx fx, bool play)
	{
		if (scene == nullptr || !scene->GrabHud().IsCreated())
			return;
		if (play)
			scene->GrabHud().PlayFx(fx, true);
		else
			scene->GrabHud().StopFx(fx);
	}
} // namespace

// --- registries --------------------------------------------------------------------------------

oCK7ItemListTable& oCK7GameMenuGs::GrabItemLists()
{
	static oCK7ItemListTable s_oLists;
	return s_oLists;
}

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
	if (s_pSettings == settings)
		s_pSettings = nullptr;
}

// --- technic element ---------------------------------------------------------------------------

void oCK7TechnicElementGameUi::_ResetGameUi()
{
	m_pEntry = nullptr;
	m_pButton = nullptr;
	m_pPicture = m_pSelectedPicture = m_pBackground = nullptr;
	m_pUnlock = m_pLock = nullptr;
	m_iIndex = -1;
}

void oCK7TechnicElementGameUi::_FindElement(oCK7GameScene& scene)
{
	m_bExtra = m_bNoLock = false;
	m_pDesc = nullptr;
	m_pExtraDesc = nullptr;
	m_iIndex = -1;
	oCTStr<char> const id = m_pEntry ? oCTStr<char>(m_pEntry->GetIdentifier()) : oCTStr<char>();
	struct
	{
		unsigned m_uCategory, m_uCount;
		oCTStr<char> (*m_pLabel)(unsigned);
	} const categories[] = {
		{oSK7CategoryItems::Technic, oSK7TechnicItems::Count, &oSK7TechnicItems::GetLabel},
		{oSK7CategoryItems::Upgrade, oSK7UpgradeItems::Count, &oSK7UpgradeItems::GetLabel},
	};
	for (auto const& category : categories)
		for (unsigned i = 0; i < category.m_uCount; ++i)
			if (id == category.m_pLabel(i))
			{
				m_uCategory = category.m_uCategory;
				m_iIndex = int32_t(i);
				oIK7ShopItemDescListGo const* list = oCK7GameMenuGs::GetItemDescList(category.m_uCategory);
				m_pDesc = list && i < list->GetLength() ? &list->GetItemDesc(i) : nullptr;
				return;
			}
	m_bExtra = true;
	oCK7GameMenuSettingsGo const* settings = oCK7GameMenuGs::GetGameMenuSettings();
	unsigned position = 0;
	m_pExtraDesc = settings ? settings->FindOtherTechnic(id, position) : nullptr;
	if (m_pExtraDesc == nullptr)
		return;
	if (position >= oCK7GameMenuSettingsGo::c_uFirstNoLockTechnic)
	{
		m_bNoLock = true;
		return;
	}
	m_bOwned = false;
	if (oSK7TechnicUpgrade const* row = oK7FindUpgrade(c_aK7TechnicUpgrades, id))
		m_bOwned = scene.GetFightingUpgradeUnlocked(row->m_uUpgrade);
}

void oCK7TechnicElementGameUi::RefreshIsOwned(oCK7GameScene& scene)
{
	if (m_bExtra)
		return;
	if (m_uCategory == oSK7CategoryItems::Upgrade)
		m_bOwned = m_iIndex >= 0 && scene.GetUpgradeItemOwned(unsigned(m_iIndex));
	else if (m_uCategory == oSK7CategoryItems::Technic)
		m_bOwned = m_iIndex >= 0 && scene.GetTechnicItemOwned(unsigned(m_iIndex));
	else
		m_bOwned = false;
}

bool oCK7TechnicElementGameUi::SetupFrom(oCK7GameScene& scene, oCUINavigable& entry)
{
	_ResetGameUi();
	m_pEntry = &entry;
	_FindElement(scene);
	m_pPicture = oK7FindWidget<oCUIPicture>(&entry, "PICTURE");
	m_pButton = oK7FindWidget<oCUIGameButton>(&entry, "BUTTON");
	m_pSelectedPicture = oK7FindWidget<oCUIPicture>(&entry, "SELECTED");
	m_pBackground = oK7FindWidget<oCUIPicture>(&entry, "BG");
	m_pUnlock = oK7FindWidget<oCUISplitPicture>(&entry, "UNLOCK");
	m_pLock = oK7FindWidget<oCUISplitPicture>(&entry, "LOCK");
	m_pPageTexture = nullptr;
	if (m_pDesc)
	{
		m_pPageTexture = &m_pDesc->GetLargeTexture();
		m_sName = m_pDesc->GetTitle().GetSentence();
		m_sDescription = m_pDesc->GetDescription().GetSentence();
		m_sInputId = m_pDesc->GetInputId();
		m_sInputSecId = m_pDesc->GetInputSecId();
	}
	else if (m_pExtraDesc)
	{
		m_pPageTexture = &m_pExtraDesc->m_rPicture;
		m_sName = m_pExtraDesc->m_lsName.GetSentence();
		m_sDescription = m_pExtraDesc->m_lsDesc.GetSentence();
		m_sInputId = m_pExtraDesc->m_sInputId;
		m_sInputSecId = m_pExtraDesc->m_sInputSecId;
	}
	if (m_pPicture && m_pPageTexture)
		m_pPicture->SetTexture(m_pPageTexture->m_pResource);
	oK7ClearMargins(&entry);
	oK7ClearMargins(m_pButton);
	RefreshIsOwned(scene);
	oK7Show(m_pUnlock, m_bOwned, false);
	oK7Show(m_pLock, !m_bOwned, false);
	SetSelected(false);
	return true;
}

void oCK7TechnicElementGameUi::SetSelected(bool on)
{
	m_bSelected = on;
	oK7Show(m_pSelectedPicture, on, false);
	if (!m_bNoLock)
	{
		if (m_pBackground)
		{
			bool const lit = on || m_bOwned;
			m_pBackground->SetAlphaWhenVisible(lit ? 1.f : 0.6f);
			m_pBackground->SetColor(lit ? oK7Colors::White : oK7Colors::BlackT60);
		}
		if (m_pPicture)
			m_pPicture->SetColor(m_bOwned ? oK7Colors::White : c_oK7LockedPictureColour);
	}
	if (on && m_pEntry)
		m_pEntry->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
}

// --- state -------------------------------------------------------------------------------------

void oCK7GameMenuGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	oC2dWindowDescWindow* window = CreateWindowDesc(c_rrK7GameMenuUiDesc, oK7MenuLayer(*this));
	m_pRoot = window;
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
	oK7PlayFx(m_pScene, oCK7BasicHud::GameMenuFx, true);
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
	oK7PlayFx(m_pScene, oCK7BasicHud::GameMenuFx, false);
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
	for (oCK7TechnicElementGameUi* element : m_apTechnicElements)
		oDelete(element);
	m_apTechnicElements.Clear();
	for (oSK7TechnicPage& page : m_aTechnicPages)
		page = oSK7TechnicPage();
	oK7Show(m_pAbortQuestInput, false, false);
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
		if (oCUINavigableZone* zone = m_aTechnicPages[m_uCurrentPage - 2].m_pZone)
			oK7UpdateMenuNavigation(*game, *zone, 1, true);
		break;
	default:
		if (m_bFullProgression && m_pActivateLabel && oK7MenuKeyStruck(game, oCK7Game::Activate100PerModeKey) && m_pScene)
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
	oK7ClearMargins(m_pCategoriesZone);
	unsigned i = 0;
	for (oCUIWindow* child : m_pCategoriesZone->GetChildren())
	{
		oCUINavigable* tab = dynamic_cast<oCUINavigable*>(child);
		if (tab == nullptr || i >= c_uPageCount)
			continue;
		m_apTabs[i] = tab;
		oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(tab, "BUTTON");
		m_apPageFrames[i] = oK7Find<oCUIWindow>(m_pRoot, oK7Id("CATEG_%u_FRAME", i));
		m_apSideFrames[i] = oK7Find<oCUIWindow>(m_pRoot, oK7Id("CATEG_SEC_%u_FRAME", i));
		if (m_apPageFrames[i] && m_apSideFrames[i])
		{
			oK7Show(m_apPageFrames[i], i == 0, true);
			oK7Show(m_apSideFrames[i], i == 0, true);
		}
		oK7ClearMargins(tab);
		tab->SetNavEnabled(true);
		if (button)
		{
			button->ButtonEnable();
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_OnCategorySelected);
		}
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
		tab->SetLeftNeighbourName(oK7Id("CATEG_%u_BUTTON", i - 1u));
		tab->SetRightNeighbourName(oK7Id("CATEG_%u_BUTTON", i + 1u));
		++i;
	}
	m_pCategoriesZone->LinkNavigablesFromSettings();
	if (m_apTabs[0])
		m_pCategoriesZone->SetDefaultSelection(m_apTabs[0]);
	m_oCategoriesInputs.SetUp(*m_pCategoriesZone, *m_pRoot);
	_SetSelectedCategorie(m_apTabs[0]);
}

void oCK7GameMenuGs::_SetSelectedCategorie(oCUINavigable* tab)
{
	if (tab == nullptr)
		return;
	oCUINavigable const* left = tab->GetLeftNeighbour();
	oCUINavigable const* right = tab->GetRightNeighbour();
	m_oCategoriesInputs.SetCanNavigate(true, left && left->IsNavEnabled());
	m_oCategoriesInputs.SetCanNavigate(false, right && right->IsNavEnabled());
	oK7Show(oK7FindWidget<oCUIWindow>(tab, "SELECTED"), true, true);
	if (m_pHighlightedCategory && m_pHighlightedCategory != tab)
		oK7Show(oK7FindWidget<oCUIWindow>(m_pHighlightedCategory, "SELECTED"), false, true);
	m_pHighlightedCategory = tab;
}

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
	oCUIWindow* tabs[c_uPageCount];
	for (unsigned i = 0; i < c_uPageCount; ++i)
		tabs[i] = m_apTabs[i];
	int32_t const index = _IndexOf(event, tabs, c_uPageCount);
	if (index >= 0)
		SelectPage(unsigned(index));
}

void oCK7GameMenuGs::SelectPage(unsigned page)
{
	if (page >= c_uPageCount || m_apTabs[page] == nullptr || !m_apTabs[page]->IsNavEnabled())
		return;
	_SetSelectedCategorie(m_apTabs[page]);
	m_iCurrentTechnicPage = -1;
	for (unsigned i = 0; i < c_uPageCount; ++i)
		if (m_apPageFrames[i])
		{
			oK7Show(m_apPageFrames[i], i == page, false);
			oK7Show(m_apSideFrames[i], i == page, false);
		}
	m_oBottomInputs.SetSelectBtnVisible(page == 1);
	oK7Show(m_pReplayInput, page == 0 && m_bHasSelectableSecondary, false);
	if (page >= 2)
		m_iCurrentTechnicPage = int32_t(page - 2);
	m_uCurrentPage = page;
	// The page's focused element fills its side frame.
	if (m_iCurrentTechnicPage >= 0)
		if (oCUINavigable* current = m_aTechnicPages[m_iCurrentTechnicPage].m_pZone ? m_aTechnicPages[m_iCurrentTechnicPage].m_pZone->GetCurrent() : nullptr)
			if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(current, "BUTTON"))
			{
				oCUIEvent focus(button, oCInt2(0, 0), oCUIMouseBtnStatus());
				_TechnicSelected(focus);
			}
}

// --- level information -------------------------------------------------------------------------

void oCK7GameMenuGs::_InitLevelInfo(oSK7LevelInfo& panel, oCUIWindow& frame)
{
	panel = oSK7LevelInfo();
	panel.m_pPanel = oK7FindWidget<oCUIWindow>(&frame, "LEVEL_INFO");
	panel.m_pName = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "LEVEL_NAME_FRAME"), "LABEL");
	panel.m_pPicture = oK7FindWidget<oCUIPicture>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "LEVEL_PICTURE_FRAME"), "PICTURE");
	panel.m_pSecondaryQuests = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "SECONDARY_QUESTS_PER_FRAME"), "PERCENTAGE");
	panel.m_pCamps = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "CAMPS_PER_FRAME"), "PERCENTAGE");
	if (oCUILabel* global = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "GLOBAL_PER_FRAME"), "GLOBAL_PER"); global && m_pScene)
	{
		int const percent = int(std::floor(m_pScene->ComputeGlobalProgressionPercentage()));
		global->SetTitle(oK7FormatOne(global->GetTitle(), oCTString<char>(std::to_string(percent).c_str())));
	}
	oCUIWindow* collectibles = oK7FindWidget<oCUIWindow>(&frame, "COLLECTIBLES_FRAME");
	for (unsigned i = 0; i < 3; ++i)
		panel.m_apCollected[i] = oK7FindWidget<oCUILabel>(oK7Find<oCUIWindow>(collectibles, oK7Id("COLLECTIBLE_%u", i)), "COLLECTED");
}

void oCK7GameMenuGs::_SetLevelInfo(oSK7LevelInfo& panel, unsigned chapter)
{
	if (m_pScene == nullptr)
		return;
	unsigned const ch = chapter >= oSK7LevelSettingsItems::Count ? 0 : chapter;
	if (oCK7GameMenuSettingsGo const* settings = s_pSettings)
	{
		oCK7LevelSettingsItemDesc const& item = settings->GetLevelItem(ch);
		if (panel.m_pName)
			panel.m_pName->SetTitle(item.m_lsLevelName.GetSentence());
		if (panel.m_pPicture)
			panel.m_pPicture->SetTexture(item.m_rPicture.m_pResource);
	}
	// Each chapter shows its own share of secondary quests.
	if (panel.m_pSecondaryQuests)
		panel.m_pSecondaryQuests->SetTitle(oCTString<char>(
			(std::to_string(int(m_pScene->ComputeSecondaryQuestProgressionPercentageInChapter(ch))) + "%").c_str()));
	if (panel.m_pCamps)
	{
		int const camps = int(std::floor(m_pScene->ComputeCampProgressionPercentageInChapter(ch)));
		panel.m_pCamps->SetTitle(oCTString<char>((std::to_string(camps) + "%").c_str()));
		oK7Show(panel.m_pCamps->GetParent(), ch <= 3, true);
	}
	unsigned const kinds[3] = {0, 2, 1};
	for (unsigned i = 0; i < 3; ++i)
		if (panel.m_apCollected[i])
		{
			unsigned collected = 0, total = 0;
			m_pScene->GetLevelCollectibleProgression(kinds[i], ch, collected, total);
			panel.m_apCollected[i]->SetTitle(oCTString<char>((std::to_string(collected) + "/" + std::to_string(total)).c_str()));
		}
}

// --- quests page -------------------------------------------------------------------------------

void oCK7GameMenuGs::_SetUpQuestsPanels()
{
	m_pMainQuest = oK7FindWidget<oCUIWindow>(m_pRoot, "MAIN_QUEST");
	m_pSecondaryQuest = oK7FindWidget<oCUIWindow>(m_pRoot, "SECONDARY_QUEST");
	m_pAbortQuestInput = oK7FindWidget<oCUIWindow>(m_pRoot, "ABORT_QUEST_INPUT");
	oK7Show(oK7FindWidget<oCUIWindow>(m_pRoot, "QUEST_SEC_DESC_TEMPLATE"), false, true);
	if (oCUIWindow* side = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_SEC_0_FRAME"))
	{
		_InitLevelInfo(m_oQuestsLevelInfo, *side);
		_SetLevelInfo(m_oQuestsLevelInfo, m_pScene->m_uChapter);
	}
	m_pReplayInput = oK7FindWidget<oCUIWindow>(m_pRoot, "REPLAY_INPUT");
	oK7Show(m_pReplayInput, false, true);
	oCK7QuestSceneContext* quests = m_pScene->GetQuestContext();
	oCK7EntityCpntQuestController* quest = quests ? quests->GetCurrentQuest() : nullptr;
	bool const main = quest && quest->m_bMain;
	bool const secondary = _GetRunningSecondaryQuest() != nullptr;
	oK7Show(m_pMainQuest, main, false);
	oK7Show(m_pSecondaryQuest, secondary, true);
	oK7Show(oK7FindWidget<oCUIWindow>(m_pRoot, "SECONDARY_QUEST_TITLES"), !secondary, true);
	oK7Show(m_pAbortQuestInput, secondary, false);
	m_bHasSelectableSecondary = false;
}

oCK7EntityCpntQuestController* oCK7GameMenuGs::_GetRunningSecondaryQuest() const
{
	oCK7QuestSceneContext* quests = m_pScene ? m_pScene->GetQuestContext() : nullptr;
	oCK7EntityCpntQuestController* quest = quests ? quests->GetCurrentQuest() : nullptr;
	return quest && !quest->m_bMain ? quest : nullptr;
}

// --- 100 % -------------------------------------------------------------------------------------

void oCK7GameMenuGs::_Init100PerFrame()
{
	m_p100PerFrame = oK7FindWidget<oCUIWindow>(m_pRoot, "100_PER_FRAME");
	m_bFullProgression = false;
	if (m_p100PerFrame == nullptr)
		return;
	m_bFullProgression = m_pScene->ComputeGlobalProgressionPercentage() == 100.f;
	if (m_bFullProgression)
		oK7Show(m_pMainQuest, false, true);
	oK7Show(m_p100PerFrame, m_bFullProgression, true);
	if (!m_bFullProgression)
		return;
	m_pActivateLabel = oK7FindWidget<oCUILabel>(m_p100PerFrame, "ACTIVATE_LABEL");
	oCUIWindow* title = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "TITLE_FRAME");
	oCUILabel* label = oK7FindWidget<oCUILabel>(title, "LABEL");
	oCUIWindow* bg = oK7FindWidget<oCUISplitPicture>(title, "BG");
	m_pChecks = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "CHECKS");
	m_pOnCheck = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "ON_CHECK");
	m_pOffCheck = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "OFF_CHECK");
	if (title && label)
	{
		int32_t const width = 2 * label->GetPosition().m_iX + oK7FitLabel(*label);
		oK7SetWidthCentred(*title, width);
		if (bg)
			bg->SetWidth(width);
	}
	_Recompute100PerModeActivateLabel();
}

void oCK7GameMenuGs::_Recompute100PerModeActivateLabel()
{
	if (m_pActivateLabel == nullptr || m_pScene == nullptr)
		return;
	bool const on = m_pScene->GetProgression().m_bFullProgressionMode;
	oCTString<char> const state = oK7CommonText(GetGame(), on ? "MenuText_Enable" : "MenuText_Disable");
	m_pActivateLabel->SetTitle(oK7FormatOne(oK7CommonText(GetGame(), "HUD_100"), state));
	int32_t const old = m_pActivateLabel->GetWidth();
	m_pActivateLabel->SetWidth(old);
	int32_t const width = oK7FitLabel(*m_pActivateLabel);
	m_pActivateLabel->SetWidth(old);
	oK7SetWidthCentred(*m_pActivateLabel, width);
	if (m_pChecks)
		m_pChecks->SetPosition(m_pChecks->GetPosition().m_iX + width - old, m_pChecks->GetPosition().m_iY);
	oK7Show(m_pOnCheck, on, true);
	oK7Show(m_pOffCheck, !on, true);
	m_pActivateLabel->PlayAnimation(oCTStrLiteral<char>("BouncyBigNoRot"), false);
}

// --- world map ---------------------------------------------------------------------------------

void oCK7GameMenuGs::_InitWorldMap()
{
	oCUIWindow* page = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_1_FRAME");
	m_pWorldMapZone = oK7FindWidget<oCUINavigableZone>(page, "NAVIGATION_FRAME");
	if (oCUIWindow* side = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_SEC_1_FRAME"))
	{
		_InitLevelInfo(m_oWorldMapLevelInfo, *side);
		_SetLevelInfo(m_oWorldMapLevelInfo, 0);
	}
	for (unsigned i = 0; i < 5; ++i)
	{
		m_apWorldMapPictures[i] = oK7Find<oCUIWindow>(m_pRoot, oK7Id("WORLD_MAP_%u", i + 1));
		oK7Show(m_apWorldMapPictures[i], false, true);
	}
	m_uWorldMapCurrent = c_uNoEntry;
	m_uWorldMapHighlighted = 0;
	oCUINavigable* selection = nullptr;
	unsigned highest = 0;
	bool anyUnlocked = false;
	oCK7PlayerProgression const& progression = m_pScene->GetProgression();
	if (m_pWorldMapZone)
	{
		unsigned i = 0;
		int32_t x0 = 0;
		for (oCUIWindow* child : m_pWorldMapZone->GetChildren())
		{
			oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(child);
			if (navigable == nullptr)
				continue;
			if (i >= c_uWorldMapEntryCount)
				break;
			oSK7WorldMapEntry& entry = m_aWorldMapEntries[i];
			entry.m_pEntry = navigable;
			entry.m_pButton = oK7FindWidget<oCUIGameButton>(navigable, "BUTTON");
			entry.m_pIconFrame = oK7FindWidget<oCUIWindow>(navigable, "ICON_FRAME");
			entry.m_pTitleFrame = oK7FindWidget<oCUIWindow>(navigable, "TITLE_FRAME");
			entry.m_pTitle = oK7FindWidget<oCUILabel>(navigable, "TITLE");
			entry.m_pBackground = oK7FindWidget<oCUISplitPicture>(navigable, "BG");
			entry.m_pShadow = oK7FindWidget<oCUISplitPicture>(navigable, "BG_SHADOW");
			for (unsigned icon = 0; icon < 3; ++icon)
			{
				entry.m_apIcons[icon] = oK7Find<oCUIPicture>(navigable, oK7Id("ICON_%u", icon));
				oK7Show(entry.m_apIcons[icon], false, true);
			}
			if (entry.m_pTitle && s_pSettings)
				entry.m_pTitle->SetTitle(s_pSettings->GetLevelItem(i).m_lsLevelName.GetSentence());
			if (entry.m_pTitle && entry.m_pTitleFrame)
			{
				if (i == 0)
					x0 = entry.m_pTitle->GetPosition().m_iX;
				int32_t const titleWidth = oK7FitLabel(*entry.m_pTitle);
				entry.m_pTitle->SetPosition(x0, entry.m_pTitle->GetPosition().m_iY);
				int32_t const width = 2 * x0 + titleWidth;
				oCInt2 const at = entry.m_pTitleFrame->GetPosition();
				int32_t const old = entry.m_pTitleFrame->GetWidth();
				entry.m_pTitleFrame->SetWidth(width);
				int32_t const x = i == 3 ? at.m_iX + (old / 2) * 2 - width : at.m_iX + old / 2 - width / 2;
				entry.m_pTitleFrame->SetPosition(x, at.m_iY);
				for (oCUIWindow* bg : {static_cast<oCUIWindow*>(entry.m_pBackground), static_cast<oCUIWindow*>(entry.m_pShadow)})
					if (bg)
						bg->SetSize(width, entry.m_pTitleFrame->GetHeight(), true);
			}
			bool const unlocked = progression.m_abChapterUnlocked[i];
			// The sixth chapter is never chosen here.
			bool const enterable = unlocked && i != 5;
			if (unlocked && i <= 4)
			{
				anyUnlocked = true;
				highest = std::max(highest, i);
			}
			if (i == m_pScene->m_uChapter)
			{
				m_uWorldMapCurrent = i;
				if (enterable)
					selection = navigable;
			}
			oK7Show(entry.m_apIcons[0], i != m_uWorldMapCurrent, true);
			oK7Show(entry.m_apIcons[2], i == m_uWorldMapCurrent, true);
			navigable->SetNavEnabled(enterable);
			oK7Show(navigable, enterable, !enterable);
			oK7ClearMargins(navigable);
			oK7ClearMargins(entry.m_pButton);
			if (entry.m_pButton)
			{
				if (enterable)
					entry.m_pButton->ButtonEnable();
				else
					entry.m_pButton->ButtonDisable();
				entry.m_pButton->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_WorldMapLevelSelected);
				entry.m_pButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_WorldMapLevelPressed);
			}
			++i;
		}
		m_pWorldMapZone->LinkNavigablesFromSettings();
		if (selection)
			m_pWorldMapZone->SetDefaultSelection(selection);
	}
	oK7Show(m_apWorldMapPictures[anyUnlocked ? highest : 0], true, true);
	oCGameStreamer& streamer = m_pScene->GrabStreamer();
	m_bWorldMapLocked = selection == nullptr || m_pScene->m_bTravelLock || _GetRunningSecondaryQuest() || streamer.FindLevel(c_rrK7Varnel2Level) ||
						streamer.FindLevel(c_rrK7BossLevel);
	oK7Show(oK7FindWidget<oCUIWindow>(page, "LOCKED"), m_bWorldMapLocked, true);
	if (selection && m_uWorldMapCurrent < c_uWorldMapEntryCount)
	{
		m_uWorldMapHighlighted = m_uWorldMapCurrent;
		if (oCUIGameButton* button = m_aWorldMapEntries[m_uWorldMapCurrent].m_pButton)
		{
			oCUIEvent focus(button, oCInt2(0, 0), oCUIMouseBtnStatus());
			_WorldMapLevelSelected(focus);
		}
	}
}

void oCK7GameMenuGs::_WorldMapLevelSelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	oCUIWindow* entries[c_uWorldMapEntryCount];
	for (unsigned i = 0; i < c_uWorldMapEntryCount; ++i)
		entries[i] = m_aWorldMapEntries[i].m_pEntry;
	int32_t const found = _IndexOf(event, entries, c_uWorldMapEntryCount);
	if (found < 0)
		return;
	unsigned const n = unsigned(found);
	unsigned const p = m_uWorldMapHighlighted < c_uWorldMapEntryCount ? m_uWorldMapHighlighted : 0;
	if (p != n)
	{
		oSK7WorldMapEntry& previous = m_aWorldMapEntries[p];
		if (previous.m_pBackground)
			previous.m_pBackground->SetColor(oK7Colors::BlackT60);
		oK7Show(previous.m_pShadow, false, false);
		if (previous.m_pTitle)
			previous.m_pTitle->SetTextColor(oK7Colors::White);
		oK7Show(previous.m_apIcons[0], p != m_uWorldMapCurrent, true);
		oK7Show(previous.m_apIcons[1], false, true);
		oK7Show(previous.m_apIcons[2], p == m_uWorldMapCurrent, true);
	}
	oSK7WorldMapEntry& entry = m_aWorldMapEntries[n];
	if (entry.m_pBackground)
		entry.m_pBackground->SetColor(oK7Colors::White);
	oK7Show(entry.m_pShadow, true, false);
	if (entry.m_pTitle)
		entry.m_pTitle->SetTextColor(oK7Colors::Black);
	oK7Show(entry.m_apIcons[0], false, true);
	oK7Show(entry.m_apIcons[1], n != m_uWorldMapCurrent, true);
	oK7Show(entry.m_apIcons[2], n == m_uWorldMapCurrent, true);
	if (entry.m_pEntry)
		entry.m_pEntry->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	if (entry.m_pButton)
		entry.m_pButton->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	_SetLevelInfo(m_oWorldMapLevelInfo, n);
	m_uWorldMapHighlighted = n;
}

void oCK7GameMenuGs::_WorldMapLevelPressed(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	oCUIWindow* entries[c_uWorldMapEntryCount];
	for (unsigned i = 0; i < c_uWorldMapEntryCount; ++i)
		entries[i] = m_aWorldMapEntries[i].m_pEntry;
	int32_t const n = _IndexOf(event, entries, c_uWorldMapEntryCount);
	if (n < 0 || s_pSettings == nullptr || m_pScene == nullptr || GetChildState() || GetPendingChildState())
		return;
	oCK7LevelSettingsItemDesc const& item = s_pSettings->GetLevelItem(unsigned(n));
	oCEntitySpawnerGo* spawner = item.m_oCheckPoint.Get();
	oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(spawner);
	if (checkpoint == nullptr)
	{
		// A chapter whose checkpoint resolves to nothing cannot be travelled to.
		if (spawner == nullptr)
			oReportError("Game menu", "chapter %d has no checkpoint to travel to", n);
		oK7PlayUnvalidFx(*m_pScene);
		return;
	}
	oIEntityCpntSettings const* base = checkpoint->GetSettings();
	oCK7EntityCpntCheckpointSettings const* settings = base && base->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCheckpointSettings>::MetaClass())
														   ? static_cast<oCK7EntityCpntCheckpointSettings const*>(base)
														   : nullptr;
	if (settings == nullptr || settings->m_oLevel.IsEmpty() || m_pScene->GrabStreamer().FindLevel(settings->m_oLevel) || m_bWorldMapLocked)
	{
		oK7PlayUnvalidFx(*m_pScene);
		return;
	}
	m_pTravelCheckpoint = checkpoint;
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(oK7CommonText(GetGame(), "PopUp_AskTravelTitle"), oK7CommonText(GetGame(), "PopUp_AskTravelDesc"), oSModalSystemMessageMode::Navigable);
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7GameMenuGs::_WorldMapTravelToLevel);
	AskPushChildState(*box);
}

void oCK7GameMenuGs::_WorldMapTravelToLevel(oCModalSystemMessageGs const&, bool yes)
{
	oCK7EntityCpntCheckpoint* checkpoint = m_pTravelCheckpoint;
	m_pTravelCheckpoint = nullptr;
	if (!yes || checkpoint == nullptr || m_pScene == nullptr)
		return;
	// The level change keeps the saves' requests as they were before it.
	if (!oCK7LoadLevelGameCall::ExecuteLevelChange(*m_pScene, *checkpoint))
		return;
	if (m_pScene->m_pCampArea)
		m_pScene->ExitCampWithoutLevelChange();
}

// --- technic pages -----------------------------------------------------------------------------

void oCK7GameMenuGs::_InitTechnics()
{
	for (unsigned p = 0; p < c_uTechnicPageCount; ++p)
	{
		oSK7TechnicPage& page = m_aTechnicPages[p];
		page = oSK7TechnicPage();
		page.m_pZone = oK7FindWidget<oCUINavigableZone>(oK7Find<oCUIWindow>(m_pRoot, oK7Id("CATEG_%u_FRAME", p + 2)), "NAVIGATION_FRAME");
		page.m_pSideFrame = oK7Find<oCUIWindow>(m_pRoot, oK7Id("CATEG_SEC_%u_FRAME", p + 2));
		page.m_pPicture = oK7FindWidget<oCUIPicture>(page.m_pSideFrame, "PICTURE");
		page.m_pTitle = oK7FindWidget<oCUILabel>(page.m_pSideFrame, "TITLE");
		page.m_pDesc = oK7FindWidget<oCUILabel>(page.m_pSideFrame, "DESC");
		page.m_pInput = oK7FindWidget<oCUIGameInputDisplay>(page.m_pSideFrame, "INPUT_DISPLAY");
		page.m_pInputSec = oK7FindWidget<oCUIGameInputDisplay>(page.m_pSideFrame, "INPUT_DISPLAY_SEC");
		page.m_pPlus = oK7FindWidget<oCUIWindow>(page.m_pSideFrame, "PLUS");
	}
	oSK7TechnicPage const& stone = m_aTechnicPages[0];
	int32_t const offset = stone.m_pSideFrame && stone.m_pInput
							   ? stone.m_pSideFrame->GetWidth() / 2 - stone.m_pInput->GetPosition().m_iX - stone.m_pInput->GetWidth() / 2
							   : 0;
	m_uHighestDolmarRank = 0;
	for (unsigned p = 0; p < c_uTechnicPageCount; ++p)
	{
		m_aTechnicPages[p].m_iInputOffset = offset;
		m_iCurrentTechnicPage = int32_t(p);
		if (m_aTechnicPages[p].m_pZone)
			_InitTechnic(*m_aTechnicPages[p].m_pZone, p);
	}
	m_iCurrentTechnicPage = -1;
	oIGameState* root = GetGame() ? GetGame()->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	oCK7RootSettingGo* settings = root ? static_cast<oCK7RootGs*>(root)->GetRootSettingsGo() : nullptr;
	oCUIPicture* brannic = oK7FindWidget<oCUIPicture>(GetPageFrame(2), "BRANNIC_PIC");
	oCUIPicture* gorvald = oK7FindWidget<oCUIPicture>(GetPageFrame(3), "GORVALD_PIC");
	oCK7SkinItemDesc const* first = settings ? settings->GetSkinItemDesc(m_pScene->GetProgression().GetCostume(false)) : nullptr;
	oCK7SkinItemDesc const* second = settings ? settings->GetSkinItemDesc(m_pScene->GetProgression().GetCostume(true)) : nullptr;
	if (brannic && gorvald && first && second)
	{
		brannic->SetTexture(first->m_arPictures[0].m_pResource);
		gorvald->SetTexture(second->m_arPictures[1].m_pResource);
	}
	for (unsigned page : {2u, 3u})
		if (oCUIWindow* frame = GetPageFrame(page))
			_InitSectionTitles(*frame);
}

void oCK7GameMenuGs::_InitTechnic(oCUINavigableZone& zone, unsigned p)
{
	oCUINavigable* selection = nullptr;
	bool first = true;
	for (oCUIWindow* child : zone.GetChildren())
	{
		oCUINavigable* entry = dynamic_cast<oCUINavigable*>(child);
		if (entry == nullptr)
			continue;
		oCK7TechnicElementGameUi* element = oNew<oCK7TechnicElementGameUi>();
		m_apTechnicElements.AddCopy(element);
		element->SetupFrom(*m_pScene, *entry);
		bool enabled = true;
		if (p == 2 && element->m_bExtra && element->m_bNoLock && element->m_pExtraDesc)
		{
			oSK7TechnicUpgrade const* stone = oK7FindUpgrade(c_aK7DolmarElements, element->m_pExtraDesc->m_sIdentifier);
			enabled = stone == nullptr || m_pScene->GetFightingUpgradeUnlocked(stone->m_uUpgrade);
			if (stone && stone->m_uRank == 1)
				selection = entry;
			if (enabled)
				m_uHighestDolmarRank = std::max(m_uHighestDolmarRank, stone ? stone->m_uRank : 1u);
			if (oCUIPicture* second = oK7FindWidget<oCUIPicture>(entry, "BG_SEC"))
			{
				oK7Show(element->m_pBackground, enabled, true);
				oK7Show(second, !enabled, true);
			}
			oK7Show(element->m_pPicture, enabled, true);
		}
		else if (first && p != 2)
			selection = entry;
		first = false;
		entry->SetNavEnabled(enabled);
		oK7ClearMargins(entry);
		if (oCUIGameButton* button = element->m_pButton)
		{
			oK7ClearMargins(button);
			if (enabled)
				button->ButtonEnable();
			else
				button->ButtonDisable();
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_TechnicSelected);
		}
	}
	if (p == 2 && m_uHighestDolmarRank >= 1)
		if (oCUIWindow* dolmars = oK7FindWidget<oCUIWindow>(m_pRoot, "DOLMARS"))
		{
			unsigned i = 0;
			for (oCUIWindow* rank : dolmars->GetChildren())
				if (i++ == m_uHighestDolmarRank - 1)
					oK7Show(rank, true, true);
		}
	zone.LinkNavigablesFromSettings();
	if (selection)
		zone.SetDefaultSelection(selection);
}

void oCK7GameMenuGs::_TechnicSelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	if (m_iCurrentTechnicPage < 0)
		return;
	oSK7TechnicPage& page = m_aTechnicPages[m_iCurrentTechnicPage];
	oCK7TechnicElementGameUi* element = nullptr;
	for (oCUIWindow const* w = event.m_pWindow; w && !element; w = w->GetParent())
		for (oCK7TechnicElementGameUi* candidate : m_apTechnicElements)
			if (candidate->m_pEntry == w)
				element = candidate;
	if (element == nullptr)
		return;
	if (page.m_pFocused && page.m_pFocused != element)
		page.m_pFocused->SetSelected(false);
	element->SetSelected(true);
	if (element->m_pPageTexture && page.m_pPicture)
		page.m_pPicture->SetTexture(element->m_pPageTexture->m_pResource);
	if (page.m_pTitle && page.m_pDesc)
	{
		if (page.m_pSideFrame)
			page.m_pSideFrame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
		page.m_pTitle->SetTitle(element->m_sName);
		page.m_pDesc->SetTitle(element->m_sDescription);
		bool const second = !element->m_sInputSecId.IsEmpty();
		if (page.m_pInput)
		{
			page.m_pInput->SetInputId(element->m_sInputId);
			oCUIWindow* parent = page.m_pInput->GetParent();
			int32_t const centred = parent ? parent->GetWidth() / 2 - page.m_pInput->GetWidth() / 2 : page.m_pInput->GetPosition().m_iX;
			page.m_pInput->SetPosition(centred - (second ? page.m_iInputOffset : 0), page.m_pInput->GetPosition().m_iY);
		}
		if (page.m_pInputSec)
			page.m_pInputSec->SetInputId(element->m_sInputSecId);
		oK7Show(page.m_pPlus, second, true);
		oK7Show(page.m_pInputSec, second, true);
	}
	page.m_pFocused = element;
}

void oCK7GameMenuGs::_InitSectionTitles(oCUIWindow& frame)
{
	oCUIWindow* titles = oK7FindWidget<oCUIWindow>(&frame, "SECTION_TITLES");
	if (titles == nullptr)
		return;
	for (oCUIWindow* child : titles->GetChildren())
	{
		oCUILabel* label = oK7FindWidget<oCUILabel>(child, "LABEL");
		oCUISplitPicture* bg = oK7FindWidget<oCUISplitPicture>(child, "BG");
		if (label == nullptr || bg == nullptr)
			continue;
		int32_t const border = bg->GetBorder().m_iX;
		int32_t const old = child->GetWidth();
		int32_t const width = 4 * border + oK7FitLabel(*label);
		child->SetWidth(width);
		bg->SetWidth(width);
		label->SetPosition(2 * border, label->GetPosition().m_iY);
		if (child->GetIdentifier() == oCTStrLiteral<char>("SECTION_TITLE_R"))
			child->SetPosition(child->GetPosition().m_iX + old - width, child->GetPosition().m_iY);
	}
}
