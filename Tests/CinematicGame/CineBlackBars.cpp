// The black-bars block on a 1920 x 1080 desktop: bar heights from the ratio,
// the fades, the bars' parent and order, a desktop resize, and its stored
// forms (the older minors typed by hand).
#include "CineScreenFixture.h"
#include "CinematicGame/Screen/oBlackBarsCineBloc.h"
#include "Support/TestSerialization.h"
#include "Ui/oUIPicture.h"

using oCBars = oCCineBlocBlackBars::oCBlackBars;

// The width is implied by aspect times height: 1920 for both desktops here. The divisor is 1.75,
// not 2, so the two bars together cover more than the spare rows: 2 * 150 = 300 against 263.
TEST(CineBlackBars, BarHeights)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fAspect;
		int m_iHeight;
		float m_fRatio;
		int m_iExpected;
	};
	// The final division is cut, not rounded: 383 / 1.75 = 218.86 must give 218.
	oSCase const cases[] = {
		{"16:9 at 2.35: 1920 / 2.35 = 817.02 -> 817; 263 / 1.75 = 150.3", 1920.f / 1080.f, 1080, 2.35f, 150},
		{"a ratio narrower than the desktop: no bars", 1920.f / 1080.f, 1080, 1.5f, 0},
		{"the desktop's own ratio: no bars", 1.6f, 1200, 1.6f, 0},
		{"16:10 at 2.35: 817; 383 / 1.75 = 218.9", 1.6f, 1200, 2.35f, 218},
		{"a ratio that is not a number: no bars rather than a bogus size", 1.6f, 1200, std::nanf(""), 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(oCBars::ComputeBarHeight(c.m_fAspect, c.m_iHeight, c.m_fRatio), c.m_iExpected);
	}
}

TEST(CineBlackBars, Opacity)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fIn, m_fOut, m_fTime, m_fExpected;
	};
	// The rows lean on the block's default duration of 5 s: at 4.75 the fade-out has (5 - 4.75) /
	// 0.5 = 0.5 left. The last row samples the very end, where a fade-out that counted would give
	// 0.
	oSCase const cases[] = {
		{"fading in", 0.5f, 0.5f, 0.25f, 0.5f},
		{"between the fades", 0.5f, 0.5f, 2.5f, 1.f},
		{"fading out", 0.5f, 0.5f, 4.75f, 0.5f},
		{"fades of 3 over 5 s overlap: the fade-in wins", 3.f, 3.f, 2.5f, 2.5f / 3.f},
		{"no fade-in: shown at once", 0.f, 0.5f, 0.f, 1.f},
		{"fades of 1e-7 count as none", 1e-7f, 1e-7f, 5.f, 1.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCineBlocBlackBars bars;
		bars.m_fFadeDurationIn = c.m_fIn;
		bars.m_fFadeDurationOut = c.m_fOut;
		EXPECT_NEAR(bars.ComputeAlpha(c.m_fTime), c.m_fExpected, 1e-5f);
	}
}

// The block starts at 1 s and the steps put the clock at 1.25, 2.25 and 6.25 s: inside the
// fade-in, between the fades and past the end.
TEST_F(CineScreen, BlackBarsLetterboxTheDesktopAndFade)
{
	// Added before the bars exist, so the order checks prove that the bars go behind a window that
	// was already there. The child list runs from back to front.
	oCUIWindow* other = m_pDesktop->AddWindow();
	oCCineBlocBlackBars& bars = Add<oCCineBlocBlackBars>(1.f, 5.f);
	Play();
	EXPECT_FALSE(bars.GetBars().IsCreated()) << "not before the block";
	Step(1.25f);
	ASSERT_TRUE(bars.GetBars().IsCreated());
	// These references stay good across the resize, which changes the same two pictures, but not
	// past the block's exit; the last checks therefore go through GetBars() and the child list.
	oCUIPicture& top = *bars.GetBars().GetTop();
	oCUIPicture& bottom = *bars.GetBars().GetBottom();
	EXPECT_EQ(top.GetParent(), m_pDesktop) << "a scene without game UI layers: the desktop";
	EXPECT_EQ(top.GetRect(), oCIntRect(oCInt2(0, 0), oCInt2(1920, 150)));
	// The bottom bar hangs from the lower edge: 1080 - 150 = 930, and 1200 - 218 = 982 after the
	// resize.
	EXPECT_EQ(bottom.GetRect(), oCIntRect(oCInt2(0, 930), oCInt2(1920, 150)));
	EXPECT_FLOAT_EQ(top.GetAlpha(), 0.5f) << "a quarter second into the fade-in";
	EXPECT_FLOAT_EQ(bottom.GetAlpha(), 0.5f);
	EXPECT_FALSE(top.IsMouseTarget()) << "the bars never take the mouse";
	// Behind every other window of the desktop, the game UI included.
	EXPECT_EQ(m_pDesktop->GetChildren().GetFirst(), &bottom);
	EXPECT_NE(m_pDesktop->GetChildren().GetLast(), &top);
	EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), other);

	// The desktop grows to 16:10: the bars follow at the next update.
	m_pDesktop->SetSize(1920, 1200, true);
	Step(1.f);
	EXPECT_FLOAT_EQ(top.GetAlpha(), 1.f);
	EXPECT_EQ(top.GetRect(), oCIntRect(oCInt2(0, 0), oCInt2(1920, 218)));
	EXPECT_EQ(bottom.GetRect(), oCIntRect(oCInt2(0, 982), oCInt2(1920, 218)));

	Step(4.f);
	EXPECT_FALSE(bars.GetBars().IsCreated()) << "destroyed when the block exits";
	EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 2u) << "the game UI desktop and the other window are left";
}

TEST_F(CineScreen, BlackBarsGoUnderTheBlackBarLayerInFrontWhenAsked)
{
	m_oScene.m_bLayers = true;
	oCCineBlocBlackBars& bars = Add<oCCineBlocBlackBars>(0.f, 5.f);
	bars.m_bBehindAllWindows = false;
	oCUIWindow& layer = *Layer(oCScreenTestScene::c_uBlackBar);
	oCUIWindow* other = layer.AddWindow();
	Play();
	Step(0.5f);
	ASSERT_TRUE(bars.GetBars().IsCreated());
	EXPECT_EQ(bars.GetBars().GetTop()->GetParent(), &layer);
	EXPECT_EQ(layer.GetChildren().GetFirst(), other) << "left in front of what was there";
	EXPECT_EQ(layer.GetChildren().GetLast(), bars.GetBars().GetBottom());
	// The stop comes at 0.5 s of a 5 s block, so removing the bars must not depend on the block
	// reaching its end.
	m_oCine.GrabPlayer().Stop();
	EXPECT_EQ(layer.GetChildren().GetLength(), 1u) << "a stop exits the block";
}

TEST(CineBlackBars, WithoutADesktopNothingIsShown)
{
	oCCinematic cine; // no scene, so no game and no desktop
	oCCineBlocBlackBars& bars = *oNew<oCCineBlocBlackBars>();
	cine.AddBloc(bars);
	cine.LoadBlocsData();
	cine.GrabPlayer().Restart(false, 0.f, true);
	// The block still counts as entered with nothing to draw on, and the stop below has to exit it
	// with no bars to destroy.
	cine.GrabPlayer()._ForceUpdate(1.f);
	EXPECT_TRUE(bars.IsEntered());
	EXPECT_FALSE(bars.GetBars().IsCreated());
	cine.GrabPlayer().Stop();
}

TEST(CineBlackBars, StoredForms)
{
	// Each value differs from the block's default, so a field skipped on save or load would show.
	// All are exact in binary floating point, which allows EXPECT_EQ even through the text form.
	oCCineBlocBlackBars bars;
	bars.m_fDuration = 3.f;
	bars.m_fFadeDurationIn = 0.25f;
	bars.m_fRatio = 2.f;
	bars.m_bBehindAllWindows = false;
	bars.m_fFadeDurationOut = 0.75f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCineBlocBlackBars back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(bars, binary), binary));
		EXPECT_EQ(back.m_fDuration, 3.f);
		EXPECT_EQ(back.m_fFadeDurationIn, 0.25f);
		EXPECT_EQ(back.m_fRatio, 2.f);
		EXPECT_FALSE(back.m_bBehindAllWindows);
		EXPECT_EQ(back.m_fFadeDurationOut, 0.75f);
	}
}

// Older minors keep the defaults of what they lack: minor 1 has no fade-out
// (0.5 whatever its fade-in), minor 0 no behind-all flag either.
TEST(CineBlackBars, OlderStoredMinors)
{
	oCCineBlocBlackBars one;
	ASSERT_TRUE(oTestLoadObject(one,
		oCineTypedBlocText({"oCCineBlocBlackBars[120420961](1.1)<[20520188]"}, {"f|(null)=4", "f|(null)=2", "f|(null)=1.85", "b|(null)=0"}),
		false));
	EXPECT_EQ(one.m_fDuration, 4.f);
	EXPECT_EQ(one.m_fFadeDurationIn, 2.f);
	EXPECT_EQ(one.m_fRatio, 1.85f);
	EXPECT_FALSE(one.m_bBehindAllWindows);
	EXPECT_EQ(one.m_fFadeDurationOut, 0.5f);
	oCCineBlocBlackBars zero;
	ASSERT_TRUE(oTestLoadObject(
		zero, oCineTypedBlocText({"oCCineBlocBlackBars[120420961](1.0)<[20520188]"}, {"f|(null)=4", "f|(null)=2", "f|(null)=1.85"}), false));
	EXPECT_TRUE(zero.m_bBehindAllWindows);
	EXPECT_EQ(zero.m_fFadeDurationOut, 0.5f);
	oCCineBlocBlackBars cut;
	// The header says minor 2, which holds all five values, so the missing ones are an error here
	// instead of being filled from defaults.
	EXPECT_FALSE(oTestLoadObject(cut, oCineTypedBlocText({"oCCineBlocBlackBars[120420961](1.2)<[20520188]"}, {"f|(null)=4"}), false))
		<< "a file cut short fails";
}
