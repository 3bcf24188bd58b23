/*
 * Keeps a queue of tickets linked through pointers inside the tickets themselves; the list owns
 * none of them. UpdateTickets walks from the head and sets grants, AskForCall uses a grant and
 * marks the ticket, and the next update sends marked tickets to the tail. Ticket and list point at
 * each other, and either destructor cuts that link.
 */
#include "Kernel/Runtime/oWaitingTicket.h"

#include "Kernel/Containers/oList.h"

oCWaitingTicket::oCWaitingTicket()
	: m_pNext(nullptr), m_pPrevious(nullptr), m_uConsecutiveGrants(0), m_pWaitingList(nullptr), m_bGranted(false),
	  m_bAsked(false), m_bInList(false)
{
}

oCWaitingTicket::~oCWaitingTicket()
{
	RemoveFromList();
}

bool oCWaitingTicket::AskForCall()
{
	// The grant stays set after a call, so further calls before the next update also succeed and
	// are counted.
	if (!m_bGranted || !m_pWaitingList)
		return false;
	++m_pWaitingList->m_uCallsThisUpdate;
	m_bAsked = true;
	return true;
}

void oCWaitingTicket::Reset()
{
	if (m_pWaitingList)
		m_pWaitingList->ResetTicket(*this);
}

void oCWaitingTicket::RemoveFromList()
{
	if (m_pWaitingList)
		m_pWaitingList->RemoveTicket(*this);
}

oCWaitingList::oCWaitingList()
	: m_uGrantsPerUpdate(0), m_uMaxConsecutiveGrants(1000), m_pHead(nullptr), m_pTail(nullptr), m_uLength(0),
	  m_uCallsThisUpdate(0)
{
}

oCWaitingList::~oCWaitingList()
{
	ClearTickets();
}

void oCWaitingList::_Append(oCWaitingTicket& ticket)
{
	ticket.m_pNext = nullptr;
	ticket.m_pPrevious = m_pTail;
	if (m_pTail)
		m_pTail->m_pNext = &ticket;
	else
		m_pHead = &ticket;
	m_pTail = &ticket;
	++m_uLength;
}

void oCWaitingList::_Unlink(oCWaitingTicket& ticket)
{
	oListUnlink(ticket, m_pHead, m_pTail, &oCWaitingTicket::m_pPrevious, &oCWaitingTicket::m_pNext);
	--m_uLength;
}

unsigned int oCWaitingList::AddTicket(oCWaitingTicket& ticket)
{
	// Leaving first keeps the ticket's single pair of links in one chain.
	if (ticket.m_pWaitingList)
		ticket.m_pWaitingList->RemoveTicket(ticket);
	_Append(ticket);
	ticket.m_pWaitingList = this;
	ticket.m_bGranted = false;
	ticket.m_bAsked = false;
	ticket.m_uConsecutiveGrants = 0;
	ticket.m_bInList = true;
	return m_uLength;
}

void oCWaitingList::RemoveTicket(oCWaitingTicket& ticket)
{
	if (ticket.m_pWaitingList != this)
		return;
	_Unlink(ticket);
	ticket.m_pWaitingList = nullptr;
	ticket.m_bGranted = false;
	ticket.m_bAsked = false;
	ticket.m_bInList = false;
}

unsigned int oCWaitingList::ResetTicket(oCWaitingTicket& ticket)
{
	if (ticket.m_pWaitingList != this)
		return m_uLength;
	_Unlink(ticket);
	_Append(ticket);
	ticket.m_bGranted = false;
	ticket.m_bAsked = false;
	ticket.m_uConsecutiveGrants = 0;
	return m_uLength;
}

void oCWaitingList::ClearTickets()
{
	// RemoveTicket moves m_pHead on, which ends the loop, and clears the ticket's list pointer, so
	// a ticket that outlives the list does not call into it.
	while (m_pHead)
		RemoveTicket(*m_pHead);
}

void oCWaitingList::UpdateTickets()
{
	if (m_uLength == 0)
		return;
	if (m_uLength == 1)
	{
		// A lone ticket has no one to wait for.
		m_pHead->m_bGranted = true;
		m_pHead->m_bAsked = false;
		++m_pHead->m_uConsecutiveGrants;
		return;
	}
	// With 5 tickets, a setting of 3 gives 3 grants, while 0 or 8 gives 5.
	unsigned int const grants =
		m_uGrantsPerUpdate != 0 && m_uGrantsPerUpdate <= m_uLength ? m_uGrantsPerUpdate : m_uLength;
	unsigned int granted = 0;
	for (oCWaitingTicket* ticket = m_pHead; ticket && granted < grants;)
	{
		// Read before ResetTicket relinks the ticket. With A, B, C and one grant, A having asked:
		// A moves behind C, then B is granted.
		oCWaitingTicket* const next = ticket->m_pNext;
		if (ticket->m_uConsecutiveGrants > m_uMaxConsecutiveGrants || ticket->m_bAsked)
		{
			// Its turn is used up: to the back, where the walk meets it again
			// (unless it was the last one already).
			ResetTicket(*ticket);
		}
		else
		{
			ticket->m_bGranted = true;
			ticket->m_bAsked = false;
			++ticket->m_uConsecutiveGrants;
			++granted;
		}
		ticket = next;
	}
	m_uCallsThisUpdate = 0;
}
