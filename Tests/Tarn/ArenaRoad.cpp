// The way into the arena, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s; the root state pushes the
// play state as the main menu's "New game" does, which starts the first play
// level. Two move orders walk the sample hero into the gate and up the road
// beyond it, into the detector there: the master level becomes
// "Levels/Arena/Arena.level.ot" behind the loading screen. There the
// spawner's batch of three Grunts comes in the ring around its locator,
// each in its Base state with its idle clip playing (its time moving),
// wandering off inside the combat arena, and
// the frame 60 frames after they came matches Data/ArenaSpawn.png (every
// channel within 3, at most 0.5 % of the pixels off), no GL error.
// Arriving made the arena's own checkpoint "CheckPoint_Arena" current and
// wrote the save; the coins on the ledge spin. The
// spawn positions come from injected draws, so that the frame holds.
// Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "PhysicsGame/oBasicHeroGo.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

#include <filesystem>

namespace
{
	constexpr unsigned c_uArenaWidth = 640;
	constexpr unsigned c_uArenaHeight = 360;
	constexpr long long c_iArenaFrameMicroseconds = 50000;
	// The Grunts' first frames before the one read back, and the road's end.
	constexpr unsigned c_uArenaGruntFrames = 60;
	constexpr unsigned c_uArenaLastFrame = 900;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fArenaGateZ = 6.f;
	constexpr float c_fArenaBeyondZ = 29.5f;
	// The arena's spawner: where its locator stands, its batch and radius.
	oCVec3 const c_v3ArenaSpawner(0.f, 0.f, 4.f);
	constexpr unsigned c_uArenaBatch = 3;
	constexpr float c_fArenaRadius = 2.f;
	// The draws each Grunt takes (out of 1000): its distance and angle, then
	// one for its controller's start and one for its idle period; 1.8 m
	// east, west and north of the locator while the draws come in that order.
	constexpr int c_aiArenaDraws[] = {900, 0, 1, 0, 900, 500, 1, 0, 900, 250, 1, 0};
	// The Grunts come apart; in 60 frames each has wandered off, inside the
	// combat arena's square (the ring's, about the centre).
	constexpr float c_fArenaApart = 1.f;
	constexpr float c_fArenaWalked = 1.f;
	constexpr float c_fArenaHalf = 13.9f;

	struct oSGrunt
	{
		oCVec3 m_v3At;
		bool m_bBase = false, m_bBaseOn = false, m_bIdleOn = false, m_bInert = true;
		float m_fIdleTime = -1.f;
	};
	struct oSArenaSeen
	{
		bool m_bPlay = false, m_bRoad = false, m_bArena = false;
		// The arena's own checkpoint current on arrival, the arrival's save
		// file (its size), and a coin's heading when the Grunts came and
		// when the frame was read.
		bool m_bArenaCheckpoint = false;
		long long m_iSaveBytes = -1;
		float m_afCoinHeading[2] = {0.f, 0.f};
		bool m_abCoin[2] = {false, false};
		unsigned m_uArenaFrame = 0, m_uGruntFrame = 0;
		unsigned m_uLive = 0;
		std::vector<oSGrunt> m_aFirst, m_aLast;
	};
	oSArenaSeen s_oArena;
	unsigned s_uArenaDraw = 0;
	int oArenaDraw() { return c_aiArenaDraws[s_uArenaDraw++ % std::size(c_aiArenaDraws)]; }

	template <class T>
	T* oArenaFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}

	std::vector<oSGrunt> oArenaLook(oCK7EntityCpntEnemySpawner const& spawner)
	{
		std::vector<oSGrunt> out;
		for (oCEntity* entity : spawner.GetSpawned())
		{
			oSGrunt g;
			g.m_v3At = entity->GetPosition();
			if (auto* brain = oArenaFind<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain"))
			{
				g.m_bBase = brain->IsStateBase();
				g.m_bInert = brain->IsInert();
			}
			if (oIEntityCpnt* base = oArenaFind<oIEntityCpnt>(*entity, "BaseState"))
				g.m_bBaseOn = base->IsActivated();
			if (auto* idle = oArenaFind<oCEntityCpntAnimatic>(*entity, "AnimIdle"))
			{
				g.m_bIdleOn = idle->IsActivated();
				g.m_fIdleTime = idle->GetAnimTime();
			}
			out.push_back(g);
		}
		return out;
	}
} // namespace

class oCArenaTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaTestGame, oCK7Game, 0x7E5A0D7A)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uArenaWidth, c_uArenaHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCArenaTestGame)
void oCArenaTestGame::StaticConstructor(oCMetaClass&) {}

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaTestRootGs, oCK7RootGs, 0x7E5A0D7B)
public:
	oCArenaTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uArenaLastFrame || (s_oArena.m_uGruntFrame && m_uFrame > s_oArena.m_uGruntFrame + c_uArenaGruntFrames + 2))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (m_uFrame == 2)
		{
			oCK7PlayGs* play = oNew<oCK7PlayGs>();
			play->m_pScene = &scene;
			play->m_rLevel = c_rrK7FirstPlayLevel;
			AskPushChildState(*play);
			s_oArena.m_bPlay = true;
			return;
		}
		auto* hero = static_cast<oCBasicHeroGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("Hero"), oCBasicHeroGo::c_uClassId));
		auto const* terrain = static_cast<oCBasicHeightMapGo const*>(
			scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("Terrain"), oCBasicHeightMapGo::c_uClassId));
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		if (hero && terrain && !spawnerGo)
		{
			// On the road: into the gate, then up the road beyond it.
			s_oArena.m_bRoad = true;
			oCVec3 const at = hero->GetPos();
			if (m_uStep == 0)
				hero->AiMove(oCVec3(0.f, 0.f, c_fArenaGateZ), oCQuaternion::Identity), m_uStep = 1;
			else if (m_uStep == 1 && std::hypot(at.m_fX, at.m_fZ - c_fArenaGateZ) < 1.f)
			{
				hero->AiMove(oCVec3(0.f, terrain->GetHeightAt(oCVec2(0.f, c_fArenaBeyondZ)), c_fArenaBeyondZ), oCQuaternion::Identity);
				m_uStep = 2;
			}
		}
		oCEntity* entity = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		auto* spawner = entity ? oArenaFind<oCK7EntityCpntEnemySpawner>(*entity, "Spawn") : nullptr;
		if (!spawner)
			return;
		if (!s_oArena.m_bArena)
		{
			s_oArena.m_bArena = true;
			s_oArena.m_uArenaFrame = m_uFrame;
		}
		s_oArena.m_uLive = spawner->GetLiveCount();
		auto* coinGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("ArenaCoin2"), oCEntitySpawnerGo::c_uClassId));
		oCEntity* coin = coinGo ? coinGo->GetEntity() : nullptr;
		unsigned const look = !s_oArena.m_uGruntFrame && spawner->GetLiveCount() > 0 ? 0 : m_uFrame == s_oArena.m_uGruntFrame + c_uArenaGruntFrames ? 1
																																					: 2;
		if (look < 2 && coin && oArenaFind<oCK7EntityCpntCollectible>(*coin, "Collectible"))
		{
			s_oArena.m_abCoin[look] = true;
			s_oArena.m_afCoinHeading[look] = coin->GetOrientation().ComputeAtXZAngle();
		}
		if (!s_oArena.m_uGruntFrame && spawner->GetLiveCount() > 0)
		{
			s_oArena.m_uGruntFrame = m_uFrame;
			s_oArena.m_aFirst = oArenaLook(*spawner);
		}
		if (s_oArena.m_uGruntFrame && m_uFrame == s_oArena.m_uGruntFrame + c_uArenaGruntFrames)
		{
			s_oArena.m_aLast = oArenaLook(*spawner);
			auto* entrance =
				static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("CheckPoint_Arena"), oCEntitySpawnerGo::c_uClassId));
			s_oArena.m_bArenaCheckpoint = entrance && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance);
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
			{
				std::error_code error;
				auto const bytes = std::filesystem::file_size(saves->GetSlotSaveFilePath(0).GetPtr(), error);
				s_oArena.m_iSaveBytes = error ? -1 : (long long)bytes;
			}
		}
	}

private:
	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
};
oREGISTER_CLASS(oCArenaTestRootGs)
void oCArenaTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaRoadRun()
	{
		s_oArena = oSArenaSeen();
		s_uArenaDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oArenaDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaRoad"), oCArenaTestGame::c_uClassId, oCArenaTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iArenaFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oArena.m_uGruntFrame)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oArena.m_uGruntFrame + c_uArenaGruntFrames;
		};
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oArena.m_bPlay);
		ASSERT_TRUE(s_oArena.m_bRoad) << "the first play level came in";
		ASSERT_TRUE(s_oArena.m_bArena) << "walking up the road beyond the gate loads the arena";
		ASSERT_GT(s_oArena.m_uGruntFrame, 0u) << "the spawner spawned";
		EXPECT_EQ(s_oArena.m_uLive, c_uArenaBatch);
		ASSERT_EQ(s_oArena.m_aFirst.size(), size_t(c_uArenaBatch)) << "one batch, within the arena's cap";
		ASSERT_EQ(s_oArena.m_aLast.size(), size_t(c_uArenaBatch));
		for (size_t i = 0; i < c_uArenaBatch; ++i)
		{
			oSGrunt const& first = s_oArena.m_aFirst[i];
			oSGrunt const& last = s_oArena.m_aLast[i];
			SCOPED_TRACE("Grunt " + std::to_string(i));
			float const off = std::hypot(first.m_v3At.m_fX - c_v3ArenaSpawner.m_fX, first.m_v3At.m_fZ - c_v3ArenaSpawner.m_fZ);
			EXPECT_LE(off, c_fArenaRadius + 1e-3f) << "spawned around the spawner's locator";
			for (size_t j = 0; j < i; ++j)
				EXPECT_GT(std::hypot(first.m_v3At.m_fX - s_oArena.m_aFirst[j].m_v3At.m_fX, first.m_v3At.m_fZ - s_oArena.m_aFirst[j].m_v3At.m_fZ),
					c_fArenaApart)
					<< "apart from Grunt " << j;
			EXPECT_GT(std::hypot(last.m_v3At.m_fX - first.m_v3At.m_fX, last.m_v3At.m_fZ - first.m_v3At.m_fZ), c_fArenaWalked) << "it wanders";
			EXPECT_LE(std::fabs(last.m_v3At.m_fX), c_fArenaHalf) << "inside the combat arena";
			EXPECT_LE(std::fabs(last.m_v3At.m_fZ), c_fArenaHalf) << "inside the combat arena";
			EXPECT_GT(std::hypot(last.m_v3At.m_fX, last.m_v3At.m_fZ), 1.f) << "not at the origin";
			EXPECT_FALSE(last.m_bInert) << "the template has hit points and physics";
			EXPECT_TRUE(last.m_bBase) << "in its Base state";
			EXPECT_TRUE(last.m_bBaseOn) << "the Base state's component on";
			EXPECT_TRUE(last.m_bIdleOn) << "its idle clip on";
			EXPECT_GT(last.m_fIdleTime, first.m_fIdleTime) << "the idle clip plays";
		}
		EXPECT_TRUE(s_oArena.m_bArenaCheckpoint) << "arriving made the arena's CheckPoint_Arena current";
		EXPECT_GT(s_oArena.m_iSaveBytes, 0) << "and the arrival wrote the save";
		ASSERT_TRUE(s_oArena.m_abCoin[0] && s_oArena.m_abCoin[1]) << "a coin on the ledge";
		// 60 frames of 1/20 s at 1.2 rad/s: 3.6 rad, less one turn.
		EXPECT_NEAR(std::remainder(s_oArena.m_afCoinHeading[1] - s_oArena.m_afCoinHeading[0], 6.2831853f), std::remainder(3.6f, 6.2831853f), 0.1f)
			<< "the coin spins";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_EQ(run.m_uWidth, c_uArenaWidth);
		ASSERT_EQ(run.m_uHeight, c_uArenaHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaSpawn.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(ArenaRoad, WalkingBeyondTheGateLoadsTheArenaWithThreeIdleGrunts) { oGAME_HARNESS_ISOLATED(ArenaRoadRun); }
