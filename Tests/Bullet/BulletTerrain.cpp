// The height-field terrain: placement of its points, spacing, its triangles
// in a box, activation and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Bullet/oBulletTerrain.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// An 11 x 11 grid whose height rises with x and z: h = 0.1 x + 0.2 z.
	std::vector<float> oSlopeGrid(unsigned nx, unsigned nz)
	{
		// Rows run along x, with x varying fastest: point (ix, iz) sits at ix + iz * nx. On 11 x
		// 11 points the heights run from 0 to 0.1 * 10 + 0.2 * 10 = 3, hence the range 0 to 3
		// given with that grid.
		std::vector<float> h(nx * nz);
		for (unsigned iz = 0; iz < nz; ++iz)
			for (unsigned ix = 0; ix < nx; ++ix)
				h[ix + iz * nx] = 0.1f * float(ix) + 0.2f * float(iz);
		return h;
	}

	// Drops a vertical ray from y = 100 to y = -100 that accepts every filter. y is written only
	// on a hit, so check the result before reading it.
	bool oProbeTerrain(oCBulletWorld& world, float x, float z, float& y)
	{
		oCVec3 hit;
		if (!world.RayCast(oCPhysicFilter::All, oCVec3(x, 100.f, z), oCVec3(x, -100.f, z), &hit, nullptr, nullptr))
			return false;
		y = hit.m_fY;
		return true;
	}
} // namespace

// Centred on (5, (lo + hi) / 2, 5), the points of an 11 x 11 grid of spacing
// 1 lie at X and Z 0 to 10, each at its own height.
TEST(BulletTerrain, PointsLieAtTheirHeights)
{
	std::vector<float> const h = oSlopeGrid(11, 11);
	oCBulletWorld world(1.f / 60.f, 0);
	oIPhysicTerrain* t = world.CreateTerrainCol(oCPhysicFilter::DefaultStatic, h.data(), 11, 11, 0.f, 3.f, {});
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->GetKind(), oSPhysicObjectKind::Terrain);
	EXPECT_TRUE(t->GetPointCount() == oCUInt2(11, 11));
	EXPECT_TRUE(t->GetMinMaxY() == oCVec2(0.f, 3.f));
	EXPECT_TRUE(t->GetPrecision() == oCVec2(1.f, 1.f));
	t->SetPosition(oCVec3(5.f, 1.5f, 5.f));
	float y = 0.f;
	EXPECT_FALSE(oProbeTerrain(world, 5.f, 5.f, y)) << "outside the simulation until activated";
	t->Activate(true);
	struct Row
	{
		// The corner probes stay 0.001 inside the edge so that they don't depend on a hit exactly
		// on the border. (3, 7) is a grid point, height 0.3 + 1.4 = 1.7, and (4.5, 2.5) the middle
		// of a cell, 0.45 + 0.5 = 0.95. The slope is a plane, so the expected height holds
		// whichever way a cell is split into triangles.
		float m_fX, m_fZ;
	} const probes[] = {{0.001f, 0.001f}, {9.999f, 0.001f}, {0.001f, 9.999f}, {9.999f, 9.999f}, {3.f, 7.f}, {4.5f, 2.5f}};
	for (Row const& p : probes)
	{
		ASSERT_TRUE(oProbeTerrain(world, p.m_fX, p.m_fZ, y)) << p.m_fX << ", " << p.m_fZ;
		EXPECT_NEAR(y, 0.1f * p.m_fX + 0.2f * p.m_fZ, 1e-4f) << p.m_fX << ", " << p.m_fZ;
	}
	// With the hits above, these misses 0.01 outside pin the footprint to 0 to 10.
	EXPECT_FALSE(oProbeTerrain(world, 10.01f, 5.f, y)) << "beyond the last point";
	EXPECT_FALSE(oProbeTerrain(world, -0.01f, 5.f, y));
	EXPECT_FALSE(oProbeTerrain(world, 5.f, 10.01f, y));
	world.DestroyTerrainCol(*t);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0);
}

TEST(BulletTerrain, SpacingScalesThePlaneNotTheHeights)
{
	std::vector<float> const h = oSlopeGrid(11, 11);
	oCBulletWorld world(1.f / 60.f, 0);
	oIPhysicTerrain* t = world.CreateTerrainCol(oCPhysicFilter::DefaultStatic, h.data(), 11, 11, 0.f, 3.f, {});
	// X and Z become the precision (2, 3); the Y factor of 5 has to be dropped, or the heights
	// would leave their range.
	t->SetLocalScaling(oCVec3(2.f, 5.f, 3.f));
	EXPECT_TRUE(t->GetPrecision() == oCVec2(2.f, 3.f));
	btVector3 const s = static_cast<oCBulletPhysicTerrain*>(t)->GetShape().getLocalScaling();
	EXPECT_FLOAT_EQ(s.x(), 2.f);
	EXPECT_FLOAT_EQ(s.y(), 1.f) << "heights unscaled";
	EXPECT_FLOAT_EQ(s.z(), 3.f);
	// Ten cells of 2 by 3 cover 20 by 30, so this centre puts the first point at X and Z 0.
	t->SetPosition(oCVec3(10.f, 1.5f, 15.f));
	t->Activate(true);
	float y = 0.f;
	ASSERT_TRUE(oProbeTerrain(world, 19.99f, 29.99f, y)) << "the far corner at (20, 30)";
	// The corner point is 3 high. The probe is 0.01 short on each axis, which is 0.01 / 2 of a
	// cell in x at 0.1 a cell and 0.01 / 3 in z at 0.2 a cell: about 2.9988.
	EXPECT_NEAR(y, 3.f - 0.01f * 0.1f / 2.f - 0.01f * 0.2f / 3.f, 1e-4f);
	EXPECT_FALSE(oProbeTerrain(world, 20.02f, 29.f, y));
	// Zero, negative and NaN spacings must each leave the last good value in place.
	for (oCVec2 bad : {oCVec2(0.f, 1.f), oCVec2(1.f, -2.f), oCVec2(NAN, 1.f)})
	{
		t->SetPrecision(bad);
		EXPECT_TRUE(t->GetPrecision() == oCVec2(2.f, 3.f)) << "refused: " << bad.m_fX << ", " << bad.m_fY;
	}
	world.DestroyTerrainCol(*t);
}

// The triangles overlapping a box, in the terrain's own frame, each facing
// up: (B - A) x (C - A) has a y of 0 or more.
TEST(BulletTerrain, TrianglesInBoundsFaceUp)
{
	std::vector<float> const h = oSlopeGrid(11, 11);
	oCBulletWorld world(1.f / 60.f, 0);
	oIPhysicTerrain* t = world.CreateTerrainCol(oCPhysicFilter::DefaultStatic, h.data(), 11, 11, 0.f, 3.f, {});
	oSTriangleMesh mesh;
	// The terrain is neither placed nor activated: the query works in the local frame, where the
	// grid spans -5 to 5 and the heights -1.5 to 1.5.
	t->ComputeTerrainMeshInBounds(oCBox3{oCVec3(-5.f, -10.f, -5.f), oCVec3(5.f, 10.f, 5.f)}, mesh);
	EXPECT_EQ(mesh.GetNbTriangles(), 200u) << "the whole grid: two triangles a cell";
	for (unsigned i = 0; i < mesh.GetNbTriangles(); ++i)
	{
		oSTriangle const& tri = mesh.m_aTriangles[i];
		oCVec3 const a = mesh.m_aVertices[tri.m_auIndex[0]].m_v3Position;
		oCVec3 const b = mesh.m_aVertices[tri.m_auIndex[1]].m_v3Position;
		oCVec3 const c = mesh.m_aVertices[tri.m_auIndex[2]].m_v3Position;
		EXPECT_GE((b - a).Cross(c - a).m_fY, 0.f) << i;
		EXPECT_GE(a.m_fX, -5.f);
		EXPECT_LE(a.m_fX, 5.f);
		EXPECT_GE(a.m_fY, -1.5f) << "heights less the middle of the range";
		EXPECT_LE(a.m_fY, 1.5f);
	}
	// A small box: the cells around one corner only.
	oSTriangleMesh corner;
	// The box covers half a cell, so two triangles are the least. Eight allow a 2 x 2 block of
	// cells when the bounds are rounded outwards, whose farthest points lie at x = -5 + 2 = -3.
	t->ComputeTerrainMeshInBounds(oCBox3{oCVec3(-5.f, -10.f, -5.f), oCVec3(-4.5f, 10.f, -4.5f)}, corner);
	EXPECT_GE(corner.GetNbTriangles(), 2u);
	EXPECT_LE(corner.GetNbTriangles(), 8u);
	for (oSVertex const& v : corner.m_aVertices)
		EXPECT_LE(v.m_v3Position.m_fX, -3.f);
	world.DestroyTerrainCol(*t);
}

TEST(BulletTerrain, BadInputMakesNoTerrain)
{
	// Heights here reach 0.2 + 0.4 = 0.6: inside the range 0 to 1, but above the 0.5 of one row
	// below.
	std::vector<float> h = oSlopeGrid(3, 3);
	std::vector<float> nan = h;
	nan[4] = NAN;
	// 8 x 8 points: the bad one where the range pass reads sixteen at a time.
	std::vector<float> low(64, 0.5f), infinite(64, 0.5f);
	// Index 37 falls in the third run of sixteen and 21 in the second, each at place 5, so a check
	// of only the first run or its first value would miss them.
	low[37] = -1.f;
	infinite[21] = INFINITY;
	struct Row
	{
		char const* m_szWhy;
		float const* m_pfHeights;
		// In the last row 65536 x 65536 is 2^32, which wraps to 0 in 32-bit unsigned arithmetic.
		// The array behind it holds nine heights, so the refusal must come before any is read.
		unsigned m_uNx, m_uNz;
		float m_fLo, m_fHi;
	} const rows[] = {
		{"no heights", nullptr, 3, 3, 0.f, 1.f},
		{"one point a row", h.data(), 1, 9, 0.f, 1.f},
		{"no rows", h.data(), 3, 0, 0.f, 1.f},
		{"a NaN height", nan.data(), 3, 3, 0.f, 1.f},
		{"a height above the range", h.data(), 3, 3, 0.f, 0.5f},
		{"a height below the range", low.data(), 8, 8, 0.f, 1.f},
		{"an infinite height", infinite.data(), 8, 8, 0.f, 1.f},
		{"a range turned over", h.data(), 3, 3, 1.f, 0.f},
		{"a NaN range", h.data(), 3, 3, NAN, 1.f},
		{"more points than an int indexes", h.data(), 1u << 16, 1u << 16, 0.f, 1.f},
	};
	oCBulletWorld world(1.f / 60.f, 0);
	for (Row const& row : rows)
	{
		EXPECT_EQ(world.CreateTerrainCol(oCPhysicFilter::DefaultStatic, row.m_pfHeights, row.m_uNx, row.m_uNz, row.m_fLo, row.m_fHi, {}), nullptr)
			<< row.m_szWhy;
	}
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0);
}
