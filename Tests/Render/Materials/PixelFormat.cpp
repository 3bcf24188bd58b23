/*
 * Compares the pixel format queries with a table typed by hand, then checks the size calculations
 * and the answers for types past the end. The table is kept apart from the code under test, so a
 * changed entry there fails here until both agree. Two size functions are covered, and they treat
 * incomplete blocks in opposite ways: GetBufferSize drops them and GetLevelByteSize counts them
 * whole.
 */
#include <gtest/gtest.h>

#include "Render/Materials/oPixelFormat.h"
#include "Support/TestFiles.h"

namespace
{
	typedef oSTexturePixelFormat F;

	struct oSPixelFormatCase
	{
		unsigned m_uType;
		char const* m_szName;
		// Bits per block is not always bits per pixel times the block area: ASTC_UNORM_12x12
		// states 8 bits per pixel, yet its 144 pixels take 128 bits. Sizes therefore have to be
		// worked out from the block. A 0 in a GL column means that the query has no format to
		// give.
		unsigned m_uBlockW, m_uBlockH, m_uBitsPerPixel, m_uBitsPerBlock, m_uGl, m_uGlSrgb;
		bool m_bDepth;
	};

	// Every row, typed from the format table.
	oSPixelFormatCase const c_aPixelFormatRows[] = {
		{0, "RGBA8", 1, 1, 32, 32, 0x8058, 0x8C43, false},
		{1, "R8", 1, 1, 8, 8, 0x1903, 0, false},
		{2, "DepthFloat32", 1, 1, 32, 32, 0x8CAC, 0, true},
		{3, "Depth", 1, 1, 32, 32, 0x1902, 0, true},
		{4, "DXT1", 4, 4, 4, 64, 0x83F1, 0x8C4D, false},
		{5, "DXT5", 4, 4, 8, 128, 0x83F3, 0x8C4F, false},
		{6, "GNF", 1, 1, 4, 4, 0, 0, false},
		{7, "RGBA16", 1, 1, 64, 64, 0x805B, 0, false},
		{8, "RGBA16F", 1, 1, 64, 64, 0x881A, 0, false},
		{9, "RGB16F", 1, 1, 48, 48, 0x881B, 0, false},
		{10, "ETC1", 4, 4, 4, 64, 0x8D64, 0, false},
		{11, "PVRTC1_2", 8, 4, 2, 64, 0x8C03, 0, false},
		{12, "PVRTC1_2_RGB", 8, 4, 2, 64, 0x8C01, 0, false},
		{13, "PVRTC1_4", 4, 4, 4, 64, 0x8C02, 0, false},
		{14, "PVRTC1_4_RGB", 4, 4, 4, 64, 0x8C00, 0, false},
		{15, "PVRTC2_2", 8, 4, 2, 64, 0, 0, false},
		{16, "PVRTC2_4", 4, 4, 4, 64, 0, 0, false},
		{17, "ASTC_UNORM_4x4", 4, 4, 8, 128, 0x93B0, 0x93D0, false},
		{18, "ASTC_UNORM_5x4", 5, 4, 8, 128, 0x93B1, 0x93D1, false},
		{19, "ASTC_UNORM_5x5", 5, 5, 8, 128, 0x93B2, 0x93D2, false},
		{20, "ASTC_UNORM_6x5", 6, 5, 8, 128, 0x93B3, 0x93D3, false},
		{21, "ASTC_UNORM_6x6", 6, 6, 8, 128, 0x93B4, 0x93D4, false},
		{22, "ASTC_UNORM_8x5", 8, 5, 8, 128, 0x93B5, 0x93D5, false},
		{23, "ASTC_UNORM_8x6", 8, 6, 8, 128, 0x93B6, 0x93D6, false},
		{24, "ASTC_UNORM_8x8", 8, 8, 8, 128, 0x93B7, 0x93D7, false},
		{25, "ASTC_UNORM_10x5", 10, 5, 8, 128, 0x93B8, 0x93D8, false},
		{26, "ASTC_UNORM_10x6", 10, 6, 8, 128, 0x93B9, 0x93D9, false},
		{27, "ASTC_UNORM_10x8", 10, 8, 8, 128, 0x93BA, 0x93DA, false},
		{28, "ASTC_UNORM_10x10", 10, 10, 8, 128, 0x93BB, 0x93DB, false},
		{29, "ASTC_UNORM_12x10", 12, 10, 8, 128, 0x93BC, 0x93DC, false},
		{30, "ASTC_UNORM_12x12", 12, 12, 8, 128, 0x93BD, 0x93DD, false},
		{31, "RGBA12", 1, 1, 48, 48, 0x805A, 0, false},
		{32, "Depth16", 1, 1, 16, 16, 0x81A5, 0, true},
		{33, "BC4_UNORM", 4, 4, 4, 64, 0, 0, false},
		{34, "BC5_UNORM", 4, 4, 8, 128, 0, 0, false},
	};
} // namespace

TEST(PixelFormat, EveryRowOfTheTable)
{
	// A format added without a row here, or a row without a format, stops the test before any
	// comparison.
	ASSERT_EQ(sizeof(c_aPixelFormatRows) / sizeof(c_aPixelFormatRows[0]), size_t(F::Count));
	for (oSPixelFormatCase const& c : c_aPixelFormatRows)
	{
		SCOPED_TRACE(c.m_szName);
		EXPECT_EQ(oTestStr(F::GetName(c.m_uType)), c.m_szName);
		EXPECT_EQ(oTestStr(F::GetLabel(c.m_uType)), c.m_szName);
		EXPECT_EQ(F::GetBlockSize(c.m_uType), oCUInt2(c.m_uBlockW, c.m_uBlockH));
		EXPECT_EQ(F::GetBitsPerPixel(c.m_uType), c.m_uBitsPerPixel);
		EXPECT_EQ(F::GetBitsPerBlock(c.m_uType), c.m_uBitsPerBlock);
		EXPECT_EQ(F::GetGlNoSrgbInternalFormat(c.m_uType), c.m_uGl);
		EXPECT_EQ(F::GetGlSrgbInternalFormat(c.m_uType), c.m_uGlSrgb);
		EXPECT_EQ(F::GetGlInternalFormat(c.m_uType, false), c.m_uGl);
		// Asking for sRGB where there is none gives 0 and not the linear format, so a caller has
		// to handle that case itself.
		EXPECT_EQ(F::GetGlInternalFormat(c.m_uType, true), c.m_uGlSrgb);
		EXPECT_EQ(F::IsDepth(c.m_uType), c.m_bDepth);
	}
}

TEST(PixelFormat, BufferSizesTruncateToWholeBlocksAndUploadsCoverPartialOnes)
{
	struct
	{
		// The pixel count is divided by the block area, rounding down, and multiplied by the whole
		// bytes of a block: 64 pixels of PVRTC1_2 are 64 / 32 = 2 blocks of 8 bytes. For GNF the 4
		// bits already round to 0 bytes per block, so 100 pixels give 0 and not 50.
		unsigned m_uType, m_uPixels, m_uBytes;
		char const* m_szWhy;
	} const sizes[] = {
		{F::DXT1, 20, 8, "20 / 16 truncates to one 64-bit block"},
		{F::RGBA8, 10, 40, "one pixel per block"},
		{F::DXT5, 16, 16, "one 128-bit block"},
		{F::PVRTC1_2, 64, 16, "8 x 4 blocks of 64 bits"},
		{F::GNF, 100, 0, "4 bits per 1 x 1 block: no whole byte"},
		{F::ASTC_UNORM_12x12, 144, 16, "one block whatever its size"},
		{F::Count, 100, 0, "past the table: nothing"},
	};
	for (auto const& s : sizes)
		EXPECT_EQ(F::GetBufferSize(s.m_uType, s.m_uPixels), s.m_uBytes) << s.m_szWhy;

	// What an upload of a level reads: partial blocks count whole.
	EXPECT_EQ(F::GetLevelByteSize(F::DXT1, 5, 5), 32u) << "2 x 2 blocks of 8 bytes";
	// A single pixel still takes a full 4 x 4 block, as happens in the last levels of a mip chain.
	EXPECT_EQ(F::GetLevelByteSize(F::DXT5, 1, 1), 16u);
	EXPECT_EQ(F::GetLevelByteSize(F::RGBA8, 3, 2), 24u);
	// The result needs 33 bits; 32-bit arithmetic would lose the top one.
	EXPECT_EQ(F::GetLevelByteSize(F::R8, 0xFFFFFFFFu, 2), 0x1FFFFFFFEull) << "in 64 bits";
	// The true size is close to 2 to the power of 66, more than 64 bits can hold. The largest
	// value makes a later size check fail, where a wrapped one could pass.
	EXPECT_EQ(F::GetLevelByteSize(F::RGBA8, 0xFFFFFFFFu, 0xFFFFFFFFu), UINT64_MAX) << "saturates instead of wrapping to a small size";
}

TEST(PixelFormat, QueriesPastTheTableAnswerNothing)
{
	// The first type after the table, one well beyond it and the largest unsigned value, so both a
	// wrong limit and a signed comparison would show.
	for (unsigned type : {unsigned(F::Count), 1000u, 0xFFFFFFFFu})
	{
		EXPECT_TRUE(F::GetName(type).IsEmpty());
		EXPECT_EQ(F::GetBitsPerPixel(type), 0u);
		// The block is 0 x 0 here, so code that divides by the block size must rule out such types
		// first.
		EXPECT_EQ(F::GetBlockSize(type), oCUInt2(0, 0));
		EXPECT_EQ(F::GetGlInternalFormat(type, true), 0u);
		EXPECT_EQ(F::GetGlInternalFormat(type, false), 0u);
		EXPECT_FALSE(F::IsDepth(type));
	}
	// A valid type that is no depth format, so the false answers above are not the sole ones
	// checked next to the end of the table.
	EXPECT_FALSE(F::IsDepth(F::BC4_UNORM));
	EXPECT_EQ(F::GetGlInternalFormat(F::R8, true), 0u) << "R8 has no sRGB form";
}
