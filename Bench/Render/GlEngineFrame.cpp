// One GL engine frame at 1280x720 on the headless driver (no game, the main
// view begun, cleared and ended, the UI begun and ended, flush and swap)
// beside a bare SDL loop that polls events, clears, flushes and swaps the
// same window. The engine frame should stay within 10 % + 20 us of the bare
// loop; the counters give the GL calls one engine frame sends.
//
// The bare loop runs twice: /0 sends no state at all, which llvmpipe turns
// into next to no work; /1 adds the one state pair any frame with a UI pass
// sends (depth writes on for the clear, off for the UI), the fair reference.
//
//   SDL_VIDEODRIVER=offscreen BenchGlEngineFrame --benchmark_counters_tabular=true

#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderSettings.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
	class oCBenchGlEngine : public oGlEngine
	{
	public:
		void CreateUi() { _CreateUIWindowMgr(); }
		// The fonts install their textures: only once a context is current.
		void LoadFonts() { _LoadUIFonts(); }
	};

	struct oSBenchGlWorld
	{
		oSBenchGlWorld()
		{
			setenv("SDL_VIDEODRIVER", "offscreen", 0);
			oMac::PreMain();
			oCRenderSettings::Grab().m_bVSync = false;
			m_oEngine.RegisterPlatformSpecificModules();
			m_oEngine.CreateUi();
			m_pWindow = m_oEngine.AddRenderWindow(*m_oEngine.GetUIWindowMgr(), oCUInt2(1280, 720), false, oCTStr<char>(), false, false);
			if (m_pWindow != nullptr)
			{
				m_pWindow->SetCurrent();
				SDL_GL_SetSwapInterval(0);
				oIRenderModule::GetSingleton()->InitializeModule();
				m_oEngine.LoadFonts();
			}
		}
		oCBenchGlEngine m_oEngine;
		oIRenderWindow* m_pWindow = nullptr;
	};

	oSBenchGlWorld& oBenchGlWorld()
	{
		static oSBenchGlWorld world;
		return world;
	}

	typedef void(GLAPIENTRY* oTClearColorPf)(GLfloat, GLfloat, GLfloat, GLfloat);
	typedef void(GLAPIENTRY* oTClearPf)(GLbitfield);
	typedef void(GLAPIENTRY* oTFlushPf)();
	typedef void(GLAPIENTRY* oTDepthMaskPf)(GLboolean);
}

static void BM_BareSdlClearSwap(benchmark::State& state)
{
	oSBenchGlWorld& world = oBenchGlWorld();
	if (world.m_pWindow == nullptr)
	{
		state.SkipWithError("no window");
		return;
	}
	world.m_pWindow->SetCurrent();
	SDL_Window* window = static_cast<SDL_Window*>(world.m_pWindow->GetSystemHandle());
	oTClearColorPf clearColor = reinterpret_cast<oTClearColorPf>(SDL_GL_GetProcAddress("glClearColor"));
	oTClearPf clear = reinterpret_cast<oTClearPf>(SDL_GL_GetProcAddress("glClear"));
	oTFlushPf flush = reinterpret_cast<oTFlushPf>(SDL_GL_GetProcAddress("glFlush"));
	oTDepthMaskPf depthMask = reinterpret_cast<oTDepthMaskPf>(SDL_GL_GetProcAddress("glDepthMask"));
	bool const uiDepthPair = state.range(0) != 0;
	for (auto _ : state)
	{
		SDL_Event e;
		while (SDL_PollEvent(&e))
		{
		}
		clearColor(0.0f, 0.0f, 0.0f, 1.0f);
		// With 1: depth writes on for the clear and off after it, as the
		// engine's UI pass needs; llvmpipe then no longer skips the frame's work.
		if (uiDepthPair)
			depthMask(GL_TRUE);
		clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); // what the engine's clear clears
		if (uiDepthPair)
			depthMask(GL_FALSE);
		// The offscreen driver's swap presents nothing, so without a flush the
		// clear would never run; the engine's window flushes before it swaps.
		flush();
		SDL_GL_SwapWindow(window);
	}
}
BENCHMARK(BM_BareSdlClearSwap)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Arg(0)->Arg(1);

static void BM_GlEngineFrame(benchmark::State& state)
{
	oSBenchGlWorld& world = oBenchGlWorld();
	if (world.m_pWindow == nullptr)
	{
		state.SkipWithError("no window");
		return;
	}
	oSTime time{0.016f, 0.0f};
	world.m_oEngine.MainStepImplementation(time); // the state record settles
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		time.m_fCurrent += time.m_fDelta;
		world.m_oEngine.MainStepImplementation(time);
	}
	double const frames = double(state.iterations());
	state.counters["GlCalls"] = double(g_oGl.GetTotalCount()) / frames;
	state.counters["GlGets"] = double(g_oGl.GetKindCount(oCGlFunctions::eKindQuery)) / frames;
	state.counters["GlCreates"] = double(g_oGl.GetKindCount(oCGlFunctions::eKindCreate)) / frames;
}
BENCHMARK(BM_GlEngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
