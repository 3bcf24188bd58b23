// A terrain's collision beside raw Bullet.
//
// One 256²-point terrain over 256 m (hills of ±5 m) with a height-field
// generator in a scene whose physics world is Bullet's; beside it a raw
// btCollisionWorld holding a btHeightfieldTerrainShape built from the same
// heights the way the body builds its own (float heights, Y up, no
// accelerator), placed at the same centre.
//   RaysDown/Raw        10,000 downward 20 m rays (fixed seed) through
//                       oIPhysicWorld::RayCast / rayTest with a
//                       ClosestRayResultCallback. Target: within 2.0x.
//   RaysSlanted/Raw     10,000 slanted 50 m rays alike. Target: within 1.6x.
//   Generate/Raw        the generator's Generate (destroy, copy the heights,
//                       create, place, activate) / copying the heights,
//                       making the shape and object and adding them to the
//                       raw world (then removing them). Target: within 1.8x.
//   TiledMeshes         the 16 static tile meshes of the tiled generator,
//                       simplified, built anew. Report only.
//
// Measured (Release, pinned to one processor of a host at a load of about
// 95 on 15 processors, 5 to 7 repetitions, CPU-time medians and cv): rays
// down 3.8 ms (7 %) against 3.2 ms (5 %), 1.2x; slanted 72 ms (8 %) against
// 59 ms (10 %), 1.2x: the rays are Bullet's own traversal. Generate 21 to
// 25 us (8 to 15 %) against 9.3 to 11 us (4 to 9 %), 2.2x to 2.3x: the raw
// side makes one plain copy of the 256 KB of heights, the body's side two
// checking passes over them, each about as long as that copy (the
// generator's copy that also takes the range and finds any value that is
// not finite, and the world's range check at its door, both vectorised
// with four accumulators); before that it was 99 us against 10 us, 60 %
// in the world's check one height at a time. Tile meshes 157 ms (4 %),
// most of it the simplifier.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmPhysicGenerators.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/PhysicsScene.h"
#include "Game/HmTestParts.h"
#include "PhysicsBench.h"

namespace
{
	constexpr unsigned c_uPoints = 256;
	constexpr float c_fSize = 256.f;
	constexpr int c_iRays = 10000;

	float oBenchHeight(unsigned x, unsigned z) { return 5.f * std::sin(float(x) * 0.043f) * std::cos(float(z) * 0.037f); }

	struct SRawField
	{
		explicit SRawField(std::vector<float> const& heights, float lo, float hi, btVector3 const& centre) : m_vHeights(heights)
		{
			m_pShape = std::make_unique<btHeightfieldTerrainShape>(int(c_uPoints), int(c_uPoints), m_vHeights.data(), 1.f, lo, hi, 1, PHY_FLOAT, false);
			m_pObject = std::make_unique<btCollisionObject>();
			m_pObject->setCollisionShape(m_pShape.get());
			btTransform t;
			t.setIdentity();
			t.setOrigin(centre);
			m_pObject->setWorldTransform(t);
		}
		std::vector<float> m_vHeights;
		std::unique_ptr<btHeightfieldTerrainShape> m_pShape;
		std::unique_ptr<btCollisionObject> m_pObject;
	};

	struct SBenchTerrain
	{
		SBenchTerrain() : m_oDispatcher(&m_oConfig), m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oConfig)
		{
			BenchStartRegistry();
			m_pScene = std::make_unique<oCPhysicsScene>();
			m_oHm.SetSize(oCVec2(c_fSize, c_fSize));
			size_t const n = size_t(c_uPoints) * c_uPoints;
			m_vHeights.resize(n);
			for (unsigned z = 0; z < c_uPoints; ++z)
				for (unsigned x = 0; x < c_uPoints; ++x)
					m_vHeights[x + size_t(c_uPoints) * z] = oBenchHeight(x, z);
			oCHmInputLayerHeight* layer = oHmNewOwned<oCHmInputLayerHeight>();
			layer->SetHeights(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<float const>(m_vHeights.data(), unsigned(n)));
			m_oHm.GrabInputLayers().AddCopy(layer);
			m_pField = oHmNewOwned<oCHmGeneratorPhysicTerrain>();
			m_oHm.GrabGenerators().AddCopy(m_pField);
			m_oHm.SetupAll();
			m_pScene->Add(m_oHm);
			m_pScene->Register();

			oCVec2 const range = layer->GetMinMaxHeights();
			m_fLo = range.m_fX;
			m_fHi = range.m_fY;
			oCVec3 const c = m_pField->ComputeBodyPosition();
			m_oCentre = btVector3(c.m_fX, c.m_fY, c.m_fZ);
			m_pRaw = std::make_unique<SRawField>(m_vHeights, m_fLo, m_fHi, m_oCentre);
			m_oWorld.addCollisionObject(m_pRaw->m_pObject.get());
			m_oWorld.updateAabbs();

			std::mt19937 random(7);
			std::uniform_real_distribution<float> across(2.f, c_fSize - 4.f), angle(0.f, 6.2831853f);
			for (int i = 0; i < c_iRays; ++i)
			{
				float const x = across(random), z = across(random);
				m_vDownFrom.emplace_back(x, 10.f, z);
				m_vDownTo.emplace_back(x, -10.f, z);
				// 50 m, 30 degrees below the horizon, any heading.
				float const a = angle(random);
				m_vSlantFrom.emplace_back(x, 12.f, z);
				m_vSlantTo.emplace_back(x + 43.3f * std::cos(a), 12.f - 25.f, z + 43.3f * std::sin(a));
			}
		}
		~SBenchTerrain()
		{
			m_oWorld.removeCollisionObject(m_pRaw->m_pObject.get());
			m_pScene.reset();
		}

		oCBasicHeightMapGo m_oHm; // outlives the scene that holds it
		std::unique_ptr<oCPhysicsScene> m_pScene;
		oCHmGeneratorPhysicTerrain* m_pField = nullptr;
		std::vector<float> m_vHeights;
		float m_fLo = 0.f, m_fHi = 0.f;
		btVector3 m_oCentre;
		btDefaultCollisionConfiguration m_oConfig;
		btCollisionDispatcher m_oDispatcher;
		btDbvtBroadphase m_oBroadphase;
		btCollisionWorld m_oWorld;
		std::unique_ptr<SRawField> m_pRaw;
		std::vector<oCVec3> m_vDownFrom, m_vDownTo, m_vSlantFrom, m_vSlantTo;
	};

	SBenchTerrain& Terrain()
	{
		static SBenchTerrain s_oTerrain;
		return s_oTerrain;
	}

	void oEngineRays(benchmark::State& state, std::vector<oCVec3> const& from, std::vector<oCVec3> const& to)
	{
		oIPhysicWorld& world = Terrain().m_pScene->World();
		int hits = 0;
		for (auto _ : state)
		{
			hits = 0;
			oCVec3 point;
			for (size_t i = 0; i < from.size(); ++i)
				hits += world.RayCast(oCPhysicFilter::All, from[i], to[i], &point, nullptr, nullptr);
			benchmark::DoNotOptimize(point);
		}
		state.counters["hits"] = hits;
	}

	void oRawRays(benchmark::State& state, std::vector<oCVec3> const& from, std::vector<oCVec3> const& to)
	{
		btCollisionWorld& world = Terrain().m_oWorld;
		int hits = 0;
		for (auto _ : state)
		{
			hits = 0;
			for (size_t i = 0; i < from.size(); ++i)
			{
				btVector3 const a(from[i].m_fX, from[i].m_fY, from[i].m_fZ), b(to[i].m_fX, to[i].m_fY, to[i].m_fZ);
				btCollisionWorld::ClosestRayResultCallback callback(a, b);
				world.rayTest(a, b, callback);
				hits += callback.hasHit();
				benchmark::DoNotOptimize(callback.m_hitPointWorld);
			}
		}
		state.counters["hits"] = hits;
	}
} // namespace

static void BenchRaysDown(benchmark::State& state) { oEngineRays(state, Terrain().m_vDownFrom, Terrain().m_vDownTo); }
static void BenchRaysDownRaw(benchmark::State& state) { oRawRays(state, Terrain().m_vDownFrom, Terrain().m_vDownTo); }
static void BenchRaysSlanted(benchmark::State& state) { oEngineRays(state, Terrain().m_vSlantFrom, Terrain().m_vSlantTo); }
static void BenchRaysSlantedRaw(benchmark::State& state) { oRawRays(state, Terrain().m_vSlantFrom, Terrain().m_vSlantTo); }

static void BenchGenerate(benchmark::State& state)
{
	SBenchTerrain& t = Terrain();
	for (auto _ : state)
		t.m_pField->Generate(oCHmGenerationOptions{false, false});
}

static void BenchGenerateRaw(benchmark::State& state)
{
	SBenchTerrain& t = Terrain();
	btCollisionWorld& world = t.m_oWorld;
	for (auto _ : state)
	{
		SRawField field(t.m_vHeights, t.m_fLo, t.m_fHi, t.m_oCentre);
		world.addCollisionObject(field.m_pObject.get());
		world.removeCollisionObject(field.m_pObject.get());
	}
}

static void BenchTiledMeshes(benchmark::State& state)
{
	SBenchTerrain& t = Terrain();
	oCHmGeneratorTiledPhysicTerrainMesh* tiles = oHmNewOwned<oCHmGeneratorTiledPhysicTerrainMesh>();
	tiles->Setup(t.m_oHm);
	for (auto _ : state)
		tiles->Generate(oCHmGenerationOptions{true, false});
	state.counters["bodies"] = double(tiles->GetBodies().GetLength());
	tiles->Destroy();
	oISerializable::DestroyObject(tiles);
}

BENCHMARK(BenchRaysDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRaysDownRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRaysSlanted)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRaysSlantedRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchGenerate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchGenerateRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchTiledMeshes)->Unit(benchmark::kMillisecond);
