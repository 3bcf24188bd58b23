// The checkpoint on the game scene: which activation becomes current, the
// one frame a checkpoint waits for its level, deactivation emptying the
// slot, its spawn matrix, and the level check of a checkpoint without level.

#include "../K7GameSceneFixture.h"

#include "Basis/oGameReport.h"

namespace
{
	class K7Checkpoint : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			// A fatal assertion in the base SetUp only returns from that function, so the failure
			// has to be asked for before the scene is started.
			K7GameSceneFixture::SetUp();
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		static oCK7EntityCpntCheckpointSettings& SettingsOf(oCK7EntityCpntCheckpoint& checkpoint)
		{
			// Settings() gives const access, and the cast lets a test change the level of a
			// checkpoint that is already spawned. The component reads the same object, so the
			// change counts from its next look at it.
			return const_cast<oCK7EntityCpntCheckpointSettings&>(checkpoint.Settings());
		}
		static void PostRegister(oCK7EntityCpntCheckpoint& checkpoint)
		{
			// Runs the post-registration by hand, so a test can choose whether it falls before or
			// after a frame.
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
	// The flag is raised for this one activation only. Without it a would be refused, as b was
	// above, because b is current and may not be replaced.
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
		// Each row names a level of its own. The scene is shared by the rows, so a level already
		// brought in by the first row would be present from the start in the second.
		oCResourceRef const later(oCTStrLiteral<char>("Levels"), oCTStr<char>(row.m_szLevel));
		// The level change further down goes through the loading screen. One still active from the
		// previous row is finished here, before the next checkpoint is spawned.
		if (m_oScene.GrabLoadingScreen().IsActive())
			m_oScene.GrabLoadingScreen().OnAsyncLoadFinished();
		oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(2.f, 0.f, 0.f), false);
		ASSERT_NE(checkpoint, nullptr);
		// The level has to be set before the activation, which looks for it and, finding it
		// absent, leaves the checkpoint waiting instead of active.
		SettingsOf(*checkpoint).m_oLevel = later;
		oIEntityCpnt::SafeActivate(checkpoint);
		EXPECT_FALSE(checkpoint->IsActivated()) << "its level is absent";
		EXPECT_TRUE(checkpoint->IsWaitingForLevel());
		EXPECT_NE(m_oScene.GetCurrentCheckpoint(), checkpoint);
		// In the second row this frame uses up the wait, so the registration below finds nothing
		// pending. In the first row no frame runs and the wait is still open.
		if (row.m_bFrameFirst)
		{
			Frame();
			EXPECT_FALSE(checkpoint->IsWaitingForLevel()) << "one frame only";
		}
		// The level arrives: the scene changes to it behind the loading screen.
		m_oScene.AsyncChangeMasterLevelWithLoadingScreen(later);
		// The level is present in both rows, so the different outcomes below come from the wait
		// alone.
		ASSERT_TRUE(checkpoint->IsLevelPresent());
		PostRegister(*checkpoint);
		EXPECT_EQ(m_oScene.GetCurrentCheckpoint() == checkpoint, row.m_bCurrent);
		EXPECT_EQ(checkpoint->IsActivated(), row.m_bCurrent);
		EXPECT_FALSE(checkpoint->IsWaitingForLevel());
		// Empties the slot for the next row, since a current checkpoint that may not be replaced
		// would refuse the next one. In the second row the slot is already empty.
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
	// A fresh report, because the first one already holds its error. Only the level reference
	// changed between the two checks, so it alone decides whether an error is entered.
	oCGameReport named;
	checkpoint->Settings().GameCheck(oSGameCheck::PreStart, named, checkpoint->GrabEntity().GetEntitySettings());
	EXPECT_FALSE(named.HasEntries(oSGameReportLevel::Error));
}
