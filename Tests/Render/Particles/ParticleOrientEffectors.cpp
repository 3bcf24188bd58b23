// The orientation and rotation effectors on particle records: forced axes
// through the emit matrix, random Euler angles from the effector's
// generator, speed-aligned streaks and the self rotation.

#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleOrientEffectors.h"

namespace
{
	// Each component is held to an absolute tolerance of 1e-5. EXPECT does not stop the test, so
	// one bad vector reports all its wrong components, each with the reason text.
	void ExpectVec(oCVec3 const& got, oCVec3 const& want, char const* why)
	{
		EXPECT_NEAR(got.m_fX, want.m_fX, 1e-5f) << why;
		EXPECT_NEAR(got.m_fY, want.m_fY, 1e-5f) << why;
		EXPECT_NEAR(got.m_fZ, want.m_fZ, 1e-5f) << why;
	}
} // namespace

TEST(ParticleOrientEffectors, ForcedOrientation)
{
	oSTEffectorRig<oC3dParticleEffectorForceOrientSettings> rig;
	// A record whose life still equals its total life counts as being in its first update. With
	// 0.5 left of 1 the second one counts as aged.
	unsigned const born = rig.Add(1.f, 1.f), aged = rig.Add(0.5f, 1.f);
	rig.Update();
	for (unsigned i : {born, aged})
	{
		ExpectVec(rig.P(i).m_v3Up, oCVec3(0.f, 1.f, 0.f), "identity in local space: up");
		ExpectVec(rig.P(i).m_v3At, oCVec3(0.f, 0.f, 1.f), "... and at");
	}
	rig.m_m4Emit = oCMatrix4::Identity;
	// Scaling the upper 3x3 part leaves the translation alone. The expected length of 2 then shows
	// that the effector does not normalise the axes it takes through the matrix.
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			rig.m_m4Emit(r, c) *= 2.f;
	rig.Update();
	ExpectVec(rig.P(born).m_v3Up, oCVec3(0.f, 2.f, 0.f), "a matrix scaled by 2 gives axes of length 2");

	rig.m_oSettings.m_bOnStartOnly = true;
	// The components are x, y, z, w. 0.7071 is both the sine and the cosine of 45 degrees, half
	// the turn, and the turn carries +Z onto +X.
	rig.m_oSettings.m_qOrientation = oCQuaternion(0.f, 0.70710678f, 0.f, 0.70710678f); // a quarter turn about Y
	// The scale is taken out again, so an axis of length 1 can come only from this update and one
	// of length 2 only from the one before.
	rig.m_m4Emit = oCMatrix4::Identity;
	rig.Update();
	// This is the third update, yet the particle still counts as new: the rig's update runs the
	// effector without ageing the record.
	ExpectVec(rig.P(born).m_v3At, oCVec3(1.f, 0.f, 0.f), "a particle in its first update is turned");
	// The length 2 is left from the scaled matrix of the second update, which still wrote both
	// particles. The order of the three updates matters for this check.
	ExpectVec(rig.P(aged).m_v3At, oCVec3(0.f, 0.f, 2.f), "an aged one keeps its axes");
}

TEST(ParticleOrientEffectors, RandomOrientation)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Min, m_v3Max;
		// Both cases leave a range of zero width, so the angles are known whatever the generator
		// returns.
		oCVec3 m_v3Angles; // what the draws must give
	} const cases[] = {
		{"zero bounds", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)},
		{"upper bounds below the lower count as the lower", oCVec3(1.f, 1.f, 1.f), oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorRandomOrientSettings> rig;
		rig.m_oSettings.m_v3AngleMin = c.m_v3Min;
		rig.m_oSettings.m_v3AngleMax = c.m_v3Max;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.Update();
		oCQuaternion q;
		q.SetFromEuler(c.m_v3Angles);
		ExpectVec(rig.P(i).m_v3Up, q.ComputeUp(), c.m_szWhy);
		// The at axis is the rotated -X, not the rotated Z, so with no turn at all it is (-1, 0,
		// 0).
		ExpectVec(rig.P(i).m_v3At, -q.ComputeRight(), c.m_szWhy);
	}
	oSTEffectorRig<oC3dParticleEffectorRandomOrientSettings> zero;
	unsigned const z = zero.Add(1.f, 1.f);
	zero.Update();
	// Plain numbers back up the table above, whose expected axes come from the quaternion's own
	// functions and would shift along with them.
	ExpectVec(zero.P(z).m_v3Up, oCVec3(0.f, 1.f, 0.f), "zero bounds: up (0, 1, 0)");
	ExpectVec(zero.P(z).m_v3At, oCVec3(-1.f, 0.f, 0.f), "... and at (-1, 0, 0), the rotated -X");

	// Three draws a turned particle, from the effector's generator; only
	// particles in their first update unless redrawing is asked for.
	oSTEffectorRig<oC3dParticleEffectorRandomOrientSettings> rig;
	rig.m_oSettings.m_v3AngleMax = oCVec3(3.f, 3.f, 3.f);
	oCRandom random(77);
	rig.m_pEffector->SetRandom(&random);
	unsigned const born = rig.Add(1.f, 1.f), aged = rig.Add(0.5f, 1.f);
	// No rotation gives an axis of (9, 9, 9), so any write to the aged particle shows.
	rig.P(aged).m_v3At = oCVec3(9.f, 9.f, 9.f);
	rig.Update();
	oCRandom expected(77);
	// Declarators in one declaration are evaluated from left to right, so the draws fall in the
	// order x, y, z. As arguments of one constructor call their order would be unspecified.
	float const x = expected.GetFloat(0.f, 3.f), y = expected.GetFloat(0.f, 3.f), zz = expected.GetFloat(0.f, 3.f);
	oCQuaternion q;
	q.SetFromEuler(oCVec3(x, y, zz));
	ExpectVec(rig.P(born).m_v3Up, q.ComputeUp(), "angles drawn x, y, z");
	ExpectVec(rig.P(aged).m_v3At, oCVec3(9.f, 9.f, 9.f), "only at start: an aged particle is left");
	// Two generators of one seed agree on the next value only while they have drawn equally often.
	// A draw spent on the aged particle would put them out of step.
	EXPECT_EQ(random.GetInt(32767), expected.GetInt(32767)) << "three draws for the one particle turned";
	oCVec3 const first = rig.P(born).m_v3At;
	rig.m_oSettings.m_bOnStartOnly = false;
	rig.Update();
	EXPECT_NE(rig.P(born).m_v3At, first) << "redrawn on every update";
	EXPECT_NE(rig.P(aged).m_v3At, oCVec3(9.f, 9.f, 9.f));
}

TEST(ParticleOrientEffectors, SpeedOrientation)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fRatio;
		bool m_bStatic;
		oCVec3 m_v3Speed;
		oCVec3 m_v3WantAt;
		// The width is speed times ratio, so 5 at ratio 1 gives 5 and rest gives 0, while the
		// height stays at 0.1. With a static size, or a ratio of 0 or less, both factors keep
		// their 1.
		oCVec2 m_v2WantFactor;
	} const cases[] = {
		{"moving along z: a streak 5 long, 0.1 high", 1.f, false, oCVec3(0.f, 0.f, 5.f), oCVec3(0.f, 0.f, 1.f), oCVec2(5.f, 0.1f)},
		{"at rest: keeps its axis, width 0", 1.f, false, oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec2(0.f, 0.1f)},
		{"static size: turned, not stretched", 1.f, true, oCVec3(0.f, 3.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec2(1.f, 1.f)},
		{"ratio 0: nothing at all", 0.f, true, oCVec3(0.f, 3.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec2(1.f, 1.f)},
		{"a negative ratio: nothing", -1.f, false, oCVec3(0.f, 3.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec2(1.f, 1.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorOrientWithSpeedSettings> rig;
		rig.m_oSettings.m_fSpeedRatio = c.m_fRatio;
		rig.m_oSettings.m_bStaticSize = c.m_bStatic;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.P(i).m_v3Speed = c.m_v3Speed;
		// No moving case runs along +X, so an axis still at +X means the particle was not turned.
		rig.P(i).m_v3At = oCVec3(1.f, 0.f, 0.f);
		rig.Update();
		ExpectVec(rig.P(i).m_v3At, c.m_v3WantAt, c.m_szWhy);
		EXPECT_NEAR(rig.P(i).m_v2SizeFactor.m_fX, c.m_v2WantFactor.m_fX, 1e-6f) << c.m_szWhy;
		EXPECT_NEAR(rig.P(i).m_v2SizeFactor.m_fY, c.m_v2WantFactor.m_fY, 1e-6f) << c.m_szWhy;
	}
}

TEST(ParticleOrientEffectors, SelfRotation)
{
	oSTEffectorRig<oC3dParticleEffectorSelfRotateSettings> rig;
	rig.m_oSettings.UiSetAcceleration(2.f);
	rig.m_oContext.m_oTime.m_fDelta = 0.5f;
	unsigned const i = rig.Add(1.f, 1.f);
	rig.P(i).m_fRot = 0.25f;
	rig.P(i).m_fRotSpeed = 0.5f;
	rig.Update();
	// The turn is added to the angle already there: 0.25 + 1.5708 = 1.8208, a net rate of pi
	// radians a second.
	EXPECT_FLOAT_EQ(rig.P(i).m_fRot, 0.25f + 3.1415927f / 2.f) << "the default speed over half a second";
	// The acceleration is scaled by the time step, 0.5 + 2 * 0.5 = 1.5, and the sum is stored in
	// the record, where the next update finds it.
	EXPECT_FLOAT_EQ(rig.P(i).m_fRotSpeed, 1.5f) << "acceleration 2 adds 1";
}
