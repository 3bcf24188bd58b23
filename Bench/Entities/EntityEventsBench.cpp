// Named events and delegates, each beside a reference doing the same work in
// the same process:
//
//   BM_NamedEvents_Listener    100,000 events raised on an entity whose
//                              listener queues one message each on the
//                              scene's messenger; the dispatch activates a
//                              one-shot component per message. The counter
//                              AllocsPerMessage counts global allocations
//                              after a warm-up round (0 expected).
//   BM_NamedEvents_Reference   the same 100,000 names compared and the same
//                              activations queued as std::function in a
//                              std::deque and run in order
//   BM_Delegate_TryInvoke      a resolved delegate calling a registered
//                              method taking one int (method cached)
//   BM_Delegate_DirectCall     the same method called directly (not inlined)
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchEntityEvents.

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

#include "EntityBenchSupport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Pointers/oGoDelegate.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	constexpr unsigned c_uEvents = 100000;
} // namespace

// A one-shot component: each activation counts and ends at once.
class oCBenchEventTargetSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchEventTargetSettings, oIEntityCpntSettings, 0x7E57B201)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCBenchEventTarget : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchEventTarget, oIEntityCpnt, 0x7E57B202)
public:
	static inline unsigned long ms_uRuns = 0;

protected:
	void InternActivate() override
	{
		++ms_uRuns;
		AutoDeactivate();
	}
};

void oCBenchEventTargetSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchEventTargetSettings)
void oCBenchEventTarget::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchEventTarget)

oIMetaClass const* oCBenchEventTargetSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCBenchEventTarget>::MetaClass();
}

// The delegate's target.
class oCBenchDelegateGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchDelegateGo, oCGameObject, 0x7E57B203)
public:
	__attribute__((noinline)) void Sc_Add(int value)
	{
		m_lSum += value;
	}
	void GetWorldOBox(oCOBox3&) const override {}
	long m_lSum = 0;
};

void oCBenchDelegateGo::StaticConstructor(oCMetaClass& meta) { oREGISTER_METHOD(meta, oCBenchDelegateGo, Sc_Add, 0x7E57B204); }
oREGISTER_CLASS(oCBenchDelegateGo)

namespace
{
	void BM_NamedEvents_Listener(benchmark::State& state)
	{
		oEntityBenchStart();
		oCGameScene scene;
		oCEntitySceneContext context;
		scene.AddSceneContext(context);
		oCEntitySettings settings;
		auto* listener = oCTRegisterClass<oCEntityCpntNamedEventListenerSettings>::MetaClass()
							 ->CreateObjectPtrT<oCEntityCpntNamedEventListenerSettings>();
		listener->SetName("Ears");
		listener->m_sEventName = c_sEventAttack;
		listener->SetActivateOnStart(true);
		listener->m_oTarget.SetCpntName("Target");
		settings.AddEntityCpntSettings(*listener);
		auto* target = oCTRegisterClass<oCBenchEventTargetSettings>::MetaClass()->CreateObjectPtrT<oCBenchEventTargetSettings>();
		target->SetName("Target");
		settings.AddEntityCpntSettings(*target);
		settings.OnGameRegister();
		oCEntity* entity = context.CreateNewEntity(settings);
		oCEntitySpawnData data;
		context.GrabOwnSpawner().AddSpawnableObject(*entity, data);

		oCGameNamedEvent const attack(c_sEventAttack);
		auto const round = [&] {
			for (unsigned i = 0; i < c_uEvents; ++i)
				entity->TriggerEvent(attack);
			context.DispatchMessages();
		};
		round(); // warm-up: the pools reach their size
		g_uBenchAllocations = 0;
		g_bBenchCounting = true;
		round();
		g_bBenchCounting = false;
		state.counters["AllocsPerMessage"] = double(g_uBenchAllocations.load()) / c_uEvents;
		for (auto _ : state)
			round();
		benchmark::DoNotOptimize(oCBenchEventTarget::ms_uRuns);
		state.SetItemsProcessed(state.iterations() * c_uEvents);
		context.GrabOwnSpawner().DespawnAll();
		settings.OnGameUnregister();
		scene.RemoveSceneContext(context);
	}
	BENCHMARK(BM_NamedEvents_Listener)->Unit(benchmark::kMicrosecond);

	void BM_NamedEvents_Reference(benchmark::State& state)
	{
		oCTString<char> const wanted(c_sEventAttack);
		oCTString<char> const raised(c_sEventAttack);
		unsigned long runs = 0;
		std::deque<std::function<void()>> queue;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uEvents; ++i)
				if (raised.Equals(wanted))
					queue.push_back([&runs] { ++runs; });
			while (!queue.empty())
			{
				queue.front()();
				queue.pop_front();
			}
		}
		benchmark::DoNotOptimize(runs);
		state.SetItemsProcessed(state.iterations() * c_uEvents);
	}
	BENCHMARK(BM_NamedEvents_Reference)->Unit(benchmark::kMicrosecond);

	// One level holding the target; the delegate is owned by it.
	struct oSBenchDelegateWorld
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pLevel;
		oCBenchDelegateGo* m_pTarget;
		oCGoDelegate m_oDelegate;

		oSBenchDelegateWorld()
		{
			oEntityBenchStart();
			m_pLevel = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pTarget = oNew<oCBenchDelegateGo>();
			m_pTarget->SetGoName("Door");
			m_pLevel->AddGameObject(*m_pTarget);
			m_oScene.AddLevel(*m_pLevel, true);
			m_oDelegate.Initialize(*m_pTarget);
			m_oDelegate.GrabTarget().SetTargetName("level:Door");
			m_oDelegate.SetMethodId(0x7E57B204);
			m_oDelegate.Resolve();
		}
		~oSBenchDelegateWorld()
		{
			m_oDelegate.Terminate();
			m_oScene.RemoveLevel(*m_pLevel);
		}
	};

	void BM_Delegate_TryInvoke(benchmark::State& state)
	{
		oSBenchDelegateWorld world;
		int value = 1;
		oCVariant arguments[] = {oCVariant(&value, *oSTMetaTypeOf<int>::Get(), false)};
		oCTBuffer<oCVariant const> const buffer(arguments);
		if (!world.m_oDelegate.TryInvoke(buffer, nullptr))
			state.SkipWithError("the delegate does not invoke");
		for (auto _ : state)
			benchmark::DoNotOptimize(world.m_oDelegate.TryInvoke(buffer, nullptr));
		benchmark::DoNotOptimize(world.m_pTarget->m_lSum);
	}
	BENCHMARK(BM_Delegate_TryInvoke);

	void BM_Delegate_DirectCall(benchmark::State& state)
	{
		oSBenchDelegateWorld world;
		int value = 1;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(value);
			world.m_pTarget->Sc_Add(value);
		}
		benchmark::DoNotOptimize(world.m_pTarget->m_lSum);
	}
	BENCHMARK(BM_Delegate_DirectCall);
} // namespace
