// Sampling animation tracks: poses of 60 tracks of 31 keys each, every pose
// at its own time, the times spread over the cycle, looping.
//
//   BM_FlatSampling    the same binary search, slerp and lerp over flat
//                      arrays of times, rotations and translations
//   BM_TrackSampling   oCAnimationTrack::ComputeValueAtTime for every track
//                      into the pose's keys
//
// Both take the pose count as argument (100, and 1,000 to report).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oSkeleton.h"

namespace
{
	constexpr unsigned c_uTracks = 60, c_uKeys = 31;
	constexpr float c_fDuration = 1.2f;

	// Uneven key times from 0 to the duration; keys turning and moving.
	float BenchTime(unsigned k)
	{
		// Strictly rising, since the bump's slope keeps the curve between 0.7 and 1.3 times
		// linear, so no two keys share a time and the flat search never divides by zero. Key 15
		// has u = 0.5 and lands at 1.2 * 0.575 = 0.69 s.
		float const u = float(k) / float(c_uKeys - 1);
		return c_fDuration * (u + (k && k + 1 < c_uKeys ? 0.3f * u * (1.f - u) : 0.f));
	}
	// Depends on the indices alone, so both benchmarks sample identical keys.
	oCAnimKeyTr BenchKey(unsigned track, unsigned k)
	{
		float const a = 0.21f * float(track) + 0.4f * float(k);
		oCQuaternion q;
		// The axis has squared length 1 + 0.36 before normalising, so it can't be zero.
		q.SetFromAxisAngle(oCVec3(std::sin(a), 0.6f, std::cos(a)).GetNormalized(), 0.3f + std::sin(1.7f * a));
		return oCAnimKeyTr(q, oCVec3(std::sin(a), 0.1f * float(track), std::cos(0.5f * a)));
	}
	// Stays strictly inside the cycle: 100 poses run from 0.00444 s to 1.19244 s, so the flat
	// search needs no wrap or clamp.
	float PoseTime(unsigned pose, unsigned poses) { return c_fDuration * (float(pose) + 0.37f) / float(poses); }

	// Parallel arrays: index k is the same key in all three.
	struct oSFlatTrack
	{
		std::vector<float> m_afTimes;
		std::vector<oCQuaternion> m_aqRotations;
		std::vector<oCVec3> m_av3Translations;
	};

	void BM_FlatSampling(benchmark::State& state)
	{
		unsigned const poses = unsigned(state.range(0));
		std::vector<oSFlatTrack> tracks(c_uTracks);
		for (unsigned t = 0; t < c_uTracks; ++t)
			for (unsigned k = 0; k < c_uKeys; ++k)
			{
				oCAnimKeyTr const key = BenchKey(t, k);
				tracks[t].m_afTimes.push_back(BenchTime(k));
				tracks[t].m_aqRotations.push_back(key.m_qRotation);
				tracks[t].m_av3Translations.push_back(key.m_v3Translation);
			}
		std::vector<oCQuaternion> rotations(size_t(poses) * c_uTracks);
		std::vector<oCVec3> translations(size_t(poses) * c_uTracks);
		for (auto _ : state)
		{
			for (unsigned p = 0; p < poses; ++p)
			{
				float const time = PoseTime(p, poses);
				for (unsigned t = 0; t < c_uTracks; ++t)
				{
					oSFlatTrack const& track = tracks[t];
					float const* times = track.m_afTimes.data();
					unsigned lo = 0, hi = c_uKeys - 1;
					// Keeps times[lo] <= time < times[hi] and stops on neighbours. For 0.7 s, mid
					// goes 15, 22, 18, 16 and leaves lo = 15, hi = 16, so u is about 0.25. A time
					// exactly on a key becomes lo, with u = 0.
					while (hi - lo > 1)
					{
						unsigned const mid = (lo + hi) >> 1;
						if (time < times[mid])
							hi = mid;
						else
							lo = mid;
					}
					float const u = (time - times[lo]) / (times[hi] - times[lo]);
					// Pose by pose, tracks in order: pose 2, track 5 is slot 125.
					size_t const out = size_t(p) * c_uTracks + t;
					rotations[out] = oCQuaternion::Slerp(track.m_aqRotations[lo], track.m_aqRotations[hi], u);
					translations[out] = track.m_av3Translations[lo] * (1.f - u) + track.m_av3Translations[hi] * u;
				}
			}
			benchmark::DoNotOptimize(rotations.data());
			benchmark::DoNotOptimize(translations.data());
		}
		// An item is one track sampled, 6,000 per iteration at 100 poses; both benchmarks count
		// alike, so their rates compare directly.
		state.SetItemsProcessed(int64_t(state.iterations()) * poses * c_uTracks);
	}

	void BM_TrackSampling(benchmark::State& state)
	{
		unsigned const poses = unsigned(state.range(0));
		oCAnimation animation;
		for (unsigned t = 0; t < c_uTracks; ++t)
		{
			// The tracks can share a name because they are read back by index below.
			oCAnimationTrack& track = animation._AddTrack(oCTStrLiteral<char>("bone"));
			for (unsigned k = 0; k < c_uKeys; ++k)
				track.AddEndKey(BenchTime(k), BenchKey(t, k), false);
		}
		std::vector<oCLocalAnimPose> locals(poses);
		// Sized before timing starts, as the loop writes keys through a raw pointer and needs all
		// 60 slots to exist.
		for (oCLocalAnimPose& pose : locals)
			pose.m_aKeys.SetLength(c_uTracks);
		for (auto _ : state)
		{
			for (unsigned p = 0; p < poses; ++p)
			{
				float const time = PoseTime(p, poses);
				oCAnimKeyTr* keys = locals[p].m_aKeys.GetData();
				for (unsigned t = 0; t < c_uTracks; ++t)
					animation.GetTrack(t).ComputeValueAtTime(time, keys[t], true);
			}
			benchmark::DoNotOptimize(locals.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * poses * c_uTracks);
	}
} // namespace

BENCHMARK(BM_FlatSampling)->Arg(100)->Arg(1000);
BENCHMARK(BM_TrackSampling)->Arg(100)->Arg(1000);
