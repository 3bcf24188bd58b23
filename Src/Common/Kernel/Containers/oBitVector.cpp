/*
 * Manages the byte block behind a growable bit array. Length changes and copies go through _Grow
 * or _Shrink, which choose a capacity, and then _Realloc, which resizes or frees the block and
 * ends in oOutOfMemory when no memory is left. Bits past the length may keep old values after a
 * shrink, so growth clears them and comparison ignores them.
 */
#include "Kernel/Containers/oBitVector.h"

#include "Kernel/Containers/oAlloc.h"

#include <cstring>

void oCBitsVector::_Realloc(unsigned bytes)
{
	if (bytes == 0)
	{
		oCBasicAllocator::Deallocate(m_pData);
		m_pData = nullptr;
		m_uCapacity = 0;
		return;
	}
	void* p = m_pData ? oCBasicAllocator::Reallocate(m_pData, m_uCapacity, bytes, 1) : oCBasicAllocator::Allocate(bytes, 1);
	if (!p)
		oOutOfMemory(bytes);
	m_pData = static_cast<unsigned char*>(p);
	m_uCapacity = bytes;
}

void oCBitsVector::_Grow(unsigned bytes)
{
	if (bytes <= m_uCapacity)
		return;
	if (m_uCapacity == 0)
	{
		_Realloc(bytes > 8 ? bytes : 8);
		return;
	}
	unsigned c = m_uCapacity;
	// Doubling repeats until the request fits: a block of 8 bytes asked for 20 goes to 16, then
	// 32. From 0x80000000 up, doubling would wrap to 0, so the exact request is taken instead.
	do
		c = c >= 0x80000000u ? bytes : c * 2;
	while (c < bytes);
	_Realloc(c);
}

void oCBitsVector::_Shrink(unsigned bytes)
{
	if (bytes == 0)
	{
		_Realloc(0);
		return;
	}
	unsigned const c = bytes > 8 ? bytes : 8;
	// Above half the capacity the block stays as it is: with 32 bytes, a need of 17 keeps it and a
	// need of 16 reallocates.
	if (c <= m_uCapacity / 2)
		_Realloc(c);
}

void oCBitsVector::CopyFrom(oCBitsVector const& other)
{
	if (this == &other)
		return;
	unsigned const bytes = other.GetByteLength();
	if (bytes > m_uCapacity)
		_Grow(bytes);
	else
		_Shrink(bytes);
	if (bytes)
		std::memcpy(m_pData, other.m_pData, bytes);
	m_uLength = other.m_uLength;
}

void oCBitsVector::Clear()
{
	_Realloc(0);
	m_uLength = 0;
}

void oCBitsVector::SetLength(unsigned bits)
{
	unsigned const bytes = (bits + 7) / 8;
	if (bits > m_uLength)
	{
		unsigned const oldBytes = GetByteLength();
		// Growing from 5 to 12 bits masks byte 0 with 0x1F and zeroes byte 1.
		_Grow(bytes);
		// Clear the bits above the old length.
		if (m_uLength & 7)
			m_pData[m_uLength >> 3] &= static_cast<unsigned char>((1u << (m_uLength & 7)) - 1);
		if (bytes > oldBytes)
			std::memset(m_pData + oldBytes, 0, bytes - oldBytes);
	}
	else
		_Shrink(bytes);
	m_uLength = bits;
}

void oCBitsVector::TransferFrom(oCBitsVector& other)
{
	if (this == &other)
		return;
	Clear();
	m_pData = other.m_pData;
	m_uCapacity = other.m_uCapacity;
	m_uLength = other.m_uLength;
	other.m_pData = nullptr;
	other.m_uCapacity = 0;
	other.m_uLength = 0;
}

void oCBitsVector::Add(void const* source, unsigned count)
{
	if (count == 0)
		return;
	unsigned const first = m_uLength;
	SetLength(first + count);
	oMemCopyBits(m_pData, first, source, count);
}

void oCBitsVector::AddBit(bool bit)
{
	unsigned char const b = bit ? 1 : 0;
	Add(&b, 1);
}

void oCBitsVector::Get(void* destination, unsigned first, unsigned count) const
{
	if (count)
		oMemCopyBits(destination, m_pData, first, count);
}

void oCBitsVector::GetLastBits(void* destination, unsigned count) const
{
	if (count > m_uLength)
		count = m_uLength;
	// With 10 bits held and a count of 4, bits 6 to 9 are copied.
	Get(destination, m_uLength - count, count);
}

bool oCBitsVector::operator==(oCBitsVector const& other) const
{
	if (m_uLength != other.m_uLength)
		return false;
	for (unsigned i = 0; i < m_uLength; ++i)
		if (GetBit(i) != other.GetBit(i))
			return false;
	return true;
}
