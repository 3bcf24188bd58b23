// Every test level of this module cut short, in both formats, is refused
// with a clear error and leaves nothing behind (Support/TestLevelCuts.h).
#include <gtest/gtest.h>

#include "Support/TestLevelCuts.h"

TEST(LevelCuts, EveryGameEntityTestLevelCutShortIsRefused)
{
	for (std::string const& fault : oTestLevelCutFaults(TARN_TEST_DATA, 1))
		ADD_FAILURE() << fault;
}
