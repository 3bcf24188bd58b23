/*
 * Ties tiled Detour meshes and their tiles to the life of game objects: reading, registration,
 * insertion, building and teardown. A link owns one mesh and enters it in the Detour world of its
 * owner's scene. One object keeps a whole grid of tiles beside its link, another holds a single
 * tile and finds its mesh object through a resolved reference. On registration the mesh comes
 * first, because its grid must be laid out before tiles are linked and then inserted. Teardown
 * takes a tile out of the Detour mesh, then unlinks it, while the mesh still exists.
 */
#include "Detour/Objects/oDetourNavMeshGo.h"

#include "Basis/oGameReport.h"
#include "Detour/Build/oDetourGameCommon.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Serialization/oVector2Serialize.h"

namespace
{
	void oRegisterNavGoClass(oCMetaClass& meta, char const* label, unsigned minor)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		oDetourSetGoMetaClassCategory(meta);
		oSGoClassIcon::Set(meta, oIcons::PathFindingMesh);
	}
} // namespace

// Null when the object is in no scene or its scene has no Detour context, so callers must test the
// result.
oCDetourWorld* oDetourWorldOf(oCGameObject const& object)
{
	oCGameScene const* scene = object.GetScene();
	oCDetourSceneContext* context = scene ? oFindDetourContext(*scene) : nullptr;
	return context ? &context->GrabWorld() : nullptr;
}

// --- the owned mesh --------------------------------------------------------------------------

oCDetourNavMeshGoLink::oCDetourNavMeshGoLink() : m_pMesh(oNew<oCDetourNavMeshByTiles>()) {}

// The order matters: the first two steps still go through m_pMesh, so the mesh is deleted last.
oCDetourNavMeshGoLink::~oCDetourNavMeshGoLink()
{
	Unregister();
	_ReleaseTiles();
	oDelete(m_pMesh);
}

void oCDetourNavMeshGoLink::_ReleaseTiles()
{
	// Tiles of other objects still linked (their objects outlive this one):
	// out of the Detour mesh and unlinked, so none keeps a dangling mesh.
	oCTVector<oCDetourMeshTile*> const linked = m_pMesh->GetTiles();
	// The loop walks a copy of the mesh's tile list, so an unlink that changes the list cannot
	// upset the iteration.
	for (oCDetourMeshTile* tile : linked)
		if (tile)
		{
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(*m_pMesh);
			tile->UnlinkTile(*m_pMesh);
		}
}

// Saving writes the mesh in place. Reading throws the current mesh away and leaves the link
// unregistered, so Register must be called again afterwards.
bool oCDetourNavMeshGoLink::SerializeMesh(oISerializer& s)
{
	if (s.IsSaving())
	{
		// The walk of an aborted read nulls pointers to what the read made:
		// the mesh is then the reader's to destroy, and this link gets an
		// empty one of its own rather than a second owner's pointer.
		bool const ok = s.SerializeOwnedPtr(m_pMesh, nullptr);
		if (!m_pMesh)
			m_pMesh = oNew<oCDetourNavMeshByTiles>();
		return ok;
	}
	Unregister();
	_ReleaseTiles();
	oDelete(m_pMesh);
	// Cleared before the read: if the read fails without setting the pointer, the check below sees
	// null and makes an empty mesh instead of keeping a deleted address.
	m_pMesh = nullptr;
	bool const read = s.SerializeOwnedPtr(m_pMesh, nullptr);
	// Never without a mesh, whatever the file held.
	if (!m_pMesh)
		m_pMesh = oNew<oCDetourNavMeshByTiles>();
	// The result of the read is passed on even when an empty mesh was put in, so the caller still
	// learns of the failure.
	return read;
}

// True means that the stored tiling was accepted, not that a world took the mesh: an owner without
// a Detour world also gets true and a live link.
bool oCDetourNavMeshGoLink::Register(oCGameObject const& owner, oCVec3 const& position)
{
	if (!m_pMesh->InitForLoad(position))
	{
		oReportError("Detour", "navigation mesh '%s' left out: its stored tiling is refused", owner.GetGoName().GetPtr());
		m_bLive = false;
		return false;
	}
	m_bLive = true;
	m_pWorld = oDetourWorldOf(owner);
	if (m_pWorld)
		m_pWorld->RegisterNavMesh(*m_pMesh);
	return true;
}

// May be called again at no cost: the first call clears m_pWorld, and the next one then has no
// world to leave. The destructor relies on this after a normal unregistration.
void oCDetourNavMeshGoLink::Unregister()
{
	if (m_pWorld)
		m_pWorld->UnregisterNavMesh(*m_pMesh);
	m_pWorld = nullptr;
	m_bLive = false;
}

// Scales the local bounds about their centre, each axis on its own. With an axis from 2 to 6 and a
// factor of 1.5, the centre is 4 and the half size 2 becomes 3, which gives 1 to 7.
void oCDetourNavMeshGoLink::Scale(oCVec3 const& factors)
{
	oCBox3 const& local = m_pMesh->GetLocalBounds();
	oCVec3 const centre = local.GetCenter();
	oCVec3 const half = (local.m_v3Max - local.m_v3Min) * 0.5f;
	oCVec3 const scaled(half.m_fX * factors.m_fX, half.m_fY * factors.m_fY, half.m_fZ * factors.m_fZ);
	m_pMesh->SetLocalBounds(oCBox3{centre - scaled, centre + scaled});
}

void oCDetourNavMeshGoLink::GetWorldOBox(oCOBox3& box) const
{
	// The world bounds are already axis-aligned in world space, so the box needs no transform of
	// its own.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_pMesh->GetWorldBounds();
}

void oCDetourNavMeshGoLink::DrawBounds(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCBox3 const& b = m_pMesh->GetWorldBounds();
	oCVec3 const size = b.m_v3Max - b.m_v3Min;
	// A box that is flat or inverted on even one axis is not drawn.
	if (size.m_fX > 0.f && size.m_fY > 0.f && size.m_fZ > 0.f)
		renderer.DrawAABox(b.m_v3Min, b.m_v3Max, oCImDrawOpt());
}

// --- saved state -----------------------------------------------------------------------------

void oCWqNavMeshGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("NavMesh Go state");
	meta.SetIcon(oIcons::PathFinding);
	oREGISTER_ATTRIBUTE(meta, oCWqNavMeshGoState, m_bIsEnabled, 81426);
}
oREGISTER_CLASS(oCWqNavMeshGoState)

bool oCWqNavMeshGoState::Serialize(oISerializer& s) { return oIGoState::Serialize(s) && s.Serialize(m_bIsEnabled, nullptr); }

// --- "Detour nav mesh" -----------------------------------------------------------------------

void oCBasicDetourNavMeshByTilesGo::StaticConstructor(oCMetaClass& meta) { oRegisterNavGoClass(meta, "Detour nav mesh", c_uMinor); }
oREGISTER_CLASS(oCBasicDetourNavMeshByTilesGo)

bool oCBasicDetourNavMeshByTilesGo::Serialize(oISerializer& s)
{
	// The order of the chain is the order in the stream, and the first failure stops it.
	return oCGameObject::Serialize(s) && m_oLink.SerializeMesh(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3WorldPosition, nullptr);
}

void oCBasicDetourNavMeshByTilesGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// The result is not needed here: the link notes a refusal as not live, and the tile objects
	// ask for that before they insert.
	m_oLink.Register(*this, m_v3WorldPosition);
}

void oCBasicDetourNavMeshByTilesGo::OnGameUnregister()
{
	m_oLink.Unregister();
	oCGameObject::OnGameUnregister();
}

oIMetaType const* oCBasicDetourNavMeshByTilesGo::GetGoStateType() const { return oCTRegisterClass<oCWqNavMeshGoState>::MetaClass(); }

void oCBasicDetourNavMeshByTilesGo::SaveGoState(oIGoState& state) const
{
	// The cast holds because GetGoStateType names this same class; the two must change together.
	static_cast<oCWqNavMeshGoState&>(state).m_bIsEnabled = GetMesh().IsEnabled();
}

void oCBasicDetourNavMeshByTilesGo::LoadGoState(oIGoState const& state)
{
	GrabMesh().SetEnabled(static_cast<oCWqNavMeshGoState const&>(state).m_bIsEnabled);
}

void oCBasicDetourNavMeshByTilesGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.HasFlag(c_iDebugDrawFlagId))
		return;
	oCGameObject::DebugDraw(renderer, info);
	m_oLink.DrawBounds(renderer, info);
}

// --- "Detour MultiTile NavMesh" --------------------------------------------------------------

void oCBasicDetourMultiTileNavMeshGo::StaticConstructor(oCMetaClass& meta)
{
	oRegisterNavGoClass(meta, "Detour MultiTile NavMesh", c_uMinor);
}
oREGISTER_CLASS(oCBasicDetourMultiTileNavMeshGo)

oCBasicDetourMultiTileNavMeshGo::~oCBasicDetourMultiTileNavMeshGo()
{
	// Done in the destructor's body, while the tile array and the link's mesh both still exist;
	// members are destroyed only after it.
	m_oLink.Unregister();
	_UnlinkTiles();
}

bool oCBasicDetourMultiTileNavMeshGo::Serialize(oISerializer& s)
{
	// The tiles must let go of the old mesh first, since SerializeMesh deletes it and the array is
	// then read over.
	if (!s.IsSaving())
		_UnlinkTiles();
	if (!oCGameObject::Serialize(s) || !m_oLink.SerializeMesh(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Unused, nullptr) ||
		!oSTSerialize<oCTVector2<oCDetourMeshTile>>::Serialize(s, m_aTiles, nullptr))
		return false;
	// An empty array has no tile record to take a version from, so it counts as current and
	// OnPostLoad has nothing to repair.
	if (!s.IsSaving())
		m_uLoadedTileMinor = m_aTiles.IsEmpty() ? oCDetourMeshTile::c_uMinorVersion : s.GetLoadedClassInfo(oCDetourMeshTile::c_uClassId).GetMinorVersion();
	return true;
}

void oCBasicDetourMultiTileNavMeshGo::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oCGameObject::OnPostLoad(postLoad);
	// Older tile records stored no world box: rebuilds and checks read it.
	if (m_uLoadedTileMinor > c_uTileMinorWithoutBox)
		return;
	for (oCDetourMeshTile& tile : m_aTiles.GrabValues())
		if (tile.IsBuilt())
		{
			oCBox3 box;
			tile.ComputeWorldAABBox(box, GetMesh().GetConfig());
			tile.SetWorldBox(box);
		}
	// Marked as current, so a later call does not work the boxes out again.
	m_uLoadedTileMinor = oCDetourMeshTile::c_uMinorVersion;
}

// Registers the mesh, then links every tile and inserts the built ones. When the world asks for
// unusable meshes to be left out, one refused tile or no inserted tile at all undoes the whole
// registration; otherwise whatever went in stays.
void oCBasicDetourMultiTileNavMeshGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	oCDetourWorld* world = GetDetourWorld();
	bool const judged = world && world->LeavesOutUnusableNavMeshes();
	if (!m_oLink.Register(*this, GetInitialPos()))
	{
		if (judged)
			_LeaveOutUnusable(*world, "its stored tiling is refused");
		return;
	}
	oCDetourNavMeshByTiles& mesh = GrabMesh();
	unsigned inserted = 0, refused = 0;
	for (unsigned x = 0; x < m_aTiles.GetWidth(); ++x)
		for (unsigned z = 0; z < m_aTiles.GetHeight(); ++z)
		{
			oCDetourMeshTile& tile = m_aTiles(x, z);
			tile.LinkTile(mesh);
			// Data can be refused at linking or at insertion below. Only whether the sum is zero
			// matters, so a tile counted at both does no harm.
			refused += tile.IsDataRefused() ? 1u : 0u;
			if (tile.IsBuilt())
			{
				tile.ClearInsertedAfterLoad();
				// A tile built empty (no walkable ground in its cell) holds no data.
				bool const data = tile.GetData().GetData() != nullptr;
				bool const in = tile.InsertInNavMesh(mesh);
				inserted += in ? 1u : 0u;
				// With four built tiles, three inserted and one built empty, refused stays 0 and
				// the mesh is kept. If the fourth had data and failed to go in, refused is 1 and
				// the mesh is left out.
				refused += data && !in ? 1u : 0u;
			}
		}
	if (!judged || (inserted > 0 && refused == 0))
		return;
	// A mesh with holes where its data were refused would send walkers
	// round walls that are not there: the whole mesh goes.
	_UnlinkTiles();
	m_oLink.Unregister();
	_LeaveOutUnusable(*world, refused ? "some of its stored tiles are refused" : "it holds no baked tile");
}

void oCBasicDetourMultiTileNavMeshGo::_LeaveOutUnusable(oCDetourWorld& world, char const* why)
{
	oCTString<char> level;
	oCGameScene const* scene = GetScene();
	if (!scene || !GetLevel() || !scene->GetStreamer().TryGetNameFromLevel(*GetLevel(), level))
		level = oCTStrLiteral<char>("(unnamed)");
	oReportError("Detour", "level '%s': navigation mesh '%s' is left out, %s: the level plays without it", level.GetPtr(),
		GetGoName().GetPtr(), why);
	// Remembering the world lets OnGameUnregister take the count back from the same one, so each
	// +1 is matched by a -1.
	m_pUnusableIn = &world;
	world._CountUnusableNavMesh(1);
}

void oCBasicDetourMultiTileNavMeshGo::OnGameUnregister()
{
	// The tiles go before the link leaves the world, the reverse of the order in OnGameRegister.
	_UnlinkTiles();
	m_oLink.Unregister();
	if (m_pUnusableIn)
		m_pUnusableIn->_CountUnusableNavMesh(-1);
	m_pUnusableIn = nullptr;
	oCGameObject::OnGameUnregister();
}

// Uses the mesh each tile itself points to and passes over tiles without one, so it can run on a
// grid that is partly linked or not linked at all.
void oCBasicDetourMultiTileNavMeshGo::_UnlinkTiles()
{
	for (unsigned x = 0; x < m_aTiles.GetWidth(); ++x)
		for (unsigned z = 0; z < m_aTiles.GetHeight(); ++z)
		{
			oCDetourMeshTile& tile = m_aTiles(x, z);
			oCDetourNavMeshByTiles* mesh = tile.GetMesh();
			if (!mesh)
				continue;
			if (tile.IsInserted())
				tile.RemoveFromNavMesh(*mesh);
			tile.UnlinkTile(*mesh);
		}
}

void oCBasicDetourMultiTileNavMeshGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	if (type != oSGameCheck::PreStart)
		return;
	// A mesh that was left out gets this one entry, and its tile bounds are not checked.
	if (m_pUnusableIn)
	{
		oCTString<char> text;
		text.Print("The navMesh '%s' holds nothing to walk on (no baked tile, or stored tiles refused): the level plays without it!",
			GetGoName().GetPtr());
		if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Error, text, 0, this))
			entry->SetCategory(oGameReportCategories::LevelDesign);
		return;
	}
	oCBox3 const& bounds = GetMesh().GetWorldBounds();
	oCVec3 const tolerance(c_fBoundsTolerance, c_fBoundsTolerance, c_fBoundsTolerance);
	// The bounds are widened by the tolerance on every side, and a tile that just touches the
	// widened edge still counts as inside.
	oCVec3 const lo = bounds.m_v3Min - tolerance, hi = bounds.m_v3Max + tolerance;
	// An unbuilt tile has no box of its own: its cell lies in the grid.
	for (oCDetourMeshTile const& tile : m_aTiles.GetValues())
	{
		if (!tile.IsBuilt())
			continue;
		oCBox3 const& b = tile.GetWorldBox();
		bool const inside = b.m_v3Min.m_fX >= lo.m_fX && b.m_v3Min.m_fY >= lo.m_fY && b.m_v3Min.m_fZ >= lo.m_fZ && b.m_v3Max.m_fX <= hi.m_fX &&
							b.m_v3Max.m_fY <= hi.m_fY && b.m_v3Max.m_fZ <= hi.m_fZ;
		if (inside)
			continue;
		oCTString<char> text;
		text.Print("The bounds of the navMesh '%s' must contain all the tiles of this navMesh!", GetGoName().GetPtr());
		if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Error, text, 0, this))
			entry->SetCategory(oGameReportCategories::LevelDesign);
		// The first tile outside is enough: the message names the mesh, not the tile, so more
		// entries would only repeat it.
		return;
	}
}

void oCBasicDetourMultiTileNavMeshGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.HasFlag(oCBasicDetourNavMeshByTilesGo::c_iDebugDrawFlagId))
		return;
	oCGameObject::DebugDraw(renderer, info);
	m_oLink.DrawBounds(renderer, info);
}

// Lays out the grid and makes the tile array match it. If the mesh cannot lay a grid, the array is
// left as it was. With an unchanged size, tiles that are already linked are kept.
bool oCBasicDetourMultiTileNavMeshGo::_BuildGrid()
{
	oCDetourNavMeshByTiles& mesh = GrabMesh();
	if (!mesh.BuildGrid())
		return false;
	unsigned const w = unsigned(mesh.GetTileCountX()), h = unsigned(mesh.GetTileCountZ());
	if (w != m_aTiles.GetWidth() || h != m_aTiles.GetHeight())
	{
		// No tile is inserted (the grid was laid): the old ones just go.
		_UnlinkTiles();
		// Built tiles are destroyed before the resize, while each can still be reached. Going from
		// 3 x 2 to 4 x 2 drops the old contents, and all 8 tiles are then indexed and linked
		// below.
		for (oCDetourMeshTile& tile : m_aTiles.GrabValues())
			if (tile.IsBuilt())
				tile.DestroyTile(mesh);
		m_aTiles.Resize(w, h);
	}
	for (unsigned x = 0; x < w; ++x)
		for (unsigned z = 0; z < h; ++z)
		{
			oCDetourMeshTile& tile = m_aTiles(x, z);
			if (tile.GetMesh())
				continue;
			// The index is set first, so the tile already knows its cell when it is linked.
			tile.SetIndex(oCInt2(int(x), int(z)));
			tile.LinkTile(mesh);
		}
	return true;
}

void oCBasicDetourMultiTileNavMeshGo::BuildAllTiles()
{
	if (oCGameScene* scene = GetScene())
		if (oIPhysicWorld* physics = scene->GetPhysicWorld())
		{
			// The physics world is advanced by one step of 1/60 s before any tile is built;
			// without a scene or a physics world this is skipped.
			oSTime step;
			step.Increment(1.f / 60.f);
			physics->Update(step);
		}
	oCDetourNavMeshByTiles& mesh = GrabMesh();
	// A valid grid is kept with its built tiles. If a new one cannot be laid, nothing is built.
	if (!mesh.IsGridValid() && !_BuildGrid())
		return;
	for (unsigned x = 0; x < m_aTiles.GetWidth(); ++x)
		for (unsigned z = 0; z < m_aTiles.GetHeight(); ++z)
		{
			oCDetourMeshTile& tile = m_aTiles(x, z);
			// Only missing tiles are built; to build everything anew, RemoveAllTiles has to come
			// first.
			if (tile.IsBuilt())
				continue;
			tile.BuildTile(mesh, oCDetourNavMeshBuildInfo{});
			if (tile.GetData().GetData())
				tile.InsertInNavMesh(mesh);
		}
}

void oCBasicDetourMultiTileNavMeshGo::RemoveAllTiles()
{
	oCDetourNavMeshByTiles& mesh = GrabMesh();
	for (oCDetourMeshTile& tile : m_aTiles.GrabValues())
		if (tile.IsBuilt())
		{
			if (tile.IsInserted())
				tile.RemoveFromNavMesh(mesh);
			tile.DestroyTile(mesh);
		}
	// The grid is laid again only now, when no built tile is left in the Detour mesh.
	_BuildGrid();
}

// --- "Detour tile" ---------------------------------------------------------------------------

void oCBasicDetourMeshTileGo::StaticConstructor(oCMetaClass& meta) { oRegisterNavGoClass(meta, "Detour tile", c_uMinor); }
oREGISTER_CLASS(oCBasicDetourMeshTileGo)

oCBasicDetourMeshTileGo::~oCBasicDetourMeshTileGo() { _Leave(); }

bool oCBasicDetourMeshTileGo::Serialize(oISerializer& s)
{
	// The tile leaves its present mesh before its record is read over, while its link and inserted
	// state still describe that mesh.
	if (!s.IsSaving())
		_Leave();
	if (!oCPosRotGo::Serialize(s) || !m_oMeshGo.Serialize(s, nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oTile), nullptr))
		return false;
	if (!s.IsSaving())
		m_uLoadedTileMinor = s.GetLoadedClassInfo(oCDetourMeshTile::c_uClassId).GetMinorVersion();
	return true;
}

void oCBasicDetourMeshTileGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// The stored inserted switch named the Detour mesh of the saving program.
	m_oTile.ClearInsertedAfterLoad();
	// The mesh object may not be registered yet. The reference then stays unresolved, _Link does
	// nothing, and OnPostGameRegister tries again.
	m_oMeshGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	_Link();
}

void oCBasicDetourMeshTileGo::_Link()
{
	oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get();
	if (!meshGo)
		return;
	oCDetourNavMeshByTiles& mesh = meshGo->GrabMesh();
	// Older records stored no world box; the cell gives it.
	if (m_uLoadedTileMinor <= oCBasicDetourMultiTileNavMeshGo::c_uTileMinorWithoutBox && m_oTile.IsBuilt())
	{
		oCBox3 box;
		m_oTile.ComputeWorldAABBox(box, mesh.GetConfig());
		m_oTile.SetWorldBox(box);
		// _Link runs a second time from OnPostGameRegister; this keeps the box from being computed
		// twice.
		m_uLoadedTileMinor = oCDetourMeshTile::c_uMinorVersion;
	}
	// Again after the mesh object registered: its grid is laid out then.
	m_oTile.LinkTile(mesh);
}

void oCBasicDetourMeshTileGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	// Every object of the level is in now: a mesh object registered after
	// this one is found and its grid exists.
	m_oMeshGo.SceneChanged();
	if (m_oMeshGo.Get())
	{
		_Link();
		InsertTile();
		return;
	}
	// A tile that names no mesh object is left alone without a report; only a name that leads
	// nowhere is an error.
	if (m_oMeshGo.GetTargetName().IsNotEmpty())
		oReportError("Detour", "oCBasicDetourMeshTileGo::OnPostGameRegister MESH Not found '%s'", m_oMeshGo.GetTargetName().GetPtr());
}

void oCBasicDetourMeshTileGo::InsertTile()
{
	oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get();
	// A mesh left out has no Detour mesh: inserting would drop the data.
	if (!meshGo || !meshGo->IsMeshLive() || !m_oTile.IsBuilt() || m_oTile.IsInserted())
		return;
	m_oTile.ClearInsertedAfterLoad();
	m_oTile.InsertInNavMesh(meshGo->GrabMesh());
}

void oCBasicDetourMeshTileGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	_Leave();
	// Given up last, after the tile has left the mesh.
	m_oMeshGo.Unresolve();
}

// Goes by the tile's own mesh pointer rather than m_oMeshGo, so it does not depend on the
// reference being resolved. A tile without a mesh needs nothing, which lets the destructor call
// this after an unregistration.
void oCBasicDetourMeshTileGo::_Leave()
{
	oCDetourNavMeshByTiles* mesh = m_oTile.GetMesh();
	if (!mesh)
		return;
	if (m_oTile.IsInserted())
		m_oTile.RemoveFromNavMesh(*mesh);
	m_oTile.UnlinkTile(*mesh);
}

void oCBasicDetourMeshTileGo::BuildShortName(oCTString<char>& out) const
{
	oCBasicDetourNavMeshByTilesGo const* meshGo = m_oMeshGo.Get();
	if (!meshGo)
		return;
	oCTString<char> text;
	// Index (3, 5) and build stamp 2 on a mesh object named Yard append "Yard Tile 3.5  v2". The
	// text is added to what out already holds.
	text.Print("%s Tile %d.%d  v%d", meshGo->GetGoName().GetPtr(), m_oTile.GetIndex().m_iX, m_oTile.GetIndex().m_iY, m_oTile.GetBuildStamp());
	out += text;
}

void oCBasicDetourMeshTileGo::GetWorldOBox(oCOBox3& box) const
{
	oCBasicDetourNavMeshByTilesGo const* meshGo = m_oMeshGo.Get();
	// Without a mesh object the box is left untouched, so the caller has to give it a value
	// beforehand.
	if (!meshGo)
		return;
	box.m_m4Transform = oCMatrix4::Identity;
	m_oTile.ComputeWorldAABBox(box.m_b3Box, meshGo->GetMesh().GetConfig());
}

void oCBasicDetourMeshTileGo::Ui_BuildTile()
{
	oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get();
	if (!meshGo)
	{
		// Without a mesh there is no configuration to build from, so the tile counts as not built.
		m_oTile._SetBuilt(false);
		return;
	}
	m_oTile.BuildTile(meshGo->GrabMesh(), oCDetourNavMeshBuildInfo{});
}

void oCBasicDetourMeshTileGo::Ui_DestroyTile()
{
	if (oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get())
		m_oTile.DestroyTile(meshGo->GrabMesh());
}

void oCBasicDetourMeshTileGo::Ui_InsertTile()
{
	// A mesh left out has no Detour mesh: a refused insertion drops the data.
	if (oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get(); meshGo && meshGo->IsMeshLive())
		m_oTile.InsertInNavMesh(meshGo->GrabMesh());
}

void oCBasicDetourMeshTileGo::Ui_RemoveTile()
{
	if (oCBasicDetourNavMeshByTilesGo* meshGo = m_oMeshGo.Get())
		m_oTile.RemoveFromNavMesh(meshGo->GrabMesh());
}

// True only when the tile exceeds the limit: 300 polygons against 256 give true, 256 against 256
// false. False also comes back without a mesh object, and then neither output is written.
bool oCBasicDetourMeshTileGo::VerifyPolyMax(int& maximum, int& count) const
{
	oCBasicDetourNavMeshByTilesGo const* meshGo = m_oMeshGo.Get();
	if (!meshGo)
		return false;
	maximum = meshGo->GetMesh().GetPolysPerTile();
	count = int(m_oTile.GetPolyNumber());
	return count > maximum;
}

oCInt2 oCBasicDetourMeshTileGo::Ui_GetGridMaxInTile() const
{
	oCBasicDetourNavMeshByTilesGo const* meshGo = m_oMeshGo.Get();
	// These are tile counts, not the last index: a 4 x 3 grid gives (4, 3), while its last tile is
	// (3, 2). No mesh object gives (0, 0).
	return meshGo ? oCInt2(meshGo->GetMesh().GetTileCountX(), meshGo->GetMesh().GetTileCountZ()) : oCInt2(0, 0);
}
