/*
 * Keeps one grid cell of the navigation mesh as a block of Detour tile data, and takes that block
 * through building, insertion, removal and replacement. The usual order is BuildTile,
 * InsertInNavMesh, RemoveFromNavMesh, DestroyTile; the built and inserted switches gate each step,
 * so a call out of turn does nothing or returns false. The tile owns its block throughout, and
 * Detour works directly in it while the tile is inserted. Blocks loaded from a file, built here or
 * handed in by a rebuild pass the same check before Detour may follow the indices in them.
 */
#include "Detour/Mesh/oDetourMeshTile.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>

#include <cstdio>
#include <cstring>

#include "Detour/Build/oDetourBuildTileMesh.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Serialization/oValueTypeSerialize.h"

void oCDetourMeshTile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Mesh tile"));
	meta.SetVersion(oCVersion(1, c_uMinorVersion));
}
oREGISTER_CLASS(oCDetourMeshTile)

namespace
{
	// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 gives 8, and 8 stays
	// 8. Sums are kept in 64 bits so that large counts cannot wrap to a small size.
	uint64_t oAlign4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

	// Element i of an array at offset in the data (copied: the data need
	// not be aligned for the checks).
	template <class T>
	T oReadAt(unsigned char const* data, uint64_t offset, int i)
	{
		T value;
		std::memcpy(&value, data + offset + sizeof(T) * uint64_t(i), sizeof(T));
		return value;
	}

	// What Detour would read past, given counts that fit the size: the
	// polygons' vertices and neighbours, the detail meshes and triangles,
	// the tree's leaves and jumps and the off-mesh connections' polygons.
	bool oCheckTileIndices(unsigned char const* data, dtMeshHeader const& h, char (&text)[160])
	{
		// Section offsets follow the order of the size sum in oDetourCheckTileData: header,
		// vertices, polygons, links, detail meshes, detail vertices, detail triangles, tree,
		// off-mesh connections. A change to one sum must be made in the other, or the reads below
		// land in the wrong section.
		uint64_t const polys = oAlign4(sizeof(dtMeshHeader)) + oAlign4(sizeof(float) * 3 * uint64_t(h.vertCount));
		uint64_t const details = polys + oAlign4(sizeof(dtPoly) * uint64_t(h.polyCount)) + oAlign4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
		uint64_t const detailTris = details + oAlign4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount)) +
									oAlign4(sizeof(float) * 3 * uint64_t(h.detailVertCount));
		uint64_t const nodes = detailTris + oAlign4(4 * uint64_t(h.detailTriCount));
		uint64_t const cons = nodes + oAlign4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
		for (int i = 0; i < h.polyCount; ++i)
		{
			dtPoly const poly = oReadAt<dtPoly>(data, polys, i);
			// Checked before the loop below, which indexes the polygon's fixed arrays up to this
			// count.
			if (poly.vertCount > DT_VERTS_PER_POLYGON)
				return std::snprintf(text, sizeof(text), "tile polygon %d has %d vertices", i, int(poly.vertCount)), false;
			// An inner neighbour is stored as its index plus one, with 0 for none, so in a tile of
			// 10 polygons the value 10 is valid and names polygon 9. Values with DT_EXT_LINK
			// describe a border to another tile and are not indices.
			for (int k = 0; k < poly.vertCount; ++k)
				if (poly.verts[k] >= h.vertCount || (!(poly.neis[k] & DT_EXT_LINK) && poly.neis[k] > h.polyCount))
					return std::snprintf(text, sizeof(text), "tile polygon %d names a vertex or neighbour it lacks", i), false;
			// Polygons past the detail meshes, such as those of off-mesh connections, have no
			// detail record to check.
			if (i >= h.detailMeshCount)
				continue;
			dtPolyDetail const pd = oReadAt<dtPolyDetail>(data, details, i);
			if (uint64_t(pd.vertBase) + pd.vertCount > uint64_t(h.detailVertCount) ||
				uint64_t(pd.triBase) + pd.triCount > uint64_t(h.detailTriCount))
				return std::snprintf(text, sizeof(text), "tile detail mesh %d lies past the detail arrays", i), false;
			// A detail triangle takes 4 bytes, of which the first three are vertex numbers. They
			// count through the polygon's own vertices and then its detail vertices: with 5 and 3
			// of them, 0 to 7 are valid.
			for (int t = 0; t < pd.triCount; ++t)
				for (int k = 0; k < 3; ++k)
					if (data[detailTris + (uint64_t(pd.triBase) + unsigned(t)) * 4 + unsigned(k)] >= poly.vertCount + pd.vertCount)
						return std::snprintf(text, sizeof(text), "tile detail triangle of polygon %d names a vertex it lacks", i), false;
		}
		for (int n = 0; n < h.bvNodeCount; ++n)
		{
			// A leaf holds a polygon index; a negative value is the distance to jump forward when
			// the node's box is missed. In a tree of 10 nodes, -6 at node 4 leads to 10, the end
			// of the walk, and is accepted; -7 would lead to 11 and is refused.
			int const index = oReadAt<dtBVNode>(data, nodes, n).i;
			if (index >= 0 ? index >= h.polyCount : int64_t(n) - index > h.bvNodeCount)
				return std::snprintf(text, sizeof(text), "tile tree node %d leads out of the tree", n), false;
		}
		for (int c = 0; c < h.offMeshConCount; ++c)
			if (oReadAt<dtOffMeshConnection>(data, cons, c).poly >= unsigned(h.polyCount))
				return std::snprintf(text, sizeof(text), "tile off-mesh connection %d names no polygon", c), false;
		return true;
	}
} // namespace

// Returns true and leaves the message untouched when the data pass; otherwise the message gets the
// first problem found. The tests go from cheap to deep, since the index checks may read the arrays
// only once the counts are known to fit the size.
bool oDetourCheckTileData(unsigned char const* data, unsigned size, oCTString<char>& message)
{
	char text[160];
	// An empty text stands for success: each failing test writes into it, including those in
	// oCheckTileIndices, whose return value is therefore not needed here.
	text[0] = 0;
	if (!data || size < sizeof(dtMeshHeader))
		std::snprintf(text, sizeof(text), "tile data of %u bytes hold no header", size);
	else
	{
		dtMeshHeader h;
		std::memcpy(&h, data, sizeof(h));
		int const counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount, h.bvNodeCount,
			h.offMeshConCount};
		bool negative = false;
		for (int n : counts)
			negative = negative || n < 0;
		// A negative count would turn into a huge unsigned one, so the sum is skipped and the
		// negative case is refused below. A block longer than the sum is accepted.
		uint64_t const expected = negative ? 0 : oAlign4(sizeof(dtMeshHeader)) + oAlign4(sizeof(float) * 3 * uint64_t(h.vertCount)) + oAlign4(sizeof(dtPoly) * uint64_t(h.polyCount)) + oAlign4(sizeof(dtLink) * uint64_t(h.maxLinkCount)) + oAlign4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount)) + oAlign4(sizeof(float) * 3 * uint64_t(h.detailVertCount)) + oAlign4(4 * uint64_t(h.detailTriCount)) + oAlign4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount)) + oAlign4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount));
		if (h.magic != DT_NAVMESH_MAGIC)
			std::snprintf(text, sizeof(text), "tile data do not start with Detour's magic");
		else if (h.version != DT_NAVMESH_VERSION)
			std::snprintf(text, sizeof(text), "tile data version %d, this build reads %d", h.version, DT_NAVMESH_VERSION);
		else if (negative || h.detailMeshCount > h.polyCount || h.offMeshConCount > h.polyCount)
			std::snprintf(text, sizeof(text), "tile data announce impossible counts");
		else if (expected > size)
			std::snprintf(text, sizeof(text), "tile data of %u bytes announce %llu", size, (unsigned long long)expected);
		else
			oCheckTileIndices(data, h, text);
	}
	if (text[0] == 0)
		return true;
	message = oCTStr<char>(text);
	return false;
}

void oCParamInDetourTriangleBuilder::Init(oCDetourNavMeshByTiles const& mesh, oCDetourMeshTile const& tile)
{
	// Both pointers are borrowed, so the mesh and the tile must outlive the use of this input.
	m_pMesh = &mesh;
	m_pTile = &tile;
	rcConfig const& c = mesh.GetConfig().GetRecastConfig();
	for (int i = 0; i < 3; ++i)
		m_afGridBounds[i] = c.bmin[i], m_afGridBounds[3 + i] = c.bmax[i];
	tile.ComputeWorldAABBox(m_b3TileBox, mesh.GetConfig());
}

oCDetourMeshTile::~oCDetourMeshTile() { _FreeData(); }

// The block must come from dtAlloc, and Detour must no longer hold it: an inserted tile has to
// leave the mesh first. The buffer is reset so that a second call does nothing.
void oCDetourMeshTile::_FreeData()
{
	if (m_oData.GetData())
		dtFree(m_oData.GetData());
	m_oData = oCTBuffer<unsigned char>();
}

// Takes ownership of the new block and frees the one held before.
void oCDetourMeshTile::_SetData(oCTBuffer<unsigned char> data)
{
	_FreeData();
	m_oData = data;
}

// Fields are read by position, so their order is the file format. A field newer than the loaded
// version is not read and keeps its present value.
bool oCDetourMeshTile::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinorVersion : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving && minor > c_uMinorVersion)
	{
		oReportError("Detour", "mesh tile version 1.%u is newer than 1.%u", minor, c_uMinorVersion);
		return false;
	}
	// Files up to 1.7 hold one more bool here; it is read and dropped so that the following fields
	// line up.
	if (!saving && minor <= 7)
	{
		bool obsolete = false;
		if (!s.Serialize(obsolete, nullptr))
			return false;
	}
	for (bool& b : m_abReserved)
		if (!s.Serialize(b, nullptr))
			return false;
	if (!s.Serialize(m_bBuilt, nullptr) || !s.Serialize(m_bInserted, nullptr))
		return false;

	int size = int(m_oData.GetLength());
	if (!saving)
		m_bDataRefused = false;
	if (!s.Serialize(size, nullptr))
		return false;
	if (saving)
	{
		if (size > 0 && !s.Serialize(static_cast<void*>(m_oData.GetData()), unsigned(size), "m_bufData"))
			return false;
	}
	else
	{
		_FreeData();
		if (size > 0)
		{
			// Checked before allocating, so a damaged size cannot ask for a huge block. A size of
			// zero or less skips this branch and leaves the tile without data.
			if (unsigned(size) > c_uMaxDataSize || uint64_t(size) > s.GetBytesLeftHint())
			{
				oReportError("Detour", "mesh tile announces %d bytes of data, more than the file holds or %u", size, c_uMaxDataSize);
				return false;
			}
			unsigned char* data = static_cast<unsigned char*>(dtAlloc(unsigned(size), DT_ALLOC_PERM));
			if (!data)
				return false;
			// Stored before the read, so that a failed read can release the block through
			// _FreeData.
			m_oData = oCTBuffer<unsigned char>(data, unsigned(size));
			if (!s.Serialize(static_cast<void*>(data), unsigned(size), "m_bufData"))
			{
				_FreeData();
				return false;
			}
			// Refused data were read whole: the record reads on, the tile
			// holds nothing and its owner leaves it out.
			oCTString<char> message;
			if (!oDetourCheckTileData(data, unsigned(size), message))
			{
				oReportError("Detour", "mesh tile: %.*s", int(message.GetLength()), message.GetPtr());
				_FreeData();
				m_bDataRefused = true;
			}
		}
	}
	if (!s.Serialize(m_iCellX, nullptr) || !s.Serialize(m_iCellZ, nullptr) || !s.Serialize(m_iBuildStamp, nullptr) ||
		!s.Serialize(m_bInGrid, nullptr) || !s.Serialize(m_bEmpty, nullptr))
		return false;
	if ((saving || minor >= 5) && !s.Serialize(m_uDebugPoly, nullptr))
		return false;
	if ((saving || minor >= 6) && !oSTSerialize<oCColor>::Serialize(s, m_oDebugColor, nullptr))
		return false;
	if ((saving || minor >= 7) &&
		(!s.Serialize(m_bChessBoard, nullptr) || !s.Serialize(m_uChessBoardCellSize, nullptr) || !s.Serialize(m_uChessBoardFlag, nullptr)))
		return false;
	if ((saving || minor >= 9) && !oSTSerialize<oCBox3>::Serialize(s, m_b3WorldBox, nullptr))
		return false;
	// The switches were read before the data were judged, so they are corrected here, once the
	// whole record has been consumed.
	if (m_bDataRefused)
		m_bBuilt = m_bInserted = false;
	return true;
}

bool oCDetourMeshTile::IsIndexInGrid(rcConfig const& c) const
{
	// 64-bit: a stored cell may be anything.
	return m_iCellX >= 0 && m_iCellZ >= 0 && int64_t(m_iCellX) * c.tileSize <= c.width && int64_t(m_iCellZ) * c.tileSize <= c.height;
}

void oCDetourMeshTile::ComputeWorldAABBox(oCBox3& box, oCDetourNavMeshConfig const& config) const
{
	// With 48 cells per tile of size 0.25 a tile is 12 wide: cell 2 of a grid starting at -100
	// runs from -76 to -64. In height the box spans the whole grid.
	rcConfig const& c = config.GetRecastConfig();
	float const w = float(c.tileSize) * c.cs;
	box.m_v3Min = oCVec3(c.bmin[0] + float(m_iCellX) * w, c.bmin[1], c.bmin[2] + float(m_iCellZ) * w);
	box.m_v3Max = oCVec3(box.m_v3Min.m_fX + w, c.bmax[1], box.m_v3Min.m_fZ + w);
}

void oCDetourMeshTile::LinkTile(oCDetourNavMeshByTiles& mesh)
{
	m_pMesh = &mesh;
	mesh.LinkTile(*this);
}

void oCDetourMeshTile::UnlinkTile(oCDetourNavMeshByTiles& mesh)
{
	// From here on InvalidateWithinBounds and GetPolyNumber find no mesh and do nothing or return
	// 0.
	m_pMesh = nullptr;
	mesh.UnlinkTile(*this);
	// A rebuild in flight may hold this tile: the world lets go of it (its
	// new data are freed, not inserted), so no rebuild outlives the tile.
	if (oCDetourWorld* world = mesh.GetWorld())
		world->NotifyTileUnlinked(*this);
}

oCTBuffer<unsigned char> oCDetourMeshTile::BuildTileMesh(oCDetourNavMeshConfig const& config, oCParamInBuildTileMesh const& in,
	oCParamOutDetourTriangleBuilder const& out)
{
	return oDetourBuildTileMesh(config, in, out);
}

// A tile already built is left alone; DestroyTile must clear it before it can be built again. The
// result is only stored here: InsertInNavMesh makes it part of the mesh.
void oCDetourMeshTile::BuildTile(oCDetourNavMeshByTiles& mesh, oCDetourNavMeshBuildInfo const& info)
{
	if (!mesh.IsGridValid() || m_bBuilt)
		return;
	ComputeWorldAABBox(m_b3WorldBox, mesh.GetConfig());
	oCParamOutDetourTriangleBuilder gathered;
	// Triangles supplied by the caller are used as they are, without asking the world's builder or
	// adding the chessboard pattern.
	oCParamOutDetourTriangleBuilder const* output = info.m_pOutput;
	if (!output)
	{
		oCParamInDetourTriangleBuilder input;
		input.Init(mesh, *this);
		if (oCDetourWorld* world = mesh.GetWorld())
			if (oIDetourMeshTileTriangleBuilder* builder = world->GetTriangleBuilder())
				builder->Build(input, gathered);
		if (m_bChessBoard)
		{
			// The flag is an index: the pattern writes its bit.
			uint8_t const bit = uint8_t(m_uChessBoardFlag < oCDetourFlagSet::c_uFlagCount ? 1u << m_uChessBoardFlag : 0u);
			gathered.AddChessBoardMarkAreas(m_b3WorldBox, m_uChessBoardCellSize, 0, bit, bit, bit);
		}
		output = &gathered;
	}
	rcConfig const& c = mesh.GetConfig().GetRecastConfig();
	// Stamped before the early returns, so tiles outside the grid or without geometry also record
	// which grid they were tried against.
	m_iBuildStamp = mesh.GetGridStamp();
	if (!IsIndexInGrid(c))
	{
		m_bInGrid = false;
		return;
	}
	m_bInGrid = true;
	if (output->IsEmpty())
	{
		m_bEmpty = true;
		return;
	}
	oCParamInBuildTileMesh in;
	in.m_iCellX = m_iCellX;
	in.m_iCellZ = m_iCellZ;
	in.m_pBoxMin = &m_b3WorldBox.m_v3Min;
	in.m_pBoxMax = &m_b3WorldBox.m_v3Max;
	// The links are passed on unfiltered, whether or not they touch this tile's box.
	for (oCDetourOffMeshLink const* link = mesh.GetOffMeshLinks().GetFirst(); link; link = link->GetNext())
		in.m_oLinks.Add(link->m_v3Start, link->m_v3End, link->GetFinalRadius(), link->m_bBidirectional, link->GetFlags(), link->GetId());
	_SetData(BuildTileMesh(mesh.GetConfig(), in, *output));
	m_bBuilt = true;
	mesh._CountBuiltTile(1);
	mesh._SetDebugGeometryDirty();
}

bool oCDetourMeshTile::InsertInNavMesh(oCDetourNavMeshByTiles& mesh)
{
	if (!m_bBuilt || m_bInserted || !m_oData.GetData())
		return false;
	dtNavMesh* detour = mesh.GetDetourMesh();
	oCTString<char> message;
	bool ok = detour && oDetourCheckTileData(m_oData.GetData(), m_oData.GetLength(), message);
	if (ok)
	{
		dtMeshHeader header;
		std::memcpy(&header, m_oData.GetData(), sizeof(header));
		// Detour packs the polygon's index into a limited number of bits of each reference, so a
		// tile may not exceed the count the mesh was set up for.
		if (header.polyCount > mesh.GetPolysPerTile())
		{
			char text[128];
			std::snprintf(text, sizeof(text), "%d polygons, more than the %d a tile may hold", header.polyCount, mesh.GetPolysPerTile());
			message = oCTStr<char>(text);
			ok = false;
		}
	}
	dtTileRef ref = 0;
	if (ok)
	{
		// Without the flag that hands the data over, Detour uses the block in place and leaves
		// freeing it to this tile.
		dtStatus const status = detour->addTile(m_oData.GetData(), int(m_oData.GetLength()), 0, 0, &ref);
		ok = dtStatusSucceed(status);
		if (!ok)
			message = oCTStr<char>(dtStatusDetail(status, DT_ALREADY_OCCUPIED) ? "the cell is taken" : "Detour refused the data");
	}
	if (!ok)
	{
		oReportError("Detour", "tile (%d, %d) not inserted: %.*s", m_iCellX, m_iCellZ, int(message.GetLength()), message.GetPtr());
		// The data are dropped and forgotten, so nothing frees them again.
		if (m_bInGrid && !m_bEmpty)
			_FreeData();
		return false;
	}
	m_uTileRef = ref;
	m_bInserted = true;
	m_iInsertedAtRunTime = 1;
	mesh._CountInsertedTile(1);
	mesh._SetDebugGeometryDirty();
	return true;
}

bool oCDetourMeshTile::RemoveFromNavMesh(oCDetourNavMeshByTiles& mesh)
{
	if (!m_bBuilt || !m_bInserted || !m_oData.GetData() || !mesh.GetDetourMesh())
		return false;
	// The block stays with the tile, still built, so it can be inserted again without a new build.
	if (!dtStatusSucceed(mesh.GetDetourMesh()->removeTile(m_uTileRef, nullptr, nullptr)))
		return false;
	m_uTileRef = 0;
	m_bInserted = false;
	m_iInsertedAtRunTime = 0;
	mesh._CountInsertedTile(-1);
	mesh._SetDebugGeometryDirty();
	return true;
}

void oCDetourMeshTile::DestroyTile(oCDetourNavMeshByTiles& mesh)
{
	// Data still inserted are kept, because Detour points into them; RemoveFromNavMesh has to come
	// first.
	if (m_bBuilt && !m_bInserted)
	{
		_FreeData();
		m_bBuilt = false;
		mesh._CountBuiltTile(-1);
		mesh._SetDebugGeometryDirty();
	}
	m_bEmpty = false;
}

void oCDetourMeshTile::CleanupTile() { _FreeData(); }

// Takes ownership of the data on every path: they are kept when accepted and freed otherwise. The
// inserted switch stays set even when the tile ends up empty, so a later rebuild can fill it
// again.
bool oCDetourMeshTile::_SwapInRebuiltData(oCDetourNavMeshByTiles& mesh, oCTBuffer<unsigned char> data)
{
	dtNavMesh* detour = mesh.GetDetourMesh();
	// Data made live here would be freed behind Detour's back by a later
	// DestroyTile, which trusts the inserted switch.
	if (!m_bInserted || !detour)
	{
		if (data.GetData())
			dtFree(data.GetData());
		return false;
	}
	if (m_oData.GetData())
	{
		// The old tile goes first: Detour reads the block until removal, and it refuses a second
		// tile in an occupied cell.
		if (m_uTileRef)
			detour->removeTile(m_uTileRef, nullptr, nullptr);
		_FreeData();
	}
	m_uTileRef = 0;
	mesh._SetDebugGeometryDirty();
	// A rebuild without data is a valid result: the cell no longer has any polygons.
	if (!data.GetData())
		return true;
	dtTileRef ref = 0;
	oCTString<char> message;
	dtMeshHeader header;
	bool ok = oDetourCheckTileData(data.GetData(), data.GetLength(), message);
	if (ok)
	{
		std::memcpy(&header, data.GetData(), sizeof(header));
		ok = header.polyCount <= mesh.GetPolysPerTile() && dtStatusSucceed(detour->addTile(data.GetData(), int(data.GetLength()), 0, 0, &ref));
	}
	if (!ok)
	{
		oReportError("Detour", "rebuilt tile (%d, %d) refused by the mesh; it stays empty", m_iCellX, m_iCellZ);
		dtFree(data.GetData());
		return false;
	}
	m_uTileRef = ref;
	m_oData = data;
	return true;
}

void oCDetourMeshTile::InvalidateWithinBounds() const
{
	// Uses the box from the last BuildTile or from the file, not one computed anew from the cell.
	if (m_pMesh && m_pMesh->GetWorld())
		m_pMesh->GetWorld()->InvalidateTilesWithinBounds(m_b3WorldBox.m_v3Min, m_b3WorldBox.m_v3Max);
}

unsigned oCDetourMeshTile::GetPolyNumber() const
{
	if (!m_pMesh || !m_pMesh->GetDetourMesh() || !m_bInserted)
		return 0;
	// Detour returns null for a reference of 0 or one whose tile has since been removed, which
	// counts as no polygons.
	dtMeshTile const* tile = m_pMesh->GetDetourMesh()->getTileByRef(m_uTileRef);
	return tile && tile->header ? unsigned(tile->header->polyCount) : 0u;
}
