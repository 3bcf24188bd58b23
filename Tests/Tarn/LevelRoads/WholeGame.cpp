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
//    barks), Tab gives Brannic the keys back. No checkpoint is reached, so
//    the slot stays as run 1 saved it. Escape, "Quit", "Quit".
// 3. A new process: "Continue" is marked first; the lobby; play resumes at
//    the saved checkpoint with the difficulty, costume and badges of run 1,
//    the progression's stored bytes those of run 1's last save (frame:
//    Data/WholeGame-Continue.png). Escape, "Quit", "Quit".
// 5. A new process: "Continue" again, play resumes at the same checkpoint in
//    the courtyard; a second pad joins (RoadCoop.h), Brannic keeps the keys
//    and Gorvald takes the pad, each runs to his own point, both in the one
//    camera's view more than 4 m apart (frame: Data/WholeGame-Coop.png);
//    the second player leaves, the partner AI takes Gorvald back and he
//    comes back within 4 m of Brannic. Escape, "Quit", "Quit".
// Run 4 and the rest of run 2 (the arena's waves fought) are the existing
// roads' (FrontEndRoad.cpp: the arena and the quarry's camp; QuarryCraneRoad.cpp and QuarryEndRoad.cpp: the crane,
// the end and the world map after it; ArenaEncounterRoad.cpp: the waves).
// Each run's trace (the states that come on top, the entries marked, the
// saves with their result) equals its section of Data/WholeGame.trace;
// every frame within 3 a channel, at most 0.5 % of the pixels off, no GL
// error. Rewrite the frames and the trace only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='WholeGame.*'
// (run 1 before runs 2, 3 and 5).

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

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
#include "RoadWalk.h"
#include "RoadPlayer.h"
#include "RoadSaves.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr unsigned c_uWholeWidth = 320;
	constexpr unsigned c_uWholeHeight = 180;
	constexpr unsigned c_uWholeFrameLimit = 5000;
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
		oCWholePlayer(unsigned run, oCGameHarness& harness) : m_bContinued(run != 1), m_bCoop(run == 5), m_bGate(run == 2), m_rHarness(harness) {}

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
			m_oSaves.Frame(m_bContinued ? std::string() : oWholeExpectedPath());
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
				return;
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
					_Trace(std::string("the progression ") +
						   (save && oRoadStoredBytes(save->m_oPlayerProgression) == oRoadReadFile(oWholeExpectedPath()) ? "as run 1 saved it" : "differs from run 1's save"));
				}
				if (!m_bCoop && !m_bGate)
					_Capture(frame, m_bContinued ? "WholeGame-Continue" : "WholeGame-FirstLevel");
				m_uCoopFrom = frame;
			}
			else if (m_bPlayed && m_bCoop && m_uCoopStep != c_uCoopDone)
				_ActInCoop(*scene, frame);
			else if (m_bPlayed && m_bGate && m_uGateStep != c_uCoopDone)
				_ActAtTheGate(*scene, frame);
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

		static constexpr unsigned c_uCoopDone = 100;

		bool m_bContinued;
		bool m_bCoop;
		bool m_bGate;
		oCGameHarness& m_rHarness;
		unsigned m_uGateStep = 0, m_uGateFrom = 0, m_uDialogSeen = 0;
		bool m_bLineShot = false, m_bGatePressed = false;
		oCRoadCoop m_oCoop;
		oCRoadWalk m_oWalk;
		unsigned m_uCoopStep = 0, m_uCoopFrom = 0;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uWholeFrameLimit};
		oCRoadSaveWatch m_oSaves{[this](std::string const& line) { _Trace(line); }};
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
	void WholeGameAtTheGate() { WholeGameRun(2, {"WholeGame-GateLine"}); }
	void WholeGameContinue() { WholeGameRun(3, {"WholeGame-Continue"}); }
	void WholeGameCoop() { WholeGameRun(5, {"WholeGame-Coop"}); }
} // namespace

TEST(WholeGame, Run1FirstStartTriesEveryEntryThenStartsANewGame)
{
	std::filesystem::remove_all(oWholeUserData());
	std::filesystem::create_directories(oWholeUserData());
	oGAME_HARNESS_ISOLATED(WholeGameFirstStart);
}

TEST(WholeGame, Run2PlaysTheGatesCinematicMeetsThePursuerSwapsAndOrdersTheDog)
{
	if (!std::filesystem::exists(oWholeExpectedPath()))
		GTEST_SKIP() << "run 1 has not saved in " << oWholeUserData() << " (ctest runs it first)";
	oGAME_HARNESS_ISOLATED(WholeGameAtTheGate);
}

TEST(WholeGame, Run3ContinuesWhereRun1Saved)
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
