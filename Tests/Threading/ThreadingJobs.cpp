#include "Kernel/Runtime/oAtomic.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oMutex.h"
#include "Threading/oTaskScheduler.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
	typedef std::pair<unsigned int, unsigned int> oTJobsRange;

	// Records every range it is given, and which threads ran them.
	class oCJobsRecordingSet : public oITaskSet
	{
	public:
		explicit oCJobsRecordingSet(unsigned int size) : oITaskSet(size), m_aHits(size, 0) {}
		void ExecuteRange(oCTaskSetPartition range, unsigned int threadIndex) override
		{
			for (unsigned int i = range.m_uStart; i < range.m_uEnd; ++i)
				++m_aHits[i]; // ranges are disjoint
			oCMutexLock lock(m_oMutex);
			m_aRanges.push_back({range.m_uStart, range.m_uEnd});
			m_aThreads.push_back(threadIndex);
			m_uMaxThread = std::max(m_uMaxThread, threadIndex);
		}
		// Whether each thread took its ranges last first.
		bool EachThreadWentDown() const
		{
			for (size_t i = 0; i < m_aRanges.size(); ++i)
				for (size_t j = i + 1; j < m_aRanges.size(); ++j)
					if (m_aThreads[j] == m_aThreads[i] && m_aRanges[j].first >= m_aRanges[i].first)
						return false;
			return true;
		}
		std::vector<oTJobsRange> SortedRanges()
		{
			std::vector<oTJobsRange> ranges = m_aRanges;
			std::sort(ranges.begin(), ranges.end());
			return ranges;
		}
		std::vector<unsigned char> m_aHits;
		std::vector<oTJobsRange> m_aRanges;
		std::vector<unsigned int> m_aThreads; // of each range
		unsigned int m_uMaxThread = 0;
		oCMutex m_oMutex;
	};

	std::vector<unsigned int> JobsWorkerCounts()
	{
		std::vector<unsigned int> counts = {1, 2, oCTaskScheduler::GetDefaultWorkersCount()};
		std::sort(counts.begin(), counts.end());
		counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
		return counts;
	}

	std::atomic<unsigned int> g_uJobsThreadHookStarts{0};
	std::atomic<unsigned int> g_uJobsThreadHookStops{0};
	void JobsThreadHook(bool start)
	{
		(start ? g_uJobsThreadHookStarts : g_uJobsThreadHookStops).fetch_add(1);
	}
	oCThreadFunction s_oJobsThreadHook(&JobsThreadHook, "JobsThreadHook");

	// Waits at most a few seconds for a condition, so that a lost wake-up
	// fails the test instead of hanging it.
	template <class F>
	bool JobsEventually(F condition)
	{
		for (int i = 0; i < 5000 && !condition(); ++i)
			oThread::LocalSleep(1000);
		return condition();
	}

	// The first two processors of a mask, as taskset -c 0,1 would leave.
	cpu_set_t JobsFirstTwoProcessors(cpu_set_t const& all)
	{
		cpu_set_t two;
		CPU_ZERO(&two);
		for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
			if (CPU_ISSET(cpu, &all))
			{
				CPU_SET(cpu, &two);
				++taken;
			}
		return two;
	}
}

TEST(ThreadingJobs, DefaultWorkersCount)
{
	struct
	{
		unsigned int m_uHardware, m_uWorkers;
	} const cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {8, 7}, {16, 15}};
	for (auto const& c : cases)
		EXPECT_EQ(oCTaskScheduler::GetDefaultWorkersCount(c.m_uHardware), c.m_uWorkers) << c.m_uHardware;
	unsigned int const available = oThread::GetAvailableThreadsCount();
	EXPECT_EQ(oCTaskScheduler::GetDefaultWorkersCount(), available < 3 ? 1u : available - 1);

	// The count follows the affinity mask, as under taskset -c 0,1.
	cpu_set_t all;
	ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
	if (CPU_COUNT(&all) < 2)
		return;
	unsigned int narrowed = 0, workers = 0;
	std::thread probe([&] {
		cpu_set_t const two = JobsFirstTwoProcessors(all);
		if (sched_setaffinity(0, sizeof(two), &two) != 0)
			return;
		narrowed = oThread::GetAvailableThreadsCount();
		workers = oCTaskScheduler::GetDefaultWorkersCount();
	});
	probe.join();
	EXPECT_EQ(narrowed, 2u);
	EXPECT_EQ(workers, 1u);
}

TEST(ThreadingJobs, RangeCuttingTable)
{
	struct
	{
		unsigned int m_uWorkers, m_uSize, m_uLength, m_uCount;
	} const cases[] = {
		{7, 100, 2, 50}, // divisor 48
		{7, 10, 1, 10},  // divisor above the size: ranges of one
		{1, 100, 25, 4}, // one worker: four ranges, two for it and two for the waiter
		{1, 3, 1, 3},
		{3, 17, 2, 9},   // divisor 8: eight of two and [16, 17)
		{2, 100, 33, 4}, // divisor 3: remainder makes a short fourth range
		{4, 15, 1, 15},  // divisor 15 equal to the size
		{4, 16, 1, 16},
		{4, 45, 3, 15},
		{15, 1000, 4, 250}, // divisor 224
		{0, 5, 5, 1},       // no worker: the waiter runs one range
	};
	for (auto const& c : cases)
	{
		EXPECT_EQ(oCTaskScheduler::GetRangeLength(c.m_uSize, c.m_uWorkers), c.m_uLength) << c.m_uWorkers << "/" << c.m_uSize;
		EXPECT_EQ(oCTaskScheduler::GetRangesCount(c.m_uSize, c.m_uWorkers), c.m_uCount) << c.m_uWorkers << "/" << c.m_uSize;
	}

	// The ranges a running scheduler actually queues.
	for (unsigned int workers : {1u, 2u, 3u, 7u})
	{
		oCTaskScheduler scheduler;
		ASSERT_TRUE(scheduler.Initialize(oCThreadStart("cut"), workers));
		for (unsigned int size : {1u, 10u, 17u, 100u})
		{
			oCJobsRecordingSet set(size);
			scheduler.AddTaskSetToPipe(set);
			scheduler.WaitforTaskSet(set);
			std::vector<oTJobsRange> const ranges = set.SortedRanges();
			unsigned int const length = oCTaskScheduler::GetRangeLength(size, workers);
			ASSERT_EQ(ranges.size(), oCTaskScheduler::GetRangesCount(size, workers)) << workers << "/" << size;
			for (size_t i = 0; i < ranges.size(); ++i)
			{
				EXPECT_EQ(ranges[i].first, i * length);
				EXPECT_EQ(ranges[i].second, std::min<unsigned int>(size, (i + 1) * length));
			}
			EXPECT_TRUE(std::all_of(set.m_aHits.begin(), set.m_aHits.end(), [](unsigned char h) { return h == 1; }));
			EXPECT_LE(set.m_uMaxThread, workers);
		}
		scheduler.WaitforAllAndTerminate();
	}
}

TEST(ThreadingJobs, SizeZeroQueuesNothingAndWaitReturns)
{
	oCTaskScheduler scheduler;
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("zero"), 2));
	oCJobsRecordingSet set(0);
	scheduler.AddTaskSetToPipe(set);
	EXPECT_EQ(set.GetPending(), 0u);
	scheduler.WaitforTaskSet(set);
	EXPECT_TRUE(set.m_aRanges.empty());
	scheduler.WaitforAllAndTerminate();
}

namespace
{
	// Holds a worker inside its range until released.
	class oCJobsBlockingSet : public oITaskSet
	{
	public:
		explicit oCJobsBlockingSet(unsigned int size) : oITaskSet(size) {}
		void ExecuteRange(oCTaskSetPartition, unsigned int) override
		{
			m_uEntered.fetch_add(1);
			while (!m_bRelease.load())
				oThread::LocalYield();
		}
		std::atomic<unsigned int> m_uEntered{0};
		std::atomic<bool> m_bRelease{false};
	};
}

TEST(ThreadingJobs, MostRecentlyQueuedRangeRunsFirst)
{
	oCTaskScheduler scheduler;
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("lifo"), 2));
	oCJobsBlockingSet blocker(2); // one range per worker
	scheduler.AddTaskSetToPipe(blocker);
	// Every worker that may take ranges at once (one on two processors)
	// is held; the others sleep.
	ASSERT_TRUE(JobsEventually([&] { return blocker.m_uEntered.load() == scheduler.GetEngagedMax(); }));

	oCJobsRecordingSet set(6); // ranges [0,2) [2,4) [4,6)
	scheduler.AddTaskSetToPipe(set);
	EXPECT_EQ(set.GetPending(), 3u);
	scheduler.WaitforTaskSet(set); // only this thread is free to run them
	ASSERT_EQ(set.m_aRanges.size(), 3u);
	EXPECT_EQ(set.m_aRanges[0], oTJobsRange(4, 6));
	EXPECT_EQ(set.m_aRanges[1], oTJobsRange(2, 4));
	EXPECT_EQ(set.m_aRanges[2], oTJobsRange(0, 2));
	EXPECT_EQ(set.m_uMaxThread, 0u);

	blocker.m_bRelease.store(true);
	scheduler.WaitforTaskSet(blocker);
	scheduler.WaitforAllAndTerminate();
}

namespace
{
	double JobsProcessCpuMilliseconds()
	{
		timespec t;
		clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
		return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
	}
}

TEST(ThreadingJobs, IdleWorkersSleepAndSleepersAllWake)
{
	oCTaskScheduler scheduler;
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("idle"), 3));
	for (int round = 0; round < 3; ++round)
	{
		// Idle workers poll briefly, then sleep: they burn no processor.
		oThread::LocalSleep(20000);
		double const before = JobsProcessCpuMilliseconds();
		oThread::LocalSleep(100000);
		EXPECT_LT(JobsProcessCpuMilliseconds() - before, 30.0) << "an idle worker kept spinning";

		// A set of one range per worker, not helped by this thread: the
		// sleepers must all be woken, one waking the next, as far as the
		// processors let them take ranges at once.
		oCJobsBlockingSet blocker(3);
		scheduler.AddTaskSetToPipe(blocker);
		unsigned int const engaged = scheduler.GetEngagedMax();
		EXPECT_TRUE(JobsEventually([&] { return blocker.m_uEntered.load() == engaged; })) << blocker.m_uEntered.load();
		blocker.m_bRelease.store(true);
		scheduler.WaitforTaskSet(blocker);
	}
	scheduler.WaitforAllAndTerminate();
}

// More workers than processors only take turns with each other and with the
// waiter: no more take ranges at once than the processors less the waiter's.
// The workers themselves stay, and the mask is read again when asked.
TEST(ThreadingJobs, WorkersTakingRangesAtOnceFollowTheProcessors)
{
	struct
	{
		unsigned int m_uWorkers, m_uProcessors, m_uEngaged;
	} const cases[] = {
		{7, 2, 1}, // taskset -c 0,1: seven workers wake as one would
		{7, 1, 1}, // still one, so that a set nobody waits for yet goes on
		{7, 3, 2},
		{7, 8, 7},
		{3, 8, 3}, // never more than the workers
		{15, 4, 3},
		{0, 8, 0},
	};
	for (auto const& c : cases)
		EXPECT_EQ(oCTaskScheduler::GetEngagedMax(c.m_uWorkers, c.m_uProcessors), c.m_uEngaged) << c.m_uWorkers << "/" << c.m_uProcessors;

	cpu_set_t all;
	ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
	if (CPU_COUNT(&all) < 2)
		return;
	unsigned int const wide = oCTaskScheduler::GetEngagedMax(7, static_cast<unsigned int>(CPU_COUNT(&all)));
	std::thread pinned([&] {
		cpu_set_t const two = JobsFirstTwoProcessors(all);
		ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
		oCTaskScheduler scheduler;
		ASSERT_TRUE(scheduler.Initialize(oCThreadStart("pinned"), 7));
		EXPECT_EQ(scheduler.GetWorkersCount(), 7u);
		EXPECT_EQ(scheduler.GetEngagedMax(), 1u);
		{
			oCJobsBlockingSet blocker(7); // seven ranges of one, nobody helping yet
			scheduler.AddTaskSetToPipe(blocker);
			EXPECT_TRUE(JobsEventually([&] { return blocker.m_uEntered.load() != 0; }));
			oThread::LocalSleep(50000);
			EXPECT_EQ(blocker.m_uEntered.load(), 1u) << "more workers woke than the processors hold";
			blocker.m_bRelease.store(true);
			scheduler.WaitforTaskSet(blocker);
		}
		// Widened again, the scheduler sees it only when asked.
		ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
		EXPECT_EQ(scheduler.GetEngagedMax(), 1u);
		EXPECT_EQ(scheduler.RereadProcessors(), wide);
		{
			oCJobsBlockingSet blocker(7);
			scheduler.AddTaskSetToPipe(blocker);
			EXPECT_TRUE(JobsEventually([&] { return blocker.m_uEntered.load() == wide; })) << blocker.m_uEntered.load();
			oThread::LocalSleep(20000);
			EXPECT_EQ(blocker.m_uEntered.load(), wide);
			blocker.m_bRelease.store(true);
			scheduler.WaitforTaskSet(blocker);
		}
		scheduler.WaitforAllAndTerminate();
		EXPECT_EQ(scheduler.GetEngagedMax(), 0u);
	});
	pinned.join();
}

// The figures that choose between leaving a small set to its waiter and
// running it in parallel: one set held up (a worker that lost its
// processor mid-set) must not move them, a lasting change must.
TEST(ThreadingJobs, LoopTimingFiguresIgnoreOneHeldUpSet)
{
	struct
	{
		char const* m_pWhy;
		bool m_bBounded;
		std::vector<float> m_aSamples;
		float m_fFigure;
	} const cases[] = {
		{"the first sample is taken whole", true, {100.f}, 100.f},
		{"one held-up parallel set moves nothing", true, {100.f, 100.f, 5000.f}, 100.f},
		{"one held-up set between normal ones", true, {100.f, 5000.f, 100.f, 100.f}, 100.f},
		{"a lasting change moves an eighth, bounded to four times", true, {100.f, 5000.f, 5000.f}, 137.5f},
		{"the median, not the mean, is blended", true, {100.f, 200.f, 300.f}, 112.5f},
		{"one held-up waiter under four times moves nothing", false, {100.f, 100.f, 390.f}, 100.f},
		{"the waiter on a set grown long: taken whole at once", false, {100.f, 100.f, 500.f}, 500.f},
	};
	for (auto const& c : cases)
	{
		oCTaskScheduler::oSLoopWay way;
		for (float sample : c.m_aSamples)
			way.Add(sample, c.m_bBounded);
		EXPECT_FLOAT_EQ(way.m_fFigure.load(), c.m_fFigure) << c.m_pWhy;
	}
}

TEST(ThreadingJobs, TerminateRunsQueuedSetsAndNeverHangs)
{
	oCTaskScheduler scheduler;
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("stop"), 2));
	oCJobsBlockingSet blocker(2); // holds every worker that may take ranges
	scheduler.AddTaskSetToPipe(blocker);
	ASSERT_TRUE(JobsEventually([&] { return blocker.m_uEntered.load() == scheduler.GetEngagedMax(); }));
	oCJobsRecordingSet queued(100);
	scheduler.AddTaskSetToPipe(queued); // nobody is free to take it
	std::thread release([&] {
		oThread::LocalSleep(20000);
		blocker.m_bRelease.store(true);
	});
	scheduler.WaitforAllAndTerminate(); // the workers stop; this thread runs what is left
	release.join();
	EXPECT_FALSE(scheduler.IsRunning());
	EXPECT_EQ(blocker.GetPending(), 0u);
	EXPECT_EQ(queued.GetPending(), 0u);
	EXPECT_TRUE(std::all_of(queued.m_aHits.begin(), queued.m_aHits.end(), [](unsigned char h) { return h == 1; }));
	EXPECT_EQ(queued.m_aRanges.size(), oCTaskScheduler::GetRangesCount(100, 2));
}

namespace
{
	class oCJobsSumSet : public oITaskSet
	{
	public:
		oCJobsSumSet(std::vector<unsigned int> const& values, unsigned int threads)
			: oITaskSet(static_cast<unsigned int>(values.size())), m_rValues(values), m_aSums(threads + 1, 0)
		{
		}
		void ExecuteRange(oCTaskSetPartition range, unsigned int threadIndex) override
		{
			unsigned long long sum = 0;
			for (unsigned int i = range.m_uStart; i < range.m_uEnd; ++i)
				sum += m_rValues[i];
			m_aSums[threadIndex] += sum; // per-thread slot, no lock
		}
		unsigned long long Total() const
		{
			unsigned long long total = 0;
			for (unsigned long long s : m_aSums)
				total += s;
			return total;
		}
		std::vector<unsigned int> const& m_rValues;
		std::vector<unsigned long long> m_aSums;
	};
}

TEST(ThreadingJobs, ManySetsOnEveryWorkerCount)
{
	std::vector<unsigned int> values(100003);
	unsigned long long expected = 0;
	for (size_t i = 0; i < values.size(); ++i)
		expected += values[i] = static_cast<unsigned int>(i * 7 % 1001);

	for (unsigned int workers : JobsWorkerCounts())
	{
		oCTaskScheduler scheduler;
		ASSERT_TRUE(scheduler.Initialize(oCThreadStart("sum"), workers));
		EXPECT_FALSE(scheduler.Initialize(oCThreadStart("again"), workers));
		for (int round = 0; round < 50; ++round)
		{
			// Two sets in flight: waiting for the second may run ranges of the first.
			oCJobsSumSet first(values, workers);
			oCJobsSumSet second(values, workers);
			scheduler.AddTaskSetToPipe(first);
			scheduler.AddTaskSetToPipe(second);
			scheduler.WaitforTaskSet(second);
			scheduler.WaitforTaskSet(first);
			ASSERT_EQ(first.Total(), expected);
			ASSERT_EQ(second.Total(), expected);
		}
		scheduler.WaitforAllAndTerminate();
		EXPECT_EQ(scheduler.GetWorkersCount(), 0u);
	}
}

// Small sets may be left to the waiting thread once the scheduler has timed
// them; whoever runs them, each range runs once, each thread takes its ranges
// last first and the cut is the same, also with two sets in flight and a long
// set of the same class between.
TEST(ThreadingJobs, SmallSetsRunEveryRangeOnceWhoeverTakesThem)
{
	for (unsigned int workers : JobsWorkerCounts())
	{
		oCTaskScheduler scheduler;
		ASSERT_TRUE(scheduler.Initialize(oCThreadStart("small"), workers));
		for (int round = 0; round < 300; ++round)
		{
			unsigned int const size = round % 50 == 49 ? 5000u : 40u;
			oCJobsRecordingSet first(size), second(size);
			scheduler.AddTaskSetToPipe(first);
			scheduler.AddTaskSetToPipe(second);
			scheduler.WaitforTaskSet(second);
			scheduler.WaitforTaskSet(first);
			for (oCJobsRecordingSet* set : {&first, &second})
			{
				ASSERT_EQ(set->m_aRanges.size(), oCTaskScheduler::GetRangesCount(size, workers)) << workers << "/" << round;
				ASSERT_TRUE(std::all_of(set->m_aHits.begin(), set->m_aHits.end(), [](unsigned char h) { return h == 1; }))
					<< workers << "/" << round;
				ASSERT_LE(set->m_uMaxThread, workers);
				// Also a set left to the waiter, which takes all its ranges at once.
				ASSERT_TRUE(set->EachThreadWentDown()) << workers << "/" << round;
			}
		}
		scheduler.WaitforAllAndTerminate();
	}
}

TEST(ThreadingJobs, WorkersRunThreadHooksAndTerminateEmptiesTheScheduler)
{
	unsigned int const starts = g_uJobsThreadHookStarts.load();
	unsigned int const stops = g_uJobsThreadHookStops.load();
	oCTaskScheduler scheduler;
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("hooks"), 3));
	EXPECT_EQ(scheduler.GetWorkersCount(), 3u);
	EXPECT_TRUE(scheduler.GetStartRecord().m_bCallThreadHooks);
	scheduler.WaitforAllAndTerminate();
	EXPECT_EQ(scheduler.GetWorkersCount(), 0u);
	EXPECT_FALSE(scheduler.IsRunning());
	EXPECT_EQ(g_uJobsThreadHookStarts.load() - starts, 3u);
	EXPECT_EQ(g_uJobsThreadHookStops.load() - stops, 3u);

	// Stopped and started again, the pipe and the semaphore still agree.
	ASSERT_TRUE(scheduler.Initialize(oCThreadStart("again"), 2));
	std::vector<unsigned int> values(1000, 1);
	oCJobsSumSet set(values, 2);
	scheduler.AddTaskSetToPipe(set);
	scheduler.WaitforTaskSet(set);
	EXPECT_EQ(set.Total(), 1000u);
	scheduler.WaitforAllAndTerminate();
}

TEST(ThreadingJobs, WithoutWorkersTheWaiterRunsEverything)
{
	oCTaskScheduler scheduler;
	oCJobsRecordingSet set(50);
	scheduler.AddTaskSetToPipe(set);
	scheduler.WaitforTaskSet(set);
	ASSERT_EQ(set.m_aRanges.size(), 1u);
	EXPECT_EQ(set.m_aRanges[0], oTJobsRange(0, 50));
}

TEST(ThreadingJobs, DefaultSchedulersStartAndStop)
{
	oTaskScheduler::StartDefaultSchedulers();
	unsigned int const workers = oCTaskScheduler::GetDefaultWorkersCount();
	EXPECT_EQ(g_oMainTaskScheduler.GetWorkersCount(), workers);
	EXPECT_EQ(g_oLongTermTaskScheduler.GetWorkersCount(), workers);
	EXPECT_STREQ(g_oMainTaskScheduler.GetStartRecord().m_sName.Sz(), "oMainTaskScheduler");
	EXPECT_EQ(g_oMainTaskScheduler.GetStartRecord().m_ePriority, 5);
	EXPECT_STREQ(g_oLongTermTaskScheduler.GetStartRecord().m_sName.Sz(), "oLongTermTaskScheduler");
	EXPECT_EQ(g_oLongTermTaskScheduler.GetStartRecord().m_ePriority, 2);
	oTaskScheduler::StopDefaultSchedulers();
	EXPECT_FALSE(g_oMainTaskScheduler.IsRunning());
	EXPECT_FALSE(g_oLongTermTaskScheduler.IsRunning());

	// The start-up hook that does it is in the program at priority 3000.
	bool found = false;
	for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook; hook = hook->GetNext())
		found = found || (hook->GetPriority() == 3000 && hook->IsCallable());
	EXPECT_TRUE(found);
}

TEST(ThreadingJobs, SplitTaskTakesTheFrontOfARange)
{
	_oCSubTaskSet sub = {nullptr, 10, 15};
	oCTaskSetPartition p = SplitTask(sub, 3);
	EXPECT_EQ(p.m_uStart, 10u);
	EXPECT_EQ(p.m_uEnd, 13u);
	p = SplitTask(sub, 3);
	EXPECT_EQ(p.m_uStart, 13u);
	EXPECT_EQ(p.m_uEnd, 15u);
	EXPECT_EQ(sub.m_uStart, 15u);
}
