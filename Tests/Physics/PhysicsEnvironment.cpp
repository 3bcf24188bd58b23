#include "Support/TestHooks.h"

// Metaclasses and the flags managers' hooks, as at program start.
static ::testing::Environment* const g_pPhysicsTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(0, 9999));
