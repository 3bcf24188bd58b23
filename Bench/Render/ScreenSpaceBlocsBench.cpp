// The screen-space blocs on Mesa llvmpipe (SDL's offscreen driver), each
// over a geometry buffer filled once (a floor receding to the horizon and a
// box nearer, their normals, a grey albedo and lit colour): ambient
// occlusion with 16 samples at scale 1 and at 0.5 (with the copy to full
// size), indirect light with 4 directions of 2 taps (the game's five
// shaders), the one-pass depth of field (blur size 4) and distortion (the
// view layer with nothing to draw, then the post effect). Beside each, its
// passes as bare GL draws: the same programs (the engine's variants, their
// uniforms as the engine's last frame left them, set once), into the same
// targets, reading the same textures, one quad each. And a trivial pass
// (one read of a texture) into the bloc's last target, the unit the
// figures are also given in. The bare side does not clear the distortion
// buffer (the engine's view layer does, then draws nothing). Args: bloc,
// output width, height.
//
// Measured on one pinned core (load average 22-43 on the shared machine),
// medians of 5, two runs, at 640 x 360 (bloc against its bare passes; in
// trivial passes): occlusion 44.4 and 46.9 ms against 43.6 and 48.7 ms
// (1.02 and 0.96 times; 20-24 trivial passes), at half scale with the copy
// 18.5 and 14.5 ms against 14.8 and 20.0 ms (1.25 and 0.73; 6-9), indirect
// light 159 and 165 ms against 160 and 167 ms (0.99; 68-76), depth of field
// 18.6 and 22.3 ms against 18.9 and 21.2 ms (0.98 and 1.05; 9-10),
// distortion 3.85 and 4.83 ms against 3.87 and 4.59 ms (0.99 and 1.05;
// 1.9-2.3); spreads 2-21 %. The time is the shaders' own work on llvmpipe
// (the ray march's texture reads above all), not the engine's calls.
//
//   SDL_VIDEODRIVER=offscreen taskset -c 3 BenchScreenSpaceBlocs --benchmark_repetitions=7
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Basis/oCamera.h"
#include "GlBenchContext.h"
#include "GlBenchPasses.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlsl.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/PostFx/oDistortRenderBloc.h"
#include "Render/PostFx/oDof2RenderBloc.h"
#include "Render/PostFx/oSsaoRenderBloc.h"
#include "Render/PostFx/oSsgiRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"

namespace
{
	enum EBloc
	{
		eSsaoFull,
		eSsaoHalf,
		eSsgi,
		eDof,
		eDistort,
	};

	GLuint oGlName(oCTexture const* texture)
	{
		oCGlTexture const* gl = texture ? static_cast<oCGlTexture const*>(texture->m_pApiData) : nullptr;
		return gl ? gl->m_uName : 0;
	}

	oCResourceRef oShaderRef(char const* name) { return oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStr<char>(name)); }

	// One engine pass drawn bare: its program, framebuffer, size and the
	// textures on their units.
	struct oSBarePass
	{
		GLuint m_uProgram = 0, m_uFramebuffer = 0;
		unsigned m_uW = 0, m_uH = 0;
		GLint m_iPosition = -1;
		std::vector<std::pair<GLint, GLuint>> m_aTextures;
	};

	// One bloc at one size: the pipeline with the geometry buffer and the
	// bloc's layers, the bare passes, the trivial pass.
	struct oSBlocWorld
	{
		oSBlocWorld(EBloc bloc, unsigned w, unsigned h) : m_eBloc(bloc), m_uW(w), m_uH(h)
		{
			m_oView.SetSize(oCUInt2(w, h));
			m_oCamera.SetPosition(oCVec3(0.f, 1.f, 0.f));
			m_oCamera.SetLookAt(oCVec3(0.f, -0.6f, -4.f));
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			m_pBase = new oCViewRenderLayer;
			m_pBase->SetName(oCTStrLiteral<char>("Base Layer"));
			m_oPipeline.AddLayer(*m_pBase);
			oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F};
			oCRenderTarget* base = m_pBase->CreateColorsAndDepthRt(m_oView, formats, 3);
			m_bReady = base && base->InstallResource();
			if (!m_bReady)
				return;
			oCTResourcePtr<oCTexture> const depth(base->GetDepth());
			oIRenderLayer* last = nullptr;
			switch (bloc)
			{
			case eSsaoFull:
			case eSsaoHalf:
			{
				oCSsaoRenderBlocInitParam param{depth};
				param.m_pInputMap1 = base->GetColor(2);
				param.m_bUseInputMap1 = true;
				param.m_fScale = bloc == eSsaoHalf ? 0.5f : 1.f;
				param.m_bCreateCopyLayer = bloc == eSsaoHalf;
				last = m_oSsao.CreateLayers(m_oView, m_oPipeline, *m_pBase, param);
				m_oSsao.Init();
				oCSsaoRenderBlocSettings settings;
				settings.m_uKernelCount = 16;
				settings.m_fRadius = 0.5f;
				m_oSsao.ApplySettings(settings);
				m_pBloc = &m_oSsao;
				break;
			}
			case eSsgi:
			{
				oCSsgiRenderBlocInitParam param{depth};
				param.m_pInputMap1 = base->GetColor(2);
				param.m_pInputMap2 = base->GetColor(0);
				param.m_pInputMap3 = base->GetColor(0);
				param.m_oRayShader = oShaderRef("K7_SsgiRayFx_RawN.px.ot");
				param.m_oTemporalFilterShader = oShaderRef("K7_SsgiTemporalFilteringFx_RawN.px.ot");
				param.m_oHistoryShader = oShaderRef("K7_History.px.ot");
				param.m_oBlurShader = oShaderRef("K7_EdgeAware_Directional_Gaussian_Blur.px.ot");
				param.m_oFinalBlurShader = oShaderRef("K7_SsgiBlurFx_RawN.px.ot");
				last = m_oSsgi.CreateLayers(m_oView, m_oPipeline, *m_pBase, param, 1.f);
				m_oSsgi.Init();
				oCSsgiRenderBlocSettings settings;
				settings.m_uKernelCount = 4;
				settings.m_uTapsPerRay = 2;
				settings.m_fPower = 1.f;
				settings.m_v2RadiusMinMax = oCVec2(0.1f, 1.5f);
				settings.m_uBlurKernelSize = 4;
				m_oSsgi.ApplySettings(settings);
				m_pBloc = &m_oSsgi;
				break;
			}
			case eDof:
			{
				last = m_oDof.CreateLayers(m_oView, m_oPipeline, *m_pBase, depth, oSTexturePixelFormat::RGBA12);
				m_oDof.Init();
				oCDof2RenderBlocSettings settings;
				settings.m_fFarSharpPlaneZ = 5.f;
				settings.m_fFarBlurryPlaneZ = 12.f;
				settings.m_fMaxBlurSize = 4.f;
				m_oDof.ApplySettings(settings);
				m_pBloc = &m_oDof;
				break;
			}
			case eDistort:
				last = m_oDistort.CreateLayers(m_oView, m_oPipeline, *m_pBase, oSTexturePixelFormat::RGBA12);
				m_oDistort.SetRenderCamera(&m_oCamera);
				m_oDistort.SetCullingCamera(&m_oCamera);
				m_oDistort.Init();
				m_pBloc = &m_oDistort;
				break;
			}
			m_bReady = last != nullptr;
			if (!m_bReady)
				return;
			last->SetOutput(true);
			m_oPipeline._ComputeLayersOrdering();
			for (oIRenderLayer* layer : m_oPipeline.GetOrderedLayers())
				if (layer != m_pBase)
					m_apChain.push_back(layer);
			// Installs every target and builds every variant.
			for (unsigned i = 0; i < 3; ++i)
				Frame();
			g_oGl.Finish();
			_FillBase(*base);
			Frame();
			g_oGl.Finish();
			_MakeBare(*last);
		}

		// The bloc's layers only, in their order, as the pipeline draws them.
		void Frame()
		{
			oIRenderModule& module = *oIRenderModule::GetSingleton();
			m_pBloc->Update(m_oCamera);
			module.BeginRenderingOnView(m_oView);
			for (oIRenderLayer* layer : m_apChain)
				layer->Update(m_oPipeline, m_oView);
			for (oIRenderLayer* layer : m_apChain)
			{
				layer->Render(m_oPipeline, m_oView);
				layer->PostRender(m_oPipeline, m_oView);
			}
			module.EndRenderingOnView(m_oView);
		}

		// A floor from 0.9 at the bottom to the far plane at the horizon, a
		// box at 0.93 in the middle; normals up and towards the eye.
		void _FillBase(oCRenderTarget const& base)
		{
			std::string const pixel = "#version 330 core\nin vec2 uv;\nlayout(location = 0) out vec4 albedo;\nlayout(location = 1) out vec4 lit;\n"
									  "layout(location = 2) out vec4 normal;\nvoid main() {\n"
									  " bool box = abs(uv.x - 0.5) < 0.15 && abs(uv.y - 0.4) < 0.15;\n"
									  " gl_FragDepth = box ? 0.93 : (uv.y > 0.7 ? 1.0 : mix(0.9, 0.999, uv.y / 0.7));\n"
									  " albedo = vec4(0.6, 0.6, 0.6, 1.0);\n lit = vec4(0.5, 0.45, 0.4, 1.0);\n"
									  " normal = box ? vec4(0.5, 0.5, 1.0, 1.0) : vec4(0.5, 1.0, 0.5, 1.0);\n}\n";
			GLuint const program = oGlBenchLink(oGlBenchQuadVertex(), pixel);
			m_bReady = program && base.m_uFramebuffer;
			if (!m_bReady)
				return;
			oGlBenchQuad(m_uVao, m_uVbo);
			g_oGl.BindFramebuffer(GL_FRAMEBUFFER, base.m_uFramebuffer);
			GLenum const buffers[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
			g_oGl.DrawBuffers(3, buffers);
			g_oGl.Viewport(0, 0, GLsizei(base.GetWidth()), GLsizei(base.GetHeight()));
			g_oGl.Enable(GL_DEPTH_TEST);
			g_oGl.DepthFunc(GL_ALWAYS);
			g_oGl.DepthMask(GL_TRUE);
			g_oGl.Disable(GL_BLEND);
			oGlUseProgram(program);
			g_oGl.BindVertexArray(m_uVao);
			g_oGl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
			g_oGl.BindVertexArray(0);
			oGlUseProgram(0);
			g_oGl.DeleteProgram(program);
			g_pCurrentGlStates->Init();
		}

		// Per layer: the variant's program, each sampler's texture from the
		// layer's parameters (then the global ones) on the unit the engine
		// gave it. The trivial pass reads the base colour into the last target.
		void _MakeBare(oIRenderLayer& last)
		{
			for (oIRenderLayer* layer : m_apChain)
			{
				oCPostFxRenderLayer* fx = dynamic_cast<oCPostFxRenderLayer*>(layer);
				oCRenderTarget const* target = layer->GetRenderTarget();
				if (!fx || !target || !fx->IsEnabled())
					continue; // the distortion's view layer: nothing in it to draw
				oSBarePass pass;
				pass.m_uFramebuffer = target->m_uFramebuffer;
				pass.m_uW = target->GetWidth();
				pass.m_uH = target->GetHeight();
				oCShader* shader = fx->GetMaterial() ? fx->GetMaterial()->GetShader().Get() : nullptr;
				if (shader)
					for (oCShader::oSVariantEntry const& entry : shader->GetVariants())
						if (oGlslShaderInfo const* info = entry.m_pVariant ? oGlslShaderInfo::Of(*entry.m_pVariant) : nullptr)
							if (info->m_uProgram)
								pass.m_uProgram = info->m_uProgram;
				if (!pass.m_uProgram || !pass.m_uFramebuffer)
				{
					m_bReady = false;
					return;
				}
				pass.m_iPosition = g_oGl.GetAttribLocation(pass.m_uProgram, "position");
				GLint count = 0;
				g_oGl.GetProgramiv(pass.m_uProgram, GL_ACTIVE_UNIFORMS, &count);
				for (GLint i = 0; i < count; ++i)
				{
					char name[256];
					GLsizei length = 0;
					GLint size = 0;
					GLenum type = 0;
					g_oGl.GetActiveUniform(pass.m_uProgram, GLuint(i), GLsizei(sizeof name), &length, &size, &type, name);
					if (type != GL_SAMPLER_2D)
						continue;
					oCGfxId const id{oCTStr<char>(name)};
					oIShaderParam const* param = fx->m_oParams._FindParam(id);
					if (!param)
						param = oCMaterial::ms_oGlobalParams._FindParam(id);
					oCTextureShaderParam const* texture = dynamic_cast<oCTextureShaderParam const*>(param);
					GLint unit = 0;
					g_oGl.GetUniformiv(pass.m_uProgram, g_oGl.GetUniformLocation(pass.m_uProgram, name), &unit);
					pass.m_aTextures.emplace_back(unit, texture ? oGlName(texture->m_tValue.Get()) : 0);
				}
				m_aBare.push_back(pass);
			}
			m_oTrivial.m_uProgram = oGlBenchLinkTaps(1, 1);
			m_oTrivial.m_uFramebuffer = last.GetRenderTarget()->m_uFramebuffer;
			m_oTrivial.m_uW = last.GetRenderTarget()->GetWidth();
			m_oTrivial.m_uH = last.GetRenderTarget()->GetHeight();
			m_oTrivial.m_iPosition = 0;
			m_oTrivial.m_aTextures.emplace_back(0, oGlName(m_pBase->GetRenderTarget()->GetColor(0).Get()));
			m_bReady = m_bReady && m_oTrivial.m_uProgram && !m_aBare.empty();
			oGlUseProgram(m_oTrivial.m_uProgram);
			g_oGl.Uniform1i(g_oGl.GetUniformLocation(m_oTrivial.m_uProgram, "t0"), 0);
			oGlUseProgram(0);
		}

		void _DrawBare(oSBarePass const& pass)
		{
			oCGlStates& gl = *g_pCurrentGlStates;
			gl.BindFramebuffer(pass.m_uFramebuffer);
			gl.SetViewport(0, 0, int(pass.m_uW), int(pass.m_uH));
			oGlUseProgram(pass.m_uProgram);
			for (auto const& [unit, name] : pass.m_aTextures)
			{
				g_oGl.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
				g_oGl.BindTexture(GL_TEXTURE_2D, name);
			}
			// The quad's corners on the program's position attribute.
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, m_uVbo);
			g_oGl.VertexAttribPointer(GLuint(pass.m_iPosition), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
			g_oGl.EnableVertexAttribArray(GLuint(pass.m_iPosition));
			g_oGl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		}

		void BareFrame()
		{
			g_pCurrentGlStates->SetDepthWrite(false);
			g_pCurrentGlStates->SetZTest(0);
			g_oGl.BindVertexArray(m_uVao);
			for (oSBarePass const& pass : m_aBare)
				_DrawBare(pass);
			_Unbind();
		}

		void TrivialFrame()
		{
			g_pCurrentGlStates->SetDepthWrite(false);
			g_pCurrentGlStates->SetZTest(0);
			g_oGl.BindVertexArray(m_uVao);
			_DrawBare(m_oTrivial);
			_Unbind();
		}

		void _Unbind()
		{
			oGlBenchUnbind(8);
			g_pCurrentGlStates->Init();
		}

		void Release()
		{
			if (m_oTrivial.m_uProgram)
				g_oGl.DeleteProgram(m_oTrivial.m_uProgram);
			g_oGl.DeleteBuffers(1, &m_uVbo);
			g_oGl.DeleteVertexArrays(1, &m_uVao);
			if (m_pBloc)
				m_pBloc->Destroy();
			m_oPipeline.ClearLayers();
		}

		EBloc m_eBloc;
		unsigned m_uW, m_uH;
		bool m_bReady = false;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCRenderPipeline m_oPipeline;
		oCViewRenderLayer* m_pBase = nullptr;
		oCSsaoRenderBloc m_oSsao;
		oCSsgiRenderBloc m_oSsgi;
		oCDof2RenderBloc m_oDof;
		oCDistortRenderBloc m_oDistort;
		oIRenderPipelineBloc* m_pBloc = nullptr;
		std::vector<oIRenderLayer*> m_apChain;
		std::vector<oSBarePass> m_aBare;
		oSBarePass m_oTrivial;
		GLuint m_uVao = 0, m_uVbo = 0;
	};

	// One GL context for the whole run, a world per bloc and size.
	struct oSBench
	{
		oSBench()
		{
			m_bReady = m_oGl.Open();
			// The blue-noise tile as the build cooked it.
			std::error_code error;
			std::filesystem::create_directories(m_oGl.m_sRoot + "_Cooking/@shaders", error);
			std::filesystem::copy_file(TARN_RESOURCES "/_Cooking/@shaders/HDR_L_0.png.Texture.gen",
				m_oGl.m_sRoot + "_Cooking/@shaders/HDR_L_0.png.Texture.gen", error);
		}
		~oSBench()
		{
			for (auto& world : m_aWorlds)
				world.second->Release();
			m_aWorlds.clear();
			if (m_oGl.m_pModule)
				m_oGl.m_pModule->SetRenderTarget(nullptr);
			// The shaders hold their variants: they go first.
			g_oMaterialLibrary.Clear();
			g_oShaderLibrary.Clear();
			m_oGl.Close();
		}
		oSBlocWorld* World(benchmark::State const& state)
		{
			if (!m_bReady)
				return nullptr;
			auto const key = std::make_tuple(EBloc(state.range(0)), unsigned(state.range(1)), unsigned(state.range(2)));
			std::unique_ptr<oSBlocWorld>& world = m_aWorlds[key];
			if (!world)
				world = std::make_unique<oSBlocWorld>(std::get<0>(key), std::get<1>(key), std::get<2>(key));
			return world->m_bReady ? world.get() : nullptr;
		}
		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		std::map<std::tuple<EBloc, unsigned, unsigned>, std::unique_ptr<oSBlocWorld>> m_aWorlds;
	};

	oSBench& Bench()
	{
		static oSBench s_oBench;
		return s_oBench;
	}

	template <class F>
	void oRun(benchmark::State& state, F&& frame)
	{
		oSBlocWorld* world = Bench().World(state);
		if (!world)
			return state.SkipWithError("no GL context, or the bloc or a bare pass does not build");
		for (unsigned i = 0; i < 3; ++i)
			frame(*world);
		g_oGl.Finish();
		g_oGl.ResetCounts();
		for (auto _ : state)
		{
			frame(*world);
			g_oGl.Finish();
		}
		double const frames = double(state.iterations() ? state.iterations() : 1);
		state.counters["drawsPerFrame"] = double(g_oGl.GetCount(oCGlFunctions::eDrawArrays) + g_oGl.GetCount(oCGlFunctions::eDrawElements)) / frames;
		state.counters["barePasses"] = double(world->m_aBare.size());
	}
} // namespace

static void BM_Bloc(benchmark::State& state)
{
	oRun(state, [](oSBlocWorld& world) { world.Frame(); });
}
static void BM_BlocBareGl(benchmark::State& state)
{
	oRun(state, [](oSBlocWorld& world) { world.BareFrame(); });
}
static void BM_TrivialPass(benchmark::State& state)
{
	oRun(state, [](oSBlocWorld& world) { world.TrivialFrame(); });
}

// Per bloc and size: the bloc, its bare passes, the trivial pass.
#define oSS_BLOC(bloc, w, h) \
	BENCHMARK(BM_Bloc)->Name("BM_Bloc/" #bloc)->Unit(benchmark::kMillisecond)->Args({bloc, w, h}); \
	BENCHMARK(BM_BlocBareGl)->Name("BM_BlocBareGl/" #bloc)->Unit(benchmark::kMillisecond)->Args({bloc, w, h}); \
	BENCHMARK(BM_TrivialPass)->Name("BM_TrivialPass/" #bloc)->Unit(benchmark::kMillisecond)->Args({bloc, w, h})
#define oSS_SIZE(w, h) \
	oSS_BLOC(eSsaoFull, w, h); \
	oSS_BLOC(eSsaoHalf, w, h); \
	oSS_BLOC(eSsgi, w, h); \
	oSS_BLOC(eDof, w, h); \
	oSS_BLOC(eDistort, w, h)
oSS_SIZE(640, 360);
oSS_SIZE(1280, 720);
oSS_SIZE(1920, 1080);
