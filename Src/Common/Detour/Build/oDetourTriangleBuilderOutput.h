#pragma once
// What a triangle builder gathers for one tile and the tile build reads: the
// ground's triangle meshes, each with its area-flag byte, and copies of the
// area marks that rewrite the flags of the cells they cover.
//
//     oCParamOutDetourTriangleBuilder out;
//     out.AddMesh(groundMesh, oCDetourFlagSet::c_uAllFlags, false);
//     out.AddMarkArea(holeBox, 0, oCDetourFlagSet::c_uAllFlags);   // carves a hole
//     oCTBuffer<unsigned char> data = oCDetourMeshTile::BuildTileMesh(config, in, out);
//
// Items are merged in order; marks are applied in order, so later marks win.
// Filled on the main thread, then only read (a worker may build from it).

#include <cstdint>
#include <unordered_set>

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Marks/oDetourAreaMark.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"

struct oSTriangleMesh;
class oCDetourNavMeshByTiles;
class oCDetourMeshTile;
class oCDetourWorld;
class oIPhysicObject;

// What a triangle builder is asked for: the tile, its mesh, the grid's box
// and the tile's world box.
struct oCParamInDetourTriangleBuilder
{
	oCDetourNavMeshByTiles const* m_pMesh = nullptr;
	oCDetourMeshTile const* m_pTile = nullptr;
	float m_afGridBounds[6] = {};
	oCBox3 m_b3TileBox{oCVec3(0.f), oCVec3(0.f)};

	void Init(oCDetourNavMeshByTiles const& mesh, oCDetourMeshTile const& tile);
	// The collectors' reach beyond the tile: the mesh's agent radius and a
	// cell (0 without a mesh).
	float ComputeMargin() const;
	// The tile box grown by ComputeMargin on all six sides.
	oCBox3 ComputeInflatedTileBox() const;
	// The box overlaps the grown tile box, boundaries included.
	bool _IsInInflatedTileBounds(oCBox3 const& box) const;
};

// One triangle mesh of the output and the area-flag byte of its triangles
// (0: not walkable; 63: all flags).
struct oCParamOutDetourTriangleBuilderItem
{
	// Null for a mesh in world coordinates.
	oCMatrix4 const* m_pMatrix = nullptr;
	oSTriangleMesh const* m_pMesh = nullptr;
	uint8_t m_uFlags = 0;
	bool m_bOwnsMatrix = false;
	bool m_bOwnsMesh = false;

	unsigned GetTrianglesCount() const;
};

class oCParamOutDetourTriangleBuilder
{
public:
	oCParamOutDetourTriangleBuilder() = default;
	oCParamOutDetourTriangleBuilder(oCParamOutDetourTriangleBuilder const&) = delete;
	oCParamOutDetourTriangleBuilder& operator=(oCParamOutDetourTriangleBuilder const&) = delete;
	~oCParamOutDetourTriangleBuilder() { Clear(); }

	// Marks do not count.
	bool IsEmpty() const { return m_aItems.IsEmpty(); }
	bool IsNotEmpty() const { return !m_aItems.IsEmpty(); }
	unsigned GetTrianglesCount() const;

	// An owned mesh is destroyed by Clear (it was made with new).
	void AddMesh(oSTriangleMesh const& mesh, uint8_t flags, bool ownsMesh);
	// copyMatrix: the item keeps its own copy, else the caller's matrix is
	// referenced and must outlive the output.
	void AddMesh(oSTriangleMesh const& mesh, oCMatrix4 const& matrix, uint8_t flags, bool ownsMesh, bool copyMatrix);
	void SetFlagToAllTriangles(uint8_t flags);

	void AddMarkArea(oCDetourAreaMarkBase const& mark) { m_aMarks.AddCopy(mark); }
	// The world's marks, in their (priority) order, whose oriented box meets
	// the tile box; a mark that inflates is widened on x and z by the
	// input's margin for the test. The marks are copied unchanged.
	void AddAllMarkAreasFromWord(oCParamInDetourTriangleBuilder const& in, oCDetourWorld const& world);
	// True the first time an object is offered to this output: each physics
	// object is collected once per tile.
	bool FlagBtPrimitive(oIPhysicObject const& object);
	// A world box with the shared identity (inflated, as marks are by default).
	void AddMarkArea(oCBox3 const& box, uint8_t value, uint8_t mask);
	// Square cells over the box, column by column: (value0, mask0) where
	// column + row is even, (value1, mask1) where odd; the last column and
	// row may reach past the box.
	void AddChessBoardMarkAreas(oCBox3 const& box, unsigned cell, uint8_t value0, uint8_t mask0, uint8_t value1, uint8_t mask1);
	void AddChessBoardMarkAreas(oCBox3 const& box, unsigned cellX, unsigned cellZ, uint8_t value0, uint8_t mask0, uint8_t value1,
		uint8_t mask1);

	oCTVector<oCParamOutDetourTriangleBuilderItem> const& GetItems() const { return m_aItems; }
	oCTVector<oCDetourAreaMarkBase> const& GetMarks() const { return m_aMarks; }

	// Destroys the owned meshes and matrices, empties items, marks and the
	// collected objects.
	void Clear();

private:
	// A hash set: a tile may meet hundreds of objects, each asked once.
	std::unordered_set<oIPhysicObject const*> m_oFlagged;
	oCTVector<oCParamOutDetourTriangleBuilderItem> m_aItems;
	oCTVector<oCDetourAreaMarkBase> m_aMarks;
};
