// Text-line reading against the library's getline, INI key reads per second
// against file size, and every key of a file read one by one against one
// parse and look-ups. The 50 MB text file is made once in /tmp.

#include "Files/oFileOpen.h"
#include "Files/oIni.h"
#include "Files/oStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>

namespace
{
	// Measures how fast text lines and INI keys are read through the engine's file code, with C,
	// POSIX and C++ readers and a hand-written parse as yardsticks. The line benchmarks share one
	// generated text file, made on first use and kept for later runs, whose size on disk turns
	// iterations into bytes per second. They open it and read it to the end in every iteration, so
	// opening is part of the time. The INI benchmarks that need a file write their own before the
	// timed loop and remove it afterwards.
	char const* const c_szBenchText = "/tmp/tarn-bench-lines.txt";
	// A minimum of 52,428,800 bytes, not the exact size: the last line may run past it by up to
	// 201 bytes.
	constexpr std::size_t c_uBenchTextSize = 50u << 20;

	// Lines of 0 to 200 characters, some with "\r\n", like sources and levels.
	std::string const& oBenchTextFile()
	{
		// The static runs the generator at most once per process. Callers fetch the path before
		// their timed loop, so generation is never measured.
		static std::string const s_sPath = [] {
			struct stat st;
			// A file that is missing or too short is written anew; one that is large enough is
			// reused. A change to the generator below therefore shows only after the old file is
			// deleted.
			if (stat(c_szBenchText, &st) != 0 || std::size_t(st.st_size) < c_uBenchTextSize)
			{
				std::FILE* f = std::fopen(c_szBenchText, "wb");
				// The fixed seed gives the same text on every machine, so results can be compared
				// between runs.
				unsigned seed = 12345;
				std::size_t written = 0;
				std::string line;
				while (f && written < c_uBenchTextSize)
				{
					// Unsigned arithmetic wraps at 32 bits, which the generator relies on. The
					// first step gives 3554416254: length 54236 % 201 = 167, letter 'w', and bit 8
					// clear, so the first line is 167 times 'w' and a bare "\n".
					seed = seed * 1103515245u + 12345u;
					std::size_t const length = (seed >> 16) % 201;
					line.assign(length, 'a' + char((seed >> 8) % 26));
					line += (seed & 0x100) ? "\r\n" : "\n";
					std::fwrite(line.data(), 1, line.size(), f);
					written += line.size();
				}
				if (f)
					std::fclose(f);
			}
			return std::string(c_szBenchText);
		}();
		return s_sPath;
	}

	void oBenchSetBytes(benchmark::State& state)
	{
		// The size comes from the file, as it normally exceeds the constant.
		struct stat st;
		stat(c_szBenchText, &st);
		state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(st.st_size));
	}
} // namespace

static void BM_ReadFileTextLine(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	// The longest generated line needs 203 bytes with "\r\n" and a terminator, so it fits.
	char buffer[512];
	for (auto _ : state)
	{
		oFileHandle handle = nullptr;
		oFile::OpenFile(handle, path.c_str(), oCFileOpen::TextReadExisting);
		std::size_t lines = 0;
		while (oFile::ReadFileTextLine(handle, buffer, sizeof(buffer)))
			++lines;
		oFile::CloseFile(handle);
		benchmark::DoNotOptimize(lines);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_ReadFileTextLine)->Unit(benchmark::kMillisecond);

static void BM_FileTextStreamReadLine(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	char buffer[8196];
	for (auto _ : state)
	{
		oCFileTextStream stream;
		stream.OpenAsRead(oCTStr<char>(path.c_str()));
		std::size_t total = 0;
		// The end is taken from IsEof and not from ReadLine's result, so an empty line cannot stop
		// the loop early.
		while (!stream.IsEof())
			total += stream.ReadLine(buffer, sizeof(buffer));
		benchmark::DoNotOptimize(total);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_FileTextStreamReadLine)->Unit(benchmark::kMillisecond);

// The one-byte-per-call reader the line reader replaces.
static void BM_ByteByByteFgetc(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	char buffer[512];
	for (auto _ : state)
	{
		std::FILE* f = std::fopen(path.c_str(), "rb");
		std::size_t lines = 0, n = 0;
		// An int keeps EOF apart from a byte of value 255.
		for (int c; (c = std::fgetc(f)) != EOF;)
		{
			buffer[n++] = char(c);
			// A line also ends once 511 bytes are stored, which leaves the last place for the
			// terminator.
			if (c == '\n' || n == sizeof(buffer) - 1)
			{
				buffer[n] = 0;
				n = 0;
				++lines;
			}
		}
		std::fclose(f);
		benchmark::DoNotOptimize(lines);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_ByteByByteFgetc)->Unit(benchmark::kMillisecond);

// What a reader that asks the stream for one byte per call costs.
static void BM_ByteByByteFread(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	char buffer[512];
	for (auto _ : state)
	{
		std::FILE* f = std::fopen(path.c_str(), "rb");
		std::size_t lines = 0, n = 0;
		char c;
		// The count returned by fread marks the end, so a char is enough here. The splitting
		// matches BM_ByteByByteFgetc, leaving the read call as the difference.
		while (std::fread(&c, 1, 1, f) == 1)
		{
			buffer[n++] = c;
			if (c == '\n' || n == sizeof(buffer) - 1)
			{
				buffer[n] = 0;
				n = 0;
				++lines;
			}
		}
		std::fclose(f);
		benchmark::DoNotOptimize(lines);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_ByteByByteFread)->Unit(benchmark::kMillisecond);

static void BM_PosixGetline(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	for (auto _ : state)
	{
		std::FILE* f = std::fopen(path.c_str(), "rb");
		char* line = nullptr;
		std::size_t capacity = 0, lines = 0;
		// getline grows the buffer as needed and reuses it for later lines, hence the single free
		// after the loop. The length includes the newline, so an empty line gives 1 and only -1
		// ends the loop.
		while (getline(&line, &capacity, f) >= 0)
			++lines;
		std::free(line);
		std::fclose(f);
		benchmark::DoNotOptimize(lines);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_PosixGetline)->Unit(benchmark::kMillisecond);

static void BM_StdGetline(benchmark::State& state)
{
	std::string const& path = oBenchTextFile();
	for (auto _ : state)
	{
		std::ifstream in(path, std::ios::binary);
		// Declared outside the inner loop so that its capacity carries over from line to line.
		std::string line;
		std::size_t lines = 0;
		while (std::getline(in, line))
			++lines;
		benchmark::DoNotOptimize(lines);
	}
	oBenchSetBytes(state);
}
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);

// One key read (the last key of the last section) from files of growing size.
static void BM_IniKeyRead(benchmark::State& state)
{
	int const keys = int(state.range(0));
	std::string const path = "/tmp/tarn-bench-" + std::to_string(keys) + ".ini";
	{
		std::FILE* f = std::fopen(path.c_str(), "wb");
		for (int i = 0; i < keys; ++i)
		{
			// A header precedes keys 0, 20, 40 and so on, which puts key i in section i / 20.
			if (i % 20 == 0)
				std::fprintf(f, "\n[Section%d]\n", i / 20);
			std::fprintf(f, "Key%d = %d ; comment\n", i, i * 7);
		}
		std::fclose(f);
	}
	// For 1000 keys this is Key999 in Section49, the furthest a scan from the top of the file has
	// to go.
	std::string const section = "Section" + std::to_string((keys - 1) / 20);
	std::string const key = "Key" + std::to_string(keys - 1);
	char buffer[128];
	for (auto _ : state)
		benchmark::DoNotOptimize(ini_gets(section.c_str(), key.c_str(), "", buffer, sizeof(buffer), path.c_str()));
	struct stat st;
	stat(path.c_str(), &st);
	state.counters["file_bytes"] = double(st.st_size);
	// kIsRate divides the count by the elapsed time.
	state.counters["reads_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	std::remove(path.c_str());
}
BENCHMARK(BM_IniKeyRead)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

namespace
{
	// Twenty keys a section, like the engine's settings files.
	std::string oBenchWriteIni(int keys)
	{
		// The "every-" in the name keeps this file apart from the one BM_IniKeyRead writes for the
		// same key count. The caller removes it.
		std::string const path = "/tmp/tarn-bench-every-" + std::to_string(keys) + ".ini";
		std::FILE* f = std::fopen(path.c_str(), "wb");
		for (int i = 0; f && i < keys; ++i)
		{
			if (i % 20 == 0)
				std::fprintf(f, "\n[Section%d]\n", i / 20);
			std::fprintf(f, "Key%d = %d ; comment\n", i, i * 7);
		}
		if (f)
			std::fclose(f);
		return path;
	}

	std::string oBenchLower(std::string text)
	{
		// The cast matters because tolower is undefined for negative values other than EOF.
		for (char& c : text)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		return text;
	}
} // namespace

// Every key of a 1,000-key file, each through its own read.
static void BM_IniEveryKey(benchmark::State& state)
{
	int const keys = int(state.range(0));
	std::string const path = oBenchWriteIni(keys);
	// The names are built up front so that making strings is not charged to the reads.
	std::vector<std::pair<std::string, std::string>> names;
	for (int i = 0; i < keys; ++i)
		names.emplace_back("Section" + std::to_string(i / 20), "Key" + std::to_string(i));
	char buffer[128];
	// Sampled before the loop, so that only queue reads made by this benchmark are counted.
	unsigned long long const queueReads = _oIniNoticeQueueReads();
	for (auto _ : state)
		for (auto const& [section, key] : names)
			benchmark::DoNotOptimize(ini_gets(section.c_str(), key.c_str(), "", buffer, sizeof(buffer), path.c_str()));
	// Looks into the change-notice queue (a system call each), per read: near
	// 0 where changes arrive as a signal, at least 1 where they do not.
	state.counters["queue_reads_per_read"] = double(_oIniNoticeQueueReads() - queueReads) / double(state.iterations() * names.size());
	std::remove(path.c_str());
}
BENCHMARK(BM_IniEveryKey)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The reference: one read and parse of the file into a map, then the same
// look-ups.
static void BM_IniParseOnceLookUps(benchmark::State& state)
{
	int const keys = int(state.range(0));
	std::string const path = oBenchWriteIni(keys);
	std::vector<std::string> names;
	// Section and key are joined by a newline, which cannot occur inside a line from getline, so
	// two different pairs never give the same name.
	for (int i = 0; i < keys; ++i)
		names.push_back(oBenchLower("Section" + std::to_string(i / 20) + "\n" + "Key" + std::to_string(i)));
	for (auto _ : state)
	{
		// A fresh map per iteration makes each one pay for a full read and parse plus all
		// look-ups.
		std::unordered_map<std::string, std::string> values;
		std::ifstream in(path, std::ios::binary);
		std::string line, section;
		while (std::getline(in, line))
		{
			std::size_t const start = line.find_first_not_of(" \t\r");
			// The npos test must come first, since the others index the line with start. The blank
			// line before each header ends here.
			if (start == std::string::npos || line[start] == ';' || line[start] == '#')
				continue;
			if (line[start] == '[')
			{
				// For "[Section3]" the bracket is at 9, so 8 characters from position 1 give
				// "Section3".
				section = oBenchLower(line.substr(start + 1, line.find(']') - start - 1));
				continue;
			}
			std::size_t const eq = line.find('=');
			if (eq == std::string::npos)
				continue;
			// For "Key7 = 49 ; comment" the '=' is at 5, the key ends at 3 and the value starts at
			// 7. The ';' at 10 bounds the value, and trimming back to 8 leaves "49".
			std::size_t const keyEnd = line.find_last_not_of(" \t", eq - 1);
			std::size_t const valueStart = line.find_first_not_of(" \t", eq + 1);
			std::size_t valueEnd = line.find_first_of(";#\r", valueStart);
			valueEnd = line.find_last_not_of(" \t", valueEnd == std::string::npos ? line.size() - 1 : valueEnd - 1);
			// emplace keeps the first value when a key is repeated in a section.
			values.emplace(section + "\n" + oBenchLower(line.substr(start, keyEnd + 1 - start)),
				valueStart == std::string::npos ? std::string() : line.substr(valueStart, valueEnd + 1 - valueStart));
		}
		char buffer[128];
		for (auto const& name : names)
		{
			auto const it = values.find(name);
			// The copy is capped at 127 bytes to leave room for the terminator; a name not found
			// gives length 0 and an empty result.
			std::size_t const length = it == values.end() ? 0 : std::min(it->second.size(), sizeof(buffer) - 1);
			if (it != values.end())
				std::memcpy(buffer, it->second.data(), length);
			buffer[length] = 0;
			benchmark::DoNotOptimize(buffer);
		}
	}
	std::remove(path.c_str());
}
BENCHMARK(BM_IniParseOnceLookUps)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor of any read that asks the kernel whether the file changed: as
// many bare system calls as BM_IniEveryKey makes reads.
static void BM_IniBareSystemCalls(benchmark::State& state)
{
	// Must equal the key count of BM_IniEveryKey for one iteration of each to compare.
	int const calls = int(state.range(0));
	for (auto _ : state)
		for (int i = 0; i < calls; ++i)
			benchmark::DoNotOptimize(getppid());
}
BENCHMARK(BM_IniBareSystemCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);
