/*
 * Holds the out-of-line half of the vector types: geometry predicates, tolerance tests, base
 * building, distance clamps, blends and text output. The code keeps no mutable state; methods read
 * their operands and write to *this, an out parameter or the string they are given. Normalising
 * and base building share one squared-length threshold, so a vector that passes it in one place
 * can be normalised in another. Triangle overlap first fixes the winding, then sorts one corner
 * against the other triangle's edges and hands over to an edge or vertex test. The tests without a
 * tolerance argument derive one from the lengths or use 0.001.
 */
#include "Math/Vectors/oVec.h"

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Strings/oString.h"
#include "Simd/oSimdCommon.h"

#include <bit>

// Stored and reflected layouts.
static_assert(sizeof(oCVec2) == 8 && alignof(oCVec2) == 4);
static_assert(sizeof(oCVec3) == 12 && alignof(oCVec3) == 4);
static_assert(sizeof(oCVec3f) == 16 && alignof(oCVec3f) == 16);
static_assert(sizeof(oCVec4) == 16 && alignof(oCVec4) == 4);
static_assert(sizeof(oCInt2) == 8 && sizeof(oCUInt2) == 8);
// AsColor reinterprets an oCVec4 as an oCColor in place, so size and alignment have to stay equal.
static_assert(sizeof(oCVec4) == sizeof(oCColor) && alignof(oCVec4) == alignof(oCColor));

// The 16-byte vector's constants come from the four-lane tables.
namespace
{
	constexpr oCVec3f oVecFromLanes(oC4Float const& v) { return oCVec3f(v.x, v.y, v.z, v.w); }
} // namespace

// constinit forces these to be built at compile time, so static initialisers elsewhere can read
// them whatever the start-up order. The table index acts as a lane mask, with bit 0 for x, bit 1
// for y and bit 2 for z: 4 gives UnitZ and 7 gives UnitAll.
constinit const oCVec3f oCVec3f::Null = oVecFromLanes(c_Simdf4MaskZeroOne[0]);
constinit const oCVec3f oCVec3f::UnitX = oVecFromLanes(c_Simdf4MaskZeroOne[1]);
constinit const oCVec3f oCVec3f::UnitY = oVecFromLanes(c_Simdf4MaskZeroOne[2]);
constinit const oCVec3f oCVec3f::UnitZ = oVecFromLanes(c_Simdf4MaskZeroOne[4]);
constinit const oCVec3f oCVec3f::UnitAll = oVecFromLanes(c_Simdf4MaskZeroOne[7]);
constinit const oCVec3f oCVec3f::MinFloat = oVecFromLanes(c_Simdf4FloatMin);
constinit const oCVec3f oCVec3f::MaxFloat = oVecFromLanes(c_Simdf4FloatMax);

// ---------------------------------------------------------------------------
// oCVec2

float oCVec2::Normalize()
{
	float fSq = GetSquareNorm();
	// The threshold on the square corresponds to a length of about 0.0017. A return value at or
	// below that tells the caller the vector was not scaled.
	if (fSq <= c_fVecNormalizeSqEpsilon)
		return std::sqrt(fSq);
	float fNorm = std::sqrt(fSq);
	*this *= 1.f / fNorm;
	return fNorm;
}

// The fall-back is returned as given, without being normalised.
oCVec2 oCVec2::GetSafeNormalized(oCVec2 const& fallback) const
{
	float fSq = GetSquareNorm();
	if (fSq <= c_fVecNormalizeSqEpsilon)
		return fallback;
	return *this * (1.f / std::sqrt(fSq));
}

// Maps the range a..b onto c..d for each axis, without clamping. With a = 0, b = 10, c = 100, d =
// 200, v = 5 gives t = 0.5 and 150, while v = 15 gives 250. a and b must differ on both axes
// because their difference is the divisor.
oCVec2 oCVec2::Rescale(oCVec2 const& v, oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d)
{
	float tx = (v.m_fX - a.m_fX) / (b.m_fX - a.m_fX);
	float ty = (v.m_fY - a.m_fY) / (b.m_fY - a.m_fY);
	return oCVec2((1.f - tx) * c.m_fX + tx * d.m_fX, (1.f - ty) * c.m_fY + ty * d.m_fY);
}

void oCVec2::SelfRescale(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d)
{
	*this = Rescale(*this, a, b, c, d);
}

// The three edge results have to agree, whichever value they share, so both windings work. For
// (0,0), (1,0), (0,1) and p = (0.25, 0.25) the products are 0.25, 0.5 and 0.25, all at or above
// 0.01, hence inside. The bound applies to a cross product, not a distance, so its width across an
// edge depends on the edge's length.
bool oCVec2::IsPointInTriangle(oCVec2 const& p, oCVec2 const& a, oCVec2 const& b, oCVec2 const& c)
{
	// Each cross product is positive when p is strictly on the inner side of
	// the edge of a counter-clockwise triangle.
	bool b0 = (p - b).Cross(a - b) < 0.01f;
	bool b1 = (p - c).Cross(b - c) < 0.01f;
	bool b2 = (p - a).Cross(c - a) < 0.01f;
	return b0 == b1 && b1 == b2;
}

bool oCVec2::SegmentIntersect(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2, float eps)
{
	// Signs of oB1 and oB2 tell on which side of line a the points b1 and b2 lie. Equal sides mean
	// segment b does not cross that line; the second pair repeats the test with the roles
	// exchanged. With eps = 0, (0,0)-(2,2) against (0,2)-(2,0) gives 4 and -4, then -4 and 4, so
	// they cross. Collinear segments give zeros throughout and count as not crossing.
	float oB1 = (a1 - b1).Cross(a2 - b1);
	float oB2 = (a1 - b2).Cross(a2 - b2);
	if ((oB1 < eps) == (oB2 < eps))
		return false;
	float oA1 = (b1 - a1).Cross(b2 - a1);
	float oA2 = (b1 - a2).Cross(b2 - a2);
	return (oA1 < eps) != (oA2 < eps);
}

// Treats both inputs as infinite lines in the form y = m·x + c, with vertical lines handled apart
// since they have no slope. out is written only when the result is true.
bool oCVec2::GetLinesIntersection(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2,
	oCVec2& out)
{
	bool bAVertical = a1.m_fX == a2.m_fX;
	bool bBVertical = b1.m_fX == b2.m_fX;
	if (bAVertical && bBVertical)
		return false;
	if (!bAVertical)
	{
		float ma = (a2.m_fY - a1.m_fY) / (a2.m_fX - a1.m_fX);
		float ca = a1.m_fY - a1.m_fX * ma;
		float x;
		if (!bBVertical)
		{
			float mb = (b2.m_fY - b1.m_fY) / (b2.m_fX - b1.m_fX);
			// Parallel lines have no single intersection point.
			if (ma == mb)
				return false;
			// Solves ma·x + ca = mb·x + cb. For (0,0)-(2,2) and (0,2)-(2,0), ma = 1, ca = 0, mb =
			// -1 and cb = 2, so x = 2 / 2 = 1 and y = 1.
			x = (b1.m_fY - b1.m_fX * mb - ca) / (ma - mb);
		}
		else
			x = b1.m_fX;
		out = oCVec2(x, ma * x + ca);
	}
	else
	{
		// Here a is vertical and the early return has excluded b being vertical too, so the
		// divisor is not zero.
		float mb = (b2.m_fY - b1.m_fY) / (b2.m_fX - b1.m_fX);
		float cb = b1.m_fY - b1.m_fX * mb;
		out = oCVec2(a1.m_fX, cb + mb * a1.m_fX);
	}
	return true;
}

bool oCVec2::GetSegmentsIntersection(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2,
	oCVec2& out, float eps)
{
	// The line solver ignores segment ends, so the crossing test must come first. A true result
	// there can still end in false if the computed slopes are equal.
	if (!SegmentIntersect(a1, a2, b1, b2, eps))
		return false;
	return GetLinesIntersection(a1, a2, b1, b2, out);
}

// Two-dimensional triangle overlap by orientation predicates (Guigue and
// Devillers). Every test accepts zero, so touching triangles overlap.
namespace
{
	// Twice the signed area of a, b, c, positive when they turn counter-clockwise: (0,0), (1,0),
	// (0,1) gives 1.
	inline float oVecTriOrient(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c)
	{
		return (a.m_fX - c.m_fX) * (b.m_fY - c.m_fY) - (a.m_fY - c.m_fY) * (b.m_fX - c.m_fX);
	}

	// Used when p1 is outside the two edges that meet at r2. The caller rotates the second
	// triangle so that this shared corner arrives as r2; another rotation would make the
	// predicates test the wrong edges.
	bool oVecTriTestVertex(oCVec2 const& p1, oCVec2 const& q1, oCVec2 const& r1, oCVec2 const& p2,
		oCVec2 const& q2, oCVec2 const& r2)
	{
		if (oVecTriOrient(r2, p2, q1) >= 0.f)
		{
			if (oVecTriOrient(r2, q2, q1) <= 0.f)
			{
				if (oVecTriOrient(p1, p2, q1) > 0.f)
					return oVecTriOrient(p1, q2, q1) <= 0.f;
				return oVecTriOrient(p1, p2, r1) >= 0.f && oVecTriOrient(q1, r1, p2) >= 0.f;
			}
			return oVecTriOrient(p1, q2, q1) <= 0.f && oVecTriOrient(r2, q2, r1) <= 0.f &&
				   oVecTriOrient(q1, r1, q2) >= 0.f;
		}
		if (oVecTriOrient(r2, p2, r1) >= 0.f)
		{
			if (oVecTriOrient(q1, r1, r2) >= 0.f)
				return oVecTriOrient(p1, p2, r1) >= 0.f;
			return oVecTriOrient(q1, r1, q2) >= 0.f && oVecTriOrient(r2, r1, q2) >= 0.f;
		}
		return false;
	}

	// Used when p1 is outside edge r2-p2 alone. q2 does not affect the answer; its slot keeps the
	// argument order the same as in the vertex test.
	bool oVecTriTestEdge(oCVec2 const& p1, oCVec2 const& q1, oCVec2 const& r1, oCVec2 const& p2, oCVec2 const&,
		oCVec2 const& r2)
	{
		if (oVecTriOrient(r2, p2, q1) >= 0.f)
		{
			if (oVecTriOrient(p1, p2, q1) >= 0.f)
				return oVecTriOrient(p1, q1, r2) >= 0.f;
			return oVecTriOrient(q1, r1, p2) >= 0.f && oVecTriOrient(r1, p1, p2) >= 0.f;
		}
		if (oVecTriOrient(r2, p2, r1) >= 0.f)
		{
			if (oVecTriOrient(p1, p2, r1) >= 0.f)
				return oVecTriOrient(p1, r1, r2) >= 0.f || oVecTriOrient(q1, r1, r2) >= 0.f;
		}
		return false;
	}

	// Classifies p1 against the three edges of the second triangle. Inside all of them is already
	// an overlap; one failed edge leads to the edge test and two lead to the vertex test. Both
	// triangles must be counter-clockwise, since a positive orientation is read as the inner side.
	bool oVecTriOverlapCCW(oCVec2 const& p1, oCVec2 const& q1, oCVec2 const& r1, oCVec2 const& p2,
		oCVec2 const& q2, oCVec2 const& r2)
	{
		if (oVecTriOrient(p2, q2, p1) >= 0.f)
		{
			if (oVecTriOrient(q2, r2, p1) >= 0.f)
			{
				if (oVecTriOrient(r2, p2, p1) >= 0.f)
					return true;
				return oVecTriTestEdge(p1, q1, r1, p2, q2, r2);
			}
			if (oVecTriOrient(r2, p2, p1) >= 0.f)
				return oVecTriTestEdge(p1, q1, r1, r2, p2, q2);
			return oVecTriTestVertex(p1, q1, r1, p2, q2, r2);
		}
		if (oVecTriOrient(q2, r2, p1) >= 0.f)
		{
			if (oVecTriOrient(r2, p2, p1) >= 0.f)
				return oVecTriTestEdge(p1, q1, r1, q2, r2, p2);
			return oVecTriTestVertex(p1, q1, r1, q2, r2, p2);
		}
		// p1 failed p2-q2 and q2-r2, whose common corner is q2, so q2 is passed last. The third
		// edge needs no test, as a point cannot be outside all three edges of a proper triangle.
		return oVecTriTestVertex(p1, q1, r1, r2, p2, q2);
	}
} // namespace

bool oCVec2::ComputeTriangleOverlap(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& a3, oCVec2 const& b1,
	oCVec2 const& b2, oCVec2 const& b3)
{
	// Exchanging the last two corners reverses the winding, so callers may pass either one. For
	// (0,0), (0,1), (1,0) the cross product is -1 and the corners are swapped.
	bool bSwapA = (a2 - a1).Cross(a3 - a1) < 0.f;
	bool bSwapB = (b2 - b1).Cross(b3 - b1) < 0.f;
	return oVecTriOverlapCCW(a1, bSwapA ? a3 : a2, bSwapA ? a2 : a3, b1, bSwapB ? b3 : b2, bSwapB ? b2 : b3);
}

// The zone is a square, as each axis is tested alone, and what passes is not rescaled: with r =
// 0.2, 0.2 becomes 0 but 0.25 stays 0.25.
oCVec2 oDeadZone0(oCVec2 const& v, float r)
{
	return oCVec2(r >= std::fabs(v.m_fX) ? 0.f : v.m_fX, r >= std::fabs(v.m_fY) ? 0.f : v.m_fY);
}

oCVec2 oDeadZone0(oCVec2 const& v, oCVec2 const& r)
{
	return oCVec2(r.m_fX >= std::fabs(v.m_fX) ? 0.f : v.m_fX, r.m_fY >= std::fabs(v.m_fY) ? 0.f : v.m_fY);
}

// ---------------------------------------------------------------------------
// oCVec3

float oCVec3::Normalize()
{
	float fSq = GetSquareNorm();
	if (fSq <= c_fVecNormalizeSqEpsilon)
		return std::sqrt(fSq);
	float fNorm = std::sqrt(fSq);
	*this *= 1.f / fNorm;
	return fNorm;
}

oCVec3 oCVec3::GetSafeNormalized(oCVec3 const& fallback) const
{
	float fSq = GetSquareNorm();
	if (fSq <= c_fVecNormalizeSqEpsilon)
		return fallback;
	return *this * (1.f / std::sqrt(fSq));
}

int oCVec3::GetMaxIndex() const
{
	// Strict comparisons keep the lower index on ties: (2, 5, 5) gives 1.
	int i = m_fY > m_fX ? 1 : 0;
	return m_fZ > (*this)[i] ? 2 : i;
}

int oCVec3::GetMinIndex() const
{
	int i = m_fY < m_fX ? 1 : 0;
	return m_fZ < (*this)[i] ? 2 : i;
}

float oCVec3::GetAbsMax() const
{
	// std::fmax returns the other operand when one is NaN, so a NaN component is skipped unless
	// all three are NaN. The same holds for the fmin and squared variants below.
	return std::fmax(std::fabs(m_fX), std::fmax(std::fabs(m_fY), std::fabs(m_fZ)));
}

float oCVec3::GetAbsMin() const
{
	return std::fmin(std::fabs(m_fX), std::fmin(std::fabs(m_fY), std::fabs(m_fZ)));
}

float oCVec3::GetSquareMax() const
{
	return std::fmax(m_fX * m_fX, std::fmax(m_fY * m_fY, m_fZ * m_fZ));
}

void oCVec3::SelfCopySign(oCVec3 const& v)
{
	// The sign bit is copied, not the comparison with zero, so a component of -0 in v makes the
	// result negative.
	m_fX = std::copysign(m_fX, v.m_fX);
	m_fY = std::copysign(m_fY, v.m_fY);
	m_fZ = std::copysign(m_fZ, v.m_fZ);
}

void oCVec3::CopySign(oCVec3 const& a, oCVec3 const& b)
{
	m_fX = std::copysign(b.m_fX, a.m_fX);
	m_fY = std::copysign(b.m_fY, a.m_fY);
	m_fZ = std::copysign(b.m_fZ, a.m_fZ);
}

bool oCVec3::IsOrthogonal(oCVec3 const& v, float t) const
{
	// The dot product grows with both lengths, so t corresponds to an angle only for vectors of
	// known length.
	return std::fabs(Dot(v)) < t;
}

bool oCVec3::IsCollinear(oCVec3 const& v, float t) const
{
	// The two terms match for parallel and for opposite vectors. For unit vectors the gap is 1 -
	// |cos|, about half the squared angle, so t = 0.001 lets through roughly 0.045 radians.
	return std::fabs(GetNorm() * v.GetNorm() - std::fabs(Dot(v))) < t;
}

namespace
{
	// The three differences | |a| − |component| |.
	inline float oVecAxisGap(float fNorm, float fComponent) { return std::fabs(fNorm - std::fabs(fComponent)); }

	// About m / 16384 rounded down to a power of two: the float whose exponent
	// field is m's minus 14 (clamped to 0..255) and whose mantissa field is 1.
	float oVecAutoTolerance(float m)
	{
		// Lowering the exponent field by 14 divides by 2^14. For m = 1 the field goes from 127 to
		// 113, giving about 0.000061; m = 3 gives twice that.
		int32_t e = (int32_t)((std::bit_cast<uint32_t>(m) >> 23) & 0xFF) - 14;
		e = e < 0 ? 0 : (e > 255 ? 255 : e);
		// The mantissa bit keeps the result above zero even when the exponent is clamped to 0,
		// which the strict comparisons in the callers rely on.
		return std::bit_cast<float>(((uint32_t)e << 23) | 1u);
	}
} // namespace

bool oCVec3::IsCollinearToOneAxis(float t) const
{
	float n = GetNorm();
	return std::fmin(oVecAxisGap(n, m_fX), std::fmin(oVecAxisGap(n, m_fY), oVecAxisGap(n, m_fZ))) < t;
}

bool oCVec3::IsBaseOrthogonal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, float t)
{
	return std::fabs(a.Dot(b)) < t && std::fabs(b.Dot(c)) < t && std::fabs(a.Dot(c)) < t;
}

bool oCVec3::IsOrthogonal(oCVec3 const& v) const
{
	// The tolerance follows the product of the lengths, so scaling the vectors hardly changes the
	// answer. Lengths 2 and 4 give m = 8 and a tolerance of about 0.00049.
	float m = std::sqrt(GetSquareNorm() * v.GetSquareNorm());
	return oVecAutoTolerance(m) > std::fabs(Dot(v));
}

bool oCVec3::IsCollinear(oCVec3 const& v) const
{
	float fLen = std::sqrt(GetSquareNorm() * v.GetSquareNorm());
	// Flooring m at 1 keeps the tolerance from dropping under about 0.000061. For short vectors
	// the test is therefore absolute, and a tiny length product passes in any direction.
	float m = std::fmax(fLen, 1.f);
	return oVecAutoTolerance(m) > std::fabs(fLen - std::fabs(Dot(v)));
}

bool oCVec3::IsCollinearToX() const
{
	// The norm equals the absolute component exactly when the other two are zero, so either
	// direction along the axis passes.
	float n = GetNorm();
	return oVecAutoTolerance(std::fmax(n, 1.f)) > oVecAxisGap(n, m_fX);
}

bool oCVec3::IsCollinearToY() const
{
	float n = GetNorm();
	return oVecAutoTolerance(std::fmax(n, 1.f)) > oVecAxisGap(n, m_fY);
}

bool oCVec3::IsCollinearToZ() const
{
	float n = GetNorm();
	return oVecAutoTolerance(std::fmax(n, 1.f)) > oVecAxisGap(n, m_fZ);
}

bool oCVec3::IsCollinearToOneAxis() const
{
	float n = GetNorm();
	float fGap = std::fmin(oVecAxisGap(n, m_fX), std::fmin(oVecAxisGap(n, m_fY), oVecAxisGap(n, m_fZ)));
	return oVecAutoTolerance(std::fmax(n, 1.f)) > fGap;
}

bool oCVec3::IsBaseNormal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	// The bound is on the squared length, so the length itself may be off by about 0.0005.
	return std::fabs(a.GetSquareNorm() - 1.f) <= 0.001f && std::fabs(b.GetSquareNorm() - 1.f) <= 0.001f &&
		   std::fabs(c.GetSquareNorm() - 1.f) <= 0.001f;
}

bool oCVec3::IsBaseOrthogonal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	return IsBaseOrthogonal(a, b, c, 0.001f);
}

bool oCVec3::IsBaseOrthonormal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	// Handedness is not checked: a mirrored base passes as well.
	return IsBaseNormal(a, b, c) && IsBaseOrthogonal(a, b, c);
}

void oCVec3::BuildBaseFromAtBestUp(oCVec3& right, oCVec3& up, oCVec3 const& at, oCVec3 const& bestUp)
{
	// With at = +Z and bestUp = +Y, right becomes +X and up +Y. at is read again after right is
	// written, so the two must not be the same object.
	right = bestUp.Cross(at);
	// A hint parallel to at gives no plane: take world Y, or world Z when at
	// itself is near Y.
	if (right.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		right = (std::fabs(at.m_fY) < 0.9f ? UnitY : UnitZ).Cross(at);
	// Needed because bestUp may be neither unit length nor perpendicular to at. The test above
	// uses the same threshold as Normalize, and the replacement axis gives a cross product at
	// least 0.43 long, so the scaling takes place.
	right.Normalize();
	// No second normalise is needed: at and right are perpendicular unit vectors.
	up = at.Cross(right);
}

void oCVec3::BuildBaseFromAtBestRight(oCVec3& right, oCVec3& up, oCVec3 const& at, oCVec3 const& bestRight)
{
	// up is settled first here, so bestRight is the hint that gets corrected. at is read again
	// afterwards and must not be the same object as up.
	up = at.Cross(bestRight);
	// A hint parallel to at: take world X, or world Z when at itself is near X.
	if (up.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		up = at.Cross(std::fabs(at.m_fX) < 0.9f ? UnitX : UnitZ);
	up.Normalize();
	right = up.Cross(at);
}

bool oCVec3::SetCloser(oCVec3 const& from, oCVec3 const& to, float maxStep)
{
	oCVec3 d = to - from;
	float fSq = d.GetSquareNorm();
	// Squares avoid a root when the target is within reach. From x = 0 to x = 10, a step of 3
	// stops at 3 and returns false, while 12 lands on 10 and returns true. The second condition
	// keeps a zero step between coincident points from dividing by zero.
	if (maxStep * maxStep >= fSq || fSq <= 1e-24f)
	{
		*this = to;
		return true;
	}
	*this = from + d * (maxStep / std::sqrt(fSq));
	return false;
}

// Returns true when the point was at or beyond maxDist and has been put on the sphere: (10,0,0)
// around the origin with 4 becomes (4,0,0).
bool oCVec3::SelfSetNoMoreDistant(oCVec3 const& centre, float maxDist)
{
	oCVec3 d = *this - centre;
	float fSq = d.GetSquareNorm();
	if (fSq < maxDist * maxDist)
		return false;
	// Reached only when maxDist is tiny as well, so snapping to the centre costs almost nothing
	// and avoids a division by a near-zero length.
	if (fSq <= 1e-12f)
		*this = centre;
	else
		*this = centre + d * (maxDist / std::sqrt(fSq));
	return true;
}

bool oCVec3::SelfSetAtLeastDistant(oCVec3 const& centre, float minDist)
{
	oCVec3 d = *this - centre;
	// One component longer than minDist already proves the distance is large enough, which spares
	// the squared length.
	if (std::fabs(d.m_fX) > minDist || std::fabs(d.m_fY) > minDist || std::fabs(d.m_fZ) > minDist)
		return false;
	float fSq = d.GetSquareNorm();
	if (fSq >= minDist * minDist)
		return false;
	// On the centre itself there is no direction: push out along +X.
	if (fSq <= 1e-24f)
		*this = centre + oCVec3(minDist, 0.f, 0.f);
	else
		*this = centre + d * (minDist / std::sqrt(fSq));
	return true;
}

float oGetSegmentNearestPointLerp(oCVec3 const& a, oCVec3 const& b, oCVec3 const& p)
{
	oCVec3 ab = b - a;
	float n = (p - a).Dot(ab);
	float l = ab.GetSquareNorm();
	// n is the projection of p scaled by the squared length l. This test also covers a == b, where
	// n is 0, and must precede the division by l. For a = 0, b = (10,0,0), p = (4,3,0), n = 40 and
	// l = 100 give 0.4.
	if (n <= 0.f)
		return 0.f;
	if (l < n)
		return 1.f;
	return n / l;
}

int oGetSegmentNearestPoint(oCVec3 const& a, oCVec3 const& b, oCVec3 const& p, oCVec3& out)
{
	float t = oGetSegmentNearestPointLerp(a, b, p);
	// Exact comparison works because the helper returns literal 0 and 1 at the ends, and the end
	// point is then copied without rounding.
	if (t == 0.f)
	{
		out = a;
		return 0;
	}
	if (t == 1.f)
	{
		out = b;
		return 1;
	}
	out = a * (1.f - t) + b * t;
	return 2;
}

oCVec2 oSmoothTimeLerp(oCVec2 const& from, oCVec2 const& to, float speed, float dt, float threshold)
{
	// The float arguments pick the scalar overload, so this does not recurse. The threshold
	// applies to each axis separately, not to the vector's length.
	return oCVec2(oSmoothTimeLerp(from.m_fX, to.m_fX, speed, dt, threshold),
		oSmoothTimeLerp(from.m_fY, to.m_fY, speed, dt, threshold));
}

oCVec2 oSmoothTimeLerp(oCVec2 const& from, oCVec2 const& to, oCVec2 const& speeds, float dt, float threshold)
{
	return oCVec2(oSmoothTimeLerp(from.m_fX, to.m_fX, speeds.m_fX, dt, threshold),
		oSmoothTimeLerp(from.m_fY, to.m_fY, speeds.m_fY, dt, threshold));
}

oCVec3 oSmoothTimeLerp(oCVec3 const& from, oCVec3 const& to, float speed, float dt, float threshold)
{
	return oCVec3(oSmoothTimeLerp(from.m_fX, to.m_fX, speed, dt, threshold),
		oSmoothTimeLerp(from.m_fY, to.m_fY, speed, dt, threshold),
		oSmoothTimeLerp(from.m_fZ, to.m_fZ, speed, dt, threshold));
}

oCVec3 oSmoothTimeLerp(oCVec3 const& from, oCVec3 const& to, oCVec3 const& speeds, float dt, float threshold)
{
	return oCVec3(oSmoothTimeLerp(from.m_fX, to.m_fX, speeds.m_fX, dt, threshold),
		oSmoothTimeLerp(from.m_fY, to.m_fY, speeds.m_fY, dt, threshold),
		oSmoothTimeLerp(from.m_fZ, to.m_fZ, speeds.m_fZ, dt, threshold));
}

// ---------------------------------------------------------------------------

oCUInt2 oCUInt2::Lerp(oCUInt2 const& a, oCUInt2 const& b, float t)
{
	// Float holds whole numbers exactly up to 2^24, so larger sizes may be rounded even at t = 0.
	// The conversion back truncates: halfway from 0 to 5 gives 2.
	float x = (float)a.m_uX * (1.f - t) + (float)b.m_uX * t;
	float y = (float)a.m_uY * (1.f - t) + (float)b.m_uY * t;
	return oCUInt2(oCVec2(x, y));
}

namespace
{
	// The three tables are indexed by oEGfxAlign::Type and must keep its order. Vertically, Left
	// stands for "Top" and Right for "Bottom".
	char const* const c_asGfxAlignHorizontal[3] = {"Left", "Center", "Right"};
	char const* const c_asGfxAlignVertical[3] = {"Top", "Center", "Bottom"};
	const float c_afGfxAlignNormalized[3] = {0.f, 0.5f, 1.f};
} // namespace

char const* oEGfxAlign::GetHorizontalLabel(Type value) { return c_asGfxAlignHorizontal[value]; }
char const* oEGfxAlign::GetVerticalLabel(Type value) { return c_asGfxAlignVertical[value]; }
float oEGfxAlign::GetNormalizedValue(Type value) { return c_afGfxAlignNormalized[value]; }

// ---------------------------------------------------------------------------

oCVec4::oCVec4(oCColor const& c) : m_fX(c.m_fR), m_fY(c.m_fG), m_fZ(c.m_fB), m_fW(c.m_fA) {}

// ---------------------------------------------------------------------------
// Text forms

namespace
{
	// N is deduced from the braced list at the call, so two and four components share this code.
	template <class C, unsigned N>
	void oVecFormatFloats(oCTString<C>& s, float const (&af)[N])
	{
		// Built character by character because a string literal has a fixed character type, while
		// C may be char or wchar_t.
		C const acOpen[2] = {C('['), 0}, acBar[2] = {C('|'), 0}, acClose[2] = {C(']'), 0};
		s += acOpen;
		for (unsigned i = 0; i < N; ++i)
		{
			if (i)
				s += acBar;
			oStringFormat(af[i], s);
		}
		s += acClose;
	}

	template <class C>
	void oVecFormat3(oCTString<C>& s, float x, float y, float z)
	{
		C const acFormat[] = {'[', '{', '0', '}', '|', '{', '1', '}', '|', '{', '2', '}', ']', 0};
		oStringBlindFormat(s, acFormat, x, y, z);
	}

	template <class C, class I>
	void oVecFormatInt2(oCTString<C>& s, I x, I y)
	{
		// Integer pairs use a comma where float vectors use a bar, so the two kinds can be told
		// apart in text.
		C const acFormat[] = {'[', '{', '0', '}', ',', '{', '1', '}', ']', 0};
		oStringBlindFormat(s, acFormat, x, y);
	}
} // namespace

void oCVec2::Format(oCTString<char>& s) const { oVecFormatFloats(s, {m_fX, m_fY}); }
void oCVec2::Format(oCTString<wchar_t>& s) const { oVecFormatFloats(s, {m_fX, m_fY}); }
void oCVec3::Format(oCTString<char>& s) const { oVecFormat3(s, m_fX, m_fY, m_fZ); }
void oCVec3::Format(oCTString<wchar_t>& s) const { oVecFormat3(s, m_fX, m_fY, m_fZ); }
void oCVec3f::Format(oCTString<char>& s) const { oVecFormat3(s, m_fX, m_fY, m_fZ); }
void oCVec4::Format(oCTString<char>& s) const { oVecFormatFloats(s, {m_fX, m_fY, m_fZ, m_fW}); }
void oCVec4::Format(oCTString<wchar_t>& s) const { oVecFormatFloats(s, {m_fX, m_fY, m_fZ, m_fW}); }
void oCInt2::Format(oCTString<char>& s) const { oVecFormatInt2(s, m_iX, m_iY); }
void oCInt2::Format(oCTString<wchar_t>& s) const { oVecFormatInt2(s, m_iX, m_iY); }
void oCUInt2::Format(oCTString<char>& s) const { oVecFormatInt2(s, m_uX, m_uY); }
void oCUInt2::Format(oCTString<wchar_t>& s) const { oVecFormatInt2(s, m_uX, m_uY); }
