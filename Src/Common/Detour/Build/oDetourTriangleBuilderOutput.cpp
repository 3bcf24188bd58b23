/*
 * Collects what one tile build consumes, namely meshes, area marks and a record of physics objects
 * already visited, and tests which boxes lie near enough to the tile to matter. A single margin
 * computed from the input drives both the grown-box test and the selection of inflating marks.
 * Items and marks are appended in call order, and each item records at that moment whether it owns
 * its mesh and matrix. Clear acts on those records and also runs from the destructor.
 */
#include "Detour/Build/oDetourTriangleBuilderOutput.h"

#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Spatial/oTriangleMesh.h"

float oCParamInDetourTriangleBuilder::ComputeMargin() const
{
	// A radius of 0.6 and a cell of 0.3 reach 0.9 past the tile, since an obstacle just outside
	// still narrows where an agent can stand inside.
	return m_pMesh ? m_pMesh->GetConfig().GetWalkableRadius() + m_pMesh->GetConfig().GetProbeCellWidth() : 0.f;
}

oCBox3 oCParamInDetourTriangleBuilder::ComputeInflatedTileBox() const
{
	float const g = ComputeMargin();
	return oCBox3{m_b3TileBox.m_v3Min - oCVec3(g, g, g), m_b3TileBox.m_v3Max + oCVec3(g, g, g)};
}

bool oCParamInDetourTriangleBuilder::_IsInInflatedTileBounds(oCBox3 const& box) const
{
	oCBox3 const t = ComputeInflatedTileBox();
	return box.m_v3Min.m_fX <= t.m_v3Max.m_fX && box.m_v3Max.m_fX >= t.m_v3Min.m_fX && box.m_v3Min.m_fY <= t.m_v3Max.m_fY &&
		   box.m_v3Max.m_fY >= t.m_v3Min.m_fY && box.m_v3Min.m_fZ <= t.m_v3Max.m_fZ && box.m_v3Max.m_fZ >= t.m_v3Min.m_fZ;
}

unsigned oCParamOutDetourTriangleBuilderItem::GetTrianglesCount() const { return m_pMesh ? m_pMesh->GetNbTriangles() : 0u; }

unsigned oCParamOutDetourTriangleBuilder::GetTrianglesCount() const
{
	unsigned n = 0;
	for (oCParamOutDetourTriangleBuilderItem const& item : m_aItems)
		n += item.GetTrianglesCount();
	return n;
}

void oCParamOutDetourTriangleBuilder::AddMesh(oSTriangleMesh const& mesh, uint8_t flags, bool ownsMesh)
{
	oCParamOutDetourTriangleBuilderItem& item = m_aItems.Add();
	item = oCParamOutDetourTriangleBuilderItem();
	item.m_pMesh = &mesh;
	item.m_uFlags = flags;
	item.m_bOwnsMesh = ownsMesh;
}

void oCParamOutDetourTriangleBuilder::AddMesh(oSTriangleMesh const& mesh, oCMatrix4 const& matrix, uint8_t flags, bool ownsMesh,
	bool copyMatrix)
{
	// Must come first: GetLast below relies on the new item being the last one.
	AddMesh(mesh, flags, ownsMesh);
	oCParamOutDetourTriangleBuilderItem& item = m_aItems.GetLast();
	// Ownership follows the copy, so Clear deletes only a matrix allocated here. Without the copy
	// the caller's address is stored, which rules out passing a temporary.
	item.m_pMatrix = copyMatrix ? new oCMatrix4(matrix) : &matrix;
	item.m_bOwnsMatrix = copyMatrix;
}

void oCParamOutDetourTriangleBuilder::SetFlagToAllTriangles(uint8_t flags)
{
	// Replaces the byte rather than merging bits, and reaches only items already present.
	for (oCParamOutDetourTriangleBuilderItem& item : m_aItems)
		item.m_uFlags = flags;
}

void oCParamOutDetourTriangleBuilder::AddMarkArea(oCBox3 const& box, uint8_t value, uint8_t mask)
{
	oCDetourAreaMarkBase& mark = m_aMarks.Add();
	mark = oCDetourAreaMarkBase();
	mark.m_b3Box = box;
	mark.m_oValue.SetFlags(value);
	mark.m_oMask.SetFlags(mask);
}

void oCParamOutDetourTriangleBuilder::AddAllMarkAreasFromWord(oCParamInDetourTriangleBuilder const& in, oCDetourWorld const& world)
{
	float const margin = in.ComputeMargin();
	oCOBox3 tile;
	// The identity gives the tile box the same oriented form as the marks, so one Intersects call
	// handles rotated marks too.
	tile.m_m4Transform = oCMatrix4::Identity;
	tile.m_b3Box = in.m_b3TileBox;
	for (oCDetourAreaMark const* mark = world.GetAreaMarks().GetFirst(); mark; mark = mark->GetNext())
	{
		oCOBox3 box;
		box.m_m4Transform = *mark->m_pTransform;
		box.m_b3Box = mark->m_b3Box;
		if (mark->m_bInflate)
		{
			// Only the local copy grows, along the mark's own axes; height is left as it is.
			box.m_b3Box.m_v3Min -= oCVec3(margin, 0.f, margin);
			box.m_b3Box.m_v3Max += oCVec3(margin, 0.f, margin);
		}
		if (box.Intersects(tile))
			AddMarkArea(*mark);
	}
}

bool oCParamOutDetourTriangleBuilder::FlagBtPrimitive(oIPhysicObject const& object) { return m_oFlagged.insert(&object).second; }

void oCParamOutDetourTriangleBuilder::AddChessBoardMarkAreas(oCBox3 const& box, unsigned cell, uint8_t value0, uint8_t mask0, uint8_t value1,
	uint8_t mask1)
{
	AddChessBoardMarkAreas(box, cell, cell, value0, mask0, value1, mask1);
}

void oCParamOutDetourTriangleBuilder::AddChessBoardMarkAreas(oCBox3 const& box, unsigned cellX, unsigned cellZ, uint8_t value0, uint8_t mask0,
	uint8_t value1, uint8_t mask1)
{
	// Guards the divisions by the cell size below.
	if (cellX == 0 || cellZ == 0)
		return;
	float const w = float(cellX), d = float(cellZ);
	float const extentX = box.GetExtentX(), extentZ = box.GetExtentZ();
	// Rounding up covers a partial cell: an extent of 10 with cells of 4 gives ceil(2.5) = 3
	// columns, the last ending 2 past the box. An extent of zero or less gives no cells.
	unsigned const nx = extentX > 0.f ? unsigned(std::ceil(extentX / w)) : 0u;
	unsigned const nz = extentZ > 0.f ? unsigned(std::ceil(extentZ / d)) : 0u;
	for (unsigned i = 0; i < nx; ++i)
		for (unsigned j = 0; j < nz; ++j)
		{
			oCBox3 square;
			square.m_v3Min = oCVec3(box.m_v3Min.m_fX + float(i) * w, box.m_v3Min.m_fY, box.m_v3Min.m_fZ + float(j) * d);
			square.m_v3Max = oCVec3(square.m_v3Min.m_fX + w, box.m_v3Max.m_fY, square.m_v3Min.m_fZ + d);
			bool const even = (i + j) % 2 == 0;
			AddMarkArea(square, even ? value0 : value1, even ? mask0 : mask1);
		}
}

void oCParamOutDetourTriangleBuilder::Clear()
{
	for (oCParamOutDetourTriangleBuilderItem& item : m_aItems)
	{
		// A mesh may be owned by one item only, or it would be deleted twice here.
		if (item.m_bOwnsMesh)
			delete item.m_pMesh;
		if (item.m_bOwnsMatrix)
			delete item.m_pMatrix;
	}
	m_aItems.Clear();
	m_aMarks.Clear();
	m_oFlagged.clear();
}
