#pragma once
// The TarnCook rule for videos: each "*.ogv" is checked (an Ogg file whose
// Theora headers the decoder accepts) and copied to its cooked path. A file
// that fails the check fails the cook with its reason on stderr, and no
// cooked file is left behind.

#include "Resource/oCooking.h"

class oCVideoCooker : public oIResourceCooker
{
public:
	oCVideoCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
