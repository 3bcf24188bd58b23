// The deferred PBR lights layer at 1280 x 720 on Mesa llvmpipe, over a
// geometry buffer that a floor fills. Figures are meant to be read in
// fill-rate units: the time of one trivial full-screen pass (constant
// colour, one-one blending) into the same two RGBA16F targets.
//   BM_FillRateUnit                 16 trivial passes per iteration
//   BM_FillRateUnitFrame/n          n trivial passes per iteration
//   BM_BareLightPass/kind           16 passes of one light shader, bound
//                                   once, the module's quad drawn each time
//   BM_BareLightFrame/kind/n        the same with n passes per iteration:
//                                   the like-for-like reference of the
//                                   layer with n lights
//   BM_LightsLayer/kind/n           the layer's Render with n lights of one
//                                   kind (0, 1, 8, 64)
//   BM_ClearTarget/percent          diagnostic: a frame that only clears the
//                                   target, whole (0) or a centred rectangle
//                                   of that share through the scissor
//   BM_OmniAgainstBound/n           diagnostic: the omni row and the frames
//                                   of its bound timed in turn in each
//                                   iteration, for a loaded machine
// Every iteration is one frame: the target bound, cleared (the bare and unit
// rows; the layer clears what it needs itself), its passes, one glFinish.
// llvmpipe bins a frame's draws and rasterises them on the finish, so a
// frame of n passes pays one thread start and tail per frame: compare the
// layer with n lights against BareLightFrame/kind/n, not against 16 passes.
// kind: 0 ambient, 1 directional, 2 spot, 3 omni. Omni lights are volumes;
// the counter "coverage" is the fraction of the screen the volumes shade
// (samples passed over pixels, summed over the lights). "bytesPerFrame":
// engine bytes allocated by a steady frame (expected 0); "glCalls": GL calls
// of a steady layer frame (TARN_GL_CALLS=1 lists them per entry point on
// stderr). LP_NUM_THREADS=0 rasterises on the calling thread:
// the figures are then the work, free of the threads' scaling.
//
// Measured with callgrind (LP_NUM_THREADS=0; valgrind hides F16C, so the
// half-float blending weighs more than it does natively): a blended ambient
// pass runs 92.3 M instructions of generated shader code in the layer and
// 93.2 M in the bare loop, the rasteriser's own code 6.9 M and 7.0 M: the
// layer's work between passes (uniforms, same-texture binds, no flush: the
// waits per frame are the same) adds nothing to llvmpipe's. The first
// full-screen light, drawn without blending or depth test, runs 48.8 M.
// Callgrind undercounts what small triangles cost natively: llvmpipe shades
// a 4 x 4 block once per triangle whose edge crosses it, in 8-wide halves
// with AVX2 (4-wide under valgrind). Counted with
// GL_FRAGMENT_SHADER_INVOCATIONS, the 16 x 12 sphere shades 1.3 to 1.45
// times the pixels it passes at 8 and 64 lights. That is not the whole of
// the omni layer's excess over its bound: with a constant-colour shader in
// place of the light's the ratio is still 1.18 at 8 and 1.19 at 64 lights,
// and with every volume fragment depth-rejected a 64-light frame still costs
// 1.28 bounds. Binning, rasterising and depth-testing one 16 x 12 sphere
// costs about 0.09 U a light (about 20 us of it the draw on this thread),
// more than the 0.05 U a light the bound allows. About 80 % of the samples
// the volumes pass here are floor beyond the radius, shaded to add zero.
// The light material culls back faces already: both faces drawn, the
// coverage at 8 lights goes from 1.25 to 2.22 and the frame doubles.
// A stencil light volume loses here too (tried with the sphere drawn with
// colour writes off and a shader without outputs, setting a stencil bit in
// a depth24-stencil8 geometry-buffer depth, then the light's shader once
// over the light's scissor rectangle where the bit is set, clearing it; the
// same pixels were lit, within two half-float steps). llvmpipe skips the
// shader for 4 x 4 blocks that fail an early stencil or depth test: an
// expensive full-screen pass takes 23.7 ms passing, 0.69 ms failing (a
// rejected block still costs about 0.7 U a screen). But the stencil then
// lives in the depth texture the light shaders sample, and sampling it after
// the sphere pass wrote it makes llvmpipe flush the frame's bins at every
// light: 8 lights 1.8 bounds, 64 lights 2.6-2.7 (1.1 and 1.2 today). With
// the depth read replaced by a constant (no flush, the bound likewise) it
// still costs 1.23-1.25 bounds at 8 and 1.33-1.36 at 64 against 1.09-1.12
// and 1.21-1.24: the sphere pass alone costs 0.15 U a light at 64 lights and
// 0.3 U at 8, three to six times the allowance and more than the block
// reshading it removes. With the light's own shader in that pass and colour
// writes off it costs 1.5 to 2 times as much (llvmpipe still runs the
// shader); a shader without outputs and one writing a constant cost alike.
//
//   SDL_VIDEODRIVER=offscreen BenchDeferredLights --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Basis/oCamera.h"
#include "GlBenchContext.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightTypeMaterial.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShader.h"
#include "Render/Materials/oTexture.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr unsigned c_uWidth = 1280;
	constexpr unsigned c_uHeight = 720;
	constexpr int c_iPasses = 16;

	char const* const c_szUnitVx = "#version 150\nvoid main() {\n"
								   "  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
								   "  gl_Position = vec4(p, 0.0, 1.0);\n}\n";
	char const* const c_szUnitPx = "#version 150\nout vec4 fragOutColor;\nout vec4 fragOutColor2;\n"
								   "void main() { fragOutColor = vec4(0.001); fragOutColor2 = vec4(0.001); }\n";

	struct oSLightsBenchWorld
	{
		oSLightsBenchWorld()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			m_pModule = m_oGl.m_pModule;
			m_oView.SetSize(oCUInt2(c_uWidth, c_uHeight));
			_BuildScene();
			_BuildUnitProgram();
		}
		~oSLightsBenchWorld()
		{
			if (m_pModule)
			{
				m_oPipeline.ClearLayers();
				m_oGraph.GrabRootNode().DestroyAllChildren();
				m_pMaterial.Clear();
				m_pWhite.Clear();
				m_pFloor.Clear();
				g_oGeometryLibrary.FlushPendingResources();
				g_oMeshLibrary.FlushPendingResources();
			}
			m_oGl.Close();
		}

		void _BuildScene()
		{
			m_pWhite = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			m_pWhite->Lock();
			m_pWhite->SetDimensions(oCUInt2(2, 2));
			m_pWhite->SetAllPixels(oCColor(1.f, 1.f, 1.f, 1.f));
			m_pWhite->Unlock();
			m_pMaterial = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->Lock();
			m_pMaterial->SetShaderName(oCTStrLiteral<char>("u_GBufferSurface"));
			m_pMaterial->Unlock();
			m_pMaterial->m_bUsesVertexColor = false;
			m_pMaterial->GrabParams().AddParamVec4(oCGfxId("u_color"))->SetValueColor(oCColor(0.7f, 0.7f, 0.7f, 1.f));
			m_pMaterial->GrabParams().AddParamTexture(oCGfxId("u_DiffuseMap"))->SetValue(oTTexturePtr(m_pWhite.Get()));
			m_pMaterial->GrabParams().AddParamFloat(oCGfxId("u_Roughness"))->SetValue(0.6f);
			m_pMaterial->GrabParams().AddParamFloat(oCGfxId("u_Metalness"))->SetValue(0.f);
			// A floor of 1 km: seen from 3 m up at 31 degrees down it fills the view.
			m_pFloor = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			m_pFloor->Lock();
			oSTriangleMesh& mesh = m_pFloor->GrabMeshes().GrabSingle();
			oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
			float const c[4][2] = {{-500.f, -500.f}, {500.f, -500.f}, {500.f, 500.f}, {-500.f, 500.f}};
			for (unsigned i = 0; i < 4; ++i)
			{
				v[i].m_v3Position = oCVec3(c[i][0], 0.f, -c[i][1]);
				v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			}
			oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
			t[0] = oSTriangle(0, 1, 2);
			t[1] = oSTriangle(2, 3, 0);
			m_pFloor->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			m_pFloor->Unlock();
			m_pFloor->RecomputeBBox();
			oCTResourcePtr<oCMesh> m = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			m->SetMeshBuffer(m_pFloor);
			m->SetMaterial(m_pMaterial);
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			geometry->_AddMesh(m);
			geometry->RecomputeBBox();
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*node);
			oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
			object->SetGeometry(geometry);
			node->AttachObject(*object);

			m_oCamera.SetPosition(oCVec3(0.f, 3.f, 5.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetHeightFovInDegree(50.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(1000.f);
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));

			m_pBase = new oCViewRenderLayer;
			m_pBase->SetName(oCTStrLiteral<char>("Base Layer"));
			m_pBase->AddDefaultOpaquePass();
			m_pBase->SetCamera(&m_oCamera);
			m_pBase->SetSceneGraph(&m_oGraph);
			oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA8, oSTexturePixelFormat::RGBA8, oSTexturePixelFormat::RGBA16F};
			m_pBase->CreateColorsAndDepthRt(m_oView, formats, 3);
			m_pLights = new oCDeferredPbrLightsRenderLayer;
			m_pLights->SetName(oCTStrLiteral<char>("Deferred Light Layer"));
			m_pLights->CreateColorAndLinkedDepthRt(m_oView, m_pBase->GetRenderTarget()->GetDepth().Get(), oSTexturePixelFormat::RGBA16F, 2);
			m_pLights->BindGeometryBuffers(*m_pBase);
			m_pLights->AddInputDependency(*m_pBase);
			m_pLights->SetSceneGraph(&m_oGraph);
			m_pLights->SetCamera(&m_oCamera);
			m_pLights->SetOutput(true);
			m_oPipeline.AddLayer(*m_pBase);
			m_oPipeline.AddLayer(*m_pLights);
			m_oPipeline._ComputeLayersOrdering();
			m_oGraph._UpdateSceneGraph();
			// Fills the geometry buffer once; the lights layer alone is timed.
			m_oPipeline.Render(m_oView);
			g_oGl.Finish();
		}

		void _BuildUnitProgram()
		{
			GLuint const vx = g_oGl.CreateShader(GL_VERTEX_SHADER), px = g_oGl.CreateShader(GL_FRAGMENT_SHADER);
			g_oGl.ShaderSource(vx, 1, &c_szUnitVx, nullptr);
			g_oGl.ShaderSource(px, 1, &c_szUnitPx, nullptr);
			g_oGl.CompileShader(vx);
			g_oGl.CompileShader(px);
			m_uUnitProgram = g_oGl.CreateProgram();
			g_oGl.AttachShader(m_uUnitProgram, vx);
			g_oGl.AttachShader(m_uUnitProgram, px);
			g_oGl.BindFragDataLocation(m_uUnitProgram, 0, "fragOutColor");
			g_oGl.BindFragDataLocation(m_uUnitProgram, 1, "fragOutColor2");
			g_oGl.LinkProgram(m_uUnitProgram);
			g_oGl.GenVertexArrays(1, &m_uEmptyVao);
		}

		// The lights target bound, cleared, one-one blending on both
		// attachments; with the depth test, the layer's test against the
		// geometry buffer's depth (less, no writes).
		void PrepareTarget(bool depthTest)
		{
			m_pModule->SetRenderTarget(m_pLights->GetRenderTarget());
			m_pModule->PrepareRender(*m_pLights, m_oView);
			m_pModule->Clear(oCColor(0.f, 0.f, 0.f, 0.f), true, false, false);
			oCRenderStates states;
			states.m_uZTest = depthTest ? oSZTestMode::Less : oSZTestMode::None;
			oCRenderState blend;
			blend.m_aTargets[0].m_uBlendMode = blend.m_aTargets[1].m_uBlendMode = oSBlendMode::OneOne;
			states.RegisterRenderState(blend);
			m_pModule->ApplyRenderStates(states);
		}
		void UnitPasses(int count)
		{
			PrepareTarget(false);
			g_oGl.UseProgram(m_uUnitProgram);
			g_oGl.BindVertexArray(m_uEmptyVao);
			for (int i = 0; i < count; ++i)
				g_oGl.DrawArrays(GL_TRIANGLES, 0, 3);
			g_oGl.BindVertexArray(0);
			g_oGl.UseProgram(0);
			m_pModule->EndRender(*m_pLights, m_oView);
		}

		// n lights of one kind, deferred only, spread over the floor.
		void SetLights(unsigned kind, unsigned n, float omniRadius)
		{
			for (oC3dLightBase* light : m_apLights)
				oDelete(light);
			m_apLights.clear();
			for (unsigned i = 0; i < n; ++i)
			{
				oC3dLightBase* light = nullptr;
				float const x = float(int(i % 8) - 4) * 1.2f, z = -float(i / 8) * 1.5f;
				switch (kind)
				{
				case 0: light = oNew<oC3dAmbientLight>(); break;
				case 1: light = oNew<oC3dDirectionalLight>(); break;
				case 2: light = oNew<oC3dSpotLight>(); break;
				default:
				{
					oC3dOmniLight* omni = oNew<oC3dOmniLight>();
					light = omni;
					break;
				}
				}
				m_oGraph.AttachToRootNode(*light);
				light->SetTranslation(oCVec3(x, 1.f, z));
				light->SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, -1.f)));
				light->m_fRange = kind == 3 ? omniRadius : 10.f;
				light->m_fDiffuseIntensity = 0.1f;
				light->m_eRenderPipeline = oSLightRenderPipeline::Deferred;
				m_apLights.push_back(light);
			}
			m_oGraph._UpdateSceneGraph();
		}
		void LayerFrame() { m_pLights->Render(m_oPipeline, m_oView); }

		oCGlBenchContext m_oGl;
		oCGlslRenderModule* m_pModule = nullptr;
		bool m_bReady = false;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCSceneGraph m_oGraph;
		oCRenderPipeline m_oPipeline;
		oCViewRenderLayer* m_pBase = nullptr;
		oCDeferredPbrLightsRenderLayer* m_pLights = nullptr;
		oCTResourcePtr<oCTexture> m_pWhite;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCTResourcePtr<oCMeshBuffer> m_pFloor;
		std::vector<oC3dLightBase*> m_apLights;
		GLuint m_uUnitProgram = 0;
		GLuint m_uEmptyVao = 0;
	};

	oSLightsBenchWorld& World()
	{
		static oSLightsBenchWorld s_oWorld;
		return s_oWorld;
	}
} // namespace

static void BM_FillRateUnit(benchmark::State& state)
{
	oSLightsBenchWorld& w = World();
	if (!w.m_bReady)
		return state.SkipWithError("no GL context");
	for (auto _ : state)
	{
		w.UnitPasses(c_iPasses);
		g_oGl.Finish();
	}
	state.counters["passes"] = c_iPasses;
}
BENCHMARK(BM_FillRateUnit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

static void BM_FillRateUnitFrame(benchmark::State& state)
{
	oSLightsBenchWorld& w = World();
	if (!w.m_bReady)
		return state.SkipWithError("no GL context");
	int const n = int(state.range(0));
	for (auto _ : state)
	{
		w.UnitPasses(n);
		g_oGl.Finish();
	}
	state.counters["passes"] = n;
}
BENCHMARK(BM_FillRateUnitFrame)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// One light of the kind through the layer makes its variant; then its
// program stays bound and the module's quad is drawn `passes` times with
// that light's parameters and the layer's depth test, without the layer's
// per-light work.
struct oSBareLightPasses
{
	// False (with the reason) when there is no context or variant.
	bool Prepare(oSLightsBenchWorld& w, unsigned kind, char const*& error)
	{
		m_pWorld = &w;
		error = "no GL context";
		if (!w.m_bReady)
			return false;
		w.SetLights(kind, 1, 100.f);
		m_pType = w.m_pLights->GetLightTypeMaterials(kind)[0];
		m_pMaterial = m_pType->GetMaterial();
		m_oQuad.m_pMeshBuffer = w.m_pModule->GetFullScreenQuadMesh();
		m_oQuad.m_pGeometry = m_oQuad.m_pMeshBuffer;
		m_oQuad.m_pMaterial = m_pMaterial;
		w.LayerFrame(); // the light's parameters, and its variant built
		m_oEffect.m_pVariant = m_oQuad.SelectShaderVariant(m_oScreen, false, nullptr);
		m_oRecord = oSLightRenderSettings(*w.m_apLights[0]);
		error = "no variant";
		return m_oEffect.m_pVariant != nullptr;
	}
	void Frame(int passes)
	{
		oSLightsBenchWorld& w = *m_pWorld;
		w.PrepareTarget(true);
		if (m_oEffect.Bind())
		{
			w.m_pModule->ApplyMaterial(*m_pMaterial, m_oEffect);
			m_pType->ApplyLightParam(m_oRecord);
			m_oEffect.ApplyParams(m_pType->GetParams(), oCShaderParamApplyHint(0, true));
			w.m_pModule->ApplyPrimitiveParams(*m_pMaterial, m_oQuad, m_oScreen, m_oEffect);
			for (int i = 0; i < passes; ++i)
				w.m_pModule->DrawPrimitive(m_oQuad, &m_oScreen, &m_oEffect);
			w.m_pModule->UnApplyPrimitiveParams(*m_pMaterial, m_oQuad);
			w.m_pModule->UnApplyMaterial(*m_pMaterial);
			m_oEffect.Unbind();
		}
		w.m_pModule->EndRender(*w.m_pLights, w.m_oView);
	}

	static oCMatrix4 OnNearPlane()
	{
		oCMatrix4 m;
		m.m_af[2][2] = 0.f;
		m.m_af[3][2] = -0.99999f;
		return m;
	}
	oSLightsBenchWorld* m_pWorld = nullptr;
	oILightTypeMaterial* m_pType = nullptr;
	oCMaterial* m_pMaterial = nullptr;
	oCRenderContext m_oScreen = oCRenderContext(oCMatrix4::Identity, OnNearPlane());
	oCDrawPrimitiveEx m_oQuad;
	oCRenderEffect m_oEffect;
	oSLightRenderSettings m_oRecord;
};

static void BareLightPasses(benchmark::State& state, unsigned kind, int passes)
{
	oSBareLightPasses bare;
	char const* error = nullptr;
	if (!bare.Prepare(World(), kind, error))
		return state.SkipWithError(error);
	for (auto _ : state)
	{
		bare.Frame(passes);
		g_oGl.Finish();
	}
	state.counters["passes"] = passes;
}
static void BM_BareLightPass(benchmark::State& state) { BareLightPasses(state, unsigned(state.range(0)), c_iPasses); }
BENCHMARK(BM_BareLightPass)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
// As many bare passes per frame as the layer draws lights.
static void BM_BareLightFrame(benchmark::State& state) { BareLightPasses(state, unsigned(state.range(0)), int(state.range(1))); }
BENCHMARK(BM_BareLightFrame)
	->ArgsProduct({{0, 1, 2, 3}, {1, 8, 64}})
	->Unit(benchmark::kMillisecond)
	->UseRealTime()
	->MinTime(1.0);

// Fragments a layer frame's volumes shade, as a fraction of the pixels (a
// sum over the lights: overlaps count twice).
static double Coverage(oSLightsBenchWorld& w)
{
	GLuint query = 0;
	g_oGl.GenQueries(1, &query);
	g_oGl.BeginQuery(GL_SAMPLES_PASSED, query);
	w.LayerFrame();
	g_oGl.EndQuery(GL_SAMPLES_PASSED);
	GLuint samples = 0;
	g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
	g_oGl.DeleteQueries(1, &query);
	return double(samples) / (double(c_uWidth) * c_uHeight);
}

// The layer with n lights of one kind (n = 0: its clear and set-up alone).
// Omni lights of radius 1.5 at 1 m over the floor, in rows of 8 going away
// from the camera; "coverage" is the screen fraction their volumes shade.
static void BM_LightsLayer(benchmark::State& state)
{
	oSLightsBenchWorld& w = World();
	if (!w.m_bReady)
		return state.SkipWithError("no GL context");
	unsigned const kind = unsigned(state.range(0));
	unsigned const n = unsigned(state.range(1));
	w.SetLights(kind, n, 1.5f);
	w.LayerFrame();
	g_oGl.Finish();
	if (kind == 3 && n > 0)
		state.counters["coverage"] = Coverage(w);
	// What one steady frame sends to GL (the finish not counted).
	g_oGl.ResetCounts();
	w.LayerFrame();
	state.counters["glCalls"] = double(g_oGl.GetTotalCount());
	// TARN_GL_CALLS=1: the steady frame's calls per entry point, on stderr.
	if (std::getenv("TARN_GL_CALLS"))
		for (unsigned i = 0; i < oCGlFunctions::eCount; ++i)
			if (uint64_t const calls = g_oGl.GetCount(oCGlFunctions::EIndex(i)))
				std::fprintf(stderr, "%s/%u/%u %s %llu\n", "BM_LightsLayer", kind, n, oCGlFunctions::GetName(oCGlFunctions::EIndex(i)),
					(unsigned long long)calls);
	g_oGl.Finish();
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	for (auto _ : state)
	{
		w.LayerFrame();
		g_oGl.Finish();
	}
	state.counters["bytesPerFrame"] = double(oCBasicAllocator::GetTotalAlloc() - before) / double(state.iterations());
	state.counters["lights"] = n;
}
BENCHMARK(BM_LightsLayer)
	->ArgsProduct({{0, 1, 2, 3}, {0, 1, 8, 64}})
	->Unit(benchmark::kMillisecond)
	->UseRealTime()
	->MinTime(1.0);

// Diagnostic: what clearing costs, in a frame of its own (target bound,
// cleared, one glFinish). share 0: a whole-target glClear; else a centred
// rectangle of that many percent of the pixels cleared through the scissor.
static void BM_ClearTarget(benchmark::State& state)
{
	oSLightsBenchWorld& w = World();
	if (!w.m_bReady)
		return state.SkipWithError("no GL context");
	int const percent = int(state.range(0));
	float const side = std::sqrt(float(percent) / 100.f);
	int const width = int(float(c_uWidth) * side), height = int(float(c_uHeight) * side);
	oCIntRect const rect((int(c_uWidth) - width) / 2, (int(c_uHeight) - height) / 2, width, height);
	for (auto _ : state)
	{
		w.m_pModule->SetRenderTarget(w.m_pLights->GetRenderTarget());
		w.m_pModule->PrepareRender(*w.m_pLights, w.m_oView);
		if (percent == 0)
			w.m_pModule->Clear(oCColor(0.f, 0.f, 0.f, 0.f), true, false, false);
		else
			w.m_pModule->ClearColorRect(oCColor(0.f, 0.f, 0.f, 0.f), rect);
		w.m_pModule->EndRender(*w.m_pLights, w.m_oView);
		g_oGl.Finish();
	}
}
BENCHMARK(BM_ClearTarget)->Arg(0)->Arg(15)->Arg(25)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Diagnostic: the omni layer row against its bound, every kind of frame timed
// in turn within each iteration so that a loaded machine weighs on all of
// them alike: 16 trivial passes (U per pass), bare omni frames of 1 and 8
// passes (B per pass, F the rest of a frame), the layer with n omni lights.
// "ratio" = layer / (F + coverage B + 0.05 U n).
static void BM_OmniAgainstBound(benchmark::State& state)
{
	oSBareLightPasses bare;
	char const* error = nullptr;
	if (!bare.Prepare(World(), 3, error))
		return state.SkipWithError(error);
	oSLightsBenchWorld& w = World();
	unsigned const n = unsigned(state.range(0));
	w.SetLights(3, n, 1.5f);
	w.LayerFrame();
	g_oGl.Finish();
	double const coverage = Coverage(w);
	auto timed = [](auto&& frame) {
		auto const start = std::chrono::steady_clock::now();
		frame();
		g_oGl.Finish();
		return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
	};
	double unit = 0.0, one = 0.0, eight = 0.0, layer = 0.0;
	for (auto _ : state)
	{
		unit += timed([&] { w.UnitPasses(c_iPasses); });
		one += timed([&] { bare.Frame(1); });
		eight += timed([&] { bare.Frame(8); });
		layer += timed([&] { w.LayerFrame(); });
	}
	double const k = double(state.iterations());
	double const u = unit / k / double(c_iPasses), b = (eight - one) / k / 7.0, f = one / k - b;
	double const bound = f + coverage * b + 0.05 * u * double(n);
	state.counters["coverage"] = coverage;
	state.counters["U"] = u;
	state.counters["bare"] = b;
	state.counters["fixed"] = f;
	state.counters["layer"] = layer / k;
	state.counters["bound"] = bound;
	state.counters["ratio"] = layer / k / bound;
}
BENCHMARK(BM_OmniAgainstBound)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
