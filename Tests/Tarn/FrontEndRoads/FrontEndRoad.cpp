// One player's game through the whole front end, as TarnGame plays it
// through the game harness at 320 x 180, on one user-data folder shared by
// two runs of the game:
// 1. A fresh folder: "New game", Down to Hard, Up to the first hero's
//    costume 1, one player: the first play level with its HUD (frame:
//    Data/RoadHud.png), the second chapter locked. Brannic runs on the
//    arrow keys up the road into the arena (still locked), an arena he has
//    cleared (RoadClearedArena.h: its exit gate open), then out through the ring's
//    southern gap: the second chapter is unlocked on the way and the
//    quarry comes in, the save written there holding the chapter. He
//    runs to the camp sign, the interaction key enters the camp, its
//    Grunts fall; the scoring screen counts the lines, fills the gauge,
//    bronze then silver light up (frame at the silver unlock:
//    Data/RoadCampScoring.png);
//    validate leaves the camp: the HUD's badge counter shows the two
//    rewards and the camp keeps its best score and medals. Escape, "Quit"
//    to the main menu, "Quit" the game.
// 2. The game started again on that folder: "Continue" is selected; the
//    lobby; play resumes in the quarry at the camp's alternative exit,
//    where run 1 last saved, the camp's best score and medals kept, with
//    the same badges, difficulty and costume, the progression's stored
//    bytes those of run 1's last save; the world map (M, Page Down) shows
//    both chapters unlocked (frame: Data/RoadContinue.png). Escape,
//    "Quit", "Quit".
// Each run traces the states that come on top, in order, and each save
// request with its result. Each frame within 3 a channel, at most 0.5 % of
// the pixels off (2.5 % for the continued shot, where the dog comes to rest
// by the frames the load took), no GL error; rewritten only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='FrontEndRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUINavigable.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadTrace.h"
#include "MenuQuestions.h"
#include "RoadClearedArena.h"
#include "RoadWalk.h"
#include "RoadPlayer.h"
#include "RoadSaves.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7CampAreaGo.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	constexpr unsigned c_uFrontWidth = 320;
	constexpr unsigned c_uFrontHeight = 180;
	constexpr unsigned c_uFrontFrameLimit = 6000;
	// The camp's wave, and the frames after the entry it may take to come.
	constexpr size_t c_uFrontCampGrunts = 3;
	constexpr unsigned c_uFrontCampWait = 600;
	oCResourceRef const c_rrFrontQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	oCVec3 const c_v3FrontAtSign(-2.2f, 0.f, -14.f);
	// The first play level's gate and up the road beyond the arena's
	// detector; the arena's ring, north of its southern gap and through it.
	constexpr float c_fFrontGateZ = 6.f;
	constexpr float c_fFrontBeyondZ = 29.5f;
	oCVec3 const c_v3FrontBeforeGap(0.f, 0.f, -11.f);
	oCVec3 const c_v3FrontThroughGap(0.f, 0.f, -17.5f);

	std::string s_sFrontUserData;

	std::string oFrontExpectedPath() { return s_sFrontUserData + "expected-progression.bin"; }

	template <class T>
	T* oFrontFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}

	// The quarry's checkpoint that is current, by its spawner's name.
	std::string oFrontCheckpoint(oCGameScene& scene)
	{
		oCK7EntityCpntCheckpoint const* current = static_cast<oCK7GameScene&>(scene).GetCurrentCheckpoint();
		for (char const* name : {"CampAltExit", "CampExit", "CampEntry", "CheckPoint_Quarry"})
			if (current && current == oCK7EntityCpntCheckpoint::TryFindOn(oFrontFind<oCEntitySpawnerGo>(scene, name)))
				return name;
		return current ? "another checkpoint" : "no checkpoint";
	}

	// The frames read back, by golden name.
	struct oSFrontFrame
	{
		std::string m_sName;
		std::vector<unsigned char> m_aRgba;
		unsigned m_uWidth = 0, m_uHeight = 0;
	};

	class oCFrontPlayer
	{
	public:
		oCFrontPlayer(bool continued, oCGameHarness& harness) : m_bContinued(continued), m_rHarness(harness) {}

		std::vector<std::string> m_asTrace;
		std::vector<oSFrontFrame> m_aFrames;
		unsigned m_uGlErrors = 0;

		void Frame(unsigned frame)
		{
			_TakeCapture(frame);
			m_oKeys.Frame(frame);
			// The progression as run 1's last save stored it.
			m_oSaves.Frame(m_bContinued ? std::string() : oFrontExpectedPath());
			m_oStack.Play(
				frame, m_uStep, [&](oIGameState* top) { _Entered(top); }, [&](oIGameState& top, unsigned since) { _Act(top, since, frame); });
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }
		void _Trace(std::string const& text) { m_asTrace.push_back(text); }

		void _Capture(unsigned frame, char const* name)
		{
			m_sCapture = name;
			m_uCaptureFrame = frame + 2;
			m_rHarness.m_uCaptureFrame = m_uCaptureFrame;
		}
		void _TakeCapture(unsigned frame)
		{
			if (!m_uCaptureFrame || frame != m_uCaptureFrame)
				return;
			oSGameHarnessRun const& run = oCGameHarness::Last();
			m_aFrames.push_back({m_sCapture, run.m_aRgba, run.m_uWidth, run.m_uHeight});
			m_uGlErrors += run.m_uGlErrors;
			m_uCaptureFrame = 0;
		}

		void _Entered(oIGameState* top)
		{
			if (dynamic_cast<oCK7MainMenuGs*>(top))
			{
				_Trace("main menu");
				++m_uMenus;
				oCK7GameScene* scene = oTarnRunningScene();
				if (oCK7GameSave* save = scene ? scene->GetGameSave() : nullptr; save && !save->GrabLevels().IsEmpty())
				{
					oCK7PlayerProgression const& saved = save->m_oPlayerProgression;
					_Trace(std::string("the slot: difficulty ") + oSK7GameDifficulty::GetLabel(saved.m_eDifficulty).GetPtr() + ", costume " +
						   std::to_string(unsigned(saved.GetCostume(false))) + ", badges " + std::to_string(saved.m_uBadges));
				}
			}
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(top))
				_Trace("difficulty");
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(top))
				_Trace("costumes");
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				_Trace("lobby");
			else if (dynamic_cast<oCK7PlayGs*>(top))
			{
				if (!m_bPlayTraced)
					_Trace("play");
				m_bPlayTraced = true;
			}
			else if (dynamic_cast<oCK7GameMenuGs*>(top))
				_Trace("game menu");
			else if (dynamic_cast<oCK7CampScoringGs*>(top))
				_Trace("camp scoring");
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				_Trace("pause menu");
			else if (dynamic_cast<oCK7ModalSystemMessageGs*>(top))
				_Trace("question");
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (!m_oKeys.IsIdle())
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top) && since == 30)
			{
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
				_Press(frame + 12, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(&top) && since == 30)
			{
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP);
				_Press(frame + 12, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since == 30)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (oCK7PlayGs* play = dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(*play, since, frame);
			else if (oCK7GameMenuGs* gameMenu = dynamic_cast<oCK7GameMenuGs*>(&top))
				_ActInGameMenu(*gameMenu, since, frame);
			else if (oCK7ModalSystemMessageGs* box = dynamic_cast<oCK7ModalSystemMessageGs*>(&top); box && since == 40)
			{
				// Yes, beside the default No.
				_Press(frame + 1, SDL_SCANCODE_LEFT, SDLK_LEFT);
				_Press(frame + 8, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (oCK7CampScoringGs* scoring = dynamic_cast<oCK7CampScoringGs*>(&top))
				_ActInScoring(*scoring, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive())
				return;
			bool const quitting = m_uMenus >= 2;
			if (!quitting)
			{
				if (m_uStep == 0)
				{
					_Trace(std::string("menu: ") + (menu.HasSave() ? "a save" : "no save") + ", " + _Current(menu).GetPtr() + " selected");
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				}
				m_uStep = 1;
				return;
			}
			unsigned const downs = menu.HasSave() ? 4 : 3;
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		static oCTStr<char> _Current(oCK7MainMenuGs& menu)
		{
			oCUINavigableZone* zone = oK7FindWidget<oCUINavigableZone>(menu.GetWindowDesc(), "Menu");
			oCUINavigable* current = zone ? zone->GetCurrent() : nullptr;
			return current ? oCTStr<char>(current->GetIdentifier()) : oCTStr<char>();
		}

		void _ActInPlay(oCK7PlayGs& play, unsigned since, unsigned frame)
		{
			(void)play;
			oCK7GameScene* scene = oTarnRunningScene();
			// The arena found cleared, from its first frame (behind the loading screen).
			if (scene && !m_bContinued)
				m_oCleared.Frame(*scene);
			if (!scene || scene->GrabLoadingScreen().IsActive() || !scene->IsHudBuilt())
				return;
			if (m_bContinued)
			{
				_ActInContinued(*scene, frame);
				return;
			}
			auto* camp = oFrontFind<oCK7CampAreaGo>(*scene, "QuarryCamp");
			oCEntity const* hero = oCRoadWalk::Hero(*scene);
			if (!camp && hero && oFrontFind<oCEntitySpawnerGo>(*scene, "GruntSpawner"))
			{
				_ActInArena(*scene);
				return;
			}
			if (!camp)
			{
				// The first play level: the HUD, then up the road to the arena.
				if (m_eLeg == ELeg::FirstLevel && since >= 60 && !m_uLegFrame)
				{
					m_uLegFrame = frame;
					_Trace(std::string("first play level, HUD ") + (scene->IsHudBuilt() ? "built" : "missing") + ", difficulty " +
						   oSK7GameDifficulty::GetLabel(scene->GetProgression().m_eDifficulty).GetPtr() + ", costume " +
						   std::to_string(unsigned(scene->GetProgression().GetCostume(false))) + ", " +
						   (scene->Get2PlayersMode() ? "two players" : "one player") + ", chapter 2 " +
						   (scene->GetProgression().m_abChapterUnlocked[1] ? "unlocked" : "locked"));
					_Capture(frame, "RoadHud");
				}
				else if (m_eLeg == ELeg::FirstLevel && m_uLegFrame && frame == m_uLegFrame + 10 && hero)
				{
					m_oWalk.Restart({oCVec3(0.f, 0.f, c_fFrontGateZ), oCVec3(0.f, 0.f, c_fFrontBeyondZ)});
					m_eLeg = ELeg::Arena;
				}
				if (m_eLeg == ELeg::Arena)
					m_oWalk.Frame(*scene);
				return;
			}
			_ActInQuarry(*scene, *camp, frame);
		}

		void _ActInGameMenu(oCK7GameMenuGs& menu, unsigned since, unsigned frame)
		{
			(void)menu;
			if (since != 30 || m_eLeg != ELeg::ContinuedMap)
				return;
			_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
			m_uMapFrame = frame + 30;
			m_eLeg = ELeg::ContinuedMapShown;
		}

		// The arena: south to the ring's gap, then through it to the quarry.
		void _ActInArena(oCK7GameScene& scene)
		{
			if (m_eLeg == ELeg::Arena)
			{
				_Trace(std::string("arena, chapter 2 ") + (scene.GetProgression().m_abChapterUnlocked[1] ? "unlocked" : "locked"));
				m_oWalk.Restart({c_v3FrontBeforeGap, c_v3FrontThroughGap});
				m_eLeg = ELeg::Quarry;
			}
			m_oWalk.Frame(scene);
		}

		void _ActInQuarry(oCK7GameScene& scene, oCK7CampAreaGo& camp, unsigned frame)
		{
			if (!oCRoadWalk::Hero(scene))
				return;
			if (m_eLeg == ELeg::ToSign)
				m_oWalk.Frame(scene);
			else
				m_oWalk.Stop();
			if (m_eLeg == ELeg::Quarry)
			{
				_Trace(std::string("quarry, chapter 2 ") + (scene.GetProgression().m_abChapterUnlocked[1] ? "unlocked" : "locked") + ", in the save " +
					   (scene.GetGameSave() && scene.GetGameSave()->m_oPlayerProgression.m_abChapterUnlocked[1] ? "too" : "not"));
				m_oWalk.Restart({c_v3FrontAtSign});
				m_eLeg = ELeg::ToSign;
			}
			else if (m_eLeg == ELeg::ToSign && scene.GrabHud().m_oCalls.Count("ShowCampPanel") > 0)
			{
				m_oWalk.Stop();
				_Press(frame + 1, SDL_SCANCODE_E, SDLK_e);
				m_eLeg = ELeg::Entering;
			}
			else if (m_eLeg == ELeg::Entering && camp.m_bInCamp)
			{
				_Trace("in the camp");
				m_uLegFrame = frame;
				m_eLeg = ELeg::Fight;
			}
			else if (std::vector<oCEntity*> const grunts = m_eLeg == ELeg::Fight ? _CampGrunts(scene) : std::vector<oCEntity*>();
					 m_eLeg == ELeg::Fight && (grunts.size() == c_uFrontCampGrunts || frame >= m_uLegFrame + c_uFrontCampWait))
			{
				// They fall as soon as the wave has brought them all: given
				// half a second more, a Grunt by the entry struck a hero in
				// some runs and not in others (5 points of health lost).
				_Trace("grunts: " + std::to_string(grunts.size()));
				// Their hit points taken, as the heroes' blows take them.
				for (oCEntity* grunt : grunts)
					if (auto* hp = static_cast<oCEntityCpntHitPoint*>(
							grunt->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false)))
						hp->LoseHitPoints(1000.f);
				m_eLeg = ELeg::Scoring;
			}
			else if (m_eLeg == ELeg::Left && !camp.m_bInCamp)
			{
				bool bronze = false, silver = false, gold = false;
				camp.ComputeHighScoreMedals(bronze, silver, gold);
				oSK7Call const* badges = nullptr;
				for (oSK7Call const& call : scene.GrabHud().m_oCalls.GetCalls())
					if (std::string(call.m_sName) == "SetBadgeAmount")
						badges = &call;
				_Trace("left the camp at " + oFrontCheckpoint(scene) + ": best " + std::to_string(camp.m_uHighScore) + ", medals " + std::to_string(int(bronze)) +
					   std::to_string(int(silver)) + std::to_string(int(gold)) + ", badges " + std::to_string(scene.GetProgression().m_uBadges) +
					   ", the HUD's counter " + (badges ? std::to_string(unsigned(badges->m_fValue)) : std::string("never set")));
				m_uLegFrame = frame;
				m_eLeg = ELeg::Quit;
			}
			else if (m_eLeg == ELeg::Quit && frame == m_uLegFrame + 60)
			{
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				m_eLeg = ELeg::Done;
			}
		}

		// The camp wave's Grunts spawned so far.
		static std::vector<oCEntity*> _CampGrunts(oCK7GameScene& scene)
		{
			oCEntitySpawnerGo* entry = oFrontFind<oCEntitySpawnerGo>(scene, "CampEntry");
			oCEntity* entity = entry ? entry->GetEntity() : nullptr;
			auto* wave = entity ? static_cast<oCK7EntityCpntEnemyWave*>(entity->FindFirstEntityCpnt(
									  *oCTRegisterClass<oCK7EntityCpntEnemyWave>::MetaClass(), oCHashId(), false))
								: nullptr;
			std::vector<oCEntity*> grunts;
			if (wave)
				grunts.assign(wave->GetAlive().begin(), wave->GetAlive().end());
			return grunts;
		}

		void _ActInScoring(oCK7CampScoringGs& scoring, unsigned frame)
		{
			if (m_eLeg != ELeg::Scoring && m_eLeg != ELeg::Gauge)
				return;
			if (m_eLeg == ELeg::Scoring)
				m_eLeg = ELeg::Gauge;
			if (!m_bSilverSeen && scoring.GetMedal(1).m_bUnlocked)
			{
				m_bSilverSeen = true;
				_Trace(std::string("silver unlocked, bronze ") + (scoring.GetMedal(0).m_bUnlocked ? "before" : "not") + ", gold " +
					   (scoring.GetMedal(2).m_bUnlocked ? "unlocked" : "not"));
				_Capture(frame, "RoadCampScoring");
			}
			if (scoring.GetPhase() == oCK7CampScoringGs::WaitPhase && m_uCaptureFrame == 0)
			{
				_Trace("scoring waits: total " + std::to_string(scoring.GetTotalScore()));
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN, 4);
				m_eLeg = ELeg::Left;
			}
		}

		void _ActInContinued(oCK7GameScene& scene, unsigned frame)
		{
			if (m_eLeg == ELeg::FirstLevel)
			{
				oCTVector<oCResourceRef> const& masters = scene.GrabStreamer().GetMasterLevels();
				oCK7PlayerProgression const& progression = scene.GetProgression();
				_Trace(std::string("continued in ") + (!masters.IsEmpty() && masters.GetLast() == c_rrFrontQuarry ? "the quarry" : "another level") +
					   ", difficulty " + oSK7GameDifficulty::GetLabel(progression.m_eDifficulty).GetPtr() + ", costume " +
					   std::to_string(unsigned(progression.GetCostume(false))) + ", badges " + std::to_string(progression.m_uBadges));
				// Where the save was written, and the camp as it was saved.
				std::string const at = oFrontCheckpoint(scene);
				auto* camp = oFrontFind<oCK7CampAreaGo>(scene, "QuarryCamp");
				bool bronze = false, silver = false, gold = false;
				if (camp)
					camp->ComputeHighScoreMedals(bronze, silver, gold);
				_Trace("at " + at + ", the camp's best " + (camp ? std::to_string(camp->m_uHighScore) : std::string("missing")) + ", medals " +
					   std::to_string(int(bronze)) + std::to_string(int(silver)) + std::to_string(int(gold)));
				EXPECT_EQ(oRoadStoredBytes(progression), oRoadReadFile(oFrontExpectedPath())) << "the progression, bit for bit";
				m_uLegFrame = frame;
				m_eLeg = ELeg::ContinuedShot;
			}
			else if (m_eLeg == ELeg::ContinuedShot && frame >= m_uLegFrame + 60 && (_FollowersStill(scene) || frame >= m_uLegFrame + 600))
			{
				_Capture(frame, "RoadContinue");
				m_uShotFrame = frame;
				m_eLeg = ELeg::ContinuedMap;
			}
			else if (m_eLeg == ELeg::ContinuedMap && frame == m_uShotFrame + 20)
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
			else if (m_eLeg == ELeg::ContinuedMapDone && m_oKeys.IsIdle())
			{
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				m_eLeg = ELeg::Done;
			}
		}

	public:
		// The world map's page, read when shown.
		void WorldMap(unsigned frame)
		{
			if (m_eLeg != ELeg::ContinuedMapShown || frame != m_uMapFrame)
				return;
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7GameMenuGs* menu = scene ? dynamic_cast<oCK7GameMenuGs*>(scene->GetGame() ? scene->GetGame()->GetStateStack().GetTop() : nullptr) : nullptr;
			if (!scene || !menu)
				return;
			oCK7PlayerProgression const& progression = scene->GetProgression();
			_Trace(std::string("world map: chapters 1 and 2 ") +
				   (progression.m_abChapterUnlocked[0] && progression.m_abChapterUnlocked[1] ? "unlocked" : "not both unlocked") + ", " +
				   (menu->IsWorldMapLocked() ? "locked" : "open"));
			_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
			m_eLeg = ELeg::ContinuedMapDone;
		}

		// Gorvald and the dog, who come to Brannic's side at their own pace
		// after the level comes in (the frames the load takes vary), have
		// stood still for a third of a second; the dog's idle draws wait 4 s.
		bool _FollowersStill(oCK7GameScene& scene)
		{
			oCEntity const* gorvald = scene.GrabGorvald().m_pEntity;
			oCEntity const* dog = scene.GetPipkin();
			if (!gorvald || !dog)
				return false;
			oCVec3 const g = gorvald->GetPosition(), d = dog->GetPosition();
			bool const moved = (g - m_v3Gorvald).GetNorm() > 1e-3f || (d - m_v3Dog).GetNorm() > 1e-3f;
			m_v3Gorvald = g;
			m_v3Dog = d;
			m_uStillFrames = moved ? 0 : m_uStillFrames + 1;
			return m_uStillFrames >= 7;
		}

	private:
		enum class ELeg
		{
			FirstLevel,
			Arena,
			Quarry,
			ToSign,
			Entering,
			Fight,
			Scoring,
			Gauge,
			Left,
			Quit,
			ContinuedShot,
			ContinuedMap,
			ContinuedMapShown,
			ContinuedMapDone,
			Done,
		};

		bool m_bContinued;
		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCRoadClearedArena m_oCleared;
		oCRoadWalk m_oWalk;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uFrontFrameLimit};
		ELeg m_eLeg = ELeg::FirstLevel;
		unsigned m_uShotFrame = 0;
		unsigned m_uStillFrames = 0;
		oCVec3 m_v3Gorvald = oCVec3(0.f, 0.f, 0.f);
		oCVec3 m_v3Dog = oCVec3(0.f, 0.f, 0.f);
		unsigned m_uStep = 0;
		unsigned m_uMenus = 0;
		unsigned m_uLegFrame = 0;
		unsigned m_uMapFrame = 0;
		unsigned m_uCaptureFrame = 0;
		oCRoadSaveWatch m_oSaves{[this](std::string const& line) { _Trace(line); }};
		bool m_bPlayTraced = false;
		bool m_bSilverSeen = false;
		std::string m_sCapture;
	};
} // namespace

oROAD_TEST_GAME(oCFrontEndTestGame, 0x7E5A12F0, c_uFrontWidth, c_uFrontHeight)

namespace
{
	std::vector<std::string> FrontEndRoadRun(bool continued, std::vector<oSFrontFrame>& frames)
	{
		oCGameHarness harness(oCGameHarness::MakeRoot(continued ? "FrontEndRoad2" : "FrontEndRoad1"), oCFrontEndTestGame::c_uClassId,
			oCK7RootGs::c_uClassId);
		oCFrontPlayer player(continued, harness);
		harness.m_sUserData = s_sFrontUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) {
			player.Frame(frame);
			player.WorldMap(frame);
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& result = harness.Run();
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(player.m_uGlErrors, 0u);
		frames = player.m_aFrames;
		return player.m_asTrace;
	}

	void FrontEndCheckFrames(std::vector<oSFrontFrame> const& frames, std::vector<std::string> const& names)
	{
		// Where the dog comes to rest by Gorvald after the continued level
		// comes in varies with the frames its load took (by about 1.5 % of
		// that frame's pixels); the rest of it holds to the usual 0.5 %.
		oRoadExpectFrames(frames, names, c_uFrontWidth, c_uFrontHeight, [](std::string const& name) { return name == "RoadContinue" ? 0.025 : 0.005; });
	}

	void FrontEndPlay()
	{
		std::vector<oSFrontFrame> frames;
		std::vector<std::string> const trace = FrontEndRoadRun(false, frames);
		std::vector<std::string> const expected = {"main menu", "menu: no save, MAIN_BT_NEW selected", "difficulty", "costumes", "lobby",
			"main menu", "save Slot: ok", "save Profile: ok", "play", "first play level, HUD built, difficulty Hard, costume 1, one player, chapter 2 locked",
			// The arena's arrival saves, and so does its cleared states' applying.
			"save Slot: ok", "save Profile: ok", "save Slot: ok", "save Profile: ok", "arena, chapter 2 locked", "save Slot: ok",
			"save Profile: ok", "quarry, chapter 2 unlocked, in the save too", "save Slot: ok", "save Profile: ok", "in the camp",
			"grunts: 3", "save Slot: ok", "save Profile: ok", "camp scoring", "silver unlocked, bronze before, gold not",
			"scoring waits: total 2496", "save Slot: ok", "save Profile: ok",
			"left the camp at CampAltExit: best 2496, medals 110, badges 500, the HUD's counter 500", "pause menu", "question", "main menu",
			"the slot: difficulty Hard, costume 1, badges 500", "question"};
		EXPECT_EQ(trace, expected);
		FrontEndCheckFrames(frames, {"RoadHud", "RoadCampScoring"});
	}

	void FrontEndContinue()
	{
		std::vector<oSFrontFrame> frames;
		std::vector<std::string> const trace = FrontEndRoadRun(true, frames);
		std::vector<std::string> const expected = {"main menu", "the slot: difficulty Hard, costume 1, badges 500",
			"menu: a save, MAIN_BT_CONTINUE selected", "lobby", "main menu", "the slot: difficulty Hard, costume 1, badges 500", "save Slot: ok",
			"save Profile: ok", "play", "continued in the quarry, difficulty Hard, costume 1, badges 500",
			"at CampAltExit, the camp's best 2496, medals 110", "game menu",
			"world map: chapters 1 and 2 unlocked, open", "pause menu", "question", "main menu",
			"the slot: difficulty Hard, costume 1, badges 500", "question"};
		EXPECT_EQ(trace, expected);
		FrontEndCheckFrames(frames, {"RoadContinue"});
	}
} // namespace

TEST(FrontEndRoad, OnePlayersGameSurvivesQuittingAndRestarting)
{
	s_sFrontUserData = (std::filesystem::temp_directory_path() / ("TarnFrontEnd-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sFrontUserData);
	std::filesystem::create_directories(s_sFrontUserData);
	oGAME_HARNESS_ISOLATED(FrontEndPlay);
	oGAME_HARNESS_ISOLATED(FrontEndContinue);
	std::filesystem::remove_all(s_sFrontUserData);
}
