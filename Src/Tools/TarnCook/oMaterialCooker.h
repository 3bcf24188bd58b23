#pragma once
// The TarnCook rule for materials: each "*.mat.ot" (text object file) is read
// as a material and written in binary at its cooked path, which is what the
// engine loads. A material that does not read, or whose shader or textures
// name files the resource root does not hold, fails with its file and the
// reason on stderr and leaves no cooked file.

#include "Resource/oCooking.h"

class oCMaterialCooker : public oIResourceCooker
{
public:
	oCMaterialCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
