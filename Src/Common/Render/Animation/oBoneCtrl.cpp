/*
 * Computes a bone's procedural matrix on request. Each GetMatrix writes into the controller's own
 * stored matrix and returns its address, so the next call overwrites what an earlier pointer
 * shows, and a call that cannot compute returns the previous contents. SetBone comes first; the
 * rocking controller also takes its time from the latest Update.
 */
#include "Render/Animation/oBoneCtrl.h"

#include <cmath>

#include "Reflection/oMetaValueTypes.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Threading/oScheduler.h"

oIBoneCtrl::~oIBoneCtrl() = default;

void oIBoneCtrl::StaticConstructor(oCMetaClass&) {}

void oIBoneCtrl::SetBone(oCTResourcePtr<oCSkeleton> const& skeleton, unsigned bone)
{
	m_pSkeleton = skeleton;
	m_uBone = bone;
}

oCBone const* oIBoneCtrl::_GetBone() const
{
	oCSkeleton const* skeleton = m_pSkeleton.Get();
	// Looked up on each call, so a missing skeleton or an index past its bones gives null instead
	// of a stale pointer.
	return skeleton && m_uBone < skeleton->GetBoneCount() ? &skeleton->GetBone(m_uBone) : nullptr;
}

// --- fixed --------------------------------------------------------------------------------

void oCFixedBoneCtrl::StaticConstructor(oCMetaClass&) {}

oCMatrix4 const* oCFixedBoneCtrl::GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices)
{
	oCBone const* bone = _GetBone();
	if (!bone || !m_pReferenceBone)
		return &m_mResult;
	unsigned const parent = bone->GetParentId();
	if (parent == c_uNoBone || parent >= matrices.GetLength())
		return &m_mResult;
	// Only the translation is replaced, and the parent's rotation does not turn the offset: a
	// parent at (1, 2, 0) and an offset of (0, 1, 0) give (1, 3, 0).
	m_mResult.SetTranslation(matrices[parent].GetTranslation() + m_pReferenceBone->GetLocalBindPoseMatrix().GetTranslation());
	return &m_mResult;
}

// --- rotate -------------------------------------------------------------------------------

void oCRotateBoneCtrl::StaticConstructor(oCMetaClass&) {}

void oCRotateBoneCtrl::Update(oSTime const& time) { m_fTime = time.m_fCurrent; }

oCMatrix4 const* oCRotateBoneCtrl::GetMatrix(oCTBuffer<oCMatrix4 const> const&)
{
	// Set before the bone test, so GetRotation follows the time even without a bone. At time 0 the
	// angle is 0.3.
	m_qRotation.SetFromEuler(oCVec3(0.f, 0.f, 0.3f * std::cos(15.f * m_fTime)));
	oCBone const* bone = _GetBone();
	if (!bone)
		return &m_mResult;
	oCMatrix4 rotation;
	rotation.SetOrientation(m_qRotation);
	m_mResult.Mul(bone->GetLocalBindPoseMatrix(), rotation);
	return &m_mResult;
}

// --- look at ------------------------------------------------------------------------------

void oCBoneCtrlLookAt::StaticConstructor(oCMetaClass&) {}

oCMatrix4 const* oCBoneCtrlLookAt::GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices)
{
	if (!_GetBone() || m_uBone >= matrices.GetLength())
		return &m_mResult;
	oCVec3 target = m_v3Target;
	oCMatrix4 toObject;
	// A world transform that cannot be inverted leaves the target as given, as if there were no
	// node.
	if (m_pFrameNode && toObject.TryInvert(m_pFrameNode->GetWorldTransform()))
		target = toObject.TransformPoint(target);
	oCMatrix4 const& current = matrices[m_uBone];
	oCVec3 const position = current.GetTranslation();
	m_mResult = current;
	m_mResult.SetOrientation(oCQuaternion::FromAtAndUp(target - position, oCVec3(0.f, 1.f, 0.f)));
	m_mResult.SetTranslation(position);
	return &m_mResult;
}

oREGISTER_CLASS(oIBoneCtrl)
oREGISTER_CLASS(oCFixedBoneCtrl)
oREGISTER_CLASS(oCRotateBoneCtrl)
oREGISTER_CLASS(oCBoneCtrlLookAt)
