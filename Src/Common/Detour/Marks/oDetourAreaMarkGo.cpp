/*
 * Binds an area mark to a level object and rewrites the area flags of the polygons under it.
 * Registration computes the mark's box from the owner's placement, enters the mark in the scene's
 * navigation world and listens for finished rebuilds, after which the last applied direction,
 * plain or inverted, is written again. Moves update the box, and outside play they may also
 * invalidate tiles. The level object adds script calls to apply, invert or toggle the flags, and
 * saves only the direction, from which the flags are written again on loading.
 */
#include "Detour/Marks/oDetourAreaMarkGo.h"

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Detour/Build/oDetourGameCommon.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- component ---------------------------------------------------------------------------------

void oCDetourAreaMarkGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Detour area mark");
	meta.SetIcon(oIcons::PathFindingArea);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_bDrawMark, 38000001);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_bDrawInflatedArea, 38000002);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_bRebuildTilesOnChange, 38000003);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_bInsideOnly, 38000004);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_bFilledDebugPass, 38000005);
	oREGISTER_ATTRIBUTE(meta, oCDetourAreaMarkGoCpt, m_fFilledPassAlpha, 38000006);
}
oREGISTER_CLASS(oCDetourAreaMarkGoCpt)

oCDetourAreaMarkGoCpt::~oCDetourAreaMarkGoCpt()
{
	// The world holds the mark and a callback to this component, so both must be withdrawn before
	// the members go.
	if (IsGameRegistered())
		OnGameUnregister();
}

bool oCDetourAreaMarkGoCpt::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !m_oMark.Serialize(s, nullptr))
		return false;
	// The mark carries its own version; this minor covers only the component's fields that follow
	// it.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (m >= 1 && !oSTSerialize<oCBox3>::Serialize(s, m_b3LocalBounds, nullptr))
		return false;
	if (m >= 9 && !oSTSerialize<oCMatrix4>::Serialize(s, m_m4Transform, nullptr))
		return false;
	// Takes values that some minors stored and nothing uses now; they must still be read to reach
	// the fields behind them.
	bool dropped = false;
	if (m == 8 && !s.Serialize(dropped, nullptr))
		return false;
	if (m >= 1 && !s.Serialize(m_bRebuildTilesOnChange, nullptr))
		return false;
	// Up to minor 6 the editor switches were stored, in file order and not in array order. A file
	// of minor 2 passes the first three tests and fills slots 0, 2 and 1; minor 3 adds slots 3 and
	// 4.
	if (m <= 6)
	{
		// Bounds and priority editable (1), inflate editable (2), the last two (3).
		unsigned const from[5] = {1, 1, 2, 3, 3};
		unsigned const slot[5] = {0, 2, 1, 3, 4};
		for (unsigned i = 0; i < 5; ++i)
			if (m >= from[i] && !s.Serialize(m_abEditorSwitches[slot[i]], nullptr))
				return false;
	}
	if (m >= 4 && m <= 8 && !s.Serialize(dropped, nullptr))
		return false;
	// Each of these fields came with its own minor; an older file leaves the member as it was and
	// still succeeds.
	return (m < 4 || s.Serialize(m_bDrawMark, nullptr)) && (m < 5 || s.Serialize(m_bInsideOnly, nullptr)) &&
		   (m < 6 || s.Serialize(m_bDrawInflatedArea, nullptr));
}

void oCDetourAreaMarkGoCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	oCGameScene* scene = GetScene();
	// Without a scene or a context the component still registers, but GetDtWorld returns null and
	// the flag calls do nothing.
	m_pContext = scene ? oFindDetourContext(*scene) : nullptr;
	if (m_bFollowGoTransform)
		_SubscribeTransform(true);
	// The matrix is set before the bounds, and both before the box is tested and registered, so
	// the world never receives a stale box from here.
	_UpdateTransform(true);
	_UpdateMarkAreaBounds();
	m_bInvertedApplied = false;
	if (oCGameObject* owner = GetOwnerGo())
	{
		// The name is set ahead of the box test because the error below prints it.
		m_oMark.SetOwner(owner, owner->GetTvFolderName(), owner->GetGoName(), " [GO]");
	}
	// A mark left out here is in no list, and the counting, changing and checking methods use that
	// to ignore it.
	if (!m_oMark.HasUsableBox())
	{
		oReportError("Detour", "area mark '%.*s' left out: its box covers nothing", int(m_oMark.m_sName.GetLength()), m_oMark.m_sName.GetPtr());
		return;
	}
	if (m_pContext)
	{
		m_pContext->GrabWorld().RegisterAreaMark(m_oMark);
		// Tile builds apply the mark's plain value, so without this callback a rebuild would undo
		// an inverted state.
		m_pContext->GrabWorld().m_oRebuildFinished.Add(this, &oCDetourAreaMarkGoCpt::_ForceUpdateFlagsInAreaBounds);
		m_bRebuildSubscribed = true;
	}
}

void oCDetourAreaMarkGoCpt::OnGameUnregister()
{
	m_oMark.ClearOwner();
	_SubscribeTransform(false);
	if (m_pContext)
	{
		// The callback was added only if registration got past the box test, so it is removed only
		// then.
		if (m_bRebuildSubscribed)
			m_pContext->GrabWorld().m_oRebuildFinished.Remove(this, &oCDetourAreaMarkGoCpt::_ForceUpdateFlagsInAreaBounds);
		m_pContext->GrabWorld().UnregisterAreaMark(m_oMark);
	}
	m_bRebuildSubscribed = false;
	// Cleared after its last use; from here on GetDtWorld returns null.
	m_pContext = nullptr;
	oCGoComponent::OnGameUnregister();
}

void oCDetourAreaMarkGoCpt::_SubscribeTransform(bool add)
{
	// Lets registration, unregistration and SetFollowGoTransform call this in any order without
	// doubling or losing the callbacks.
	if (add == m_bSubscribed)
		return;
	_RegisterGoTransformChangedCallbacks(oCTCall1<unsigned int>(this, &oCDetourAreaMarkGoCpt::_GoInitTransformChanged),
		oCTCall1<unsigned int>(this, &oCDetourAreaMarkGoCpt::_GoCurTransformChanged), add);
	m_bSubscribed = add;
}

// The matrix carries the placement only when rotation is followed. Otherwise it is the identity
// and _UpdateMarkAreaBounds moves the box instead, so the position is never applied twice.
void oCDetourAreaMarkGoCpt::_UpdateTransform(bool initial)
{
	oCGameObject const* owner = GetOwnerGo();
	if (!m_bFollowGoRotate || !owner)
	{
		m_m4Transform.SetIdentity();
		return;
	}
	m_m4Transform.SetPlacement(initial ? owner->GetInitialRot() : owner->GetRot(), oCVec3(1.f), initial ? owner->GetInitialPos() : owner->GetPos());
}

// With rotation the box stays local under the matrix. Without it the box is shifted: local bounds
// (-1, 0, -1) to (1, 2, 1) and an owner at (10, 0, 5) give (9, 0, 4) to (11, 2, 6).
void oCDetourAreaMarkGoCpt::_UpdateMarkAreaBounds()
{
	// Points at this component's own matrix, which lives as long as the mark. As it is not the
	// shared identity, the mark counts as a polygon even when unrotated.
	m_oMark.m_pTransform = &m_m4Transform;
	if (m_bFollowGoRotate)
	{
		m_oMark.m_b3Box = m_b3LocalBounds;
		return;
	}
	oCGameObject const* owner = GetOwnerGo();
	oCGameScene const* scene = GetScene();
	// In play the owner's current position counts, before the start its initial one; with no owner
	// the local bounds are used as world bounds.
	oCVec3 const at = !owner ? oCVec3(0.f) : scene && scene->IsStarted() ? owner->GetPos()
																		 : owner->GetInitialPos();
	m_oMark.m_b3Box = oCBox3{m_b3LocalBounds.m_v3Min + at, m_b3LocalBounds.m_v3Max + at};
}

void oCDetourAreaMarkGoCpt::_Replace()
{
	oCBox3 old;
	// The old bounds are taken before anything moves, so that the tiles the mark leaves are
	// invalidated along with those it enters.
	m_oMark.ComputeWorldBounds(old);
	_UpdateTransform(true);
	_UpdateMarkAreaBounds();
	// During play a move only moves the box: rebuilding is an editor's tool.
	if (IsAuthorizedRebuildNavmesh())
		RebuildTilesFromBoundsChange(old);
}

void oCDetourAreaMarkGoCpt::_GoInitTransformChanged(unsigned) { _Replace(); }

// Follows the current placement without invalidating tiles or writing flags; polygons changed
// earlier keep their flags until the next apply or rebuild.
void oCDetourAreaMarkGoCpt::_GoCurTransformChanged(unsigned)
{
	_UpdateTransform(false);
	_UpdateMarkAreaBounds();
}

void oCDetourAreaMarkGoCpt::SetFollowGoTransform(bool follow)
{
	m_bFollowGoTransform = follow;
	// Before registration the choice is only recorded, and OnGameRegister subscribes by it.
	if (IsGameRegistered())
		_SubscribeTransform(follow);
}

void oCDetourAreaMarkGoCpt::SetFollowGoRotate(bool follow)
{
	if (follow == m_bFollowGoRotate)
		return;
	m_bFollowGoRotate = follow;
	// The switch moves the placement between box and matrix, so both have to be computed again
	// together.
	if (IsGameRegistered())
		_Replace();
}

void oCDetourAreaMarkGoCpt::SetLocalBounds(oCBox3 const& bounds, bool rebuild)
{
	oCBox3 old;
	// The matrix does not depend on the local bounds, so only the box is updated; the old extent
	// is kept for the rebuild.
	m_oMark.ComputeWorldBounds(old);
	m_b3LocalBounds = bounds;
	_UpdateMarkAreaBounds();
	if (rebuild && IsAuthorizedRebuildNavmesh())
		RebuildTilesFromBoundsChange(old);
}

void oCDetourAreaMarkGoCpt::_SetPriority(int priority, bool rebuild)
{
	m_oMark.m_iPriority = priority;
	// The world keeps its marks sorted by priority, so a registered mark is taken out and entered
	// again to find its new place. A mark that was left out stays out.
	if (m_pContext && m_oMark.IsInList())
	{
		m_pContext->GrabWorld().UnregisterAreaMark(m_oMark);
		m_pContext->GrabWorld().RegisterAreaMark(m_oMark);
	}
	if (rebuild && m_bRebuildTilesOnChange)
	{
		oCBox3 box;
		m_oMark.ComputeWorldBounds(box);
		RebuildTilesWithBounds(box.m_v3Min, box.m_v3Max);
	}
}

// Invalidates one box around both extents: a move from x 0 to 2 to x 5 to 7 covers 0 to 7,
// including the tiles in between.
void oCDetourAreaMarkGoCpt::RebuildTilesFromBoundsChange(oCBox3 const& oldBounds)
{
	oCBox3 now;
	m_oMark.ComputeWorldBounds(now);
	RebuildTilesWithBounds(oCVec3::Min(oldBounds.m_v3Min, now.m_v3Min), oCVec3::Max(oldBounds.m_v3Max, now.m_v3Max));
}

void oCDetourAreaMarkGoCpt::RebuildTilesWithBounds(oCVec3 const& min, oCVec3 const& max)
{
	if (oCDetourWorld* world = GetDtWorld())
		world->InvalidateTilesWithinBounds(min, max);
}

// Needs the rebuild switch and a scene that has not started; with no scene at all the switch alone
// decides.
bool oCDetourAreaMarkGoCpt::IsAuthorizedRebuildNavmesh() const
{
	oCGameScene const* scene = GetScene();
	return m_bRebuildTilesOnChange && !(scene && scene->IsStarted());
}

oCDetourWorld* oCDetourAreaMarkGoCpt::GetDtWorld() const { return m_pContext ? &m_pContext->GrabWorld() : nullptr; }

// Returns false with a count of 0 when there is no world or the mark is not registered, so a
// caller can tell that from an empty area.
bool oCDetourAreaMarkGoCpt::CountPolygonsInBounds(unsigned& count, bool insideOnly) const
{
	count = 0;
	oCDetourWorld const* world = GetDtWorld();
	if (!world || !m_oMark.IsInList())
		return false;
	oCDetourAreaParams params;
	params.m_bInsideOnly = insideOnly;
	params.m_bIncludeDisabled = false;
	params.m_bInflate = m_oMark.m_bInflate;
	// A rotated mark is passed as an oriented box, since its world bounds would take in too much:
	// a 2 by 2 box turned by 45 degrees has bounds about 2.83 wide.
	if (m_bFollowGoRotate)
	{
		oCOBox3 box;
		m_oMark.ComputeOBox(box);
		return world->CountPolygonsInBounds(box, params, count);
	}
	oCBox3 box;
	m_oMark.ComputeWorldBounds(box);
	return world->CountPolygonsInBounds(box, params, count);
}

// The common end of every flag change here; it picks the same box shape as CountPolygonsInBounds,
// so both address the same area.
void oCDetourAreaMarkGoCpt::_Change(oCDetourChangeAreaFlagsParams const& params)
{
	oCDetourWorld* world = GetDtWorld();
	// A mark left out (its box covers nothing) changes nothing.
	if (!world || !m_oMark.IsInList())
		return;
	if (m_bFollowGoRotate)
	{
		oCOBox3 box;
		m_oMark.ComputeOBox(box);
		world->ChangeAreaFlagsInBounds(box, params);
		return;
	}
	oCBox3 box;
	m_oMark.ComputeWorldBounds(box);
	world->ChangeAreaFlagsInBounds(box, params);
}

void oCDetourAreaMarkGoCpt::ChangeAreaFlagsInBounds(unsigned char value, unsigned char mask, bool includeDisabled)
{
	// c_uMarkMask is a marker for the mark's own mask; other masks are used as given. With value 0
	// and mask 1 a polygon holding flags 3 ends with 2.
	oCDetourChangeAreaFlagsParams params(value, mask == c_uMarkMask ? m_oMark.m_oMask.GetFlags() : mask);
	params.m_bInsideOnly = m_bInsideOnly;
	params.m_bIncludeDisabled = includeDisabled;
	params.m_bInflate = m_oMark.m_bInflate;
	_Change(params);
}

void oCDetourAreaMarkGoCpt::ApplyAreaFlagsInBounds(unsigned char mask, bool includeDisabled)
{
	// The direction is noted even if no world takes the change, because the rebuild callback
	// decides by it.
	m_bInvertedApplied = false;
	// The caller's mask is cut down to the bits of the mark's own: 3 against an own mask of 1
	// gives 1.
	ChangeAreaFlagsInBounds(m_oMark.m_oValue.GetFlags(), uint8_t(mask & m_oMark.m_oMask.GetFlags()), includeDisabled);
}

// Writes the opposite of each flag under the mask and leaves the rest alone. For value 0 and mask
// 1 the plain form clears flag 0 and this one sets it.
void oCDetourAreaMarkGoCpt::ApplyAreaInvertedFlagsInBounds(unsigned char mask, bool includeDisabled)
{
	m_bInvertedApplied = true;
	ChangeAreaFlagsInBounds(uint8_t(~m_oMark.m_oValue.GetFlags() & oCDetourFlagSet::c_uAllFlags), uint8_t(mask & m_oMark.m_oMask.GetFlags()),
		includeDisabled);
}

// Repeats the last direction with the mark's own value and mask. A different value given straight
// to ChangeAreaFlagsInBounds is not remembered and does not come back after a rebuild.
void oCDetourAreaMarkGoCpt::_ForceUpdateFlagsInAreaBounds(bool)
{
	if (m_bInvertedApplied)
		ApplyAreaInvertedFlagsInBounds(c_uMarkMask, false);
	else
		ChangeAreaFlagsInBounds(m_oMark.m_oValue.GetFlags(), m_oMark.m_oMask.GetFlags(), false);
}

// Tests whether the plain or the inverted write would leave some polygon under the mark with flags
// 0. It only reads flags, and stops at the first such polygon.
bool oCDetourAreaMarkGoCpt::LeavesPolygonsWithoutFlags() const
{
	oCDetourWorld const* world = GetDtWorld();
	if (!world || !m_oMark.IsInList())
		return false;
	// All three are cut to the mask first, because a write can only set bits the mask covers.
	uint8_t const mask = m_oMark.m_oMask.GetFlags() & oCDetourFlagSet::c_uAllFlags;
	uint8_t const value = m_oMark.m_oValue.GetFlags() & mask;
	uint8_t const inverse = uint8_t(~m_oMark.m_oValue.GetFlags() & mask);
	// A full-mask mark acts in tile builds only.
	if (oDetourIsFullMaskAndAllFlagsNull(m_oMark.m_oMask.GetFlags(), m_oMark.m_oValue.GetFlags()))
		return false;
	unsigned refs[oCDetourNavMeshByTiles::c_uMaxChangedPolys];
	for (oCDetourNavMeshByTiles const* mesh = world->GetNavMeshes().GetFirst(); mesh; mesh = mesh->GetNext())
	{
		if (!mesh->IsEnabled())
			continue;
		unsigned count = 0;
		bool found = false;
		if (m_bFollowGoRotate)
		{
			oCOBox3 box;
			m_oMark.ComputeOBox(box);
			found = mesh->FindPolyRefsInBounds(box, m_bInsideOnly, m_oMark.m_bInflate, refs, oCDetourNavMeshByTiles::c_uMaxChangedPolys, count);
		}
		else
		{
			oCBox3 box;
			m_oMark.ComputeWorldBounds(box);
			found = mesh->FindPolyRefsInBounds(box, m_bInsideOnly, m_oMark.m_bInflate, refs, oCDetourNavMeshByTiles::c_uMaxChangedPolys, count);
		}
		// A mesh whose search failed is skipped and does not count as a finding.
		for (unsigned i = 0; found && i < count; ++i)
		{
			unsigned char flags = 0;
			if (!mesh->FindFlagsFromPolyRef(refs[i], flags))
				continue;
			// These are the flags a write leaves alone. With mask 1 and value 0, a polygon with
			// flags 1 keeps 0 and the plain write empties it; one with flags 3 keeps 2 and passes
			// in both directions.
			uint8_t const kept = uint8_t(flags & ~mask & oCDetourFlagSet::c_uAllFlags);
			if ((kept | value) == 0 || (kept | inverse) == 0)
				return true;
		}
	}
	return false;
}

void oCDetourAreaMarkGoCpt::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGoComponent::GameCheck(type, report);
	// The type is tested first, so the search through the meshes runs only for the pre-start
	// check.
	if (type != oSGameCheck::PreStart || !LeavesPolygonsWithoutFlags())
		return;
	oCTString<char> text;
	oStringBlindFormat(text, oCTStr<char>("Area mark '{}' leaves polygons with no flags: no later change finds them again."), m_oMark.m_sName);
	oIGameAtom const* owner = GetOwnerGo();
	report.AddEntry(oSGameReportLevel::Warn, text, 0, owner ? owner : this)->SetCategory(oGameReportCategories::LevelDesign);
}

void oCDetourAreaMarkGoCpt::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.HasFlag(c_iDebugDrawFlagId))
		return;
	_DebugDrawMarkArea(renderer, info.m_oOptions);
	if (!m_bFilledDebugPass)
		return;
	// The outline pass has already used the caller's options; the filled pass works on a changed
	// copy of them.
	_DebugDrawMarkArea(renderer, oCDetourAreaMarkBase::FilledPassOptions(info.m_oOptions, m_fFilledPassAlpha));
}

void oCDetourAreaMarkGoCpt::_DebugDrawMarkArea(oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	if (m_bDrawMark)
		m_oMark.DebugDraw(renderer, options);
	oCGameObject const* owner = GetOwnerGo();
	oCDetourWorld const* world = GetDtWorld();
	oCVec3 const size = m_oMark.m_b3Box.m_v3Max - m_oMark.m_b3Box.m_v3Min;
	// The inflated box needs a mesh for its margin and an owner to find that mesh by. A box with a
	// negative extent is inside out and gives no size to search with.
	if (!m_oMark.m_bInflate || !m_bDrawInflatedArea || !owner || !world || size.m_fX < 0.f || size.m_fY < 0.f || size.m_fZ < 0.f)
		return;
	oCDetourNavMeshByTiles const* mesh = world->GetNavMeshesWithPos(owner->GetPos(), size * 0.5f, false);
	if (!mesh)
		return;
	// The margin comes from the mesh found around the owner, so the drawn size follows that mesh's
	// configuration.
	float const margin = mesh->GetConfig().GetWalkableRadius() + mesh->GetConfig().GetProbeCellWidth();
	oCBox3 const grown{m_oMark.m_b3Box.m_v3Min - oCVec3(margin), m_oMark.m_b3Box.m_v3Max + oCVec3(margin)};
	renderer.DrawOBox(grown, *m_oMark.m_pTransform, oCImDrawOpt(options, oCColor(0.55f, 0.35f, 0.15f, options.m_oColor.m_fA)));
}

// --- saved state -------------------------------------------------------------------------------

void oCBasicDetourAreaMarkGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel("Basic Detour Area Mark state");
	// The direction is the whole saved state; the flags follow from it and the mark's value and
	// mask.
	oREGISTER_ATTRIBUTE(meta, oCBasicDetourAreaMarkGoState, m_bInverted, 219050993);
}
oREGISTER_CLASS(oCBasicDetourAreaMarkGoState)

bool oCBasicDetourAreaMarkGoState::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_bInverted, nullptr); }

// --- level object ------------------------------------------------------------------------------

void oCBasicDetourAreaMarkGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Basic detour area mark");
	oDetourSetGoMetaClassCategory(meta);
	oSGoClassIcon::Set(meta, oIcons::PathFindingArea);
	oREGISTER_ATTRIBUTE(meta, oCBasicDetourAreaMarkGo, m_bFollowRotation, 218988659);
	oREGISTER_METHOD(meta, oCBasicDetourAreaMarkGo, Sc_ApplyFlags, 218988656);
	oREGISTER_METHOD(meta, oCBasicDetourAreaMarkGo, Sc_ApplyInvertedFlags, 218988657);
	oREGISTER_METHOD(meta, oCBasicDetourAreaMarkGo, Sc_ToggleFlags, 218988658);
}
oREGISTER_CLASS(oCBasicDetourAreaMarkGo)

oCBasicDetourAreaMarkGo::oCBasicDetourAreaMarkGo()
{
	AddExistingComponent(m_oCpt, oCTStr<char>());
	// The component is not registered yet, so this only records the choice; the subscription is
	// made when it registers.
	m_oCpt.SetFollowGoTransform(true);
	for (bool& on : m_oCpt.m_abEditorSwitches)
		on = true;
}

bool oCBasicDetourAreaMarkGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oCpt), nullptr))
		return false;
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (m >= 3 && !s.Serialize(m_bFollowRotation, nullptr))
		return false;
	// Only minor 1 stored a box here. It is read to keep the stream in step and then discarded.
	oCBox3 dropped;
	return m != 1 || oSTSerialize<oCBox3>::Serialize(s, dropped, nullptr);
}

void oCBasicDetourAreaMarkGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// The stored switch is handed to the component at each registration and taken back in
	// OnGameUnregister.
	if (m_bFollowRotation)
		m_oCpt.SetFollowGoRotate(true);
	// A state loaded before this registration no longer counts, so GameStart begins with the plain
	// flags unless LoadGoState runs again.
	m_bSavedStateLoaded = false;
}

void oCBasicDetourAreaMarkGo::OnGameUnregister()
{
	if (m_bFollowRotation)
		m_oCpt.SetFollowGoRotate(false);
	m_bSavedStateLoaded = false;
	oCPosRotGo::OnGameUnregister();
}

void oCBasicDetourAreaMarkGo::GameStart()
{
	oCPosRotGo::GameStart();
	_ResetFlags();
}

void oCBasicDetourAreaMarkGo::GameStop() { oCPosRotGo::GameStop(); }

// A loaded direction takes precedence over the plain default. As the loaded mark stays set until
// the object is registered or unregistered, GameStart gives the same result whether it runs before
// or after loading.
void oCBasicDetourAreaMarkGo::_ResetFlags()
{
	m_bInverted = m_bSavedStateLoaded ? m_bLoadedInverted : false;
	if (m_bInverted)
		m_oCpt.ApplyAreaInvertedFlagsInBounds(oCDetourAreaMarkGoCpt::c_uMarkMask, false);
	else
		m_oCpt.ApplyAreaFlagsInBounds(oCDetourAreaMarkGoCpt::c_uMarkMask, false);
}

void oCBasicDetourAreaMarkGo::Sc_ApplyFlags()
{
	// This copy of the direction is what toggling and saving read; the component keeps its own for
	// rewriting after a rebuild.
	m_bInverted = false;
	m_oCpt.ApplyAreaFlagsInBounds(oCDetourAreaMarkGoCpt::c_uMarkMask, false);
}

void oCBasicDetourAreaMarkGo::Sc_ApplyInvertedFlags()
{
	m_bInverted = true;
	m_oCpt.ApplyAreaInvertedFlagsInBounds(oCDetourAreaMarkGoCpt::c_uMarkMask, false);
}

// The object starts plain, so the first toggle inverts and the second restores.
void oCBasicDetourAreaMarkGo::Sc_ToggleFlags() { m_bInverted ? Sc_ApplyFlags() : Sc_ApplyInvertedFlags(); }

// SaveGoState and LoadGoState cast to this type without a check, so the three must change
// together.
oIMetaType const* oCBasicDetourAreaMarkGo::GetGoStateType() const { return oCTRegisterClass<oCBasicDetourAreaMarkGoState>::MetaClass(); }

void oCBasicDetourAreaMarkGo::SaveGoState(oIGoState& state) const { static_cast<oCBasicDetourAreaMarkGoState&>(state).m_bInverted = m_bInverted; }

void oCBasicDetourAreaMarkGo::LoadGoState(oIGoState const& state)
{
	m_bSavedStateLoaded = true;
	m_bLoadedInverted = static_cast<oCBasicDetourAreaMarkGoState const&>(state).m_bInverted;
	// Applied at once, so loading during play takes effect without waiting for a GameStart.
	_ResetFlags();
}

void oCBasicDetourAreaMarkGo::GetWorldOBox(oCOBox3& box) const
{
	oCGameScene const* scene = GetScene();
	// Chooses the current placement in play and the initial one before it, as
	// _UpdateMarkAreaBounds does for the position.
	bool const running = scene && scene->IsStarted();
	box.m_m4Transform.SetPlacement(running ? GetRot() : GetInitialRot(), oCVec3(1.f), running ? GetPos() : GetInitialPos());
	box.m_b3Box = m_oCpt.GetLocalBounds();
}
