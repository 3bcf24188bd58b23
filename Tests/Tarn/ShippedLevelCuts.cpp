// Every level the game ships cut short, in both formats (the binary one is
// what the cooker writes), is refused with a clear error and leaves nothing
// behind (Support/TestLevelCuts.h: the cuts load in a child, sanitizer
// reports count as faults).
#include <gtest/gtest.h>

#include "Support/TestLevelCuts.h"

TEST(ShippedLevelCuts, EveryShippedLevelCutShortIsRefused)
{
	for (std::string const& fault : oTestLevelCutFaults(TARN_RESOURCES, 20))
		ADD_FAILURE() << fault;
}
