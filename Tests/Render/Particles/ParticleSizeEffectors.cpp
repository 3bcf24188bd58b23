// The size effectors on particle records: the size ramp's factors (one
// curve, a height curve, two ramps in a row), the constant size, and the
// half-size margins both report.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Particles/oParticleSizeEffectors.h"

namespace
{
	oCControlPointCurve Curve(float y0, float y1) { return oParticleLinearCurve(y0, y1); }
} // namespace

TEST(ParticleSizeEffectors, SizeRampFactors)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCControlPointCurve m_oWidth;
		// The ratio scales the height whichever curve it comes from: width 1 * 0.5 = 0.5 without a
		// height curve, 3 * 0.5 = 1.5 with one. The width is not touched by it.
		float m_fRatio;
		bool m_bHeightCurve;
		oCControlPointCurve m_oHeight;
		// The life counts down, so 1 left of 2 is age 0.5, where the curve from 0 to 2 reads 1. A
		// total of 0 is read at the end of the curve, which gives 2.
		float m_fLife, m_fTotal;
		oCVec2 m_v2Want;
	} const cases[] = {
		{"the default keeps (1, 1)", Curve(1.f, 1.f), 1.f, false, Curve(1.f, 1.f), 1.f, 2.f, oCVec2(1.f, 1.f)},
		{"width (0, 0) to (1, 2), ratio 0.5, age 0.5", Curve(0.f, 2.f), 0.5f, false, Curve(1.f, 1.f), 1.f, 2.f, oCVec2(1.f, 0.5f)},
		{"a height curve of 3 whatever the width says", Curve(0.f, 2.f), 0.5f, true, Curve(3.f, 3.f), 1.f, 2.f, oCVec2(1.f, 1.5f)},
		{"a total life of 0 reads as age 1, not a NaN", Curve(0.f, 2.f), 1.f, false, Curve(1.f, 1.f), 0.f, 0.f, oCVec2(2.f, 2.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorSizeRampSettings> rig;
		rig.m_oSettings.m_oSizeOverTime = c.m_oWidth;
		rig.m_oSettings.m_fYSizeRatio = c.m_fRatio;
		rig.m_oSettings.m_bUseYSizeCurve = c.m_bHeightCurve;
		rig.m_oSettings.m_oYSizeOverTime = c.m_oHeight;
		unsigned const i = rig.Add(c.m_fLife, c.m_fTotal);
		rig.Update();
		EXPECT_NEAR(rig.P(i).m_v2SizeFactor.m_fX, c.m_v2Want.m_fX, 1e-5f) << c.m_szWhy;
		EXPECT_NEAR(rig.P(i).m_v2SizeFactor.m_fY, c.m_v2Want.m_fY, 1e-5f) << c.m_szWhy;
		// The ramp writes the factor and leaves the half size alone. Scaling the half size on each
		// update would compound.
		EXPECT_EQ(rig.P(i).m_v2HalfSize, oCVec2(1.f, 1.f)) << "the half size stays";
	}
}

TEST(ParticleSizeEffectors, TwoRampsMultiplyWithoutCompounding)
{
	// The second rig only lends its effector, which works on the tank of the first. Its own tank
	// stays empty.
	oSTEffectorRig<oC3dParticleEffectorSizeRampSettings> a, b;
	a.m_oSettings.m_oSizeOverTime = Curve(2.f, 2.f);
	b.m_oSettings.m_oSizeOverTime = Curve(2.f, 2.f);
	unsigned const i = a.Add(1.f, 1.f);
	for (int update = 0; update < 3; ++update)
	{
		// The ramps multiply the factor they find. Without this reset the 4 of the first update
		// would become 16 in the second and 64 in the third.
		a.P(i).m_v2SizeFactor = oCVec2(1.f, 1.f); // the effect's reset before every update
		a.Update();
		b.m_pEffector->UpdateTank(a.m_oTank, b.m_oContext);
		EXPECT_EQ(a.P(i).m_v2SizeFactor, oCVec2(4.f, 4.f)) << "update " << update;
	}
}

TEST(ParticleSizeEffectors, ConstantSizeScalesANewParticleOnce)
{
	oSTEffectorRig<oC3dParticleEffectorSizeConstantSettings> rig;
	rig.m_oSettings.m_fSize = 2.f;
	unsigned const i = rig.Add(1.f, 1.f);
	// The half size is written after Add, so the call of InitNewParticle below starts from exactly
	// these values.
	rig.P(i).m_v2HalfSize = oCVec2(0.5f, 0.25f);
	rig.m_pEffector->InitNewParticle(rig.P(i));
	// If the size were applied on each update as well, five of them would take the half width from
	// 1 to 32.
	rig.Update(5);
	EXPECT_EQ(rig.P(i).m_v2HalfSize, oCVec2(1.f, 0.5f)) << "scaled at birth, then kept";
	EXPECT_EQ(rig.P(i).m_v2SizeFactor, oCVec2(1.f, 1.f));
}

TEST(ParticleSizeEffectors, HalfSizeMargins)
{
	// The margin is asked of the settings record itself, with no effector or tank. A record made
	// this way has to be given back with DestroyObject.
	oC3dParticleEffectorSizeRampSettings& ramp = oTestNewRecord<oC3dParticleEffectorSizeRampSettings>();
	EXPECT_FLOAT_EQ(ramp.ModifyParticlesHalfSizeMargin(3.f), 3.f) << "the default curve peaks at 1";
	ramp.m_oSizeOverTime = Curve(0.5f, 2.f);
	ramp.m_fYSizeRatio = 1.5f;
	EXPECT_FLOAT_EQ(ramp.ModifyParticlesHalfSizeMargin(3.f), 9.f) << "peak 2, ratio 1.5";
	ramp.m_fYSizeRatio = 0.5f;
	// The ratio concerns the height alone and the width still reaches its peak of 2, so it counts
	// as at least 1 here: 3 * 2 * 1 = 6.
	EXPECT_FLOAT_EQ(ramp.ModifyParticlesHalfSizeMargin(3.f), 6.f) << "a ratio below 1 does not shrink the margin";
	ramp.m_bUseYSizeCurve = true;
	ramp.m_oYSizeOverTime = Curve(4.f, 1.f);
	// The ratio is still 0.5 and again does not lower the result: the peaks are 2 and 4, and 3 * 4
	// = 12.
	EXPECT_FLOAT_EQ(ramp.ModifyParticlesHalfSizeMargin(3.f), 12.f) << "the larger peak of the two curves";
	ramp.m_bUseYSizeCurve = false;
	ramp.m_oSizeOverTime = Curve(-3.f, -0.5f);
	EXPECT_FLOAT_EQ(ramp.ModifyParticlesHalfSizeMargin(3.f), 1.5f) << "all negative: the largest value's size";
	oISerializable::DestroyObject(&ramp);

	oC3dParticleEffectorSizeConstantSettings& constant = oTestNewRecord<oC3dParticleEffectorSizeConstantSettings>();
	constant.m_fSize = 0.5f;
	// A constant size scales both axes, so here a value below 1 does shrink the margin: 3 * 0.5 =
	// 1.5.
	EXPECT_FLOAT_EQ(constant.ModifyParticlesHalfSizeMargin(3.f), 1.5f);
	oISerializable::DestroyObject(&constant);
}

// The block forms the ramps run on (four values at a time) against the
// one-value forms, bit for bit: every curve shape the reader takes apart,
// values on, between, below and above the samples, not numbers and
// infinities, and block lengths around the four-lane steps.
TEST(ParticleSizeEffectors, BlockFormsMatchTheOneValueFormsToTheBit)
{
	// Comparing the bytes tells -0 from 0, which == would not. Two NaNs count as the same whatever
	// their bits, and == would refuse them.
	auto const same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, 4) == 0; };
	// Runs one of the curve's preset shape methods on an empty curve and returns the result, so
	// that a preset can stand directly in the table.
	auto const shaped = [](void (oCControlPointCurve::*shape)()) {
		oCControlPointCurve c;
		(c.*shape)();
		return c;
	};
	oCControlPointCurve one;
	one.Insert(oCControlPoint(oCVec2(0.5f, 3.f), oSControlPointControl::Linear));
	// The samples are built from the points, so this comes after the last Insert.
	one.DiscretiseCurveComplete();
	oCControlPointCurve step; // a vertical step: two samples of one x
	step.Insert(oCControlPoint(oCVec2(-1.f, 0.f), oSControlPointControl::Linear));
	step.Insert(oCControlPoint(oCVec2(0.25f, 0.f), oSControlPointControl::Linear));
	// A second point at x 0.25 makes an interval of width 0, where a slope worked out by division
	// would divide by 0. The value 0.25 is among those tried below.
	step.Insert(oCControlPoint(oCVec2(0.25f, 1.f), oSControlPointControl::Linear));
	step.Insert(oCControlPoint(oCVec2(2.f, 4.f), oSControlPointControl::Linear));
	step.DiscretiseCurveComplete();
	struct oSCurveCase
	{
		char const* m_szWhy;
		oCControlPointCurve m_oCurve;
	} const curves[] = {
		{"no point: 0 everywhere", oCControlPointCurve()},
		{"one point: its value everywhere", one},
		{"a linear ramp from 0 to 2", oParticleLinearCurve(0.f, 2.f)},
		{"the inverted parable", shaped(&oCControlPointCurve::ParableInv)},
		{"the sigmoid", shaped(&oCControlPointCurve::Sigmoide)},
		{"a step over [-1, 2]: a zero-width interval", step},
	};
	// The nextafter values are the floats right beside 0, 1 and -1, where choosing the wrong
	// interval or clamping too early would show.
	std::vector<float> xs = {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::nanf(""), -0.f, 0.f,
		1.f, -1.f, 2.f, 0.25f, std::nextafter(0.f, 1.f), std::nextafter(1.f, 0.f), std::nextafter(-1.f, 0.f)};
	for (int i = -300; i <= 1300; ++i)
		xs.push_back(float(i) / 1000.f);
	for (oSCurveCase const& c : curves)
	{
		// The list is shared by the curves and keeps growing, so later curves are also read at the
		// sample positions of earlier ones.
		for (oCVec2 const& s : c.m_oCurve.m_av2Samples)
			xs.push_back(s.m_fX); // exactly on a sample
		oCCurveReader const reader(c.m_oCurve);
		// 1 and 3 stay below one step of four lanes, 4 fills it exactly, and 5 and 63 leave a
		// remainder. No length may exceed c_uBlock, the size of the output array.
		for (unsigned const n : {1u, 3u, 4u, 5u, 63u, oCCurveReader::c_uBlock})
			for (size_t start = 0; start + n <= xs.size(); start += n)
			{
				float y[oCCurveReader::c_uBlock];
				reader(xs.data() + start, y, n);
				// ASSERT leaves the test at the first difference, which avoids thousands of
				// messages from one wrong lane.
				for (unsigned k = 0; k < n; ++k)
					ASSERT_TRUE(same(y[k], reader(xs[start + k]))) << c.m_szWhy << " at x " << xs[start + k] << " in a block of " << n;
			}
	}

	// The life fractions, with the totals the one-value form guards.
	float const totals[] = {2.f, 1.f, 0.f, -1.f, 1e-8f, 1e-7f, std::nanf(""), std::numeric_limits<float>::infinity(), 3.4028235e38f, 0.3f};
	// These include a life below 0, lives greater than some of the totals, and one that is not a
	// number, so the result may lie outside 0 to 1 and must still agree.
	float const lives[] = {1.f, 0.f, -0.5f, 2.f, 1e-9f, std::nanf(""), 0.1f};
	std::vector<oCParticleTankSprite> records;
	for (float total : totals)
		for (float life : lives)
		{
			records.emplace_back();
			records.back().m_fLife = life;
			records.back().m_fTotalLife = total;
		}
	// Ten totals times seven lives make 70 records. A length of 64 takes one block and leaves 6,
	// while 1 and 7 cover all 70.
	for (unsigned const n : {1u, 4u, 7u, 64u})
		for (size_t start = 0; start + n <= records.size(); start += n)
		{
			float a[64];
			oParticleLifeFractions(records.data() + start, n, a);
			for (unsigned k = 0; k < n; ++k)
				ASSERT_TRUE(same(a[k], oParticleLifeFraction(records[start + k])))
					<< "life " << records[start + k].m_fLife << " total " << records[start + k].m_fTotalLife;
		}
}
