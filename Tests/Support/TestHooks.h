#pragma once
// A test environment that starts the start-up hooks of a priority range
// before the first test (as at program start) and stops them after the last:
//
//     static ::testing::Environment* const g_pEnv =
//         ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCTestHooksEnvironment : public ::testing::Environment
{
public:
	oCTestHooksEnvironment(unsigned low, unsigned high) : m_uLow(low), m_uHigh(high) {}
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, m_uLow, m_uHigh);
	}
	void TearDown() override { oCGlobalFunction::InvokeAll(false, m_uLow, m_uHigh); }

private:
	unsigned m_uLow, m_uHigh;
};
