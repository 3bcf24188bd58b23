/*
 * Evaluates cubic Bezier segments in 2D and 3D, keeps a sampled polyline of one 3D segment, and
 * maintains the bounding box of a list of timed keys. The spline's control points are the source
 * and m_av3Sampled is derived from them: ComputePointsOnSpline rebuilds it, and moving a point
 * through _SetWorldTargetPos triggers that rebuild. Control points are stored relative to
 * m_v3Origin, and evaluation works in that local frame. The time curve grows its box as keys
 * arrive but needs a full pass once a key has moved.
 */
#include "Math/Curves/oBezier.h"

#include <cmath>

namespace
{
	template <class V>
	V oSplineBernstein(V const& p0, V const& p1, V const& p2, V const& p3, float t)
	{
		float const u = 1.f - t;
		return p0 * powf(u, 3.f) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * powf(t, 3.f);
	}
	// At t = 0 this gives 3 (p1 - p0) and at t = 1 it gives 3 (p3 - p2), so the end handles set
	// both the direction and the speed there.
	template <class V>
	V oSplineDerivative(V const& p0, V const& p1, V const& p2, V const& p3, float t)
	{
		float const u = 1.f - t;
		return (p1 - p0) * (3.f * u * u) + (p2 - p1) * (6.f * u * t) + (p3 - p2) * (3.f * t * t);
	}
	inline float oSplineClamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
} // namespace

oCVec3 oSpline::GetSplinePos(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t)
{
	return oSplineBernstein(p0, p1, p2, p3, t);
}
oCVec2 oSpline::Get2DSplinePos(oCVec2 const& p0, oCVec2 const& p1, oCVec2 const& p2, oCVec2 const& p3, float t)
{
	return oSplineBernstein(p0, p1, p2, p3, t);
}
oCVec3 oSpline::GetSplineTan(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t)
{
	return oSplineDerivative(p0, p1, p2, p3, t);
}
oCVec2 oSpline::Get2DSplineTan(oCVec2 const& p0, oCVec2 const& p1, oCVec2 const& p2, oCVec2 const& p3, float t)
{
	return oSplineDerivative(p0, p1, p2, p3, t);
}

oCBezierSpline::oCBezierSpline()
{
	// The points must exist before sampling: with fewer than four, GetPoint returns a default
	// vector for every sample.
	InitCubicPoints();
	ComputePointsOnSpline();
}

void oCBezierSpline::InitCubicPoints()
{
	m_av3Points.SetLength(4);
	for (unsigned i = 0; i < 4; ++i)
		m_av3Points[i] = oCVec3(float(i), 0.f, 0.f);
}

void oCBezierSpline::ResetPoints()
{
	for (unsigned i = 0; i < m_av3Points.GetLength(); ++i)
		m_av3Points[i] = oCVec3(float(i), 0.f, 0.f);
}

oCVec3 oCBezierSpline::GetPoint(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t)
{
	return oSplineBernstein(p0, p1, p2, p3, oSplineClamp01(t));
}

// Operations on the first four control points; a spline with fewer gives
// the origin of its local frame.
oCVec3 oCBezierSpline::GetPoint(float t) const
{
	if (m_av3Points.GetLength() < 4)
		return oCVec3();
	return GetPoint(m_av3Points[0], m_av3Points[1], m_av3Points[2], m_av3Points[3], t);
}

oCVec3 oCBezierSpline::Evaluate(float t) const
{
	if (m_av3Points.GetLength() < 4)
		return oCVec3();
	t = oSplineClamp01(t);
	oCVec3 const& p0 = m_av3Points[0];
	oCVec3 const& p1 = m_av3Points[1];
	oCVec3 const& p2 = m_av3Points[2];
	oCVec3 const& p3 = m_av3Points[3];
	return p0 + ((p1 - p0) * 3.f + ((p0 + p2) * 3.f - p1 * 6.f + ((p1 - p2) * 3.f - p0 + p3) * t) * t) * t;
}

oCVec3 oCBezierSpline::GetFirstDerivative(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t)
{
	return oSplineDerivative(p0, p1, p2, p3, oSplineClamp01(t));
}

oCVec3 oCBezierSpline::GetFirstDerivative(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, float t)
{
	return (p1 - p0) * (2.f * (1.f - t)) + (p2 - p1) * (2.f * t);
}

oCVec3 oCBezierSpline::GetVelocity(float t) const
{
	if (m_av3Points.GetLength() < 4)
		return oCVec3();
	return GetFirstDerivative(m_av3Points[0], m_av3Points[1], m_av3Points[2], m_av3Points[3], t);
}

oCVec3 oCBezierSpline::GetDirection(float t) const
{
	oCVec3 v = GetVelocity(t);
	float const sq = v.GetSquareNorm();
	// A squared speed of 3e-6 is a speed of about 0.0017. At or below it the direction is too
	// ill-defined to normalise, for example where a handle coincides with its end point.
	if (sq > 3e-6f)
		return v * (1.f / std::sqrt(sq));
	return oCVec3();
}

void oCBezierSpline::ComputePointsOnSpline()
{
	if (m_bSampled)
		m_av3Sampled.SetLength(0);
	// n segments need n + 1 samples to include both ends, so the default 40 gives 41. With n = 0
	// the list stays empty.
	unsigned const n = m_uSegmentCount;
	if (n)
	{
		m_av3Sampled.Reserve(n + 1);
		for (unsigned i = 0; i <= n; ++i)
			m_av3Sampled.AddCopy(GetPoint(float(i) / float(n)));
	}
	m_bSampled = true;
}

// Resamples first, then adds the chord lengths. The default points, at 0, 1, 2 and 3 on X, give 3;
// on a bent curve the chords cut corners, so the sum falls slightly short of the arc length.
float oCBezierSpline::ComputeDist()
{
	ComputePointsOnSpline();
	float d = 0.f;
	for (unsigned i = 1; i < m_av3Sampled.GetLength(); ++i)
		d += (m_av3Sampled[i] - m_av3Sampled[i - 1]).GetNorm();
	return d;
}

// Position is compared with Evaluate directly, so it must be in the spline's local frame, without
// m_v3Origin.
float oCBezierSpline::CPOB(oCVec3 const& position, float t0, float t1) const
{
	unsigned const n = m_uSegmentCount;
	if (n < 2)
		return 0.f;
	t0 = oSplineClamp01(t0);
	t1 = oSplineClamp01(t1);
	float const step = (t1 - t0) / float(n);
	float best = t0 + step, bestSq = 3.4028235e38f;
	for (unsigned i = 1; i < n; ++i)
	{
		float const t = t0 + float(i) * step;
		float const sq = (Evaluate(t) - position).GetSquareNorm();
		if (sq < bestSq)
		{
			bestSq = sq;
			best = t;
		}
	}
	return best;
}

float oCBezierSpline::ClosestTimeOnBezier(oCVec3 const& position) const
{
	float t = CPOB(position, 0.f, 1.f);
	// Each pass searches a window nine times narrower around the last result: half-widths 0.1,
	// 0.0111, 0.00123 and 0.000137. With 40 segments the spacing drops from 0.025 in the first
	// search to about 0.000007 in the last.
	float w = 0.1f;
	for (int k = 0; k < 4; ++k, w /= 9.f)
		t = CPOB(position, t - w, t + w);
	return t;
}

float oCBezierSpline::GetAlphaPos(oCVec3 const& position, oCVec3 const& origin) const
{
	if (m_av3Points.GetLength() < 4)
		return 0.f;
	return oGetSegmentNearestPointLerp(m_av3Points[0] + origin, m_av3Points[3] + origin, position);
}

oCVec3 oCBezierSpline::_GetWorldTargetPos(unsigned k) const
{
	if (m_av3Points.GetLength() != 4)
		return oCVec3();
	return m_av3Points[k] + m_v3Origin;
}

void oCBezierSpline::_SetWorldTargetPos(unsigned k, oCVec3 const& p)
{
	if (k >= m_av3Points.GetLength())
		return;
	m_av3Points[k] = p - m_v3Origin;
	ComputePointsOnSpline();
	ComputeDist();
}

void oCTimeCurve::AddKey(float time, oCVec3 const& position)
{
	oCTimeCurveKey& k = m_aKeys.Add();
	k.m_v3Position = position;
	k.m_fTime = time;
	// The first key replaces the box instead of extending it; otherwise the initial box at the
	// origin would stay included.
	if (m_aKeys.GetLength() == 1)
		m_oWorldBBox = oCBox3{position, position};
	else
		m_oWorldBBox.Extend(position);
}

// A box can be extended but not shrunk by Extend, so a move needs a rebuild from all keys. Passing
// recalc as false lets several moves share one later RecalcWorldBBox; until then the box is stale.
void oCTimeCurve::MoveKey(unsigned index, oCVec3 const& position, bool recalc)
{
	m_aKeys[index].m_v3Position = position;
	if (recalc)
		RecalcWorldBBox();
}

void oCTimeCurve::RecalcWorldBBox()
{
	if (m_aKeys.IsEmpty())
	{
		m_oWorldBBox = oCBox3{oCVec3(0.f), oCVec3(0.f)};
		return;
	}
	m_oWorldBBox = oCBox3{m_aKeys[0].m_v3Position, m_aKeys[0].m_v3Position};
	for (unsigned i = 1; i < m_aKeys.GetLength(); ++i)
		m_oWorldBBox.Extend(m_aKeys[i].m_v3Position);
}
