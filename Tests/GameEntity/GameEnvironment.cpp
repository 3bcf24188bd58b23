#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The class registry (hooks 3700 to 7001) for every test of the entities.
static ::testing::Environment* const g_pEntityTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));
