/*
 * Answers queries about a texel format from two constant tables, with the stored format number as
 * the row index. Names, bit counts and GL codes sit in one table and block sides in the other, so
 * both must keep the same row order. The byte-size functions join the two by counting blocks and
 * multiplying by the bytes per block. Each lookup bounds the number before it indexes.
 */
#include "Render/Materials/oPixelFormat.h"

namespace
{
	struct oSPixelFormatRow
	{
		oCTStrLiteral<char> m_sName;
		unsigned m_uBitsPerPixel;
		// GetBufferSize and GetLevelByteSize work from this value; m_uBitsPerPixel plays no part
		// in them.
		unsigned m_uBitsPerBlock;
		unsigned m_uGl;
		unsigned m_uGlSrgb;
	};

	// Indexed by oSTexturePixelFormat::Type.
	constexpr oSPixelFormatRow c_aPixelFormatRows[oSTexturePixelFormat::Count] = {
		{oCTStrLiteral<char>("RGBA8"), 32, 32, 0x8058, 0x8C43},
		{oCTStrLiteral<char>("R8"), 8, 8, 0x1903, 0},
		{oCTStrLiteral<char>("DepthFloat32"), 32, 32, 0x8CAC, 0},
		{oCTStrLiteral<char>("Depth"), 32, 32, 0x1902, 0},
		{oCTStrLiteral<char>("DXT1"), 4, 64, 0x83F1, 0x8C4D},
		{oCTStrLiteral<char>("DXT5"), 8, 128, 0x83F3, 0x8C4F},
		{oCTStrLiteral<char>("GNF"), 4, 4, 0, 0},
		{oCTStrLiteral<char>("RGBA16"), 64, 64, 0x805B, 0},
		{oCTStrLiteral<char>("RGBA16F"), 64, 64, 0x881A, 0},
		{oCTStrLiteral<char>("RGB16F"), 48, 48, 0x881B, 0},
		{oCTStrLiteral<char>("ETC1"), 4, 64, 0x8D64, 0},
		{oCTStrLiteral<char>("PVRTC1_2"), 2, 64, 0x8C03, 0},
		{oCTStrLiteral<char>("PVRTC1_2_RGB"), 2, 64, 0x8C01, 0},
		{oCTStrLiteral<char>("PVRTC1_4"), 4, 64, 0x8C02, 0},
		{oCTStrLiteral<char>("PVRTC1_4_RGB"), 4, 64, 0x8C00, 0},
		{oCTStrLiteral<char>("PVRTC2_2"), 2, 64, 0, 0},
		{oCTStrLiteral<char>("PVRTC2_4"), 4, 64, 0, 0},
		{oCTStrLiteral<char>("ASTC_UNORM_4x4"), 8, 128, 0x93B0, 0x93D0},
		{oCTStrLiteral<char>("ASTC_UNORM_5x4"), 8, 128, 0x93B1, 0x93D1},
		{oCTStrLiteral<char>("ASTC_UNORM_5x5"), 8, 128, 0x93B2, 0x93D2},
		{oCTStrLiteral<char>("ASTC_UNORM_6x5"), 8, 128, 0x93B3, 0x93D3},
		{oCTStrLiteral<char>("ASTC_UNORM_6x6"), 8, 128, 0x93B4, 0x93D4},
		{oCTStrLiteral<char>("ASTC_UNORM_8x5"), 8, 128, 0x93B5, 0x93D5},
		{oCTStrLiteral<char>("ASTC_UNORM_8x6"), 8, 128, 0x93B6, 0x93D6},
		{oCTStrLiteral<char>("ASTC_UNORM_8x8"), 8, 128, 0x93B7, 0x93D7},
		{oCTStrLiteral<char>("ASTC_UNORM_10x5"), 8, 128, 0x93B8, 0x93D8},
		{oCTStrLiteral<char>("ASTC_UNORM_10x6"), 8, 128, 0x93B9, 0x93D9},
		{oCTStrLiteral<char>("ASTC_UNORM_10x8"), 8, 128, 0x93BA, 0x93DA},
		{oCTStrLiteral<char>("ASTC_UNORM_10x10"), 8, 128, 0x93BB, 0x93DB},
		{oCTStrLiteral<char>("ASTC_UNORM_12x10"), 8, 128, 0x93BC, 0x93DC},
		{oCTStrLiteral<char>("ASTC_UNORM_12x12"), 8, 128, 0x93BD, 0x93DD},
		{oCTStrLiteral<char>("RGBA12"), 48, 48, 0x805A, 0},
		{oCTStrLiteral<char>("Depth16"), 16, 16, 0x81A5, 0},
		{oCTStrLiteral<char>("BC4_UNORM"), 4, 64, 0, 0},
		{oCTStrLiteral<char>("BC5_UNORM"), 8, 128, 0, 0},
	};

	// Two numbers per row (width, height), indexed like the rows above.
	oCUInt2 const c_aPixelFormatBlocks[oSTexturePixelFormat::Count + 1] = {
		{1, 1}, {1, 1}, {1, 1}, {1, 1}, {4, 4}, {4, 4}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {4, 4}, {8, 4}, {8, 4}, {4, 4}, {4, 4}, {8, 4},
		{4, 4}, {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {8, 5}, {8, 6}, {8, 8}, {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12},
		{1, 1}, {1, 1}, {4, 4}, {4, 4},
		{0, 0}, // past the table
	};

	// The GL lookups send an unknown number to the GNF row, whose two GL codes are 0, so the
	// caller gets 0 without a branch of its own.
	unsigned oPixelFormatRow(unsigned type) { return type < oSTexturePixelFormat::Count ? type : unsigned(oSTexturePixelFormat::GNF); }
} // namespace

oCTStr<char> const& oSTexturePixelFormat::GetName(unsigned type)
{
	// The function returns a reference, so the fallback name has to outlive the call.
	static oCTStrLiteral<char> const s_sNone("");
	return type < Count ? c_aPixelFormatRows[type].m_sName : s_sNone;
}

unsigned oSTexturePixelFormat::GetBitsPerPixel(unsigned type) { return type < Count ? c_aPixelFormatRows[type].m_uBitsPerPixel : 0; }

// An unknown number lands on the extra last row, (0, 0), which the size functions test for before
// they divide.
oCUInt2 const& oSTexturePixelFormat::GetBlockSize(unsigned type) { return c_aPixelFormatBlocks[type < Count ? type : unsigned(Count)]; }

unsigned oSTexturePixelFormat::GetBitsPerBlock(unsigned type) { return type < Count ? c_aPixelFormatRows[type].m_uBitsPerBlock : 0; }

unsigned oSTexturePixelFormat::GetBufferSize(unsigned type, unsigned pixelCount)
{
	oCUInt2 const& block = GetBlockSize(type);
	unsigned const area = block.m_uX * block.m_uY;
	if (!area)
		return 0;
	// The division comes first and drops a partial block: 60 DXT1 pixels give 60 / 16 = 3 blocks,
	// 24 bytes.
	return pixelCount / area * (GetBitsPerBlock(type) / 8);
}

uint64_t oSTexturePixelFormat::GetLevelByteSize(unsigned type, unsigned width, unsigned height)
{
	oCUInt2 const& block = GetBlockSize(type);
	if (!block.m_uX || !block.m_uY)
		return 0;
	// Rounds up to whole blocks, in 64 bits so that adding to a side near 2^32 cannot wrap. A 10 x
	// 6 DXT1 level has 13 / 4 = 3 columns and 9 / 4 = 2 rows, so 6 blocks of 8 bytes, 48 in all.
	uint64_t const columns = (uint64_t(width) + block.m_uX - 1) / block.m_uX;
	uint64_t const rows = (uint64_t(height) + block.m_uY - 1) / block.m_uY;
	uint64_t const blocks = columns * rows; // below 2^64: both are at most 2^32 - 1
	uint64_t const bytes = GetBitsPerBlock(type) / 8;
	// GNF has 4 / 8 = 0 bytes per block; testing bytes first keeps that 0 out of the division. A
	// product too large for 64 bits becomes the maximum, so a size compared with it looks too
	// small instead of passing against a wrapped value.
	return bytes && blocks > UINT64_MAX / bytes ? UINT64_MAX : blocks * bytes;
}

bool oSTexturePixelFormat::IsDepth(unsigned type) { return type == DepthFloat32 || type == Depth || type == Depth16; }

unsigned oSTexturePixelFormat::GetGlNoSrgbInternalFormat(unsigned type) { return c_aPixelFormatRows[oPixelFormatRow(type)].m_uGl; }

unsigned oSTexturePixelFormat::GetGlSrgbInternalFormat(unsigned type) { return c_aPixelFormatRows[oPixelFormatRow(type)].m_uGlSrgb; }
