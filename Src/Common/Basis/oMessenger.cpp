#include "Basis/oMessenger.h"

// A queue node and its message fill one block of the 64-byte pool.
static_assert(sizeof(void*) != 8 || sizeof(oCTFreeList<oCMessage>::oCElement) == 64, "a message node is one 64-byte block");

void oCMessenger::Dispatch()
{
	while (oCMessage* message = m_oMessages.GetFirst())
	{
		m_pSending = message;
		message->Send();
		m_pSending = nullptr;
		m_oMessages.Remove(message);
	}
}

void oCMessenger::RemoveAllMessagesTo(oIBase const& target)
{
	oCTFreeList<oCMessage>::oCTIterator it = m_oMessages.begin();
	while (!it.IsEnd())
	{
		if (it->GetObject() == &target && &*it != m_pSending)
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
