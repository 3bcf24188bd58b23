#pragma once
// The untiled navigation mesh: one Recast pass over a set of triangle meshes,
// kept and stored as a whole, for the crowd (oDetourCrowd.h):
//
//     oCDetourNavMesh mesh;
//     if (!mesh.Build(meshes, transforms, config.GetRecastConfig())) ... empty, see the log
//     world.SetUntiledNavMesh(&mesh);
//
// The mesh owns its tile data (freed with the mesh). A failed build leaves
// it empty with both displays stale. Stored form 1.1: the serializable, (1.0
// only) a bool dropped, the tile slot count, then per slot its data size and
// its data. A slot whose data do not fit their own header is refused: the
// read fails and the mesh stays empty. Main thread only.

#include <recastnavigation/DetourNavMesh.h>

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Serialization/oSerializer.h"
#include "Spatial/oTriangleMesh.h"

class oCImRenderer;
struct rcConfig;

class oCDetourNavMesh : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourNavMesh, oISerializable, 23044925)
public:
	static constexpr unsigned c_uMinor = 1;
	// Slots a stored mesh may name.
	static constexpr int c_iMaxStoredTiles = 1 << 16;

	oCDetourNavMesh();
	oCDetourNavMesh(oCDetourNavMesh const&) = delete;
	oCDetourNavMesh& operator=(oCDetourNavMesh const&) = delete;
	~oCDetourNavMesh() override;

	bool Serialize(oISerializer& s) override;

	// One Recast pass over the meshes, each placed by its matrix (a null
	// matrix: identity). False, and the mesh empty, when a step fails or
	// nothing walkable comes out.
	bool Build(oCTBuffer<oSTriangleMesh const*> const& meshes, oCTBuffer<oCMatrix4 const*> const& transforms, rcConfig const& config);
	// No tile left.
	void Clear();
	// Rebuilds the display triangles when stale, then draws them.
	void DebugDraw(oCImRenderer const& renderer);

	bool IsEmpty() const { return m_iTileCount == 0; }
	// Null while empty.
	dtNavMesh* GetDetourMesh() { return IsEmpty() ? nullptr : m_pMesh; }
	dtNavMesh const* GetDetourMesh() const { return IsEmpty() ? nullptr : m_pMesh; }
	int GetTileCount() const { return m_iTileCount; }
	oCBox3 const& GetInputBounds() const { return m_b3InputBounds; }
	bool IsDebugMeshStale() const { return m_bDebugMeshStale; }
	bool IsHeightFieldDisplayStale() const { return m_bHeightFieldStale; }
	oSTriangleMesh const& GetHeightFieldDisplay() const { return m_oHeightField; }

private:
	// Takes the data (dtAlloc'd): the first initialises the mesh, later ones
	// are added. False, the data freed, when Detour refuses them.
	bool _AddTile(unsigned char* data, int size);

	dtNavMesh* m_pMesh = nullptr;
	int m_iTileCount = 0;
	oCBox3 m_b3InputBounds = oCBox3::Empty;
	bool m_bDebugMeshStale = true;
	oSTriangleMesh m_oDebugTriangles;
	bool m_bHeightFieldStale = true;
	oSTriangleMesh m_oHeightField;
};
