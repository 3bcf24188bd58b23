#pragma once
// oCBitsVector: a growable array of bits. Bit i is bit (i mod 8) of byte i / 8,
// least significant bit first. The byte block comes from the basic allocator:
// at least 8 bytes once allocated, doubling growth, and reallocation on
// shrinking only to half the capacity or less. Bit indexes are unchecked.

#include <cstdint>

class oCBitsVector
{
public:
	oCBitsVector() = default;
	oCBitsVector(oCBitsVector const& other) { CopyFrom(other); }
	oCBitsVector& operator=(oCBitsVector const& other)
	{
		CopyFrom(other);
		return *this;
	}
	~oCBitsVector() { Clear(); }

	unsigned GetLength() const { return m_uLength; }
	unsigned GetCapacity() const { return m_uCapacity; }
	unsigned GetByteLength() const { return (m_uLength + 7) / 8; }
	unsigned char const* GetData() const { return m_pData; }
	unsigned char* GetData() { return m_pData; }

	void CopyFrom(oCBitsVector const& other);
	void Clear();
	// Bits added by growing are 0.
	void SetLength(unsigned bits);
	// Takes the other's block, length and capacity; the other becomes empty.
	void TransferFrom(oCBitsVector& other);
	// Appends count bits read from the start of a bit stream.
	void Add(void const* source, unsigned count);
	void AddBit(bool bit);

	bool GetBit(unsigned i) const { return (m_pData[i >> 3] >> (i & 7)) & 1; }
	void SetBit(unsigned i, bool bit)
	{
		unsigned char const mask = static_cast<unsigned char>(1u << (i & 7));
		m_pData[i >> 3] = static_cast<unsigned char>(bit ? (m_pData[i >> 3] | mask) : (m_pData[i >> 3] & ~mask));
	}
	// Copies count bits starting at bit first into destination from its bit 0.
	void Get(void* destination, unsigned first, unsigned count) const;
	// Copies the last count bits (at most the length).
	void GetLastBits(void* destination, unsigned count) const;

	bool operator==(oCBitsVector const& other) const;

	void _Grow(unsigned bytes);
	void _Shrink(unsigned bytes);

private:
	void _Realloc(unsigned bytes);

	unsigned char* m_pData = nullptr;
	unsigned m_uCapacity = 0; // bytes
	unsigned m_uLength = 0;   // bits
};
