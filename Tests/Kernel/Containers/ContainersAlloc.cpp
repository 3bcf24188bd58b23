#include "Kernel/Containers/oAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define oTEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oTEST_ASAN 1
#endif
#endif
#if defined(oTEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

TEST(ContainersAlloc, AlignedBlockCarriesHeaderAndCountsTotals)
{
	struct Case
	{
		size_t size, align;
	};
	Case const cases[] = {{24, 64}, {1, 1}, {0, 16}, {100, 4096}, {7, 3}};
	for (Case const& c : cases)
	{
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		void* p = oCBasicAllocator::Allocate(c.size, c.align);
		ASSERT_NE(p, nullptr);
		size_t const align = c.align == 3 ? 4 : c.align; // non-powers are raised
		EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << c.size << "/" << c.align;
		uint64_t header[2];
		std::memcpy(header, static_cast<char*>(p) - 16, 16);
		EXPECT_EQ(header[0], c.size);
		uintptr_t const system = uintptr_t(header[1]);
		EXPECT_GE(reinterpret_cast<uintptr_t>(p), system + 16);
		EXPECT_LE(reinterpret_cast<uintptr_t>(p), system + align + 15);
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - before, c.size);
		uint64_t const freedBefore = oCBasicAllocator::GetTotalDealloc();
		oCBasicAllocator::Deallocate(p, 12345, 1); // size and alignment are not used
		EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - freedBefore, c.size);
	}
	oCBasicAllocator::Deallocate(nullptr);
}

TEST(ContainersAlloc, ReallocateKeepsContentsAndAlignment)
{
	struct Case
	{
		size_t from, to, align, newAlign;
	};
	Case const cases[] = {{100, 5000, 64, 64}, {5000, 10, 64, 64}, {64, 64, 16, 16}, {300, 200, 256, 8}, {50, 4000, 8, 512}};
	for (Case const& c : cases)
	{
		unsigned char* p = static_cast<unsigned char*>(oCBasicAllocator::Allocate(c.from, c.align));
		for (size_t i = 0; i < c.from; ++i)
			p[i] = static_cast<unsigned char>(i * 7 + 1);
		uint64_t const a = oCBasicAllocator::GetTotalAlloc(), d = oCBasicAllocator::GetTotalDealloc();
		unsigned char* q = static_cast<unsigned char*>(oCBasicAllocator::Reallocate(p, c.from, c.to, c.newAlign));
		ASSERT_NE(q, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % c.newAlign, 0u);
		EXPECT_EQ(oCBasicAllocator::GetBlockSize(q), c.to);
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - a, c.to);
		EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - d, c.from);
		size_t const keep = c.from < c.to ? c.from : c.to;
		for (size_t i = 0; i < keep; ++i)
			ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7 + 1)) << i;
		oCBasicAllocator::Deallocate(q);
	}
	void* fresh = oCBasicAllocator::Reallocate(nullptr, 32, 16);
	EXPECT_NE(fresh, nullptr);
	oCBasicAllocator::Deallocate(fresh);
}

TEST(ContainersAlloc, HugeRequestFailsWithNull)
{
	EXPECT_EQ(oCBasicAllocator::Allocate(SIZE_MAX - 8, 64), nullptr);
	void* p = oCBasicAllocator::Allocate(16, 16);
	EXPECT_EQ(oCBasicAllocator::Reallocate(p, SIZE_MAX - 4, 16), nullptr);
	EXPECT_EQ(oCBasicAllocator::GetBlockSize(p), 16u); // the old block survives
	oCBasicAllocator::Deallocate(p);
}

TEST(ContainersAlloc, TotalsAreExactUnderThreads)
{
	uint64_t const a = oCBasicAllocator::GetTotalAlloc(), d = oCBasicAllocator::GetTotalDealloc();
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; ++t)
		threads.emplace_back([] {
			for (int i = 0; i < 2000; ++i)
				oCBasicAllocator::Deallocate(oCBasicAllocator::Allocate(10, 16));
		});
	for (std::thread& t : threads)
		t.join();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - a, 8u * 2000u * 10u);
	EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - d, 8u * 2000u * 10u);
}

TEST(ContainersAlloc, GuardAndMemoryManagerForward)
{
	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	{
		oCBasicAllocator::oCGuard guard(40, 32);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(guard.GetData()) % 32, 0u);
		EXPECT_EQ(oCBasicAllocator::GetBytesInUse() - inUse, 40u);
	}
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
	oIMemoryManager& m = oIMemoryManager::GetBasic();
	void* p = m.Allocate(8, 8);
	p = m.Reallocate(p, 8, 24, 8);
	EXPECT_EQ(oCBasicAllocator::GetBlockSize(p), 24u);
	m.Deallocate(p, 24, 8);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
}

// Pool tests use sizes of their own so that they do not meet pools claimed by
// other code in the program.
TEST(ContainersAlloc, PoolBlocksHoldAboutOneKilobyte)
{
	struct Case
	{
		unsigned size, perBlock;
	};
	Case const cases[] = {{24, 42}, {8, 128}, {4096, 16}, {1, 128}, {2, 128}, {1000, 16}, {64, 16}, {32, 32}};
	for (Case const& c : cases)
		EXPECT_EQ(oCFreeAllocator::GetObjectsPerBlock(c.size < 8 ? 8 : c.size), c.perBlock) << c.size;
	EXPECT_EQ(oCFreeAllocator::GetObjectsPerBlock(4), 256u);

	oCFreeAllocator* pool = oCFreeAllocator::GetOrRequest(1000 + 24);
	ASSERT_NE(pool, nullptr);
	EXPECT_EQ(pool->GetObjectSize(), 1024u);
	void* first = pool->Allocate();
	EXPECT_EQ(pool->GetBlockCount(), 1u);
	EXPECT_EQ(pool->GetObjectCount(), 16u);
	EXPECT_EQ(pool->GetFreeCount(), 15u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 32, 0u);
	// A new block is handed out from its last object to its first.
	void* second = pool->Allocate();
	EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 1024);
	pool->Deallocate(second);
	pool->Deallocate(first);
	pool->Terminate();
	EXPECT_EQ(pool->GetObjectSize(), 0u);
	EXPECT_EQ(pool->GetBlockCount(), 0u);
	EXPECT_EQ(pool->Allocate(), nullptr); // an unclaimed pool makes no blocks
}

TEST(ContainersAlloc, PoolReturnsLastReleasedFirstAndProxiesShare)
{
	oCFreeAllocatorProxy a(232), b(232);
	void* x = a.Allocate();
	void* y = a.Allocate();
	void* z = b.Allocate();
	EXPECT_EQ(a.GetPool(), b.GetPool());
	EXPECT_EQ(a.GetPool()->GetObjectSize(), 232u);
	a.Deallocate(x);
	a.Deallocate(z);
	a.Deallocate(y);
	EXPECT_EQ(b.Allocate(), y);
	EXPECT_EQ(b.Allocate(), z);
	EXPECT_EQ(b.Allocate(), x);
	oCFreeAllocatorProxy c(a.GetPool());
	EXPECT_EQ(c.GetObjectSize(), 232u);
	oCFreeAllocatorProxy other(240);
	void* o = other.Allocate();
	EXPECT_NE(other.GetPool(), a.GetPool());
	other.Deallocate(o);
	b.Deallocate(x);
	b.Deallocate(y);
	b.Deallocate(z);
	a.GetPool()->Terminate();
	other.GetPool()->Terminate();
}

TEST(ContainersAlloc, PoolTableOverflowFallsBackToBasicAllocator)
{
	// Claim every free pool with sizes no other code uses, then ask for one more.
	std::vector<oCFreeAllocator*> claimed;
	unsigned size = 3000;
	while (oCFreeAllocator* pool = oCFreeAllocator::GetOrRequest(size))
	{
		claimed.push_back(pool);
		size += 8;
		ASSERT_LE(claimed.size(), oCFreeAllocator::c_uMaxFreeAllocators);
	}
	oCFreeAllocatorProxy overflow(size);
	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	void* p = overflow.Allocate();
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(overflow.GetPool(), nullptr);
	std::memset(p, 0xAB, size);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse() - inUse, size);
	overflow.Deallocate(p);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
	for (oCFreeAllocator* pool : claimed)
		pool->Terminate();
}

TEST(ContainersAlloc, PoolsAreSafeUnderThreads)
{
	oCFreeAllocator* pool = oCFreeAllocator::GetOrRequest(1112);
	ASSERT_NE(pool, nullptr);
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; ++t)
		threads.emplace_back([pool, t] {
			void* held[64];
			for (int round = 0; round < 200; ++round)
			{
				for (void*& h : held)
				{
					h = pool->Allocate();
					std::memset(h, t, 1112);
				}
				for (void* h : held)
					for (int k = 0; k < 1112; k += 97)
						ASSERT_EQ(static_cast<unsigned char*>(h)[k], t);
				for (void* h : held)
					pool->Deallocate(h);
			}
		});
	for (std::thread& t : threads)
		t.join();
	EXPECT_EQ(pool->GetFreeCount(), pool->GetObjectCount());
	pool->Terminate();
}

namespace
{
	// A thread that runs steps handed to it and stays alive between them, so
	// that what it keeps per thread (counts, cached pool objects) is seen
	// from outside while it lives.
	class oCAllocLiveThread
	{
	public:
		oCAllocLiveThread() : m_oThread([this] { _Loop(); }) {}
		~oCAllocLiveThread()
		{
			Run(nullptr);
			m_oThread.join();
		}
		void Run(std::function<void()> step)
		{
			std::unique_lock<std::mutex> lock(m_oMutex);
			m_oStep = step ? std::move(step) : std::function<void()>([this] { m_bQuit = true; });
			m_bHasStep = true;
			m_oCondition.notify_all();
			m_oCondition.wait(lock, [this] { return !m_bHasStep; });
		}

	private:
		void _Loop()
		{
			std::unique_lock<std::mutex> lock(m_oMutex);
			while (!m_bQuit)
			{
				m_oCondition.wait(lock, [this] { return m_bHasStep; });
				m_oStep();
				m_bHasStep = false;
				m_oCondition.notify_all();
			}
		}
		std::mutex m_oMutex;
		std::condition_variable m_oCondition;
		std::function<void()> m_oStep;
		bool m_bHasStep = false;
		bool m_bQuit = false;
		std::thread m_oThread;
	};
}

TEST(ContainersAlloc, CountsAreExactWhileThreadsHoldTheirShare)
{
	uint64_t const alloc = oCBasicAllocator::GetTotalAlloc(), dealloc = oCBasicAllocator::GetTotalDealloc();
	oCFreeAllocator* pool = oCFreeAllocator::GetOrRequest(1208);
	ASSERT_NE(pool, nullptr);
	void* kept = nullptr;
	{
		oCAllocLiveThread thread;
		thread.Run([&] {
			kept = oCBasicAllocator::Allocate(100, 8);
			oCBasicAllocator::Deallocate(oCBasicAllocator::Allocate(30, 8));
			void* objects[5];
			for (void*& o : objects)
				o = pool->Allocate();
			for (void* o : objects)
				pool->Deallocate(o); // into that thread's cache
		});
		// The living thread's counts and cached objects are in the figures.
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - alloc, 130u + 1208u * 16u + 56u);
		EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - dealloc, 30u);
		EXPECT_EQ(pool->GetObjectCount(), 16u);
		EXPECT_EQ(pool->GetFreeCount(), 16u);

		// Objects released on one thread are taken on another.
		void* here = pool->Allocate();
		EXPECT_EQ(pool->GetFreeCount(), 15u);
		thread.Run([&] { pool->Deallocate(here); });
		EXPECT_EQ(pool->GetFreeCount(), 16u);

		// Terminating the pool drops the thread's cached objects with their
		// block: claimed again, the pool hands out memory of a new block.
		pool->Terminate();
		EXPECT_EQ(pool->GetFreeCount(), 0u);
		ASSERT_EQ(oCFreeAllocator::GetOrRequest(1208), pool);
		thread.Run([&] {
			void* fresh = pool->Allocate();
			ASSERT_NE(fresh, nullptr);
			std::memset(fresh, 0x5A, 1208); // released memory would fail under the sanitizer
			pool->Deallocate(fresh);
		});
		EXPECT_EQ(pool->GetBlockCount(), 1u);
		EXPECT_EQ(pool->GetFreeCount(), pool->GetObjectCount());
	}
	// Ended, the thread handed its share back.
	EXPECT_EQ(pool->GetFreeCount(), pool->GetObjectCount());
	oCBasicAllocator::Deallocate(kept);
	pool->Terminate();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - oCBasicAllocator::GetTotalDealloc(), alloc - dealloc);
}

namespace
{
	struct oSBlockView
	{
		uint64_t size;
		uintptr_t system;
	};
	oSBlockView oReadHeader(void const* p)
	{
		uint64_t header[2];
		std::memcpy(header, static_cast<char const*>(p) - 16, 16);
		return {header[0], uintptr_t(header[1])};
	}
}

// Small blocks freed on a thread come back for its next requests of their
// size class, with a header written for the new request.
TEST(ContainersAlloc, FreedSmallBlocksAreReusedWithAFreshHeader)
{
	struct Case
	{
		size_t size, align, nextSize, nextAlign;
		int same; // 1: the second request reuses the first block, 0: it cannot, -1: either
	};
	Case const cases[] = {
		{40, 8, 33, 16, 1}, // both need 64 bytes with the header
		{33, 16, 48, 1, 1},
		{1, 1, 16, 4, 1},
		{1000, 16, 1008, 2, 1}, // the largest cached class
		{40, 8, 49, 8, 0},      // the next class: the first block stays cached
		{1009, 1, 1009, 1, -1}, // too large to be cached
		{24, 64, 24, 64, -1},   // filed by where the alignment placed it
		{100, 4096, 100, 4096, -1},
	};
	std::thread([&] {
		oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
		for (Case const& c : cases)
		{
			void* p = oCBasicAllocator::Allocate(c.size, c.align);
			ASSERT_NE(p, nullptr);
			std::memset(p, 0xA5, c.size);
			uintptr_t const system = oReadHeader(p).system;
			oCBasicAllocator::Deallocate(p);
			void* q = oCBasicAllocator::Allocate(c.nextSize, c.nextAlign);
			ASSERT_NE(q, nullptr);
			oSBlockView const h = oReadHeader(q);
			EXPECT_EQ(h.size, c.nextSize) << c.size << "/" << c.align;
			EXPECT_EQ(oCBasicAllocator::GetBlockSize(q), c.nextSize);
			EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % c.nextAlign, 0u);
			EXPECT_GE(reinterpret_cast<uintptr_t>(q), h.system + 16);
			EXPECT_LE(reinterpret_cast<uintptr_t>(q), h.system + c.nextAlign + 15);
			if (c.same >= 0)
			{
				EXPECT_EQ(h.system == system, c.same == 1) << c.size << "/" << c.align;
			}
			std::memset(q, 0x5A, c.nextSize); // all of it is usable
			oCBasicAllocator::Deallocate(q);
		}
	}).join();
}

// A line-placed block puts the byte asked for at the start of a cache line,
// stays 16-byte aligned, and comes back from the thread cache for the next
// request of its size wherever its data lay in it (a block filed by where
// it lay would miss that request and leave the cache churning).
TEST(ContainersAlloc, LinePlacedBlocksStartALineAtTheByteAskedFor)
{
	struct Case
	{
		size_t size, lineAt;
		bool cached; // the block's class is one the thread cache keeps
	} const cases[] = {
		{456, 80, true}, // a game object: its scene span starts at byte 80
		{1, 0, true},    // the data itself starts a line
		{24, 48, true},
		{100, 144, true}, // beyond the first line: only the offset within a line counts
		{960, 16, true},  // the largest cached class with the lead
		{961, 16, false}, // one byte more: straight from the system
		{5000, 32, false},
		{64, 8, true}, // no 16-byte aligned block puts byte 8 on a line: 16-byte alignment only
	};
	uint64_t const a = oCBasicAllocator::GetTotalAlloc(), d = oCBasicAllocator::GetTotalDealloc();
	uint64_t made = 0;
	std::thread([&] {
		oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
		for (Case const& c : cases)
		{
			char* p = static_cast<char*>(oCBasicAllocator::AllocateLineAt(c.size, c.lineAt));
			ASSERT_NE(p, nullptr);
			EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << c.size;
			if (c.lineAt % 16 == 0)
			{
				EXPECT_EQ((reinterpret_cast<uintptr_t>(p) + c.lineAt) % oCBasicAllocator::c_uCacheLine, 0u) << c.size << "@" << c.lineAt;
			}
			EXPECT_EQ(oCBasicAllocator::GetBlockSize(p), c.size);
			std::memset(p, 0xA5, c.size); // all of it is usable
			uintptr_t const system = oReadHeader(p).system & ~uintptr_t(15);
			oCBasicAllocator::Deallocate(p);
			// The same request again, then a plain one of the size.
			char* q = static_cast<char*>(oCBasicAllocator::AllocateLineAt(c.size, c.lineAt));
			ASSERT_NE(q, nullptr);
			if (c.cached && c.lineAt % 16 == 0)
			{
				EXPECT_EQ(oReadHeader(q).system & ~uintptr_t(15), system) << c.size << ": the freed block serves the next request";
			}
			std::memset(q, 0x5A, c.size);
			char* r = static_cast<char*>(oCBasicAllocator::Allocate(c.size, 16));
			ASSERT_NE(r, nullptr);
			std::memset(r, 0x11, c.size);
			for (size_t i = 0; i < c.size; i += 61)
				ASSERT_EQ(q[i], char(0x5A));
			oCBasicAllocator::Deallocate(r);
			// Reallocation keeps the contents (and 16-byte alignment only).
			char* moved = static_cast<char*>(oCBasicAllocator::Reallocate(q, c.size + 40, 16));
			ASSERT_NE(moved, nullptr);
			for (size_t i = 0; i < c.size; i += 61)
				ASSERT_EQ(moved[i], char(0x5A)) << c.size << " at " << i;
			std::memset(moved, 0x22, c.size + 40);
			oCBasicAllocator::Deallocate(moved);
			made += 4 * c.size + 40;
		}
	}).join();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - a, made);
	EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - d, made);
}

// Blocks made on one thread and freed on another go into the freeing
// thread's cache and serve it; every byte count stays exact.
TEST(ContainersAlloc, BlocksFreedOnOtherThreadsServeThem)
{
	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	uint64_t const alloc = oCBasicAllocator::GetTotalAlloc();
	size_t const sizes[] = {1, 24, 40, 100, 250, 600, 1000, 3000};
	constexpr int c_iThreads = 4, c_iRounds = 300, c_iBatch = 16;
	std::mutex lock;
	std::vector<void*> mailboxes[c_iThreads]; // blocks for thread i to check and free
	std::atomic<int> done{0};
	std::vector<std::thread> threads;
	for (int t = 0; t < c_iThreads; ++t)
		threads.emplace_back([&, t] {
			oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
			for (int round = 0; round < c_iRounds; ++round)
			{
				std::vector<void*> made;
				for (int i = 0; i < c_iBatch; ++i)
				{
					size_t const size = sizes[(round + i) % 8];
					unsigned char* p = static_cast<unsigned char*>(oCBasicAllocator::Allocate(size, size_t(1) << (i % 6)));
					ASSERT_NE(p, nullptr);
					std::memset(p, (t * 31 + i) & 0xFF, size);
					made.push_back(p);
				}
				std::vector<void*> received;
				{
					std::lock_guard<std::mutex> guard(lock);
					std::vector<void*>& next = mailboxes[(t + 1) % c_iThreads];
					next.insert(next.end(), made.begin(), made.end());
					received.swap(mailboxes[t]);
				}
				for (void* r : received)
				{
					unsigned char const* p = static_cast<unsigned char const*>(r);
					size_t const size = oCBasicAllocator::GetBlockSize(p);
					for (size_t k = 0; k < size; k += 7)
						ASSERT_EQ(p[k], p[0]);
					oCBasicAllocator::Deallocate(r);
				}
			}
			done.fetch_add(1);
		});
	for (std::thread& t : threads)
		t.join();
	ASSERT_EQ(done.load(), c_iThreads);
	for (std::vector<void*>& mailbox : mailboxes)
		for (void* p : mailbox)
			oCBasicAllocator::Deallocate(p);
	uint64_t made = 0;
	for (int round = 0; round < c_iRounds; ++round)
		for (int i = 0; i < c_iBatch; ++i)
			made += sizes[(round + i) % 8];
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - alloc, made * c_iThreads);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
}

// Reallocation in and out of the cached sizes, in place within a class and
// moved across classes and alignments, keeps contents and exact totals.
TEST(ContainersAlloc, ReallocationsAcrossCachedSizesKeepTotalsExact)
{
	struct Case
	{
		size_t from, align, to, newAlign;
	};
	Case const cases[] = {
		{20, 8, 27, 8}, // same class: the block stays
		{27, 8, 20, 8},
		{20, 8, 60, 8},     // next classes
		{1000, 16, 10, 16}, // largest cached class down to a small one
		{10, 4, 5000, 4},   // out of the cache
		{5000, 8, 100, 8},  // back into it
		{40, 16, 40, 64},   // same size, stricter alignment
		{100, 256, 90, 1},
		{2000, 1, 3000, 1},
	};
	uint64_t const a = oCBasicAllocator::GetTotalAlloc(), d = oCBasicAllocator::GetTotalDealloc();
	uint64_t expectAlloc = 0, expectDealloc = 0;
	std::thread([&] {
		oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
		for (int round = 0; round < 3; ++round) // later rounds reuse cached blocks
			for (Case const& c : cases)
			{
				unsigned char* p = static_cast<unsigned char*>(oCBasicAllocator::Allocate(c.from, c.align));
				ASSERT_NE(p, nullptr);
				for (size_t i = 0; i < c.from; ++i)
					p[i] = static_cast<unsigned char>(i * 13 + 5);
				unsigned char* q = static_cast<unsigned char*>(oCBasicAllocator::Reallocate(p, c.to, c.newAlign));
				ASSERT_NE(q, nullptr);
				EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % c.newAlign, 0u);
				EXPECT_EQ(oCBasicAllocator::GetBlockSize(q), c.to);
				size_t const keep = c.from < c.to ? c.from : c.to;
				for (size_t i = 0; i < keep; ++i)
					ASSERT_EQ(q[i], static_cast<unsigned char>(i * 13 + 5)) << c.from << "->" << c.to << " at " << i;
				std::memset(q, 0x11, c.to);
				oCBasicAllocator::Deallocate(q);
				expectAlloc += c.from + c.to;
				expectDealloc += c.from + c.to;
			}
	}).join();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - a, expectAlloc);
	EXPECT_EQ(oCBasicAllocator::GetTotalDealloc() - d, expectDealloc);
}

// A thread keeps at most its bound of cached blocks and gives them all back
// to the system when it ends.
TEST(ContainersAlloc, ThreadCacheIsBoundedAndReturnedAtThreadEnd)
{
	uint64_t const cachedBefore = oCBasicAllocator::GetCachedBytes();
	{
		oCAllocLiveThread thread;
		thread.Run([] {
			oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
			void* blocks[10];
			for (void*& b : blocks)
				b = oCBasicAllocator::Allocate(40, 8);
			for (void* b : blocks)
				oCBasicAllocator::Deallocate(b);
		});
		EXPECT_EQ(oCBasicAllocator::GetCachedBytes() - cachedBefore, 10u * 64u); // 40 bytes and the header: 64
		thread.Run([] { oCBasicAllocator::Deallocate(oCBasicAllocator::Allocate(40, 8)); });
		EXPECT_EQ(oCBasicAllocator::GetCachedBytes() - cachedBefore, 10u * 64u);

		size_t const count = 2 * oCBasicAllocator::c_uThreadCacheBytes / 512;
		thread.Run([count] {
			std::vector<void*> blocks(count);
			for (void*& b : blocks)
				b = oCBasicAllocator::Allocate(496, 16);
			for (void* b : blocks)
				oCBasicAllocator::Deallocate(b);
		});
		EXPECT_LE(oCBasicAllocator::GetCachedBytes() - cachedBefore, oCBasicAllocator::c_uThreadCacheBytes);
		EXPECT_GE(oCBasicAllocator::GetCachedBytes() - cachedBefore, oCBasicAllocator::c_uThreadCacheBytes - 512);

		// A lowered bound gives the blocks back at once and keeps none after.
		thread.Run([] {
			oCBasicAllocator::SetThreadCacheBytes(0);
			oCBasicAllocator::Deallocate(oCBasicAllocator::Allocate(40, 8));
		});
		EXPECT_EQ(oCBasicAllocator::GetCachedBytes(), cachedBefore);
	}
	EXPECT_EQ(oCBasicAllocator::GetCachedBytes(), cachedBefore);
}

#if defined(oTEST_ASAN)
// Under the sanitizer a cached block is as unaddressable as a freed one, and
// a block's bytes past its requested size stay unaddressable.
TEST(ContainersAlloc, CachedBlocksAreUnaddressableUnderTheSanitizer)
{
	std::thread([] {
		oCBasicAllocator::SetThreadCacheBytes(oCBasicAllocator::c_uThreadCacheBytes);
		char* p = static_cast<char*>(oCBasicAllocator::Allocate(40, 8));
		EXPECT_EQ(__asan_region_is_poisoned(p - 16, 56), nullptr);
		EXPECT_TRUE(__asan_address_is_poisoned(p + 40));
		oCBasicAllocator::Deallocate(p);
		EXPECT_EQ(__asan_region_is_poisoned(p - 8, 56), p - 8); // all but the link in front
		char* q = static_cast<char*>(oCBasicAllocator::Allocate(33, 16));
		ASSERT_EQ(q, p);
		EXPECT_EQ(__asan_region_is_poisoned(q - 16, 49), nullptr);
		EXPECT_TRUE(__asan_address_is_poisoned(q + 33));
		q = static_cast<char*>(oCBasicAllocator::Reallocate(q, 47, 16)); // same class, in place
		ASSERT_EQ(q, p);
		EXPECT_EQ(__asan_region_is_poisoned(q, 47), nullptr);
		EXPECT_TRUE(__asan_address_is_poisoned(q + 47));
		oCBasicAllocator::Deallocate(q);
	}).join();
}
#endif

TEST(ContainersAlloc, CopyBits)
{
	unsigned char const ones[2] = {0xFF, 0xFF};
	unsigned char d[2] = {0, 0};
	oMemCopyBits(d, 3, ones, 10);
	EXPECT_EQ(d[0], 0xF8);
	EXPECT_EQ(d[1], 0x1F);

	// Against a bit-by-bit model, both directions, with untouched bits kept.
	unsigned char src[8];
	for (int i = 0; i < 8; ++i)
		src[i] = static_cast<unsigned char>(0x5A ^ (i * 37));
	auto bit = [](unsigned char const* b, unsigned i) { return (b[i >> 3] >> (i & 7)) & 1; };
	for (unsigned offset = 0; offset < 12; ++offset)
		for (unsigned count = 0; count < 40; count += 3)
		{
			unsigned char to[8], from[8];
			std::memset(to, 0xC3, 8);
			std::memset(from, 0xC3, 8);
			oMemCopyBits(to, offset, src, count);
			oMemCopyBits(from, src, offset, count);
			for (unsigned i = 0; i < 64; ++i)
			{
				int const wantTo = (i >= offset && i < offset + count) ? bit(src, i - offset) : bit((unsigned char const*)"\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3", i);
				ASSERT_EQ(bit(to, i), wantTo) << offset << " " << count << " " << i;
				int const wantFrom = i < count ? bit(src, i + offset) : bit((unsigned char const*)"\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3", i);
				ASSERT_EQ(bit(from, i), wantFrom) << offset << " " << count << " " << i;
			}
		}
}

TEST(ContainersAlloc, NamesAndSystemMemory)
{
	struct Case
	{
		unsigned type;
		char const* name;
	};
	Case const containers[] = {{0, "Vector"}, {1, "Map"}, {2, "Free-list"}, {3, "String"}, {7, "Vector"}};
	for (Case const& c : containers)
		EXPECT_STREQ(oEContainer::GetName(c.type), c.name);
	Case const allocators[] = {{0, "Allocator"}, {1, "Basic"}, {2, "Stack"}};
	for (Case const& c : allocators)
		EXPECT_STREQ(oEAllocator::GetName(c.type), c.name);
	EXPECT_GT(oMemory::GetSystemTotalMemory(), uint64_t(64) << 20);
	unsigned char z[5] = {1, 2, 3, 4, 5};
	oMemZero(z, 4);
	EXPECT_EQ(z[3], 0);
	EXPECT_EQ(z[4], 5);
}

TEST(ContainersAlloc, TerminateAllKeepsPoolsWithLiveObjects)
{
	oCFreeAllocatorProxy idle(1304), busy(1312);
	idle.Deallocate(idle.Allocate());
	void* held = busy.Allocate();
	oCFreeAllocator* idlePool = idle.GetPool();
	oCFreeAllocator* busyPool = busy.GetPool();
	oCFreeAllocator::InitializeAll();
	EXPECT_TRUE(oCFreeAllocator::AllInitialized());
	oCFreeAllocator::TerminateAll();
	EXPECT_FALSE(oCFreeAllocator::AllInitialized());
	EXPECT_EQ(idlePool->GetObjectSize(), 0u);
	EXPECT_EQ(idlePool->GetBlockCount(), 0u);
	EXPECT_EQ(busyPool->GetObjectSize(), 1312u); // its object is still in use
	std::memset(held, 1, 1312);
	busy.Deallocate(held);
	// A proxy whose pool was released binds again on its next allocation.
	void* again = idle.Allocate();
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(idle.GetPool()->GetObjectSize(), 1304u);
	idle.Deallocate(again);
	oCFreeAllocator::InitializeAll();
	idle.GetPool()->Terminate();
	busyPool->Terminate();
}

// --- slabs -------------------------------------------------------------------

// Objects of one size are handed out one after the other from a boundary of
// their alignment; freed ones come back lowest address first, so a batch made
// after others were freed still lies in the order it is made.
TEST(ContainersAlloc, SlabObjectsLieSideBySideAndTheLowestFreeComesBackFirst)
{
	struct Case
	{
		size_t size, alignment, stride;
	} const cases[] = {{336, 16, 336}, {200, 64, 256}, {5, 1, 16}}; // alignments below 16 are raised
	for (Case const& c : cases)
	{
		SCOPED_TRACE(c.size);
		unsigned const live = oCSlabAllocator::GetLiveCount(c.size, c.alignment);
		std::vector<char*> made;
		for (int i = 0; i < 40; ++i)
			made.push_back(static_cast<char*>(oCSlabAllocator::Allocate(c.size, c.alignment)));
		for (size_t i = 0; i < made.size(); ++i)
		{
			ASSERT_TRUE(oCSlabAllocator::Owns(made[i]));
			EXPECT_EQ(reinterpret_cast<uintptr_t>(made[i]) % (c.alignment < 16 ? 16 : c.alignment), 0u);
			if (i)
			{
				EXPECT_EQ(made[i] - made[i - 1], ptrdiff_t(c.stride)); // no header between them
			}
			std::memset(made[i], int(i), c.size);
		}
		EXPECT_EQ(oCSlabAllocator::GetLiveCount(c.size, c.alignment), live + 40);
		unsigned const freeBefore = oCSlabAllocator::GetFreeCount(c.size, c.alignment);
		for (int i : {30, 7, 19, 8})
			oCSlabAllocator::Deallocate(made[size_t(i)]);
		EXPECT_EQ(oCSlabAllocator::GetFreeCount(c.size, c.alignment), freeBefore + 4);
		for (int i : {7, 8, 19, 30})
		{
			void* again = oCSlabAllocator::Allocate(c.size, c.alignment);
			EXPECT_EQ(again, made[size_t(i)]);
		}
		EXPECT_EQ(oCSlabAllocator::GetFreeCount(c.size, c.alignment), freeBefore);
		for (size_t i : {0, 6, 9, 18, 20, 29, 31, 39})
			EXPECT_EQ(made[i][c.size - 1], char(i)) << "an object never freed is left alone";
		for (char* p : made)
			oCSlabAllocator::Deallocate(p);
		EXPECT_EQ(oCSlabAllocator::GetLiveCount(c.size, c.alignment), live);
	}
}

// Thousands of frees in any order, then as many allocations: every free
// object comes back once, in address order, before the range goes on.
TEST(ContainersAlloc, SlabReusesEveryFreedObjectInAddressOrder)
{
	size_t const size = 1040;
	std::vector<char*> made;
	for (int i = 0; i < 5000; ++i) // past one committed step
		made.push_back(static_cast<char*>(oCSlabAllocator::Allocate(size, 16)));
	std::vector<char*> freed;
	for (size_t i = 0; i < made.size(); i += 1 + i % 3)
		freed.push_back(made[(i * 7919) % made.size()]);
	std::sort(freed.begin(), freed.end());
	freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
	std::vector<char*> order = freed;
	std::reverse(order.begin(), order.end());
	for (char* p : order)
		oCSlabAllocator::Deallocate(p);
	for (char* p : freed)
		EXPECT_EQ(oCSlabAllocator::Allocate(size, 16), p);
	char* next = static_cast<char*>(oCSlabAllocator::Allocate(size, 16));
	EXPECT_EQ(next, made.back() + size) << "the range goes on once no freed object is left";
	made.push_back(next);
	for (char* p : made)
		oCSlabAllocator::Deallocate(p);
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(size, 16), 0u);
	EXPECT_EQ(oCSlabAllocator::GetFreeCount(size, 16), unsigned(made.size()));
}

// Too large an object is a basic block; a basic block given to the slab's
// Deallocate goes back to the basic allocator, totals exact.
TEST(ContainersAlloc, SlabServesAndTakesBackBasicBlocks)
{
	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	void* large = oCSlabAllocator::Allocate(oCSlabAllocator::c_uMaxObjectBytes + 1, 16);
	ASSERT_NE(large, nullptr);
	EXPECT_FALSE(oCSlabAllocator::Owns(large));
	EXPECT_EQ(oCBasicAllocator::GetBlockSize(large), oCSlabAllocator::c_uMaxObjectBytes + 1);
	void* aligned = oCSlabAllocator::Allocate(64, 8192); // beyond any slab's alignment
	EXPECT_FALSE(oCSlabAllocator::Owns(aligned));
	EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 8192, 0u);
	void* basic = oCBasicAllocator::Allocate(336, 16);
	EXPECT_FALSE(oCSlabAllocator::Owns(basic));
	oCSlabAllocator::Deallocate(large);
	oCSlabAllocator::Deallocate(aligned);
	oCSlabAllocator::Deallocate(basic);
	oCSlabAllocator::Deallocate(nullptr);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
	EXPECT_FALSE(oCSlabAllocator::Owns(nullptr));
	int local = 0;
	EXPECT_FALSE(oCSlabAllocator::Owns(&local));
}

TEST(ContainersAlloc, SlabIsSafeUnderThreads)
{
	size_t const size = 592;
	unsigned const live = oCSlabAllocator::GetLiveCount(size, 16);
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; ++t)
		threads.emplace_back([t] {
			unsigned char* held[48];
			for (int round = 0; round < 200; ++round)
			{
				for (unsigned char*& h : held)
				{
					h = static_cast<unsigned char*>(oCSlabAllocator::Allocate(size, 16));
					ASSERT_TRUE(oCSlabAllocator::Owns(h));
					std::memset(h, t, size);
				}
				for (unsigned char* h : held)
					for (size_t k = 0; k < size; k += 61)
						ASSERT_EQ(h[k], t) << "an object handed to two threads";
				for (int i = 0; i < 48; i += 2) // every other one, then the rest
					oCSlabAllocator::Deallocate(held[i]);
				for (int i = 1; i < 48; i += 2)
					oCSlabAllocator::Deallocate(held[i]);
			}
		});
	for (std::thread& t : threads)
		t.join();
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(size, 16), live);
	EXPECT_LE(oCSlabAllocator::GetFreeCount(size, 16), 8u * 48u) << "freed objects are reused, not left behind";
}

namespace
{
	struct oSSlabBase
	{
		using oTClassAllocated = void;
		static void* operator new(size_t size) noexcept { return oCSlabAllocator::Allocate(size, 64); }
		static void operator delete(void* p) noexcept { oCSlabAllocator::Deallocate(p); }
		static void* operator new(size_t, void* p) noexcept { return p; }
		static void operator delete(void*, void*) noexcept {}
		virtual ~oSSlabBase() = default;
		int m_iValue = 1;
	};
	struct oSSlabDerived : oSSlabBase
	{
		explicit oSSlabDerived(int* destroyed) : m_pDestroyed(destroyed) {}
		~oSSlabDerived() override { ++*m_pDestroyed; }
		int* m_pDestroyed;
		char m_acMore[300] = {};
	};
}

// oNew and oDelete go through a class's own operators when it declares
// oTClassAllocated; deleting through a base pointer returns the object to the
// slab of its own size. One built in place in a basic block goes back there.
TEST(ContainersAlloc, ClassAllocatedObjectsGoThroughTheirOwnOperators)
{
	int destroyed = 0;
	unsigned const live = oCSlabAllocator::GetLiveCount(sizeof(oSSlabDerived), 64);
	oSSlabBase* a = oNew<oSSlabDerived>(&destroyed);
	oSSlabBase* b = oNew<oSSlabDerived>(&destroyed);
	ASSERT_TRUE(oCSlabAllocator::Owns(a));
	EXPECT_EQ(reinterpret_cast<char*>(b) - reinterpret_cast<char*>(a), ptrdiff_t((sizeof(oSSlabDerived) + 63) & ~size_t(63)));
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(sizeof(oSSlabDerived), 64), live + 2);
	oDelete(a);
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(sizeof(oSSlabDerived), 64), live + 1);
	oSSlabBase* c = oNew<oSSlabDerived>(&destroyed);
	EXPECT_EQ(c, a) << "the freed object is reused";
	oDelete(c);
	oDelete(b);
	EXPECT_EQ(destroyed, 3);
	oDelete(static_cast<oSSlabBase*>(nullptr));
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(sizeof(oSSlabDerived), 64), live);

	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	void* block = oCBasicAllocator::Allocate(sizeof(oSSlabDerived), alignof(oSSlabDerived));
	oSSlabBase* inPlace = new (block) oSSlabDerived(&destroyed);
	delete inPlace;
	EXPECT_EQ(destroyed, 4);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
}

#if defined(oTEST_ASAN)
// Under the sanitizer a free slab object is as unaddressable as a freed
// block, and one handed out again is addressable.
TEST(ContainersAlloc, FreeSlabObjectsAreUnaddressableUnderTheSanitizer)
{
	char* p = static_cast<char*>(oCSlabAllocator::Allocate(752, 16));
	char* q = static_cast<char*>(oCSlabAllocator::Allocate(752, 16));
	EXPECT_EQ(__asan_region_is_poisoned(p, 752), nullptr);
	EXPECT_TRUE(__asan_address_is_poisoned(q + 752)) << "not handed out yet";
	oCSlabAllocator::Deallocate(p);
	EXPECT_EQ(__asan_region_is_poisoned(p, 752), p);
	EXPECT_TRUE(__asan_address_is_poisoned(p + 751));
	char* again = static_cast<char*>(oCSlabAllocator::Allocate(752, 16));
	ASSERT_EQ(again, p);
	EXPECT_EQ(__asan_region_is_poisoned(again, 752), nullptr);
	oCSlabAllocator::Deallocate(again);
	oCSlabAllocator::Deallocate(q);
}
#endif

#include "Kernel/Containers/oMemoryStats.h"

TEST(ContainersAlloc, MemoryStatsTable)
{
	oCBasicMemoryStats& stats = oCBasicMemoryStats::GetInstance();
	ASSERT_TRUE(stats.IsAlive());
	ASSERT_GE(stats.GetCount(), 1u);
	EXPECT_TRUE(stats.GetValues()[0].m_sName == "<default>");
	EXPECT_EQ(stats.GetValues()[0].m_uAllocSizeMax, ~uint64_t(0));

	uint32_t const index = stats.RegisterId(0xC0A7A1, oCTStr<char>("Containers test"), 4096);
	ASSERT_NE(index, oCBasicMemoryStats::c_uInvalidIndex);
	EXPECT_EQ(stats._FindIndex(0xC0A7A1), index);
	EXPECT_EQ(stats._FindIndex(0xDEAD), oCBasicMemoryStats::c_uInvalidIndex);
	EXPECT_EQ(stats.RegisterId(0xC0A7A1, oCTStr<char>("again"), 1), oCBasicMemoryStats::c_uInvalidIndex);

	oCBasicMemoryStatValue const& v = stats.GetValues()[index];
	{
		oCBasicMemoryStatsTlsGuard guard(index);
		stats.Alloc(100);
		stats.Alloc(50);
		stats.Realloc(50, 20);
		stats.Dealloc(20);
	}
	EXPECT_EQ(v.m_uLiveCount, 1u);
	EXPECT_EQ(v.m_uBytes, 100u);
	stats.Dealloc(index, 500); // more than is in use: clamps at 0
	stats.Dealloc(index, 1);
	EXPECT_EQ(v.m_uBytes, 0u);
	EXPECT_EQ(v.m_uLiveCount, 0u);
	stats.Realloc(index, 10, 4); // bytes = max(0 + 4, 10) - 10
	EXPECT_EQ(v.m_uBytes, 0u);
	stats.FetchRecents(2);
	EXPECT_EQ(v.m_uAllocsPerPeriod, 1u);   // 2 allocations / 2
	EXPECT_EQ(v.m_uReallocsPerPeriod, 1u); // 2 / 2
	EXPECT_EQ(v.m_uDeallocsPerPeriod, 1u); // 3 / 2, truncated
	EXPECT_EQ(v.m_uAllocs, 0u);
	stats.Alloc(index, 1);
	stats.FetchRecents(0); // no division by zero: counts as one period
	EXPECT_EQ(v.m_uAllocsPerPeriod, 1u);
	stats.SetAllocSizeMax(index, 8);
	stats.SetAllocSizeMax(999, 8); // beyond the entries: ignored
	EXPECT_EQ(v.m_uAllocSizeMax, 8u);
	stats.SetIndexAllocValues(index, 0, 0);
}
