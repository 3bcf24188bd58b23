// The new-game chain of TarnGame, headless through the game harness, as a
// player walks it with keys: the intros skipped, the press-start screen
// answered, "Play" taken. The difficulty screen opens on Medium; Down
// highlights Hard (the frame read back 40 frames later matches
// Data/DifficultySelect.png); nothing is written before the press, Return
// writes Hard at once. The costume screen opens on costume 0 for both
// heroes; Up changes only the highlighted (first) hero's (frame:
// Data/SkinSelect.png). Escape backs out: the difficulty stays Hard, the
// difficulty screen comes back and Return opens the costumes again, where
// Down from costume 0 gives 2, Up from 2 gives 0, and Right then Up turns
// the second hero's to 1. Return writes both and opens the lobby, whose
// portraits are those of the two costumes (frame: Data/Lobby.png); Escape
// there keeps the one-player mode and returns to the costumes; Return,
// Return: solo, one player. Play starts behind the loading screen, its
// frame read back when its icon first shows its fourth frame
// (Data/LoadingScreen.png, the only icon frame shown) as the progress of
// play's blocking load draws it (on a clock that steps 10 ms a report),
// then Escape, "Back
// to menu"; in the main menu, with a save now, "New game" asks first: the
// question shows no back prompt, takes the key meant for the menu below
// (whose selection stays) and is answered no with Escape; "Quit" asks,
// and its yes ends the game. Each frame within 3 a channel, at most
// 0.5 % of pixels off, no GL error; rewritten only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='SelectionRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "RoadPlayer.h"
#include "MenuQuestions.h"
#include "Support/TestPng.h"
#include "Support/TestFiles.h"
#include "Game/Ui/oUINavigable.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

namespace
{
	constexpr unsigned c_uSelectionSettle = 40;
	constexpr unsigned c_uSelectionFrameLimit = 3000;

	struct oSSelectionSeen
	{
		std::vector<std::string> m_asTrace;
		std::map<std::string, std::vector<uint8_t>> m_aFrames;
		unsigned m_uWidth = 0, m_uHeight = 0;
		unsigned m_uGlErrors = 0;
		bool m_bLimitHit = false;
		// Checks made on the way, each a line "what: got".
		std::vector<std::string> m_asChecks;
		unsigned m_uIconFramesShownAtCapture = 0;
	};
	oSSelectionSeen s_oSeen;

	void oSelectionCheck(bool ok, std::string const& what)
	{
		if (!ok)
			s_oSeen.m_asChecks.push_back(what);
	}

	oCK7GameScene* oSelectionScene()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oCK7Game* game = application ? dynamic_cast<oCK7Game*>(application->GetGame()) : nullptr;
		return game ? game->GrabGameScene() : nullptr;
	}

	oCK7RootSettingGo* oSelectionSettings()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oIGame* game = application ? application->GetGame() : nullptr;
		oCK7RootGs* root = game ? dynamic_cast<oCK7RootGs*>(game->GetStateStack().GetBottom()) : nullptr;
		return root ? root->GetRootSettingsGo() : nullptr;
	}

	class oCSelectionPlayer
	{
	public:
		explicit oCSelectionPlayer(oCGameHarness& harness) : m_rHarness(harness) {}

		void Frame(unsigned frame)
		{
			// The frame read back this swap, kept under its name.
			if (frame == m_rHarness.m_uCaptureFrame && !m_sCapture.empty())
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				s_oSeen.m_aFrames[m_sCapture] = run.m_aRgba;
				s_oSeen.m_uWidth = run.m_uWidth, s_oSeen.m_uHeight = run.m_uHeight;
				s_oSeen.m_uGlErrors = run.m_uGlErrors;
				m_sCapture.clear();
			}
			m_oKeys.Frame(frame);
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			if (!game)
				return;
			oCGameStateStack& stack = game->GetStateStack();
			if (frame > c_uSelectionFrameLimit && !s_oSeen.m_bLimitHit)
			{
				s_oSeen.m_bLimitHit = true;
				if (oIGameState* bottom = stack.GetBottom())
					bottom->AskPopThisStateRec();
			}
			_Watch(stack, frame);
			oIGameState* top = stack.GetTop();
			if (oCK7ModalSystemMessageGs* box = dynamic_cast<oCK7ModalSystemMessageGs*>(top))
				m_bAnswered = box->IsAnswered(), m_bAnsweredOk = box->IsAnsweredOk();
			if (top != m_pTop)
			{
				m_pTop = top;
				m_uTopFrame = frame;
				m_uStep = 0;
				_Entered(top);
			}
			if (m_oKeys.IsIdle() && top && m_sCapture.empty())
				_Act(*top, frame - m_uTopFrame, frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		void _Return(unsigned frame) { _Press(frame, SDL_SCANCODE_RETURN, SDLK_RETURN); }
		void _Capture(unsigned frame, std::string const& name)
		{
			m_sCapture = name;
			m_rHarness.m_uCaptureFrame = frame;
		}

		void _Entered(oIGameState* top)
		{
			if (dynamic_cast<oCK7MainMenuGs*>(top))
				s_oSeen.m_asTrace.push_back("main menu");
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(top))
				s_oSeen.m_asTrace.push_back("difficulty"), ++m_uDifficultyVisits;
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(top))
				s_oSeen.m_asTrace.push_back("costumes");
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				s_oSeen.m_asTrace.push_back("lobby");
			else if (dynamic_cast<oCK7PlayGs*>(top))
			{
				// Play shows again for the frames the back loading screen
				// takes to bring it down after "Back to menu": not a return.
				if (!m_bPlayed)
					s_oSeen.m_asTrace.push_back("play");
			}
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				s_oSeen.m_asTrace.push_back("pause menu");
			else if (dynamic_cast<oCK7ModalSystemMessageGs*>(top))
			{
				oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top->GetParentState());
				if (oCQuitAnswerer::IsPauseQuit(*top))
					s_oSeen.m_asTrace.push_back("pause quit question");
				else if (menu && menu->GetHighlightedFrame() == menu->GetFrame(oCK7MainMenuGs::QuitEntry))
					s_oSeen.m_asTrace.push_back("quit question");
				else
					s_oSeen.m_asTrace.push_back("new game question"), m_bQuestionSeen = true;
			}
		}

		// The main menu's loading screen: read back when its icon first
		// shows its fourth frame.
		void _Watch(oCGameStateStack& stack, unsigned frame)
		{
			oCK7MainMenuGs* menu = static_cast<oCK7MainMenuGs*>(stack.FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()));
			if (!menu || m_bLoadingSeen)
				return;
			oCK7LoadingScreen& loading = menu->GrabLoadingScreen();
			// The blocking load of play ends it in the frame it shows frame 3.
			if (!(loading.IsActive() || loading.IsFading()) || loading.GetIconIndex() != 3)
				return;
			m_bLoadingSeen = true;
			unsigned shown = 0;
			for (unsigned i = 0; i < oCK7LoadingScreen::c_uIconFrames; ++i)
				shown += loading.GetIconFrame(i) && loading.GetIconFrame(i)->IsVisible() ? 1 : 0;
			s_oSeen.m_uIconFramesShownAtCapture = shown;
			oSelectionCheck(loading.GetProgressBar() && loading.GetProgressBar()->IsVisible() && loading.GetGauge() && loading.GetGauge()->GetValue() > 0.f,
				"the menu's loading screen shows its gauge filling with the load's progress");
			s_oSeen.m_asTrace.push_back("loading screen");
			// This frame, drawn as it is shown now.
			m_sCapture = "LoadingScreen";
			m_rHarness.m_uCaptureFrame = frame + 1;
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			oCK7GameScene* scene = oSelectionScene();
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30 && m_uStep == 0)
				_ActInMenu(*menu, frame);
			else if (oCK7ModalSystemMessageGs* box = dynamic_cast<oCK7ModalSystemMessageGs*>(&top); box && since >= 30)
				_ActInQuestion(*box, top, frame);
			else if (oCK7DifficultySelectMenuGs* difficulty = dynamic_cast<oCK7DifficultySelectMenuGs*>(&top))
				_ActInDifficulty(*difficulty, *scene, since, frame);
			else if (oCK7SkinSelectMenuGs* skins = dynamic_cast<oCK7SkinSelectMenuGs*>(&top))
				_ActInCostumes(*skins, *scene, since, frame);
			else if (oCK7LobbyMenuGs* lobby = dynamic_cast<oCK7LobbyMenuGs*>(&top))
				_ActInLobby(*lobby, *scene, since, frame);
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since == 90 && m_uStep == 0)
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), m_uStep = 1;
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				m_bPlayed = true;
		}

		static oCTStr<char> _Current(oCK7MainMenuGs& menu)
		{
			oC2dWindowDescWindow* window = menu.GetWindowDesc();
			oCUINavigableZone* zone = oK7FindWidget<oCUINavigableZone>(window, "Menu");
			oCUINavigable* current = zone ? zone->GetCurrent() : nullptr;
			return current ? oCTStr<char>(current->GetIdentifier()) : oCTStr<char>();
		}

		// Play first. After play, with a save: Down to "Play", which asks
		// first (answered with Escape), then Down to "Quit" and Return.
		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (!m_bPlayed)
			{
				// The root's loading screens have no gauge: hidden, never filled.
				oIGameState* bottom = menu.GetStack() ? menu.GetStack()->GetBottom() : nullptr;
				if (oCK7RootGs* root = dynamic_cast<oCK7RootGs*>(bottom))
					for (oCK7LoadingScreen* loading : {&root->GrabRootSettingsLoadingScreen(), &root->GrabSavesLoadingScreen()})
						oSelectionCheck(loading->GetProgressBar() && !loading->GetProgressBar()->IsVisible() && loading->GetGauge() &&
											loading->GetGauge()->GetValue() == 0.f,
							"a loading screen without its gauge flag hides the gauge and never fills it");
				_Return(frame + 1), m_uStep = 1;
			}
			else if (m_uAfterPlay == 0)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN), m_uAfterPlay = 1;
			else if (m_uAfterPlay == 1)
			{
				oSelectionCheck(oTestStr(_Current(menu)) == "MAIN_BT_NEW", "Down from Continue reaches New");
				_Return(frame + 1), m_uAfterPlay = 2;
			}
			else if (!m_bQuestionSeen)
				return; // the question comes at the next update
			else if (oTestStr(_Current(menu)) != "MAIN_BT_QUIT")
			{
				if (m_uAfterPlay == 2)
					oSelectionCheck(m_bAnswered && !m_bAnsweredOk, "the question answered no by the back key");
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN), m_uAfterPlay = 3;
			}
			else
				_Return(frame + 1), m_uStep = 1;
		}

		void _ActInQuestion(oCK7ModalSystemMessageGs& box, oIGameState& top, unsigned frame)
		{
			if (m_uStep == 0)
			{
				oCUIWindow* screen = box.GetScreen();
				oCUIWindow* back = screen ? screen->FindChildByIdentifierRec(oCTStrLiteral<char>("BACK_INPUT")) : nullptr;
				oSelectionCheck(back && !back->IsVisible(), "the back prompt hidden by default");
				oSelectionCheck(box.m_oBottomInputs.m_pSelect && box.m_oBottomInputs.m_pSelect->IsVisible(), "the select prompt shown");
				// A key for the menu below: the message has the focus, the menu does not move.
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP), m_uStep = 1;
			}
			else if (m_uStep == 1)
			{
				oCK7MainMenuGs* menu = top.GetStack() ? static_cast<oCK7MainMenuGs*>(top.GetStack()->FindTopMostOfKind(
															*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()))
													  : nullptr;
				oSelectionCheck(menu && oTestStr(_Current(*menu)) == "MAIN_BT_NEW", "the menu below read no key while the question was on top");
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), m_uStep = 2;
			}
		}

		void _ActInDifficulty(oCK7DifficultySelectMenuGs& menu, oCK7GameScene& scene, unsigned since, unsigned frame)
		{
			if (since < c_uSelectionSettle)
				return;
			if (m_uStep == 0 && m_uDifficultyVisits == 1)
			{
				oSelectionCheck(menu.GetHighlighted() == oSK7GameDifficulty::Medium, "Medium highlighted by default from the main menu");
				m_eDifficultyBefore = scene.GetGameDifficulty();
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN), m_uStep = 1;
			}
			else if (m_uStep == 1)
			{
				oSelectionCheck(menu.GetHighlighted() == oSK7GameDifficulty::Hard, "Down highlights Hard");
				_Capture(frame + c_uSelectionSettle, "DifficultySelect"), m_uStep = 2;
			}
			else if (m_uStep == 2)
			{
				oSelectionCheck(scene.GetGameDifficulty() == m_eDifficultyBefore, "no difficulty written before the press");
				_Return(frame + 1), m_uStep = 3;
			}
			else if (m_uStep == 0)
			{
				// Back from the costumes: the press had written it.
				oSelectionCheck(scene.GetGameDifficulty() == oSK7GameDifficulty::Hard, "Hard written at the press, kept after backing out");
				oSelectionCheck(menu.GetHighlighted() == oSK7GameDifficulty::Hard, "the highlight kept");
				_Return(frame + 1), m_uStep = 3;
			}
		}

		void _ActInCostumes(oCK7SkinSelectMenuGs& menu, oCK7GameScene& scene, unsigned since, unsigned frame)
		{
			if (since < c_uSelectionSettle)
				return;
			if (m_uStep == 0)
			{
				++m_uCostumeVisits;
				oSelectionCheck(scene.GetGameDifficulty() == oSK7GameDifficulty::Hard, "Hard written at once");
				// The third visit is the second screen's again, back from the lobby.
				if (m_uCostumeVisits <= 2)
					oSelectionCheck(menu.GetRecord(0).m_iCostume == 0 && menu.GetRecord(1).m_iCostume == 0, "both heroes open on costume 0");
			}
			// Keys, one a step, with what each must give after it.
			struct oSKey
			{
				SDL_Scancode m_eScancode;
				SDL_Keycode m_iKey;
				int m_iFirst, m_iSecond; // the costumes after the key (-1: not checked)
				char const* m_sWhy;
			};
			static std::vector<oSKey> const c_aFirst = {
				{SDL_SCANCODE_UP, SDLK_UP, 1, 0, "Up changes the highlighted hero's costume only"},
				{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, -1, -1, "back"},
			};
			static std::vector<oSKey> const c_aSecond = {
				{SDL_SCANCODE_DOWN, SDLK_DOWN, 2, 0, "backward from 0 gives 2"},
				{SDL_SCANCODE_UP, SDLK_UP, 0, 0, "forward from 2 gives 0"},
				{SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0, "Right highlights the second hero"},
				{SDL_SCANCODE_UP, SDLK_UP, 0, 1, "Up changes the second hero's only"},
				{SDL_SCANCODE_RETURN, SDLK_RETURN, -1, -1, "validate"},
			};
			static std::vector<oSKey> const c_aThird = {{SDL_SCANCODE_RETURN, SDLK_RETURN, -1, -1, "validate again"}};
			std::vector<oSKey> const& keys = m_uCostumeVisits == 1 ? c_aFirst : m_uCostumeVisits == 2 ? c_aSecond
																									  : c_aThird;
			if (m_uStep > 0 && m_uStep <= keys.size())
			{
				oSKey const& last = keys[m_uStep - 1];
				if (last.m_iFirst >= 0)
					oSelectionCheck(menu.GetRecord(0).m_iCostume == last.m_iFirst && menu.GetRecord(1).m_iCostume == last.m_iSecond, last.m_sWhy);
			}
			if (m_uCostumeVisits == 1 && m_uStep == 1 && !m_bSkinCaptured)
			{
				m_bSkinCaptured = true;
				_Capture(frame + c_uSelectionSettle, "SkinSelect");
				return;
			}
			if (m_uStep < keys.size())
			{
				_Press(frame + 1, keys[m_uStep].m_eScancode, keys[m_uStep].m_iKey);
				++m_uStep;
			}
		}

		void _ActInLobby(oCK7LobbyMenuGs& lobby, oCK7GameScene& scene, unsigned since, unsigned frame)
		{
			if (since < c_uSelectionSettle || m_uStep > 1)
				return;
			if (m_uStep == 0)
			{
				++m_uLobbyVisits;
				oSelectionCheck(scene.GetProgression().GetCostume(false) == oSK7PlayerCostume::Default &&
									scene.GetProgression().GetCostume(true) == oSK7PlayerCostume::Trooper,
					"validating wrote both costumes");
				// The portraits of the costumes chosen.
				oCK7RootSettingGo* settings = oSelectionSettings();
				oCK7LobbyMenuGs::oSMode const& solo = lobby.GetMode(0);
				bool const portraits = settings && solo.m_pBrannic && solo.m_pGorvald &&
									   solo.m_pBrannic->GetTexture().Get() == settings->GetSkinItemDesc(0)->m_arPictures[2].Get() &&
									   solo.m_pGorvald->GetTexture().Get() == settings->GetSkinItemDesc(1)->m_arPictures[3].Get();
				oSelectionCheck(portraits, "the solo panel shows the first hero's Classic and the second's Trooper portraits");
				if (m_uLobbyVisits == 1)
				{
					m_bTwoPlayersBefore = scene.Get2PlayersMode();
					_Capture(frame + c_uSelectionSettle, "Lobby");
				}
				else
					// Full size from here on: the loading screen is read back a frame after it is seen.
					m_rHarness.m_oDraftSize = oCUInt2(0, 0);
				m_uStep = 1;
				return;
			}
			if (m_uLobbyVisits == 1)
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), m_uStep = 2;
			else
			{
				oSelectionCheck(scene.Get2PlayersMode() == m_bTwoPlayersBefore, "back before a press keeps the mode");
				_Return(frame + 1), m_uStep = 2;
			}
		}

		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oIGameState* m_pTop = nullptr;
		unsigned m_uTopFrame = 0;
		unsigned m_uStep = 0;
		unsigned m_uAfterPlay = 0;
		bool m_bAnswered = false, m_bAnsweredOk = false, m_bQuestionSeen = false;
		unsigned m_uDifficultyVisits = 0;
		unsigned m_uCostumeVisits = 0;
		unsigned m_uLobbyVisits = 0;
		oSK7GameDifficulty::EType m_eDifficultyBefore = oSK7GameDifficulty::Easy;
		bool m_bTwoPlayersBefore = false;
		bool m_bSkinCaptured = false;
		bool m_bLoadingSeen = false;
		bool m_bPlayed = false;
		std::string m_sCapture;
	};
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCSelectionTestGame, 0x7E5A0D10, 1280, 720)

namespace
{
	// The progress drawing of play's blocking load: every fifth report, 50 ms
	// apart, as a machine that loads at a steady pace would draw it.
	long long s_iProgressNow = 0;
	long long oSelectionProgressClock() { return s_iProgressNow += 10000; }

	void SelectionRoadRun()
	{
		s_oSeen = oSSelectionSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("SelectionRoad"), oCSelectionTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		oCSelectionPlayer player(harness);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		s_iProgressNow = 0;
		oIRenderWindow::SetProgressClock(&oSelectionProgressClock);
		oIRenderWindow::_ResetProgressClock();
		oSGameHarnessRun const& run = harness.Run();
		oIRenderWindow::SetProgressClock(nullptr);
		oIRenderWindow::_ResetProgressClock();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oSeen.m_bLimitHit) << "the road did not end by itself";
		std::vector<std::string> const expected = {"main menu", "difficulty", "costumes", "difficulty", "costumes", "lobby", "costumes",
			"lobby", "main menu", "loading screen", "play", "pause menu", "pause quit question", "main menu", "new game question", "main menu", "quit question"};
		EXPECT_EQ(s_oSeen.m_asTrace, expected);
		EXPECT_EQ(s_oSeen.m_asChecks, std::vector<std::string>()) << "checks that failed on the way";
		EXPECT_EQ(s_oSeen.m_uIconFramesShownAtCapture, 1u) << "one icon frame at a time";
		EXPECT_EQ(s_oSeen.m_uGlErrors, 0u);
		for (char const* name : {"DifficultySelect", "SkinSelect", "Lobby", "LoadingScreen"})
		{
			auto const found = s_oSeen.m_aFrames.find(name);
			ASSERT_NE(found, s_oSeen.m_aFrames.end()) << name << " read back";
			ASSERT_EQ(s_oSeen.m_uWidth, 1280u);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + name + ".png", found->second, s_oSeen.m_uWidth,
				s_oSeen.m_uHeight, 3, 0.005))
				<< name;
		}
	}
} // namespace

TEST(SelectionRoad, DifficultyCostumesLobbyAndTheLoadingScreen) { oGAME_HARNESS_ISOLATED(SelectionRoadRun); }
