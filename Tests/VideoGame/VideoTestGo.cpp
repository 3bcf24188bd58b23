// The video test object on a game of its own (a UI desktop of 800 x 600, a
// resource folder of generated clips): its picture placed, sized by the zoom
// and showing the whole display rectangle, silent without audio, nothing
// kept for an empty reference or a clip that does not start, stopping twice
// destroying nothing twice, and its stored form by minor in both formats.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"
#include "VideoGame/oVideoTestGo.h"
#include "VideoGen/oVideoGen.h"

namespace oVideoTestGoTests
{
	class oCEngine : public oIEngine
	{
	public:
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
		void SetUi(oCUIWindowMgr* manager) { m_pUIWindowMgr = manager; }
	};

	class oCGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("VideoTestGo"); }
	};

	unsigned ChildCount(oCUIWindow const& window)
	{
		unsigned count = 0;
		for (oCUIWindow const* child : window.GetChildren())
		{
			(void)child;
			++count;
		}
		return count;
	}

	class VideoTestGo : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			s_pDir = new oCTestTempDir;
			std::string const root = s_pDir->Path(), videos = root + "Videos/";
			std::filesystem::create_directories(videos);
			std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n[Resource]\nLoadCooking = 1\n";
			std::ofstream(videos + "Archive.ini") << "[Updates]\nLoadOnDemand = 1\n";
			std::string error;
			// 40 x 24 pictures inside a 64 x 48 frame at (8, 8), with a tone.
			oSVideoGenClip clip = oVideoGenMakeClip(40, 24, 12, 8, 8, 64, 48);
			clip.m_bWithVorbis = true;
			EXPECT_TRUE(oVideoGenWriteClip(videos + "Framed.ogv", clip, error)) << error;
			std::ofstream(videos + "Broken.ogv") << "not a video";
			oTestCook(root);
		}
		static void TearDownTestSuite()
		{
			delete s_pDir;
			s_pDir = nullptr;
		}
		void SetUp() override
		{
			ASSERT_TRUE(oOpenResourceRoot(s_pDir->Path().c_str()));
			oIVideoDecoder::_ClearRegistry();
			oIVideoDecoder::RegisterImplementation(&_oNewTheoraVideoDecoder, oCTStrLiteral<char>(".ogv"), 0);
			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(800, 600, true);
			m_oEngine.SetUi(&m_oUi);
			m_oGame.PostModuleInitialization();
			m_oScene._SetGame(m_oGame);
			ASSERT_NE(m_oGame.GetGameUiDesktop(), nullptr);
		}
		void TearDown() override
		{
			if (m_pLevel)
				m_oScene.RemoveLevel(*m_pLevel);
			delete m_pLevel;
			oIVideoDecoder::_ClearRegistry();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		oCVideoTestGo& Add(char const* path)
		{
			m_pLevel = new oCGameLevel;
			oCVideoTestGo* test = oNew<oCVideoTestGo>();
			if (path)
				test->m_rrVideo.Set(oCTStrLiteral<char>("Videos"), oCTStr<char>(path));
			else
				test->m_rrVideo.Set(oCTStr<char>(), oCTStr<char>());
			m_pLevel->AddGameObject(*test);
			m_oScene.AddLevel(*m_pLevel, true);
			return *test;
		}
		unsigned Pictures() const { return ChildCount(*m_oGame.GetGameUiDesktop()); }

		static inline oCTestTempDir* s_pDir = nullptr;
		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCEngine m_oEngine;
		oCGame m_oGame;
		oCGameScene m_oScene;
		oCGameLevel* m_pLevel = nullptr;
	};
} // namespace oVideoTestGoTests

using namespace oVideoTestGoTests;

// The picture at the position, sized to the display size times the zoom,
// showing the whole display rectangle (not the coded frame).
TEST_F(VideoTestGo, ZoomSizesThePictureAndTheWholeDisplayRectShows)
{
	struct
	{
		float m_fZoom;
		oCInt2 m_i2Size;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, oCInt2(40, 24), "the display size"},
		{0.5f, oCInt2(20, 12), "half the display size"},
		{2.f, oCInt2(80, 48), "twice"},
	};
	oCVideoTestGo& test = Add("Framed.ogv");
	test.m_i2Pos = oCInt2(30, 50);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		test.m_fZoom = row.m_fZoom;
		m_oScene.GameStart();
		ASSERT_NE(test.GetPicture(), nullptr);
		EXPECT_EQ(test.GetPicture()->GetRect(), oCIntRect(30, 50, row.m_i2Size.m_iX, row.m_i2Size.m_iY));
		oC2dQuadUv const& uvs = test.GetPicture()->GrabUvs();
		EXPECT_FLOAT_EQ(uvs.m_av2Uvs[0].m_fX, 8.f / 64.f);
		EXPECT_FLOAT_EQ(uvs.m_av2Uvs[0].m_fY, 8.f / 48.f);
		EXPECT_FLOAT_EQ(uvs.m_av2Uvs[2].m_fX, 48.f / 64.f);
		EXPECT_FLOAT_EQ(uvs.m_av2Uvs[2].m_fY, 32.f / 48.f);
		EXPECT_TRUE(test.GetVideo()->m_bWithAudio) << "audio on by default";
		EXPECT_TRUE(test.GetVideo()->m_bLoop);
		m_oScene.GameStop();
		EXPECT_EQ(test.GetPicture(), nullptr);
		EXPECT_EQ(test.GetVideo(), nullptr) << "released at stop";
	}
}

// Audio off: the video plays silently; loop off reaches the video.
TEST_F(VideoTestGo, AudioOffPlaysSilently)
{
	oCVideoTestGo& test = Add("Framed.ogv");
	test.m_bEnableAudio = false;
	test.m_bLoop = false;
	m_oScene.GameStart();
	ASSERT_NE(test.GetVideo(), nullptr);
	EXPECT_FALSE(test.GetVideo()->m_bWithAudio);
	EXPECT_FALSE(test.GetVideo()->m_bLoop);
	ASSERT_NE(test.GetVideo()->GetDecoder(), nullptr);
	m_oScene.GameStop();
}

// An empty reference or a clip that does not start shows nothing and keeps
// nothing; stop, a failed start, stop destroys no picture twice.
TEST_F(VideoTestGo, FailuresKeepNothingAndStoppingTwiceDestroysNothingTwice)
{
	unsigned const before = Pictures();
	oCVideoTestGo& test = Add("Framed.ogv");
	m_oScene.GameStart();
	EXPECT_EQ(Pictures(), before + 1);
	m_oScene.GameStop();
	EXPECT_EQ(Pictures(), before);
	test.m_rrVideo.Set(oCTStrLiteral<char>("Videos"), oCTStrLiteral<char>("Broken.ogv"));
	m_oScene.GameStart();
	EXPECT_EQ(test.GetPicture(), nullptr) << "a clip that does not start";
	EXPECT_EQ(test.GetVideo(), nullptr);
	EXPECT_FALSE(test.GetTexture());
	m_oScene.GameStop();
	EXPECT_EQ(Pictures(), before) << "nothing destroyed twice";
	test.m_rrVideo.Set(oCTStr<char>(), oCTStr<char>());
	m_oScene.GameStart();
	EXPECT_EQ(test.GetPicture(), nullptr) << "an empty reference";
	EXPECT_EQ(test.GetVideo(), nullptr);
	m_oScene.GameStop();
}

// Each minor reads the fields it has and keeps the defaults past it; the
// current form goes through both formats and cut files are refused.
TEST_F(VideoTestGo, EachMinorReadsItsFieldsAndBothFormatsRoundTrip)
{
	std::string const ref = "s|=Videos\ns|=Framed.ogv\n";
	struct
	{
		unsigned m_uMinor;
		std::string m_sFields;
		bool m_bAudio;
		float m_fZoom;
		bool m_bLoop;
		int m_iX;
	} const rows[] = {
		{0, ref, true, 1.f, true, 100},
		{1, ref + "b|=0\n", false, 1.f, true, 100},
		{2, ref + "b|=0\nf|=0.5\n", false, 0.5f, true, 100},
		{3, ref + "b|=0\nf|=0.5\nb|=0\n", false, 0.5f, false, 100},
		{4, ref + "b|=0\nf|=0.5\nb|=0\ni|=7\ni|=9\n", false, 0.5f, false, 7},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE("minor " + std::to_string(row.m_uMinor));
		oCVideoTestGo fresh, back;
		ASSERT_TRUE(oTestLoadObject(back, oTestOlderForm(fresh, "oCVideoTestGo[125332878]", row.m_uMinor, 20, row.m_sFields), false));
		EXPECT_TRUE(back.m_rrVideo.GetPath() == "Framed.ogv");
		EXPECT_EQ(back.m_bEnableAudio, row.m_bAudio);
		EXPECT_EQ(back.m_fZoom, row.m_fZoom);
		EXPECT_EQ(back.m_bLoop, row.m_bLoop);
		EXPECT_EQ(back.m_i2Pos.m_iX, row.m_iX);
	}
	oCVideoTestGo test;
	EXPECT_TRUE(test.m_rrVideo.GetArchiveId() == "samples" && test.m_rrVideo.GetPath() == "videos/small.ogv") << "the default video";
	test.m_fZoom = 0.25f;
	test.m_i2Pos = oCInt2(3, 4);
	for (bool binary : {false, true})
	{
		std::string const bytes = oTestSaveObject(test, binary);
		oCVideoTestGo back;
		ASSERT_TRUE(oTestLoadObject(back, bytes, binary));
		EXPECT_EQ(back.m_fZoom, 0.25f);
		EXPECT_EQ(back.m_i2Pos.m_iY, 4);
		oCVideoTestGo cut;
		EXPECT_FALSE(oTestLoadObject(cut, bytes.substr(0, bytes.size() - 6), binary)) << "cut";
	}
}
