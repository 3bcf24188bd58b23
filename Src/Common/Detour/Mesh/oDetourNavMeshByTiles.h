#pragma once
// A tiled navigation mesh: one walkable surface of a level cut into a grid
// of square tiles over a box. It owns the Detour mesh and the query its path
// requests share, its build configuration and the grid of its tiles (not
// owned: they live in the level object that owns the mesh).
//
//     mesh.SetLocalBounds(box);
//     mesh.GrabConfig().SetTileSize(64);
//     if (!mesh.BuildGrid()) ... the configuration was refused (see the log)
//     tile.SetIndex(oCInt2(0, 0)); tile.LinkTile(mesh);
//     tile.BuildTile(mesh, {&output}); tile.InsertInNavMesh(mesh);
//     unsigned char flags;
//     mesh.FindFlagsFromPosition(p, oCVec3(1.f, 2.f, 1.f), flags);
//
// Polygon references are 32-bit: polygon index, then tile index, then 13 bits
// of salt; a tile holds at most 2^(19 - tile bits) polygons. Main thread only.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <atomic>

#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Links/oDetourOffMeshLink.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Math/Geometry/oBox.h"
#include "Serialization/oSerializer.h"
#include "Spatial/oTriangleMesh.h"

class oCDetourMeshTile;
class oCDetourWorld;
class oCDetourRequest;
class oCImRenderer;
class oCImDrawOpt;

// 2^(31 - bits - t) where t = log2 of the next power of two of tiles.
int _oDetourComputePolyCountMax(int tiles, int bits);

// Detour's closest point on a polygon for a reference the caller just
// obtained (not checked): on an off-mesh connection the point of its segment
// at d0 / (d0 + d1); inside the polygon in x and z the point itself; else the
// nearest edge point; then the height of the first detail triangle under pos.
void oDetourClosestPointOnPolyUnsafe(dtNavMesh const& mesh, dtPolyRef ref, float const* pos, float* closest, bool* posOverPoly);

class oCDetourNavMeshByTiles : public oISerializable, public oCTNodeListNode<oCDetourNavMeshByTiles>
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourNavMeshByTiles, oISerializable, 230441925)
public:
	static constexpr unsigned c_uMinorVersion = 14;
	// Detour refuses 65536 nodes here.
	static constexpr int c_iQueryNodes = 65535;
	static constexpr int c_iSmallQueryNodes = 256;
	static constexpr unsigned c_uMaxOffMeshLinks = 256;
	static constexpr unsigned c_uMaxChangedPolys = 1000;
	// Salt bits kept in every polygon reference.
	static constexpr int c_iSaltBits = 12;
	// The most tiles a grid may have: Detour allocates every slot up front,
	// and past 2^16 tiles a tile could hold only 8 polygons.
	static constexpr int c_iMaxTileCapacity = 1 << 16;

	oCDetourNavMeshByTiles();
	oCDetourNavMeshByTiles(oCDetourNavMeshByTiles const&) = delete;
	oCDetourNavMeshByTiles& operator=(oCDetourNavMeshByTiles const&) = delete;
	~oCDetourNavMeshByTiles() override;

	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }

	// --- set-up and grid ---------------------------------------------------------------
	// After loading: a Detour mesh from the stored tiling and the grid resized.
	// False when the stored tiling is refused.
	bool InitForLoad(oCVec3 const& worldPosition);
	// The read met a tiling Detour cannot be sized with (reported then): the
	// mesh holds none and InitForLoad refuses it.
	bool IsStoredTilingRefused() const { return m_bStoredTilingRefused; }
	// A new Detour mesh with the current tiling; false when Detour refuses it
	// (the mesh stays, and insertions then fail).
	bool Build();
	// Lays the grid out over the bounds: refused (false, nothing changed)
	// while a tile is inserted or when the configuration cannot tile (tile
	// size 0 among others, reported).
	bool BuildGrid();
	void _ComputeTilingMaxValues();
	void _SetTilesLength(unsigned n);
	void LinkTile(oCDetourMeshTile& tile);
	void UnlinkTile(oCDetourMeshTile& tile);
	unsigned GetTileLinearIndex(oCDetourMeshTile const& tile) const;
	unsigned GetTileLinearIndex(int x, int z) const { return unsigned(x + z * m_iTileCountX); }
	oCTVector<oCDetourMeshTile*> const& GetTiles() const { return m_apTiles; }

	void ComputeWorldBounds(oCVec3& min, oCVec3& max) const;
	void SetWorldPosition(oCVec3 const& position);
	void SetLocalBounds(oCBox3 const& box);
	void SetLocalBoundsMin(oCVec3 const& min);
	void SetLocalBoundsMax(oCVec3 const& max);
	oCBox3 const& GetLocalBounds() const { return m_b3LocalBounds; }
	oCBox3 const& GetWorldBounds() const { return m_b3WorldBounds; }
	oCVec3 const& GetWorldPosition() const { return m_v3WorldPosition; }
	bool IntersectWorldBounds(oCBox3 const& box) const;
	bool IntersectWorldBounds(oCVec3 const& centre, oCVec3 const& halfExtents) const;

	void _AddToWorld(oCDetourWorld& world) { m_pWorld = &world; }
	// Also ends every path request made on this mesh.
	void _RemoveFromWorld(oCDetourWorld&);
	oCDetourWorld* GetWorld() const { return m_pWorld; }

	// --- tiles at run time -------------------------------------------------------------
	unsigned RebuildTilesWithinBounds(oCVec3 const& min, oCVec3 const& max);
	unsigned RebuildTilesAtPosition(oCVec3 const& p) { return RebuildTilesWithinBounds(p, p); }
	unsigned RebuildTiles(oCTBuffer<oCDetourMeshTile*> const& tiles);
	void FindTilesInBounds(oCBox3 const& box, oCTVector<oCDetourMeshTile*>& out) const { FindTilesInBounds(box.m_v3Min, box.m_v3Max, out); }
	void FindTilesInBounds(oCVec3 const& min, oCVec3 const& max, oCTVector<oCDetourMeshTile*>& out) const;
	void FindTileBoundsWithPosition(oCVec3 const& p, oCBox3& box) const;
	// One line per inserted tile whose data hold more polygons than a tile
	// may: Detour's references would not reach them. False when any.
	bool CheckTilesPolygonBudget(oCTVector<oCTString<char>>& messages) const;

	// --- queries -----------------------------------------------------------------------
	// True when the search ran; ref is 0 when no polygon lies in the box.
	bool FindPolyRefFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, unsigned& ref, oCVec3* nearest) const;
	bool FindFlagsFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, unsigned char& flags) const;
	bool FindFlagsFromPolyRef(unsigned ref, unsigned char& flags) const;
	bool GetPolyPosFromPosition(oCVec3 const& p, oCVec3 const& halfExtents, oCVec3& out) const;
	// Where a walker from `from` (its polygon searched within halfExtents)
	// comes heading for `to` over the surface: `to` on the mesh when the way
	// is free, else the nearest point to it before the edges in the way,
	// never past them (so a point beyond a wall is brought back to the
	// walker's side). False, out untouched, when `from` finds no polygon.
	// Bounded search on the small query; nothing allocated.
	bool MoveAlongSurface(oCVec3 const& from, oCVec3 const& to, oCVec3 const& halfExtents, dtQueryFilter const& filter, oCVec3& out) const;
	bool GetTileAndPolyByRef(unsigned const& ref, dtMeshTile const** tile, dtPoly const** poly) const;
	static void GetPolyVertices(dtMeshTile const& tile, dtPoly const& poly, oCTVector<oCVec3>& out);
	void DecodePolyRef(unsigned ref, unsigned& salt, unsigned& tileIndex, unsigned& polyIndex) const;

	// --- area flags --------------------------------------------------------------------
	bool FindPolyRefsInBounds(oCBox3 const& box, bool insideOnly, bool inflate, unsigned* refs, unsigned limit, unsigned& count) const;
	bool FindPolyRefsInBounds(oCOBox3 const& box, bool insideOnly, bool inflate, unsigned* refs, unsigned limit, unsigned& count) const;
	// Nothing for a full mask with bit 0x40 of the value clear.
	void ChangeAreaFlagsInBounds(oCBox3 const& box, unsigned char value, unsigned char mask, bool insideOnly, bool inflate);
	void ChangeAreaFlagsInBounds(oCOBox3 const& box, unsigned char value, unsigned char mask, bool insideOnly, bool inflate);
	bool CountPolygonsInBounds(oCBox3 const& box, bool insideOnly, bool inflate, unsigned& count) const;
	bool CountPolygonsInBounds(oCOBox3 const& box, bool insideOnly, bool inflate, unsigned& count) const;
	void _ChangeAreaFlags(unsigned* refs, unsigned& count, unsigned char value, unsigned char mask);

	// --- off-mesh links ----------------------------------------------------------------
	bool CanAddOffMeshLink() const { return m_oOffMeshLinks.GetLength() < c_uMaxOffMeshLinks; }
	bool AddOffMeshLink(oCDetourOffMeshLink& link);
	void RemoveOffMeshLink(oCDetourOffMeshLink& link);
	oCTNodeList<oCDetourOffMeshLink> const& GetOffMeshLinks() const { return m_oOffMeshLinks; }
	unsigned GetNextOffMeshLinkId() const { return m_uNextOffMeshLinkId; }

	// --- state -------------------------------------------------------------------------
	oCDetourNavMeshConfig& GrabConfig() { return m_oConfig; }
	oCDetourNavMeshConfig const& GetConfig() const { return m_oConfig; }
	// How far beside a start point its polygon may be looked for: the
	// agent radius the walls were eroded by.
	float GetHorizontalSearchExtent() const { return m_oConfig.GetWalkableRadius(); }
	dtNavMesh* GetDetourMesh() const { return m_pDetourMesh; }
	dtNavMeshQuery& GrabQuery() { return m_oQuery; }
	// False while no Detour mesh exists or Detour refused the search pool:
	// path requests are then refused.
	bool IsQueryReady() const { return m_bQueryReady; }
	// The raw Detour queries issued on any mesh (nearest polygon, path,
	// straight path, move along the surface, polygons in a box or around a
	// shape), counted process-wide so that a benchmark reads them per frame.
	static void CountQueries(unsigned n) { s_uQueryCount.fetch_add(n, std::memory_order_relaxed); }
	static unsigned long long GetQueryCount() { return s_uQueryCount.load(std::memory_order_relaxed); }
	// --- path requests -----------------------------------------------------------------
	void RegisterRequest(oCDetourRequest& request);
	void UnregisterRequest(oCDetourRequest& request);
	// Ends every request registered here (they go back to not available).
	void TerminateAllRequests();
	oCTNodeList<oCDetourRequest> const& GetRequests() const { return m_oRequests; }
	int GetPolysPerTile() const { return m_iPolysPerTile; }
	int GetTileCapacity() const { return m_iTileCapacity; }
	int GetTileCountX() const { return m_iTileCountX; }
	int GetTileCountZ() const { return m_iTileCountZ; }
	int GetGridStamp() const { return m_iGridStamp; }
	bool IsGridValid() const { return m_bGridValid; }
	bool IsGridBuilt() const { return m_bGridBuilt; }
	int GetBuiltTileCount() const { return m_iBuiltTileCount; }
	int GetInsertedTileCount() const { return m_iInsertedTileCount; }
	bool IsRunTimeRebuild() const { return m_bRunTimeRebuild; }
	void SetRunTimeRebuild(bool on) { m_bRunTimeRebuild = on; }
	bool GetAllStaticShapes() const { return m_bAllStaticShapes; }
	void SetAllStaticShapes(bool on) { m_bAllStaticShapes = on; }
	bool IsEnabled() const { return m_bEnabled; }
	void SetEnabled(bool on) { m_bEnabled = on; }
	bool IsEnabledStored() const { return m_bEnabledStored; }
	void SetEnabledStored(bool on) { m_bEnabledStored = on; }
	void SetGridBuiltCallback(oCTCall0<void> const& call) { m_oGridBuilt = call; }
	bool IsDebugGeometryDirty() const { return m_bDebugGeometryDirty; }
	void _SetDebugGeometryDirty() { m_bDebugGeometryDirty = true; }
	void _CountBuiltTile(int delta) { m_iBuiltTileCount += delta; }
	void _CountInsertedTile(int delta) { m_iInsertedTileCount += delta; }

	// --- debug drawing (Debug/oDetourNavMeshDebugDraw.cpp) ------------------------------
	// The polygons (triangles rebuilt when the geometry changed), the inner
	// boundaries as switched, and the off-mesh connections.
	void DebugDraw(oCImRenderer const& renderer) const;
	// The polygon's vertex cells in the tile's quantised grid (light grey),
	// their union (yellow, when asked) and its outline with the options.
	// Nothing for an invalid reference.
	void DrawPoly(oCImRenderer const& renderer, oCImDrawOpt const& options, unsigned ref, bool drawBounds) const;
	// The polygons overlapping the box (at most 1000), each in its own colour.
	void DrawPolysWithPositionAndExtend(oCBox3 const& box, oCImRenderer const& renderer, oCImDrawOpt const& options) const;
	// Vertices over every tile of the Detour mesh.
	unsigned GetTileVertexCount() const;
	oSTriangleMesh const& GetDebugTriangles() const { return m_oDebugTriangles; }

	// Stored, not used.
	bool m_bReserved2 = true;
	bool m_bReserved3 = false;
	float m_fReservedValue = 0.01f;
	bool m_abReserved4To7[4] = {};
	bool m_bTileBoxes = true;
	bool m_bInnerBoundaries = false;
	float m_fDebugHeightOffset = 0.1f;

private:
	void _OnGridConfigModificationStart();
	void _OnGridConfigModificationEnd();
	void _OnBoundsChanged();
	bool _InitQuery(dtNavMeshQuery& query, int nodes) const;
	// The small query, or null without a Detour mesh.
	dtNavMeshQuery* _SmallQuery() const { return m_bSmallQueryReady ? &m_oSmallQuery : nullptr; }
	void _DestroyDetourMesh();
	void _ReleaseLoadedTiles();
	// The grown box of polygon collection, and its inside-only test.
	oCVec3 _CollectionMargin(bool insideOnly, bool inflate) const;

	dtNavMesh* m_pDetourMesh = nullptr;
	dtNavMeshQuery m_oQuery;
	// The point look-ups' own small query (nearest polygon, polygons in a
	// box), made once per Detour mesh rather than per call.
	mutable dtNavMeshQuery m_oSmallQuery;
	bool m_bSmallQueryReady = false;
	int m_iPolysPerTile = 0;
	int m_iTileCapacity = 0;
	int m_iTileCountX = 0;
	int m_iTileCountZ = 0;
	bool m_bAllStaticShapes = true;
	int m_iGridStamp = 0;
	oCTCall0<void> m_oGridBuilt;
	mutable bool m_bDebugGeometryDirty = false;
	mutable oSTriangleMesh m_oDebugTriangles;
	bool m_bRunTimeRebuild = false;
	bool m_bGridValid = false;
	oCBox3 m_b3WorldBounds = oCBox3::Empty;
	oCBox3 m_b3LocalBounds{oCVec3(-1.f), oCVec3(1.f)};
	oCDetourNavMeshConfig m_oConfig;
	oCTVector<oCDetourMeshTile*> m_apTiles;
	// Tiles that old files stored inside the mesh: owned by it.
	oCTVector<oCDetourMeshTile*> m_apLoadedTiles;
	unsigned m_uNextOffMeshLinkId = 0;
	oCTNodeList<oCDetourOffMeshLink> m_oOffMeshLinks;
	int m_iBuiltTileCount = 0;
	int m_iInsertedTileCount = 0;
	bool m_bGridBuilt = false;
	oCVec3 m_v3WorldPosition;
	oCDetourWorld* m_pWorld = nullptr;
	oCTNodeList<oCDetourRequest> m_oRequests;
	bool m_bQueryReady = false;
	bool m_bEnabled = false;
	bool m_bEnabledStored = true;
	bool m_bStoredTilingRefused = false;
	static inline std::atomic<unsigned long long> s_uQueryCount{0};
};
