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

// Three texts; the store publishes the second.
class oCRichPresenceValue
{
public:
	oCRichPresenceValue() = default;
	// The first and third texts; the second stays empty.
	oCRichPresenceValue(oCTStr<char> const& first, oCTStr<char> const& third) : m_sFirst(first), m_sThird(third) {}
	oCRichPresenceValue(oCTStr<char> const& first, oCTStr<char> const& second, oCTStr<char> const& third)
		: m_sFirst(first), m_sSecond(second), m_sThird(third)
	{
	}

	oCTString<char> m_sFirst;
	oCTString<char> m_sSecond;
	oCTString<char> m_sThird;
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
