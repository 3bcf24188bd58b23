#pragma once
// Four-lane transcendental functions, a four-lane xorshift128 generator and a
// random direction, written on top of the lane layer.

#include "Simd/oSimd.h"

// Constants of the four-lane functions (single-precision Cephes constants).
inline constexpr oC4UInt32 c_Simdi4_1 = oC4UInt32(1u);
inline constexpr oC4UInt32 c_Simdi4_2 = oC4UInt32(2u);
inline constexpr oC4UInt32 c_Simdi4_4 = oC4UInt32(4u);
inline constexpr oC4UInt32 c_Simdi4_7F = oC4UInt32(0x7Fu);
inline constexpr oC4UInt32 c_Simdi4_neg1 = oC4UInt32(0xFFFFFFFEu); // clears bit 0
inline constexpr oC4Float c_Simdf4_FourOnPi = oC4Float::FromBits(0x3FA2F983u);
inline constexpr oC4Float c_Simdf4_Cephes_DP1 = oC4Float::FromBits(0xBF490000u);
inline constexpr oC4Float c_Simdf4_Cephes_DP2 = oC4Float::FromBits(0xB97DA000u);
inline constexpr oC4Float c_Simdf4_Cephes_DP3 = oC4Float::FromBits(0xB3222169u);
inline constexpr oC4Float c_Simdf4_CoefSin0 = oC4Float::FromBits(0xB94CA1F9u);
inline constexpr oC4Float c_Simdf4_CoefSin1 = oC4Float::FromBits(0x3C08839Eu);
inline constexpr oC4Float c_Simdf4_CoefSin2 = oC4Float::FromBits(0xBE2AAAA3u);
inline constexpr oC4Float c_Simdf4_CoefCosP0 = oC4Float::FromBits(0x37CCF5CEu);
inline constexpr oC4Float c_Simdf4_CoefCosP1 = oC4Float::FromBits(0xBAB6061Au);
inline constexpr oC4Float c_Simdf4_CoefCosP2 = oC4Float::FromBits(0x3D2AAAA5u);
inline constexpr oC4UInt32 c_Simdi4_MinNormPos = oC4UInt32(0x00800000u);
inline constexpr oC4UInt32 c_Simdi4_InvMantMask = oC4UInt32(0x807FFFFFu);
inline constexpr oC4Float c_Simdf4_Cephes_SQRTHF = oC4Float::FromBits(0x3F3504F3u);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p0 = oC4Float::FromBits(0x3D9021BBu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p1 = oC4Float::FromBits(0xBDEBD1B8u);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p2 = oC4Float::FromBits(0x3DEF251Au);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p3 = oC4Float::FromBits(0xBDFE5D4Fu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p4 = oC4Float::FromBits(0x3E11E9BFu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p5 = oC4Float::FromBits(0xBE2AAE50u);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p6 = oC4Float::FromBits(0x3E4CCEACu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p7 = oC4Float::FromBits(0xBE7FFFFCu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_p8 = oC4Float::FromBits(0x3EAAAAAAu);
inline constexpr oC4Float c_Simdf4_Cephes_Log_q1 = oC4Float::FromBits(0xB95E8083u);
inline constexpr oC4Float c_Simdf4_Cephes_Log_q2 = oC4Float::FromBits(0x3F318000u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_hi = oC4Float::FromBits(0x42B0C0A5u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_lo = oC4Float::FromBits(0xC2B0C0A5u);
inline constexpr oC4Float c_Simdf4_Cephes_Log2EF = oC4Float::FromBits(0x3FB8AA3Bu);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_C1 = oC4Float::FromBits(0x3F318000u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_C2 = oC4Float::FromBits(0xB95E8083u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p0 = oC4Float::FromBits(0x39506967u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p1 = oC4Float::FromBits(0x3AB743CEu);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p2 = oC4Float::FromBits(0x3C088908u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p3 = oC4Float::FromBits(0x3D2AA9C1u);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p4 = oC4Float::FromBits(0x3E2AAAAAu);
inline constexpr oC4Float c_Simdf4_Cephes_Exp_p5 = oC4Float::FromBits(0x3F000000u);

// Sine and cosine of each lane (radians).
oC4Float oSimdSin4(oC4Float const& x);
oC4Float oSimdCos4(oC4Float const& x);
void oSimdSinCos4(oC4Float const& x, oC4Float& sine, oC4Float& cosine);
// Natural logarithm of each lane; lanes <= 0 give NaN.
oC4Float oSimdLog4(oC4Float const& x);
// e to the power of each lane (the argument is limited to about ±88.38).
oC4Float oSimdExp4(oC4Float const& x);

// Xorshift128 in each lane. The state is one set of globals shared by every
// caller, without locking: one thread at a time.
extern oC4UInt32 _Simdf4XorshiftRandSeedX;
extern oC4UInt32 _Simdf4XorshiftRandSeedY;
extern oC4UInt32 _Simdf4XorshiftRandSeedZ;
extern oC4UInt32 _Simdf4XorshiftRandSeedW;

// Sets all four state vectors to the seed.
void oSimdXorshiftRandSetSeed(oC4UInt32 const& seed);
// The next four 32-bit random integers, one per lane.
oC4UInt32 oSimdXorshiftRandUInt4();
// Four floats in [0, 1).
oC4Float oSimdXorshiftRandFloatUnit4();
oC4Float oSimdXorshiftRandFloatScaled4(oC4Float const& s);
oC4Float oSimdXorshiftRandFloatBetween4(oC4Float const& a, oC4Float const& b);
// A random direction in lanes x, y, z (not spread uniformly over the sphere).
oC4Float oSimdXorshiftRandFloatNormalized3();
