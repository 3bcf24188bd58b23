/*
 * Turns triangle meshes into a Detour mesh of a single tile with one Recast pass, and stores,
 * reloads and draws the result. Build and a loading Serialize both start from Clear and hand
 * finished tile data to _AddTile, which alone raises m_iTileCount. That count decides what "empty"
 * means: the dtNavMesh object exists even without tiles, but GetDetourMesh shows it only once a
 * tile is in. The display triangles are derived data, remade by DebugDraw when a change has marked
 * them stale.
 */
#include "Detour/Untiled/oDetourUntiledNavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cstring>
#include <vector>

#include "Detour/Build/oDetourBuildTileMesh.h"
#include "Detour/Debug/oDetourDebugDraw.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"

void oCDetourNavMesh::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, c_uMinor)); }
oREGISTER_CLASS(oCDetourNavMesh)

oCDetourNavMesh::oCDetourNavMesh() : m_pMesh(dtAllocNavMesh()) {}

oCDetourNavMesh::~oCDetourNavMesh() { dtFreeNavMesh(m_pMesh); }

// The dtNavMesh is replaced, not emptied, so a pointer taken earlier from GetDetourMesh is dead
// after this call, and so after each Build. The input bounds and the height-field display are left
// as they are.
void oCDetourNavMesh::Clear()
{
	// The tiles were added owned: the mesh frees their data.
	dtFreeNavMesh(m_pMesh);
	m_pMesh = dtAllocNavMesh();
	m_iTileCount = 0;
	m_bDebugMeshStale = true;
	m_oDebugTriangles.ClearContentKeepAlloc();
}

bool oCDetourNavMesh::_AddTile(unsigned char* data, int size)
{
	// The tile count picks the call: an allocated dtNavMesh has no tile storage until init, so
	// addTile cannot come first.
	bool const ok = m_iTileCount == 0 ? dtStatusSucceed(m_pMesh->init(data, size, DT_TILE_FREE_DATA))
									  : dtStatusSucceed(m_pMesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr));
	if (!ok)
	{
		// Detour owns the buffer only once it has accepted it, so a refused one is freed here.
		// Callers must not free it again after false.
		dtFree(data);
		return false;
	}
	++m_iTileCount;
	m_bDebugMeshStale = true;
	return true;
}

bool oCDetourNavMesh::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Form 1.0 has one extra bool here; it is read and thrown away so that the slot count after it
	// is found at the right place.
	if (!saving && minor == 0)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	// Slots are counted, not tiles, since an unused slot is written too, as size 0. A mesh with
	// one slot of 5000 bytes gives 1, 5000, then the bytes; an empty mesh gives just 0.
	int count = saving && !IsEmpty() ? m_pMesh->getMaxTiles() : 0;
	if (!s.Serialize(count, nullptr))
		return false;
	if (saving)
	{
		dtNavMesh const& mesh = *m_pMesh;
		for (int i = 0; i < count; ++i)
		{
			dtMeshTile const* tile = mesh.getTile(i);
			int size = tile && tile->header ? tile->dataSize : 0;
			if (!s.Serialize(size, nullptr) || (size > 0 && !s.Serialize(static_cast<void*>(tile->data), unsigned(size), "pTileDtataSize")))
				return false;
		}
		return true;
	}
	// The old tiles must go before the first new one is added, because _AddTile chooses init by a
	// tile count of 0.
	Clear();
	// The height-field display is not stored, so what is held belongs to an earlier build.
	m_bHeightFieldStale = true;
	if (count < 0 || count > c_iMaxStoredTiles)
	{
		oReportError("Detour", "untiled mesh names %d tiles, more than %d", count, c_iMaxStoredTiles);
		return false;
	}
	for (int i = 0; i < count; ++i)
	{
		int size = 0;
		if (!s.Serialize(size, nullptr))
			return false;
		if (size <= 0)
			continue; // an empty slot: no tile
		// Tested before the allocation, so that a damaged size cannot ask for a huge block.
		if (unsigned(size) > oCDetourMeshTile::c_uMaxDataSize || uint64_t(size) > s.GetBytesLeftHint())
		{
			oReportError("Detour", "untiled mesh tile announces %d bytes, more than the file holds", size);
			Clear();
			return false;
		}
		// The block must come from dtAlloc: DT_TILE_FREE_DATA makes the mesh release it with
		// dtFree.
		auto* data = static_cast<unsigned char*>(dtAlloc(unsigned(size), DT_ALLOC_PERM));
		if (!data)
			return false;
		if (!s.Serialize(static_cast<void*>(data), unsigned(size), "pTileDtataSize"))
		{
			dtFree(data);
			Clear();
			return false;
		}
		oCTString<char> message;
		if (!oDetourCheckTileData(data, unsigned(size), message) || !_AddTile(data, size))
		{
			// The message tells who holds the data. Empty means that the check passed and _AddTile
			// refused, having freed them; otherwise the check refused and they are still ours to
			// free.
			if (message.IsEmpty())
				message = "Detour refused the data";
			else
				dtFree(data);
			oReportError("Detour", "untiled mesh tile %d: %.*s", i, int(message.GetLength()), message.GetPtr());
			Clear();
			return false;
		}
	}
	m_bDebugMeshStale = true;
	return true;
}

namespace
{
	// Holds the intermediate results of a build so that every early return frees them. Members
	// start null, which the Recast free functions accept.
	struct oSUntiledRecast
	{
		rcHeightfield* m_pSolid = nullptr;
		rcCompactHeightfield* m_pCompact = nullptr;
		rcContourSet* m_pContours = nullptr;
		rcPolyMesh* m_pPolyMesh = nullptr;
		rcPolyMeshDetail* m_pDetail = nullptr;
		~oSUntiledRecast()
		{
			rcFreeHeightField(m_pSolid);
			rcFreeCompactHeightfield(m_pCompact);
			rcFreeContourSet(m_pContours);
			rcFreePolyMesh(m_pPolyMesh);
			rcFreePolyMeshDetail(m_pDetail);
		}
	};
} // namespace

bool oCDetourNavMesh::Build(oCTBuffer<oSTriangleMesh const*> const& meshes, oCTBuffer<oCMatrix4 const*> const& transforms, rcConfig const& config)
{
	Clear();
	m_bHeightFieldStale = true;
	// 1. One soup of world triangles.
	std::vector<float> verts;
	std::vector<int> tris;
	m_b3InputBounds = oCBox3::Empty;
	for (unsigned m = 0; m < meshes.GetLength(); ++m)
	{
		oSTriangleMesh const* mesh = meshes[m];
		if (!mesh)
			continue;
		oCMatrix4 const* matrix = m < transforms.GetLength() ? transforms[m] : nullptr;
		// Indices are local to their mesh and must be shifted into the soup: after a first mesh of
		// 4 vertices, index 2 of the second becomes 6.
		int const base = int(verts.size() / 3);
		for (oSVertex const& v : mesh->m_aVertices)
		{
			oCVec3 const p = matrix ? matrix->TransformPoint(v.m_v3Position) : v.m_v3Position;
			m_b3InputBounds.Extend(p);
			verts.insert(verts.end(), {p.m_fX, p.m_fY, p.m_fZ});
		}
		for (oSTriangle const& t : mesh->m_aTriangles)
			tris.insert(tris.end(), {base + int(t.m_auIndex[0]), base + int(t.m_auIndex[1]), base + int(t.m_auIndex[2])});
	}
	int const nv = int(verts.size() / 3), nt = int(tris.size() / 3);
	if (nt == 0 || config.width <= 0 || config.height <= 0)
		return false;
	oCDetourContext ctx;
	oSUntiledRecast r;
	// 2-3. Height field, walkable triangles rasterised.
	r.m_pSolid = rcAllocHeightfield();
	if (!r.m_pSolid || !rcCreateHeightfield(&ctx, *r.m_pSolid, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch))
		return false;
	// 0 is Recast's null area. The marking call writes only the triangles within the slope limit,
	// so the steep ones keep 0 and are rasterised as obstacles.
	std::vector<unsigned char> areas(size_t(nt), 0);
	rcMarkWalkableTriangles(&ctx, config.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
	if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *r.m_pSolid, config.walkableClimb))
		return false;
	// 4. Filters.
	rcFilterLowHangingWalkableObstacles(&ctx, config.walkableClimb, *r.m_pSolid);
	// Comes after the low-hanging filter, which can turn spans walkable; this one and the next
	// only take walkability away, and would be partly undone in the other order.
	rcFilterLedgeSpans(&ctx, config.walkableHeight, config.walkableClimb, *r.m_pSolid);
	rcFilterWalkableLowHeightSpans(&ctx, config.walkableHeight, *r.m_pSolid);
	// 5. Compact field, erosion, monotone regions.
	r.m_pCompact = rcAllocCompactHeightfield();
	// Erosion precedes the regions so that the polygons cover only where an agent's centre may
	// stand. Monotone regions need no distance field, hence none is built.
	if (!r.m_pCompact || !rcBuildCompactHeightfield(&ctx, config.walkableHeight, config.walkableClimb, *r.m_pSolid, *r.m_pCompact) ||
		!rcErodeWalkableArea(&ctx, config.walkableRadius, *r.m_pCompact) ||
		!rcBuildRegionsMonotone(&ctx, *r.m_pCompact, config.borderSize, config.minRegionArea, config.mergeRegionArea))
		return false;
	// 6. Contours, polygons, detail.
	r.m_pContours = rcAllocContourSet();
	r.m_pPolyMesh = rcAllocPolyMesh();
	r.m_pDetail = rcAllocPolyMeshDetail();
	if (!r.m_pContours || !r.m_pPolyMesh || !r.m_pDetail ||
		!rcBuildContours(&ctx, *r.m_pCompact, config.maxSimplificationError, config.maxEdgeLen, *r.m_pContours, RC_CONTOUR_TESS_WALL_EDGES) ||
		!rcBuildPolyMesh(&ctx, *r.m_pContours, config.maxVertsPerPoly, *r.m_pPolyMesh) ||
		!rcBuildPolyMeshDetail(&ctx, *r.m_pPolyMesh, *r.m_pCompact, config.detailSampleDist, config.detailSampleMaxError, *r.m_pDetail))
		return false;
	// 7. The height-field display of this build.
	oDetourBuildCompactHeightFieldDisplay(m_oHeightField, *r.m_pCompact);
	m_bHeightFieldStale = false;
	rcPolyMesh& pm = *r.m_pPolyMesh;
	// Input without walkable ground can pass the Recast steps and still give no polygon, so the
	// count is tested.
	if (pm.npolys == 0)
		return false;
	// 8. Every polygon crosses with flag 1; areas stay Recast's.
	for (int i = 0; i < pm.npolys; ++i)
		pm.flags[i] = 1;
	// 9. The agent values are the configuration's (in cells there).
	dtNavMeshCreateParams p;
	oDetourFillCreateParams(pm, *r.m_pDetail, p);
	rcVcopy(p.bmin, pm.bmin);
	rcVcopy(p.bmax, pm.bmax);
	// Cells back to world units: heights scale with ch, the radius with cs. 10 cells at ch 0.2
	// give a height of 2.0, 3 cells at cs 0.3 a radius of 0.9.
	p.walkableHeight = float(config.walkableHeight) * config.ch;
	p.walkableRadius = float(config.walkableRadius) * config.cs;
	p.walkableClimb = float(config.walkableClimb) * config.ch;
	p.cs = config.cs;
	p.ch = config.ch;
	p.buildBvTree = true;
	unsigned char* data = nullptr;
	int size = 0;
	// Detour indexes a tile's vertices with 16 bits and refuses 0xffff or more; with a single tile
	// that limit holds for the whole mesh.
	if (!dtCreateNavMeshData(&p, &data, &size))
		return false;
	if (!_AddTile(data, size))
		return false;
	m_bDebugMeshStale = true;
	return true;
}

void oCDetourNavMesh::DebugDraw(oCImRenderer const& renderer)
{
	if (m_bDebugMeshStale)
	{
		if (dtNavMesh const* mesh = GetDetourMesh())
			oDetourBuildDebugTriangleMesh(*mesh, m_oDebugTriangles, oColors::DarkBlue);
		else
			m_oDebugTriangles.ClearContentKeepAlloc();
		// Cleared for an empty mesh too, or each draw would come back here.
		m_bDebugMeshStale = false;
	}
	if (m_oDebugTriangles.GetNbTriangles())
		renderer.DrawTriangleMesh(m_oDebugTriangles, oCImDrawOpt::DefaultValues);
}
