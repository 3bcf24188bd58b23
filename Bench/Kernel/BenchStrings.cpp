// Appending to oCTString<char> against std::string: one character at a
// time, short texts, and printf-formatted numbers, each into a fresh string
// (growth included) and into a reused one (growth amortised).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Kernel/Strings/oString.h"

namespace
{
	// Appends per iteration. Each benchmark multiplies its iterations by this, so the item rate is
	// appends per second throughout.
	constexpr int c_iBenchCount = 1000;

	void BenchAppendCharEngine(benchmark::State& state)
	{
		for (auto _ : state)
		{
			oCTString<char> s;
			// The mask cycles through the sixteen letters 'a' to 'p': i = 17 appends 'b'.
			for (int i = 0; i < c_iBenchCount; ++i) s._AddChar(char('a' + (i & 15)));
			// Passing the buffer pointer out keeps the compiler from discarding the appends as
			// unused work.
			benchmark::DoNotOptimize(s.GetPtr());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendCharEngine);

	void BenchAppendCharStd(benchmark::State& state)
	{
		for (auto _ : state)
		{
			std::string s;
			for (int i = 0; i < c_iBenchCount; ++i) s += char('a' + (i & 15));
			benchmark::DoNotOptimize(s.data());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendCharStd);

	void BenchAppendTextEngine(benchmark::State& state)
	{
		// Built outside the loop, so only the appends are timed: six characters each, 6000 per
		// iteration.
		oCTStrLiteral<char> word("word, ");
		for (auto _ : state)
		{
			oCTString<char> s;
			for (int i = 0; i < c_iBenchCount; ++i) s += word;
			benchmark::DoNotOptimize(s.GetPtr());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendTextEngine);

	void BenchAppendTextStd(benchmark::State& state)
	{
		std::string word("word, ");
		for (auto _ : state)
		{
			std::string s;
			for (int i = 0; i < c_iBenchCount; ++i) s += word;
			benchmark::DoNotOptimize(s.data());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendTextStd);

	void BenchAppendTextReusedEngine(benchmark::State& state)
	{
		oCTStrLiteral<char> word("word, ");
		// Lives across iterations, so the room gained during the first one serves the later ones.
		oCTString<char> s;
		for (auto _ : state)
		{
			s.ReduceLength(1); // keeps the buffer
			for (int i = 0; i < c_iBenchCount; ++i) s += word;
			benchmark::DoNotOptimize(s.GetPtr());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendTextReusedEngine);

	void BenchAppendTextReusedStd(benchmark::State& state)
	{
		std::string word("word, ");
		// Starts one character long so that resize(1) never has to pad. Each iteration then goes
		// from 1 to 6001 characters, and since resize does not give capacity back, only the first
		// has to grow the buffer.
		std::string s("x");
		for (auto _ : state)
		{
			s.resize(1);
			for (int i = 0; i < c_iBenchCount; ++i) s += word;
			benchmark::DoNotOptimize(s.data());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendTextReusedStd);

	void BenchAppendPrintEngine(benchmark::State& state)
	{
		for (auto _ : state)
		{
			oCTString<char> s;
			// Formats straight onto the end of the string. The texts run from "0;" to "999;", 3890
			// characters per iteration.
			for (int i = 0; i < c_iBenchCount; ++i) s.AddPrint("%d;", i);
			benchmark::DoNotOptimize(s.GetPtr());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendPrintEngine);

	void BenchAppendPrintStd(benchmark::State& state)
	{
		for (auto _ : state)
		{
			std::string s;
			// Enough for any 32-bit int: "-2147483648;" takes 12 characters and the terminator.
			char buffer[16];
			for (int i = 0; i < c_iBenchCount; ++i)
			{
				int n = snprintf(buffer, sizeof(buffer), "%d;", i);
				// snprintf returns the length without the terminator, which spares append a scan
				// for the end. This holds only while the text fits the buffer, since a truncated
				// call returns the length it would have needed.
				s.append(buffer, size_t(n));
			}
			benchmark::DoNotOptimize(s.data());
		}
		state.SetItemsProcessed(state.iterations() * c_iBenchCount);
	}
	BENCHMARK(BenchAppendPrintStd);
} // namespace
