// Every start-up hook linked into the game sits at a named stage of the
// start-up order, so the order can be read in one place.

#include <gtest/gtest.h>

#include <string>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

TEST(StartupStages, EveryHookOfTheGameIsAtANamedStage)
{
	unsigned int hooks = 0;
	std::string unnamed;
	for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook != nullptr; hook = hook->GetNext())
	{
		++hooks;
		if (oFindStartupStage(hook->GetPriority()) == nullptr)
			unnamed += " " + std::to_string(hook->GetPriority());
	}
	EXPECT_GT(hooks, 100u); // the whole game is linked: the engine's hooks and the game's
	EXPECT_EQ(unnamed, "") << "hooks at priorities without a stage in Kernel/Runtime/oStartupOrder.h";
}
