// String view: words, sub-views, searches, copies, replace and split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

namespace
{
	// Checks non-owning string views: how they are built and advanced, searched, compared, copied
	// out, and how Replace and Split write into owning strings. A view is a pointer and a word
	// that packs the length with two flags, bit 31 reported by IsPure and bit 30 by IsConst, and
	// several tests compare that word directly. Empty results refer to one shared empty text, so
	// pointer comparisons against c_szaEmpty are deliberate. Searches return the tail from the
	// match on or an index, with an empty view or c_uStrNotFound for a miss.
	typedef oCTStr<char> StrViewT;

	TEST(StringsView, EmptyViewsShareTheEmptyText)
	{
		StrViewT def;
		StrViewT fromEmpty("");
		EXPECT_EQ(def.GetPtr(), c_szaEmpty);
		EXPECT_EQ(c_sEmpty.GetPtr(), c_szaEmpty);
		EXPECT_EQ(fromEmpty.GetPtr(), c_szaEmpty);
		EXPECT_EQ(def._GetWord(), 0xC0000000u);
		EXPECT_EQ(c_sEmpty._GetWord(), 0xC0000000u);
		// Same pointer as the default view but without bit 30: a view built from a plain char
		// pointer is not marked constant, even when it is empty.
		EXPECT_EQ(fromEmpty._GetWord(), 0x80000000u);
		EXPECT_EQ(c_sEmptyW.GetPtr(), c_szwEmpty);
		// Both flags plus the length: "true" has 4 characters and "false" 5.
		EXPECT_EQ(c_sTrue._GetWord(), 0xC0000004u);
		EXPECT_EQ(c_sFalse._GetWord(), 0xC0000005u);
		EXPECT_EQ(oCTStrLiteral<char>("abc")._GetWord(), 0xC0000003u);
	}

	TEST(StringsView, TailsAndFlags)
	{
		StrViewT abc("abc");
		StrViewT end = abc + 3u;
		// A view moved to its end takes over the shared empty text along with its constant flag,
		// though abc itself had none.
		EXPECT_EQ(end._GetWord(), 0xC0000000u);
		EXPECT_EQ(end.GetPtr(), c_szaEmpty);
		StrViewT bc = abc + 1u;
		EXPECT_EQ(bc.GetLength(), 2u);
		EXPECT_TRUE(bc.IsPure());
		EXPECT_TRUE(bc == "bc");

		StrViewT lit = oCTStrLiteral<char>("xyz");
		StrViewT copy(lit);
		// Copying keeps the constant flag of the literal.
		EXPECT_TRUE(copy.IsConst());
		// The view part of an owning string has bit 31 clear; a copy sets it.
		oCTString<char> s("owned");
		EXPECT_FALSE(s.IsPure());
		StrViewT fromString(s);
		EXPECT_TRUE(fromString.IsPure());
		EXPECT_FALSE(fromString.IsConst());

		StrViewT walk("ab");
		// Moves the start forward and shortens the length in one step; the next move reaches the
		// end and lands on the shared empty text.
		++walk;
		EXPECT_TRUE(walk == "b");
		walk += 1u;
		EXPECT_EQ(walk.GetPtr(), c_szaEmpty);
		EXPECT_TRUE(walk.IsConst());
	}

	TEST(StringsView, Searches)
	{
		StrViewT text("abcab");
		EXPECT_EQ((text.FindLast(StrViewT("ab")).GetPtr() - text.GetPtr()), 3);
		// A needle longer than the text is a miss; a backward search must not start in front of
		// the text.
		EXPECT_EQ(StrViewT("ab").FindLast(StrViewT("abc")).GetLength(), 0u);
		// The length of the tail shows where the match is: 3 left of 5 means offset 2.
		EXPECT_EQ(text.FindFirst(StrViewT("ca")).GetLength(), 3u);
		EXPECT_EQ(text.FindFirst(StrViewT("zz"))._GetWord(), 0xC0000000u);
		EXPECT_EQ(text.FindFirst('b').GetLength(), 4u);
		EXPECT_EQ(text.FindLast('b').GetLength(), 1u);
		EXPECT_EQ(text.FindLast('z')._GetWord(), 0xC0000000u);

		struct Case
		{
			char const* text;
			char ch;
			// The rows include a match at index 0, which has to stay distinct from c_uStrNotFound.
			uint32_t first, last;
		} const cases[] = {
			{"a", 'a', 0, 0},
			{"", 'a', c_uStrNotFound, c_uStrNotFound},
			{"bcd", 'a', c_uStrNotFound, c_uStrNotFound},
			{"abc", 'a', 0, 0},
			{"aba", 'a', 0, 2},
		};
		for (Case const& c : cases)
		{
			EXPECT_EQ(StrViewT(c.text).FindFirstIndex(c.ch), c.first) << c.text;
			EXPECT_EQ(StrViewT(c.text).FindLastIndex(c.ch), c.last) << c.text;
		}
		EXPECT_EQ(StrViewT("xxABcd").FindFirstIndexInsensitive(StrViewT("abC")), 2u);
		EXPECT_EQ(StrViewT("abc").FindFirstIndexInsensitive('B'), 1u);
		// The terminator is not part of the view, so 0 is not found, unlike with oStrIChr.
		EXPECT_EQ(StrViewT("abc").FindFirstIndexInsensitive(char(0)), c_uStrNotFound);
		EXPECT_EQ(StrViewT("abcab").FindFirstIndex(StrViewT("ab")), 0u);
	}

	TEST(StringsView, EqualityOfPartViewsAndTerminatedTexts)
	{
		// Both views end before the third character, where the texts differ, so they are equal.
		StrViewT a("abc", 2u), b("abd", 2u);
		EXPECT_TRUE(a.Equals(b));
		EXPECT_FALSE(a == "ab"); // the terminated comparison runs to the terminators
		EXPECT_TRUE(StrViewT("ab") == "ab");
		EXPECT_TRUE(StrViewT("x") != StrViewT("y"));
	}

	TEST(StringsView, Endings)
	{
		EXPECT_TRUE(StrViewT("file.png").EndsWith(StrViewT(".png")));
		EXPECT_FALSE(StrViewT("png").EndsWith(StrViewT(".png")));
		EXPECT_TRUE(StrViewT("FILE.PNG").EndsWithInsensitive(StrViewT(".png")));
		// With no last character to look at, the length has to be checked before reading.
		EXPECT_FALSE(StrViewT("").EndsWith('a'));
		EXPECT_TRUE(StrViewT("ba").EndsWith('a'));
	}

	TEST(StringsView, ComparisonsWithoutCase)
	{
		struct
		{
			char const* m_szText;
			char const* m_szOther;
			// Equality implies the other two. The UTF-8 row differs by 0xA9 - 0x89 = 32, the same
			// distance as between ASCII cases, so folding has to check for letters first.
			bool m_bEquals, m_bStarts, m_bEnds;
			char const* m_szWhy;
		} const cases[] = {
			{"Textures", "textures", true, true, true, "ASCII letters fold"},
			{"ui/Icons/A.png", "UI/icons", false, true, false, "a start"},
			{"ui/Icons/A.png", "a.PNG", false, false, true, "an end"},
			{"abc", "abcd", false, false, false, "a longer text is never part of a shorter one"},
			{"", "", true, true, true, "empty texts"},
			{"\xC3\xA9", "\xC3\x89", false, false, false, "only ASCII letters fold, not UTF-8 ones"},
			{"a[", "A{", false, false, false, "'[' and '{' are 32 apart but are no letters"},
		};
		for (auto const& c : cases)
		{
			StrViewT const text(c.m_szText), other(c.m_szOther);
			EXPECT_EQ(text.EqualsInsensitive(other), c.m_bEquals) << c.m_szWhy;
			EXPECT_EQ(text.StartsWithInsensitive(other), c.m_bStarts) << c.m_szWhy;
			EXPECT_EQ(text.EndsWithInsensitive(other), c.m_bEnds) << c.m_szWhy;
		}
	}

	TEST(StringsView, CopyTo)
	{
		char buffer[4] = {'x', 'x', 'x', 'x'};
		// The size includes the terminator, so three characters fill all four elements.
		EXPECT_TRUE(StrViewT("abc").CopyTo(buffer, 4));
		EXPECT_STREQ(buffer, "abc");
		// Too small a buffer gets what fits, still terminated: two characters and a zero, with
		// false as the result.
		EXPECT_FALSE(StrViewT("abc").CopyTo(buffer, 3));
		EXPECT_STREQ(buffer, "ab");
	}

	TEST(StringsView, ReplaceAppends)
	{
		struct Case
		{
			// After a match the search resumes behind it: in "aaa" the first two become "b" and
			// the last 'a' is copied, giving "ba".
			char const *text, *from, *to, *expected;
		} const cases[] = {
			{"a-b-c", "-", "+", "a+b+c"},
			{"aaa", "aa", "b", "ba"}, // occurrences do not overlap
			{"abc", "", "X", "abc"},  // an empty needle replaces nothing
			{"", "a", "b", ""},
			{"abab", "ab", "", ""},
			{"xyz", "xyzw", "q", "xyz"},
		};
		for (Case const& c : cases)
		{
			// The prefix proves that Replace appends to the output instead of overwriting it.
			oCTString<char> out("pre:");
			StrViewT(c.text).Replace(StrViewT(c.from), StrViewT(c.to), out);
			EXPECT_STREQ(out.GetPtr(), (std::string("pre:") + c.expected).c_str()) << c.text;
		}
	}

	TEST(StringsView, Split)
	{
		struct Case
		{
			char const* text;
			// When true, n separators give n + 1 parts, so an empty text yields one empty part;
			// when false, empty parts are left out and it yields none.
			bool keepEmpty;
			std::vector<std::string> expected;
		} const cases[] = {
			{"a,,b", false, {"a", "b"}},
			{"a,,b", true, {"a", "", "b"}},
			{"a,", false, {"a"}},
			{"a,", true, {"a", ""}},
			{"", false, {}},
			{"", true, {""}},
			{",a", false, {"a"}},
			{",a", true, {"", "a"}},
		};
		for (Case const& c : cases)
		{
			oCTVector<oCTString<char>> parts;
			// This entry must be gone afterwards: Split replaces the vector's contents.
			parts.Add() = "stale";
			StrViewT(c.text).Split(',', parts, c.keepEmpty);
			// Stops the test on a mismatch, since the loop below indexes both lists by the same
			// count.
			ASSERT_EQ(parts.GetLength(), c.expected.size()) << c.text;
			for (unsigned i = 0; i < parts.GetLength(); ++i) EXPECT_STREQ(parts[i].GetPtr(), c.expected[i].c_str());
		}
		// The view may be one of the vector's own strings.
		oCTVector<oCTString<char>> self;
		self.Add() = "x;y";
		// The text being split belongs to an element of the vector that receives the parts, so it
		// has to survive until the last part is taken.
		self[0].Split(';', self);
		ASSERT_EQ(self.GetLength(), 2u);
		EXPECT_STREQ(self[1].GetPtr(), "y");
	}

	TEST(StringsView, CodepointCounts)
	{
		StrViewT text("h\xC3\xA9llo"); // héllo
		EXPECT_EQ(text.ComputeCodepointsCount(), 5u);
		// Two codepoints take 1 + 2 = 3 bytes.
		EXPECT_EQ(text.ComputeLengthForCodepointsCount(2), 3u);
		EXPECT_TRUE(text.ContainsMoreCodepointsThan(4));
		// The comparison is strict: five codepoints are not more than 5.
		EXPECT_FALSE(text.ContainsMoreCodepointsThan(5));
		oCTStr<wchar_t> wide(L"abc");
		EXPECT_EQ(wide.ComputeLengthForCodepointsCount(7), 3u);
	}

	TEST(StringsView, BinaryTextStartingWithZeroKeepsItsPointer)
	{
		char const bytes[3] = {0, 'a', 'b'};
		// With an explicit length, a leading zero is data; the view must not be turned into the
		// shared empty text.
		StrViewT v(bytes, 3u);
		EXPECT_EQ(v.GetPtr(), bytes);
		oCTString<char> s;
		s.EncodeSimple16(v);
		// Two letters per byte, low half first: 0 gives "aa", 0x61 gives "bg" and 0x62 gives "cg".
		EXPECT_STREQ(s.GetPtr(), "aabgcg");
	}

	TEST(StringsView, FromStandardString)
	{
		std::string s("std");
		StrViewT v(s);
		EXPECT_EQ(v.GetLength(), 3u);
		EXPECT_TRUE(v == "std");
	}
} // namespace
