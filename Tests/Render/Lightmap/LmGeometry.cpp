/*
 * Checks the signed dominant axis, barycentric weights on a projection plane and vector
 * normalising, with ties, null, NaN or infinite values and a triangle without area as the edge
 * cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Render/Lightmap/oLmGeometry.h"

TEST(LmGeometry, DominantAxisKeepsItsSign)
{
	struct Case
	{
		oCVec3 v;
		int axe;
		char const* why;
	} const cases[] = {
		{{1, 0, 0}, 1, "+x"},
		{{-1, 0, 0}, -1, "-x differs from +x"},
		{{0, -2, 0}, -2, "-y"},
		{{0.5f, 0.5f, 0}, 2, "y wins a tie with x"},
		{{0.5f, -0.5f, 0.5f}, 3, "z wins a tie with the larger"},
		{{0, 0, -3}, -3, "-z"},
		{{0, 0, 0}, 3, "null vector: the last tie"},
		{{std::nanf(""), 0, 0}, 1, "NaN gives +x"},
	};
	for (Case const& c : cases)
	{
		EXPECT_EQ(oGetAxe(c.v), c.axe) << c.why;
		// The index drops the sign and counts from 0, so 3 and -3 both give 2.
		EXPECT_EQ(oGetAxeIndex(c.axe), unsigned(std::abs(c.axe) - 1)) << c.why;
	}
}

TEST(LmGeometry, BarycentricWeightsOnTheProjectionPlane)
{
	// Projected on the plane that drops y: u = z, v = x.
	oCVec3 const corners[3] = {{0, 5, 0}, {0, 6, 2}, {4, 7, 0}};
	oCBarycentricTriangle t;
	// The heights 5, 6 and 7 play no part: the corners become (0, 0), (2, 0) and (0, 4). The point
	// (1, 1) then has 1/2 for p1, 1/4 for p2 and the remaining 1/4 for p0.
	t.Set(corners, 1);
	struct Case
	{
		oCVec2 point;
		float l0, l1, l2;
		char const* why;
	} const cases[] = {
		{{0, 0}, 1, 0, 0, "p0"},
		{{2, 0}, 0, 1, 0, "p1"},
		{{0, 4}, 0, 0, 1, "p2"},
		{{1, 1}, 0.25f, 0.5f, 0.25f, "inside"},
		{{4, 0}, -1, 2, 0, "outside: not clamped"},
	};
	for (Case const& c : cases)
	{
		float l0, l1, l2;
		ASSERT_TRUE(t.Compute(c.point, l0, l1, l2)) << c.why;
		EXPECT_FLOAT_EQ(l0, c.l0) << c.why;
		EXPECT_FLOAT_EQ(l1, c.l1) << c.why;
		EXPECT_FLOAT_EQ(l2, c.l2) << c.why;
	}
	oCVec2 const line[3] = {{0, 0}, {1, 1}, {2, 2}};
	t.Set(line);
	// Starting from 9 shows that a failing Compute still overwrites the weights.
	float l0 = 9, l1 = 9, l2 = 9;
	EXPECT_FALSE(t.Compute(oCVec2(1, 0), l0, l1, l2)) << "no area";
	EXPECT_EQ(l0 + l1 + l2, 0.f);
}

TEST(LmGeometry, NormalizeLeavesNullAndNonFiniteVectors)
{
	EXPECT_NEAR(oLmNormalize(oCVec3(0, 0.001f, 0)).m_fY, 1.f, 1e-6f) << "short, still normalised";
	EXPECT_EQ(oLmNormalize(oCVec3()), oCVec3());
	EXPECT_EQ(oLmNormalize(oCVec3(INFINITY, 0, 0)).m_fX, INFINITY);
}
