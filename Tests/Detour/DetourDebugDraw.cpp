// Navigation debug drawing: the library adapter's primitives, quantised
// cells, and the tile boxes in their six state colours with the mesh's
// polygons, recorded and (NavDebugFrame.cpp) drawn on Mesa.

#include <gtest/gtest.h>

#include "Detour/Debug/oDetourDebugDraw.h"
#include "DetourDebugFixture.h"
#include "Math/GeometryRecorder.h"

TEST(DetourDebugDraw, AdapterPrimitives)
{
	// Declared outside the inner scope so that it outlives the adapter, whose destructor still
	// draws into it.
	CGeometryRecorder recorder;
	{
		oCDetourDebugDraw dd(recorder, 0.5f, true);
		dd.begin(DU_DRAW_TRIS);
		dd.vertex(0.f, 0.f, 0.f, duRGBA(255, 0, 0, 255));
		dd.vertex(1.f, 0.f, 0.f, duRGBA(255, 0, 0, 255));
		dd.vertex(0.f, 0.f, 1.f, duRGBA(255, 0, 0, 255));
		dd.end();
		EXPECT_EQ(dd.GetPendingTriangleCount(), 1u);
		EXPECT_TRUE(recorder.m_aCalls.empty()) << "triangles wait for the flush";
		// Lines after triangles: the triangles are drawn first.
		dd.begin(DU_DRAW_LINES, 3.f);
		// Starting lines is what flushes the queued triangle; the assertion also guards the index
		// into m_aCalls below.
		ASSERT_EQ(recorder.Named("TriangleMesh").size(), 1u);
		EXPECT_TRUE(recorder.m_aCalls[0].m_oOptions.m_bWireframe) << "the adapter's switch";
		float const at[3] = {2.f, 1.f, 0.f};
		dd.vertex(at, duRGBA(0, 128, 255, 255));
		dd.vertex(2.f, 1.f, 4.f, duRGBA(255, 255, 255, 255));
		dd.vertex(9.f, 9.f, 9.f, duRGBA(255, 255, 255, 255)); // odd: dropped
		dd.end();
		std::vector<SGeometryDrawCall> const lines = recorder.Named("Line");
		ASSERT_EQ(lines.size(), 1u);
		// The height comes out raised by the adapter's second argument, y 1 + 0.5 = 1.5, while x
		// and z are untouched.
		GeometryRecorderNear(lines[0].m_aPoints[0], oCVec3(2.f, 1.5f, 0.f));
		GeometryRecorderNear(lines[0].m_aPoints[1], oCVec3(2.f, 1.5f, 4.f));
		EXPECT_EQ(lines[0].m_aValues[0], 3.f) << "the primitive's size";
		EXPECT_NEAR(lines[0].m_oColor.m_fG, 128.f / 255.f, 1e-6f) << "red in the low byte";
		// Green is a middle byte and would survive a swap of red and blue; blue at 255 / 255 = 1
		// is the value that would show one.
		EXPECT_EQ(lines[0].m_oColor.m_fB, 1.f);
		EXPECT_EQ(lines[0].m_oColor.m_fA, 0.5f) << "alpha is always one half";
		// Triangles after lines: nothing is flushed until the end.
		dd.begin(DU_DRAW_TRIS);
		// The three points lie on one line along x, so the triangle has no area, yet it must still
		// be flushed.
		for (int i = 0; i < 3; ++i)
			dd.vertex(float(i), 0.f, 0.f, 0u);
		dd.end();
		dd.begin(DU_DRAW_POINTS, 4.f);
		dd.vertex(0.f, 0.f, 0.f, 0u);
		dd.end();
		// Beginning points leaves the queue alone, unlike beginning lines, so the calls stay at
		// the first mesh and the one line.
		EXPECT_EQ(recorder.Named("TriangleMesh").size(), 1u);
		EXPECT_EQ(recorder.m_aCalls.size(), 2u) << "points are dropped";
	}
	EXPECT_EQ(recorder.Named("TriangleMesh").size(), 2u) << "the destructor flushes";
}

TEST(DetourDebugDraw, Quantize)
{
	float const lo[3] = {-1.f, 0.f, 2.f};
	float const hi[3] = {9.f, 5.f, 12.f};
	struct SCase
	{
		char const* m_sReason;
		float m_afPos[3];
		unsigned short m_auMin[3];
		unsigned short m_auMax[3];
	};
	// With factor 2 the second row gives x (2 + 1) * 2 = 6, y 1.5 * 2 = 3 and z (4.6 - 2) * 2 =
	// 5.2. The minimum drops to an even cell, 6, 2, 4; the maximum goes one cell up and then to an
	// odd one, 7, 5, 7.
	SCase const cases[] = {
		{"at the box minimum", {-1.f, 0.f, 2.f}, {0, 0, 0}, {1, 1, 1}},
		{"odd cells round down to even, up to odd", {2.f, 1.5f, 4.6f}, {6, 2, 4}, {7, 5, 7}},
		{"outside: clamped to the box", {-50.f, 50.f, 100.f}, {0, 10, 20}, {1, 11, 21}},
	};
	for (SCase const& t : cases)
	{
		SCOPED_TRACE(t.m_sReason);
		unsigned short qmin[3], qmax[3];
		// The maximum is passed before the minimum, and one position feeds both.
		oDetourQuantize(t.m_afPos, 2.f, lo, hi, qmax, qmin);
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_EQ(qmin[i], t.m_auMin[i]) << i;
			EXPECT_EQ(qmax[i], t.m_auMax[i]) << i;
		}
	}
	unsigned short const q[3] = {0, 3, 20};
	float out[3];
	// The way back is q / 2 + lo, so 3 gives 1.5 and 20 gives 10 + 2 = 12; these are exact in
	// float and need no tolerance.
	oDetourDequantize(q, 2.f, lo, out);
	EXPECT_EQ(out[0], -1.f);
	EXPECT_EQ(out[1], 1.5f);
	EXPECT_EQ(out[2], 12.f);
}

TEST_F(DetourDebugFixture, TileBoxesTellTheirStates)
{
	CGeometryRecorder recorder;
	DrawAll(recorder);
	std::vector<SGeometryDrawCall> const boxes = recorder.Named("AABox");
	// DrawAll visits the tiles in m_apTiles order, so box i belongs to tile i provided the mesh
	// itself draws no box.
	ASSERT_EQ(boxes.size(), m_apTiles.size());
	struct SCase
	{
		char const* m_sReason;
		oCColor m_oWant;
	};
	// In the order the fixture made them.
	SCase const cases[] = {
		{"inserted, built under the current stamp", oColors::Green},
		{"built under an older stamp", oColors::Yellow},
		{"built under the current stamp, not inserted", oColors::Orange},
		{"linked, never built", oColors::Purple},
		{"built from no geometry", oColors::Cyan},
		{"out of the grid", oColors::Red},
	};
	ASSERT_EQ(std::size(cases), boxes.size());
	for (size_t i = 0; i < boxes.size(); ++i)
	{
		SCOPED_TRACE(cases[i].m_sReason);
		EXPECT_EQ(boxes[i].m_oOptions.m_oColor, cases[i].m_oWant);
		EXPECT_EQ(oDetourTileStateColor(*m_apTiles[i], m_oMesh), cases[i].m_oWant);
	}
	// The mesh's polygons: one mesh of triangles, and the linked tiles' cells.
	EXPECT_EQ(recorder.Named("TriangleMesh").size(), 1u);
	EXPECT_EQ(recorder.Named("FacingText").size(), 6u) << "each tile was linked (the mesh kept all but the one out of the grid)";
	EXPECT_FALSE(m_oMesh.IsDebugGeometryDirty());
	EXPECT_GT(m_oMesh.GetDebugTriangles().GetNbTriangles(), 0u);
}

TEST_F(DetourDebugFixture, PolygonCellsAndData)
{
	unsigned ref = 0;
	// The point lies in tile (0, 0), which spans 0 to 9.6 m on x and z and is the one tile the
	// fixture inserts.
	ASSERT_TRUE(m_oMesh.FindPolyRefFromPosition(oCVec3(4.f, 0.f, 4.f), oCVec3(0.5f, 1.f, 0.5f), ref, nullptr));
	ASSERT_NE(ref, 0u);
	CGeometryRecorder recorder;
	m_oMesh.DrawPoly(recorder, oCImDrawOpt(oColors::Cyan), ref, true);
	std::vector<SGeometryDrawCall> const cells = recorder.Named("AABox");
	std::vector<SGeometryDrawCall> const outline = recorder.Named("Polygon");
	ASSERT_EQ(outline.size(), 1u);
	// A polygon of four vertices gives five boxes; the union comes last, which back() relies on.
	ASSERT_EQ(cells.size(), outline[0].m_aPoints.size() + 1) << "a cell per vertex and the yellow union";
	EXPECT_EQ(cells.back().m_oOptions.m_oColor, oColors::Yellow);
	recorder.m_aCalls.clear();
	m_oMesh.DrawPoly(recorder, oCImDrawOpt(oColors::Cyan), 0, true);
	EXPECT_TRUE(recorder.m_aCalls.empty()) << "an invalid reference draws nothing";

	oSTriangleMesh triangles;
	EXPECT_TRUE(oDetourBuildTriangleMeshFromMeshData(m_apTiles[0]->GetData().GetData(), triangles));
	EXPECT_GT(triangles.GetNbTriangles(), 0u);
	// The buffer is as large as a header, so reading the magic stays in bounds, and its zeros
	// cannot match.
	unsigned char junk[sizeof(dtMeshHeader)] = {};
	EXPECT_FALSE(oDetourBuildTriangleMeshFromMeshData(junk, triangles)) << "no magic";
}

TEST_F(DetourDebugFixture, TreeLeavesAndPolygonsInABox)
{
	CGeometryRecorder recorder;
	oDetourDebugDrawNavMeshBVTree(recorder, *m_oMesh.GetDetourMesh());
	std::vector<SGeometryDrawCall> const leaves = recorder.Named("AABox");
	// An empty list would let the colour loop pass without checking anything.
	ASSERT_FALSE(leaves.empty());
	for (SGeometryDrawCall const& leaf : leaves)
		EXPECT_EQ(leaf.m_oOptions.m_oColor, oColors::Purple);
	recorder.m_aCalls.clear();
	m_oMesh.DrawPolysWithPositionAndExtend(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(9.f, 1.f, 9.f)}, recorder, oCImDrawOpt());
	std::vector<SGeometryDrawCall> const outlines = recorder.Named("Polygon");
	// Two polygons are needed because the first is black whatever the step; the second, 255 * 1 /
	// 6 = 42.5, proves it.
	ASSERT_GE(outlines.size(), 2u);
	// Polygon i in (42.5 i, 0, 255 i / 6): left unclamped for the renderer.
	EXPECT_EQ(outlines[0].m_oOptions.m_oColor, oCColor(0.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(outlines[1].m_oOptions.m_oColor, oCColor(42.5f, 0.f, 42.5f, 1.f));
}
