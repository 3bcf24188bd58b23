#pragma once
// The TarnCook rule for mesh recipes: each "*.meshsrc" names shapes that the
// engine's own mesh builders make, and cooks into a geometry resource (one
// mesh per shape, binary object file) at its cooked path. A recipe is text,
// one statement per line, '#' starting a comment:
//
//     shape box 2 1 2            # centred box: size x y z
//     shape sphere 0.5 24 12     # radius, segments, rings
//     shape column 0.3 3 24      # radius, height (base at y = 0), segments
//     shape plane 20 20 4        # size x z facing +y, texture repeats
//     at 0 0.5 0                 # moves the last shape
//     material Materials/Stone.mat.ot
//
// "material" gives the last shape its material: a reference to a material
// source of the resource root (no "..", not absolute), which must exist.
//
// A skinned recipe declares its skeleton, one bone a line, and skins shapes:
//
//     bone Hips - 0 0.95 0           # name, parent (- for a root), translation
//     bone Spine Hips 0 0.15 0 0 1 0 10   # ... then a rotation axis x y z, degrees
//     skin Hips                      # the last shape rigid on one bone
//     skin UpperLeg_L LowerLeg_L 0.5 0.4  # on the first bone at height 0.5, on
//                                         # the second at 0.4, blended between
//
// Bones hold their bind pose relative to their parent (as animation keys
// do), may name a parent declared later, and are skinned by their own
// names. Heights are the shape's final ones, after every "at". The cooked
// geometry holds the skeleton; each skinned shape's mesh lists every bone in
// skeleton order, carries the weights in its skinning layer and the largest
// distance from a vertex to a bone that moves it. A shape without "skin" is
// not skinned. Refused: an unknown bone, a name given twice, parents that
// form a cycle, more than 64 bones (a mesh skins with at most 64).
//
// A recipe that does not parse fails with "<file>:<line>: <reason>" on
// stderr and leaves no cooked file.

#include "Resource/oCooking.h"

class oCGeometry;

class oCMeshRecipeCooker : public oIResourceCooker
{
public:
	oCMeshRecipeCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

// Fills the geometry from the recipe text; false with "<name>:<line>:
// <reason>" in error. Material references are checked against the archives.
bool oBuildMeshRecipe(char const* name, oCTStr<char> const& text, oCGeometry& geometry, oCTString<char>& error);
