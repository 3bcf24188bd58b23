// The whole game as a player starts it, over several processes: each run
// is a CTest entry of its own (one process), all on one user-data folder
// (<temp>/TarnWholeGame-<uid>-<tree>/, one per source tree), through the game harness at 320 x 180,
// 1/60 s a frame, on the keyboard:
// 1. First start (the folder emptied first): the intros skipped by Space,
//    press start answered by Return, the main menu with "New game" marked
//    (frame: Data/WholeGame-MainMenu.png); every entry tried once:
//    "Settings" opens the options and Escape brings the menu back,
//    "Credits" rolls them (frame 60 of the roll: Data/WholeGame-Credits.png)
//    and Escape brings the menu back, "Quit" asks and No keeps the game;
//    then "New game", Down to Hard, the first costume, one player: the
//    first play level with its HUD (frame: Data/WholeGame-FirstLevel.png).
//    Escape, "Quit" to the main menu, "Quit" the game.
// 2. A new process: "Continue", the lobby, the courtyard at run 1's
//    checkpoint. Brannic runs Right, then Up into the gate's zone: the
//    gate's cinematic plays through, not skipped, each subtitled line in the
//    trace (frame of the first line: Data/WholeGame-GateLine.png); play
//    comes back and the pursuer comes to stand within 3 m of Brannic; Tab
//    gives Gorvald the keys, R orders the dog (no enemy in the level: he
//    barks), Tab gives Brannic the keys back. Then he runs up the road
//    beyond the gate into the arena, whose entrance starts the first wave;
//    he fights the three waves on the keys (RoadFight.h) until the exit
//    gate opens (frame: Data/WholeGame-ArenaOpen.png), the cleared arena
//    saved (the save and its result in the trace, the heroes' hit points
//    as saved). Escape, "Quit", "Quit". Frames nobody reads are drawn in the
//    harness's draft window (runs 2 and 3).
// 3. A new process: "Continue" is marked first; the lobby; play resumes at
//    run 2's checkpoint in the cleared arena with the difficulty, costume
//    and badges of run 1, the heroes' hit points and the progression's
//    stored bytes those of run 2's last save (frame:
//    Data/WholeGame-Continue.png). Brannic runs south out of the ring's gap
//    (the way on from the cleared arena: the world map offers the second
//    chapter only once it was reached): the quarry loads at its first
//    checkpoint ("CheckPoint_Quarry"), where the game saves; M opens the
//    game menu, Page Down its world map, which offers both chapters, the
//    first done; M closes it. Escape, "Quit", "Quit". The folder then holds
//    that save (the heroes' records with it) for a run in the second chapter.
// 5. Run after run 1 (before run 2 moves the save to the arena): "Continue"
//    again, play resumes at the same checkpoint in
//    the courtyard; a second pad joins (RoadCoop.h), Brannic keeps the keys
//    and Gorvald takes the pad, each runs to his own point, both in the one
//    camera's view more than 4 m apart (frame: Data/WholeGame-Coop.png);
//    the second player leaves, the partner AI takes Gorvald back and he
//    comes back within 4 m of Brannic. Escape, "Quit", "Quit".
// Run 4 (the second chapter) starts from what run 3 leaves.
// Each run's trace (the states that come on top, the entries marked, the
// saves with their result) equals its section of Data/WholeGame.trace;
// every frame within 3 a channel, at most 0.5 % of the pixels off, no GL
// error. Rewrite the frames and the trace only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='WholeGame.*'
// (run 1, then 5, 2 and 3).

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CinematicGame/oCinematicGo.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "RoadTrace.h"
#include "MenuQuestions.h"
#include "RoadCoop.h"
#include "RoadFight.h"
#include "RoadWalk.h"
#include "RoadPlayer.h"
#include "RoadSaves.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"

namespace
{
	constexpr unsigned c_uWholeWidth = 320;
	constexpr unsigned c_uWholeHeight = 180;
	// Frames a run may take before the road gives up (run 2 fights the arena's waves).
	constexpr unsigned c_uWholeFrameLimit = 5000, c_uWholeArenaFrameLimit = 16000;
	// Where each player runs in co-op: Brannic west on the keys, Gorvald
	// east on the pad, about 6 m apart; frames after both arrived before the
	// frame is read back (the camera at rest), and the partner's frames to
	// come back once the second player left.
	oCVec3 const c_v3WholeCoopBrannic(2.f, 0.f, 2.f);
	oCVec3 const c_v3WholeCoopGorvald(7.5f, 0.f, -0.5f);
	constexpr unsigned c_uWholeCoopLook = 30;
	constexpr unsigned c_uWholeCatchUp = 120;
	// Run 2's walk: Right until in line with the gate, then Up into its zone.
	constexpr float c_fWholeGateX = 2.8f;
	constexpr float c_fWholePursuerNear = 3.f; // [Units: m]
	// Then up the road: north along its middle, through the gate when still
	// south of it, into the arena's zone (27 m north, 1.5 m deep).
	constexpr float c_fWholeThroughGateZ = 6.f;
	oCVec3 const c_v3WholeGateMiddle(0.f, 0.f, c_fWholeThroughGateZ), c_v3WholeArenaZone(0.f, 0.f, 29.5f);
	// The arena's milestone read back this long after its exit gate opens;
	// the steps' patience (frames).
	constexpr unsigned c_uWholeGateLook = 40, c_uWholeArenaWalk = 1800, c_uWholeWaves = 9000, c_uWholeSaveWait = 600;
	// Run 3: south out of the cleared arena's gap into the quarry; frames a
	// menu stands before its key, and for the quarry.
	oCVec3 const c_v3WholeBeforeGap(0.f, 0.f, -11.f), c_v3WholeThroughGap(0.f, 0.f, -17.5f);
	constexpr unsigned c_uWholeMenuWait = 30, c_uWholeQuarryWait = 1200;
	oCUInt2 const c_oWholeDraft(160, 90);

	// One folder per user and per source tree: two trees' runs on one
	// machine never share (or damage) each other's saves.
	std::string oWholeUserData()
	{
		std::string const tree = TARN_TEST_DATA;
		return (std::filesystem::temp_directory_path() /
				   ("TarnWholeGame-" + std::to_string(getuid()) + "-" + std::to_string(std::hash<std::string>()(tree) % 1000000)))
				   .string() +
			   "/";
	}
	std::string oWholeExpectedPath() { return oWholeUserData() + "expected-progression.bin"; }
	// The heroes' hit points as the last slot save stored them.
	std::string oWholeHeroesPath() { return oWholeUserData() + "expected-heroes.txt"; }
	std::string oWholePoints(float current, float max)
	{
		char text[48];
		std::snprintf(text, sizeof(text), "%.1f of %.1f", double(current), double(max));
		return text;
	}
	std::string oWholeTracePath() { return std::string(TARN_TEST_DATA) + "/WholeGame.trace"; }

	// The run's section of the trace file: the lines after "# run <n>" up
	// to the next "# run" line.
	std::vector<std::string> oWholeSection(std::string const& text, unsigned run)
	{
		std::vector<std::string> out;
		std::istringstream in(text);
		bool inside = false;
		for (std::string line; std::getline(in, line);)
		{
			if (line.rfind("# run ", 0) == 0)
				inside = line == "# run " + std::to_string(run);
			else if (inside && !line.empty())
				out.push_back(line);
		}
		return out;
	}
	// The file with the run's section replaced (appended when missing), runs in order.
	std::string oWholeWithSection(std::string const& text, unsigned run, std::vector<std::string> const& lines)
	{
		std::string out;
		for (unsigned other : {1u, 2u, 3u, 5u})
		{
			std::vector<std::string> const section = other == run ? lines : oWholeSection(text, other);
			if (section.empty())
				continue;
			out += "# run " + std::to_string(other) + "\n";
			for (std::string const& line : section)
				out += line + "\n";
		}
		return out;
	}

	struct oSWholeFrame
	{
		std::string m_sName;
		std::vector<uint8_t> m_aRgba;
		unsigned m_uWidth = 0, m_uHeight = 0;
	};

	class oCWholePlayer
	{
	public:
		oCWholePlayer(unsigned run, oCGameHarness& harness)
			: m_bContinued(run != 1), m_bCoop(run == 5), m_bGate(run == 2), m_bTravel(run == 3), m_uRun(run), m_rHarness(harness),
			  m_oStack{run == 2 ? c_uWholeArenaFrameLimit : c_uWholeFrameLimit}
		{
			// What the last run saved, read before this run's own saves
			// rewrite the files.
			m_sExpected = oRoadReadFile(oWholeExpectedPath());
			m_sExpectedHeroes = oRoadReadFile(oWholeHeroesPath());
		}

		std::vector<std::string> m_asTrace;
		std::vector<oSWholeFrame> m_aFrames;
		unsigned m_uGlErrors = 0;

		void Frame(unsigned frame)
		{
			if (m_uCaptureFrame && frame == m_uCaptureFrame)
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				m_aFrames.push_back({m_sCapture, run.m_aRgba, run.m_uWidth, run.m_uHeight});
				m_uGlErrors += run.m_uGlErrors;
				m_uCaptureFrame = 0;
			}
			m_oKeys.Frame(frame);
			// Run 5 comes between runs 1 and 2 and keeps run 1's files.
			m_oSaves.Frame(m_bCoop ? std::string() : oWholeExpectedPath());
			m_oStack.Play(
				frame, m_uStep, [&](oIGameState* top) { _Entered(top); }, [&](oIGameState& top, unsigned since) { _Act(top, since, frame); });
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		enum class EMenu
		{
			Look,
			Settings,
			Credits,
			Quit,
			NewGame,
			Leaving,
		};

		void _Trace(std::string const& text) { m_asTrace.push_back(text); }
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }
		void _Capture(unsigned frame, char const* name)
		{
			m_sCapture = name;
			m_uCaptureFrame = frame + 2;
			m_rHarness.m_uCaptureFrame = m_uCaptureFrame;
		}

		static std::string _Marked(oCK7MainMenuGs const& menu)
		{
			static char const* const names[] = {"Continue", "New game", "Chapters", "Settings", "Credits", "Quit", "debug"};
			for (unsigned entry = 0; entry < oCK7MainMenuGs::EntryCount; ++entry)
				if (menu.GetHighlightedFrame() && menu.GetHighlightedFrame() == menu.GetFrame(oCK7MainMenuGs::EEntry(entry)))
					return names[entry];
			return "nothing";
		}

		void _Entered(oIGameState* top)
		{
			if (dynamic_cast<oCK7MainMenuGs*>(top))
				_Trace("main menu");
			else if (dynamic_cast<oCK7GameOptionsMenuGs*>(top))
				_Trace("options");
			else if (dynamic_cast<oCK7GameCreditsGs*>(top))
				_Trace("credits");
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(top))
				_Trace("difficulty");
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(top))
				_Trace("costumes");
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				_Trace("lobby");
			else if (dynamic_cast<oCK7PlayGs*>(top))
				_Trace("play");
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				_Trace("pause menu");
			else if (dynamic_cast<oCK7GameMenuGs*>(top))
				_Trace("game menu");
			else if (dynamic_cast<oCModalSystemMessageGs*>(top))
				_Trace("question");
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			// The menu's own Quit question, in run 1's first visit: No.
			if (oCModalSystemMessageGs* box = dynamic_cast<oCModalSystemMessageGs*>(&top);
				box && m_eMenu == EMenu::Quit && oCQuitAnswerer::IsMainMenuQuit(*box))
			{
				if (since == 30 && m_oKeys.IsIdle())
				{
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
					m_eMenu = EMenu::NewGame;
				}
				return;
			}
			if (m_oQuit.Act(top, since, frame, m_oKeys) || !m_oKeys.IsIdle())
				return;
			if (oCK7GameMenuGs* menu = dynamic_cast<oCK7GameMenuGs*>(&top))
			{
				_ActInGameMenu(*menu, since, frame);
				return;
			}
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7GameOptionsMenuGs*>(&top) && since == 40)
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			else if (dynamic_cast<oCK7GameCreditsGs*>(&top))
			{
				if (since == 1)
					_Capture(frame + 57, "WholeGame-Credits");
				else if (since == 70)
					_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top) && since == 30)
			{
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
				_Press(frame + 12, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since == 30)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(since, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		// One key a visit, each once the menu has stood still for half a second.
		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive() || menu.GrabBackLoadingScreen().IsActive() || m_uStep > 0 || frame < m_uNotBefore)
				return;
			m_uStep = 1;
			// The mark moves a few frames after its key.
			m_uNotBefore = frame + 15;
			if (m_bPlayed || m_bContinued)
			{
				if (!m_bLeaveTraced)
				{
					m_bLeaveTraced = m_bPlayed;
					m_eMenu = EMenu::Leaving;
					_Trace("menu: " + std::string(menu.HasSave() ? "a save" : "no save") + ", " + _Marked(menu) + " marked");
				}
				if (m_bContinued && !m_bPlayed)
				{
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
					m_eMenu = EMenu::Look;
					return;
				}
				// Down to Quit, then Return; m_oQuit answers yes.
				_Press(frame + 1, _Marked(menu) == "Quit" ? SDL_SCANCODE_RETURN : SDL_SCANCODE_DOWN, _Marked(menu) == "Quit" ? SDLK_RETURN : SDLK_DOWN);
				m_uStep = 0;
				return;
			}
			std::string const marked = _Marked(menu);
			switch (m_eMenu)
			{
			case EMenu::Look:
				_Trace("menu: " + std::string(menu.HasSave() ? "a save" : "no save") + ", " + marked + " marked");
				_Capture(frame, "WholeGame-MainMenu");
				_Press(frame + 10, SDL_SCANCODE_DOWN, SDLK_DOWN);
				m_eMenu = EMenu::Settings;
				m_uStep = 0;
				m_uNotBefore = frame + 30;
				return;
			case EMenu::Settings:
			case EMenu::Credits:
			case EMenu::Quit:
			{
				char const* const wanted = m_eMenu == EMenu::Settings ? "Settings" : m_eMenu == EMenu::Credits ? "Credits"
																											   : "Quit";
				if (marked != wanted)
				{
					// Back from a child the mark stays where it was: one more Down.
					_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
					m_uStep = 0;
					return;
				}
				_Trace(marked + " marked");
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				if (m_eMenu != EMenu::Quit)
					m_eMenu = m_eMenu == EMenu::Settings ? EMenu::Credits : EMenu::Quit;
				return;
			}
			case EMenu::NewGame:
				if (marked != "New game")
				{
					_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP);
					m_uStep = 0;
					return;
				}
				_Trace("New game marked");
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_eMenu = EMenu::Leaving;
				return;
			case EMenu::Leaving:
				return;
			}
		}

		void _ActInPlay(unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (!scene || scene->GrabLoadingScreen().IsActive() || !scene->IsHudBuilt())
			{
				// No key held through a level change.
				m_oWalk.Stop();
				return;
			}
			if (!m_bPlayed && since >= 90)
			{
				m_bPlayed = true;
				oCK7PlayerProgression const& p = scene->GetProgression();
				_Trace(std::string(m_bContinued ? "continued" : "new game") + ": difficulty " + oSK7GameDifficulty::GetLabel(p.m_eDifficulty).GetPtr() +
					   ", costume " + std::to_string(unsigned(p.GetCostume(false))) + ", badges " + std::to_string(p.m_uBadges) + ", " +
					   (scene->Get2PlayersMode() ? "two players" : "one player"));
				if (m_bContinued)
				{
					oCK7GameSave const* save = scene->GetGameSave();
					std::string const saver = m_bTravel ? "run 2" : "run 1";
					_Trace(std::string("the progression ") +
						   (save && oRoadStoredBytes(save->m_oPlayerProgression) == m_sExpected ? "as " + saver + " saved it" : "differs from " + saver + "'s save"));
					if (m_bTravel)
					{
						std::string const live = _LiveHeroes(*scene);
						_Trace("the heroes' hit points " + std::string(live == m_sExpectedHeroes ? "as run 2 saved them: " : "differ from run 2's save: ") + live);
					}
				}
				// Run 3's frame planned a full-size window's time ahead.
				if (!m_bCoop && !m_bGate)
					_Capture(m_bTravel ? frame + m_rHarness.m_uFullSizeFrames : frame, m_bContinued ? "WholeGame-Continue" : "WholeGame-FirstLevel");
				m_uCoopFrom = frame;
			}
			else if (m_bPlayed && m_bCoop && m_uCoopStep != c_uCoopDone)
				_ActInCoop(*scene, frame);
			else if (m_bPlayed && m_bGate && m_uGateStep != c_uCoopDone)
				_ActAtTheGate(*scene, frame);
			else if (m_bPlayed && m_bGate && m_uArenaStep != c_uCoopDone)
				_ActInTheArena(*scene, frame);
			else if (m_bPlayed && m_bTravel && m_uTravelStep != c_uCoopDone)
				_ActTravelling(*scene, frame);
			else if (m_bPlayed && m_oKeys.IsIdle() && !m_uCaptureFrame && !m_bPaused)
			{
				m_bPaused = true;
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
		}

		// Run 5: a second pad joins, both run apart under the one camera, the
		// second player leaves and the partner comes back. A step that does
		// not end in time says so and the run goes on to the pause menu.
		void _ActInCoop(oCK7GameScene& scene, unsigned frame)
		{
			oCK7EntityCpntHeroController* gorvald = scene.GrabGorvald().m_pController;
			oCEntity* brannic = scene.GrabBrannic().m_pEntity;
			if (!gorvald || !brannic)
				return;
			auto give_up = [&](char const* what) {
				_Trace(what);
				m_oWalk.Stop();
				m_oCoop.Stick(0.f, 0.f);
				m_uCoopStep = c_uCoopDone;
			};
			switch (m_uCoopStep)
			{
			case 0: // the heroes settled after the load
				if (frame >= m_uCoopFrom + 30)
					++m_uCoopStep, m_uCoopFrom = frame;
				break;
			case 1:
				if (m_oCoop.Join(scene))
				{
					oCK7EntityCpntHeroController const* second = oCRoadCoop::SecondHero(scene);
					_Trace(std::string("a second pad joins: two players, ") + (second == gorvald ? "Gorvald on the pad" : "Brannic on the pad"));
					m_oWalk.Restart({c_v3WholeCoopBrannic});
					++m_uCoopStep, m_uCoopFrom = frame;
				}
				else if (frame > m_uCoopFrom + 180)
					give_up("no second player");
				break;
			case 2:
			{
				bool const keys = m_oWalk.Frame(scene);
				bool const pad = m_oCoop.WalkTo(scene, &gorvald->GrabEntity(), c_v3WholeCoopGorvald);
				if (keys && pad)
				{
					_Capture(frame + c_uWholeCoopLook - 2, "WholeGame-Coop");
					++m_uCoopStep, m_uCoopFrom = frame + c_uWholeCoopLook;
				}
				else if (frame > m_uCoopFrom + 400)
					give_up("the heroes did not reach their points");
				break;
			}
			case 3: // the frame of both, read as it is taken
				if (frame < m_uCoopFrom)
					break;
				{
					oCVec3 const pb = brannic->GetPosition(), pg = gorvald->GrabEntity().GetPosition();
					oCUInt2 const window(c_uWholeWidth, c_uWholeHeight);
					// Each hero's middle, a metre over his feet.
					bool const both = oCRoadCoop::InView(scene, pb + oCVec3(0.f, 1.f, 0.f), window) &&
									  oCRoadCoop::InView(scene, pg + oCVec3(0.f, 1.f, 0.f), window);
					_Trace(std::string(both ? "both heroes in the camera's view" : "a hero out of the camera's view") +
						   (std::hypot(pg.m_fX - pb.m_fX, pg.m_fZ - pb.m_fZ) > 4.f ? ", more than 4 m apart" : ", within 4 m"));
				}
				++m_uCoopStep, m_uCoopFrom = frame;
				break;
			case 4:
				if (m_oCoop.Leave(scene))
				{
					_Trace("the second player leaves: the partner AI takes Gorvald");
					++m_uCoopStep, m_uCoopFrom = frame;
				}
				else if (frame > m_uCoopFrom + 60)
					give_up("the second player did not leave");
				break;
			case 5:
				if (frame < m_uCoopFrom + c_uWholeCatchUp)
					break;
				{
					oCVec3 const gap = gorvald->GrabEntity().GetPosition() - brannic->GetPosition();
					_Trace(std::string("Gorvald ") + (std::hypot(gap.m_fX, gap.m_fZ) < 4.f ? "back within 4 m of Brannic" : "still far from Brannic") +
						   (gorvald->IsPlayerDriven() ? ", player-driven" : ", on the partner AI"));
				}
				// The pad stays plugged in to the run's end: unplugged, the
				// game would ask for it back.
				m_uCoopStep = c_uCoopDone;
				break;
			}
		}

		template <class T>
		static T* _Find(oCK7GameScene& scene, char const* name)
		{
			return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
		}

		// Run 2: the gate's cinematic played through, the pursuer met, a
		// swap and a dog order. A step that does not end in time says so and
		// the run goes on to the pause menu.
		void _ActAtTheGate(oCK7GameScene& scene, unsigned frame)
		{
			oCK7EntityCpntHeroController* brannic = scene.GrabBrannic().m_pController;
			oCK7EntityCpntHeroController* gorvald = scene.GrabGorvald().m_pController;
			oCK7EntityCpntPipkinController* dog = scene.GetPipkinController();
			oCCinematicGo* cinematic = _Find<oCCinematicGo>(scene, "GateCinematic");
			if (!brannic || !gorvald || !dog || !cinematic)
				return;
			oCEntity& hero = brannic->GrabEntity();
			auto next = [&] {
				++m_uGateStep;
				m_uGateFrom = frame;
				m_bGatePressed = false;
			};
			// The step's key, once, half a second or more into the step.
			auto press_once = [&](unsigned after, SDL_Scancode scancode, SDL_Keycode key, unsigned frames) {
				if (m_bGatePressed || frame < m_uGateFrom + after)
					return false;
				m_bGatePressed = true;
				_Press(frame + 1, scancode, key, frames);
				return true;
			};
			auto give_up = [&](char const* what) {
				_Trace(what);
				m_uGateStep = c_uCoopDone;
			};
			switch (m_uGateStep)
			{
			case 0: // the heroes settled after the load
				if (frame >= m_uCoopFrom + 30)
					next();
				break;
			case 1: // Right held, until in line with the gate
				if (!m_bGatePressed)
				{
					m_bGatePressed = true;
					oGameHarnessPushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
				}
				if (hero.GetPosition().m_fX <= c_fWholeGateX)
				{
					oGameHarnessPushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
					next();
				}
				else if (frame > m_uGateFrom + 400)
				{
					oGameHarnessPushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
					give_up("Brannic did not reach the gate's line");
				}
				break;
			case 2: // Up held, until the cinematic plays
				if (!m_bGatePressed)
				{
					m_bGatePressed = true;
					oGameHarnessPushKey(SDL_SCANCODE_UP, SDLK_UP, true);
				}
				if (cinematic->IsPlayingCinematic() || frame > m_uGateFrom + 600)
					oGameHarnessPushKey(SDL_SCANCODE_UP, SDLK_UP, false);
				if (cinematic->IsPlayingCinematic())
				{
					_Trace("the gate's cinematic starts");
					m_uDialogSeen = scene.GrabHud().m_oDialog.m_aCalls.GetLength();
					next();
				}
				else if (frame > m_uGateFrom + 600)
				{
					char where[96];
					std::snprintf(where, sizeof(where), "the gate's cinematic did not start (Brannic at %.1f %.1f)", double(hero.GetPosition().m_fX),
						double(hero.GetPosition().m_fZ));
					give_up(where);
				}
				break;
			case 3: // its lines as they show, nothing pressed
			{
				auto const& calls = scene.GrabHud().m_oDialog.m_aCalls;
				for (; m_uDialogSeen < calls.GetLength(); ++m_uDialogSeen)
				{
					oSK7HudDialogCall const& call = calls[m_uDialogSeen];
					if (call.m_eKind != oSK7HudDialogCall::Subtitle || !call.m_bTaken || call.m_sText.IsEmpty())
						continue;
					_Trace(std::string("line: ") + call.m_sText.GetPtr());
					if (!m_bLineShot)
					{
						m_bLineShot = true;
						_Capture(frame + 20, "WholeGame-GateLine");
					}
				}
				if (!cinematic->IsPlayingCinematic())
				{
					_Trace("the gate's cinematic ends: play again");
					next();
				}
				else if (frame > m_uGateFrom + 1800)
					give_up("the gate's cinematic did not end");
				break;
			}
			case 4: // the pursuer comes to the hero
			{
				oCEntitySpawnerGo* spawner = _Find<oCEntitySpawnerGo>(scene, "PursuerSpawn");
				oCEntity* pursuer = spawner ? spawner->GetEntity() : nullptr;
				oCVec3 const gap = pursuer ? pursuer->GetPosition() - hero.GetPosition() : oCVec3(1e3f, 0.f, 0.f);
				if (std::hypot(gap.m_fX, gap.m_fZ) < c_fWholePursuerNear)
				{
					_Trace("the pursuer met: within 3 m of Brannic");
					next();
				}
				else if (frame > m_uGateFrom + 900)
					give_up("the pursuer did not come");
				break;
			}
			case 5: // Tab: Gorvald on the keys
				if (press_once(30, SDL_SCANCODE_TAB, SDLK_TAB, 3))
					break;
				if (m_bGatePressed && gorvald->IsPlayerDriven() && !brannic->IsPlayerDriven())
				{
					_Trace("Tab: Gorvald on the keys, Brannic the partner");
					next();
				}
				else if (frame > m_uGateFrom + 150)
					give_up("Tab did not swap the heroes");
				break;
			case 6: // R: the dog's order
				if (press_once(30, SDL_SCANCODE_R, SDLK_r, 2))
					break;
				if (m_bGatePressed && std::string(dog->GetStateName()) == "_AIStateBark")
				{
					_Trace("R: Gorvald orders Pipkin, who barks (no enemy near)");
					next();
				}
				else if (frame > m_uGateFrom + 250)
					give_up("the dog took no order");
				break;
			case 7: // Tab: Brannic back
				if (press_once(60, SDL_SCANCODE_TAB, SDLK_TAB, 3))
					break;
				if (m_bGatePressed && brannic->IsPlayerDriven() && !gorvald->IsPlayerDriven())
				{
					_Trace("Tab: Brannic back on the keys");
					m_uGateStep = c_uCoopDone;
				}
				else if (frame > m_uGateFrom + 200)
					give_up("Tab did not swap the heroes back");
				break;
			}
		}

		// The heroes' hit points, Brannic's then Gorvald's: as the scene
		// holds them, and as a save stored them.
		static std::string _LiveHeroes(oCK7GameScene& scene)
		{
			std::string out;
			for (oCEntity* hero : {scene.GrabBrannic().m_pEntity, scene.GrabGorvald().m_pEntity})
			{
				oCEntityCpntHitPoint const* points = hero ? oCRoadFight::HitPointsOf(*hero) : nullptr;
				out += std::string(out.empty() ? "Brannic " : ", Gorvald ") + (points ? oWholePoints(points->GetHitPoint(), points->GetMaxHitPoint()) : "missing");
			}
			return out;
		}
		static std::string _SavedHeroes(oCK7GameSave const& save)
		{
			std::string out;
			for (unsigned hero = 0; hero < oCK7GameSave::c_uHeroCount; ++hero)
			{
				oSK7SavedHero const& saved = save.m_aoHeroes[hero];
				out += std::string(hero == 0 ? "Brannic " : ", Gorvald ") +
					   (saved.m_bHeld ? oWholePoints(saved.m_oHitPoints.m_fCurrentHitPoint, saved.m_oHitPoints.m_fMaxHitPoint) : "not held");
			}
			return out;
		}
		// A save ended: a slot saved whole keeps its heroes' hit points for the next run.
		void _Saved(std::string const& line)
		{
			if (line != "save Slot: ok")
				return;
			++m_uSlotSaves;
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7GameSave const* save = scene ? scene->GetGameSave() : nullptr;
			if (!save)
				return;
			std::string const heroes = _SavedHeroes(*save);
			if (!m_bCoop)
				std::ofstream(oWholeHeroesPath(), std::ios::binary | std::ios::trunc) << heroes;
			// The saves run 2 and 3 wait for, told with what they hold.
			if ((m_bGate && m_uArenaStep == 3) || (m_bTravel && m_uTravelStep >= 1 && m_uTravelStep != c_uCoopDone))
				_Trace("saved with the heroes' hit points: " + heroes);
		}

		static oIEntityCpnt* _GateCpnt(oCK7GameScene& scene, char const* name)
		{
			oCEntitySpawnerGo* gate = _Find<oCEntitySpawnerGo>(scene, "ArenaExitGate");
			return gate && gate->GetEntity() ? gate->GetEntity()->FindFirstEntityCpnt(oCHashId(name), false) : nullptr;
		}
		static bool _AtCheckpoint(oCK7GameScene& scene, char const* name)
		{
			oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(_Find<oCEntitySpawnerGo>(scene, name));
			return checkpoint && scene.GetCurrentCheckpoint() == checkpoint;
		}

		// Run 2 after the gate: up the road into the arena, its three waves
		// fought on the keys to the open exit gate (the others first, the
		// Captain last), then the cleared arena's save. A step that does not
		// end in time says so and the run goes on to the pause menu.
		void _ActInTheArena(oCK7GameScene& scene, unsigned frame)
		{
			oCEntity* hero = oCRoadWalk::Hero(scene);
			if (!hero)
				return;
			oCEntitySpawnerGo* wavesGo = _Find<oCEntitySpawnerGo>(scene, "GruntSpawner");
			oCEntity* waves = wavesGo ? wavesGo->GetEntity() : nullptr;
			auto next = [&] {
				++m_uArenaStep;
				m_uArenaFrom = frame;
			};
			auto give_up = [&](std::string const& what) {
				_Trace(what);
				m_oWalk.Stop();
				m_oFight.Stop();
				m_uArenaStep = c_uCoopDone;
			};
			switch (m_uArenaStep)
			{
			case 0:
				if (hero->GetPosition().m_fZ < c_fWholeThroughGateZ)
					m_oWalk.Restart({c_v3WholeGateMiddle, c_v3WholeArenaZone});
				else
					m_oWalk.Restart({c_v3WholeArenaZone});
				_Trace("Brannic runs up the road");
				next();
				break;
			case 1: // until the arena is in
				if (waves)
				{
					m_oWalk.Stop();
					_Trace(std::string("the arena in") + (_AtCheckpoint(scene, "CheckPoint_Arena") ? ", CheckPoint_Arena current" : ", its checkpoint not current") +
						   ", " + _LiveHeroes(scene));
					next();
				}
				else if (frame > m_uArenaFrom + c_uWholeArenaWalk)
					give_up("Brannic did not reach the arena");
				else
					m_oWalk.Frame(scene);
				break;
			case 2: // the waves
			{
				std::vector<oCEntity*> fighters, captain;
				static char const* const names[] = {"Wave", "Wave2", "Wave3"};
				for (unsigned w = 0; w < 3; ++w)
				{
					auto* wave = waves ? static_cast<oCK7EntityCpntEnemyWave*>(waves->FindFirstEntityCpnt(oCHashId(names[w]), false)) : nullptr;
					unsigned const bit = 1u << w;
					if (!wave)
						continue;
					if (wave->IsActivated() && !(m_uWavesOn & bit))
					{
						m_uWavesOn |= bit;
						_Trace("wave " + std::to_string(w + 1) + " starts");
					}
					if ((m_uWavesOn & bit) && !(m_uWavesEnded & bit) && wave->IsAllSpawned() && wave->GetAlive().IsEmpty())
					{
						m_uWavesEnded |= bit;
						_Trace("wave " + std::to_string(w + 1) + " ends");
						// A save ended from here on is the cleared arena's.
						if (w == 2)
							m_uSavesBefore = m_uSlotSaves;
					}
					for (oCEntity* enemy : wave->GetAlive())
						if (enemy)
							(enemy->FindFirstEntityCpnt(oCHashId("Lead"), false) ? captain : fighters).push_back(enemy);
				}
				oCEntityCpntHitPoint const* points = oCRoadFight::HitPointsOf(*hero);
				if (oIEntityCpnt const* opened = _GateCpnt(scene, "Opened"); opened && opened->IsActivated())
				{
					m_oFight.Stop();
					_Trace("the exit gate opens, Brannic's hit points " + (points ? oWholePoints(points->GetHitPoint(), points->GetMaxHitPoint()) : "?"));
					_Capture(frame + c_uWholeGateLook - 2, "WholeGame-ArenaOpen");
					next();
				}
				else if (points && points->GetHitPoint() <= 0.f)
					give_up("Brannic falls in the arena");
				else if (frame > m_uArenaFrom + c_uWholeWaves)
					give_up("the waves not fought to their end");
				else
				{
					bool const others = std::any_of(fighters.begin(), fighters.end(), [](oCEntity* e) { return oCRoadFight::IsStanding(*e); });
					m_oFight.Frame(scene, frame, others ? fighters : captain, m_oKeys);
				}
				break;
			}
			case 3: // the frame read, and the cleared arena saved
				if (!m_uCaptureFrame && m_uSlotSaves > m_uSavesBefore)
				{
					_Trace(std::string("the cleared arena saved") + (_AtCheckpoint(scene, "CheckPoint_Arena") ? " at CheckPoint_Arena" : ", its checkpoint not current"));
					m_uArenaStep = c_uCoopDone;
				}
				else if (frame > m_uArenaFrom + c_uWholeSaveWait)
					give_up("no save of the cleared arena");
				break;
			}
		}

		// Run 3 in play: the continue's frame, then south out of the ring's
		// gap as a player leaves the cleared arena; the quarry at its first
		// checkpoint and its save; then M, the world map offering both
		// chapters. A step that does not end in time says so and the run
		// goes on to the pause menu.
		void _ActTravelling(oCK7GameScene& scene, unsigned frame)
		{
			auto give_up = [&](std::string const& what) {
				_Trace(what);
				m_oWalk.Stop();
				m_uTravelStep = c_uCoopDone;
			};
			switch (m_uTravelStep)
			{
			case 0:
				if (m_uCaptureFrame || !m_oKeys.IsIdle())
					break;
				_Trace("Brannic runs south out of the ring's gap");
				m_oWalk.Restart({c_v3WholeBeforeGap, c_v3WholeThroughGap});
				m_uSavesBefore = m_uSlotSaves;
				m_uTravelStep = 1, m_uTravelFrom = frame;
				break;
			case 1: // the quarry comes in behind its loading screen
				if (_Find<oCEntitySpawnerGo>(scene, "QuarryStone"))
				{
					m_oWalk.Stop();
					_Trace(std::string("the quarry in") + (_AtCheckpoint(scene, "CheckPoint_Quarry") ? ", CheckPoint_Quarry current" : ", its checkpoint not current") +
						   ", chapter " + std::to_string(scene.m_uChapter) + ", " + _LiveHeroes(scene));
					m_uTravelStep = 2, m_uTravelFrom = frame;
				}
				else if (frame > m_uTravelFrom + c_uWholeQuarryWait)
					give_up("the quarry did not come");
				else
					m_oWalk.Frame(scene);
				break;
			case 2: // its save, then the game menu
				if (m_uSlotSaves > m_uSavesBefore && m_oKeys.IsIdle())
				{
					_Trace(std::string("the quarry saved") + (_AtCheckpoint(scene, "CheckPoint_Quarry") ? " at CheckPoint_Quarry" : ", its checkpoint not current"));
					_Press(frame + c_uWholeMenuWait, SDL_SCANCODE_M, SDLK_m);
					m_uTravelStep = 3, m_uTravelFrom = frame;
				}
				else if (frame > m_uTravelFrom + c_uWholeSaveWait)
					give_up("no save in the quarry");
				break;
			case 3: // the game menu's own steps
				if (frame > m_uTravelFrom + c_uWholeQuarryWait)
					give_up("the game menu did not open");
				break;
			}
		}

		// Run 3's game menu: Page Down to the world map, its chapters told,
		// M closes it; each key once the page has stood still.
		void _ActInGameMenu(oCK7GameMenuGs& menu, unsigned since, unsigned frame)
		{
			if (!m_bTravel || since < c_uWholeMenuWait || frame < m_uMenuFrom)
				return;
			switch (m_uMenuStep)
			{
			case 0:
				_Trace("on page " + std::to_string(menu.GetCurrentPage()) + ": Page Down");
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				break;
			case 1:
			{
				unsigned offered = 0;
				if (oCUINavigableZone* zone = menu.GetWorldMapZone())
					for (oCUINavigable* entry : zone->GetNavigables())
						offered += entry->IsNavEnabled() ? 1 : 0;
				std::string done;
				for (unsigned i = 0; i < oCK7GameMenuGs::c_uWorldMapEntryCount; ++i)
					if (menu.IsWorldMapEntryMarkedDone(i))
						done += (done.empty() ? ", done: " : " ") + std::to_string(i);
				_Trace("page " + std::to_string(menu.GetCurrentPage()) + ", the world map: " + std::to_string(offered) + " chapters, on " +
					   std::to_string(menu.GetWorldMapHighlighted()) + (menu.IsWorldMapLocked() ? ", locked" : ", open") + done + ": M");
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
				m_uTravelStep = c_uCoopDone;
				break;
			}
			default:
				return;
			}
			++m_uMenuStep;
			m_uMenuFrom = frame + c_uWholeMenuWait;
		}

		static constexpr unsigned c_uCoopDone = 100;

		bool m_bContinued;
		bool m_bCoop;
		bool m_bGate;
		bool m_bTravel;
		unsigned m_uRun;
		oCGameHarness& m_rHarness;
		std::string m_sExpected, m_sExpectedHeroes;
		// Run 2's arena and run 3's travel.
		unsigned m_uArenaStep = 0, m_uArenaFrom = 0, m_uWavesOn = 0, m_uWavesEnded = 0;
		unsigned m_uSlotSaves = 0, m_uSavesBefore = 0;
		oCRoadFight m_oFight;
		unsigned m_uTravelStep = 0, m_uTravelFrom = 0, m_uMenuStep = 0, m_uMenuFrom = 0;
		unsigned m_uGateStep = 0, m_uGateFrom = 0, m_uDialogSeen = 0;
		bool m_bLineShot = false, m_bGatePressed = false;
		oCRoadCoop m_oCoop;
		oCRoadWalk m_oWalk;
		unsigned m_uCoopStep = 0, m_uCoopFrom = 0;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack;
		oCRoadSaveWatch m_oSaves{[this](std::string const& line) {
			_Trace(line);
			_Saved(line);
		}};
		EMenu m_eMenu = EMenu::Look;
		unsigned m_uStep = 0, m_uCaptureFrame = 0, m_uNotBefore = 0;
		bool m_bPlayed = false, m_bPaused = false, m_bLeaveTraced = false;
		std::string m_sCapture;
	};
} // namespace

oROAD_TEST_GAME(oCWholeGameTestGame, 0x7E5A13F1, c_uWholeWidth, c_uWholeHeight)

namespace
{
	void WholeGameRun(unsigned run, std::vector<std::string> const& frames)
	{
		oCGameHarness harness(oCGameHarness::MakeRoot("WholeGame" + std::to_string(run)), oCWholeGameTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		oCWholePlayer player(run, harness);
		harness.m_sUserData = oWholeUserData();
		harness.m_asSwitches.push_back("-loc=EN");
		// Run 2 walks and fights for minutes of play: what nobody reads is drawn small.
		if (run == 2 || run == 3)
			harness.m_oDraftSize = c_oWholeDraft;
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& result = harness.Run();
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(player.m_uGlErrors, 0u);

		std::string const file = oRoadReadFile(oWholeTracePath());
		if (oTestRegeneratingGoldens())
			std::ofstream(oWholeTracePath(), std::ios::binary | std::ios::trunc) << oWholeWithSection(file, run, player.m_asTrace);
		else
			EXPECT_EQ(player.m_asTrace, oWholeSection(file, run)) << "run " << run << " against " << oWholeTracePath();

		oRoadExpectFrames(player.m_aFrames, frames, c_uWholeWidth, c_uWholeHeight);
	}

	void WholeGameFirstStart() { WholeGameRun(1, {"WholeGame-MainMenu", "WholeGame-Credits", "WholeGame-FirstLevel"}); }
	void WholeGameAtTheGate() { WholeGameRun(2, {"WholeGame-GateLine", "WholeGame-ArenaOpen"}); }
	void WholeGameContinue() { WholeGameRun(3, {"WholeGame-Continue"}); }
	void WholeGameCoop() { WholeGameRun(5, {"WholeGame-Coop"}); }
} // namespace

TEST(WholeGame, Run1FirstStartTriesEveryEntryThenStartsANewGame)
{
	std::filesystem::remove_all(oWholeUserData());
	std::filesystem::create_directories(oWholeUserData());
	oGAME_HARNESS_ISOLATED(WholeGameFirstStart);
}

TEST(WholeGame, Run2PlaysTheGatesCinematicMeetsThePursuerSwapsOrdersTheDogAndClearsTheArena)
{
	if (!std::filesystem::exists(oWholeExpectedPath()))
		GTEST_SKIP() << "run 1 has not saved in " << oWholeUserData() << " (ctest runs it first)";
	oGAME_HARNESS_ISOLATED(WholeGameAtTheGate);
}

TEST(WholeGame, Run3ContinuesInTheClearedArenaAndTravelsTheWorldMapToTheQuarry)
{
	if (!std::filesystem::exists(oWholeExpectedPath()))
		GTEST_SKIP() << "run 1 has not saved in " << oWholeUserData() << " (ctest runs it first)";
	oGAME_HARNESS_ISOLATED(WholeGameContinue);
}

TEST(WholeGame, Run5ASecondPadJoinsInTheCourtyardAndLeaves)
{
	if (!std::filesystem::exists(oWholeExpectedPath()))
		GTEST_SKIP() << "run 1 has not saved in " << oWholeUserData() << " (ctest runs it first)";
	oGAME_HARNESS_ISOLATED(WholeGameCoop);
}
