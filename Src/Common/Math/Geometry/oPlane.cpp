#include "Math/Geometry/oPlane.h"

#include "Math/Geometry/oIntersect.h"
#include "Math/Geometry/oSolidShapes.h"

#include <cmath>

// ---------------------------------------------------------------------------
// oCPlane

bool oCPlane::GetIntersectionWithLine(oCVec3 const& a, oCVec3 const& b, float& fraction) const
{
	float const da = m_v3Normal.Dot(a);
	float const db = m_v3Normal.Dot(b);
	if (std::fabs(db - da) < 1e-6f)
		return false;
	fraction = (m_fDistance - da) / (db - da);
	return true;
}

bool oCPlane::GetIntersectionWithLine(oCVec3 const& a, oCVec3 const& b, oCVec3& point) const
{
	float t;
	if (!GetIntersectionWithLine(a, b, t))
		return false;
	point = b * t + a * (1.f - t);
	return true;
}

bool oCPlane::GetIntersectionWithSegment(oCVec3 const& a, oCVec3 const& b, oCVec3& point) const
{
	float t;
	if (!GetIntersectionWithLine(a, b, t) || !(t >= 0.f && t <= 1.f))
		return false;
	point = b * t + a * (1.f - t);
	return true;
}

bool oCPlane::ComputeIntersectionWithPlanes(oCPlane const& plane2, oCPlane const& plane3, oCVec3& point) const
{
	return oGeometry::Compute3PlanesIntersection(m_v3Normal, m_fDistance, plane2.m_v3Normal, plane2.m_fDistance,
		plane3.m_v3Normal, plane3.m_fDistance, point);
}

bool oCPlane::IsSphereInsidePositiveHalfSpace(oCSphere const& sphere) const
{
	return m_v3Normal.Dot(sphere.m_v3Center) > m_fDistance + sphere.GetRadius();
}

bool oCPlane::IsSphereInsideNegativeHalfSpace(oCSphere const& sphere) const
{
	return m_v3Normal.Dot(sphere.m_v3Center) < m_fDistance - sphere.GetRadius();
}

bool oCPlane::IsConeInsidePositiveHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float height,
	float halfAngle) const
{
	return !oGeometry::ConeIntersectsHalfSpace(apex, direction, height, halfAngle, m_v3Normal, m_fDistance);
}

bool oCPlane::IsConeInsidePositiveHalfSpace(oCCone const& cone) const
{
	return IsConeInsidePositiveHalfSpace(cone.m_v3Apex, cone.m_v3At, cone.m_fHeight, cone.m_fHalfAngle);
}

bool oCPlane::IsConeInsideNegativeHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float height,
	float halfAngle) const
{
	return !oGeometry::ConeIntersectsHalfSpace(apex, direction, height, halfAngle, -m_v3Normal, -m_fDistance);
}

bool oCPlane::IsConeInsideNegativeHalfSpace(oCCone const& cone) const
{
	return IsConeInsideNegativeHalfSpace(cone.m_v3Apex, cone.m_v3At, cone.m_fHeight, cone.m_fHalfAngle);
}

// ---------------------------------------------------------------------------
// oCPlaneSet

oCPlaneSet::oCPlaneSet(oCPlaneSet const& other) : m_aPlanes{}, m_uCount(other.m_uCount)
{
	for (uint32_t i = 0; i < m_uCount && i < c_uMaxPlanes; ++i)
		m_aPlanes[i] = other.m_aPlanes[i];
}

bool oCPlaneSet::IsSphereOutside(oCSphere const& sphere) const
{
	return IsSphereOutside(sphere.m_v3Center, sphere.GetRadius());
}

bool oCPlaneSet::IsBoxOutside(oCBox3 const& box, oCMatrix4 const& matrix) const
{
	oCBox3 w;
	w.Transform(matrix, box.m_v3Min, box.m_v3Max);
	return IsBoxOutside(w);
}

bool oCPlaneSet::IsBoxInside(oCBox3 const& box, oCMatrix4 const& matrix) const
{
	oCBox3 w;
	w.Transform(matrix, box.m_v3Min, box.m_v3Max);
	return IsBoxInside(w);
}

bool oCPlaneSet::IsConeOutside(oCVec3 const& apex, oCVec3 const& direction, float height, float halfAngle) const
{
	for (uint32_t i = 0; i < m_uCount; ++i)
		if (m_aPlanes[i].IsConeInsidePositiveHalfSpace(apex, direction, height, halfAngle))
			return true;
	return false;
}

bool oCPlaneSet::IsConeInside(oCVec3 const& apex, oCVec3 const& direction, float height, float halfAngle) const
{
	for (uint32_t i = 0; i < m_uCount; ++i)
		if (!m_aPlanes[i].IsConeInsideNegativeHalfSpace(apex, direction, height, halfAngle))
			return false;
	return true;
}

bool oCPlaneSet::IsLineOutside(oCVec3 const& a, oCVec3 const& b, float margin) const
{
	oCBox3 const box{oCVec3::Min(a, b) - oCVec3(margin), oCVec3::Max(a, b) + oCVec3(margin)};
	return IsBoxOutside(box);
}

uint32_t oCPlaneSet::ComputeProjectedPointOnPlanes(oCVec3 const& point, oCVec3* out, uint32_t capacity) const
{
	uint32_t const n = m_uCount < capacity ? m_uCount : capacity;
	for (uint32_t i = 0; i < n; ++i)
	{
		oCPlane const& p = m_aPlanes[i];
		out[i] = point - p.m_v3Normal * (p.m_v3Normal.Dot(point) - p.m_fDistance);
	}
	return n;
}

// Writes the plane of normal n through p when n can be normalised.
static bool oPlaneSetFromNormal(oCPlane& plane, oCVec3 const& n, oCVec3 const& p)
{
	float const fSq = n.GetSquareNorm();
	if (!(fSq > c_fVecNormalizeSqEpsilon))
		return false;
	plane.m_v3Normal = n / std::sqrt(fSq);
	plane.m_fDistance = plane.m_v3Normal.Dot(p);
	return true;
}

bool oCPlaneSet::ComputeFromPyramid(oCPyramid const& pyramid)
{
	return ComputeFromPyramid(pyramid.m_av3Points[0], pyramid.m_av3Points[1], pyramid.m_av3Points[2],
		pyramid.m_av3Points[3], pyramid.m_av3Points[4]);
}

bool oCPlaneSet::ComputeFromPyramid(oCVec3 const& apex, oCVec3 const& c1, oCVec3 const& c2, oCVec3 const& c3,
	oCVec3 const& c4)
{
	oCVec3 const p[6] = {apex, c1, c2, c3, c4, c1};
	bool bOk = true;
	for (int i = 0; i < 4; ++i)
		bOk &= oPlaneSetFromNormal(m_aPlanes[i], (p[i + 2] - p[0]).Cross(p[i + 1] - p[0]), p[0]);
	bOk &= oPlaneSetFromNormal(m_aPlanes[5], (c2 - c1).Cross(c3 - c1), c1);
	m_aPlanes[4].m_v3Normal = -m_aPlanes[5].m_v3Normal;
	m_aPlanes[4].m_fDistance = -m_aPlanes[5].m_v3Normal.Dot(apex);
	return bOk;
}

bool oCPlaneSet::ComputeFromXYQuad(oCVec3 const& eye, oCMatrix4 const& matrix, oCVec2 const& halfSize)
{
	oCVec3 const x = matrix.GetRight() * halfSize.m_fX;
	oCVec3 const y = matrix.GetUp() * halfSize.m_fY;
	oCVec3 const t = matrix.GetTranslation();
	oCVec3 const kmp = t - x + y, kmm = t - x - y, kpm = t + x - y, kpp = t + x + y;
	oCVec3 const edges[4][2] = {{kmp, kmm}, {kpm, kpp}, {kpp, kmp}, {kmm, kpm}};
	for (int i = 0; i < 4; ++i)
	{
		oCVec3 const& a = edges[i][0];
		oCVec3 const& b = edges[i][1];
		if (!oPlaneSetFromNormal(m_aPlanes[i], (b - a).Cross(eye - a), a))
		{
			m_uCount = 0;
			return false;
		}
	}
	oCVec3 const z = matrix.GetAt();
	oCPlane& quad = m_aPlanes[4];
	quad.m_v3Normal = z;
	quad.m_fDistance = z.Dot(t);
	bool const bFlipped = quad.m_fDistance > z.Dot(eye);
	if (bFlipped)
	{
		quad.m_v3Normal = -quad.m_v3Normal;
		quad.m_fDistance = -quad.m_fDistance;
	}
	int const iOdd = int(bFlipped) + int(halfSize.m_fY < 0.f) + int(halfSize.m_fX < 0.f);
	if (iOdd == 1 || iOdd == 3)
	{
		for (int i = 0; i < 4; ++i)
		{
			m_aPlanes[i].m_v3Normal = -m_aPlanes[i].m_v3Normal;
			m_aPlanes[i].m_fDistance = -m_aPlanes[i].m_fDistance;
		}
	}
	m_uCount = 5;
	return true;
}

// ---------------------------------------------------------------------------
// oCFrustum

void oCFrustum::ComputePlanesFromMatrix(oCMatrix4 const& m)
{
	auto column = [&m](int i) { return oCVec4(m.m_af[0][i], m.m_af[1][i], m.m_af[2][i], m.m_af[3][i]); };
	oCVec4 const c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
	oCVec4 const q[6] = {c3 + c0, c3 - c0, c3 - c1, c3 + c1, c3 + c2, c3 - c2};
	for (int i = 0; i < 6; ++i)
	{
		oCVec3 const n = q[i].GetXYZ();
		float const l = n.GetNorm();
		m_aPlanes[i].m_v3Normal = -n / l;
		m_aPlanes[i].m_fDistance = q[i].m_fW / l;
	}
	m_uCount = 6;
}

void oCFrustum::ComputePlanesFromCamera(oCVec3 const& axisU, oCVec3 const& axisR, oCVec3 const& at,
	oCVec3 const& eye, float nearDistance, float halfU, float halfR,
	float farDistance, float, float)
{
	oCVec3 const c = eye + at * nearDistance;
	oCVec3 const u = axisU * halfU;
	oCVec3 const r = axisR * halfR;
	oCVec3 const p1 = c - r + u, p2 = c + r + u, q1 = c - r - u, q2 = c + r - u;
	auto side = [](oCPlane& plane, oCVec3 const& n, oCVec3 const& corner) {
		plane.m_v3Normal = n.GetNormalized();
		plane.m_fDistance = plane.m_v3Normal.Dot(corner);
	};
	side(m_aPlanes[0], (p1 - p2).Cross(eye - p2), p2);
	side(m_aPlanes[1], (q2 - q1).Cross(eye - q1), q1);
	side(m_aPlanes[2], (p2 - q2).Cross(eye - q2), q2);
	side(m_aPlanes[3], (q1 - p1).Cross(eye - p1), p1);
	m_aPlanes[4].m_v3Normal = -at;
	m_aPlanes[4].m_fDistance = -at.Dot(eye + at * nearDistance);
	m_aPlanes[5].m_v3Normal = at;
	m_aPlanes[5].m_fDistance = at.Dot(eye + at * farDistance);
	m_uCount = 6;
}
