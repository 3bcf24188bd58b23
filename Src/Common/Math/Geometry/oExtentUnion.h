#pragma once
// A simple volume of a kind the designer chooses, in its own local frame and
// centred on the local origin: a box, a sphere, an upright cylinder, a cone or
// a capsule. Extent objects, detectors, sectors, constraint zones, spawners
// and static physics extents hold one with their own matrix (or an
// oCOExtentUnion, which carries it). Every kind keeps its own sizes, so
// switching the kind back and forth loses nothing. Callers bring world points
// into the local frame first.
//
// A kind value other than 1 to 4 behaves as the box everywhere except in
// ClampPoint and ComputeRandomPoint, which handle kinds 0 to 2 only and leave
// their output unwritten otherwise.

#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

class oCBox3;
class oCOBox3;
class oCRandom;
class oCImRenderer;
class oCImDrawOpt;

struct oSExtent
{
	enum EType : int32_t
	{
		Box = 0,
		Sphere = 1,
		Cylinder = 2,
		Cone = 3,
		Capsule = 4,
	};
	// "Box", "Sphere", "Cylinder", "Cone", "Capsule"; the caller passes 0 to 4.
	static char const* GetLabel(int32_t kind);
};

class oCExtentUnion
{
public:
	static constexpr uint32_t c_uClassId = 0x0000208Au;
	// The save version written now.
	static constexpr uint32_t c_uVersion = 2;

	oCVec3 m_v3BoxExtent = oCVec3::UnitAll; // half sizes
	float m_fSphereRadius = 0.f;
	float m_fCylinderRadius = 0.f;
	float m_fCylinderHalfHeight = 0.f;
	float m_fConeHalfAngle = 0.f;
	float m_fConeHalfHeight = 0.f;
	float m_fCapsuleRadius = 0.f;
	float m_fCapsuleHeight = 0.f; // length of the straight part
	int32_t m_iKind = oSExtent::Box;

	// The box (−1..1)³.
	oCExtentUnion() = default;
	explicit oCExtentUnion(oCVec3 const& extent) : m_v3BoxExtent(extent) {}
	explicit oCExtentUnion(float radius) : m_v3BoxExtent(oCVec3::Null), m_fSphereRadius(radius), m_iKind(oSExtent::Sphere)
	{
	}
	oCExtentUnion(float radius, float halfHeight)
		: m_v3BoxExtent(oCVec3::Null), m_fCylinderRadius(radius), m_fCylinderHalfHeight(halfHeight),
		  m_iKind(oSExtent::Cylinder)
	{
	}
	// The bool only marks the capsule form.
	oCExtentUnion(float radius, float height, bool /*capsule*/)
		: m_v3BoxExtent(oCVec3::Null), m_fCapsuleRadius(radius), m_fCapsuleHeight(height), m_iKind(oSExtent::Capsule)
	{
	}

	int32_t GetKind() const { return m_iKind; }
	void SetBox(oCVec3 const& extent)
	{
		m_iKind = oSExtent::Box;
		m_v3BoxExtent = extent;
	}
	void SetSphere(float radius)
	{
		m_iKind = oSExtent::Sphere;
		m_fSphereRadius = radius;
	}
	void SetCylinder(float radius, float halfHeight)
	{
		m_iKind = oSExtent::Cylinder;
		m_fCylinderRadius = radius;
		m_fCylinderHalfHeight = halfHeight;
	}
	void SetCone(float halfAngle, float halfHeight)
	{
		m_iKind = oSExtent::Cone;
		m_fConeHalfAngle = halfAngle;
		m_fConeHalfHeight = halfHeight;
	}
	void SetCapsule(float radius, float height)
	{
		m_iKind = oSExtent::Capsule;
		m_fCapsuleRadius = radius;
		m_fCapsuleHeight = height;
	}
	float GetHalfHeight() const;
	// Grows (or shrinks) every size of the kind by the margin, floored at 0;
	// the cone is left as it is.
	void Inflate(float margin);
	void Scale(oCVec3 const& factor);

	// Local queries.
	// Strict for boxes; capsules contain nothing. Boxes, the common kind of
	// per-frame tests, are answered inline.
	bool ContainsPoint(oCVec3 const& point) const
	{
		if (m_iKind == oSExtent::Box)
			return _AbsLess(point.m_fX, m_v3BoxExtent.m_fX) && _AbsLess(point.m_fY, m_v3BoxExtent.m_fY) &&
				   _AbsLess(point.m_fZ, m_v3BoxExtent.m_fZ);
		return _ContainsPointOfKind(point);
	}
	bool ContainsPoint(oCVec3 const& point, float margin) const;
	// The world point brought into the frame of an orthonormal matrix.
	bool ContainsPoint(oCVec3 const& point, oCMatrix4 const& matrix) const;
	void ClampPoint(oCVec3& out, oCVec3 const& point) const;
	void ClampPoint(oCVec3& out, oCVec3 const& point, float margin) const;
	// Depth inside, negative outside (0 for capsules).
	float ComputePenetration(oCVec3 const& point) const;
	// The depth and the outward normal of the nearest face (not written for
	// capsules).
	float ComputePenetrationAndNormal(oCVec3 const& point, oCVec3& normal) const;
	// Whether the segment a → b hits the shape; the hit is where it enters
	// (nearest to a). Capsules are never hit.
	bool IntersectsRay(oCVec3 const& a, oCVec3 const& b, oCVec3* hit = nullptr) const;
	bool IntersectsRay(oCVec3 const& a, oCVec3 const& b, oCVec3& hit) const { return IntersectsRay(a, b, &hit); }
	// Concentrated towards the centre.
	void ComputeRandomPoint(oCVec3& out, oCRandom& random) const;
	// The sizes grown by the margin, spread evenly.
	void ComputeRandomPoint(oCVec3& out, oCRandom& random, float margin) const;
	void ComputeBounding(oCBox3& out) const;
	void ExtendBounding(oCBox3& box) const;
	void ExtendBounding(oCBox3& box, oCMatrix4 const& matrix) const;

	void DebugDraw(oCImRenderer const& renderer, oCMatrix4 const& matrix, oCImDrawOpt const& options,
		bool in3d) const;
	void DebugDraw3d(oCImRenderer const& renderer, oCMatrix4 const& matrix, oCImDrawOpt const& options) const;
	// The outline on the ground.
	void DebugDraw2d(oCImRenderer const& renderer, oCMatrix4 const& matrix, oCImDrawOpt const& options) const;

	// Save form, for the serializer to call. In order: an unnamed unsigned
	// version (present when saving, or in files whose minor version is above
	// 5; older files count as version 0); the unnamed kind (preset to 5 before
	// a load, so a missing value behaves as a box); the named sizes of that
	// kind (capsules only from version 2). Sizes loaded from version 0 are
	// made non-negative. False as soon as one element fails.
	//
	// The serializer supplies bool IsLoading() const, uint32_t
	// GetFileMinorVersion() const, bool Field(uint32_t&), bool Field(int32_t&),
	// bool Field(float&, char const* name) and bool Field(oCVec3&, char const* name).
	template <class S>
	bool SerializeFields(S& s);
	static bool HasVersionField(bool loading, uint32_t fileMinorVersion) { return !loading || fileMinorVersion > 5; }
	// The absolute values of the sizes of the current kind.
	void MakeSizesNonNegative();

private:
	static bool _AbsLess(float v, float bound) { return (v < 0.f ? -v : v) < bound; }
	bool _ContainsPointOfKind(oCVec3 const& point) const;

public:
	// A kind from box to capsule whose sizes are all finite: what a loader
	// that trusts the kind and the sizes asks of a file.
	bool IsValid() const;
};

class oCOExtentUnion
{
public:
	static constexpr uint32_t c_uClassId = 0x000020EEu;

	oCExtentUnion m_oExtent;
	oCMatrix4 m_m4Matrix;

	oCOExtentUnion() = default;
	oCOExtentUnion(oCExtentUnion const& extent, oCMatrix4 const& matrix) : m_oExtent(extent), m_m4Matrix(matrix) {}

	// The oriented box's local box is extended (not reset), its matrix set.
	void ComputeBounding(oCOBox3& out) const;
	// The local point placed by the matrix; not written for cones and capsules.
	void ComputeRandomPoint(oCVec3& out, oCRandom& random) const;
	float ComputePenetrationAndNormalOrthonormal(oCVec3 const& point, oCVec3& normal) const;
	// For scaled perpendicular axes; the normal is not normalised.
	float ComputePenetrationAndNormalOrthogonal(oCVec3 const& point, oCVec3& normal) const;

	// The extent's save form, then the matrix. The serializer also supplies
	// bool Field(oCMatrix4&).
	template <class S>
	bool SerializeFields(S& s)
	{
		return m_oExtent.SerializeFields(s) && s.Field(m_m4Matrix);
	}
};

template <class S>
bool oCExtentUnion::SerializeFields(S& s)
{
	bool const bLoading = s.IsLoading();
	uint32_t uVersion = c_uVersion;
	if (HasVersionField(bLoading, s.GetFileMinorVersion()))
	{
		if (!s.Field(uVersion))
			return false;
	}
	else
		uVersion = 0;
	if (bLoading)
		m_iKind = 5;
	if (!s.Field(m_iKind))
		return false;
	switch (m_iKind)
	{
	case oSExtent::Sphere:
		if (!s.Field(m_fSphereRadius, "Sphere radius"))
			return false;
		break;
	case oSExtent::Cylinder:
		if (!s.Field(m_fCylinderRadius, "Cylinder radius") || !s.Field(m_fCylinderHalfHeight, "Cylinder half height"))
			return false;
		break;
	case oSExtent::Cone:
		if (!s.Field(m_fConeHalfAngle, "Cone half angle") || !s.Field(m_fConeHalfHeight, "Cone half height"))
			return false;
		break;
	case oSExtent::Capsule:
		if (uVersion >= 2 &&
			(!s.Field(m_fCapsuleRadius, "Capsule radius") || !s.Field(m_fCapsuleHeight, "Capsule height")))
			return false;
		break;
	default:
		if (!s.Field(m_v3BoxExtent, "Box extent"))
			return false;
		break;
	}
	if (bLoading && uVersion == 0)
		MakeSizesNonNegative();
	return true;
}
