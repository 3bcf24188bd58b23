/*
 * Implements the geometry of spheres, upright cylinders, cones and side-plane pyramids: fitting,
 * growing, containment and box tests. The cylinder's growing methods widen its extents around a
 * fixed reference point, with the box overloads reducing to the point version through the eight
 * corners. The sphere setters write the radius and its square together, since both are stored. The
 * pyramid derives its planes once in the constructor, and its box tests read only those, so
 * changing the points afterwards does not affect the tests.
 */
#include "Math/Geometry/oSolidShapes.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oQuaternion.h"

#include <cmath>
#include <cstdlib>

// ---------------------------------------------------------------------------
// oCSphere

void oCSphere::SetContains(oCVec3 const& a, oCVec3 const& b)
{
	oCVec3 const h = (b - a) * 0.5f;
	m_v3Center = a + h;
	m_fSquareRadius = h.GetSquareNorm();
	m_fRadius = std::sqrt(m_fSquareRadius);
}

void oCSphere::SetContainsCone(oCVec3 const& apex, oCVec3 const& direction, float halfAngle, float length)
{
	// With base radius length * t, a centre s along the axis is equally far from apex and rim when
	// s² = (length - s)² + (length * t)², hence s = length * (1 + t²) / 2. At 45 degrees and
	// length 2, s is 2, the centre of the base. The direction must have unit length, or the centre
	// is misplaced.
	float const t = std::tan(halfAngle);
	float const s = length * 0.5f * (t * t + 1.f);
	m_v3Center = apex + direction * s;
	m_fRadius = s;
	m_fSquareRadius = s * s;
}

oCVec3 oCSphere::ComputeRandomPoint() const
{
	// The draws are separate statements, which fixes their order and so the point obtained from a
	// given rand state. Each lies between 0 and 0.999 in steps of 0.001.
	float const f0 = float(std::rand() % 1000) * 0.001f;
	float const f1 = float(std::rand() % 1000) * 0.001f;
	float const f2 = float(std::rand() % 1000) * 0.001f;
	// Volume grows with the cube of the distance, so the cube root keeps points from crowding at
	// the centre: a draw of 0.125 lands at half the radius.
	float const fDistance = std::pow(f0, 0.33333334f) * m_fRadius;
	// Built directly rather than through oCSpherical, whose constructor
	// reduces the longitude: the same point either way.
	float const fLon = f1 * c_f2Pi;
	float const fLat = f2 * c_fPi - c_fHalfPi;
	oCVec3 const v(std::sin(fLon) * std::cos(fLat), std::sin(fLat), std::cos(fLon) * std::cos(fLat));
	return m_v3Center + v * fDistance;
}

void oCSphere::ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	oCMatrix4 m = matrix;
	m.LocalTranslate(m_v3Center);
	renderer.DrawSphere(m, m_fRadius, options);
}

// ---------------------------------------------------------------------------
// oCCylinder

void oCCylinder::Extend(oCVec3 const& point)
{
	oCVec3 const d = point - m_v3Center;
	// The radius is measured from the fixed vertical axis. A default cylinder at the origin
	// extended by (3,5,4) gets top 5, bottom 0 and radius 5.
	float const dxz = std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ);
	if (d.m_fY > m_fTop)
		m_fTop = d.m_fY;
	if (d.m_fY < m_fBottom)
		m_fBottom = d.m_fY;
	if (dxz > m_fRadius)
		m_fRadius = dxz;
}

void oCCylinder::Extend(oCVec3 const* points, unsigned count)
{
	for (unsigned i = 0; i < count; ++i)
		Extend(points[i]);
}

void oCCylinder::ExtendFromSphere(oCVec3 const& centre, float radius)
{
	oCVec3 const d = centre - m_v3Center;
	float const dxz = std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ);
	m_fTop = oMax(m_fTop, d.m_fY + radius);
	m_fBottom = oMin(m_fBottom, d.m_fY - radius);
	m_fRadius = oMax(m_fRadius, dxz + radius);
}

void oCCylinder::ExtendFromBox(oCBox3 const& box)
{
	oCVec3 av3[8];
	box.GetCorners(av3);
	Extend(av3, 8);
}

void oCCylinder::ExtendFromBox(oCMatrix4 const& matrix, oCBox3 const& box)
{
	oCVec3 av3[8];
	box.GetCorners(av3);
	// Transforms in place: source and destination are the same array.
	matrix.TransformPoints(av3, av3, 8);
	Extend(av3, 8);
}

void oCCylinder::ExtendFromBox(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax)
{
	oCBox3 b;
	// Boxing the placed box first costs tightness. A cube of half size 1 turned 45 degrees about Y
	// has corners 1.41 from its axis, but those of its world box are 2 away.
	b.Transform(matrix, localMin, localMax);
	ExtendFromBox(b);
}

bool oCCylinder::Contains(oCVec3 const& point) const
{
	oCVec3 const d = point - m_v3Center;
	if (!(m_v3Center.m_fY + m_fBottom <= point.m_fY && point.m_fY <= m_v3Center.m_fY + m_fTop))
		return false;
	return std::fabs(d.m_fX) <= m_fRadius && std::fabs(d.m_fZ) <= m_fRadius &&
		   d.m_fX * d.m_fX + d.m_fZ * d.m_fZ <= m_fRadius * m_fRadius;
}

bool oCCylinder::ContainsSphere(oCVec3 const& centre, float radius) const
{
	oCVec3 const d = centre - m_v3Center;
	if (!(m_v3Center.m_fY + m_fBottom + radius <= centre.m_fY && centre.m_fY <= m_v3Center.m_fY + m_fTop - radius))
		return false;
	// Negative when the sphere is wider than the cylinder. The fabs tests then reject it, where
	// the squared test alone would not: radii 1 and 3 give r = -2, and r * r = 4 would accept a
	// centre on the axis.
	float const r = m_fRadius - radius;
	return std::fabs(d.m_fX) <= r && std::fabs(d.m_fZ) <= r && d.m_fX * d.m_fX + d.m_fZ * d.m_fZ <= r * r;
}

void oCCylinder::ComputeBoudingBox(oCBox3& out) const
{
	oCVec3 const& c = m_v3Center;
	out.m_v3Min = oCVec3(c.m_fX - m_fRadius, c.m_fY + m_fBottom, c.m_fZ - m_fRadius);
	out.m_v3Max = oCVec3(c.m_fX + m_fRadius, c.m_fY + m_fTop, c.m_fZ + m_fRadius);
}

void oCCylinder::ComputeBoudingSphere(oCSphere& out) const
{
	// Centred at mid-height, not at the reference point, so that both rims are equally far: top 6,
	// bottom 0 and radius 4 give h = 3 and a sphere radius of 5.
	out.m_v3Center = oCVec3(m_v3Center.m_fX, m_v3Center.m_fY + (m_fTop + m_fBottom) * 0.5f, m_v3Center.m_fZ);
	float const h = (m_fTop - m_fBottom) * 0.5f;
	out.m_fSquareRadius = h * h + m_fRadius * m_fRadius;
	out.m_fRadius = std::sqrt(out.m_fSquareRadius);
}

void oCCylinder::ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	renderer.DrawCylinder(*this, matrix, options);
}

// ---------------------------------------------------------------------------
// Cones and the pyramid

void oCCone::Ui_SetAt(oCVec3 const& v)
{
	float const fSq = v.GetSquareNorm();
	// Compares the squared length, and on rejection keeps the previous axis, which avoids dividing
	// by a length near zero.
	if (fSq > c_fVecNormalizeSqEpsilon)
		m_v3At = v / std::sqrt(fSq);
}

float oCCone::GetBaseRadius() const { return m_fHeight * std::tan(m_fHalfAngle); }

oCPyramid::oCPyramid(oCVec3 const& apex, oCVec3 const& c1, oCVec3 const& c2, oCVec3 const& c3, oCVec3 const& c4)
	: m_av3Points{apex, c1, c2, c3, c4}
{
	for (int i = 0; i < 4; ++i)
	{
		oCVec3 const& a = m_av3Points[1 + i];
		// The modulo closes the ring, pairing the fourth corner with the first.
		oCVec3 const& b = m_av3Points[1 + (i + 1) % 4];
		oCVec3 const n = (a - apex).Cross(b - apex).GetNormalized();
		m_aPlanes[i].m_v3Normal = n;
		// The apex lies on all four side planes, so it serves to fix each distance.
		m_aPlanes[i].m_fDistance = n.Dot(apex);
	}
}

bool oCPyramid::Intersects(oCBox3 const& box) const
{
	// The normals point inward here, so the negative side is the outside, the reverse of
	// oCPlaneSet. The test is conservative: a box outside the pyramid but not wholly behind a
	// single plane still returns true, as can one beyond the base.
	for (oCPlane const& p : m_aPlanes)
		if (p.IsBoxInsideNegativeHalfSpace(box))
			return false;
	return true;
}

bool oCPyramid::Intersects(oCOBox3 const& obox) const
{
	// Tests the world axis-aligned box around the oriented one, which can report more hits than
	// the oriented box itself would.
	oCBox3 w;
	obox.ComputeWorldBox(w);
	return Intersects(w);
}
