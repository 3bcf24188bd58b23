#pragma once
// Clocks and the calendar date: wall-clock time, monotonic up-time, the
// high-resolution ticker, oCDate with comparison, day arithmetic and text
// forms, and text forms of the current time and of durations.
//
// Durations are microseconds in signed 64-bit integers.

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oString.h"

#include <ctime>

class oCDate
{
public:
	oCDate() { Reset(); }
	oCDate(unsigned short year, unsigned short month, unsigned short day, unsigned short hour = 0,
		unsigned short minute = 0, unsigned short second = 0, unsigned short millisecond = 0,
		unsigned short weekday = 1)
		: m_uYear(year), m_uMonth(month), m_uWeekday(weekday), m_uDay(day), m_uHour(hour), m_uMinute(minute),
		  m_uSecond(second), m_uMillisecond(millisecond)
	{
	}

	// 1970-01-01 00:00:00.000, weekday 1.
	void Reset();
	bool IsSameDay(oCDate const& other) const;
	// True when this date is the calendar day after other.
	bool IsNextDay(oCDate const& other) const;

	// The weekday takes no part in comparisons.
	bool operator==(oCDate const& other) const;
	bool operator!=(oCDate const& other) const { return !(*this == other); }
	bool operator>(oCDate const& other) const;
	bool operator<(oCDate const& other) const { return !(*this == other) && !(*this > other); }
	bool operator>=(oCDate const& other) const { return *this == other || *this > other; }
	bool operator<=(oCDate const& other) const { return *this == other || *this < other; }

	// Appends the date under the style, for example 2024/03/09 07h:05m:02s.
	void Format(oCTString<char>& out, oCDateFormatStyle const& style) const;
	void Format(oCTString<wchar_t>& out, oCDateFormatStyle const& style) const;

	unsigned short m_uYear;
	unsigned short m_uMonth;   // 1 to 12
	unsigned short m_uWeekday; // 1 to 7, 1 for Sunday
	unsigned short m_uDay;     // 1 to 31
	unsigned short m_uHour;
	unsigned short m_uMinute;
	unsigned short m_uSecond;
	unsigned short m_uMillisecond;
};

// The typed formatter: code "f", "d" or "h" picks a style, anything else
// ReaderFriendly.
template <class C>
struct oSTStringFormat<oCDate, C>
{
	static void Format(oCDate const& value, oCTString<C>& out, oITypeFormatParam& param)
	{
		char code[8];
		param.GetCodeSz(code, sizeof(code));
		value.Format(out, oCDateFormatStyle::FindFromCode(oCTStr<char>(code)));
	}
};

namespace oTime
{
	time_t GetSystemTimeT();   // seconds since 1970-01-01 UTC
	long long GetSystemTime(); // microseconds since 1970-01-01 UTC
	long long GetUpTime();     // microseconds of the monotonic clock
	void GetLocalSystemDate(oCDate& date);
	void GetUtcSystemDate(oCDate& date);
	void GetLocalSystemDateFromTime(oCDate& date, time_t time);

	bool IsLeapYear(unsigned short year);
	unsigned short GetLastDayOfMonth(unsigned short year, unsigned short month);

	// Appends the current local time; null style means ReaderFriendly.
	void FormatSystemTime(oCTString<char>& out, oCDateFormatStyle const* style = nullptr);
	// Appends a duration; null style means Default (350.00 us, 12.50 ms, 2.00 s).
	void FormatMicroTime(oCTString<char>& out, long long microseconds, oCMicroTimeFormatStyle const* style = nullptr);
}

void _oTime_DateFromTimeStruct(oCDate& date, tm const& time);

// The high-resolution monotonic tick counter.
class oCTicker
{
public:
	constexpr explicit oCTicker(double frequency) : m_dFrequency(frequency) {}

	unsigned long long Measure() const;
	double GetFrequency() const { return m_dFrequency; }
	double TicksToSeconds(unsigned long long ticks) const;
	long long TicksToMicroTime(unsigned long long ticks) const;
	unsigned long long SecondsToTicks(double seconds) const;

	static oCTicker const Main;

private:
	double m_dFrequency; // ticks per second
};

// Scoped measurement of a stretch of code in ticks.
class oCTickerMeasure
{
public:
	oCTickerMeasure(oCTStr<char> const& name, long long value = 0, bool start = true, bool flag = false);
	~oCTickerMeasure();
	oCTickerMeasure(oCTickerMeasure const&) = delete;
	oCTickerMeasure& operator=(oCTickerMeasure const&) = delete;

	void Start();
	// Ticks since the start; 0 for a measure that is not started.
	unsigned long long Stop();
	bool IsStarted() const { return m_uStartTick != 0; }
	oCTString<char> const& GetName() const { return m_sName; }
	long long GetValue() const { return m_iValue; }
	bool GetFlag() const { return m_bFlag; }

private:
	unsigned long long m_uStartTick;
	long long m_iValue;
	bool m_bFlag;
	oCTString<char> m_sName;
};

// Nesting count of started measures (main thread).
extern unsigned int g_uTickerMeasureStackCount;
