// The fuzz corpus of the image gamma readers: seeds of each format with and
// without gamma, and inputs that once failed, replayed once. With
// TARN_WRITE_IMAGE_SEEDS=1 the seeds are written again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fuzz/ImageFuzzEntry.h"
#include "ImageTestSupport.h"

namespace
{
	// Replaces the last component of the test data path: "a/b/Data" becomes
	// "a/b/Fuzz/CorpusImages". The path needs a '/' before that component and none after it.
	std::string ImageCorpusFolder()
	{
		std::string folder = TARN_TEST_DATA;
		folder.resize(folder.rfind('/'));
		return folder + "/Fuzz/CorpusImages";
	}

	std::vector<std::pair<std::string, oTImageBytes>> ImageSeeds()
	{
		oTImageBytes text(12, 'a');
		return {
			{"bmp40.bmp", ImageTestBmp(40)},
			{"bmp108_gamma.bmp", ImageTestBmp(108, 0x23333, 0x23333, 0x23333)},
			{"bmp124_mixed.bmp", ImageTestBmp(124, 0x23333, 0x10000, 0x23333)},
			{"png_gama.png", ImageTestPngGama(45455)},
			{"png_srgb.png", ImageTestPng({{"sRGB", {0}}})},
			{"png_plain.png", ImageTestPng({{"tEXt", text}})},
			{"tga_gamma.tga", ImageTestTga(true, 22, 10)},
			{"tga_plain.tga", ImageTestTga(false)},
		};
	}
} // namespace

TEST(ImageCorpus, EverySeedAndFoundInputReplays)
{
	char const* write = std::getenv("TARN_WRITE_IMAGE_SEEDS");
	// Writing comes before the replay, so fresh seeds are read back in the same run.
	if (write && write[0] == '1')
	{
		std::filesystem::create_directories(ImageCorpusFolder());
		for (auto const& seed : ImageSeeds())
		{
			std::ofstream out(ImageCorpusFolder() + "/" + seed.first, std::ios::binary);
			out.write(reinterpret_cast<char const*>(seed.second.data()), std::streamsize(seed.second.size()));
		}
	}
	unsigned replayed = 0;
	std::error_code error;
	// With the error code a missing folder gives an empty range instead of an exception, and the
	// count below reports it.
	for (auto const& entry : std::filesystem::directory_iterator(ImageCorpusFolder(), error))
	{
		std::ifstream in(entry.path(), std::ios::binary);
		std::vector<uint8_t> const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// No result is compared: an input passes when the readers get through it without crashing
		// or tripping a check.
		oImageFuzzReaders(bytes.data(), bytes.size());
		++replayed;
	}
	// Found inputs may add to the seeds, so this is a lower bound. Without it an empty folder
	// would pass.
	EXPECT_GE(replayed, ImageSeeds().size()) << "the corpus lies in " << ImageCorpusFolder();
}
