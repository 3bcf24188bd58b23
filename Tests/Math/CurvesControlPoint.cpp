/*
 * Exercises curves made of control points with handles: evaluation, editing, conversion to and
 * from ramps, sampling and storage. A curve is built by a preset or by Insert, DiscretiseCurve
 * turns its points into samples, and EvalAtLinear is then compared with values worked out by hand.
 * Tests that change points directly resample before they evaluate again. The storage tests write
 * streams field by field, so they fix the byte layout of each version as well as the refusal of
 * unusable values.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"

#include <gtest/gtest.h>

TEST(CurvesControlPoint, Presets)
{
	oCControlPointCurve c;
	c.Linear();
	for (float x = 0.f; x <= 1.f; x += 0.037f)
		EXPECT_NEAR(c.EvalAtLinear(x).m_fY, x, 1e-5f) << x;
	c.LinearTop();
	for (float x : {0.f, 0.3f, 1.f})
		EXPECT_EQ(c.EvalAtLinear(x).m_fY, 1.f);
	c.LinearInv();
	EXPECT_NEAR(c.EvalAtLinear(0.25f).m_fY, 0.75f, 1e-5f);

	c.Sigmoide();
	EXPECT_NEAR(c.EvalAtLinear(0.5f).m_fY, 0.5f, 1e-4f);
	EXPECT_LT(c.EvalAtLinear(0.2f).m_fY, 0.2f);
	EXPECT_GT(c.EvalAtLinear(0.8f).m_fY, 0.8f);
	c.SigmoideInv();
	EXPECT_NEAR(c.EvalAtLinear(0.5f).m_fY, 0.5f, 1e-4f);
	c.Parable();
	EXPECT_NEAR(c.EvalAtLinear(0.5f).m_fY, 0.16f, 0.01f);
	EXPECT_EQ(c.m_aoPoints[0].m_v2In, oCVec2(-0.5f, 0.f)); // mirrored handle
	c.ParableInv();
	EXPECT_NEAR(c.EvalAtLinear(0.f).m_fY, 1.f, 1e-6f);
	EXPECT_NEAR(c.EvalAtLinear(1.f).m_fY, 0.f, 1e-6f);
	// The range of 1 divided by the default step of 1/60 gives 60 intervals, hence 61 samples.
	EXPECT_EQ(c.m_av2Samples.GetLength(), 61u);
}

TEST(CurvesControlPoint, EvaluationEdges)
{
	oCControlPointCurve c;
	EXPECT_EQ(c.EvalAtLinear(0.5f), oCVec2(0.f, 0.f));
	c.Insert(oCControlPoint(oCVec2(0.3f, 4.f)));
	c.DiscretiseCurve();
	// A lone point is returned whole: the result keeps abscissa 0.3 whatever x was asked for.
	for (float x : {-1.f, 0.5f, 2.f})
		EXPECT_EQ(c.EvalAtLinear(x), oCVec2(0.3f, 4.f));

	c.m_aoPoints.Clear();
	c.Insert(oCControlPoint(oCVec2(1.f, 5.f), oSControlPointControl::Linear));
	c.Insert(oCControlPoint(oCVec2(0.f, 2.f), oSControlPointControl::Constant));
	// The points were inserted right to left; Insert keeps them ordered by abscissa, which the
	// search relies on.
	ASSERT_EQ(c.m_aoPoints[0].m_v2Center.m_fX, 0.f);
	c.DiscretiseCurve();
	EXPECT_EQ(c.EvalAtLinear(-1.f), oCVec2(0.f, 2.f));
	EXPECT_EQ(c.EvalAtLinear(3.f), oCVec2(1.f, 5.f));
	for (float x : {0.1f, 0.5f, 0.95f})
		EXPECT_EQ(c.EvalAtLinear(x).m_fY, 2.f) << x; // held up to the next abscissa

	// Points that stop short of the range: the search does not pass the last point.
	c.m_oXRange = oCFloatInterval(0.f, 2.f);
	c.m_aoPoints[0].m_eMode = oSControlPointControl::Linear;
	c.DiscretiseCurve();
	// The range is now 2 wide: 2 / (1/60) = 120 intervals and 121 samples.
	EXPECT_EQ(c.m_av2Samples.GetLength(), 121u);
	// Halfway from (0, 2) to (1, 5) the line is at 2 + 0.5 * 3 = 3.5.
	EXPECT_NEAR(c.EvalAtLinear(0.5f).m_fY, 3.5f, 1e-4f);
	// The abscissa 1.5 lies beyond the last point at 1, so only a finite result is asked for.
	EXPECT_TRUE(std::isfinite(c.EvalAtLinear(1.5f).m_fY));
}

TEST(CurvesControlPoint, CubicRootsAndRestriction)
{
	// With four equal coefficients the cubic is constant and no single parameter answers the
	// question; -1, outside the unit range, reports that.
	EXPECT_EQ(oCControlPoint::GetCubicRoot(0.5f, 0.5f, 0.5f, 0.5f, 0.5f), -1.f);
	// A straight abscissa: x(u) = u.
	for (float x : {0.f, 0.2f, 0.7f, 1.f})
		EXPECT_NEAR(oCControlPoint::GetCubicRoot(0.f, 1.f / 3.f, 2.f / 3.f, 1.f, x), x, 1e-5f);
	// Parable: the abscissa 0.5 lies at parameter 0.347.
	EXPECT_NEAR(oCControlPoint::GetCubicRoot(0.f, 0.5f, 1.f, 1.f, 0.5f), 0.347f, 1e-3f);
	EXPECT_NEAR(oCControlPoint::GetCubicRoot(0.f, 0.5f, 0.5f, 1.f, 0.5f), 0.5f, 1e-5f);
	// std::pow with a fractional exponent gives NaN for a negative base, so the real root of a
	// negative number needs its own handling.
	EXPECT_EQ(oCControlPoint::RealCubicRoot(-8.f), -2.f);

	// An out-handle dragged past the next point is pulled back along its own
	// line while resampling; the stored handle is unchanged.
	oCControlPointCurve c;
	oCControlPoint a(oCVec2(0.f, 0.f));
	// Without symmetry, setting the out-handle does not mirror it onto the in-handle.
	a.m_bSymmetric = false;
	a.SetControl(oCVec2(2.f, 1.f), false);
	oCControlPoint b(oCVec2(1.f, 1.f), oSControlPointControl::Linear);
	c.Insert(a);
	c.Insert(b);
	c.DiscretiseCurve();
	EXPECT_EQ(c.m_aoPoints[0].m_v2Out, oCVec2(2.f, 1.f));
	// The handle runs from (0, 0) to (2, 1). Limiting its abscissa to 1 halves it to (1, 0.5),
	// which keeps its direction.
	EXPECT_EQ(c.RestrictAbscisse(a.m_v2Center, a.m_v2Out, 1.f, true), oCVec2(1.f, 0.5f));
	for (oCVec2 const& s : c.m_av2Samples)
		EXPECT_LE(s.m_fX, 1.f + 1e-6f);
	c.m_bRestrictHandles = false;
	EXPECT_EQ(c.RestrictAbscisse(a.m_v2Center, a.m_v2Out, 1.f, true), oCVec2(2.f, 1.f));
}

TEST(CurvesControlPoint, EditingOperations)
{
	oCControlPointCurve c;
	c.Linear();
	// In a looping curve the first and last points share their ordinate. Moving the last one to
	// (1, 0.7) lifts the first to 0.7 but leaves its abscissa at 0.
	c.m_bLoop = true;
	c.Insert(oCControlPoint(oCVec2(0.5f, 0.2f)));
	c.SetCenterPoint(2, oCVec2(1.f, 0.7f));
	EXPECT_EQ(c.m_aoPoints[0].m_v2Center, oCVec2(0.f, 0.7f));
	// An interior point has no partner, so both ends stay at 0.7.
	c.SetCenterPoint(1, oCVec2(0.5f, 0.9f));
	EXPECT_EQ(c.m_aoPoints[0].m_v2Center.m_fY, 0.7f);
	EXPECT_EQ(c.m_aoPoints[2].m_v2Center.m_fY, 0.7f);

	int index = 5;
	bool centre = false, in = false;
	// The centre of point 1 and the out-handle of point 0 both lie near (0.1, 0.7).
	c.m_aoPoints[1].SetCenter(oCVec2(0.1f, 0.7f));
	EXPECT_TRUE(c.IsOverPoint(oCVec2(0.1f, 0.7f), 0.01f, 0.01f, index, centre, in));
	// Point 0 wins although the centre of point 1 is there too. With both flags false, the hit is
	// its out-handle.
	EXPECT_EQ(index, 0);
	EXPECT_FALSE(centre);
	EXPECT_FALSE(in);
	EXPECT_TRUE(c.IsOverPoint(oCVec2(0.f, 0.7f), 0.01f, 0.01f, index, centre, in));
	EXPECT_TRUE(centre);
	EXPECT_FALSE(c.IsOverPoint(oCVec2(5.f, 5.f), 0.01f, 0.01f, index, centre, in));
	// A miss resets the index to -1, so a caller cannot mistake the previous hit for a new one.
	EXPECT_EQ(index, -1);

	// This lookup gives point 1, whose centre is there, where IsOverPoint gave the handle of point
	// 0.
	EXPECT_EQ(c.GetIndexPointAt(oCVec2(0.1f, 0.7f)), 1);
	EXPECT_EQ(c.GrabPointAt(oCVec2(9.f, 9.f)), nullptr);
	c.RemoveValue(oCControlPoint(oCVec2(0.1f, 0.7f)));
	EXPECT_EQ(c.m_aoPoints.GetLength(), 2u);

	// InsertAt takes the index literally and puts abscissa 0.4 before 0, so Sort has to restore
	// the order.
	c.InsertAt(oCControlPoint(oCVec2(0.4f, 0.f)), 0);
	c.Sort();
	EXPECT_EQ(c.m_aoPoints[1].m_v2Center.m_fX, 0.4f);

	float lo, hi;
	c.FindExtremeValues(lo, hi);
	EXPECT_EQ(lo, -0.f);
	EXPECT_EQ(hi, 0.7f);
	oCVec2 vmin, vmax;
	unsigned const only[] = {1};
	c.FindExtremeValues(vmin, vmax, oCTBuffer<unsigned const>(only, 1));
	// Point 1 has its centre at 0.4. The bounds 0.3 and 0.5 come from its handles, which count as
	// well as the centre.
	EXPECT_NEAR(vmin.m_fX, 0.3f, 1e-6f);
	EXPECT_NEAR(vmax.m_fX, 0.5f, 1e-6f);
	oCControlPointCurve().FindExtremeValues(lo, hi);
	// An empty curve leaves the minimum at the largest float, the starting value of a minimum
	// search.
	EXPECT_EQ(lo, 3.4028235e38f);
}

TEST(CurvesControlPoint, RampConversions)
{
	oCFloatRamp r;
	r.SetOrInsertAt(0.f, 1.f);
	r.SetOrInsertAt(0.5f, 3.f);
	r.SetOrInsertAt(1.f, 2.f);
	oCControlPointCurve c;
	c.ConvertFromFloatRamp(r);
	ASSERT_EQ(c.m_aoPoints.GetLength(), 3u);
	EXPECT_EQ(c.m_aoPoints[1].m_eMode, oSControlPointControl::Linear);
	for (float x : {0.1f, 0.25f, 0.6f, 0.9f})
		EXPECT_NEAR(c.EvalAtLinear(x).m_fY, r.EvalAt(x), 1e-5f);
	oCFloatRamp const back = c.ConvertToFloatRamp();
	EXPECT_EQ(back.GetKeysCount(), 3u);
	// The way back takes one key per point rather than per sample, so the result is exactly equal.
	EXPECT_EQ(back.EvalAt(0.75f), r.EvalAt(0.75f));
}

TEST(CurvesControlPoint, Discretisations)
{
	oCControlPointCurve c;
	c.Sigmoide();
	c.DiscretiseCurveMixte();
	oCControlPoint const& p = c.m_aoPoints[0];
	// This sampling stores its samples in the point that starts the segment, together with the
	// step they were made with.
	EXPECT_EQ(p.m_fStep, c.m_fStep);
	ASSERT_EQ(p.m_av2Samples.GetLength(), 61u);
	EXPECT_EQ(p.m_av2Samples[0], oCVec2(0.f, 0.f));
	EXPECT_EQ(p.m_av2Samples[60], oCVec2(1.f, 1.f));
	EXPECT_EQ(p.m_v2Out, oCVec2(0.5f, 0.f)); // restored after sampling
	EXPECT_NEAR(p.LerpWithDiscretization(c.m_aoPoints[1], 0.5f).m_fY, 0.5f, 1e-3f);

	// The iterator walks the samples of a manual segment, then the last centre.
	oCControlPointCurveIterator it(c);
	unsigned n = 0;
	oCVec2 last;
	while (it.HasNext())
		last = it.GetNext(), ++n;
	EXPECT_EQ(n, 61u); // samples 0 to 59, then the last centre
	EXPECT_EQ(last, oCVec2(1.f, 1.f));

	c.DiscretiseCurveGraphic();
	ASSERT_GE(c.m_av2Polyline.GetLength(), 3u);
	EXPECT_EQ(c.m_av2Polyline[0], oCVec2(0.f, 0.f));
	EXPECT_EQ(c.m_av2Polyline.GetLast(), oCVec2(1.f, 1.f));
	// Neighbouring polyline points are at most 0.1 apart in x, so flat stretches are split too.
	for (unsigned i = 1; i < c.m_av2Polyline.GetLength(); ++i)
		EXPECT_LE(c.m_av2Polyline[i].m_fX - c.m_av2Polyline[i - 1].m_fX, 0.1f + 1e-6f);

	// A constant point draws its step; a non-finite handle still ends.
	oCControlPointCurve k;
	k.Insert(oCControlPoint(oCVec2(0.f, 1.f), oSControlPointControl::Constant));
	k.Insert(oCControlPoint(oCVec2(1.f, 0.f)));
	k.DiscretiseCurveGraphic();
	ASSERT_EQ(k.m_av2Polyline.GetLength(), 3u);
	// The step holds the ordinate 1 up to abscissa 1 and only then drops to (1, 0), hence three
	// points.
	EXPECT_EQ(k.m_av2Polyline[1], oCVec2(1.f, 1.f));
	oCControlPointCurveIterator ki(k);
	EXPECT_EQ(ki.GetNext(), oCVec2(0.f, 1.f));
	EXPECT_EQ(ki.GetNext(), oCVec2(1.f, 1.f));
	EXPECT_EQ(ki.GetNext(), oCVec2(1.f, 0.f));
	EXPECT_FALSE(ki.HasNext());
	// Reading past the end gives a zero vector, which is also a valid position; HasNext is what
	// tells the two apart.
	EXPECT_EQ(ki.GetNext(), oCVec2(0.f, 0.f));
	k.m_aoPoints[0].m_eMode = oSControlPointControl::Manual;
	k.m_aoPoints[0].SetControl(oCVec2(0.5f, NAN), false);
	k.DiscretiseCurveGraphic();
	// NaN compares false with everything, so a distance test alone cannot decide when to stop;
	// hence a bound on the length.
	EXPECT_LE(k.m_av2Polyline.GetLength(), 70000u);

	oCVec2 const four[] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
	oCTVector<oCVec2> pts;
	oCControlPointCurve::DiscretiseBezier(4, four, pts);
	ASSERT_EQ(pts.GetLength(), 4u);
	EXPECT_EQ(pts[0], oCVec2(0.f, 0.f));
	// Four points are taken at times 0, 0.25, 0.5 and 0.75, so the end point is not among them.
	// Index 2 is time 0.5: x = 0.375 + 0.125 = 0.5 and y = 0.375 + 0.375 = 0.75.
	EXPECT_EQ(pts[2], oCVec2(0.5f, 0.75f));
	oCControlPointCurve::DiscretiseBezier(0, four, pts);
	EXPECT_TRUE(pts.IsEmpty());
}

namespace
{
	// Puts one point in stored order: its centre, the handles 0.1 to either side, a byte, then the
	// mode as an int. The mode is passed through unchecked so that callers can store invalid ones.
	void CurvesWritePoint(oCCurvesTestSerializer& s, float x, float y, int mode)
	{
		for (float f : {x, y, x - 0.1f, y, x + 0.1f, y})
			s.Put(f);
		s.Put(uint8_t(1));
		s.Put(mode);
	}
} // namespace

TEST(CurvesControlPoint, StoredVersions)
{
	oCControlPointCurve c;
	c.Sigmoide();
	c.m_oXRange = oCFloatInterval(0.f, 1.f);
	c.m_fStep = 0.01f;
	oCCurvesTestSerializer s;
	ASSERT_TRUE(c.Serialize(s));
	oCControlPointCurve back;
	s.StartReading(1, 16);
	ASSERT_TRUE(back.Serialize(s));
	EXPECT_EQ(back.m_fStep, 0.01f);
	EXPECT_EQ(back.m_av2Samples.GetLength(), 101u);
	EXPECT_NEAR(back.EvalAtLinear(0.5f).m_fY, 0.5f, 1e-4f);

	// Minor version 14: no version word, version 0: default range and step.
	struct
	{
		uint16_t minor;
		unsigned version;
		float min, max, step;
	} const cases[] = {{14, 0, 0.f, 1.f, 0.016666668f}, {15, 0, 0.f, 1.f, 0.016666668f}, {15, 1, 0.f, 2.f, 0.016666668f},
		{16, 2, 0.f, 2.f, 0.5f}};
	for (auto const& k : cases)
	{
		oCCurvesTestSerializer f;
		// The version word exists only above minor 14; version 1 adds the range and version 2 the
		// step.
		if (k.minor > 14)
			f.Put(k.version);
		f.Put(2u);
		CurvesWritePoint(f, 0.f, 0.f, 1);
		CurvesWritePoint(f, 2.f, 4.f, 1);
		f.Put(uint8_t(1)), f.Put(uint8_t(0));
		if (k.version >= 1)
			f.Put(0.f), f.Put(2.f);
		if (k.version >= 2)
			f.Put(0.5f);
		oCControlPointCurve r;
		f.StartReading(1, k.minor);
		ASSERT_TRUE(r.Serialize(f)) << k.minor << " v" << k.version;
		// The reader must end exactly at the last byte; a skipped or extra field would show here
		// even if the values looked right.
		EXPECT_EQ(f.m_uPos, f.m_aBytes.size());
		EXPECT_EQ(r.m_oXRange.m_fMax, k.max);
		EXPECT_EQ(r.m_fStep, k.step);
		EXPECT_EQ(r.m_aoPoints.GetLength(), 2u);
		// Both points lie on y = 2x, so 0.5 gives 1 whichever range and step were read.
		EXPECT_NEAR(r.EvalAtLinear(0.5f).m_fY, 1.f, 1e-5f);
	}
}

TEST(CurvesControlPoint, BadStoredCurvesAreRefused)
{
	// A step of 0 would never end the resampling, a tiny one would ask for
	// huge sample vectors, a mode beyond "constant" names no segment.
	struct
	{
		float step;
		float max;
		int mode;
	} const cases[] = {{0.f, 1.f, 1}, {-0.1f, 1.f, 1}, {1e-30f, 1.f, 1}, {NAN, 1.f, 1}, {0.1f, INFINITY, 1}, {0.1f, 1.f, 3},
		{0.1f, 1.f, -1}};
	for (auto const& k : cases)
	{
		oCCurvesTestSerializer f;
		f.Put(2u);
		f.Put(1u);
		CurvesWritePoint(f, 0.f, 0.f, k.mode);
		f.Put(uint8_t(1)), f.Put(uint8_t(0));
		f.Put(0.f), f.Put(k.max);
		f.Put(k.step);
		oCControlPointCurve r;
		f.StartReading(1, 16);
		EXPECT_FALSE(r.Serialize(f)) << k.step << " " << k.max << " " << k.mode;
		// A refused stream must not leave its step behind in the curve.
		EXPECT_EQ(r.m_fStep, oCControlPointCurve::c_fDefaultStep);
	}
	oCCurvesTestSerializer f;
	f.Put(2u);
	// The stream claims five million points and holds none.
	f.Put(5000000u);
	oCControlPointCurve r;
	f.StartReading(1, 16);
	EXPECT_FALSE(r.Serialize(f));
}
