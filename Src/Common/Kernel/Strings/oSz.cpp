/*
 * Implements the character, search, base64, comparison and debugging helpers that work on
 * zero-terminated texts. Algorithms needed in both widths are written once as a template, then
 * bound to char and wchar_t by thin overloads or by explicit instantiation. Case-insensitive
 * searches and comparisons fold both sides through oChrToLower while they walk, so the text itself
 * is not altered. The oCTSz members walk a borrowed pointer, and the finders return pointers into
 * that same text, which must outlive the result. Base64 decoding relies on a lookup table built at
 * compile time and checks the whole input before the first byte is written.
 */
#include "Kernel/Strings/oSz.h"

#include <cstdarg>
#include <cstdlib>
#include <cxxabi.h>

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Strings/oUnicode.h"

// --- characters --------------------------------------------------------------

char oChrUnicodeToAscii(uint32_t codepoint, char fallback)
{
	// Codes 160-255 become the byte of the same value, which is negative where char is signed;
	// 0-31 and 127-159 end up at the fallback.
	if ((codepoint >= 32 && codepoint <= 126) || (codepoint >= 160 && codepoint <= 255)) return char(codepoint);
	// Latin Extended-A: the low 8 bits mean nothing there; use the letter
	// without its diacritics when there is one.
	if (codepoint >= 256 && codepoint <= 383) return oChrFallBackToLatinPrintable(codepoint, fallback);
	return fallback;
}

bool oChrIsQuote(uint32_t cp)
{
	return cp == 0x22 || cp == 0x27 || cp == 0x60 || cp == 0xAB || cp == 0xBB || (cp >= 0x2018 && cp <= 0x201F) ||
		   cp == 0x2039 || cp == 0x203A;
}

// --- terminated texts ----------------------------------------------------------

template <class T> static T* oSzNCpyImpl(T* destination, T const* source, uint32_t n)
{
	uint32_t i = 0;
	// n is tested before source[i], so a source without a terminator is read for at most n
	// characters.
	for (; i < n && source[i]; ++i) destination[i] = source[i];
	destination[i] = 0;
	return destination;
}
char* oStrNCpy(char* d, char const* s, uint32_t n) { return oSzNCpyImpl(d, s, n); }
wchar_t* oStrNCpy(wchar_t* d, wchar_t const* s, uint32_t n) { return oSzNCpyImpl(d, s, n); }

template <class T> static T const* oSzIChrImpl(T const* text, T ch)
{
	T c = oChrToLower(ch);
	for (;; ++text)
	{
		// The match is tested before the end of the text, which is what lets ch = 0 return the
		// terminator instead of null.
		if (oChrToLower(*text) == c) return text;
		if (*text == 0) return nullptr;
	}
}
char const* oStrIChr(char const* t, char c) { return oSzIChrImpl(t, c); }
wchar_t const* oStrIChr(wchar_t const* t, wchar_t c) { return oSzIChrImpl(t, c); }

template <class T> static T const* oSzNIStrImpl(T const* text, T const* needle, uint32_t n)
{
	if (needle[0] == 0) return nullptr;
	// n only caps the needle: with needle "abz" and n = 2, len is 2 and "xABc" matches at offset
	// 1.
	uint32_t len = 0;
	while (needle[len] && (n == 0 || len < n)) ++len;
	for (; *text; ++text)
	{
		uint32_t i = 0;
		while (i < len && text[i] && oChrToLower(text[i]) == oChrToLower(needle[i])) ++i;
		// Must come before the terminator test: a match that ends exactly at the end of the text
		// also has text[i] == 0.
		if (i == len) return text;
		if (text[i] == 0) return nullptr; // the rest is shorter than the needle
	}
	return nullptr;
}
char const* oStrIStr(char const* t, char const* n) { return oSzNIStrImpl(t, n, 0); }
wchar_t const* oStrIStr(wchar_t const* t, wchar_t const* n) { return oSzNIStrImpl(t, n, 0); }
char const* oStrNIStr(char const* t, char const* n, uint32_t c) { return oSzNIStrImpl(t, n, c); }
wchar_t const* oStrNIStr(wchar_t const* t, wchar_t const* n, uint32_t c) { return oSzNIStrImpl(t, n, c); }

char const* oStrEndsWith(char const* text, char const* end)
{
	size_t l = strlen(text), n = strlen(end);
	// l - n is unsigned and would wrap for a longer end. An empty end matches and gives the
	// address of the terminator of text.
	if (n > l) return nullptr;
	return memcmp(text + l - n, end, n) == 0 ? text + l - n : nullptr;
}

uint32_t oStrHashKey(char const* text)
{
	uint32_t h = 0;
	// Wraps modulo 2^32. "ab" gives 97 * 33 + 98 = 3299; a byte such as 0xE9 adds -23, so taking
	// it as unsigned would change the key.
	for (; *text; ++text) h = h * 33u + uint32_t(int32_t(static_cast<signed char>(*text)));
	return h;
}

// --- base64 ------------------------------------------------------------------------

char const c_acBase64EncodingTable[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Number of "=" to write, indexed by n % 3: one leftover byte needs two, two leftover bytes need
// one.
uint32_t const c_auBase64ModTable[3] = {0, 2, 1};

// 0-63 for the alphabet, 64 for "=", 255 for every other byte.
struct oSBase64DecodingTable
{
	unsigned char m_au8[256];
	constexpr oSBase64DecodingTable() : m_au8{}
	{
		for (unsigned i = 0; i < 256; ++i) m_au8[i] = 255;
		for (unsigned i = 0; i < 64; ++i)
			m_au8[static_cast<unsigned char>("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i])] =
				(unsigned char)i;
		m_au8[static_cast<unsigned char>('=')] = 64;
	}
};
static constexpr oSBase64DecodingTable g_acBase64DecodingTable;

void oBase64Encode(void const* data, uint32_t n, char* buffer, uint32_t& outLength)
{
	unsigned char const* p = static_cast<unsigned char const*>(data);
	uint32_t o = 0;
	for (uint32_t i = 0; i < n; i += 3)
	{
		// Missing bytes of the last group count as 0. The single byte 0x4D gives triple 0x4D0000,
		// indices 19, 16, 0, 0 and the letters "TQAA", whose last two the padding loop below turns
		// into "TQ==".
		uint32_t a = p[i], b = i + 1 < n ? p[i + 1] : 0, c = i + 2 < n ? p[i + 2] : 0;
		uint32_t triple = (a << 16) | (b << 8) | c;
		buffer[o++] = c_acBase64EncodingTable[(triple >> 18) & 63];
		buffer[o++] = c_acBase64EncodingTable[(triple >> 12) & 63];
		buffer[o++] = c_acBase64EncodingTable[(triple >> 6) & 63];
		buffer[o++] = c_acBase64EncodingTable[triple & 63];
	}
	for (uint32_t i = 0; i < c_auBase64ModTable[n % 3]; ++i) buffer[o - 1 - i] = '=';
	outLength = o;
}

uint32_t oBase64DecodeLengthRequired(char const* text, uint32_t n)
{
	uint32_t length = n / 4 * 3;
	// The test of length keeps it from wrapping below 0 for texts shorter than four characters,
	// such as a lone "=".
	if (n >= 1 && text[n - 1] == '=' && length) --length;
	if (n >= 2 && text[n - 2] == '=' && length) --length;
	return length;
}

bool oBase64Decode(char const* text, uint32_t n, void* buffer, uint32_t& outLength, uint32_t* errorPos)
{
	outLength = 0;
	if (errorPos) *errorPos = 0xFFFFFFFFu;
	// Every refusal goes through here, so outLength and errorPos stay consistent; on success
	// errorPos keeps its all-ones value.
	auto fail = [&](uint32_t at) {
		outLength = 0;
		if (errorPos) *errorPos = at;
		return false;
	};
	// Reports the start of the incomplete group: a length of 6 gives offset 4.
	if (n % 4 != 0) return fail(n - n % 4);
	// Check everything before writing anything.
	uint32_t padding = 0;
	for (uint32_t i = 0; i < n; ++i)
	{
		unsigned char v = g_acBase64DecodingTable.m_au8[static_cast<unsigned char>(text[i])];
		if (v == 255) return fail(i);
		// With the check below, "TQ=A" fails at offset 2, because a "=" in the last but one place
		// must be followed by another. Padding is therefore at most 2 after the loop.
		if (v == 64)
		{
			// Padding: only the last one or two characters of the text.
			if (i + 2 < n || (i + 1 < n && text[i + 1] != '=')) return fail(i);
			++padding;
		}
	}
	unsigned char* out = static_cast<unsigned char*>(buffer);
	uint32_t o = 0;
	for (uint32_t i = 0; i < n; i += 4)
	{
		uint32_t v[4];
		for (uint32_t k = 0; k < 4; ++k)
		{
			unsigned char d = g_acBase64DecodingTable.m_au8[static_cast<unsigned char>(text[i + k])];
			v[k] = d == 64 ? 0 : d;
		}
		uint32_t triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
		// Only the last group can be short: "TQ==" has padding 2, so one byte, 0x4D, is written.
		uint32_t bytes = i + 4 < n ? 3 : 3 - padding;
		if (bytes > 0) out[o++] = (unsigned char)(triple >> 16);
		if (bytes > 1) out[o++] = (unsigned char)(triple >> 8);
		if (bytes > 2) out[o++] = (unsigned char)triple;
	}
	outLength = o;
	return true;
}

// --- oCTSz ---------------------------------------------------------------------

template <class T> bool oCTSz<T>::EqualsN(T const* s, uint32_t n) const
{
	// Neither text is read past its end: a terminator on one side only is a mismatch, and one on
	// both sides ends the loop. n = 0 gives true.
	for (uint32_t i = 0; i < n; ++i)
	{
		if (m_psz[i] != s[i]) return false;
		if (m_psz[i] == 0) return true;
	}
	return true;
}

template <class T> int oCTSz<T>::CompareInsensitive(T const* s) const
{
	T const* a = m_psz;
	for (;; ++a, ++s)
	{
		int ca = int(oChrToLower(*a)), cb = int(oChrToLower(*s));
		if constexpr (sizeof(T) == 1)
		{
			// Compares narrow characters as 0-255, so that 0xE9 sorts after "z" even where char is
			// signed.
			ca = int(static_cast<unsigned char>(ca));
			cb = int(static_cast<unsigned char>(cb));
		}
		if (ca != cb) return ca < cb ? -1 : 1;
		if (ca == 0) return 0;
	}
}

template <class T> oCTSz<T> oCTSz<T>::FindFirst(T ch) const
{
	// Not found gives the empty text, so callers test IsEmpty; ch = 0 is never found here, unlike
	// in Contains.
	for (T const* p = m_psz; *p; ++p)
		if (*p == ch) return oCTSz(p);
	return oCTSz();
}

template <class T> bool oCTSz<T>::StartsWith(T const* s) const
{
	// When this text is the shorter one, its terminator differs from s[i] and stops the loop. An
	// empty s matches every text.
	for (uint32_t i = 0; s[i]; ++i)
		if (m_psz[i] != s[i]) return false;
	return true;
}

template <class T> bool oCTSz<T>::StartsWith(oCTStr<T> const& v) const
{
	for (uint32_t i = 0, n = v.GetLength(); i < n; ++i)
		if (m_psz[i] != v[i]) return false;
	return true;
}

template <class T> bool oCTSz<T>::Contains(T ch) const
{
	// The terminator counts as part of the text, so 0 is contained even in an empty one.
	if (ch == 0) return true;
	for (T const* p = m_psz; *p; ++p)
		if (*p == ch) return true;
	return false;
}

template <class T> bool oCTSz<T>::ContainsOnly(T ch) const
{
	// An empty text has no character that differs, so it gives true.
	for (T const* p = m_psz; *p; ++p)
		if (*p != ch) return false;
	return true;
}

template <class T> bool oCTSz<T>::MatchesRequestString(T const* request) const
{
	T const* p = request;
	for (;;)
	{
		while (*p == T(' ')) ++p;
		if (*p == 0) return true;
		uint32_t n = 0;
		while (p[n] && p[n] != T(' ')) ++n;
		// n is at least 1 here, which matters because oStrNIStr takes 0 as "the whole needle".
		// Words are looked up independently, so their order in the text is irrelevant.
		if (!oStrNIStr(m_psz, p, n)) return false;
		p += n;
	}
}

template <class T> oCTSz<T> oCTSz<T>::FindFirstSplitEqual(T const* value, T separator) const
{
	uint32_t n = oSTStrChar<T>::Length(value);
	T const* field = m_psz;
	for (;;)
	{
		T const* e = field;
		while (*e && *e != separator) ++e;
		// The length is compared first, so memcmp stays inside the field and "cde" does not match
		// "cd". Searching "ab,cd,ef" for "cd" returns "cd,ef", not just the field.
		if (uint32_t(e - field) == n && memcmp(field, value, n * sizeof(T)) == 0) return oCTSz(field);
		if (*e == 0) return oCTSz();
		field = e + 1;
	}
}

template <class T> bool oCTSz<T>::IsLatinPrintable() const
{
	return GetFirstNonLatinPrintableCharacterIndex() == 0xFFFFFFFFu;
}

template <class T> uint32_t oCTSz<T>::GetFirstNonLatinPrintableCharacterIndex() const
{
	for (uint32_t i = 0; m_psz[i]; ++i)
	{
		// Without the unsigned step a negative char such as 0xE9 would widen to 0xFFFFFFE9.
		uint32_t c = sizeof(T) == 1 ? uint32_t(static_cast<unsigned char>(m_psz[i])) : uint32_t(m_psz[i]);
		if (!oSUnicode::IsLatinPrintableCodepoint(c)) return i;
	}
	return 0xFFFFFFFFu;
}

template <class T> int oCTSz<T>::Scan(T const* format, ...) const
{
	va_list args;
	va_start(args, format);
	int r = oStrScanArgs(m_psz, format, args);
	va_end(args);
	return r;
}

template <class T> int oCTSz<T>::ScanInt(bool* ok) const { return oStrToInt(m_psz, ok); }
template <class T> unsigned oCTSz<T>::ScanUInt(bool* ok) const { return oStrToUInt(m_psz, ok); }
template <class T> float oCTSz<T>::ScanFloat(bool* ok) const { return oStrToFloat(m_psz, ok); }
template <class T> int oCTSz<T>::ScanHexaInt(bool* ok) const { return oStrHexaToInt(m_psz, ok); }
template <class T> unsigned oCTSz<T>::ScanHexaUInt(bool* ok) const { return oStrHexaToUInt(m_psz, ok); }
template <class T> void* oCTSz<T>::ScanPtr(bool* ok) const { return oStrToPtr(m_psz, ok); }

// The member bodies live in this source file, so other sources can link only against the widths
// instantiated here.
template class oCTSz<char>;
template class oCTSz<wchar_t>;

// --- string blocks ---------------------------------------------------------------------

int const c_iSzzBlockEmptyStringBuffer[2] = {0, 0};
// Both widths share the same zeros; each view of them starts with the two terminators that end an
// empty block.
char const* const _c_szzaEmpty = reinterpret_cast<char const*>(c_iSzzBlockEmptyStringBuffer);
wchar_t const* const _c_szzwEmpty = reinterpret_cast<wchar_t const*>(c_iSzzBlockEmptyStringBuffer);

// --- device ids -------------------------------------------------------------------

template <class C> void oSTStringFormat<oCVPId, C>::Format(oCVPId const& id, oCTString<C>& out, oITypeFormatParam&)
{
	// Appends to out without clearing it, and ignores the format parameter.
	out._AddChar(C('['));
	out.AddHexadecimal(id.m_u16VendorId);
	out._AddChar(C('|'));
	out.AddHexadecimal(id.m_u16ProductId);
	out._AddChar(C(']'));
}
template struct oSTStringFormat<oCVPId, char>;
template struct oSTStringFormat<oCVPId, wchar_t>;

// --- debugging and safety ------------------------------------------------------------

bool __oIsSpecialAddress(void const* p)
{
	uintptr_t a = reinterpret_cast<uintptr_t>(p);
	return a < 128 || a == ~uintptr_t(0) || a == 0xFEEEFEEEu;
}

void* __oGetNullRef() { __builtin_trap(); }

// _Exit ends the process without running atexit handlers or static destructors.
void oCrashNow() { _Exit(EXIT_FAILURE); }

void* (*g_pfForceUseDummy)(void const*) = nullptr;

// The hook is null until other code assigns it; until then the result is null whatever p is.
void* _oForceUse(void const* p) { return g_pfForceUseDummy ? g_pfForceUseDummy(p) : nullptr; }

char const* oRtti::GetTypeIdentifier(std::type_info const& type) { return type.name(); }

char* oRtti::GetTypeName(std::type_info const& type)
{
	int status = 0;
	// A null output buffer makes __cxa_demangle allocate the name with malloc. The result is null
	// when demangling fails; status is not passed on.
	return abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
}

// Must be free, not delete, to match the demangler's malloc; a null name from a failed GetTypeName
// is accepted.
void oRtti::FreeTypeName(char* name) { free(name); }

// The context stack keeps nothing in this build; its hook only holds its place.
void _oInitTermMainContextStackInfoFeed(bool) {}
static oCGlobalFunction g_oContextStackInfoFeedHook(&_oInitTermMainContextStackInfoFeed, oStartup::c_uServices, nullptr);
