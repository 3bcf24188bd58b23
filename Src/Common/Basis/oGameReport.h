#pragma once
// The game report collects the findings of a data check: every atom, context
// and setting looks at its level data in its GameCheck and adds entries (a
// level, a message, a category naming who should fix it, the object it is
// about). The report counts entries per level and tells a listener, which the
// level editor uses to show them:
//
//     oCGameReport report;
//     scene.GameCheck(oSGameCheck::PreStart, report);
//     report.AddEntry(oSGameReportLevel::Warn, "No sound event", 0, this)
//         ->SetCategory(oGameReportCategories::SoundDesign);
//     if (report.HasEntries(oSGameReportLevel::Error)) ...
//
// Main thread only.

#include "Basis/oGameReportVocabulary.h"
#include "Kernel/Containers/oVector.h"

class oCGameReport;
class oIGameAtom;
class oIMetaClass;

class oCGameReportEntry
{
public:
	oCGameReportEntry(oCGameReport& report, oSGameReportLevel::EType level, oCTStr<char> const& text, uint64_t value, oIGameAtom const* object)
		: m_eLevel(level), m_sText(text), m_uValue(value), m_pObject(object), m_pReport(&report)
	{
	}
	oCGameReportEntry(oCGameReportEntry const&) = delete;
	oCGameReportEntry& operator=(oCGameReportEntry const&) = delete;

	oSGameReportLevel::EType GetLevel() const { return m_eLevel; }
	oCTString<char> const& GetText() const { return m_sText; }
	uint64_t GetUserValue() const { return m_uValue; }
	oIGameAtom const* GetObject() const { return m_pObject; }
	void SetObject(oIGameAtom const* object) { m_pObject = object; }
	oCGameReport& GetReport() const { return *m_pReport; }
	oCGameReportCategory const& GetCategory() const { return *m_pCategory; }
	void SetCategory(oCGameReportCategory const& category) { m_pCategory = &category; }
	bool IsEnabled() const { return m_bEnabled; }
	void SetEnabled(bool on) { m_bEnabled = on; }

private:
	oSGameReportLevel::EType m_eLevel;
	oCTString<char> m_sText;
	uint64_t m_uValue;
	oIGameAtom const* m_pObject;
	oCGameReport* m_pReport;
	oCGameReportCategory const* m_pCategory = &oGameReportCategories::Default;
	bool m_bEnabled = true;
};

// Told of every change of a report, before a removal takes effect.
class oIGameReportListener
{
public:
	virtual ~oIGameReportListener() = default;
	virtual void OnEntryAdded(oCGameReportEntry& entry) = 0;
	virtual void OnEntryRemoving(oCGameReportEntry& entry) = 0;
	virtual void OnReportClearing(oCGameReport& report) = 0;
};

class oIGameReportFilter
{
public:
	virtual ~oIGameReportFilter() = default;
	virtual bool FilterIncludesEntry(oCGameReportEntry const& entry) const = 0;
};

// Includes an entry only when every filter of its list does; an empty list
// includes every entry. The filters are not owned.
class oCGameReportFilters : public oIGameReportFilter
{
public:
	bool FilterIncludesEntry(oCGameReportEntry const& entry) const override;
	void AddFilter(oIGameReportFilter const& filter) { m_vpFilters.AddCopy(&filter); }
	void RemoveFilter(oIGameReportFilter const& filter) { m_vpFilters.FindAndRemove(&filter); }

private:
	oCTVector<oIGameReportFilter const*> m_vpFilters;
};

class oCGameReport
{
public:
	oCGameReport() = default;
	oCGameReport(oCGameReport const&) = delete;
	oCGameReport& operator=(oCGameReport const&) = delete;
	~oCGameReport() { Clear(); }

	// Appends an entry of the Default category, enabled, counts it and tells
	// the listener; the caller may then set its category or object. A level
	// that is not Info, Warn or Error is refused (error, null, nothing added).
	oCGameReportEntry* AddEntry(oSGameReportLevel::EType level, oCTStr<char> const& text, uint64_t value, oIGameAtom const* object);
	// The same about no object.
	oCGameReportEntry* AddEntry(oSGameReportLevel::EType level, oCTStr<char> const& text, uint64_t value, void const*)
	{
		return AddEntry(level, text, value, static_cast<oIGameAtom const*>(nullptr));
	}
	// Tells the listener, uncounts, removes and destroys the entry; false
	// (nothing told) for an entry of another report.
	bool RemoveEntry(oCGameReportEntry& entry);
	// Tells the listener, then destroys every entry and zeroes the counts.
	void Clear();

	// The lowest level, Info first, that has an entry; Count when empty.
	oSGameReportLevel::EType GetHighestEntryLevel() const;
	// The level or any above it (up to Error) has an entry.
	bool HasEntries(unsigned level) const;
	// Counts the entries the filter includes (all without one) per level,
	// and lists, whatever the filter, each category present and each object
	// class present, once, in order of first entry. Returns the highest level
	// counted, Count when none.
	oSGameReportLevel::EType ScanEntries(unsigned (&counts)[oSGameReportLevel::Count], oIGameReportFilter const* filter,
		oCTVector<oCGameReportCategory const*>* categories, oCTVector<oIMetaClass const*>* classes) const;

	oCTVector<oCGameReportEntry*> const& GetEntries() const { return m_vpEntries; }
	unsigned GetEntryCount(unsigned level) const { return level < oSGameReportLevel::Count ? m_auCounts[level] : 0; }
	void SetListener(oIGameReportListener* listener) { m_pListener = listener; }
	oIGameReportListener* GetListener() const { return m_pListener; }

private:
	oCTVector<oCGameReportEntry*> m_vpEntries;
	unsigned m_auCounts[oSGameReportLevel::Count] = {};
	oIGameReportListener* m_pListener = nullptr;
};
