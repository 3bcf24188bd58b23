// The checkpoint on the game scene: which activation becomes current, the
// one frame a checkpoint waits for its level, deactivation emptying the
// slot, its spawn matrix, and the level check of a checkpoint without level;
// on the cooked play levels, where the heroes and the dog land around each
// one's entrance checkpoint.

#include "../K7GameSceneFixture.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "K7OnLevel.h"

namespace
{
	class K7Checkpoint : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		static oCK7EntityCpntCheckpointSettings& SettingsOf(oCK7EntityCpntCheckpoint& checkpoint)
		{
			return const_cast<oCK7EntityCpntCheckpointSettings&>(checkpoint.Settings());
		}
		static void PostRegister(oCK7EntityCpntCheckpoint& checkpoint)
		{
			const_cast<oCEntitySettings&>(checkpoint.GrabEntity().GetEntitySettings()).OnPostGameRegister();
		}
	};
} // namespace

TEST_F(K7Checkpoint, ANonReplaceableCurrentCheckpointKeepsItsSlotUntilDeactivated)
{
	// Neither activates on start: once current, each may not be replaced.
	oCK7EntityCpntCheckpoint* a = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), false);
	oCK7EntityCpntCheckpoint* b = SpawnCheckpoint(oCVec3(4.f, 0.f, 0.f), false);
	ASSERT_TRUE(a && b);
	oIEntityCpnt::SafeActivate(a);
	ASSERT_EQ(m_oScene.GetCurrentCheckpoint(), a);
	EXPECT_TRUE(a->IsActivated());
	EXPECT_FALSE(m_oScene.IsCheckpointReplaceable());

	oIEntityCpnt::SafeActivate(b);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), a) << "the first stays current";
	EXPECT_TRUE(a->IsActivated());
	EXPECT_FALSE(b->IsActivated()) << "a refused activation turns into a deactivation";

	oIEntityCpnt::SafeDeactivate(a);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr) << "deactivating the current one empties the slot";
	EXPECT_TRUE(m_oScene.IsCheckpointReplaceable());
	oIEntityCpnt::SafeActivate(b);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), b) << "the next activation is accepted";
	EXPECT_TRUE(b->IsActivated());
	EXPECT_FALSE(a->IsActivated());

	// A level change names its checkpoint: it replaces even b.
	m_oScene.m_bCheckpointFromLevelChange = true;
	oIEntityCpnt::SafeActivate(a);
	m_oScene.m_bCheckpointFromLevelChange = false;
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), a) << "the level change's checkpoint is current";
	EXPECT_TRUE(a->IsActivated());
	EXPECT_FALSE(b->IsActivated());
}

TEST_F(K7Checkpoint, AnActivationBeforeItsLevelWaitsOneFrameForItsPostRegistration)
{
	struct Row
	{
		char const* m_szWhy;
		char const* m_szLevel;
		bool m_bFrameFirst; // the entity post-update runs before the registration
		bool m_bCurrent;
	};
	Row const rows[] = {
		{"registered before the same frame's post-update", "Later/Later.level.ot", false, true},
		{"registered only after that post-update", "Later/Other.level.ot", true, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCResourceRef const later(oCTStrLiteral<char>("Levels"), oCTStr<char>(row.m_szLevel));
		if (m_oScene.GrabLoadingScreen().IsActive())
			m_oScene.GrabLoadingScreen().OnAsyncLoadFinished();
		oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(2.f, 0.f, 0.f), false);
		ASSERT_NE(checkpoint, nullptr);
		SettingsOf(*checkpoint).m_oLevel = later;
		oIEntityCpnt::SafeActivate(checkpoint);
		EXPECT_FALSE(checkpoint->IsActivated()) << "its level is absent";
		EXPECT_TRUE(checkpoint->IsWaitingForLevel());
		EXPECT_NE(m_oScene.GetCurrentCheckpoint(), checkpoint);
		if (row.m_bFrameFirst)
		{
			Frame();
			EXPECT_FALSE(checkpoint->IsWaitingForLevel()) << "one frame only";
		}
		// The level arrives: the scene changes to it behind the loading screen.
		m_oScene.AsyncChangeMasterLevelWithLoadingScreen(later);
		ASSERT_TRUE(checkpoint->IsLevelPresent());
		PostRegister(*checkpoint);
		EXPECT_EQ(m_oScene.GetCurrentCheckpoint() == checkpoint, row.m_bCurrent);
		EXPECT_EQ(checkpoint->IsActivated(), row.m_bCurrent);
		EXPECT_FALSE(checkpoint->IsWaitingForLevel());
		oIEntityCpnt::SafeDeactivate(checkpoint);
		EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr);
	}
}

TEST_F(K7Checkpoint, TheSpawnMatrixIsTheEntitysPlacementAndALevellessCheckpointIsReported)
{
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(3.f, 1.f, -2.f), true);
	ASSERT_NE(checkpoint, nullptr);
	oCMatrix4 spawn = oCMatrix4::Identity;
	checkpoint->ComputeCheckPointSpawnPos(spawn);
	EXPECT_NEAR(spawn.GetTranslation().m_fX, 3.f, 1e-5f);
	EXPECT_NEAR(spawn.GetTranslation().m_fY, 1.f, 1e-5f);
	EXPECT_NEAR(spawn.GetTranslation().m_fZ, -2.f, 1e-5f);
	EXPECT_NEAR(spawn.GetAt().m_fX, 1.f, 1e-5f) << "facing +X, as placed";
	EXPECT_NEAR(spawn.GetAt().m_fZ, 0.f, 1e-5f);

	// No level: reported by the level check, present wherever it stands.
	EXPECT_TRUE(checkpoint->IsLevelPresent());
	oCGameReport report;
	checkpoint->Settings().GameCheck(oSGameCheck::PreStart, report, checkpoint->GrabEntity().GetEntitySettings());
	EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error));
	SettingsOf(*checkpoint).m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	oCGameReport named;
	checkpoint->Settings().GameCheck(oSGameCheck::PreStart, named, checkpoint->GrabEntity().GetEntitySettings());
	EXPECT_FALSE(named.HasEntries(oSGameReportLevel::Error));
}

namespace
{
	// A cooked play level, its entrance checkpoint, and where hero 2 and the
	// dog land from hero 1 at it.
	struct oSLevelStart
	{
		char const* m_szLevel;
		char const* m_szCheckpoint;
		oCVec3 m_v3Gorvald, m_v3Pipkin;
		// No navigation mesh: the partner's place cannot be searched.
		bool m_bNoNavMesh;
		char const* m_szWhy;
	};
	class K7CheckpointOnLevel : public K7TOnLevel<K7GameSceneFixture>, public ::testing::WithParamInterface<oSLevelStart>
	{
	protected:
		K7CheckpointOnLevel() : K7TOnLevel(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(GetParam().m_szLevel))) {}
	};
	std::ostream& operator<<(std::ostream& out, oSLevelStart const& row) { return out << row.m_szLevel; }
	// On the ground plane (a landing lifts a body a little).
	void oExpectFlatNear(oCVec3 const& a, oCVec3 const& b, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-3f) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-3f) << what;
	}
} // namespace

TEST_P(K7CheckpointOnLevel, TheHeroesAndTheDogLandAsTheLevelPlacesThemAroundItsEntrance)
{
	oSLevelStart const& row = GetParam();
	SCOPED_TRACE(row.m_szWhy);
	auto* spawner = static_cast<oCEntitySpawnerGo*>(m_oScene.FindGameObjectByNameAndType(oCTStr<char>(row.m_szCheckpoint), oCEntitySpawnerGo::c_uClassId));
	oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(spawner);
	ASSERT_NE(checkpoint, nullptr) << row.m_szCheckpoint;
	if (m_oScene.GetCurrentCheckpoint() != checkpoint)
		m_oScene.SetCurrentCheckpoint(*checkpoint);
	ASSERT_EQ(m_oScene.GetCurrentCheckpoint(), checkpoint);
	oCEntity* brannic = m_oScene.GrabBrannic().m_pEntity;
	oCEntity* gorvald = m_oScene.GrabGorvald().m_pEntity;
	oCEntity* pipkin = m_oScene.GetPipkin();
	ASSERT_TRUE(brannic && gorvald && pipkin) << "the level's own heroes and dog";
	// Away first, so that only the teleport puts them back.
	brannic->Teleport(oCVec3(30.f, 0.f, 30.f), oCQuaternion::Identity);
	gorvald->Teleport(oCVec3(35.f, 0.f, 30.f), oCQuaternion::Identity);
	ASSERT_TRUE(m_oScene.TeleportHerosPosToCheckPoint());
	oCMatrix4 spawn = oCMatrix4::Identity;
	checkpoint->ComputeCheckPointSpawnPos(spawn);
	oCVec3 const at = spawn.GetTranslation();
	oExpectFlatNear(brannic->GetPosition(), at + oCK7GameScene::c_v3BrannicDeltaPos, "hero 1 just beyond the checkpoint");
	oExpectFlatNear(gorvald->GetPosition() - brannic->GetPosition(), row.m_v3Gorvald, "hero 2 from hero 1");
	oExpectFlatNear(pipkin->GetPosition() - brannic->GetPosition(), row.m_v3Pipkin, "the dog from hero 1");

	// The partner's first place: searched around hero 1 on a navigation
	// mesh; without one, his own.
	oCVec3 const landed = gorvald->GetPosition();
	for (int i = 0; i < 30; ++i)
		Frame(0.05f);
	oCK7EntityCpntHeroController const* partner = m_oScene.GrabGorvald().m_pController;
	ASSERT_NE(partner, nullptr);
	oCVec3 const target = partner->GetAITargetPosition();
	if (row.m_bNoNavMesh)
	{
		EXPECT_LT(std::hypot(target.m_fX - landed.m_fX, target.m_fZ - landed.m_fZ), 0.05f) << "his target: where he landed";
		EXPECT_LT(std::hypot(gorvald->GetPosition().m_fX - landed.m_fX, gorvald->GetPosition().m_fZ - landed.m_fZ), 0.1f)
			<< "he keeps his place beside hero 1, not walking into him";
	}
	else
		EXPECT_GT(std::hypot(target.m_fX - brannic->GetPosition().m_fX, target.m_fZ - brannic->GetPosition().m_fZ), 1.f)
			<< "a place around hero 1, not hero 1 himself";
}

INSTANTIATE_TEST_SUITE_P(Levels, K7CheckpointOnLevel,
	::testing::Values(oSLevelStart{"Road/Road.level.ot", "CheckPoint_Start", oCVec3(0.f, 0.f, -0.4f), oCVec3(-0.2f, 0.f, -0.2f), false,
						  "the courtyard: the level's spawners stand as the fixed offsets"},
		oSLevelStart{"Arena/Arena.level.ot", "CheckPoint_Arena", oCVec3(0.f, 0.f, -0.4f), oCVec3(-0.2f, 0.f, -0.2f), false,
			"the arena: the same"},
		oSLevelStart{"Quarry/Quarry.level.ot", "CheckPoint_Quarry", oCVec3(1.75f, 0.f, 0.f), oCVec3(-0.2f, 0.f, -0.2f), true,
			"the quarry: Gorvald beside Brannic, out of the camera's line behind him"}));
