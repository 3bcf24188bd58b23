/*
 * Builds, combines, inverts and applies row-vector transforms, and picks signed axes from vectors.
 * The orientation setters go through SetRow and leave the translation and column 3 as they were,
 * so they rely on the matrix already holding a valid fourth column; SetPlacement, the projections
 * and LookAtRH write all sixteen floats. The two-operand products and the inverses work in a local
 * buffer and copy it out at the end, which lets the destination be an operand. The 4x4 determinant
 * and inverses share one set of 2x2 minors, and the array transforms call the single-vector forms
 * in a loop.
 */
#include "Math/Vectors/oMatrix.h"

#include "Kernel/Strings/oString.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Stored and reflected layouts.
static_assert(sizeof(oCMatrix4) == 64 && alignof(oCMatrix4) == 4);
static_assert(sizeof(oCMatrix2) == 24);
static_assert(sizeof(oCQuaternion) == 16 && alignof(oCQuaternion) == 4);
static_assert(sizeof(oCSpherical) == 12 && sizeof(oCCylindrical) == 12);
// 64 + 16 + 12 = 92: the three members follow each other without padding.
static_assert(sizeof(oCTransform) == 92 && alignof(oCTransform) == 4);

// Entry i + 3 is the negation of entry i, matching the arithmetic that GetMaxAxis and Snap do on
// EType.
const oCVec3 oAxis3d::c_av3Axis[6] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f},
	{-1.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -1.f}};

// ---------------------------------------------------------------------------
// oAxis3d

namespace
{
	// Reads the sign from the bits because f < 0 is false for −0.
	inline bool oMatSignBit(float f) { return (std::bit_cast<uint32_t>(f) & 0x80000000u) != 0; }
} // namespace

// The comparisons are strict, so equal X and Y give X, while a tie with Z for the largest gives Z:
// (1, 1, 0) returns 0, (2, 0, 2) returns 2 and the zero vector returns 2.
int oAxis3d::GetAbsMaxAxis(oCVec3 const& v)
{
	float ax = std::fabs(v.m_fX), ay = std::fabs(v.m_fY), az = std::fabs(v.m_fZ);
	if (ay > ax)
		return ay > az ? 1 : 2;
	return ax > az ? 0 : 2;
}

oAxis3d::EType oAxis3d::GetMaxAxis(oCVec3 const& v)
{
	int i = GetAbsMaxAxis(v);
	// For (0, −3, 2) the index is 1 and the sign bit is set, so the result is 4, NegY.
	return (EType)(oMatSignBit(v[i]) ? i + 3 : i);
}

oAxis3d::EType oAxis3d::Snap(oCVec3 const& v, oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	// The length of v scales all the dots alike and does not matter, but a, b and c need equal
	// lengths, or the longer one is favoured.
	float afDot[3] = {v.Dot(a), v.Dot(b), v.Dot(c)};
	float fBest = -3.4028235e38f;
	EType eBest = None;
	for (int i = 0; i < 6; ++i)
	{
		float d = i < 3 ? afDot[i] : -afDot[i - 3];
		// A NaN dot fails this test, so eBest keeps None when all of them are NaN. Equal dots keep
		// the lower index; a zero v therefore gives PosX.
		if (d > fBest)
		{
			fBest = d;
			eBest = (EType)i;
		}
	}
	return eBest;
}

oAxis3d::EType oAxis3d::PlaneSnap(oCVec3 const& v, oCVec3 const& a, oCVec3 const& b)
{
	// Dots of −2 along a and 1 along b give NegX. Equal magnitudes go to b, and two zero dots end
	// at NegZ.
	float da = v.Dot(a), db = v.Dot(b);
	if (std::fabs(da) > std::fabs(db))
		return da > 0.f ? PosX : NegX;
	return db > 0.f ? PosZ : NegZ;
}

oAxis3d::EType oAxis3d::WorldPlaneSnap(oCVec3 const& v)
{
	// The height is ignored: (3, 100, −4) snaps to NegZ.
	if (std::fabs(v.m_fX) > std::fabs(v.m_fZ))
		return v.m_fX > 0.f ? PosX : NegX;
	return v.m_fZ > 0.f ? PosZ : NegZ;
}

void oAxis3d::GetOthers(int axis, int& first, int& second)
{
	// Indexed by unsigned axis, so axis must be 0 to 2; a negative EType (3 to 5) would read past
	// the tables.
	static const int c_aiFirst[3] = {2, 0, 0};
	static const int c_aiSecond[3] = {1, 2, 1};
	first = c_aiFirst[axis];
	second = c_aiSecond[axis];
}

int oAxis3d::GetAbsMaxAlongAxis(int axis, oCVec3 const&, oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	float fa = std::fabs(a[axis]), fb = std::fabs(b[axis]), fc = std::fabs(c[axis]);
	// Strict comparisons keep the earlier vector on a tie: components −5, 5 and 2 return 0.
	int i = fb > fa ? 1 : 0;
	float fBest = i == 1 ? fb : fa;
	return fc > fBest ? 2 : i;
}

// ---------------------------------------------------------------------------
// oCMatrix4: orientation setters

bool oCMatrix4::operator==(oCMatrix4 const& m) const
{
	// Exact float comparison: 0 equals −0, and a matrix holding a NaN is not equal even to itself.
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			if (m_af[r][c] != m.m_af[r][c])
				return false;
	return true;
}

void oCMatrix4::SetOrientation(oCQuaternion const& q)
{
	SetRow(0, q.ComputeRight());
	SetRow(1, q.ComputeUp());
	SetRow(2, q.ComputeAt());
}

void oCMatrix4::SetOrientation(oCQuaternion const& q, oCVec3 const& scale)
{
	// Scaling a row stretches the frame's own axis, so for a transformed point the scale acts
	// before the rotation.
	SetRow(0, q.ComputeRight() * scale.m_fX);
	SetRow(1, q.ComputeUp() * scale.m_fY);
	SetRow(2, q.ComputeAt() * scale.m_fZ);
}

void oCMatrix4::SetPlacement(oCQuaternion const& q, oCVec3 const& scale, oCVec3 const& translation)
{
	oCVec3 const r = q.ComputeRight() * scale.m_fX, u = q.ComputeUp() * scale.m_fY, a = q.ComputeAt() * scale.m_fZ;
	oCVec3 const& t = translation;
	// Each row is put together in a register and stored whole: a row
	// assembled in memory from smaller stores cannot be forwarded to a
	// 16-byte load, which then waits for the stores to reach the cache.
#if defined(__SSE2__)
	_mm_storeu_ps(m_af[0], _mm_setr_ps(r.m_fX, r.m_fY, r.m_fZ, 0.f));
	// Unaligned stores, since the matrix type guarantees only 4-byte alignment. The setr form puts
	// its first argument at the lowest address, which keeps x, y, z, w in memory order.
	_mm_storeu_ps(m_af[1], _mm_setr_ps(u.m_fX, u.m_fY, u.m_fZ, 0.f));
	_mm_storeu_ps(m_af[2], _mm_setr_ps(a.m_fX, a.m_fY, a.m_fZ, 0.f));
	_mm_storeu_ps(m_af[3], _mm_setr_ps(t.m_fX, t.m_fY, t.m_fZ, 1.f));
#else
	float const rows[4][4] = {{r.m_fX, r.m_fY, r.m_fZ, 0.f}, {u.m_fX, u.m_fY, u.m_fZ, 0.f}, {a.m_fX, a.m_fY, a.m_fZ, 0.f},
		{t.m_fX, t.m_fY, t.m_fZ, 1.f}};
	std::memcpy(m_af, rows, sizeof(rows));
#endif
}

void oCMatrix4::SetOrientation(oAxis3d::EType axis)
{
	// Rows of a quarter turn about each signed axis, as indexes into the axis table.
	static const uint8_t c_au8Rows[6][3] = {
		{oAxis3d::PosX, oAxis3d::PosZ, oAxis3d::NegY}, {oAxis3d::NegZ, oAxis3d::PosY, oAxis3d::PosX},
		{oAxis3d::PosY, oAxis3d::NegX, oAxis3d::PosZ}, {oAxis3d::PosX, oAxis3d::NegZ, oAxis3d::PosY},
		{oAxis3d::PosZ, oAxis3d::PosY, oAxis3d::NegX}, {oAxis3d::NegY, oAxis3d::PosX, oAxis3d::PosZ}};
	// None and other values out of range use entry 0, a quarter turn about +X, not the identity.
	// For PosZ the rows become +Y, −X and +Z: X turns to Y, and Y to −X.
	int a = (axis >= 0 && axis < 6) ? axis : 0;
	for (int i = 0; i < 3; ++i)
		SetRow(i, oAxis3d::c_av3Axis[c_au8Rows[a][i]]);
}

namespace
{
	// The X, Y and Z rotations multiplied out into one matrix. With only Z set to 90 degrees the
	// rows are (0, 1, 0), (−1, 0, 0) and (0, 0, 1), up to rounding, which agrees with the PosZ
	// quarter turn above.
	void oMatEulerRows(oCVec3 const& angles, oCVec3& r0, oCVec3& r1, oCVec3& r2)
	{
		float sx = std::sin(angles.m_fX), cx = std::cos(angles.m_fX);
		float sy = std::sin(angles.m_fY), cy = std::cos(angles.m_fY);
		float sz = std::sin(angles.m_fZ), cz = std::cos(angles.m_fZ);
		r0 = oCVec3(cy * cz, cy * sz, -sy);
		r1 = oCVec3(sx * sy * cz - cx * sz, cx * cz + sx * sy * sz, sx * cy);
		r2 = oCVec3(cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy);
	}
} // namespace

void oCMatrix4::SetRotation(oCVec3 const& angles)
{
	oCVec3 r0, r1, r2;
	oMatEulerRows(angles, r0, r1, r2);
	SetRow(0, r0);
	SetRow(1, r1);
	SetRow(2, r2);
}

void oCMatrix4::SetRotation(oCVec3 const& angles, oCVec3 const& pivot)
{
	SetRotation(angles);
	// Needs the new rotation already in the rows, because TransformVector reads them. A 90-degree
	// turn about Z takes pivot (1, 0, 0) to (0, 1, 0), so the translation is (1, −1, 0) and the
	// pivot maps back onto itself.
	SetTranslation(pivot - TransformVector(pivot));
}

void oCMatrix4::SetInverseRotation(oCVec3 const& angles)
{
	oCVec3 r0, r1, r2;
	oMatEulerRows(angles, r0, r1, r2);
	// The rows of the forward rotation go in as columns: the inverse of an orthonormal matrix is
	// its transpose. Negating the three angles would not do in general, since the order of the
	// turns must be reversed as well.
	SetRow(0, oCVec3(r0.m_fX, r1.m_fX, r2.m_fX));
	SetRow(1, oCVec3(r0.m_fY, r1.m_fY, r2.m_fY));
	SetRow(2, oCVec3(r0.m_fZ, r1.m_fZ, r2.m_fZ));
}

void oCMatrix4::SetRotationFromAtBestUp(oCVec3 const& at, oCVec3 const& up)
{
	oCVec3 r0, r1;
	oCVec3::BuildBaseFromAtBestUp(r0, r1, at, up);
	SetRow(0, r0);
	SetRow(1, r1);
	// The at vector is stored as passed, without normalizing, so it must have unit length if the
	// rows are to form a pure rotation.
	SetRow(2, at);
}

void oCMatrix4::SetRotationFromAtBestRight(oCVec3 const& at, oCVec3 const& right)
{
	oCVec3 r0, r1;
	oCVec3::BuildBaseFromAtBestRight(r0, r1, at, right);
	SetRow(0, r0);
	SetRow(1, r1);
	SetRow(2, at);
}

// The 2D transform acts in the XY plane; row 2 is unit Z and the z translation is 0, so z passes
// through unchanged.
void oCMatrix4::Set(oCMatrix2 const& m)
{
	*this = oCMatrix4(m.m_f00, m.m_f01, 0.f, 0.f, m.m_f10, m.m_f11, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, m.m_fTx, m.m_fTy,
		0.f, 1.f);
}

bool oCMatrix4::IsRotationIdentity() const
{
	// The diagonal is not looked at, so a matrix that only scales along the axes also returns
	// true.
	return m_af[0][1] == 0.f && m_af[0][2] == 0.f && m_af[1][0] == 0.f && m_af[1][2] == 0.f && m_af[2][0] == 0.f &&
		   m_af[2][1] == 0.f;
}

// ---------------------------------------------------------------------------
// oCMatrix4: in-place changes

void oCMatrix4::Rotate(oAxis3d::EType axis)
{
	// Copies of the rows, because each case overwrites a row that it still needs. Rows are only
	// swapped and negated, so there is no rounding and four equal quarter turns restore the
	// matrix. The translation stays.
	oCVec3 r0 = GetRow(0), r1 = GetRow(1), r2 = GetRow(2);
	switch (axis)
	{
	case oAxis3d::PosY:
		SetRow(0, -r2);
		SetRow(2, r0);
		break;
	case oAxis3d::PosZ:
		SetRow(0, r1);
		SetRow(1, -r0);
		break;
	case oAxis3d::NegX:
		SetRow(1, -r2);
		SetRow(2, r1);
		break;
	case oAxis3d::NegY:
		SetRow(0, r2);
		SetRow(2, -r0);
		break;
	case oAxis3d::NegZ:
		SetRow(0, -r1);
		SetRow(1, r0);
		break;
	default:
		SetRow(1, r2);
		SetRow(2, -r1);
		break;
	}
}

void oCMatrix4::Rotate(oCVec3 const& angles)
{
	// Only the axis rows are turned; the translation is kept, so the object turns in place about
	// the parent's axis directions.
	oCMatrix4 r;
	r.SetRotation(angles);
	for (int i = 0; i < 3; ++i)
		SetRow(i, r.TransformVector(GetRow(i)));
}

void oCMatrix4::Rotate(oCVec3 const& pivot, oCVec3 const& axis, float angle)
{
	oCQuaternion q;
	q.SetFromMatrix(*this);
	// Half-angle form of a rotation quaternion; it has unit length only when axis does. For 180
	// degrees about Z it is (0, 0, 1) with a scalar part of about 0.
	oCQuaternion r(axis * std::sin(angle * 0.5f), std::cos(angle * 0.5f));
	SetOrientation(r * q);
	// SetOrientation has left row 3 alone, so this still reads the old translation. The offset
	// from the pivot is rotated and put back onto the pivot.
	SetTranslation(pivot + r.TransformVector(GetTranslation() - pivot));
}

void oCMatrix4::LocalTranslate(oCVec3 const& v)
{
	// The step is measured in the frame's own axes, scale included: with row 0 at (2, 0, 0), v =
	// (1, 0, 0) moves the object by 2.
	SetTranslation(GetTranslation() + TransformVector(v));
}

void oCMatrix4::LocalTranslateNegative(oCVec3 const& v)
{
	SetTranslation(GetTranslation() - TransformVector(v));
}

void oCMatrix4::ComputeLocalTranslation(oCMatrix4 const& m, oCVec3 const& v)
{
	*this = m;
	// This matrix may also be m: the self-assignment changes nothing, and the sum is complete
	// before the translation is written.
	SetTranslation(m.GetTranslation() + m.TransformVector(v));
}

void oCMatrix4::SelfTranspose()
{
	// Starting c at r + 1 visits each pair once; a full loop would swap every pair back.
	for (int r = 0; r < 4; ++r)
		for (int c = r + 1; c < 4; ++c)
		{
			float f = m_af[r][c];
			m_af[r][c] = m_af[c][r];
			m_af[c][r] = f;
		}
}

// ---------------------------------------------------------------------------
// oCMatrix4: products

void oCMatrix4::Mul(oCMatrix4 const& a, oCMatrix4 const& b)
{
	// Filled completely before the copy, since a or b may be this matrix. If b scales by 2 and a
	// moves by (1, 0, 0), x = 3 becomes 2 · 3 + 1 = 7.
	float res[4][4];
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			res[i][j] = b.m_af[i][0] * a.m_af[0][j] + b.m_af[i][1] * a.m_af[1][j] + b.m_af[i][2] * a.m_af[2][j] +
						b.m_af[i][3] * a.m_af[3][j];
	std::memcpy(m_af, res, sizeof(res));
}

void oCMatrix4::Mul(oCMatrix4 const& a, oCMatrix4 const& b, oCMatrix4 const& c)
{
	Mul(a, b);
	Mul(*this, c);
}

void oCMatrix4::Mul(oCMatrix4 const& a, oCMatrix4 const& b, oCMatrix4 const& c, oCMatrix4 const& d)
{
	// The partial products go to temporaries, so this matrix is written only by the last Mul and
	// may be any of the four operands. A point passes through d first, then c, b and a.
	oCMatrix4 ab, cd;
	ab.Mul(a, b);
	cd.Mul(c, d);
	Mul(ab, cd);
}

// ---------------------------------------------------------------------------
// oCMatrix4: determinants and inverses (Laplace expansion by the 2x2 minors of
// rows 0-1 and rows 2-3).

namespace
{
	// Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23, so s[k] and c[5 − k]
	// cover complementary columns. The determinant and the inverse depend on this order.
	struct oSMatMinors
	{
		float s[6]; // rows 0-1
		float c[6]; // rows 2-3
	};

	inline oSMatMinors oMatComputeMinors(float const (&a)[4][4])
	{
		oSMatMinors m;
		m.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
		m.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
		m.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
		m.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
		m.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
		m.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
		m.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
		m.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
		m.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
		m.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
		m.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
		m.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
		return m;
	}

	// Sums each minor of the upper rows times its complement below, with alternating-permutation
	// signs. For a placement s[2], s[4] and s[5] are 0, which leaves the 3x3 determinant; a
	// uniform scale of 2 gives 8.
	inline float oMatDeterminant(oSMatMinors const& m)
	{
		return m.s[0] * m.c[5] - m.s[1] * m.c[4] + m.s[2] * m.c[3] + m.s[3] * m.c[2] - m.s[4] * m.c[1] +
			   m.s[5] * m.c[0];
	}
} // namespace

float oCMatrix4::GetDeterminent() const
{
	return oMatDeterminant(oMatComputeMinors(m_af));
}

float oCMatrix4::GetDeterminent3x3() const
{
	float const(&a)[4][4] = m_af;
	return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
		   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

bool oCMatrix4::CanBeInverted() const
{
	// The limit is absolute while the determinant grows with the cube of a uniform scale: a scale
	// of 0.005 gives 1.25e-7 and passes, 0.004 gives 6.4e-8 and does not.
	return std::fabs(GetDeterminent()) > 1e-7f;
}

namespace
{
	// The adjugate from the minors, times 1/det; reads all of a before writing.
	void oMatInvertFromMinors(float (&out)[4][4], float const (&a)[4][4], oSMatMinors const& n, float det)
	{
		// Columns 0 and 1 of the result use the minors of rows 2-3, columns 2 and 3 those of rows
		// 0-1, so twelve minors serve all sixteen cofactors.
		float const* s = n.s;
		float const* c = n.c;
		float f = 1.f / det;
		float b[4][4];
		b[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * f;
		b[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * f;
		b[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * f;
		b[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * f;
		b[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * f;
		b[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * f;
		b[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * f;
		b[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * f;
		b[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * f;
		b[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * f;
		b[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * f;
		b[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * f;
		b[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * f;
		b[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * f;
		b[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * f;
		b[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * f;
		std::memcpy(out, b, sizeof(b));
	}
} // namespace

// The given det is used as it stands: it must be the full 4x4 determinant of m and not 0. A value
// twice too large would halve every element of the result.
void oCMatrix4::Invert(oCMatrix4 const& m, float det)
{
	oMatInvertFromMinors(m_af, m.m_af, oMatComputeMinors(m.m_af), det);
}

void oCMatrix4::Invert(oCMatrix4 const& m)
{
	oSMatMinors n = oMatComputeMinors(m.m_af);
	oMatInvertFromMinors(m_af, m.m_af, n, oMatDeterminant(n));
}

bool oCMatrix4::TryInvert(oCMatrix4 const& m)
{
	oSMatMinors n = oMatComputeMinors(m.m_af);
	float det = oMatDeterminant(n);
	// Written as a negated "greater than" so that a NaN determinant is refused too; "less or
	// equal" would let it through.
	if (!(std::fabs(det) > 1e-7f))
		return false;
	oMatInvertFromMinors(m_af, m.m_af, n, det);
	return true;
}

void oCMatrix4::InvertTranspose3x3(oCMatrix4 const& m)
{
	// The inverse transpose is the cofactor matrix over the determinant, so the cofactors are
	// stored without transposing. A scale of (2, 1, 1) has determinant 2 and gives (0.5, 1, 1),
	// which keeps normals perpendicular to the stretched surface. A NaN determinant takes the copy
	// branch.
	float det = m.GetDeterminent3x3();
	if (std::fabs(det) > 1e-7f)
	{
		float const(&a)[4][4] = m.m_af;
		float f = 1.f / det;
		float b[3][3];
		b[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * f;
		b[0][1] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * f;
		b[0][2] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * f;
		b[1][0] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * f;
		b[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * f;
		b[1][2] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * f;
		b[2][0] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * f;
		b[2][1] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * f;
		b[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * f;
		for (int r = 0; r < 3; ++r)
			for (int c = 0; c < 3; ++c)
				m_af[r][c] = b[r][c];
	}
	else if (this != &m)
		*this = m;
	// Runs after both branches, because neither of them leaves a clean row 3 and column 3: the
	// first writes only the 3x3 part and the second copies everything.
	m_af[0][3] = m_af[1][3] = m_af[2][3] = 0.f;
	m_af[3][0] = m_af[3][1] = m_af[3][2] = 0.f;
	m_af[3][3] = 1.f;
}

// ---------------------------------------------------------------------------
// oCMatrix4: transformations

void oCMatrix4::TransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	// Each result is complete before it is stored, so in and out may be the same array. With out
	// one element ahead of in, a store would overwrite the next input before it is read.
	for (uint32_t i = 0; i < n; ++i)
		out[i] = TransformVector(in[i]);
}

void oCMatrix4::TransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = TransformPoint(in[i]);
}

oCVec3 oCMatrix4::TransformVectorH(oCVec3 const& v) const
{
	// A direction has no translation part, so m[3][3] is left out. For a placement this w is 0, so
	// the function makes sense only for matrices with a projective column 3.
	float w = v.m_fX * m_af[0][3] + v.m_fY * m_af[1][3] + v.m_fZ * m_af[2][3];
	return TransformVector(v) / w;
}

oCVec3 oCMatrix4::TransformPointH(oCVec3 const& p) const
{
	// With PerspectiveRH w is −z: a point at z = −4 is divided by 4. The point must not lie where
	// w is 0, such as the camera plane z = 0.
	float w = p.m_fX * m_af[0][3] + p.m_fY * m_af[1][3] + p.m_fZ * m_af[2][3] + m_af[3][3];
	return TransformPoint(p) / w;
}

void oCMatrix4::TransformVectorsH(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = TransformVectorH(in[i]);
}

void oCMatrix4::TransformPointsH(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = TransformPointH(in[i]);
}

void oCMatrix4::TransformMatrix(oCMatrix4 const& m, oCMatrix4& out) const
{
	// All rows are computed before out is written, so out may be m or this matrix. For two
	// placements the result equals Mul(*this, m), with column 3 set exactly.
	oCVec3 r0 = TransformVector(m.GetRow(0)), r1 = TransformVector(m.GetRow(1)), r2 = TransformVector(m.GetRow(2));
	oCVec3 t = TransformPoint(m.GetTranslation());
	out = oCMatrix4(r0.m_fX, r0.m_fY, r0.m_fZ, 0.f, r1.m_fX, r1.m_fY, r1.m_fZ, 0.f, r2.m_fX, r2.m_fY, r2.m_fZ, 0.f,
		t.m_fX, t.m_fY, t.m_fZ, 1.f);
}

oCQuaternion oCMatrix4::TransformRotation(oCQuaternion const& q) const
{
	// Carries two axes through the matrix and rebuilds a quaternion from them. The array holds up
	// first and at second, hence the swapped indexes in the call below.
	oCVec3 av[2] = {q.ComputeUp(), q.ComputeAt()};
	TransformVectors(av, av, 2);
	return oCQuaternion::FromAtAndUp(av[1], av[0]);
}

void oCMatrix4::OrthoNormInvTransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = OrthoNormInvTransformVector(in[i]);
}

void oCMatrix4::OrthoNormInvTransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = OrthoNormInvTransformPoint(in[i]);
}

oCQuaternion oCMatrix4::OrthoNormInvTransformRotation(oCQuaternion const& q) const
{
	oCVec3 av[2] = {q.ComputeUp(), q.ComputeAt()};
	OrthoNormInvTransformVectors(av, av, 2);
	return oCQuaternion::FromAtAndUp(av[1], av[0]);
}

oCVec3 oCMatrix4::OrthoInvTransformVector(oCVec3 const& v) const
{
	oCVec3 r0 = GetRow(0), r1 = GetRow(1), r2 = GetRow(2);
	// One length in the divisor turns the row into a unit axis, the other undoes its scale: with
	// row 0 at (2, 0, 0), v = (6, 0, 0) gives 12 / 4 = 3. A zero-length row divides by zero.
	return {v.Dot(r0) / r0.GetSquareNorm(), v.Dot(r1) / r1.GetSquareNorm(), v.Dot(r2) / r2.GetSquareNorm()};
}

void oCMatrix4::OrthoInvTransformVectors(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = OrthoInvTransformVector(in[i]);
}

void oCMatrix4::OrthoInvTransformPoints(oCVec3 const* in, oCVec3* out, uint32_t n) const
{
	for (uint32_t i = 0; i < n; ++i)
		out[i] = OrthoInvTransformPoint(in[i]);
}

oCQuaternion oCMatrix4::OrthoInvTransformRotation(oCQuaternion const& q) const
{
	oCVec3 av[2] = {q.ComputeUp(), q.ComputeAt()};
	OrthoInvTransformVectors(av, av, 2);
	return oCQuaternion::FromAtAndUp(av[1], av[0]);
}

oCVec3 oInvTransformPoint(oCVec3 const& p, oCVec3 const& position, oCQuaternion const& q)
{
	// The position is taken off first because the forward transform adds it last; no scale is
	// involved.
	return q.InvTransformVector(p - position);
}

bool oMat4IsValid(oCMatrix4 const& m)
{
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 3; ++c)
			if (std::isnan(m.m_af[r][c]))
				return false;
	return true;
}

// ---------------------------------------------------------------------------
// oCMatrix4: projections and view

void oCMatrix4::PerspectiveRH(float fovY, float aspect, float nearZ, float farZ, bool zeroToOneDepth)
{
	// The cotangent of half the vertical field of view: 90 degrees gives 1. Dividing by aspect,
	// width over height, narrows x to match.
	float f = std::cos(fovY * 0.5f) / std::sin(fovY * 0.5f);
	std::memset(m_af, 0, sizeof(m_af));
	m_af[0][0] = f / aspect;
	m_af[1][1] = f;
	// Makes w = −z, so the later division shrinks distant points; m[3][3] must stay 0 for this.
	m_af[2][3] = -1.f;
	if (zeroToOneDepth)
	{
		// With near 1 and far 3 both terms are −1.5: z = −1 gives 0 / 1 = 0, and z = −3 gives 3 /
		// 3 = 1. Equal near and far would divide by zero.
		m_af[2][2] = -farZ / (farZ - nearZ);
		m_af[3][2] = -(nearZ * farZ) / (farZ - nearZ);
	}
	else
	{
		m_af[2][2] = -(farZ + nearZ) / (farZ - nearZ);
		m_af[3][2] = -2.f * nearZ * farZ / (farZ - nearZ);
	}
}

void oCMatrix4::OrthographicRH(float width, float height, float nearZ, float farZ)
{
	std::memset(m_af, 0, sizeof(m_af));
	m_af[0][0] = 2.f / width;
	m_af[1][1] = 2.f / height;
	// With near 1 and far 3 both depth terms are −0.5, so z = −1 maps to 0 and z = −3 to 1.
	m_af[2][2] = 1.f / (nearZ - farZ);
	m_af[3][2] = nearZ / (nearZ - farZ);
	m_af[3][3] = 1.f;
}

void oCMatrix4::OrthographicRH(float left, float top, float right, float bottom, float nearZ, float farZ)
{
	std::memset(m_af, 0, sizeof(m_af));
	m_af[0][0] = 2.f / (right - left);
	// Top may be smaller than bottom, which flips y for pixel coordinates: with top 0 and bottom
	// 600, y = 0 maps to 1 and y = 600 to −1.
	m_af[1][1] = 2.f / (top - bottom);
	m_af[2][2] = -2.f / (farZ - nearZ);
	m_af[3][0] = -(left + right) / (right - left);
	m_af[3][1] = -(top + bottom) / (top - bottom);
	m_af[3][2] = -(nearZ + farZ) / (farZ - nearZ);
	m_af[3][3] = 1.f;
}

void oCMatrix4::LookAtRH(oCVec3 const& eye, oCVec3 const& target, oCVec3 const& up)
{
	// Points from the target back to the eye, because the camera looks along −Z. The order
	// matters: x is built from z, and y from both. The axes are then stored as columns, which
	// inverts the rotation. With the eye at (0, 0, 5), the target at the origin and +Y up, the
	// target lands at z = −5.
	oCVec3 z = (eye - target).GetSafeNormalized(oCVec3::UnitZ);
	oCVec3 x = up.Cross(z).GetSafeNormalized(oCVec3::UnitX);
	oCVec3 y = z.Cross(x).GetNormalized();
	*this = oCMatrix4(x.m_fX, y.m_fX, z.m_fX, 0.f, x.m_fY, y.m_fY, z.m_fY, 0.f, x.m_fZ, y.m_fZ, z.m_fZ, 0.f,
		-x.Dot(eye), -y.Dot(eye), -z.Dot(eye), 1.f);
}

void oCMatrix4::Slerp(oCMatrix4 const& a, oCMatrix4 const& b, float t)
{
	if (t == 0.f)
	{
		*this = a;
		return;
	}
	if (t == 1.f)
	{
		*this = b;
		return;
	}
	oCQuaternion qa = oCQuaternion::FromAtAndUp(a.GetRow(2), a.GetRow(1));
	oCQuaternion qb = oCQuaternion::FromAtAndUp(b.GetRow(2), b.GetRow(1));
	// Rotations and translations of both inputs are read before the first write, so this matrix
	// may be a or b.
	oCVec3 t0 = a.GetTranslation(), t1 = b.GetTranslation();
	SetOrientation(oCQuaternion::Slerp(qa, qb, t));
	// SetOrientation does not write column 3, so it is reset here in case this matrix held a
	// projection.
	m_af[0][3] = m_af[1][3] = m_af[2][3] = 0.f;
	SetTranslation(t0 * (1.f - t) + t1 * t);
	m_af[3][3] = 1.f;
}

// ---------------------------------------------------------------------------
// oCMatrix2

void oCMatrix2::Mul(oCMatrix2 const& a, oCMatrix2 const& b)
{
	// Built in a temporary because operator*= passes this matrix as a. The translation of b goes
	// through a's linear part before a's own is added: b moving by (1, 0) and a scaling by 2 and
	// moving by (5, 0) take the origin to (7, 0).
	oCMatrix2 r(b.m_f00 * a.m_f00 + b.m_f01 * a.m_f10, b.m_f00 * a.m_f01 + b.m_f01 * a.m_f11,
		b.m_f10 * a.m_f00 + b.m_f11 * a.m_f10, b.m_f10 * a.m_f01 + b.m_f11 * a.m_f11,
		b.m_fTx * a.m_f00 + b.m_fTy * a.m_f10 + a.m_fTx, b.m_fTx * a.m_f01 + b.m_fTy * a.m_f11 + a.m_fTy);
	*this = r;
}

void oCMatrix2::Inverse(oCMatrix2 const& m)
{
	// The last two values are −t times the new linear part. For a 90-degree turn with translation
	// (3, 0) they are (0, 3), which brings (3, 0) back to the origin.
	oCMatrix2 r(m.m_f11, -m.m_f01, -m.m_f10, m.m_f00, m.m_f10 * m.m_fTy - m.m_f11 * m.m_fTx,
		m.m_f01 * m.m_fTx - m.m_f00 * m.m_fTy);
	*this = r;
}

// ---------------------------------------------------------------------------
// Text forms

namespace
{
	template <class C>
	void oMatFormat(oCMatrix4 const& m, oCTString<C>& s)
	{
		// Casting each literal to C lets one template body serve both char and wchar_t strings.
		s += C('[');
		for (int i = 0; i < 4; ++i)
		{
			if (i)
				s += C('|');
			m.GetRow(i).Format(s);
		}
		s += C(']');
	}

	template <class C>
	void oMatFormatTransform(oCTransform const& t, oCTString<C>& s)
	{
		s += C('[');
		// Only the translation of the placement is written, so its axes cannot be read back from
		// the text.
		t.m_oPlacement.GetTranslation().Format(s);
		s += C('|');
		t.m_qRotation.Format(s);
		s += C('|');
		t.m_v3Vector.Format(s);
		s += C(']');
	}
} // namespace

void oCMatrix4::Format(oCTString<char>& s) const { oMatFormat(*this, s); }
void oCMatrix4::Format(oCTString<wchar_t>& s) const { oMatFormat(*this, s); }
void oCTransform::Format(oCTString<char>& s) const { oMatFormatTransform(*this, s); }
void oCTransform::Format(oCTString<wchar_t>& s) const { oMatFormatTransform(*this, s); }
