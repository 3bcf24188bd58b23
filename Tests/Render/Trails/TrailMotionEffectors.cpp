// The trail motion effectors: velocities and positions out of one update
// (random kicks against the generator's own sequence, gravity on and off its
// centre, speeds with and without the emit matrix, still points), and every
// settings class through both formats, old data under the former class
// name and before minor 1, and bad values refused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Math/Vectors/oNoise.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Trails/oTrailMotionEffectors.h"
#include "Support/TestSerialization.h"
#include "TrailTestSupport.h"

namespace
{
	constexpr float c_fMotionFrame = 1.f / 60.f;

	// A tank of one trail of n points along X, each of that speed.
	struct oSMotionTank
	{
		// The tank must come before m_oTrail, whose initialiser adds the first trail to it.
		// Point() goes through that reference after the constructor has added a second trail, so
		// the tank must not move its trails when it grows.
		oCTrailTank m_oTank;
		oCTrail& m_oTrail = *m_oTank.AddTrail();
		explicit oSMotionTank(unsigned n, oCVec3 const& speed = oCVec3(0.f, 0.f, 0.f))
		{
			for (unsigned i = 0; i < n; ++i)
			{
				oCTrailPoint p;
				p.m_v3Pos = oCVec3(float(i), 0.f, 0.f);
				p.m_v3Speed = speed;
				m_oTrail.InsertLastPoint(p);
			}
			m_oTank.AddTrail(); // an empty one, skipped
		}
		oCTrailPoint& Point(unsigned i) { return m_oTrail.m_aPoints[i]; }
	};

	// One update of the runtime of settings s under matrix m.
	void RunOnce(oI3dTrailEffectorSetting& s, oCTrailTank& tank, oCMatrix4 const& m, float dt, oCRandom* random = nullptr)
	{
		// Makes a fresh runtime for one update, so no state carries over between cases. ASSERT_NE
		// leaves this helper only; the calling test goes on and fails at its own checks.
		auto* effector = static_cast<oI3dTrailEffector*>(s.CreateRuntimeInstance());
		ASSERT_NE(effector, nullptr);
		effector->SetRandom(random);
		oSTime time;
		time.Increment(dt);
		// The context gets the addresses of the matrix and the clock, both of which live until the
		// call is over. The tank is updated directly, without a trail object, so no ageing or
		// drift mixes with the effector's result.
		effector->UpdateTank(tank, oCTrailEffectorCtx(nullptr, &m, &time));
		oIRsRuntime::Destroy(effector);
	}

	// A quarter turn about Z (X to Y), scaled by scale, moved to at.
	oCMatrix4 QuarterTurn(float scale = 1.f, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
	{
		// The rows hold the images of the axes and row 3 the translation. With scale 2 and at (0,
		// 0, 4), the point (1, 0, 0) becomes (0, 2, 0) + (0, 0, 4) = (0, 2, 4), which the gravity
		// point case below relies on.
		oCMatrix4 m = oCMatrix4::Identity;
		m.m_af[0][0] = 0.f, m.m_af[0][1] = scale;
		m.m_af[1][0] = -scale, m.m_af[1][1] = 0.f;
		m.m_af[2][2] = scale;
		m.m_af[3][0] = at.m_fX, m.m_af[3][1] = at.m_fY, m.m_af[3][2] = at.m_fZ;
		return m;
	}


} // namespace

class TrailMotionEffectors : public oCParticleTest
{
protected:
	void TearDown() override
	{
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailMotionEffectors, RandomForceKicksByTheGeneratorsSequence)
{
	// The threshold is the draw value under which a point is kicked. Here dt over the average is
	// (1/60) / 0.25 = 1/15; the result is a whole number, so the fraction is lost.
	EXPECT_EQ(oC3dTrailEffectorRandomForce::ComputeThreshold(c_fMotionFrame, 0.25f), 2184u);
	struct
	{
		float m_fAverage;
		oCVec3 m_v3Force, m_v3Bias;
		char const* m_szWhy;
	} const cases[] = {
		{0.25f, oCVec3(1.f, 2.f, 3.f), oCVec3(0.5f, 0.f, 0.25f), "about one point in fifteen"},
		{0.01f, oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 0.f, 0.f), "an average below dt: every point"},
		{0.25f, oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), "zero force still draws"},
		{0.f, oCVec3(1.f, 1.f, 1.f), oCVec3(0.f, 0.f, 0.f), "an average of 0 kicks nothing"},
		{-1.f, oCVec3(1.f, 1.f, 1.f), oCVec3(0.f, 0.f, 0.f), "nor does a negative one"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		auto& s = oTestNewRecord<oC3dTrailEffectorRandomForceSettings>();
		s.m_fAverageTime = c.m_fAverage;
		s.m_v3Force = c.m_v3Force;
		// The bias goes in one lower in Y, for example (0.5, -1, 0.25), and must be stored as
		// (0.5, 0, 0.25). The replay below uses the case's own bias, so a setter that kept the -1
		// would fail it.
		s._UiSetForceBias(c.m_v3Bias - oCVec3(0.f, 1.f, 0.f)); // a negative component is raised to 0
		oSMotionTank tank(60, oCVec3(0.f, 0.f, 0.f));
		// Two generators with the same seed: the effector uses one, and the loop below replays its
		// draws on the other.
		oCRandom own(9), expected(9);
		RunOnce(s, tank.m_oTank, oCMatrix4::Identity, c_fMotionFrame, &own);
		unsigned const k = oC3dTrailEffectorRandomForce::ComputeThreshold(c_fMotionFrame, c.m_fAverage);
		unsigned kicks = 0;
		for (unsigned i = 0; i < 60; ++i)
		{
			oCVec3 want(0.f, 0.f, 0.f);
			// The replay has to draw in the effector's order: one value per point to decide, then
			// the kick's values before the next point. One draw too many or too few shifts the
			// points that follow.
			if (expected.GetValue() < k)
			{
				++kicks;
				want = oCRandVec3::GetAround(expected, c.m_v3Force, c.m_v3Bias);
			}
			// The points start at rest, so the speed is the kick itself. It is not multiplied by
			// dt; the frame time only sets how often a kick happens.
			oTestExpectNearVec(tank.Point(i).m_v3Speed, want);
		}
		// Equal seeds also pin the draws that leave no mark on a speed: the three of a kick with
		// zero force, and the one per point when the average is 0 or negative.
		EXPECT_EQ(own.GetSeed(), expected.GetSeed()) << "one draw per point, three more per kick";
		// An average of 0.01 is shorter than the frame of about 0.0167, so the chance is over 1
		// and no draw may miss.
		if (c.m_fAverage == 0.01f)
		{
			EXPECT_EQ(kicks, 60u);
		}
		// The threshold is 0 here, and no unsigned draw is below it.
		if (c.m_fAverage <= 0.f)
		{
			EXPECT_EQ(kicks, 0u);
		}
		oISerializable::DestroyObject(&s);
	}
}

TEST_F(TrailMotionEffectors, ForcesAndSpeedsOfOneUpdate)
{
	// One effector class with its settings, the matrix of the effect, and the state of one point
	// before and after a single update.
	struct oSCase
	{
		oIMetaClass const* m_pClass;
		std::function<void(oISerializable&)> m_fnSet;
		oCMatrix4 m_oMatrix;
		oCVec3 m_v3Pos, m_v3Speed; // the point before
		oCVec3 m_v3WantPos, m_v3WantSpeed;
		char const* m_szWhy;
	};
	// Half a second tells a force from a speed: forces come out halved, while the constant speed
	// and the speed norm are reached in full.
	float const dt = 0.5f;
	oCVec3 const o(0.f, 0.f, 0.f);
	// Apart from noise, these effectors change the speed and leave the position alone. The pulls
	// do not weaken with distance: factor 3 at distance 2 gives 3 * 0.5 = 1.5, and factor 2 at
	// distance 3 from the axis gives 1. The norm case scales (3, 4, 0), of length 5, by 2/5 to
	// (1.2, 1.6, 0).
	oSCase const cases[] = {
		{oCTRegisterClass<oC3dTrailEffectorConstantSpeedSetting>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_v3Speed = oCVec3(1.f, 0.f, 0.f); }, QuarterTurn(), o,
			oCVec3(5.f, 5.f, 5.f), o, oCVec3(1.f, 0.f, 0.f), "constant speed ignores a turned effect"},
		{oCTRegisterClass<oC3dTrailEffectorConstantSpeedSetting>::MetaClass(),
			[](oISerializable& s) {
				// The quarter turn takes X to Y, so the same speed ends along Y. The case before
				// leaves the flag at its default and stays along X.
				oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_v3Speed = oCVec3(1.f, 0.f, 0.f);
				oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_bRelativeToEmitMatrix = true;
			},
			QuarterTurn(), o, oCVec3(5.f, 5.f, 5.f), o, oCVec3(0.f, 1.f, 0.f), "relative: the effect's turn turns it"},
		{oCTRegisterClass<oC3dTrailEffectorSpeedNormSetting>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorSpeedNormSetting>(s).m_fNorm = 2.f; },
			oCMatrix4::Identity, o, oCVec3(3.f, 4.f, 0.f), o, oCVec3(1.2f, 1.6f, 0.f), "speed norm rescales"},
		{oCTRegisterClass<oC3dTrailEffectorSpeedNormSetting>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorSpeedNormSetting>(s).m_fNorm = 2.f; },
			oCMatrix4::Identity, o, o, o, o, "a still point stays still"},
		{oCTRegisterClass<oC3dTrailEffectorForceFieldSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorForceFieldSettings>(s).UiSetForceDir(oCVec3(2.f, 0.f, -10.f)); }, QuarterTurn(), o,
			oCVec3(1.f, 0.f, 0.f), o, oCVec3(2.f, 0.f, -5.f), "force field adds F dt"},
		{oCTRegisterClass<oC3dTrailEffectorForceFieldSettings>::MetaClass(),
			[](oISerializable& s) {
				// The force gives (2, 0, 0) * 0.5 = (1, 0, 0), which the matrix turns to (0, 1,
				// 0).
				oTestAs<oC3dTrailEffectorForceFieldSettings>(s).UiSetForceDir(oCVec3(2.f, 0.f, 0.f));
				oTestAs<oC3dTrailEffectorForceFieldSettings>(s).m_bRelativeToEmitMatrix = true;
			},
			QuarterTurn(), o, o, o, oCVec3(0.f, 1.f, 0.f), "relative: through the matrix"},
		{oCTRegisterClass<oC3dTrailEffectorGravityPointSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorGravityPointSettings>(s).m_fForceFactor = 3.f; }, oCMatrix4::Identity, oCVec3(2.f, 0.f, 0.f), o,
			oCVec3(2.f, 0.f, 0.f), oCVec3(-1.5f, 0.f, 0.f), "gravity point attracts"},
		{oCTRegisterClass<oC3dTrailEffectorGravityPointSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorGravityPointSettings>(s).m_v3PointPosition = oCVec3(1.f, 0.f, 0.f); }, QuarterTurn(2.f, oCVec3(0.f, 0.f, 4.f)),
			oCVec3(0.f, 2.f, 4.f), o, oCVec3(0.f, 2.f, 4.f), oCVec3(0.f, 0.f, -1.f), "on the point: along -Z, scaled by the matrix's Z"},
		{oCTRegisterClass<oC3dTrailEffectorGravityAxisSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorGravityAxisSettings>(s).m_fForceFactor = 2.f; }, oCMatrix4::Identity, oCVec3(3.f, 7.f, 0.f), o,
			oCVec3(3.f, 7.f, 0.f), oCVec3(-1.f, 0.f, 0.f), "gravity axis pulls across the axis only"},
		{oCTRegisterClass<oC3dTrailEffectorGravityAxisSettings>::MetaClass(), [](oISerializable&) {}, oCMatrix4::Identity, oCVec3(0.f, -4.f, 0.f), o,
			oCVec3(0.f, -4.f, 0.f), oCVec3(0.f, 0.f, -0.5f), "on the axis: along -Z"},
		{oCTRegisterClass<oC3dTrailEffectorNoiseSettings>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorNoiseSettings>(s).m_fFactor = 0.f; },
			oCMatrix4::Identity, oCVec3(0.3f, 0.6f, 0.9f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.3f, 0.6f, 0.9f), oCVec3(1.f, 0.f, 0.f),
			"noise of factor 0 moves nothing, the speed untouched"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The object is created from its meta class, so one loop serves all the classes. The cast
		// holds because the table lists trail effector settings only.
		auto& s = static_cast<oI3dTrailEffectorSetting&>(*oISerializable::CreateObjectOfClass(*c.m_pClass));
		c.m_fnSet(s);
		// Point 1 is then overwritten with the state of the case; point 0 keeps its place at the
		// origin and is not checked.
		oSMotionTank tank(2);
		tank.Point(1).m_v3Pos = c.m_v3Pos;
		tank.Point(1).m_v3Speed = c.m_v3Speed;
		RunOnce(s, tank.m_oTank, c.m_oMatrix, dt);
		oTestExpectNearVec(tank.Point(1).m_v3Pos, c.m_v3WantPos);
		oTestExpectNearVec(tank.Point(1).m_v3Speed, c.m_v3WantSpeed);
		oISerializable::DestroyObject(&s);
	}
	{
		SCOPED_TRACE("noise moves the position along the curl of three fields");
		auto& s = oTestNewRecord<oC3dTrailEffectorNoiseSettings>();
		s.m_fFactor = 2.f;
		oSMotionTank tank(2);
		oCVec3 const p(0.3f, 0.6f, 0.9f);
		tank.Point(1).m_v3Pos = p;
		RunOnce(s, tank.m_oTank, oCMatrix4::Identity, dt);
		// One noise function serves as three fields: the first is sampled 100 further along X, the
		// second 100 further along Y, the third in place. The factor of 2 scales the samples, and
		// dt scales the differences between them.
		float const x = oCPerlinNoise3d::Noise(p.m_fX + 100.f, p.m_fY, p.m_fZ) * 2.f;
		float const y = oCPerlinNoise3d::Noise(p.m_fX, p.m_fY + 100.f, p.m_fZ) * 2.f;
		float const z = oCPerlinNoise3d::Noise(p.m_fX, p.m_fY, p.m_fZ) * 2.f;
		oTestExpectNearVec(tank.Point(1).m_v3Pos, p + oCVec3((z - y) * dt, (x - z) * dt, (y - x) * dt));
		// Guards the comparison above: if the noise were 0 here, an effector that did nothing
		// would pass it.
		EXPECT_NE(tank.Point(1).m_v3Pos, p);
		oISerializable::DestroyObject(&s);
	}
}

TEST_F(TrailMotionEffectors, EverySettingsClassRoundTripsOldDataLoadsAndBadValuesAreRefused)
{
	// Each row has a function that fills a new record and one that checks the loaded one. The
	// values differ from the defaults where they can, so a field that was not stored shows up.
	oSTestTrailSettingsCase const cases[] = {
		{oCTRegisterClass<oC3dTrailEffectorConstantSpeedSetting>::MetaClass(),
			[](oISerializable& s) {
				oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_v3Speed = oCVec3(1.f, 2.f, 3.f);
				oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_bRelativeToEmitMatrix = true;
			},
			[](oISerializable const& s) {
				auto const& c = static_cast<oC3dTrailEffectorConstantSpeedSetting const&>(s);
				EXPECT_EQ(c.m_v3Speed, oCVec3(1.f, 2.f, 3.f));
				EXPECT_TRUE(c.m_bRelativeToEmitMatrix);
			}},
		{oCTRegisterClass<oC3dTrailEffectorSpeedNormSetting>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorSpeedNormSetting>(s).m_fNorm = 5.f; },
			[](oISerializable const& s) { EXPECT_EQ(static_cast<oC3dTrailEffectorSpeedNormSetting const&>(s).m_fNorm, 5.f); }},
		{oCTRegisterClass<oC3dTrailEffectorRandomForceSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& r = oTestAs<oC3dTrailEffectorRandomForceSettings>(s);
				r.m_fAverageTime = 0.5f;
				r.m_v3Force = oCVec3(1.f, 0.f, 0.f);
				// No component is negative, so the setter's raise to 0 does not alter the value
				// and it can be compared exactly after loading.
				r._UiSetForceBias(oCVec3(0.f, 2.f, 0.f));
			},
			[](oISerializable const& s) {
				auto const& r = static_cast<oC3dTrailEffectorRandomForceSettings const&>(s);
				EXPECT_EQ(r.m_fAverageTime, 0.5f);
				EXPECT_EQ(r.m_v3Force, oCVec3(1.f, 0.f, 0.f));
				EXPECT_EQ(r._UiGetForceBias(), oCVec3(0.f, 2.f, 0.f));
			}},
		{oCTRegisterClass<oC3dTrailEffectorNoiseSettings>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorNoiseSettings>(s).m_fFactor = 3.f; },
			[](oISerializable const& s) {
				auto const& n = static_cast<oC3dTrailEffectorNoiseSettings const&>(s);
				EXPECT_EQ(n.m_fFactor, 3.f);
				EXPECT_TRUE(n.m_bActive) << "saved inactive, loads active";
			}},
		{oCTRegisterClass<oC3dTrailEffectorForceFieldSettings>::MetaClass(),
			[](oISerializable& s) {
				// The field is written directly here, while the update test goes through
				// UiSetForceDir.
				oTestAs<oC3dTrailEffectorForceFieldSettings>(s).m_v3ForceDir = oCVec3(0.f, 0.f, -9.f);
				oTestAs<oC3dTrailEffectorForceFieldSettings>(s).m_bRelativeToEmitMatrix = true;
			},
			[](oISerializable const& s) {
				auto const& f = static_cast<oC3dTrailEffectorForceFieldSettings const&>(s);
				EXPECT_EQ(f.m_v3ForceDir, oCVec3(0.f, 0.f, -9.f));
				EXPECT_TRUE(f.m_bRelativeToEmitMatrix);
			}},
		{oCTRegisterClass<oC3dTrailEffectorGravityPointSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& g = oTestAs<oC3dTrailEffectorGravityPointSettings>(s);
				g.m_v3PointPosition = oCVec3(1.f, 2.f, 3.f);
				g.m_fForceFactor = -2.f;
				// A linear curve is worth 0.5 at life 0.5, so a factor of -2 gives -1. This checks
				// the curve and the factor together, and that a negative factor survives. The
				// tolerance allows for rounding in the curve.
				g.m_oForceOverTime.Linear();
			},
			[](oISerializable const& s) {
				auto const& g = static_cast<oC3dTrailEffectorGravityPointSettings const&>(s);
				EXPECT_EQ(g.m_v3PointPosition, oCVec3(1.f, 2.f, 3.f));
				EXPECT_NEAR(g.ForceAtLife(0.5f), -1.f, 1e-4f);
			}},
		{oCTRegisterClass<oC3dTrailEffectorGravityAxisSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& g = oTestAs<oC3dTrailEffectorGravityAxisSettings>(s);
				g.m_v3AxisPosition = oCVec3(4.f, 0.f, 0.f);
				// The axis is longer than 1 on purpose: it must come back as (0, 0, 2), not
				// normalised.
				g.m_v3Axis = oCVec3(0.f, 0.f, 2.f);
				g.m_fForceFactor = 0.5f;
			},
			[](oISerializable const& s) {
				auto const& g = static_cast<oC3dTrailEffectorGravityAxisSettings const&>(s);
				EXPECT_EQ(g.m_v3AxisPosition, oCVec3(4.f, 0.f, 0.f));
				EXPECT_EQ(g.m_v3Axis, oCVec3(0.f, 0.f, 2.f));
				// The curve was left alone, so the force at life 0.3 is the plain factor.
				EXPECT_NEAR(g.ForceAtLife(0.3f), 0.5f, 1e-4f);
			}},
	};
	// The noise class is also passed on its own as the second argument; its check is the one that
	// looks at m_bActive.
	oTestRoundTripTrailSettings(cases, oCTRegisterClass<oC3dTrailEffectorNoiseSettings>::MetaClass());
	{
		SCOPED_TRACE("the former class name at minor 0: a constant speed without the relative flag");
		// The class name in the text is not that of the record it is loaded into. The object holds
		// one bool and three floats, and the floats 0, 2 and -1 are the speed expected below. All
		// the classes are stored as version 1.0.
		std::string const old = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
								"*Class0=oISerializable[1941868](1.0)\n*Class1=oIRsSettings[79609644](1.0)<[1941868]\n"
								"*Class2=oI3dTrailEffectorSetting[290416923](1.0)<[79609644]\n"
								"*Class3=oC3dTrailEffectorForceSpeedNormSetting[297251408](1.0)<[290416923]\n"
								"*Objects=0\nObject=C3\n{\nb|(null)=1\nf|(null)=0\nf|(null)=2\nf|(null)=-1\n}\n";
		auto& c = oTestNewRecord<oC3dTrailEffectorConstantSpeedSetting>();
		// Set before loading, because a flag left alone could not be told from one reset to false
		// if it started out false.
		c.m_bRelativeToEmitMatrix = true;
		ASSERT_TRUE(oTestLoadObject(c, old, false));
		EXPECT_EQ(c.m_v3Speed, oCVec3(0.f, 2.f, -1.f));
		EXPECT_TRUE(c.m_bRelativeToEmitMatrix) << "not stored before minor 1: left as it was";
		oISerializable::DestroyObject(&c);
	}
	// Each row spoils one field and leaves the others at their defaults, so a refusal can only
	// come from that field. For vectors a single bad component must be enough: Y of the speed, X
	// of the axis.
	oSTestBadTrailSettings const bad[] = {
		{oCTRegisterClass<oC3dTrailEffectorConstantSpeedSetting>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorConstantSpeedSetting>(s).m_v3Speed.m_fY = std::nanf(""); }, "a speed that is no number"},
		{oCTRegisterClass<oC3dTrailEffectorRandomForceSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorRandomForceSettings>(s).m_fAverageTime = std::nanf(""); }, "an average time that is no number"},
		{oCTRegisterClass<oC3dTrailEffectorGravityAxisSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorGravityAxisSettings>(s).m_v3Axis.m_fX = INFINITY; }, "an infinite axis"},
		{oCTRegisterClass<oC3dTrailEffectorNoiseSettings>::MetaClass(), [](oISerializable& s) { oTestAs<oC3dTrailEffectorNoiseSettings>(s).m_fFactor = -INFINITY; },
			"an infinite noise factor"},
	};
	oTestRefuseBadTrailSettings(bad);
}
