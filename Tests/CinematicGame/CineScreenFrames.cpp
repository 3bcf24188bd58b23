// Cinematic frames as the player sees them: black bars (ratio 2.35) and a
// centred 2D text of the cinematic texts over a 1920 x 1080 desktop, drawn
// through the GL 2D module on Mesa and compared with a golden PNG (every
// channel within 3, at most 0.5 % of the pixels off), twice the same; and a
// text too wide for the desktop shrunk to fit it. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/CinematicGame/TestCinematicGame --gtest_filter='CineScreenFrames.*'
#include <gtest/gtest.h>

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Screen/o2dElementCineBlocs.h"
#include "CinematicGame/Screen/oBlackBarsCineBloc.h"
#include "ConsolesEngine/ConsolesFrameFixture.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	constexpr unsigned c_uCineW = 1920, c_uCineH = 1080;

	class oCGlCineBase : public oCGl2dFrameTest
	{
	protected:
		oCGlCineBase() : oCGl2dFrameTest(oCUInt2(c_uCineW, c_uCineH), oCColor(0.35f, 0.45f, 0.6f, 1.f)) {}
	};

	class CineScreenFrames : public oCTConsolesFrame<oCTConsolesFixture<oCGlCineBase>>
	{
	protected:
		void SetUp() override
		{
			oCTConsolesFrame::SetUp();
			if (HasFatalFailure())
				return;
			// The bars show the render module's one-pixel black texture.
			m_oModule.LoadModuleResources();
			m_pDesktop->SetSize(int(c_uCineW), int(c_uCineH), true);
			m_oScene._SetGame(m_oGame);
			m_oCine.SetScene(&m_oScene);
		}
		void TearDown() override
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			while (!m_oCine.GetBlocs().IsEmpty())
			{
				oICineBloc* bloc = m_oCine.GetBlocs()[0];
				m_oCine.RemoveBloc(*bloc);
				oDelete(bloc);
			}
			m_oScene._ClearGame();
			oCTConsolesFrame::TearDown();
		}
		void ReleaseResources() override
		{
			oCTConsolesFrame::ReleaseResources();
			m_oModule.FreeModuleResources();
		}
		oCCineBloc2dText& CentredText(float zoom)
		{
			oCCineBloc2dText& text = *oNew<oCCineBloc2dText>();
			text.SetDuration(5.f);
			text.m_rLocalText = oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Cinematics.csv"));
			text.m_uSentenceIndex = 1; // CINE_TITLE_CARD, after the file version
			text.m_fTextZoom = zoom;
			text.m_eHReference = text.m_eVReference = text.m_eHPivot = text.m_eVPivot = oEGfxAlign::Center;
			text.m_fPosX = text.m_fPosY = 0.f;
			m_oCine.AddBloc(text);
			return text;
		}
		void PlayTo(float t)
		{
			m_oCine.LoadBlocsData();
			m_oCine.GrabPlayer().Restart(false, 0.f, true);
			m_oCine.GrabPlayer()._ForceUpdate(t);
			m_oUi.CallWindowUpdates(m_oTime);
		}

		oCGameScene m_oScene;
		oCCinematic m_oCine;
	};
} // namespace

TEST_F(CineScreenFrames, BlackBarsAndACentredText)
{
	oCCineBlocBlackBars& bars = *oNew<oCCineBlocBlackBars>();
	m_oCine.AddBloc(bars);
	oCCineBloc2dText& text = CentredText(3.f);
	PlayTo(1.f);
	ASSERT_TRUE(bars.GetBars().IsCreated());
	EXPECT_EQ(bars.GetBars().GetTop()->GetHeight(), 150);
	EXPECT_NE(bars.GetBars().GetTop()->GetTexture().Get(), nullptr);
	ASSERT_NE(text.GetWindow(), nullptr);
	EXPECT_EQ(std::string(text.GetWindow()->GetTitle().GetPtr()), "The Tarn at dusk");
	std::vector<uint8_t> const first = DrawFrame();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/BarsAndText.png", first, c_uCineW, c_uCineH, 3, 0.005));
	m_oModule.Clear(m_oClear, true, true, false);
	EXPECT_TRUE(DrawFrame() == first) << "a second run draws the same image";
}

// Centred, too wide for the desktop, must fit: the zoom shrinks in the ratio
// of the widths, the window takes the client width and sits at x = 0.
TEST_F(CineScreenFrames, ATextWiderThanTheDesktopShrinksToFit)
{
	oCCineBloc2dText& text = CentredText(80.f);
	PlayTo(1.f);
	oCUILabel* label = dynamic_cast<oCUILabel*>(text.GetWindow());
	ASSERT_NE(label, nullptr);
	EXPECT_LT(label->GetTextZoom(), 80.f);
	EXPECT_EQ(label->GetWidth(), int(c_uCineW));
	EXPECT_EQ(label->GetPosition().m_iX, 0);

	// Without must-fit it stays where it was computed, off the left edge.
	m_oCine.GrabPlayer().Stop();
	text.SetMustFitParent(false);
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	label = dynamic_cast<oCUILabel*>(text.GetWindow());
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(label->GetTextZoom(), 80.f);
	EXPECT_LT(label->GetPosition().m_iX, 0);
}
