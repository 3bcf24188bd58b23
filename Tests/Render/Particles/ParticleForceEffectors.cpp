// The force effectors on particle records: the gravity point's and axis'
// constant pulls (their cores, repulsion, the emit scale, an axis that is
// not of unit length), the force field in both spaces, the random force
// against the generator's own sequence, and updates that must change
// nothing.

#include <cmath>
#include <functional>
#include <limits>

#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticleForceEffectors.h"
#include "Render/Particles/oParticleEffectorHelpers.h"

namespace
{
	// Checks the force effectors one update at a time. A rig holds the settings, the emit matrix,
	// the context and the particles; a test fills these in, calls Update once and reads the result
	// from the particle's speed. In the table tests particles start at rest, so that speed is the
	// whole effect of one step. Gravity and force field results are compared with a small
	// tolerance, the random force and the updates without effect exactly.
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();

	// Checks each component by itself, so a failure shows which axis is off. The tolerance absorbs
	// float rounding, since steps such as 0.1 have no exact binary form.
	void ExpectNear(oCVec3 const& got, oCVec3 const& want, char const* why, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(got.m_fX, want.m_fX, tolerance) << why;
		EXPECT_NEAR(got.m_fY, want.m_fY, tolerance) << why;
		EXPECT_NEAR(got.m_fZ, want.m_fZ, tolerance) << why;
	}

	oCMatrix4 Scaled(oCVec3 const& scale)
	{
		// Only three diagonal entries are written below; the others rely on a default matrix being
		// the identity.
		oCMatrix4 m;
		m.m_af[0][0] = scale.m_fX;
		m.m_af[1][1] = scale.m_fY;
		m.m_af[2][2] = scale.m_fZ;
		return m;
	}
} // namespace

TEST(ParticleForceEffectors, GravityPointPulls)
{
	// dt 0.1, factor 2 unless said: a pull of 0.2 a step, whatever the distance.
	struct oSCase
	{
		char const* m_szWhy;
		// In the core case the distance is 0.001, which is larger than 3e-6, but its square, 1e-6,
		// is smaller. The limit therefore applies to the squared distance.
		oCVec3 m_v3Point, m_v3Particle;
		float m_fFactor;
		// The scale of the emit matrix. Only its Z part acts on the strength: 2 * 0.1 * 2 = 0.4,
		// while 3 along X and 5 along Y leave the pull at 0.2.
		oCVec3 m_v3Scale;
		oCVec3 m_v3Want; // the velocity after one update, from rest
	} const cases[] = {
		{"towards the point, far or near alike", oCVec3(0.f, 0.f, 0.f), oCVec3(10.f, 0.f, 0.f), 2.f, oCVec3(1.f), oCVec3(-0.2f, 0.f, 0.f)},
		{"on the point: along -Z by the whole force", oCVec3(1.f, 2.f, 3.f), oCVec3(1.f, 2.f, 3.f), 2.f, oCVec3(1.f), oCVec3(0.f, 0.f, -0.2f)},
		{"within the 3e-6 core counts as on it", oCVec3(0.f), oCVec3(0.001f, 0.f, 0.f), 2.f, oCVec3(1.f), oCVec3(0.f, 0.f, -0.2f)},
		{"a negative factor repels as strongly", oCVec3(0.f), oCVec3(0.f, 3.f, 0.f), -2.f, oCVec3(1.f), oCVec3(0.f, 0.2f, 0.f)},
		{"scaled 2 along Z doubles the pull", oCVec3(0.f), oCVec3(0.f, 3.f, 0.f), 2.f, oCVec3(1.f, 1.f, 2.f), oCVec3(0.f, -0.4f, 0.f)},
		{"scaled along X and Y alone changes nothing", oCVec3(0.f), oCVec3(0.f, 0.f, 3.f), 2.f, oCVec3(3.f, 5.f, 1.f), oCVec3(0.f, 0.f, -0.2f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorGravityPointSettings> rig;
		rig.m_m4Emit = Scaled(c.m_v3Scale);
		rig.m_oContext.m_oTime.m_fDelta = 0.1f;
		rig.m_oSettings.m_v3PointPosition = c.m_v3Point;
		rig.m_oSettings.m_fForceFactor = c.m_fFactor;
		unsigned const i = rig.Add(1.f, 1.f);
		// The scaled cases place the particle on an axis whose scale is 1, so this transform does
		// not move it and only the strength can differ.
		rig.P(i).m_v3Pos = rig.m_m4Emit.TransformPoint(c.m_v3Particle);
		rig.Update();
		ExpectNear(rig.P(i).m_v3Speed, c.m_v3Want, c.m_szWhy);
	}
}

TEST(ParticleForceEffectors, GravityAxisPulls)
{
	struct oSCase
	{
		char const* m_szWhy;
		// With d from the axis point to the particle and D the axis, r = d - D (d . D) is the way
		// out from the line. First case: (4, 7, 0) - (0, 1, 0) * 7 = (4, 0, 0), so the pull is
		// along -X. Last case: d = (0, -2, 9) gives r = (0, -2, 0), so the pull is along +Y.
		oCVec3 m_v3Axis, m_v3AxisPoint, m_v3Particle;
		oCVec3 m_v3Want;
	} const cases[] = {
		{"towards the line, not its point", oCVec3(0.f, 1.f, 0.f), oCVec3(0.f), oCVec3(4.f, 7.f, 0.f), oCVec3(-0.1f, 0.f, 0.f)},
		{"on the line: along -Z", oCVec3(0.f, 1.f, 0.f), oCVec3(0.f), oCVec3(0.f, 5.f, 0.f), oCVec3(0.f, 0.f, -0.1f)},
		// r = d - D (d . D) = (0, 1, 0) - (0, 2, 0) * 2 = (0, -3, 0): pulled along +Y.
		{"an axis of length 2 is not normalised", oCVec3(0.f, 2.f, 0.f), oCVec3(0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.1f, 0.f)},
		{"the axis point shifts the line", oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 2.f, 0.f), oCVec3(0.f, 0.f, 9.f), oCVec3(0.f, 0.1f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorGravityAxisSettings> rig;
		// The force factor is left at its default, so the 0.1 expected in the table is this step
		// times a force of 1.
		rig.m_oContext.m_oTime.m_fDelta = 0.1f;
		rig.m_oSettings.m_v3Axis = c.m_v3Axis;
		rig.m_oSettings.m_v3AxisPosition = c.m_v3AxisPoint;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.P(i).m_v3Pos = c.m_v3Particle;
		rig.Update();
		ExpectNear(rig.P(i).m_v3Speed, c.m_v3Want, c.m_szWhy);
	}
}

TEST(ParticleForceEffectors, GravityFollowsItsCurveOverLife)
{
	oSTEffectorRig<oC3dParticleEffectorGravityPointSettings> rig;
	rig.m_oContext.m_oTime.m_fDelta = 1.f;
	rig.m_oSettings.m_oForceOverTime = oParticleLinearCurve(0.f, 4.f);
	// Add takes the life left and the total life. 2 of 2 is a newborn at life 0; 1 of 2 is
	// halfway, where the curve from 0 to 4 gives 2. Both go through the same update, so the force
	// has to be worked out for each particle.
	unsigned const young = rig.Add(2.f, 2.f), half = rig.Add(1.f, 2.f);
	rig.P(young).m_v3Pos = rig.P(half).m_v3Pos = oCVec3(1.f, 0.f, 0.f);
	rig.Update();
	ExpectNear(rig.P(young).m_v3Speed, oCVec3(0.f), "the curve is 0 at birth");
	ExpectNear(rig.P(half).m_v3Speed, oCVec3(-2.f, 0.f, 0.f), "and 2 at half life");
	EXPECT_FLOAT_EQ(rig.m_oSettings.ForceAtLife(0.5f), 2.f);
}

TEST(ParticleForceEffectors, ForceField)
{
	oCMatrix4 turned; // a quarter turn: X becomes Y
	turned.m_af[0][0] = 0.f;
	turned.m_af[0][1] = 1.f;
	// Y goes to -X, which makes this a true rotation and not a mirroring.
	turned.m_af[1][0] = -1.f;
	turned.m_af[1][1] = 0.f;
	struct oSCase
	{
		char const* m_szWhy;
		// The turned matrix is used with this flag both on and off, so the flag alone decides
		// between a push along Y and one along X.
		bool m_bRelative;
		oCMatrix4 m_m4Emit;
		oCVec3 m_v3Want;
	} const cases[] = {
		{"the vector times dt", false, oCMatrix4(), oCVec3(0.5f, 0.f, 0.f)},
		{"relative in local space (identity) changes nothing", true, oCMatrix4(), oCVec3(0.5f, 0.f, 0.f)},
		{"relative turns it with the emit matrix", true, turned, oCVec3(0.f, 0.5f, 0.f)},
		{"not relative ignores the emit matrix", false, turned, oCVec3(0.5f, 0.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorForceFieldSettings> rig;
		rig.m_m4Emit = c.m_m4Emit;
		rig.m_oContext.m_oTime.m_fDelta = 0.5f;
		rig.m_oSettings.UiSetForceDir(oCVec3(1.f, 0.f, 0.f));
		rig.m_oSettings.m_bRelativeToEmitMatrix = c.m_bRelative;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.Update();
		ExpectNear(rig.P(i).m_v3Speed, c.m_v3Want, c.m_szWhy);
	}
}

TEST(ParticleForceEffectors, RandomForceFollowsTheGeneratorSequence)
{
	// Computed here from the generator's rule: one draw a particle, below
	// the threshold four more (x, y, z, spin).
	struct oSCase
	{
		char const* m_szWhy;
		// Their quotient sets the chance of a kick. 1/60 over 0.25 is about 0.067, or a threshold
		// of 2184 out of 32767, so roughly 4 of the 64 particles are kicked.
		float m_fDelta, m_fAverage;
	} const cases[] = {
		{"dt 1/60 of 0.25 s: some kicked", 1.f / 60.f, 0.25f},
		{"dt at least the average: every one kicked", 0.5f, 0.25f},
		{"dt 0 kicks nothing", 0.f, 0.25f},
		{"an average time of 0 kicks nothing", 1.f / 60.f, 0.f},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorRandomForceSettings> rig;
		oCRandom seeded(1234);
		// The effector draws from a generator with the same seed as the expected one below, so
		// both sequences run in step as long as the number and order of draws agree.
		rig.m_pEffector->SetRandom(&seeded);
		rig.m_oContext.m_oTime.m_fDelta = c.m_fDelta;
		auto& s = rig.m_oSettings;
		s.m_fAverageTime = c.m_fAverage;
		s.m_v3Force = oCVec3(1.f, 2.f, 3.f);
		s.m_v3ForceBias = oCVec3(0.5f, 0.f, 1.f);
		s.m_fRotationSpeed = 2.f;
		s.m_fRotationSpeedBias = 1.f;
		unsigned const n = 64;
		for (unsigned k = 0; k < n; ++k)
			rig.Add(1.f, 1.f);
		rig.Update();

		oCRandom expected(1234);
		double const q = double(c.m_fDelta) / double(c.m_fAverage) * 32767.0;
		// An average time of 0 makes q infinite, and converting that to an integer is undefined,
		// so it is sorted out first. No draw is expected then. With dt 0, q is a plain 0: each
		// particle still costs one draw, but no kick follows.
		bool const none = !std::isfinite(q);
		int32_t const threshold = none ? 0 : int32_t(q);
		unsigned kicked = 0;
		for (unsigned k = 0; k < n && !none; ++k)
		{
			SCOPED_TRACE(testing::Message() << c.m_szWhy << ", particle " << k);
			oCVec3 want(0.f);
			float spin = 0.f;
			if (int32_t(expected.GetValue()) < threshold)
			{
				++kicked;
				// The ranges are mean minus bias to mean plus bias, here 1 - 0.5 to 1 + 0.5. The
				// draws are separate statements because the evaluation order of constructor
				// arguments is not fixed, and the sequence must be x, y, z, spin. Y is drawn
				// although its bias is 0.
				want.m_fX = expected.GetFloat(0.5f, 1.5f);
				want.m_fY = expected.GetFloat(2.f, 2.f);
				want.m_fZ = expected.GetFloat(2.f, 4.f);
				spin = expected.GetFloat(1.f, 3.f);
			}
			// Exact equality is possible because the speed is the drawn value itself; a kick is
			// not multiplied by dt.
			EXPECT_EQ(rig.P(k).m_v3Speed, want);
			EXPECT_EQ(rig.P(k).m_fRotSpeed, spin);
		}
		// The seed reveals a draw too many or too few even where no particle's speed would show
		// it.
		EXPECT_EQ(seeded.GetSeed(), none ? 1234u : expected.GetSeed()) << c.m_szWhy << ": as many draws as the rule makes";
		// Makes sure that the cases cover what their names say: all 64 kicked when dt reaches the
		// average time, and some but not all below it.
		if (c.m_fDelta >= c.m_fAverage && c.m_fAverage > 0.f)
		{
			EXPECT_EQ(kicked, n) << c.m_szWhy;
		}
		else if (c.m_fDelta > 0.f && c.m_fAverage > 0.f)
		{
			EXPECT_GT(kicked, 0u) << c.m_szWhy;
			EXPECT_LT(kicked, n) << c.m_szWhy;
		}
	}
}

TEST(ParticleForceEffectors, RandomForceBiasIsNeverNegative)
{
	oC3dParticleEffectorRandomForceSettings& s = oTestNewRecord<oC3dParticleEffectorRandomForceSettings>();
	// The setter raises each negative component to 0 and keeps the others, so (-1, 2, -3) becomes
	// (0, 2, 0).
	s._UiSetForceBias(oCVec3(-1.f, 2.f, -3.f));
	EXPECT_EQ(s._UiGetForceBias(), oCVec3(0.f, 2.f, 0.f));
	// A negative bias loaded from data draws as a bias of 0.
	s.m_v3ForceBias = oCVec3(-5.f, -5.f, -5.f);
	// Written straight to the field, past any setter, so the clamping has to happen again in the
	// draw. With a bias of 0 the range shrinks to the mean, which is 0 in this new record.
	s.m_fRotationSpeedBias = -5.f;
	oCRandom r(7);
	EXPECT_EQ(s.ComputeForce(r), oCVec3(0.f));
	EXPECT_EQ(s.ComputeRotation(r), 0.f);
	oISerializable::DestroyObject(&s);
}

TEST(ParticleForceEffectors, UpdatesThatChangeNothing)
{
	// A speed other than 0, so an update that resets the speed is caught as well as one that adds
	// to it.
	oCVec3 const v(1.f, 2.f, 3.f);
	// Takes the rig as auto because each effector has its own rig type. The particle is kept away
	// from the origin and at half life.
	auto run = [&](auto& rig, float dt) {
		rig.m_oContext.m_oTime.m_fDelta = dt;
		unsigned const i = rig.Add(1.f, 2.f);
		rig.P(i).m_v3Pos = oCVec3(3.f, 1.f, 0.f);
		rig.P(i).m_v3Speed = v;
		rig.Update();
		return rig.P(i).m_v3Speed;
	};
	struct oSCase
	{
		char const* m_szWhy;
		// Each case builds its own rig when it is called, so no settings carry over from one to
		// the next.
		std::function<oCVec3()> m_oRun;
	} const cases[] = {
		{"gravity point, dt 0", [&] { oSTEffectorRig<oC3dParticleEffectorGravityPointSettings> r; return run(r, 0.f); }},
		{"gravity point, a NaN factor", [&] {
			 oSTEffectorRig<oC3dParticleEffectorGravityPointSettings> r;
			 r.m_oSettings.m_fForceFactor = c_fNaN;
			 return run(r, 0.1f);
		 }},
		{"gravity axis, an infinite factor", [&] {
			 oSTEffectorRig<oC3dParticleEffectorGravityAxisSettings> r;
			 r.m_oSettings.m_fForceFactor = std::numeric_limits<float>::infinity();
			 return run(r, 0.1f);
		 }},
		{"gravity point, a curve of no number", [&] {
			 oSTEffectorRig<oC3dParticleEffectorGravityPointSettings> r;
			 // Here the NaN comes from the curve's start value while the factor keeps its default,
			 // so checking the factor alone would not be enough.
			 r.m_oSettings.m_oForceOverTime = oParticleLinearCurve(c_fNaN, 1.f);
			 return run(r, 0.1f);
		 }},
		{"force field, dt 0", [&] {
			 oSTEffectorRig<oC3dParticleEffectorForceFieldSettings> r;
			 r.m_oSettings.UiSetForceDir(oCVec3(0.f, -9.8f, 0.f));
			 return run(r, 0.f);
		 }},
		{"force field, a NaN force", [&] {
			 oSTEffectorRig<oC3dParticleEffectorForceFieldSettings> r;
			 r.m_oSettings.UiSetForceDir(oCVec3(0.f, c_fNaN, 0.f));
			 return run(r, 0.1f);
		 }},
		{"random force, a NaN mean", [&] {
			 oSTEffectorRig<oC3dParticleEffectorRandomForceSettings> r;
			 r.m_oSettings.m_v3Force = oCVec3(c_fNaN);
			 return run(r, 1.f);
		 }},
	};
	// The comparison is exact, and a NaN equals nothing, not even itself, so a speed spoiled by
	// one fails here too.
	for (oSCase const& c : cases)
		EXPECT_EQ(c.m_oRun(), v) << c.m_szWhy;
}
