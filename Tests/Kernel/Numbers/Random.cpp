#include "Kernel/Numbers/oRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

TEST(Random, FirstDrawsAndReproducibility)
{
	oCRandom oRandom(0);
	EXPECT_EQ(oRandom.GetValue(), 38u);
	EXPECT_EQ(oRandom.GetSeed(), 2531011u);
	// The next draws of the same generator, from the recurrence.
	uint32_t uState = 2531011u;
	for (int i = 0; i < 5; ++i)
	{
		uState = uState * 214013u + 2531011u;
		EXPECT_EQ(oRandom.GetValue(), (uState >> 16) & 0x7FFFu);
	}
	oCRandom oA(1234), oB(1234);
	for (int i = 0; i < 100; ++i) EXPECT_EQ(oA.GetValue(), oB.GetValue());
	oCRandom oOne(1);
	EXPECT_EQ(oOne.GetValue(), 41u);
}

TEST(Random, Ranges)
{
	oCRandom oRandom(7);
	bool bSawFour = false, bSawOne = false, bSawZero = false;
	for (int i = 0; i < 200000; ++i)
	{
		uint32_t const uSeed = oRandom.GetSeed();
		float const f = oRandom.GetFloat(2.0f, 4.0f);
		ASSERT_GE(f, 2.0f);
		ASSERT_LE(f, 4.0f);
		oCRandom oReplay(uSeed);
		if (oReplay.GetValue() == 32767u)
		{
			EXPECT_EQ(f, 4.0f);
			bSawFour = true;
		}
		EXPECT_EQ(oRandom.GetInt(0), 0);
		int const i1 = oRandom.GetInt(1);
		ASSERT_TRUE(i1 == 0 || i1 == 1);
		(i1 ? bSawOne : bSawZero) = true;
		float const fAround = oRandom.GetFloatAround(10.0f, 1.0f);
		ASSERT_GE(fAround, 9.0f);
		ASSERT_LE(fAround, 11.0f);
		float const fZero = oRandom.GetFloatAroundZero(3.0f);
		ASSERT_GE(fZero, -3.0f);
		ASSERT_LE(fZero, 3.0f);
	}
	EXPECT_TRUE(bSawFour);
	EXPECT_TRUE(bSawOne && bSawZero);
	oCRandom oBool(0);
	EXPECT_FALSE(oBool.GetBool()); // 38 is even
}

TEST(Random, GetIntLargeRanges)
{
	oCRandom oRandom(99);
	// Negative n no longer divides by zero.
	EXPECT_EQ(oRandom.GetInt(-1), 0);
	EXPECT_EQ(oRandom.GetInt(INT_MIN), 0);
	// n = 32767 covers the whole 15-bit output with one draw.
	oCRandom oCopy = oRandom;
	EXPECT_EQ(oRandom.GetInt(32767), static_cast<int>(oCopy.GetValue()));

	// Large n: values beyond the 15-bit output are reached, all in range, and
	// the halves are about equally likely.
	int iHigh = 0, iAbove15Bits = 0;
	int const iCount = 20000;
	for (int i = 0; i < iCount; ++i)
	{
		int const v = oRandom.GetInt(INT_MAX);
		ASSERT_GE(v, 0);
		if (v > INT_MAX / 2) ++iHigh;
		if (v > 32767) ++iAbove15Bits;
		int const w = oRandom.GetInt(100000);
		ASSERT_GE(w, 0);
		ASSERT_LE(w, 100000);
	}
	EXPECT_GT(iAbove15Bits, iCount * 9 / 10);
	EXPECT_NEAR(iHigh, iCount / 2, iCount / 20);
	// The top value of a large range is reachable.
	oCRandom oSmall(5);
	bool bTop = false;
	for (int i = 0; i < 400000 && !bTop; ++i) bTop = oSmall.GetInt(40000) == 40000;
	EXPECT_TRUE(bTop);
}

TEST(Random, RandomFloatKeepsItsState)
{
	oCRandomFloat oFloat(1.0f, 2.0f, 0);
	oCRandom oRef(0);
	for (int i = 0; i < 10; ++i) EXPECT_EQ(oFloat.Get(), oRef.GetFloat(1.0f, 2.0f));
}
