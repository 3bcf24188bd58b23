// One run of the volume detectors' step: 1,000 detectors (turned boxes on a
// grid) with 2 targets each, a tenth of the targets inside their box, beside
// a plain loop doing the same 2,000 point-in-oriented-box tests (any target
// counts, the first inside ends a detector) on flat arrays of positions,
// axes and half extents. Times per step.
//
// BM_DetectorObjectsReference runs the flat loop again but reads each
// target's place from the scene's own target objects (their GetPos), as
// the detectors must: the difference to the flat loop is the cost of
// reaching 2,000 game objects spread over the heap, not of the tests.
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchDetector.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchStartupHooks.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oDetectorGo.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr unsigned c_uDetectors = 1000;
	constexpr unsigned c_uTargets = 2;

	class oCDetectorBenchGame : public oIGame
	{
	};

	oCVec3 CentreOf(unsigned i) { return oCVec3(float(i % 40) * 4.f, 0.f, float(i / 40) * 4.f); }
	oCQuaternion TurnOf(unsigned i)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.1f * float(i % 17));
		return q;
	}
	// Target t of detector i: inside for one in ten, else just beyond the box.
	oCVec3 TargetOf(unsigned i, unsigned t)
	{
		bool const inside = (i * c_uTargets + t) % 10 == 0;
		return CentreOf(i) + oCVec3(inside ? 0.3f : 1.6f, 0.1f, inside ? -0.2f : 0.4f);
	}

	// The class registry is up before any member is built.
	struct oSHooks
	{
		oSHooks() { oBenchStartupHooks(); }
	};

	struct oSDetectorWorld : oSHooks
	{
		oCDetectorBenchGame m_oGame;
		oCGameScene m_oScene;
		oCGameLevel m_oLevel;
		oIScheduleStep* m_pStep = nullptr;
		std::vector<oCGameObject const*> m_apTargets;

		oSDetectorWorld()
		{
			m_oScene._SetGame(m_oGame);
			for (unsigned i = 0; i < c_uDetectors; ++i)
			{
				oCDetectorGo* d = oNew<oCDetectorGo>();
				d->SetGoName(oCTStr<char>(("D" + std::to_string(i)).c_str()));
				d->SetInitialPos(CentreOf(i));
				d->SetInitialRot(TurnOf(i));
				for (unsigned t = 0; t < c_uTargets; ++t)
				{
					std::string const name = "T" + std::to_string(i) + "_" + std::to_string(t);
					oCDummyGo* target = oNew<oCDummyGo>();
					target->SetGoName(oCTStr<char>(name.c_str()));
					target->SetInitialPos(TargetOf(i, t));
					m_oLevel.AddGameObject(*target);
					m_apTargets.push_back(target);
					d->m_oTargets.AddTargetName(oCTStr<char>(name.c_str()));
				}
				m_oLevel.AddGameObject(*d);
			}
			m_oScene.AddLevel(m_oLevel, true);
			m_oScene.GameStart();
			m_pStep = m_oScene.GrabScheduler().FindSingleStepByPriorityAndId(oCDetectorGo::c_iStepPriority, oCDetectorGo::c_uClassId);
		}
		~oSDetectorWorld()
		{
			m_oScene.GameStop();
			m_oScene.RemoveLevel(m_oLevel);
			m_oScene._ClearGame();
		}
	};

	void BM_DetectorStep(benchmark::State& state)
	{
		oSDetectorWorld world;
		if (!world.m_pStep)
		{
			state.SkipWithError("the detectors are not in their step");
			return;
		}
		oSTime time;
		world.m_pStep->StepRun(time); // the entries: later steps fire is-in only
		for (auto _ : state)
			world.m_pStep->StepRun(time);
		state.SetItemsProcessed(state.iterations() * c_uDetectors * c_uTargets);
	}
	BENCHMARK(BM_DetectorStep)->Unit(benchmark::kMicrosecond);

	// The same tests on flat arrays; the targets' places from their objects
	// when a world is given.
	void DetectorReference(benchmark::State& state, oSDetectorWorld const* world)
	{
		std::vector<oCVec3> centres, axes, extents, targets;
		for (unsigned i = 0; i < c_uDetectors; ++i)
		{
			centres.push_back(CentreOf(i));
			oCVec3 x, y, z;
			TurnOf(i).ComputeBase(x, y, z);
			axes.push_back(x);
			axes.push_back(y);
			axes.push_back(z);
			extents.push_back(oCVec3(1.f, 0.5f, 1.f));
			for (unsigned t = 0; t < c_uTargets; ++t)
				targets.push_back(TargetOf(i, t));
		}
		std::vector<unsigned char> inside(c_uDetectors);
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uDetectors; ++i)
			{
				bool hit = false;
				for (unsigned t = 0; t < c_uTargets && !hit; ++t)
				{
					unsigned const k = i * c_uTargets + t;
					oCVec3 const d = (world ? world->m_apTargets[k]->GetPos() : targets[k]) - centres[i];
					oCVec3 const& e = extents[i];
					hit = std::fabs(d.Dot(axes[3 * i])) < e.m_fX && std::fabs(d.Dot(axes[3 * i + 1])) < e.m_fY &&
						  std::fabs(d.Dot(axes[3 * i + 2])) < e.m_fZ;
				}
				inside[i] = hit;
			}
			benchmark::DoNotOptimize(inside.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * c_uDetectors * c_uTargets);
	}
	void BM_DetectorReference(benchmark::State& state) { DetectorReference(state, nullptr); }
	BENCHMARK(BM_DetectorReference)->Unit(benchmark::kMicrosecond);

	void BM_DetectorObjectsReference(benchmark::State& state)
	{
		oSDetectorWorld world;
		DetectorReference(state, &world);
	}
	BENCHMARK(BM_DetectorObjectsReference)->Unit(benchmark::kMicrosecond);
} // namespace
