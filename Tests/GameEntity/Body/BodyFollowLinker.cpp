// The follow linker: a rider on a turning, moving platform, the groups that
// name a carrier, and its old stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Body/BodyTypes.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeFollowLinker.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	oCQuaternion oTurnY(float degrees)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), degrees * 0.01745329252f);
		return q;
	}

	void oExpectNear(oCVec3 const& expected, oCVec3 const& actual, char const* what)
	{
		EXPECT_NEAR(expected.m_fX, actual.m_fX, 1e-4f) << what;
		EXPECT_NEAR(expected.m_fY, actual.m_fY, 1e-4f) << what;
		EXPECT_NEAR(expected.m_fZ, actual.m_fZ, 1e-4f) << what;
	}

	// A platform (a kinematic box, top at y 0.5) and a rider standing on it,
	// 0.05 into it, two units from its centre.
	struct oSRiddenPlatform
	{
		oSRiddenPlatform()
		{
			auto& deck = oAddGhostBox(platformT, "Body", oCVec3(3.f, 0.5f, 3.f), false);
			deck.m_bKinematic = true;
			oAddGhostBox(riderT, "Body", oCVec3(0.25f, 0.25f, 0.25f));
			oAddLogicEntry<oCEntityCpntCollisionVolumeDetectorSettings>(riderT, "Feet", true);
			oAddLogicEntry<oCEntityCpntCollisionVolumeFollowLinkerSettings>(riderT, "Ride", true);
			platform = &world.Spawn(platformT.Register());
			rider = &world.Spawn(riderT.Register());
			rider->SetPosition(oCVec3(2.f, 0.7f, 0.f));
		}
		oCEntityCpntCollisionVolumeFollowLinker& Ride() { return oBodyCpnt<oCEntityCpntCollisionVolumeFollowLinker>(*rider, "Ride"); }

		oSBodyWorld world;
		oSTestTemplate platformT, riderT;
		oCEntity* platform = nullptr;
		oCEntity* rider = nullptr;
	};

	oCCollisionData oGroup(oIEntityCpnt* owner, oCVec3 const& normal)
	{
		oCCollisionData group;
		group.m_pOwner = owner;
		group.m_pOwnerMetaClass = owner ? owner->GetMetaClass() : nullptr;
		group.m_aContacts.Add().m_v3Normal = normal;
		return group;
	}
} // namespace

// A 30° turn turns the rider's position about the platform and its heading;
// a 60° jump moves it but keeps the heading; moves carry it along; a step
// off the platform drops it.
TEST(BodyFollowLinker, Riding)
{
	oSRiddenPlatform p;
	p.world.Frame(0.02f);
	ASSERT_EQ(p.Ride().GetCarrier(), p.platform);

	p.platform->SetOrientation(oTurnY(30.f));
	oExpectNear(oTurnY(30.f).TransformVector(oCVec3(2.f, 0.7f, 0.f)), p.rider->GetPosition(), "turned about the platform");
	EXPECT_NEAR(p.rider->GetOrientation().ComputeAtXZAngle(), oTurnY(30.f).ComputeAtXZAngle(), 1e-4f);

	p.platform->SetOrientation(oTurnY(90.f));
	oExpectNear(oTurnY(90.f).TransformVector(oCVec3(2.f, 0.7f, 0.f)), p.rider->GetPosition(), "a jump still moves it");
	EXPECT_NEAR(p.rider->GetOrientation().ComputeAtXZAngle(), oTurnY(30.f).ComputeAtXZAngle(), 1e-4f) << "heading kept";

	oCVec3 const before = p.rider->GetPosition();
	p.platform->MoveTo(oCVec3(0.f, 0.f, 1.f));
	oExpectNear(before + oCVec3(0.f, 0.f, 1.f), p.rider->GetPosition(), "carried by the move");

	p.rider->SetPosition(oCVec3(20.f, 5.f, 0.f));
	p.world.Frame(0.02f);
	EXPECT_EQ(p.Ride().GetCarrier(), nullptr);
	p.platform->MoveTo(oCVec3(0.f, 0.f, 2.f));
	EXPECT_EQ(p.rider->GetPosition(), oCVec3(20.f, 5.f, 0.f)) << "no longer carried";
}

// Which groups name a carrier. Rows: normal, whether it links, why.
TEST(BodyFollowLinker, Support)
{
	struct oSRow
	{
		oCVec3 m_v3Normal;
		bool m_bLinks;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(1.f, 0.f, 0.f), false, "a wall never links"},
		{oCVec3(0.f, -0.4f, 0.9165f), false, "y -0.4 is not below -0.5"},
		{oCVec3(0.f, -0.6f, 0.8f), true, "a floor below"},
	};
	oSRiddenPlatform p;
	oIEntityCpnt* deck = oLogicCpnt(*p.platform, "Body");
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		p.rider->SetPosition(oCVec3(20.f, 5.f, 0.f)); // off the deck: only the rows' groups
		p.world.Frame(0.02f);
		ASSERT_EQ(p.Ride().GetCarrier(), nullptr);
		p.Ride()._OnCollisionDetect(oGroup(deck, row.m_v3Normal));
		EXPECT_EQ(p.Ride().GetCarrier() != nullptr, row.m_bLinks);
	}
	// Level geometry (no owner) never links; the first of two supports does.
	p.world.Frame(0.02f);
	p.world.Frame(0.02f);
	p.Ride()._OnCollisionDetect(oGroup(nullptr, oCVec3(0.f, -1.f, 0.f)));
	EXPECT_EQ(p.Ride().GetCarrier(), nullptr);
	oSTestTemplate secondT;
	oAddGhostBox(secondT, "Body", oCVec3(1.f, 1.f, 1.f), false);
	oCEntity& second = p.world.Spawn(secondT.Register());
	second.SetPosition(oCVec3(40.f, 0.f, 0.f));
	p.Ride()._OnCollisionDetect(oGroup(deck, oCVec3(0.f, -1.f, 0.f)));
	p.Ride()._OnCollisionDetect(oGroup(oLogicCpnt(second, "Body"), oCVec3(0.f, -1.f, 0.f)));
	EXPECT_EQ(p.Ride().GetCarrier(), p.platform);
}

// Minor 0 holds only the detector picker; the threshold stays 0.5.
TEST(BodyFollowLinker, StoredForm)
{
	oCEntityCpntCollisionVolumeFollowLinkerSettings s;
	s.m_fMinDownNormal = 0.9f;
	oCEntityCpntCollisionVolumeFollowLinkerSettings fresh;
	ASSERT_TRUE(oTestLoadObject(fresh, oTestReadFile(std::string(TARN_TEST_DATA) + "/Body/FollowLinker.minor0.ot"), false));
	EXPECT_EQ(fresh.m_fMinDownNormal, 0.5f);
	EXPECT_EQ(oTestStr(fresh.m_oDetector.GetSelectedName().GetName()), "Feet");
	EXPECT_FALSE(fresh.GetDefaultActivateOnStart());
	oExpectLogicRoundTrip(s);
}
