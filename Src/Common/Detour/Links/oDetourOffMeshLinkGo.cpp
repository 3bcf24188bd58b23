/*
 * Keeps one owned off-mesh link placed by a level object and held in the mesh of a resolved mesh
 * object. Adding the link to a mesh goes through _Refresh, which takes it out, places it again
 * from the owner and adds it to the target; this runs once the batch of objects is registered and
 * on transform changes while following the owner. Opening and closing only rewrite flags in tiles
 * already built. The level object embeds the component, stores it in place and sets the starting
 * state in GameStart.
 */
#include "Detour/Links/oDetourOffMeshLinkGo.h"

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Detour/Build/oDetourGameCommon.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Engine/Objects/oGameObject.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

// --- component ---------------------------------------------------------------------------------

void oCDetourOffMeshLinkGoCpt::StaticConstructor(oCMetaClass& meta)
{
	// Serialize branches on this minor, so a new stored field needs a higher c_uMinor and a
	// version test of its own.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Detour offMesh link component");
	meta.SetIcon(oIcons::PathFindingLink);
	oREGISTER_ATTRIBUTE(meta, oCDetourOffMeshLinkGoCpt, m_bFollowOwner, 39000001);
}
oREGISTER_CLASS(oCDetourOffMeshLinkGoCpt)

oCDetourOffMeshLinkGoCpt::oCDetourOffMeshLinkGoCpt() : m_pLink(oNew<oCDetourOffMeshLink>())
{
	m_pLink->SetPositions(oCVec3(0.f), oCVec3(2.f, 0.f, 0.f));
}

oCDetourOffMeshLinkGoCpt::~oCDetourOffMeshLinkGoCpt()
{
	// Unregistering uses the link to leave its mesh, so it has to come before the link is deleted.
	if (IsGameRegistered())
		OnGameUnregister();
	oDelete(m_pLink);
}

bool oCDetourOffMeshLinkGoCpt::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// When saving, the current minor makes every branch below write; when loading, the file's
	// minor skips what it does not hold.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCGoComponent::Serialize(s) || !m_oNavMeshGo.Serialize(s, nullptr))
		return false;
	if (m >= 2 && !m_oMultiNavMeshGo.Serialize(s, nullptr))
		return false;
	if (m >= 3 && !m_oEndGo.Serialize(s, nullptr))
		return false;
	if (!saving)
	{
		// The old link is freed and its pointer nulled first, so no dangling pointer reaches the
		// read or survives a failed one.
		oDelete(m_pLink);
		m_pLink = nullptr;
	}
	if (!s.SerializeOwnedPtr(m_pLink, nullptr))
		return false;
	if (!saving && !m_pLink)
	{
		// A file without a link gets a fresh one: the component always has one.
		m_pLink = oNew<oCDetourOffMeshLink>();
		m_pLink->SetPositions(oCVec3(0.f), oCVec3(2.f, 0.f, 0.f));
	}
	// Minor 0 ends after the link. The reserved switch is still read and written because fields
	// are found by position.
	return m < 1 || (s.Serialize(m_bReserved, nullptr) && s.Serialize(m_bFollowOwner, nullptr));
}

void oCDetourOffMeshLinkGoCpt::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oCGoComponent::OnPostLoad(postLoad);
	// The set-up copies these into the link: the stored values, not the
	// defaults, must survive it. The link may be read after the component,
	// so they are taken once the whole file is in.
	m_fRadius = m_pLink->m_fRadius;
	m_bUseRadius = m_pLink->m_bUseRadius;
	m_bBidirectional = m_pLink->m_bBidirectional;
}

void oCDetourOffMeshLinkGoCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	// The link is only placed here; it joins a mesh in OnPostGameRegister, when the mesh objects
	// are in.
	_SetupOffMeshLink();
	m_oNavMeshGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oMultiNavMeshGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oEndGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	_Subscribe(true);
}

void oCDetourOffMeshLinkGoCpt::OnPostGameRegister()
{
	oCGoComponent::OnPostGameRegister();
	// The three pointers are updated before _Refresh, which reads the target mesh and the end
	// object through them.
	m_oNavMeshGo.SceneChanged();
	m_oMultiNavMeshGo.SceneChanged();
	m_oEndGo.SceneChanged();
	// Every object of the batch is in: the mesh objects' meshes are live.
	_Refresh();
}

void oCDetourOffMeshLinkGoCpt::OnGameUnregister()
{
	// The callbacks go first, so a transform change during the teardown cannot put the link back
	// into a mesh.
	_Subscribe(false);
	m_pLink->RemoveFromMesh();
	m_oNavMeshGo.Unresolve();
	m_oMultiNavMeshGo.Unresolve();
	m_oEndGo.Unresolve();
	oCGoComponent::OnGameUnregister();
}

void oCDetourOffMeshLinkGoCpt::_Subscribe(bool add)
{
	// Makes repeated calls harmless: one registration is matched by one removal, and unregistering
	// without a subscription does nothing.
	if (add == m_bSubscribed)
		return;
	// The same call serves as both callbacks, so a change of either transform ends in
	// _TransformChanged.
	oCTCall1<unsigned int> const call(this, &oCDetourOffMeshLinkGoCpt::_TransformChanged);
	_RegisterGoTransformChangedCallbacks(call, call, add);
	m_bSubscribed = add;
}

void oCDetourOffMeshLinkGoCpt::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGoComponent::GameCheck(type, report);
	// The flag set itself is tested and not the link's GetFlags, which is 0 while closed; a link
	// that is merely closed is not reported.
	if (type != oSGameCheck::PreStart || m_pLink->m_oFlags.GetFlags())
		return;
	oIGameAtom const* owner = GetOwnerGo();
	report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("off-mesh link with no flags is never used"), 0, owner ? owner : this)
		->SetCategory(oGameReportCategories::LevelDesign);
}

// Copies the switches and computes world ends, with the owner's scale left out. An unrotated owner
// at (10, 0, 5) with an end offset of (2, 0, 0) gives an end at (12, 0, 5). A resolved end object
// replaces the end offset with its own position. The flags are not touched, as they live in the
// link.
void oCDetourOffMeshLinkGoCpt::_SetupOffMeshLink()
{
	m_pLink->m_fRadius = m_fRadius;
	m_pLink->m_bUseRadius = m_bUseRadius;
	m_pLink->m_bBidirectional = m_bBidirectional;
	oCGameObject const* owner = GetOwnerGo();
	if (!owner)
		return;
	oCMatrix4 placement;
	placement.SetPlacement(owner->GetRot(), oCVec3(1.f), owner->GetPos());
	oCGameObject const* end = m_oEndGo.Get();
	m_pLink->SetPositions(placement.TransformPoint(m_v3StartOffset), end ? end->GetPos() : placement.TransformPoint(m_v3EndOffset));
}

// The single mesh object wins when both pointers resolve.
oCDetourNavMeshByTiles* oCDetourOffMeshLinkGoCpt::GetTargetMesh() const
{
	if (oCBasicDetourNavMeshByTilesGo* nav = m_oNavMeshGo.Get())
		return &nav->GrabMesh();
	if (oCBasicDetourMultiTileNavMeshGo* multi = m_oMultiNavMeshGo.Get())
		return &multi->GrabMesh();
	return nullptr;
}

bool oCDetourOffMeshLinkGoCpt::_Refresh()
{
	// Leaving the mesh comes before the ends move, and makes a second call start from a free link.
	m_pLink->RemoveFromMesh();
	_SetupOffMeshLink();
	oCDetourNavMeshByTiles* mesh = GetTargetMesh();
	// Having no target mesh is not an error: the link stays free and nothing is reported.
	if (!mesh)
		return false;
	if (m_pLink->AddToMesh(*mesh))
		return true;
	oCGameObject const* owner = GetOwnerGo();
	oCTString<char> const name = owner ? owner->GetGoName() : oCTString<char>();
	// The causes are tested in turn, so a full mesh is what remains once the ends, the radius and
	// the grid have passed.
	oReportError("Detour", "off-mesh link of '%.*s' left out: %s", int(name.GetLength()), name.GetPtr(),
		!m_pLink->IsUsable()        ? "its ends are equal or not finite, or its radius is not a size"
		: !m_pLink->IsInGrid(*mesh) ? "an end lies outside the mesh's tile grid"
									: "the mesh holds its 256 links");
	return false;
}

void oCDetourOffMeshLinkGoCpt::_TransformChanged(unsigned)
{
	// Without following, a moved owner leaves the link where it was until something else calls
	// _Refresh.
	if (m_bFollowOwner)
		_Refresh();
}

void oCDetourOffMeshLinkGoCpt::Open()
{
	// The state is set before the write because ApplyFlagsToTiles writes what GetFlags returns:
	// with flags 1, opening writes 1 and closing writes 0.
	m_pLink->SetOpen(true);
	m_pLink->ApplyFlagsToTiles();
}

void oCDetourOffMeshLinkGoCpt::Close()
{
	m_pLink->SetOpen(false);
	m_pLink->ApplyFlagsToTiles();
}

void oCDetourOffMeshLinkGoCpt::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// The target mesh is passed in, so a link that was refused and belongs to no mesh is still
	// drawn.
	if (oCDetourNavMeshByTiles const* mesh = GetTargetMesh())
		m_pLink->DebugDraw(renderer, info, *mesh);
}

// --- level object ------------------------------------------------------------------------------

void oCBasicDetourOffMeshLinkGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Basic detour offMesh Link");
	oDetourSetGoMetaClassCategory(meta);
	oSGoClassIcon::Set(meta, oIcons::PathFindingLink);
	oREGISTER_ATTRIBUTE(meta, oCBasicDetourOffMeshLinkGo, m_bOpenAtStart, 44842);
	oREGISTER_METHOD(meta, oCBasicDetourOffMeshLinkGo, Sc_Open, 44841);
	oREGISTER_METHOD(meta, oCBasicDetourOffMeshLinkGo, Sc_Close, 44840);
}
oREGISTER_CLASS(oCBasicDetourOffMeshLinkGo)

oCBasicDetourOffMeshLinkGo::oCBasicDetourOffMeshLinkGo() { AddExistingComponent(m_oCpt, oCTStr<char>()); }

bool oCBasicDetourOffMeshLinkGo::Serialize(oISerializer& s)
{
	// The component is a member, so it is read in place between the base and the switch; the first
	// failure stops the rest.
	return oCPosRotGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oCpt), nullptr) && s.Serialize(m_bOpenAtStart, nullptr);
}

void oCBasicDetourOffMeshLinkGo::GameStart()
{
	oCPosRotGo::GameStart();
	// Both cases write to the tiles, so a state left by earlier script calls is replaced by the
	// starting one.
	m_bOpenAtStart ? m_oCpt.Open() : m_oCpt.Close();
}
