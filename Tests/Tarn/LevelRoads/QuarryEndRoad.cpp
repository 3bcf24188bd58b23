// The end of the game, as TarnGame plays it through the game harness at
// 640 x 360 (frames before the end drawn at 160 x 90), on one user-data
// folder shared by two runs:
// 1. The intros skipped by key, press start, the main menu; the quarry
//    started as the chapter list starts a chapter from its level. Once
//    its HUD is up the difficulty is set to Medium (the lowest played) and
//    "BOSS_DESTROYED" raised on the scene, as the crane's tower raises it
//    (QuarryCraneRoad.cpp plays that fall). The quarry's end object
//    answers 3 s later with "END_GAME": the profile completes the
//    achievements of Medium and Easy (not Hard), the slot and the profile
//    are saved, the credits roll over play (frame 60 of the roll:
//    Data/QuarryEndCredits.png, every channel within 3, at most 0.5 % of
//    the pixels off), Down held speeds them to their end, "END_CREDITS"
//    and the main menu returns. "Quit" the game.
// 2. The game started again on that folder: the main menu's profile holds
//    the same achievements, Continue is marked; Continue and the lobby
//    resume in the quarry with the crane beaten (its death state came back
//    with the save), no boss bar and no second end; the world map (M, Page
//    Down) offers both chapters, both marked done (the end opened them,
//    though this game started in the quarry); M, Escape, "Quit" to the
//    main menu, "Quit".
// Each run traces the states that come on top, the two named events, each
// save request with its result and the achievements seen. Rewrite the
// frame only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryEndRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadEnd.h"
#include "RoadPlayer.h"
#include "RoadSaves.h"
#include "Support/TestFiles.h"
#include "Support/TestPng.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Game/Ui/oUINavigable.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uEndWidth = 640;
	constexpr unsigned c_uEndHeight = 360;
	constexpr unsigned c_uEndFrameLimit = 4000;
	// The roll's frame read back, counted from its first.
	constexpr unsigned c_uEndCreditsShot = 60;
	oCResourceRef const c_rrEndQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	std::string s_sEndUserData;

	class oCEndPlayer
	{
	public:
		oCEndPlayer(bool restarted, oCGameHarness& harness) : m_bRestarted(restarted), m_rHarness(harness) {}

		std::vector<std::string> m_asTrace;
		std::vector<uint8_t> m_aCredits;
		unsigned m_uShotWidth = 0, m_uShotHeight = 0, m_uGlErrors = 0;

		void Frame(unsigned frame)
		{
			m_uFrame = frame;
			if (m_uShotFrame && frame == m_uShotFrame)
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				m_aCredits = run.m_aRgba;
				m_uShotWidth = run.m_uWidth;
				m_uShotHeight = run.m_uHeight;
				m_uGlErrors += run.m_uGlErrors;
			}
			m_oKeys.Frame(frame);
			_Watch();
			m_oStack.Play(
				frame, m_uStep, [&](oIGameState* top) { _Entered(top); }, [&](oIGameState& top, unsigned since) { _Act(top, since, frame); });
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Trace(std::string const& text) { m_asTrace.push_back(text); }

		// The saves the context ends and the scene's named events of the end.
		void _Watch()
		{
			m_oSaves.Frame(std::string());
			m_oEvents.Frame(m_uFrame);
		}

		void _Entered(oIGameState* top)
		{
			if (dynamic_cast<oCK7MainMenuGs*>(top))
			{
				++m_uMenus;
				_Trace("main menu, " + oRoadFinishedOn());
			}
			else if (dynamic_cast<oCK7PlayGs*>(top) && !m_bPlayTraced)
			{
				m_bPlayTraced = true;
				_Trace("play");
			}
			else if (dynamic_cast<oCK7GameCreditsGs*>(top))
				_Trace("credits over play, " + oRoadFinishedOn());
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				_Trace("lobby");
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				_Trace("pause menu");
			else if (dynamic_cast<oCModalSystemMessageGs*>(top))
				_Trace("question");
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys) || !m_oKeys.IsIdle())
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7LobbyMenuGs*>(&top) && since == 30)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (dynamic_cast<oCK7PlayGs*>(&top) && m_bRestarted)
				_ActInContinued(since, frame);
			else if (oCK7GameMenuGs* map = dynamic_cast<oCK7GameMenuGs*>(&top); map && m_bRestarted)
				_ActInMap(*map, since, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
			else if (dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(since);
			else if (oCK7GameCreditsGs* credits = dynamic_cast<oCK7GameCreditsGs*>(&top))
				_ActInCredits(*credits, since, frame);
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive() || menu.GrabBackLoadingScreen().IsActive())
				return;
			if (m_uMenus == 1 && !m_bRestarted)
			{
				if (m_uStep++ == 0)
					menu.ValidChapterSelection(c_rrEndQuarry);
				return;
			}
			// After the end the save is there and Continue marked: Return.
			if (m_uMenus == 1)
			{
				if (m_uStep++ == 0)
				{
					_Trace(menu.GetHighlightedFrame() == menu.GetFrame(oCK7MainMenuGs::ContinueEntry) ? "Continue marked" : "Continue not marked");
					m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				}
				return;
			}
			// Down to Quit, Return; the question is answered by m_oQuit.
			unsigned const downs = menu.HasSave() ? 5 : 4;
			if (m_uStep < downs)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		void _ActInPlay(unsigned since)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (m_bBossDown || !scene || scene->GrabLoadingScreen().IsActive() || !scene->IsHudBuilt() || since < 60 || !scene->GetEntityContext())
				return;
			m_bBossDown = true;
			// The credits' screen is laid out for the window's size when it
			// is built: full size from here on.
			m_rHarness.m_oDraftSize = oCUInt2(0, 0);
			scene->SetGameDifficulty(oSK7GameDifficulty::Medium);
			_Trace(std::string("quarry, lowest difficulty ") + oSK7GameDifficulty::GetLabel(scene->GetProgression().m_eLowestDifficulty).GetPtr());
			scene->GetEntityContext()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("BOSS_DESTROYED")));
		}

		// A second after the HUD: what the quarry holds, then the world map
		// (M, Page Down), then the pause menu.
		void _ActInContinued(unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (m_bPaused || !scene || scene->GrabLoadingScreen().IsActive() || !scene->IsHudBuilt() || since < 60)
				return;
			if (!m_bMapSeen)
			{
				if (!m_bMapAsked)
				{
					m_bMapAsked = true;
					_Trace("continued in the quarry, " + oRoadCraneSeen(*scene));
					m_oKeys.Press(frame + 20, SDL_SCANCODE_M, SDLK_m);
				}
				return;
			}
			m_bPaused = true;
			m_oKeys.Press(frame + 30, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
		}

		// The world map's chapters as a restart after the end shows them.
		void _ActInMap(oCK7GameMenuGs& menu, unsigned since, unsigned frame)
		{
			if (since == 20)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
			else if (since == 60 && !m_bMapSeen)
			{
				m_bMapSeen = true;
				_Trace(oRoadWorldMapLine(menu));
				m_oKeys.Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
			}
		}

		void _ActInCredits(oCK7GameCreditsGs& credits, unsigned since, unsigned frame)
		{
			(void)credits;
			if (since == 1)
			{
				m_uShotFrame = frame + c_uEndCreditsShot - 1;
				m_rHarness.m_uCaptureFrame = m_uShotFrame;
			}
			else if (since == c_uEndCreditsShot + 1)
				// Held to the roll's end: the credits leave by themselves.
				oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
		}

		bool m_bRestarted;
		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uEndFrameLimit};
		oCRoadSaveWatch m_oSaves{[this](std::string const& line) { _Trace(line); }};
		oCRoadEndEvents m_oEvents{[this](std::string const& line) { _Trace(line); }};
		unsigned m_uStep = 0, m_uMenus = 0, m_uShotFrame = 0, m_uFrame = 0;
		bool m_bPlayTraced = false, m_bBossDown = false, m_bPaused = false, m_bMapAsked = false, m_bMapSeen = false;
	};
} // namespace

oROAD_TEST_GAME(oCQuarryEndTestGame, 0x7E5A13F0, c_uEndWidth, c_uEndHeight)

namespace
{
	std::vector<std::string> QuarryEndRun(bool restarted)
	{
		oCGameHarness harness(oCGameHarness::MakeRoot(restarted ? "QuarryEndRoad2" : "QuarryEndRoad1"), oCQuarryEndTestGame::c_uClassId,
			oCK7RootGs::c_uClassId);
		oCEndPlayer player(restarted, harness);
		harness.m_sUserData = s_sEndUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& result = harness.Run();
		oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(player.m_uGlErrors, 0u);
		if (!restarted)
		{
			EXPECT_EQ(player.m_uShotWidth, c_uEndWidth);
			EXPECT_EQ(player.m_uShotHeight, c_uEndHeight);
			if (player.m_uShotWidth == c_uEndWidth && player.m_uShotHeight == c_uEndHeight)
			{
				EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/QuarryEndCredits.png", player.m_aCredits, c_uEndWidth,
					c_uEndHeight, 3, 0.005));
			}
		}
		return player.m_asTrace;
	}

	void QuarryEndPlay()
	{
		// The new game's first checkpoint saves the slot and the profile,
		// as does each checkpoint the heroes stand on at the entrance, and
		// the quarry's quest as it starts. The crane's fall completes the
		// quest, which saves; the scene answers "END_GAME" before the road
		// hears it: its save first.
		std::vector<std::string> const expected = {"main menu, finished on ACH_FINISH_EASY=0 ACH_FINISH_NORMAL=0 ACH_FINISH_HARD=0",
			"save Slot: ok", "save Profile: ok", "save Slot: ok", "save Profile: ok", "save Slot: ok", "save Profile: ok", "save Slot: ok",
			"save Profile: ok", "play", "quarry, lowest difficulty Medium", "BOSS_DESTROYED", "save Slot: ok", "save Profile: ok", "save Slot: ok",
			"save Profile: ok", "END_GAME 3 s after",
			"credits over play, finished on ACH_FINISH_EASY=1 ACH_FINISH_NORMAL=1 ACH_FINISH_HARD=0", "END_CREDITS",
			"main menu, finished on ACH_FINISH_EASY=1 ACH_FINISH_NORMAL=1 ACH_FINISH_HARD=0", "question"};
		EXPECT_EQ(QuarryEndRun(false), expected);
	}

	void QuarryEndRestart()
	{
		// The menu comes back on top while the save loads under its screen;
		// the restored checkpoint saves as play starts.
		std::vector<std::string> const expected = {"main menu, finished on ACH_FINISH_EASY=1 ACH_FINISH_NORMAL=1 ACH_FINISH_HARD=0",
			"Continue marked", "lobby", "main menu, finished on ACH_FINISH_EASY=1 ACH_FINISH_NORMAL=1 ACH_FINISH_HARD=0", "save Slot: ok",
			"save Profile: ok", "play", "continued in the quarry, the crane beaten, no boss bar",
			"world map: CHAPTER_0 CHAPTER_1, chapter 1 done, chapter 2 done", "pause menu", "question",
			"main menu, finished on ACH_FINISH_EASY=1 ACH_FINISH_NORMAL=1 ACH_FINISH_HARD=0", "question"};
		EXPECT_EQ(QuarryEndRun(true), expected);
	}
} // namespace

TEST(QuarryEndRoad, TheCranesFallEndsTheGameWithTheCreditsAndTheMainMenu)
{
	s_sEndUserData = (std::filesystem::temp_directory_path() / ("TarnQuarryEnd-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sEndUserData);
	std::filesystem::create_directories(s_sEndUserData);
	oGAME_HARNESS_ISOLATED(QuarryEndPlay);
	oGAME_HARNESS_ISOLATED(QuarryEndRestart);
	std::filesystem::remove_all(s_sEndUserData);
}
