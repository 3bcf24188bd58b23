// The arena's exit gate as the cooked level holds it: open when the heroes
// come in, shut behind them when the first wave starts, open again when the
// last wave's end clears the arena ("ArenaOpen"), which also frees the
// portcullis' lever; a cleared arena's save (the debug stream
// _DebugSaves/Arena_Cleared.ob) loads with the gate open, the lever free
// and no wave. Rewrite the stream only on purpose with
//     TARN_REGENERATE_GOLDENS=1 ./TestTarn --gtest_filter='K7ArenaGate.ACleared*'

#include <gtest/gtest.h>

#include "K7ArenaLevelFixture.h"
#include "Files/oStream.h"
#include "Game/Saves/oSavesManager.h"
#include "Support/TestPng.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/oK7WorldObjects.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
	// A point in the ring's southern gap, and how high its ground reads.
	oCVec3 const c_v3Gap(0.f, 0.f, -14.6f);
	std::string const c_sClearedStream = std::string(TARN_RESOURCES) + "/_DebugSaves/Arena_Cleared.ob";

	class K7ArenaGate : public K7ArenaLevelFixture
	{
	protected:
		oIEntityCpnt* Cpnt(char const* spawner, char const* name) const
		{
			oCEntity* e = EntityOf(spawner);
			return e ? e->FindFirstEntityCpnt(oCHashId(name), false) : nullptr;
		}
		// The gap's ground: the floor's 0 while open, the blocker's top shut.
		float GapGround()
		{
			float y = 0.f;
			return oK7PhysicsUtils::GetGroundYPos(m_oScene, c_v3Gap, y) ? y : -1000.f;
		}
		bool GateShut()
		{
			oIEntityCpnt* blocker = Cpnt("ArenaExitGate", "Blocker");
			oIEntityCpnt* bars = Cpnt("ArenaExitGate", "Bars");
			EXPECT_TRUE(blocker && bars);
			EXPECT_EQ(blocker && blocker->IsActivated(), bars && bars->IsActivated()) << "the bars show what blocks";
			return blocker && blocker->IsActivated();
		}
		// The last wave's end, as its wave ends it.
		void ClearArena()
		{
			oIEntityCpnt::SafeActivate(Cpnt("GruntSpawner", "Wave3End"));
			Frames(2);
		}
	};
} // namespace

// Shut behind the heroes at the first wave's start (the blocker stands in
// the gap: its top is the gap's ground), open again for good when the arena
// is cleared: coming back into the entrance then starts nothing. The
// level's own heroes stand at the entrance from its start: the gate is
// opened and the entrance watched again for a new entry.
TEST_F(K7ArenaGate, TheExitGateShutsAtTheFirstWaveAndOpensWhenTheArenaIsCleared)
{
	auto* wave = static_cast<oCK7EntityCpntEnemyWave*>(Cpnt("GruntSpawner", "Wave"));
	ASSERT_NE(wave, nullptr);
	EXPECT_TRUE(wave->IsActivated()) << "the level's heroes came in at its start";
	EXPECT_TRUE(GateShut()) << "shut behind them";
	SpawnHeroes();
	oCVec3 const away(8.f, 0.f, -8.f);
	m_oHero2.m_pEntity->Teleport(away, oCQuaternion::Identity);
	m_oHero1.m_pEntity->Teleport(away, oCQuaternion::Identity);
	oIEntityCpnt::SafeDeactivate(wave);
	oIEntityCpnt::SafeDeactivate(Cpnt("ArenaExitGate", "Shut"));
	oIEntityCpnt::SafeActivate(Cpnt("GruntSpawner", "Entrance"));
	Frames(2);
	EXPECT_FALSE(GateShut()) << "open for a hero to come in";
	EXPECT_NEAR(GapGround(), 0.f, 0.05f) << "the floor in the gap";
	m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	Frames(4);
	ASSERT_TRUE(wave->IsActivated()) << "the hero at the entrance starts the first wave";
	EXPECT_TRUE(GateShut()) << "shut behind him";
	EXPECT_NEAR(GapGround(), 3.f, 0.05f) << "the blocker across the gap, 3 m high";
	oIEntityCpnt::SafeDeactivate(wave);

	ClearArena();
	EXPECT_TRUE(Cpnt("GruntSpawner", "ArenaOpen")->IsActivated());
	EXPECT_FALSE(GateShut()) << "the arena cleared opens it";
	EXPECT_NEAR(GapGround(), 0.f, 0.05f);
	EXPECT_FALSE(Cpnt("GruntSpawner", "Entrance")->IsActivated()) << "no wave starts again";
	m_oHero1.m_pEntity->Teleport(away, oCQuaternion::Identity);
	Frames(2);
	m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	Frames(4);
	EXPECT_FALSE(wave->IsActivated());
	EXPECT_FALSE(GateShut()) << "open for good";
	// A shut heard again (nothing raises it now) shuts nothing.
	oIEntityCpnt::SafeActivate(Cpnt("GruntSpawner", "ShutSender"));
	Frames(2);
	EXPECT_FALSE(GateShut());
}

// Beside the portcullis' lever before the arena is cleared the level's
// Brannic gets the refusal: no prompt, and interacting switches nothing;
// once cleared, the prompt shows and the lever pulls.
TEST_F(K7ArenaGate, TheLeverRefusesTheHeroUntilTheArenaIsCleared)
{
	oCEntity* gate = EntityOf("ArenaGate");
	ASSERT_NE(gate, nullptr);
	auto* lever = Find<oCK7EntityCpntActivable>(*gate);
	ASSERT_NE(lever, nullptr);
	oIEntityCpnt::SafeDeactivate(Cpnt("GruntSpawner", "Wave"));
	oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
	ASSERT_TRUE(brannic.m_pEntity && brannic.m_pController);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	struct
	{
		bool m_bCleared;
		bool m_bAccepted;
		char const* m_szPrompt;
		char const* m_szWhy;
	} const rows[] = {
		{false, false, "", "the waves not beaten: refused, no prompt"},
		{true, true, "Pull the lever", "the arena cleared: the prompt, and it pulls"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (row.m_bCleared)
			ClearArena();
		// Away, then beside the post: the hero's detector comes upon it.
		brannic.m_pEntity->Teleport(oCVec3(-2.6f, 0.f, 5.f), north);
		Frames(5);
		m_oScene.GrabHud().HideInteractionPanel();
		brannic.m_pEntity->Teleport(oCVec3(-2.6f, 0.f, 11.6f), north);
		Frames(5);
		EXPECT_EQ(lever->CanInteract(brannic.m_pController), row.m_bAccepted);
		EXPECT_EQ(std::string(m_oScene.GrabHud().GetInteractionText().GetPtr()), row.m_szPrompt);
		lever->Interact(brannic.m_pEntity);
		EXPECT_EQ(lever->IsSwitchedOn(), row.m_bAccepted);
	}
}

// A cleared arena's save, written by the game's saver and shipped as a
// debug stream: loaded onto a fresh arena, the waves' end is on, the gate
// open, the lever free, and the hero at the entrance starts no wave.
TEST_F(K7ArenaGate, AClearedArenasSaveLoadsWithTheGateOpenAndNoWaves)
{
	// The ring reached, then each wave's end in turn, as a player's fight
	// ends them: the main quest counts the three waves.
	auto* ring = static_cast<oCK7EntityCpntQuestObjective*>(Cpnt("ArenaQuest", "ReachRing"));
	ASSERT_NE(ring, nullptr);
	ring->ForceCounterValueToMaxValue();
	Frames(2);
	for (char const* end : {"Wave1End", "Wave2End", "Wave3End"})
	{
		oIEntityCpnt::SafeActivate(Cpnt("GruntSpawner", end));
		Frames(2);
	}
	auto* waves = static_cast<oCK7EntityCpntQuestObjective*>(Cpnt("ArenaQuest", "Waves"));
	ASSERT_NE(waves, nullptr);
	EXPECT_TRUE(waves->m_bCompleted) << "the three waves counted";
	std::string written;
	{
		oCK7GameSave save;
		save.SetScene(m_oScene);
		save.SynchroCurrentSaveFromScene();
		save.m_oPlayerProgression.m_bDolmarAvailable = true;
		oCMemoryBinaryStream stream;
		ASSERT_TRUE(oCSaveHelper::SaveObjectToBinaryStream(save, stream));
		written.assign(reinterpret_cast<char const*>(stream.GetContent().GetData()), stream.GetLength());
		save.ClearScene();
	}
	if (oTestRegeneratingGoldens())
	{
		std::filesystem::create_directories(std::filesystem::path(c_sClearedStream).parent_path());
		std::ofstream(c_sClearedStream, std::ios::binary | std::ios::trunc) << written;
	}

	// A fresh arena, then the shipped stream applied as Continue applies it.
	m_oScene.GameStop();
	m_oScene.GrabStreamer().RemoveAllMasterLevels();
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(
		oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot")), m_pArena, true));
	m_oScene.GameStart();
	Frame();
	ASSERT_FALSE(Cpnt("GruntSpawner", "ArenaOpen")->IsActivated()) << "a new visit";
	oCMemoryBinaryStream bytes;
	ASSERT_TRUE(bytes.ReadFileContent(oCTStr<char>(c_sClearedStream.c_str()), false)) << c_sClearedStream;
	oCK7GameSave loaded;
	ASSERT_TRUE(oCSaveHelper::LoadObjectFromBinaryStream(loaded, bytes));
	ASSERT_EQ(loaded.GetLevels().GetLength(), 1u);
	EXPECT_EQ(std::string(loaded.GetLevels()[0].GetPath().GetPtr()), "Arena/Arena.level.ot");
	loaded.SetScene(m_oScene);
	ASSERT_TRUE(loaded.ApplyToScene(false));
	loaded.ClearScene();
	Frame();

	EXPECT_TRUE(Cpnt("GruntSpawner", "ArenaOpen")->IsActivated()) << "the waves' end, saved";
	waves = static_cast<oCK7EntityCpntQuestObjective*>(Cpnt("ArenaQuest", "Waves"));
	ASSERT_NE(waves, nullptr);
	EXPECT_TRUE(waves->m_bCompleted) << "the quest's waves, saved";
	EXPECT_FALSE(Cpnt("GruntSpawner", "Entrance")->IsActivated());
	EXPECT_TRUE(Cpnt("ArenaExitGate", "Opened")->IsActivated());
	EXPECT_FALSE(GateShut());
	oCEntity* gate = EntityOf("ArenaGate");
	ASSERT_NE(gate, nullptr);
	EXPECT_TRUE(Find<oCK7EntityCpntActivable>(*gate)->CanInteract(nullptr)) << "the lever free";
	SpawnHeroes();
	m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, -5.f), oCQuaternion::Identity);
	Frames(4);
	EXPECT_FALSE(Cpnt("GruntSpawner", "Wave")->IsActivated()) << "no wave at the entrance";
	EXPECT_FALSE(GateShut());
}
