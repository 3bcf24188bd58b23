// The game's first level on Mesa llvmpipe (SDL's offscreen driver) at
// 1280 x 720, through the engine's main step on a copy of the cooked
// TarnResources/ tree, beside the fill-rate unit: one full-screen pass of a
// trivial shader at the same size, in the same process.
//
//   FrameFullScreenPass  the unit: one triangle covering the screen, glFinish
//   LevelFrame           one engine main step (scene update, the deferred
//                        pipeline, swap), glFinish; "passes" is the frame in
//                        units of the full-screen pass
//   LevelFrameByLayer    the pipeline's work replayed phase by phase with a
//                        glFinish after each: counters in microseconds
//   LevelLoadCold/Warm   a child process starts the engine, loads the level
//                        and draws its first frame: with an empty program
//                        cache (every shader compiled), then from the
//                        program-binary cache the cold run filled, with
//                        Mesa's own shader cache emptied or kept
//
// Measured (medians of 5, load average 2-8 on the shared 8 cores): the pass
// 0.69 ms; the frame 34.9 ms, 50 passes; by layer gbuffer 3.3 ms (7 draws),
// lights 25.4 ms (4 draws, three quarters of the frame: each light reads the
// three half-float geometry targets and depth over the screen and blends
// into two), compose 3.4 ms, scene 0.9 ms, the layers' updates 0.05 ms.
// Loading: 1.21 s cold, 1.09 s from the binary cache, 0.41 s with Mesa's
// cache kept too; start-up 0.29 s and the level 3 ms in each, the rest is
// the first frame, where llvmpipe generates each program's machine code.
// (Measured before the frame got its post chain, which BenchPostChain times.)
//
//   SDL_VIDEODRIVER=offscreen BenchFirstLevel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameState.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Tarn/CookedResourceRoot.h"
#include "Tarn/FirstLevelSetup.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Views/oShadowLayerCache.h"

namespace
{
	using oTClock = std::chrono::steady_clock;
	double oMicrosecondsSince(oTClock::time_point start) { return std::chrono::duration<double, std::micro>(oTClock::now() - start).count(); }

	// What the level's state measured while it loaded.
	double s_fLevelLoadUs = 0.;
	bool s_bLevelLoaded = false;
}

// Loads the level into a scene of its own and draws it through the main
// view with the level's camera; it stays until the process ends.
class oCLevelBenchGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCLevelBenchGs, oIGameState, 0x7E5B0001)
public:
	void OnEnter(oSTime const& time) override
	{
		oIGameState::OnEnter(time);
		oTClock::time_point const start = oTClock::now();
		m_pScene = new oCGameScene();
		m_pScene->_SetGame(*GetGame());
		oCStreamedGameLevel* level = nullptr;
		s_bLevelLoaded = m_pScene->GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("First/Courtyard.level.ot")), level, true);
		m_pScene->GameStart();
		oFirstLevelAttachView(*m_pScene, m_oCamera, m_oSettings);
		s_fLevelLoadUs = oMicrosecondsSince(start);
	}
	// What the game object does every frame, then the scene.
	void PreUpdate(oSTime const& time) override
	{
		oFirstLevelUpdateView(m_oCamera);
		m_pScene->_GameUpdate(time, oSUpdateOptions());
	}

private:
	oCGameScene* m_pScene = nullptr;
	oCCamera m_oCamera;
	oCFirstLevelSettings m_oSettings;
};

class oCLevelBenchGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCLevelBenchGame, oIGame, 0x7E5B0010)
public:
	oIMetaClass const* GetFirstGameStateMetaClass() const override
	{
		return oCTRegisterClass<oCLevelBenchGs>::MetaClass();
	}
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("FirstLevelBench"); }
	void PreModuleInitialization(oIGameState& root) override
	{
		oIGame::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uFirstLevelWidth, c_uFirstLevelHeight), false, oCTStr<char>(), true);
	}
	// The game object's part: the game pipeline on the main view, started with the game.
	void SetupRenderPipeline(oCGfxView& view, unsigned int mode) override { oK7SetupRenderPipeline(view, mode); }
	void Start(oSTime const& time) override
	{
		if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
			pipeline->Init();
		oIGame::Start(time);
	}
};

oREGISTER_CLASS(oCLevelBenchGs)
void oCLevelBenchGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLevelBenchGame)
void oCLevelBenchGame::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The engine on a resource root, started through the main driver with
	// the level loaded; never stopped (the process ends first).
	struct oSLevelEngine
	{
		explicit oSLevelEngine(std::string const& root) : m_sOrd("-ord=" + root)
		{
			setenv("SDL_VIDEODRIVER", "offscreen", 0);
			char const* argv[] = {"BenchFirstLevel", m_sOrd.c_str(), "-cmdline"};
			m_pCommandLine = new oCCommandLine(3, argv);
			oMac::PreMain();
			oMac::PreMainLoop();
			m_pDriver = new oCEngineMain(m_oEngine, oCLevelBenchGame::c_uClassId, oCLevelBenchGs::c_uClassId, oCTStrLiteral<char>("TarnResources/"));
			oKernelMainInit();
			// Frames as fast as they come: no pacing, no vertical sync.
			oCRenderSettings::Grab().m_uMaxFps = 0;
			oCRenderSettings::Grab().m_bVSync = false;
			oCRenderSettings::Grab().m_bRunIfNoFocus = true;
			m_pDriver->Init();
		}
		// One main step, finished on the GPU.
		void Frame()
		{
			m_oEngine.MainStep();
			g_oGl.Finish();
		}
		std::string m_sOrd;
		oCCommandLine* m_pCommandLine = nullptr;
		oGlEngine m_oEngine;
		oCEngineMain* m_pDriver = nullptr;
	};

	// The running engine of the frame benchmarks, its level drawn a few times.
	struct oSLevelWorld
	{
		oSLevelWorld() : m_sRoot(oTarnCookedResourceRoot("TarnLevelBench", "Frame")), m_pEngine(new oSLevelEngine(m_sRoot))
		{
			for (int i = 0; i < 5; ++i)
				m_pEngine->Frame();
			m_bReady = s_bLevelLoaded && oFirstLevelPipeline() != nullptr;
		}
		std::string m_sRoot;
		oSLevelEngine* m_pEngine;
		bool m_bReady = false;
	};
	oSLevelWorld& LevelWorld()
	{
		static oSLevelWorld* s_pWorld = new oSLevelWorld;
		return *s_pWorld;
	}

	// The median-ish unit the frame is divided by: the last full-screen pass run.
	double s_fPassUs = 0.;

	uint64_t oLevelBenchDraws() { return g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays); }

	GLuint oCompile(GLenum type, char const* source)
	{
		GLuint const shader = g_oGl.CreateShader(type);
		g_oGl.ShaderSource(shader, 1, &source, nullptr);
		g_oGl.CompileShader(shader);
		return shader;
	}
}

// The fill-rate unit: one triangle over the whole 1280 x 720 back buffer,
// a constant colour, no depth, no blending. The state it changes is put back
// so that the engine's cached state stays true.
static void FrameFullScreenPass(benchmark::State& state)
{
	oSLevelWorld& world = LevelWorld();
	if (!world.m_bReady)
	{
		state.SkipWithError("the level did not load");
		return;
	}
	static char const* const s_szVertex = "#version 330 core\n"
										  "void main() { vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);"
										  " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";
	static char const* const s_szPixel = "#version 330 core\nout vec4 o_Color;\nvoid main() { o_Color = vec4(0.25, 0.5, 0.75, 1.0); }\n";
	GLuint const program = g_oGl.CreateProgram();
	GLuint const vertex = oCompile(GL_VERTEX_SHADER, s_szVertex), pixel = oCompile(GL_FRAGMENT_SHADER, s_szPixel);
	g_oGl.AttachShader(program, vertex);
	g_oGl.AttachShader(program, pixel);
	g_oGl.LinkProgram(program);
	GLint linked = 0;
	g_oGl.GetProgramiv(program, GL_LINK_STATUS, &linked);
	GLuint vao = 0;
	g_oGl.GenVertexArrays(1, &vao);

	GLint savedProgram = 0, savedVao = 0, savedFbo = 0, viewport[4] = {};
	GLboolean savedDepthMask = GL_TRUE;
	g_oGl.GetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
	g_oGl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
	g_oGl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedFbo);
	g_oGl.GetIntegerv(GL_VIEWPORT, viewport);
	g_oGl.GetBooleanv(GL_DEPTH_WRITEMASK, &savedDepthMask);
	GLenum const caps[] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST};
	GLboolean enabled[5] = {};
	for (int i = 0; i < 5; ++i)
	{
		enabled[i] = g_oGl.IsEnabled(caps[i]);
		g_oGl.Disable(caps[i]);
	}
	g_oGl.DepthMask(GL_FALSE);
	g_oGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	g_oGl.Viewport(0, 0, GLsizei(c_uFirstLevelWidth), GLsizei(c_uFirstLevelHeight));
	g_oGl.UseProgram(program);
	g_oGl.BindVertexArray(vao);
	g_oGl.DrawArrays(GL_TRIANGLES, 0, 3);
	g_oGl.Finish();
	double total = 0.;
	for (auto _ : state)
	{
		oTClock::time_point const start = oTClock::now();
		g_oGl.DrawArrays(GL_TRIANGLES, 0, 3);
		g_oGl.Finish();
		total += oMicrosecondsSince(start);
	}
	if (!linked || g_oGl.GetError() != GL_NO_ERROR)
		state.SkipWithError("the trivial program did not draw");
	s_fPassUs = state.iterations() ? total / double(state.iterations()) : 0.;

	g_oGl.BindVertexArray(GLuint(savedVao));
	g_oGl.UseProgram(GLuint(savedProgram));
	g_oGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedFbo));
	g_oGl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
	g_oGl.DepthMask(savedDepthMask);
	for (int i = 0; i < 5; ++i)
		if (enabled[i])
			g_oGl.Enable(caps[i]);
	g_oGl.DeleteVertexArrays(1, &vao);
	g_oGl.DeleteProgram(program);
	g_oGl.DeleteShader(vertex);
	g_oGl.DeleteShader(pixel);
}
BENCHMARK(FrameFullScreenPass)->Unit(benchmark::kMicrosecond);

// One engine frame of the level; the counters give the main step's own
// (submission) time before the wait for the rasteriser, and GL's draws.
static void LevelFrame(benchmark::State& state)
{
	oSLevelWorld& world = LevelWorld();
	if (!world.m_bReady)
	{
		state.SkipWithError("the level did not load");
		return;
	}
	double total = 0., step = 0.;
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		oTClock::time_point const start = oTClock::now();
		world.m_pEngine->m_oEngine.MainStep();
		step += oMicrosecondsSince(start);
		g_oGl.Finish();
		total += oMicrosecondsSince(start);
	}
	double const n = double(state.iterations() ? state.iterations() : 1);
	state.counters["step_us"] = step / n;
	state.counters["draws"] = double(oLevelBenchDraws()) / n;
	if (s_fPassUs > 0.)
		state.counters["passes"] = total / n / s_fPassUs;
	if (g_oGl.GetError() != GL_NO_ERROR)
		state.SkipWithError("GL error during the frame");
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMicrosecond);

// The main view's pipeline replayed as its Render does, finished after each
// phase: the layers' updates and object insertion (CPU), the shadow cache,
// then each layer's Render and PostRender in order.
static void LevelFrameByLayer(benchmark::State& state)
{
	oSLevelWorld& world = LevelWorld();
	oCRenderPipeline* pipeline = oFirstLevelPipeline();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	oCGfxView const* view = oIEngine::GetSingleton()->GetMainRenderWindow()->GetGfxView();
	if (!world.m_bReady || pipeline == nullptr || module == nullptr || view == nullptr)
	{
		state.SkipWithError("the level did not load");
		return;
	}
	std::vector<std::pair<std::string, double>> phases = {{"update_us", 0.}, {"shadows_us", 0.}};
	for (oIRenderLayer* layer : pipeline->GetOrderedLayers())
		phases.emplace_back(std::string(layer->GetName().GetPtr()) + "_us", 0.);
	std::vector<double> draws(phases.size(), 0.);
	double total = 0.;
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		oTClock::time_point const frame = oTClock::now();
		oTClock::time_point start = frame;
		auto lap = [&](size_t phase) {
			g_oGl.Finish();
			phases[phase].second += oMicrosecondsSince(start);
			draws[phase] += oLevelBenchDraws();
			g_oGl.ResetCounts();
			start = oTClock::now();
		};
		module->BeginRenderingOnView(*view);
		for (oIRenderLayer* layer : pipeline->GetOrderedLayers())
			layer->Update(*pipeline, *view);
		for (oIRenderLayer* layer : pipeline->GetOrderedLayers())
			layer->InsertObjects();
		pipeline->GrabShadowLayerCache().PostUpdate();
		lap(0);
		pipeline->GrabShadowLayerCache().PreRender();
		lap(1);
		size_t phase = 2;
		for (oIRenderLayer* layer : pipeline->GetOrderedLayers())
		{
			layer->Render(*pipeline, *view);
			layer->PostRender(*pipeline, *view);
			lap(phase++);
		}
		pipeline->GrabShadowLayerCache().PostRender();
		module->EndRenderingOnView(*view);
		total += oMicrosecondsSince(frame);
	}
	double const n = double(state.iterations() ? state.iterations() : 1);
	for (size_t i = 0; i < phases.size(); ++i)
	{
		state.counters[phases[i].first] = phases[i].second / n;
		if (draws[i] > 0.)
			state.counters[phases[i].first.substr(0, phases[i].first.size() - 3) + "_draws"] = draws[i] / n;
	}
	if (s_fPassUs > 0.)
		state.counters["passes"] = total / n / s_fPassUs;
	if (g_oGl.GetError() != GL_NO_ERROR)
		state.SkipWithError("GL error during the replay");
}
BENCHMARK(LevelFrameByLayer)->Unit(benchmark::kMicrosecond);

namespace
{
	// The load timing's child: the engine started on the root named by the
	// environment, its first frame drawn; one line on standard output:
	// start-up, level load, first frame and total in microseconds, then the
	// shaders compiled and the programs taken from the binary cache.
	constexpr char const* c_szLoadRoot = "TARN_LEVEL_BENCH_LOAD";

	int LevelLoadChild(std::string const& root)
	{
		oTClock::time_point const start = oTClock::now();
		oSLevelEngine* engine = new oSLevelEngine(root);
		double const started = oMicrosecondsSince(start);
		oTClock::time_point const frame = oTClock::now();
		engine->Frame();
		double const firstFrame = oMicrosecondsSince(frame);
		double const total = oMicrosecondsSince(start);
		std::printf("%.1f %.1f %.1f %.1f %llu %llu %d\n", started - s_fLevelLoadUs, s_fLevelLoadUs, firstFrame, total,
			(unsigned long long)g_oGl.GetCount(oCGlFunctions::eCompileShader), (unsigned long long)g_oGl.GetCount(oCGlFunctions::eProgramBinary),
			s_bLevelLoaded ? 1 : 0);
		std::fflush(stdout);
		// The engine is not stopped: the process ends here.
		std::_Exit(0);
	}

	// One child run on the root; Mesa's own shader cache (its compiled
	// machine code) emptied first unless kept.
	bool LevelLoadOnce(std::string const& root, bool keepMesaCache, double (&figures)[7])
	{
		std::string const mesa = root + "_MesaCache";
		if (!keepMesaCache)
			std::filesystem::remove_all(mesa);
		std::error_code error;
		std::string const self = std::filesystem::read_symlink("/proc/self/exe", error).string();
		std::string const command = "MESA_SHADER_CACHE_DIR='" + mesa + "' " + c_szLoadRoot + "='" + root + "' '" + self + "' 2>/dev/null";
		FILE* pipe = popen(command.c_str(), "r");
		if (pipe == nullptr)
			return false;
		int const read = std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf %lf", &figures[0], &figures[1], &figures[2], &figures[3], &figures[4], &figures[5],
			&figures[6]);
		return pclose(pipe) == 0 && read == 7 && figures[6] == 1.;
	}

	void LevelLoad(benchmark::State& state, bool warm, bool keepMesaCache)
	{
		std::string const root = oTarnCookedResourceRoot("TarnLevelBench", warm ? (keepMesaCache ? "WarmMesa" : "Warm") : "Cold");
		double figures[7] = {};
		// The warm runs find the programs the first run linked.
		if (warm && !LevelLoadOnce(root, keepMesaCache, figures))
		{
			state.SkipWithError("the level did not load");
			return;
		}
		double sums[7] = {};
		for (auto _ : state)
		{
			if (!warm)
				std::filesystem::remove_all(root + "_LocalData");
			if (!LevelLoadOnce(root, keepMesaCache, figures))
			{
				state.SkipWithError("the level did not load");
				return;
			}
			state.SetIterationTime(figures[3] / 1e6);
			for (int i = 0; i < 7; ++i)
				sums[i] += figures[i];
		}
		double const n = double(state.iterations() ? state.iterations() : 1);
		char const* const names[] = {"startup_us", "level_us", "frame1_us", nullptr, "compiles", "binaries"};
		for (int i = 0; i < 6; ++i)
			if (names[i])
				state.counters[names[i]] = sums[i] / n;
	}
}

// Warm: the programs from the binary cache; WarmDriverCache keeps Mesa's
// own cache too, which holds the machine code llvmpipe otherwise generates
// again at each shader's first draw.
static void LevelLoadCold(benchmark::State& state) { LevelLoad(state, false, false); }
static void LevelLoadWarm(benchmark::State& state) { LevelLoad(state, true, false); }
static void LevelLoadWarmDriverCache(benchmark::State& state) { LevelLoad(state, true, true); }
BENCHMARK(LevelLoadCold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(LevelLoadWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(LevelLoadWarmDriverCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
	// The driver allocates and frees large blocks per program; the heap keeps
	// them rather than handing them back to the system each time.
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	if (char const* root = std::getenv(c_szLoadRoot))
		return LevelLoadChild(root);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	std::error_code error;
	std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("TarnLevelBench-" + std::to_string(getpid())), error);
	// The engine is not stopped: the process ends here.
	std::_Exit(0);
}
