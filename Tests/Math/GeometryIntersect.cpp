/*
 * Pins down the behaviour of the geometry queries with small inputs whose answers can be worked
 * out by hand: hits and misses, bounding volumes, distances, penetration depths and times of
 * impact. The tests share no state, so each one can be run or changed alone. Many cases sit
 * exactly on a boundary, such as a touching face, a tangent line or a shared end, because there
 * the choice between hit and miss is a convention that callers may rely on. Output variables are
 * often filled with an unlikely value first, which shows whether a failed query leaves them
 * untouched. Results that come out exactly in floating point are compared for equality, the others
 * within a tolerance.
 */
#include "Math/Geometry/oArc.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Vectors/oMatrix.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"

#include <gtest/gtest.h>

#include <cmath>

// Compares component by component, so a failure names the axis that is off. The tolerance is
// absolute and suits the small coordinates used here.
static void GeometryExpectNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tol);
	EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

TEST(GeometryIntersect, SegmentAgainstBoxSlabs)
{
	oCVec3 const mn(-1, -1, -1), mx(1, 1, 1);
	struct SCase
	{
		oCVec3 a, b;
		bool bHit;
		float t;
	};
	// The expected fraction is the entry point along a to b. From x = -3 to 3 the face x = -1 is 2
	// units into a length of 6, hence 1/3. In the corner case y leaves its slab at 4 / 6.1 =
	// 0.656, just before x enters its own at 2 / 3, so the intervals never overlap.
	SCase const aCases[] = {
		{{0, 0, 0}, {5, 0, 0}, true, 0.f},    // starting inside: fraction 0
		{{-2, 1, 0}, {2, 1, 0}, true, 0.25f}, // lying in a face plane
		{{3, 0, 0}, {1, 0, 0}, true, 1.f},    // ending exactly on a face
		{{-3, 0, 0}, {3, 0, 0}, true, 1.f / 3.f},
		{{0, 3, 0}, {0, -3, 0}, true, 1.f / 3.f}, // decreasing coordinate
		{{-3, 2, 0}, {3, 2, 0}, false, 0.f},
		{{3, 0, 0}, {2, 0, 0}, false, 0.f},      // stopping short
		{{-3, -3, 0}, {0, 3.1f, 0}, false, 0.f}, // passing a corner
	};
	for (SCase const& c : aCases)
	{
		// A value no hit can produce: on a miss it must still be there, so t is written on success
		// alone.
		float t = -7.f;
		EXPECT_EQ(oGeometry::SegmentIntersectsAABox(c.a, c.b, mn, mx, &t), c.bHit);
		if (c.bHit)
			EXPECT_NEAR(t, c.t, 1e-6f);
		else
			EXPECT_EQ(t, -7.f);
	}
	// A segment of zero length inside the box still counts as a hit, and the fraction output may
	// be left out.
	EXPECT_TRUE(oGeometry::SegmentIntersectsAABox(oCVec3(0, 0, 0), oCVec3(0, 0, 0), mn, mx));
}

TEST(GeometryIntersect, HalfSpacesAndCones)
{
	oCVec3 const mn(-1, -1, -1), mx(1, 1, 1);
	// The half-space is the side below the plane. The lowest face of the box is at y = -1, so a
	// plane at -1 merely touches it and gives false, while -0.999 cuts in and gives true.
	EXPECT_FALSE(oGeometry::AABoxIntersectsHalfSpace(mn, mx, oCVec3(0, 1, 0), -1.f));
	EXPECT_TRUE(oGeometry::AABoxIntersectsHalfSpace(mn, mx, oCVec3(0, 1, 0), -0.999f));
	// The three vectors lie on one line through the origin, so they define no plane, and the
	// answer is false.
	EXPECT_FALSE(oGeometry::AABoxIntersectsHalfSpace(mn, mx, oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCVec3(2, 2, 2)));
	EXPECT_TRUE(oGeometry::PointIsInNegativeHalfPlane(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 0.5f));

	// Apex exactly on the plane counts; a cone rising away does not.
	EXPECT_TRUE(oGeometry::ConeIntersectsHalfSpace(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2, 0.5f, oCVec3(0, 1, 0), 0));
	EXPECT_FALSE(oGeometry::ConeIntersectsHalfSpace(oCVec3(0, 1, 0), oCVec3(0, 1, 0), 2, 0.5f, oCVec3(0, 1, 0), 0));
	// Lying on its side 1 above the plane: its base rim of radius 2·tan(1) dips below.
	EXPECT_TRUE(oGeometry::ConeIntersectsHalfSpace(oCVec3(0, 1, 0), oCVec3(1, 0, 0), 2, 1.f, oCVec3(0, 1, 0), 0));
	// The same sideways cone with a narrower angle: its rim radius is 2·tan(0.2), about 0.41, so
	// it stays about 0.59 above the plane.
	EXPECT_FALSE(oGeometry::ConeIntersectsHalfSpace(oCVec3(0, 1, 0), oCVec3(1, 0, 0), 2, 0.2f, oCVec3(0, 1, 0), 0));

	// The cone for the checks below has its apex at the origin, opens along +Z, is 5 high and has
	// a half-angle of 0.4, which gives a radius of about 0.42 per unit of z.
	oCVec3 const apex(0, 0, 0), dir(0, 0, 1);
	EXPECT_TRUE(oGeometry::SphereIntersectsCone(apex, 0.1f, apex, dir, 5, 0.4f));           // at the apex
	EXPECT_FALSE(oGeometry::SphereIntersectsCone(oCVec3(0, 0, -5), 1, apex, dir, 5, 0.4f)); // far behind
	EXPECT_TRUE(oGeometry::SphereIntersectsCone(oCVec3(0, 0, 3), 0.1f, apex, dir, 5, 0.4f));
	// The centre is past the base at z = 5, but the sphere reaches down to 4.9.
	EXPECT_TRUE(oGeometry::SphereIntersectsCone(oCVec3(0, 0, 5.5f), 0.6f, apex, dir, 5, 0.4f)); // over the base
	// The centre is 3·cos(0.4) - 2·sin(0.4), about 1.98, from the side of the cone, so a radius of
	// 0.5 misses and 2.5 hits.
	EXPECT_FALSE(oGeometry::SphereIntersectsCone(oCVec3(3, 0, 2), 0.5f, apex, dir, 5, 0.4f));
	EXPECT_TRUE(oGeometry::SphereIntersectsCone(oCVec3(3, 0, 2), 2.5f, apex, dir, 5, 0.4f));
	EXPECT_TRUE(oGeometry::AABoxIntersectsCone(oCVec3(-0.5f, -0.5f, 2), oCVec3(0.5f, 0.5f, 3), apex, dir, 5, 0.4f));
	// At z = 3 the cone is about 1.27 wide from its axis, far short of a box that starts at x = y
	// = 4.
	EXPECT_FALSE(oGeometry::AABoxIntersectsCone(oCVec3(4, 4, 2), oCVec3(5, 5, 3), apex, dir, 5, 0.4f));
	EXPECT_FALSE(oIntersect::AABox_Cone(oCVec3(-1, -1, -1), oCVec3(1, 1, 1), apex, dir, 5, 0.4f));
}

TEST(GeometryIntersect, BoundingVolumes)
{
	oCVec3 c;
	float r = 0;
	// At 45 degrees and height 1 the base radius is 1 too, so the sphere around the base centre
	// passes through both the rim and the apex.
	oGeometry::ComputeConeBoundingSphere(oCVec3(0, 0, 0), oCVec3(0, 0, 1), 1, c_fPi / 4.f, c, r);
	EXPECT_NEAR(r, 1.f, 1e-5f);
	GeometryExpectNear(c, oCVec3(0, 0, 1));

	oCVec3 mn, mx;
	// Height 2 at 45 degrees gives a base radius of 2. Across the axis the box spans the apex
	// position ± 2, and along Y it runs from the apex at 2 to the base at 4.
	oGeometry::ComputeConeBoundingAABox(oCVec3(1, 2, 3), oCVec3(0, 1, 0), 2, c_fPi / 4.f, mn, mx);
	GeometryExpectNear(mn, oCVec3(-1, 2, 1));
	GeometryExpectNear(mx, oCVec3(3, 4, 5));

	oCMatrix4 m;
	m.SetTranslation(oCVec3(0, 1, 0));
	// The cylinder runs along the local Y axis from -1 to 3. The translation by 1 moves that to 0
	// to 4, and the radius of 0.5 bounds x and z.
	oGeometry::ComputeCylinderBoundingAABox(m, -1, 3, 0.5f, mn, mx);
	GeometryExpectNear(mn, oCVec3(-0.5f, 0, -0.5f));
	GeometryExpectNear(mx, oCVec3(0.5f, 4, 0.5f));

	// The diagonal (2, 4, 4) has length 6, so the radius is 3.
	oGeometry::ComputeAABoxBoundingSphere(oCVec3(0, 0, 0), oCVec3(2, 4, 4), c, r);
	EXPECT_EQ(c, oCVec3(1, 2, 2));
	EXPECT_FLOAT_EQ(r, 3.f);
}

TEST(GeometryIntersect, RitterSphereEnclosesEveryPoint)
{
	oCVec3 const two[2] = {oCVec3(0, 0, 0), oCVec3(2, 0, 0)};
	oCVec3 c(9, 9, 9);
	float r = -1;
	oGeometry::ComputePointsBoundingSphere(two, 2, c, r);
	EXPECT_EQ(c, oCVec3(1, 0, 0));
	EXPECT_EQ(r, 1.f);

	// No point: the outputs stay as they were (nothing is read).
	c = oCVec3(9, 9, 9);
	r = -1;
	oGeometry::ComputePointsBoundingSphere(nullptr, 0, c, r);
	EXPECT_EQ(c, oCVec3(9, 9, 9));
	EXPECT_EQ(r, -1.f);
	oCVec2 c2(5, 5);
	oGeometry::ComputePointsBoundingCircleXZ(nullptr, 0, c2, r);
	EXPECT_EQ(c2, oCVec2(5, 5));

	// A single point gives a sphere of radius 0 centred on it.
	oGeometry::ComputePointsBoundingSphere(two + 1, 1, c, r);
	EXPECT_EQ(c, oCVec3(2, 0, 0));
	EXPECT_EQ(r, 0.f);

	oCRandom rnd(7);
	oCVec3 cloud[200];
	for (oCVec3& p : cloud)
		p = oCVec3(rnd.GetFloatAroundZero(5), rnd.GetFloatAroundZero(2), rnd.GetFloatAroundZero(3));
	oGeometry::ComputePointsBoundingSphere(cloud, 200, c, r);
	for (oCVec3 const& p : cloud)
		EXPECT_LE(p.GetSquareDistance(c), r * r + 1e-4f);
	// Half-extents of 5, 2 and 3 put a box corner sqrt(38), about 6.16, from the centre. With the
	// factor 1.2 the limit is about 7.4, which rejects a sphere that encloses the points but is
	// far too large.
	EXPECT_LT(r, std::sqrt(25.f + 4.f + 9.f) * 1.2f); // near the optimum, not merely enclosing

	float h = 0;
	oGeometry::ComputePointsBoundingCylinder(cloud, 200, c, r, h);
	for (oCVec3 const& p : cloud)
	{
		// The cylinder is upright: its radius is measured in x and z, c.m_fY is the middle of its
		// height and h is the full height, hence the half below.
		EXPECT_LE(std::hypot(p.m_fX - c.m_fX, p.m_fZ - c.m_fZ), r + 1e-4f);
		EXPECT_LE(std::fabs(p.m_fY - c.m_fY), h * 0.5f + 1e-5f);
	}
}

TEST(GeometryIntersect, SpheresAndLines)
{
	oCVec3 const o(0, 0, 0);
	// The line passes at y = 1, tangent to the unit sphere. Touching counts as a hit, and both
	// parameters must then be exactly equal.
	EXPECT_TRUE(oGeometry::LineIntersectsSphere(oCVec3(-5, 1, 0), oCVec3(1, 0, 0), o, 1));
	float t0 = 0, t1 = 0;
	EXPECT_TRUE(oGeometry::LineIntersectsSphere(oCVec3(-5, 1, 0), oCVec3(1, 0, 0), o, 1, t0, t1));
	EXPECT_EQ(t0, t1);
	EXPECT_FALSE(oGeometry::LineIntersectsSphere(oCVec3(-5, 1.1f, 0), oCVec3(1, 0, 0), o, 1, t0, t1));
	// Swapping the two vectors flips the answer, so their order matters.
	EXPECT_TRUE(oGeometry::SegmentIntersectsSphere(oCVec3(0.5f, 0, 0), oCVec3(3, 0, 0), o, 1));
	EXPECT_FALSE(oGeometry::SegmentIntersectsSphere(oCVec3(3, 0, 0), oCVec3(0.5f, 0, 0), o, 1));

	// Both outputs: exit then entry.
	oCVec3 h1, h2;
	EXPECT_TRUE(oIntersect::LineSphere(oCVec3(-3, 0, 0), oCVec3(3, 0, 0), o, 1, &h1, &h2));
	GeometryExpectNear(h1, oCVec3(1, 0, 0));
	GeometryExpectNear(h2, oCVec3(-1, 0, 0));
	// Without the single nearest-point output, a segment must get as far as the exit point to
	// count. This one passes the entry at x = -1 but ends before the exit at x = 1, whereas the
	// next one starts inside and leaves.
	EXPECT_FALSE(oIntersect::LineSphere(oCVec3(-3, 0, 0), oCVec3(0, 0, 0), o, 1, &h1, &h2)); // ends inside
	EXPECT_TRUE(oIntersect::LineSphere(oCVec3(0, 0, 0), oCVec3(3, 0, 0), o, 1));
	EXPECT_FALSE(oIntersect::LineSphere(oCVec3(3, 0, 0), oCVec3(0, 0, 0), o, 1));

	// One output: the segment's point nearest the centre, always written on
	// success. Beyond the start of a segment leading away from the sphere
	// there is no hit; a start inside the sphere is the hit.
	oCVec3 const unset(42, 42, 42);
	oCVec3 h = unset;
	EXPECT_TRUE(oIntersect::LineSphere(oCVec3(-3, 0.5f, 0), oCVec3(3, 0.5f, 0), o, 1, &h));
	GeometryExpectNear(h, oCVec3(0, 0.5f, 0));
	h = unset;
	EXPECT_FALSE(oIntersect::LineSphere(oCVec3(2, 0, 0), oCVec3(5, 0, 0), o, 1, &h));
	EXPECT_EQ(h, unset);
	EXPECT_TRUE(oIntersect::LineSphere(oCVec3(0.5f, 0, 0), oCVec3(5, 0, 0), o, 1, &h));
	EXPECT_EQ(h, oCVec3(0.5f, 0, 0));
	// The point is sqrt(3) from the centre, well within the radius of 5, yet a segment without
	// length is refused before that matters.
	EXPECT_FALSE(oIntersect::LineSphere(oCVec3(1, 1, 1), oCVec3(1, 1, 1), o, 5, &h)); // no length
}

TEST(GeometryIntersect, PointsConesAndBoxes)
{
	oCVec3 const mn(-1, -1, -1), mx(1, 1, 1);
	EXPECT_EQ(oGeometry::ComputePointDistanceToAAbox(oCVec3(0.5f, 0, 0), mn, mx), 0.f);
	EXPECT_EQ(oGeometry::ComputePointDistanceToAAbox(oCVec3(3, 0, 0), mn, mx), 2.f);
	// The point is 2 outside on both x and y, so the squared distance is 4 + 4.
	EXPECT_EQ(oGeometry::ComputePointSquareDistanceToAAbox(oCVec3(3, 3, 0), mn, mx), 8.f);
	// Penetration is positive inside, as the distance to the nearest face (x = 1 here), and
	// negative outside.
	EXPECT_EQ(oGeometry::ComputePointPenetrationInAAbox(oCVec3(0.5f, 0, 0), mn, mx), 0.5f);
	EXPECT_EQ(oGeometry::ComputePointPenetrationInAAbox(oCVec3(3, 0, 0), mn, mx), -2.f);

	// This cone has its apex at the origin and opens along +Y. At 45 degrees its radius at height
	// y equals y, which makes the limits below easy to check.
	float const a = c_fPi / 4.f;
	EXPECT_TRUE(oGeometry::PointIsInAACone(oCVec3(0.5f, 1, 0), a, 2));
	EXPECT_FALSE(oGeometry::PointIsInAACone(oCVec3(1.5f, 1, 0), a, 2));
	EXPECT_FALSE(oGeometry::PointIsInAACone(oCVec3(0, 2.5f, 0), a, 2));
	// The last argument is a margin that widens the cone on its sides and past its apex. With an
	// angle of 0 the margin alone makes up the radius.
	EXPECT_TRUE(oGeometry::PointIsInAACone(oCVec3(0, -0.05f, 0), a, 2, 0.1f));
	EXPECT_TRUE(oGeometry::PointIsInAACone(oCVec3(1.05f, 1, 0), a, 2, 0.1f));
	EXPECT_TRUE(oGeometry::PointIsInAACone(oCVec3(0.05f, 1, 0), 0.f, 2, 0.1f));
	// The base at y = 2 is 0.5 away and the side 1.5·sin(45°), about 1.06, so the smaller distance
	// wins.
	EXPECT_NEAR(oGeometry::ComputePointPenetrationInAACone(oCVec3(0, 1.5f, 0), a, 2), 0.5f, 1e-6f);
	EXPECT_NEAR(oGeometry::ComputePointPenetrationInAACone(oCVec3(0, -1, 0), a, 2), -1.f, 1e-6f);
	EXPECT_NEAR(oGeometry::ComputePointPenetrationInAACone(oCVec3(0, 3, 0), a, 2), -1.f, 1e-6f);
	// Nearer the side: the distance to the lateral surface.
	oCVec3 n;
	// The horizontal gap to the side is 1 - 0.5 = 0.5, and measured at right angles to the slope
	// it shrinks by cos(45°). The normal points out of the cone, so it tilts downwards.
	float const d = oGeometry::ComputePointPenetrationAndNormalInAACone(oCVec3(0.5f, 1, 0), a, 2, n);
	EXPECT_NEAR(d, 0.5f * std::sqrt(0.5f), 1e-5f);
	GeometryExpectNear(n, oCVec3(std::sqrt(0.5f), -std::sqrt(0.5f), 0));
	// Only 0.1 below the base, so the normal switches from the side to the base direction.
	oGeometry::ComputePointPenetrationAndNormalInAACone(oCVec3(0, 1.9f, 0), a, 2, n);
	EXPECT_EQ(n, oCVec3(0, 1, 0));
	oGeometry::ComputePointPenetrationAndNormalInAACone(oCVec3(0, -1, 0), a, 2, n);
	EXPECT_EQ(n, oCVec3(0, -1, 0));
}

TEST(GeometryIntersect, PlanesAndSegmentPairs)
{
	oCVec3 p(7, 7, 7);
	EXPECT_TRUE(oGeometry::Compute3PlanesIntersection(oCVec3::UnitX, 1, oCVec3::UnitY, 2, oCVec3::UnitZ, 3, p));
	EXPECT_EQ(p, oCVec3(1, 2, 3));
	p = oCVec3(7, 7, 7);
	// Two parallel planes share no point with the third, so the call fails and p keeps its old
	// value.
	EXPECT_FALSE(oGeometry::Compute3PlanesIntersection(oCVec3::UnitX, 1, oCVec3::UnitX, 2, oCVec3::UnitZ, 3, p));
	EXPECT_EQ(p, oCVec3(7, 7, 7));

	float d = -1;
	oCVec3 pa, pb;
	EXPECT_TRUE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(-1, 0, 0), oCVec3(1, 0, 0),
		oCVec3(0, -1, 0), oCVec3(0, 1, 0), d, pa,
		pb));
	EXPECT_NEAR(d, 0.f, 1e-6f);
	GeometryExpectNear(pa, oCVec3(0, 0, 0));
	GeometryExpectNear(pb, oCVec3(0, 0, 0));
	// Skew segments one above the other.
	EXPECT_TRUE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(-1, 0, 0), oCVec3(1, 0, 0),
		oCVec3(0.5f, 2, -1), oCVec3(0.5f, 2, 1), d,
		pa, pb));
	// The segments cross in plan at x = 0.5, z = 0, and just the height difference of 2 remains.
	EXPECT_NEAR(d, 2.f, 1e-5f);
	GeometryExpectNear(pa, oCVec3(0.5f, 0, 0));
	// Clamped beyond an end.
	EXPECT_TRUE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(0, 0, 0), oCVec3(1, 0, 0),
		oCVec3(3, 1, -1), oCVec3(3, 1, 1), d, pa,
		pb));
	GeometryExpectNear(pa, oCVec3(1, 0, 0));
	GeometryExpectNear(pb, oCVec3(3, 1, 0));
	// Collinear and overlapping: false, both points at the origin.
	pa = pb = oCVec3(5, 5, 5);
	EXPECT_FALSE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(0, 1, 0), oCVec3(2, 1, 0),
		oCVec3(1, 1, 0), oCVec3(3, 1, 0), d, pa,
		pb));
	EXPECT_EQ(pa, oCVec3::Null);
	EXPECT_EQ(pb, oCVec3::Null);
	// Parallel, one beyond the other.
	EXPECT_TRUE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(0, 0, 0), oCVec3(1, 0, 0),
		oCVec3(3, 0, 0), oCVec3(2, 0, 0), d, pa,
		pb));
	// The second segment runs backwards, from 3 to 2, so its nearest point is its end rather than
	// its start.
	EXPECT_EQ(pa, oCVec3(1, 0, 0));
	EXPECT_EQ(pb, oCVec3(2, 0, 0));
	EXPECT_FLOAT_EQ(d, 1.f);
	// A first segment of zero length has no direction and is refused.
	EXPECT_FALSE(oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3(0, 0, 0), oCVec3(0, 0, 0),
		oCVec3(3, 0, 0), oCVec3(2, 0, 0), d, pa,
		pb));
}

TEST(GeometryIntersect, TwoDimensionalAndCircles)
{
	oCVec2 p;
	EXPECT_TRUE(oIntersect::LineLine(oCVec2(0, 0), oCVec2(1, 1), oCVec2(1, 1), oCVec2(2, 0), p)); // shared end
	EXPECT_EQ(p, oCVec2(1, 1));
	EXPECT_FALSE(oIntersect::LineLine(oCVec2(0, 0), oCVec2(1, 0), oCVec2(0, 1), oCVec2(1, 1), p));
	EXPECT_TRUE(oIntersect::LineLine(oCVec2(0, 0), oCVec2(2, 2), oCVec2(0, 2), oCVec2(2, 0), p));
	EXPECT_EQ(p, oCVec2(1, 1));
	// The first segment stops at 0.9, just short of the crossing at (1, 1).
	EXPECT_FALSE(oIntersect::LineLine(oCVec2(0, 0), oCVec2(0.9f, 0.9f), oCVec2(0, 2), oCVec2(2, 0), p));

	// Moving along −X from x = 3 onto the vertical segment x = 1.
	float const t = oIntersect::ComputeTimeOfImpact(oCVec2(3, 0), oCVec2(-4, 0), oCVec2(1, -1), oCVec2(0, 2), 0);
	// The point has 2 units to go and moves 4 per unit of time. The segment is given as a start
	// and an extent, not as two ends.
	EXPECT_FLOAT_EQ(t, 0.5f);
	// At y = 5 the path misses the segment, and the result 1 stands for the whole move without
	// impact.
	EXPECT_EQ(oIntersect::ComputeTimeOfImpact(oCVec2(3, 5), oCVec2(-4, 0), oCVec2(1, -1), oCVec2(0, 2), 0), 1.f);

	float t0 = 7, t1 = 7;
	// A move of 0.001 is too short to sweep: the call returns false and leaves the times alone,
	// even though the circles already overlap.
	EXPECT_FALSE(oGeometryXZ::SweepCircleCircle(oCVec3(0, 0, 0), 1, oCVec3(0.001f, 0, 0), oCVec3(0.5f, 0, 0), 1,
		t0, t1));
	EXPECT_EQ(t0, 7.f);
	EXPECT_TRUE(oGeometryXZ::SweepCircleCircle(oCVec3(0, 0, 0), 1, oCVec3(1, 0, 0), oCVec3(5, 0, 0), 1, t0, t1));
	// The centres start 5 apart and the circles touch at a distance of 2, so contact begins after
	// 3 units and ends after 7. The times are not limited to 1.
	EXPECT_FLOAT_EQ(t0, 3.f);
	EXPECT_FLOAT_EQ(t1, 7.f);

	float ft = 0;
	// The segment crosses the circle's plane halfway, 2 from the centre and so on the ring. The
	// normal has length 3, so it need not be a unit vector.
	EXPECT_TRUE(oIntersect::LineCircle(oCVec3(2, 5, 0), oCVec3(2, -5, 0), oCVec3::Null, oCVec3(0, 3, 0), 2, 0.1f, ft));
	EXPECT_FLOAT_EQ(ft, 0.5f);
	// Passing through the inside of the circle, 1 from the centre, is no hit: the curve is tested,
	// not the disc. Nor is a segment that lies in the plane, as next.
	EXPECT_FALSE(oIntersect::LineCircle(oCVec3(1, 5, 0), oCVec3(1, -5, 0), oCVec3::Null, oCVec3(0, 1, 0), 2, 0.1f, ft));
	EXPECT_FALSE(oIntersect::LineCircle(oCVec3(1, 0, 0), oCVec3(3, 0, 0), oCVec3::Null, oCVec3(0, 1, 0), 2, 0.1f, ft));

	// The quarter arc from the cosine axis X (0) to the sine axis Z (π/2).
	oCOArc3 const arc(oCVec3::Null, oCVec3::UnitX, oCVec3::UnitZ, 2, 0, c_fHalfPi);
	// The crossing at (1.4, 1.4) is about 1.98 from the centre, within the tolerance of 0.1 around
	// radius 2, and at 45 degrees. The mirrored one is at 135 degrees, past the end of the arc.
	EXPECT_TRUE(oIntersect::LineArc(oCVec3(1.4f, 5, 1.4f), oCVec3(1.4f, -5, 1.4f), arc, 0.1f, ft));
	EXPECT_FALSE(oIntersect::LineArc(oCVec3(-1.4f, 5, 1.4f), oCVec3(-1.4f, -5, 1.4f), arc, 0.1f, ft));
}
