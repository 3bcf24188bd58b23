/*
 * Checks the float, signed and unsigned intervals and the three-state boolean declared by the
 * included header. Random draws are tested over many rounds from a fixed std::srand seed, which
 * makes a failure repeatable on the same C library. Boolean logic runs through a table of cases,
 * and text output is compared as whole strings.
 */
#include "Math/oInterval.h"

#include "Kernel/oString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

TEST(MathBInterval, FloatInterval)
{
  oCFloatInterval const oInterval(2.0f, 4.0f);
  EXPECT_FALSE(oInterval.IsNull());
  EXPECT_TRUE(oCFloatInterval().IsNull());
  struct SCase { float x; float t; };
  SCase const aCases[] = {{1, 0}, {2, 0}, {3, 0.5f}, {4, 1}, {5, 1}};
  for (SCase const& c : aCases) EXPECT_EQ(oInterval.CalcClampedLerp(c.x), c.t) << c.x;
  // Equal bounds: a step instead of a NaN.
  EXPECT_EQ(oCFloatInterval(3, 3).CalcClampedLerp(3), 0.0f);
  // With no width to divide by, x at the bound gives 0 and x above it gives 1.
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
  // The expected peak depends on the seed and on enough draws to reach the top step, 2 + 2 *
  // 0.999. Changing the loop count or the seed can move it.
  EXPECT_FLOAT_EQ(fMax, 3.998f);
}

TEST(MathBInterval, IntegerIntervals)
{
  std::srand(2);
  for (int i = 0; i < 1000; ++i)
  {
    EXPECT_EQ(oCIntInterval(0, 1).GetRandom(), 0);
    int const v = oCIntInterval(-5, 5).GetRandom();
    ASSERT_GE(v, -5);
    ASSERT_LT(v, 5);
    uint32_t const u = oCUIntInterval(10, 20).GetRandom();
    ASSERT_GE(u, 10u);
    ASSERT_LT(u, 20u);
    // The widest range does not overflow.
    int const w = oCIntInterval(INT_MIN, INT_MAX).GetRandom();
    // The width here is 2^32 - 1, which does not fit in a signed int, so the offset has to be
    // computed in a wider or unsigned type.
    ASSERT_LT(w, INT_MAX);
  }
  // Empty and reversed ranges give the minimum instead of dividing by zero.
  EXPECT_EQ(oCIntInterval(3, 3).GetRandom(), 3);
  EXPECT_EQ(oCIntInterval(3, -3).GetRandom(), 3);
  EXPECT_EQ(oCUIntInterval(7, 7).GetRandom(), 7u);
  EXPECT_EQ(oCUIntInterval(7, 2).GetRandom(), 7u);
  EXPECT_TRUE(oCIntInterval().IsNull());
  EXPECT_TRUE(oCUIntInterval().IsNull());
  // Minimum 0 alone does not make an interval null; here the maximum is 1.
  EXPECT_FALSE(oCUIntInterval(0, 1).IsNull());
}

TEST(MathBInterval, TriBool)
{
  oCTriBool const oUndefined, oTrue(true), oFalse(false);
  EXPECT_EQ(oUndefined.m_eState, oCTriBool::eUndefined);
  struct SCase { oCTriBool o; bool value, fallback, bAnd, bOr; };
  SCase const aCases[] = {
    {oUndefined, true, false, false, true},  {oUndefined, false, true, false, true},
    {oUndefined, true, true, true, true},    {oUndefined, false, false, false, false},
    {oTrue, false, true, false, true},       {oTrue, true, false, true, true},
    {oFalse, true, true, false, true},       {oFalse, false, true, false, false},
  };
  for (SCase const& c : aCases)
  {
    // And combines value with the state, or with fallback when undefined: oUndefined with true and
    // false gives true && false = false, and Or gives true.
    EXPECT_EQ(c.o.ApplyAnd(c.value, c.fallback), c.bAnd) << c.o.m_eState << c.value << c.fallback;
    EXPECT_EQ(c.o.ApplyOr(c.value, c.fallback), c.bOr) << c.o.m_eState << c.value << c.fallback;
  }
  EXPECT_TRUE(oUndefined.GetOrDefault(true));
  EXPECT_FALSE(oUndefined.GetOrDefault(false));
  EXPECT_TRUE(oTrue.GetOrDefault(false));
  EXPECT_FALSE(oFalse.GetOrDefault(true));

  oCTriBool o;
  o.UiSetIsFalse(false);
  EXPECT_TRUE(o.UiGetIsFalse());
  o.UiSetIsTrue(false);
  EXPECT_TRUE(o.UiGetIsTrue());
  o.UiSetIsDefault(false);
  EXPECT_TRUE(o.UiGetIsDefault());
}

TEST(MathBInterval, TriBoolStoredStateIsChecked)
{
  for (uint32_t u : {0u, 1u, 2u}) EXPECT_TRUE(oCTriBool::IsValidValue(u));
  // Only 0, 1 and 2 are accepted; 3 tests the first value past the end and 0xFFFFFFFF the largest.
  for (uint32_t u : {3u, 7u, 0xFFFFFFFFu}) EXPECT_FALSE(oCTriBool::IsValidValue(u));
  oCTriBool o(true);
  EXPECT_FALSE(o.SetFromStored(7));
  EXPECT_TRUE(o.IsTrue());
  // Stored 0 means false, not undefined.
  EXPECT_TRUE(o.SetFromStored(0));
  EXPECT_TRUE(o.IsFalse());
  EXPECT_TRUE(o.IsValidValue());
}

TEST(MathBInterval, Text)
{
  oCTString<char> s;
  oCFloatInterval(2.0f, 4.5f).Format(s);
  oCIntInterval(-3, 7).Format(s);
  oCUIntInterval(1, 2).Format(s);
  EXPECT_STREQ(s.Sz(), "[2:4.5][-3:7][1:2]");
  oCTString<wchar_t> w;
  oCIntInterval(-3, 7).Format(w);
  // The wide text separates the bounds with a bar, the narrow text with a colon.
  EXPECT_TRUE(w.Equals(L"[-3|7]"));
}
