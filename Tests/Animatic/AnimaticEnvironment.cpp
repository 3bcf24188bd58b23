#include "Support/TestHooks.h"

// The class registry (hooks 3700 to 7001) for every test of the module.
static ::testing::Environment* const g_pAnimaticTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(3700, 7001));
