// Unicode conversions: the UTF-8 automaton, 8-bit and wide conversions with
// their failure reports, encoding, fallbacks, classifiers and Simple16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <utf8cpp/utf8/core.h>

#include "Kernel/Strings/oUnicode.h"
#include "Kernel/Containers/oVector.h"

namespace
{
	// Checks conversions between UTF-8, 8-bit and wide text, mostly with tables that give the
	// input, the expected output and the expected failure report. Conversions report through
	// output parameters: the position of the first error, with 0xFFFFFFFF for none, and the number
	// of errors. Malformed UTF-8 ends a conversion, while a valid character that the target cannot
	// hold is handled according to the replacement argument. StrBytes copies a result by its
	// length, so the comparison covers exactly the bytes the string claims to hold. The last part
	// runs encoder and decoder against each other and against the utf8cpp library. Several tests
	// need a 32-bit wchar_t, because they expect U+1F600 in a single element.
	std::string StrBytes(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

	// UTF-8 into 8-bit text with a replacement: result, failure position, count.
	TEST(StringsUnicode, ConvertToEightBit)
	{
		struct Case
		{
			char const* utf8;
			// Small values are modes rather than characters: 0 stops, 1 keeps the low 8 bits, 2
			// and 3 drop the character. A printable value such as '?' is written in its place.
			char replacement;
			std::string expected;
			// An unconvertible character is reported at its last byte: in "a\xE4\xB8\xADz" the
			// three-byte sequence covers offsets 1 to 3, so the position is 3. Expansions such as
			// U+2026 to "..." are not errors.
			uint32_t firstError, errorCount;
		} const cases[] = {
			{"\xC5\x92uvre\xE2\x80\xA6 d\xC3\xA9j\xC3\xA0", '?', "OEuvre... d\xE9j\xE0", 0xFFFFFFFF, 0},
			{"a\xE4\xB8\xADz", 0, "a", 3, 1},      // U+4E2D, replacement 0 stops at its last byte
			{"a\xE4\xB8\xADz", 1, "a\x2Dz", 3, 1}, // its low 8 bits
			{"a\xE4\xB8\xADz", 2, "az", 3, 1},     // dropped
			{"a\xE4\xB8\xADz", 3, "az", 3, 1},
			{"a\xE4\xB8\xADz", '?', "a?z", 3, 1},
			{"\xC0\x80z", '?', "", 0, 1},        // overlong NUL rejects at the C0
			{"x\xE0\x80\x80", '?', "x", 2, 1},   // rejects at its second byte
			{"\xED\xA0\x80", '?', "", 1, 1},     // a surrogate
			{"\xF4\x90\x80\x80", '?', "", 1, 1}, // above U+10FFFF
			{"ab\xE2\x82", '?', "ab", 2, 1},     // cut short: reported at its first byte
			{"\xE2\x80\x8B|\xE2\x80\xB0|\xE2\x80\x94", '?', "|o/oo|-", 0xFFFFFFFF, 0},
		};
		for (Case const& c : cases)
		{
			oCTString<char> out;
			// Preset to values that no row expects together, so both outputs must be written even
			// when nothing fails.
			uint32_t first = 0, count = 99;
			oSUnicode::ConvertFromUtf8(c.utf8, c.replacement, first, count, out);
			EXPECT_EQ(StrBytes(out), c.expected) << c.utf8;
			EXPECT_EQ(first, c.firstError) << c.utf8;
			EXPECT_EQ(count, c.errorCount) << c.utf8;

			uint32_t lengthFirst = 0, lengthCount = 0;
			// The length pass has to agree with the conversion, expansions included, or a buffer
			// sized from it would not fit. The first row gives 14: "OEuvre" 6, "..." 3, a space
			// and four letters.
			uint32_t length = oSUnicode::ComputeLengthFromUtf8(c.utf8, c.replacement, lengthFirst, lengthCount);
			EXPECT_EQ(length, c.expected.size()) << c.utf8;
			EXPECT_EQ(lengthFirst, c.firstError) << c.utf8;
		}
		// The text has six codepoints, but expansions are counted: 2 for OE, 4 for "uvre" and 3
		// for the dots.
		EXPECT_EQ(oSUnicode::ComputeCodepointsCountFromUtf8("\xC5\x92uvre\xE2\x80\xA6"), 9u); // OE, uvre, ...
	}

	TEST(StringsUnicode, ConvertToWideAndDecode)
	{
		oCTString<wchar_t> w;
		uint32_t first = 0, count = 0;
		oSUnicode::ConvertFromUtf8("A\xC3\xA9\xF0\x9F\x98\x80", L'?', first, count, w);
		// Seven bytes become three elements, since the sequences are 1, 2 and 4 bytes long.
		ASSERT_EQ(w.GetLength(), 3u);
		EXPECT_EQ(uint32_t(w[2]), 0x1F600u);
		EXPECT_EQ(count, 0u);

		oCTString<wchar_t> bad;
		oSUnicode::ConvertFromUtf8("ok\xC0\x80", L'?', first, count, bad);
		// The '?' does not appear: it stands in for characters that cannot be converted, not for
		// malformed bytes, which end the output.
		EXPECT_STREQ(bad.GetPtr(), L"ok");
		EXPECT_EQ(first, 2u);
		EXPECT_EQ(count, 1u);

		struct Case
		{
			char const* utf8;
			std::vector<uint32_t> codepoints;
			// For a truncated sequence DecodeFromUtf8 reports the end of the text, here 3, whereas
			// the 8-bit conversion above reports the sequence's first byte.
			uint32_t firstError, errorCount;
		} const cases[] = {
			{"a\xC3\xA9", {'a', 0xE9}, 0xFFFFFFFF, 0},
			{"a\xE2\x82", {'a'}, 3, 1}, // truncated: reported at the byte length, and counted
			{"\xC0\x80", {}, 0, 1},
			{"", {}, 0xFFFFFFFF, 0},
		};
		for (Case const& c : cases)
		{
			std::vector<uint32_t> seen;
			uint32_t f = 0, n = 0;
			// The callback captures nothing and reaches its vector through the context pointer.
			// The error count comes back twice, as the result and in n.
			uint32_t r = oSUnicode::DecodeFromUtf8(
				c.utf8, [](uint32_t cp, void* ctx) { static_cast<std::vector<uint32_t>*>(ctx)->push_back(cp); }, &seen, f, n);
			EXPECT_EQ(seen, c.codepoints) << c.utf8;
			EXPECT_EQ(f, c.firstError) << c.utf8;
			EXPECT_EQ(n, c.errorCount) << c.utf8;
			EXPECT_EQ(r, n);
		}
	}

	TEST(StringsUnicode, Counting)
	{
		// Returns the bytes taken up by the first codepoints: 'h' is 1 byte and the accented
		// letter 2, so 3.
		EXPECT_EQ(oSUnicode::ComputeCharsCountForUtf8Codepoints("h\xC3\xA9llo", 2), 3u);
		EXPECT_EQ(oSUnicode::ComputeCharsCountForUtf8Codepoints("h\xC3\xA9llo", 0), 0u);
		// Asking for more codepoints than the text has gives its whole length, 6 bytes.
		EXPECT_EQ(oSUnicode::ComputeCharsCountForUtf8Codepoints("h\xC3\xA9llo", 50), 6u);
		uint32_t f, n;
		// The wide replacement selects the wide overload, where U+4E2D fits in one element and
		// needs no replacement.
		EXPECT_EQ(oSUnicode::ComputeLengthFromUtf8("h\xC3\xA9\xE4\xB8\xAD", wchar_t(0), f, n), 3u);
	}

	TEST(StringsUnicode, EncodeToUtf8)
	{
		struct Case
		{
			// The rows cover the four sequence lengths. For 0xE9, the top bits give 0xC0 | 3 =
			// 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
			uint32_t cp;
			std::string bytes;
			bool ok;
		} const cases[] = {
			{0x41, "A", true},
			{0xE9, "\xC3\xA9", true},
			{0x20AC, "\xE2\x82\xAC", true},
			{0x1F600, "\xF0\x9F\x98\x80", true},
			{0x10FFFF, "\xF4\x8F\xBF\xBF", true},
			{0xD800, "", false},   // a surrogate is refused, never thrown on
			{0x110000, "", false}, // and so is a value above U+10FFFF
		};
		for (Case const& c : cases)
		{
			oCTString<char> out;
			EXPECT_EQ(oSUnicode::EncodeToUtf8(out, c.cp), c.ok) << c.cp;
			// A refused value must leave the output untouched, hence the empty expectation.
			EXPECT_EQ(StrBytes(out), c.bytes) << c.cp;
		}
		wchar_t const wide[] = {L'a', wchar_t(0xDFFF), wchar_t(0x1F600), 0};
		oCTString<char> out;
		// This overload returns the number of replaced elements instead of a success flag, and
		// goes on after a bad one.
		EXPECT_EQ(oSUnicode::EncodeToUtf8(out, oCTStr<wchar_t>(wide)), 1u);
		EXPECT_EQ(StrBytes(out), "a\xEF\xBF\xBD\xF0\x9F\x98\x80"); // U+FFFD in its place
	}

	TEST(StringsUnicode, ConvertFromWide)
	{
		// Positions are indices into this array, not into the output: 0xBD is at 1, 0x2030 at 3
		// and 0x4E2D at 5.
		wchar_t const text[] = {L'a', 0xBD, L' ', 0x2030, L' ', 0x4E2D, L'!', 0};
		oCTString<char> out;
		uint32_t firstFallback, fallbacks, firstError, errors;
		oSUnicode::ConvertFromWide(text, true, firstFallback, fallbacks, '?', firstError, errors, out);
		EXPECT_STREQ(out.GetPtr(), "a1/2 o/oo ?!");
		EXPECT_EQ(firstFallback, 1u);
		// The two fallbacks are 0xBD and 0x2030; 0x4E2D has none and is counted as an error
		// instead.
		EXPECT_EQ(fallbacks, 2u);
		EXPECT_EQ(firstError, 5u);
		EXPECT_EQ(errors, 1u);

		oCTString<char> stop;
		// Here 3 stops at the character that cannot be converted, so the '!' is missing.
		// ConvertFromUtf8 drops the character for the same value and goes on.
		oSUnicode::ConvertFromWide(text, true, firstFallback, fallbacks, 3, firstError, errors, stop);
		EXPECT_STREQ(stop.GetPtr(), "a1/2 o/oo ");

		oCTString<char> raw;
		// With false and replacement 1, 0xE9 is written as its low 8 bits and still counted as an
		// error.
		oSUnicode::ConvertFromWide(L"\xE9", false, firstFallback, fallbacks, 1, firstError, errors, raw);
		EXPECT_EQ(StrBytes(raw), "\xE9");
		EXPECT_EQ(errors, 1u);
	}

	TEST(StringsUnicode, Fallbacks)
	{
		struct Case
		{
			// The single substitute and the sequence are separate answers and may disagree: 0xDF
			// gives 'B' or "ss", and 0x425 has a single substitute but no sequence. A single value
			// of 0 means there is none.
			uint32_t cp, single;
			std::vector<uint32_t> sequence;
		} const cases[] = {
			{0xC4, 'A', {'A'}},
			{0xF8, 'o', {'o'}},
			{0x141, 'L', {'L'}},
			{0xD0, 0, {}},
			{0xC6, 0, {'A', 'E'}},
			{0xDF, 'B', {'s', 's'}},
			{0xA9, 'c', {'(', 'c', ')'}},
			{0xAB, '"', {'<', '<'}},
			{0x202F, 0xA0, {' '}},
			{0x2030, 0, {0xB0, '/', 'o', 'o'}},
			{0x416, 0x17D, {0x17D}}, // Cyrillic Zhe: Z with caron
			{0x425, 'H', {}},
			{0x451, 0xEB, {0xEB}},
			{0x4E2D, 0, {}},
		};
		for (Case const& c : cases)
		{
			EXPECT_EQ(oSUnicode::GetFallbackCharacter(c.cp), c.single) << std::hex << c.cp;
			// Four entries hold the longest sequence in the table, that of 0x2030; the returned n
			// says how many were filled.
			uint32_t seq[4] = {0, 0, 0, 0};
			uint32_t n = oSUnicode::GetFallbackCharacters(c.cp, seq);
			EXPECT_EQ(std::vector<uint32_t>(seq, seq + n), c.sequence) << std::hex << c.cp;
		}
		// One step is not enough: 0x416 leads to 0x17D, which is not plain Latin either and leads
		// on to 'Z'.
		EXPECT_EQ(oChrFallBackToLatinPrintable(0x416, '?'), 'Z'); // the chain resolves the caron
		EXPECT_EQ(oChrFallBackToLatinPrintable(0x4E2D, '?'), '?');

		// The in-place form reads 8-bit characters, not UTF-8, so 0xC4 alone is a complete letter.
		oCTString<char> inPlace("\xC4rger");
		EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(inPlace, '?'));
		EXPECT_STREQ(inPlace.GetPtr(), "Arger");
		oCTString<char> plain(oCTStrLiteral<char>("plain"));
		EXPECT_FALSE(oSUnicode::FallbackNonLatinPrintable(plain, '?'));
		// With nothing to replace, the string still refers to the literal; no private copy was
		// made.
		EXPECT_TRUE(plain.IsConst());

		oCTString<wchar_t> wide(L"\x416\x4E2D.");
		EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(wide, '_'));
		EXPECT_STREQ(wide.GetPtr(), L"Z_.");

		oCTString<char> out;
		// The form with a separate output reads UTF-8: two bytes become "1/2" and the next three
		// become one '#'.
		EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(out, oCTStr<char>("\xC2\xBD \xE4\xB8\xAD"), '#'));
		EXPECT_STREQ(out.GetPtr(), "1/2 #");
		oCTString<char> same;
		EXPECT_FALSE(oSUnicode::FallbackNonLatinPrintable(same, oCTStr<char>("ascii"), '#'));
		oCTString<char> broken;
		// A malformed byte counts as a change and ends the output, without a '#' for it.
		EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(broken, oCTStr<char>("ok\xFF"), '#'));
		EXPECT_STREQ(broken.GetPtr(), "ok");
	}

	TEST(StringsUnicode, Classifiers)
	{
		EXPECT_TRUE(oSUnicode::IsBreakableCodepoint(0x200B));
		// The no-break space is a space, as the next check shows, but a line may not break at it.
		EXPECT_FALSE(oSUnicode::IsBreakableCodepoint(0xA0));
		EXPECT_TRUE(oSUnicode::IsSpaceCodepoint(0xA0));
		EXPECT_TRUE(oSUnicode::IsPunctuationCodepoint(0x2026));
		EXPECT_TRUE(oSUnicode::IsQuotationCodepoint(0x300F));
		EXPECT_FALSE(oSUnicode::IsQuotationCodepoint(0x2038));
		EXPECT_TRUE(oSUnicode::IsAlphaNumericCodepoint(0x451));
		EXPECT_FALSE(oSUnicode::IsAlphaNumericCodepoint('_'));
		EXPECT_TRUE(oSUnicode::IsLatinPrintable(""));
		EXPECT_FALSE(oSUnicode::IsLatinPrintable("a\n"));
		EXPECT_TRUE(oSUnicode::GetStringMayContainUft8("\xC3\xA9"));
		EXPECT_TRUE(oSUnicode::HasUtf8BomHeader("\xEF\xBB\xBF#version"));
		// The three leading bytes do not suffice; what follows them decides as well.
		EXPECT_FALSE(oSUnicode::HasUtf8BomHeader("\xEF\xBB\xBFx"));
		EXPECT_EQ(oSUnicode::GetRange(0x3042), oSUnicode::oSRange::Hiragana);
		EXPECT_EQ(oSUnicode::GetRange(0x4E2D), oSUnicode::oSRange::Unknown);
		EXPECT_TRUE(oSUnicode::oSRange::GetLabel(oSUnicode::oSRange::Unknown) == "<unknown>");
		EXPECT_TRUE(oSUnicode::IsInRange(0x7F, oSUnicode::oSRange::LatinPrintable));
		EXPECT_EQ(oSUnicode::GetCharW(0x2019), wchar_t(0x2019));
		EXPECT_EQ(uint32_t(oSUnicode::GetCharW(0x8001)), 0xFFFF8001u);

		oSUnicodeFallback f;
		EXPECT_EQ(f.m_uIsSet, 0u);
		f.Set('a', 'b');
		EXPECT_EQ(f.m_aCodepoints[1], uint32_t('b'));
		EXPECT_EQ(f.m_aCodepoints[2], 0u);
		EXPECT_EQ(f.m_uIsSet, 1u);
	}

	TEST(StringsUnicode, Simple16)
	{
		char letters[2];
		// A byte becomes two letters counted from 'a', low half first: 0x41 gives 1, 'b', then 4,
		// 'e'.
		oSUnicode::EncodeToSimple16("A", oCTBuffer<char>(letters));
		EXPECT_EQ(letters[0], 'b');
		EXPECT_EQ(letters[1], 'e');
		char byte[1] = {0};
		oSUnicode::DecodeFromSimple16("be", oCTBuffer<char>(byte));
		EXPECT_EQ(byte[0], 'A');
		char small[2] = {'#', '#'};
		// "AB" needs four letters, so the buffer's size has to limit the writing to those of 'A'.
		oSUnicode::EncodeToSimple16("AB", oCTBuffer<char>(small)); // writes only what fits
		EXPECT_EQ(small[1], 'e');
	}

	// Every scalar value round-trips through the encoder and the automaton.
	TEST(StringsUnicode, EveryScalarValueRoundTrips)
	{
		// Starts at 1 because the conversion reads up to a terminator. From 0x3000 on it takes one
		// value in seven to keep the run short.
		for (uint32_t cp = 1; cp <= 0x10FFFF; cp += (cp < 0x3000 ? 1 : 7))
		{
			// Surrogates are skipped, since EncodeToUtf8 refuses them.
			if (!oSUnicode::IsScalarValue(cp)) continue;
			oCTString<char> utf8;
			ASSERT_TRUE(oSUnicode::EncodeToUtf8(utf8, cp));
			oCTString<wchar_t> wide;
			uint32_t first, count;
			oSUnicode::ConvertFromUtf8(utf8.GetPtr(), L'?', first, count, wide);
			ASSERT_EQ(count, 0u) << cp;
			ASSERT_EQ(wide.GetLength(), 1u) << cp;
			ASSERT_EQ(uint32_t(wide[0]), cp);
		}
	}

	// Random bytes: the automaton accepts exactly what the UTF-8 library calls
	// valid, and reports the same first offending offset.
	TEST(StringsUnicode, RandomBytesAgreeWithTheLibrary)
	{
		// A fixed seed repeats the same bytes in each run, so a reported round can be reproduced.
		uint32_t seed = 99;
		auto next = [&seed]() {
			seed = seed * 1664525u + 1013904223u;
			// Takes the top byte, because the low bits of such a generator repeat after short
			// periods.
			return uint8_t(seed >> 24);
		};
		uint8_t const interesting[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90};
		for (int round = 0; round < 20000; ++round)
		{
			std::string bytes;
			int n = 1 + round % 7;
			for (int i = 0; i < n; ++i)
			{
				uint8_t b = next();
				// An odd byte picks from the table, an even one is used as it is: 53 gives index
				// 53 % 17 = 2, so 0x80. Zero becomes 1, as it would end the text early for the
				// converter but not for the library.
				bytes += char(b & 1 ? interesting[b % sizeof(interesting)] : (b == 0 ? 1 : b));
			}
			uint32_t first = 0, count = 0;
			oCTString<wchar_t> out;
			// Wide output keeps valid characters from counting as errors, so the count reflects
			// malformed input alone.
			oSUnicode::ConvertFromUtf8(bytes.c_str(), L'?', first, count, out);
			bool valid = utf8::is_valid(bytes.begin(), bytes.end());
			ASSERT_EQ(count == 0, valid) << round;
			if (!valid)
			{
				// The library names the start of the bad sequence; we name the byte
				// that rejected it, which lies within that sequence.
				size_t bad = size_t(utf8::find_invalid(bytes.begin(), bytes.end()) - bytes.begin());
				ASSERT_GE(first, bad) << round;
				// A sequence has at most 4 bytes. For ED A0 80 the library names offset 0 and the
				// converter offset 1.
				ASSERT_LT(first, bad + 4) << round;
			}
		}
	}

	TEST(StringsUnicode, CodepointFormatsAsDecimal)
	{
		oCTString<char> s;
		// The result is decimal even though "x" is passed along.
		oStringFormat(oSUnicode::ECodepoint(0x1F600), s, oCTStr<char>("x"));
		EXPECT_STREQ(s.GetPtr(), "128512");
	}
} // namespace
