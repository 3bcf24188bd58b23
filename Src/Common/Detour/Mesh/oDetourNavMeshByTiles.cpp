/*
 * Lays a tile grid over the mesh's world bounds, creates the Detour mesh for it and answers point,
 * box and surface look-ups on that mesh. Control runs from bounds to configuration, tiling values,
 * Detour mesh, then the tile table; each stage reads what the one before stored. Tiles fill their
 * own cells and are inserted here when rebuilt. Look-ups share one small query, usable only after
 * Build has initialised it, and the area-flag changes go through the same box collection as the
 * counts. Destroying or rebuilding the Detour mesh resets both queries, so references and
 * readiness must be fetched again afterwards.
 */
#include "Detour/Mesh/oDetourNavMeshByTiles.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Serialization/oValueTypeSerialize.h"

void oCDetourNavMeshByTiles::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tile mesh"));
	meta.SetVersion(oCVersion(1, c_uMinorVersion));
	meta.SetIcon(oIcons::PathFinding);
}
oREGISTER_CLASS(oCDetourNavMeshByTiles)

namespace
{
	// Smallest power of two not below v: 5 gives 8, and 1 or less gives 1. The 1 << 30 bound stops
	// the shift before it overflows an int.
	int oNextPow2(int v)
	{
		int p = 1;
		while (p < v && p < (1 << 30))
			p <<= 1;
		return p;
	}
	// Rounds down: 8 gives 3, 9 gives 3, and 1 or less gives 0.
	int oLog2(int v)
	{
		int l = 0;
		while ((1 << (l + 1)) <= v)
			++l;
		return l;
	}
	// Detour reads three floats from this pointer, so m_fX must be followed directly by the y and
	// z members.
	float const* oF(oCVec3 const& v) { return &v.m_fX; }

	// Detour's collection may list a polygon twice (seen with its bounding-
	// volume tree): counts and changes take each once, first place kept.
	// Up to the change cap, an open-addressed set on the stack (no
	// allocation, linear); past it, a sorted copy.
	int oRemoveRepeats(unsigned* refs, int count)
	{
		constexpr unsigned c_uSlots = 2048; // a power of two, over twice the cap
		// With at most 1024 references in 2048 slots, half the table stays free, so the probe
		// below is sure to meet an empty slot.
		static_assert(c_uSlots >= 2 * oCDetourNavMeshByTiles::c_uMaxChangedPolys);
		if (count <= int(c_uSlots / 2))
		{
			// 0 is never a polygon reference: it marks a free slot.
			unsigned slots[c_uSlots];
			std::memset(slots, 0, sizeof(slots));
			int kept = 0;
			for (int i = 0; i < count; ++i)
			{
				unsigned const ref = refs[i];
				// Multiplicative hash: the product wraps at 32 bits, and shifting by 21 keeps its
				// top 11 bits, an index from 0 to 2047.
				unsigned at = (ref * 2654435761u) >> 21;
				while (slots[at] && slots[at] != ref)
					at = (at + 1) & (c_uSlots - 1);
				// The probe stopped on a used slot, which can only hold this same reference: a
				// repeat, dropped.
				if (slots[at])
					continue;
				slots[at] = ref;
				refs[kept++] = ref;
			}
			return kept;
		}
		std::vector<unsigned> seen(refs, refs + count);
		std::sort(seen.begin(), seen.end());
		std::vector<bool> taken(seen.size(), false);
		int kept = 0;
		for (int i = 0; i < count; ++i)
		{
			// lower_bound lands on the first of equal values, so repeats of a reference share one
			// taken mark and only the first is kept.
			size_t const at = size_t(std::lower_bound(seen.begin(), seen.end(), refs[i]) - seen.begin());
			if (taken[at])
				continue;
			taken[at] = true;
			refs[kept++] = refs[i];
		}
		return kept;
	}
	float* oF(oCVec3& v) { return &v.m_fX; }
} // namespace

// Shares the reference's bits between tiles and polygons. For 100 tiles and 12 bits: rounded up to
// 128, t = 7, and 31 - 12 - 7 = 12 gives 4096 polygons a tile. The floor of 0 keeps the shift
// valid for large inputs, where a tile is left one polygon.
int _oDetourComputePolyCountMax(int tiles, int bits)
{
	int const t = oLog2(oNextPow2(std::max(tiles, 1)));
	return 1 << std::max(31 - bits - t, 0);
}

void oDetourClosestPointOnPolyUnsafe(dtNavMesh const& mesh, dtPolyRef ref, float const* pos, float* closest, bool* posOverPoly)
{
	dtMeshTile const* tile = nullptr;
	dtPoly const* poly = nullptr;
	// Nothing checks ref here: a stale one or 0 would read outside the tile's arrays or the wrong
	// polygon.
	mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
	if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
	{
		float const* v0 = &tile->verts[poly->verts[0] * 3];
		float const* v1 = &tile->verts[poly->verts[1] * 3];
		float const d0 = dtVdist(pos, v0), d1 = dtVdist(pos, v1);
		// Distances 1 and 3 give 1 / 4, a quarter of the way from v0. When both are 0 the ends
		// coincide with pos, and 0 avoids dividing by zero.
		dtVlerp(closest, v0, v1, d0 + d1 > 0.f ? d0 / (d0 + d1) : 0.f);
		if (posOverPoly)
			*posOverPoly = false;
		return;
	}
	float verts[DT_VERTS_PER_POLYGON * 3], edged[DT_VERTS_PER_POLYGON], edget[DT_VERTS_PER_POLYGON];
	int const nv = poly->vertCount;
	for (int i = 0; i < nv; ++i)
		dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
	// The point itself is the answer in x and z unless the edge test below finds it outside.
	dtVcopy(closest, pos);
	if (!dtDistancePtPolyEdgesSqr(pos, verts, nv, edged, edget))
	{
		int imin = 0;
		for (int i = 1; i < nv; ++i)
			if (edged[i] < edged[imin])
				imin = i;
		// edget holds how far along each edge its nearest point lies. The modulo closes the ring:
		// in a polygon of 4, edge 3 runs from vertex 3 back to vertex 0.
		dtVlerp(closest, &verts[imin * 3], &verts[((imin + 1) % nv) * 3], edget[imin]);
		if (posOverPoly)
			*posOverPoly = false;
	}
	else if (posOverPoly)
		*posOverPoly = true;
	// Detail meshes are stored in the order of the polygons, so the polygon's position in the
	// tile's array also finds its detail mesh.
	unsigned const ip = unsigned(poly - tile->polys);
	dtPolyDetail const& pd = tile->detailMeshes[ip];
	for (int j = 0; j < pd.triCount; ++j)
	{
		// Each detail triangle takes four bytes: three vertex indices, then edge flags. An index
		// below the polygon's vertex count names one of its own corners; in a polygon of 4, index
		// 5 is the second extra vertex after vertBase.
		unsigned char const* t = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
		float const* v[3];
		for (int k = 0; k < 3; ++k)
			v[k] = t[k] < poly->vertCount ? &tile->verts[poly->verts[t[k]] * 3] : &tile->detailVerts[(pd.vertBase + (t[k] - poly->vertCount)) * 3];
		float h = 0.f;
		if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h))
		{
			// When no triangle lies under pos, the height set above stays: that of pos, or of the
			// nearest edge point.
			closest[1] = h;
			break;
		}
	}
}

// --- off-mesh links -----------------------------------------------------------------

bool oCDetourNavMeshByTiles::AddOffMeshLink(oCDetourOffMeshLink& link)
{
	// A link already in a list is refused, since its list node can be in one place only.
	if (!CanAddOffMeshLink() || link.IsInList())
		return false;
	// Ids only count up and are not reused after a removal, so the next id can exceed the number
	// of links held.
	link.m_uId = m_uNextOffMeshLinkId++;
	link.m_pMesh = this;
	m_oOffMeshLinks.InsertLast(&link);
	return true;
}

void oCDetourNavMeshByTiles::RemoveOffMeshLink(oCDetourOffMeshLink& link)
{
	if (link.GetList() == &m_oOffMeshLinks)
		m_oOffMeshLinks.Remove(&link);
	link.m_pMesh = nullptr;
	link.m_uId = oCDetourOffMeshLink::c_uNoId;
}

// --- path requests ------------------------------------------------------------------

void oCDetourNavMeshByTiles::RegisterRequest(oCDetourRequest& request) { m_oRequests.InsertFirst(&request); }

void oCDetourNavMeshByTiles::UnregisterRequest(oCDetourRequest& request)
{
	// A request that is not listed is ignored, so unregistering twice does no harm.
	if (m_oRequests.Contains(&request))
		m_oRequests.Remove(&request);
}

void oCDetourNavMeshByTiles::TerminateAllRequests()
{
	// Takes the head afresh each round, because Terminate has to take the request off this list; a
	// Terminate that left it there would loop forever.
	while (oCDetourRequest* request = m_oRequests.GetFirst())
		request->Terminate();
}

void oCDetourNavMeshByTiles::_RemoveFromWorld(oCDetourWorld&)
{
	// Requests end while m_pWorld is still set.
	TerminateAllRequests();
	m_pWorld = nullptr;
}

// --- life ---------------------------------------------------------------------------

oCDetourNavMeshByTiles::oCDetourNavMeshByTiles() = default;

oCDetourNavMeshByTiles::~oCDetourNavMeshByTiles()
{
	// Requests left would point at a dead mesh.
	TerminateAllRequests();
	// As with requests, each link must leave the list in its callback for this loop to end.
	while (oCDetourOffMeshLink* link = m_oOffMeshLinks.GetFirst())
		link->OnNavMeshDestruction(*this);
	_ReleaseLoadedTiles();
	_DestroyDetourMesh();
}

void oCDetourNavMeshByTiles::_ReleaseLoadedTiles()
{
	// Only tiles the mesh itself owns are destroyed here; the others in m_apTiles belong
	// elsewhere. Table entries are cleared first so that none is left pointing at a destroyed
	// tile.
	for (oCDetourMeshTile*& tile : m_apLoadedTiles)
	{
		if (!tile)
			continue;
		for (oCDetourMeshTile*& entry : m_apTiles)
			if (entry == tile)
				entry = nullptr;
		oISerializable::DestroyObject(tile);
	}
	m_apLoadedTiles.Clear();
}

void oCDetourNavMeshByTiles::_DestroyDetourMesh()
{
	// The query points into the mesh: re-aimed at nothing first.
	m_oQuery.~dtNavMeshQuery();
	// Rebuilt in place at once, so that the member is a live object again when its own destructor
	// runs or when Build initialises it.
	new (&m_oQuery) dtNavMeshQuery();
	m_oSmallQuery.~dtNavMeshQuery();
	new (&m_oSmallQuery) dtNavMeshQuery();
	// From here _SmallQuery returns null and look-ups fail cleanly until Build succeeds.
	m_bSmallQueryReady = m_bQueryReady = false;
	if (m_pDetourMesh)
		dtFreeNavMesh(m_pDetourMesh);
	m_pDetourMesh = nullptr;
}

bool oCDetourNavMeshByTiles::_InitQuery(dtNavMeshQuery& query, int nodes) const
{
	if (!m_pDetourMesh)
		return false;
	dtStatus const status = query.init(m_pDetourMesh, nodes);
	if (dtStatusFailed(status))
	{
		oReportError("Detour", "a query of %d nodes was refused (status 0x%x)", nodes, unsigned(status));
		return false;
	}
	return true;
}

bool oCDetourNavMeshByTiles::Build()
{
	// The old mesh goes first, so references handed out from it must not be used on the new one.
	_DestroyDetourMesh();
	m_pDetourMesh = dtAllocNavMesh();
	m_bDebugGeometryDirty = true;
	if (!m_pDetourMesh)
		return false;
	rcConfig const& c = m_oConfig.GetRecastConfig();
	dtNavMeshParams params;
	// Tile (0, 0) starts at the minimum corner of the world bounds, so m_b3WorldBounds must be set
	// before this call.
	dtVcopy(params.orig, oF(m_b3WorldBounds.m_v3Min));
	// Tile edge in world units: 64 cells of 0.25 make 16.
	params.tileWidth = params.tileHeight = float(c.tileSize) * c.cs;
	params.maxTiles = m_iTileCapacity;
	params.maxPolys = m_iPolysPerTile;
	dtStatus const status = m_pDetourMesh->init(&params);
	if (dtStatusFailed(status))
	{
		// Kept: insertions then fail and the tiles keep their data.
		oReportError("Detour", "a mesh of %d tiles and %d polygons a tile was refused (status 0x%x)", m_iTileCapacity, m_iPolysPerTile,
			unsigned(status));
		// Both queries stay unready, so look-ups return false although a mesh pointer exists.
		return false;
	}
	m_bSmallQueryReady = _InitQuery(m_oSmallQuery, c_iSmallQueryNodes);
	m_bQueryReady = _InitQuery(m_oQuery, c_iQueryNodes);
	// The result speaks for the large query alone; a refused small one shows as look-ups returning
	// false.
	return m_bQueryReady;
}

bool oCDetourNavMeshByTiles::InitForLoad(oCVec3 const& worldPosition)
{
	m_bEnabled = m_bEnabledStored;
	// With a capacity of 0 no Detour mesh is made and the load still succeeds: the mesh simply has
	// no grid yet.
	bool ok = !m_bStoredTilingRefused;
	if (ok && m_iTileCapacity > 0)
	{
		oCTString<char> message;
		if (!m_oConfig.Validate(message))
		{
			oReportError("Detour", "tile mesh: %.*s", int(message.GetLength()), message.GetPtr());
			ok = false;
		}
		else
			ok = Build();
	}
	for (oCDetourOffMeshLink* link = m_oOffMeshLinks.GetFirst(); link; link = link->GetNext())
		link->m_pMesh = this;
	m_v3WorldPosition = worldPosition;
	// Runs even after a refusal, so the table matches the stored counts; a negative count gives an
	// empty table.
	_SetTilesLength(unsigned(std::max(m_iTileCountX, 0) * std::max(m_iTileCountZ, 0)));
	return ok;
}

bool oCDetourNavMeshByTiles::BuildGrid()
{
	// Inserted tiles have their data in the current Detour mesh, which Build would destroy under
	// them.
	if (m_iInsertedTileCount > 0)
		return false;
	oCBox3 bounds;
	ComputeWorldBounds(bounds.m_v3Min, bounds.m_v3Max);
	// Checked on a copy, so that a refusal leaves the present configuration, bounds and grid as
	// they were.
	oCDetourNavMeshConfig config = m_oConfig;
	config.SetBounding(bounds);
	oCTString<char> message;
	// Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass the limit.
	if (config.Validate(message) && uint64_t(config.GetTilesCountMaxX()) * config.GetTilesCountMaxY() > uint64_t(c_iMaxTileCapacity))
	{
		char text[128];
		std::snprintf(text, sizeof(text), "%u x %u tiles, more than %d", config.GetTilesCountMaxX(), config.GetTilesCountMaxY(), c_iMaxTileCapacity);
		message = oCTStr<char>(text);
	}
	// A filled message is what refuses the grid, whether it came from Validate or from the tile
	// count.
	if (!message.IsEmpty())
	{
		oReportError("Detour", "navigation grid refused: %.*s", int(message.GetLength()), message.GetPtr());
		return false;
	}
	m_oConfig.SetBounding(bounds);
	m_b3WorldBounds = bounds;
	// Must come before Build, which sizes the Detour mesh from the capacity and polygon limit
	// computed here.
	_ComputeTilingMaxValues();
	m_bGridValid = true;
	Build();
	m_bGridBuilt = true;
	_SetTilesLength(unsigned(m_iTileCountX * m_iTileCountZ));
	// Called last, so the listener sees the finished grid with its tiles linked again.
	if (!m_oGridBuilt.IsEmpty())
		m_oGridBuilt();
	return true;
}

void oCDetourNavMeshByTiles::_ComputeTilingMaxValues()
{
	m_iTileCountX = int(m_oConfig.GetTilesCountMaxX());
	m_iTileCountZ = int(m_oConfig.GetTilesCountMaxY());
	// A 10 x 7 grid has 70 cells, rounded up to 128 slots; 7 tile bits then leave 2^12 = 4096
	// polygons a tile.
	m_iTileCapacity = oNextPow2(std::max(m_iTileCountX * m_iTileCountZ, 1));
	m_iPolysPerTile = _oDetourComputePolyCountMax(m_iTileCapacity, c_iSaltBits);
}

// Resizes the table and puts the linked tiles back by cell, since a linear index depends on the
// row length: cell (1, 2) is 9 in rows of 4 but 13 in rows of 6. The tile counts must already be
// the new ones. Tiles whose cell no longer fits drop out of the table.
void oCDetourNavMeshByTiles::_SetTilesLength(unsigned n)
{
	oCTVector<oCDetourMeshTile*> linked;
	for (unsigned i = m_apTiles.GetLength(); i-- > 0;)
		if (m_apTiles[i])
			linked.AddCopy(m_apTiles[i]);
	m_apTiles.Clear();
	m_apTiles.Reserve(n);
	for (unsigned i = 0; i < n; ++i)
		m_apTiles.AddCopy(nullptr);
	// Collected backwards and walked backwards, so tiles link in their old order and the earlier
	// one wins a contested cell.
	for (unsigned i = linked.GetLength(); i-- > 0;)
		LinkTile(*linked[i]);
}

void oCDetourNavMeshByTiles::LinkTile(oCDetourMeshTile& tile)
{
	if (!tile.IsIndexInGrid(m_oConfig.GetRecastConfig()))
		return;
	oCInt2 const cell = tile.GetIndex();
	// The grid test lets through a cell starting exactly on the far edge: x = 2 for 128 cells of
	// width and tiles of 64. An x equal to the row length would otherwise land on the first cell
	// of the next row.
	if (cell.m_iX >= m_iTileCountX || cell.m_iY >= m_iTileCountZ)
		return;
	unsigned const index = GetTileLinearIndex(cell.m_iX, cell.m_iY);
	// First come, first kept: a second tile for a taken cell is left unlinked without a message.
	if (index < m_apTiles.GetLength() && !m_apTiles[index])
		m_apTiles[index] = &tile;
}

void oCDetourNavMeshByTiles::UnlinkTile(oCDetourMeshTile& tile)
{
	// Searched by pointer rather than by index, so a tile is found even after its cell or the row
	// length changed.
	for (oCDetourMeshTile*& entry : m_apTiles)
		if (entry == &tile)
		{
			entry = nullptr;
			return;
		}
}

unsigned oCDetourNavMeshByTiles::GetTileLinearIndex(oCDetourMeshTile const& tile) const
{
	return GetTileLinearIndex(tile.GetIndex().m_iX, tile.GetIndex().m_iY);
}

// --- bounds ---------------------------------------------------------------------------

void oCDetourNavMeshByTiles::ComputeWorldBounds(oCVec3& min, oCVec3& max) const
{
	min = m_b3LocalBounds.m_v3Min + m_v3WorldPosition;
	max = m_b3LocalBounds.m_v3Max + m_v3WorldPosition;
}

void oCDetourNavMeshByTiles::_OnBoundsChanged()
{
	// Tiles are taken out before the bounds move, because BuildGrid in the end step refuses while
	// one is inserted. Without run-time rebuild only the bounds, configuration and stamp change,
	// and the old grid stays until BuildGrid is called.
	_OnGridConfigModificationStart();
	ComputeWorldBounds(m_b3WorldBounds.m_v3Min, m_b3WorldBounds.m_v3Max);
	m_oConfig.SetBounding(m_b3WorldBounds);
	_OnGridConfigModificationEnd();
}

void oCDetourNavMeshByTiles::SetWorldPosition(oCVec3 const& position)
{
	m_v3WorldPosition = position;
	_OnBoundsChanged();
}

void oCDetourNavMeshByTiles::SetLocalBounds(oCBox3 const& box)
{
	m_b3LocalBounds = box;
	_OnBoundsChanged();
}

void oCDetourNavMeshByTiles::SetLocalBoundsMin(oCVec3 const& min)
{
	m_b3LocalBounds.m_v3Min = min;
	_OnBoundsChanged();
}

void oCDetourNavMeshByTiles::SetLocalBoundsMax(oCVec3 const& max)
{
	m_b3LocalBounds.m_v3Max = max;
	_OnBoundsChanged();
}

void oCDetourNavMeshByTiles::_OnGridConfigModificationStart()
{
	// Raised even when nothing is rebuilt, so a kept stamp that differs tells that the
	// configuration was touched.
	++m_iGridStamp;
	if (!m_bRunTimeRebuild)
		return;
	for (oCDetourMeshTile* tile : m_apTiles)
		if (tile && tile->IsBuilt())
		{
			// Removal comes first: DestroyTile frees the data only of a tile that is not inserted.
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(*this);
			tile->DestroyTile(*this);
		}
}

void oCDetourNavMeshByTiles::_OnGridConfigModificationEnd()
{
	if (!m_bRunTimeRebuild || !BuildGrid())
		return;
	for (oCDetourMeshTile* tile : m_apTiles)
		if (tile)
		{
			tile->BuildTile(*this, oCDetourNavMeshBuildInfo());
			// A tile without data, such as one where nothing walkable was built, is not offered to
			// Detour.
			if (tile->GetData().GetData())
				tile->InsertInNavMesh(*this);
		}
}

bool oCDetourNavMeshByTiles::IntersectWorldBounds(oCBox3 const& box) const
{
	oCBox3 const& w = m_b3WorldBounds;
	// Bounds that merely touch count as intersecting.
	return box.m_v3Min.m_fX <= w.m_v3Max.m_fX && box.m_v3Max.m_fX >= w.m_v3Min.m_fX && box.m_v3Min.m_fY <= w.m_v3Max.m_fY &&
		   box.m_v3Max.m_fY >= w.m_v3Min.m_fY && box.m_v3Min.m_fZ <= w.m_v3Max.m_fZ && box.m_v3Max.m_fZ >= w.m_v3Min.m_fZ;
}

bool oCDetourNavMeshByTiles::IntersectWorldBounds(oCVec3 const& centre, oCVec3 const& halfExtents) const
{
	return IntersectWorldBounds(oCBox3{centre - halfExtents, centre + halfExtents});
}

// --- tiles at run time -----------------------------------------------------------------

unsigned oCDetourNavMeshByTiles::RebuildTiles(oCTBuffer<oCDetourMeshTile*> const& tiles)
{
	// Counts only the tiles that went into the Detour mesh; unbuilt tiles in the list are built
	// too, and null entries are skipped.
	unsigned inserted = 0;
	for (oCDetourMeshTile* tile : tiles)
	{
		if (!tile)
			continue;
		if (tile->IsBuilt())
		{
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(*this);
			tile->DestroyTile(*this);
			// Data still held mean the tile could not be freed, so it is not built over them.
			if (tile->GetData().GetData())
				continue;
		}
		tile->BuildTile(*this, oCDetourNavMeshBuildInfo());
		if (tile->GetData().GetData() && !tile->IsInserted() && tile->InsertInNavMesh(*this))
			++inserted;
	}
	return inserted;
}

unsigned oCDetourNavMeshByTiles::RebuildTilesWithinBounds(oCVec3 const& min, oCVec3 const& max)
{
	if (m_apTiles.IsEmpty() || !m_pDetourMesh)
		return 0;
	int x0, z0, x1, z1;
	m_pDetourMesh->calcTileLoc(oF(min), &x0, &z0);
	m_pDetourMesh->calcTileLoc(oF(max), &x1, &z1);
	oCTVector<oCDetourMeshTile*> tiles;
	// One ring of neighbours is added around the box: a point in tile (3, 3) rebuilds the linked
	// tiles from (2, 2) to (4, 4).
	for (int z = z0 - 1; z <= z1 + 1; ++z)
		for (int x = x0 - 1; x <= x1 + 1; ++x)
			if (x >= 0 && z >= 0 && x < m_iTileCountX && z < m_iTileCountZ && m_apTiles[GetTileLinearIndex(x, z)])
				tiles.AddCopy(m_apTiles[GetTileLinearIndex(x, z)]);
	return RebuildTiles(tiles);
}

void oCDetourNavMeshByTiles::FindTilesInBounds(oCVec3 const& min, oCVec3 const& max, oCTVector<oCDetourMeshTile*>& out) const
{
	if (m_apTiles.IsEmpty() || !m_pDetourMesh)
		return;
	int x0, z0, x1, z1;
	m_pDetourMesh->calcTileLoc(oF(min), &x0, &z0);
	m_pDetourMesh->calcTileLoc(oF(max), &x1, &z1);
	// Clipped first: a far box must not walk a huge empty range.
	x0 = std::max(x0, 0), z0 = std::max(z0, 0);
	// A box wholly outside leaves a first index above the last, so the loops do not run. Tiles are
	// appended to out, which is not cleared.
	x1 = std::min(x1, m_iTileCountX - 1), z1 = std::min(z1, m_iTileCountZ - 1);
	for (int z = z0; z <= z1; ++z)
		for (int x = x0; x <= x1; ++x)
			if (oCDetourMeshTile* tile = m_apTiles[GetTileLinearIndex(x, z)])
				out.AddCopy(tile);
}

void oCDetourNavMeshByTiles::FindTileBoundsWithPosition(oCVec3 const& p, oCBox3& box) const
{
	// Without a grid, or with no tile near p, box keeps the caller's value.
	if (m_apTiles.IsEmpty() || !m_pDetourMesh)
		return;
	int cx, cz;
	m_pDetourMesh->calcTileLoc(oF(p), &cx, &cz);
	for (int x = cx - 1; x <= cx + 1; ++x)
		for (int z = cz - 1; z <= cz + 1; ++z)
			if (x >= 0 && z >= 0 && x < m_iTileCountX && z < m_iTileCountZ)
				if (oCDetourMeshTile const* tile = m_apTiles[GetTileLinearIndex(x, z)])
					tile->ComputeWorldAABBox(box, m_oConfig);
}

bool oCDetourNavMeshByTiles::CheckTilesPolygonBudget(oCTVector<oCTString<char>>& messages) const
{
	bool ok = true;
	for (oCDetourMeshTile const* tile : m_apTiles)
	{
		// Looks at each linked tile holding data, inserted or not; data too short for a header are
		// passed over and do not make the result false.
		if (!tile || !tile->GetData().GetData() || tile->GetData().GetLength() < sizeof(dtMeshHeader))
			continue;
		dtMeshHeader header;
		// Copied out because the data are plain bytes, read here as a header struct.
		std::memcpy(&header, tile->GetData().GetData(), sizeof(header));
		if (header.polyCount <= m_iPolysPerTile)
			continue;
		char text[160];
		std::snprintf(text, sizeof(text), "tile (%d, %d) holds %d polygons, more than the %d a tile of this grid may: it is left out",
			tile->GetIndex().m_iX, tile->GetIndex().m_iY, header.polyCount, m_iPolysPerTile);
		messages.AddCopy(oCTString<char>(oCTStr<char>(text)));
		ok = false;
	}
	return ok;
}

// --- queries ---------------------------------------------------------------------------

bool oCDetourNavMeshByTiles::FindPolyRefFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, unsigned& ref, oCVec3* nearest) const
{
	ref = 0;
	dtNavMeshQuery* const query = _SmallQuery();
	if (!query)
		return false;
	// The default filter takes polygons with at least one flag set, so one whose flags are 0 is
	// not found.
	dtQueryFilter filter;
	// Starts at p, so nearest receives p itself when the search runs but finds no polygon.
	oCVec3 point = p;
	dtPolyRef found = 0;
	CountQueries(1);

	if (dtStatusFailed(query->findNearestPoly(oF(p), oF(halfExtents), &filter, &found, oF(point))))
		return false;
	ref = found;
	if (nearest)
		*nearest = point;
	return true;
}

bool oCDetourNavMeshByTiles::FindFlagsFromPolyRef(unsigned ref, unsigned char& flags) const
{
	unsigned short value = 0;
	if (!m_pDetourMesh || dtStatusFailed(m_pDetourMesh->getPolyFlags(ref, &value)))
		return false;
	// Only the low byte is returned: 0x0125 gives 0x25.
	flags = uint8_t(value & 0xFF);
	return true;
}

bool oCDetourNavMeshByTiles::FindFlagsFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, unsigned char& flags) const
{
	unsigned ref = 0;
	// A search that finds nothing still succeeds with ref 0; Detour then refuses that reference,
	// which makes the result false.
	return FindPolyRefFromPosition(p, halfExtents, ref, nullptr) && FindFlagsFromPolyRef(ref, flags);
}

bool oCDetourNavMeshByTiles::GetPolyPosFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, oCVec3& out) const
{
	unsigned ref = 0;
	// The reference must not be 0 here, as the closest-point function does not check it.
	if (!FindPolyRefFromPosition(p, halfExtents, ref, nullptr) || ref == 0)
		return false;
	oDetourClosestPointOnPolyUnsafe(*m_pDetourMesh, ref, oF(p), oF(out), nullptr);
	return true;
}

bool oCDetourNavMeshByTiles::MoveAlongSurface(oCVec3 const& from, oCVec3 const& to, oCVec3 const& halfExtents, dtQueryFilter const& filter,
	oCVec3& out) const
{
	dtNavMeshQuery* const query = _SmallQuery();
	// NaN or infinite coordinates are stopped before they reach Detour's search.
	if (!query || !std::isfinite(from.m_fX) || !std::isfinite(from.m_fY) || !std::isfinite(from.m_fZ) || !std::isfinite(to.m_fX) ||
		!std::isfinite(to.m_fY) || !std::isfinite(to.m_fZ))
		return false;
	dtPolyRef start = 0;
	oCVec3 on = from;
	CountQueries(1);

	// The start is moved onto the surface, since the slide has to begin at a point on its start
	// polygon.
	if (dtStatusFailed(query->findNearestPoly(oF(from), oF(halfExtents), &filter, &start, oF(on))) || start == 0)
		return false;
	// The move's own search is bounded by Detour's tiny node pool of 64: a
	// visited list that long never overflows, so its last entry is the
	// polygon the move ends on.
	constexpr int c_iVisited = 64;
	dtPolyRef visited[c_iVisited];
	int count = 0;
	oCVec3 reached = on;
	CountQueries(1);

	dtStatus const status = query->moveAlongSurface(start, oF(on), oF(to), &filter, oF(reached), visited, &count, c_iVisited);
	// An empty visited list would make the index below -1.
	if (dtStatusFailed(status) || count <= 0)
		return false;
	// The move keeps the wanted height where it ends inside a polygon: put
	// the point on that polygon's surface.
	oDetourClosestPointOnPolyUnsafe(*m_pDetourMesh, visited[count - 1], oF(reached), oF(out), nullptr);
	return true;
}

bool oCDetourNavMeshByTiles::GetTileAndPolyByRef(unsigned const& ref, dtMeshTile const** tile, dtPoly const** poly) const
{
	return m_pDetourMesh && dtStatusSucceed(m_pDetourMesh->getTileAndPolyByRef(ref, tile, poly));
}

void oCDetourNavMeshByTiles::GetPolyVertices(dtMeshTile const& tile, dtPoly const& poly, oCTVector<oCVec3>& out)
{
	// Appends to out. Each vertex index counts triples of floats: index 7 starts at float 21.
	for (int i = 0; i < poly.vertCount; ++i)
	{
		float const* v = &tile.verts[poly.verts[i] * 3];
		out.AddCopy(oCVec3(v[0], v[1], v[2]));
	}
}

void oCDetourNavMeshByTiles::DecodePolyRef(unsigned ref, unsigned& salt, unsigned& tileIndex, unsigned& polyIndex) const
{
	// Without a mesh the three parts come back as 0. The reference is only split, not checked.
	salt = tileIndex = polyIndex = 0;
	if (m_pDetourMesh)
		m_pDetourMesh->decodePolyId(ref, salt, tileIndex, polyIndex);
}

// --- area flags ---------------------------------------------------------------------------

oCVec3 oCDetourNavMeshByTiles::_CollectionMargin(bool insideOnly, bool inflate) const
{
	// The inside-only test asks for whole polygons, so the box gets two cells of slack. With cells
	// of 0.25 and a radius of 0.5, inside-only gives 0.5, and inflate as well gives 1.
	float margin = insideOnly ? 2.f * m_oConfig.GetProbeCellWidth() : 0.f;
	if (inflate)
		margin += m_oConfig.GetWalkableRadius();
	return oCVec3(margin);
}

bool oCDetourNavMeshByTiles::FindPolyRefsInBounds(oCBox3 const& box, bool insideOnly, bool inflate, unsigned* refs, unsigned limit,
	unsigned& count) const
{
	count = 0;
	dtNavMeshQuery* const query = _SmallQuery();
	if (!query)
		return false;
	oCVec3 const margin = _CollectionMargin(insideOnly, inflate);
	oCVec3 const lo = box.m_v3Min - margin, hi = box.m_v3Max + margin;
	oCVec3 const centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
	dtQueryFilter filter;
	int found = 0;
	CountQueries(1);

	// Detour takes an int limit, hence the clamp. A full buffer is not a failure: polygons past
	// the limit are dropped without notice.
	if (dtStatusFailed(query->queryPolygons(oF(centre), oF(half), &filter, refs, &found, int(std::min(limit, 0x7FFFFFFFu)))))
		return false;
	found = oRemoveRepeats(refs, found);
	unsigned kept = 0;
	for (int i = 0; i < found; ++i)
	{
		bool inside = true;
		// Without inside-only, a polygon counts when its bounding box overlaps the grown box, even
		// if its surface does not.
		if (insideOnly)
		{
			dtMeshTile const* tile = nullptr;
			dtPoly const* poly = nullptr;
			m_pDetourMesh->getTileAndPolyByRefUnsafe(refs[i], &tile, &poly);
			for (int k = 0; k < poly->vertCount && inside; ++k)
			{
				float const* v = &tile->verts[poly->verts[k] * 3];
				// Every corner must lie in the grown box, height included; one outside rejects the
				// polygon.
				inside = v[0] >= lo.m_fX && v[0] <= hi.m_fX && v[1] >= lo.m_fY && v[1] <= hi.m_fY && v[2] >= lo.m_fZ && v[2] <= hi.m_fZ;
			}
		}
		if (inside)
			refs[kept++] = refs[i];
	}
	count = kept;
	return true;
}

bool oCDetourNavMeshByTiles::FindPolyRefsInBounds(oCOBox3 const& box, bool insideOnly, bool inflate, unsigned* refs, unsigned limit,
	unsigned& count) const
{
	count = 0;
	dtNavMeshQuery* const query = _SmallQuery();
	if (!query)
		return false;
	oCVec3 const margin = _CollectionMargin(insideOnly, inflate);
	oCVec3 const lo = box.m_b3Box.m_v3Min - margin, hi = box.m_b3Box.m_v3Max + margin;
	oCMatrix4 const& m = box.m_m4Transform;
	// The oriented search needs a polygon to start from, looked for around the box's centre, one
	// unit either way in x and z. If there is none, the shape search below refuses reference 0 and
	// the result is false, where the axis-aligned overload returns true with a count of 0.
	oCVec3 const centre = m.TransformPoint((lo + hi) * 0.5f);
	oCVec3 const half(1.f, (hi.m_fY - lo.m_fY) * 0.5f, 1.f);
	dtQueryFilter filter;
	dtPolyRef start = 0;
	oCVec3 nearest;
	CountQueries(1);

	if (dtStatusFailed(query->findNearestPoly(oF(centre), oF(half), &filter, &start, oF(nearest))))
		return false;
	// The corners go round the rectangle in order, as Detour expects the outline of a convex
	// shape.
	oCVec3 const corners[4] = {oCVec3(lo.m_fX, lo.m_fY, lo.m_fZ), oCVec3(lo.m_fX, 0.f, hi.m_fZ), oCVec3(hi.m_fX, hi.m_fY, hi.m_fZ),
		oCVec3(hi.m_fX, 0.f, lo.m_fZ)};
	float shape[12];
	for (int i = 0; i < 4; ++i)
	{
		oCVec3 const p = m.TransformPoint(corners[i]);
		shape[i * 3] = p.m_fX, shape[i * 3 + 1] = 0.f, shape[i * 3 + 2] = p.m_fZ;
	}
	int found = 0;
	CountQueries(1);

	// The search spreads from the start polygon through its neighbours, so a polygon in the box
	// that is not connected to it inside the shape is not collected.
	if (dtStatusFailed(query->findPolysAroundShape(start, shape, 4, &filter, refs, nullptr, nullptr, &found, int(std::min(limit, 0x7FFFFFFFu)))))
		return false;
	found = oRemoveRepeats(refs, found);
	oCMatrix4 inverse;
	// A transform that cannot be inverted, such as one scaled to zero, gives false with a count of
	// 0, even when the inside test is not asked for.
	if (!inverse.TryInvert(m))
		return false;
	unsigned kept = 0;
	for (int i = 0; i < found; ++i)
	{
		bool inside = true;
		if (insideOnly)
		{
			dtMeshTile const* tile = nullptr;
			dtPoly const* poly = nullptr;
			m_pDetourMesh->getTileAndPolyByRefUnsafe(refs[i], &tile, &poly);
			for (int k = 0; k < poly->vertCount && inside; ++k)
			{
				float const* v = &tile->verts[poly->verts[k] * 3];
				// Taken back into the box's own space, where the turned box is axis-aligned and
				// plain comparisons do.
				oCVec3 const l = inverse.TransformPoint(oCVec3(v[0], v[1], v[2]));
				inside = l.m_fX >= lo.m_fX && l.m_fX <= hi.m_fX && l.m_fY >= lo.m_fY && l.m_fY <= hi.m_fY && l.m_fZ >= lo.m_fZ && l.m_fZ <= hi.m_fZ;
			}
		}
		if (inside)
			refs[kept++] = refs[i];
	}
	count = kept;
	return true;
}

void oCDetourNavMeshByTiles::ChangeAreaFlagsInBounds(oCBox3 const& box, unsigned char value, unsigned char mask, bool insideOnly, bool inflate)
{
	if (oDetourIsFullMaskAndAllFlagsNull(mask, value))
		return;
	// At most 1000 references, on the stack; polygons beyond that keep their flags.
	unsigned refs[c_uMaxChangedPolys];
	unsigned count = 0;
	if (FindPolyRefsInBounds(box, insideOnly, inflate, refs, c_uMaxChangedPolys, count))
		_ChangeAreaFlags(refs, count, value, mask);
}

void oCDetourNavMeshByTiles::ChangeAreaFlagsInBounds(oCOBox3 const& box, unsigned char value, unsigned char mask, bool insideOnly, bool inflate)
{
	if (oDetourIsFullMaskAndAllFlagsNull(mask, value))
		return;
	unsigned refs[c_uMaxChangedPolys];
	unsigned count = 0;
	if (FindPolyRefsInBounds(box, insideOnly, inflate, refs, c_uMaxChangedPolys, count))
		_ChangeAreaFlags(refs, count, value, mask);
}

bool oCDetourNavMeshByTiles::CountPolygonsInBounds(oCBox3 const& box, bool insideOnly, bool inflate, unsigned& count) const
{
	// The count cannot exceed 1000, however many polygons the box holds.
	unsigned refs[c_uMaxChangedPolys];
	return FindPolyRefsInBounds(box, insideOnly, inflate, refs, c_uMaxChangedPolys, count);
}

bool oCDetourNavMeshByTiles::CountPolygonsInBounds(oCOBox3 const& box, bool insideOnly, bool inflate, unsigned& count) const
{
	unsigned refs[c_uMaxChangedPolys];
	return FindPolyRefsInBounds(box, insideOnly, inflate, refs, c_uMaxChangedPolys, count);
}

void oCDetourNavMeshByTiles::_ChangeAreaFlags(unsigned* refs, unsigned& count, unsigned char value, unsigned char mask)
{
	if (!m_pDetourMesh)
		return;
	for (unsigned i = 0; i < count; ++i)
	{
		unsigned char area = 0;
		// References the mesh no longer knows are skipped and the rest still change.
		if (dtStatusFailed(m_pDetourMesh->getPolyArea(refs[i], &area)))
			continue;
		// Mask bits come from value, the others from the old area: area 0x25 with value 0x0A and
		// mask 0x0F gives 0x2A.
		unsigned char const changed = uint8_t((area & ~mask) | (value & mask));
		m_pDetourMesh->setPolyArea(refs[i], changed);
		// The same byte goes to the flags, which query filters test, while the area selects the
		// travel cost; writing one alone would let them disagree.
		m_pDetourMesh->setPolyFlags(refs[i], changed);
	}
}
