/*
 * Pins the fixed vocabulary of game reports: the texts, an icon and the log levels of the report
 * levels, and the ids, names and order of the report categories. Both tests look entries up from
 * index to entry and back again, so the two directions must agree, and they probe values just past
 * the end.
 */
#include <gtest/gtest.h>

#include "Basis/oGameReportVocabulary.h"

TEST(GameReportVocabulary, ReportLevels)
{
	struct oSCase
	{
		char const* m_szLabel;
		unsigned m_uLevel;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"Info", 0, "first label"},
		{"Warn", 1, "exact label"},
		{"warn", 3, "the comparison is case-sensitive"},
		{"Error", 2, "last label"},
		{"", 3, "empty text is no level"},
		{"Errors", 3, "a longer text is no level"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_EQ(unsigned(oSGameReportLevel::GetLevel(oCTStr<char>(c.m_szLabel))), c.m_uLevel);
		// Only a real level has a label to read back; rows expecting 3 stop at the first check.
		if (c.m_uLevel < oSGameReportLevel::Count)
		{
			EXPECT_TRUE(oSGameReportLevel::GetLabel(c.m_uLevel).Equals(oCTStr<char>(c.m_szLabel)));
		}
	}
	EXPECT_TRUE(oSGameReportLevel::GetLabel(3).IsEmpty());
	EXPECT_TRUE(oSGameReportLevel::GetIcon(1).Equals(oCTStr<char>("Editor/Icon/icon_warn_32.png")));
	EXPECT_EQ(oSGameReportLevel::GetLogLevel(oSGameReportLevel::Info), oSLogLevel::Info);
	EXPECT_EQ(oSGameReportLevel::GetLogLevel(oSGameReportLevel::Warn), oSLogLevel::Warn);
	EXPECT_EQ(oSGameReportLevel::GetLogLevel(oSGameReportLevel::Error), oSLogLevel::Error);
}

TEST(GameReportVocabulary, ReportCategories)
{
	unsigned const ids[] = {0, 296294699, 296294700, 296294701, 296294702, 296294703, 296294704};
	char const* const names[] = {"Others", "Level art", "VFX", "Level building", "Cinematics", "Localization", "Sounds"};
	for (unsigned i = 0; i < 7; ++i)
	{
		oCGameReportCategory* category = oGameReportCategories::GetCategory(i);
		ASSERT_NE(category, nullptr);
		EXPECT_EQ(category->GetId(), ids[i]);
		EXPECT_TRUE(category->GetName() == names[i]);
		// Comparing pointers shows that the search by id gives the same object as the index, not
		// an equal copy.
		EXPECT_EQ(oGameReportCategories::FindCategory(ids[i]), category);
	}
	EXPECT_EQ(oGameReportCategories::GetCategory(7), nullptr);
	EXPECT_EQ(oGameReportCategories::FindCategory(1), nullptr);
}
