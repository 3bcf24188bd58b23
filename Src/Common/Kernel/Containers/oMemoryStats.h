#pragma once
// A diagnostics table of memory figures per id: live allocations, bytes in use
// and the allocation, reallocation and release counts per fetch period. Nothing
// feeds it but its own operations; it is not locked.

#include "Kernel/Strings/oStr.h"

#include <cstddef>
#include <cstdint>

class oCBasicMemoryStatValue
{
public:
	void Alloc(size_t size);
	void Realloc(size_t oldSize, size_t newSize);
	void Dealloc(size_t size);
	// Per-period values = counters since the last fetch / period; the counters
	// restart. A period of 0 is taken as 1.
	void FetchRecents(unsigned int period);

	uint32_t m_uId = 0;
	uint32_t m_uLiveCount = 0;
	uint32_t m_uAllocs = 0;
	uint32_t m_uReallocs = 0;
	uint32_t m_uDeallocs = 0;
	uint32_t m_uAllocsPerPeriod = 0;
	uint32_t m_uReallocsPerPeriod = 0;
	uint32_t m_uDeallocsPerPeriod = 0;
	uint64_t m_uBytes = 0;
	uint64_t m_uAllocSizeMax = ~uint64_t(0);
	oCTStr<char> m_sName; // static text
};

class oCBasicMemoryStats
{
public:
	static constexpr unsigned c_uMaxEntries = 127;
	static constexpr uint32_t c_uInvalidIndex = 0xFFFFFFFFu;

	oCBasicMemoryStats();
	~oCBasicMemoryStats();

	// The one table (alive from its static construction to its destruction).
	static oCBasicMemoryStats& GetInstance();
	bool IsAlive() const { return m_bAlive; }

	// Index of the new entry; c_uInvalidIndex when the table is not alive, the
	// id is already registered or the table is full.
	uint32_t RegisterId(uint32_t id, oCTStr<char> const& name, size_t sizeMax);
	void SetAllocSizeMax(uint32_t index, size_t size);
	void SetIndexAllocValues(uint32_t index, uint64_t bytes, uint32_t liveCount);
	uint32_t _FindIndex(uint32_t id) const;
	uint32_t GetCount() const { return m_uCount; }
	oCBasicMemoryStatValue const* GetValues() const { return m_aValues; }

	void Alloc(size_t size) { Alloc(g_uBasicMemoryStatsTlsIndex, size); }
	void Realloc(size_t oldSize, size_t newSize) { Realloc(g_uBasicMemoryStatsTlsIndex, oldSize, newSize); }
	void Dealloc(size_t size) { Dealloc(g_uBasicMemoryStatsTlsIndex, size); }
	void Alloc(uint32_t index, size_t size);
	void Realloc(uint32_t index, size_t oldSize, size_t newSize);
	void Dealloc(uint32_t index, size_t size);
	void FetchRecents(unsigned int period);

	// The entry the index-less forms use, per thread.
	static inline thread_local uint32_t g_uBasicMemoryStatsTlsIndex = 0;

private:
	bool m_bAlive = false;
	uint32_t m_uCount = 0;
	oCBasicMemoryStatValue m_aValues[c_uMaxEntries];
};

// Makes an entry the current one for a scope.
class oCBasicMemoryStatsTlsGuard
{
public:
	explicit oCBasicMemoryStatsTlsGuard(uint32_t index) : m_uPrevious(oCBasicMemoryStats::g_uBasicMemoryStatsTlsIndex)
	{
		oCBasicMemoryStats::g_uBasicMemoryStatsTlsIndex = index;
	}
	~oCBasicMemoryStatsTlsGuard() { oCBasicMemoryStats::g_uBasicMemoryStatsTlsIndex = m_uPrevious; }
	oCBasicMemoryStatsTlsGuard(oCBasicMemoryStatsTlsGuard const&) = delete;
	oCBasicMemoryStatsTlsGuard& operator=(oCBasicMemoryStatsTlsGuard const&) = delete;

private:
	uint32_t m_uPrevious;
};
