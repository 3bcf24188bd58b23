// Log of the test-support hook; the test reads it by name, while the hook
// itself (RuntimeSupportHook.cpp) is referenced by nothing.
#include "RuntimeSupportLog.h"

unsigned int g_uRuntimeSupportHookStarts = 0;
unsigned int g_uRuntimeSupportHookStops = 0;
