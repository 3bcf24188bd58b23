// The video state on a game of its own: a UI desktop of 800 x 600, the input
// module for the skip keys, the audio module on the runtime's buffer output
// for the music, and a resource folder of generated clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Files/oConfigFile.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Support/TestResourceRoot.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"
#include "VideoGame/oVideoGs.h"
#include "VideoGen/oVideoGen.h"
#include "Kernel/Runtime/oStartupOrder.h"

static ::testing::Environment* const g_pClassesEnv = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

namespace
{
	class oCVideoTestEngine : public oIEngine
	{
	public:
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
		void SetUi(oCUIWindowMgr* manager) { m_pUIWindowMgr = manager; }
	};

	class oCVideoTestGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("VideoTest"); }
	};

	class VideoGs : public ::testing::Test
	{
	protected:
		// The clips are written and cooked once.
		static void SetUpTestSuite()
		{
			s_pDir = new oCTestTempDir;
			std::string const root = s_pDir->Path();
			std::string const videos = root + "Videos/";
			std::filesystem::create_directories(videos);
			std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n[Resource]\nLoadCooking = 1\n";
			std::ofstream(videos + "Archive.ini") << "[Updates]\nLoadOnDemand = 1\n";
			std::string error;
			// 12 pictures of 40 x 24 inside a 64 x 48 frame at (8, 8); 45 of 64 x 48.
			EXPECT_TRUE(oVideoGenWriteClip(videos + "Framed.ogv", oVideoGenMakeClip(40, 24, 12, 8, 8, 64, 48), error)) << error;
			EXPECT_TRUE(oVideoGenWriteClip(videos + "Long.ogv", oVideoGenMakeClip(64, 48, 45), error)) << error;
			EXPECT_TRUE(oVideoGenWriteTone(videos + "Music.ogg", 3.0, 440.0, error)) << error;
			std::ofstream(videos + "Broken.ogv") << "not a video";
			// Sound only: the cook refuses it, the loose file still reaches the loader.
			EXPECT_TRUE(oVideoGenWriteTone(videos + "Tone.ogv", 1.0, 330.0, error)) << error;
			oSCookRun const run = oTestCook(root);
			EXPECT_NE(run.m_sOutput.find("cannot cook Videos/Broken.ogv"), std::string::npos) << run.m_sOutput;
			EXPECT_NE(run.m_sOutput.find("cannot cook Videos/Tone.ogv"), std::string::npos) << run.m_sOutput;
		}
		static void TearDownTestSuite()
		{
			delete s_pDir;
			s_pDir = nullptr;
		}
		void SetUp() override
		{
			std::string const root = s_pDir->Path();
			ASSERT_TRUE(oOpenResourceRoot(root.c_str()));
			oIVideoDecoder::_ClearRegistry();
			oIVideoDecoder::RegisterImplementation(&_oNewTheoraVideoDecoder, oCTStrLiteral<char>(".ogv"), 0);

			std::ofstream(root + "Audio.ini") << "[Audio]\n";
			ASSERT_TRUE(m_oAudioConfig.Open(oCTStr<char>((root + "Audio.ini").c_str())));
			m_oSeam.m_eOutput = oEAudioOutput::Buffer;
			m_oSeam.m_bNamedDrivers = true;
			m_oSeam.m_asDrivers = {"Test output"};
			m_oAudio.PreInitialize(m_oAudioConfig, m_oAudioSignal);
			m_oAudio._SetRuntimeSeam(&m_oSeam);
			m_oAudio.InitializeModule();

			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(800, 600, true);
			m_oEngine.SetUi(&m_oUi);
			m_oGame.PostModuleInitialization();
			m_oTime.m_fCurrent = 5.f;
		}
		void TearDown() override
		{
			m_oGame.GetStateStack().PopAll(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oAudio.TerminateModule();
			oIVideoDecoder::_ClearRegistry();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		oCVideoGs& Push(char const* video, char const* music, float minDuration = 0.f)
		{
			oCResourceRef const v = video ? oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(video), nullptr) : oCResourceRef();
			oCResourceRef const m = music ? oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(music), nullptr) : oCResourceRef();
			oCVideoGs* state = oNew<oCVideoGs>(v, m);
			state->SetMinDuration(minDuration);
			EXPECT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *state));
			return *state;
		}
		// One frame of 1/30 s: input, game, audio; the key, when given, goes
		// down in it (and another consumer eats it when asked).
		bool Frame(oSInputKey::EType key = oSInputKey::None, bool eaten = false)
		{
			m_oTime.Increment(1.f / 30.f);
			if (key != oSInputKey::None)
				m_oInput._SetKeyDown(key);
			m_oInput.StepRun(m_oTime);
			if (eaten)
				m_oInput.SetKeyStateEatenThisFrame(key);
			if (key != oSInputKey::None)
				m_oInput._SetKeyUp(key);
			bool const running = m_oGame.Update(m_oTime);
			// 1/30 s of the mix at 48 kHz, stereo.
			float block[1600 * 2];
			if (m_oAudio.GetLowLevel() && m_oAudio.GetLowLevel()->Render(block, 1600) == oEAudioResult::Ok)
				for (float sample : block)
					m_dMixPeak = std::max(m_dMixPeak, double(std::fabs(sample)));
			m_oAudio.StepRun(m_oTime);
			return running;
		}
		int FramesUntilPopped(int most)
		{
			for (int i = 1; i <= most; ++i)
				if (!Frame())
					return i;
			return -1;
		}

		static inline oCTestTempDir* s_pDir = nullptr;
		oCConfigFile m_oAudioConfig;
		oCConfigFileSignal m_oAudioSignal;
		oSFModRuntimeSeam m_oSeam;
		oCFModModule m_oAudio;
		oCInputModule m_oInput;
		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCVideoTestEngine m_oEngine;
		oCVideoTestGame m_oGame;
		oSTime m_oTime;
		double m_dMixPeak = 0.0;
	};
}

TEST(VideoGsLetterbox, ScalesToOneSideAndCentresOnTheOther)
{
	struct
	{
		oCUInt2 m_oVideo;
		oCInt2 m_oDesktop;
		oCIntRect m_oRect;
		char const* m_pWhy;
	} const cases[] = {
		{{1280, 720}, {1024, 768}, {0, 96, 1024, 576}, "16:9 on 4:3: bars above and below"},
		{{640, 480}, {1280, 720}, {160, 0, 960, 720}, "4:3 on 16:9: bars left and right"},
		{{320, 240}, {800, 600}, {0, 0, 800, 600}, "the same ratio fills the desktop"},
		{{40, 24}, {800, 600}, {0, 60, 800, 480}, "5:3 on 4:3"},
		{{0, 0}, {800, 600}, {0, 0, 0, 0}, "no picture"},
		{{320, 240}, {0, 0}, {0, 0, 0, 0}, "no desktop size"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(oCVideoGs::ComputeLetterbox(c.m_oVideo, c.m_oDesktop), c.m_oRect) << c.m_pWhy;
}

// The picture sits letterboxed over a full-screen black background and shows
// only the picture's part of the frame; the state pops when the video ends
// and stops the longer music on its way out.
TEST_F(VideoGs, ShowsThePictureLetterboxedAndPopsAtTheEndStoppingTheMusic)
{
	oCVideoGs& state = Push("Framed.ogv", "Music.ogg");
	ASSERT_NE(state.GetPicture(), nullptr);
	ASSERT_NE(state.GetBackground(), nullptr);
	EXPECT_EQ(state.GetBackground()->GetRect(), oCIntRect(0, 0, 800, 600));
	EXPECT_EQ(state.GetPicture()->GetRect(), oCIntRect(0, 60, 800, 480));
	oC2dQuadUv const& uvs = state.GetPicture()->GrabUvs();
	EXPECT_FLOAT_EQ(uvs.m_av2Uvs[0].m_fX, 8.f / 64.f);
	EXPECT_FLOAT_EQ(uvs.m_av2Uvs[0].m_fY, 8.f / 48.f);
	EXPECT_FLOAT_EQ(uvs.m_av2Uvs[2].m_fX, 48.f / 64.f);
	EXPECT_FLOAT_EQ(uvs.m_av2Uvs[2].m_fY, 32.f / 48.f);
	oCMusic* music = state.GetMusic();
	ASSERT_NE(music, nullptr);
	oCTResourcePtr<oCMusic> const keep(music);
	EXPECT_TRUE(music->m_bPlaying);
	EXPECT_TRUE(Frame());
	oCTexture const* texture = state.GetTexture().Get();
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->GetSize(), oCUInt2(64, 48));
	// 12 pictures at 30 a second, then the end.
	EXPECT_EQ(FramesUntilPopped(60), 12);
	EXPECT_FALSE(music->m_bPlaying) << "the music plays 3 s, the video 0.4 s";
	EXPECT_GT(m_dMixPeak, 0.05) << "the music reached the mix";
}

// A video or music that cannot be loaded or started ends the state in the
// frame after its entry; an empty video reference plays the music alone.
TEST_F(VideoGs, AMissingOrBrokenFileEndsTheStateInTheNextFrame)
{
	struct
	{
		char const* m_szVideo;
		char const* m_szMusic;
		char const* m_pWhy;
	} const cases[] = {
		{"Missing.ogv", "Music.ogg", "no video file"},
		{"Broken.ogv", "Music.ogg", "a file that is no video"},
		{"Tone.ogv", "Music.ogg", "an Ogg file with sound and no picture"},
		{"Framed.ogv", "Missing.ogg", "no music file"},
	};
	for (auto const& c : cases)
	{
		m_oGame.GetStateStack().Push(m_oTime, *oNew<oCVideoGs>(oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(c.m_szVideo), nullptr),
												  oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(c.m_szMusic), nullptr)));
		EXPECT_LE(m_oGame.GetStateStack().GetCount(), 1u) << c.m_pWhy;
		EXPECT_FALSE(Frame()) << c.m_pWhy;
		EXPECT_TRUE(m_oGame.GetStateStack().IsEmpty()) << c.m_pWhy;
	}
	oCVideoGs& musicOnly = Push(nullptr, "Music.ogg");
	EXPECT_EQ(musicOnly.GetPicture(), nullptr);
	EXPECT_EQ(FramesUntilPopped(20), -1) << "no video: only a skip ends it";
	EXPECT_FALSE(Frame(oSInputKey::Escape));
}

// The skip keys act only from the second update on and once the minimum
// duration has passed.
TEST_F(VideoGs, SkipsBeforeTheMinimumTimeAreIgnored)
{
	Push("Long.ogv", "Music.ogg", 1.f);
	EXPECT_TRUE(Frame(oSInputKey::Space)) << "the first update is skipped";
	EXPECT_TRUE(Frame(oSInputKey::Space)) << "before the minimum time";
	for (int i = 0; i < 27; ++i)
		EXPECT_TRUE(Frame());
	EXPECT_TRUE(Frame(oSInputKey::Return)) << "0.97 s";
	EXPECT_TRUE(Frame());
	EXPECT_FALSE(Frame(oSInputKey::Return)) << "past 1 s";
}

// A key another consumer ate does not skip; a pop test, once set, decides
// instead of the keys.
TEST_F(VideoGs, EatenKeysDoNotSkipAndAPopTestDecides)
{
	oCVideoGs& state = Push("Long.ogv", "Music.ogg");
	EXPECT_TRUE(Frame());
	EXPECT_TRUE(Frame(oSInputKey::Escape, true)) << "eaten by another consumer";
	struct oSTest
	{
		bool m_bDone = false;
		bool Done() { return m_bDone; }
	} test;
	state.SetPopTest(oCTCall0<bool>(&test, &oSTest::Done));
	EXPECT_TRUE(Frame(oSInputKey::Escape)) << "the pop test says no";
	test.m_bDone = true;
	EXPECT_FALSE(Frame());
}
