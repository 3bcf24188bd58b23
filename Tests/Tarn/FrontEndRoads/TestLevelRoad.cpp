// The test levels of TarnResources/Levels/Tests/ (tools/make_test_levels.py)
// as a developer reaches them: TarnGame under "-dev" through the game
// harness (the intros skipped, the press-start screen answered), the debug
// save list pushed over the main menu (nothing in the menus opens it), the
// level's stream "<Name>.ob" chosen there, and the level played. Its frame
// at 640 x 360, a number of frames after play came on top (120; the video
// level's at its 60th), is Tests/Game/Data/Test<Name>.png, every channel
// within 3, at most 0.5 % of the pixels off. The streams in _DebugSaves/ are
// the game's saver's bytes. Rewrite the goldens and streams only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='TestLevel*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DevSaveStreams.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "Kernel/Numbers/oRandom.h"
#include "MenuQuestions.h"
#include "Reflection/oMetaClass.h"
#include "RoadPlayer.h"
#include "Support/TestFiles.h"
#include "Support/TestPng.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Ui/oUILabel.h"

namespace
{
	struct oSTestLevelRow
	{
		char const* m_szName; // the level Levels/Tests/<Name>.level.ot, its stream _DebugSaves/<Name>.ob
		unsigned m_uFrames;   // frames of play before the one read back
		char const* m_szWhy;
	};
	oSTestLevelRow const c_aTestLevels[] = {
		{"Gpn", 120, "the finders' reaches around, in a cone and along a line, circles round the nodes they found, a steering test"},
		{"Geometry", 120, "a cone met by a sphere, both bright, with its bounding sphere and box; a missed pair dark; a 3D line"},
		{"Media", 60, "the sample video's picture on the desktop, a localized sentence above its object"},
		{"Input", 120, "the input-pad test window along the bottom: no pad driver, every key of the key table listed"},
		{"Rvo", 120, "the RVO agents' start and target circles on a ring, the single test's candidate grids among its obstacles"},
		{"AnimTester", 120, "the walker's skeleton, bind pose and pose at the blend node's time, and its graphic box"},
		{"Heroes", 120, "Brannic and Gorvald in their three costumes, each posed by a clip of its own, and the dog barking"},
	};

	oCResourceRef oTestLevelRef(std::string const& name)
	{
		return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(("Tests/" + name + ".level.ot").c_str()));
	}

	// A new game's progression on the level.
	std::string oTestLevelStreamBytes(std::string const& name) { return oTestSaveStreamBytes(oTestLevelRef(name), oCK7PlayerProgression()); }

	constexpr unsigned c_uTestLevelFrameLimit = 1500;

	// A small linear congruential sequence standing in for rand().
	uint32_t s_uTestLevelDraws = 1;
	int oTestLevelDraw()
	{
		s_uTestLevelDraws = s_uTestLevelDraws * 1103515245u + 12345u;
		return int((s_uTestLevelDraws >> 16) & 0x7FFF);
	}

	struct oSTestLevelSeen
	{
		std::vector<std::string> m_asTrace;
		std::vector<uint8_t> m_aFrame;
		unsigned m_uWidth = 0, m_uHeight = 0;
		bool m_bLimitHit = false;
	};
	oSTestLevelSeen s_oTestLevelSeen;
	oSTestLevelRow const* s_pTestLevelRow = nullptr;

	class oCTestLevelPlayer
	{
	public:
		oCTestLevelPlayer(oCGameHarness& harness, oSTestLevelRow const& row) : m_rHarness(harness), m_rRow(row) {}

		void Frame(unsigned frame)
		{
			if (m_uCaptureFrame != 0 && frame == m_uCaptureFrame)
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				s_oTestLevelSeen.m_aFrame = run.m_aRgba;
				s_oTestLevelSeen.m_uWidth = run.m_uWidth, s_oTestLevelSeen.m_uHeight = run.m_uHeight;
				_End();
			}
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			s_oTestLevelSeen.m_bLimitHit = m_oStack.LimitHit();
			if (top && !m_bEnded && m_oKeys.IsIdle())
				_Act(*top, m_oStack.Since(frame), frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		void _Trace(std::string const& line) { s_oTestLevelSeen.m_asTrace.push_back(line); }
		// The game ends by itself: its root asked to pop.
		void _End()
		{
			m_bEnded = true;
			oCK7Game* game = oTarnRunningGame();
			if (oIGameState* root = game ? game->GetStateStack().GetBottom() : nullptr)
				root->AskPopThisStateRec();
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30 && !m_bListPushed)
			{
				if (menu->GrabLoadingScreen().IsActive())
					return;
				m_bListPushed = true;
				oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oCK7DebugSavesSelectMenuGs::c_uClassId);
				if (!meta)
				{
					_Trace("no debug save list");
					_End();
					return;
				}
				menu->AskPushChildState(*meta->CreateObjectPtrT<oIGameState>());
			}
			else if (oCK7DebugSavesSelectMenuGs* list = dynamic_cast<oCK7DebugSavesSelectMenuGs*>(&top); list && since >= 40 && !m_bChosen)
				_Choose(*list, frame);
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since == m_rRow.m_uFrames && m_uCaptureFrame == 0)
			{
				oCK7GameScene* scene = oTarnRunningScene();
				bool const level = scene && !scene->GrabStreamer().GetMasterLevels().IsEmpty() &&
								   scene->GrabStreamer().GetMasterLevels().GetLast() == oTestLevelRef(m_rRow.m_szName);
				_Trace(level ? "play, the stream's level" : "play, another level");
				m_uCaptureFrame = frame + 1;
				m_rHarness.m_uCaptureFrame = m_uCaptureFrame;
			}
		}

		// Down to the level's panel, then Return: the list holds every test
		// level's stream in name order.
		void _Choose(oCK7DebugSavesSelectMenuGs& list, unsigned frame)
		{
			m_bChosen = true;
			std::string const wanted = std::string(m_rRow.m_szName) + ".ob";
			for (unsigned i = 0; i < list.GetPanelCount(); ++i)
				if (oCUILabel* title = oK7FindWidget<oCUILabel>(list.GetPanel(i), "TITLE");
					title && oTestStr(title->GetTitle()) == std::to_string(i + 1) + " - " + wanted)
				{
					_Trace("listed");
					for (unsigned d = 0; d < i; ++d)
						_Press(frame + 4 + 10 * d, SDL_SCANCODE_DOWN, SDLK_DOWN);
					_Press(frame + 14 + 10 * i, SDL_SCANCODE_RETURN, SDLK_RETURN);
					return;
				}
			_Trace("not listed");
			_End();
		}

		oCGameHarness& m_rHarness;
		oSTestLevelRow const& m_rRow;
		oCGameHarnessKeys m_oKeys;
		oCRoadStackWatch m_oStack{c_uTestLevelFrameLimit};
		bool m_bListPushed = false;
		bool m_bChosen = false;
		bool m_bEnded = false;
		unsigned m_uCaptureFrame = 0;
	};
} // namespace

oROAD_TEST_GAME(oCTestLevelRoadGame, 0x7E5A0D75, 640, 360)

namespace
{
	void TestLevelRun()
	{
		oSTestLevelRow const& row = *s_pTestLevelRow;
		s_oTestLevelSeen = oSTestLevelSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot(std::string("TestLevel") + row.m_szName), oCTestLevelRoadGame::c_uClassId,
			oCK7RootGs::c_uClassId);
		oCTestLevelPlayer player(harness, row);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_asSwitches.push_back("-dev");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		// The test objects' random placements, the same every run (the
		// engine seeds the C library's generator with the time).
		oTRandHook const previous = oSetRandHook(&oTestLevelDraw);
		s_uTestLevelDraws = 1;
		oSGameHarnessRun const& run = harness.Run();
		oSetRandHook(previous);
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oTestLevelSeen.m_bLimitHit) << "the road did not end by itself";
		EXPECT_EQ(s_oTestLevelSeen.m_asTrace, (std::vector<std::string>{"listed", "play, the stream's level"}));
		ASSERT_EQ(s_oTestLevelSeen.m_uWidth, 640u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/../../Game/Data/Test" + row.m_szName + ".png",
			s_oTestLevelSeen.m_aFrame, s_oTestLevelSeen.m_uWidth, s_oTestLevelSeen.m_uHeight, 3, 0.005));
	}
} // namespace

// The streams of TarnResources/_DebugSaves/ are what the game's saver
// writes for a new game on each test level, byte for byte.
TEST(TestLevelStreams, TheShippedDebugStreamsAreTheSaversBytes)
{
	std::string const folder = std::string(TARN_RESOURCES) + "/" + c_szK7DebugSavesFolder + "/";
	for (oSTestLevelRow const& row : c_aTestLevels)
	{
		std::string const path = folder + row.m_szName + ".ob";
		std::string const bytes = oTestLevelStreamBytes(row.m_szName);
		if (oTestRegeneratingGoldens())
		{
			std::filesystem::create_directories(folder);
			std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
		}
		std::ifstream in(path, std::ios::binary);
		EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes) << row.m_szName;
		EXPECT_TRUE(std::filesystem::exists(std::string(TARN_RESOURCES) + "/Levels/Tests/" + row.m_szName + ".level.ot")) << row.m_szName;
	}
}

TEST(TestLevelRoad, EachTestLevelPlaysFromTheDebugSaveList)
{
	for (oSTestLevelRow const& row : c_aTestLevels)
	{
		SCOPED_TRACE(std::string(row.m_szName) + ": " + row.m_szWhy);
		s_pTestLevelRow = &row;
		oGAME_HARNESS_ISOLATED(TestLevelRun);
	}
}
