#pragma once
// The engine's triangle builder, for games that install no builder of their
// own: the world's area marks over the tile and the scene's static
// shape-list components. While the mesh takes all static shapes (the
// default) every list walks; otherwise only lists of objects in the folders
// "CollisionSol" (walkable) and "CollisionHole" (holes), and the geometry
// components of objects in folders "Detour_<flag labels>" (with those
// flags; no flag makes the geometry's box a hole). Walkable lists carry the
// flag byte 4.
//
//     oCDetourMeshTileTriangleBuilderDefault builder;
//     builder.SetScene(&scene);
//     world.SetTriangleBuilder(&builder);
//
// Main thread only.

#include "Detour/oDetourWorld.h"

class oCDetourMeshTileTriangleBuilderDefault : public oIDetourMeshTileTriangleBuilder
{
public:
	static constexpr uint8_t c_uWalkableFlags = 4;

	void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) override;
};
