#include <gtest/gtest.h>

#include "Kernel/oGlobalFunction.h"

// Metaclasses and their static constructors, as at program start.
class oCBasisTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3700, 7001);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, 3700, 7001); }
};

static ::testing::Environment* const g_pBasisTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCBasisTestEnvironment);
