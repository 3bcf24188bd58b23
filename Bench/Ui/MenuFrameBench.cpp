// TarnGame's idle main menu on Mesa llvmpipe (SDL's offscreen driver) at
// 1152 x 648, through the engine's main step with the game object and root
// state TarnGame runs (on a copy of the cooked TarnResources/ tree, the
// intros skipped and the press-start screen answered with keys), beside a
// bare SDL loop in the same window that draws the quads the menu shows:
// the full-screen backdrop, the panel, and 60 glyphs of 16 x 24 pixels,
// in three texture runs, blended, then swaps. Each frame ends with
// glFinish, so the figures hold llvmpipe's rasterisation.
//
//   BareMenuQuads   the reference
//   MenuFrame       one engine main step; "bare" is the frame over the
//                   reference (target at most 3), "kept" the share of
//                   frames the game pipeline drew from its kept picture
//                   (the menu's scene draws nothing), "draws" and "calls"
//                   what one frame sends to GL
//
// Measured (one run, the shared machine at load average 94, so the times
// are long but their ratio holds): the reference 9.1 ms, the menu frame
// 19.2 ms, 2.1 times it, every frame kept, 5 draws and 101 GL calls a
// frame. Before the kept picture each menu frame ran the whole deferred
// chain over the empty scene (the game at 6.5-8 frames a second there).
//
//   SDL_VIDEODRIVER=offscreen BenchMenuFrame --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTarnGame.h"
#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlStates.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderSettings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/CookedResourceRoot.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uMenuWidth = 1152, c_uMenuHeight = 648;
	using oTClock = std::chrono::steady_clock;
	double oMicrosecondsSince(oTClock::time_point start) { return std::chrono::duration<double, std::micro>(oTClock::now() - start).count(); }
}

// The game at the measured size.
class oCMenuBenchGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCMenuBenchGame, oCK7Game, 0x7E5B0020)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uMenuWidth, c_uMenuHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCMenuBenchGame)
void oCMenuBenchGame::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The game played to its main menu (BenchTarnGame.h).
	struct oSMenuWorld : oCBenchTarnGame
	{
		oSMenuWorld() : oCBenchTarnGame("TarnMenuBench", "Menu", oCMenuBenchGame::c_uClassId, false) {}
		oCK7RenderPipeline* Pipeline() const
		{
			oCK7Game* k7 = dynamic_cast<oCK7Game*>(Game());
			return k7 ? k7->GetRenderPipeline() : nullptr;
		}
	};
	oSMenuWorld& MenuWorld()
	{
		static oSMenuWorld* s_pWorld = new oSMenuWorld;
		return *s_pWorld;
	}

	double s_fBareUs = 0.;

	GLuint oCompile(GLenum type, char const* source)
	{
		GLuint const shader = g_oGl.CreateShader(type);
		g_oGl.ShaderSource(shader, 1, &source, nullptr);
		g_oGl.CompileShader(shader);
		return shader;
	}

	GLuint oTexture(unsigned side, uint8_t alpha)
	{
		std::vector<uint8_t> pixels(size_t(side) * side * 4);
		for (size_t i = 0; i < pixels.size(); i += 4)
		{
			pixels[i] = uint8_t(i * 7);
			pixels[i + 1] = uint8_t(i * 13);
			pixels[i + 2] = uint8_t(i * 3);
			pixels[i + 3] = alpha;
		}
		GLuint texture = 0;
		g_oGl.GenTextures(1, &texture);
		g_oGl.BindTexture(GL_TEXTURE_2D, texture);
		g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(side), GLsizei(side), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		return texture;
	}

	// A quad of pixels x, y, w, h as two triangles: x, y, u, v per vertex.
	void oAddQuad(std::vector<float>& out, float x, float y, float w, float h)
	{
		float const l = x / c_uMenuWidth * 2.f - 1.f, r = (x + w) / c_uMenuWidth * 2.f - 1.f;
		float const b = y / c_uMenuHeight * 2.f - 1.f, t = (y + h) / c_uMenuHeight * 2.f - 1.f;
		float const v[6][4] = {{l, b, 0, 0}, {r, b, 1, 0}, {r, t, 1, 1}, {l, b, 0, 0}, {r, t, 1, 1}, {l, t, 0, 1}};
		for (auto const& p : v)
			out.insert(out.end(), p, p + 4);
	}
}

// The menu's quads by hand: backdrop (opaque), panel, glyphs (blended).
static void BareMenuQuads(benchmark::State& state)
{
	oSMenuWorld& world = MenuWorld();
	if (!world.m_bReady)
	{
		state.SkipWithError("the main menu did not come");
		return;
	}
	static char const* const s_szVertex = "#version 330 core\nlayout(location = 0) in vec4 a;\nout vec2 uv;\n"
										  "void main() { uv = a.zw; gl_Position = vec4(a.xy, 0.0, 1.0); }\n";
	static char const* const s_szPixel = "#version 330 core\nuniform sampler2D t;\nin vec2 uv;\nout vec4 o;\n"
										 "void main() { o = texture(t, uv); }\n";
	GLuint const program = g_oGl.CreateProgram();
	GLuint const vertex = oCompile(GL_VERTEX_SHADER, s_szVertex), pixel = oCompile(GL_FRAGMENT_SHADER, s_szPixel);
	g_oGl.AttachShader(program, vertex);
	g_oGl.AttachShader(program, pixel);
	g_oGl.LinkProgram(program);
	GLint savedVao = 0, savedBuffer = 0, savedTexture = 0;
	g_oGl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
	g_oGl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedBuffer);
	g_oGl.ActiveTexture(GL_TEXTURE0);
	g_oGl.GetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
	GLuint const backdrop = oTexture(512, 255), panel = oTexture(64, 200), glyphs = oTexture(256, 160);
	std::vector<float> vertices;
	oAddQuad(vertices, 0.f, 0.f, float(c_uMenuWidth), float(c_uMenuHeight));
	oAddQuad(vertices, 381.f, 124.f, 390.f, 400.f);
	for (unsigned g = 0; g < 60; ++g)
		oAddQuad(vertices, 420.f + float(g % 12) * 26.f, 180.f + float(g / 12) * 60.f, 16.f, 24.f);
	GLuint vao = 0, buffer = 0;
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.BindVertexArray(vao);
	g_oGl.GenBuffers(1, &buffer);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffer);
	g_oGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
	g_oGl.EnableVertexAttribArray(0);
	g_oGl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
	g_oGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
	g_oGl.Viewport(0, 0, GLsizei(c_uMenuWidth), GLsizei(c_uMenuHeight));
	g_oGl.Disable(GL_DEPTH_TEST);
	g_oGl.Disable(GL_CULL_FACE);
	g_oGl.Disable(GL_SCISSOR_TEST);
	g_oGl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	oGlUseProgram(program);
	g_oGl.Uniform1i(g_oGl.GetUniformLocation(program, "t"), 0);
	SDL_Window* window = static_cast<SDL_Window*>(world.m_oEngine.GetMainRenderWindow()->GetSystemHandle());
	double total = 0.;
	for (auto _ : state)
	{
		oTClock::time_point const start = oTClock::now();
		SDL_Event e;
		while (SDL_PollEvent(&e))
		{
		}
		g_oGl.Disable(GL_BLEND);
		g_oGl.BindTexture(GL_TEXTURE_2D, backdrop);
		g_oGl.DrawArrays(GL_TRIANGLES, 0, 6);
		g_oGl.Enable(GL_BLEND);
		g_oGl.BindTexture(GL_TEXTURE_2D, panel);
		g_oGl.DrawArrays(GL_TRIANGLES, 6, 6);
		g_oGl.BindTexture(GL_TEXTURE_2D, glyphs);
		g_oGl.DrawArrays(GL_TRIANGLES, 12, GLsizei(vertices.size() / 4 - 12));
		SDL_GL_SwapWindow(window);
		g_oGl.Finish();
		total += oMicrosecondsSince(start);
	}
	s_fBareUs = state.iterations() ? total / double(state.iterations()) : 0.;
	if (g_oGl.GetError() != GL_NO_ERROR)
		state.SkipWithError("GL error in the reference");
	// The engine's bindings back, and its state record sent again.
	g_oGl.BindVertexArray(GLuint(savedVao));
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, GLuint(savedBuffer));
	g_oGl.BindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
	g_oGl.DeleteBuffers(1, &buffer);
	g_oGl.DeleteVertexArrays(1, &vao);
	GLuint const textures[] = {backdrop, panel, glyphs};
	g_oGl.DeleteTextures(3, textures);
	oGlDeleteProgram(program);
	g_oGl.DeleteShader(vertex);
	g_oGl.DeleteShader(pixel);
	if (g_pCurrentGlStates)
		g_pCurrentGlStates->Init();
}
BENCHMARK(BareMenuQuads)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

static void MenuFrame(benchmark::State& state)
{
	oSMenuWorld& world = MenuWorld();
	if (!world.m_bReady)
	{
		state.SkipWithError("the main menu did not come");
		return;
	}
	oCK7RenderPipeline const* pipeline = world.Pipeline();
	unsigned const keptBefore = pipeline ? pipeline->GetKeptFrameCount() : 0;
	g_oGl.ResetCounts();
	double total = 0.;
	for (auto _ : state)
	{
		oTClock::time_point const start = oTClock::now();
		world.m_oEngine.MainStep();
		g_oGl.Finish();
		total += oMicrosecondsSince(start);
	}
	double const n = double(state.iterations() ? state.iterations() : 1);
	state.counters["draws"] = double(g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays)) / n;
	state.counters["calls"] = double(g_oGl.GetTotalCount()) / n;
	state.counters["kept"] = double((pipeline ? pipeline->GetKeptFrameCount() : 0) - keptBefore) / n;
	if (s_fBareUs > 0.)
		state.counters["bare"] = total / n / s_fBareUs;
	if (g_oGl.GetError() != GL_NO_ERROR)
		state.SkipWithError("GL error during the frame");
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	oTarnRemoveCookedResourceRoots("TarnMenuBench");
	// The engine is not stopped: the process ends here.
	std::_Exit(0);
}
