#pragma once
// The TarnCook rule for level files: each "*.level.ot" is parsed once and
// stored as its game stream's cooked form (the path and the level converted
// to the binary object format), which the game-stream library reads back.
// A level that does not parse fails with its file on stderr, and no cooked
// file is left behind. In a folder whose cooking configuration has a section
// "MergeMesh", the level goes through the level-merge call first; the
// geometry files it writes are listed for the cook to take next. A level
// whose multi-tile navigation meshes have tiles not built gets them baked
// (oNavMeshBaker.h); a failed bake fails the cook. The stream
// keeps its level's path relative to the resource root: the cooked bytes do
// not depend on the folder cooked in (a cooked file that still holds its
// source's full path, from an older cook, is cooked again; so is a level with
// a multi-tile navigation mesh when a collision mesh it places changed).

#include "Resource/oCooking.h"

class oCGameStream;

class oCGameStreamCooker : public oIResourceCooker
{
public:
	oCGameStreamCooker();
	bool IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;

	// What the merges of this run wrote.
	oCTVector<oCResourceRefClass> const& GetMergedResources() const { return m_aMergedResources; }

private:
	bool _MergeLevel(oCGameStream& stream, oCResourceCookingInfo& info);
	// Builds the tiles of its multi-tile navigation meshes (oNavMeshBaker.h)
	// into the converted level when one has tiles not built.
	bool _BakeNavigation(oCGameStream& stream, oCResourceCookingInfo& info);
	// True when a collision mesh the level places changed since its cook:
	// the baked tiles were rasterised from it.
	bool _IsBakeInputNewer(oCResourceCookingInfo& info);

	oCTVector<oCResourceRefClass> m_aMergedResources;
};
