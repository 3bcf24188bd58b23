/*
 * Compares the four-lane random generator with a plain scalar xorshift128, one scalar per lane,
 * bit for bit. The generator's state is shared by the whole program, so the start-up test has to
 * draw first, and the later tests set a seed before they compare anything.
 */
#include "Simd/oGenericSimd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
	// The scalar xorshift128 generator.
	struct SSimdScalarXorshift128
	{
		uint32_t x, y, z, w;
		// One seed fills all four words. A seed of 0 would yield only zeros, so the seeds used
		// here are non-zero.
		explicit SSimdScalarXorshift128(uint32_t s) : x(s), y(s), z(s), w(s) {}
		uint32_t Next()
		{
			// Must be taken before x is overwritten. With seed 1, t = 1 ^ 2048 = 2049 and the
			// first result is 1 ^ (2049 ^ 8) = 2056.
			uint32_t t = x ^ (x << 11);
			x = y;
			y = z;
			z = w;
			w = w ^ (w >> 19) ^ (t ^ (t >> 8));
			return w;
		}
	};

	// Draws from the engine's generator in its present state and counts the
	// lanes that differ from scalar generators started at the lanes' seeds.
	int SimdXorshiftLanesOffScalar(uint32_t const (&auSeeds)[4], int draws)
	{
		SSimdScalarXorshift128 aScalar[4] = {SSimdScalarXorshift128(auSeeds[0]), SSimdScalarXorshift128(auSeeds[1]),
			SSimdScalarXorshift128(auSeeds[2]), SSimdScalarXorshift128(auSeeds[3])};
		int iBad = 0;
		for (int i = 0; i < draws; ++i)
		{
			oC4UInt32 u = oSimdXorshiftRandUInt4();
			for (int k = 0; k < 4; ++k)
				iBad += u[k] != aScalar[k].Next();
		}
		return iBad;
	}
} // namespace

// Runs first in this program: the state is still the start-up state.
TEST(SimdXorshift, StartUpStateMatchesScalarInEveryLane)
{
	uint32_t const auSeeds[4] = {123456789u, 362436069u, 521288629u, 88675123u};
	EXPECT_EQ(SimdXorshiftLanesOffScalar(auSeeds, 1000), 0);
}

TEST(SimdXorshift, SeededLanesMatchScalar)
{
	oSimdXorshiftRandUInt4(); // whatever happened before
	oSimdXorshiftRandSetSeed(oC4UInt32(1u, 2u, 3u, 4u));
	oC4UInt32 a0 = oSimdXorshiftRandUInt4(), a1 = oSimdXorshiftRandUInt4();
	// Moves the state well past the seed, so equal draws afterwards show that seeding replaces the
	// whole state.
	for (int i = 0; i < 17; ++i)
		oSimdXorshiftRandUInt4();
	oSimdXorshiftRandSetSeed(oC4UInt32(1u, 2u, 3u, 4u));
	oC4UInt32 b0 = oSimdXorshiftRandUInt4(), b1 = oSimdXorshiftRandUInt4();
	for (int k = 0; k < 4; ++k)
	{
		EXPECT_EQ(a0[k], b0[k]);
		EXPECT_EQ(a1[k], b1[k]);
	}

	uint32_t const auSeeds[4] = {0xDEADBEEFu, 7u, 0x80000000u, 0xFFFFFFFFu};
	oSimdXorshiftRandSetSeed(oC4UInt32(auSeeds[0], auSeeds[1], auSeeds[2], auSeeds[3]));
	EXPECT_EQ(SimdXorshiftLanesOffScalar(auSeeds, 1000), 0);
}

TEST(SimdXorshift, Floats)
{
	oSimdXorshiftRandSetSeed(oC4UInt32(9u, 8u, 7u, 6u));
	SSimdScalarXorshift128 s0(9u);
	float fMin = 1.f, fMax = 0.f;
	for (int i = 0; i < 2000; ++i)
	{
		oC4Float f = oSimdXorshiftRandFloatUnit4();
		// The 23 low bits under the exponent of 1.0, minus 1.
		uint32_t uBits = (s0.Next() & 0x007FFFFFu) | 0x3F800000u;
		float fExpected;
		// The copied bits make a float in [1, 2), so subtracting 1 gives [0, 1) with steps of
		// 2^-23.
		std::memcpy(&fExpected, &uBits, 4);
		ASSERT_EQ(f.x, fExpected - 1.f);
		for (int k = 0; k < 4; ++k)
		{
			ASSERT_GE(f[k], 0.f);
			ASSERT_LT(f[k], 1.f);
			fMin = std::fmin(fMin, f[k]);
			fMax = std::fmax(fMax, f[k]);
		}
	}
	EXPECT_LT(fMin, 0.01f);
	EXPECT_GT(fMax, 0.99f);

	for (int i = 0; i < 200; ++i)
	{
		// A negative scale mirrors the range: y runs from 0 down to, but not including, -3.
		oC4Float s = oSimdXorshiftRandFloatScaled4(oC4Float(2.f, -3.f, 0.f, 10.f));
		EXPECT_TRUE(s.x >= 0.f && s.x < 2.f);
		EXPECT_TRUE(s.y <= 0.f && s.y > -3.f);
		EXPECT_EQ(s.z, 0.f);
		oC4Float b = oSimdXorshiftRandFloatBetween4(oC4Float(-1.f), oC4Float(1.f, 2.f, 3.f, 4.f));
		EXPECT_TRUE(b.x >= -1.f && b.x < 1.f);
		EXPECT_TRUE(b.w >= -1.f && b.w < 4.f);
		oC4Float d = oSimdXorshiftRandFloatNormalized3();
		EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.f, 1e-5f);
	}
}
