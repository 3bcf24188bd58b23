#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "MeshesTestSupport.h"

class oCMeshesTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { oCGlobalFunction::StartOnce(3700, 7001); }
	void TearDown() override { oCGlobalFunction::InvokeAll(false, 3700, 7001); }
};

static ::testing::Environment* const g_pMeshesTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCMeshesTestEnvironment);
