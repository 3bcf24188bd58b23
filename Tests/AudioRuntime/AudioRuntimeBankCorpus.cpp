// The fuzz corpus of the cooked bank reader, replayed once: the shipped
// banks (the seeds, in Data/Banks) and the inputs kept in Fuzz/Corpus.

#include "Fuzz/AudioBankFuzzEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Support/TestFiles.h"

TEST(AudioBankCorpus, TheReaderSurvivesEveryCorpusInput)
{
	std::string const data = TARN_TEST_DATA;
	std::string const corpus = data.substr(0, data.rfind('/')) + "/Fuzz/Corpus";
	std::vector<std::string> inputs;
	for (std::string const& folder : {data + "/Banks", corpus})
	{
		std::error_code error;
		for (auto const& entry : std::filesystem::directory_iterator(folder, error))
			inputs.push_back(entry.path().string());
	}
	ASSERT_GE(inputs.size(), 5u) << "the four shipped banks and the kept inputs";
	for (std::string const& path : inputs)
	{
		std::string const bytes = oTestReadFile(path);
		ASSERT_FALSE(bytes.empty()) << path;
		unsigned loaded = 0;
		EXPECT_EQ(oAudioFuzzBankReader(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size(), &loaded), 0) << path;
		// A shipped bank loads (the master alone, the others after it), so
		// its seed reaches the event reader and the mixer.
		if (path.find("/Banks/") != std::string::npos)
		{
			EXPECT_EQ(loaded, 1u) << path;
		}
	}
}
