#pragma once
// Riding on a bone of another object's animated skeleton.
//
//     oCGoBoneFollow   names a bone of a game object (the bone owner) and
//                      evaluates the bone's world transform or position
//       oCGoBoneAttach adds the object to move (the attached object),
//                      offsets and per-axis choices, and writes the bone's
//                      transform into it, initial or current
//     oCBoneAttachGo   a level object holding one attachment, applied every
//                      frame in the scene's bone-attach step (priority one
//                      above the lowest: after the scene graph, before the
//                      local-transform step)
//
//     oCBoneAttachGo& rider = ...;
//     rider.m_oBoneAttach.GrabOwner().SetTargetName("Walker");
//     rider.m_oBoneAttach.m_sBoneName = "LowerArm_R";
//     rider.m_oBoneAttach.GrabAttached().SetTargetName("Lantern");
//     rider.Sc_Attach();       // joins the step when the bone is found
//
// The bone is found in the owner's first geometry component that is loaded,
// skinned and knows the name; its index is checked against the pose's matrix
// count at every evaluation, so a pose with fewer bones (or a damaged file)
// leaves the attached object where it is instead of reading past the pose,
// as does an owner that is no longer registered or whose component now shows
// another graphic object (until the bone is looked up again).
// The bone follow and attachment are values embedded in another object,
// which owns their pointers and hands them its life-cycle calls.
//
// Stored forms: the follow part is the owner pointer and the bone name; the
// attachment writes data version 3 (files of format minor 6 and older have
// none and read as 0): the follow part, the attached pointer, for versions 0
// to 2 an old bool B (every axis, use-rotation = not B), then the local
// offset position (from 1), the local offset rotation (from 2), the axis
// flags X, Y, Z, use-rotation and the world offset position and rotation
// (3). Offsets that are not finite make the read fail. The level object
// (1.1) stores the game-object part, the attachment, attached-on-start and
// (from minor 1) the visibility sync. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Math/Vectors/oMatrix.h"

class oCAnimGraphic3dObject;
class oCGoCptGeometry;

class oCGoBoneFollow
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCGoBoneFollow, 120078116)
public:
	oCGoBoneFollow() = default;
	oCGoBoneFollow(oCGoBoneFollow const&) = delete;
	oCGoBoneFollow& operator=(oCGoBoneFollow const&) = delete;
	virtual ~oCGoBoneFollow() = default;

	// The owner pointer is bound to the embedding object.
	void Initialize(oIGoPtrOwner& owner);
	void Terminate();
	bool Serialize(oISerializer& s);

	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();

	// Owner resolved, bone found and inside the pose in use.
	bool CanEvaluateWorldTransform() const;
	// Bone matrix × the owner's current transform; out untouched when the
	// bone cannot be evaluated.
	void EvaluateWorldTransform(oCMatrix4& out) const;
	// (pos, rot) in the bone's frame, then the bone, then the owner.
	void EvaluateWorldTransform(oCMatrix4& out, oCVec3 const& pos, oCQuaternion const& rot) const;
	// The bone's translation placed by the graphic object's world matrix;
	// (0, 0, 0) when it cannot be evaluated.
	oCVec3 EvaluateWorldPosition() const;
	// The offset added in model space, without the bone's rotation.
	oCVec3 EvaluateWorldPosition(oCVec3 const& offset) const;

	oCTGoPtr<oCGameObject>& GrabOwner() { return m_pOwner; }
	oCTGoPtr<oCGameObject> const& GetOwner() const { return m_pOwner; }
	unsigned GetBoneIndex() const { return m_uBoneIndex; }
	oCAnimGraphic3dObject* GetGraphicObject() const { return m_pGraphic; }
	// The bone matrix in model space; null when the index is outside the pose.
	oCMatrix4 const* FindBoneMatrix() const;

	oCTString<char> m_sBoneName;

	// The look-up, public for the embedding objects that re-bind by hand.
	void _FindBone();
	void _ClearBone();

protected:
	oCTGoPtr<oCGameObject> m_pOwner;
	unsigned m_uBoneIndex = 0xFFFFFFFFu;
	oCAnimGraphic3dObject* m_pGraphic = nullptr;
	// The component that showed the graphic object: an owner that left the
	// scene destroyed it, and a later registration may build another.
	oCGoCptGeometry const* m_pGeometry = nullptr;
};

// Registered without a super class, as stored data knows it; the follow
// part is its base in code only.
class oCGoBoneAttach : public oCGoBoneFollow
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCGoBoneAttach, 120078117)
public:
	static constexpr unsigned c_uDataVersion = 3;
	// The first object-file format minor that stores the data version.
	static constexpr unsigned c_uFirstVersionedFileMinor = 7;

	oCGoBoneAttach() = default;

	void Initialize(oIGoPtrOwner& owner);
	void Terminate();
	bool Serialize(oISerializer& s);
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();

	bool CanApplyTransform() const;
	// Into the attached object's initial transform, or its current one.
	void ApplyTransform(bool initial) const;
	// base with the components of bone whose axis flag is set.
	oCVec3 ApplyPos(oCVec3 const& base, oCVec3 const& bone) const;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	oCTGoPtr<oCGameObject>& GrabAttached() { return m_pAttached; }
	oCTGoPtr<oCGameObject> const& GetAttached() const { return m_pAttached; }

	bool m_bAxisX = true;
	bool m_bAxisY = true;
	bool m_bAxisZ = true;
	bool m_bUseRotation = true;
	oCVec3 m_v3LocalOffsetPos = oCVec3::Null;
	oCQuaternion m_qLocalOffsetRot = oCQuaternion::Identity;
	oCVec3 m_v3WorldOffsetPos = oCVec3::Null;
	oCQuaternion m_qWorldOffsetRot = oCQuaternion::Identity;

private:
	oCTGoPtr<oCGameObject> m_pAttached;
};

class oCBoneAttachGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBoneAttachGo, oIImmaterialGo, 120071810)
public:
	static constexpr int c_iStepPriority = -2147483647;
	static constexpr unsigned c_uStepId = 120071810;
	// Script-method ids, as stored calls name them.
	static constexpr unsigned c_uScIsAttachedId = 120071950;
	static constexpr unsigned c_uScToggleAttachementId = 120071951;
	static constexpr unsigned c_uScSetAttachedId = 120071952;
	static constexpr unsigned c_uScAttachId = 120071953;
	static constexpr unsigned c_uScDetachId = 120071954;

	oCBoneAttachGo();
	~oCBoneAttachGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	bool Sc_IsAttached() const { return m_bAttached; }
	void Sc_ToggleAttachement();
	void Sc_SetAttached(bool attached);
	void Sc_Attach();
	void Sc_Detach();

	// The step's call: the current transform from the bone, and the owner's
	// visibility when asked.
	void _ApplyTransform(oSTime const& time);

	oCGoBoneAttach m_oBoneAttach;
	bool m_bAttachedOnStart = true;
	bool m_bSyncVisibility = false;

private:
	void _TryToAttach(char const* when);
	void _Detach();

	bool m_bAttached = false;
	oCGameScene* m_pStepScene = nullptr;
};
