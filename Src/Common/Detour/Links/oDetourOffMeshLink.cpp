/*
 * Keeps a link between two points that a tiled navigation mesh can hold, writes its flags onto the
 * matching Detour polygons and draws it. Joining a mesh needs usable ends and radius, and both
 * ends inside the tile grid, before the mesh itself is asked. While m_pMesh is set, the flags go
 * to that mesh and the radius may come from it. Loading also accepts older stored forms and steps
 * over fields that are not kept.
 */
#include "Detour/Links/oDetourOffMeshLink.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	bool oFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

	// Detour's tile of a point: cells of tile size x cell size from the grid's
	// minimum corner (the mesh's world bounds).
	void oTileOf(oCDetourNavMeshByTiles const& mesh, oCVec3 const& p, int& tx, int& tz)
	{
		rcConfig const& c = mesh.GetConfig().GetRecastConfig();
		float const width = float(c.tileSize) * c.cs;
		oCVec3 const& origin = mesh.GetWorldBounds().m_v3Min;
		// floor, not truncation: with tiles 14.4 wide, a point 20 past the origin is in tile 1,
		// and one 1 before it in tile -1, where truncation would give 0. A width of 0 also gives
		// -1, which IsInGrid refuses.
		tx = width > 0.f ? int(std::floor((p.m_fX - origin.m_fX) / width)) : -1;
		tz = width > 0.f ? int(std::floor((p.m_fZ - origin.m_fZ) / width)) : -1;
	}
} // namespace

void oCDetourOffMeshLink::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_PROPERTY(meta, oCDetourOffMeshLink, GetStartWorldPosition, Ui_SetStartPosition, 239195640)
	->SetLabel("Start position");
	oREGISTER_PROPERTY(meta, oCDetourOffMeshLink, GetEndWorldPosition, Ui_SetEndPosition, 239195641)
	->SetLabel("End position");
	oREGISTER_ATTRIBUTE(meta, oCDetourOffMeshLink, m_bBidirectional, 239195642);
	oREGISTER_ATTRIBUTE(meta, oCDetourOffMeshLink, m_bUseRadius, 239195643);
	oREGISTER_ATTRIBUTE(meta, oCDetourOffMeshLink, m_fRadius, 239195644);
	oREGISTER_ATTRIBUTE(meta, oCDetourOffMeshLink, m_oFlags, 239195645);
}
oREGISTER_CLASS(oCDetourOffMeshLink)

oCDetourOffMeshLink::~oCDetourOffMeshLink() { RemoveFromMesh(); }

bool oCDetourOffMeshLink::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the current form; loading follows the minor version found in the file.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	unsigned dropped = 0;
	// Fields are read by position, so a value that is not kept must still be read to reach the
	// next one.
	if (!saving && m <= 5 && !s.Serialize(dropped, nullptr))
		return false;
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Start, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3End, nullptr))
		return false;
	if (!saving && m == 0)
	{
		int flags = 0;
		if (!s.Serialize(flags, nullptr))
			return false;
		// Minor 0 stored the flags as an int, of which the low 8 bits are kept: 0x1FF becomes
		// 0xFF.
		m_oFlags.SetFlags(uint8_t(flags & 0xFF));
	}
	if (!saving && m <= 5)
	{
		// Read only to step past it; the link does not keep the pointer.
		oISerializable* reference = nullptr;
		if (!s.SerializePtr(reference, nullptr))
			return false;
	}
	if (m >= 1 && (!s.Serialize(m_fRadius, nullptr) || !s.Serialize(m_bUseRadius, nullptr) || !s.Serialize(m_bBidirectional, nullptr)))
		return false;
	// Minor 0 has its flags already and holds no radius or switches, which keep their present
	// values.
	if (m == 0)
		return true;
	return m_oFlags.Serialize(s, nullptr);
}

void oCDetourOffMeshLink::OnNavMeshDestruction(oCDetourNavMeshByTiles& mesh)
{
	m_bOpen = false;
	mesh.RemoveOffMeshLink(*this);
}

float oCDetourOffMeshLink::GetFinalRadius() const
{
	// The link's own radius applies when switched on, or when there is no mesh to ask.
	return m_bUseRadius || !m_pMesh ? m_fRadius : m_pMesh->GetConfig().GetWalkableRadius();
}

bool oCDetourOffMeshLink::IsInGrid(oCDetourNavMeshByTiles const& mesh) const
{
	// Detour's second tile axis is world Z. Height is not tested.
	int const countX = int(mesh.GetConfig().GetTilesCountMaxX()), countZ = int(mesh.GetConfig().GetTilesCountMaxY());
	for (oCVec3 const* p : {&m_v3Start, &m_v3End})
	{
		int tx = 0, tz = 0;
		oTileOf(mesh, *p, tx, tz);
		if (tx < 0 || tz < 0 || tx >= countX || tz >= countZ)
			return false;
	}
	return true;
}

bool oCDetourOffMeshLink::IsUsable() const
{
	return oFinite(m_v3Start) && oFinite(m_v3End) && !(m_v3Start == m_v3End) && std::isfinite(m_fRadius) && m_fRadius >= 0.f;
}

bool oCDetourOffMeshLink::AddToMesh(oCDetourNavMeshByTiles& mesh)
{
	// IsUsable comes first: converting a NaN or infinite tile number to int in IsInGrid would be
	// undefined.
	return IsUsable() && IsInGrid(mesh) && mesh.AddOffMeshLink(*this);
}

void oCDetourOffMeshLink::RemoveFromMesh()
{
	if (m_pMesh)
		m_pMesh->RemoveOffMeshLink(*this);
}

unsigned oCDetourOffMeshLink::ApplyFlagsToTiles() const
{
	dtNavMesh* detour = m_pMesh ? m_pMesh->GetDetourMesh() : nullptr;
	if (!detour)
		return 0;
	int tx = 0, tz = 0;
	oTileOf(*m_pMesh, m_v3Start, tx, tz);
	unsigned written = 0;
	uint8_t const flags = GetFlags();
	// Looks at the start's tile and its eight neighbours, layer 0 only: for tile (5, 2), x 4 to 6
	// and z 1 to 3. Places without a tile are skipped.
	for (int z = tz - 1; z <= tz + 1; ++z)
		for (int x = tx - 1; x <= tx + 1; ++x)
		{
			dtMeshTile const* tile = detour->getTileAt(x, z, 0);
			if (!tile || !tile->header)
				continue;
			dtPolyRef const base = detour->getPolyRefBase(tile);
			for (int i = 0; i < tile->header->offMeshConCount; ++i)
			{
				dtOffMeshConnection const& con = tile->offMeshCons[i];
				// pos holds six floats, the start's x, y, z and then the end's.
				oCVec3 const start(con.pos[0], con.pos[1], con.pos[2]), end(con.pos[3], con.pos[4], con.pos[5]);
				if ((start - m_v3Start).GetSquareNorm() > c_fEndMatchSq && (end - m_v3End).GetSquareNorm() > c_fEndMatchSq)
					continue;
				// con.poly is an index within the tile; joined with the tile's base it forms the
				// full polygon reference. The flags change in place, with no tile rebuilt.
				detour->setPolyFlags(base | dtPolyRef(con.poly), flags);
				++written;
			}
		}
	return written;
}

bool oCDetourOffMeshLink::Intersects(oCBox3 const& box) const
{
	// Only the two ends are tested, borders included. A link from x = -5 to x = 15 across a box
	// from 0 to 10 gives false.
	auto inside = [&](oCVec3 const& p) {
		return p.m_fX >= box.m_v3Min.m_fX && p.m_fX <= box.m_v3Max.m_fX && p.m_fY >= box.m_v3Min.m_fY && p.m_fY <= box.m_v3Max.m_fY &&
			   p.m_fZ >= box.m_v3Min.m_fZ && p.m_fZ <= box.m_v3Max.m_fZ;
	};
	return inside(m_v3Start) || inside(m_v3End);
}

oCColor oCDetourOffMeshLink::GetDebugStateColor(oCDetourNavMeshByTiles const& mesh) const
{
	// Red: an end lies outside the grid. Green: held by this mesh. Purple: it would fit but is not
	// held by this mesh.
	if (!IsInGrid(mesh))
		return oCColor(1.f, 0.f, 0.f);
	return m_pMesh == &mesh ? oCColor(0.f, 1.f, 0.f) : oCColor(0.6f, 0.f, 0.8f);
}

void oCDetourOffMeshLink::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCDetourNavMeshByTiles const& mesh) const
{
	// Uses the mesh being drawn, which need not be the one that holds the link.
	float const radius = m_bUseRadius ? m_fRadius : mesh.GetConfig().GetWalkableRadius();
	oCVec3 const lift(0.f, 0.1f + mesh.m_fDebugHeightOffset, 0.f);
	renderer.DrawCircle(m_v3Start + lift, radius, oCVec3::UnitY, oCImDrawOpt(info.m_oOptions, oCColor(0.6f, 0.8f, 1.f)));
	renderer.DrawCircle(m_v3End + lift, radius, oCVec3::UnitY, oCImDrawOpt(info.m_oOptions, oCColor(0.f, 0.f, 0.55f)));
	oCVec3 const along = m_v3End - m_v3Start;
	float const length = along.GetNorm();
	if (length <= 0.f)
		return;
	// Vertical: its normal is horizontal, across the link.
	oCVec3 normal(-along.m_fZ, 0.f, along.m_fX);
	// A vertical link has no horizontal part, so the normal would be zero and the division below
	// would fail. Otherwise, (3, 0, 4) gives (-4, 0, 3), at a right angle to the link.
	if (normal.GetSquareNorm() <= 0.f)
		normal = oCVec3::UnitX;
	normal = normal * (1.f / normal.GetNorm());
	// Centred midway with half the length as radius, the arc meets both ends: a link 5 long gets
	// radius 2.5.
	renderer.DrawSemicircle((m_v3Start + m_v3End) * 0.5f + lift, length * 0.5f, normal, oCImDrawOpt(info.m_oOptions, GetDebugStateColor(mesh)));
}
