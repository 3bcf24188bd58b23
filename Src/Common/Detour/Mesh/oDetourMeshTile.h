#pragma once
// One cell of a tiled navigation mesh (oDetourNavMeshByTiles.h): its grid
// cell, the Detour tile data built for it (stored in level files) and their
// insertion into the mesh's dtNavMesh.
//
//     tile.SetIndex(oCInt2(x, z));
//     tile.LinkTile(mesh);
//     tile.BuildTile(mesh, oCDetourNavMeshBuildInfo{&builderOutput});
//     tile.InsertInNavMesh(mesh);
//
// unbuilt -> built (data held) -> inserted (data in the Detour mesh) ->
// removed (built again) -> destroyed (unbuilt). The tile owns its data
// (dtAlloc); Detour never frees them. Stored data are checked before Detour
// sees them: a blob of another build or whose counts overrun it is refused
// (the record still reads whole; the tile is then unbuilt and says so).
// Main thread only, except oDetourBuildTileMesh.

#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCDetourNavMeshByTiles;
class oCDetourNavMeshConfig;
class oCParamOutDetourTriangleBuilder;
class oCImRenderer;
struct rcConfig;

// A prepared triangle-builder output, or null to gather one now through the
// world's builder.
struct oCDetourNavMeshBuildInfo
{
	oCParamOutDetourTriangleBuilder const* m_pOutput = nullptr;
};

// Whether size bytes are Detour tile data this library can take: the magic,
// the version and every array the header announces within the size. The
// message says what is wrong.
bool oDetourCheckTileData(unsigned char const* data, unsigned size, oCTString<char>& message);

class oCDetourMeshTile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourMeshTile, oISerializable, 230441926)
public:
	static constexpr unsigned c_uMinorVersion = 9;
	// The largest stored tile data accepted (a dense 256-cell tile is about
	// a megabyte).
	static constexpr unsigned c_uMaxDataSize = 64u << 20;

	oCDetourMeshTile() = default;
	oCDetourMeshTile(oCDetourMeshTile const&) = delete;
	oCDetourMeshTile& operator=(oCDetourMeshTile const&) = delete;
	~oCDetourMeshTile() override;

	bool Serialize(oISerializer& s) override;

	oCInt2 GetIndex() const { return oCInt2(m_iCellX, m_iCellZ); }
	void SetIndex(oCInt2 const& cell)
	{
		m_iCellX = cell.m_iX;
		m_iCellZ = cell.m_iY;
	}
	// x * tile size <= width and z * tile size <= height (cells), x, z >= 0.
	bool IsIndexInGrid(rcConfig const& c) const;
	void ComputeWorldAABBox(oCBox3& box, oCDetourNavMeshConfig const& config) const;

	void LinkTile(oCDetourNavMeshByTiles& mesh);
	void UnlinkTile(oCDetourNavMeshByTiles& mesh);
	oCDetourNavMeshByTiles* GetMesh() const { return m_pMesh; }

	// Nothing on an invalid grid or a built tile.
	void BuildTile(oCDetourNavMeshByTiles& mesh, oCDetourNavMeshBuildInfo const& info);
	// False when the Detour mesh refuses the data (cell taken, data of
	// another build, more polygons than a tile may hold): the data are then
	// freed and the tile holds none.
	bool InsertInNavMesh(oCDetourNavMeshByTiles& mesh);
	bool RemoveFromNavMesh(oCDetourNavMeshByTiles& mesh);
	// Frees the data of a built, not inserted tile; always clears empty.
	void DestroyTile(oCDetourNavMeshByTiles& mesh);
	void CleanupTile();
	// Asks the mesh's world to rebuild the tiles touching this one's box.
	void InvalidateWithinBounds() const;
	// Polygons of the inserted data, 0 when not linked or not inserted.
	unsigned GetPolyNumber() const;

	// The cell box in its state's colour (oDetourTileStateColor) with the
	// cell "x ; z" while linked, when the grid is valid and tile boxes are
	// on; then DrawPoly (Debug/oDetourNavMeshDebugDraw.cpp).
	void DebugDraw(oCImRenderer const& renderer, oCDetourNavMeshByTiles const& mesh) const;
	// The tile's debug polygon in its debug colour while inserted.
	void DrawPoly(oCImRenderer const& renderer, oCDetourNavMeshByTiles const& mesh) const;

	static oCTBuffer<unsigned char> BuildTileMesh(oCDetourNavMeshConfig const& config, struct oCParamInBuildTileMesh const& in,
		oCParamOutDetourTriangleBuilder const& out);

	bool IsBuilt() const { return m_bBuilt; }
	bool IsInserted() const { return m_bInserted; }
	bool IsEmpty() const { return m_bEmpty; }
	bool IsInGrid() const { return m_bInGrid; }
	// The last read found data but refused them (the reason was reported).
	bool IsDataRefused() const { return m_bDataRefused; }
	int GetBuildStamp() const { return m_iBuildStamp; }
	oCTBuffer<unsigned char> const& GetData() const { return m_oData; }
	dtTileRef GetTileRef() const { return m_uTileRef; }
	oCBox3 const& GetWorldBox() const { return m_b3WorldBox; }
	void SetWorldBox(oCBox3 const& box) { m_b3WorldBox = box; }

	// After loading: the stored inserted switch names a Detour mesh gone
	// with the saving program; the owner clears it, then inserts anew.
	void ClearInsertedAfterLoad()
	{
		m_bInserted = false;
		m_iInsertedAtRunTime = 0;
		m_uTileRef = 0;
	}
	// Takes data allocated with dtAlloc (a run-time rebuild's swap, tests).
	void _SetData(oCTBuffer<unsigned char> data);
	void _SetBuilt(bool built) { m_bBuilt = built; }
	// A run-time rebuild's swap on an inserted tile: the old data leave the
	// Detour mesh and are freed, the new (dtAlloc'd, taken; may be empty)
	// go in. A tile not inserted takes nothing: the data are freed. The
	// built and inserted switches stay. False when Detour refuses the data.
	bool _SwapInRebuiltData(oCDetourNavMeshByTiles& mesh, oCTBuffer<unsigned char> data);

	// The test pattern: alternating marks over the tile at build time that
	// set and clear flag 1 << m_uChessBoardFlag.
	bool m_bChessBoard = false;
	unsigned m_uChessBoardCellSize = 25;
	unsigned m_uChessBoardFlag = 5;
	unsigned m_uDebugPoly = 0;
	oCColor m_oDebugColor = oCColor(1.f, 1.f, 1.f, 1.f);
	bool m_abReserved[5] = {true, true, false, false, false};

private:
	void _FreeData();

	dtTileRef m_uTileRef = 0;
	oCTBuffer<unsigned char> m_oData;
	int m_iInsertedAtRunTime = 0;
	bool m_bBuilt = false;
	bool m_bInserted = false;
	bool m_bEmpty = false;
	bool m_bInGrid = false;
	bool m_bDataRefused = false;
	int m_iBuildStamp = 0;
	int m_iCellX = 0;
	int m_iCellZ = 0;
	oCBox3 m_b3WorldBox{oCVec3(0.f), oCVec3(0.f)};
	oCDetourNavMeshByTiles* m_pMesh = nullptr;
};
