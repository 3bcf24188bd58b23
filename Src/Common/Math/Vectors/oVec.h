#pragma once
// Small vector value types: positions, directions, sizes, offsets, texture
// coordinates and pixel positions. Plain structures, copied bitwise.
//
// Conventions: +Y is up, the ground plane is XZ (a 2D vector taken from a 3D
// one uses X and Z), angles are radians, the 3D cross product is right-handed.
// Operations that normalise state their own threshold and fall-back; a squared
// length above 3e-6 is the usual condition.

#include <cmath>
#include <cstdint>

class oCColor;
class oCRandom;
class oCSpherical;
class oCCylindrical;
class oCVec3;

template <class T>
class oCTString;
template <class T, class C>
struct oSTStringFormat;
class oITypeFormatParam;

// Tolerance of the usual "can it be normalised" test on squared lengths.
inline constexpr float c_fVecNormalizeSqEpsilon = 3e-6f;

// ---------------------------------------------------------------------------
class oCInt2;
class oCUInt2;

class oCVec2
{
public:
	float m_fX, m_fY;

	constexpr oCVec2() : m_fX(0.f), m_fY(0.f) {}
	constexpr oCVec2(float x, float y) : m_fX(x), m_fY(y) {}
	explicit oCVec2(oCInt2 const& v);
	explicit oCVec2(oCUInt2 const& v);

	static const oCVec2 Null, UnitX, UnitY, UnitAll, NegUnitX, NegUnitY, NegUnitAll, MinFloat, MaxFloat;

	float GetX() const { return m_fX; }
	float GetY() const { return m_fY; }
	void SetX(float f) { m_fX = f; }
	void SetY(float f) { m_fY = f; }
	void Set(float x, float y)
	{
		m_fX = x;
		m_fY = y;
	}
	float operator[](int i) const { return (&m_fX)[i]; }
	float& operator[](int i) { return (&m_fX)[i]; }

	// (v.x, v.z): the ground-plane part of a 3D vector.
	void SetFromXZ(oCVec3 const& v);
	// x == v.x and y == v.z exactly.
	bool EqualsXZ(oCVec3 const& v) const;

	constexpr oCVec2 operator+(oCVec2 const& v) const { return {m_fX + v.m_fX, m_fY + v.m_fY}; }
	constexpr oCVec2 operator-(oCVec2 const& v) const { return {m_fX - v.m_fX, m_fY - v.m_fY}; }
	constexpr oCVec2 operator-() const { return {-m_fX, -m_fY}; }
	constexpr oCVec2 operator*(float f) const { return {m_fX * f, m_fY * f}; }
	constexpr oCVec2 operator/(float f) const { return {m_fX / f, m_fY / f}; }
	oCVec2& operator+=(oCVec2 const& v)
	{
		m_fX += v.m_fX;
		m_fY += v.m_fY;
		return *this;
	}
	oCVec2& operator-=(oCVec2 const& v)
	{
		m_fX -= v.m_fX;
		m_fY -= v.m_fY;
		return *this;
	}
	oCVec2& operator*=(float f)
	{
		m_fX *= f;
		m_fY *= f;
		return *this;
	}
	oCVec2& operator/=(float f)
	{
		m_fX /= f;
		m_fY /= f;
		return *this;
	}
	constexpr bool operator==(oCVec2 const& v) const { return m_fX == v.m_fX && m_fY == v.m_fY; }
	constexpr bool operator!=(oCVec2 const& v) const { return !(*this == v); }

	// Component-wise product and quotient.
	constexpr oCVec2 Mul(oCVec2 const& v) const { return {m_fX * v.m_fX, m_fY * v.m_fY}; }
	constexpr oCVec2 Div(oCVec2 const& v) const { return {m_fX / v.m_fX, m_fY / v.m_fY}; }
	constexpr float Dot(oCVec2 const& v) const { return m_fX * v.m_fX + m_fY * v.m_fY; }
	// 2D cross product u × v = u.x·v.y − u.y·v.x.
	constexpr float Cross(oCVec2 const& v) const { return m_fX * v.m_fY - m_fY * v.m_fX; }
	float GetNorm() const { return std::sqrt(GetSquareNorm()); }
	constexpr float GetSquareNorm() const { return m_fX * m_fX + m_fY * m_fY; }
	float GetDistance(oCVec2 const& v) const { return (*this - v).GetNorm(); }
	constexpr float GetSquareDistance(oCVec2 const& v) const { return (*this - v).GetSquareNorm(); }
	constexpr bool IsNull() const { return m_fX == 0.f && m_fY == 0.f; }
	// Normalises in place when the squared length is above 3e-6, else leaves the
	// vector as it is; returns the length before.
	float Normalize();
	oCVec2 GetNormalized() const
	{
		oCVec2 v(*this);
		v.Normalize();
		return v;
	}
	// Normalised, or the fall-back when the squared length is 3e-6 or less.
	oCVec2 GetSafeNormalized(oCVec2 const& fallback) const;
	// Quarter turn counter-clockwise: (-y, x).
	constexpr oCVec2 GetPerpendicular() const { return {-m_fY, m_fX}; }
	static constexpr oCVec2 Min(oCVec2 const& a, oCVec2 const& b)
	{
		return {a.m_fX < b.m_fX ? a.m_fX : b.m_fX, a.m_fY < b.m_fY ? a.m_fY : b.m_fY};
	}
	static constexpr oCVec2 Max(oCVec2 const& a, oCVec2 const& b)
	{
		return {a.m_fX > b.m_fX ? a.m_fX : b.m_fX, a.m_fY > b.m_fY ? a.m_fY : b.m_fY};
	}
	static constexpr oCVec2 Lerp(oCVec2 const& a, oCVec2 const& b, float t) { return a * (1.f - t) + b * t; }

	// Per component t = (v − a) / (b − a), result (1 − t)·c + t·d.
	static oCVec2 Rescale(oCVec2 const& v, oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d);
	void SelfRescale(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d);

	// Inside a triangle (see the edge rule in the implementation).
	static bool IsPointInTriangle(oCVec2 const& p, oCVec2 const& a, oCVec2 const& b, oCVec2 const& c);
	static bool SegmentIntersect(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2, float eps);
	static bool GetLinesIntersection(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2,
		oCVec2& out);
	static bool GetSegmentsIntersection(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& b1, oCVec2 const& b2,
		oCVec2& out, float eps);
	// Two-dimensional triangle overlap; touching triangles overlap.
	static bool ComputeTriangleOverlap(oCVec2 const& a1, oCVec2 const& a2, oCVec2 const& a3, oCVec2 const& b1,
		oCVec2 const& b2, oCVec2 const& b3);

	// Appends "[x|y]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

constexpr oCVec2 operator*(float f, oCVec2 const& v) { return v * f; }

// Per component: 0 when r >= |component|, else the component.
oCVec2 oDeadZone0(oCVec2 const& v, float r);
oCVec2 oDeadZone0(oCVec2 const& v, oCVec2 const& r);

// ---------------------------------------------------------------------------
// Kinds of base property, for the base tests and the inverse transforms.
struct oSBaseProperty
{
	enum EType
	{
		None = 0,
		Orthogonal = 1,
		Orthonormal = 2,
		Normal = 3,
	};
};

class oCVec3
{
public:
	float m_fX, m_fY, m_fZ;

	constexpr oCVec3() : m_fX(0.f), m_fY(0.f), m_fZ(0.f) {}
	constexpr oCVec3(float x, float y, float z) : m_fX(x), m_fY(y), m_fZ(z) {}
	constexpr explicit oCVec3(float v) : m_fX(v), m_fY(v), m_fZ(v) {}
	constexpr explicit oCVec3(oCVec2 const& v) : m_fX(v.m_fX), m_fY(v.m_fY), m_fZ(0.f) {}

	static const oCVec3 Null, UnitX, UnitY, UnitZ, UnitAll, MinFloat, MaxFloat;

	float GetX() const { return m_fX; }
	float GetY() const { return m_fY; }
	float GetZ() const { return m_fZ; }
	void SetX(float f) { m_fX = f; }
	void SetY(float f) { m_fY = f; }
	void SetZ(float f) { m_fZ = f; }
	void Set(float x, float y, float z)
	{
		m_fX = x;
		m_fY = y;
		m_fZ = z;
	}
	void SetXY(oCVec2 const& v)
	{
		m_fX = v.m_fX;
		m_fY = v.m_fY;
	}
	// x from v.x, z from v.y.
	void SetXZ(oCVec2 const& v)
	{
		m_fX = v.m_fX;
		m_fZ = v.m_fY;
	}
	constexpr oCVec2 GetXY() const { return {m_fX, m_fY}; }
	constexpr oCVec2 GetXZ() const { return {m_fX, m_fZ}; }
	float operator[](int i) const { return (&m_fX)[i]; }
	float& operator[](int i) { return (&m_fX)[i]; }

	// From angular coordinates: (sin(lon)·r, height, cos(lon)·r).
	void Set(oCCylindrical const& c);
	// (sin(lon)·cos(lat)·r, sin(lat)·r, cos(lon)·cos(lat)·r).
	void Set(oCSpherical const& s);
	// A point drawn with oCSpherical::RandomizeOnSphere(random, radius).
	void RandomizeOnSphere(oCRandom& random, float radius);

	constexpr oCVec3 operator+(oCVec3 const& v) const { return {m_fX + v.m_fX, m_fY + v.m_fY, m_fZ + v.m_fZ}; }
	constexpr oCVec3 operator-(oCVec3 const& v) const { return {m_fX - v.m_fX, m_fY - v.m_fY, m_fZ - v.m_fZ}; }
	constexpr oCVec3 operator-() const { return {-m_fX, -m_fY, -m_fZ}; }
	constexpr oCVec3 operator*(float f) const { return {m_fX * f, m_fY * f, m_fZ * f}; }
	constexpr oCVec3 operator/(float f) const { return {m_fX / f, m_fY / f, m_fZ / f}; }
	oCVec3& operator+=(oCVec3 const& v)
	{
		m_fX += v.m_fX;
		m_fY += v.m_fY;
		m_fZ += v.m_fZ;
		return *this;
	}
	oCVec3& operator-=(oCVec3 const& v)
	{
		m_fX -= v.m_fX;
		m_fY -= v.m_fY;
		m_fZ -= v.m_fZ;
		return *this;
	}
	oCVec3& operator*=(float f)
	{
		m_fX *= f;
		m_fY *= f;
		m_fZ *= f;
		return *this;
	}
	oCVec3& operator/=(float f)
	{
		m_fX /= f;
		m_fY /= f;
		m_fZ /= f;
		return *this;
	}
	constexpr bool operator==(oCVec3 const& v) const { return m_fX == v.m_fX && m_fY == v.m_fY && m_fZ == v.m_fZ; }
	constexpr bool operator!=(oCVec3 const& v) const { return !(*this == v); }

	constexpr oCVec3 Mul(oCVec3 const& v) const { return {m_fX * v.m_fX, m_fY * v.m_fY, m_fZ * v.m_fZ}; }
	constexpr oCVec3 Div(oCVec3 const& v) const { return {m_fX / v.m_fX, m_fY / v.m_fY, m_fZ / v.m_fZ}; }
	constexpr float Dot(oCVec3 const& v) const { return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ; }
	// this × v, right-handed.
	constexpr oCVec3 Cross(oCVec3 const& v) const
	{
		return {m_fY * v.m_fZ - m_fZ * v.m_fY, m_fZ * v.m_fX - m_fX * v.m_fZ, m_fX * v.m_fY - m_fY * v.m_fX};
	}
	static constexpr float Dot(oCVec3 const& a, oCVec3 const& b) { return a.Dot(b); }
	static constexpr oCVec3 Cross(oCVec3 const& a, oCVec3 const& b) { return a.Cross(b); }
	float GetNorm() const { return std::sqrt(GetSquareNorm()); }
	constexpr float GetSquareNorm() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ; }
	float GetDistance(oCVec3 const& v) const { return (*this - v).GetNorm(); }
	constexpr float GetSquareDistance(oCVec3 const& v) const { return (*this - v).GetSquareNorm(); }
	constexpr bool IsNull() const { return m_fX == 0.f && m_fY == 0.f && m_fZ == 0.f; }
	// Normalises in place when the squared length is above 3e-6, else leaves the
	// vector as it is; returns the length before.
	float Normalize();
	oCVec3 GetNormalized() const
	{
		oCVec3 v(*this);
		v.Normalize();
		return v;
	}
	// Normalised, or the fall-back when the squared length is 3e-6 or less.
	oCVec3 GetSafeNormalized(oCVec3 const& fallback) const;
	static constexpr oCVec3 Min(oCVec3 const& a, oCVec3 const& b)
	{
		return {a.m_fX < b.m_fX ? a.m_fX : b.m_fX, a.m_fY < b.m_fY ? a.m_fY : b.m_fY,
			a.m_fZ < b.m_fZ ? a.m_fZ : b.m_fZ};
	}
	static constexpr oCVec3 Max(oCVec3 const& a, oCVec3 const& b)
	{
		return {a.m_fX > b.m_fX ? a.m_fX : b.m_fX, a.m_fY > b.m_fY ? a.m_fY : b.m_fY,
			a.m_fZ > b.m_fZ ? a.m_fZ : b.m_fZ};
	}
	static constexpr oCVec3 Lerp(oCVec3 const& a, oCVec3 const& b, float t) { return a * (1.f - t) + b * t; }
	void SelfLerp(oCVec3 const& a, oCVec3 const& b, float t) { *this = Lerp(a, b, t); }

	// Index (0, 1, 2) of the largest / smallest component, ties to the lower index.
	int GetMaxIndex() const;
	int GetMinIndex() const;
	float GetAbsMax() const;
	float GetAbsMin() const;
	float GetSquareMax() const;
	// Each component keeps its magnitude and takes the sign bit of v's.
	void SelfCopySign(oCVec3 const& v);
	// this = magnitudes of b with the sign bits of a.
	void CopySign(oCVec3 const& a, oCVec3 const& b);

	// Tests with an explicit tolerance (strict).
	bool IsOrthogonal(oCVec3 const& v, float t) const;
	bool IsCollinear(oCVec3 const& v, float t) const;
	bool IsCollinearToOneAxis(float t) const;
	static bool IsBaseOrthogonal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, float t);
	// Tests with a tolerance derived from the magnitudes involved (about m / 16384).
	bool IsOrthogonal(oCVec3 const& v) const;
	bool IsCollinear(oCVec3 const& v) const;
	bool IsCollinearToX() const;
	bool IsCollinearToY() const;
	bool IsCollinearToZ() const;
	bool IsCollinearToOneAxis() const;

	// Bases of three vectors (tolerance 0.001).
	static bool IsBaseNormal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c);
	static bool IsBaseOrthogonal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c);
	static bool IsBaseOrthonormal(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c);
	template <int TKind>
	static bool TestBasePropertiesT(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
	{
		if constexpr (TKind == oSBaseProperty::Orthogonal)
			return IsBaseOrthogonal(a, b, c);
		else if constexpr (TKind == oSBaseProperty::Orthonormal)
			return IsBaseOrthonormal(a, b, c);
		else if constexpr (TKind == oSBaseProperty::Normal)
			return IsBaseNormal(a, b, c);
		else
			return true;
	}
	// right = normalise(bestUp × at), up = at × right; at must be unit length.
	static void BuildBaseFromAtBestUp(oCVec3& right, oCVec3& up, oCVec3 const& at, oCVec3 const& bestUp);
	// up = normalise(at × bestRight), right = up × at; at must be unit length.
	static void BuildBaseFromAtBestRight(oCVec3& right, oCVec3& up, oCVec3 const& at, oCVec3 const& bestRight);

	// Projections on a unit axis.
	oCVec3 ExtractColinear(oCVec3 const& axis) const { return axis * Dot(axis); }
	oCVec3 ExtractOrthogonal(oCVec3 const& axis) const { return *this - axis * Dot(axis); }
	void ExtractOrthogonalAndColinear(oCVec3 const& axis, oCVec3& colinear, oCVec3& orthogonal) const
	{
		colinear = ExtractColinear(axis);
		orthogonal = *this - colinear;
	}

	// Moves toward / away from a point; each returns what happened (see the
	// implementation).
	bool SetCloser(oCVec3 const& from, oCVec3 const& to, float maxStep);
	bool SelfSetCloser(oCVec3 const& to, float maxStep) { return SetCloser(*this, to, maxStep); }
	bool SelfSetNoMoreDistant(oCVec3 const& centre, float maxDist);
	bool SelfSetAtLeastDistant(oCVec3 const& centre, float minDist);

	// Appends "[x|y|z]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

constexpr oCVec3 operator*(float f, oCVec3 const& v) { return v * f; }

// Parameter t in [0, 1] of the point of segment a–b nearest to p.
float oGetSegmentNearestPointLerp(oCVec3 const& a, oCVec3 const& b, oCVec3 const& p);
// The nearest point; returns 0 (at a), 1 (at b) or 2 (strictly between).
int oGetSegmentNearestPoint(oCVec3 const& a, oCVec3 const& b, oCVec3 const& p, oCVec3& out);
// Each component through the scalar smoothing step.
oCVec2 oSmoothTimeLerp(oCVec2 const& from, oCVec2 const& to, float speed, float dt, float threshold);
oCVec2 oSmoothTimeLerp(oCVec2 const& from, oCVec2 const& to, oCVec2 const& speeds, float dt, float threshold);
oCVec3 oSmoothTimeLerp(oCVec3 const& from, oCVec3 const& to, float speed, float dt, float threshold);
oCVec3 oSmoothTimeLerp(oCVec3 const& from, oCVec3 const& to, oCVec3 const& speeds, float dt, float threshold);

// ---------------------------------------------------------------------------
// Three floats padded to a 16-byte aligned block of four; w is not used by the
// 3D operations.
class alignas(16) oCVec3f
{
public:
	float m_fX, m_fY, m_fZ, m_fW;

	constexpr oCVec3f() : m_fX(0.f), m_fY(0.f), m_fZ(0.f), m_fW(0.f) {}
	constexpr oCVec3f(float x, float y, float z, float w = 0.f) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}
	constexpr explicit oCVec3f(oCVec3 const& v) : m_fX(v.m_fX), m_fY(v.m_fY), m_fZ(v.m_fZ), m_fW(0.f) {}

	// Filled at start-up from the four-lane constant tables.
	static const oCVec3f Null, UnitX, UnitY, UnitZ, UnitAll, MinFloat, MaxFloat;

	float _GetX() const { return m_fX; }
	float _GetY() const { return m_fY; }
	float _GetZ() const { return m_fZ; }
	void _SetX(float f) { m_fX = f; }
	void _SetY(float f) { m_fY = f; }
	void _SetZ(float f) { m_fZ = f; }
	void Set(float x, float y, float z)
	{
		m_fX = x;
		m_fY = y;
		m_fZ = z;
	}
	constexpr oCVec2 GetXY() const { return {m_fX, m_fY}; }
	constexpr oCVec2 GetXZ() const { return {m_fX, m_fZ}; }
	// x from v.x, z from v.y, as oCVec3::SetXZ.
	void SetXZ(oCVec2 const& v)
	{
		m_fX = v.m_fX;
		m_fZ = v.m_fY;
	}
	constexpr oCVec3 AsVec3() const { return {m_fX, m_fY, m_fZ}; }
	float operator[](int i) const { return (&m_fX)[i]; }
	float& operator[](int i) { return (&m_fX)[i]; }

	// Lane-wise on all four lanes.
	constexpr oCVec3f operator+(oCVec3f const& v) const
	{
		return {m_fX + v.m_fX, m_fY + v.m_fY, m_fZ + v.m_fZ, m_fW + v.m_fW};
	}
	constexpr oCVec3f operator-(oCVec3f const& v) const
	{
		return {m_fX - v.m_fX, m_fY - v.m_fY, m_fZ - v.m_fZ, m_fW - v.m_fW};
	}
	constexpr oCVec3f operator-() const { return {-m_fX, -m_fY, -m_fZ, -m_fW}; }
	constexpr oCVec3f operator*(float f) const { return {m_fX * f, m_fY * f, m_fZ * f, m_fW * f}; }
	oCVec3f& operator+=(oCVec3f const& v)
	{
		*this = *this + v;
		return *this;
	}
	oCVec3f& operator-=(oCVec3f const& v)
	{
		*this = *this - v;
		return *this;
	}
	oCVec3f& operator*=(float f)
	{
		*this = *this * f;
		return *this;
	}
	// Compares x, y, z.
	constexpr bool operator==(oCVec3f const& v) const { return m_fX == v.m_fX && m_fY == v.m_fY && m_fZ == v.m_fZ; }
	constexpr bool operator!=(oCVec3f const& v) const { return !(*this == v); }

	constexpr float Dot(oCVec3f const& v) const { return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ; }
	constexpr oCVec3f Cross(oCVec3f const& v) const
	{
		return {m_fY * v.m_fZ - m_fZ * v.m_fY, m_fZ * v.m_fX - m_fX * v.m_fZ, m_fX * v.m_fY - m_fY * v.m_fX, 0.f};
	}
	float GetNorm() const { return std::sqrt(GetSquareNorm()); }
	constexpr float GetSquareNorm() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ; }

	// Appends "[x|y|z]" (w is not written).
	void Format(oCTString<char>& s) const;
};

// ---------------------------------------------------------------------------
class oCVec4
{
public:
	float m_fX, m_fY, m_fZ, m_fW;

	constexpr oCVec4() : m_fX(0.f), m_fY(0.f), m_fZ(0.f), m_fW(0.f) {}
	constexpr oCVec4(float x, float y, float z, float w) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}
	constexpr oCVec4(oCVec3 const& v, float w) : m_fX(v.m_fX), m_fY(v.m_fY), m_fZ(v.m_fZ), m_fW(w) {}
	// Copies the four floats r, g, b, a.
	explicit oCVec4(oCColor const& c);

	static const oCVec4 Null, UnitAll;

	// The same storage viewed as a colour (r, g, b, a has this layout).
	oCColor& AsColor() { return reinterpret_cast<oCColor&>(*this); }
	oCColor const& AsColor() const { return reinterpret_cast<oCColor const&>(*this); }

	constexpr oCVec3 GetXYZ() const { return {m_fX, m_fY, m_fZ}; }
	float operator[](int i) const { return (&m_fX)[i]; }
	float& operator[](int i) { return (&m_fX)[i]; }

	constexpr oCVec4 operator+(oCVec4 const& v) const
	{
		return {m_fX + v.m_fX, m_fY + v.m_fY, m_fZ + v.m_fZ, m_fW + v.m_fW};
	}
	constexpr oCVec4 operator-(oCVec4 const& v) const
	{
		return {m_fX - v.m_fX, m_fY - v.m_fY, m_fZ - v.m_fZ, m_fW - v.m_fW};
	}
	constexpr oCVec4 operator-() const { return {-m_fX, -m_fY, -m_fZ, -m_fW}; }
	constexpr oCVec4 operator*(float f) const { return {m_fX * f, m_fY * f, m_fZ * f, m_fW * f}; }
	oCVec4& operator+=(oCVec4 const& v)
	{
		*this = *this + v;
		return *this;
	}
	oCVec4& operator-=(oCVec4 const& v)
	{
		*this = *this - v;
		return *this;
	}
	oCVec4& operator*=(float f)
	{
		*this = *this * f;
		return *this;
	}
	constexpr bool operator==(oCVec4 const& v) const
	{
		return m_fX == v.m_fX && m_fY == v.m_fY && m_fZ == v.m_fZ && m_fW == v.m_fW;
	}
	constexpr bool operator!=(oCVec4 const& v) const { return !(*this == v); }
	constexpr float Dot(oCVec4 const& v) const
	{
		return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ + m_fW * v.m_fW;
	}
	static constexpr oCVec4 Lerp(oCVec4 const& a, oCVec4 const& b, float t) { return a * (1.f - t) + b * t; }

	// Appends "[x|y|z|w]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

// ---------------------------------------------------------------------------
// Two signed 32-bit integers: pixel and cell positions.
class oCInt2
{
public:
	int32_t m_iX, m_iY;

	constexpr oCInt2() : m_iX(0), m_iY(0) {}
	constexpr oCInt2(int32_t x, int32_t y) : m_iX(x), m_iY(y) {}
	// Each component truncated toward zero.
	explicit oCInt2(oCVec2 const& v) : m_iX((int32_t)v.m_fX), m_iY((int32_t)v.m_fY) {}
	// The bits reinterpreted.
	explicit oCInt2(oCUInt2 const& v);

	static const oCInt2 Null, UnitX, UnitY, UnitAll;

	void Set(int32_t x, int32_t y)
	{
		m_iX = x;
		m_iY = y;
	}
	constexpr oCInt2 operator+(oCInt2 const& v) const { return {m_iX + v.m_iX, m_iY + v.m_iY}; }
	constexpr oCInt2 operator-(oCInt2 const& v) const { return {m_iX - v.m_iX, m_iY - v.m_iY}; }
	constexpr oCInt2 operator-() const { return {-m_iX, -m_iY}; }
	constexpr oCInt2 operator*(int32_t i) const { return {m_iX * i, m_iY * i}; }
	oCInt2& operator+=(oCInt2 const& v)
	{
		m_iX += v.m_iX;
		m_iY += v.m_iY;
		return *this;
	}
	oCInt2& operator-=(oCInt2 const& v)
	{
		m_iX -= v.m_iX;
		m_iY -= v.m_iY;
		return *this;
	}
	constexpr bool operator==(oCInt2 const& v) const { return m_iX == v.m_iX && m_iY == v.m_iY; }
	constexpr bool operator!=(oCInt2 const& v) const { return !(*this == v); }

	// Appends "[x,y]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

// Two unsigned 32-bit integers: sizes such as screen resolutions.
class oCUInt2
{
public:
	uint32_t m_uX, m_uY;

	constexpr oCUInt2() : m_uX(0), m_uY(0) {}
	constexpr oCUInt2(uint32_t x, uint32_t y) : m_uX(x), m_uY(y) {}
	// Each component truncated toward zero through a signed 64-bit integer whose
	// low 32 bits remain (-1.0 gives 0xFFFFFFFF).
	explicit oCUInt2(oCVec2 const& v) : m_uX((uint32_t)(int64_t)v.m_fX), m_uY((uint32_t)(int64_t)v.m_fY) {}
	// The bits reinterpreted.
	explicit oCUInt2(oCInt2 const& v) : m_uX((uint32_t)v.m_iX), m_uY((uint32_t)v.m_iY) {}

	static const oCUInt2 Null, UnitX, UnitY, UnitAll;

	void Set(uint32_t x, uint32_t y)
	{
		m_uX = x;
		m_uY = y;
	}
	constexpr oCUInt2 operator+(oCUInt2 const& v) const { return {m_uX + v.m_uX, m_uY + v.m_uY}; }
	constexpr oCUInt2 operator-(oCUInt2 const& v) const { return {m_uX - v.m_uX, m_uY - v.m_uY}; }
	constexpr bool operator==(oCUInt2 const& v) const { return m_uX == v.m_uX && m_uY == v.m_uY; }
	constexpr bool operator!=(oCUInt2 const& v) const { return !(*this == v); }

	// Per component a·(1 − t) + b·t in float, truncated as from oCVec2.
	static oCUInt2 Lerp(oCUInt2 const& a, oCUInt2 const& b, float t);

	// Appends "[x,y]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

inline oCVec2::oCVec2(oCInt2 const& v) : m_fX((float)v.m_iX), m_fY((float)v.m_iY) {}
inline oCVec2::oCVec2(oCUInt2 const& v) : m_fX((float)v.m_uX), m_fY((float)v.m_uY) {}
inline oCInt2::oCInt2(oCUInt2 const& v) : m_iX((int32_t)v.m_uX), m_iY((int32_t)v.m_uY) {}
inline void oCVec2::SetFromXZ(oCVec3 const& v)
{
	m_fX = v.m_fX;
	m_fY = v.m_fZ;
}
inline bool oCVec2::EqualsXZ(oCVec3 const& v) const { return m_fX == v.m_fX && m_fY == v.m_fZ; }

// ---------------------------------------------------------------------------
// Horizontal and vertical alignment of 2D elements.
struct oEGfxAlign
{
	enum Type
	{
		Left = 0,
		Center = 1,
		Right = 2,
	};
	// Only 0 to 2 are valid (the tables are indexed unchecked).
	static char const* GetHorizontalLabel(Type value); // "Left", "Center", "Right"
	static char const* GetVerticalLabel(Type value);   // "Top", "Center", "Bottom"
	static float GetNormalizedValue(Type value);       // 0, 0.5, 1
};

// ---------------------------------------------------------------------------
inline constexpr float c_fVecMaxFloat = 3.4028235e38f;

inline const oCVec2 oCVec2::Null{0.f, 0.f};
inline const oCVec2 oCVec2::UnitX{1.f, 0.f};
inline const oCVec2 oCVec2::UnitY{0.f, 1.f};
inline const oCVec2 oCVec2::UnitAll{1.f, 1.f};
inline const oCVec2 oCVec2::NegUnitX{-1.f, 0.f};
inline const oCVec2 oCVec2::NegUnitY{0.f, -1.f};
inline const oCVec2 oCVec2::NegUnitAll{-1.f, -1.f};
inline const oCVec2 oCVec2::MinFloat{-c_fVecMaxFloat, -c_fVecMaxFloat};
inline const oCVec2 oCVec2::MaxFloat{c_fVecMaxFloat, c_fVecMaxFloat};

inline const oCVec3 oCVec3::Null{0.f, 0.f, 0.f};
inline const oCVec3 oCVec3::UnitX{1.f, 0.f, 0.f};
inline const oCVec3 oCVec3::UnitY{0.f, 1.f, 0.f};
inline const oCVec3 oCVec3::UnitZ{0.f, 0.f, 1.f};
inline const oCVec3 oCVec3::UnitAll{1.f, 1.f, 1.f};
inline const oCVec3 oCVec3::MinFloat{-c_fVecMaxFloat, -c_fVecMaxFloat, -c_fVecMaxFloat};
inline const oCVec3 oCVec3::MaxFloat{c_fVecMaxFloat, c_fVecMaxFloat, c_fVecMaxFloat};

inline const oCVec4 oCVec4::Null{0.f, 0.f, 0.f, 0.f};
inline const oCVec4 oCVec4::UnitAll{1.f, 1.f, 1.f, 1.f};

inline const oCInt2 oCInt2::Null{0, 0};
inline const oCInt2 oCInt2::UnitX{1, 0};
inline const oCInt2 oCInt2::UnitY{0, 1};
inline const oCInt2 oCInt2::UnitAll{1, 1};

inline const oCUInt2 oCUInt2::Null{0u, 0u};
inline const oCUInt2 oCUInt2::UnitX{1u, 0u};
inline const oCUInt2 oCUInt2::UnitY{0u, 1u};
inline const oCUInt2 oCUInt2::UnitAll{1u, 1u};

// Text formatters: the Format text above whatever the format code.
template <class T>
struct oSTMathTextFormat
{
	template <class C>
	static void Format(T const& v, oCTString<C>& out, oITypeFormatParam&)
	{
		v.Format(out);
	}
};
template <class C>
struct oSTStringFormat<oCVec2, C> : oSTMathTextFormat<oCVec2>
{
};
template <class C>
struct oSTStringFormat<oCVec3, C> : oSTMathTextFormat<oCVec3>
{
};
template <class C>
struct oSTStringFormat<oCVec3f, C> : oSTMathTextFormat<oCVec3f>
{
};
template <class C>
struct oSTStringFormat<oCVec4, C> : oSTMathTextFormat<oCVec4>
{
};
template <class C>
struct oSTStringFormat<oCInt2, C> : oSTMathTextFormat<oCInt2>
{
};
template <class C>
struct oSTStringFormat<oCUInt2, C> : oSTMathTextFormat<oCUInt2>
{
};
