// The TIFF export against files laid out by hand: 8 and 16 bits, an odd
// pixel block with its padding byte, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/Terrain/oHmWriteTif.h"
#include "Support/TestFiles.h"

namespace
{
	// The trailing slash lets a fixture name be appended directly.
	std::string const c_sTifData = TARN_TEST_DATA "/";
} // namespace

TEST(HmWriteTif, FilesEqualTheLayout)
{
	oCTestTempDir dir;
	struct oSCase
	{
		unsigned m_uWidth, m_uHeight, m_uBits;
		// Raw sample bytes in memory order, three channels per pixel: a 2x1 image at 8 bits takes
		// 6 bytes, and so does a 1x1 image at 16 bits. In the 16-bit case the low byte comes
		// first, so {2, 1} is the sample 0x0102.
		std::vector<unsigned char> m_aSamples;
		char const* m_szFixture;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{2, 1, 8, {10, 20, 30, 40, 50, 60}, "HmExport8.tif", "bytes as given, directory at 8 + 6"},
		{1, 1, 16, {2, 1, 4, 3, 6, 5}, "HmExport16.tif", "little-endian samples written big-endian"},
		{1, 1, 8, {7, 8, 9}, "HmExportOdd.tif", "3 bytes of pixels: one padding byte keeps the directory word-aligned"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const path = dir.Path() + c.m_szFixture;
		ASSERT_TRUE(oHmWriteTif(oCTStr<char>(path.c_str()), c.m_uWidth, c.m_uHeight, c.m_uBits, c.m_aSamples.data()));
		std::string const want = oTestReadFile(c_sTifData + c.m_szFixture);
		// Stops an empty fixture from matching an equally empty export.
		ASSERT_FALSE(want.empty());
		EXPECT_EQ(oTestReadFile(path), want);
	}
}

TEST(HmWriteTif, RefusedExportsWriteNothing)
{
	oCTestTempDir dir;
	// Six bytes are enough for the 2x1 export at 8 bits below. The 65536-wide call would need
	// 196608, so it has to be refused before any sample is read.
	unsigned char const samples[6] = {};
	std::string const path = dir.Path() + "Out.tif";
	EXPECT_FALSE(oHmWriteTif(oCTStr<char>(path.c_str()), 1, 1, 12, samples)) << "12 bits per sample";
	EXPECT_FALSE(oHmWriteTif(oCTStr<char>(path.c_str()), 65536, 1, 8, samples)) << "a side past SHORT";
	EXPECT_FALSE(oHmWriteTif(oCTStr<char>(path.c_str()), 0, 1, 8, samples)) << "no pixel";
	// The three refusals above share this path, so one check covers them all.
	EXPECT_FALSE(std::filesystem::exists(path));
	std::string const missing = dir.Path() + "NoFolder/Out.tif";
	EXPECT_FALSE(oHmWriteTif(oCTStr<char>(missing.c_str()), 1, 1, 8, samples)) << "a path that cannot be opened";
	EXPECT_FALSE(std::filesystem::exists(missing));
	// A file already there survives a refused export.
	ASSERT_TRUE(oHmWriteTif(oCTStr<char>(path.c_str()), 2, 1, 8, samples));
	std::string const before = oTestReadFile(path);
	// Differs from the accepted call only in its bit depth. Comparing the bytes afterwards catches
	// a writer that truncates the file before it checks its arguments.
	EXPECT_FALSE(oHmWriteTif(oCTStr<char>(path.c_str()), 2, 1, 7, samples));
	EXPECT_EQ(oTestReadFile(path), before);
	std::size_t entries = 0;
	for (auto const& e : std::filesystem::directory_iterator(dir.Path()))
		entries += e.is_regular_file() ? 1 : 0;
	EXPECT_EQ(entries, 1u) << "no temporary left beside it";
}
