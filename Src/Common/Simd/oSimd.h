#pragma once
// The four-lane vector layer. The build chooses one implementation per
// processor family; every family currently uses the portable one, so the
// vectors are plain structures and each operation works lane by lane.

#include "Simd/oSoftSimd.h"

using oC4Float = oSoftSimd::oC4Float;
using oC4UInt32 = oSoftSimd::oC4UInt32;

// The same 16 bytes viewed as floats, integers or booleans.
union oUSimdReinterpret
{
	float m_af[4];
	int32_t m_ai32[4];
	uint32_t m_au32[4];
	int16_t m_ai16[8];
	uint16_t m_au16[8];
	int8_t m_ai8[16];
	uint8_t m_au8[16];
	bool m_ab[16];

	constexpr oUSimdReinterpret() : m_au32{0, 0, 0, 0} {}
	constexpr oUSimdReinterpret(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : m_au32{a, b, c, d} {}
	// The four bools go to the first four bytes in order; the rest is zero.
	constexpr oUSimdReinterpret(bool b0, bool b1, bool b2, bool b3) : m_ab{b0, b1, b2, b3} {}
};

// Shared constant vectors: every lane holds the value.
inline constexpr oC4Float c_Simdf4FloatInvalid = oC4Float::FromBits(0x7F800002u); // signalling NaN
inline constexpr oC4Float c_Simdf4FloatMin = oC4Float::FromBits(0xFF7FFFFFu);
inline constexpr oC4Float c_Simdf4FloatMax = oC4Float::FromBits(0x7F7FFFFFu);
inline constexpr oC4Float c_Simdf4FloatHalf = oC4Float::FromBits(0x3F000000u);
inline constexpr oC4Float c_Simdf4FloatTwo = oC4Float::FromBits(0x40000000u);
inline constexpr oC4Float c_Simdf4FloatThree = oC4Float::FromBits(0x40400000u);
inline constexpr oC4Float c_Simdf4FloatFour = oC4Float::FromBits(0x40800000u);
inline constexpr oC4Float c_Simdf4FloatInvEpsilon = oC4Float::FromBits(0x33D6BF95u);          // 1e-7
inline constexpr oC4Float c_Simdf4Normalized3fEpsilon = oC4Float::FromBits(0x3A83126Fu);      // 0.001
inline constexpr oC4Float c_Simdf4NormalizableFloatEpsilon = oC4Float::FromBits(0x358637BDu); // 1e-6
inline constexpr oC4Float c_Simdf4SignMask = oC4Float::FromBits(0x80000000u);
inline constexpr oC4Float c_Simdf4InvSignMask = oC4Float::FromBits(0x7FFFFFFFu);
inline constexpr oC4Float c_Simdf4ExponentMask = oC4Float::FromBits(0x7F800000u);
inline constexpr oC4Float c_Simdf4MatissaMask = oC4Float::FromBits(0x007FFFFFu);
inline constexpr oC4UInt32 c_Simdi4Maxu32 = oC4UInt32(0x0000FFFFu);
inline constexpr oC4UInt32 c_Simdi4NotMaxu32 = oC4UInt32(0xFFFF0000u);
