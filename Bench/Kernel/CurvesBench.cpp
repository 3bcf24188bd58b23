// EvalAt of ramps by key count and cover, and EvalAtLinear of control-point
// curves, in time per call over a spread of inputs.

#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"

#include <benchmark/benchmark.h>

namespace
{
	// Inputs computed once, before main. The count is a power of two so that the loops can wrap
	// their index with & 1023.
	struct oSCurvesBenchInputs
	{
		float m_af[1024];
		oSCurvesBenchInputs()
		{
			unsigned s = 12345;
			for (float& f : m_af)
			{
				s = s * 1664525u + 1013904223u;
				// The shift leaves 24 bits, which a float holds exactly, so the quotient stays
				// below 1. Half way, 1 << 23, gives 0.5 * 1.2 - 0.1 = 0.5. About one input in six
				// falls outside [0, 1] and exercises the ends of the curve.
				f = float(s >> 8) / float(1u << 24) * 1.2f - 0.1f; // [-0.1, 1.1)
			}
		}
	};
	oSCurvesBenchInputs const g_oCurvesBenchInputs;

	template <class R>
	void CurvesBenchRamp(benchmark::State& state, R const& ramp)
	{
		unsigned i = 0;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(ramp.EvalAt(g_oCurvesBenchInputs.m_af[i++ & 1023]));
		}
	}

	// Needs at least two keys, because positions are divided by keys - 1. Three keys sit at 0, 0.5
	// and 1 with the values 0, 2 and 4.
	oCFloatRamp CurvesBenchFloatRamp(unsigned keys, bool covered)
	{
		oCFloatRamp r;
		for (unsigned k = 0; k < keys; ++k)
			r.SetOrInsertAt(float(k) / float(keys - 1), float((k * 7) % 5));
		if (covered)
			r.SetValidRange(0.f, 1.f);
		return r;
	}

	void BM_FloatRamp(benchmark::State& state)
	{
		oCFloatRamp const r = CurvesBenchFloatRamp(unsigned(state.range(0)), state.range(1) != 0);
		CurvesBenchRamp(state, r);
	}
	// Runs every key count both with and without the valid range, eight runs in all.
	BENCHMARK(BM_FloatRamp)->ArgNames({"keys", "covered"})->ArgsProduct({{2, 3, 4, 8}, {0, 1}});

	void BM_ColorRamp(benchmark::State& state)
	{
		oCColorRamp r;
		unsigned const keys = unsigned(state.range(0));
		for (unsigned k = 0; k < keys; ++k)
			r.SetOrInsertAt(float(k) / float(keys - 1), oCColor(float(k & 1), 0.5f, float(k) / float(keys), 1.f));
		CurvesBenchRamp(state, r);
	}
	BENCHMARK(BM_ColorRamp)->ArgName("keys")->Arg(2)->Arg(3)->Arg(8);

	void BM_ControlPointCurve(benchmark::State& state)
	{
		oCControlPointCurve c;
		// The argument picks the shape: 0 is linear, anything else the sigmoid.
		if (state.range(0) == 0)
			c.Linear();
		else
			c.Sigmoide();
		unsigned i = 0;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(c.EvalAtLinear(g_oCurvesBenchInputs.m_af[i++ & 1023]));
		}
	}
	BENCHMARK(BM_ControlPointCurve)->ArgName("sigmoide")->Arg(0)->Arg(1);

	void BM_ControlPointCurveResample(benchmark::State& state)
	{
		oCControlPointCurve c;
		c.Sigmoide();
		for (auto _ : state)
		{
			// One iteration is one complete resample of an unchanged curve.
			c.DiscretiseCurveComplete();
			benchmark::DoNotOptimize(c.m_av2Samples.GetData());
		}
	}
	BENCHMARK(BM_ControlPointCurveResample);
} // namespace
