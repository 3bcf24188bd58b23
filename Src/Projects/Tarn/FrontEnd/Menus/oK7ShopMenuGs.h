#pragma once
// oCK7ShopMenuGs: the shop over play, pushed by the game scene on "OPEN_SHOP"
// as the play state's child. Three tabs ("CATEGORIES_FRAME": technics,
// upgrades, objects), each a scrolling list ("LEFT_CONTENT_FRAME"'s child c)
// of elements built from "SHOP_ELEMENT_TEMPLATE", one per entry of the
// category's registered item list; the right panel ("RIGHT_FRAME") describes
// the highlighted element; "MONEY_LABEL" shows the badges. An element is
// listed while its item is used in the game, purchasable and its dependence
// owned (objects: always, buyable only while a hero is hurt); owned items
// come after the others. Validate buys the highlighted element when it is
// buyable (affordable, not owned, dependence met), else plays "CANNOT_BUY";
// a technic or upgrade bought shows a banner for 2 s, during which only the
// back key acts. Each purchase asks the scene's save unless a secondary
// quest runs (the saves context merges repeated requests); so does leaving
// after one.
//
//     play.PushChildState(*oNew<oCK7ShopMenuGs>(scene));
//
// A missing list makes the shop pop on its first update with nothing built;
// a price above INT_MAX is never bought; a button that matches no element
// buys nothing. Main thread only.

#include "Engine/App/oGameState.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Containers/oVector.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oC2dElementDesc;
class oCK7Game;
class oCK7GameScene;
class oCK7ItemListTable;
class oCUIEvent;
class oCUIGameButton;
class oCUIGameInputDisplay;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIPicture;
class oCUIScrollPanel;
class oCUISplitPicture;
class oCUIWindow;
class oIK7ShopItemDesc;
class oIK7ShopItemDescListGo;

extern oCResourceRef const c_rrK7ShopMenuUiDesc;

// One listed entry of the shop: its window built from the template and the
// item it sells.
class oCK7ShopMenuElementGameUi
{
public:
	virtual ~oCK7ShopMenuElementGameUi();

	// The template's instance under parent, shown, at row index.
	bool CreateGameUi(oC2dElementDesc& elementTemplate, oCUIWindow& parent, oCK7Game& game, unsigned index);
	// Fills the element from the list's entry itemId; whether it is listed.
	bool SetupFrom(oIK7ShopItemDescListGo const& list, oCK7GameScene& scene, unsigned itemId, oSK7CategoryItems::EType category, int& rowCounter);
	// Listed or not, buyable or not, and its row; whether it is listed.
	bool RefreshDependence(oCK7GameScene& scene, int& rowCounter, bool renumber);
	void SetSelected(bool on);
	// After a purchase here: owned from the progression (objects never).
	void RefreshIsOwned(oCK7GameScene& scene);
	void _ResetGameUi();
	// Destroys the window (before the screen goes).
	void DestroyGameUi();

	// item + 1000 x category.
	unsigned GetButtonId() const { return unsigned(m_iItemId) + 1000u * m_uCategory; }
	bool IsOwnedBefore() const { return m_bOwned && !m_bBoughtHere; }

	bool m_bVisible = true;
	bool m_bAffordable = true;
	bool m_bBuyable = true;
	bool m_bHighlighted = false;
	bool m_bOwned = false;
	bool m_bBoughtHere = false;
	int32_t m_iRow = -1;
	oIK7ShopItemDesc const* m_pDesc = nullptr; // not owned
	int32_t m_iItemId = -1;
	uint32_t m_uCategory = 0;
	oCUIWindow* m_pWindow = nullptr;
	oCUINavigable* m_pNavigable = nullptr;
	oCUIGameButton* m_pButton = nullptr;
	oCUIPicture* m_pSmallPicture = nullptr;
	oCUILabel* m_pTitle = nullptr;
	oCUIWindow* m_pPriceFrame = nullptr;
	oCUILabel* m_pPrice = nullptr;
	oCUIPicture* m_pPriceIcon = nullptr;
	oCUIPicture* m_pOwnedIcon = nullptr;
	oCUISplitPicture* m_pMainBg = nullptr;
	oCUIPicture* m_pPicture0Bg = nullptr;
	oCUIPicture* m_pPicture1Bg = nullptr;
	oCUISplitPicture* m_pPriceBg = nullptr;
	oCUIWindow* m_pBrannicIcon = nullptr;
	oCUIWindow* m_pGorvaldIcon = nullptr;
};

class oCK7ShopMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ShopMenuGs, oIWindowDescGs, 0x118D81A6)
public:
	static constexpr unsigned c_uCategoryCount = oSK7CategoryItems::Count;
	static constexpr float c_fBannerTime = 2.f; // [Units: s]
	static oCColor const c_oShopRed;
	static oCColor const c_oShopBlue;

	oCK7ShopMenuGs() = default;
	explicit oCK7ShopMenuGs(oCK7GameScene& scene) : m_pScene(&scene) {}
	~oCK7ShopMenuGs() override;

	oCK7GameScene* GetScene() const { return m_pScene; }
	// The shop's item lists, one per category (oK7ShopItemDescs.h).
	static oCK7ItemListTable& GrabItemLists();

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	void _OnElementSelected(oCUIEvent& event);
	void _OnElementPressed(oCUIEvent& event);
	void _OnCategorySelected(oCUIEvent& event);

	// What tests and the game's roads read.
	oCTVector<oCK7ShopMenuElementGameUi*> const& GetElements() const { return m_apElements; }
	oCK7ShopMenuElementGameUi* FindElement(unsigned category, unsigned item) const;
	oCK7ShopMenuElementGameUi* GetHighlighted(unsigned category) const { return category < c_uCategoryCount ? m_apHighlighted[category] : nullptr; }
	oCUINavigableZone* GetItemZone(unsigned category) const { return category < c_uCategoryCount ? m_apItemZones[category] : nullptr; }
	oCUIScrollPanel* GetCategoryFrame(unsigned category) const { return category < c_uCategoryCount ? m_apCategoryFrames[category] : nullptr; }
	oCUINavigableZone* GetCategoriesZone() const { return m_pCategoriesZone; }
	// The shown category, c_uCategoryCount when none.
	unsigned GetShownCategory() const;
	// The listed elements of a category, top to bottom.
	oCTVector<oCK7ShopMenuElementGameUi*> GetListed(unsigned category) const;
	int32_t GetListedRows(unsigned category) const { return category < c_uCategoryCount ? m_aiRows[category] : 0; }
	oCUIWindow* GetRightFrame() const { return m_pRightFrame; }
	oCUIWindow* GetPurchaseBanner() const { return m_pItemBuyFrame; }
	float GetBannerTime() const { return m_fBannerTime; }
	bool HasBought() const { return m_bBought; }

private:
	void _FindWindows();
	void _BuildList(unsigned category);
	void _InitCategoriesNavZone();
	void _SetSelectedCategorie(oCUINavigable* tab);
	void _Highlight(unsigned category, oCK7ShopMenuElementGameUi* element);
	void _RefreshLists(int (&rows)[c_uCategoryCount], bool renumber);
	void _SetRightPanelContent(oCK7ShopMenuElementGameUi const& element);
	void _SetItemBuy(oCK7ShopMenuElementGameUi const& element);
	void _ShowMoney();
	void _ResizeList(unsigned category);
	void _ScrollTo(unsigned category, oCK7ShopMenuElementGameUi const& element);
	oCK7ShopMenuElementGameUi* _FindByButton(oCUIEvent const& event) const;
	bool _IsSecondaryQuestRunning() const;
	void _Buy(oCK7ShopMenuElementGameUi& element);

	oC2dElementDesc* m_pElementTemplate = nullptr;
	oCUINavigableZone* m_pCategoriesZone = nullptr;
	oCUINavigableZone* m_apItemZones[c_uCategoryCount] = {};
	oCUIScrollPanel* m_apCategoryFrames[c_uCategoryCount] = {};
	oCK7ShopMenuElementGameUi* m_apHighlighted[c_uCategoryCount] = {};
	oCTVector<oCK7ShopMenuElementGameUi*> m_apElements;
	oCK7Game* m_pGame = nullptr;
	oCK7GameScene* m_pScene = nullptr; // not owned
	int32_t m_iElementHeight = 0;
	int m_aiRows[c_uCategoryCount] = {};
	oCUIWindow* m_pRoot = nullptr;
	oCUIWindow* m_pMoneyFrame = nullptr;
	oCUILabel* m_pMoneyLabel = nullptr;
	oCUIWindow* m_pRightFrame = nullptr;
	oCUIWindow* m_pPricePanel = nullptr;
	oCUIWindow* m_pOwnedPanel = nullptr;
	oCUIWindow* m_pInputPanel = nullptr;
	oCUIWindow* m_pNotEnoughPanel = nullptr;
	oCUIWindow* m_pBrannicIcon = nullptr;
	oCUIWindow* m_pGorvaldIcon = nullptr;
	oCUILabel* m_pPriceLabel = nullptr;
	oCUILabel* m_pPriceCurrentLabel = nullptr;
	oCUILabel* m_pTitleLabel = nullptr;
	oCUILabel* m_pDescLabel = nullptr;
	oCUILabel* m_pDescInfo = nullptr;
	oCUIPicture* m_pLargePicture = nullptr;
	oCUIPicture* m_pBorderLarge0 = nullptr;
	oCUIPicture* m_pBorderLarge1 = nullptr;
	oCUISplitPicture* m_pBuyInputBg = nullptr;
	oCUIGameInputDisplay* m_pInputDisplay = nullptr;
	oCUIGameInputDisplay* m_pInputDisplaySec = nullptr;
	oCUIWindow* m_pPlus = nullptr;
	int32_t m_iInputDisplayX = 0;
	int32_t m_iInputDisplayY = 0;
	oCUIWindow* m_pItemBuyFrame = nullptr;
	oCUIWindow* m_pItemBuy = nullptr;
	oCUIWindow* m_pItemIconFrame = nullptr;
	oCUIWindow* m_pItemNameFrame = nullptr;
	oCUIPicture* m_pItemIcon = nullptr;
	oCUILabel* m_pItemName = nullptr;
	oCUISplitPicture* m_pItemNameBg = nullptr;
	float m_fBannerTime = 0.f;
	oCK7CategoriesNavigateInputs m_oCategoryInputs;
	oCK7MenuTitle m_oTitle;
	bool m_bStarted = false;
	bool m_bBuilding = false;
	bool m_bBought = false;
	bool m_bNothingToSell = false;
	oCUINavigable* m_pHighlightedTab = nullptr;
};
