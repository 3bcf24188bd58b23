/*
 * Checks the four-lane sine, cosine, log and exp functions against the scalar standard library,
 * lane by lane. The helpers decide what counts as equal: a distance in ulps, or an absolute margin
 * for results near zero. Both tests try hand-picked vectors first, then sweep a range and add
 * mismatches into one counter, so a broken function gives one failed check instead of thousands.
 */
#include "Simd/oGenericSimd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// Difference in units in the last place (0 for equal values).
	int64_t SimdUlps(float a, float b)
	{
		int32_t ia, ib;
		std::memcpy(&ia, &a, 4);
		std::memcpy(&ib, &b, 4);
		// Negative floats sort backwards as integers, so they are mirrored below zero: -0.f
		// (0x80000000) becomes 0 and 0x80000001 becomes -1, one step from zero.
		if (ia < 0)
			ia = int32_t(0x80000000u - uint32_t(ia));
		if (ib < 0)
			ib = int32_t(0x80000000u - uint32_t(ib));
		return std::llabs(int64_t(ia) - int64_t(ib));
	}

	// Within a few ulps, or absolutely close near zero (the reduced argument
	// of a large multiple of π is not exact).
	bool SimdClose(float got, float want, int iUlps = 4, float fAbs = 1e-7f)
	{
		return SimdUlps(got, want) <= iUlps || std::fabs(got - want) <= fAbs;
	}
} // namespace

TEST(SimdGeneric, SinCos)
{
	oC4Float const aInputs[] = {
		{0.f, 1.5707964f, 3.1415927f, -1.5707964f},
		{0.5f, -0.5f, 1.f, -1.f},
		{2.f, 3.f, -4.f, 5.f},
		{10.f, -20.f, 100.f, 0.001f},
	};
	for (oC4Float const& x : aInputs)
	{
		oC4Float s = oSimdSin4(x), c = oSimdCos4(x), s2, c2;
		oSimdSinCos4(x, s2, c2);
		for (int k = 0; k < 4; ++k)
		{
			EXPECT_TRUE(SimdClose(s[k], std::sin(x[k]))) << x[k] << " sin " << s[k] << " vs " << std::sin(x[k]);
			EXPECT_TRUE(SimdClose(c[k], std::cos(x[k]))) << x[k] << " cos " << c[k] << " vs " << std::cos(x[k]);
			EXPECT_EQ(s2[k], s[k]) << x[k];
			EXPECT_EQ(c2[k], c[k]) << x[k];
		}
	}
	// A sweep: every lane on its own.
	int iBad = 0;
	for (int i = -2000; i < 2000; ++i)
	{
		oC4Float x(i * 0.01f, i * 0.0037f, i * -0.013f, i * 0.05f);
		oC4Float s = oSimdSin4(x), c = oSimdCos4(x);
		for (int k = 0; k < 4; ++k)
		{
			iBad += !SimdClose(s[k], std::sin(x[k]), 4, 2e-7f);
			iBad += !SimdClose(c[k], std::cos(x[k]), 4, 2e-7f);
		}
	}
	EXPECT_EQ(iBad, 0);
}

TEST(SimdGeneric, LogExp)
{
	float const e = 2.7182817f;
	// Zero must give NaN here, where std::log gives minus infinity, so the sweep below starts at
	// 1.
	oC4Float l = oSimdLog4(oC4Float(1.f, e, 0.f, -1.f));
	EXPECT_EQ(l.x, 0.f);
	EXPECT_NEAR(l.y, 1.f, 2e-7f);
	EXPECT_TRUE(std::isnan(l.z));
	EXPECT_TRUE(std::isnan(l.w));

	oC4Float x = oSimdExp4(oC4Float(0.f, 1.f, -1.f, 2.f));
	EXPECT_EQ(x.x, 1.f);
	EXPECT_TRUE(SimdClose(x.y, e, 2));
	EXPECT_TRUE(SimdClose(x.z, 1.f / e, 2));
	EXPECT_TRUE(SimdClose(x.w, e * e, 2));

	int iBad = 0;
	for (int i = 1; i < 4000; ++i)
	{
		oC4Float v(i * 0.001f, i * 0.37f, i * 1e-7f, i * 1e4f);
		oC4Float lg = oSimdLog4(v);
		for (int k = 0; k < 4; ++k)
			iBad += !SimdClose(lg[k], std::log(v[k]), 4, 2e-7f);
		// The last lane starts near -86.98, where exp is about 1.7e-38. An absolute margin would
		// accept almost any wrong answer there, so this check passes 0 and relies on ulps alone.
		oC4Float w(i * 0.02f - 40.f, i * 0.001f, -i * 0.002f, i * 0.0219f - 87.f);
		oC4Float ex = oSimdExp4(w);
		for (int k = 0; k < 4; ++k)
			iBad += !SimdClose(ex[k], std::exp(w[k]), 4, 0.f);
	}
	EXPECT_EQ(iBad, 0);
}
