// The world's queries beside their raw Bullet counterparts, in one level: a
// BVH ground mesh of 100,352 triangles over 200 m by 200 m with 1000 static
// boxes on it, and 10,000 random segments (fixed seed) per iteration.
//   RawRayCast/Raw        every hit streamed / rayTest with an all-hits callback
//   RayCast/Closest       nearest hit / ClosestRayResultCallback
//   RawBoxCast/Raw        every hit of a 0.25 m box swept along each segment /
//                         convexSweepTest of a btBoxShape with an all-hits callback
//   AabbTest/Raw          a 2 m box at each segment's start / the broadphase's aabbTest
// Ghosts: 200 ghost boxes each overlapping 5 boxes, every contact point
// gathered once per frame; the "manifolds" counter is per frame.

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oTriangleMesh.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
	// Times scene queries through the engine's world and directly on the Bullet world beneath it,
	// so both sides search the same objects. One level is built on first use and shared by all the
	// ray, sweep and box benchmarks, which walk the same stored segments. Hits are summed into a
	// counter handed to DoNotOptimize, which keeps the compiler from dropping the work; the sums
	// are not compared. The ghost benchmark stands apart, with a small world of its own that it
	// sets up and empties itself.
	constexpr int c_iSegments = 10000;
	constexpr int c_iGrid = 224; // quads per side: 2 × 224² triangles
	constexpr float c_fSize = 200.f;

	struct SLevel
	{
		// The body runs before the members are destroyed, so the world is still alive to take back
		// its boxes and mesh. A level that was never built has no world and nothing to return.
		~SLevel()
		{
			if (!m_pWorld)
				return;
			for (oIStaticBox* box : m_vBoxes)
				m_pWorld->DestroyStaticBox(*box);
			m_pWorld->DestroyStaticTriangleMesh(*m_pMesh);
		}
		std::unique_ptr<oCBulletWorld> m_pWorld;
		oIStaticTriangleMesh* m_pMesh = nullptr;
		std::vector<oIStaticBox*> m_vBoxes;
		std::vector<btVector3> m_vFrom, m_vTo;
	};

	SLevel& BenchLevel()
	{
		static SLevel s_oLevel;
		// The world pointer doubles as the "already built" mark. The library may call a benchmark
		// function several times while choosing an iteration count, and this keeps the level from
		// being rebuilt each time. Callers fetch the level before their timed loop, so building it
		// is not measured.
		if (s_oLevel.m_pWorld)
			return s_oLevel;
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 0, 9999);
		s_oLevel.m_pWorld = std::make_unique<oCBulletWorld>(1.f / 60.f, 3);
		oCBulletWorld& world = *s_oLevel.m_pWorld;
		oSTriangleMesh ground;
		// 200 / 224 gives quads of about 0.89 m.
		float const step = c_fSize / float(c_iGrid);
		// A product of sine and cosine, so the ground stays between -1 and 1 m.
		auto const height = [](float x, float z) { return std::sin(x * 0.1f) * std::cos(z * 0.13f); };
		for (int z = 0; z < c_iGrid; ++z)
			for (int x = 0; x < c_iGrid; ++x)
			{
				// Subtracting half the size centres the ground on the origin, from -100 to 100 m
				// on both axes.
				float const x0 = float(x) * step - c_fSize * 0.5f, z0 = float(z) * step - c_fSize * 0.5f;
				float const x1 = x0 + step, z1 = z0 + step;
				oCVec3 const a(x0, height(x0, z0), z0), b(x0, height(x0, z1), z1), c(x1, height(x1, z1), z1), d(x1, height(x1, z0), z0);
				// Both triangles share the diagonal a-c and are wound the same way, with normals
				// pointing up. Swapping two corners in one of them would flip its side.
				ground.AddTriangleAndVertices(a, b, c);
				ground.AddTriangleAndVertices(a, c, d);
			}
		oIStaticTriangleMesh* mesh = world.CreateStaticTriangleMesh(oCPhysicFilter(1, 0xFFFF), ground, {});
		mesh->Activate(true);
		s_oLevel.m_pMesh = mesh;
		// One generator feeds the boxes first and the segments after, so changing the number of
		// boxes or the draws per box also changes every segment, and timings are no longer
		// comparable with earlier ones.
		std::mt19937 random(36);
		// Staying within 90 m of the centre leaves a margin: a segment drifts at most 9 m
		// sideways, so its end is still above the ground mesh.
		std::uniform_real_distribution<float> across(-c_fSize * 0.45f, c_fSize * 0.45f), up(0.f, 20.f);
		for (int i = 0; i < 1000; ++i)
		{
			oIStaticBox* box = world.CreateStaticBox(oCPhysicFilter(2, 0xFFFF), oCVec3(0.5f), {});
			box->SetPosition(oCVec3(across(random), 1.f + up(random) * 0.1f, across(random)));
			box->Activate(true);
			s_oLevel.m_vBoxes.push_back(box);
		}
		// Nothing steps this world, so the bounding boxes are refreshed by hand before the queries
		// rely on them.
		world.GetDynamicsWorld().updateAabbs();
		for (int i = 0; i < c_iSegments; ++i)
		{
			s_oLevel.m_vFrom.emplace_back(across(random), up(random), across(random));
			// The scaled offset drops 0.5 to 2.5 m: a draw of 15 gives (-15 - 5) * 0.1 = -2. A
			// segment starting at 15 m therefore ends no lower than 12.5 m, far above the ground
			// and boxes, so misses are a real part of the workload.
			s_oLevel.m_vTo.push_back(s_oLevel.m_vFrom.back() + btVector3(across(random), -up(random) - 5.f, across(random)) * 0.1f);
		}
		return s_oLevel;
	}

	oCPhysicFilter const g_oAll(0xFFFF, 0xFFFF);

	// The user pointer must be the address of an int. The ray cast and the box cast share this
	// callback.
	void BenchCountRay(oIPhysicObject&, oCVec3 const&, float, void* u)
	{
		++*static_cast<int*>(u);
	}
	void BenchCountOverlap(oIPhysicObject&, void* u)
	{
		++*static_cast<int*>(u);
	}

	// Returning the fraction unchanged leaves the ray at full length, so hits behind the first are
	// still reported. Returning the hit's own fraction would cut the search short.
	struct SAllRays : btCollisionWorld::RayResultCallback
	{
		int m_iHits = 0;
		btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override
		{
			++m_iHits;
			return m_closestHitFraction;
		}
	};
	// Follows the same rule as the ray callback: the fraction stays at its starting value, so the
	// sweep is never shortened.
	struct SAllSweeps : btCollisionWorld::ConvexResultCallback
	{
		int m_iHits = 0;
		btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override
		{
			++m_iHits;
			return m_closestHitFraction;
		}
	};
	// Counts broadphase entries, so a hit means that bounding boxes overlap, not that shapes
	// touch. The whole ground mesh is one entry and adds at most one per test.
	struct SAllOverlaps : btBroadphaseAabbCallback
	{
		int m_iHits = 0;
		bool process(btBroadphaseProxy const*) override
		{
			++m_iHits;
			return true;
		}
	};

	oCMatrix4 BenchAt(btVector3 const& p)
	{
		oCMatrix4 m;
		m.SetTranslation(oBtVec3(p));
		return m;
	}

	void BenchRawRayCast(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		// A running total over all iterations, so its value grows with the iteration count.
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
				level.m_pWorld->RawRayCast(g_oAll, oBtVec3(level.m_vFrom[i]), oBtVec3(level.m_vTo[i]), &BenchCountRay, &hits, false);
		benchmark::DoNotOptimize(hits);
	}
	void BenchRawRayTest(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				SAllRays callback;
				level.m_pWorld->GetDynamicsWorld().rayTest(level.m_vFrom[i], level.m_vTo[i], callback);
				hits += callback.m_iHits;
			}
		benchmark::DoNotOptimize(hits);
	}
	void BenchRayCast(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				oCVec3 point;
				hits += level.m_pWorld->RayCast(g_oAll, oBtVec3(level.m_vFrom[i]), oBtVec3(level.m_vTo[i]), &point, nullptr, nullptr);
			}
		benchmark::DoNotOptimize(hits);
	}
	void BenchClosestRayTest(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				// Needs the same end points as the test, since it interpolates the hit position
				// from them. It lowers its fraction at each accepted hit, which lets Bullet skip
				// anything farther away.
				btCollisionWorld::ClosestRayResultCallback callback(level.m_vFrom[i], level.m_vTo[i]);
				level.m_pWorld->GetDynamicsWorld().rayTest(level.m_vFrom[i], level.m_vTo[i], callback);
				hits += callback.hasHit();
			}
		benchmark::DoNotOptimize(hits);
	}
	void BenchRawBoxCast(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
				level.m_pWorld->RawBoxCast(g_oAll, oCVec3(0.25f), BenchAt(level.m_vFrom[i]), BenchAt(level.m_vTo[i]), &BenchCountRay, &hits);
		benchmark::DoNotOptimize(hits);
	}
	void BenchRawConvexSweep(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				// Shape and callback are made per segment inside the timed loop, so their
				// construction is part of the cost; RawBoxCast is likewise handed a size on each
				// call, not a ready shape.
				btBoxShape box(btVector3(0.25f, 0.25f, 0.25f));
				SAllSweeps callback;
				btTransform from(btMatrix3x3::getIdentity(), level.m_vFrom[i]), to(btMatrix3x3::getIdentity(), level.m_vTo[i]);
				level.m_pWorld->GetDynamicsWorld().convexSweepTest(&box, from, to, callback, 0.f);
				hits += callback.m_iHits;
			}
		benchmark::DoNotOptimize(hits);
	}
	void BenchAabbTest(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				oCBox3 box;
				// A start at y = 10 gives a box from 9 to 11.
				box.m_v3Min = oBtVec3(level.m_vFrom[i]) - oCVec3(1.f, 1.f, 1.f);
				box.m_v3Max = oBtVec3(level.m_vFrom[i]) + oCVec3(1.f, 1.f, 1.f);
				level.m_pWorld->AabbTest(g_oAll, box, &BenchCountOverlap, &hits);
			}
		benchmark::DoNotOptimize(hits);
	}
	void BenchRawAabbTest(benchmark::State& state)
	{
		SLevel& level = BenchLevel();
		int hits = 0;
		for (auto _ : state)
			for (int i = 0; i < c_iSegments; ++i)
			{
				SAllOverlaps callback;
				btVector3 const half(1.f, 1.f, 1.f);
				// Goes straight to the broadphase, with no group or mask check in the callback.
				level.m_pWorld->GetDynamicsWorld().getBroadphase()->aabbTest(level.m_vFrom[i] - half, level.m_vFrom[i] + half, callback);
				hits += callback.m_iHits;
			}
		benchmark::DoNotOptimize(hits);
	}

	// 200 ghosts, each a 1.2 m box over a row of five boxes 1 m apart.
	void BenchGhosts(benchmark::State& state)
	{
		oCBulletWorld world(1.f / 60.f, 0);
		world.SetGravity(oCVec3());
		std::vector<oIStaticBox*> boxes;
		std::vector<oIGhostBox*> ghosts;
		for (int g = 0; g < 200; ++g)
		{
			// Twenty columns 10 m apart keep each ghost clear of the other rows: ghost 47 stands
			// at x = 70, z = 20.
			float const x = float(g % 20) * 10.f, z = float(g / 20) * 10.f;
			for (int b = 0; b < 5; ++b)
			{
				oIStaticBox* box = world.CreateStaticBox(oCPhysicFilter(1, 0xFFFF), oCVec3(0.45f), {});
				// Offsets run from -2 to 2 m around the ghost's centre. With half size 0.45 the
				// outer boxes end at 2.45, just inside the ghost's 2.5.
				box->SetPosition(oCVec3(x + float(b) - 2.f, 0, z));
				box->Activate(true);
				boxes.push_back(box);
			}
			oIGhostBox* ghost = world.CreateGhostBox(oCPhysicFilter(2, 0xFFFF), oCVec3(2.5f, 0.6f, 0.6f), {});
			ghost->SetPosition(oCVec3(x, 0.5f, z));
			ghost->Activate(true);
			ghosts.push_back(ghost);
		}
		// A single detection pass finds the overlaps up front. Nothing moves afterwards, so each
		// iteration gathers from the same pairs.
		world.GetDynamicsWorld().performDiscreteCollisionDetection();
		oCTVector<oCGhostCollisionData> records;
		size_t manifolds = 0;
		for (auto _ : state)
		{
			// Reset per iteration, so the counter shows one pass and not a sum. It adds up the
			// pairs in the ghosts' caches: 200 ghosts with five boxes each make 1000.
			manifolds = 0;
			for (oIGhostBox* ghost : ghosts)
			{
				// The vector is reused between ghosts, and clearing it keeps one ghost's records
				// from piling onto the next.
				records.Clear();
				// static_cast makes no run-time check, so this relies on the ghost's API object
				// really being a btPairCachingGhostObject.
				btPairCachingGhostObject& bullet = *static_cast<btPairCachingGhostObject*>(ghost->_GetApiCollisionObject());
				oBtGetGhostCollisionPoints(world, bullet, records);
				manifolds += size_t(bullet.getOverlappingPairCache()->getNumOverlappingPairs());
			}
		}
		state.counters["manifolds"] = double(manifolds);
		// The world is a local that dies at the end of this function, so its objects are given
		// back first.
		for (oIGhostBox* ghost : ghosts)
			world.DestroyGhostObject(*ghost);
		for (oIStaticBox* box : boxes)
			world.DestroyStaticBox(*box);
	}
} // namespace

// No iteration count is fixed here, so the library picks one for each benchmark. Whichever level
// benchmark runs first builds the shared level.
BENCHMARK(BenchRawRayCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRawRayTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRayCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchClosestRayTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRawBoxCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRawConvexSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchAabbTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRawAabbTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchGhosts)->Unit(benchmark::kMillisecond);
