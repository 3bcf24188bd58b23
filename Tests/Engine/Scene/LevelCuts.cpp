// Every test level of the engine cut short, in both formats, is refused with
// a clear error and leaves nothing behind (Support/TestLevelCuts.h: the cuts
// load in a child, sanitizer reports count as faults).
#include <gtest/gtest.h>

#include "Support/TestLevelCuts.h"

TEST(LevelCuts, EveryEngineTestLevelCutShortIsRefused)
{
	// Container files without a level in them: nothing to cut.
	for (std::string const& fault : oTestLevelCutFaults(TARN_TEST_DATA, 30, {"I.level.ot", "IK.level.ot", "K.level.ot", "None.level.ot"}))
		ADD_FAILURE() << fault;
}
