#include "oNavMeshBaker.h"

#include <cstdio>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Files/oStream.h"
#include "Engine/Scene/oGameLevel.h"
#include "Tarn/Scene/oK7NavigationScene.h"

namespace
{
	template <class F>
	void oForEachMultiTileMesh(oCGameLevel const& level, F&& f)
	{
		for (oCGameObject* object : level.GetGameObjects())
			if (auto* multi = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(object))
				f(*multi);
	}

	unsigned oBuiltTileCount(oCBasicDetourMultiTileNavMeshGo const& multi)
	{
		unsigned built = 0;
		for (unsigned x = 0; x < multi.GetTileCountX(); ++x)
			for (unsigned z = 0; z < multi.GetTileCountZ(); ++z)
				built += multi.GetTile(x, z).IsBuilt() ? 1u : 0u;
		return built;
	}

	// The grid laid as the baked mesh's, then every tile's record as the
	// bake left it (out of the mesh: the scratch level left the scene).
	bool oCopyBakedTiles(oCBasicDetourMultiTileNavMeshGo& baked, oCBasicDetourMultiTileNavMeshGo& into)
	{
		if (!into._BuildGrid() || into.GetTileCountX() != baked.GetTileCountX() || into.GetTileCountZ() != baked.GetTileCountZ())
			return false;
		for (unsigned x = 0; x < baked.GetTileCountX(); ++x)
			for (unsigned z = 0; z < baked.GetTileCountZ(); ++z)
			{
				oCMemoryBinaryStream record;
				if (!oISerializable::SaveContentToBinaryStream(baked.GrabTile(x, z), record))
					return false;
				record.SeekToBeginning();
				if (!oISerializable::LoadContentFromBinaryStream(into.GrabTile(x, z), record))
					return false;
			}
		return true;
	}
} // namespace

bool oNavMeshBakeNeeded(oCGameLevel const& level)
{
	bool needed = false;
	oForEachMultiTileMesh(level, [&](oCBasicDetourMultiTileNavMeshGo const& multi) {
		unsigned const tiles = multi.GetTileCountX() * multi.GetTileCountZ();
		needed = needed || !multi.GetMesh().IsGridValid() || tiles == 0 || oBuiltTileCount(multi) < tiles;
	});
	return needed;
}

bool oBakeNavMeshes(oCGameLevel& scratch, oCGameLevel& level, char const* levelName)
{
	oCK7NavigationScene scene;
	if (!scene.IsReady())
	{
		std::fprintf(stderr, "TarnCook: %s: no physics world to bake its navigation in\n", levelName);
		return false;
	}
	scene.AddLevel(scratch);
	bool ok = true;
	oForEachMultiTileMesh(scratch, [&](oCBasicDetourMultiTileNavMeshGo& multi) {
		oCTStr<char> const name = multi.GetGoName();
		if (!multi.IsMeshLive())
		{
			std::fprintf(stderr, "TarnCook: %s: the navigation mesh %.*s is left out: nothing to bake\n", levelName, int(name.GetLength()),
				name.GetPtr());
			ok = false;
			return;
		}
		multi.BuildAllTiles();
		unsigned const tiles = multi.GetTileCountX() * multi.GetTileCountZ();
		unsigned const built = oBuiltTileCount(multi);
		if (tiles == 0 || built == 0)
		{
			std::fprintf(stderr, "TarnCook: %s: the navigation mesh %.*s built no tile\n", levelName, int(name.GetLength()), name.GetPtr());
			ok = false;
			return;
		}
		std::printf("TarnCook: %s: baked %u of %u tiles of %.*s\n", levelName, built, tiles, int(name.GetLength()), name.GetPtr());
	});
	scene.RemoveLevel(scratch);
	// Registering changed some of the scratch copy's objects (a camera's
	// zoom): only the built tiles go into the level that is saved.
	if (ok)
	{
		oCTVector<oCBasicDetourMultiTileNavMeshGo*> baked;
		oForEachMultiTileMesh(scratch, [&](oCBasicDetourMultiTileNavMeshGo& multi) { baked.AddCopy(&multi); });
		unsigned next = 0;
		oForEachMultiTileMesh(level, [&](oCBasicDetourMultiTileNavMeshGo& multi) {
			if (ok && (next >= baked.GetLength() || !oCopyBakedTiles(*baked[next++], multi)))
			{
				std::fprintf(stderr, "TarnCook: %s: the baked tiles of %s do not go into the level\n", levelName, multi.GetGoName().GetPtr());
				ok = false;
			}
		});
	}

	return ok;
}
