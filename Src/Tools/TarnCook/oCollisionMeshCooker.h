#pragma once
// The TarnCook rule for collision-mesh sources: each "*.colsrc" lists the
// shapes of one collision mesh in the mesh-recipe syntax, one statement a
// line, '#' starting a comment, and cooks into the collision mesh's stored
// form (binary object file) at its cooked path:
//
//     shape box 2 1 2            # a box shape, centred: size x y z
//     shape sphere 0.5           # a sphere shape (a recipe's segment and
//                                # ring counts may follow; they are unused)
//     shape column 0.3 3         # an upright cylinder shape: radius, height,
//                                # base at y = 0 (a segment count may follow)
//     shape plane 20 20          # two triangles facing +y: size x z (a
//                                # repeat count may follow)
//     mesh Meshes/Crate.meshsrc  # the triangles of a mesh recipe of the
//                                # resource root, one triangle-mesh shape
//     at 0 0.5 0                 # moves the last shape
//
// A source that does not parse fails with "<file>:<line>: <reason>" on
// stderr and leaves no cooked file. The shapes load in source order.

#include "Resource/oCooking.h"

class oC3dShapeList;

class oCCollisionMeshCooker : public oIResourceCooker
{
public:
	oCCollisionMeshCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

// Fills the list from the source text; false with "<name>:<line>:
// <reason>" in error. Mesh recipes are read through the archives.
bool oBuildCollisionMeshSource(char const* name, oCTStr<char> const& text, oC3dShapeList& shapes, oCTString<char>& error);
