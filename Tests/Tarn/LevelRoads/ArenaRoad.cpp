// The way into the arena, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s; the root state pushes the
// play state as the main menu's "New game" does, which starts the first play
// level. Brannic runs on the arrow keys into the gate and up the road
// beyond it, into the detector there: the master level becomes
// "Levels/Arena/Arena.level.ot" behind the loading screen. The heroes come
// in at the arena's entrance, whose player detector starts the Grunts'
// wave: its three Grunts at its three points in one burst; over the 300
// frames after the arena came, the spawns (frame and point) match
// Data/ArenaWave.trace; each Grunt comes on its point and notices the
// hero from there at once: 4.5 s after the arena came none is in Base and
// each has walked towards him. The frame 4.5 s after the arena came
// matches Data/ArenaWave.png (every channel within 3, at most 0.5 % of the
// pixels off), no GL error. Arriving made the arena's own checkpoint
// "CheckPoint_Arena" current and wrote the save; the coins on the ledge
// spin. The draws are injected, so that the frame holds.
// Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7PatrolEnemyBehavior.h"
#include "Tarn/Enemies/oK7PatrolPath.h"
#include "Tarn/Enemies/oK7SnapSpawnedEntity.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	constexpr unsigned c_uArenaWidth = 640;
	constexpr unsigned c_uArenaHeight = 360;
	constexpr long long c_iArenaFrameMicroseconds = 50000;
	// The Grunts' first frames before the coin's second look, the frame read
	// back (4.5 s after the arena came), the frames watched, the road's end.
	constexpr unsigned c_uArenaGruntFrames = 60;
	constexpr unsigned c_uArenaCaptureFrames = 90;
	constexpr unsigned c_uArenaWatchFrames = 300;
	constexpr unsigned c_uArenaLastFrame = 1400;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fArenaGateZ = 6.f;
	constexpr float c_fArenaBeyondZ = 29.5f;
	// The wave's points, its count, and its bursts: one of 3 (the next
	// would come 2 s, 40 frames, on).
	struct oSArenaPoint
	{
		char const* m_szName;
		oCVec3 m_v3At;
	};
	oSArenaPoint const c_aoArenaPoints[] = {{"GruntPoint1", {-3.f, 0.f, 6.f}}, {"GruntPoint2", {0.f, 0.f, 8.f}}, {"GruntPoint3", {3.f, 0.f, 6.f}}};
	constexpr unsigned c_uArenaWaveCount = 3;
	constexpr unsigned c_auArenaBursts[] = {3};
	constexpr unsigned c_uArenaBurstFrames = 40;
	// How far a Grunt walks in the frame it came in (m): 1/20 s, well under
	// its walking speed.
	constexpr float c_fArenaFirstStep = 0.1f;
	// The draws each Grunt takes (out of 1000): one for its controller's
	// start and one for its idle period.
	constexpr int c_aiArenaDraws[] = {1, 0};

	struct oSGrunt
	{
		oCVec3 m_v3At;
		bool m_bBase = false, m_bInert = true;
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
		oCVec3 m_v3Hero = oCVec3(0.f, 0.f, 0.f); // where the hero stood when the last look was taken
		// Each spawn: the frame after the arena came and the nearest point.
		std::vector<oCEntity*> m_apSeen;
		std::vector<std::pair<unsigned, unsigned>> m_aSpawns;
		std::string m_sTrace;
		bool m_bWaveOn = false;
		// The patrol: its points in the order it stood on them, its Grunts,
		// the farthest one of them walked from where it came; the shield's
		// distance from the Brute's spawn locator, its height.
		std::vector<unsigned> m_auPatrolPoints;
		unsigned m_uPatrollers = 0;
		std::vector<oCVec3> m_av3PatrolStart;
		float m_fPatrolWalked = 0.f;
		bool m_bShield = false;
		float m_fShieldOff = -1.f, m_fShieldY = -1.f;
	};
	oSArenaSeen s_oArena;
	unsigned s_uArenaDraw = 0;
	int oArenaDraw() { return c_aiArenaDraws[s_uArenaDraw++ % std::size(c_aiArenaDraws)]; }

	template <class T>
	T* oArenaFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}

	std::vector<oSGrunt> oArenaLook(oCK7EntityCpntEnemyWave const& wave)
	{
		std::vector<oSGrunt> out;
		for (oCEntity* entity : wave.GetAlive())
		{
			oSGrunt g;
			g.m_v3At = entity->GetPosition();
			if (auto* brain = oArenaFind<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain"))
			{
				g.m_bBase = brain->IsStateBase();
				g.m_bInert = brain->IsInert();
			}
			out.push_back(g);
		}
		return out;
	}
} // namespace

oROAD_TEST_GAME(oCArenaTestGame, 0x7E5A0D7A, c_uArenaWidth, c_uArenaHeight)

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaTestRootGs, oCK7RootGs, 0x7E5A0D7B)
public:
	oCArenaTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uArenaLastFrame || (s_oArena.m_uArenaFrame && m_uFrame > s_oArena.m_uArenaFrame + c_uArenaWatchFrames))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oArena.m_bPlay = true;
			return;
		}
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		if (!spawnerGo)
		{
			// On the road: into the gate, then up the road beyond it.
			s_oArena.m_bRoad = true;
			m_oWalk.Frame(scene);
		}
		else
			m_oWalk.Stop();
		oCEntity* entity = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		auto* wave = entity ? oArenaFind<oCK7EntityCpntEnemyWave>(*entity, "Wave") : nullptr;
		if (!wave)
			return;
		if (!s_oArena.m_bArena)
		{
			s_oArena.m_bArena = true;
			s_oArena.m_uArenaFrame = m_uFrame;
		}
		if (auto* pathGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("PatrolPath"), oCEntitySpawnerGo::c_uClassId)))
			if (oCEntity* pathEntity = pathGo->GetEntity())
				if (auto* patrol = oArenaFind<oCK7EntityCpntPatrolPath>(*pathEntity, "Patrol"))
				{
					if (s_oArena.m_auPatrolPoints.empty() || s_oArena.m_auPatrolPoints.back() != patrol->GetCurrentPoint())
						s_oArena.m_auPatrolPoints.push_back(patrol->GetCurrentPoint());
					auto const& walkers = patrol->GetPatrolEntities();
					s_oArena.m_uPatrollers = walkers.GetLength();
					if (s_oArena.m_av3PatrolStart.empty())
						for (auto const& e : walkers)
							s_oArena.m_av3PatrolStart.push_back(e.m_pEntity->GetPosition());
					for (unsigned i = 0; i < walkers.GetLength() && i < s_oArena.m_av3PatrolStart.size(); ++i)
						s_oArena.m_fPatrolWalked = std::max(s_oArena.m_fPatrolWalked, std::hypot(walkers[i].m_pEntity->GetPosition().m_fX -
																									 s_oArena.m_av3PatrolStart[i].m_fX,
																						  walkers[i].m_pEntity->GetPosition().m_fZ - s_oArena.m_av3PatrolStart[i].m_fZ));
				}
		if (auto* bruteGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("ShieldBrute"), oCEntitySpawnerGo::c_uClassId)))
			if (oCEntity* brute = bruteGo->GetEntity())
				if (auto* snap = oArenaFind<oCK7EntityCpntSnapSpawnedEntity>(*brute, "Snap"); snap && snap->GetSubEntity())
				{
					s_oArena.m_bShield = true;
					oCMatrix4 locator = oCMatrix4::Identity;
					if (auto* spawner = oArenaFind<oCK7EntityCpntEnemySpawner>(*brute, "ShieldSpawn"))
						spawner->ComputeSpawnLocatorWorldMatrix(locator);
					s_oArena.m_fShieldOff = snap->GetSubEntity()->GetPosition().GetDistance(locator.GetTranslation());
					s_oArena.m_fShieldY = snap->GetSubEntity()->GetPosition().m_fY - brute->GetPosition().m_fY;
				}
		s_oArena.m_uLive = wave->GetAlive().GetLength();
		s_oArena.m_bWaveOn = wave->IsActivated();
		for (oCEntity* enemy : wave->GetAlive())
		{
			if (std::find(s_oArena.m_apSeen.begin(), s_oArena.m_apSeen.end(), enemy) != s_oArena.m_apSeen.end())
				continue;
			s_oArena.m_apSeen.push_back(enemy);
			unsigned nearest = 0;
			for (unsigned k = 1; k < std::size(c_aoArenaPoints); ++k)
				if (enemy->GetPosition().GetSquareDistance(c_aoArenaPoints[k].m_v3At) < enemy->GetPosition().GetSquareDistance(c_aoArenaPoints[nearest].m_v3At))
					nearest = k;
			unsigned const frame = m_uFrame - s_oArena.m_uArenaFrame;
			s_oArena.m_aSpawns.emplace_back(frame, nearest);
			s_oArena.m_sTrace += "frame " + std::to_string(frame) + " " + c_aoArenaPoints[nearest].m_szName + "\n";
		}
		auto* coinGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("ArenaCoin2"), oCEntitySpawnerGo::c_uClassId));
		oCEntity* coin = coinGo ? coinGo->GetEntity() : nullptr;
		unsigned const look = !s_oArena.m_uGruntFrame && !wave->GetAlive().IsEmpty() ? 0 : m_uFrame == s_oArena.m_uGruntFrame + c_uArenaGruntFrames ? 1
																																					: 2;
		if (look < 2 && coin && oArenaFind<oCK7EntityCpntCollectible>(*coin, "Collectible"))
		{
			s_oArena.m_abCoin[look] = true;
			s_oArena.m_afCoinHeading[look] = coin->GetOrientation().ComputeAtXZAngle();
		}
		if (!s_oArena.m_uGruntFrame && !wave->GetAlive().IsEmpty())
		{
			s_oArena.m_uGruntFrame = m_uFrame;
			s_oArena.m_aFirst = oArenaLook(*wave);
		}
		if (m_uFrame == s_oArena.m_uArenaFrame + c_uArenaCaptureFrames)
		{
			s_oArena.m_aLast = oArenaLook(*wave);
			if (oCEntity const* hero = oCRoadWalk::Hero(scene))
				s_oArena.m_v3Hero = hero->GetPosition();
		}
		if (s_oArena.m_uGruntFrame && m_uFrame == s_oArena.m_uGruntFrame + c_uArenaGruntFrames)
		{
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
	// Into the gate, then up the road beyond it.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fArenaGateZ), oCVec3(0.f, 0.f, c_fArenaBeyondZ)}};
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
			if (s_oArena.m_uArenaFrame)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oArena.m_uArenaFrame + c_uArenaCaptureFrames;
		};
		// Progress drawn during a load would add frames as often as the
		// host is slow, moving the engine's clock (and so the game time the
		// frames after it count from).
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oArena.m_bPlay);
		ASSERT_TRUE(s_oArena.m_bRoad) << "the first play level came in";
		ASSERT_TRUE(s_oArena.m_bArena) << "walking up the road beyond the gate loads the arena";
		ASSERT_GT(s_oArena.m_uGruntFrame, 0u) << "the wave spawned";
		EXPECT_LE(s_oArena.m_uGruntFrame - s_oArena.m_uArenaFrame, 2u) << "its first burst as the heroes come in, at the level's start";
		EXPECT_EQ(s_oArena.m_uLive, c_uArenaWaveCount) << "all three alive: nobody fights them";
		EXPECT_TRUE(s_oArena.m_bWaveOn) << "a wave with enemies alive goes on";
		ASSERT_EQ(s_oArena.m_aSpawns.size(), size_t(c_uArenaWaveCount));
		// The bursts: at each, one Grunt at each point in order, 40 frames
		// of game time apart (whatever the host's speed: no frame of the
		// run is longer than its 1/20 s).
		unsigned k = 0;
		for (unsigned b = 0; b < std::size(c_auArenaBursts); ++b)
			for (unsigned i = 0; i < c_auArenaBursts[b]; ++i, ++k)
			{
				SCOPED_TRACE("burst " + std::to_string(b) + ", Grunt " + std::to_string(i));
				EXPECT_EQ(s_oArena.m_aSpawns[k].first, s_oArena.m_aSpawns[0].first + b * c_uArenaBurstFrames);
				EXPECT_EQ(s_oArena.m_aSpawns[k].second, i) << "at the point of its turn";
			}
		EXPECT_TRUE(oRoadTraceMatches("ArenaWave.trace", s_oArena.m_sTrace)) << "the spawns as Data/ArenaWave.trace holds them";
		ASSERT_EQ(s_oArena.m_aFirst.size(), size_t(c_auArenaBursts[0])) << "the first burst";
		for (size_t i = 0; i < s_oArena.m_aFirst.size(); ++i)
		{
			oSGrunt const& first = s_oArena.m_aFirst[i];
			SCOPED_TRACE("Grunt " + std::to_string(i) + " as it came");
			float const off = std::hypot(first.m_v3At.m_fX - c_aoArenaPoints[i].m_v3At.m_fX, first.m_v3At.m_fZ - c_aoArenaPoints[i].m_v3At.m_fZ);
			// Seen at the end of the frame it came in, it has noticed him
			// already and made its first step.
			EXPECT_LT(off, c_fArenaFirstStep) << "on its point";
			EXPECT_FALSE(first.m_bInert) << "the template has hit points and physics";
			EXPECT_FALSE(first.m_bBase) << "it noticed the hero as it came";
		}
		ASSERT_EQ(s_oArena.m_aLast.size(), size_t(c_uArenaWaveCount)) << "at 4.5 s";
		for (size_t i = 0; i < s_oArena.m_aLast.size(); ++i)
		{
			oSGrunt const& last = s_oArena.m_aLast[i];
			SCOPED_TRACE("Grunt " + std::to_string(i));
			EXPECT_FALSE(last.m_bInert) << "the template has hit points and physics";
			EXPECT_FALSE(last.m_bBase) << "it noticed the hero from its point";
			oCVec3 const& point = c_aoArenaPoints[i % 3].m_v3At;
			float const from = std::hypot(point.m_fX - s_oArena.m_v3Hero.m_fX, point.m_fZ - s_oArena.m_v3Hero.m_fZ);
			float const to = std::hypot(last.m_v3At.m_fX - s_oArena.m_v3Hero.m_fX, last.m_v3At.m_fZ - s_oArena.m_v3Hero.m_fZ);
			EXPECT_LT(to, from - 1.f) << "it walks to him";
		}
		// The patrol beside the wave walks its loop; the Brute carries his shield.
		EXPECT_EQ(s_oArena.m_uPatrollers, 3u) << "a Grunt in each slot";
		EXPECT_GT(s_oArena.m_fPatrolWalked, 3.f) << "they walk";
		ASSERT_GE(s_oArena.m_auPatrolPoints.size(), 2u) << "the path went on to its next point";
		for (size_t i = 0; i < s_oArena.m_auPatrolPoints.size(); ++i)
			EXPECT_EQ(s_oArena.m_auPatrolPoints[i], i % 4) << "in loop order";
		ASSERT_TRUE(s_oArena.m_bShield) << "the Brute's shield came";
		EXPECT_LT(s_oArena.m_fShieldOff, 1e-3f) << "on its locator";
		EXPECT_GT(s_oArena.m_fShieldY, 0.9f) << "at the Brute's arm";
		EXPECT_TRUE(s_oArena.m_bArenaCheckpoint) << "arriving made the arena's CheckPoint_Arena current";
		EXPECT_GT(s_oArena.m_iSaveBytes, 0) << "and the arrival wrote the save";
		ASSERT_TRUE(s_oArena.m_abCoin[0] && s_oArena.m_abCoin[1]) << "a coin on the ledge";
		// 60 frames of 1/20 s at 1.2 rad/s: 3.6 rad, less one turn.
		EXPECT_NEAR(std::remainder(s_oArena.m_afCoinHeading[1] - s_oArena.m_afCoinHeading[0], 6.2831853f), std::remainder(3.6f, 6.2831853f), 0.1f)
			<< "the coin spins";
		EXPECT_TRUE(oRoadRunMatches(run, "ArenaWave.png", c_uArenaWidth, c_uArenaHeight));
	}
} // namespace

TEST(ArenaRoad, WalkingBeyondTheGateLoadsTheArenaAndItsWaveOfGrunts) { oGAME_HARNESS_ISOLATED(ArenaRoadRun); }
