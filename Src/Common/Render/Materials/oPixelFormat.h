#pragma once
// The texel formats a texture stores and the constant tables behind them:
// name, bits per pixel, block size, bits per block and the OpenGL internal
// formats (0 where a row has none). The stored value is the row index, so the
// order of Type never changes.
//
//     unsigned bytes = oSTexturePixelFormat::GetBufferSize(oSTexturePixelFormat::DXT1, 64 * 64); // 2048
//     unsigned gl = oSTexturePixelFormat::GetGlInternalFormat(oSTexturePixelFormat::RGBA8, true); // GL_SRGB8_ALPHA8
//
// Every query takes any unsigned value: a value past the table has an empty
// name, no size and no GL format instead of reading past the tables. "GNF"
// (4 bits per block) has no usable layout here: its buffer size is 0.

#include "Kernel/Strings/oStr.h"
#include "Math/Vectors/oVec.h"

struct oSTexturePixelFormat
{
	enum Type : unsigned
	{
		RGBA8 = 0,
		R8,
		DepthFloat32,
		Depth,
		DXT1,
		DXT5,
		GNF,
		RGBA16,
		RGBA16F,
		RGB16F,
		ETC1,
		PVRTC1_2,
		PVRTC1_2_RGB,
		PVRTC1_4,
		PVRTC1_4_RGB,
		PVRTC2_2,
		PVRTC2_4,
		ASTC_UNORM_4x4,
		ASTC_UNORM_5x4,
		ASTC_UNORM_5x5,
		ASTC_UNORM_6x5,
		ASTC_UNORM_6x6,
		ASTC_UNORM_8x5,
		ASTC_UNORM_8x6,
		ASTC_UNORM_8x8,
		ASTC_UNORM_10x5,
		ASTC_UNORM_10x6,
		ASTC_UNORM_10x8,
		ASTC_UNORM_10x10,
		ASTC_UNORM_12x10,
		ASTC_UNORM_12x12,
		RGBA12,
		Depth16,
		BC4_UNORM,
		BC5_UNORM,
		Count
	};

	static oCTStr<char> const& GetName(unsigned type);
	static oCTStr<char> const& GetLabel(unsigned type) { return GetName(type); }
	static unsigned GetBitsPerPixel(unsigned type);
	// Block width and height in pixels; (0, 0) past the table.
	static oCUInt2 const& GetBlockSize(unsigned type);
	static unsigned GetBitsPerBlock(unsigned type);
	// pixelCount / block area (truncated) × bytes per block, in unsigned
	// arithmetic; 0 for a format without a block layout.
	static unsigned GetBufferSize(unsigned type, unsigned pixelCount);
	// Whole blocks covering width × height: ⌈w / bw⌉ · ⌈h / bh⌉ · bytes per
	// block, in 64 bits (all ones when that does not fit); what an upload of
	// the level reads.
	static uint64_t GetLevelByteSize(unsigned type, unsigned width, unsigned height);
	static bool IsDepth(unsigned type);
	static unsigned GetGlNoSrgbInternalFormat(unsigned type);
	static unsigned GetGlSrgbInternalFormat(unsigned type);
	static unsigned GetGlInternalFormat(unsigned type, bool sRGB) { return sRGB ? GetGlSrgbInternalFormat(type) : GetGlNoSrgbInternalFormat(type); }
};
