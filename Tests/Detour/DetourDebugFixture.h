#pragma once
// A tiled mesh with one tile in each of the six drawn states, over a 20 x
// 20 m plane: 28.8 x 19.2 m at cell 0.3 and tile size 32 (9.6 m), 3 x 2
// tiles. Tiles in order: inserted (0, 0), built before the grid stamp
// moved (1, 1), built not inserted (1, 0), never built (2, 0), built from
// nothing (0, 1), out of the grid (4, 0).

#include <gtest/gtest.h>

#include <vector>

#include "DetourTestSupport.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"

struct oSDetourDebugTiles
{
	oSDetourDebugTiles() = default;
	oSDetourDebugTiles(oSDetourDebugTiles const&) = delete;
	oSDetourDebugTiles& operator=(oSDetourDebugTiles const&) = delete;
	~oSDetourDebugTiles()
	{
		for (oCDetourMeshTile* tile : m_apTiles)
		{
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(m_oMesh);
			tile->UnlinkTile(m_oMesh);
			delete tile;
		}
	}
	// Fatal failures when a step is refused.
	void Make()
	{
		m_pPlane = oTestPlane(20.f);
		m_oOut.AddMesh(*m_pPlane, oCDetourFlagSet::c_uAllFlags, false);
		m_oMesh.GrabConfig().SetTileSize(32);
		m_oMesh.SetLocalBounds(c_b3Bounds);
		ASSERT_TRUE(m_oMesh.BuildGrid());
		oCDetourMeshTile& inserted = Tile(0, 0);
		oCDetourMeshTile& older = Tile(1, 1);
		older.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
		// The same bounds again: a new grid stamp, the grid kept.
		m_oMesh.SetLocalBounds(c_b3Bounds);
		ASSERT_NE(older.GetBuildStamp(), m_oMesh.GetGridStamp());
		inserted.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
		ASSERT_TRUE(inserted.InsertInNavMesh(m_oMesh));
		Tile(1, 0).BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
		Tile(2, 0);
		Tile(0, 1).BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oNothing});
		Tile(4, 0).BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
	}
	oCDetourMeshTile& Tile(int x, int z)
	{
		oCDetourMeshTile* tile = new oCDetourMeshTile;
		m_apTiles.push_back(tile);
		tile->SetIndex(oCInt2(x, z));
		tile->LinkTile(m_oMesh);
		return *tile;
	}
	void DrawAll(oCImRenderer const& renderer) const
	{
		m_oMesh.DebugDraw(renderer);
		for (oCDetourMeshTile const* tile : m_apTiles)
			tile->DebugDraw(renderer, m_oMesh);
	}

	static constexpr oCBox3 c_b3Bounds{oCVec3(0.f, -1.f, 0.f), oCVec3(28.8f, 1.f, 19.2f)};
	std::unique_ptr<oSTriangleMesh> m_pPlane;
	oCParamOutDetourTriangleBuilder m_oOut;
	oCParamOutDetourTriangleBuilder m_oNothing;
	oCDetourNavMeshByTiles m_oMesh;
	std::vector<oCDetourMeshTile*> m_apTiles;
};

class DetourDebugFixture : public ::testing::Test, public oSDetourDebugTiles
{
protected:
	void SetUp() override { Make(); }
};
