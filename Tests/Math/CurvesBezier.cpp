/*
 * Pins down cubic Bezier splines and the bounding box of a time curve with hand-computed values.
 * The default spline runs straight from x 0 to x 3, so its samples, length and closest times are
 * easy to predict. That spline is then edited step by step, and later expectations depend on the
 * earlier edits. Stored forms are written to the test serializer and read back after StartReading.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oBezier.h"

#include <gtest/gtest.h>

TEST(CurvesBezier, PointFormsAgreeAndClamp)
{
	oCBezierSpline s;
	s.m_av3Points[1] = oCVec3(1.f, 2.f, 0.f);
	s.m_av3Points[2] = oCVec3(2.f, -1.f, 3.f);
	for (float t = -0.5f; t <= 1.5f; t += 0.05f)
	{
		oCVec3 const a = s.GetPoint(t), b = s.Evaluate(t);
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(a[k], b[k], 1e-5f) << t;
	}
	EXPECT_EQ(s.GetPoint(-1.f), s.m_av3Points[0]);
	EXPECT_EQ(s.GetPoint(2.f), s.m_av3Points[3]);
	EXPECT_EQ(s.Evaluate(2.f), s.m_av3Points[3]);
	oCVec3 const d = oSpline::GetSplineTan(s.m_av3Points[0], s.m_av3Points[1], s.m_av3Points[2], s.m_av3Points[3], 0.f);
	EXPECT_EQ(d, (s.m_av3Points[1] - s.m_av3Points[0]) * 3.f);
	// The three-point form gives 2 * (P2 - P1) at time 1, here twice (0, 1, 0).
	EXPECT_EQ(oCBezierSpline::GetFirstDerivative(oCVec3(), oCVec3(1.f, 0.f, 0.f), oCVec3(1.f, 1.f, 0.f), 1.f), oCVec3(0.f, 2.f, 0.f));
}

TEST(CurvesBezier, DefaultSplineSamplesAndClosestTime)
{
	oCBezierSpline s;
	ASSERT_EQ(s.m_av3Sampled.GetLength(), 41u);
	EXPECT_EQ(s.m_av3Sampled[0], oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(s.m_av3Sampled[40], oCVec3(3.f, 0.f, 0.f));
	EXPECT_NEAR(s.ComputeDist(), 3.f, 1e-5f);
	EXPECT_EQ(s.m_av3Sampled.GetLength(), 41u);
	// Time t sits at x = 3t on the straight spline, and the y offset of 1 must not shift it.
	for (float t : {0.1f, 0.37f, 0.8f})
		EXPECT_NEAR(s.ClosestTimeOnBezier(oCVec3(3.f * t, 1.f, 0.f)), t, 0.1f / 729.f + 1e-5f);
	EXPECT_NEAR(s.GetAlphaPos(oCVec3(1.5f, 4.f, 0.f), oCVec3()), 0.5f, 1e-6f);
	EXPECT_NEAR(s.GetDirection(0.5f).m_fX, 1.f, 1e-6f);

	for (oCVec3& p : s.m_av3Points)
		p = oCVec3(1.f, 1.f, 1.f);
	// With coincident points the tangent has no length; the direction must be zero, not NaN.
	EXPECT_EQ(s.GetDirection(0.3f), oCVec3(0.f, 0.f, 0.f));
	s.m_v3Origin = oCVec3(10.f, 0.f, 0.f);
	// World positions include the origin, so 12 is stored as 12 - 10 = 2.
	s.Ui_SetWorldTargetPos2(oCVec3(12.f, 0.f, 0.f));
	EXPECT_EQ(s.m_av3Points[2], oCVec3(2.f, 0.f, 0.f));
	EXPECT_EQ(s.Ui_GetWorldTargetPos2(), oCVec3(12.f, 0.f, 0.f));
	s.m_av3Points.AddCopy(oCVec3());
	// Once a fifth point exists the getter gives zero instead of 12.
	EXPECT_EQ(s.Ui_GetWorldTargetPos2(), oCVec3(0.f, 0.f, 0.f));
	s.m_uSegmentCount = 0;
	s.ComputePointsOnSpline();
	EXPECT_TRUE(s.m_av3Sampled.IsEmpty());
	EXPECT_EQ(s.ComputeDist(), 0.f);
	EXPECT_EQ(s.CPOB(oCVec3(), 0.f, 1.f), 0.f);

	oCCurvesTestSerializer f;
	ASSERT_TRUE(s.Serialize(f));
	oCBezierSpline r;
	f.StartReading();
	ASSERT_TRUE(r.Serialize(f));
	EXPECT_EQ(r.m_av3Points.GetLength(), 5u);
	EXPECT_EQ(r.m_av3Points[2], oCVec3(2.f, 0.f, 0.f));
}

TEST(CurvesBezier, TimeCurveBox)
{
	oCTimeCurve c;
	c.RecalcWorldBBox();
	EXPECT_EQ(c.GetWorldBBox().m_v3Min, oCVec3(0.f));
	EXPECT_EQ(c.GetWorldBBox().m_v3Max, oCVec3(0.f));
	c.AddKey(0.f, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(c.GetWorldBBox().m_v3Min, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(c.GetWorldBBox().m_v3Max, oCVec3(1.f, 2.f, 3.f));
	c.AddKey(1.f, oCVec3(-1.f, 5.f, 3.f));
	EXPECT_EQ(c.GetWorldBBox().m_v3Min, oCVec3(-1.f, 2.f, 3.f));
	c.MoveKey(1, oCVec3(0.f, 0.f, 0.f), true);
	// Key 1 held the y maximum of 5. Moving it must bring that maximum back to 2, which merely
	// growing the old box would not do.
	EXPECT_EQ(c.GetWorldBBox().m_v3Min, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(c.GetWorldBBox().m_v3Max, oCVec3(1.f, 2.f, 3.f));

	oCCurvesTestSerializer f;
	ASSERT_TRUE(c.Serialize(f));
	oCTimeCurve r;
	f.StartReading();
	ASSERT_TRUE(r.Serialize(f));
	ASSERT_EQ(r.GetKeys().GetLength(), 2u);
	EXPECT_EQ(r.GetKeys()[1].m_fTime, 1.f);
	EXPECT_EQ(r.GetWorldBBox().m_v3Max, oCVec3(1.f, 2.f, 3.f));
}
