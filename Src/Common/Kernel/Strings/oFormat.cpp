/*
 * Appends values to strings as text and reads numbers back from text, for char and wchar_t alike.
 * _oStringBlindFormat scans a format string, copies its plain text and passes a placeholder's
 * argument to a formatter through a table of function pointers. The formatters choose a form from
 * the placeholder's code, letters or one printf conversion, and append to the same output. The
 * bounded printf functions write to the caller's buffer and report truncation, and the integer
 * scanners range-check what the C library parsed.
 */
#include "Kernel/Strings/oFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <limits>

#include "Kernel/Strings/oSz.h"
#include "Kernel/Containers/oVector.h"

// --- format parameters ---------------------------------------------------------

bool oITypeFormatParam::HasLetter(char c) const
{
	for (uint32_t i = 0, n = GetCodeLength(); i < n; ++i)
		if (GetCodeChar(i) == c) return true;
	return false;
}

void oITypeFormatParam::GetCodeSz(char* buffer, uint32_t size) const
{
	// Cuts the code to size - 1 characters; size must be at least 1, because the closing zero is
	// written even for an empty code.
	uint32_t n = GetCodeLength(), i = 0;
	for (; i < n && i + 1 < size; ++i) buffer[i] = GetCodeChar(i);
	buffer[i] = 0;
}

void oITypeFormatParam::GetCodeSz(wchar_t* buffer, uint32_t size) const
{
	uint32_t n = GetCodeLength(), i = 0;
	// Going through unsigned char stops a character above 127 from sign-extending: byte 0xE9
	// becomes 0x00E9 where char is signed.
	for (; i < n && i + 1 < size; ++i) buffer[i] = wchar_t(static_cast<unsigned char>(GetCodeChar(i)));
	buffer[i] = 0;
}

template <class C> oCTTextTypeFormatParam<C>& oCTTextTypeFormatParam<C>::GetEmpty()
{
	static oCTTextTypeFormatParam<C> s_oEmpty;
	return s_oEmpty;
}
template class oCTTextTypeFormatParam<char>;
template class oCTTextTypeFormatParam<wchar_t>;

// --- custom unsigned formats ------------------------------------------------------

// Constant-initialised: registrations from other static initialisers may come first.
constinit oCTVector<oICustomTextTypeFormat*, oCBasicAllocator, 0> g_vpCustomUIntTextTypeFormats;

// Only the pointer is stored, so the format must outlive its registration.
void RegisterCustomUInt(oICustomTextTypeFormat* format) { g_vpCustomUIntTextTypeFormats.AddCopy(format); }

bool UnregisterCustomUInt(oICustomTextTypeFormat* format)
{
	unsigned i;
	if (!g_vpCustomUIntTextTypeFormats.Find(format, &i)) return false;
	g_vpCustomUIntTextTypeFormats.Remove(i);
	return true;
}

uint32_t GetCustomUIntFormatsCount() { return g_vpCustomUIntTextTypeFormats.GetLength(); }
oICustomTextTypeFormat* GetCustomUIntFormat(uint32_t i) { return g_vpCustomUIntTextTypeFormats[i]; }

// --- bounded printf ------------------------------------------------------------------

int oPrintArgList(char* buffer, size_t size, char const* format, va_list args)
{
	return vsnprintf(buffer, size, format, args);
}

int oPrintArgList(wchar_t* buffer, size_t size, wchar_t const* format, va_list args)
{
	// Unlike the narrow version, which returns the full length the text needs, this returns a
	// negative number when the text does not fit.
	return vswprintf(buffer, size, format, args);
}

// Returns 0 when the text fits, 1 when it is cut and -1 on a formatting error. length is what the
// whole text needs without its terminator, even when cut: 12345 into a buffer of 4 stores "123",
// sets length to 5 and returns 1.
int _oStrPrintMeasured(uint32_t& length, char* buffer, uint32_t size, char const* format, va_list args)
{
	length = 0;
	if (size == 0) return 1;
	int r = vsnprintf(buffer, size, format, args);
	if (r < 0)
	{
		buffer[0] = 0;
		return -1;
	}
	length = uint32_t(r);
	return uint32_t(r) < size ? 0 : 1;
}

// Same results as the narrow version, but length stays 0 when the text is cut, since vswprintf
// does not say how much room it needed; a caller has to try larger sizes.
int _oStrPrintMeasured(uint32_t& length, wchar_t* buffer, uint32_t size, wchar_t const* format, va_list args)
{
	length = 0;
	if (size == 0) return 1;
	// The wide formatter answers -1 both when the room is short and on a
	// conversion error; only the latter sets errno.
	int savedErrno = errno;
	// Cleared first so that an old error is not taken for one from this call; the caller's value
	// is put back afterwards.
	errno = 0;
	int r = vswprintf(buffer, size, format, args);
	int error = errno;
	errno = savedErrno;
	if (r < 0)
	{
		buffer[size - 1] = 0;
		if (error != 0)
		{
			buffer[0] = 0;
			return -1;
		}
		return 1;
	}
	length = uint32_t(r);
	return 0;
}

// Reduces the three results to a flag that is true when the text was cut or failed, and sets
// outLength to the characters kept, not those needed: 12345 into a buffer of 4 returns true with
// outLength 3.
template <class C> static bool oFormatStrPrintArgs(uint32_t& outLength, C* buffer, uint32_t size, C const* format,
	va_list args)
{
	uint32_t length = 0;
	int r = _oStrPrintMeasured(length, buffer, size, format, args);
	if (r == 0)
	{
		outLength = length;
		return false;
	}
	if (size == 0)
	{
		outLength = 0;
		return true;
	}
	buffer[size - 1] = 0;
	outLength = r < 0 ? 0 : size - 1;
	return true;
}

bool oStrPrintArgs(uint32_t& outLength, char* buffer, uint32_t size, char const* format, va_list args)
{
	return oFormatStrPrintArgs(outLength, buffer, size, format, args);
}
bool oStrPrintArgs(uint32_t& outLength, wchar_t* buffer, uint32_t size, wchar_t const* format, va_list args)
{
	return oFormatStrPrintArgs(outLength, buffer, size, format, args);
}
bool oStrPrint(uint32_t& outLength, char* buffer, uint32_t size, char const* format, ...)
{
	va_list args;
	va_start(args, format);
	bool r = oFormatStrPrintArgs(outLength, buffer, size, format, args);
	va_end(args);
	return r;
}
bool oStrPrint(uint32_t& outLength, wchar_t* buffer, uint32_t size, wchar_t const* format, ...)
{
	va_list args;
	va_start(args, format);
	bool r = oFormatStrPrintArgs(outLength, buffer, size, format, args);
	va_end(args);
	return r;
}

template <class C> oCTPrint<C>::oCTPrint(C const* format, ...)
{
	va_list args;
	va_start(args, format);
	this->AddPrintArgs(format, args);
	va_end(args);
}
template class oCTPrint<char>;
template class oCTPrint<wchar_t>;

// --- basic formatters -------------------------------------------------------------------

// A printf format in the output's character type; the code holds at most a
// few characters.
template <class C> struct oSFormatLiteral;
template <> struct oSFormatLiteral<char>
{
	static char const* Pick(char const* a, wchar_t const*) { return a; }
};
template <> struct oSFormatLiteral<wchar_t>
{
	static wchar_t const* Pick(char const*, wchar_t const* w) { return w; }
};
#define oFORMAT_LIT_(s) oSFormatLiteral<C>::Pick(s, L##s)

// A printf code is applied only when it converts exactly one value of the
// expected kind: "%", flags, width, precision, then one of the conversions.
// Anything else ("%n", "*", two conversions, a letter for another type)
// would read or write beyond the one argument, so the default form is used.
static bool oFormatIsSafePrintfCode(oITypeFormatParam const& p, char const* conversions)
{
	// The limit of 24 lets the code fit the formatters' 32-character copies. "%-8.3f" passes:
	// flag, width and precision take i to 5, the last character. "%lf" fails, because l is neither
	// a flag nor an accepted conversion.
	uint32_t n = p.GetCodeLength(), i = 1;
	if (n < 2 || n > 24 || p.GetCodeChar(0) != '%') return false;
	while (i < n && strchr("-+ #0", p.GetCodeChar(i))) ++i;
	while (i < n && p.GetCodeChar(i) >= '0' && p.GetCodeChar(i) <= '9') ++i;
	if (i < n && p.GetCodeChar(i) == '.')
		for (++i; i < n && p.GetCodeChar(i) >= '0' && p.GetCodeChar(i) <= '9';) ++i;
	return i + 1 == n && p.GetCodeChar(i) != 0 && strchr(conversions, p.GetCodeChar(i)) != nullptr;
}

// The digits after the point count 1024ths of the unit, padded to four places, and are not a
// decimal fraction: 1536 bytes gives whole 1 and fraction 512, printed as 1.0512KB. What is left
// below a 1024th is dropped, so 1048577 bytes prints as 1MB.
template <class C> void _oStringFormatSize(unsigned long long bytes, oCTString<C>& out)
{
	unsigned long long whole, fraction = 0;
	bool hasFraction;
	C const* unit;
	if (bytes < 1024ull)
	{
		out.AddPrint(oFORMAT_LIT_("%lluB"), bytes);
		return;
	}
	if (bytes < (1ull << 20))
	{
		whole = bytes >> 10;
		fraction = bytes & 1023u;
		hasFraction = fraction != 0;
		unit = oFORMAT_LIT_("KB");
	}
	else if (bytes < (1ull << 30))
	{
		whole = bytes >> 20;
		fraction = (bytes >> 10) & 1023u;
		hasFraction = fraction != 0;
		unit = oFORMAT_LIT_("MB");
	}
	else
	{
		whole = bytes >> 30;
		fraction = (bytes >> 20) & 1023u;
		hasFraction = fraction != 0;
		unit = oFORMAT_LIT_("GB");
	}
	out.AddPrint(oFORMAT_LIT_("%llu"), whole);
	if (hasFraction) out.AddPrint(oFORMAT_LIT_(".%04lu"), (unsigned long)fraction);
	out += unit;
}

template <class C> void _oStringFormatSigned(long long v, uint32_t bytes, oCTString<C>& out, oITypeFormatParam& p)
{
	// Only the presence of a letter counts, with x before s; a printf code such as "%5d" gives
	// plain decimal. Hexadecimal asks for two digits per byte of the source type, 8 for a 4-byte
	// integer.
	if (p.HasLetter('x'))
		out._AddHexadecimal(uint64_t(v), bytes * 2);
	else if (p.HasLetter('s'))
		_oStringFormatSize(static_cast<unsigned long long>(v), out);
	else
		out.AddPrint(oFORMAT_LIT_("%lld"), v);
}

template <class C>
void _oStringFormatUnsigned(unsigned long long v, uint32_t bytes, oCTString<C>& out, oITypeFormatParam& p)
{
	if (p.HasLetter('x'))
		out._AddHexadecimal(uint64_t(v), bytes * 2);
	else if (p.HasLetter('s'))
		_oStringFormatSize(v, out);
	else
		out.AddPrint(oFORMAT_LIT_("%llu"), v);
}

template <class C> void _oStringFormatFloat(double v, oCTString<C>& out, oITypeFormatParam& p)
{
	// A full printf code comes first, then x for a hexadecimal float. Anything else gives %g with
	// its six significant digits: 1234567.0 prints as 1.23457e+06.
	if (oFormatIsSafePrintfCode(p, "fFeEgGaA"))
	{
		C code[32];
		p.GetCodeSz(code, 32);
		out.AddPrint(code, v);
	}
	else if (p.GetCodeLength() != 0 && p.GetCodeChar(0) == 'x')
		out.AddPrint(oFORMAT_LIT_("%a"), v);
	else
		out.AddPrint(oFORMAT_LIT_("%g"), v);
}

// A single character other than l gives 1 or 0, and x puts a 0 before it, so true prints as 01. An
// empty code, l, or a longer code that is not an accepted printf conversion gives the words true
// or false.
template <class C> void _oStringFormatBool(bool v, oCTString<C>& out, oITypeFormatParam& p)
{
	if (oFormatIsSafePrintfCode(p, "diouxXc"))
	{
		C code[32];
		p.GetCodeSz(code, 32);
		out.AddPrint(code, int(v));
	}
	else if (p.GetCodeLength() == 1 && p.GetCodeChar(0) != 'l')
	{
		if (p.GetCodeChar(0) == 'x') out._AddChar(C('0'));
		out._AddChar(v ? C('1') : C('0'));
	}
	else
		out += v ? oFORMAT_LIT_("true") : oFORMAT_LIT_("false");
}

template <class C> void _oStringFormatPtr(void const* v, oCTString<C>& out)
{
	out += oFORMAT_LIT_("0x");
	out._AddHexadecimal(uint64_t(reinterpret_cast<uintptr_t>(v)), 16);
}

// The order of the tests decides. Null text gives NULL, or null for u alone, without quotes. Next
// a printf code is applied and the letters are ignored. Only then do letters act: U for upper
// case, which wins over u for lower case, and f for single quotes.
template <class C, class S> static void oFormatTextImpl(oCTStr<S> const* v, oCTString<C>& out, oITypeFormatParam& p)
{
	bool lower = p.HasLetter('u'), upper = p.HasLetter('U');
	if (!v)
	{
		out += (lower && !upper) ? oFORMAT_LIT_("null") : oFORMAT_LIT_("NULL");
		return;
	}
	if (oFormatIsSafePrintfCode(p, "s"))
	{
		// The text in the output's type, terminated (a view may be part of a
		// longer text); for wide output the conversion letter takes an l.
		oCTString<C> text;
		text += *v;
		C code[32];
		p.GetCodeSz(code, 30);
		if constexpr (sizeof(C) != 1)
		{
			uint32_t n = 0;
			while (code[n]) ++n;
			// In standard wide printf a plain s expects narrow text, so the l is needed: "%-8s"
			// becomes "%-8ls".
			if (n && code[n - 1] == L's' && (n < 2 || code[n - 2] != L'l'))
			{
				code[n - 1] = L'l';
				code[n] = L's';
				code[n + 1] = 0;
			}
		}
		out.AddPrint(code, text.GetPtr());
		return;
	}
	bool quote = p.HasLetter('f');
	if (quote) out._AddChar(C('\''));
	if (upper || lower)
	{
		for (uint32_t i = 0, n = v->GetLength(); i < n; ++i) out._AddChar(upper ? oChrToUpper((*v)[i]) : oChrToLower((*v)[i]));
	}
	else
		out += *v;
	if (quote) out._AddChar(C('\''));
}

template <class C> void _oStringFormatText(oCTStr<char> const* v, oCTString<C>& out, oITypeFormatParam& p)
{
	oFormatTextImpl(v, out, p);
}
template <class C> void _oStringFormatText(oCTStr<wchar_t> const* v, oCTString<C>& out, oITypeFormatParam& p)
{
	oFormatTextImpl(v, out, p);
}

template <class C, class S> void _oStringFormatSz(S const* text, unsigned, oCTString<C>& out, oITypeFormatParam& p)
{
	// A null C string is treated as empty, so without a code it adds nothing, while a null view
	// given to _oStringFormatText prints NULL.
	if (!text || !text[0])
	{
		oCTStr<S> empty;
		_oStringFormatText(&empty, out, p);
		return;
	}
	oCTStr<S> s(text);
	_oStringFormatText(&s, out, p);
}

template <class C>
void _oStringFormatEnumValue(int count, int value, oCTStr<C> const& label, oCTString<C>& out, oITypeFormatParam&)
{
	// The value follows in brackets either way: with a count of 3, value 1 labelled Red gives
	// Red(1) and value 3 gives _Count(3), whatever its label.
	if (value == count)
		out += oFORMAT_LIT_("_Count");
	else
		out += label;
	out.AddPrint(oFORMAT_LIT_("(%d)"), value);
}

// --- blind formatting ---------------------------------------------------------------------

template <class C>
void _oStringBlindFormat(oCTString<C>& out, oCTStr<C> const& format, void const* const* arguments,
	oTStringBlindFormatFunc<C> const* formatFunctions, uint32_t count,
	oSStringBlindFormatPrePostCall const& prePostCall)
{
	// Accepts {}, {:code}, {N} and {N:code}, N being one digit. run marks the start of plain text
	// not yet copied: for "a{0}b" the walk copies "a" on meeting the placeholder, formats argument
	// 0, sets run to 4 and adds "b" after the loop.
	C const* f = format.GetPtr();
	uint32_t n = format.GetLength(), counter = 0, run = 0, i = 0;
	while (i < n && f[i])
	{
		if (f[i] != C('{'))
		{
			++i;
			continue;
		}
		uint32_t index, j;
		C next = i + 1 < n ? f[i + 1] : C(0);
		if (next >= C('0') && next <= C('9'))
		{
			index = uint32_t(next - C('0'));
			j = i + 2;
		}
		else if (next == C(':') || next == C('}'))
		{
			// counter goes up at every placeholder, numbered ones included, so in "{1}{}" both use
			// argument 1.
			index = counter;
			j = i + 1;
		}
		else
		{
			++i;
			continue;
		}
		uint32_t codeStart = j, codeLength = 0, end = 0;
		if (j < n && f[j] == C('}'))
			end = j + 1;
		else if (j < n && f[j] == C(':'))
		{
			codeStart = j + 1;
			// A code has at most 5 characters: "%8.3f" is accepted, while "%-8.3f" leaves the
			// whole placeholder as plain text.
			for (uint32_t k = codeStart; k < n && k <= codeStart + 5 && f[k]; ++k)
				if (f[k] == C('}'))
				{
					codeLength = k - codeStart;
					end = k + 1;
					break;
				}
		}
		if (end == 0)
		{
			++i; // not a placeholder: the "{" is ordinary text
			continue;
		}
		out.AddRange(format, run, i - run);
		if (index < count)
		{
			oCTStr<C> code(f + codeStart, f, codeLength, false, true);
			oCTTextTypeFormatParam<C> param(code);
			if (prePostCall.IsSet()) prePostCall(true);
			// The two arrays run in parallel and the void pointer carries no type, so the function
			// at index must match the argument at index.
			formatFunctions[index](arguments[index], out, param);
			if (prePostCall.IsSet()) prePostCall(false);
		}
		else
			out.AddRange(format, i, end - i); // no such argument: keep the placeholder visible
		++counter;
		i = run = end;
	}
	out.AddRange(format, run, i - run);
}

// --- explicit instantiations -------------------------------------------------------------------

#define oFORMAT_INSTANTIATE_(C) \
	template void _oStringFormatSigned<C>(long long, uint32_t, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatUnsigned<C>(unsigned long long, uint32_t, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatFloat<C>(double, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatBool<C>(bool, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatPtr<C>(void const*, oCTString<C>&); \
	template void _oStringFormatText<C>(oCTStr<char> const*, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatText<C>(oCTStr<wchar_t> const*, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatSz<C, char>(char const*, unsigned, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatSz<C, wchar_t>(wchar_t const*, unsigned, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringFormatSize<C>(unsigned long long, oCTString<C>&); \
	template void _oStringFormatEnumValue<C>(int, int, oCTStr<C> const&, oCTString<C>&, oITypeFormatParam&); \
	template void _oStringBlindFormat<C>(oCTString<C>&, oCTStr<C> const&, void const* const*, \
		oTStringBlindFormatFunc<C> const*, uint32_t, \
		oSStringBlindFormatPrePostCall const&);
// The template bodies are visible only here, so a further formatter template needs a line in the
// macro, or its uses elsewhere will not link.
oFORMAT_INSTANTIATE_(char)
oFORMAT_INSTANTIATE_(wchar_t)
#undef oFORMAT_INSTANTIATE_

// --- dates and durations ------------------------------------------------------------------------

void oFormatDateTime(int64_t seconds, oCTString<char>& out, char const* format)
{
	time_t t = time_t(seconds);
	struct tm local;
	if (!localtime_r(&t, &local)) return;
	char buffer[256];
	// strftime returns 0 when the text does not fit in the buffer, and then nothing is added. The
	// default form gives, for example, Sat 09/03/2024 07:05:02.
	size_t n = strftime(buffer, sizeof(buffer), format ? format : "%a %d/%m/%Y %H:%M:%S", &local);
	out += oCTStr<char>(buffer, uint32_t(n));
}

void oFormatDateTimeDiff(int64_t seconds, oCTString<char>& out)
{
	// A unit is split off only when the rest exceeds it: 90061 gives 1d, 1h, 1mn, 1s, while 86405
	// gives 1d, 5s and exactly 60 gives 60s. A negative difference meets none of the tests and
	// prints as plain seconds.
	if (seconds > 86400)
	{
		int64_t days = seconds / 86400;
		oStringBlindFormat(out, "{0}d, ", days);
		seconds -= days * 86400;
	}
	if (seconds > 3600)
	{
		int64_t hours = seconds / 3600;
		oStringBlindFormat(out, "{0}h, ", hours);
		seconds -= hours * 3600;
	}
	if (seconds > 60)
	{
		int64_t minutes = seconds / 60;
		oStringBlindFormat(out, "{0}mn, ", minutes);
		seconds -= minutes * 60;
	}
	oStringBlindFormat(out, "{0}s", seconds);
}

void oFormatDateTimeDiff(int64_t from, int64_t to, oCTString<char>& out) { oFormatDateTimeDiff(to - from, out); }

constexpr oCDateFormatStyle oCDateFormatStyle::FilePathSafe{'-', '_', '-', true, true, true, true, true,
	oCTStrLiteral<char>("f")};
constexpr oCDateFormatStyle oCDateFormatStyle::Ymd{'/', ' ', ':', true, true, false, false, false,
	oCTStrLiteral<char>("d")};
constexpr oCDateFormatStyle oCDateFormatStyle::Hm{'/', ' ', ':', false, false, true, true, false,
	oCTStrLiteral<char>("h")};
constexpr oCDateFormatStyle oCDateFormatStyle::ReaderFriendly{'/', ' ', ':', true, true, true, true, true,
	oCTStrLiteral<char>("t")};

oCDateFormatStyle const& oCDateFormatStyle::FindFromCode(oCTStr<char> const& code)
{
	// The whole code must match. ReaderFriendly's own t needs no test, as it falls through like an
	// empty or unknown code.
	if (code == FilePathSafe.m_sCode) return FilePathSafe;
	if (code == Ymd.m_sCode) return Ymd;
	if (code == Hm.m_sCode) return Hm;
	return ReaderFriendly;
}

constexpr oCMicroTimeFormatStyle oCMicroTimeFormatStyle::Default{1, 2, true, true, ' '};

// --- scanning ---------------------------------------------------------------------------------------

int oStrScanArgs(char const* text, char const* format, va_list args) { return vsscanf(text, format, args); }
int oStrScanArgs(wchar_t const* text, wchar_t const* format, va_list args) { return vswscanf(text, format, args); }
int oStrScan(char const* text, char const* format, ...)
{
	va_list args;
	va_start(args, format);
	int r = vsscanf(text, format, args);
	va_end(args);
	return r;
}
int oStrScan(wchar_t const* text, wchar_t const* format, ...)
{
	va_list args;
	va_start(args, format);
	int r = vswscanf(text, format, args);
	va_end(args);
	return r;
}

// The C library's conversions for both widths.
namespace oFormatScan
{
	static long long ToLL(char const* s, char** e, int base) { return strtoll(s, e, base); }
	static long long ToLL(wchar_t const* s, wchar_t** e, int base) { return wcstoll(s, e, base); }
	static unsigned long long ToULL(char const* s, char** e, int base) { return strtoull(s, e, base); }
	static unsigned long long ToULL(wchar_t const* s, wchar_t** e, int base) { return wcstoull(s, e, base); }
	static float ToF(char const* s, char** e) { return strtof(s, e); }
	static float ToF(wchar_t const* s, wchar_t** e) { return wcstof(s, e); }

	// end still at text means no digits, errno reports overflow of long long, and lo and hi narrow
	// the range to the target type: 3000000000 is refused for int32_t. Text after the number is
	// accepted, so "12abc" gives 12. A failure yields 0.
	template <class C> static bool Signed(C const* text, long long lo, long long hi, long long& value)
	{
		C* end = nullptr;
		int saved = errno;
		errno = 0;
		long long v = ToLL(text, &end, 10);
		bool ok = end != text && errno == 0 && v >= lo && v <= hi;
		errno = saved;
		value = ok ? v : 0;
		return ok;
	}

	template <class C> static bool Unsigned(C const* text, int base, unsigned long long hi, unsigned long long& value)
	{
		value = 0;
		while (*text == C(' ') || *text == C('\t')) ++text;
		if (*text == C('-')) return false; // the C library would wrap it round
		C* end = nullptr;
		int saved = errno;
		errno = 0;
		// Base 16 also takes a 0x prefix: "1F" and "0x1F" both give 31.
		unsigned long long v = ToULL(text, &end, base);
		bool ok = end != text && errno == 0 && v <= hi;
		errno = saved;
		if (ok) value = v;
		return ok;
	}

	// The value as T; 0 and *ok false when the text holds no number or T cannot hold it.
	template <class T, class C> static T SignedAs(C const* text, bool* ok)
	{
		long long v;
		// The limits of T go in as the range, so the cast below loses nothing. With a null ok, a
		// failure looks the same as the text 0.
		bool good = Signed(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v);
		if (ok) *ok = good;
		return T(v);
	}

	template <class T, class C> static T UnsignedAs(C const* text, int base, bool* ok)
	{
		unsigned long long v;
		bool good = Unsigned(text, base, std::numeric_limits<T>::max(), v);
		if (ok) *ok = good;
		return T(v);
	}

	template <class C> static float Float(C const* text, bool* ok)
	{
		C* end = nullptr;
		// Unlike the integer conversions, a refused value is still returned: "1e50" overflows a
		// float, so the result is infinity with *ok false.
		float v = ToF(text, &end);
		if (ok) *ok = end != text && std::isfinite(v);
		return v;
	}

	template <class C> static void* Ptr(C const* text, bool* ok)
	{
		while (*text == C(' ') || *text == C('\t')) ++text;
		bool good = text[0] == C('0') && (text[1] == C('x') || text[1] == C('X'));
		unsigned long long v = 0;
		uint32_t digits = 0;
		// 16 digits of 4 bits fill 64 bits, so the shift drops nothing; a 17th digit is not read.
		// "0x1F" runs through 1 and then 1 * 16 + 15 = 31.
		for (C const* p = text + 2; good && digits < 16; ++p, ++digits)
		{
			C c = *p;
			uint32_t d;
			if (c >= C('0') && c <= C('9'))
				d = uint32_t(c - C('0'));
			else if (c >= C('a') && c <= C('f'))
				d = uint32_t(c - C('a') + 10);
			else if (c >= C('A') && c <= C('F'))
				d = uint32_t(c - C('A') + 10);
			else
				break;
			v = (v << 4) | d;
		}
		// "0x" alone is refused. "0x0" is accepted and also returns null, so only ok tells the two
		// apart.
		good = good && digits != 0;
		if (ok) *ok = good;
		return good ? reinterpret_cast<void*>(uintptr_t(v)) : nullptr;
	}
} // namespace oFormatScan

// oStrHexaToInt goes through the unsigned conversion, so all 32 bits can be given: "FFFFFFFF" is
// read as 4294967295 and becomes -1.
#define oFORMAT_SCAN_(C) \
	int32_t oStrToInt(C const* text, bool* ok) { return oFormatScan::SignedAs<int32_t>(text, ok); } \
	int64_t oStrToInt64(C const* text, bool* ok) { return oFormatScan::SignedAs<int64_t>(text, ok); } \
	uint32_t oStrToUInt(C const* text, bool* ok) { return oFormatScan::UnsignedAs<uint32_t>(text, 10, ok); } \
	uint64_t oStrToUInt64(C const* text, bool* ok) { return oFormatScan::UnsignedAs<uint64_t>(text, 10, ok); } \
	uint32_t oStrHexaToUInt(C const* text, bool* ok) { return oFormatScan::UnsignedAs<uint32_t>(text, 16, ok); } \
	int32_t oStrHexaToInt(C const* text, bool* ok) { return int32_t(oStrHexaToUInt(text, ok)); } \
	float oStrToFloat(C const* text, bool* ok) { return oFormatScan::Float(text, ok); } \
	void* oStrToPtr(C const* text, bool* ok) { return oFormatScan::Ptr(text, ok); }
oFORMAT_SCAN_(char)
oFORMAT_SCAN_(wchar_t)
#undef oFORMAT_SCAN_
#undef oFORMAT_LIT_
