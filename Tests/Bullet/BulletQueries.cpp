#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	struct oSHit
	{
		oIPhysicObject* m_pObject;
		oCVec3 m_v3Normal;
		float m_fFraction;
		oCVec3 m_v3Point;
	};

	void oCollectRay(oIPhysicObject& o, oCVec3 const& n, float f, void* u)
	{
		static_cast<std::vector<oSHit>*>(u)->push_back({&o, n, f, {}});
	}
	void oCollectContact(oIPhysicObject& o, oCVec3 const& p, oCVec3 const& n, void* u)
	{
		static_cast<std::vector<oSHit>*>(u)->push_back({&o, n, 0.f, p});
	}
	void oCollectOverlap(oIPhysicObject& o, void* u)
	{
		static_cast<std::vector<oSHit>*>(u)->push_back({&o, {}, 0.f, {}});
	}

	oCMatrix4 oAt(oCVec3 const& position, oCVec3 const& angles = oCVec3())
	{
		oCMatrix4 m;
		m.SetRotation(angles);
		m.SetTranslation(position);
		return m;
	}

	void oExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance, char const* why)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << why;
	}

	// Along +Z from the origin: two boxes in one place at z 4..6 (groups 1 and
	// 2), a box at z 9..11 (group 4), a ground quad of two triangles facing +Y
	// rotated a quarter turn about Z at x = 20, a dynamic box at x = -10 and a
	// ghost box at x = 10.
	class BulletQueries : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oWorld.SetGravity(oCVec3());
			m_pTwinA = Static(oCVec3(0, 0, 5), 0x1);
			m_pTwinB = Static(oCVec3(0, 0, 5), 0x2);
			m_pFar = Static(oCVec3(0, 0, 10), 0x4);
			oSTriangleMesh quad;
			quad.AddTriangleAndVertices(oCVec3(-1, 0, -1), oCVec3(-1, 0, 1), oCVec3(1, 0, 1));
			quad.AddTriangleAndVertices(oCVec3(-1, 0, -1), oCVec3(1, 0, 1), oCVec3(1, 0, -1));
			m_pMesh = m_oWorld.CreateStaticTriangleMesh(oCPhysicFilter(0x8, 0xFFFF), quad, {});
			m_pMesh->SetTransform(oAt(oCVec3(20, 0, 0), oCVec3(0, 0, 1.5707964f)));
			m_pMesh->Activate(true);
			m_pDynamic = m_oWorld.CreateDynamicBox(oCPhysicFilter(0x10, 0xFFFF), 1.f, oCVec3(0.5f));
			m_pDynamic->SetPosition(oCVec3(-10, 0, 0));
			m_pDynamic->Activate(true);
			m_pGhost = m_oWorld.CreateGhostBox(oCPhysicFilter(0x20, 0xFFFF), oCVec3(0.5f), {});
			m_pGhost->SetPosition(oCVec3(10, 0, 0));
			m_pGhost->Activate(true);
			m_oWorld.GetDynamicsWorld().updateAabbs();
		}
		void TearDown() override
		{
			for (oIStaticBox* b : {m_pTwinA, m_pTwinB, m_pFar})
				m_oWorld.DestroyStaticBox(*b);
			m_oWorld.DestroyStaticTriangleMesh(*m_pMesh);
			m_oWorld.DestroyDynamicBox(*m_pDynamic);
			m_oWorld.DestroyGhostObject(*m_pGhost);
		}
		oIStaticBox* Static(oCVec3 const& at, uint16_t group)
		{
			oIStaticBox* b = m_oWorld.CreateStaticBox(oCPhysicFilter(group, 0xFFFF), oCVec3(1.f), {});
			b->SetPosition(at);
			b->Activate(true);
			return b;
		}

		oCBulletWorld m_oWorld{1.f / 60.f, 0};
		oIStaticBox* m_pTwinA = nullptr;
		oIStaticBox* m_pTwinB = nullptr;
		oIStaticBox* m_pFar = nullptr;
		oIStaticTriangleMesh* m_pMesh = nullptr;
		oIDynamicBox* m_pDynamic = nullptr;
		oIGhostBox* m_pGhost = nullptr;
	};
} // namespace

TEST_F(BulletQueries, RayCastTable)
{
	oCPhysicFilter const all(0xFFFF, 0xFFFF);
	// The raw form reports every hit of the segment; the nearest form keeps
	// the first of two at one fraction.
	std::vector<oSHit> hits;
	m_oWorld.RawRayCast(all, oCVec3(0, 0, 0), oCVec3(0, 0, 20), &oCollectRay, &hits, false);
	ASSERT_EQ(hits.size(), 3u);
	oIPhysicObject* firstAtNearest = nullptr; // in Bullet's order, which is not by distance
	int atNearest = 0;
	for (oSHit const& h : hits)
		if (std::fabs(h.m_fFraction - 0.2f) < 1e-6f && atNearest++ == 0)
			firstAtNearest = h.m_pObject;
	EXPECT_EQ(atNearest, 2) << "both twins at one fraction";
	oIPhysicObject* object = nullptr;
	oCVec3 point, normal;
	ASSERT_TRUE(m_oWorld.RayCast(all, oCVec3(0, 0, 0), oCVec3(0, 0, 20), &point, &normal, &object));
	EXPECT_EQ(object, firstAtNearest);
	oExpectNear(point, oCVec3(0, 0, 4), 1e-4f, "the near face");
	oExpectNear(normal, oCVec3(0, 0, -1), 1e-4f, "facing the ray");

	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3From, m_v3To;
		oCPhysicFilter m_oFilter;
		oIPhysicObject* m_pExpected; // null: no hit
	} const rows[] = {
		{"the twin of group 2 when group 1 is not accepted", oCVec3(0, 0, 0), oCVec3(0, 0, 20), oCPhysicFilter(0xFFFF, 0xFFFE), m_pTwinB},
		{"the far box when only group 4 is accepted", oCVec3(0, 0, 0), oCVec3(0, 0, 20), oCPhysicFilter(0xFFFF, 0x4), m_pFar},
		{"a segment that ends short of every box", oCVec3(0, 0, 0), oCVec3(0, 0, 3), all, nullptr},
		{"the dynamic body", oCVec3(-10, 5, 0), oCVec3(-10, -5, 0), all, m_pDynamic},
		{"the ghost", oCVec3(10, 5, 0), oCVec3(10, -5, 0), all, m_pGhost},
		{"the mesh", oCVec3(25, 1, 0), oCVec3(15, 1, 0), all, m_pMesh},
		{"a NaN end", oCVec3(0, 0, NAN), oCVec3(0, 0, 20), all, nullptr},
		{"a zero-length segment inside a box", oCVec3(0, 0, 5), oCVec3(0, 0, 5), all, nullptr},
	};
	for (Row const& row : rows)
	{
		oIPhysicObject* hit = nullptr;
		bool const found = m_oWorld.RayCast(row.m_oFilter, row.m_v3From, row.m_v3To, nullptr, nullptr, &hit);
		EXPECT_EQ(found, row.m_pExpected != nullptr) << row.m_szWhy;
		EXPECT_EQ(hit, row.m_pExpected) << row.m_szWhy;
	}
}

TEST_F(BulletQueries, IgnoreListAndUntouchedOutputs)
{
	oCPhysicFilter const onlyFar(0xFFFF, 0x4);
	oIPhysicObject* ignored[] = {m_pFar};
	oCVec3 point(7, 7, 7), normal(8, 8, 8);
	oIPhysicObject* object = m_pGhost;
	EXPECT_FALSE(m_oWorld.RayCast(onlyFar, oCVec3(0, 0, 0), oCVec3(0, 0, 20), oCTBuffer<oIPhysicObject*>(ignored), &point, &normal, &object));
	oExpectNear(point, oCVec3(7, 7, 7), 0.f, "point untouched");
	oExpectNear(normal, oCVec3(8, 8, 8), 0.f, "normal untouched");
	EXPECT_EQ(object, m_pGhost);
	// Ignoring the near twins gives the far box behind them.
	oIPhysicObject* twins[] = {m_pTwinA, m_pTwinB};
	EXPECT_TRUE(m_oWorld.RayCast(
		oCPhysicFilter(0xFFFF, 0xFFFF), oCVec3(0, 0, 0), oCVec3(0, 0, 20), oCTBuffer<oIPhysicObject*>(twins), &point, nullptr, &object));
	EXPECT_EQ(object, m_pFar);
	EXPECT_NEAR(point.m_fZ, 9.f, 1e-4f);
}

TEST_F(BulletQueries, RayFilterWords)
{
	// Objects on the segment: twins of groups 1 and 2, far box of group 4;
	// every object accepts all groups.
	struct Row
	{
		char const* m_szWhy;
		oCPhysicRaycastFilter m_oFilter;
		oIPhysicObject* m_pExpected;
	} const rows[] = {
		{"include all: a near twin", oCPhysicRaycastFilter(0xFFFF, 0, 0xFFFF), nullptr /* either twin */},
		{"include group 4 only", oCPhysicRaycastFilter(0x4, 0, 0xFFFF), m_pFar},
		{"exclude groups 1 and 2", oCPhysicRaycastFilter(0xFFFF, 0x3, 0xFFFF), m_pFar},
		{"exclude wins over include", oCPhysicRaycastFilter(0x4, 0x4, 0xFFFF), nullptr},
		{"exclude every group on the segment", oCPhysicRaycastFilter(0xFFFF, 0x7, 0xFFFF), nullptr},
		{"an accept word no object's mask meets", oCPhysicRaycastFilter(0xFFFF, 0, 0), nullptr},
	};
	for (Row const& row : rows)
	{
		oIPhysicObject* hit = nullptr;
		bool const found = m_oWorld.RayCastRequest(row.m_oFilter, oCVec3(0, 0, 0), oCVec3(0, 0, 20), nullptr, nullptr, &hit);
		if (row.m_oFilter.m_u16Exclude == 0 && row.m_oFilter.m_u16Include == 0xFFFF && row.m_oFilter.m_u16Accept == 0xFFFF)
			EXPECT_TRUE(hit == m_pTwinA || hit == m_pTwinB) << row.m_szWhy;
		else
		{
			EXPECT_EQ(found, row.m_pExpected != nullptr) << row.m_szWhy;
			EXPECT_EQ(hit, row.m_pExpected) << row.m_szWhy;
		}
	}
	// An excluded group is never streamed by the raw form either.
	std::vector<oSHit> hits;
	m_oWorld.RawRayCastRequest(oCPhysicRaycastFilter(0xFFFF, 0x2, 0xFFFF), oCVec3(0, 0, 0), oCVec3(0, 0, 20), &oCollectRay, &hits, false);
	ASSERT_EQ(hits.size(), 2u);
	for (oSHit const& h : hits)
		EXPECT_NE(h.m_pObject, m_pTwinB);
}

TEST_F(BulletQueries, MeshBackFacesFilteredOnRequest)
{
	// The quad stands in the plane x = 20 after its quarter turn: a ray from
	// each side meets it (Bullet turns the normal toward the ray), and with
	// back faces filtered only the one that meets its front.
	oCPhysicFilter const all(0xFFFF, 0xFFFF);
	oCVec3 const sides[2][2] = {{oCVec3(15, 0.5f, 0), oCVec3(25, 0.5f, 0)}, {oCVec3(25, 0.5f, 0), oCVec3(15, 0.5f, 0)}};
	int frontHits = 0;
	for (auto const& side : sides)
	{
		oIPhysicObject* hit = nullptr;
		ASSERT_TRUE(m_oWorld.RayCast(all, side[0], side[1], nullptr, nullptr, &hit, false));
		EXPECT_EQ(hit, m_pMesh);
		hit = nullptr;
		frontHits += m_oWorld.RayCast(all, side[0], side[1], nullptr, nullptr, &hit, true);
	}
	EXPECT_EQ(frontHits, 1);
}

TEST_F(BulletQueries, RayNormalsAreBulletsWorldNormals)
{
	// Every ray form on rotated objects returns the normal that Bullet's own
	// closest-hit callback gives in world space.
	m_pFar->SetTransform(oAt(oCVec3(0, 0, 10), oCVec3(0.3f, 0.4f, 0.2f)));
	m_oWorld.GetDynamicsWorld().updateAabbs();
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3From, m_v3To;
		oCPhysicFilter m_oFilter;
	} const rows[] = {
		{"the rotated box", oCVec3(0.2f, 0.1f, 0), oCVec3(0.2f, 0.1f, 20), oCPhysicFilter(0xFFFF, 0x4)},
		{"the rotated mesh", oCVec3(15, 0.4f, 0.3f), oCVec3(25, 0.2f, 0.1f), oCPhysicFilter(0xFFFF, 0x8)},
	};
	for (Row const& row : rows)
	{
		btCollisionWorld::ClosestRayResultCallback reference(oBtVector(row.m_v3From), oBtVector(row.m_v3To));
		reference.m_collisionFilterGroup = row.m_oFilter.GetGroup();
		reference.m_collisionFilterMask = row.m_oFilter.GetMask();
		m_oWorld.GetDynamicsWorld().rayTest(oBtVector(row.m_v3From), oBtVector(row.m_v3To), reference);
		ASSERT_TRUE(reference.hasHit()) << row.m_szWhy;
		oCVec3 const expected = oBtVec3(reference.m_hitNormalWorld);

		oCVec3 normal;
		ASSERT_TRUE(m_oWorld.RayCast(row.m_oFilter, row.m_v3From, row.m_v3To, nullptr, &normal, nullptr)) << row.m_szWhy;
		oExpectNear(normal, expected, 1e-5f, row.m_szWhy);
		oCPhysicRaycastFilter const words(0xFFFF, 0, row.m_oFilter.GetMask());
		ASSERT_TRUE(m_oWorld.RayCastRequest(
			oCPhysicRaycastFilter(row.m_oFilter.GetMask(), 0, 0xFFFF), row.m_v3From, row.m_v3To, nullptr, &normal, nullptr))
			<< row.m_szWhy;
		oExpectNear(normal, expected, 1e-5f, row.m_szWhy);
		oCPhysicRayCast cast(&m_oWorld);
		float fraction = 0.f;
		ASSERT_TRUE(cast.RayCastNearest(row.m_oFilter, row.m_v3From, row.m_v3To, &fraction, &normal, nullptr)) << row.m_szWhy;
		oExpectNear(normal, expected, 1e-5f, row.m_szWhy);
		EXPECT_NEAR(fraction, float(reference.m_closestHitFraction), 1e-6f) << row.m_szWhy;
		(void)words;
	}
}

TEST_F(BulletQueries, AabbTestReportsBoundingBoxOverlap)
{
	// The mesh lies in a plane through x = 20 after its turn; its bounding box
	// reaches y = -1..1. A box beside the plane meets the bounding box only.
	oCBox3 box;
	box.m_v3Min = oCVec3(20.01f, 0.5f, -0.1f);
	box.m_v3Max = oCVec3(20.03f, 0.6f, 0.1f);
	std::vector<oSHit> hits;
	m_oWorld.AabbTest(oCPhysicFilter(0xFFFF, 0xFFFF), box, &oCollectOverlap, &hits);
	std::vector<oSHit> rays;
	m_oWorld.RawRayCast(oCPhysicFilter(0xFFFF, 0xFFFF), oCVec3(20.02f, 0.55f, 0), oCVec3(20.02f, 0.55f, 0.05f), &oCollectRay, &rays, false);
	ASSERT_EQ(hits.size(), 1u);
	EXPECT_EQ(hits[0].m_pObject, m_pMesh);
	EXPECT_TRUE(rays.empty()) << "the shape itself is not inside the box";
	// Filtered: the mesh's group is not accepted.
	hits.clear();
	m_oWorld.AabbTest(oCPhysicFilter(0xFFFF, 0x7), box, &oCollectOverlap, &hits);
	EXPECT_TRUE(hits.empty());
}

TEST_F(BulletQueries, BoxCastAndSweeps)
{
	oCPhysicFilter const all(0xFFFF, 0xFFFF);
	// A box of half extents 0.5 swept along +Z from z = 0 meets the twins' face
	// at z = 4 after 3.5 of its 20 (margins make it slightly sooner).
	std::vector<oSHit> hits;
	m_oWorld.RawBoxCast(all, oCVec3(0.5f), oAt(oCVec3(0, 0, 0)), oAt(oCVec3(0, 0, 20)), &oCollectRay, &hits);
	ASSERT_EQ(hits.size(), 3u) << "both twins and the far box";
	oSHit nearest = hits[0];
	for (oSHit const& h : hits)
		if (h.m_fFraction < nearest.m_fFraction)
			nearest = h;
	EXPECT_NEAR(nearest.m_fFraction, 3.5f / 20.f, 0.01f);
	oExpectNear(nearest.m_v3Normal, oCVec3(0, 0, -1), 1e-3f, "box cast normal");

	float fraction = 0.f;
	oCVec3 normal, point;
	oIPhysicObject* object = nullptr;
	ASSERT_TRUE(m_oWorld.ConvexSweepTest(all, *m_pDynamic, oAt(oCVec3(0, 0, 0)), oAt(oCVec3(0, 0, 20)), &fraction, &normal, &object, &point));
	EXPECT_TRUE(object == m_pTwinA || object == m_pTwinB);
	EXPECT_NEAR(fraction, 3.5f / 20.f, 0.01f);
	oExpectNear(normal, oCVec3(0, 0, -1), 1e-3f, "sweep normal");
	EXPECT_NEAR(point.m_fZ, 4.f, 0.05f);

	struct Row
	{
		char const* m_szWhy;
		oIRigidObject* m_pObject;
		oCMatrix4 m_m4From, m_m4To;
	} const rows[] = {
		{"a mesh does not sweep", m_pMesh, oAt(oCVec3(0, 0, 0)), oAt(oCVec3(0, 0, 20))},
		{"equal transforms do not move", m_pDynamic, oAt(oCVec3(0, 0, 5)), oAt(oCVec3(0, 0, 5))},
		{"a NaN transform", m_pDynamic, oAt(oCVec3(NAN, 0, 0)), oAt(oCVec3(0, 0, 20))},
	};
	for (Row const& row : rows)
	{
		float f = 9.f;
		EXPECT_FALSE(m_oWorld.ConvexSweepTest(all, *row.m_pObject, row.m_m4From, row.m_m4To, &f, nullptr, nullptr, nullptr)) << row.m_szWhy;
		EXPECT_EQ(f, 9.f) << row.m_szWhy;
	}
	hits.clear();
	m_oWorld.RawBoxCast(all, oCVec3(0.5f), oAt(oCVec3(0, 0, 2)), oAt(oCVec3(0, 0, 2)), &oCollectRay, &hits);
	EXPECT_TRUE(hits.empty()) << "a box cast that does not move";
}

TEST_F(BulletQueries, ContactsReportTheOtherObject)
{
	// The dynamic box sinks 0.1 into the top of the near twins' face.
	m_pDynamic->SetPosition(oCVec3(0, 0, 3.6f));
	std::vector<oSHit> contacts;
	m_oWorld.GetContacts(oCPhysicFilter(0xFFFF, 0x1), *m_pDynamic, &oCollectContact, &contacts);
	ASSERT_FALSE(contacts.empty());
	for (oSHit const& c : contacts)
	{
		EXPECT_EQ(c.m_pObject, m_pTwinA) << "the other object; group 2 is filtered out";
		// Bullet's pair puts the queried body first: its point, the twin's normal.
		EXPECT_NEAR(c.m_v3Point.m_fZ, 4.1f, 0.02f);
		oExpectNear(c.m_v3Normal, oCVec3(0, 0, -1), 1e-3f, "normal on the twin, toward the box");
	}
}

// Whichever way round Bullet pairs the two shapes, a contact's point lies on
// the queried object and its normal points from the other object to it.
TEST_F(BulletQueries, ContactNormalsPointAtTheQueriedObject)
{
	// A ball of radius 1 just under the dynamic box's bottom face (0.1 deep).
	oIStaticSphere* ball = m_oWorld.CreateStaticSphere(oCPhysicFilter(0x40, 0xFFFF), 1.f, {});
	ball->SetPosition(oCVec3(-10, -1.4f, 0));
	ball->Activate(true);
	std::vector<oSHit> fromBox, fromBall;
	m_oWorld.GetContacts(oCPhysicFilter(0xFFFF, 0x40), *m_pDynamic, &oCollectContact, &fromBox);
	m_oWorld.GetContacts(oCPhysicFilter(0xFFFF, 0x10), *ball, &oCollectContact, &fromBall);
	ASSERT_FALSE(fromBox.empty());
	ASSERT_FALSE(fromBall.empty());
	for (oSHit const& c : fromBox)
	{
		EXPECT_EQ(c.m_pObject, ball);
		oExpectNear(c.m_v3Normal, oCVec3(0, 1, 0), 1e-3f, "up, from the ball to the box");
		EXPECT_NEAR(c.m_v3Point.m_fY, -0.5f, 0.02f) << "on the box's bottom face";
	}
	for (oSHit const& c : fromBall)
	{
		EXPECT_EQ(c.m_pObject, m_pDynamic);
		oExpectNear(c.m_v3Normal, oCVec3(0, -1, 0), 1e-3f, "down, from the box to the ball");
		EXPECT_NEAR(c.m_v3Point.m_fY, -0.4f, 0.02f) << "on the ball's top";
	}
	m_oWorld.DestroyStaticSphere(*ball);

	// The same with the quad at x = 20, its face towards -x: Bullet pairs a
	// mesh queried against a box the other way round.
	m_pDynamic->SetPosition(oCVec3(19.6f, 0, 0));
	m_oWorld.GetDynamicsWorld().updateAabbs();
	std::vector<oSHit> fromMesh, towardMesh;
	m_oWorld.GetContacts(oCPhysicFilter(0xFFFF, 0x10), *m_pMesh, &oCollectContact, &fromMesh);
	m_oWorld.GetContacts(oCPhysicFilter(0xFFFF, 0x8), *m_pDynamic, &oCollectContact, &towardMesh);
	ASSERT_FALSE(fromMesh.empty());
	ASSERT_FALSE(towardMesh.empty());
	for (oSHit const& c : fromMesh)
	{
		EXPECT_EQ(c.m_pObject, m_pDynamic);
		oExpectNear(c.m_v3Normal, oCVec3(1, 0, 0), 1e-3f, "from the box to the quad");
	}
	for (oSHit const& c : towardMesh)
	{
		EXPECT_EQ(c.m_pObject, m_pMesh);
		oExpectNear(c.m_v3Normal, oCVec3(-1, 0, 0), 1e-3f, "from the quad to the box");
	}
}

// Steps never update a static object's bounds: a move in the simulation
// updates them at once, so queries find it where it went.
TEST_F(BulletQueries, StaticObjectsMovedInTheSimulationAreFoundThere)
{
	oCPhysicFilter const all(0xFFFF, 0xFFFF);
	m_pFar->SetPosition(oCVec3(30, 0, 0));
	oCVec3 hit;
	ASSERT_TRUE(m_oWorld.RayCast(all, oCVec3(30, 10, 0), oCVec3(30, -10, 0), &hit, nullptr, nullptr));
	EXPECT_NEAR(hit.m_fY, 1.f, 1e-4f);
	m_pFar->SetTransform(oAt(oCVec3(40, 2, 0)));
	ASSERT_TRUE(m_oWorld.RayCast(all, oCVec3(40, 10, 0), oCVec3(40, -10, 0), &hit, nullptr, nullptr));
	EXPECT_NEAR(hit.m_fY, 3.f, 1e-4f);
	EXPECT_FALSE(m_oWorld.RayCast(all, oCVec3(30, 10, 0), oCVec3(30, -10, 0), &hit, nullptr, nullptr));
}

TEST_F(BulletQueries, GhostContactPoints)
{
	// The ghost box sinks 0.1 into the top face of a static box: four corners.
	oIStaticBox* floor = m_oWorld.CreateStaticBox(oCPhysicFilter(0x40, 0xFFFF), oCVec3(2.f), {});
	floor->SetPosition(oCVec3(10, -2.4f, 0));
	floor->Activate(true);
	m_oWorld.GetDynamicsWorld().performDiscreteCollisionDetection();
	btPairCachingGhostObject& ghost = *static_cast<btPairCachingGhostObject*>(m_pGhost->_GetApiCollisionObject());
	oCTVector<oCGhostCollisionData> records;
	oBtGetGhostCollisionPoints(m_oWorld, ghost, records);
	ASSERT_EQ(records.GetLength(), 4u);
	for (oCGhostCollisionData const& r : records)
	{
		EXPECT_EQ(r.m_pOther, floor);
		EXPECT_EQ(r.m_u16OtherGroup, 0x40);
		oExpectNear(r.m_v3Normal, oCVec3(0, -1, 0), 1e-3f, "from the ghost toward the floor");
		float const along = r.m_v3Penetration.m_fX * r.m_v3Normal.m_fX + r.m_v3Penetration.m_fY * r.m_v3Normal.m_fY +
							r.m_v3Penetration.m_fZ * r.m_v3Normal.m_fZ;
		EXPECT_NEAR(along, -0.1f, 0.02f) << "against the normal, as deep as the overlap";
	}
	oCTVector<oCGhostIntersectData> overlaps;
	oBtGetGhostIntersectObject(m_oWorld, ghost, overlaps);
	ASSERT_EQ(overlaps.GetLength(), 1u);
	EXPECT_EQ(overlaps[0].m_pOther, floor);

	// Lifted just clear of the floor's shape but not of its bounding box: an
	// overlap without contact points.
	m_pGhost->SetPosition(oCVec3(10, 0.51f, 0));
	m_oWorld.GetDynamicsWorld().performDiscreteCollisionDetection();
	records.Clear();
	oBtGetGhostCollisionPoints(m_oWorld, ghost, records);
	EXPECT_EQ(records.GetLength(), 0u);
	overlaps.Clear();
	oBtGetGhostIntersectObject(m_oWorld, ghost, overlaps);
	ASSERT_EQ(overlaps.GetLength(), 1u);
	EXPECT_EQ(overlaps[0].m_pOther, floor);
	EXPECT_EQ(overlaps[0].m_u16Group, 0);

	// An inactive ghost has no pairs.
	m_pGhost->SetPosition(oCVec3(10, 0.4f, 0));
	m_pGhost->Activate(false);
	records.Clear();
	oBtGetGhostCollisionPoints(m_oWorld, ghost, records);
	EXPECT_EQ(records.GetLength(), 0u);
	m_pGhost->Activate(true);
	m_oWorld.DestroyStaticBox(*floor);
}
