#pragma once
// The bake of a level's multi-tile navigation meshes: a cooked level whose
// "Detour MultiTile NavMesh" objects hold unbuilt tiles gets them built here,
// so the game loads built tiles and rebuilds nothing at start.
//
//     if (oNavMeshBakeNeeded(level) && !oBakeNavMeshes(scratch, level, name)) ... fail the cook
//
// scratch, a second load of the same level, goes into a game scene of its
// own without a window (Tarn/Scene/oK7NavigationScene.h): the physics
// world (its collision objects), the navigation world with the game's
// triangle builder (the marks, the flagged physics objects, the terrains'
// navigation generators). Every mesh lays its grid and builds every tile;
// the level then leaves the scene and keeps its built tiles for saving.
// The build is single-threaded and reads only the level and its cooked
// resources: two cooks give the same bytes. A mesh that ends with no built
// tile fails the bake, with an error naming the level and the object,
// rather than shipping a hole. Main thread only.

class oCGameLevel;

// True when a multi-tile mesh of the level has a tile not built, or no grid.
bool oNavMeshBakeNeeded(oCGameLevel const& level);
bool oBakeNavMeshes(oCGameLevel& scratch, oCGameLevel& level, char const* levelName);
