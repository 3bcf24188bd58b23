// The HUD's world panels over a level of spawners: the boss bar and its one
// subscription, the camp sign's medals, the badge and collectible counters,
// the tutorial and interaction popups, the 100 % banner, the floating life
// bars and the displayed life bar component that drives them; and the
// spoken lines (subtitle, bubble, ambience) with their owners.

#include "World/K7WorldFixture.h"

#include "Engine/App/oGameInputDef.h"
#include "Engine/App/oWindowDescHolder.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedLifeBar.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <string>
#include <vector>

namespace
{
	// Base for the HUD tests below. SetUp leaves a started scene with a built HUD but no level, so
	// a test that needs entities describes its spawners with AddTarget, calls AddLevel, and only
	// then looks up components with FindOn.
	class K7HudWorldPanels : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			// A fatal assertion in the base SetUp returns from that function only, so the scene
			// must not be touched here after one.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			ASSERT_TRUE(Hud().IsCreated());
		}
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		oCUIWindow* Window(char const* id) { return Hud().GetHolder().FindChildWindowByIdentifierRec(oCTStr<char>(id)); }
		// Looks for id below parent only, so that a plain name such as GAUGE is taken from the
		// intended frame. The cast is unchecked: T has to be the window's real class. A missing
		// parent gives null.
		template <class T>
		T* Under(char const* parent, char const* id)
		{
			oCUIWindow* p = Window(parent);
			return p ? static_cast<T*>(p->FindChildByIdentifierRec(oCTStr<char>(id))) : nullptr;
		}
		// A spawner with hit points (maximum max) and, when asked, a life bar.
		oCEntitySpawnerGo& AddTarget(char const* name, float max, bool lifeBar, bool lifeBarOnStart = true)
		{
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(max);
			hp->SetActivateOnStart(true);
			if (!lifeBar)
				return AddSpawner(name, {hp}, oCVec3(0.f, 0.f, 5.f));
			auto* bar = oNew<oCK7EntityCpntDisplayedLifeBarSettings>();
			bar->m_fLifeBarHeight = 2.f;
			bar->SetActivateOnStart(lifeBarOnStart);
			return AddSpawner(name, {hp, bar}, oCVec3(0.f, 0.f, 5.f));
		}
		// Runs n frames of dt seconds. Timed checks go one frame past the limit, such as 31 frames
		// of 0.1 s for a 3 s delay, so rounding in the summed time cannot leave them just short.
		void Frames(unsigned n, float dt = 0.1f)
		{
			for (unsigned i = 0; i < n; ++i)
				Frame(dt);
		}
	};
} // namespace

// --- boss bar ------------------------------------------------------------------------------------

TEST_F(K7HudWorldPanels, TheBossBarFollowsOneBossAndLetsGoOfIt)
{
	oCEntitySpawnerGo& boss = AddTarget("Boss", 10.f, false);
	oCEntitySpawnerGo& other = AddTarget("Other", 4.f, false);
	AddLevel();
	oCEntityCpntHitPoint* hp = FindOn<oCEntityCpntHitPoint>(boss);
	oCEntityCpntHitPoint* hp2 = FindOn<oCEntityCpntHitPoint>(other);
	ASSERT_TRUE(hp && hp2);
	oCUIWindow* frame = Window("BOSSBAR_FRAME");
	oCUIGauge* gauge = Under<oCUIGauge>("BOSSBAR_FRAME", "GAUGE");
	oCUIPicture* portrait = Under<oCUIPicture>("BOSSBAR_FRAME", "SACA");
	ASSERT_TRUE(frame && gauge && portrait);
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void()> m_oCase;
	};
	// The rows run in this order and build on one another. Boss goes from 10 to 7.5, 5 and 0 hit
	// points, Other from 4 to 0.5 and is healed again in the last row. Moving a row changes the
	// expected ratios.
	oSRow const rows[] = {
		{"a boss under 1 hit point shows no bar and is not followed",
			[&] {
				// 4 - 3.5 leaves 0.5, above zero yet under the 1 point a boss needs for its bar.
				hp2->LoseHitPoints(3.5f);
				Hud().ShowBossBar(*hp2);
				EXPECT_FALSE(frame->IsVisible());
				EXPECT_EQ(Hud().GetBossHitPoints(), nullptr);
			}},
		{"a hit fills the gauge to the ratio and turns the portrait red, back to white within a second",
			[&] {
				Hud().ShowBossBar(*hp);
				// The second call is deliberate: it must not subscribe again, which the
				// next-but-one step proves by hiding once and finding nothing still following.
				Hud().ShowBossBar(*hp);
				EXPECT_TRUE(frame->IsVisible());
				hp->LoseHitPoints(2.5f);
				// 10 - 2.5 = 7.5, and 7.5 / 10 = 0.75. No frame has run since the hit, so the
				// gauge and the red both come straight from the hit points' change call.
				EXPECT_FLOAT_EQ(gauge->GetValue(), 0.75f);
				EXPECT_EQ(portrait->GetColor(), oCColor(1.f, 0.f, 0.f, 1.f));
				// 1.1 s, just past the second the portrait takes to return to white.
				Frames(11);
				EXPECT_EQ(portrait->GetColor(), oCColor(1.f, 1.f, 1.f, 1.f));
			}},
		{"shown twice, hidden once: no call is left on the hit points",
			[&] {
				Hud().HideBossBar();
				EXPECT_FALSE(frame->IsVisible());
				// This takes the boss to 5 of 10. A subscription left over from the double show
				// would move the gauge to 0.5, while 0.75 is the untouched earlier value.
				hp->LoseHitPoints(2.5f);
				EXPECT_FLOAT_EQ(gauge->GetValue(), 0.75f) << "nothing follows any more";
			}},
		{"at 0 the bar fades out without the red flash",
			[&] {
				Hud().ShowBossBar(*hp);
				// Any running colour animation gets time to end, so red seen after the next hit
				// could only come from that hit.
				Frames(11);
				// Far more than the 5 points left: the gauge has to end at exactly 0 and the bar
				// has to hide within this same call, as no frame runs before the checks.
				hp->LoseHitPoints(100.f);
				EXPECT_FLOAT_EQ(gauge->GetValue(), 0.f);
				EXPECT_FALSE(frame->IsVisible());
				EXPECT_EQ(portrait->GetColor(), oCColor(1.f, 1.f, 1.f, 1.f));
			}},
		{"the boss's entity leaving lets go of its hit points before they are freed",
			[&] {
				// Other still has 0.5 points from the first row, too few for a bar, so it is
				// healed before it can be followed.
				hp2->EarnHitPoints(4.f);
				Hud().ShowBossBar(*hp2);
				ASSERT_EQ(Hud().GetBossHitPoints(), hp2);
				m_oScene.RemoveLevel(m_oLevel);
				// The level was removed by hand, so the fixture's flag is kept in step with it.
				// The components hp and hp2 point to went with their entities, which is why this
				// row has to stay last.
				m_bLevelAdded = false;
				EXPECT_EQ(Hud().GetBossHitPoints(), nullptr);
				EXPECT_FALSE(frame->IsVisible());
				// Hiding once more with no boss followed must do nothing, and in particular must
				// not reach for the hit points that have gone.
				Hud().HideBossBar();
			}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

// --- camp sign, counters, banner -----------------------------------------------------------------

TEST_F(K7HudWorldPanels, TheCampSignsMedals)
{
	// The medal and score values are set before ShowCampPanel, which turns them into window states
	// and texts. Medal 1 is left unobtained and gets the amount to display.
	Hud().m_aMedals[0].m_bObtained = true;
	Hud().m_aMedals[1].m_uRewardAmount = 1500;
	Hud().m_uBestScore = 12345;
	Hud().ShowCampPanel(oCTStrLiteral<char>("Quarry camp"));
	EXPECT_TRUE(Window("SCORE_FRAME")->IsVisible());
	// Digits are grouped in threes from the right with a space, so 12345 reads "12 345".
	EXPECT_EQ(oTestStr(Under<oCUILabel>("SCORE_FRAME", "BEST_SCORE")->GetTitle()), "12 345");
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMedal;
		bool m_bObtained;
		char const* m_szReward;
	};
	oSCase const cases[] = {
		{"obtained: the check and the completed label, no amount", 0, true, nullptr},
		{"not obtained: the amount digit-grouped and its currency", 1, false, "1 500"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSK7HudMedal const& medal = Hud().m_aMedals[c.m_uMedal];
		ASSERT_TRUE(medal.m_pIcon && medal.m_pCheck && medal.m_pCompletedLabel && medal.m_pRewardLabel && medal.m_pCurrency);
		// The check and completed label stand against the reward amount and currency: one pair
		// shows exactly when the other does not.
		EXPECT_EQ(medal.m_pCheck->IsVisible(), c.m_bObtained);
		EXPECT_EQ(medal.m_pCompletedLabel->IsVisible(), c.m_bObtained);
		EXPECT_EQ(medal.m_pRewardLabel->IsVisible(), !c.m_bObtained);
		EXPECT_EQ(medal.m_pCurrency->IsVisible(), !c.m_bObtained);
		// An obtained medal keeps its icon's own colours under white, while the others are dimmed
		// to half brightness.
		EXPECT_EQ(medal.m_pIcon->GetColor(), c.m_bObtained ? oCColor(1.f, 1.f, 1.f, 1.f) : oCColor(0.5f, 0.5f, 0.5f, 1.f));
		// A null reward means the amount label is hidden for that medal, so its text is left
		// unchecked.
		if (c.m_szReward)
		{
			EXPECT_EQ(oTestStr(medal.m_pRewardLabel->GetTitle()), c.m_szReward);
		}
	}
	Hud().HideCampPanel();
	EXPECT_FALSE(Window("SCORE_FRAME")->IsVisible());
}

// Covers how a counted badge amount reaches the label: the frame has to appear first, then the
// displayed number climbs towards the target in growing steps, and a timer set by the last step
// keeps the frame up before it fades.
TEST_F(K7HudWorldPanels, BadgesCountUpInGrowingStepsAndLinger)
{
	oCUIWindow* frame = Window("COLLECTIBLE_FRAME");
	oCUILabel* label = Under<oCUILabel>("COLLECTIBLE_FRAME", "COLLECTIBLE_LABEL");
	ASSERT_TRUE(frame && label);
	Hud().SetBadgeAmount(0, true);
	// 3 s let the step timer, which a step sets to 3 s, run down, so the next call starts with it
	// at rest.
	Frames(30);
	// Without an entrance animation and with the step timer at rest, a
	// counted amount fades the frame in and does not count.
	Hud().SetBadgeAmount(50, false);
	Frames(10);
	EXPECT_EQ(Hud().GetDisplayedBadges(), 0);
	EXPECT_EQ(oTestStr(label->GetTitle()), "0") << "stale until the next immediate call";
	EXPECT_TRUE(frame->IsVisible());
	// With one, the count starts once the frame is 0.7 opaque.
	oC2dElementAnim entrance;
	entrance.m_fDuration = 0.3f;
	frame->SetShowHideAnimation(&entrance);
	// The earlier part left the frame visible. It is hidden again so that the next amount has an
	// entrance to play.
	frame->_SetVisible(false, true);
	Hud().SetBadgeAmount(50, false);
	std::string counts;
	// The limit of 20 frames, 10 s in total, ends the loop even if the count never reaches 50.
	for (unsigned i = 0; i < 20 && Hud().GetDisplayedBadges() < 50; ++i)
	{
		int const before = Hud().GetDisplayedBadges();
		Frame(0.5f);
		// Only changes are recorded, so frames spent waiting for the frame's opacity add nothing
		// to the list.
		if (Hud().GetDisplayedBadges() != before)
			counts += (counts.empty() ? "" : " ") + std::to_string(Hud().GetDisplayedBadges());
	}
	// With 0.5 s frames the elapsed time at the steps is 0, 0.5, 1 and so on, giving steps of 1,
	// 1, 2, 4, 7, 12 and 20, which add up to 47. The next would be int(e^3.5) = 33, but it is cut
	// to the 3 still lacking so that the count stops at 50.
	EXPECT_EQ(counts, "1 2 4 8 15 27 47 50") << "steps of max(1, int(e^elapsed)): 1, 1, 2, 4, ...";
	EXPECT_EQ(oTestStr(label->GetTitle()), "50");
	EXPECT_FLOAT_EQ(Hud().GetBadgeStepTimer(), 3.f);
	Frames(5, 0.5f);
	EXPECT_TRUE(frame->IsVisible()) << "2.5 s after the last step";
	// Together with the five frames before, 3.5 s have passed since the last step, beyond the 3 s
	// on the timer.
	Frames(2, 0.5f);
	EXPECT_FALSE(frame->IsVisible()) << "3 s on, it fades";
	// The frame was given the address of a local animation, so it must let go of it before the
	// test returns, as the HUD outlives this function.
	frame->SetShowHideAnimation(nullptr);
}

TEST_F(K7HudWorldPanels, CollectiblesShowTheirKindsIconAndTheCoinForAnyOther)
{
	oCK7BasicHudSettingsGo const& settings = *Hud().GetSettings();
	oCUIPicture* icon = Under<oCUIPicture>("COLLECTIBLES_FRAME", "COLLECTIBLES_ICON");
	ASSERT_NE(icon, nullptr);
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uKind;
		oTK7HudTextureRef const* m_pIcon;
	};
	oSCase const cases[] = {
		{"dice", 1, &settings.m_rDiceIcon},
		{"bones", 2, &settings.m_rBoneIcon},
		{"coins", 0, &settings.m_rCoinIcon},
		{"a kind past the three: the coin", 7, &settings.m_rCoinIcon},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		Hud().UpdateCollectible(c.m_uKind);
		// Compares texture pointers, so the icon must hold the very resource the settings refer
		// to.
		EXPECT_EQ(icon->GetTexture().Get(), c.m_pIcon->m_pResource.Get());
		EXPECT_TRUE(Window("COLLECTIBLES_FRAME")->IsVisible());
	}
	// This test adds no level, so both the collected count and the total are 0.
	EXPECT_EQ(oTestStr(Under<oCUILabel>("COLLECTIBLES_FRAME", "COLLECTIBLES_LABEL")->GetTitle()), "0/0");
	// No frame runs inside the loop above, so the 3 s are counted from the last kind shown.
	Frames(31);
	EXPECT_FALSE(Window("COLLECTIBLES_FRAME")->IsVisible()) << "3 s on";
}

TEST_F(K7HudWorldPanels, TutorialInteractionAndBanner)
{
	oCUIWindow* tuto = Window("TUTO_FRAME");
	oCUIWindow* plus = Under<oCUIWindow>("TUTO_FRAME", "PLUS");
	oCUIWindow* input = Under<oCUIWindow>("TUTO_FRAME", "INPUT_DISPLAY");
	ASSERT_TRUE(tuto && plus && input);
	// Read before the first ShowTutoPanel, because showing a single input moves this window away
	// from its designed place.
	oCInt2 const designed = input->GetPosition();
	Hud().ShowTutoPanel(oCTStrLiteral<char>("Jump"), oCTStrLiteral<char>("Press both"), oCTResourceRef<oCTexture>(), oCTString<char>("Hero Jump"),
		oCTString<char>("Hero Dash"));
	EXPECT_TRUE(tuto->IsVisible());
	EXPECT_TRUE(plus->IsVisible()) << "a secondary input: the plus sign";
	EXPECT_EQ(input->GetPosition(), designed) << "the primary icon at its designed place";
	// An empty secondary input means there is none: the plus sign goes and the remaining icon is
	// centred.
	Hud().ShowTutoPanel(oCTStrLiteral<char>("Jump"), oCTStrLiteral<char>("Press"), oCTResourceRef<oCTexture>(), oCTString<char>("Hero Jump"),
		oCTString<char>());
	EXPECT_FALSE(plus->IsVisible());
	// Both widths are halved separately, as whole numbers. A parent of 300 and an icon of 65 give
	// 150 - 32 = 118, where halving the difference would give 117.
	EXPECT_EQ(input->GetPosition().m_iX, input->GetParent()->GetWidth() / 2 - input->GetWidth() / 2) << "alone, centred";
	// The panel's bottom edge must stay inside its parent.
	EXPECT_EQ(tuto->GetPosition().m_iY + tuto->GetHeight() <= tuto->GetParent()->GetHeight(), true);
	// The end-of-game message holds 10 s against hides.
	Hud().ShowGameEndPopup();
	Hud().HideTutoPanel();
	EXPECT_TRUE(tuto->IsVisible());
	// After 10.1 s the panel goes down without a further call to HideTutoPanel.
	Frames(101);
	EXPECT_FALSE(tuto->IsVisible());

	// The interaction popup keeps its centre whatever its text.
	oCUIWindow* popup = Window("POPUP_INTERACTION");
	ASSERT_NE(popup, nullptr);
	// Taken from the designed layout, before any text has resized the popup.
	int32_t const centre = popup->GetPosition().m_iX + popup->GetWidth() / 2;
	for (char const* text : {"Pull", "Pull the lever of the old quarry gate"})
	{
		SCOPED_TRACE(text);
		Hud().ShowInteractionPanel(oCTStr<char>(text));
		EXPECT_TRUE(popup->IsVisible());
		// One pixel of slack, since halving an odd width drops the half: a popup 101 wide counts
		// 50 to its centre.
		EXPECT_LE(std::abs(popup->GetPosition().m_iX + popup->GetWidth() / 2 - centre), 1);
	}
	Hud().HideInteractionPanel();
	EXPECT_FALSE(popup->IsVisible());

	// The banner: right-aligned for its 3 s.
	oCUIWindow* banner = Window("100_PER_FRAME");
	ASSERT_NE(banner, nullptr);
	Hud().SetVisible100PerMode(true);
	EXPECT_TRUE(banner->IsVisible());
	// The banner's right edge lies on its parent's right edge, whatever its width.
	EXPECT_EQ(banner->GetPosition().m_iX + banner->GetWidth(), banner->GetParent()->GetWidth());
	Frames(31);
	EXPECT_FALSE(banner->IsVisible());
}

// The walking tutorial shows the movement keys' picture in place of the
// input icons exactly while the keyboard is the current controller.
TEST_F(K7HudWorldPanels, TheMovementKeysPictureStandsForTheKeyboardsWalkingKeys)
{
	// The input list is a single shared object. It is created here only when none exists, and
	// taken down at the end only in that case, so a list made elsewhere survives this test.
	bool const made = oCGameInputDefList::GrabSingle() == nullptr;
	if (made)
		_oCreateGameInputDefList(true);
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	oCUIWindow* inputs = Under<oCUIWindow>("TUTO_FRAME", "TUTO_INPUTS");
	oCUIWindow* move = Under<oCUIWindow>("TUTO_FRAME", "TUTO_INPUTS_MOVE");
	ASSERT_TRUE(list && inputs && move);
	// The keyboard switch lives in the shared list, so its value is kept and put back after the
	// rows.
	bool const wasAllowed = list->IsKeyboardAllowed();
	struct oSRow
	{
		char const* m_szWhy;
		char const* m_szPrimary;
		bool m_bKeyboard;
		bool m_bMoveShown;
	} const rows[] = {
		{"walking on the keyboard: the movement keys", "Hero Move Up", true, true},
		{"walking on a pad: the stick's icon", "Hero Move Up", false, false},
		{"another input on the keyboard: its icon", "Hero Jump", true, false},
		{"no input at all: the icons' frame as it is", "", true, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Set before the panel is shown, as ShowTutoPanel picks between the two frames from the
		// controller in use at that moment.
		list->SetKeyboardAllowed(row.m_bKeyboard);
		Hud().ShowTutoPanel(oCTStrLiteral<char>("Walk"), oCTStrLiteral<char>("Walk about"), oCTResourceRef<oCTexture>(), oCTString<char>(row.m_szPrimary),
			oCTString<char>());
		EXPECT_EQ(move->IsVisible(), row.m_bMoveShown);
		// One of the two frames shows and never both, as they share the same height in the panel.
		EXPECT_EQ(inputs->IsVisible(), !row.m_bMoveShown);
		EXPECT_EQ(move->GetPosition().m_iY, inputs->GetPosition().m_iY) << "in the icons' place";
	}
	list->SetKeyboardAllowed(wasAllowed);
	if (made)
		_oCreateGameInputDefList(false);
}

// --- life bars -----------------------------------------------------------------------------------

TEST_F(K7HudWorldPanels, LifeBarsFollowTheirComponent)
{
	oCEntitySpawnerGo& barrel = AddTarget("Barrel", 8.f, true);
	// A maximum of 0 makes the ratio of current to maximum undefined, so the gauge needs its own
	// answer for this entity.
	oCEntitySpawnerGo& empty = AddTarget("Empty", 0.f, true);
	AddLevel();
	auto* bar = FindOn<oCK7EntityCpntDisplayedLifeBar>(barrel);
	auto* hp = FindOn<oCEntityCpntHitPoint>(barrel);
	// The life bar component must have found the hit points of its own entity, as the rows change
	// hp and read the result from bar's gauge.
	ASSERT_TRUE(bar && hp && bar->GetHitPoint() == hp);
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void()> m_oCase;
	};
	// Finds the nth element that belongs to cpnt, counting from 0, or null. The count goes down
	// only on a match, since && skips nth-- for other components: with nth = 1 the first match is
	// passed over and the second returned. Rows search again rather than keep the pointer across
	// an add or remove.
	auto element = [&](oCK7EntityCpntDisplayedLifeBar const* cpnt, unsigned nth) -> oSK7HudLifeBarElement const* {
		for (oSK7HudLifeBarElement const& e : Hud().GetLifeBars())
			if (e.m_pCpnt == cpnt && nth-- == 0)
				return &e;
		return nullptr;
	};
	// These rows too run in order on one barrel. Its hit points go from 8 to 6, 0, 4 and then 5,
	// and the ratios expected are worked out from there.
	oSRow const rows[] = {
		{"active: one bar, full",
			[&] {
				ASSERT_NE(element(bar, 0), nullptr);
				EXPECT_FLOAT_EQ(element(bar, 0)->m_pGauge->GetValue(), 1.f);
			}},
		{"a maximum of 0 shows an empty gauge",
			[&] {
				ASSERT_NE(element(FindOn<oCK7EntityCpntDisplayedLifeBar>(empty), 0), nullptr);
				EXPECT_FLOAT_EQ(element(FindOn<oCK7EntityCpntDisplayedLifeBar>(empty), 0)->m_pGauge->GetValue(), 0.f);
			}},
		{"a hit refills the gauge through the change signal",
			[&] {
				hp->LoseHitPoints(2.f);
				// 8 - 2 = 6 and 6 / 8 = 0.75. No frame runs in between, so only the signal can
				// have moved the gauge.
				EXPECT_FLOAT_EQ(element(bar, 0)->m_pGauge->GetValue(), 0.75f);
			}},
		{"a reset from 0 skips the signal; the next pre-update refreshes it",
			[&] {
				hp->LoseHitPoints(100.f);
				EXPECT_FLOAT_EQ(element(bar, 0)->m_pGauge->GetValue(), 0.f);
				hp->ResetHitPoint(4.f, 8.f);
				// The frame is needed here: the reset sends no signal, so the gauge stays at 0
				// until the component's pre-update reads 4 / 8 = 0.5.
				Frame();
				EXPECT_FLOAT_EQ(element(bar, 0)->m_pGauge->GetValue(), 0.5f);
			}},
		{"two elements of one component: update and remove act on the first, positions on all",
			[&] {
				// Activation already added one element for this component. The call adds a second
				// by hand to show which of the two later calls reach.
				Hud().AddDisplayedLifeBar(*bar);
				ASSERT_NE(element(bar, 1), nullptr);
				// Neither 0.1 nor 0.2 is the true ratio of 0.5, so a gauge that still holds its
				// mark was not updated.
				element(bar, 1)->m_pGauge->SetValue(0.1f);
				element(bar, 0)->m_pGauge->SetValue(0.2f);
				Hud().UpdateDisplayedLifeBar(*bar);
				EXPECT_FLOAT_EQ(element(bar, 0)->m_pGauge->GetValue(), 0.5f);
				EXPECT_FLOAT_EQ(element(bar, 1)->m_pGauge->GetValue(), 0.1f);
				Hud().UpdateDisplayedLifeBarPosition(*bar);
				// The position call refreshes the gauge as well as the place, and it reaches the
				// second element that UpdateDisplayedLifeBar left at 0.1.
				EXPECT_FLOAT_EQ(element(bar, 1)->m_pGauge->GetValue(), 0.5f);
				// The window identifies the element after the removal, when the second has moved
				// up to index 0.
				oCUIWindow const* second = element(bar, 1)->m_pWindow;
				Hud().RemoveDisplayedLifeBar(*bar);
				ASSERT_NE(element(bar, 0), nullptr);
				EXPECT_EQ(element(bar, 0)->m_pWindow, second) << "the first went";
				EXPECT_EQ(element(bar, 1), nullptr);
			}},
		{"deactivated: its bar goes; hit points changing then show nothing",
			[&] {
				oIEntityCpnt::SafeDeactivate(bar);
				EXPECT_EQ(element(bar, 0), nullptr);
				// A change from 4 to 5 would normally signal the bar. With the component inactive
				// it must neither update nor bring back an element.
				hp->EarnHitPoints(1.f);
				EXPECT_EQ(element(bar, 0), nullptr);
			}},
		{"activated while the HUD is not built: nothing, even once it is, until a new activation",
			[&] {
				// Destroying the HUD takes its windows with it, so nothing found in the old one
				// may be used from here on.
				Hud().Destroy();
				oIEntityCpnt::SafeActivate(bar);
				Hud().Create(m_oGame, m_oScene);
				ASSERT_TRUE(Hud().IsCreated());
				// A full frame shows that the pre-update refreshes existing bars only and does not
				// add the one that activation could not.
				Frame();
				EXPECT_EQ(element(bar, 0), nullptr);
				// The component is still active from before the HUD was rebuilt. It has to go
				// inactive first, because the bar is added on activation.
				oIEntityCpnt::SafeDeactivate(bar);
				oIEntityCpnt::SafeActivate(bar);
				EXPECT_NE(element(bar, 0), nullptr);
			}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

TEST(K7DisplayedLifeBarForms, RegistrationAndStoredForms)
{
	// The 1, 1 here is the version that the stored text carries as (1.1) after the class number.
	// The replacement further down relies on both.
	oExpectClassRegistration({"oCK7EntityCpntDisplayedLifeBarSettings", 303231749, "oIEntityCpntSettings", 1, 1, false});
	oExpectClassRegistration({"oCK7EntityCpntDisplayedLifeBar", 303231763, "oIEntityCpnt", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntDisplayedLifeBarSettings>::MetaClass()->GetLabel()), "Tarn Displayed Life Bar");
	oCK7EntityCpntDisplayedLifeBarSettings written;
	EXPECT_EQ(written.GetDisplayPriority(), 1000);
	EXPECT_TRUE(written.IsAutoDeactivateLocked());
	// 2.25 has an exact binary form, so it is written as plain "2.25", the text the replacement
	// below searches for.
	written.m_fLifeBarHeight = 2.25f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntDisplayedLifeBarSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		EXPECT_FLOAT_EQ(read.m_fLifeBarHeight, 2.25f);
	}
	// 1.0 stored no height: the default 0.
	std::string const v10 = oTestReplaced(oTestReplaced(oTestSaveObject(written, false), "[303231749](1.1)", "[303231749](1.0)"), "f|(null)=2.25\n}", "}");
	// The older text is made from the current one by lowering the version and cutting the height.
	// The closing brace in the search ties it to the object's last field, so a field stored after
	// the height would stop the match and the height would load as 2.25.
	oCK7EntityCpntDisplayedLifeBarSettings old;
	ASSERT_TRUE(oTestLoadObject(old, v10, false));
	EXPECT_EQ(old.m_fLifeBarHeight, 0.f);
}

// --- spoken lines --------------------------------------------------------------------------------

TEST_F(K7HudWorldPanels, OnlyTheOwnerOfALineHidesIt)
{
	// Two owners that are not dialogue blocks: no speaker key of their own.
	oCK7HudSkinItemDesc a, b;
	// The HUD is given owners as base pointers, and two separate objects are enough to tell them
	// apart.
	oISerializable const* ownerA = &a;
	oISerializable const* ownerB = &b;
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szFrame;
		std::function<void(oISerializable const*, char const*)> m_oShow;
	};
	// The lambdas bring three calls with different parameters to one form: an owner and a text,
	// where an empty text asks to hide.
	oSCase const cases[] = {
		{"subtitle", "SUBTITLE_FRAME",
			[&](oISerializable const* o, char const* t) { Hud().ShowDialogSubtitle(o, oCTStr<char>(t), oCTStrLiteral<char>("GOR"), false); }},
		{"bubble", "SUBTITLE_FRAME_SEC",
			[&](oISerializable const* o, char const* t) { Hud().ShowDialogBubble(o, oCTStr<char>(t), oCTStrLiteral<char>("GOR"), true, nullptr); }},
		{"ambience", "SUBTITLE_FRAME_AMBIENCE",
			[&](oISerializable const* o, char const* t) { Hud().ShowDialogAmbience(o, oCTStr<char>(t), oCTStrLiteral<char>("GOR")); }},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCUIWindow* frame = Window(c.m_szFrame);
		ASSERT_NE(frame, nullptr);
		c.m_oShow(ownerA, "First line");
		c.m_oShow(ownerB, "Second line");
		// The second owner took the line over without a hide in between, so the first owner's late
		// hide must not remove a line that is no longer its own.
		c.m_oShow(ownerA, "");
		EXPECT_TRUE(frame->IsVisible()) << "a hide from the former owner changes nothing";
		c.m_oShow(ownerB, "");
		EXPECT_FALSE(frame->IsVisible());
	}
}

TEST_F(K7HudWorldPanels, SubtitlesOffKeepTheFrameAndTheBubbleNamesItsSpeaker)
{
	ASSERT_NE(m_oScene.GetSettingsProfile(), nullptr);
	oCK7HudSkinItemDesc a;
	oISerializable const* owner = &a;
	oCUIWindow* frame = Window("SUBTITLE_FRAME");
	oCUIWindow* text = Under<oCUIWindow>("SUBTITLE_FRAME", "SUBTITLE_TEXT");
	oCUIWindow* bg = Under<oCUIWindow>("SUBTITLE_FRAME", "SUBTITLE_BG");
	// The portrait's identifier is SUBTITLE_PERSO_ followed by the speaker key, here GOR.
	oCUIWindow* portrait = Window("SUBTITLE_PERSO_GOR");
	ASSERT_TRUE(frame && text && bg && portrait);
	for (bool subtitles : {true, false})
	{
		SCOPED_TRACE(subtitles ? "subtitles on" : "subtitles off: the frame only");
		// The profile is changed before the line is shown, since the setting decides which parts
		// of the frame ShowDialogSubtitle makes visible.
		m_oScene.GetSettingsProfile()->m_bCinematicSubtitles = subtitles;
		Hud().ShowDialogSubtitle(owner, oCTStrLiteral<char>("We climb."), oCTStrLiteral<char>("GOR"), false);
		EXPECT_TRUE(frame->IsVisible());
		EXPECT_EQ(text->IsVisible(), subtitles);
		EXPECT_EQ(bg->IsVisible(), subtitles);
		EXPECT_EQ(portrait->IsVisible(), subtitles);
		// An empty text hides the line in both settings, even when only the bare frame was up.
		Hud().ShowDialogSubtitle(owner, oCTStr<char>(), oCTStrLiteral<char>("GOR"), false);
		EXPECT_FALSE(frame->IsVisible());
		EXPECT_FALSE(portrait->IsVisible()) << "its hide takes the portrait down";
	}
	// Turned back on for the rest of the test: with subtitles off the last check could not find a
	// portrait visible.
	m_oScene.GetSettingsProfile()->m_bCinematicSubtitles = true;

	oCUILabel* name = Under<oCUILabel>("SUBTITLE_FRAME_SEC", "BUBBLE_PERSO");
	oCUIWindow* skip = Under<oCUIWindow>("SUBTITLE_FRAME_SEC", "SKIP_BUTTON");
	ASSERT_TRUE(name && skip);
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szSpeaker;
		bool m_bSkippable;
		char const* m_szName;
	};
	oSCase const cases[] = {
		{"an empty speaker: no name prefix", "", false, ""},
		{"a key the names table lacks: no prefix either", "NOBODY_KNOWN", true, ""},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The cases follow each other without a hide, so showing again for the same owner must
		// also refresh the name and the skip button.
		Hud().ShowDialogBubble(owner, oCTStrLiteral<char>("Over here!"), oCTStr<char>(c.m_szSpeaker), c.m_bSkippable, nullptr);
		EXPECT_EQ(oTestStr(name->GetTitle()), c.m_szName);
		EXPECT_EQ(skip->IsVisible(), c.m_bSkippable);
	}
	// A speaker key of any length finds no portrait of its own: the unknown one.
	std::string const key(300, 'X');
	Hud().ShowDialogSubtitle(owner, oCTStrLiteral<char>("Who goes there?"), oCTStr<char>(key.c_str()), true);
	EXPECT_TRUE(Window("SUBTITLE_PERSO_UNK")->IsVisible());
	// The name recorded is that of the substitute actually shown, not one built from the
	// 300-letter key.
	EXPECT_EQ(oTestStr(Hud().m_oDialog.m_sPortrait), "SUBTITLE_PERSO_UNK");
}
