// Loading and starting a level of entity spawners, beside the same level of
// dummies, in the same process:
//
//   BM_SpawnerLevelLoadStart   a binary level of N entity spawners, each
//                              template of 10 components (all active at
//                              start), read from memory, added to a scene
//                              with an entity context and started: 1,000
//                              entities, 10,000 components
//   BM_DummyLevelLoadStart     the same level with 1,000 dummies instead
//
// Each also at 4,000 objects: the cost per object must stay flat.
// Stopping and taking the level out are outside the timing.
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchGameEntitySpawner.

#include <benchmark/benchmark.h>

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Files/oStream.h"
#include "Game/Objects/oPosRotGo.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCBenchSpawnCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchSpawnCpntSettings, oIEntityCpntSettings, 0x7E57B201)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

// Joins the step update while active, as most components do.
class oCBenchSpawnCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchSpawnCpnt, oIEntityCpnt, 0x7E57B202)
public:
	void StepUpdate(oSTime const& time) override
	{
		m_fValue += time.m_fDelta;
	}
	float m_fValue = 0.f;

protected:
	void InternActivate() override { ConnectToStepUpdate(100); }
	void InternDeactivate() override { DisconnectToStepUpdate(100); }
};

void oCBenchSpawnCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Bench Spawn"); }
oREGISTER_CLASS(oCBenchSpawnCpntSettings)
void oCBenchSpawnCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchSpawnCpnt)
oIMetaClass const* oCBenchSpawnCpntSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCBenchSpawnCpnt>::MetaClass();
}

namespace
{
	class oCBenchGame : public oIGame
	{
	};

	constexpr unsigned c_uComponents = 10;

	// The level's bytes, written once.
	oCMemoryBinaryStream& oLevelBytes(bool spawners, unsigned objects)
	{
		static oCMemoryBinaryStream* s_apBytes[2][2] = {};
		oCMemoryBinaryStream*& bytes = s_apBytes[spawners][objects > 1000];
		if (bytes)
			return *bytes;
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		bytes = new oCMemoryBinaryStream();
		oCGameLevel level;
		char name[24];
		for (unsigned i = 0; i < objects; ++i)
		{
			std::snprintf(name, sizeof(name), "Go%u", i);
			oCPosRotGo* go = nullptr;
			if (spawners)
			{
				oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
				for (unsigned c = 0; c < c_uComponents; ++c)
				{
					oCBenchSpawnCpntSettings* s =
						oCTRegisterClass<oCBenchSpawnCpntSettings>::MetaClass()->CreateObjectPtrT<oCBenchSpawnCpntSettings>();
					spawner->GrabEntitySettings().AddEntityCpntSettings(*s);
					s->SetActivateOnStart(true);
					s->SetSavable(c < 2);
				}
				go = spawner;
			}
			else
				go = oNew<oCDummyGo>();
			go->SetGoName(oCTStr<char>(name));
			go->SetInitialPos(oCVec3(float(i), 0.f, 0.f));
			level.AddGameObject(*go);
		}
		level.SaveToBinaryStream(*bytes, false);
		return *bytes;
	}

	void oLoadStart(benchmark::State& state, bool spawners)
	{
		oCMemoryBinaryStream& bytes = oLevelBytes(spawners, unsigned(state.range(0)));
		oCBenchGame game;
		oCGameScene scene;
		scene._SetGame(game);
		oCEntitySceneContext context;
		scene.AddSceneContext(context);
		unsigned entities = 0;
		for (auto _ : state)
		{
			oCGameLevel level;
			bytes.SeekToBeginning();
			if (!scene.LoadLevel(game, level, bytes, true))
			{
				state.SkipWithError("the level does not load");
				break;
			}
			scene.GameStart();
			state.PauseTiming();
			entities = 0;
			for (oCSpawner const* s = context.GetSpawners().GetFirst(); s; s = s->GetNext())
				entities += s->ComputeSpawned();
			scene.GameStop();
			scene.RemoveLevel(level);
			state.ResumeTiming();
		}
		state.counters["Entities"] = double(entities);
		scene.RemoveSceneContext(context);
		scene._ClearGame();
	}

	void BM_SpawnerLevelLoadStart(benchmark::State& state) { oLoadStart(state, true); }
	BENCHMARK(BM_SpawnerLevelLoadStart)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

	void BM_DummyLevelLoadStart(benchmark::State& state) { oLoadStart(state, false); }
	BENCHMARK(BM_DummyLevelLoadStart)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
} // namespace
