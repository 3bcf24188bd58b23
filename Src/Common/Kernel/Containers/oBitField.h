#pragma once
// oCTBitField<N>: a fixed set of N on/off flags (N at most 64) held in one
// word; bit i is flag i. Indexes wrap modulo N, so a flag index read from data
// never reaches outside the word:
//
//     oCTBitField<32> flags;
//     flags.Set(3, true);
//     flags.Set(33, true);   // bit 1
//     unsigned word = flags.GetValue();
//
// The stored form (one unsigned word) belongs to the owner of the flags.

#include <bit>
#include <cstdint>
#include <type_traits>

template <unsigned N>
class oCTBitField
{
	static_assert(N >= 1 && N <= 64, "a bit field holds 1 to 64 flags");

public:
	typedef std::conditional_t<(N <= 32), uint32_t, uint64_t> oTWord;
	static constexpr unsigned c_uCount = N;
	static constexpr oTWord c_uAllBits = N == sizeof(oTWord) * 8 ? ~oTWord(0) : oTWord((oTWord(1) << (N % (sizeof(oTWord) * 8))) - 1);

	constexpr oCTBitField() = default;
	// Bits past N are dropped.
	constexpr explicit oCTBitField(oTWord value) : m_uBits(value & c_uAllBits) {}

	constexpr oTWord GetValue() const { return m_uBits; }
	constexpr void SetValue(oTWord value) { m_uBits = value & c_uAllBits; }

	constexpr bool Get(unsigned index) const { return (m_uBits >> (index % N)) & 1u; }
	constexpr void Set(unsigned index, bool on)
	{
		oTWord const bit = oTWord(1) << (index % N);
		m_uBits = on ? (m_uBits | bit) : (m_uBits & ~bit);
	}
	constexpr void Toggle(unsigned index) { m_uBits ^= oTWord(1) << (index % N); }
	constexpr void SetAll(bool on) { m_uBits = on ? c_uAllBits : 0; }

	constexpr bool IsEmpty() const { return m_uBits == 0; }
	constexpr unsigned CountSet() const { return unsigned(std::popcount(m_uBits)); }
	// Every flag of other is set here.
	constexpr bool Contains(oCTBitField const& other) const { return (m_uBits & other.m_uBits) == other.m_uBits; }
	constexpr bool Intersects(oCTBitField const& other) const { return (m_uBits & other.m_uBits) != 0; }

	constexpr oCTBitField operator|(oCTBitField const& o) const { return oCTBitField(m_uBits | o.m_uBits); }
	constexpr oCTBitField operator&(oCTBitField const& o) const { return oCTBitField(m_uBits & o.m_uBits); }
	constexpr oCTBitField operator^(oCTBitField const& o) const { return oCTBitField(m_uBits ^ o.m_uBits); }
	constexpr oCTBitField operator~() const { return oCTBitField(~m_uBits); }
	constexpr oCTBitField& operator|=(oCTBitField const& o) { return *this = *this | o; }
	constexpr oCTBitField& operator&=(oCTBitField const& o) { return *this = *this & o; }
	constexpr bool operator==(oCTBitField const& o) const { return m_uBits == o.m_uBits; }
	constexpr bool operator!=(oCTBitField const& o) const { return m_uBits != o.m_uBits; }

private:
	oTWord m_uBits = 0;
};
