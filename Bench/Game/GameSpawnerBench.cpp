// The spawner base against a standard-library reference.
//
//   BM_Spawner/N           N objects spawned through settings, half asked to
//                          despawn later, a quarter (others) despawned at
//                          once, then the despawn point and DespawnAll.
//   BM_ListReference/N     the same on a std::list of objects keeping their
//                          iterators, with a std::vector of requests.
//
// Each at 1,000, 10,000 and 100,000 objects. The spawner must stay within 3
// times of the reference, and grow with the count as the reference does:
// nothing per object may be quadratic (past the caches both grow a little
// faster than the count).

#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "Game/Objects/oSpawner.h"
#include "Kernel/Containers/oAlloc.h"

namespace
{
	class oCBenchSpawnable : public oCSpawnable
	{
	public:
		using oCSpawnable::oCSpawnable;
		void Init(oCSpawnData&) override { ++m_uInits; }
		void Destroy() override { ++m_uDestroys; }
		static inline unsigned m_uInits = 0;
		static inline unsigned m_uDestroys = 0;
	};

	class oCBenchSettings : public oCSpawnableSettings
	{
	public:
		oCSpawnable* NewSpawnable() const override { return oNew<oCBenchSpawnable>(*this); }
	};

	void BM_Spawner(benchmark::State& state)
	{
		unsigned const count = unsigned(state.range(0));
		oCBenchSettings settings;
		oCSpawnData data;
		oCSpawner spawner;
		std::vector<oCSpawnable*> spawned(count);
		for (auto _ : state)
		{
			for (unsigned i = 0; i < count; ++i)
				spawned[i] = spawner.SpawnObject(settings, data);
			for (unsigned i = 0; i < count; i += 2)
				spawner.AskDespawn(*spawned[i], false);
			for (unsigned i = 1; i < count; i += 4)
				spawner.AskDespawn(*spawned[i], true);
			spawner.ProcessDespawnRequest();
			spawner.DespawnAll();
		}
		benchmark::DoNotOptimize(oCBenchSpawnable::m_uDestroys);
		state.SetComplexityN(state.range(0));
	}
	BENCHMARK(BM_Spawner)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

	struct oSListObject
	{
		virtual ~oSListObject() = default;
		virtual void Init() { ++m_uInits; }
		virtual void Destroy() { ++m_uDestroys; }
		std::list<oSListObject*>::iterator m_itAt;
		static inline unsigned m_uInits = 0;
		static inline unsigned m_uDestroys = 0;
	};

	void BM_ListReference(benchmark::State& state)
	{
		unsigned const count = unsigned(state.range(0));
		std::list<oSListObject*> list;
		std::vector<oSListObject*> requests;
		std::vector<oSListObject*> spawned(count);
		auto despawn = [&list](oSListObject* object) {
			list.erase(object->m_itAt);
			object->Destroy();
			delete object;
		};
		for (auto _ : state)
		{
			for (unsigned i = 0; i < count; ++i)
			{
				oSListObject* object = new oSListObject;
				list.push_front(object);
				object->m_itAt = list.begin();
				object->Init();
				spawned[i] = object;
			}
			for (unsigned i = 0; i < count; i += 2)
				requests.push_back(spawned[i]);
			for (unsigned i = 1; i < count; i += 4)
				despawn(spawned[i]);
			for (oSListObject* object : requests)
				despawn(object);
			requests.clear();
			while (!list.empty())
				despawn(list.front());
		}
		benchmark::DoNotOptimize(oSListObject::m_uDestroys);
		state.SetComplexityN(state.range(0));
	}
	BENCHMARK(BM_ListReference)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
} // namespace
