/*
 * Pins the two text forms of a 128-bit id and the way back from each. Format writes a braced,
 * regrouped form or a plain one with the four 32-bit values in order; Scan reads the first and
 * ScanPlain the second. A scan that fails returns false and leaves the id untouched.
 */
#include "Kernel/Hashes/oUniqueId.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(UniqueId, NullAndText)
{
	oCUniqueId oNull;
	EXPECT_TRUE(oNull.IsNull());
	oCTString<char> s;
	oNull.Format(s, true);
	EXPECT_STREQ(s.Sz(), "{00000000-0000-0000-0000-000000000000}");
	s.Clear();
	oNull.Format(s, false);
	EXPECT_STREQ(s.Sz(), "00000000-00000000-00000000-00000000");

	// Group layout: value 1; low, then high half of value 2; then the bytes of
	// values 3 and 4 in memory order.
	oCUniqueId const oId(0x01234567u, 0x89ABCDEFu, 0x33221100u, 0x77665544u);
	s.Clear();
	oId.Format(s, true);
	// 0x89ABCDEF is split into cdef and 89ab. 0x33221100 lies in little-endian memory as 00 11 22
	// 33, so 0011 forms the fourth group and 2233 begins the last.
	EXPECT_STREQ(s.Sz(), "{01234567-cdef-89ab-0011-223344556677}");
	oCTString<wchar_t> w;
	oId.Format(w, false);
	EXPECT_TRUE(w.Equals(L"01234567-89abcdef-33221100-77665544"));

	// Typed format: empty or "c..." braced, anything else plain.
	s.Clear();
	oStringFormat(oId, s);
	oStringFormat(oId, s, oCTStr<char>("p"));
	oStringFormat(oId, s, oCTStr<char>("c"));
	EXPECT_STREQ(s.Sz(), "{01234567-cdef-89ab-0011-223344556677}01234567-89abcdef-33221100-77665544"
						 "{01234567-cdef-89ab-0011-223344556677}");
}

TEST(UniqueId, ScanRoundTrips)
{
	// Repeated because some digit patterns, such as a group with leading zeros, turn up only in
	// some random ids.
	for (int i = 0; i < 50; ++i)
	{
		oCUniqueId oId;
		oId.Generate();
		ASSERT_FALSE(oId.IsNull());
		oCTString<char> sBraced, sPlain;
		oId.Format(sBraced, true);
		oId.Format(sPlain, false);
		oCUniqueId oBack, oPlainBack;
		EXPECT_TRUE(oBack.Scan(sBraced.Sz())) << sBraced.Sz();
		EXPECT_EQ(oBack, oId);
		EXPECT_TRUE(oPlainBack.ScanPlain(sPlain.Sz())) << sPlain.Sz();
		EXPECT_EQ(oPlainBack, oId);
	}
	oCUniqueId o;
	EXPECT_TRUE(o.Scan("{01234567-CDEF-89ab-0011-223344556677}"));
	EXPECT_EQ(o, oCUniqueId(0x01234567u, 0x89ABCDEFu, 0x33221100u, 0x77665544u));

	char const* const aszBad[] = {
		"01234567-cdef-89ab-0011-223344556677", // no braces
		"{01234567-cdef-89ab-223344556677}",    // a group missing
		"{01234567-cdef-89ab-0011-2233445566}", // a byte short
		"",
		"{",
		"garbage",
	};
	// Four different nonzero values, so a failing scan that cleared the id or wrote part of it
	// would show.
	oCUniqueId const oKept(1, 2, 3, 4);
	for (char const* sz : aszBad)
	{
		oCUniqueId oTry = oKept;
		EXPECT_FALSE(oTry.Scan(sz)) << sz;
		EXPECT_EQ(oTry, oKept) << sz;
	}
	// In turn: a digit short, a character too many, a space for a dash, nothing, and the braced
	// form.
	char const* const aszBadPlain[] = {"01234567-89abcdef-33221100-7766554", "01234567-89abcdef-33221100-77665544x",
		"01234567 89abcdef-33221100-77665544", "", "{00000000-0000-0000-0000-000000000000}"};
	for (char const* sz : aszBadPlain)
	{
		oCUniqueId oTry = oKept;
		EXPECT_FALSE(oTry.ScanPlain(sz)) << sz;
		EXPECT_EQ(oTry, oKept) << sz;
	}
	EXPECT_FALSE(o.Scan(nullptr));
}

TEST(UniqueId, GenerateGivesVersion4Ids)
{
	oCUniqueId oA, oB;
	oA.Generate();
	oB.Generate();
	EXPECT_NE(oA, oB);
	uint8_t au8[16];
	std::memcpy(au8, &oA, 16);
	// A version 4 id carries 4 in the high half of byte 6 and binary 10 in the top two bits of
	// byte 8, counted here in memory order.
	EXPECT_EQ(au8[6] >> 4, 4);
	EXPECT_EQ(au8[8] >> 6, 2);
	oA.SetNull();
	EXPECT_TRUE(oA.IsNull());
}
