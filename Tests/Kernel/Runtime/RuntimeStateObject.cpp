/*
 * Drives two state machines that live on one owner and compares the enter, leave and update steps
 * they log. A state is a member function called with an event and an argument, and ChangeState
 * calls the old state with Leave before the new one with Enter. The rows of the table run in
 * sequence on one object, each starting in the state the previous row left.
 */
#include "Kernel/Runtime/oStateObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Two machines on one owner; every step is logged as "<state><event>"
	// (e enter, l leave, u update), the second machine's in upper case.
	class oCStateLogger : public oCTStateObject<oCStateLogger, int, 0u>, public oCTStateObject<oCStateLogger, int, 1u>
	{
	public:
		// Both bases offer the same method names, so calls must name the base they mean; an
		// unqualified ChangeState would be ambiguous.
		typedef oCTStateObject<oCStateLogger, int, 0u> oTFirst;
		typedef oCTStateObject<oCStateLogger, int, 1u> oTSecond;

		void A(oStateEvent::EType event, int) { Log('a', event); }
		void B(oStateEvent::EType event, int arg)
		{
			// Logged before the nested change, so "be" comes ahead of the "bl ce" it causes.
			Log('b', event);
			// Asked from the enter step: the state asked last wins.
			if (event == oStateEvent::Enter && arg == 1)
				oTFirst::ChangeState(&oCStateLogger::C, 0);
		}
		void C(oStateEvent::EType event, int) { Log('c', event); }
		void P(oStateEvent::EType event, int) { Log('P', event); }

		// The event indexes the text "elu", which relies on Enter, Leave and Update being 0, 1 and
		// 2.
		void Log(char state, oStateEvent::EType event) { m_sLog += std::string(1, state) + "elu"[event] + " "; }
		std::string m_sLog;
	};
} // namespace

TEST(RuntimeStateObject, ChangesLeaveThenEnterAndOnlyWhenDifferentOrForced)
{
	typedef void (oCStateLogger::*oTState)(oStateEvent::EType, int);
	struct Row
	{
		oTState m_pTo;
		int m_iArg;
		bool m_bForce;
		char const* m_sLog;
		oTState m_pCurrent;
		char const* m_sWhy;
	};
	Row const rows[] = {
		{&oCStateLogger::A, 0, false, "", &oCStateLogger::A, "the current state again: no step"},
		{&oCStateLogger::A, 0, true, "al ae ", &oCStateLogger::A, "forced: leaves and enters again"},
		{&oCStateLogger::B, 0, false, "al be ", &oCStateLogger::B, "a plain change"},
		{&oCStateLogger::A, 1, false, "bl ae ", &oCStateLogger::A, "back"},
		{&oCStateLogger::B, 1, false, "al be bl ce ", &oCStateLogger::C, "a change asked while entering takes effect at once"},
	};
	oCStateLogger owner;
	owner.oTFirst::StartState(&oCStateLogger::A, 0);
	EXPECT_EQ(owner.m_sLog, "ae ") << "the first state is only entered";
	for (Row const& row : rows)
	{
		owner.m_sLog.clear();
		owner.oTFirst::ChangeState(row.m_pTo, row.m_iArg, row.m_bForce);
		EXPECT_EQ(owner.m_sLog, row.m_sLog) << row.m_sWhy;
		// In the last row C must remain current after the outer change to B returns.
		EXPECT_TRUE(owner.oTFirst::IsCurrentState(row.m_pCurrent)) << row.m_sWhy;
	}

	// The second machine is independent of the first.
	owner.m_sLog.clear();
	owner.oTSecond::StartState(&oCStateLogger::P, 0);
	owner.oTSecond::UpdateState(0);
	owner.oTFirst::UpdateState(0);
	// The first machine is still in C from the last row, hence "cu".
	EXPECT_EQ(owner.m_sLog, "Pe Pu cu ");
	owner.m_sLog.clear();
	owner.oTFirst::ClearState(0);
	// With no current state, updating and clearing again must call nothing.
	owner.oTFirst::UpdateState(0);
	owner.oTFirst::ClearState(0);
	EXPECT_EQ(owner.m_sLog, "cl ") << "cleared: no update, no second leave";
	EXPECT_EQ(owner.oTFirst::GetCurrentState(), nullptr);
	EXPECT_TRUE(owner.oTSecond::IsCurrentState(&oCStateLogger::P));
}
