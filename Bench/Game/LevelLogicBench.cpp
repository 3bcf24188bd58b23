// One scene frame of level logic: 1,000 running timers (none ends a loop)
// and 1,000 every-frame relays, each relay's signal queueing one call that
// the delayed-call step then runs. The reference does the same amount of
// plain work: 1,000 floats decremented and 1,000 records appended to a
// vector.
//
//     ./BenchLevelLogic --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchStartupHooks.h"
#include "Engine/App/oGame.h"
#include "Engine/Calls/oGameCalls.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Logic/oBasicSignalGo.h"
#include "Game/Logic/oTimerGo.h"
#include "Kernel/Containers/oAlloc.h"

namespace
{
	constexpr unsigned c_uCount = 1000;
	constexpr float c_fFrame = 1.0f / 60.0f;

	class oCBenchGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("BenchLevelLogic"); }
	};

	void BM_LevelLogicFrame(benchmark::State& state)
	{
		oBenchStartupHooks();
		oCBenchGame game;
		oCGameScene scene;
		scene._SetGame(game);
		oCGameLevel level;
		for (unsigned i = 0; i < c_uCount; ++i)
		{
			oCTimerGo* timer = oNew<oCTimerGo>();
			timer->m_fLoopDuration = 1000.0f; // runs through the whole benchmark
			timer->m_bBeginOnGameStart = true;
			level.AddGameObject(*timer);
			oCBasicSignalGo* relay = oNew<oCBasicSignalGo>();
			relay->m_bTriggerEveryFrame = true;
			relay->m_oSignal.AddCall(*oNew<oCLogGameCall>(), false); // a call that does nothing
			level.AddGameObject(*relay);
		}
		scene.AddLevel(level, true);
		scene.GameStart();
		oSTime raw;
		for (auto _ : state)
		{
			raw.Increment(c_fFrame);
			scene._GameUpdate(raw, oSUpdateOptions());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uCount * 2);
		scene.GameStop();
		scene.RemoveLevel(level);
		scene._ClearGame();
	}
	BENCHMARK(BM_LevelLogicFrame);

	struct oSRecord
	{
		void* m_pSource;
		float m_fDue;
		unsigned m_uIndex;
	};

	void BM_PlainReference(benchmark::State& state)
	{
		std::vector<float> left(c_uCount, 1000.0f);
		std::vector<oSRecord> records;
		for (auto _ : state)
		{
			for (float& t : left)
				t -= c_fFrame;
			records.clear();
			for (unsigned i = 0; i < c_uCount; ++i)
				records.push_back({&left[i], left[i], i});
			benchmark::DoNotOptimize(left.data());
			benchmark::DoNotOptimize(records.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uCount * 2);
	}
	BENCHMARK(BM_PlainReference);
} // namespace
