#pragma once
// Checks of class registrations shared by the tests: one row per class with
// its registered name, id, super class, version and abstract flag.
//
//     oSTestClassRegistration const rows[] = {{"oCFoo", 123, "oISerializable", 1, 0, false}};
//     for (auto const& row : rows) oExpectClassRegistration(row);

#include <gtest/gtest.h>

#include "Reflection/oMetaClass.h"

struct oSTestClassRegistration
{
	char const* m_szName;
	unsigned m_uId;
	char const* m_szSuper; // null: none
	unsigned m_uMajor, m_uMinor;
	bool m_bAbstract;
};

inline void oExpectClassRegistration(oSTestClassRegistration const& c)
{
	SCOPED_TRACE(c.m_szName);
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(c.m_szName, true);
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(meta->GetId(), c.m_uId);
	EXPECT_EQ(meta->IsAbstract(), c.m_bAbstract);
	EXPECT_EQ(meta->GetVersion().m_u16Major, c.m_uMajor);
	EXPECT_EQ(meta->GetVersion().m_u16Minor, c.m_uMinor);
	if (c.m_szSuper)
	{
		ASSERT_NE(meta->GetSuperClass(), nullptr);
		EXPECT_TRUE(meta->GetSuperClass()->GetName() == c.m_szSuper);
	}
	else
	{
		EXPECT_EQ(meta->GetSuperClass(), nullptr);
	}
}
