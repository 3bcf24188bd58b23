#include "Math/Geometry/oPlane.h"
#include "Math/Geometry/oSolidShapes.h"

#include "Kernel/Numbers/oMath.h"

#include <gtest/gtest.h>

static oCBox3 GeometryPlaneBox(oCVec3 const& min, oCVec3 const& max) { return oCBox3{min, max}; }

TEST(GeometryPlane, LinesAndSegments)
{
	oCPlane const p{oCVec3(0, 1, 0), 2};
	float t = 42;
	EXPECT_FALSE(p.GetIntersectionWithLine(oCVec3(0, 1, 0), oCVec3(5, 1, 0), t));
	EXPECT_EQ(t, 42.f);
	// Crossing beyond the segment's end.
	EXPECT_TRUE(p.GetIntersectionWithLine(oCVec3(0, 0, 0), oCVec3(0, 1, 0), t));
	EXPECT_FLOAT_EQ(t, 2.f);
	oCVec3 q(9, 9, 9);
	EXPECT_TRUE(p.GetIntersectionWithLine(oCVec3(0, 0, 0), oCVec3(1, 1, 0), q));
	EXPECT_EQ(q, oCVec3(2, 2, 0));
	q = oCVec3(9, 9, 9);
	EXPECT_FALSE(p.GetIntersectionWithSegment(oCVec3(0, 0, 0), oCVec3(0, 1, 0), q));
	EXPECT_EQ(q, oCVec3(9, 9, 9));
	EXPECT_TRUE(p.GetIntersectionWithSegment(oCVec3(0, 0, 0), oCVec3(0, 2, 0), q));
	EXPECT_EQ(q, oCVec3(0, 2, 0));

	oCVec3 c;
	EXPECT_TRUE((oCPlane{oCVec3::UnitX, 1}).ComputeIntersectionWithPlanes(oCPlane{oCVec3::UnitY, 2}, oCPlane{oCVec3::UnitZ, 3}, c));
	EXPECT_EQ(c, oCVec3(1, 2, 3));
}

TEST(GeometryPlane, HalfSpacesOfBoxesSpheresAndCones)
{
	oCPlane const p{oCVec3(1, 0, 0), 1};
	// The near corner 0.0005 beyond the plane is within the margin.
	EXPECT_FALSE(p.IsBoxInsidePositiveHalfSpace(GeometryPlaneBox(oCVec3(1.0005f, 0, 0), oCVec3(2, 1, 1))));
	EXPECT_TRUE(p.IsBoxInsidePositiveHalfSpace(GeometryPlaneBox(oCVec3(1.002f, 0, 0), oCVec3(2, 1, 1))));
	EXPECT_TRUE(p.IsBoxInsideNegativeHalfSpace(GeometryPlaneBox(oCVec3(-2, 0, 0), oCVec3(0.999f, 1, 1))));
	EXPECT_FALSE(p.IsBoxInsideNegativeHalfSpace(GeometryPlaneBox(oCVec3(-2, 0, 0), oCVec3(1, 1, 1))));
	// A negative normal component picks the other corner.
	oCPlane const n{oCVec3(-1, 0, 0), 1};
	EXPECT_TRUE(n.IsBoxInsidePositiveHalfSpace(GeometryPlaneBox(oCVec3(-3, 0, 0), oCVec3(-1.01f, 1, 1))));
	EXPECT_FALSE(n.IsBoxInsidePositiveHalfSpace(GeometryPlaneBox(oCVec3(-3, 0, 0), oCVec3(-0.5f, 1, 1))));

	// Touching from outside is not outside.
	EXPECT_FALSE(p.IsSphereInsidePositiveHalfSpace(oCSphere(oCVec3(3, 0, 0), 2)));
	EXPECT_TRUE(p.IsSphereInsidePositiveHalfSpace(oCSphere(oCVec3(3.01f, 0, 0), 2)));
	EXPECT_TRUE(p.IsSphereInsideNegativeHalfSpace(oCSphere(oCVec3(-1.01f, 0, 0), 2)));

	oCBox3 const unit = GeometryPlaneBox(oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
	EXPECT_TRUE(unit.IntersectsHalfSpace(oCPlane{oCVec3(0, 1, 0), -0.999f}));
	EXPECT_FALSE(unit.IntersectsHalfSpace(oCPlane{oCVec3(0, 1, 0), -1.f}));

	// A cone from x = 2 opening away from the plane x = 1, then towards it.
	oCCone const away(oCVec3(2, 0, 0), oCVec3(1, 0, 0), 3, 0.4f);
	oCCone const towards(oCVec3(2, 0, 0), oCVec3(-1, 0, 0), 3, 0.4f);
	EXPECT_TRUE(p.IsConeInsidePositiveHalfSpace(away));
	EXPECT_FALSE(p.IsConeInsidePositiveHalfSpace(towards));
	EXPECT_FALSE(p.IsConeInsideNegativeHalfSpace(away));
	EXPECT_TRUE(p.IsConeInsideNegativeHalfSpace(oCCone(oCVec3(0, 0, 0), oCVec3(-1, 0, 0), 3, 0.4f)));
}

TEST(GeometryPlaneSet, EmptySetAndCopies)
{
	oCPlaneSet s;
	EXPECT_TRUE(s.IsSphereInside(oCVec3(5, 5, 5), 100));
	EXPECT_FALSE(s.IsPointOutside(oCVec3(5, 5, 5)));
	EXPECT_FALSE(s.IsBoxOutside(GeometryPlaneBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1))));

	s.m_aPlanes[0] = oCPlane{oCVec3::UnitX, 1};
	s.m_aPlanes[3] = oCPlane{oCVec3::UnitY, 7};
	s.m_uCount = 1;
	oCPlaneSet const c(s);
	EXPECT_EQ(c.m_uCount, 1u);
	EXPECT_EQ(c.m_aPlanes[0].m_fDistance, 1.f);
	EXPECT_EQ(c.m_aPlanes[3].m_fDistance, 0.f); // beyond the count: zeroed
	oCVec3 out[6];
	EXPECT_EQ(c.ComputeProjectedPointOnPlanes(oCVec3(4, 2, 3), out, 6), 1u);
	EXPECT_EQ(out[0], oCVec3(1, 2, 3));
	EXPECT_EQ(c.ComputeProjectedPointOnPlanes(oCVec3(4, 2, 3), out, 0), 0u);
}

TEST(GeometryFrustum, IdentityViewProjectionGivesTheUnitCube)
{
	oCFrustum f;
	f.ComputePlanesFromMatrix(oCMatrix4::Identity);
	oCVec3 const aNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
	ASSERT_EQ(f.m_uCount, 6u);
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_EQ(f.m_aPlanes[i].m_v3Normal, aNormals[i]) << i;
		EXPECT_EQ(f.m_aPlanes[i].m_fDistance, 1.f) << i;
	}
	EXPECT_FALSE(f.IsPointOutside(oCVec3(0.9f, -0.9f, 0.9f)));
	EXPECT_TRUE(f.IsPointOutside(oCVec3(0, 1.1f, 0)));
	EXPECT_TRUE(f.IsBoxInside(GeometryPlaneBox(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f))));
	EXPECT_FALSE(f.IsBoxOutside(GeometryPlaneBox(oCVec3(0.5f, 0.5f, 0.5f), oCVec3(3, 3, 3))));
	EXPECT_TRUE(f.IsBoxOutside(GeometryPlaneBox(oCVec3(1.5f, 0, 0), oCVec3(3, 3, 3))));
	EXPECT_TRUE(f.IsSphereOutside(oCVec3(0, 0, 2.6f), 1.5f));
	EXPECT_FALSE(f.IsSphereInside(oCVec3(0, 0, 0.6f), 0.5f));
	EXPECT_TRUE(f.IsLineOutside(oCVec3(2, 0, 0), oCVec3(3, 1, 0)));
	EXPECT_FALSE(f.IsLineOutside(oCVec3(2, 0, 0), oCVec3(3, 1, 0), 1.5f));

	// A box outside only once its placement is applied.
	oCMatrix4 m;
	m.SetTranslation(oCVec3(5, 0, 0));
	oCBox3 const small = GeometryPlaneBox(oCVec3(-0.1f, -0.1f, -0.1f), oCVec3(0.1f, 0.1f, 0.1f));
	EXPECT_TRUE(f.IsBoxOutside(small, m));
	EXPECT_TRUE(f.IsBoxOutside(oCOBox3{m, small}));
	EXPECT_TRUE(f.IsBoxInside(oCOBox3{oCMatrix4::Identity, small}));
}

TEST(GeometryFrustum, PerspectiveMatrixAndCameraVectorsAgree)
{
	// A camera at the origin looking along −Z, up +Y, right +X, a 90 degree
	// vertical opening, square aspect, near 1, far 10.
	oCMatrix4 proj;
	proj.PerspectiveRH(c_fHalfPi, 1.f, 1.f, 10.f, false);
	oCFrustum fm;
	fm.ComputePlanesFromMatrix(proj);
	oCFrustum fc;
	fc.ComputePlanesFromCamera(oCVec3::UnitY, oCVec3::UnitX, oCVec3(0, 0, -1), oCVec3::Null, 1, 1, 1, 10);
	oCVec3 const aPoints[] = {{0, 0, -5}, {0, 0, 5}, {0, 4.9f, -5}, {0, 5.1f, -5}, {-5.1f, 0, -5},
		{4.9f, 0, -5}, {0, 0, -0.9f}, {0, 0, -9.9f}, {0, 0, -10.1f}};
	bool const abOutside[] = {false, true, false, true, true, false, true, false, true};
	for (unsigned i = 0; i < std::size(aPoints); ++i)
	{
		EXPECT_EQ(fm.IsPointOutside(aPoints[i]), abOutside[i]) << "matrix " << i;
		EXPECT_EQ(fc.IsPointOutside(aPoints[i]), abOutside[i]) << "camera " << i;
	}
	for (oCPlane const& p : fc.m_aPlanes)
		EXPECT_NEAR(p.m_v3Normal.GetNorm(), 1.f, 1e-6f);
	// A cone inside the view and one behind the camera.
	EXPECT_TRUE(fc.IsConeInside(oCVec3(0, 0, -3), oCVec3(0, 0, -1), 2, 0.2f));
	EXPECT_TRUE(fc.IsConeOutside(oCVec3(0, 0, 3), oCVec3(0, 0, 1), 2, 0.2f));
	EXPECT_FALSE(fc.IsConeOutside(oCVec3(0, 0, 3), oCVec3(0, 0, -1), 6, 0.2f));
}

TEST(GeometryPlaneSet, PyramidPlanes)
{
	// Apex above, base square below, corners clockwise seen from the apex.
	oCVec3 const apex(0, 2, 0);
	oCVec3 const c1(-1, 0, -1), c2(1, 0, -1), c3(1, 0, 1), c4(-1, 0, 1);
	oCPlaneSet s;
	s.m_uCount = 6;
	ASSERT_TRUE(s.ComputeFromPyramid(apex, c1, c2, c3, c4));
	EXPECT_FALSE(s.IsPointOutside(oCVec3(0, 0.5f, 0)));
	EXPECT_TRUE(s.IsPointOutside(oCVec3(0, -0.1f, 0)));   // below the base
	EXPECT_TRUE(s.IsPointOutside(oCVec3(0, 2.1f, 0)));    // beyond the apex plane
	EXPECT_TRUE(s.IsPointOutside(oCVec3(0.9f, 0.5f, 0))); // beyond a side
	// Two coincident corners make a degenerate side.
	EXPECT_FALSE(s.ComputeFromPyramid(apex, c1, c1, c3, c4));

	// The pyramid type uses the same points; its base is open.
	oCPyramid const pyr(apex, c1, c2, c3, c4);
	oCPlaneSet t;
	t.m_uCount = 6;
	EXPECT_TRUE(t.ComputeFromPyramid(pyr));
	EXPECT_TRUE(pyr.Intersects(oCBox3{oCVec3(-0.1f, 0.9f, -0.1f), oCVec3(0.1f, 1.1f, 0.1f)}));
	EXPECT_TRUE(pyr.Intersects(oCBox3{oCVec3(-0.1f, -5.1f, -0.1f), oCVec3(0.1f, -4.9f, 0.1f)})); // beyond the base
	EXPECT_FALSE(pyr.Intersects(oCBox3{oCVec3(3, 0, -0.1f), oCVec3(4, 1, 0.1f)}));
	oCMatrix4 m;
	m.SetTranslation(oCVec3(3.5f, 0, 0));
	EXPECT_TRUE(pyr.Intersects(oCOBox3{m, oCBox3{oCVec3(-4, 0, -0.1f), oCVec3(-3, 1, 0.1f)}}));
}

TEST(GeometryPlaneSet, VolumeBehindAQuad)
{
	// A 2 x 2 quad in the plane z = 0, seen from z = 5.
	oCMatrix4 m;
	oCVec3 const eye(0, 0, 5);
	oCPlaneSet s;
	ASSERT_TRUE(s.ComputeFromXYQuad(eye, m, oCVec2(1, 1)));
	EXPECT_EQ(s.m_uCount, 5u);
	oCVec3 const aPoints[] = {{0, 0, -1}, {0, 0, 1}, {1.05f, 0, -0.5f}, {1.5f, 0, -2}, {0, -1.5f, -3}, {0, 0, -100}};
	bool const abOutside[] = {false, true, false, true, false, false};
	auto check = [&](oCPlaneSet const& set, char const* label) {
		for (unsigned i = 0; i < std::size(aPoints); ++i)
			EXPECT_EQ(set.IsPointOutside(aPoints[i]), abOutside[i]) << label << " " << i;
	};
	check(s, "plain");
	// Seen through a quad whose Z axis points at the eye from the other side,
	// or mirrored by a negative half size: the same region.
	oCMatrix4 flipped;
	flipped.SetAt(oCVec3(0, 0, -1));
	flipped.SetRight(oCVec3(-1, 0, 0));
	oCPlaneSet f;
	ASSERT_TRUE(f.ComputeFromXYQuad(eye, flipped, oCVec2(1, 1)));
	check(f, "flipped");
	oCPlaneSet n;
	ASSERT_TRUE(n.ComputeFromXYQuad(eye, m, oCVec2(-1, 1)));
	check(n, "negative x");

	oCPlaneSet z;
	z.m_uCount = 3;
	EXPECT_FALSE(z.ComputeFromXYQuad(eye, m, oCVec2(0, 0)));
	EXPECT_EQ(z.m_uCount, 0u);
}
