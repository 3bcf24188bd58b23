// The level database over the fixture resource tree Data/Streams/: visible
// archives only, built once, the four look-ups, and the scans that read one
// part of a level file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Scene/oLevelDatabase.h"
#include "Resource/oArchive.h"
#include "StreamFixtureRoot.h"
#include "Support/TestFiles.h"

namespace
{
	struct LevelDatabase : ::testing::Test
	{
		void SetUp() override { oCStreamFixtureRoot::Open(); }
		void TearDown() override { oCStreamFixtureRoot::Close(); }
	};

	// Sorted: the archive's order is that of its folder listing.
	std::string oPaths(oCTVector<oCGameLevelDbEntry> const& levels)
	{
		std::vector<std::string> paths;
		for (oCGameLevelDbEntry const& level : levels)
			paths.push_back(oTestStr(level.m_oRef.m_oRef.GetArchiveId()) + "/" + oTestStr(level.m_oRef.m_oRef.GetPath()));
		std::sort(paths.begin(), paths.end());
		std::string text;
		for (std::string const& path : paths)
			text += path + " ";
		return text;
	}
} // namespace

// The archive invisible to users ("_EdLevels") is left out; a second
// GetLevels does not rescan (a level added since is not seen until rebuilt);
// Clear leaves an empty, built table.
TEST_F(LevelDatabase, BuiltOnceFromTheVisibleArchives)
{
	oCGameLevelDatabase db;
	EXPECT_EQ(oPaths(db.GetLevels()), "Levels/Old.level.ot Levels/Town.level.ot ");
	oCArchive* levels = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Levels"), true);
	ASSERT_NE(levels, nullptr);
	levels->AddEntry(oCTStrLiteral<char>("/nowhere/New.level.ot"), oCTStrLiteral<char>("New.level.ot"));
	EXPECT_EQ(oPaths(db.GetLevels()), "Levels/Old.level.ot Levels/Town.level.ot ");
	db.Clear();
	EXPECT_EQ(oPaths(db.GetLevels()), "");
	db.BuildFromLibrary();
	EXPECT_EQ(oPaths(db.GetLevels()), "Levels/New.level.ot Levels/Old.level.ot Levels/Town.level.ot ");
}

TEST_F(LevelDatabase, FourLookUps)
{
	oCGameLevelDatabase db;
	oCResourceRef const town("Levels", "Town.level.ot");
	oCGameLevelDbEntry const* entry = db.FindFromResourceRef(town);
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(oTestStr(entry->m_oRef.m_oRef.GetPath()), "Town.level.ot");
	oCTString<char> file;
	town.GetSourceFilePath(file);
	EXPECT_EQ(db.FindFromFile(file), entry);
	ASSERT_NE(entry->m_pEntry, nullptr);
	EXPECT_EQ(db.FindFromEntry(*entry->m_pEntry), entry);
	// Entries from the archives carry no unique id: the null id finds the first.
	EXPECT_EQ(db.FindFromUniqueId(oCUniqueId()), &db.GetLevels()[0]);

	struct oSCase
	{
		char const* reason;
		oCGameLevelDbEntry const* found;
	};
	oCArchiveEntry* hidden = g_oArchiveManager.FindArchiveEntry(oCResourceRef("_EdLevels", "Hidden.level.ot"));
	ASSERT_NE(hidden, nullptr);
	oSCase const cases[] = {
		{"a level of an invisible archive", db.FindFromResourceRef(oCResourceRef("_EdLevels", "Hidden.level.ot"))},
		{"its archive entry", db.FindFromEntry(*hidden)},
		{"a path in another case: references compare exactly", db.FindFromResourceRef(oCResourceRef("Levels", "town.level.ot"))},
		{"a file outside the resource root", db.FindFromFile(oCTStrLiteral<char>("/tmp/Town.level.ot"))},
		{"a unique id no entry has", db.FindFromUniqueId(oCUniqueId(1, 2, 3, 4))},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(c.found, nullptr) << c.reason;
}

TEST_F(LevelDatabase, ScansReadOnePart)
{
	oCGameLevelIdentifier id;
	EXPECT_TRUE(oCGameLevelDatabase::ScanLevelIdentifier(oCResourceRef("Levels", "Town.level.ot"), id));
	EXPECT_EQ(oTestStr(id.UiGetShortId()), "town");
	oCGameLevelLinks links;
	EXPECT_TRUE(oCGameLevelDatabase::ScanLevelLinks(oCResourceRef("Levels", "Town.level.ot"), links));
	EXPECT_EQ(links.m_aSiblings.GetLength(), 3u);

	struct oSCase
	{
		char const* reason;
		char const* archive;
		char const* path;
	};
	oSCase const cases[] = {
		{"format minor 3: no identifier part", "Levels", "Old.level.ot"},
		{"no such file", "Levels", "Missing.level.ot"},
		{"a path that leaves the resource root", "Levels", "../../Town.level.ot"},
	};
	for (oSCase const& c : cases)
	{
		oCGameLevelIdentifier scanned;
		::testing::internal::CaptureStderr();
		EXPECT_FALSE(oCGameLevelDatabase::ScanLevelIdentifier(oCResourceRef(oCTStr<char>(c.archive), oCTStr<char>(c.path)), scanned)) << c.reason;
		::testing::internal::GetCapturedStderr();
	}
}
