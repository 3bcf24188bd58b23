/*
 * Creates, finds and frees the reference-counted records behind shared strings. A lookup goes by
 * key first and then by the text itself, and a new record is built when either differs. The counts
 * are plain integers without locking.
 */
#include "Kernel/Hashes/oSharedString.h"

#include <cstring>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Hashes/oChecksum.h"

// Constant-initialised: valid before any constructor runs.
constinit oCSharedStringManager g_oSharedStringManager;

// The length is in characters, so it is scaled to bytes, widened first to keep the product from
// wrapping at 32 bits.
uint64_t _oSharedStringCrc(void const* text, uint32_t length, uint32_t characterSize)
{
	return oCrc64(text, size_t(length) * characterSize, 0);
}

oCSharedStringData* oCSharedStringManager::NewData(uint64_t key, void const* text, uint32_t length, bool isStatic,
	uint32_t characterSize)
{
	// Static text adds no bytes, which leaves the record size equal to the header, the very test
	// IsStatic makes. Five copied chars add 6 bytes.
	size_t const uTextBytes = isStatic ? 0 : (size_t(length) + 1) * characterSize;
	size_t const uSize = sizeof(oCSharedStringData) + uTextBytes;
	void* pBlock = oCBasicAllocator::Allocate(uSize, 8);
	if (!pBlock) return nullptr;
	oCSharedStringData* p = new (pBlock) oCSharedStringData();
	p->m_u64Key = key;
	// The count starts at 0, so a direct caller must take a reference before calling Unreference.
	p->m_uRefCount = 0;
	p->m_uLength = length;
	p->m_u64RecordSize = uSize;
	if (isStatic)
		p->m_pText = text;
	else
	{
		uint8_t* pCopy = reinterpret_cast<uint8_t*>(p + 1);
		std::memcpy(pCopy, text, size_t(length) * characterSize);
		// One whole zero character is written, whatever its width; the source's own terminator is
		// not read.
		std::memset(pCopy + size_t(length) * characterSize, 0, characterSize);
		p->m_pText = pCopy;
	}
	return p;
}

oCSharedStringData* oCSharedStringManager::Reference(uint64_t key, void const* text, uint32_t length, bool isStatic,
	uint32_t characterSize)
{
	oCNode* pFound = Find([key](oCNode const* n) {
		uint64_t const k = static_cast<oCSharedStringData const*>(n)->m_u64Key;
		return key < k ? -1 : (key > k ? 1 : 0);
	});
	if (pFound)
	{
		oCSharedStringData* p = static_cast<oCSharedStringData*>(pFound);
		// Comparing lengths first keeps memcmp within both texts.
		if (p->m_uLength == length && std::memcmp(p->m_pText, text, size_t(length) * characterSize) == 0)
		{
			++p->m_uRefCount;
			return p;
		}
	}
	oCSharedStringData* p = NewData(key, text, length, isStatic, characterSize);
	if (p) p->m_uRefCount = 1;
	return p;
}

void oCSharedStringManager::Unreference(oCSharedStringData* data)
{
	// The count is unsigned and must be at least 1 here, or it would wrap and the record would
	// stay.
	if (--data->m_uRefCount == 0) DeleteData(data);
}

void oCSharedStringManager::DeleteData(oCSharedStringData* data)
{
	// A record still linked in the store leaves it first.
	if (data->m_pParent) _Remove(data);
	// Placement new built the record, so it is destroyed by hand before its block, with any copied
	// text, is released.
	data->~oCSharedStringData();
	oCBasicAllocator::Deallocate(data);
}
