// The arena's encounter pieces as the cooked level holds them: the ledge
// crates tell a landing (not a rest from the start) and drop a health
// pickup when they go, but not while the arena unloads; the ring's entity
// detector counts the crates in and out; a Grunt in the water ditch drowns
// once deep enough, one in the pit dies the dead zone's death; the ditch
// cut in the floor by the ring's west wall drowns a Grunt knocked over it,
// has no navigation there and makes a hero swim until he is put back on
// the floor; a Grunt thrown roughly toward the ditch at the roads'
// frame rate turns to it, comes down onto the floor as it flies and drops
// into the ditch, one in the far east never has it ahead; a thrown
// Grunt bounces across the ring, or falls past the floor's edge out of its
// open gap; a wave's Grunts sleep while the heroes are far; the arena's
// check names a wave that can never end; with its navigation mesh unusable
// the arena plays without it and its Grunts stand still.

#include <gtest/gtest.h>

#include "K7ArenaLevelFixture.h"
#include "Basis/oGameReport.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Engine/Scene/oGameStream.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7PatrolPath.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Enemies/oK7MovementAnalyzer.h"
#include "Tarn/World/Zones/oK7EntityCpntDeadZone.h"
#include "Tarn/World/Zones/oK7EntityCpntEntityDetector.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	struct oSSpawned
	{
		std::vector<oCEntity*> m_a;
		void On(oCEntity& e) { m_a.push_back(&e); }
	};

	class K7ArenaEncounter : public K7ArenaLevelFixture
	{
	protected:
		// The dead zone of the level's entity of that name (none when missing).
		oCK7EntityCpntDeadZone* DeadZone(char const* name)
		{
			oCEntity* entity = EntityOf(name);
			return entity ? Find<oCK7EntityCpntDeadZone>(*entity) : nullptr;
		}
		// The arena's enemies other than the thrown one (the burst's other
		// Grunts, the patrol in the south-east, the shielded Brute) out of a
		// throw's aim: their nodes off.
		void OthersOutOfAim(std::vector<oCEntity*> const& burst, oCEntity const* thrown)
		{
			std::vector<oCEntity*> others;
			for (oCEntity* grunt : burst)
				if (grunt != thrown)
					others.push_back(grunt);
			oCEntity* patrol = EntityOf("PatrolPath");
			auto* path = patrol ? Find<oCK7EntityCpntPatrolPath>(*patrol) : nullptr;
			ASSERT_NE(path, nullptr);
			for (auto const& walker : path->GetPatrolEntities())
				others.push_back(walker.m_pEntity);
			others.push_back(EntityOf("ShieldBrute"));
			for (oCEntity* other : others)
				if (other)
					oIEntityCpnt::SafeDeactivate(Named(*other, "Node"));
		}
		// The first wave's Grunts of its first burst, three frames on (none
		// when the wave is missing).
		std::vector<oCEntity*> FirstBurst()
		{
			oCEntity* waves = EntityOf("GruntSpawner");
			auto* wave = waves ? static_cast<oCK7EntityCpntEnemyWave*>(Named(*waves, "Wave")) : nullptr;
			// Switched on as the entrance's detector switches it when the heroes come in.
			oIEntityCpnt::SafeActivate(wave);
			Frames(3);
			return wave ? std::vector<oCEntity*>(wave->GetAlive().begin(), wave->GetAlive().end()) : std::vector<oCEntity*>();
		}
	};
} // namespace

// Each ledge crate's fall-end detector: resting from the start it never
// fires; carried down faster than 1 m/s and then held still, it switches
// "Landed" on, which stays on.
TEST_F(K7ArenaEncounter, ALedgeCrateTellsALandingNotARest)
{
	for (char const* name : {"ArenaLedgeCrate1", "ArenaLedgeCrate2"})
	{
		SCOPED_TRACE(name);
		oCEntity* crate = EntityOf(name);
		ASSERT_NE(crate, nullptr);
		auto* analyzer = Find<oCK7EntityCpntMovementAnalyzer>(*crate);
		ASSERT_NE(analyzer, nullptr);
		oIEntityCpnt* landed = Named(*crate, "Landed");
		ASSERT_NE(landed, nullptr);
		EXPECT_EQ(analyzer->GetFallEndCpnt(), landed);
		EXPECT_FLOAT_EQ(analyzer->Settings().m_fMinFallSpeed, 1.f);
		Frames(10);
		EXPECT_FALSE(landed->IsActivated()) << "resting from the start";
		oCVec3 const rest = crate->GetPosition();
		crate->SetPosition(rest + oCVec3(0.f, 1.f, 0.f));
		Frame();
		for (int k = 0; k < 10; ++k) // 6 m/s down
		{
			crate->SetPosition(rest + oCVec3(0.f, 0.9f - 0.1f * float(k), 0.f));
			Frame();
			EXPECT_FALSE(landed->IsActivated()) << "still falling, step " << k;
		}
		Frame();
		EXPECT_TRUE(landed->IsActivated()) << "the first still frame after the fall";
		Frames(5);
		EXPECT_TRUE(landed->IsActivated()) << "stays on";
	}
}

// A crate that goes drops one health pickup where it stood.
TEST_F(K7ArenaEncounter, ACrateGoingDropsAHealthPickup)
{
	oCEntity* crate = EntityOf("ArenaLedgeCrate1");
	ASSERT_NE(crate, nullptr);
	auto* drop = static_cast<oCEntityCpntEntitySpawner*>(Named(*crate, "Drop"));
	ASSERT_NE(drop, nullptr);
	ASSERT_NE(Named(*crate, "DropOnDespawn"), nullptr);
	oSSpawned spawned;
	drop->m_oSpawnedSignal.Add(&spawned, &oSSpawned::On);
	oCVec3 const at = crate->GetPosition();
	Frames(3);
	EXPECT_TRUE(spawned.m_a.empty()) << "nothing while the crate stays";
	crate->Despawn(false);
	Frame();
	ASSERT_EQ(spawned.m_a.size(), 1u) << "one pickup, once";
	oCEntity* pickup = spawned.m_a[0];
	auto* health = Find<oCK7EntityCpntCollectible>(*pickup);
	ASSERT_NE(health, nullptr);
	EXPECT_EQ(health->Settings().m_eType, oSK7CollectibleType::Health);
	EXPECT_FALSE(health->Settings().m_bSaved);
	oCVec3 const d = pickup->GetPosition() - at;
	EXPECT_LT(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ), 0.01f) << "where the crate stood";
	EXPECT_EQ(EntityOf("ArenaLedgeCrate1"), nullptr) << "the crate gone";
	Frames(3);
	EXPECT_EQ(spawned.m_a.size(), 1u);
}

// The arena unloading while the game runs (a level change) takes its
// crates: their drop would come from the arena's own template, freed right
// after, so nothing is spawned; the game's stop after it has nothing of the
// arena left to destroy.
TEST_F(K7ArenaEncounter, AnUnloadTakingTheCratesDropsNothing)
{
	oSSpawned spawned;
	for (char const* name : {"ArenaLedgeCrate1", "ArenaLedgeCrate2"})
	{
		oCEntity* crate = EntityOf(name);
		ASSERT_NE(crate, nullptr) << name;
		auto* drop = static_cast<oCEntityCpntEntitySpawner*>(Named(*crate, "Drop"));
		ASSERT_NE(drop, nullptr) << name;
		drop->m_oSpawnedSignal.Add(&spawned, &oSSpawned::On);
	}
	oCEntitySceneContext* context = m_oScene.GetEntityContext();
	ASSERT_NE(context, nullptr);
	unsigned const ownBefore = context->GrabOwnSpawner().ComputeSpawned();
	m_oScene.GrabStreamer().RemoveAllMasterLevels();
	m_pArena = nullptr;
	EXPECT_TRUE(spawned.m_a.empty()) << "no pickup from a level that unloads";
	EXPECT_EQ(context->GrabOwnSpawner().ComputeSpawned(), ownBefore);
	Frames(2);
	m_oScene.GameStop();
}

// The ring's watch over its three crates: all in from the start; one
// carried out of the ring leaves once, comes back once, and all are in
// again.
TEST_F(K7ArenaEncounter, TheRingCountsItsCratesInAndOut)
{
	oCEntity* watch = EntityOf("ArenaRingWatch");
	ASSERT_NE(watch, nullptr);
	auto* detector = Find<oCK7EntityCpntEntityDetector>(*watch);
	ASSERT_NE(detector, nullptr);
	ASSERT_EQ(detector->GetWatched().GetLength(), 3u);
	for (oCEntity* e : detector->GetWatched())
		EXPECT_NE(e, nullptr) << "each crate watched";
	Frame();
	EXPECT_TRUE(detector->IsAllInside()) << "the three crates stand in the ring";
	oSArenaPulses in, out, all;
	Named(*watch, "CrateIn")->m_oActivatedSignal.Add(&in, &oSArenaPulses::On);
	Named(*watch, "CrateOut")->m_oActivatedSignal.Add(&out, &oSArenaPulses::On);
	Named(*watch, "AllCratesIn")->m_oActivatedSignal.Add(&all, &oSArenaPulses::On);
	oSArenaValues count;
	detector->m_oInsideCountSignal.Add(&count, &oSArenaValues::On);
	oCEntity* crate = EntityOf("ArenaLedgeCrate2");
	ASSERT_NE(crate, nullptr);
	oCVec3 const rest = crate->GetPosition();
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3At;
		unsigned m_uIn, m_uOut, m_uAll;
		int m_iCount;
	} const steps[] = {
		{"still in: nothing new", rest, 0, 0, 0, 3},
		{"beyond the wall: one exit", oCVec3(-20.f, 0.f, 7.5f), 0, 1, 0, 2},
		{"still out: no second exit", oCVec3(-21.f, 0.f, 7.5f), 0, 1, 0, 2},
		{"back in: one enter, all in again", rest, 1, 1, 1, 3},
	};
	for (auto const& step : steps)
	{
		crate->SetPosition(step.m_v3At);
		Frame();
		EXPECT_EQ(in.m_uCount, step.m_uIn) << step.m_szWhy;
		EXPECT_EQ(out.m_uCount, step.m_uOut) << step.m_szWhy;
		EXPECT_EQ(all.m_uCount, step.m_uAll) << step.m_szWhy;
		ASSERT_FALSE(count.m_a.empty());
		EXPECT_EQ(count.m_a.back(), step.m_iCount) << step.m_szWhy;
	}
	detector->m_oInsideCountSignal.Remove(&count, &oSArenaValues::On);
	Named(*watch, "CrateIn")->m_oActivatedSignal.Remove(&in, &oSArenaPulses::On);
	Named(*watch, "CrateOut")->m_oActivatedSignal.Remove(&out, &oSArenaPulses::On);
	Named(*watch, "AllCratesIn")->m_oActivatedSignal.Remove(&all, &oSArenaPulses::On);
}

// The two kill volumes: the ditch's water 0.4 m under the floor, the pit dry
// under the whole arena; a Grunt of the first wave put into each dies, the
// drowned one an ordinary death, the fallen one the dead zone's.
TEST_F(K7ArenaEncounter, AGruntDrownsInTheDitchAndFallsInThePit)
{
	struct
	{
		char const* m_szZone;
		bool m_bWater;
		float m_fLevel;
		oCVec3 m_v3Put;
		oSEntityCpntEnemyDeathType::EType m_eDeath;
	} const rows[] = {
		{"ArenaDitch", true, -0.4f, oCVec3(-13.f, -1.7f, 0.f), oSEntityCpntEnemyDeathType::Normal},
		{"ArenaPit", false, -8.f, oCVec3(3.f, -8.5f, 3.f), oSEntityCpntEnemyDeathType::DeadZone},
	};
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 2u) << "the first burst";
	for (size_t i = 0; i < std::size(rows); ++i)
	{
		auto const& row = rows[i];
		SCOPED_TRACE(row.m_szZone);
		auto* zone = DeadZone(row.m_szZone);
		ASSERT_NE(zone, nullptr);
		EXPECT_EQ(zone->Settings().m_bIsWater, row.m_bWater);
		EXPECT_FALSE(zone->Settings().m_bKillHero) << "heroes come back";
		EXPECT_FLOAT_EQ(zone->GetWaterLevel(), row.m_fLevel);
		oCEntity* grunt = grunts[i];
		auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
		ASSERT_NE(brain, nullptr);
		EXPECT_FALSE(brain->IsStateDead());
		grunt->Teleport(row.m_v3Put, grunt->GetOrientation());
		for (int k = 0; k < 30 && !brain->IsStateDead(); ++k)
			Frame();
		ASSERT_TRUE(brain->IsStateDead());
		EXPECT_EQ(brain->GetDeathType(), row.m_eDeath);
	}
}

// The ditch in the floor: a Grunt left over its water at the floor's height
// (where a blow's knock-back or a throw stopped by the wall leaves it)
// falls in and lives while it is less than half a metre under the surface,
// then drowns, an ordinary death, with one splash on the surface above it.
// One over the floor beside the ditch stands there unharmed.
TEST_F(K7ArenaEncounter, AGruntOverTheDitchSinksAndDrownsOneBesideItStands)
{
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Put;
		bool m_bDrowns;
	} const rows[] = {
		{"on the floor east of the rim", oCVec3(-11.3f, 0.f, 0.f), false},
		{"on the floor south of the ditch", oCVec3(-11.5f, 0.f, -4.6f), false},
		{"over the water, by the ring's wall", oCVec3(-13.4f, 0.f, 0.5f), true},
		{"over the water, at its northern end", oCVec3(-12.6f, 0.f, 3.3f), true},
	};
	auto* zone = DeadZone("ArenaDitch");
	ASSERT_NE(zone, nullptr);
	ASSERT_FLOAT_EQ(zone->GetWaterLevel(), -0.4f);
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 2u) << "the first burst";
	size_t next = 0; // a Grunt left standing serves the next row
	struct oSSplashes
	{
		std::vector<oCVec3> m_a;
		void On(oCEntityValueUnion const& v) { m_a.push_back(v.GetVec3()); }
	} splashes;
	zone->m_oSplashSignal.Add(&splashes, &oSSplashes::On);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		ASSERT_LT(next, grunts.size());
		oCEntity* grunt = grunts[next];
		auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
		ASSERT_NE(brain, nullptr);
		ASSERT_FALSE(brain->IsStateDead());
		if (row.m_bDrowns)
			++next;
		splashes.m_a.clear();
		grunt->Teleport(row.m_v3Put, grunt->GetOrientation());
		float lowestAlive = row.m_v3Put.m_fY;
		for (int k = 0; k < 120 && !brain->IsStateDead(); ++k)
		{
			Frame();
			if (!brain->IsStateDead())
				lowestAlive = std::min(lowestAlive, grunt->GetPosition().m_fY);
		}
		EXPECT_EQ(brain->IsStateDead(), row.m_bDrowns);
		if (!row.m_bDrowns)
		{
			EXPECT_NEAR(grunt->GetPosition().m_fY, 0.f, 0.1f) << "standing on the floor";
			EXPECT_TRUE(splashes.m_a.empty());
			continue;
		}
		EXPECT_EQ(brain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal) << "drowned";
		EXPECT_GE(lowestAlive, -0.4f - 0.5f - 0.2f) << "alive only down to about half a metre under the surface";
		EXPECT_LT(grunt->GetPosition().m_fY, -0.4f - 0.5f) << "dead once deeper";
		ASSERT_EQ(splashes.m_a.size(), 1u) << "one splash";
		EXPECT_FLOAT_EQ(splashes.m_a[0].m_fY, -0.4f) << "on the surface";
		EXPECT_NEAR(splashes.m_a[0].m_fX, grunt->GetPosition().m_fX, 0.01f);
		EXPECT_NEAR(splashes.m_a[0].m_fZ, grunt->GetPosition().m_fZ, 0.01f);
	}
	zone->m_oSplashSignal.Remove(&splashes, &oSSplashes::On);
}

// A Grunt thrown west across the floor toward the ditch (as a hero's throw
// throws it): the ring's wall by the ditch stops the throw with the Grunt
// over the water, off the navigation mesh, where the throw's end kills it
// (an ordinary death); it sinks into the ditch with one splash.
TEST_F(K7ArenaEncounter, AGruntThrownAtTheWallByTheDitchFallsInAndDrowns)
{
	auto* zone = DeadZone("ArenaDitch");
	ASSERT_NE(zone, nullptr);
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 1u) << "the first burst";
	oCEntity* grunt = grunts[0];
	auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
	ASSERT_NE(brain, nullptr);
	grunt->Teleport(oCVec3(-7.f, 0.f, 0.5f), grunt->GetOrientation());
	Frame();
	struct oSSplashes
	{
		std::vector<oCVec3> m_a;
		void On(oCEntityValueUnion const& v) { m_a.push_back(v.GetVec3()); }
	} splashes;
	zone->m_oSplashSignal.Add(&splashes, &oSSplashes::On);
	brain->SetStateAsThrowed(oCVec3(-1.f, 0.f, 0.f), false, nullptr);
	ASSERT_TRUE(brain->IsStateThrowed());
	std::vector<oSK7EnemyState::EType> states{brain->GetState()};
	for (int k = 0; k < 60 * 3; ++k)
	{
		Frame();
		if (brain->GetState() != states.back())
			states.push_back(brain->GetState());
	}
	zone->m_oSplashSignal.Remove(&splashes, &oSSplashes::On);
	ASSERT_TRUE(brain->IsStateDead());
	EXPECT_EQ(brain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal);
	ASSERT_EQ(states.size(), 2u);
	EXPECT_EQ(states[0], oSK7EnemyState::Throwed);
	EXPECT_EQ(states[1], oSK7EnemyState::Dead);
	ASSERT_EQ(splashes.m_a.size(), 1u) << "one splash, however long it lies there";
	oCVec3 const at = grunt->GetPosition();
	EXPECT_GT(at.m_fX, -14.f);
	EXPECT_LT(at.m_fX, -12.f) << "in the ditch";
	EXPECT_LT(at.m_fY, -0.9f) << "under the water";
	EXPECT_FLOAT_EQ(splashes.m_a[0].m_fY, -0.4f);
}

// The navigation mesh baked from the floor's collision has a hole where the
// ditch is, so enemies path round it: no polygon over the water, the floor
// beside it walkable.
TEST_F(K7ArenaEncounter, TheNavigationMeshHasAHoleOverTheDitch)
{
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 1u) << "the first burst";
	auto* profile = Named<oCEntityCpntPathfindingProfile>(*grunts[0], "Profile");
	ASSERT_TRUE(profile && profile->GetNavMesh());
	struct
	{
		oCVec3 m_v3At;
		bool m_bOnMesh;
	} const rows[] = {
		{oCVec3(-13.f, 0.f, 0.f), false},
		{oCVec3(-12.6f, 0.f, -3.f), false},
		{oCVec3(-13.2f, 0.f, 3.f), false},
		{oCVec3(-13.f, -2.f, 0.f), false},
		{oCVec3(-10.5f, 0.f, 0.f), true},
		{oCVec3(-11.f, 0.f, 5.f), true},
		{oCVec3(-11.f, 0.f, -5.f), true},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(::testing::Message() << row.m_v3At.m_fX << ", " << row.m_v3At.m_fY << ", " << row.m_v3At.m_fZ);
		unsigned ref = 0;
		oCVec3 nearest;
		bool const found = profile->GetNavMesh()->FindPolyRefFromPosition(row.m_v3At, oCVec3(0.05f, 0.5f, 0.05f), ref, &nearest);
		EXPECT_EQ(found && ref != 0u, row.m_bOnMesh);
	}
}

// A hero who walks into the ditch swims (the zone starts it at the water's
// level): he rises from the ditch's bottom to float half a metre under the
// surface (his body's gravity off while he swims) and is put back on the
// floor outside the ditch.
TEST_F(K7ArenaEncounter, BrannicInTheDitchSwimsAndIsPutBackOnTheFloor)
{
	oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
	ASSERT_TRUE(brannic.m_pEntity && brannic.m_pController);
	brannic.m_pEntity->Teleport(oCVec3(-11.2f, 0.f, 0.f), brannic.m_pEntity->GetOrientation());
	Frames(30); // his last valid position, on the floor beside the ditch
	brannic.m_pEntity->Teleport(oCVec3(-13.f, 0.f, 0.f), brannic.m_pEntity->GetOrientation());
	bool swam = false;
	int back = -1;
	float highest = -10.f; // while swimming
	for (int k = 0; k < 60 * 8 && back < 0; ++k)
	{
		Frame();
		if (brannic.m_pController->IsSwimming())
		{
			swam = true;
			highest = std::max(highest, brannic.m_pEntity->GetPosition().m_fY);
			EXPECT_FLOAT_EQ(brannic.m_pController->GetSwimSurface(), -0.4f - 0.5f);
		}
		else if (swam && brannic.m_pEntity->GetPosition().m_fY > -0.1f)
			back = k;
	}
	ASSERT_TRUE(swam) << "he swims in the ditch";
	EXPECT_NEAR(highest, -0.9f, 0.15f) << "afloat, not standing on the bottom (-2)";
	ASSERT_GE(back, 0) << "put back on the floor";
	oCVec3 const at = brannic.m_pEntity->GetPosition();
	EXPECT_FALSE(at.m_fX > -14.f && at.m_fX < -12.f && at.m_fZ > -4.f && at.m_fZ < 4.f) << "out of the ditch, at " << at.m_fX << ", " << at.m_fZ;
}

// A wave's Grunt thrown north from its point (as a hero's throw throws it)
// flies at its throw speed, bounces off the ring's wall, back across the
// ring off the exit gate (shut since the wave began) and so on, each bounce
// costing it hit points; the fourth bounce ends the throw (at most 3):
// it stands inside the ring, stunned, having gone Throwed then Stun. The
// arena's other enemies and the ditch are out of its aim (their nodes
// off), so that no bounce turns it toward one of them.
TEST_F(K7ArenaEncounter, AThrownGruntBouncesAcrossTheRingAndEndsStunned)
{
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 1u) << "the first burst";
	ASSERT_NO_FATAL_FAILURE(OthersOutOfAim(grunts, grunts[0]));
	oCEntity* ditch = EntityOf("ArenaDitch");
	ASSERT_NE(ditch, nullptr);
	oIEntityCpnt::SafeDeactivate(Named(*ditch, "Node"));
	oCEntity* grunt = grunts[0];
	auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
	ASSERT_NE(brain, nullptr);
	oCVec3 const from(0.f, 0.f, 8.f);
	grunt->Teleport(from, grunt->GetOrientation());
	Frame();
	float const hitPoints = brain->GetHitPoint()->GetHitPoint();
	brain->SetStateAsThrowed(oCVec3(0.f, 0.f, 1.f), false, nullptr);
	ASSERT_TRUE(brain->IsStateThrowed());
	EXPECT_FLOAT_EQ(brain->GetThrowSpeed(), 15.f) << "the template's throw speed";
	std::vector<oSK7EnemyState::EType> states{brain->GetState()};
	std::vector<float> bounces; // where each bounce turned it (z)
	float farthest = 0.f;
	for (int k = 0; k < 60 * 10 && (brain->IsStateThrowed() || states.size() < 2); ++k)
	{
		Frame();
		oCVec3 const at = grunt->GetPosition();
		farthest = std::max(farthest, std::fabs(at.m_fZ));
		EXPECT_NEAR(at.m_fX, 0.f, 0.01f) << "straight north and south, frame " << k;
		if (brain->GetBounceCount() > bounces.size())
		{
			bounces.push_back(at.m_fZ);
			EXPECT_FLOAT_EQ(brain->GetThrowDirection().m_fZ, at.m_fZ > 0.f ? -1.f : 1.f) << "turned back across the ring";
		}
		if (brain->GetState() != states.back())
			states.push_back(brain->GetState());
	}
	ASSERT_GE(states.size(), 2u);
	EXPECT_EQ(states[0], oSK7EnemyState::Throwed);
	EXPECT_EQ(states[1], oSK7EnemyState::Stun) << "the throw over on valid ground";
	ASSERT_EQ(bounces.size(), 4u) << "the fourth bounce ends it";
	for (unsigned k = 0; k < bounces.size(); ++k)
	{
		SCOPED_TRACE(k);
		if (k % 2 == 0)
			EXPECT_NEAR(bounces[k], 13.6f, 0.3f) << "the north wall's inner face (13.9 m) less the Grunt's half width";
		else
			EXPECT_NEAR(bounces[k], -14.2f, 0.3f) << "the exit gate's bars in the southern gap";
	}
	EXPECT_LT(farthest, 14.6f) << "never inside a wall or through the gate";
	EXPECT_NEAR(hitPoints - brain->GetHitPoint()->GetHitPoint(), 4.f * 5.f, 0.01f) << "each bounce's damage";
}

// With the exit gate open, a Grunt thrown south goes out through the ring's
// gap and on past the floor's edge, where no ground is left below it: the
// throw ends there in a fall's death instead of flying on for ever.
TEST_F(K7ArenaEncounter, AGruntThrownOutThroughTheOpenGapFallsToItsDeath)
{
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 1u) << "the first burst";
	oCEntity* gate = EntityOf("ArenaExitGate");
	ASSERT_NE(gate, nullptr);
	oIEntityCpnt::SafeDeactivate(Named(*gate, "Shut"));
	Frames(2);
	oCEntity* grunt = grunts[0];
	auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
	ASSERT_NE(brain, nullptr);
	grunt->Teleport(oCVec3(0.f, 0.f, -8.f), grunt->GetOrientation());
	Frame();
	brain->SetStateAsThrowed(oCVec3(0.f, 0.f, -1.f), false, nullptr);
	ASSERT_TRUE(brain->IsStateThrowed());
	int frames = 0;
	for (; frames < 60 * 10 && brain->IsStateThrowed(); ++frames)
		Frame();
	EXPECT_LT(frames, 60 * 10) << "the throw ends";
	EXPECT_EQ(brain->GetBounceCount(), 0u) << "nothing in the gap turned it";
	EXPECT_TRUE(brain->IsStateDead());
	EXPECT_EQ(brain->GetDeathType(), oSEntityCpntEnemyDeathType::Fall);
	EXPECT_LT(grunt->GetPosition().m_fZ, -18.f) << "past the floor's southern edge";
	EXPECT_GT(grunt->GetPosition().m_fZ, -18.3f) << "by no more than a frame's flight";
}

// The first wave's Grunts with both heroes more than 40 m away (on z): each
// goes to sleep (its hero detector off) and runs no state update while they
// are away; with the heroes back in the ring each wakes in Base, its
// detector on, and its state machine runs again.
TEST_F(K7ArenaEncounter, AWavesGruntsSleepWhileTheHeroesAreFarAndWakeAsTheyComeBack)
{
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_EQ(grunts.size(), 3u) << "the first burst";
	oCEntity* heroes[] = {m_oScene.GrabBrannic().m_pEntity, m_oScene.GrabGorvald().m_pEntity};
	ASSERT_TRUE(heroes[0] && heroes[1]) << "the level's own heroes";
	auto place = [&](oCVec3 const& at) {
		for (oCEntity* hero : heroes)
			hero->Teleport(at, oCQuaternion::Identity);
	};
	auto brain = [](oCEntity* grunt) { return Find<oCK7EntityCpntCrazyEnemyController>(*grunt); };
	place(oCVec3(0.f, 0.f, 60.f));
	Frames(2);
	std::vector<unsigned> updates;
	for (oCEntity* grunt : grunts)
	{
		ASSERT_NE(brain(grunt), nullptr);
		EXPECT_TRUE(brain(grunt)->IsStateEntitySleep()) << "asleep with both heroes 46 m or more away";
		EXPECT_FALSE(Named(*grunt, "Detect")->IsActivated()) << "its hero detector off";
		updates.push_back(brain(grunt)->GetStateUpdateCount());
	}
	Frames(20);
	for (size_t k = 0; k < grunts.size(); ++k)
	{
		EXPECT_TRUE(brain(grunts[k])->IsStateEntitySleep());
		EXPECT_EQ(brain(grunts[k])->GetStateUpdateCount(), updates[k]) << "no state update while asleep";
	}
	place(oCVec3(-3.f, 0.f, -5.f));
	Frame();
	for (size_t k = 0; k < grunts.size(); ++k)
	{
		EXPECT_FALSE(brain(grunts[k])->IsStateEntitySleep()) << "awake with the heroes back";
		EXPECT_TRUE(Named(*grunts[k], "Detect")->IsActivated()) << "its hero detector on again";
	}
	Frames(5);
	for (size_t k = 0; k < grunts.size(); ++k)
		EXPECT_GT(brain(grunts[k])->GetStateUpdateCount(), updates[k]) << "its state machine runs again";
}

// The arena's own check before the start: none of its waves can be left
// waiting for an enemy that never comes and each kill volume has its kill
// blow, so it names none of them; an enemy type whose model or spawn
// points no longer resolve is named as a wave that never ends.
TEST_F(K7ArenaEncounter, TheArenasCheckNamesAWaveThatCanNeverEnd)
{
	auto said = [&](char const* what) {
		oCGameReport report;
		m_pArena->GrabLevel().GameCheck(oSGameCheck::PreStart, report);
		unsigned count = 0;
		for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
			count += std::string(report.GetEntries()[i]->GetText().GetPtr()).find(what) != std::string::npos;
		return count;
	};
	EXPECT_EQ(said("never ends"), 0u) << "every wave of the arena can end";
	EXPECT_EQ(said("kills nobody"), 0u) << "the ditch and the pit kill";
	oCEntity* waves = EntityOf("GruntSpawner");
	ASSERT_NE(waves, nullptr);
	auto* wave = Named<oCK7EntityCpntEnemyWave>(*waves, "Wave3");
	ASSERT_NE(wave, nullptr);
	auto& captain = const_cast<oCK7WaveEnemyTypeSettings&>(*static_cast<oCK7EntityCpntEnemyWaveSettings const&>(*wave->GetSettings()).m_apEnemyTypes[1]);
	struct
	{
		void (*m_pBreak)(oCK7WaveEnemyTypeSettings&);
		char const* m_szSaid;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCK7WaveEnemyTypeSettings& t) { t.m_oSpawnPoints.UnresolveAllGo(); }, "no resolved spawn point", "the Captain's point gone"},
		{[](oCK7WaveEnemyTypeSettings& t) { t.m_oEntityModel.Unresolve(); }, "no resolved entity model", "the Captain's model gone too"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_pBreak(captain);
		EXPECT_EQ(said(row.m_szSaid), 1u) << "named once, for the third wave's Captain";
	}
	EXPECT_EQ(said("never ends"), 2u) << "both faults, each its own line";
}

// A throw at the roads' frame rate (1/20 s) from the carry's height. A
// throw roughly toward the ditch (within some 55 degrees of it, 24 m) turns
// to the ditch's middle as it starts, and again at each bounce: the thrown
// Grunt comes down as it flies, is on the floor by the ditch, drops into
// it, bounces between its rims and ends its throw over the water (an
// ordinary death, one splash). The ditch comes before any enemy: one
// standing in the way takes the throw's blow and the throw goes on into
// the ditch; one in the throw's aim beside its way does not turn it.
// Thrown from nearer the wall the Grunt is still high as it meets it and
// bounces back, but that bounce turns it to the ditch again; thrown where
// the ditch is never ahead within reach it bounces about the ring and ends
// stunned on the floor, as without the ditch.
// The other enemies are out of the throw's aim but for the row's own.
namespace
{
	struct oSThrowRow
	{
		char const* m_szName;
		oCVec3 m_v3From;
		float m_fDegreesNorthOfWest; // the thrower's facing
		bool m_bOtherOn;             // another Grunt in the throw's aim, at m_v3Other
		oCVec3 m_v3Other;
		bool m_bOtherStruck;
		bool m_bDrowns;
	};
	oSThrowRow const c_aThrowRows[] = {
		{"WestFromNearTheWallIntoItAfterTheWallsBounce", oCVec3(-9.f, 1.8f, 0.f), 0.f, false, {}, false, true},
		{"WestFromTheMiddle", oCVec3(0.f, 1.8f, -0.75f), 0.f, false, {}, false, true},
		{"WestFromTheMiddlesSouthWest", oCVec3(-3.f, 2.2f, -2.5f), 0.f, false, {}, false, true},
		{"FortyDegreesNorthOfWestFromTheEastHalf", oCVec3(4.f, 1.8f, -1.f), 40.f, false, {}, false, true},
		{"FortyFiveDegreesSouthOfWestFromTheEastHalf", oCVec3(8.f, 2.f, -2.5f), -45.f, false, {}, false, true},
		{"ThirtyDegreesNorthOfWestFromTheNorthWest", oCVec3(-3.f, 1.8f, 2.5f), 30.f, false, {}, false, true},
		{"NorthFromTheMiddleIntoItAfterTheWallsBounce", oCVec3(0.f, 1.8f, 0.f), 90.f, false, {}, false, true},
		{"NorthInTheFarEastNeverTowardIt", oCVec3(10.f, 1.8f, 8.f), 90.f, false, {}, false, false},
		{"AGruntInTheWayIsStruckAndItGoesOn", oCVec3(4.f, 1.8f, -1.f), 0.f, true, oCVec3(0.f, 0.f, -1.f), true, true},
		{"AGruntInTheAimBesideTheWayDoesNotTurnIt", oCVec3(4.f, 1.8f, -1.f), 0.f, true, oCVec3(0.f, 0.f, 2.5f), false, true},
	};

	class K7ArenaThrowTowardTheDitch : public K7ArenaEncounter, public ::testing::WithParamInterface<oSThrowRow>
	{
	};
} // namespace

TEST_P(K7ArenaThrowTowardTheDitch, AtTwentyFramesASecond)
{
	oSThrowRow const& row = GetParam();
	auto* zone = DeadZone("ArenaDitch");
	ASSERT_NE(zone, nullptr);
	std::vector<oCEntity*> const grunts = FirstBurst();
	ASSERT_GE(grunts.size(), 3u) << "the first burst";
	oCEntity* grunt = grunts[0];
	oCEntity* other = grunts[1];
	ASSERT_NO_FATAL_FAILURE(OthersOutOfAim(grunts, grunt));
	for (size_t i = 1; i < grunts.size(); ++i)
		grunts[i]->Teleport(oCVec3(4.f * float(i) - 10.f, 0.f, 10.f), grunts[i]->GetOrientation());
	if (row.m_bOtherOn)
	{
		other->Teleport(row.m_v3Other, other->GetOrientation());
		oIEntityCpnt::SafeActivate(Named(*other, "Node"));
	}
	auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
	auto* otherBrain = Find<oCK7EntityCpntCrazyEnemyController>(*other);
	ASSERT_NE(brain, nullptr);
	ASSERT_NE(otherBrain, nullptr);
	struct oSSplashes
	{
		unsigned m_uCount = 0;
		void On(oCEntityValueUnion const&) { ++m_uCount; }
	} splashes;
	zone->m_oSplashSignal.Add(&splashes, &oSSplashes::On);
	grunt->Teleport(row.m_v3From, grunt->GetOrientation());
	Frame(0.05f);
	ASSERT_FALSE(brain->IsStateDead());
	float const otherHitPoints = otherBrain->GetHitPoint()->GetHitPoint();
	float const north = row.m_fDegreesNorthOfWest * 3.14159265f / 180.f;
	brain->SetStateAsThrowed(oCVec3(-std::cos(north), 0.f, std::sin(north)), false, nullptr);
	ASSERT_TRUE(brain->IsStateThrowed());
	for (int k = 0; k < 100 && brain->IsStateThrowed(); ++k)
		Frame(0.05f);
	EXPECT_FALSE(brain->IsStateThrowed()) << "the throw ends";
	for (int k = 0; k < 40; ++k)
		Frame(0.05f);
	zone->m_oSplashSignal.Remove(&splashes, &oSSplashes::On);
	oCVec3 const at = grunt->GetPosition();
	if (row.m_bDrowns)
	{
		ASSERT_TRUE(brain->IsStateDead()) << "at " << at.m_fX << ", " << at.m_fY << ", " << at.m_fZ;
		EXPECT_EQ(brain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal);
		EXPECT_EQ(splashes.m_uCount, 1u) << "one splash";
		EXPECT_GT(at.m_fX, -14.f);
		EXPECT_LT(at.m_fX, -12.f) << "in the ditch";
		EXPECT_LT(at.m_fY, -0.9f) << "under the water";
	}
	else
	{
		ASSERT_FALSE(brain->IsStateDead()) << "at " << at.m_fX << ", " << at.m_fY << ", " << at.m_fZ;
		EXPECT_EQ(splashes.m_uCount, 0u);
		EXPECT_GT(at.m_fY, -0.1f) << "on the floor";
		EXPECT_GT(at.m_fX, -11.5f) << "out over the floor";
	}
	if (row.m_bOtherOn)
	{
		EXPECT_FALSE(otherBrain->IsStateDead());
		EXPECT_EQ(otherBrain->GetHitPoint()->GetHitPoint() < otherHitPoints, row.m_bOtherStruck) << "struck by the throw";
	}
}

INSTANTIATE_TEST_SUITE_P(Rows, K7ArenaThrowTowardTheDitch, ::testing::ValuesIn(c_aThrowRows),
	[](::testing::TestParamInfo<oSThrowRow> const& info) { return std::string(info.param.m_szName); });

// The cooked arena with its navigation mesh unusable: the level as it
// stands before its bake (no tile at all), or the cooked level with every
// tile's data garbled (not Detour's magic) or cut (the header announces
// more than the data hold). The level loads and plays without the mesh,
// which one error names with the level; the first wave's Grunts stand in
// Base beside a hero, with no attack slot; the level's check names the
// mesh. The cooked level as it is: they chase.
namespace
{
	enum class oEBadNavMesh
	{
		None,
		NotBaked,
		Garbled,
		Cut,
	};
	struct oSBadNavMeshRow
	{
		char const* m_szName;
		oEBadNavMesh m_eBad;
	};
	oSBadNavMeshRow const c_aBadNavMeshRows[] = {
		{"TheCookedMesh", oEBadNavMesh::None},
		{"NoTileBaked", oEBadNavMesh::NotBaked},
		{"TilesGarbled", oEBadNavMesh::Garbled},
		{"TilesCut", oEBadNavMesh::Cut},
	};

	class K7ArenaBadNavMesh : public K7ArenaLevelFixture, public ::testing::WithParamInterface<oSBadNavMeshRow>
	{
	protected:
		K7ArenaBadNavMesh() { m_bStartArena = false; }
		// The arena's cooked bytes as the row damages them, put in the game
		// stream the streamer reads (the library drops it at the teardown).
		// Returns how many tiles were damaged.
		unsigned DamageTheCookedArena(oCGameStream& stream)
		{
			std::vector<std::uint8_t> bytes(stream.GetConvertedLevel().GetContent().GetData(),
				stream.GetConvertedLevel().GetContent().GetData() + stream.GetConvertedLevel().GetContent().GetLength());
			unsigned damaged = 0;
			if (GetParam().m_eBad == oEBadNavMesh::NotBaked)
			{
				oCGameStream source;
				if (!source._LoadFromFile(oCTStrLiteral<char>(TARN_RESOURCES "/Levels/Arena/Arena.level.ot"), false))
					return 0;
				oCTVector<std::uint8_t> const& text = source.GetConvertedLevel().GetContent();
				bytes.assign(text.GetData(), text.GetData() + text.GetLength());
				damaged = 1;
			}
			else if (GetParam().m_eBad != oEBadNavMesh::None)
			{
				// Each tile's data start with Detour's magic, "VAND" as stored;
				// the polygon count is the header's seventh 32-bit word.
				std::uint8_t const magic[4] = {0x56, 0x41, 0x4E, 0x44};
				size_t const polyCountAt = 24, headerSize = 100;
				for (size_t at = 0; at + headerSize <= bytes.size(); ++at)
				{
					if (std::memcmp(&bytes[at], magic, 4) != 0)
						continue;
					if (GetParam().m_eBad == oEBadNavMesh::Garbled)
						for (size_t k = 0; k < 16; ++k)
							bytes[at + k] ^= 0xA5;
					else
					{
						int const polys = 1 << 20;
						std::memcpy(&bytes[at + polyCountAt], &polys, 4);
					}
					++damaged;
				}
			}
			std::memcpy(stream.GrabConvertedLevel().SetEmptyBuffer(std::uint32_t(bytes.size())), bytes.data(), bytes.size());
			return damaged;
		}
	};
} // namespace

TEST_P(K7ArenaBadNavMesh, TheLevelPlaysWithoutItAndItsEnemiesStandInBase)
{
	bool const bad = GetParam().m_eBad != oEBadNavMesh::None;
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(m_rLevel, m_oScene.GrabStreamer().GetRequest());
	ASSERT_TRUE(stream && stream->HasConvertedLevel()) << "the cooked arena";
	unsigned const damaged = DamageTheCookedArena(*stream);
	ASSERT_GE(damaged, bad ? 1u : 0u) << "the row found what it damages";

	::testing::internal::CaptureStderr();
	bool const added = m_oScene.GrabStreamer().AddMasterLevel(m_rLevel, m_pArena, true);
	if (added)
	{
		m_oScene.GameStart();
		Frames(3);
	}
	std::string const errors = ::testing::internal::GetCapturedStderr();
	ASSERT_TRUE(added) << "the level loads: " << errors;
	std::string const said = "level 'Arena/Arena': navigation mesh 'ArenaNavMesh' is left out";
	size_t count = 0;
	for (size_t at = errors.find(said); at != std::string::npos; at = errors.find(said, at + 1))
		++count;
	EXPECT_EQ(count, bad ? 1u : 0u) << errors;

	auto* mesh = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(m_pArena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("ArenaNavMesh")));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->IsMeshLive(), !bad);
	EXPECT_EQ(mesh->IsLeftOutUnusable(), bad);
	oCGameReport report;
	m_pArena->GrabLevel().GameCheck(oSGameCheck::PreStart, report);
	unsigned checked = 0;
	for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
		checked += std::string(report.GetEntries()[i]->GetText().GetPtr()).find("'ArenaNavMesh' holds nothing to walk on") != std::string::npos;
	EXPECT_EQ(checked, bad ? 1u : 0u) << "the level's check names the mesh";

	oCEntity* waves = EntityOf("GruntSpawner");
	ASSERT_NE(waves, nullptr);
	auto* wave = Named<oCK7EntityCpntEnemyWave>(*waves, "Wave");
	ASSERT_NE(wave, nullptr);
	oIEntityCpnt::SafeActivate(wave);
	Frames(3);
	std::vector<oCEntity*> const grunts(wave->GetAlive().begin(), wave->GetAlive().end());
	ASSERT_EQ(grunts.size(), 3u) << "the first burst comes all the same";
	oCEntity* brannic = m_oScene.GrabBrannic().m_pEntity;
	ASSERT_NE(brannic, nullptr);
	brannic->Teleport(grunts[0]->GetPosition() + oCVec3(3.f, 0.f, 0.f), oCQuaternion::Identity);
	unsigned hostile = 0;
	for (int frame = 0; frame < 180; ++frame)
	{
		Frame();
		for (oCEntity* grunt : grunts)
		{
			auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
			ASSERT_NE(brain, nullptr);
			hostile += brain->IsStateBase() ? 0u : 1u;
			if (bad)
			{
				EXPECT_FALSE(brain->GetAggroAttacker() && brain->GetAggroAttacker()->HasCurrentAggroTarget()) << "no attack slot";
				auto* profile = Named<oCEntityCpntPathfindingProfile>(*grunt, "Profile");
				EXPECT_TRUE(profile && !profile->GetNavMesh()) << "no mesh to walk on";
			}
		}
		if (HasFailure())
			return;
	}
	if (bad)
		EXPECT_EQ(hostile, 0u) << "all three stand in Base the whole time";
	else
		EXPECT_GT(hostile, 0u) << "they leave Base for the hero";
	EXPECT_EQ(wave->GetAlive().GetLength(), 3u) << "nobody dies of ground nobody reaches";
}

INSTANTIATE_TEST_SUITE_P(Rows, K7ArenaBadNavMesh, ::testing::ValuesIn(c_aBadNavMeshRows),
	[](::testing::TestParamInfo<oSBadNavMeshRow> const& info) { return std::string(info.param.m_szName); });
