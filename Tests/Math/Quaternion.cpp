#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"

#include "Kernel/Numbers/oRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	constexpr float c_fQuaternionPi = 3.1415927f;

	void QuaternionExpectNear(oCQuaternion const& a, oCQuaternion const& b, float tol = 1e-6f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tol);
		EXPECT_NEAR(a.m_fY, b.m_fY, tol);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
		EXPECT_NEAR(a.m_fW, b.m_fW, tol);
	}
} // namespace

TEST(Quaternion, EulerRoundTrips)
{
	oCQuaternion q;
	q.SetFromEuler(oCVec3(0, 0, c_fQuaternionPi / 2));
	QuaternionExpectNear(q, oCQuaternion(0, 0, 0.7071068f, 0.7071068f));
	oCVec3 v = q.TransformVector(oCVec3(1, 0, 0));
	EXPECT_NEAR(v.m_fX, 0.f, 1e-6f);
	EXPECT_NEAR(v.m_fY, 1.f, 1e-6f);
	EXPECT_NEAR(v.m_fZ, 0.f, 1e-6f);
	oCVec3 b = q.InvTransformVector(v);
	EXPECT_NEAR(b.m_fX, 1.f, 1e-6f);
	EXPECT_NEAR(b.m_fY, 0.f, 1e-6f);

	EXPECT_EQ(oCQuaternion::Identity.ComputeEuler(), oCVec3(0, 0, 0));

	// Angles inside (-π/2, π/2) for y and (-π, π) for x and z come back as they went in.
	oCVec3 const aAngles[] = {{0.1f, 0.2f, 0.3f}, {-1.f, 1.2f, -3.f}, {3.f, -1.3f, 2.5f}, {0, 0, 0}};
	for (oCVec3 const& a : aAngles)
	{
		oCQuaternion r;
		r.SetFromEuler(a);
		EXPECT_NEAR(r.GetSquareNorm(), 1.f, 1e-6f);
		oCVec3 e = r.ComputeEuler();
		EXPECT_NEAR(e.m_fX, a.m_fX, 2e-4f);
		EXPECT_NEAR(e.m_fY, a.m_fY, 2e-4f);
		EXPECT_NEAR(e.m_fZ, a.m_fZ, 2e-4f);
	}

	// A half turn about Z is shown as -π, not π.
	oCQuaternion half;
	half.SetFromEuler(oCVec3(0, 0, c_fQuaternionPi));
	EXPECT_NEAR(half.Ui_ComputeEuler().m_fZ, -c_fQuaternionPi, 1e-6f);
	EXPECT_LT(half.Ui_ComputeEuler().m_fZ, c_fQuaternionPi);
	oCQuaternion exact(0, 0, 1, 0);
	EXPECT_EQ(exact.ComputeEuler().m_fZ, c_fQuaternionPi);
	EXPECT_EQ(exact.Ui_ComputeEuler().m_fZ, c_fQuaternionPi - 6.2831855f);
}

TEST(Quaternion, FromBaseBranches)
{
	oCQuaternion q(5, 5, 5, 5);
	q.SetFromMatrix(oCMatrix4::Identity);
	EXPECT_EQ(q, oCQuaternion(0, 0, 0, 1));
	// Half turns: trace -1 takes the diagonal branches.
	oCVec3 const aAxes[] = {oCVec3::UnitX, oCVec3::UnitY, oCVec3::UnitZ};
	for (oCVec3 const& axis : aAxes)
	{
		oCQuaternion h;
		h.SetFromAxisAngle(axis, c_fQuaternionPi);
		oCMatrix4 m;
		m.SetOrientation(h);
		oCQuaternion back;
		back.SetFromMatrix(m);
		EXPECT_NEAR(std::fabs(back.Dot(h)), 1.f, 1e-6f);
	}
	// Half turn about Y: the up.y branch gives (0, ±1, 0, ~0).
	oCMatrix4 my(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
	oCQuaternion y;
	y.SetFromMatrix(my);
	EXPECT_EQ(y, oCQuaternion(0, 1, 0, 0));
}

TEST(Quaternion, FromAtAndUpFallBacks)
{
	// All fall-backs: the identity.
	oCQuaternion q = oCQuaternion::FromAtAndUp(oCVec3(0, 0, 0), oCVec3(0, 0, 0));
	QuaternionExpectNear(q, oCQuaternion::Identity, 0.f);
	// up parallel to at: right falls back to +X.
	q = oCQuaternion::FromAtAndUp(oCVec3(0, 3, 0), oCVec3(0, 1, 0));
	oCVec3 r = q.ComputeRight(), a = q.ComputeAt();
	EXPECT_NEAR(r.m_fX, 1.f, 1e-6f);
	EXPECT_NEAR(a.m_fY, 1.f, 1e-6f);
	// An ordinary case: at and up are honoured.
	q = oCQuaternion::FromAtAndUp(oCVec3(2, 0, 0), oCVec3(0, 5, 0.5f));
	a = q.ComputeAt();
	oCVec3 u = q.ComputeUp();
	EXPECT_NEAR(a.m_fX, 1.f, 1e-6f);
	EXPECT_NEAR(u.m_fY, 5.f / std::sqrt(25.25f), 1e-6f);
	EXPECT_NEAR(u.m_fX, 0.f, 1e-6f);
	EXPECT_NEAR(q.GetSquareNorm(), 1.f, 1e-6f);
}

TEST(Quaternion, Slerp)
{
	oCQuaternion q;
	q.SetFromEuler(oCVec3(0.3f, 0.5f, -0.2f));
	// The first one is flipped: q and -q blend to -q.
	oCQuaternion s = oCQuaternion::Slerp(q, -q, 0.5f);
	QuaternionExpectNear(s, -q);

	// Close rotations blend linearly, then normalise.
	oCQuaternion q1(0, 0, 0, 1), q2;
	q2.SetFromAxisAngle(oCVec3::UnitY, 2.f * std::acos(0.97f)); // q1·q2 = 0.97
	ASSERT_NEAR(q1.Dot(q2), 0.97f, 1e-6f);
	s = oCQuaternion::Slerp(q1, q2, 0.5f);
	oCQuaternion lin = q1 * 0.5f + q2 * 0.5f;
	lin = lin * (1.f / std::sqrt(lin.GetSquareNorm()));
	QuaternionExpectNear(s, lin);

	// Far rotations follow the arc: half way is half the angle.
	oCQuaternion far;
	far.SetFromAxisAngle(oCVec3::UnitY, 2.f);
	s = oCQuaternion::Slerp(q1, far, 0.25f);
	EXPECT_NEAR(s.ComputeAngleWith(q1), 0.5f, 1e-5f);
	QuaternionExpectNear(oCQuaternion::Slerp(q1, far, 0.f), q1);
	QuaternionExpectNear(oCQuaternion::Slerp(q1, far, 1.f), far);
}

TEST(Quaternion, RotationFromTo)
{
	oCQuaternion q;
	q.SetRotationFromTo(oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3::UnitY);
	QuaternionExpectNear(q, oCQuaternion(0, 0, 0.7071068f, 0.7071068f));
	q.SetRotationFromTo(oCVec3(1, 0, 0), oCVec3(-1, 0, 0), oCVec3(0, 1, 0));
	EXPECT_EQ(q, oCQuaternion(0, 1, 0, 0));
	q.SetRotationFromTo(oCVec3(1, 0, 0), oCVec3(1, 0, 0), oCVec3::UnitY);
	EXPECT_EQ(q, oCQuaternion::Identity);
	// Beyond a right angle the turn is the whole angle (taken from the sine
	// alone it was π minus it, 0.0997, and from never reached to).
	q.SetRotationFromTo(oCVec3(1, 0, 0), oCVec3(-1, 0.1f, 0), oCVec3::UnitY);
	EXPECT_NEAR(q.ComputeAngleWith(oCQuaternion::Identity), 3.1415927f - 0.0996687f, 1e-5f);
	EXPECT_GT(q.m_fZ, 0.f);
	oCVec3 t = q.TransformVector(oCVec3(1, 0, 0)), e = oCVec3(-1, 0.1f, 0).GetNormalized();
	EXPECT_NEAR(t.m_fX, e.m_fX, 1e-6f);
	EXPECT_NEAR(t.m_fY, e.m_fY, 1e-6f);
	// Any two directions that are not parallel: from is carried onto to.
	oCRandom oRandom(3);
	int iBad = 0;
	for (int i = 0; i < 500; ++i)
	{
		oCVec3 a(oRandom.GetFloat(-2, 2), oRandom.GetFloat(-2, 2), oRandom.GetFloat(-2, 2));
		oCVec3 b(oRandom.GetFloat(-2, 2), oRandom.GetFloat(-2, 2), oRandom.GetFloat(-2, 2));
		if (a.Cross(b).GetSquareNorm() < 0.01f || a.GetSquareNorm() < 0.01f || b.GetSquareNorm() < 0.01f)
			continue;
		oCQuaternion r;
		r.SetRotationFromTo(a, b, oCVec3::UnitY);
		iBad += r.TransformVector(a.GetNormalized()).GetDistance(b.GetNormalized()) > 1e-4f;
		iBad += std::fabs(r.GetSquareNorm() - 1.f) > 1e-5f;
	}
	EXPECT_EQ(iBad, 0);
	// Unnormalised inputs.
	q.SetRotationFromTo(oCVec3(0, 0, 3), oCVec3(0, 5, 0), oCVec3::UnitX);
	oCVec3 v = q.TransformVector(oCVec3(0, 0, 1));
	EXPECT_NEAR(v.m_fY, 1.f, 1e-6f);
}

TEST(Quaternion, Angles)
{
	oCQuaternion q;
	q.SetFromEuler(oCVec3(0.1f, 0.2f, 0.3f));
	EXPECT_NEAR(q.ComputeAngleWith(-q), 2.f * c_fQuaternionPi, 1e-3f);
	EXPECT_NEAR(q.ComputeAngleWith(q), 0.f, 1e-3f);

	struct SCase
	{
		float fYaw, fExpected;
	};
	SCase const aCases[] = {{0.f, 0.f}, {1.f, 1.f}, {-2.f, -2.f}, {c_fQuaternionPi / 2, c_fQuaternionPi / 2}};
	for (SCase const& c : aCases)
	{
		oCQuaternion y;
		y.SetFromAxisAngle(oCVec3::UnitY, c.fYaw);
		EXPECT_NEAR(y.ComputeAtXZAngle(), c.fExpected, 1e-5f) << c.fYaw;
	}
	oCQuaternion l;
	l.SetFromAxisAngle(oCVec3::UnitY, -c_fQuaternionPi / 2);
	EXPECT_EQ(l.ComputeAtXZAngle(), -1.5707964f);
}

TEST(Quaternion, Randomize)
{
	oCRandom oRandom(5), oCopy(5);
	oCQuaternion q;
	q.Randomize(oRandom);
	// Four draws: three for the vector, one for the angle.
	for (int i = 0; i < 4; ++i)
		oCopy.GetValue();
	EXPECT_EQ(oRandom.GetSeed(), oCopy.GetSeed());
	EXPECT_LE(q.GetSquareNorm(), 1.f + 1e-5f);
}

TEST(Quaternion, SphericalAndCylindrical)
{
	oCSpherical s(7.f, 2.f, 5.f);
	EXPECT_NEAR(s.m_fLongitude, 0.7168147f, 1e-6f);
	EXPECT_EQ(s.m_fLatitude, 1.5707964f);
	EXPECT_EQ(s.m_fRadius, 5.f);
	oCSpherical n(-7.f, -2.f, 1.f);
	EXPECT_LT(n.m_fLongitude, 0.f);
	EXPECT_EQ(n.m_fLatitude, -1.5707964f);

	struct SCase
	{
		oCVec3 v;
		float fLon, fLat, fRadius;
	};
	SCase const aCases[] = {{{0, 0, 2}, 6.2831855f, 0, 2}, {{1e-7f, 0, 0}, 0, 0, 0},
		{{1, 0, 0}, 1.5707964f, 0, 1}, {{-1, 0, 0}, 4.712389f, 0, 1},
		{{0, 0, -1}, 3.1415927f, 0, 1}, {{1, 0, 1}, 0.7853982f, 0, 1.4142135f},
		{{0, 3, 0}, 0, 1.5707964f, 3}, {{-1, 0, -1}, 3.9269907f, 0, 1.4142135f},
		{{1, 0, -1}, 2.3561945f, 0, 1.4142135f}};
	for (SCase const& c : aCases)
	{
		oCSpherical r;
		r.Set(c.v);
		EXPECT_NEAR(r.m_fLongitude, c.fLon, 1e-6f) << c.v.m_fX << " " << c.v.m_fZ;
		EXPECT_NEAR(r.m_fLatitude, c.fLat, 1e-6f);
		EXPECT_NEAR(r.m_fRadius, c.fRadius, 1e-6f);
		if (c.fRadius > 0.f)
		{
			oCVec3 back;
			back.Set(r);
			EXPECT_NEAR(back.m_fX, c.v.m_fX, 1e-5f);
			EXPECT_NEAR(back.m_fY, c.v.m_fY, 1e-5f);
			EXPECT_NEAR(back.m_fZ, c.v.m_fZ, 1e-5f);
		}
	}

	// Random coordinates: one step per value; the latitude is not clamped.
	oCRandom oRandom(1), oCopy(1);
	oCSpherical r;
	r.RandomizeOnSphere(oRandom);
	float u1 = oCopy.GetUnit(), u2 = oCopy.GetUnit();
	EXPECT_EQ(r.m_fLongitude, u1 * 6.2831855f);
	float g = 2.f * u2 - 1.f;
	EXPECT_EQ(r.m_fLatitude, g >= 0 ? g * g * 3.1415927f : -(g * g) * 3.1415927f);
	EXPECT_EQ(r.m_fRadius, 1.f);
	r.RandomizeOnSphere(oRandom, 4.f);
	oCopy.GetValue();
	oCopy.GetValue();
	EXPECT_EQ(r.m_fRadius, oCopy.GetUnit() * 4.f);
	bool bNegative = false;
	for (int i = 0; i < 200; ++i)
	{
		r.RandomizeOnHemisphere(oRandom);
		EXPECT_GE(r.m_fLatitude, 0.f);
		EXPECT_LE(r.m_fLatitude, 3.1415927f);
		r.RandomizeOnSphere(oRandom);
		bNegative |= r.m_fLatitude < -1.5707964f;
	}
	EXPECT_TRUE(bNegative);
}
