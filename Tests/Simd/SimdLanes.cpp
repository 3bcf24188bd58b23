/*
 * Pins down the constants, mask tables and lane operations of the SIMD layer by comparing them
 * with plain scalar arithmetic. Values are compared as raw bits where a float comparison would
 * hide a difference or fail on NaN. The shared test-value tables supply the operands, and their
 * lengths are checked as well.
 */
#include "Simd/oSimdCommon.h"
#include "Simd/oSimdUTestValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace
{
	uint32_t SimdBits(float f) { return std::bit_cast<uint32_t>(f); }
} // namespace

TEST(SimdLanes, Constants)
{
	struct SCase
	{
		oC4Float const& v;
		uint32_t uBits;
	};
	SCase const aCases[] = {
		{c_Simdf4FloatInvalid, 0x7F800002u},
		{c_Simdf4FloatMin, 0xFF7FFFFFu},
		{c_Simdf4FloatMax, 0x7F7FFFFFu},
		{c_Simdf4FloatHalf, 0x3F000000u},
		{c_Simdf4FloatTwo, 0x40000000u},
		{c_Simdf4FloatThree, 0x40400000u},
		{c_Simdf4FloatFour, 0x40800000u},
		{c_Simdf4FloatInvEpsilon, 0x33D6BF95u},
		{c_Simdf4Normalized3fEpsilon, 0x3A83126Fu},
		{c_Simdf4NormalizableFloatEpsilon, 0x358637BDu},
		{c_Simdf4SignMask, 0x80000000u},
		{c_Simdf4InvSignMask, 0x7FFFFFFFu},
		{c_Simdf4ExponentMask, 0x7F800000u},
		{c_Simdf4MatissaMask, 0x007FFFFFu},
	};
	// Bits are compared because some patterns, such as 0x7F800002 and 0x7FFFFFFF, are NaN and
	// would not equal even themselves as floats.
	for (SCase const& c : aCases)
		for (int k = 0; k < 4; ++k)
			EXPECT_EQ(SimdBits(c.v[k]), c.uBits) << std::hex << c.uBits;
	EXPECT_TRUE(std::isnan(c_Simdf4FloatInvalid.x));
	EXPECT_EQ(c_Simdf4FloatInvEpsilon.y, 1e-7f);
	EXPECT_EQ(c_Simdf4Normalized3fEpsilon.z, 0.001f);
	EXPECT_EQ(c_Simdi4Maxu32.w, 0x0000FFFFu);
	EXPECT_EQ(c_Simdi4NotMaxu32.x, 0xFFFF0000u);
}

TEST(SimdLanes, MaskTables)
{
	for (unsigned i = 0; i < 16; ++i)
		for (int k = 0; k < 4; ++k)
		{
			// Bit k of the index controls lane k, lowest bit first, so x belongs to bit 0 and w to
			// bit 3.
			bool bSet = (i >> k) & 1;
			EXPECT_EQ(SimdBits(c_Simdf4MaskComp[i][k]), bSet ? 0xFFFFFFFFu : 0u) << i << " " << k;
			EXPECT_EQ(c_Simdf4MaskZeroOne[i][k], bSet ? 1.f : 0.f) << i << " " << k;
		}
	// Entry 5 is (all ones, 0, all ones, 0); entry 12 is (0, 0, 1, 1).
	EXPECT_EQ(SimdBits(c_Simdf4MaskComp[5].x), 0xFFFFFFFFu);
	EXPECT_EQ(SimdBits(c_Simdf4MaskComp[5].y), 0u);
	EXPECT_EQ(c_Simdf4MaskZeroOne[12].x, 0.f);
	EXPECT_EQ(c_Simdf4MaskZeroOne[12].z, 1.f);
	EXPECT_EQ(c_Simdf4MaskZeroOne[12].w, 1.f);
}

TEST(SimdLanes, OperationsMatchScalarLanes)
{
	auto const& a = oUTestValues::a4fValues;
	ASSERT_EQ(a.GetLength(), 14u);
	int iBad = 0;
	// Each value meets every other and itself, in both orders: 14 x 14 = 196 pairs of vectors.
	for (oC4Float const& u : a)
		for (oC4Float const& v : a)
		{
			oC4Float s = u + v, d = u - v, m = u * v, mn = oSoftSimd::Min(u, v), mx = oSoftSimd::Max(u, v);
			oC4UInt32 lt = oSoftSimd::CmpLT(u, v);
			oC4Float sel = oSoftSimd::Select(lt, u, v);
			for (int k = 0; k < 4; ++k)
			{
				// The bit comparison also tells 0.f from -0.f, which != would treat as equal.
				iBad += SimdBits(s[k]) != SimdBits(u[k] + v[k]);
				iBad += SimdBits(d[k]) != SimdBits(u[k] - v[k]);
				iBad += SimdBits(m[k]) != SimdBits(u[k] * v[k]);
				// This is a float comparison, so the sign of a zero is ignored. A NaN in the table
				// would count as a mismatch when paired with itself.
				iBad += mn[k] != (u[k] < v[k] ? u[k] : v[k]);
				iBad += mx[k] != (u[k] > v[k] ? u[k] : v[k]);
				iBad += lt[k] != (u[k] < v[k] ? 0xFFFFFFFFu : 0u);
				iBad += SimdBits(sel[k]) != SimdBits(u[k] < v[k] ? u[k] : v[k]);
			}
		}
	// The counter is not reset and EXPECT_EQ does not stop the test, so a mismatch found here
	// shows up again in the later checks.
	EXPECT_EQ(iBad, 0);

	// Integer lanes: wrapping sums and shifts.
	auto const& b = oUTestValues::a4u32Values;
	ASSERT_EQ(b.GetLength(), 15u);
	for (auto const& row : b)
	{
		oC4UInt32 u(row[0], row[1], row[2], row[3]);
		// For a lane of 0xFFFFFFFF the sum wraps to 0xFFFFFFFE, l is 0xFFFFF800, r is 0x1FFF with
		// zeros shifted in, and x is 0x7FF.
		oC4UInt32 s = u + u, l = u << 11, r = u >> 19, x = u ^ l;
		for (int k = 0; k < 4; ++k)
		{
			iBad += s[k] != uint32_t(row[k] + row[k]);
			iBad += l[k] != uint32_t(row[k] << 11);
			iBad += r[k] != row[k] >> 19;
			iBad += x[k] != (row[k] ^ uint32_t(row[k] << 11));
		}
	}
	EXPECT_EQ(iBad, 0);

	// Truncating conversions on the int32 table.
	auto const& c = oUTestValues::a4i32Values;
	ASSERT_EQ(c.GetLength(), 14u);
	for (auto const& row : c)
	{
		// Signed values travel as their unsigned bit patterns: -1 goes in as 0xFFFFFFFF and must
		// come out as -1.f, not 4294967296.f.
		oC4Float f = oSoftSimd::FromInt(oC4UInt32(uint32_t(row[0]), uint32_t(row[1]), uint32_t(row[2]), uint32_t(row[3])));
		for (int k = 0; k < 4; ++k)
			iBad += f[k] != float(row[k]);
	}
	EXPECT_EQ(iBad, 0);
	EXPECT_EQ(oUTestValues::a8i16Values.GetLength(), 17u);
	EXPECT_EQ(oUTestValues::a8u16Values.GetLength(), 18u);
	EXPECT_EQ(oUTestValues::a16i8Values.GetLength(), 15u);
	EXPECT_EQ(oUTestValues::a16u8Values.GetLength(), 15u);
}

TEST(SimdLanes, BoolReinterpret)
{
	auto const& b = oUTestValues::a4bValues;
	// Stops the test on a wrong length, because the loop below indexes 16 entries directly.
	ASSERT_EQ(b.GetLength(), 16u);
	for (unsigned i = 0; i < 16; ++i)
	{
		// Binary counting order, the first bool as the high bit.
		EXPECT_EQ(b[i].m_ab[0], ((i >> 3) & 1) != 0) << i;
		EXPECT_EQ(b[i].m_ab[1], ((i >> 2) & 1) != 0) << i;
		EXPECT_EQ(b[i].m_ab[2], ((i >> 1) & 1) != 0) << i;
		EXPECT_EQ(b[i].m_ab[3], (i & 1) != 0) << i;
		// The four bools fill only the first 4 of the 16 bytes; the rest must be zero.
		for (int k = 4; k < 16; ++k)
			EXPECT_EQ(b[i].m_au8[k], 0u);
	}
	oUSimdReinterpret r(true, false, true, true);
	EXPECT_EQ(r.m_au8[0], 1u);
	EXPECT_EQ(r.m_au8[1], 0u);
	EXPECT_EQ(r.m_au8[3], 1u);
}

TEST(SimdLanes, NormalizeKeepsW)
{
	// Only x, y and z count towards the length: sqrt(9 + 16) = 5, giving 3/5 and 4/5. Including w
	// would make it sqrt(74), and w itself must pass through undivided.
	oC4Float v = oSoftSimd::Normalize<oSoftSimd::c_iLanesXYZ, 0>(oC4Float(3.f, 0.f, 4.f, 7.f));
	EXPECT_FLOAT_EQ(v.x, 0.6f);
	EXPECT_EQ(v.y, 0.f);
	EXPECT_FLOAT_EQ(v.z, 0.8f);
	EXPECT_EQ(v.w, 7.f);
}
