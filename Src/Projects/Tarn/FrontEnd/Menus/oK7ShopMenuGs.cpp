/*
 * Runs a shop screen in which the heroes spend badges on technics, upgrades and objects. On entry
 * the state builds one element per item from a window template, sorts the elements into three
 * scrolling lists, and keeps one highlighted element per list that feeds the right panel. Each
 * element caches what the scene says of its item (affordable, owned, buyable, visible), so those
 * flags are stale after a change until the lists are refreshed. A press goes from the button to
 * its element, then to the purchase, which changes the scene first and refreshes the elements,
 * rows and panel afterwards. Leaving detaches the elements before destroying their windows,
 * because the windows call back into the state.
 */
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"

oCResourceRef const c_rrK7ShopMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/ShopMenuUiDesc.level.ot"));

// Red marks a price the badges cannot cover; blue is the price background of an entry that is
// affordable or owned.
oCColor const oCK7ShopMenuGs::c_oShopRed(0.97f, 0.17f, 0.17f, 1.f);
oCColor const oCK7ShopMenuGs::c_oShopBlue(0.1f, 0.35f, 0.69f, 1.f);

oREGISTER_CLASS(oCK7ShopMenuGs)
void oCK7ShopMenuGs::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn shop menu"));
	meta.SetVersion(oCVersion(1, 0));
}

namespace
{
	// Dark, because the highlighted entry's background turns white and the white icon of the
	// normal state would not show on it.
	oCColor const c_oK7ShopOwnedIconOn(0.17f, 0.17f, 0.17f, 1.f);

	oCTString<char> oK7ShopNumber(unsigned value) { return oCTString<char>(std::to_string(value).c_str()); }

	// These small helpers skip a null widget, so a window description that lacks one of the named
	// children loses that detail and nothing else.
	void oK7ShopColour(oCUIPicture* picture, oCColor const& colour)
	{
		if (picture)
			picture->SetColor(colour);
	}
	void oK7ShopColour(oCUISplitPicture* picture, oCColor const& colour)
	{
		if (picture)
			picture->SetColor(colour);
	}
	void oK7ShopTextColour(oCUIWindow* label, oCColor const& colour)
	{
		if (label)
			label->SetTextColor(colour);
	}
	void oK7ShopText(oCUIWindow* label, oCTStr<char> const& text)
	{
		if (label)
			label->SetTitle(text);
	}
	void oK7ShopTexture(oCUIPicture* picture, oTK7TextureRef const& texture)
	{
		if (picture)
			picture->SetTexture(texture.m_pResource);
	}

	// A price the badge count can pay in one signed step.
	bool oK7ShopPriceIsSafe(oIK7ShopItemDesc const& desc) { return desc.GetPrice() <= unsigned(INT_MAX); }

	// The upgrades' effects on the heroes, by id.
	void oK7ShopApplyUpgrade(oCK7GameScene& scene, unsigned id)
	{
		// Ids 0 to 4 each add 2 to the maximum hit points, so this must run once per purchase. The
		// other ranges pass a value worked out from the id: 5, 6 and 7 give a potion maximum of 4,
		// 5 and 6, and 10 to 13 give 20, 40, 60 and 80 of extra energy. Ids 8, 9 and those above
		// 14 change nothing here.
		if (id <= 4)
			scene.AddHerosMaxHitPoints(2.f);
		else if (id >= 5 && id <= 7)
			scene.SetHeroesPotionMax(int(id) - 1);
		else if (id >= 10 && id <= 13)
			scene.SetHeroesEnergyMaxSup(20.f * float(id - 9));
		else if (id == 14)
			scene.SetHeroesEnergyAutoRegenSup(20.f);
	}
} // namespace

// --- element ---------------------------------------------------------------------------------------

// The window is the screen's: the shop destroys it before the element.
oCK7ShopMenuElementGameUi::~oCK7ShopMenuElementGameUi() = default;

// Forgets the widgets without destroying them, for use once their window is gone. The item id of
// -1 makes a later RefreshDependence stop at once and report the entry as not visible.
void oCK7ShopMenuElementGameUi::_ResetGameUi()
{
	m_pWindow = nullptr;
	m_pNavigable = nullptr;
	m_pButton = nullptr;
	m_pSmallPicture = m_pPriceIcon = m_pOwnedIcon = m_pPicture0Bg = m_pPicture1Bg = nullptr;
	m_pTitle = m_pPrice = nullptr;
	m_pPriceFrame = m_pBrannicIcon = m_pGorvaldIcon = nullptr;
	m_pMainBg = m_pPriceBg = nullptr;
	m_iItemId = -1;
}

// The child widgets go with the window, so their pointers are cleared straight after it. A second
// call finds a null window and destroys nothing.
void oCK7ShopMenuElementGameUi::DestroyGameUi()
{
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	_ResetGameUi();
}

// Builds the entry's window under the given parent and looks up its children by name. False means
// that no window was made and the element is still unusable; a missing child is no failure and
// just leaves a null pointer.
bool oCK7ShopMenuElementGameUi::CreateGameUi(oC2dElementDesc& elementTemplate, oCUIWindow& parent, oCK7Game& game, unsigned index)
{
	oCGameUiDesktop* desktop = game.GetGameUiDesktop();
	oCUIWindow* window = desktop ? elementTemplate.BuildInstance(parent, desktop->GetRootRect(), false) : nullptr;
	if (window == nullptr)
		return false;
	window->_SetVisible(true, true);
	// A provisional place by item index: index 3 with a height of 60 lands at y = 180.
	// RefreshDependence later moves the window to its row among the visible entries.
	window->SetPosition(window->GetPosition().m_iX, int32_t(index) * window->GetHeight());
	m_pWindow = window;
	m_pNavigable = dynamic_cast<oCUINavigable*>(window);
	m_pButton = oK7FindWidget<oCUIGameButton>(window, "BUTTON");
	m_pSmallPicture = oK7FindWidget<oCUIPicture>(window, "SMALL_PICTURE");
	m_pTitle = oK7FindWidget<oCUILabel>(window, "TITLE_LABEL");
	m_pPriceFrame = oK7FindWidget<oCUIWindow>(window, "PRICE_FRAME");
	m_pPrice = oK7FindWidget<oCUILabel>(window, "PRICE_LABEL");
	m_pPriceIcon = oK7FindWidget<oCUIPicture>(window, "PRICE_ICON");
	m_pOwnedIcon = oK7FindWidget<oCUIPicture>(window, "OWNED_ICON");
	m_pMainBg = oK7FindWidget<oCUISplitPicture>(window, "MAIN_BG");
	m_pPicture0Bg = oK7FindWidget<oCUIPicture>(window, "PICTURE_0_BG");
	m_pPicture1Bg = oK7FindWidget<oCUIPicture>(window, "PICTURE_1_BG");
	m_pPriceBg = oK7FindWidget<oCUISplitPicture>(window, "PRICE_BG");
	m_pBrannicIcon = oK7FindWidget<oCUIWindow>(window, "BRANNIC_ICON");
	m_pGorvaldIcon = oK7FindWidget<oCUIWindow>(window, "GORVALD_ICON");
	return true;
}

// Ties the element to one item, after CreateGameUi has made its window. An id past the end of the
// list returns false and changes nothing; otherwise the result tells whether the entry is visible.
bool oCK7ShopMenuElementGameUi::SetupFrom(
	oIK7ShopItemDescListGo const& list, oCK7GameScene& scene, unsigned itemId, oSK7CategoryItems::EType category, int& rowCounter)
{
	if (itemId >= list.GetLength())
		return false;
	// The element keeps a pointer into the list, so the list has to outlive it.
	m_pDesc = &list.GetItemDesc(itemId);
	oK7GmClearMargins(m_pWindow);
	oK7GmClearMargins(m_pButton);
	// Category and item together make the name distinct within the shop: item 3 of category 1
	// becomes ELEM_1_3.
	if (m_pWindow)
		m_pWindow->SetIdentifier(oCTString<char>(("ELEM_" + std::to_string(unsigned(category)) + "_" + std::to_string(itemId)).c_str()));
	oK7ShopText(m_pTitle, m_pDesc->GetTitle().GetSentence());
	oK7ShopText(m_pPrice, oK7ShopNumber(m_pDesc->GetPrice()));
	oK7ShopTexture(m_pSmallPicture, m_pDesc->GetSmallTexture());
	m_iItemId = int32_t(itemId);
	m_uCategory = category;
	// The flags must be worked out before SetSelected, which picks its colours from them. The
	// separate call after it is still needed, as a hidden entry returns early from the refresh
	// without being coloured.
	RefreshDependence(scene, rowCounter, true);
	SetSelected(false);
	bool const object = category == oSK7CategoryItems::Object;
	oK7GmShow(m_pPicture0Bg, !object, false);
	oK7GmShow(m_pPicture1Bg, object, false);
	bool const character = m_pDesc->GetHasCharacter();
	oK7GmShow(m_pBrannicIcon, character && m_pDesc->GetIsForBrannic(), true);
	oK7GmShow(m_pGorvaldIcon, character && !m_pDesc->GetIsForBrannic(), true);
	return m_bVisible;
}

// Reads the item's state from the scene again and applies it to the window. With renumber the
// entry takes the counter's row and advances it; without, it keeps the row it had. Hidden entries
// return false and use up no row, so the visible ones stay contiguous.
bool oCK7ShopMenuElementGameUi::RefreshDependence(oCK7GameScene& scene, int& rowCounter, bool renumber)
{
	if (m_pDesc == nullptr || m_iItemId < 0)
		return m_bVisible = false;
	unsigned const id = unsigned(m_iItemId);
	m_bAffordable = scene.GetProgression().m_uBadges >= m_pDesc->GetPrice();
	m_bOwned = false;
	// A row of -1 means none was given yet, so such an entry takes the counter's value even when
	// the lists are not being renumbered.
	if (renumber || m_iRow == -1)
		m_iRow = rowCounter;
	// These defaults suit objects, which are neither hidden nor withdrawn from sale; the cases
	// below override them for technics and upgrades.
	bool hidden = false, purchasable = true, prerequisite = false;
	bool const hasDependence = m_pDesc->HasDependence();
	unsigned const dependence = m_pDesc->GetDependence();
	switch (m_uCategory)
	{
	case oSK7CategoryItems::Technic:
		// Technic 11 is never offered: its move comes otherwise.
		hidden = !oSK7TechnicItems::IsUsedInGame(id) || id == 11;
		m_bOwned = scene.GetTechnicItemOwned(id);
		purchasable = scene.GetTechnicItemPurchasable(id);
		// An item without a dependence passes. With one, the item it depends on must both be in
		// use in the game and be owned already.
		prerequisite = !hasDependence || (oSK7TechnicItems::IsUsedInGame(dependence) && scene.GetTechnicItemOwned(dependence));
		break;
	case oSK7CategoryItems::Upgrade:
		hidden = !oSK7UpgradeItems::IsUsedInGame(id);
		m_bOwned = scene.GetUpgradeItemOwned(id);
		purchasable = scene.GetUpgradeItemPurchasable(id);
		prerequisite = !hasDependence || (oSK7UpgradeItems::IsUsedInGame(dependence) && scene.GetUpgradeItemOwned(dependence));
		break;
	default:
		// Objects restore health, so ids 0 and 1 can be bought only while the minimum current hit
		// points are below the maximum. Other ids never meet the condition.
		prerequisite = id <= 1 && scene.GetHerosMinCurrentHitPoints() < float(scene.GetHerosMaxHitPoints());
		break;
	}
	bool const object = m_uCategory == oSK7CategoryItems::Object;
	// An unmet prerequisite hides a technic or an upgrade, but an object stays listed and merely
	// cannot be bought, for example at full health.
	if (hidden || !purchasable || (!prerequisite && !object))
	{
		m_bVisible = false;
		m_bBuyable = false;
		if (m_pWindow)
			m_pWindow->HideRightNow();
		// Navigation is turned off along with the window, so that the selection cannot land on an
		// entry that is not shown.
		if (m_pNavigable)
			m_pNavigable->SetNavEnabled(false);
		return false;
	}
	m_bVisible = true;
	if (m_pWindow)
		m_pWindow->_SetVisible(true, true);
	if (m_pNavigable)
		m_pNavigable->SetNavEnabled(true);
	// The one flag a press is judged by. The price test keeps out values that would not fit the
	// signed badge change made by the purchase.
	m_bBuyable = prerequisite && m_bAffordable && !m_bOwned && oK7ShopPriceIsSafe(*m_pDesc);
	oK7GmShow(m_pPriceFrame, !m_bOwned, false);
	oK7GmShow(m_pOwnedIcon, m_bOwned, false);
	if (m_pWindow)
		m_pWindow->SetPosition(m_pWindow->GetPosition().m_iX, m_iRow * m_pWindow->GetHeight());
	// Repaints with the unchanged highlight. It has to follow the buyable flag, which decides the
	// opacity of an entry that is not highlighted.
	SetSelected(m_bHighlighted);
	// Without renumbering, the counter ends one past the highest row met: rows 0, 4 and 2 take it
	// to 1, then 5, and leave it at 5.
	if (renumber)
		++rowCounter;
	else if (m_iRow >= rowCounter)
		rowCounter = m_iRow + 1;
	return true;
}

// Remembers the highlight and paints the entry from its cached flags, so it needs no scene and can
// be repeated freely after a refresh.
void oCK7ShopMenuElementGameUi::SetSelected(bool on)
{
	m_bHighlighted = on;
	// An owned item counts as enough, so it is not painted red when the remaining badges would no
	// longer cover its price.
	bool const enough = m_bAffordable || m_bOwned;
	oCColor const& shortColour = oCK7ShopMenuGs::c_oShopRed;
	if (on)
	{
		oK7ShopTextColour(m_pTitle, enough ? oK7Colors::Black : shortColour);
		oK7ShopTextColour(m_pPrice, oK7Colors::White);
		oK7ShopColour(m_pPriceIcon, oK7Colors::White);
		oK7ShopColour(m_pMainBg, oK7Colors::White);
		oK7ShopColour(m_pPicture0Bg, oK7Colors::White);
		oK7ShopColour(m_pPicture1Bg, oK7Colors::White);
		oK7ShopColour(m_pPriceBg, enough ? oCK7ShopMenuGs::c_oShopBlue : shortColour);
		oK7GmShow(m_pPriceBg, true, false);
		if (m_pWindow)
		{
			// Full opacity is restored here because an entry that cannot be bought was dimmed to
			// 0.6 while it was not highlighted.
			m_pWindow->SetAlphaWhenVisible(1.f);
			m_pWindow->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
		}
		oK7ShopColour(m_pOwnedIcon, c_oK7ShopOwnedIconOn);
		return;
	}
	oCColor const& text = enough ? oK7Colors::White : shortColour;
	oK7ShopTextColour(m_pTitle, text);
	oK7ShopTextColour(m_pPrice, text);
	oK7ShopColour(m_pPriceIcon, text);
	oK7ShopColour(m_pMainBg, oK7Colors::BlackT60);
	oK7ShopColour(m_pPicture0Bg, oK7Colors::BlackT60);
	oK7ShopColour(m_pPicture1Bg, oK7Colors::BlackT60);
	oK7GmShow(m_pPriceBg, false, false);
	if (m_pWindow)
		m_pWindow->SetAlphaWhenVisible(m_bBuyable || !m_bVisible ? 1.f : 0.6f);
	oK7ShopColour(m_pOwnedIcon, oK7Colors::White);
}

// Called right after a purchase and before the lists are refreshed. The mark stays set for the
// life of the element and is separate from ownership: objects are used up on the spot and never
// owned, so they can be bought again.
void oCK7ShopMenuElementGameUi::RefreshIsOwned(oCK7GameScene& scene)
{
	m_bBoughtHere = true;
	unsigned const id = m_iItemId < 0 ? ~0u : unsigned(m_iItemId);
	if (m_uCategory == oSK7CategoryItems::Technic)
		m_bOwned = scene.GetTechnicItemOwned(id);
	else if (m_uCategory == oSK7CategoryItems::Upgrade)
		m_bOwned = scene.GetUpgradeItemOwned(id);
	else
		m_bOwned = false;
}

// --- state -----------------------------------------------------------------------------------------

oCK7ShopMenuGs::~oCK7ShopMenuGs()
{
	// After OnExit this vector is empty, so the loop matters just for a state destroyed without
	// having left. It frees the elements and leaves their windows alone.
	for (oCK7ShopMenuElementGameUi* element : m_apElements)
		oDelete(element);
}

oCK7ShopMenuElementGameUi* oCK7ShopMenuGs::FindElement(unsigned category, unsigned item) const
{
	for (oCK7ShopMenuElementGameUi* element : m_apElements)
		if (element->m_uCategory == category && element->m_iItemId == int32_t(item))
			return element;
	return nullptr;
}

// The shown list is read from the frames' visibility and is not stored anywhere. With no frame
// visible the result is c_uCategoryCount, which is no valid index, so callers must compare before
// indexing.
unsigned oCK7ShopMenuGs::GetShownCategory() const
{
	for (unsigned c = 0; c < c_uCategoryCount; ++c)
		if (m_apCategoryFrames[c] && m_apCategoryFrames[c]->IsVisible())
			return c;
	return c_uCategoryCount;
}

oCTVector<oCK7ShopMenuElementGameUi*> oCK7ShopMenuGs::GetListed(unsigned category) const
{
	oCTVector<oCK7ShopMenuElementGameUi*> listed;
	for (oCK7ShopMenuElementGameUi* element : m_apElements)
		if (element->m_uCategory == category && element->m_bVisible)
			listed.AddCopy(element);
	// The elements are stored in the order they were built, which is not the order on screen once
	// owned items have moved to the end; the row gives the latter.
	std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->m_iRow < b->m_iRow; });
	return listed;
}

// Labels and icons of the detail panel are searched under the right frame and not under the root,
// because the list entries use some of the same names, such as TITLE_LABEL and PRICE_LABEL.
void oCK7ShopMenuGs::_FindWindows()
{
	m_pRightFrame = oK7FindWidget<oCUIWindow>(m_pRoot, "RIGHT_FRAME");
	oCUIWindow* right = m_pRightFrame;
	m_pPricePanel = oK7FindWidget<oCUIWindow>(right, "PRICE_PANEL");
	m_pOwnedPanel = oK7FindWidget<oCUIWindow>(right, "OWNED_PANEL");
	m_pInputPanel = oK7FindWidget<oCUIWindow>(right, "INPUT_PANEL");
	m_pNotEnoughPanel = oK7FindWidget<oCUIWindow>(right, "NOT_ENOUGHT_PANEL");
	m_pBrannicIcon = oK7FindWidget<oCUIWindow>(right, "BRANNIC_ICON");
	m_pGorvaldIcon = oK7FindWidget<oCUIWindow>(right, "GORVALD_ICON");
	m_pPriceLabel = oK7FindWidget<oCUILabel>(right, "PRICE_LABEL");
	m_pPriceCurrentLabel = oK7FindWidget<oCUILabel>(right, "PRICE_CURRENT_LABEL");
	m_pTitleLabel = oK7FindWidget<oCUILabel>(right, "TITLE_LABEL");
	m_pDescLabel = oK7FindWidget<oCUILabel>(right, "DESC_LABEL");
	m_pDescInfo = oK7FindWidget<oCUILabel>(m_pRoot, "DESC_INFO");
	m_pLargePicture = oK7FindWidget<oCUIPicture>(right, "LARGE_PICTURE");
	m_pBorderLarge0 = oK7FindWidget<oCUIPicture>(right, "BORDER_LARGE_0_PICTURE");
	m_pBorderLarge1 = oK7FindWidget<oCUIPicture>(right, "BORDER_LARGE_1_PICTURE");
	m_pBuyInputBg = oK7FindWidget<oCUISplitPicture>(oK7FindWidget<oCUIWindow>(right, "BUY_INPUT_PANEL"), "BG");
	m_pInputDisplay = oK7FindWidget<oCUIGameInputDisplay>(right, "INPUT_DISPLAY");
	m_pInputDisplaySec = oK7FindWidget<oCUIGameInputDisplay>(right, "INPUT_DISPLAY_SEC");
	m_pPlus = oK7FindWidget<oCUIWindow>(right, "PLUS");
	if (m_pInputDisplay)
	{
		// The described position is kept because the panel centres this display for items with a
		// single input, and has to put it back for items with two.
		m_iInputDisplayX = m_pInputDisplay->GetPosition().m_iX;
		m_iInputDisplayY = m_pInputDisplay->GetPosition().m_iY;
	}
	m_pMoneyFrame = oK7FindWidget<oCUIWindow>(m_pRoot, "MONEY_FRAME");
	m_pMoneyLabel = oK7FindWidget<oCUILabel>(m_pMoneyFrame, "MONEY_LABEL");
	m_pItemBuyFrame = oK7FindWidget<oCUIWindow>(m_pRoot, "ITEM_BUY_FRAME");
	m_pItemBuy = oK7FindWidget<oCUIWindow>(m_pRoot, "ITEM_BUY");
	m_pItemIconFrame = oK7FindWidget<oCUIWindow>(m_pItemBuyFrame, "ITEM_ICON_FRAME");
	m_pItemNameFrame = oK7FindWidget<oCUIWindow>(m_pItemBuyFrame, "ITEM_NAME_FRAME");
	m_pItemIcon = oK7FindWidget<oCUIPicture>(m_pItemBuyFrame, "ITEM_ICON");
	m_pItemName = oK7FindWidget<oCUILabel>(m_pItemBuyFrame, "ITEM_NAME");
	m_pItemNameBg = oK7FindWidget<oCUISplitPicture>(m_pItemNameFrame, "BG");
}

// Refreshes both places that show the badge count, so it must follow each change of the badges
// made here. Without a scene they show 0.
void oCK7ShopMenuGs::_ShowMoney()
{
	oCTString<char> const badges = m_pScene ? oK7ShopNumber(m_pScene->GetProgression().m_uBadges) : oCTString<char>("0");
	oK7ShopText(m_pMoneyLabel, badges);
	oK7ShopText(m_pPriceCurrentLabel, badges);
}

void oCK7ShopMenuGs::OnEnter(oSTime const& time)
{
	m_pRoot = CreateWindowDesc(c_rrK7ShopMenuUiDesc, oK7MenuLayer(*this));
	if (m_pRoot)
		m_pRoot->FitToParent(true, 0);
	// OnExit turns the gameplay keys on again; the two calls have to stay paired on every way out,
	// including the early return below.
	oK7SetGameplayKeys(false);
	SetCursorWish(oCTriBool(false));
	oIWindowDescGs::OnEnter(time);
	m_bStarted = false;
	m_bNothingToSell = false;
	m_bBuilding = true;
	m_bBought = false;
	m_fBannerTime = 0.f;
	m_pGame = dynamic_cast<oCK7Game*>(GetGame());
	_FindWindows();
	_ShowMoney();
	if (m_pItemBuyFrame)
		m_pItemBuyFrame->HideRightNow();
	if (m_pScene && m_pScene->IsHudBuilt())
		m_pScene->GrabHud().PlayFx(oCK7BasicHud::ShopOpenFx, true);
	if (m_pRoot)
		m_oTitle.SetUp(*m_pRoot, true);
	oCUIWindow* left = oK7FindWidget<oCUIWindow>(m_pRoot, "LEFT_CONTENT_FRAME");
	oCK7ItemListTable const& lists = GrabItemLists();
	// All three lists are required: one missing list closes the whole shop instead of leaving an
	// empty tab.
	bool const listsThere = lists.Get(0) && lists.Get(1) && lists.Get(2);
	if (!listsThere || m_pScene == nullptr || m_pGame == nullptr || left == nullptr)
	{
		// Nothing to sell: the first update takes the shop down.
		m_bNothingToSell = true;
		m_bBuilding = false;
		return;
	}
	for (unsigned c = 0; c < c_uCategoryCount; ++c)
		m_apHighlighted[c] = nullptr;
	unsigned c = 0;
	// The left frame's children are matched to categories by position, so their order in the
	// window description must follow the category numbers. A child of another type still uses up
	// its number and leaves a null frame for that category.
	for (oCUIWindow* child : left->GetChildren())
	{
		if (c >= c_uCategoryCount)
			break;
		oCUIScrollPanel* frame = dynamic_cast<oCUIScrollPanel*>(child);
		oCUINavigableZone* zone = oK7FindWidget<oCUINavigableZone>(child, "NAVIGATION_ZONE");
		if (frame && zone && frame->GetContentLayer())
		{
			// The zone moves into the scrolling layer, so that the entries built inside it scroll
			// with the content.
			frame->GetContentLayer()->AddChild(*zone);
			zone->SetPosition(0, 0);
		}
		m_apItemZones[c] = zone;
		m_apCategoryFrames[c] = frame;
		// Just the first list starts visible, and GetShownCategory relies on that to name the open
		// tab.
		if (c == 0)
			child->_SetVisible(true, true);
		else
			child->HideRightNow();
		++c;
	}
	oC2dElementDesc* root = GetWindowDesc() ? GetWindowDesc()->GetRootDesc() : nullptr;
	// The entries are built from this description, not from the window already made from it; that
	// window serves below to measure the height of a row.
	m_pElementTemplate = root ? root->FindChildRec(oCTStrLiteral<char>("SHOP_ELEMENT_TEMPLATE")) : nullptr;
	if (oCUIWindow* built = oK7FindWidget<oCUIWindow>(m_pRoot, "SHOP_ELEMENT_TEMPLATE"))
	{
		m_iElementHeight = built->GetHeight();
		// The description's own window is the pattern, never an entry.
		built->HideRightNow();
	}
	for (unsigned category : {unsigned(oSK7CategoryItems::Upgrade), unsigned(oSK7CategoryItems::Object), unsigned(oSK7CategoryItems::Technic)})
		_BuildList(category);
	_InitCategoriesNavZone();
	int rows[c_uCategoryCount] = {};
	// Building numbered the rows in item order. This pass numbers them again with the items owned
	// before the visit at the end, and links up and down to match.
	_RefreshLists(rows, true);
	if (m_apHighlighted[0])
		_SetRightPanelContent(*m_apHighlighted[0]);
	m_bBuilding = false;
}

// Creates an element for each item of one category, then sizes the list and picks the entry it
// opens on. If the zone, template, list, game or scene is missing, the category stays empty.
void oCK7ShopMenuGs::_BuildList(unsigned category)
{
	oCUINavigableZone* zone = m_apItemZones[category];
	oCUIScrollPanel* frame = m_apCategoryFrames[category];
	oIK7ShopItemDescListGo const* list = GrabItemLists().Get(category);
	if (zone == nullptr || m_pElementTemplate == nullptr || list == nullptr || m_pGame == nullptr || m_pScene == nullptr)
		return;
	// The entries take their size from the zone: as large as the list's
	// view (its scrolling layer is not laid out yet), less the bar.
	if (frame)
	{
		// A frame 400 wide with a bar of 16 leaves 384 for the entries; the lower bound keeps a
		// very narrow frame from giving a negative width.
		int32_t const width = std::max(0, frame->GetWidth() - frame->m_iBarThickness);
		zone->SetSize(width, frame->GetHeight(), true);
		if (frame->GetContentLayer())
			frame->GetContentLayer()->SetSize(width, frame->GetHeight(), true);
	}
	int rows = 0;
	oCK7ShopMenuElementGameUi* first = nullptr;
	oCK7ShopMenuElementGameUi* firstFree = nullptr;
	for (unsigned i = 0; i < list->GetLength(); ++i)
	{
		oCK7ShopMenuElementGameUi* element = oNew<oCK7ShopMenuElementGameUi>();
		// An element whose window cannot be built is deleted and ends the loop. The entries made
		// before it stay in the list.
		if (!element->CreateGameUi(*m_pElementTemplate, *zone, *m_pGame, i))
		{
			oDelete(element);
			break;
		}
		bool const visible = element->SetupFrom(*list, *m_pScene, i, oSK7CategoryItems::EType(category), rows);
		if (oCUIGameButton* button = element->m_pButton)
		{
			button->ButtonEnable();
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7ShopMenuGs::_OnElementSelected);
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7ShopMenuGs::_OnElementPressed);
		}
		// From here the state owns the element. Hidden ones are kept too, because buying what they
		// depend on can make them appear at the next refresh.
		m_apElements.AddCopy(element);
		if (!visible)
			continue;
		if (first == nullptr)
			first = element;
		if (firstFree == nullptr && !element->m_bOwned)
			firstFree = element;
	}
	// Technics and upgrades open on the first one not owned yet.
	oCK7ShopMenuElementGameUi* chosen = first;
	// With the first two owned and the third free, the third is chosen; with all owned, the first.
	// Objects are never owned and open on their first entry.
	if (category != oSK7CategoryItems::Object && first && first->m_bOwned && firstFree)
		chosen = firstFree;
	// The row count has to be stored before the resize reads it, and the resize has to come before
	// the scrolling below, which depends on the new content size.
	m_aiRows[category] = rows;
	_ResizeList(category);
	zone->LinkNavigablesAsVerticalList();
	if (chosen)
	{
		_Highlight(category, chosen);
		_ScrollTo(category, *chosen);
		zone->SetDefaultSelection(chosen->m_pNavigable);
	}
}

void oCK7ShopMenuGs::_ResizeList(unsigned category)
{
	oCUINavigableZone* zone = m_apItemZones[category];
	oCUIScrollPanel* frame = m_apCategoryFrames[category];
	if (zone == nullptr)
		return;
	// Seven rows of 60 give a height of 420. An empty list still counts as one row, so the content
	// never shrinks to nothing.
	int32_t const height = m_iElementHeight * std::max(m_aiRows[category], 1);
	zone->SetSize(zone->GetWidth(), height, true);
	if (frame && frame->GetContentLayer())
	{
		frame->GetContentLayer()->SetSize(zone->GetWidth(), height, true);
		frame->ComputeScrollSize();
	}
}

// Brings the entry's span into view: row 3 with a height of 60 asks for 180 to 240. It reads the
// window's current position, so the rows must be up to date first.
void oCK7ShopMenuGs::_ScrollTo(unsigned category, oCK7ShopMenuElementGameUi const& element)
{
	oCUIScrollPanel* frame = category < c_uCategoryCount ? m_apCategoryFrames[category] : nullptr;
	if (frame && element.m_pWindow)
		frame->ViewScrollTopBottom(element.m_pWindow->GetPosition().m_iY, element.m_pWindow->GetPosition().m_iY + element.m_pWindow->GetHeight());
}

// Keeps at most one highlighted entry per category by turning the old one off before the new one
// on. A null element just clears the highlight.
void oCK7ShopMenuGs::_Highlight(unsigned category, oCK7ShopMenuElementGameUi* element)
{
	if (category >= c_uCategoryCount)
		return;
	if (m_apHighlighted[category] && m_apHighlighted[category] != element)
		m_apHighlighted[category]->SetSelected(false);
	if (element)
		element->SetSelected(true);
	m_apHighlighted[category] = element;
}

// Refreshes the elements and records the number of rows per category for _ResizeList. When
// renumbering, the first pass takes the entries not owned before the visit and the second the
// others: with A owned earlier and B and C not, the rows become B 0, C 1, A 2.
void oCK7ShopMenuGs::_RefreshLists(int (&rows)[c_uCategoryCount], bool renumber)
{
	for (int& row : rows)
		row = 0;
	oCK7ShopMenuElementGameUi* last[c_uCategoryCount] = {};
	for (unsigned pass = 0; pass < (renumber ? 2u : 1u); ++pass)
		for (oCK7ShopMenuElementGameUi* element : m_apElements)
		{
			// Owned before this visit: after all the others.
			if ((pass == 0) == element->IsOwnedBefore() || element->m_uCategory >= c_uCategoryCount)
				continue;
			unsigned const category = element->m_uCategory;
			if (m_pScene == nullptr || !element->RefreshDependence(*m_pScene, rows[category], renumber))
				continue;
			if (!renumber || element->m_pNavigable == nullptr)
				continue;
			oCUINavigable* previous = last[category] ? last[category]->m_pNavigable : nullptr;
			// Each entry is linked to the visible one before it. Its down link is cleared first
			// and set again by the next entry, so the last one ends the list and hidden entries
			// are passed over.
			element->m_pNavigable->SetLink(oCUINavigable::Up, previous);
			element->m_pNavigable->SetLink(oCUINavigable::Down, nullptr);
			if (previous)
				previous->SetLink(oCUINavigable::Down, element->m_pNavigable);
			last[category] = element;
		}
	for (unsigned c = 0; c < c_uCategoryCount; ++c)
		m_aiRows[c] = rows[c];
	if (!renumber)
		return;
	// Rows may have moved under the highlight, so it is scrolled back into view, but just in zones
	// that have a current selection.
	for (unsigned c = 0; c < c_uCategoryCount; ++c)
		if (m_apItemZones[c] && m_apHighlighted[c] && m_apItemZones[c]->GetCurrent())
			_ScrollTo(c, *m_apHighlighted[c]);
}

// --- tabs ------------------------------------------------------------------------------------------

void oCK7ShopMenuGs::_InitCategoriesNavZone()
{
	// Prepares the tabs: enables them, connects their buttons and links them sideways by name. Tab
	// 1, for example, names CATEG_0_BUTTON and CATEG_2_BUTTON as neighbours, and the names become
	// links once the loop has set them all.
	m_pCategoriesZone = oK7FindWidget<oCUINavigableZone>(m_pRoot, "CATEGORIES_FRAME");
	if (m_pCategoriesZone == nullptr)
		return;
	oK7GmClearMargins(m_pCategoriesZone);
	unsigned i = 0;
	oCUINavigable* first = nullptr;
	for (oCUIWindow* child : m_pCategoriesZone->GetChildren())
	{
		oCUINavigable* tab = dynamic_cast<oCUINavigable*>(child);
		if (tab == nullptr)
			continue;
		oK7GmClearMargins(tab);
		tab->SetNavEnabled(true);
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(tab, "BUTTON"))
		{
			button->ButtonEnable();
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7ShopMenuGs::_OnCategorySelected);
		}
		// The names before the first tab and after the last match no tab.
		tab->SetLeftNeighbourName(oK7GmId("CATEG_%u_BUTTON", i - 1u));
		tab->SetRightNeighbourName(oK7GmId("CATEG_%u_BUTTON", i + 1u));
		if (first == nullptr)
			first = tab;
		++i;
	}
	m_pCategoriesZone->LinkNavigablesFromSettings();
	if (first)
		m_pCategoriesZone->SetDefaultSelection(first);
	_SetSelectedCategorie(first);
	if (m_pRoot)
		m_oCategoryInputs.SetUp(*m_pCategoriesZone, *m_pRoot);
}

// Moves the tab marker and updates the two navigation hints, but does not switch lists;
// _OnCategorySelected does that. A null tab turns both hints off and leaves the marker where it
// was.
void oCK7ShopMenuGs::_SetSelectedCategorie(oCUINavigable* tab)
{
	oCUINavigable const* left = tab ? tab->GetLeftNeighbour() : nullptr;
	oCUINavigable const* right = tab ? tab->GetRightNeighbour() : nullptr;
	m_oCategoryInputs.SetCanNavigate(true, left && left->IsNavEnabled());
	m_oCategoryInputs.SetCanNavigate(false, right && right->IsNavEnabled());
	if (tab == nullptr)
		return;
	oCUIWindow* selected = oK7FindWidget<oCUIWindow>(tab, "SELECTED");
	if (selected == nullptr)
		return;
	oK7GmShow(selected, true, false);
	if (m_pHighlightedTab && m_pHighlightedTab != tab)
		oK7GmShow(oK7FindWidget<oCUIWindow>(m_pHighlightedTab, "SELECTED"), false, false);
	m_pHighlightedTab = tab;
}

// Finds the tab that holds the event's window and shows the list with the same index. The window
// may be the tab itself or a button inside it.
void oCK7ShopMenuGs::_OnCategorySelected(oCUIEvent& event)
{
	if (m_pCategoriesZone == nullptr || m_pRoot == nullptr)
		return;
	unsigned index = 0;
	for (oCUIWindow* child : m_pCategoriesZone->GetChildren())
	{
		oCUINavigable* tab = dynamic_cast<oCUINavigable*>(child);
		if (tab == nullptr)
			continue;
		if (event.m_pWindow && (event.m_pWindow == tab || tab->IsAncestorOf(*event.m_pWindow)))
		{
			// A tab beyond the known categories has no list to show, so the current one stays
			// open.
			if (index >= c_uCategoryCount)
				return;
			_SetSelectedCategorie(tab);
			for (unsigned c = 0; c < c_uCategoryCount; ++c)
				oK7GmShow(m_apCategoryFrames[c], c == index, false);
			if (m_apHighlighted[index])
				_SetRightPanelContent(*m_apHighlighted[index]);
			return;
		}
		// Counts navigable children alone, as the set-up of the tabs does, so a decorative child
		// between two tabs does not shift the categories.
		++index;
	}
}

// --- items -----------------------------------------------------------------------------------------

oCK7ShopMenuElementGameUi* oCK7ShopMenuGs::_FindByButton(oCUIEvent const& event) const
{
	// Only the element whose button it is: another one would sell the wrong item.
	for (oCK7ShopMenuElementGameUi* element : m_apElements)
		if (element->m_pButton && event.m_pWindow == element->m_pButton)
			return element;
	// Entries without a button are skipped above, so an event with a null window matches none of
	// them.
	return nullptr;
}

void oCK7ShopMenuGs::_OnElementSelected(oCUIEvent& event)
{
	oCK7ShopMenuElementGameUi* element = m_pRoot ? _FindByButton(event) : nullptr;
	if (element == nullptr || element->m_uCategory >= c_uCategoryCount)
		return;
	unsigned const category = element->m_uCategory;
	// Hover events from a list that is not shown are dropped; they would otherwise replace the
	// details of the entry the player is looking at.
	if (m_apCategoryFrames[category] == nullptr || !m_apCategoryFrames[category]->IsVisible())
		return;
	_SetRightPanelContent(*element);
	_Highlight(category, element);
	// While the lists are being built, the panel animation and the scrolling are left out;
	// _BuildList scrolls to its chosen entry itself.
	if (m_bBuilding)
		return;
	if (m_pRightFrame)
		m_pRightFrame->PlayAnimation(oCTStrLiteral<char>("RefreshFrame"), false);
	_ScrollTo(category, *element);
}

// Fills the detail panel from the item and the element's cached flags, so after a purchase it must
// be called once the lists have been refreshed.
void oCK7ShopMenuGs::_SetRightPanelContent(oCK7ShopMenuElementGameUi const& element)
{
	oIK7ShopItemDesc const* desc = element.m_pDesc;
	if (desc == nullptr)
		return;
	oK7ShopTexture(m_pLargePicture, desc->GetLargeTexture());
	oK7ShopText(m_pTitleLabel, desc->GetTitle().GetSentence());
	oK7ShopText(m_pDescLabel, desc->GetDescription().GetSentence());
	oK7ShopText(m_pDescInfo, desc->GetDescriptionInfo().GetSentence());
	oK7ShopText(m_pPriceLabel, oK7ShopNumber(desc->GetPrice()));
	bool const object = element.m_uCategory == oSK7CategoryItems::Object;
	oK7GmShow(m_pBorderLarge1, object, true);
	oK7GmShow(m_pBorderLarge0, !object, true);
	oK7ShopTextColour(m_pPriceCurrentLabel, element.m_bBuyable || element.m_bOwned ? oK7Colors::White : c_oShopRed);
	oK7GmShow(m_pPricePanel, !element.m_bOwned, false);
	oK7GmShow(m_pOwnedPanel, element.m_bOwned, false);
	oK7GmShow(m_pInputPanel, element.m_bAffordable, true);
	oK7GmShow(m_pNotEnoughPanel, !element.m_bAffordable, true);
	bool const character = desc->GetHasCharacter();
	oK7GmShow(m_pBrannicIcon, character && desc->GetIsForBrannic(), true);
	oK7GmShow(m_pGorvaldIcon, character && !desc->GetIsForBrannic(), true);
	oK7ShopColour(m_pBuyInputBg, element.m_bAffordable ? c_oShopBlue : c_oShopRed);
	oCTString<char> const second = desc->GetInputSecId();
	if (m_pInputDisplay)
		m_pInputDisplay->SetInputId(desc->GetInputId());
	if (m_pInputDisplaySec)
		m_pInputDisplaySec->SetInputId(second);
	oK7GmShow(m_pPlus, !second.IsEmpty(), true);
	oK7GmShow(m_pInputDisplaySec, !second.IsEmpty(), true);
	if (m_pInputDisplay == nullptr)
		return;
	// With two inputs the display returns to its described place. A single one is centred: in a
	// parent 200 wide, a display 60 wide goes to x = 70.
	if (!second.IsEmpty())
		m_pInputDisplay->SetPosition(m_iInputDisplayX, m_iInputDisplayY);
	else if (oCUIWindow* parent = m_pInputDisplay->GetParent())
		m_pInputDisplay->SetPosition(parent->GetWidth() / 2 - m_pInputDisplay->GetWidth() / 2, m_pInputDisplay->GetPosition().m_iY);
}

// A missing scene or quest context counts as no quest running, which lets the saves go ahead.
bool oCK7ShopMenuGs::_IsSecondaryQuestRunning() const
{
	oCK7QuestSceneContext* quests = m_pScene ? m_pScene->GetQuestContext() : nullptr;
	return quests && quests->m_pCurrentSecondaryQuest;
}

void oCK7ShopMenuGs::_OnElementPressed(oCUIEvent& event)
{
	// With no list visible this is c_uCategoryCount. An element that reports a real category then
	// fails the comparison below, and nothing is sold.
	unsigned const shown = GetShownCategory();
	oCK7ShopMenuElementGameUi* element = m_pRoot ? _FindByButton(event) : nullptr;
	// A press that names no element of the shown list buys nothing.
	if (element == nullptr || element->m_uCategory != shown || m_pScene == nullptr)
		return;
	// The element's flags decide, as of the last refresh. A refused press plays an effect and
	// leaves the badges untouched.
	if (!element->m_bBuyable || element->m_pDesc == nullptr || !oK7ShopPriceIsSafe(*element->m_pDesc))
	{
		if (m_pScene->IsHudBuilt())
			m_pScene->GrabHud().PlayFx(oCK7BasicHud::CannotBuyFx, true);
		return;
	}
	_Buy(*element);
}

// Carries out a purchase that _OnElementPressed has already checked: the scene and description
// must be non-null and the price affordable, as nothing is tested again here.
void oCK7ShopMenuGs::_Buy(oCK7ShopMenuElementGameUi& element)
{
	oCK7GameScene& scene = *m_pScene;
	unsigned const id = unsigned(element.m_iItemId);
	oK7PlayClickFx(scene);
	// The price is at most INT_MAX, so the conversion and the negation cannot overflow: 150
	// becomes -150.
	scene.AddBadges(-int(element.m_pDesc->GetPrice()));
	if (scene.IsHudBuilt())
		scene.GrabHud().PlayFx(oCK7BasicHud::BuyShopItemFx, true);
	switch (element.m_uCategory)
	{
	case oSK7CategoryItems::Technic: scene.SetTechnicItemOwned(id, true); break;
	case oSK7CategoryItems::Upgrade:
		scene.SetUpgradeItemOwned(id, true);
		oK7ShopApplyUpgrade(scene, id);
		break;
	default:
		// Object 0 heals 2 hit points; the other one that can be bought, object 1, heals fully.
		if (id == 0)
			scene.HealHerosCurrentHitPoints(2.f);
		else
			scene.SetHerosCurrentHitPointsToFull();
		break;
	}
	_ShowMoney();
	// The element must know it was bought during this visit before the lists are sorted again.
	element.RefreshIsOwned(scene);
	int rows[c_uCategoryCount] = {};
	// One purchase can affect other entries: fewer badges may put them out of reach, and the new
	// item may reveal those that depend on it. All lists are therefore refreshed, not just this
	// one.
	_RefreshLists(rows, true);
	_ResizeList(element.m_uCategory);
	_ScrollTo(element.m_uCategory, element);
	if (m_apHighlighted[element.m_uCategory])
		_SetRightPanelContent(*m_apHighlighted[element.m_uCategory]);
	if (element.m_uCategory != oSK7CategoryItems::Object)
		_SetItemBuy(element);
	// Lets OnExit ask for a save as well, which covers items bought while a secondary quest was
	// holding the save back.
	m_bBought = true;
	// Saved now: the window may close before the shop does.
	if (!_IsSecondaryQuestRunning())
		scene.RequestSave();
}

// Fills the purchase banner, fits its frame to the item's name and starts its timer, which
// PreUpdate runs down.
void oCK7ShopMenuGs::_SetItemBuy(oCK7ShopMenuElementGameUi const& element)
{
	if (element.m_pDesc)
	{
		oK7ShopTexture(m_pItemIcon, element.m_pDesc->GetLargeTexture());
		oK7ShopText(m_pItemName, element.m_pDesc->GetTitle().GetSentence());
	}
	if (m_pItemName)
	{
		// The minimum size depends on the text just set, so it is recalculated before being read.
		m_pItemName->RecalcMinClientSize();
		oCUIMargin const& margin = m_pItemName->GetClientMargin();
		int32_t const width =
			std::max(m_pItemName->GetMinClientSize().m_iX, m_pItemName->GetMinInternalClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
		m_pItemName->SetWidth(width);
		// The label's left offset is repeated on the right: a label 200 wide at x = 15 needs a
		// frame of 230.
		int32_t const frameWidth = width + 2 * m_pItemName->GetPosition().m_iX;
		if (m_pItemNameFrame)
			oK7GmSetWidthCentred(*m_pItemNameFrame, frameWidth);
		if (m_pItemNameBg)
			m_pItemNameBg->SetWidth(frameWidth);
	}
	if (m_pItemBuy)
	{
		// Hiding it at once first makes the item appear afresh when a second purchase comes while
		// the banner is still up.
		m_pItemBuy->HideRightNow();
		m_pItemBuy->_SetVisible(true, false);
	}
	oK7GmShow(m_pItemBuyFrame, true, false);
	m_fBannerTime = c_fBannerTime;
}

// --- per frame -------------------------------------------------------------------------------------

void oCK7ShopMenuGs::PreUpdate(oSTime const& time)
{
	// Tested before the focus, so a shop with nothing to sell closes even if another state holds
	// the focus.
	if (m_bNothingToSell && !AskedForPop())
		AskPopThisStateRec();
	if (!HasFocus(false) || AskedForPop())
		return;
	// The first update with focus does nothing more, so cancel and navigation are read from the
	// next one on.
	if (!m_bStarted)
	{
		m_bStarted = true;
		return;
	}
	// Comes before the banner's timer, so the player can leave without waiting for the banner to
	// go.
	if (oK7CancelStruck(*this))
	{
		AskPopThisStateRec();
		return;
	}
	if (m_fBannerTime > 0.f)
	{
		m_fBannerTime = std::max(0.f, m_fBannerTime - time.m_fDelta);
		// List and tab navigation waits while the banner is up, and resumes in the same update in
		// which the timer reaches zero.
		if (m_fBannerTime > 0.f)
			return;
		oK7GmShow(m_pItemBuyFrame, false, false);
	}
	if (m_pGame == nullptr)
		return;
	if (m_pCategoriesZone)
	{
		// The tab from before is kept because the navigation call may change it; comparing the two
		// tells whether the marker and hints must follow.
		oCUINavigable* before = m_pCategoriesZone->GetCurrent();
		oK7UpdateMenuCategoriesNavigation(*m_pGame, *m_pCategoriesZone, 1, &m_oCategoryInputs);
		if (m_pCategoriesZone->GetCurrent() != before)
			_SetSelectedCategorie(m_pCategoriesZone->GetCurrent());
	}
	unsigned const shown = GetShownCategory();
	if (shown < c_uCategoryCount && m_apItemZones[shown])
		oK7UpdateMenuNavigation(*m_pGame, *m_apItemZones[shown], 1, true);
}

// The shop's windows are hidden under a child state and shown again by OnChildPoped. The lists and
// highlights are kept meanwhile.
void oCK7ShopMenuGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	if (m_pRoot)
		m_pRoot->_SetVisible(false, false);
}

void oCK7ShopMenuGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	if (m_pRoot)
		m_pRoot->_SetVisible(true, false);
}

void oCK7ShopMenuGs::OnExit(oSTime const& time)
{
	m_pRightFrame = m_pMoneyFrame = nullptr;
	m_pMoneyLabel = nullptr;
	oK7SetGameplayKeys(true);
	if (m_pScene && m_pScene->IsHudBuilt())
		m_pScene->GrabHud().StopFx(oCK7BasicHud::ShopOpenFx);
	// The windows going call their buttons back: with no root and no
	// elements left those calls do nothing.
	m_pRoot = nullptr;
	// Swapping empties the member first, so a button called back during the destruction finds no
	// element, and the destructor has nothing left to free twice.
	oCTVector<oCK7ShopMenuElementGameUi*> elements;
	elements.Swap(m_apElements);
	for (oCK7ShopMenuElementGameUi* element : elements)
	{
		// The window goes before its element, since deleting the element would not destroy it.
		element->DestroyGameUi();
		oDelete(element);
	}
	// The zones and frames belong to the window tree, so the pointers are dropped here without
	// deleting anything.
	for (unsigned c = 0; c < c_uCategoryCount; ++c)
		m_apHighlighted[c] = nullptr, m_apItemZones[c] = nullptr, m_apCategoryFrames[c] = nullptr;
	m_pCategoriesZone = nullptr;
	m_pHighlightedTab = nullptr;
	// Asks again for a save if something was bought, unless a secondary quest is still running.
	if (m_pScene && m_pScene->GetQuestContext() && m_bBought && !_IsSecondaryQuestRunning())
		m_pScene->RequestSave();
	oIWindowDescGs::OnExit(time);
}
