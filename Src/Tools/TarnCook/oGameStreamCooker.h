#pragma once
// The TarnCook rule for level files: each "*.level.ot" is parsed once and
// stored as its game stream's cooked form (the path and the level converted
// to the binary object format), which the game-stream library reads back.
// A level that does not parse fails with its file on stderr, and no cooked
// file is left behind.

#include "Resource/oCooking.h"

class oCGameStreamCooker : public oIResourceCooker
{
public:
	oCGameStreamCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
