#pragma once
// Skeletons and the poses the animation system passes around.
//
// oCSkeleton is a resource holding an ordered array of bones. A bone knows its
// parent by index (0xFFFFFFFF for a root) and carries its bind pose three
// ways: relative to the parent, in object space and as the inverse of the
// object-space matrix (what skinning applies first). The skeleton keeps the
// evaluation order (every parent before its children, oCLocalWorldConverter)
// and the box of the bind-pose bone positions.
//
//     oCSkeleton& s = ...;                      // from g_oSkeletonLibrary
//     oCLocalAnimPose local;                    // one key per bone, parent-relative
//     local.m_aKeys.SetLength(s.GetBoneCount());
//     oCWorldAnimPose world;
//     local.ComputeWorldPose(world, s);         // one linear pass in hierarchy order
//
// Matrices follow oCMatrix4: points are row vectors, p × M, so "A then B" is
// Mul(B, A). A world matrix is the bone's local matrix followed by the
// parent's world matrix.
//
// A stored skeleton is refused (false, no bones) when a parent index is out
// of range or the parents form a cycle: the order would leave bones out and
// every later pass would read past what it filled. Poses are plain values:
// an empty key vector (local) or matrix vector (world) means "no pose".
// None of these types lock; a skeleton is read-only while poses use it.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Meshes/oAnimKey.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCSkeleton;
class oCAnimation;
class oCAnimationTrack;
struct oSTriangleMesh;
class oCImRenderer;
class oCDebugDrawInfo;
class oCColor;

static constexpr unsigned c_uNoBone = 0xFFFFFFFFu;

// A bone or track name past its last ':' (the whole name without one; a name
// ending in ':' gives the empty name): how bone and track names match.
oCTStr<char> oStripBoneNameSpace(oCTStr<char> const& name);

class oCBone : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBone, oISerializable, 5652)
public:
	// Unnamed: name, skinning name, inverse, world and local bind-pose
	// matrices, parent index.
	bool Serialize(oISerializer& s) override;

	// The parent bone, null for a root or a bone outside a skeleton.
	oCBone const* GetParent() const;
	// Whether bone is the parent or any further ancestor.
	bool IsChildOf(oCBone const& bone) const;

	// The track sampled at time (oCAnimationTrack::ComputeValueAtTime); a
	// track without keys gives the local bind pose and false.
	bool ComputeLocalMatrixAtTime(oCAnimationTrack const& track, float time, oCAnimKeyTr& key, bool loop) const;
	bool ComputeLocalMatrixAtTime(oCAnimationTrack const& track, float time, oCMatrix4& matrix, bool loop) const;
	oCMatrix4 GetMatrixAtTime(oCAnimationTrack const& track, float time, bool loop) const;

	void _SetName(oCTStr<char> const& name) { m_sName = name; }
	void _SetSkinningName(oCTStr<char> const& name) { m_sSkinningName = name; }
	void _SetParentId(unsigned parent) { m_uParent = parent; }
	void _SetLocalBindPoseMatrix(oCMatrix4 const& m) { m_mLocalBindPose = m; }
	void _SetWorldBindPoseMatrix(oCMatrix4 const& m) { m_mWorldBindPose = m; }
	// The local matrix followed by each ancestor's local matrix up to the root.
	void _CalcWorldBindPoseMatrixFromLocal();
	// A root's local matrix is its world matrix; otherwise the world matrix
	// followed by the inverse of the parent's (the parent's own matrix when it
	// is singular), so that local then parent world gives world again.
	void _CalcLocalBindPoseMatrixFromWorld();
	// A singular world matrix (|det| <= 1e-7) is copied unchanged.
	void _CalcInverseBindPoseMatrix();

	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetSkinningName() const { return m_sSkinningName; }
	unsigned GetParentId() const { return m_uParent; }
	oCMatrix4 const& GetLocalBindPoseMatrix() const { return m_mLocalBindPose; }
	oCMatrix4 const& GetInverseBindPoseMatrix() const { return m_mInverseBindPose; }
	oCMatrix4 const& GetWorldBindPoseMatrix() const { return m_mWorldBindPose; }
	oCSkeleton* GetSkeleton() const { return m_pSkeleton; }

	oCTString<char> m_sName;
	oCTString<char> m_sSkinningName;
	unsigned m_uParent = c_uNoBone;
	oCSkeleton* m_pSkeleton = nullptr; // not owned
	oCMatrix4 m_mLocalBindPose;
	oCMatrix4 m_mInverseBindPose;
	oCMatrix4 m_mWorldBindPose;
};

// Evaluation order and parent table, both as long as the bone array.
class oCLocalWorldConverter
{
public:
	// False (both arrays empty) when a parent index is out of range or the
	// parents form a cycle.
	bool BindSkeleton(oCSkeleton const& skeleton);
	void Clear()
	{
		m_auOrder.Clear();
		m_auParents.Clear();
	}

	oCTVector<unsigned> m_auOrder;
	oCTVector<unsigned> m_auParents;
};

// Per-bone object-space matrices; matrix i is bone i's current transform.
class oCWorldAnimPose
{
public:
	bool IsEmpty() const { return m_amMatrices.IsEmpty(); }

	oCTVector<oCMatrix4, oCBasicAllocator, 16> m_amMatrices;
	oCMatrix4 m_mRootMotion;
	oCBox3 m_b3Bounds = oCBox3::Empty;
};

// Per-bone parent-relative keys.
class oCLocalAnimPose
{
public:
	bool IsEmpty() const { return m_aKeys.IsEmpty(); }

	// No keys, or a key count other than the bone count: the world pose's
	// matrices are emptied and nothing else changes. Otherwise one matrix per
	// bone in hierarchy order, bounds of the bone positions, and the root
	// motion from the delta key.
	void ComputeWorldPose(oCWorldAnimPose& world, oCSkeleton const& skeleton) const;
	void ComputeWorldPose(oCWorldAnimPose& world, oCTResourcePtr<oCSkeleton> const& skeleton) const;
	// Keys and root-motion delta; the root-motion bone stays.
	void CopyFrom(oCLocalAnimPose const& pose);
	// Takes a's key count; b with fewer keys than a gives no pose (empty).
	void Lerp(oCLocalAnimPose const& a, oCLocalAnimPose const& b, float t);
	// Keeps its own key count, which must equal a's, b's and weights' (no
	// pose otherwise). Key i blends by weights[i] × t; the root-motion delta
	// only when a and b name the same root-motion bone, by weights[bone].
	void Lerp(oCLocalAnimPose const& a, oCLocalAnimPose const& b, float t, oCTBuffer<float const> const& weights);

	oCTVector<oCAnimKeyTr> m_aKeys;
	unsigned m_uRootMotionBone = c_uNoBone;
	oCAnimKeyTr m_oRootMotionDelta;
};

// Mesh bone list to skeleton bones and back (c_uNoBone where unmatched).
class oCMeshToSkeletonMapping
{
public:
	// Each mesh bone name (namespace stripped at its first ':') is searched
	// among the skinning names from the bone of its own index (modulo the
	// bone count) on, wrapping around. False when a mesh bone found nothing;
	// the vectors keep what was found.
	bool Bind(oSTriangleMesh const& mesh, oCSkeleton const& skeleton);
	void Clear()
	{
		m_auMeshToSkeleton.Clear();
		m_auSkeletonToMesh.Clear();
	}

	oCTVector<unsigned> m_auMeshToSkeleton;
	oCTVector<unsigned> m_auSkeletonToMesh;
};

// Two-segment inverse kinematics; pure functions, outputs untouched on false.
class oCIkSlover
{
public:
	static bool _ResolveIk3d(oCVec3 const& root, oCVec3 const& target, oCVec3 const& axis, float length1, float length2,
		oCVec3& joint1, oCVec3& joint2, float& angle, float& negatedAngle);
	static bool ResolveIk3dPatch(oCVec3 const& hip, oCVec3 const& knee, oCVec3 const& foot, oCVec3 const& newHip, oCVec3& kneeOut);
};

class oCSkeleton : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCSkeleton, oIResource, 5655)
public:
	static oCTResourcePtr<oCSkeleton> Request(oCResourceRef const& ref,
		oCRscRequest const& request);

	oCSkeleton() = default;

	// --- building ---------------------------------------------------------------
	void BeginModification() { m_bModifying = true; }
	// Appended whatever its name; the builder fills parent and matrices.
	oCBone& _AddBone(oCTStr<char> const& name);
	// Rebuilds the converter and the bind-pose bounds; false when the parents
	// do not form a forest.
	bool EndModification();

	// --- queries ----------------------------------------------------------------
	unsigned GetBoneCount() const { return m_aBones.GetLength(); }
	oCBone const& GetBone(unsigned i) const { return m_aBones[i]; }
	oCBone& GrabBone(unsigned i) { return m_aBones[i]; }
	oCTVector<oCBone, oCBasicAllocator, 16> const& GetBones() const { return m_aBones; }
	oCLocalWorldConverter const& GetConverter() const { return m_oConverter; }
	oCBox3 const& GetBindPoseBounds() const { return m_b3BindPoseBounds; }
	bool IsModifying() const { return m_bModifying; }

	// A name with ':' is compared whole; one without is compared with each
	// bone name past its last ':'. c_uNoBone for an empty or unknown name.
	unsigned FindBoneId(oCTStr<char> const& name) const;
	// 0 for no bones; the bone count when no bone is a root.
	unsigned GetFirstRootBoneId() const;
	// One matrix per bone, the world bind pose; root motion and bounds stay.
	void GetBindPose(oCWorldAnimPose& pose) const;
	// All zeros without bones; else the box of the world bind-pose positions.
	void RecomputeBindPoseBounding();
	// Roots in index order, then children level by level (see the converter).
	bool FlattenMatricesIndices(oCTVector<unsigned>& order) const;
	// Each root, then its subtree depth first, children prefixed by indent
	// once per ancestor.
	void GetHierarchySortedBones(oCTVector<oCTString<char>>& names, oCTStr<char> const& indent) const;
	void DumpBoneHierarchy(unsigned) const {}

	// CPU skinning of the source's "skinning" layer into destination
	// positions and normals: Σ weight × (inverse bind pose then matrices[bone]).
	// Influences whose mesh bone is unmapped or out of range add nothing;
	// destination vertices past its count are not written.
	void SoftSkinMesh(oSTriangleMesh const& source, oSTriangleMesh& destination, oCTBuffer<oCMatrix4 const> const& matrices,
		oCMeshToSkeletonMapping const& mapping) const;
	// The same with the animation's pose at time (one-shot evaluation,
	// looping) and a binding made for the source; nothing when the animation
	// poses nothing.
	void SoftSkinMeshNoCache(oSTriangleMesh const& source, oSTriangleMesh& destination, float time,
		oCTResourcePtr<oCAnimation> const& animation) const;
	// The bone positions of the animation sampled every 0.1 s from 0 while
	// the time is below duration + 0.1 (looping): the first sets the box,
	// the others extend it. Untouched when nothing is sampled.
	void ComputeAnimBox(oCTResourcePtr<oCAnimation> const& animation, oCBox3& box) const;

	// --- debug drawing ----------------------------------------------------------
	// Per bone, placed by world: a line from the parent's bind-pose position
	// (the object origin for a root) to its own, the bone's axes (0.1 long)
	// and its name as camera-facing text at the line's middle.
	void ImRDrawBindPose(oCImRenderer const& renderer, oCMatrix4 const& world, oCColor const& colour) const;
	// The same for a pose's matrices, with arrows instead of lines, over the
	// bones that have a matrix. Stops at the first bone whose parent has none.
	void ImRDrawMatrices(oCImRenderer const& renderer, oCTBuffer<oCMatrix4 const> const& matrices,
		oCMatrix4 const& world, oCColor const& colour) const;
	// ImRDrawMatrices of the animation's pose at time.
	void ImRDrawAtTime(oCImRenderer const& renderer, oCMatrix4 const& world, oCTResourcePtr<oCAnimation> const& animation,
		float time, oCColor const& colour) const;
	// With t0 < t1, one polyline per bone through its placed positions at
	// t0, t0 + 0.1, ... and last at t1 (no sample past t1).
	void ImRDrawAnimOnion(oCImRenderer const& renderer, oCMatrix4 const& world, oCTResourcePtr<oCAnimation> const& animation,
		float t0, float t1, oCColor const& colour) const;
	// The bind pose in white, unplaced.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	// --- resource ---------------------------------------------------------------
	// The bones, then the bounds (read from minor 1; recomputed for minor 0).
	bool Serialize(oISerializer& s) override;
	void Unload() override;

private:
	bool _Rebind();

	bool m_bModifying = false;
	oCLocalWorldConverter m_oConverter;
	oCTVector<oCBone, oCBasicAllocator, 16> m_aBones;
	oCBox3 m_b3BindPoseBounds = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
};

extern oCTLibrary<oCSkeleton> g_oSkeletonLibrary;
