// The HUD's black screen: the three frames a hide waits, opaque and fully
// visible, a re-creation during them, the play state's menus, and the
// game-over label emptied by every request; its effect windows played,
// restarted, left running and stopped.

#include "K7GameSceneFixture.h"

#include "Game/Ui/oUIVfxWindow.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"

namespace
{
	// Steps the HUD alone on the fixture's clock, without running the scene's frame, so a test
	// knows exactly how many updates the black screen has had. Hud() asks the scene anew at each
	// call, which matters where the HUD is created again during a test.
	class K7BasicHudFixture : public K7GameSceneFixture
	{
	protected:
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		void HudFrame()
		{
			// A step of 0.1 s makes the 0.2 s fade below last exactly two updates.
			m_oTime.SetCurrent(m_oTime.m_fCurrent + 0.1f);
			Hud().Update(m_oTime);
		}
	};
}

// A hide runs in two stages: first a countdown of c_uBlackHideFrames updates at alpha 1, then the
// fade. The wish changes at once, while the picture and the menus follow later, so
// IsBlackScreenWanted and GetBlackScreenFullyVisible disagree during the countdown.
TEST_F(K7BasicHudFixture, AHideKeepsTheScreenOpaqueThreeMoreFrames)
{
	m_oScene.GameStart();
	oCK7PlayGs& play = *oNew<oCK7PlayGs>();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, play));
	Hud().SetBlackScreenVisible(true, 0.f);
	EXPECT_FALSE(play.m_bMenusAllowed) << "menus wait behind the black screen";
	ASSERT_TRUE(Hud().GetBlackScreenFullyVisible());

	Hud().SetBlackScreenVisible(false, 0.2f);
	EXPECT_FALSE(Hud().IsBlackScreenWanted());
	for (unsigned frame = 1; frame <= oCK7BasicHud::c_uBlackHideFrames; ++frame)
	{
		HudFrame();
		EXPECT_TRUE(Hud().GetBlackScreenFullyVisible()) << "frame " << frame;
		EXPECT_EQ(Hud().GetBlackScreenAlpha(), 1.f) << "frame " << frame;
	}
	EXPECT_TRUE(play.m_bMenusAllowed) << "allowed as the fade starts";
	HudFrame();
	EXPECT_FALSE(Hud().GetBlackScreenFullyVisible());
	EXPECT_NEAR(Hud().GetBlackScreenAlpha(), 0.5f, 1e-4f) << "half of the 0.2 s fade";
	HudFrame();
	EXPECT_NEAR(Hud().GetBlackScreenAlpha(), 0.f, 1e-4f);
	m_oGame.GetStateStack().PopAll(m_oTime);
}

// The restart comes after one of the countdown's updates, while the hide is still pending. The new
// HUD then goes back to wanting the black screen, although a hide was the last request.
TEST_F(K7BasicHudFixture, ARecreationDuringTheCountdownShowsTheScreenAtOnce)
{
	m_oScene.GameStart();
	Hud().SetBlackScreenVisible(true, 0.f);
	Hud().SetBlackScreenVisible(false, 0.5f);
	HudFrame();
	m_oScene.GameStop();
	m_oScene.GameStart();
	EXPECT_TRUE(Hud().IsBlackScreenWanted());
	EXPECT_TRUE(Hud().GetBlackScreenFullyVisible()) << "opaque from the first frame";

	// Without a countdown a new HUD starts clear.
	Hud().SetBlackScreenVisible(false, 0.f);
	// Three updates use up the countdown and the fourth completes the hide of zero length, so no
	// countdown is left when the HUD is created again.
	for (unsigned frame = 0; frame < 4; ++frame)
		HudFrame();
	m_oScene.GameStop();
	m_oScene.GameStart();
	EXPECT_EQ(Hud().GetBlackScreenAlpha(), 0.f);
}

TEST_F(K7BasicHudFixture, EveryBlackScreenRequestEmptiesTheGameOverLabel)
{
	m_oScene.GameStart();
	for (bool visible : {true, false})
	{
		Hud().SetGameOverLabel(oCTStrLiteral<char>("Fallen."));
		Hud().SetBlackScreenVisible(visible, 1.f);
		EXPECT_EQ(oTestStr(Hud().GetGameOverLabel()), "") << visible;
	}
}

TEST(K7BasicHud, PlayFxRestartsOnlyWhenAskedAndStopFxHides)
{
	oCK7BasicHud::PlayFx(nullptr, true); // a description without the window: nothing
	oCK7BasicHud::StopFx(nullptr);

	oCUIWindow& parent = *oNew<oCUIWindow>();
	oCUIVfxWindow& window = *oNew<oCUIVfxWindow>();
	parent.AddChild(window);
	oCScheduledVfxSettings settings;
	// Ten seconds keep the effect running through the 0.5 s step, so it cannot end by itself
	// during the test.
	settings.m_oCine.SetDuration(10.f);
	// The window is given the address of a local object, so the windows are destroyed at the end
	// of the test, before the settings go.
	window.SetFxSettings(&settings);
	window._SetVisible(false, true);
	auto elapsed = [&] { return window.GrabEffect().GetTimeline().GetPlayer().GetTime(); };
	oSTime time;
	time.m_fDelta = 0.5f;

	oCK7BasicHud::PlayFx(&window, false);
	EXPECT_TRUE(window.IsVisible()) << "shown at once";
	ASSERT_TRUE(window.IsPlaying());
	window._DesktopUpdate(time);
	ASSERT_GT(elapsed(), 0.f);
	oCK7BasicHud::PlayFx(&window, false);
	EXPECT_GT(elapsed(), 0.f) << "without restart a running effect runs on";
	oCK7BasicHud::PlayFx(&window, true);
	EXPECT_TRUE(window.IsPlaying());
	// Exactly 0, since no desktop update has run between the restart and this check.
	EXPECT_EQ(elapsed(), 0.f) << "restarted from its beginning";

	oCK7BasicHud::StopFx(&window);
	EXPECT_FALSE(window.IsPlaying());
	EXPECT_FALSE(window.IsVisible());
	parent.DestroyAndDelete();
}
