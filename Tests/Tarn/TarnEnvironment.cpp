// What every test of the game shares: the class registry (hooks 3700 to
// 7001), a user-data folder of its own (the scenes' saves write there, never
// in the user's), and, under the address sanitizer, the leaks that are not
// the game's.
#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <cstdlib>
#include <memory>

namespace
{
	class oCTarnUserDataEnvironment : public ::testing::Environment
	{
	public:
		void SetUp() override
		{
			m_pDir = std::make_unique<oCTestTempDir>();
			setenv("XDG_DATA_HOME", m_pDir->c_str(), 1);
		}
		void TearDown() override
		{
			unsetenv("XDG_DATA_HOME");
			m_pDir.reset();
		}

	private:
		std::unique_ptr<oCTestTempDir> m_pDir;
	};
} // namespace

static ::testing::Environment* const g_pTarnTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));
static ::testing::Environment* const g_pTarnUserDataEnvironment = ::testing::AddGlobalTestEnvironment(new oCTarnUserDataEnvironment);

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
