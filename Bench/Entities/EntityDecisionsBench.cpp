// The deciding components under a value that changes every frame, beside a
// reference doing the same work in the same process:
//
//   BM_Decisions_Components   1,000 entities, each with a publisher whose
//                             value changes every frame, a listening value
//                             tester (value > 0.5) switching two components,
//                             and a boolean selector choosing between two
//                             others on the tester's two results: per frame
//                             every publisher changes, the testers re-test
//                             and queue their switches, the selectors queue
//                             their evaluations, and one dispatch applies
//                             them. AllocsPerChange counts global allocations
//                             of a frame after a warm-up round (0 expected).
//   BM_Decisions_Reference    the same comparisons through std::function
//                             calls, the switches queued as std::function in
//                             a std::deque and run in order.
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchEntityDecisions.

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <vector>

#include "EntityBenchSupport.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Logic/oEntityCpntSelectors.h"
#include "GameEntity/Logic/oEntityCpntTester.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"

namespace
{
	constexpr unsigned c_uEntities = 1000;
	constexpr int c_iFloatSignal = 265472356;
} // namespace

// A publisher of one float, and a plain switchable component.
class oCBenchDecisionCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchDecisionCpntSettings, oIEntityCpntSettings, 0x7E57B301)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCBenchDecisionCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchDecisionCpnt, oIEntityCpnt, 0x7E57B302)
public:
	static inline unsigned long ms_uSwitches = 0;
	oTEntityValueSignal* GrabValueSignal(int id) override { return id == c_iFloatSignal ? &m_oValue : oIEntityCpnt::GrabValueSignal(id); }
	void Publish(float value)
	{
		m_oChange.SetValue(value);
		m_oValue.Call(m_oChange);
	}

protected:
	void InternActivate() override { ++ms_uSwitches; }
	void InternDeactivate() override { ++ms_uSwitches; }

private:
	oTEntityValueSignal m_oValue;
	oCEntityValueUnion m_oChange;
};

void oCBenchDecisionCpntSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchDecisionCpntSettings)
void oCBenchDecisionCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchDecisionCpnt)

oIMetaClass const* oCBenchDecisionCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCBenchDecisionCpnt>::MetaClass(); }

namespace
{
	template <class T>
	T& oAddBenchEntry(oCEntitySettings& settings, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(name);
		settings.AddEntityCpntSettings(*s);
		return *s;
	}

	struct oSDecisionWorld
	{
		oCGameScene m_oScene;
		oCEntitySceneContext m_oContext;
		oCEntitySettings m_oSettings;
		std::vector<oCBenchDecisionCpnt*> m_apSources;

		oSDecisionWorld()
		{
			oEntityBenchStart();
			m_oScene.AddSceneContext(m_oContext);
			oAddBenchEntry<oCBenchDecisionCpntSettings>(m_oSettings, "Src");
			auto& tester = oAddBenchEntry<oCEntityCpntTesterSettings>(m_oSettings, "T");
			tester.SetAutoDeactivate(false);
			tester.SetActivateOnStart(true);
			auto* test = oCTRegisterClass<oCEntityCpntFloatTestSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntFloatTestSettings>();
			test->m_oFields.m_iCondition = oSValueTesterCondition::Greater;
			test->m_oFields.m_oValueA.SetCpntAndSignal("Src", c_iFloatSignal);
			test->m_oFields.m_oValueB.GrabDefaultValue().SetValue(0.5f);
			tester.m_oCombination.AddTest(*test);
			tester.m_oActivateOnTrue.SetCpntName("On");
			tester.m_oDeactivateOnTrue.SetCpntName("Off");
			tester.m_oActivateOnFalse.SetCpntName("Off");
			tester.m_oDeactivateOnFalse.SetCpntName("On");
			auto& selector = oAddBenchEntry<oCEntityCpntSelectorSettings>(m_oSettings, "Sel");
			selector.SetActivateOnStart(true);
			selector.AddEntry("A", "T", oCEntityCpntTester::c_iResultSignalId).m_bInterruptible = true;
			selector.AddEntry("B", "T", oCEntityCpntTester::c_iNegatedResultSignalId).m_bInterruptible = true;
			for (char const* name : {"On", "Off", "A", "B"})
				oAddBenchEntry<oCBenchDecisionCpntSettings>(m_oSettings, name);
			m_oSettings.OnGameRegister();
			for (unsigned i = 0; i < c_uEntities; ++i)
			{
				oCEntity* entity = m_oContext.CreateNewEntity(m_oSettings);
				oCEntitySpawnData data;
				m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
				m_apSources.push_back(static_cast<oCBenchDecisionCpnt*>(entity->FindFirstEntityCpnt(oCHashId("Src"), false)));
			}
			m_oContext.DispatchMessages();
		}
		~oSDecisionWorld()
		{
			m_oContext.GrabOwnSpawner().DespawnAll();
			m_oSettings.OnGameUnregister();
			m_oScene.RemoveSceneContext(m_oContext);
		}
		void Frame(unsigned frame)
		{
			float const value = (frame & 1u) ? 1.f : 0.f;
			for (oCBenchDecisionCpnt* source : m_apSources)
				source->Publish(value);
			m_oContext.DispatchMessages();
		}
	};

	void BM_Decisions_Components(benchmark::State& state)
	{
		oSDecisionWorld world;
		unsigned frame = 0;
		world.Frame(++frame); // warm-up: the pools reach their size
		world.Frame(++frame);
		g_uBenchAllocations = 0;
		g_bBenchCounting = true;
		world.Frame(++frame);
		g_bBenchCounting = false;
		state.counters["AllocsPerChange"] = double(g_uBenchAllocations.load()) / c_uEntities;
		unsigned long const before = oCBenchDecisionCpnt::ms_uSwitches;
		world.Frame(++frame);
		state.counters["SwitchesPerChange"] = double(oCBenchDecisionCpnt::ms_uSwitches - before) / c_uEntities;
		for (auto _ : state)
			world.Frame(++frame);
		state.SetItemsProcessed(state.iterations() * c_uEntities);
	}
	BENCHMARK(BM_Decisions_Components)->Unit(benchmark::kMicrosecond);

	// The same work by hand: a listener per value, a test per tester, the
	// switches of the tester and the selector queued and run in order.
	void BM_Decisions_Reference(benchmark::State& state)
	{
		struct oSRecord
		{
			float m_fValue = 0.f;
			bool m_bResult = false;
			bool m_abOn[4] = {}; // On, Off, A, B
			std::function<void(float)> m_fnListener;
			std::function<bool()> m_fnTest;
		};
		std::vector<oSRecord> records(c_uEntities);
		std::deque<std::function<void()>> pending;
		unsigned long switches = 0;
		for (oSRecord& r : records)
		{
			r.m_fnTest = [&r] { return r.m_fValue > 0.5f; };
			r.m_fnListener = [&r, &pending, &switches](float value) {
				if (value == r.m_fValue)
					return;
				r.m_fValue = value;
				r.m_bResult = r.m_fnTest();
				// The tester's switch, then the selector's two evaluations.
				pending.push_back([&r, &switches] {
					bool const result = r.m_bResult;
					switches += r.m_abOn[0] != result;
					switches += r.m_abOn[1] != !result;
					r.m_abOn[0] = result;
					r.m_abOn[1] = !result;
				});
				for (int k = 0; k < 2; ++k)
					pending.push_back([&r, &switches] {
						bool const a = r.m_bResult;
						switches += (r.m_abOn[2] != a) + (r.m_abOn[3] != !a);
						r.m_abOn[2] = a;
						r.m_abOn[3] = !a;
					});
			};
		}
		unsigned frame = 0;
		for (auto _ : state)
		{
			float const value = (++frame & 1u) ? 1.f : 0.f;
			for (oSRecord& r : records)
				r.m_fnListener(value);
			while (!pending.empty())
			{
				pending.front()();
				pending.pop_front();
			}
		}
		benchmark::DoNotOptimize(switches);
		state.SetItemsProcessed(state.iterations() * c_uEntities);
	}
	BENCHMARK(BM_Decisions_Reference)->Unit(benchmark::kMicrosecond);
} // namespace
