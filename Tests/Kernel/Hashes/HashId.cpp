/*
 * Pins how a name turns into a 32-bit id and how that id is printed. The CRC-32 of the characters
 * is folded into 0, after lowering the case if asked, and an empty name gives 0. The checksum
 * builder uses the same fold for a sequence of values, starting again from 0 after Clear.
 */
#include "Kernel/Hashes/oChecksum.h"
#include "Kernel/Hashes/oHashId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(HashId, BuildId)
{
	EXPECT_EQ(oCHashId::BuildId("abc", 0), 0x32C40A2Du);
	struct SCase
	{
		char const* name;
		uint32_t flags;
		uint32_t id;
	};
	// With flag 1 the three spellings share the id that "abc" has without it, so folding goes to
	// lower case.
	SCase const aCases[] = {
		{"abc", 1, 0x32C40A2Du},
		{"ABC", 1, 0x32C40A2Du},
		{"Abc", 1, 0x32C40A2Du},
		{"", 0, 0},
		{"", 1, 0},
	};
	for (SCase const& c : aCases) EXPECT_EQ(oCHashId::BuildId(c.name, c.flags), c.id) << c.name << c.flags;
	EXPECT_NE(oCHashId::BuildId("ABC", 0), 0x32C40A2Du);
	// The id is the fold of the name's CRC-32 into 0.
	EXPECT_EQ(oCHashId::BuildId("Some/Longer_Name.42", 0), _oAddCrc32(0, oCrc32("Some/Longer_Name.42", 19, 0)));
	// Case folding over names longer than one chunk.
	std::string sLong(1000, 'Q'), sLower(1000, 'q');
	EXPECT_EQ(oCHashId::BuildId(oCTStr<char>(sLong), 1), oCHashId::BuildId(oCTStr<char>(sLower), 0));
	// A name starting with a terminator is empty.
	EXPECT_EQ(oCHashId::BuildId(oCTStr<char>("\0x", 2u), 0), 0u);
}

TEST(HashId, ChecksumBuilder)
{
	oCChecksumBuilder o;
	EXPECT_TRUE(oCChecksumBuildTable::ms_bInitDone);
	EXPECT_EQ(g_au32Crc32Table[1], 0x77073096u);
	o.AddString(oCTStr<char>());
	EXPECT_EQ(o.Get(), 0u);
	// An empty buffer counts as one fold of the CRC value 0.
	o.AddBuffer("x", 0);
	EXPECT_EQ(o.Get(), _oAddCrc32(0, 0));
	o.Clear();
	o.AddUInt(5);
	o.AddString("abc");
	// AddUInt folds in the number itself, here 5, while AddString folds in the CRC-32 of its text.
	EXPECT_EQ(o.Get(), _oAddCrc32(_oAddCrc32(0, 5), 0x352441C2u));
}

TEST(HashId, NamesAndText)
{
	oCHashId const oLiteral("abc");
	EXPECT_EQ(oLiteral.GetId(), 0x32C40A2Du);
	EXPECT_TRUE(oLiteral.GetName().IsConst()); // the literal is shared
	oCHashId oInsensitive(oCTStr<char>("ABC"), oCHashId::c_uFlagIgnoreCase);
	EXPECT_EQ(oInsensitive.GetId(), 0x32C40A2Du);
	// Only the id ignores case; the stored name keeps its spelling.
	EXPECT_STREQ(oInsensitive.GetName().Sz(), "ABC");
	// The property setter is case-sensitive.
	oInsensitive.SetNameString("ABC");
	EXPECT_NE(oInsensitive.GetId(), 0x32C40A2Du);

	oCTString<char> s;
	oLiteral.Format(s);
	// The id is printed in decimal: 0x32C40A2D is 851708461.
	EXPECT_STREQ(s.Sz(), "abc(851708461)");
	oCTString<wchar_t> w;
	oLiteral.Format(w);
	EXPECT_TRUE(w.Equals(L"abc(851708461)"));
	s.Clear();
	c_oEmptyHashId.Format(s);
	EXPECT_STREQ(s.Sz(), "<empty GfxId>");
	s.Clear();
	oStringFormat(oLiteral, s);
	// Appends to the text already in s, and the format argument "x" makes no difference to the
	// empty id.
	oStringFormat(c_oEmptyHashId, s, oCTStr<char>("x"));
	EXPECT_STREQ(s.Sz(), "abc(851708461)<empty GfxId>");
	oCHashId oCleared("xyz");
	oCleared.Clear();
	EXPECT_EQ(oCleared.GetId(), 0u);
	EXPECT_TRUE(oCleared.GetName().IsEmpty());
	EXPECT_EQ(oCleared, c_oEmptyHashId);
}
