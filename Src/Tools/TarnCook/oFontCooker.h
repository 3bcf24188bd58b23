#pragma once
// The TarnCook rule for text fonts: each "*.fnt" (BMFont text form) is read
// as the engine reads it and written in the binary form (oCBmFont's
// SaveToBinary) at its cooked path, which the engine's font loads; every
// language file beside it ("<name>.<symbol>.fntl") is written likewise beside
// the cooked file ("<cooked name less .gen>.<symbol>.fnbl"), where the font
// looks for it. The page is cooked by the PNG rule. A font that does not
// read, or whose page is not in its archive, fails with its file and the
// reason on stderr and leaves no cooked file.

#include "Resource/oCooking.h"

class oCFontCooker : public oIResourceCooker
{
public:
	oCFontCooker();
	// Also stale when a language file is newer than its cooked copy, or
	// has none.
	bool IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
