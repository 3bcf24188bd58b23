// Event references over the audio module, beside the bare event level, in
// one process:
// - 256 data-driven instances of an event with three parameters made,
//   started and stopped through their references and wrappers, against the
//   same 256 made, given the three parameters, started, stopped and released
//   on the runtime directly (goal: within 2x); each round ends with one update;
// - 1,024 references resolved (Initialize) and let go (Terminate) through
//   their bank set, with nothing to compare with (reported).
//
//     cmake -B build/bench -G Ninja -DTARN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//     cmake --build build/bench --target BenchFModEvents && taskset -c 3 build/bench/Bench/BenchFModEvents

#include "AudioFMod/oFModEvent.h"
#include "BenchAudioWav.h"
#include "BenchFModRoot.h"
#include "BenchStartupHooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr int c_iInstances = 256;
	constexpr int c_iReferences = 1024;
	char const* const c_aszParameters[] = {"speed", "rpm", "load"};

	// A resource root whose "Sounds" bank set holds the engine event (three
	// parameters, a looping track) and 1,024 events without tracks; its path.
	std::string MakeRoot()
	{
		oBenchStartupHooks();
		std::string const sources = oBenchFolder("BenchFModEvents/Sources/");
		std::string const root = oBenchFolder("BenchFModEvents/Root/");
		oBenchFolder("BenchFModEvents/Root/Sounds/");
		oBenchWriteToneWav(sources + "tone.wav", 440.0);
		std::ofstream(sources + "Master.banksrc") << "bus bus:/\nbus bus:/sfx bus:/\n";
		{
			std::ofstream src(sources + "Bench.banksrc");
			src << "event event:/engine\n  bus bus:/sfx\n";
			for (char const* name : c_aszParameters)
				src << "  param " << name << " 0 1 0\n";
			src << "  track tone.wav loop\n";
			for (int i = 0; i < c_iReferences; ++i)
				src << "event event:/many/" << i << "\n  bus bus:/sfx\n  param speed 0 1 0\n";
		}
		oBenchCookBank(sources + "Master.banksrc", root + "Sounds/Master.bank");
		oBenchCookBank(sources + "Bench.banksrc", root + "Sounds/Bench.bank");
		std::ofstream(root + "Sounds/Bench.bankset") << "[BANKSET]\nB=Master.bank\nB=Bench.bank\n";
		return root;
	}

	struct oSScene : oSBenchFModRoot
	{
		oSScene() : oSBenchFModRoot(MakeRoot()) {}
		static oCResourceRef Ref() { return oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Bench.bankset")); }
	};

	void BenchReferencesStartAndStop(benchmark::State& state)
	{
		oSScene scene;
		oCFModDataDrivenEvent engine;
		engine.SetProject(oSScene::Ref());
		engine.SetEventId(oFMod::ToUniqueId(oAudioIdFromPath("event:/engine")));
		engine.Initialize();
		if (!engine.IsResolved() || engine.m_vParameters.GetLength() != 3)
			std::abort();
		for (unsigned i = 0; i < 3; ++i)
			engine.m_vParameters[i].m_fValue = 0.25f * float(i + 1);
		std::vector<oCFModEvent2dInstance> wrappers(c_iInstances);
		oCAudioEventSystem* es = scene.m_oModule.GetEventSystem();
		for (auto _ : state)
		{
			for (oCFModEvent2dInstance& wrapper : wrappers)
				engine.TryStart2dInstance(wrapper);
			for (oCFModEvent2dInstance& wrapper : wrappers)
				wrapper.TryStop(true);
			es->Update();
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_iInstances);
		engine.Terminate();
	}
	BENCHMARK(BenchReferencesStartAndStop);

	void BenchBareStartAndStop(benchmark::State& state)
	{
		oSScene scene;
		oCTResourcePtr<oCFModEventProject> set = oCFModEventProject::Request(oSScene::Ref());
		oCAudioEventSystem* es = scene.m_oModule.GetEventSystem();
		oSAudioId const id = oAudioIdFromPath("event:/engine");
		std::vector<oCAudioEventInstance*> instances(c_iInstances);
		for (auto _ : state)
		{
			for (oCAudioEventInstance*& instance : instances)
			{
				oCAudioEventDesc* desc = nullptr;
				es->GetEventById(id, desc);
				desc->CreateInstance(instance);
				for (unsigned i = 0; i < 3; ++i)
					instance->SetParameter(c_aszParameters[i], 0.25f * float(i + 1));
				instance->Start();
			}
			for (oCAudioEventInstance* instance : instances)
			{
				instance->Stop(oEAudioStopMode::Immediate);
				instance->Release();
			}
			es->Update();
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_iInstances);
	}
	BENCHMARK(BenchBareStartAndStop);

	void BenchResolve1024References(benchmark::State& state)
	{
		oSScene scene;
		oCTResourcePtr<oCFModEventProject> set = oCFModEventProject::Request(oSScene::Ref());
		std::vector<std::unique_ptr<oCFModDataDrivenEvent>> references;
		for (int i = 0; i < c_iReferences; ++i)
		{
			references.emplace_back(new oCFModDataDrivenEvent);
			references.back()->SetProject(oSScene::Ref());
			references.back()->SetEventId(oFMod::ToUniqueId(oAudioIdFromPath(("event:/many/" + std::to_string(i)).c_str())));
		}
		for (auto _ : state)
		{
			for (auto& reference : references)
				reference->Initialize();
			for (auto& reference : references)
				reference->Terminate();
		}
		references[0]->Initialize();
		state.counters["resolved"] = references[0]->IsResolved() ? 1.0 : 0.0;
		references[0]->Terminate();
		state.SetItemsProcessed(int64_t(state.iterations()) * c_iReferences);
	}
	BENCHMARK(BenchResolve1024References);
}
