/*
 * Turns the triangles and area marks gathered for one tile into a Detour data block by running
 * Recast's stages in a fixed order. oDetourBuildTileMesh rasterizes the merged triangles, filters
 * and erodes the result, and then has oApplyMark stamp each mark on the compact heightfield
 * through one of the two masked marking functions. Regions, contours, polygons and the detail mesh
 * follow, so areas must be final before regions are built. The area byte of a triangle survives
 * the whole way and ends up as both the area and the flags of its polygon. Off-mesh links are
 * collected beforehand in fixed arrays that Detour reads directly.
 */
#include "Detour/Build/oDetourBuildTileMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Spatial/oTriangleMesh.h"

bool oCDetourOffMeshLinksInfo::Add(oCVec3 const& start, oCVec3 const& end, float radius, bool bidirectional, uint8_t flags, unsigned id)
{
	// A full table refuses the link and stays unchanged, so the caller must look at the result to
	// know that a link was dropped.
	if (m_uCount >= c_uCapacity)
		return false;
	unsigned const i = m_uCount++;
	// Each link takes six floats, start then end: the third link (i = 2) fills floats 12 to 17.
	float* v = &m_afVerts[i * 6];
	v[0] = start.m_fX, v[1] = start.m_fY, v[2] = start.m_fZ;
	v[3] = end.m_fX, v[4] = end.m_fY, v[5] = end.m_fZ;
	m_afRadii[i] = radius;
	// Without the bidirectional bit Detour lets agents cross only from start to end.
	m_auDirections[i] = bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
	m_auAreas[i] = flags;
	m_auFlags[i] = flags;
	m_auUserIds[i] = id;
	return true;
}

namespace
{
	// The cell range a box covers, clipped to the field; false when it
	// misses the field. Heights in cells, unclipped (as Recast tests them).
	struct oSCellRange
	{
		int m_iMinX, m_iMinY, m_iMinZ, m_iMaxX, m_iMaxY, m_iMaxZ;
	};

	// Converts a world box to cell indices relative to the field's corner. With cs 0.5 and the
	// field starting at x = 10, a box from 12 to 13.2 covers cells 4 to 6, both ends included. The
	// miss test has to come before the clamping, which would otherwise pull an outside box onto
	// the edge cells.
	bool oClipCells(float const* bmin, float const* bmax, rcCompactHeightfield const& chf, oSCellRange& r)
	{
		r.m_iMinX = int((bmin[0] - chf.bmin[0]) / chf.cs);
		r.m_iMinY = int((bmin[1] - chf.bmin[1]) / chf.ch);
		r.m_iMinZ = int((bmin[2] - chf.bmin[2]) / chf.cs);
		r.m_iMaxX = int((bmax[0] - chf.bmin[0]) / chf.cs);
		r.m_iMaxY = int((bmax[1] - chf.bmin[1]) / chf.ch);
		r.m_iMaxZ = int((bmax[2] - chf.bmin[2]) / chf.cs);
		if (r.m_iMaxX < 0 || r.m_iMinX >= chf.width || r.m_iMaxZ < 0 || r.m_iMinZ >= chf.height)
			return false;
		r.m_iMinX = std::max(r.m_iMinX, 0);
		r.m_iMaxX = std::min(r.m_iMaxX, chf.width - 1);
		r.m_iMinZ = std::max(r.m_iMinZ, 0);
		r.m_iMaxZ = std::min(r.m_iMaxZ, chf.height - 1);
		return true;
	}

	// Bits outside the mask keep their old value: area 6, value 1 and mask 3 give (6 & ~3) | 1 =
	// 5. A value of 0 under a mask covering all the set bits gives 0, which is RC_NULL_AREA, so
	// such a mark cuts a hole.
	uint8_t oMasked(uint8_t area, uint8_t value, uint8_t mask) { return uint8_t((area & ~mask) | (value & mask)); }

	// Even-odd test in x and z.
	bool oPointInPoly(int count, float const* verts, float x, float z)
	{
		bool inside = false;
		// j trails i by one, starting at the last vertex, so the closing edge is tested too.
		for (int i = 0, j = count - 1; i < count; j = i++)
		{
			float const* vi = &verts[i * 3];
			float const* vj = &verts[j * 3];
			// The first comparison holds only when the edge's ends lie on different sides of z, so
			// the division never sees two equal z values.
			if ((vi[2] > z) != (vj[2] > z) && x < (vj[0] - vi[0]) * (z - vi[2]) / (vj[2] - vi[2]) + vi[0])
				inside = !inside;
		}
		return inside;
	}

	// Everything the pipeline allocates, released on every way out.
	struct oSRecastObjects
	{
		// Pointers start null and are filled as the stages run; Recast's free functions accept
		// null, so leaving early from any stage is fine.
		rcHeightfield* m_pSolid = nullptr;
		rcCompactHeightfield* m_pCompact = nullptr;
		rcContourSet* m_pContours = nullptr;
		rcPolyMesh* m_pPolyMesh = nullptr;
		rcPolyMeshDetail* m_pDetail = nullptr;
		~oSRecastObjects()
		{
			rcFreeHeightField(m_pSolid);
			rcFreeCompactHeightfield(m_pCompact);
			rcFreeContourSet(m_pContours);
			rcFreePolyMesh(m_pPolyMesh);
			rcFreePolyMeshDetail(m_pDetail);
		}
	};

	// Picks the cheaper box marking for unplaced marks and the polygon marking for marks with a
	// matrix of their own.
	void oApplyMark(oCDetourAreaMarkBase const& mark, float radius, rcCompactHeightfield& chf)
	{
		oCVec3 lo = mark.m_b3Box.m_v3Min, hi = mark.m_b3Box.m_v3Max;
		// Marks are applied after erosion, which therefore leaves no clearance around them;
		// growing the box on x and z supplies it. With a radius of 0.6, a side from 2 to 4 becomes
		// 1.4 to 4.6.
		if (mark.m_bInflate)
		{
			lo.m_fX -= radius, lo.m_fZ -= radius;
			hi.m_fX += radius, hi.m_fZ += radius;
		}
		uint8_t const value = mark.m_oValue.GetFlags(), mask = mark.m_oMask.GetFlags();
		// The test is on the address, not the contents: a separate matrix that happens to be
		// identity takes the polygon path.
		if (mark.m_pTransform == &oCDetourAreaMarkBase::SharedIdentity())
		{
			float const bmin[3] = {lo.m_fX, lo.m_fY, lo.m_fZ}, bmax[3] = {hi.m_fX, hi.m_fY, hi.m_fZ};
			oDetourMarkBoxAreaMasked(bmin, bmax, value, mask, chf);
			return;
		}
		oCMatrix4 const& m = *mark.m_pTransform;
		// The corners go round the footprint in ring order, as the even-odd test needs; a crossed
		// order would mark an hourglass shape.
		oCVec3 const corners[4] = {oCVec3(lo.m_fX, lo.m_fY, lo.m_fZ), oCVec3(hi.m_fX, 0.f, lo.m_fZ), oCVec3(hi.m_fX, hi.m_fY, hi.m_fZ),
			oCVec3(lo.m_fX, 0.f, hi.m_fZ)};
		float verts[12];
		for (int i = 0; i < 4; ++i)
		{
			oCVec3 const p = m.TransformPoint(corners[i]);
			verts[i * 3] = p.m_fX, verts[i * 3 + 1] = p.m_fY, verts[i * 3 + 2] = p.m_fZ;
		}
		// The height range is only shifted by the matrix's translation; rotation and scale affect
		// the footprint alone.
		float const ty = m.GetTranslation().m_fY;
		oDetourMarkConvexPolyAreaMasked(verts, 4, lo.m_fY + ty, hi.m_fY + ty, value, mask, chf);
	}
} // namespace

// Marks whole columns: every cell the box reaches counts, without a test of the cell's centre. The
// height bounds are inclusive and compared with the span's floor in cells.
void oDetourMarkBoxAreaMasked(float const* bmin, float const* bmax, uint8_t value, uint8_t mask, rcCompactHeightfield& chf)
{
	oSCellRange r;
	if (!oClipCells(bmin, bmax, chf, r))
		return;
	for (int z = r.m_iMinZ; z <= r.m_iMaxZ; ++z)
		for (int x = r.m_iMinX; x <= r.m_iMaxX; ++x)
		{
			// A compact cell names a run of spans, index to index + count - 1, one per open floor
			// in that column; an empty column has count 0.
			rcCompactCell const& c = chf.cells[x + z * chf.width];
			for (unsigned i = c.index, ni = c.index + c.count; i < ni; ++i)
			{
				int const y = int(chf.spans[i].y);
				// Spans already at 0 are skipped, so a later mark cannot reopen what erosion or an
				// earlier mark closed.
				if (y >= r.m_iMinY && y <= r.m_iMaxY && chf.areas[i] != RC_NULL_AREA)
					chf.areas[i] = oMasked(chf.areas[i], value, mask);
			}
		}
}

// Narrows the work to the polygon's bounding box, then selects the columns whose centre lies
// inside the polygon.
void oDetourMarkConvexPolyAreaMasked(float const* verts, int count, float hmin, float hmax, uint8_t value, uint8_t mask,
	rcCompactHeightfield& chf)
{
	if (count < 3)
		return;
	float bmin[3] = {verts[0], verts[1], verts[2]}, bmax[3] = {verts[0], verts[1], verts[2]};
	for (int i = 1; i < count; ++i)
		for (int k = 0; k < 3; ++k)
		{
			bmin[k] = std::min(bmin[k], verts[i * 3 + k]);
			bmax[k] = std::max(bmax[k], verts[i * 3 + k]);
		}
	// The vertices' own heights are discarded here; only hmin and hmax decide the vertical range.
	bmin[1] = hmin;
	bmax[1] = hmax;
	oSCellRange r;
	if (!oClipCells(bmin, bmax, chf, r))
		return;
	for (int z = r.m_iMinZ; z <= r.m_iMaxZ; ++z)
		for (int x = r.m_iMinX; x <= r.m_iMaxX; ++x)
		{
			rcCompactCell const& c = chf.cells[x + z * chf.width];
			// The half cell moves to the centre: cell 4 of a field starting at 10 with cs 0.5 is
			// tested at 12.25.
			float const px = chf.bmin[0] + (float(x) + 0.5f) * chf.cs;
			float const pz = chf.bmin[2] + (float(z) + 0.5f) * chf.cs;
			for (unsigned i = c.index, ni = c.index + c.count; i < ni; ++i)
			{
				if (chf.areas[i] == RC_NULL_AREA)
					continue;
				int const y = int(chf.spans[i].y);
				if (y >= r.m_iMinY && y <= r.m_iMaxY && oPointInPoly(count, verts, px, pz))
					chf.areas[i] = oMasked(chf.areas[i], value, mask);
			}
		}
}

// The parameters borrow the arrays of both meshes, which must stay alive until dtCreateNavMeshData
// has run.
void oDetourFillCreateParams(rcPolyMesh const& pm, rcPolyMeshDetail const& detail, dtNavMeshCreateParams& p)
{
	std::memset(&p, 0, sizeof(p));
	p.verts = pm.verts;
	p.vertCount = pm.nverts;
	p.polys = pm.polys;
	p.polyAreas = pm.areas;
	p.polyFlags = pm.flags;
	p.polyCount = pm.npolys;
	p.nvp = pm.nvp;
	p.detailMeshes = detail.meshes;
	p.detailVerts = detail.verts;
	p.detailVertsCount = detail.nverts;
	p.detailTris = detail.tris;
	p.detailTriCount = detail.ntris;
}

// Every failure tested on the way returns an empty buffer, the same answer as for a tile without
// polygons.
oCTBuffer<unsigned char> oDetourBuildTileMesh(oCDetourNavMeshConfig const& config, oCParamInBuildTileMesh const& in,
	oCParamOutDetourTriangleBuilder const& out)
{
	if (!in.m_pBoxMin || !in.m_pBoxMax)
		return {};
	rcConfig c = config.GetRecastConfig();
	oCDetourContext ctx;

	// The grid of the tile and its border, where Recast sees the neighbours'
	// triangles so that edges meet.
	c.width = c.height = c.tileSize + 2 * c.borderSize;
	// The border widens the grid on x and z only. A tile of 32 cells with a border of 3 gives a
	// 38-cell grid, and with cs 0.5 the box grows by 1.5 on each side.
	float const border = float(c.borderSize) * c.cs;
	c.bmin[0] = in.m_pBoxMin->m_fX - border;
	c.bmin[1] = in.m_pBoxMin->m_fY;
	c.bmin[2] = in.m_pBoxMin->m_fZ - border;
	c.bmax[0] = in.m_pBoxMax->m_fX + border;
	c.bmax[1] = in.m_pBoxMax->m_fY;
	c.bmax[2] = in.m_pBoxMax->m_fZ + border;

	oSRecastObjects o;
	o.m_pSolid = rcAllocHeightfield();
	if (!o.m_pSolid || !rcCreateHeightfield(&ctx, *o.m_pSolid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
		return {};

	{
		// The items merged into flat arrays, each through its matrix; an
		// item's byte replaces the "walkable" mark of its walkable triangles.
		unsigned vertexCount = 0, triangleCount = 0;
		// This count sizes the arrays, so it must skip the same items as the copying loop below.
		for (oCParamOutDetourTriangleBuilderItem const& item : out.GetItems())
			if (item.m_pMesh)
				vertexCount += item.m_pMesh->GetNbVertices(), triangleCount += item.m_pMesh->GetNbTriangles();
		std::vector<float> verts(size_t(vertexCount) * 3);
		std::vector<int> tris(size_t(triangleCount) * 3);
		// Zero is RC_NULL_AREA: triangles too steep for the slope test keep it.
		std::vector<unsigned char> areas(triangleCount, 0);
		unsigned vbase = 0, tbase = 0;
		for (oCParamOutDetourTriangleBuilderItem const& item : out.GetItems())
		{
			if (!item.m_pMesh)
				continue;
			oSTriangleMesh const& mesh = *item.m_pMesh;
			unsigned const nv = mesh.GetNbVertices(), nt = mesh.GetNbTriangles();
			for (unsigned i = 0; i < nv; ++i)
			{
				oCVec3 const p = item.m_pMatrix ? item.m_pMatrix->TransformPoint(mesh.m_aVertices[i].m_v3Position) : mesh.m_aVertices[i].m_v3Position;
				float* v = &verts[size_t(vbase + i) * 3];
				v[0] = p.m_fX, v[1] = p.m_fY, v[2] = p.m_fZ;
			}
			for (unsigned t = 0; t < nt; ++t)
				for (int k = 0; k < 3; ++k)
				{
					// An index past the mesh's vertices would read out of the arrays.
					unsigned const index = mesh.m_aTriangles[t].m_auIndex[k];
					// Indices are local to their mesh and are shifted by the vertices already
					// copied: index 5 of a mesh starting at vertex 100 becomes 105.
					tris[size_t(tbase + t) * 3 + k] = int(vbase + (index < nv ? index : 0u));
				}
			vbase += nv;
			tbase += nt;
		}
		rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts.data(), int(vertexCount), tris.data(), int(triangleCount), areas.data());
		unsigned t = 0;
		for (oCParamOutDetourTriangleBuilderItem const& item : out.GetItems())
		{
			unsigned const end = t + item.GetTrianglesCount();
			for (; t < end; ++t)
				if (areas[t] == RC_WALKABLE_AREA)
					areas[t] = item.m_uFlags;
		}
		rcRasterizeTriangles(&ctx, verts.data(), int(vertexCount), tris.data(), areas.data(), int(triangleCount), *o.m_pSolid, c.walkableClimb);
	}
	// This filter can make spans walkable again, when they rise no more than walkableClimb above a
	// walkable one, so it runs before the two filters that only remove.
	rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *o.m_pSolid);
	rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *o.m_pSolid);
	rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *o.m_pSolid);

	o.m_pCompact = rcAllocCompactHeightfield();
	if (!o.m_pCompact || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *o.m_pSolid, *o.m_pCompact))
		return {};
	// The compact field replaces the solid one from here on. The pointer is cleared so that the
	// destructor does not free it a second time.
	rcFreeHeightField(o.m_pSolid);
	o.m_pSolid = nullptr;
	// Pulls the walkable area back from walls and drops by the agent's radius in cells.
	rcErodeWalkableArea(&ctx, c.walkableRadius, *o.m_pCompact);

	float const radius = float(c.walkableRadius) * c.cs;
	// Marks apply in list order; where they overlap, the later one works on the earlier one's
	// result.
	for (oCDetourAreaMarkBase const& mark : out.GetMarks())
		oApplyMark(mark, radius, *o.m_pCompact);

	// Regions do not cross area values, which is why the marks come first. The border cells get
	// regions of their own that yield no contours, so polygons stop at the tile's edge.
	rcBuildRegionsMonotone(&ctx, *o.m_pCompact, c.borderSize, c.minRegionArea, c.mergeRegionArea);
	o.m_pContours = rcAllocContourSet();
	if (!o.m_pContours || !rcBuildContours(&ctx, *o.m_pCompact, c.maxSimplificationError, c.maxEdgeLen, *o.m_pContours, RC_CONTOUR_TESS_WALL_EDGES))
		return {};
	o.m_pPolyMesh = rcAllocPolyMesh();
	if (!o.m_pPolyMesh || !rcBuildPolyMesh(&ctx, *o.m_pContours, c.maxVertsPerPoly, *o.m_pPolyMesh))
		return {};
	o.m_pDetail = rcAllocPolyMeshDetail();
	if (!o.m_pDetail ||
		!rcBuildPolyMeshDetail(&ctx, *o.m_pPolyMesh, *o.m_pCompact, c.detailSampleDist, c.detailSampleMaxError, *o.m_pDetail))
		return {};

	rcPolyMesh& pm = *o.m_pPolyMesh;
	if (pm.nverts < 1)
		return {};
	// Detour's default filter rejects polygons without flags, and Recast leaves them at zero, so
	// the area byte is copied over.
	for (int i = 0; i < pm.npolys; ++i)
		pm.flags[i] = pm.areas[i];

	dtNavMeshCreateParams p;
	// Has to precede the assignments below, since it zeroes the whole structure.
	oDetourFillCreateParams(pm, *o.m_pDetail, p);
	oCDetourOffMeshLinksInfo const& links = in.m_oLinks;
	p.offMeshConVerts = links.m_afVerts;
	p.offMeshConRad = links.m_afRadii;
	p.offMeshConDir = links.m_auDirections;
	p.offMeshConAreas = links.m_auAreas;
	p.offMeshConFlags = links.m_auFlags;
	p.offMeshConUserID = links.m_auUserIds;
	p.offMeshConCount = int(links.m_uCount);
	p.userId = 0;
	// Detour's tile y is the grid's second axis, which is z in the world.
	p.tileX = in.m_iCellX;
	p.tileY = in.m_iCellZ;
	p.tileLayer = 0;
	// Recast has already taken the border off the polygon mesh's bounds, so these are the tile's
	// own.
	rcVcopy(p.bmin, pm.bmin);
	rcVcopy(p.bmax, pm.bmax);
	// Recast's configuration counts height in cells while Detour wants world units: 10 cells of
	// 0.2 give 2.
	p.walkableHeight = float(c.walkableHeight) * c.ch;
	p.walkableRadius = config.GetWalkableRadius();
	p.walkableClimb = config.GetWalkableClimb();
	p.cs = c.cs;
	p.ch = c.ch;
	p.buildBvTree = true;

	unsigned char* data = nullptr;
	int size = 0;
	if (!dtCreateNavMeshData(&p, &data, &size) || !data || size <= 0)
		return {};
	// The block holds copies of the mesh data, so it remains valid after the Recast objects are
	// released on return.
	return oCTBuffer<unsigned char>(data, unsigned(size));
}
