// The trail particle renderer's Render over n living particles of which a
// fifth die (in random slots) and as many are born before each draw, beside
// a loop making the same head updates (a lookup per particle, the frame's
// width and colour, a head taken from a pool for a new id, the stale ids
// collected and removed) with std::unordered_map. The churn and the trail
// object's own frame (ageing, feeding, meshing) run between the timed draws,
// with the timer paused. 1,000 particles is the target (within 1.6x), 10,000
// are reported only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "BenchColdCaches.h"
#include "BenchStartupHooks.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Trails/oTrailParticleRenderer.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;

	// The trail renderer inserts nothing: a handler that takes nothing.
	class oCNoDrawHandler : public oIDrawPrimitiveHandler
	{
	public:
		bool _InsertPrimitive(oCDrawPrimitive const&) override { return false; }
		bool _InsertPrimitiveForLayer(oCDrawPrimitive const&) override { return false; }
		bool _InsertPrimitiveForShadow(oCDrawPrimitive const&) override { return false; }
		oCRenderLightConfig const* GetLightConfig() const override { return nullptr; }
		oCMaterial* GetErrorMaterial() const override { return nullptr; }
		oCCamera const* GetCamera() const override { return nullptr; }
		oIRenderCuller* GetCuller() const override { return nullptr; }
	};

	// A tank of n particles that a fifth of leave and join each frame, in
	// random slots, all drifting a little.
	struct oSChurn
	{
		oCPartHolder3dObject m_oHolder;
		oCRandom m_oRandom = oCRandom(7);
		unsigned m_uCount;
		explicit oSChurn(unsigned n) : m_uCount(n)
		{
			for (unsigned i = 0; i < n; ++i)
				Add();
		}
		void Add()
		{
			oCParticleTank& tank = m_oHolder.GrabTank();
			unsigned const i = tank.RequestParticle(oCVec3(m_oRandom.GetFloat(-5.f, 5.f), m_oRandom.GetFloat(-5.f, 5.f), 0.f), 0.1f);
			oCParticleTankSprite& p = tank.GrabParticle(i);
			p.m_fLife = p.m_fTotalLife = 10.f;
			p.m_v3At = oCVec3(0.f, 0.f, 1.f), p.m_v3Up = oCVec3(0.f, 1.f, 0.f);
			p.m_fRot = m_oRandom.GetFloat(0.f, 6.f);
		}
		void Frame()
		{
			oCParticleTank& tank = m_oHolder.GrabTank();
			for (unsigned k = 0; k < m_uCount / 5; ++k)
				tank.KillParticle(unsigned(m_oRandom.GetInt(int(tank.GetParticleCount()) - 1)));
			for (unsigned k = 0; k < m_uCount / 5; ++k)
				Add();
			for (unsigned i = 0; i < tank.GetParticleCount(); ++i)
				tank.GrabParticle(i).m_v3Pos += oCVec3(0.05f, 0.f, 0.f);
		}
	};

	void TrailRendererRender(benchmark::State& state, bool cold)
	{
		oBenchStartupHooks();
		oCTResourcePtr<oCMaterial> material = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		auto& settings =
			*static_cast<oC3dTrailParticleRendererSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dTrailParticleRendererSettings>::MetaClass()));
		settings.m_pMaterial = material;
		settings.m_fPersistence = 3.f * c_fFrame; // trails let go are free again three frames on
		settings.m_fSegmentLengthMax = 0.04f;
		{
			oSChurn churn(unsigned(state.range(0)));
			auto* renderer = static_cast<oC3dTrailParticleRenderer*>(settings.CreateRuntimeInstance());
			oSTime time;
			oCNoDrawHandler handler;
			auto frame = [&] {
				churn.Frame();
				time.Increment(c_fFrame);
				renderer->GrabGraphicObject()._UpdateNodeCallback(time);
			};
			for (int i = 0; i < 30; ++i)
			{
				frame();
				renderer->Render(handler, churn.m_oHolder);
			}
			for (auto _ : state)
			{
				state.PauseTiming();
				frame();
				if (cold)
					oBenchEvictCaches();
				state.ResumeTiming();
				benchmark::DoNotOptimize(renderer->Render(handler, churn.m_oHolder));
			}
			state.counters["heads"] = double(renderer->GetEmitPointCount());
			oIRsRuntime::Destroy(renderer);
		}
		oISerializable::DestroyObject(&settings);
		material.Clear();
		g_oParticleTankLibrary.Clear();
		g_oMaterialLibrary.Clear();
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	void BM_TrailRendererRender(benchmark::State& state) { TrailRendererRender(state, false); }
	// The same with the caches emptied before each timed draw (see
	// BenchColdCaches.h): per particle, 1,000 cold beside 10,000 warm.
	void BM_TrailRendererRenderCold(benchmark::State& state) { TrailRendererRender(state, true); }
	BENCHMARK(BM_TrailRendererRenderCold)->Arg(1000)->Arg(10000)->Iterations(100);
	BENCHMARK(BM_TrailRendererRender)->Arg(1000)->Arg(10000);

	// The same head work with std::unordered_map and a pool of heads.
	void BM_UnorderedMapReference(benchmark::State& state)
	{
		oBenchStartupHooks();
		struct oSHead
		{
			oCTrailEmitPoint m_oPoint;
			uint32_t m_uSeen = 0;
		};
		oCVec3 const front(0.f, 1.f, 0.f);
		float const segment = 0.04f, sizeFactor = 1.f;
		{
			oSChurn churn(unsigned(state.range(0)));
			std::unordered_map<uint32_t, oSHead*> heads;
			std::vector<oSHead*> pool;
			std::vector<uint32_t> stale;
			std::vector<oSHead> storage(size_t(state.range(0)) * 2 + 16);
			for (oSHead& h : storage)
				pool.push_back(&h);
			uint32_t draw = 0;
			auto render = [&] {
				oCParticleTank const& tank = churn.m_oHolder.GetTank();
				++draw;
				size_t living = 0;
				for (unsigned i = 0; i < tank.GetParticleCount(); ++i)
				{
					oCParticleTankSprite const& p = tank.GetParticle(i);
					auto it = heads.find(p.m_uId);
					if (!(p.m_fLife > 0.f && p.m_v2HalfSize.m_fX > 0.f))
					{
						if (it != heads.end())
							pool.push_back(it->second), heads.erase(it);
						continue;
					}
					++living;
					if (it == heads.end())
					{
						oSHead* h = pool.back();
						pool.pop_back();
						h->m_oPoint = oCTrailEmitPoint();
						it = heads.emplace(p.m_uId, h).first;
					}
					oSHead& h = *it->second;
					h.m_uSeen = draw;
					h.m_oPoint.m_fSegmentLength = segment;
					h.m_oPoint.SetPos(p.m_v3Pos);
					float const c = std::cos(p.m_fRot), s = std::sin(p.m_fRot);
					oCVec3 const rolled(front.m_fX * c - front.m_fY * s, front.m_fX * s + front.m_fY * c, front.m_fZ);
					oCMatrix4 m;
					p.ComputeLocalMatrixWoSize(m);
					h.m_oPoint.m_oPoint.m_v3HalfWidth = m.TransformVector(rolled) * (p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX * sizeFactor);
					h.m_oPoint.m_oPoint.m_oColor = p.m_oColor;
				}
				if (living != heads.size())
				{
					stale.clear();
					for (auto const& [id, h] : heads)
						if (h->m_uSeen != draw)
							stale.push_back(id);
					for (uint32_t id : stale)
					{
						auto it = heads.find(id);
						pool.push_back(it->second);
						heads.erase(it);
					}
				}
			};
			for (int i = 0; i < 30; ++i)
			{
				churn.Frame();
				render();
			}
			for (auto _ : state)
			{
				state.PauseTiming();
				churn.Frame();
				state.ResumeTiming();
				render();
				benchmark::ClobberMemory();
			}
			state.counters["heads"] = double(heads.size());
		}
		g_oParticleTankLibrary.Clear();
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_UnorderedMapReference)->Arg(1000)->Arg(10000);
} // namespace
