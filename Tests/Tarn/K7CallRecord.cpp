// The stand-ins' call record: calls kept in order with their numbers, and a
// record asked every frame bounded (its older half forgotten when full).

#include <gtest/gtest.h>

#include "Tarn/Scene/oK7CallRecord.h"

TEST(K7CallRecord, KeepsItsCallsInOrderAndForgetsTheOlderHalfWhenFull)
{
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uCalls;
		unsigned m_uKept;
	};
	unsigned const most = oCK7CallRecord::c_uMaxCalls;
	Row const rows[] = {
		{"a few calls: all kept", 3, 3},
		{"exactly full: all kept", most, most},
		{"one past full: the older half forgotten", most + 1, most / 2 + 1},
		{"an hour of frames at 20 a second: still bounded", 72000, 72000 % (most / 2) + most / 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7CallRecord record;
		record.Add("First", 1.f);
		for (unsigned i = 1; i < row.m_uCalls; ++i)
			record.Add("Vibrate", float(i));
		EXPECT_EQ(record.GetCalls().GetLength(), row.m_uKept);
		EXPECT_FLOAT_EQ(record.GetCalls()[record.GetCalls().GetLength() - 1].m_fValue, float(row.m_uCalls - 1)) << "the newest kept";
		EXPECT_EQ(record.Find("First") != nullptr, row.m_uCalls <= most);
		for (unsigned i = 1; i < record.GetCalls().GetLength(); ++i)
			ASSERT_LT(record.GetCalls()[i - 1].m_uSeq, record.GetCalls()[i].m_uSeq) << "in order";
	}
}
