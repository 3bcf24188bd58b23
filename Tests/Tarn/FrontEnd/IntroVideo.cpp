// An intro video through TarnGame's start-up path: the game harness runs the
// game on a copy of the cooked TarnResources/ with a root state that, as the
// game's root will, pushes the video state for "Videos/Quillon.ogv" (320 x
// 240) with its music "Videos/Quillon.ogg" and a skip allowed after 1 s, on
// a clock of 1/30 s a frame; the audio module mixes into the runtime's
// buffer output, which the test renders each frame. The frame at 1.0 s,
// read back at 1280 x 720, is the picture letterboxed between black bars:
// every channel within 3 of the golden, at most 1 % of the pixels off, the
// bars exactly black. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='IntroVideo.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "GameHarness.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "VideoGame/oVideoGs.h"

// The game at 1280 x 720.
class oCIntroTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCIntroTestGame, oCK7Game, 0x7E5A0061)

public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(1280, 720), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCIntroTestGame)
void oCIntroTestGame::StaticConstructor(oCMetaClass&) {}

// The root state with one intro: the game ends when the intro does.
class oCIntroTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCIntroTestRootGs, oCK7RootGs, 0x7E5A0060)

public:
	// The scene alone: this test drives its own screens.
	oCIntroTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCVideoGs* intro = oNew<oCVideoGs>(oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStrLiteral<char>("Quillon.ogv"), nullptr),
			oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStrLiteral<char>("Quillon.ogg"), nullptr));
		intro->SetMinDuration(1.f);
		s_pIntro = intro;
		PushChildState(*intro);
	}
	void OnChildPoped(oSTime const& time) override
	{
		oCK7RootGs::OnChildPoped(time);
		s_pIntro = nullptr;
		AskPopThisStateRec();
	}
	static inline oCVideoGs* s_pIntro = nullptr;
};
oREGISTER_CLASS(oCIntroTestRootGs)
void oCIntroTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	struct oSIntroSeen
	{
		// The video clock at the captured frame, and the frame the intro ended.
		float m_fVideoTimeAtCapture = -1.f;
		unsigned m_uLastIntroFrame = 0;
		double m_dMixPeak = 0.0;
	};
	oSIntroSeen s_oIntroSeen;
	oCFModModule* s_pIntroAudio = nullptr;

	// 1.0 s after the first frame at 30 frames a second.
	constexpr unsigned c_uIntroCaptureFrame = 31;

	void IntroVideoRun()
	{
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_pIntroAudio = &audio;
		oCGameHarness harness(oCGameHarness::MakeRoot("IntroVideo"), oCIntroTestGame::c_uClassId, oCIntroTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = 1000000 / 30;
		harness.m_uCaptureFrame = c_uIntroCaptureFrame;
		harness.m_oBeforeSwap = [](unsigned frame) {
			if (oCVideoGs* intro = oCIntroTestRootGs::s_pIntro)
			{
				s_oIntroSeen.m_uLastIntroFrame = frame;
				if (frame == c_uIntroCaptureFrame && intro->GetVideo())
					s_oIntroSeen.m_fVideoTimeAtCapture = intro->GetVideo()->GetCurrentTime();
			}
			float block[1600 * 2];
			if (s_pIntroAudio->GetLowLevel() && s_pIntroAudio->GetLowLevel()->Render(block, 1600) == oEAudioResult::Ok)
				for (float sample : block)
					s_oIntroSeen.m_dMixPeak = std::max(s_oIntroSeen.m_dMixPeak, double(std::fabs(sample)));
		};
		oSGameHarnessRun const& run = harness.Run();
		s_pIntroAudio = nullptr;
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_NEAR(s_oIntroSeen.m_fVideoTimeAtCapture, 1.f, 0.05f);
		// 60 pictures at 30 a second: the intro ends after about 2 s.
		EXPECT_GE(s_oIntroSeen.m_uLastIntroFrame, 59u);
		EXPECT_LE(s_oIntroSeen.m_uLastIntroFrame, 64u);
		EXPECT_GT(s_oIntroSeen.m_dMixPeak, 0.05) << "the music reached the mix";
		ASSERT_EQ(run.m_uWidth, 1280u);
		ASSERT_EQ(run.m_uHeight, 720u);
		// 4:3 on 16:9: the picture 960 wide, bars of 160 left and right.
		for (unsigned y = 0; y < run.m_uHeight; y += 7)
			for (unsigned x : {0u, 80u, 159u, 1120u, 1200u, 1279u})
			{
				uint8_t const* p = &run.m_aRgba[(size_t(y) * run.m_uWidth + x) * 4];
				ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "bar pixel " << x << ", " << y;
			}
		uint8_t const* inside = &run.m_aRgba[(size_t(360) * run.m_uWidth + 640) * 4];
		EXPECT_GT(int(inside[0]) + inside[1] + inside[2], 60) << "the picture is drawn";
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/IntroAt1s.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.01));
	}
}

TEST(IntroVideo, PlaysLetterboxedWithItsMusicAndEndsTheGameWithItsEnd)
{
	oGAME_HARNESS_ISOLATED(IntroVideoRun);
}
