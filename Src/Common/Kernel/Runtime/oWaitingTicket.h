#pragma once
// Waiting tickets: turns for an expensive operation among many holders, so
// that only a bounded number perform it per update and every holder gets its
// turn.
//
//     if (m_oTicket.AskForCall()) QueryGroundHeight(); else KeepPreviousHeight();
//
// Once per update the list grants the tickets at its front; a ticket whose
// grant was used goes to the back of the queue at the next update.

class oCWaitingList;

class oCWaitingTicket
{
public:
	oCWaitingTicket();
	~oCWaitingTicket(); // leaves its list
	oCWaitingTicket(oCWaitingTicket const&) = delete;
	oCWaitingTicket& operator=(oCWaitingTicket const&) = delete;

	// False when not granted; otherwise counts the call, marks the ticket
	// asked and answers true. Ask right before the operation, perform it on true.
	bool AskForCall();
	void Reset(); // back of the queue, without a grant
	void RemoveFromList();

	bool IsGranted() const { return m_bGranted; }
	bool IsAsked() const { return m_bAsked; }
	bool IsInList() const { return m_bInList; }
	unsigned int GetConsecutiveGrants() const { return m_uConsecutiveGrants; }
	oCWaitingList* GetWaitingList() const { return m_pWaitingList; }
	oCWaitingTicket* GetNext() const { return m_pNext; }

private:
	friend class oCWaitingList;

	oCWaitingTicket* m_pNext;
	oCWaitingTicket* m_pPrevious;
	unsigned int m_uConsecutiveGrants;
	oCWaitingList* m_pWaitingList;
	bool m_bGranted;
	bool m_bAsked;
	bool m_bInList;
};

class oCWaitingList
{
public:
	oCWaitingList();
	~oCWaitingList(); // releases any ticket still queued
	oCWaitingList(oCWaitingList const&) = delete;
	oCWaitingList& operator=(oCWaitingList const&) = delete;

	// Appends at the back without a grant; a ticket in another list leaves it.
	unsigned int AddTicket(oCWaitingTicket& ticket);
	unsigned int _AddTolist(oCWaitingTicket& ticket) { return AddTicket(ticket); }
	void RemoveTicket(oCWaitingTicket& ticket);
	void _RemoveToList(oCWaitingTicket& ticket) { RemoveTicket(ticket); }
	// Back of the queue with grant, asked mark and consecutive grants cleared.
	unsigned int ResetTicket(oCWaitingTicket& ticket);
	void ClearTickets();

	// Grants this update's turns.
	void UpdateTickets();

	unsigned int GetLength() const { return m_uLength; }
	oCWaitingTicket* GetFirst() const { return m_pHead; }
	unsigned int GetCallsThisUpdate() const { return m_uCallsThisUpdate; }

	unsigned int m_uGrantsPerUpdate;      // 0: every ticket
	unsigned int m_uMaxConsecutiveGrants; // 1000

private:
	friend class oCWaitingTicket;

	void _Append(oCWaitingTicket& ticket);
	void _Unlink(oCWaitingTicket& ticket);

	oCWaitingTicket* m_pHead;
	oCWaitingTicket* m_pTail;
	unsigned int m_uLength;
	unsigned int m_uCallsThisUpdate;
};
