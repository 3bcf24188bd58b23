#pragma once
// Rotations and angular coordinates.
//
// oCQuaternion stores x, y, z (the vector part) and w; a rotation by θ about the
// unit axis n is (n·sin(θ/2), cos(θ/2)). It turns v into q·v·q*, and r * q
// (the Hamilton product) performs q first, then r. Euler angles are rotations
// about X, then Y, then Z about fixed axes, as in oCMatrix4::SetRotation.

#include "Math/Vectors/oVec.h"

class oCMatrix4;
class oCRandom;

class oCQuaternion
{
public:
	float m_fX, m_fY, m_fZ, m_fW;

	constexpr oCQuaternion() : m_fX(0.f), m_fY(0.f), m_fZ(0.f), m_fW(1.f) {}
	constexpr oCQuaternion(float x, float y, float z, float w) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}
	constexpr oCQuaternion(oCVec3 const& v, float w) : m_fX(v.m_fX), m_fY(v.m_fY), m_fZ(v.m_fZ), m_fW(w) {}

	static const oCQuaternion Identity;

	constexpr oCVec3 GetVector() const { return {m_fX, m_fY, m_fZ}; }
	void Set(float x, float y, float z, float w)
	{
		m_fX = x;
		m_fY = y;
		m_fZ = z;
		m_fW = w;
	}

	constexpr bool operator==(oCQuaternion const& q) const
	{
		return m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ && m_fW == q.m_fW;
	}
	constexpr bool operator!=(oCQuaternion const& q) const { return !(*this == q); }
	constexpr oCQuaternion operator-() const { return {-m_fX, -m_fY, -m_fZ, -m_fW}; }
	constexpr oCQuaternion operator+(oCQuaternion const& q) const
	{
		return {m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ, m_fW + q.m_fW};
	}
	constexpr oCQuaternion operator*(float f) const { return {m_fX * f, m_fY * f, m_fZ * f, m_fW * f}; }
	// Hamilton product: (*this) * q performs q first, then this.
	constexpr oCQuaternion operator*(oCQuaternion const& q) const
	{
		return {m_fW * q.m_fX + q.m_fW * m_fX + (m_fY * q.m_fZ - m_fZ * q.m_fY),
			m_fW * q.m_fY + q.m_fW * m_fY + (m_fZ * q.m_fX - m_fX * q.m_fZ),
			m_fW * q.m_fZ + q.m_fW * m_fZ + (m_fX * q.m_fY - m_fY * q.m_fX),
			m_fW * q.m_fW - (m_fX * q.m_fX + m_fY * q.m_fY + m_fZ * q.m_fZ)};
	}
	oCQuaternion& operator*=(oCQuaternion const& q)
	{
		*this = *this * q;
		return *this;
	}

	// Four-component dot product.
	constexpr float Dot(oCQuaternion const& q) const
	{
		return m_fX * q.m_fX + m_fY * q.m_fY + m_fZ * q.m_fZ + m_fW * q.m_fW;
	}
	constexpr float GetSquareNorm() const { return Dot(*this); }
	constexpr oCQuaternion GetConjugate() const { return {-m_fX, -m_fY, -m_fZ, m_fW}; }
	// Divides by the length when the squared length is not exactly 1.
	void NormalizeIfNeeded();

	// Rotation by angle about a unit axis.
	void SetFromAxisAngle(oCVec3 const& axis, float angle);
	// From Euler angles (about X, then Y, then Z, fixed axes).
	void SetFromEuler(oCVec3 const& angles);
	oCVec3 ComputeEuler() const;
	// ComputeEuler with each angle brought into [−π, π).
	oCVec3 Ui_ComputeEuler() const;
	// From the three axis rows of a rotation matrix (Shoemake's method).
	void SetFromBase(oCVec3 const& right, oCVec3 const& up, oCVec3 const& at);
	void SetFromMatrix(oCMatrix4 const& m);
	// The rotation whose at axis is along at and up axis as near up as possible;
	// degenerate inputs fall back to the unit axes.
	static oCQuaternion FromAtAndUp(oCVec3 const& at, oCVec3 const& up);

	// Rows 0, 1 and 2 of the rotation matrix.
	oCVec3 ComputeRight() const;
	oCVec3 ComputeUp() const;
	oCVec3 ComputeAt() const;
	void ComputeBase(oCVec3& right, oCVec3& up, oCVec3& at) const;

	oCVec3 TransformVector(oCVec3 const& v) const;
	oCVec3 InvTransformVector(oCVec3 const& v) const;

	// Shortest-path blend; close rotations are blended linearly.
	static oCQuaternion Slerp(oCQuaternion const& q1, oCQuaternion const& q2, float t);
	// The turn from one direction to another (neither needs unit length); for
	// opposite directions a half turn about the fall-back axis.
	void SetRotationFromTo(oCVec3 const& from, oCVec3 const& to, oCVec3 const& fallbackAxis);
	// Heading of the at axis in the ground plane.
	float ComputeAtXZAngle() const;
	// 2·acos(q·other), in [0, 2π].
	float ComputeAngleWith(oCQuaternion const& other) const;
	// A random rotation; unit length only when the random vector has length 1.
	void Randomize(oCRandom& random);

	// Appends the ComputeEuler angles (radians) as "[x|y|z]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

inline const oCQuaternion oCQuaternion::Identity{0.f, 0.f, 0.f, 1.f};

template <class C>
struct oSTStringFormat<oCQuaternion, C> : oSTMathTextFormat<oCQuaternion>
{
};

// Longitude (about +Y, from +Z toward +X), latitude (elevation above XZ), radius.
class oCSpherical
{
public:
	float m_fLongitude, m_fLatitude, m_fRadius;

	constexpr oCSpherical() : m_fLongitude(0.f), m_fLatitude(0.f), m_fRadius(0.f) {}
	// Longitude reduced by the floating remainder of 2π (a negative one stays
	// negative), latitude clamped to [−π/2, π/2].
	oCSpherical(float longitude, float latitude, float radius);

	static const oCSpherical Null;

	// From a point; a point nearer than 1e-6 to the origin gives all zeros.
	void Set(oCVec3 const& v);
	// Random coordinates, one generator step per value (not uniform over the
	// sphere; the latitude spans [−π, π]).
	void RandomizeOnSphere(oCRandom& random);
	void RandomizeOnSphere(oCRandom& random, float maxRadius);
	void RandomizeOnHemisphere(oCRandom& random);
};

inline const oCSpherical oCSpherical::Null{};

// Longitude (as oCSpherical), height along +Y, radius.
class oCCylindrical
{
public:
	float m_fLongitude, m_fHeight, m_fRadius;

	constexpr oCCylindrical() : m_fLongitude(0.f), m_fHeight(0.f), m_fRadius(0.f) {}
	constexpr oCCylindrical(float longitude, float height, float radius)
		: m_fLongitude(longitude), m_fHeight(height), m_fRadius(radius)
	{
	}

	static const oCCylindrical Null;
};

inline const oCCylindrical oCCylindrical::Null{};
