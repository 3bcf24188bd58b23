// Shader parameters: look-up by id in sets of 8 to 64 parameters against
// std::unordered_map over the same ids, and graphics-id hashing of 4 to 32
// byte names against one zlib crc32 of the name.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	struct oSRegistry
	{
		oSRegistry()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		}
	};
	// The function-local static runs the registry hooks on the first call only, so a benchmark can
	// call this on each entry.
	void StartRegistry() { static oSRegistry s_oRegistry; }

	std::vector<std::string> Names(unsigned count)
	{
		std::vector<std::string> names;
		// Multiplying by 7919 spreads the numbers, so names differ in several digits and in
		// length: u_param0, u_param7919, u_param15838.
		for (unsigned i = 0; i < count; ++i)
			names.push_back("u_param" + std::to_string(i * 7919u));
		return names;
	}
} // namespace

static void BM_ParamSetLookup(benchmark::State& state)
{
	// Comes before the first parameter is added, and outside the timed loop.
	StartRegistry();
	unsigned const n = unsigned(state.range(0));
	oCShaderParamSet set;
	std::vector<oCGfxId> ids;
	for (std::string const& name : Names(n))
	{
		ids.emplace_back(oCTStr<char>(name.c_str()));
		set.AddParamFloat(ids.back());
	}
	unsigned i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(set._FindParam(ids[i]));
		// Wraps by comparison, which keeps a division out of the timed loop; with n = 8 the index
		// runs 0 to 7, then 0 again, so each look-up asks for an id that was added.
		i = i + 1 == n ? 0 : i + 1;
	}
}
BENCHMARK(BM_ParamSetLookup)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

static void BM_UnorderedMapLookup(benchmark::State& state)
{
	unsigned const n = unsigned(state.range(0));
	std::unordered_map<uint32_t, void*> map;
	std::vector<uint32_t> ids;
	for (std::string const& name : Names(n))
	{
		ids.push_back(oCGfxId::BuildId(oCTStr<char>(name.c_str())));
		// The map's own address serves as a non-null value; only the key matters here.
		map[ids.back()] = &map;
	}
	unsigned i = 0;
	for (auto _ : state)
	{
		auto it = map.find(ids[i]);
		// Reads the stored pointer, so the entry found is loaded and not just located.
		benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
		i = i + 1 == n ? 0 : i + 1;
	}
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

static void BM_GfxIdHash(benchmark::State& state)
{
	std::string const name(size_t(state.range(0)), 'u');
	// Points into name, which must outlive it; built once, so the loop times BuildId alone.
	oCTStr<char> const view(name.c_str(), unsigned(name.size()));
	for (auto _ : state)
		benchmark::DoNotOptimize(oCGfxId::BuildId(view));
}
BENCHMARK(BM_GfxIdHash)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

static void BM_ZlibCrc32(benchmark::State& state)
{
	// Same repeated letter and lengths as BM_GfxIdHash, so equal arguments compare directly.
	std::string const name(size_t(state.range(0)), 'u');
	for (auto _ : state)
		benchmark::DoNotOptimize(crc32(0, reinterpret_cast<Bytef const*>(name.data()), uInt(name.size())));
}
BENCHMARK(BM_ZlibCrc32)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
