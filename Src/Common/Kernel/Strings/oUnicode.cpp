/*
 * Decodes, measures, classifies and converts Unicode text between UTF-8, 8-bit and wide strings,
 * and replaces characters that have no simpler form. UTF-8 reading mostly goes through oUtf8Walk,
 * which feeds bytes to a table-driven automaton and hands each complete code point to a callback;
 * the callback decides whether to count, append or stop. Malformed input ends such a walk, so
 * output holds what was decoded before it. The fallback tables may yield characters that need a
 * further fallback, so their callers repeat the lookup up to a fixed depth. The converters append
 * to their output string and do not clear it first.
 */
#include "Kernel/Strings/oUnicode.h"

#include <utf8cpp/utf8/unchecked.h>

#include "Kernel/Strings/oSz.h"
#include "Kernel/Containers/oVector.h"

// --- UTF-8 automaton ------------------------------------------------------------
// 256 byte classes, then 9 states by 16 classes. State 0 accepts, state 1
// rejects for good, states 2-8 wait for continuation bytes.

static constexpr uint8_t c_au8Utf8d[256 + 9 * 16] = {
	// 0x00-0x7F: class 0
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
	// 0x80-0x8F: 1, 0x90-0x9F: 9
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, //
	// 0xA0-0xBF: 7
	7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, //
	// 0xC0-0xC1: 8, 0xC2-0xDF: 2
	8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, //
	// 0xE0: 10, 0xE1-0xEC: 3, 0xED: 4, 0xEE-0xEF: 3, 0xF0: 11, 0xF1-0xF3: 6, 0xF4: 5, 0xF5-0xFF: 8
	10, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 11, 6, 6, 6, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, //
	// transitions: state 0 to 8, classes 0 to 15
	0, 1, 2, 3, 5, 8, 7, 1, 1, 1, 4, 6, 1, 1, 1, 1, //
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, //
	1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, //
	1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, //
	1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, //
	1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, //
	1, 1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, //
	1, 3, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, //
	1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, //
};

enum : uint32_t
{
	c_uUtf8Accept = 0,
	c_uUtf8Reject = 1
};

static inline uint32_t oUtf8Step(uint32_t& state, uint32_t& cp, uint8_t byte)
{
	uint32_t k = c_au8Utf8d[byte];
	// For a lead byte the class doubles as the shift that strips its length bits. For C3 A9, class
	// 2 gives C3 & 3F = 3, then 3 << 6 | 29 = E9. This must use the old state, so it precedes the
	// transition.
	cp = state != c_uUtf8Accept ? (cp << 6) | (byte & 0x3Fu) : byte & (0xFFu >> k);
	// The table itself refuses overlong forms, surrogates and values above U+10FFFF: after 0xED,
	// for example, state 5 takes only 0x80-0x9F. State 1 leads only to itself.
	state = c_au8Utf8d[256 + state * 16 + k];
	return state;
}

// Walks UTF-8 text: sink(cp, offsetOfLastByte) for each complete code point
// (returning false stops the walk). A rejected sequence reports the
// offset of the rejecting byte, a sequence cut by the end of the text the
// offset of its first byte (or, for cutAtLength, the byte length of the
// text); both count one failure and end the walk.
template <class F>
static void oUtf8Walk(char const* text, uint32_t& firstError, uint32_t& errorCount, F&& sink, bool cutAtLength = false)
{
	uint32_t state = c_uUtf8Accept, cp = 0, start = 0, i = 0;
	for (; text[i]; ++i)
	{
		// State accept before a step means this byte begins a new sequence; start then keeps its
		// offset until the sequence completes.
		if (state == c_uUtf8Accept) start = i;
		oUtf8Step(state, cp, static_cast<uint8_t>(text[i]));
		if (state == c_uUtf8Accept)
		{
			// A sink that stops the walk has done its own error accounting, so nothing is counted
			// here.
			if (!sink(cp, i)) return;
		}
		else if (state == c_uUtf8Reject)
		{
			firstError = i;
			++errorCount;
			return;
		}
	}
	if (state != c_uUtf8Accept)
	{
		// The terminator arrived in the middle of a sequence. For "ab" followed by a lone 0xC3,
		// start is 2 and i is 3. An offset already stored by the sink is kept.
		if (firstError == oSUnicode::c_uNoError) firstError = cutAtLength ? i : start;
		++errorCount;
	}
}

// --- classifiers ---------------------------------------------------------------------

bool oSUnicode::IsPunctuationCodepoint(uint32_t cp)
{
	switch (cp)
	{
	case '!':
	case ',':
	case '.':
	case ':':
	case ';':
	case '?':
	case 0xA1:
	case 0xBF:
	case 0x2026: return true;
	default: return false;
	}
}

bool oSUnicode::IsQuotationCodepoint(uint32_t cp)
{
	// A wider set than oChrIsQuote: it adds the primes U+2032-U+2037 and the corner brackets
	// U+300C-U+300F.
	return cp == 0x22 || cp == 0x27 || cp == 0x60 || cp == 0xAB || cp == 0xBB || (cp >= 0x2018 && cp <= 0x201F) ||
		   (cp >= 0x2032 && cp <= 0x2037) || cp == 0x2039 || cp == 0x203A || (cp >= 0x300C && cp <= 0x300F);
}

bool oSUnicode::IsAlphaNumericCodepoint(uint32_t cp)
{
	// U+00C0 to U+0451 is taken as one unbroken range; its end is the highest letter that
	// oUnicodeCyrillicFallback handles.
	return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
		   (cp >= 0xC0 && cp <= 0x451);
}

bool oSUnicode::IsLatinPrintable(char const* text)
{
	// Accepts ASCII 0x20-0x7E only, so any byte of a multi-byte UTF-8 sequence gives false. An
	// empty text gives true.
	for (; *text; ++text)
		if (static_cast<uint8_t>(*text) < 0x20 || static_cast<uint8_t>(*text) > 0x7E) return false;
	return true;
}

// Looks only for a byte with the top bit set and does not validate, so 8-bit Latin text gives true
// as well.
bool oSUnicode::GetStringMayContainUft8(char const* text)
{
	for (; *text; ++text)
		if (static_cast<uint8_t>(*text) & 0x80) return true;
	return false;
}

bool oSUnicode::HasUtf8BomHeader(char const* text)
{
	// The mark counts only when "#" follows it. The && chain stops at the first mismatch, so a
	// shorter text is not read past its terminator.
	return static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
		   static_cast<uint8_t>(text[2]) == 0xBF && text[3] == '#';
}

// Indexed by EType with both bounds inclusive; the order must match the enumeration and
// c_asUnicodeRangeNames. The last row only fills the slot of Unknown.
static constexpr uint32_t c_aau32UnicodeRanges[oSUnicode::oSRange::Count][2] = {
	{0x0020, 0x007F},
	{0x00A0, 0x00FF},
	{0x0100, 0x017F},
	{0x0180, 0x024F},
	{0x0250, 0x02AF},
	{0x02B0, 0x02FF},
	{0x0300, 0x036F},
	{0x0370, 0x03FF},
	{0x0400, 0x04FF},
	{0x0500, 0x052F},
	{0x1100, 0x11FF},
	{0x1E00, 0x1EFF},
	{0x1F00, 0x1FFF},
	{0x2000, 0x206F},
	{0x2070, 0x209F},
	{0x20A0, 0x20CF},
	{0x3000, 0x303F},
	{0x3040, 0x309F},
	{0x30A0, 0x30FF},
	{0, 0},
};

static constexpr oCTStr<char> c_asUnicodeRangeNames[oSUnicode::oSRange::Count] = {
	oCTStrLiteral<char>("LatinPrintable"),
	oCTStrLiteral<char>("LatinSupplement"),
	oCTStrLiteral<char>("LatinExtendedA"),
	oCTStrLiteral<char>("LatinExtendedB"),
	oCTStrLiteral<char>("IpaExtensions"),
	oCTStrLiteral<char>("SpacingModifierLetters"),
	oCTStrLiteral<char>("CombiningDiacriticalMarks"),
	oCTStrLiteral<char>("GreekAndCoptic"),
	oCTStrLiteral<char>("Cyrillic"),
	oCTStrLiteral<char>("CyrillicSupplementary"),
	oCTStrLiteral<char>("HangulJamo"),
	oCTStrLiteral<char>("LatinExtendedAdditional"),
	oCTStrLiteral<char>("GreekExtended"),
	oCTStrLiteral<char>("GeneralPunctuation"),
	oCTStrLiteral<char>("SuperscriptsAndSubscripts"),
	oCTStrLiteral<char>("CurrencySymbols"),
	oCTStrLiteral<char>("CjkSymbolsAndPunctuation"),
	oCTStrLiteral<char>("Hiragana"),
	oCTStrLiteral<char>("Katakana"),
	oCTStrLiteral<char>("<unknown>"),
};

oCTStr<char> const& oSUnicode::oSRange::GetLabel(EType range)
{
	// Values past the end of the enumeration are clamped to Unknown, so the table is not overrun.
	return c_asUnicodeRangeNames[range < Unknown ? range : Unknown];
}

oSUnicode::oSRange::EType oSUnicode::GetRange(uint32_t cp)
{
	// The rows do not overlap, so the first hit is the only one. U+0416 stops at row 8, Cyrillic;
	// U+0085 lies in a gap and gives Unknown.
	for (uint32_t r = 0; r < oSRange::Unknown; ++r)
		if (cp >= c_aau32UnicodeRanges[r][0] && cp <= c_aau32UnicodeRanges[r][1]) return oSRange::EType(r);
	return oSRange::Unknown;
}

bool oSUnicode::IsInRange(uint32_t cp, oSRange::EType range)
{
	// Without this test U+0000 would match the {0, 0} row of Unknown, and larger values would read
	// past the table.
	if (range >= oSRange::Unknown) return false;
	return cp >= c_aau32UnicodeRanges[range][0] && cp <= c_aau32UnicodeRanges[range][1];
}

// --- 8-bit form of one code point ---------------------------------------------------

// Writes the 8-bit form into out; returns its length (0-4), or -1 when the
// code point has none.
static int oUnicodeTo8Bit(uint32_t cp, char (&out)[4])
{
	// Copies without a terminator, so a replacement of exactly four characters, such as "o/oo",
	// just fits in out.
	auto put = [&](char const* s) {
		int n = 0;
		for (; s[n]; ++n) out[n] = s[n];
		return n;
	};
	if (cp <= 0xFF)
	{
		out[0] = char(cp);
		return 1;
	}
	if (cp == 0x152) return put("OE");
	if (cp == 0x153) return put("oe");
	if ((cp >= 0x2002 && cp <= 0x200A) || cp == 0x202F) return put(" ");
	// Zero-width characters vanish. Returning 0 rather than -1 keeps them from being counted as
	// errors.
	if (cp >= 0x200B && cp <= 0x200D) return 0;
	if (cp >= 0x2012 && cp <= 0x2015) return put("-");
	if ((cp >= 0x2018 && cp <= 0x201B) || cp == 0x2032 || cp == 0x2039 || cp == 0x203A) return put("'");
	if ((cp >= 0x201C && cp <= 0x201F) || cp == 0x2033) return put("\"");
	if (cp == 0x2034 || cp == 0x2037) return put("'''");
	if (cp >= 0x2022 && cp <= 0x2024) return put(".");
	if (cp == 0x2025) return put("..");
	if (cp == 0x2026) return put("...");
	if (cp == 0x2057) return put("....");
	if (cp == 0x2030) return put("o/oo");
	return -1;
}

// The replacement rule for a code point without 8-bit form. Returns false
// when the conversion must stop; appends through add.
template <class F> static bool oUnicodeReplace(uint32_t cp, char replacement, F&& add)
{
	// Small replacement values are commands: 0 stops, 1 keeps the low byte (U+0416 gives 0x16), 2
	// and 3 drop the character. Any other value is itself the character to add.
	switch (static_cast<signed char>(replacement))
	{
	case 0: return false;
	case 1: add(char(cp & 0xFF)); return true;
	case 2:
	case 3: return true;
	default: add(replacement); return true;
	}
}

// --- decoding and counting -------------------------------------------------------------

uint32_t oSUnicode::DecodeFromUtf8(char const* text, DecodeFunc function, void* context, uint32_t& firstError,
	uint32_t& errorCount)
{
	firstError = c_uNoError;
	errorCount = 0;
	// The function sees every code point before the first malformed sequence and cannot stop the
	// walk. Since the walk ends at that sequence, errorCount is 0 or 1 here.
	oUtf8Walk(
		text, firstError, errorCount,
		[&](uint32_t cp, uint32_t) {
			function(cp, context);
			return true;
		},
		true);
	return errorCount;
}

uint32_t oSUnicode::DecodeFromUtf8(char const* text, DecodeFunc function, void* context)
{
	uint32_t first, count;
	return DecodeFromUtf8(text, function, context, first, count);
}

uint32_t oSUnicode::ComputeCodepointsCountFromUtf8(char const* text)
{
	uint32_t first, count;
	// This is the length of the 8-bit form with "?" as replacement, so U+2026 adds 3 and a
	// zero-width character adds 0.
	return ComputeLengthFromUtf8(text, '?', first, count);
}

uint32_t oSUnicode::ComputeLengthFromUtf8(char const* text, char replacement, uint32_t& firstError,
	uint32_t& errorCount)
{
	firstError = c_uNoError;
	errorCount = 0;
	uint32_t length = 0;
	// Takes the same decisions as the char form of ConvertFromUtf8, so the result equals the
	// number of characters that one appends. Change both together.
	oUtf8Walk(text, firstError, errorCount, [&](uint32_t cp, uint32_t at) {
		char buf[4];
		int n = oUnicodeTo8Bit(cp, buf);
		if (n >= 0)
		{
			length += uint32_t(n);
			return true;
		}
		// at is the offset of the last byte of the code point. For "a" followed by U+4E00 (three
		// bytes) it is 3, and with "?" the length is 2.
		if (firstError == c_uNoError) firstError = at;
		++errorCount;
		return oUnicodeReplace(cp, replacement, [&](char) { ++length; });
	});
	return length;
}

// The unnamed wchar_t only selects this overload. Every code point counts as one wide character,
// so no replacement is needed.
uint32_t oSUnicode::ComputeLengthFromUtf8(char const* text, wchar_t, uint32_t& firstError, uint32_t& errorCount)
{
	firstError = c_uNoError;
	errorCount = 0;
	uint32_t length = 0;
	oUtf8Walk(text, firstError, errorCount, [&](uint32_t, uint32_t) {
		++length;
		return true;
	});
	return length;
}

uint32_t oSUnicode::ComputeCharsCountForUtf8Codepoints(char const* text, uint32_t n)
{
	// The loop increments count before comparing it, so it could never match 0 and would run to
	// the end of the text.
	if (n == 0) return 0;
	uint32_t state = c_uUtf8Accept, cp = 0, count = 0, i = 0;
	// Returns the bytes taken by the first n code points: for "a", U+00E9, "b" and n = 2 the
	// second completes at i = 2, giving 3. With fewer code points, or after a malformed byte, the
	// length of the whole text is returned.
	for (; text[i]; ++i)
		if (oUtf8Step(state, cp, static_cast<uint8_t>(text[i])) == c_uUtf8Accept && ++count == n) return i + 1;
	return i;
}

// --- conversions ---------------------------------------------------------------------------

void oSUnicode::ConvertFromUtf8(char const* text, char replacement, uint32_t& firstError, uint32_t& errorCount,
	oCTString<char>& out)
{
	firstError = c_uNoError;
	errorCount = 0;
	oUtf8Walk(text, firstError, errorCount, [&](uint32_t cp, uint32_t at) {
		char buf[4];
		int n = oUnicodeTo8Bit(cp, buf);
		if (n >= 0)
		{
			// One code point may append several characters or none; U+2026 appends three dots.
			for (int k = 0; k < n; ++k) out._AddChar(buf[k]);
			return true;
		}
		// The offset is kept from the first code point without an 8-bit form, while the count goes
		// on for as long as the replacement rule lets the walk continue.
		if (firstError == c_uNoError) firstError = at;
		++errorCount;
		return oUnicodeReplace(cp, replacement, [&](char c) { out._AddChar(c); });
	});
}

void oSUnicode::ConvertFromUtf8(char const* text, wchar_t, uint32_t& firstError, uint32_t& errorCount,
	oCTString<wchar_t>& out)
{
	firstError = c_uNoError;
	errorCount = 0;
	oUtf8Walk(text, firstError, errorCount, [&](uint32_t cp, uint32_t) {
		// One wide character per code point; no surrogate pairs are built.
		out._AddChar(wchar_t(cp));
		return true;
	});
}

void oSUnicode::ConvertFromUtf8(char const* text, oCTString<wchar_t>& out)
{
	uint32_t first, count;
	// The error results are dropped, so the caller cannot tell a text cut short by malformed input
	// from a complete one.
	ConvertFromUtf8(text, L'?', first, count, out);
}

// Appends the printable-ASCII fallback of one code point, expanding
// fallbacks that are not ASCII themselves; returns the characters appended.
static uint32_t oUnicodeAsciiFallback(uint32_t cp, oCTString<char>* out, uint32_t depth = 0)
{
	// With out null this only counts, which lets callers ask whether a fallback exists before
	// anything is appended.
	uint32_t seq[4];
	uint32_t n = oSUnicode::GetFallbackCharacters(cp, seq), appended = 0;
	for (uint32_t i = 0; i < n; ++i)
	{
		// Other results are expanded again, with depth bounding the recursion. U+0416 gives
		// U+017D, which gives "Z"; U+2030 gives U+00B0 and "/oo", which ends as "o/oo".
		if (seq[i] <= 0x7E)
		{
			if (out) out->_AddChar(char(seq[i]));
			++appended;
		}
		else if (depth < 4)
			appended += oUnicodeAsciiFallback(seq[i], out, depth + 1);
	}
	return appended;
}

void oSUnicode::ConvertFromWide(wchar_t const* text, bool fallback, uint32_t& firstFallback, uint32_t& fallbackCount,
	char replacement, uint32_t& firstError, uint32_t& errorCount, oCTString<char>& out)
{
	firstFallback = c_uNoError;
	fallbackCount = 0;
	firstError = c_uNoError;
	errorCount = 0;
	for (uint32_t i = 0; text[i]; ++i)
	{
		uint32_t c = uint32_t(text[i]);
		// Control characters are copied as they are; only 0 ends the text.
		if (c <= 0x7E)
		{
			out._AddChar(char(c));
			continue;
		}
		// Dry run first: a character whose fallback yields nothing must go to the error path
		// below. A successful fallback is counted apart from the errors, and both offsets are
		// indices into the wide text.
		if (fallback && oUnicodeAsciiFallback(c, nullptr) != 0)
		{
			oUnicodeAsciiFallback(c, &out);
			if (firstFallback == c_uNoError) firstFallback = i;
			++fallbackCount;
			continue;
		}
		if (firstError == c_uNoError) firstError = i;
		++errorCount;
		// Here 3 stops the conversion, whereas oUnicodeReplace would merely drop the character.
		// The error has already been counted at this point.
		if (replacement == 3) return;
		if (!oUnicodeReplace(c, replacement, [&](char ch) { out._AddChar(ch); })) return;
	}
}

bool oSUnicode::EncodeToUtf8(oCTString<char>& out, uint32_t cp)
{
	// utf8::unchecked::append does not validate, so surrogates and values beyond the Unicode range
	// must be refused before it runs.
	if (!IsScalarValue(cp)) return false;
	char buf[4];
	char* end = utf8::unchecked::append(cp, buf);
	// The view covers only the bytes written, at most four; buf has no terminator, so the length
	// must be given.
	out.AddRange(oCTStr<char>(buf, buf, uint32_t(end - buf), false, true), 0, uint32_t(end - buf));
	return true;
}

uint32_t oSUnicode::EncodeToUtf8(oCTString<char>& out, oCTStr<wchar_t> const& text)
{
	uint32_t refused = 0;
	for (uint32_t i = 0, n = text.GetLength(); i < n; ++i)
		if (!EncodeToUtf8(out, uint32_t(text[i])))
		{
			// A refused character becomes U+FFFD, so the output stays valid UTF-8 and the result
			// tells how many were replaced.
			EncodeToUtf8(out, 0xFFFDu);
			++refused;
		}
	return refused;
}

// --- fallbacks ----------------------------------------------------------------------------------

// ASCII letter of U+00C0-U+0180 (0: none or a special entry).
static constexpr char c_acLatinLetterFallback[] =
	"AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y" // U+00C0-U+00FF
	"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi\0\0JjKk\0LlLlLlL"       // U+0100-U+013F
	"lLlNnNnNnn\0\0OoOoOo\0\0RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"      // U+0140-U+017F
	"b";                                                                        // U+0180
// 0x181 - 0xC0 is 193 entries, plus the terminator of the literal. A letter added or lost would
// shift every later entry, and this catches it.
static_assert(sizeof(c_acLatinLetterFallback) == 0x181 - 0xC0 + 1, "one entry per code point");

// Cyrillic U+0410-U+044F, ISO 9.
static constexpr uint32_t c_au32CyrillicFallback[64] = {
	'A',
	'B',
	'V',
	'G',
	'D',
	'E',
	0x17D,
	'Z',
	'I',
	'J',
	'K',
	'L',
	'M',
	'N',
	'O',
	'P',
	'R',
	'S',
	'T',
	'U',
	'F',
	'H',
	'C',
	0x10C,
	0x160,
	0x15C,
	'"',
	'Y',
	'\'',
	0xC8,
	0xDB,
	0xC2,
	'a',
	'b',
	'v',
	'g',
	'd',
	'e',
	0x17E,
	'z',
	'i',
	'j',
	'k',
	'l',
	'm',
	'n',
	'o',
	'p',
	'r',
	's',
	't',
	'u',
	'f',
	'h',
	'c',
	0x10D,
	0x161,
	0x15D,
	'"',
	'y',
	'\'',
	0xE8,
	0xFB,
	0xE2,
};

// Returns 0 when there is no entry. Results may be accented Latin letters that need another
// lookup: U+0401 gives U+00CB, which then gives "E".
static uint32_t oUnicodeCyrillicFallback(uint32_t cp)
{
	if (cp == 0x401) return 0xCB;
	if (cp == 0x451) return 0xEB;
	if (cp >= 0x410 && cp <= 0x44F) return c_au32CyrillicFallback[cp - 0x410];
	return 0;
}

uint32_t oSUnicode::GetFallbackCharacter(uint32_t cp)
{
	// Letters come from the table; a 0 entry, such as that of U+00D7, falls through to the switch.
	// U+0141 is at index 0x81 and gives "L".
	if (cp >= 0xC0 && cp <= 0x180 && c_acLatinLetterFallback[cp - 0xC0]) return uint32_t(c_acLatinLetterFallback[cp - 0xC0]);
	switch (cp)
	{
	case 0x22:
	case 0x60:
	case 0xB4:
	case 0x2018:
	case 0x2019:
	case 0x201A:
	case 0x201B:
	case 0x2032:
	case 0x2039:
	case 0x203A: return '\'';
	case 0xA0:
	case 0x2002:
	case 0x2003:
	case 0x2004:
	case 0x2005:
	case 0x2006:
	case 0x2009: return ' ';
	// Takes two steps to reach a plain space: U+00A0 has its own entry above.
	case 0x202F: return 0xA0;
	case 0xA1: return '!';
	case 0xA2: return 'c';
	case 0xA3: return 'L';
	case 0xA5: return 'Y';
	case 0xA9: return 'c';
	case 0xAB:
	case 0xBB: return '"';
	case 0xAE: return 'r';
	case 0xAF:
	case 0xB0: return 'o';
	case 0xB2: return '2';
	case 0xB3: return '3';
	case 0xB9: return '1';
	case 0xB5: return 'u';
	case 0xBF: return '?';
	case 0xD7: return 'x';
	case 0xDF: return 'B';
	case 0xF7: return '/';
	case 0x2012:
	case 0x2013:
	case 0x2014:
	case 0x2015: return '-';
	case 0x201C:
	case 0x201D:
	case 0x201E:
	case 0x201F:
	case 0x2033: return '"';
	case 0x2022:
	case 0x2023:
	case 0x2024: return '.';
	default: return oUnicodeCyrillicFallback(cp);
	}
}

// The multi-character counterpart of GetFallbackCharacter: returns how many of the four slots it
// filled, 0 when there is no fallback. The two differ in places; U+00A9 is "c" there and "(c)"
// here.
uint32_t oSUnicode::GetFallbackCharacters(uint32_t cp, uint32_t (&out)[4])
{
	auto put = [&](char const* s) {
		uint32_t n = 0;
		// Stops at four characters, the size of out, and writes no terminator. The cast keeps
		// values in 0-255.
		for (; s[n] && n < 4; ++n) out[n] = uint8_t(s[n]);
		return n;
	};
	auto one = [&](uint32_t c) {
		out[0] = c;
		return 1u;
	};
	// Ligatures such as U+00C6 have a 0 in the letter table, which is how they reach their
	// two-letter entries in the switch.
	if (cp >= 0xC0 && cp <= 0x180 && c_acLatinLetterFallback[cp - 0xC0]) return one(uint32_t(c_acLatinLetterFallback[cp - 0xC0]));
	switch (cp)
	{
	case 0x22: return put("''");
	case 0x60:
	case 0xB4:
	case 0x2018:
	case 0x2019:
	case 0x201A:
	case 0x201B:
	case 0x2032: return one('\'');
	case 0xA0:
	case 0x2002:
	case 0x2003:
	case 0x2004:
	case 0x2005:
	case 0x2006:
	case 0x2009:
	case 0x202F: return one(' ');
	case 0xA1: return one('!');
	case 0xA2: return one('c');
	case 0xA3: return one('L');
	case 0xA5: return one('Y');
	case 0xA9: return put("(c)");
	case 0xAB: return put("<<");
	case 0xBB: return put(">>");
	case 0xAE: return put("(r)");
	case 0xAF:
	case 0xB0: return one('o');
	case 0xB1: return put("+-");
	case 0xB2: return put("^2");
	case 0xB3: return put("^3");
	case 0xB9: return put("^1");
	case 0xB5: return one('u');
	case 0xBC: return put("1/4");
	case 0xBD: return put("1/2");
	case 0xBE: return put("3/4");
	case 0xBF: return one('?');
	case 0xC6: return put("AE");
	case 0xE6: return put("ae");
	case 0xD7: return one('x');
	case 0xDF: return put("ss");
	case 0xF7: return one('/');
	case 0x132: return put("IJ");
	case 0x133: return put("ij");
	case 0x152: return put("OE");
	case 0x153: return put("oe");
	case 0x2012:
	case 0x2013:
	case 0x2014:
	case 0x2015: return one('-');
	case 0x201C:
	case 0x201D:
	case 0x201E:
	case 0x201F:
	case 0x2033: return one('"');
	case 0x2020: return one('+');
	case 0x2021: return put("++");
	case 0x2022:
	case 0x2023:
	case 0x2024: return one('.');
	case 0x2025: return put("..");
	case 0x2026: return put("...");
	case 0x2030:
		// U+00B0 is not ASCII; oUnicodeAsciiFallback expands it to "o" in its next round.
		out[0] = 0xB0;
		out[1] = '/';
		out[2] = 'o';
		out[3] = 'o';
		return 4;
	case 0x2039: return one('<');
	case 0x203A: return one('>');
	// These four have entries in the Cyrillic table, so GetFallbackCharacter answers for them, but
	// this form gives none and ConvertFromWide counts them as errors.
	case 0x425:
	case 0x429:
	case 0x445:
	case 0x449: return 0;
	default:
	{
		uint32_t c = oUnicodeCyrillicFallback(cp);
		return c ? one(c) : 0;
	}
	}
}

char oChrFallBackToLatinPrintable(uint32_t cp, char replacement)
{
	// Follows the chain one character at a time: U+0416 gives U+017D, then "Z". The limit
	// guarantees an end even if table entries came to refer to each other.
	for (uint32_t depth = 0; depth < 8; ++depth)
	{
		if (oSUnicode::IsLatinPrintableCodepoint(cp)) return char(cp);
		cp = oSUnicode::GetFallbackCharacter(cp);
		if (cp == 0) break;
	}
	return replacement;
}

bool oSUnicode::FallbackNonLatinPrintable(oCTString<char>& out, oCTStr<char> const& utf8, char replacement)
{
	bool changed = false;
	uint32_t first = c_uNoError, count = 0;
	oCTString<char> text(utf8); // terminated copy: the view may be part of a longer text
	// Decodes the text as UTF-8, unlike the in-place overloads, which take each element as a code
	// point of its own.
	oUtf8Walk(text.GetPtr(), first, count, [&](uint32_t cp, uint32_t) {
		if (IsLatinPrintableCodepoint(cp))
		{
			out._AddChar(char(cp));
			return true;
		}
		changed = true;
		// The replacement is used only when the fallback appended nothing; a replacement of 0
		// drops the character.
		if (oUnicodeAsciiFallback(cp, &out) == 0 && replacement != 0) out._AddChar(replacement);
		return true;
	});
	// Malformed input also counts as a change, since out then lacks the rest of the text.
	return changed || count != 0;
}

template <class T> static bool oUnicodeFallbackInPlace(oCTString<T>& s, char replacement)
{
	uint32_t n = s.GetLength(), o = 0;
	uint32_t i = 0;
	// Read-only pass: a string that needs no change returns before a writable buffer is requested.
	for (; i < n; ++i)
	{
		uint32_t c = sizeof(T) == 1 ? uint32_t(static_cast<uint8_t>(s[i])) : uint32_t(s[i]);
		if (!oSUnicode::IsLatinPrintableCodepoint(c)) break;
	}
	if (i == n) return false;
	// Asked for only now that a change is certain. The prefix before i is already right, so output
	// starts there.
	T* p = s.UnConstBufferIfNeeded();
	o = i;
	for (; i < n; ++i)
	{
		// Each element yields at most one output, so o never passes i and unread characters are
		// not overwritten.
		uint32_t c = sizeof(T) == 1 ? uint32_t(static_cast<uint8_t>(p[i])) : uint32_t(p[i]);
		if (oSUnicode::IsLatinPrintableCodepoint(c))
			p[o++] = p[i];
		else if (char r = oChrFallBackToLatinPrintable(c, replacement))
			p[o++] = T(r);
		// a replacement of 0 drops the character
	}
	// When every character was dropped, the string is emptied through Clear instead of _SetLength.
	if (o == 0)
		s.Clear();
	else
		s._SetLength(o);
	return true;
}

bool oSUnicode::FallbackNonLatinPrintable(oCTString<char>& s, char replacement)
{
	return oUnicodeFallbackInPlace(s, replacement);
}

bool oSUnicode::FallbackNonLatinPrintable(oCTString<wchar_t>& s, char replacement)
{
	return oUnicodeFallbackInPlace(s, replacement);
}

// --- Simple16 ------------------------------------------------------------------------------------

void oSUnicode::EncodeToSimple16(char const* text, char* out)
{
	// Each byte becomes two letters from "a" to "p", low half first: 0x41 gives "be". out needs
	// twice the length of the text, and no terminator is written.
	for (; *text; ++text)
	{
		uint8_t b = static_cast<uint8_t>(*text);
		*out++ = char('a' + (b & 15));
		*out++ = char('a' + (b >> 4));
	}
}

void oSUnicode::DecodeFromSimple16(char const* text, char* out)
{
	// Reverses EncodeToSimple16: "be" gives 1 | 4 << 4 = 0x41. The mask keeps any other letter
	// within four bits, and no terminator is written.
	while (text[0])
	{
		// A lone last letter has no partner: stop rather than read the terminator.
		if (!text[1]) break;
		*out++ = char(((text[0] - 'a') & 15) | (((text[1] - 'a') & 15) << 4));
		text += 2;
	}
}

void oSUnicode::EncodeToSimple16(char const* text, oCTBuffer<char> const& out)
{
	// Writes only what the buffer holds.
	uint32_t n = 0;
	while (text[n] && 2 * (n + 1) <= out.GetLength()) ++n;
	// The unbounded overload runs to a terminator, so the part that fits is copied into a
	// terminated string first. A buffer of 5 takes two bytes of text as four letters.
	oCTString<char> part(text, n);
	EncodeToSimple16(part.GetPtr(), out.GetData());
}

void oSUnicode::DecodeFromSimple16(char const* text, oCTBuffer<char> const& out)
{
	char* p = out.GetData();
	// Ends at the terminator, at a lone last letter or when the buffer is full, whichever comes
	// first. The caller is not told how many bytes were written.
	for (uint32_t o = 0; text[0] && text[1] && o < out.GetLength(); ++o, text += 2)
		p[o] = char(((text[0] - 'a') & 15) | (((text[1] - 'a') & 15) << 4));
}
