// The event level beside its references, in one process:
// - look-ups by path and by id over 10,000 loaded events, against a
//   std::unordered_map of the same keys (goal: within 2x);
// - 128 playing event instances mixed and updated, against the same 128
//   sounds played on the low level directly (goal: within 1.2x);
// - Update() with 256 live instances: the "allocs" counter is the number of
//   heap allocations per update (goal: 0).
//
//     cmake -B build/bench -G Ninja -DTARN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//     cmake --build build/bench --target BenchAudioEvents && build/bench/Bench/BenchAudioEvents

#include "AudioRuntime/oAudioEvents.h"
#include "BenchAudioWav.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	// Measures event look-ups and mixing, each beside a reference that does the same work without
	// the event system. MakeSystem writes a tone and two bank sources to a temporary folder, cooks
	// them and loads them into a fresh system, all before the timed loop starts. The replaced
	// operator new adds to one counter shared by the whole program, and BenchMixEvents reads it
	// before and after its loop to get allocations per iteration.
	std::atomic<uint64_t> g_uAllocs{0};
}

void* operator new(size_t size)
{
	// Relaxed order is enough, as only the total matters and no other data is published through
	// the counter. Direct malloc calls bypass it.
	g_uAllocs.fetch_add(1, std::memory_order_relaxed);
	// A request for zero bytes still has to yield a non-null pointer, and malloc(0) may return
	// null, so one byte is asked for.
	if (void* p = std::malloc(size ? size : 1))
		return p;
	std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace
{
	void WriteTone(std::string const& path, double hz) { oBenchWriteToneWav(path, hz); }

	std::string Folder()
	{
		char const* tmp = std::getenv("TMPDIR");
		std::string dir = std::string(tmp ? tmp : "/tmp") + "/BenchAudioEvents/";
		std::string cmd = "mkdir -p '" + dir + "'";
		// With -p an existing folder counts as success, so repeated calls within a run, or later
		// runs, pass here.
		if (std::system(cmd.c_str()) != 0) std::abort();
		return dir;
	}

	// A master bank and a bank of events "event:/bench/<i>", each with one
	// looping track when tracks is set.
	oCAudioEventSystem* MakeSystem(int events, bool tracks, int channels)
	{
		std::string const dir = Folder();
		WriteTone(dir + "tone.wav", 440.0);
		std::ofstream(dir + "Master.banksrc") << "bus bus:/\nbus bus:/sfx bus:/\n";
		{
			// The inner scope closes the stream, which flushes the text to disk before
			// oAudioCookBank reads the file below.
			std::ofstream src(dir + "Bench.banksrc");
			for (int i = 0; i < events; ++i)
			{
				src << "event event:/bench/" << i << "\n  bus bus:/sfx\n";
				if (tracks) src << "  track tone.wav loop\n";
			}
		}
		oCAudioEventSystem* es = oCAudioEventSystem::Create();
		// Chosen before Initialize; the mix benchmark then pulls the sound itself through Render.
		es->GetLowLevel()->SetOutput(oEAudioOutput::Buffer);
		es->Initialize(channels, oAudioInit::c_uRightHanded);
		// Master comes first: it declares bus:/sfx, which the events in Bench name.
		for (char const* name : {"Master", "Bench"})
		{
			std::string bytes, error;
			if (!oAudioCookBank((dir + name + ".banksrc").c_str(), bytes, error)) std::fprintf(stderr, "%s\n", error.c_str()), std::abort();
			oCAudioBank* bank = nullptr;
			if (es->LoadBankMemory(bytes.data(), uint32_t(bytes.size()), name, bank) != oEAudioResult::Ok)
				std::fprintf(stderr, "%s: %s\n", name, es->GetLastError().c_str()), std::abort();
		}
		return es;
	}

	std::vector<std::string> Paths(int n)
	{
		std::vector<std::string> paths;
		// Visits the events in scattered order. 7919 shares no factor with n = 10000, so each
		// event appears exactly once: i = 0, 1, 2 give 0, 7919, 5838.
		for (int i = 0; i < n; ++i) paths.push_back("event:/bench/" + std::to_string((i * 7919) % n));
		return paths;
	}

	void BenchLookupPath(benchmark::State& state)
	{
		oCAudioEventSystem* es = MakeSystem(10000, false, 64);
		std::vector<std::string> const paths = Paths(10000);
		size_t i = 0;
		for (auto _ : state)
		{
			oCAudioEventDesc* desc = nullptr;
			es->GetEvent(paths[i++ % paths.size()].c_str(), desc);
			benchmark::DoNotOptimize(desc);
		}
		es->Release();
	}
	BENCHMARK(BenchLookupPath);

	void BenchLookupPathReference(benchmark::State& state)
	{
		std::vector<std::string> const paths = Paths(10000);
		std::unordered_map<std::string, void*> map;
		// The values point into paths, which must not grow while the map is in use.
		for (std::string const& p : paths) map.emplace(p, (void*)&p);
		size_t i = 0;
		for (auto _ : state)
		{
			// A C string in, as the event system is asked.
			auto it = map.find(std::string(paths[i++ % paths.size()].c_str()));
			benchmark::DoNotOptimize(it);
		}
	}
	BENCHMARK(BenchLookupPathReference);

	struct oSIdHash
	{
		size_t operator()(oSAudioId const& id) const
		{
			uint64_t h = 0;
			// Multiplying after each byte makes the position count: from h = 0, the bytes 1, 0
			// give the factor squared, while 0, 1 give the factor once.
			for (uint8_t b : id.m_au) h = (h ^ b) * 0x100000001B3ull;
			return size_t(h);
		}
	};

	void BenchLookupId(benchmark::State& state)
	{
		oCAudioEventSystem* es = MakeSystem(10000, false, 64);
		std::vector<oSAudioId> ids;
		for (std::string const& p : Paths(10000)) ids.push_back(oAudioIdFromPath(p.c_str()));
		size_t i = 0;
		for (auto _ : state)
		{
			oCAudioEventDesc* desc = nullptr;
			es->GetEventById(ids[i++ % ids.size()], desc);
			benchmark::DoNotOptimize(desc);
		}
		es->Release();
	}
	BENCHMARK(BenchLookupId);

	void BenchLookupIdReference(benchmark::State& state)
	{
		std::vector<oSAudioId> ids;
		for (std::string const& p : Paths(10000)) ids.push_back(oAudioIdFromPath(p.c_str()));
		std::unordered_map<oSAudioId, void*, oSIdHash> map;
		for (oSAudioId const& id : ids) map.emplace(id, (void*)&id);
		size_t i = 0;
		for (auto _ : state)
		{
			auto it = map.find(ids[i++ % ids.size()]);
			benchmark::DoNotOptimize(it);
		}
	}
	BENCHMARK(BenchLookupIdReference);

	// One frame: 512 frames mixed, then the update.
	void BenchMixEvents(benchmark::State& state)
	{
		int const n = int(state.range(0));
		// One event per instance, and 512 channels so that even the 256 case has one for each.
		oCAudioEventSystem* es = MakeSystem(n, true, 512);
		std::vector<oCAudioEventInstance*> instances;
		for (int i = 0; i < n; ++i)
		{
			oCAudioEventDesc* desc = nullptr;
			es->GetEvent(("event:/bench/" + std::to_string(i)).c_str(), desc);
			oCAudioEventInstance* inst = nullptr;
			desc->CreateInstance(inst);
			inst->Start();
			instances.push_back(inst);
		}
		// Two floats for each of the 512 frames.
		std::vector<float> out(2 * 512);
		// One update runs before the counter is read, so whatever the first update allocates for
		// the started instances stays out of the result.
		es->Update();
		uint64_t const before = g_uAllocs.load();
		for (auto _ : state)
		{
			es->GetLowLevel()->Render(out.data(), 512);
			es->Update();
			benchmark::DoNotOptimize(out.data());
		}
		// Covers Render as well as Update, from any thread; 512 allocations over 256 iterations
		// would show as 2.
		state.counters["allocs"] = double(g_uAllocs.load() - before) / double(state.iterations());
		// Read after the loop, so it shows whether the instances lasted through the whole run.
		state.counters["live"] = double(es->_GetInstanceCount());
		// Instances go before the system that made them.
		for (oCAudioEventInstance* inst : instances) inst->Release();
		es->Release();
	}
	BENCHMARK(BenchMixEvents)->Arg(128)->Arg(256);

	void BenchMixLowLevelReference(benchmark::State& state)
	{
		int const n = int(state.range(0));
		std::string const dir = Folder();
		WriteTone(dir + "tone.wav", 440.0);
		oCAudioSystem* sys = oCAudioSystem::Create();
		sys->SetOutput(oEAudioOutput::Buffer);
		sys->Init(512, oAudioInit::c_uRightHanded);
		oCAudioChannelGroup* bus = nullptr;
		sys->CreateChannelGroup("bus:/sfx", bus);
		std::vector<oCAudioSound*> sounds;
		for (int i = 0; i < n; ++i)
		{
			oCAudioSound* s = nullptr;
			// Each voice gets its own sound object, though all open the same file; looping keeps
			// them from running out during the measurement.
			sys->CreateSound((dir + "tone.wav").c_str(), oAudioMode::c_uLoop, s);
			oTAudioChannel ch = 0;
			sys->Play(s, bus, false, ch);
			sounds.push_back(s);
		}
		std::vector<float> out(2 * 512);
		for (auto _ : state)
		{
			// The same frame count and call order as in BenchMixEvents, so the difference between
			// the two timings is the cost of the event level.
			sys->Render(out.data(), 512);
			sys->Update();
			benchmark::DoNotOptimize(out.data());
		}
		for (oCAudioSound* s : sounds) s->Release();
		sys->Release();
	}
	BENCHMARK(BenchMixLowLevelReference)->Arg(128)->Arg(256);
}
