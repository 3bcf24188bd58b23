/*
 * Checks line-of-sight queries against walls taken from a 2d edge mesh. An occluder turns each
 * edge of the mesh into a node in a tree, and ray casts and range queries join the same tree as
 * agents to find those nodes. LosScene holds these parts and keeps the order of calls: fill the
 * mesh, Place it, then Cast. The last tests cover the mesh alone: circles, edges with bad indices,
 * and its stored text and binary forms.
 */
#include "Spatial/oLineOfSight.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Support/TestSerialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Gives the mesh a reflected object to live in, so the save and load helpers can store it.
// StaticConstructor registers nothing; the mesh gets into the stored form through Serialize, which
// fails if either part fails.
class oCLosTestMeshHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCLosTestMeshHolder, oISerializable, 0x7C0A0401)
public:
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oMesh.Serialize(s, nullptr); }
	oC2dEdgeMesh m_oMesh;
};

void oCLosTestMeshHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLosTestMeshHolder)

namespace
{
	void LosNear(oCVec2 const& a, oCVec2 const& b, float tol = 1e-4f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tol);
		EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	}

	// The occluder keeps using m_oMesh after Set2dEdgeMesh, as later edits reach it with just an
	// update. The mesh and the tree are declared before it, so they are destroyed after it.
	struct LosScene
	{
		oCLineOfSightOccluderNodeTree m_oTree;
		oC2dEdgeMesh m_oMesh;
		oCLineOfSightOccluder m_oOccluder;
		oCLosRayCastTraverser m_oRay;

		LosScene() { m_oTree.SetRootBounding({oCVec2(-32.f, -32.f), oCVec2(32.f, 32.f)}); }
		// Runs before any member is destroyed, so the ray and the occluder leave the tree while it
		// still exists.
		~LosScene()
		{
			m_oRay.Destroy();
			m_oOccluder.RemoveToOccluderNodeTree(m_oTree);
		}
		void AddSegment(oCVec2 const& a, oCVec2 const& b)
		{
			// Taken before the points are added, so the edge refers to its own pair: the first
			// segment gets edge (0, 1), the second (2, 3). Segments never share points, even where
			// they touch.
			unsigned const i = m_oMesh.m_aPoints.GetLength();
			m_oMesh.m_aPoints.AddCopy(oC2dVertex(a));
			m_oMesh.m_aPoints.AddCopy(oC2dVertex(b));
			m_oMesh.m_aEdges.AddCopy(oC2dEdge(i, i + 1));
		}
		void Place()
		{
			m_oOccluder.Set2dEdgeMesh(m_oMesh);
			m_oOccluder.UpdateOccluder();
			// Placing again only refreshes the nodes; the occluder joins the tree once.
			if (!m_oOccluder.GetTree())
				m_oOccluder.AddToOccluderNodeTree(m_oTree);
		}
		// Returns true when the way is blocked; reached gets the point the cast got to. The ray is
		// an offset from the origin, not an end point.
		bool Cast(oCVec2 const& origin, oCVec2 const& ray, float halfAngle, oCVec2& reached)
		{
			if (!m_oRay.GetTree())
				m_oRay.Init(m_oTree);
			m_oRay.m_v2Origin = origin;
			m_oRay.m_v2Ray = ray;
			m_oRay.m_fHalfAngle = halfAngle;
			// The agent joined the tree with the first cast, so it must be brought up to date with
			// the new origin, ray and angle before the query.
			m_oRay.UpdateAgent();
			return m_oRay.RayCast(reached);
		}
	};
} // namespace

TEST(LineOfSight, OccluderNodesAreMadeOnceAndMovedInPlace)
{
	LosScene scene;
	scene.m_oMesh.AddRec(oCVec2(2.f, 2.f));
	scene.Place();
	oCLineOfSightOccluder& occ = scene.m_oOccluder;
	ASSERT_EQ(occ.GetNodeCount(), 4u);
	EXPECT_EQ(scene.m_oTree.GetAgentCount(), 4u);
	oCLineOfSightOccluderNode const* first = &occ.GetNode(0);
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_TRUE(occ.GetNode(i).IsActive() && occ.GetNode(i).IsInTree()) << i;
	// The rectangle is centred on the origin, so a size of 2 starts at -1. m_v2Dir spans the whole
	// edge and is not a unit vector.
	LosNear(occ.GetNode(0).m_v2Start, oCVec2(-1.f, -1.f));
	LosNear(occ.GetNode(0).m_v2Dir, oCVec2(2.f, 0.f));

	// No rotation, only a shift by 10 in x, so the start at -1 moves to 9.
	occ.SetMatrix(oCMatrix2(1, 0, 0, 1, 10, 0));
	LosNear(occ.GetNode(0).m_v2Start, oCVec2(-1.f, -1.f)); // nothing moves before the update
	occ.UpdateOccluder();
	EXPECT_EQ(&occ.GetNode(0), first) << "moved in place";
	EXPECT_EQ(scene.m_oTree.GetAgentCount(), 4u);
	LosNear(occ.GetNode(0).m_v2Start, oCVec2(9.f, -1.f));
	EXPECT_EQ(occ.GetNode(2).GetBounding(), (oCBox2{oCVec2(9.f, 1.f), oCVec2(11.f, 1.f)}));

	// 4 -> 8 edges: rebuilt, all in the tree.
	scene.m_oMesh.AddBox2({oCVec2(3.f, 3.f), oCVec2(4.f, 4.f)});
	occ.UpdateOccluder();
	ASSERT_EQ(occ.GetNodeCount(), 8u);
	EXPECT_EQ(scene.m_oTree.GetAgentCount(), 8u);
	for (unsigned i = 0; i < 8; ++i)
		EXPECT_TRUE(occ.GetNode(i).IsActive() && occ.GetNode(i).IsInTree()) << i;
	// The shift is still set, so the new box's corner (3, 3) lands at (13, 3).
	LosNear(occ.GetNode(4).m_v2Start, oCVec2(13.f, 3.f));

	scene.m_oMesh.ClearContent();
	occ.UpdateOccluder();
	EXPECT_EQ(occ.GetNodeCount(), 0u);
	EXPECT_EQ(scene.m_oTree.GetAgentCount(), 0u);
}

TEST(LineOfSight, SingleRay)
{
	LosScene scene;
	oCVec2 reached;
	EXPECT_FALSE(scene.Cast(oCVec2(0.f, 0.f), oCVec2(10.f, 0.f), 0.f, reached));
	LosNear(reached, oCVec2(10.f, 0.f));
	scene.AddSegment(oCVec2(5.f, -1.f), oCVec2(5.f, 1.f));
	scene.Place();
	EXPECT_TRUE(scene.Cast(oCVec2(0.f, 0.f), oCVec2(10.f, 0.f), 0.f, reached));
	LosNear(reached, oCVec2(5.f, 0.f));
	// The wall at x = 5 stops a ray 10 long halfway.
	EXPECT_NEAR(scene.m_oRay.GetLastFraction(), 0.5f, 1e-5f);
	EXPECT_EQ(scene.m_oRay.GetVisitedSegmentCount(), 1u);
	// Bad rays reach their origin unblocked, without NaN.
	EXPECT_FALSE(scene.Cast(oCVec2(1.f, 0.f), oCVec2(0.f, 0.f), 0.f, reached));
	LosNear(reached, oCVec2(1.f, 0.f));
	float const nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(scene.Cast(oCVec2(1.f, 0.f), oCVec2(nan, 0.f), 0.2f, reached));
	LosNear(reached, oCVec2(1.f, 0.f));
}

TEST(LineOfSight, SpreadRays)
{
	struct
	{
		oCVec2 m_av2Segments[4]; // two segments; a zero pair is none
		float m_fHalfAngle;
		bool m_bBlocked;
		char const* m_szWhy;
	} const rows[] = {
		{{{5.f, 0.f}, {5.f, 1.f}, {}, {}}, 0.1f, false, "one side ray passes: the cast gets as far as it"},
		{{{5.f, -1.f}, {5.f, 1.f}, {}, {}}, 0.1f, true, "both side rays stopped"},
		{{{8.f, 1.5f}, {8.f, 3.f}, {8.f, -1.5f}, {8.f, -3.f}}, 0.3f, true,
			"walls beside the central ray, a gap between them: both side rays blocked"},
		{{{8.f, 1.5f}, {8.f, 3.f}, {}, {}}, 0.3f, false, "one wall beside: the other side passes"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		LosScene scene;
		// Only the second point of a pair is tested, so a segment that ends at the origin would be
		// skipped.
		for (unsigned i = 0; i < 4; i += 2)
			if (r.m_av2Segments[i + 1] != oCVec2::Null)
				scene.AddSegment(r.m_av2Segments[i], r.m_av2Segments[i + 1]);
		scene.Place();
		oCVec2 reached;
		// The side rays decide, not the central one. With 0.3 they cross x = 8 at y = 2.47 and
		// -2.47, inside walls from 1.5 to 3, so the cast is blocked although the central ray runs
		// through the gap.
		EXPECT_EQ(scene.Cast(oCVec2(0.f, 0.f), oCVec2(10.f, 0.f), r.m_fHalfAngle, reached), r.m_bBlocked);
		EXPECT_EQ(reached.m_fY, 0.f) << "along the central ray";
	}
	// The Part's case: the side ray turned by -0.1 gets farther.
	LosScene scene;
	scene.AddSegment(oCVec2(5.f, 0.f), oCVec2(5.f, 1.f));
	scene.Place();
	oCVec2 reached;
	ASSERT_FALSE(scene.Cast(oCVec2(0.f, 0.f), oCVec2(10.f, 0.f), 0.1f, reached));
	LosNear(reached, oCVec2(10.f, 0.f));
	// At x = 5 the side rays are at y = 0.5 and -0.5; the wall covers 0 to 1 and stops only the
	// upper one. Both directions come back with the full length 10, the stopped one too.
	LosNear(scene.m_oRay.GetLastRayCastFurthestRayDir(), oCVec2(std::cos(-0.1f), std::sin(-0.1f)) * 10.f);
	LosNear(scene.m_oRay.GetLastRayCastClosestRayDir(), oCVec2(std::cos(0.1f), std::sin(0.1f)) * 10.f);
}

TEST(LineOfSight, SegmentsInRangeAppend)
{
	LosScene scene;
	scene.AddSegment(oCVec2(1.f, 0.f), oCVec2(1.f, 1.f));
	scene.AddSegment(oCVec2(-2.f, 0.f), oCVec2(-2.f, 1.f));
	scene.AddSegment(oCVec2(20.f, 0.f), oCVec2(21.f, 0.f)); // out of range
	scene.Place();
	oCLosSegmentInRangeTraverser range;
	range.m_fRange = 3.f;
	range.Init(scene.m_oTree);
	oCTVector<oCLosSegment> found;
	// An entry already in the list, to show that the query adds behind it and does not clear.
	found.AddCopy(oCLosSegment{oCVec2(7.f, 7.f), oCVec2(0.f, 0.f)});
	range.GetAllSegmentInRange(&found);
	ASSERT_EQ(found.GetLength(), 3u) << "appended; the query's own agent is not reported";
	LosNear(found[0].m_v2Start, oCVec2(7.f, 7.f));
	// The two walls may come in either order, so the loop checks only what they share.
	for (unsigned i = 1; i < 3; ++i)
	{
		EXPECT_NE(found[i].m_v2Start.m_fX, 20.f);
		LosNear(found[i].m_v2Dir, oCVec2(0.f, 1.f));
	}
	range.m_v2Center = oCVec2(20.f, 0.f);
	range.m_fRange = 0.5f;
	// Init took the first range, but a later change of centre or range needs this call before the
	// next query.
	range.UpdateAgent();
	found.Clear();
	range.GetAllSegmentInRange(&found);
	ASSERT_EQ(found.GetLength(), 1u);
	LosNear(found[0].m_v2Dir, oCVec2(1.f, 0.f));
	range.Destroy();
}

TEST(LineOfSight, CirclesAndBadEdges)
{
	oC2dEdgeMesh mesh;
	mesh.AddCircle(oCVec2(1.f, 2.f), 0.f, 8);
	EXPECT_EQ(mesh.m_aEdges.GetLength(), 0u) << "no radius, nothing";
	mesh.AddCircle(oCVec2(1.f, 2.f), 2.f, 8);
	ASSERT_EQ(mesh.m_aEdges.GetLength(), 8u);
	for (unsigned i = 0; i < 8; ++i)
	{
		EXPECT_NEAR(mesh.m_aPoints[i].m_v2Point.GetDistance(oCVec2(1.f, 2.f)), 2.f, 1e-5f);
		// The last edge wraps round to point 0: for i = 7, (7 + 1) % 8 = 0.
		EXPECT_EQ(mesh.m_aEdges[i].m_auPoints[1], (i + 1) % 8) << "closed";
	}
	mesh.AddCircle(oCVec2(0.f, 0.f), 1.f, 1);
	// The request for one edge is raised to three, and 8 + 3 = 11.
	EXPECT_EQ(mesh.m_aEdges.GetLength(), 11u) << "three edges at least";

	// An edge past the points places a node no query finds.
	LosScene scene;
	scene.AddSegment(oCVec2(5.f, -1.f), oCVec2(5.f, 1.f));
	// The mesh has only points 0 and 1. With its proper edge this wall would stop the ray at x =
	// 5, so the free cast below shows that the bad edge is left out.
	scene.m_oMesh.m_aEdges[0].Set(0, 9);
	scene.Place();
	oCVec2 reached;
	EXPECT_FALSE(scene.Cast(oCVec2(0.f, 0.f), oCVec2(10.f, 0.f), 0.f, reached));
}

TEST(LineOfSight, EdgeMeshStoredForms)
{
	oCLosTestMeshHolder holder;
	holder.m_oMesh.AddRec(oCVec2(2.f, 4.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const stored = oTestSaveObject(holder, binary);
		oCLosTestMeshHolder back;
		ASSERT_TRUE(oTestLoadObject(back, stored, binary));
		ASSERT_EQ(back.m_oMesh.m_aEdges.GetLength(), 4u);
		ASSERT_EQ(back.m_oMesh.m_aPoints.GetLength(), 4u);
		for (unsigned i = 0; i < 4; ++i)
		{
			EXPECT_TRUE(back.m_oMesh.m_aPoints[i] == holder.m_oMesh.m_aPoints[i]);
			EXPECT_EQ(back.m_oMesh.m_aEdges[i].m_auPoints[0], holder.m_oMesh.m_aEdges[i].m_auPoints[0]);
			EXPECT_EQ(back.m_oMesh.m_aEdges[i].m_auPoints[1], holder.m_oMesh.m_aEdges[i].m_auPoints[1]);
		}
		if (!binary)
		{
			// The mesh's version, the edge count, then the first edge's version.
			size_t const body = stored.find("{\n");
			ASSERT_NE(body, std::string::npos);
			// Skips the brace and line break, then compares 12 characters: the whole first entry,
			// its line break and the first letter of the next. The edge count itself is not pinned
			// here.
			EXPECT_EQ(stored.substr(body + 2, 12), "u|(null)=0\nu") << stored;
		}
		// Cut short: refused, nothing half read kept.
		oCLosTestMeshHolder cut;
		EXPECT_FALSE(oTestLoadObject(cut, stored.substr(0, stored.size() * 2 / 3), binary));
		EXPECT_EQ(cut.m_oMesh.m_aEdges.GetLength(), 0u);
	}
	// A stored edge naming a missing point is refused at load.
	holder.m_oMesh.m_aEdges[3].Set(3, 4);
	for (bool binary : {false, true})
	{
		oCLosTestMeshHolder bad;
		EXPECT_FALSE(oTestLoadObject(bad, oTestSaveObject(holder, binary), binary)) << binary;
		EXPECT_EQ(bad.m_oMesh.m_aEdges.GetLength(), 0u);
	}
}
