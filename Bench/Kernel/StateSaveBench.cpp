// The state save's capture and apply of 1,000 and 10,000 stored objects in
// 100 mono-state stores, beside a loop that calls SaveGoState and then
// LoadGoState on the same objects with records held in an array (the work
// the objects themselves do). The 10,000 case must stay near ten times the
// 1,000 case: entries and items are found through indices, not searches, and
// a capture or apply after the first looks nothing up. A second reference
// visits the objects in the order the stores list them (every hundredth
// object, as the state save must), which shows what that order costs alone.
// The first reference sees the objects' own class, so the compiler inlines
// their saving and loading; a third one calls them through oCGameObject, as
// any code that does not know the class must.
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
	constexpr unsigned c_uStores = 100;

	class oCBenchState : public oIGoState
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchState, oIGoState, 95411)
	public:
		int m_iValue = 0;
		float m_fTime = 0.0f;
		bool m_bOpen = false;
	};

	class oCBenchStateGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchStateGo, oCGameObject, 95410)
	public:
		oIMetaType const* GetGoStateType() const override
		{
			return oCTRegisterClass<oCBenchState>::MetaClass();
		}
		void SaveGoState(oIGoState& state) const override
		{
			oCBenchState& s = static_cast<oCBenchState&>(state);
			s.m_iValue = m_iValue;
			s.m_fTime = m_fTime;
			s.m_bOpen = m_bOpen;
		}
		void LoadGoState(oIGoState const& state) override
		{
			oCBenchState const& s = static_cast<oCBenchState const&>(state);
			m_iValue = s.m_iValue;
			m_fTime = s.m_fTime;
			m_bOpen = s.m_bOpen;
		}
		int m_iValue = 0;
		float m_fTime = 0.0f;
		bool m_bOpen = false;
	};

	void _Start()
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}

	// One streamed level "Town" of count objects and 100 stores, each
	// listing count / 100 of them; the save holds an entry per store.
	struct oSBenchWorld
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pLevel;
		oCStateSave m_oSave;
		std::vector<oCBenchStateGo*> m_apObjects;

		explicit oSBenchWorld(unsigned count)
		{
			m_pLevel = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef()).GrabLevel();
			std::vector<oCMonoStateStoreGo*> stores;
			for (unsigned s = 0; s < c_uStores; ++s)
			{
				oCMonoStateStoreGo* store = oNew<oCMonoStateStoreGo>();
				store->SetGoName(("Store_" + std::to_string(s)).c_str());
				m_pLevel->AddGameObject(*store);
				stores.push_back(store);
			}
			for (unsigned i = 0; i < count; ++i)
			{
				oCBenchStateGo* object = oNew<oCBenchStateGo>();
				object->SetGoName(("Object_" + std::to_string(i * 7919u % 100003u)).c_str());
				object->m_iValue = int(i);
				m_pLevel->AddGameObject(*object);
				m_apObjects.push_back(object);
			}
			m_oScene.AddLevel(*m_pLevel, true);
			for (unsigned i = 0; i < count; ++i)
				stores[i % c_uStores]->AddGo(*m_apObjects[i]);
			m_oSave.SetScene(m_oScene);
			m_oSave.SynchroEntriesWithScene();
			m_oSave.SynchroValuesFromScene(oCTStr<char>());
		}
		~oSBenchWorld()
		{
			m_oSave.ClearScene();
			m_oScene.RemoveLevel(*m_pLevel);
		}
	};

	void BM_StateSave_CaptureAndApply(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		for (auto _ : state)
		{
			world.m_oSave.SynchroValuesFromScene(oCTStr<char>());
			world.m_oSave.ApplyToScene(oCTStr<char>());
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	void BM_StateSave_Capture(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		for (auto _ : state)
			world.m_oSave.SynchroValuesFromScene(oCTStr<char>());
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	void BM_StateSave_Apply(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		for (auto _ : state)
			world.m_oSave.ApplyToScene(oCTStr<char>());
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	// The reference: the objects' own saving and loading, records at hand.
	// Saves then loads every object with records at hand, in the given order;
	// Object is the class the calls go through.
	template <class Object>
	void _RunReference(benchmark::State& state, std::vector<Object*> const& objects)
	{
		std::vector<oIGoState*> records;
		for (Object* object : objects)
			records.push_back(oIGoState::Create(*object->GetGoStateType()));
		benchmark::DoNotOptimize(objects.data());
		for (auto _ : state)
		{
			for (size_t i = 0; i < records.size(); ++i)
				objects[i]->SaveGoState(*records[i]);
			for (size_t i = 0; i < records.size(); ++i)
				objects[i]->LoadGoState(*records[i]);
			benchmark::ClobberMemory();
		}
		for (oIGoState* record : records)
			oIGoState::Destroy(record);
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	// The same through the base class: each object's own calls, not inlined.
	void BM_Reference_VirtualSaveAndLoadGoState(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		_RunReference(state, std::vector<oCGameObject*>(world.m_apObjects.begin(), world.m_apObjects.end()));
	}

	void BM_Reference_SaveAndLoadGoState(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		_RunReference(state, world.m_apObjects);
	}

	// The same in store order: store s lists objects s, s + 100, ...
	void BM_Reference_StoreOrder(benchmark::State& state)
	{
		_Start();
		oSBenchWorld world(unsigned(state.range(0)));
		std::vector<oCBenchStateGo*> objects;
		for (unsigned s = 0; s < c_uStores; ++s)
			for (size_t i = s; i < world.m_apObjects.size(); i += c_uStores)
				objects.push_back(world.m_apObjects[i]);
		_RunReference(state, objects);
	}
} // namespace

void oCBenchState::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBenchState)
void oCBenchStateGo::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCBenchStateGo)

BENCHMARK(BM_Reference_SaveAndLoadGoState)
	->Arg(1000)
	->Arg(10000)
	->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_VirtualSaveAndLoadGoState)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_StoreOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateSave_CaptureAndApply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateSave_Capture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateSave_Apply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
