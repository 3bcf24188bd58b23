#pragma once
// A resource root of the benchmarks' own under $TMPDIR (or /tmp), with bank
// sources cooked into its "Sounds" folder, and the audio module with events
// started over it (no output device: the runtime seam names one driver).
//
//     std::string const sources = oBenchFolder("BenchMine/Sources/");
//     ... write sources + "Bench.banksrc" ...
//     oBenchCookBank(sources + "Bench.banksrc", root + "Sounds/Bench.bank");
//     oSBenchFModRoot audio(root);  // archives, libraries, module; undone when it goes

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "AudioRuntime/oAudioEvents.h"
#include "Files/oConfigFile.h"
#include "Resource/oArchive.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// The folder (made when missing) at that path under the temporary folder.
inline std::string oBenchFolder(std::string const& path)
{
	char const* tmp = std::getenv("TMPDIR");
	std::string const dir = std::string(tmp ? tmp : "/tmp") + "/" + path;
	if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0)
		std::abort();
	return dir;
}

inline void oBenchCookBank(std::string const& source, std::string const& bank)
{
	std::string bytes, error;
	if (!oAudioCookBank(source.c_str(), bytes, error))
		std::fprintf(stderr, "%s\n", error.c_str()), std::abort();
	std::ofstream(bank, std::ios::binary) << bytes;
}

struct oSBenchFModRoot
{
	oSFModRuntimeSeam m_oSeam;
	oCFModModule m_oModule;

	explicit oSBenchFModRoot(std::string const& root)
	{
		std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
		g_oArchiveManager.Init(oCTStr<char>(root.c_str()));
		oCConfigFile settings(oCTStr<char>((root + "EngineSettings.ini").c_str()));
		g_oArchiveManager.ScanArchives(settings);
		g_oLibraryManager.Init(g_oArchiveManager);
		m_oSeam.m_bNamedDrivers = true;
		m_oSeam.m_asDrivers = {"Bench"};
		m_oModule._SetRuntimeSeam(&m_oSeam);
		m_oModule.SetRequiresEvents();
		m_oModule.InitializeModule();
	}
	~oSBenchFModRoot()
	{
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}
	oSBenchFModRoot(oSBenchFModRoot const&) = delete;
	oSBenchFModRoot& operator=(oSBenchFModRoot const&) = delete;
};
