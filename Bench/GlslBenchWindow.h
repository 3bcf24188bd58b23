#pragma once
// The headless context of the GLSL benchmarks: SDL's offscreen driver, a
// 64 x 32 window made current, and a resource root of the run's own holding
// the game's shader sources (built from source, not from cooked variants).
//
//     oCGlRenderWindow* window = nullptr;
//     std::string root;
//     bool const ready = oGlslBenchOpen(window, root);   // before anything GL
//     ...
//     oGlslBenchCloseRoot(root);                          // the bench's resources gone first
//     delete window;
//     oMac::PreReturn();

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/oGlobalFunction.h"
#include "Kernel/oMac.h"
#include "Render/oRenderSettings.h"
#include "Resource/oArchive.h"

// False without a GL context (the window is still the caller's to delete).
inline bool oGlslBenchOpen(oCGlRenderWindow*& window, std::string& root)
{
	setenv("SDL_VIDEODRIVER", "offscreen", 0);
	// The driver allocates and frees large blocks per program; the heap keeps
	// them instead of returning them to the system each time, which on
	// virtual machines costs more than the work measured.
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true, 3700, 7001);
	oMac::PreMain();
	window = new oCGlRenderWindow();
	if (!window->Create(nullptr, oCUInt2(64, 32), false, oCTStr<char>(), false, false))
		return false;
	window->SetCurrent();
	char pattern[] = "/tmp/tarn-bench-XXXXXX";
	root = std::string(mkdtemp(pattern)) + "/";
	std::filesystem::create_directories(root + "@shaders");
	for (auto const& entry : std::filesystem::directory_iterator(std::string(TARN_RESOURCES) + "/@shaders"))
		std::filesystem::copy_file(entry.path(), root + "@shaders/" + entry.path().filename().string());
	oCRenderSettings::Grab().m_bCookedVariants = false;
	g_oArchiveManager.Init(oCTStr<char>(root.c_str()));
	g_oArchiveManager.ScanSources();
	return true;
}

inline void oGlslBenchCloseRoot(std::string const& root)
{
	g_oArchiveManager.ShutDown();
	std::error_code error;
	std::filesystem::remove_all(root, error);
}
