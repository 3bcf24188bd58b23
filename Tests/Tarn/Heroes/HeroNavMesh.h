#pragma once
// A navigation mesh built with Recast at run time over the hero sandbox's
// floor (y = 0), in regions flagged as the game flags its polygons:
//
//     z 20 +---------------------------------------+
//          |  main ground 0x02, x -20 .. 14         |
//     z -4 +-------------+-----------+-------------+
//          | 0x02|0x08    | 0x02|0x01 | 0x02|0x20  |     (nothing past x 8)
//    z -12 +-------------+-----------+-------------+
//            x -20 .. -8    -8 .. 0     0 .. 8
//
// and a 4 x 4 island at x 9 .. 13, z -19 .. -15 that no path reaches.
// Tile size 64 cells of 0.3 (19.2 m), agent radius 0.6.
//
//     oCHeroNavMesh navMesh;
//     navMesh.Build();                         // false: Recast or Detour refused
//     navMesh.Register(scene.GetDetourContext()->GrabWorld());
//     ...
//     navMesh.Unregister();                    // before the world goes
//
// Shared by the hero tests and the navigation benchmark; main thread only.

#include <memory>
#include <vector>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Spatial/oTriangleMesh.h"

class oCHeroNavMesh
{
public:
	struct oSRegion
	{
		float m_fX0, m_fZ0, m_fX1, m_fZ1;
		uint8_t m_uFlags;
	};
	static constexpr oSRegion c_aoRegions[] = {
		{-20.f, -4.f, 14.f, 20.f, 0x02},
		{-20.f, -12.f, -8.f, -4.f, 0x02 | 0x08},
		{-8.f, -12.f, 0.f, -4.f, 0x02 | 0x01},
		{0.f, -12.f, 8.f, -4.f, 0x02 | 0x20},
		{9.f, -19.f, 13.f, -15.f, 0x02},
	};

	oCHeroNavMesh() = default;
	oCHeroNavMesh(oCHeroNavMesh const&) = delete;
	oCHeroNavMesh& operator=(oCHeroNavMesh const&) = delete;
	~oCHeroNavMesh()
	{
		Unregister();
		for (std::unique_ptr<oCDetourMeshTile>& tile : m_apTiles)
		{
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(m_oMesh);
			tile->UnlinkTile(m_oMesh);
		}
	}

	bool Build()
	{
		for (oSRegion const& r : c_aoRegions)
		{
			m_apQuads.push_back(Quad(r));
			m_oOut.AddMesh(*m_apQuads.back(), r.m_uFlags, false);
		}
		m_oMesh.GrabConfig().SetTileSize(64);
		m_oMesh.SetLocalBounds(oCBox3{oCVec3(-20.f, -1.f, -20.f), oCVec3(14.f, 1.f, 20.f)});
		if (!m_oMesh.BuildGrid())
			return false;
		m_oMesh.SetEnabled(true);
		bool all = true;
		for (int x = 0; x < 2; ++x)
			for (int z = 0; z < 3; ++z)
			{
				m_apTiles.push_back(std::make_unique<oCDetourMeshTile>());
				oCDetourMeshTile& tile = *m_apTiles.back();
				tile.SetIndex(oCInt2(x, z));
				tile.LinkTile(m_oMesh);
				tile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
				all = tile.InsertInNavMesh(m_oMesh) && all;
			}
		return all && m_oMesh.IsQueryReady();
	}
	void Register(oCDetourWorld& world)
	{
		m_pWorld = &world;
		world.RegisterNavMesh(m_oMesh);
	}
	void Unregister()
	{
		if (m_pWorld)
			m_pWorld->UnregisterNavMesh(m_oMesh);
		m_pWorld = nullptr;
	}
	oCDetourNavMeshByTiles& GrabMesh() { return m_oMesh; }

	// Two triangles over the region, facing up.
	static std::unique_ptr<oSTriangleMesh> Quad(oSRegion const& r)
	{
		auto mesh = std::make_unique<oSTriangleMesh>();
		mesh->SetVertexCount(4);
		mesh->m_aVertices[0].m_v3Position = oCVec3(r.m_fX0, 0.f, r.m_fZ0);
		mesh->m_aVertices[1].m_v3Position = oCVec3(r.m_fX0, 0.f, r.m_fZ1);
		mesh->m_aVertices[2].m_v3Position = oCVec3(r.m_fX1, 0.f, r.m_fZ1);
		mesh->m_aVertices[3].m_v3Position = oCVec3(r.m_fX1, 0.f, r.m_fZ0);
		mesh->SetTriangleCount(2);
		mesh->m_aTriangles[0].Set(0, 1, 2);
		mesh->m_aTriangles[1].Set(0, 2, 3);
		return mesh;
	}

private:
	std::vector<std::unique_ptr<oSTriangleMesh>> m_apQuads;
	oCParamOutDetourTriangleBuilder m_oOut;
	oCDetourNavMeshByTiles m_oMesh;
	std::vector<std::unique_ptr<oCDetourMeshTile>> m_apTiles;
	oCDetourWorld* m_pWorld = nullptr;
};
