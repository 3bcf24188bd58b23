// Gathering one navigation tile of the first play level, as a tile rebuild
// does on the main thread (report only: it runs once per rebuilt tile):
//   GameBuilder    the game's triangle builder for the tile over the
//                  courtyard's north-west corner (walls, the gate's west
//                  side, the floor, the terrain's heights under the tile):
//                  the world's marks, the flagged physics objects, the
//                  terrain's navigation generator
//   PhysicsOnly    the physics share of it: the flagged objects' shapes
//                  from the AABB query, made triangles
//   AabbQuery      the reference: the same AABB query over the same physics
//                  objects with a plain loop that counts them (no triangle
//                  is made): what finding the objects costs
// The cooked level is read from the built TarnResources/ and registered in
// the game's windowless navigation scene once.
//
// Measured (Release, medians of 5, load average about 4 on 15 cores): the
// game builder 2.7 us for 8 items of 488 triangles; its physics share
// 1.4 us for 7 objects of 96 triangles, the bare query over them 0.11 us:
// the gathering is the shapes made triangles (each object's own mesh
// allocated and transformed), the rest the terrain's 392 triangles.
//
//   BenchDetourGather --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStartupHooks.h"
#include "BenchCookedLevel.h"
#include "Detour/Build/oDetourCollect.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Tarn/Scene/oK7NavigationScene.h"

namespace
{
	// The tile over x -19.2 to 0, z 0 to 19.2.
	constexpr unsigned c_uTileX = 1, c_uTileZ = 2;

	// The class registry before any member is made.
	struct oSHooks
	{
		oSHooks() { oBenchStartupHooks(); }
	};

	struct oSRoad
	{
		oSRoad()
		{
			oBenchOpenTarnResources();
			if (!oBenchReadCookedLevel("Levels/Road/Road.level.ot", m_oStream, *m_pLevel))
				return;
			m_oScene.AddLevel(*m_pLevel);
			m_pMulti = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(m_pLevel->FindGameObjectByName(oCTStrLiteral<char>("RoadNavMesh")));
			m_pPhysics = m_oScene.GrabScene().GetPhysicWorld();
			if (!m_pMulti || !m_pPhysics || m_pMulti->GetTileCountX() <= c_uTileX || m_pMulti->GetTileCountZ() <= c_uTileZ)
				return;
			oSTime step;
			step.Increment(1.f / 60.f);
			m_pPhysics->Update(step);
			m_oIn.Init(m_pMulti->GetMesh(), m_pMulti->GetTile(c_uTileX, c_uTileZ));
			m_bReady = true;
		}
		~oSRoad()
		{
			m_oScene.RemoveLevel(*m_pLevel);
			m_pLevel.reset();
			oBenchCloseTarnResources();
		}

		oSHooks m_oHooks;
		oCK7NavigationScene m_oScene;
		oCGameStream m_oStream;
		std::unique_ptr<oCGameLevel> m_pLevel = std::make_unique<oCGameLevel>();
		oCBasicDetourMultiTileNavMeshGo* m_pMulti = nullptr;
		oIPhysicWorld* m_pPhysics = nullptr;
		oCParamInDetourTriangleBuilder m_oIn;
		bool m_bReady = false;
	};
	oSRoad& Road()
	{
		static oSRoad s_oRoad;
		return s_oRoad;
	}

	void Counters(benchmark::State& state, oCParamOutDetourTriangleBuilder const& out)
	{
		unsigned triangles = 0;
		for (oCParamOutDetourTriangleBuilderItem const& item : out.GetItems())
			triangles += item.GetTrianglesCount();
		state.counters["items"] = double(out.GetItems().GetLength());
		state.counters["triangles"] = double(triangles);
	}
} // namespace

static void GameBuilder(benchmark::State& state)
{
	oSRoad& road = Road();
	if (!road.m_bReady)
		return state.SkipWithError("the cooked first play level does not load");
	oCParamOutDetourTriangleBuilder out;
	for (auto _ : state)
	{
		out.Clear();
		road.m_oScene.GrabBuilder().Build(road.m_oIn, out);
		benchmark::DoNotOptimize(out.GetItems().GetLength());
	}
	Counters(state, out);
}
BENCHMARK(GameBuilder)->Unit(benchmark::kMicrosecond);

static void PhysicsOnly(benchmark::State& state)
{
	oSRoad& road = Road();
	if (!road.m_bReady)
		return state.SkipWithError("the cooked first play level does not load");
	oSDetourPhysicMasks masks;
	using oCBuilder = oCK7DetourMeshTileTriangleBuilder;
	masks.m_uFilter = uint16_t(1u << oCBuilder::c_uPathFindingBit | 1u << oCBuilder::c_uPathFindingHoleBit);
	masks.m_uIgnore = uint16_t(1u << oCBuilder::c_uPathFindingIgnoreBit);
	masks.m_uHole = uint16_t(1u << oCBuilder::c_uWallBit | 1u << oCBuilder::c_uPathFindingHoleBit);
	masks.m_uNavMesh = uint16_t(1u << oCBuilder::c_uGroundBit);
	masks.m_uDetourFlags = oCBuilder::c_uGroundAreaFlags;
	oCParamOutDetourTriangleBuilder out;
	for (auto _ : state)
	{
		out.Clear();
		oDetourBuildTileMeshFromPhysicObjects(*road.m_pPhysics, masks, road.m_oIn, out);
		benchmark::DoNotOptimize(out.GetItems().GetLength());
	}
	Counters(state, out);
}
BENCHMARK(PhysicsOnly)->Unit(benchmark::kMicrosecond);

static void AabbQuery(benchmark::State& state)
{
	oSRoad& road = Road();
	if (!road.m_bReady)
		return state.SkipWithError("the cooked first play level does not load");
	using oCBuilder = oCK7DetourMeshTileTriangleBuilder;
	uint16_t const filter = uint16_t(1u << oCBuilder::c_uPathFindingBit | 1u << oCBuilder::c_uPathFindingHoleBit);
	oCBox3 const box = road.m_oIn.ComputeInflatedTileBox();
	struct oSSum
	{
		unsigned m_uObjects = 0;
	} sum;
	for (auto _ : state)
	{
		sum.m_uObjects = 0;
		road.m_pPhysics->AabbTest(
			oCPhysicFilter(0xFFFF, filter), box, [](oIPhysicObject&, void* user) { ++static_cast<oSSum*>(user)->m_uObjects; }, &sum);
		benchmark::DoNotOptimize(sum.m_uObjects);
	}
	state.counters["objects"] = double(sum.m_uObjects);
}
BENCHMARK(AabbQuery)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
