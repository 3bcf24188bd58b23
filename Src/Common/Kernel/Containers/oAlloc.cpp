#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define oALLOC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oALLOC_ASAN 1
#endif
#endif
#if defined(oALLOC_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
	// A thread's cache of free objects of one pool: a list, newest first.
	struct oSPoolCache
	{
		void* m_pHead = nullptr;
		void* m_pTail = nullptr;
		std::atomic<unsigned> m_uCount{0}; // read by exact counts on other threads
		std::atomic<unsigned> m_uEpoch{0}; // the pool generation the objects belong to
	};

	// Small system blocks a thread keeps for reuse are sorted by size in
	// 16-byte classes: class k holds blocks of at least 16 k bytes.
	constexpr size_t c_uBlockClassMax = oCBasicAllocator::c_uCachedBlockMax;
	constexpr unsigned c_uBlockClasses = unsigned(c_uBlockClassMax / 16) + 1;

	// What a thread keeps of the allocator: its share of the totals, which
	// only it writes (no cache line shared between threads per call), its
	// cache of small system blocks and its pool caches. Constant-initialised
	// and trivially destructible, so it stays usable during static
	// destruction; when the thread ends, its counts go back to the shared
	// totals, its blocks to the system and its cached objects to the pools.
	struct oSThreadMemory
	{
		std::atomic<uint64_t> m_uAlloc{0};
		std::atomic<uint64_t> m_uDealloc{0};
		std::atomic<uint64_t> m_uCachedBytes{0};                               // read by GetCachedBytes on other threads
		void* m_apBlocks[c_uBlockClasses] = {};                                // per class, newest first; the link is in the block
		uint64_t m_uCacheLimit = oCBasicAllocator::c_uDefaultThreadCacheBytes; // 0 once the process exits
		oSPoolCache m_aCaches[oCFreeAllocator::c_uMaxFreeAllocators];
		oSThreadMemory* m_pNext = nullptr;
		oSThreadMemory* m_pPrev = nullptr;
		unsigned char m_uState = 0; // 0 not yet listed, 1 listed, 2 ended
	};
	static_assert(std::is_trivially_destructible_v<oSThreadMemory>);
	thread_local oSThreadMemory t_oThreadMemory;

	// The listed threads, and what ended threads counted (also what a thread
	// counts after its own state was handed back, in its last destructors).
	pthread_mutex_t g_oThreadsLock = PTHREAD_MUTEX_INITIALIZER;
	oSThreadMemory* g_pThreads = nullptr;
	std::atomic<uint64_t> g_sTotalAlloc{0};
	std::atomic<uint64_t> g_sTotalDealloc{0};
	pthread_key_t g_oThreadMemoryKey;
	pthread_once_t g_oThreadMemoryKeyOnce = PTHREAD_ONCE_INIT;

	void oThreadMemoryEnd(void* memory);

	void oThreadMemoryMakeKey()
	{
		pthread_key_create(&g_oThreadMemoryKey, &oThreadMemoryEnd);
	}

	__attribute__((noinline)) oSThreadMemory* oThreadMemoryList(oSThreadMemory* m)
	{
		if (m->m_uState == 2)
			return nullptr;
		pthread_once(&g_oThreadMemoryKeyOnce, &oThreadMemoryMakeKey);
		pthread_mutex_lock(&g_oThreadsLock);
		m->m_pPrev = nullptr;
		m->m_pNext = g_pThreads;
		if (g_pThreads)
			g_pThreads->m_pPrev = m;
		g_pThreads = m;
		m->m_uState = 1;
		pthread_mutex_unlock(&g_oThreadsLock);
		// The key's destructor hands the state back when the thread ends;
		// without it the state must not stay listed.
		if (pthread_setspecific(g_oThreadMemoryKey, m) != 0)
		{
			oThreadMemoryEnd(m);
			return nullptr;
		}
		return m;
	}

	// The calling thread's state; null once the thread has ended.
	inline oSThreadMemory* oThreadMemory()
	{
		oSThreadMemory* const m = &t_oThreadMemory;
		return __builtin_expect(m->m_uState == 1, 1) ? m : oThreadMemoryList(m);
	}

	inline void oThreadCount(std::atomic<uint64_t> oSThreadMemory::*counter, std::atomic<uint64_t>& shared, uint64_t bytes)
	{
		if (oSThreadMemory* const m = oThreadMemory())
		{
			std::atomic<uint64_t>& c = m->*counter;
			c.store(c.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed); // only this thread writes it
		}
		else
			shared.fetch_add(bytes, std::memory_order_relaxed);
	}

	uint64_t oThreadSum(std::atomic<uint64_t> oSThreadMemory::*counter, std::atomic<uint64_t> const& shared)
	{
		pthread_mutex_lock(&g_oThreadsLock);
		uint64_t total = shared.load(std::memory_order_relaxed);
		for (oSThreadMemory const* m = g_pThreads; m; m = m->m_pNext)
			total += (m->*counter).load(std::memory_order_relaxed);
		pthread_mutex_unlock(&g_oThreadsLock);
		return total;
	}

	struct oSAllocHeader
	{
		uint64_t m_uSize;
		void* m_pSystem;
	};
	static_assert(sizeof(oSAllocHeader) == 16, "the block header is 16 bytes");

	inline oSAllocHeader* oAllocHeaderOf(void const* p)
	{
		return reinterpret_cast<oSAllocHeader*>(const_cast<char*>(static_cast<char const*>(p)) - sizeof(oSAllocHeader));
	}

	inline size_t oAllocFixAlign(size_t alignment)
	{
		// Alignment is a power of two; anything else is raised to the next one.
		if (alignment <= 1)
			return 1;
		if ((alignment & (alignment - 1)) == 0)
			return alignment;
		size_t a = 1;
		while (a < alignment && a != 0)
			a <<= 1;
		return a ? a : alignment;
	}

	// System sizes are multiples of 16: a block whose data starts at offset o
	// then always holds at least round16(o + size) bytes, which is what the
	// block cache files it under.
	inline bool oAllocSystemSize(size_t size, size_t alignment, size_t& out)
	{
		size_t const extra = alignment + 30;
		if (extra < alignment || size > SIZE_MAX - extra)
			return false;
		out = (size + extra) & ~size_t(15);
		return true;
	}

	inline char* oAllocPlace(void* system, size_t alignment)
	{
		uintptr_t const base = reinterpret_cast<uintptr_t>(system);
		return reinterpret_cast<char*>((base + alignment + 15) & ~static_cast<uintptr_t>(alignment - 1));
	}

	// The table's mutex: claiming and releasing pools. Each pool has a lock
	// of its own for its list, and a generation that grows whenever its blocks
	// are freed, so that objects left in a thread's cache from before are
	// dropped, never handed out. Usable during static initialisation.
	pthread_mutex_t g_oFreeAllocatorsProtect = PTHREAD_MUTEX_INITIALIZER;
	oCFreeAllocator g_aFreeAllocators[oCFreeAllocator::c_uMaxFreeAllocators];
	bool g_bFreeAllocatorsInitialized = false;
	bool g_bFreeAllocatorsOverflowReported = false;

	struct alignas(64) oSPoolShared
	{
		pthread_mutex_t m_oLock = PTHREAD_MUTEX_INITIALIZER;
		std::atomic<unsigned> m_uEpoch{0};
		std::atomic<unsigned> m_uBatch{1}; // GetCacheBatch of the object size
	};
	oSPoolShared g_aPoolShared[oCFreeAllocator::c_uMaxFreeAllocators];

	class oCPoolLock
	{
	public:
		explicit oCPoolLock(pthread_mutex_t& mutex) : m_rMutex(mutex) { pthread_mutex_lock(&m_rMutex); }
		~oCPoolLock() { pthread_mutex_unlock(&m_rMutex); }
		oCPoolLock(oCPoolLock const&) = delete;
		oCPoolLock& operator=(oCPoolLock const&) = delete;

	private:
		pthread_mutex_t& m_rMutex;
	};

	// The pool's place in the table; -1 for a pool made outside it, which
	// goes without caches under the table's mutex.
	inline int oPoolIndex(oCFreeAllocator const* pool)
	{
		uintptr_t const p = reinterpret_cast<uintptr_t>(pool);
		uintptr_t const table = reinterpret_cast<uintptr_t>(g_aFreeAllocators);
		if (p < table || p >= table + sizeof(g_aFreeAllocators))
			return -1;
		return static_cast<int>((p - table) / sizeof(oCFreeAllocator));
	}

	inline pthread_mutex_t& oPoolMutex(int index)
	{
		return index < 0 ? g_oFreeAllocatorsProtect : g_aPoolShared[index].m_oLock;
	}

	constexpr size_t c_uFreeAllocatorBlockExtra = 56;

	inline void* oFreeLinkGet(void* object)
	{
		void* next;
		std::memcpy(&next, object, sizeof(next));
		return next;
	}
	inline void oFreeLinkSet(void* object, void* next) { std::memcpy(object, &next, sizeof(next)); }

	oCBasicMemoryManager g_oBasicMemoryManager;
}

// --- Realigned blocks -------------------------------------------------------

namespace
{
	static_assert(alignof(std::max_align_t) >= 16, "system blocks are 16-byte aligned");

	inline size_t oRound16(size_t bytes) { return (bytes + 15) & ~size_t(15); }

	// Distance from the system address to the data for an alignment: the
	// header alone when the system block's own alignment suffices.
	inline size_t oAllocLead(size_t alignment) { return alignment <= 16 ? 16 : alignment + 15; }

	// Under AddressSanitizer a block's bytes past the requested size stay
	// unaddressable, as they would be in an exact system block, and cached
	// blocks are unaddressable as freed ones are.
	inline void oAsanUse(void* system, size_t systemBytes, void const* p, size_t size)
	{
#if defined(oALLOC_ASAN)
		char* const s = static_cast<char*>(system);
		char const* const end = static_cast<char const*>(p) + size;
		ASAN_UNPOISON_MEMORY_REGION(s, size_t(end - s));
		ASAN_POISON_MEMORY_REGION(end, size_t(s + systemBytes - end));
#else
		(void)system, (void)systemBytes, (void)p, (void)size;
#endif
	}
	// The link to the next cached block stays addressable: the leak checker
	// follows no pointer in unaddressable memory. It lies in the header's
	// place, never in the data.
	inline void oAsanCache(void* system, size_t bytes)
	{
#if defined(oALLOC_ASAN)
		ASAN_POISON_MEMORY_REGION(static_cast<char*>(system) + sizeof(void*), bytes - sizeof(void*));
#else
		(void)system, (void)bytes;
#endif
	}
	inline void* oCachedLink(void* system) { return oFreeLinkGet(system); }

	// A line-placed block (AllocateLineAt) is filed by the thread cache under
	// the class it was taken from, round16(size + c_uLineLead), wherever its
	// data lies in it: the low bit of the header's system address says so
	// (system blocks are 16-byte aligned, so the bit is free).
	constexpr uintptr_t c_uLinePlacedBit = 1;
	// The header and up to 48 bytes before the data.
	constexpr size_t c_uLineLead = oCBasicAllocator::c_uCacheLine;
	inline void* oSystemOf(oSAllocHeader const* header)
	{
		return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(header->m_pSystem) & ~c_uLinePlacedBit);
	}
	inline bool oIsLinePlaced(oSAllocHeader const* header) { return (reinterpret_cast<uintptr_t>(header->m_pSystem) & c_uLinePlacedBit) != 0; }

	// Places a block of `size` in a system block of `systemBytes` and writes
	// its header.
	inline char* oAllocPut(void* system, size_t systemBytes, size_t alignment, size_t size)
	{
		char* const p = alignment <= 16 ? static_cast<char*>(system) + sizeof(oSAllocHeader) : oAllocPlace(system, alignment);
		oAsanUse(system, systemBytes, p, size);
		oSAllocHeader* header = oAllocHeaderOf(p);
		header->m_uSize = size;
		header->m_pSystem = system;
		return p;
	}

	// Any block: the system block holds the header and the data.
	inline void* oAllocRealigned(size_t size, size_t alignment)
	{
		size_t systemSize;
		if (!oAllocSystemSize(size, alignment, systemSize))
			return nullptr;
		if (alignment <= 16)
			systemSize = oRound16(size + 16);
		void* system = std::malloc(systemSize);
		if (!system)
			return nullptr;
		return oAllocPut(system, systemSize, alignment, size);
	}

	// The class of a cached block in need of `bytes` (a multiple of 16);
	// 0 when it is too large for the cache.
	inline unsigned oBlockClass(size_t bytes) { return bytes <= c_uBlockClassMax ? unsigned(bytes >> 4) : 0u; }

	// The class size a block with this header is filed under when freed; the
	// system block holds at least that many bytes (see oAllocSystemSize).
	inline size_t oBlockBytes(void const* p, oSAllocHeader const* header)
	{
		if (header->m_uSize > c_uBlockClassMax)
			return SIZE_MAX;
		if (oIsLinePlaced(header))
			return oRound16(header->m_uSize + c_uLineLead);
		size_t const offset = size_t(static_cast<char const*>(p) - static_cast<char const*>(header->m_pSystem));
		return oRound16(offset + header->m_uSize);
	}

	// A system block of `bytes` (a cached class) for the calling thread, from
	// its cache when it has one of the class.
	inline void* oTakeSmall(oSThreadMemory* m, size_t bytes)
	{
		unsigned const k = unsigned(bytes >> 4);
		void* system = m->m_apBlocks[k];
		if (!system)
			return std::malloc(bytes);
		m->m_apBlocks[k] = oCachedLink(system);
		m->m_uCachedBytes.store(m->m_uCachedBytes.load(std::memory_order_relaxed) - bytes, std::memory_order_relaxed);
		return system;
	}

	// A small block for the calling thread; `bytes` is round16(size + lead)
	// and fits the cache.
	inline void* oAllocSmall(oSThreadMemory* m, size_t size, size_t alignment, size_t bytes)
	{
		void* const system = oTakeSmall(m, bytes);
		if (!system)
			return nullptr;
		char* const p = oAllocPut(system, bytes, alignment, size);
		m->m_uAlloc.store(m->m_uAlloc.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
		return p;
	}

	// Keeps a small system block of `bytes` for reuse by the calling thread,
	// or returns it to the system when the thread's cache is full.
	inline void oFreeSmall(oSThreadMemory* m, void* system, size_t bytes)
	{
		uint64_t const cached = m->m_uCachedBytes.load(std::memory_order_relaxed) + bytes;
		if (cached > m->m_uCacheLimit)
		{
			std::free(system);
			return;
		}
		unsigned const k = unsigned(bytes >> 4);
		oFreeLinkSet(system, m->m_apBlocks[k]);
		m->m_apBlocks[k] = system;
		m->m_uCachedBytes.store(cached, std::memory_order_relaxed);
		oAsanCache(system, bytes);
	}

	// Returns every cached block of a thread to the system.
	void oFreeCachedBlocks(oSThreadMemory* m)
	{
		for (void*& head : m->m_apBlocks)
			while (void* system = head)
			{
				head = oCachedLink(system);
				std::free(system);
			}
		m->m_uCachedBytes.store(0, std::memory_order_relaxed);
	}

	// The thread that exits the process runs no thread-end hand-off: its
	// blocks go back to the system with the static objects of this file, and
	// what it frees afterwards, during the rest of static destruction, goes
	// back directly.
	std::atomic<bool> g_bCacheClosed{false};

	struct oSThreadCacheAtExit
	{
		~oSThreadCacheAtExit()
		{
			g_bCacheClosed.store(true, std::memory_order_relaxed);
			if (oSThreadMemory* const m = oThreadMemory())
			{
				m->m_uCacheLimit = 0;
				oFreeCachedBlocks(m);
			}
		}
	} g_oThreadCacheAtExit;
}

void* oCRealignAllocator::Allocate(size_t size, size_t alignment)
{
	return oAllocRealigned(size, oAllocFixAlign(alignment));
}

void* oCRealignAllocator::Reallocate(void* p, size_t newSize, size_t alignment)
{
	if (!p)
		return Allocate(newSize, alignment);
	alignment = oAllocFixAlign(alignment);
	oSAllocHeader* header = oAllocHeaderOf(p);
	size_t const oldSize = header->m_uSize;
	void* const oldSystem = oSystemOf(header);
	size_t const oldOffset = static_cast<char*>(p) - static_cast<char*>(oldSystem);
	size_t const keep = oldSize < newSize ? oldSize : newSize;
	size_t systemSize;
	if (!oAllocSystemSize(newSize, alignment, systemSize))
		return nullptr;

	if (oldOffset + keep <= systemSize)
	{
		// The system block can grow or shrink in place; the data then sits at
		// the old offset and moves only when the new alignment places it elsewhere.
		void* system = std::realloc(oldSystem, systemSize);
		if (!system)
			return nullptr;
		char* q = oAllocPlace(system, alignment);
		char* from = static_cast<char*>(system) + oldOffset;
		if (q != from)
			std::memmove(q, from, keep);
		oSAllocHeader* h = oAllocHeaderOf(q);
		h->m_uSize = newSize;
		h->m_pSystem = system;
		oAsanUse(system, systemSize, q, newSize);
		return q;
	}

	void* q = Allocate(newSize, alignment);
	if (!q)
		return nullptr;
	std::memcpy(q, p, keep);
	std::free(oldSystem);
	return q;
}

void oCRealignAllocator::Deallocate(void* p)
{
	if (p)
		std::free(oSystemOf(oAllocHeaderOf(p)));
}

size_t oCRealignAllocator::GetBlockSize(void const* p)
{
	return p ? oAllocHeaderOf(p)->m_uSize : 0;
}

// --- Basic allocator --------------------------------------------------------

// Small blocks (system sizes up to c_uCachedBlockMax) go through the calling
// thread's cache: a block freed on any thread is kept by that thread, up to
// c_uThreadCacheBytes, and reused for the next request of its class there.
// A request fits a class when its data, placed for the alignment, ends within
// the class size; the header is written anew on every reuse.

void* oCBasicAllocator::Allocate(size_t size, size_t alignment)
{
	oSThreadMemory* const m = oThreadMemory();
	// Up to 16 any alignment, raised to a power of two or not, is that of the
	// data right after the header.
	if (alignment <= 16 && size <= c_uBlockClassMax - 16 && m)
		return oAllocSmall(m, size, alignment, oRound16(size + 16));
	alignment = oAllocFixAlign(alignment);
	size_t const lead = oAllocLead(alignment);
	if (m && size <= c_uBlockClassMax && lead <= c_uBlockClassMax && oBlockClass(oRound16(size + lead)))
		return oAllocSmall(m, size, alignment, oRound16(size + lead));
	void* p = oAllocRealigned(size, alignment);
	if (p)
		oThreadCount(&oSThreadMemory::m_uAlloc, g_sTotalAlloc, size);
	return p;
}

void* oCBasicAllocator::AllocateLineAt(size_t size, size_t lineAt)
{
	size_t const at = lineAt % c_uCacheLine;
	if (at % 16 != 0)
		return Allocate(size, 16); // no 16-byte aligned block puts that byte on a line
	if (size > SIZE_MAX - c_uLineLead)
		return nullptr;
	size_t const bytes = oRound16(size + c_uLineLead);
	oSThreadMemory* const m = oThreadMemory();
	bool const cached = m && oBlockClass(bytes);
	void* const system = cached ? oTakeSmall(m, bytes) : std::malloc(bytes);
	if (!system)
		return nullptr;
	// The first place past the header whose byte at `at` starts a line: at
	// most 48 bytes further.
	uintptr_t const line = (reinterpret_cast<uintptr_t>(system) + sizeof(oSAllocHeader) + at + c_uCacheLine - 1) & ~uintptr_t(c_uCacheLine - 1);
	char* const p = reinterpret_cast<char*>(line - at);
	oAsanUse(system, bytes, p, size);
	oSAllocHeader* const header = oAllocHeaderOf(p);
	header->m_uSize = size;
	header->m_pSystem = cached ? reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(system) | c_uLinePlacedBit) : system;
	oThreadCount(&oSThreadMemory::m_uAlloc, g_sTotalAlloc, size);
	return p;
}

void* oCBasicAllocator::Reallocate(void* p, size_t newSize, size_t alignment)
{
	if (!p)
		return Allocate(newSize, alignment);
	alignment = oAllocFixAlign(alignment);
	oSAllocHeader* const header = oAllocHeaderOf(p);
	size_t const oldSize = header->m_uSize;
	size_t const lead = oAllocLead(alignment);
	if (newSize <= c_uBlockClassMax && lead <= c_uBlockClassMax && oBlockClass(oRound16(newSize + lead)))
	{
		size_t const oldBytes = oBlockBytes(p, header);
		size_t const offset = size_t(static_cast<char*>(p) - static_cast<char*>(oSystemOf(header)));
		// (A line-placed block is filed by its size: it always moves.)
		if (!oIsLinePlaced(header) && reinterpret_cast<uintptr_t>(p) % alignment == 0 && oRound16(offset + newSize) == oldBytes)
		{
			// Still the same class in the same place: only the size changes.
			header->m_uSize = newSize;
			oAsanUse(header->m_pSystem, oldBytes, p, newSize);
			oThreadCount(&oSThreadMemory::m_uDealloc, g_sTotalDealloc, oldSize);
			oThreadCount(&oSThreadMemory::m_uAlloc, g_sTotalAlloc, newSize);
			return p;
		}
		// A small block is moved: a copy of at most a class is cheaper than
		// growing a system block, and both blocks stay in the cache's classes.
		void* const q = Allocate(newSize, alignment);
		if (!q)
			return nullptr;
		std::memcpy(q, p, oldSize < newSize ? oldSize : newSize);
		Deallocate(p);
		return q;
	}
	void* q = oCRealignAllocator::Reallocate(p, newSize, alignment);
	if (q)
	{
		oThreadCount(&oSThreadMemory::m_uDealloc, g_sTotalDealloc, oldSize);
		oThreadCount(&oSThreadMemory::m_uAlloc, g_sTotalAlloc, newSize);
	}
	return q;
}

void* oCBasicAllocator::Reallocate(void* p, size_t, size_t newSize, size_t alignment)
{
	return Reallocate(p, newSize, alignment);
}

void oCBasicAllocator::Deallocate(void* p)
{
	if (!p)
		return;
	oSAllocHeader const* const header = oAllocHeaderOf(p);
	size_t const size = header->m_uSize;
	void* const system = oSystemOf(header);
	if (oSThreadMemory* const m = oThreadMemory())
	{
		m->m_uDealloc.store(m->m_uDealloc.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
		size_t const bytes = oBlockBytes(p, header);
		if (oBlockClass(bytes))
		{
			oFreeSmall(m, system, bytes);
			return;
		}
	}
	else
		g_sTotalDealloc.fetch_add(size, std::memory_order_relaxed);
	std::free(system);
}

void oCBasicAllocator::Deallocate(void* p, size_t) { Deallocate(p); }
void oCBasicAllocator::Deallocate(void* p, size_t, size_t) { Deallocate(p); }

size_t oCBasicAllocator::GetBlockSize(void const* p) { return oCRealignAllocator::GetBlockSize(p); }
uint64_t oCBasicAllocator::GetTotalAlloc() { return oThreadSum(&oSThreadMemory::m_uAlloc, g_sTotalAlloc); }
uint64_t oCBasicAllocator::GetTotalDealloc() { return oThreadSum(&oSThreadMemory::m_uDealloc, g_sTotalDealloc); }
void oCBasicAllocator::SetThreadCacheBytes(size_t bytes)
{
	oSThreadMemory* const m = oThreadMemory();
	if (!m || g_bCacheClosed.load(std::memory_order_relaxed))
		return;
	if (bytes > c_uThreadCacheBytes)
		bytes = c_uThreadCacheBytes;
	if (m->m_uCachedBytes.load(std::memory_order_relaxed) > bytes)
		oFreeCachedBlocks(m);
	m->m_uCacheLimit = bytes;
}

uint64_t oCBasicAllocator::GetCachedBytes()
{
	static std::atomic<uint64_t> const s_uNone{0}; // ended threads keep none
	return oThreadSum(&oSThreadMemory::m_uCachedBytes, s_uNone);
}

void oOutOfMemory(size_t size)
{
	std::fprintf(stderr, "Out of memory: %zu bytes requested\n", size);
	std::fflush(stderr);
	std::abort();
}

// --- Fixed-size pools -------------------------------------------------------

namespace
{
	// bytes / size objects, within [least, most]; the most for size 0.
	inline unsigned oPoolObjectsWithin(unsigned bytes, unsigned size, unsigned least, unsigned most)
	{
		unsigned const n = size ? bytes / size : most;
		return n > most ? most : n < least ? least
										   : n;
	}
}

unsigned oCFreeAllocator::GetObjectsPerBlock(unsigned int size)
{
	return oPoolObjectsWithin(1024u, size, 16u, 256u);
}

unsigned oCFreeAllocator::GetCacheBatch(unsigned int size)
{
	return oPoolObjectsWithin(2048u, size, 2u, 32u);
}

oCFreeAllocator* oCFreeAllocator::GetOrRequest(unsigned int size)
{
	if (size < sizeof(void*))
		size = sizeof(void*);
	oCPoolLock lock(g_oFreeAllocatorsProtect);
	oCFreeAllocator* freePool = nullptr;
	for (oCFreeAllocator& pool : g_aFreeAllocators)
	{
		if (pool.m_uObjectSize == size)
			return &pool;
		if (!freePool && pool.m_uObjectSize == 0)
			freePool = &pool;
	}
	if (freePool)
	{
		g_aPoolShared[oPoolIndex(freePool)].m_uBatch.store(GetCacheBatch(size), std::memory_order_relaxed);
		freePool->m_uObjectSize = size;
		return freePool;
	}
	if (!g_bFreeAllocatorsOverflowReported)
	{
		g_bFreeAllocatorsOverflowReported = true;
		std::fprintf(stderr, "oCFreeAllocator: all %u pools are in use; objects of %u bytes come from the basic allocator\n",
			c_uMaxFreeAllocators, size);
	}
	return nullptr;
}

bool oCFreeAllocator::_CreateBlock()
{
	if (m_uObjectSize == 0)
		return false;
	unsigned const n = GetBlockLength();
	size_t const bytes = size_t(m_uObjectSize) * n + c_uFreeAllocatorBlockExtra;
	char* raw = static_cast<char*>(oCBasicAllocator::Allocate(bytes, 4));
	if (!raw)
		return false;
	oSBlock* block = reinterpret_cast<oSBlock*>(raw);
	uintptr_t const start = reinterpret_cast<uintptr_t>(raw);
	char* first = reinterpret_cast<char*>((start + 16 + 31) & ~uintptr_t(31));
	block->m_pNext = m_pBlocks;
	block->m_pFirst = first;
	m_pBlocks = block;

	// Object 0 links to the old head, object k to object k - 1: a new block is
	// handed out from its last object to its first.
	void* previous = m_pFreeHead;
	for (unsigned k = 0; k < n; ++k)
	{
		char* object = first + size_t(k) * m_uObjectSize;
		oFreeLinkSet(object, previous);
		previous = object;
	}
	m_pFreeHead = previous;
	m_uFreeCount += n;
	m_uObjectCount += n;
	m_uBlockCount += 1;
	return true;
}

void oCFreeAllocator::_FreeBlocks()
{
	oSBlock* block = m_pBlocks;
	size_t const bytes = size_t(m_uObjectSize) * GetBlockLength() + c_uFreeAllocatorBlockExtra;
	while (block)
	{
		oSBlock* next = block->m_pNext;
		oCBasicAllocator::Deallocate(block, bytes);
		block = next;
	}
	m_pBlocks = nullptr;
	m_pFreeHead = nullptr;
	m_uFreeCount = 0;
	m_uObjectCount = 0;
	m_uBlockCount = 0;
	m_uObjectSize = 0;
	m_uObjectsPerBlock = 0;
}

void* oCFreeAllocator::_AllocateUnlocked()
{
	if (!m_pFreeHead && !_CreateBlock())
		return nullptr;
	void* object = m_pFreeHead;
	m_pFreeHead = oFreeLinkGet(object);
	--m_uFreeCount;
	return object;
}

void oCFreeAllocator::_DeallocateUnlocked(void* object)
{
	oFreeLinkSet(object, m_pFreeHead);
	m_pFreeHead = object;
	++m_uFreeCount;
}

// The thread caches, for the pools of the table. A cache is touched only by
// its thread; its count and generation are atomics so that exact counts can
// add them up from another thread. Lock order: the table's mutex, the thread
// list, a pool's lock.
struct oSFreeAllocatorAccess
{
	static void DropIfStale(oSPoolCache& cache, unsigned epoch)
	{
		if (cache.m_uEpoch.load(std::memory_order_relaxed) == epoch)
			return;
		// Its blocks were freed: the objects are gone with them.
		cache.m_pHead = cache.m_pTail = nullptr;
		cache.m_uCount.store(0, std::memory_order_relaxed);
		cache.m_uEpoch.store(epoch, std::memory_order_relaxed);
	}

	// Takes a batch from the pool's list (making a block when it is empty),
	// hands out its first object and caches the rest, in list order.
	static void* Refill(oCFreeAllocator& pool, int index, oSPoolCache& cache)
	{
		oCPoolLock lock(g_aPoolShared[index].m_oLock);
		DropIfStale(cache, g_aPoolShared[index].m_uEpoch.load(std::memory_order_relaxed));
		if (!pool.m_pFreeHead && !pool._CreateBlock())
			return nullptr;
		unsigned const batch = g_aPoolShared[index].m_uBatch.load(std::memory_order_relaxed);
		void* const first = pool.m_pFreeHead;
		void* last = first;
		unsigned taken = 1;
		for (void* next; taken < batch && (next = oFreeLinkGet(last)); ++taken)
			last = next;
		pool.m_pFreeHead = oFreeLinkGet(last);
		oFreeLinkSet(last, nullptr);
		pool.m_uFreeCount -= taken;
		cache.m_pHead = oFreeLinkGet(first);
		cache.m_pTail = cache.m_pHead ? last : nullptr;
		cache.m_uCount.store(taken - 1, std::memory_order_relaxed);
		return first;
	}

	// Keeps the newest batch and gives the older objects back, so that the
	// cache and the list below it still hand out the last released first.
	static void Spill(oCFreeAllocator& pool, int index, oSPoolCache& cache, unsigned count, unsigned keep)
	{
		void* last = cache.m_pHead;
		for (unsigned i = 1; i < keep; ++i)
			last = oFreeLinkGet(last);
		void* const older = oFreeLinkGet(last);
		oFreeLinkSet(last, nullptr);
		oCPoolLock lock(g_aPoolShared[index].m_oLock);
		oFreeLinkSet(cache.m_pTail, pool.m_pFreeHead);
		pool.m_pFreeHead = older;
		pool.m_uFreeCount += count - keep;
		cache.m_pTail = last;
		cache.m_uCount.store(keep, std::memory_order_relaxed);
	}

	// Gives every cached object of the pool back (a thread that ends).
	static void Flush(int index, oSPoolCache& cache)
	{
		if (cache.m_uCount.load(std::memory_order_relaxed) == 0)
			return;
		oCFreeAllocator& pool = g_aFreeAllocators[index];
		oCPoolLock lock(g_aPoolShared[index].m_oLock);
		if (cache.m_uEpoch.load(std::memory_order_relaxed) == g_aPoolShared[index].m_uEpoch.load(std::memory_order_relaxed))
		{
			oFreeLinkSet(cache.m_pTail, pool.m_pFreeHead);
			pool.m_pFreeHead = cache.m_pHead;
			pool.m_uFreeCount += cache.m_uCount.load(std::memory_order_relaxed);
		}
		cache.m_pHead = cache.m_pTail = nullptr;
		cache.m_uCount.store(0, std::memory_order_relaxed);
	}

	// Free objects of the pool in every thread's cache; with the thread list
	// and the pool's lock held.
	static unsigned Cached(int index)
	{
		unsigned const epoch = g_aPoolShared[index].m_uEpoch.load(std::memory_order_relaxed);
		unsigned cached = 0;
		for (oSThreadMemory const* m = g_pThreads; m; m = m->m_pNext)
			if (m->m_aCaches[index].m_uEpoch.load(std::memory_order_relaxed) == epoch)
				cached += m->m_aCaches[index].m_uCount.load(std::memory_order_relaxed);
		return cached;
	}

	// Frees the pool's blocks; objects cached from them are dropped when
	// their thread next looks. With the pool's lock held.
	static void FreeBlocks(oCFreeAllocator& pool, int index)
	{
		pool._FreeBlocks();
		if (index >= 0)
			g_aPoolShared[index].m_uEpoch.fetch_add(1, std::memory_order_release);
	}
};

namespace
{
	void oThreadMemoryEnd(void* memory)
	{
		oSThreadMemory* const m = static_cast<oSThreadMemory*>(memory);
		oFreeCachedBlocks(m);
		pthread_mutex_lock(&g_oThreadsLock);
		for (unsigned i = 0; i < oCFreeAllocator::c_uMaxFreeAllocators; ++i)
			oSFreeAllocatorAccess::Flush(static_cast<int>(i), m->m_aCaches[i]);
		g_sTotalAlloc.fetch_add(m->m_uAlloc.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
		g_sTotalDealloc.fetch_add(m->m_uDealloc.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
		if (m->m_uState == 1)
		{
			(m->m_pPrev ? m->m_pPrev->m_pNext : g_pThreads) = m->m_pNext;
			if (m->m_pNext)
				m->m_pNext->m_pPrev = m->m_pPrev;
		}
		m->m_uState = 2;
		pthread_mutex_unlock(&g_oThreadsLock);
	}
}

void* oCFreeAllocator::Allocate()
{
	if (!m_bLock)
		return _AllocateUnlocked();
	int const index = oPoolIndex(this);
	oSThreadMemory* const m = index < 0 ? nullptr : oThreadMemory();
	if (!m)
	{
		oCPoolLock lock(oPoolMutex(index));
		return _AllocateUnlocked();
	}
	oSPoolCache& cache = m->m_aCaches[index];
	unsigned const count = cache.m_uCount.load(std::memory_order_relaxed);
	if (count != 0 && cache.m_uEpoch.load(std::memory_order_relaxed) == g_aPoolShared[index].m_uEpoch.load(std::memory_order_acquire))
	{
		void* const object = cache.m_pHead;
		cache.m_pHead = oFreeLinkGet(object);
		if (!cache.m_pHead)
			cache.m_pTail = nullptr;
		cache.m_uCount.store(count - 1, std::memory_order_relaxed);
		return object;
	}
	return oSFreeAllocatorAccess::Refill(*this, index, cache);
}

void oCFreeAllocator::Deallocate(void* object)
{
	if (!object)
		return;
	if (!m_bLock)
	{
		_DeallocateUnlocked(object);
		return;
	}
	int const index = oPoolIndex(this);
	oSThreadMemory* const m = index < 0 ? nullptr : oThreadMemory();
	if (!m)
	{
		oCPoolLock lock(oPoolMutex(index));
		_DeallocateUnlocked(object);
		return;
	}
	oSPoolCache& cache = m->m_aCaches[index];
	oSFreeAllocatorAccess::DropIfStale(cache, g_aPoolShared[index].m_uEpoch.load(std::memory_order_acquire));
	oFreeLinkSet(object, cache.m_pHead);
	if (!cache.m_pHead)
		cache.m_pTail = object;
	cache.m_pHead = object;
	unsigned const count = cache.m_uCount.load(std::memory_order_relaxed) + 1;
	cache.m_uCount.store(count, std::memory_order_relaxed);
	unsigned const batch = g_aPoolShared[index].m_uBatch.load(std::memory_order_relaxed);
	if (count > 2 * batch)
		oSFreeAllocatorAccess::Spill(*this, index, cache, count, batch);
}

unsigned oCFreeAllocator::GetFreeCount() const
{
	int const index = oPoolIndex(this);
	if (index < 0)
	{
		oCPoolLock lock(g_oFreeAllocatorsProtect);
		return m_uFreeCount;
	}
	oCPoolLock threads(g_oThreadsLock);
	oCPoolLock lock(g_aPoolShared[index].m_oLock);
	return m_uFreeCount + oSFreeAllocatorAccess::Cached(index);
}

unsigned oCFreeAllocator::GetObjectCount() const
{
	oCPoolLock lock(oPoolMutex(oPoolIndex(this)));
	return m_uObjectCount;
}

unsigned oCFreeAllocator::GetBlockCount() const
{
	oCPoolLock lock(oPoolMutex(oPoolIndex(this)));
	return m_uBlockCount;
}

void oCFreeAllocator::Initialize(bool lock) { m_bLock = lock; }

void oCFreeAllocator::Initialize(bool lock, unsigned int objectSize, unsigned int objectsPerBlock)
{
	oASSERT(oPoolIndex(this) < 0 && m_pBlocks == nullptr);
	m_bLock = lock;
	m_uObjectSize = objectSize < sizeof(void*) ? unsigned(sizeof(void*)) : objectSize;
	m_uObjectsPerBlock = objectsPerBlock;
}

void oCFreeAllocator::Terminate()
{
	int const index = oPoolIndex(this);
	oCPoolLock table(g_oFreeAllocatorsProtect); // the size changes
	if (index < 0)
	{
		_FreeBlocks();
		return;
	}
	oCPoolLock lock(g_aPoolShared[index].m_oLock);
	oSFreeAllocatorAccess::FreeBlocks(*this, index);
}

void oCFreeAllocator::InitializeAll()
{
	oCPoolLock lock(g_oFreeAllocatorsProtect);
	for (oCFreeAllocator& pool : g_aFreeAllocators)
		pool.m_bLock = true;
	g_bFreeAllocatorsInitialized = true;
}

void oCFreeAllocator::TerminateAll()
{
	oCPoolLock table(g_oFreeAllocatorsProtect);
	oCPoolLock threads(g_oThreadsLock);
	for (unsigned i = 0; i < c_uMaxFreeAllocators; ++i)
	{
		oCFreeAllocator& pool = g_aFreeAllocators[i];
		if (pool.m_uObjectSize == 0)
			continue;
		oCPoolLock lock(g_aPoolShared[i].m_oLock);
		// A pool whose objects are still alive (held by static containers that
		// are destroyed after the hooks stop) keeps its blocks: freeing them
		// would leave those objects in released memory.
		if (pool.m_uFreeCount + oSFreeAllocatorAccess::Cached(static_cast<int>(i)) != pool.m_uObjectCount)
			continue;
		oSFreeAllocatorAccess::FreeBlocks(pool, static_cast<int>(i));
	}
	g_bFreeAllocatorsInitialized = false;
	g_bFreeAllocatorsOverflowReported = false;
}

bool oCFreeAllocator::AllInitialized()
{
	oCPoolLock lock(g_oFreeAllocatorsProtect);
	return g_bFreeAllocatorsInitialized;
}

void* oCFreeAllocatorProxy::Allocate()
{
	// A pool released by TerminateAll (or reclaimed for another size) is bound
	// again; it held none of this proxy's objects when it was released.
	if (m_pPool && m_pPool->GetObjectSize() != (m_uObjectSize < 8 ? 8 : m_uObjectSize))
		m_pPool = nullptr;
	if (!m_pPool && !m_bOverflow)
	{
		m_pPool = oCFreeAllocator::GetOrRequest(static_cast<unsigned>(m_uObjectSize));
		m_bOverflow = m_pPool == nullptr;
	}
	if (m_bOverflow)
		return oCBasicAllocator::Allocate(m_uObjectSize < 8 ? 8 : m_uObjectSize, 32); // as aligned as pool objects
	return m_pPool->Allocate();
}

void oCFreeAllocatorProxy::Deallocate(void* object)
{
	if (!object)
		return;
	if (m_bOverflow)
		oCBasicAllocator::Deallocate(object);
	else if (m_pPool)
		m_pPool->Deallocate(object);
}

// --- Slabs -------------------------------------------------------------------

namespace
{
	// One size and alignment: a reserved range whose objects are handed out in
	// address order up to m_pNext (committed up to m_pCommitted), and a map of
	// the freed ones below it, one bit an object with two summary levels (a
	// bit for each word of the level below), so that the lowest free object is
	// found in a bounded number of steps and reused first: objects made
	// together after others were freed still lie in the order they are made.
	// The range never moves once published, so Owns and Deallocate find the
	// class of an address without a lock.
	struct alignas(64) oSSlabClass
	{
		std::atomic<char*> m_pBase{nullptr}; // set last, when the class is ready
		size_t m_uStride = 0;
		size_t m_uAlign = 0;
		pthread_mutex_t m_oLock = PTHREAD_MUTEX_INITIALIZER;
		char* m_pNext = nullptr;
		char* m_pCommitted = nullptr;
		uint64_t* m_apFree[3] = {}; // objects, words of objects, words of those
		unsigned m_uFree = 0;
		unsigned m_uLive = 0;
	};

	oSSlabClass g_aSlabClasses[oCSlabAllocator::c_uMaxClasses];
	pthread_mutex_t g_oSlabTableLock = PTHREAD_MUTEX_INITIALIZER;
	bool g_bSlabReserveFailed = false; // no more reservations are tried

	inline size_t oSlabWords(size_t bits) { return (bits + 63) / 64; }

	inline oSSlabClass* oSlabClassOf(void const* p)
	{
		char const* const c = static_cast<char const*>(p);
		for (oSSlabClass& k : g_aSlabClasses)
		{
			char* const base = k.m_pBase.load(std::memory_order_acquire);
			if (!base)
				return nullptr; // classes are claimed in order
			if (c >= base && c < base + oCSlabAllocator::c_uReserveBytes)
				return &k;
		}
		return nullptr;
	}

	inline oSSlabClass* oSlabClassFind(size_t stride, size_t alignment)
	{
		for (oSSlabClass& k : g_aSlabClasses)
		{
			if (!k.m_pBase.load(std::memory_order_acquire))
				return nullptr;
			if (k.m_uStride == stride && k.m_uAlign == alignment)
				return &k;
		}
		return nullptr;
	}

	// The class of that stride, claimed with its range reserved when it is
	// new; null when the table is full or the system refuses the range.
	oSSlabClass* oSlabClassClaim(size_t stride, size_t alignment)
	{
		if (oSSlabClass* k = oSlabClassFind(stride, alignment))
			return k;
		oCPoolLock lock(g_oSlabTableLock);
		if (g_bSlabReserveFailed)
			return nullptr;
		for (oSSlabClass& k : g_aSlabClasses)
		{
			if (k.m_pBase.load(std::memory_order_relaxed))
			{
				if (k.m_uStride == stride && k.m_uAlign == alignment)
					return &k;
				continue;
			}
			// Address space only: nothing is committed before it is used. The
			// free map's pages are zero until first written.
			size_t const objects = oCSlabAllocator::c_uReserveBytes / stride;
			size_t const words[3] = {oSlabWords(objects), oSlabWords(oSlabWords(objects)), oSlabWords(oSlabWords(oSlabWords(objects)))};
			size_t const mapBytes = (words[0] + words[1] + words[2]) * sizeof(uint64_t);
			void* const range = mmap(nullptr, oCSlabAllocator::c_uReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
			void* const map = range == MAP_FAILED ? MAP_FAILED
												  : mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
			if (map == MAP_FAILED)
			{
				if (range != MAP_FAILED)
					munmap(range, oCSlabAllocator::c_uReserveBytes);
				g_bSlabReserveFailed = true;
				return nullptr;
			}
#if defined(oALLOC_ASAN)
			// The leak checker does not look into mapped memory by itself:
			// live objects hold pointers to blocks of the basic allocator.
			__lsan_register_root_region(range, oCSlabAllocator::c_uReserveBytes);
#endif
			k.m_uStride = stride;
			k.m_uAlign = alignment;
			k.m_pNext = k.m_pCommitted = static_cast<char*>(range);
			k.m_apFree[0] = static_cast<uint64_t*>(map);
			k.m_apFree[1] = k.m_apFree[0] + words[0];
			k.m_apFree[2] = k.m_apFree[1] + words[1];
			k.m_pBase.store(static_cast<char*>(range), std::memory_order_release);
			return &k;
		}
		return nullptr;
	}

	// The free map, with the class's lock held: marks object i free / taken.
	void oSlabMarkFree(oSSlabClass& k, size_t i)
	{
		for (unsigned level = 0; level < 3; ++level, i /= 64)
		{
			uint64_t& word = k.m_apFree[level][i / 64];
			bool const wasEmpty = word == 0;
			word |= uint64_t(1) << (i % 64);
			if (!wasEmpty)
				break; // the levels above have it already
		}
	}
	void oSlabMarkTaken(oSSlabClass& k, size_t i)
	{
		for (unsigned level = 0; level < 3; ++level, i /= 64)
		{
			uint64_t& word = k.m_apFree[level][i / 64];
			word &= ~(uint64_t(1) << (i % 64));
			if (word != 0)
				break; // still free objects under the level above's bit
		}
	}
	// The lowest free object's index; with at least one free.
	size_t oSlabLowestFree(oSSlabClass const& k, size_t made)
	{
		size_t const top = oSlabWords(oSlabWords(oSlabWords(made)));
		size_t w = 0;
		while (k.m_apFree[2][w] == 0 && w + 1 < top)
			++w;
		size_t i = w * 64 + size_t(__builtin_ctzll(k.m_apFree[2][w]));
		i = i * 64 + size_t(__builtin_ctzll(k.m_apFree[1][i]));
		return i * 64 + size_t(__builtin_ctzll(k.m_apFree[0][i]));
	}

	// The next object of the class; with its lock held.
	void* oSlabTake(oSSlabClass& k)
	{
		char* const base = k.m_pBase.load(std::memory_order_relaxed);
		if (k.m_uFree)
		{
			size_t const i = oSlabLowestFree(k, size_t(k.m_pNext - base) / k.m_uStride);
			oSlabMarkTaken(k, i);
			--k.m_uFree;
			char* const object = base + i * k.m_uStride;
#if defined(oALLOC_ASAN)
			ASAN_UNPOISON_MEMORY_REGION(object, k.m_uStride);
#endif
			return object;
		}
		if (size_t(k.m_pNext - base) + k.m_uStride > oCSlabAllocator::c_uReserveBytes)
			return nullptr;
		if (k.m_pNext + k.m_uStride > k.m_pCommitted)
		{
			size_t const left = oCSlabAllocator::c_uReserveBytes - size_t(k.m_pCommitted - base);
			size_t const step = left < oCSlabAllocator::c_uCommitBytes ? left : oCSlabAllocator::c_uCommitBytes;
			if (mprotect(k.m_pCommitted, step, PROT_READ | PROT_WRITE) != 0)
				return nullptr;
#if defined(oALLOC_ASAN)
			ASAN_POISON_MEMORY_REGION(k.m_pCommitted, step); // not handed out yet
#endif
			k.m_pCommitted += step;
		}
		char* const object = k.m_pNext;
		k.m_pNext += k.m_uStride;
#if defined(oALLOC_ASAN)
		ASAN_UNPOISON_MEMORY_REGION(object, k.m_uStride);
#endif
		return object;
	}
}

namespace
{
	// The stride of the class for objects of that size and alignment, the
	// alignment raised to what classes use; SIZE_MAX past the largest object.
	// A stride is a multiple of the alignment, so an alignment above the
	// largest object never gets a class.
	size_t oSlabStride(size_t size, size_t& alignment)
	{
		alignment = oAllocFixAlign(alignment);
		if (alignment < 16)
			alignment = 16;
		return size <= oCSlabAllocator::c_uMaxObjectBytes ? ((size ? size : 1) + alignment - 1) & ~(alignment - 1) : SIZE_MAX;
	}
}

void* oCSlabAllocator::Allocate(size_t size, size_t alignment)
{
	size_t const stride = oSlabStride(size, alignment);
	if (oSSlabClass* const k = stride <= c_uMaxObjectBytes ? oSlabClassClaim(stride, alignment) : nullptr)
	{
		oCPoolLock lock(k->m_oLock);
		if (void* const object = oSlabTake(*k))
		{
			++k->m_uLive;
			return object;
		}
	}
	return oCBasicAllocator::Allocate(size, alignment);
}

void oCSlabAllocator::Deallocate(void* p)
{
	if (!p)
		return;
	oSSlabClass* const k = oSlabClassOf(p);
	if (!k)
	{
		oCBasicAllocator::Deallocate(p);
		return;
	}
	char* const base = k->m_pBase.load(std::memory_order_relaxed);
	oCPoolLock lock(k->m_oLock);
#if defined(oALLOC_ASAN)
	ASAN_POISON_MEMORY_REGION(p, k->m_uStride);
#endif
	oSlabMarkFree(*k, size_t(static_cast<char*>(p) - base) / k->m_uStride);
	++k->m_uFree;
	--k->m_uLive;
}

bool oCSlabAllocator::Owns(void const* p) { return p && oSlabClassOf(p) != nullptr; }

namespace
{
	// A count of the class for that size and alignment (0 when there is none).
	unsigned oSlabCount(size_t size, size_t alignment, unsigned oSSlabClass::*count)
	{
		size_t const stride = oSlabStride(size, alignment);
		oSSlabClass* const k = stride <= oCSlabAllocator::c_uMaxObjectBytes ? oSlabClassFind(stride, alignment) : nullptr;
		if (!k)
			return 0;
		oCPoolLock lock(k->m_oLock);
		return k->*count;
	}
}

unsigned oCSlabAllocator::GetLiveCount(size_t size, size_t alignment) { return oSlabCount(size, alignment, &oSSlabClass::m_uLive); }

unsigned oCSlabAllocator::GetFreeCount(size_t size, size_t alignment) { return oSlabCount(size, alignment, &oSSlabClass::m_uFree); }

// --- Memory manager ---------------------------------------------------------

void* oCBasicMemoryManager::Allocate(size_t size, size_t alignment) { return oCBasicAllocator::Allocate(size, alignment); }
void* oCBasicMemoryManager::Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment)
{
	return oCBasicAllocator::Reallocate(p, oldSize, newSize, alignment);
}
void oCBasicMemoryManager::Deallocate(void* p) { oCBasicAllocator::Deallocate(p); }
void oCBasicMemoryManager::Deallocate(void* p, size_t size) { oCBasicAllocator::Deallocate(p, size); }
void oCBasicMemoryManager::Deallocate(void* p, size_t size, size_t alignment) { oCBasicAllocator::Deallocate(p, size, alignment); }

oIMemoryManager& oIMemoryManager::GetBasic() { return g_oBasicMemoryManager; }

// --- Memory functions -------------------------------------------------------

void oMemCopyBits(void* destination, unsigned int destinationBit, void const* source, unsigned int bitCount)
{
	unsigned char* d = static_cast<unsigned char*>(destination);
	unsigned char const* s = static_cast<unsigned char const*>(source);
	if ((destinationBit & 7) == 0)
	{
		// Byte-aligned destination: whole bytes, then the tail.
		unsigned char* dd = d + (destinationBit >> 3);
		unsigned const bytes = bitCount >> 3;
		std::memmove(dd, s, bytes);
		unsigned const rest = bitCount & 7;
		if (rest)
		{
			unsigned char const mask = static_cast<unsigned char>((1u << rest) - 1);
			dd[bytes] = static_cast<unsigned char>((dd[bytes] & ~mask) | (s[bytes] & mask));
		}
		return;
	}
	for (unsigned i = 0; i < bitCount; ++i)
	{
		unsigned const db = destinationBit + i;
		unsigned char const bit = static_cast<unsigned char>((s[i >> 3] >> (i & 7)) & 1);
		unsigned char& byte = d[db >> 3];
		byte = static_cast<unsigned char>((byte & ~(1u << (db & 7))) | (bit << (db & 7)));
	}
}

void oMemCopyBits(void* destination, void const* source, unsigned int sourceBit, unsigned int bitCount)
{
	unsigned char* d = static_cast<unsigned char*>(destination);
	unsigned char const* s = static_cast<unsigned char const*>(source);
	if ((sourceBit & 7) == 0)
	{
		oMemCopyBits(destination, 0, s + (sourceBit >> 3), bitCount);
		return;
	}
	for (unsigned i = 0; i < bitCount; ++i)
	{
		unsigned const sb = sourceBit + i;
		unsigned char const bit = static_cast<unsigned char>((s[sb >> 3] >> (sb & 7)) & 1);
		unsigned char& byte = d[i >> 3];
		byte = static_cast<unsigned char>((byte & ~(1u << (i & 7))) | (bit << (i & 7)));
	}
}

void oMemZero(void* p, size_t size)
{
	if (size)
		std::memset(p, 0, size);
}

void* _oCrtMalloc(size_t size) { return std::malloc(size); }
void _oCrtFree(void* p) { std::free(p); }

uint64_t oMemory::GetSystemTotalMemory()
{
	long const pages = sysconf(_SC_PHYS_PAGES);
	long const pageSize = sysconf(_SC_PAGESIZE);
	if (pages <= 0 || pageSize <= 0)
		return 0;
	return uint64_t(pages) * uint64_t(pageSize);
}

char const* oEContainer::GetName(unsigned int type)
{
	switch (type)
	{
	case Map: return "Map";
	case FreeList: return "Free-list";
	case String: return "String";
	default: return "Vector";
	}
}

char const* oEAllocator::GetName(unsigned int type)
{
	switch (type)
	{
	case Allocator: return "Allocator";
	case Basic: return "Basic";
	case Stack: return "Stack";
	default: return "";
	}
}
