// Typed formatting, blind formatting, bounded printf and number scanning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oSz.h"

namespace
{
	// Without a code each type takes its default form, such as -5, 1.5 or false.
	template <class T> std::string StrFmt(T const& value, char const* code = "")
	{
		oCTString<char> out;
		oStringFormat(value, out, oCTStr<char>(code));
		return std::string(out.GetPtr(), out.GetLength());
	}

	TEST(StringsFormat, Bools)
	{
		EXPECT_EQ(StrFmt(true, "x"), "01");
		EXPECT_EQ(StrFmt(false, "x"), "00");
		// Just a single x gives the two hexadecimal digits; xx gives the word instead.
		EXPECT_EQ(StrFmt(true, "xx"), "true");
		EXPECT_EQ(StrFmt(true, "%d"), "1");
		EXPECT_EQ(StrFmt(false, "%d"), "0");
		EXPECT_EQ(StrFmt(true, "i"), "1");
		EXPECT_EQ(StrFmt(true, "l"), "true");
		EXPECT_EQ(StrFmt(false), "false");
	}

	TEST(StringsFormat, Strings)
	{
		// In string codes f adds single quotes, U turns the text to upper case and u to lower
		// case. They combine, as in fU.
		EXPECT_EQ(StrFmt(oCTStr<char>("abc"), "fU"), "'ABC'");
		EXPECT_EQ(StrFmt(oCTStr<char>("AbC"), "u"), "abc");
		// A null pointer is written as a word, and the case code applies to that word too: NULL
		// becomes null under u.
		EXPECT_EQ(StrFmt(static_cast<char const*>(nullptr), "u"), "null");
		EXPECT_EQ(StrFmt(static_cast<char const*>(nullptr)), "NULL");
		// The view covers 3 of 6 characters and no terminator follows them, so a plain %s on its
		// pointer would run on into def. Width 5 leaves two spaces in front.
		EXPECT_EQ(StrFmt(oCTStr<char>("abcdef", 3u), "%5s"), "  abc"); // a view gives exactly its characters
		EXPECT_EQ(StrFmt(oCTSz<char>("sz"), "f"), "'sz'");
		EXPECT_EQ(StrFmt(oCTString<char>("owned")), "owned");
		EXPECT_EQ(StrFmt(oCTStr<wchar_t>(L"wide"), "U"), "WIDE");
		EXPECT_EQ(StrFmt('c'), "c");

		oCTString<wchar_t> w;
		// The code has the character width of the output, not of the value: narrow text going into
		// a wide string takes a wide code.
		oStringFormat(oCTStr<char>("narrow"), w, oCTStr<wchar_t>(L"f"));
		EXPECT_STREQ(w.GetPtr(), L"'narrow'");
		oCTString<wchar_t> p;
		oStringFormat(oCTStr<wchar_t>(L"ab"), p, oCTStr<wchar_t>(L"%4s"));
		EXPECT_STREQ(p.GetPtr(), L"  ab");
	}

	TEST(StringsFormat, Numbers)
	{
		EXPECT_EQ(StrFmt(-5), "-5");
		// Hexadecimal fills the whole width of the type, two digits per byte: eight for unsigned
		// int, two for unsigned char, four for short. The short -1 gives ffff, so its promotion to
		// int must not show.
		EXPECT_EQ(StrFmt(255u, "x"), "000000ff");
		EXPECT_EQ(StrFmt(static_cast<unsigned char>(10), "x"), "0a");
		EXPECT_EQ(StrFmt(static_cast<short>(-1), "x"), "ffff");
		EXPECT_EQ(StrFmt(123456789012345ll), "123456789012345");
		EXPECT_EQ(StrFmt(18446744073709551615ull), "18446744073709551615");
		EXPECT_EQ(StrFmt(1.5f), "1.5");
		EXPECT_EQ(StrFmt(0.25, "%.3f"), "0.250");
		// For a floating value x selects the C hexadecimal form: 1.0 is 0x1 times 2 to the power
		// 0.
		EXPECT_EQ(StrFmt(1.0, "x"), "0x1p+0");
		EXPECT_EQ(StrFmt(reinterpret_cast<void*>(uintptr_t(0xABC))), "0x0000000000000abc");
	}

	TEST(StringsFormat, UnsafePrintfCodesFallBack)
	{
		// A code that would read or write beyond the one value is not applied.
		EXPECT_EQ(StrFmt(1.5, "%n"), "1.5");
		// %s would take the number for a pointer, %f%f would read a second value and %*f a width,
		// and none of these is passed. The fallback is the default form.
		EXPECT_EQ(StrFmt(1.5, "%s"), "1.5");
		EXPECT_EQ(StrFmt(1.5, "%f%f"), "1.5");
		EXPECT_EQ(StrFmt(1.5, "%*f"), "1.5");
		// Flags, width and precision are accepted: +1.500 has six characters, and the minus sign
		// puts the four spaces that fill it to 10 on the right.
		EXPECT_EQ(StrFmt(1.5, "%-+10.3f"), "+1.500    ");
		EXPECT_EQ(StrFmt(true, "%s"), "true");
		EXPECT_EQ(StrFmt(oCTStr<char>("ab"), "%d"), "ab");
		EXPECT_EQ(StrFmt(oCTStr<char>("ab"), "%-4s"), "ab  ");
	}

	TEST(StringsFormat, ByteSizes)
	{
		struct Case
		{
			// The four digits after the point are not a decimal fraction but the remainder counted
			// in the next smaller unit: 1536 is 1024 + 512, hence 1.0512KB, and 3 MB plus 2048
			// bytes is 3.0002MB. When that remainder is zero the point is left out.
			unsigned long long bytes;
			char const* text;
		} const cases[] = {
			{0, "0B"},
			{1023, "1023B"},
			{1024, "1KB"},
			{1025, "1.0001KB"},
			{1536, "1.0512KB"},
			{2048, "2KB"},
			{3ull << 20, "3MB"},
			{(3ull << 20) + 2048, "3.0002MB"},
			{5ull << 30, "5GB"},
			{(1ull << 30) + (1ull << 20), "1.0001GB"},
		};
		for (Case const& c : cases) EXPECT_EQ(StrFmt(c.bytes, "s"), c.text) << c.bytes;
		// The code works for narrower and for signed integers as well.
		EXPECT_EQ(StrFmt(2048u, "s"), "2KB");
		EXPECT_EQ(StrFmt(2048, "s"), "2KB");
	}

	TEST(StringsFormat, BlindFormatting)
	{
		oCTString<char> out;
		int items = 3;
		oStringBlindFormat(out, "Hello {0}, you have {1} items", "Ann", items);
		EXPECT_STREQ(out.GetPtr(), "Hello Ann, you have 3 items");

		struct Case
		{
			// The arguments for all rows are A and b, numbered 0 and 1. A placeholder that cannot
			// be read, or that names no argument, stays in the output as written. A doubled { is
			// no escape: in {{0} the first brace is text and {0} still gives A.
			char const *format, *expected;
		} const cases[] = {
			{"{1}{0}", "bA"},
			{"{}{}", "Ab"},
			{"{1}{}", "bb"}, // the counter advances for explicit placeholders too
			{"{0:u}", "a"},
			{"{1:fU}", "'B'"},
			{"{:f}", "'A'"},
			{"{x}", "{x}"}, // a lone { and a letter stay text
			{"{12}", "{12}"},
			{"{0", "{0"},
			{"{0:abcdef}", "{0:abcdef}"}, // codes have at most five characters
			{"{{0}", "{A"},
			{"{5}", "{5}"}, // no such argument: left visible
			{"end{", "end{"},
		};
		for (Case const& c : cases)
		{
			oCTString<char> s;
			oStringBlindFormat(s, c.format, "A", "b");
			EXPECT_STREQ(s.GetPtr(), c.expected) << c.format;
		}

		oCTString<char> hex;
		// The part after the colon is the code for that one value: 255u takes x and gets eight
		// digits, 2048u takes s and becomes a byte size.
		oStringBlindFormat(hex, "{0:x}/{1:s}", 255u, 2048u);
		EXPECT_STREQ(hex.GetPtr(), "000000ff/2KB");

		oCTString<wchar_t> wide;
		oStringBlindFormat(wide, L"{0}-{1}", 7, L"w");
		EXPECT_STREQ(wide.GetPtr(), L"7-w");

		oCTFormat<char> f("{0}+{0}", 2);
		EXPECT_STREQ(f.GetPtr(), "2+2");
	}

	TEST(StringsFormat, StoredArgumentsAndPrePostCall)
	{
		int a = 1;
		float b = 2.5f;
		oCStringBlindFormatArgsSet args(a, b);
		EXPECT_EQ(args.GetCount(), 2u);
		oCStringBlindFormatArgsSet copy;
		copy.Copy(args);
		struct Counter
		{
			int before = 0, after = 0;
		} counter;
		oSStringBlindFormatPrePostCall call;
		call.m_pContext = &counter;
		// The call runs with true before a value and with false after it, so two placeholders make
		// two of each. The lambda captures nothing and reaches the counter through m_pContext.
		call.m_pfCall = [](void* ctx, bool before) { ++(before ? static_cast<Counter*>(ctx)->before : static_cast<Counter*>(ctx)->after); };
		oCTString<char> out;
		copy.FormatAllArgs(out, oCTStr<char>("{1} {0}"), call);
		EXPECT_STREQ(out.GetPtr(), "2.5 1");
		EXPECT_EQ(counter.before, 2);
		EXPECT_EQ(counter.after, 2);
	}

	TEST(StringsFormat, PrintClasses)
	{
		oCTPrint<char> p("%s=%d", "x", 4);
		EXPECT_STREQ(p.GetPtr(), "x=4");
		oCTString<char> s;
		oStringFormat(p, s, oCTStr<char>("f"));
		EXPECT_STREQ(s.GetPtr(), "'x=4'");
		oCTPrint<wchar_t> w(L"%d", 12);
		EXPECT_STREQ(w.GetPtr(), L"12");
	}

	TEST(StringsFormat, BoundedPrint)
	{
		char buffer[4];
		uint32_t length = 0;
		// True means that the text was cut. Four characters hold abc and the terminator, and
		// length gets the 3 that were kept, not the 6 that were wanted.
		EXPECT_TRUE(oStrPrint(length, buffer, 4, "%s", "abcdef"));
		EXPECT_STREQ(buffer, "abc");
		EXPECT_EQ(length, 3u);
		EXPECT_FALSE(oStrPrint(length, buffer, 4, "%d", 12));
		EXPECT_EQ(length, 2u);

		wchar_t wide[4];
		// The C library's wide printf reports a text that does not fit by a negative result,
		// without the needed length. The same return value and length as in the narrow form are
		// expected all the same.
		EXPECT_TRUE(oStrPrint(length, wide, 4, L"%ls", L"abcdef"));
		EXPECT_STREQ(wide, L"abc");
		EXPECT_EQ(length, 3u);
		EXPECT_FALSE(oStrPrint(length, wide, 4, L"%d", 7));
		EXPECT_STREQ(wide, L"7");
	}

	// Turns a plain argument list into the va_list that oPrintArgList takes, which needs a
	// variadic function around the call.
	int StrCallWidePrint(wchar_t* buffer, size_t size, wchar_t const* format, ...)
	{
		va_list args;
		va_start(args, format);
		int r = oPrintArgList(buffer, size, format, args);
		va_end(args);
		return r;
	}

	TEST(StringsFormat, WidePrintArgListFormats)
	{
		// The # shows up in the comparison if the call writes nothing.
		wchar_t buffer[16] = {L'#'};
		EXPECT_EQ(StrCallWidePrint(buffer, 16, L"%d-%ls", 42, L"ok"), 5);
		EXPECT_STREQ(buffer, L"42-ok");
	}

	TEST(StringsFormat, Durations)
	{
		struct Case
		{
			// A unit is used when the total is above it, not when it is equal: 60 stays 60s but 61
			// becomes 1mn, 1s, and 3600 is still 60mn, 0s. The first row is 86400 + 3600 + 60 + 1.
			int64_t seconds;
			char const* text;
		} const cases[] = {{90061, "1d, 1h, 1mn, 1s"}, {60, "60s"}, {61, "1mn, 1s"}, {3600, "60mn, 0s"}, {0, "0s"}};
		for (Case const& c : cases)
		{
			oCTString<char> s;
			oFormatDateTimeDiff(c.seconds, s);
			EXPECT_STREQ(s.GetPtr(), c.text) << c.seconds;
		}
		oCTString<char> d;
		oFormatDateTime(0, d, "%Y");
		// Time 0 is the start of 1970 in UTC, but still 1969 in zones west of it.
		EXPECT_TRUE(d == "1970" || d == "1969");

		// The addresses are compared because FindFromCode returns a reference to the shared style
		// object; an unknown code gives the reader-friendly one.
		EXPECT_EQ(&oCDateFormatStyle::FindFromCode(oCTStr<char>("d")), &oCDateFormatStyle::Ymd);
		EXPECT_EQ(&oCDateFormatStyle::FindFromCode(oCTStr<char>("zz")), &oCDateFormatStyle::ReaderFriendly);
		EXPECT_EQ(oCMicroTimeFormatStyle::Default.m_uDecimals, 2u);
	}

	TEST(StringsFormat, EnumValues)
	{
		oCTString<char> s;
		// The first argument is the number of enum values and the second the value itself. Value 1
		// gives its name and number, while 3 equals the count and comes out as _Count whatever
		// name is passed.
		_oStringFormatEnumValue(3, 1, oCTStr<char>("Second"), s, oCTTextTypeFormatParam<char>::GetEmpty());
		EXPECT_STREQ(s.GetPtr(), "Second(1)");
		oCTString<char> c;
		_oStringFormatEnumValue(3, 3, oCTStr<char>("?"), c, oCTTextTypeFormatParam<char>::GetEmpty());
		EXPECT_STREQ(c.GetPtr(), "_Count(3)");
	}

	TEST(StringsFormat, FormatCodeQueries)
	{
		oCTStr<char> code("nx");
		oCTTextTypeFormatParam<char> p(code);
		EXPECT_TRUE(p.HasName());
		EXPECT_TRUE(p.HasHexadecimal());
		// True as soon as one of the two is present; here it is the name alone.
		EXPECT_TRUE(p.HasNameOrLabel());
		EXPECT_FALSE(p.HasLabel());
		EXPECT_FALSE(p.HasInteger());
		EXPECT_EQ(oCTTextTypeFormatParam<char>::GetEmpty().GetCodeLength(), 0u);

		struct Custom : oICustomTextTypeFormat
		{
		} one, two;
		// The registry holds the addresses of these local objects, so both have to be unregistered
		// before the test ends. The count of 2 also requires that nothing else is registered at
		// this point.
		RegisterCustomUInt(&one);
		RegisterCustomUInt(&two);
		EXPECT_EQ(GetCustomUIntFormatsCount(), 2u);
		EXPECT_TRUE(UnregisterCustomUInt(&one));
		EXPECT_FALSE(UnregisterCustomUInt(&one));
		// Taking out the first entry moves the second down to index 0.
		EXPECT_EQ(GetCustomUIntFormat(0), &two);
		EXPECT_TRUE(UnregisterCustomUInt(&two));
	}

	TEST(StringsFormat, ScanIntegers)
	{
		struct Case
		{
			char const* text;
			// Text after the digits is allowed, so 12abc gives 12. A value outside the type gives
			// 0 and not the nearest limit: 2147483648 is one above the 32-bit maximum.
			int32_t value;
			bool ok;
		} const ints[] = {
			{"12abc", 12, true},
			{"-7", -7, true},
			{"2147483647", 2147483647, true},
			{"2147483648", 0, false},
			{"-2147483649", 0, false},
			{"", 0, false},
			{"abc", 0, false},
			{"99999999999999999999999", 0, false},
		};
		for (Case const& c : ints)
		{
			// Starts as the opposite of the expected result, so a call that leaves ok alone fails
			// the check.
			bool ok = !c.ok;
			EXPECT_EQ(oStrToInt(c.text, &ok), c.value) << c.text;
			EXPECT_EQ(ok, c.ok) << c.text;
		}
		struct UCase
		{
			char const* text;
			// -1 has to be refused explicitly, since the strtoul family wraps it to a huge value
			// without reporting an error. Leading spaces and tabs are skipped.
			uint32_t value;
			bool ok;
		} const uints[] = {
			{"4294967295", 4294967295u, true},
			{"-1", 0, false},
			{"4294967296", 0, false},
			{" \t42", 42, true},
			{"x", 0, false},
		};
		for (UCase const& c : uints)
		{
			bool ok = !c.ok;
			EXPECT_EQ(oStrToUInt(c.text, &ok), c.value) << c.text;
			EXPECT_EQ(ok, c.ok) << c.text;
		}
		bool ok = true;
		EXPECT_EQ(oStrToUInt64("no digits", &ok), 0u);
		EXPECT_FALSE(ok);
		EXPECT_EQ(oStrToUInt64("18446744073709551615", &ok), 18446744073709551615ull);
		EXPECT_TRUE(ok);
		// This is 2^64, one above the largest value the type holds.
		EXPECT_EQ(oStrToUInt64("18446744073709551616", &ok), 0u);
		EXPECT_FALSE(ok);
		oStrToUInt64("-3", &ok);
		EXPECT_FALSE(ok);
		// The signed range is not symmetric: -2^63 is accepted, while 2^63 just below is refused.
		EXPECT_EQ(oStrToInt64("-9223372036854775808", &ok), INT64_MIN);
		EXPECT_TRUE(ok);
		oStrToInt64("9223372036854775808", &ok);
		EXPECT_FALSE(ok);

		// The wide forms follow the same rules.
		EXPECT_EQ(oStrToInt(L"-12x", &ok), -12);
		EXPECT_TRUE(ok);
		oStrToUInt(L"-1", &ok);
		EXPECT_FALSE(ok);
		oStrToUInt64(L"-1", &ok);
		EXPECT_FALSE(ok);
		EXPECT_EQ(oStrToInt64(L"123", &ok), 123);
		EXPECT_TRUE(ok);
	}

	TEST(StringsFormat, ScanFloatsHexAndPointers)
	{
		bool ok = false;
		EXPECT_EQ(oStrToFloat("1.5", &ok), 1.5f);
		EXPECT_TRUE(ok);
		// 1e40 is above the float maximum of about 3.4e38. Infinity is returned, but ok is false.
		EXPECT_TRUE(std::isinf(oStrToFloat("1e40", &ok)));
		EXPECT_FALSE(ok);
		EXPECT_TRUE(std::isnan(oStrToFloat("nan", &ok)));
		EXPECT_FALSE(ok); // NaN is no valid number
		oStrToFloat("", &ok);
		EXPECT_FALSE(ok);
		EXPECT_EQ(oStrToFloat(L"2.25", &ok), 2.25f);
		EXPECT_TRUE(ok);

		EXPECT_EQ(oStrHexaToUInt("ff", &ok), 0xFFu);
		EXPECT_TRUE(ok);
		// Eight F digits fill the 32 bits and read as -1 when signed. The text below has a ninth
		// digit and no longer fits.
		EXPECT_EQ(oStrHexaToInt("FFFFFFFF", &ok), -1);
		EXPECT_TRUE(ok);
		oStrHexaToUInt("1FFFFFFFF", &ok);
		EXPECT_FALSE(ok);
		oStrHexaToUInt("zz", &ok);
		EXPECT_FALSE(ok);

		int x = 0;
		oCTString<char> text;
		_oStringFormatPtr(&x, text);
		EXPECT_EQ(oStrToPtr(text.GetPtr(), &ok), static_cast<void*>(&x));
		EXPECT_TRUE(ok);
		// Without the 0x the text is refused, while 0x10 below reads as 16.
		oStrToPtr("12", &ok);
		EXPECT_FALSE(ok);
		EXPECT_EQ(oStrToPtr(L"0x10", &ok), reinterpret_cast<void*>(uintptr_t(16)));

		int a = 0;
		// The result is the number of fields stored, as with sscanf.
		EXPECT_EQ(oStrScan("v=5", "v=%d", &a), 1);
		EXPECT_EQ(a, 5);
		EXPECT_EQ(oStrScan(L"v=6", L"v=%d", &a), 1);
		EXPECT_EQ(a, 6);
	}
} // namespace
