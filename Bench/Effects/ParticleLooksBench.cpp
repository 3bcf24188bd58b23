// The look effectors: the colour ramp, the alpha ramp, the size ramp and
// the self rotation, one after the other over a tank of n particles (each
// reads its settings, evaluates its ramp or curve per particle and writes
// the records) after the effect's reset of the size factors; beside a
// reference that applies the same four to structure-of-arrays particles
// from curve samples taken once (a linear look-up of 61 samples per value),
// and the floor of the record layout: the same passes over the tank writing
// the same fields without a curve. n = 10,000 is the compared figure,
// 100,000 is reported only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchStartupHooks.h"
#include "Render/Particles/oParticleColorEffectors.h"
#include "Render/Particles/oParticleOrientEffectors.h"
#include "Render/Particles/oParticleSizeEffectors.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;
	constexpr unsigned c_uSamples = 61;

	// Particles of lives spread over [0, 1] of a 1 s life, in a tank and as arrays.
	float LifeOf(unsigned i, unsigned n) { return float(i) / float(n); }

	template <class T>
	T& NewSettings()
	{
		return *static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
	}

	struct oSEngine
	{
		oC3dParticleEffectorColorRampSettings& m_oColor = NewSettings<oC3dParticleEffectorColorRampSettings>();
		oC3dParticleEffectorAlphaRampSettings& m_oAlpha = NewSettings<oC3dParticleEffectorAlphaRampSettings>();
		oC3dParticleEffectorSizeRampSettings& m_oSize = NewSettings<oC3dParticleEffectorSizeRampSettings>();
		oC3dParticleEffectorSelfRotateSettings& m_oRotate = NewSettings<oC3dParticleEffectorSelfRotateSettings>();
		oI3dParticleEffector* m_apEffectors[4] = {};
		oCParticleTank m_oTank;
		oCPartEffectorCtx m_oContext;

		explicit oSEngine(unsigned n)
		{
			m_oAlpha.m_oAlphaOverTime.ParableInv();
			m_oSize.m_oSizeOverTime.Sigmoide();
			oIRsSettings* all[4] = {&m_oColor, &m_oAlpha, &m_oSize, &m_oRotate};
			for (unsigned k = 0; k < 4; ++k)
				m_apEffectors[k] = static_cast<oI3dParticleEffector*>(all[k]->CreateRuntimeInstance());
			for (unsigned i = 0; i < n; ++i)
			{
				oCParticleTankSprite& p = m_oTank.GrabParticle(m_oTank.RequestParticle());
				p.m_fTotalLife = 1.f;
				p.m_fLife = LifeOf(i, n);
			}
			m_oContext.m_oTime.m_fDelta = c_fFrame;
		}
		~oSEngine()
		{
			for (oI3dParticleEffector* e : m_apEffectors)
				oIRsRuntime::Destroy(e);
			oIRsSettings* all[4] = {&m_oColor, &m_oAlpha, &m_oSize, &m_oRotate};
			for (oIRsSettings* s : all)
				oISerializable::DestroyObject(s);
		}
		// As the effect does: the size factors reset, then the effectors in turn.
		void Update()
		{
			oCParticleTankSprite* const p = m_oTank.GetData();
			for (unsigned i = 0, n = m_oTank.GetParticleCount(); i < n; ++i)
				p[i].m_v2SizeFactor = oCVec2(1.f, 1.f);
			for (oI3dParticleEffector* e : m_apEffectors)
				e->UpdateTank(m_oTank, m_oContext);
		}
	};

	// The same four from samples of the same ramp and curves over [0, 1].
	struct oSReference
	{
		std::vector<float> m_afR, m_afG, m_afB, m_afA, m_afSizeX, m_afSizeY, m_afRot, m_afLife, m_afTotal;
		float m_afColorSamples[4][c_uSamples], m_afAlphaSamples[c_uSamples], m_afSizeSamples[c_uSamples];

		explicit oSReference(unsigned n, oSEngine const& source)
		{
			for (unsigned k = 0; k < c_uSamples; ++k)
			{
				float const x = float(k) / float(c_uSamples - 1);
				oCColor const c = source.m_oColor.ColorAtLife(x);
				m_afColorSamples[0][k] = c.m_fR;
				m_afColorSamples[1][k] = c.m_fG;
				m_afColorSamples[2][k] = c.m_fB;
				m_afColorSamples[3][k] = c.m_fA;
				m_afAlphaSamples[k] = source.m_oAlpha.GetAlphaAtLife(x);
				m_afSizeSamples[k] = source.m_oSize.GetSizeAtLife(x);
			}
			for (auto* v : {&m_afR, &m_afG, &m_afB, &m_afA, &m_afRot})
				v->assign(n, 0.f);
			m_afSizeX.assign(n, 1.f);
			m_afSizeY.assign(n, 1.f);
			m_afTotal.assign(n, 1.f);
			m_afLife.resize(n);
			for (unsigned i = 0; i < n; ++i)
				m_afLife[i] = LifeOf(i, n);
		}
		static float Sample(float const* samples, float t)
		{
			float const f = std::min(std::max(t, 0.f), 1.f) * float(c_uSamples - 1);
			unsigned const i = std::min(unsigned(f), c_uSamples - 2);
			float const w = f - float(i);
			return samples[i] * (1.f - w) + samples[i + 1] * w;
		}
		void Update()
		{
			size_t const n = m_afLife.size();
			for (size_t i = 0; i < n; ++i)
			{
				float const t = 1.f - m_afLife[i] / std::max(m_afTotal[i], 1e-7f);
				m_afR[i] = Sample(m_afColorSamples[0], t);
				m_afG[i] = Sample(m_afColorSamples[1], t);
				m_afB[i] = Sample(m_afColorSamples[2], t);
				m_afA[i] = Sample(m_afAlphaSamples, t);
				float const w = Sample(m_afSizeSamples, t);
				m_afSizeX[i] = w; // reset to 1, then times the curve
				m_afSizeY[i] = w;
				m_afRot[i] += 3.1415927f * c_fFrame;
			}
		}
	};

	void BM_LookEffectors(benchmark::State& state)
	{
		oBenchStartupHooks();
		oSEngine engine(unsigned(state.range(0)));
		for (auto _ : state)
		{
			engine.Update();
			benchmark::DoNotOptimize(engine.m_oTank.GetData());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	// The floor of the record layout: the reset and four passes over the
	// tank that write what the four effectors write, without a curve.
	void BM_LookRecordPassesFloor(benchmark::State& state)
	{
		oBenchStartupHooks();
		oSEngine engine(unsigned(state.range(0)));
		oCParticleTank& tank = engine.m_oTank;
		for (auto _ : state)
		{
			oCParticleTankSprite* const p = tank.GetData();
			unsigned const n = tank.GetParticleCount();
			for (unsigned i = 0; i < n; ++i)
				p[i].m_v2SizeFactor = oCVec2(1.f, 1.f);
			for (unsigned i = 0; i < n; ++i)
				p[i].m_oColor = oCColor(p[i].m_fLife, 0.f, 0.f, 1.f);
			for (unsigned i = 0; i < n; ++i)
				p[i].m_oColor.m_fA = p[i].m_fLife;
			for (unsigned i = 0; i < n; ++i)
				p[i].m_v2SizeFactor.m_fX *= p[i].m_fLife;
			for (unsigned i = 0; i < n; ++i)
				p[i].m_fRot += c_fFrame;
			benchmark::DoNotOptimize(p);
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	void BM_LookReferenceSoA(benchmark::State& state)
	{
		oBenchStartupHooks();
		oSEngine source(1);
		oSReference reference(unsigned(state.range(0)), source);
		for (auto _ : state)
		{
			reference.Update();
			benchmark::DoNotOptimize(reference.m_afR.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
} // namespace

BENCHMARK(BM_LookEffectors)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookRecordPassesFloor)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookReferenceSoA)->Arg(10000)->Arg(100000);
