// A chapter whose level is gone from the resources, as TarnGame plays it
// through the game harness at 320 x 180: the quarry's level (its source and
// its cooked file) removed from the copy of the resources, the intros
// skipped by key, press start, the main menu; the quarry started as the
// chapter list starts a chapter from its level. Play reports the level and
// leaves at once, under the loading screen: the main menu comes back, shown and working (frame:
// Data/MissingChapterMenu.png, every channel within 3, at most 0.5 % of the
// pixels off), nothing saved, no save in the menu. "Quit" the game. Rewrite
// the frame only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='MissingChapterRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ConsolesEngine/oEngagementGs.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "RoadSaves.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uMissingWidth = 320;
	constexpr unsigned c_uMissingHeight = 180;
	constexpr unsigned c_uMissingFrameLimit = 3000;
	oCResourceRef const c_rrMissingQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	class oCMissingPlayer
	{
	public:
		explicit oCMissingPlayer(oCGameHarness& harness) : m_rHarness(harness) {}

		std::vector<std::string> m_asTrace;
		std::vector<uint8_t> m_aMenu;
		unsigned m_uShotWidth = 0, m_uShotHeight = 0, m_uGlErrors = 0;

		void Frame(unsigned frame)
		{
			if (m_uShotFrame && frame == m_uShotFrame)
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				m_aMenu = run.m_aRgba;
				m_uShotWidth = run.m_uWidth;
				m_uShotHeight = run.m_uHeight;
				m_uGlErrors += run.m_uGlErrors;
			}
			m_oKeys.Frame(frame);
			m_oSaves.Frame(std::string());
			oIGameState* top = m_oStack.Frame(frame);
			if (m_oStack.Entered())
			{
				if (dynamic_cast<oCK7PlayGs*>(top))
					m_asTrace.push_back("play");
				else if (dynamic_cast<oCModalSystemMessageGs*>(top))
					m_asTrace.push_back("question");
			}
			if (top)
				_Act(*top, m_oStack.Since(frame), frame);
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys) || !m_oKeys.IsIdle())
				return;
			if (dynamic_cast<oCVideoGs*>(&top) && since == 70)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_SPACE, SDLK_SPACE);
			else if (dynamic_cast<oCEngagementGs*>(&top) && since == 30)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive() || menu.GrabBackLoadingScreen().IsActive())
			{
				m_uBackSince = frame;
				return;
			}
			if (!m_bStarted)
			{
				m_bStarted = true;
				m_uBackSince = frame;
				m_asTrace.push_back("main menu, the quarry started");
				menu.ValidChapterSelection(c_rrMissingQuarry);
				return;
			}
			// Play came and went under the loading screen: the menu stands
			// again once the screen has faded out (a second).
			if (frame < m_uBackSince + 90)
				return;
			// Back: what it shows, then Down to Quit and Return (m_oQuit answers).
			if (m_uStep == 0)
			{
				m_asTrace.push_back(std::string("main menu again, ") + (menu.HasSave() ? "a save" : "no save") +
									(menu.GetHighlightedFrame() == menu.GetFrame(oCK7MainMenuGs::NewEntry) ? ", New game marked" : ", another entry marked"));
				m_uShotFrame = frame + 2;
				m_rHarness.m_uCaptureFrame = m_uShotFrame;
			}
			else if (frame > m_uShotFrame && m_uStep < 5)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == 5)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			if (m_uStep == 0 || frame > m_uShotFrame)
				++m_uStep;
		}

		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uMissingFrameLimit};
		oCRoadSaveWatch m_oSaves{[this](std::string const& line) { m_asTrace.push_back(line); }};
		unsigned m_uStep = 0, m_uShotFrame = 0, m_uBackSince = 0;
		bool m_bStarted = false;
	};
} // namespace

class oCMissingChapterTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCMissingChapterTestGame, oCK7Game, 0x7E5A1470)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uMissingWidth, c_uMissingHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCMissingChapterTestGame)
void oCMissingChapterTestGame::StaticConstructor(oCMetaClass&) {}

namespace
{
	void MissingChapterPlay()
	{
		oCGameHarness harness(oCGameHarness::MakeRoot("MissingChapterRoad"), oCMissingChapterTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		std::filesystem::remove(std::filesystem::path(harness.m_sRoot) / "Levels/Quarry/Quarry.level.ot");
		std::filesystem::remove(std::filesystem::path(harness.m_sRoot) / "_Cooking/Levels/Quarry/Quarry.level.ot.GameStream.gen");
		oCMissingPlayer player(harness);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		// The error output into a file over the run (the death test holds
		// gtest's own capture).
		std::string const errorsPath = harness.m_sRoot + "../errors.txt";
		fflush(stderr);
		int const kept = dup(STDERR_FILENO);
		int const file = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		dup2(file, STDERR_FILENO);
		close(file);
		oSGameHarnessRun const& result = harness.Run();
		fflush(stderr);
		dup2(kept, STDERR_FILENO);
		close(kept);
		std::string const errors = oRoadReadFile(errorsPath);
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(player.m_uGlErrors, 0u);
		EXPECT_NE(errors.find("the level Quarry/Quarry.level.ot could not be started: back to the menu"), std::string::npos) << errors;
		std::vector<std::string> const expected = {"main menu, the quarry started", "main menu again, no save, New game marked", "question"};
		EXPECT_EQ(player.m_asTrace, expected);
		ASSERT_EQ(player.m_uShotWidth, c_uMissingWidth);
		ASSERT_EQ(player.m_uShotHeight, c_uMissingHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/MissingChapterMenu.png", player.m_aMenu, c_uMissingWidth,
			c_uMissingHeight, 3, 0.005));
	}
} // namespace

TEST(MissingChapterRoad, AChapterWhoseLevelIsGoneBringsTheMainMenuBack) { oGAME_HARNESS_ISOLATED(MissingChapterPlay); }
