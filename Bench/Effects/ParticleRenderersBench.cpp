// The mesh particle renderer's instanced Render of n particles (the matrices
// from each particle's frame and size, the colours, the texture offsets, one
// primitive) beside a loop building the same arrays from SoA arrays of the
// same fields; 10,000 particles is the target (within 1.7x), 1,000 and
// 100,000 are reported only. And the sub-effect renderer's synchronisation
// of n particles of which a fifth die and as many are born each frame (so
// the tank moves a fifth of them to other slots): linear in n, 1,000 and
// 10,000 compared, 100,000 reported. Children carry an empty effect, so the
// figure is the renderer's own bookkeeping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchColdCaches.h"
#include "BenchStartupHooks.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/ParticleRenderers/oMeshParticleRenderer.h"
#include "Render/ParticleRenderers/oSubEffectParticleRenderer.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Scene/oSceneGraph.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	class oCTakingHandler : public oIDrawPrimitiveHandler
	{
	public:
		bool _InsertPrimitive(oCDrawPrimitive const& p) override
		{
			benchmark::DoNotOptimize(p.m_pInstanceWorlds);
			return true;
		}
		bool _InsertPrimitiveForLayer(oCDrawPrimitive const& p) override { return _InsertPrimitive(p); }
		bool _InsertPrimitiveForShadow(oCDrawPrimitive const&) override { return false; }
		oCRenderLightConfig const* GetLightConfig() const override { return nullptr; }
		oCMaterial* GetErrorMaterial() const override { return nullptr; }
		oCCamera const* GetCamera() const override { return nullptr; }
		oIRenderCuller* GetCuller() const override { return nullptr; }
	};

	// n particles of varied frames, sizes, colours and offsets.
	void Fill(oCPartHolder3dObject& holder, unsigned n, oCRandom& random)
	{
		oCParticleTank& tank = holder.GrabTank();
		for (unsigned i = 0; i < n; ++i)
		{
			oCParticleTankSprite& p = tank.GrabParticle(tank.RequestParticle());
			p.m_v3Pos = oCVec3(random.GetFloat(-5.f, 5.f), random.GetFloat(-5.f, 5.f), random.GetFloat(-5.f, 5.f));
			p.m_v3Up = oCVec3(random.GetFloat(-1.f, 1.f), 1.f, random.GetFloat(-1.f, 1.f));
			p.m_v3At = oCVec3(random.GetFloat(-1.f, 1.f), random.GetFloat(-1.f, 1.f), 1.f);
			p.m_v2HalfSize = oCVec2(random.GetFloat(0.1f, 0.5f), random.GetFloat(0.1f, 0.5f));
			p.m_oColor = oCColor(random.GetFloat(0.f, 1.f), 0.5f, 0.25f, 1.f);
			p.m_v2UvOffset = oCVec2(random.GetFloat(0.f, 1.f), 0.f);
			p.m_fLife = p.m_fTotalLife = 100.f;
		}
	}

	// One renderer of settings class TSettings over a holder of n particles
	// on a node of a graph of its own (no scheduler).
	template <class TSettings, class TRenderer>
	struct oSTRendererRig
	{
		TSettings& m_oSettings = *static_cast<TSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<TSettings>::MetaClass()));
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = oNew<oCBasic3dGraphNode>();
		oCPartHolder3dObject m_oHolder;
		oCRandom m_oRandom;
		TRenderer* m_pRenderer = nullptr;

		oSTRendererRig(unsigned n, uint32_t seed) : m_oRandom(seed)
		{
			m_oGraph.AttachToRootNode(*m_pNode);
			m_pNode->AttachObject(m_oHolder);
			Fill(m_oHolder, n, m_oRandom);
		}
		// After the test set the settings up.
		void Bind() { m_pRenderer = static_cast<TRenderer*>(m_oSettings.CreateRuntimeInstance()); }
		~oSTRendererRig()
		{
			oIRsRuntime::Destroy(m_pRenderer);
			m_pNode->DetachObject(m_oHolder);
			oISerializable::DestroyObject(&m_oSettings);
			m_oGraph.GrabRootNode().DestroyAllChildren();
		}
	};

	void BM_MeshRendererInstanced(benchmark::State& state)
	{
		oBenchStartupHooks();
		unsigned const n = unsigned(state.range(0));
		{
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			buffer->GrabMeshes().GrabSingle().BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false);
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			mesh->SetMeshBuffer(buffer);
			oSTRendererRig<oI3dMeshParticleRendererSettings, oI3dMeshParticleRenderer> rig(n, 3);
			rig.m_oSettings.m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			rig.m_oSettings.m_pGeometry->_AddMesh(mesh);
			rig.Bind();
			oCTakingHandler handler;
			for (auto _ : state)
			{
				rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
				benchmark::DoNotOptimize(rig.m_pRenderer->Render(handler, rig.m_oHolder));
			}
		}
		g_oParticleTankLibrary.Clear();
		g_oGeometryLibrary.Clear();
		g_oMeshLibrary.Clear();
		g_oMeshBufferLibrary.Clear();
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_MeshRendererInstanced)->Arg(1000)->Arg(10000)->Arg(100000);

	// The same arrays from SoA arrays: the frame (X = up × at, Y = at × X,
	// Z = at, normalised), the rows scaled by the drawn size, the colour and
	// the offset.
	void BM_SoAReference(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oCRandom random(3);
		std::vector<float> px(n), py(n), pz(n), ux(n), uy(n), uz(n), ax(n), ay(n), az(n), hw(n), hh(n), fw(n, 1.f), fh(n, 1.f), u(n), v(n);
		std::vector<oCColor> colours(n);
		for (unsigned i = 0; i < n; ++i)
		{
			px[i] = random.GetFloat(-5.f, 5.f), py[i] = random.GetFloat(-5.f, 5.f), pz[i] = random.GetFloat(-5.f, 5.f);
			ux[i] = random.GetFloat(-1.f, 1.f), uy[i] = 1.f, uz[i] = random.GetFloat(-1.f, 1.f);
			ax[i] = random.GetFloat(-1.f, 1.f), ay[i] = random.GetFloat(-1.f, 1.f), az[i] = 1.f;
			hw[i] = random.GetFloat(0.1f, 0.5f), hh[i] = random.GetFloat(0.1f, 0.5f);
			colours[i] = oCColor(random.GetFloat(0.f, 1.f), 0.5f, 0.25f, 1.f);
			u[i] = random.GetFloat(0.f, 1.f), v[i] = 0.f;
		}
		std::vector<oCMatrix4> matrices(n);
		std::vector<oCColor> outColours(n);
		std::vector<oCVec4> offsets(n);
		oCMatrix4 world;
		world.SetTranslation(oCVec3(1.f, 0.f, 0.f));
		for (auto _ : state)
		{
			for (unsigned i = 0; i < n; ++i)
			{
				oCVec3 at(ax[i], ay[i], az[i]), up(ux[i], uy[i], uz[i]);
				at = at * (1.f / std::sqrt(at.Dot(at)));
				up = up * (1.f / std::sqrt(up.Dot(up)));
				oCVec3 x = up.Cross(at);
				x = x * (1.f / std::sqrt(x.Dot(x)));
				oCVec3 const y = at.Cross(x);
				float const w = 2.f * hw[i] * fw[i], h = 2.f * hh[i] * fh[i];
				oCMatrix4 local;
				local.SetRow(0, x * w);
				local.SetRow(1, y * h);
				local.SetRow(2, at * w);
				local.SetRow(3, oCVec3(px[i], py[i], pz[i]));
				matrices[i].Mul(world, local);
				outColours[i] = colours[i];
				offsets[i] = oCVec4(u[i], v[i], 0.f, 0.f);
			}
			benchmark::DoNotOptimize(matrices.data());
			benchmark::DoNotOptimize(outColours.data());
			benchmark::DoNotOptimize(offsets.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_SoAReference)->Arg(1000)->Arg(10000)->Arg(100000);

	void SubEffectSynchronise(benchmark::State& state, bool cold)
	{
		oBenchStartupHooks();
		unsigned const n = unsigned(state.range(0));
		{
			// No scheduler: released children are idle at once.
			oSTRendererRig<oC3dSubParticleRendererSettings, oC3dSubParticleRenderer> rig(n, 5);
			rig.Bind();
			oCTakingHandler handler;
			oCParticleTank& tank = rig.m_oHolder.GrabTank();
			auto churn = [&] {
				for (unsigned k = 0; k < n / 5; ++k)
					tank.KillParticle(unsigned(rig.m_oRandom.GetInt(int(tank.GetParticleCount()) - 1)));
				Fill(rig.m_oHolder, n / 5, rig.m_oRandom);
			};
			auto frame = [&] {
				rig.m_pRenderer->Render(handler, rig.m_oHolder);
				rig.m_pRenderer->RenderToSceneGraph(rig.m_oHolder);
			};
			for (int i = 0; i < 5; ++i)
			{
				churn();
				frame();
			}
			for (auto _ : state)
			{
				state.PauseTiming();
				churn();
				if (cold)
					oBenchEvictCaches();
				state.ResumeTiming();
				frame();
			}
			state.counters["children"] = double(rig.m_pRenderer->GetChildCount());
		}
		g_oParticleTankLibrary.Clear();
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	void BM_SubEffectSynchronise(benchmark::State& state) { SubEffectSynchronise(state, false); }
	// The same with the caches emptied before each timed frame: 1,000 cold
	// parents cost per parent what 10,000 warm ones do when the growth of
	// the warm runs is the cache's (the instructions a parent takes do not
	// grow with the count).
	void BM_SubEffectSynchroniseCold(benchmark::State& state) { SubEffectSynchronise(state, true); }
	BENCHMARK(BM_SubEffectSynchroniseCold)->Arg(1000)->Arg(10000)->Iterations(100);
	BENCHMARK(BM_SubEffectSynchronise)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace
