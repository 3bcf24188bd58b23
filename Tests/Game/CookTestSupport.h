#pragma once
// Running TarnCook on a resource folder as the build runs it, and writing
// the sources it cooks, for the cooker tests.

#include <cstdio>
#include <filesystem>
#include <fstream>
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
