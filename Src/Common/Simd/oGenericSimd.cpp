/*
 * Computes sine, cosine, logarithm and exponential on four lanes at once without branching: each
 * reduces its argument to a small range, evaluates a polynomial there, then restores sign or
 * exponent through bit operations, with masks choosing between cases per lane. The random
 * functions all draw from one generator step over four global state vectors, so every draw, float
 * or integer, advances the same sequence.
 */
#include "Simd/oGenericSimd.h"

// The lanes start from different values and so give different streams, which repeat from run to
// run until a seed is set.
oC4UInt32 _Simdf4XorshiftRandSeedX(123456789u, 362436069u, 521288629u, 88675123u);
oC4UInt32 _Simdf4XorshiftRandSeedY(123456789u, 362436069u, 521288629u, 88675123u);
oC4UInt32 _Simdf4XorshiftRandSeedZ(123456789u, 362436069u, 521288629u, 88675123u);
oC4UInt32 _Simdf4XorshiftRandSeedW(123456789u, 362436069u, 521288629u, 88675123u);

namespace
{
	// Range reduction shared by sine and cosine: j is the octant rounded up to
	// even, r the argument reduced into [-π/4, π/4] and z = r².
	struct oSSimdTrigReduction
	{
		// Bit 1 of j chooses the polynomial and bit 2 the sign.
		oC4UInt32 j;
		oC4Float r;
		oC4Float z;
	};

	oSSimdTrigReduction oSimdTrigReduce(oC4Float const& a)
	{
		oSSimdTrigReduction red;
		// Callers pass absolute values, so truncation rounds down. For a = 2, 2.546 becomes 2,
		// stays 2 after the rounding to even, and r = 2 - 2 * 0.7854 = 0.4292.
		red.j = ToIntTrunc(a * c_Simdf4_FourOnPi);
		red.j = (red.j + c_Simdi4_1) & c_Simdi4_neg1;
		oC4Float y = FromInt(red.j);
		// The three constants add up to -π/4; applying them in parts, largest first, keeps low
		// bits that a single product would lose.
		red.r = (a + y * c_Simdf4_Cephes_DP1) + (y * c_Simdf4_Cephes_DP2 + y * c_Simdf4_Cephes_DP3);
		red.z = red.r * red.r;
		return red;
	}

	oC4Float oSimdCosPoly(oC4Float const& z)
	{
		oC4Float y = ((c_Simdf4_CoefCosP0 * z + c_Simdf4_CoefCosP1) * z + c_Simdf4_CoefCosP2) * z * z;
		return y - c_Simdf4FloatHalf * z + oC4Float(1.f);
	}

	oC4Float oSimdSinPoly(oC4Float const& z, oC4Float const& r)
	{
		return ((c_Simdf4_CoefSin0 * z + c_Simdf4_CoefSin1) * z + c_Simdf4_CoefSin2) * z * r + r;
	}

	inline oC4Float oSimdAbs4(oC4Float const& x) { return And(x, c_Simdf4InvSignMask); }
} // namespace

oC4Float oSimdSin4(oC4Float const& x)
{
	oC4UInt32 uSign = AsUInt(x) & AsUInt(c_Simdf4SignMask);
	oSSimdTrigReduction red = oSimdTrigReduce(oSimdAbs4(x));
	// Shifting by 29 moves bit 2 of j onto the float sign bit, 31.
	oC4UInt32 uSwap = (red.j & c_Simdi4_4) << 29;
	oC4UInt32 uChoice = CmpEq(red.j & c_Simdi4_2, oC4UInt32(0u));
	oC4Float res = Select(uChoice, oSimdSinPoly(red.z, red.r), oSimdCosPoly(red.z));
	return AsFloat(AsUInt(res) ^ (uSign ^ uSwap));
}

oC4Float oSimdCos4(oC4Float const& x)
{
	oSSimdTrigReduction red = oSimdTrigReduce(oSimdAbs4(x));
	// For x = 2, j drops from 2 to 0: the sine polynomial is chosen and the sign flipped, giving
	// -sin(0.4292) = -0.416.
	oC4UInt32 j = red.j - c_Simdi4_2;
	oC4UInt32 uSign = AndNot(c_Simdi4_4, j) << 29;
	oC4UInt32 uChoice = CmpEq(j & c_Simdi4_2, oC4UInt32(0u));
	oC4Float res = Select(uChoice, oSimdSinPoly(red.z, red.r), oSimdCosPoly(red.z));
	return AsFloat(AsUInt(res) ^ uSign);
}

void oSimdSinCos4(oC4Float const& x, oC4Float& sine, oC4Float& cosine)
{
	oC4UInt32 uSignSin = AsUInt(x) & AsUInt(c_Simdf4SignMask);
	oSSimdTrigReduction red = oSimdTrigReduce(oSimdAbs4(x));
	oC4UInt32 uSwap = (red.j & c_Simdi4_4) << 29;
	// One mask serves both results, since sine and cosine always take opposite polynomials.
	oC4UInt32 uChoice = CmpEq(red.j & c_Simdi4_2, oC4UInt32(0u));
	oC4UInt32 uSignCos = AndNot(c_Simdi4_4, red.j - c_Simdi4_2) << 29;
	oC4Float fSin = oSimdSinPoly(red.z, red.r);
	oC4Float fCos = oSimdCosPoly(red.z);
	sine = AsFloat(AsUInt(Select(uChoice, fSin, fCos)) ^ (uSignSin ^ uSwap));
	cosine = AsFloat(AsUInt(Select(uChoice, fCos, fSin)) ^ uSignCos);
}

oC4Float oSimdLog4(oC4Float const& xIn)
{
	// The mask must come from the raw input, because the next line raises such lanes to a positive
	// number; ORing it in at the end makes them NaN.
	oC4UInt32 uInvalid = CmpLE(xIn, oC4Float(0.f));
	oC4Float x = Max(xIn, AsFloat(c_Simdi4_MinNormPos));
	oC4UInt32 uExp = AsUInt(x) >> 23;
	// Keeps the mantissa under the exponent of 0.5. An input of 8 gives x = 0.5 and e = 4, which
	// the doubling step turns into x = 0 and e = 3, so the result is 3 ln 2.
	x = AsFloat((AsUInt(x) & c_Simdi4_InvMantMask) | AsUInt(c_Simdf4FloatHalf));
	oC4Float e = FromInt(uExp - c_Simdi4_7F) + oC4Float(1.f);
	// Below √½ the mantissa is doubled so that m - 1 stays in [√½ - 1, √2 - 1).
	oC4UInt32 uSmall = CmpLT(x, c_Simdf4_Cephes_SQRTHF);
	oC4Float fTmp = AsFloat(AsUInt(x) & uSmall);
	x = (x - oC4Float(1.f)) + fTmp;
	e = e - AsFloat(AsUInt(oC4Float(1.f)) & uSmall);
	oC4Float z = x * x;
	oC4Float y = c_Simdf4_Cephes_Log_p0;
	y = y * x + c_Simdf4_Cephes_Log_p1;
	y = y * x + c_Simdf4_Cephes_Log_p2;
	y = y * x + c_Simdf4_Cephes_Log_p3;
	y = y * x + c_Simdf4_Cephes_Log_p4;
	y = y * x + c_Simdf4_Cephes_Log_p5;
	y = y * x + c_Simdf4_Cephes_Log_p6;
	y = y * x + c_Simdf4_Cephes_Log_p7;
	y = y * x + c_Simdf4_Cephes_Log_p8;
	y = y * x * z;
	// ln 2 is split in two; the small part goes in early and the large part last, to preserve
	// precision.
	y = y + e * c_Simdf4_Cephes_Log_q1;
	y = y - c_Simdf4FloatHalf * z;
	oC4Float res = (x + y) + e * c_Simdf4_Cephes_Log_q2;
	return AsFloat(AsUInt(res) | uInvalid);
}

oC4Float oSimdExp4(oC4Float const& xIn)
{
	// Without the limits, a large power would spill out of the exponent field built below.
	oC4Float c = Max(Min(xIn, c_Simdf4_Cephes_Exp_hi), c_Simdf4_Cephes_Exp_lo);
	oC4Float fx = c * c_Simdf4_Cephes_Log2EF + c_Simdf4FloatHalf;
	oC4Float fTrunc = FromInt(ToIntTrunc(fx));
	// Turns truncation into floor: -1.3 truncates to -1, which is greater, so 1 is taken off to
	// give -2.
	oC4Float f = fTrunc - AsFloat(CmpGT(fTrunc, fx) & AsUInt(oC4Float(1.f)));
	oC4Float r = c - f * c_Simdf4_Cephes_Exp_C1;
	r = r - f * c_Simdf4_Cephes_Exp_C2;
	oC4Float z = r * r;
	oC4Float y = c_Simdf4_Cephes_Exp_p0;
	y = y * r + c_Simdf4_Cephes_Exp_p1;
	y = y * r + c_Simdf4_Cephes_Exp_p2;
	y = y * r + c_Simdf4_Cephes_Exp_p3;
	y = y * r + c_Simdf4_Cephes_Exp_p4;
	y = y * r + c_Simdf4_Cephes_Exp_p5;
	y = y * z + r + oC4Float(1.f);
	// Builds 2^f from exponent bits: f = 3 gives 130 << 23, which is 8.0.
	oC4Float fPow2 = AsFloat((ToIntTrunc(f) + c_Simdi4_7F) << 23);
	return y * fPow2;
}

void oSimdXorshiftRandSetSeed(oC4UInt32 const& seed)
{
	// A lane seeded with 0 yields 0 forever, and lanes with equal seeds yield equal streams.
	_Simdf4XorshiftRandSeedX = seed;
	_Simdf4XorshiftRandSeedY = seed;
	_Simdf4XorshiftRandSeedZ = seed;
	_Simdf4XorshiftRandSeedW = seed;
}

oC4UInt32 oSimdXorshiftRandUInt4()
{
	// The old X must be used before the shift below overwrites it.
	oC4UInt32 t = _Simdf4XorshiftRandSeedX ^ (_Simdf4XorshiftRandSeedX << 11);
	_Simdf4XorshiftRandSeedX = _Simdf4XorshiftRandSeedY;
	_Simdf4XorshiftRandSeedY = _Simdf4XorshiftRandSeedZ;
	_Simdf4XorshiftRandSeedZ = _Simdf4XorshiftRandSeedW;
	_Simdf4XorshiftRandSeedW = _Simdf4XorshiftRandSeedW ^ (_Simdf4XorshiftRandSeedW >> 19) ^ (t ^ (t >> 8));
	return _Simdf4XorshiftRandSeedW;
}

oC4Float oSimdXorshiftRandFloatUnit4()
{
	// 23 random mantissa bits under the exponent of 1.0 give [1, 2).
	oC4UInt32 u = (oSimdXorshiftRandUInt4() & AsUInt(c_Simdf4MatissaMask)) | oC4UInt32(0x3F800000u);
	return AsFloat(u) - oC4Float(1.f);
}

oC4Float oSimdXorshiftRandFloatScaled4(oC4Float const& s)
{
	return oSimdXorshiftRandFloatUnit4() * s;
}

oC4Float oSimdXorshiftRandFloatBetween4(oC4Float const& a, oC4Float const& b)
{
	return a + (b - a) * oSimdXorshiftRandFloatUnit4();
}

oC4Float oSimdXorshiftRandFloatNormalized3()
{
	// Maps [0, 1) onto (-1, 1] so that directions can point either way on each axis.
	oC4Float v = oC4Float(1.f) - c_Simdf4FloatTwo * oSimdXorshiftRandFloatUnit4();
	return oSoftSimd::Normalize<oSoftSimd::c_iLanesXYZ, 0>(v);
}
