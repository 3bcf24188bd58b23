/*
 * Turns navigation data into debug pictures by two routes. In the first, an adapter receives the
 * library's begin, vertex and end calls, sends lines out at once and gathers triangles until a
 * flush, so the order of primitives decides when triangles appear. In the second, builder
 * functions fill a triangle mesh from a live navigation mesh, raw tile data or a compact height
 * field without touching a renderer. Detail triangles are resolved by one shared helper in both
 * routes. The quantising pair at the end converts between world positions and 16-bit grid steps
 * measured from a box's minimum.
 */
#include "Detour/Debug/oDetourDebugDraw.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourDebugDraw.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Math/Geometry/oImRenderer.h"

// --- adapter -----------------------------------------------------------------------------------

oCDetourDebugDraw::oCDetourDebugDraw(oCImRenderer const& renderer, float heightOffset, bool wireframe)
	: m_rRenderer(renderer), m_fHeightOffset(heightOffset), m_bWireframe(wireframe)
{
}

// Triangles still pending are drawn at this point, so the renderer, held by reference, must
// outlive the adapter.
oCDetourDebugDraw::~oCDetourDebugDraw() { FlushPendingMesh(); }

void oCDetourDebugDraw::begin(duDebugDrawPrimitives prim, float size)
{
	// Runs before the new size is stored, because the flush uses m_fSize as its line width and
	// should see the triangles' own. Only a direct step from triangles to lines flushes:
	// triangles, points, then lines leaves the triangles pending.
	if (prim == DU_DRAW_LINES && m_iPrimitive == DU_DRAW_TRIS)
		FlushPendingMesh();
	m_iPrimitive = int(prim);
	m_fSize = size;
}

void oCDetourDebugDraw::vertex(float const* pos, unsigned int colour) { _Add(pos[0], pos[1], pos[2], colour, 0.f, 0.f); }

void oCDetourDebugDraw::vertex(float x, float y, float z, unsigned int colour) { _Add(x, y, z, colour, 0.f, 0.f); }

void oCDetourDebugDraw::vertex(float const* pos, unsigned int colour, float const* uv)
{
	_Add(pos[0], pos[1], pos[2], colour, uv[0], uv[1]);
}

void oCDetourDebugDraw::vertex(float x, float y, float z, unsigned int colour, float u, float v) { _Add(x, y, z, colour, u, v); }

void oCDetourDebugDraw::_Add(float x, float y, float z, unsigned colour, float u, float v)
{
	oSVertex& vx = m_vVertices.Add();
	// All vertex overloads end here, so the height offset is applied exactly once.
	vx.m_v3Position = oCVec3(x, y + m_fHeightOffset, z);
	vx.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	vx.m_v2TexCoord = oCVec2(u, v);
	vx.m_oColor = oDetourUnpackColor(colour);
	// Replaces the alpha unpacked from the colour, so the differing alphas callers pass, such as
	// 64 or 220, do not show through this adapter.
	vx.m_oColor.m_fA = 0.5f;
}

void oCDetourDebugDraw::end()
{
	if (m_iPrimitive == DU_DRAW_LINES)
	{
		// Writing the test as i + 1 keeps it valid for an empty list, where length - 1 would wrap
		// around. Five vertices draw the pairs 0-1 and 2-3.
		for (unsigned i = 0; i + 1 < m_vVertices.GetLength(); i += 2)
			m_rRenderer.DrawLine(m_vVertices[i].m_v3Position, m_vVertices[i + 1].m_v3Position, m_fSize, m_vVertices[i].m_oColor,
				oCImDrawOpt::DefaultValues);
	}
	else if (m_iPrimitive == DU_DRAW_TRIS)
	{
		// Integer division drops an incomplete last triangle: 8 vertices give 8 / 3 * 3 = 6.
		unsigned const n = m_vVertices.GetLength() / 3 * 3;
		if (n)
			m_oPendingTriangles.AddTrianglesAndVertices(oCTBuffer<oSVertex const>(m_vVertices.GetData(), n));
	}
	// Done for every primitive, points included, because begin does not empty the list and
	// leftovers would join the next shape.
	m_vVertices.SetLength(0);
}

unsigned int oCDetourDebugDraw::areaToCol(unsigned int area) { return _oDetourAreaToCol(static_cast<unsigned char>(area), 255); }

void oCDetourDebugDraw::FlushPendingMesh()
{
	if (m_oPendingTriangles.GetNbTriangles() == 0)
		return;
	oCImDrawOpt options;
	options.m_bWireframe = m_bWireframe;
	options.m_fLineWidth = m_fSize;
	m_rRenderer.DrawTriangleMesh(m_oPendingTriangles, options);
	// Without this the next flush, at the latest the one in the destructor, would draw the same
	// triangles again.
	m_oPendingTriangles.ClearContentKeepAlloc();
}

// --- colours -----------------------------------------------------------------------------------

oCColor oDetourUnpackColor(unsigned colour)
{
	// For example 0x40FFC000 has the bytes 0, 192, 255 and 64 from the low end up, giving about
	// (0, 0.75, 1, 0.25).
	return oCColor(float(colour & 0xFFu) / 255.f, float((colour >> 8) & 0xFFu) / 255.f, float((colour >> 16) & 0xFFu) / 255.f,
		float((colour >> 24) & 0xFFu) / 255.f);
}

oCColor oDetourLighter(oCColor const& colour, float amount)
{
	float h = 0.f, s = 0.f, l = 0.f;
	colour.GetToHSL(h, s, l);
	oCColor out = colour;
	out.SetFromHSL(h, s, std::clamp(l + amount, 0.f, 1.f));
	// HSL carries no alpha, so the input's is put back explicitly.
	out.m_fA = colour.m_fA;
	return out;
}

oCColor oDetourTileStateColor(oCDetourMeshTile const& tile, oCDetourNavMeshByTiles const& mesh)
{
	// Tells whether the tile's last build belongs to the grid as it is now.
	bool const current = tile.GetBuildStamp() == mesh.GetGridStamp();
	if (tile.IsInserted() && tile.IsBuilt() && current)
		return oColors::Green;
	// The cell itself, not the switch a build sets: a tile never built is
	// in the grid or not all the same.
	if (!tile.IsIndexInGrid(mesh.GetConfig().GetRecastConfig()))
		return oColors::Red;
	if (tile.IsEmpty())
		return oColors::Cyan;
	// The first test that fits wins. A tile that is up to date and inserted has already returned
	// green, so orange here means built but not inserted, while yellow may be inserted or not.
	if (tile.IsBuilt())
		return current ? oColors::Orange : oColors::Yellow;
	return oColors::Purple;
}

// --- library-level drawing ---------------------------------------------------------------------

namespace
{
	// The library's colours.
	unsigned const c_uWalkableColour = duRGBA(0, 192, 255, 64);
	unsigned const c_uInnerColour = duRGBA(0, 48, 64, 32);
	unsigned const c_uOuterColour = duRGBA(0, 48, 64, 220);
	unsigned const c_uOffMeshColour = duRGBA(255, 196, 0, 220);
	unsigned const c_uVertexColour = duRGBA(0, 0, 0, 196);

	float const* oPolyVertex(dtMeshTile const& tile, dtPoly const& poly, dtPolyDetail const& detail, unsigned char index)
	{
		// Indices below vertCount name the polygon's own corners, higher ones its extra detail
		// vertices. With 5 corners and a vertBase of 40, index 7 reads detail vertex 40 + 7 - 5 =
		// 42.
		return index < poly.vertCount ? &tile.verts[poly.verts[index] * 3]
									  : &tile.detailVerts[(detail.vertBase + index - poly.vertCount) * 3];
	}

	// Inner edges join two polygons (drawn once per pair inside the tile);
	// outer edges have none on the other side.
	void oDrawBoundaries(duDebugDraw& dd, dtMeshTile const& tile, bool inner, float width, unsigned colour)
	{
		dd.begin(DU_DRAW_LINES, width);
		for (int i = 0; i < tile.header->polyCount; ++i)
		{
			dtPoly const& p = tile.polys[i];
			if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
				continue;
			for (int j = 0; j < p.vertCount; ++j)
			{
				unsigned short const nei = p.neis[j];
				// A neighbour entry is 0 for a wall, the other polygon's index plus one inside the
				// tile, or a value with DT_EXT_LINK set on the tile's border. Border edges
				// therefore count as inner.
				bool const isInner = nei != 0;
				if (isInner != inner)
					continue;
				// Both polygons store a shared edge, and the one with the lower index draws it.
				// Between polygons 3 and 7, polygon 3 holds 8 and draws since 7 is not below 3;
				// polygon 7 holds 4 and skips since 3 is below 7. Border values are no plain
				// indices, so they bypass the comparison.
				if (inner && !(nei & DT_EXT_LINK) && int(nei - 1) < i)
					continue;
				float const* a = &tile.verts[p.verts[j] * 3];
				// The modulo joins the last corner back to the first.
				float const* b = &tile.verts[p.verts[(j + 1) % p.vertCount] * 3];
				dd.vertex(a, colour);
				dd.vertex(b, colour);
			}
		}
		dd.end();
	}
} // namespace

void oDetourDebugDrawNavMesh(duDebugDraw* dd, dtNavMesh const& mesh, unsigned char flags, bool innerBoundaries, bool outerBoundaries)
{
	if (!dd)
		return;
	for (int t = 0; t < mesh.getMaxTiles(); ++t)
	{
		dtMeshTile const* tile = mesh.getTile(t);
		// getMaxTiles counts slots, and a slot without a header holds no tile.
		if (!tile || !tile->header)
			continue;
		dd->depthMask(false);
		dd->begin(DU_DRAW_TRIS);
		for (int i = 0; i < tile->header->polyCount; ++i)
		{
			dtPoly const& p = tile->polys[i];
			if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
				continue;
			// Detail meshes exist for ground polygons only and share their index, so the off-mesh
			// test above has to come first.
			dtPolyDetail const& d = tile->detailMeshes[i];
			unsigned const colour = p.getArea() == 0 ? c_uWalkableColour : duTransCol(dd->areaToCol(p.getArea()), 64);
			for (int j = 0; j < d.triCount; ++j)
			{
				// Each detail triangle takes four bytes: three vertex indices and one byte of edge
				// flags, which is not needed here.
				unsigned char const* tri = &tile->detailTris[(d.triBase + j) * 4];
				for (int k = 0; k < 3; ++k)
					dd->vertex(oPolyVertex(*tile, p, d, tri[k]), colour);
			}
		}
		dd->end();
		// With oCDetourDebugDraw, the first line pass after the fill flushes this tile's
		// triangles, so they are submitted before its edges.
		if (innerBoundaries)
			oDrawBoundaries(*dd, *tile, true, 1.5f, c_uInnerColour);
		if (outerBoundaries)
			oDrawBoundaries(*dd, *tile, false, 2.5f, c_uOuterColour);
		if (flags & DU_DRAWNAVMESH_OFFMESHCONS)
		{
			dd->begin(DU_DRAW_LINES, 2.f);
			for (int i = 0; i < tile->header->polyCount; ++i)
			{
				dtPoly const& p = tile->polys[i];
				if (p.getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
					continue;
				float const* a = &tile->verts[p.verts[0] * 3];
				float const* b = &tile->verts[p.verts[1] * 3];
				// Appends its line vertices to the open begin/end pair. The last numbers are the
				// arc's height factor and the arrow sizes at start and end, so only the end gets
				// an arrow.
				duAppendArc(dd, a[0], a[1], a[2], b[0], b[1], b[2], 0.25f, 0.f, 0.6f, c_uOffMeshColour);
			}
			dd->end();
		}
		// Visible only with a drawer that handles points; oCDetourDebugDraw discards them in end.
		dd->begin(DU_DRAW_POINTS, 3.f);
		for (int i = 0; i < tile->header->vertCount; ++i)
			dd->vertex(&tile->verts[i * 3], c_uVertexColour);
		dd->end();
		dd->depthMask(true);
	}
}

void oDetourDebugDrawNavMeshLinks(duDebugDraw* dd, dtNavMesh const& mesh)
{
	if (!dd)
		return;
	dd->begin(DU_DRAW_LINES, 1.f);
	for (int t = 0; t < mesh.getMaxTiles(); ++t)
	{
		dtMeshTile const* tile = mesh.getTile(t);
		if (!tile || !tile->header)
			continue;
		for (int i = 0; i < tile->header->offMeshConCount; ++i)
		{
			dtOffMeshConnection const& c = tile->offMeshCons[i];
			unsigned const colour = c.flags;
			// pos holds both end points as six consecutive floats, the second starting at index 3.
			dd->vertex(&c.pos[0], colour);
			dd->vertex(&c.pos[3], colour);
		}
	}
	dd->end();
}

void oDetourDebugDrawNavMeshTileBVTree(oCImRenderer const& renderer, dtMeshTile const& tile)
{
	if (!tile.header || !tile.bvTree)
		return;
	// The inverse factor turns node units into world distance: with a factor of 4, 12 units lie 3
	// from the tile's minimum. A zero factor gives scale 0, avoiding the division.
	float const s = tile.header->bvQuantFactor > 0.f ? 1.f / tile.header->bvQuantFactor : 0.f;
	oCVec3 const o(tile.header->bmin[0], tile.header->bmin[1], tile.header->bmin[2]);
	oCImDrawOpt const purple(oColors::Purple);
	for (int i = 0; i < tile.header->bvNodeCount; ++i)
	{
		dtBVNode const& n = tile.bvTree[i];
		// A negative index marks an inner node, where it serves as an escape offset during
		// traversal.
		if (n.i < 0)
			continue;
		renderer.DrawAABox(o + oCVec3(float(n.bmin[0]), float(n.bmin[1]), float(n.bmin[2])) * s,
			o + oCVec3(float(n.bmax[0]), float(n.bmax[1]), float(n.bmax[2])) * s, purple);
	}
}

void oDetourDebugDrawNavMeshBVTree(oCImRenderer const& renderer, dtNavMesh const& mesh)
{
	for (int t = 0; t < mesh.getMaxTiles(); ++t)
		if (dtMeshTile const* tile = mesh.getTile(t); tile && tile->header)
			oDetourDebugDrawNavMeshTileBVTree(renderer, *tile);
}

bool oDetourBuildTriangleMeshFromMeshData(unsigned char const* data, oSTriangleMesh& out)
{
	if (!data)
		return false;
	dtMeshHeader const& h = *reinterpret_cast<dtMeshHeader const*>(data);
	// The layout read below holds only for this magic and version, so both are checked before
	// anything is added to out.
	if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
		return false;
	// The arrays follow the header, each padded to 4 bytes.
	auto const align4 = [](size_t n) { return (n + 3) & ~size_t(3); };
	float const* verts = reinterpret_cast<float const*>(data + align4(sizeof(dtMeshHeader)));
	dtPoly const* polys = reinterpret_cast<dtPoly const*>(reinterpret_cast<unsigned char const*>(verts) + align4(sizeof(float) * 3 * h.vertCount));
	// New geometry is appended, so polygon indices are shifted past what out already holds: with
	// 100 vertices present, index 7 becomes 107.
	unsigned const base = out.GetNbVertices();
	oSVertex* v = out.AddVertices(unsigned(h.vertCount));
	for (int i = 0; i < h.vertCount; ++i)
		v[i].m_v3Position = oCVec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
	for (int i = 0; i < h.polyCount; ++i)
	{
		dtPoly const& p = polys[i];
		// Fans out from corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4). A two-vertex
		// off-mesh polygon yields nothing, so no type test is needed.
		for (int j = 2; j < p.vertCount; ++j)
		{
			unsigned const t = out.GetNbTriangles();
			out.SetTriangleCount(t + 1);
			out.m_aTriangles[t].Set(base + p.verts[0], base + p.verts[j - 1], base + p.verts[j]);
		}
	}
	return true;
}

void oDetourBuildDebugTriangleMesh(dtNavMesh const& mesh, oSTriangleMesh& out, oCColor const& base)
{
	// Cleared before anything else, so a mesh without ground polygons leaves out empty rather than
	// stale.
	out.ClearContentKeepAlloc();
	oCColor shades[5];
	// Computed once up front, so the loops below only pick a shade; triangle 7 of a polygon takes
	// shade 2.
	for (int i = 0; i < 5; ++i)
		shades[i] = oDetourLighter(base, 0.02f * float(i));
	oCTVector<oSVertex> vertices;
	for (int t = 0; t < mesh.getMaxTiles(); ++t)
	{
		dtMeshTile const* tile = mesh.getTile(t);
		if (!tile || !tile->header)
			continue;
		for (int i = 0; i < tile->header->polyCount; ++i)
		{
			dtPoly const& p = tile->polys[i];
			if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION || !tile->detailMeshes)
				continue;
			dtPolyDetail const& d = tile->detailMeshes[i];
			for (int j = 0; j < d.triCount; ++j)
			{
				unsigned char const* tri = &tile->detailTris[(d.triBase + j) * 4];
				for (int k = 0; k < 3; ++k)
				{
					float const* q = oPolyVertex(*tile, p, d, tri[k]);
					oSVertex& vx = vertices.Add();
					vx.m_v3Position = oCVec3(q[0], q[1], q[2]);
					vx.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
					vx.m_oColor = shades[j % 5];
				}
			}
		}
	}
	if (!vertices.IsEmpty())
		out.AddTrianglesAndVertices(oCTBuffer<oSVertex const>(vertices.GetData(), vertices.GetLength()));
}

void oDetourBuildCompactHeightFieldDisplay(oSTriangleMesh& out, rcCompactHeightfield const& field)
{
	out.ClearContentKeepAlloc();
	oCTVector<oSVertex> vertices;
	float const cs = field.cs;
	for (int z = 0; z < field.height; ++z)
		for (int x = 0; x < field.width; ++x)
		{
			rcCompactCell const& cell = field.cells[x + z * field.width];
			float const x0 = field.bmin[0] + float(x) * cs, z0 = field.bmin[2] + float(z) * cs;
			// A cell refers to a run of spans stacked in its column; a count of 0 adds no quad.
			for (unsigned i = cell.index, n = cell.index + cell.count; i < n; ++i)
			{
				// Places the quad one height step above the span's floor: y = 9 with ch = 0.2
				// gives 2.0 above the field's minimum.
				float const y = field.bmin[1] + float(field.spans[i].y + 1) * field.ch;
				unsigned char const area = field.areas[i];
				oCColor colour = area == 0 ? oColors::Red : (area == RC_WALKABLE_AREA ? oColors::Blue : oColors::Gray);
				if ((x + z) % 2 == 0)
					colour = oDetourLighter(colour, 0.1f);
				oCVec3 const corners[4] = {oCVec3(x0, y, z0), oCVec3(x0, y, z0 + cs), oCVec3(x0 + cs, y, z0 + cs), oCVec3(x0 + cs, y, z0)};
				// Both triangles share the diagonal from corner 0 to corner 2 and keep the same
				// winding.
				int const order[6] = {0, 1, 2, 0, 2, 3};
				for (int k : order)
				{
					oSVertex& vx = vertices.Add();
					vx.m_v3Position = corners[k];
					vx.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
					vx.m_oColor = colour;
				}
			}
		}
	if (!vertices.IsEmpty())
		out.AddTrianglesAndVertices(oCTBuffer<oSVertex const>(vertices.GetData(), vertices.GetLength()));
}

// --- quantisation ------------------------------------------------------------------------------

void oDetourQuantize(float const* pos, float factor, float const* bmin, float const* bmax, unsigned short* qmax, unsigned short* qmin)
{
	for (int i = 0; i < 3; ++i)
	{
		// Clamping keeps q from going negative before the unsigned casts. The box's size times the
		// factor must still fit in 16 bits.
		float const q = (std::clamp(pos[i], bmin[i], bmax[i]) - bmin[i]) * factor;
		// The minimum is always even and the maximum always odd, so the range spans at least one
		// step even for a single point: q = 7.4 gives 6 and 9, q = 6 gives 6 and 7.
		qmin[i] = static_cast<unsigned short>(static_cast<unsigned>(q) & 0xFFFEu);
		qmax[i] = static_cast<unsigned short>(static_cast<unsigned>(q + 1.f) | 1u);
	}
}

void oDetourDequantize(unsigned short const* q, float factor, float const* bmin, float* out)
{
	// Rounding is not undone: a position quantised from 7.4 comes back as step 6 or 9. The factor
	// must not be zero.
	for (int i = 0; i < 3; ++i)
		out[i] = float(q[i]) / factor + bmin[i];
}
