// Growable vector against std::vector, fixed-size pools against the system
// allocator (single-threaded and contended).
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Containers/oVector.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
	// Times the engine's vector and allocators beside their standard counterparts, in groups of
	// loops that differ only in the container or allocator called. The vector loops grow a fresh
	// container from empty in each iteration, so regrowth and the final release are inside the
	// measured time. The allocator loops either cycle a small batch of pointers or fill and empty
	// a large set. Results go through DoNotOptimize so that the work is not optimised away. The
	// registrations at the end give each group the same sizes and thread counts, which its members
	// need to stay comparable.
	struct oSBenchItem
	{
		// Eight 4-byte floats make the 32 bytes that the Push32Bytes loops copy per element.
		float m_a[8];
	};

	void BM_oCTVector_PushInt(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			oCTVector<int> v;
			for (unsigned i = 0; i < n; ++i)
				v.AddCopy(int(i));
			benchmark::DoNotOptimize(v.GetData());
		}
		// An item is one push, not one vector: 500 iterations at n = 1000 report 500,000 items.
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_StdVector_PushInt(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			std::vector<int> v;
			for (unsigned i = 0; i < n; ++i)
				v.push_back(int(i));
			benchmark::DoNotOptimize(v.data());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_oCTVector_Push32Bytes(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSBenchItem const item = {};
		for (auto _ : state)
		{
			oCTVector<oSBenchItem> v;
			for (unsigned i = 0; i < n; ++i)
				v.AddCopy(item);
			benchmark::DoNotOptimize(v.GetData());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_StdVector_Push32Bytes(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSBenchItem const item = {};
		for (auto _ : state)
		{
			std::vector<oSBenchItem> v;
			for (unsigned i = 0; i < n; ++i)
				v.push_back(item);
			benchmark::DoNotOptimize(v.data());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_oCTVector_InsertFront(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			oCTVector<int> v;
			for (unsigned i = 0; i < n; ++i)
				v.InsertCopy(0, int(i));
			benchmark::DoNotOptimize(v.GetData());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_StdVector_InsertFront(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			std::vector<int> v;
			// Each insert shifts all the elements already there, so n inserts move n(n-1)/2 of
			// them, 499,500 for n = 1000. The cost grows with the square of the argument.
			for (unsigned i = 0; i < n; ++i)
				v.insert(v.begin(), int(i));
			benchmark::DoNotOptimize(v.data());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_oCTVector_InsertMiddle(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			oCTVector<int> v;
			// The index follows the current length: 0 while empty, 2 at length 5.
			for (unsigned i = 0; i < n; ++i)
				v.InsertCopy(v.GetLength() / 2, int(i));
			benchmark::DoNotOptimize(v.GetData());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}
	void BM_StdVector_InsertMiddle(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		for (auto _ : state)
		{
			std::vector<int> v;
			// Only the upper half shifts, 250,000 moves in all for n = 1000, about half of what
			// inserting at the front costs.
			for (unsigned i = 0; i < n; ++i)
				v.insert(v.begin() + v.size() / 2, int(i));
			benchmark::DoNotOptimize(v.data());
		}
		state.SetItemsProcessed(state.iterations() * n);
	}

	// Blocks one thread holds at once. The whole batch is taken before the first is returned, so
	// an allocator cannot serve the loop from a single recycled block.
	constexpr unsigned c_uBenchBatch = 64;
	constexpr unsigned c_uBenchObjectSize = 48;

	// Each iteration takes a batch of objects and gives them back.
	void BM_Pool_AllocFree(benchmark::State& state)
	{
		// The static is initialised once and shared by all benchmark threads, so the run with 8
		// threads contends for one pool. The look-up stays out of the timed loop.
		static oCFreeAllocator* s_pPool = oCFreeAllocator::GetOrRequest(c_uBenchObjectSize);
		// Local to each thread, so a thread gives back only blocks it took itself.
		void* held[c_uBenchBatch];
		for (auto _ : state)
		{
			for (void*& h : held)
				h = s_pPool->Allocate();
			benchmark::DoNotOptimize(held);
			for (void* h : held)
				s_pPool->Deallocate(h);
		}
		// One item is an allocation together with its release, 64 per iteration.
		state.SetItemsProcessed(state.iterations() * c_uBenchBatch);
	}
	void BM_Malloc_AllocFree(benchmark::State& state)
	{
		void* held[c_uBenchBatch];
		for (auto _ : state)
		{
			for (void*& h : held)
				h = std::malloc(c_uBenchObjectSize);
			benchmark::DoNotOptimize(held);
			for (void* h : held)
				std::free(h);
		}
		state.SetItemsProcessed(state.iterations() * c_uBenchBatch);
	}
	void BM_BasicAllocator_AllocFree(benchmark::State& state)
	{
		void* held[c_uBenchBatch];
		for (auto _ : state)
		{
			for (void*& h : held)
				h = oCBasicAllocator::Allocate(c_uBenchObjectSize, 16);
			benchmark::DoNotOptimize(held);
			for (void* h : held)
				oCBasicAllocator::Deallocate(h);
		}
		state.SetItemsProcessed(state.iterations() * c_uBenchBatch);
	}

	// A level's worth of small blocks of mixed sizes made and then all freed,
	// in the order they were made: a working set beyond any small cache.
	constexpr size_t c_aBenchSetSizes[] = {24, 40, 72, 120, 200, 12, 56};
	void BM_Malloc_MakeFreeSet(benchmark::State& state)
	{
		// Sized before the loop, so the pointer table itself is not timed.
		std::vector<void*> held(size_t(state.range(0)));
		for (auto _ : state)
		{
			// The 7 is the length of the size table and must change with it. One cycle asks for
			// 524 bytes, so a set of 100,000 blocks asks for about 7.5 MB.
			for (size_t i = 0; i < held.size(); ++i)
				held[i] = std::malloc(c_aBenchSetSizes[i % 7]);
			benchmark::DoNotOptimize(held.data());
			for (void* h : held)
				std::free(h);
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
	void BM_BasicAllocator_MakeFreeSet(benchmark::State& state)
	{
		std::vector<void*> held(size_t(state.range(0)));
		for (auto _ : state)
		{
			for (size_t i = 0; i < held.size(); ++i)
				held[i] = oCBasicAllocator::Allocate(c_aBenchSetSizes[i % 7], 8);
			benchmark::DoNotOptimize(held.data());
			for (void* h : held)
				oCBasicAllocator::Deallocate(h);
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
}

BENCHMARK(BM_oCTVector_PushInt)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdVector_PushInt)->Arg(1000)->Arg(100000);
BENCHMARK(BM_oCTVector_Push32Bytes)->Arg(1000);
BENCHMARK(BM_StdVector_Push32Bytes)->Arg(1000);
BENCHMARK(BM_oCTVector_InsertFront)->Arg(1000);
BENCHMARK(BM_StdVector_InsertFront)->Arg(1000);
BENCHMARK(BM_oCTVector_InsertMiddle)->Arg(1000);
BENCHMARK(BM_StdVector_InsertMiddle)->Arg(1000);
// Wall-clock time is used so that time a thread spends blocked on another counts; CPU time would
// leave it out.
BENCHMARK(BM_Pool_AllocFree)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_Malloc_AllocFree)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_BasicAllocator_AllocFree)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_Malloc_MakeFreeSet)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BasicAllocator_MakeFreeSet)->Arg(1000)->Arg(10000)->Arg(100000);
