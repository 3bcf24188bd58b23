#pragma once
// An L of flat ground at y = 0, x 0..12 by z 0..4 and x 0..4 by z 0..12,
// built into one 19.2 m navigation tile of a mesh registered in a
// navigation world: a path from one arm to the other turns one corner, a
// path along an arm has two points. The owner despawns what walks on it
// before it goes. m_bBuilt tells whether the grid and the tile were made.

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Spatial/oTriangleMesh.h"

struct oSTestNavCorner
{
	explicit oSTestNavCorner(oCDetourWorld& world) : m_rWorld(world)
	{
		m_oGround.SetVertexCount(8);
		m_oGround.SetTriangleCount(4);
		float const rects[2][2] = {{12.f, 4.f}, {4.f, 12.f}};
		for (unsigned r = 0; r < 2; ++r)
		{
			float const x = rects[r][0], z = rects[r][1];
			m_oGround.m_aVertices[r * 4 + 0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
			m_oGround.m_aVertices[r * 4 + 1].m_v3Position = oCVec3(0.f, 0.f, z);
			m_oGround.m_aVertices[r * 4 + 2].m_v3Position = oCVec3(x, 0.f, z);
			m_oGround.m_aVertices[r * 4 + 3].m_v3Position = oCVec3(x, 0.f, 0.f);
			m_oGround.m_aTriangles[r * 2].Set(r * 4, r * 4 + 1, r * 4 + 2);
			m_oGround.m_aTriangles[r * 2 + 1].Set(r * 4, r * 4 + 2, r * 4 + 3);
		}
		m_oMesh.GrabConfig().SetTileSize(64);
		m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
		bool const grid = m_oMesh.BuildGrid();
		m_oMesh.SetEnabled(true);
		m_rWorld.RegisterNavMesh(m_oMesh);
		oCParamOutDetourTriangleBuilder out;
		out.AddMesh(m_oGround, oCDetourFlagSet::c_uAllFlags, false);
		m_oTile.SetIndex(oCInt2(0, 0));
		m_oTile.LinkTile(m_oMesh);
		m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
		m_bBuilt = grid && m_oTile.InsertInNavMesh(m_oMesh);
	}
	~oSTestNavCorner()
	{
		m_oTile.RemoveFromNavMesh(m_oMesh);
		m_oTile.UnlinkTile(m_oMesh);
		m_rWorld.UnregisterNavMesh(m_oMesh);
	}
	oSTestNavCorner(oSTestNavCorner const&) = delete;
	oSTestNavCorner& operator=(oSTestNavCorner const&) = delete;

	oCDetourWorld& m_rWorld;
	oSTriangleMesh m_oGround;
	oCDetourNavMeshByTiles m_oMesh;
	oCDetourMeshTile m_oTile;
	bool m_bBuilt = false;
};
