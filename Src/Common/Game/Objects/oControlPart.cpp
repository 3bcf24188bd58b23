/*
 * Keeps a list of controllers in descending priority, so the one in charge is entry 0 and a search
 * by address finds the foremost entry first.
 */
#include "Game/Objects/oControlPart.h"

uint32_t& oCControlPart::RegisterController(oISerializable& controller, uint32_t priority)
{
	// With priorities 7, 5, 5, a new 5 goes to index 3 and a 6 to index 1. Writing through the
	// returned reference does not re-sort the list.
	unsigned at = 0;
	while (at < m_aEntries.GetLength() && m_aEntries[at].m_uPriority >= priority)
		++at;
	oCEntry& entry = m_aEntries.Insert(at);
	entry.m_pController = &controller;
	entry.m_uPriority = priority;
	return entry.m_uPriority;
}

void oCControlPart::UnregisterController(oISerializable& controller)
{
	for (unsigned i = 0; i < m_aEntries.GetLength(); ++i)
		if (m_aEntries[i].m_pController == &controller)
		{
			m_aEntries.Remove(i);
			return;
		}
}

oCControlPart::oCEntry const* oCControlPart::FindController(oISerializable& controller) const
{
	for (oCEntry const& entry : m_aEntries)
		if (entry.m_pController == &controller)
			return &entry;
	return nullptr;
}

bool oCControlPart::IsTopController(oISerializable& controller) const
{
	return m_aEntries.GetLength() != 0 && m_aEntries[0].m_pController == &controller;
}
