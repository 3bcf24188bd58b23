/*
 * Checks atomics, mutexes, semaphores and events through their return values, with extra threads
 * where ownership or waking matters. Waits are given in microseconds and measured with the up time
 * clock.
 */
#include "Kernel/Runtime/oAtomic.h"
#include "Kernel/Runtime/oMutex.h"
#include "Kernel/Runtime/oTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(RuntimeSync, AtomicTable)
{
	unsigned int volatile u32 = 0;
	// The new value is returned, and 0 wraps to the largest 32-bit number.
	EXPECT_EQ(oAtomic::Decrement(u32), 0xFFFFFFFFu);
	EXPECT_EQ(oAtomic::Increment(u32), 0u);
	unsigned int volatile v = 5;
	// The value found before the call is returned. A result equal to the expected 5 means the swap
	// to 9 happened; the 6 below means it did not.
	EXPECT_EQ(oAtomic::CompareAndSwap(v, 5u, 9u), 5u);
	EXPECT_EQ(v, 9u);
	v = 6;
	EXPECT_EQ(oAtomic::CompareAndSwap(v, 5u, 9u), 6u);
	EXPECT_EQ(v, 6u);
	unsigned long long volatile u64 = 0xFFFFFFFFull;
	// The carry goes into bit 32, so a 32-bit addition would fail here.
	EXPECT_EQ(oAtomic::Add(u64, 1ull), 0x100000000ull);

	oCTAtomic<unsigned short> u16(0xFFFF);
	EXPECT_EQ(++u16, 0u);
	EXPECT_EQ(--u16, 0xFFFFu);
	// 0xFFFF + 2 is 0x10001, which leaves 1 in 16 bits.
	EXPECT_EQ(u16.Add(2), 1u);
	EXPECT_EQ(u16.CompareAndSwap(1, 7), 1u);
	EXPECT_EQ(u16.Get(), 7u);
}

TEST(RuntimeSync, AtomicIncrementsFromManyThreadsAllCount)
{
	oCTAtomic<unsigned int> counter(0);
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t)
		threads.emplace_back([&] {
			for (int i = 0; i < 20000; ++i)
				counter.Increment();
		});
	for (std::thread& t : threads)
		t.join();
	// 4 threads times 20000 increments; a lost update would make it smaller.
	EXPECT_EQ(counter.Get(), 80000u);
}

TEST(RuntimeSync, RecursiveMutexNeedsAsManyUnlocks)
{
	oCMutex mutex(true, "recursive");
	mutex.Lock();
	EXPECT_TRUE(mutex.TryLock()); // the owner may lock again
	// The owner's own TryLock would succeed, so ownership has to be probed from another thread.
	// That thread unlocks what it got before it ends.
	auto otherTries = [&] {
		bool got = false;
		std::thread([&] {
			got = mutex.TryLock();
			if (got)
				mutex.Unlock();
		}).join();
		return got;
	};
	EXPECT_FALSE(otherTries());
	mutex.Unlock();
	// Two locks were taken and one released, so the mutex is still held.
	EXPECT_FALSE(otherTries());
	mutex.Unlock();
	EXPECT_TRUE(otherTries());
	EXPECT_FALSE(mutex.TimedLock(1000));

	_oCNoInitArg noInit;
	// This constructor leaves the mutex uninitialized until Initialize is called.
	oCMutex late(noInit);
	EXPECT_FALSE(late.IsInitialized());
	late.Initialize(false);
	EXPECT_TRUE(late.TryLock());
	late.Unlock();
	late.Terminate();
	EXPECT_FALSE(late.IsInitialized());
}

TEST(RuntimeSync, SemaphoreCountsAndTryAcquire)
{
	oCSemaphore semaphore;
	long long const start = oTime::GetUpTime();
	EXPECT_FALSE(semaphore.TryAcquire(0));
	EXPECT_LT(oTime::GetUpTime() - start, 100000); // at once
	// Adds two permits: two tries succeed and the third fails.
	semaphore.Release(2);
	EXPECT_TRUE(semaphore.TryAcquire(0));
	EXPECT_TRUE(semaphore.TryAcquire(0));
	EXPECT_FALSE(semaphore.TryAcquire(0));

	long long const waitStart = oTime::GetUpTime();
	EXPECT_FALSE(semaphore.TryAcquire(20000)); // microseconds
	// One millisecond of slack below the requested 20.
	EXPECT_GE(oTime::GetUpTime() - waitStart, 19000);

	std::atomic<bool> acquired{false};
	std::thread waiter([&] {
		semaphore.Acquire();
		acquired = true;
	});
	// The permit is counted, so it does not matter whether the waiter is already blocked in
	// Acquire.
	semaphore.Release(1);
	waiter.join();
	EXPECT_TRUE(acquired.load());
}

TEST(RuntimeSync, EventWakesWaitersAndTimesOut)
{
	oCEvent event;
	long long const start = oTime::GetUpTime();
	EXPECT_FALSE(event.Wait(15000));
	EXPECT_GE(oTime::GetUpTime() - start, 14000);

	std::atomic<bool> woke{false};
	std::thread waiter([&] {
		event.Wait();
		woke = true;
	});
	// A signal with no waiter is lost, so keep signalling until it wakes.
	while (!woke.load())
	{
		event.Signal();
		// Gives the waiter a chance to reach Wait between signals.
		std::this_thread::yield();
	}
	waiter.join();
	EXPECT_TRUE(woke.load());
}
