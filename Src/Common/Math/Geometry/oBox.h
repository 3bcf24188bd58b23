#pragma once
// Box value types: bounding, trigger and detection volumes, editor handles and
// culling inputs.
//
// oCBox3 is an axis-aligned box of two corners. It has no constructor: a plain
// declared box holds no defined value until set (aggregate initialisation
// gives both corners). The empty box, which Set gives for no point and which
// any point or box extends correctly, has min = +3.4028235e38 and
// max = −3.4028235e38 on every axis. Nothing enforces min <= max; FixInverted
// repairs an inverted box. An extent is always the full size max − min.
// oCBox2 is its ground footprint (x and z of the 3D box become x and y).
// oCOBox3 is a local box placed by a matrix whose axes are perpendicular (they
// may be scaled).

#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

class oCImRenderer;
class oCImDrawOpt;
class oCPlane;
class oCBox2;

class oCBox3
{
public:
	static constexpr uint32_t c_uClassId = 0x028498F2u;

	oCVec3 m_v3Min;
	oCVec3 m_v3Max;

	static oCBox3 const Empty;

	oCVec3 GetCenter() const { return (m_v3Min + m_v3Max) * 0.5f; }
	float GetCenterX() const { return (m_v3Min.m_fX + m_v3Max.m_fX) * 0.5f; }
	float GetCenterY() const { return (m_v3Min.m_fY + m_v3Max.m_fY) * 0.5f; }
	float GetCenterZ() const { return (m_v3Min.m_fZ + m_v3Max.m_fZ) * 0.5f; }
	void SetCenter(oCVec3 const& centre);
	void SetCenterX(float v) { _SetCenterAxis(0, v); }
	void SetCenterY(float v) { _SetCenterAxis(1, v); }
	void SetCenterZ(float v) { _SetCenterAxis(2, v); }
	oCVec3 GetExtent() const { return m_v3Max - m_v3Min; }
	float GetExtentX() const { return m_v3Max.m_fX - m_v3Min.m_fX; }
	float GetExtentY() const { return m_v3Max.m_fY - m_v3Min.m_fY; }
	float GetExtentZ() const { return m_v3Max.m_fZ - m_v3Min.m_fZ; }
	// Keeps the centre.
	void SetExtent(oCVec3 const& extent);
	void SetExtentX(float v) { _SetExtentAxis(0, v); }
	void SetExtentY(float v) { _SetExtentAxis(1, v); }
	void SetExtentZ(float v) { _SetExtentAxis(2, v); }

	// Building.
	void SetEmpty() { *this = Empty; }
	// The empty box for count 0.
	void Set(oCVec3 const* points, unsigned count);
	void Extend(oCVec3 const& point)
	{
		m_v3Min = oCVec3::Min(m_v3Min, point);
		m_v3Max = oCVec3::Max(m_v3Max, point);
	}
	void Extend(oCVec3 const& a, oCVec3 const& b)
	{
		m_v3Min = oCVec3::Min(m_v3Min, oCVec3::Min(a, b));
		m_v3Max = oCVec3::Max(m_v3Max, oCVec3::Max(a, b));
	}
	void Extend(oCBox3 const& box)
	{
		m_v3Min = oCVec3::Min(m_v3Min, box.m_v3Min);
		m_v3Max = oCVec3::Max(m_v3Max, box.m_v3Max);
	}
	// The world axis-aligned bounds of the local box under the matrix (exact
	// bounds of the eight transformed corners).
	void Transform(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax);
	void Extend(oCMatrix4 const& matrix, oCVec3 const& localMin, oCVec3 const& localMax);
	void Extend(oCMatrix4 const& matrix, oCBox3 const& localBox) { Extend(matrix, localBox.m_v3Min, localBox.m_v3Max); }
	void ScaleFromCenter(oCVec3 const& factor);
	void ScaleFromCenter(float factor) { ScaleFromCenter(oCVec3(factor)); }
	// Keeps the minimum corner.
	void Scale(oCVec3 const& factor);
	void FixInverted();

	// Queries.
	// Corner k: x from max when bit 2 is set, y when bit 1, z when bit 0.
	void GetCorners(oCVec3 out[8]) const;
	// Corner k: x from max when bit 2 is set, z when bit 1, y when bit 0.
	void GetVertices(oCVec3 out[8]) const;
	// −X, +X, −Y, +Y, −Z, +Z.
	void GetFaceCenters(oCVec3 out[6]) const;
	// Half the diagonal.
	float GetRadius() const { return (m_v3Max - m_v3Min).GetNorm() * 0.5f; }
	void GetXZ(oCBox2& out) const;
	bool operator==(oCBox3 const& o) const { return m_v3Min == o.m_v3Min && m_v3Max == o.m_v3Max; }
	bool operator!=(oCBox3 const& o) const { return !(*this == o); }
	// Strict overlap: boxes that only touch do not intersect, and out is then
	// left unchanged.
	bool ComputeBoxIntersect(oCBox3 const& other, oCBox3& out) const;
	bool IntersectsSegment(oCVec3 const& a, oCVec3 const& b, float* fraction = nullptr) const;
	bool IntersectsSegment(oCVec3 const& a, oCVec3 const& b, float& fraction) const
	{
		return IntersectsSegment(a, b, &fraction);
	}
	// Part of the box lies in the plane's negative half-space.
	bool IntersectsHalfSpace(oCPlane const& plane) const;
	bool IntersectsHalfSpace(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2) const;
	// Conservative: the cone's enclosing sphere against the box.
	bool IntersectsCone(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle) const;

	// "Min{0}  Max{1}".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
	void ImDraw(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCImDrawOpt const& options) const;

private:
	void _SetCenterAxis(int i, float v);
	void _SetExtentAxis(int i, float v);
};

inline constexpr float c_fBoxEmptyMax = 3.4028235e38f;
inline oCBox3 const oCBox3::Empty{oCVec3(c_fBoxEmptyMax), oCVec3(-c_fBoxEmptyMax)};

class oCBox2
{
public:
	static constexpr uint32_t c_uClassId = 0x10877B89u;

	oCVec2 m_v2Min;
	oCVec2 m_v2Max;

	oCVec2 GetCenter() const { return (m_v2Min + m_v2Max) * 0.5f; }
	float GetCenterX() const { return (m_v2Min.m_fX + m_v2Max.m_fX) * 0.5f; }
	float GetCenterY() const { return (m_v2Min.m_fY + m_v2Max.m_fY) * 0.5f; }
	void SetCenter(oCVec2 const& centre);
	void SetCenterX(float v);
	void SetCenterY(float v);
	oCVec2 GetExtent() const { return m_v2Max - m_v2Min; }
	float GetExtentX() const { return m_v2Max.m_fX - m_v2Min.m_fX; }
	float GetExtentY() const { return m_v2Max.m_fY - m_v2Min.m_fY; }
	void SetExtent(oCVec2 const& extent);
	void SetExtentX(float v);
	void SetExtentY(float v);

	void SetFromXZ(oCBox3 const& box);
	bool EqualsXZ(oCBox3 const& box) const;
	// A box of exactly four zeros counts as unset and is replaced; otherwise
	// the bounds only move outward.
	void SetOrExtend(oCVec3 const& point, float radius);
	bool LineIntersects(oCVec2 const& a, oCVec2 const& b) const;
	bool TriangleIntersects(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c) const;
	bool operator==(oCBox2 const& o) const { return m_v2Min == o.m_v2Min && m_v2Max == o.m_v2Max; }
};

// Outcode of a point against the box: 1 left, 2 right, 8 below, 4 above.
unsigned _Classify(oCBox2 const& box, oCVec2 const& point);
// Strictly inside the triangle by barycentric weights (u > 0, v > 0,
// u + v <= 1); a degenerate triangle contains nothing.
bool _TriangleIntersects(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& p);

class oCOBox3
{
public:
	static constexpr uint32_t c_uClassId = 0x0820AE2Fu;

	oCMatrix4 m_m4Transform;
	oCBox3 m_b3Box;

	void ComputeWorldBox(oCBox3& out) const { out.Transform(m_m4Transform, m_b3Box.m_v3Min, m_b3Box.m_v3Max); }
	oCVec3 ComputeWorldCenter() const { return m_m4Transform.TransformPoint(m_b3Box.GetCenter()); }
	void GetWorldCorners(oCVec3 out[8]) const;
	void GetWorldFaceCenters(oCVec3 out[6]) const;
	void GetWorldXZ(oCBox2& out) const;
	oCVec3 GetWorldExtent() const;
	void ComputeNearestPoint(oCVec3 const& point, oCVec3& out) const;
	// Bounds included.
	bool ContainsPoint(oCVec3 const& point) const;
	// A uniform scale is assumed (the radius is divided by the length of the
	// third axis).
	bool ContainsSphere(oCVec3 const& centre, float radius) const;
	// The sphere touches the box.
	bool GetProximity(oCVec3 const& centre, float radius) const;
	// The fraction is valid for the world segment as well.
	bool IntersectsSegment(oCVec3 const& a, oCVec3 const& b, float* fraction = nullptr) const;
	// World bounds against the box, bounds included.
	bool Intersects(oCBox3 const& box) const;
	bool Intersects(oCOBox3 const& obox) const;
	// Grows the local box by a world-space margin.
	void InflateWorld(float amount);
	void Offset(oCVec3 const& v) { m_m4Transform.SetTranslation(m_m4Transform.GetTranslation() + v); }
	void FixInverted() { m_b3Box.FixInverted(); }
};

// The box of a group of count members (each filled by fill(i, matrix, box)):
// one member fills it alone; several fill a zero box at the matrix each, and
// their world bounds are united under an identity orientation (a union that
// is exactly the zero box is replaced rather than grown); none gives the
// empty box under the identity.
template <class F>
void oUniteOrientedBoxes(unsigned count, oCMatrix4 const& matrix, oCOBox3& box, F&& fill)
{
	if (count == 1)
	{
		fill(0u, matrix, box);
		return;
	}
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = oCBox3::Empty;
	oCBox3 const zero{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	for (unsigned i = 0; i < count; ++i)
	{
		oCOBox3 own;
		own.m_m4Transform = matrix;
		own.m_b3Box = zero;
		fill(i, matrix, own);
		oCBox3 world;
		own.ComputeWorldBox(world);
		if (box.m_b3Box == zero)
			box.m_b3Box = world;
		else
			box.m_b3Box.Extend(world);
	}
}
