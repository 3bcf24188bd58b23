#pragma once
// oCK7GameMenuGs: the in-game menu over play ("Menus/GameMenuUiDesc.level.ot"
// of the "Ui" archive), pushed by the play state on its menu keys outside
// cinematics. Five pages chosen by the tabs of "CATEGORIES_FRAME" (the
// shoulder keys): the quests (0), the world map (1) and the technic pages of
// the first hero (2), the second hero (3) and the standing stone (4, grey
// and unreachable while the stone is not available). Beside the quests and
// the world map stands the level-information panel of a chapter (name,
// picture, secondary-quest and camp shares, collectibles); the badge count
// shows in "MONEY_FRAME"; at exactly 100 % global progression the 100 %
// frame replaces the main quest and its key switches the full-progression
// mode. The world map lists the unlocked chapters and, after a yes, travels
// to the chosen chapter's checkpoint behind the loading screen. The technic
// pages show the shop's technics and upgrades and the game-menu settings'
// other technics as grids of oCK7TechnicElementGameUi, owned or locked.
//
//     oCK7GameMenuGs* menu = oNew<oCK7GameMenuGs>();
//     menu->m_pScene = &scene;
//     play.AskPushChildState(*menu);
//
// The gameplay key group (4) is off while the menu lives. The level data
// reaches it through two registries (the item lists of the three shop
// categories and the game-menu settings), filled by those objects' game
// registration. Missing widgets switch their feature off. Main thread only.

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oCK7EntityCpntCheckpoint;
class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;
class oC2dElementDesc;
class oCK7GameMenuSettingsGo;
class oCK7GameScene;
class oCK7ItemListTable;
class oCK7ObjectItemDescListGo;
class oCK7OtherTechnicItemDesc;
class oCK7TechnicItemDescListGo;
class oCK7UpgradeItemDescListGo;
class oCUIEvent;
class oCUIGameButton;
class oCUIGameInputDisplay;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIPicture;
class oCUISplitPicture;
class oIK7ShopItemDesc;
class oIK7ShopItemDescListGo;

extern oCResourceRef const c_rrK7GameMenuUiDesc;

// One grid entry of a technic page: the item its identifier names (a shop
// technic or upgrade, or an other technic of the game-menu settings),
// owned or locked.
class oCK7TechnicElementGameUi
{
public:
	// Binds the element to the entry; true.
	bool SetupFrom(oCK7GameScene& scene, oCUINavigable& entry);
	void RefreshIsOwned(oCK7GameScene& scene);
	void SetSelected(bool on);

	bool m_bExtra = false;
	bool m_bSelected = false;
	bool m_bOwned = true;
	// An other technic at position 8 or beyond: drawn without the owned look.
	bool m_bNoLock = false;
	oIK7ShopItemDesc const* m_pDesc = nullptr; // not owned
	int32_t m_iIndex = -1;
	unsigned m_uCategory = 0;
	oCK7OtherTechnicItemDesc const* m_pExtraDesc = nullptr; // not owned
	oCUINavigable* m_pEntry = nullptr;
	oCUIGameButton* m_pButton = nullptr;
	oCUIPicture* m_pPicture = nullptr;
	oCUIPicture* m_pSelectedPicture = nullptr;
	oCUIPicture* m_pBackground = nullptr;
	oCTString<char> m_sInputId;
	oCTString<char> m_sInputSecId;
	oCUISplitPicture* m_pUnlock = nullptr;
	oCUISplitPicture* m_pLock = nullptr;
	oTK7TextureRef const* m_pPageTexture = nullptr; // the item's large picture
	oCTString<char> m_sName;
	oCTString<char> m_sDescription;

private:
	void _FindElement(oCK7GameScene& scene);
	void _ResetGameUi();
};

// One objective slot of a quest panel: an instance of the panel's
// "OBJECTIVE_TEMPLATE" inside its "LEFT" window.
struct oSK7GameMenuObjective
{
	oCUIWindow* m_pCounterFrame = nullptr;
	oCUISplitPicture* m_pBackground = nullptr;
	oCUIWindow* m_pWindow = nullptr; // owned through the window tree
	oCUILabel* m_pDesc = nullptr;
	oCUILabel* m_pCounter = nullptr;
	oCUIPicture* m_pEmptyCheckbox = nullptr;
	oCUIPicture* m_pCheck = nullptr;
};

// One quest panel of the quests page ("MAIN_QUEST" or "SECONDARY_QUEST").
struct oSK7GameMenuQuest
{
	oCK7EntityCpntQuestController const* m_pQuest = nullptr; // not owned
	oCUIWindow* m_pPanel = nullptr;
	oCUIWindow* m_pTitleFrame = nullptr;
	oCUISplitPicture* m_pTitleBg = nullptr;
	oCUISplitPicture* m_pTitleBgSec = nullptr;
	oCUILabel* m_pTitle = nullptr;
	oCUIWindow* m_pMainIcon = nullptr;
	oCUIWindow* m_pSecondaryIcon = nullptr;
	oCUILabel* m_pDesc = nullptr;
	oCUIWindow* m_pRight = nullptr;
	oCUIWindow* m_pLeft = nullptr;
	oCUIWindow* m_pObjectiveTemplate = nullptr;
	oC2dElementDesc* m_pObjectiveDesc = nullptr;
	oCTVector<oSK7GameMenuObjective*> m_apObjectives; // owned
	int32_t m_iTemplateHeight = 0;
	int32_t m_iHeightWithoutTemplate = 0;
	int32_t m_iObjectivesY = 0;
	int32_t m_iWidth = 0;
	int32_t m_iGap = 0;
	unsigned m_uSlotCount = 0;
};

// One entry of the chapter's secondary-quest list.
struct oSK7SecondaryQuestTitle
{
	bool m_bCompleted = false;
	oCUIWindow* m_pWindow = nullptr;
	oCUISplitPicture* m_pSelectedBg = nullptr;
	oCUISplitPicture* m_pOrnementBg = nullptr;
	oCUILabel* m_pLabel = nullptr;
	oCUIWindow* m_pReplayInput = nullptr;
};

class oCK7GameMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameMenuGs, oIWindowDescGs, 0x117DE2F5)
public:
	static constexpr unsigned c_uPageCount = 5;
	static constexpr unsigned c_uWorldMapEntryCount = oSK7LevelSettingsItems::Count;
	static constexpr unsigned c_uNoEntry = 10;
	static constexpr unsigned c_uTechnicPageCount = 3;

	// The item-list table, one slot per shop category: a list replaces its
	// category's, and leaving clears the slot only where it is registered.
	static void RegisterItemDescListGo(oCK7TechnicItemDescListGo const& list);
	static void RegisterItemDescListGo(oCK7UpgradeItemDescListGo const& list);
	static void RegisterItemDescListGo(oCK7ObjectItemDescListGo const& list);
	static void UnregisterItemDescListGo(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category);
	static oCK7ItemListTable& GrabItemLists();
	static oIK7ShopItemDescListGo const* GetItemDescList(unsigned category);
	// The settings object, cleared only by its own unregistration.
	static void RegisterGameMenuSettings(oCK7GameMenuSettingsGo const* settings) { s_pSettings = settings; }
	static void UnregisterGameMenuSettings(oCK7GameMenuSettingsGo const* settings);
	static oCK7GameMenuSettingsGo const* GetGameMenuSettings() { return s_pSettings; }

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	// What the screen shows now.
	unsigned GetCurrentPage() const { return m_uCurrentPage; }
	oCUIWindow* GetPageFrame(unsigned page) const { return page < c_uPageCount ? m_apPageFrames[page] : nullptr; }
	oCUINavigableZone* GetCategoriesZone() const { return m_pCategoriesZone; }
	oCK7CategoriesNavigateInputs const& GetCategoriesInputs() const { return m_oCategoriesInputs; }
	bool IsFullProgressionReached() const { return m_bFullProgression; }
	bool IsWorldMapLocked() const { return m_bWorldMapLocked; }
	unsigned GetWorldMapCurrentEntry() const { return m_uWorldMapCurrent; }
	unsigned GetWorldMapHighlighted() const { return m_uWorldMapHighlighted; }
	// Whether the entry shows its "DONE" mark; false past the entries.
	bool IsWorldMapEntryMarkedDone(unsigned entry) const;
	oCUINavigableZone* GetWorldMapZone() const { return m_pWorldMapZone; }
	oCTVector<oCK7TechnicElementGameUi*> const& GetTechnicElements() const { return m_apTechnicElements; }
	oCUINavigableZone* GetTechnicZone(unsigned page) const { return page < c_uTechnicPageCount ? m_aTechnicPages[page].m_pZone : nullptr; }
	unsigned GetHighestDolmarRank() const { return m_uHighestDolmarRank; }
	// Selects the page as its tab's press does.
	void SelectPage(unsigned page);

	oCK7GameScene* m_pScene = nullptr; // not owned

	void _OnCategorySelected(oCUIEvent& event);
	void _WorldMapLevelSelected(oCUIEvent& event);
	void _WorldMapLevelPressed(oCUIEvent& event);
	void _WorldMapTravelToLevel(oCModalSystemMessageGs const& box, bool yes);
	void _TechnicSelected(oCUIEvent& event);
	void _OnRestartQuestSelected(oCUIEvent& event);
	void _OnRestartQuestPressed(oCUIEvent& event);
	void _OnRestartQuestConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);
	void _OnAbortQuestConfirmationAnswer(oCModalSystemMessageGs const& box, bool yes);

	// The objectives a quest panel lists, slot by slot: the first completed
	// one, then every active one, in the quest's order.
	static void ComputeShownObjectives(oCK7EntityCpntQuestController const& quest, oCTVector<oCK7EntityCpntQuestObjective const*>& out);
	// An objective's text colour: blue for a secondary quest's; green
	// (completed) or gold for a main quest's.
	static oCColor ComputeObjectiveColor(oCK7EntityCpntQuestObjective const& objective);
	// "2/5" while a counted objective runs; empty for a single step or once completed.
	static oCTString<char> ComputeObjectiveCounter(oCK7EntityCpntQuestObjective const& objective);

	oSK7GameMenuQuest const& GetMainQuestPanel() const { return m_oMainQuest; }
	oSK7GameMenuQuest const& GetSecondaryQuestPanel() const { return m_oSecondaryQuest; }
	oCTVector<oSK7SecondaryQuestTitle> const& GetSecondaryQuestTitles() const { return m_aSecondaryTitles; }
	oCUINavigableZone* GetSecondaryQuestZone() const { return m_pSecondaryZone; }

private:
	struct oSK7LevelInfo
	{
		oCUIWindow* m_pPanel = nullptr;
		oCUILabel* m_pName = nullptr;
		oCUIPicture* m_pPicture = nullptr;
		oCUILabel* m_pSecondaryQuests = nullptr;
		oCUILabel* m_pCamps = nullptr;
		oCUILabel* m_apCollected[3] = {};
	};
	struct oSK7WorldMapEntry
	{
		oCUINavigable* m_pEntry = nullptr;
		oCUIGameButton* m_pButton = nullptr;
		oCUIWindow* m_pIconFrame = nullptr;
		oCUIWindow* m_pTitleFrame = nullptr;
		oCUILabel* m_pTitle = nullptr;
		oCUISplitPicture* m_pBackground = nullptr;
		oCUISplitPicture* m_pShadow = nullptr;
		oCUIPicture* m_apIcons[3] = {};
		// "DONE": shown on a chapter the players went past.
		oCUIWindow* m_pDone = nullptr;
	};
	struct oSK7TechnicPage
	{
		oCUINavigableZone* m_pZone = nullptr;
		oCUIWindow* m_pSideFrame = nullptr;
		oCUIPicture* m_pPicture = nullptr;
		oCUILabel* m_pTitle = nullptr;
		oCUILabel* m_pDesc = nullptr;
		oCK7TechnicElementGameUi* m_pFocused = nullptr;
		oCUIGameInputDisplay* m_pInput = nullptr;
		oCUIGameInputDisplay* m_pInputSec = nullptr;
		oCUIWindow* m_pPlus = nullptr;
		int32_t m_iInputOffset = 0;
	};

	void _InitCategoriesNavigableZone();
	void _SetSelectedCategorie(oCUINavigable* tab);
	void _InitLevelInfo(oSK7LevelInfo& panel, oCUIWindow& frame);
	void _SetLevelInfo(oSK7LevelInfo& panel, unsigned chapter);
	void _SetUpQuestsPanels();
	void _SetUpQuestPanel(oSK7GameMenuQuest& panel);
	void _SetQuestController(oSK7GameMenuQuest& panel, oCK7EntityCpntQuestController const& quest);
	void _UpdateCurrentQuestObjectiveDisplay(oSK7GameMenuQuest& panel);
	void _CreateObjectiveSlot(oSK7GameMenuQuest& panel);
	void _DisplayObjectiveInSlot(oCK7EntityCpntQuestObjective const& objective, unsigned slot, oSK7GameMenuQuest& panel, int32_t& y);
	void _DestroyObjectiveSlot(oSK7GameMenuQuest& panel);
	void _BuildSecondaryQuestList();
	void _SetSecondaryQuestSelected(oSK7SecondaryQuestTitle& entry, bool on);
	void _UpdateQuestsPageInput(oIGame& game);
	void _ClearQuestsPage();
	void _Init100PerFrame();
	void _Recompute100PerModeActivateLabel();
	void _InitWorldMap();
	void _InitTechnics();
	void _InitTechnic(oCUINavigableZone& zone, unsigned page);
	void _InitSectionTitles(oCUIWindow& frame);
	// A stone mode's entry on the stone's page: whether it is reachable.
	bool _InitStoneElement(oCK7TechnicElementGameUi& element, oCUINavigable& entry, oCUINavigable*& selection);
	// The child of "DOLMARS" of the highest rank reached, shown.
	void _ShowDolmarRank();
	oCK7EntityCpntQuestController* _GetRunningSecondaryQuest() const;
	int32_t _IndexOf(oCUIEvent const& event, oCUIWindow* const* windows, unsigned count) const;

	static oCK7GameMenuSettingsGo const* s_pSettings;

	oCUIWindow* m_pRoot = nullptr;
	oCUINavigableZone* m_pCategoriesZone = nullptr;
	unsigned m_uCurrentPage = 0;
	oCUINavigable* m_pHighlightedCategory = nullptr;
	oCUIWindow* m_apPageFrames[c_uPageCount] = {};
	oCUIWindow* m_apSideFrames[c_uPageCount] = {};
	oCUINavigable* m_apTabs[c_uPageCount] = {};
	// The quests page.
	oCUIWindow* m_pMainQuest = nullptr;
	oCUIWindow* m_pSecondaryQuest = nullptr;
	oCUIWindow* m_pAbortQuestInput = nullptr;
	oCUIWindow* m_pReplayInput = nullptr;
	oSK7LevelInfo m_oQuestsLevelInfo;
	bool m_bHasSelectableSecondary = false;
	oSK7GameMenuQuest m_oMainQuest;
	oSK7GameMenuQuest m_oSecondaryQuest;
	oCUINavigableZone* m_pSecondaryZone = nullptr;
	oCUIWindow* m_pSecondaryArrow = nullptr;
	oC2dElementDesc* m_pSecondaryTemplate = nullptr;
	oCTVector<oSK7SecondaryQuestTitle> m_aSecondaryTitles;
	int32_t m_iHighlightedSecondary = -1;
	int32_t m_iPressedSecondary = -1;
	// The 100 % frame.
	bool m_bFullProgression = false;
	oCUIWindow* m_p100PerFrame = nullptr;
	oCUILabel* m_pActivateLabel = nullptr;
	oCUIWindow* m_pChecks = nullptr;
	oCUIWindow* m_pOnCheck = nullptr;
	oCUIWindow* m_pOffCheck = nullptr;
	// The world map.
	oCUINavigableZone* m_pWorldMapZone = nullptr;
	oSK7WorldMapEntry m_aWorldMapEntries[c_uWorldMapEntryCount];
	unsigned m_uWorldMapHighlighted = 0;
	unsigned m_uWorldMapCurrent = c_uNoEntry;
	oCK7EntityCpntCheckpoint* m_pTravelCheckpoint = nullptr;
	oCUIWindow* m_apWorldMapPictures[5] = {};
	oSK7LevelInfo m_oWorldMapLevelInfo;
	bool m_bWorldMapLocked = false;
	// The technic pages.
	oSK7TechnicPage m_aTechnicPages[c_uTechnicPageCount];
	oCTVector<oCK7TechnicElementGameUi*> m_apTechnicElements; // owned
	int32_t m_iCurrentTechnicPage = -1;
	unsigned m_uHighestDolmarRank = 0;
	oCK7CategoriesNavigateInputs m_oCategoriesInputs;
	oCK7BottomNavigateInputs m_oBottomInputs;
	// The key that opened the menu is still down in its first frame.
	bool m_bFirstUpdate = true;
};
