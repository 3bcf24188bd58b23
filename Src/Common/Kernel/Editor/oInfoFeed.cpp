/*
 * Keeps the process-wide list of feeds and turns what they say about themselves into text or pairs
 * of strings. Register places a feed by level and the destructor takes it out, so the list holds
 * plain pointers and owns none of them. A report walks the list and hands the feeds a receiver;
 * the typed Add...Property helpers format their value and end in the receiver's own AddProperty.
 * One flag, set when the list dies, turns registration calls into no-ops during exit.
 */
#include "Kernel/Editor/oInfoFeed.h"

#include "Kernel/Strings/oFormat.h"

namespace
{
	struct oSInfoFeedList
	{
		oCTVector<oIInfoFeed*> m_apFeeds;
		~oSInfoFeedList();
	};

	// Constant-initialised, so feeds destroyed after the list (static feeds
	// at exit) know not to touch it.
	bool g_bInfoFeedListDestroyed = false;

	oSInfoFeedList::~oSInfoFeedList()
	{
		g_bInfoFeedListDestroyed = true;
	}

	oSInfoFeedList& oInfoFeedGrabList()
	{
		// A function-local static is built on the first call, so a feed that registers from
		// another source file's static object finds a working list whichever runs first.
		static oSInfoFeedList s_oList;
		return s_oList;
	}

	// Made before main, like the feeds that register from static objects.
	[[maybe_unused]] oSInfoFeedList& g_rInfoFeedListAtStart = oInfoFeedGrabList();
}

oIInfoFeed::~oIInfoFeed()
{
	Unregister();
}

void oIInfoFeed::Register()
{
	if (g_bInfoFeedListDestroyed || IsRegistered())
		return;
	oCTVector<oIInfoFeed*>& list = oInfoFeedGrabList().m_apFeeds;
	unsigned i = 0, n = list.GetLength();
	// The strict comparison stops at the first feed of equal or lower level: with levels 5, 3, 3,
	// 1 a new 3 goes in at index 1, ahead of the older ones. AppendAllFeeds relies on this order.
	while (i < n && list[i]->m_iLevel > m_iLevel)
		++i;
	list.InsertCopy(i, this);
}

void oIInfoFeed::Unregister()
{
	if (g_bInfoFeedListDestroyed)
		return;
	oCTVector<oIInfoFeed*>& list = oInfoFeedGrabList().m_apFeeds;
	unsigned index = 0;
	// A feed that is not on the list is left alone, so the destructor may call this for one that
	// was never registered.
	if (list.Find(this, &index))
		list.Remove(index);
}

bool oIInfoFeed::IsRegistered() const
{
	return !g_bInfoFeedListDestroyed && oInfoFeedGrabList().m_apFeeds.Find(const_cast<oIInfoFeed*>(this));
}

oCTVector<oIInfoFeed*> const& oIInfoFeed::GetAllFeeds()
{
	return oInfoFeedGrabList().m_apFeeds;
}

// --- receivers ------------------------------------------------------------------

void oIInfoFeedParam::AddBooleanProperty(oCTStr<char> const& name, bool value)
{
	AddProperty(name, value ? c_sTrue : c_sFalse);
}

void oIInfoFeedParam::AddIntegerProperty(oCTStr<char> const& name, unsigned value)
{
	oCTString<char> s;
	oStringFormat(value, s);
	AddProperty(name, s);
}

void oIInfoFeedParam::AddIntegerProperty(oCTStr<char> const& name, int value)
{
	oCTString<char> s;
	oStringFormat(value, s);
	AddProperty(name, s);
}

void oIInfoFeedParam::AddFloatProperty(oCTStr<char> const& name, float value)
{
	oCTString<char> s;
	oStringFormat(value, s);
	AddProperty(name, s);
}

void oCBasicInfoFeed::AppendFeed(oIInfoFeedParam& receiver) const
{
	receiver.AddProperty("Value", m_sValue);
}

void oCBasicInfoFeedParam::AddFile(oCTStr<char> const& name, oCTStr<char> const& path, bool)
{
	m_aFiles.AddParam(oCPair(oCTString<char>(name), oCTString<char>(path)));
}

void oCBasicInfoFeedParam::AddProperty(oCTStr<char> const& name, oCTStr<char> const& value)
{
	m_aProperties.AddParam(oCPair(oCTString<char>(name), oCTString<char>(value)));
}

void oCStringInfoFeedParam::AddProperty(oCTStr<char> const& name, oCTStr<char> const& value)
{
	*m_psOut += " * ";
	*m_psOut += name;
	*m_psOut += " : ";
	*m_psOut += value;
	*m_psOut += "\n";
}

void oCStringInfoFeedParam::AddFile(oCTStr<char> const& name, oCTStr<char> const& path, bool)
{
	*m_psOut += " * ";
	*m_psOut += name;
	*m_psOut += " : '";
	*m_psOut += path;
	*m_psOut += "'\n";
}

void oCStringInfoFeedParam::AppendAllFeeds(oCTString<char>& out, oCTStr<char> const& prefix, oCTStr<char> const& suffix,
	int minimumLevel)
{
	oCTStr<char> const sPrefix = prefix.IsEmpty() ? oCTStr<char>("\n==== ") : prefix;
	oCTStr<char> const sSuffix = suffix.IsEmpty() ? oCTStr<char>(" ====\n") : suffix;
	oCStringInfoFeedParam receiver(out);
	for (oIInfoFeed const* feed : oIInfoFeed::GetAllFeeds())
	{
		// Levels descend, so the feeds after this one are below the minimum too.
		if (feed->GetLevel() < minimumLevel)
			break;
		out += sPrefix;
		out += " (";
		oStringFormat(feed->GetLevel(), out);
		out += ") ";
		out += feed->GetFeedName();
		out += sSuffix;
		feed->AppendFeed(receiver);
	}
}
