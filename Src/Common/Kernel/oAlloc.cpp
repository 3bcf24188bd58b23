#include "Kernel/oAlloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace
{
	// On cache lines of their own: every allocation on every thread adds to them.
	alignas(64) std::atomic<uint64_t> g_sTotalAlloc{0};
	alignas(64) std::atomic<uint64_t> g_sTotalDealloc{0};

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
		size_t a = 1;
		while (a < alignment && a != 0)
			a <<= 1;
		return a ? a : alignment;
	}

	inline bool oAllocSystemSize(size_t size, size_t alignment, size_t& out)
	{
		size_t const extra = alignment + 15;
		if (extra < alignment || size > SIZE_MAX - extra)
			return false;
		out = size + extra;
		return true;
	}

	inline char* oAllocPlace(void* system, size_t alignment)
	{
		uintptr_t const base = reinterpret_cast<uintptr_t>(system);
		return reinterpret_cast<char*>((base + alignment + 15) & ~static_cast<uintptr_t>(alignment - 1));
	}

	// The one mutex shared by every pool, usable during static initialisation.
	pthread_mutex_t g_oFreeAllocatorsProtect = PTHREAD_MUTEX_INITIALIZER;
	oCFreeAllocator g_aFreeAllocators[oCFreeAllocator::c_uMaxFreeAllocators];
	bool g_bFreeAllocatorsInitialized = false;
	bool g_bFreeAllocatorsOverflowReported = false;

	struct oCFreeAllocatorsLock
	{
		explicit oCFreeAllocatorsLock(bool lock) : m_bLock(lock)
		{
			if (m_bLock)
				pthread_mutex_lock(&g_oFreeAllocatorsProtect);
		}
		~oCFreeAllocatorsLock()
		{
			if (m_bLock)
				pthread_mutex_unlock(&g_oFreeAllocatorsProtect);
		}
		bool m_bLock;
	};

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

void* oCRealignAllocator::Allocate(size_t size, size_t alignment)
{
	alignment = oAllocFixAlign(alignment);
	size_t systemSize;
	if (!oAllocSystemSize(size, alignment, systemSize))
		return nullptr;
	void* system = std::malloc(systemSize);
	if (!system)
		return nullptr;
	char* p = oAllocPlace(system, alignment);
	oSAllocHeader* header = oAllocHeaderOf(p);
	header->m_uSize = size;
	header->m_pSystem = system;
	return p;
}

void* oCRealignAllocator::Reallocate(void* p, size_t newSize, size_t alignment)
{
	if (!p)
		return Allocate(newSize, alignment);
	alignment = oAllocFixAlign(alignment);
	oSAllocHeader* header = oAllocHeaderOf(p);
	size_t const oldSize = header->m_uSize;
	void* const oldSystem = header->m_pSystem;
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
		std::free(oAllocHeaderOf(p)->m_pSystem);
}

size_t oCRealignAllocator::GetBlockSize(void const* p)
{
	return p ? oAllocHeaderOf(p)->m_uSize : 0;
}

// --- Basic allocator --------------------------------------------------------

void* oCBasicAllocator::Allocate(size_t size, size_t alignment)
{
	void* p = oCRealignAllocator::Allocate(size, alignment);
	if (p)
		g_sTotalAlloc.fetch_add(size, std::memory_order_relaxed);
	return p;
}

void* oCBasicAllocator::Reallocate(void* p, size_t newSize, size_t alignment)
{
	size_t const oldSize = p ? oAllocHeaderOf(p)->m_uSize : 0;
	void* q = oCRealignAllocator::Reallocate(p, newSize, alignment);
	if (q)
	{
		g_sTotalDealloc.fetch_add(oldSize, std::memory_order_relaxed);
		g_sTotalAlloc.fetch_add(newSize, std::memory_order_relaxed);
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
	g_sTotalDealloc.fetch_add(oAllocHeaderOf(p)->m_uSize, std::memory_order_relaxed);
	oCRealignAllocator::Deallocate(p);
}

void oCBasicAllocator::Deallocate(void* p, size_t) { Deallocate(p); }
void oCBasicAllocator::Deallocate(void* p, size_t, size_t) { Deallocate(p); }

size_t oCBasicAllocator::GetBlockSize(void const* p) { return oCRealignAllocator::GetBlockSize(p); }
uint64_t oCBasicAllocator::GetTotalAlloc() { return g_sTotalAlloc.load(std::memory_order_relaxed); }
uint64_t oCBasicAllocator::GetTotalDealloc() { return g_sTotalDealloc.load(std::memory_order_relaxed); }

void oOutOfMemory(size_t size)
{
	std::fprintf(stderr, "Out of memory: %zu bytes requested\n", size);
	std::fflush(stderr);
	std::abort();
}

// --- Fixed-size pools -------------------------------------------------------

unsigned oCFreeAllocator::GetObjectsPerBlock(unsigned int size)
{
	unsigned n = size ? 1024u / size : 256u;
	if (n > 256)
		n = 256;
	if (n < 16)
		n = 16;
	return n;
}

oCFreeAllocator* oCFreeAllocator::GetOrRequest(unsigned int size)
{
	if (size < sizeof(void*))
		size = sizeof(void*);
	oCFreeAllocatorsLock lock(true);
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
	unsigned const n = GetObjectsPerBlock(m_uObjectSize);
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
	size_t const bytes = size_t(m_uObjectSize) * GetObjectsPerBlock(m_uObjectSize) + c_uFreeAllocatorBlockExtra;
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

void* oCFreeAllocator::Allocate()
{
	oCFreeAllocatorsLock lock(m_bLock);
	return _AllocateUnlocked();
}

void oCFreeAllocator::Deallocate(void* object)
{
	if (!object)
		return;
	oCFreeAllocatorsLock lock(m_bLock);
	_DeallocateUnlocked(object);
}

void oCFreeAllocator::Initialize(bool lock) { m_bLock = lock; }

void oCFreeAllocator::Terminate()
{
	oCFreeAllocatorsLock lock(m_bLock);
	_FreeBlocks();
}

void oCFreeAllocator::InitializeAll()
{
	oCFreeAllocatorsLock lock(true);
	for (oCFreeAllocator& pool : g_aFreeAllocators)
		pool.m_bLock = true;
	g_bFreeAllocatorsInitialized = true;
}

void oCFreeAllocator::TerminateAll()
{
	oCFreeAllocatorsLock lock(true);
	for (oCFreeAllocator& pool : g_aFreeAllocators)
	{
		if (pool.m_uObjectSize == 0)
			continue;
		// A pool whose objects are still alive (held by static containers that
		// are destroyed after the hooks stop) keeps its blocks: freeing them
		// would leave those objects in released memory.
		if (pool.m_uFreeCount != pool.m_uObjectCount)
			continue;
		pool._FreeBlocks();
	}
	g_bFreeAllocatorsInitialized = false;
	g_bFreeAllocatorsOverflowReported = false;
}

bool oCFreeAllocator::AllInitialized()
{
	oCFreeAllocatorsLock lock(true);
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
