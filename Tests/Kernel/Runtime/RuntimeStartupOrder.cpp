// The named start-up stages: one table, first to last, that every hook's
// priority must come from.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Kernel/Runtime/oStartupOrder.h"

// Walks the whole stage table, checking that priorities strictly descend, names are unique, each
// stage says what is ready, and lookup by priority finds it.
TEST(RuntimeStartupOrder, StagesRunFirstToLastWithOneNameEach)
{
	unsigned int count = 0;
	oSStartupStage const* const stages = oGetStartupStages(count);
	ASSERT_NE(stages, nullptr);
	// An empty table must stop the test here: count - 1 at the end would wrap around to a huge
	// index.
	ASSERT_GT(count, 0u);
	std::set<std::string> names;
	for (unsigned int i = 0; i < count; ++i)
	{
		SCOPED_TRACE(stages[i].m_sName);
		// Strictly descending: the list is the order itself, and no number has
		// two names.
		if (i > 0)
		{
			EXPECT_GT(stages[i - 1].m_uPriority, stages[i].m_uPriority);
		}
		// insert reports false in second when the name is already in the set.
		EXPECT_TRUE(names.insert(stages[i].m_sName).second);
		EXPECT_NE(std::string(stages[i].m_sReady), "");
		// Addresses are compared, so the lookup must return the table's own entry and not an equal
		// copy.
		EXPECT_EQ(oFindStartupStage(stages[i].m_uPriority), &stages[i]);
	}
	EXPECT_EQ(stages[count - 1].m_uPriority, oStartup::c_uLast);
}

TEST(RuntimeStartupOrder, FindsOnlyNamedPriorities)
{
	struct
	{
		unsigned int m_uPriority;
		char const* m_sName; // null: no stage
		char const* m_sWhy;
	} const c_aCases[] = {
		{oStartup::c_uServices, "Services", "the engine services' stage"},
		{oStartup::c_uClassRegistryFirst, "MetaIcons", "the registry's first stage has its own name"},
		{oStartup::c_uClassRegistryLast, "FinalNames", "the registry's last stage has its own name"},
		{oStartup::c_uConfigFile - 1, nullptr, "a gap between stages is no stage"},
		{oStartup::c_uPadCreatorXInput + 1, nullptr, "above the first stage"},
		{0xFFFFFFFFu, nullptr, "the largest priority"},
	};
	// A null name marks a priority that must not be found, so neighbours such as c_uConfigFile - 1
	// are not rounded to a stage.
	for (auto const& c : c_aCases)
	{
		SCOPED_TRACE(c.m_sWhy);
		oSStartupStage const* const stage = oFindStartupStage(c.m_uPriority);
		if (c.m_sName == nullptr)
			EXPECT_EQ(stage, nullptr);
		else
		{
			ASSERT_NE(stage, nullptr);
			EXPECT_STREQ(stage->m_sName, c.m_sName);
		}
	}
	// First means started first, and therefore the larger number.
	EXPECT_GT(oStartup::c_uClassRegistryFirst, oStartup::c_uClassRegistryLast);
}
