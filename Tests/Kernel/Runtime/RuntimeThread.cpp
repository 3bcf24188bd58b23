/*
 * Checks thread creation, stack sizing, thread identity and sleeping against what the pthread
 * library itself reports. A probe entry runs on the new thread and writes down what it sees there.
 * The test reads that record after a join or, for a detached thread, after the probe's done flag
 * is set. The sleep test has a helper thread send signals to the sleeping one and measures the
 * time with a steady clock.
 */
#include "Kernel/Runtime/oAtomic.h"
#include "Kernel/Runtime/oThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace
{
	// The starting values differ from what a passing run writes (id 0, main true, detach state
	// -1), so an entry that did not run fails the checks.
	struct oSThreadingProbe
	{
		unsigned long m_uSeenId = 0;
		bool m_bWasMain = true;
		size_t m_uStackSize = 0;
		int m_iDetachState = -1;
		unsigned int volatile m_uDone = 0;
	};

	void ThreadingProbeEntry(void* data)
	{
		oSThreadingProbe& probe = *static_cast<oSThreadingProbe*>(data);
		probe.m_uSeenId = oThread::GetLocalId();
		probe.m_bWasMain = oThread::IsMain();
		pthread_attr_t attr;
		if (pthread_getattr_np(pthread_self(), &attr) == 0)
		{
			pthread_attr_getstacksize(&attr, &probe.m_uStackSize);
			pthread_attr_getdetachstate(&attr, &probe.m_iDetachState);
			pthread_attr_destroy(&attr);
		}
		// The flag goes last because the detached test polls it and reads the other fields as soon
		// as it is 1.
		oAtomic::Store(probe.m_uDone, 1u);
	}
}

TEST(RuntimeThread, ProcThreadRunsItsEntryOffTheMainThread)
{
	EXPECT_TRUE(oThread::IsMain());
	oSThreadingProbe probe;
	oCProcThread thread(&ThreadingProbeEntry, &probe);
	EXPECT_FALSE(thread.IsStarted());
	thread.Start(oCThreadStart("probe", 65536, oThreadPriority::Normal, false, true));
	EXPECT_TRUE(thread.IsStarted());
	EXPECT_FALSE(thread.IsLocal());
	// Join sets the id back to 0, so it is saved first for the comparison with the id seen by the
	// entry.
	unsigned long const id = thread.GetId();
	thread.Join();
	EXPECT_FALSE(thread.IsStarted());
	EXPECT_EQ(thread.GetId(), 0u);
	EXPECT_EQ(probe.m_uSeenId, id);
	EXPECT_FALSE(probe.m_bWasMain);
	EXPECT_EQ(probe.m_iDetachState, PTHREAD_CREATE_JOINABLE);
	EXPECT_GE(probe.m_uStackSize, 65536u);

	// A copy takes the entry, never the running state.
	oCProcThread copy(thread);
	EXPECT_FALSE(copy.IsStarted());
}

TEST(RuntimeThread, StackNeverBelow8192AndDetachedWhenNotJoinable)
{
	EXPECT_EQ(oThread::GetEffectiveStackSize(oCThreadStart("s", 4096)), 8192u);
	EXPECT_EQ(oThread::GetEffectiveStackSize(oCThreadStart("s", 65536)), 65536u);

	// The record and the probe outlive the detached thread, which reads the
	// record once more after its entry returns.
	static oSThreadingProbe probe;
	// Of the two flags, the last differs from the joinable thread above, and it is what yields
	// PTHREAD_CREATE_DETACHED.
	static oCThreadStart record("detached", 4096, oThreadPriority::Normal, false, false);
	unsigned long id = 0;
	oTThreadHandle const handle = oThread::Start(record, &ThreadingProbeEntry, &probe, &id);
	(void)handle;
	EXPECT_NE(id, 0u);
	// A detached thread cannot be joined, so this flag is what tells that the probe is filled.
	while (oAtomic::Load(probe.m_uDone) == 0)
		oThread::LocalYield();
	EXPECT_EQ(probe.m_iDetachState, PTHREAD_CREATE_DETACHED);
	EXPECT_GE(probe.m_uStackSize, 8192u);
}

TEST(RuntimeThread, HardwareThreadsFromOnlineProcessors)
{
	EXPECT_EQ(oThread::GetHardwareThreadsCount(), static_cast<unsigned int>(sysconf(_SC_NPROCESSORS_ONLN)));
	EXPECT_EQ(oThread::GetMainId(), oThread::GetLocalId());
}

namespace
{
	void oTestOnUsr1(int) {}
} // namespace

// A signal handled on the sleeping thread (SA_RESTART or not) does not cut
// the sleep short: frame pacing relies on the whole time.
TEST(RuntimeThread, LocalSleepLastsThroughSignals)
{
	struct sigaction action = {}, previous = {};
	action.sa_handler = oTestOnUsr1;
	action.sa_flags = SA_RESTART;
	sigemptyset(&action.sa_mask);
	ASSERT_EQ(0, sigaction(SIGUSR1, &action, &previous));
	pthread_t const sleeper = pthread_self();
	std::atomic<bool> done{false};
	std::thread signaller([&] {
		while (!done.load())
		{
			pthread_kill(sleeper, SIGUSR1);
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
	});
	auto const start = std::chrono::steady_clock::now();
	// The argument is in microseconds: 60000 is the 60 ms checked below, long enough for many
	// signals sent about 2 ms apart.
	oThread::LocalSleep(60000);
	auto const slept = std::chrono::steady_clock::now() - start;
	// The signaller has to end before the previous handler is put back, because the default action
	// of SIGUSR1 terminates the process.
	done.store(true);
	signaller.join();
	EXPECT_GE(slept, std::chrono::milliseconds(60));
	sigaction(SIGUSR1, &previous, nullptr);
}
