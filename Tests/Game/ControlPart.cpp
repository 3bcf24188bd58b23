// The controller priority list: descending priorities, earlier registrations
// first among equals, and unknown controllers leave it as it is.
#include <gtest/gtest.h>

#include "Game/Objects/oControlPart.h"
#include "Serialization/oSerializer.h"

TEST(ControlPart, EqualPrioritiesKeepRegistrationOrder)
{
	oISerializable first, second, third, stranger;
	oCControlPart control;
	EXPECT_FALSE(control.IsTopController(first)); // empty list
	control.RegisterController(first, 5);
	control.RegisterController(second, 5);
	uint32_t& priority = control.RegisterController(third, 7);
	EXPECT_EQ(priority, 7u);

	oISerializable* const order[] = {&third, &first, &second};
	ASSERT_EQ(control.GetEntries().GetLength(), 3u);
	for (unsigned i = 0; i < 3; ++i)
		EXPECT_EQ(control.GetEntries()[i].m_pController, order[i]) << i;
	EXPECT_TRUE(control.IsTopController(third));
	EXPECT_FALSE(control.IsTopController(first));
	EXPECT_FALSE(control.IsTopController(second));
	ASSERT_NE(control.FindController(second), nullptr);
	EXPECT_EQ(control.FindController(second)->m_uPriority, 5u);
	EXPECT_EQ(control.FindController(stranger), nullptr);

	control.UnregisterController(stranger);
	EXPECT_EQ(control.GetEntries().GetLength(), 3u);
	EXPECT_TRUE(control.IsTopController(third));

	control.UnregisterController(third);
	EXPECT_TRUE(control.IsTopController(first));
}

// One controller registered twice: each unregistration takes its first
// entry, the lower one stays until the second call.
TEST(ControlPart, RepeatedControllerLeavesOneEntryAtATime)
{
	oISerializable a, b;
	oCControlPart control;
	control.RegisterController(a, 9);
	control.RegisterController(b, 4);
	control.RegisterController(a, 1);
	control.UnregisterController(a);
	EXPECT_TRUE(control.IsTopController(b));
	ASSERT_NE(control.FindController(a), nullptr);
	EXPECT_EQ(control.FindController(a)->m_uPriority, 1u);
	control.UnregisterController(a);
	EXPECT_EQ(control.FindController(a), nullptr);
	EXPECT_EQ(control.GetEntries().GetLength(), 1u);
}
