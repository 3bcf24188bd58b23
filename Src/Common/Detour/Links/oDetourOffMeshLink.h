#pragma once
// An off-mesh link: two points of a tiled mesh that its walkable surface
// does not join (a ledge to jump down, a gap, a ladder). Added to a mesh it
// is handed to Detour as an off-mesh connection whenever a tile is built, so
// path requests may route across it. Closing it writes flags 0 on its
// connection polygons (no include filter accepts them); opening writes its
// flags again; neither rebuilds a tile, and rebuilt tiles take the state
// the link has then.
//
//     link.SetPositions(top, bottom);
//     link.m_oFlags.SetFlags(1);
//     if (link.AddToMesh(mesh)) ... refused: an end outside the grid, or 256 links held
//     link.SetOpen(false); link.ApplyFlagsToTiles();
//
// Stored form "oCDetourOffMeshLink" 1.6 (fields by position): (up to 5) a
// value dropped, start, end, (0 only) the flags as a 32-bit value, (up to
// 5) an object reference dropped, (1) radius, use radius, bidirectional,
// then (not 0) the flag set. Main thread only; the links of a mesh do not
// change while a rebuild of it is in flight (the rebuild copies them).

#include <cstdint>

#include "Detour/Flags/oDetourFlags.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCDetourNavMeshByTiles;
class oCImRenderer;
class oCDebugDrawInfo;

class oCDetourOffMeshLink : public oISerializable, public oCTNodeListNode<oCDetourOffMeshLink>
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourOffMeshLink, oISerializable, 23044555)
public:
	static constexpr unsigned c_uMinor = 6;
	static constexpr unsigned c_uNoId = 0xFFFFFFFFu;
	// How near a tile's connection end must lie to a link end to be the
	// link's (squared: 0.1 m).
	static constexpr float c_fEndMatchSq = 0.01f;

	oCDetourOffMeshLink() = default;
	oCDetourOffMeshLink(oCDetourOffMeshLink const&) = delete;
	oCDetourOffMeshLink& operator=(oCDetourOffMeshLink const&) = delete;
	~oCDetourOffMeshLink() override;

	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }

	// The mesh is being destroyed: the link closes and leaves it.
	void OnNavMeshDestruction(oCDetourNavMeshByTiles& mesh);

	// The flag byte when open, 0 when closed.
	uint8_t GetFlags() const { return m_bOpen ? m_oFlags.GetFlags() : uint8_t(0); }
	// m_fRadius with use-radius or outside a mesh, else the mesh's agent radius.
	float GetFinalRadius() const;
	// Both ends in the tile grid of the mesh's configuration.
	bool IsInGrid(oCDetourNavMeshByTiles const& mesh) const;
	// Ends that can make a connection: finite, apart, and a finite radius
	// not below 0.
	bool IsUsable() const;
	// False (the link stays free) when unusable, outside the grid or the
	// mesh is full.
	bool AddToMesh(oCDetourNavMeshByTiles& mesh);
	void RemoveFromMesh();
	bool IsAddedToMesh() const { return m_uId != c_uNoId; }
	// Writes GetFlags on the connections of the tiles around the start
	// whose start or end lies within 0.1 m of the link's; areas are kept.
	// Returns how many were written; nothing outside a mesh.
	unsigned ApplyFlagsToTiles() const;

	bool IsOpen() const { return m_bOpen; }
	void SetOpen(bool open) { m_bOpen = open; }
	void SetPositions(oCVec3 const& start, oCVec3 const& end)
	{
		m_v3Start = start;
		m_v3End = end;
	}
	void TranslatePositions(oCVec3 const& offset)
	{
		m_v3Start += offset;
		m_v3End += offset;
	}
	oCVec3 const& GetStartWorldPosition() const { return m_v3Start; }
	oCVec3 const& GetEndWorldPosition() const { return m_v3End; }
	void Ui_SetStartPosition(oCVec3 const& p) { m_v3Start = p; }
	void Ui_SetEndPosition(oCVec3 const& p) { m_v3End = p; }
	// The start or the end inside the box, bounds included.
	bool Intersects(oCBox3 const& box) const;

	// The state colour of the drawing's half circle: red with an end outside
	// the mesh's grid, green in the mesh, purple when it could be.
	oCColor GetDebugStateColor(oCDetourNavMeshByTiles const& mesh) const;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCDetourNavMeshByTiles const& mesh) const;

	unsigned GetId() const { return m_uId; }
	oCDetourNavMeshByTiles* GetNavMesh() const { return m_pMesh; }

	oCVec3 m_v3Start{0.f, 0.f, -1.f};
	oCVec3 m_v3End{0.f, 0.f, 1.f};
	float m_fRadius = 0.5f; // [Limit: >= 0] [Units: m]
	bool m_bUseRadius = false;
	bool m_bBidirectional = true;
	oCDetourFlagSet m_oFlags;

private:
	friend class oCDetourNavMeshByTiles;
	bool m_bOpen = true;
	unsigned m_uId = c_uNoId;
	oCDetourNavMeshByTiles* m_pMesh = nullptr;
};
