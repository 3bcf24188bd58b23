#include "Kernel/Numbers/oMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(Math, RoundingTable)
{
	struct SCase
	{
		float x;
		int n;
		float expected;
	};
	SCase const aCases[] = {
		{1.25f, 1, 1.3f},
		{-1.25f, 1, -1.2f},
		{1.24f, 1, 1.2f},
		{2.5f, 0, 3.0f},
		{-2.5f, 0, -2.0f},
		{3.14159f, 2, 3.14f},
		{3.14159f, 9, 3.14159f},
	};
	for (SCase const& c : aCases) EXPECT_FLOAT_EQ(oRoundFloatDecimals(c.x, c.n), c.expected) << c.x << " " << c.n;
	EXPECT_FLOAT_EQ(oRoundFloatModulo(7.4f, 5.0f), 5.0f);
	EXPECT_FLOAT_EQ(oRoundFloatModulo(7.5f, 5.0f), 10.0f);
	EXPECT_FLOAT_EQ(oRoundFloatModulo(7.5f, 0.0f), 7.5f);
}

TEST(Math, RoundToIntegers)
{
	struct SCase
	{
		float x;
		int i;
	};
	SCase const aCases[] = {{2.5f, 2}, {2.6f, 3}, {-0.2f, -1}, {-1.2f, -2}, {-2.5f, -3}, {0.0f, 0}, {3.0f, 3}};
	for (SCase const& c : aCases) EXPECT_EQ(oRoundFloatToInt(c.x), c.i) << c.x;
	EXPECT_EQ(oRoundFloatToUInt(2.5f), 2u);
	EXPECT_EQ(oRoundFloatToUInt(2.51f), 3u);
	EXPECT_EQ(oRoundFloatToUIntFloor(2.9f), 2u);
	EXPECT_EQ(oRoundFloatToUIntCeil(2.1f), 3u);
	EXPECT_EQ(oRoundFloatToUIntCeil(2.0f), 2u);
	// Out of range saturates rather than being undefined.
	EXPECT_EQ(oRoundFloatToUInt(-5.0f), 0u);
	EXPECT_EQ(oRoundFloatToInt(1e20f), INT_MAX);
	EXPECT_EQ(oRoundFloatToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Math, Interpolation)
{
	EXPECT_FLOAT_EQ(oLerp4(0, 1, 2, 3, 0.5f, 0.5f), 1.5f);
	EXPECT_FLOAT_EQ(oLerp4(0, 1, 2, 3, 1.0f, 0.0f), 1.0f);
	EXPECT_FLOAT_EQ(oLerp4(0, 1, 2, 3, 0.0f, 1.0f), 2.0f);

	EXPECT_EQ(oSmoothTimeLerp(0.0f, 10.0f, 2.0f, 0.1f, 0.01f), 2.0f);
	EXPECT_EQ(oSmoothTimeLerp(9.995f, 10.0f, 2.0f, 0.1f, 0.01f), 10.0f);
	EXPECT_EQ(oSmoothTimeLerp(3.0f, 10.0f, 0.0f, 0.1f, 0.01f), 10.0f);

	struct SCase
	{
		float t;
		float expected;
	};
	SCase const aCases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 1}, {3, 1}, {3.5f, 0.5f}, {4, 0}, {5, 0}};
	for (SCase const& c : aCases) EXPECT_FLOAT_EQ(oFadeInOutValue(c.t, 0, 1, 3, 4, 0, 1), c.expected) << c.t;
	// Overlapping fades: the smaller of rise and fall.
	EXPECT_FLOAT_EQ(oFadeInOutValue(1.5f, 0, 2, 1, 3, 0, 1), 0.75f);
	EXPECT_FLOAT_EQ(oFadeInOutValue(0.5f, 0, 2, 1, 3, 0, 1), 0.25f);
}

TEST(Math, CosineAndGaussian)
{
	EXPECT_NEAR(oMath::SingleCos(0.0f, 2.0f), 1.0f, 1e-6f);
	EXPECT_NEAR(oMath::SingleCos(1.0f, 2.0f), -1.0f, 1e-6f);
	EXPECT_NEAR(oMath::SingleCos(0.5f, 2.0f, 3.0f), 0.0f, 1e-6f);
	EXPECT_EQ(oMath::SingleCos(-0.1f, 2.0f), 0.0f);
	EXPECT_EQ(oMath::SingleCos(2.1f, 2.0f, 5.0f), 0.0f);
	// Standard normal at 0 is 1 / sqrt(2 pi).
	EXPECT_NEAR(oMath::ComputeGaussianValue(0.0f, 0.0f, 1.0f), 0.39894228f, 1e-6f);
	EXPECT_NEAR(oMath::ComputeGaussianValue(3.0f, 2.0f, 1.0f), 0.24197072f, 1e-6f);
	EXPECT_NEAR(oASin(1.0f), c_fHalfPi, 1e-6f);
	EXPECT_NEAR(oACos(-1.0f), c_fPi, 1e-6f);
}

TEST(Math, ModuloInc)
{
	int iTurns = 0;
	EXPECT_EQ(oModuloInc(370.0f, 360.0f, 0.0f, iTurns), 10.0f);
	EXPECT_EQ(iTurns, -1);
	iTurns = 0;
	EXPECT_EQ(oModuloInc(360.0f, 360.0f, 0.0f, iTurns), 360.0f);
	EXPECT_EQ(iTurns, 0);
	EXPECT_EQ(oModuloInc(-30.0f, 360.0f, 0.0f, iTurns), 330.0f);
	EXPECT_EQ(iTurns, 1);
	EXPECT_EQ(oModuloInc(-725.0f, 360.0f, 0.0f), 355.0f);
	EXPECT_EQ(oModuloInc(5.0f, 1.0f, 10.0f), 10.0f);

	// Far values land in range with the right number of turns.
	iTurns = 0;
	float const f = oModuloInc(100000.5f, 1.0f, 0.0f, iTurns);
	EXPECT_GE(f, 0.0f);
	EXPECT_LE(f, 1.0f);
	EXPECT_FLOAT_EQ(f, 0.5f);
	EXPECT_EQ(iTurns, -100000);

	// A period that is not positive, or a value that is not finite, is left
	// alone instead of looping for ever.
	iTurns = 0;
	EXPECT_EQ(oModuloInc(370.0f, 0.0f, 0.0f, iTurns), 370.0f);
	EXPECT_EQ(oModuloInc(-370.0f, -360.0f, 0.0f, iTurns), -370.0f);
	EXPECT_EQ(iTurns, 0);
	EXPECT_TRUE(std::isinf(oModuloInc(std::numeric_limits<float>::infinity(), 360.0f, 0.0f)));
	EXPECT_EQ(oModuloInc(5.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f), 5.0f);
	// A huge value against a tiny period still returns.
	(void)oModuloInc(1e30f, 1e-6f, 0.0f);
}

TEST(Math, NormalizedConversions)
{
	EXPECT_EQ(oUnsignedNormalizedToUInt16(1.0f), 65535u);
	EXPECT_EQ(oUnsignedNormalizedToUInt16(0.5f), 32767u);
	EXPECT_EQ(oUnsignedNormalizedToUInt16(2.0f), static_cast<uint16_t>(131070));
	EXPECT_EQ(oUnsignedNormalizedToUInt8(1.0f), 255u);
	EXPECT_EQ(oUnsignedNormalizedToUInt8(0.999f), 254u);
	EXPECT_EQ(oUInt8FromNormalizedFloat(2.0f), 255u);
	EXPECT_EQ(oUInt8FromNormalizedFloat(-1.0f), 0u);
	EXPECT_EQ(oUInt8FromNormalizedFloat(std::numeric_limits<float>::quiet_NaN()), 0u);
	EXPECT_EQ(oUInt8FromNormalizedFloat(0.5f), 127u);

	EXPECT_EQ(oUnsignedNormalizedFromUInt16(65535), 1.0f);
	EXPECT_EQ(oUnsignedNormalizedFromUInt16(0), 0.0f);
	EXPECT_EQ(oUnsignedNormalizedFromUInt8(255), 1.0f);
	EXPECT_EQ(oSignedNormalizedFromUInt16(0), -1.0f);
	EXPECT_EQ(oSignedNormalizedFromUInt16(65535), 1.0f);
	EXPECT_EQ(oSignedNormalizedFromInt16(-32768), -1.0f);
	EXPECT_EQ(oSignedNormalizedFromInt16(32767), 1.0f);
	EXPECT_EQ(oSignedNormalizedFromUInt8(0), -1.0f);
	EXPECT_EQ(oSignedNormalizedFromUInt8(255), 1.0f);
	EXPECT_EQ(oSignedNormalizedFromInt8(0), 0.0f);
	EXPECT_EQ(oSignedNormalizedFromInt8(-128), -1.0f);
	EXPECT_FLOAT_EQ(oSignedNormalizedFromInt8(127), 254.0f / 255.0f);
	EXPECT_EQ(oSignedNormalizedFromBool(false), -1.0f);
	EXPECT_EQ(oUnsignedNormalizedFromBool(true), 1.0f);
	EXPECT_EQ(oClampSignedNormalized(std::numeric_limits<float>::quiet_NaN()), -1.0f);
	EXPECT_EQ(oClampUnsignedNormalized(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Math, FloatMarkers)
{
	float f = 1.0f;
	EXPECT_FALSE(oIsFloatNaN(f));
	EXPECT_FALSE(oIsFloatNaN(std::numeric_limits<float>::infinity()));
	EXPECT_FALSE(oIsFloatNaN(-std::numeric_limits<float>::infinity()));
	EXPECT_TRUE(oIsFloatNaN(std::numeric_limits<float>::quiet_NaN()));
	oInvalidateFloat(f);
	EXPECT_TRUE(oIsFloatNaN(f));
	uint32_t u;
	std::memcpy(&u, &f, 4);
	EXPECT_EQ(u, 0x7F800002u);
}

TEST(Math, EaseLabels)
{
	EXPECT_STREQ(oSEase::GetLabel(oSEase::InSine), "InSine");
	EXPECT_STREQ(oSEase::GetLabel(11), "InOutQuart");
	EXPECT_STREQ(oSEase::GetLabel(22), "OutBack");
	EXPECT_STREQ(oSEase::GetLabel(29), "InOutBounce");
	EXPECT_STREQ(oSEase::GetLabel(oSEase::Linear), "Linear");
	EXPECT_EQ(oSEase::Linear, 30u);
	EXPECT_STREQ(oSEase::GetLabel(31), "");
}
