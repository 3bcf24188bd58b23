#include <gtest/gtest.h>

#include "Kernel/oGlobalFunction.h"

// Layers are created through the class registry.
class oCMeshesTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3700, 7001);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, 3700, 7001); }
};

static ::testing::Environment* const g_pMeshesTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCMeshesTestEnvironment);
