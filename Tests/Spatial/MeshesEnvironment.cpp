/*
 * Ties the class registry to the test run: the registry's startup range is started before the
 * first test and invoked with false after the last.
 */
#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "MeshesTestSupport.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCMeshesTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }
	void TearDown() override { oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }
};

// The initialiser runs before main, so the environment is known when the tests start. Google Test
// owns and deletes it.
static ::testing::Environment* const g_pMeshesTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCMeshesTestEnvironment);
