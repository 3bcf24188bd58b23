/*
 * Checks polylines, polylines with a width per point, and arcs against values worked out by hand.
 * A polyline keeps its total length alongside its points, so many tests edit or load a line and
 * then compare that length with one summed afresh from the segments. A place on a line is a
 * segment index plus a ratio within that segment, which gives a joint two valid forms, and the
 * tests fix which form each operation returns. Empty lines, single points and failed calls are
 * covered too, including whether their outputs are written. The serialization tests write to a
 * field stream, rewind it and read it back through the same call.
 */
#include "Math/Geometry/oLine3d.h"
#include "Math/Geometry/oThickLine.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

// The tolerance is absolute and can be loosened for results that pass through trigonometry or a
// rotation.
static void GeometryLineNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tol);
	EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// Builds the line through AddPoint, so the length is kept up to date the same way as in normal
// use, and returns it by value.
static oCLine3d GeometryLine(std::initializer_list<oCVec3> points)
{
	oCLine3d l;
	for (oCVec3 const& p : points)
		l.AddPoint(p);
	return l;
}

// Sums the segments without using the stored length, so it can expose a stale one. Writing i + 1 <
// count rather than i < count - 1 keeps an empty line from wrapping the unsigned count around.
static float GeometryLineLength(oCLine3d const& l)
{
	float f = 0;
	for (unsigned i = 0; i + 1 < l.GetPointsCount(); ++i)
		f += l.ComputeSegmentNorm(i);
	return f;
}

TEST(GeometryLine, CachedLengthFollowsEveryEdit)
{
	// Each edit, then the length must match the points and the mid point must
	// be the one halfway along (not the first point a stale cache gives).
	oCLine3d l;
	l.AddPoint(oCVec3(0, 0, 0));
	l.AddPoint(oCVec3(4, 0, 0));
	EXPECT_EQ(l.GetTotalLength(), 4.f);
	GeometryLineNear(l.LerpPositionOnLine(0.5f), oCVec3(2, 0, 0));
	// The new point makes two segments of equal length, sqrt(8) each, so halfway along is exactly
	// that point.
	l.InsertPoint(1, oCVec3(2, 2, 0));
	EXPECT_FLOAT_EQ(l.GetTotalLength(), GeometryLineLength(l));
	GeometryLineNear(l.LerpPositionOnLine(0.5f), oCVec3(2, 2, 0));
	l.Translate(oCVec3(1, 1, 1));
	EXPECT_FLOAT_EQ(l.GetTotalLength(), GeometryLineLength(l));
	GeometryLineNear(l.LerpPositionOnLine(0.5f), oCVec3(3, 3, 1));
	oCQuaternion q;
	q.SetFromAxisAngle(oCVec3::UnitY, c_fHalfPi);
	// The rotation is about the middle point itself, so the halfway position must not move.
	l.Rotate(oCVec3(3, 3, 1), q);
	EXPECT_FLOAT_EQ(l.GetTotalLength(), GeometryLineLength(l));
	GeometryLineNear(l.LerpPositionOnLine(0.5f), oCVec3(3, 3, 1), 1e-4f);
	l.SetPoint(0, oCVec3(-10, 3, 1));
	EXPECT_FLOAT_EQ(l.GetTotalLength(), GeometryLineLength(l));
	l.RemovePoint(0);
	EXPECT_FLOAT_EQ(l.GetTotalLength(), GeometryLineLength(l));

	oCLine3d c;
	// Closing the circle repeats the first point, hence 65 points for 64 segments. The perimeter
	// of the polygon is about 0.0025 short of 2π, within the tolerance below.
	c.SetAsCircle(1, 64, oCVec3::Null, oCVec3::UnitX, oCVec3::UnitZ, true);
	EXPECT_EQ(c.GetPointsCount(), 65u);
	EXPECT_FLOAT_EQ(c.GetTotalLength(), GeometryLineLength(c));
	EXPECT_NEAR(c.GetTotalLength(), c_f2Pi, 0.01f);
	// Halfway round lies opposite the start, so this circle starts on the +Z side.
	GeometryLineNear(c.LerpPositionOnLine(0.5f), oCVec3(0, 0, -1), 1e-4f);

	oCLine3d copy;
	copy.CopyFrom(c);
	EXPECT_EQ(copy.GetTotalLength(), c.GetTotalLength());
	// Clearing must reset the stored length along with the points.
	copy.Clear();
	EXPECT_EQ(copy.GetTotalLength(), 0.f);
	EXPECT_EQ(copy.GetPointsCount(), 0u);
}

TEST(GeometryLine, SinglePointAndEmptyLines)
{
	// One point makes no segment: lengths are 0 and each position falls back to the point itself.
	oCLine3d const one = GeometryLine({oCVec3(1, 2, 3)});
	EXPECT_EQ(one.ComputeLengthFromPosition(oCLine3dPosition(0, 0.5f)), 0.f);
	EXPECT_EQ(one.ComputePositionAtLength(5), oCVec3(1, 2, 3));
	EXPECT_EQ(one.ComputePositionAtLength(-5), oCVec3(1, 2, 3));
	// Without a segment there is no direction to return, and +Z serves as the default.
	EXPECT_EQ(one.LerpAtOnLine(0.5f), oCVec3(0, 0, 1));
	oCTVector<oCVec3> out;
	one.ComputeCatmullRomPoints(oCVec3::Null, oCVec3::Null, 10, out);
	ASSERT_EQ(out.GetLength(), 1u);
	EXPECT_EQ(out[0], oCVec3(1, 2, 3));
	oCVec3 p(7, 7, 7);
	// The largest float means that nothing was found, and the output point is left as it was.
	EXPECT_EQ(one.GetNearestPoint(oCVec3(), p), 3.4028235e38f);
	EXPECT_EQ(p, oCVec3(7, 7, 7));

	oCLine3d const none;
	EXPECT_EQ(none.ComputePositionAtLength(1), oCVec3::Null);
	EXPECT_EQ(none.ComputePosition(oCLine3dPosition()), oCVec3::Null);
	unsigned i = 99;
	EXPECT_EQ(none.GetNearestControlPoint(oCVec3(), i), 3.4028235e38f);
	EXPECT_EQ(i, 99u);
	EXPECT_FALSE(none.IsPointInsideClosedPolygon(oCVec3()));
	oCBox3 b{oCVec3(1, 1, 1), oCVec3(2, 2, 2)};
	none.ComputeBoundingBox(b);
	// Unlike the nearest-point queries, the bounding box overwrites its output, so an empty line
	// gives a box collapsed at the origin rather than the old values.
	EXPECT_EQ(b, (oCBox3{oCVec3::Null, oCVec3::Null}));
	oCVec3 n(5, 5, 5);
	EXPECT_FALSE(none.TryToComputeSegmentNormalXZ(0, n));
	EXPECT_EQ(n, oCVec3(5, 5, 5));
}

TEST(GeometryLine, PositionsAndLengths)
{
	// Segments of length 2 and 4, 6 in total. The expected values below follow from these.
	oCLine3d const l = GeometryLine({oCVec3(0, 0, 0), oCVec3(2, 0, 0), oCVec3(2, 0, 4)});
	EXPECT_EQ(l.GetTotalLength(), 6.f);
	EXPECT_EQ(l.ComputePositionAtLength(100), oCVec3(2, 0, 4));
	// Lengths outside the line are clamped to its ends.
	EXPECT_EQ(l.ComputePositionAtLength(-1), oCVec3(0, 0, 0));
	GeometryLineNear(l.ComputePositionAtLength(3), oCVec3(2, 0, 1));
	// The whole first segment plus half of the second: 2 + 0.5·4.
	EXPECT_EQ(l.ComputeLengthFromPosition(oCLine3dPosition(1, 0.5f)), 4.f);
	EXPECT_EQ(l.ComputePosition(oCLine3dPosition(1, 0.25f)), oCVec3(2, 0, 1));
	// This returns the direction of the segment, not a position: 0.1·6 = 0.6 is still on the first
	// segment, and 0.9·6 = 5.4 is on the second.
	EXPECT_EQ(l.LerpAtOnLine(0.1f), oCVec3(1, 0, 0));
	EXPECT_EQ(l.LerpAtOnLine(0.9f), oCVec3(0, 0, 1));
	EXPECT_EQ(l.LerpAtOnLine(5.f), oCVec3(0, 0, 1)); // the last segment
	// A negative ratio gives the last segment as well, not the first.
	EXPECT_EQ(l.LerpAtOnLine(-0.1f), oCVec3(0, 0, 1));
	EXPECT_FLOAT_EQ(l.ComputeLerpFromPointIndex(1), 1.f / 3.f);
	EXPECT_EQ(l.ComputeLerpFromPointIndex(2), 1.f);

	// Tangents: central differences blended along the segment.
	GeometryLineNear(l.ComputeTangentLerp(oCLine3dPosition(0, 0)), oCVec3(1, 0, 0));
	// At the joint the tangent is the direction from the previous point to the next one, (2, 0, 4)
	// normalized. Both forms of the joint must agree on it, or the tangent would jump there.
	oCVec3 const diag = oCVec3(2, 0, 4).GetNormalized();
	GeometryLineNear(l.ComputeTangentLerp(oCLine3dPosition(0, 1)), diag);
	GeometryLineNear(l.ComputeTangentLerp(oCLine3dPosition(1, 0)), diag);
	GeometryLineNear(l.ComputeTangentLerp(oCLine3dPosition(1, 1)), oCVec3(0, 0, 1));
	// The blend of the two unit tangents is not normalized again, so it is a little shorter than
	// 1.
	GeometryLineNear(l.ComputeTangentLerp(oCLine3dPosition(1, 0.5f)), (diag + oCVec3(0, 0, 1)) * 0.5f);

	oCLine3d s;
	s.SetAsStraightLine(oCVec3(1, 1, 1), oCVec3(5, -3, 2), 4);
	// Four segments need five points. With a count of 0 just the start point remains.
	ASSERT_EQ(s.GetPointsCount(), 5u);
	EXPECT_EQ(s.GetPoint(0), oCVec3(1, 1, 1));
	GeometryLineNear(s.GetPoint(4), oCVec3(5, -3, 2));
	EXPECT_NEAR(s.GetTotalLength(), (oCVec3(5, -3, 2) - oCVec3(1, 1, 1)).GetNorm(), 1e-5f);
	s.SetAsStraightLine(oCVec3(1, 1, 1), oCVec3(5, -3, 2), 0);
	EXPECT_EQ(s.GetPointsCount(), 1u);

	// Inverts a copy, as l is const. The order changes and the length does not.
	oCLine3d inv = l;
	inv.InvertPointsOrder();
	EXPECT_EQ(inv.GetPoint(0), oCVec3(2, 0, 4));
	EXPECT_EQ(inv.GetPoint(2), oCVec3(0, 0, 0));
	EXPECT_EQ(inv.GetTotalLength(), 6.f);
}

TEST(GeometryLine, MovingAPosition)
{
	// Segments of length 2, 2 and 4, so the same distance is a different change of ratio on the
	// last one.
	oCLine3d const l = GeometryLine({oCVec3(0, 0, 0), oCVec3(2, 0, 0), oCVec3(2, 0, 2), oCVec3(2, 0, 6)});
	struct SCase
	{
		oCLine3dPosition from;
		float d;
		oCLine3dPosition to;
		// The expected return value: true when the move reaches or is cut off by an end of the
		// line.
		bool bStopped;
	};
	// From {0, 0} a move of 3 uses up the 2 of the first segment and then 1 of the next 2, giving
	// {1, 0.5}. Landing on a joint gives the start of the later segment when going forward and the
	// end of the earlier one when going backward.
	SCase const aCases[] = {
		{{0, 0}, 1, {0, 0.5f}, false},
		{{1, 0.5f}, 1, {2, 0}, false}, // exactly the rest of a middle segment
		{{2, 0.5f}, 2, {2, 1}, true},  // exactly the rest of the last one
		{{0, 0.5f}, 100, {2, 1}, true},
		{{0, 0}, 3, {1, 0.5f}, false},
		{{2, 1}, 0, {2, 1}, false}, // a move of 0 goes backward: nothing moves
		{{1, 0.5f}, 0, {1, 0.5f}, false},
		{{2, 0.5f}, -1, {2, 0.25f}, false},
		{{2, 0}, -1, {1, 0.5f}, false},
		{{1, 0.5f}, -1, {0, 1}, false},  // back onto a joint: the earlier segment's end
		{{2, 0.25f}, -1, {1, 1}, false}, // ends exactly on a joint: the earlier segment's end
		{{1, 0}, 0, {0, 1}, false},      // a move of 0 from lerp 0
		{{0, 0}, 0, {0, 0}, true},
		{{2, 0.5f}, -100, {0, 0}, true},
	};
	for (SCase const& c : aCases)
	{
		oCLine3dPosition p = c.from;
		// Positive distances go through the forward-only method, while zero and negative ones use
		// the signed method.
		bool const b = c.d > 0 ? l.MoveForwardLinear(p, c.d) : l.MoveLinear(p, c.d);
		EXPECT_EQ(b, c.bStopped) << c.from.m_uSegmentIndex << "/" << c.from.m_fLerp << " by " << c.d;
		EXPECT_EQ(p.m_uSegmentIndex, c.to.m_uSegmentIndex) << c.from.m_uSegmentIndex << " by " << c.d;
		EXPECT_NEAR(p.m_fLerp, c.to.m_fLerp, 1e-6f) << c.from.m_uSegmentIndex << " by " << c.d;
	}
	oCLine3dPosition e(2, 1);
	// A forward move of 0 at the very end reports a stop, whereas the signed move of 0 in the
	// table does not.
	EXPECT_TRUE(l.MoveForwardLinear(e, 0));
	oCLine3dPosition m(1, 0.5f);
	// The forward-only method ignores a negative distance: the position stays and no stop is
	// reported.
	EXPECT_FALSE(l.MoveForwardLinear(m, -3));
	EXPECT_EQ(m, oCLine3dPosition(1, 0.5f));
}

TEST(GeometryLine, NearestPoints)
{
	// Two segments at the same distance from the query: the lower index wins.
	oCLine3d const v = GeometryLine({oCVec3(-1, 0, 1), oCVec3(0, 0, 0), oCVec3(1, 0, 1)});
	oCVec3 p;
	unsigned s = 9;
	float t = -1;
	// The nearest points are the outer ends, (-1, 0, 1) and (1, 0, 1). The result is a squared
	// distance: 1 + 4 = 5.
	EXPECT_FLOAT_EQ(v.GetNearestPoint(oCVec3(0, 0, 3), p, s, t), 5.f);
	EXPECT_EQ(s, 0u);
	EXPECT_EQ(t, 0.f);
	EXPECT_EQ(p, oCVec3(-1, 0, 1));
	oCLine3dPosition pos;
	v.GetNearestPoint(oCVec3(0.5f, 0, 0), pos);
	EXPECT_EQ(pos.m_uSegmentIndex, 1u);
	// Projecting (0.5, 0, 0) on the direction (1, 0, 1) gives 0.5 / 2 = 0.25, so the nearest point
	// is (0.25, 0, 0.25) and the squared distance 0.125.
	EXPECT_NEAR(pos.m_fLerp, 0.25f, 1e-6f);
	EXPECT_NEAR(v.GetNearestPoint(oCVec3(0.5f, 0, 0), p), 0.125f, 1e-6f);
	unsigned i = 9;
	// Squared as well: 0.1² + 5² = 25.01 to the last point.
	EXPECT_NEAR(v.GetNearestControlPoint(oCVec3(0.9f, 5, 1), i), 25.01f, 1e-4f);
	EXPECT_EQ(i, 2u);

	// Above a ground rail: the point lies on y = 0 and the distance includes
	// the height.
	oCLine3d const rail = GeometryLine({oCVec3(0, 0, 0), oCVec3(10, 0, 0)});
	EXPECT_FLOAT_EQ(rail.GetNearestPointX0Z(oCVec3(3, 2, 1), p, s, t), 1.f + 4.f);
	EXPECT_EQ(p, oCVec3(3, 0, 0));
	EXPECT_FLOAT_EQ(t, 0.3f);
	// A raised rail is projected: the ratio depends on x and z only.
	oCLine3d const raised = GeometryLine({oCVec3(0, 5, 0), oCVec3(10, -5, 0), oCVec3(10, 0, 10)});
	// At ratio 0.4 the rail is at height 1, but that does not count. The result is the squared gap
	// of 1 in z.
	EXPECT_FLOAT_EQ(raised.GetNearestPointX0Z(oCVec3(4, 0, -1), pos), 1.f);
	EXPECT_EQ(pos.m_uSegmentIndex, 0u);
	EXPECT_FLOAT_EQ(pos.m_fLerp, 0.4f);
	oCLine3d const vv = GeometryLine({oCVec3(-1, 7, 1), oCVec3(0, 0, 0), oCVec3(1, -7, 1)});
	// The tie rule holds on the ground plane too, whatever the heights of the two ends.
	vv.GetNearestPointX0Z(oCVec3(0, 0, 3), p, s, t);
	EXPECT_EQ(s, 0u);
}

TEST(GeometryLine, NearestPointsToASegment)
{
	oCLine3d const l = GeometryLine({oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(4, 0, 4)});
	oCVec3 p, q;
	float len = -1, d = -1;
	// A segment crossing over the first polyline segment at x = 1, 2 above.
	ASSERT_TRUE(l.ComputeNearestPointToSegment(oCVec3(1, 2, -1), oCVec3(1, 2, 1), p, &len, &q, &d));
	GeometryLineNear(p, oCVec3(1, 0, 0));
	GeometryLineNear(q, oCVec3(1, 2, 0));
	EXPECT_NEAR(d, 2.f, 1e-5f);
	// The length is measured along the polyline from its first point, not from the start of the
	// segment found.
	EXPECT_NEAR(len, 1.f, 1e-5f);
	// Nearer the second segment.
	ASSERT_TRUE(l.ComputeNearestPointToSegment(oCVec3(5, 0, 3), oCVec3(6, 0, 3), p, &len));
	GeometryLineNear(p, oCVec3(4, 0, 3));
	// The whole first segment plus 3 of the second.
	EXPECT_NEAR(len, 7.f, 1e-5f);

	// On the ground plane the result is brought back onto the 3D polyline.
	oCLine3d const hill = GeometryLine({oCVec3(0, 0, 0), oCVec3(4, 4, 0)});
	ASSERT_TRUE(hill.ComputeNearestPointToSegmentWithX0Z(oCVec3(1, 50, -1), oCVec3(1, 50, 1), p, &len));
	// The query is 50 up, which the ground plane ignores. The match at x = 1 is then lifted to the
	// slope, where y = 1, and the length is measured along the slope.
	GeometryLineNear(p, oCVec3(1, 1, 0));
	EXPECT_NEAR(len, std::sqrt(2.f), 1e-5f);

	EXPECT_FALSE(GeometryLine({oCVec3(1, 1, 1)}).ComputeNearestPointToSegment(oCVec3(), oCVec3(1, 0, 0), p));
	EXPECT_FALSE(l.ComputeNearestPointToSegment(oCVec3(1, 1, 1), oCVec3(1, 1, 1), p)); // a point, not a segment
}

TEST(GeometryLine, GroundCrossingsAndOutlines)
{
	oCLine3d const l = GeometryLine({oCVec3(0, 3, 0), oCVec3(0, 3, 10), oCVec3(5, 3, 10), oCVec3(5, 3, 0)});
	oCVec3 h;
	float d = -1;
	unsigned s = 9;
	// Crosses segments 0 and 2; the one nearer the start wins.
	ASSERT_TRUE(l.IntersectSegmentX0Z(oCVec3(7, 100, 5), oCVec3(-2, -100, 5), h, &d, &s));
	// The polyline is at y = 3 and the segment drops from 100 to -100, yet the hit is reported at
	// y = 0 and the distance is the flat gap from x = 7 to x = 5.
	GeometryLineNear(h, oCVec3(5, 0, 5));
	EXPECT_NEAR(d, 2.f, 1e-5f);
	EXPECT_EQ(s, 2u);
	// The outline is open on the side z = 0 and has three segments. This segment stays between
	// them and touches none.
	EXPECT_FALSE(l.IntersectSegmentX0Z(oCVec3(1, 0, 1), oCVec3(4, 0, 9), h));   // inside, no crossing
	EXPECT_FALSE(l.IntersectSegmentX0Z(oCVec3(20, 0, 1), oCVec3(30, 0, 9), h)); // beyond the bounds

	// A square outline without the first point repeated, then an L shape.
	oCLine3d const sq = GeometryLine({oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(4, 0, 4), oCVec3(0, 0, 4)});
	// The closing edge from the last point to the first is implied, and the height of 9 plays no
	// part.
	EXPECT_TRUE(sq.IsPointInsideClosedPolygon(oCVec3(2, 9, 2)));
	EXPECT_FALSE(sq.IsPointInsideClosedPolygon(oCVec3(5, 0, 2)));
	oCLine3d const ell = GeometryLine(
		{oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(4, 0, 1), oCVec3(1, 0, 1), oCVec3(1, 0, 4), oCVec3(0, 0, 4)});
	EXPECT_TRUE(ell.IsPointInsideClosedPolygon(oCVec3(0.5f, 0, 3)));
	EXPECT_TRUE(ell.IsPointInsideClosedPolygon(oCVec3(3, 0, 0.5f)));
	// The notch of the L is inside its bounding box but outside the outline, so a box check alone
	// would fail here.
	EXPECT_FALSE(ell.IsPointInsideClosedPolygon(oCVec3(3, 0, 3)));

	oCVec3 n;
	ASSERT_TRUE(sq.TryToComputeSegmentNormalXZ(0, n));
	EXPECT_EQ(n, oCVec3(0, 0, -1));
	// Four points have segments 0 to 2. The closing edge implied by the polygon test does not
	// exist for this method.
	EXPECT_FALSE(sq.TryToComputeSegmentNormalXZ(3, n));
	oCLine3d const up = GeometryLine({oCVec3(0, 0, 0), oCVec3(0, 5, 0)});
	// A vertical segment has no direction in x and z. The call fails but sets n to zero, unlike on
	// an empty line, where n is left alone.
	EXPECT_FALSE(up.TryToComputeSegmentNormalXZ(0, n));
	EXPECT_EQ(n, oCVec3(0, 0, 0));

	oCBox3 b;
	l.ComputeBoundingBox(b);
	EXPECT_EQ(b, (oCBox3{oCVec3(0, 3, 0), oCVec3(5, 3, 10)}));
}

TEST(GeometryLine, CirclesAndCatmullRom)
{
	// One normal along an axis and two oblique ones, since the axes of the circle must be derived
	// from the normal alone.
	oCVec3 const aNormals[] = {oCVec3(0, 1, 0), oCVec3(1, 2, 3).GetNormalized(), oCVec3(1, 1, 1).GetNormalized()};
	for (oCVec3 const& nrm : aNormals)
	{
		oCLine3d c;
		c.SetAsCircle(2, 8, oCVec3(1, 1, 1), nrm, true);
		ASSERT_EQ(c.GetPointsCount(), 9u);
		for (oCVec3 const& p : c.GetPoints())
		{
			EXPECT_NEAR((p - oCVec3(1, 1, 1)).GetNorm(), 2.f, 1e-5f);
			// A dot product of 0 with the normal means that the point lies in the plane of the
			// circle.
			EXPECT_NEAR((p - oCVec3(1, 1, 1)).Dot(nrm), 0.f, 1e-5f);
		}
		GeometryLineNear(c.GetPoint(8), c.GetPoint(0));
	}
	oCMatrix4 m;
	m.SetTranslation(oCVec3(0, 5, 0));
	oCLine3d c;
	c.SetAsCircle(1, 4, m, false);
	// Left open, the circle has as many points as segments, with no repeat of the first.
	ASSERT_EQ(c.GetPointsCount(), 4u);
	GeometryLineNear(c.GetPoint(0), oCVec3(0, 5, 1)); // the cosine axis Z at 0
	GeometryLineNear(c.GetPoint(1), oCVec3(1, 5, 0)); // the sine axis X at π/2

	oCLine3d const l = GeometryLine({oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 1, 0)});
	oCTVector<oCVec3> out;
	float len = -1;
	l.ComputeCatmullRomPoints(oCVec3(-1, 0, 0), oCVec3(3, 2, 0), 10, out, &len);
	// Two segments with 10 samples each.
	ASSERT_EQ(out.GetLength(), 20u);
	EXPECT_EQ(out[0], oCVec3(0, 0, 0));
	EXPECT_EQ(out[10], oCVec3(1, 0, 0));
	// The samples of a segment include both its ends, so the inner point appears twice, at indices
	// 9 and 10. Code that uses the samples must cope with a step of zero length.
	GeometryLineNear(out[9], oCVec3(1, 0, 0));
	GeometryLineNear(out[19], oCVec3(2, 1, 0));
	float f = 0;
	for (unsigned i = 1; i < out.GetLength(); ++i)
		f += (out[i] - out[i - 1]).GetNorm();
	// The reported length is the sum of the straight steps between samples, not the length of the
	// true curve.
	EXPECT_FLOAT_EQ(len, f);
	// Zero samples per segment empties the output and resets the length, so old results do not
	// linger.
	l.ComputeCatmullRomPoints(oCVec3(), oCVec3(), 0, out, &len);
	EXPECT_EQ(out.GetLength(), 0u);
	EXPECT_EQ(len, 0.f);

	oCTCatmullRom<oCVec3> const cr(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0), oCVec3(3, 0, 0));
	oCVec3 mid;
	cr.ComputeAt(0.5f, mid);
	GeometryLineNear(mid, oCVec3(1.5f, 0, 0)); // evenly spaced points: a straight, uniform curve
}

TEST(GeometryLine, SaveFormRecomputesTheLength)
{
	oCLine3d src = GeometryLine({oCVec3(0, 0, 0), oCVec3(3, 4, 0)});
	CGeometryFieldStream s;
	ASSERT_TRUE(src.SerializeFields(s));
	// Just the points are saved. The length has to be worked out again on loading, here 5 for a
	// 3-4-5 triangle.
	ASSERT_EQ(s.m_aFields.size(), 1u);
	s.Rewind();
	oCLine3d dst;
	ASSERT_TRUE(dst.SerializeFields(s));
	EXPECT_EQ(dst.GetPointsCount(), 2u);
	EXPECT_EQ(dst.GetTotalLength(), 5.f);
	CGeometryFieldStream f;
	f.m_iFailAt = 0;
	EXPECT_FALSE(dst.SerializeFields(f));
	// A failed load must leave the stored length of the earlier points intact.
	EXPECT_EQ(dst.GetTotalLength(), 5.f);
}

TEST(GeometryThickLine, WidthsFollowThePoints)
{
	oCThickLine3d t;
	t.AddPoint(oCVec3(0, 0, 0));
	t.AddPoint(oCVec3(1, 0, 0));
	t.AddPoint(oCVec3(3, 0, 0));
	// Each added point brings a width of 1, which keeps the two lists equally long.
	ASSERT_EQ(t.GetWidths().GetLength(), 3u);
	EXPECT_EQ(t.GetWidth(2), 1.f);
	EXPECT_EQ(t.GetTotalLength(), 3.f);
	t.RemovePoint(1);
	EXPECT_EQ(t.GetWidths().GetLength(), 2u);
	// The removed point lay on the straight line between its neighbours, so the length stays 3.
	EXPECT_EQ(t.GetTotalLength(), 3.f);
	t.SetWidth(1, 3);
	// Widths are interpolated along the segment: halfway between 1 and 3.
	EXPECT_EQ(t.ComputeWidth(oCLine3dPosition(0, 0.5f)), 2.f);
	// The new point gets width 1 and pushes the width of 3 from index 1 to index 2.
	t.InsertPoint(1, oCVec3(2, 0, 0));
	EXPECT_EQ(t.GetWidth(1), 1.f);
	EXPECT_EQ(t.GetWidth(2), 3.f);

	oCThickLine3d one;
	one.AddPoint(oCVec3(1, 1, 1));
	one.SetWidth(0, 2);
	oCBox3 b;
	// The box extends by the full width on every side: 1 - 2 = -1 and 1 + 2 = 3.
	one.ComputeBoundingBox(b);
	EXPECT_EQ(b, (oCBox3{oCVec3(-1, -1, -1), oCVec3(3, 3, 3)}));
	EXPECT_EQ(one.ComputeWidth(oCLine3dPosition(0, 0)), 2.f);
	oCThickLine3d().ComputeBoundingBox(b);
	EXPECT_EQ(b, (oCBox3{oCVec3::Null, oCVec3::Null}));

	// Copies: from a thick line the widths, from a plain one width 1 each.
	oCThickLine3d c;
	c.CopyFrom(t);
	EXPECT_EQ(c.GetWidths(), t.GetWidths());
	c.CopyFrom(GeometryLine({oCVec3(), oCVec3(1, 0, 0)}));
	ASSERT_EQ(c.GetWidths().GetLength(), 2u);
	EXPECT_EQ(c.GetWidth(1), 1.f);
	oCThickLine3d const cc(t);
	EXPECT_EQ(cc.GetWidths(), t.GetWidths());
	EXPECT_EQ(cc.GetTotalLength(), t.GetTotalLength());
	c.Clear();
	EXPECT_EQ(c.GetWidths().GetLength(), 0u);
	// Copying from a plain line does not change what the object reports itself to be.
	EXPECT_EQ(c.GetClassId(), oCThickLine3d::c_uClassId);
}

TEST(GeometryThickLine, LoadedWidthsAreCheckedAgainstThePoints)
{
	oCThickLine3d src;
	src.AddPoint(oCVec3(0, 0, 0));
	src.AddPoint(oCVec3(2, 0, 0));
	src.SetWidth(1, 4);
	CGeometryFieldStream s;
	ASSERT_TRUE(src.SerializeFields(s));
	// The points come first and the widths second, and the cases below alter field 1 for that
	// reason.
	ASSERT_EQ(s.m_aFields.size(), 2u);
	s.Rewind();
	oCThickLine3d dst;
	ASSERT_TRUE(dst.SerializeFields(s));
	EXPECT_EQ(dst.GetWidths(), src.GetWidths());
	EXPECT_EQ(dst.GetTotalLength(), 2.f);

	// Fewer widths than points: the load fails, every point keeps a width.
	s.m_aFields[1].m_aValues = {4};
	s.Rewind();
	oCThickLine3d shortW;
	EXPECT_FALSE(shortW.SerializeFields(s));
	ASSERT_EQ(shortW.GetWidths().GetLength(), 2u);
	// The one width that was present does not reach the second point, which falls back to 1.
	EXPECT_EQ(shortW.GetWidth(1), 1.f);
	EXPECT_EQ(shortW.ComputeWidth(oCLine3dPosition(0, 1)), 1.f);
	// More widths than points: cut back.
	s.m_aFields[1].m_aValues = {4, 5, 6, 7};
	s.Rewind();
	oCThickLine3d longW;
	// Surplus widths are a failed load too, yet the object is left with matching lists.
	EXPECT_FALSE(longW.SerializeFields(s));
	EXPECT_EQ(longW.GetWidths().GetLength(), 2u);
	// No width list at all: as many widths of 1.
	s.m_aFields.resize(1);
	s.Rewind();
	oCThickLine3d noW;
	EXPECT_FALSE(noW.SerializeFields(s));
	EXPECT_EQ(noW.GetWidths().GetLength(), 2u);
}

TEST(GeometryArc, PointsOnTheArc)
{
	oCOArc3 const a(oCVec3::Null, oCVec3::UnitX, oCVec3::UnitZ, 2, 0, c_fHalfPi);
	EXPECT_EQ(a.m_v3CosAxis, oCVec3::UnitX);
	EXPECT_EQ(a.m_v3SinAxis, oCVec3::UnitZ);
	GeometryLineNear(a.ComputePoint(0), oCVec3(2, 0, 0));
	GeometryLineNear(a.ComputePoint(1), oCVec3(0, 0, 2));
	// The second argument scales the radius: 0.5·2 = 1.
	GeometryLineNear(a.ComputePoint(0, 0.5f), oCVec3(1, 0, 0));
	// The ratio 2 continues past the end of the quarter arc to an angle of π.
	GeometryLineNear(a.ComputePoint(2), oCVec3(-2, 0, 0)); // not limited to [0, 1]
	oCArc const plain(1, 2, 3);
	EXPECT_EQ(plain.m_fEndAngle, 3.f);
}
