// Queuing and dispatching one million messages through the messenger, beside
// the same calls queued as std::function in a std::deque and run in order.
#include "Basis/oMessenger.h"
#include "Kernel/Runtime/oGlobalFunction.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

namespace
{
	// Both benchmarks queue this many messages per iteration, so their items-per-second rates
	// compare directly.
	constexpr unsigned c_uMessages = 1000000;

	class oCBenchTarget : public oIBase
	{
	public:
		void OnMessage(oCNativeUnion const& argument)
		{
			int value = 0;
			argument.Get(value);
			m_iSum += value;
		}
		int m_iSum = 0;
	};

	void BM_Messenger_QueueAndDispatch(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(10000, 10000); // the fixed-size pools
		oCBenchTarget target;
		oCMessenger messenger;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uMessages; ++i)
				messenger.AddMessage().Set(target, &oCBenchTarget::OnMessage, oCNativeUnion(int(i & 7)));
			// Dispatching stays inside the timed loop, so the rate covers queuing and delivery
			// together.
			messenger.Dispatch();
			benchmark::DoNotOptimize(target.m_iSum);
		}
		state.SetItemsProcessed(state.iterations() * c_uMessages);
	}

	void BM_StdDequeOfFunction_QueueAndRun(benchmark::State& state)
	{
		oCBenchTarget target;
		std::deque<std::function<void()>> queue;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uMessages; ++i)
			{
				oCNativeUnion const argument(int(i & 7));
				// The argument is captured by value because it goes out of scope before the
				// function runs; the target outlives the queue's contents, so a reference is
				// enough for it.
				queue.push_back([&target, argument]() { target.OnMessage(argument); });
			}
			while (!queue.empty())
			{
				// The function runs in place at the front and is popped afterwards, since
				// pop_front destroys it together with its captured argument.
				queue.front()();
				queue.pop_front();
			}
			benchmark::DoNotOptimize(target.m_iSum);
		}
		state.SetItemsProcessed(state.iterations() * c_uMessages);
	}
} // namespace

BENCHMARK(BM_Messenger_QueueAndDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdDequeOfFunction_QueueAndRun)->Unit(benchmark::kMillisecond);
