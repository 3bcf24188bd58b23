// The chapter list and its registry: what an older chapter description
// keeps, both object formats, the registry across two lists, and the
// chapter screen's pad neighbours in its two columns.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/FrontEnd/Menus/oK7ChapterSelectMenuGs.h"

namespace
{
	oCResourceRef oChapterRef(char const* archive, char const* path) { return oCResourceRef(oCTStr<char>(archive), oCTStr<char>(path)); }

	void oChapterFill(oCK7ChapterItemDescListGo& list, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			oCK7ChapterItemDesc& chapter = list.m_aoItems.Add();
			std::string const n = std::to_string(i);
			chapter.m_lsTitle.Set(oCResourceRef(), oCTString<char>(("Title" + n).c_str()));
			chapter.m_lsDesc.Set(oCResourceRef(), oCTString<char>(("Desc" + n).c_str()));
			chapter.m_lsMainQuestTitle.Set(oCResourceRef(), oCTString<char>(("Quest" + n).c_str()));
			chapter.m_rSmallPic = oChapterRef("ui", ("Small" + n + ".png").c_str());
			chapter.m_rLargePic = oChapterRef("ui", ("Large" + n + ".png").c_str());
			chapter.m_sLevelPath = oChapterRef("Levels", ("Chapter" + n + "/Start.level.ot").c_str());
		}
	}
} // namespace

TEST(K7ChapterList, AnOlderChapterKeepsNoStreamAndBothFormatsRoundTrip)
{
	oCK7ChapterItemDescListGo list;
	oChapterFill(list, 2);
	std::string const text = oTestSaveObject(list, false);
	struct
	{
		unsigned m_uMinor;
		bool m_bStream;
		char const* m_szWhy;
	} const rows[] = {
		{0, false, "the first minor has no stream"},
		{2, false, "the stream came with minor 3"},
		{3, true, "the current minor keeps it"},
	};
	for (auto const& row : rows)
	{
		// The class table says 1.minor; an older chapter ends before its stream.
		std::string stored = std::regex_replace(text, std::regex("oCK7ChapterItemDesc\\[(\\d+)\\]\\(1\\.3\\)"),
			"oCK7ChapterItemDesc[$1](1." + std::to_string(row.m_uMinor) + ")");
		if (!row.m_bStream)
			stored = std::regex_replace(stored, std::regex("s\\|\\(null\\)=Levels\ns\\|\\(null\\)=Chapter\\d[^\n]*\n"), "");
		oCK7ChapterItemDescListGo read;
		ASSERT_TRUE(oTestLoadObject(read, stored, false)) << row.m_szWhy;
		ASSERT_EQ(read.GetCount(), 2u) << row.m_szWhy;
		for (unsigned i = 0; i < 2; ++i)
		{
			oCK7ChapterItemDesc const& chapter = read.GetItemDesc(i);
			EXPECT_EQ(oTestStr(chapter.GetTitle().GetId()), "Title" + std::to_string(i)) << row.m_szWhy;
			EXPECT_EQ(oTestStr(chapter.GetMainQuestTitle().GetId()), "Quest" + std::to_string(i)) << row.m_szWhy;
			EXPECT_EQ(oTestStr(chapter.GetLargeTexture().GetPath()), "Large" + std::to_string(i) + ".png") << row.m_szWhy;
			EXPECT_EQ(chapter.m_sLevelPath.IsEmpty(), !row.m_bStream) << row.m_szWhy;
		}
	}
	for (bool binary : {false, true})
	{
		std::string const data = oTestSaveObject(list, binary);
		oCK7ChapterItemDescListGo read;
		ASSERT_TRUE(oTestLoadObject(read, data, binary)) << (binary ? "binary" : "text");
		EXPECT_EQ(oTestStr(read.GetItemDesc(1).m_sLevelPath.GetPath()), "Chapter1/Start.level.ot");
		EXPECT_EQ(oTestSaveObject(read, binary), data) << (binary ? "binary" : "text");
	}
}

TEST(K7ChapterList, TheRegistryKeepsTheLastListAndForgetsOnlyItsOwn)
{
	oCK7ChapterItemDescListGo first, second;
	struct
	{
		char op; // R register, U unregister
		oCK7ChapterItemDescListGo* m_pList;
		oCK7ChapterItemDescListGo* m_pAfter;
		char const* m_szWhy;
	} const steps[] = {
		{'R', &first, &first, "the first list registers"},
		{'R', &second, &second, "a second list replaces it"},
		{'U', &first, &second, "the first leaving takes nothing: the second stays"},
		{'U', &second, nullptr, "the registered one leaving clears it"},
		{'U', &second, nullptr, "again: nothing"},
	};
	for (auto const& step : steps)
	{
		if (step.op == 'R')
			oCK7ChapterSelectMenuGs::RegisterChapterItemDescListGo(*step.m_pList);
		else
			oCK7ChapterSelectMenuGs::UnregisterChapterItemDescListGo(*step.m_pList);
		EXPECT_EQ(oCK7ChapterSelectMenuGs::GetChapterItemDescListGo(), step.m_pAfter) << step.m_szWhy;
	}
}

TEST(K7ChapterList, TwoColumnNeighbours)
{
	unsigned const none = oCK7ChapterSelectMenuGs::c_uNoNeighbour;
	struct
	{
		unsigned m_uIndex, m_uCount;
		unsigned m_auExpected[4]; // up, down, left, right
		char const* m_szWhy;
	} const rows[] = {
		{4, 5, {2, none, none, none}, "the fifth of five: up to the third, alone on its row"},
		{3, 5, {1, none, 2, none}, "the fourth: up to the second, left to the third, nothing below"},
		{0, 5, {none, 2, none, 1}, "the first: down and right"},
		{1, 2, {none, none, 0, none}, "the second of two: left only"},
		{0, 1, {none, none, none, none}, "a single chapter: no neighbour"},
	};
	for (auto const& row : rows)
	{
		unsigned got[4];
		oCK7ChapterSelectMenuGs::GetNeighbours(row.m_uIndex, row.m_uCount, got);
		for (unsigned d = 0; d < 4; ++d)
			EXPECT_EQ(got[d], row.m_auExpected[d]) << row.m_szWhy << ", direction " << d;
	}
}
