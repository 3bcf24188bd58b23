#pragma once
// An off-mesh link as the tiled mesh holds it: a connection between two
// points that the tile builds hand to Detour, with the id its mesh gave it.
// Only what the mesh needs is here; links grow their settings and level
// objects on top of it.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Math/Vectors/oVec.h"

class oCDetourNavMeshByTiles;

class oCDetourOffMeshLink : public oCTNodeListNode<oCDetourOffMeshLink>
{
public:
	static constexpr unsigned c_uNoId = 0xFFFFFFFFu;

	oCDetourOffMeshLink() = default;
	oCDetourOffMeshLink(oCDetourOffMeshLink const&) = delete;
	oCDetourOffMeshLink& operator=(oCDetourOffMeshLink const&) = delete;
	~oCDetourOffMeshLink();

	// The mesh is being destroyed: leave it.
	void OnNavMeshDestruction(oCDetourNavMeshByTiles& mesh);

	unsigned GetId() const { return m_uId; }
	oCDetourNavMeshByTiles* GetNavMesh() const { return m_pMesh; }
	float GetFinalRadius() const { return m_fRadius; }
	uint8_t GetFlags() const { return m_uFlags; }

	oCVec3 m_v3Start;
	oCVec3 m_v3End;
	float m_fRadius = 0.5f;
	bool m_bBidirectional = true;
	uint8_t m_uFlags = 63;

private:
	friend class oCDetourNavMeshByTiles;
	unsigned m_uId = c_uNoId;
	oCDetourNavMeshByTiles* m_pMesh = nullptr;
};
