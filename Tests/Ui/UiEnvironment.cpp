#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Metaclasses and their static constructors, as at program start: the typed
// searches and the script methods need them.
static ::testing::Environment* const g_pUiTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));
