/*
 * Sorts the global functions, runs those in the class registry range before the tests, and runs
 * the range again with false afterwards.
 */
#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCSerializationTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }
};

// GoogleTest owns the environment, so nothing here deletes it.
static ::testing::Environment* const g_pSerializationTestEnvironment =
	::testing::AddGlobalTestEnvironment(new oCSerializationTestEnvironment);
