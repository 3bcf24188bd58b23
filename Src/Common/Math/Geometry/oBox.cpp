/*
 * Edits, builds and tests axis-aligned boxes in 3D and 2D, and a box placed in the world by a
 * matrix. Centre and size are not stored but derived from the two corners, so a setter works out
 * its shift before it moves either corner. The placed box answers point, sphere and segment
 * queries by bringing the input into local space through its inverse transform and testing against
 * the plain box there. Box against box goes the other way, through world bounds built by
 * oCBox3::Transform.
 */
#include "Math/Geometry/oBox.h"

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Geometry/oPlane.h"

#include <cmath>

// ---------------------------------------------------------------------------
// oCBox3

void oCBox3::SetCenter(oCVec3 const& centre)
{
	oCVec3 const d = centre - GetCenter();
	m_v3Min += d;
	m_v3Max += d;
}

void oCBox3::_SetCenterAxis(int i, float v)
{
	float const d = v - (m_v3Min[i] + m_v3Max[i]) * 0.5f;
	m_v3Max[i] += d;
	m_v3Min[i] += d;
}

void oCBox3::SetExtent(oCVec3 const& extent)
{
	for (int i = 0; i < 3; ++i)
		_SetExtentAxis(i, extent[i]);
}

void oCBox3::_SetExtentAxis(int i, float v)
{
	// Half the size change goes to each side, so the centre stays: [2, 6] set to 10 gives d = (10
	// − 4) / 2 = 3 and [−1, 9]. A negative v leaves min above max.
	float const d = (v - (m_v3Max[i] - m_v3Min[i])) * 0.5f;
	m_v3Max[i] += d;
	m_v3Min[i] -= d;
}

void oCBox3::Set(oCVec3 const* points, unsigned count)
{
	if (count == 0)
	{
		*this = Empty;
		return;
	}
	m_v3Min = m_v3Max = points[0];
	for (unsigned i = 1; i < count; ++i)
		Extend(points[i]);
}

// Starts both corners at the translation, then adds the smaller and the larger product of each
// local range with its matrix entry, which bounds the eight corners without transforming them. An
// entry of −2 with the range [1, 3] gives −2 and −6, so min takes −6 and max takes −2. localMin
// and localMax must not refer to this box's own corners, because the first assignment overwrites
// them before they are read.
void oCBox3::Transform(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax)
{
	m_v3Min = m_v3Max = matrix.GetTranslation();
	for (int i = 0; i < 3; ++i)
	{
		for (int j = 0; j < 3; ++j)
		{
			float const m = matrix.m_af[j][i];
			float const e1 = m * localMin[j];
			float const e2 = m * localMax[j];
			if (e1 < e2)
			{
				m_v3Min[i] += e1;
				m_v3Max[i] += e2;
			}
			else
			{
				m_v3Min[i] += e2;
				m_v3Max[i] += e1;
			}
		}
	}
}

void oCBox3::Extend(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax)
{
	// The temporary keeps this box intact during the transform, so here the local corners may be
	// its own.
	oCBox3 b;
	b.Transform(matrix, localMin, localMax);
	Extend(b);
}

void oCBox3::ScaleFromCenter(oCVec3 const& factor)
{
	for (int i = 0; i < 3; ++i)
	{
		// d comes from the old size, before either corner moves: [0, 4] with factor 1.5 gives d =
		// 1 and [−1, 5]. A factor of 0 collapses the axis to its centre and a negative one inverts
		// it.
		float const d = (factor[i] - 1.f) * (m_v3Max[i] - m_v3Min[i]) * 0.5f;
		m_v3Max[i] += d;
		m_v3Min[i] -= d;
	}
}

void oCBox3::Scale(oCVec3 const& factor)
{
	for (int i = 0; i < 3; ++i)
		m_v3Max[i] = (factor[i] - 1.f) * (m_v3Max[i] - m_v3Min[i]) + m_v3Max[i];
}

void oCBox3::FixInverted()
{
	// Empty counts as inverted on every axis, so it comes out covering the full float range
	// instead of staying empty.
	for (int i = 0; i < 3; ++i)
	{
		if (m_v3Min[i] > m_v3Max[i])
		{
			float const f = m_v3Min[i];
			m_v3Min[i] = m_v3Max[i];
			m_v3Max[i] = f;
		}
	}
}

void oCBox3::GetCorners(oCVec3 out[8]) const
{
	for (int k = 0; k < 8; ++k)
		out[k] = oCVec3((k & 4) ? m_v3Max.m_fX : m_v3Min.m_fX, (k & 2) ? m_v3Max.m_fY : m_v3Min.m_fY,
			(k & 1) ? m_v3Max.m_fZ : m_v3Min.m_fZ);
}

void oCBox3::GetVertices(oCVec3 out[8]) const
{
	// Y and Z trade index bits against GetCorners: index 5 is (max, max, min) here and (max, min,
	// max) there.
	for (int k = 0; k < 8; ++k)
		out[k] = oCVec3((k & 4) ? m_v3Max.m_fX : m_v3Min.m_fX, (k & 1) ? m_v3Max.m_fY : m_v3Min.m_fY,
			(k & 2) ? m_v3Max.m_fZ : m_v3Min.m_fZ);
}

void oCBox3::GetFaceCenters(oCVec3 out[6]) const
{
	oCVec3 const c = GetCenter();
	out[0] = oCVec3(m_v3Min.m_fX, c.m_fY, c.m_fZ);
	out[1] = oCVec3(m_v3Max.m_fX, c.m_fY, c.m_fZ);
	out[2] = oCVec3(c.m_fX, m_v3Min.m_fY, c.m_fZ);
	out[3] = oCVec3(c.m_fX, m_v3Max.m_fY, c.m_fZ);
	out[4] = oCVec3(c.m_fX, c.m_fY, m_v3Min.m_fZ);
	out[5] = oCVec3(c.m_fX, c.m_fY, m_v3Max.m_fZ);
}

void oCBox3::GetXZ(oCBox2& out) const
{
	out.m_v2Min = m_v3Min.GetXZ();
	out.m_v2Max = m_v3Max.GetXZ();
}

bool oCBox3::ComputeBoxIntersect(oCBox3 const& other, oCBox3& out) const
{
	oCVec3 const lo = oCVec3::Max(m_v3Min, other.m_v3Min);
	oCVec3 const hi = oCVec3::Min(m_v3Max, other.m_v3Max);
	// [0, 2] and [1, 3] give [1, 2], while [0, 2] and [2, 3] give lo = hi = 2 and fail. lo and hi
	// are copies, so out may be one of the two input boxes.
	for (int i = 0; i < 3; ++i)
		if (lo[i] >= hi[i])
			return false;
	out.m_v3Min = lo;
	out.m_v3Max = hi;
	return true;
}

bool oCBox3::IntersectsSegment(oCVec3 const& a, oCVec3 const& b, float* fraction) const
{
	return oGeometry::SegmentIntersectsAABox(a, b, m_v3Min, m_v3Max, fraction);
}

bool oCBox3::IntersectsHalfSpace(oCPlane const& plane) const
{
	return oGeometry::AABoxIntersectsHalfSpace(m_v3Min, m_v3Max, plane.m_v3Normal, plane.m_fDistance);
}

bool oCBox3::IntersectsHalfSpace(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2) const
{
	return oGeometry::AABoxIntersectsHalfSpace(m_v3Min, m_v3Max, p0, p1, p2);
}

bool oCBox3::IntersectsCone(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle) const
{
	// Radius of the sphere through the apex and the rim of the base, equal to length /
	// (2·cos²(halfAngle)). As the sphere passes through the apex, s is also the distance from
	// there to its centre, provided direction has unit length. At 30 degrees s is 2/3 of the
	// length, at 45 degrees the whole length.
	float const s = (1.f - std::tan(c_fHalfPi - 2.f * halfAngle) * std::tan(halfAngle)) * length;
	oCVec3 const c = apex + direction * s;
	float fSq = 0.f;
	for (int i = 0; i < 3; ++i)
	{
		float const d = oClamp(c[i], m_v3Min[i], m_v3Max[i]) - c[i];
		if (std::fabs(d) > s)
			return false;
		fSq += d * d;
	}
	return s * s >= fSq;
}

void oCBox3::Format(oCTString<char>& s) const
{
	oStringBlindFormat(s, "Min{0}  Max{1}", m_v3Min, m_v3Max);
}

void oCBox3::Format(oCTString<wchar_t>& s) const
{
	oStringBlindFormat(s, L"Min{0}  Max{1}", m_v3Min, m_v3Max);
}

void oCBox3::ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	renderer.DrawOBox(*this, matrix, options);
}

// ---------------------------------------------------------------------------
// oCBox2

void oCBox2::SetCenter(oCVec2 const& centre)
{
	oCVec2 const d = centre - GetCenter();
	m_v2Min += d;
	m_v2Max += d;
}

void oCBox2::SetCenterX(float v)
{
	float const d = v - (m_v2Min.m_fX + m_v2Max.m_fX) * 0.5f;
	m_v2Max.m_fX += d;
	m_v2Min.m_fX += d;
}

void oCBox2::SetCenterY(float v)
{
	float const d = v - (m_v2Min.m_fY + m_v2Max.m_fY) * 0.5f;
	m_v2Max.m_fY += d;
	m_v2Min.m_fY += d;
}

void oCBox2::SetExtent(oCVec2 const& extent)
{
	SetExtentX(extent.m_fX);
	SetExtentY(extent.m_fY);
}

void oCBox2::SetExtentX(float v)
{
	float const d = (v - (m_v2Max.m_fX - m_v2Min.m_fX)) * 0.5f;
	m_v2Max.m_fX += d;
	m_v2Min.m_fX -= d;
}

void oCBox2::SetExtentY(float v)
{
	float const d = (v - (m_v2Max.m_fY - m_v2Min.m_fY)) * 0.5f;
	m_v2Max.m_fY += d;
	m_v2Min.m_fY -= d;
}

void oCBox2::SetFromXZ(oCBox3 const& box)
{
	m_v2Min = box.m_v3Min.GetXZ();
	m_v2Max = box.m_v3Max.GetXZ();
}

bool oCBox2::EqualsXZ(oCBox3 const& box) const
{
	return m_v2Min.m_fX == box.m_v3Min.m_fX && m_v2Min.m_fY == box.m_v3Min.m_fZ &&
		   m_v2Max.m_fX == box.m_v3Max.m_fX && m_v2Max.m_fY == box.m_v3Max.m_fZ;
}

void oCBox2::SetOrExtend(oCVec3 const& point, float radius)
{
	float const x = point.m_fX, z = point.m_fZ, r = radius;
	if (m_v2Min.m_fX == 0.f && m_v2Min.m_fY == 0.f && m_v2Max.m_fX == 0.f && m_v2Max.m_fY == 0.f)
	{
		m_v2Min = oCVec2(x - r, z - r);
		m_v2Max = oCVec2(x + r, z + r);
		return;
	}
	if (x - r < m_v2Min.m_fX)
		m_v2Min.m_fX = x - r;
	if (z - r < m_v2Min.m_fY)
		m_v2Min.m_fY = z - r;
	if (x + r > m_v2Max.m_fX)
		m_v2Max.m_fX = x + r;
	if (z + r > m_v2Max.m_fY)
		m_v2Max.m_fY = z + r;
}

unsigned _Classify(oCBox2 const& box, oCVec2 const& p)
{
	unsigned u = 0;
	if (p.m_fX < box.m_v2Min.m_fX)
		u |= 1;
	else if (p.m_fX > box.m_v2Max.m_fX)
		u |= 2;
	if (p.m_fY < box.m_v2Min.m_fY)
		u |= 8;
	else if (p.m_fY > box.m_v2Max.m_fY)
		u |= 4;
	return u;
}

// Moves p onto the line x = value (axis 0) or y = value (axis 1) along p → q.
static void oBox2ClipOnto(oCVec2& p, oCVec2 const& q, int axis, float value)
{
	int const other = 1 - axis;
	// LineIntersects moves only a point strictly outside the line while q lies on it or beyond, so
	// with min <= max the divisor is not zero.
	float const t = (value - p[axis]) / (q[axis] - p[axis]);
	p[other] = p[other] + (q[other] - p[other]) * t;
	// Stored exactly, since an interpolated value could round to just outside the box.
	p[axis] = value;
}

static bool oBox2ContainsPoint(oCBox2 const& b, oCVec2 const& p)
{
	return p.m_fX >= b.m_v2Min.m_fX && p.m_fX <= b.m_v2Max.m_fX && p.m_fY >= b.m_v2Min.m_fY &&
		   p.m_fY <= b.m_v2Max.m_fY;
}

// Clips the segment in x, classifies the moved ends again, then clips in y. For a box of [0, 2] on
// both axes, a = (−1, 1) and b = (1, 4) have codes 1 and 4 and survive the first rejection;
// clipping a to x = 0 gives y = 2.5, both codes become 4, and the segment is rejected as passing
// the corner.
bool oCBox2::LineIntersects(oCVec2 const& a, oCVec2 const& b) const
{
	oCVec2 p = a, q = b;
	unsigned c1 = _Classify(*this, p), c2 = _Classify(*this, q);
	if ((c1 | c2) == 0)
		return true;
	if (c1 & c2)
		return false;
	if (c1 & 1)
		oBox2ClipOnto(p, q, 0, m_v2Min.m_fX);
	else if (c2 & 1)
		oBox2ClipOnto(q, p, 0, m_v2Min.m_fX);
	if (c1 & 2)
		oBox2ClipOnto(p, q, 0, m_v2Max.m_fX);
	else if (c2 & 2)
		oBox2ClipOnto(q, p, 0, m_v2Max.m_fX);
	c1 = _Classify(*this, p);
	c2 = _Classify(*this, q);
	if ((c1 | c2) == 0)
		return true;
	if (c1 & c2)
		return false;
	if (c1 & 8)
		oBox2ClipOnto(p, q, 1, m_v2Min.m_fY);
	else if (c2 & 8)
		oBox2ClipOnto(q, p, 1, m_v2Min.m_fY);
	if (c1 & 4)
		oBox2ClipOnto(p, q, 1, m_v2Max.m_fY);
	else if (c2 & 4)
		oBox2ClipOnto(q, p, 1, m_v2Max.m_fY);
	return oBox2ContainsPoint(*this, p) || oBox2ContainsPoint(*this, q);
}

bool _TriangleIntersects(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& p)
{
	float const det = (b - a).Cross(c - a);
	if (det == 0.f)
		return false;
	// u and v are the weights of b and c. Dividing by the signed det makes the winding irrelevant:
	// for (0, 0), (4, 0), (0, 4) and p = (1, 1), det is 16 and both weights are 4 / 16 = 0.25.
	float const u = (p - a).Cross(c - a) / det;
	float const v = (b - a).Cross(p - a) / det;
	return u > 0.f && v > 0.f && u + v <= 1.f;
}

bool oCBox2::TriangleIntersects(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c) const
{
	oCVec2 const corners[4] = {m_v2Min, oCVec2(m_v2Max.m_fX, m_v2Min.m_fY), m_v2Max,
		oCVec2(m_v2Min.m_fX, m_v2Max.m_fY)};
	// Catches a box wholly inside the triangle, which no edge reaches and the edge tests would
	// miss.
	for (oCVec2 const& k : corners)
		if (_TriangleIntersects(a, b, c, k))
			return true;
	if (LineIntersects(a, b) || LineIntersects(b, c) || LineIntersects(c, a))
		return true;
	return oBox2ContainsPoint(*this, a) || oBox2ContainsPoint(*this, b) || oBox2ContainsPoint(*this, c);
}

// ---------------------------------------------------------------------------
// oCOBox3

void oCOBox3::GetWorldCorners(oCVec3 out[8]) const
{
	m_b3Box.GetCorners(out);
	m_m4Transform.TransformPoints(out, out, 8);
}

void oCOBox3::GetWorldFaceCenters(oCVec3 out[6]) const
{
	m_b3Box.GetFaceCenters(out);
	m_m4Transform.TransformPoints(out, out, 6);
}

void oCOBox3::GetWorldXZ(oCBox2& out) const
{
	oCBox3 b;
	ComputeWorldBox(b);
	b.GetXZ(out);
}

oCVec3 oCOBox3::GetWorldExtent() const
{
	oCVec3 const v = m_m4Transform.TransformVector(m_b3Box.GetExtent());
	return oCVec3(std::fabs(v.m_fX), std::fabs(v.m_fY), std::fabs(v.m_fZ));
}

void oCOBox3::ComputeNearestPoint(oCVec3 const& point, oCVec3& out) const
{
	oCVec3 p = m_m4Transform.OrthoInvTransformPoint(point);
	// The axes are perpendicular, so clamping each one alone still gives the nearest world point,
	// even with unequal scales.
	for (int i = 0; i < 3; ++i)
		p[i] = oClamp(p[i], m_b3Box.m_v3Min[i], m_b3Box.m_v3Max[i]);
	out = m_m4Transform.TransformPoint(p);
}

bool oCOBox3::ContainsPoint(oCVec3 const& point) const
{
	oCVec3 const p = m_m4Transform.OrthoInvTransformPoint(point);
	for (int i = 0; i < 3; ++i)
		if (!(p[i] >= m_b3Box.m_v3Min[i] && p[i] <= m_b3Box.m_v3Max[i]))
			return false;
	return true;
}

bool oCOBox3::ContainsSphere(oCVec3 const& centre, float radius) const
{
	oCVec3 const p = m_m4Transform.OrthoInvTransformPoint(centre);
	// Brings the radius into local units: at scale 2 a radius of 4 becomes 2, and on a [−5, 5]
	// axis the centre must then lie in [−3, 3].
	float const r = radius / m_m4Transform.GetAt().GetNorm();
	for (int i = 0; i < 3; ++i)
		if (!(m_b3Box.m_v3Min[i] + r <= p[i] && p[i] <= m_b3Box.m_v3Max[i] - r))
			return false;
	return true;
}

bool oCOBox3::GetProximity(oCVec3 const& centre, float radius) const
{
	oCVec3 const p = m_m4Transform.OrthoInvTransformPoint(centre);
	float const r = radius / m_m4Transform.GetAt().GetNorm();
	// Quick rejection against the box grown by r, which accepts too much near edges and corners,
	// so the squared distance decides. With [−1, 1] axes, r = 1 and p = (1.8, 1.8, 0), this loop
	// passes but 0.64 + 0.64 = 1.28 exceeds 1.
	for (int i = 0; i < 3; ++i)
		if (!(p[i] >= m_b3Box.m_v3Min[i] - r && p[i] <= m_b3Box.m_v3Max[i] + r))
			return false;
	float fSq = 0.f;
	for (int i = 0; i < 3; ++i)
	{
		float const d = p[i] - oClamp(p[i], m_b3Box.m_v3Min[i], m_b3Box.m_v3Max[i]);
		fSq += d * d;
	}
	return r * r >= fSq;
}

bool oCOBox3::IntersectsSegment(oCVec3 const& a, oCVec3 const& b, float* fraction) const
{
	return m_b3Box.IntersectsSegment(m_m4Transform.OrthoInvTransformPoint(a), m_m4Transform.OrthoInvTransformPoint(b),
		fraction);
}

static bool oOBoxWorldBoxesTouch(oCBox3 const& w, oCBox3 const& box)
{
	for (int i = 0; i < 3; ++i)
		if (!(box.m_v3Max[i] >= w.m_v3Min[i] && w.m_v3Max[i] >= box.m_v3Min[i]))
			return false;
	return true;
}

// Tests the bounds of the placed box and not its rotated faces, so it can report contact where
// only empty corners of those bounds meet.
bool oCOBox3::Intersects(oCBox3 const& box) const
{
	oCBox3 w;
	ComputeWorldBox(w);
	return oOBoxWorldBoxesTouch(w, box);
}

bool oCOBox3::Intersects(oCOBox3 const& obox) const
{
	oCBox3 w;
	obox.ComputeWorldBox(w);
	return Intersects(w);
}

void oCOBox3::InflateWorld(float amount)
{
	oCVec3 const v = m_m4Transform.OrthoInvTransformVector(oCVec3(amount));
	for (int i = 0; i < 3; ++i)
	{
		float const f = std::fabs(v[i]);
		m_b3Box.m_v3Min[i] -= f;
		m_b3Box.m_v3Max[i] += f;
	}
}
