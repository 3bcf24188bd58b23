#pragma once
// oCAnimGraphic3dObject: the scene-graph object that shows skinned geometry.
// It takes its skeleton from its geometry, binds every mesh of the geometry
// to it, plays its animations on its own cross-fading blend node once a
// frame, keeps its bounds in step with the pose and hands the pose's
// matrices, the skeleton and one mesh binding per mesh to the pipeline,
// which skins on the GPU.
//
//     oCAnimGraphic3dObject* walker = oNew<oCAnimGraphic3dObject>();
//     walker->SetGeometry(geometry);              // skeleton, bindings, bind pose
//     node->AttachObject(*walker);                // joins the graph's animation step
//     walker->BlendAnimation(walk, 0.25f, true, oSRootMotion::None);
//
// Every animated object of one scene graph is updated by a single array
// step of the graph's scheduler (priority -10000, id 5632, on the thread
// that runs the scheduler, one object after the other, in registration
// order). Attaching to a graph registers; detaching unregisters; the last
// object out takes the step out of the scheduler. An object may leave the
// step from inside its own update: no other is skipped or updated twice.
//
// An owner that poses the skeleton itself hands its pose over with
// UpdateManualWorldPose: the object leaves the step and shows that pose
// (which the owner keeps alive) until ClearManualPose, which copies it and
// keeps showing the copy, back in the step, with its bounds recomputed
// every frame; animations asked for meanwhile play on, unseen.
//
// Bounds come from the bone positions of the pose in use, grown by the
// geometry's largest bone-to-vertex distance; a pose whose matrices are not
// all finite (a corrupt animation) leaves the bounds as they were. Meshes
// whose bones do not all bind draw with identity in the missing slots.
// Main thread only.

#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/oGraphic3dObject.h"

class oCScheduler;

class oCAnimGraphic3dObject : public oCGraphic3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimGraphic3dObject, oCGraphic3dObject, 5632)
public:
	static constexpr int c_iStepPriority = -10000;
	static constexpr unsigned c_uStepId = 5632;

	oCAnimGraphic3dObject();
	~oCAnimGraphic3dObject() override;

	void AttachedToGraph(oCSceneGraph& graph) override;
	void DetachingFromGraph() override;
	// The base operation; the first geometry with a skeleton gives the
	// object its skeleton (a later one keeps it) and the bind pose; the
	// meshes are bound and the bone-to-vertex distance taken.
	void SetGeometry(oCTResourcePtr<oCGeometry> const& geometry) override;
	void ForceReplaceGeometry(oCTResourcePtr<oCGeometry> const& geometry) override;
	// The base operation; the distance drops to 0 and the skeleton goes
	// (the blend node keeps its own reference).
	void RemoveGeometry() override;
	// From the pose in use: its bone box grown by the distance when that is
	// above 0; otherwise the bone box moved by the geometry's centre and
	// grown by its largest edge, or the geometry's box for an empty bone
	// box, or empty without geometry.
	void RecomputeGfxObjectBBox() override;
	void InsertToPipeline(oIDrawPrimitiveHandler& handler) override;
	// The skeleton and the pose in use, so world locators follow the bones
	// of what is shown (a manual pose included); null without a skeleton.
	oCSkeleton const* GetBonePose(oCWorldAnimPose const*& pose) const override
	{
		oCSkeleton const* const skeleton = m_pSkeleton.Get();
		if (skeleton)
			pose = &GetPoseInUse();
		return skeleton;
	}

	// Into the graph's animation step (when not in it already and the graph
	// has a scheduler), and out of it.
	void RegisterToScheduler();
	void UnregisterFromScheduler();

	// A cut to the animation (no fade).
	void SetAnimation(oCTResourcePtr<oCAnimation> const& animation, bool loop, oSRootMotion::EType rootMotion);
	// A fade to the animation over blendTime seconds (0: a cut).
	void BlendAnimation(oCTResourcePtr<oCAnimation> const& animation, float blendTime, bool loop, oSRootMotion::EType rootMotion);

	// One binding per mesh, in mesh order, to the object's skeleton; a
	// geometry without meshes changes nothing.
	void RebuildMeshToSkeletonBinding(oCGeometry const& geometry);

	// The per-frame update the step runs: nothing for a step of 0 or less;
	// with a manual pose, the bounds only; without a current animation, the
	// bind pose (bounds kept); otherwise the blend node advances and, on a
	// node, its pose becomes the world pose and the bounds follow it.
	void _UpdateInternalAnimTree(oSTime const& time);
	// The blend node's pose as it stands, without advancing it, so a cut
	// shows before the next update: on a node with a skeleton and no manual
	// pose; without a current animation, the bind pose.
	void ShowCurrentPlay();

	// The owner's pose is shown instead of the object's own (it must stay
	// alive until ClearManualPose); the object leaves the step.
	void UpdateManualWorldPose(oCWorldAnimPose const& pose);
	// Back in the step, showing a copy of the manual pose taken now.
	void ClearManualPose();
	bool HasManualPose() const { return m_pManualPose != nullptr; }

	// The pose shown: the manual one when set, the object's own otherwise.
	oCWorldAnimPose const& GetPoseInUse() const { return m_pManualPose ? *m_pManualPose : m_oWorldPose; }
	// The matrix of the skeleton's first root bone in the pose in use;
	// identity without skeleton, root or matrix.
	oCMatrix4 GetFirstRootBoneMatrix() const;
	// The offset turned by the bone's matrix in the pose in use and moved by
	// its translation, then placed by world; for a bone without a matrix,
	// world's origin.
	oCVec3 ComputeBonePosition(unsigned bone, oCMatrix4 const& world, oCVec3 const& offset) const;

	oCAnimBlendNode& GrabBlendNode() { return m_oBlendNode; }
	oCAnimBlendNode const& GetBlendNode() const { return m_oBlendNode; }
	oCTResourcePtr<oCSkeleton> const& GetSkeleton() const { return m_pSkeleton; }
	oCWorldAnimPose const& GetWorldPose() const { return m_oWorldPose; }
	oCTVector<oCMeshToSkeletonMapping> const& GetMeshBindings() const { return m_aBindings; }
	float GetMaxDistanceBoneToVx() const { return m_fMaxDistanceBoneToVx; }
	bool IsRegistered() const { return m_pStepScheduler != nullptr; }

private:
	void _TakeSkeletonAndBindings();
	void _TakeDistance();
	void _ShowBindPose();

	oCAnimBlendNode m_oBlendNode;
	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	// The scheduler whose step holds the object, null when not registered:
	// the graph may be given another scheduler meanwhile.
	oCScheduler* m_pStepScheduler = nullptr;
	float m_fMaxDistanceBoneToVx = 0.f;
	oCTVector<oCMeshToSkeletonMapping> m_aBindings;
	oCWorldAnimPose const* m_pManualPose = nullptr;
	oCWorldAnimPose m_oWorldPose;
	// What ClearManualPose keeps showing: the owner's pose may be gone.
	oCWorldAnimPose m_oManualCopy;
};

// Declared for the animation tools; nothing derives from it.
class oIAnimationProcessor
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIAnimationProcessor, 214316472)
	oREFLECTED_ABSTRACT
public:
	virtual ~oIAnimationProcessor();
};
