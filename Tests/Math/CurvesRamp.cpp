/*
 * Checks ramps, sorted lists of keys with linear interpolation between them, for float, vector and
 * colour values. The number of keys and the valid range decide how a ramp evaluates: where the
 * range is covered by the keys, it extrapolates the end segments, otherwise it holds the end
 * values. Editing, copying, clearing and reading have to keep that choice in step with the keys.
 * The storage tests cover the present layout, the older key map and streams that must be refused.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oRamp.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace
{
	// Builds a ramp through SetOrInsertAt, so the keys may be listed in any order and a repeated
	// key overwrites the earlier value.
	oCFloatRamp CurvesRampOf(std::initializer_list<std::pair<float, float>> keys)
	{
		oCFloatRamp r;
		for (auto const& k : keys)
			r.SetOrInsertAt(k.first, k.second);
		return r;
	}
} // namespace

TEST(CurvesRamp, EmptyAndConstantRamps)
{
	EXPECT_EQ(oCFloatRamp().EvalAt(3.f), 0.f);
	EXPECT_EQ(oCVec2Ramp().EvalAt(3.f), oCVec2(0.f, 0.f));
	// An empty colour ramp gives opaque white, not zero as the other two do.
	EXPECT_EQ(oCColorRamp().EvalAt(3.f), oCColor(1.f, 1.f, 1.f, 1.f));
	oCFloatRamp const one = CurvesRampOf({{0.5f, 7.f}});
	oCFloatRamp const same = CurvesRampOf({{0.f, 2.f}, {1.f, 2.f}, {2.f, 2.f}, {3.f, 2.f}, {4.f, 2.f}});
	for (float x : {-10.f, 0.f, 0.5f, 2.5f, 100.f})
	{
		EXPECT_EQ(one.EvalAt(x), 7.f);
		EXPECT_EQ(same.EvalAt(x), 2.f);
	}
}

TEST(CurvesRamp, EvaluationByKeyCountAndCover)
{
	oCFloatRamp two = CurvesRampOf({{0.f, 2.f}, {1.f, 4.f}});
	oCFloatRamp twoCov = two;
	// The keys now span the whole valid range, which switches the ramp from holding its ends to
	// extrapolating: at x = 2 it gives 2 + 2 * 2 = 6 instead of 4.
	twoCov.SetValidRange(0.f, 1.f);
	oCFloatRamp const three = CurvesRampOf({{0.f, 0.f}, {1.f, 10.f}, {2.f, 0.f}});
	oCFloatRamp threeCov = three;
	threeCov.SetValidRange(0.f, 2.f);
	oCFloatRamp const five = CurvesRampOf({{0.f, 0.f}, {1.f, 1.f}, {2.f, 4.f}, {3.f, 9.f}, {4.f, 16.f}});
	oCFloatRamp fiveCov = five;
	fiveCov.SetValidRange(0.f, 4.f);
	struct
	{
		oCFloatRamp const* ramp;
		float x, y;
	} const cases[] = {
		{&two, -1.f, 2.f},
		{&two, 0.25f, 2.5f},
		{&two, 3.f, 4.f},
		{&twoCov, 0.5f, 3.f},
		{&twoCov, 2.f, 6.f},
		{&twoCov, -1.f, 0.f},
		{&three, 1.f, 10.f},
		{&three, 1.5f, 5.f},
		{&three, 3.f, 0.f},
		{&three, -1.f, 0.f},
		{&three, 0.5f, 5.f},
		{&threeCov, 1.f, 10.f},
		{&threeCov, 3.f, -10.f},
		{&threeCov, 0.25f, 2.5f},
		{&five, 2.f, 4.f},
		{&five, 2.5f, 6.5f},
		{&five, 5.f, 16.f},
		{&five, -1.f, 0.f},
		{&five, 4.f, 16.f},
		{&fiveCov, 2.f, 4.f},
		{&fiveCov, 5.f, 23.f},
		{&fiveCov, -1.f, -1.f},
		{&fiveCov, 3.5f, 12.5f},
	};
	// Outside the keys, covered ramps continue the nearest segment. With five keys, x = 5 gives 16
	// + 7 = 23 and x = -1 gives -1; the uncovered ramp holds 16 and 0.
	for (auto const& c : cases)
		EXPECT_FLOAT_EQ(c.ramp->EvalAt(c.x), c.y) << "keys " << c.ramp->GetKeysCount() << " x " << c.x;

	// A copy re-chooses its evaluator; clearing keeps the range.
	oCFloatRamp copy(twoCov);
	EXPECT_FLOAT_EQ(copy.EvalAt(2.f), 6.f);
	copy.Clear();
	// With the keys gone the ramp must fall back to the empty result even though it was
	// extrapolating before.
	EXPECT_EQ(copy.EvalAt(2.f), 0.f);
	EXPECT_EQ(copy.GetValidRangeMax(), 1.f);
}

// EvalAtEach picks the evaluator once for a run: it gives EvalAt's value at
// every x, in order, for each kind of ramp (empty, constant, two and three
// keys covered or not, more keys).
TEST(CurvesRamp, EvalAtEachGivesEvalAtsValues)
{
	oCFloatRamp two = CurvesRampOf({{0.f, 2.f}, {1.f, 4.f}}), twoCov = two, three = CurvesRampOf({{0.f, 0.f}, {1.f, 10.f}, {2.f, 0.f}});
	oCFloatRamp threeCov = three, five = CurvesRampOf({{0.f, 0.f}, {1.f, 1.f}, {2.f, 4.f}, {3.f, 9.f}, {4.f, 16.f}});
	twoCov.SetValidRange(0.f, 1.f);
	threeCov.SetValidRange(0.f, 2.f);
	oCFloatRamp const* ramps[] = {nullptr, &two, &twoCov, &three, &threeCov, &five};
	oCFloatRamp const empty, constant = CurvesRampOf({{0.5f, 7.f}});
	float const xs[] = {-1.f, 0.f, 0.25f, 0.5f, 1.f, 1.5f, 2.f, 3.5f, 5.f};
	for (oCFloatRamp const* r : ramps)
		for (oCFloatRamp const* ramp : {r, &empty, &constant})
		{
			// The null entry only skips itself; the inner loop still goes on to the empty and
			// constant ramps.
			if (!ramp)
				continue;
			unsigned next = 0;
			ramp->EvalAtEach(xs, 9, [&](unsigned k, float y) {
				// Counting along with the callback catches a skipped, repeated or reordered index,
				// and the final count catches a run that ends early.
				EXPECT_EQ(k, next++);
				EXPECT_EQ(y, ramp->EvalAt(xs[k])) << "keys " << ramp->GetKeysCount() << " x " << xs[k];
			});
			EXPECT_EQ(next, 9u);
		}
}

TEST(CurvesRamp, VectorAndColourValues)
{
	oCVec2Ramp v;
	v.SetOrInsertAt(1.f, oCVec2(1.f, 5.f));
	v.SetOrInsertAt(3.f, oCVec2(3.f, 2.f));
	// The maximum is taken per component: 3 comes from the second key and 5 from the first.
	EXPECT_EQ(v.GetValueMax(), oCVec2(3.f, 5.f));
	EXPECT_EQ(v.EvalAt(2.f), oCVec2(2.f, 3.5f));
	// An empty ramp gives the lowest float, the starting value of a maximum search.
	EXPECT_EQ(oCVec2Ramp().GetValueMax(), oCVec2(-3.4028235e38f, -3.4028235e38f));
	EXPECT_EQ(oCFloatRamp().GetValueMax(), -3.4028235e38f);
	oCColorRamp c;
	c.SetOrInsertAt(0.f, oCColor(0.f, 0.f, 0.f, 0.f));
	c.SetOrInsertAt(1.f, oCColor(1.f, 0.5f, 0.f, 1.f));
	EXPECT_EQ(c.EvalAt(0.5f), oCColor(0.5f, 0.25f, 0.f, 0.5f));
}

TEST(CurvesRamp, EditingKeys)
{
	oCFloatRamp r = CurvesRampOf({{2.f, 1.f}, {0.f, 0.f}, {1.f, 5.f}});
	ASSERT_EQ(r.GetKeysCount(), 3u);
	EXPECT_TRUE(r.GetData().IsSorted());
	r.SetOrInsertAt(1.f, 6.f);
	// Key 1 already exists, so its value is replaced and the count stays at 3.
	EXPECT_EQ(r.GetKeysCount(), 3u);
	ASSERT_NE(r.GetValueAtKey(1.f), nullptr);
	EXPECT_EQ(*r.GetValueAtKey(1.f), 6.f);
	// Lookup needs an exact key; it does not interpolate or take a neighbour.
	EXPECT_EQ(r.GetValueAtKey(1.5f), nullptr);
	r.SetOrInsertAt(1.5f, 3.f);
	// The new key goes between 1 and 2, so it lands at index 2 without a separate sort.
	EXPECT_EQ(r.GetData()[2].m_Key, 1.5f);
	r.RemoveAt(9.f);
	// Removing an absent key changes nothing.
	EXPECT_EQ(r.GetKeysCount(), 4u);
	r.RemoveAt(1.5f);
	EXPECT_FALSE(r.HasKeyAt(1.5f));
	ASSERT_NE(r.GetData().FindByKey(2.f), nullptr);
	EXPECT_EQ(*r.GetData().FindByKey(2.f), 1.f);
	EXPECT_EQ(r.GetData().FindByKey(2.5f), nullptr);
	for (int i = 0; i < 50; ++i)
	{
		// The position is random, so only the bounds can be checked: the key values are 0, 6 and
		// 1.
		float const v = r.EvalAtRand();
		EXPECT_GE(v, 0.f);
		EXPECT_LE(v, 6.f);
	}
}

TEST(CurvesRamp, FindNearestKey)
{
	oCFloatRamp const r = CurvesRampOf({{0.f, 0.f}, {1.f, 1.f}});
	struct
	{
		float x;
		bool found;
		float key;
	} const cases[] = {{0.5f, false, 0.f}, {0.8f, true, 1.f}, {1.2f, true, 1.f}, {1.4f, false, 0.f},
		{0.2f, true, 0.f}, {-0.2f, true, 0.f}, {-0.4f, false, 0.f}, {0.3f, true, 0.f}};
	// The limit itself counts as near: 0.3 finds key 0, while 0.5 is too far from both keys.
	for (auto const& c : cases)
	{
		// The key is compared only after a hit, since its content after a miss is not part of the
		// contract.
		float key = -99.f;
		EXPECT_EQ(r.FindNearestKey(c.x, 0.3f, &key), c.found) << c.x;
		if (c.found)
		{
			EXPECT_EQ(key, c.key) << c.x;
		}
	}
	oCFloatRamp const one = CurvesRampOf({{2.f, 0.f}});
	EXPECT_TRUE(one.FindNearestKey(2.25f, 0.3f));
	EXPECT_FALSE(one.FindNearestKey(2.5f, 0.3f));
	EXPECT_FALSE(oCFloatRamp().FindNearestKey(0.f, 1.f));
	EXPECT_TRUE(CurvesRampOf({{0.f, 0.f}, {1.f, 0.f}, {3.f, 0.f}}).FindNearestKey(3.1f, 0.3f));
}

TEST(CurvesRamp, StoredFormsOldAndNew)
{
	oCFloatRamp r = CurvesRampOf({{0.f, 2.f}, {1.f, 4.f}});
	r.SetValidRange(0.f, 1.f);
	oCCurvesTestSerializer s;
	ASSERT_TRUE(r.Serialize(s));
	// A leading word, two floats for the range, the key count, then two keys of 8 bytes each: 32
	// bytes.
	EXPECT_EQ(s.m_aBytes.size(), 4u + 8u + 4u + 2u * 8u);

	for (uint16_t minor : {12, 16})
	{
		oCFloatRamp back;
		s.StartReading(1, minor);
		ASSERT_TRUE(back.Serialize(s));
		EXPECT_EQ(back.GetValidRangeMin(), 0.f);
		EXPECT_FLOAT_EQ(back.EvalAt(2.f), 6.f); // covered: extrapolates
	}
	// Before 1.12: a key map, entries put at their sorted place, range unbounded.
	oCCurvesTestSerializer old;
	// The old layout starts directly with the count, without the leading word or the range.
	old.Put(3u);
	for (auto const& k : {std::pair<float, float>{1.f, 4.f}, {0.f, 2.f}, {2.f, 0.f}})
	{
		old.Put(k.first);
		old.Put(k.second);
	}
	for (uint16_t major : {0, 1})
	{
		oCFloatRamp back;
		// A range is set beforehand to show that reading the old layout replaces it with the
		// unbounded one.
		back.SetValidRange(0.f, 1.f);
		old.StartReading(major, 11);
		ASSERT_TRUE(back.Serialize(old));
		EXPECT_EQ(back.GetValidRangeMin(), -3.4028235e38f);
		ASSERT_EQ(back.GetKeysCount(), 3u);
		EXPECT_EQ(back.GetData()[0].m_Key, 0.f);
		EXPECT_FLOAT_EQ(back.EvalAt(0.5f), 3.f);
		// The unbounded range is not covered by the keys, so the ramp holds its first value, 2.
		EXPECT_FLOAT_EQ(back.EvalAt(-5.f), 2.f);
	}
	// Colour ramps store four floats a value.
	oCColorRamp c;
	c.SetOrInsertAt(0.5f, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
	s.StartWriting();
	ASSERT_TRUE(c.Serialize(s));
	oCColorRamp cb;
	s.StartReading();
	ASSERT_TRUE(cb.Serialize(s));
	// A single key makes the ramp constant, so x = 0 gives the colour stored at 0.5.
	EXPECT_EQ(cb.EvalAt(0.f), oCColor(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(CurvesRamp, UnsortedOrBrokenKeysFromAFile)
{
	// Keys stored out of order are sorted on reading.
	oCCurvesTestSerializer s;
	// The header is written by hand: the leading word, an unbounded range and a count of four.
	s.Put(0u);
	s.Put(-3.4028235e38f);
	s.Put(3.4028235e38f);
	s.Put(4u);
	for (auto const& k : {std::pair<float, float>{3.f, 9.f}, {1.f, 1.f}, {0.f, 0.f}, {2.f, 4.f}})
	{
		s.Put(k.first);
		s.Put(k.second);
	}
	oCFloatRamp r;
	s.StartReading();
	ASSERT_TRUE(r.Serialize(s));
	EXPECT_TRUE(r.GetData().IsSorted());
	// Between keys 1 and 2 the values go from 1 to 4, so 1.5 gives 2.5; on unsorted keys the
	// search could pick the wrong segment.
	EXPECT_FLOAT_EQ(r.EvalAt(1.5f), 2.5f);
	EXPECT_FLOAT_EQ(r.EvalAt(10.f), 9.f);

	// A NaN key cannot be ordered: refused.
	s.m_aBytes[16] = 0, s.m_aBytes[17] = 0, s.m_aBytes[18] = 0xC0, s.m_aBytes[19] = 0x7F;
	// The header takes 16 bytes, so bytes 16 to 19 are the first key.
	s.StartReading();
	EXPECT_FALSE(r.Serialize(s));
	// Truncated streams and impossible counts fail.
	s.m_aBytes.resize(30);
	// The 30 bytes left hold the header and fewer than two of the four announced keys.
	s.StartReading();
	EXPECT_FALSE(r.Serialize(s));
	oCCurvesTestSerializer big;
	// The count announces over two billion keys with no data behind it.
	big.Put(0u), big.Put(0.f), big.Put(1.f), big.Put(0x7FFFFFFFu);
	big.StartReading();
	EXPECT_FALSE(r.Serialize(big));
	oCCurvesTestSerializer oldBig;
	oldBig.Put(5000000u);
	// Minor 11 selects the old layout, whose count has to be checked as well.
	oldBig.StartReading(1, 11);
	EXPECT_FALSE(r.Serialize(oldBig));
}
