#pragma once
// The counter of CountingNew.h, for the other source files of a test program
// whose allocation functions one file replaced with it.
//
//     oTestCountingNew::Start();
//     RunTheSteadyWork();
//     EXPECT_EQ(0u, oTestCountingNew::Stop());

#include <atomic>
#include <cstdlib>

namespace oTestCountingNew
{
	inline thread_local bool t_bCounting = false;
	inline std::atomic<unsigned> g_uCount{0};

	// malloc that counts while this thread counts; never null.
	inline void* Allocate(std::size_t size)
	{
		if (t_bCounting)
			g_uCount.fetch_add(1, std::memory_order_relaxed);
		void* p = std::malloc(size != 0 ? size : 1);
		if (p == nullptr)
			std::abort();
		return p;
	}
	inline void Start()
	{
		g_uCount = 0;
		t_bCounting = true;
	}
	// The allocations this thread made since Start.
	inline unsigned Stop()
	{
		t_bCounting = false;
		return g_uCount.load();
	}
} // namespace oTestCountingNew
