/*
 * Checks that oCNativeUnion stores a 64-bit word together with a type tag, and that equality takes
 * both into account. The first test compares tag and word for one value of each listed type; the
 * second reads values back through the typed Get overloads, which report failure when the stored
 * type differs.
 */
#include "Kernel/Containers/oNativeUnion.h"

#include <gtest/gtest.h>

TEST(NativeUnion, EachValueKeepsItsNativeTypeId)
{
	int target = 0;
	struct Case
	{
		char const* why;
		oCNativeUnion value;
		oSNativeTypeId::EType type;
		uint64_t word;
	};
	// The words for 1.0f and 1.0 are their IEEE 754 bit patterns. A float widened to double on the
	// way in would give 0x3FF0000000000000 instead of 0x3F800000 and fail its row.
	Case const cases[] = {
		{"a default union is the null pointer", oCNativeUnion(), oSNativeTypeId::Ptr, 0},
		{"the empty payload is void", oCNativeUnion::Void, oSNativeTypeId::Void, 0},
		{"a pointer keeps its address", oCNativeUnion(static_cast<void*>(&target)), oSNativeTypeId::Ptr, uint64_t(uintptr_t(&target))},
		{"a negative int fills the word signed", oCNativeUnion(-1), oSNativeTypeId::Int, ~uint64_t(0)},
		{"unsigned", oCNativeUnion(7u), oSNativeTypeId::UInt, 7},
		{"bool true is 1", oCNativeUnion(true), oSNativeTypeId::Bool, 1},
		{"a float keeps its bits in the low half, the high half zero", oCNativeUnion(1.0f), oSNativeTypeId::Float, 0x3F800000u},
		{"double", oCNativeUnion(1.0), oSNativeTypeId::Double, 0x3FF0000000000000ull},
		{"64-bit unsigned", oCNativeUnion(0x123456789ull), oSNativeTypeId::UInt64, 0x123456789ull},
	};
	for (Case const& c : cases)
	{
		EXPECT_EQ(c.value.GetTypeId(), c.type) << c.why;
		EXPECT_EQ(c.value.GetWord(), c.word) << c.why;
	}
	EXPECT_NE(oCNativeUnion(), oCNativeUnion::Void) << "the null pointer is a value; void is none";
	EXPECT_EQ(oCNativeUnion(2.5f), oCNativeUnion(2.5f));
	EXPECT_NE(oCNativeUnion(1), oCNativeUnion(1u)) << "same word, other type";
}

TEST(NativeUnion, ReadingAnotherTypeFailsAndLeavesTheOutputAlone)
{
	oCNativeUnion const value(-12);
	int i = 0;
	EXPECT_TRUE(value.Get(i));
	EXPECT_EQ(i, -12);
	// 99 and 0.5 differ from anything -12 could convert to, so a failed Get that still wrote its
	// output would show.
	unsigned u = 99;
	EXPECT_FALSE(value.Get(u));
	EXPECT_EQ(u, 99u);
	float f = 0.5f;
	EXPECT_FALSE(value.Get(f));
	EXPECT_EQ(f, 0.5f);
	EXPECT_EQ(value.GetPtr(), nullptr) << "not a pointer: no address made of the integer";

	double d = 0;
	EXPECT_TRUE(oCNativeUnion(-0.25).Get(d));
	EXPECT_EQ(d, -0.25);
	char const* sz = nullptr;
	EXPECT_TRUE(oCNativeUnion("text").Get(sz));
	EXPECT_STREQ(sz, "text");
}
