// What every test of the game shares: the class registry (hooks 3700 to
// 7001) and, under the address sanitizer, the leaks that are not the game's.
#include "Support/TestHooks.h"

static ::testing::Environment* const g_pTarnTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(3700, 7001));

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oTARN_TESTS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define oTARN_TESTS_ASAN 1
#endif
#ifdef oTARN_TESTS_ASAN
// The undefined-behaviour checker keeps a few blocks of its own for the run,
// and llvmpipe keeps a few bytes per context now and then (a race in its
// first draw-path operation); neither is the game's.
extern "C" char const* __lsan_default_suppressions()
{
	return "leak:libubsan.so\nleak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\n";
}
#endif
