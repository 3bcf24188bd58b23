/*
 * Writes coloured text to a stdio stream and builds the texts for log levels, line ends, errno
 * codes and error reports. The colour functions change two stacks, foreground and background, in
 * one shared state object; Print reads their tops, compares them with the colours of the previous
 * print and sends an escape only on a change. The lookup functions answer unknown values with an
 * empty text or a fallback rather than failing. Nothing here is locked, so calls that touch the
 * console state must not overlap.
 */
#include "Kernel/Runtime/oConsole.h"

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

// --- colour stacks ---------------------------------------------------------------------

namespace
{
	// Fixed-size stack whose m_uCount stays between 1 and c_uColorStackSize after Reset, so Top
	// has an element to return without a check.
	struct oSConsoleColorStack
	{
		oCColor m_aColors[oConsole::c_uColorStackSize];
		unsigned m_uCount;
		// Number of pushes made while the stack was full; each needs its own Pop before a stored
		// colour is removed.
		unsigned m_uOverflow;

		void Reset(oCColor const& first)
		{
			for (oCColor& c : m_aColors)
				c = oColors::White;
			m_aColors[0] = first;
			m_uCount = 1;
			m_uOverflow = 0;
		}
		oCColor const& Top() const { return m_aColors[m_uCount - 1]; }
		// With 20 colours stored, a 21st push only raises m_uOverflow to 1 and Top stays the 20th
		// colour. The next Pop brings the overflow back to 0, and the one after it removes the
		// 20th, so matched push and pop pairs stay balanced at any depth.
		void Push(oCColor const& color)
		{
			if (m_uCount < oConsole::c_uColorStackSize)
				m_aColors[m_uCount++] = color;
			else
				++m_uOverflow;
		}
		void Pop()
		{
			if (m_uOverflow)
				--m_uOverflow;
			else if (m_uCount > 1)
				m_aColors[--m_uCount] = oColors::White;
		}
		void Set(oCColor const& color)
		{
			// During overflow the caller's own colour was never stored, so writing here would
			// alter the entry of an outer push.
			if (!m_uOverflow)
				m_aColors[m_uCount - 1] = color;
		}
	};

	struct oSConsoleState
	{
		oSConsoleColorStack m_oForeground;
		oSConsoleColorStack m_oBackground;
		// Colours in force at the last Print, not the stack tops; Print compares against them to
		// decide whether to send an escape.
		oCColor m_oLastForeground;
		oCColor m_oLastBackground;
		// Null means standard output; the stream is borrowed and is not closed here.
		std::FILE* m_pOutput;

		oSConsoleState() { Reset(); }
		void Reset()
		{
			m_oForeground.Reset(oColors::White);
			m_oBackground.Reset(oColors::TransparentBlack);
			// Differs from the white at the bottom of the foreground stack, so the first Print
			// after a reset sends an escape.
			m_oLastForeground = oColors::TransparentBlack;
			m_oLastBackground = oColors::TransparentBlack;
			m_pOutput = nullptr;
		}
	};

	oSConsoleState& oConsoleState()
	{
		// Built on first call rather than during static initialisation, because the constructor
		// reads the colour constants.
		static oSConsoleState s_oState;
		return s_oState;
	}

	// Exact comparison of all four channels: a colour that differs from red only in alpha is not
	// red here and gets no escape.
	bool oConsoleSameColor(oCColor const& a, oCColor const& b)
	{
		return a.m_fR == b.m_fR && a.m_fG == b.m_fG && a.m_fB == b.m_fB && a.m_fA == b.m_fA;
	}
} // namespace

void oConsole::_SetOutput(std::FILE* output)
{
	oConsoleState().m_pOutput = output;
}

void oConsole::_Reset()
{
	// Also drops a stream given to _SetOutput, so output goes back to stdout.
	oConsoleState().Reset();
}

oCTStr<char> oConsole::GetAnsiEscapeSequence(oCColor const& color)
{
	struct oSConsoleEscape
	{
		oCColor const* m_pColor;
		char const* m_szEscape;
	};
	// Holds addresses, so the colour values are read at each lookup and not when the table is set
	// up.
	static oSConsoleEscape const s_aEscapes[] = {
		{&oColors::Black, "\x1b[30m"},
		{&oColors::Red, "\x1b[31m"},
		{&oColors::Green, "\x1b[32m"},
		{&oColors::Yellow, "\x1b[33m"},
		{&oColors::Blue, "\x1b[34m"},
		{&oColors::Purple, "\x1b[35m"},
		{&oColors::Cyan, "\x1b[36m"},
		{&oColors::White, "\x1b[37m"},
	};
	// Each sequence is five characters long: ESC, the bracket, two digits and the final m.
	for (oSConsoleEscape const& e : s_aEscapes)
		if (oConsoleSameColor(color, *e.m_pColor))
			return oCTStr<char>(e.m_szEscape, 5u);
	return oCTStr<char>();
}

void oConsole::Print(oCTStr<char> const& text)
{
	oSConsoleState& state = oConsoleState();
	std::FILE* out = state.m_pOutput ? state.m_pOutput : stdout;
	oCColor const& foreground = state.m_oForeground.Top();
	oCColor const& background = state.m_oBackground.Top();
	// A background change alone also enters this branch, but what is sent is the foreground escape
	// again; no background sequence is written.
	if (!oConsoleSameColor(foreground, state.m_oLastForeground) || !oConsoleSameColor(background, state.m_oLastBackground))
	{
		oCTStr<char> const escape = GetAnsiEscapeSequence(foreground);
		if (escape.IsNotEmpty())
			std::fwrite(escape.GetPtr(), 1, escape.GetLength(), out);
		// Recorded even when the colour has no escape, in which case the terminal keeps its
		// previous colour and the lookup is not repeated on the next print.
		state.m_oLastForeground = foreground;
		state.m_oLastBackground = background;
	}
	if (text.IsNotEmpty())
		std::fwrite(text.GetPtr(), 1, text.GetLength(), out);
	std::fflush(out);
}

void oConsole::Print(oCColor const& foreground, oCTStr<char> const& text)
{
	// The pop restores only the stack; the terminal keeps this colour until the next Print notices
	// the difference and sends the outer one.
	PushForegroundColor(foreground);
	Print(text);
	PopForegroundColor();
}

void oConsole::PushForegroundColor(oCColor const& color)
{
	oConsoleState().m_oForeground.Push(color);
}

void oConsole::PopForegroundColor()
{
	oConsoleState().m_oForeground.Pop();
}

void oConsole::SetForegroundColor(oCColor const& color)
{
	oConsoleState().m_oForeground.Set(color);
}

void oConsole::PushBackgroundColor(oCColor const& color)
{
	oConsoleState().m_oBackground.Push(color);
}

void oConsole::PopBackgroundColor()
{
	oConsoleState().m_oBackground.Pop();
}

void oConsole::SetBackgroundColor(oCColor const& color)
{
	oConsoleState().m_oBackground.Set(color);
}

void oConsole::PushColors(oCColor const& foreground, oCColor const& background)
{
	PushForegroundColor(foreground);
	PushBackgroundColor(background);
}

void oConsole::PopColors()
{
	PopForegroundColor();
	PopBackgroundColor();
}

oCColor const& oConsole::GetForegroundColor()
{
	// The reference points into the stack, so a later push, pop or set can change the colour seen
	// through it; copy it to keep the value.
	return oConsoleState().m_oForeground.Top();
}

oCColor const& oConsole::GetBackgroundColor()
{
	return oConsoleState().m_oBackground.Top();
}

// --- log tables ----------------------------------------------------------------------------

static oCTStrLiteral<char> const s_asoLogLevelLabels[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
static oCTStrLiteral<char> const s_asoLogLevelPrefixes[] = {"TRACE   ", "DEBUG   ", "INFO    ", "WARN *  ", "ERROR **", "FATAL *!"};

oCTStr<char> oSLogLevel::GetLabel(EType level)
{
	// The cast turns negative levels into large numbers, so one comparison rejects both ends of
	// the range.
	return unsigned(level) < Count ? oCTStr<char>(s_asoLogLevelLabels[level]) : oCTStr<char>();
}

oCTStr<char> oSLogLevel::GetPrefix(EType level)
{
	return unsigned(level) < Count ? oCTStr<char>(s_asoLogLevelPrefixes[level]) : oCTStr<char>();
}

oCColor const& oSLogLevel::GetColor(EType level)
{
	// Filled on first use, once the colour constants exist.
	static oCColor const s_aColors[Count] = {oColors::White, oColors::Cyan, oColors::Green, oColors::Yellow, oColors::Red, oColors::Red};
	return unsigned(level) < Count ? s_aColors[level] : oColors::White;
}

oSLogLevel::EType oSLogLevel::FindLevelFromLabel(oCTStr<char> const& label)
{
	// The index of the matching label is the level itself, so the label table must keep the order
	// of EType: "Info" is found at 2 and gives Info.
	for (unsigned i = 0; i < Count; ++i)
		if (label.Equals(s_asoLogLevelLabels[i]))
			return EType(i);
	return Count;
}

oCTStr<char> oSLogEndOfLine::GetText(EType style)
{
	// Indexed by EType, so the order must stay None, Cr, CrLf, Lf, and the bound below must match
	// the number of texts.
	static oCTStrLiteral<char> const s_asTexts[] = {"", "\r", "\r\n", "\n"};
	return unsigned(style) < 4 ? oCTStr<char>(s_asTexts[style]) : oCTStr<char>();
}

// --- errno texts -------------------------------------------------------------------------

void oCNamedErrno::AddFormat(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code, oCTString<char>& out)
{
	// Appends to whatever out already holds. The number is written before the search, so an
	// unknown code still shows its value.
	out.AddPrint("%i", int(code));
	out += " : ";
	for (oCNamedErrno const& entry : table)
		if (entry.m_iCode == code)
		{
			out += entry.m_sName;
			return;
		}
	out += "Unknown error code";
}

oCTString<char> oCNamedErrno::GetFormat(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code)
{
	oCTString<char> out;
	AddFormat(table, code, out);
	return out;
}

bool oCNamedErrno::StartError(oCTBuffer<oCNamedErrno const> const& table, std::int32_t code, char const*)
{
	oCTString<char> const text = GetFormat(table, code);
	(void)text; // logging is compiled out
	return false;
}

// The names the engine knows, with this system's numbers.
#define oCONSOLE_ERRNO(name) \
	{ \
		name, #name \
	}
// The codes come from the system's macros, so the numbers follow the platform while the names stay
// the same. The search is linear and the order has no meaning.
static struct
{
	int m_iCode;
	char const* m_szName;
} const s_aoConsoleErrnoNames[] = {
	oCONSOLE_ERRNO(EPERM),
	oCONSOLE_ERRNO(ENOENT),
	oCONSOLE_ERRNO(ESRCH),
	oCONSOLE_ERRNO(EINTR),
	oCONSOLE_ERRNO(EIO),
	oCONSOLE_ERRNO(E2BIG),
	oCONSOLE_ERRNO(ENOEXEC),
	oCONSOLE_ERRNO(EBADF),
	oCONSOLE_ERRNO(ENOMEM),
	oCONSOLE_ERRNO(EACCES),
	oCONSOLE_ERRNO(EFAULT),
	oCONSOLE_ERRNO(EBUSY),
	oCONSOLE_ERRNO(EEXIST),
	oCONSOLE_ERRNO(ENODEV),
	oCONSOLE_ERRNO(ENOTDIR),
	oCONSOLE_ERRNO(EISDIR),
	oCONSOLE_ERRNO(EINVAL),
	oCONSOLE_ERRNO(EMFILE),
	oCONSOLE_ERRNO(EFBIG),
	oCONSOLE_ERRNO(ENOSPC),
	oCONSOLE_ERRNO(ESPIPE),
	oCONSOLE_ERRNO(EDOM),
	oCONSOLE_ERRNO(ERANGE),
	oCONSOLE_ERRNO(EAGAIN),
	oCONSOLE_ERRNO(EADDRNOTAVAIL),
	oCONSOLE_ERRNO(EISCONN),
	oCONSOLE_ERRNO(ENOTCONN),
	oCONSOLE_ERRNO(ETIMEDOUT),
	oCONSOLE_ERRNO(ENAMETOOLONG),
	oCONSOLE_ERRNO(ENOTEMPTY),
	oCONSOLE_ERRNO(EOVERFLOW),
	oCONSOLE_ERRNO(EILSEQ),
};
#undef oCONSOLE_ERRNO

int oGetLastErrno()
{
	return errno;
}

void oAddPrintErrno(oCTString<char>& out, int code)
{
	char const* name = "NO_STRING_FOR_THIS_ID";
	for (auto const& entry : s_aoConsoleErrnoNames)
		if (entry.m_iCode == code)
		{
			name = entry.m_szName;
			break;
		}
	out.AddPrint("Errno = %d : %s", code, name);
}

void oAddPrintLastErrno(oCTString<char>& out)
{
	oAddPrintErrno(out, errno);
}

oCTString<char> oGetLastErrnoText()
{
	// Read errno before constructing the string, since library calls made while building it may
	// change the value.
	int const code = errno;
	oCTString<char> out;
	oAddPrintErrno(out, code);
	return out;
}

// --- status hooks (empty in the shipped configuration) ---------------------------------------

static void _oInitTermStatusMainThread(bool) {}
// Construction registers the hook. Its empty function is still callable, unlike
// oNullGlobalFunction, so InvokeAll counts it.
static oCGlobalFunction s_oInitTermStatusMainThread(&_oInitTermStatusMainThread, oStartup::c_uPlatform, nullptr);
static void _oInitTermStatusThread(bool) {}
static oCThreadFunction s_oInitTermStatusThread(&_oInitTermStatusThread, nullptr);

// Writes straight to stderr, past the console's colours and chosen stream. The arguments must
// match the format, as in printf.
void oReportError(char const* layer, char const* format, ...)
{
	va_list args;
	va_start(args, format);
	std::fprintf(stderr, "%s error: ", layer);
	std::vfprintf(stderr, format, args);
	std::fputc('\n', stderr);
	va_end(args);
}

// Goes to stdout even when _SetOutput has redirected the console.
void oReportInfo(char const* layer, char const* format, ...)
{
	va_list args;
	va_start(args, format);
	std::fprintf(stdout, "%s: ", layer);
	std::vfprintf(stdout, format, args);
	std::fputc('\n', stdout);
	va_end(args);
}
