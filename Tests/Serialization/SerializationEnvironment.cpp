#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"

class oCSerializationTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3700, 7001);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, 3700, 7001); }
};

static ::testing::Environment* const g_pSerializationTestEnvironment =
	::testing::AddGlobalTestEnvironment(new oCSerializationTestEnvironment);
