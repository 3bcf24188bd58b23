#pragma once
// The headless GL shell the GLSL module benchmarks stand on: SDL's offscreen
// driver (Mesa llvmpipe), a 64 x 32 window with its context current, a
// resource root in a temporary folder holding the game's shader sources
// (variants build from the sources, not the cooked pairs) and the GLSL
// render module on it with its module resources. A benchmark world derives
// from it and releases its own resources in its destructor; the shell then
// frees the module, the graphic libraries, the archive, the folder and the
// window.
//
//     struct oSMyWorld : oSGlslBenchShell
//     {   oSMyWorld() { if (!m_bReady) return; ... }
//         ~oSMyWorld() { if (m_pModule) { ...release...; } } };

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/oGlobalFunction.h"
#include "Kernel/oMac.h"
#include "Kernel/oPlatform.h"
#include "Render/oMaterial.h"
#include "Render/oMeshBuffer.h"
#include "Render/oRenderSettings.h"
#include "Render/oRenderTarget.h"
#include "Render/oShader.h"
#include "Render/oTexture.h"
#include "Resource/oArchive.h"

struct oSGlslBenchShell
{
	oSGlslBenchShell()
	{
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
		// The driver allocates and frees large blocks; the heap keeps them.
		mallopt(M_TRIM_THRESHOLD, 1 << 30);
		mallopt(M_MMAP_THRESHOLD, 1 << 30);
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3700, 7001);
		oMac::PreMain();
		m_pWindow = new oCGlRenderWindow();
		m_bReady = m_pWindow->Create(nullptr, oCUInt2(64, 32), false, oCTStr<char>(), false, false);
		if (!m_bReady)
			return;
		m_pWindow->SetCurrent();
		char pattern[] = "/tmp/tarn-bench-XXXXXX";
		m_sRoot = std::string(mkdtemp(pattern)) + "/";
		std::filesystem::create_directories(m_sRoot + "@shaders");
		for (auto const& entry : std::filesystem::directory_iterator(std::string(TARN_RESOURCES) + "/@shaders"))
			std::filesystem::copy_file(entry.path(), m_sRoot + "@shaders/" + entry.path().filename().string());
		oCRenderSettings::Grab().m_bCookedVariants = false;
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		g_oArchiveManager.ScanSources();
		m_pModule = new oCGlslRenderModule;
		m_pModule->InitializeModule();
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		m_pModule->LoadModuleResources();
		oPlatform::SetCommandLineMode(saved);
	}
	~oSGlslBenchShell()
	{
		if (m_pModule)
		{
			m_pModule->SetRenderTarget(nullptr);
			m_pModule->FreeModuleResources();
			g_oMaterialLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oShaderVariantLibrary.Clear();
			g_oShaderLibrary.Clear();
			g_oRenderTargetLibrary.Clear();
			g_oTextureLibrary.Clear();
			m_pModule->TerminateModule();
			delete m_pModule;
			g_oArchiveManager.ShutDown();
			std::error_code error;
			std::filesystem::remove_all(m_sRoot, error);
		}
		delete m_pWindow;
		oMac::PreReturn();
	}
	oSGlslBenchShell(oSGlslBenchShell const&) = delete;
	oSGlslBenchShell& operator=(oSGlslBenchShell const&) = delete;

	oCGlRenderWindow* m_pWindow = nullptr;
	bool m_bReady = false;
	std::string m_sRoot;
	oCGlslRenderModule* m_pModule = nullptr;
};
