#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Lightmap/LmTestMeshes.h"

namespace
{
	// Every triangle's corners and removed flag: what Collapse and Split change.
	struct Detail
	{
		oCTVector<unsigned> m_oCorners;
		oCTVector<bool> m_oRemoved;
		bool operator==(Detail const& o) const
		{
			if (m_oCorners.GetLength() != o.m_oCorners.GetLength() || m_oRemoved.GetLength() != o.m_oRemoved.GetLength())
				return false;
			for (unsigned i = 0; i < m_oCorners.GetLength(); ++i)
				if (m_oCorners[i] != o.m_oCorners[i])
					return false;
			for (unsigned i = 0; i < m_oRemoved.GetLength(); ++i)
				if (m_oRemoved[i] != o.m_oRemoved[i])
					return false;
			return true;
		}
	};

	Detail Snapshot(oCLmMesh const& mesh)
	{
		Detail d;
		for (oCLmTriangle const& t : mesh.GetTriangleList())
		{
			for (unsigned c : t.m_auCorners)
				d.m_oCorners.AddCopy(c);
			d.m_oRemoved.AddCopy(t.m_bRemoved);
		}
		return d;
	}

	unsigned RemovedCount(oCLmMesh const& mesh)
	{
		unsigned n = 0;
		for (oCLmTriangle const& t : mesh.GetTriangleList())
			n += t.m_bRemoved ? 1u : 0u;
		return n;
	}
}

TEST(LmMeshCollapse, CubeOfSharedCornersCollapsesNothing)
{
	// Every corner sits in three charts, unwelded by the build: each vertex
	// has a triangle across a seam of corners.
	srand(11);
	oCLmMesh mesh;
	oTestAddCube(mesh, oCVec3(0.f, 0.f, 0.f), 1.f, true);
	mesh.Build();
	for (oCLmVertex const& v : mesh.GetVertices())
		EXPECT_EQ(v.m_iCollapseTarget, -1);
	mesh.CollapseEdge();
	EXPECT_TRUE(mesh.GetCollapses().IsEmpty());
	EXPECT_FALSE(mesh.Collapse());
	EXPECT_FALSE(mesh.Split());
	EXPECT_EQ(RemovedCount(mesh), 0u);
}

TEST(LmMeshCollapse, CostsAndTargetsOfAFlatFan)
{
	// A hexagon fan around corner 0 facing +y, and one corner without a
	// triangle.
	srand(12);
	oCLmMesh mesh;
	oCVec3 const up(0.f, 1.f, 0.f);
	oTestAddCorner(mesh, oCVec3(0.f, 0.f, 0.f), up);
	for (unsigned i = 0; i < 6; ++i)
	{
		float const a = float(i) * 1.0471976f;
		oTestAddCorner(mesh, oCVec3(std::cos(a), 0.f, -std::sin(a)), up);
	}
	oTestAddCorner(mesh, oCVec3(5.f, 5.f, 5.f), up); // 7, isolated
	for (unsigned i = 0; i < 6; ++i)
		ASSERT_TRUE(mesh.AddTriangle(0, 1 + i, 1 + (i + 1) % 6, nullptr));
	ASSERT_GT(mesh.GetTriangleList()[0].m_v3Normal.m_fY, 0.99f);
	mesh.Build();

	oCLmVertex const& centre = mesh.GetVertices()[0];
	EXPECT_EQ(centre.m_fCollapseCost, 0.f) << "every triangle lies in one plane";
	EXPECT_EQ(centre.m_iCollapseTarget, 1) << "the first neighbour wins the tie";
	for (unsigned v = 1; v <= 6; ++v)
		EXPECT_EQ(mesh.GetVertices()[v].m_iCollapseTarget, -1) << v << " is on the open border";
	EXPECT_EQ(mesh.GetVertices()[7].m_fCollapseCost, -0.01f);
	EXPECT_EQ(mesh.GetVertices()[7].m_iCollapseTarget, -1);
	EXPECT_EQ(mesh.ComputeEdgeCollapseCost(0, 1), 0.f);

	mesh.CollapseEdge();
	ASSERT_EQ(mesh.GetCollapses().GetLength(), 1u);
	EXPECT_FALSE(mesh.GetVertices()[7].m_bRemoved) << "the cheapest vertex has no target: never chosen";
	EXPECT_TRUE(mesh.GetVertices()[0].m_bRemoved);
	oCLmEdgeCollapse const& r = mesh.GetCollapses()[0];
	EXPECT_EQ(r.m_oTriangles.GetLength(), 4u);
	EXPECT_TRUE((r.m_iRemoved0 == 0 && r.m_iRemoved1 == 5) || (r.m_iRemoved0 == 5 && r.m_iRemoved1 == 0));
}

TEST(LmMeshCollapse, CollapseAndSplitStepThroughTheRecordsBothWays)
{
	srand(13);
	oCLmMesh mesh;
	oTestAddGridY(mesh, 5, 0.1f);
	mesh.Build();
	Detail const full = Snapshot(mesh);
	mesh.CollapseEdge();
	unsigned const n = mesh.GetCollapses().GetLength();
	ASSERT_GE(n, 2u);
	EXPECT_TRUE(Snapshot(mesh) == full) << "full detail after the collapse build";
	EXPECT_FALSE(mesh.Split()) << "nothing to restore at full detail";

	// Down: each Collapse removes the triangles of the next record in the
	// order the collapses were made (records are newest first).
	oCTVector<Detail> steps;
	steps.AddCopy(full);
	for (unsigned k = 0; k < n; ++k)
	{
		unsigned const before = RemovedCount(mesh);
		ASSERT_TRUE(mesh.Collapse()) << k;
		oCLmEdgeCollapse const& r = mesh.GetCollapses()[n - 1 - k];
		EXPECT_TRUE(mesh.GetTriangleList()[unsigned(r.m_iRemoved0)].m_bRemoved) << k;
		if (r.m_iRemoved1 >= 0)
		{
			EXPECT_TRUE(mesh.GetTriangleList()[unsigned(r.m_iRemoved1)].m_bRemoved) << k;
		}
		EXPECT_EQ(RemovedCount(mesh), before + (r.m_iRemoved1 >= 0 ? 2u : 1u)) << k;
		steps.AddCopy(Snapshot(mesh));
	}
	EXPECT_FALSE(mesh.Collapse()) << "every record applied";

	// Split restores exactly the latest re-applied one, then Collapse
	// re-applies it again.
	ASSERT_TRUE(mesh.Split());
	EXPECT_TRUE(Snapshot(mesh) == steps[n - 1]);
	ASSERT_TRUE(mesh.Collapse());
	EXPECT_TRUE(Snapshot(mesh) == steps[n]);

	// Up: back to full detail one record at a time.
	for (unsigned k = n; k-- > 0;)
	{
		ASSERT_TRUE(mesh.Split()) << k;
		EXPECT_TRUE(Snapshot(mesh) == steps[k]) << k;
	}
	EXPECT_FALSE(mesh.Split());
	EXPECT_EQ(RemovedCount(mesh), 0u);
}
