// The collision volume detector and the entity raycast.

#include <gtest/gtest.h>

#include "Body/BodyTypes.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"

namespace
{
	// Records the owner of each reported group, so the size gives the number of calls and the
	// entries tell whose volume was touched.
	struct oSDetectorGroupSpy
	{
		void On(oCCollisionData const& group) { m_apOwners.push_back(group.m_pOwner); }
		std::vector<void*> m_apOwners;
	};
} // namespace

// Level geometry alone switches the on-touch component on and calls no
// subscriber (no owner); another entity's volume makes one call; leaving
// everything switches it off.
TEST(BodyDetector, Touching)
{
	oSBodyWorld world;
	world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
	oSTestTemplate t, other;
	oAddGhostBox(t, "Body", oCVec3(0.5f, 0.5f, 0.5f));
	t.Add("Touch");
	oAddLogicEntry<oCEntityCpntCollisionVolumeDetectorSettings>(t, "Detect", true).m_oActivateWhileTouching.SetCpntName(oCTStrLiteral<char>("Touch"));
	oAddGhostBox(other, "Body", oCVec3(0.5f, 0.5f, 0.5f), false);
	oCEntity& e = world.Spawn(t.Register());
	// Half size 0.5 at height 0.4 puts the bottom at -0.1, which is 0.1 inside the floor whose top
	// is y = 0.
	e.SetPosition(oCVec3(0.f, 0.4f, 0.f));
	auto& detector = oBodyCpnt<oCEntityCpntCollisionVolumeDetector>(e, "Detect");
	oSDetectorGroupSpy spy;
	detector.m_oContactSignal.Add(&spy, &oSDetectorGroupSpy::On);
	world.Frame(0.02f);
	EXPECT_TRUE(oLogicCpnt(e, "Touch")->IsActivated());
	EXPECT_TRUE(spy.m_apOwners.empty());

	oCEntity& b = world.Spawn(other.Register());
	// The centres are 0.9 apart and the half sizes add up to 1, so the boxes overlap by 0.1 along
	// x.
	b.SetPosition(oCVec3(0.9f, 0.4f, 0.f));
	world.Frame(0.02f);
	ASSERT_EQ(spy.m_apOwners.size(), 1u);
	EXPECT_EQ(spy.m_apOwners[0], oLogicCpnt(b, "Body"));

	// The floor still reaches x = -10, so it is the height that clears it: the bottom is now at
	// 2.5.
	e.SetPosition(oCVec3(-5.f, 3.f, 0.f));
	world.Frame(0.02f);
	EXPECT_FALSE(oLogicCpnt(e, "Touch")->IsActivated());
	EXPECT_EQ(spy.m_apOwners.size(), 1u);
	// The spy is declared after the world and destroyed before it, so it unsubscribes while both
	// exist.
	detector.m_oContactSignal.Remove(&spy, &oSDetectorGroupSpy::On);

	oSTestTemplate alone;
	oAddLogicEntry<oCEntityCpntCollisionVolumeDetectorSettings>(alone, "Detect", true);
	oCEntity& lonely = world.Spawn(alone.Register());
	EXPECT_FALSE(oLogicCpnt(lonely, "Detect")->IsActivated()) << "no volume: deactivates itself";
}

// A move longer than the minimum distance (3D) is cut at the wall's face,
// x = 0.25. Rows: target, end, why.
TEST(BodyDetector, Raycast)
{
	struct oSRow
	{
		oCVec3 m_v3Target, m_v3End;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.5f, 0.f, 0.f), oCVec3(0.5f, 0.f, 0.f), "exactly the minimum: no ray"},
		{oCVec3(0.6f, 0.f, 0.f), oCVec3(0.25f, 0.f, 0.f), "longer: stops at the face"},
		{oCVec3(0.3f, 0.45f, 0.f), oCVec3(0.25f, 0.375f, 0.f), "0.54 in 3D though 0.3 flat: cut"},
		{oCVec3(-2.f, 0.f, 0.f), oCVec3(-2.f, 0.f, 0.f), "away from the wall: nothing hit"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSBodyWorld world;
		world.AddBox(oCVec3(1.25f, 0.f, 0.f), oCVec3(1.f, 5.f, 5.f));
		oSTestTemplate t;
		auto& s = oAddLogicEntry<oCEntityCpntCollisionEntityRaycastSettings>(t, "Ray", true);
		s.m_oFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup);
		oCEntity& e = world.Spawn(t.Register());
		e.MoveTo(row.m_v3Target);
		// In the third row the path from the origin meets x = 0.25 at 0.25 / 0.3 = 5/6 of its
		// length, so y ends at 0.45 * 5/6 = 0.375.
		EXPECT_NEAR(e.GetPosition().m_fX, row.m_v3End.m_fX, 1e-3f);
		EXPECT_NEAR(e.GetPosition().m_fY, row.m_v3End.m_fY, 1e-3f);
		oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Ray"));
		// The target lies beyond the wall, which covers x = 0.25 to 2.25, so reaching it exactly
		// shows that no ray shortened the move.
		e.MoveTo(oCVec3(5.f, 0.f, 0.f));
		EXPECT_EQ(e.GetPosition().m_fX, 5.f) << "deactivated: no cut";
	}
}
