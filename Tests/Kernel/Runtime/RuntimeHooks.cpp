/*
 * Checks how start and stop hooks are ordered, counted and called, both the global ones sorted by
 * priority and the per-thread ones. Constructing a hook object links it into a list; Sort then
 * orders the global list, and InvokeAll walks it forwards to start and backwards to stop. Most
 * hooks here append a letter and a sign to a shared log, which each test clears and compares as
 * text. Global hooks remember whether they are started, thread hooks do not.
 */
#include "Kernel/Runtime/oGlobalFunction.h"
#include "RuntimeSupportLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Test hooks use priorities far above any hook of the program, so ranged
	// InvokeAll calls touch only them.
	constexpr unsigned int c_uHookBase = 0xF0000000u;
	// Both ends of a range are included, so test hooks can use offsets 0 to 255 from the base.
	constexpr unsigned int c_uHookTop = 0xF00000FFu;

	// Hooks are plain functions that receive only a bool, so their trace has to go through a
	// global.
	std::vector<std::string> g_aRuntimeHookLog;

	// Each letter instantiates a separate function, which lets a hook without any data identify
	// itself: 'A' logs "A+" on start and "A-" on stop.
	template <char Name>
	void RuntimeLoggingHook(bool start)
	{
		g_aRuntimeHookLog.push_back(std::string(1, Name) + (start ? "+" : "-"));
	}

	std::string RuntimeHookLogText()
	{
		std::string text;
		for (std::string const& entry : g_aRuntimeHookLog)
			text += entry + " ";
		// An empty log must stay empty; pop_back on an empty string is undefined.
		if (!text.empty())
			text.pop_back();
		return text;
	}

	unsigned int RuntimeStartTestHooks()
	{
		return oCGlobalFunction::InvokeAll(true, c_uHookBase, c_uHookTop);
	}

	unsigned int RuntimeStopTestHooks()
	{
		return oCGlobalFunction::InvokeAll(false, c_uHookBase, c_uHookTop);
	}
}

TEST(RuntimeHooks, StartByDescendingPriorityEqualInRegistrationOrderStopInReverse)
{
	g_aRuntimeHookLog.clear();
	// Declared out of priority order on purpose, with a, b and c sharing one priority to show that
	// sorting keeps their registration order.
	oCGlobalFunction low(&RuntimeLoggingHook<'L'>, c_uHookBase + 100, "low");
	oCGlobalFunction a(&RuntimeLoggingHook<'A'>, c_uHookBase + 150, "a");
	oCGlobalFunction high(&RuntimeLoggingHook<'H'>, c_uHookBase + 200, "high");
	oCGlobalFunction b(&RuntimeLoggingHook<'B'>, c_uHookBase + 150, "b");
	oCGlobalFunction c(&RuntimeLoggingHook<'C'>, c_uHookBase + 150, "c");
	// Both forms of an inert hook, the null function object and a null pointer, sit in the range.
	// Seven hooks are registered, five are counted.
	oCGlobalFunction inert(&oNullGlobalFunction, c_uHookBase + 150, "inert");
	oCGlobalFunction none(nullptr, c_uHookBase + 150, "none");
	oCGlobalFunction::Sort();

	EXPECT_EQ(RuntimeStartTestHooks(), 5u); // inert hooks are not counted
	EXPECT_EQ(RuntimeHookLogText(), "H+ A+ B+ C+ L+");
	EXPECT_TRUE(high.IsStarted());
	EXPECT_FALSE(inert.Invoke(true));
	EXPECT_FALSE(inert.IsStarted());

	// Only state changes call a hook; the count stays the same.
	g_aRuntimeHookLog.clear();
	EXPECT_EQ(RuntimeStartTestHooks(), 5u);
	EXPECT_EQ(RuntimeHookLogText(), "");
	// The result says that the hook has a function, not that it was called: true here, with
	// nothing logged.
	EXPECT_TRUE(a.Invoke(true));
	EXPECT_EQ(RuntimeHookLogText(), "");

	EXPECT_EQ(RuntimeStopTestHooks(), 5u);
	// The exact mirror of the start order, including the hooks of equal priority: C, B, A.
	EXPECT_EQ(RuntimeHookLogText(), "L- C- B- A- H-");
	g_aRuntimeHookLog.clear();
	EXPECT_EQ(RuntimeStopTestHooks(), 5u);
	EXPECT_EQ(RuntimeHookLogText(), "");
}

TEST(RuntimeHooks, StopBeforeStartCallsNothingButCounts)
{
	g_aRuntimeHookLog.clear();
	oCGlobalFunction a(&RuntimeLoggingHook<'A'>, c_uHookBase + 1, "a");
	oCGlobalFunction b(&RuntimeLoggingHook<'B'>, c_uHookBase + 2, "b");
	oCGlobalFunction::Sort();
	// Hooks that were never started have no state to undo, yet InvokeAll still counts them.
	EXPECT_EQ(RuntimeStopTestHooks(), 2u);
	EXPECT_EQ(RuntimeHookLogText(), "");
}

TEST(RuntimeHooks, RangeStartsOnlyPrioritiesInside)
{
	g_aRuntimeHookLog.clear();
	oCGlobalFunction a(&RuntimeLoggingHook<'A'>, c_uHookBase + 29, "a");
	oCGlobalFunction b(&RuntimeLoggingHook<'B'>, c_uHookBase + 30, "b");
	oCGlobalFunction c(&RuntimeLoggingHook<'C'>, c_uHookBase + 31, "c");
	oCGlobalFunction::Sort();
	// A range of one value picks out the middle hook; its neighbours at 29 and 31 lie just
	// outside.
	EXPECT_EQ(oCGlobalFunction::InvokeAll(true, c_uHookBase + 30, c_uHookBase + 30), 1u);
	EXPECT_EQ(RuntimeHookLogText(), "B+");
	// B is counted again but not called again, so only C (31) and A (29) are added to the log, in
	// descending order.
	EXPECT_EQ(RuntimeStartTestHooks(), 3u);
	EXPECT_EQ(RuntimeHookLogText(), "B+ C+ A+");
	// Stops the hooks while their objects still exist.
	RuntimeStopTestHooks();
}

namespace
{
	// Hooks created by a running start function.
	oCGlobalFunction* g_pRuntimeLaterHook = nullptr;
	// File-level pointers, because the hook function that creates these objects cannot receive or
	// return them.
	oCGlobalFunction* g_pRuntimeEarlierHook = nullptr;

	void RuntimeSpawningHook(bool start)
	{
		RuntimeLoggingHook<'S'>(start);
		// The null check creates the pair once, however often the hook is started.
		if (start && !g_pRuntimeLaterHook)
		{
			// The spawner runs at offset 50: 40 sorts behind it and 60 in front of it.
			g_pRuntimeLaterHook = new oCGlobalFunction(&RuntimeLoggingHook<'l'>, c_uHookBase + 40, "later");
			g_pRuntimeEarlierHook = new oCGlobalFunction(&RuntimeLoggingHook<'e'>, c_uHookBase + 60, "earlier");
		}
	}
}

TEST(RuntimeHooks, HookCreatedWhileHooksRunTakesItsSortedPlace)
{
	g_aRuntimeHookLog.clear();
	oCGlobalFunction top(&RuntimeLoggingHook<'T'>, c_uHookBase + 70, "top");
	oCGlobalFunction spawner(&RuntimeSpawningHook, c_uHookBase + 50, "spawner");
	oCGlobalFunction bottom(&RuntimeLoggingHook<'B'>, c_uHookBase + 10, "bottom");
	oCGlobalFunction::Sort();

	// The lower-priority hook lands after the running one and starts in the
	// same pass; the higher one lands before it and waits for the next pass.
	EXPECT_EQ(RuntimeStartTestHooks(), 4u);
	// The walk has passed T (70) and is at S (50) when l (40) and e (60) appear. It goes on to l
	// and B (10), giving four counted hooks, and e is already behind it.
	EXPECT_EQ(RuntimeHookLogText(), "T+ S+ l+ B+");
	ASSERT_NE(g_pRuntimeEarlierHook, nullptr);
	EXPECT_FALSE(g_pRuntimeEarlierHook->IsStarted());
	// The second pass counts all five hooks but calls only e, the one not yet started.
	EXPECT_EQ(RuntimeStartTestHooks(), 5u);
	EXPECT_EQ(RuntimeHookLogText(), "T+ S+ l+ B+ e+");
	EXPECT_FALSE(oCGlobalFunction::m_bInvokingAll);

	g_aRuntimeHookLog.clear();
	RuntimeStopTestHooks();
	// Stopping follows the sorted list backwards, from 10 up to 70, and not the order in which the
	// hooks were actually started.
	EXPECT_EQ(RuntimeHookLogText(), "B- l- S- e- T-");
	delete g_pRuntimeLaterHook;
	delete g_pRuntimeEarlierHook;
	// Cleared so that the spawner creates a fresh pair if the test is repeated in the same
	// process.
	g_pRuntimeLaterHook = g_pRuntimeEarlierHook = nullptr;
}

TEST(RuntimeHooks, HookOfALibrarySourceNobodyReferencesRuns)
{
	bool found = false;
	// Finding the hook by its priority shows that it registered itself, without this test naming
	// the object.
	for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook; hook = hook->GetNext())
		found = found || hook->GetPriority() == c_uRuntimeSupportHookPriority;
	ASSERT_TRUE(found);
	oCGlobalFunction::Sort();
	// The hook may have been started before this test, so starts are checked as a difference.
	unsigned int const starts = g_uRuntimeSupportHookStarts;
	EXPECT_EQ(oCGlobalFunction::InvokeAll(true, c_uRuntimeSupportHookPriority, c_uRuntimeSupportHookPriority), 1u);
	EXPECT_EQ(g_uRuntimeSupportHookStarts, starts + 1);
	EXPECT_EQ(oCGlobalFunction::InvokeAll(false, c_uRuntimeSupportHookPriority, c_uRuntimeSupportHookPriority), 1u);
	EXPECT_EQ(g_uRuntimeSupportHookStops, 1u);
}

namespace
{
	unsigned int g_uRuntimeThreadHookCalls = 0;
	void RuntimeCountingThreadHook(bool)
	{
		++g_uRuntimeThreadHookCalls;
	}
}

TEST(RuntimeHooks, ThreadHooksRunEveryTimeMostRecentFirst)
{
	g_uRuntimeThreadHookCalls = 0;
	// Thread hooks have no priority range to filter by, so the number that already exist is
	// measured first and added to the expected counts.
	unsigned int const others = oCThreadFunction::InvokeAll(true);
	g_uRuntimeThreadHookCalls = 0;
	oCThreadFunction a(&RuntimeCountingThreadHook, "a");
	oCThreadFunction unset(nullptr, "unset");
	oCThreadFunction b(&RuntimeCountingThreadHook, "b");
	// Each new hook goes to the front of the list, and the unset one keeps its place there.
	EXPECT_EQ(oCThreadFunction::GetFirst(), &b);
	EXPECT_EQ(b.GetNext(), &unset);
	EXPECT_EQ(unset.GetNext(), &a);
	EXPECT_EQ(oCThreadFunction::InvokeAll(true), others + 2);
	EXPECT_EQ(oCThreadFunction::InvokeAll(true), others + 2);
	// Two hooks times two passes: nothing is remembered between calls, so a second start calls
	// them again.
	EXPECT_EQ(g_uRuntimeThreadHookCalls, 4u);
	EXPECT_FALSE(unset.Invoke(true));
}
