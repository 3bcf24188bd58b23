/*
 * Checks segment tests against single triangles and against an octree of them. A query object
 * carries the segment in and the hit out: Intersect fills in the triangle, point and weights, and
 * ComputeNormal reads them afterwards. The plain loop over all triangles is the reference for the
 * octree, which must give the same yes or no. Because a hit is written into the query, each
 * comparison uses two fresh queries.
 */
#include <gtest/gtest.h>

#include <random>

#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmRayCast.h"

namespace
{
	// Faces +y: u is the hit's z (weight of p1), v its x (weight of p2).
	oCLmTriangleObject FloorTriangle()
	{
		oCLmTriangleObject t;
		// The three normals differ on purpose, so a swapped weight would show in the interpolated
		// normal.
		t.Set(oCVec3(0, 0, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(1, 1, 0), oCVec3(0, 1, 1));
		return t;
	}

	bool LoopBlocks(oCTVector<oCLmTriangleObject> const& triangles, oLmIntersectData& query)
	{
		// Stops at the first triangle that blocks, in list order and not by distance. The tree may
		// meet another one first, so only the yes or no can be compared, not the hit itself.
		for (oCLmTriangleObject const& t : triangles)
			if (t.Intersect(query))
				return true;
		return false;
	}

	unsigned Depth(oCLmOctree const& node)
	{
		// A leaf has no children and counts 0; a parent counts one more than its deepest child.
		// Children come as a block of eight or not at all.
		unsigned d = 0;
		if (oCLmOctree const* c = node.GetChildren())
			for (unsigned i = 0; i < 8; ++i)
				d = std::max(d, 1 + Depth(c[i]));
		return d;
	}
}

TEST(LmRayCast, TriangleBlocksOnlyClearCrossingsFromTheFront)
{
	struct Case
	{
		oCVec3 from, to;
		bool blocked;
		char const* why;
	} const cases[] = {
		{{0.25f, 1, 0.25f}, {0.25f, -1, 0.25f}, true, "front through the interior"},
		{{0.25f, -1, 0.25f}, {0.25f, 1, 0.25f}, false, "from behind to the front"},
		{{0.25f, 1, 0.25f}, {0.25f, 0.000005f, 0.25f}, false, "ends on the plane, within 0.00001"},
		{{0.25f, 1, 0.25f}, {0.25f, -0.000005f, 0.25f}, false, "ends just behind, still within 0.00001"},
		{{0.25f, 1, 0.25f}, {0.25f, -0.001f, 0.25f}, true, "ends clearly behind"},
		{{0, 1, 0.5f}, {0, -1, 0.5f}, false, "edge p0-p1 (v = 0)"},
		{{0.5f, 1, 0}, {0.5f, -1, 0}, false, "edge p0-p2 (u = 0)"},
		{{0, 1, 0}, {0, -1, 0}, false, "vertex p0"},
		{{0, 1, 1}, {0, -1, 1}, false, "vertex p1 (v = 0)"},
		{{0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, true, "interior of edge p1-p2 (u + v = 1)"},
		{{0.75f, 1, 0.75f}, {0.75f, -1, 0.75f}, false, "beyond p1-p2"},
		{{-1, 1, 0.25f}, {1.5f, -1, 0.25f}, true, "slanted: crosses at x = 0.25"},
		{{-2, 1, 0.25f}, {0.5f, -1, 0.25f}, false, "slanted: crosses at x = -0.75"},
		{{-1, 0.5f, 0.25f}, {2, 0.5f, 0.25f}, false, "parallel, in front"},
	};
	oCLmTriangleObject const t = FloorTriangle();
	for (Case const& c : cases)
	{
		// The borders are not treated alike: u = 0 and v = 0 miss, while u + v = 1 hits. The first
		// slanted segment is halfway when it reaches the plane, at x = (-1 + 1.5) / 2 = 0.25,
		// which is inside.
		oLmIntersectData q(c.from, c.to, 7);
		EXPECT_EQ(t.Intersect(q), c.blocked) << c.why;
		// A miss has to leave the query without a triangle, as that marks whether there was a hit.
		EXPECT_EQ(q.m_pTriangle != nullptr, c.blocked) << c.why;
	}
}

TEST(LmRayCast, HitGivesPointWeightsAndInterpolatedNormal)
{
	oCLmTriangleObject const t = FloorTriangle();
	oLmIntersectData q(oCVec3(0.25f, 1, 0.5f), oCVec3(0.25f, -1, 0.5f), 3);
	oCVec3 n;
	// The weights mean nothing before a hit, so ComputeNormal has to refuse.
	EXPECT_FALSE(q.ComputeNormal(n)) << "no hit yet";
	ASSERT_TRUE(t.Intersect(q));
	EXPECT_EQ(q.m_uId, 3u);
	EXPECT_FLOAT_EQ(q.m_v3Hit.m_fX, 0.25f);
	EXPECT_FLOAT_EQ(q.m_v3Hit.m_fY, 0.f);
	// The hit is at z = 0.5 and x = 0.25, so p1 weighs 0.5, p2 weighs 0.25 and p0 takes the rest,
	// 1 - 0.75 = 0.25.
	EXPECT_FLOAT_EQ(q.m_fU, 0.5f);
	EXPECT_FLOAT_EQ(q.m_fV, 0.25f);
	ASSERT_TRUE(q.ComputeNormal(n));
	// 0.25 (0,1,0) + 0.5 (1,1,0) + 0.25 (0,1,1) = (0.5, 1, 0.25), normalised.
	float const len = std::sqrt(0.25f + 1.f + 0.0625f);
	EXPECT_NEAR(n.m_fX, 0.5f / len, 1e-6f);
	EXPECT_NEAR(n.m_fY, 1.f / len, 1e-6f);
	EXPECT_NEAR(n.m_fZ, 0.25f / len, 1e-6f);
}

TEST(LmRayCast, DegenerateTrianglesNeverBlock)
{
	struct Case
	{
		oCVec3 p0, p1, p2;
		char const* why;
	} const cases[] = {
		{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, "collinear"},
		{{0.3f, 0, 0.3f}, {0.3f, 0, 0.3f}, {0.3f, 0, 0.3f}, "one point"},
		{{0, 0, 0}, {0, 0, std::nanf("")}, {1, 0, 0}, "NaN corner"},
		{{0, 0, 0}, {0, 0, INFINITY}, {1, 0, 0}, "infinite corner"},
	};
	for (Case const& c : cases)
	{
		oCLmTriangleObject t;
		// The normals are valid in every case, so the refusal has to come from the positions.
		t.Set(c.p0, c.p1, c.p2, oCVec3(0, 1, 0), oCVec3(0, 1, 0), oCVec3(0, 1, 0));
		oLmIntersectData q(oCVec3(0.3f, 1, 0.3f), oCVec3(0.3f, -1, 0.3f), 0);
		EXPECT_FALSE(t.Intersect(q)) << c.why;
	}
}

TEST(LmRayCast, SmallTriangleStillHasAUnitPlane)
{
	// 1 mm sides: the cross product is far below the vector library's
	// normalising threshold.
	oCLmTriangleObject t;
	// The cross product of the two sides has length 0.001 * 0.001 = 1e-6, yet the plane normal
	// must come out with length 1.
	t.Set(oCVec3(0, 0, 0), oCVec3(0, 0, 0.001f), oCVec3(0.001f, 0, 0), oCVec3(0, 1, 0), oCVec3(0, 1, 0), oCVec3(0, 1, 0));
	EXPECT_NEAR(t.GetPlaneNormal().m_fY, 1.f, 1e-6f);
	oLmIntersectData q(oCVec3(0.00025f, 1, 0.00025f), oCVec3(0.00025f, -1, 0.00025f), 0);
	EXPECT_TRUE(t.Intersect(q));
}

TEST(LmRayCast, EmptyListGivesALeafThatNeverBlocks)
{
	oCTVector<oCLmTriangleObject> none;
	oCLmOctree tree;
	// A null box makes the tree work out its own from the triangles; with none, both corners end
	// up at the origin.
	tree.Create(none, nullptr);
	EXPECT_EQ(tree.GetChildren(), nullptr);
	EXPECT_EQ(tree.GetBox().m_v3Min, oCVec3());
	EXPECT_EQ(tree.GetBox().m_v3Max, oCVec3());
	// The segment runs through the origin, so it meets the empty box and still must find nothing.
	oLmIntersectData through(oCVec3(0, 1, 0), oCVec3(0, -1, 0), 0);
	EXPECT_FALSE(tree.RayCast(through));
}

TEST(LmRayCast, OrdinaryTrianglesMakeARootWithEightLeaves)
{
	// A 2 × 2 floor of small triangles over [0, 2] in x and z, rising in y
	// so the box has height; a triangle on the centre reaches four octants.
	oCTVector<oCLmTriangleObject> triangles;
	for (int i = 0; i < 4; ++i)
		for (int k = 0; k < 4; ++k)
		{
			// Cells are 0.5 apart and triangles 0.4 wide, which leaves the gap between 0.4 and 0.5
			// that the segment at 0.45 goes through.
			float const x = 0.5f * float(i), z = 0.5f * float(k), y = 0.1f * float(i + k);
			triangles.Add().Set(oCVec3(x, y, z), oCVec3(x, y, z + 0.4f), oCVec3(x + 0.4f, y, z), oCVec3(0, 1, 0), oCVec3(0, 1, 0),
				oCVec3(0, 1, 0));
		}
	triangles.Add().Set(oCVec3(0.9f, 0.3f, 0.9f), oCVec3(0.9f, 0.3f, 1.1f), oCVec3(1.1f, 0.3f, 0.9f), oCVec3(0, 1, 0), oCVec3(0, 1, 0),
		oCVec3(0, 1, 0));
	oCLmOctree tree;
	tree.Create(triangles, nullptr);
	ASSERT_NE(tree.GetChildren(), nullptr);
	EXPECT_TRUE(tree.GetTriangles().IsEmpty()) << "only leaves keep triangles";
	EXPECT_EQ(Depth(tree), 1u);
	// Exact comparison is intended: neighbouring octants must meet at the very same centre value,
	// without a gap between them.
	oCVec3 const mid = tree.GetBox().GetCenter();
	for (unsigned c = 0; c < 8; ++c)
	{
		oCBox3 const& b = tree.GetChildren()[c].GetBox();
		// Octant order: x outermost, then y, then z.
		EXPECT_EQ(b.m_v3Min.m_fX, (c & 4) ? mid.m_fX : tree.GetBox().m_v3Min.m_fX) << c;
		// Octant 5 is 4 + 1, so it starts at the centre in x and z and at the root's minimum in y.
		EXPECT_EQ(b.m_v3Min.m_fY, (c & 2) ? mid.m_fY : tree.GetBox().m_v3Min.m_fY) << c;
		EXPECT_EQ(b.m_v3Min.m_fZ, (c & 1) ? mid.m_fZ : tree.GetBox().m_v3Min.m_fZ) << c;
	}
	// Each segment tests the tree against the plain loop.
	struct Case
	{
		oCVec3 from, to;
		bool blocked;
		char const* why;
	} const cases[] = {
		{{1.f, 2, 1.f}, {1.f, -1, 1.f}, true, "the centre triangle, across four leaves"},
		{{0.1f, 2, 0.1f}, {0.1f, -1, 0.1f}, true, "the first corner triangle"},
		{{0.45f, 2, 0.45f}, {0.45f, -1, 0.45f}, false, "a gap between triangles"},
		{{1.f, -1, 1.f}, {1.f, 2, 1.f}, false, "from below"},
		{{5, 2, 5}, {5, -1, 5}, false, "outside the root box"},
	};
	for (Case const& c : cases)
	{
		oLmIntersectData a(c.from, c.to, 0), b(c.from, c.to, 0);
		EXPECT_EQ(tree.RayCast(a), c.blocked) << c.why;
		EXPECT_EQ(LoopBlocks(triangles, b), c.blocked) << c.why;
	}
}

TEST(LmRayCast, TinyBoxUnderAHugeTriangleStopsSplitting)
{
	oCTVector<oCLmTriangleObject> triangles;
	triangles.Add().Set(oCVec3(-1000, 0, -1000), oCVec3(-1000, 0, 1000), oCVec3(1000, 0, -1000), oCVec3(0, 1, 0), oCVec3(0, 1, 0),
		oCVec3(0, 1, 0));
	oCBox3 const box{oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f)};
	oCLmOctree node;
	// The given box replaces the one that would be computed, and is tiny beside the triangle.
	// Halving it never gets rid of the triangle in every child, so only the depth limit ends the
	// splitting, even with a single triangle.
	node.Create(triangles, &box);
	EXPECT_EQ(Depth(node), oCLmOctree::c_uMaxDepth);
	// The triangle covers the side where x + z is below 0, so (-0.3, -0.3) is well inside it.
	oLmIntersectData q(oCVec3(-0.3f, 0.4f, -0.3f), oCVec3(-0.3f, -0.4f, -0.3f), 0);
	EXPECT_TRUE(node.RayCast(q));
}

TEST(LmRayCast, OctreeAgreesWithTheLoopOnARandomScene)
{
	// The fixed seed repeats the same scene in every run of a build, so a mismatch can be
	// reproduced.
	std::mt19937 rng(89);
	std::uniform_real_distribution<float> pos(0.f, 40.f), off(-1.f, 1.f), len(0.f, 1.f);
	oCTVector<oCLmTriangleObject> triangles;
	for (unsigned i = 0; i < 10000; ++i)
	{
		oCVec3 const p(pos(rng), pos(rng) * 0.25f, pos(rng));
		oCVec3 const n(0, 1, 0);
		// Corners lie at most 1 from p on each axis, so triangles stay small in a scene of 40 by
		// 10 by 40.
		triangles.Add().Set(p, p + oCVec3(off(rng), off(rng), off(rng)), p + oCVec3(off(rng), off(rng), off(rng)), n, n, n);
	}
	oCLmOctree tree;
	tree.Create(triangles, nullptr);
	unsigned blocked = 0, mismatches = 0;
	// 10,000 segments keep the all-triangle loop to seconds under the
	// sanitizers; the benchmark runs many more.
	unsigned const segments = 10000;
	for (unsigned i = 0; i < segments; ++i)
	{
		oCVec3 const from(pos(rng), pos(rng) * 0.25f, pos(rng));
		oCVec3 dir(off(rng), off(rng), off(rng));
		// With unit length, the factor l below is the true length of the segment.
		dir = oLmNormalize(dir);
		// Ambient-occlusion length (6 m) and now and then a shadow length.
		float const l = (i % 10 == 0) ? 60.f : 6.f * len(rng);
		oLmIntersectData a(from, from + dir * l, i), b(from, from + dir * l, i);
		bool const hit = tree.RayCast(a);
		// Mismatches are counted and checked once after the loop, which avoids thousands of
		// separate failure messages.
		mismatches += hit != LoopBlocks(triangles, b);
		blocked += hit;
	}
	EXPECT_EQ(mismatches, 0u);
	// Both answers occur often, or the comparison proves little.
	EXPECT_GT(blocked, segments / 10);
	// Together with the line above, this asks for more than 1000 and fewer than 9000 blocked
	// segments out of 10000.
	EXPECT_LT(blocked, segments - segments / 10);
}
