// The front end's timed and loading screens from the cooked TarnResources/,
// in the game harness (GameHarness.h) at 1280 x 720: the intro screen
// "Menus/Intro.level.ot" half faded in, the loading screen
// "Menus/Loading.level.ot" drawn from a progress callback while a level load
// blocks the frame, and the picture screen's fade timeline with its early
// pops. Frames are compared with golden PNGs: every channel within 2, at most
// 0.5 % of the pixels off. Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='FrontEndScreens.*'

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/App/oAutoPopDescGs.h"
#include "Engine/App/oAutoPopPictureGs.h"
#include "Engine/App/oGameLoadingScreen.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oRenderWindow.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Ui/oUIPicture.h"

namespace
{
	constexpr unsigned c_uScreensWidth = 1280;
	constexpr unsigned c_uScreensHeight = 720;

	enum class EScreenRun
	{
		Intro,
		Loading,
		Picture,
	};

	struct oSScreenRun
	{
		EScreenRun m_eRun = EScreenRun::Intro;
		oCGameHarness* m_pHarness = nullptr;
		float m_fCapturedAlpha = -1.f;
		unsigned m_uLoadingDraws = 0;
		bool m_bLoaded = false;
		bool m_bEmptyPopped = false, m_bMissingPopped = false;
		// The picture's alpha after each update it acted in, with the
		// state's time since entry; the time at which it asked to pop.
		std::vector<std::pair<float, float>> m_aAlphas;
		float m_fPopTime = -1.f;
	};
	oSScreenRun& ScreenRun()
	{
		static oSScreenRun s_oRun;
		return s_oRun;
	}
	std::string s_sScreensRoot;

	// Every progress reading is 60 ms after the last, so each callback of
	// the blocking load draws.
	long long s_iScreensProgressNow = 0;
	long long oScreensProgressClock() { return s_iScreensProgressNow += 60000; }
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCScreensTestGame, 0x7E5A0990, c_uScreensWidth, c_uScreensHeight)

// Shows the screen of the run and pops once it is over.
class oCScreensTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCScreensTestRootGs, oCK7RootGs, 0x7E5A0991)
public:
	// The scene alone: this test drives its own screens.
	oCScreensTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		switch (ScreenRun().m_eRun)
		{
		case EScreenRun::Intro:
		{
			m_pIntro = oNew<oCAutoPopDescGs>();
			m_pIntro->SetDesc(oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Intro.level.ot")));
			PushChildState(*m_pIntro);
			break;
		}
		case EScreenRun::Loading:
			m_oLoading.Init(*GetGame()->GetGameUiDesktop(), oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Loading.level.ot")));
			m_oLoading.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCScreensTestRootGs::_Load);
			if (oIRenderWindow* window = oIEngine::GetSingleton()->GetMainRenderWindow())
				window->GrabProgressSignal().Add(&m_oLoading, &oCGameLoadingScreen::OnDisplayProgress);
			m_oLoading.StartLoading(0.f, false);
			break;
		case EScreenRun::Picture:
		{
			// An empty reference and a picture that does not load pop within their push.
			oCAutoPopPictureGs* empty = oNew<oCAutoPopPictureGs>();
			PushChildState(*empty);
			ScreenRun().m_bEmptyPopped = GetChildState() == nullptr;
			oCAutoPopPictureGs* missing = oNew<oCAutoPopPictureGs>();
			missing->SetPicture(oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("NoSuchPicture.png")));
			PushChildState(*missing);
			ScreenRun().m_bMissingPopped = GetChildState() == nullptr;
			m_pPicture = oNew<oCAutoPopPictureGs>();
			m_pPicture->SetPicture(oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("TitleLogo.png")));
			PushChildState(*m_pPicture);
			m_fEntry = time.m_fCurrent;
			break;
		}
		}
	}
	void PostUpdate(oSTime const& time) override
	{
		++m_uFrame;
		switch (ScreenRun().m_eRun)
		{
		case EScreenRun::Intro:
			// Half faded in: this frame is read back.
			if (GetChildState() && m_pIntro->GetDescWindow() && ScreenRun().m_fCapturedAlpha < 0.f &&
				m_pIntro->GetDescWindow()->GetAlpha() >= 0.5f)
			{
				ScreenRun().m_fCapturedAlpha = m_pIntro->GetDescWindow()->GetAlpha();
				ScreenRun().m_pHarness->m_uCaptureFrame = oCGameHarness::Last().m_uFrames + 1;
				// The frames after it, to the intro's end, are drawn small.
				ScreenRun().m_pHarness->m_oDraftSize = oCUInt2(320, 180);
			}
			if (GetChildState() == nullptr || m_uFrame > 400)
				AskPopThisStateRec();
			break;
		case EScreenRun::Loading:
			m_oLoading.UpdateLoadProgress(time);
			if (m_uFrame > 60)
				AskPopThisStateRec();
			break;
		case EScreenRun::Picture:
			if (GetChildState() == m_pPicture && m_pPicture->GetPictureWindow())
				ScreenRun().m_aAlphas.emplace_back(time.m_fCurrent - m_fEntry, m_pPicture->GetPictureWindow()->GetAlpha());
			// Popped by the stack in the frame it asked in.
			else if (GetChildState() == nullptr && ScreenRun().m_fPopTime < 0.f)
				ScreenRun().m_fPopTime = time.m_fCurrent - m_fEntry;
			if (GetChildState() == nullptr || m_uFrame > 400)
				AskPopThisStateRec();
			break;
		}
	}
	void OnExit(oSTime const& time) override
	{
		if (ScreenRun().m_eRun == EScreenRun::Loading)
		{
			if (oIRenderWindow* window = oIEngine::GetSingleton()->GetMainRenderWindow())
				window->GrabProgressSignal().Remove(&m_oLoading, &oCGameLoadingScreen::OnDisplayProgress);
			ScreenRun().m_uLoadingDraws = m_oLoading.GetDrawCount();
			m_oLoading.Destroy();
		}
		oCK7RootGs::OnExit(time);
	}

private:
	// The blocking load: the next shown buffer, the first progress
	// drawing, is read back.
	void _Load(oSTime const&)
	{
		ScreenRun().m_pHarness->m_uCaptureFrame = oCGameHarness::Last().m_uFrames + 1;
		oIRenderWindow::SetProgressClock(&oScreensProgressClock);
		oIRenderWindow::_ResetProgressClock();
		oCStreamedGameLevel* level = nullptr;
		ScreenRun().m_bLoaded = GrabK7Scene().GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Title.level.ot")), level, true);
		for (int i = 0; i < 3; ++i)
			oPlatform::NotifyProcessUpdate(1.f);
		oIRenderWindow::SetProgressClock(nullptr);
		oIRenderWindow::_ResetProgressClock();
	}

	oCAutoPopDescGs* m_pIntro = nullptr;
	oCAutoPopPictureGs* m_pPicture = nullptr;
	oCGameLoadingScreen m_oLoading;
	float m_fEntry = 0.f;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCScreensTestRootGs)
void oCScreensTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	oSGameHarnessRun const& ScreensPlay(EScreenRun run)
	{
		ScreenRun() = oSScreenRun();
		ScreenRun().m_eRun = run;
		oCGameHarness harness(s_sScreensRoot, oCScreensTestGame::c_uClassId, oCScreensTestRootGs::c_uClassId);
		ScreenRun().m_pHarness = &harness;
		// The picture's run reads no frame back: all but its first are drawn
		// small, as a player may size the window.
		if (run == EScreenRun::Picture)
			harness.m_oDraftSize = oCUInt2(320, 180);
		oSGameHarnessRun const& frame = harness.Run();
		ScreenRun().m_pHarness = nullptr;
		return frame;
	}

	void CheckScreensFrame(oSGameHarnessRun const& frame, char const* golden)
	{
		EXPECT_EQ(frame.m_iResult, 0);
		ASSERT_EQ(frame.m_uWidth, c_uScreensWidth);
		ASSERT_EQ(frame.m_uHeight, c_uScreensHeight);
		EXPECT_EQ(frame.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + golden, frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 2, 0.005));
	}

	void IntroRun()
	{
		oSGameHarnessRun const& frame = ScreensPlay(EScreenRun::Intro);
		EXPECT_NEAR(ScreenRun().m_fCapturedAlpha, 0.5f, 0.02f);
		CheckScreensFrame(frame, "IntroHalf.png");
	}

	void LoadingRun()
	{
		oSGameHarnessRun const& frame = ScreensPlay(EScreenRun::Loading);
		EXPECT_TRUE(ScreenRun().m_bLoaded);
		EXPECT_GE(ScreenRun().m_uLoadingDraws, 1u);
		CheckScreensFrame(frame, "Loading.png");
	}

	void PictureRun()
	{
		oSGameHarnessRun const& frame = ScreensPlay(EScreenRun::Picture);
		EXPECT_EQ(frame.m_iResult, 0);
		EXPECT_TRUE(ScreenRun().m_bEmptyPopped);
		EXPECT_TRUE(ScreenRun().m_bMissingPopped);
		std::vector<std::pair<float, float>> const& alphas = ScreenRun().m_aAlphas;
		ASSERT_FALSE(alphas.empty());
		// With the defaults (1 s each): full from 1 s, fading from 2 s, gone
		// and popping in the frame after 3 s.
		float firstFull = -1.f, lastFull = -1.f;
		for (auto const& [t, alpha] : alphas)
			if (alpha >= 1.f)
			{
				firstFull = firstFull < 0.f ? t : firstFull;
				lastFull = t;
			}
		float const frameTime = float(oCGameHarness::c_iFrameMicroseconds) * 1e-6f;
		EXPECT_NEAR(firstFull, 1.f, 1.5f * frameTime);
		EXPECT_NEAR(lastFull, 2.f, 1.5f * frameTime);
		EXPECT_NEAR(ScreenRun().m_fPopTime, 3.f, 2.5f * frameTime);
		EXPECT_GT(ScreenRun().m_fPopTime, 3.f);
	}
} // namespace

TEST(FrontEndScreens, IntroHalfFadedIn)
{
	s_sScreensRoot = oCGameHarness::MakeRoot("ScreensIntro");
	oGAME_HARNESS_ISOLATED(IntroRun);
}

TEST(FrontEndScreens, LoadingDrawnDuringABlockingLoad)
{
	s_sScreensRoot = oCGameHarness::MakeRoot("ScreensLoading");
	oGAME_HARNESS_ISOLATED(LoadingRun);
}

TEST(FrontEndScreens, PictureFadesShowsAndPops)
{
	s_sScreensRoot = oCGameHarness::MakeRoot("ScreensPicture");
	oGAME_HARNESS_ISOLATED(PictureRun);
}
