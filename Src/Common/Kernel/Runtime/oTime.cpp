/*
 * Reads the system clocks, turns moments into calendar dates, formats dates and durations as text,
 * and measures intervals in ticks. Dates go from a timespec through the C library's tm into
 * oCDate, and the formatters append to the string they are given without clearing it. Wall-clock
 * functions use CLOCK_REALTIME, which can be set back or forward; up time and the ticker use
 * CLOCK_MONOTONIC, which suits intervals. Running oCTickerMeasure objects share one global
 * counter, which Start and Stop keep balanced.
 */
#include "Kernel/Runtime/oTime.h"

#include <sys/time.h>

namespace
{
	// Collects the digits from the last to the first, pads with zeros, then writes the buffer
	// backwards. The width is a minimum: 7 with two digits gives "07", while 1234 with two digits
	// stays "1234". The 24 places hold any 64-bit value, which has at most 20 digits.
	template <class C>
	void oTime_AddNumber(oCTString<C>& out, unsigned long long value, unsigned int digits)
	{
		char buffer[24];
		unsigned int n = 0;
		do
		{
			buffer[n++] = char('0' + value % 10);
			value /= 10;
		} while (value != 0 && n < sizeof(buffer));
		while (n < digits && n < sizeof(buffer))
			buffer[n++] = '0';
		while (n > 0)
			out += C(buffer[--n]);
	}

	// Hours, minutes and seconds are nested: leaving one out ends the text there, so seconds never
	// appear without minutes. Unit letters come in addition to the separators, so with ':' a time
	// reads like "09h:05m:03s".
	template <class C>
	void oTime_FormatDate(oCDate const& date, oCTString<C>& out, oCDateFormatStyle const& style)
	{
		if (style.m_bShowDate)
		{
			oTime_AddNumber(out, date.m_uYear, 4);
			out += C(style.m_cDateSeparator);
			oTime_AddNumber(out, date.m_uMonth, 2);
			out += C(style.m_cDateSeparator);
			oTime_AddNumber(out, date.m_uDay, 2);
		}
		if (!style.m_bShowHours)
			return;
		out += C(style.m_cDateTimeSeparator);
		oTime_AddNumber(out, date.m_uHour, 2);
		if (style.m_bUnitLetters)
			out += C('h');
		if (!style.m_bShowMinutes)
			return;
		out += C(style.m_cTimeSeparator);
		oTime_AddNumber(out, date.m_uMinute, 2);
		if (style.m_bUnitLetters)
			out += C('m');
		if (!style.m_bShowSeconds)
			return;
		out += C(style.m_cTimeSeparator);
		oTime_AddNumber(out, date.m_uSecond, 2);
		if (style.m_bUnitLetters)
			out += C('s');
	}

	void oTime_DateFromTimespec(oCDate& date, timespec const& now, bool utc)
	{
		time_t const seconds = now.tv_sec;
		tm parts;
		if (utc)
			gmtime_r(&seconds, &parts);
		else
			localtime_r(&seconds, &parts);
		_oTime_DateFromTimeStruct(date, parts);
		// Must follow the conversion above, which sets the milliseconds to 0 because tm has no
		// such field.
		date.m_uMillisecond = static_cast<unsigned short>(now.tv_nsec / 1000000);
	}
}

void oCDate::Reset()
{
	m_uYear = 1970;
	m_uMonth = 1;
	m_uWeekday = 1;
	m_uDay = 1;
	m_uHour = 0;
	m_uMinute = 0;
	m_uSecond = 0;
	m_uMillisecond = 0;
}

bool oCDate::IsSameDay(oCDate const& other) const
{
	return m_uYear == other.m_uYear && m_uMonth == other.m_uMonth && m_uDay == other.m_uDay;
}

// True when this date is the day after the other one; the time of day plays no part. 1 March 2024
// follows 29 February 2024, since the last day of the other month takes leap years into account.
bool oCDate::IsNextDay(oCDate const& other) const
{
	if (m_uYear == other.m_uYear)
	{
		if (m_uMonth == other.m_uMonth)
			return m_uDay == other.m_uDay + 1;
		if (m_uMonth == other.m_uMonth + 1)
			return m_uDay == 1 && other.m_uDay == oTime::GetLastDayOfMonth(other.m_uYear, other.m_uMonth);
		return false;
	}
	if (m_uYear == other.m_uYear + 1)
		return m_uMonth == 1 && m_uDay == 1 && other.m_uMonth == 12 && other.m_uDay == 31;
	return false;
}

// The weekday is left out, as it follows from the year, month and day.
bool oCDate::operator==(oCDate const& other) const
{
	return m_uYear == other.m_uYear && m_uMonth == other.m_uMonth && m_uDay == other.m_uDay &&
		   m_uHour == other.m_uHour && m_uMinute == other.m_uMinute && m_uSecond == other.m_uSecond &&
		   m_uMillisecond == other.m_uMillisecond;
}

// Compares from the year down to the millisecond, and the first field that differs decides:
// 2024-02-01 is later than 2024-01-31 although its day is smaller. Equal dates give false.
bool oCDate::operator>(oCDate const& other) const
{
	unsigned short const mine[] = {m_uYear, m_uMonth, m_uDay, m_uHour, m_uMinute, m_uSecond, m_uMillisecond};
	unsigned short const theirs[] = {other.m_uYear, other.m_uMonth, other.m_uDay, other.m_uHour, other.m_uMinute,
		other.m_uSecond, other.m_uMillisecond};
	for (unsigned int i = 0; i < 7; ++i)
		if (mine[i] != theirs[i])
			return mine[i] > theirs[i];
	return false;
}

void oCDate::Format(oCTString<char>& out, oCDateFormatStyle const& style) const
{
	oTime_FormatDate(*this, out, style);
}

void oCDate::Format(oCTString<wchar_t>& out, oCDateFormatStyle const& style) const
{
	oTime_FormatDate(*this, out, style);
}

// tm counts years from 1900, and months and weekdays from 0. A tm_year of 124 with tm_mon 1
// becomes February 2024, and Sunday becomes weekday 1.
void _oTime_DateFromTimeStruct(oCDate& date, tm const& time)
{
	date.m_uYear = static_cast<unsigned short>(time.tm_year + 1900);
	date.m_uMonth = static_cast<unsigned short>(time.tm_mon + 1);
	date.m_uWeekday = static_cast<unsigned short>(time.tm_wday + 1);
	date.m_uDay = static_cast<unsigned short>(time.tm_mday);
	date.m_uHour = static_cast<unsigned short>(time.tm_hour);
	date.m_uMinute = static_cast<unsigned short>(time.tm_min);
	date.m_uSecond = static_cast<unsigned short>(time.tm_sec);
	date.m_uMillisecond = 0;
}

time_t oTime::GetSystemTimeT()
{
	return time(nullptr);
}

// Microseconds since 1970. The value can jump when the system clock is set, so take differences
// from GetUpTime instead.
long long oTime::GetSystemTime()
{
	timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long long oTime::GetUpTime()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void oTime::GetLocalSystemDate(oCDate& date)
{
	timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	oTime_DateFromTimespec(date, now, false);
}

void oTime::GetUtcSystemDate(oCDate& date)
{
	timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	oTime_DateFromTimespec(date, now, true);
}

void oTime::GetLocalSystemDateFromTime(oCDate& date, time_t time)
{
	timespec moment;
	moment.tv_sec = time;
	moment.tv_nsec = 0;
	oTime_DateFromTimespec(date, moment, false);
}

// Centuries are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool oTime::IsLeapYear(unsigned short year)
{
	return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

unsigned short oTime::GetLastDayOfMonth(unsigned short year, unsigned short month)
{
	static unsigned short const s_aDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	if (month == 2 && IsLeapYear(year))
		return 29;
	// Keeps the index below within the table; a month outside 1 to 12 is answered with 31.
	if (month < 1 || month > 12)
		return 31;
	return s_aDays[month - 1];
}

// Appends the current local date. A null style means ReaderFriendly.
void oTime::FormatSystemTime(oCTString<char>& out, oCDateFormatStyle const* style)
{
	oCDateFormatStyle const& s = style ? *style : oCDateFormatStyle::ReaderFriendly;
	oCDate date;
	GetLocalSystemDate(date);
	// The date and the hours and minutes are always written.
	oCDateFormatStyle const full(s.m_cDateSeparator, s.m_cDateTimeSeparator, s.m_cTimeSeparator, s.m_bUnitLetters,
		true, true, true, s.m_bShowSeconds, s.m_sCode);
	date.Format(out, full);
}

// The value is in microseconds, and decimals are cut off, not rounded. With automatic units, a
// divisor of 1 and two decimals, 1234567 takes the unit 1000000: the whole part is 1, the
// remainder 234567 gives 234567 * 100 / 1000000 = 23, and the number reads "1.23".
void oTime::FormatMicroTime(oCTString<char>& out, long long t, oCMicroTimeFormatStyle const* style)
{
	oCMicroTimeFormatStyle const& s = style ? *style : oCMicroTimeFormatStyle::Default;
	// A zero or negative divisor would break the divisions below, so it counts as 1.
	long long const divisor = s.m_i64Divisor > 0 ? s.m_i64Divisor : 1;
	bool const negative = t < 0;
	// The magnitude decides the unit and gives the digits, so negative
	// durations read like positive ones with a sign.
	unsigned long long const magnitude = negative ? 0ull - static_cast<unsigned long long>(t)
												  : static_cast<unsigned long long>(t);
	// Without automatic units the divisor is used as it is. Otherwise it sets the smallest unit
	// allowed: 250 is shown in microseconds with divisor 1, but as a fraction of a millisecond
	// with divisor 1000.
	unsigned long long unit;
	if (!s.m_bAutoUnit)
		unit = static_cast<unsigned long long>(divisor);
	else if (divisor == 1000000)
		unit = 1000000;
	else if (divisor == 1000 || magnitude >= 1000)
		unit = magnitude >= 1000000 ? 1000000 : 1000;
	else
		unit = 1;

	if (negative)
		out += '-';
	oTime_AddNumber(out, magnitude / unit, 1);
	unsigned int const digits = s.m_uDecimals > 12 ? 12 : s.m_uDecimals;
	if (digits > 0)
	{
		unsigned long long scale = 1;
		for (unsigned int i = 0; i < digits; ++i)
			scale *= 10;
		unsigned long long const remainder = magnitude % unit;
		// remainder < unit, so remainder * scale stays far below 2^64 for any
		// divisor up to a day in microseconds; wider ones go through division.
		unsigned long long const fraction = unit <= 100000000000ull ? remainder * scale / unit
																	: static_cast<unsigned long long>(static_cast<long double>(remainder) * scale / unit);
		out += '.';
		// The padding keeps the zeros after the point: 1050 in milliseconds with three decimals
		// has the fraction 50, written "050", so the text is "1.050" and not "1.50".
		oTime_AddNumber(out, fraction, digits);
	}
	if (s.m_bShowUnit)
	{
		if (s.m_cSeparator != 0)
			out += s.m_cSeparator;
		out += unit == 1000 ? "ms" : unit == 1000000 ? "s"
													 : "us";
	}
}

constinit oCTicker const oCTicker::Main(1e9); // clock_gettime(CLOCK_MONOTONIC) counts nanoseconds

unsigned long long oCTicker::Measure() const
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull + static_cast<unsigned long long>(now.tv_nsec);
}

double oCTicker::TicksToSeconds(unsigned long long ticks) const
{
	return static_cast<double>(ticks) / m_dFrequency;
}

// Whole frequencies are converted in integers, so large tick counts lose no precision; 1500 ticks
// at 1e9 per second give 1. The product needs 128 bits: at that frequency ticks * 1000000 passes
// 64 bits after about five hours. Fractional frequencies go through double.
long long oCTicker::TicksToMicroTime(unsigned long long ticks) const
{
	unsigned long long const integral = static_cast<unsigned long long>(m_dFrequency);
	if (static_cast<double>(integral) == m_dFrequency && integral != 0)
		return static_cast<long long>(static_cast<unsigned __int128>(ticks) * 1000000u / integral);
	return static_cast<long long>(static_cast<double>(ticks) * 1000000.0 / m_dFrequency);
}

// Cuts off any part of a tick. The argument must not be negative, as the result is unsigned.
unsigned long long oCTicker::SecondsToTicks(double seconds) const
{
	return static_cast<unsigned long long>(seconds * m_dFrequency);
}

// How many measures are running at the moment.
unsigned int g_uTickerMeasureStackCount = 0;

oCTickerMeasure::oCTickerMeasure(oCTStr<char> const& name, long long value, bool start, bool flag)
	: m_uStartTick(0), m_iValue(value), m_bFlag(flag), m_sName(name)
{
	if (start)
		Start();
}

// Stopping here keeps the global counter right when a measure goes out of scope while it is still
// running.
oCTickerMeasure::~oCTickerMeasure()
{
	if (IsStarted())
		Stop();
}

// Starting a running measure again restarts its time but does not count it twice.
void oCTickerMeasure::Start()
{
	if (!IsStarted())
		++g_uTickerMeasureStackCount;
	m_uStartTick = oCTicker::Main.Measure();
	if (m_uStartTick == 0)
		m_uStartTick = 1; // 0 means "not started"
}

// Returns ticks, not microseconds, and 0 when the measure was not running. Clearing the start tick
// makes a later Stop, or the destructor, leave the counter alone.
unsigned long long oCTickerMeasure::Stop()
{
	if (!IsStarted())
		return 0;
	unsigned long long const elapsed = oCTicker::Main.Measure() - m_uStartTick;
	m_uStartTick = 0;
	--g_uTickerMeasureStackCount;
	return elapsed;
}
