#pragma once
// What the GL benchmarks share: a headless Mesa window (SDL's offscreen
// driver, 64 x 32, current), a resource root in a temporary folder holding
// the game's shader sources (variants build from the sources), and the GLSL
// render module initialised with its resources on them (unless asked not).
//
//     oCGlBenchContext gl;
//     if (!gl.Open()) ...               // no GL context: skip
//     oCGlslRenderModule& module = *gl.m_pModule;
//     ...
//     gl.Close();                       // module, archive, folder, window
//
// Callers release their own resource pointers before Close; Close frees the
// module's resources and empties the graphic libraries. Needs TARN_RESOURCES.
// Main thread only.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShader.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "Kernel/Runtime/oStartupOrder.h"

class oCGlBenchContext
{
public:
	// False when no GL context could be made (nothing else is set up then).
	bool Open(bool withModule = true)
	{
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
		// The driver allocates and frees large blocks; the heap keeps them.
		mallopt(M_TRIM_THRESHOLD, 1 << 30);
		mallopt(M_MMAP_THRESHOLD, 1 << 30);
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oMac::PreMain();
		m_pWindow = new oCGlRenderWindow();
		if (!m_pWindow->Create(nullptr, oCUInt2(64, 32), false, oCTStr<char>(), false, false))
			return false;
		m_pWindow->SetCurrent();
		char pattern[] = "/tmp/tarn-bench-XXXXXX";
		m_sRoot = std::string(mkdtemp(pattern)) + "/";
		std::filesystem::create_directories(m_sRoot + "@shaders");
		for (auto const& entry : std::filesystem::directory_iterator(std::string(TARN_RESOURCES) + "/@shaders"))
			std::filesystem::copy_file(entry.path(), m_sRoot + "@shaders/" + entry.path().filename().string());
		oCRenderSettings::Grab().m_bCookedVariants = false;
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		g_oArchiveManager.ScanSources();
		m_bOpen = true;
		if (!withModule)
			return true;
		m_pModule = new oCGlslRenderModule;
		m_pModule->InitializeModule();
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		m_pModule->LoadModuleResources();
		oPlatform::SetCommandLineMode(saved);
		return true;
	}

	void Close()
	{
		if (m_pModule)
		{
			m_pModule->SetRenderTarget(nullptr);
			m_pModule->FreeModuleResources();
		}
		if (m_bOpen)
		{
			g_oMaterialLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oShaderVariantLibrary.Clear();
			g_oShaderLibrary.Clear();
			g_oRenderTargetLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		if (m_pModule)
		{
			m_pModule->TerminateModule();
			delete m_pModule;
			m_pModule = nullptr;
		}
		if (m_bOpen)
		{
			m_bOpen = false;
			g_oArchiveManager.ShutDown();
			std::error_code error;
			std::filesystem::remove_all(m_sRoot, error);
		}
		delete m_pWindow;
		m_pWindow = nullptr;
		oMac::PreReturn();
	}

	oCGlRenderWindow* m_pWindow = nullptr;
	oCGlslRenderModule* m_pModule = nullptr;
	std::string m_sRoot;

private:
	bool m_bOpen = false;
};

// The GL 2D module's resources and an RGBA8 colour target of the size to
// draw into; null when the target cannot be installed or the 2D program
// did not load.
inline oCTResourcePtr<oCRenderTarget> oGlBench2dTarget(oCUInt2 const& size)
{
	g_oGl2dRenderModule.LoadModuleResources();
	oCTResourcePtr<oCRenderTarget> target = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	target->Create(size);
	target->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	if (!target->InstallResource() || !g_oShaderTextureColor.IsLoaded())
		target.Clear();
	return target;
}

// A texture of the size in one colour, without mips, installed.
inline oCTResourcePtr<oCTexture> oGlBenchFilledTexture(oCUInt2 const& size, oCColor const& colour)
{
	oCTResourcePtr<oCTexture> t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	t->Lock();
	t->SetDimensions(size);
	t->SetNoMips(true);
	t->SetAllPixels(colour);
	t->Unlock();
	return t;
}

// Per steady frame of the timed loop: GL calls, uniform and attribute
// look-ups, objects made and deleted (the last three expected 0).
inline void oGlBenchSteadyCounters(benchmark::State& state)
{
	double const frames = double(state.iterations());
	state.counters["glCallsPerFrame"] = double(g_oGl.GetTotalCount()) / frames;
	state.counters["lookUpsPerFrame"] =
		double(g_oGl.GetCount(oCGlFunctions::eGetUniformLocation) + g_oGl.GetCount(oCGlFunctions::eGetAttribLocation)) / frames;
	uint64_t deletes = 0;
	for (unsigned i = 0; i < oCGlFunctions::eCount; ++i)
		if (std::strncmp(oCGlFunctions::GetName(oCGlFunctions::EIndex(i)), "Delete", 6) == 0)
			deletes += g_oGl.GetCount(oCGlFunctions::EIndex(i));
	state.counters["gensPerFrame"] = double(g_oGl.GetKindCount(oCGlFunctions::eKindCreate)) / frames;
	state.counters["deletesPerFrame"] = double(deletes) / frames;
}

// One untimed frame (it makes what a first frame makes), then the timed
// steady frames, each finished, and their counters.
template <class F>
void oGlBenchTimeSteadyFrames(benchmark::State& state, F&& frame)
{
	frame();
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		frame();
		g_oGl.Finish();
	}
	oGlBenchSteadyCounters(state);
}
