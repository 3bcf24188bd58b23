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
			auto& settings = *static_cast<oI3dMeshParticleRendererSettings*>(
				oISerializable::CreateObjectOfClass(*oCTRegisterClass<oI3dMeshParticleRendererSettings>::MetaClass()));
			settings.m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			settings.m_pGeometry->_AddMesh(mesh);
			oCSceneGraph graph;
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			graph.AttachToRootNode(*node);
			oCPartHolder3dObject holder;
			node->AttachObject(holder);
			oCRandom random(3);
			Fill(holder, n, random);
			auto* renderer = static_cast<oI3dMeshParticleRenderer*>(settings.CreateRuntimeInstance());
			oCTakingHandler handler;
			for (auto _ : state)
			{
				renderer->Update(holder.GetTank(), oSTime());
				benchmark::DoNotOptimize(renderer->Render(handler, holder));
			}
			oIRsRuntime::Destroy(renderer);
			node->DetachObject(holder);
			oISerializable::DestroyObject(&settings);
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

	void BM_SubEffectSynchronise(benchmark::State& state)
	{
		oBenchStartupHooks();
		unsigned const n = unsigned(state.range(0));
		{
			auto& settings = *static_cast<oC3dSubParticleRendererSettings*>(
				oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dSubParticleRendererSettings>::MetaClass()));
			oCSceneGraph graph; // no scheduler: released children are idle at once
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			graph.AttachToRootNode(*node);
			oCPartHolder3dObject holder;
			node->AttachObject(holder);
			oCRandom random(5);
			Fill(holder, n, random);
			auto* renderer = static_cast<oC3dSubParticleRenderer*>(settings.CreateRuntimeInstance());
			oCTakingHandler handler;
			oCParticleTank& tank = holder.GrabTank();
			auto churn = [&] {
				for (unsigned k = 0; k < n / 5; ++k)
					tank.KillParticle(unsigned(random.GetInt(int(tank.GetParticleCount()) - 1)));
				Fill(holder, n / 5, random);
			};
			for (int i = 0; i < 5; ++i)
			{
				churn();
				renderer->Render(handler, holder);
				renderer->RenderToSceneGraph(holder);
			}
			for (auto _ : state)
			{
				state.PauseTiming();
				churn();
				state.ResumeTiming();
				renderer->Render(handler, holder);
				renderer->RenderToSceneGraph(holder);
			}
			state.counters["children"] = double(renderer->GetChildCount());
			oIRsRuntime::Destroy(renderer);
			node->DetachObject(holder);
			oISerializable::DestroyObject(&settings);
			graph.GrabRootNode().DestroyAllChildren();
		}
		g_oParticleTankLibrary.Clear();
		state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_SubEffectSynchronise)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace
