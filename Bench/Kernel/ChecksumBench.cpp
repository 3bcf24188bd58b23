// CRC-32 throughput: the engine's CRC (carry-less multiplication where the
// processor has it), its portable sliced form, the byte-wise reference form and
// zlib's crc32 over the same buffers.
#include "Kernel/Hashes/oChecksum.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

// Builds 16 MiB of bytes on the first call and hands the same buffer to every benchmark, each of
// which fetches it before its timed loop. The largest argument, 1 << 24, is exactly its size; a
// larger one would read past the end.
static std::vector<uint8_t> const& ChecksumBenchBuffer()
{
	static std::vector<uint8_t> s_aBuffer = [] {
		std::vector<uint8_t> a(1 << 24);
		uint32_t u = 12345;
		// The fixed seed gives the same bytes in each run. The multiplication wraps modulo 2^32,
		// and the top byte is taken because the low bits of such a generator repeat after short
		// periods.
		for (uint8_t& b : a) b = uint8_t((u = u * 1664525u + 1013904223u) >> 24);
		return a;
	}();
	return s_aBuffer;
}

// Call after the loop, when the iteration count is final.
static void ChecksumBenchSetBytes(benchmark::State& state)
{
	state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

static void BM_Crc32(benchmark::State& state)
{
	uint8_t const* p = ChecksumBenchBuffer().data();
	size_t const n = size_t(state.range(0));
	for (auto _ : state) benchmark::DoNotOptimize(oCrc32(p, n, 0));
	ChecksumBenchSetBytes(state);
}

static void BM_Crc32Sliced8(benchmark::State& state)
{
	uint8_t const* p = ChecksumBenchBuffer().data();
	size_t const n = size_t(state.range(0));
	for (auto _ : state) benchmark::DoNotOptimize(oCrc32Sliced(p, n, 0));
	ChecksumBenchSetBytes(state);
}

static void BM_Crc32Bytewise(benchmark::State& state)
{
	uint8_t const* p = ChecksumBenchBuffer().data();
	size_t const n = size_t(state.range(0));
	for (auto _ : state) benchmark::DoNotOptimize(oCrc32Bytewise(p, n, 0));
	ChecksumBenchSetBytes(state);
}

static void BM_Crc32Zlib(benchmark::State& state)
{
	uint8_t const* p = ChecksumBenchBuffer().data();
	size_t const n = size_t(state.range(0));
	// zlib takes the length as uInt; the largest size here, 1 << 24, fits.
	for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, p, uInt(n)));
	ChecksumBenchSetBytes(state);
}

static void BM_Crc64(benchmark::State& state)
{
	uint8_t const* p = ChecksumBenchBuffer().data();
	size_t const n = size_t(state.range(0));
	for (auto _ : state) benchmark::DoNotOptimize(oCrc64(p, n, 0));
	ChecksumBenchSetBytes(state);
}

// The four CRC-32 forms share the same sizes so that their rates can be compared row by row.
BENCHMARK(BM_Crc32)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);
BENCHMARK(BM_Crc32Sliced8)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);
BENCHMARK(BM_Crc32Bytewise)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);
BENCHMARK(BM_Crc32Zlib)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);
BENCHMARK(BM_Crc64)->Arg(1 << 20);
