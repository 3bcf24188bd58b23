/*
 * Pins down the conventions and edge cases of the matrix types, together with the axis helpers,
 * the screen projection and the text forms. Points are row vectors: the axes stand in rows 0 to 2,
 * the translation in row 3, and in a product the last operand acts first. The tests share no
 * state, only the helpers in the anonymous namespace, and many start from a default-constructed
 * matrix and count on it being the identity. Results that pass through trigonometry or a general
 * inverse are mostly compared with a tolerance, while copies, axis tables and fall-backs are
 * mostly compared exactly.
 */
#include "Math/Vectors/oMatrix.h"

#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
	constexpr float c_fMatrixPi = 3.1415927f;

	void MatrixExpectVecNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tol);
		EXPECT_NEAR(a.m_fY, b.m_fY, tol);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
	}

	// A tolerance of 0 demands equal values, and a NaN on either side fails because the difference
	// is then NaN. The message names row and column of the element that differs.
	void MatrixExpectMatNear(oCMatrix4 const& a, oCMatrix4 const& b, float tol = 1e-5f)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				EXPECT_NEAR(a.m_af[r][c], b.m_af[r][c], tol) << r << "," << c;
	}

	// Only the translation is set; the identity rotation comes from the default constructor.
	oCMatrix4 MatrixTranslation(oCVec3 const& t)
	{
		oCMatrix4 m;
		m.SetTranslation(t);
		return m;
	}

	// A general placement with scale for the inverse tests.
	oCMatrix4 MatrixPlacement()
	{
		// The scales multiply to 2 · 0.5 · 3 = 3, the determinant that InverseAndTryInvertFailure
		// expects. The rows stay perpendicular but are not of unit length, which separates the
		// orthogonal from the orthonormal inverses.
		oCMatrix4 m;
		oCQuaternion q;
		q.SetFromEuler(oCVec3(0.3f, -1.1f, 2.f));
		m.SetOrientation(q, oCVec3(2.f, 0.5f, 3.f));
		m.SetTranslation(oCVec3(4, -5, 6));
		return m;
	}
} // namespace

TEST(Matrix, MulAppliesSecondOperandFirst)
{
	// The point (1, 0, 0) is turned by b to (0, 0, -1) and then moved by a to (1, 0, -1). The
	// other order would move it to (2, 0, 0) first and end at (0, 0, -2).
	oCMatrix4 a = MatrixTranslation(oCVec3(1, 0, 0));
	oCMatrix4 b;
	b.SetRotation(oCVec3(0, c_fMatrixPi / 2, 0));
	MatrixExpectVecNear(b.TransformPoint(oCVec3(1, 0, 0)), oCVec3(0, 0, -1));
	oCMatrix4 ab;
	ab.Mul(a, b);
	MatrixExpectVecNear(ab.TransformPoint(oCVec3(1, 0, 0)), oCVec3(1, 0, -1));
	// The result may be an operand.
	oCMatrix4 x = a;
	// Both positions are tried, since a product written straight into its result would overwrite
	// elements of that operand which later sums still need.
	x.Mul(x, b);
	EXPECT_EQ(x, ab);
	x = b;
	x.Mul(a, x);
	EXPECT_EQ(x, ab);

	// Three and four operands: p·D·C·B·A.
	oCMatrix4 c = MatrixTranslation(oCVec3(0, 2, 0)), d;
	d.SetRotation(oCVec3(0, 0, c_fMatrixPi / 2));
	oCMatrix4 abc, abcd;
	abc.Mul(a, b, c);
	abcd.Mul(a, b, c, d);
	oCVec3 p(1, 0, 0);
	// For p = (1, 0, 0) c gives (1, 2, 0), b (0, 2, -1) and a (1, 2, -1). With d in front the
	// steps are (0, 1, 0), (0, 3, 0), unchanged by b, and (1, 3, 0).
	MatrixExpectVecNear(abc.TransformPoint(p), a.TransformPoint(b.TransformPoint(c.TransformPoint(p))));
	MatrixExpectVecNear(abcd.TransformPoint(p),
		a.TransformPoint(b.TransformPoint(c.TransformPoint(d.TransformPoint(p)))));
}

TEST(Matrix, Orientations)
{
	oCMatrix4 r;
	r.SetRotation(oCVec3(0, 0, c_fMatrixPi / 2));
	MatrixExpectVecNear(r.TransformVector(oCVec3(1, 0, 0)), oCVec3(0, 1, 0));
	oCMatrix4 z;
	z.SetOrientation(oAxis3d::PosZ);
	MatrixExpectMatNear(r, z);

	// Rotate(axis) on the identity gives the SetOrientation(axis) table.
	for (int a = 0; a < 6; ++a)
	{
		oCMatrix4 m, t;
		// The loop counter serves both as enum value and as index into c_av3Axis, so the six axes
		// must keep the values 0 to 5 and the same order in both.
		m.Rotate((oAxis3d::EType)a);
		t.SetOrientation((oAxis3d::EType)a);
		EXPECT_EQ(m, t) << a;
		// Each is a +90 degree turn about its axis (right-hand rule).
		oCQuaternion q;
		q.SetFromAxisAngle(oAxis3d::c_av3Axis[a], c_fMatrixPi / 2);
		oCMatrix4 qm;
		qm.SetOrientation(q);
		// A tolerance is needed here: the quaternion comes from the sine and cosine of a rounded
		// angle, while the axis turn is compared exactly with its table above.
		MatrixExpectMatNear(m, qm);
	}
	oCMatrix4 m;
	m.Rotate(oAxis3d::PosY);
	m.Rotate(oAxis3d::PosY);
	// Two quarter turns about Y make a half turn, which negates the x and z rows. The exact
	// comparison requires that repeated axis turns add no rounding error.
	EXPECT_EQ(m.GetRow(0), oCVec3(-1, 0, 0));
	EXPECT_EQ(m.GetRow(1), oCVec3(0, 1, 0));
	EXPECT_EQ(m.GetRow(2), oCVec3(0, 0, -1));
	oCMatrix4 n;
	n.Rotate(oAxis3d::None); // out of range acts as +X
	oCMatrix4 px;
	px.SetOrientation(oAxis3d::PosX);
	EXPECT_EQ(n, px);

	// Euler rotation matches the quaternion convention.
	oCVec3 angles(0.4f, -0.7f, 1.3f);
	oCQuaternion q;
	q.SetFromEuler(angles);
	oCMatrix4 e, fq;
	e.SetRotation(angles);
	fq.SetOrientation(q);
	MatrixExpectMatNear(e, fq);
	oCMatrix4 inv;
	// The inverse has to undo the three turns in reverse order. Negating the angles alone would
	// not do in general, because turns about different axes do not commute.
	inv.SetInverseRotation(angles);
	oCMatrix4 prod;
	prod.Mul(e, inv);
	MatrixExpectMatNear(prod, oCMatrix4::Identity);

	// About a pivot: the pivot stays.
	oCMatrix4 pv;
	// A pivot stays in place only if the translation row is pivot - pivot·R, so this overload has
	// to fill the translation as well as the rotation.
	pv.SetRotation(angles, oCVec3(1, 2, 3));
	MatrixExpectVecNear(pv.TransformPoint(oCVec3(1, 2, 3)), oCVec3(1, 2, 3));
}

// SetPlacement writes every element, bit for bit what the identity, the
// orientation with scale and the translation set one after the other give,
// whatever the matrix held before (signed zeros and NaNs included).
TEST(Matrix, PlacementEqualsStepwiseBuild)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// The cases cover the identity, ordinary placements, a mirroring scale, signed zeros and NaNs.
	// The last quaternion has w = 2 and is not of unit length, so both ways of building must treat
	// such input alike.
	struct
	{
		oCQuaternion m_qRotation;
		oCVec3 m_v3Scale, m_v3Translation;
	} const cases[] = {
		{oCQuaternion::Identity, oCVec3(1.f, 1.f, 1.f), oCVec3(0.f, 0.f, 0.f)},
		{oCQuaternion(0.f, std::sin(0.35f), 0.f, std::cos(0.35f)), oCVec3(1.f, 1.03f, 1.f), oCVec3(-2.5f, 1.5f, 7.f)},
		{oCQuaternion(0.1826f, 0.3651f, 0.5477f, 0.7303f), oCVec3(2.f, 0.5f, -3.f), oCVec3(1e6f, -1e-6f, 3.f)},
		{oCQuaternion(0.6f, 0.f, 0.f, 0.8f), oCVec3(-0.f, 0.f, 1e-30f), oCVec3(-0.f, -0.f, 0.f)},
		{oCQuaternion(0.f, 0.f, 0.f, 2.f), oCVec3(nan, 1.f, 1.f), oCVec3(nan, 0.f, 1.f)},
	};
	for (auto const& c : cases)
	{
		oCMatrix4 stepwise;
		stepwise.SetIdentity();
		stepwise.SetOrientation(c.m_qRotation, c.m_v3Scale);
		stepwise.SetTranslation(c.m_v3Translation);
		// Filled with 9 so that any element SetPlacement left unwritten would show up in the
		// comparison.
		oCMatrix4 placed(9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f);
		placed.SetPlacement(c.m_qRotation, c.m_v3Scale, c.m_v3Translation);
		// Compared as bytes because the == of floats takes 0 and -0 as equal and a NaN as
		// different from itself.
		EXPECT_EQ(std::memcmp(&placed, &stepwise, sizeof(oCMatrix4)), 0) << c.m_v3Translation.m_fX;
	}
}

TEST(Matrix, QuaternionRoundTrip)
{
	// The last two are half turns about Y and X. Their matrix trace is -1 and w is close to 0, so
	// w cannot serve as the divisor when the quaternion is read back.
	oCVec3 const aAngles[] = {{0.3f, 0.2f, 0.1f}, {-2.f, 1.f, 3.f}, {0, c_fMatrixPi, 0}, {c_fMatrixPi, 0, 0}};
	for (oCVec3 const& a : aAngles)
	{
		oCQuaternion q, back;
		q.SetFromEuler(a);
		oCMatrix4 m;
		m.SetOrientation(q);
		back.SetFromMatrix(m);
		// q and -q are the same rotation, so the sign is aligned before comparing. The dot product
		// decides rather than the sign of w, which is only rounding noise for the half turns.
		float fSign = back.Dot(q) < 0.f ? -1.f : 1.f;
		EXPECT_NEAR(back.m_fX * fSign, q.m_fX, 1e-5f);
		EXPECT_NEAR(back.m_fY * fSign, q.m_fY, 1e-5f);
		EXPECT_NEAR(back.m_fZ * fSign, q.m_fZ, 1e-5f);
		EXPECT_NEAR(back.m_fW * fSign, q.m_fW, 1e-5f);
	}
}

TEST(Matrix, RotateAboutPivotAndLocalMoves)
{
	oCMatrix4 m = MatrixTranslation(oCVec3(2, 0, 0));
	// The offset from the pivot, (1, 0, 0), turns to (0, 0, -1); adding the pivot gives (1, 0,
	// -1). The axis rows are turned too, but without the pivot, as they are directions.
	m.Rotate(oCVec3(1, 0, 0), oCVec3(0, 1, 0), c_fMatrixPi / 2);
	MatrixExpectVecNear(m.GetTranslation(), oCVec3(1, 0, -1));
	MatrixExpectVecNear(m.GetRow(0), oCVec3(0, 0, -1));

	oCMatrix4 l;
	l.SetOrientation(oAxis3d::PosY); // right = -Z
	// The offset is measured along the matrix's own rows: row 0 is (0, 0, -1), so one unit of
	// local x moves the translation by -1 in z.
	l.LocalTranslate(oCVec3(1, 0, 0));
	EXPECT_EQ(l.GetTranslation(), oCVec3(0, 0, -1));
	l.LocalTranslateNegative(oCVec3(1, 0, 0));
	EXPECT_EQ(l.GetTranslation(), oCVec3(0, 0, 0));
	oCMatrix4 c;
	// Row 2 of l is (1, 0, 0), so two units of local z become (2, 0, 0). The result takes over the
	// orientation of l, and l itself is left as it is.
	c.ComputeLocalTranslation(l, oCVec3(0, 0, 2)); // at = +X
	EXPECT_EQ(c.GetTranslation(), oCVec3(2, 0, 0));
	EXPECT_EQ(c.GetRow(0), l.GetRow(0));

	oCMatrix4 t(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
	t.SelfTranspose();
	EXPECT_EQ(t, oCMatrix4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(Matrix, InverseAndTryInvertFailure)
{
	oCMatrix4 m = MatrixPlacement();
	// A projection as well: the inverse is the full 4x4 one.
	oCMatrix4 p;
	p.PerspectiveRH(1.f, 1.5f, 0.5f, 50.f, true);
	oCMatrix4 const aCases[] = {m, p};
	for (oCMatrix4 const& c : aCases)
	{
		oCMatrix4 inv, prod;
		// ASSERT ends the test here, since the products below mean nothing without an inverse.
		ASSERT_TRUE(c.CanBeInverted());
		ASSERT_TRUE(inv.TryInvert(c));
		prod.Mul(c, inv);
		MatrixExpectMatNear(prod, oCMatrix4::Identity, 1e-5f);
		prod.Mul(inv, c);
		MatrixExpectMatNear(prod, oCMatrix4::Identity, 1e-5f);
		// Source and destination are the same object. The tolerance of 0 requires Invert to give
		// the values TryInvert gave with separate ones.
		oCMatrix4 self = c;
		self.Invert(self);
		MatrixExpectMatNear(self, inv, 0.f);
	}
	// Rotation and translation leave the determinant at the product of the scales, 3. The full and
	// the 3x3 determinant agree because the fourth column is (0, 0, 0, 1).
	EXPECT_NEAR(m.GetDeterminent(), 3.f, 1e-5f);
	EXPECT_NEAR(m.GetDeterminent3x3(), 3.f, 1e-5f);

	// A zero row: false, destination untouched.
	oCMatrix4 singular = m;
	singular.SetRow(1, oCVec3(0, 0, 0));
	// SetRow takes just three components, so the fourth is cleared separately to make the whole
	// row zero.
	singular.m_af[1][3] = 0.f;
	oCMatrix4 dst = MatrixTranslation(oCVec3(9, 9, 9));
	oCMatrix4 const before = dst;
	EXPECT_FALSE(singular.CanBeInverted());
	EXPECT_FALSE(dst.TryInvert(singular));
	EXPECT_EQ(dst, before);
	// A uniform scale by 0.001: determinant 1e-9.
	oCMatrix4 tiny(0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1);
	// This matrix has an inverse mathematically, a scale by 1000, but a determinant as small as
	// 1e-9 counts as singular. Callers with very small scales have to expect false.
	EXPECT_FALSE(tiny.CanBeInverted());
	EXPECT_FALSE(dst.TryInvert(tiny));
	EXPECT_EQ(dst, before);
	// A NaN determinant is no success either.
	oCMatrix4 nan = m;
	nan.m_af[0][0] = std::numeric_limits<float>::quiet_NaN();
	// A test that only rejects small determinants would let this through, since ordering
	// comparisons with NaN are false.
	EXPECT_FALSE(dst.TryInvert(nan));
	EXPECT_EQ(dst, before);
}

TEST(Matrix, InvertTranspose3x3)
{
	oCMatrix4 m = MatrixPlacement();
	oCMatrix4 it, inv;
	it.InvertTranspose3x3(m);
	inv.TryInvert(m);
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			EXPECT_NEAR(it.m_af[r][c], inv.m_af[c][r], 1e-5f);
	// The translation (4, -5, 6) of the source is dropped, so the result is fit for directions
	// such as normals but not for points.
	EXPECT_EQ(it.GetTranslation(), oCVec3(0, 0, 0));
	EXPECT_EQ(it.m_af[3][3], 1.f);

	// Row 1 is twice row 0, so the 3x3 determinant is 0. The 3x3 part is then copied as it stands,
	// not transposed, and the fourth row and column become those of the identity.
	oCMatrix4 singular(1, 2, 3, 7, 2, 4, 6, 7, 0, 0, 1, 7, 5, 5, 5, 9);
	oCMatrix4 out;
	out.InvertTranspose3x3(singular);
	EXPECT_EQ(out, oCMatrix4(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(Matrix, InverseTransforms)
{
	oCMatrix4 m = MatrixPlacement();
	oCVec3 p(0.5f, 7, -2);
	oCVec3 w = m.TransformPoint(p);
	// The rows of m have lengths 2, 0.5 and 3, so the orthogonal forms must allow for the scale.
	// The orthonormal forms are tried only on r, whose rows have unit length.
	MatrixExpectVecNear(m.OrthoInvTransformPoint(w), p, 1e-4f);
	MatrixExpectVecNear(m.InvTransformPointT<oSBaseProperty::Orthogonal>(w), p, 1e-4f);

	oCMatrix4 r;
	r.SetRotation(oCVec3(1, 2, 3));
	r.SetTranslation(oCVec3(-1, 0, 2));
	MatrixExpectVecNear(r.OrthoNormInvTransformPoint(r.TransformPoint(p)), p, 1e-5f);
	MatrixExpectVecNear(r.InvTransformPointT<oSBaseProperty::Orthonormal>(r.TransformPoint(p)), p, 1e-5f);
	oCVec3 arr[2] = {p, oCVec3(1, 1, 1)}, out[2];
	r.TransformPoints(arr, out, 2);
	// The output array is also the input, so the array form must work in place.
	r.OrthoNormInvTransformPoints(out, out, 2);
	MatrixExpectVecNear(out[0], arr[0]);
	MatrixExpectVecNear(out[1], arr[1]);

	oCQuaternion q;
	q.SetFromEuler(oCVec3(0.2f, 0.4f, -0.3f));
	oCQuaternion qr;
	qr.SetFromMatrix(r);
	oCQuaternion carried = r.TransformRotation(q);
	oCQuaternion expected = qr * q;
	// The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation;
	// the absolute value accepts either sign.
	EXPECT_NEAR(std::fabs(carried.Dot(expected)), 1.f, 1e-5f);
	oCQuaternion back = r.OrthoNormInvTransformRotation(carried);
	EXPECT_NEAR(std::fabs(back.Dot(q)), 1.f, 1e-5f);

	MatrixExpectVecNear(oInvTransformPoint(qr.TransformVector(p) + oCVec3(1, 2, 3), oCVec3(1, 2, 3), qr), p);

	oCMatrix4 placed;
	// m acts first and r second, like r.Mul(r, m). The fourth column of the result is checked to
	// be that of a placement.
	r.TransformMatrix(m, placed);
	MatrixExpectVecNear(placed.TransformPoint(p), r.TransformPoint(m.TransformPoint(p)), 1e-4f);
	EXPECT_EQ(placed.m_af[0][3], 0.f);
	EXPECT_EQ(placed.m_af[3][3], 1.f);
}

TEST(Matrix, PerspectiveDepthRange)
{
	oCMatrix4 p01, p11;
	// The last argument selects the depth range: true maps near to 0, false maps near to -1, and
	// far is 1 in both.
	p01.PerspectiveRH(c_fMatrixPi / 2, 1.f, 1.f, 100.f, true);
	p11.PerspectiveRH(c_fMatrixPi / 2, 1.f, 1.f, 100.f, false);
	struct SCase
	{
		float z, depth01, depth11;
	};
	SCase const aCases[] = {{-1.f, 0.f, -1.f}, {-100.f, 1.f, 1.f}};
	for (SCase const& c : aCases)
	{
		EXPECT_NEAR(p01.TransformPointH(oCVec3(0, 0, c.z)).m_fZ, c.depth01, 1e-6f) << c.z;
		EXPECT_NEAR(p11.TransformPointH(oCVec3(0, 0, c.z)).m_fZ, c.depth11, 1e-6f) << c.z;
	}
	// With -1 here and 0 below, w becomes -z, and TransformPointH divides by it. The point (5, 0,
	// -5) has w = 5 and lands at x = 5 / 5 = 1.
	EXPECT_EQ(p01.m_af[2][3], -1.f);
	EXPECT_EQ(p01.m_af[3][3], 0.f);
	EXPECT_EQ(p01.m_af[0][1], 0.f);
	// 90 degrees: the edge of the view at x = -z.
	EXPECT_NEAR(p01.TransformPointH(oCVec3(5, 0, -5)).m_fX, 1.f, 1e-6f);

	oCMatrix4 o;
	// Width, height, near and far: the view spans ±2 by ±1, and depth runs from 0 to 1.
	o.OrthographicRH(4.f, 2.f, 1.f, 11.f);
	MatrixExpectVecNear(o.TransformPointH(oCVec3(2, 1, -1)), oCVec3(1, 1, 0));
	MatrixExpectVecNear(o.TransformPointH(oCVec3(-2, -1, -11)), oCVec3(-1, -1, 1));
	oCMatrix4 o2;
	// This overload takes left, top, right, bottom, near and far, and its depth runs from -1 to 1.
	// The two overloads are therefore not interchangeable, even for the same box.
	o2.OrthographicRH(0.f, 10.f, 20.f, 0.f, 1.f, 11.f);
	MatrixExpectVecNear(o2.TransformPointH(oCVec3(0, 10, -1)), oCVec3(-1, 1, -1));
	MatrixExpectVecNear(o2.TransformPointH(oCVec3(20, 0, -11)), oCVec3(1, -1, 1));
}

TEST(Matrix, LookAtRH)
{
	oCMatrix4 v;
	v.LookAtRH(oCVec3(0, 0, 5), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
	// The view looks down its negative z axis, so a target 5 units ahead lies at z = -5 and the
	// eye itself goes to the origin.
	MatrixExpectVecNear(v.TransformPoint(oCVec3(0, 0, 0)), oCVec3(0, 0, -5));
	MatrixExpectVecNear(v.TransformPoint(oCVec3(1, 2, 5)), oCVec3(1, 2, 0));

	v.LookAtRH(oCVec3(3, 0, 0), oCVec3(0, 0, 0), oCVec3(0, 1, 0)); // looking along -X
	MatrixExpectVecNear(v.TransformPoint(oCVec3(0, 0, 0)), oCVec3(0, 0, -3));
	MatrixExpectVecNear(v.TransformPoint(oCVec3(3, 0, -1)), oCVec3(1, 0, 0)); // -Z world is the view's right

	// eye == target: z falls back to +Z.
	v.LookAtRH(oCVec3(1, 1, 1), oCVec3(1, 1, 1), oCVec3(0, 1, 0));
	// The view axes stand in the columns, so the z axis is read down column 2. Eye minus target
	// has no length here, and normalising it would divide by zero.
	EXPECT_EQ(v.m_af[0][2], 0.f);
	EXPECT_EQ(v.m_af[1][2], 0.f);
	EXPECT_EQ(v.m_af[2][2], 1.f);
	// up parallel to the view direction: x falls back to +X.
	v.LookAtRH(oCVec3(0, 5, 0), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
	EXPECT_EQ(v.m_af[0][0], 1.f);
	EXPECT_EQ(v.m_af[1][0], 0.f);
	EXPECT_EQ(v.m_af[2][0], 0.f);
	EXPECT_EQ(v.m_af[3][3], 1.f);
}

TEST(Matrix, Slerp)
{
	oCMatrix4 a = MatrixPlacement(), b;
	b.SetRotation(oCVec3(0, 1, 0));
	b.SetTranslation(oCVec3(10, 0, 0));
	oCMatrix4 s;
	s.Slerp(a, b, 0.f);
	// At 0 and 1 the end matrices come back whole. In between the rotation is blended without
	// scale, so the length of row 0 drops from 2 to 1 as soon as the factor leaves 0.
	EXPECT_EQ(s, a); // bit for bit, scale included
	s.Slerp(a, b, 1.f);
	EXPECT_EQ(s, b);
	s.Slerp(a, b, 0.5f);
	EXPECT_NEAR(s.GetRow(0).GetNorm(), 1.f, 1e-5f); // scale dropped
	// The translation blends linearly: half way between (4, -5, 6) and (10, 0, 0).
	MatrixExpectVecNear(s.GetTranslation(), oCVec3(7, -2.5f, 3));
	EXPECT_EQ(s.m_af[0][3], 0.f);
	EXPECT_EQ(s.m_af[3][3], 1.f);
}

TEST(Matrix, Queries)
{
	oCMatrix4 scale(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1);
	// Only the directions of the axes count; the scale (2, 3, 4) and the translation are ignored.
	EXPECT_TRUE(scale.IsRotationIdentity());
	EXPECT_FALSE(MatrixPlacement().IsRotationIdentity());

	oCMatrix4 m;
	m.m_af[2][3] = std::numeric_limits<float>::quiet_NaN();
	// A NaN in the fourth column goes unnoticed, one in the translation is caught, and infinity
	// passes. A true result therefore does not mean that every element is finite.
	EXPECT_TRUE(oMat4IsValid(m));
	m.m_af[2][3] = 0.f;
	m.m_af[3][1] = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(oMat4IsValid(m));
	m.m_af[3][1] = std::numeric_limits<float>::infinity();
	EXPECT_TRUE(oMat4IsValid(m));

	oCMatrix2 m2(0, 1, -1, 0, 3, 4);
	oCMatrix4 f;
	f.Set(m2);
	// The 2D translation (3, 4) moves to row 3, and z keeps its identity row and column.
	EXPECT_EQ(f, oCMatrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1));
}

TEST(Matrix, Axis3d)
{
	struct SCase
	{
		oCVec3 v;
		oAxis3d::EType e;
	};
	// On equal magnitudes x wins over y, but z wins over y: (1, 3, 3) gives PosZ. The sign bit
	// picks the direction, so -0 in z gives NegZ.
	SCase const aCases[] = {{{1, -1, 0}, oAxis3d::PosX}, {{0, -2, 1}, oAxis3d::NegY}, {{0, 0, 0}, oAxis3d::PosZ},
		{{0, 0, -0.f}, oAxis3d::NegZ}, {{1, 3, 3}, oAxis3d::PosZ}, {{-5, 1, 1}, oAxis3d::NegX}};
	for (SCase const& c : aCases)
		EXPECT_EQ(oAxis3d::GetMaxAxis(c.v), c.e) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;

	oCVec3 x = oCVec3::UnitX, y = oCVec3::UnitY, z = oCVec3::UnitZ;
	EXPECT_EQ(oAxis3d::Snap(oCVec3(0.1f, -0.9f, 0.2f), x, y, z), oAxis3d::NegY);
	EXPECT_EQ(oAxis3d::Snap(oCVec3(1, 1, 0), x, y, z), oAxis3d::PosX); // tie keeps the earlier
	// No comparison with NaN succeeds, so no axis is ever chosen.
	EXPECT_EQ(oAxis3d::Snap(oCVec3(std::numeric_limits<float>::quiet_NaN(), 0, 0), x, y, z), oAxis3d::None);
	// The 9 along y is ignored because only the two given axes compete. In a tie PlaneSnap takes
	// the second axis, whereas Snap keeps the first.
	EXPECT_EQ(oAxis3d::PlaneSnap(oCVec3(-3, 9, 1), x, z), oAxis3d::NegX);
	EXPECT_EQ(oAxis3d::PlaneSnap(oCVec3(1, 9, 1), x, z), oAxis3d::PosZ);
	EXPECT_EQ(oAxis3d::WorldPlaneSnap(oCVec3(0.5f, 0, -1)), oAxis3d::NegZ);
	int f, s;
	// The two results are packed as decimal digits: axis 0 gives 2 and 1, axis 1 gives 0 and 2,
	// axis 2 gives 0 and 1. Axis 0 returns them in descending order.
	oAxis3d::GetOthers(0, f, s);
	EXPECT_EQ(f * 10 + s, 21);
	oAxis3d::GetOthers(1, f, s);
	EXPECT_EQ(f * 10 + s, 2);
	oAxis3d::GetOthers(2, f, s);
	EXPECT_EQ(f * 10 + s, 1);
	EXPECT_EQ(oAxis3d::GetAbsMaxAlongAxis(1, x, oCVec3(0, 2, 0), oCVec3(0, -3, 0), oCVec3(0, 3, 0)), 1);
}

TEST(Matrix, Matrix2)
{
	oCMatrix2 t(1, 0, 0, 1, 5, 0);  // translation
	oCMatrix2 r(0, 1, -1, 0, 0, 0); // quarter turn
	oCMatrix2 tr;
	tr.Mul(t, r); // r first, then t
	oCVec2 p = tr.TransformPoint(oCVec2(1, 0));
	EXPECT_EQ(p, oCVec2(5, 1));
	oCMatrix2 s = t;
	// s *= r puts r in front of what s already did; it is s.Mul(s, r), not the reverse.
	s *= r;
	EXPECT_EQ(s, tr);
	EXPECT_EQ(r.GetDeterminent(), 1.f);
	oCMatrix2 inv, id;
	inv.Inverse(tr);
	id.Mul(tr, inv);
	// Exact equality is possible since the elements are small whole numbers and the determinant is
	// 1.
	EXPECT_EQ(id, oCMatrix2::Identity);
}

TEST(Matrix, ScreenProjection)
{
	oCMatrix4 view, proj, vp;
	view.LookAtRH(oCVec3(0, 0, 10), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
	proj.PerspectiveRH(c_fMatrixPi / 2, 2.f, 1.f, 100.f, true);
	// The view acts first, then the projection. The aspect ratio of 2 matches the 800 by 400
	// screen.
	vp.Mul(proj, view);
	oCScreenProjection sp;
	ASSERT_TRUE(sp.Set(vp, 800.f, 400.f));
	oCVec3 n, f;
	sp.ComputeRayFromScreenPoint(oCVec2(400, 200), n, f);
	// The centre pixel looks straight down -Z from z = 10: near distance 1 gives z = 9, far
	// distance 100 gives z = -90. The far point gets a wider tolerance because errors grow with
	// distance.
	MatrixExpectVecNear(n, oCVec3(0, 0, 9), 1e-4f);
	MatrixExpectVecNear(f, oCVec3(0, 0, -90), 1e-2f);
	// The top-left pixel is view (-1, 1).
	oCVec3 tl = sp.ProjectScreenPoint(oCInt2(0, 0), 0.f);
	MatrixExpectVecNear(tl, sp.ProjectViewPoint(oCVec2(-1, 1), 0.f));
	EXPECT_NEAR(tl.m_fX, -2.f, 1e-4f);
	EXPECT_NEAR(tl.m_fY, 1.f, 1e-4f);

	oCMatrix4 zero;
	zero.SetRow(0, oCVec3(0, 0, 0));
	zero.m_af[0][3] = 0.f;
	// A matrix without an inverse cannot turn screen points back into space, so Set reports
	// failure.
	EXPECT_FALSE(sp.Set(zero, 800.f, 400.f));
}

TEST(Matrix, TextForms)
{
	// The 99s fill the fourth column, which the text leaves out.
	oCMatrix4 m(1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99);
	oCString s;
	m.Format(s);
	EXPECT_STREQ(s.Sz(), "[[1|2|3]|[4|5|6]|[7|8|9]|[10|11|12]]");

	oCTransform t;
	t.m_oPlacement.SetTranslation(oCVec3(1, 2, 3));
	t.m_v3Vector = oCVec3(0, 0, -1);
	oCString ts;
	t.Format(ts);
	// The first group is the translation of the placement and the last one the vector.
	EXPECT_STREQ(ts.Sz(), "[[1|2|3]|[0|0|0]|[0|0|-1]]");
	EXPECT_EQ(t.m_qRotation, oCQuaternion::Identity);
	EXPECT_EQ(t.m_oPlacement.GetRow(0), oCVec3(1, 0, 0));
}
