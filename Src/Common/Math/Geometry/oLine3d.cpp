#include "Math/Geometry/oLine3d.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"

#include <cmath>

static constexpr float c_fLine3dMaxFloat = 3.4028235e38f;

// ---------------------------------------------------------------------------
// Editing

void oCLine3d::_RecomputeTotalLength()
{
	float f = 0.f;
	for (unsigned i = 1; i < m_aPoints.GetLength(); ++i)
		f += (m_aPoints[i] - m_aPoints[i - 1]).GetNorm();
	m_fTotalLength = f;
}

oIMetaClass const* oCLine3d::GetMetaClass() const
{
	return ms_pMetaClassHook ? ms_pMetaClassHook(*this) : nullptr;
}

bool oCLine3d::Serialize(oISerializer& serializer)
{
	return ms_pSerializeHook && ms_pSerializeHook(*this, serializer);
}

void oCLine3d::Clear()
{
	m_aPoints.Clear();
	m_fTotalLength = 0.f;
}

void oCLine3d::CopyFrom(oCLine3d const& source)
{
	m_aPoints = source.m_aPoints;
	m_fTotalLength = source.m_fTotalLength;
}

void oCLine3d::AddPoint(oCVec3 const& point)
{
	// The new segment's length added last is what a full recomputation gives.
	if (!m_aPoints.IsEmpty())
		m_fTotalLength += (point - m_aPoints.GetLast()).GetNorm();
	m_aPoints.AddCopy(point);
}

void oCLine3d::InsertPoint(unsigned index, oCVec3 const& point)
{
	m_aPoints.InsertCopy(index, point);
	_RecomputeTotalLength();
}

void oCLine3d::RemovePoint(unsigned index)
{
	m_aPoints.Remove(index);
	_RecomputeTotalLength();
}

void oCLine3d::SetPoint(unsigned i, oCVec3 const& point)
{
	m_aPoints[i] = point;
	_RecomputeTotalLength();
}

void oCLine3d::ComputeBoundingBox(oCBox3& box) const
{
	if (m_aPoints.IsEmpty())
	{
		box.m_v3Min = box.m_v3Max = oCVec3::Null;
		return;
	}
	box.Set(m_aPoints.GetData(), m_aPoints.GetLength());
}

void oCLine3d::InvertPointsOrder()
{
	unsigned const n = m_aPoints.GetLength();
	for (unsigned i = 0; i < n / 2; ++i)
	{
		oCVec3 const v = m_aPoints[i];
		m_aPoints[i] = m_aPoints[n - 1 - i];
		m_aPoints[n - 1 - i] = v;
	}
}

void oCLine3d::Translate(oCVec3 const& offset)
{
	for (oCVec3& p : m_aPoints)
		p += offset;
	_RecomputeTotalLength();
}

void oCLine3d::Rotate(oCVec3 const& centre, oCQuaternion const& q)
{
	oCMatrix4 m;
	m.SetOrientation(q);
	for (oCVec3& p : m_aPoints)
		p = centre + m.TransformVector(p - centre);
	_RecomputeTotalLength();
}

void oCLine3d::SetAsStraightLine(oCVec3 const& from, oCVec3 const& to, unsigned segments)
{
	m_aPoints.Clear();
	m_aPoints.Reserve(segments + 1);
	oCVec3 p = from;
	m_aPoints.AddCopy(p);
	if (segments > 0)
	{
		oCVec3 const step = (to - from) * (1.f / float(segments));
		for (unsigned i = 0; i < segments; ++i)
		{
			p += step;
			m_aPoints.AddCopy(p);
		}
	}
	_RecomputeTotalLength();
}

void oCLine3d::SetAsCircle(float radius, unsigned count, oCVec3 const& centre, oCVec3 const& axisSin,
	oCVec3 const& axisCos, bool closed)
{
	float const step = count ? c_f2Pi / float(count) : 0.f;
	float theta = 0.f;
	for (unsigned i = 0; i < count; ++i)
	{
		m_aPoints.AddCopy(centre + axisSin * (radius * std::sin(theta)) + axisCos * (radius * std::cos(theta)));
		theta += step;
	}
	if (closed)
		m_aPoints.AddCopy(centre + axisCos * radius);
	_RecomputeTotalLength();
}

void oCLine3d::SetAsCircle(float radius, unsigned count, oCMatrix4 const& matrix, bool closed)
{
	SetAsCircle(radius, count, matrix.GetTranslation(), matrix.GetRight(), matrix.GetAt(), closed);
}

void oCLine3d::SetAsCircle(float radius, unsigned count, oCVec3 const& centre, oCVec3 const& normal, bool closed)
{
	oCVec3 u = normal.Cross(oCVec3::UnitAll);
	// A normal along (1, 1, 1) crosses it to nothing: any other axis gives a
	// perpendicular then.
	if (!(u.GetSquareNorm() > c_fVecNormalizeSqEpsilon))
		u = normal.Cross(oCVec3::UnitX);
	u.Normalize();
	oCVec3 const v = u.Cross(normal).GetNormalized();
	SetAsCircle(radius, count, centre, v, u, closed);
}

// ---------------------------------------------------------------------------
// Lengths and positions

oCVec3 oCLine3d::ComputePosition(oCLine3dPosition const& pos) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n == 0)
		return oCVec3::Null;
	if (n == 1)
		return m_aPoints[0];
	unsigned const s = pos.m_uSegmentIndex;
	return m_aPoints[s] * (1.f - pos.m_fLerp) + m_aPoints[s + 1] * pos.m_fLerp;
}

float oCLine3d::ComputeLengthFromPosition(oCLine3dPosition const& pos) const
{
	if (m_aPoints.GetLength() < 2)
		return 0.f;
	float f = 0.f;
	for (unsigned i = 0; i < pos.m_uSegmentIndex; ++i)
		f += ComputeSegmentNorm(i);
	return f + pos.m_fLerp * ComputeSegmentNorm(pos.m_uSegmentIndex);
}

oCVec3 oCLine3d::ComputePositionAtLength(float length) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n == 0)
		return oCVec3::Null;
	if (length <= 0.f)
		return m_aPoints[0];
	float s = 0.f;
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		float const l = ComputeSegmentNorm(i);
		s += l;
		if (length <= s)
		{
			float const a = (s - length) / l;
			return m_aPoints[i] * a + m_aPoints[i + 1] * (1.f - a);
		}
	}
	return m_aPoints[n - 1];
}

oCVec3 oCLine3d::LerpAtOnLine(float t) const
{
	unsigned const n = m_aPoints.GetLength();
	float const length = t * m_fTotalLength;
	if (length < 0.f || n < 2)
		return oCVec3::UnitZ;
	unsigned uSeg = n - 2;
	float s = 0.f;
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		s += ComputeSegmentNorm(i);
		if (length < s)
		{
			uSeg = i;
			break;
		}
	}
	return (m_aPoints[uSeg + 1] - m_aPoints[uSeg]).GetSafeNormalized(oCVec3::UnitZ);
}

float oCLine3d::ComputeLerpFromPointIndex(unsigned i) const
{
	if (i + 1 >= m_aPoints.GetLength())
		return 1.f;
	// A line of coincident points has no length to divide by.
	if (!(m_fTotalLength > 0.f))
		return 0.f;
	return ComputeLengthFromPosition(oCLine3dPosition(i, 0.f)) / m_fTotalLength;
}

oCVec3 oCLine3d::ComputeTangentLerp(oCLine3dPosition const& pos) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n < 2)
		return oCVec3::Null;
	unsigned const s = pos.m_uSegmentIndex;
	oCVec3 const* p = m_aPoints.GetData();
	oCVec3 u, v;
	if (n == 2)
		u = v = p[1] - p[0];
	else if (s == 0)
	{
		u = p[1] - p[0];
		v = p[2] - p[0];
	}
	else if (s == n - 2)
	{
		u = p[s + 1] - p[s - 1];
		v = p[s + 1] - p[s];
	}
	else
	{
		u = p[s + 1] - p[s - 1];
		v = p[s + 2] - p[s];
	}
	u = u.GetSafeNormalized(oCVec3::Null);
	v = v.GetSafeNormalized(oCVec3::Null);
	return u * (1.f - pos.m_fLerp) + v * pos.m_fLerp;
}

// ---------------------------------------------------------------------------
// Moving a position

bool oCLine3d::MoveLinear(oCLine3dPosition& pos, float distance) const
{
	return distance > 0.f ? MoveForwardLinear(pos, distance) : MoveBackwardLinear(pos, -distance);
}

bool oCLine3d::MoveForwardLinear(oCLine3dPosition& pos, float d) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n < 2)
		return true;
	unsigned const last = n - 2;
	if (d <= 0.f)
		return pos.m_uSegmentIndex == last && pos.m_fLerp == 1.f;
	while (d > 0.f)
	{
		float const l = ComputeSegmentNorm(pos.m_uSegmentIndex);
		float const rest = (1.f - pos.m_fLerp) * l;
		if (d < rest)
		{
			pos.m_fLerp += d / l;
			return false;
		}
		if (pos.m_uSegmentIndex >= last)
		{
			pos.m_fLerp = 1.f;
			return true;
		}
		pos.m_fLerp = 0.f;
		++pos.m_uSegmentIndex;
		d -= rest;
	}
	return false;
}

bool oCLine3d::MoveBackwardLinear(oCLine3dPosition& pos, float d) const
{
	if (m_aPoints.GetLength() < 2)
	{
		pos.ResetToBegin();
		return true;
	}
	float const l = ComputeSegmentNorm(pos.m_uSegmentIndex);
	float const back = pos.m_fLerp * l;
	if (d < back)
	{
		pos.m_fLerp -= d / l;
		return false;
	}
	d -= back;
	for (;;)
	{
		if (pos.m_uSegmentIndex == 0)
		{
			pos.ResetToBegin();
			return true;
		}
		--pos.m_uSegmentIndex;
		float const len = ComputeSegmentNorm(pos.m_uSegmentIndex);
		if (d < len)
		{
			pos.m_fLerp = 1.f - d / len;
			return false;
		}
		d -= len;
	}
}

// ---------------------------------------------------------------------------
// Nearest points

float oCLine3d::GetNearestControlPoint(oCVec3 const& p, unsigned& index) const
{
	float fBest = c_fLine3dMaxFloat;
	for (unsigned i = 0; i < m_aPoints.GetLength(); ++i)
	{
		float const f = p.GetSquareDistance(m_aPoints[i]);
		if (f < fBest)
		{
			fBest = f;
			index = i;
		}
	}
	return fBest;
}

float oCLine3d::GetNearestPoint(oCVec3 const& p, oCVec3& point) const
{
	float fBest = c_fLine3dMaxFloat;
	for (unsigned i = 0; i + 1 < m_aPoints.GetLength(); ++i)
	{
		oCVec3 q;
		oGetSegmentNearestPoint(m_aPoints[i], m_aPoints[i + 1], p, q);
		float const f = p.GetSquareDistance(q);
		if (f < fBest)
		{
			fBest = f;
			point = q;
		}
	}
	return fBest;
}

// The nearest point of segment a-b to p by its ratio.
static oCVec3 oLine3dSegmentPoint(oCVec3 const& a, oCVec3 const& b, oCVec3 const& p, float& t)
{
	t = oGetSegmentNearestPointLerp(a, b, p);
	if (t == 0.f)
		return a;
	if (t == 1.f)
		return b;
	return a * (1.f - t) + b * t;
}

float oCLine3d::GetNearestPoint(oCVec3 const& p, oCVec3& point, unsigned& segment, float& lerp) const
{
	float fBest = c_fLine3dMaxFloat;
	for (unsigned i = 0; i + 1 < m_aPoints.GetLength(); ++i)
	{
		float t;
		oCVec3 const q = oLine3dSegmentPoint(m_aPoints[i], m_aPoints[i + 1], p, t);
		float const f = p.GetSquareDistance(q);
		if (f < fBest)
		{
			fBest = f;
			point = q;
			segment = i;
			lerp = t;
		}
	}
	return fBest;
}

float oCLine3d::GetNearestPoint(oCVec3 const& p, oCLine3dPosition& pos) const
{
	oCVec3 q;
	return GetNearestPoint(p, q, pos.m_uSegmentIndex, pos.m_fLerp);
}

static oCVec3 oLine3dX0Z(oCVec3 const& v) { return oCVec3(v.m_fX, 0.f, v.m_fZ); }

float oCLine3d::GetNearestPointX0Z(oCVec3 const& p, oCVec3& point, unsigned& segment, float& lerp) const
{
	float fBest = c_fLine3dMaxFloat;
	for (unsigned i = 0; i + 1 < m_aPoints.GetLength(); ++i)
	{
		float t;
		oCVec3 const q = oLine3dSegmentPoint(oLine3dX0Z(m_aPoints[i]), oLine3dX0Z(m_aPoints[i + 1]), p, t);
		float const f = p.GetSquareDistance(q);
		if (f < fBest)
		{
			fBest = f;
			point = q;
			segment = i;
			lerp = t;
		}
	}
	return fBest;
}

float oCLine3d::GetNearestPointX0Z(oCVec3 const& p, oCLine3dPosition& pos) const
{
	oCVec3 q;
	return GetNearestPointX0Z(p, q, pos.m_uSegmentIndex, pos.m_fLerp);
}

bool oCLine3d::_NearestPointToSegmentWalk(oCVec3 const& a, oCVec3 const& b, bool bXZ, oCVec3& point,
	oCVec3* pointOnSegment, float* distance, oCLine3dPosition& pos) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n < 2)
		return false;
	oCVec3 const va = bXZ ? oLine3dX0Z(a) : a;
	oCVec3 const vb = bXZ ? oLine3dX0Z(b) : b;
	bool bFound = false;
	float fBest = c_fLine3dMaxFloat;
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		oCVec3 const p0 = bXZ ? oLine3dX0Z(m_aPoints[i]) : m_aPoints[i];
		oCVec3 const p1 = bXZ ? oLine3dX0Z(m_aPoints[i + 1]) : m_aPoints[i + 1];
		float fDist;
		oCVec3 onQuery, onLine;
		if (!oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(va, vb, p0, p1, fDist, onQuery, onLine))
			continue;
		bool bTake = false;
		if (fDist < fBest)
		{
			bTake = true;
			fBest = fDist;
			if (distance)
				*distance = fDist;
		}
		else if (fDist == fBest && va.GetSquareDistance(onLine) < va.GetSquareDistance(point))
			bTake = true;
		if (!bTake)
			continue;
		bFound = true;
		point = onLine;
		if (pointOnSegment)
			*pointOnSegment = onQuery;
		float const fSegSq = (p1 - p0).GetSquareNorm();
		float const r = fSegSq > 0.f ? std::sqrt((onLine - p0).GetSquareNorm() / fSegSq) : 0.f;
		pos = oCLine3dPosition(i, oClamp(r, 0.f, 1.f));
	}
	return bFound;
}

bool oCLine3d::ComputeNearestPointToSegment(oCVec3 const& a, oCVec3 const& b, oCVec3& point, float* length,
	oCVec3* pointOnSegment, float* distance) const
{
	oCLine3dPosition pos;
	if (!_NearestPointToSegmentWalk(a, b, false, point, pointOnSegment, distance, pos))
		return false;
	if (length)
		*length = ComputeLengthFromPosition(pos);
	return true;
}

bool oCLine3d::ComputeNearestPointToSegmentWithX0Z(oCVec3 const& a, oCVec3 const& b, oCVec3& point,
	float* length) const
{
	oCLine3dPosition pos;
	oCVec3 q;
	if (!_NearestPointToSegmentWalk(a, b, true, q, nullptr, nullptr, pos))
		return false;
	point = ComputePosition(pos);
	if (length)
		*length = ComputeLengthFromPosition(pos);
	return true;
}

bool oCLine3d::IntersectSegmentX0Z(oCVec3 const& a, oCVec3 const& b, oCVec3& hit, float* distance,
	unsigned* segment) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n < 2)
		return false;
	oCVec3 const va = oLine3dX0Z(a), vb = oLine3dX0Z(b);
	oCBox3 box;
	ComputeBoundingBox(box);
	box.m_v3Min.m_fY = -0.01f;
	box.m_v3Max.m_fY = 0.01f;
	if (!oGeometry::SegmentIntersectsAABox(va, vb, box.m_v3Min, box.m_v3Max))
		return false;
	oCVec2 const a2 = va.GetXZ(), b2 = vb.GetXZ();
	bool bFound = false;
	float fBest = 0.f;
	oCVec2 v2Best;
	unsigned uBest = 0;
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		oCVec2 v2;
		if (!oIntersect::LineLine(a2, b2, m_aPoints[i].GetXZ(), m_aPoints[i + 1].GetXZ(), v2))
			continue;
		float const f = a2.GetSquareDistance(v2);
		if (!bFound || f < fBest)
		{
			bFound = true;
			fBest = f;
			v2Best = v2;
			uBest = i;
		}
	}
	if (!bFound)
		return false;
	hit = oCVec3(v2Best.m_fX, 0.f, v2Best.m_fY);
	if (distance)
		*distance = std::sqrt(fBest);
	if (segment)
		*segment = uBest;
	return true;
}

bool oCLine3d::IsPointInsideClosedPolygon(oCVec3 const& p) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n == 0)
		return false;
	double dSum = 0.0;
	for (unsigned k = 0; k < n; ++k)
	{
		oCVec3 const v1 = m_aPoints[k] - p;
		oCVec3 const v2 = m_aPoints[(k + 1) % n] - p;
		float f = std::atan2(v2.m_fZ, v2.m_fX) - std::atan2(v1.m_fZ, v1.m_fX);
		if (f > c_fPi)
			f -= c_f2Pi;
		else if (f < -c_fPi)
			f += c_f2Pi;
		dSum += double(f);
	}
	return std::fabs(dSum) >= double(c_fPi);
}

bool oCLine3d::TryToComputeSegmentNormalXZ(unsigned i, oCVec3& normal) const
{
	if (i + 1 >= m_aPoints.GetLength())
		return false;
	oCVec3 const d = m_aPoints[i + 1] - m_aPoints[i];
	normal = oCVec3(d.m_fZ, 0.f, -d.m_fX);
	if (normal.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		return false;
	normal.Normalize();
	return true;
}

// ---------------------------------------------------------------------------
// Catmull-Rom resampling

void oCLine3d::ComputeCatmullRomPoints(oCVec3 const& before, oCVec3 const& after, unsigned samples,
	oCTVector<oCVec3>& out, float* length) const
{
	out.Clear();
	unsigned const n = m_aPoints.GetLength();
	if (n == 1)
		out.AddCopy(m_aPoints[0]);
	else if (n >= 2 && samples > 0)
	{
		oCTVector<oCVec3> ext;
		ext.Reserve(n + 2);
		ext.AddCopy(before);
		ext.InsertCopyRange(1, m_aPoints.GetData(), n);
		ext.AddCopy(after);
		out.SetLength((n - 1) * samples);
		for (unsigned w = 0; w + 1 < n; ++w)
		{
			oCTCatmullRom<oCVec3> const seg(ext[w], ext[w + 1], ext[w + 2], ext[w + 3]);
			seg.ComputeArray(out.GetData() + w * samples, samples);
		}
	}
	if (length)
	{
		float f = 0.f;
		for (unsigned i = 1; i < out.GetLength(); ++i)
			f += (out[i] - out[i - 1]).GetNorm();
		*length = f;
	}
}
