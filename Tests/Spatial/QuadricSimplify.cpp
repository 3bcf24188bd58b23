// The quadric simplifier on flat and bent grids.

#include "Spatial/oQuadricSimplify.h"
#include "Spatial/oTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// An n x n vertex grid in XZ; height(x, z) gives y.
	template <class H>
	void MeshesGrid(oSTriangleMesh& m, unsigned n, H height)
	{
		// Vertex (x, z) sits at index z * n + x, which the triangles below rely on.
		oSVertex* v = m.AddVertices(n * n);
		for (unsigned z = 0; z < n; ++z)
			for (unsigned x = 0; x < n; ++x)
				v[z * n + x].m_v3Position = oCVec3(float(x), height(x, z), float(z));
		for (unsigned z = 0; z + 1 < n; ++z)
			for (unsigned x = 0; x + 1 < n; ++x)
			{
				// Lowest corner of the square. Both triangles are wound so that the cross product
				// of their edges points to +Y; the check for folded triangles depends on this.
				unsigned const a = z * n + x;
				m.m_aTriangles.AddCopy(oSTriangle(a, a + n, a + 1));
				m.m_aTriangles.AddCopy(oSTriangle(a + 1, a + n, a + n + 1));
			}
	}

	// Exact comparison works because grid coordinates are small whole numbers, which a float holds
	// without rounding. n is the number of vertices per side and must match the grid.
	bool MeshesOnBorder(oCVec3 const& p, unsigned n)
	{
		return p.m_fX == 0.f || p.m_fZ == 0.f || p.m_fX == float(n - 1) || p.m_fZ == float(n - 1);
	}
} // namespace

TEST(MeshesSimplify, FlatGridShrinksWithItsBorderIntact)
{
	oSTriangleMesh grid;
	MeshesGrid(grid, 65, [](unsigned, unsigned) { return 0.f; });
	// 64 x 64 squares with two triangles each.
	ASSERT_EQ(grid.GetNbTriangles(), 8192u);
	oQuadricSimplify simplify;
	simplify.SetFromMesh(grid);
	simplify.SimplifyMeshLossless(8, 1e-5, false);
	oSTriangleMesh out;
	simplify.GetToMesh(out);
	EXPECT_LT(out.GetNbTriangles(), 8192u / 10);
	EXPECT_TRUE(out.IsConsistent());
	// Every border vertex of the grid is still there, where it was.
	unsigned border = 0;
	// The whole-number test leaves out vertices that slid along an edge, so only original
	// positions count.
	for (oSVertex const& v : out.m_aVertices)
		border += MeshesOnBorder(v.m_v3Position, 65) && std::fmod(v.m_v3Position.m_fX, 1.f) == 0.f &&
				  std::fmod(v.m_v3Position.m_fZ, 1.f) == 0.f;
	// Four sides of 65 vertices share their corners: 4 * 65 - 4 = 256.
	EXPECT_EQ(border, 4u * 64u);
	oCVec3 normalSum;
	for (oSTriangle const& t : out.m_aTriangles)
	{
		oCVec3 const& p0 = out.m_aVertices[t.m_auIndex[0]].m_v3Position;
		oCVec3 const n = (out.m_aVertices[t.m_auIndex[1]].m_v3Position - p0).Cross(out.m_aVertices[t.m_auIndex[2]].m_v3Position - p0);
		// Strictly greater, so triangles collapsed to no area fail as well.
		EXPECT_GT(n.m_fY, 0.f); // nothing folded over
	}
}

TEST(MeshesSimplify, BentBorderNeverMovesAndZeroPassesOnlyCompact)
{
	oSTriangleMesh bumpy;
	MeshesGrid(bumpy, 9, [](unsigned x, unsigned z) { return std::sin(float(x)) * std::cos(float(z)) * 3.f; });
	oQuadricSimplify simplify;
	simplify.SetFromMesh(bumpy);
	simplify.SimplifyMeshLossless(8, 1e-2, false);
	oSTriangleMesh out;
	simplify.GetToMesh(out);
	unsigned border = 0;
	// Counts exact matches for each border vertex. A 9 x 9 grid has 4 * 8 = 32 of them, so one
	// that moved or vanished lowers the sum.
	for (oSVertex const& v : bumpy.m_aVertices)
		if (MeshesOnBorder(v.m_v3Position, 9))
			for (oSVertex const& w : out.m_aVertices)
				border += w.m_v3Position == v.m_v3Position;
	EXPECT_EQ(border, 32u);

	// No pass: unused vertices are dropped, the rest renumbered in order.
	oSTriangleMesh loose;
	loose.AddVertices(5);
	for (unsigned i = 0; i < 5; ++i)
		loose.m_aVertices[i].m_v3Position = oCVec3(float(i), 0.f, float(i * i));
	// Uses vertices 1, 3 and 4, leaving 0 and 2 to be dropped.
	loose.m_aTriangles.AddCopy(oSTriangle(4, 1, 3));
	oQuadricSimplify compact;
	compact.SetFromMesh(loose);
	compact.SimplifyMeshLossless(0, 1e-5, false);
	ASSERT_EQ(compact.vertices.GetLength(), 3u);
	ASSERT_EQ(compact.triangles.GetLength(), 1u);
	// Old 1, 3, 4 become 0, 1, 2, so the triangle (4, 1, 3) turns into (2, 0, 1) with its winding
	// kept.
	EXPECT_EQ(compact.triangles[0].v[0], 2);
	EXPECT_EQ(compact.triangles[0].v[1], 0);
	EXPECT_EQ(compact.triangles[0].v[2], 1);
	// The new vertex 2 carries the position of old vertex 4, whose X is 4.
	EXPECT_EQ(compact.vertices[2].p[0], 4.);
}
