// Rays per second through the lightmap octree and through a loop over every
// triangle (the reference), with ambient-occlusion (6 m) and shadow (60 m)
// segment lengths, on one random scene of 10,000 triangles.
#include <benchmark/benchmark.h>

#include <random>

#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmRayCast.h"

namespace
{
	// Times the same ray segments against an octree and against a plain walk over its triangles.
	// Both benchmarks share one scene, built from a fixed seed on the first GetScene call, before
	// either timed loop, so the octree's build is not measured.
	struct Scene
	{
		Scene()
		{
			std::mt19937 rng(89);
			std::uniform_real_distribution<float> pos(0.f, 40.f), off(-1.f, 1.f);
			oCVec3 const n(0, 1, 0);
			for (unsigned i = 0; i < 10000; ++i)
			{
				// The base points fill a box 40 wide, 10 high (40 * 0.25) and 40 deep; the other
				// two corners lie within 1 of the base on each axis.
				oCVec3 const p(pos(rng), pos(rng) * 0.25f, pos(rng));
				m_oTriangles.Add().Set(p, p + oCVec3(off(rng), off(rng), off(rng)), p + oCVec3(off(rng), off(rng), off(rng)), n, n, n);
			}
			m_oTree.Create(m_oTriangles, nullptr);
			for (unsigned i = 0; i < 4096; ++i)
			{
				m_av3From[i] = oCVec3(pos(rng), pos(rng) * 0.25f, pos(rng));
				m_av3Dir[i] = oLmNormalize(oCVec3(off(rng), off(rng), off(rng)));
			}
		}
		oCTVector<oCLmTriangleObject> m_oTriangles;
		oCLmOctree m_oTree;
		oCVec3 m_av3From[4096];
		oCVec3 m_av3Dir[4096];
	};

	Scene const& GetScene()
	{
		static Scene const s_oScene;
		return s_oScene;
	}

	void OctreeRays(benchmark::State& state)
	{
		Scene const& s = GetScene();
		float const length = float(state.range(0));
		unsigned i = 0;
		for (auto _ : state)
		{
			// The mask wraps the index over the 4,096 stored rays: i = 4096 reuses entry 0.
			oLmIntersectData q(s.m_av3From[i & 4095], s.m_av3From[i & 4095] + s.m_av3Dir[i & 4095] * length, i);
			benchmark::DoNotOptimize(s.m_oTree.RayCast(q));
			++i;
		}
		state.SetItemsProcessed(state.iterations());
	}

	void LoopRays(benchmark::State& state)
	{
		Scene const& s = GetScene();
		float const length = float(state.range(0));
		unsigned i = 0;
		for (auto _ : state)
		{
			oLmIntersectData q(s.m_av3From[i & 4095], s.m_av3From[i & 4095] + s.m_av3Dir[i & 4095] * length, i);
			bool hit = false;
			for (oCLmTriangleObject const& t : s.m_oTriangles)
				if (t.Intersect(q))
				{
					hit = true;
					// Any hit ends the walk, in list order; which triangle is nearest plays no
					// part.
					break;
				}
			benchmark::DoNotOptimize(hit);
			++i;
		}
		state.SetItemsProcessed(state.iterations());
	}
}

BENCHMARK(OctreeRays)->Arg(6)->Arg(60);
BENCHMARK(LoopRays)->Arg(6)->Arg(60);
