// The whole main road of TarnGame, headless: the game harness runs the game
// object and root state that TarnGame runs, on a copy of the cooked
// TarnResources/, at 1280 x 720 on a clock of 1/60 s a frame, and plays it
// as a player would with keys pushed as SDL events: each of the four intro
// clips skipped with Space once it may be (after 1 s), the press-start
// screen answered with Return, "Play" of the main menu taken with Return,
// and Return on each screen of the new-game chain (Medium, the costumes
// shown, one player); the chain leaves, the main menu is on top a frame,
// and the play state starts the first play level behind the loading screen; 120 frames later the frame is
// read back (no GL error) and matches Data/MainRoad.png (within 3 a channel,
// at most 0.5 % of pixels off; rewritten only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='MainRoad.*'
// ), and a second run must give the same frame within the golden's own
// tolerance: the progress drawing of the blocking loads reads a clock that
// stands still, or the real time a load takes would add frames, and with
// them time to the wind that bends the level's grass (across the
// field, far past the tolerance). The tolerance is for Mesa's shader disk cache: with it warm, the
// second run's frame differs from the first by at most 2 levels in some 50
// pixels of the far grass by the right gate post (with
// MESA_SHADER_CACHE_DISABLE=true they are equal); no
// uninitialised target or shader value was found behind it. Then Up is held
// for a second and the hero walks away from where it stood (more than half a
// metre on the ground). Then every menu entry is taken once, with keys in
// the first run and with a virtual pad in the second (attached as Up is
// held, found by the input module meanwhile; Start, the pad's Down, A and
// B): the pause menu's "Options" (closed with Cancel back to the pause
// menu) and "Back to menu" (behind the main menu's back loading screen); in
// the main menu, where "Continue" is shown and marked now that play has
// saved, "Settings" and "Credits" (each closed with Cancel back to the main
// menu, the mark kept on the entry), "New game", which asks before it loses
// the save (answered no), and "Quit", which asks too (answered yes, with
// Left and Return): the stack empties and the game ends with 0. The
// trace holds the intros, the root's sub-states in order and the states met
// on top.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "ConsolesEngine/oEngagementGs.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "MenuQuestions.h"
#include "VirtualPad.h"
#include "Support/TestPng.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "GameEntity/oEntity.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uPlayFrames = 120;
	constexpr unsigned c_uFrameLimit = 2400;

	struct oSRoadSeen
	{
		std::vector<std::string> m_asTrace;
		std::vector<int> m_aiRootStates;
		unsigned m_uIntros = 0;
		unsigned m_uCaptureFrame = 0;
		bool m_bLimitHit = false;
		// The hero's feet before and after Up was held; whether it was found.
		oCVec3 m_v3HeroBefore, m_v3HeroAfter;
		bool m_bHeroSeen = false;
		bool m_bPadAttached = false;
	};
	oSRoadSeen s_oRoad;

	// A pad button as the player presses it: down at a frame, up two frames
	// later, on the virtual pad of the second run.
	struct oSPadPress
	{
		unsigned m_uFrame;
		SDL_GameControllerButton m_eButton;
		bool m_bDown;
	};

	// What the player does, from what is on top of the stack.
	class oCRoadPlayer
	{
	public:
		explicit oCRoadPlayer(bool pad) : m_bPad(pad) {}
		~oCRoadPlayer()
		{
			if (m_pPad != nullptr)
				SDL_JoystickClose(m_pPad);
		}

		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			for (size_t i = 0; i < m_aPad.size();)
				if (m_aPad[i].m_uFrame == frame)
				{
					SDL_JoystickSetVirtualButton(m_pPad, m_aPad[i].m_eButton, m_aPad[i].m_bDown ? 1 : 0);
					m_aPad.erase(m_aPad.begin() + long(i));
				}
				else
					++i;
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			if (!game)
				return;
			oCGameStateStack& stack = game->GetStateStack();
			if (oCK7RootGs* root = dynamic_cast<oCK7RootGs*>(stack.GetBottom()))
			{
				s_oRoad.m_aiRootStates.assign(1, 0);
				for (oSK7Call const& call : root->m_oStateCalls.GetCalls())
					s_oRoad.m_aiRootStates.push_back(int(call.m_fValue));
				if (frame > c_uFrameLimit && !s_oRoad.m_bLimitHit)
				{
					s_oRoad.m_bLimitHit = true;
					root->AskPopThisStateRec();
				}
			}
			oIGameState* top = stack.GetTop();
			if (top != m_pTop)
			{
				m_pTop = top;
				m_uTopFrame = frame;
				_Entered(top, frame);
			}
			if (m_oKeys.IsIdle() && m_aPad.empty() && top)
				_Act(*top, frame - m_uTopFrame, frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		// The menu entries after play: keys, or the pad's buttons once it is
		// attached.
		enum class oEInput
		{
			Down,
			Validate,
			Cancel,
			Pause,
			Up,
		};
		void _Input(unsigned frame, oEInput input)
		{
			if (m_pPad != nullptr)
			{
				static SDL_GameControllerButton const c_aeButtons[] = {
					SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
					SDL_CONTROLLER_BUTTON_DPAD_UP};
				m_aPad.push_back({frame, c_aeButtons[unsigned(input)], true});
				m_aPad.push_back({frame + 2, c_aeButtons[unsigned(input)], false});
				return;
			}
			static SDL_Scancode const c_aeScancodes[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP};
			static SDL_Keycode const c_aiKeys[] = {SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_UP};
			_Press(frame, c_aeScancodes[unsigned(input)], c_aiKeys[unsigned(input)]);
		}
		void _Entered(oIGameState* top, unsigned frame)
		{
			m_uStep = 0;
			if (!top)
				return;
			if (oCVideoGs* video = dynamic_cast<oCVideoGs*>(top))
			{
				++s_oRoad.m_uIntros;
				s_oRoad.m_asTrace.push_back("intro " + std::string(video->GetVideo() ? "playing" : "missing"));
			}
			else if (dynamic_cast<oCEngagementGs*>(top))
				s_oRoad.m_asTrace.push_back("press start");
			else if (dynamic_cast<oCK7MainMenuGs*>(top))
				s_oRoad.m_asTrace.push_back(m_bPlayed ? "main menu again" : "main menu");
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(top))
				s_oRoad.m_asTrace.push_back("difficulty");
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(top))
				s_oRoad.m_asTrace.push_back("costumes");
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				s_oRoad.m_asTrace.push_back("lobby");
			else if (dynamic_cast<oCK7PlayGs*>(top))
			{
				s_oRoad.m_asTrace.push_back("play");
				m_bPlayed = true;
				s_oRoad.m_uCaptureFrame = frame + c_uPlayFrames;
			}
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				s_oRoad.m_asTrace.push_back("pause menu");
			else if (dynamic_cast<oCK7GameOptionsMenuGs*>(top))
				s_oRoad.m_asTrace.push_back("options");
			else if (dynamic_cast<oCK7GameCreditsGs*>(top))
				s_oRoad.m_asTrace.push_back("credits");
			else if (dynamic_cast<oCModalSystemMessageGs*>(top))
			{
				oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top->GetParentState());
				bool const quit = menu && menu->GetHighlightedFrame() == menu->GetFrame(oCK7MainMenuGs::QuitEntry);
				s_oRoad.m_asTrace.push_back(oCQuitAnswerer::IsPauseQuit(*top) ? "pause quit question" : quit ? "quit question"
																											 : "new game question");
			}
			if (dynamic_cast<oCK7MainMenuGs*>(top) && m_bPlayed)
				++m_uMenuAfterPlay;
		}
		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (dynamic_cast<oCK7MainMenuGs*>(&top) && !m_bPlayed && since >= 30 && m_uStep == 0)
				// The first entry: Play.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN), m_uStep = 1;
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since >= 30 && m_uStep == 0)
				// The new-game chain as it opens: Medium, the costumes shown, one player.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN), m_uStep = 1;
			else if (dynamic_cast<oCK7MainMenuGs*>(&top) && m_bPlayed && since >= 30)
			{
				// The game has saved: Continue is shown and marked when the
				// menu comes back from play; back from another screen the
				// mark stays on the entry left from. Settings (two Downs,
				// Chapters skipped), Credits (one), New game (two Ups: it
				// asks, and the answer is no), then Quit (three Downs; its
				// question is answered yes).
				static char const* const c_aszVisits[] = {"DDV", "DV", "UUV", "DDDV"};
				unsigned const visit = m_uMenuAfterPlay - 1;
				if (visit < 4 && c_aszVisits[visit][m_uStep] != 0)
				{
					char const key = c_aszVisits[visit][m_uStep++];
					_Input(frame + 1, key == 'D' ? oEInput::Down : key == 'U' ? oEInput::Up
																			  : oEInput::Validate);
				}
			}
			else if (dynamic_cast<oCK7PlayGs*>(&top) && frame >= s_oRoad.m_uCaptureFrame + 5 && m_uStep < 2)
			{
				// After the frame is read back: Up held for a second moves
				// the hero, then Escape.
				oCEntity const* hero = _Hero();
				if (m_uStep == 0)
				{
					s_oRoad.m_bHeroSeen = hero != nullptr;
					if (hero)
						s_oRoad.m_v3HeroBefore = hero->GetPosition();
					m_oKeys.Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP, 60);
					// The pad comes now: the input module finds it while Up is held.
					if (m_bPad)
					{
						m_pPad = oTarnAttachVirtualPad("Road pad");
						s_oRoad.m_bPadAttached = m_pPad != nullptr;
					}
				}
				else
				{
					if (hero)
						s_oRoad.m_v3HeroAfter = hero->GetPosition();
					_Input(frame + 1, oEInput::Pause);
				}
				++m_uStep;
			}
			else if (dynamic_cast<oCK7PauseMenuGs*>(&top) && m_bPauseOptionsDone)
				m_oQuit.QuitFromPause(top, since, frame, m_oKeys);
			else if (dynamic_cast<oCK7PauseMenuGs*>(&top) && since >= 20 && m_uStep < 3)
			{
				// Options first, two Downs away, then Quit.
				_Input(frame + 1, m_uStep < 2 ? oEInput::Down : oEInput::Validate);
				m_bPauseOptionsDone = ++m_uStep == 3;
			}
			else if ((dynamic_cast<oCK7GameOptionsMenuGs*>(&top) || dynamic_cast<oCK7GameCreditsGs*>(&top) ||
						 dynamic_cast<oCModalSystemMessageGs*>(&top)) &&
					 since >= 40 && m_uStep == 0)
				_Input(frame + 1, oEInput::Cancel), m_uStep = 1;
		}

		// Brannic, the player's hero.
		static oCEntity const* _Hero()
		{
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			oCK7RootGs* root = game ? dynamic_cast<oCK7RootGs*>(game->GetStateStack().GetBottom()) : nullptr;
			return root ? root->GrabK7Scene().GrabBrannic().m_pEntity : nullptr;
		}

		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		std::vector<oSPadPress> m_aPad;
		SDL_Joystick* m_pPad = nullptr;
		bool m_bPad;
		oIGameState* m_pTop = nullptr;
		unsigned m_uTopFrame = 0;
		unsigned m_uStep = 0;
		// The pause menu's Options seen: the next pause quits.
		bool m_bPauseOptionsDone = false;
		unsigned m_uMenuAfterPlay = 0;
		bool m_bPlayed = false;
	};
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCRoadTestGame, 0x7E5A0118, 1280, 720)

namespace
{
	// No progress drawing: it would come as often as the machine is slow.
	long long oRoadProgressClock() { return 0; }

	// The first run's frame, for the second run to match exactly: named
	// after the test process whose children both runs are, so that runs of
	// other checkouts at the same time keep to their own.
	std::string oRoadFramePath(pid_t process)
	{
		return (std::filesystem::temp_directory_path() / ("TarnMainRoad-frame-" + std::to_string(process) + ".png")).string();
	}

	void MainRoadRun(bool second)
	{
		// The clips' music plays into the runtime's buffer output.
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_oRoad = oSRoadSeen();
		oCRoadPlayer player(second);
		oCGameHarness harness(oCGameHarness::MakeRoot(second ? "MainRoad2" : "MainRoad"), oCRoadTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_asSwitches.push_back("-loc=EN");
		// Drawn small but for the frame read back and the 30 before it, as a
		// player may size the window (the golden is of that road).
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_oBeforeSwap = [&](unsigned frame) {
			player.Frame(frame);
			harness.m_uCaptureFrame = s_oRoad.m_uCaptureFrame;
		};
		oIRenderWindow::SetProgressClock(&oRoadProgressClock);
		oIRenderWindow::_ResetProgressClock();
		oSGameHarnessRun const& run = harness.Run();
		oIRenderWindow::SetProgressClock(nullptr);
		oIRenderWindow::_ResetProgressClock();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oRoad.m_bLimitHit) << "the road did not end by itself";
		EXPECT_EQ(s_oRoad.m_uIntros, 4u);
		EXPECT_EQ(s_oRoad.m_aiRootStates, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
		std::vector<std::string> const expected = {"intro playing", "intro playing", "intro playing", "intro playing", "press start", "main menu",
			"difficulty", "costumes", "lobby", "main menu", "play", "pause menu", "options", "pause menu", "pause quit question", "main menu again", "options", "main menu again", "credits", "main menu again",
			"new game question", "main menu again", "quit question"};
		EXPECT_EQ(s_oRoad.m_asTrace, expected);
		EXPECT_EQ(s_oRoad.m_bPadAttached, second) << "the second run's menus are driven by the pad";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(s_oRoad.m_bHeroSeen) << "the first play level's hero";
		oCVec3 const walked = s_oRoad.m_v3HeroAfter - s_oRoad.m_v3HeroBefore;
		EXPECT_GT(std::sqrt(walked.m_fX * walked.m_fX + walked.m_fZ * walked.m_fZ), 0.5f)
			<< "Up held for a second moves the hero from its spawn";
		ASSERT_EQ(run.m_uWidth, 1280u);
		ASSERT_EQ(run.m_uHeight, 720u);
		if (!second)
		{
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/MainRoad.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005))
				<< "first run, play level, frame " << s_oRoad.m_uCaptureFrame << " (" << c_uPlayFrames << " after play came)";
			EXPECT_TRUE(oTestWritePng(oRoadFramePath(getppid()), run.m_aRgba, run.m_uWidth, run.m_uHeight));
			return;
		}
		std::vector<uint8_t> first;
		unsigned w = 0, h = 0;
		ASSERT_TRUE(oTestReadPng(oRoadFramePath(getppid()), first, w, h));
		::testing::AssertionResult const same = oTestMatchFramesWithin(first, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005);
		if (!same)
			oTestWritePng(oTestGotPngPath(oRoadFramePath(getppid())), run.m_aRgba, run.m_uWidth, run.m_uHeight);
		EXPECT_TRUE(same) << "two runs, one frame: second run, play level, frame " << s_oRoad.m_uCaptureFrame << "; the first run's frame "
						  << oRoadFramePath(getppid()) << ", the second's " << oTestGotPngPath(oRoadFramePath(getppid()));
	}
	void MainRoadFirst() { MainRoadRun(false); }
	void MainRoadSecond() { MainRoadRun(true); }
} // namespace

TEST(MainRoad, FromTheIntrosToPlayAndBack)
{
	oGAME_HARNESS_ISOLATED(MainRoadFirst);
	oGAME_HARNESS_ISOLATED(MainRoadSecond);
	// A failed road keeps both runs' frames (their paths are in its messages).
	std::error_code ignored;
	if (!::testing::Test::HasFailure())
		std::filesystem::remove(oRoadFramePath(getpid()), ignored);
}
