#pragma once

// Priority of the hook that lives only in the test-support library.
inline constexpr unsigned int c_uRuntimeSupportHookPriority = 0xEFFFFF00u;

extern unsigned int g_uRuntimeSupportHookStarts;
extern unsigned int g_uRuntimeSupportHookStops;
