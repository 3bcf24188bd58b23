// Positioning-node detections per frame beside a brute-force scan of the
// same nodes with the same acceptance rules, in the same process:
//
//   BM_DetectAround/N    N nodes (entities with a node of radius 0.5) spread
//                        over a 200 x 200 square in one root, 64 detector
//                        entities on a grid, each with one around-position
//                        traverser of max 10: one frame is the positioning
//                        step (the root reshaped) and the 64 queries
//   BM_ScanAround/N      the same 64 questions answered by testing every
//                        node: a valid shape, the ring rule, not the asker's
//                        own node
//   BM_DetectClosest/N   the same detectors with a closest traverser of
//                        max 10
//   BM_ScanClosest/N     the same by testing every node
//   BM_SightPolygon/S/C  one eye of radius 30 with S segments in range (S/4
//                        rectangle occluders around it): one recomputation
//                        of its polygon, against the gathered segments (C 0)
//                        or through the occluder tree's ray caster (C 1)
//                        (report only)
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchGpnDetectors.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchStartupHooks.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Sight/oEntityCpntLineOfSight.h"
#include "GameEntity/Sight/oEntityCpntLosOccluder.h"
#include "GameEntity/Sight/oLosSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oMetaClass.h"

namespace
{
	constexpr unsigned c_uDetectors = 64;
	constexpr float c_fSide = 200.f;
	constexpr float c_fRange = 10.f;

	class oCGpnBenchGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("GpnBench"); }
	};

	// A fixed scatter: the same nodes in every run.
	float oScatter(unsigned i, unsigned salt)
	{
		uint32_t h = i * 2654435761u ^ salt * 0x9E3779B9u;
		h ^= h >> 15;
		h *= 0x85EBCA6Bu;
		h ^= h >> 13;
		h *= 0xC2B2AE35u;
		h ^= h >> 16;
		return float(h % 100000u) / 100000.f;
	}

	template <class T>
	T& oEntry(oCEntitySettings& settings, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		s->SetActivateOnStart(true);
		settings.AddEntityCpntSettings(*s);
		return *s;
	}

	struct oSGpnBenchWorld
	{
		// kind 0: around position, 1: closest.
		oSGpnBenchWorld(unsigned nodes, int kind)
		{
			oBenchStartupHooks();
			m_oScene._SetGame(m_oGame);
			m_oScene.AddSceneContext(m_oContext);
			m_oScene.AddSceneContext(m_oGpn);
			m_oGpn.SetGpnRootBounding(oCBox2{oCVec2(0.f, 0.f), oCVec2(c_fSide, c_fSide)});
			oEntry<oCEntityCpntGpnSettings>(m_oNodeSettings, "Gpn").m_oRadius.GrabDefaultValue().SetValue(0.5f);
			m_oNodeSettings.OnGameRegister();
			auto& detector = oEntry<oCEntityCpntGpnDetectorSettings>(m_oDetectorSettings, "Detect");
			if (kind == 0)
			{
				auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
							  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
				t->m_oMaxDistance.GrabDefaultValue().SetValue(c_fRange);
				detector.AddTraverser(*t);
			}
			else
			{
				auto* t = oCTRegisterClass<oCGpnDetectorClosestTraverserSettings>::MetaClass()
							  ->CreateObjectPtrT<oCGpnDetectorClosestTraverserSettings>();
				t->m_oMaxDistance.GrabDefaultValue().SetValue(c_fRange);
				detector.AddTraverser(*t);
			}
			m_oDetectorSettings.OnGameRegister();
			for (unsigned i = 0; i < nodes; ++i)
				Spawn(m_oNodeSettings, oCVec3(oScatter(i, 1) * c_fSide, 0.f, oScatter(i, 2) * c_fSide));
			for (unsigned i = 0; i < c_uDetectors; ++i)
			{
				oCVec3 const at((float(i % 8) + 0.5f) * c_fSide / 8.f, 0.f, (float(i / 8) + 0.5f) * c_fSide / 8.f);
				oCEntity& e = Spawn(m_oDetectorSettings, at);
				m_apDetectors.push_back(static_cast<oCEntityCpntGpnDetector*>(
					e.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass(), oCHashId(), false)));
				m_av3Centres.push_back(at);
			}
			m_oGpn.UpdateAllGpnRoot(m_oTime);
			m_oGpn.GetGpnRoot(0)->GetAllGpn(&m_apAll, nullptr);
		}
		~oSGpnBenchWorld()
		{
			m_oContext.GrabOwnSpawner().DespawnAll();
			m_oNodeSettings.OnGameUnregister();
			m_oDetectorSettings.OnGameUnregister();
			m_oScene.RemoveSceneContext(m_oGpn);
			m_oScene.RemoveSceneContext(m_oContext);
			m_oScene._ClearGame();
		}
		oCEntity& Spawn(oCEntitySettings const& settings, oCVec3 const& at)
		{
			oCEntity* e = m_oContext.CreateNewEntity(settings);
			oCEntitySpawnData data;
			data.m_v3Position = at;
			m_oContext.GrabOwnSpawner().AddSpawnableObject(*e, data);
			return *e;
		}

		oCGpnBenchGame m_oGame;
		oCGameScene m_oScene;
		oCEntitySceneContext m_oContext;
		oCGpnSceneContext m_oGpn;
		oCEntitySettings m_oNodeSettings;
		oCEntitySettings m_oDetectorSettings;
		std::vector<oCEntityCpntGpnDetector*> m_apDetectors;
		std::vector<oCVec3> m_av3Centres;
		oCTVector<oCGlobalPositioningNode const*> m_apAll;
		oSTime m_oTime{0.016f, 0.f};
	};

	void oRunDetect(benchmark::State& state, int kind)
	{
		oSGpnBenchWorld world(unsigned(state.range(0)), kind);
		oCTVector<oCGlobalPositioningNode const*> found;
		size_t total = 0;
		for (auto _ : state)
		{
			world.m_oGpn.UpdateAllGpnRoot(world.m_oTime);
			total = 0;
			for (oCEntityCpntGpnDetector* d : world.m_apDetectors)
			{
				found.Clear();
				d->ComputeDetecteds(found, nullptr);
				total += found.GetLength();
			}
			benchmark::DoNotOptimize(total);
		}
		state.counters["Found"] = double(total);
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uDetectors);
	}

	// The same rules as the around-position query and the detector's test:
	// a valid shape, within max + r (no minimum), not the asker's own node
	// (the detectors have none, so only the comparison is paid).
	void oRunScan(benchmark::State& state, int kind)
	{
		oSGpnBenchWorld world(unsigned(state.range(0)), kind);
		oCTVector<oCGlobalPositioningNode const*> found;
		size_t total = 0;
		for (auto _ : state)
		{
			world.m_oGpn.UpdateAllGpnRoot(world.m_oTime);
			total = 0;
			for (unsigned q = 0; q < c_uDetectors; ++q)
			{
				found.Clear();
				oCVec3 const c = world.m_av3Centres[q];
				oCEntity const* self = world.m_apDetectors[q]->GetEntity();
				oCGlobalPositioningNode const* best = nullptr;
				float bestDistance = c_fRange;
				for (oCGlobalPositioningNode const* node : world.m_apAll)
				{
					if (!node->HasValidShape())
						continue;
					float const dx = node->m_v3Position.m_fX - c.m_fX, dz = node->m_v3Position.m_fZ - c.m_fZ;
					float const d = std::sqrt(dx * dx + dz * dz);
					oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(*node);
					if (owner && owner->GetEntity() == self)
						continue;
					if (kind == 0)
					{
						if (node->m_bHasPosition && d <= c_fRange + node->m_fRadius)
							found.AddCopy(node);
					}
					else if (d - node->m_fRadius < bestDistance)
					{
						bestDistance = d - node->m_fRadius;
						best = node;
					}
				}
				if (best)
					found.AddCopy(best);
				total += found.GetLength();
			}
			benchmark::DoNotOptimize(total);
		}
		state.counters["Found"] = double(total);
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uDetectors);
	}

	void BM_DetectAround(benchmark::State& state) { oRunDetect(state, 0); }
	void BM_ScanAround(benchmark::State& state) { oRunScan(state, 0); }
	void BM_DetectClosest(benchmark::State& state) { oRunDetect(state, 1); }
	void BM_ScanClosest(benchmark::State& state) { oRunScan(state, 1); }
	BENCHMARK(BM_DetectAround)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
	BENCHMARK(BM_ScanAround)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
	BENCHMARK(BM_DetectClosest)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
	BENCHMARK(BM_ScanClosest)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

	// One eye among S / 4 small rectangles scattered within its radius.
	void BM_SightPolygon(benchmark::State& state)
	{
		oBenchStartupHooks();
		oCGpnBenchGame game;
		oCGameScene scene;
		scene._SetGame(game);
		oCEntitySceneContext context;
		oCLosSceneContext los;
		scene.AddSceneContext(context);
		scene.AddSceneContext(los);
		oCEntitySettings wall, eye;
		auto& w = oEntry<oCEntityCpntLosOccluderSettings>(wall, "Wall");
		w.m_eShape = oSLosOccluderShape::Rectangle;
		w.m_v2Size = oCVec2(0.6f, 0.3f);
		wall.OnGameRegister();
		auto& e = oEntry<oCEntityCpntLineOfSightSettings>(eye, "Sight");
		e.m_oRadius.GrabDefaultValue().SetValue(30.f);
		e.m_bUseRayCaster = state.range(1) != 0;
		eye.OnGameRegister();
		unsigned const walls = unsigned(state.range(0)) / 4;
		for (unsigned i = 0; i < walls; ++i)
		{
			float const a = oScatter(i, 3) * 6.2831855f, r = 3.f + oScatter(i, 4) * 25.f;
			oCEntity* e = context.CreateNewEntity(wall);
			oCEntitySpawnData data;
			data.m_v3Position = oCVec3(std::cos(a) * r, 0.f, std::sin(a) * r);
			context.GrabOwnSpawner().AddSpawnableObject(*e, data);
		}
		los._LosTreeUpdate(oSTime());
		for (int pass = 0; pass < 8; ++pass)
			los._LosTreeUpdate(oSTime());
		oCEntity* seer = context.CreateNewEntity(eye);
		oCEntitySpawnData data;
		context.GrabOwnSpawner().AddSpawnableObject(*seer, data);
		auto* sight = static_cast<oCEntityCpntLineOfSight*>(
			seer->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntLineOfSight>::MetaClass(), oCHashId(), false));
		for (auto _ : state)
		{
			sight->_UpdateLos();
			benchmark::DoNotOptimize(sight->GetPolygon().GetLength());
		}
		state.counters["Segments"] = double(sight->GetSegments().GetLength());
		state.counters["Points"] = double(sight->GetPolygon().GetLength());
		context.GrabOwnSpawner().DespawnAll();
		wall.OnGameUnregister();
		eye.OnGameUnregister();
		scene.RemoveSceneContext(los);
		scene.RemoveSceneContext(context);
		scene._ClearGame();
	}
	BENCHMARK(BM_SightPolygon)->ArgsProduct({{100, 400, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
} // namespace
