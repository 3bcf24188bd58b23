// The HUD built from the cooked HUD description by the scene's start: its
// black screen (the three frames a hide waits, a re-creation during them,
// the play state's menus, the game-over label), element switches, effect
// windows, descriptions that do not build; the player frames (hearts,
// low-life feedback, revive timer, partner hint at the screen edge); the
// combo counter, gauge timelines and special combo icons.

#include "K7GameSceneFixture.h"
#include "K7HudTree.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <string>
#include <vector>

namespace
{
	// Runs the HUD that a started scene builds from its cooked description, and checks it through
	// its public state and its window tree. SetUp starts the scene; a test then changes the HUD
	// through its setters, moves time on with HudFrame and reads back widgets, alphas and values.
	// Some tests stop and restart the scene or destroy and create the HUD, after which widgets
	// must be looked up again. The tests that check static functions use plain TEST and need no
	// scene.
	class K7BasicHudFixture : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			// A fatal failure in the base SetUp returns from that function alone, so without the
			// check below GameStart would run on a scene that was not set up. The fatal checks
			// after GameStart keep a test body from running without a HUD, and let Settings()
			// dereference the settings pointer.
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			ASSERT_TRUE(Hud().IsCreated()) << "the cooked description builds";
			ASSERT_NE(Hud().GetSettings(), nullptr);
		}
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		// The settings the description placed, tuned by a test.
		oCK7BasicHudSettingsGo& Settings() { return const_cast<oCK7BasicHudSettingsGo&>(*Hud().GetSettings()); }
		oCUIWindow* Window(char const* id) { return Hud().GetHolder().FindChildWindowByIdentifierRec(oCTStr<char>(id)); }
		// One frame: the windows' fades, then the HUD.
		void HudFrame(float dt = 0.1f)
		{
			// Time adds up in m_oTime over a whole test and goes on through a rebuild of the HUD,
			// so waits and fades are measured against one growing clock.
			m_oTime.SetCurrent(m_oTime.m_fCurrent + dt);
			// The order decides the frame in which a fade is first seen. A fade that Hud().Update
			// starts moves at the next CallWindowUpdates: after a hide's three waiting frames the
			// alpha is still 1, and one 0.1 s frame later a 0.2 s fade stands at 0.5.
			m_oUi.CallWindowUpdates(m_oTime);
			Hud().Update(m_oTime);
		}
		static std::string Playing(oCUIWindow const* window)
		{
			// A null window and a window with no animation running both give the empty string, so
			// a table can write "" for "nothing plays".
			oC2dElementAnim const* anim = window ? window->GetPlayingAnimation() : nullptr;
			return anim ? std::string(anim->m_sName.GetPtr()) : std::string();
		}
		std::vector<oCUIWindow*> Hearts(bool player1)
		{
			std::vector<oCUIWindow*> out;
			oCUIWindow* frame = Hud().GetPlayer(player1).m_oHealth.m_pHealthFrame;
			// With no health frame the loop starts on null and the list is empty, so frame is not
			// dereferenced. The children's order is the hearts' order: index 0 is the heart that
			// holds the first two points of health.
			for (oCUIWindow* heart = frame ? frame->GetChildren().GetFirst() : nullptr; heart; heart = frame->GetChildren().GetNext(heart))
				out.push_back(heart);
			return out;
		}
		static bool Shown(oCUIWindow* heart, char const* part)
		{
			// A part that is not found counts as not shown, the same as a hidden one.
			oCUIWindow* window = heart->FindChildByIdentifierRec(oCTStr<char>(part));
			return window && window->IsVisible();
		}
	};
}

// --- construction and the global widgets -------------------------------------------------------

TEST_F(K7BasicHudFixture, TheDescriptionGivesEveryLookedUpWidget)
{
	EXPECT_TRUE(Hud().IsRootVisible());
	// The HUD keeps a record of calls made on it; finding this name there shows that GameStart
	// made the call, since the test itself does not.
	EXPECT_NE(Hud().m_oCalls.Find("SetupQuestSceneContext"), nullptr) << "the scene sets the quest panel up";
	EXPECT_NE(Hud().GetBlackScreenWindow(), nullptr);
	for (unsigned fx = 0; fx < oCK7BasicHud::FxCount; ++fx)
		EXPECT_NE(Hud().GetFx(oCK7BasicHud::EFx(fx)), nullptr) << oCK7BasicHud::GetFxName(fx);
	// The name in the message comes from the index: level 0 is COMBO_10, level 1 is COMBO_20.
	for (unsigned level = 0; level < oCK7BasicHud::c_uComboLevelFxCount; ++level)
		EXPECT_NE(Hud().GetComboLevelFx(level), nullptr) << "COMBO_" << (level + 1) << "0";
	for (bool player1 : {true, false})
	{
		oSK7HudPlayerInfo const& p = Hud().GetPlayer(player1);
		EXPECT_EQ(oTestStr(p.m_sName), player1 ? "P1" : "P2");
		// The widgets have different pointer types; the casts to void const* give the braced list
		// a single element type to loop over.
		for (void const* widget : {(void const*)p.m_pFrame, (void const*)p.m_apInputFrames[0], (void const*)p.m_apInputFrames[1],
				 (void const*)p.m_pFirstPortrait, (void const*)p.m_pSecondPortrait, (void const*)p.m_pGauge, (void const*)p.m_pSecondaryGauge,
				 (void const*)p.m_pGhostGauge, (void const*)p.m_apDigits[2], (void const*)p.m_pReviveGauge, (void const*)p.m_pPotionActive,
				 (void const*)p.m_oHealth.m_pHealthFrame})
			EXPECT_NE(widget, nullptr) << p.m_sName.GetPtr();
		EXPECT_EQ(p.m_pBorder, nullptr) << "nothing is looked up for it";
	}
	EXPECT_NE(Hud().GetCharacterHint().m_pArrow, nullptr);
	// The gauges are laid out for 7 and 12 blocks of the settings' 12.
	EXPECT_FLOAT_EQ(Hud().GetPlayer(true).m_fBlocRatio, 7.f / 12.f);
	EXPECT_FLOAT_EQ(Hud().GetPlayer(false).m_fBlocRatio, 1.f);
	// The portraits show the costumes' pictures.
	EXPECT_EQ(Hud().GetPlayer(true).m_pFirstPortrait->GetTexture().Get(), Settings().GetHudSkinItemDesc(0).m_rBrannicPic.m_pResource.Get());
	// Two null textures would also compare equal above; this shows that there is a picture.
	EXPECT_NE(Hud().GetPlayer(true).m_pFirstPortrait->GetTexture().Get(), nullptr);
	// Stopping the scene takes the HUD and its settings with it. From here on GetSettings() is
	// null, so the fixture's Settings() must not be called.
	m_oScene.GameStop();
	EXPECT_FALSE(Hud().IsCreated());
	EXPECT_EQ(Hud().GetSettings(), nullptr);
}

TEST_F(K7BasicHudFixture, ADescriptionWithoutRootOrThatDoesNotLoadLeavesTheHudNotCreated)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCResourceRef m_oLevel;
	};
	// Two ways to fail: the level cannot be loaded at all, or it loads but has no root window for
	// the HUD.
	oSCase const cases[] = {
		{"no such level", oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("R5Proto/UI/Missing.level.ot"))},
		{"a screen without HUD_ROOT", oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/NowSavingUiDesc.level.ot"))},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// In the first case this replaces the working HUD that SetUp built, so the checks below
		// also show that a failed creation leaves nothing of the old one.
		Hud().CreateFrom(m_oGame, m_oScene, c.m_oLevel);
		EXPECT_FALSE(Hud().IsCreated());
		EXPECT_EQ(Hud().GetSettings(), nullptr);
		EXPECT_EQ(Hud().GetHolder().GetWindow(), nullptr) << "nothing is left built";
		// Nothing hides a swap, so a respawn does not wait for ever.
		Hud().SetBlackScreenVisible(true, 0.7f);
		// Opaque is reported in the same call, although a fade of 0.7 s was asked for and no frame
		// has run.
		EXPECT_TRUE(Hud().GetBlackScreenFullyVisible());
		Hud().Destroy();
	}
}

TEST_F(K7BasicHudFixture, AHideKeepsTheScreenOpaqueThreeMoreFrames)
{
	// The state goes to the game's stack, which PopAll empties at the end of the test; the test
	// does not delete it. It must be on the stack before the first black screen request, for its
	// menu flag to follow.
	oCK7PlayGs& play = *oNew<oCK7PlayGs>();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, play));
	Hud().SetBlackScreenVisible(true, 0.f);
	EXPECT_FALSE(play.m_bMenusAllowed) << "menus wait behind the black screen";
	HudFrame();
	ASSERT_TRUE(Hud().GetBlackScreenFullyVisible());

	Hud().SetBlackScreenVisible(false, 0.2f);
	// The wish changes with the request, while the window stays opaque during the countdown. The
	// two are separate answers, and code that waits for the screen needs the second.
	EXPECT_FALSE(Hud().IsBlackScreenWanted());
	for (unsigned frame = 1; frame <= oCK7BasicHud::c_uBlackHideFrames; ++frame)
	{
		HudFrame();
		EXPECT_TRUE(Hud().GetBlackScreenFullyVisible()) << "frame " << frame;
		EXPECT_EQ(Hud().GetBlackScreenAlpha(), 1.f) << "frame " << frame;
	}
	// The flag follows the start of the fade and not the request: it is back after the last
	// waiting frame, while the screen is still at alpha 1.
	EXPECT_TRUE(play.m_bMenusAllowed) << "allowed as the fade starts";
	HudFrame();
	EXPECT_FALSE(Hud().GetBlackScreenFullyVisible());
	EXPECT_NEAR(Hud().GetBlackScreenAlpha(), 0.5f, 1e-4f) << "half of the 0.2 s fade";
	HudFrame();
	EXPECT_NEAR(Hud().GetBlackScreenAlpha(), 0.f, 1e-4f);
	m_oGame.GetStateStack().PopAll(m_oTime);
}

TEST_F(K7BasicHudFixture, ARecreationDuringTheCountdownShowsTheScreenAtOnce)
{
	Hud().SetBlackScreenVisible(true, 0.f);
	Hud().SetBlackScreenVisible(false, 0.5f);
	// One of the three waiting frames passes, so the scene stops with the countdown still pending.
	// The rebuilt HUD then wants the screen again: the hide asked for before the stop is dropped,
	// not resumed.
	HudFrame();
	m_oScene.GameStop();
	m_oScene.GameStart();
	EXPECT_TRUE(Hud().IsBlackScreenWanted());
	EXPECT_TRUE(Hud().GetBlackScreenFullyVisible()) << "opaque from the first frame";
	EXPECT_TRUE(Hud().GetBlackScreenWindow()->IsVisible());

	// Without a countdown a new HUD starts clear.
	Hud().SetBlackScreenVisible(false, 0.f);
	// Three frames for the countdown and one for the fade of 0 s to take effect, so nothing is
	// pending when the scene stops.
	for (unsigned frame = 0; frame < 4; ++frame)
		HudFrame();
	m_oScene.GameStop();
	m_oScene.GameStart();
	EXPECT_EQ(Hud().GetBlackScreenAlpha(), 0.f);
}

TEST_F(K7BasicHudFixture, EveryBlackScreenRequestEmptiesTheGameOverLabel)
{
	oCUIWindow* label = Window("GAMEOVER_LABEL");
	ASSERT_NE(label, nullptr);
	for (bool visible : {true, false})
	{
		// Set again on each pass, because the request of the pass before has emptied it. Both the
		// text the HUD keeps and the window's title must be cleared, by a show as well as by a
		// hide.
		Hud().SetGameOverLabel(oCTStrLiteral<char>("Fallen."));
		EXPECT_EQ(oTestStr(label->GetTitle()), "Fallen.");
		Hud().SetBlackScreenVisible(visible, 1.f);
		EXPECT_EQ(oTestStr(Hud().GetGameOverLabel()), "") << visible;
		EXPECT_EQ(oTestStr(label->GetTitle()), "") << visible;
	}
}

TEST_F(K7BasicHudFixture, ElementSwitchesAndTheSavingIcon)
{
	EXPECT_FALSE(Hud().SetElementVisibleFromEvent(oCTStrLiteral<char>("NO_SUCH_WINDOW")));
	oCUIWindow* wheel = Window("MENU_DOLMAR_FRAME");
	ASSERT_NE(wheel, nullptr);
	// The switch toggles, so the test takes the description's own state as its start and does not
	// assume one.
	bool const before = wheel->IsVisible();
	EXPECT_TRUE(Hud().SetElementVisibleFromEvent(oCTStrLiteral<char>("MENU_DOLMAR_FRAME")));
	EXPECT_NE(wheel->IsVisible(), before);
	EXPECT_TRUE(Hud().SetElementVisibleFromEvent(oCTStrLiteral<char>("MENU_DOLMAR_FRAME")));
	EXPECT_EQ(wheel->IsVisible(), before) << "twice: back as it was";

	oCUIWindow* frame = Window("SAVE_ICON_FRAME");
	ASSERT_NE(frame, nullptr);
	EXPECT_FALSE(frame->IsVisible());
	Hud().SetVisibleSavingIcon(false);
	EXPECT_FALSE(frame->IsVisible()) << "hiding changes nothing";
	Hud().SetVisibleSavingIcon(true);
	EXPECT_TRUE(frame->IsVisible());
	EXPECT_TRUE(Window("SAVE_ICON")->IsVisible());
}

TEST(K7BasicHud, PlayFxRestartsOnlyWhenAskedAndStopFxHides)
{
	oCK7BasicHud::PlayFx(nullptr, true); // a description without the window: nothing
	oCK7BasicHud::StopFx(nullptr);

	oCUIWindow& parent = *oNew<oCUIWindow>();
	oCUIVfxWindow& window = *oNew<oCUIVfxWindow>();
	parent.AddChild(window);
	oCScheduledVfxSettings settings;
	// Ten seconds are far longer than the single 0.5 s step below, so the effect cannot end by
	// itself and be mistaken for one that was stopped.
	settings.m_oCine.SetDuration(10.f);
	window.SetFxSettings(&settings);
	window._SetVisible(false, true);
	auto elapsed = [&] { return window.GrabEffect().GetTimeline().GetPlayer().GetTime(); };
	oSTime time;
	time.m_fDelta = 0.5f;

	oCK7BasicHud::PlayFx(&window, false);
	EXPECT_TRUE(window.IsVisible()) << "shown at once";
	ASSERT_TRUE(window.IsPlaying());
	window._DesktopUpdate(time);
	// The time must have moved here, or the next two comparisons could not tell a running effect
	// from a restarted one.
	ASSERT_GT(elapsed(), 0.f);
	oCK7BasicHud::PlayFx(&window, false);
	EXPECT_GT(elapsed(), 0.f) << "without restart a running effect runs on";
	oCK7BasicHud::PlayFx(&window, true);
	EXPECT_TRUE(window.IsPlaying());
	EXPECT_EQ(elapsed(), 0.f) << "restarted from its beginning";

	oCK7BasicHud::StopFx(&window);
	EXPECT_FALSE(window.IsPlaying());
	EXPECT_FALSE(window.IsVisible());
	parent.DestroyAndDelete();
}

// --- resize ----------------------------------------------------------------------------------------

// A resize of the game UI (the player resizing the window, a level started
// while it was small) lays the HUD out again: once the HUD has updated, its
// whole tree is the tree of a HUD built at the new size and shown the same,
// as many frames on (its fades where theirs are: a heart's hidden pictures
// do not fade out again over the one it shows).
TEST_F(K7BasicHudFixture, AResizeLaysTheHudOutAsIfBuiltAtTheNewSize)
{
	struct oSCase
	{
		char const* m_szWhy;
		int m_iFromW, m_iFromH, m_iToW, m_iToH;
	};
	oSCase const cases[] = {
		{"a quarter of the size, grown back", 160, 90, 640, 360},
		{"large, shrunk", 1280, 720, 640, 360},
		{"a narrow screen (black bars) made wide", 960, 720, 1280, 720},
		{"wider than 16:9 (no bars), then 16:9", 1600, 720, 1280, 720},
	};
	// The size is set between Destroy and Create, so the HUD is laid out for it from the start and
	// no resize is involved. Both sides of the comparison go through this function and thus hold
	// the same content: 7 and 12 health, an interaction panel, a tutorial and 9 gauge blocks.
	auto const build = [&](int w, int h) {
		Hud().Destroy();
		m_pDesktop->SetSize(w, h, true);
		Hud().Create(m_oGame, m_oScene);
		EXPECT_TRUE(Hud().IsCreated());
		Hud().SetPlayer1MaxHealth(7);
		Hud().SetPlayerHealth(true, 5, false);
		Hud().SetPlayer2FrameVisible(true);
		Hud().SetPlayer2MaxHealth(12);
		Hud().SetPlayerHealth(false, 12, false);
		Hud().ShowInteractionPanel(oCTStrLiteral<char>("Pull the lever"));
		Hud().ShowTutoPanel(oCTStrLiteral<char>("Walk"), oCTStrLiteral<char>("Walk about the courtyard to find the way out"),
			oCTResourceRef<oCTexture>(), oCTString<char>("Hero Move Up"), oCTString<char>());
		Hud().SetComboGaugeBlocCount(true, 9, 3);
	};
	auto const dump = [&]() {
		std::string out;
		if (oCUIWindow const* root = Hud().GetHolder().GetWindow())
			oDumpHudTree(*root, "", out);
		return out;
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		build(c.m_iToW, c.m_iToH);
		// Two frames here match the one before and the one after the resize below. Fades are part
		// of the dumped tree, so with a different number of frames the dumps could differ though
		// the layout is right.
		HudFrame();
		HudFrame();
		std::string const fresh = dump();
		// FollowResize returns whether it had to lay the HUD out again; on a HUD built at the
		// current size it must report false.
		EXPECT_FALSE(Hud().FollowResize()) << "built at its size: nothing to follow";

		build(c.m_iFromW, c.m_iFromH);
		HudFrame();
		std::string const small = dump();
		m_pDesktop->SetSize(c.m_iToW, c.m_iToH, true);
		HudFrame();
		EXPECT_EQ(Hud().GetLaidOutRect().m_i2Size, m_oGame.GetGameUiDesktop()->GetRootRect().m_i2Size);
		// Guards the comparison that follows: if both sizes gave the same tree, equality would
		// hold even with the resize ignored.
		EXPECT_NE(small, fresh) << "the sizes lay the HUD out differently";
		EXPECT_EQ(dump(), fresh);
		EXPECT_FALSE(Hud().FollowResize()) << "once followed, nothing more";
	}
	m_pDesktop->SetSize(1280, 720, true);
}

// A cinematic's subtitle shown while the window is resized keeps the size
// and place its text gives it: after the HUD's update its frame is that of
// the same line shown by a HUD built at the new size.
TEST_F(K7BasicHudFixture, ASubtitleShownThroughAResizeIsPlacedAsIfShownAtTheNewSize)
{
	struct oSCase
	{
		char const* m_szWhy;
		int m_iFromW, m_iFromH, m_iToW, m_iToH;
		char const* m_szLine;
	};
	oSCase const cases[] = {
		{"a draft window grown back", 160, 90, 640, 360, "Ho there! Is the north road open past the tarn?"},
		{"large, shrunk", 1280, 720, 320, 180, "Open, friend."},
	};
	// Passed by address as the subtitle's owner. It is declared outside the lambda so that it
	// outlives each of the HUDs built in the loop.
	oCK7HudSkinItemDesc owner;
	auto const show = [&](int w, int h, char const* line) {
		Hud().Destroy();
		m_pDesktop->SetSize(w, h, true);
		Hud().Create(m_oGame, m_oScene);
		Hud().ShowDialogSubtitle(&owner, oCTStr<char>(line), oCTStrLiteral<char>("BRA"), false);
		HudFrame();
	};
	auto const dump = [&]() {
		std::string out;
		if (oCUIWindow const* frame = Window("SUBTITLE_FRAME"))
			oDumpHudTree(*frame, "", out);
		return out;
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		show(c.m_iToW, c.m_iToH, c.m_szLine);
		// The second frame after the show, to match the other side, which has one frame in show()
		// and one after the resize.
		HudFrame();
		std::string const fresh = dump();
		// Without the window the dump is an empty string, and two empty dumps would compare equal;
		// this makes sure a subtitle is really there.
		ASSERT_NE(fresh.find("SUBTITLE_TEXT_FRAME"), std::string::npos);
		show(c.m_iFromW, c.m_iFromH, c.m_szLine);
		m_pDesktop->SetSize(c.m_iToW, c.m_iToH, true);
		HudFrame();
		EXPECT_EQ(dump(), fresh);
	}
	m_pDesktop->SetSize(1280, 720, true);
}

// --- player panels -------------------------------------------------------------------------------

TEST_F(K7BasicHudFixture, HeartsByMaximumAndHealth)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMax, m_uHealth;
		std::vector<char const*> m_aShown; // per heart: "full", "half" or "empty"
		int m_iBouncing;                   // the heart that bounces, -1 none
		char const* m_szAnim;
	};
	// A heart stands for two points: a maximum of 7 gives 4 hearts, rounded up. Health 5 fills two
	// and leaves the third half full, and the heart with the last point bounces: (5 - 1) / 2 = 2,
	// counted from 0.
	oSCase const cases[] = {
		{"a maximum of 0 builds no heart", 0, 3, {}, -1, ""},
		{"health 1: one half heart, the low-life bounce", 2, 1, {"half"}, 0, "BouncyHeartLowlife"},
		{"4 of two hearts: two full, the second bounces", 4, 4, {"full", "full"}, 1, "BouncyHeart"},
		{"a maximum of 7 gives 4 hearts; 5 leaves a half and an empty one", 7, 5, {"full", "full", "half", "empty"}, 2, "BouncyHeart"},
		{"full health of 10: the last heart bounces", 10, 10, {"full", "full", "full", "full", "full"}, 4, "BouncyHeart"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		Hud().SetPlayer1MaxHealth(c.m_uMax);
		// A new maximum rebuilds the hearts and sets the displayed health back to 0, so health has
		// to be given after the maximum.
		EXPECT_EQ(Hud().GetPlayer(true).m_oHealth.m_uDisplayed, 0u);
		Hud().SetPlayerHealth(true, c.m_uHealth, false);
		// The target is kept as given: in the first case it is 3 although the maximum is 0.
		EXPECT_EQ(Hud().GetPlayer(true).m_oHealth.m_uTarget, c.m_uHealth);
		std::vector<oCUIWindow*> const hearts = Hearts(true);
		ASSERT_EQ(hearts.size(), c.m_aShown.size());
		for (size_t i = 0; i < hearts.size(); ++i)
		{
			std::string const shown = c.m_aShown[i];
			EXPECT_EQ(Shown(hearts[i], "FULL_HEART"), shown == "full") << i;
			EXPECT_EQ(Shown(hearts[i], "HALF_HEART"), shown == "half") << i;
			EXPECT_EQ(Shown(hearts[i], "EMPTY_HEART"), shown == "empty") << i;
			EXPECT_EQ(Playing(hearts[i]), int(i) == c.m_iBouncing ? std::string(c.m_szAnim) : std::string()) << i;
		}
	}
	// Ten hearts a row, rows going up by the heart's height (plus the separator's).
	Hud().SetPlayer1MaxHealth(22);
	std::vector<oCUIWindow*> const row = Hearts(true);
	// 22 points make 11 hearts, ten in the first row, so index 10 is the first heart of the second
	// row. Its offset is therefore exactly one row, and negative because rows go up.
	ASSERT_EQ(row.size(), 11u);
	oCUIWindow* full = row[0]->FindChildByIdentifierRec(oCTStrLiteral<char>("FULL_HEART"));
	oCUIWindow* separator = row[0]->FindChildByIdentifierRec(oCTStrLiteral<char>("HEART_SEPARATOR"));
	ASSERT_NE(full->GetWidth(), full->GetHeight()) << "the description's hearts are not square, so rows and columns differ";
	EXPECT_EQ(row[1]->GetPosition().m_iX, separator->GetWidth() + full->GetWidth());
	EXPECT_EQ(row[10]->GetPosition().m_iY, -(separator->GetHeight() + full->GetHeight()));
	// Player 2's hearts are mirrored, from the frame's right; rows up by the
	// height less 3 (the width would misplace them).
	Hud().SetPlayer2MaxHealth(22);
	std::vector<oCUIWindow*> const mirrored = Hearts(false);
	ASSERT_EQ(mirrored.size(), 11u);
	oCUIWindow* frame = Hud().GetPlayer(false).m_oHealth.m_pHealthFrame;
	oCUIWindow* mirroredFull = mirrored[0]->FindChildByIdentifierRec(oCTStrLiteral<char>("FULL_HEART"));
	// The negative width is what mirrors the picture. The heart then extends to the left of its
	// position, which is why the first one sits at the frame's full width.
	EXPECT_EQ(mirroredFull->GetWidth(), -full->GetWidth());
	EXPECT_EQ(mirrored[0]->GetPosition().m_iX, frame->GetWidth());
	EXPECT_EQ(mirrored[1]->GetPosition().m_iX, frame->GetWidth() - (full->GetWidth() + 3));
	EXPECT_EQ(mirrored[10]->GetPosition().m_iY, -(full->GetHeight() - 3));
}

TEST_F(K7BasicHudFixture, AnimatedHealthStepsHalfAHeartEveryFiftiethOfASecondAndFlashesLowLife)
{
	Hud().SetPlayer1MaxHealth(10);
	Hud().SetPlayerHealth(true, 10, false);
	Hud().SetPlayerHealth(true, 4, true);
	std::vector<unsigned> steps;
	for (unsigned frame = 0; frame < 8; ++frame)
	{
		// Slightly more than the step time, so that rounding cannot leave a frame just short of
		// its step. The excess is too small to add up to another step in eight frames.
		HudFrame(oCK7BasicHud::c_fHeartStepTime + 1e-4f);
		steps.push_back(Hud().GetPlayer(true).m_oHealth.m_uDisplayed);
	}
	// Six steps lead from 10 to 4; the last two frames show that the display stops at the target.
	EXPECT_EQ(steps, (std::vector<unsigned>{9, 8, 7, 6, 5, 4, 4, 4}));

	oCUIWindow* lowLife = Window("LOWLIFE_FEEDBACK");
	ASSERT_NE(lowLife, nullptr);
	struct oSCase
	{
		unsigned m_uTarget;
		bool m_bFlash;
		char const* m_szWhy;
	};
	// The order matters, since each case starts from the target the one before it left: 4, 3, 2,
	// 2, 1, 0. A flash needs both a change and a new value of 1 or 2.
	oSCase const cases[] = {
		{3, false, "3 is not low"},
		{2, true, "2 is low"},
		{2, false, "unchanged"},
		{1, true, "1 is low"},
		{0, false, "0 is down, not low"},
	};
	for (oSCase const& c : cases)
	{
		// Takes the alpha to 0 at once, so that an alpha above 0 after the call can come from this
		// case's flash alone.
		lowLife->_SetVisible(false, true);
		Hud().SetPlayerHealth(true, c.m_uTarget, true);
		EXPECT_EQ(lowLife->GetAlpha() > 0.f, c.m_bFlash) << c.m_szWhy;
		EXPECT_FALSE(lowLife->IsVisible()) << "fading out: " << c.m_szWhy;
	}
}

TEST_F(K7BasicHudFixture, ReviveTimerLabelsAndFades)
{
	oSK7HudPlayerInfo const& p = Hud().GetPlayer(true);
	Hud().UpdateReviveTimer(true, 0.5f, 9);
	// The seconds are padded to two digits, so 9 is written "09s".
	EXPECT_EQ(oTestStr(p.m_pReviveLabel->GetTitle()), "09s");
	EXPECT_TRUE(p.m_pReviveFrame->IsVisible());
	EXPECT_FLOAT_EQ(p.m_pReviveGauge->GetValue(), 0.5f);
	EXPECT_FLOAT_EQ(p.m_pReviveGauge->GetAlphaWhenVisible(), 0.6f);
	Hud().UpdateReviveTimer(true, 0.4f, 10);
	EXPECT_EQ(oTestStr(p.m_pReviveLabel->GetTitle()), "10s");
	Hud().UpdateReviveTimer(true, 0.f, 10);
	EXPECT_FALSE(p.m_pReviveFrame->IsVisible()) << "ratio 0 fades out";
}

TEST_F(K7BasicHudFixture, PotionSlotsAndThePartnerHintIcon)
{
	oSK7HudPlayerInfo const& p = Hud().GetPlayer(true);
	Hud().SetPotionMaxSlotsPanel(true, 4);
	std::vector<bool> shown;
	for (oCUIWindow* bg = p.m_pPotionBgs->GetChildren().GetFirst(); bg; bg = p.m_pPotionBgs->GetChildren().GetNext(bg))
		shown.push_back(bg->IsVisible());
	// One background of the three is shown, at index slots - 3: 4 slots give index 1.
	EXPECT_EQ(shown, (std::vector<bool>{false, true, false})) << "backgrounds for 3, 4, 5 slots";
	Hud().SetPotionMaxSlotsPanel(true, 2);
	for (oCUIWindow* bg = p.m_pPotionBgs->GetChildren().GetFirst(); bg; bg = p.m_pPotionBgs->GetChildren().GetNext(bg))
		EXPECT_FALSE(bg->IsVisible()) << "below 3 none";

	oCUIWindow* hint = Window("CHARACTER_HINT_FRAME");
	ASSERT_NE(hint, nullptr);
	// The search asks for the type as well as the name, which is what makes the static_cast valid.
	auto* icon = static_cast<oCUIPicture*>(hint->FindChildByIdentifierAndTypeRec(oCTStrLiteral<char>("ICON"), *oCTRegisterClass<oCUIPicture>::MetaClass()));
	ASSERT_NE(icon, nullptr);
	Hud().SetCharacterHintEnable(true);
	EXPECT_TRUE(Hud().IsCharacterHintEnabled());
	Hud().UpdateCharacterHint(false, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(icon->GetTexture().Get(), Settings().m_rCharacterHintAltTexture.m_pResource.Get());
	Hud().Reset();
	EXPECT_EQ(icon->GetTexture().Get(), Settings().m_rCharacterHintTexture.m_pResource.Get()) << "Reset brings back the first form";
}

TEST(K7BasicHud, AHintOutsideTheScreenGoesToTheNearerEdge)
{
	oCInt2 const size(200, 100);
	struct oSCase
	{
		char const* m_szWhy;
		oCInt2 m_i2P;
		bool m_bOutside;
		oCInt2 m_i2Expected;
	};
	// The point moves along its line to the centre (100, 50), to the edge crossed first. From
	// (-100, -100) the top edge is met 50/150 = 1/3 of the way out from the centre and the left
	// edge 1/2, so the top wins: x = 100 - 200/3, cut to 33. From (300, -50) top and right are
	// both met at 1/2, and the tie gives (200, 0).
	oSCase const cases[] = {
		{"inside: unchanged", oCInt2(50, 50), false, oCInt2(50, 50)},
		{"on the left side: inside is strict", oCInt2(0, 50), true, oCInt2(0, 50)},
		{"below: onto the bottom edge", oCInt2(100, 300), true, oCInt2(100, 100)},
		{"far right: onto the right edge", oCInt2(500, 50), true, oCInt2(200, 50)},
		{"above left: the line to the centre crosses the top edge first", oCInt2(-100, -100), true, oCInt2(33, 0)},
		{"the bottom right corner: bottom and right tie, bottom wins", oCInt2(200, 100), true, oCInt2(200, 100)},
		{"past the top right corner on the diagonal: top and right tie, top wins", oCInt2(300, -50), true, oCInt2(200, 0)},
	};
	for (oSCase const& c : cases)
	{
		// A copy, because the function writes the clamped point back into its argument.
		oCInt2 p = c.m_i2P;
		float rotation = 0.f;
		EXPECT_EQ(oCK7BasicHud::ClampHintToEdge(p, size, rotation), c.m_bOutside) << c.m_szWhy;
		EXPECT_EQ(p.m_iX, c.m_i2Expected.m_iX) << c.m_szWhy;
		EXPECT_EQ(p.m_iY, c.m_i2Expected.m_iY) << c.m_szWhy;
	}
	oCVec2 out;
	EXPECT_FALSE(oCK7BasicHud::CalcInterBetweenTwoLines(oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(0.f, 1.f), oCVec2(1.f, 1.f), out));
	// Comparisons with NaN are false, so a range check on this point fails even if the caller does
	// not look at the returned flag.
	EXPECT_TRUE(std::isnan(out.m_fX)) << "parallel lines: no point any bound accepts";
	// Straight down the arrow turns by pi from up, less pi.
	oCInt2 below(100, 300);
	// Starts away from the expected 0, so the check shows that the function wrote the angle.
	float rotation = 1.f;
	oCK7BasicHud::ClampHintToEdge(below, size, rotation);
	EXPECT_NEAR(rotation, 0.f, 1e-5f);
}

// --- combo display -------------------------------------------------------------------------------

TEST_F(K7BasicHudFixture, TheCounterShowsUpToThreeDigitsWithoutLeadingZeros)
{
	oSK7HudPlayerInfo const& p = Hud().GetPlayer(true);
	auto digit = [&](unsigned d) { return Settings().GetComboLevelTexture(0, d).m_pResource.Get(); };
	struct oSCase
	{
		unsigned m_uCount;
		int m_aiDigits[3]; // units, tens, hundreds; -1 none
		bool m_bBump;
	};
	// In 105 the zero in the middle is drawn, while the places before the first digit of 7 and 20
	// have no texture. 1000 does not fit and is drawn as 999. Of these counts 20 alone gives the
	// bump.
	oSCase const cases[] = {
		{7, {7, -1, -1}, false},
		{105, {5, 0, 1}, false},
		{20, {0, 2, -1}, true},
		{1000, {9, 9, 9}, false},
	};
	for (oSCase const& c : cases)
	{
		// Clears the animation of the case before; otherwise the bump of 20 could still be playing
		// when 1000 is checked.
		p.m_pNumbers->StopAnimation();
		Hud().UpdateComboCounter(true, c.m_uCount);
		// The count is remembered unclamped: 1000 stays 1000 here although the digits show 999.
		EXPECT_EQ(Hud().m_uLastComboCountP1, c.m_uCount);
		for (unsigned d = 0; d < 3; ++d)
			EXPECT_EQ(p.m_apDigits[d]->GetTexture().Get(), c.m_aiDigits[d] < 0 ? nullptr : digit(unsigned(c.m_aiDigits[d])))
				<< c.m_uCount << " digit " << d;
		EXPECT_TRUE(p.m_pCounter->IsVisible());
		EXPECT_EQ(Playing(p.m_pNumbers), c.m_bBump ? "ComboCounterBump" : "") << c.m_uCount;
	}
	Hud().UpdateComboCounter(true, 0);
	EXPECT_FALSE(p.m_pCounter->IsVisible());
	EXPECT_EQ(p.m_uComboLevel, 1u);
}

TEST_F(K7BasicHudFixture, CounterFadesWithTheTimerAndADelayOfZeroWaitsForEver)
{
	oSK7HudPlayerInfo const& p = Hud().GetPlayer(true);
	Settings().m_fComboCounterDelay = 0.2f;
	Settings().m_fComboCounterFadeRatio = 0.5f;
	Hud().UpdateComboTimer(true, 1.f);
	Hud().UpdateComboCounter(true, 31);
	EXPECT_EQ(p.m_uCounterState, oSK7HudPlayerInfo::c_uCounterWaiting);
	// 0.25 s is past the delay of 0.2 s, so a single frame ends the wait.
	HudFrame(0.25f);
	EXPECT_EQ(p.m_uCounterState, oSK7HudPlayerInfo::c_uCounterLooping) << "past 30 the loop plays";
	EXPECT_EQ(Playing(p.m_pNumbers), "ComboCounterLoop");
	// 0.4 is below the fade ratio of 0.5 set above, and that ends the loop and hides the counter.
	Hud().UpdateComboTimer(true, 0.4f);
	HudFrame(0.1f);
	EXPECT_EQ(p.m_uCounterState, oSK7HudPlayerInfo::c_uCounterIdle);
	EXPECT_FALSE(p.m_pCounter->IsVisible());

	Settings().m_fComboCounterDelay = 0.f;
	Hud().UpdateComboCounter(true, 40);
	for (unsigned frame = 0; frame < 5; ++frame)
		HudFrame(0.5f);
	// 2.5 s have passed and the timer was last set to 0.4, below the fade ratio, yet the counter
	// stays: the fade is not reached from the waiting state while the delay is 0.
	EXPECT_EQ(p.m_uCounterState, oSK7HudPlayerInfo::c_uCounterWaiting) << "kept as stored data has it: shown, never fading";
	EXPECT_TRUE(p.m_pCounter->IsVisible());
}

TEST_F(K7BasicHudFixture, GaugeTimelines)
{
	oSK7HudPlayerInfo const& p = Hud().GetPlayer(true);
	Settings().m_fComboGaugeDelay = 0.5f;
	Settings().m_fComboGaugeFillTime = 1.f;
	Settings().m_fComboGaugePreviewTime = 1.f;
	Settings().m_fComboGaugeCostTime = 1.f;
	Hud().SetComboGauge(true, 0.f);

	// Rising: the preview moves at once, the gauge after the delay.
	Hud().UpdateComboGauge(true, 3, 0.5f, false);
	HudFrame(0.25f);
	// The fill time covers the whole change, whatever its size: 0.5 over 1 s gives 0.125 in a
	// frame of 0.25 s.
	EXPECT_NEAR(p.m_fPreviewValue, 0.125f, 1e-4f) << "0.5 over 1 s";
	EXPECT_EQ(p.m_fGaugeValue, 0.f) << "waiting 0.5 s";
	HudFrame(0.25f);
	HudFrame(0.25f);
	// The first two frames use up the delay of 0.5 s, and the third moves the gauge by its first
	// 0.125.
	EXPECT_NEAR(p.m_fGaugeValue, 0.125f, 1e-4f);
	EXPECT_NEAR(p.m_pGauge->GetValue(), 0.125f * p.m_fBlocRatio, 1e-4f) << "drawn over the blocks' share of the width";
	// Four more steps of 0.125 would bring 0.125 to 0.625; the gauge must stop at 0.5.
	for (unsigned frame = 0; frame < 4; ++frame)
		HudFrame(0.25f);
	EXPECT_FLOAT_EQ(p.m_fGaugeValue, 0.5f) << "not past the target";

	// Falling: the gauge at once, the trailing bar after the delay, never below.
	Hud().UpdateComboGauge(true, 3, 0.f, false);
	HudFrame(0.25f);
	EXPECT_NEAR(p.m_fGaugeValue, 0.375f, 1e-4f) << "down at once";
	EXPECT_FLOAT_EQ(p.m_fTrailingValue, 0.5f) << "waiting";
	HudFrame(0.25f);
	HudFrame(0.25f);
	EXPECT_GE(p.m_fTrailingValue, p.m_fGaugeValue);
	EXPECT_LT(p.m_fTrailingValue, 0.5f);
	for (unsigned frame = 0; frame < 8; ++frame)
		HudFrame(0.25f);
	EXPECT_FLOAT_EQ(p.m_fTrailingValue, 0.f);
	EXPECT_FLOAT_EQ(p.m_fGaugeValue, 0.f);

	// A fill time of 0 jumps; a ghost shows its display time.
	Settings().m_fComboGaugeFillTime = 0.f;
	Hud().UpdateComboGauge(true, 3, 0.75f, false);
	// Read without a frame in between: with a fill time of 0 the request itself sets the value,
	// and the delay of 0.5 s is not waited for.
	EXPECT_FLOAT_EQ(p.m_fGaugeValue, 0.75f);
	Settings().m_fGhostGaugeDisplayTime = 0.5f;
	Hud().SetGhostGauge(true, 0.3f);
	EXPECT_TRUE(p.m_pGhostGauge->IsVisible());
	EXPECT_NEAR(p.m_pGhostGauge->GetValue(), 0.3f * p.m_fBlocRatio, 1e-5f);
	HudFrame(0.25f);
	HudFrame(0.25f);
	EXPECT_FALSE(p.m_pGhostGauge->IsVisible());
}

TEST_F(K7BasicHudFixture, SpecialCombosOnlyForTheirUpgradesAndOneNotEnoughEffectPerTwoSeconds)
{
	oCUIWindow* icon = Hud()._GrabSpecialComboWnd(true, true, 1);
	ASSERT_NE(icon, nullptr);
	for (unsigned upgrade : {5u, 14u})
	{
		icon->_SetVisible(true, true);
		Hud().SetSpecialComboUnlocked(true, upgrade, false);
		EXPECT_TRUE(icon->IsVisible()) << upgrade << " is not a special combo";
		Hud().ShowComboInputNotEnoughFrame(true, true, upgrade);
		// An upgrade that is not a special combo must not start the cooldown either, or it would
		// silence the effect for a real one.
		EXPECT_EQ(Hud().GetNotEnoughCooldown(true), 0.f) << upgrade;
	}
	EXPECT_EQ(oCK7BasicHud::_GetSpecialComboIndex(6), 1) << "power charge";
	Hud().SetSpecialComboUnlocked(true, 6, false);
	EXPECT_FALSE(icon->IsVisible());
	// The call names player 1, but the icon is switched in both players' frames.
	EXPECT_FALSE(Hud()._GrabSpecialComboWnd(false, true, 1)->IsVisible()) << "both players' frames";

	oCUIVfxWindow* fx = Hud().GetFx(oCK7BasicHud::NotEnoughGaugeFx);
	oCUIWindow* red = icon->FindChildByIdentifierRec(oCTStrLiteral<char>("HUD_FEEDBACK_RED"));
	// Hidden first, so that a visible effect after the call means that this call played it. The
	// same is done before the second call.
	fx->_SetVisible(false, true);
	Hud().ShowComboInputNotEnoughFrame(true, true, 6);
	EXPECT_GT(red->GetAlpha(), 0.f) << "the first flash";
	EXPECT_TRUE(fx->IsVisible()) << "the effect plays";
	HudFrame(1.f);
	fx->_SetVisible(false, true);
	red->_SetVisible(false, true);
	Hud().ShowComboInputNotEnoughFrame(true, true, 6);
	EXPECT_GT(red->GetAlpha(), 0.f) << "the second flash";
	EXPECT_FALSE(fx->IsVisible()) << "within 2 s the effect does not play again";
	HudFrame(1.f);
	Hud().ShowComboInputNotEnoughFrame(true, true, 6);
	// The 2 s count from the first call. Had the second call, at 1 s, started the wait anew, 1 s
	// would still be left here and the effect would stay hidden.
	EXPECT_TRUE(fx->IsVisible()) << "after 2 s it does";
}
