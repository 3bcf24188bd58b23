// Every test level of the engine cut short, in both formats, is refused with
// a clear error and leaves nothing behind (Support/TestLevelCuts.h: each
// cut loads in a child, sanitizer reports count as faults).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Support/TestLevelCuts.h"

TEST(LevelCuts, EveryEngineTestLevelCutShortIsRefused)
{
	std::vector<std::string> levels;
	// Container files without a level in them: nothing to cut.
	std::set<std::string> const levelLess = {"I.level.ot", "IK.level.ot", "K.level.ot", "None.level.ot"};
	for (auto const& entry : std::filesystem::recursive_directory_iterator(TARN_TEST_DATA))
		if (entry.path().string().ends_with(".level.ot") &&
			!(entry.path().parent_path().filename() == "Container" && levelLess.count(entry.path().filename().string())))
			levels.push_back(entry.path().string());
	std::sort(levels.begin(), levels.end());
	ASSERT_GE(levels.size(), 30u);
	// A handful of cuts each: the levels are many and alike.
	for (std::string const& level : levels)
		for (oSLevelCut const& fault : oTestLevelCuts(level))
			ADD_FAILURE() << fault.Describe();
}
