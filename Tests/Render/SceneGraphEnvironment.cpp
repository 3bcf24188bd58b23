/*
 * Registers a global gtest environment that sorts the oCGlobalFunction entries and invokes them
 * with true before the tests, then with false and the same numbers afterwards.
 */
#include <gtest/gtest.h>

#include "Kernel/oGlobalFunction.h"

// Metaclasses and the job schedulers, as at program start.
class oCSceneGraphTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3000, 7001);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, 3000, 7001); }
};

static ::testing::Environment* const g_pSceneGraphTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCSceneGraphTestEnvironment);
