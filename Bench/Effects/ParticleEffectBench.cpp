// Particle effects: the serial step of n effects of m particles each (rate
// emission from a point shape, the tank's ageing, motion, kills and bounds)
// in steady state, beside a straightforward structure-of-arrays loop that
// emits, ages, moves, kills by swap and bounds as many particles; and the
// parallel step of 100,000 particles over 1, 2 and 4 workers (reported
// only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchStartupHooks.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Scene/oSceneGraph.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;
	constexpr float c_fLife = 1.f;

	// n effects whose tanks hold about m particles each once warm: a life of
	// 1 s and a rate of m a second.
	struct oSEffects
	{
		oCSceneGraph m_oGraph;
		oC3dParticleEffectSetting m_oSettings;
		std::vector<std::unique_ptr<oC3dParticleEffect>> m_apEffects;
		oSTime m_oTime;

		oSEffects(unsigned n, unsigned m, bool parallel)
		{
			oBenchStartupHooks(); // the class registry
			m_oGraph.SetEditorMode();
			auto* emitter = static_cast<oC3dParticleEmitterSettings*>(
				oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dParticleEmitterSettings>::MetaClass()));
			emitter->m_eShape = oSShapeType::Point;
			emitter->m_fRandomRadius = 0.25f;
			emitter->m_v3SpeedMean = oCVec3(0.f, 0.f, 5.f);
			emitter->m_v3SpeedBias = oCVec3(1.f, 1.f, 1.f);
			emitter->m_fRate = float(m) / c_fLife;
			emitter->m_oLife = oCFloatInterval(c_fLife, c_fLife);
			m_oSettings.m_oEmitters.AddSetting(*emitter);
			m_oSettings.m_uRandomSeed = parallel ? 0 : 1;
			for (unsigned e = 0; e < n; ++e)
			{
				oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
				m_oGraph.AttachToRootNode(*node);
				m_apEffects.push_back(std::make_unique<oC3dParticleEffect>());
				m_oSettings.SynchronizeRuntime(*m_apEffects.back());
				m_apEffects.back()->Attach(*node);
				m_apEffects.back()->SetAllowAutoEmit(true);
			}
			for (int i = 0; i < 90; ++i)
				Step();
		}
		~oSEffects()
		{
			m_apEffects.clear();
			m_oGraph.GrabRootNode().DestroyAllChildren();
		}
		void Step()
		{
			m_oTime.Increment(c_fFrame);
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
		size_t Particles() const
		{
			size_t total = 0;
			for (auto const& e : m_apEffects)
				total += e->GetHolder().GetTank().GetParticleCount();
			return total;
		}
	};

	void BM_EffectSerialStep(benchmark::State& state)
	{
		oSEffects effects(unsigned(state.range(0)), unsigned(state.range(1)), false);
		for (auto _ : state)
			effects.Step();
		state.counters["particles"] = double(effects.Particles());
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(effects.Particles()));
	}
	BENCHMARK(BM_EffectSerialStep)->Args({100, 100})->Args({4, 2500});

	// The reference: per effect, arrays of positions, speeds and lives; emit
	// at the rate (one random draw per jittered component and speed), age,
	// move, kill by moving the last in, and grow a box.
	void BM_SoAReference(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0)), m = unsigned(state.range(1));
		struct oSSoA
		{
			std::vector<float> m_afX, m_afY, m_afZ, m_afVX, m_afVY, m_afVZ, m_afLife;
			float m_fCarry = 0.f;
			oCBox3 m_oBox;
		};
		std::vector<oSSoA> all(n);
		oCRandom random(1);
		float const rate = float(m) / c_fLife;
		auto step = [&] {
			for (oSSoA& s : all)
			{
				s.m_fCarry += rate * c_fFrame;
				while (s.m_fCarry >= 1.f)
				{
					s.m_fCarry -= 1.f;
					s.m_afX.push_back(random.GetFloat(-0.25f, 0.25f));
					s.m_afY.push_back(random.GetFloat(-0.25f, 0.25f));
					s.m_afZ.push_back(random.GetFloat(-0.25f, 0.25f));
					s.m_afVX.push_back(random.GetFloatAround(0.f, 1.f));
					s.m_afVY.push_back(random.GetFloatAround(0.f, 1.f));
					s.m_afVZ.push_back(random.GetFloatAround(5.f, 1.f));
					s.m_afLife.push_back(c_fLife);
				}
				s.m_oBox = {oCVec3(3e38f, 3e38f, 3e38f), oCVec3(-3e38f, -3e38f, -3e38f)};
				for (size_t i = 0; i < s.m_afLife.size();)
				{
					s.m_afLife[i] -= c_fFrame;
					if (s.m_afLife[i] <= 0.f)
					{
						for (std::vector<float>* a : {&s.m_afX, &s.m_afY, &s.m_afZ, &s.m_afVX, &s.m_afVY, &s.m_afVZ, &s.m_afLife})
						{
							(*a)[i] = a->back();
							a->pop_back();
						}
						continue;
					}
					s.m_afX[i] += s.m_afVX[i] * c_fFrame;
					s.m_afY[i] += s.m_afVY[i] * c_fFrame;
					s.m_afZ[i] += s.m_afVZ[i] * c_fFrame;
					s.m_oBox.m_v3Min = oCVec3(std::min(s.m_oBox.m_v3Min.m_fX, s.m_afX[i]), std::min(s.m_oBox.m_v3Min.m_fY, s.m_afY[i]),
						std::min(s.m_oBox.m_v3Min.m_fZ, s.m_afZ[i]));
					s.m_oBox.m_v3Max = oCVec3(std::max(s.m_oBox.m_v3Max.m_fX, s.m_afX[i]), std::max(s.m_oBox.m_v3Max.m_fY, s.m_afY[i]),
						std::max(s.m_oBox.m_v3Max.m_fZ, s.m_afZ[i]));
					++i;
				}
			}
		};
		for (int i = 0; i < 90; ++i)
			step();
		size_t particles = 0;
		for (oSSoA const& s : all)
			particles += s.m_afLife.size();
		for (auto _ : state)
		{
			step();
			benchmark::ClobberMemory();
		}
		state.counters["particles"] = double(particles);
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(particles));
	}
	BENCHMARK(BM_SoAReference)->Args({100, 100})->Args({4, 2500});

	// 100,000 particles in 40 unseeded effects on the parallel step, over
	// that many workers (0: the step runs them on the calling thread).
	void BM_EffectParallelStep(benchmark::State& state)
	{
		unsigned const workers = unsigned(state.range(0));
		if (workers)
			g_oMainTaskScheduler.Initialize(oCThreadStart("oMainTaskScheduler", 65536, oThreadPriority::High), workers);
		{
			oSEffects effects(40, 2500, true);
			for (auto _ : state)
				effects.Step();
			state.counters["particles"] = double(effects.Particles());
			state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(effects.Particles()));
		}
		if (workers)
			g_oMainTaskScheduler.WaitforAllAndTerminate();
	}
	BENCHMARK(BM_EffectParallelStep)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();
} // namespace
