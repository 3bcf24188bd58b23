// Terminated strings, case-insensitive searches, base64, string blocks and
// the small character helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oSz.h"

namespace
{
	// Exercises terminated strings, the case-insensitive search functions, base64 and
	// double-terminated string blocks through tests that build their own inputs and share no
	// state, so they can run in any order. Larger groups of cases sit in tables whose rows are fed
	// to one loop, with the row's text printed on failure. Two kinds of check matter here:
	// EXPECT_EQ on char pointers compares addresses, while EXPECT_STREQ compares the characters.
	// Output variables are often preset to a wrong value, so that a call which forgets to write
	// them is noticed.
	typedef oCTSz<char> StrSzT;

	TEST(StringsSz, EmptyAndComparisons)
	{
		StrSzT def, fromEmpty("");
		// An address check: a default string and one built from "" must both refer to the shared
		// empty text, not to the literal passed in.
		EXPECT_EQ(def.Sz(), c_szaEmpty);
		EXPECT_EQ(fromEmpty.Sz(), c_szaEmpty);
		EXPECT_TRUE(def.IsEmpty());
		StrSzT abc("abc");
		EXPECT_TRUE(abc == "abc");
		EXPECT_TRUE(abc.EqualsN("abd", 2));
		EXPECT_TRUE(abc.EqualsInsensitive("ABC"));
		EXPECT_LT(abc.Compare("abd"), 0);
		EXPECT_EQ(abc.CompareInsensitive("ABC"), 0);
		EXPECT_TRUE(abc.IsLess(StrSzT("b")));
		EXPECT_TRUE(oCTStr<char>(abc).Equals(abc));
		EXPECT_STREQ((abc + 3u).Sz(), "");
		// Stepping onto the terminator switches to the shared empty text instead of pointing at
		// the end of "abc".
		EXPECT_EQ((abc + 3u).Sz(), c_szaEmpty);
	}

	TEST(StringsSz, SearchesAndPrefixes)
	{
		StrSzT text("the red ball");
		EXPECT_TRUE(text.StartsWith('t'));
		EXPECT_TRUE(text.StartsWith("the"));
		// The prefix is a view of three characters with " red" behind it, so the match has to stop
		// at the view's length rather than at a terminator.
		EXPECT_TRUE(text.StartsWith(oCTStr<char>("the red", 3u)));
		EXPECT_FALSE(text.StartsWith("then"));
		EXPECT_TRUE(text.Contains('b'));
		EXPECT_TRUE(text.Contains("red"));
		EXPECT_TRUE(text.ContainsInsensitive("RED"));
		EXPECT_TRUE(text.ContainsInsensitive('B'));
		EXPECT_STREQ(text.FindFirst('r').Sz(), "red ball");
		EXPECT_TRUE(text.FindFirst('z').IsEmpty());
		// An empty text holds no character that differs from 'x', so the answer is true.
		EXPECT_TRUE(StrSzT("").ContainsOnly('x'));
		EXPECT_TRUE(StrSzT("xxx").ContainsOnly('x'));
		EXPECT_FALSE(StrSzT("xyx").ContainsOnly('x'));

		struct Case
		{
			char const* request;
			bool expected;
		} const requests[] = {{" red  BALL", true}, {"red cube", false}, {"", true}, {"   ", true}, {"BALL the", true}};
		// A request matches when its space-separated words occur in the text, in whatever order or
		// case. "red cube" fails on its second word; a request without words matches.
		for (Case const& c : requests) EXPECT_EQ(text.MatchesRequestString(c.request), c.expected) << c.request;
	}

	TEST(StringsSz, FindFirstSplitEqual)
	{
		// The needle has to equal a whole item between separators, and the result is the tail
		// starting at that item. In "ab,a" the first item merely begins with "a", so the match is
		// the last one.
		EXPECT_STREQ(StrSzT("a,b,c").FindFirstSplitEqual("b", ',').Sz(), "b,c");
		EXPECT_TRUE(StrSzT("a,b,c").FindFirstSplitEqual("bc", ',').IsEmpty());
		EXPECT_STREQ(StrSzT("a").FindFirstSplitEqual("a", ',').Sz(), "a");
		EXPECT_STREQ(StrSzT("ab,a").FindFirstSplitEqual("a", ',').Sz(), "a");
	}

	TEST(StringsSz, CaseInsensitiveSearches)
	{
		char const* abc = "abc";
		EXPECT_EQ(oStrIStr(abc, "B"), abc + 1);
		EXPECT_EQ(oStrIStr(abc, "BC"), abc + 1);
		// An empty needle gives null here, whereas strstr would return the start of the text.
		EXPECT_EQ(oStrIStr(abc, ""), nullptr);
		EXPECT_EQ(oStrIStr(abc, "abcd"), nullptr);
		char const* xaby = "xaby";
		// The count limits the needle, not the text: with 2, "abx" is searched as "ab" and found
		// at offset 1.
		EXPECT_EQ(oStrNIStr(xaby, "abx", 2), xaby + 1);
		EXPECT_EQ(oStrNIStr(xaby, "abx", 0), nullptr);
		EXPECT_EQ(oStrIChr(abc, 'C'), abc + 2);
		// Searching for 0 finds the terminator, as strchr does.
		EXPECT_EQ(oStrIChr(abc, 0), abc + 3);
		EXPECT_EQ(oStrIChr(abc, 'z'), nullptr);
		wchar_t const* w = L"aBc";
		EXPECT_EQ(oStrIStr(w, L"bC"), w + 1);
		char const* file = "name.txt";
		EXPECT_EQ(oStrEndsWith(file, ".txt"), file + 4);
		EXPECT_EQ(oStrEndsWith(file, ".png"), nullptr);
	}

	TEST(StringsSz, SmallHelpers)
	{
		char dst[4];
		// Three characters plus a terminator fill dst exactly; the count excludes the terminator,
		// so the buffer needs one more element than the count.
		oStrNCpy(dst, "abcdef", 3);
		EXPECT_STREQ(dst, "abc");
		// The hash multiplies by 33 and adds the next character: 97 * 33 + 98 = 3299.
		EXPECT_EQ(oStrHashKey("ab"), uint32_t('a') * 33u + uint32_t('b'));
		EXPECT_EQ(oStrHashKey("\xFF"), 0xFFFFFFFFu); // characters are signed bytes
		EXPECT_EQ(oChrWideToAscii(wchar_t(0x1241)), 'A');
		// The byte has to widen as unsigned; where char is signed, a plain conversion of 0xE9
		// would extend the sign.
		EXPECT_EQ(oChrAsciiToWide(char(0xE9)), wchar_t(0xE9));
		EXPECT_EQ(oChrUnicodeToAscii(0xE9, '?'), char(0xE9));
		EXPECT_EQ(oChrUnicodeToAscii(0x7F, '?'), '?');
		EXPECT_EQ(oChrUnicodeToAscii(0x4E2D, '?'), '?');
		EXPECT_EQ(oChrUnicodeToAscii(0x141, '?'), 'L');
		EXPECT_EQ(oChrUnicodeToAscii(0x14A, '?'), '?'); // Eng has no plain letter
		EXPECT_FALSE(oChrIsQuote(0x2020));
		EXPECT_TRUE(oChrIsQuote(0x201E));
		EXPECT_TRUE(oBoolToString(true) == "true");
		EXPECT_TRUE(oBoolToString(false) == "false");
		EXPECT_TRUE(__oIsSpecialAddress(nullptr));
		EXPECT_TRUE(__oIsSpecialAddress(reinterpret_cast<void*>(uintptr_t(100))));
		EXPECT_TRUE(__oIsSpecialAddress(reinterpret_cast<void*>(uintptr_t(0xFEEEFEEE))));
		EXPECT_FALSE(__oIsSpecialAddress(dst));
		EXPECT_TRUE(StrSzT("abc").IsLatinPrintable());
		EXPECT_EQ(StrSzT("ab\tc").GetFirstNonLatinPrintableCharacterIndex(), 2u);
		char* name = oRtti::GetTypeName(typeid(oCTSz<char>));
		EXPECT_STREQ(name, "oCTSz<char>");
		// The name was handed out as a raw char pointer and is released through its matching
		// function, after the last read of it.
		oRtti::FreeTypeName(name);
		oCRegExp re(oCTStr<char>("a.*"));
		EXPECT_FALSE(re.IsValid());
		EXPECT_FALSE(re.Match(oCTStr<char>("abc")));
	}

	TEST(StringsSz, InlineChars)
	{
		oCTStrChars<char> c('a', 'b');
		EXPECT_EQ(c.GetLength(), 2u);
		// Bit 31 is a flag and the low bits carry the length, here 2.
		EXPECT_EQ(c._GetWord(), 0x80000002u);
		EXPECT_TRUE(c == "ab");
		c.Set('w', 'x', 'y', 'z');
		EXPECT_TRUE(c == "wxyz");
		oCTStrChars<char> copy(c);
		// The characters live inside the object, so a copy has to point at its own; sharing the
		// pointer would tie it to the lifetime and changes of c.
		EXPECT_NE(copy.GetPtr(), c.GetPtr());
		EXPECT_TRUE(copy == "wxyz");
		c.Clear();
		EXPECT_EQ(c.GetLength(), 0u);
	}

	TEST(StringsSz, Base64RoundTrips)
	{
		struct Case
		{
			// The data is a std::string because one row contains a zero byte; that row passes its
			// length explicitly, or the constructor would stop at the zero.
			std::string data, text;
		} const cases[] = {
			{"", ""},
			{"A", "QQ=="},
			{"AB", "QUI="},
			{"ABC", "QUJD"},
			{"ABCD", "QUJDRA=="},
			{std::string("\x00\xFF\x10", 3), "AP8Q"},
			{"any carnal pleas", "YW55IGNhcm5hbCBwbGVhcw=="},
		};
		for (Case const& c : cases)
		{
			uint32_t n = uint32_t(c.data.size());
			// The buffer has exactly the announced size and is filled with '#', so a character
			// left unwritten shows up in the comparison.
			std::string encoded(oBase64EncodeLengthRequired(n), '#');
			uint32_t length = 0;
			oBase64Encode(c.data.data(), n, encoded.data(), length);
			EXPECT_EQ(length, encoded.size());
			EXPECT_EQ(encoded, c.text);

			// Padding reduces the decoded size: "QQ==" is one group of 4, giving 3 - 2 = 1 byte.
			uint32_t need = oBase64DecodeLengthRequired(c.text.c_str(), uint32_t(c.text.size()));
			EXPECT_EQ(need, n);
			std::string decoded(need, '#');
			uint32_t errorPos = 0;
			EXPECT_TRUE(oBase64Decode(c.text.c_str(), uint32_t(c.text.size()), decoded.data(), length, &errorPos));
			EXPECT_EQ(length, n);
			EXPECT_EQ(decoded, c.data);
			// 0xFFFFFFFF means no error; errorPos started at 0, so the decoder must store it on
			// success as well.
			EXPECT_EQ(errorPos, 0xFFFFFFFFu);
		}
	}

	TEST(StringsSz, Base64RefusesBadText)
	{
		struct Case
		{
			char const* text;
			// The position is the offset of the first refused character, or the start of an
			// incomplete last group: "QUJDR" has one full group, so 4.
			uint32_t errorPos;
		} const cases[] = {
			{"QUI", 0}, // not a multiple of 4: never read beyond the text
			{"QUJDR", 4},
			{"QU*=", 2}, // outside the alphabet
			{"QU I", 2},
			{"Q=I=", 1}, // padding inside the text
			{"QQ==QUJD", 2},
			{"====", 0},
			{"QUJ\x80", 3},
		};
		for (Case const& c : cases)
		{
			unsigned char out[8] = {0};
			uint32_t length = 99, errorPos = 0;
			EXPECT_FALSE(oBase64Decode(c.text, uint32_t(strlen(c.text)), out, length, &errorPos)) << c.text;
			// Failure has to reset the length; 99 was put there beforehand to prove it.
			EXPECT_EQ(length, 0u) << c.text;
			EXPECT_EQ(errorPos, c.errorPos) << c.text;
		}
	}

	TEST(StringsSz, StringBlocks)
	{
		oCTSzzBlock<char> block;
		EXPECT_TRUE(block.IsEmpty());
		// Even an empty block exposes two zeros, so code that walks it finds its end at once.
		EXPECT_EQ(block.Szz()[0], 0);
		EXPECT_EQ(block.Szz()[1], 0);
		block.InsertLastString(oCTStr<char>("ab"));
		block.InsertLastString(oCTStr<char>("c"));
		// Every string keeps its own terminator and one more zero closes the block: 3 + 2 + 1 = 6.
		char const expected[] = {'a', 'b', 0, 'c', 0, 0};
		ASSERT_EQ(block.GetLength(), 6u);
		EXPECT_EQ(memcmp(block.Szz(), expected, 6), 0);
		EXPECT_EQ(oCTSzzBlock<char>::ComputeBlockLength(block.Szz()), 6u);

		oCTSzzBlock<char> other;
		other.InsertLastString(oCTStr<char>("z"));
		// The appended block starts where the closing zero of the first one was, so the lengths
		// add up to 3 + 6 - 1 = 8.
		other.InsertLastBlock(block.Szz());
		char const joined[] = {'z', 0, 'a', 'b', 0, 'c', 0, 0};
		ASSERT_EQ(other.GetLength(), 8u);
		EXPECT_EQ(memcmp(other.Szz(), joined, 8), 0);
		// The source lies in the storage that is about to grow, so it must stay readable until
		// copied. The length becomes 8 + 8 - 1 = 15.
		other.InsertLastBlock(other.Szz()); // a block appended to itself
		EXPECT_EQ(other.GetLength(), 15u);  // z, ab and c once more

		oCTSzzBlock<char> copy;
		copy.CopyFromBlock(block.Szz());
		EXPECT_EQ(copy.GetLength(), 6u);
		EXPECT_EQ(memcmp(copy.Szz(), expected, 6), 0);

		oCTSzzBlock<wchar_t> wide;
		wide.InsertLastString(oCTStr<wchar_t>(L"w"));
		// Lengths count characters, not bytes: 'w', its terminator and the closing zero.
		EXPECT_EQ(wide.GetLength(), 3u);
		EXPECT_EQ(wide.Szz()[2], 0);
	}

	TEST(StringsSz, DeviceIdText)
	{
		oCVPId id;
		id.m_u16VendorId = 0x045E;
		id.m_u16ProductId = 0xABCD;
		oCTString<char> s;
		oStringFormat(id, s);
		EXPECT_STREQ(s.GetPtr(), "[045e|abcd]");
	}

	TEST(StringsSz, NumberScanning)
	{
		// Starts false, so the first scan has to set it.
		bool ok = false;
		EXPECT_EQ(StrSzT("42").ScanInt(&ok), 42);
		EXPECT_TRUE(ok);
		EXPECT_EQ(StrSzT("ff").ScanHexaUInt(&ok), 0xFFu);
		EXPECT_TRUE(ok);
		int a = 0, b = 0;
		// The result is the number of fields converted, as with sscanf.
		EXPECT_EQ(StrSzT("3x4").Scan("%dx%d", &a, &b), 2);
		EXPECT_EQ(a * b, 12);
	}
} // namespace
