/*
 * Holds the label, colour and visibility of each area flag in arrays indexed by flag number, and
 * reads or writes a flag set through an optional game hook. Setters ignore an index past the last
 * flag, and getters answer it with a neutral value.
 */
#include "Detour/oDetourFlags.h"

#include <cstdio>

#include "Serialization/oSerializer.h"

oCDetourFlagsMgr g_oDetourFlagsMgr;

oCDetourFlagsMgr::oCDetourFlagsMgr()
{
	oCColor const colors[oCDetourFlagSet::c_uFlagCount] = {oColors::Blue, oColors::Green, oColors::Red, oColors::Cyan, oColors::Purple,
		oColors::Yellow};
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
	{
		// "Flag 5" and its terminator take 7 of the 8 bytes.
		char label[8];
		std::snprintf(label, sizeof(label), "Flag %u", i);
		m_abVisible[i] = true;
		m_asLabels[i] = oCTStr<char>(label);
		m_acColors[i] = colors[i];
	}
}

void oCDetourFlagsMgr::SetFlagVisible(unsigned i, bool visible)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_abVisible[i] = visible;
}

oCTStr<char> oCDetourFlagsMgr::GetFlagLabel(unsigned i) const
{
	return i < oCDetourFlagSet::c_uFlagCount ? oCTStr<char>(m_asLabels[i]) : oCTStr<char>();
}

void oCDetourFlagsMgr::SetFlagLabel(unsigned i, oCTStr<char> const& label)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_asLabels[i] = label;
}

oCColor const& oCDetourFlagsMgr::GetFlagColor(unsigned i) const
{
	// Returns a reference, so the fallback has to be a lasting object such as oColors::Black, not
	// a temporary.
	return i < oCDetourFlagSet::c_uFlagCount ? m_acColors[i] : oColors::Black;
}

void oCDetourFlagsMgr::SetFlagColor(unsigned i, oCColor const& color)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_acColors[i] = color;
}

bool oCDetourFlagsMgr::SerializeFlags(oISerializer& s, oCDetourFlagSet& set, unsigned version) const
{
	uint8_t flags = set.GetFlags();
	if (!oSTSerialize<uint8_t>::Serialize(s, flags, "flags"))
		return false;
	// Stored before the hook runs, so that the hook sees the byte just read and can change the
	// set.
	set.SetFlags(flags);
	return m_pSerializeHook ? m_pSerializeHook(s, set, version) : true;
}

void oCDetourFlagsMgr::Shutdown()
{
	for (oCTString<char>& label : m_asLabels)
		label.Clear();
}
