#pragma once
// Storage for an object of variable size: kept in a fixed inline place while
// it fits (size and alignment), otherwise in a heap block from the basic
// allocator. While the storage is on the heap, the inline place records the
// block's size and alignment. Resizing never carries the object's bytes over:
// the caller destroys the object first and rebuilds it in the new storage.
//
// The storage pointer may point into the holder itself, so a holder must not
// be relocated bytewise (do not keep it by value in an oCTVector).

#include <cstddef>
#include <cstdint>

struct oCSizeAlign
{
	uint64_t m_uSize;
	uint64_t m_uAlign;
};

union _oUPlace
{
	oCSizeAlign m_oHeap; // while the storage is on the heap
	unsigned char m_aBytes[sizeof(oCSizeAlign)];
};

class _oCDynamicPlaceHolder
{
public:
	void* GetStorage() const { return m_pStorage; }
	bool IsOnHeap(void const* place) const { return m_pStorage != place; }

	// Makes the storage fit `needed`; inlineSize is what the place at `place`
	// holds. Returns the storage.
	void* _Resize(oCSizeAlign const& needed, oCSizeAlign const& inlineSize, void* place);
	// Frees a heap block and returns the storage to the place.
	void _Release(void* place);

	static void* _Allocate(size_t size, size_t alignment);
	static void* _Reallocate(void* p, size_t oldSize, size_t newSize, size_t alignment);
	static void _Deallocate(void* p, size_t size, size_t alignment);

protected:
	void* m_pStorage = nullptr;
};

// A holder with an inline place of Size bytes aligned to Align.
template <size_t Size, size_t Align = alignof(std::max_align_t)>
class oCTDynamicPlaceHolder : public _oCDynamicPlaceHolder
{
	static constexpr size_t c_uPlaceSize = Size > sizeof(oCSizeAlign) ? Size : sizeof(oCSizeAlign);
	static constexpr size_t c_uPlaceAlign = Align > alignof(oCSizeAlign) ? Align : alignof(oCSizeAlign);

public:
	oCTDynamicPlaceHolder() { m_pStorage = m_aPlace; }
	oCTDynamicPlaceHolder(oCTDynamicPlaceHolder const&) = delete;
	oCTDynamicPlaceHolder& operator=(oCTDynamicPlaceHolder const&) = delete;
	~oCTDynamicPlaceHolder() { _Release(m_aPlace); }

	void* Resize(size_t size, size_t alignment)
	{
		return _Resize(oCSizeAlign{size, alignment}, oCSizeAlign{c_uPlaceSize, c_uPlaceAlign}, m_aPlace);
	}
	bool IsInline() const { return m_pStorage == m_aPlace; }
	void* GetPlace() { return m_aPlace; }

private:
	alignas(c_uPlaceAlign) unsigned char m_aPlace[c_uPlaceSize];
};
