// Cooked game streams hold no path of the machine that cooked them: the same
// sources cooked in two folders give the same bytes, and a cooked stream
// names its level relative to the resource root.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "Support/TestCook.h"
#include "Support/TestFiles.h"

namespace
{
	namespace fs = std::filesystem;

	// The fixture folder's sources (not its cooked tree) copied to root.
	void oCopySources(fs::path const& root)
	{
		fs::path const from = fs::path(TARN_TEST_DATA) / "Streams";
		fs::remove_all(root);
		fs::create_directories(root);
		for (auto const& entry : fs::directory_iterator(from))
			if (entry.path().filename() != "_Cooking")
				fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
	}
}

TEST(CookedPaths, CookingInTwoFoldersGivesTheSameBytes)
{
	fs::path const base = fs::temp_directory_path() / ("TarnCookedPaths-" + std::to_string(getpid()));
	// Two folders whose paths differ in length as well as in name.
	fs::path const roots[2] = {base / "a", base / "somewhere" / "much" / "deeper"};
	for (fs::path const& root : roots)
	{
		oCopySources(root);
		oSCookRun const run = oTestCook(root.string() + "/");
		ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
	}
	unsigned compared = 0;
	for (auto const& entry : fs::recursive_directory_iterator(roots[0] / "_Cooking"))
	{
		// The outputs list records file times, not content.
		if (!entry.is_regular_file() || entry.path().filename() == "TarnCook.outputs")
			continue;
		fs::path const relative = fs::relative(entry.path(), roots[0]);
		std::string const first = oTestReadFile(entry.path().string());
		std::string const second = oTestReadFile((roots[1] / relative).string());
		EXPECT_EQ(first, second) << relative;
		EXPECT_EQ(first.find(base.string()), std::string::npos) << relative << " holds the folder it was cooked in";
		if (relative.string().ends_with(".GameStream.gen"))
		{
			++compared;
			if (entry.path().filename() == "Town.level.ot.GameStream.gen")
			{
				EXPECT_NE(first.find("Levels/Town.level.ot"), std::string::npos) << "named from the resource root";
			}
		}
	}
	EXPECT_GE(compared, 2u) << "cooked game streams";
	fs::remove_all(base);
}
