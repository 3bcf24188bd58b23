/*
 * Checks the interval types and the three-state boolean through their visible results: null tests,
 * clamped interpolation, random draws, fallback logic, stored values and text. The scalar and
 * color tests seed the global std::rand state before drawing, so their outcome does not depend on
 * which tests ran earlier. Vector draws are also tested with a generator passed in by the caller.
 * Scalar draws must stay below the maximum, while the vector checks accept it.
 */
#include "Math/Geometry/oInterval.h"

#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oNoise.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

TEST(Interval, FloatInterval)
{
	oCFloatInterval const oInterval(2.0f, 4.0f);
	EXPECT_FALSE(oInterval.IsNull());
	EXPECT_TRUE(oCFloatInterval().IsNull());
	struct SCase
	{
		float x;
		float t;
	};
	// The result is (x - min) / (max - min) held to 0..1: x = 3 gives (3 - 2) / 2 = 0.5, while 1
	// and 5 clamp to 0 and 1. These values are exact in binary, so EXPECT_EQ can compare them.
	SCase const aCases[] = {{1, 0}, {2, 0}, {3, 0.5f}, {4, 1}, {5, 1}};
	for (SCase const& c : aCases) EXPECT_EQ(oInterval.CalcClampedLerp(c.x), c.t) << c.x;
	// Equal bounds: a step instead of a NaN.
	EXPECT_EQ(oCFloatInterval(3, 3).CalcClampedLerp(3), 0.0f);
	EXPECT_EQ(oCFloatInterval(3, 3).CalcClampedLerp(4), 1.0f);

	std::srand(1);
	float fMax = 0.0f;
	for (int i = 0; i < 20000; ++i)
	{
		float const f = oInterval.GetRandom();
		ASSERT_GE(f, 2.0f);
		ASSERT_LT(f, 4.0f);
		fMax = f > fMax ? f : fMax;
	}
	// 3.998 is 2 + 0.999 * 2, so the largest draw ends a thousandth of the width below the
	// maximum.
	EXPECT_FLOAT_EQ(fMax, 3.998f);
}

TEST(Interval, IntegerIntervals)
{
	std::srand(2);
	for (int i = 0; i < 1000; ++i)
	{
		// With the maximum excluded, 0 is the only possible result.
		EXPECT_EQ(oCIntInterval(0, 1).GetRandom(), 0);
		int const v = oCIntInterval(-5, 5).GetRandom();
		ASSERT_GE(v, -5);
		ASSERT_LT(v, 5);
		uint32_t const u = oCUIntInterval(10, 20).GetRandom();
		ASSERT_GE(u, 10u);
		ASSERT_LT(u, 20u);
		// The widest range does not overflow.
		int const w = oCIntInterval(INT_MIN, INT_MAX).GetRandom();
		ASSERT_LT(w, INT_MAX);
	}
	// Empty and reversed ranges give the minimum instead of dividing by zero.
	EXPECT_EQ(oCIntInterval(3, 3).GetRandom(), 3);
	EXPECT_EQ(oCIntInterval(3, -3).GetRandom(), 3);
	EXPECT_EQ(oCUIntInterval(7, 7).GetRandom(), 7u);
	EXPECT_EQ(oCUIntInterval(7, 2).GetRandom(), 7u);
	EXPECT_TRUE(oCIntInterval().IsNull());
	EXPECT_TRUE(oCUIntInterval().IsNull());
	EXPECT_FALSE(oCUIntInterval(0, 1).IsNull());
}

TEST(Interval, TriBool)
{
	oCTriBool const oUndefined, oTrue(true), oFalse(false);
	EXPECT_EQ(oUndefined.m_eState, oCTriBool::eUndefined);
	struct SCase
	{
		oCTriBool o;
		bool value, fallback, bAnd, bOr;
	};
	// A defined state overrides the fallback: oTrue with value true and fallback false gives true
	// for And, where the fallback would give false. An undefined state uses the fallback as the
	// second operand.
	SCase const aCases[] = {
		{oUndefined, true, false, false, true},
		{oUndefined, false, true, false, true},
		{oUndefined, true, true, true, true},
		{oUndefined, false, false, false, false},
		{oTrue, false, true, false, true},
		{oTrue, true, false, true, true},
		{oFalse, true, true, false, true},
		{oFalse, false, true, false, false},
	};
	for (SCase const& c : aCases)
	{
		EXPECT_EQ(c.o.ApplyAnd(c.value, c.fallback), c.bAnd) << c.o.m_eState << c.value << c.fallback;
		EXPECT_EQ(c.o.ApplyOr(c.value, c.fallback), c.bOr) << c.o.m_eState << c.value << c.fallback;
	}
	EXPECT_TRUE(oUndefined.GetOrDefault(true));
	EXPECT_FALSE(oUndefined.GetOrDefault(false));
	EXPECT_TRUE(oTrue.GetOrDefault(false));
	EXPECT_FALSE(oFalse.GetOrDefault(true));

	oCTriBool o;
	// Passing false still selects the named state, and each call replaces the state set before it.
	o.UiSetIsFalse(false);
	EXPECT_TRUE(o.UiGetIsFalse());
	o.UiSetIsTrue(false);
	EXPECT_TRUE(o.UiGetIsTrue());
	o.UiSetIsDefault(false);
	EXPECT_TRUE(o.UiGetIsDefault());
}

TEST(Interval, TriBoolStoredStateIsChecked)
{
	for (uint32_t u : {0u, 1u, 2u}) EXPECT_TRUE(oCTriBool::IsValidValue(u));
	for (uint32_t u : {3u, 7u, 0xFFFFFFFFu}) EXPECT_FALSE(oCTriBool::IsValidValue(u));
	oCTriBool o(true);
	// A rejected value must leave the old state alone. Starting from true shows this, since a
	// reset to false or undefined would fail the next check.
	EXPECT_FALSE(o.SetFromStored(7));
	EXPECT_TRUE(o.IsTrue());
	EXPECT_TRUE(o.SetFromStored(0));
	EXPECT_TRUE(o.IsFalse());
	EXPECT_TRUE(o.IsValidValue());
}

TEST(Interval, Text)
{
	oCTString<char> s;
	oCFloatInterval(2.0f, 4.5f).Format(s);
	oCIntInterval(-3, 7).Format(s);
	oCUIntInterval(1, 2).Format(s);
	// Format appends, so three calls on one string build up the whole text.
	EXPECT_STREQ(s.Sz(), "[2:4.5][-3:7][1:2]");
	oCTString<wchar_t> w;
	oCIntInterval(-3, 7).Format(w);
	EXPECT_TRUE(w.Equals(L"[-3|7]"));
}

TEST(Interval, Vec3Interval)
{
	oCVec3Interval const oDefault;
	EXPECT_EQ(oDefault.m_v3Min, oCVec3(0, 0, 0));
	EXPECT_EQ(oDefault.m_v3Max, oCVec3(1, 1, 1));
	EXPECT_FALSE(oDefault.IsNull());
	EXPECT_TRUE(oCVec3Interval(oCVec3(0, 0, 0), oCVec3(0, 0, 0)).IsNull());

	oCVec3Interval const oBox(oCVec3(-1, 2, 10), oCVec3(1, 3, 20));
	// Successive calls move on instead of repeating one vector.
	oCVec3 const v3First = oBox.GetRandom();
	bool bMoved = false;
	for (int i = 0; i < 20; ++i)
	{
		oCVec3 const v = oBox.GetRandom();
		ASSERT_GE(v.m_fX, -1.0f);
		ASSERT_LE(v.m_fX, 1.0f);
		ASSERT_GE(v.m_fY, 2.0f);
		ASSERT_LE(v.m_fY, 3.0f);
		ASSERT_GE(v.m_fZ, 10.0f);
		ASSERT_LE(v.m_fZ, 20.0f);
		// One differing draw is enough, so a chance repeat of the first vector does no harm.
		bMoved = bMoved || v != v3First;
	}
	EXPECT_TRUE(bMoved);
	// With a given generator, reproducible.
	oCRandom oA(42), oB(42);
	// Each side has its own generator with the same seed, so the evaluation order of the arguments
	// does not matter.
	EXPECT_EQ(oBox.GetRandom(oA), oBox.GetRandom(oB));
}

TEST(Interval, ColorInterval)
{
	oCColorInterval const oDefault;
	EXPECT_EQ(oDefault.m_oMin, oCColor(0, 0, 0, 0));
	EXPECT_EQ(oDefault.m_oMax, oCColor(1, 1, 1, 1));

	oCColor const oLow(0.1f, 0.5f, 0.2f, 0.0f), oHigh(0.3f, 0.9f, 0.8f, 1.0f);
	oCColorInterval const oStraight(oLow, oHigh);
	// Swapped channel by channel: the same ranges, so the same draws.
	oCColorInterval const oSwapped(oCColor(0.3f, 0.5f, 0.8f, 0.0f), oCColor(0.1f, 0.9f, 0.2f, 1.0f));
	for (int i = 0; i < 200; ++i)
	{
		// Both draws must start from the same seed, or they would use different random numbers and
		// could not be compared.
		std::srand(unsigned(i));
		oCColor const a = oStraight.GetRandom();
		std::srand(unsigned(i));
		oCColor const b = oSwapped.GetRandom();
		EXPECT_EQ(a, b);
		ASSERT_GE(a.m_fR, 0.1f);
		ASSERT_LT(a.m_fR, 0.3f);
		ASSERT_GE(a.m_fG, 0.5f);
		ASSERT_LT(a.m_fG, 0.9f);
		ASSERT_GE(a.m_fA, 0.0f);
		ASSERT_LT(a.m_fA, 1.0f);
	}
	for (unsigned uSeed = 0; uSeed < 20; ++uSeed)
	{
		std::srand(uSeed);
		bool const bOdd = (std::rand() & 1) != 0;
		std::srand(uSeed);
		// Comparing addresses shows that a reference to the interval's own member comes back, not
		// a copy. Reseeding lets the call see the number peeked at above: odd picks the minimum,
		// even the maximum.
		EXPECT_EQ(&oStraight.GetOneOrAnother(), bOdd ? &oStraight.m_oMin : &oStraight.m_oMax);
	}
}
