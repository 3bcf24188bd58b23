// The render pipeline on Mesa llvmpipe (SDL's offscreen driver): a
// 1280 x 720 scene (one clear and a square) through the seven-layer bloom
// graph, beside its fill-rate bound measured in the same program: the same
// passes written against GL directly, each a full-screen quad at the pass's
// size with the pass's texture reads (16 for the down filter, 1 for the
// bright pass, 9 per blur, 2 for the combine) out of targets of the same
// sizes. And a spot light's shadow pass over a 124,002-triangle grid into
// a 1024 x 1024 depth map, beside a raw depth-only draw of the same mesh
// buffer into the same target with the same matrices, culling and offset.
// Counters: draws, GL calls per draw and GL calls per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlStates.h"
#include "GlBenchContext.h"
#include "GlBenchPasses.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Views/oShadowLayer.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr unsigned c_uW = 1280, c_uH = 720;
	constexpr int c_iSquareX = 402, c_iSquareY = 298, c_iSquareSide = 62;

	// The square of the scene, in the bound and in the pipeline alike.
	void oDrawSquareScene()
	{
		g_pCurrentGlStates->SetClearColor(oCColor(0.f, 0.f, 0.f, 1.f));
		g_oGl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		g_pCurrentGlStates->EnableScisors(c_iSquareX, c_iSquareY, c_iSquareSide, c_iSquareSide);
		g_pCurrentGlStates->SetClearColor(oCColor(1.f, 1.f, 1.f, 1.f));
		g_oGl.Clear(GL_COLOR_BUFFER_BIT);
		g_pCurrentGlStates->DisableScisors();
	}

	class oCSquareLayer : public oIRenderLayer
	{
	public:
		oCSquareLayer() : oIRenderLayer(oCTStrLiteral<char>("scene")) { SetOutput(true); }
		void Render(oCRenderPipeline&, oCGfxView const& view) override
		{
			oIRenderModule& module = *oIRenderModule::GetSingleton();
			module.PrepareRender(*this, view);
			module.Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
			g_pCurrentGlStates->EnableScisors(c_iSquareX, c_iSquareY, c_iSquareSide, c_iSquareSide);
			g_pCurrentGlStates->SetClearColor(oCColor(1.f, 1.f, 1.f, 1.f));
			g_oGl.Clear(GL_COLOR_BUFFER_BIT);
			g_pCurrentGlStates->DisableScisors();
		}
	};

	// One raw pass: a program of `reads` taps over `samplers` textures (taps
	// alternate between them), a framebuffer and its colour texture.
	struct oSRawPass
	{
		GLuint m_uProgram = 0;
		GLuint m_uFramebuffer = 0;
		GLuint m_uColor = 0;
		GLuint m_uDepth = 0;
		unsigned m_uW = 0, m_uH = 0;
		GLint m_iOffsets = -1;
	};

	oSRawPass oMakePass(unsigned w, unsigned h, unsigned reads, unsigned samplers, bool depth)
	{
		oSRawPass pass;
		pass.m_uW = w;
		pass.m_uH = h;
		pass.m_uColor = oGlBenchTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
		if (depth)
			pass.m_uDepth = oGlBenchTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h);
		g_oGl.GenFramebuffers(1, &pass.m_uFramebuffer);
		g_oGl.BindFramebuffer(GL_FRAMEBUFFER, pass.m_uFramebuffer);
		g_oGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass.m_uColor, 0);
		if (depth)
			g_oGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, pass.m_uDepth, 0);
		g_oGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
		if (reads)
		{
			pass.m_uProgram = oGlBenchLinkTaps(reads, samplers);
			g_oGl.UseProgram(pass.m_uProgram);
			float offsets[16][4] = {};
			for (unsigned i = 0; i < 16; ++i)
				offsets[i][0] = (float(i % 4) - 1.5f) / float(w), offsets[i][1] = (float(i / 4) - 1.5f) / float(h);
			g_oGl.Uniform4fv(g_oGl.GetUniformLocation(pass.m_uProgram, "offsets"), 16, &offsets[0][0]);
			for (unsigned s = 0; s < samplers; ++s)
				g_oGl.Uniform1i(g_oGl.GetUniformLocation(pass.m_uProgram, ("t" + std::to_string(s)).c_str()), GLint(s));
			g_oGl.UseProgram(0);
		}
		return pass;
	}

	struct oSPipelineBenchWorld
	{
		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oCGlslRenderModule* m_pModule = nullptr;

		oSPipelineBenchWorld()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			m_pModule = m_oGl.m_pModule;
			// The engine: the view's output is a target of its own, as the
			// window's would be.
			m_pOutput = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			m_pOutput->Lock();
			m_pOutput->Create(oCUInt2(c_uW, c_uH));
			m_pOutput->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			m_pOutput->Unlock();
			m_oView.SetSize(oCUInt2(c_uW, c_uH));
			m_oView.SetRenderTarget(m_pOutput.Get());
			oCRenderPipeline& pipeline = m_oView.GrabPipeline();
			pipeline.AddLayer(*new oCSquareLayer);
			pipeline.CreateBloomPostFxGraph(m_oView);
			pipeline._ComputeLayersOrdering();

			// The bound.
			unsigned const qw = c_uW / 4, qh = c_uH / 4;
			m_aRaw.push_back(oMakePass(c_uW, c_uH, 0, 0, true)); // the scene
			m_aRaw.push_back(oMakePass(qw, qh, 16, 1, false));   // down filter
			m_aRaw.push_back(oMakePass(qw, qh, 1, 1, false));    // bright pass
			for (unsigned i = 0; i < 4; ++i)
				m_aRaw.push_back(oMakePass(qw, qh, 9, 1, false)); // blurs
			m_aRaw.push_back(oMakePass(c_uW, c_uH, 2, 2, false)); // combine
			oGlBenchQuad(m_uVao, m_uVbo);
			for (oSRawPass const& pass : m_aRaw)
				m_bReady = m_bReady && (pass.m_uProgram || pass.m_uDepth);
			g_pCurrentGlStates->Init();
			_MakeShadowScene();
		}

		// A grid 4 m in front of a spot light looking down -Z, wider than its
		// cone, and the light's shadow layer.
		void _MakeShadowScene()
		{
			constexpr unsigned c_uSide = 250;
			m_pGrid = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
			m_pGrid->Lock();
			oSTriangleMesh& mesh = m_pGrid->GrabMeshes().GrabSingle();
			oCTVector<oSVertex>& v = mesh.SetVertexCount(c_uSide * c_uSide);
			for (unsigned y = 0; y < c_uSide; ++y)
				for (unsigned x = 0; x < c_uSide; ++x)
				{
					oSVertex& vertex = v[y * c_uSide + x];
					vertex.m_v3Position = oCVec3(6.f * float(x) / float(c_uSide - 1) - 3.f, 6.f * float(y) / float(c_uSide - 1) - 3.f, -4.f);
					vertex.m_v3Normal = oCVec3(0.f, 0.f, 1.f);
				}
			oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2 * (c_uSide - 1) * (c_uSide - 1));
			unsigned n = 0;
			for (unsigned y = 0; y + 1 < c_uSide; ++y)
				for (unsigned x = 0; x + 1 < c_uSide; ++x)
				{
					unsigned const i = y * c_uSide + x;
					t[n++] = oSTriangle(i, i + 1, i + 1 + c_uSide);
					t[n++] = oSTriangle(i + 1 + c_uSide, i + c_uSide, i);
				}
			m_pGrid->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			m_pGrid->Unlock();
			m_pCasterMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_oCaster.m_pMeshBuffer = m_pGrid.Get();
			m_oCaster.m_pGeometry = m_pGrid.Get();
			m_oCaster.m_pMaterial = m_pCasterMaterial.Get();

			m_oRecord.m_uType = oSRenderLightType::Spot;
			m_oRecord.m_v3Direction = oCVec3(0.f, 0.f, -1.f);
			m_oRecord.m_fConeAngle = 0.5f;
			m_oRecord.m_fMaxDistance = 10.f;
			m_pShadow = new oCShadowRenderLayer;
			m_pShadow->CreateShadow(1024, oCShadowRenderLayerSpecs{});
			m_pShadow->m_pRenderLight = &m_oRecord;

			std::string const vertex = "#version 330 core\nin vec3 position;\nuniform mat4 viewProj;\n"
									   "void main() { gl_Position = viewProj * vec4(position, 1.0); }\n";
			std::string const pixel = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";
			m_uDepthProgram = oGlBenchLink(vertex, pixel, "position");
			m_bReady = m_bReady && m_uDepthProgram;
			m_iViewProj = g_oGl.GetUniformLocation(m_uDepthProgram, "viewProj");
			oCGlMeshBuffer& gl = *static_cast<oCGlMeshBuffer*>(m_pGrid->m_pApiData);
			g_oGl.GenVertexArrays(1, &m_uGridVao);
			g_oGl.BindVertexArray(m_uGridVao);
			// The list the install made: 16-bit, or 32-bit for a large mesh.
			m_bIndices16 = gl.m_oIndices16.HasStore();
			g_oGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_bIndices16 ? gl.m_oIndices16.GetName() : gl.m_oIndices32.GetName());
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, gl.m_oBase.GetName());
			g_oGl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(sizeof(oCGlMeshBuffer::VertexBase)), nullptr);
			g_oGl.EnableVertexAttribArray(0);
			g_oGl.BindVertexArray(0);
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
			m_uGridIndices = GLsizei(3 * t.GetLength());
			g_pCurrentGlStates->Init();
		}

		// The shadow layer's frame as a view layer drives it: the matrices,
		// the caster, the depth map.
		void ShadowFrame()
		{
			m_pShadow->Update(m_oView.GrabPipeline(), m_oView);
			m_pShadow->AddObject(m_oCaster);
			m_pShadow->Render(m_oView.GrabPipeline(), m_oView);
			m_pShadow->PostRender(m_oView.GrabPipeline(), m_oView);
		}

		// The same map drawn by hand: its framebuffer, a depth clear, the
		// pass's face culling and depth offset, one indexed draw (the state
		// record is read back after the run).
		void RawDepthFrame()
		{
			oCRenderTarget& target = *m_pShadow->GetRenderTarget();
			oCShadowRenderPass const& pass = m_pShadow->GetPass();
			g_oGl.BindFramebuffer(GL_FRAMEBUFFER, target.m_uFramebuffer);
			g_oGl.Viewport(0, 0, GLsizei(target.GetWidth()), GLsizei(target.GetHeight()));
			g_oGl.DepthMask(GL_TRUE);
			g_oGl.ClearDepth(1.0);
			g_oGl.Clear(GL_DEPTH_BUFFER_BIT);
			g_oGl.Enable(GL_DEPTH_TEST);
			g_oGl.DepthFunc(GL_LEQUAL);
			g_oGl.Enable(GL_CULL_FACE);
			g_oGl.CullFace(m_pShadow->GetSurface().m_bFrontFaceCulling ? GL_FRONT : GL_BACK);
			g_oGl.Enable(GL_POLYGON_OFFSET_FILL);
			g_oGl.PolygonOffset(pass.m_oStates.m_fPolygonOffsetFactor, pass.m_oStates.m_fPolygonOffsetUnits);
			g_oGl.UseProgram(m_uDepthProgram);
			g_oGl.UniformMatrix4fv(m_iViewProj, 1, GL_FALSE, &pass.m_oContext.m_m4ViewProjection.m_af[0][0]);
			g_oGl.BindVertexArray(m_uGridVao);
			g_oGl.DrawElements(GL_TRIANGLES, m_uGridIndices, m_bIndices16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
			g_oGl.BindVertexArray(0);
			g_oGl.UseProgram(0);
			g_oGl.Disable(GL_POLYGON_OFFSET_FILL);
		}

		// The share of the map's texels something was drawn into (depth
		// below 1).
		double MapCoverage()
		{
			oCTexture* depth = m_pShadow->GetSurface().m_pDepthTexture.Get();
			oCGlTexture const* gl = depth ? static_cast<oCGlTexture const*>(depth->m_pApiData) : nullptr;
			if (!gl)
				return 0.0;
			std::vector<float> values(size_t(gl->m_uWidth) * gl->m_uHeight, 1.f);
			gl->Bind();
			g_oGl.GetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			g_pCurrentGlStates->Init();
			size_t drawn = 0;
			for (float v : values)
				drawn += v < 1.f ? 1 : 0;
			return values.empty() ? 0.0 : double(drawn) / double(values.size());
		}
		~oSPipelineBenchWorld()
		{
			if (m_pModule)
			{
				for (oSRawPass& pass : m_aRaw)
				{
					g_oGl.DeleteProgram(pass.m_uProgram);
					g_oGl.DeleteFramebuffers(1, &pass.m_uFramebuffer);
					g_oGl.DeleteTextures(1, &pass.m_uColor);
					if (pass.m_uDepth)
						g_oGl.DeleteTextures(1, &pass.m_uDepth);
				}
				g_oGl.DeleteBuffers(1, &m_uVbo);
				g_oGl.DeleteVertexArrays(1, &m_uVao);
				g_oGl.DeleteVertexArrays(1, &m_uGridVao);
				g_oGl.DeleteProgram(m_uDepthProgram);
				delete m_pShadow;
				m_oCaster = oCDrawPrimitiveEx();
				m_pCasterMaterial.Clear();
				m_pGrid.Clear();
				m_pModule->SetRenderTarget(nullptr);
				m_oView.SetRenderTarget(nullptr);
				m_oView.GrabPipeline().ClearLayers();
				m_pOutput.Clear();
			}
			m_oGl.Close();
		}

		// The bound's frame: each pass reads the one before it (the combine the
		// scene and the last blur), through the state record like the engine.
		void RawFrame()
		{
			oCGlStates& gl = *g_pCurrentGlStates;
			gl.BindFramebuffer(m_aRaw[0].m_uFramebuffer);
			gl.SetViewport(0, 0, int(c_uW), int(c_uH));
			gl.SetDepthWrite(true);
			oDrawSquareScene();
			gl.SetDepthWrite(false);
			gl.SetZTest(0);
			g_oGl.BindVertexArray(m_uVao);
			for (unsigned i = 1; i < m_aRaw.size(); ++i)
			{
				oSRawPass const& pass = m_aRaw[i];
				gl.BindFramebuffer(pass.m_uFramebuffer);
				gl.SetViewport(0, 0, int(pass.m_uW), int(pass.m_uH));
				g_oGl.UseProgram(pass.m_uProgram);
				g_oGl.ActiveTexture(GL_TEXTURE0);
				g_oGl.BindTexture(GL_TEXTURE_2D, i + 1 == m_aRaw.size() ? m_aRaw[0].m_uColor : m_aRaw[i - 1].m_uColor);
				if (i + 1 == m_aRaw.size())
				{
					g_oGl.ActiveTexture(GL_TEXTURE1);
					g_oGl.BindTexture(GL_TEXTURE_2D, m_aRaw[i - 1].m_uColor);
				}
				g_oGl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
			}
			g_oGl.BindVertexArray(0);
			g_oGl.UseProgram(0);
			// Leave the state record as it found the units.
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			g_oGl.ActiveTexture(GL_TEXTURE0);
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			g_pCurrentGlStates->Init();
		}

		oCGfxView m_oView;
		oCTResourcePtr<oCRenderTarget> m_pOutput;
		std::vector<oSRawPass> m_aRaw;
		GLuint m_uVao = 0, m_uVbo = 0;

		oCTResourcePtr<oCMeshBuffer> m_pGrid;
		oCTResourcePtr<oCMaterial> m_pCasterMaterial;
		oCDrawPrimitiveEx m_oCaster;
		oCRenderLight m_oRecord;
		oCShadowRenderLayer* m_pShadow = nullptr;
		GLuint m_uDepthProgram = 0, m_uGridVao = 0;
		GLint m_iViewProj = -1;
		GLsizei m_uGridIndices = 0;
		bool m_bIndices16 = true;
	};

	oSPipelineBenchWorld& World()
	{
		static oSPipelineBenchWorld s_oWorld;
		return s_oWorld;
	}

	void FrameCounters(benchmark::State& state)
	{
		double const frames = double(state.iterations());
		double const draws = double(g_oGl.GetCount(oCGlFunctions::eDrawArrays) + g_oGl.GetCount(oCGlFunctions::eDrawElements));
		double const calls = double(g_oGl.GetTotalCount()) - double(g_oGl.GetCount(oCGlFunctions::eFinish));
		state.counters["drawsPerFrame"] = draws / frames;
		state.counters["glCallsPerFrame"] = calls / frames;
		state.counters["glCallsPerDraw"] = draws > 0 ? (calls - draws) / draws : 0.0;
	}
} // namespace

static void BM_PipelineSceneAndBloom1280x720(benchmark::State& state)
{
	oSPipelineBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or a program does not build");
	oCRenderPipeline& pipeline = world.m_oView.GrabPipeline();
	// The first frames build the variants and the framebuffers.
	for (unsigned i = 0; i < 3; ++i)
		pipeline.Render(world.m_oView);
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		pipeline.Render(world.m_oView);
		g_oGl.Finish();
	}
	FrameCounters(state);
}
BENCHMARK(BM_PipelineSceneAndBloom1280x720)->Unit(benchmark::kMillisecond);

static void BM_FillRateBoundSceneAndBloom1280x720(benchmark::State& state)
{
	oSPipelineBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or a program does not build");
	for (unsigned i = 0; i < 3; ++i)
		world.RawFrame();
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		world.RawFrame();
		g_oGl.Finish();
	}
	FrameCounters(state);
}
BENCHMARK(BM_FillRateBoundSceneAndBloom1280x720)->Unit(benchmark::kMillisecond);

static void BM_ShadowPassSpotOverGrid(benchmark::State& state)
{
	oSPipelineBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or a program does not build");
	for (unsigned i = 0; i < 3; ++i)
		world.ShadowFrame();
	g_oGl.Finish();
	state.counters["mapCoverage"] = world.MapCoverage();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		world.ShadowFrame();
		g_oGl.Finish();
	}
	FrameCounters(state);
}
BENCHMARK(BM_ShadowPassSpotOverGrid)->Unit(benchmark::kMillisecond);

static void BM_RawDepthOnlyDrawOfTheGrid(benchmark::State& state)
{
	oSPipelineBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or a program does not build");
	// The pass's matrices and offsets first.
	world.ShadowFrame();
	for (unsigned i = 0; i < 3; ++i)
		world.RawDepthFrame();
	g_oGl.Finish();
	state.counters["mapCoverage"] = world.MapCoverage();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		world.RawDepthFrame();
		g_oGl.Finish();
	}
	FrameCounters(state);
	g_pCurrentGlStates->Init();
}
BENCHMARK(BM_RawDepthOnlyDrawOfTheGrid)->Unit(benchmark::kMillisecond);
