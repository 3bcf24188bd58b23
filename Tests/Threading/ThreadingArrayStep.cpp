/*
 * Checks a scheduler step that updates many registered objects, run serially or spread over worker
 * threads. Test units carry small scripts, so that their own updates register and unregister
 * objects while the step is running. Each unit counts its updates, and the tests compare the
 * counts after the run to show that nobody was skipped or updated twice. A priority and an id
 * together name the step: the first registration creates it, and it goes when its last object
 * leaves. The object list with its holes is also tested directly.
 */
#include "Threading/oScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace
{
	class oCArrayStepUnit;
	constexpr int c_iArrayStepPriority = 40;
	// Lookup goes by priority and id, and both kinds share one priority, so separate ids keep the
	// serial and the parallel step apart.
	constexpr unsigned int c_uArrayStepSerialId = 0xA5501u;
	constexpr unsigned int c_uArrayStepParallelId = 0xA5502u;

	class oCArrayStepUnit
	{
	public:
		void Update(oSTime const&);

		unsigned int m_uUpdates = 0;
		// Atomic because the unit that removes this one may run on another worker than this unit's
		// own update.
		std::atomic<bool> m_bRemoved{false};
		oCScheduler* m_pScheduler = nullptr;
		oCArrayStepUnit* m_pVictim = nullptr; // removed by this unit's first update
		oCArrayStepUnit* m_pSpawn = nullptr;  // registered by this unit's first update
		bool m_bRemoveSelf = false;
		// Must match the mode the unit was registered with: Update derives both the step id and
		// the flag it passes on from it.
		bool m_bParallel = false;
	};

	typedef oCTArrayScheduleStep<oCArrayStepUnit, &oCArrayStepUnit::Update> oTArrayStep;

	unsigned int ArrayStepId(bool parallel)
	{
		return parallel ? c_uArrayStepParallelId : c_uArrayStepSerialId;
	}

	// Each action runs once: its pointer or flag is cleared afterwards, so a second run only
	// counts.
	void oCArrayStepUnit::Update(oSTime const&)
	{
		++m_uUpdates;
		unsigned int const id = ArrayStepId(m_bParallel);
		if (m_pVictim)
		{
			m_pVictim->m_bRemoved.store(true);
			oTArrayStep::UnregisterFromScheduler(*m_pScheduler, *m_pVictim, c_iArrayStepPriority, id, m_bParallel);
			m_pVictim = nullptr;
		}
		if (m_pSpawn)
		{
			oTArrayStep::RegisterToScheduler(*m_pScheduler, *m_pSpawn, oCTStr<char>("units"), c_iArrayStepPriority, id, m_bParallel);
			m_pSpawn = nullptr;
		}
		if (m_bRemoveSelf)
		{
			m_bRemoved.store(true);
			oTArrayStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iArrayStepPriority, id, m_bParallel);
			// Writes to the unit after it has left the step, so the test must own its storage
			// beyond the run.
			m_bRemoveSelf = false;
		}
	}

	void ArrayStepRun(oCScheduler& scheduler)
	{
		oSTime time;
		time.Increment(0.016f);
		scheduler.Run(time);
	}

	// The cast is unchecked and relies on these two ids being used for this step type alone. Null
	// when no such step exists.
	oTArrayStep* ArrayStepFind(oCScheduler& scheduler, bool parallel)
	{
		return static_cast<oTArrayStep*>(scheduler.FindSingleStepByPriorityAndId(c_iArrayStepPriority, ArrayStepId(parallel)));
	}
}

// Closing the gap at once would shift the objects behind it: with the cursor at 3, removing unit 0
// would move unit 4 into slot 3 and the pass would miss it. Unit 4 removing itself would hide unit
// 5 in the same way.
TEST(ThreadingArrayStep, SerialRemovalOfAnEarlierObjectSkipsNoneAndRepeatsNone)
{
	oCScheduler scheduler;
	std::vector<oCArrayStepUnit> units(6);
	for (oCArrayStepUnit& unit : units)
	{
		unit.m_pScheduler = &scheduler;
		oTArrayStep::RegisterToScheduler(scheduler, unit, oCTStr<char>("units"), c_iArrayStepPriority, c_uArrayStepSerialId, false);
	}
	EXPECT_EQ(scheduler.GetStepsCount(), 1u);
	oCArrayStepUnit spawned;
	spawned.m_pScheduler = &scheduler;
	units[3].m_pVictim = &units[0]; // before the cursor
	units[3].m_pSpawn = &spawned;   // appended: updated in the same pass
	units[4].m_bRemoveSelf = true;  // the one being updated
	ArrayStepRun(scheduler);
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(units[i].m_uUpdates, 1u) << i;
	EXPECT_EQ(spawned.m_uUpdates, 1u);
	oTArrayStep* step = ArrayStepFind(scheduler, false);
	ASSERT_NE(step, nullptr);
	// Six registered, units 0 and 4 gone, one spawned: 6 - 2 + 1 = 5.
	EXPECT_EQ(step->GetObjectsCount(), 5u);
	ArrayStepRun(scheduler);
	EXPECT_EQ(units[0].m_uUpdates, 1u);
	EXPECT_EQ(units[4].m_uUpdates, 1u);
	EXPECT_EQ(units[5].m_uUpdates, 2u);
	EXPECT_EQ(spawned.m_uUpdates, 2u);

	// Unregistering every object of a step that is not running removes and destroys it.
	for (oCArrayStepUnit* unit : {&units[1], &units[2], &units[3], &units[5], &spawned})
		oTArrayStep::UnregisterFromScheduler(scheduler, *unit, c_iArrayStepPriority, c_uArrayStepSerialId, false);
	EXPECT_EQ(scheduler.GetStepsCount(), 0u);
}

TEST(ThreadingArrayStep, OnlyObjectUnregisteringItselfTakesTheStepAway)
{
	for (bool parallel : {false, true})
	{
		oCScheduler scheduler;
		oCArrayStepUnit unit;
		unit.m_pScheduler = &scheduler;
		unit.m_bParallel = parallel;
		unit.m_bRemoveSelf = true;
		oTArrayStep::RegisterToScheduler(scheduler, unit, oCTStr<char>("units"), c_iArrayStepPriority, ArrayStepId(parallel), parallel);
		ArrayStepRun(scheduler);
		EXPECT_EQ(unit.m_uUpdates, 1u);
		// The step lost its last object in the middle of its own run, yet it must be gone once Run
		// returns, in both modes.
		EXPECT_EQ(scheduler.GetStepsCount(), 0u) << parallel;
	}
}

namespace
{
	// 10,000 units; every seventh removes a unit further on (which may be
	// updated at the same moment on another thread), every hundredth spawns one.
	void ArrayStepParallelRun(unsigned int workers)
	{
		// With 0 workers the task scheduler is left uninitialised, which is the case of the step
		// running on the calling thread.
		if (workers)
		{
			ASSERT_TRUE(g_oMainTaskScheduler.Initialize(oCThreadStart("oMainTaskScheduler", 65536, oThreadPriority::High), workers));
		}
		oCScheduler scheduler;
		unsigned int const count = 10000;
		// Sized once and never grown: the step refers to the units by address, and their atomic
		// member makes them impossible to move or copy.
		std::vector<oCArrayStepUnit> units(count);
		std::vector<oCArrayStepUnit> spawned(count / 100);
		for (oCArrayStepUnit& unit : spawned)
		{
			unit.m_pScheduler = &scheduler;
			unit.m_bParallel = true;
		}
		for (unsigned int i = 0; i < count; ++i)
		{
			units[i].m_pScheduler = &scheduler;
			units[i].m_bParallel = true;
			// Adding a constant modulo count gives each remover a different victim. No victim is
			// itself a remover: 3331 leaves 6 when divided by 7, and indices that wrap past 10000
			// leave 2, never 0. So no remover is taken out before its turn.
			if (i % 7 == 0)
				units[i].m_pVictim = &units[(i + 3331) % count];
			if (i % 100 == 0)
				units[i].m_pSpawn = &spawned[i / 100];
			oTArrayStep::RegisterToScheduler(scheduler, units[i], oCTStr<char>("units"), c_iArrayStepPriority, c_uArrayStepParallelId, true);
		}
		oTArrayStep* step = ArrayStepFind(scheduler, true);
		ASSERT_NE(step, nullptr);
		EXPECT_TRUE(step->IsMultiThreaded());

		ArrayStepRun(scheduler);
		unsigned int removed = 0;
		for (unsigned int i = 0; i < count; ++i)
		{
			if (units[i].m_bRemoved.load())
			{
				++removed;
				// Depending on thread timing, a removed unit was updated before its removal or not
				// at all; both are right, twice is not.
				EXPECT_LE(units[i].m_uUpdates, 1u) << i;
			}
			else
				ASSERT_EQ(units[i].m_uUpdates, 1u) << i << " on " << workers;
		}
		// Indices 0, 7, ... 9996 make 1429 removers, well above the bound.
		EXPECT_GT(removed, 1000u);
		for (oCArrayStepUnit const& unit : spawned)
			EXPECT_EQ(unit.m_uUpdates, 0u); // joins from the next run
		EXPECT_EQ(step->GetObjectsCount(), count - removed + spawned.size());

		// The scripts are used up, so this run changes no registrations: survivors go from 1 to 2
		// and removed units must stay where they were.
		ArrayStepRun(scheduler);
		for (unsigned int i = 0; i < count; ++i)
			if (!units[i].m_bRemoved.load())
				ASSERT_EQ(units[i].m_uUpdates, 2u) << i;
			else
				ASSERT_LE(units[i].m_uUpdates, 1u) << i;
		for (oCArrayStepUnit const& unit : spawned)
			EXPECT_EQ(unit.m_uUpdates, 1u);

		for (unsigned int i = 0; i < count; ++i)
			if (!units[i].m_bRemoved.load())
				oTArrayStep::UnregisterFromScheduler(scheduler, units[i], c_iArrayStepPriority, c_uArrayStepParallelId, true);
		for (oCArrayStepUnit& unit : spawned)
			oTArrayStep::UnregisterFromScheduler(scheduler, unit, c_iArrayStepPriority, c_uArrayStepParallelId, true);
		EXPECT_EQ(scheduler.GetStepsCount(), 0u);
		// Ends the workers of the global scheduler, so the next test can start it with another
		// count.
		g_oMainTaskScheduler.WaitforAllAndTerminate();
	}
}

TEST(ThreadingArrayStep, ParallelUpdatesEveryLiveObjectOnceOnOneWorker)
{
	ArrayStepParallelRun(1);
}

TEST(ThreadingArrayStep, ParallelUpdatesEveryLiveObjectOnceOnTwoWorkers)
{
	ArrayStepParallelRun(2);
}

TEST(ThreadingArrayStep, ParallelUpdatesEveryLiveObjectOnceOnAllWorkers)
{
	ArrayStepParallelRun(oCTaskScheduler::GetDefaultWorkersCount());
}

TEST(ThreadingArrayStep, ParallelWithoutRunningSchedulerRunsOnTheMainThread)
{
	ArrayStepParallelRun(0);
}

TEST(ThreadingArrayStep, ObjectListKeepsOrderThroughHolesAndDuplicates)
{
	// Only the addresses matter; the values are never read.
	int a, b, c, d;
	_oCScheduleObjectList list;
	for (void* p : {(void*)&a, (void*)&b, (void*)&c, (void*)&b, (void*)&d})
		list.Add(p);
	EXPECT_TRUE(list.Remove(&b)); // the first b
	EXPECT_TRUE(list.Remove(&d));
	EXPECT_FALSE(list.Remove(&d));
	// Counts objects, not slots: the list now reads a, hole, c, b, hole.
	EXPECT_EQ(list.GetLiveCount(), 3u);
	list.Compact();
	ASSERT_EQ(list.GetSlotsCount(), 3u);
	EXPECT_EQ(list.GetSlot(0), (void*)&a);
	EXPECT_EQ(list.GetSlot(1), (void*)&c);
	EXPECT_EQ(list.GetSlot(2), (void*)&b);
	// Compaction moved b from slot 3 to slot 2, so a position remembered from before would miss
	// it.
	EXPECT_TRUE(list.Remove(&b)); // found at its slot after compaction
	list.Add(&d);
	EXPECT_TRUE(list.Remove(&a));
	list.Compact();
	ASSERT_EQ(list.GetSlotsCount(), 2u);
	EXPECT_EQ(list.GetSlot(0), (void*)&c);
	EXPECT_EQ(list.GetSlot(1), (void*)&d);
}

TEST(ThreadingArrayStep, UnregisteringManyObjectsInAnyOrderStaysLinear)
{
	// 200,000 objects unregistered front first: a linear search per removal
	// would take minutes under the sanitizers.
	oCScheduler scheduler;
	std::vector<oCArrayStepUnit> units(200000);
	// The units get no scheduler pointer: without a script, Update never uses it.
	for (oCArrayStepUnit& unit : units)
		oTArrayStep::RegisterToScheduler(scheduler, unit, oCTStr<char>("units"), c_iArrayStepPriority, c_uArrayStepSerialId, false);
	for (size_t i = 0; i < units.size(); i += 2)
		oTArrayStep::UnregisterFromScheduler(scheduler, units[i], c_iArrayStepPriority, c_uArrayStepSerialId, false);
	// Runs with every other object removed: the even units must stay at 0 and the odd ones reach
	// 1. The odd half is then unregistered after a run, not just after registration.
	ArrayStepRun(scheduler);
	for (size_t i = 0; i < units.size(); ++i)
		ASSERT_EQ(units[i].m_uUpdates, i % 2 == 0 ? 0u : 1u) << i;
	for (size_t i = 1; i < units.size(); i += 2)
		oTArrayStep::UnregisterFromScheduler(scheduler, units[i], c_iArrayStepPriority, c_uArrayStepSerialId, false);
	EXPECT_EQ(scheduler.GetStepsCount(), 0u);
}
