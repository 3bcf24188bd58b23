#pragma once
// Geometry shared by the lightmap chart builder and the ray caster: the
// dominant axis of a normal (charts project on the plane that drops it,
// triangles test their hits there), a safe normalise and barycentric
// coordinates on such a plane.

#include "Math/Vectors/oVec.h"

// The dominant component of v with its sign, as ±(k + 1) for component k
// (1 = x, 2 = y, 3 = z): y wins a tie with x, z a tie with the larger of
// those. The sign stays apart for x too, so opposite faces never share a
// chart. A null or non-finite vector gives +1 (x).
int oGetAxe(oCVec3 const& v);

// The component index 0, 1 or 2 of an axis from oGetAxe.
inline unsigned oGetAxeIndex(int axe)
{
	return unsigned(axe < 0 ? -axe : axe) - 1;
}

// v divided by its length; v itself when the length is 0 or not finite (the
// vector library leaves short vectors as they are, too short for the small
// triangles of a lightmap mesh).
oCVec3 oLmNormalize(oCVec3 const& v);

// All three components finite.
bool oLmIsFinite(oCVec3 const& v);

// Barycentric coordinates of 2D points in one triangle, through the inverse
// of the 2 × 2 matrix (p1 − p0, p2 − p0). Points outside give weights outside
// [0, 1]; nothing clamps them.
class oCBarycentricTriangle
{
public:
	void Set(oCVec2 const* points);
	// The three points projected on the plane that drops the axis (0, 1, 2):
	// u = component (axis + 1) mod 3, v = component (axis + 2) mod 3.
	void Set(oCVec3 const* points, unsigned axis);
	// The weights of p0, p1, p2 at the point; false (all 0) for a triangle
	// without area.
	bool Compute(oCVec2 const& point, float& l0, float& l1, float& l2) const;

	oCVec2 m_av2Points[3];

private:
	float m_afInverse[4] = {0.f, 0.f, 0.f, 0.f};
	bool m_bValid = false;
};
