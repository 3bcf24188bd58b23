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
//    then "New game", Up to Easy (the shortest fights for the runs after
//    it), the first costume, one player: the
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
//    harness's draft window (runs 2 to 4).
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
// 4. A new process on the slot run 3 saved at chapter 2's first checkpoint
//    ("CheckPoint_Quarry"): "Continue", the lobby, the quarry. Brannic runs
//    to the camp's sign, E enters the camp, he fights its three Grunts on
//    the keys (RoadFight.h) to the scoring screen (bronze at least; frame:
//    Data/WholeGame-CampMedal.png), Return leaves the camp by its sign. He
//    runs into the yard over the Magnetic fragment, Tab gives Gorvald the
//    keys, who opens the stone's wheel (Q), picks Magnetic (4) and holds
//    the crush key (K): the charged slam slides the magnet gate 4 m. Tab
//    gives Brannic the keys back; the crane's draws fixed from here (the
//    fall, hero 1 hunted), he runs out from under its fall and strikes it
//    on the ground (L) until its tower falls (frame of the crane beaten:
//    Data/WholeGame-CraneBeaten.png), which completes the quarry's quest
//    (a metal gate moved, the crane down). "BOSS_DESTROYED", "END_GAME" 3 s
//    later: the profile completes the difficulty's achievements, the
//    credits roll over play (their frame 60: Data/WholeGame-EndCredits.png),
//    Down held to their end, "END_CREDITS", the main menu. "Quit".
//    Then the game started again on the folder ("4, restarted"):
//    "Continue" resumes in the quarry with the crane beaten; the world map
//    (M, Page Down) offers both chapters, both done; M, Escape, "Quit",
//    "Quit". Nothing of run 4's trace depends on hit points or badges.
// 5. Run after run 1 (before run 2 moves the save to the arena): "Continue"
//    again, play resumes at the same checkpoint in
//    the courtyard; a second pad joins (RoadCoop.h), Brannic keeps the keys
//    and Gorvald takes the pad, each runs to his own point, both in the one
//    camera's view more than 4 m apart (frame: Data/WholeGame-Coop.png);
//    the second player leaves, the partner AI takes Gorvald back and he
//    comes back within 4 m of Brannic. Escape, "Quit", "Quit".
// Each run's trace (the states that come on top, the entries marked, the
// saves with their result) equals its section of Data/WholeGame.trace;
// every frame within 3 a channel, at most 0.5 % of the pixels off, no GL
// error. Rewrite the frames and the trace only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='WholeGame.*'
// (run 1, then 5, 2, 3 and 4).

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "RoadEnd.h"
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
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uWholeWidth = 320;
	constexpr unsigned c_uWholeHeight = 180;
	// Frames a run may take before the road gives up (run 2 fights the arena's waves, run 4 plays the second chapter).
	constexpr unsigned c_uWholeFrameLimit = 5000, c_uWholeArenaFrameLimit = 16000, c_uWholeQuarryFrameLimit = 20000;
	// Run 4's frame of the credits, counted from the roll's first.
	constexpr unsigned c_uWholeCreditsShot = 60;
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
	// Then up the road: the cinematic leaves him by the wall east of the
	// gate, so first along the wall into the gate's middle (no further
	// north than the wall's face), through it, then north along the road's
	// middle into the arena's zone (27 m north, 1.5 m deep).
	constexpr float c_fWholeWallFaceZ = 7.4f, c_fWholeBeyondGateZ = 10.f, c_fWholeGateReach = 0.5f;
	oCVec3 const c_v3WholeArenaZone(0.f, 0.f, 29.5f);
	// The arena's milestone read back this long after its exit gate opens;
	// the steps' patience (frames).
	constexpr unsigned c_uWholeGateLook = 40, c_uWholeArenaWalk = 1800, c_uWholeWaves = 9000, c_uWholeSaveWait = 600;
	// Run 3: south out of the cleared arena's gap into the quarry; frames a
	// menu stands before its key, and for the quarry.
	oCVec3 const c_v3WholeBeforeGap(0.f, 0.f, -11.f), c_v3WholeThroughGap(0.f, 0.f, -17.5f);
	constexpr unsigned c_uWholeMenuWait = 30, c_uWholeQuarryWait = 1200;
	// Frames the long runs let play stand after the HUD came before their
	// first key, and between a key and its next try when the game did not
	// take it.
	constexpr unsigned c_uWholeSettle = 10, c_uWholeRetry = 40;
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

	// The runs' sections of the trace file, in order: run 4's restart after
	// the end has one of its own.
	char const* const c_aszWholeSections[] = {"1", "2", "3", "4", "4, restarted", "5"};

	// The run's section of the trace file: the lines after "# run <name>"
	// up to the next "# run" line.
	std::vector<std::string> oWholeSection(std::string const& text, std::string const& run)
	{
		std::vector<std::string> out;
		std::istringstream in(text);
		bool inside = false;
		for (std::string line; std::getline(in, line);)
		{
			if (line.rfind("# run ", 0) == 0)
				inside = line == "# run " + run;
			else if (inside && !line.empty())
				out.push_back(line);
		}
		return out;
	}
	// The file with the run's section replaced (appended when missing), runs in order.
	std::string oWholeWithSection(std::string const& text, std::string const& run, std::vector<std::string> const& lines)
	{
		std::string out;
		for (std::string const other : c_aszWholeSections)
		{
			std::vector<std::string> const section = other == run ? lines : oWholeSection(text, other);
			if (section.empty())
				continue;
			out += "# run " + other + "\n";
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

	// Run 4's chapter: the quarry from its first checkpoint, on the keys at
	// 1/60 s. The camp entered from its sign and fought on the keys to its
	// scoring (bronze at least), the yard's Magnetic fragment taken, the
	// magnet gate slid by Gorvald's charged slam, the crane dodged and
	// struck on the ground until its tower falls. A step that does not end
	// in time says so, and the chapter stops there.
	class oCWholeQuarry
	{
	public:
		using oTTrace = std::function<void(std::string const&)>;
		// Frames ahead a golden frame is asked for: the window back at its
		// full size before it (the harness's 30 frames).
		static constexpr unsigned c_uLookAhead = 32;

		oCWholeQuarry(oTTrace trace, oCGameHarnessKeys& keys, oCGameHarness& harness) : m_oTrace(std::move(trace)), m_rKeys(keys), m_rHarness(harness) {}

		bool IsDone() const { return m_uStep >= c_uDone; }
		// The frame asked for and its name, 0 when none.
		unsigned GetCaptureFrame() const { return m_uCapture; }
		std::string const& GetCaptureName() const { return m_sCapture; }
		void Captured() { m_uCapture = 0; }

		// Once a frame while play is on top (after the HUD came).
		void Frame(oCK7GameScene& scene, unsigned frame)
		{
			m_uFrame = frame;
			oSK7HeroSlot& brannic = scene.GrabBrannic();
			oSK7HeroSlot& gorvald = scene.GrabGorvald();
			auto* camp = static_cast<oCK7CampAreaGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("QuarryCamp"), oCK7CampAreaGo::c_uClassId));
			auto* crane = oRoadCpntOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
			auto* gate = oRoadCpntOn<oCK7EntityCpntMetallicMovableController>(scene, "QuarryMagnetGate");
			if (!brannic.m_pController || !gorvald.m_pController || !camp || !crane || !gate || IsDone())
				return;
			if (!m_bSeen)
			{
				m_bSeen = true;
				m_fGateFrom = m_fGateTo = gate->GetEntity()->GetPosition().m_fX;
			}
			m_fGateTo = std::fmax(m_fGateTo, gate->GetEntity()->GetPosition().m_fX);
			if (m_uStep > 0 && frame > m_uStepFrame + c_uStepLimit)
			{
				char text[128];
				oCVec3 const at = brannic.m_pEntity->GetPosition();
				std::snprintf(text, sizeof(text), "step %u did not end (Brannic at %.1f %.1f)", m_uStep, double(at.m_fX), double(at.m_fZ));
				_Give(text);
				return;
			}
			switch (m_uStep)
			{
			case 0:
				m_uPanels = scene.GrabHud().m_oCalls.Count("ShowCampPanel");
				m_oWalk.Restart({c_v3Sign});
				_Next();
				break;
			case 1: // to the sign until its panel shows, then the interaction key
				if (scene.GrabHud().m_oCalls.Count("ShowCampPanel") > m_uPanels)
				{
					m_oWalk.Stop();
					m_oTrace("the camp's sign: its panel, E");
					m_rKeys.Press(frame + 1, SDL_SCANCODE_E, SDLK_e);
					_Next();
				}
				else
					m_oWalk.Frame(scene);
				break;
			case 2: // in the camp, its Grunts fought on the keys
			{
				if (!camp->m_bInCamp)
					break;
				if (!m_bInCamp)
				{
					m_bInCamp = true;
					m_oTrace("in the camp: its clock runs");
				}
				auto* wave = oRoadCpntOn<oCK7EntityCpntEnemyWave>(scene, "CampEntry");
				std::vector<oCEntity*> grunts;
				if (wave)
					grunts.assign(wave->GetAlive().begin(), wave->GetAlive().end());
				if (!m_bGrunts && grunts.size() == 3)
				{
					m_bGrunts = true;
					m_oTrace("the camp's three Grunts come");
				}
				m_oFight.Frame(scene, frame, grunts, m_rKeys);
				break;
			}
			case 3: // the scoring closed: out of the camp
				if (camp->m_bInCamp || scene.m_pCampArea)
					break;
				m_oTrace(std::string("out of the camp by its sign, ") + (camp->m_uHighScore >= c_uBronze ? "a bronze best score kept" : "no medal kept"));
				m_oWalk.Restart(std::vector<oCVec3>(std::begin(c_av3ToFragment), std::end(c_av3ToFragment)));
				_Next();
				break;
			case 4: // into the yard and onto the fragment
				if (m_oWalk.Frame(scene) && !m_bOnFragment)
				{
					m_bOnFragment = true;
					if (auto* shard = oRoadCpntOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard"))
						m_oWalk.Restart({shard->GrabEntity().GetPosition()}, c_fOnFragment);
				}
				if (auto* shard = oRoadCpntOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard"); shard && shard->IsCollected() && !m_bFragment)
				{
					m_bFragment = true;
					m_oTrace("the Magnetic fragment taken");
				}
				if (m_bFragment && _Still(brannic.m_pEntity))
				{
					m_oWalk.Stop();
					m_rKeys.Press(frame + 1, SDL_SCANCODE_TAB, SDLK_TAB, 3);
					_Next();
				}
				break;
			case 5: // Tab: Gorvald on the keys, to his place south-east of the gate
				if (gorvald.m_pController->IsPlayerDriven() && !brannic.m_pController->IsPlayerDriven())
				{
					m_oTrace("Tab: Gorvald on the keys");
					m_oWalk.Restart(_IntoTheYard(*gorvald.m_pEntity, c_v3SlamAt));
					_Next();
				}
				break;
			case 6: // there: the wheel (Q), Magnetic (4)
				if (m_oWalk.FrameOf(scene, gorvald.m_pEntity) && _Still(gorvald.m_pEntity))
				{
					m_rKeys.Press(frame + 1, SDL_SCANCODE_Q, SDLK_q);
					m_rKeys.Press(frame + 15, SDL_SCANCODE_4, SDLK_4);
					_Next();
				}
				break;
			case 7: // the crush key held: the stone charged to its full and slammed
				if (!m_bCrushing && frame >= m_uStepFrame + 30)
				{
					m_bCrushing = true;
					oGameHarnessPushKey(SDL_SCANCODE_K, SDLK_k, true);
				}
				if (m_bCrushing && frame >= m_uStepFrame + 30 + c_uCrushHold)
				{
					m_bCrushing = false;
					oGameHarnessPushKey(SDL_SCANCODE_K, SDLK_k, false);
				}
				if (!m_bCrushing && frame > m_uStepFrame + 30 + c_uCrushHold && m_fGateTo > m_fGateFrom + 3.9f)
				{
					m_oTrace("the magnet gate slid 4 m east");
					m_rKeys.Press(frame + 1, SDL_SCANCODE_TAB, SDLK_TAB, 3);
					_Next();
				}
				break;
			case 8: // Tab: Brannic back, to wait for the crane in the open
				if (brannic.m_pController->IsPlayerDriven() && !gorvald.m_pController->IsPlayerDriven())
				{
					m_oTrace("Tab: Brannic back on the keys");
					// The crane's fall rather than its grab, hero 1 hunted: the
					// fight the keys' road knows, with the middle of each
					// random spread (idle and hunt about 1 and 1.5 s shorter
					// than that road's longest, the hunt placed over him).
					oK7SetRandomSource(&_Draw);
					m_oWalk.Restart(_IntoTheYard(*brannic.m_pEntity, c_v3Wait));
					_Next();
				}
				break;
			case 9:
				_Crane(scene, brannic, *crane);
				break;
			}
		}

		// Once a frame while the camp's scoring is on top: its medals once it
		// waits, its frame, then Return.
		void Scoring(oCK7CampScoringGs& scoring, unsigned frame)
		{
			if (m_uStep != 2)
				return;
			m_oFight.Stop();
			if (scoring.GetPhase() != oCK7CampScoringGs::WaitPhase)
				return;
			if (!m_uScoringWait)
			{
				m_uScoringWait = frame;
				m_oTrace(std::string("the camp scored: ") + (scoring.GetMedal(0).m_bUnlocked ? "bronze at least" : "no medal"));
				_Capture(frame + c_uLookAhead, "WholeGame-CampMedal");
			}
			else if (frame >= m_uScoringWait + c_uLookAhead + 2)
			{
				m_rKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				_Next();
			}
		}

	private:
		static constexpr unsigned c_uDone = 100;
		static constexpr unsigned c_uStepLimit = 3000;
		static constexpr uint32_t c_uBronze = 1000;
		// Frames Gorvald holds the crush key (past the stone's load and its
		// 1.5 s of charge), between Brannic's blows on the lying crane, and
		// a hero stands still before the next step.
		static constexpr unsigned c_uCrushHold = 135;
		static constexpr unsigned c_uBlowPeriod = 24;
		static constexpr unsigned c_uSettle = 10;
		// Before the camp's sign on the approach; up the approach west of
		// its geyser, east of its crate stack, into the yard towards the
		// fragment, then onto it; Gorvald's place for the slam (3.6 m
		// south-east of the gate); where Brannic waits for the crane; how
		// far he runs out from under its fall and how near he strikes it.
		static constexpr oCVec3 c_v3Sign{-2.2f, 0.f, -14.f};
		static constexpr oCVec3 c_av3ToFragment[] = {{-1.f, 0.f, -14.f}, {-1.f, 0.f, -1.f}, {-9.f, 0.f, 4.f}};
		static constexpr float c_fOnFragment = 0.2f;
		static constexpr oCVec3 c_v3SlamAt{-7.f, 0.f, 4.5f};
		static constexpr oCVec3 c_v3Wait{0.f, 0.f, 6.f};
		static constexpr float c_fDodge = 5.f, c_fStrikeReach = 1.6f;

		// Every draw's fraction just over a half: the fall (a grab below a
		// half), an odd draw (Brannic hunted).
		static int _Draw() { return 501; }
		// To a point of the yard; from the approach (a partner follows the
		// hero on the keys back there) up its west side first.
		static std::vector<oCVec3> _IntoTheYard(oCEntity const& hero, oCVec3 const& to)
		{
			oCVec3 const at = hero.GetPosition();
			if (at.m_fZ >= c_av3ToFragment[1].m_fZ)
				return {to};
			return {oCVec3(c_av3ToFragment[1].m_fX, 0.f, std::fmin(at.m_fZ, -12.f)), c_av3ToFragment[1], to};
		}
		// Blows at a chain's pace at 1/60 s, each struck from close by (a
		// Grunt off to his side is run to first).
		static oCRoadFight::oSStyle _FightStyle()
		{
			oCRoadFight::oSStyle style;
			style.m_fReach = 1.1f;
			style.m_fClose = 0.9f;
			style.m_uBlowPeriod = 18;
			style.m_uDrinkPeriod = 300;
			return style;
		}
		static float _Flat(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
		void _Next()
		{
			++m_uStep;
			m_uStepFrame = m_uFrame;
			m_uStill = 0;
		}
		void _Give(std::string const& why)
		{
			m_oTrace(why);
			m_oWalk.Stop();
			m_oFight.Stop();
			m_uStep = c_uDone;
		}
		// A frame asked for far enough ahead to be drawn at full size.
		void _CaptureAhead(unsigned frame, char const* name) { _Capture(frame - 2, name); }
		void _Capture(unsigned frame, char const* name)
		{
			m_uCapture = frame;
			m_sCapture = name;
			m_rHarness.m_uCaptureFrame = frame;
		}
		bool _Still(oCEntity const* hero)
		{
			oCVec3 const at = hero ? hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
			m_uStill = _Flat(at, m_v3Last) < 1e-3f ? m_uStill + 1 : 0;
			m_v3Last = at;
			return m_uStill >= c_uSettle;
		}

		// Out from under its fall, back to it once it lies, and the blows
		// until its tower falls.
		void _Crane(oCK7GameScene& scene, oSK7HeroSlot& brannic, oCK7EntityCpntCraneController& crane)
		{
			unsigned const state = crane.GetState();
			oCVec3 const hero = brannic.m_pEntity->GetPosition(), at = crane.GetEntity()->GetPosition();
			if (state == oCK7EntityCpntCraneController::FallAttack && !m_bDodging)
			{
				// North or south, towards the yard's middle, clear of the pit east of him.
				m_bDodging = true;
				m_oTrace("the crane falls: Brannic runs out from under it");
				m_oWalk.Restart({oCVec3(hero.m_fX, 0.f, hero.m_fZ + (hero.m_fZ < 16.f ? c_fDodge : -c_fDodge))});
			}
			if (state == oCK7EntityCpntCraneController::OnGround && m_bDodging)
			{
				if (!m_bLying)
				{
					m_bLying = true;
					m_oTrace("the crane lies on the ground: Brannic strikes it");
				}
				if (_Flat(hero, at) > c_fStrikeReach)
					m_oWalk.Restart({at});
				else if (m_uFrame >= m_uLastBlow + c_uBlowPeriod)
				{
					m_oWalk.Stop();
					m_rKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
					m_uLastBlow = m_uFrame;
				}
			}
			if (state == oCK7EntityCpntCraneController::Death)
			{
				m_oWalk.Stop();
				m_oTrace("the crane beaten, " + std::string(scene.GrabHud().GetBossHitPoints() ? "its bar still shown" : "its bar gone"));
				// The credits' screen is laid out for the window's size when
				// it is built: full size from here on.
				m_rHarness.m_oDraftSize = oCUInt2(0, 0);
				_Capture(m_uFrame + c_uLookAhead, "WholeGame-CraneBeaten");
				m_uStep = c_uDone;
				return;
			}
			m_oWalk.FrameOf(scene, brannic.m_pEntity);
		}
		oTTrace m_oTrace;
		oCGameHarnessKeys& m_rKeys;
		oCGameHarness& m_rHarness;
		oCRoadWalk m_oWalk;
		oCRoadFight m_oFight{_FightStyle()};
		unsigned m_uStep = 0, m_uStepFrame = 0, m_uFrame = 0, m_uStill = 0, m_uLastBlow = 0, m_uScoringWait = 0, m_uCapture = 0;
		size_t m_uPanels = 0;
		bool m_bSeen = false, m_bCrushing = false, m_bInCamp = false, m_bGrunts = false, m_bOnFragment = false, m_bFragment = false, m_bDodging = false, m_bLying = false;
		float m_fGateFrom = 0.f, m_fGateTo = 0.f;
		oCVec3 m_v3Last = oCVec3(0.f, 0.f, 0.f);
		std::string m_sCapture;
	};

	class oCWholePlayer
	{
	public:
		oCWholePlayer(unsigned run, bool again, oCGameHarness& harness)
			: m_bContinued(run != 1), m_bCoop(run == 5), m_bGate(run == 2), m_bTravel(run == 3), m_bQuarry(run == 4 && !again), m_bAfterEnd(run == 4 && again),
			  m_uRun(run), m_rHarness(harness), m_oStack{run == 2 ? c_uWholeArenaFrameLimit : run == 4 ? c_uWholeQuarryFrameLimit
																									   : c_uWholeFrameLimit}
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
			if (m_oQuarry.GetCaptureFrame() && frame == m_oQuarry.GetCaptureFrame())
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				m_aFrames.push_back({m_oQuarry.GetCaptureName(), run.m_aRgba, run.m_uWidth, run.m_uHeight});
				m_uGlErrors += run.m_uGlErrors;
				m_oQuarry.Captured();
			}
			m_uFrame = frame;
			m_oKeys.Frame(frame);
			// Run 5 comes between runs 1 and 2 and keeps run 1's files; run 4 is the last to read them.
			m_oSaves.Frame(m_bCoop || m_bQuarry || m_bAfterEnd ? std::string() : oWholeExpectedPath());
			m_oEvents.Frame(frame);
			_WatchQuarryQuest();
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

		// Each line also goes to the log with its frame and the wall time
		// since the run's start: what each stage of a run costs.
		void _Trace(std::string const& text)
		{
			m_asTrace.push_back(text);
			double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_oStart).count();
			// On stdout: a death test keeps its child's stderr to itself.
			std::fprintf(stdout, "[run %u] frame %u, %.0f s: %s\n", m_uRun, m_uFrame, seconds, text.c_str());
			std::fflush(stdout);
		}
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }
		// A frame asked for far enough ahead to be drawn at full size.
		void _CaptureAhead(unsigned frame, char const* name) { _Capture(frame - 2, name); }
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
			if (m_bDownHeld)
			{
				m_bDownHeld = false;
				oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
			}
			bool const end = m_bQuarry || m_bAfterEnd;
			if (dynamic_cast<oCK7MainMenuGs*>(top))
				_Trace(end ? "main menu, " + oRoadFinishedOn() : std::string("main menu"));
			else if (dynamic_cast<oCK7GameCreditsGs*>(top) && end)
				_Trace("credits over play, " + oRoadFinishedOn());
			else if (dynamic_cast<oCK7CampScoringGs*>(top))
				_Trace("camp scoring");
			else if (dynamic_cast<oCK7GameMenuGs*>(top))
				_Trace("world map");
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
			// Run 3's game menu (run 4's restart has its own, below).
			if (oCK7GameMenuGs* menu = dynamic_cast<oCK7GameMenuGs*>(&top); menu && m_bTravel)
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
			else if (oCK7CampScoringGs* scoring = dynamic_cast<oCK7CampScoringGs*>(&top); scoring && m_bQuarry)
				m_oQuarry.Scoring(*scoring, frame);
			else if (oCK7GameMenuGs* map = dynamic_cast<oCK7GameMenuGs*>(&top); map && m_bAfterEnd)
				_ActInMap(*map, since, frame);
			else if (dynamic_cast<oCK7GameCreditsGs*>(&top) && m_bQuarry)
				_ActInEndCredits(since, frame);
			else if (dynamic_cast<oCK7GameCreditsGs*>(&top))
			{
				if (since == 1)
					_Capture(frame + 57, "WholeGame-Credits");
				else if (since == 70)
					_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top) && since == 30)
			{
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP);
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
			if (!m_uReadyFrame)
				m_uReadyFrame = frame;
			// Runs 1 and 5 look at the level after its camera's first
			// moves; the long runs go on a few frames after the HUD came.
			bool const ready = since >= 90 || (!m_bCoop && m_bContinued && frame >= m_uReadyFrame + c_uWholeSettle);
			if (!m_bPlayed && ready && (m_bQuarry || m_bAfterEnd))
			{
				m_bPlayed = true;
				oCK7EntityCpntCheckpoint const* first = oCK7EntityCpntCheckpoint::TryFindOn(static_cast<oCEntitySpawnerGo*>(
					scene->FindGameObjectByNameAndType(oCTStrLiteral<char>("CheckPoint_Quarry"), oCEntitySpawnerGo::c_uClassId)));
				if (m_bQuarry)
					_Trace(std::string("continued ") + (first && scene->GetCurrentCheckpoint() == first ? "at the quarry's first checkpoint" : "elsewhere") +
						   ": difficulty " + oSK7GameDifficulty::GetLabel(scene->GetProgression().m_eDifficulty).GetPtr() + ", " + oRoadCraneSeen(*scene));
				else
				{
					_Trace("continued in the quarry, " + oRoadCraneSeen(*scene));
					_Press(frame + 20, SDL_SCANCODE_M, SDLK_m);
				}
			}
			else if (m_bPlayed && m_bQuarry && !m_oQuarry.IsDone())
				m_oQuarry.Frame(*scene, frame);
			else if (m_bQuarry || (m_bAfterEnd && !m_bMapSeen))
				return;
			else if (!m_bPlayed && ready)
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

		// Run 4: the roll's frame, then Down held to its end (let go as the
		// next state comes).
		void _ActInEndCredits(unsigned since, unsigned frame)
		{
			if (since == 1)
				_CaptureAhead(frame + c_uWholeCreditsShot - 1, "WholeGame-EndCredits");
			else if (since == c_uWholeCreditsShot + 1 && !m_bDownHeld)
			{
				m_bDownHeld = true;
				oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
			}
		}

		// Run 4's restart: the world map's chapters (Page Down to them),
		// then M back to play and its pause menu.
		void _ActInMap(oCK7GameMenuGs& menu, unsigned since, unsigned frame)
		{
			if (since == 20)
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
			else if (since == 60 && !m_bMapSeen)
			{
				m_bMapSeen = true;
				_Trace(oRoadWorldMapLine(menu));
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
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
			// The step's key at once, again after a while if the game did
			// not take it (a hero still busy with the last order).
			auto press_once = [&](SDL_Scancode scancode, SDL_Keycode key, unsigned frames) {
				if (!m_oKeys.IsIdle() || (m_bGatePressed && frame < m_uGatePressed + c_uWholeRetry))
					return false;
				m_bGatePressed = true;
				m_uGatePressed = frame;
				_Press(frame + 1, scancode, key, frames);
				return true;
			};
			auto give_up = [&](char const* what) {
				_Trace(what);
				m_uGateStep = c_uCoopDone;
			};
			switch (m_uGateStep)
			{
			case 0: // the heroes settled after the load (see ready)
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
				if (m_bGatePressed && gorvald->IsPlayerDriven() && !brannic->IsPlayerDriven())
				{
					_Trace("Tab: Gorvald on the keys, Brannic the partner");
					next();
				}
				else if (frame > m_uGateFrom + 150)
					give_up("Tab did not swap the heroes");
				else
					press_once(SDL_SCANCODE_TAB, SDLK_TAB, 3);
				break;
			case 6: // R: the dog's order
				if (m_bGatePressed && std::string(dog->GetStateName()) == "_AIStateBark")
				{
					_Trace("R: Gorvald orders Pipkin, who barks (no enemy near)");
					next();
				}
				else if (frame > m_uGateFrom + 250)
					give_up("the dog took no order");
				else
					press_once(SDL_SCANCODE_R, SDLK_r, 2);
				break;
			case 7: // Tab: Brannic back
				if (m_bGatePressed && brannic->IsPlayerDriven() && !gorvald->IsPlayerDriven())
				{
					_Trace("Tab: Brannic back on the keys");
					m_uGateStep = c_uCoopDone;
				}
				else if (frame > m_uGateFrom + 200)
					give_up("Tab did not swap the heroes back");
				else
					press_once(SDL_SCANCODE_TAB, SDLK_TAB, 3);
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
				if (float const z = hero->GetPosition().m_fZ; z < c_fWholeBeyondGateZ)
					m_oWalk.Restart({oCVec3(0.f, 0.f, std::fmin(z, c_fWholeWallFaceZ)), oCVec3(0.f, 0.f, c_fWholeBeyondGateZ), c_v3WholeArenaZone},
						c_fWholeGateReach);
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
				{
					char where[96];
					std::snprintf(where, sizeof(where), "Brannic did not reach the arena (at %.1f %.1f)", double(hero->GetPosition().m_fX),
						double(hero->GetPosition().m_fZ));
					give_up(where);
				}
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

		// The second chapter's quest, "Beat the crane", completed once run 4
		// moved a metal gate and brought the crane down.
		void _WatchQuarryQuest()
		{
			oCK7GameScene* scene = m_bQuarry && !m_bQuestTraced ? oTarnRunningScene() : nullptr;
			if (auto* quest = scene ? oRoadCpntOn<oCK7EntityCpntQuestController>(*scene, "QuarryQuest") : nullptr; quest && quest->m_bCompleted)
			{
				m_bQuestTraced = true;
				_Trace("the quarry's quest completed");
			}
		}

		bool m_bQuestTraced = false;
		std::chrono::steady_clock::time_point const m_oStart = std::chrono::steady_clock::now();
		unsigned m_uFrame = 0, m_uReadyFrame = 0;
		bool m_bContinued;
		bool m_bCoop;
		bool m_bGate;
		bool m_bTravel;
		bool m_bQuarry, m_bAfterEnd;
		unsigned m_uRun;
		oCGameHarness& m_rHarness;
		std::string m_sExpected, m_sExpectedHeroes;
		// Run 2's arena and run 3's travel.
		unsigned m_uArenaStep = 0, m_uArenaFrom = 0, m_uWavesOn = 0, m_uWavesEnded = 0;
		unsigned m_uSlotSaves = 0, m_uSavesBefore = 0;
		oCRoadFight m_oFight;
		unsigned m_uTravelStep = 0, m_uTravelFrom = 0, m_uMenuStep = 0, m_uMenuFrom = 0;
		unsigned m_uGateStep = 0, m_uGateFrom = 0, m_uGatePressed = 0, m_uDialogSeen = 0;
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
		oCRoadEndEvents m_oEvents{[this](std::string const& line) { _Trace(line); }};
		oCWholeQuarry m_oQuarry{[this](std::string const& line) { _Trace(line); }, m_oKeys, m_rHarness};
		bool m_bDownHeld = false, m_bMapSeen = false;
		EMenu m_eMenu = EMenu::Look;
		unsigned m_uStep = 0, m_uCaptureFrame = 0, m_uNotBefore = 0;
		bool m_bPlayed = false, m_bPaused = false, m_bLeaveTraced = false;
		std::string m_sCapture;
	};
} // namespace

oROAD_TEST_GAME(oCWholeGameTestGame, 0x7E5A13F1, c_uWholeWidth, c_uWholeHeight)

namespace
{
	void WholeGameRun(unsigned run, std::vector<std::string> const& frames, bool again = false)
	{
		std::string const section = std::to_string(run) + (again ? ", restarted" : "");
		oCGameHarness harness(oCGameHarness::MakeRoot("WholeGame" + std::to_string(run) + (again ? "b" : "")), oCWholeGameTestGame::c_uClassId,
			oCK7RootGs::c_uClassId);
		oCWholePlayer player(run, again, harness);
		harness.m_sUserData = oWholeUserData();
		harness.m_asSwitches.push_back("-loc=EN");
		// Runs 2 to 4 walk and fight for minutes of play: what nobody reads is drawn small.
		if (run == 2 || run == 3 || run == 4)
			harness.m_oDraftSize = c_oWholeDraft;
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		auto const start = std::chrono::steady_clock::now();
		oSGameHarnessRun const& result = harness.Run();
		std::fprintf(stdout, "[run %s] %u frames, %.0f s\n", section.c_str(), result.m_uFrames,
			std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
		std::fflush(stdout);
		oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(player.m_uGlErrors, 0u);

		std::string const file = oRoadReadFile(oWholeTracePath());
		if (oTestRegeneratingGoldens())
			std::ofstream(oWholeTracePath(), std::ios::binary | std::ios::trunc) << oWholeWithSection(file, section, player.m_asTrace);
		else
			EXPECT_EQ(player.m_asTrace, oWholeSection(file, section)) << "run " << section << " against " << oWholeTracePath();

		oRoadExpectFrames(player.m_aFrames, frames, c_uWholeWidth, c_uWholeHeight);
	}

	void WholeGameFirstStart() { WholeGameRun(1, {"WholeGame-MainMenu", "WholeGame-Credits", "WholeGame-FirstLevel"}); }
	void WholeGameAtTheGate() { WholeGameRun(2, {"WholeGame-GateLine", "WholeGame-ArenaOpen"}); }
	void WholeGameContinue() { WholeGameRun(3, {"WholeGame-Continue"}); }
	void WholeGameQuarry() { WholeGameRun(4, {"WholeGame-CampMedal", "WholeGame-CraneBeaten", "WholeGame-EndCredits"}); }
	void WholeGameAfterTheEnd() { WholeGameRun(4, {}, true); }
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

TEST(WholeGame, Run4PlaysTheQuarryToTheCreditsAndARestartShowsBothChaptersDone)
{
	if (!std::filesystem::exists(oWholeUserData()))
		GTEST_SKIP() << "no earlier run saved in " << oWholeUserData() << " (ctest runs them first)";
	oGAME_HARNESS_ISOLATED(WholeGameQuarry);
	oGAME_HARNESS_ISOLATED(WholeGameAfterTheEnd);
}

TEST(WholeGame, Run5ASecondPadJoinsInTheCourtyardAndLeaves)
{
	if (!std::filesystem::exists(oWholeExpectedPath()))
		GTEST_SKIP() << "run 1 has not saved in " << oWholeUserData() << " (ctest runs it first)";
	oGAME_HARNESS_ISOLATED(WholeGameCoop);
}
