#pragma once
// Navigation debug drawing through the immediate-mode debug renderer. The
// library's drawing routines reach it through oCDetourDebugDraw, which takes
// their primitives (lines drawn at once, triangles gathered and drawn as one
// mesh) and colours areas with the flags manager's rule:
//
//     {
//         oCDetourDebugDraw dd(renderer, mesh.m_fDebugHeightOffset, false);
//         oDetourDebugDrawNavMesh(&dd, *mesh.GetDetourMesh(), 0, true, false);
//     }   // the pending triangles are drawn here
//
// The tile boxes of a tiled mesh tell each tile's state (oDetourTileStateColor).
// Main thread only; drawing reads the Detour mesh between swaps.

#include <recastnavigation/DebugDraw.h>
#include <recastnavigation/DetourNavMesh.h>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Curves/oVertexFormat.h"
#include "Spatial/oTriangleMesh.h"

class oCImRenderer;
class oCDetourMeshTile;
class oCDetourNavMeshByTiles;
struct rcCompactHeightfield;

class oCDetourDebugDraw : public duDebugDraw
{
public:
	// Every vertex is raised by the height offset [Units: m].
	oCDetourDebugDraw(oCImRenderer const& renderer, float heightOffset, bool wireframe);
	oCDetourDebugDraw(oCDetourDebugDraw const&) = delete;
	oCDetourDebugDraw& operator=(oCDetourDebugDraw const&) = delete;
	// Flushes.
	~oCDetourDebugDraw() override;

	void depthMask(bool) override {}
	void texture(bool) override {}
	// Lines after triangles flush the triangles first.
	void begin(duDebugDrawPrimitives prim, float size = 1.f) override;
	void vertex(float const* pos, unsigned int colour) override;
	void vertex(float x, float y, float z, unsigned int colour) override;
	void vertex(float const* pos, unsigned int colour, float const* uv) override;
	void vertex(float x, float y, float z, unsigned int colour, float u, float v) override;
	// Lines: each pair of vertices (an odd last one is dropped) in the first
	// one's colour; triangles: kept for the flush; points and quads dropped.
	void end() override;
	// The flags manager's colour of the area (alpha 255).
	unsigned int areaToCol(unsigned int area) override;

	// The pending triangles as one mesh (wireframe as constructed, line
	// width = the current size); the storage is kept.
	void FlushPendingMesh();
	unsigned GetPendingTriangleCount() const { return m_oPendingTriangles.GetNbTriangles(); }

private:
	void _Add(float x, float y, float z, unsigned colour, float u, float v);

	oSTriangleMesh m_oPendingTriangles;
	oCImRenderer const& m_rRenderer;
	int m_iPrimitive = -1;
	float m_fSize = 1.f;
	oCTVector<oSVertex> m_vVertices;
	float m_fHeightOffset = 0.f;
	bool m_bWireframe = false;
};

// The colour of a packed 8-bit RGBA value (red in the low byte).
oCColor oDetourUnpackColor(unsigned colour);
// The colour with its HSL lightness raised by amount, clamped to [0, 1].
oCColor oDetourLighter(oCColor const& colour, float amount);

// The tile's polygons (areas through dd->areaToCol at alpha 64, area 0 in
// the library's walkable colour), the inner boundaries (width 1.5) and the
// outer ones (width 2.5) as switched, off-mesh connections when flags has
// bit 1 (DU_DRAWNAVMESH_OFFMESHCONS), and the vertices.
void oDetourDebugDrawNavMesh(duDebugDraw* dd, dtNavMesh const& mesh, unsigned char flags, bool innerBoundaries, bool outerBoundaries);
// One line (width 1) per off-mesh connection, coloured by its flags byte
// taken as a packed colour.
void oDetourDebugDrawNavMeshLinks(duDebugDraw* dd, dtNavMesh const& mesh);
// Every leaf of every tile's bounding-volume tree as a purple box.
void oDetourDebugDrawNavMeshBVTree(oCImRenderer const& renderer, dtNavMesh const& mesh);
void oDetourDebugDrawNavMeshTileBVTree(oCImRenderer const& renderer, dtMeshTile const& tile);

// Tile data of this library (magic and version checked): its vertices and
// the fan triangles of every polygon; false and nothing added otherwise.
bool oDetourBuildTriangleMeshFromMeshData(unsigned char const* data, oSTriangleMesh& out);
// The detail triangles of every ground polygon, green, lighter by 0.02 per
// triangle index mod 5.
void oDetourBuildDebugTriangleMesh(dtNavMesh const& mesh, oSTriangleMesh& out, oCColor const& base);
// One quad per span at its top, red for area 0, blue for 63, grey
// otherwise, lighter by 0.1 where row + column is even.
void oDetourBuildCompactHeightFieldDisplay(oSTriangleMesh& out, rcCompactHeightfield const& field);

// Per axis q = (clamp(pos, bmin, bmax) - bmin) * factor: qmin = floor(q)
// with its lowest bit cleared, qmax = floor(q + 1) with it set.
void oDetourQuantize(float const* pos, float factor, float const* bmin, float const* bmax, unsigned short* qmax, unsigned short* qmin);
// out = q / factor + bmin.
void oDetourDequantize(unsigned short const* q, float factor, float const* bmin, float* out);

// Green inserted and built under the current grid stamp, red out of the
// grid, cyan empty, orange built under the current stamp, yellow built
// under an older stamp, purple not built.
oCColor oDetourTileStateColor(oCDetourMeshTile const& tile, oCDetourNavMeshByTiles const& mesh);
