/*
 * Converts rotations between quaternions, Euler angles and axis rows, blends them, and maps
 * spherical and cylindrical coordinates to vectors. SetFromMatrix and FromAtAndUp both end in
 * SetFromBase, whose rows the ComputeRight, ComputeUp and ComputeAt formulas give back. Those
 * formulas and TransformVector assume unit length, which is why several builders finish with
 * NormalizeIfNeeded. Random rotations draw their axis through oCVec3 and oCSpherical, so a change
 * to the spherical draws changes them too.
 */
#include "Math/Vectors/oQuaternion.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Vectors/oMatrix.h"

namespace
{
	constexpr float c_fQuatPi = 3.1415927f;
	constexpr float c_fQuatTwoPi = 6.2831855f;
	constexpr float c_fQuatHalfPi = 1.5707964f;
} // namespace

void oCQuaternion::NormalizeIfNeeded()
{
	// The exact comparison skips the square root when nothing needs scaling. A zero quaternion
	// must not come here: its factor is infinite and the components turn into NaN.
	float fSq = GetSquareNorm();
	if (fSq != 1.f)
		*this = *this * (1.f / std::sqrt(fSq));
}

void oCQuaternion::SetFromAxisAngle(oCVec3 const& axis, float angle)
{
	// The axis is not normalized, so its length carries into the vector part. A half turn about +Y
	// gives (0, 1, 0) with w about 0.
	float s = std::sin(angle * 0.5f);
	*this = oCQuaternion(axis * s, std::cos(angle * 0.5f));
}

void oCQuaternion::SetFromEuler(oCVec3 const& angles)
{
	float sx = std::sin(angles.m_fX * 0.5f), cx = std::cos(angles.m_fX * 0.5f);
	float sy = std::sin(angles.m_fY * 0.5f), cy = std::cos(angles.m_fY * 0.5f);
	float sz = std::sin(angles.m_fZ * 0.5f), cz = std::cos(angles.m_fZ * 0.5f);
	// The expanded product qz * qy * qx, so X is applied first. An X angle of π/2 alone gives x =
	// w = 0.7071 and y = z = 0.
	m_fX = sx * cy * cz - cx * sy * sz;
	m_fY = cx * sy * cz + sx * cy * sz;
	m_fZ = cx * cy * sz - sx * sy * cz;
	m_fW = cx * cy * cz + sx * sy * sz;
	NormalizeIfNeeded();
}

oCVec3 oCQuaternion::ComputeEuler() const
{
	float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
	float ax = std::atan2(2.f * (w * x + y * z), w * w - x * x - y * y + z * z);
	// Rounding can push the sine just past ±1, where asin returns NaN, hence the clamp. Near ±π/2
	// the arguments of both atan2 calls approach zero, so the X and Z angles are poorly determined
	// there.
	float ay = std::asin(oClamp(2.f * (w * y - x * z), -1.f, 1.f));
	float az = std::atan2(2.f * (w * z + x * y), w * w + x * x - y * y - z * z);
	return oCVec3(ax, ay, az);
}

oCVec3 oCQuaternion::Ui_ComputeEuler() const
{
	oCVec3 v = ComputeEuler();
	for (int i = 0; i < 3; ++i)
	{
		// The upper bound is exclusive: an atan2 result of exactly π is turned into -π.
		while (v[i] < -c_fQuatPi)
			v[i] += c_fQuatTwoPi;
		while (v[i] >= c_fQuatPi)
			v[i] -= c_fQuatTwoPi;
	}
	return v;
}

void oCQuaternion::SetFromBase(oCVec3 const& right, oCVec3 const& up, oCVec3 const& at)
{
	// For a rotation d equals 4w², so s is 4w and the identity gives d = 4, s = 4, w = 1. Near a
	// half turn w vanishes and dividing by it would magnify rounding, so the other cases divide by
	// the component with the largest diagonal entry.
	float d = right.m_fX + up.m_fY + at.m_fZ + 1.f;
	if (d > 1e-4f)
	{
		float s = 2.f * std::sqrt(d);
		m_fX = (up.m_fZ - at.m_fY) / s;
		m_fY = (at.m_fX - right.m_fZ) / s;
		m_fZ = (right.m_fY - up.m_fX) / s;
		m_fW = s / 4.f;
	}
	else if (right.m_fX > up.m_fY && right.m_fX > at.m_fZ)
	{
		// Here s is 4x. A half turn about X has the diagonal (1, -1, -1), so d is 0, s is 4 and x
		// becomes 1.
		float s = 2.f * std::sqrt(1.f + right.m_fX - up.m_fY - at.m_fZ);
		m_fX = s / 4.f;
		m_fY = (up.m_fX + right.m_fY) / s;
		m_fZ = (right.m_fZ + at.m_fX) / s;
		m_fW = (up.m_fZ - at.m_fY) / s;
	}
	else if (up.m_fY > at.m_fZ)
	{
		float s = 2.f * std::sqrt(1.f + up.m_fY - right.m_fX - at.m_fZ);
		m_fX = (up.m_fX + right.m_fY) / s;
		m_fY = s / 4.f;
		m_fZ = (at.m_fY + up.m_fZ) / s;
		m_fW = (at.m_fX - right.m_fZ) / s;
	}
	else
	{
		float s = 2.f * std::sqrt(1.f + at.m_fZ - right.m_fX - up.m_fY);
		m_fX = (right.m_fZ + at.m_fX) / s;
		m_fY = (at.m_fY + up.m_fZ) / s;
		m_fZ = s / 4.f;
		m_fW = (right.m_fY - up.m_fX) / s;
	}
	NormalizeIfNeeded();
}

void oCQuaternion::SetFromMatrix(oCMatrix4 const& m)
{
	// The rows must have unit length: scale left in the matrix would alter d in SetFromBase and
	// with it the angle.
	SetFromBase(m.GetRow(0), m.GetRow(1), m.GetRow(2));
}

oCQuaternion oCQuaternion::FromAtAndUp(oCVec3 const& at, oCVec3 const& up)
{
	oCVec3 a = at.GetSafeNormalized(oCVec3::UnitZ);
	oCVec3 u = up.GetSafeNormalized(oCVec3::UnitY);
	// The at direction is kept and up is rebuilt from it, so up need not be perpendicular. If both
	// are +Y the cross product is zero, r falls back to +X and u2 becomes -Z.
	oCVec3 r = u.Cross(a).GetSafeNormalized(oCVec3::UnitX);
	oCVec3 u2 = a.Cross(r).GetSafeNormalized(oCVec3::UnitY);
	oCQuaternion q;
	q.SetFromBase(r, u2, a);
	return q;
}

oCVec3 oCQuaternion::ComputeRight() const
{
	// This is the image of +X under the rotation. A quarter turn about +Y, with y = w = 0.7071,
	// gives (0, 0, -1).
	float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
	return oCVec3(1.f - 2.f * (y * y + z * z), 2.f * (x * y + z * w), 2.f * (x * z - y * w));
}

oCVec3 oCQuaternion::ComputeUp() const
{
	float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
	return oCVec3(2.f * (x * y - z * w), 1.f - 2.f * (z * z + x * x), 2.f * (y * z + x * w));
}

oCVec3 oCQuaternion::ComputeAt() const
{
	float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
	return oCVec3(2.f * (x * z + y * w), 2.f * (y * z - x * w), 1.f - 2.f * (y * y + x * x));
}

void oCQuaternion::ComputeBase(oCVec3& right, oCVec3& up, oCVec3& at) const
{
	right = ComputeRight();
	up = ComputeUp();
	at = ComputeAt();
}

oCVec3 oCQuaternion::TransformVector(oCVec3 const& v) const
{
	// Expands q·v·q* into two cross products, which holds only for a unit quaternion.
	oCVec3 u = GetVector();
	oCVec3 uv = u.Cross(v);
	return v + uv * (2.f * m_fW) + u.Cross(uv) * 2.f;
}

oCVec3 oCQuaternion::InvTransformVector(oCVec3 const& v) const
{
	// The conjugate is the inverse only at unit length.
	return GetConjugate().TransformVector(v);
}

oCQuaternion oCQuaternion::Slerp(oCQuaternion const& q1In, oCQuaternion const& q2, float t)
{
	oCQuaternion q1 = q1In;
	float k = q1.Dot(q2);
	// q and -q are the same rotation, and a negative dot product means the blend would go the long
	// way round. Since q1 is the one negated, t = 0 can return -q1In.
	if (k < 0.f)
	{
		q1 = -q1;
		k = -k;
	}
	float s0, s1;
	// Above a dot product of 0.95, about 18 degrees between the quaternions, the linear weights
	// are used. This avoids dividing by a sine near zero and also catches a dot product rounded
	// above 1.
	if (1.f - k >= 0.05f)
	{
		float fTheta = oACos(k);
		float fInvSin = 1.f / std::sin(fTheta);
		s0 = std::sin((1.f - t) * fTheta) * fInvSin;
		s1 = std::sin(t * fTheta) * fInvSin;
	}
	else
	{
		s0 = 1.f - t;
		s1 = t;
	}
	oCQuaternion q = q1 * s0 + q2 * s1;
	// A linear blend cuts inside the unit sphere: halfway at a dot product of 0.95 its length is
	// about 0.987.
	q.NormalizeIfNeeded();
	return q;
}

void oCQuaternion::SetRotationFromTo(oCVec3 const& from, oCVec3 const& to, oCVec3 const& fallbackAxis)
{
	oCVec3 c = from.Cross(to);
	// The squared sine times both squared lengths; for unit inputs the limit is a sine of about
	// 0.0017. Below it the cross product is no usable axis and the sign of the dot product
	// decides. The fall-back axis is stored unscaled, so it should have unit length.
	float fSq = c.GetSquareNorm();
	if (fSq >= 3e-6f)
	{
		// The angle from both its sine and cosine, in [0, π]: taken from the
		// sine alone, directions more than a right angle apart were turned by π
		// minus their angle and never reached each other.
		float fNorm = std::sqrt(fSq);
		float fTheta = std::atan2(fNorm, from.Dot(to));
		*this = oCQuaternion(c * (std::sin(fTheta * 0.5f) / fNorm), std::cos(fTheta * 0.5f));
	}
	else if (from.Dot(to) < -1e-7f)
		*this = oCQuaternion(fallbackAxis, 0.f);
	else
		*this = Identity;
}

float oCQuaternion::ComputeAtXZAngle() const
{
	oCVec3 at = ComputeAt();
	// When z is tiny only the sign of x decides; an at axis pointing straight up or down therefore
	// reports π/2.
	if (std::fabs(at.m_fZ) < 1e-6f)
		return at.m_fX >= 0.f ? c_fQuatHalfPi : -c_fQuatHalfPi;
	return std::atan2(at.m_fX, at.m_fZ);
}

float oCQuaternion::ComputeAngleWith(oCQuaternion const& other) const
{
	// The sign of the dot product is kept, so q against -q reads 2π although both are the same
	// rotation.
	return 2.f * oACos(oClamp(Dot(other), -1.f, 1.f));
}

void oCQuaternion::Randomize(oCRandom& random)
{
	oCVec3 v;
	v.RandomizeOnSphere(random, 1.f);
	// Drawn after the three values used for v; another order would change the results for a given
	// seed. The half angle u·π makes the full turn u·2π.
	float u = random.GetUnit();
	*this = oCQuaternion(v * std::sin(u * c_fQuatPi), std::cos(u * c_fQuatPi));
}

// ---------------------------------------------------------------------------

oCSpherical::oCSpherical(float longitude, float latitude, float radius)
	: m_fLongitude(std::fmod(longitude, c_fQuatTwoPi)), m_fLatitude(oClamp(latitude, -c_fQuatHalfPi, c_fQuatHalfPi)),
	  m_fRadius(radius)
{
}

void oCSpherical::Set(oCVec3 const& v)
{
	float r = v.GetNorm();
	if (r < 1e-6f)
	{
		*this = Null;
		return;
	}
	float x = v.m_fX, z = v.m_fZ;
	float lon;
	// atan covers only half a turn, so the signs of x and z choose the quadrant: x = -1, z = 1
	// gives 7π/4. A point on +Z gets 2π, one on the Y axis gets 0.
	if (z > 0.f)
		lon = x > 0.f ? std::atan(x / z) : c_fQuatTwoPi - std::atan(-x / z);
	else if (z < 0.f)
		lon = x > 0.f ? c_fQuatPi - std::atan(-x / z) : std::atan(x / z) + c_fQuatPi;
	else
		lon = x > 0.f ? c_fQuatHalfPi : (x < 0.f ? 4.712389f : 0.f);
	m_fLongitude = lon;
	m_fLatitude = oASin(v.m_fY / r);
	m_fRadius = r;
}

namespace
{
	// g = 2u − 1, latitude = ±g²·π with the sign of g.
	float oQuatRandomLatitude(float u)
	{
		// Squaring g crowds the values around 0: u = 0.75 gives g = 0.5 and a latitude of π/4.
		// Beyond ±π/2 the cosine turns negative, and conversion to a vector puts the point on the
		// far side of the pole.
		float g = 2.f * u - 1.f;
		return g >= 0.f ? g * g * c_fQuatPi : -(g * g) * c_fQuatPi;
	}
} // namespace

void oCSpherical::RandomizeOnSphere(oCRandom& random)
{
	m_fLongitude = random.GetUnit() * c_fQuatTwoPi;
	m_fLatitude = oQuatRandomLatitude(random.GetUnit());
	m_fRadius = 1.f;
}

void oCSpherical::RandomizeOnSphere(oCRandom& random, float maxRadius)
{
	m_fLongitude = random.GetUnit() * c_fQuatTwoPi;
	m_fLatitude = oQuatRandomLatitude(random.GetUnit());
	m_fRadius = random.GetUnit() * maxRadius;
}

void oCSpherical::RandomizeOnHemisphere(oCRandom& random)
{
	m_fLongitude = random.GetUnit() * c_fQuatTwoPi;
	float g = 2.f * random.GetUnit() - 1.f;
	// The square has no sign, so the latitude lies in [0, π] and the converted y is never below
	// the ground plane, apart from rounding.
	m_fLatitude = g * g * c_fQuatPi;
	m_fRadius = 1.f;
}

// ---------------------------------------------------------------------------
// oCVec3 conversions from angular coordinates.

void oCVec3::Set(oCCylindrical const& c)
{
	*this = oCVec3(std::sin(c.m_fLongitude) * c.m_fRadius, c.m_fHeight, std::cos(c.m_fLongitude) * c.m_fRadius);
}

void oCVec3::Set(oCSpherical const& s)
{
	// Inverse of oCSpherical::Set: longitude π/2, latitude 0 and radius 2 give (2, 0, 0).
	float fCosLat = std::cos(s.m_fLatitude);
	*this = oCVec3(std::sin(s.m_fLongitude) * fCosLat * s.m_fRadius, std::sin(s.m_fLatitude) * s.m_fRadius,
		std::cos(s.m_fLongitude) * fCosLat * s.m_fRadius);
}

void oCVec3::RandomizeOnSphere(oCRandom& random, float radius)
{
	oCSpherical s;
	// This overload treats radius as the largest length and draws the actual one, so the vector
	// can be shorter than radius.
	s.RandomizeOnSphere(random, radius);
	Set(s);
}

// The text shows Euler angles, not the four components, so q and -q print alike.
void oCQuaternion::Format(oCTString<char>& s) const { ComputeEuler().Format(s); }
void oCQuaternion::Format(oCTString<wchar_t>& s) const { ComputeEuler().Format(s); }
