// The way into the arena and its checkpoint, played as TarnGame plays it
// through the game harness (GameHarness.h), on a user-data folder of its
// own shared by two processes:
// 1. "New game" (the play state pushed as the main menu pushes it): the
//    Brannic runs on the arrow keys through the first play level's gate and up the road
//    into its detector; the arena comes in, its own "CheckPoint_Arena" at
//    the entrance is current, no save request is left queued, and the save
//    file, read back through its envelope, names the arena; the coins on
//    the ledge spin.
// 2. A new process reads its saves as the game's start does, then
//    continues (the play state pushed with the save to load, as the main
//    menu's Continue pushes it): the arena again, an arena checkpoint at
//    the entrance current, the hero there.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Engine/Scene/oGameStreamer.h"
#include "Files/oStream.h"
#include "Game/Saves/oSavesManager.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadWalk.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"

namespace
{
	constexpr unsigned c_uContinueLastFrame = 900;
	// Frames kept in the arena once its checkpoint is current, for the save
	// and the coins' spin.
	constexpr unsigned c_uContinueArenaFrames = 20;
	// The first frame that may push Continue, and the last one that waits
	// for the saves to be read.
	constexpr unsigned c_uContinuePushFrame = 10;
	constexpr unsigned c_uContinueGiveUpFrame = 200;
	constexpr float c_fContinueGateZ = 6.f;
	constexpr float c_fContinueBeyondZ = 29.5f;
	// The arena's entrance, where its checkpoint and the heroes stand.
	oCVec3 const c_v3ContinueEntrance(-3.f, 0.f, -5.f);

	struct oSContinueSeen
	{
		bool m_bContinue = false; // the second run
		bool m_bArena = false, m_bArenaCheckpoint = false;
		unsigned m_uCheckpointFrame = 0;
		long long m_iSaveBytes = -1;
		bool m_bMasterArena = false;
		float m_afCoin[2] = {0.f, 0.f};
		bool m_abCoin[2] = {false, false};
		oCVec3 m_v3Hero = oCVec3(0.f, 0.f, 0.f);
		// The scene's save requests when the checkpoint came and at the
		// end, the queue left then, and the level the game save names.
		unsigned m_auSaveRequests[2] = {0, 0};
		unsigned m_uQueued = 0;
		std::string m_sSavedLevel;
		// The last level of the save file as a new process reads it.
		std::string m_sLevelOnDisk;
	};
	oSContinueSeen s_oContinue;
	std::string s_sContinueUserData;

	oCEntitySpawnerGo* oContinueSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
} // namespace

class oCContinueArenaTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCContinueArenaTestRootGs, oCK7RootGs, 0x7E5A0D74)
public:
	oCContinueArenaTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uContinueLastFrame || (s_oContinue.m_uCheckpointFrame && m_uFrame > s_oContinue.m_uCheckpointFrame + c_uContinueArenaFrames))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// A new process reads its saves as the game's start does before its
		// main menu offers Continue.
		if (s_oContinue.m_bContinue && m_uFrame == 2)
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
				_ReadAllSaves(*saves);
		if (s_oContinue.m_bContinue ? oRoadPushContinue(*this, scene, m_uFrame, m_bPushed, c_uContinuePushFrame, c_uContinueGiveUpFrame)
									: oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		oCEntitySpawnerGo* entrance = oContinueSpawner(scene, "CheckPoint_Arena");
		oCEntitySpawnerGo* grunts = oContinueSpawner(scene, "GruntSpawner");
		if (!grunts && !s_oContinue.m_bContinue)
		{
			m_oWalk.Frame(scene);
		}
		else
			m_oWalk.Stop();
		if (!grunts || !entrance)
			return;
		s_oContinue.m_bArena = true;
		oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(entrance);
		// Run 1: the arena's own CheckPoint_Arena. Run 2: the save's
		// checkpoint, an arena one at the entrance (the arena's start and
		// its CheckPoint_Arena stand on the same spot).
		oCK7EntityCpntCheckpoint* current = scene.GetCurrentCheckpoint();
		bool const there = current && current->GetEntity() &&
						   std::hypot(current->GetEntity()->GetPosition().m_fX - c_v3ContinueEntrance.m_fX,
							   current->GetEntity()->GetPosition().m_fZ - c_v3ContinueEntrance.m_fZ) < 0.1f &&
						   std::string(current->Settings().m_oLevel.GetPath().GetPtr()).find("Arena") != std::string::npos;
		if (!s_oContinue.m_uCheckpointFrame && (s_oContinue.m_bContinue ? there : checkpoint && current == checkpoint))
		{
			s_oContinue.m_bArenaCheckpoint = true;
			s_oContinue.m_uCheckpointFrame = m_uFrame;
			s_oContinue.m_auSaveRequests[0] = scene.GetSaveRequestCount();
		}
		oCEntitySpawnerGo* coin = oContinueSpawner(scene, "ArenaCoin2");
		unsigned const look = m_uFrame == s_oContinue.m_uCheckpointFrame ? 0 : m_uFrame == s_oContinue.m_uCheckpointFrame + c_uContinueArenaFrames ? 1
																																				   : 2;
		if (look < 2 && coin && coin->GetEntity())
		{
			s_oContinue.m_abCoin[look] = true;
			s_oContinue.m_afCoin[look] = coin->GetEntity()->GetOrientation().ComputeAtXZAngle();
		}
		if (look == 1)
		{
			oCGameStreamer& streamer = scene.GrabStreamer();
			s_oContinue.m_bMasterArena = !streamer.GetMasterLevels().IsEmpty() &&
										 std::string(streamer.GetMasterLevels().GetLast().GetPath().GetPtr()).find("Arena") != std::string::npos;
			if (hero)
				s_oContinue.m_v3Hero = hero->GetPosition();
			s_oContinue.m_auSaveRequests[1] = scene.GetSaveRequestCount();
			if (scene.GetGameSave() && !scene.GetGameSave()->GrabLevels().IsEmpty())
				s_oContinue.m_sSavedLevel = scene.GetGameSave()->GrabLevels().GetLast().GetPath().GetPtr();
			if (scene.GetSavesContext())
				s_oContinue.m_uQueued = scene.GetSavesContext()->GetQueuedCount();
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
			{
				std::error_code error;
				auto const bytes = std::filesystem::file_size(saves->GetSlotSaveFilePath(0).GetPtr(), error);
				s_oContinue.m_iSaveBytes = error ? -1 : (long long)bytes;
				oCK7GameSave read;
				oCMemoryBinaryStream stream;
				if (stream.ReadFileContent(saves->GetSlotSaveFilePath(0), false) && oCSaveHelper::LoadObjectFromBinaryStream(read, stream) &&
					!read.GetLevels().IsEmpty())
					s_oContinue.m_sLevelOnDisk = read.GetLevels().GetLast().GetPath().GetPtr();
			}
		}
	}

private:
	unsigned m_uFrame = 0;
	// Into the gate, then up the road beyond it.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fContinueGateZ), oCVec3(0.f, 0.f, c_fContinueBeyondZ)}};
	bool m_bPushed = false;
};
oREGISTER_CLASS(oCContinueArenaTestRootGs)
void oCContinueArenaTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ContinueArenaRun(bool second)
	{
		s_oContinue = oSContinueSeen();
		s_oContinue.m_bContinue = second;
		oCGameHarness harness(oCGameHarness::MakeRoot(second ? "ArenaContinueRoad2" : "ArenaContinueRoad1"), oCK7Game::c_uClassId,
			oCContinueArenaTestRootGs::c_uClassId);
		harness.m_sUserData = s_sContinueUserData;
		harness.m_iFrameMicroseconds = 50000;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oContinue.m_bArena) << (second ? "Continue starts the arena" : "walking beyond the gate loads the arena");
		EXPECT_TRUE(s_oContinue.m_bArenaCheckpoint) << (second ? "an arena checkpoint at the entrance is current" : "CheckPoint_Arena is current");
		EXPECT_TRUE(s_oContinue.m_bMasterArena);
		EXPECT_GT(s_oContinue.m_iSaveBytes, 0) << "the save is on disk";
		EXPECT_NE(s_oContinue.m_sSavedLevel.find("Arena"), std::string::npos)
			<< "the game save names the arena: '" << s_oContinue.m_sSavedLevel << "'; save requests " << s_oContinue.m_auSaveRequests[0] << " then "
			<< s_oContinue.m_auSaveRequests[1] << ", " << s_oContinue.m_uQueued << " queued at the end";
		EXPECT_EQ(s_oContinue.m_uQueued, 0u) << "every save written before the game ends";
		EXPECT_NE(s_oContinue.m_sLevelOnDisk.find("Arena"), std::string::npos) << "the file names the arena: '" << s_oContinue.m_sLevelOnDisk << "'";
		ASSERT_TRUE(s_oContinue.m_abCoin[0] && s_oContinue.m_abCoin[1]);
		// 20 frames of 1/20 s at 1.2 rad/s.
		EXPECT_NEAR(std::remainder(s_oContinue.m_afCoin[1] - s_oContinue.m_afCoin[0], 6.2831853f), 1.2f, 0.1f) << "the coins spin";
		if (second)
		{
			EXPECT_LT(std::hypot(s_oContinue.m_v3Hero.m_fX - c_v3ContinueEntrance.m_fX, s_oContinue.m_v3Hero.m_fZ - c_v3ContinueEntrance.m_fZ), 1.f)
				<< "the hero at the entrance";
		}
	}
	void ArenaNewGame() { ContinueArenaRun(false); }
	void ArenaContinue() { ContinueArenaRun(true); }
} // namespace

TEST(ArenaContinueRoad, WalkingIntoTheArenaSavesItsCheckpointAndANewProcessContinuesThere)
{
	s_sContinueUserData = (std::filesystem::temp_directory_path() / ("TarnArenaContinue-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sContinueUserData);
	std::filesystem::create_directories(s_sContinueUserData);
	oGAME_HARNESS_ISOLATED(ArenaNewGame);
	oGAME_HARNESS_ISOLATED(ArenaContinue);
	std::filesystem::remove_all(s_sContinueUserData);
}
