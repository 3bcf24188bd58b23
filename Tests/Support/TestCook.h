#pragma once
// Running TarnCook on a resource folder as the build runs it, writing the
// sources it cooks, and copying a shipped archive with its cooked files, for
// the cooker tests and the tests of what loads cooked data (a test that runs
// the tool defines TARN_COOK_EXE, its path).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/wait.h>

struct oSCookRun
{
	int m_iStatus = -1;
	std::string m_sOutput;
};

// The cooker's exit status and what it printed on both streams.
inline oSCookRun oTestCook(std::string const& root)
{
	oSCookRun run;
	std::string const command = "ASAN_OPTIONS=detect_leaks=0 '" TARN_COOK_EXE "' '" + root + "' 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return run;
	char buffer[512];
	while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
		run.m_sOutput.append(buffer, n);
	int const status = pclose(pipe);
	run.m_iStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

// The file with exactly that text, its folders made as needed.
inline void oTestWriteSource(std::string const& path, std::string const& text)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A resource folder at root holding one archive of the build's cooked tree:
// its sources, its cooked files and the engine settings.
inline void oTestCopyShippedArchive(std::filesystem::path const& root, char const* archive)
{
	std::filesystem::copy(std::filesystem::path(TARN_RESOURCES) / archive, root / archive, std::filesystem::copy_options::recursive);
	std::filesystem::create_directories(root / "_Cooking");
	std::filesystem::copy(std::filesystem::path(TARN_RESOURCES) / "_Cooking" / archive, root / "_Cooking" / archive,
		std::filesystem::copy_options::recursive);
	std::filesystem::copy_file(std::filesystem::path(TARN_RESOURCES) / "EngineSettings.ini", root / "EngineSettings.ini");
}

// A fresh resource folder at root holding the named shipped archives (each
// brings the engine settings; the last copy stays).
inline void oTestMakeShippedRoot(std::filesystem::path const& root, std::initializer_list<char const*> archives)
{
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root);
	for (char const* archive : archives)
	{
		std::filesystem::remove(root / "EngineSettings.ini");
		oTestCopyShippedArchive(root, archive);
	}
}
