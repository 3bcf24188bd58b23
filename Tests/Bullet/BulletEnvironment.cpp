#include "Support/TestHooks.h"

// Metaclasses and the Bullet unit's hooks, as at program start.
static ::testing::Environment* const g_pBulletTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(0, 9999));
