#include "Support/TestHooks.h"

// Metaclasses and their static constructors, as at program start.
static ::testing::Environment* const g_pBasisTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(3700, 7001));
