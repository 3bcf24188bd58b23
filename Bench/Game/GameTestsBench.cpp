// A probe's Ask through a boolean delegate test (the delegate keeps the
// method it found) beside a direct call of the same method, 1,000 questions
// per iteration.
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Calls/oGameProbe.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Calls/oGameTest.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oRegisterMember.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr unsigned c_uQuestions = 1000;
	constexpr unsigned c_uIsOpenId = 95601;

	class oCBenchDoorGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchDoorGo, oCGameObject, 95602)
	public:
		__attribute__((noinline)) bool Sc_IsOpen()
		{
			m_bOpen = !m_bOpen;
			return m_bOpen;
		}
		bool m_bOpen = false;
	};

	// Before any scene or level is built: the metaclasses they use.
	struct oSBenchStart
	{
		oSBenchStart() { oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }
	};

	// "Door" and "Caller" in one registered level; the probe belongs to Caller.
	struct oSBenchProbe
	{
		oSBenchStart m_oStart;
		oCGameScene m_oScene;
		oCGameLevel m_oLevel;
		oCBenchDoorGo* m_pDoor;
		oCGameProbe* m_pProbe;

		oSBenchProbe()
		{
			m_pDoor = oNew<oCBenchDoorGo>();
			m_pDoor->SetGoName("Door");
			m_oLevel.AddGameObject(*m_pDoor);
			oCBenchDoorGo* caller = oNew<oCBenchDoorGo>();
			caller->SetGoName("Caller");
			m_oLevel.AddGameObject(*caller);
			m_oScene.AddLevel(m_oLevel, true);
			m_pProbe = oNew<oCGameProbe>(*caller);
			oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
			test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("level:Door"));
			test->m_oDelegate.SetMethodId(c_uIsOpenId);
			m_pProbe->SetTest(test);
			m_pProbe->OnGameRegister();
			m_pProbe->OnPostGameRegister();
		}
		~oSBenchProbe()
		{
			m_pProbe->OnGameUnregister();
			oDelete(m_pProbe);
			m_oScene.RemoveLevel(m_oLevel);
		}
	};
} // namespace

void oCBenchDoorGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCBenchDoorGo, Sc_IsOpen, c_uIsOpenId);
}
oREGISTER_CLASS(oCBenchDoorGo)

namespace
{
	void BM_GameProbe_AskBoolDelegate(benchmark::State& state)
	{
		oSBenchProbe bench;
		for (auto _ : state)
			for (unsigned i = 0; i < c_uQuestions; ++i)
				benchmark::DoNotOptimize(bench.m_pProbe->Ask(true));
	}

	void BM_Direct_IsOpen(benchmark::State& state)
	{
		oSBenchProbe bench;
		for (auto _ : state)
			for (unsigned i = 0; i < c_uQuestions; ++i)
				benchmark::DoNotOptimize(bench.m_pDoor->Sc_IsOpen());
	}
} // namespace

BENCHMARK(BM_GameProbe_AskBoolDelegate);
BENCHMARK(BM_Direct_IsOpen);
