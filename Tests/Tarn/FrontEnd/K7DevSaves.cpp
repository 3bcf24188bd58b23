// The developers' save folders under the resource root: which files of
// "_DebugSaves" and "_Cheat_Saves" are listed (regular ".ob" files whose
// envelope reads as a game save, in name order), which are refused and why,
// when the debug folder is made, and the stream a choice loads into the
// scene's save (its envelope checked, a damaged one refused with the save
// left as it was).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DevSaveStreams.h"
#include "Game/Saves/oSavesManager.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestPng.h"
#include "Support/TestStrings.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

namespace
{
	// The folder as the resource root while the object lives.
	struct oSDevRoot
	{
		explicit oSDevRoot(std::string const& root) : m_sPrevious(g_sArchiveManagerResourceRootDirectory)
		{
			g_sArchiveManagerResourceRootDirectory = oCTString<char>(root.c_str());
		}
		~oSDevRoot() { g_sArchiveManagerResourceRootDirectory = m_sPrevious; }
		oCTString<char> m_sPrevious;
	};

	// A game save of that level, through the saver's envelope.
	std::string oEnvelopedSave(char const* level)
	{
		return oTestSaveStreamBytes(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(level)), 7);
	}

	void oWrite(std::string const& path, std::string const& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

	std::vector<std::string> oNames(oCDirectoryContent const& content)
	{
		std::vector<std::string> names;
		for (oSDirectoryContentEntry const& entry : content)
			names.push_back(oTestStr(entry.m_sName));
		return names;
	}
} // namespace

TEST(K7DevSaves, OnlySoundSaveStreamsInsideTheRootAreListedInNameOrder)
{
	oCTestTempDir temp;
	ASSERT_FALSE(temp.Path().empty());
	std::string const root = temp.Path() + "root/";
	std::string const folder = root + c_szK7DebugSavesFolder + "/";
	std::filesystem::create_directories(folder);
	oSDevRoot const scoped(root);
	std::string const good = oEnvelopedSave("Road/Road.level.ot");
	// Written out of order: the listing sorts by name.
	oWrite(folder + "c_gate.ob", good);
	oWrite(folder + "a_road.ob", good);
	oWrite(folder + "b_camp.ob", good);
	std::string damaged = good;
	damaged[damaged.size() - 3] ^= 0x40;
	struct
	{
		char const* m_szName;
		std::string m_sBytes;
		char const* m_szWhy;
	} const refused[] = {
		{"damaged.ob", damaged, "a byte of the payload flipped: the CRC fails"},
		{"cut.ob", good.substr(0, good.size() / 2), "cut short"},
		{"empty.ob", "", "no bytes"},
		{"notes.txt", good, "not a save stream's extension"},
		{"raw.ot", "not a save", "a text file"},
	};
	for (auto const& row : refused)
		oWrite(folder + row.m_szName, row.m_sBytes);
	// A link out of the folder, and a folder named like a stream.
	oWrite(temp.Path() + "outside.ob", good);
	ASSERT_EQ(symlink((temp.Path() + "outside.ob").c_str(), (folder + "link.ob").c_str()), 0);
	std::filesystem::create_directories(folder + "dir.ob");

	EXPECT_EQ(oNames(oK7ListDevSaveStreams(c_szK7DebugSavesFolder)), (std::vector<std::string>{"a_road.ob", "b_camp.ob", "c_gate.ob"}));
	for (auto const& row : refused)
		EXPECT_FALSE(oK7IsDevSaveStream(c_szK7DebugSavesFolder, oCTStr<char>(row.m_szName))) << row.m_szWhy;
	struct
	{
		char const* m_szName;
		char const* m_szWhy;
	} const names[] = {
		{"link.ob", "a link leads out of the folder"},
		{"dir.ob", "a folder"},
		{"../outside.ob", "a name that climbs out"},
		{"sub/a_road.ob", "a name with a separator"},
		{"missing.ob", "no such file"},
	};
	for (auto const& row : names)
		EXPECT_FALSE(oK7IsDevSaveStream(c_szK7DebugSavesFolder, oCTStr<char>(row.m_szName))) << row.m_szWhy;

	// The whole folder a link to elsewhere: nothing in it is taken.
	std::filesystem::create_directories(temp.Path() + "elsewhere");
	oWrite(temp.Path() + "elsewhere/x.ob", good);
	ASSERT_EQ(symlink((temp.Path() + "elsewhere").c_str(), (root + c_szK7CheatSavesFolder).c_str()), 0);
	EXPECT_TRUE(oK7ListDevSaveStreams(c_szK7CheatSavesFolder).IsEmpty()) << "the cheat folder leads out of the root";
}

TEST(K7DevSaves, AnEmptyOrMissingFolderListsNothingAndAReadOnlyRootGetsNoFolder)
{
	oCTestTempDir temp;
	std::string const root = temp.Path() + "root/";
	std::filesystem::create_directories(root);
	oSDevRoot const scoped(root);
	EXPECT_TRUE(oK7ListDevSaveStreams(c_szK7DebugSavesFolder).IsEmpty()) << "missing";

	// Read-only: nothing is made.
	ASSERT_EQ(chmod(root.c_str(), 0555), 0);
	EXPECT_FALSE(oK7IsResourceRootWritable());
	EXPECT_FALSE(oCK7DebugSavesSelectMenuGs::CreateDebugSavesDirectory());
	EXPECT_FALSE(std::filesystem::exists(root + c_szK7DebugSavesFolder));

	ASSERT_EQ(chmod(root.c_str(), 0755), 0);
	EXPECT_TRUE(oCK7DebugSavesSelectMenuGs::CreateDebugSavesDirectory());
	EXPECT_TRUE(std::filesystem::is_directory(root + c_szK7DebugSavesFolder));
	EXPECT_TRUE(oK7ListDevSaveStreams(c_szK7DebugSavesFolder).IsEmpty()) << "empty";
	EXPECT_EQ(oTestStr(oCK7DebugSavesSelectMenuGs::_GetDebugSavesDirFullPath()), root + "_DebugSaves/");
}

namespace
{
	// The shipped cheat streams, as the game's saver writes them: the first
	// play level as a new game starts it, and the same level further on
	// (Hard, badges to spend, the courtyard's shop items purchasable, the
	// second chapter open).
	std::string oCheatStream(bool later)
	{
		oCK7PlayerProgression progression;
		progression.m_bDolmarAvailable = true;
		if (later)
		{
			progression.SetGameDifficulty(oSK7GameDifficulty::Hard);
			progression.m_uBadges = 250;
			progression.m_abTechnicPurchasable[0] = progression.m_abTechnicPurchasable[9] = true;
			progression.m_abChapterUnlocked[1] = true;
		}
		return oTestSaveStreamBytes(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), progression);
	}

	std::string oReadAll(std::string const& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
} // namespace

// TarnResources/_Cheat_Saves/ holds what the saver writes for these two
// streams, byte for byte; rewrite them only on purpose with
//     TARN_REGENERATE_GOLDENS=1 ./TestTarn --gtest_filter='K7DevSaves.TheShippedCheatStreams*'
TEST(K7DevSaves, TheShippedCheatStreamsAreTheSaversBytesAndAreListed)
{
	std::string const folder = std::string(TARN_RESOURCES) + "/" + c_szK7CheatSavesFolder + "/";
	struct
	{
		char const* m_szName;
		bool m_bLater;
	} const streams[] = {{"Road_Start.ob", false}, {"Road_Shop.ob", true}};
	for (auto const& stream : streams)
	{
		std::string const bytes = oCheatStream(stream.m_bLater);
		if (oTestRegeneratingGoldens())
		{
			std::filesystem::create_directories(folder);
			oWrite(folder + stream.m_szName, bytes);
		}
		EXPECT_EQ(oReadAll(folder + stream.m_szName), bytes) << stream.m_szName << " is not what the saver writes";
	}
	oSDevRoot const scoped(std::string(TARN_RESOURCES) + "/");
	EXPECT_EQ(oNames(oK7ListDevSaveStreams(c_szK7CheatSavesFolder)), (std::vector<std::string>{"Road_Shop.ob", "Road_Start.ob"}));
}
