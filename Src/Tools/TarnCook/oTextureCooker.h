#pragma once
// The TarnCook rule for PNG sources: each "*.png" is decoded with libpng
// (here only: the engine decodes no image) to RGBA8, given its mip chain by
// halving (oImage::DownScaleHalf, while both sides stay at least 1) and
// written as a cooked texture (binary object file) at its cooked path. The
// file's gamma, when it declares 2.2 or sRGB, makes the texture sRGB. A
// source that does not decode fails with its file and libpng's reason on
// stderr, and no cooked file is left behind.
//
// A texture's settings ("<name>.png.ini" beside it, or an "oImport.ini" of
// its folders) may list image processors, run in order on the full image
// and then on every mip level, each reading its settings from the section
// named after its class:
//
//     [ImageProcessors]
//     Processors = oCBlitSqPow2ImageProcessor, oCMaxSizeImageProcessor
//     [oCMaxSizeImageProcessor]
//     MaxWidth = 512
//
// A name that is no processor class fails the cook with the file and the name.

#include "Resource/oCooking.h"

class oCConfigFileSet;
class oCTexture;

class oCTextureCooker : public oIResourceCooker
{
public:
	oCTextureCooker();
	// Also cooks again when the settings file beside the source is newer.
	bool IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

// Fills texture (not a library resource) from the PNG file, through the
// processors the settings list (none without settings); false with the
// reason in error.
bool oCookPngTexture(char const* sourcePath, oCTexture& texture, oCTString<char>& error, oCConfigFileSet const* settings = nullptr);
