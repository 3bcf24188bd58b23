/*
 * Sends queued messages from the front of the queue and removes waiting ones by target or
 * altogether. Dispatch and the removals share m_pSending, which marks the message being sent: a
 * removal called from inside Send skips it, and Dispatch unlinks it afterwards.
 */
#include "Basis/oMessenger.h"

#include "Kernel/Runtime/oConsole.h"
#include <algorithm>

// A queue node and its message fill one block of the 64-byte pool.
static_assert(sizeof(void*) != 8 || sizeof(oCTFreeList<oCMessage>::oCElement) == 64, "a message node is one 64-byte block");

void oCMessenger::Dispatch()
{
	// Every message already queued, and at most the bound of those queued
	// meanwhile (removals only shorten the run).
	unsigned budget = m_oMessages.GetLength() + m_uMaxQueuedWhileDispatching;
	while (oCMessage* message = m_oMessages.GetFirst())
	{
		if (budget == 0)
		{
			++m_uOverflows;
			oReportError("Messenger", "a dispatch went past %u messages queued while it ran; %u messages wait for the next dispatch",
				m_uMaxQueuedWhileDispatching, m_oMessages.GetLength());
			return;
		}
		--budget;
		m_pSending = message;
		message->Send();
		m_pSending = nullptr;
		// Unlinked only after Send has returned, since the node holds the message that was
		// running.
		m_oMessages.Remove(message);
	}
}

void oCMessenger::RemoveAllMessagesTo(oIBase const& target)
{
	oCTFreeList<oCMessage>::oCTIterator it = m_oMessages.begin();
	while (!it.IsEnd())
	{
		// The iterator is advanced only when nothing is removed, so the loop counts on Remove to
		// move it to the following message.
		if (it->GetObject() == &target && &*it != m_pSending)
			m_oMessages.Remove(it);
		else
			++it;
	}
}

void oCMessenger::RemoveAllMessagesToAny(oCTBuffer<oIBase const* const> const& sortedTargets)
{
	oIBase const* const* const first = sortedTargets.GetData();
	oIBase const* const* const last = first + sortedTargets.GetLength();
	oCTFreeList<oCMessage>::oCTIterator it = m_oMessages.begin();
	while (!it.IsEnd())
	{
		// The search needs the targets in ascending address order; in an unsorted buffer it can
		// miss a target and leave its messages queued.
		if (&*it != m_pSending && std::binary_search(first, last, static_cast<oIBase const*>(it->GetObject())))
			m_oMessages.Remove(it);
		else
			++it;
	}
}

void oCMessenger::Clear()
{
	oCTFreeList<oCMessage>::oCTIterator it = m_oMessages.begin();
	while (!it.IsEnd())
	{
		if (&*it != m_pSending)
			m_oMessages.Remove(it);
		else
			++it;
	}
}
