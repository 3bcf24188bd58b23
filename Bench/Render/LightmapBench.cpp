// Rays per second through the lightmap octree and through a loop over every
// triangle (the reference), with ambient-occlusion (6 m) and shadow (60 m)
// segment lengths, on one random scene of 10,000 triangles. And the baker's
// emitter build through its grid against the walk over every pair (the
// reference), on 2,000, 8,000 and 32,000 patches of a floor and a ceiling
// 3 m above it, 2 m apart (the pairs within the 15 m GI distance grow with
// the patches, all pairs with their square).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Render/Lightmap/oLmBaker.h"
#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmRayCast.h"
#include "Render/Meshes/oLmSettings.h"

namespace
{
	struct Scene
	{
		Scene()
		{
			std::mt19937 rng(89);
			std::uniform_real_distribution<float> pos(0.f, 40.f), off(-1.f, 1.f);
			oCVec3 const n(0, 1, 0);
			for (unsigned i = 0; i < 10000; ++i)
			{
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
					break;
				}
			benchmark::DoNotOptimize(hit);
			++i;
		}
		state.SetItemsProcessed(state.iterations());
	}
}

namespace
{
	void FillRoom(oCTVector<oCLmPatch>& patches, unsigned count)
	{
		unsigned const side = unsigned(std::ceil(std::sqrt(float(count) * 0.5f)));
		patches.Clear();
		for (unsigned i = 0; i < count; ++i)
		{
			unsigned const k = i / 2;
			oCLmPatch& p = patches.Add();
			p.m_v3Position = oCVec3(float(k % side) * 2.f, (i & 1) ? 3.f : 0.f, float(k / side) * 2.f);
			p.m_v3Normal = oCVec3(0.f, (i & 1) ? -1.f : 1.f, 0.f);
		}
	}

	oCLmSettings const& GiSettings()
	{
		static oCLmSettings const s_oSettings = [] {
			oCLmSettings s;
			s.m_bGlobalIllum = true;
			return s;
		}();
		return s_oSettings;
	}

	void GridEmitters(benchmark::State& state)
	{
		oCLmLightmapManager baker;
		baker.SetSettings(&GiSettings());
		FillRoom(baker.GetPatches(), unsigned(state.range(0)));
		size_t pairs = 0;
		for (auto _ : state)
		{
			baker.BuildPatchsEmitters();
			pairs = 0;
			for (oCLmPatch const& p : baker.GetPatches())
				pairs += p.m_oEmitters.GetLength();
		}
		state.counters["pairs"] = double(pairs / 2);
	}

	// The reference: every pair i < j, as the baker once walked them.
	void AllPairsEmitters(benchmark::State& state)
	{
		oCTVector<oCLmPatch> patches;
		FillRoom(patches, unsigned(state.range(0)));
		oCLmSettings const& s = GiSettings();
		float const c = s.m_fGiDistanceMax * s.m_fGiDistanceMax;
		size_t pairs = 0;
		for (auto _ : state)
		{
			pairs = 0;
			for (oCLmPatch& p : patches)
				p.m_oEmitters.Clear();
			for (unsigned i = 0; i < patches.GetLength(); ++i)
				for (unsigned j = i + 1; j < patches.GetLength(); ++j)
					if (oComputeFormFactor(patches[i], patches[j], 1.f, s.m_fGiEmissiveFactor, 0.f, c) > 0.00001f)
					{
						patches[i].m_oEmitters.AddCopy(j);
						patches[j].m_oEmitters.AddCopy(i);
						++pairs;
					}
		}
		state.counters["pairs"] = double(pairs);
	}
}

BENCHMARK(OctreeRays)->Arg(6)->Arg(60);
BENCHMARK(LoopRays)->Arg(6)->Arg(60);
BENCHMARK(GridEmitters)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(AllPairsEmitters)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
