#pragma once
// Truncated levels: a level file cut at a byte must be refused with a clear
// error, leave nothing in the level and trip no sanitizer. Each cut loads in
// a forked child (a crash or a sanitizer report there is the finding, not the
// end of the test run), in both formats: the text file as it is and the
// binary form the cooker writes of it.
//
// The test run samples the cuts (the first bytes, the last ones, where the
// trailing objects and their links are, and an even spread between);
// TARN_LEVEL_CUTS=all cuts at every byte (the full sweep, minutes per level
// under the sanitizers), TARN_LEVEL_CUTS=<n> spreads n cuts.
//
//     for (oSLevelCut const& bad : oTestLevelCuts(path))
//         ADD_FAILURE() << bad.Describe();

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oLevelId.h"
#include "Files/oStream.h"

struct oSLevelCut
{
	std::string m_sLevel;
	char const* m_sFormat = "";
	size_t m_uCut = 0;
	size_t m_uSize = 0;
	std::string m_sWhat;   // why the cut counts as a fault
	std::string m_sOutput; // what the child printed

	std::string Describe() const
	{
		return m_sLevel + " (" + m_sFormat + ") cut at byte " + std::to_string(m_uCut) + " of " + std::to_string(m_uSize) + ": " + m_sWhat +
			   "\n" + m_sOutput.substr(0, 4000);
	}
};

// The cut positions the test run tries for a file of size bytes: count spread
// evenly, the first 16 bytes and the last 96 (the trailing calls and links).
inline std::vector<size_t> oTestLevelCutPositions(size_t size, size_t count = 40)
{
	if (char const* env = std::getenv("TARN_LEVEL_CUTS"))
		count = std::string(env) == "all" ? size : size_t(std::strtoul(env, nullptr, 10));
	std::set<size_t> cuts;
	if (count >= size)
		for (size_t at = 0; at < size; ++at)
			cuts.insert(at);
	for (size_t i = 0; i < count && size; ++i)
		cuts.insert(size * i / count);
	for (size_t at = 0; at < 16 && at < size; ++at)
		cuts.insert(at);
	for (size_t back = 1; back <= 96 && back <= size; ++back)
		cuts.insert(size - back);
	return std::vector<size_t>(cuts.begin(), cuts.end());
}

namespace oLevelCutsDetail
{
	// A cut's verdict, as the child reports it.
	enum EStatus : int
	{
		Refused = 0,
		Loaded = 1,
		LeftObjects = 2,
		NoFile = 3,
	};

	// Which of the container's optional parts the level file holds.
	struct SParts
	{
		bool m_bIdentifier = false;
		bool m_bLinks = false;
	};

	inline bool Load(oCGameLevel& level, std::string const& file, bool text, SParts parts)
	{
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		oISerializable* const id = parts.m_bIdentifier ? &identifier : nullptr;
		oISerializable* const ln = parts.m_bLinks ? &links : nullptr;
		return text ? level.LoadFromTextFile(oCTStr<char>(file.c_str()), id, ln) : level.LoadFromBinaryFile(oCTStr<char>(file.c_str()), id, ln);
	}

	inline int LoadCut(std::string const& bytes, size_t cut, bool text, SParts parts, std::string const& file)
	{
		{
			std::ofstream out(file, std::ios::binary | std::ios::trunc);
			out.write(bytes.data(), std::streamsize(cut));
			if (!out)
				return NoFile;
		}
		oCGameLevel level;
		if (Load(level, file, text, parts))
			return Loaded;
		return level.GetGameObjects().IsEmpty() ? Refused : LeftObjects;
	}

	inline char const* c_sMark = "\n@@level-cut ";

	// The fault of one cut from its verdict and what its load printed; empty
	// when it was refused cleanly.
	inline std::string Judge(int status, std::string const& output, std::string const& bytes, size_t cut, bool text)
	{
		if (output.find("Sanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos)
			return "a sanitizer report";
		switch (status)
		{
		case Refused:
			// A refusal names the level file and says it cannot be read.
			return output.find("cannot be read") == std::string::npos ? "refused without a clear error" : "";
		case Loaded:
			// Only cutting trailing blanks off a text file drops nothing.
			if (text && bytes.find_first_not_of(" \t\r\n", cut) == std::string::npos)
				return {};
			return "the cut level reports success";
		case LeftObjects:
			return "the refused level holds objects";
		case NoFile:
			return "the cut file cannot be written";
		default:
			return "unknown verdict " + std::to_string(status);
		}
	}

	// In a child: reads the level text file and writes its binary form to
	// out; the parts the container holds (bit 0 identifier, bit 1 links), or
	// -1 when it does not load.
	inline int Convert(std::string const& path, std::string const& out)
	{
		std::fflush(nullptr);
		pid_t const child = fork();
		if (child < 0)
			return -1;
		if (child == 0)
		{
			// Its errors are those of the tries with the wrong parts.
			int const devnull = open("/dev/null", O_WRONLY);
			dup2(devnull, STDERR_FILENO);
			dup2(devnull, STDOUT_FILENO);
			for (int mask = 3; mask >= 0; --mask)
			{
				oCGameLevel level;
				oCGameLevelIdentifier identifier;
				oCGameLevelLinks links;
				oISerializable* const id = (mask & 1) ? &identifier : nullptr;
				oISerializable* const ln = (mask & 2) ? &links : nullptr;
				if (level.LoadFromTextFile(oCTStr<char>(path.c_str()), id, ln))
					_exit(level.SaveToBinaryFile(oCTStr<char>(out.c_str()), true, id, ln) ? mask : 100);
			}
			_exit(100);
		}
		int status = 0;
		waitpid(child, &status, 0);
		return WIFEXITED(status) && WEXITSTATUS(status) < 4 ? WEXITSTATUS(status) : -1;
	}

	// Runs the cuts from first on in one forked child, which marks the end of
	// each cut in its output; returns the index of the cut it did not finish
	// (cuts.size() when it finished them all), with faults added.
	inline size_t RunCuts(std::string const& level, std::string const& bytes, std::vector<size_t> const& cuts, size_t first, bool text,
		SParts parts, std::string const& folder, std::vector<oSLevelCut>& faults)
	{
		char const* const format = text ? "text" : "binary";
		int pipes[2];
		if (pipe(pipes) != 0)
		{
			faults.push_back({level, format, cuts[first], bytes.size(), "no pipe", {}});
			return cuts.size();
		}
		std::fflush(nullptr);
		pid_t const child = fork();
		if (child < 0)
		{
			faults.push_back({level, format, cuts[first], bytes.size(), "no fork", {}});
			return cuts.size();
		}
		if (child == 0)
		{
			close(pipes[0]);
			dup2(pipes[1], STDERR_FILENO);
			dup2(pipes[1], STDOUT_FILENO);
			std::string const file = folder + "/cut" + std::to_string(getpid()) + (text ? ".level.ot" : ".level.ob");
			for (size_t i = first; i < cuts.size(); ++i)
			{
				int const status = LoadCut(bytes, cuts[i], text, parts, file);
				std::fflush(nullptr);
				std::string const mark = c_sMark + std::to_string(i) + " " + std::to_string(status) + "\n";
				if (write(STDERR_FILENO, mark.data(), mark.size()) < 0)
					break;
			}
			std::filesystem::remove(file);
			// No exit handlers: the test process's state is not the child's to tear down.
			_exit(0);
		}
		close(pipes[1]);
		std::string output;
		auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
		char buffer[8192];
		bool timedOut = false;
		for (;;)
		{
			pollfd fd{pipes[0], POLLIN, 0};
			int const wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
			if (wait <= 0)
			{
				timedOut = true;
				kill(child, SIGKILL);
				break;
			}
			if (poll(&fd, 1, wait) <= 0)
				continue;
			ssize_t const n = read(pipes[0], buffer, sizeof(buffer));
			if (n <= 0)
				break;
			output.append(buffer, size_t(n));
		}
		close(pipes[0]);
		int status = 0;
		waitpid(child, &status, 0);
		// Each cut's output ends with its mark.
		size_t next = first;
		size_t from = 0;
		for (size_t at = output.find(c_sMark); at != std::string::npos; at = output.find(c_sMark, from))
		{
			size_t const end = output.find('\n', at + 1);
			if (end == std::string::npos)
				break;
			unsigned long index = 0;
			int verdict = 0;
			if (std::sscanf(output.c_str() + at + std::strlen(c_sMark), "%lu %d", &index, &verdict) != 2 || index != next)
				break;
			std::string const what = Judge(verdict, output.substr(from, at - from), bytes, cuts[index], text);
			if (!what.empty())
				faults.push_back({level, format, cuts[index], bytes.size(), what, output.substr(from, at - from)});
			from = end + 1;
			++next;
		}
		if (next == cuts.size() && !timedOut)
			return next;
		std::string what = timedOut                                              ? "the load does not end"
						   : output.find("Sanitizer", from) != std::string::npos ? "a sanitizer report"
						   : WIFSIGNALED(status)                                 ? "the load crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
																				 : "the load ended the process (status " + std::to_string(WEXITSTATUS(status)) + ")";
		faults.push_back({level, format, cuts[next], bytes.size(), what, output.substr(from)});
		return next + 1;
	}
}

// The faults of the cuts of a level text file, in both formats; the cuts
// are oTestLevelCutPositions' unless given. Fails (one entry) when the whole
// level itself does not load.
inline std::vector<oSLevelCut> oTestLevelCuts(std::string const& path, std::vector<size_t> const* textCuts = nullptr,
	std::vector<size_t> const* binaryCuts = nullptr)
{
	std::vector<oSLevelCut> faults;
	std::string text;
	{
		std::ifstream in(path, std::ios::binary);
		text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("TarnLevelCuts-" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	// The whole level is read and converted in a child too: what it loads
	// (resources in their libraries) is not the test process's to keep.
	oLevelCutsDetail::SParts parts;
	std::string binary;
	int const mask = oLevelCutsDetail::Convert(path, folder.string() + "/whole.level.ob");
	if (mask < 0 || text.empty())
	{
		std::filesystem::remove_all(folder);
		faults.push_back({path, "text", text.size(), text.size(), "the whole level does not load or save", {}});
		return faults;
	}
	parts = {(mask & 1) != 0, (mask & 2) != 0};
	{
		std::ifstream in(folder / "whole.level.ob", std::ios::binary);
		binary.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	for (bool const isText : {true, false})
	{
		std::string const& bytes = isText ? text : binary;
		std::vector<size_t> const* given = isText ? textCuts : binaryCuts;
		std::vector<size_t> cuts;
		for (size_t const cut : given ? *given : oTestLevelCutPositions(bytes.size()))
			if (cut < bytes.size())
				cuts.push_back(cut);
		for (size_t next = 0; next < cuts.size();)
			next = oLevelCutsDetail::RunCuts(path, bytes, cuts, next, isText, parts, folder.string(), faults);
	}
	std::filesystem::remove_all(folder);
	return faults;
}

// Every "*.level.ot" under folder (but those named in skip, by file name),
// in path order.
inline std::vector<std::string> oTestLevelFiles(std::string const& folder, std::set<std::string> const& skip = {})
{
	std::vector<std::string> levels;
	for (auto const& entry : std::filesystem::recursive_directory_iterator(folder))
		if (entry.path().string().ends_with(".level.ot") && entry.path().string().find("/_Cooking/") == std::string::npos &&
			!skip.count(entry.path().filename().string()))
			levels.push_back(entry.path().string());
	std::sort(levels.begin(), levels.end());
	return levels;
}

// The faults of every level under folder, described one per entry (the test
// adds a failure for each); at least least levels must be found.
inline std::vector<std::string> oTestLevelCutFaults(std::string const& folder, size_t least, std::set<std::string> const& skip = {})
{
	std::vector<std::string> out;
	std::vector<std::string> const levels = oTestLevelFiles(folder, skip);
	if (levels.size() < least)
		out.push_back(folder + ": " + std::to_string(levels.size()) + " levels, fewer than " + std::to_string(least));
	for (std::string const& level : levels)
		for (oSLevelCut const& fault : oTestLevelCuts(level))
			out.push_back(fault.Describe());
	return out;
}
