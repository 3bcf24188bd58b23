/*
 * Checks axis-aligned boxes in three and two dimensions and boxes placed by a matrix. GeometryBox
 * builds the inputs and the expected results from plain numbers, and most results are compared
 * exactly because the inputs are small values that floats hold without rounding; rotated boxes get
 * a tolerance. Several tests fix what happens at the border, where box types differ: a shared face
 * is no overlap for oCBox3 but is a hit for oCOBox3. The two-dimensional box covers the XZ plane,
 * so its Y holds world Z.
 */
#include "Math/Geometry/oBox.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

// The corners are stored as given, without sorting, which lets a test build an inverted box on
// purpose.
static oCBox3 GeometryBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
	return oCBox3{oCVec3(x0, y0, z0), oCVec3(x1, y1, z1)};
}

TEST(GeometryBox, EmptyBoxAndExtending)
{
	oCBox3 b = GeometryBox(1, 2, 3, 4, 5, 6);
	// With a count of 0 no point is read, so the null pointer is allowed. The box is left
	// inverted, with the largest finite float as minimum and its negative as maximum.
	b.Set(nullptr, 0);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(std::bit_cast<uint32_t>(b.m_v3Min[i]), 0x7F7FFFFFu);
		EXPECT_EQ(std::bit_cast<uint32_t>(b.m_v3Max[i]), 0xFF7FFFFFu);
	}
	// Because the empty box is inverted, the first point replaces both corners and needs no
	// special case.
	b.Extend(oCVec3(1, -2, 3));
	EXPECT_EQ(b, GeometryBox(1, -2, 3, 1, -2, 3));

	oCBox3 e = oCBox3::Empty;
	e.Extend(GeometryBox(0, 0, 0, 1, 1, 1));
	EXPECT_EQ(e, GeometryBox(0, 0, 0, 1, 1, 1));

	oCVec3 const pts[3] = {oCVec3(1, 5, -1), oCVec3(-2, 0, 4), oCVec3(0, 7, 0)};
	b.Set(pts, 3);
	EXPECT_EQ(b, GeometryBox(-2, 0, -1, 1, 7, 4));
}

TEST(GeometryBox, SizesAndScales)
{
	oCBox3 b = GeometryBox(0, 0, 0, 2, 2, 2);
	// The centre stays where it is: x runs 0..2 around 1, so an extent of 4 gives -1..3.
	b.SetExtentX(4);
	EXPECT_EQ(b, GeometryBox(-1, 0, 0, 3, 2, 2));
	b.SetCenterY(10);
	EXPECT_EQ(b, GeometryBox(-1, 9, 0, 3, 11, 2));

	oCBox3 s = GeometryBox(1, 1, 1, 2, 2, 2);
	// Scale keeps the minimum corner and doubles the size, giving 1..3, whereas ScaleFromCenter
	// below grows both ways from 1.5 and gives 0.5..2.5.
	s.Scale(oCVec3(2, 2, 2));
	EXPECT_EQ(s, GeometryBox(1, 1, 1, 3, 3, 3));
	s = GeometryBox(1, 1, 1, 2, 2, 2);
	s.ScaleFromCenter(2);
	EXPECT_EQ(s, GeometryBox(0.5f, 0.5f, 0.5f, 2.5f, 2.5f, 2.5f));

	// Only x and z are inverted, so the swap has to be decided for each axis on its own.
	oCBox3 inv = GeometryBox(3, 0, 5, 1, 1, 2);
	inv.FixInverted();
	EXPECT_EQ(inv, GeometryBox(1, 0, 2, 3, 1, 5));
	// The radius is half the diagonal: sqrt(4 + 16 + 16) / 2 = 3.
	EXPECT_FLOAT_EQ(GeometryBox(0, 0, 0, 2, 4, 4).GetRadius(), 3.f);
}

TEST(GeometryBox, CornerOrders)
{
	oCBox3 const b = GeometryBox(0, 0, 0, 1, 2, 3);
	oCVec3 c[8], v[8], f[6];
	// The two methods number the same corners differently: index 1 moves along z in GetCorners but
	// along y in GetVertices. Code that relies on indices can't exchange one for the other.
	b.GetCorners(c);
	b.GetVertices(v);
	EXPECT_EQ(c[1], oCVec3(0, 0, 3));
	EXPECT_EQ(v[1], oCVec3(0, 2, 0));
	EXPECT_EQ(c[6], oCVec3(1, 2, 0));
	EXPECT_EQ(v[6], oCVec3(1, 0, 3));
	// The same set of corners.
	for (oCVec3 const& p : c)
		EXPECT_NE(std::find(v, v + 8, p), v + 8);
	b.GetFaceCenters(f);
	EXPECT_EQ(f[0], oCVec3(0, 1, 1.5f));
	EXPECT_EQ(f[3], oCVec3(0.5f, 2, 1.5f));
	EXPECT_EQ(f[5], oCVec3(0.5f, 1, 3));
}

TEST(GeometryBox, TransformGivesExactBoundsOfTheCorners)
{
	oCMatrix4 m;
	m.SetRotation(oCVec3(0.3f, -1.1f, 0.7f));
	m.SetTranslation(oCVec3(5, -2, 1));
	oCBox3 const local = GeometryBox(-1, 0, -2, 3, 1, 0.5f);
	oCBox3 w;
	w.Transform(m, local.m_v3Min, local.m_v3Max);
	oCVec3 c[8];
	local.GetCorners(c);
	// Source and destination are the same array, so TransformPoints has to work in place.
	m.TransformPoints(c, c, 8);
	oCBox3 ref;
	ref.Set(c, 8);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(w.m_v3Min[i], ref.m_v3Min[i], 1e-5f);
		EXPECT_NEAR(w.m_v3Max[i], ref.m_v3Max[i], 1e-5f);
	}
}

TEST(GeometryBox, SharedFaceIsNoIntersectionButOrientedBoxesTouch)
{
	oCBox3 const a = GeometryBox(0, 0, 0, 1, 1, 1);
	oCBox3 const b = GeometryBox(1, 0, 0, 2, 1, 1);
	// These values overlap neither input, so the check after the failed call shows that out was
	// left untouched.
	oCBox3 out = GeometryBox(7, 7, 7, 8, 8, 8);
	EXPECT_FALSE(a.ComputeBoxIntersect(b, out));
	EXPECT_EQ(out, GeometryBox(7, 7, 7, 8, 8, 8));
	oCOBox3 const oa{oCMatrix4::Identity, a};
	EXPECT_TRUE(oa.Intersects(b));
	EXPECT_TRUE(oa.Intersects(oCOBox3{oCMatrix4::Identity, b}));
	EXPECT_FALSE(oa.Intersects(GeometryBox(1.01f, 0, 0, 2, 1, 1)));

	// Each axis takes the larger minimum and the smaller maximum: y gets max(0, -1) = 0 and min(1,
	// 0.5) = 0.5.
	EXPECT_TRUE(a.ComputeBoxIntersect(GeometryBox(0.5f, -1, 0.25f, 3, 0.5f, 0.75f), out));
	EXPECT_EQ(out, GeometryBox(0.5f, 0, 0.25f, 1, 0.5f, 0.75f));
}

TEST(GeometryBox, SegmentHalfSpaceAndCone)
{
	oCBox3 const b = GeometryBox(-1, -1, -1, 1, 1, 1);
	float t = -1;
	EXPECT_TRUE(b.IntersectsSegment(oCVec3(-3, 0, 0), oCVec3(3, 0, 0), t));
	// The hit is a fraction of the segment, not a distance: the box is entered after 2 of 6 units.
	EXPECT_FLOAT_EQ(t, 1.f / 3.f);
	EXPECT_FALSE(b.IntersectsSegment(oCVec3(-3, 2, 0), oCVec3(3, 2, 0)));
	// Through three points: normal (a − b) × (a − c) = (0, -1, 0) here, so
	// the negative side is y > 0.5 and the box reaches it; collinear points
	// give no plane.
	EXPECT_TRUE(b.IntersectsHalfSpace(oCVec3(0, 0.5f, 0), oCVec3(1, 0.5f, 0), oCVec3(0, 0.5f, 1)));
	// The plane now lies at y = 1.5, above the box, so no part of the box reaches its negative
	// side.
	EXPECT_FALSE(b.IntersectsHalfSpace(oCVec3(0, 1.5f, 0), oCVec3(1, 1.5f, 0), oCVec3(0, 1.5f, 1)));
	EXPECT_FALSE(b.IntersectsHalfSpace(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0)));
	// A cone pointing at the box and one pointing away.
	EXPECT_TRUE(b.IntersectsCone(oCVec3(0, 0, 5), oCVec3(0, 0, -1), 5, 0.3f));
	EXPECT_FALSE(b.IntersectsCone(oCVec3(0, 0, 5), oCVec3(0, 0, 1), 5, 0.3f));
}

TEST(GeometryBox, FormatListsBothCorners)
{
	oCString s;
	GeometryBox(0, 0, 0, 1, 2, 3).Format(s);
	EXPECT_STREQ(s.Sz(), "Min[0|0|0]  Max[1|2|3]");
	oCStringW w;
	GeometryBox(0, 0, 0, 1, 2, 3).Format(w);
	EXPECT_TRUE(w == oCStringW(L"Min[0|0|0]  Max[1|2|3]"));
}

TEST(GeometryBox2, SetOrExtendAndFootprint)
{
	oCBox2 b{};
	// An all-zero box counts as unset and is replaced by the square of half size 1 around x = 5, z
	// = 6. The height 9 plays no part.
	b.SetOrExtend(oCVec3(5, 9, 6), 1);
	EXPECT_EQ(b, (oCBox2{oCVec2(4, 5), oCVec2(6, 7)}));
	// This box has no width but does have a length, so it counts as set and is extended: 0.5 +
	// 0.25 moves only the x maximum, to 0.75.
	oCBox2 c{oCVec2(0, 0), oCVec2(0, 1)};
	c.SetOrExtend(oCVec3(0.5f, 0, 0.5f), 0.25f);
	EXPECT_EQ(c, (oCBox2{oCVec2(0, 0), oCVec2(0.75f, 1)}));

	oCBox3 const b3 = GeometryBox(1, 2, 3, 4, 5, 6);
	oCBox2 f;
	f.SetFromXZ(b3);
	EXPECT_EQ(f, (oCBox2{oCVec2(1, 3), oCVec2(4, 6)}));
	EXPECT_TRUE(f.EqualsXZ(b3));
}

TEST(GeometryBox2, SegmentsAndTriangles)
{
	oCBox2 const b{oCVec2(0, 0), oCVec2(2, 2)};
	struct SCase
	{
		oCVec2 a, c;
		bool bHit;
	};
	// Touching counts as a hit. The near miss follows y = x + 2.5, which is already at 2.5 when it
	// reaches x = 0, above the box top of 2.
	SCase const aCases[] = {
		{{0.5f, 0.5f}, {1.5f, 1.5f}, true}, // inside: step 1
		{{-1, 1}, {3, 1}, true},            // straight across
		{{-1, -1}, {3, 3}, true},           // through two corners
		{{-1, 1.5f}, {0.5f, 3}, false},     // across the corner region without entering
		{{-1, 3}, {3, 3}, false},           // both above
		{{2, -1}, {2, 3}, true},            // along the right edge
		{{1, 3}, {3, 1}, true},             // touching the corner (2, 2)
		{{2.5f, -1}, {3, 1}, false},
	};
	for (SCase const& c : aCases)
	{
		EXPECT_EQ(b.LineIntersects(c.a, c.c), c.bHit) << c.a.m_fX << "," << c.a.m_fY;
		// Swapping the end points must not change the answer.
		EXPECT_EQ(b.LineIntersects(c.c, c.a), c.bHit) << "reversed " << c.a.m_fX << "," << c.a.m_fY;
	}

	EXPECT_TRUE(b.TriangleIntersects(oCVec2(-10, -10), oCVec2(10, -10), oCVec2(0, 10)));  // holds the box
	EXPECT_TRUE(b.TriangleIntersects(oCVec2(0.5f, 0.5f), oCVec2(1, 0.5f), oCVec2(1, 1))); // within the box
	EXPECT_TRUE(b.TriangleIntersects(oCVec2(1, 1), oCVec2(5, 1), oCVec2(5, 5)));
	EXPECT_FALSE(b.TriangleIntersects(oCVec2(3, 3), oCVec2(5, 3), oCVec2(3, 5)));
	// The point lies on the line through the three corners, but a triangle without area contains
	// nothing.
	EXPECT_FALSE(_TriangleIntersects(oCVec2(0, 0), oCVec2(1, 1), oCVec2(2, 2), oCVec2(1, 1))); // degenerate
	// A point outside on two axes gets one bit for each, so the two results share none.
	EXPECT_EQ(_Classify(b, oCVec2(-1, 5)), 1u | 4u);
	EXPECT_EQ(_Classify(b, oCVec2(3, -1)), 2u | 8u);
}

TEST(GeometryOBox, ProximityContainmentAndFrames)
{
	oCOBox3 const o{oCMatrix4::Identity, GeometryBox(-1, -1, -1, 1, 1, 1)};
	struct SCase
	{
		oCVec3 c;
		bool bNear;
	};
	// The distance is measured to the nearest point of the box and compared as a square: (1.25, 0,
	// 1.25) gives 0.0625 + 0.0625 = 0.125, below 0.36.
	SCase const aCases[] = {
		{{0, 1.5f, 0}, true},       // 0.5 above the top face
		{{0, 1.7f, 0}, false},      // 0.7 above: the early test
		{{1.25f, 0, 1.55f}, false}, // 0.0625 + 0.3025 > 0.36: the Z offset counts
		{{1.25f, 0, 1.25f}, true},
		{{0, 0, 0}, true},
	};
	for (SCase const& c : aCases)
		EXPECT_EQ(o.GetProximity(c.c, 0.6f), c.bNear) << c.c.m_fX << " " << c.c.m_fY << " " << c.c.m_fZ;

	EXPECT_TRUE(o.ContainsPoint(oCVec3(1, 1, 1)));
	EXPECT_FALSE(o.ContainsPoint(oCVec3(1.01f, 0, 0)));
	// 0.5 + 0.5 just reaches the face and still counts as contained; 0.51 does not.
	EXPECT_TRUE(o.ContainsSphere(oCVec3(0.5f, 0, 0), 0.5f));
	EXPECT_FALSE(o.ContainsSphere(oCVec3(0.5f, 0, 0), 0.51f));

	// A box turned a quarter about Y, moved and scaled by 2.
	oCMatrix4 m;
	m.SetRotation(oCVec3(0, c_fHalfPi, 0));
	m.SetRight(m.GetRight() * 2.f);
	m.SetUp(m.GetUp() * 2.f);
	m.SetAt(m.GetAt() * 2.f);
	m.SetTranslation(oCVec3(10, 0, 0));
	oCOBox3 const t{m, GeometryBox(0, 0, 0, 1, 1, 3)};
	// Local sizes 1, 1, 3 double to 2, 2, 6, and the quarter turn swaps x and z.
	oCVec3 const ext = t.GetWorldExtent();
	EXPECT_NEAR(ext.m_fX, 6, 1e-5f);
	EXPECT_NEAR(ext.m_fY, 2, 1e-5f);
	EXPECT_NEAR(ext.m_fZ, 2, 1e-5f);
	oCVec3 const centre = t.ComputeWorldCenter();
	EXPECT_TRUE(t.ContainsPoint(centre));
	oCVec3 n;
	t.ComputeNearestPoint(oCVec3(100, 0.5f, -1), n);
	EXPECT_TRUE(t.ContainsPoint(n));
	float f = -1;
	EXPECT_TRUE(t.IntersectsSegment(centre + oCVec3(0, 10, 0), centre - oCVec3(0, 10, 0), &f));
	// The world height is 2, so the segment enters 1 above the centre, after 9 of its 20 units.
	EXPECT_NEAR(f, (10.f - 1.f) / 20.f, 1e-5f);

	oCOBox3 g = o;
	g.InflateWorld(0.5f);
	EXPECT_EQ(g.m_b3Box, GeometryBox(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f));
	// The offset goes into the transform's translation, not into the local box.
	g.Offset(oCVec3(1, 2, 3));
	EXPECT_EQ(g.m_m4Transform.GetTranslation(), oCVec3(1, 2, 3));
}
