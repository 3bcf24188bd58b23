// The legacy effectors on particle records, made through the class registry
// as their only users do: size with life, the old colour ramp with and
// without alpha, the old size ramp, and both ramps without a ramp.

#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleLegacyEffectors.h"

namespace
{
	// A runtime of class T from the registry, destroyed with the holder.
	template <class T>
	struct oSTLegacy
	{
		// The created object is cast to the runtime base first and then to T, and the destructor
		// hands it back through that same base. The struct owns the effector for its whole life.
		T& m_oEffector = *static_cast<T*>(static_cast<oIRsRuntime*>(oCTRegisterClass<T>::MetaClass()->CreateObject()));
		oCParticleTank m_oTank;
		oCPartEffectorCtx m_oContext;
		~oSTLegacy() { oIRsRuntime::Destroy(&m_oEffector); }
		// Only the life is set. A test that depends on a size or colour sets it through P before
		// calling Update.
		unsigned Add(float life)
		{
			unsigned const i = m_oTank.RequestParticle();
			m_oTank.GrabParticle(i).m_fLife = life;
			return i;
		}
		oCParticleTankSprite& P(unsigned i) { return m_oTank.GrabParticle(i); }
		void Update() { m_oEffector.UpdateTank(m_oTank, m_oContext); }
	};
} // namespace

TEST(ParticleLegacyEffectors, SizeWithLife)
{
	oSTLegacy<oC3dParticleModSizeWithLifeOld> legacy;
	unsigned const a = legacy.Add(2.f), b = legacy.Add(0.5f);
	legacy.Update();
	// With the factors of a new effector the half size equals the life on both axes: life 2 gives
	// (2, 2).
	EXPECT_EQ(legacy.P(a).m_v2HalfSize, oCVec2(2.f, 2.f));
	EXPECT_EQ(legacy.P(b).m_v2HalfSize, oCVec2(0.5f, 0.5f));
	legacy.m_oEffector.m_fYRatio = 0.5f;
	legacy.m_oEffector.m_fSizeFactor = 3.f;
	legacy.Update();
	// Life 2 times the size factor 3 gives a half width of 6, and the Y ratio 0.5 makes the half
	// height 3.
	EXPECT_EQ(legacy.P(a).m_v2HalfSize, oCVec2(6.f, 3.f));
}

TEST(ParticleLegacyEffectors, OldColourRamp)
{
	oCColorRamp ramp;
	ramp.SetOrInsertAt(0.f, oCColor(1.f, 0.f, 0.f, 1.f));
	ramp.SetOrInsertAt(1.f, oCColor(0.f, 0.f, 1.f, 0.f));
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bRamp, m_bWithAlpha;
		// The ramp is read at 1 minus life times life factor. Life 1 with factor 0.25 gives 0.75,
		// so red is 0.25, blue 0.75 and alpha 0.25.
		float m_fLife, m_fLifeFactor;
		oCColor m_oWant; // from (0.5, 0.5, 0.5, 0.3)
	} const cases[] = {
		{"without alpha: an earlier alpha is kept", true, false, 0.5f, 1.f, oCColor(0.5f, 0.f, 0.5f, 0.3f)},
		{"with alpha: all four", true, true, 0.5f, 1.f, oCColor(0.5f, 0.f, 0.5f, 0.5f)},
		{"the life factor measures the age: life 1 of 4", true, true, 1.f, 0.25f, oCColor(0.25f, 0.f, 0.75f, 0.25f)},
		{"a life factor of 0 reads the end", true, true, 0.5f, 0.f, oCColor(0.f, 0.f, 1.f, 0.f)},
		{"no ramp: unchanged", false, true, 0.5f, 1.f, oCColor(0.5f, 0.5f, 0.5f, 0.3f)},
	};
	for (oSCase const& c : cases)
	{
		// A new effector for each case keeps one case's ramp, flag and factor out of the next, and
		// lets the default factor be checked before it is overwritten.
		oSTLegacy<oC3dParticleEffectorColorRampOld> legacy;
		EXPECT_EQ(legacy.m_oEffector.m_fLifeFactor, 1.f) << "a new one measures lives of 1 s";
		// The effector only points at the ramp, which is a local of the test and outlives it.
		legacy.m_oEffector.m_pColorRamp = c.m_bRamp ? &ramp : nullptr;
		legacy.m_oEffector.m_bWithAlpha = c.m_bWithAlpha;
		legacy.m_oEffector.m_fLifeFactor = c.m_fLifeFactor;
		unsigned const i = legacy.Add(c.m_fLife);
		// The starting alpha of 0.3 differs from the ramp's 0.5 at half age, so a kept alpha and a
		// written one cannot be confused.
		legacy.P(i).m_oColor = oCColor(0.5f, 0.5f, 0.5f, 0.3f);
		legacy.Update();
		oCColor const got = legacy.P(i).m_oColor;
		EXPECT_NEAR(got.m_fR, c.m_oWant.m_fR, 1e-6f) << c.m_szWhy;
		EXPECT_NEAR(got.m_fG, c.m_oWant.m_fG, 1e-6f) << c.m_szWhy;
		EXPECT_NEAR(got.m_fB, c.m_oWant.m_fB, 1e-6f) << c.m_szWhy;
		EXPECT_NEAR(got.m_fA, c.m_oWant.m_fA, 1e-6f) << c.m_szWhy;
	}
}

TEST(ParticleLegacyEffectors, OldSizeRamp)
{
	oCFloatRamp ramp;
	ramp.SetOrInsertAt(0.f, 1.f);
	ramp.SetOrInsertAt(1.f, 3.f);
	oSTLegacy<oC3dParticleEffectorSizeRampOld> legacy;
	unsigned const i = legacy.Add(0.5f);
	// A size of 7 matches no value the ramp can give here, so an unwanted write would show.
	legacy.P(i).m_v2HalfSize = oCVec2(7.f, 7.f);
	legacy.Update();
	EXPECT_EQ(legacy.P(i).m_v2HalfSize, oCVec2(7.f, 7.f)) << "no ramp: unchanged";
	legacy.m_oEffector.m_pSizeRamp = &ramp;
	legacy.m_oEffector.m_fSizeFactor = 2.f;
	legacy.m_oEffector.m_fYRatio = 0.5f;
	// Halfway between the keys 1 and 3 the ramp reads 2. Times the size factor 2 that is 4, and
	// the ratio halves the height to 2. The earlier 7 plays no part: the size is replaced, not
	// scaled.
	legacy.Update();
	EXPECT_EQ(legacy.P(i).m_v2HalfSize, oCVec2(4.f, 2.f)) << "age 0.5: 2, times the size factor, the height times the ratio";
	legacy.m_oEffector.m_fLifeFactor = 0.f;
	legacy.Update();
	// At the end of the ramp the value is 3, so the width is 3 * 2 = 6 and the height 6 * 0.5 = 3.
	EXPECT_EQ(legacy.P(i).m_v2HalfSize, oCVec2(6.f, 3.f)) << "a life factor of 0 reads the ramp at 1";
}
