#pragma once
// Rich presence: what the player is doing, as the store shows it to friends.
// Game states set a status; the store glue installs the callback that
// publishes it. The last status is kept, so that a callback installed later
// can be given it again:
//
//     g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall(&glue, &oCGlue::Publish));
//     g_oRichPresenceMgr.SetStatus(oCRichPresenceValue(oCTStrLiteral<char>("menu"), oCTStrLiteral<char>("Main menu")));
//
// Main thread only.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"

// A key, the status text the store publishes, and the text id of the
// localized presence line ("ID_RICH_PRESENCE_IN_MENU_Consoles").
class oCRichPresenceValue
{
public:
	oCRichPresenceValue() = default;
	// The key and the text id; no status text.
	oCRichPresenceValue(oCTStr<char> const& key, oCTStr<char> const& textId) : m_sKey(key), m_sTextId(textId) {}
	oCRichPresenceValue(oCTStr<char> const& key, oCTStr<char> const& status, oCTStr<char> const& textId)
		: m_sKey(key), m_sStatus(status), m_sTextId(textId)
	{
	}

	oCTString<char> m_sKey;
	oCTString<char> m_sStatus;
	oCTString<char> m_sTextId;
};

class oCRichPresenceManager
{
public:
	typedef oCTCall1<oCRichPresenceValue const&, void> oTStatusCall;

	// An empty call uninstalls it.
	void SetStatusCallback(oTStatusCall const& call) { m_oStatusCall = call; }
	oTStatusCall const& GetStatusCallback() const { return m_oStatusCall; }
	// Calls the callback when one is installed, then keeps the status.
	void SetStatus(oCRichPresenceValue const& value);
	// The kept status to the callback again.
	void RepeatLastStatus();
	oCRichPresenceValue const& GetLastStatus() const { return m_oLastStatus; }

private:
	oTStatusCall m_oStatusCall;
	oCRichPresenceValue m_oLastStatus;
};

extern oCRichPresenceManager g_oRichPresenceMgr;
