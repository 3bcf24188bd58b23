// World poses of 100 skeletons of 60 bones each (a spine with limbs: a chain
// with side branches), a fresh local pose per skeleton each frame.
//
//   BM_FlatLoop      the same key-to-matrix conversions and local x parent
//                    products over arrays already in parent-before-child order
//   BM_WorldPoses    oCLocalAnimPose::ComputeWorldPose for every skeleton
//                    (hierarchy order through the skeleton's converter, bounds
//                    and root motion included)

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Render/Meshes/oSkeleton.h"

namespace
{
	constexpr unsigned c_uSkeletons = 100, c_uBones = 60;

	// Parent of bone b: the previous bone for b % 4, bone 0 otherwise.
	unsigned BenchParent(unsigned b) { return b == 0 ? c_uNoBone : (b % 4 ? b - 1 : 0); }

	oCAnimKeyTr BenchKey(unsigned s, unsigned b)
	{
		float const a = 0.1f * float(s) + 0.37f * float(b);
		return oCAnimKeyTr(oCQuaternion(0.f, std::sin(a * 0.5f), 0.f, std::cos(a * 0.5f)), oCVec3(std::sin(a), 0.2f, std::cos(a)));
	}

	void BM_FlatLoop(benchmark::State& state)
	{
		std::vector<oCAnimKeyTr> keys;
		std::vector<unsigned> parents;
		for (unsigned s = 0; s < c_uSkeletons; ++s)
			for (unsigned b = 0; b < c_uBones; ++b)
			{
				keys.push_back(BenchKey(s, b));
				parents.push_back(BenchParent(b));
			}
		std::vector<oCMatrix4> world(keys.size());
		for (auto _ : state)
		{
			for (unsigned s = 0; s < c_uSkeletons; ++s)
			{
				oCAnimKeyTr const* k = keys.data() + s * c_uBones;
				oCMatrix4* w = world.data() + s * c_uBones;
				for (unsigned b = 0; b < c_uBones; ++b)
				{
					k[b].ToMatrix(w[b]);
					if (parents[b] != c_uNoBone)
						w[b].Mul(w[parents[b]], w[b]);
				}
			}
			benchmark::DoNotOptimize(world.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
	}

	void BM_WorldPoses(benchmark::State& state)
	{
		std::vector<std::unique_ptr<oCSkeleton>> skeletons;
		std::vector<oCLocalAnimPose> locals(c_uSkeletons);
		std::vector<oCWorldAnimPose> worlds(c_uSkeletons);
		for (unsigned s = 0; s < c_uSkeletons; ++s)
		{
			skeletons.push_back(std::make_unique<oCSkeleton>());
			oCSkeleton& skeleton = *skeletons.back();
			skeleton.BeginModification();
			for (unsigned b = 0; b < c_uBones; ++b)
				skeleton._AddBone(oCTStrLiteral<char>("bone")).m_uParent = BenchParent(b);
			skeleton.EndModification();
			locals[s].m_aKeys.SetLength(c_uBones);
			for (unsigned b = 0; b < c_uBones; ++b)
				locals[s].m_aKeys[b] = BenchKey(s, b);
		}
		for (auto _ : state)
		{
			for (unsigned s = 0; s < c_uSkeletons; ++s)
				locals[s].ComputeWorldPose(worlds[s], *skeletons[s]);
			benchmark::DoNotOptimize(worlds.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uSkeletons * c_uBones);
	}
}

BENCHMARK(BM_FlatLoop);
BENCHMARK(BM_WorldPoses);
