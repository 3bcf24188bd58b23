#pragma once
// Planes and the convex volumes made of them (view frusta, shadow frusta,
// occluder volumes, pyramids): the inputs of every culler.
//
// A plane is normal·p = distance with the normal pointing out of the bounded
// volume: a point is outside when normal·p > distance, and a volume is the set
// of points on the negative side of all its planes. The set tests run for
// every culled object of every view in every frame: one corner per plane for
// boxes (picked from the sign bits of the normal, without branching on the
// box), one dot product per plane for points and spheres, and they stop at the
// first plane that decides. Nothing allocates.

#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"

class oCCone;
class oCSphere;
class oCPyramid;

class oCPlane
{
public:
	oCVec3 m_v3Normal;
	float m_fDistance;

	float GetSignedDistance(oCVec3 const& p) const { return m_v3Normal.Dot(p) - m_fDistance; }

	// The fraction along a → b (not limited to [0, 1]); false, fraction
	// untouched, when the line is parallel to the plane.
	bool GetIntersectionWithLine(oCVec3 const& a, oCVec3 const& b, float& fraction) const;
	bool GetIntersectionWithLine(oCVec3 const& a, oCVec3 const& b, oCVec3& point) const;
	// The same, but only within the segment (ends included).
	bool GetIntersectionWithSegment(oCVec3 const& a, oCVec3 const& b, oCVec3& point) const;
	bool ComputeIntersectionWithPlanes(oCPlane const& plane2, oCPlane const& plane3, oCVec3& point) const;

	bool IsSphereInsidePositiveHalfSpace(oCSphere const& sphere) const;
	bool IsSphereInsideNegativeHalfSpace(oCSphere const& sphere) const;
	// The corner lowest along the normal lies more than 0.001 beyond the plane.
	bool IsBoxInsidePositiveHalfSpace(oCBox3 const& box) const
	{
		return m_v3Normal.Dot(_NearCorner(box)) > m_fDistance + 0.001f;
	}
	// The corner highest along the normal lies below the plane (no margin).
	bool IsBoxInsideNegativeHalfSpace(oCBox3 const& box) const
	{
		return m_fDistance > m_v3Normal.Dot(_FarCorner(box));
	}
	// Tests the untransformed box: the matrix takes no part.
	bool IsBoxInsideNegativeHalfSpace(oCBox3 const& box, oCMatrix4 const&) const
	{
		return IsBoxInsideNegativeHalfSpace(box);
	}
	bool IsConeInsidePositiveHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float height,
		float halfAngle) const;
	bool IsConeInsidePositiveHalfSpace(oCCone const& cone) const;
	bool IsConeInsideNegativeHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float height,
		float halfAngle) const;
	bool IsConeInsideNegativeHalfSpace(oCCone const& cone) const;

	// Per axis the minimum when the normal's sign bit is clear, else the maximum.
	oCVec3 _NearCorner(oCBox3 const& box) const
	{
		return {std::signbit(m_v3Normal.m_fX) ? box.m_v3Max.m_fX : box.m_v3Min.m_fX,
			std::signbit(m_v3Normal.m_fY) ? box.m_v3Max.m_fY : box.m_v3Min.m_fY,
			std::signbit(m_v3Normal.m_fZ) ? box.m_v3Max.m_fZ : box.m_v3Min.m_fZ};
	}
	oCVec3 _FarCorner(oCBox3 const& box) const
	{
		return {std::signbit(m_v3Normal.m_fX) ? box.m_v3Min.m_fX : box.m_v3Max.m_fX,
			std::signbit(m_v3Normal.m_fY) ? box.m_v3Min.m_fY : box.m_v3Max.m_fY,
			std::signbit(m_v3Normal.m_fZ) ? box.m_v3Min.m_fZ : box.m_v3Max.m_fZ};
	}
};

class oCPlaneSet
{
public:
	static constexpr uint32_t c_uMaxPlanes = 6;

	oCPlane m_aPlanes[c_uMaxPlanes];
	uint32_t m_uCount;

	// Zeroed planes, none counted.
	oCPlaneSet() : m_aPlanes{}, m_uCount(0) {}
	// Zeroes all six, then copies the count and the counted planes.
	oCPlaneSet(oCPlaneSet const& other);
	oCPlaneSet& operator=(oCPlaneSet const& other) = default;

	uint32_t GetCount() const { return m_uCount; }
	oCPlane const& GetPlane(uint32_t i) const { return m_aPlanes[i]; }

	// Outside: beyond at least one plane. Inside: on the negative side of all.
	bool IsPointOutside(oCVec3 const& point) const
	{
		for (uint32_t i = 0; i < m_uCount; ++i)
			if (m_aPlanes[i].m_v3Normal.Dot(point) > m_aPlanes[i].m_fDistance)
				return true;
		return false;
	}
	bool IsSphereOutside(oCVec3 const& centre, float radius) const
	{
		for (uint32_t i = 0; i < m_uCount; ++i)
			if (m_aPlanes[i].m_v3Normal.Dot(centre) > m_aPlanes[i].m_fDistance + radius)
				return true;
		return false;
	}
	bool IsSphereOutside(oCSphere const& sphere) const;
	bool IsSphereInside(oCVec3 const& centre, float radius) const
	{
		for (uint32_t i = 0; i < m_uCount; ++i)
			if (!(m_aPlanes[i].m_v3Normal.Dot(centre) < m_aPlanes[i].m_fDistance - radius))
				return false;
		return true;
	}
	bool IsBoxOutside(oCBox3 const& box) const
	{
		for (uint32_t i = 0; i < m_uCount; ++i)
			if (m_aPlanes[i].IsBoxInsidePositiveHalfSpace(box))
				return true;
		return false;
	}
	bool IsBoxOutside(oCBox3 const& box, oCMatrix4 const& matrix) const;
	bool IsBoxOutside(oCOBox3 const& obox) const { return IsBoxOutside(obox.m_b3Box, obox.m_m4Transform); }
	bool IsBoxInside(oCBox3 const& box) const
	{
		for (uint32_t i = 0; i < m_uCount; ++i)
			if (!m_aPlanes[i].IsBoxInsideNegativeHalfSpace(box))
				return false;
		return true;
	}
	bool IsBoxInside(oCBox3 const& box, oCMatrix4 const& matrix) const;
	bool IsBoxInside(oCOBox3 const& obox) const { return IsBoxInside(obox.m_b3Box, obox.m_m4Transform); }
	bool IsConeOutside(oCVec3 const& apex, oCVec3 const& direction, float height, float halfAngle) const;
	bool IsConeInside(oCVec3 const& apex, oCVec3 const& direction, float height, float halfAngle) const;
	// Conservative: the box spanned by the two points (grown by the margin).
	bool IsLineOutside(oCVec3 const& a, oCVec3 const& b) const { return IsLineOutside(a, b, 0.f); }
	bool IsLineOutside(oCVec3 const& a, oCVec3 const& b, float margin) const;

	// One projected point per counted plane, at most capacity of them; returns
	// how many were written.
	uint32_t ComputeProjectedPointOnPlanes(oCVec3 const& point, oCVec3* out, uint32_t capacity) const;

	// Six planes of a pyramid (corners clockwise as seen from the apex): the
	// four sides, 4 through the apex parallel to the base, 5 the base. False
	// when a cross product was degenerate (that plane keeps its old value).
	// The count is not changed.
	bool ComputeFromPyramid(oCPyramid const& pyramid);
	bool ComputeFromPyramid(oCVec3 const& apex, oCVec3 const& c1, oCVec3 const& c2, oCVec3 const& c3,
		oCVec3 const& c4);
	// The five planes of the volume hidden behind a rectangle in the matrix's
	// XY plane as seen from the eye; false and count 0 when degenerate.
	bool ComputeFromXYQuad(oCVec3 const& eye, oCMatrix4 const& matrix, oCVec2 const& halfSize);
};

// The plane set of a view: left, right, top, bottom, near, far.
class oCFrustum : public oCPlaneSet
{
public:
	oCFrustum() { m_uCount = 6; }

	// From the row-vector view-projection matrix (clip volume −w <= x, y, z <= w).
	void ComputePlanesFromMatrix(oCMatrix4 const& viewProjection);
	// From a right-handed camera frame (axisR × axisU = −at); the last two
	// values take no part.
	void ComputePlanesFromCamera(oCVec3 const& axisU, oCVec3 const& axisR, oCVec3 const& at, oCVec3 const& eye,
		float nearDistance, float halfU, float halfR, float farDistance, float extra1 = 0.f,
		float extra2 = 0.f);
};
