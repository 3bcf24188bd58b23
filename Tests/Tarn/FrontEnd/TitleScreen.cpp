// The title screen from its cooked screen file: the game runs headless in
// the game harness (GameHarness.h) on a copy of TarnResources/, the root
// state loads "Menus/Title.level.ot" into the game scene, whose window
// description builds itself under the first desktop and fades in, and the
// frame after 2 s (120 fixed frames) is read back at 1280 x 720 and compared
// with a golden PNG, in English and in French: every channel within 2, at
// most 0.5 % of the pixels off. A screen file that is not there is named in
// the error output and leaves a cleared frame. Regenerate the goldens with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='TitleScreen.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"

namespace
{
	constexpr unsigned c_uTitleFrames = 120;
	constexpr unsigned c_uTitleWidth = 1280;
	constexpr unsigned c_uTitleHeight = 720;

	struct oSTitleRun
	{
		std::string m_sScreen = "Title.level.ot";
		unsigned m_uFrames = c_uTitleFrames;
		bool m_bLoaded = false;
	};
	oSTitleRun& TitleRun()
	{
		static oSTitleRun s_oRun;
		return s_oRun;
	}
	std::string s_sTitleRoot;
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCTitleTestGame, 0x7E5A0970, c_uTitleWidth, c_uTitleHeight)

// Loads the screen into the game scene and pops after the frame read back.
class oCTitleTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCTitleTestRootGs, oCK7RootGs, 0x7E5A0971)
public:
	// The scene alone: this test drives its own screens.
	oCTitleTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCStreamedGameLevel* level = nullptr;
		TitleRun().m_bLoaded = GrabK7Scene().GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStr<char>(TitleRun().m_sScreen.c_str())), level, true);
	}
	void PreUpdate(oSTime const& time) override
	{
		oCK7RootGs::PreUpdate(time);
		if (++m_uFrame > TitleRun().m_uFrames)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCTitleTestRootGs)
void oCTitleTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	oSGameHarnessRun const& TitlePlay(char const* screen, char const* language, unsigned frames)
	{
		TitleRun() = oSTitleRun();
		TitleRun().m_sScreen = screen;
		TitleRun().m_uFrames = frames;
		oCGameHarness harness(s_sTitleRoot, oCTitleTestGame::c_uClassId, oCTitleTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = frames;
		// Small until the frame read back nears, as a player may size it.
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_asSwitches.push_back(std::string("-loc=") + language);
		return harness.Run();
	}

	void CheckTitleGolden(char const* language, char const* golden)
	{
		oSGameHarnessRun const& frame = TitlePlay("Title.level.ot", language, c_uTitleFrames);
		EXPECT_EQ(frame.m_iResult, 0);
		EXPECT_TRUE(TitleRun().m_bLoaded);
		ASSERT_EQ(frame.m_uWidth, c_uTitleWidth);
		ASSERT_EQ(frame.m_uHeight, c_uTitleHeight);
		EXPECT_EQ(frame.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + golden, frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 2, 0.005));
	}

	void EnglishRun() { CheckTitleGolden("EN", "TitleScreen.png"); }
	void FrenchRun() { CheckTitleGolden("FR", "TitleScreenFr.png"); }

	void MissingRun()
	{
		// The death test holds the error output: it goes to a file for the run.
		std::string const path = s_sTitleRoot + "../missing-stderr.txt";
		std::fflush(stderr);
		int const saved = dup(2);
		FILE* file = std::fopen(path.c_str(), "w");
		ASSERT_NE(file, nullptr);
		dup2(fileno(file), 2);
		oSGameHarnessRun const& frame = TitlePlay("Missing.level.ot", "EN", 3);
		std::fflush(stderr);
		dup2(saved, 2);
		close(saved);
		std::fclose(file);
		std::ifstream in(path);
		std::string const err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		EXPECT_EQ(frame.m_iResult, 0);
		EXPECT_FALSE(TitleRun().m_bLoaded);
		// The resource, the level and the streamer each name it.
		EXPECT_NE(err.find("the level [Menus/Missing.level.ot] could not be loaded"), std::string::npos) << err;
		ASSERT_EQ(frame.m_aRgba.size(), size_t(c_uTitleWidth) * c_uTitleHeight * 4);
		bool uniform = true;
		for (size_t i = 4; i < frame.m_aRgba.size() && uniform; i += 4)
			uniform = std::equal(frame.m_aRgba.begin() + i, frame.m_aRgba.begin() + i + 4, frame.m_aRgba.begin());
		EXPECT_TRUE(uniform) << "a cleared frame";
	}
} // namespace

TEST(TitleScreen, BuiltFromItsScreenFileInEnglishAndFrench)
{
	s_sTitleRoot = oCGameHarness::MakeRoot("Title");
	oGAME_HARNESS_ISOLATED(EnglishRun);
	oGAME_HARNESS_ISOLATED(FrenchRun);
}

TEST(TitleScreen, AMissingScreenFileGivesOneMessageAndAClearedFrame)
{
	s_sTitleRoot = oCGameHarness::MakeRoot("TitleMissing");
	oGAME_HARNESS_ISOLATED(MissingRun);
}
