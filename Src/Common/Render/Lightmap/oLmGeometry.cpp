/*
 * Reduces 3D triangle work to 2D: a normal picks the axis to drop, and the projected triangle
 * keeps an inverted edge matrix from which Compute reads weights.
 */
#include "Render/Lightmap/oLmGeometry.h"

#include <cmath>

int oGetAxe(oCVec3 const& v)
{
	float const ax = std::fabs(v.m_fX), ay = std::fabs(v.m_fY), az = std::fabs(v.m_fZ);
	unsigned k = ay >= ax ? 1u : 0u;
	// The >= lets z win a tie: (1, 1, 1) gives k = 2 and returns 3, while (0, 0, -2) returns -3.
	if (az >= (k == 1 ? ay : ax))
		k = 2;
	if (!(v[int(k)] == v[int(k)]))
		return 1;
	return v[int(k)] < 0.f ? -int(k + 1) : int(k + 1);
}

oCVec3 oLmNormalize(oCVec3 const& v)
{
	float const n = v.GetNorm();
	// Written as !(n > 0) so that a NaN length is caught too.
	if (!(n > 0.f) || !std::isfinite(n))
		return v;
	return v * (1.f / n);
}

bool oLmIsFinite(oCVec3 const& v)
{
	return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ);
}

void oCBarycentricTriangle::Set(oCVec2 const* points)
{
	for (unsigned i = 0; i < 3; ++i)
		m_av2Points[i] = points[i];
	oCVec2 const a = m_av2Points[1] - m_av2Points[0], b = m_av2Points[2] - m_av2Points[0];
	float const det = a.m_fX * b.m_fY - b.m_fX * a.m_fY;
	m_bValid = det != 0.f && std::isfinite(det);
	if (!m_bValid)
		return;
	// With edges a = (2, 0) and b = (0, 4), det is 8 and the inverse is {0.5, 0, 0, 0.25}; an
	// offset of (1, 1) then gives l1 = 0.5, l2 = 0.25, l0 = 0.25.
	m_afInverse[0] = b.m_fY / det;
	m_afInverse[1] = -b.m_fX / det;
	m_afInverse[2] = -a.m_fY / det;
	m_afInverse[3] = a.m_fX / det;
}

void oCBarycentricTriangle::Set(oCVec3 const* points, unsigned axis)
{
	int const u = int((axis + 1) % 3), v = int((axis + 2) % 3);
	oCVec2 const projected[3] = {{points[0][u], points[0][v]}, {points[1][u], points[1][v]}, {points[2][u], points[2][v]}};
	Set(projected);
}

bool oCBarycentricTriangle::Compute(oCVec2 const& point, float& l0, float& l1, float& l2) const
{
	l0 = l1 = l2 = 0.f;
	if (!m_bValid)
		return false;
	oCVec2 const d = point - m_av2Points[0];
	l1 = m_afInverse[0] * d.m_fX + m_afInverse[1] * d.m_fY;
	l2 = m_afInverse[2] * d.m_fX + m_afInverse[3] * d.m_fY;
	l0 = 1.f - l1 - l2;
	return true;
}
