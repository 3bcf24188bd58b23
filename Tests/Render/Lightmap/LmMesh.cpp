/*
 * Runs the lightmap build on small meshes and checks its results from regions to UVs. A test adds
 * corners and triangles, calls Build once, and then reads the charts, sub-meshes, triangles and
 * corners that the build left. Triangles are grouped into regions, their charts are merged, and
 * the remaining charts are placed in a lumel map from which the corner UVs follow. Charts emptied
 * by a merge stay in the list, so the tests have to skip them. srand comes before each build of a
 * mesh with triangles, so rand() starts from the same state in every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "Lightmap/LmTestMeshes.h"
#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmLumelMap.h"

namespace
{
	constexpr float s = oCLmMesh::c_fLumelSize;

	unsigned NonEmptyCharts(oCLmMesh const& mesh)
	{
		unsigned n = 0;
		for (oCLmChart const& c : mesh.GetCharts())
			n += c.m_oTriangles.IsEmpty() ? 0u : 1u;
		return n;
	}

	unsigned Regions(oCLmMesh const& mesh)
	{
		// Regions count from 0 and -1 marks a triangle without one, so a mesh with no region gives
		// 0. The highest number plus one is the count only while the numbering has no gaps.
		int top = -1;
		for (oCLmTriangle const& t : mesh.GetTriangleList())
			top = t.m_iRegion > top ? t.m_iRegion : top;
		return unsigned(top + 1);
	}

	int ChartLumels(float extent)
	{
		// The small slack absorbs rounding in the division: an extent of 12.00001 lumels must give
		// 12, where a bare ceil would give 13.
		return int(std::ceil(extent / s - 0.001f));
	}

	bool FiniteLumels(oCLmLumelMap const& map)
	{
		// Invalid lumels are checked too, so a NaN left in an uncovered lumel also fails.
		for (oCLmLumel const& l : map.m_oLumels)
			if (!oLmIsFinite(l.m_v3Position) || !oLmIsFinite(l.m_v3Normal))
				return false;
		return true;
	}
}

TEST(LmMesh, FlatQuadIsOneChartWithSnappedBorderedBounds)
{
	srand(1);
	oCLmMesh mesh;
	oTestAddQuadY(mesh, 0.01f, 0.99f, 0.02f, 0.51f, 0.3f);
	mesh.Build();
	ASSERT_EQ(NonEmptyCharts(mesh), 1u);
	ASSERT_EQ(mesh.GetCharts().GetLength(), 2u) << "the chart merged away stays, empty";
	oCLmChart const& chart = mesh.GetCharts()[0];
	EXPECT_EQ(chart.m_iAxe, 2) << "+y";
	// Facing y, the chart projects on u = z and v = x.
	EXPECT_NEAR(chart.m_afBounds[0], 0.f - 2.f * s, 1e-5f);
	EXPECT_NEAR(chart.m_afBounds[1], 0.f - 2.f * s, 1e-5f);
	// The bounds hold the smallest u and v, then the largest. The far sides z = 0.51 and x = 0.99
	// snap outwards to 21 and 40 lumels, and two border lumels follow on each side: 21 + 4 = 25
	// wide and 40 + 4 = 44 high, the map size expected below.
	EXPECT_NEAR(chart.m_afBounds[2], 21.f * s + 2.f * s, 1e-5f);
	EXPECT_NEAR(chart.m_afBounds[3], 40.f * s + 2.f * s, 1e-5f);
	EXPECT_EQ(chart.m_aiLumelPosition[0], 0);
	EXPECT_EQ(chart.m_aiLumelPosition[1], 0);

	ASSERT_EQ(mesh.GetSubMeshes().GetLength(), 1u);
	oCLmLumelMap const* map = mesh.GetSubMeshes()[0]->m_pLumelMap;
	ASSERT_NE(map, nullptr);
	EXPECT_EQ(map->m_iWidth, 25);
	EXPECT_EQ(map->m_iHeight, 44);
	// A lumel in the middle samples the quad itself.
	oCLmLumel const& mid = map->At(12, 22);
	EXPECT_TRUE(mid.m_bValid);
	EXPECT_FLOAT_EQ(mid.m_v3Position.m_fY, 0.3f);
	// Lumel k samples at the bound plus k lumel sizes, without a half-lumel shift: column 12 lies
	// at z = (12 - 2) * s.
	EXPECT_NEAR(mid.m_v3Position.m_fZ, chart.m_afBounds[0] + 12.f * s, 1e-5f);
	EXPECT_NEAR(mid.m_v3Position.m_fX, chart.m_afBounds[1] + 22.f * s, 1e-5f);
	EXPECT_FLOAT_EQ(mid.m_v3Normal.m_fY, 1.f);
	// The outer border lumel is neither covered nor next to a covered one.
	EXPECT_FALSE(map->At(0, 0).m_bValid);
	EXPECT_TRUE(FiniteLumels(*map));

	// Every corner's UV as the chart's lumels place it, for a 1024 lightmap.
	float const su = chart.m_afBounds[2] - chart.m_afBounds[0], sv = chart.m_afBounds[3] - chart.m_afBounds[1];
	int const w = ChartLumels(su), h = ChartLumels(sv);
	for (oCLmTriangle const& t : mesh.GetTriangleList())
		for (unsigned i = 0; i < 3; ++i)
		{
			oCVec3 const& p = mesh.GetVertices()[t.m_auVertices[i]].m_v3Position;
			oCVec2 const& uv = mesh.GetCorners()[t.m_auCorners[i]].m_v2LightmapUv;
			// The 0.5 moves from a lumel's sample point to the centre of its texel, and the 0 is
			// the chart's place in the map. A point on column 12 gives 12 / 25 * 25 + 0.5 = 12.5,
			// divided by 1024.
			EXPECT_FLOAT_EQ(uv.m_fX, ((p.m_fZ - chart.m_afBounds[0]) / su * float(w) + 0.5f + 0.f) / 1024.f);
			EXPECT_FLOAT_EQ(uv.m_fY, ((p.m_fX - chart.m_afBounds[1]) / sv * float(h) + 0.5f + 0.f) / 1024.f);
		}
}

TEST(LmMesh, CubeGivesSixChartsPackedApart)
{
	// Whether the faces start with shared or separate corners must make no difference to the
	// charts.
	for (bool shared : {true, false})
	{
		srand(2);
		oCLmMesh mesh;
		oTestAddCube(mesh, oCVec3(0.f, 0.f, 0.f), 0.2f, shared);
		mesh.Build();
		EXPECT_EQ(Regions(mesh), 6u) << shared;
		EXPECT_EQ(NonEmptyCharts(mesh), 6u) << shared;
		EXPECT_EQ(mesh.GetCharts().GetLength(), 12u) << "the charts merged away stay, empty";

		// One chart per signed axis: opposite faces never share one.
		bool axes[7] = {};
		for (oCLmChart const& c : mesh.GetCharts())
			if (!c.m_oTriangles.IsEmpty())
			{
				// The signed axis runs from -3 to 3, so adding 3 turns it into a slot from 0 to 6.
				EXPECT_FALSE(axes[c.m_iAxe + 3]) << c.m_iAxe;
				axes[c.m_iAxe + 3] = true;
			}

		ASSERT_EQ(mesh.GetSubMeshes().GetLength(), 1u);
		oCLmLumelMap const* map = mesh.GetSubMeshes()[0]->m_pLumelMap;
		ASSERT_NE(map, nullptr);
		EXPECT_TRUE(FiniteLumels(*map));
		oCLmChart const* at00 = nullptr;
		struct Rect
		{
			int x, y, w, h;
		};
		oCTVector<Rect> rects;
		for (oCLmChart const& c : mesh.GetCharts())
		{
			if (c.m_oTriangles.IsEmpty())
				continue;
			Rect const r{c.m_aiLumelPosition[0], c.m_aiLumelPosition[1], ChartLumels(c.m_afBounds[2] - c.m_afBounds[0]),
				ChartLumels(c.m_afBounds[3] - c.m_afBounds[1])};
			// A side of 0.2 covers 8 lumels, and the two border lumels on both sides add 4.
			EXPECT_EQ(r.w, 8 + 4);
			EXPECT_LE(r.x + r.w, map->m_iWidth);
			EXPECT_LE(r.y + r.h, map->m_iHeight);
			if (r.x == 0 && r.y == 0)
				at00 = &c;
			rects.AddCopy(r);
		}
		EXPECT_EQ(at00, &mesh.GetCharts()[0]) << "equal areas keep chart order; the first sits at (0, 0)";
		for (unsigned i = 0; i < rects.GetLength(); ++i)
			for (unsigned j = i + 1; j < rects.GetLength(); ++j)
			{
				Rect const& a = rects[i];
				Rect const& b = rects[j];
				// One free row or column must lie between two charts: next to a chart at x = 0
				// that is 12 wide, another one beside it starts at 13 or later.
				bool const apart = b.x >= a.x + a.w + 1 || a.x >= b.x + b.w + 1 || b.y >= a.y + a.h + 1 || a.y >= b.y + b.h + 1;
				EXPECT_TRUE(apart) << "charts " << i << " and " << j << " touch";
			}
		// Every triangle's corners belong to its chart alone after unwelding.
		oCTVector<int> cornerChart;
		// One entry per corner, -1 until a triangle claims it for its chart; a later triangle that
		// uses the same corner must be in the same chart.
		cornerChart.SetLength(mesh.GetCorners().GetLength());
		for (int& c : cornerChart)
			c = -1;
		for (oCLmTriangle const& t : mesh.GetTriangleList())
			for (unsigned c : t.m_auCorners)
			{
				EXPECT_TRUE(cornerChart[c] == -1 || cornerChart[c] == t.m_iChart);
				cornerChart[c] = t.m_iChart;
			}
	}
}

TEST(LmMesh, RegionsAndMergesFollowMaterialAxisAndArea)
{
	// These addresses point to no material. They only serve as two different identities, so
	// nothing reached from this test may read through them.
	oCLmMaterial const* const stone = reinterpret_cast<oCLmMaterial const*>(0x10);
	oCLmMaterial const* const wood = reinterpret_cast<oCLmMaterial const*>(0x20);
	struct Case
	{
		float side;
		oCLmMaterial const* second;
		unsigned regions, charts;
		bool mapped;
		char const* why;
	} const cases[] = {
		{1.f, stone, 1, 1, true, "one material: one region, merged into one chart"},
		{1.f, wood, 2, 2, true, "an edge shared across materials joins nothing"},
		{5800.f, stone, 1, 1, false, "3.36e7 merged: under the area limit (too large for any lumel map)"},
		{6000.f, stone, 1, 2, false, "3.6e7 would pass the area limit: never merged"},
	};
	for (Case const& c : cases)
	{
		srand(3);
		oCLmMesh mesh;
		// The last two arguments give the materials of the quad's two triangles. The merged area
		// is side * side, so 5800 gives 3.364e7 and 6000 gives 3.6e7, one on each side of the
		// limit. The larger quad stays one region but keeps two charts.
		oTestAddQuadY(mesh, 0.f, c.side, 0.f, c.side, 0.f, stone, c.second);
		mesh.Build();
		EXPECT_EQ(Regions(mesh), c.regions) << c.why;
		EXPECT_EQ(NonEmptyCharts(mesh), c.charts) << c.why;
		ASSERT_EQ(mesh.GetSubMeshes().GetLength(), 1u) << c.why;
		EXPECT_EQ(mesh.GetSubMeshes()[0]->m_pLumelMap != nullptr, c.mapped) << c.why;
		if (!c.mapped)
		{
			for (oCLmCorner const& corner : mesh.GetCorners())
				EXPECT_EQ(corner.m_v2LightmapUv, oCVec2(-1.f, -1.f)) << c.why << ": no UV without a lumel map";
		}
	}
}

TEST(LmMesh, TinyChartGetsOneLumelAndItsBorder)
{
	// All three corners in one lumel cell: the snapped extent is one lumel.
	srand(4);
	oCLmMesh mesh;
	oCVec3 const n(0.f, 0.f, 1.f);
	oTestAddCorner(mesh, oCVec3(0.f, 0.f, 0.f), n);
	oTestAddCorner(mesh, oCVec3(0.001f, 0.f, 0.f), n);
	oTestAddCorner(mesh, oCVec3(0.f, 0.001f, 0.f), n);
	mesh.AddTriangle(0, 1, 2, nullptr);
	mesh.Build();
	ASSERT_EQ(NonEmptyCharts(mesh), 1u);
	oCLmLumelMap const* map = mesh.GetSubMeshes()[0]->m_pLumelMap;
	ASSERT_NE(map, nullptr);
	// One lumel plus two border lumels on each side: 1 + 4 = 5.
	EXPECT_EQ(map->m_iWidth, 5);
	EXPECT_EQ(map->m_iHeight, 5);
	EXPECT_GE(map->ComputeValidLumelsCount(), 1u);
}

TEST(LmMesh, DegenerateInputGivesNoChartAndNoNaN)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	{
		// A mesh without any triangle must go through Build and come out without charts or
		// sub-meshes.
		oCLmMesh empty;
		empty.Build();
		EXPECT_TRUE(empty.GetCharts().IsEmpty());
		EXPECT_TRUE(empty.GetSubMeshes().IsEmpty());
	}
	srand(5);
	oCLmMesh mesh;
	oCVec3 const up(0.f, 1.f, 0.f);
	// A quad with one corner normal that is not finite: its lumels fall
	// back to the plane's normal.
	oTestAddCorner(mesh, oCVec3(0.f, 0.f, 0.f), oCVec3(nan, 0.f, 0.f)); // 0
	oTestAddCorner(mesh, oCVec3(0.f, 0.f, 0.5f), up);                   // 1
	oTestAddCorner(mesh, oCVec3(0.5f, 0.f, 0.5f), up);                  // 2
	oTestAddCorner(mesh, oCVec3(0.5f, 0.f, 0.f), up);                   // 3
	mesh.AddTriangle(0, 1, 2, nullptr);
	mesh.AddTriangle(0, 2, 3, nullptr);
	oTestAddCorner(mesh, oCVec3(0.5f, 0.f, 0.25f), up); // 4, on the quad's far edge
	// Corners 3, 2 and 4 all lie on the line x = 0.5. The triangle is still accepted and keeps its
	// place in the list as number 2.
	mesh.AddTriangle(3, 2, 4, nullptr);                 // no area
	oTestAddCorner(mesh, oCVec3(nan, 0.f, 1.f), up);    // 5
	oTestAddCorner(mesh, oCVec3(inf, 0.f, 2.f), up);    // 6
	mesh.AddTriangle(0, 5, 6, nullptr);                 // not finite
	EXPECT_FALSE(mesh.AddTriangle(0, 1, 99, nullptr)) << "a corner out of range";
	mesh.Build();
	EXPECT_EQ(NonEmptyCharts(mesh), 1u);
	// Triangles 2 and 3 are the flat and the non-finite one. They stay in the list, marked -1, so
	// the indices of other triangles do not shift.
	for (unsigned t = 2; t < 4; ++t)
	{
		EXPECT_EQ(mesh.GetTriangleList()[t].m_iChart, -1) << t;
		EXPECT_EQ(mesh.GetTriangleList()[t].m_iRegion, -1) << t;
	}
	ASSERT_EQ(mesh.GetSubMeshes().GetLength(), 1u);
	// The sub-mesh lists the quad's two triangles only.
	EXPECT_EQ(mesh.GetSubMeshes()[0]->m_oTriangles.GetLength(), 2u);
	oCLmLumelMap const* map = mesh.GetSubMeshes()[0]->m_pLumelMap;
	ASSERT_NE(map, nullptr);
	EXPECT_TRUE(FiniteLumels(*map));
	unsigned valid = 0;
	for (oCLmLumel const& l : map->m_oLumels)
		if (l.m_bValid)
		{
			++valid;
			EXPECT_TRUE(l.m_iTriangle == 0 || l.m_iTriangle == 1);
			// Lumels near corner 0 would turn NaN if its normal were blended in, so this also
			// proves the fallback.
			EXPECT_NEAR(l.m_v3Normal.m_fY, 1.f, 1e-5f);
		}
	EXPECT_GT(valid, 0u);
	// This includes triangles 2 and 3, which have no chart but still refer to corners.
	for (oCLmTriangle const& t : mesh.GetTriangleList())
		for (unsigned c : t.m_auCorners)
			EXPECT_LT(c, mesh.GetCorners().GetLength()) << "every corner index stays valid after unwelding";
}
