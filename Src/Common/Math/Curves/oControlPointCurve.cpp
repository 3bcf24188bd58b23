/*
 * Builds, edits and samples a 2D curve made of control points, where each point's mode shapes the
 * segment running to the next point. Manual segments are evaluated by abscissa: GetCubicRoot turns
 * an X into a Bezier parameter, which then gives the position. Three discretisations fill separate
 * stores: samples over the whole X range, samples held by each point, and an adaptive polyline.
 * Segments join neighbours in array order, so points must be in increasing X; Insert keeps that
 * order and Sort restores it. Inserting, moving or removing points refreshes none of the stores.
 */
#include "Math/Curves/oControlPointCurve.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Curves/oBezier.h"
#include "Math/Curves/oRamp.h"

#include <cstdlib>

// --- control point ---------------------------------------------------------------

void oCControlPoint::SetCenter(oCVec2 const& centre)
{
	// Both handles travel with the centre. In symmetric mode Out is rebuilt as the mirror of In:
	// moving the centre from (1, 1) to (2, 1) takes In from (0, 1) to (1, 1) and puts Out at (3,
	// 1).
	oCVec2 const offset = centre - m_v2Center;
	m_v2Center = centre;
	m_v2In += offset;
	if (m_bSymmetric)
		m_v2Out = m_v2Center * 2.f - m_v2In;
	else
		m_v2Out += offset;
}

void oCControlPoint::SetControl(oCVec2 const& position, bool in)
{
	(in ? m_v2In : m_v2Out) = position;
	if (m_bSymmetric)
		(in ? m_v2Out : m_v2In) = m_v2Center * 2.f - position;
}

// Handles count towards the bounds in Manual mode alone, because Linear and Constant segments
// ignore them.
float oCControlPoint::GetMinX() const
{
	if (m_eMode != oSControlPointControl::Manual)
		return m_v2Center.m_fX;
	return oMin(m_v2Center.m_fX, oMin(m_v2In.m_fX, m_v2Out.m_fX));
}
float oCControlPoint::GetMaxX() const
{
	if (m_eMode != oSControlPointControl::Manual)
		return m_v2Center.m_fX;
	return oMax(m_v2Center.m_fX, oMax(m_v2In.m_fX, m_v2Out.m_fX));
}
float oCControlPoint::GetMinY() const
{
	if (m_eMode != oSControlPointControl::Manual)
		return m_v2Center.m_fY;
	return oMin(m_v2Center.m_fY, oMin(m_v2In.m_fY, m_v2Out.m_fY));
}
float oCControlPoint::GetMaxY() const
{
	if (m_eMode != oSControlPointControl::Manual)
		return m_v2Center.m_fY;
	return oMax(m_v2Center.m_fY, oMax(m_v2In.m_fY, m_v2Out.m_fY));
}

// Compares the centres' X, despite the local named y. Points with equal X compare equal, and qsort
// promises no particular order among those.
int oCControlPoint::IsXBeforeSort(void const* a, void const* b)
{
	float const x = static_cast<oCControlPoint const*>(a)->m_v2Center.m_fX;
	float const y = static_cast<oCControlPoint const*>(b)->m_v2Center.m_fX;
	return x < y ? -1 : (x == y ? 0 : 1);
}

float oCControlPoint::RealCubicRoot(float v)
{
	// powf gives NaN for a negative base with a fractional exponent, so the root is taken of the
	// magnitude and the sign put back: -8 gives -2.
	float const r = powf(std::fabs(v), 0.33333334f);
	return v < 0.f ? -r : r;
}

// Finds t where the Bezier with ordinates p0 to p3 equals x, by solving a t^3 + b t^2 + c t + d =
// 0. Degenerate cubics drop to the quadratic or linear case, since the general path divides by a.
// The answer is -1 when a, b and c all vanish, and the linear answer is not clamped.
float oCControlPoint::GetCubicRoot(float p0, float p1, float p2, float p3, float x)
{
	float const a = -p0 + 3.f * p1 - 3.f * p2 + p3;
	float const b = 3.f * p0 - 6.f * p1 + 3.f * p2;
	float const c = 3.f * p1 - 3.f * p0;
	float const d = p0 - x;
	if (std::fabs(a) < 1e-7f)
	{
		if (std::fabs(b) < 1e-7f)
		{
			if (std::fabs(c) < 1e-7f)
				return -1.f;
			return -d / c;
		}
		// This root is the one where the curve is rising, because its slope 2 b t + c equals the
		// square root. For ordinates 0, 0, 1/3, 1 and x = 0.25, b is 1 and c is 0, giving t = 0.5.
		return oClamp((std::sqrt(c * c - 4.f * b * d) - c) / (2.f * b), 0.f, 1.f);
	}
	// Substituting t = s - bp / 3 removes the square term and leaves s^3 + 3 q s + r = 0. The sign
	// of D then tells three distinct real roots (negative) from a single one (positive).
	float const bp = b / a, cp = c / a, dp = d / a;
	float const q = (3.f * cp - bp * bp) / 9.f;
	float const r = float((2.0 * double(bp) * double(bp) * double(bp) - 9.0 * double(bp) * double(cp) + 27.0 * double(dp)) / 27.0);
	float const h = r / 2.f;
	float const q3 = float(double(q) * double(q) * double(q));
	float const D = q3 + h * h;
	float const third = bp / 3.f;
	if (D < 0.f)
	{
		// With three real roots the trigonometric form avoids complex numbers. The roots are tried
		// in turn and the first one inside [0, 1] wins; the last is clamped, which absorbs
		// rounding just outside the range.
		float const m = std::sqrt(float(-(double(q) * double(q) * double(q))));
		float const phi = oACos(oClamp(r / (-2.f * m), -1.f, 1.f));
		float const k = 2.f * RealCubicRoot(m);
		float const c0 = k * std::cos(phi / 3.f) - third;
		if (c0 >= 0.f && c0 <= 1.f)
			return c0;
		float const c1 = k * std::cos((phi + 6.2831855f) / 3.f) - third;
		if (c1 >= 0.f && c1 <= 1.f)
			return c1;
		float const c2 = k * std::cos((phi + 12.566371f) / 3.f) - third;
		return oClamp(c2, 0.f, 1.f);
	}
	if (D > 0.f || std::isnan(D))
	{
		// For ordinates 0, 0.5, 0.5, 1 and x = 0.5, q is 0.25, h is 0 and D is 0.015625; the two
		// cube roots cancel and -third leaves t = 0.5.
		float const sq = std::sqrt(D);
		return oClamp(RealCubicRoot(sq - h) - RealCubicRoot(h + sq) - third, 0.f, 1.f);
	}
	// At D = 0 two roots coincide, and the larger of the distinct values is taken.
	float const t = h < 0.f ? 2.f * RealCubicRoot(-h) : RealCubicRoot(h);
	return oClamp(t - third, 0.f, 1.f);
}

// Slides a handle along its own tangent until its X meets limit, so the slope at the centre is
// kept. Centre (0, 0), handle (2, 1) and limit 1 give (1, 0.5). With both handles between the two
// centres, X does not turn back along the segment and each X has one position.
oCVec2 oCControlPoint::RestrictAbscisse(oCVec2 const& c, oCVec2 const& h, float limit, bool outHandle, bool restrict)
{
	if (!restrict || !(outHandle ? h.m_fX > limit : h.m_fX < limit))
		return h;
	float const s = (h.m_fY - c.m_fY) / (h.m_fX - c.m_fX);
	return oCVec2(limit, s * limit + (h.m_fY - h.m_fX * s));
}

// t is a fraction of the X distance between the centres, not the Bezier parameter; the cubic case
// converts it through GetCubicRoot. The mode comes from the argument, so a.m_eMode has no
// influence here.
oCVec2 oCControlPoint::LerpCenter(oSControlPointControl::EType mode, oCControlPoint const& a, oCControlPoint const& b, float t)
{
	float const x = (1.f - t) * a.m_v2Center.m_fX + t * b.m_v2Center.m_fX;
	switch (mode)
	{
	case oSControlPointControl::Linear:
		return a.m_v2Center * (1.f - t) + b.m_v2Center * t;
	case oSControlPointControl::Constant:
		return oCVec2(x, a.m_v2Center.m_fY);
	default:
	{
		float const u = GetCubicRoot(a.m_v2Center.m_fX, a.m_v2Out.m_fX, b.m_v2In.m_fX, b.m_v2Center.m_fX, x);
		return oSpline::Get2DSplinePos(a.m_v2Center, a.m_v2Out, b.m_v2In, b.m_v2Center, u);
	}
	}
}

// Writes the centre alone, using this point's own mode rather than that of a or b; the handles
// stay where they were.
void oCControlPoint::Lerp(oCControlPoint const& a, oCControlPoint const& b, float t)
{
	m_v2Center = LerpCenter(m_eMode, a, b, t);
}

oCVec2 oCControlPoint::LerpWithDiscretization(oCControlPoint const& next, float x) const
{
	float const t = (x - m_v2Center.m_fX) / (next.m_v2Center.m_fX - m_v2Center.m_fX);
	if (m_eMode == oSControlPointControl::Linear)
		return m_v2Center * (1.f - t) + next.m_v2Center * t;
	if (m_eMode == oSControlPointControl::Constant)
		return oCVec2((1.f - t) * m_v2Center.m_fX + t * next.m_v2Center.m_fX, m_v2Center.m_fY);
	unsigned const count = m_av2Samples.GetLength();
	if (count >= 2 && m_fStep > 0.f)
	{
		// Picks the pair of samples around x: with the centre at 0, a step of 0.25 and x = 0.6,
		// 2.4 rounds up to 3, so samples 2 and 3 are blended. The weight uses their actual X
		// because the last interval can be shorter than the step.
		unsigned i = oRoundFloatToUIntCeil((x - m_v2Center.m_fX) / m_fStep);
		i = i < 1 ? 1 : (i >= count ? count - 1 : i);
		oCVec2 const& s0 = m_av2Samples[i - 1];
		oCVec2 const& s1 = m_av2Samples[i];
		float const w = s1.m_fX - s0.m_fX;
		float const d = w != 0.f ? (x - s0.m_fX) / w : 1.f;
		return s0 * (1.f - d) + s1 * d;
	}
	// Without usable samples the cubic is solved for this x, with the handles as stored and not
	// restricted.
	float const u = GetCubicRoot(m_v2Center.m_fX, m_v2Out.m_fX, next.m_v2In.m_fX, next.m_v2Center.m_fX, x);
	return oSpline::Get2DSplinePos(m_v2Center, m_v2Out, next.m_v2In, next.m_v2Center, u);
}

void oCControlPoint::DiscretiseTo(oCControlPoint const& next, float step, bool restrict)
{
	m_fStep = step;
	if (m_eMode != oSControlPointControl::Manual)
	{
		m_av2Samples.Clear();
		return;
	}
	if (!(step > 0.f))
		return;
	float const span = std::fabs(next.m_v2Center.m_fX - m_v2Center.m_fX) / step;
	// Written as a negated comparison so that a NaN span is refused too, before the conversion to
	// unsigned.
	if (!(span < float(oCControlPointCurve::c_uMaxSamples)))
		return;
	unsigned const n = oRoundFloatToUIntCeil(span);
	if (n + 1 < 2)
		return;
	m_av2Samples.SetLength(n + 1);
	// This point's own handle is restricted for the sampling and put back at the end, while the
	// next point is worked on as a copy. In symmetric mode SetControl moves In as well, and
	// restoring Out mirrors it back.
	oCVec2 const savedOut = m_v2Out;
	oCControlPoint b = next;
	SetControl(RestrictAbscisse(m_v2Center, m_v2Out, b.m_v2Center.m_fX, true, restrict), false);
	b.SetControl(RestrictAbscisse(b.m_v2Center, b.m_v2In, m_v2Center.m_fX, false, restrict), true);
	m_av2Samples[0] = m_v2Center;
	float const ax = m_v2Center.m_fX, w = b.m_v2Center.m_fX - ax;
	float x = ax + step;
	unsigned i = 1;
	// The bound on i keeps a slot for the closing centre. Centres at 0 and 1 with a step of 0.3
	// give n = 4 and samples at 0, 0.3, 0.6, 0.9 and 1; trimming the length afterwards covers a
	// rounded x that ends the loop early.
	while (x < b.m_v2Center.m_fX && i < n)
	{
		m_av2Samples[i] = LerpCenter(oSControlPointControl::Manual, *this, b, (x - ax) / w);
		x += step;
		++i;
	}
	// The samples end at the next centre.
	m_av2Samples.SetLength(i + 1);
	m_av2Samples[i] = b.m_v2Center;
	SetControl(savedOut, false);
}

// --- curve ---------------------------------------------------------------------

unsigned oCControlPointCurve::Insert(oCControlPoint const& point)
{
	struct oSCpXBefore
	{
		bool operator()(oCControlPoint const& a, oCControlPoint const& b) const { return oCControlPoint::IsXBefore(a, b); }
	};
	unsigned const i = m_aoPoints.GetBuffer().FindSortedInsertIndexT<oSCpXBefore>(point);
	m_aoPoints.InsertCopy(i, point);
	return i;
}

void oCControlPointCurve::Sort()
{
	if (m_aoPoints.GetLength() > 1)
		std::qsort(m_aoPoints.GetData(), m_aoPoints.GetLength(), sizeof(oCControlPoint), &oCControlPoint::IsXBeforeSort);
}

void oCControlPointCurve::RemoveValue(oCControlPoint const& point)
{
	m_aoPoints.FindAndRemove(point);
}

// The comparison is exact, so position should be a centre read from the curve; IsOverPoint is the
// search with a tolerance. Among coinciding centres the lowest index wins.
int oCControlPointCurve::GetIndexPointAt(oCVec2 const& position) const
{
	for (unsigned i = 0; i < m_aoPoints.GetLength(); ++i)
		if (m_aoPoints[i].m_v2Center == position)
			return int(i);
	return -1;
}

// The pointer refers into the point array, so inserting, removing or sorting points can leave it
// invalid or on another point.
oCControlPoint* oCControlPointCurve::GrabPointAt(oCVec2 const& position)
{
	int const i = GetIndexPointAt(position);
	return i < 0 ? nullptr : &m_aoPoints[unsigned(i)];
}

// On a looping curve the first and last points share their Y while each keeps its own X: moving
// the first to (0, 0.7) puts a last point at X = 1 at (1, 0.7). The array is not reordered, so
// call Sort if a centre passes a neighbour.
void oCControlPointCurve::SetCenterPoint(unsigned index, oCVec2 const& centre)
{
	unsigned const n = m_aoPoints.GetLength();
	m_aoPoints[index].SetCenter(centre);
	if (!m_bLoop || n < 2)
		return;
	if (index == 0)
		m_aoPoints[n - 1].SetCenter(oCVec2(m_aoPoints[n - 1].m_v2Center.m_fX, centre.m_fY));
	else if (index == n - 1)
		m_aoPoints[0].SetCenter(oCVec2(m_aoPoints[0].m_v2Center.m_fX, centre.m_fY));
}

// Points are tried in array order, centre before handles, and In wins when both handles are in
// reach. inHandle is written on a handle hit alone, so read it when the result is true and
// onCentre is false.
bool oCControlPointCurve::IsOverPoint(oCVec2 const& position, float toleranceX, float toleranceY, int& index, bool& onCentre,
	bool& inHandle) const
{
	index = -1;
	onCentre = false;
	auto hit = [&](oCVec2 const& p) {
		return std::fabs(position.m_fX - p.m_fX) < toleranceX && std::fabs(position.m_fY - p.m_fY) < toleranceY;
	};
	for (unsigned i = 0; i < m_aoPoints.GetLength(); ++i)
	{
		oCControlPoint const& p = m_aoPoints[i];
		if (hit(p.m_v2Center))
		{
			index = int(i);
			onCentre = true;
			return true;
		}
		if (hit(p.m_v2In) || hit(p.m_v2Out))
		{
			index = int(i);
			inHandle = hit(p.m_v2In);
			return true;
		}
	}
	return false;
}

// Bounds the control values, not the curve itself: a cubic stays within the hull of its points, so
// the result can be wider than what the curve reaches. The first point contributes Out and the
// last In, the handles facing the curve. With no points min stays above max.
void oCControlPointCurve::FindExtremeValues(float& min, float& max) const
{
	min = 3.4028235e38f;
	max = -3.4028235e38f;
	unsigned const n = m_aoPoints.GetLength();
	for (unsigned i = 0; i < n; ++i)
	{
		oCControlPoint const& p = m_aoPoints[i];
		float lo, hi;
		if (i == 0 || i == n - 1)
		{
			lo = hi = p.m_v2Center.m_fY;
			if (i == 0)
				lo = oMin(lo, p.m_v2Out.m_fY), hi = oMax(hi, p.m_v2Out.m_fY);
			if (i == n - 1)
				lo = oMin(lo, p.m_v2In.m_fY), hi = oMax(hi, p.m_v2In.m_fY);
		}
		else
		{
			lo = p.GetMinY();
			hi = p.GetMaxY();
		}
		min = oMin(min, lo);
		max = oMax(max, hi);
	}
}

// An empty index list means all points, and indices past the end are skipped. If nothing is taken,
// min stays above max.
void oCControlPointCurve::FindExtremeValues(oCVec2& min, oCVec2& max, oCTBuffer<unsigned const> const& indices) const
{
	min = oCVec2(3.4028235e38f, 3.4028235e38f);
	max = oCVec2(-3.4028235e38f, -3.4028235e38f);
	unsigned const n = m_aoPoints.GetLength();
	auto take = [&](oCVec2 const& v) {
		min = oCVec2::Min(min, v);
		max = oCVec2::Max(max, v);
	};
	unsigned const count = indices.IsEmpty() ? n : indices.GetLength();
	for (unsigned k = 0; k < count; ++k)
	{
		unsigned const i = indices.IsEmpty() ? k : indices[k];
		if (i >= n)
			continue;
		oCControlPoint const& p = m_aoPoints[i];
		if (i == 0 || i == n - 1)
		{
			take(p.m_v2Center);
			if (i == 0)
				take(p.m_v2Out);
			if (i == n - 1)
				take(p.m_v2In);
		}
		else
		{
			take(oCVec2(p.GetMinX(), p.GetMinY()));
			take(oCVec2(p.GetMaxX(), p.GetMaxY()));
		}
	}
}

void oCControlPointCurve::ConvertFromFloatRamp(oCFloatRamp const& ramp)
{
	m_aoPoints.Clear();
	for (auto const& k : ramp.GetData())
		m_aoPoints.AddCopy(oCControlPoint(oCVec2(k.m_Key, k.m_Value), oSControlPointControl::Linear));
	if (!m_aoPoints.IsEmpty())
		DiscretiseCurveComplete();
}

// Keeps just the centres: handles and modes are lost, so a Manual curve converted to a ramp and
// back returns as Linear points.
oCFloatRamp oCControlPointCurve::ConvertToFloatRamp() const
{
	oCFloatRamp ramp;
	for (oCControlPoint const& p : m_aoPoints)
		ramp.SetOrInsertAt(p.m_v2Center.m_fX, p.m_v2Center.m_fY);
	return ramp;
}

// Replaces all points and turns looping off, then resamples with the current X range and step,
// which presets leave unchanged.
void oCControlPointCurve::_Preset(oCControlPoint const& a, oCControlPoint const& b)
{
	m_aoPoints.Clear();
	m_bLoop = false;
	Insert(a);
	Insert(b);
	DiscretiseCurveComplete();
}

namespace
{
	oCControlPoint oCpPreset(float x, float y, oSControlPointControl::EType mode)
	{
		return oCControlPoint(oCVec2(x, y), mode);
	}
	oCControlPoint oCpPresetHandle(float x, float y, float hx, float hy, bool in)
	{
		oCControlPoint p(oCVec2(x, y), oSControlPointControl::Manual);
		p.SetControl(oCVec2(hx, hy), in);
		return p;
	}
} // namespace

void oCControlPointCurve::LinearTop() { _Preset(oCpPreset(0, 1, oSControlPointControl::Linear), oCpPreset(1, 1, oSControlPointControl::Linear)); }
void oCControlPointCurve::Linear() { _Preset(oCpPreset(0, 0, oSControlPointControl::Linear), oCpPreset(1, 1, oSControlPointControl::Linear)); }
void oCControlPointCurve::LinearInv() { _Preset(oCpPreset(0, 1, oSControlPointControl::Linear), oCpPreset(1, 0, oSControlPointControl::Linear)); }
// Leaves (0, 0) horizontally and arrives at (1, 1) vertically, because the handles lie below the
// curve's rise at (0.5, 0) and (1, 0.5).
void oCControlPointCurve::Parable() { _Preset(oCpPresetHandle(0, 0, 0.5f, 0, false), oCpPresetHandle(1, 1, 1, 0.5f, true)); }
void oCControlPointCurve::ParableInv() { _Preset(oCpPresetHandle(0, 1, 0, 0.5f, false), oCpPresetHandle(1, 0, 0.5f, 0, true)); }
// Flat at both ends and steepest in the middle, where X = 0.5 gives Y = 0.5.
void oCControlPointCurve::Sigmoide() { _Preset(oCpPresetHandle(0, 0, 0.5f, 0, false), oCpPresetHandle(1, 1, 0.5f, 1, true)); }
void oCControlPointCurve::SigmoideInv() { _Preset(oCpPresetHandle(0, 1, 0.5f, 1, false), oCpPresetHandle(1, 0, 0.5f, 0, true)); }

bool oCControlPointCurve::IsValidSampling(oCFloatInterval const& range, float step)
{
	if (!std::isfinite(range.m_fMin) || !std::isfinite(range.m_fMax) || !std::isfinite(step) || !(step > 0.f))
		return false;
	float const span = (range.m_fMax - range.m_fMin) / step;
	// The margin of one leaves room for the closing sample, as the count is the rounded-up span
	// plus one. A reversed range passes here and yields a single sample.
	return std::isfinite(span) && span < float(c_uMaxSamples - 1);
}

void oCControlPointCurve::DiscretiseCurveComplete()
{
	unsigned const np = m_aoPoints.GetLength();
	m_av2Samples.SetLength(0);
	if (np == 0 || !IsValidSampling(m_oXRange, m_fStep))
		return;
	float const min = m_oXRange.m_fMin, max = m_oXRange.m_fMax;
	float const span = (max - min) / m_fStep;
	// A range of 0 to 1 with a step of 0.25 gives five samples: the first centre, three computed
	// at 0.25, 0.5 and 0.75, and the last centre.
	unsigned const n = (span > 0.f ? oRoundFloatToUIntCeil(span) : 0) + 1;
	m_av2Samples.SetLength(n);
	m_av2Samples[0] = m_aoPoints[0].m_v2Center;
	if (np == 1)
	{
		for (oCVec2& s : m_av2Samples)
			s = m_aoPoints[0].m_v2Center;
		return;
	}
	float x = min + m_fStep;
	unsigned i = 1, j = 1;
	while (x < max && i + 1 < n)
	{
		// x grows steadily, so j never has to go back. It stops at the first centre at or beyond
		// x, or at the last point, which makes the final segment serve any x past it.
		while (j + 1 < np && x > m_aoPoints[j].m_v2Center.m_fX)
			++j;
		// Copies are taken so that restricting the handles leaves the stored points as they are.
		oCControlPoint a = m_aoPoints[j - 1];
		oCControlPoint b = m_aoPoints[j];
		a.SetControl(RestrictAbscisse(a.m_v2Center, a.m_v2Out, b.m_v2Center.m_fX, true), false);
		b.SetControl(RestrictAbscisse(b.m_v2Center, b.m_v2In, a.m_v2Center.m_fX, false), true);
		float const t = (x - a.m_v2Center.m_fX) / (b.m_v2Center.m_fX - a.m_v2Center.m_fX);
		m_av2Samples[i] = oCControlPoint::LerpCenter(a.m_eMode, a, b, t);
		x += m_fStep;
		++i;
	}
	// Rounding in the summed x can end the loop early; the entries left over take the last centre
	// instead of staying unset.
	for (; i + 1 < n; ++i)
		m_av2Samples[i] = m_aoPoints[np - 1].m_v2Center;
	if (n > 1)
		m_av2Samples[n - 1] = m_aoPoints[np - 1].m_v2Center;
}

// Each point stores the samples of the segment that starts at it, so the last point is not
// sampled. LerpWithDiscretization and the iterator read these lists.
void oCControlPointCurve::DiscretiseCurveMixte()
{
	for (unsigned i = 0; i + 1 < m_aoPoints.GetLength(); ++i)
		m_aoPoints[i].DiscretiseTo(m_aoPoints[i + 1], m_fStep, m_bRestrictHandles);
}

void oCControlPointCurve::DiscretiseCurveGraphic()
{
	m_av2Polyline.SetLength(0);
	unsigned const n = m_aoPoints.GetLength();
	if (n == 0)
		return;
	// Every segment adds its start and leaves out its end, which the next segment adds; the last
	// centre closes the line. A Constant segment also adds its corner: (0, 1) to (1, 3) passes
	// through (1, 1).
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		oCControlPoint const& a = m_aoPoints[i];
		oCControlPoint const& b = m_aoPoints[i + 1];
		switch (a.m_eMode)
		{
		case oSControlPointControl::Constant:
			m_av2Polyline.AddCopy(a.m_v2Center);
			m_av2Polyline.AddCopy(oCVec2(b.m_v2Center.m_fX, a.m_v2Center.m_fY));
			break;
		case oSControlPointControl::Linear:
			m_av2Polyline.AddCopy(a.m_v2Center);
			break;
		default:
		{
			oCVec2 const p[4] = {a.m_v2Center, RestrictAbscisse(a.m_v2Center, a.m_v2Out, b.m_v2Center.m_fX, true),
				RestrictAbscisse(b.m_v2Center, b.m_v2In, a.m_v2Center.m_fX, false), b.m_v2Center};
			BezierRecursif(p, m_av2Polyline);
			break;
		}
		}
	}
	m_av2Polyline.AddCopy(m_aoPoints[n - 1].m_v2Center);
}

namespace
{
	// Subdivision depth bound: a segment with non-finite or enormous handles
	// would otherwise never satisfy the stop test.
	constexpr unsigned c_uCpBezierMaxDepth = 16;

	void oCpBezierRecursif(oCVec2 const* points, oCTVector<oCVec2>& out, unsigned depth)
	{
		// A finished piece emits its first point alone, and left goes before right, so the output
		// runs in curve order without doubled joints. The depth bound caps a segment at 65536
		// pieces.
		if (depth >= c_uCpBezierMaxDepth || oCControlPointCurve::testRecursiveStop(points))
		{
			out.AddCopy(points[0]);
			return;
		}
		oCVec2 left[4], right[4];
		oCControlPointCurve::DivideBezier(points, left, right);
		oCpBezierRecursif(left, out, depth + 1);
		oCpBezierRecursif(right, out, depth + 1);
	}
} // namespace

void oCControlPointCurve::BezierRecursif(oCVec2 const* points, oCTVector<oCVec2>& out)
{
	oCpBezierRecursif(points, out, 0);
}

// Halves the cubic at t = 0.5 by repeated midpoints. For ordinates 0, 0, 1, 1 the halves are 0, 0,
// 0.25, 0.5 and 0.5, 0.75, 1, 1, sharing the middle point.
void oCControlPointCurve::DivideBezier(oCVec2 const* p, oCVec2* left, oCVec2* right)
{
	auto mid = [](oCVec2 const& a, oCVec2 const& b) { return a * 0.5f + b * 0.5f; };
	oCVec2 const p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), p23 = mid(p[2], p[3]);
	oCVec2 const p012 = mid(p01, p12), p123 = mid(p12, p23);
	oCVec2 const p0123 = mid(p012, p123);
	left[0] = p[0], left[1] = p01, left[2] = p012, left[3] = p0123;
	right[0] = p0123, right[1] = p123, right[2] = p23, right[3] = p[3];
}

// The thresholds are in curve units, so the density of the polyline depends on the scale of the
// coordinates. A piece wider than 0.1 in X is split however straight it is; one whose ends are
// closer than about 0.045 is accepted without the alignment test.
bool oCControlPointCurve::testRecursiveStop(oCVec2 const* p)
{
	if (std::fabs(p[3].m_fX - p[0].m_fX) > 0.1f)
		return false;
	if (p[0].GetSquareDistance(p[3]) < 0.002f)
		return true;
	return AlignTest(p, 0.01f);
}

bool oCControlPointCurve::AlignTest(oCVec2 const* p, float tolerance)
{
	oCVec2 d1 = p[1] - p[0], d3 = p[3] - p[2], d2 = p[2] - p[1];
	float const l1 = d1.GetNorm(), l3 = d3.GetNorm(), l2 = d2.GetNorm();
	if (l1 > 1e-4f)
		d1 *= 1.f / l1;
	if (l3 > 1e-4f)
		d3 *= 1.f / l3;
	if (l2 > 1e-4f)
		d2 *= 1.f / l2;
	// A leg this short has no reliable direction, so the piece counts as straight. A short middle
	// leg is handled below by comparing the two outer legs directly.
	if (l1 <= 1e-4f || l3 <= 1e-4f)
		return true;
	if (l2 >= 1e-4f)
		return 2.f - (d1.Dot(d2) + d2.Dot(d3)) < tolerance;
	return 1.f - d1.Dot(d3) < tolerance;
}

void oCControlPointCurve::DiscretiseBezier(unsigned count, oCVec2 const* p, oCTVector<oCVec2>& out)
{
	out.SetLength(0);
	out.Reserve(count);
	// Dividing by count leaves out t = 1: a count of 4 samples 0, 0.25, 0.5 and 0.75, and the end
	// point is up to the caller.
	for (unsigned i = 0; i < count; ++i)
		out.AddCopy(oSpline::Get2DSplinePos(p[0], p[1], p[2], p[3], float(i) / float(count)));
}

// --- iterator --------------------------------------------------------------------

oCVec2 oCControlPointCurveIterator::GetNext()
{
	// Walks the curve one vertex per call, with m_uIndex naming the segment and m_uSub the
	// position inside it. Manual segments replay the samples of DiscretiseCurveMixte, so run that
	// first; without them a segment gives just its centre. Past the last point the result is (0,
	// 0).
	unsigned const n = m_aoPoints.GetLength();
	if (m_uIndex >= n)
		return oCVec2(0.f, 0.f);
	oCControlPoint const& p = m_aoPoints[m_uIndex];
	if (m_uIndex == n - 1)
	{
		++m_uIndex;
		return p.m_v2Center;
	}
	switch (p.m_eMode)
	{
	case oSControlPointControl::Constant:
		if (m_uSub == 0)
		{
			m_uSub = 1;
			return p.m_v2Center;
		}
		// The index advances before the read, so the corner takes its X from the next point and
		// its Y from this one.
		m_uSub = 0;
		++m_uIndex;
		return oCVec2(m_aoPoints[m_uIndex].m_v2Center.m_fX, p.m_v2Center.m_fY);
	case oSControlPointControl::Linear:
		++m_uIndex;
		return p.m_v2Center;
	case oSControlPointControl::Manual:
	{
		unsigned const c = p.m_av2Samples.GetLength();
		if (c <= 1)
		{
			++m_uIndex;
			return p.m_v2Center;
		}
		oCVec2 const v = p.m_av2Samples[m_uSub];
		// The last sample is skipped because it equals the next point's centre, which the
		// following call returns: five samples yield four vertices here.
		if (++m_uSub >= c - 1)
		{
			m_uSub = 0;
			++m_uIndex;
		}
		return v;
	}
	default:
		return oCVec2(0.f, 0.f);
	}
}
