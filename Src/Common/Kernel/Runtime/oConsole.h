#pragma once
// The coloured text console (standard output with ANSI colour escapes), the
// log level and end-of-line tables, the errno texts and the two-number
// version value.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <cstdint>
#include <cstdio>

class oCColor;

namespace oConsole
{
	// Each colour stack holds this many colours; it starts with one (white in
	// front, transparent black behind). Pushes beyond it are counted but not
	// kept (the colour stays), and the first colour is never popped.
	constexpr unsigned c_uColorStackSize = 20;

	// Writes the foreground escape when the colours changed since the last
	// print, then the text.
	void Print(oCTStr<char> const& text);
	void Print(oCColor const& foreground, oCTStr<char> const& text);

	void PushForegroundColor(oCColor const& color);
	void PopForegroundColor();
	void SetForegroundColor(oCColor const& color);
	void PushBackgroundColor(oCColor const& color);
	void PopBackgroundColor();
	void SetBackgroundColor(oCColor const& color);
	void PushColors(oCColor const& foreground, oCColor const& background);
	void PopColors();
	oCColor const& GetForegroundColor();
	oCColor const& GetBackgroundColor();

	// ESC [3xm for the eight console colours (exact match), empty otherwise.
	oCTStr<char> GetAnsiEscapeSequence(oCColor const& color);

	inline void Pause() {}
	inline void CursorUpward(unsigned = 1) {}
	inline void CursorBackward(unsigned = 1) {}
	inline void CursorForeward(unsigned = 1) {}
	inline void EraseLine() {}
	inline void SetBufferSize(unsigned, unsigned) {}
	inline bool SetWindowIcon(void const*) { return true; }

	// Where the console writes (standard output unless changed), and the
	// colours back to their start-up state.
	void _SetOutput(std::FILE* output);
	void _Reset();
} // namespace oConsole

struct oSLogLevel
{
	enum EType : std::int32_t
	{
		Trace,
		Debug,
		Info,
		Warn,
		Error,
		Fatal,
		Count,
	};
	static oCTStr<char> GetLabel(EType level);
	// Eight characters each.
	static oCTStr<char> GetPrefix(EType level);
	static oCColor const& GetColor(EType level);
	// Exact comparison with the labels; Count when none matches.
	static EType FindLevelFromLabel(oCTStr<char> const& label);
};

struct oSLogEndOfLine
{
	enum EType : std::int32_t
	{
		None,
		Cr,
		CrLf,
		Lf,
	};
	static oCTStr<char> GetText(EType style);
};

// --- errno texts -------------------------------------------------------------------

class oCNamedErrno
{
public:
	std::int32_t m_iCode;
	oCTStr<char> m_sName;

	// "%i : name" of the first entry with the code, or "Unknown error code".
	static void AddFormat(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code, oCTString<char>& out);
	static oCTString<char> GetFormat(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code);
	// Builds the text; with logging compiled out it is dropped: false.
	static bool StartError(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code, char const* context);
};

int oGetLastErrno();
// "Errno = %d : NAME", with the names of this system's <errno.h> numbers;
// "NO_STRING_FOR_THIS_ID" for a code without a name here.
void oAddPrintErrno(oCTString<char>& out, int code);
void oAddPrintLastErrno(oCTString<char>& out);
oCTString<char> oGetLastErrnoText();

// --- error reports -----------------------------------------------------------------

// "<layer> error: <text>" and a line end on the error output, for failures of
// outside input that a caller answers with false.
void oReportError(char const* layer, char const* format, ...) __attribute__((format(printf, 2, 3)));
// "<layer>: <text>" and a line end on the standard output, for what went as
// it should but is worth telling (a cost, a count).
void oReportInfo(char const* layer, char const* format, ...) __attribute__((format(printf, 2, 3)));

// --- version -------------------------------------------------------------------------

class oCVersion
{
public:
	constexpr oCVersion() = default;
	constexpr oCVersion(std::uint16_t major, std::uint16_t minor) : m_u16Major(major), m_u16Minor(minor) {}
	constexpr bool operator==(oCVersion const& o) const { return m_u16Major == o.m_u16Major && m_u16Minor == o.m_u16Minor; }
	constexpr bool operator!=(oCVersion const& o) const { return !(*this == o); }
	constexpr bool operator<(oCVersion const& o) const
	{
		return m_u16Major < o.m_u16Major || (m_u16Major == o.m_u16Major && m_u16Minor < o.m_u16Minor);
	}

	static oCVersion const Null;
	static oCVersion const Latest;
	static oCVersion const ReflectionVersion;

	std::uint16_t m_u16Major = 0;
	std::uint16_t m_u16Minor = 0;
};

inline oCVersion const oCVersion::Null{0, 0};
inline oCVersion const oCVersion::Latest{65535, 65535};
inline oCVersion const oCVersion::ReflectionVersion{1, 0};
