// The arena's pickups and checkpoint as the cooked level holds them: its
// own checkpoint becomes current when the arena starts, its collectible
// settings list counts its coins, its coins spin on the ledge, and a
// saved badge and coin once taken stay taken through their spawners'
// saved states, counted present and collected. Its gate's lever raises the
// portcullis; its logic knows its level, its entrance and its terrace; its
// main quest completed unrolls the gate's banner; its terrace crank holds
// the clock quest.

#include <gtest/gtest.h>

#include "K7ArenaLevelFixture.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"
#include "Tarn/World/Logic/oK7EntityCpntGameVars.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
	oCResourceRef const c_rrArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	class K7ArenaContent : public K7ArenaLevelFixture
	{
	protected:
		oCK7EntityCpntCollectible* PickupNamed(char const* name) const
		{
			oCEntitySpawnerGo* spawner = SpawnerNamed(name);
			return spawner && spawner->GetEntity() ? Find<oCK7EntityCpntCollectible>(*spawner->GetEntity()) : nullptr;
		}
	};
} // namespace

TEST_F(K7ArenaContent, TheArenaHoldsItsCheckpointListAndSpinningPickups)
{
	oCEntitySpawnerGo* entrance = SpawnerNamed("CheckPoint_Arena");
	ASSERT_NE(entrance, nullptr);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), oCK7EntityCpntCheckpoint::TryFindOn(entrance)) << "on at start, its level present: current";
	ASSERT_NE(m_oScene.GetCollectibleSettingsList(), nullptr);
	EXPECT_EQ(m_oScene.GetCollectibleSettingsList()->GetCollectibleCount(0, 0), 3u) << "three coins in the first chapter";
	EXPECT_EQ(m_oScene.GetCollectibleSettingsList()->GetGlobalCollectibleCount(0), 3u);
	unsigned collected = 0, present = 0;
	m_oScene.GetCurrentlyLoadedCollectibleProgression(0, collected, present);
	EXPECT_EQ(present, 3u) << "the saved coins count as present";

	struct Row
	{
		char const* m_szName;
		int m_eType;
		bool m_bSaved;
		bool m_bLedge;
	};
	Row const rows[] = {
		{"ArenaCoin1", oSK7CollectibleType::Coin, true, true},
		{"ArenaCoin2", oSK7CollectibleType::Coin, true, true},
		{"ArenaCoin3", oSK7CollectibleType::Coin, true, true},
		{"ArenaBadge", oSK7CollectibleType::Badge, true, true},
		{"ArenaHealth", oSK7CollectibleType::Health, false, false},
		{"ArenaEnergy", oSK7CollectibleType::Energy, false, false},
	};
	float turns[std::size(rows)] = {};
	for (size_t i = 0; i < std::size(rows); ++i)
	{
		SCOPED_TRACE(rows[i].m_szName);
		oCK7EntityCpntCollectible* pickup = PickupNamed(rows[i].m_szName);
		ASSERT_NE(pickup, nullptr);
		EXPECT_EQ(pickup->Settings().m_eType, rows[i].m_eType);
		EXPECT_EQ(pickup->Settings().m_bSaved, rows[i].m_bSaved);
		EXPECT_EQ(pickup->GetPersistentData() != nullptr, rows[i].m_bSaved) << "saved ones keep a record";
		EXPECT_EQ(pickup->GrabEntity().GetPosition().m_fZ > 12.f, rows[i].m_bLedge);
		turns[i] = pickup->GrabEntity().GetOrientation().ComputeAtXZAngle();
	}
	for (int k = 0; k < 30; ++k)
		Frame();
	for (size_t i = 0; i < std::size(rows); ++i)
	{
		SCOPED_TRACE(rows[i].m_szName);
		float const now = PickupNamed(rows[i].m_szName)->GrabEntity().GetOrientation().ComputeAtXZAngle();
		float const turned = std::remainder(now - turns[i], 6.2831853f);
		EXPECT_NEAR(turned, 1.2f * 0.5f, 0.02f) << "half a second at 1.2 rad/s";
		EXPECT_FALSE(PickupNamed(rows[i].m_szName)->IsCollected()) << "still there: they never expire";
	}
}

TEST_F(K7ArenaContent, ATakenSavedBadgeAndCoinStayTakenThroughTheirSavedStates)
{
	SpawnHeroes();
	unsigned const badges = m_oScene.GetProgression().m_uBadges;
	for (char const* name : {"ArenaBadge", "ArenaCoin2"})
	{
		oCK7EntityCpntCollectible* pickup = PickupNamed(name);
		ASSERT_NE(pickup, nullptr);
		m_oHero1.m_pEntity->Teleport(pickup->GrabEntity().GetPosition(), oCQuaternion::Identity);
		Frame();
		ASSERT_TRUE(pickup->IsCollected()) << name;
	}
	m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges + 1);
	EXPECT_EQ(m_oScene.GetProgression().m_auCollectibles[0][0], 1u);

	for (char const* name : {"ArenaBadge", "ArenaCoin1", "ArenaCoin2"})
	{
		SCOPED_TRACE(name);
		oCEntitySpawnerGo* spawner = SpawnerNamed(name);
		oCEntitySpawnerGoState saved, read;
		spawner->SaveGoState(saved);
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
		spawner->LoadGoState(read);
		ASSERT_NE(PickupNamed(name), nullptr);
		EXPECT_EQ(PickupNamed(name)->IsCollected(), name != std::string("ArenaCoin1")) << "only what was taken";
	}
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges + 1) << "no second reward";
	unsigned collected = 0, present = 0;
	m_oScene.GetCurrentlyLoadedCollectibleProgression(0, collected, present);
	EXPECT_EQ(present, 3u);
	EXPECT_EQ(collected, 1u);
}

TEST_F(K7ArenaContent, TheMoverPutsTheCrateWhereItComesBackAfterASave)
{
	oCEntitySpawnerGo* crate = SpawnerNamed("ArenaCrate");
	oCEntitySpawnerGo* mover = SpawnerNamed("ArenaCrateMover");
	ASSERT_TRUE(crate && mover && crate->GetEntity() && mover->GetEntity());
	oCVec3 const from = crate->GetEntity()->GetPosition();
	oIEntityCpnt* teleport = mover->GetEntity()->FindFirstEntityCpnt(oCHashId("Teleport"), false);
	ASSERT_NE(teleport, nullptr);
	EXPECT_FALSE(teleport->IsActivated()) << "off until something activates it";
	oIEntityCpnt::SafeActivate(teleport);
	EXPECT_FALSE(teleport->IsActivated()) << "one move per activation";
	oCVec3 const to = mover->GetEntity()->GetPosition();
	EXPECT_NEAR(crate->GetEntity()->GetPosition().m_fX, to.m_fX, 1e-4f);
	EXPECT_NEAR(crate->GetEntity()->GetPosition().m_fZ, to.m_fZ, 1e-4f);
	EXPECT_GT(std::fabs(to.m_fX - from.m_fX), 1.f);

	oCEntitySpawnerGoState saved, read;
	crate->SaveGoState(saved);
	ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
	crate->Despawn();
	crate->LoadGoState(read);
	ASSERT_NE(crate->GetEntity(), nullptr);
	EXPECT_NEAR(crate->GetEntity()->GetPosition().m_fX, to.m_fX, 1e-4f) << "the crate stands where it was left";
	EXPECT_NEAR(crate->GetEntity()->GetPosition().m_fZ, to.m_fZ, 1e-4f);
}

TEST_F(K7ArenaContent, TheDoorPairNamesEachOtherAndStaysOnThroughItsZone)
{
	oCEntitySpawnerGo* entrance = SpawnerNamed("ArenaDoorEntrance");
	oCEntitySpawnerGo* terrace = SpawnerNamed("ArenaDoorTerrace");
	ASSERT_TRUE(entrance && terrace && entrance->GetEntity() && terrace->GetEntity());
	auto* a = Find<oCK7EntityCpntSimpleTeleportDoorController>(*entrance->GetEntity());
	auto* b = Find<oCK7EntityCpntSimpleTeleportDoorController>(*terrace->GetEntity());
	ASSERT_TRUE(a && b);
	EXPECT_EQ(a->GetTargetDoor(), b);
	EXPECT_EQ(b->GetTargetDoor(), a);
	EXPECT_TRUE(a->IsActivated()) << "its zone detector found";
	EXPECT_TRUE(b->IsActivated());
	EXPECT_NEAR(b->m_v3ExitPoint.m_fZ, terrace->GetEntity()->GetPosition().m_fZ + 2.f, 1e-4f) << "B 2 m ahead of the door";
	EXPECT_TRUE(a->Settings().m_bBringPartner);
	EXPECT_FALSE(a->Settings().m_bUsableByAi);
}

TEST_F(K7ArenaContent, TheGateLeverRaisesThePortcullisInOneSecondAndCountsTheGateOpened)
{
	oCEntitySpawnerGo* gate = SpawnerNamed("ArenaGate");
	ASSERT_TRUE(gate && gate->GetEntity());
	oCEntity& entity = *gate->GetEntity();
	auto* lever = Find<oCK7EntityCpntActivable>(entity);
	auto* travel = Find<oCK7EntityCpntNotchedLeverController>(entity);
	oIEntityCpnt* opened = entity.FindFirstEntityCpnt(oCHashId("GateOpened"), false);
	ASSERT_TRUE(lever && travel && opened);
	for (int k = 0; k < 70; ++k)
		Frame();
	EXPECT_FLOAT_EQ(travel->GetTravel(), 1.f) << "down within the level's first second";
	EXPECT_FALSE(lever->CanInteract(nullptr)) << "the lever waits for the arena cleared";
	oIEntityCpnt::SafeActivate(SpawnerNamed("GruntSpawner")->GetEntity()->FindFirstEntityCpnt(oCHashId("Wave3End"), false));
	Frame();
	EXPECT_TRUE(lever->CanInteract(nullptr));
	unsigned counted = 0;
	struct oSCount
	{
		unsigned* m_pCount;
		void On(oIEntityCpnt&) { ++*m_pCount; }
	} count{&counted};
	opened->m_oActivatedSignal.Add(&count, &oSCount::On);

	entity.TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
	EXPECT_EQ(counted, 1u) << "the gate opened counts the objective";
	EXPECT_TRUE(lever->IsSwitchedOn());
	std::vector<float> up;
	for (int k = 0; k < 70; ++k)
	{
		Frame();
		up.push_back(travel->GetTravel());
	}
	EXPECT_NEAR(up[29], 0.5f, 0.02f) << "half-way after half a second";
	EXPECT_FLOAT_EQ(up[60], 0.f) << "up within a second";
	EXPECT_EQ(m_oScene.GrabHud().GetInteractionText().GetPtr(), std::string("Push the lever back")) << "the prompt when on";

	entity.TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
	EXPECT_FALSE(lever->IsSwitchedOn()) << "a toggle: pushed back";
	for (int k = 0; k < 70; ++k)
		Frame();
	EXPECT_FLOAT_EQ(travel->GetTravel(), 1.f) << "down again";
	EXPECT_EQ(counted, 1u);
	opened->m_oActivatedSignal.Remove(&count, &oSCount::On);
}

TEST_F(K7ArenaContent, TheArenasLogicKnowsItsLevelAndItsEntrance)
{
	oCEntitySpawnerGo* logic = SpawnerNamed("ArenaLogic");
	ASSERT_TRUE(logic && logic->GetEntity());
	EXPECT_TRUE(logic->GetEntity()->FindFirstEntityCpnt(oCHashId("InArena"), false)->IsActivated()) << "the arena is streamed in";
	EXPECT_FALSE(logic->GetEntity()->FindFirstEntityCpnt(oCHashId("OnRoad"), false)->IsActivated());
	EXPECT_NE(Find<oCK7EntityCpntGameVars>(*logic->GetEntity()), nullptr);

	SpawnHeroes();
	m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	m_oHero2.m_pEntity->Teleport(oCVec3(9.5f, 0.f, 8.f), oCQuaternion::Identity);
	Frame();
	Frame();
	oCEntitySpawnerGo* entrance = SpawnerNamed("GruntSpawner");
	ASSERT_TRUE(entrance && entrance->GetEntity());
	EXPECT_TRUE(entrance->GetEntity()->FindFirstEntityCpnt(oCHashId("Inside"), false)->IsActivated()) << "Brannic at the entrance";
	oCEntitySpawnerGo* crank = SpawnerNamed("ArenaCrank");
	ASSERT_TRUE(crank && crank->GetEntity());
	EXPECT_TRUE(crank->GetEntity()->FindFirstEntityCpnt(oCHashId("HeroNear"), false)->IsActivated()) << "Gorvald on the terrace";
	auto* handle = Find<oCK7EntityCpntActivable>(*crank->GetEntity());
	ASSERT_NE(handle, nullptr);
	handle->Interact(m_oHero2.m_pEntity);
	Frame();
	EXPECT_FALSE(handle->CanInteract(m_oHero1.m_pController)) << "held by Gorvald";
	handle->EndInteract();
	Frame();
	EXPECT_TRUE(handle->CanInteract(m_oHero1.m_pController));
}

// A new game's first checkpoint takes the slot from the arena's current one
// and switches that one off: left on, its next activation (the heroes
// reaching it again) would change nothing, and it would never be current
// again.
TEST_F(K7ArenaContent, TheFirstCheckpointSwitchesTheCurrentOneOff)
{
	oCK7EntityCpntCheckpoint* arena = oCK7EntityCpntCheckpoint::TryFindOn(SpawnerNamed("CheckPoint_Arena"));
	oCK7EntityCpntCheckpoint* start = oCK7EntityCpntCheckpoint::TryFindOn(SpawnerNamed(oCK7GameScene::c_sFirstCheckpointName));
	ASSERT_TRUE(arena && start && arena != start);
	ASSERT_EQ(m_oScene.GetCurrentCheckpoint(), arena);
	m_oScene.SetFirstCheckPoint();
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), start);
	EXPECT_TRUE(start->IsActivated());
	EXPECT_FALSE(arena->IsActivated()) << "the one it replaced is off";
	m_oScene.SetFirstCheckPoint();
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), start) << "again: the same one, still on";
	EXPECT_TRUE(start->IsActivated());
	oIEntityCpnt::SafeActivate(arena);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), arena) << "reached again, it is current again";
	EXPECT_FALSE(start->IsActivated());
}

// The entrance where the heroes come in starts the first wave: the first
// player's hero inside its box (4 x 4 m about (-3, 0, -5), written in the
// waves' entity's frame, which is turned half a turn) switches the wave on,
// once: the start switches the detector off, so that coming back in after
// the wave spawns nothing more.
TEST_F(K7ArenaContent, TheFirstHeroInAtTheEntranceStartsTheFirstWaveOnce)
{
	oCEntity* waves = EntityOf("GruntSpawner");
	ASSERT_NE(waves, nullptr);
	auto* wave = static_cast<oCK7EntityCpntEnemyWave*>(waves->FindFirstEntityCpnt(oCHashId("Wave"), false));
	oIEntityCpnt* detector = waves->FindFirstEntityCpnt(oCHashId("Entrance"), false);
	ASSERT_TRUE(wave && detector);
	struct oSCount
	{
		unsigned m_uStarts = 0;
		void On(oIEntityCpnt&) { ++m_uStarts; }
	} count;
	wave->m_oActivatedSignal.Add(&count, &oSCount::On);
	SpawnHeroes();
	oCEntity& brannic = *m_oHero1.m_pEntity;
	oCVec3 const away(8.f, 0.f, -8.f);
	m_oHero2.m_pEntity->Teleport(away, oCQuaternion::Identity);
	struct
	{
		oCVec3 m_v3At;
		bool m_bStarts;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-1.1f, 0.f, -6.9f), true, "inside its south-east corner"},
		{oCVec3(-0.9f, 0.f, -5.f), false, "just east of it: a box not turned back with the entity would stand elsewhere"},
		{oCVec3(-3.f, 0.f, -2.9f), false, "just north of it, towards the Grunts' points"},
		{oCVec3(3.f, 0.f, 13.f), false, "where the box would be in the world's frame, not the entity's"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Out of the box and the detector on again: the next hero in is a new entry.
		oIEntityCpnt::SafeDeactivate(wave);
		brannic.Teleport(away, oCQuaternion::Identity);
		oIEntityCpnt::SafeActivate(detector);
		Frame();
		unsigned const before = count.m_uStarts;
		brannic.Teleport(row.m_v3At, oCQuaternion::Identity);
		Frame();
		Frame();
		EXPECT_EQ(count.m_uStarts - before, row.m_bStarts ? 1u : 0u);
		EXPECT_EQ(detector->IsActivated(), !row.m_bStarts) << "the start switches the entrance's detector off";
	}
	// Where the heroes come in, as the level change places them: the three
	// Grunts in one burst, then out and back in: nothing more.
	oIEntityCpnt::SafeDeactivate(wave);
	brannic.Teleport(away, oCQuaternion::Identity);
	oIEntityCpnt::SafeActivate(detector);
	Frame();
	brannic.Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	unsigned const before = count.m_uStarts;
	for (int k = 0; k < 4; ++k)
		Frame();
	EXPECT_EQ(count.m_uStarts - before, 1u);
	EXPECT_EQ(wave->GetAlive().GetLength(), 3u) << "one Grunt at each point";
	brannic.Teleport(away, oCQuaternion::Identity);
	Frame();
	brannic.Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	Frame();
	Frame();
	EXPECT_EQ(count.m_uStarts - before, 1u) << "coming back in starts nothing";
	wave->m_oActivatedSignal.Remove(&count, &oSCount::On);
}

// From the first play level into the arena: the arena's heroes start while
// the road's still hold their roles, take them once those go, and stand at
// the arena's checkpoint (not where the road's heroes were), the camera on
// them.
TEST_F(K7ArenaContent, ALevelChangeHandsTheRolesToTheNewLevelsHeroesAtItsCheckpoint)
{
	m_oScene.GameStop();
	m_oScene.GrabStreamer().RemoveAllMasterLevels();
	m_pArena = nullptr;
	auto spawner = [&](char const* name) {
		return static_cast<oCEntitySpawnerGo*>(m_oScene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	};
	oCStreamedGameLevel* road = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), road, true));
	m_oScene.GameStart();
	m_oScene.SetFirstCheckPoint();
	for (int i = 0; i < 10; ++i)
		Frame();
	oCEntity* before = m_oScene.GrabBrannic().m_pEntity;
	ASSERT_NE(before, nullptr);
	EXPECT_NEAR(before->GetPosition().m_fX, 5.5f, 1e-3f) << "at the road's first checkpoint";
	m_oScene.AsyncChangeMasterLevel(c_rrArena);
	struct oSRow
	{
		char const* m_szSpawner;
		oSK7HeroSlot const& m_oSlot;
		oCVec3 m_v3At;
		// Who held the role each frame, and where.
		std::vector<std::pair<oCEntity const*, oCVec3>> m_aHeld = {};
	} rows[] = {
		{"Brannic", m_oScene.GrabBrannic(), oCVec3(-3.f, 0.f, -4.8f)},
		{"Gorvald", m_oScene.GrabGorvald(), oCVec3(-3.f, 0.f, -5.2f)},
	};
	for (int i = 0; i < 10; ++i)
	{
		Frame();
		for (oSRow& row : rows)
			row.m_aHeld.emplace_back(row.m_oSlot.m_pEntity, row.m_oSlot.m_pEntity ? row.m_oSlot.m_pEntity->GetPosition() : oCVec3());
	}
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szSpawner);
		oCEntitySpawnerGo* go = spawner(row.m_szSpawner);
		ASSERT_TRUE(go && go->GetEntity());
		EXPECT_EQ(row.m_oSlot.m_pEntity, go->GetEntity()) << "the arena's hero holds the role";
		ASSERT_NE(row.m_oSlot.m_pEntity, nullptr);
		// Where he stood the frame he took it: Gorvald, the partner, sets
		// off to his place beside Brannic right after.
		auto const took = std::find_if(row.m_aHeld.begin(), row.m_aHeld.end(), [&](auto const& held) { return held.first == go->GetEntity(); });
		ASSERT_NE(took, row.m_aHeld.end());
		EXPECT_NEAR(took->second.m_fX, row.m_v3At.m_fX, 0.05f);
		EXPECT_NEAR(took->second.m_fZ, row.m_v3At.m_fZ, 0.05f) << "at the arena's checkpoint";
	}
	ASSERT_NE(spawner("Pipkin"), nullptr);
	EXPECT_EQ(m_oScene.GetPipkin(), spawner("Pipkin")->GetEntity()) << "the arena's dog";
	oCCamera const* camera = m_oScene.GetGameCamera();
	ASSERT_NE(camera, nullptr);
	EXPECT_NEAR(camera->GetPosition().m_fX, -3.f, 0.5f) << "the camera behind them";
	EXPECT_LT(camera->GetPosition().m_fZ, -8.f);
}

// The arena's three waves on one entity, chained by their ends: each end
// state counts the quest's waves and starts the next wave, the last one
// opens the arena. Typed from the encounter: 3 Grunts, started by the
// entrance; 4 Grunts and a Brute; 2 Brutes and the Captain, all three in
// their wave's role.
TEST_F(K7ArenaContent, TheThreeWavesAreChainedByTheirEnds)
{
	oCEntitySpawnerGo* spawner = SpawnerNamed("GruntSpawner");
	ASSERT_NE(spawner, nullptr);
	ASSERT_NE(spawner->GetEntity(), nullptr);
	oCEntity& e = *spawner->GetEntity();
	auto cpnt = [&](char const* name) { return e.FindFirstEntityCpnt(oCHashId(name), false); };
	struct oSWaveRow
	{
		char const* m_szWave;
		bool m_bOnAtStart;
		std::vector<std::pair<std::string, unsigned>> m_aTypes; // model and count
		char const* m_szEnd;
	} const waves[] = {
		{"Wave", false, {{"enemies:WaveGruntSettings", 3u}}, "Wave1End"},
		{"Wave2", false, {{"enemies:WaveGruntSettings", 3u}, {"enemies:WaveCallerGruntSettings", 1u}, {"enemies:BruteSettings", 1u}}, "Wave2End"},
		{"Wave3", false, {{"enemies:WaveBruteSettings", 2u}, {"enemies:WaveCaptainSettings", 1u}}, "Wave3End"},
	};
	for (oSWaveRow const& row : waves)
	{
		SCOPED_TRACE(row.m_szWave);
		auto* wave = static_cast<oCK7EntityCpntEnemyWave*>(cpnt(row.m_szWave));
		ASSERT_NE(wave, nullptr);
		auto const& s = static_cast<oCK7EntityCpntEnemyWaveSettings const&>(*wave->GetSettings());
		// The first wave waits for the entrance (the level's heroes, who
		// stand there, have started it by now).
		EXPECT_EQ(s.IsActivateOnStart(), row.m_bOnAtStart);
		ASSERT_EQ(s.m_apEnemyTypes.GetLength(), row.m_aTypes.size());
		for (size_t k = 0; k < row.m_aTypes.size(); ++k)
		{
			EXPECT_EQ(std::string(s.m_apEnemyTypes[unsigned(k)]->m_oEntityModel.GetTargetName().GetPtr()), row.m_aTypes[k].first);
			EXPECT_EQ(s.m_apEnemyTypes[unsigned(k)]->m_uCount, row.m_aTypes[k].second);
			EXPECT_GT(s.m_apEnemyTypes[unsigned(k)]->m_oSpawnPoints.GetLength(), 0u);
		}
		EXPECT_EQ(s.m_oOnWaveEndCpnt.GetSelectedName(), oCHashId(row.m_szEnd));
	}
	// Each end, in turn: one count of the waves and the next wave on.
	struct oSCounts
	{
		unsigned m_uCounts = 0;
		void On(oIEntityCpnt&) { ++m_uCounts; }
	} done;
	cpnt("WaveDone")->m_oActivatedSignal.Add(&done, &oSCounts::On);
	struct oSEndRow
	{
		char const* m_szEnd;
		char const* m_szNext;
	} const ends[] = {{"Wave1End", "Wave2"}, {"Wave2End", "Wave3"}, {"Wave3End", "ArenaOpen"}};
	unsigned expected = 0;
	for (oSEndRow const& row : ends)
	{
		SCOPED_TRACE(row.m_szEnd);
		oIEntityCpnt* next = cpnt(row.m_szNext);
		ASSERT_NE(next, nullptr);
		EXPECT_FALSE(next->IsActivated());
		oIEntityCpnt::SafeActivate(cpnt(row.m_szEnd));
		EXPECT_EQ(done.m_uCounts, ++expected) << "the quest's counter";
		EXPECT_TRUE(next->IsActivated());
		EXPECT_FALSE(cpnt(row.m_szEnd)->IsActivated()) << "a one-shot";
	}
	cpnt("WaveDone")->m_oActivatedSignal.Remove(&done, &oSCounts::On);
}

// The main quest's three objectives forced to their counts one after the
// other (each starts the next): the quest completes, and its listener
// unrolls the gate's banner, rolled up until then, in a second.
// The terrace crank holds the clock quest: turning it ("On") pauses the
// clock's objective through the scene's events, its rest ("Off") lets it
// run on with the time it had left.
TEST_F(K7ArenaContent, TheTerraceCrankHoldsTheClock)
{
	oCEntitySpawnerGo* quest = SpawnerNamed("ArenaQuest");
	oCEntitySpawnerGo* clock = SpawnerNamed("ArenaClock");
	oCEntitySpawnerGo* crank = SpawnerNamed("ArenaCrank");
	ASSERT_TRUE(quest && quest->GetEntity() && clock && clock->GetEntity() && crank && crank->GetEntity());
	auto* ring = static_cast<oCK7EntityCpntQuestObjective*>(quest->GetEntity()->FindFirstEntityCpnt(oCHashId("ReachRing"), false));
	auto* timer = static_cast<oCK7EntityCpntQuestObjective*>(clock->GetEntity()->FindFirstEntityCpnt(oCHashId("Clock"), false));
	oIEntityCpnt* turning = crank->GetEntity()->FindFirstEntityCpnt(oCHashId("On"), false);
	oIEntityCpnt* resting = crank->GetEntity()->FindFirstEntityCpnt(oCHashId("Off"), false);
	ASSERT_TRUE(ring && timer && turning && resting);
	Frame();
	ring->ForceCounterValueToMaxValue();
	for (int k = 0; k < 3; ++k)
		Frame();
	ASSERT_TRUE(timer->IsActivated()) << "the ring reached starts the clock";
	auto runs = [&](char const* why) {
		float const before = timer->GetRemainingTime();
		for (int k = 0; k < 30; ++k)
			Frame();
		EXPECT_NEAR(before - timer->GetRemainingTime(), 0.5f, 0.02f) << why;
	};
	runs("the clock runs");
	oIEntityCpnt::SafeActivate(turning);
	for (int k = 0; k < 3; ++k)
		Frame();
	EXPECT_TRUE(timer->IsTimerPaused()) << "the crank turns: paused";
	float const held = timer->GetRemainingTime();
	for (int k = 0; k < 30; ++k)
		Frame();
	EXPECT_FLOAT_EQ(timer->GetRemainingTime(), held) << "no time goes while it turns";
	oIEntityCpnt::SafeActivate(resting);
	for (int k = 0; k < 3; ++k)
		Frame();
	EXPECT_FALSE(timer->IsTimerPaused());
	EXPECT_GT(timer->GetRemainingTime(), held - 0.1f) << "the time it had left";
	runs("at rest, the clock runs on");
}

TEST_F(K7ArenaContent, TheClearedArenaUnrollsTheGateBanner)
{
	oCEntitySpawnerGo* quest = SpawnerNamed("ArenaQuest");
	oCEntitySpawnerGo* banner = SpawnerNamed("GateBanner");
	ASSERT_TRUE(quest && quest->GetEntity() && banner && banner->GetEntity());
	auto* controller = Find<oCK7EntityCpntQuestController>(*quest->GetEntity());
	auto* raise = Find<oCK7EntityCpntNotchedLeverController>(*banner->GetEntity());
	auto* cloth = static_cast<oCEntityCpnt3dGraphicObject*>(banner->GetEntity()->FindFirstEntityCpnt(oCHashId("Cloth"), false));
	ASSERT_TRUE(controller && raise && cloth);
	for (int k = 0; k < 30; ++k)
		Frame();
	EXPECT_TRUE(controller->IsActivated()) << "the main quest runs from the start";
	EXPECT_FALSE(raise->IsActivated());
	EXPECT_LT(cloth->GetScale(), 0.02f) << "rolled up while the quest runs";
	for (char const* name : {"ReachRing", "Waves", "OpenGate"})
	{
		auto* objective = static_cast<oCK7EntityCpntQuestObjective*>(quest->GetEntity()->FindFirstEntityCpnt(oCHashId(name), false));
		ASSERT_NE(objective, nullptr) << name;
		EXPECT_TRUE(objective->IsActivated()) << name << " started by the one before";
		EXPECT_FALSE(controller->m_bCompleted) << name;
		objective->ForceCounterValueToMaxValue();
		Frame();
		Frame();
		EXPECT_TRUE(objective->m_bCompleted) << name;
	}
	EXPECT_TRUE(controller->m_bCompleted) << "the last objective completes the quest";
	EXPECT_TRUE(raise->IsActivated()) << "the listener heard the completion";
	std::vector<float> travel;
	for (int k = 0; k < 70; ++k)
	{
		Frame();
		travel.push_back(raise->GetTravel());
	}
	EXPECT_NEAR(travel[29], 0.5f, 0.03f) << "half unrolled after half a second";
	EXPECT_FLOAT_EQ(travel[69], 1.f) << "unrolled within a second";
	EXPECT_FLOAT_EQ(cloth->GetScale(), 1.f) << "the cloth at its full size";

	// A saved game brings the banner back: the listener that finds its quest
	// completed reacts to nothing, the unrolling's own saved state does.
	oCEntitySpawnerGoState saved, read;
	banner->SaveGoState(saved);
	ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
	banner->LoadGoState(read);
	ASSERT_NE(banner->GetEntity(), nullptr);
	raise = Find<oCK7EntityCpntNotchedLeverController>(*banner->GetEntity());
	ASSERT_NE(raise, nullptr);
	for (int k = 0; k < 70; ++k)
		Frame();
	EXPECT_TRUE(raise->IsActivated()) << "on again from its saved state";
	EXPECT_FLOAT_EQ(raise->GetTravel(), 1.f) << "unrolled again";
}

// A hero on the floor takes each pickup from beside it (the pickup reach is
// 0.4 m from his feet): the ledge's coins and badge and the floor's two,
// not from farther.
TEST_F(K7ArenaContent, AHeroOnTheFloorTakesEachPickupFromBesideIt)
{
	SpawnHeroes();
	struct Row
	{
		char const* m_szName;
		float m_fBeside;
		bool m_bTaken;
	};
	Row const rows[] = {
		{"ArenaCoin1", 0.45f, false},
		{"ArenaCoin1", 0.3f, true},
		{"ArenaCoin3", 0.f, true},
		{"ArenaBadge", 0.3f, true},
		{"ArenaEnergy", 0.3f, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(std::string(row.m_szName) + " from " + std::to_string(row.m_fBeside));
		oCK7EntityCpntCollectible* pickup = PickupNamed(row.m_szName);
		ASSERT_NE(pickup, nullptr);
		oCVec3 const at = pickup->GrabEntity().GetPosition();
		m_oHero1.m_pEntity->Teleport(oCVec3(at.m_fX + row.m_fBeside, 0.f, at.m_fZ), oCQuaternion::Identity);
		Frame();
		Frame();
		EXPECT_EQ(pickup->IsCollected(), row.m_bTaken);
		m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
		Frame();
	}
	EXPECT_EQ(m_oScene.GetProgression().m_auCollectibles[0][0], 2u) << "two coins taken";
}
