#pragma once
// Solid shapes beside the boxes: spheres (culling, detection radii), upright
// cylinders that grow to enclose points, spheres and boxes, cones and truncated
// cones (view and detection cones, emitter shapes) and four-sided pyramids
// tested against boxes.

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oVec.h"

class oCImRenderer;
class oCImDrawOpt;

#ifndef oNOINITARG_DEFINED
#define oNOINITARG_DEFINED
struct _oCNoInitArg
{
};
#endif

class oCSphere
{
public:
	static constexpr uint32_t c_uClassId = 0x001CBACEu;

	oCVec3 m_v3Center;
	float m_fRadius = 0.f;
	// Kept equal to the radius squared by every operation that sets the radius.
	float m_fSquareRadius = 0.f;

	oCSphere() = default;
	oCSphere(oCVec3 const& centre, float radius) : m_v3Center(centre) { SetRadius(radius); }

	float GetRadius() const { return m_fRadius; }
	void SetRadius(float r)
	{
		m_fRadius = r;
		m_fSquareRadius = r * r;
	}
	// The sphere with the segment as diameter.
	void SetContains(oCVec3 const& a, oCVec3 const& b);
	// The sphere through the apex and the rim of the base (half angle before length).
	void SetContainsCone(oCVec3 const& apex, oCVec3 const& direction, float halfAngle, float length);
	// A point inside, from three draws of the C library's rand.
	oCVec3 ComputeRandomPoint() const;
	void ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const;
};

// An upright cylinder (axis along world Y) around a reference point that never
// moves: top and bottom are offsets along Y from it.
class oCCylinder
{
public:
	static constexpr uint32_t c_uClassId = 0x00000377u;

	oCVec3 m_v3Center;
	float m_fRadius = 0.f;
	float m_fTop = 0.f;
	float m_fBottom = 0.f;

	oCCylinder() = default;
	oCCylinder(oCVec3 const& centre, float radius, float top, float bottom)
		: m_v3Center(centre), m_fRadius(radius), m_fTop(top), m_fBottom(bottom)
	{
	}

	// Each size only grows.
	void Extend(oCVec3 const& point);
	void Extend(oCVec3 const* points, unsigned count);
	void ExtendFromSphere(oCVec3 const& centre, float radius);
	void ExtendFromBox(oCBox3 const& box);
	// The eight corners placed by the matrix.
	void ExtendFromBox(oCMatrix4 const& matrix, oCBox3 const& box);
	// The corners of the world axis-aligned box of the placed box (looser).
	void ExtendFromBox(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax);
	// Bounds included.
	bool Contains(oCVec3 const& point) const;
	bool ContainsSphere(oCVec3 const& centre, float radius) const;
	void ComputeBoudingBox(oCBox3& out) const;
	void ComputeBoudingSphere(oCSphere& out) const;
	void ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const;
};

class oCCone
{
public:
	static constexpr uint32_t c_uClassId = 0x000003A3u;
	// The editor keeps the half angle within [0, π/2 − 0.1] and the height >= 0.
	static constexpr float c_fMaxHalfAngle = 1.4707963f;

	oCVec3 m_v3Apex;
	// Unit axis from the apex towards the base ("At").
	oCVec3 m_v3At;
	float m_fHeight = 0.f;
	float m_fHalfAngle = 0.f;

	oCCone() = default;
	oCCone(oCVec3 const& apex, oCVec3 const& at, float height, float halfAngle)
		: m_v3Apex(apex), m_v3At(at), m_fHeight(height), m_fHalfAngle(halfAngle)
	{
	}
	oCCone(oCCone const&) = default;
	oCCone& operator=(oCCone const&) = default;
	virtual ~oCCone() = default;

	virtual uint32_t GetClassId() const { return c_uClassId; }

	oCVec3 const& Ui_GetAt() const { return m_v3At; }
	// Normalised; ignored when nearly zero.
	void Ui_SetAt(oCVec3 const& v);
	float GetBaseRadius() const;
};

class oCTruncatedCone : public oCCone
{
public:
	static constexpr uint32_t c_uClassId = 0x10DFBB1Du;

	// Radius of the cut face at the apex end (0 gives an ordinary cone).
	float m_fApexRadius;

	oCTruncatedCone() : m_fApexRadius(0.f) {}
	// The cone members zeroed; the apex radius is zeroed too, so the object is
	// never read uninitialised.
	explicit oCTruncatedCone(_oCNoInitArg&) : m_fApexRadius(0.f) {}
	oCTruncatedCone(oCVec3 const& apex, oCVec3 const& at, float apexRadius, float height, float halfAngle)
		: oCCone(apex, at, height, halfAngle), m_fApexRadius(apexRadius)
	{
	}

	uint32_t GetClassId() const override { return c_uClassId; }
};

// A four-sided pyramid with no base plane (open beyond its base). With the
// corners clockwise as seen from the apex the side normals point into it.
class oCPyramid
{
public:
	// The apex, then the four base corners in order around the base.
	oCVec3 m_av3Points[5];
	// Plane i through the apex and corners i + 1 and i + 2 (the fourth through
	// corners 4 and 1).
	oCPlane m_aPlanes[4];

	oCPyramid(oCVec3 const& apex, oCVec3 const& c1, oCVec3 const& c2, oCVec3 const& c3, oCVec3 const& c4);

	// False when the box lies wholly on the negative side of a side plane.
	bool Intersects(oCBox3 const& box) const;
	bool Intersects(oCOBox3 const& obox) const;
};
