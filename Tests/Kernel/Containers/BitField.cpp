/*
 * Checks that oCTBitField reduces a flag index modulo its flag count, drops value bits beyond that
 * count, and combines fields as sets.
 */
#include "Kernel/Containers/oBitField.h"

#include <gtest/gtest.h>

TEST(BitField, SetWrapsTheIndexIntoTheWord)
{
	struct Case
	{
		char const* why;
		unsigned index;
		uint32_t value;
	};
	Case const cases[] = {
		{"first flag", 0, 0x1u},
		{"last flag", 31, 0x80000000u},
		{"33 wraps to bit 1", 33, 0x2u},
		{"32 wraps to bit 0", 32, 0x1u},
		{"a large index stays inside the word", 0xFFFFFFFFu, 0x80000000u},
	};
	for (Case const& c : cases)
	{
		oCTBitField<32> flags;
		flags.Set(c.index, true);
		EXPECT_EQ(flags.GetValue(), c.value) << c.why;
		EXPECT_TRUE(flags.Get(c.index)) << c.why;
		// Clearing must wrap the index just as setting did, or the flag would stay behind.
		flags.Set(c.index, false);
		EXPECT_TRUE(flags.IsEmpty()) << c.why;
	}
}

TEST(BitField, NarrowFieldsDropBitsPastTheirCount)
{
	oCTBitField<5> flags(0xFFu);
	EXPECT_EQ(flags.GetValue(), 0x1Fu);
	EXPECT_EQ((~oCTBitField<5>()).GetValue(), 0x1Fu) << "the complement stays inside the five flags";
	flags.Set(7, false); // 7 % 5 = 2
	// 0x1F without bit 2 (0x04) is 0x1B, which leaves four flags.
	EXPECT_EQ(flags.GetValue(), 0x1Bu);
	EXPECT_EQ(flags.CountSet(), 4u);

	oCTBitField<64> wide;
	wide.Set(63, true);
	EXPECT_EQ(wide.GetValue(), 0x8000000000000000ull);
	wide.SetAll(true);
	EXPECT_EQ(wide.GetValue(), ~0ull);
}

TEST(BitField, SetOperations)
{
	oCTBitField<32> const a(0b1100u), b(0b0110u);
	EXPECT_EQ((a | b).GetValue(), 0b1110u);
	EXPECT_EQ((a & b).GetValue(), 0b0100u);
	EXPECT_EQ((a ^ b).GetValue(), 0b1010u);
	EXPECT_TRUE(a.Intersects(b));
	// The two share bit 2, enough for Intersects, but Contains needs all of b, and a lacks bit 1.
	EXPECT_FALSE(a.Contains(b));
	EXPECT_TRUE((a | b).Contains(a));
}
