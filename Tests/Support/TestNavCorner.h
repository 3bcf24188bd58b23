#pragma once
// An L of flat ground at y = 0, x 0..12 by z 0..4 and x 0..4 by z 0..12,
// built into one 19.2 m navigation tile of a mesh registered in a
// navigation world: a path from one arm to the other turns one corner, a
// path along an arm has two points. Other ground of flat rectangles may be
// given instead. The owner despawns what walks on it before it goes.
// m_bBuilt tells whether the grid and the tile were made.

#include <initializer_list>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Spatial/oTriangleMesh.h"

struct oSTestNavCorner
{
	// A flat rectangle of ground at y = 0: x0..x1 by z0..z1.
	struct oSRect
	{
		float m_fX0, m_fZ0, m_fX1, m_fZ1;
	};

	explicit oSTestNavCorner(oCDetourWorld& world) : oSTestNavCorner(world, {{0.f, 0.f, 12.f, 4.f}, {0.f, 0.f, 4.f, 12.f}}) {}
	// Other ground in the same tile (x and z within 0..19).
	oSTestNavCorner(oCDetourWorld& world, std::initializer_list<oSRect> rects) : m_rWorld(world)
	{
		m_oGround.SetVertexCount(unsigned(rects.size()) * 4);
		m_oGround.SetTriangleCount(unsigned(rects.size()) * 2);
		unsigned r = 0;
		for (oSRect const& rect : rects)
		{
			m_oGround.m_aVertices[r * 4 + 0].m_v3Position = oCVec3(rect.m_fX0, 0.f, rect.m_fZ0);
			m_oGround.m_aVertices[r * 4 + 1].m_v3Position = oCVec3(rect.m_fX0, 0.f, rect.m_fZ1);
			m_oGround.m_aVertices[r * 4 + 2].m_v3Position = oCVec3(rect.m_fX1, 0.f, rect.m_fZ1);
			m_oGround.m_aVertices[r * 4 + 3].m_v3Position = oCVec3(rect.m_fX1, 0.f, rect.m_fZ0);
			m_oGround.m_aTriangles[r * 2].Set(r * 4, r * 4 + 1, r * 4 + 2);
			m_oGround.m_aTriangles[r * 2 + 1].Set(r * 4, r * 4 + 2, r * 4 + 3);
			++r;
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
