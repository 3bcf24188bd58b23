#include "Kernel/Numbers/oFloatRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// One bad value or one extreme at every place the four-wide pass and its
// scalar tail can see it, for counts around the width.
TEST(FloatRange, FindsTheRangeAndEveryNonFiniteValueWhereverItLies)
{
	float const nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
	struct SCase
	{
		float m_fBad;
		char const* m_szWhy;
	};
	SCase const bads[] = {{nan, "not a number"}, {inf, "+infinity"}, {-inf, "-infinity"}};
	for (size_t count : {1u, 3u, 4u, 5u, 8u, 11u, 16u, 21u, 37u})
		for (size_t at = 0; at < count; ++at)
		{
			std::vector<float> v(count);
			for (size_t i = 0; i < count; ++i)
				v[i] = float(i % 3); // 0, 1, 2, 0, ...
			v[at] = -7.5f;           // the lowest here, the highest just after it
			if (count > 1)
				v[(at + 1) % count] = 9.25f;
			float lo = 0.f, hi = 0.f;
			std::vector<float> copy(count, -1.f);
			ASSERT_TRUE(oRangeOfFinite(v.data(), count, lo, hi)) << count << " values";
			EXPECT_EQ(lo, -7.5f) << count << " values, lowest at " << at;
			EXPECT_EQ(hi, count > 1 ? 9.25f : -7.5f) << count << " values";
			ASSERT_TRUE(oCopyRangeOfFinite(copy.data(), v.data(), count, lo, hi));
			EXPECT_EQ(copy, v) << "copied whole";
			for (SCase const& bad : bads)
			{
				std::vector<float> w = v;
				w[at] = bad.m_fBad;
				EXPECT_FALSE(oRangeOfFinite(w.data(), count, lo, hi)) << bad.m_szWhy << " at " << at << " of " << count;
				EXPECT_FALSE(oCopyRangeOfFinite(copy.data(), w.data(), count, lo, hi)) << bad.m_szWhy << " at " << at << " of " << count;
			}
		}
}
