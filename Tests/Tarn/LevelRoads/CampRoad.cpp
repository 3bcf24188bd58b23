// The quarry's camp, played as TarnGame plays it through the game harness
// (GameHarness.h), on a user-data folder of its own shared by two
// processes, frames of 1/20 s at 640 x 360:
// 1. Play on the quarry: Brannic runs on the arrow keys from the entrance to the
//    camp sign by the approach's west cliff, where the camp panel shows;
//    the interaction key ("E") enters the camp: the heroes stand at its
//    entry in the clearing, the camp is the scene's current one, its three
//    Grunts come and its timer runs. The Grunts' hit points are taken
//    (as the heroes' blows take them): their fall shows the
//    scoring screen over play: the five categories come, the total counts
//    up, the gauge fills and the medals it reaches light up; the frame 2
//    frames after it waits for the key matches Data/CampScoring.png (every channel within 3, at most 0.5 % of the
//    pixels off). Validate leaves the camp by its alternative exit beside
//    the sign, with the best score kept and saved.
// 2. A new process continues from that save: the camp's best score is the
//    first run's.
// Regenerate the frame with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='CampRoad.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/oK7CampAreaGo.h"

namespace
{
	constexpr unsigned c_uCampWidth = 640;
	constexpr unsigned c_uCampHeight = 360;
	constexpr unsigned c_uCampLastFrame = 600;
	// Frames in the camp before the Grunts fall; the scoring screen's frame
	// read back, after it waits for the key; the frames after leaving
	// before the game ends.
	constexpr unsigned c_uCampFightFrames = 40;
	constexpr unsigned c_uCampScoringFrames = 2;
	constexpr unsigned c_uCampAfterFrames = 30;
	oCResourceRef const c_rrCampQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	// Before the sign, on the approach; the clearing's entry; the
	// alternative exit.
	oCVec3 const c_v3CampAtSign(-2.2f, 0.f, -14.f);
	oCVec3 const c_v3CampEntry(-40.f, 0.f, -18.f);
	oCVec3 const c_v3CampAltExit(1.5f, 0.f, -11.f);

	struct oSCampSeen
	{
		bool m_bContinue = false; // the second run
		bool m_bQuarry = false, m_bPanel = false, m_bEntered = false, m_bCurrent = false;
		bool m_bTimerRan = false, m_bGrunts = false, m_bScoring = false, m_bLeft = false;
		unsigned m_uScoringFrame = 0, m_uWaitFrame = 0, m_uLeftFrame = 0;
		oCVec3 m_v3AtEntry = oCVec3(0.f, 0.f, 0.f), m_v3AtExit = oCVec3(0.f, 0.f, 0.f);
		std::string m_asLines[oCK7CampScoringGs::c_uLineCount];
		unsigned m_uLines = 0, m_uTotal = 0;
		bool m_abMedals[3] = {};
		unsigned m_uBest = 0, m_uQueued = 99;
		int m_iGrunts = -1; // spawned, -1 without the wave
		int m_iMostGrunts = 0;
		unsigned m_uContinuedBest = 0;
		bool m_bContinued = false;
		bool m_bAudio = false; // the quarry's combat audio settings, the scene's
	};
	oSCampSeen s_oCamp;
	std::string s_sCampUserData;

	template <class T>
	T* oCampFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}
	float oCampDistance(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
} // namespace

oROAD_TEST_GAME(oCCampTestGame, 0x7E5A1250, c_uCampWidth, c_uCampHeight)

// The root without its front end: play pushed on the quarry, or Continue.
class oCCampTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCCampTestRootGs, oCK7RootGs, 0x7E5A1251)
public:
	oCCampTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		bool const done = s_oCamp.m_bContinue ? m_uContinuedFrame && m_uFrame > m_uContinuedFrame + 5
											  : s_oCamp.m_uLeftFrame && m_uFrame > s_oCamp.m_uLeftFrame + c_uCampAfterFrames;
		if (m_uFrame > c_uCampLastFrame || done)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (s_oCamp.m_bContinue && m_uFrame == 2)
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
				_ReadAllSaves(*saves);
		oCK7SavesSceneContext const* saves = scene.GetSavesContext();
		bool const read = saves && saves->GetQueuedCount() == 0 && scene.GetGameSave() && !scene.GetGameSave()->GrabLevels().IsEmpty();
		bool const push = s_oCamp.m_bContinue ? !m_bPushed && m_uFrame >= 10 && (read || m_uFrame >= 200) : m_uFrame == 2;
		if (push)
		{
			m_bPushed = true;
			oCK7PlayGs* play = oNew<oCK7PlayGs>();
			play->m_pScene = &scene;
			if (s_oCamp.m_bContinue)
				play->m_bLoadSave = true;
			else
				play->m_rLevel = c_rrCampQuarry;
			AskPushChildState(*play);
			return;
		}
		oCEntity* hero = oCRoadWalk::Hero(scene);
		auto* camp = oCampFind<oCK7CampAreaGo>(scene, "QuarryCamp");
		if (!hero || !camp || scene.GrabLoadingScreen().IsActive())
			return;
		s_oCamp.m_bQuarry = true;
		s_oCamp.m_bAudio |= scene.GetAudioSettings() && scene.GetAudioSettings() == oCampFind<oCK7AudioSettingsGo>(scene, "QuarryAudio");
		if (s_oCamp.m_bContinue)
		{
			if (!m_uContinuedFrame)
				m_uContinuedFrame = m_uFrame;
			s_oCamp.m_bContinued = true;
			s_oCamp.m_uContinuedBest = camp->m_uHighScore;
			return;
		}
		_Play(scene, *hero, *camp);
	}

private:
	void _Key(bool down) { oGameHarnessPushKey(SDL_SCANCODE_E, SDLK_e, down); }
	void _Play(oCK7GameScene& scene, oCEntity& hero, oCK7CampAreaGo& camp)
	{
		if (m_uStep == 0)
		{
			m_oWalk.Restart({c_v3CampAtSign});
			m_uStep = 1;
		}
		if (m_uStep == 1)
		{
			// To the sign until its panel shows.
			if (scene.IsHudBuilt() && scene.GrabHud().m_oCalls.Count("ShowCampPanel") > 0)
				m_oWalk.Stop();
			else
				m_oWalk.Frame(scene);
			// The panel, then one press of the interaction key.
			s_oCamp.m_bPanel |= scene.IsHudBuilt() && scene.GrabHud().m_oCalls.Count("ShowCampPanel") > 0;
			if (s_oCamp.m_bPanel && !m_uPressFrame)
			{
				m_uPressFrame = m_uFrame;
				_Key(true);
			}
			else if (m_uPressFrame && m_uFrame == m_uPressFrame + 1)
				_Key(false);
			if (camp.m_bInCamp)
			{
				s_oCamp.m_bEntered = true;
				s_oCamp.m_bCurrent = scene.m_pCampArea == &camp;
				m_uStep = 2;
				m_uStepFrame = m_uFrame;
			}
			return;
		}
		oCEntitySpawnerGo* entry = oCampFind<oCEntitySpawnerGo>(scene, "CampEntry");
		oCEntity* entity = entry ? entry->GetEntity() : nullptr;
		auto* wave = entity ? static_cast<oCK7EntityCpntEnemyWave*>(
								  entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntEnemyWave>::MetaClass(), oCHashId(), false))
							: nullptr;
		if (m_uStep == 2 && m_uFrame == m_uStepFrame + 2)
			s_oCamp.m_v3AtEntry = hero.GetPosition();
		if (m_uStep == 2 && wave)
			s_oCamp.m_iMostGrunts = std::max(s_oCamp.m_iMostGrunts, int(wave->GetAlive().GetLength()));
		if (m_uStep == 2 && m_uFrame == m_uStepFrame + c_uCampFightFrames)
		{
			s_oCamp.m_bTimerRan = camp.m_fElapsedTime > 0.5f;
			s_oCamp.m_iGrunts = wave ? int(wave->GetAlive().GetLength()) : -1;
			s_oCamp.m_bGrunts = s_oCamp.m_iGrunts == 3;
			// Their hit points taken, as the heroes' blows take them.
			// A copy: each death leaves the wave's list.
			std::vector<oCEntity*> grunts;
			if (wave)
				grunts.assign(wave->GetAlive().begin(), wave->GetAlive().end());
			for (oCEntity* grunt : grunts)
				if (auto* hp = static_cast<oCEntityCpntHitPoint*>(
						grunt->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false)))
					hp->LoseHitPoints(1000.f);
			m_uStep = 3;
			return;
		}
		oIGame* game = GetGame();
		auto* scoring = game ? static_cast<oCK7CampScoringGs*>(game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7CampScoringGs>::MetaClass()))
							 : nullptr;
		if (m_uStep == 3 && scoring)
		{
			s_oCamp.m_bScoring = true;
			s_oCamp.m_uScoringFrame = m_uFrame;
			m_uStep = 4;
			return;
		}
		if (m_uStep == 4 && scoring && !s_oCamp.m_uWaitFrame && scoring->GetPhase() == oCK7CampScoringGs::WaitPhase)
			s_oCamp.m_uWaitFrame = m_uFrame;
		if (m_uStep == 4 && scoring && s_oCamp.m_uWaitFrame && m_uFrame == s_oCamp.m_uWaitFrame + c_uCampScoringFrames)
		{
			s_oCamp.m_uLines = scoring->GetLineCount();
			for (unsigned k = 0; k < s_oCamp.m_uLines && k < oCK7CampScoringGs::c_uLineCount; ++k)
			{
				oCK7CampScoringGs::oSLine const& line = scoring->GetLine(k);
				s_oCamp.m_asLines[k] = std::string(line.m_sTitle.GetPtr()) + " " + line.m_sScore.GetPtr() + " " + line.m_sReward.GetPtr();
			}
			s_oCamp.m_uTotal = scoring->GetTotalScore();
			for (unsigned medal = 0; medal < 3; ++medal)
				s_oCamp.m_abMedals[medal] = scoring->GetMedal(medal).m_bUnlocked;
			oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
			m_uStep = 5;
			return;
		}
		if (m_uStep == 5)
		{
			oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
			m_uStep = 6;
			return;
		}
		if (m_uStep == 6 && !camp.m_bInCamp && !scoring)
		{
			s_oCamp.m_bLeft = scene.m_pCampArea == nullptr;
			s_oCamp.m_uLeftFrame = m_uFrame;
			m_uStep = 7;
			return;
		}
		if (m_uStep == 7)
		{
			s_oCamp.m_v3AtExit = hero.GetPosition();
			s_oCamp.m_uBest = camp.m_uHighScore;
			s_oCamp.m_uQueued = scene.GetSavesContext() ? scene.GetSavesContext()->GetQueuedCount() : 99u;
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	unsigned m_uStepFrame = 0;
	oCRoadWalk m_oWalk;
	unsigned m_uPressFrame = 0;
	unsigned m_uContinuedFrame = 0;
	bool m_bPushed = false;
};
oREGISTER_CLASS(oCCampTestRootGs)
void oCCampTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void CampRoadRun(bool second)
	{
		s_oCamp = oSCampSeen();
		s_oCamp.m_bContinue = second;
		oSGameHarnessStillProgress const still;
		oCGameHarness harness(oCGameHarness::MakeRoot(second ? "CampRoad2" : "CampRoad1"), oCCampTestGame::c_uClassId,
			oCCampTestRootGs::c_uClassId);
		harness.m_sUserData = s_sCampUserData;
		harness.m_iFrameMicroseconds = 50000;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oCamp.m_uWaitFrame)
				self->m_uCaptureFrame = s_oCamp.m_uWaitFrame + c_uCampScoringFrames;
		};
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oCamp.m_bQuarry) << "the quarry came in";
		EXPECT_TRUE(s_oCamp.m_bAudio) << "with its combat audio settings";
		if (second)
		{
			ASSERT_TRUE(s_oCamp.m_bContinued);
			// Each run is a process of its own: the first one's best comes
			// through a file beside the saves.
			unsigned first = 0;
			std::ifstream(s_sCampUserData + "first-best.txt") >> first;
			EXPECT_GT(first, 0u);
			EXPECT_EQ(s_oCamp.m_uContinuedBest, first) << "the best score is kept";
			return;
		}
		EXPECT_TRUE(s_oCamp.m_bPanel) << "the camp panel at the sign";
		ASSERT_TRUE(s_oCamp.m_bEntered) << "the interaction key enters the camp";
		EXPECT_TRUE(s_oCamp.m_bCurrent);
		EXPECT_LT(oCampDistance(s_oCamp.m_v3AtEntry, c_v3CampEntry), 1.f) << "at the clearing's entry";
		EXPECT_TRUE(s_oCamp.m_bTimerRan) << "the timer runs";
		EXPECT_TRUE(s_oCamp.m_bGrunts) << "the camp's three Grunts: " << s_oCamp.m_iGrunts << ", at most " << s_oCamp.m_iMostGrunts;
		ASSERT_TRUE(s_oCamp.m_bScoring) << "their fall shows the scoring";
		EXPECT_EQ(s_oCamp.m_uLines, 5u);
		for (std::string const& line : s_oCamp.m_asLines)
			EXPECT_FALSE(line.empty());
		EXPECT_NE(s_oCamp.m_asLines[1].find("3 + 1 500"), std::string::npos) << s_oCamp.m_asLines[1];
		EXPECT_GT(s_oCamp.m_uTotal, 2000u);
		EXPECT_TRUE(s_oCamp.m_abMedals[0] && s_oCamp.m_abMedals[1]) << "bronze and silver";
		EXPECT_FALSE(s_oCamp.m_abMedals[2]);
		EXPECT_TRUE(s_oCamp.m_bLeft) << "validate leaves the camp";
		EXPECT_LT(oCampDistance(s_oCamp.m_v3AtExit, c_v3CampAltExit), 1.f) << "by the alternative exit";
		EXPECT_EQ(s_oCamp.m_uBest, s_oCamp.m_uTotal) << "the best score kept";
		EXPECT_EQ(s_oCamp.m_uQueued, 0u) << "saved";
		std::ofstream(s_sCampUserData + "first-best.txt") << s_oCamp.m_uBest;
		EXPECT_TRUE(oRoadRunMatches(run, "CampScoring.png", c_uCampWidth, c_uCampHeight));
	}
	void CampPlay() { CampRoadRun(false); }
	void CampContinue() { CampRoadRun(true); }
} // namespace

TEST(CampRoad, TheHeroesEnterTheCampFromItsSignFightTheClockAndKeepTheirBestScore)
{
	s_sCampUserData = (std::filesystem::temp_directory_path() / ("TarnCamp-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sCampUserData);
	std::filesystem::create_directories(s_sCampUserData);
	oGAME_HARNESS_ISOLATED(CampPlay);
	oGAME_HARNESS_ISOLATED(CampContinue);
	std::filesystem::remove_all(s_sCampUserData);
}
