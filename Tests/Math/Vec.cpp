/*
 * Checks the vector types and their free helpers against values worked out by hand, mostly with
 * inputs whose float results are exact so that plain equality can be used. The tolerant predicates
 * are probed just inside and just outside their limits. Where an operation may decline to write
 * its output, the output is filled beforehand and compared afterwards. Triangle overlap is also
 * compared with an independent reference over seeded random input, and random placement is
 * replayed with a second generator of the same seed.
 */
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

TEST(Vec, ConstructionAndConversions)
{
	EXPECT_EQ(oCVec3(oCVec2(1, 2)), oCVec3(1, 2, 0));
	oCVec2 v2;
	// z lands in the y of the 2D vector, whereas building a 3D vector from a 2D one keeps y as y
	// and sets z to 0.
	v2.SetFromXZ(oCVec3(1, 2, 3));
	EXPECT_EQ(v2, oCVec2(1, 3));
	EXPECT_TRUE(v2.EqualsXZ(oCVec3(1, 99, 3)));
	// The y here equals v2's second component, so a comparison that read y instead of z would
	// wrongly succeed.
	EXPECT_FALSE(v2.EqualsXZ(oCVec3(1, 3, 2)));

	EXPECT_EQ(oCUInt2(oCVec2(-1, 2.9f)), oCUInt2(0xFFFFFFFFu, 2u));
	EXPECT_EQ(oCInt2(oCVec2(-1.9f, 2.9f)), oCInt2(-1, 2));
	// Between the integer forms the 32 bits are kept, so 0xFFFFFFFF becomes -1 and -2 becomes
	// 0xFFFFFFFE.
	EXPECT_EQ(oCInt2(oCUInt2(0xFFFFFFFFu, 3u)), oCInt2(-1, 3));
	EXPECT_EQ(oCUInt2(oCInt2(-2, 3)), oCUInt2(0xFFFFFFFEu, 3u));
	// The unsigned source is read as unsigned.
	EXPECT_EQ(oCVec2(oCUInt2(0xFFFFFFFFu, 1u)).m_fX, 4294967296.f);
	EXPECT_EQ(oCVec2(oCInt2(-3, 1)), oCVec2(-3, 1));

	EXPECT_EQ(oCVec3f(), oCVec3f(0, 0, 0, 0));
	EXPECT_EQ(oCVec3f().m_fW, 0.f);
	// The 16-byte form carries a fourth component and 16-byte alignment, while oCVec3 stays three
	// packed floats; code that relies on either layout breaks if these change.
	EXPECT_EQ(alignof(oCVec3f), 16u);
	EXPECT_EQ(sizeof(oCVec3f), 16u);
	EXPECT_EQ(sizeof(oCVec3), 12u);
	EXPECT_EQ(sizeof(oCVec4), 16u);

	// Comparing bits pins the exact values: 0x7F7FFFFF is the largest finite float and 0xFF7FFFFF
	// its negative. MinFloat is thus the most negative value, not the smallest positive one, and
	// it fills w too, which UnitAll leaves at 0.
	EXPECT_EQ(std::bit_cast<uint32_t>(oCVec3::MaxFloat.m_fY), 0x7F7FFFFFu);
	EXPECT_EQ(oCVec3f::UnitAll.m_fX, 1.f);
	EXPECT_EQ(oCVec3f::UnitAll.m_fZ, 1.f);
	EXPECT_EQ(oCVec3f::UnitAll.m_fW, 0.f);
	EXPECT_EQ(oCVec3f::UnitZ.m_fZ, 1.f);
	EXPECT_EQ(oCVec3f::UnitZ.m_fX, 0.f);
	EXPECT_EQ(std::bit_cast<uint32_t>(oCVec3f::MinFloat.m_fW), 0xFF7FFFFFu);
	EXPECT_EQ(oCVec2::NegUnitAll, oCVec2(-1, -1));
}

TEST(Vec, SetXZOnBothThreeComponentForms)
{
	oCVec3 v(1, 2, 3);
	v.SetXZ(oCVec2(7, 8));
	EXPECT_EQ(v, oCVec3(7, 2, 8));
	// The 16-byte form sets the same components, leaving y and w.
	oCVec3f f(1, 2, 3, 4);
	f.SetXZ(oCVec2(7, 8));
	EXPECT_EQ(f.m_fX, 7.f);
	EXPECT_EQ(f.m_fY, 2.f);
	EXPECT_EQ(f.m_fZ, 8.f);
	EXPECT_EQ(f.m_fW, 4.f);
}

TEST(Vec, Queries)
{
	struct SCase
	{
		oCVec3 v;
		int iMax, iMin;
	};
	// Ties go to the lower index, as {1, 1, 0} giving 0 for the maximum shows. Components are
	// compared with their sign: in {3, -4, 3} the maximum is index 0, although -4 has the larger
	// magnitude.
	SCase const aCases[] = {
		{{1, 1, 0}, 0, 2}, {{1, 1, 2}, 2, 0}, {{0, 1, 1}, 1, 0}, {{3, -4, 3}, 0, 1}, {{0, 0, 0}, 0, 0}};
	for (SCase const& c : aCases)
	{
		EXPECT_EQ(c.v.GetMaxIndex(), c.iMax) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
		EXPECT_EQ(c.v.GetMinIndex(), c.iMin) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
	}
	oCVec3 v(2, -5, 3);
	EXPECT_EQ(v.GetAbsMax(), 5.f);
	EXPECT_EQ(v.GetAbsMin(), 2.f);
	// The largest squared component, (-5)² = 25, not the squared length, which is 4 + 25 + 9 = 38.
	EXPECT_EQ(v.GetSquareMax(), 25.f);
	EXPECT_EQ(v.GetNorm(), std::sqrt(38.f));

	oCVec3 s(1, -2, 3);
	// Signs come from the sign bit, not from a comparison with zero, so -0 counts as negative and
	// turns 1 into -1.
	s.SelfCopySign(oCVec3(-0.f, 1, -1));
	EXPECT_EQ(s, oCVec3(-1, 2, -3));
	EXPECT_TRUE(std::signbit(s.m_fX));
	oCVec3 c;
	// The first argument gives the signs and the second the magnitudes, the reverse of
	// std::copysign.
	c.CopySign(oCVec3(-1, 1, -0.f), oCVec3(5, -6, 7));
	EXPECT_EQ(c, oCVec3(-5, 6, -7));
}

TEST(Vec, AutomaticTolerance)
{
	// The gaps noted below are length minus axis component: (0.01, 1, 0) has length sqrt(1.0001),
	// about 1.00005, against a y of 1. The limit 2^-14 is about 0.000061.
	EXPECT_TRUE(oCVec3(0, 5, 0).IsCollinearToY());
	EXPECT_TRUE(oCVec3(0.01f, 1, 0).IsCollinearToY());  // gap 0.00005 < 2^-14
	EXPECT_FALSE(oCVec3(0.02f, 1, 0).IsCollinearToY()); // gap 0.0002
	EXPECT_TRUE(oCVec3(0, 0, -3).IsCollinearToZ());
	EXPECT_FALSE(oCVec3(0, 0, -3).IsCollinearToX());
	EXPECT_TRUE(oCVec3(0, 0, -3).IsCollinearToOneAxis());
	EXPECT_FALSE(oCVec3(1, 1, 0).IsCollinearToOneAxis());

	EXPECT_TRUE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0, 1, 0)));
	EXPECT_FALSE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0.001f, 1, 0)));
	// Two unit vectors: the tolerance is 2^-14 (just above).
	EXPECT_TRUE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0.00006f, 1, 0)));
	EXPECT_FALSE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0.00007f, 1, 0)));
	// Tiny magnitudes: the tolerance becomes the smallest subnormal.
	EXPECT_FALSE(oCVec3(1e-20f, 0, 0).IsOrthogonal(oCVec3(1e-20f, 0, 0)));

	// Opposite directions count as collinear: the second vector is -2 times the first.
	EXPECT_TRUE(oCVec3(1, 2, 3).IsCollinear(oCVec3(-2, -4, -6)));
	EXPECT_FALSE(oCVec3(1, 2, 3).IsCollinear(oCVec3(2, 4.5f, 6)));

	// Explicit tolerances are strict.
	EXPECT_FALSE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0.5f, 1, 0), 0.5f));
	// The dot product is exactly 0.5, so a tolerance of 0.5 refuses it and the slightly larger one
	// accepts it.
	EXPECT_TRUE(oCVec3(1, 0, 0).IsOrthogonal(oCVec3(0.5f, 1, 0), 0.50001f));
	// The length is sqrt(9.01), about 3.0017, against a y of 3, so the gap is well below 0.01.
	EXPECT_TRUE(oCVec3(0, 3, 0.1f).IsCollinearToOneAxis(0.01f));
}

TEST(Vec, Bases)
{
	oCVec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
	EXPECT_TRUE(oCVec3::IsBaseOrthonormal(x, y, z));
	EXPECT_TRUE(oCVec3::IsBaseOrthogonal(x * 2, y, z * 3));
	EXPECT_FALSE(oCVec3::IsBaseNormal(x * 2, y, z * 3));
	// The length is off by 0.0004, more than 2^-14, so the unit-length check is looser than the
	// orthogonality check above.
	EXPECT_TRUE(oCVec3::IsBaseNormal(x * 1.0004f, y, z)); // squared length 1.0008
	EXPECT_FALSE(oCVec3::IsBaseOrthogonal(x, oCVec3(0.01f, 1, 0), z));
	// With no property asked for, even three equal vectors pass.
	EXPECT_TRUE(oCVec3::TestBasePropertiesT<oSBaseProperty::None>(x, x, x));
	EXPECT_FALSE(oCVec3::TestBasePropertiesT<oSBaseProperty::Orthonormal>(x * 2, y, z));
	EXPECT_TRUE(oCVec3::TestBasePropertiesT<oSBaseProperty::Orthogonal>(x * 2, y, z));

	oCVec3 r, u;
	// The hint need be neither unit length nor perpendicular to at. Here up × at is (2, 0, 0),
	// which normalizes to +X, and at × right then gives +Y.
	oCVec3::BuildBaseFromAtBestUp(r, u, z, oCVec3(0, 2, 0.5f));
	EXPECT_NEAR(r.m_fX, 1.f, 1e-6f);
	EXPECT_NEAR(u.m_fY, 1.f, 1e-6f);
	EXPECT_TRUE(oCVec3::IsBaseOrthonormal(r, u, z));
	oCVec3::BuildBaseFromAtBestRight(r, u, z, oCVec3(3, 0.2f, 0));
	EXPECT_EQ(u, oCVec3(-0.2f, 3, 0).GetNormalized()); // at × bestRight
	EXPECT_EQ(r, u.Cross(z));
	EXPECT_TRUE(oCVec3::IsBaseOrthonormal(r, u, z));

	// A hint parallel to at still gives an orthonormal base.
	oCVec3 const aAts[] = {z, y, -y, x, oCVec3(0.6f, 0, 0.8f)};
	// Both hints lie along at, one with and one against it, so their cross product with at is zero
	// and another direction has to be found. The at vectors are unit length, as the orthonormal
	// check demands: 0.36 + 0.64 = 1 for the last.
	for (oCVec3 const& at : aAts)
	{
		oCVec3::BuildBaseFromAtBestUp(r, u, at, at * 2.f);
		EXPECT_TRUE(oCVec3::IsBaseOrthonormal(r, u, at)) << at.m_fX << " " << at.m_fY << " " << at.m_fZ;
		oCVec3::BuildBaseFromAtBestRight(r, u, at, -at);
		EXPECT_TRUE(oCVec3::IsBaseOrthonormal(r, u, at)) << at.m_fX << " " << at.m_fY << " " << at.m_fZ;
	}

	oCVec3 v(3, 4, 5), col, orth;
	// The dot product with y is 4, giving (0, 4, 0) along the axis; the remainder is what is left,
	// so the two parts add up to v again.
	v.ExtractOrthogonalAndColinear(y, col, orth);
	EXPECT_EQ(col, oCVec3(0, 4, 0));
	EXPECT_EQ(orth, oCVec3(3, 0, 5));
}

TEST(Vec, Moves)
{
	oCVec3 v;
	oCVec3 a(1, 2, 3);
	// The result says whether the target was reached. Start and target coincide here, so a zero
	// step must still succeed and yield a finite point.
	EXPECT_TRUE(v.SetCloser(a, a, 0.f));
	EXPECT_EQ(v, a);
	EXPECT_FALSE(v.SetCloser(oCVec3(0, 0, 0), oCVec3(10, 0, 0), 3.f));
	EXPECT_EQ(v, oCVec3(3, 0, 0));
	// The remaining distance equals the step, 5 - 3 = 2, and that counts as arriving.
	EXPECT_TRUE(v.SelfSetCloser(oCVec3(5, 0, 0), 2.f));
	EXPECT_EQ(v, oCVec3(5, 0, 0));

	oCVec3 p(1, 0, 0);
	// True means the point was placed on the sphere, false that it was left as it was.
	EXPECT_FALSE(p.SelfSetNoMoreDistant(oCVec3::Null, 2.f));
	EXPECT_EQ(p, oCVec3(1, 0, 0));
	p = oCVec3(0, 2, 0);
	EXPECT_TRUE(p.SelfSetNoMoreDistant(oCVec3::Null, 2.f)); // on the sphere: re-projected
	EXPECT_EQ(p, oCVec3(0, 2, 0));
	p = oCVec3(0, 0, 8);
	// The point is 4 from the centre, so it is brought back to 2 from it: z = 4 + 2 = 6.
	EXPECT_TRUE(p.SelfSetNoMoreDistant(oCVec3(0, 0, 4), 2.f));
	EXPECT_EQ(p, oCVec3(0, 0, 6));

	p = oCVec3(0.5f, 0, 0);
	EXPECT_TRUE(p.SelfSetAtLeastDistant(oCVec3::Null, 2.f));
	EXPECT_EQ(p, oCVec3(2, 0, 0));
	p = oCVec3(3, 0, 0); // one component beyond the distance
	EXPECT_FALSE(p.SelfSetAtLeastDistant(oCVec3::Null, 2.f));
	// The length is sqrt(4.5), about 2.12, although both components are below 2, so comparing
	// components with the distance cannot settle this case.
	p = oCVec3(1.5f, 1.5f, 0); // inside the cube but outside the sphere
	EXPECT_FALSE(p.SelfSetAtLeastDistant(oCVec3::Null, 2.f));
	EXPECT_EQ(p, oCVec3(1.5f, 1.5f, 0));
	// On the centre itself there is no direction: pushed out along +X, finite.
	p = oCVec3(1, 1, 1);
	EXPECT_TRUE(p.SelfSetAtLeastDistant(oCVec3(1, 1, 1), 2.f));
	EXPECT_EQ(p, oCVec3(3, 1, 1));
}

TEST(Vec, SegmentNearestPoint)
{
	oCVec3 a(0, 0, 0), b(2, 0, 0), out;
	// The code tells where the nearest point lies: 0 for the first end, 1 for the second, 2 for
	// the inside of the segment.
	EXPECT_EQ(oGetSegmentNearestPoint(a, b, oCVec3(5, 1, 0), out), 1);
	EXPECT_EQ(out, b);
	EXPECT_EQ(oGetSegmentNearestPoint(a, b, oCVec3(-1, 1, 0), out), 0);
	EXPECT_EQ(out, a);
	EXPECT_EQ(oGetSegmentNearestPoint(a, b, oCVec3(0.5f, 3, 0), out), 2);
	EXPECT_EQ(out, oCVec3(0.5f, 0, 0));
	// A segment of zero length reports its first end, with no division by the length showing in
	// the output.
	EXPECT_EQ(oGetSegmentNearestPoint(a, a, oCVec3(1, 1, 1), out), 0);
	EXPECT_EQ(out, a);
	EXPECT_EQ(oGetSegmentNearestPointLerp(a, b, oCVec3(1.5f, 7, 0)), 0.75f);
}

TEST(Vec, SmoothTimeLerpPerComponent)
{
	// x covers 2 × 0.1 = 0.2 of its gap of 10 and reaches 2. y is 0.005 from its target, inside
	// the 0.01 threshold, and takes it exactly; z is already there.
	oCVec3 v = oSmoothTimeLerp(oCVec3(0, 9.995f, 4), oCVec3(10, 10, 4), 2.f, 0.1f, 0.01f);
	EXPECT_FLOAT_EQ(v.m_fX, 2.f);
	EXPECT_EQ(v.m_fY, 10.f);
	EXPECT_EQ(v.m_fZ, 4.f);
	oCVec2 w = oSmoothTimeLerp(oCVec2(0, 0), oCVec2(10, 10), oCVec2(2, 0), 0.1f, 0.01f);
	EXPECT_FLOAT_EQ(w.m_fX, 2.f);
	EXPECT_EQ(w.m_fY, 10.f); // rate 0 takes the target
}

TEST(Vec, TwoDimensionalHelpers)
{
	// x is halfway through 0..10 and lands halfway through 100..200, at 150; y is at its lower
	// bound and takes the lower output, 1.
	oCVec2 r = oCVec2::Rescale(oCVec2(5, 0), oCVec2(0, 0), oCVec2(10, 1), oCVec2(100, 1), oCVec2(200, 2));
	EXPECT_EQ(r, oCVec2(150, 1));
	// Components are cleared one by one, and one that survives keeps its value instead of being
	// rescaled from the edge of the zone.
	EXPECT_EQ(oDeadZone0(oCVec2(0.1f, -0.5f), 0.2f), oCVec2(0, -0.5f));
	EXPECT_EQ(oDeadZone0(oCVec2(0.2f, -0.5f), 0.2f), oCVec2(0, -0.5f)); // r >= |c| clears
	EXPECT_EQ(oDeadZone0(oCVec2(0.1f, -0.5f), oCVec2(0.05f, 0.6f)), oCVec2(0.1f, 0));
	// The blends 5.5 and 15.5 are truncated, not rounded.
	EXPECT_EQ(oCUInt2::Lerp(oCUInt2(0, 10), oCUInt2(10, 20), 0.55f), oCUInt2(5, 15));

	EXPECT_STREQ(oEGfxAlign::GetHorizontalLabel(oEGfxAlign::Right), "Right");
	// One enumeration serves both directions, so Left reads as Top and Right as Bottom on the
	// vertical axis.
	EXPECT_STREQ(oEGfxAlign::GetVerticalLabel(oEGfxAlign::Left), "Top");
	EXPECT_STREQ(oEGfxAlign::GetVerticalLabel(oEGfxAlign::Right), "Bottom");
	EXPECT_EQ(oEGfxAlign::GetNormalizedValue(oEGfxAlign::Center), 0.5f);
}

TEST(Vec, PointInTriangle)
{
	oCVec2 a(0, 0), b(4, 0), c(0, 4); // counter-clockwise
	oCVec2 centroid(4.f / 3, 4.f / 3);
	EXPECT_TRUE(oCVec2::IsPointInTriangle(centroid, a, b, c));
	EXPECT_TRUE(oCVec2::IsPointInTriangle(centroid, a, c, b));
	EXPECT_FALSE(oCVec2::IsPointInTriangle(a, a, b, c));
	EXPECT_FALSE(oCVec2::IsPointInTriangle(oCVec2(2, 0.001f), a, b, c)); // within 0.01 of an edge
	// The border depends on the winding: (2, 0.001) is refused in counter-clockwise order, while
	// (2, 0) on that same edge is accepted in clockwise order.
	EXPECT_TRUE(oCVec2::IsPointInTriangle(oCVec2(2, 0), a, c, b));       // on an edge, clockwise
	EXPECT_FALSE(oCVec2::IsPointInTriangle(oCVec2(5, 5), a, b, c));
}

TEST(Vec, SegmentsAndLines)
{
	EXPECT_TRUE(oCVec2::SegmentIntersect({0, 0}, {2, 0}, {1, -1}, {1, 1}, 0.f));
	EXPECT_FALSE(oCVec2::SegmentIntersect({0, 0}, {2, 0}, {3, -1}, {3, 1}, 0.f));
	// An arbitrary marker: the refused calls below must leave it in place.
	oCVec2 out(7, 7);
	EXPECT_FALSE(oCVec2::GetLinesIntersection({0, 0}, {0, 1}, {2, 0}, {2, 1}, out));
	EXPECT_EQ(out, oCVec2(7, 7));
	// Parallel lines that are not vertical: no point either (it was infinite).
	EXPECT_FALSE(oCVec2::GetLinesIntersection({0, 0}, {1, 1}, {0, 1}, {2, 3}, out));
	// Identical segments share infinitely many points, so there is no single one to report.
	EXPECT_FALSE(oCVec2::GetSegmentsIntersection({0, 0}, {1, 1}, {0, 0}, {1, 1}, out, 0.f));
	EXPECT_EQ(out, oCVec2(7, 7));
	EXPECT_TRUE(oCVec2::GetLinesIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
	EXPECT_EQ(out, oCVec2(1, 1));
	// (1, 1) lies outside the stretch from (1, 5) to (1, 6): the points define an unbounded line.
	EXPECT_TRUE(oCVec2::GetLinesIntersection({1, 5}, {1, 6}, {0, 0}, {2, 2}, out)); // a vertical
	EXPECT_EQ(out, oCVec2(1, 1));
	EXPECT_TRUE(oCVec2::GetLinesIntersection({0, 0}, {2, 2}, {1.5f, -3}, {1.5f, 3}, out)); // b vertical
	EXPECT_EQ(out, oCVec2(1.5f, 1.5f));
	EXPECT_TRUE(oCVec2::GetSegmentsIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, out, 0.f));
	EXPECT_EQ(out, oCVec2(1, 0));
	// The lines would meet at (3, 0), beyond the end of the first segment.
	EXPECT_FALSE(oCVec2::GetSegmentsIntersection({0, 0}, {2, 0}, {3, -1}, {3, 1}, out, 0.f));
}

namespace
{
	// Reference overlap test for triangles in general position: separating axes
	// along the six edge normals.
	bool TriOverlapReference(oCVec2 const* a, oCVec2 const* b)
	{
		oCVec2 const* tris[2] = {a, b};
		for (int t = 0; t < 2; ++t)
			for (int e = 0; e < 3; ++e)
			{
				// The normal needs no unit length, since both triangles are projected on the same
				// axis and only the order of the intervals matters.
				oCVec2 n = (tris[t][(e + 1) % 3] - tris[t][e]).GetPerpendicular();
				float fMinA = 1e30f, fMaxA = -1e30f, fMinB = 1e30f, fMaxB = -1e30f;
				for (int i = 0; i < 3; ++i)
				{
					fMinA = std::fmin(fMinA, n.Dot(a[i]));
					fMaxA = std::fmax(fMaxA, n.Dot(a[i]));
					fMinB = std::fmin(fMinB, n.Dot(b[i]));
					fMaxB = std::fmax(fMaxB, n.Dot(b[i]));
				}
				// One axis with a gap proves the triangles apart. The strict comparison makes
				// touching intervals count as overlapping.
				if (fMaxA < fMinB || fMaxB < fMinA)
					return false;
			}
		// For two convex shapes in the plane, no gap along any edge normal means that they
		// overlap.
		return true;
	}
} // namespace

TEST(Vec, TriangleOverlap)
{
	// Sharing one edge, sharing one vertex, disjoint, one inside the other.
	EXPECT_TRUE(oCVec2::ComputeTriangleOverlap({0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}));
	EXPECT_TRUE(oCVec2::ComputeTriangleOverlap({0, 0}, {1, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}));
	EXPECT_FALSE(oCVec2::ComputeTriangleOverlap({0, 0}, {1, 0}, {0, 1}, {2, 2}, {3, 2}, {2, 3}));
	EXPECT_TRUE(oCVec2::ComputeTriangleOverlap({0, 0}, {10, 0}, {0, 10}, {1, 1}, {2, 1}, {1, 2}));
	EXPECT_TRUE(oCVec2::ComputeTriangleOverlap({1, 1}, {1, 2}, {2, 1}, {0, 0}, {0, 10}, {10, 0})); // clockwise

	// Random triangles in both windings against the separating-axis reference.
	oCRandom oRandom(1234);
	int iMismatch = 0, iOverlaps = 0;
	for (int i = 0; i < 4000; ++i)
	{
		oCVec2 a[3], b[3];
		for (int k = 0; k < 3; ++k)
		{
			a[k] = oCVec2(oRandom.GetFloat(0, 10), oRandom.GetFloat(0, 10));
			b[k] = oCVec2(oRandom.GetFloat(0, 10), oRandom.GetFloat(0, 10));
		}
		bool bRef = TriOverlapReference(a, b);
		iOverlaps += bRef;
		iMismatch += oCVec2::ComputeTriangleOverlap(a[0], a[1], a[2], b[0], b[1], b[2]) != bRef;
		// Roles swapped and windings reversed: overlap depends on neither, so the same reference
		// answer applies.
		iMismatch += oCVec2::ComputeTriangleOverlap(b[0], b[2], b[1], a[2], a[1], a[0]) != bRef;
	}
	EXPECT_EQ(iMismatch, 0);
	// Guards the sample itself: of 4000 pairs, more than 500 must overlap and more than 500 must
	// not, so that both answers are really exercised.
	EXPECT_GT(iOverlaps, 500);
	EXPECT_LT(iOverlaps, 3500);
}

TEST(Vec, AngularCoordinates)
{
	oCVec3 v;
	// The arguments are angle, height and radius. Angle 0 points along +Z, so a quarter turn puts
	// the radius of 3 on x.
	v.Set(oCCylindrical(1.5707964f, 2.f, 3.f));
	EXPECT_NEAR(v.m_fX, 3.f, 1e-6f);
	EXPECT_EQ(v.m_fY, 2.f);
	EXPECT_NEAR(v.m_fZ, 0.f, 1e-6f);
	oCSpherical s;
	s.m_fLongitude = 0.f;
	// A latitude of a quarter turn is the +Y pole, where the longitude no longer matters. The
	// float angle is not exactly a right angle, hence the near comparisons.
	s.m_fLatitude = 1.5707964f;
	s.m_fRadius = 2.f;
	v.Set(s);
	EXPECT_NEAR(v.m_fX, 0.f, 1e-6f);
	EXPECT_NEAR(v.m_fY, 2.f, 1e-6f);
	EXPECT_NEAR(v.m_fZ, 0.f, 1e-6f);

	// The radius is the third draw times the radius asked for.
	oCRandom oRandom(77), oCopy(77);
	v.RandomizeOnSphere(oRandom, 5.f);
	// Skips the two draws that come before the radius, so the next GetUnit replays the radius
	// factor. Equal seeds at the end show that both generators advanced equally.
	oCopy.GetValue();
	oCopy.GetValue();
	EXPECT_NEAR(v.GetNorm(), oCopy.GetUnit() * 5.f, 1e-5f);
	EXPECT_EQ(oRandom.GetSeed(), oCopy.GetSeed());
}

TEST(Vec, TextForms)
{
	struct SCase
	{
		oCString s;
		char const* sExpected;
	};
	auto fText = [](auto const& v) {
		// The leading "=" shows that Format appends to the string rather than replacing it.
		oCString s("=");
		v.Format(s);
		return s;
	};
	SCase const aCases[] = {
		{fText(oCVec3(1, 2.5f, -3)), "=[1|2.5|-3]"},
		{fText(oCInt2(3, -4)), "=[3,-4]"},
		{fText(oCUInt2(0xFFFFFFFFu, 7)), "=[4294967295,7]"},
		{fText(oCVec2(0.25f, -1)), "=[0.25|-1]"},
		{fText(oCVec4(1, 2, 3, 4)), "=[1|2|3|4]"},
		{fText(oCVec3f(1, 2, 3, 9)), "=[1|2|3]"},
	};
	for (SCase const& c : aCases)
		EXPECT_STREQ(c.s.Sz(), c.sExpected);

	oCStringW w;
	oCVec3(1, 2.5f, -3).Format(w);
	oCInt2(3, -4).Format(w);
	EXPECT_TRUE(w == oCStringW(L"[1|2.5|-3][3,-4]"));

	// Through the typed formatter, as blind formatting reaches it.
	oCString t;
	// Each argument must find its own formatter from its type, giving bars for the float vector
	// and a comma for the integer one.
	oStringBlindFormat(t, "p={0} c={1}", oCVec3(0, 1, 0), oCInt2(5, 6));
	EXPECT_STREQ(t.Sz(), "p=[0|1|0] c=[5,6]");
}
