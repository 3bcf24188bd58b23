/*
 * Checks calendar rules, date text, durations, the system clock and ticker conversions, mostly
 * through tables of input and expected result. Small helpers turn the library's strings into
 * std::string for comparison. The clock test fixes the time zone through a guard that changes the
 * process-wide TZ variable and restores it on leaving the scope. Ticker scopes share a global
 * nesting count, which has to return to its starting value.
 */
#include "Kernel/Runtime/oTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	std::string RuntimeTimeText(oCTString<char> const& s)
	{
		return std::string(s.GetPtr(), s.GetLength());
	}

	std::string RuntimeTimeMicro(long long t, oCMicroTimeFormatStyle const* style = nullptr)
	{
		oCTString<char> out;
		oTime::FormatMicroTime(out, t, style);
		return RuntimeTimeText(out);
	}

	// Sets the local zone for one test and puts the previous one back.
	class oCRuntimeTimeZoneGuard
	{
	public:
		explicit oCRuntimeTimeZoneGuard(char const* zone)
		{
			char const* old = getenv("TZ");
			// Whether TZ existed is kept apart from its text, so that the destructor can remove
			// the variable instead of leaving it set to nothing. The text is copied before setenv,
			// which may invalidate the pointer from getenv.
			m_bHad = old != nullptr;
			if (old)
				m_sOld = old;
			setenv("TZ", zone, 1);
			// Makes the C library read TZ again; localtime_r is not required to do that by itself.
			tzset();
		}
		~oCRuntimeTimeZoneGuard()
		{
			if (m_bHad)
				setenv("TZ", m_sOld.c_str(), 1);
			else
				unsetenv("TZ");
			tzset();
		}

	private:
		bool m_bHad;
		std::string m_sOld;
	};
}

TEST(RuntimeTime, LeapYearsAndLastDays)
{
	struct
	{
		// A century year is a leap year when 400 divides it: 2000 and 2400 are, 1900 and 2100 are
		// not.
		unsigned short m_uYear;
		bool m_bLeap;
	} const years[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false}, {2100, false}, {2400, true}};
	for (auto const& c : years)
		EXPECT_EQ(oTime::IsLeapYear(c.m_uYear), c.m_bLeap) << c.m_uYear;

	unsigned short const days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// Months count from 1, hence days[month - 1]. The table has 28 for February, which fits 2023;
	// leap years are checked separately below.
	for (unsigned short month = 1; month <= 12; ++month)
		EXPECT_EQ(oTime::GetLastDayOfMonth(2023, month), days[month - 1]) << month;
	EXPECT_EQ(oTime::GetLastDayOfMonth(2024, 2), 29);
	EXPECT_EQ(oTime::GetLastDayOfMonth(2000, 2), 29);
	EXPECT_EQ(oTime::GetLastDayOfMonth(2100, 2), 28);
}

TEST(RuntimeTime, NextDayTable)
{
	struct
	{
		// m_bNext tells whether m_oDate is the calendar day right after m_oOther. The time of day
		// plays no part: 11 May 00:00 follows 10 May 23:59 although one minute lies between them.
		// The order matters too, so 29 February is not the day after 1 March.
		oCDate m_oDate, m_oOther;
		bool m_bNext;
	} const cases[] = {
		{oCDate(2024, 3, 1), oCDate(2024, 2, 29), true},
		{oCDate(2024, 3, 1), oCDate(2024, 2, 28), false},
		{oCDate(2023, 3, 1), oCDate(2023, 2, 28), true},
		{oCDate(2025, 1, 1), oCDate(2024, 12, 31), true},
		{oCDate(2025, 1, 2), oCDate(2024, 12, 31), false},
		{oCDate(2025, 1, 1), oCDate(2024, 12, 30), false},
		{oCDate(2024, 5, 11, 0, 0), oCDate(2024, 5, 10, 23, 59), true},
		{oCDate(2024, 5, 10), oCDate(2024, 5, 10), false},
		{oCDate(2024, 5, 1), oCDate(2024, 4, 30), true},
		{oCDate(2024, 5, 1), oCDate(2024, 3, 31), false},
		{oCDate(2024, 2, 29), oCDate(2024, 3, 1), false},
	};
	for (auto const& c : cases)
		EXPECT_EQ(c.m_oDate.IsNextDay(c.m_oOther), c.m_bNext)
			<< c.m_oDate.m_uYear << "-" << c.m_oDate.m_uMonth << "-" << c.m_oDate.m_uDay;
}

TEST(RuntimeTime, ComparisonIgnoresTheWeekday)
{
	// The last argument is the weekday. It differs between a and b (7 and 3) while all the other
	// fields agree.
	oCDate a(2024, 3, 9, 7, 5, 2, 0, 7);
	oCDate b(2024, 3, 9, 7, 5, 2, 0, 3);
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);
	EXPECT_TRUE(a >= b && a <= b);
	EXPECT_FALSE(a < b || a > b);

	// 06:59 against 07:05 has the larger minute but the smaller hour, so a comparison that does
	// not go from the largest field down fails here.
	oCDate earlierHourLaterMinute(2024, 3, 9, 6, 59);
	EXPECT_TRUE(earlierHourLaterMinute < a);
	EXPECT_TRUE(a > earlierHourLaterMinute);
	oCDate laterMillisecond(2024, 3, 9, 7, 5, 2, 1);
	EXPECT_TRUE(laterMillisecond > a);
	EXPECT_TRUE(oCDate(2023, 12, 31) < oCDate(2024, 1, 1));
	EXPECT_TRUE(a.IsSameDay(oCDate(2024, 3, 9, 23)));

	oCDate reset(2001, 2, 3, 4, 5, 6, 7, 4);
	reset.Reset();
	EXPECT_TRUE(reset == oCDate());
	EXPECT_EQ(reset.m_uYear, 1970);
	EXPECT_EQ(reset.m_uWeekday, 1);
}

TEST(RuntimeTime, DateFormatTable)
{
	oCDate const date(2024, 3, 9, 7, 5, 2);
	struct
	{
		oCDateFormatStyle const* m_pStyle;
		char const* m_szCode;
		char const* m_szText;
	} const cases[] = {
		{&oCDateFormatStyle::ReaderFriendly, "t", "2024/03/09 07h:05m:02s"},
		{&oCDateFormatStyle::FilePathSafe, "f", "2024-03-09_07h-05m-02s"},
		{&oCDateFormatStyle::Ymd, "d", "2024/03/09"},
		{&oCDateFormatStyle::Hm, "h", " 07:05"},
	};
	for (auto const& c : cases)
	{
		oCTString<char> out("> ");
		date.Format(out, *c.m_pStyle);
		EXPECT_EQ(RuntimeTimeText(out), std::string("> ") + c.m_szText); // appends

		oCTString<wchar_t> wide;
		date.Format(wide, *c.m_pStyle);
		std::wstring expected;
		// The expected texts are plain ASCII, so widening them character by character is enough.
		for (char const* p = c.m_szText; *p; ++p)
			expected += wchar_t(*p);
		EXPECT_EQ(std::wstring(wide.GetPtr(), wide.GetLength()), expected);

		// The typed formatter picks the style from its code.
		oCTString<char> typed;
		oCTStr<char> const code(c.m_szCode);
		oCTTextTypeFormatParam<char> param(code);
		oSTStringFormat<oCDate, char>::Format(date, typed, param);
		EXPECT_EQ(RuntimeTimeText(typed), c.m_szText);
	}
	oCTString<char> other;
	oCTStr<char> const unknown("zz");
	oCTTextTypeFormatParam<char> param(unknown);
	// An unknown code falls back to the reader-friendly style, and the year is padded to four
	// digits: 99 becomes 0099.
	oSTStringFormat<oCDate, char>::Format(oCDate(99, 12, 1), other, param);
	EXPECT_EQ(RuntimeTimeText(other), "0099/12/01 00h:00m:00s");
}

TEST(RuntimeTime, MicroTimeTable)
{
	// The arguments are the divisor in microseconds, the number of decimals, whether the unit is
	// written, whether a larger unit may be chosen, and the character before the unit (0 for
	// none). With the choice on, the divisor acts as the smallest unit: 500 stays 0.50 ms under
	// msAuto, while 2500000 becomes 2.50 s.
	oCMicroTimeFormatStyle const ms(1000, 2, true, false, ' ');
	oCMicroTimeFormatStyle const msAuto(1000, 2, true, true, ' ');
	oCMicroTimeFormatStyle const seconds(1000000, 3, true, true, ' ');
	oCMicroTimeFormatStyle const bare(1, 1, false, true, ' ');
	oCMicroTimeFormatStyle const tight(1, 2, true, true, 0);
	oCMicroTimeFormatStyle const whole(1, 0, true, true, ' ');
	oCMicroTimeFormatStyle const fixedMicro(1, 2, true, false, ' ');
	struct
	{
		// Decimals are cut, not rounded: 999999 gives 999.99 ms, and 12567 without decimals gives
		// 12 ms. Seconds are the largest unit, so 3723000000 stays 3723.00 s. The last row is the
		// smallest 64-bit value, whose magnitude does not fit in a long long and so cannot be had
		// by plain negation.
		long long m_iTime;
		oCMicroTimeFormatStyle const* m_pStyle;
		char const* m_szText;
	} const cases[] = {
		{350, nullptr, "350.00 us"},
		{12500, nullptr, "12.50 ms"},
		{2000000, nullptr, "2.00 s"},
		{0, nullptr, "0.00 us"},
		{999, nullptr, "999.00 us"},
		{1000, nullptr, "1.00 ms"},
		{999999, nullptr, "999.99 ms"},
		{3723000000LL, nullptr, "3723.00 s"},
		// Negative durations pick their unit by magnitude and keep the sign.
		{-350, nullptr, "-350.00 us"},
		{-12500, nullptr, "-12.50 ms"},
		{-2000000, nullptr, "-2.00 s"},
		{-1500000, nullptr, "-1.50 s"},
		// A fixed divisor keeps the sign below one unit.
		{-500, &ms, "-0.50 ms"},
		{1500, &ms, "1.50 ms"},
		{2500000, &ms, "2500.00 ms"},
		{500, &msAuto, "0.50 ms"},
		{2500000, &msAuto, "2.50 s"},
		{500, &seconds, "0.000 s"},
		{1234567, &seconds, "1.234 s"},
		{-1234567, &seconds, "-1.234 s"},
		{12500, &bare, "12.5"},
		{12500, &tight, "12.50ms"},
		{12567, &whole, "12 ms"},
		{12500, &fixedMicro, "12500.00 us"},
		{-9223372036854775807LL - 1, &fixedMicro, "-9223372036854775808.00 us"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(RuntimeTimeMicro(c.m_iTime, c.m_pStyle), c.m_szText) << c.m_iTime;
}

TEST(RuntimeTime, DatesFromTheClock)
{
	oCRuntimeTimeZoneGuard zone("XYZ-3"); // three hours east of UTC, no daylight saving
	oCDate date;
	// POSIX counts the TZ offset westward, so the minus sign means east and time 0 reads 03:00
	// here.
	oTime::GetLocalSystemDateFromTime(date, 0);
	EXPECT_TRUE(date == oCDate(1970, 1, 1, 3, 0, 0));
	// With Thursday as 5, weekdays count from 1 on Sunday, one more than tm_wday.
	EXPECT_EQ(date.m_uWeekday, 5);                              // a Thursday
	// 86399 is one second short of a day. Three hours further east it is already 02:59:59 on 1
	// March, so the conversion crosses the end of a leap February.
	oTime::GetLocalSystemDateFromTime(date, 951782400 + 86399); // 2000-02-29 23:59:59 UTC
	EXPECT_TRUE(date == oCDate(2000, 3, 1, 2, 59, 59));

	// UTC comes from the calendar in UTC, not from local time shifted back.
	time_t const before = time(nullptr);
	oCDate utc, local;
	oTime::GetUtcSystemDate(utc);
	oTime::GetLocalSystemDate(local);
	tm parts;
	gmtime_r(&before, &parts);
	oCDate expected;
	_oTime_DateFromTimeStruct(expected, parts);
	EXPECT_EQ(utc.m_uYear, expected.m_uYear);
	EXPECT_EQ(utc.m_uDay, expected.m_uDay);
	EXPECT_LE(utc.m_uMillisecond, 999);
	// Adding 24 keeps the difference positive when local time has passed midnight and UTC has not:
	// 1 + 24 - 22 = 3.
	EXPECT_EQ((local.m_uHour + 24 - utc.m_uHour) % 24, 3);

	// The value is in microseconds since 1970, so it is divided down to whole seconds to compare
	// it with time().
	long long const system = oTime::GetSystemTime();
	EXPECT_GE(system / 1000000, static_cast<long long>(before));
	// time() reads a coarse clock that may lag the precise one by a tick.
	EXPECT_LE(system / 1000000, static_cast<long long>(oTime::GetSystemTimeT()) + 1);
}

TEST(RuntimeTime, SystemTimeTextShape)
{
	oCTString<char> full;
	oTime::FormatSystemTime(full);
	std::string const text = RuntimeTimeText(full);
	// ASSERT stops the test on a wrong length, because the lines below index into the text. The 22
	// characters are 10 for the date, a space and 11 for the time.
	ASSERT_EQ(text.size(), 22u) << text; // 2024/03/09 07h:05m:02s
	EXPECT_EQ(text[4], '/');
	EXPECT_EQ(text[10], ' ');
	EXPECT_EQ(text.substr(13, 2), "h:");

	// The date is always written; Hm drops only the seconds and the letters.
	oCTString<char> hm;
	oTime::FormatSystemTime(hm, &oCDateFormatStyle::Hm);
	std::string const short_ = RuntimeTimeText(hm);
	ASSERT_EQ(short_.size(), 16u) << short_; // 2024/03/09 07:05
	EXPECT_EQ(short_[13], ':');
}

TEST(RuntimeTime, TickerConversions)
{
	oCTicker const& ticker = oCTicker::Main;
	EXPECT_EQ(ticker.GetFrequency(), 1e9);
	unsigned long long const ticks = ticker.SecondsToTicks(1.5);
	// One tick is a nanosecond here, and the round trip may lose at most one of them.
	EXPECT_NEAR(ticker.TicksToSeconds(ticks), 1.5, 1.0 / ticker.GetFrequency());
	EXPECT_EQ(ticker.TicksToMicroTime(1500), 1);
	// A year of nanoseconds is about 3.15e16, beyond 2^53, where a double can no longer hold each
	// integer. The extra 999 ns must be cut off without carrying into the next microsecond.
	EXPECT_EQ(ticker.TicksToMicroTime(86400ull * 365 * 1000000000ull + 999), 86400ll * 365 * 1000000);
	oCTicker const slow(3.0);
	// Two ticks at three per second are 0.666666... s, cut to 666666 us.
	EXPECT_EQ(slow.TicksToMicroTime(2), 666666);

	unsigned long long const a = ticker.Measure();
	long long const upA = oTime::GetUpTime();
	unsigned long long const b = ticker.Measure();
	EXPECT_LE(a, b);
	EXPECT_LE(upA, oTime::GetUpTime());

	// The count is global, so the checks are relative to the value found on entry.
	unsigned int const depth = g_uTickerMeasureStackCount;
	{
		oCTickerMeasure outer(oCTStr<char>("outer"));
		// The false leaves inner stopped until Start is called, while outer starts on
		// construction; hence the count is up by one here, not two.
		oCTickerMeasure inner(oCTStr<char>("inner"), 0, false);
		EXPECT_EQ(g_uTickerMeasureStackCount, depth + 1);
		inner.Start();
		inner.Start(); // a restart keeps the count
		EXPECT_EQ(g_uTickerMeasureStackCount, depth + 2);
		inner.Stop();
		EXPECT_FALSE(inner.IsStarted());
		// Stopping a stopped measure returns 0 and must not lower the count a second time.
		EXPECT_EQ(inner.Stop(), 0u);
		EXPECT_EQ(g_uTickerMeasureStackCount, depth + 1);
		EXPECT_EQ(RuntimeTimeText(outer.GetName()), "outer");
	}
	// outer was not stopped by hand; its destructor takes back the last level.
	EXPECT_EQ(g_uTickerMeasureStackCount, depth);
}
