// Frame pacing of the engine's main step against two plain loops, at 60 and
// 144 frames a second: mean period, 99th percentile of the deviation from
// the target period, and CPU time per frame.
//
//   BenchEnginePacing --benchmark_counters_tabular=true

#include "Engine/App/oIEngine.h"
#include "Kernel/Runtime/oTime.h"
#include "Render/Module/oRenderSettings.h"
#include "Threading/oScheduler.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
	// The engine with a frame work that does nothing.
	class oCBenchEngine : public oIEngine
	{
	public:
		// There is no window to draw to, so the steps measure pacing and not rendering.
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
		bool MainStepImplementation(oSTime const&) override { return true; }
	};

	// Microseconds on a clock that changes of the wall time do not move, so differences between
	// two calls are usable as periods.
	long long oBenchNow()
	{
		timespec t;
		clock_gettime(CLOCK_MONOTONIC, &t);
		return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
	}

	// CPU microseconds of the whole process, summed over its threads; time spent asleep does not
	// count.
	double oBenchCpu()
	{
		timespec t;
		clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
		return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
	}

	// Frame starts in microseconds -> counters.
	void oBenchReport(benchmark::State& state, std::vector<long long> const& starts, double cpu, long long period)
	{
		// Needs at least two starts, as n starts give n - 1 periods. At 60 frames a second 181
		// starts give 180 deviations, and the percentile is the sorted element size_t(179 * 0.99)
		// = 177.
		std::vector<double> deviations;
		for (size_t i = 1; i < starts.size(); ++i)
			deviations.push_back(std::fabs(double(starts[i] - starts[i - 1] - period)));
		std::sort(deviations.begin(), deviations.end());
		double const frames = double(starts.size() - 1);
		state.counters["target_us"] = double(period);
		// Only the first and last start enter the mean, so early and late frames cancel out; the
		// deviations show the jitter it hides.
		state.counters["mean_us"] = double(starts.back() - starts.front()) / frames;
		state.counters["mean_err_%"] = (double(starts.back() - starts.front()) / frames - double(period)) / double(period) * 100.0;
		state.counters["p99_dev_us"] = deviations[size_t(double(deviations.size() - 1) * 0.99)];
		state.counters["cpu_us_per_frame"] = cpu / frames;
	}

	unsigned oBenchFrames(unsigned fps) { return fps * 3; } // three seconds

	void BM_EngineMainStep(benchmark::State& state)
	{
		unsigned const fps = unsigned(state.range(0));
		oCBenchEngine engine;
		// The cap goes into the shared settings before the engine is initialised.
		oCRenderSettings::Grab().m_uMaxFps = fps;
		engine.Initialize();
		for (auto _ : state)
		{
			std::vector<long long> starts;
			starts.reserve(oBenchFrames(fps) + 1);
			// One step ahead of both clocks keeps first-step work out of the figures.
			engine.MainStep();
			double const cpu0 = oBenchCpu();
			// Runs one step more than the frame count, since the first start only opens the first
			// period.
			for (unsigned i = 0; i <= oBenchFrames(fps); ++i)
			{
				engine.MainStep();
				starts.push_back(oBenchNow());
			}
			oBenchReport(state, starts, oBenchCpu() - cpu0, 1000000 / fps);
		}
	}

	void BM_ClockNanosleepLoop(benchmark::State& state)
	{
		unsigned const fps = unsigned(state.range(0));
		// Integer division: 60 gives 16666 and 144 gives 6944, and deviations are measured against
		// these truncated values.
		long long const period = 1000000 / fps;
		for (auto _ : state)
		{
			std::vector<long long> starts;
			timespec deadline;
			clock_gettime(CLOCK_MONOTONIC, &deadline);
			double const cpu0 = oBenchCpu();
			for (unsigned i = 0; i <= oBenchFrames(fps); ++i)
			{
				// Advances from the previous deadline and not from the current time, so a late
				// wake-up shortens the next wait instead of shifting all later frames.
				deadline.tv_nsec += period * 1000;
				// clock_nanosleep rejects nanoseconds outside 0 to 999999999. 990000000 + 16666000
				// carries into the next second and leaves 6666000.
				while (deadline.tv_nsec >= 1000000000)
				{
					deadline.tv_nsec -= 1000000000;
					++deadline.tv_sec;
				}
				// A signal can end the sleep early. The error is the return value, not errno, and
				// because the deadline is absolute the same call can simply be repeated.
				while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
				{
				}
				starts.push_back(oBenchNow());
			}
			oBenchReport(state, starts, oBenchCpu() - cpu0, period);
		}
	}

	void BM_SdlDelayLoop(benchmark::State& state)
	{
		unsigned const fps = unsigned(state.range(0));
		long long const period = 1000000 / fps;
		for (auto _ : state)
		{
			std::vector<long long> starts;
			long long last = oBenchNow();
			double const cpu0 = oBenchCpu();
			for (unsigned i = 0; i <= oBenchFrames(fps); ++i)
			{
				long long const now = oBenchNow();
				// The test also keeps a negative wait from turning into a huge unsigned one.
				// SDL_Delay takes whole milliseconds: 16566 microseconds left become 16.
				if (now - last < period)
					SDL_Delay(Uint32((period - (now - last)) / 1000));
				// Measured after the sleep, so any oversleep moves the following frames as well,
				// unlike the absolute deadline above.
				last = oBenchNow();
				starts.push_back(last);
			}
			oBenchReport(state, starts, oBenchCpu() - cpu0, period);
		}
	}
}

// One iteration already lasts about three seconds and sets the counters itself. Real time is used
// because a sleeping loop consumes hardly any CPU time.
BENCHMARK(BM_EngineMainStep)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClockNanosleepLoop)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlDelayLoop)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
