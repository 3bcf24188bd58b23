#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Metaclasses and their static constructors, as at program start.
static ::testing::Environment* const g_pBasisTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));
