#include "Support/TestHooks.h"

// Metaclasses, the physics units' hooks and the module's own, as at program start.
static ::testing::Environment* const g_pPhysicsGameTestEnvironment =
	::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(0, 9999));
