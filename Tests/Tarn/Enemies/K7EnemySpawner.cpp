// The enemy spawner on a headless scene: batches on the disc around the
// locator, the live count it publishes, the components it switches as
// enemies die, what activations spawn again, and its checks.
#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oGameReport.h"
#include "Enemies/K7EnemyWorld.h"
#include "Tarn/Enemies/oK7Random.h"

namespace
{
	struct K7SpawnerLevel
	{
		K7EnemyWorld m_oWorld;
		oCEntitySettingsGo* m_pCamp = nullptr;
		oCK7EntityCpntEnemySpawnerSettings* m_pSettings = nullptr;

		K7SpawnerLevel(int count, float radius)
		{
			m_oWorld.AddEnemyModel("Grunt");
			m_pCamp = &m_oWorld.AddModel("Camp");
			m_pSettings = &m_oWorld.Add<oCK7EntityCpntEnemySpawnerSettings>(*m_pCamp, "Spawn");
			m_pSettings->m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Grunt"));
			m_pSettings->m_oSpawnCount.GrabDefaultValue().SetValue(count);
			m_pSettings->m_fSpawnRadius = radius;
			m_pSettings->m_oOnEachDestroyedCpnt.SetCpntName(oCTStrLiteral<char>("Each"));
			m_pSettings->m_oOnAllDestroyedCpnt.SetCpntName(oCTStrLiteral<char>("All"));
			m_oWorld.Add<oCEntityCpntStateSettings>(*m_pCamp, "Each").SetAutoDeactivate(true);
			m_oWorld.Add<oCEntityCpntStateSettings>(*m_pCamp, "All").SetAutoDeactivate(true);
		}
		oCEntity& Camp() { return m_oWorld.Spawn(*m_pCamp, oCVec3(10.f, 2.f, 10.f)); }
		// A combat arena "Ring" in the level, named by the spawner.
		oCK7CombatArenaGo* Arena(unsigned cap)
		{
			auto* ring = oNew<oCK7CombatArenaGo>();
			ring->SetGoName(oCTStrLiteral<char>("Ring"));
			ring->m_uMaxEnemies = cap;
			m_oWorld.m_oLevel.AddGameObject(*ring);
			m_pSettings->m_oCombatArena.SetTargetName(oCTStrLiteral<char>("Ring"));
			return ring;
		}
	};

	oCK7EntityCpntEnemySpawner* SpawnerOf(oCEntity& camp) { return K7EnemyWorld::Find<oCK7EntityCpntEnemySpawner>(camp, "Spawn"); }

	// Counts the activations of a component.
	struct K7Activations
	{
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};

	// The camp's on-each and on-all components' activations, counted.
	void WatchEnds(oCEntity& camp, K7Activations& each, K7Activations& all)
	{
		K7EnemyWorld::Find<oIEntityCpnt>(camp, "Each")->m_oActivatedSignal.Add(&each, &K7Activations::On);
		K7EnemyWorld::Find<oIEntityCpnt>(camp, "All")->m_oActivatedSignal.Add(&all, &K7Activations::On);
	}
} // namespace

TEST(K7EnemySpawner, BatchesOnTheDisc)
{
	struct
	{
		int m_iCount;
		float m_fRadius;
		unsigned m_uLive;
		char const* m_szWhy;
	} const rows[] = {
		{3, 2.f, 3u, "batch 3 radius 2: three in the disc"},
		{0, 2.f, 0u, "batch 0: none, the count still sent"},
		{3, 0.f, 3u, "radius 0: all on the locator"},
		{-2, 2.f, 0u, "a negative batch spawns nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7SpawnerLevel level(row.m_iCount, row.m_fRadius);
		oCEntity& camp = level.Camp();
		oCK7EntityCpntEnemySpawner* spawner = SpawnerOf(camp);
		ASSERT_TRUE(spawner);
		K7SignalTrace trace;
		trace.Watch(*spawner, {oCK7EntityCpntEnemySpawner::c_iSpawnedCountSignalId});
		oIEntityCpnt::SafeActivate(spawner);
		EXPECT_FALSE(spawner->IsActivated()) << "deactivated after the batch";
		ASSERT_EQ(spawner->GetLiveCount(), row.m_uLive);
		ASSERT_EQ(trace.m_aoEntries.size(), 1u);
		EXPECT_EQ(trace.m_aoEntries[0].m_oValue.GetInt(), int(row.m_uLive));
		oCMatrix4 frame = oCMatrix4::Identity;
		spawner->ComputeSpawnLocatorWorldMatrix(frame);
		EXPECT_NEAR(frame.GetTranslation().m_fX, 10.f, 1e-5f) << "the spawner's own node";
		for (oCEntity* enemy : spawner->GetSpawned())
		{
			oCVec3 const d = enemy->GetPosition() - frame.GetTranslation();
			EXPECT_NEAR(d.m_fY, oCK7EntityCpntPhysic::c_fLandingLift, 1e-5f) << "at the locator's height, which the physics lifts";
			float const r = std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ);
			EXPECT_LE(r, row.m_fRadius + 1e-5f);
			if (row.m_fRadius == 0.f)
			{
				EXPECT_EQ(r, 0.f);
			}
			EXPECT_TRUE(K7EnemyWorld::Find<oCK7EntityCpntCrazyEnemyController>(*enemy, "Brain")->IsStateBase());
		}
	}
}

// The draws go through the one source: injected draws place the enemy
// exactly (distance from the first draw, angle from the second).
TEST(K7EnemySpawner, InjectedDraws)
{
	K7SpawnerLevel level(1, 2.f);
	oCEntity& camp = level.Camp();
	static int s_aiDraws[] = {500, 250};
	static unsigned s_uNext = 0;
	s_uNext = 0;
	oTK7RandomSource previous = oK7SetRandomSource([] { return s_aiDraws[s_uNext++ % 2]; });
	oCVec3 const p = SpawnerOf(camp)->GetRandomSpawnPosition();
	oK7SetRandomSource(previous);
	EXPECT_NEAR(p.m_fX, 10.f, 1e-5f) << "a quarter turn";
	EXPECT_NEAR(p.m_fZ, 11.f, 1e-5f) << "half the radius";
}

// Each death counts at once and switches the on-each component; the last
// one switches the on-all component once, with a count of 0.
TEST(K7EnemySpawner, DeathsCountAtOnce)
{
	K7SpawnerLevel level(2, 1.f);
	oCEntity& camp = level.Camp();
	oCK7EntityCpntEnemySpawner* spawner = SpawnerOf(camp);
	K7Activations each, all;
	WatchEnds(camp, each, all);
	oIEntityCpnt::SafeActivate(spawner);
	ASSERT_EQ(spawner->GetLiveCount(), 2u);
	K7SignalTrace trace;
	trace.Watch(*spawner, {oCK7EntityCpntEnemySpawner::c_iSpawnedCountSignalId});
	oCEntity* first = spawner->GetSpawned()[0];
	oCEntity* second = spawner->GetSpawned()[1];
	K7EnemyWorld::Find<oCEntityCpntHitPoint>(*first, "HP")->LoseHitPoints(100.f);
	EXPECT_EQ(spawner->GetLiveCount(), 1u);
	EXPECT_EQ(each.m_uCount, 1u);
	EXPECT_EQ(all.m_uCount, 0u);
	first->DestroyEntity();
	level.m_oWorld.Frame();
	EXPECT_EQ(trace.m_aoEntries.size(), 1u) << "the body's destruction does not count again";
	K7EnemyWorld::Find<oCEntityCpntHitPoint>(*second, "HP")->LoseHitPoints(100.f);
	ASSERT_EQ(trace.m_aoEntries.size(), 2u);
	EXPECT_EQ(trace.m_aoEntries[1].m_oValue.GetInt(), 0);
	EXPECT_EQ(all.m_uCount, 1u);
	EXPECT_EQ(each.m_uCount, 2u);
}

// An enemy that leaves alone (a dead zone despawns it) is lost like a
// death; enemies the scene despawns with everything else (a level change,
// the game's stop) are forgotten without announcing the batch's end.
TEST(K7EnemySpawner, ASceneDespawnIsNoDeath)
{
	struct
	{
		bool m_bByScene;
		unsigned m_uEach, m_uAll;
		char const* m_szWhy;
	} const rows[] = {
		{false, 2u, 1u, "the last one despawned alone: lost, the end announced"},
		{true, 1u, 0u, "the scene despawns all: nothing more counted, no end"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7SpawnerLevel level(2, 1.f);
		oCEntity& camp = level.Camp();
		oCK7EntityCpntEnemySpawner* spawner = SpawnerOf(camp);
		K7Activations each, all;
		WatchEnds(camp, each, all);
		oIEntityCpnt::SafeActivate(spawner);
		ASSERT_EQ(spawner->GetLiveCount(), 2u);
		oCEntity* second = spawner->GetSpawned()[1];
		K7EnemyWorld::Find<oCEntityCpntHitPoint>(*spawner->GetSpawned()[0], "HP")->LoseHitPoints(100.f);
		if (row.m_bByScene)
			level.m_oWorld.m_oContext.DespawnAllOwn();
		else
		{
			second->Despawn(true);
			EXPECT_EQ(spawner->GetLiveCount(), 0u);
		}
		EXPECT_FALSE(level.m_oWorld.m_oContext.IsDespawningAll());
		EXPECT_EQ(each.m_uCount, row.m_uEach);
		EXPECT_EQ(all.m_uCount, row.m_uAll);
	}
}

// The entity's own activation pass spawns the first batch only; the
// component activated from level logic spawns again.
TEST(K7EnemySpawner, WhatActivationsSpawn)
{
	K7SpawnerLevel level(1, 0.f);
	level.m_pSettings->SetActivateOnStart(true);
	oCEntity& camp = level.Camp();
	oCK7EntityCpntEnemySpawner* spawner = SpawnerOf(camp);
	EXPECT_EQ(spawner->GetLiveCount(), 1u) << "the start's batch";
	camp.Deactivate();
	camp.Activate();
	EXPECT_EQ(spawner->GetLiveCount(), 1u) << "the entity activated again: no new batch";
	oIEntityCpnt::SafeActivate(spawner);
	EXPECT_EQ(spawner->GetLiveCount(), 2u) << "activated from level logic";
}

// An arena named in the scene context is refused: reported, never used.
TEST(K7EnemySpawner, SceneArenaRefused)
{
	K7SpawnerLevel level(1, 0.f);
	level.m_pSettings->m_oCombatArena.SetTargetName(oCTStrLiteral<char>("scene:Ring"));
	EXPECT_TRUE(level.m_pSettings->IsArenaRefused());
	oCGameReport report;
	level.m_pSettings->GameCheck(oSGameCheck::PreStart, report, level.m_pCamp->GetEntitySettings());
	ASSERT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
	oCEntity& camp = level.Camp();
	oIEntityCpnt::SafeActivate(SpawnerOf(camp));
	EXPECT_EQ(SpawnerOf(camp)->GetLiveCount(), 1u) << "spawns as without an arena";
}

// With its own spawner and forwarding, the spawner entity's activation
// reaches its enemies, and its enemies go when it goes.
TEST(K7EnemySpawner, OwnSpawnerForwards)
{
	K7SpawnerLevel level(1, 0.f);
	level.m_pSettings->m_bOwnSpawner = true;
	oCEntity& camp = level.Camp();
	oCK7EntityCpntEnemySpawner* spawner = SpawnerOf(camp);
	unsigned spawned = 0;
	struct K7Count
	{
		unsigned* m_pCount;
		void On(oCEntity&) { ++*m_pCount; }
	} count{&spawned};
	spawner->m_oOnEntitySpawned.Add(&count, &K7Count::On);
	oIEntityCpnt::SafeActivate(spawner);
	EXPECT_EQ(spawned, 1u);
	ASSERT_EQ(spawner->GetLiveCount(), 1u);
	oCEntity* enemy = spawner->GetSpawned()[0];
	EXPECT_TRUE(spawner->GetOwnSpawner().IsNotEmpty());
	camp.Deactivate();
	EXPECT_TRUE(enemy->IsDeactivated()) << "forwarded";
	camp.Activate();
	EXPECT_FALSE(enemy->IsDeactivated());
	camp.DestroyEntity();
	level.m_oWorld.Frame();
	EXPECT_EQ(level.m_oWorld.m_oContext.GrabOwnSpawner().IsNotEmpty(), false) << "the camp and its enemy are gone";
}

// A combat arena caps the live enemies of all the spawners that name it;
// a batch stops at the cap and each death frees one place at once.
TEST(K7EnemySpawner, ArenaCap)
{
	struct
	{
		unsigned m_uCap;
		unsigned m_uFirst, m_uSecond;
		// The second's live count once one of the first's died and the
		// second was activated again.
		unsigned m_uSecondAfterDeath;
		char const* m_szWhy;
	} const rows[] = {
		{3, 2, 1, 2, "cap 3, two batches of 2: the second is cut to 1; a death frees exactly one place"},
		{0, 0, 0, 0, "cap 0: nothing spawns, though both are registered"},
		{10, 2, 2, 4, "a cap above both batches cuts nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7SpawnerLevel level(2, 1.f);
		oCK7CombatArenaGo* ring = level.Arena(row.m_uCap);
		oCK7EntityCpntEnemySpawner* a = SpawnerOf(level.Camp());
		oCK7EntityCpntEnemySpawner* b = SpawnerOf(level.Camp());
		ASSERT_TRUE(a && b);
		ASSERT_EQ(a->GetCombatArena(), ring) << "registered at Link";
		ASSERT_EQ(ring->GetSpawners().GetLength(), 2u);
		K7SignalTrace trace;
		trace.Watch(*b, {oCK7EntityCpntEnemySpawner::c_iSpawnedCountSignalId});
		oIEntityCpnt::SafeActivate(a);
		oIEntityCpnt::SafeActivate(b);
		EXPECT_EQ(a->GetLiveCount(), row.m_uFirst);
		EXPECT_EQ(b->GetLiveCount(), row.m_uSecond);
		ASSERT_EQ(trace.m_aoEntries.size(), 1u);
		EXPECT_EQ(trace.m_aoEntries[0].m_oValue.GetInt(), int(row.m_uSecond)) << "the count sent is the live count";
		if (row.m_uFirst == 0)
			continue;
		K7EnemyWorld::Find<oCEntityCpntHitPoint>(*a->GetSpawned()[0], "HP")->LoseHitPoints(100.f);
		oIEntityCpnt::SafeActivate(b);
		EXPECT_EQ(b->GetLiveCount(), row.m_uSecondAfterDeath) << "a death frees its place before the body goes";
	}
}

// A spawner leaves its arena at Unlink: its place is not held by a
// spawner that is gone.
TEST(K7EnemySpawner, ArenaLeftAtUnlink)
{
	K7SpawnerLevel level(1, 0.f);
	oCK7CombatArenaGo* ring = level.Arena(1);
	oCEntity& camp = level.Camp();
	oIEntityCpnt::SafeActivate(SpawnerOf(camp));
	ASSERT_EQ(ring->GetSpawners().GetLength(), 1u);
	EXPECT_FALSE(ring->AllowToSpawnMoreEnemies()) << "at the cap";
	camp.DestroyEntity();
	level.m_oWorld.Frame();
	EXPECT_TRUE(ring->GetSpawners().IsEmpty()) << "the spawner left at Unlink";
	EXPECT_TRUE(ring->AllowToSpawnMoreEnemies());
}
