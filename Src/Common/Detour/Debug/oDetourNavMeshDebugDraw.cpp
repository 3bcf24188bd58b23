// The tiled mesh's and its tiles' debug drawing (declared with them).

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Detour/Debug/oDetourDebugDraw.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/2d/oFont.h"

unsigned oCDetourNavMeshByTiles::GetTileVertexCount() const
{
	unsigned n = 0;
	// Empty slots are skipped, and without a Detour mesh the sum stays 0.
	if (dtNavMesh const* mesh = m_pDetourMesh)
		for (int t = 0; t < mesh->getMaxTiles(); ++t)
			if (dtMeshTile const* tile = mesh->getTile(t); tile && tile->header)
				n += unsigned(tile->header->vertCount);
	return n;
}

void oCDetourNavMeshByTiles::DebugDraw(oCImRenderer const& renderer) const
{
	if (!m_pDetourMesh)
		return;
	// The triangles are rebuilt only after the flag was raised. Drawing thus changes cached
	// members although the method is const, so two threads must not draw the same mesh at once.
	if (m_bDebugGeometryDirty)
	{
		oDetourBuildDebugTriangleMesh(*m_pDetourMesh, m_oDebugTriangles, oColors::Green);
		m_bDebugGeometryDirty = false;
	}
	// The cached triangles serve here as a test for anything to show; the picture itself comes
	// from the calls below.
	if (m_oDebugTriangles.GetNbTriangles() == 0 || GetTileVertexCount() == 0)
		return;
	// The adapter's lifetime matters: with inner boundaries off, no line pass directly follows the
	// triangles, so they are drawn when dd is destroyed on return, after the links.
	oCDetourDebugDraw dd(renderer, m_fDebugHeightOffset, false);
	oDetourDebugDrawNavMesh(&dd, *m_pDetourMesh, 0, m_bInnerBoundaries, false);
	oDetourDebugDrawNavMeshLinks(&dd, *m_pDetourMesh);
}

void oCDetourNavMeshByTiles::DrawPoly(oCImRenderer const& renderer, oCImDrawOpt const& options, unsigned ref, bool drawBounds) const
{
	dtMeshTile const* tile = nullptr;
	dtPoly const* poly = nullptr;
	if (!m_pDetourMesh || ref == 0 || !GetTileAndPolyByRef(ref, &tile, &poly))
		return;
	// One step equals one cell size on all three axes. With cs = 0.25 the factor is 4, so a vertex
	// 1.85 from the tile's minimum has q = 7.4 and its box runs from 6 / 4 = 1.5 to 9 / 4 = 2.25.
	float const factor = 1.f / m_oConfig.GetRecastConfig().cs;
	oCVec3 const raise(0.f, 2.f * m_fDebugHeightOffset, 0.f);
	oCImDrawOpt const grey(oColors::LightGray);
	// Starts empty so that the bounds come from the vertex boxes alone.
	oCBox3 bounds = oCBox3::Empty;
	oCVec3 outline[DT_VERTS_PER_POLYGON];
	for (unsigned i = 0; i < poly->vertCount; ++i)
	{
		float const* v = &tile->verts[poly->verts[i] * 3];
		unsigned short qmin[3], qmax[3];
		oDetourQuantize(v, factor, tile->header->bmin, tile->header->bmax, qmax, qmin);
		float lo[3], hi[3];
		oDetourDequantize(qmin, factor, tile->header->bmin, lo);
		oDetourDequantize(qmax, factor, tile->header->bmin, hi);
		oCVec3 const a(lo[0], lo[1], lo[2]), b(hi[0], hi[1], hi[2]);
		renderer.DrawAABox(a, b, grey);
		bounds.Extend(a, b);
		// Raised by twice the debug offset, which puts the outline above the mesh drawn at one
		// offset.
		outline[i] = oCVec3(v[0], v[1], v[2]) + raise;
	}
	if (drawBounds)
		renderer.DrawAABox(bounds, oCImDrawOpt(oColors::Yellow));
	renderer.DrawPolygon(oCTBuffer<oCVec3>(outline, poly->vertCount), options);
}

void oCDetourNavMeshByTiles::DrawPolysWithPositionAndExtend(oCBox3 const& box, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	if (!m_pDetourMesh)
		return;
	// Made for this call and released on return. Looking up polygons in a box runs no path search,
	// so a small node pool is enough.
	dtNavMeshQuery query;
	if (dtStatusFailed(query.init(m_pDetourMesh, c_iSmallQueryNodes)))
		return;
	constexpr int c_iMaxPolys = 1000;
	dtPolyRef refs[c_iMaxPolys];
	int count = 0;
	dtQueryFilter filter;
	// queryPolygons expects a centre and half sizes, hence the 0.5: a box 4 wide passes 2.
	oCVec3 const centre = box.GetCenter(), half = box.GetExtent() * 0.5f;
	float const c[3] = {centre.m_fX, centre.m_fY, centre.m_fZ};
	float const h[3] = {half.m_fX, half.m_fY, half.m_fZ};
	// At most 1000 polygons come back; further ones are left out without the query counting as
	// failed.
	if (dtStatusFailed(query.queryPolygons(c, h, &filter, refs, &count, c_iMaxPolys)))
		return;
	oCImDrawOpt each = options;
	for (int i = 0; i < count; ++i)
	{
		// Not clamped: past the sixth polygon the blue saturates in the renderer.
		each.m_oColor = oCColor(42.5f * float(i), 0.f, 255.f * float(i) / 6.f, 1.f);
		DrawPoly(renderer, each, unsigned(refs[i]), true);
	}
}

void oCDetourMeshTile::DebugDraw(oCImRenderer const& renderer, oCDetourNavMeshByTiles const& mesh) const
{
	// The box depends on the grid's configuration, so nothing is drawn until the grid is valid.
	if (!mesh.IsGridValid() || !mesh.m_bTileBoxes)
		return;
	oCBox3 box;
	ComputeWorldAABBox(box, mesh.GetConfig());
	renderer.DrawAABox(box, oCImDrawOpt(oDetourTileStateColor(*this, mesh)));
	if (m_pMesh)
	{
		oCTString<char> label;
		oStringBlindFormat(label, oCTStr<char>("{0} ; {1}"), m_iCellX, m_iCellZ);
		renderer.DrawFacing3dText(label, oTImResourcePtr<oCFont>(), box.GetCenter(), 1.f, oColors::White);
	}
	DrawPoly(renderer, mesh);
}

void oCDetourMeshTile::DrawPoly(oCImRenderer const& renderer, oCDetourNavMeshByTiles const& mesh) const
{
	dtNavMesh const* dt = mesh.GetDetourMesh();
	if (!dt || !m_bInserted || !m_uTileRef)
		return;
	// A reference carries a salt that changes when its slot is reused, so a stale one yields null
	// and is caught below.
	dtMeshTile const* tile = dt->getTileByRef(m_uTileRef);
	// The chosen index may exceed the polygon count of the present tile, so it is checked before
	// use.
	if (!tile || !tile->header || int(m_uDebugPoly) >= tile->header->polyCount)
		return;
	dtPoly const& p = tile->polys[m_uDebugPoly];
	oCVec3 points[DT_VERTS_PER_POLYGON];
	for (unsigned i = 0; i < p.vertCount; ++i)
		points[i] = oCVec3(tile->verts[p.verts[i] * 3], tile->verts[p.verts[i] * 3 + 1], tile->verts[p.verts[i] * 3 + 2]);
	oCImVx vx[4];
	// Stops at four because only the triangle and quad cases read vx; the others use points.
	for (unsigned i = 0; i < 4 && i < p.vertCount; ++i)
		vx[i].m_v3Position = points[i];
	oCImDrawOpt options(m_oDebugColor);
	options.m_bDepthWrite = false;
	options.m_bWireframe = false;
	options.m_fLineWidth = 1.f;
	switch (p.vertCount)
	{
	// An off-mesh connection has just two vertices and shows as two points.
	case 1:
	case 2:
		renderer.DrawPoints(oCTBuffer<oCVec3>(points, p.vertCount), options);
		break;
	case 3:
		renderer.DrawTriangle(vx[0], vx[1], vx[2], options);
		break;
	case 4:
		renderer.DrawQuad(vx[0], vx[1], vx[2], vx[3], options);
		break;
	default:
		renderer.DrawPolygon(oCTBuffer<oCVec3>(points, p.vertCount), options);
	}
}
