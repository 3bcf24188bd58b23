#include "Support/TestHooks.h"

// Metaclasses and the job schedulers, as at program start.
static ::testing::Environment* const g_pSceneGraphTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(3000, 7001));
