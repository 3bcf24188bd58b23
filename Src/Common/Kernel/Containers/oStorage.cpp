/*
 * Picks the inline place or a heap block for each requested size, and gives a block back once the
 * place suffices. _Resize and _Release tell the two apart by comparing m_pStorage with the place.
 * While on the heap, the record in the place holds the size and alignment the allocator needs, so
 * every new or resized block rewrites it.
 */
#include "Kernel/Containers/oStorage.h"

#include "Kernel/Containers/oAlloc.h"

#include <cstring>

namespace
{
	inline oCSizeAlign oStorageRecordOf(void const* place)
	{
		oCSizeAlign record;
		std::memcpy(&record, place, sizeof(record));
		return record;
	}
	inline void oStorageRecord(void* place, uint64_t size, uint64_t alignment)
	{
		oCSizeAlign const record{size, alignment};
		std::memcpy(place, &record, sizeof(record));
	}
}

void* _oCDynamicPlaceHolder::_Allocate(size_t size, size_t alignment)
{
	void* p = oCBasicAllocator::Allocate(size, alignment);
	if (!p)
		oOutOfMemory(size);
	return p;
}

void* _oCDynamicPlaceHolder::_Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment)
{
	void* q = oCBasicAllocator::Reallocate(p, oldSize, newSize, alignment);
	if (!q)
		oOutOfMemory(newSize);
	return q;
}

void _oCDynamicPlaceHolder::_Deallocate(void* p, size_t size, size_t alignment) { oCBasicAllocator::Deallocate(p, size, alignment); }

void* _oCDynamicPlaceHolder::_Resize(oCSizeAlign const& needed, oCSizeAlign const& inlineSize, void* place)
{
	bool const onHeap = m_pStorage != nullptr && m_pStorage != place;
	// Both limits must hold: with a 32-byte place aligned to 16, 24 bytes aligned to 32 still go
	// to the heap.
	if (needed.m_uSize <= inlineSize.m_uSize && needed.m_uAlign <= inlineSize.m_uAlign)
	{
		_Release(place);
		return m_pStorage;
	}
	if (!onHeap)
	{
		m_pStorage = _Allocate(needed.m_uSize, needed.m_uAlign);
		// This overwrites the start of the place, so no live object may remain there.
		oStorageRecord(place, needed.m_uSize, needed.m_uAlign);
		return m_pStorage;
	}
	oCSizeAlign const block = oStorageRecordOf(place);
	if (block.m_uAlign < needed.m_uAlign)
	{
		_Deallocate(m_pStorage, block.m_uSize, block.m_uAlign);
		m_pStorage = _Allocate(needed.m_uSize, needed.m_uAlign);
		oStorageRecord(place, needed.m_uSize, needed.m_uAlign);
	}
	else if (needed.m_uSize >= block.m_uSize)
	{
		m_pStorage = _Reallocate(m_pStorage, block.m_uSize, needed.m_uSize, block.m_uAlign);
		// Keeps the block's own alignment: a 64-byte block aligned to 16, asked for 100 bytes at
		// 8, is recorded as 100 and 16.
		oStorageRecord(place, needed.m_uSize, block.m_uAlign);
	}
	// Otherwise the larger, aligned enough block stays in use.
	return m_pStorage;
}

void _oCDynamicPlaceHolder::_Release(void* place)
{
	if (m_pStorage && m_pStorage != place)
	{
		// Read before the place is handed back, since a new object there overwrites the record.
		oCSizeAlign const block = oStorageRecordOf(place);
		_Deallocate(m_pStorage, block.m_uSize, block.m_uAlign);
	}
	m_pStorage = place;
}
