// The time components in the scene's phases, beside a reference doing the
// same arithmetic in the same process:
//
//   BM_TimeComponents/N     N entities, each with a timer (endless loops of
//                           0.5 s), a smooth value (following 1 at 0.1 a
//                           second) and a value animation (an 8-point curve
//                           over 2 s, looping), all active; one 1/60 s frame
//                           of the scene (pre-, step, post- and last update,
//                           the dispatches). 4,096 is the figure compared,
//                           65,536 is reported only.
//   BM_TimeReference/N      a std::vector of the same three records per
//                           entity, one virtual call per component and one
//                           std::function call per published value (the
//                           timer's progress, the smooth value and its
//                           reached flag, the animation's value, time and
//                           offset value).
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchEntityTime.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "EntityBenchSupport.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Logic/oEntityCpntTimer.h"
#include "GameEntity/Logic/oEntityCpntValueAnims.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oMetaClass.h"

namespace
{
	template <class T>
	T& oAddBenchEntry(oCEntitySettings& settings, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(name);
		s->SetActivateOnStart(true);
		settings.AddEntityCpntSettings(*s);
		return *s;
	}

	// An 8-point curve over [0, 1].
	void oBenchCurve(oCControlPointCurve& curve)
	{
		curve.m_aoPoints.Clear();
		for (int i = 0; i < 8; ++i)
		{
			float const x = float(i) / 7.f;
			curve.Insert(oCControlPoint(oCVec2(x, 0.5f + 0.5f * std::sin(6.f * x)), oSControlPointControl::Linear));
		}
		curve.DiscretiseCurveComplete();
	}

	class oCBenchGame : public oIGame
	{
	};

	struct oSTimeWorld
	{
		oCBenchGame m_oGame;
		oCGameScene m_oScene;
		oCEntitySceneContext m_oContext;
		oCEntitySettings m_oSettings;
		oSTime m_oRaw;

		explicit oSTimeWorld(unsigned count)
		{
			oEntityBenchStart();
			m_oScene._SetGame(m_oGame);
			m_oScene.AddSceneContext(m_oContext);
			m_oScene.GameStart();
			auto& timer = oAddBenchEntry<oCEntityCpntTimerSettings>(m_oSettings, "Timer");
			timer.m_oLoopDuration.GrabDefaultValue().SetValue(0.5f);
			timer.m_oLoopCount.GrabDefaultValue().SetValue(0);
			oAddBenchEntry<oCEntityCpntSmoothValueSettings>(m_oSettings, "Smooth").m_fSpeed = 0.1f;
			oBenchCurve(oAddBenchEntry<oCEntityCpntValueAnimSettings>(m_oSettings, "Anim").m_oCurve);
			m_oSettings.OnGameRegister();
			for (unsigned i = 0; i < count; ++i)
			{
				oCEntity* entity = m_oContext.CreateNewEntity(m_oSettings);
				oCEntitySpawnData data;
				m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			}
		}
		~oSTimeWorld()
		{
			m_oScene.GameStop();
			m_oSettings.OnGameUnregister();
			m_oScene.RemoveSceneContext(m_oContext);
			m_oScene._ClearGame();
		}
		void Frame()
		{
			m_oRaw.Increment(1.f / 60.f);
			m_oScene._GameUpdate(m_oRaw, oSUpdateOptions());
		}
	};

	void BM_TimeComponents(benchmark::State& state)
	{
		oSTimeWorld world(unsigned(state.range(0)));
		world.Frame(); // warm-up
		for (auto _ : state)
			world.Frame();
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
	BENCHMARK(BM_TimeComponents)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

	// The reference: the same records and arithmetic, one virtual call per
	// component, one std::function call per published value.
	struct oIBenchCpnt
	{
		virtual ~oIBenchCpnt() = default;
		virtual void Update(float dt) = 0;
	};
	typedef std::function<void(float)> oTSink;

	struct oSBenchTimer final : oIBenchCpnt
	{
		float m_fRemaining = 0.5f, m_fDuration = 0.5f;
		oTSink* m_pProgress = nullptr;
		void Update(float dt) override
		{
			m_fRemaining -= dt;
			if (m_fRemaining <= 0.f)
				m_fRemaining += m_fDuration;
			(*m_pProgress)(1.f - m_fRemaining / m_fDuration);
		}
	};
	struct oSBenchSmooth final : oIBenchCpnt
	{
		float m_fCurrent = 0.f, m_fTarget = 1.f, m_fSpeed = 0.1f;
		oTSink* m_pValue = nullptr;
		oTSink* m_pReached = nullptr;
		void Update(float dt) override
		{
			float const step = dt * m_fSpeed;
			float const d = m_fTarget - m_fCurrent;
			m_fCurrent = step >= std::fabs(d) ? m_fTarget : m_fCurrent + (d > 0.f ? step : -step);
			(*m_pValue)(m_fCurrent);
			(*m_pReached)(m_fCurrent == m_fTarget ? 1.f : 0.f);
		}
	};
	struct oSBenchAnim final : oIBenchCpnt
	{
		float m_fTime = 0.f, m_fDuration = 2.f, m_fOffset = 0.f;
		oCControlPointCurve const* m_pCurve = nullptr;
		oTSink* m_pValue = nullptr;
		oTSink* m_pTime = nullptr;
		oTSink* m_pOffset = nullptr;
		void Update(float dt) override
		{
			float x = m_fTime + dt;
			float const given = x;
			if (x >= m_fDuration)
				x = std::fmod(x, m_fDuration);
			m_fTime = x;
			float offset = m_fOffset + given;
			if (offset >= m_fDuration)
				offset = std::fmod(offset, m_fDuration);
			(*m_pValue)(m_pCurve->EvalAtLinear(m_fTime / m_fDuration).m_fY);
			(*m_pTime)(m_fTime);
			(*m_pOffset)(m_pCurve->EvalAtLinear(offset / m_fDuration).m_fY);
		}
	};

	void BM_TimeReference(benchmark::State& state)
	{
		unsigned const count = unsigned(state.range(0));
		oCControlPointCurve curve;
		oBenchCurve(curve);
		float sum = 0.f;
		oTSink sink = [&sum](float v) { sum += v; };
		std::vector<oSBenchTimer> timers(count);
		std::vector<oSBenchSmooth> smooths(count);
		std::vector<oSBenchAnim> anims(count);
		std::vector<oIBenchCpnt*> cpnts;
		cpnts.reserve(size_t(count) * 3);
		for (unsigned i = 0; i < count; ++i)
		{
			timers[i].m_pProgress = &sink;
			smooths[i].m_pValue = smooths[i].m_pReached = &sink;
			anims[i].m_pCurve = &curve;
			anims[i].m_pValue = anims[i].m_pTime = anims[i].m_pOffset = &sink;
			cpnts.push_back(&timers[i]);
			cpnts.push_back(&smooths[i]);
			cpnts.push_back(&anims[i]);
		}
		for (auto _ : state)
			for (oIBenchCpnt* cpnt : cpnts)
				cpnt->Update(1.f / 60.f);
		benchmark::DoNotOptimize(sum);
		state.SetItemsProcessed(state.iterations() * count);
	}
	BENCHMARK(BM_TimeReference)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);
} // namespace
