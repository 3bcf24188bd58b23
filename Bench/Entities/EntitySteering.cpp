// Sixty pursuers re-planning in one frame on the first play level's baked
// mesh "RoadNavMesh", each walking to the attack position before one target
// (the hero's node by the spawn):
//   Pursuers   the entities' pre-update and step phases of one frame: each
//              go-to steering finds its path to the attack position, each
//              attack position computer its path to the target (120
//              searches), plus the detectors, the steering and the signals
//   Direct     the reference: for the same 120 start and end pairs,
//              findNearestPoly twice, findPath and findStraightPath on the
//              mesh's own query with the same filter and extents
// The cooked level is read from the built TarnResources/ and registered in
// the game's windowless navigation scene once.
//
// Measured (Release, medians of 5, load average about 30 on 15 cores): the
// pursuers' frame 3.55 ms for 60 paths found (and 60 target checks),
// the direct calls 3.52 ms for the 120 pairs: 1.01 times; the frame is the
// searches, the components add about 1 %.
//
//   BenchEntitySteering --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchStartupHooks.h"
#include "BenchCookedLevel.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Tarn/Scene/oK7NavigationScene.h"

namespace
{
	constexpr unsigned c_uPursuers = 60;
	// Where the hero's node stands: in the courtyard's south half.
	constexpr float c_fTargetX = 0.f, c_fTargetZ = -4.f;

	struct oSHooks
	{
		oSHooks() { oBenchStartupHooks(); }
	};

	template <class T>
	T& oAddEntry(oCEntitySettings& settings, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		s->SetActivateOnStart(true);
		settings.AddEntityCpntSettings(*s);
		return *s;
	}

	struct oSRoad
	{
		oSRoad()
		{
			oBenchOpenTarnResources();
			if (!oBenchReadCookedLevel("Levels/Road/Road.level.ot", m_oStream, *m_pLevel))
				return;
			m_oScene.AddLevel(*m_pLevel);
			m_pMulti = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(m_pLevel->FindGameObjectByName(oCTStrLiteral<char>("RoadNavMesh")));
			if (!m_pMulti)
				return;
			oIGameScene& scene = m_oScene.GrabScene();
			scene.AddSceneContext(m_oEntities);
			scene.AddSceneContext(m_oGpn);
			_Spawn();
			m_bReady = true;
		}
		~oSRoad()
		{
			if (m_bReady)
			{
				m_oEntities.GrabOwnSpawner().DespawnAll();
				m_oPursuer.OnGameUnregister();
				m_oTarget.OnGameUnregister();
				m_oScene.GrabScene().RemoveSceneContext(m_oGpn);
				m_oScene.GrabScene().RemoveSceneContext(m_oEntities);
			}
			m_oScene.RemoveLevel(*m_pLevel);
			m_pLevel.reset();
			oBenchCloseTarnResources();
		}

		void _Spawn()
		{
			auto& gpn = oAddEntry<oCEntityCpntGpnSettings>(m_oTarget, "Gpn");
			gpn.m_oRadius.GrabDefaultValue().SetValue(0.4f);
			m_oTarget.OnGameRegister();
			auto& detector = oAddEntry<oCEntityCpntGpnDetectorSettings>(m_oPursuer, "Detect");
			auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
							   ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
			around->m_oMaxDistance.GrabDefaultValue().SetValue(40.f);
			detector.AddTraverser(*around);
			auto& profile = oAddEntry<oCEntityCpntPathfindingProfileSettings>(m_oPursuer, "Profile");
			profile.m_oRadius.GrabDefaultValue().SetValue(0.4f);
			auto& attack = oAddEntry<oCEntityCpntAttackPosComputerSettings>(m_oPursuer, "Attack");
			attack.m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Detect"));
			attack.m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Profile"));
			attack.m_fMaxRange = 1.5f;
			auto& go = oAddEntry<oCEntityCpntGoToSteeringSettings>(m_oPursuer, "Go");
			go.m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Profile"));
			go.m_oSpeed.GrabDefaultValue().SetValue(2.5f);
			go.m_fSlowDownDistance = 1.f;
			go.m_oTargetPosition.SetCpntAndSignal(oCTStrLiteral<char>("Attack"), oCEntityCpntAttackPosComputer::c_iAttackPosSignalId);
			m_oPursuer.OnGameRegister();
			_Add(m_oTarget, oCVec3(c_fTargetX, 0.f, c_fTargetZ));
			// Ten by six, 1.2 m apart, north of the north wall.
			for (unsigned i = 0; i < c_uPursuers; ++i)
				m_apPursuers.push_back(_Add(m_oPursuer, oCVec3(-9.f + 1.2f * float(i % 10), 0.f, 13.f + 1.2f * float(i / 10))));
			m_oTime.Increment(1.f / 60.f);
			Frame();
		}
		oCEntity* _Add(oCEntitySettings const& settings, oCVec3 const& at)
		{
			oCEntity* entity = m_oEntities.CreateNewEntity(settings);
			oCEntitySpawnData data;
			data.m_v3Position = at;
			m_oEntities.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			return entity;
		}
		void Frame()
		{
			m_oTime.Increment(0.f);
			m_oEntities.RunPreUpdate(m_oTime);
			m_oEntities.RunStepUpdate(m_oTime);
		}

		oSHooks m_oHooks;
		oCK7NavigationScene m_oScene;
		oCGameStream m_oStream;
		std::unique_ptr<oCGameLevel> m_pLevel = std::make_unique<oCGameLevel>();
		oCBasicDetourMultiTileNavMeshGo* m_pMulti = nullptr;
		oCEntitySceneContext m_oEntities;
		oCGpnSceneContext m_oGpn;
		oCEntitySettings m_oTarget;
		oCEntitySettings m_oPursuer;
		std::vector<oCEntity*> m_apPursuers;
		oSTime m_oTime;
		bool m_bReady = false;
	};
	oSRoad& Road()
	{
		static oSRoad s_oRoad;
		return s_oRoad;
	}

	template <class T>
	T& oCpnt(oCEntity const& e, char const* name)
	{
		return *static_cast<T*>(e.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false));
	}
} // namespace

static void Pursuers(benchmark::State& state)
{
	oSRoad& road = Road();
	if (!road.m_bReady)
		return state.SkipWithError("the cooked first play level does not load");
	for (auto _ : state)
		road.Frame();
	unsigned paths = 0;
	for (oCEntity* e : road.m_apPursuers)
		paths += oCpnt<oCEntityCpntGoToSteering>(*e, "Go").GetRequest().GetPointCount() >= 2 ? 1 : 0;
	state.counters["paths"] = double(paths);
}
BENCHMARK(Pursuers)->Unit(benchmark::kMicrosecond);

static void Direct(benchmark::State& state)
{
	oSRoad& road = Road();
	if (!road.m_bReady)
		return state.SkipWithError("the cooked first play level does not load");
	// The pairs the components search: entity to attack position, entity to
	// target.
	std::vector<std::pair<oCVec3, oCVec3>> pairs;
	for (oCEntity* e : road.m_apPursuers)
	{
		oCEntityCpntAttackPosComputer const& attack = oCpnt<oCEntityCpntAttackPosComputer>(*e, "Attack");
		pairs.emplace_back(e->GetPosition(), attack.GetAttackPosition());
		pairs.emplace_back(e->GetPosition(), oCVec3(c_fTargetX, 0.f, c_fTargetZ));
	}
	oCEntityCpntPathfindingProfile const& profile = oCpnt<oCEntityCpntPathfindingProfile>(*road.m_apPursuers[0], "Profile");
	oCDetourNavMeshByTiles* mesh = profile.GetNavMesh();
	if (!mesh)
		return state.SkipWithError("no mesh for the pursuers' radius");
	dtNavMeshQuery& query = mesh->GrabQuery();
	dtQueryFilter const& filter = profile.GetRequestProfile().GetFilter();
	float const* extent = &profile.GetRequestProfile().GetStartPolyExtent().m_fX;
	dtPolyRef polys[250];
	float corners[250 * 3];
	unsigned char flags[250];
	int found = 0;
	for (auto _ : state)
	{
		found = 0;
		for (auto const& pair : pairs)
		{
			float const* a = &pair.first.m_fX;
			float const* b = &pair.second.m_fX;
			dtPolyRef start = 0, end = 0;
			float nearest[3];
			query.findNearestPoly(a, extent, &filter, &start, nearest);
			query.findNearestPoly(b, extent, &filter, &end, nearest);
			int count = 0, cornerCount = 0;
			query.findPath(start, end, a, b, &filter, polys, &count, 250);
			query.findStraightPath(a, b, polys, count, corners, flags, nullptr, &cornerCount, 250,
				DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
			found += cornerCount >= 2 ? 1 : 0;
			benchmark::DoNotOptimize(cornerCount);
		}
	}
	state.counters["paths"] = double(found);
}
BENCHMARK(Direct)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
