/*
 * Keeps the entries of a report together with a count per level, so that questions about levels
 * read the counters instead of walking the list. Adding, removing and clearing change both
 * together and call the listener while the entries concerned still exist. The report owns its
 * entries: AddEntry makes them, RemoveEntry and Clear destroy them.
 */
#include "Basis/oGameReport.h"

#include <cstdio>

#include "Basis/oGameAtom.h"

bool oCGameReportFilters::FilterIncludesEntry(oCGameReportEntry const& entry) const
{
	for (oIGameReportFilter const* filter : m_vpFilters)
		if (!filter->FilterIncludesEntry(entry))
			return false;
	return true;
}

oCGameReportEntry* oCGameReport::AddEntry(oSGameReportLevel::EType level, oCTStr<char> const& text, uint64_t value, oIGameAtom const* object)
{
	// The level indexes the counters: another value would write past them.
	if (unsigned(level) >= oSGameReportLevel::Count)
	{
		std::fprintf(stderr, "Game report: %u is not a report level, the entry \"%.*s\" is not added\n", unsigned(level), int(text.GetLength()),
			text.GetPtr());
		return nullptr;
	}
	oCGameReportEntry* entry = oNew<oCGameReportEntry>(*this, level, text, value, object);
	m_vpEntries.AddCopy(entry);
	++m_auCounts[level];
	if (m_pListener)
		m_pListener->OnEntryAdded(*entry);
	return entry;
}

bool oCGameReport::RemoveEntry(oCGameReportEntry& entry)
{
	unsigned index = 0;
	// The index found here is used after the listener has run, so OnEntryRemoving must not shift
	// the entries of the list.
	if (&entry.GetReport() != this || !m_vpEntries.Find(&entry, index))
		return false;
	if (m_pListener)
		m_pListener->OnEntryRemoving(entry);
	// The level is read from the entry, so this has to come before the entry is destroyed.
	--m_auCounts[entry.GetLevel()];
	m_vpEntries.Remove(index);
	oDelete(&entry);
	return true;
}

void oCGameReport::Clear()
{
	// The destructor comes through here too, so a listener still set at that point must outlive
	// the report.
	if (m_pListener)
		m_pListener->OnReportClearing(*this);
	for (oCGameReportEntry* entry : m_vpEntries)
		oDelete(entry);
	m_vpEntries.Clear();
	for (unsigned& count : m_auCounts)
		count = 0;
}

oSGameReportLevel::EType oCGameReport::GetHighestEntryLevel() const
{
	for (unsigned level = 0; level < oSGameReportLevel::Count; ++level)
		if (m_auCounts[level] != 0)
			return oSGameReportLevel::EType(level);
	return oSGameReportLevel::Count;
}

bool oCGameReport::HasEntries(unsigned level) const
{
	for (; level < oSGameReportLevel::Count; ++level)
		if (m_auCounts[level] != 0)
			return true;
	return false;
}

oSGameReportLevel::EType oCGameReport::ScanEntries(unsigned (&counts)[oSGameReportLevel::Count], oIGameReportFilter const* filter,
	oCTVector<oCGameReportCategory const*>* categories, oCTVector<oIMetaClass const*>* classes) const
{
	for (unsigned& count : counts)
		count = 0;
	for (oCGameReportEntry const* entry : m_vpEntries)
	{
		// The filter affects the counts alone. With entries Info, Info, Error and a filter that
		// refuses Error, the counts become 2, 0, 0 and the result is Info, yet the category of the
		// Error entry is still listed.
		if (filter == nullptr || filter->FilterIncludesEntry(*entry))
			++counts[entry->GetLevel()];
		// Few distinct categories and classes: a linear look-up each.
		if (categories && !categories->Find(&entry->GetCategory()))
			categories->AddCopy(&entry->GetCategory());
		if (classes && entry->GetObject())
		{
			oIMetaClass const* meta = entry->GetObject()->GetMetaClass();
			if (meta && !classes->Find(meta))
				classes->AddCopy(meta);
		}
	}
	for (unsigned level = oSGameReportLevel::Count; level-- > 0;)
		if (counts[level] != 0)
			return oSGameReportLevel::EType(level);
	return oSGameReportLevel::Count;
}
