#include "Support/TestHooks.h"

// Class registrations and the flags manager's hooks, as at program start.
static ::testing::Environment* const g_pDetourTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(0, 10000));
