#pragma once
// Animation node trees: every node advances its clocks in Update and writes a
// local pose (one parent-relative key per bone) in Compute. Leaves evaluate
// one animation; inner nodes blend the poses of their children, which they
// reference and never own.
//
//     oCAnimPlayNode walk;                      // a leaf that plays on its own clock
//     walk.SetSkeleton(skeleton);               // binds tracks to bones here...
//     walk.SetAnimation(walkCycle);             // ...and here, never in Compute
//     walk.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
//     oCLocalAnimPose pose;
//     walk.Update(time);                        // once per frame, root first
//     walk.Compute(pose);                       // pose.m_oRootMotionDelta: this frame's move
//
// Whoever destroys a child first takes it out of its parents
// (oCAnimMultiBlendNode::ClearReferenceTo, oCAnimLerpNode::SetInputs): a
// parent holding a destroyed child reads freed memory. Node buffers keep
// their storage, so a steady tree allocates nothing per frame. One thread
// drives a tree at a time; nodes take no locks. Missing inputs never fail:
// they give an empty pose (no keys) or leave keys as they were, and owners
// test the key count.

#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Meshes/oSkeleton.h"
#include "Resource/oLibrary.h"

class oCAnimation;
struct oSTime;

// Seconds: an animation, fade or cycle no longer than this has no length
// (nothing advances by it or divides by it).
constexpr float c_fAnimShortestDuration = 1e-7f;

class oIAnimNode
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIAnimNode, 49629763)
public:
	virtual ~oIAnimNode();
	virtual void Update(oSTime const& time);
	virtual void Compute(oCLocalAnimPose& pose) = 0;
};

// What the root bone's animation does to the object.
struct oSRootMotion
{
	enum EType : int
	{
		None = 0,                    // the root moves in place; nothing extracted
		TranslationXZRotationY = 1,  // horizontal move and turn about Y go to the delta
		TranslationXZNoRotation = 2, // horizontal move goes to the delta; the turn stays on the bone
		Count = 3,
	};
	static constexpr unsigned c_uFirstValueId = 275484255;
	static constexpr unsigned c_uClassId = c_uFirstValueId - 1;
	// "None", "Translation XZ, Rotation Y", "Translation XZ, No Rotation";
	// empty out of range.
	static oCTStr<char> GetLabel(unsigned value);
};
oDECLARE_ENUM(oSRootMotion::EType, oSRootMotion::c_uClassId)

// Skeleton bone to animation track, by name past the last ':'.
class oCSkeletonToAnimMapping
{
public:
	// One entry per bone: the first track of the same stripped name, searched
	// from the bone's own index and wrapping (tracks in bone order bind in
	// linear time); c_uNoBone where none matches. Clears the without-skeleton
	// mode; true.
	bool Bind(oCTResourcePtr<oCAnimation> const& animation, oCTResourcePtr<oCSkeleton> const& skeleton);
	// Tracks are used in their own order, one key each, without bones.
	void BindWithoutSkeleton(oCTResourcePtr<oCAnimation> const& animation);
	// Releases both pointers, empties the map (keeping its storage for the
	// next binding) and leaves the without-skeleton mode: it binds nothing.
	void Clear();

	oCTVector<unsigned> m_auMap;
	oCTResourcePtr<oCAnimation> m_pAnimation;
	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	bool m_bWithoutSkeleton = false;
};

// Samples one animation at its current time into a pose, extracting root
// motion from the root bone on request. Owners and parent nodes read and
// write the time, loop flag and root-motion settings directly; skeleton and
// animation go through the setters, which bind.
class oCAnimEvalNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimEvalNode, oIAnimNode, 6148)
public:
	// Clears the without-skeleton request. A new skeleton binds the animation
	// (when one is set); a null one clears the mapping.
	void SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton);
	// A null animation clears the mapping and keeps the old reference (poses
	// come out empty). Otherwise it binds to the skeleton, or without one on
	// request; without either the mapping stays as it is. Setting the
	// animation the mapping is bound to does nothing; setting it again after
	// a null one binds it again.
	void SetAnimation(oCTResourcePtr<oCAnimation> const& animation);
	// Requests track-by-track binding without skeleton (kept until the next
	// SetSkeleton): binds so with an animation, clears the mapping without.
	void BindWithoutSkeleton();
	// Drops the animation and the binding (SetAnimation(null) keeps the
	// reference): what an owner does with an animation it no longer plays.
	void ReleaseAnimation();
	// The next Compute extracts no motion (with a root-motion mode).
	void ResetRootMotion();
	// The track driving bone, c_uNoBone unbound or past the map.
	unsigned GetTrackIdFromBoneId(unsigned bone) const;

	// Without animation, or bound to nothing, an empty pose. Without skeleton:
	// one key per track. Otherwise one key per bone: bound bones sampled (a
	// track without keys gives the bind pose), unbound bones keep their keys
	// (new ones identity). Each root names itself the pose's root-motion bone
	// and, with a root-motion mode, gives the horizontal move (times the
	// scale) and turn since the last sampled time to the delta instead of to
	// its key; its translation is never written then.
	void Compute(oCLocalAnimPose& pose) override;

	// A temporary looping node without root motion, at the time.
	static void ComuteLocalPoseOnce(oCTResourcePtr<oCSkeleton> const& skeleton, oCTResourcePtr<oCAnimation> const& animation,
		float time, oCLocalAnimPose& pose);
	// The same turned into a world pose; an empty local pose leaves it as it is.
	static void ComuteWorldPoseOnce(oCTResourcePtr<oCSkeleton> const& skeleton, oCTResourcePtr<oCAnimation> const& animation,
		float time, oCWorldAnimPose& world);

	float GetCurTime() const { return m_fCurTime; }
	oCTResourcePtr<oCAnimation> const& GetAnimation() const { return m_pAnimation; }
	oCTResourcePtr<oCSkeleton> const& GetSkeleton() const { return m_pSkeleton; }
	// Exchanges everything with other (no reference changes hands twice).
	void SwapWith(oCAnimEvalNode& other);

	float m_fCurTime = 0.f;              // seconds: the time Compute samples
	bool m_bLoop = true;                 // sampling wraps past the end
	bool m_bBindWithoutSkeleton = false; // the without-skeleton request
	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	oCTResourcePtr<oCAnimation> m_pAnimation;
	oCSkeletonToAnimMapping m_oMapping;
	oSRootMotion::EType m_eRootMotion = oSRootMotion::None;
	float m_fRootMotionScale = 1.f; // multiplies the extracted move
	float m_fRootMotionTime = 0.f;  // seconds: when root motion was last sampled

private:
	void _ComputeRoot(unsigned bone, oCBone const& skeletonBone, oCAnimationTrack const& track, oCLocalAnimPose& pose);
};

// An evaluation node on its own clock: time advances by the frame step
// times the speed, wrapping (looping) or clamped to [0, duration].
class oCAnimPlayNode : public oCAnimEvalNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimPlayNode, oCAnimEvalNode, 262706024)
public:
	// Nothing without animation, for a duration of 1e-7 or less, or for a
	// step that is not finite. A wrapping update resets the root motion once
	// (that frame extracts none); the duration itself does not wrap.
	void Update(oSTime const& time) override;
	// 0 without animation.
	float GetDuration() const;

	float m_fSpeed = 1.f;
};
