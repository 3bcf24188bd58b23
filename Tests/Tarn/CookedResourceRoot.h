#pragma once
// A resource root of the caller's own, for the tests and benchmarks that run
// the game: the cooked TarnResources/ tree copied under the temporary folder
// (into <temp>/<prefix>-<pid>/<name>/), with the linked programs kept in its
// "_LocalData/" (empty at first). Copies of the prefix left by processes
// that have ended are removed first. Needs TARN_RESOURCES.
//
//     std::string const root = oTarnCookedResourceRoot("TarnGame", "Frame");   // ends with '/'
//
// Each copy is some 100 MB and the machine's temporary folder is shared:
// the process removes its <prefix>-<pid>/ when it is done with it
// (oTarnRemoveCookedResourceRoots).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// This process's folder of copies.
inline std::filesystem::path oTarnCookedResourceFolder(std::string const& prefix)
{
	return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
}

// Every copy this process made under prefix, gone (errors ignored).
inline void oTarnRemoveCookedResourceRoots(std::string const& prefix)
{
	std::error_code ignored;
	std::filesystem::remove_all(oTarnCookedResourceFolder(prefix), ignored);
}

// The copies of test processes that have ended: nothing removes them when a
// run ends (a child process of a death test makes its own), and each holds
// the whole cooked tree. A folder whose process id is alive again is kept.
inline void oTarnRemoveEndedCopies(std::string const& prefix)
{
	std::error_code error;
	std::string const start = prefix + "-";
	for (std::filesystem::directory_iterator it(std::filesystem::temp_directory_path(), error), end; !error && it != end; it.increment(error))
	{
		std::string const folder = it->path().filename().string();
		std::string const pid = folder.compare(0, start.size(), start) == 0 ? folder.substr(start.size()) : std::string();
		if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || std::filesystem::exists("/proc/" + pid))
			continue;
		std::error_code ignored;
		std::filesystem::remove_all(it->path(), ignored);
	}
}

inline std::string oTarnCookedResourceRoot(std::string const& prefix, std::string const& name)
{
	oTarnRemoveEndedCopies(prefix);
	std::filesystem::path const root = oTarnCookedResourceFolder(prefix) / name;
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root);
	std::filesystem::copy(TARN_RESOURCES, root, std::filesystem::copy_options::recursive);
	std::filesystem::remove_all(root / "_LocalData");
	std::ifstream in(root / "EngineSettings.ini");
	std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	settings.replace(settings.find("[Render]\n"), 9, "[Render]\nUseLocalBinaryCache = 1\n");
	std::ofstream(root / "EngineSettings.ini", std::ios::trunc) << settings;
	return root.string() + "/";
}
