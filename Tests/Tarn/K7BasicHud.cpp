// The HUD's black screen: the three frames a hide waits, opaque and fully
// visible, a re-creation during them, the play state's menus, and the
// game-over label emptied by every request.

#include "K7GameSceneFixture.h"

#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"

namespace
{
	class K7BasicHudFixture : public K7GameSceneFixture
	{
	protected:
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		void HudFrame()
		{
			m_oTime.SetCurrent(m_oTime.m_fCurrent + 0.1f);
			Hud().Update(m_oTime);
		}
	};
}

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
