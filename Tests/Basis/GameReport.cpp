/*
 * Checks how a report counts its entries by level, lists their categories and object classes,
 * applies filters and tells its listener about changes. Entries go in through AddEntry,
 * ScanEntries walks them with an optional filter and fills the caller's counters and lists, and
 * the queries answer from the report itself. Small filters and a listener that turns each callback
 * into a text line make the results comparable. The value Count doubles as the answer for "no
 * level" and as the first level that is refused.
 */
#include "Basis/GameAtomRecorders.h"
#include "Basis/oGameReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A second atom class, so that a scan lists two object classes.
	class oCReportTestAtom : public oIGameLeaf
	{
		oREFLECTED_VIRTUAL_CLASS(oCReportTestAtom, oIGameLeaf, 95105)
	};

	class oCRejectAll : public oIGameReportFilter
	{
	public:
		bool FilterIncludesEntry(oCGameReportEntry const&) const override { return false; }
	};

	class oCOnlyLevel : public oIGameReportFilter
	{
	public:
		explicit oCOnlyLevel(oSGameReportLevel::EType level) : m_eLevel(level) {}
		bool FilterIncludesEntry(oCGameReportEntry const& entry) const override { return entry.GetLevel() == m_eLevel; }
		oSGameReportLevel::EType m_eLevel;
	};

	class oCRecordingListener : public oIGameReportListener
	{
	public:
		void OnEntryAdded(oCGameReportEntry& entry) override { m_asLines.push_back("added " + _Text(entry)); }
		void OnEntryRemoving(oCGameReportEntry& entry) override
		{
			// Told first: the entry is still counted and listed.
			m_asLines.push_back("removing " + _Text(entry) + " of " + std::to_string(entry.GetReport().GetEntries().GetLength()));
		}
		// The number shows that the callback comes before the entries are dropped; afterwards it
		// would be 0.
		void OnReportClearing(oCGameReport& report) override { m_asLines.push_back("clearing " + std::to_string(report.GetEntries().GetLength())); }
		std::vector<std::string> m_asLines;

	private:
		// Copies the characters by pointer and length, so the recorded line stays valid after the
		// entry has been removed.
		static std::string _Text(oCGameReportEntry const& entry) { return std::string(entry.GetText().GetPtr(), entry.GetText().GetLength()); }
	};

	oCTStr<char> oText(char const* text) { return oCTStr<char>(text); }
}

void oCReportTestAtom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCReportTestAtom)

TEST(GameReport, LevelQueries)
{
	typedef oSGameReportLevel L;
	struct Case
	{
		char const* why;
		std::vector<L::EType> levels;
		L::EType highest;
		L::EType scanned;
		bool has[3];
	};
	// GetHighestEntryLevel gives the lowest level value present, ScanEntries the greatest one
	// counted. HasEntries(level) asks for entries at that level or above: with Info and Error,
	// Warn answers true because of the Error entry, though no Warn entry exists.
	Case const cases[] = {
		{"Info and Error: the first level present, the last level counted", {L::Info, L::Error}, L::Info, L::Error, {true, true, true}},
		{"only Warn: nothing at Error, something from Info up", {L::Warn, L::Warn}, L::Warn, L::Warn, {true, true, false}},
		{"empty: no level either way", {}, L::Count, L::Count, {false, false, false}},
	};
	for (Case const& c : cases)
	{
		oCGameReport report;
		for (L::EType level : c.levels)
			ASSERT_NE(report.AddEntry(level, oText("finding"), 0, static_cast<oIGameAtom const*>(nullptr)), nullptr);
		unsigned counts[L::Count];
		EXPECT_EQ(report.GetHighestEntryLevel(), c.highest) << c.why;
		EXPECT_EQ(report.ScanEntries(counts, nullptr, nullptr, nullptr), c.scanned) << c.why;
		for (unsigned level = 0; level < L::Count; ++level)
			EXPECT_EQ(report.HasEntries(level), c.has[level]) << c.why << ", level " << level;
		// Count is a permitted argument and answers false, even when the report has entries.
		EXPECT_FALSE(report.HasEntries(L::Count)) << c.why;
	}
}

TEST(GameReport, AFilterCountsButNeverHidesCategoriesOrClasses)
{
	oCRecordingAtom first;
	oCRecordingAtom second;
	oCReportTestAtom other;
	oCGameReport report;
	report.AddEntry(oSGameReportLevel::Info, oText("a"), 0, &first)->SetCategory(oGameReportCategories::SoundDesign);
	report.AddEntry(oSGameReportLevel::Error, oText("b"), 0, &second);
	report.AddEntry(oSGameReportLevel::Warn, oText("c"), 0, &other)->SetCategory(oGameReportCategories::SoundDesign);
	report.AddEntry(oSGameReportLevel::Warn, oText("d"), 0, static_cast<void const*>(nullptr));

	// Starts uninitialised and is reused by the scans below, so each scan has to reset it.
	// Otherwise counts[1] would go on adding up and reach 4 where 2 is expected.
	unsigned counts[oSGameReportLevel::Count];
	oCTVector<oCGameReportCategory const*> categories;
	oCTVector<oIMetaClass const*> classes;
	oCRejectAll reject;
	// No entry passes the filter, so the level is Count and the counters are 0, yet both lists are
	// filled. Categories arrive as SoundDesign, Default, SoundDesign, Default and are kept as the
	// first two; the two recording atoms share one class.
	EXPECT_EQ(report.ScanEntries(counts, &reject, &categories, &classes), oSGameReportLevel::Count);
	EXPECT_EQ(counts[0] + counts[1] + counts[2], 0u);
	ASSERT_EQ(categories.GetLength(), 2u) << "each category once, in order of first entry";
	EXPECT_EQ(categories[0], &oGameReportCategories::SoundDesign);
	EXPECT_EQ(categories[1], &oGameReportCategories::Default);
	ASSERT_EQ(classes.GetLength(), 2u) << "each object class once; the entry without an object adds none";
	EXPECT_EQ(classes[0], oCTRegisterClass<oCRecordingAtom>::MetaClass());
	EXPECT_EQ(classes[1], oCTRegisterClass<oCReportTestAtom>::MetaClass());

	oCOnlyLevel onlyWarn(oSGameReportLevel::Warn);
	oCGameReportFilters filters;
	EXPECT_EQ(report.ScanEntries(counts, &filters, nullptr, nullptr), oSGameReportLevel::Error) << "no filter in the list: all included";
	filters.AddFilter(onlyWarn);
	// Entries "c" and "d" are the two at Warn. The Error entry that decided the previous scan is
	// now filtered out, so the result drops to Warn.
	EXPECT_EQ(report.ScanEntries(counts, &filters, nullptr, nullptr), oSGameReportLevel::Warn);
	EXPECT_EQ(counts[1], 2u);
	filters.AddFilter(reject);
	EXPECT_EQ(report.ScanEntries(counts, &filters, nullptr, nullptr), oSGameReportLevel::Count) << "every filter must include the entry";
}

TEST(GameReport, TheListenerHearsEachChangeFirst)
{
	oCRecordingListener listener;
	// Declared after the listener and so destroyed before it; the report holds a plain pointer to
	// it.
	oCGameReport report;
	report.SetListener(&listener);
	oCGameReportEntry* a = report.AddEntry(oSGameReportLevel::Warn, oText("a"), 7, static_cast<void const*>(nullptr));
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->GetUserValue(), 7u);
	EXPECT_EQ(&a->GetCategory(), &oGameReportCategories::Default);
	EXPECT_TRUE(a->IsEnabled());
	report.AddEntry(oSGameReportLevel::Warn, oText("b"), 0, static_cast<void const*>(nullptr));
	EXPECT_TRUE(report.RemoveEntry(*a));
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u);

	oCGameReport other;
	oCGameReportEntry* foreign = other.AddEntry(oSGameReportLevel::Info, oText("x"), 0, static_cast<void const*>(nullptr));
	// The entry's own report decides: a foreign entry gives false, and both reports keep their
	// contents.
	EXPECT_FALSE(report.RemoveEntry(*foreign)) << "an entry of another report stays where it is";
	EXPECT_EQ(other.GetEntryCount(oSGameReportLevel::Info), 1u);

	report.Clear();
	EXPECT_EQ(report.GetHighestEntryLevel(), oSGameReportLevel::Count);
	// "a" is removed while both entries are still listed, hence 2, and Clear then finds the 1 that
	// is left. The refused removal of "x" adds no line.
	EXPECT_EQ(listener.m_asLines, (std::vector<std::string>{"added a", "added b", "removing a of 2", "clearing 1"}));
	report.SetListener(nullptr);
}

TEST(GameReport, ALevelOutsideTheCountersIsRefused)
{
	// The level indexes the three counters; a fourth would be written past them.
	oCGameReport report;
	// Count is the first value past the counters and 77 lies far beyond, so both the edge and an
	// arbitrary cast are covered. A refused entry returns null, which callers must check before
	// using the result.
	EXPECT_EQ(report.AddEntry(oSGameReportLevel::Count, oText("bad"), 0, static_cast<void const*>(nullptr)), nullptr);
	EXPECT_EQ(report.AddEntry(oSGameReportLevel::EType(77), oText("bad"), 0, static_cast<void const*>(nullptr)), nullptr);
	EXPECT_TRUE(report.GetEntries().IsEmpty());
	// Asking from Info up covers every level, so this shows that no counter was touched.
	EXPECT_FALSE(report.HasEntries(oSGameReportLevel::Info));
}
