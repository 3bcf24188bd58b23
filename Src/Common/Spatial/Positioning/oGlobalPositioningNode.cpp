/*
 * Answers flat-geometry questions about one positioned node: ground headings, XZ distances, and
 * whether its circle meets a range, a sector or a corridor or its sphere fits inside a solid. The
 * tests read the stored position and radius and change nothing on the node. Writing those fields
 * does not move the node in its tree; UpdatePosition has to follow. A node leaves its tree either
 * through its root, which ends in the removed signal, or in the destructor, which raises only the
 * destroyed signal.
 */
#include "Spatial/Positioning/oGlobalPositioningNode.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Geometry/oSolidShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Below this squared length a flat direction falls back to +Z.
	constexpr float c_fFlatDirSqEpsilon = 3e-6f;

	inline float oClampF(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
} // namespace

float oWrapGroundHeading(float angle)
{
	// Values already in range come back unchanged, free of rounding error.
	if (angle >= -c_fPi && angle < c_fPi)
		return angle;
	// Adding pi before the floor counts whole turns from -pi: 4.0 gives floor(1.137) = 1, so the
	// result is 4.0 - 6.283 = -2.283.
	float wrapped = angle - c_f2Pi * std::floor((angle + c_fPi) / c_f2Pi);
	// Rounding may land exactly on the open end.
	if (wrapped >= c_fPi)
		wrapped -= c_f2Pi;
	return wrapped < -c_fPi ? -c_fPi : wrapped;
}

float oComputeGroundHeading(float x, float z)
{
	if (std::fabs(z) < 1e-6f)
		return x >= 0.f ? c_fHalfPi : -c_fHalfPi;
	// atan2 can return +pi for a direction along -Z, which is outside the half-open range; the
	// wrap turns it into -pi.
	return oWrapGroundHeading(std::atan2(x, z));
}

oCVec3 oComputeFlatDir(oCVec3 const& v, oCVec3 const& fallback)
{
	float const sq = v.m_fX * v.m_fX + v.m_fZ * v.m_fZ;
	// The negated comparison sends a NaN length to the fallback too. The fallback is returned as
	// given, neither flattened nor normalised.
	if (!(sq > c_fFlatDirSqEpsilon))
		return fallback;
	float const inv = 1.f / std::sqrt(sq);
	return oCVec3(v.m_fX * inv, 0.f, v.m_fZ * inv);
}

// --- node ----------------------------------------------------------------------------

oCGlobalPositioningNode::~oCGlobalPositioningNode()
{
	// Silently, as RemoveGpn: a freed node must not stay linked in a cell.
	if (IsInTree())
	{
		RemoveFromTree();
		Deactivate();
	}
	// Subscribers run after the node has left the tree but while its fields can still be read.
	m_oDestroyedSignal.Call(*this);
	m_oDestroyedSignal.Clear();
	m_oRemovedSignal.Clear();
}

void oCGlobalPositioningNode::UpdatePosition() { SetBoundingSphere(m_v3Position, m_fRadius); }

void oCGlobalPositioningNode::RemoveFromGpnRoot()
{
	oCGlobalPositioningNodeRoot* const root = GetGpnRoot();
	if (!root)
		return;
	// The node is out of the root before subscribers hear of it. Clearing afterwards makes a
	// subscription good for one removal, so a node that is added again needs new ones.
	root->RemoveGpn(*this);
	m_oRemovedSignal.Call(*this);
	m_oRemovedSignal.Clear();
}

float oCGlobalPositioningNode::GetDistanceX0Z(oCGlobalPositioningNode const& other) const
{
	// The point form has already taken off this node's radius: centres 5 apart with radii 1 and
	// 0.5 give 3.5.
	return GetDistanceX0Z(other.m_v3Position) - other.m_fRadius;
}

float oCGlobalPositioningNode::GetDistanceX0Z(oCVec3 const& point) const
{
	float const dx = m_v3Position.m_fX - point.m_fX;
	float const dz = m_v3Position.m_fZ - point.m_fZ;
	return std::sqrt(dx * dx + dz * dz) - m_fRadius;
}

namespace
{
	inline bool oProximity(oCVec3 const& a, oCVec3 const& b, float reach)
	{
		float const dx = a.m_fX - b.m_fX;
		float const dz = a.m_fZ - b.m_fZ;
		// This is more than a shortcut: it also refuses a negative reach, whose sign the squaring
		// below would lose. A reach of -1.5 at equal positions fails here, although 2.25 >= 0
		// would pass.
		if (std::fabs(dx) > reach || std::fabs(dz) > reach)
			return false;
		return reach * reach >= dx * dx + dz * dz;
	}

	inline float oFlatDistance(oCVec3 const& a, oCVec3 const& b)
	{
		float const dx = a.m_fX - b.m_fX;
		float const dz = a.m_fZ - b.m_fZ;
		return std::sqrt(dx * dx + dz * dz);
	}
} // namespace

bool oCGlobalPositioningNode::GetProximityX0Z(oCVec3 const& point, float distance, bool ignoreRadius) const
{
	return oProximity(m_v3Position, point, distance + (ignoreRadius ? 0.f : m_fRadius));
}

bool oCGlobalPositioningNode::GetProximityX0Z(oCGlobalPositioningNode const& other, float distance,
	bool ignoreRadius) const
{
	return oProximity(m_v3Position, other.m_v3Position, distance + (ignoreRadius ? 0.f : m_fRadius) + other.m_fRadius);
}

void oCGlobalPositioningNode::ComputeColPosNorm(oCVec3 const& from, oCVec3& point, oCVec3& normal) const
{
	// n runs from the viewer to the centre, so stepping back along it reaches the near side. Seen
	// from the origin, a node at (0, 0, 5) with radius 1 gives the point (0, 0, 4) and the normal
	// (0, 0, -1).
	oCVec3 const n = oComputeFlatDir(m_v3Position - from, oCVec3(0.f, 0.f, 1.f));
	point = m_v3Position - n * m_fRadius;
	normal = -n;
}

oCVec3 oCGlobalPositioningNode::ComputeFlatDirFrom(oCVec3 const& point) const
{
	return oComputeFlatDir(m_v3Position - point, oCVec3(0.f, 0.f, 1.f));
}

bool oCGlobalPositioningNode::IsInRange(oCVec3 const& point, float minimum, float maximum, bool ignoreRadius) const
{
	if (!m_bHasPosition)
		return false;
	float const d = oFlatDistance(m_v3Position, point);
	float const r = ignoreRadius ? 0.f : m_fRadius;
	// Touching the range is enough: a centre at 10 with radius 2 meets a minimum of 11, because 12
	// >= 11.
	return d + r >= minimum && maximum >= d - r;
}

bool oCGlobalPositioningNode::IsInRange(oCGlobalPositioningNode const& other, float minimum, float maximum,
	bool ignoreRadius) const
{
	if (!m_bHasPosition)
		return false;
	float const d = oFlatDistance(m_v3Position, other.m_v3Position);
	float const r = (ignoreRadius ? 0.f : m_fRadius) + other.m_fRadius;
	return d + r >= minimum && maximum >= d - r;
}

bool oCGlobalPositioningNode::IsInHeight(oCVec3 const& point, float minimum, float maximum) const
{
	if (!m_bHasPosition)
		return false;
	float const h = m_v3Position.m_fY - point.m_fY;
	return minimum <= h && h <= maximum;
}

void oCGlobalPositioningNode::ComputeWorldMatrix(oCMatrix4& matrix) const
{
	if (m_bHasPosition)
		matrix.SetTranslation(m_v3Position);
	if (m_bHasDirection)
		matrix.SetRotationFromAtBestUp(m_v3Direction, oCVec3(0.f, 1.f, 0.f));
}

bool oCGlobalPositioningNode::IsInCone(oCVec3 const& apex, oCVec3 const& direction, float minimum, float maximum,
	float halfAngle, bool ignoreRadius) const
{
	if (maximum == 0.f)
		return false;
	float const r = ignoreRadius ? 0.f : m_fRadius;
	float const px = m_v3Position.m_fX - apex.m_fX;
	float const pz = m_v3Position.m_fZ - apex.m_fZ;
	float const d = std::sqrt(px * px + pz * pz);
	if (d - r > maximum || minimum > d + r)
		return false;
	// The angle has no meaning or no influence here, so the half-angle is not consulted; the
	// distance limits above still apply.
	if (d <= 3e-6f || r > d)
		return true; // the apex is on or inside the node
	oCVec3 const axis = oComputeFlatDir(direction * maximum, oCVec3(0.f, 0.f, 1.f));
	oCVec3 const to = oComputeFlatDir(oCVec3(px, 0.f, pz), oCVec3(0.f, 0.f, 1.f));
	// Rounding can push the dot product of two unit vectors just past 1, where acos below would
	// return NaN.
	float const k = oClampF(axis.m_fX * to.m_fX + axis.m_fZ * to.m_fZ, -1.f, 1.f);
	if (k > std::cos(halfAngle))
		return true;
	if (r <= 0.f)
		return false;
	// The node's centre in the frame of the nearer sector edge.
	float const e = std::acos(k) - halfAngle;
	// With d = 5, the centre 40 degrees off the axis and a half-angle of 30, e is 10 degrees:
	// along is 4.92 and across 0.87, so a radius of 1 reaches the edge.
	float const along = std::cos(e) * d;
	float const across = std::sin(e) * d;
	if (minimum <= along && along <= maximum)
		return r >= across;
	// Beyond either end of the edge the nearest point is its end point, so the distance has both
	// an along and an across part.
	float const off = along < minimum ? along - minimum : along - maximum;
	return r * r > across * across + off * off;
}

bool oCGlobalPositioningNode::IsInLine(oCVec3 const& start, oCVec3 const& end, float width, bool ignoreRadius) const
{
	float const r = ignoreRadius ? 0.f : m_fRadius;
	float dx = end.m_fX - start.m_fX;
	float dz = end.m_fZ - start.m_fZ;
	float length = std::sqrt(dx * dx + dz * dz);
	if (length <= 3e-6f)
	{
		// Start and end coincide: the corridor shrinks to a bar of the given width lying across X.
		dx = 0.f;
		dz = 1.f;
		length = 0.f;
	}
	else
	{
		dx /= length;
		dz /= length;
	}
	float const px = m_v3Position.m_fX - start.m_fX;
	float const pz = m_v3Position.m_fZ - start.m_fZ;
	float const t = px * dx + pz * dz;
	if (t < -r || t > r + length)
		return false;
	float const halfWidth = width * 0.5f;
	if (r < 0.001f)
	{
		// A point: its lateral distance from the line.
		float const dist = std::sqrt(px * px + pz * pz);
		// The node sits on the start point; returning here also avoids dividing by zero below.
		if (dist <= 1e-7f)
			return true;
		float const lateral = std::sin(std::acos(oClampF(t / dist, -1.f, 1.f))) * dist;
		return lateral <= halfWidth + r;
	}
	// The corridor's point nearest to the node, against the node's circle.
	float const s = pz * dx - px * dz;
	// t and s are the node's coordinates along and across the line; clamping them to the corridor
	// gives its nearest point. For a line of length 10 from the origin along +Z, width 2, a node
	// at (1.5, 0, 11) with radius 1 has its nearest point at (1, 10). The squared gap of 1.25
	// exceeds 1, so the corner misses although t passed.
	float const tc = oClampF(t, 0.f, length);
	float const sc = oClampF(s, -halfWidth, halfWidth);
	float const ex = start.m_fX + dx * tc - dz * sc - m_v3Position.m_fX;
	float const ez = start.m_fZ + dz * tc + dx * sc - m_v3Position.m_fZ;
	if (std::fabs(ex) > r || std::fabs(ez) > r)
		return false;
	return r * r >= ex * ex + ez * ez;
}

bool oCGlobalPositioningNode::IsInSphere(oCSphere const& sphere, bool ignoreRadius) const
{
	if (ignoreRadius)
		return m_v3Position.GetSquareDistance(sphere.m_v3Center) <= sphere.m_fSquareRadius;
	// Here the radius makes the test stricter: 3 away from the centre of a sphere of radius 4, a
	// node of radius 1 passes and one of 1.5 fails.
	return m_v3Position.GetDistance(sphere.m_v3Center) + m_fRadius <= sphere.m_fRadius;
}

bool oCGlobalPositioningNode::IsInCylinder(oCCylinder const& cylinder, bool ignoreRadius) const
{
	return ignoreRadius ? cylinder.Contains(m_v3Position) : cylinder.ContainsSphere(m_v3Position, m_fRadius);
}

bool oCGlobalPositioningNode::IsInBox(oCOBox3 const& box, bool ignoreRadius) const
{
	return ignoreRadius ? box.ContainsPoint(m_v3Position) : box.ContainsSphere(m_v3Position, m_fRadius);
}

bool oCGlobalPositioningNode::IsInExtent(oCExtentUnion const& extent, oCMatrix4 const& matrix, bool ignoreRadius) const
{
	// Sphere and cylinder receive only this translation, so a rotation in the matrix does not turn
	// them; the cone and the box do follow it.
	oCVec3 const at = matrix.GetTranslation();
	switch (extent.GetKind())
	{
	case oSExtent::Sphere: return IsInSphere(oCSphere(at, extent.m_fSphereRadius), ignoreRadius);
	case oSExtent::Cylinder:
		return IsInCylinder(oCCylinder(at, extent.m_fCylinderRadius, extent.m_fCylinderHalfHeight,
								-extent.m_fCylinderHalfHeight),
			ignoreRadius);
	case oSExtent::Cone:
		return IsInCone(at, matrix.GetAt(), 0.f, 2.f * extent.m_fConeHalfHeight * std::tan(extent.m_fConeHalfAngle),
			extent.m_fConeHalfAngle, ignoreRadius);
	default:
	{
		oCOBox3 box;
		box.m_m4Transform = matrix;
		box.m_b3Box = oCBox3{-extent.m_v3BoxExtent, extent.m_v3BoxExtent};
		return IsInBox(box, ignoreRadius);
	}
	}
}

bool oCGlobalPositioningNode::HasValidShape() const
{
	return std::isfinite(m_v3Position.m_fX) && std::isfinite(m_v3Position.m_fY) && std::isfinite(m_v3Position.m_fZ) &&
		   std::isfinite(m_fRadius) && m_fRadius >= 0.f;
}
