#pragma once
// The TarnCook rule for PNG sources: each "*.png" is decoded with libpng
// (here only: the engine decodes no image) to RGBA8, given its mip chain by
// halving (oImage::DownScaleHalf, while both sides stay at least 1) and
// written as a cooked texture (binary object file) at its cooked path. The
// file's gamma, when it declares 2.2 or sRGB, makes the texture sRGB. A
// source that does not decode fails with its file and libpng's reason on
// stderr, and no cooked file is left behind.

#include "Resource/oCooking.h"

class oCTexture;

class oCTextureCooker : public oIResourceCooker
{
public:
	oCTextureCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

// Fills texture (not a library resource) from the PNG file; false with the
// reason in error.
bool oCookPngTexture(char const* sourcePath, oCTexture& texture, oCTString<char>& error);
