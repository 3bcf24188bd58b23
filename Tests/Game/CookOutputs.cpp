// TarnCook removes the files it wrote for sources that are gone (deleted or
// moved), listed in "_Cooking/TarnCook.outputs", and nothing else: not a
// file it never wrote, not one changed since it wrote it; without a list it
// removes nothing, and a damaged list is an error that removes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Support/TestCook.h"

namespace
{
	namespace fs = std::filesystem;

	// An empty resource folder of its own.
	fs::path Folder(char const* name)
	{
		fs::path const root = fs::temp_directory_path() / ("TarnCookOutputs-" + std::to_string(getpid())) / name;
		fs::remove_all(root);
		fs::create_directories(root);
		return root;
	}

	// Geometry files are cooked as they are: a copy per source.
	std::string Cooked(fs::path const& root, std::string const& source) { return (root / "_Cooking" / (source + ".Geometry.gen")).string(); }

	std::string Read(fs::path const& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	// "<size>\t<mtime in ns>" of a file, as the list records it.
	std::string Stamp(fs::path const& path)
	{
		struct stat st;
		if (lstat(path.c_str(), &st) != 0)
			return "0\t0";
		return std::to_string(st.st_size) + "\t" + std::to_string(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
	}

	oSCookRun Cook(fs::path const& root) { return oTestCook(root.string() + "/"); }
}

TEST(CookOutputs, TheOutputsOfDeletedAndMovedSourcesGoAndNothingElse)
{
	fs::path const root = Folder("Gone");
	for (char const* source : {"Props/Deleted.ogeo", "Props/Moved.ogeo", "Props/Kept.ogeo", "Props/Edited.ogeo"})
		oTestWriteSource((root / source).string(), source);
	oSCookRun const first = Cook(root);
	ASSERT_EQ(first.m_iStatus, 0) << first.m_sOutput;
	EXPECT_NE(first.m_sOutput.find("4 cooked, 0 up to date, 0 failed"), std::string::npos) << first.m_sOutput;
	EXPECT_TRUE(fs::exists(root / "_Cooking/TarnCook.outputs"));

	// Files the cook never wrote: one of its own, one named like a cooked
	// file of a source that is not there (an older cooked tree).
	oTestWriteSource((root / "_Cooking/Props/Notes.txt").string(), "mine");
	oTestWriteSource(Cooked(root, "Props/Older.ogeo"), "from before the list");
	// A cooked file changed by hand since the cook wrote it.
	oTestWriteSource(Cooked(root, "Props/Edited.ogeo"), "edited by hand");
	fs::remove(root / "Props/Deleted.ogeo");
	fs::remove(root / "Props/Edited.ogeo");
	fs::create_directories(root / "Moved");
	fs::rename(root / "Props/Moved.ogeo", root / "Moved/Moved.ogeo");

	oSCookRun const second = Cook(root);
	ASSERT_EQ(second.m_iStatus, 0) << second.m_sOutput;
	EXPECT_NE(second.m_sOutput.find("1 cooked, 1 up to date, 0 failed"), std::string::npos) << second.m_sOutput;
	EXPECT_NE(second.m_sOutput.find("removed 2 outputs whose sources are gone"), std::string::npos) << second.m_sOutput;
	EXPECT_FALSE(fs::exists(Cooked(root, "Props/Deleted.ogeo"))) << "the deleted source's file";
	EXPECT_FALSE(fs::exists(Cooked(root, "Props/Moved.ogeo"))) << "the moved source's file at its old name";
	EXPECT_EQ(Read(Cooked(root, "Moved/Moved.ogeo")), "Props/Moved.ogeo") << "cooked at its new name";
	EXPECT_EQ(Read(Cooked(root, "Props/Kept.ogeo")), "Props/Kept.ogeo");
	EXPECT_EQ(Read(root / "_Cooking/Props/Notes.txt"), "mine");
	EXPECT_TRUE(fs::exists(Cooked(root, "Props/Older.ogeo")));
	EXPECT_EQ(Read(Cooked(root, "Props/Edited.ogeo")), "edited by hand");
	EXPECT_NE(second.m_sOutput.find("kept _Cooking/Props/Edited.ogeo.Geometry.gen"), std::string::npos) << second.m_sOutput;

	// Nothing more to remove, and the edited file is no longer the cook's.
	oSCookRun const third = Cook(root);
	EXPECT_EQ(third.m_iStatus, 0) << third.m_sOutput;
	EXPECT_EQ(third.m_sOutput.find("TarnCook: removed"), std::string::npos) << third.m_sOutput;
	EXPECT_EQ(Read(root / "_Cooking/TarnCook.outputs").find("Edited"), std::string::npos);
}

// Without a list (a cooked tree from before it, or an emptied one) nothing
// is known to be the cook's: nothing goes, and every source is cooked again
// so that the new list names all their files.
TEST(CookOutputs, WithoutAListNothingIsRemovedAndAllIsCookedOnce)
{
	struct
	{
		char const* m_szName;
		bool m_bEmpty;
	} const cases[] = {{"Missing", false}, {"Empty", true}};
	for (auto const& c : cases)
	{
		fs::path const root = Folder(c.m_szName);
		oTestWriteSource((root / "Props/Gone.ogeo").string(), "gone");
		oTestWriteSource((root / "Props/Here.ogeo").string(), "here");
		ASSERT_EQ(Cook(root).m_iStatus, 0);
		fs::remove(root / "_Cooking/TarnCook.outputs");
		if (c.m_bEmpty)
			oTestWriteSource((root / "_Cooking/TarnCook.outputs").string(), "");
		fs::remove(root / "Props/Gone.ogeo");
		oSCookRun const run = Cook(root);
		EXPECT_EQ(run.m_iStatus, 0) << c.m_szName << run.m_sOutput;
		EXPECT_NE(run.m_sOutput.find("1 cooked, 0 up to date, 0 failed"), std::string::npos) << c.m_szName << run.m_sOutput;
		EXPECT_TRUE(fs::exists(Cooked(root, "Props/Gone.ogeo"))) << c.m_szName;
		std::string const list = Read(root / "_Cooking/TarnCook.outputs");
		EXPECT_NE(list.find("\t_Cooking/Props/Here.ogeo.Geometry.gen\tProps/Here.ogeo\n"), std::string::npos) << c.m_szName << list;
		EXPECT_EQ(list.find("Gone"), std::string::npos) << c.m_szName << list;
	}
}

// A damaged list fails the cook, naming the file and the fault, removes
// nothing (not the cooked file of the gone source it names, not a file
// outside the folder it names with its exact size and time) and stays as
// it is for someone to look at.
TEST(CookOutputs, ADamagedListIsAnErrorAndRemovesNothing)
{
	// Cooked once with its list, then its source deleted: a cook with a
	// sound list would remove its cooked file.
	fs::path const cooked = Folder("DamagedCooked");
	oTestWriteSource((cooked / "Props/Gone.ogeo").string(), "gone");
	ASSERT_EQ(Cook(cooked).m_iStatus, 0);
	fs::remove(cooked / "Props/Gone.ogeo");
	fs::path const root = Folder("Damaged");
	fs::path const outside = root.parent_path() / "Outside.txt";
	oTestWriteSource(outside.string(), "not the cook's");
	std::string const gone = "_Cooking/Props/Gone.ogeo.Geometry.gen";
	auto const notInside = [](std::string const& path) { return "line 2: the output '" + path + "' is not a path inside the resource folder"; };
	struct
	{
		char const* m_szWhy;
		std::string m_sLines; // after the header unless it is replaced
		bool m_bHeader;
		std::string m_sFault;
	} const cases[] = {
		{"another file's text", "some notes\n", false, "line 1: not a list of TarnCook outputs (version 1)"},
		{"cut short", "@gone\t" + gone + "\tProps/Gone.ogeo", true, "line 2: cut short"},
		{"a field missing", "@gone\t" + gone + "\n", true, "line 2: expected a size, a time, an output and its sources"},
		{"a size not a number", "1x\t34\t" + gone + "\tProps/Gone.ogeo\n", true, "line 2: the size or the time is not a number"},
		{"a parent step", "@outside\t../Outside.txt\tProps/Gone.ogeo\n", true, notInside("../Outside.txt")},
		{"an absolute path", "@outside\t" + outside.string() + "\tProps/Gone.ogeo\n", true, notInside(outside.string())},
		{"an empty step", "@gone\t_Cooking/Props//Gone.ogeo.Geometry.gen\tProps/Gone.ogeo\n", true, notInside("_Cooking/Props//Gone.ogeo.Geometry.gen")},
		{"the list itself", "1\t2\t_Cooking/TarnCook.outputs\tProps/Gone.ogeo\n", true, notInside("_Cooking/TarnCook.outputs")},
		{"listed twice", "@gone\t" + gone + "\tProps/Gone.ogeo\n@gone\t" + gone + "\tA.ogeo\n", true, "line 3: the output '" + gone + "' is listed twice"},
		{"an empty source", "@gone\t" + gone + "\t\n", true, "line 2: an empty or unreadable source"},
	};
	for (auto const& c : cases)
	{
		fs::remove_all(root);
		fs::copy(cooked, root, fs::copy_options::recursive);
		// "@gone" and "@outside": the exact stamp of the file, so that only
		// the check of the list keeps it.
		std::string lines = c.m_sLines;
		for (auto const& [tag, file] : {std::pair<std::string, fs::path>{"@gone", root / gone}, {"@outside", outside}})
			for (size_t at; (at = lines.find(tag)) != std::string::npos;)
				lines.replace(at, tag.size(), Stamp(file));
		std::string const text = (c.m_bHeader ? "TarnCook outputs 1\n" : "") + lines;
		oTestWriteSource((root / "_Cooking/TarnCook.outputs").string(), text);

		oSCookRun const run = Cook(root);
		EXPECT_EQ(run.m_iStatus, 1) << c.m_szWhy << run.m_sOutput;
		EXPECT_NE(run.m_sOutput.find("TarnCook.outputs is damaged (" + c.m_sFault + "): nothing is removed"), std::string::npos)
			<< c.m_szWhy << run.m_sOutput;
		EXPECT_EQ(run.m_sOutput.find("TarnCook: removed"), std::string::npos) << c.m_szWhy << run.m_sOutput;
		EXPECT_TRUE(fs::exists(root / gone)) << c.m_szWhy;
		EXPECT_EQ(Read(outside), "not the cook's") << c.m_szWhy;
		EXPECT_EQ(Read(root / "_Cooking/TarnCook.outputs"), text) << c.m_szWhy << ": the list is left as it was";
	}
}
