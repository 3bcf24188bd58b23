/*
 * Feeds the corpus files to the text or binary fuzz entry function, depending on their folder, and
 * expects 0 back. Both lists must have entries, so a wrong data path fails the test instead of
 * passing with nothing read.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Support/TestFiles.h"
#include "Fuzz/SerializationFuzzEntry.h"

namespace
{
	std::vector<std::string> oSerCorpusFiles(char const* folder)
	{
		std::vector<std::string> out;
		std::string const dir = std::string(TARN_TEST_DATA) + "/../Fuzz/" + folder;
		// A folder that cannot be opened gives an empty list, which the test reports as a failure.
		if (DIR* d = opendir(dir.c_str()))
		{
			while (dirent* e = readdir(d))
				if (e->d_name[0] != '.')
					out.push_back(dir + "/" + e->d_name);
			closedir(d);
		}
		return out;
	}

} // namespace

// Replays the fuzz corpus (seeds and the inputs that once failed) once.
TEST(SerializationCorpus, ReadersSurviveEveryCorpusInput)
{
	std::vector<std::string> const text = oSerCorpusFiles("CorpusText");
	std::vector<std::string> const binary = oSerCorpusFiles("CorpusBinary");
	EXPECT_FALSE(text.empty());
	EXPECT_FALSE(binary.empty());
	for (std::string const& path : text)
	{
		std::string const data = oTestReadFile(path);
		EXPECT_EQ(oSerFuzzTextReader(reinterpret_cast<uint8_t const*>(data.data()), data.size()), 0) << path;
	}
	for (std::string const& path : binary)
	{
		std::string const data = oTestReadFile(path);
		EXPECT_EQ(oSerFuzzBinaryReader(reinterpret_cast<uint8_t const*>(data.data()), data.size()), 0) << path;
	}
}
