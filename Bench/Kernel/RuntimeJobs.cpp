// Task-set overhead and parallel-loop speed-up of the job system, against a
// serial loop and oneTBB's parallel_for on the same work.
//
//   BM_TaskSetOverhead/W     one set of W*W-1 empty items added and waited for
//   BM_TbbEmpty/T            tbb::parallel_for over as many empty items, T threads
//   BM_Serial/N              the loop on one thread
//   BM_JobSystem/N/W         the loop as one task set on W workers (+ the waiter)
//   BM_Tbb/N/T               tbb::parallel_for limited to T threads
//
// Each item costs roughly 75 ns (256 dependent multiply-adds), so N = 600 is
// about 0.05 ms and N = 6000 about half a millisecond of serial work. Worker
// counts are 1, 2, 4 and 7 whatever the machine, so that a run pinned to two
// processors (taskset -c 0,1) shows oversubscription too; oneTBB is given
// W + 1 threads (it never exceeds the processors of the affinity mask).

#include "Threading/oTaskScheduler.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
	oCTaskScheduler& BenchScheduler(unsigned int workers)
	{
		static std::vector<std::unique_ptr<oCTaskScheduler>> s_aSchedulers;
		if (s_aSchedulers.size() <= workers)
			s_aSchedulers.resize(workers + 1);
		if (!s_aSchedulers[workers])
		{
			s_aSchedulers[workers] = std::make_unique<oCTaskScheduler>();
			s_aSchedulers[workers]->Initialize(oCThreadStart("bench", 65536, oThreadPriority::High), workers);
		}
		return *s_aSchedulers[workers];
	}

	inline float BenchItem(float x)
	{
		for (int k = 0; k < 256; ++k)
			x = x * 1.0001f + 0.5f;
		return x;
	}

	void BenchRange(std::vector<float>& values, unsigned int start, unsigned int end)
	{
		for (unsigned int i = start; i < end; ++i)
			values[i] = BenchItem(values[i]);
	}

	class oCBenchLoopSet : public oITaskSet
	{
	public:
		explicit oCBenchLoopSet(std::vector<float>& values) : oITaskSet(static_cast<unsigned int>(values.size())), m_rValues(values) {}
		void ExecuteRange(oCTaskSetPartition range, unsigned int threadIndex) override
		{
			BenchRange(m_rValues, range.m_uStart, range.m_uEnd);
			if (threadIndex == 0)
				m_uWaiterItems.fetch_add(range.m_uEnd - range.m_uStart, std::memory_order_relaxed);
		}

		std::atomic<unsigned int> m_uWaiterItems{0};

	private:
		std::vector<float>& m_rValues;
	};

	class oCBenchEmptySet : public oITaskSet
	{
	public:
		explicit oCBenchEmptySet(unsigned int size) : oITaskSet(size) {}
		void ExecuteRange(oCTaskSetPartition, unsigned int) override {}
	};

	int const c_aBenchWorkers[] = {1, 2, 4, 7};
}

static void BM_TaskSetOverhead(benchmark::State& state)
{
	unsigned int const workers = static_cast<unsigned int>(state.range(0));
	oCTaskScheduler& scheduler = BenchScheduler(workers);
	unsigned int const items = workers <= 1 ? 1 : workers * workers - 1;
	for (auto _ : state)
	{
		oCBenchEmptySet set(items);
		scheduler.AddTaskSetToPipe(set);
		scheduler.WaitforTaskSet(set);
	}
	state.counters["ranges"] = oCTaskScheduler::GetRangesCount(items, workers);
}

static void BM_TbbEmpty(benchmark::State& state)
{
	unsigned int const workers = static_cast<unsigned int>(state.range(0)) - 1;
	unsigned int const items = workers <= 1 ? 1 : workers * workers - 1;
	tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(state.range(0)));
	for (auto _ : state)
		tbb::parallel_for(tbb::blocked_range<unsigned int>(0, items), [](tbb::blocked_range<unsigned int> const& r) {
			benchmark::DoNotOptimize(r.begin());
		});
}

static void BM_Serial(benchmark::State& state)
{
	std::vector<float> values(static_cast<size_t>(state.range(0)), 1.0f);
	for (auto _ : state)
	{
		BenchRange(values, 0, static_cast<unsigned int>(values.size()));
		benchmark::DoNotOptimize(values.data());
	}
}

static void BM_JobSystem(benchmark::State& state)
{
	std::vector<float> values(static_cast<size_t>(state.range(0)), 1.0f);
	oCTaskScheduler& scheduler = BenchScheduler(static_cast<unsigned int>(state.range(1)));
	double waiterItems = 0;
	for (auto _ : state)
	{
		oCBenchLoopSet set(values);
		scheduler.AddTaskSetToPipe(set);
		scheduler.WaitforTaskSet(set);
		benchmark::DoNotOptimize(values.data());
		waiterItems += set.m_uWaiterItems.load();
	}
	// Share of the items that the waiting thread ran itself.
	state.counters["waiter"] = waiterItems / (double(state.iterations()) * double(values.size()));
}

static void BM_Tbb(benchmark::State& state)
{
	std::vector<float> values(static_cast<size_t>(state.range(0)), 1.0f);
	tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(state.range(1)));
	for (auto _ : state)
	{
		tbb::parallel_for(tbb::blocked_range<unsigned int>(0, static_cast<unsigned int>(values.size())),
			[&](tbb::blocked_range<unsigned int> const& r) { BenchRange(values, r.begin(), r.end()); });
		benchmark::DoNotOptimize(values.data());
	}
}

static void BenchWorkerArgs(benchmark::internal::Benchmark* b)
{
	for (int workers : c_aBenchWorkers)
		b->Arg(workers);
}

static void BenchTbbEmptyArgs(benchmark::internal::Benchmark* b)
{
	for (int workers : c_aBenchWorkers)
		b->Arg(workers + 1);
}

static void BenchLoopArgs(benchmark::internal::Benchmark* b)
{
	for (int items : {600, 6000, 60000})
		for (int workers : c_aBenchWorkers)
			b->Args({items, workers});
}

static void BenchTbbArgs(benchmark::internal::Benchmark* b)
{
	// Threads = workers + the waiting thread, to match the job system.
	for (int items : {600, 6000, 60000})
		for (int workers : c_aBenchWorkers)
			b->Args({items, workers + 1});
}

BENCHMARK(BM_TaskSetOverhead)->Apply(BenchWorkerArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TbbEmpty)->Apply(BenchTbbEmptyArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serial)->Arg(600)->Arg(6000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobSystem)->Apply(BenchLoopArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tbb)->Apply(BenchTbbArgs)->Unit(benchmark::kMicrosecond);
