// The trail appearance effectors: point records in and out of each update
// (age ratios at and past their ends, fades with and without a duration,
// sizes that never compound, UV offsets with and without draws), each
// effector's first values on the head, and every settings class through
// both formats with bad values refused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Trails/oTrailAppearanceEffectors.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Support/TestSerialization.h"
#include "TrailTestSupport.h"

namespace
{
	// The runtime of a settings record, destroyed with it.
	template <class S>
	struct oSEffectorRig
	{
		// The rig owns this record and makes it before any effector exists, so a test can fill in
		// its fields first.
		S& m_oSettings = oTestNewRecord<S>();
		oI3dTrailEffector* m_pEffector = nullptr;
		oCMatrix4 m_oMatrix = oCMatrix4::Identity;
		oSTime m_oTime;

		~oSEffectorRig()
		{
			// The effector goes before its record. OnSettingsChanged() takes no arguments, so the
			// effector has to reach the record by itself and must not outlive it.
			oIRsRuntime::Destroy(m_pEffector);
			oISerializable::DestroyObject(&m_oSettings);
		}
		oI3dTrailEffector& Effector()
		{
			// The runtime is created at the first call, so whatever a test sets between declaring
			// the rig and its first Effector() or Update() is in the record by then. Later calls
			// return the same effector.
			if (!m_pEffector)
				m_pEffector = static_cast<oI3dTrailEffector*>(m_oSettings.CreateRuntimeInstance());
			return *m_pEffector;
		}
		void Update(oCTrailTank& tank, float dt = 1.f / 60.f)
		{
			// Time advances before the context is built. The context is given the addresses of the
			// rig's matrix and time, so a new one is made for each update and dropped after it.
			m_oTime.Increment(dt);
			oCTrailEffectorCtx const context(nullptr, &m_oMatrix, &m_oTime);
			Effector().UpdateTank(tank, context);
		}
	};

	// A trail of two points of those lives (life time lifeTime, age age).
	oCTrail& TwoPoints(oCTrailTank& tank, float life0, float life1, float lifeTime = 1.f, float age = 0.f)
	{
		oCTrail& trail = *tank.AddTrail();
		trail.m_fLifeTime = lifeTime;
		trail.m_fAge = age;
		// One record serves both points: the second keeps the initial size of 1.5 and differs from
		// the first in its life and in lying one unit along X.
		oCTrailPoint p;
		p.m_fLife = life0;
		p.SetInitSize(1.5f);
		trail.InsertLastPoint(p);
		p.m_fLife = life1;
		p.m_v3Pos = oCVec3(1.f, 0.f, 0.f);
		trail.InsertLastPoint(p);
		return trail;
	}


} // namespace

class TrailAppearanceEffectors : public oCParticleTest
{
protected:
	void TearDown() override
	{
		// The library is a global that outlives the test, so it is emptied after each one, before
		// the base fixture's own teardown.
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailAppearanceEffectors, ColorAlphaAndUvFollowTheAgeRatio)
{
	// The age ratio is 1 - life / life time, clamped to 0..1. A life of 0.5 out of 2 gives 0.75,
	// where the default colour ramp, falling from opaque red to transparent black, reads 0.25 in
	// red and alpha. A life of -0.25 would give 1.25 and is held at 1; a life of 3 out of 1 would
	// give -2 and is held at 0.
	struct
	{
		float m_fLife, m_fLifeTime;
		oCColor m_oRamp; // the default colour ramp there
		float m_fAlpha;  // an alpha curve falling from 1 to 0
		char const* m_szWhy;
	} const cases[] = {
		{0.f, 1.f, oCColor(0.f, 0.f, 0.f, 0.f), 0.f, "life 0 takes the ramps at 1: transparent black"},
		{-0.25f, 1.f, oCColor(0.f, 0.f, 0.f, 0.f), 0.f, "a dead point also at 1"},
		{1.f, 1.f, oCColor(1.f, 0.f, 0.f, 1.f), 1.f, "a newborn point at 0"},
		{3.f, 1.f, oCColor(1.f, 0.f, 0.f, 1.f), 1.f, "more life than the life time: still 0"},
		{0.5f, 2.f, oCColor(0.25f, 0.f, 0.f, 0.25f), 0.25f, "three quarters through"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTrailTank tank;
		oCTrail& trail = TwoPoints(tank, c.m_fLife, c.m_fLife, c.m_fLifeTime);
		// This ramp runs first on purpose: it leaves red in the points, and the check after the
		// alpha ramp relies on finding that red unchanged.
		oSEffectorRig<oC3dTrailEffectorColorRampSettings> ramp;
		ramp.Update(tank);
		oTestExpectNearColor(trail.m_aPoints[0].m_oColor, c.m_oRamp);
		oSEffectorRig<oC3dTrailEffectorAlphaRampSettings> alpha;
		alpha.m_oSettings.m_oAlphaOverTime.LinearInv();
		alpha.Update(tank);
		EXPECT_NEAR(trail.m_aPoints[1].m_oColor.m_fA, c.m_fAlpha, 1e-5f);
		EXPECT_NEAR(trail.m_aPoints[1].m_oColor.m_fR, c.m_oRamp.m_fR, 1e-5f) << "the alpha ramp writes alpha only";
		oSEffectorRig<oC3dTrailEffectorUvRampSettings> uv;
		// Only U gets a rising curve; V keeps its default, which reads 1 at each ratio tested
		// here. With random draws left off, U takes the low end of the range and V the high end:
		// at ratio 0.75, U is 0.75 + 0.25 = 1 and V is 1 + 0.5 = 1.5.
		uv.m_oSettings.m_oUOffsetOverTime.Linear();
		uv.m_oSettings.m_oRandomRange = oCFloatInterval(0.25f, 0.5f);
		uv.Update(tank);
		// The alpha curve falls as the ratio rises, so 1 - alpha gives back the age ratio, which
		// is what the linear U curve reads.
		EXPECT_NEAR(trail.m_aPoints[0].m_fUOffset, (1.f - c.m_fAlpha) + 0.25f, 1e-5f) << "U: its curve plus the minimum";
		EXPECT_NEAR(trail.m_aPoints[0].m_fVOffset, 1.f + 0.5f, 1e-5f) << "V: its curve plus the maximum";
	}
}

TEST_F(TrailAppearanceEffectors, UvDrawsTwoValuesAPointFromTheGenerator)
{
	oCTrailTank tank;
	oCTrail& trail = TwoPoints(tank, 1.f, 1.f);
	oSEffectorRig<oC3dTrailEffectorUvRampSettings> uv;
	uv.m_oSettings.m_bRandom = true;
	uv.m_oSettings.m_oRandomRange = oCFloatInterval(-1.f, 1.f);
	// The effector draws from this generator in place of the shared one, so draws made elsewhere
	// cannot shift the sequence. It is declared after the rig, and the rig's destructor therefore
	// runs when the generator is already gone; no update may follow this scope.
	oCRandom own(77);
	uv.Effector().SetRandom(&own);
	// A twin with the same seed replays the sequence the effector is expected to use.
	oCRandom expected(77);
	uv.Update(tank);
	for (unsigned i = 0; i < 2; ++i)
	{
		// Separate statements fix the order of the draws: U and then V of point 0, then U and V of
		// point 1. Inside one expression the compiler could choose the order.
		float const u = expected.GetFloat(-1.f, 1.f);
		float const v = expected.GetFloat(-1.f, 1.f);
		// Both points are newborn and both default curves read 1 there, so 1 is added to each
		// draw.
		EXPECT_FLOAT_EQ(trail.m_aPoints[i].m_fUOffset, u + 1.f);
		EXPECT_FLOAT_EQ(trail.m_aPoints[i].m_fVOffset, v + 1.f);
	}
	// Equal seeds after four draws show that the effector took no extra value whose result went
	// unused.
	EXPECT_EQ(own.GetSeed(), expected.GetSeed()) << "two draws per point, no more";
}

TEST_F(TrailAppearanceEffectors, FadeWithAgeAndSizeRamp)
{
	// A fed trail has an age from 0 up and reads its curve at age / duration: 1 / 2 = 0.5. A trail
	// let go counts down from -1, so -1.5 means 0.5 s since release and reads 1 - 0.5 / 2 = 0.75.
	// At -4 the release is 3 s old, 1 - 3 / 2 is negative, and the result is clamped to 0. Without
	// a positive duration nothing is divided and the sign of the age decides.
	struct
	{
		float m_fDuration, m_fAge, m_fAlpha;
		char const* m_szWhy;
	} const fades[] = {
		{2.f, 1.f, 0.5f, "started 1 s ago: the curve at 0.5"},
		{2.f, -1.5f, 0.75f, "let go 0.5 s ago: the curve at 0.75"},
		{2.f, 5.f, 1.f, "long fed: clamped at 1"},
		{2.f, -4.f, 0.f, "long gone: clamped at 0"},
		{0.f, 0.f, 1.f, "no duration, fed: shown at once"},
		{0.f, -1.f, 0.f, "no duration, let go: hidden at once"},
		{-1.f, 3.f, 1.f, "a negative duration counts as none"},
	};
	for (auto const& c : fades)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTrailTank tank;
		oCTrail& fed = TwoPoints(tank, 1.f, 1.f, 1.f, c.m_fAge);
		oCTrail& empty = *tank.AddTrail();
		empty.m_fAge = c.m_fAge;
		// A value that none of the cases yields, so any write to the empty trail would show.
		empty.m_fAlpha = 0.125f;
		oSEffectorRig<oC3dTrailEffectorFadeWithAgeSettings> fade;
		fade.m_oSettings.m_fFadeDuration = c.m_fDuration;
		fade.Update(tank);
		EXPECT_NEAR(fed.m_fAlpha, c.m_fAlpha, 1e-5f);
		EXPECT_FLOAT_EQ(empty.m_fAlpha, 0.125f) << "a trail without points is skipped";
	}
	{
		SCOPED_TRACE("size factor 2 against the size at emission, every update");
		oCTrailTank tank;
		oCTrail& trail = TwoPoints(tank, 1.f, 0.5f);
		oSEffectorRig<oC3dTrailEffectorSizeRampSettings> size;
		size.m_oSettings.m_fSizeFactor = 2.f;
		// Each update starts from the initial size: 1.5 * 2 = 3 however often it runs. Multiplying
		// the current size instead would reach 12 after three updates.
		for (int i = 0; i < 3; ++i)
			size.Update(tank);
		EXPECT_FLOAT_EQ(trail.m_aPoints[0].m_fSize, 3.f);
		// This point is half way through its life and has the same size, because the default size
		// curve reads 1 there too.
		EXPECT_FLOAT_EQ(trail.m_aPoints[1].m_fSize, 3.f);
		EXPECT_FLOAT_EQ(trail.m_aPoints[0].m_fInitSize, 1.5f);
	}
}

TEST_F(TrailAppearanceEffectors, InitGivesTheHeadItsFirstValues)
{
	oCTrailGraphic3dObject object;
	// The blocks below share this head, so each one finds the colour and size that the earlier
	// ones left.
	oCTrailEmitPoint& head = *object.AddEmitPoint(1.f, 1.f);
	head.m_oPoint.SetInitSize(0.5f);
	{
		oSEffectorRig<oC3dTrailEffectorColorRampSettings> ramp;
		ramp.Effector().Init(head);
		// A new head is at age ratio 0, the opaque red end of the default ramp.
		oTestExpectNearColor(head.m_oPoint.m_oColor, oCColor(1.f, 0.f, 0.f, 1.f));
	}
	{
		oSEffectorRig<oC3dTrailEffectorColorConstantSettings> constant;
		constant.m_oSettings.m_oColor = oCColor(0.f, 0.5f, 1.f, 0.25f);
		// The flag is cleared before Effector() first runs, so the runtime is created from an
		// inactive record.
		constant.m_oSettings.m_bActive = false;
		constant.Effector().OnSettingsChanged();
		EXPECT_FALSE(constant.Effector().m_bActive) << "the active flag as the base takes it";
		// Init() writes the head's colour even though the effector is inactive.
		constant.Effector().Init(head);
		oTestExpectNearColor(head.m_oPoint.m_oColor, oCColor(0.f, 0.5f, 1.f, 0.25f));
		oCTrailTank tank;
		oCTrail& trail = TwoPoints(tank, 0.f, 1.f);
		constant.Update(tank);
		// The update leaves the points at the white they were created with, not at the constant
		// colour.
		oTestExpectNearColor(trail.m_aPoints[0].m_oColor, oCColor(1.f, 1.f, 1.f, 1.f));
	}
	{
		oSEffectorRig<oC3dTrailEffectorAlphaRampSettings> alpha;
		alpha.m_oSettings.m_oAlphaOverTime.LinearInv();
		// Alpha is cleared first so that the 1 checked below can only come from Init().
		head.m_oPoint.m_oColor.m_fA = 0.f;
		alpha.Effector().Init(head);
		EXPECT_FLOAT_EQ(head.m_oPoint.m_oColor.m_fA, 1.f);
	}
	{
		oSEffectorRig<oC3dTrailEffectorSizeRampSettings> size;
		size.m_oSettings.m_fSizeFactor = 3.f;
		size.Effector().Init(head);
		// The head's initial size of 0.5 times the factor 3, with the default curve reading 1.
		EXPECT_FLOAT_EQ(head.m_oPoint.m_fSize, 1.5f);
	}
}

TEST_F(TrailAppearanceEffectors, EverySettingsClassRoundTripsAndBadValuesAreRefused)
{
	// Each row gives a class, a change to make to a record and a check of what was loaded. The
	// checks go through the curve getters as well as the plain fields, so a curve that loses its
	// keys is noticed.
	oSTestTrailSettingsCase const cases[] = {
		{oCTRegisterClass<oC3dTrailEffectorColorRampSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorColorRampSettings>(s).m_oColorOverTime.SetOrInsertAt(0.5f, oCColor(0.f, 1.f, 0.f, 1.f)); },
			[](oISerializable const& s) {
				auto const& r = static_cast<oC3dTrailEffectorColorRampSettings const&>(s);
				oTestExpectNearColor(r.ColorAtLife(0.5f), oCColor(0.f, 1.f, 0.f, 1.f));
				EXPECT_EQ(r.m_oColorOverTime.GetValidRangeMin(), 0.f);
			}},
		{oCTRegisterClass<oC3dTrailEffectorColorConstantSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorColorConstantSettings>(s).m_oColor = oCColor(0.f, 0.f, 1.f, 0.5f); },
			[](oISerializable const& s) { oTestExpectNearColor(static_cast<oC3dTrailEffectorColorConstantSettings const&>(s).m_oColor, oCColor(0.f, 0.f, 1.f, 0.5f)); }},
		{oCTRegisterClass<oC3dTrailEffectorAlphaRampSettings>::MetaClass(),
			[](oISerializable& s) { oTestAs<oC3dTrailEffectorAlphaRampSettings>(s).m_oAlphaOverTime.Linear(); },
			[](oISerializable const& s) { EXPECT_NEAR(static_cast<oC3dTrailEffectorAlphaRampSettings const&>(s).GetAlphaAtLife(0.25f), 0.25f, 1e-4f); }},
		{oCTRegisterClass<oC3dTrailEffectorFadeWithAgeSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& f = oTestAs<oC3dTrailEffectorFadeWithAgeSettings>(s);
				f.m_oAlphaOverAge.LinearInv();
				f.m_fFadeDuration = 3.f;
			},
			[](oISerializable const& s) {
				auto const& f = static_cast<oC3dTrailEffectorFadeWithAgeSettings const&>(s);
				EXPECT_EQ(f.m_fFadeDuration, 3.f);
				// The inverted curve reads 1 at 0, where the default fade curve reads 0, so a
				// curve left at its default would fail here.
				EXPECT_NEAR(f.GetAlphaAtAge(0.f), 1.f, 1e-4f);
			}},
		{oCTRegisterClass<oC3dTrailEffectorSizeRampSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& z = oTestAs<oC3dTrailEffectorSizeRampSettings>(s);
				z.m_oSizeOverTime.Linear();
				z.m_fSizeFactor = 4.f;
			},
			[](oISerializable const& s) {
				auto const& z = static_cast<oC3dTrailEffectorSizeRampSettings const&>(s);
				EXPECT_EQ(z.m_fSizeFactor, 4.f);
				// The getter returns the bare curve value: 0.5, not 0.5 times the factor of 4.
				EXPECT_NEAR(z.GetSizeAtLife(0.5f), 0.5f, 1e-4f);
			}},
		{oCTRegisterClass<oC3dTrailEffectorUvRampSettings>::MetaClass(),
			[](oISerializable& s) {
				auto& u = oTestAs<oC3dTrailEffectorUvRampSettings>(s);
				u.m_oVOffsetOverTime.Linear();
				u.m_oRandomRange = oCFloatInterval(-2.f, 3.f);
				u.m_bRandom = true;
			},
			[](oISerializable const& s) {
				auto const& u = static_cast<oC3dTrailEffectorUvRampSettings const&>(s);
				EXPECT_EQ(u.m_oRandomRange.m_fMin, -2.f);
				EXPECT_EQ(u.m_oRandomRange.m_fMax, 3.f);
				EXPECT_TRUE(u.m_bRandom);
				// U was left at its default curve, which reads 1, while V was made linear and
				// reads 0.5. Neither end of the random range is added by this getter.
				EXPECT_NEAR(u.GetUvAtLife(0.5f).m_fX, 1.f, 1e-4f);
				EXPECT_NEAR(u.GetUvAtLife(0.5f).m_fY, 0.5f, 1e-4f);
			}},
	};
	oTestRoundTripTrailSettings(cases);
	// These fields are written directly into the record. A NaN compares false with every bound, so
	// a plain less-than test would let it through, and an infinity passes any lower bound.
	oSTestBadTrailSettings const bad[] = {
		{oCTRegisterClass<oC3dTrailEffectorFadeWithAgeSettings>::MetaClass(),
			[](oISerializable& s) { static_cast<oC3dTrailEffectorFadeWithAgeSettings&>(s).m_fFadeDuration = std::nanf(""); }, "a fade duration that is no number"},
		{oCTRegisterClass<oC3dTrailEffectorSizeRampSettings>::MetaClass(),
			[](oISerializable& s) { static_cast<oC3dTrailEffectorSizeRampSettings&>(s).m_fSizeFactor = INFINITY; }, "an infinite size factor"},
		{oCTRegisterClass<oC3dTrailEffectorUvRampSettings>::MetaClass(),
			[](oISerializable& s) { static_cast<oC3dTrailEffectorUvRampSettings&>(s).m_oRandomRange.m_fMax = std::nanf(""); }, "a random range that is no number"},
	};
	oTestRefuseBadTrailSettings(bad);
}
