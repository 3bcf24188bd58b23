// The game pipeline's post chain on Mesa llvmpipe (SDL's offscreen driver):
// its lit frame (a half-float clear of the lighting pass) through the
// distortion copy (16-bit fixed point), the bloom bloc (the bright pass at
// 540 lines, two halvings, six blurs, two combines), the depth-of-field
// copy, the colour pass (glow, saturation, a 256 x 16 table, an exponent)
// and the copy into an RGBA8 output, beside the same passes written against
// GL directly in the same program: each a full-screen quad of the pass's
// size and format with the pass's texture reads (1 per copy and for the
// bright pass, 4 per halving, 2 c - 1 per blur of c linear taps, 2 per
// combine, 4 for the colour pass) out of targets of the same sizes and
// formats. Only the chain's own layers are drawn (the scene's have nothing
// to draw here). Args: output width, height, the bloom kernel setting (25
// is the first level's, 2 the default).
//
// Measured on one pinned core before the chain was the game pipeline's
// (bloom and colour pass alone; medians of 7, three runs, load average 8-22
// on the shared machine, spread 3-16 %): at 640 x 360 the chain took 1.12
// to 1.37 times the bound with kernel 25 (324-388 ms against 241-329 ms) and
// 1.34 to 1.44 times with kernel 2 (88-127 ms against 61-95 ms); 1280 x 720
// 1.34 times and 1920 x 1080 1.24 times with kernel 25. The rest is the
// shaders' own work (the blur's loop over a uniform count and its
// normalisation, the colour pass's table and exponent), not the calls.
//
//   SDL_VIDEODRIVER=offscreen taskset -c 3 BenchPostChain --benchmark_repetitions=7
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GlBenchContext.h"
#include "GlBenchPasses.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlStates.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Shaders/oShaderParam.h"
#include "Basis/oCamera.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/PostFx/oBloomRenderBloc.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	// The square of the frame, in the chain and in the bound alike.
	void oDrawFrame(unsigned w, unsigned h)
	{
		g_pCurrentGlStates->SetClearColor(oCColor(0.05f, 0.05f, 0.08f, 1.f));
		g_oGl.Clear(GL_COLOR_BUFFER_BIT);
		g_pCurrentGlStates->EnableScisors(int(w * 3 / 8), int(h * 3 / 8), int(w / 8), int(h / 8));
		g_pCurrentGlStates->SetClearColor(oCColor(4.f, 3.f, 1.5f, 1.f));
		g_oGl.Clear(GL_COLOR_BUFFER_BIT);
		g_pCurrentGlStates->DisableScisors();
	}

	class oCPostSettings : public oIRenderPipelineSettingsOwner
	{
	public:
		oCPostSettings()
		{
			m_apSettings.AddCopy(&m_oBloom);
			m_apSettings.AddCopy(&m_oGrading);
			m_apSettings.AddCopy(&m_oGamma);
			m_oUser.SetSource(this);
		}
		oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }
		oCBloomRenderBlocSettings m_oBloom;
		oCColorGradingSettings m_oGrading;
		oCGammaRenderSettings m_oGamma;
		oCTVector<oIRenderPipelineSettings*> m_apSettings;
		oCRenderPipelineSettingsUser m_oUser;
	};

	// One bare pass: its program, framebuffer and colour texture, and the
	// textures it reads.
	struct oSRawPass
	{
		GLuint m_uProgram = 0, m_uFramebuffer = 0, m_uColor = 0;
		unsigned m_uW = 0, m_uH = 0;
		std::vector<GLuint> m_auInputs;
	};

	// One output size and kernel: the engine's chain on its view, and the
	// bound's passes.
	struct oSChainWorld
	{
		oSChainWorld(unsigned w, unsigned h, unsigned kernel) : m_uW(w), m_uH(h)
		{
			m_pOutput = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			m_pOutput->Lock();
			m_pOutput->Create(oCUInt2(w, h));
			m_pOutput->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			m_pOutput->Unlock();
			m_oView.SetSize(oCUInt2(w, h));
			m_oView.SetRenderTarget(m_pOutput.Get());
			m_pPipeline = oK7SetupRenderPipeline(m_oView, 0);
			m_pPipeline->Init();
			// The lit frame: the lighting pass switched off clears to the frame's colour.
			m_pPipeline->GetLightingFxLayer()->SetClearColor(oCColor(0.05f, 0.05f, 0.08f, 1.f));
			m_pPipeline->GetLightingFxLayer()->SetEnabled(false);
			m_pPipeline->_ComputeLayersOrdering();
			bool post = false;
			for (oIRenderLayer* layer : m_pPipeline->GetOrderedLayers())
			{
				post = post || layer == m_pPipeline->GetLightingFxLayer();
				if (post && layer != m_pPipeline->GetTransparentLayer())
					m_apChain.push_back(layer);
			}
			m_oSettings.m_oBloom.m_uKernelSize = kernel;
			m_oSettings.m_oBloom.m_fGlowMix = 0.8f;
			m_oSettings.m_oGamma.m_fGamma = 0.7f;
			m_oSettings.m_oUser.ApplyToPipeline(*m_pPipeline, true);
			m_oSettings.m_oUser.SetIntensity(1.f);
			// A table of the default's shape (the default is not cooked here).
			m_pTable = oCTexture::RequestEmpty(oCUInt2(256, 16), oCRscRequest(oCColorGradingSettings::c_uWorkingRequest));
			m_pTable->Lock();
			m_pTable->SetAllPixels(oCColor(0.5f, 0.6f, 0.7f, 1.f));
			m_pTable->Unlock();
			m_oSettings.m_oGrading.m_pWorkingTexture = m_pTable;
			m_pPipeline->Render(m_oView);
			oCBloomRenderBloc& bloom = m_pPipeline->GrabBloomBloc();
			m_bReady = bloom.GetLevelCount() == 3 && bloom.GetFilledKernelSize() == oCBloomRenderBloc::ComputeAppliedKernelSize(kernel);
			_MakeBound();
		}

		// The chain's layers only, in their order, as the pipeline's Render
		// draws them.
		void Frame()
		{
			oIRenderModule& module = *oIRenderModule::GetSingleton();
			m_pPipeline->UpdateRenderCam(m_oCamera);
			module.BeginRenderingOnView(m_oView);
			for (oIRenderLayer* layer : m_apChain)
				layer->Update(*m_pPipeline, m_oView);
			for (oIRenderLayer* layer : m_apChain)
			{
				layer->Render(*m_pPipeline, m_oView);
				layer->PostRender(*m_pPipeline, m_oView);
			}
			module.EndRenderingOnView(m_oView);
		}

		void _MakeBound()
		{
			oCBloomRenderBloc const& bloom = m_pPipeline->GrabBloomBloc();
			auto pass = [&](unsigned w, unsigned h, bool half, unsigned reads, std::vector<GLuint> inputs, std::vector<float> const* along = nullptr,
							float const* texel = nullptr) {
				oSRawPass p;
				p.m_uW = w;
				p.m_uH = h;
				p.m_uColor = half ? oGlBenchTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, w, h) : oGlBenchTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
				g_oGl.GenFramebuffers(1, &p.m_uFramebuffer);
				g_oGl.BindFramebuffer(GL_FRAMEBUFFER, p.m_uFramebuffer);
				g_oGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.m_uColor, 0);
				g_oGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
				p.m_auInputs = inputs;
				if (reads)
				{
					p.m_uProgram = oGlBenchLinkTaps(reads, unsigned(inputs.size()), along, texel);
					m_bReady = m_bReady && p.m_uProgram;
					oGlUseProgram(p.m_uProgram);
					float offsets[16][4] = {};
					for (unsigned i = 0; i < 16; ++i)
						offsets[i][0] = (float(i % 4) - 1.5f) / float(w), offsets[i][1] = (float(i / 4) - 1.5f) / float(h);
					g_oGl.Uniform4fv(g_oGl.GetUniformLocation(p.m_uProgram, "offsets"), 16, &offsets[0][0]);
					for (unsigned s = 0; s < inputs.size(); ++s)
						g_oGl.Uniform1i(g_oGl.GetUniformLocation(p.m_uProgram, ("t" + std::to_string(s)).c_str()), GLint(s));
					oGlUseProgram(0);
				}
				m_aRaw.push_back(p);
				return p.m_uColor;
			};
			GLuint const lit = pass(m_uW, m_uH, true, 0, {});
			// The distortion copy, in 16-bit fixed point.
			GLuint const frame = pass(m_uW, m_uH, true, 1, {lit});
			oCUInt2 sizes[3];
			for (unsigned level = 0; level < 3; ++level)
				sizes[level] = bloom.GetLevelLayer(level)->GetRenderTarget()->GetSize();
			GLuint levels[3];
			levels[0] = pass(sizes[0].m_uX, sizes[0].m_uY, true, 1, {frame});
			for (unsigned level = 1; level < 3; ++level)
				levels[level] = pass(sizes[level].m_uX, sizes[level].m_uY, true, 4, {levels[level - 1]});
			// The blurs read where the engine's do: the level's linear offsets
			// in texels of level 0, along x then y.
			GLuint blurred[3];
			for (unsigned level = 0; level < 3; ++level)
			{
				oCFloatArrayShaderParam const* offsets = static_cast<oCFloatArrayShaderParam const*>(
					bloom.GetHorizontalBlurLayer(level)->m_oParams._FindParam(oCGfxId("avBlurOffsets")));
				oCIntShaderParam const* count =
					static_cast<oCIntShaderParam const*>(bloom.GetHorizontalBlurLayer(level)->m_oParams._FindParam(oCGfxId("uBlurKernelCount")));
				if (!offsets || !count)
				{
					m_bReady = false;
					return;
				}
				std::vector<float> along(offsets->m_aValues.GetData(), offsets->m_aValues.GetData() + count->m_tValue);
				unsigned const taps = unsigned(2 * along.size() - 1);
				m_uTaps += 2 * taps;
				float const x[2] = {1.f / float(sizes[0].m_uX), 0.f}, y[2] = {0.f, 1.f / float(sizes[0].m_uY)};
				GLuint const h = pass(sizes[level].m_uX, sizes[level].m_uY, true, taps, {levels[level]}, &along, x);
				blurred[level] = pass(sizes[level].m_uX, sizes[level].m_uY, true, taps, {h}, &along, y);
			}
			GLuint const combine = pass(sizes[0].m_uX, sizes[0].m_uY, true, 2, {blurred[0], blurred[1]});
			GLuint const last = pass(sizes[0].m_uX, sizes[0].m_uY, true, 2, {combine, blurred[2]});
			GLuint const focused = pass(m_uW, m_uH, true, 1, {frame});
			m_uTable = oGlBenchTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 256, 16);
			GLuint const graded = pass(m_uW, m_uH, false, 4, {focused, last, m_uTable});
			pass(m_uW, m_uH, false, 1, {graded});
			oGlBenchQuad(m_uVao, m_uVbo);
			g_pCurrentGlStates->Init();
		}

		// The bound's frame, through the state record like the engine.
		void RawFrame()
		{
			oCGlStates& gl = *g_pCurrentGlStates;
			gl.BindFramebuffer(m_aRaw[0].m_uFramebuffer);
			gl.SetViewport(0, 0, int(m_uW), int(m_uH));
			oDrawFrame(m_uW, m_uH);
			gl.SetDepthWrite(false);
			gl.SetZTest(0);
			g_oGl.BindVertexArray(m_uVao);
			for (size_t i = 1; i < m_aRaw.size(); ++i)
			{
				oSRawPass const& pass = m_aRaw[i];
				gl.BindFramebuffer(pass.m_uFramebuffer);
				gl.SetViewport(0, 0, int(pass.m_uW), int(pass.m_uH));
				oGlUseProgram(pass.m_uProgram);
				for (size_t s = 0; s < pass.m_auInputs.size(); ++s)
				{
					g_oGl.ActiveTexture(GLenum(GL_TEXTURE0 + s));
					g_oGl.BindTexture(GL_TEXTURE_2D, pass.m_auInputs[s]);
				}
				g_oGl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
			}
			oGlBenchUnbind(3);
			g_pCurrentGlStates->Init();
		}

		void Release()
		{
			for (oSRawPass& pass : m_aRaw)
			{
				g_oGl.DeleteProgram(pass.m_uProgram);
				g_oGl.DeleteFramebuffers(1, &pass.m_uFramebuffer);
				g_oGl.DeleteTextures(1, &pass.m_uColor);
			}
			g_oGl.DeleteTextures(1, &m_uTable);
			g_oGl.DeleteBuffers(1, &m_uVbo);
			g_oGl.DeleteVertexArrays(1, &m_uVao);
			m_oSettings.m_oUser.ApplyToPipeline(*m_pPipeline, false);
			m_pPipeline->Destroy();
			m_oSettings.m_oGrading.m_pWorkingTexture.Clear();
			m_oView.SetRenderTarget(nullptr);
			m_oView.SetPipeline(new oCRenderPipeline);
			m_pTable.Clear();
			m_pOutput.Clear();
		}

		unsigned m_uW, m_uH;
		unsigned m_uTaps = 0;
		bool m_bReady = false;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCTResourcePtr<oCRenderTarget> m_pOutput;
		oCTResourcePtr<oCTexture> m_pTable;
		oCK7RenderPipeline* m_pPipeline = nullptr;
		std::vector<oIRenderLayer*> m_apChain;
		oCPostSettings m_oSettings;
		std::vector<oSRawPass> m_aRaw;
		GLuint m_uVao = 0, m_uVbo = 0, m_uTable = 0;
	};

	// One GL context for the whole run, a world per size and kernel.
	struct oSBench
	{
		oSBench()
		{
			m_bReady = m_oGl.Open();
			// The cooked default table, when the build cooked it (else the
			// chain reports it and grades through the table set below).
			std::error_code error;
			std::filesystem::create_directories(m_oGl.m_sRoot + "_Cooking/@shaders", error);
			std::filesystem::copy_file(TARN_RESOURCES "/_Cooking/@shaders/RGBTable16x1.png.Texture.gen",
				m_oGl.m_sRoot + "_Cooking/@shaders/RGBTable16x1.png.Texture.gen", error);
			// The pipeline's materials, source and cooked.
			std::filesystem::copy(TARN_RESOURCES "/PostFx", m_oGl.m_sRoot + "PostFx", error);
			std::filesystem::copy(TARN_RESOURCES "/_Cooking/PostFx", m_oGl.m_sRoot + "_Cooking/PostFx", error);
			g_oArchiveManager.ScanSources();
		}
		~oSBench()
		{
			for (auto& world : m_aWorlds)
				world.second->Release();
			m_aWorlds.clear();
			if (m_oGl.m_pModule)
				m_oGl.m_pModule->SetRenderTarget(nullptr);
			oCColorGradingSettings::UnloadDefaultColorGradingTexture();
			m_oGl.Close();
		}
		oSChainWorld* World(unsigned w, unsigned h, unsigned kernel)
		{
			if (!m_bReady)
				return nullptr;
			std::unique_ptr<oSChainWorld>& world = m_aWorlds[std::make_tuple(w, h, kernel)];
			if (!world)
				world = std::make_unique<oSChainWorld>(w, h, kernel);
			return world->m_bReady ? world.get() : nullptr;
		}
		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		std::map<std::tuple<unsigned, unsigned, unsigned>, std::unique_ptr<oSChainWorld>> m_aWorlds;
	};

	oSBench& Bench()
	{
		static oSBench s_oBench;
		return s_oBench;
	}

	void oCounters(benchmark::State& state, oSChainWorld const& world)
	{
		double const frames = double(state.iterations() ? state.iterations() : 1);
		state.counters["drawsPerFrame"] = double(g_oGl.GetCount(oCGlFunctions::eDrawArrays) + g_oGl.GetCount(oCGlFunctions::eDrawElements)) / frames;
		state.counters["glCallsPerFrame"] = double(g_oGl.GetTotalCount() - g_oGl.GetCount(oCGlFunctions::eFinish)) / frames;
		state.counters["blurTaps"] = double(world.m_uTaps);
	}
} // namespace

static void BM_PostChain(benchmark::State& state)
{
	oSChainWorld* world = Bench().World(unsigned(state.range(0)), unsigned(state.range(1)), unsigned(state.range(2)));
	if (!world)
		return state.SkipWithError("no GL context, or the chain or a bare pass does not build");
	// The first frames build the variants and the framebuffers.
	for (unsigned i = 0; i < 3; ++i)
		world->Frame();
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		world->Frame();
		g_oGl.Finish();
	}
	oCounters(state, *world);
}

static void BM_PostChainBareGl(benchmark::State& state)
{
	oSChainWorld* world = Bench().World(unsigned(state.range(0)), unsigned(state.range(1)), unsigned(state.range(2)));
	if (!world)
		return state.SkipWithError("no GL context, or the chain or a bare pass does not build");
	for (unsigned i = 0; i < 3; ++i)
		world->RawFrame();
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		world->RawFrame();
		g_oGl.Finish();
	}
	oCounters(state, *world);
}

// Each size with its bound right after it.
#define oPOST_CHAIN_PAIR(w, h, kernel) \
	BENCHMARK(BM_PostChain)->Unit(benchmark::kMillisecond)->Args({w, h, kernel}); \
	BENCHMARK(BM_PostChainBareGl)->Unit(benchmark::kMillisecond)->Args({w, h, kernel})
oPOST_CHAIN_PAIR(640, 360, 25);
oPOST_CHAIN_PAIR(640, 360, 2);
oPOST_CHAIN_PAIR(1280, 720, 25);
oPOST_CHAIN_PAIR(1920, 1080, 25);
