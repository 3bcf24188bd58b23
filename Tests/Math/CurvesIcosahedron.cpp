/*
 * Checks the icosphere builder by vertex and triangle counts, by the exact order of the first
 * subdivision, and by unit vertex lengths, then the constants of a unit hexagon.
 */
#include "Math/Curves/oPrimitiveMesh.h"

#include <gtest/gtest.h>

TEST(CurvesIcosahedron, SubdividedIcospheres)
{
	oCTVector<oCVec3> v;
	oCTVector<oSTriangle> t;
	oIcosahedron::BuildSubdividedIcosphere(0, v, t);
	ASSERT_EQ(v.GetLength(), 12u);
	ASSERT_EQ(t.GetLength(), 20u);
	EXPECT_EQ(v[11], oIcosahedron::GetVertices()[11]);
	EXPECT_EQ(t[19], oSTriangle(9, 8, 1));

	v.Clear(), t.Clear();
	oIcosahedron::BuildSubdividedIcosphere(1, v, t);
	ASSERT_EQ(v.GetLength(), 42u);
	ASSERT_EQ(t.GetLength(), 80u);
	// Midpoints are pushed out to the unit sphere.
	auto mid = [&](unsigned p, unsigned q) { return (v[p] + v[q]).GetNormalized(); };
	EXPECT_EQ(v[12], mid(0, 11));
	EXPECT_EQ(v[13], mid(11, 5));
	EXPECT_EQ(v[14], mid(0, 5));
	EXPECT_EQ(t[0], oSTriangle(12, 13, 14));
	// The middle triangle takes the place of its parent; the three corner triangles are appended
	// after the 20 originals.
	EXPECT_EQ(t[20], oSTriangle(0, 12, 14));
	EXPECT_EQ(t[21], oSTriangle(11, 13, 12));
	EXPECT_EQ(t[22], oSTriangle(5, 14, 13));

	for (unsigned n = 2; n <= 4; ++n)
	{
		v.Clear(), t.Clear();
		oIcosahedron::BuildSubdividedIcosphere(n, v, t);
		// Each level multiplies triangles by four: n = 2 gives p = 16, so 162 vertices and 320
		// triangles.
		unsigned const p = 1u << (2 * n);
		EXPECT_EQ(v.GetLength(), 10 * p + 2);
		EXPECT_EQ(t.GetLength(), 20 * p);
		for (oCVec3 const& x : v)
			EXPECT_NEAR(x.GetNorm(), 1.f, 1e-6f);
	}
}

TEST(CurvesIcosahedron, Hexagon)
{
	EXPECT_EQ(_c_av3HexGridPoint[0], _c_av3HexGridPoint[6]);
	for (int i = 1; i < 7; ++i)
		EXPECT_NEAR((_c_av3HexGridPoint[i] - _c_av3HexGridPoint[i - 1]).GetNorm(), 1.f, 1e-6f);
	EXPECT_EQ(_c_v3HexGridX, oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(_c_v3HexGridY, oCVec3(0.f, 0.f, 0.8660254f));
}
