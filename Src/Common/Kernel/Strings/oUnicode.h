#pragma once
// oSUnicode: moves text between UTF-8 (narrow strings), one code point per
// element (wide strings) and an 8-bit form whose bytes are the code points
// U+0000-U+00FF; counts code points and bytes; classifies code points; and
// replaces characters a display or a file cannot take by printable-ASCII
// fallbacks.
//
// Failure report: most conversions take (firstError, errorCount), set to
// 0xFFFFFFFF and 0 on entry. A position is a byte offset into UTF-8 input or
// an element index into wide input.
//
// Replacement parameter of the conversions into 8-bit text, for a code point
// that has no 8-bit form: 0 stops the conversion; 1 appends the low 8 bits;
// 2 and 3 drop the character (3 stops ConvertFromWide); any other value is
// appended in its place.

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oString.h"

template <class T> class oCTBuffer;

struct oSUnicodeFallback
{
	uint32_t m_aCodepoints[4] = {0, 0, 0, 0};
	uint32_t m_uIsSet = 0;

	void Set(uint32_t a) { _Set(a, 0, 0, 1); }
	void Set(uint32_t a, uint32_t b) { _Set(a, b, 0, 2); }
	void Set(uint32_t a, uint32_t b, uint32_t c) { _Set(a, b, c, 3); }

private:
	void _Set(uint32_t a, uint32_t b, uint32_t c, uint32_t n)
	{
		m_aCodepoints[0] = a;
		m_aCodepoints[1] = b;
		m_aCodepoints[2] = c;
		m_aCodepoints[n] = 0;
		m_uIsSet = 1;
	}
};

struct oSUnicode
{
	// A code point as a type of its own, so that it has its own text form;
	// every operation below also takes plain 32-bit values.
	enum ECodepoint : uint32_t
	{
	};
	static constexpr uint32_t c_uNoError = 0xFFFFFFFFu;

	struct oSRange
	{
		enum EType : uint32_t
		{
			LatinPrintable,
			LatinSupplement,
			LatinExtendedA,
			LatinExtendedB,
			IpaExtensions,
			SpacingModifierLetters,
			CombiningDiacriticalMarks,
			GreekAndCoptic,
			Cyrillic,
			CyrillicSupplementary,
			HangulJamo,
			LatinExtendedAdditional,
			GreekExtended,
			GeneralPunctuation,
			SuperscriptsAndSubscripts,
			CurrencySymbols,
			CjkSymbolsAndPunctuation,
			Hiragana,
			Katakana,
			Unknown,
			Count
		};
		static oCTStr<char> const& GetLabel(EType range);
	};

	// --- classifiers --------------------------------------------------------
	static bool IsBreakableCodepoint(uint32_t cp) { return cp == 0x20 || (cp >= 0x2002 && cp <= 0x200B); }
	static bool IsSpaceCodepoint(uint32_t cp)
	{
		return cp == 0x20 || cp == 0xA0 || (cp >= 0x2002 && cp <= 0x200B) || cp == 0x202F;
	}
	static bool IsPunctuationCodepoint(uint32_t cp);
	static bool IsQuotationCodepoint(uint32_t cp);
	static bool IsLatinPrintableCodepoint(uint32_t cp) { return cp >= 0x20 && cp <= 0x7E; }
	static bool IsDigitCodepoint(uint32_t cp) { return cp >= 0x30 && cp <= 0x39; }
	static bool IsAlphaNumericCodepoint(uint32_t cp);
	static bool IsLatinPrintable(char const* text);
	static bool GetStringMayContainUft8(char const* text);
	static bool HasUtf8BomHeader(char const* text);
	static oSRange::EType GetRange(uint32_t cp);
	static bool IsInRange(uint32_t cp, oSRange::EType range);
	// Keeps the low 16 bits with sign extension: for code points below U+8000.
	static wchar_t GetCharW(uint32_t cp) { return wchar_t(int16_t(uint16_t(cp))); }
	// A Unicode scalar value: at most U+10FFFF and not a surrogate.
	static bool IsScalarValue(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

	// --- decoding and counting (UTF-8 input is NUL-terminated) ---------------
	typedef void (*DecodeFunc)(uint32_t cp, void* context);
	// Calls function for each complete code point. A malformed sequence stops
	// the decoding with firstError at the rejecting byte; a sequence cut short
	// by the end of the text sets firstError to the byte length of the text.
	// Either counts one failure. Returns errorCount.
	static uint32_t DecodeFromUtf8(char const* text, DecodeFunc function, void* context, uint32_t& firstError,
		uint32_t& errorCount);
	static uint32_t DecodeFromUtf8(char const* text, DecodeFunc function, void* context);
	static uint32_t ComputeCodepointsCountFromUtf8(char const* text);
	static uint32_t ComputeLengthFromUtf8(char const* text, char replacement, uint32_t& firstError,
		uint32_t& errorCount);
	static uint32_t ComputeLengthFromUtf8(char const* text, wchar_t replacement, uint32_t& firstError,
		uint32_t& errorCount);
	// Bytes holding the first n complete code points (the byte length of the
	// text when it holds fewer).
	static uint32_t ComputeCharsCountForUtf8Codepoints(char const* text, uint32_t n);

	// --- conversions (each appends to out) ------------------------------------
	static void ConvertFromUtf8(char const* text, char replacement, uint32_t& firstError, uint32_t& errorCount,
		oCTString<char>& out);
	static void ConvertFromUtf8(char const* text, wchar_t replacement, uint32_t& firstError, uint32_t& errorCount,
		oCTString<wchar_t>& out);
	static void ConvertFromUtf8(char const* text, oCTString<wchar_t>& out);
	static void ConvertFromWide(wchar_t const* text, bool fallback, uint32_t& firstFallback, uint32_t& fallbackCount,
		char replacement, uint32_t& firstError, uint32_t& errorCount, oCTString<char>& out);
	// Appends the UTF-8 encoding of every element. An element that is not a
	// Unicode scalar value (a surrogate, or above U+10FFFF) is replaced by
	// U+FFFD; returns the number of such elements.
	static uint32_t EncodeToUtf8(oCTString<char>& out, oCTStr<wchar_t> const& text);
	// Appends the encoding of one code point; false (and nothing appended) for
	// a value that is not a Unicode scalar value.
	static bool EncodeToUtf8(oCTString<char>& out, uint32_t cp);

	// --- fallbacks --------------------------------------------------------------
	static uint32_t GetFallbackCharacter(uint32_t cp);
	static uint32_t GetFallbackCharacters(uint32_t cp, uint32_t (&out)[4]);
	static bool FallbackNonLatinPrintable(oCTString<char>& out, oCTStr<char> const& utf8, char replacement);
	static bool FallbackNonLatinPrintable(oCTString<char>& s, char replacement);
	static bool FallbackNonLatinPrintable(oCTString<wchar_t>& s, char replacement);

	// --- Simple16: two letters per byte ------------------------------------------
	static void EncodeToSimple16(char const* text, oCTBuffer<char> const& out);
	static void DecodeFromSimple16(char const* text, oCTBuffer<char> const& out);
	// The same on a plain buffer (of at least twice the text's length, or half).
	static void EncodeToSimple16(char const* text, char* out);
	static void DecodeFromSimple16(char const* text, char* out);
};

// The printable character of the fallback chain of one code point, or the
// replacement.
char oChrFallBackToLatinPrintable(uint32_t cp, char replacement);

// A code point is written as an unsigned decimal number whatever the code.
template <class C> struct oSTStringFormat<oSUnicode::ECodepoint, C>
{
	static void Format(oSUnicode::ECodepoint cp, oCTString<C>& out, oITypeFormatParam&)
	{
		oSTStringFormat<unsigned int, C>::Format(uint32_t(cp), out, oCTTextTypeFormatParam<C>::GetEmpty());
	}
};
