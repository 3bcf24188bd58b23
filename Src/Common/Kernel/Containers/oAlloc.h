#pragma once
// Engine memory: the basic allocator every container, string and engine object
// goes through, the fixed-size pools for small objects created and destroyed
// often, the memory-manager interface and a few raw memory helpers.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// Every block carries a 16-byte header in front of the returned address:
// { requested size (64 bits); system address }. Any power-of-two alignment is
// served. The allocator may be called from any thread: each thread counts its
// own allocated and freed bytes, and the totals add them up when read. Small
// system blocks freed on a thread are kept by that thread for its next
// requests of their size, up to a bound; they go back to the system when the
// thread ends.
class oCBasicAllocator
{
public:
	// System blocks of at most this many bytes (header and alignment
	// included) are cached, in 16-byte size classes.
	static constexpr size_t c_uCachedBlockMax = 1024;
	// The most bytes of system blocks one thread keeps cached.
	static constexpr size_t c_uThreadCacheBytes = size_t(1024) << 10;
	// A thread's bound when it starts: c_uThreadCacheBytes, and 0 under
	// AddressSanitizer, whose quarantine must see every freed block (a block
	// reused at once would hide a later use after free).
#if defined(__SANITIZE_ADDRESS__)
	static constexpr size_t c_uDefaultThreadCacheBytes = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
	static constexpr size_t c_uDefaultThreadCacheBytes = 0;
#else
	static constexpr size_t c_uDefaultThreadCacheBytes = c_uThreadCacheBytes;
#endif
#else
	static constexpr size_t c_uDefaultThreadCacheBytes = c_uThreadCacheBytes;
#endif

	// Returns null when the system allocator fails (or the size overflows).
	static void* Allocate(size_t size, size_t alignment);
	// The processors' cache line, in bytes.
	static constexpr size_t c_uCacheLine = 64;
	// A 16-byte aligned block whose byte at lineAt (a multiple of 16) starts a
	// cache line, for objects whose hottest bytes lie at a fixed offset: up to
	// c_uCacheLine bytes of header and lead instead of 16. Freed and sized as
	// any block; Reallocate keeps the alignment it is given only.
	static void* AllocateLineAt(size_t size, size_t lineAt);
	// Keeps the first min(old, new) bytes; the old block is gone on success and
	// untouched when null is returned. A null pointer allocates.
	static void* Reallocate(void* p, size_t newSize, size_t alignment);
	static void* Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment);
	// Null is ignored. Size and alignment are not needed: the header has them.
	static void Deallocate(void* p);
	static void Deallocate(void* p, size_t size);
	static void Deallocate(void* p, size_t size, size_t alignment);

	// Requested size recorded in the block's header.
	static size_t GetBlockSize(void const* p);

	static uint64_t GetTotalAlloc();
	static uint64_t GetTotalDealloc();
	static uint64_t GetBytesInUse() { return GetTotalAlloc() - GetTotalDealloc(); }
	// Bytes of system blocks the living threads hold in their caches.
	static uint64_t GetCachedBytes();
	// Sets the calling thread's bound, at most c_uThreadCacheBytes (the
	// cache's own tests raise it under the sanitizer); lowering it returns
	// the thread's cached blocks to the system. Ignored once the process
	// exits.
	static void SetThreadCacheBytes(size_t bytes);

	// A scoped block, allocated on construction and freed on destruction.
	class oCGuard
	{
	public:
		oCGuard(size_t size, size_t alignment) : m_pData(Allocate(size, alignment)), m_uSize(size), m_uAlign(alignment) {}
		~oCGuard() { Deallocate(m_pData, m_uSize, m_uAlign); }
		oCGuard(oCGuard const&) = delete;
		oCGuard& operator=(oCGuard const&) = delete;
		void* GetData() const { return m_pData; }
		size_t GetSize() const { return m_uSize; }

	private:
		void* m_pData;
		size_t m_uSize;
		size_t m_uAlign;
	};
};

// The realignment scheme used by oCBasicAllocator, for code that wants its own
// totals-free aligned blocks.
class oCRealignAllocator
{
public:
	static void* Allocate(size_t size, size_t alignment);
	static void* Reallocate(void* p, size_t newSize, size_t alignment);
	static void Deallocate(void* p);
	static size_t GetBlockSize(void const* p);
};

// Objects that are made in numbers and walked in the order they were made
// (scene-graph nodes, every frame) sit side by side: objects of one size and
// alignment share one reserved range of address space, in the order they are
// made, with no header between them, committed as it fills; a freed object is
// handed out again first (last freed first). The range is reserved once and
// never returned; its bytes are not in the basic allocator's totals. Any
// thread may call; each size has a lock of its own. A class opts in with a
// class-level operator new and delete pair that calls Allocate and Deallocate
// and declares oTClassAllocated, so that oNew and oDelete go through them.
// Under AddressSanitizer free objects are unaddressable.
class oCSlabAllocator
{
public:
	// Sizes (each a class of its own) the table holds, the largest object
	// served and the address space one size reserves.
	static constexpr unsigned c_uMaxClasses = 8;
	static constexpr size_t c_uMaxObjectBytes = 4096;
	static constexpr size_t c_uReserveBytes = size_t(1) << 30;
	// Bytes committed at a time.
	static constexpr size_t c_uCommitBytes = size_t(1) << 20;

	// An object of size bytes rounded up to the alignment (a power of two up
	// to 4096, at least 16), placed at a multiple of that. A larger object,
	// a ninth size, a full range or a failed reservation get a basic
	// allocator block instead. Null when memory runs out.
	static void* Allocate(size_t size, size_t alignment);
	// Null is ignored. Any block from Allocate, and any other block of the
	// basic allocator (an object constructed in place in one), which goes
	// back there.
	static void Deallocate(void* p);
	// Whether p lies in a range of this allocator.
	static bool Owns(void const* p);
	// Objects handed out and not freed, and free objects waiting for reuse,
	// for the class of that size and alignment (0 when there is none).
	static unsigned GetLiveCount(size_t size, size_t alignment);
	static unsigned GetFreeCount(size_t size, size_t alignment);
};

// Creates and destroys engine objects through the basic allocator, or through
// the class's own operator new and delete when it declares oTClassAllocated
// (deleting through a base pointer then reaches the operator of the object's
// own class, with its size).
template <class T>
concept oCClassAllocated = requires
{
	typename T::oTClassAllocated;
};

// A class whose hottest bytes lie at a fixed offset from the start of its
// objects declares `static constexpr size_t c_uAllocLineAt = offset;` (a
// multiple of 16): oNew and the reflected creation of its objects place each
// one with oCBasicAllocator::AllocateLineAt, so that those bytes start a
// cache line. A derived class inherits it (with the same offset when the
// declaring class is its first base).
template <class T>
concept oCLinePlaced = requires
{
	size_t(T::c_uAllocLineAt);
};

// Allocates for one object of T: the line placement it asks for, else its
// alignment.
template <class T>
inline void* oAllocateFor()
{
	if constexpr (oCLinePlaced<T>)
	{
		static_assert(T::c_uAllocLineAt % 16 == 0 && alignof(T) <= 16, "a line-placed object is 16-byte aligned");
		return oCBasicAllocator::AllocateLineAt(sizeof(T), T::c_uAllocLineAt);
	}
	else
		return oCBasicAllocator::Allocate(sizeof(T), alignof(T));
}

template <class T, class... Args>
inline T* oNew(Args&&... args)
{
	if constexpr (oCClassAllocated<T>)
		return new T(std::forward<Args>(args)...); // a null-returning operator: no constructor on failure
	else
	{
		void* p = oAllocateFor<T>();
		return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
	}
}
template <class T>
inline void oDelete(T* p)
{
	if constexpr (oCClassAllocated<T>)
		delete p;
	else if (p)
	{
		p->~T();
		oCBasicAllocator::Deallocate(const_cast<void*>(static_cast<void const volatile*>(p)));
	}
}

// Called by containers that cannot report an allocation failure: prints the
// request and aborts.
[[noreturn]] void oOutOfMemory(size_t size);

// A pool of fixed-size objects. Up to c_uMaxFreeAllocators pools exist, one per
// object size, in one table. Each pool has a lock of its own, taken only when a
// thread's small cache of free objects of that pool runs empty or full: objects
// released on a thread come back on that thread, last released first. Objects
// are never returned to the basic allocator one by one: blocks stay until the
// pool is terminated.
class oCFreeAllocator
{
public:
	static constexpr unsigned c_uMaxFreeAllocators = 32;

	// The pool for that object size (sizes below 8 are raised to 8, the free
	// link lives in the object). Null when all pools hold other sizes.
	static oCFreeAllocator* GetOrRequest(unsigned int size);

	// Null when the pool is unclaimed (object size 0) or memory runs out.
	void* Allocate();
	void Deallocate(void* object);

	// Without locking the pool serves one thread only, with no cache.
	void Initialize(bool lock);
	// A pool outside the table, owned by one object: its object size and
	// the objects of each block (0: GetObjectsPerBlock). Only before its
	// first allocation; its owner calls Terminate.
	void Initialize(bool lock, unsigned int objectSize, unsigned int objectsPerBlock);
	void Terminate();

	static void InitializeAll();
	// Releases the blocks of every pool and marks it free; a pool that still
	// has live objects keeps its blocks (and its size) so those stay valid.
	static void TerminateAll();
	static bool AllInitialized();

	unsigned GetObjectSize() const { return m_uObjectSize; }
	// Exact counts when read: free objects include those in threads' caches.
	unsigned GetFreeCount() const;
	unsigned GetObjectCount() const;
	unsigned GetBlockCount() const;
	unsigned GetBlockLength() const { return m_uObjectsPerBlock ? m_uObjectsPerBlock : GetObjectsPerBlock(m_uObjectSize); }
	// Objects per block for an object size: 1024 / size, within [16, 256].
	static unsigned GetObjectsPerBlock(unsigned int size);
	// Objects a thread moves between its cache and the pool at once for an
	// object size (about 2 KiB of them, 2 to 32); a cache holds at most twice
	// as many.
	static unsigned GetCacheBatch(unsigned int size);

	struct oSBlock
	{
		oSBlock* m_pNext;
		void* m_pFirst;
	};

private:
	friend struct oSFreeAllocatorAccess;

	bool _CreateBlock();
	void _FreeBlocks();
	void* _AllocateUnlocked();
	void _DeallocateUnlocked(void* object);

	oSBlock* m_pBlocks = nullptr;
	void* m_pFreeHead = nullptr;
	unsigned m_uFreeCount = 0; // on the pool's own list, not in caches
	unsigned m_uObjectCount = 0;
	unsigned m_uBlockCount = 0;
	unsigned m_uObjectSize = 0;
	unsigned m_uObjectsPerBlock = 0; // 0: by object size
	bool m_bLock = true;
};

// A handle embedded in classes that use a pool: binds the pool of its object
// size on the first allocation (and again after its pool was released). When
// the pool table is full it serves its objects from the basic allocator.
class oCFreeAllocatorProxy
{
public:
	explicit oCFreeAllocatorProxy(size_t objectSize) : m_uObjectSize(objectSize) {}
	explicit oCFreeAllocatorProxy(oCFreeAllocator* pool) : m_pPool(pool), m_uObjectSize(pool ? pool->GetObjectSize() : 0) {}
	oCFreeAllocatorProxy(oCFreeAllocatorProxy const& other) = default;
	oCFreeAllocatorProxy& operator=(oCFreeAllocatorProxy const& other) = default;

	void* Allocate();
	void Deallocate(void* object);
	void Clear()
	{
		m_pPool = nullptr;
		m_bOverflow = false;
	}

	oCFreeAllocator* GetPool() const { return m_pPool; }
	size_t GetObjectSize() const { return m_uObjectSize; }

private:
	oCFreeAllocator* m_pPool = nullptr;
	uint64_t m_uObjectSize;
	bool m_bOverflow = false; // objects come from the basic allocator
};

// Interface for code written against a memory manager; GetBasic() forwards to
// oCBasicAllocator.
class oIMemoryManager
{
public:
	virtual ~oIMemoryManager() {}
	virtual void* Allocate(size_t size, size_t alignment) = 0;
	virtual void* Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment) = 0;
	virtual void Deallocate(void* p) = 0;
	virtual void Deallocate(void* p, size_t size) = 0;
	virtual void Deallocate(void* p, size_t size, size_t alignment) = 0;

	static oIMemoryManager& GetBasic();
};

class oCBasicMemoryManager : public oIMemoryManager
{
public:
	void* Allocate(size_t size, size_t alignment) override;
	void* Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment) override;
	void Deallocate(void* p) override;
	void Deallocate(void* p, size_t size) override;
	void Deallocate(void* p, size_t size, size_t alignment) override;
};

// Copies bitCount bits from the start of source into destination starting at
// bit destinationBit. Bits count from the least significant bit of each byte,
// bytes in address order; destination bits outside the range keep their values.
void oMemCopyBits(void* destination, unsigned int destinationBit, void const* source, unsigned int bitCount);
// Copies bitCount bits starting at bit sourceBit of source into destination
// from bit 0.
void oMemCopyBits(void* destination, void const* source, unsigned int sourceBit, unsigned int bitCount);
void oMemZero(void* p, size_t size);

// The system allocator, for code that must bypass the engine allocator.
void* _oCrtMalloc(size_t size);
void _oCrtFree(void* p);

namespace oMemory
{
	uint64_t GetSystemTotalMemory();
	inline void Check() {}
}

struct oEContainer
{
	enum Type
	{
		Vector = 0,
		Map = 1,
		FreeList = 2,
		String = 3,
	};
	static char const* GetName(unsigned int type);
};

struct oEAllocator
{
	enum Type
	{
		Allocator = 0,
		Basic = 1,
		Stack = 2,
	};
	static char const* GetName(unsigned int type);
};
