#pragma once
// Placements and projections.
//
// oCMatrix4 stores 16 floats row after row. Rows 0-2 are the right (X), up (Y)
// and at (Z) axes of the placed frame in its parent, row 3 holds the
// translation and 1; column 3 is (0, 0, 0, 1) for every placement and is used
// by projections. Points are row vectors multiplied on the left (p' = p·M).
// Frames are right-handed, +Y up, angles in radians. Mul(A, B) applies B
// first, then A.

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

// The six signed axes.
struct oAxis3d
{
	enum EType
	{
		PosX = 0,
		PosY = 1,
		PosZ = 2,
		NegX = 3,
		NegY = 4,
		NegZ = 5,
		None = 6,
	};

	// The unit vectors of the six axes, in EType order.
	static const oCVec3 c_av3Axis[6];

	// The signed axis along v's component of largest magnitude (ties go to X,
	// then Y; the sign bit picks the negative axis, so −0 is negative).
	static EType GetMaxAxis(oCVec3 const& v);
	// The same choice without sign: 0, 1 or 2.
	static int GetAbsMaxAxis(oCVec3 const& v);
	// Which of +a, +b, +c, −a, −b, −c (0 to 5) is nearest in direction to v;
	// None for a NaN input.
	static EType Snap(oCVec3 const& v, oCVec3 const& a, oCVec3 const& b, oCVec3 const& c);
	// Ground-plane snap between a and b: 0/3 along a, 2/5 along b.
	static EType PlaneSnap(oCVec3 const& v, oCVec3 const& a, oCVec3 const& b);
	static EType WorldPlaneSnap(oCVec3 const& v);
	// The two other axes: X gives Z, Y; Y gives X, Z; Z gives X, Y.
	static void GetOthers(int axis, int& first, int& second);
	// Which of a, b, c (0, 1, 2) has the largest absolute component on axis.
	static int GetAbsMaxAlongAxis(int axis, oCVec3 const& reference, oCVec3 const& a, oCVec3 const& b,
		oCVec3 const& c);
};

class oCMatrix2;

class oCMatrix4
{
public:
	float m_af[4][4];

	constexpr oCMatrix4() : m_af{{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}, {0.f, 0.f, 0.f, 1.f}} {}
	constexpr oCMatrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
		float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
		: m_af{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
	{
	}

	static const oCMatrix4 Identity;

	float operator()(int r, int c) const { return m_af[r][c]; }
	float& operator()(int r, int c) { return m_af[r][c]; }
	bool operator==(oCMatrix4 const& m) const;
	bool operator!=(oCMatrix4 const& m) const { return !(*this == m); }

	void SetIdentity() { *this = Identity; }
	void Copy(oCMatrix4 const& m) { *this = m; }
	void CopyAligned16(oCMatrix4 const& m) { *this = m; }

	// Rows 0-2 as vectors, and the translation.
	oCVec3 GetRow(int i) const { return {m_af[i][0], m_af[i][1], m_af[i][2]}; }
	void SetRow(int i, oCVec3 const& v)
	{
		m_af[i][0] = v.m_fX;
		m_af[i][1] = v.m_fY;
		m_af[i][2] = v.m_fZ;
	}
	oCVec3 GetRight() const { return GetRow(0); }
	oCVec3 GetUp() const { return GetRow(1); }
	oCVec3 GetAt() const { return GetRow(2); }
	oCVec3 GetTranslation() const { return GetRow(3); }
	void SetRight(oCVec3 const& v) { SetRow(0, v); }
	void SetUp(oCVec3 const& v) { SetRow(1, v); }
	void SetAt(oCVec3 const& v) { SetRow(2, v); }
	void SetTranslation(oCVec3 const& v) { SetRow(3, v); }

	// Orientation setters: they write m[0..2][0..2] only.
	void SetOrientation(oCQuaternion const& q);
	void SetOrientation(oCQuaternion const& q, oCVec3 const& scale);
	// The whole matrix: SetOrientation(q, scale), the translation and column
	// 3 of a placement, written a row at a time (a product that reads the
	// matrix next then loads each row as it was stored).
	void SetPlacement(oCQuaternion const& q, oCVec3 const& scale, oCVec3 const& translation);
	// A quarter turn (+90 degrees) about the signed axis.
	void SetOrientation(oAxis3d::EType axis);
	// Euler angles: about X, then Y, then Z (fixed axes).
	void SetRotation(oCVec3 const& angles);
	// The rotation above about a pivot (translation = pivot − pivot·R).
	void SetRotation(oCVec3 const& angles, oCVec3 const& pivot);
	void SetInverseRotation(oCVec3 const& angles);
	void SetRotationFromAtBestUp(oCVec3 const& at, oCVec3 const& up);
	void SetRotationFromAtBestRight(oCVec3 const& at, oCVec3 const& right);
	void Set(oCMatrix2 const& m);
	// The six off-diagonal elements of the 3x3 part are exactly zero.
	bool IsRotationIdentity() const;

	// In-place changes.
	// A quarter turn about the signed axis of the own frame (values outside 1-5 act as +X).
	void Rotate(oAxis3d::EType axis);
	// Each axis row rotated by the Euler rotation in the parent frame.
	void Rotate(oCVec3 const& angles);
	// The whole placement rotated by angle about the unit axis through pivot;
	// the scale of the axes is dropped.
	void Rotate(oCVec3 const& pivot, oCVec3 const& axis, float angle);
	void LocalTranslate(oCVec3 const& v);
	void LocalTranslateNegative(oCVec3 const& v);
	void ComputeLocalTranslation(oCMatrix4 const& m, oCVec3 const& v);
	void SelfTranspose();

	// Products; the result may be either operand.
	// this = B·A: p·B·A, B first, then A.
	void Mul(oCMatrix4 const& a, oCMatrix4 const& b);
	void MulAligned16(oCMatrix4 const& a, oCMatrix4 const& b) { Mul(a, b); }
	void Mul(oCMatrix4 const& a, oCMatrix4 const& b, oCMatrix4 const& c);
	void Mul(oCMatrix4 const& a, oCMatrix4 const& b, oCMatrix4 const& c, oCMatrix4 const& d);

	// Determinants and inverses.
	float GetDeterminent() const;
	float GetDeterminent3x3() const;
	// |det| > 1e-7.
	bool CanBeInverted() const;
	void Invert(oCMatrix4 const& m, float det);
	// Without a check: a singular matrix divides by zero (use TryInvert).
	void Invert(oCMatrix4 const& m);
	// Inverts when |det| > 1e-7, else returns false and leaves this unchanged.
	bool TryInvert(oCMatrix4 const& m);
	// The inverse transpose of the 3x3 part (the matrix that carries normals),
	// or a copy of it when singular; column 3 and row 3 become (0, 0, 0, 1).
	void InvertTranspose3x3(oCMatrix4 const& m);

	// Transformations.
	oCVec3 TransformVector(oCVec3 const& v) const
	{
		return {v.m_fX * m_af[0][0] + v.m_fY * m_af[1][0] + v.m_fZ * m_af[2][0],
			v.m_fX * m_af[0][1] + v.m_fY * m_af[1][1] + v.m_fZ * m_af[2][1],
			v.m_fX * m_af[0][2] + v.m_fY * m_af[1][2] + v.m_fZ * m_af[2][2]};
	}
	oCVec3 TransformPoint(oCVec3 const& p) const
	{
		return {p.m_fX * m_af[0][0] + p.m_fY * m_af[1][0] + p.m_fZ * m_af[2][0] + m_af[3][0],
			p.m_fX * m_af[0][1] + p.m_fY * m_af[1][1] + p.m_fZ * m_af[2][1] + m_af[3][1],
			p.m_fX * m_af[0][2] + p.m_fY * m_af[1][2] + p.m_fZ * m_af[2][2] + m_af[3][2]};
	}
	// Arrays of n; out may be in.
	void TransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	void TransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	// Homogeneous forms: the result divided by w.
	oCVec3 TransformVectorH(oCVec3 const& v) const;
	oCVec3 TransformPointH(oCVec3 const& p) const;
	void TransformVectorsH(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	void TransformPointsH(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	// The placement m expressed in this matrix's parent.
	void TransformMatrix(oCMatrix4 const& m, oCMatrix4& out) const;
	oCQuaternion TransformRotation(oCQuaternion const& q) const;

	// Inverse transformations for orthonormal axes.
	oCVec3 OrthoNormInvTransformVector(oCVec3 const& v) const
	{
		return {v.Dot(GetRow(0)), v.Dot(GetRow(1)), v.Dot(GetRow(2))};
	}
	oCVec3 OrthoNormInvTransformPoint(oCVec3 const& p) const
	{
		return OrthoNormInvTransformVector(p - GetTranslation());
	}
	void OrthoNormInvTransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	void OrthoNormInvTransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	oCQuaternion OrthoNormInvTransformRotation(oCQuaternion const& q) const;
	// Inverse transformations for perpendicular, possibly scaled axes.
	oCVec3 OrthoInvTransformVector(oCVec3 const& v) const;
	oCVec3 OrthoInvTransformPoint(oCVec3 const& p) const { return OrthoInvTransformVector(p - GetTranslation()); }
	void OrthoInvTransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	void OrthoInvTransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const;
	oCQuaternion OrthoInvTransformRotation(oCQuaternion const& q) const;
	// Kind 2 (orthonormal) or 1 (orthogonal) of oSBaseProperty.
	template <int TKind>
	oCVec3 InvTransformPointT(oCVec3 const& p) const
	{
		static_assert(TKind == oSBaseProperty::Orthonormal || TKind == oSBaseProperty::Orthogonal);
		if constexpr (TKind == oSBaseProperty::Orthonormal)
			return OrthoNormInvTransformPoint(p);
		else
			return OrthoInvTransformPoint(p);
	}

	// Projections (right-handed; the camera looks along −Z of its view frame).
	// zeroToOneDepth: depth 0 at the near plane and 1 at the far plane, else −1 to 1.
	void PerspectiveRH(float fovY, float aspect, float nearZ, float farZ, bool zeroToOneDepth);
	// Depth 0 to 1.
	void OrthographicRH(float width, float height, float nearZ, float farZ);
	// Depth −1 to 1.
	void OrthographicRH(float left, float top, float right, float bottom, float nearZ, float farZ);
	// The world-to-view matrix; degenerate inputs fall back to unit axes.
	void LookAtRH(oCVec3 const& eye, oCVec3 const& target, oCVec3 const& up);
	// Blend of two placements: exact at t = 0 and 1, otherwise the rotations
	// slerped (scale lost) and the translations lerped.
	void Slerp(oCMatrix4 const& a, oCMatrix4 const& b, float t);

	// Appends "[row0|row1|row2|row3]", each row as the "[x|y|z]" of its first
	// three floats.
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

inline const oCMatrix4 oCMatrix4::Identity{};

// A point into the frame of a position and rotation.
oCVec3 oInvTransformPoint(oCVec3 const& p, oCVec3 const& position, oCQuaternion const& q);
// False when the 3x3 part or the translation holds a NaN (column 3 and
// infinities are not examined).
bool oMat4IsValid(oCMatrix4 const& m);

// The 2D affine matrix: the 2x2 linear part (rows as axes) and a translation;
// a point maps to (p.x·m00 + p.y·m10 + tx, p.x·m01 + p.y·m11 + ty).
class oCMatrix2
{
public:
	float m_f00, m_f01, m_f10, m_f11, m_fTx, m_fTy;

	constexpr oCMatrix2() : m_f00(1.f), m_f01(0.f), m_f10(0.f), m_f11(1.f), m_fTx(0.f), m_fTy(0.f) {}
	constexpr oCMatrix2(float m00, float m01, float m10, float m11, float tx, float ty)
		: m_f00(m00), m_f01(m01), m_f10(m10), m_f11(m11), m_fTx(tx), m_fTy(ty)
	{
	}

	static const oCMatrix2 Identity;

	constexpr oCVec2 TransformPoint(oCVec2 const& p) const
	{
		return {p.m_fX * m_f00 + p.m_fY * m_f10 + m_fTx, p.m_fX * m_f01 + p.m_fY * m_f11 + m_fTy};
	}
	constexpr oCVec2 TransformVector(oCVec2 const& v) const
	{
		return {v.m_fX * m_f00 + v.m_fY * m_f10, v.m_fX * m_f01 + v.m_fY * m_f11};
	}
	// this = B·A: B first, then A.
	void Mul(oCMatrix2 const& a, oCMatrix2 const& b);
	oCMatrix2& operator*=(oCMatrix2 const& m)
	{
		Mul(*this, m);
		return *this;
	}
	void SelfMul(oCMatrix2 const& m) { Mul(*this, m); }
	bool operator==(oCMatrix2 const& m) const
	{
		return m_f00 == m.m_f00 && m_f01 == m.m_f01 && m_f10 == m.m_f10 && m_f11 == m.m_f11 && m_fTx == m.m_fTx &&
			   m_fTy == m.m_fTy;
	}
	bool operator!=(oCMatrix2 const& m) const { return !(*this == m); }
	float GetDeterminent() const { return m_f00 * m_f11 - m_f01 * m_f10; }
	// The adjugate, without division by the determinant: the inverse of
	// rotations (determinant 1).
	void Inverse(oCMatrix2 const& m);
};

inline const oCMatrix2 oCMatrix2::Identity{};

// A saved bundle of a placement, a rotation and a vector.
class oCTransform
{
public:
	oCMatrix4 m_oPlacement;
	oCQuaternion m_qRotation;
	oCVec3 m_v3Vector;

	// Appends "[translation|rotation|vector]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;
};

template <class C>
struct oSTStringFormat<oCMatrix4, C> : oSTMathTextFormat<oCMatrix4>
{
};
template <class C>
struct oSTStringFormat<oCTransform, C> : oSTMathTextFormat<oCTransform>
{
};

// The inverse of a camera's combined view and projection: maps view points
// (x, y in −1..1, depth 0 at the near end, 1 at the far end) to world space.
class oCViewProjection
{
public:
	oCMatrix4 m_oInvViewProjection;

	// Inverts the view-projection matrix; false when it cannot be inverted.
	bool Set(oCMatrix4 const& viewProjection) { return m_oInvViewProjection.TryInvert(viewProjection); }

	oCVec3 ProjectViewPoint(oCVec2 const& v, float depth) const
	{
		return m_oInvViewProjection.TransformPointH(oCVec3(v.m_fX, v.m_fY, depth));
	}
	void ComputeRayFromViewPoint(oCVec2 const& v, oCVec3& nearPoint, oCVec3& farPoint) const
	{
		nearPoint = ProjectViewPoint(v, 0.f);
		farPoint = ProjectViewPoint(v, 1.f);
	}
};

// The same with the screen size, for pixel positions (rows grow downwards).
class oCScreenProjection : public oCViewProjection
{
public:
	float m_fInvWidth = 0.f;
	float m_fInvHeight = 0.f;

	bool Set(oCMatrix4 const& viewProjection, float width, float height)
	{
		if (!oCViewProjection::Set(viewProjection))
			return false;
		m_fInvWidth = 1.f / width;
		m_fInvHeight = 1.f / height;
		return true;
	}

	oCVec3 ProjectScreenPoint(oCVec2 const& pixel, float depth) const
	{
		return ProjectViewPoint(
			oCVec2(2.f * pixel.m_fX * m_fInvWidth - 1.f, 1.f - 2.f * pixel.m_fY * m_fInvHeight), depth);
	}
	oCVec3 ProjectScreenPoint(float x, float y, float depth) const { return ProjectScreenPoint(oCVec2(x, y), depth); }
	oCVec3 ProjectScreenPoint(oCInt2 const& pixel, float depth) const
	{
		return ProjectScreenPoint(oCVec2(pixel), depth);
	}
	void ComputeRayFromScreenPoint(oCVec2 const& pixel, oCVec3& nearPoint, oCVec3& farPoint) const
	{
		nearPoint = ProjectScreenPoint(pixel, 0.f);
		farPoint = ProjectScreenPoint(pixel, 1.f);
	}
};
