/*
 * Both components reach the Detour world through their entity's scene context and leave the meshes
 * alone when there is none. The mark area lends one mark to the world while linked and sends its
 * own flag writes through _ChangeAreaFlagsInBounds, set off by activation, by the state polled in
 * PostUpdate and by the end of a rebuild. The off-mesh link owns its link objects and replaces the
 * whole set on each reported value change. In both, Link prepares the listeners that the active
 * phase reads, so it has to come before activation.
 */
#include "GameEntity/Navigation/oEntityCpntDetourNavigation.h"

#include "Detour/Links/oDetourOffMeshLink.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	oCDetourSceneContext* oNavigationOf(oCEntity const& entity)
	{
		oCEntitySceneContext* entities = entity.GetEntityContext();
		oIGameScene* scene = entities ? entities->GetScene() : nullptr;
		return scene ? oFindDetourContext(*scene) : nullptr;
	}

	// The minor number given here is the class version that loading compares against, so it has to
	// rise with any change of the stored fields.
	void oSetPathFindingClass(oCMetaClass& meta, char const* label, unsigned minor)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(oIcons::PathFindingLink);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::PathFinding());
	}

	// Tells _ChangeAreaFlagsInBounds to use the mark's own mask. A mask made of the six flags
	// never has all eight bits set, so the two do not clash.
	constexpr unsigned char c_uMarkMask = 255;
} // namespace

// --- mark area settings ------------------------------------------------------------------------

void oCEntityCpntDetourMarkAreaSettings::StaticConstructor(oCMetaClass& meta) { oSetPathFindingClass(meta, "Detour Mark Area", c_uMinor); }
oREGISTER_CLASS(oCEntityCpntDetourMarkAreaSettings)

oCEntityCpntDetourMarkAreaSettings::oCEntityCpntDetourMarkAreaSettings()
{
	SetActivateOnStart(true);
	// False stands for the mark's plain value, so a picker left at its default never inverts the
	// flags.
	m_oDynamicState.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCEntityCpntDetourMarkAreaSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntDetourMarkArea>::MetaClass();
}

bool oCEntityCpntDetourMarkAreaSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the current minor, so the branches for old forms below run only on loading.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	int droppedInt = 0;
	bool droppedBool = false;
	// Fields have no names and are found by position, so a dropped one must still be read. Minor 0
	// reads int, box, bool, inflate; minor 1 reads box, bool, inflate; from minor 2 on inflate
	// follows the box directly.
	if (!saving && m == 0 && !s.Serialize(droppedInt, nullptr))
		return false;
	if (!oSTSerialize<oCBox3>::Serialize(s, m_oLocalBounds, nullptr))
		return false;
	if (!saving && m <= 1 && !s.Serialize(droppedBool, nullptr))
		return false;
	if (!s.Serialize(m_bInflate, nullptr) || !m_oFlagsMask.Serialize(s, nullptr) || !m_oFlagsValue.Serialize(s, nullptr) ||
		!s.Serialize(m_oDynamicState, nullptr))
		return false;
	if (m >= 4)
		return m_oDynamicFlagsMask.Serialize(s, nullptr);
	// Without a stored dynamic mask the state switches every flag of the mark's mask.
	m_oDynamicFlagsMask = m_oFlagsMask;
	return true;
}

void oCEntityCpntDetourMarkAreaSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oDynamicState.OnGameRegister();
}

void oCEntityCpntDetourMarkAreaSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oDynamicState.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- mark area ---------------------------------------------------------------------------------

void oCEntityCpntDetourMarkArea::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntDetourMarkArea)

void oCEntityCpntDetourMarkArea::_UpdateMarkAreaAllParameters()
{
	// Everything is copied again on each call, so a changed setting reaches the mark at the next
	// move or activation at the latest.
	oCEntityCpntDetourMarkAreaSettings const& s = GetSettingsAs<oCEntityCpntDetourMarkAreaSettings>();
	m_oAreaMark.m_bInflate = s.m_bInflate;
	m_oAreaMark.m_oMask = s.m_oFlagsMask;
	m_oAreaMark.m_oValue = s.m_oFlagsValue;
	m_oAreaMark.m_b3Box = s.m_oLocalBounds;
	oCEntity const& e = GrabEntity();
	m_oWorldMatrix.SetPlacement(e.GetOrientation(), e.GetScale(), e.GetPosition());
	// The mark points at this member instead of holding a copy, so rewriting the matrix is enough
	// to move it.
	m_oAreaMark.m_pTransform = &m_oWorldMatrix;
}

void oCEntityCpntDetourMarkArea::Link()
{
	oIEntityCpnt::Link();
	_UpdateMarkAreaAllParameters();
	oCEntity& e = GrabEntity();
	// Settings no object owns name the mark by its kind alone.
	if (oCGameObject* owner = e.GetEntitySettings().GetGoOwner())
		m_oAreaMark.SetOwner(owner, owner->GetTvFolderName(), owner->GetGoName(), " [Entity]");
	else
		m_oAreaMark.SetOwner(nullptr, oCTString<char>(), oCTString<char>(), " [Entity]");
	m_pNavigationContext = oNavigationOf(e);
	// Tested after the parameters are filled, since the box comes from them. Clearing the context
	// here also turns off the later flag writes and the unregistering in Unlink.
	if (m_pNavigationContext && !m_oAreaMark.HasUsableBox())
	{
		// The precision of %.*s has to be an int, hence the cast of the length.
		oReportError("Detour", "area mark '%.*s' left out: its box covers nothing", int(m_oAreaMark.m_sName.GetLength()),
			m_oAreaMark.m_sName.GetPtr());
		m_pNavigationContext = nullptr;
	}
	if (m_pNavigationContext)
	{
		// The world receives the member itself, so it must be taken out again before this
		// component goes; Unlink does that.
		m_pNavigationContext->GrabWorld().RegisterAreaMark(m_oAreaMark);
		m_pNavigationContext->GrabWorld().m_oRebuildFinished.Add(this, &oCEntityCpntDetourMarkArea::_OnRebuildFinished);
	}
	// Joined even without a navigation context, so Unlink can remove them without a condition.
	e.m_oPositionSignal.Add(this, &oCEntityCpntDetourMarkArea::_OnPosition);
	e.m_oOrientationSignal.Add(this, &oCEntityCpntDetourMarkArea::_OnOrientation);
	e.m_oScaleSignal.Add(this, &oCEntityCpntDetourMarkArea::_OnScale);
	m_oDynamicStateListener.Init(e, GetSettingsAs<oCEntityCpntDetourMarkAreaSettings>().m_oDynamicState);
}

void oCEntityCpntDetourMarkArea::Unlink()
{
	m_oAreaMark.ClearOwner();
	m_oDynamicStateListener.Destroy();
	oCEntity& e = GrabEntity();
	e.m_oPositionSignal.Remove(this, &oCEntityCpntDetourMarkArea::_OnPosition);
	e.m_oOrientationSignal.Remove(this, &oCEntityCpntDetourMarkArea::_OnOrientation);
	e.m_oScaleSignal.Remove(this, &oCEntityCpntDetourMarkArea::_OnScale);
	// Brings the mark to the entity's last placement before it is handed to UnregisterAreaMark.
	_UpdateMarkAreaAllParameters();
	// Set only if Link registered the mark, so both calls below have their counterpart there.
	if (m_pNavigationContext)
	{
		m_pNavigationContext->GrabWorld().m_oRebuildFinished.Remove(this, &oCEntityCpntDetourMarkArea::_OnRebuildFinished);
		m_pNavigationContext->GrabWorld().UnregisterAreaMark(m_oAreaMark);
	}
	m_pNavigationContext = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntDetourMarkArea::GrabValueSignal(int id)
{
	return id == c_iDynamicStateSignalId ? &m_oDynamicStateSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntDetourMarkArea::_ChangeAreaFlagsInBounds(unsigned char value, unsigned char mask, bool allMeshes)
{
	// Also null when Link rejected the box, so such a mark never writes flags.
	if (!m_pNavigationContext)
		return;
	// With a mark mask of 1, a mask of 255 becomes 1, while any other mask, 0 included, goes
	// through unchanged.
	oCDetourChangeAreaFlagsParams params(value, mask == c_uMarkMask ? m_oAreaMark.m_oMask.GetFlags() : mask);
	params.m_bInsideOnly = true;
	params.m_bIncludeDisabled = allMeshes;
	params.m_bInflate = m_oAreaMark.m_bInflate;
	// Computed on each call from the mark's present box and matrix, so the flags land where the
	// entity is now.
	oCOBox3 box;
	m_oAreaMark.ComputeOBox(box);
	m_pNavigationContext->GrabWorld().ChangeAreaFlagsInBounds(box, params);
}

// For a value of 1 the inverse is the other five flags; under mask 1 only the first flag is
// touched, and it is cleared.
void oCEntityCpntDetourMarkArea::_ApplyAreaInvertedFlagsInBounds(unsigned char mask)
{
	// Within the six flags: inverting twice gives the value back, and a
	// full-mask change keeps its meaning.
	_ChangeAreaFlagsInBounds(uint8_t(~m_oAreaMark.m_oValue.GetFlags() & oCDetourFlagSet::c_uAllFlags), mask, false);
}

void oCEntityCpntDetourMarkArea::_UpdateDynamicFlagsInAreaBoundsIfNecessary(bool state, bool force)
{
	if (state == m_bDynamicState && !force)
		return;
	m_bDynamicState = state;
	// Dynamic flags outside the mark's mask are left alone: a dynamic mask of 3 with a mark mask
	// of 1 gives 1.
	uint8_t const mask =
		uint8_t(GetSettingsAs<oCEntityCpntDetourMarkAreaSettings>().m_oDynamicFlagsMask.GetFlags() & m_oAreaMark.m_oMask.GetFlags());
	if (state)
		_ApplyAreaInvertedFlagsInBounds(mask);
	else
		_ChangeAreaFlagsInBounds(m_oAreaMark.m_oValue.GetFlags(), mask, false);
	// Forced calls come here too, so listeners can receive the same state again after a rebuild.
	m_oDynamicStateSignal.Call(oCEntityValueUnion(m_bDynamicState));
}

// The state has not changed, so without force the call would return before writing. It is joined
// from Link to Unlink and thus also runs while the component is inactive.
void oCEntityCpntDetourMarkArea::_OnRebuildFinished(bool) { _UpdateDynamicFlagsInAreaBoundsIfNecessary(m_bDynamicState, true); }

void oCEntityCpntDetourMarkArea::InternActivate()
{
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
	_UpdateMarkAreaAllParameters();
	// Activation starts from false and writes the full mask, not just the dynamic part. If the
	// listener already reads true, the next PostUpdate sees the difference and writes the inverse.
	m_bDynamicState = false;
	_ChangeAreaFlagsInBounds(m_oAreaMark.m_oValue.GetFlags(), c_uMarkMask, false);
	m_oDynamicStateSignal.Call(oCEntityValueUnion(false));
}

// Ends only the polling. The flags stay as last written and the mark stays in the world until
// Unlink. The priority must be the one used to connect.
void oCEntityCpntDetourMarkArea::InternDeactivate() { DisconnectToPostUpdate(c_iPostUpdatePriority); }

void oCEntityCpntDetourMarkArea::PostUpdate(oSTime const&)
{
	// The state is polled, so a value that turns true and back to false between two updates writes
	// and signals nothing.
	_UpdateDynamicFlagsInAreaBoundsIfNecessary(m_oDynamicStateListener.GetValue().GetBool(), false);
}

void oCEntityCpntDetourMarkArea::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsDebugDrawRequested() && !info.HasFlag(c_iDebugDrawFlagId) && !info.m_bSelected && !info.m_bPreSelected)
		return;
	m_oAreaMark.DebugDraw(renderer, info.m_oOptions);
	oCEntityCpntDetourMarkAreaSettings const& s = GetSettingsAs<oCEntityCpntDetourMarkAreaSettings>();
	if (!s.m_bDebugDrawFilled)
		return;
	// A second pass over the one above, with its own alpha.
	m_oAreaMark.DebugDraw(renderer, oCDetourAreaMarkBase::FilledPassOptions(info.m_oOptions, s.m_fDebugDrawAlpha));
}

// --- off-mesh link settings --------------------------------------------------------------------

void oCEntityCpntDetourOffmeshLinkSettings::StaticConstructor(oCMetaClass& meta) { oSetPathFindingClass(meta, "Detour Offmesh Link", 0); }
oREGISTER_CLASS(oCEntityCpntDetourOffmeshLinkSettings)

oCEntityCpntDetourOffmeshLinkSettings::oCEntityCpntDetourOffmeshLinkSettings()
{
	m_oStartPosition.SetOwnerAndValueType(*this, oCEntityValueUnion::Vec3);
	m_oEndPosition.SetOwnerAndValueType(*this, oCEntityValueUnion::Vec3);
	m_oLinkRadius.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntDetourOffmeshLinkSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntDetourOffmeshLink>::MetaClass();
}

bool oCEntityCpntDetourOffmeshLinkSettings::Serialize(oISerializer& s)
{
	// Stored by position without names: the order is the format, and the first failure stops the
	// chain.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oStartPosition, nullptr) && s.Serialize(m_oEndPosition, nullptr) &&
		   s.Serialize(m_oLinkRadius, nullptr) && s.Serialize(m_bBidirectional, nullptr) && s.Serialize(m_bUseRadius, nullptr) &&
		   m_oFlags.Serialize(s, nullptr);
}

void oCEntityCpntDetourOffmeshLinkSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oStartPosition.OnGameRegister();
	m_oEndPosition.OnGameRegister();
	m_oLinkRadius.OnGameRegister();
}

void oCEntityCpntDetourOffmeshLinkSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oStartPosition.OnGameUnregister();
	m_oEndPosition.OnGameUnregister();
	m_oLinkRadius.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- off-mesh link -----------------------------------------------------------------------------

void oCEntityCpntDetourOffmeshLink::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntDetourOffmeshLink)

oCEntityCpntDetourOffmeshLink::~oCEntityCpntDetourOffmeshLink() { _DestroyOffmeshLinks(); }

void oCEntityCpntDetourOffmeshLink::Link()
{
	oCEntityCpntDetourOffmeshLinkSettings const& s = GetSettingsAs<oCEntityCpntDetourOffmeshLinkSettings>();
	// Set up before the base links and destroyed after it unlinks, so the listeners exist during
	// both base calls.
	m_oStartListener.Init(GrabEntity(), s.m_oStartPosition);
	m_oEndListener.Init(GrabEntity(), s.m_oEndPosition);
	m_oRadiusListener.Init(GrabEntity(), s.m_oLinkRadius);
	oIEntityCpnt::Link();
}

void oCEntityCpntDetourOffmeshLink::Unlink()
{
	oIEntityCpnt::Unlink();
	m_oStartListener.Destroy();
	m_oEndListener.Destroy();
	m_oRadiusListener.Destroy();
}

void oCEntityCpntDetourOffmeshLink::_BuildOffMeshLinks()
{
	oCDetourSceneContext* navigation = oNavigationOf(GrabEntity());
	if (!navigation)
	{
		// Built means the attempt was made, not that links exist; here both lists stay empty.
		m_bBuilt = true;
		return;
	}
	oCEntityCpntDetourOffmeshLinkSettings const& s = GetSettingsAs<oCEntityCpntDetourOffmeshLinkSettings>();
	float const radius = m_oRadiusListener.GetValue().GetFloat();
	navigation->GetWorld().GetAllNavMeshWithValidRadius(radius, m_aNavMeshes);
	// Runs backwards because Remove(i) then disturbs only slots already handled. With meshes 0, 1,
	// 2 and a failure at 1, the mesh list ends as 0, 2 while the links were made in the order 2,
	// 0.
	for (unsigned i = m_aNavMeshes.GetLength(); i-- > 0;)
	{
		oCDetourOffMeshLink* link = oNew<oCDetourOffMeshLink>();
		link->m_fRadius = radius;
		link->m_bUseRadius = s.m_bUseRadius;
		link->m_bBidirectional = s.m_bBidirectional;
		link->m_oFlags = s.m_oFlags;
		// Positions, radius and flags are all set before AddToMesh, which is given nothing but the
		// mesh.
		link->SetPositions(m_oStartListener.GetValue().GetVec3(), m_oEndListener.GetValue().GetVec3());
		if (link->AddToMesh(*m_aNavMeshes[i]))
		{
			// The list stores the pointer and owns the link from here on; _DestroyOffmeshLinks
			// deletes it.
			m_aLinks.AddCopy(link);
			// Opened first, then the flags are applied, so the tiles receive those of an open
			// link.
			link->SetOpen(true);
			link->ApplyFlagsToTiles();
			continue;
		}
		// A refused link was never listed, so it is deleted here, and its mesh is dropped to keep
		// GetNavMeshes to meshes that got a link.
		oDelete(link);
		m_aNavMeshes.Remove(i);
	}
	m_bBuilt = true;
}

void oCEntityCpntDetourOffmeshLink::_DestroyOffmeshLinks()
{
	for (oCDetourOffMeshLink* link : m_aLinks)
	{
		// A link no longer in a mesh has no tiles to write to and is only deleted.
		if (link->IsAddedToMesh())
		{
			// Closed and applied while still in the mesh; after RemoveFromMesh the tiles could no
			// longer be reached through the link.
			link->SetOpen(false);
			link->ApplyFlagsToTiles();
			link->RemoveFromMesh();
		}
		oDelete(link);
	}
	// Emptied so that no deleted pointer remains. The destructor may then call this again after a
	// deactivation and find nothing to do.
	m_aLinks.Clear();
	m_aNavMeshes.Clear();
	m_bBuilt = false;
}

void oCEntityCpntDetourOffmeshLink::_OnValueChanged(oCEntityValueUnion const&)
{
	// Everything is remade whichever value changed, since a new radius can also change which
	// meshes qualify. Start and end changing one after the other costs two rebuilds.
	_DestroyOffmeshLinks();
	_BuildOffMeshLinks();
}

void oCEntityCpntDetourOffmeshLink::InternActivate()
{
	// The first build reads the listeners directly; callbacks are set afterwards, so a change can
	// only replace a finished set.
	_BuildOffMeshLinks();
	oCEntityCpntValueListener::oTChangeCall const call(this, &oCEntityCpntDetourOffmeshLink::_OnValueChanged);
	m_oStartListener.SetChangeCallback(call);
	m_oEndListener.SetChangeCallback(call);
	m_oRadiusListener.SetChangeCallback(call);
}

void oCEntityCpntDetourOffmeshLink::InternDeactivate()
{
	// Callbacks go first, so a value change cannot build links again once the component is
	// inactive.
	m_oStartListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oEndListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	_DestroyOffmeshLinks();
}

void oCEntityCpntDetourOffmeshLink::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// Unlike the mark area, selecting the entity is not enough to draw the links.
	if (!IsDebugDrawRequested() && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	// Each link against the mesh it went into: they are made from the last
	// mesh to the first, so list positions do not pair them.
	for (oCDetourOffMeshLink const* link : m_aLinks)
		if (oCDetourNavMeshByTiles const* mesh = link->GetNavMesh())
			link->DebugDraw(renderer, info, *mesh);
}
