/*
 * Owns the streamed levels through the pointers in m_vpLevels and answers look-ups by walking that
 * list from the front. AddStreamedLevel allocates; DestroyStreamedLevel or the destructor frees. A
 * level has to leave its scene first, because it is embedded in its streamed level and dies with
 * it.
 */
#include "Engine/oGameStreamer.h"

oCGameStreamer::~oCGameStreamer()
{
	for (oCGameStreamedLevel* streamed : m_vpLevels)
		oDelete(streamed);
	m_vpLevels.Clear();
}

oCGameStreamedLevel& oCGameStreamer::AddStreamedLevel(oCTStr<char> const& shortName, oCResourceRef const& ref)
{
	oCGameStreamedLevel* streamed = oNew<oCGameStreamedLevel>(shortName, ref);
	m_vpLevels.AddCopy(streamed);
	return *streamed;
}

void oCGameStreamer::DestroyStreamedLevel(oCGameStreamedLevel& streamed)
{
	// A streamed level that is not in this list is left alone, not freed.
	unsigned index = 0;
	if (!m_vpLevels.Find(&streamed, index))
		return;
	oASSERT(!streamed.GetLevel().GetScene());
	m_vpLevels.Remove(index);
	oDelete(&streamed);
}

oCGameStreamedLevel* oCGameStreamer::FindLevel(oCGameLevel const& level) const
{
	// Compares addresses: the embedded level itself is the key.
	for (oCGameStreamedLevel* streamed : m_vpLevels)
		if (&streamed->GetLevel() == &level)
			return streamed;
	return nullptr;
}

bool oCGameStreamer::TryGetShortNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const
{
	oCGameStreamedLevel const* streamed = FindLevel(level);
	if (!streamed || streamed->GetShortName().IsEmpty())
		return false;
	out = streamed->GetShortName();
	return true;
}

bool oCGameStreamer::TryGetNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const
{
	oCGameStreamedLevel const* streamed = FindLevel(level);
	if (!streamed)
		return false;
	out = streamed->GetResourceRef().GetFileName();
	return true;
}

oCGameStreamedLevel* oCGameStreamer::FindLevelFromShortName(oCTStr<char> const& shortName) const
{
	if (shortName.IsEmpty())
		return nullptr;
	for (oCGameStreamedLevel* streamed : m_vpLevels)
		if (streamed->GetShortName().Equals(shortName))
			return streamed;
	return nullptr;
}

void oCGameStreamer::SetMasterLevels(oCTBuffer<oCResourceRef const> const& refs)
{
	// refs must not view m_aMasterLevels itself, which is emptied before refs is read.
	m_aMasterLevels.Clear();
	for (oCResourceRef const& ref : refs)
		m_aMasterLevels.AddCopy(ref);
}
