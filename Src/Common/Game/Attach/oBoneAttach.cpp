/*
 * Moves one game object along with a bone of another. The follow part resolves the owner and
 * caches the bone's index together with the geometry component and graphic object it was found on.
 * The attach part adds the object to move, with offsets and switches for axes and rotation. The
 * scene object at the end forwards its registration calls to them and, while attached, keeps a
 * scheduler step that applies the transform. Cached pointers are checked against the owner before
 * each use, because its graphic object can change meanwhile.
 */
#include "Game/Attach/oBoneAttach.h"

#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	// Ties _ApplyTransform to the scheduler; _TryToAttach and _Detach register and unregister this
	// same step type.
	typedef oCTGameAtomArrayScheduleStep<oCBoneAttachGo, &oCBoneAttachGo::_ApplyTransform, oCBoneAttachGo::c_iStepPriority,
		oCBoneAttachGo::c_uStepId, false>
		oTBoneAttachStep;

	constexpr char const* c_sBoneIcon = "Editor/Icon/bone-follow-16.png";

	// Rotation and translation without scale, used for owners and for offsets alike.
	oCMatrix4 _BonePlacement(oCVec3 const& pos, oCQuaternion const& rot)
	{
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetOrientation(rot);
		m.SetTranslation(pos);
		return m;
	}
} // namespace

// --- oCGoBoneFollow -------------------------------------------------------------------

void oCGoBoneFollow::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Bone follow");
	oSGoClassIcon::Set(meta, c_sBoneIcon);
}
oREGISTER_CLASS(oCGoBoneFollow)

void oCGoBoneFollow::Initialize(oIGoPtrOwner& owner)
{
	// Copied before the pointer is rebuilt and put back afterwards, so the target name survives
	// Initialize.
	oCTString<char> const name(m_pOwner.GetTargetName());
	m_pOwner._Rebuild(&owner, *oCTRegisterClass<oCGameObject>::MetaClass());
	m_pOwner.SetTargetName(name);
}

void oCGoBoneFollow::Terminate()
{
	_ClearBone();
	m_pOwner.Unresolve();
}

bool oCGoBoneFollow::Serialize(oISerializer& s) { return m_pOwner.Serialize(s, nullptr) && s.Serialize(m_sBoneName, nullptr); }

void oCGoBoneFollow::OnGameRegister()
{
	if (m_pOwner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
		_FindBone();
	else
		_ClearBone();
}

void oCGoBoneFollow::OnPostGameRegister()
{
	// Read before SceneChanged, which may alter the resolution; comparing before and after shows
	// whether the owner has just become available.
	bool const wasResolved = m_pOwner.IsResolved();
	bool const changed = m_pOwner.SceneChanged();
	if (!m_pOwner.IsResolved())
		_ClearBone();
	else if (!wasResolved || changed || m_uBoneIndex == 0xFFFFFFFFu)
		_FindBone();
}

void oCGoBoneFollow::OnGameUnregister()
{
	m_pOwner.Unresolve();
	_ClearBone();
}

void oCGoBoneFollow::_ClearBone()
{
	// All three are reset together and set together in _FindBone, so a non-null m_pGraphic implies
	// a valid m_pGeometry.
	m_uBoneIndex = 0xFFFFFFFFu;
	m_pGraphic = nullptr;
	m_pGeometry = nullptr;
}

void oCGoBoneFollow::_FindBone()
{
	// Cleared first, so an early return or a failed search leaves no bone from an earlier owner.
	_ClearBone();
	oCGameObject const* owner = m_pOwner.Get();
	if (m_sBoneName.IsEmpty() || !owner)
		return;
	oIMetaClass const& geometryClass = *oCTRegisterClass<oCGoCptGeometry>::MetaClass();
	for (oCGoComponent const* component : owner->GetComponents())
	{
		if (!component || !component->GetMetaClass()->IsKindOf(geometryClass))
			continue;
		oCGoCptGeometry const& geometry = static_cast<oCGoCptGeometry const&>(*component);
		// Null for a plain graphic object, which has no pose to follow; the search goes on with
		// the next component.
		oCAnimGraphic3dObject* graphic = dynamic_cast<oCAnimGraphic3dObject*>(geometry.GetGraphicObject());
		if (!graphic || !geometry.GetLoadedGeometry() || !graphic->GetSkeleton())
			continue;
		// The first geometry component whose skeleton knows the name wins. With two meshes that
		// both have a bone "Hand", the earlier in the component list is followed.
		unsigned const bone = graphic->GetSkeleton()->FindBoneId(m_sBoneName);
		if (bone == c_uNoBone)
			continue;
		m_uBoneIndex = bone;
		m_pGraphic = graphic;
		m_pGeometry = &geometry;
		return;
	}
}

// Returns a pointer into the pose in use, so fetch it anew for each evaluation and do not keep it.
// Null means there is no usable bone at the moment.
oCMatrix4 const* oCGoBoneFollow::FindBoneMatrix() const
{
	if (!m_pGraphic || m_uBoneIndex == 0xFFFFFFFFu)
		return nullptr;
	// The graphic object lives while its owner is registered and its
	// component shows it.
	oCGameObject const* owner = m_pOwner.Get();
	// The order matters: m_pGeometry is dereferenced only once the owner is known to be
	// registered. A graphic object that differs from the cached one means the index may belong to
	// another skeleton.
	if (!owner || !owner->IsGameRegistered() || m_pGeometry->GetGraphicObject() != m_pGraphic)
		return nullptr;
	oCWorldAnimPose const& pose = m_pGraphic->GetPoseInUse();
	// The index came from a skeleton, the pose may hold fewer matrices.
	if (m_uBoneIndex >= pose.m_amMatrices.GetLength())
		return nullptr;
	return &pose.m_amMatrices[m_uBoneIndex];
}

bool oCGoBoneFollow::CanEvaluateWorldTransform() const { return m_pOwner.IsResolved() && FindBoneMatrix() != nullptr; }

void oCGoBoneFollow::EvaluateWorldTransform(oCMatrix4& out) const
{
	oCMatrix4 const* bone = FindBoneMatrix();
	oCGameObject const* owner = m_pOwner.Get();
	if (!bone || !owner)
		return;
	// The bone matrix is relative to the model, and the owner's placement carries it to the world.
	// When there is no bone, out is left untouched.
	_BonePlacement(owner->GetPos(), owner->GetRot()).TransformMatrix(*bone, out);
}

void oCGoBoneFollow::EvaluateWorldTransform(oCMatrix4& out, oCVec3 const& pos, oCQuaternion const& rot) const
{
	oCMatrix4 const* bone = FindBoneMatrix();
	oCGameObject const* owner = m_pOwner.Get();
	if (!bone || !owner)
		return;
	// The offset is first carried through the bone, so it turns with it, and the result then goes
	// through the owner's placement.
	oCMatrix4 inModel;
	bone->TransformMatrix(_BonePlacement(pos, rot), inModel);
	_BonePlacement(owner->GetPos(), owner->GetRot()).TransformMatrix(inModel, out);
}

oCVec3 oCGoBoneFollow::EvaluateWorldPosition() const { return EvaluateWorldPosition(oCVec3::Null); }

oCVec3 oCGoBoneFollow::EvaluateWorldPosition(oCVec3 const& offset) const
{
	oCMatrix4 const* bone = FindBoneMatrix();
	if (!bone || !m_pGraphic->GetNode())
		return oCVec3::Null;
	// The offset is added in model space, before the node's transform, so it does not turn with
	// the bone. A bone at (0, 5, 0) with offset (0, 1, 0) gives the model point (0, 6, 0).
	return m_pGraphic->GetNode()->GetWorldTransform().TransformPoint(bone->GetTranslation() + offset);
}

// --- oCGoBoneAttach -------------------------------------------------------------------

void oCGoBoneAttach::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Bone attach");
	oSGoClassIcon::Set(meta, c_sBoneIcon);
}
oREGISTER_CLASS(oCGoBoneAttach)

void oCGoBoneAttach::Initialize(oIGoPtrOwner& owner)
{
	oCGoBoneFollow::Initialize(owner);
	oCTString<char> const name(m_pAttached.GetTargetName());
	m_pAttached._Rebuild(&owner, *oCTRegisterClass<oCGameObject>::MetaClass());
	m_pAttached.SetTargetName(name);
}

void oCGoBoneAttach::Terminate()
{
	// The attached object is let go before the base part gives up the owner, the reverse of
	// Initialize.
	m_pAttached.Unresolve();
	oCGoBoneFollow::Terminate();
}

bool oCGoBoneAttach::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned version = c_uDataVersion;
	// Files older than the first versioned minor carry no version number and are read as version
	// 0.
	if (saving || s.GetFileVersion().m_u16Minor >= c_uFirstVersionedFileMinor)
	{
		if (!s.Serialize(version, nullptr))
			return false;
	}
	else
		version = 0;
	// Refused before more is read, since the layout of newer data is unknown here.
	if (!saving && version > c_uDataVersion)
	{
		oReportError("BoneAttach", "data version %u is newer than this program's %u", version, c_uDataVersion);
		return false;
	}
	if (!oCGoBoneFollow::Serialize(s) || !m_pAttached.Serialize(s, nullptr))
		return false;
	// Data up to version 2 held one flag in place of the axis and rotation switches. A true flag
	// becomes all three axes on and rotation off. It comes before the offsets, so it has to be
	// read at this point.
	if (!saving && version <= 2)
	{
		bool positionOnly = false;
		if (!s.Serialize(positionOnly, nullptr))
			return false;
		m_bAxisX = m_bAxisY = m_bAxisZ = true;
		m_bUseRotation = !positionOnly;
	}
	// Each version adds to the end: 1 the local position, 2 the local rotation, 3 the switches and
	// world offsets. Version 1 data thus holds the old flag and a position.
	if (version >= 1 && !oSTSerialize<oCVec3>::Serialize(s, m_v3LocalOffsetPos, nullptr))
		return false;
	if (version >= 2 && !oSTSerialize<oCQuaternion>::Serialize(s, m_qLocalOffsetRot, nullptr))
		return false;
	if (version >= 3 &&
		(!s.Serialize(m_bAxisX, nullptr) || !s.Serialize(m_bAxisY, nullptr) || !s.Serialize(m_bAxisZ, nullptr) ||
			!s.Serialize(m_bUseRotation, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3WorldOffsetPos, nullptr) ||
			!oSTSerialize<oCQuaternion>::Serialize(s, m_qWorldOffsetRot, nullptr)))
		return false;
	if (!saving &&
		(!oIsFinitePlacement(m_v3LocalOffsetPos, m_qLocalOffsetRot) || !oIsFinitePlacement(m_v3WorldOffsetPos, m_qWorldOffsetRot)))
	{
		// A NaN offset would carry the attached object off to nowhere.
		oReportError("BoneAttach", "an offset of the attachment to '%s' is not finite", m_sBoneName.GetPtr());
		return false;
	}
	return true;
}

void oCGoBoneAttach::OnGameRegister()
{
	oCGoBoneFollow::OnGameRegister();
	m_pAttached._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCGoBoneAttach::OnPostGameRegister()
{
	// The base part goes first and may search for the bone again; the attached object's pointer is
	// then brought up to date.
	oCGoBoneFollow::OnPostGameRegister();
	m_pAttached.SceneChanged();
}

void oCGoBoneAttach::OnGameUnregister()
{
	m_pAttached.Unresolve();
	oCGoBoneFollow::OnGameUnregister();
}

bool oCGoBoneAttach::CanApplyTransform() const { return CanEvaluateWorldTransform() && m_pAttached.IsResolved(); }

oCVec3 oCGoBoneAttach::ApplyPos(oCVec3 const& base, oCVec3 const& bone) const
{
	// An axis switched off keeps the base value. With X and Z on, base (1, 2, 3) and bone (10, 20,
	// 30) give (10, 2, 30).
	return oCVec3(m_bAxisX ? bone.m_fX : base.m_fX, m_bAxisY ? bone.m_fY : base.m_fY, m_bAxisZ ? bone.m_fZ : base.m_fZ);
}

// With initial set, the initial placement is read and written, otherwise the current one.
void oCGoBoneAttach::ApplyTransform(bool initial) const
{
	oCGameObject* attached = m_pAttached.Get();
	if (!attached || !CanEvaluateWorldTransform())
		return;
	oCVec3 pos;
	oCQuaternion rot = oCQuaternion::Identity;
	if (m_bUseRotation)
	{
		oCMatrix4 m;
		// The check above guarantees a bone, so m is written. The world offset is added after the
		// bone and owner transforms and so stays along the world axes.
		EvaluateWorldTransform(m, m_v3LocalOffsetPos, m_qLocalOffsetRot);
		pos = m.GetTranslation() + m_v3WorldOffsetPos;
		rot.SetFromMatrix(m);
		// Multiplied on the left, so it turns the result in world space; the position computed
		// above is not affected.
		if (m_qWorldOffsetRot != oCQuaternion::Identity)
			rot = m_qWorldOffsetRot * rot;
	}
	else
		pos = EvaluateWorldPosition(m_v3LocalOffsetPos) + m_v3WorldOffsetPos;
	// Switched-off axes take their value from the same placement that is written below, so the
	// object keeps its own coordinate there.
	if (!(m_bAxisX && m_bAxisY && m_bAxisZ))
		pos = ApplyPos(initial ? attached->GetInitialPos() : attached->GetPos(), pos);
	if (initial)
	{
		attached->SetInitPos(pos);
		if (m_bUseRotation)
			attached->SetInitRot(rot);
	}
	else
	{
		attached->SetCurPos(pos);
		if (m_bUseRotation)
			attached->SetCurRot(rot);
	}
}

// --- oCBoneAttachGo -------------------------------------------------------------------

void oCBoneAttachGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Bone attach");
	// Minor version 1 marks data that holds m_bSyncVisibility; Serialize tests for it.
	meta.SetVersion(oCVersion(1, 1));
	meta.AddFlags(4u);
	oSGoClassIcon::Set(meta, c_sBoneIcon);
	oREGISTER_ATTRIBUTE(meta, oCBoneAttachGo, m_bAttachedOnStart, 120072101);
	oREGISTER_ATTRIBUTE(meta, oCBoneAttachGo, m_bSyncVisibility, 120072102)
	->SetHelp(oCTStrLiteral<char>("Apply bone owner GO visibility to attached GO"));
	oREGISTER_METHOD(meta, oCBoneAttachGo, Sc_IsAttached, c_uScIsAttachedId);
	oREGISTER_METHOD(meta, oCBoneAttachGo, Sc_ToggleAttachement, c_uScToggleAttachementId);
	oREGISTER_METHOD(meta, oCBoneAttachGo, Sc_SetAttached, c_uScSetAttachedId, "Attached");
	oREGISTER_METHOD(meta, oCBoneAttachGo, Sc_Attach, c_uScAttachId);
	oREGISTER_METHOD(meta, oCBoneAttachGo, Sc_Detach, c_uScDetachId);
}
oREGISTER_CLASS(oCBoneAttachGo)

oCBoneAttachGo::oCBoneAttachGo() { m_oBoneAttach.Initialize(*this); }

oCBoneAttachGo::~oCBoneAttachGo()
{
	// Removes the step while this object still exists, as the scheduler would otherwise go on
	// calling it.
	_Detach();
	m_oBoneAttach.Terminate();
}

bool oCBoneAttachGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !m_oBoneAttach.Serialize(s) || !s.Serialize(m_bAttachedOnStart, nullptr))
		return false;
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_bSyncVisibility, nullptr);
	// Older data has no such flag, and loading it leaves the attached object's visibility alone.
	m_bSyncVisibility = false;
	return true;
}

void oCBoneAttachGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oBoneAttach.OnGameRegister();
}

void oCBoneAttachGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oBoneAttach.OnPostGameRegister();
}

void oCBoneAttachGo::OnGameUnregister()
{
	// The step belongs to the scene being left.
	_Detach();
	m_oBoneAttach.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}

void oCBoneAttachGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Waits for the start of the game, after registration has had its chance to resolve both
	// objects and the bone.
	if (m_bAttachedOnStart)
		_TryToAttach(" on start");
}

void oCBoneAttachGo::GameStop()
{
	_Detach();
	oIImmaterialGo::GameStop();
}

void oCBoneAttachGo::Sc_ToggleAttachement()
{
	if (m_bAttached)
		_Detach();
	else
		_TryToAttach("");
}

void oCBoneAttachGo::Sc_SetAttached(bool attached)
{
	// Asking for the state already held does nothing, so the step is not registered twice.
	if (attached == m_bAttached)
		return;
	if (attached)
		_TryToAttach("");
	else
		_Detach();
}

void oCBoneAttachGo::Sc_Attach()
{
	if (!m_bAttached)
		_TryToAttach("");
}

void oCBoneAttachGo::Sc_Detach()
{
	if (m_bAttached)
		_Detach();
}

// The text in when ends the error message: owner "Hero" and bone "Hand" with " on start" report
// "Cannot attach to Hero/Hand on start". After a failure the object stays detached, and nothing
// here tries again by itself.
void oCBoneAttachGo::_TryToAttach(char const* when)
{
	oCGameScene* scene = GetScene();
	if (m_bAttached)
		return;
	if (!scene || !m_oBoneAttach.CanApplyTransform())
	{
		oReportError("BoneAttach", "Cannot attach to %s/%s%s", m_oBoneAttach.GetOwner().GetTargetName().GetPtr(),
			m_oBoneAttach.m_sBoneName.GetPtr(), when);
		return;
	}
	oTBoneAttachStep::Register(scene->GrabScheduler(), *this);
	// Remembered so that _Detach unregisters from the scheduler that took the step, whatever
	// GetScene returns by then.
	m_pStepScene = scene;
	m_bAttached = true;
}

void oCBoneAttachGo::_Detach()
{
	m_bAttached = false;
	// Makes repeated calls harmless: GameStop, unregistration and the destructor each call
	// _Detach, and only the first finds a scene.
	if (!m_pStepScene)
		return;
	oTBoneAttachStep::Unregister(m_pStepScene->GrabScheduler(), *this);
	m_pStepScene = nullptr;
}

void oCBoneAttachGo::_ApplyTransform(oSTime const&)
{
	// Losing the bone or an object skips the frame without detaching, and following resumes once
	// all are available again.
	if (!m_oBoneAttach.CanApplyTransform())
		return;
	m_oBoneAttach.ApplyTransform(false);
	// Both pointers were required to be resolved by the test above. The owner's visibility is
	// copied each time the step runs, so it overrides a value set on the attached object in
	// between.
	if (m_bSyncVisibility)
		m_oBoneAttach.GetAttached().Get()->SetVisible(m_oBoneAttach.GetOwner().Get()->IsVisible());
}
