// Entity components in their update phases, each beside a reference doing
// the same work in the same process:
//
//   BM_PhaseSteps            10,000 entities x 10 components joined to the
//                            pre-update over 3 priorities: one run of the
//                            phase (the shared per-priority steps)
//   BM_PlainVirtualLoop      the same components, the same order, called
//                            through a plain loop of virtual calls
//   BM_PostSerial            the post-update with a serial step (heavier
//                            work per component, ~64 multiply-adds)
//   BM_PostParallel/W        the same step marked multi-threaded on the main
//                            job scheduler with W workers
//   BM_PostTbb/T             tbb::parallel_for over the same components,
//                            limited to T threads
//   BM_FollowerChain         activating and deactivating the head of a
//                            1,000-long follower chain; the counter
//                            StackBytes is the stack the chain used
//   BM_SpawnEntityComponents/N  spawning and despawning one entity of N
//                            components linked by name (1,000 and
//                            10,000: linear); ...Records/N with a saved
//                            record per component
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchGameEntity.

#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchColdCaches.h"
#include "BenchStartupHooks.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"

namespace
{
	enum EBenchPhase
	{
		c_ePre,
		c_ePost,
		c_ePostParallel,
	};
	uintptr_t g_uStackLowest = 0;
} // namespace

class oCBenchCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchCpntSettings, oIEntityCpntSettings, 0x7E57B001)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	int m_iPriority = 0;
	EBenchPhase m_ePhase = c_ePre;
};

class oCBenchCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchCpnt, oIEntityCpnt, 0x7E57B101)
public:
	void PreUpdate(oSTime const& time) override
	{
		m_fValue += time.m_fDelta;
	}
	void PostUpdate(oSTime const& time) override
	{
		float x = m_fValue;
		for (int k = 0; k < 64; ++k)
			x = x * 1.0001f + time.m_fDelta;
		m_fValue = x;
	}
	float m_fValue = 0.f;

protected:
	oCBenchCpntSettings const& Settings() const { return GetSettingsAs<oCBenchCpntSettings>(); }
	void InternActivate() override
	{
		uintptr_t const here = reinterpret_cast<uintptr_t>(&here);
		if (!g_uStackLowest || here < g_uStackLowest)
			g_uStackLowest = here;
		switch (Settings().m_ePhase)
		{
		case c_ePre:
			ConnectToPreUpdate(Settings().m_iPriority);
			break;
		case c_ePost:
			ConnectToPostUpdate(Settings().m_iPriority, false);
			break;
		case c_ePostParallel:
			ConnectToPostUpdate(Settings().m_iPriority, true);
			break;
		}
	}
	void InternDeactivate() override
	{
		switch (Settings().m_ePhase)
		{
		case c_ePre:
			DisconnectToPreUpdate(Settings().m_iPriority);
			break;
		default:
			DisconnectToPostUpdate(Settings().m_iPriority);
			break;
		}
	}
};

void oCBenchCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Bench"); }
oREGISTER_CLASS(oCBenchCpntSettings)
void oCBenchCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchCpnt)
oIMetaClass const* oCBenchCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCBenchCpnt>::MetaClass(); }

namespace
{
	// Entities of 10 components each, all active, spread over 3 priorities.
	struct oSBenchWorld
	{
		oSBenchWorld(unsigned entities, EBenchPhase phase)
		{
			oBenchStartupHooks();
			for (unsigned i = 0; i < 10; ++i)
			{
				oCBenchCpntSettings* s = oCTRegisterClass<oCBenchCpntSettings>::MetaClass()->CreateObjectPtrT<oCBenchCpntSettings>();
				s->SetName(oCTStrLiteral<char>("C"));
				s->m_iPriority = int(i % 3) * 100;
				s->m_ePhase = phase;
				s->SetActivateOnStart(true);
				m_oSettings.AddEntityCpntSettings(*s);
			}
			m_oSettings.OnGameRegister();
			for (unsigned i = 0; i < entities; ++i)
			{
				oCEntitySpawnData data;
				m_oContext.GrabOwnSpawner().AddSpawnableObject(*m_oContext.CreateNewEntity(m_oSettings), data);
			}
			// The reference visits the components in the phase's order:
			// priority first, then connection order.
			for (int priority = 200; priority >= 0; priority -= 100)
				for (oCSpawnable const* e = m_oContext.GrabOwnSpawner().GetSpawnedObjects().GetLast(); e; e = e->GetPrev())
					for (oIEntityCpnt* c : static_cast<oCEntity const*>(e)->GetComponents())
						if (c->GetSettingsAs<oCBenchCpntSettings>().m_iPriority == priority)
							m_apCpnts.push_back(c);
		}
		~oSBenchWorld()
		{
			m_oContext.GrabOwnSpawner().DespawnAll();
			m_oSettings.OnGameUnregister();
		}

		oCEntitySettings m_oSettings;
		oCEntitySceneContext m_oContext;
		std::vector<oIEntityCpnt*> m_apCpnts;
		oSTime m_oTime{0.016f, 0.f};
	};

	void BM_PhaseSteps(benchmark::State& state)
	{
		oSBenchWorld world(10000, c_ePre);
		for (auto _ : state)
			world.m_oContext.GrabPreUpdateScheduler().Run(world.m_oTime);
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(world.m_apCpnts.size()));
	}
	BENCHMARK(BM_PhaseSteps)->Unit(benchmark::kMicrosecond);

	void BM_PlainVirtualLoop(benchmark::State& state)
	{
		oSBenchWorld world(10000, c_ePre);
		for (auto _ : state)
			for (oIEntityCpnt* c : world.m_apCpnts)
				c->PreUpdate(world.m_oTime);
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(world.m_apCpnts.size()));
	}
	BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

	void BM_PostSerial(benchmark::State& state)
	{
		oSBenchWorld world(10000, c_ePost);
		for (auto _ : state)
			world.m_oContext.GrabPostUpdateScheduler().Run(world.m_oTime);
	}
	BENCHMARK(BM_PostSerial)->Unit(benchmark::kMicrosecond);

	void BM_PostParallel(benchmark::State& state)
	{
		// The main job scheduler with the asked number of workers.
		if (g_oMainTaskScheduler.IsRunning())
			g_oMainTaskScheduler.WaitforAllAndTerminate();
		g_oMainTaskScheduler.Initialize(oCThreadStart("bench", 65536, oThreadPriority::High), unsigned(state.range(0)));
		{
			oSBenchWorld world(10000, c_ePostParallel);
			for (auto _ : state)
				world.m_oContext.GrabPostUpdateScheduler().Run(world.m_oTime);
		}
		g_oMainTaskScheduler.WaitforAllAndTerminate();
	}
	BENCHMARK(BM_PostParallel)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond)->UseRealTime();

	void BM_PostTbb(benchmark::State& state)
	{
		oSBenchWorld world(10000, c_ePost);
		tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(state.range(0)));
		for (auto _ : state)
			tbb::parallel_for(tbb::blocked_range<size_t>(0, world.m_apCpnts.size()), [&](tbb::blocked_range<size_t> const& r) {
				for (size_t i = r.begin(); i < r.end(); ++i)
					world.m_apCpnts[i]->PostUpdate(world.m_oTime);
			});
	}
	BENCHMARK(BM_PostTbb)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

	void BM_FollowerChain(benchmark::State& state)
	{
		oBenchStartupHooks();
		oCEntitySettings settings;
		unsigned const length = 1000;
		for (unsigned i = 0; i < length; ++i)
		{
			oCBenchCpntSettings* s = oCTRegisterClass<oCBenchCpntSettings>::MetaClass()->CreateObjectPtrT<oCBenchCpntSettings>();
			char name[16];
			snprintf(name, sizeof(name), "C%u", i);
			s->SetName(oCTStr<char>(name));
			if (i + 1 < length)
			{
				snprintf(name, sizeof(name), "C%u", i + 1);
				s->m_oFollower.SetCpntName(oCTStr<char>(name));
			}
			settings.AddEntityCpntSettings(*s);
		}
		settings.OnGameRegister();
		oCEntitySceneContext context;
		oCEntitySpawnData data;
		oCEntity* entity = context.CreateNewEntity(settings);
		context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		oIEntityCpnt* head = entity->GetComponents()[0];
		uintptr_t const top = reinterpret_cast<uintptr_t>(&top);
		g_uStackLowest = 0;
		for (auto _ : state)
		{
			oIEntityCpnt::SafeActivate(head);
			oIEntityCpnt::SafeDeactivate(head);
		}
		state.counters["StackBytes"] = double(top - g_uStackLowest);
		state.counters["BytesPerLink"] = double(top - g_uStackLowest) / length;
		context.GrabOwnSpawner().DespawnAll();
		settings.OnGameUnregister();
	}
	BENCHMARK(BM_FollowerChain)->Unit(benchmark::kMicrosecond);
	// One entity of n components spawned and despawned: creation, linking,
	// the starting pass and back. Every component names the next as its
	// deactivation target (a link resolved by name at spawn, firing no
	// chain) and, with records, finds its saved record by name among n.
	// 1,000 and 10,000 are compared (linear: at most 12x for 10x).
	struct oSSpawnRecords
	{
		oCTVector<oCEntityCpntPersistentData*> m_apRecords;
		oCTVector<oCEntityCpntPersistentData*> const& Get() { return m_apRecords; }
	};

	void SpawnEntityComponents(benchmark::State& state, bool records, bool cold = false)
	{
		oBenchStartupHooks();
		oCEntitySettings settings;
		unsigned const count = unsigned(state.range(0));
		for (unsigned i = 0; i < count; ++i)
		{
			oCBenchCpntSettings* s = oCTRegisterClass<oCBenchCpntSettings>::MetaClass()->CreateObjectPtrT<oCBenchCpntSettings>();
			char name[16];
			snprintf(name, sizeof(name), "C%u", i);
			s->SetName(oCTStr<char>(name));
			snprintf(name, sizeof(name), "C%u", (i + 1) % count);
			s->m_oDeactivationTarget.SetCpntName(oCTStr<char>(name));
			s->m_iPriority = int(i % 3) * 100;
			s->SetActivateOnStart(true);
			settings.AddEntityCpntSettings(*s);
		}
		settings.OnGameRegister();
		oSSpawnRecords saved;
		if (records)
			for (oIEntityCpntSettings const* s : settings.GetAllEntityCpntSettings())
			{
				oCEntityCpntPersistentData* record = s->NewPersistentData();
				s->InitPersistentData(*record);
				saved.m_apRecords.AddCopy(record);
			}
		oCEntitySceneContext context;
		for (auto _ : state)
		{
			if (cold)
			{
				state.PauseTiming();
				oBenchEvictCaches();
				state.ResumeTiming();
			}
			oCEntitySpawnData data;
			if (records)
				data.m_oRecordProvider = oCEntitySpawnData::oTRecordProvider(&saved, &oSSpawnRecords::Get);
			context.GrabOwnSpawner().AddSpawnableObject(*context.CreateNewEntity(settings), data);
			context.GrabOwnSpawner().DespawnAll();
		}
		for (oCEntityCpntPersistentData* record : saved.m_apRecords)
			oDelete(record);
		settings.OnGameUnregister();
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
	}
	void BM_SpawnEntityComponents(benchmark::State& state) { SpawnEntityComponents(state, false); }
	void BM_SpawnEntityComponentsRecords(benchmark::State& state) { SpawnEntityComponents(state, true); }
	BENCHMARK(BM_SpawnEntityComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
	BENCHMARK(BM_SpawnEntityComponentsRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
	// The same with the caches emptied before each spawn (see
	// BenchColdCaches.h): per component, 1,000 cold beside 10,000 warm.
	void BM_SpawnEntityComponentsCold(benchmark::State& state) { SpawnEntityComponents(state, false, true); }
	BENCHMARK(BM_SpawnEntityComponentsCold)->Arg(1000)->Arg(10000)->Iterations(100)->Unit(benchmark::kMillisecond);
} // namespace
