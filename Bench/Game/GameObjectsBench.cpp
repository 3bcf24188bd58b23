// Game-object pointers and names: resolving 10,000 pointers in a scene of
// 10,000 objects beside the same look-ups in a std::unordered_map, and the
// level's unique renaming of "Crate" 1,000 and 10,000 times.
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	constexpr unsigned c_uObjects = 10000;

	class oCBenchGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchGo, oCGameObject, 95401)
	public:
	};

	void _Start()
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}

	std::string _Name(unsigned i)
	{
		return "Object_" + std::to_string(i * 7919u % 100003u);
	}

	// One level of named objects in a scene; the pointers, in one list like
	// a pointer list's, are owned by the first object and name every object
	// once.
	struct oSBenchScene
	{
		oCGameScene m_oScene;
		oCGameLevel m_oLevel;
		oCTVector<oCTGoPtr<oCGameObject>> m_aPointers;

		explicit oSBenchScene(char const* prefix)
		{
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				oCBenchGo* object = oNew<oCBenchGo>();
				object->SetGoName(_Name(i).c_str());
				m_oLevel.AddGameObject(*object);
			}
			m_oScene.AddLevel(m_oLevel, true);
			oCGameObject& owner = *m_oLevel.GetGameObjects()[0];
			m_aPointers.Reserve(c_uObjects);
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				oCTGoPtr<oCGameObject>& ptr = m_aPointers.AddEmplace(owner, oSGoPtrContext::Level);
				ptr.SetTargetName((prefix + _Name(c_uObjects - 1 - i)).c_str());
			}
		}
		~oSBenchScene()
		{
			m_aPointers.Clear();
			m_oScene.RemoveLevel(m_oLevel);
		}
	};

	void _ResolvePointers(benchmark::State& state, char const* prefix)
	{
		_Start();
		oSBenchScene bench(prefix);
		for (auto _ : state)
		{
			for (oCTGoPtr<oCGameObject>& ptr : bench.m_aPointers)
			{
				ptr.Unresolve();
				benchmark::DoNotOptimize(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration));
			}
		}
		state.SetItemsProcessed(state.iterations() * c_uObjects);
	}

	void BM_GoPtr_Resolve10kInLevel(benchmark::State& state)
	{
		_ResolvePointers(state, "level:");
	}
	void BM_GoPtr_Resolve10kInScene(benchmark::State& state)
	{
		_ResolvePointers(state, "scene:");
	}

	// The same names looked up in a map; the pointer's own work (splitting
	// the name, the class test) is left out of the reference.
	void BM_UnorderedMap_Find10k(benchmark::State& state)
	{
		std::unordered_map<std::string, void*> map;
		std::vector<std::string> names;
		for (unsigned i = 0; i < c_uObjects; ++i)
			map.emplace(_Name(i), &map);
		for (unsigned i = 0; i < c_uObjects; ++i)
			names.push_back(_Name(c_uObjects - 1 - i));
		for (auto _ : state)
		{
			for (std::string const& name : names)
				benchmark::DoNotOptimize(map.find(name));
		}
		state.SetItemsProcessed(state.iterations() * c_uObjects);
	}

	void BM_Level_RenameCrate(benchmark::State& state)
	{
		_Start();
		unsigned const count = unsigned(state.range(0));
		for (auto _ : state)
		{
			state.PauseTiming();
			oCGameLevel level;
			for (unsigned i = 0; i < count; ++i)
				level.AddGameObject(*oNew<oCBenchGo>());
			state.ResumeTiming();
			for (oCGameObject* object : level.GetGameObjects())
				level.DoGameObjectNameChange(*object, "Crate", true);
			state.PauseTiming();
			level.Clear();
			state.ResumeTiming();
		}
		state.SetItemsProcessed(state.iterations() * count);
	}
} // namespace

void oCBenchGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBenchGo)

BENCHMARK(BM_GoPtr_Resolve10kInLevel);
BENCHMARK(BM_GoPtr_Resolve10kInScene);
BENCHMARK(BM_UnorderedMap_Find10k);
BENCHMARK(BM_Level_RenameCrate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
