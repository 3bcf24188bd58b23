/*
 * Checks intrusive reference counting, where an owner is told when the count falls to zero, and a
 * per-type slot that follows singleton instances. The counted objects live on the stack and the
 * test's owner merely records the call, so an object outlives its zero count and can be referenced
 * and reported again.
 */
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Runtime/oSingleton.h"

#include <gtest/gtest.h>

namespace
{
	struct oCRefTestOwner : oIRefCountOwner
	{
		int m_iCalls = 0;
		oCRefCountObject* m_pLast = nullptr;
		void ObjectRefCountReachedZero(oCRefCountObject& counter) override
		{
			++m_iCalls;
			m_pLast = &counter;
		}
	};

	struct oCRefTestResource : oCRefCounted
	{
		virtual ~oCRefTestResource() {}
		int m_iValue = 7;
	};

	struct oCRefTestPadding
	{
		virtual ~oCRefTestPadding() {}
		int m_iPad = 0;
	};
	// The padding base comes first, so the singleton base does not start at the object's address.
	// The slot must still give a correctly adjusted pointer.
	struct oCSingletonTest : oCRefTestPadding, oCTSingleton<oCSingletonTest>
	{
		int m_iId;
		explicit oCSingletonTest(int id) : m_iId(id) {}
	};
	struct oCSingletonOther : oCTSingleton<oCSingletonOther, 1>
	{
	};
}

TEST(ContainersRefCount, OwnerIsToldOnceWhenTheLastReferenceGoes)
{
	oCRefTestOwner owner;
	oCRefTestResource r;
	r.SetRefCountOwner(&owner);
	{
		oCTRefCountPointer<oCRefTestResource> a(&r);
		{
			oCTRefCountPointer<oCRefTestResource> b = a;
			EXPECT_EQ(r.GetRefCount(), 2u);
		}
		EXPECT_EQ(r.GetRefCount(), 1u);
		EXPECT_EQ(owner.m_iCalls, 0);
		// If the old reference were dropped before the new one was counted, the count would touch
		// zero here and the owner would be told too early.
		a = &r; // the only reference set again
		EXPECT_EQ(r.GetRefCount(), 1u);
		EXPECT_EQ(owner.m_iCalls, 0);
		oCTRefCountPointer<oCRefTestResource>& same = a;
		a = same;
		EXPECT_EQ(r.GetRefCount(), 1u);
		EXPECT_EQ(a->m_iValue, 7);
	}
	EXPECT_EQ(r.GetRefCount(), 0u);
	EXPECT_EQ(owner.m_iCalls, 1);
	ASSERT_EQ(owner.m_pLast, &r.GetRefCountObject());
	// The owner receives just the counter; this conversion is its way back to the whole object.
	EXPECT_EQ(&oCRefCounted::FromRefCountObject(*owner.m_pLast), &r);

	// Moves transfer the reference without counting.
	oCTRefCountPointer<oCRefTestResource> c(&r);
	oCTRefCountPointer<oCRefTestResource> d(static_cast<oCTRefCountPointer<oCRefTestResource>&&>(c));
	EXPECT_TRUE(c.IsNull());
	EXPECT_EQ(r.GetRefCount(), 1u);
	d.Clear();
	EXPECT_EQ(owner.m_iCalls, 2);
	// A cleared pointer holds nothing, so a second Clear must not report again.
	d.Clear();
	EXPECT_EQ(owner.m_iCalls, 2);
}

TEST(ContainersRefCount, ObjectWithoutOwnerStaysAlive)
{
	oCRefTestResource r;
	{
		oCTRefCountPointer<oCRefTestResource> a(&r);
		oCTRefCountPointer<oCRefTestResource> b;
		b = a;
		// Assigning null gives up this pointer's share; b still holds the other, so the count is
		// 1.
		a = nullptr;
		EXPECT_EQ(r.GetRefCount(), 1u);
	}
	EXPECT_EQ(r.GetRefCount(), 0u);
	EXPECT_EQ(r.m_iValue, 7);
	oCRefTestResource copy(r);
	EXPECT_EQ(copy.GetRefCount(), 0u);
}

TEST(ContainersRefCount, SingletonSlotFollowsTheLatestInstance)
{
	// _GrabPointer gives access to the slot itself, so it can be read while it is still null.
	EXPECT_EQ(*oCSingletonTest::_GrabPointer(), nullptr);
	EXPECT_EQ(*oCSingletonOther::_GrabPointer(), nullptr);
	{
		oCSingletonTest* first = new oCSingletonTest(1);
		EXPECT_EQ(*oCSingletonTest::_GrabPointer(), first);
		oCSingletonTest second(2);
		EXPECT_EQ(*oCSingletonTest::_GrabPointer(), &second);
		delete first; // not the current one: the slot stays
		EXPECT_EQ(*oCSingletonTest::_GrabPointer(), &second);
		EXPECT_EQ(oCSingletonTest::GetSingleton()->m_iId, 2);
		EXPECT_EQ(*oCSingletonOther::_GrabPointer(), nullptr);
	}
	// Once the latest instance is gone the slot is null.
	EXPECT_EQ(*oCSingletonTest::_GrabPointer(), nullptr);
	oCSingletonOther other;
	EXPECT_EQ(oCSingletonOther::GetSingleton(), &other);
}
