/*
 * Keeps memory counters per id in one fixed table with static storage. RegisterId appends an entry
 * and returns its index; the update calls check that index against the count and pass the sizes on
 * to the entry. FetchRecents turns the counts gathered since the last fetch into per-period
 * figures and restarts them.
 */
#include "Kernel/Containers/oMemoryStats.h"

namespace
{
	oCBasicMemoryStats g_oBasicMemoryStats;
}

void oCBasicMemoryStatValue::Alloc(size_t size)
{
	++m_uLiveCount;
	++m_uAllocs;
	m_uBytes += size;
}

void oCBasicMemoryStatValue::Realloc(size_t oldSize, size_t newSize)
{
	++m_uReallocs;
	// Adding first and clamping to oldSize keeps the unsigned total from wrapping: with 100 bytes,
	// 40 resized to 60 gives 160 - 40 = 120; with 10 bytes, 40 resized to 20 gives 0.
	uint64_t const grown = m_uBytes + newSize;
	m_uBytes = (grown > oldSize ? grown : oldSize) - oldSize;
}

void oCBasicMemoryStatValue::Dealloc(size_t size)
{
	++m_uDeallocs;
	if (m_uLiveCount)
		--m_uLiveCount;
	m_uBytes = (m_uBytes > size ? m_uBytes : size) - size;
}

void oCBasicMemoryStatValue::FetchRecents(unsigned int period)
{
	if (period == 0)
		period = 1;
	// Integer division drops the remainder, which the reset below then discards: 10 allocations
	// over a period of 4 report 2.
	m_uAllocsPerPeriod = m_uAllocs / period;
	m_uReallocsPerPeriod = m_uReallocs / period;
	m_uDeallocsPerPeriod = m_uDeallocs / period;
	m_uAllocs = m_uReallocs = m_uDeallocs = 0;
}

oCBasicMemoryStats::oCBasicMemoryStats()
{
	m_bAlive = true;
	m_uCount = 0;
	// Takes index 0, the initial per-thread index, so index-less calls count here by default. The
	// alive flag must be set first, or RegisterId refuses.
	RegisterId(0, oCTStr<char>("<default>"), ~size_t(0));
}

oCBasicMemoryStats::~oCBasicMemoryStats() { m_bAlive = false; }

oCBasicMemoryStats& oCBasicMemoryStats::GetInstance() { return g_oBasicMemoryStats; }

uint32_t oCBasicMemoryStats::RegisterId(uint32_t id, oCTStr<char> const& name, size_t sizeMax)
{
	if (!m_bAlive || m_uCount >= c_uMaxEntries || (m_uCount && _FindIndex(id) != c_uInvalidIndex))
		return c_uInvalidIndex;
	oCBasicMemoryStatValue& v = m_aValues[m_uCount];
	v = oCBasicMemoryStatValue();
	v.m_uId = id;
	v.m_sName = name;
	v.m_uAllocSizeMax = sizeMax;
	return m_uCount++;
}

void oCBasicMemoryStats::SetAllocSizeMax(uint32_t index, size_t size)
{
	if (index < m_uCount)
		m_aValues[index].m_uAllocSizeMax = size;
}

void oCBasicMemoryStats::SetIndexAllocValues(uint32_t index, uint64_t bytes, uint32_t liveCount)
{
	if (!m_bAlive || index >= m_uCount)
		return;
	m_aValues[index].m_uBytes = bytes;
	m_aValues[index].m_uLiveCount = liveCount;
}

uint32_t oCBasicMemoryStats::_FindIndex(uint32_t id) const
{
	for (uint32_t i = 0; i < m_uCount; ++i)
		if (m_aValues[i].m_uId == id)
			return i;
	return c_uInvalidIndex;
}

void oCBasicMemoryStats::Alloc(uint32_t index, size_t size)
{
	if (m_bAlive && index < m_uCount)
		m_aValues[index].Alloc(size);
}

void oCBasicMemoryStats::Realloc(uint32_t index, size_t oldSize, size_t newSize)
{
	if (m_bAlive && index < m_uCount)
		m_aValues[index].Realloc(oldSize, newSize);
}

void oCBasicMemoryStats::Dealloc(uint32_t index, size_t size)
{
	if (m_bAlive && index < m_uCount)
		m_aValues[index].Dealloc(size);
}

void oCBasicMemoryStats::FetchRecents(unsigned int period)
{
	if (!m_bAlive)
		return;
	for (uint32_t i = 0; i < m_uCount; ++i)
		m_aValues[i].FetchRecents(period);
}
