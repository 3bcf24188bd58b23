/*
 * Passes a status to the installed callback, if there is one, and stores it either way for
 * RepeatLastStatus.
 */
#include "Basis/oRichPresence.h"

oCRichPresenceManager g_oRichPresenceMgr;

void oCRichPresenceManager::SetStatus(oCRichPresenceValue const& value)
{
	if (m_oStatusCall.IsValid())
		m_oStatusCall.Call(value);
	m_oLastStatus = value;
}

void oCRichPresenceManager::RepeatLastStatus()
{
	if (m_oStatusCall.IsValid())
		m_oStatusCall.Call(m_oLastStatus);
}
