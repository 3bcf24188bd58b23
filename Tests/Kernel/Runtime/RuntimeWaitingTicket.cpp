/*
 * Checks how a waiting list hands out turns: an update grants the tickets at the front, and a
 * granted ticket that has asked for its call goes to the back at the next update. The list links
 * tickets that live outside it. A fixture queues three of them and writes the queue as letters, so
 * that one string shows both order and grants.
 */
#include "Kernel/Runtime/oWaitingTicket.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

	struct oSWaitingFixture
	{
		oCWaitingList m_oList;
		oCWaitingTicket m_aTickets[3];

		explicit oSWaitingFixture(unsigned int grants)
		{
			m_oList.m_uGrantsPerUpdate = grants;
			for (oCWaitingTicket& t : m_aTickets)
				m_oList.AddTicket(t);
		}
		// Members are destroyed in reverse order, the tickets before the list, so clearing here
		// unlinks them while both still exist.
		~oSWaitingFixture() { m_oList.ClearTickets(); }

		// The letter comes from the ticket's place in the array, not in the queue: index 0 is A
		// wherever it stands.
		char Name(oCWaitingTicket const* t) const { return char('A' + (t - m_aTickets)); }
		// Queue order, granted tickets in upper case, others in lower case.
		std::string State() const
		{
			std::string text;
			for (oCWaitingTicket* t = m_oList.GetFirst(); t; t = t->GetNext())
				text += t->IsGranted() ? Name(t) : char(Name(t) - 'A' + 'a');
			return text;
		}
	};
}

TEST(RuntimeWaitingTicket, GrantsTheFrontAndSendsUsedTicketsBack)
{
	oSWaitingFixture f(2);
	EXPECT_EQ(f.State(), "abc");
	for (int update = 0; update < 3; ++update)
	{
		f.m_oList.UpdateTickets();
		EXPECT_EQ(f.State(), "ABc") << update; // nobody asks: C never gets a turn
	}
	EXPECT_TRUE(f.m_aTickets[0].AskForCall());
	EXPECT_EQ(f.m_oList.GetCallsThisUpdate(), 1u);
	EXPECT_FALSE(f.m_aTickets[2].AskForCall()); // not granted: nothing changes
	EXPECT_EQ(f.m_oList.GetCallsThisUpdate(), 1u);
	// A has used its grant and moves to the back, so the two grants fall on B and C: ABc becomes
	// BCa.
	f.m_oList.UpdateTickets();
	EXPECT_EQ(f.State(), "BCa");
	EXPECT_EQ(f.m_oList.GetCallsThisUpdate(), 0u);

	// Both granted ones ask: both go back, and the walk grants A then B again.
	f.m_aTickets[1].AskForCall();
	f.m_aTickets[2].AskForCall();
	f.m_oList.UpdateTickets();
	EXPECT_EQ(f.State(), "ABc");
}

TEST(RuntimeWaitingTicket, ZeroGrantsMeansEveryTicket)
{
	oSWaitingFixture f(0);
	f.m_oList.UpdateTickets();
	EXPECT_EQ(f.State(), "ABC");
	oSWaitingFixture g(7); // above the length: every ticket too
	g.m_oList.UpdateTickets();
	EXPECT_EQ(g.State(), "ABC");
}

TEST(RuntimeWaitingTicket, TooManyConsecutiveGrantsGoesBack)
{
	oSWaitingFixture f(1);
	// A ticket that does not ask may hold its grant for 1001 updates in a row. The next update
	// sends it to the back with its count at 0, and the single grant passes to B.
	for (int update = 1; update <= 1001; ++update)
	{
		f.m_oList.UpdateTickets();
		ASSERT_TRUE(f.m_aTickets[0].IsGranted()) << update;
	}
	EXPECT_EQ(f.m_aTickets[0].GetConsecutiveGrants(), 1001u);
	f.m_oList.UpdateTickets();
	EXPECT_EQ(f.State(), "Bca");
	EXPECT_EQ(f.m_aTickets[0].GetConsecutiveGrants(), 0u);
}

TEST(RuntimeWaitingTicket, SingleTicketIsAlwaysGranted)
{
	oCWaitingList list;
	list.m_uGrantsPerUpdate = 1;
	oCWaitingTicket ticket;
	EXPECT_EQ(list.AddTicket(ticket), 1u);
	for (int update = 0; update < 3; ++update)
	{
		list.UpdateTickets();
		EXPECT_TRUE(ticket.IsGranted());
		EXPECT_FALSE(ticket.IsAsked());
		// Asking does not cost a lone ticket its grant, as nobody else waits; the update still
		// clears the asked mark checked above.
		EXPECT_TRUE(ticket.AskForCall());
	}
	EXPECT_EQ(ticket.GetConsecutiveGrants(), 3u);
	EXPECT_EQ(list.GetCallsThisUpdate(), 3u); // a lone ticket's update leaves the count alone
	list.RemoveTicket(ticket);
}

TEST(RuntimeWaitingTicket, RemovedTicketComesBackWithoutAGrant)
{
	oSWaitingFixture f(2);
	f.m_oList.UpdateTickets();
	f.m_aTickets[0].RemoveFromList();
	EXPECT_FALSE(f.m_aTickets[0].IsInList());
	EXPECT_FALSE(f.m_aTickets[0].IsGranted());
	EXPECT_EQ(f.m_aTickets[0].GetWaitingList(), nullptr);
	EXPECT_FALSE(f.m_aTickets[0].AskForCall());
	// AddTicket returns the new length and queues at the back. B keeps its grant, while A returns
	// without the one it had.
	EXPECT_EQ(f.m_oList.AddTicket(f.m_aTickets[0]), 3u);
	EXPECT_EQ(f.State(), "Bca");
	EXPECT_EQ(f.m_aTickets[0].GetConsecutiveGrants(), 0u);

	// Reset sends a queued ticket to the back and takes its grant: Bca becomes cab.
	f.m_aTickets[1].Reset();
	EXPECT_EQ(f.State(), "cab");

	// A ticket destroyed while queued leaves the list.
	{
		oCWaitingTicket temporary;
		f.m_oList.AddTicket(temporary);
		EXPECT_EQ(f.m_oList.GetLength(), 4u);
	}
	EXPECT_EQ(f.m_oList.GetLength(), 3u);
	// The fixture's destructor clears the list once more, so clearing an empty list has to work as
	// well.
	f.m_oList.ClearTickets();
	EXPECT_EQ(f.m_oList.GetLength(), 0u);
	EXPECT_FALSE(f.m_aTickets[1].IsInList());
	f.m_oList.UpdateTickets(); // empty: nothing happens
}
