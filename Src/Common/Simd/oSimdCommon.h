#pragma once
// Lane mask tables, indexed by a 4-bit number whose bit k stands for lane k.

#include "Simd/oSimd.h"

namespace oSimdCommonDetail
{
	constexpr oC4Float MaskEntry(unsigned uIndex, uint32_t uOn)
	{
		return oC4Float::FromBits((uIndex & 1) ? uOn : 0u, (uIndex & 2) ? uOn : 0u, (uIndex & 4) ? uOn : 0u,
			(uIndex & 8) ? uOn : 0u);
	}
	struct STable
	{
		oC4Float m_a[16];
		constexpr oC4Float const& operator[](unsigned i) const { return m_a[i]; }
	};
	constexpr STable MakeTable(uint32_t uOn)
	{
		STable t{};
		for (unsigned i = 0; i < 16; ++i)
			t.m_a[i] = MaskEntry(i, uOn);
		return t;
	}
} // namespace oSimdCommonDetail

// Entry i: lane k all bits set when bit k of i is set, else 0.
inline constexpr oSimdCommonDetail::STable c_Simdf4MaskComp = oSimdCommonDetail::MakeTable(0xFFFFFFFFu);
// Entry i: lane k 1.0 when bit k of i is set, else 0.0 (entry 15 is the one vector).
inline constexpr oSimdCommonDetail::STable c_Simdf4MaskZeroOne = oSimdCommonDetail::MakeTable(0x3F800000u);
