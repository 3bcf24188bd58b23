#pragma once
// Bone controllers: one bone of a skeleton given a procedural matrix, fixed
// at an offset from its parent, rocked about Z, or turned to look at a point.
// Controllers come from the class registry; each answers GetMatrix with the
// matrix its bone should take, given the pose's current matrices, and says
// whether that matrix is relative to the parent (IsLocal) or in object space.
//
//     oCRotateBoneCtrl rock;
//     rock.SetBone(skeleton, skeleton->FindBoneId(oCTStrLiteral<char>("Tail")));
//     rock.Update(time);                       // stores time.m_fCurrent
//     oCMatrix4 const& local = *rock.GetMatrix(pose.m_amMatrices);
//
// A controller whose bone is not in its skeleton, or whose inputs the
// matrices handed in do not cover, answers its stored matrix and reads
// nothing past an end. Plain objects: no locks.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oLibrary.h"

class oCSkeleton;
class oCBone;
class oI3dGraphNode;
struct oSTime;

class oIBoneCtrl
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIBoneCtrl, 1941910)
public:
	virtual ~oIBoneCtrl();

	virtual bool IsLocal() const { return true; }
	virtual bool PrecomputeWorldMatrix() const { return false; }
	virtual oCMatrix4 const* GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices) = 0;
	virtual void Update(oSTime const&) {}

	void SetBone(oCTResourcePtr<oCSkeleton> const& skeleton, unsigned bone);
	oCTResourcePtr<oCSkeleton> const& GetSkeleton() const { return m_pSkeleton; }
	unsigned GetBone() const { return m_uBone; }

protected:
	// The controlled bone, null when it is not in the skeleton.
	oCBone const* _GetBone() const;

	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	unsigned m_uBone = 0;
};

// Keeps its bone at the reference bone's bind offset from the parent's
// position, unrotated: a root's matrix is the stored one.
class oCFixedBoneCtrl : public oIBoneCtrl
{
	oREFLECTED_VIRTUAL_CLASS(oCFixedBoneCtrl, oIBoneCtrl, 5642)
public:
	bool IsLocal() const override { return false; }
	oCMatrix4 const* GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices) override;

	void SetReferenceBone(oCBone const* bone) { m_pReferenceBone = bone; }
	void SetMatrix(oCMatrix4 const& m) { m_mResult = m; }

private:
	oCMatrix4 m_mResult;
	oCBone const* m_pReferenceBone = nullptr; // not owned
};

// Rocks its bone ±0.3 radian about Z at 15 radians per second, before the
// bone's local bind pose.
class oCRotateBoneCtrl : public oIBoneCtrl
{
	oREFLECTED_VIRTUAL_CLASS(oCRotateBoneCtrl, oIBoneCtrl, 5646)
public:
	void Update(oSTime const& time) override;
	oCMatrix4 const* GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices) override;

	oCQuaternion const& GetRotation() const { return m_qRotation; }
	float GetTime() const { return m_fTime; }

private:
	oCQuaternion m_qRotation;
	oCMatrix4 m_mResult;
	float m_fTime = 0.f;
};

// Turns its bone's at axis toward a world target (up as near +Y as it can),
// the skeleton placed in the world by the frame node (none: the identity).
class oCBoneCtrlLookAt : public oIBoneCtrl
{
	oREFLECTED_VIRTUAL_CLASS(oCBoneCtrlLookAt, oIBoneCtrl, 5649)
public:
	bool IsLocal() const override { return false; }
	bool PrecomputeWorldMatrix() const override { return true; }
	oCMatrix4 const* GetMatrix(oCTBuffer<oCMatrix4 const> const& matrices) override;

	void SetFrameNode(oI3dGraphNode const* node) { m_pFrameNode = node; }
	void SetTarget(oCVec3 const& target) { m_v3Target = target; }

private:
	oCMatrix4 m_mResult;
	oI3dGraphNode const* m_pFrameNode = nullptr; // not owned
	oCVec3 m_v3Target = oCVec3(0.f, 0.f, 0.f);
};
