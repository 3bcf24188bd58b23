#include "Kernel/Runtime/oSignal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
	struct oCSignalTestLog
	{
		std::vector<std::string> m_aEntries;
		std::string Joined() const
		{
			std::string s;
			for (std::string const& e : m_aEntries)
				s += e;
			return s;
		}
	};

	// A listener whose reaction to a call is scripted per test.
	struct oCSignalTestListener
	{
		char m_cName = '?';
		oCSignalTestLog* m_pLog = nullptr;
		std::vector<void (*)(oCSignalTestListener&)> m_aActions;
		void* m_pContext = nullptr;

		void On(int value)
		{
			m_pLog->m_aEntries.push_back(std::string(1, m_cName));
			for (auto action : m_aActions)
				action(*this);
		}
		void Other(int) { m_pLog->m_aEntries.push_back("other"); }
	};

	struct oCSignalTestBase
	{
		virtual ~oCSignalTestBase() {}
		virtual int Value(int x) { return x; }
		int Twice(int x) const { return 2 * x; }
	};
	struct oCSignalTestPadding
	{
		int m_iPad = 5;
		virtual ~oCSignalTestPadding() {}
	};
	struct oCSignalTestDerived : oCSignalTestPadding, oCSignalTestBase
	{
		int Value(int x) override { return x + 100; }
	};
}

TEST(ContainersSignal, CallObjectsBindAndCompare)
{
	oCSignalTestDerived d;
	oCSignalTestBase* b = &d;
	oCTCall1<int, int> viaBase(b, &oCSignalTestBase::Value);
	EXPECT_EQ(viaBase.Call(1), 101); // virtual functions resolve on the target
	oCTCall1<int, int> constCall(&d, &oCSignalTestBase::Twice);
	EXPECT_EQ(constCall.Call(4), 8); // the object is adjusted to the base

	oCTCall1<int> empty;
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty, oCTCall1<int>());

	oCSignalTestLog log;
	oCSignalTestListener l{'a', &log};
	oCTCall1<int> on(&l, &oCSignalTestListener::On), on2(&l, &oCSignalTestListener::On), other(&l, &oCSignalTestListener::Other);
	EXPECT_EQ(on, on2);
	EXPECT_NE(on, other);
	oCSignalTestListener m{'b', &log};
	EXPECT_NE(on, oCTCall1<int>(&m, &oCSignalTestListener::On));
}

TEST(ContainersSignal, PlainSignalCallsAddedDuringInvocationWait)
{
	oCSignalTestLog log;
	oCSignalTestListener a{'A', &log}, b{'B', &log}, c{'C', &log};
	oCTCallSignal1<int> signal;
	static oCTCallSignal1<int>* s_pSignal;
	static oCSignalTestListener* s_pC;
	s_pSignal = &signal;
	s_pC = &c;
	// A appends C (and pads the list so that it reallocates) during the call.
	a.m_aActions.push_back([](oCSignalTestListener&) {
		s_pSignal->Add(s_pC, &oCSignalTestListener::On);
		for (int i = 0; i < 20; ++i)
			s_pSignal->Add(s_pC, &oCSignalTestListener::Other);
	});
	signal.Add(&a, &oCSignalTestListener::On);
	signal.Add(&b, &oCSignalTestListener::On);
	signal.Call(1);
	EXPECT_EQ(log.Joined(), "AB");
	a.m_aActions.clear();
	log.m_aEntries.clear();
	signal.Remove(&c, &oCSignalTestListener::Other);
	EXPECT_EQ(signal.GetLength(), 22u);
	for (int i = 0; i < 19; ++i)
		signal.FindAndRemove(oCTCall1<int>(&c, &oCSignalTestListener::Other));
	signal.Call(2);
	EXPECT_EQ(log.Joined(), "ABC");

	// Removal during a plain invocation is not supported, but it must not read
	// past the end of the shortened list.
	log.m_aEntries.clear();
	a.m_aActions.push_back([](oCSignalTestListener&) {
		s_pSignal->Clear();
	});
	signal.Call(3);
	EXPECT_EQ(log.Joined(), "A");
	EXPECT_TRUE(signal.IsEmpty());
}

TEST(ContainersSignal, SafeSignalRemovalsSkipAndRepeatNothing)
{
	// Each case: who removes whom (indexes into A, B, C) during the first
	// invocation, and what the first and the second invocation reach.
	struct Case
	{
		int remover, removed;
		char const* first;
		char const* second;
	};
	Case const cases[] = {
		{1, 1, "ABC", "AC"}, // B removes itself; C still runs once
		{2, 0, "ABC", "BC"}, // C removes A: the position moves back, nothing runs twice
		{0, 2, "AB", "AB"},  // A removes C before it runs
		{0, 0, "ABC", "BC"}, // A removes itself
		{2, 2, "ABC", "AB"}, // the last call removes itself
		{0, 1, "AC", "AC"},  // A removes B, C moves into B's place and still runs
	};
	for (Case const& c : cases)
	{
		oCSignalTestLog log;
		oCSignalTestListener l[3] = {{'A', &log}, {'B', &log}, {'C', &log}};
		oCTCallSafeSignal1<int> signal;
		for (oCSignalTestListener& x : l)
			signal.Add(&x, &oCSignalTestListener::On);
		struct Removal
		{
			oCTCallSafeSignal1<int>* m_pSignal;
			oCSignalTestListener* m_pTarget;
		} removal{&signal, &l[c.removed]};
		l[c.remover].m_pContext = &removal;
		l[c.remover].m_aActions.push_back([](oCSignalTestListener& self) {
			Removal* r = static_cast<Removal*>(self.m_pContext);
			r->m_pSignal->Remove(r->m_pTarget, &oCSignalTestListener::On);
		});
		signal.Call(1);
		EXPECT_EQ(log.Joined(), c.first) << c.remover << " removes " << c.removed;
		EXPECT_FALSE(signal.IsRunning());
		l[c.remover].m_aActions.clear();
		log.m_aEntries.clear();
		signal.Call(2);
		EXPECT_EQ(log.Joined(), c.second) << c.remover << " removes " << c.removed;
	}
}

TEST(ContainersSignal, SafeSignalRunsCallsAddedDuringInvocation)
{
	oCSignalTestLog log;
	oCSignalTestListener a{'A', &log}, b{'B', &log};
	oCTCallSafeSignal1<int> signal;
	struct Adder
	{
		oCTCallSafeSignal1<int>* m_pSignal;
		oCSignalTestListener* m_pB;
	} adder{&signal, &b};
	a.m_pContext = &adder;
	a.m_aActions.push_back([](oCSignalTestListener& self) {
		Adder* x = static_cast<Adder*>(self.m_pContext);
		x->m_pSignal->Add(x->m_pB, &oCSignalTestListener::On);
		self.m_aActions.clear();
	});
	signal.Add(&a, &oCSignalTestListener::On);
	signal.Call(1);
	EXPECT_EQ(log.Joined(), "AB");

	// A call that invokes its own signal again is refused, not run nested.
	log.m_aEntries.clear();
	static oCTCallSafeSignal1<int>* s_pSignal;
	s_pSignal = &signal;
	b.m_aActions.push_back([](oCSignalTestListener&) { s_pSignal->Call(9); });
	signal.Call(2);
	EXPECT_EQ(log.Joined(), "AB");

	// Removing an absent call changes nothing.
	oCSignalTestListener z{'Z', &log};
	signal.Remove(&z, &oCSignalTestListener::On);
	EXPECT_EQ(signal.GetLength(), 2u);
}

TEST(ContainersSignal, ProxyRemovesItsCallWhenDestroyed)
{
	oCSignalTestLog log;
	oCSignalTestListener a{'A', &log}, b{'B', &log};
	oCTCallSafeSignal1<int> signal;
	signal.Add(&a, &oCSignalTestListener::On);
	{
		oCTCallSafeSignal1Proxy<int> proxy;
		proxy.Connect(signal, &b, &oCSignalTestListener::On);
		EXPECT_TRUE(proxy.IsConnected());
		signal.Call(1);
		EXPECT_EQ(log.Joined(), "AB");
	}
	EXPECT_EQ(signal.GetLength(), 1u);
	EXPECT_FALSE(signal.Find(oCTCall1<int>(&b, &oCSignalTestListener::On)));
	{
		oCTCallSafeSignal1Proxy<int> never;
		EXPECT_FALSE(never.IsConnected());
	}
	EXPECT_EQ(signal.GetLength(), 1u);

	// Two calls on one object: removing one leaves the other.
	signal.Add(&a, &oCSignalTestListener::Other);
	signal.Remove(&a, &oCSignalTestListener::On);
	unsigned index = 9;
	EXPECT_TRUE(signal.Find(oCTCall1<int>(&a, &oCSignalTestListener::Other), &index));
	EXPECT_EQ(index, 0u);
}

namespace
{
	// Counts its calls and records the order they came in, without allocating.
	struct oCSignalTestCounter
	{
		int m_iId = 0;
		int* m_pOrder = nullptr;
		unsigned* m_pAt = nullptr;
		void On(int) { m_pOrder[(*m_pAt)++] = m_iId; }
	};
}

TEST(ContainersSignal, ListenersComingAndGoingEveryFrameAllocateNothing)
{
	struct Case
	{
		unsigned others;
		char const* why;
	};
	Case const cases[] = {
		{0, "the list empties every frame: freeing it would allocate again at the next connection"},
		{8, "the connection grows a full block of 8, the disconnection leaves it half full"},
		{16, "17 calls grow the block to 32, 16 are exactly half of it"},
		{20, "well inside the block: nothing moves either way"},
	};
	for (Case const& c : cases)
	{
		int order[48] = {}; // two calls of up to 21 listeners
		unsigned at = 0;
		oCSignalTestCounter counters[21];
		for (int i = 0; i < 21; ++i)
			counters[i] = oCSignalTestCounter{i, order, &at};
		oCSignalTestCounter& hook = counters[20];
		oCTCallSafeSignal1<int> safe;
		oCTCallSignal1<int> plain;
		for (unsigned i = 0; i < c.others; ++i)
		{
			safe.Add(&counters[i], &oCSignalTestCounter::On);
			plain.Add(&counters[i], &oCSignalTestCounter::On);
		}
		oCTCallSafeSignal1Proxy<int> proxy;
		oCTCall1<int> const hookCall(&hook, &oCSignalTestCounter::On);
		uint64_t allocated = 0;
		for (int frame = 0; frame < 1000; ++frame)
		{
			if (frame == 1)
				allocated = oCBasicAllocator::GetTotalAlloc();
			proxy.Connect(safe, hookCall);
			plain.Add(hookCall);
			at = 0;
			safe.Call(frame);
			ASSERT_EQ(at, c.others + 1) << c.why;
			ASSERT_EQ(order[c.others], 20) << "the hook runs last: " << c.why;
			proxy.Disconnect();
			plain.Remove(hookCall);
			at = 0;
			safe.Call(frame);
			plain.Call(frame);
			ASSERT_EQ(at, 2 * c.others) << c.why;
			for (unsigned i = 0; i < c.others; ++i)
				ASSERT_TRUE(order[i] == int(i) && order[c.others + i] == int(i)) << "the others keep their order: " << c.why;
		}
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - allocated, 0u) << c.why;
		// Removing from the middle keeps the order of the rest.
		if (c.others >= 3)
		{
			safe.Remove(&counters[1], &oCSignalTestCounter::On);
			plain.Remove(&counters[1], &oCSignalTestCounter::On);
			at = 0;
			safe.Call(0);
			EXPECT_EQ(order[0], 0);
			EXPECT_EQ(order[1], 2) << c.why;
			EXPECT_EQ(at, c.others - 1);
		}
		// Clear still frees the list.
		safe.Clear();
		plain.Clear();
		EXPECT_EQ(safe.GetCalls().GetCapacity(), 0u);
		EXPECT_EQ(plain.GetCalls().GetCapacity(), 0u);
	}
}
