#pragma once
// Typed value formatting and scanning.
//
// Every value the engine turns into text goes through one formatter per type,
// oSTStringFormat<T, C>::Format(value, oCTString<C>& out, oITypeFormatParam&),
// which appends the value's text (C is char or wchar_t). The parameter
// carries a short, case-sensitive format code:
//   "%..." (first character): the whole code is a printf format
//   x hexadecimal, s byte size, f single quotes, U upper case, u lower case,
//   l label, n name, i integer.
// Unknown letters are ignored; formatters never fail.
//
// Blind formatting fills the placeholders of a format text with type-erased
// arguments: {0}..{9} name an argument, {} takes the next one, and ":code"
// (at most five characters) may follow: "{1:x}", "{:f}". The running counter
// advances for explicit placeholders too. A "{" that does not open a valid
// placeholder is ordinary text.

#include <cstdarg>

#include "Kernel/Strings/oString.h"

// --- format parameters ---------------------------------------------------------

class oITypeFormatParam
{
public:
	oITypeFormatParam() : m_uFlags(0) {}

	// Format codes are ASCII; these read them whatever the character type.
	virtual uint32_t GetCodeLength() const = 0;
	virtual char GetCodeChar(uint32_t i) const = 0;

	bool HasLetter(char c) const;
	bool IsPrintfFormat() const { return GetCodeLength() != 0 && GetCodeChar(0) == '%'; }
	bool HasName() const { return HasLetter('n'); }
	bool HasLabel() const { return HasLetter('l'); }
	bool HasNameOrLabel() const { return HasLetter('n') || HasLetter('l'); }
	bool HasInteger() const { return HasLetter('i'); }
	bool HasHexadecimal() const { return HasLetter('x'); }
	// The code as a terminated text (cut to size - 1 characters).
	void GetCodeSz(char* buffer, uint32_t size) const;
	void GetCodeSz(wchar_t* buffer, uint32_t size) const;

	uint32_t m_uFlags; // read by no formatter here; free for other types

protected:
	~oITypeFormatParam() = default;
};

template <class C> class oCTTextTypeFormatParam final : public oITypeFormatParam
{
public:
	oCTTextTypeFormatParam() : m_psCode(&oGetEmptyStr<C>()) {}
	// Keeps a pointer to the caller's view, which must outlive the parameter.
	explicit oCTTextTypeFormatParam(oCTStr<C> const& code) : m_psCode(&code) {}

	oCTStr<C> const& GetCode() const { return *m_psCode; }
	uint32_t GetCodeLength() const override { return m_psCode->GetLength(); }
	char GetCodeChar(uint32_t i) const override { return char((*m_psCode)[i]); }
	static oCTTextTypeFormatParam& GetEmpty();

private:
	oCTStr<C> const* m_psCode;
};

// Registered custom formats of unsigned values. No formatter here consults
// the list; other subsystems do.
class oICustomTextTypeFormat
{
public:
	virtual ~oICustomTextTypeFormat() {}
};
void RegisterCustomUInt(oICustomTextTypeFormat* format);
bool UnregisterCustomUInt(oICustomTextTypeFormat* format);
uint32_t GetCustomUIntFormatsCount();
oICustomTextTypeFormat* GetCustomUIntFormat(uint32_t i);

// --- formatters -----------------------------------------------------------------

// One specialisation per value type; a type without one has no text form.
template <class T, class C> struct oSTStringFormat;

// The type of an empty argument slot.
struct oNoFormatType
{
};

template <class C> class oCTPrint;
template <class C> class oCTFormat;

// Shared bodies of the basic formatters (both output widths).
template <class C> void _oStringFormatSigned(long long v, uint32_t bytes, oCTString<C>& out, oITypeFormatParam& p);
template <class C> void _oStringFormatUnsigned(unsigned long long v, uint32_t bytes, oCTString<C>& out,
	oITypeFormatParam& p);
template <class C> void _oStringFormatFloat(double v, oCTString<C>& out, oITypeFormatParam& p);
template <class C> void _oStringFormatBool(bool v, oCTString<C>& out, oITypeFormatParam& p);
template <class C> void _oStringFormatPtr(void const* v, oCTString<C>& out);
// String rules: "%" code: printf of the text; f: single quotes around; U/u:
// upper/lower case. A null text gives "NULL" ("null" under u).
template <class C> void _oStringFormatText(oCTStr<char> const* v, oCTString<C>& out, oITypeFormatParam& p);
template <class C> void _oStringFormatText(oCTStr<wchar_t> const* v, oCTString<C>& out, oITypeFormatParam& p);
// A terminated string; an empty one is replaced by the shared empty string.
template <class C, class S> void _oStringFormatSz(S const* text, unsigned, oCTString<C>& out, oITypeFormatParam& p);
// The byte-size form: 1023B, 1.0001KB, 2KB, 3MB...
template <class C> void _oStringFormatSize(unsigned long long bytes, oCTString<C>& out);
// label (or "_Count" when value equals count), then "(value)".
template <class C>
void _oStringFormatEnumValue(int count, int value, oCTStr<C> const& label, oCTString<C>& out, oITypeFormatParam& p);

#define oSTRING_FORMAT_SIGNED_(T) \
	template <class C> struct oSTStringFormat<T, C> \
	{ \
		static void Format(T v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatSigned(v, sizeof(T), out, p); } \
	};
#define oSTRING_FORMAT_UNSIGNED_(T) \
	template <class C> struct oSTStringFormat<T, C> \
	{ \
		static void Format(T v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatUnsigned(v, sizeof(T), out, p); } \
	};
oSTRING_FORMAT_SIGNED_(signed char)
oSTRING_FORMAT_SIGNED_(short)
oSTRING_FORMAT_SIGNED_(int)
oSTRING_FORMAT_SIGNED_(long)
oSTRING_FORMAT_SIGNED_(long long)
oSTRING_FORMAT_UNSIGNED_(unsigned char)
oSTRING_FORMAT_UNSIGNED_(unsigned short)
oSTRING_FORMAT_UNSIGNED_(unsigned int)
oSTRING_FORMAT_UNSIGNED_(unsigned long)
oSTRING_FORMAT_UNSIGNED_(unsigned long long)
#undef oSTRING_FORMAT_SIGNED_
#undef oSTRING_FORMAT_UNSIGNED_

template <class C>
struct oSTStringFormat<float, C>
{
	static void Format(float v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatFloat(v, out, p); }
};
template <class C> struct oSTStringFormat<double, C>
{
	static void Format(double v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatFloat(v, out, p); }
};
template <class C> struct oSTStringFormat<bool, C>
{
	static void Format(bool v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatBool(v, out, p); }
};
template <class C> struct oSTStringFormat<void*, C>
{
	static void Format(void const* v, oCTString<C>& out, oITypeFormatParam&) { _oStringFormatPtr(v, out); }
};
template <class C> struct oSTStringFormat<void const*, C>
{
	static void Format(void const* v, oCTString<C>& out, oITypeFormatParam&) { _oStringFormatPtr(v, out); }
};
// A character: into the other width, a byte widens as a signed value and a
// wide character narrows to its low 8 bits.
template <class C> struct oSTStringFormat<char, C>
{
	static void Format(char v, oCTString<C>& out, oITypeFormatParam&) { out._AddChar(v); }
};
template <class C> struct oSTStringFormat<wchar_t, C>
{
	static void Format(wchar_t v, oCTString<C>& out, oITypeFormatParam&) { out._AddChar(v); }
};
template <class C> struct oSTStringFormat<char const*, C>
{
	static void Format(char const* v, oCTString<C>& out, oITypeFormatParam& p)
	{
		if (!v)
			_oStringFormatText(static_cast<oCTStr<char> const*>(nullptr), out, p);
		else
		{
			oCTStr<char> s(v);
			_oStringFormatText(&s, out, p);
		}
	}
};
template <class C> struct oSTStringFormat<char*, C> : oSTStringFormat<char const*, C>
{
};
template <class C> struct oSTStringFormat<wchar_t const*, C>
{
	static void Format(wchar_t const* v, oCTString<C>& out, oITypeFormatParam& p)
	{
		if (!v)
			_oStringFormatText(static_cast<oCTStr<wchar_t> const*>(nullptr), out, p);
		else
		{
			oCTStr<wchar_t> s(v);
			_oStringFormatText(&s, out, p);
		}
	}
};
template <class C> struct oSTStringFormat<wchar_t*, C> : oSTStringFormat<wchar_t const*, C>
{
};
template <class S, class C> struct oSTStringFormat<oCTStr<S>, C>
{
	static void Format(oCTStr<S> const& v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatText(&v, out, p); }
};
template <class S, class C> struct oSTStringFormat<oCTString<S>, C> : oSTStringFormat<oCTStr<S>, C>
{
};
template <class S, class C> struct oSTStringFormat<oCTStrLiteral<S>, C> : oSTStringFormat<oCTStr<S>, C>
{
};
template <class S, class C> struct oSTStringFormat<oCTPrint<S>, C> : oSTStringFormat<oCTStr<S>, C>
{
};
template <class S, class C> struct oSTStringFormat<oCTFormat<S>, C> : oSTStringFormat<oCTStr<S>, C>
{
};
template <class S, class C> struct oSTStringFormat<oCTSz<S>, C>
{
	static void Format(oCTSz<S> const& v, oCTString<C>& out, oITypeFormatParam& p) { _oStringFormatSz(v.Sz(), 0, out, p); }
};
// String literals and character arrays.
template <size_t N, class C> struct oSTStringFormat<char[N], C> : oSTStringFormat<char const*, C>
{
};
template <size_t N, class C> struct oSTStringFormat<wchar_t[N], C> : oSTStringFormat<wchar_t const*, C>
{
};
// An empty argument slot writes nothing.
template <class C> struct oSTStringFormat<oNoFormatType, C>
{
	static void Format(oNoFormatType const&, oCTString<C>&, oITypeFormatParam&) {}
};

// Formats one value under a code.
template <class T, class C> void oStringFormat(T const& value, oCTString<C>& out, oCTStr<C> const& code = oGetEmptyStr<C>())
{
	oCTTextTypeFormatParam<C> param(code);
	oSTStringFormat<T, C>::Format(value, out, param);
}

// --- blind formatting --------------------------------------------------------------

template <class C> using oTStringBlindFormatFunc = void (*)(void const* argument, oCTString<C>& out,
	oITypeFormatParam& param);

// Called before (true) and after (false) each placeholder's text.
struct oSStringBlindFormatPrePostCall
{
	void (*m_pfCall)(void* context, bool before) = nullptr;
	void* m_pContext = nullptr;
	bool IsSet() const { return m_pfCall != nullptr; }
	void operator()(bool before) const { m_pfCall(m_pContext, before); }
};
inline constexpr oSStringBlindFormatPrePostCall c_oStringBlindFormatNullPrePostCall{};

// Appends the format text with its placeholders replaced. A placeholder whose
// index names no argument (index not below count) is written as it stands.
template <class C>
void _oStringBlindFormat(oCTString<C>& out, oCTStr<C> const& format, void const* const* arguments,
	oTStringBlindFormatFunc<C> const* formatFunctions, uint32_t count,
	oSStringBlindFormatPrePostCall const& prePostCall);

template <class T, class C> void _oStringBlindFormatArg(void const* argument, oCTString<C>& out, oITypeFormatParam& p)
{
	oSTStringFormat<T, C>::Format(*static_cast<T const*>(argument), out, p);
}

// oStringBlindFormat(out, "Hello {0}, you have {1} items", name, count):
// at most seven arguments, passed by address.
template <class C, class... A> void oStringBlindFormat(oCTString<C>& out, oCTStr<C> const& format, A const&... args)
{
	static_assert(sizeof...(A) <= 7, "at most seven arguments");
	static constexpr oTStringBlindFormatFunc<C> apfFormat[sizeof...(A) + 1] = {&_oStringBlindFormatArg<A, C>...,
		&_oStringBlindFormatArg<oNoFormatType, C>};
	void const* apArgs[sizeof...(A) + 1] = {static_cast<void const*>(&args)..., nullptr};
	_oStringBlindFormat(out, format, apArgs, apfFormat, uint32_t(sizeof...(A)), c_oStringBlindFormatNullPrePostCall);
}
template <class... A> void oStringBlindFormat(oCTString<char>& out, char const* format, A const&... args)
{
	oStringBlindFormat(out, oCTStr<char>(format), args...);
}
template <class... A> void oStringBlindFormat(oCTString<wchar_t>& out, wchar_t const* format, A const&... args)
{
	oStringBlindFormat(out, oCTStr<wchar_t>(format), args...);
}

// A stored argument list for blind formatting into 8-bit text.
class oCStringBlindFormatArgsSet
{
public:
	static constexpr uint32_t c_uMaxArgs = 7;
	oCStringBlindFormatArgsSet() : m_uCount(0), m_apArgs{}, m_apfFormat{} {}
	template <class... A> explicit oCStringBlindFormatArgsSet(A const&... args) : oCStringBlindFormatArgsSet()
	{
		static_assert(sizeof...(A) <= c_uMaxArgs, "at most seven arguments");
		(Add(args), ...);
	}
	template <class T> void Add(T const& arg)
	{
		if (m_uCount >= c_uMaxArgs) return;
		m_apArgs[m_uCount] = &arg;
		m_apfFormat[m_uCount] = &_oStringBlindFormatArg<T, char>;
		++m_uCount;
	}
	uint32_t GetCount() const { return m_uCount; }
	void const* GetArgument(uint32_t i) const { return m_apArgs[i]; }
	oTStringBlindFormatFunc<char> GetFormatFunc(uint32_t i) const { return m_apfFormat[i]; }
	void FormatArg(uint32_t i, oCTString<char>& out, oITypeFormatParam& p) const { m_apfFormat[i](m_apArgs[i], out, p); }
	void FormatAllArgs(oCTString<char>& out, oCTStr<char> const& format,
		oSStringBlindFormatPrePostCall const& prePostCall = c_oStringBlindFormatNullPrePostCall) const
	{
		_oStringBlindFormat(out, format, m_apArgs, m_apfFormat, m_uCount, prePostCall);
	}
	void Copy(oCStringBlindFormatArgsSet const& o) { *this = o; }

private:
	uint32_t m_uCount;
	void const* m_apArgs[c_uMaxArgs];
	oTStringBlindFormatFunc<char> m_apfFormat[c_uMaxArgs];
};

// A string filled by blind formatting, to pass formatted text as one argument.
template <class C> class oCTFormat : public oCTString<C>
{
public:
	template <class... A> explicit oCTFormat(oCTStr<C> const& format, A const&... args)
	{
		oStringBlindFormat(*this, format, args...);
	}
	template <class... A> explicit oCTFormat(C const* format, A const&... args)
	{
		oStringBlindFormat(*this, oCTStr<C>(format), args...);
	}
};

// A string filled by printf-style formatting.
template <class C> class oCTPrint : public oCTString<C>
{
public:
	explicit oCTPrint(C const* format, ...);
	oCTPrint(C const* format, va_list args) { this->AddPrintArgs(format, args); }
};

// --- bounded printf ----------------------------------------------------------------

// Formats into buffer of size characters. Returns false when the result
// fits (outLength: its length); true when it was cut (a terminator in the
// last element, outLength = size - 1) or the formatter failed.
bool oStrPrint(uint32_t& outLength, char* buffer, uint32_t size, char const* format, ...);
bool oStrPrint(uint32_t& outLength, wchar_t* buffer, uint32_t size, wchar_t const* format, ...);
bool oStrPrintArgs(uint32_t& outLength, char* buffer, uint32_t size, char const* format, va_list args);
bool oStrPrintArgs(uint32_t& outLength, wchar_t* buffer, uint32_t size, wchar_t const* format, va_list args);
// The same with a three-way result: 0 fits, 1 cut (length: the characters
// needed, when the platform tells it, else 0), -1 the formatter failed (an
// encoding error). The buffer always ends with a terminator.
int _oStrPrintMeasured(uint32_t& length, char* buffer, uint32_t size, char const* format, va_list args);
int _oStrPrintMeasured(uint32_t& length, wchar_t* buffer, uint32_t size, wchar_t const* format, va_list args);
// The platform formatter's own result (vsnprintf, vswprintf).
int oPrintArgList(char* buffer, size_t size, char const* format, va_list args);
int oPrintArgList(wchar_t* buffer, size_t size, wchar_t const* format, va_list args);

// --- dates and durations -------------------------------------------------------------

// Local time by strftime, "%a %d/%m/%Y %H:%M:%S" when format is null.
void oFormatDateTime(int64_t secondsSinceEpoch, oCTString<char>& out, char const* format = nullptr);
// "1d, 1h, 1mn, 1s"; each unit only when the rest is strictly above it.
void oFormatDateTimeDiff(int64_t seconds, oCTString<char>& out);
void oFormatDateTimeDiff(int64_t from, int64_t to, oCTString<char>& out);

class oCDateFormatStyle
{
public:
	constexpr oCDateFormatStyle(char dateSeparator, char dateTimeSeparator, char timeSeparator, bool unitLetters,
		bool showDate, bool showHours, bool showMinutes, bool showSeconds, oCTStr<char> code)
		: m_cDateSeparator(dateSeparator), m_cDateTimeSeparator(dateTimeSeparator), m_cTimeSeparator(timeSeparator),
		  m_bUnitLetters(unitLetters), m_bShowDate(showDate), m_bShowHours(showHours), m_bShowMinutes(showMinutes),
		  m_bShowSeconds(showSeconds), m_sCode(code)
	{
	}
	static oCDateFormatStyle const FilePathSafe;
	static oCDateFormatStyle const Ymd;
	static oCDateFormatStyle const Hm;
	static oCDateFormatStyle const ReaderFriendly;
	// "f", "d" and "h" pick the styles above; any other code ReaderFriendly.
	static oCDateFormatStyle const& FindFromCode(oCTStr<char> const& code);

	char m_cDateSeparator;
	char m_cDateTimeSeparator;
	char m_cTimeSeparator;
	bool m_bUnitLetters;
	bool m_bShowDate;
	bool m_bShowHours;
	bool m_bShowMinutes;
	bool m_bShowSeconds;
	oCTStr<char> m_sCode;
};

class oCMicroTimeFormatStyle
{
public:
	constexpr oCMicroTimeFormatStyle(int64_t divisor, uint32_t decimals, bool showUnit, bool autoUnit, char separator)
		: m_i64Divisor(divisor), m_uDecimals(decimals), m_bShowUnit(showUnit), m_bAutoUnit(autoUnit),
		  m_cSeparator(separator)
	{
	}
	static oCMicroTimeFormatStyle const Default; // {1, 2, true, true, ' '}

	int64_t m_i64Divisor;
	uint32_t m_uDecimals;
	bool m_bShowUnit;
	bool m_bAutoUnit;
	char m_cSeparator;
};

// --- scanning ----------------------------------------------------------------------
// Each returns the value and stores success through ok (when given); a
// failed parse returns 0 unless noted. No function reads past the terminator.

int oStrScan(char const* text, char const* format, ...);
int oStrScan(wchar_t const* text, wchar_t const* format, ...);
int oStrScanArgs(char const* text, char const* format, va_list args);
int oStrScanArgs(wchar_t const* text, wchar_t const* format, va_list args);
// Base 10; at least one digit; the value must fit 32 bits; trailing text is
// ignored.
int32_t oStrToInt(char const* text, bool* ok = nullptr);
int32_t oStrToInt(wchar_t const* text, bool* ok = nullptr);
// Blanks skipped; a minus sign fails.
uint32_t oStrToUInt(char const* text, bool* ok = nullptr);
uint32_t oStrToUInt(wchar_t const* text, bool* ok = nullptr);
int64_t oStrToInt64(char const* text, bool* ok = nullptr);
int64_t oStrToInt64(wchar_t const* text, bool* ok = nullptr);
uint64_t oStrToUInt64(char const* text, bool* ok = nullptr);
uint64_t oStrToUInt64(wchar_t const* text, bool* ok = nullptr);
// Fails on infinities and NaN, returning the parsed value anyway.
float oStrToFloat(char const* text, bool* ok = nullptr);
float oStrToFloat(wchar_t const* text, bool* ok = nullptr);
int32_t oStrHexaToInt(char const* text, bool* ok = nullptr);
int32_t oStrHexaToInt(wchar_t const* text, bool* ok = nullptr);
uint32_t oStrHexaToUInt(char const* text, bool* ok = nullptr);
uint32_t oStrHexaToUInt(wchar_t const* text, bool* ok = nullptr);
// "0x" and up to 16 hexadecimal digits.
void* oStrToPtr(char const* text, bool* ok = nullptr);
void* oStrToPtr(wchar_t const* text, bool* ok = nullptr);
