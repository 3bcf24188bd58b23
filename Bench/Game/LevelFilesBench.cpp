// Level files and game-call signals.
//
//   BM_LevelFromText          the reference: a level of 10,000 objects parsed
//                             from its ".level.ot" file.
//   BM_LevelFromGameStream    the same level built from its game stream's
//                             converted bytes; must be at least 5 times
//                             faster than the reference.
//   BM_FireSignal/N           a signal of N calls fired and its calls run by
//                             the delayed-call step; must grow linearly in N
//                             (the reported complexity is oN).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oLevelId.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCLevelBenchGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCLevelBenchGo, oCGameObject, 0x7E571401)
};
void oCLevelBenchGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCLevelBenchGo)

class oCLevelBenchCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCLevelBenchCall, oIGameCall, 0x7E571402)
public:
	void Call() override { ++m_uRuns; }
	unsigned m_uRuns = 0;
};
void oCLevelBenchCall::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCLevelBenchCall)

namespace
{
	constexpr unsigned c_uObjects = 10000;

	// The level's text file, written once.
	std::string const& oLevelFile()
	{
		static std::string s_sPath;
		if (s_sPath.empty())
		{
			oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			oCGameLevel level;
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				oCLevelBenchGo* go = oNew<oCLevelBenchGo>();
				oCTString<char> name;
				name.Print("Object_%u", i);
				go->SetGoName(name);
				level.AddGameObject(*go);
			}
			oCGameLevelIdentifier id;
			oCGameLevelLinks links;
			s_sPath = "/tmp/TarnLevelFilesBench.level.ot";
			level.SaveToTextFile(oCTStr<char>(s_sPath.c_str()), false, &id, &links);
		}
		return s_sPath;
	}

	void BM_LevelFromText(benchmark::State& state)
	{
		oCTStr<char> const path(oLevelFile().c_str());
		for (auto _ : state)
		{
			oCGameLevel level;
			oCGameLevelIdentifier id;
			oCGameLevelLinks links;
			bool const ok = level.LoadFromTextFile(path, &id, &links);
			benchmark::DoNotOptimize(ok);
		}
	}
	BENCHMARK(BM_LevelFromText)->Unit(benchmark::kMillisecond);

	void BM_LevelFromGameStream(benchmark::State& state)
	{
		oCGameStream stream;
		stream._LoadFromFile(oCTStr<char>(oLevelFile().c_str()), false);
		for (auto _ : state)
		{
			oCGameLevel level;
			bool const ok = level.LoadFromGameStream(stream);
			benchmark::DoNotOptimize(ok);
		}
	}
	BENCHMARK(BM_LevelFromGameStream)->Unit(benchmark::kMillisecond);

	struct oCBenchOwner : oCGoPtrOwnerRelay
	{
	};

	void BM_FireSignal(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCGameScene scene;
		oCBenchOwner owner;
		oCGameCallSignal signal(owner);
		unsigned const count = unsigned(state.range(0));
		for (unsigned i = 0; i < count; ++i)
		{
			oCLevelBenchCall* call = oNew<oCLevelBenchCall>();
			call->m_fDelay = float(i % 7) * 0.125f;
			signal.AddCall(*call, true);
		}
		signal.OnGameRegister(scene);
		oSTime time;
		for (auto _ : state)
		{
			signal.Call(oCGameCallSignalInfo());
			time.m_fCurrent += 1.0f;
			scene.GrabGameCallStep().StepRun(time);
		}
		signal.OnGameUnregister();
		state.SetComplexityN(state.range(0));
	}
	BENCHMARK(BM_FireSignal)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
} // namespace
