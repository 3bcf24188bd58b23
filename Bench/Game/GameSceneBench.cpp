// Level changes and delayed calls of the game scene.
//
//   BM_AddRemoveLevel/N        a level of N objects added to a running scene
//                              beside a level of 1,000, then removed: every
//                              object registered, started, stopped,
//                              unregistered, in and out of the scene's lists.
//                              100,000 objects must cost at most 12 times
//                              10,000 (nothing per object may be quadratic).
//                              The 10,000 lie in the last-level cache and
//                              the 100,000 do not: compare them with the
//                              repetitions interleaved
//                              (--benchmark_enable_random_interleaving=true),
//                              so that a drift of the host's memory speed
//                              reaches both sizes.
//   BM_DelayedCalls            10,000 occurrences at scattered due times
//                              added to the delayed-call step, then all run
//                              by one step.
//   BM_DelayedCallsMultimap    the same on a std::multimap keyed by time
//                              (equal times newest first through a
//                              descending sequence); the step must stay
//                              within 2 times of it.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "Engine/Calls/oDelayedGameCall.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	class oCBenchGo : public oCGameObject
	{
	};

	class oCBenchCall : public oIGameCall
	{
	public:
		void Call() override { ++m_uRuns; }
		unsigned m_uRuns = 0;
	};

	void oStart()
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}

	void oFill(oCGameLevel& level, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			oCBenchGo* go = oNew<oCBenchGo>();
			go->SetGameUpdatable((i & 3) == 0);
			level.AddGameObject(*go);
		}
	}

	void BM_AddRemoveLevel(benchmark::State& state)
	{
		oStart();
		oCGameScene scene;
		oCGameLevel other, level;
		oFill(other, 1000);
		oFill(level, unsigned(state.range(0)));
		scene.AddLevel(other, true);
		scene.GameStart();
		for (auto _ : state)
		{
			scene.AddLevel(level, true);
			scene.RemoveLevel(level);
		}
		benchmark::DoNotOptimize(scene.GetGameObjects().GetLength());
		scene.GameStop();
		scene.RemoveLevel(other);
	}
	BENCHMARK(BM_AddRemoveLevel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

	constexpr unsigned c_uOccurrences = 10000;

	// Scattered due times with repeats, the same for both runs.
	std::vector<float> const& oDueTimes()
	{
		static std::vector<float> s_aTimes = [] {
			std::vector<float> times(c_uOccurrences);
			unsigned seed = 12345;
			for (float& t : times)
			{
				seed = seed * 1664525u + 1013904223u;
				t = float((seed >> 8) % 2000u) * 0.01f;
			}
			return times;
		}();
		return s_aTimes;
	}

	void BM_DelayedCalls(benchmark::State& state)
	{
		oStart();
		oCBenchCall call;
		oCGameCallScheduleStep step;
		oCGameCallSignalInfo const info;
		std::vector<float> const& times = oDueTimes();
		oSTime end;
		end.m_fCurrent = 1e9f;
		for (auto _ : state)
		{
			for (float t : times)
				step.AddCallOccurrence(call, info, t);
			step.StepRun(end);
		}
		benchmark::DoNotOptimize(call.m_uRuns);
	}
	BENCHMARK(BM_DelayedCalls)->Unit(benchmark::kMicrosecond);

	void BM_DelayedCallsMultimap(benchmark::State& state)
	{
		oStart();
		oCBenchCall call;
		struct oSRecord
		{
			oIGameCall* m_pCall;
			oCGameCallSignalInfo m_oInfo;
		};
		std::multimap<std::pair<float, int64_t>, oSRecord> pending;
		oCGameCallSignalInfo const info;
		std::vector<float> const& times = oDueTimes();
		int64_t sequence = 0;
		for (auto _ : state)
		{
			for (float t : times)
				pending.emplace(std::make_pair(t, -(sequence++)), oSRecord{&call, info});
			while (!pending.empty())
			{
				auto first = pending.begin();
				oSRecord const record = first->second;
				pending.erase(first);
				record.m_pCall->_Call(record.m_oInfo);
			}
		}
		benchmark::DoNotOptimize(call.m_uRuns);
	}
	BENCHMARK(BM_DelayedCallsMultimap)->Unit(benchmark::kMicrosecond);
} // namespace
