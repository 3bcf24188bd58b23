// Owning string: sharing of static text, growth, assignment, appending,
// formatting, removal and replacement, relocation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

namespace
{
	typedef oCTString<char> StrOwnT;
	typedef oCTString<wchar_t> StrOwnWT;

	TEST(StringsString, SharesStaticTextUntilFirstChange)
	{
		oCTStrLiteral<char> literal("lit");
		StrOwnT s(literal);
		// Equal pointers and capacity 0 mean that the string uses the literal's own characters.
		// The first _AddChar has to copy them into a buffer of its own, since writing in place
		// would change the literal.
		EXPECT_EQ(s.GetPtr(), literal.GetPtr());
		EXPECT_EQ(s.GetCapacity(), 0u);
		EXPECT_TRUE(s.IsConst());
		s._AddChar('!');
		EXPECT_NE(s.GetPtr(), literal.GetPtr());
		EXPECT_EQ(s.GetCapacity(), 15u);
		EXPECT_FALSE(s.IsConst());
		EXPECT_STREQ(s.GetPtr(), "lit!");
		EXPECT_STREQ(literal.GetPtr(), "lit");

		StrOwnT empty;
		EXPECT_EQ(empty.GetPtr(), c_szaEmpty);
		EXPECT_EQ(empty._GetWord(), 0x40000000u);
		StrOwnT fromEmpty("");
		// Empty terminated text has to give the same raw word as a default string, so no buffer is
		// taken for it.
		EXPECT_EQ(fromEmpty._GetWord(), 0x40000000u);
		EXPECT_EQ(fromEmpty.GetCapacity(), 0u);
	}

	TEST(StringsString, CapacityGrowsFrom15To30)
	{
		StrOwnT s;
		// The first append takes room for 15 characters; the sixteenth, at index 15, no longer
		// fits and doubles it to 30.
		uint32_t capacities[16];
		for (int i = 0; i < 16; ++i)
		{
			s._AddChar(char('a' + i));
			capacities[i] = s.GetCapacity();
		}
		EXPECT_EQ(capacities[0], 15u);
		EXPECT_EQ(capacities[14], 15u);
		EXPECT_EQ(capacities[15], 30u);
		EXPECT_STREQ(s.GetPtr(), "abcdefghijklmnop");
	}

	TEST(StringsString, CopiesOwnOrShare)
	{
		StrOwnT owned("some text");
		StrOwnT copy(owned);
		// Text in an owned buffer is copied into a new one, while a copy of shared text goes on
		// sharing it, as copyOfShared shows below.
		EXPECT_NE(copy.GetPtr(), owned.GetPtr());
		EXPECT_EQ(copy.GetCapacity(), 15u);
		EXPECT_STREQ(copy.GetPtr(), "some text");

		StrOwnT shared(oCTStrLiteral<char>("static"));
		StrOwnT copyOfShared(shared);
		EXPECT_EQ(copyOfShared.GetPtr(), shared.GetPtr());
		EXPECT_EQ(copyOfShared.GetCapacity(), 0u);

		StrOwnT assigned;
		assigned = "copied"; // a terminated text is always copied
		EXPECT_FALSE(assigned.IsConst());
		// Assigning a literal gives up the owned buffer, so the capacity returns to 0.
		assigned = oCTStrLiteral<char>("again");
		EXPECT_TRUE(assigned.IsConst());
		EXPECT_EQ(assigned.GetCapacity(), 0u);

		StrOwnT self("self");
		StrOwnT& alias = self;
		self = alias;
		EXPECT_STREQ(self.GetPtr(), "self");
		self += self;
		EXPECT_STREQ(self.GetPtr(), "selfself");
		// Source and destination are the same string. The result needs 16 characters, one more
		// than the first buffer size of 15, so the old text must still be readable while the new
		// one is built.
		self.Set(self, self);
		EXPECT_STREQ(self.GetPtr(), "selfselfselfself");
	}

	TEST(StringsString, MoveStealsTheBuffer)
	{
		StrOwnT a("a string long enough");
		// Kept to show that b takes over this very buffer. The source must not keep the pointer,
		// or both destructors would release it; it falls back to the shared empty text.
		char const* p = a.GetPtr();
		StrOwnT b(static_cast<StrOwnT&&>(a));
		EXPECT_EQ(b.GetPtr(), p);
		EXPECT_EQ(a.GetLength(), 0u);
		EXPECT_EQ(a.GetPtr(), c_szaEmpty);
	}

	TEST(StringsString, SurvivesBytewiseRelocation)
	{
		// The vector moves its elements as raw bytes, without calling their constructors, so a
		// string must not hold a pointer into itself.
		oCTVector<StrOwnT> v;
		for (int i = 0; i < 100; ++i)
		{
			// The reference is good until the next Add, which may move the elements.
			StrOwnT& s = v.Add();
			s.AddPrint("string number %d", i);
			// Every third element shares static text, so that both owned and shared strings are
			// moved.
			if (i % 3 == 0) s = oCTStrLiteral<char>("literal");
		}
		v.Remove(0);
		for (unsigned i = 0; i < v.GetLength(); ++i)
		{
			// Remove(0) has shifted the rest down by one, so index i now holds the string made for
			// i + 1.
			int n = int(i) + 1;
			std::string expected = n % 3 == 0 ? "literal" : "string number " + std::to_string(n);
			EXPECT_STREQ(v[i].GetPtr(), expected.c_str());
		}
	}

	TEST(StringsString, ConcatAndSetOfViews)
	{
		StrOwnT parts[3] = {StrOwnT("a"), StrOwnT(), StrOwnT("b")};
		StrOwnT out("old");
		// The separator goes between parts even when one is empty: a, nothing and b give a,,b. The
		// old text is replaced, so a count of 0 below leaves an empty string.
		out.Concat(',', parts, 3);
		EXPECT_STREQ(out.GetPtr(), "a,,b");
		out.Concat(',', parts, 0);
		EXPECT_EQ(out.GetLength(), 0u);
		out.Concat(',', parts, 1);
		EXPECT_STREQ(out.GetPtr(), "a");
		oCTVector<StrOwnT> v;
		v.Add() = "x";
		v.Add() = "y";
		out.Concat('+', v.GetBuffer());
		EXPECT_STREQ(out.GetPtr(), "x+y");

		oCTStr<char> a("ab"), b("cd"), c("");
		oCTStr<char> const* views[3] = {&a, &c, &b};
		out.Set(views, 3);
		EXPECT_STREQ(out.GetPtr(), "abcd");
		// views + 1 points at the empty view c, so the string is emptied.
		out.Set(views + 1, 1);
		EXPECT_EQ(out.GetLength(), 0u);
		oCTStr<char> viewArray[2] = {a, b};
		out.Set(viewArray, 2);
		EXPECT_STREQ(out.GetPtr(), "abcd");

		StrOwnT joined(oCTStr<char>(), oCTStrLiteral<char>("shared"));
		EXPECT_TRUE(joined.IsConst()); // an empty first part shares a const second part
	}

	TEST(StringsString, PrintAndAddPrint)
	{
		StrOwnT s(oCTStrLiteral<char>("static"));
		// Print replaces the text and has to leave the shared literal first, or it would write
		// into static memory.
		s.Print("%d", 7);
		EXPECT_FALSE(s.IsConst());
		EXPECT_STREQ(s.GetPtr(), "7");

		StrOwnT grow;
		grow._AddChar('x');
		ASSERT_EQ(grow.GetCapacity(), 15u);
		grow.Clear();
		grow._AddChar('>');
		std::string hundred(99, 'z');
		grow.AddPrint("%s", hundred.c_str());
		// The '>' and 99 letters make 100 characters, which do not fit in 60, so the buffer
		// doubles up to 120. The '>' must survive each growth.
		EXPECT_EQ(grow.GetLength(), 100u);
		EXPECT_EQ(grow.GetCapacity(), 120u); // 15, then 30, 60, 120
		EXPECT_EQ(grow[0], '>');
		EXPECT_EQ(grow.GetPtr()[100], 0);

		StrOwnT fits("ab");
		fits.AddPrint("%s-%d", "cd", 12);
		EXPECT_STREQ(fits.GetPtr(), "abcd-12");
	}

	TEST(StringsString, AddPrintStopsWhenTheFormatterFails)
	{
		// A narrow byte that does not convert in the C locale makes the wide
		// formatter fail at every size: the text stays as it was.
		StrOwnWT w(L"keep");
		w.AddPrint(L"%s", "\xE9");
		EXPECT_STREQ(w.GetPtr(), L"keep");
		// The wide formatter gives a negative result both for a buffer that is too small and for a
		// real error, so growing on failure needs a bound. This check catches a buffer that kept
		// on doubling.
		EXPECT_LT(w.GetCapacity(), 1024u);

		StrOwnWT ok(L"n=");
		ok.AddPrint(L"%d %ls", 5, L"wide text that needs to grow the buffer");
		EXPECT_STREQ(ok.GetPtr(), L"n=5 wide text that needs to grow the buffer");
	}

	TEST(StringsString, Hexadecimal)
	{
		struct Case
		{
			// Each row selects an overload by the type of its argument, and the text has two
			// digits per byte of that type: the uint16_t 0x1F gives 001f.
			void (*add)(StrOwnT&);
			char const* expected;
		} const cases[] = {
			{[](StrOwnT& s) { s.AddHexadecimal(uint8_t(0xAB)); }, "ab"},
			{[](StrOwnT& s) { s.AddHexadecimal(int8_t(-1)); }, "ff"},
			{[](StrOwnT& s) { s.AddHexadecimal(uint16_t(0x1F)); }, "001f"},
			{[](StrOwnT& s) { s.AddHexadecimal(0x12345u); }, "00012345"},
			{[](StrOwnT& s) { s.AddHexadecimal(uint64_t(0xDEADBEEFull)); }, "00000000deadbeef"},
			{[](StrOwnT& s) { s.AddHexadecimal(reinterpret_cast<void*>(uintptr_t(0x10))); }, "0000000000000010"},
		};
		for (Case const& c : cases)
		{
			StrOwnT s;
			c.add(s);
			EXPECT_STREQ(s.GetPtr(), c.expected);
		}
	}

	TEST(StringsString, WidthConversions)
	{
		StrOwnWT w;
		w._AddChar(char(0xE9));
		// 0xE9 is -23 as a signed char. The expected value depends on char being signed and
		// wchar_t having 32 bits.
		EXPECT_EQ(uint32_t(w[0]), 0xFFFFFFE9u); // bytes widen as signed values
		w = oCTStr<char>("ab");
		EXPECT_STREQ(w.GetPtr(), L"ab");
		StrOwnT n;
		n = oCTStr<wchar_t>(L"\x1234z");
		// Narrowing keeps the low byte: 0x1234 becomes 0x34.
		EXPECT_EQ(uint8_t(n[0]), 0x34);
		EXPECT_EQ(n[1], 'z');
	}

	TEST(StringsString, AddUtf8)
	{
		StrOwnWT w;
		uint32_t first = 0;
		// Returns the number of faulty sequences replaced. The last argument receives the place of
		// the first one, or 0xFFFFFFFF if there is none.
		EXPECT_EQ(w.AddUtf8(oCTStr<char>("\xC3\xA9t\xC3\xA9"), L'?', &first), 0u);
		EXPECT_STREQ(w.GetPtr(), L"\xE9t\xE9");
		EXPECT_EQ(first, 0xFFFFFFFFu);
		StrOwnT n;
		// C0 80 is an overlong form of zero, which UTF-8 forbids. Its two bytes count as one
		// error, found at index 1 after the a.
		EXPECT_EQ(n.AddUtf8(oCTStr<char>("a\xC0\x80"), '?', &first), 1u);
		EXPECT_EQ(first, 1u);
		EXPECT_EQ(n.AddUtf8(oCTStr<char>(), '?', &first), 0u);
	}

	TEST(StringsString, RemoveAndReplace)
	{
		StrOwnT s(oCTStrLiteral<char>("static"));
		EXPECT_EQ(s.RemoveAny('z'), 0u);
		EXPECT_TRUE(s.IsConst()); // nothing removed: still shared

		StrOwnT r("a.b.c");
		EXPECT_EQ(r.RemoveAny('.'), 2u);
		EXPECT_STREQ(r.GetPtr(), "abc");
		StrOwnT only("...");
		EXPECT_EQ(only.RemoveAny('.'), 3u);
		// Once nothing is left the string points to the shared empty text, not to a buffer of
		// length 0.
		EXPECT_EQ(only.GetPtr(), c_szaEmpty);

		struct Case
		{
			// Matches are taken from left to right without overlap: aaaa holds aa twice, not three
			// times.
			char const *text, *from, *to, *expected;
			uint32_t count;
		} const cases[] = {
			{"one two one", "one", "1", "1 two 1", 2},
			{"aaaa", "aa", "b", "bb", 2},
			{"abc", "", "x", "abc", 0}, // an empty needle is refused, not looped on
			{"abc", "abcd", "x", "abc", 0},
			{"abc", "c", "", "ab", 1},
		};
		for (Case const& c : cases)
		{
			StrOwnT t(c.text);
			EXPECT_EQ(t.Replace(oCTStr<char>(c.from), oCTStr<char>(c.to)), c.count) << c.text;
			EXPECT_STREQ(t.GetPtr(), c.expected);
		}

		StrOwnT any("xAbyaBz");
		EXPECT_EQ(any.RemoveAny(oCTStr<char>("")), 0u);
		// A view is removed as a whole, not as a set of characters: Ab and aB go, which makes two.
		EXPECT_EQ(any.RemoveAnyInsensitive(oCTStr<char>("ab")), 2u);
		EXPECT_STREQ(any.GetPtr(), "xyz");
		StrOwnT exact("ababab");
		// The match at 0 is taken and the search goes on at index 3, where bab holds no further
		// aba. The overlapping match at index 2 does not count.
		EXPECT_EQ(exact.RemoveAny(oCTStr<char>("aba")), 1u);
		EXPECT_STREQ(exact.GetPtr(), "bab");

		StrOwnT chars(oCTStrLiteral<char>("a-b-c"));
		// The text is a shared literal, so the string needs its own copy before characters are
		// overwritten.
		EXPECT_EQ(chars.Replace('-', '+'), 2u);
		EXPECT_STREQ(chars.GetPtr(), "a+b+c");

		StrOwnT range("0123456789");
		// The arguments are start and count: 2, 3 and 4 go. A count of 0, as further below,
		// changes nothing.
		range.RemoveRange(2, 3);
		EXPECT_STREQ(range.GetPtr(), "0156789");
		range.Remove(0);
		EXPECT_STREQ(range.GetPtr(), "156789");
		range.RemoveRange(0, 0);
		range.RemoveRange(0, range.GetLength());
		EXPECT_EQ(range.GetPtr(), c_szaEmpty);
	}

	TEST(StringsString, Endings)
	{
		StrOwnT s("ab");
		s.ReplaceEnd(3, oCTStr<char>("xyz")); // longer than the text: text kept
		EXPECT_STREQ(s.GetPtr(), "abxyz");
		// The last three characters, xyz, make way for the new ending, so abxyz becomes ab!.
		s.ReplaceEnd(3, oCTStr<char>("!"));
		EXPECT_STREQ(s.GetPtr(), "ab!");
		EXPECT_TRUE(s.RemoveEndIfIs(oCTStr<char>("!")));
		EXPECT_FALSE(s.RemoveEndIfIs(oCTStr<char>("!")));
		EXPECT_TRUE(s.ReplaceEndIfIs(oCTStr<char>("b"), oCTStr<char>("c")));
		EXPECT_STREQ(s.GetPtr(), "ac");
		StrOwnT t("path///");
		t.TrimRight('/');
		EXPECT_STREQ(t.GetPtr(), "path");
		StrOwnT all("///");
		// Here the whole text matches, so trimming has to stop at the start of the string.
		all.TrimRight('/');
		EXPECT_EQ(all.GetLength(), 0u);
	}

	TEST(StringsString, SubStrCaseAndCodepoints)
	{
		StrOwnT s("Hello World");
		EXPECT_STREQ(s.SubStr(6).GetPtr(), "World");
		EXPECT_STREQ(s.SubStr(0, 5).GetPtr(), "Hello");
		// A start beyond the end gives an empty string.
		EXPECT_EQ(s.SubStr(20).GetLength(), 0u);
		s.ToUpper();
		EXPECT_STREQ(s.GetPtr(), "HELLO WORLD");
		s.ToLower();
		EXPECT_STREQ(s.GetPtr(), "hello world");

		StrOwnT utf("h\xC3\xA9llo");
		// The second codepoint takes two bytes, so two codepoints are three bytes here; a cut at
		// two bytes would split it.
		utf.ReduceToCodepointsCount(2);
		EXPECT_STREQ(utf.GetPtr(), "h\xC3\xA9");
		StrOwnWT w(L"abcdef");
		w.ReduceToCodepointsCount(3);
		EXPECT_STREQ(w.GetPtr(), L"abc");

		StrOwnT r("abcdef");
		// ReduceLength can shorten but not extend: 10 leaves the six characters alone.
		r.ReduceLength(10);
		EXPECT_EQ(r.GetLength(), 6u);
		r.ReduceLength(2);
		EXPECT_STREQ(r.GetPtr(), "ab");
		r.ReduceLength(0);
		EXPECT_EQ(r.GetPtr(), c_szaEmpty);
	}

	TEST(StringsString, Simple16)
	{
		StrOwnT s;
		s.EncodeSimple16(oCTStr<char>("A"));
		// One byte takes two letters: A is 0x41, and be fits its low four bits (1, b) followed by
		// its high four (4, e), counted from a.
		EXPECT_STREQ(s.GetPtr(), "be");
		StrOwnT d;
		d.DecodeSimple16(oCTStr<char>("be"));
		EXPECT_STREQ(d.GetPtr(), "A");
		StrOwnT round;
		// 0xFF is negative as a signed char, so the round trip fails if the sign leaks into the
		// upper four bits.
		round.EncodeSimple16(oCTStr<char>("\xFF\x01z"));
		StrOwnT back;
		back.DecodeSimple16(round);
		EXPECT_STREQ(back.GetPtr(), "\xFF\x01z");
	}

	TEST(StringsString, SelfCheckUsesThePathCharset)
	{
		EXPECT_TRUE(StrOwnT("Data/level_01.ot").SelfCheck());
		// The question mark and, below, bytes above 127 are outside the accepted set; letters,
		// digits, slash, underscore and dot are inside.
		EXPECT_FALSE(StrOwnT("what?").SelfCheck());
		EXPECT_FALSE(StrOwnT("caf\xC3\xA9").SelfCheck());
	}

	TEST(StringsString, CopyRangeTo)
	{
		StrOwnT out("old");
		oCTStr<char>("abcdef").CopyRangeTo(2, 3, out);
		EXPECT_STREQ(out.GetPtr(), "cde");
		// The count is cut at the end of the source: from index 4 two characters are left, not 10.
		// The old content of out is replaced.
		oCTStr<char>("abcdef").CopyRangeTo(4, 10, out);
		EXPECT_STREQ(out.GetPtr(), "ef");
	}
} // namespace

namespace
{
	// Random edits checked against std::string: catches lost terminators,
	// stale shared text and buffer overruns (under the sanitizers).
	TEST(StringsString, RandomEditsMatchAModel)
	{
		// A fixed seed makes each run take the same steps, so the step number printed on a failure
		// can be reached again.
		uint32_t seed = 12345;
		auto next = [&seed](uint32_t n) {
			seed = seed * 1664525u + 1013904223u;
			// The low bits of such a generator repeat after short periods, so the lowest 8 are
			// dropped. n must not be 0.
			return (seed >> 8) % n;
		};
		oCTStrLiteral<char> const literals[] = {oCTStrLiteral<char>("ab"), oCTStrLiteral<char>(""),
			oCTStrLiteral<char>("a longer literal text")};
		// The empty text stands last: next(4) cannot pick it as a needle, with which the model
		// loops below would not advance, while next(5) can still pick it as a replacement.
		char const* const fragments[] = {"a", "b", "ab", "xyz", ""};
		StrOwnT s;
		std::string m;
		for (int step = 0; step < 20000; ++step)
		{
			uint32_t len = uint32_t(m.size());
			switch (next(13))
			{
			case 0:
			{
				char c = char('a' + next(3));
				s._AddChar(c);
				m += c;
				break;
			}
			case 1:
			{
				char const* p = fragments[next(5)];
				s += p;
				m += p;
				break;
			}
			case 2:
			{
				oCTStrLiteral<char> const& l = literals[next(3)];
				s = l;
				m.assign(l.GetPtr(), l.GetLength());
				break;
			}
			case 3: // part of itself
				if (len)
				{
					// start is below len and count lies between 1 and len - start, so the range
					// stays inside the text. The source is s itself, whose buffer may move as it
					// grows.
					uint32_t start = next(len), count = next(len - start) + 1;
					s.AddRange(s, start, count);
					m += m.substr(start, count);
				}
				break;
			case 4:
				if (len)
				{
					// Unlike the case above, count may be 0 here, which must change nothing.
					uint32_t start = next(len), count = next(len - start + 1);
					s.RemoveRange(start, count);
					m.erase(start, count);
				}
				break;
			case 5:
			{
				char const* from = fragments[next(4)];
				char const* to = fragments[next(5)];
				s.Replace(oCTStr<char>(from), oCTStr<char>(to));
				std::string r;
				size_t fl = strlen(from);
				// The model goes on behind the match in the old text, so inserted text is not
				// searched again and replacing a by ab comes to an end. Near the end, compare
				// takes just the characters left, and a needle that is cut off does not match.
				for (size_t i = 0; i < m.size();)
					if (m.compare(i, fl, from) == 0)
					{
						r += to;
						i += fl;
					}
					else
						r += m[i++];
				m = r;
				break;
			}
			case 6:
			{
				char const* needle = fragments[next(4)];
				s.RemoveAny(oCTStr<char>(needle));
				std::string r;
				size_t nl = strlen(needle);
				for (size_t i = 0; i < m.size();)
					if (m.compare(i, nl, needle) == 0)
						i += nl;
					else
						r += m[i++];
				m = r;
				break;
			}
			case 7:
			{
				// n reaches len + 1, so lengths beyond the text are tried as well. There s must
				// stay as it is, and the model skips resize, which would add a zero character.
				uint32_t n = next(len + 2);
				s.ReduceLength(n);
				if (n < len) m.resize(n);
				break;
			}
			case 8:
				// Clearing in one of eight cases leaves the text time to grow in between.
				if (next(8) == 0)
				{
					s.Clear();
					m.clear();
				}
				break;
			case 9:
			{
				int v = int(next(100000));
				s.AddPrint("<%d>", v);
				m += "<" + std::to_string(v) + ">";
				break;
			}
			case 10:
			{
				// The copy may share static text with s, so this also covers taking a part of a
				// string that owns no buffer.
				StrOwnT copy(s);
				s = copy.SubStr(len / 2);
				m = m.substr(len / 2);
				break;
			}
			case 11:
				s.TrimRight('b');
				while (!m.empty() && m.back() == 'b') m.pop_back();
				break;
			case 12:
				s += s;
				m += m;
				// Repeated doubling would soon make the text huge, so both sides start again above
				// 4000 characters.
				if (m.size() > 4000)
				{
					s.Clear();
					m.clear();
				}
				break;
			}
			ASSERT_EQ(s.GetLength(), m.size()) << step;
			// Built from the pointer alone, so a missing terminator or a stray zero inside the
			// text shows up even when the length is right.
			ASSERT_EQ(std::string(s.GetPtr()), m) << step;
			// A string either shares its text and has capacity 0, or owns a buffer for at least 15
			// characters that is large enough for its length.
			ASSERT_TRUE(s.IsConst() ? s.GetCapacity() == 0 : s.GetCapacity() >= 15 && s.GetCapacity() >= s.GetLength());
		}
	}
} // namespace
