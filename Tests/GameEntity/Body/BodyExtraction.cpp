// The push-out solver over real ghost contacts: relaxation passes, equal
// contacts, soft priorities, its own entity's volumes, the horizontal move
// check and its old stored form.

#include <gtest/gtest.h>

#include <string>

#include "Body/BodyTypes.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeExtraction.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	struct oSExtractionSunkBox
	{
		// A unit box (half 0.5) whose bottom is 0.2 under the floor's top (y 0).
		oSExtractionSunkBox()
		{
			world.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
			oAddGhostBox(t, "Body", oCVec3(0.5f, 0.5f, 0.5f));
			oAddLogicEntry<oCEntityCpntCollisionVolumeExtractionSettings>(t, "Push", true);
			e = &world.Spawn(t.Register());
			e->SetPosition(oCVec3(0.f, 0.3f, 0.f));
		}
		oCEntityCpntCollisionVolumeExtraction& Push() { return oBodyCpnt<oCEntityCpntCollisionVolumeExtraction>(*e, "Push"); }

		oSBodyWorld world;
		oSTestTemplate t;
		oCEntity* e = nullptr;
	};
} // namespace

// Each pass pushes half of what is left: 0.1, 0.15, 0.175, 0.1875 after one
// to four passes; the frame's extraction moves the entity by the four.
TEST(BodyExtraction, Passes)
{
	oSExtractionSunkBox sunk;
	oCEntityCpntCollisionVolumeExtraction& push = sunk.Push();
	float const expected[] = {0.1f, 0.15f, 0.175f, 0.1875f};
	for (unsigned passes = 1; passes <= 4; ++passes)
	{
		push.GetVolume()->_UpdateTransform(); // back on the entity
		oCVec3 const v = push._ComputeExtractionWith(c_u16LevelGroup, passes, 0.5f);
		EXPECT_NEAR(v.m_fY, expected[passes - 1], 2e-3f) << passes << " passes";
		EXPECT_NEAR(v.m_fX, 0.f, 1e-4f);
	}
	push.GetVolume()->_UpdateTransform();
	EXPECT_EQ(push._ComputeExtractionWith(c_u16LevelGroup, 0, 0.5f), oCVec3(0.f, 0.f, 0.f)) << "no pass";
	push.GetVolume()->_UpdateTransform();
	sunk.world.Frame(0.02f);
	EXPECT_NEAR(sunk.e->GetPosition().m_fY, 0.3f + 0.1875f, 2e-3f);
}

// The face gives several equal contacts; one relaxation step still pushes
// once: after the first, what is left along the normal is not negative.
TEST(BodyExtraction, EqualContactsPushOnce)
{
	oSExtractionSunkBox sunk;
	oCEntityCpntCollisionVolumeExtraction& push = sunk.Push();
	push.GetVolume()->ProcessCollisions();
	ASSERT_GE(push.GetVolume()->GetContacts().GetLength(), 2u);
	uint16_t const mask = c_u16LevelGroup;
	oCVec3 const step = push._ComputeExtractionStepWith(oCTBuffer<uint16_t const>(&mask, 1));
	EXPECT_NEAR(step.m_fY, 0.2f, 2e-3f);
}

// Weights of touched volumes. Rows: this volume soft and its priority, the
// touched one soft and its priority, expected weight, why.
TEST(BodyExtraction, Priorities)
{
	struct oSRow
	{
		bool m_bSoft;
		int m_iPriority;
		bool m_bOtherSoft;
		int m_iOtherPriority;
		float m_fRatio;
		char const* m_szWhy;
	} const rows[] = {
		{true, 2, true, 1, 0.f, "soft 2 is not pushed by soft 1"},
		{true, 1, true, 2, 1.f, "soft 1 is pushed by soft 2"},
		{true, 1, true, 1, 1.f, "equal priorities push each other"},
		{false, 0, true, 5, 0.f, "hard is never pushed by soft"},
		{true, 9, false, 0, 1.f, "hard pushes soft"},
		{false, 0, false, 0, 1.f, "hard pushes hard"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSBodyWorld world;
		oSTestTemplate mine, other;
		auto& s = oAddGhostBox(mine, "Body", oCVec3(0.5f, 0.5f, 0.5f));
		s.m_bSoftExtraction = row.m_bSoft;
		s.m_oExtractionPriority.GrabDefaultValue().SetValue(row.m_iPriority);
		oAddLogicEntry<oCEntityCpntCollisionVolumeExtractionSettings>(mine, "Push", true);
		auto& o = oAddGhostBox(other, "Body", oCVec3(0.5f, 0.5f, 0.5f));
		o.m_bSoftExtraction = row.m_bOtherSoft;
		o.m_oExtractionPriority.GrabDefaultValue().SetValue(row.m_iOtherPriority);
		oCEntity& a = world.Spawn(mine.Register());
		oCEntity& b = world.Spawn(other.Register());
		b.SetPosition(oCVec3(0.8f, 0.f, 0.f));
		auto& push = oBodyCpnt<oCEntityCpntCollisionVolumeExtraction>(a, "Push");
		push.GetVolume()->ProcessCollisions();
		ASSERT_FALSE(push.GetVolume()->GetContacts().IsEmpty());
		EXPECT_EQ(push._ComputeExtractionRatio(&push.GetVolume()->GetContacts()[0]), row.m_fRatio);
		oCVec3 const v = push._ComputeExtractionWith(c_u16BodyGroup, 4, 0.5f);
		EXPECT_EQ(v.m_fX<-0.01f, row.m_fRatio> 0.f) << "pushed away from b along -x";
	}
}

// A volume that touches only another volume of its own entity stays.
TEST(BodyExtraction, OwnEntity)
{
	oSBodyWorld world;
	oSTestTemplate t;
	oAddGhostBox(t, "Body", oCVec3(0.5f, 0.5f, 0.5f));
	oAddGhostBox(t, "Hand", oCVec3(0.5f, 0.5f, 0.5f)).m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.6f, 0.f, 0.f));
	oAddLogicEntry<oCEntityCpntCollisionVolumeExtractionSettings>(t, "Push", true).m_oCollisionVolume.SetCpntName(oCTStrLiteral<char>("Body"));
	oCEntity& e = world.Spawn(t.Register());
	auto& push = oBodyCpnt<oCEntityCpntCollisionVolumeExtraction>(e, "Push");
	ASSERT_EQ(push.GetVolume(), oLogicCpnt(e, "Body"));
	push.GetVolume()->ProcessCollisions();
	ASSERT_FALSE(push.GetVolume()->GetContacts().IsEmpty()) << "it does touch the hand";
	world.Frame(0.02f);
	EXPECT_EQ(e.GetPosition(), oCVec3(0.f, 0.f, 0.f));
}

// Moves are cut on their horizontal length only. Rows: target, where the
// entity ends, why; a wall's face stands at x = 1.
TEST(BodyExtraction, MoveCheck)
{
	struct oSRow
	{
		oCVec3 m_v3Target, m_v3End;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, 0.6f, 0.f), oCVec3(0.f, 0.6f, 0.f), "straight up: no ray"},
		{oCVec3(3.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), "into the wall: cut at its face"},
		{oCVec3(0.f, 0.f, 2.f), oCVec3(0.f, 0.f, 2.f), "along the wall: nothing hit"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSBodyWorld world;
		world.AddBox(oCVec3(2.f, 0.f, 0.f), oCVec3(1.f, 5.f, 5.f));
		oSTestTemplate t;
		oAddGhostBox(t, "Body", oCVec3(0.1f, 0.1f, 0.1f)).m_oFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup);
		oAddLogicEntry<oCEntityCpntCollisionVolumeExtractionSettings>(t, "Push", true);
		oCEntity& e = world.Spawn(t.Register());
		e.MoveTo(row.m_v3Target);
		EXPECT_NEAR(e.GetPosition().m_fX, row.m_v3End.m_fX, 1e-3f);
		EXPECT_NEAR(e.GetPosition().m_fY, row.m_v3End.m_fY, 1e-3f);
		EXPECT_NEAR(e.GetPosition().m_fZ, row.m_v3End.m_fZ, 1e-3f);
	}
}

// Under its former class name, minor 3 carries one more bool, skipped.
TEST(BodyExtraction, StoredForm)
{
	oCEntityCpntCollisionVolumeExtractionSettings s;
	ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Body/Extraction.minor3.ot"), false));
	EXPECT_EQ(s.m_uIterations, 6u);
	EXPECT_EQ(s.m_fStepFactor, 0.25f);
	EXPECT_EQ(s.m_fMinRaycastDistance, 2.f);
	EXPECT_FALSE(s.m_bRaycastMoves);
	oExpectLogicRoundTrip(s);
}
