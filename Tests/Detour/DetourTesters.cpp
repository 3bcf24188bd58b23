// The request tester re-plans as soon as its answer changes and walks its
// marker; the flags tester stays inert; both read their stored minors.

#include <gtest/gtest.h>

#include "DetourTestSupport.h"
#include "Detour/Links/oDetourOffMeshLink.h"
#include "Detour/Testers/oDetourTestersGo.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// The link ground's mesh in a scene's world; the tester asks from the
	// ground to the island, across the link.
	class DetourTesters : public ::testing::Test
	{
	protected:
		// A failed assertion here skips the test body, but gtest still runs TearDown, so the
		// teardown has to cope with a half-built fixture. The order counts: the grid comes first
		// because an inserted tile makes BuildGrid refuse, and the link joins the mesh before the
		// tile is built, so that its connection can go into the tile's data.
		void SetUp() override
		{
			m_oRun.GrabScene().AddSceneContext(m_oContext);
			oSLinkGround::Configure(m_oMesh);
			ASSERT_TRUE(m_oMesh.BuildGrid());
			m_oMesh.SetEnabled(true);
			m_oLink.SetPositions(oCVec3(9.f, 0.3f, 9.f), oCVec3(16.f, 0.3f, 16.f));
			// A Detour query filter accepts a polygon only when it shares a flag with the include
			// mask. With no flag the link could not be crossed.
			m_oLink.m_oFlags.SetFlags(1);
			ASSERT_TRUE(m_oLink.AddToMesh(m_oMesh));
			m_oGround.BuildInto(m_oMesh, m_oTile);
			m_oContext.GrabWorld().RegisterNavMesh(m_oMesh);
			// The tester is in the level but not yet in the scene. Its fields must be filled
			// before Register, because registration already plans a path from them.
			m_pTester = oTestAddNamedGo<oCDetourRequestTestGo>(m_oLevel, "Tester");
			m_pTester->m_v3Start = oCVec3(2.f, 0.f, 2.f);
			m_pTester->m_v3End = oCVec3(16.f, 0.f, 16.f);
			m_pTester->m_v3Marker = m_pTester->m_v3Start;
			m_pTester->m_fSpeed = 3.f;
		}
		// The level leaves first, so the tester is gone before the mesh it asks is taken apart.
		// The scene context goes last, since its world holds the mesh until then.
		void TearDown() override
		{
			if (m_bIn)
				m_oRun.RemoveLevel(m_oLevel);
			m_oLink.RemoveFromMesh();
			// A failed setup can leave the tile outside the mesh, hence the check.
			if (m_oTile.IsInserted())
				m_oTile.RemoveFromNavMesh(m_oMesh);
			m_oTile.UnlinkTile(m_oMesh);
			m_oContext.GrabWorld().UnregisterNavMesh(m_oMesh);
			m_oRun.GrabScene().RemoveSceneContext(m_oContext);
		}
		// Kept out of SetUp so that a test can still move the tester or add objects. The flag
		// tells TearDown whether there is a level to remove.
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_bIn = true;
		}
		void Step() { m_pTester->StepRun(m_oTime); }

		oSTime m_oTime{1.f / 30.f, 0.f};
		oCDetourSceneContext m_oContext;
		oCSceneRunner m_oRun;
		oSLinkGround m_oGround;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_oTile;
		oCDetourOffMeshLink m_oLink;
		oCGameLevel m_oLevel;
		oCDetourRequestTestGo* m_pTester = nullptr;
		bool m_bIn = false;
	};
} // namespace

TEST_F(DetourTesters, RequestTesterReplansWhenItsAnswerChanges)
{
	Register();
	ASSERT_EQ(m_pTester->GetRequest().GetState(), oSDetourRequestState::PathFound) << "the world's mesh under its start";
	ASSERT_TRUE(m_pTester->GetFollower().HasFoundPath());
	// Later counts are compared with this one, so the plans made during registration do not
	// matter.
	unsigned const planned = m_pTester->GetReplanCount();
	oCVec3 const before = m_pTester->m_v3Marker;
	for (int i = 0; i < 10; ++i)
		Step();
	// Ten steps of 1/30 s at 3 m/s cover 1 m along the path. The straight distance can be shorter
	// where the path bends, so only half of it is asked for.
	EXPECT_GT((m_pTester->m_v3Marker - before).GetNorm(), 0.5f) << "the marker walks the path";
	EXPECT_NEAR(m_pTester->GetCoveredDistance(), 1.f, 1e-4f);
	EXPECT_EQ(m_pTester->GetReplanCount(), planned) << "the same answer: no re-plan";

	// The link on its route closes: the next frame re-plans, and finds none.
	m_oLink.SetOpen(false);
	// Carries the closed state over to the tile that is already built. No rebuild happens before
	// the next step.
	m_oLink.ApplyFlagsToTiles();
	Step();
	EXPECT_EQ(m_pTester->GetReplanCount(), planned + 1);
	EXPECT_EQ(m_pTester->GetRequest().GetState(), oSDetourRequestState::PathNotFound);
	EXPECT_FALSE(m_pTester->GetFollower().HasFoundPath());
	oCVec3 const stopped = m_pTester->m_v3Marker;
	// A failed answer that stays the same is not planned again either.
	Step();
	EXPECT_EQ(m_pTester->m_v3Marker, stopped) << "no path: no marker movement";
	EXPECT_EQ(m_pTester->GetReplanCount(), planned + 1);

	// Open again and the tile rebuilt: the path comes back within one frame.
	m_oLink.SetOpen(true);
	// The tile has to leave the mesh before DestroyTile, which keeps the data of a tile that is
	// still inserted.
	m_oTile.RemoveFromNavMesh(m_oMesh);
	m_oTile.DestroyTile(m_oMesh);
	m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oGround.m_oOut});
	ASSERT_TRUE(m_oTile.InsertInNavMesh(m_oMesh));
	Step();
	// One re-plan for the closing and one for the reopening.
	EXPECT_EQ(m_pTester->GetReplanCount(), planned + 2);
	EXPECT_EQ(m_pTester->GetRequest().GetState(), oSDetourRequestState::PathFound);
}

TEST_F(DetourTesters, WithoutAMeshBothStayInert)
{
	// The marker moves along with the start, so the check after the step shows that it stayed
	// there.
	m_pTester->m_v3Start = m_pTester->m_v3Marker = oCVec3(100.f, 0.f, 100.f);
	auto* flags = oTestAddNamedGo<oCDetourFlagsFindTestGo>(m_oLevel, "Flags");
	flags->SetInitialPos(oCVec3(5.f, 0.f, 5.f));
	Register();
	EXPECT_FALSE(m_pTester->GetRequest().IsAvailable()) << "no mesh under its start";
	Step();
	EXPECT_EQ(m_pTester->m_v3Marker, oCVec3(100.f, 0.f, 100.f));
	flags->Update();
	EXPECT_FALSE(flags->IsFound());
	// 0 is Detour's null polygon reference.
	EXPECT_EQ(flags->Ui_GetPolyRef(), 0u);
	oCOBox3 box;
	flags->GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.GetExtent(), oCVec3(2.f));
}

TEST(DetourTesterObjects, StoredMinors)
{
	oCDetourRequestTestGo saved;
	saved.m_v3End = oCVec3(3.f, 0.f, 4.f);
	saved.m_fSpeed = 2.5f;
	saved.m_afAreaCosts[4] = 7.f;
	saved.m_oExclude.SetFlags(2);
	saved.m_v3EndExtent = oCVec3(2.f, 3.f, 2.f);
	saved.m_bDrawSegmentLengths = true;
	saved.m_bStartFromMarker = true;
	// A fresh object for each form, so a value from the text pass cannot hide a loss in the binary
	// one.
	for (bool binary : {false, true})
	{
		oCDetourRequestTestGo loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(loaded.m_v3End, saved.m_v3End);
		EXPECT_EQ(loaded.m_fSpeed, 2.5f);
		EXPECT_EQ(loaded.m_afAreaCosts[4], 7.f);
		// Never set on the saved object: the default mask has to survive too.
		EXPECT_EQ(loaded.m_oInclude.GetFlags(), oCDetourFlagSet::c_uAllFlags);
		EXPECT_EQ(loaded.m_oExclude.GetFlags(), 2u);
		EXPECT_EQ(loaded.m_v3EndExtent, saved.m_v3EndExtent);
		EXPECT_TRUE(loaded.m_bDrawSegmentLengths);
		EXPECT_TRUE(loaded.m_bStartFromMarker);
	}
	oCDetourFlagsFindTestGo flags;
	flags.m_u8Flags = 5;
	flags.m_v3HalfExtent = oCVec3(1.f, 2.f, 3.f);
	flags.m_bWDrawPolyWireframe = false;
	std::string const text = oTestSaveObject(flags, false);
	oCDetourFlagsFindTestGo loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, text, false));
	EXPECT_EQ(loaded.m_u8Flags, 5u);
	EXPECT_EQ(loaded.m_v3HalfExtent, oCVec3(1.f, 2.f, 3.f));
	EXPECT_FALSE(loaded.m_bWDrawPolyWireframe);

	// 1.0: one radius for the three axes, no wire-frame switch.
	flags.m_v3HalfExtent = oCVec3(2.5f, 2.5f, 2.5f);
	// With 2.5 on each axis the three stored lines are alike, so the first can stand for the
	// single radius of 1.0.
	std::string v10 = oTestReplaced(oTestSaveObject(flags, false), "(1.2)", "(1.0)");
	size_t const radius = v10.find("2.5\n");
	ASSERT_NE(radius, std::string::npos);
	// Keep the first of the three radius lines; drop the other two and the switch.
	size_t const cut = v10.find('\n', radius) + 1;
	// The last brace closes the object. Joining from there drops what lies between the first
	// radius and the end.
	size_t const close = v10.rfind("}");
	v10 = v10.substr(0, cut) + v10.substr(close);
	oCDetourFlagsFindTestGo old;
	ASSERT_TRUE(oTestLoadObject(old, v10, false)) << v10;
	EXPECT_EQ(old.m_v3HalfExtent, oCVec3(2.5f));
	// The saved object had the switch off, so true can only be the new object's own default.
	EXPECT_TRUE(old.m_bWDrawPolyWireframe);
}
