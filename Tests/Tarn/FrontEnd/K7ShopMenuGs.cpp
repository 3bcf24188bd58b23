// The shop on the game scene, on its own screen from TarnResources/ and item
// lists typed here: what it lists and in which order, what a press buys or
// refuses, the banner holding the keys, the saves a visit asks for, and the
// refusals of a foreign button, an unpayable price and a dependence cycle.

#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Kernel/Platform/oPlatform.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <climits>
#include <string>
#include <vector>

namespace
{
	// The categories as plain unsigned numbers, as the shop's queries take them and as ShowTab
	// counts its tabs.
	constexpr unsigned c_uTechnic = oSK7CategoryItems::Technic;
	constexpr unsigned c_uUpgrade = oSK7CategoryItems::Upgrade;
	constexpr unsigned c_uObject = oSK7CategoryItems::Object;

	// Claims focus at all times, so the key tests do not depend on which window is active on the
	// machine.
	bool ShopFocus() { return true; }

	// Compares exactly, with no tolerance: the shop is expected to set the very constant, not to
	// compute a colour.
	bool SameColour(oCColor const& a, oCColor const& b)
	{
		return a.m_fR == b.m_fR && a.m_fG == b.m_fG && a.m_fB == b.m_fB && a.m_fA == b.m_fA;
	}
} // namespace

// Lists of prices 100 and no dependence unless a case says otherwise; no
// item purchasable until a case makes it so.
class K7ShopMenu : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		oPlatform::SetHasFocusFunction(&ShopFocus);
		m_oInput.InitializeModule();
		K7GameSceneFixture::SetUp();
		// A fatal failure in the base SetUp only returns from that function, so it is asked for
		// here before the scene is used. TearDown still runs, and copes with no keys and no lists
		// registered.
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		SpawnHeroes(20.f);
		SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		// The menu keys the game binds (the fixture's game is not initialised).
		struct
		{
			oCK7Game::EMenuKey m_eKey;
			oSInputKey::EType m_eInput;
		} const keys[] = {{oCK7Game::UpKey, oSInputKey::Up}, {oCK7Game::DownKey, oSInputKey::Down},
			{oCK7Game::ValidateKey, oSInputKey::Return}, {oCK7Game::CancelKey, oSInputKey::Escape}};
		for (auto const& key : keys)
		{
			oCInputKeyAction& action = m_oGame.GrabMenuKey(key.m_eKey);
			action.SetKeys(key.m_eInput);
			// The highest priority lets these keys come before other actions bound to the same
			// input.
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
			// Remembered so that TearDown takes out exactly the actions that went in.
			m_apKeys.push_back(&action);
		}
		// The tables are static and keep the address of these members, so each list registered
		// here must be unregistered in TearDown.
		oCK7ShopMenuGs::GrabItemLists().Register(m_oTechnics, oSK7CategoryItems::Technic);
		oCK7ShopMenuGs::GrabItemLists().Register(m_oUpgrades, oSK7CategoryItems::Upgrade);
		oCK7ShopMenuGs::GrabItemLists().Register(m_oObjects, oSK7CategoryItems::Object);
	}
	void TearDown() override
	{
		// The states go first: a shop still open runs its exit while the scene, the keys and its
		// lists are all there. The input module is terminated only after the keys have left it.
		m_oGame.GetStateStack().PopAll(m_oTime);
		for (oCInputKeyAction* key : m_apKeys)
			key->RemoveFromModule();
		oCK7ShopMenuGs::GrabItemLists().Unregister(m_oTechnics, oSK7CategoryItems::Technic);
		oCK7ShopMenuGs::GrabItemLists().Unregister(m_oUpgrades, oSK7CategoryItems::Upgrade);
		oCK7ShopMenuGs::GrabItemLists().Unregister(m_oObjects, oSK7CategoryItems::Object);
		K7GameSceneFixture::TearDown();
		m_oInput.TerminateModule();
		oPlatform::SetHasFocusFunction(nullptr);
	}

	// Entering the shop builds its lists, so progression, prices and badges must be set before
	// this call, and the lists can be read straight after it. The pointer is good until the state
	// is popped.
	oCK7ShopMenuGs* Open()
	{
		oCK7ShopMenuGs* shop = oNew<oCK7ShopMenuGs>(m_oScene);
		m_oGame.GetStateStack().Push(m_oTime, *shop);
		return shop;
	}
	void Update(float dt = 1.f / 60.f)
	{
		m_oTime.Increment(dt);
		// Input is stepped before the states, so a key put down just before this call reaches the
		// shop in the same frame.
		m_oInput.StepRun(m_oTime);
		m_oGame.GetStateStack().Update(m_oTime);
	}
	// One frame down and one frame up. The release needs its own update, or a second strike of the
	// same key would not count as a new press. It costs 2/60 s of banner time.
	void Strike(oSInputKey::EType key)
	{
		m_oInput._SetKeyDown(key);
		Update();
		m_oInput._SetKeyUp(key);
		Update();
	}
	// The listed item ids of a category, top to bottom.
	static std::string Listed(oCK7ShopMenuGs const& shop, unsigned category)
	{
		std::string out;
		for (oCK7ShopMenuElementGameUi* element : shop.GetListed(category))
			out += (out.empty() ? "" : " ") + std::to_string(element->m_iItemId);
		return out;
	}
	void Press(oCK7ShopMenuGs& shop, oCK7ShopMenuElementGameUi* element)
	{
		// Ends this helper only, not the test that called it.
		ASSERT_NE(element, nullptr);
		oCUIEvent event(element->m_pButton, oCInt2(0, 0), oCUIMouseBtnStatus());
		// Calls the handler directly, without the input module or the key handling, so a purchase
		// can be tested without moving the highlight to the element first.
		shop._OnElementPressed(event);
	}
	// Counts through the children of the category zone and presses the button of the one at that
	// position, so tabs must stand in category order. A position past the last child does nothing.
	void ShowTab(oCK7ShopMenuGs& shop, unsigned tab)
	{
		unsigned i = 0;
		for (oCUIWindow* child : shop.GetCategoriesZone()->GetChildren())
			if (i++ == tab)
			{
				oCUIEvent event(oK7FindWidget<oCUIGameButton>(child, "BUTTON"), oCInt2(0, 0), oCUIMouseBtnStatus());
				shop._OnCategorySelected(event);
			}
	}
	// Every entry back to its defaults.
	void ResetLists()
	{
		for (oCK7TechnicItemDesc& item : m_oTechnics.m_oItems.m_aoItems)
			item = oCK7TechnicItemDesc();
		for (oCK7UpgradeItemDesc& item : m_oUpgrades.m_oItems.m_aoItems)
			item = oCK7UpgradeItemDesc();
	}
	oCUIVfxWindow* Fx(oCK7BasicHud::EFx fx) { return m_oScene.GrabHud().GetFx(fx); }
	oCUIWindow* Find(oCUIWindow* in, char const* id) { return in ? in->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr; }
	unsigned Badges() const { return m_oScene.GetProgression().m_uBadges; }
	void SetBadges(unsigned count) { m_oScene.GrabProgression().m_uBadges = count; }

	oCInputModule m_oInput;
	std::vector<oCInputKeyAction*> m_apKeys;
	oCK7TechnicItemDescListGo m_oTechnics;
	oCK7UpgradeItemDescListGo m_oUpgrades;
	oCK7ObjectItemDescListGo m_oObjects;
};

// Rows: what the progression holds and the lists say, what is listed, in order.
TEST_F(K7ShopMenu, ListsWhatIsOfferedOwnedItemsLastAndNoCycleOrUnusedTechnic)
{
	struct Dependence
	{
		// Item m_uItem of the category may be listed only once item m_uOn of the same category is
		// owned.
		unsigned m_uCategory, m_uItem, m_uOn;
	};
	struct Row
	{
		char const* m_sCase;
		std::vector<unsigned> m_auTechnics, m_auUpgrades; // purchasable
		std::vector<unsigned> m_auOwnedTechnics;
		std::vector<Dependence> m_aDependences;
		// The expected ids from top to bottom, separated by spaces, so one comparison covers both
		// the choice and the order: "1 2 0" has the owned technic 0 last.
		char const* m_sTechnics;
		char const* m_sUpgrades;
	};
	// In the second row technics 4 and 11 and upgrade 3 are purchasable and still left out. In the
	// last, 0 waits for 1 and 1 for 0, so neither can ever come first; only 2 is listed, and
	// opening must come to an end rather than follow the circle.
	Row const rows[] = {
		{"nothing purchasable: empty lists", {}, {}, {}, {}, "", ""},
		{"used items only, technic 11 never (even purchasable)", {0, 4, 11, 12}, {0, 3, 5}, {}, {}, "0 12", "0 5"},
		{"owned before the visit: after the unowned", {0, 1, 2}, {}, {0}, {}, "1 2 0", ""},
		{"a dependence not owned: not listed", {}, {0, 1}, {}, {{c_uUpgrade, 1, 0}}, "", "0"},
		{"a dependence on an unused id: never met", {0}, {}, {}, {{c_uTechnic, 0, 4}}, "", ""},
		{"two upgrades depending on each other: neither, and the shop opens", {}, {0, 1, 2}, {},
			{{c_uUpgrade, 0, 1}, {c_uUpgrade, 1, 0}}, "", "2"},
	};
	for (Row const& row : rows)
	{
		// Rows share one scene, so purchasable and owned flags from the row before are wiped
		// together with the dependences.
		m_oScene.GrabProgression() = oCK7PlayerProgression();
		ResetLists();
		for (unsigned id : row.m_auTechnics)
			m_oScene.SetTechnicItemPurchasable(id, true);
		for (unsigned id : row.m_auUpgrades)
			m_oScene.SetUpgradeItemPurchasable(id, true);
		for (unsigned id : row.m_auOwnedTechnics)
			m_oScene.GrabProgression().m_abTechnicOwned[id] = true;
		for (Dependence const& d : row.m_aDependences)
		{
			oIK7ShopItemDesc& item = d.m_uCategory == c_uTechnic ? static_cast<oIK7ShopItemDesc&>(m_oTechnics.m_oItems.m_aoItems[d.m_uItem])
																 : m_oUpgrades.m_oItems.m_aoItems[d.m_uItem];
			// The common base only reads a dependence; setting it needs the concrete type. The
			// flag goes with the number because 0 is a real id, as in the row where upgrade 1
			// waits for upgrade 0.
			if (auto* technic = dynamic_cast<oCK7TechnicItemDesc*>(&item))
				technic->m_bHasDependence = true, technic->m_uDependence = d.m_uOn;
			else if (auto* upgrade = dynamic_cast<oCK7UpgradeItemDesc*>(&item))
				upgrade->m_bHasDependence = true, upgrade->m_uDependence = d.m_uOn;
		}
		oCK7ShopMenuGs* shop = Open();
		EXPECT_EQ(Listed(*shop, c_uTechnic), row.m_sTechnics) << row.m_sCase;
		EXPECT_EQ(Listed(*shop, c_uUpgrade), row.m_sUpgrades) << row.m_sCase;
		EXPECT_EQ(Listed(*shop, c_uObject), "0 1") << row.m_sCase << ": objects stay listed";
		// Closes the shop before the next row changes the data it was built from.
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
}

TEST_F(K7ShopMenu, TooFewBadgesShowsNotEnoughRedPriceAndPressingCannotBuy)
{
	m_oScene.SetTechnicItemPurchasable(0, true);
	m_oTechnics.m_oItems.m_aoItems[0].m_uPrice = 200;
	// 150 against a price of 200: the item is offered but cannot be paid, which keeps listed and
	// buyable apart.
	SetBadges(150);
	oCK7ShopMenuGs* shop = Open();
	oCK7ShopMenuElementGameUi* element = shop->FindElement(c_uTechnic, 0);
	ASSERT_NE(element, nullptr);
	EXPECT_TRUE(element->m_bVisible) << "listed";
	EXPECT_FALSE(element->m_bBuyable);
	EXPECT_EQ(shop->GetHighlighted(c_uTechnic), element);
	ASSERT_NE(Find(shop->GetRightFrame(), "NOT_ENOUGHT_PANEL"), nullptr);
	EXPECT_TRUE(Find(shop->GetRightFrame(), "NOT_ENOUGHT_PANEL")->IsVisible());
	EXPECT_FALSE(Find(shop->GetRightFrame(), "INPUT_PANEL")->IsVisible());
	ASSERT_NE(element->m_pPriceBg, nullptr);
	EXPECT_TRUE(element->m_pPriceBg->IsVisible()) << "highlighted";
	EXPECT_TRUE(SameColour(element->m_pPriceBg->GetColor(), oCK7ShopMenuGs::c_oShopRed));
	// Opening might have left the effect showing, so it is hidden first; being visible afterwards
	// can then only come from the press.
	Fx(oCK7BasicHud::CannotBuyFx)->HideRightNow();
	Press(*shop, element);
	EXPECT_TRUE(Fx(oCK7BasicHud::CannotBuyFx)->IsVisible()) << "CANNOT_BUY played";
	EXPECT_EQ(Badges(), 150u);
	EXPECT_FALSE(m_oScene.GetTechnicItemOwned(0));
	EXPECT_FALSE(shop->HasBought());
}

TEST_F(K7ShopMenu, BuyingTheDependenceListsItsUpgradeAtOnceInIdOrder)
{
	for (unsigned id : {0u, 1u, 2u})
		m_oScene.SetUpgradeItemPurchasable(id, true);
	m_oUpgrades.m_oItems.m_aoItems[1].m_bHasDependence = true;
	// Upgrade 1 waits for upgrade 0, so at the opening only 0 and 2 are listed.
	m_oUpgrades.m_oItems.m_aoItems[1].m_uDependence = 0;
	SetBadges(1000);
	oCK7ShopMenuGs* shop = Open();
	ShowTab(*shop, c_uUpgrade);
	ASSERT_EQ(shop->GetShownCategory(), c_uUpgrade);
	EXPECT_EQ(Listed(*shop, c_uUpgrade), "0 2");
	// Measured beforehand, so the check does not rest on the heroes' starting health.
	int const maxBefore = m_oScene.GetHerosMaxHitPoints();
	Press(*shop, shop->FindElement(c_uUpgrade, 0));
	EXPECT_TRUE(m_oScene.GetUpgradeItemOwned(0));
	// The default price of 100 is taken from 1000.
	EXPECT_EQ(Badges(), 900u);
	EXPECT_EQ(m_oScene.GetHerosMaxHitPoints(), maxBefore + 2) << "health 1 adds 2";
	// Owned items go last only if they were owned when the shop opened. One bought during the
	// visit keeps its place, so the rows do not jump under the player.
	EXPECT_EQ(Listed(*shop, c_uUpgrade), "0 1 2") << "bought here keeps its row; its dependant joins in id order";
	EXPECT_TRUE(shop->FindElement(c_uUpgrade, 0)->m_bOwned);
	EXPECT_FALSE(shop->FindElement(c_uUpgrade, 0)->m_bBuyable);
	EXPECT_EQ(shop->GetListedRows(c_uUpgrade), 3);
	EXPECT_TRUE(shop->GetPurchaseBanner()->IsVisible());
}

TEST_F(K7ShopMenu, ObjectZeroHealsTwoAndStaysBuyableWhileAHeroIsHurt)
{
	m_oObjects.m_oItems.m_aoItems[0].m_uPrice = 10;
	SetBadges(100);
	// Hurt before the shop opens, 6 points below the maximum: three heals of 2 fill it exactly.
	m_oHero1.m_pHitPoint->ResetHitPoint(14.f, 20.f);
	oCK7ShopMenuGs* shop = Open();
	ShowTab(*shop, c_uObject);
	oCK7ShopMenuElementGameUi* potion = shop->FindElement(c_uObject, 0);
	ASSERT_NE(potion, nullptr);
	EXPECT_TRUE(potion->m_bBuyable);
	EXPECT_TRUE(shop->FindElement(c_uObject, 1)->m_bBuyable) << "the full heal too, while hurt";
	Press(*shop, potion);
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 16.f);
	EXPECT_EQ(Badges(), 90u);
	EXPECT_TRUE(potion->m_bVisible && potion->m_bBuyable) << "still hurt: again";
	EXPECT_FALSE(shop->GetPurchaseBanner()->IsVisible()) << "no banner for an object";
	// The second and third heal: 16 to 18 to 20 points, and 90 to 80 to 70 badges. The same
	// element serves all three presses, since an object is not used up by buying it.
	Press(*shop, potion);
	Press(*shop, potion);
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 20.f);
	EXPECT_FALSE(potion->m_bBuyable) << "full again";
	Fx(oCK7BasicHud::CannotBuyFx)->HideRightNow();
	Press(*shop, potion);
	EXPECT_TRUE(Fx(oCK7BasicHud::CannotBuyFx)->IsVisible());
	// The refused fourth press costs nothing.
	EXPECT_EQ(Badges(), 70u);
}

// Refused: a button no element holds, a price the badge count cannot pay in
// one signed step.
TEST_F(K7ShopMenu, AForeignButtonOrAnUnpayablePriceBuysNothing)
{
	m_oScene.SetTechnicItemPurchasable(0, true);
	m_oScene.SetTechnicItemPurchasable(1, true);
	// 2147483648, one more than a signed int holds, so it could not be subtracted as a signed
	// amount.
	m_oTechnics.m_oItems.m_aoItems[1].m_uPrice = unsigned(INT_MAX) + 1u;
	// The badge count is the largest unsigned value and exceeds the price, so the refusal below
	// comes from the price limit and not from a lack of badges.
	SetBadges(0xFFFFFFFFu);
	oCK7ShopMenuGs* shop = Open();
	oCUIGameButton foreign;
	oCUIEvent event(&foreign, oCInt2(0, 0), oCUIMouseBtnStatus());
	// The button belongs to no element. Neither handler may fall back to the first one: nothing is
	// bought and the highlight stays where it was.
	shop->_OnElementPressed(event);
	shop->_OnElementSelected(event);
	EXPECT_FALSE(m_oScene.GetTechnicItemOwned(0)) << "not the first element";
	EXPECT_EQ(shop->GetHighlighted(c_uTechnic), shop->FindElement(c_uTechnic, 0));
	EXPECT_EQ(Badges(), 0xFFFFFFFFu);
	oCK7ShopMenuElementGameUi* dear = shop->FindElement(c_uTechnic, 1);
	ASSERT_NE(dear, nullptr);
	EXPECT_TRUE(dear->m_bVisible);
	EXPECT_FALSE(dear->m_bBuyable);
	Press(*shop, dear);
	EXPECT_FALSE(m_oScene.GetTechnicItemOwned(1));
	EXPECT_EQ(Badges(), 0xFFFFFFFFu) << "no wrapped amount";
	EXPECT_FALSE(shop->HasBought());
}

TEST_F(K7ShopMenu, TheBannerHoldsTheKeysButBackClosesTheShop)
{
	for (unsigned id : {0u, 1u, 2u})
		m_oScene.SetTechnicItemPurchasable(id, true);
	SetBadges(1000);
	oCK7ShopMenuGs* shop = Open();
	// One frame before the first key, so the item zone has settled on its current element.
	Update();
	ASSERT_NE(shop->GetItemZone(c_uTechnic), nullptr);
	ASSERT_EQ(shop->GetItemZone(c_uTechnic)->GetCurrent(), shop->FindElement(c_uTechnic, 0)->m_pNavigable);
	Strike(oSInputKey::Return);
	EXPECT_TRUE(m_oScene.GetTechnicItemOwned(0)) << "validate buys the highlighted";
	// The strike took two frames, about 0.03 s, so a banner of around two seconds must still have
	// more than 1.9 left.
	EXPECT_GT(shop->GetBannerTime(), 1.9f);
	Strike(oSInputKey::Down);
	EXPECT_EQ(shop->GetItemZone(c_uTechnic)->GetCurrent(), shop->FindElement(c_uTechnic, 0)->m_pNavigable) << "the banner holds Down";
	// At most 130 frames, about 2.17 s: enough for the banner to run out, and a bound in case it
	// never does. The time must then be exactly 0, not slightly below it.
	for (unsigned i = 0; i < 130 && shop->GetBannerTime() > 0.f; ++i)
		Update();
	EXPECT_EQ(shop->GetBannerTime(), 0.f);
	Strike(oSInputKey::Down);
	EXPECT_EQ(shop->GetItemZone(c_uTechnic)->GetCurrent(), shop->FindElement(c_uTechnic, 1)->m_pNavigable) << "then it moves";
	// Brings the banner up again, so the Escape that follows is struck while the other keys are
	// held.
	Strike(oSInputKey::Return);
	EXPECT_TRUE(m_oScene.GetTechnicItemOwned(1));
	Strike(oSInputKey::Escape);
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 0u) << "back during the banner closes";
}

// Rows: the saves a visit asks for.
TEST_F(K7ShopMenu, SavesFollowPurchasesOutsideASecondaryQuest)
{
	// Only its address is used: a non-null pointer in the quest context means a secondary quest is
	// running.
	oCK7EntityCpntQuestController quest;
	struct Row
	{
		char const* m_sCase;
		bool m_bBuy, m_bSecondary;
		unsigned m_uAtPurchase, m_uAfterExit;
	};
	for (Row const& row : {Row{"no purchase: no save", false, false, 0, 0}, Row{"a purchase: saved at once, and at exit", true, false, 1, 2},
			 Row{"a purchase during a secondary quest: none", true, true, 0, 0}})
	{
		// Makes technic 0 unowned again, or the later rows could not buy it.
		m_oScene.GrabProgression() = oCK7PlayerProgression();
		m_oScene.SetTechnicItemPurchasable(0, true);
		SetBadges(500);
		m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = row.m_bSecondary ? &quest : nullptr;
		// The count runs on for the whole scene, so each row compares differences. Both expected
		// numbers count from here: 2 after the exit means one save at the purchase and one more on
		// leaving.
		unsigned const before = m_oScene.GetSaveRequestCount();
		oCK7ShopMenuGs* shop = Open();
		if (row.m_bBuy)
			Press(*shop, shop->FindElement(c_uTechnic, 0));
		EXPECT_EQ(m_oScene.GetSaveRequestCount() - before, row.m_uAtPurchase) << row.m_sCase;
		m_oGame.GetStateStack().PopAll(m_oTime);
		EXPECT_EQ(m_oScene.GetSaveRequestCount() - before, row.m_uAfterExit) << row.m_sCase;
	}
	// The last row left the address of a local in the context; it is cleared before that local
	// goes.
	m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = nullptr;
}
