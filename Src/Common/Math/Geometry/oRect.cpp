/*
 * Implements the arithmetic shared by the signed, unsigned and float rectangles. Since rectangles
 * are stored as a corner and a size, the intersection and union templates first read left, top,
 * right and bottom through _GetEdges, take minima and maxima, and let _SetEdges turn the result
 * back into corner and size. Each rectangle type computes in its own scalar. Lerp instead blends
 * corner and size directly, and its integer forms go through float and the truncation helpers. The
 * inputs are read before the result is stored, so a rectangle may be its own operand.
 */
#include "Math/Geometry/oRect.h"

#include "Kernel/Strings/oFormat.h"

namespace
{
	template <class R> bool oRectIntersect(R& out, R const& a, R const& b)
	{
		// Leaves out untouched, unlike the miss further down, which clears it; callers that reuse
		// the rectangle after a false result have to tell the two apart.
		if (a.IsEmpty() || b.IsEmpty()) return false;
		auto const ea = a._GetEdges();
		auto const eb = b._GetEdges();
		decltype(ea) e = {_oRectMax(ea.m_Left, eb.m_Left), _oRectMax(ea.m_Top, eb.m_Top), _oRectMin(ea.m_Right, eb.m_Right),
			_oRectMin(ea.m_Bottom, eb.m_Bottom)};
		// Inclusive comparison: [0,0|10,10] and [10,0|5,10] give left 10 and right 10, so they
		// meet in a rectangle of width 0 and height 10.
		if (e.m_Right >= e.m_Left && e.m_Bottom >= e.m_Top)
		{
			out._SetEdges(e);
			return true;
		}
		out = R();
		return false;
	}

	// Does not test for emptiness, so an empty rectangle counts as a point at its top-left corner.
	// An all-zero rectangle bounded with [5,5|2,2] gives [0,0|7,7], where oRectUnion gives
	// [5,5|2,2].
	template <class R> R oRectBounding(R const& a, R const& b)
	{
		auto const ea = a._GetEdges();
		auto const eb = b._GetEdges();
		R r;
		r._SetEdges({_oRectMin(ea.m_Left, eb.m_Left), _oRectMin(ea.m_Top, eb.m_Top), _oRectMax(ea.m_Right, eb.m_Right),
			_oRectMax(ea.m_Bottom, eb.m_Bottom)});
		return r;
	}

	template <class R> void oRectUnion(R& out, R const& a, R const& b)
	{
		if (a.IsEmpty())
			out = b;
		else if (b.IsEmpty())
			out = a;
		else
			out = oRectBounding(a, b);
	}

	// t is not clamped, so values outside 0 to 1 extrapolate. This form returns exactly b at t = 1
	// for finite inputs, which a + (b - a) * t may miss through rounding.
	inline float oRectLerpScalar(float a, float b, float t) { return a * (1.0f - t) + b * t; }

	// Truncation toward zero that never overflows: out-of-range values saturate
	// (NaN gives 0).
	inline int32_t oRectTruncInt(float v)
	{
		if (!(v == v)) return 0;
		// INT32_MAX has no exact float; the literal rounds up to 2147483648, the first value that
		// no longer fits, so the comparison has to include equality. Casting such a value would be
		// undefined.
		if (v >= 2147483647.0f) return INT32_MAX;
		if (v <= -2147483648.0f) return INT32_MIN;
		return static_cast<int32_t>(v);
	}
	// As oCUInt2 converts: through a signed 64-bit integer whose low 32 bits stay.
	inline uint32_t oRectTruncUInt(float v)
	{
		// Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
		// Inside the range, -1.5 becomes -1 and is stored as 4294967295.
		if (!(v > -9.2e18f && v < 9.2e18f)) return 0;
		return static_cast<uint32_t>(static_cast<int64_t>(v));
	}

	template <class C> void oRectFormatPair(oCTString<C>& out, long long x, long long y)
	{
		oCTTextTypeFormatParam<C>& p = oCTTextTypeFormatParam<C>::GetEmpty();
		out._AddChar(C('['));
		oSTStringFormat<long long, C>::Format(x, out, p);
		out._AddChar(C(','));
		oSTStringFormat<long long, C>::Format(y, out, p);
		out._AddChar(C(']'));
	}

	// A rectangle at 1,2 with size 3,4 appends [[1,2]|[3,4]].
	template <class C> void oRectFormat(oCTString<C>& out, long long x, long long y, long long w, long long h)
	{
		out._AddChar(C('['));
		oRectFormatPair(out, x, y);
		out._AddChar(C('|'));
		oRectFormatPair(out, w, h);
		out._AddChar(C(']'));
	}
} // namespace

// The constexpr constructors make these constant-initialised, so initialisers of other static
// objects can already read them.
oCIntRect const oCIntRect::Null;
oCUIntRect const oCUIntRect::Null;
oCFloatRect const oCFloatRect::Null;
oCFloatRect const oCFloatRect::Unit(0.0f, 0.0f, 1.0f, 1.0f);

// --- signed ------------------------------------------------------------------

oCIntRect::oCIntRect(oCFloatRect const& r) : m_i2TopLeft(r.m_v2TopLeft), m_i2Size(r.m_v2Size) {}

bool oCIntRect::ComputeIntersection(oCIntRect const& a, oCIntRect const& b) { return oRectIntersect(*this, a, b); }
void oCIntRect::ComputeUnion(oCIntRect const& a, oCIntRect const& b) { oRectUnion(*this, a, b); }

void oCIntRect::Expand(int32_t marginX, int32_t marginY)
{
	// The corner moves by one margin and the size grows by two, which keeps the centre:
	// [10,10|20,20] with margin 5 becomes [5,5|30,30]. A negative margin shrinks, and the size is
	// not held at 0.
	m_i2TopLeft.Set(m_i2TopLeft.m_iX - marginX, m_i2TopLeft.m_iY - marginY);
	m_i2Size.Set(m_i2Size.m_iX + 2 * marginX, m_i2Size.m_iY + 2 * marginY);
}

void oCIntRect::Lerp(oCIntRect const& a, oCIntRect const& b, float t)
{
	// Corner and size are truncated separately, so the right edge is the sum of two truncated
	// values, not a blended edge itself. A left going from 0 to 5 gives 2 at t = 0.5.
	m_i2TopLeft.Set(oRectTruncInt(oRectLerpScalar(float(a.m_i2TopLeft.m_iX), float(b.m_i2TopLeft.m_iX), t)),
		oRectTruncInt(oRectLerpScalar(float(a.m_i2TopLeft.m_iY), float(b.m_i2TopLeft.m_iY), t)));
	m_i2Size.Set(oRectTruncInt(oRectLerpScalar(float(a.m_i2Size.m_iX), float(b.m_i2Size.m_iX), t)),
		oRectTruncInt(oRectLerpScalar(float(a.m_i2Size.m_iY), float(b.m_i2Size.m_iY), t)));
}

void oCIntRect::Extend(oCInt2 const& point)
{
	oSTRectEdges<int32_t> const e = _GetEdges();
	// The point ends up on the edge, not one pixel inside it: [0,0|4,4] extended by (10,2) becomes
	// [0,0|10,4].
	_SetEdges({_oRectMin(e.m_Left, point.m_iX), _oRectMin(e.m_Top, point.m_iY), _oRectMax(e.m_Right, point.m_iX),
		_oRectMax(e.m_Bottom, point.m_iY)});
}

// Takes the bounding form, not the union, so the current corner stays enclosed even while this
// rectangle is empty.
void oCIntRect::Extend(oCIntRect const& r) { *this = oRectBounding(*this, r); }

void oCIntRect::Format(oCTString<char>& out) const
{
	oRectFormat(out, m_i2TopLeft.m_iX, m_i2TopLeft.m_iY, m_i2Size.m_iX, m_i2Size.m_iY);
}
void oCIntRect::Format(oCTString<wchar_t>& out) const
{
	oRectFormat(out, m_i2TopLeft.m_iX, m_i2TopLeft.m_iY, m_i2Size.m_iX, m_i2Size.m_iY);
}

// --- unsigned ----------------------------------------------------------------

oCUIntRect::oCUIntRect(oCFloatRect const& r)
	: m_u2TopLeft(oCUInt2(oCInt2(r.m_v2TopLeft))), m_u2Size(oCUInt2(oCInt2(r.m_v2Size)))
{
}

bool oCUIntRect::ComputeIntersection(oCUIntRect const& a, oCUIntRect const& b) { return oRectIntersect(*this, a, b); }
void oCUIntRect::ComputeUnion(oCUIntRect const& a, oCUIntRect const& b) { oRectUnion(*this, a, b); }

void oCUIntRect::Expand(uint32_t marginX, uint32_t marginY)
{
	// Unsigned arithmetic wraps modulo 2^32, so a margin larger than left or top yields a very
	// large coordinate.
	m_u2TopLeft.Set(m_u2TopLeft.m_uX - marginX, m_u2TopLeft.m_uY - marginY);
	m_u2Size.Set(m_u2Size.m_uX + 2 * marginX, m_u2Size.m_uY + 2 * marginY);
}

void oCUIntRect::Lerp(oCUIntRect const& a, oCUIntRect const& b, float t)
{
	m_u2TopLeft.Set(oRectTruncUInt(oRectLerpScalar(float(a.m_u2TopLeft.m_uX), float(b.m_u2TopLeft.m_uX), t)),
		oRectTruncUInt(oRectLerpScalar(float(a.m_u2TopLeft.m_uY), float(b.m_u2TopLeft.m_uY), t)));
	m_u2Size.Set(oRectTruncUInt(oRectLerpScalar(float(a.m_u2Size.m_uX), float(b.m_u2Size.m_uX), t)),
		oRectTruncUInt(oRectLerpScalar(float(a.m_u2Size.m_uY), float(b.m_u2Size.m_uY), t)));
}

void oCUIntRect::Extend(oCUInt2 const& point)
{
	oSTRectEdges<uint32_t> const e = _GetEdges();
	_SetEdges({_oRectMin(e.m_Left, point.m_uX), _oRectMin(e.m_Top, point.m_uY), _oRectMax(e.m_Right, point.m_uX),
		_oRectMax(e.m_Bottom, point.m_uY)});
}

void oCUIntRect::Extend(oCUIntRect const& r) { *this = oRectBounding(*this, r); }

// Shown, like it is stored, through the signed pair.
void oCUIntRect::Format(oCTString<char>& out) const
{
	// The casts make values from 2147483648 up print as negative numbers; 4294967295 appears as
	// -1.
	oRectFormat(out, int32_t(m_u2TopLeft.m_uX), int32_t(m_u2TopLeft.m_uY), int32_t(m_u2Size.m_uX), int32_t(m_u2Size.m_uY));
}
void oCUIntRect::Format(oCTString<wchar_t>& out) const
{
	oRectFormat(out, int32_t(m_u2TopLeft.m_uX), int32_t(m_u2TopLeft.m_uY), int32_t(m_u2Size.m_uX), int32_t(m_u2Size.m_uY));
}

// --- float -------------------------------------------------------------------

bool oCFloatRect::ComputeIntersection(oCFloatRect const& a, oCFloatRect const& b) { return oRectIntersect(*this, a, b); }
// Sizes are recovered as right minus left, so a float width can come back slightly rounded even
// when one rectangle already contains the other.
void oCFloatRect::ComputeUnion(oCFloatRect const& a, oCFloatRect const& b) { oRectUnion(*this, a, b); }

void oCFloatRect::Expand(float marginX, float marginY)
{
	m_v2TopLeft = oCVec2(m_v2TopLeft.m_fX - marginX, m_v2TopLeft.m_fY - marginY);
	m_v2Size = oCVec2(m_v2Size.m_fX + 2.0f * marginX, m_v2Size.m_fY + 2.0f * marginY);
}

void oCFloatRect::Lerp(oCFloatRect const& a, oCFloatRect const& b, float t)
{
	m_v2TopLeft = oCVec2(oRectLerpScalar(a.m_v2TopLeft.m_fX, b.m_v2TopLeft.m_fX, t),
		oRectLerpScalar(a.m_v2TopLeft.m_fY, b.m_v2TopLeft.m_fY, t));
	m_v2Size = oCVec2(oRectLerpScalar(a.m_v2Size.m_fX, b.m_v2Size.m_fX, t), oRectLerpScalar(a.m_v2Size.m_fY, b.m_v2Size.m_fY, t));
}
