/*
 * Checks how floats, angles and vectors move towards a target step by step, and how three-axis
 * value ranges are stored. The algorithm classes take the current value on each call and return
 * the next, so the tests feed the result back in; oCSmoothFloat and oCAsymptoticAngle hold the
 * current value themselves. Range data goes through oCCurvesTestSerializer, which must be switched
 * with StartReading before the same bytes are loaded.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oSmoothing.h"

#include <gtest/gtest.h>

TEST(CurvesSmoothing, FloatSmoothing)
{
	struct
	{
		float current, target, dt, rise, fall, result;
	} const cases[] = {{0.f, 10.f, 0.5f, 4.f, 1.f, 2.f}, {10.f, 0.f, 0.5f, 4.f, 1.f, 9.5f}, {0.f, 10.f, 100.f, 4.f, 1.f, 10.f},
		{10.f, 0.f, 100.f, 4.f, 1.f, 0.f}, {3.f, 3.f, 1.f, 4.f, 1.f, 3.f}};
	// Rise and fall are separate rates: 0 + 4 x 0.5 = 2 going up, 10 - 1 x 0.5 = 9.5 going down.
	// With dt 100 the step would overshoot, so the result is the target itself.
	for (auto const& c : cases)
		EXPECT_EQ(oSmoothFloat(c.current, c.target, c.dt, c.rise, c.fall), c.result);

	oCSmoothFloat s;
	s.m_fTarget = 1.f;
	s.m_fSpeed = 0.4f;
	float const expected[] = {0.4f, 0.8f, 1.f, 1.f};
	for (float e : expected)
		EXPECT_FLOAT_EQ(s.UpdateCurrentValue(1.f), e);
	s.m_fTarget = -1.f;
	EXPECT_FLOAT_EQ(s.UpdateCurrentValue(1.f), 0.6f);
}

TEST(CurvesSmoothing, AccelDecelKeepsItsSpeed)
{
	oCSmoothFloatAccelDecelAlgo a(2.f, -2.f, 3.f);
	float v = 0.f;
	// Speed gains 2 x 0.5 = 1 per step up to the cap of 3, so the steps are 0.5, 1, 1.5, 1.5, and
	// the last is cut short at 5.
	float const expected[] = {0.5f, 1.5f, 3.f, 4.5f, 5.f};
	for (float e : expected)
	{
		v = a.Update(5.f, v, 0.5f);
		EXPECT_FLOAT_EQ(v, e);
	}
	EXPECT_EQ(a.GetSpeed(), 3.f); // kept on arrival
	EXPECT_EQ(a.Update(5.f, 5.f, 0.5f), 5.f);
	a.SetMaxSpeed(1.f);
	EXPECT_EQ(a.GetSpeed(), 1.f);
	// Going down: the deceleration (negative) pulls the speed down.
	v = a.Update(0.f, 5.f, 1.f);
	EXPECT_FLOAT_EQ(v, 4.f);
}

TEST(CurvesSmoothing, Angles)
{
	oCSmoothAngleSpeedAlgo const speed(1.f);
	// From 3 to -3 the short way is through pi.
	float const r = speed.Update(-3.f, 3.f, 0.1f);
	EXPECT_NEAR(r, 3.1f, 1e-5f);
	float const wrapped = speed.Update(-3.f, 3.1f, 0.1f);
	// 3.1 + 0.1 = 3.2 lies beyond pi, so the result comes back wrapped by a full turn to about
	// -3.083.
	EXPECT_NEAR(wrapped, 3.2f - 6.2831855f, 1e-5f);
	EXPECT_EQ(speed.Update(-3.f, 3.1f, 10.f), -3.f);
	EXPECT_NEAR(speed.Update(0.5f, 0.f, 0.1f), 0.1f, 1e-6f);

	oCSmoothAngleAccelAlgo accel(1.f, 0.5f);
	float a = 0.f;
	a = accel.Update(1.f, a, 1.f);
	EXPECT_FLOAT_EQ(a, 0.5f);
	EXPECT_FLOAT_EQ(accel.m_fSpeed, 0.5f);
	a = accel.Update(1.f, a, 1.f);
	EXPECT_EQ(a, 1.f);
	EXPECT_EQ(accel.m_fSpeed, 0.f); // reset on arrival
	a = accel.Update(-3.f, 3.f, 0.1f);
	EXPECT_GT(a, 3.f);

	oCAsymptoticAngle asym;
	asym.m_fTarget = 1.f;
	asym.m_fRate = 1.f;
	EXPECT_FLOAT_EQ(asym.UpdateCurrentAngle(1.f), 0.5f);
	EXPECT_FLOAT_EQ(asym.UpdateCurrentAngle(1.f), 0.75f);
	asym.m_fCurrent = 3.f;
	asym.m_fTarget = -3.f;
	float const w = asym.UpdateCurrentAngle(1.f);
	EXPECT_NEAR(w, 3.1415927f, 1e-5f); // half of the short way through pi
}

TEST(CurvesSmoothing, Vectors)
{
	oCSmoothVec3SpeedAlgo const s(2.f);
	// The distance is 5 and the step 2, so the result lies 2/5 of the way along.
	EXPECT_EQ(s.Update(oCVec3(3.f, 4.f, 0.f), oCVec3(), 1.f), oCVec3(1.2f, 1.6f, 0.f));
	EXPECT_EQ(s.Update(oCVec3(3.f, 4.f, 0.f), oCVec3(), 10.f), oCVec3(3.f, 4.f, 0.f));
	// Target and current coincide here, so there is no direction to normalise and the value must
	// come back unchanged.
	EXPECT_EQ(s.Update(oCVec3(1.f, 1.f, 1.f), oCVec3(1.f, 1.f, 1.f), 1.f), oCVec3(1.f, 1.f, 1.f));
}

TEST(CurvesSmoothing, ValueComputes)
{
	oCVec3ValueCompute d;
	EXPECT_TRUE(d.IsNull());
	d.m_eMode = oSAxisValueComputeMode::Separate;
	EXPECT_TRUE(d.IsNull());
	EXPECT_STREQ(oSAxisValueComputeMode::GetLabel(1), "Separate");

	oCVec3ValueCompute v(oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f));
	EXPECT_EQ(v.m_oUniform, oCFloatInterval(1.f, 4.f));
	oCCurvesTestSerializer s;
	ASSERT_TRUE(v.Serialize(s));
	// Four bytes of mode and six floats: the uniform interval is not stored apart, yet the load
	// below restores it.
	EXPECT_EQ(s.m_aBytes.size(), 4u + 24u);
	oCVec3ValueCompute r;
	s.StartReading();
	ASSERT_TRUE(r.Serialize(s));
	EXPECT_EQ(r.m_oUniform, oCFloatInterval(1.f, 4.f));
	EXPECT_EQ(r.m_oPerAxis.m_v3Max, oCVec3(4.f, 5.f, 6.f));

	s.m_aBytes[0] = 2; // no such mode
	r.m_eMode = oSAxisValueComputeMode::Separate;
	s.StartReading();
	EXPECT_FALSE(r.Serialize(s));
	EXPECT_EQ(r.m_eMode, oSAxisValueComputeMode::Separate);
}
