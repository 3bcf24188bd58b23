/*
 * Binds animation tracks to skeleton bones by name, samples them into local poses and plays them
 * on a clock. The setters build the bone-to-track map once; Compute only reads it, so a frame does
 * no name search. Update moves the current time, and Compute samples at that time and takes the
 * root's move since the last sampled time out of the pose into a delta. That last sampled time is
 * shared state: Compute writes it, and a loop wrap or a reset sets it to the current time. Missing
 * or outdated bindings end in an empty pose.
 */
#include "Render/Animation/oAnimNode.h"

#include <cmath>
#include <utility>

#include "Kernel/Numbers/oMath.h"
#include "Render/Animation/oAnimation.h"
#include "Threading/oScheduler.h"

// --- interface ------------------------------------------------------------------------------

oIAnimNode::~oIAnimNode() = default;

void oIAnimNode::StaticConstructor(oCMetaClass&) {}

// Nodes without a clock of their own inherit this; an evaluation node samples whatever time its
// owner wrote.
void oIAnimNode::Update(oSTime const&) {}

// --- root motion ----------------------------------------------------------------------------

oCTStr<char> oSRootMotion::GetLabel(unsigned value)
{
	switch (value)
	{
	case None:
		return oCTStrLiteral<char>("None");
	case TranslationXZRotationY:
		return oCTStrLiteral<char>("Translation XZ, Rotation Y");
	case TranslationXZNoRotation:
		return oCTStrLiteral<char>("Translation XZ, No Rotation");
	default:
		return oCTStr<char>();
	}
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSRootMotion::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSRootMotion"));
	meta.SetLabel(oCTStrLiteral<char>("Root Motion"));
	// Ids follow the values without gaps (value 2 gets the first id + 2), and Count itself is not
	// added.
	for (unsigned value = 0; value < oSRootMotion::Count; ++value)
		meta.AddEnumValue(oSRootMotion::c_uFirstValueId + value, int(value), oSRootMotion::GetLabel(value),
			oSRootMotion::GetLabel(value));
}
oREGISTER_ENUM(oSRootMotion::EType)

// --- mapping --------------------------------------------------------------------------------

bool oCSkeletonToAnimMapping::Bind(oCTResourcePtr<oCAnimation> const& animation, oCTResourcePtr<oCSkeleton> const& skeleton)
{
	// Both references are stored even when null; the map then has no entries or only unbound ones.
	// The result is true even if no bone found a track, so it does not tell whether anything was
	// bound.
	m_bWithoutSkeleton = false;
	m_pAnimation = animation;
	m_pSkeleton = skeleton;
	oCSkeleton const* s = skeleton.Get();
	oCAnimation const* a = animation.Get();
	unsigned const bones = s ? s->GetBoneCount() : 0;
	unsigned const tracks = a ? a->GetTrackCount() : 0;
	m_auMap.SetLength(bones);
	for (unsigned i = 0; i < bones; ++i)
	{
		oCTStr<char> const wanted = oStripBoneNameSpace(s->GetBone(i).GetName());
		unsigned found = c_uNoBone;
		// With 5 tracks, bone 3 tries 3, 4, 0, 1, 2. The check for zero tracks keeps the modulo
		// from dividing by zero. If two tracks share a stripped name, the first one met from the
		// bone's index wins.
		for (unsigned k = 0, t = tracks ? i % tracks : 0; k < tracks; ++k, t = (t + 1 == tracks ? 0 : t + 1))
			if (oStripBoneNameSpace(a->GetTrack(t).GetName()).Equals(wanted))
			{
				found = t;
				break;
			}
		m_auMap[i] = found;
	}
	return true;
}

// Only the flag changes, since in this mode Compute samples the node's own animation and never
// looks at the map or the mapping's pointers.
void oCSkeletonToAnimMapping::BindWithoutSkeleton(oCTResourcePtr<oCAnimation> const&) { m_bWithoutSkeleton = true; }

void oCSkeletonToAnimMapping::Clear()
{
	m_pAnimation.Clear();
	m_pSkeleton.Clear();
	m_auMap.Truncate(0);
	m_bWithoutSkeleton = false;
}

// --- evaluation node ------------------------------------------------------------------------

void oCAnimEvalNode::StaticConstructor(oCMetaClass&) {}

void oCAnimEvalNode::SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton)
{
	m_bBindWithoutSkeleton = false;
	if (skeleton == m_pSkeleton)
		return;
	m_pSkeleton = skeleton;
	if (!m_pSkeleton)
		m_oMapping.Clear();
	else if (m_pAnimation)
		m_oMapping.Bind(m_pAnimation, m_pSkeleton);
}

void oCAnimEvalNode::SetAnimation(oCTResourcePtr<oCAnimation> const& animation)
{
	// The stored pointer alone would not do: after a null animation it still
	// names the old one while the mapping binds nothing.
	bool const bound = m_oMapping.m_bWithoutSkeleton || m_oMapping.m_pAnimation == m_pAnimation;
	if (animation == m_pAnimation && (bound || !animation))
		return;
	// Only the mapping is emptied. Compute still sees the node's animation but finds no skeleton
	// in the mapping, and so gives an empty pose.
	if (!animation)
	{
		m_oMapping.Clear();
		return;
	}
	m_pAnimation = animation;
	if (m_pSkeleton)
		m_oMapping.Bind(m_pAnimation, m_pSkeleton);
	else if (m_bBindWithoutSkeleton)
		m_oMapping.BindWithoutSkeleton(m_pAnimation);
}

void oCAnimEvalNode::BindWithoutSkeleton()
{
	// The request is remembered, so an animation set later is bound this way if there is still no
	// skeleton.
	m_bBindWithoutSkeleton = true;
	if (m_pAnimation)
		m_oMapping.BindWithoutSkeleton(m_pAnimation);
	else
		m_oMapping.Clear();
}

// The mapping holds a reference of its own, so both have to go before the animation is let go.
void oCAnimEvalNode::ReleaseAnimation()
{
	m_pAnimation.Clear();
	m_oMapping.Clear();
}

// Equal times make the next Compute take its branch for no motion, provided the current time does
// not change in between.
void oCAnimEvalNode::ResetRootMotion()
{
	if (m_eRootMotion != oSRootMotion::None)
		m_fRootMotionTime = m_fCurTime;
}

unsigned oCAnimEvalNode::GetTrackIdFromBoneId(unsigned bone) const
{
	return bone < m_oMapping.m_auMap.GetLength() ? m_oMapping.m_auMap[bone] : c_uNoBone;
}

// The map and its two pointers travel together, because the map's indexes mean nothing for another
// animation or skeleton. A field added to this class has to be added here too. The speed of a play
// node belongs to the derived class and stays where it is.
void oCAnimEvalNode::SwapWith(oCAnimEvalNode& other)
{
	if (this == &other)
		return;
	std::swap(m_fCurTime, other.m_fCurTime);
	std::swap(m_bLoop, other.m_bLoop);
	std::swap(m_bBindWithoutSkeleton, other.m_bBindWithoutSkeleton);
	std::swap(m_pSkeleton, other.m_pSkeleton);
	std::swap(m_pAnimation, other.m_pAnimation);
	m_oMapping.m_auMap.Swap(other.m_oMapping.m_auMap);
	std::swap(m_oMapping.m_pAnimation, other.m_oMapping.m_pAnimation);
	std::swap(m_oMapping.m_pSkeleton, other.m_oMapping.m_pSkeleton);
	std::swap(m_oMapping.m_bWithoutSkeleton, other.m_oMapping.m_bWithoutSkeleton);
	std::swap(m_eRootMotion, other.m_eRootMotion);
	std::swap(m_fRootMotionScale, other.m_fRootMotionScale);
	std::swap(m_fRootMotionTime, other.m_fRootMotionTime);
}

void oCAnimEvalNode::Compute(oCLocalAnimPose& pose)
{
	// Emptied, not freed: the pose refills soon.
	if (!m_pAnimation)
	{
		pose.m_aKeys.Truncate(0);
		return;
	}
	if (m_oMapping.m_bWithoutSkeleton)
	{
		// Key t belongs to track t here. There are no bones, so no root is looked for and the
		// pose's root-motion bone and delta stay untouched.
		oCAnimation const& animation = *m_pAnimation;
		unsigned const tracks = animation.GetTrackCount();
		pose.m_aKeys.SetLength(tracks);
		oCAnimKeyTr* keys = pose.m_aKeys.GetData();
		for (unsigned t = 0; t < tracks; ++t)
			animation.GetTrack(t).ComputeValueAtTime(m_fCurTime, keys[t], m_bLoop);
		return;
	}
	// The map indexes the tracks of the animation it was bound with, over the
	// bones it was bound to: a skeleton or animation reloaded since (other
	// counts) binds nothing until bound again.
	oCSkeleton const* skeleton = m_oMapping.m_pSkeleton.Get();
	oCAnimation const* animation = m_oMapping.m_pAnimation.Get();
	unsigned const bones = m_oMapping.m_auMap.GetLength();
	if (!skeleton || !animation || bones == 0 || bones != skeleton->GetBoneCount())
	{
		pose.m_aKeys.Truncate(0);
		return;
	}
	pose.m_aKeys.SetLength(bones);
	unsigned const tracks = animation->GetTrackCount();
	unsigned const* map = m_oMapping.m_auMap.GetData();
	oCBone const* boneArray = skeleton->GetBones().GetData();
	oCAnimKeyTr* keys = pose.m_aKeys.GetData();
	for (unsigned i = 0; i < bones; ++i)
	{
		unsigned const t = map[i];
		// One test covers unbound bones and tracks that a reloaded animation no longer has. The
		// key is left as it was, so a caller reusing a pose sees its earlier value there.
		if (t >= tracks)
			continue;
		oCBone const& bone = boneArray[i];
		if (bone.GetParentId() != c_uNoBone)
			bone.ComputeLocalMatrixAtTime(animation->GetTrack(t), m_fCurTime, keys[i], m_bLoop);
		else
			_ComputeRoot(i, bone, animation->GetTrack(t), pose);
	}
}

void oCAnimEvalNode::_ComputeRoot(unsigned i, oCBone const& bone, oCAnimationTrack const& track, oCLocalAnimPose& pose)
{
	pose.m_uRootMotionBone = i;
	oCAnimKeyTr& key = pose.m_aKeys[i];
	if (m_eRootMotion == oSRootMotion::None)
	{
		bone.ComputeLocalMatrixAtTime(track, m_fCurTime, key, m_bLoop);
		pose.m_oRootMotionDelta = oCAnimKeyTr();
		return;
	}
	// Only the horizontal move is extracted: the bone stays where the clip
	// starts it horizontally, at the height the clip gives it now.
	oCAnimKeyTr to, start;
	bone.ComputeLocalMatrixAtTime(track, m_fCurTime, to, m_bLoop);
	bone.ComputeLocalMatrixAtTime(track, 0.f, start, m_bLoop);
	// With a start of (1, 1, 2) and a current position of (4, 1.1, 7) the key becomes (1, 1.1, 2).
	key.m_v3Translation = oCVec3(start.m_v3Translation.m_fX, to.m_v3Translation.m_fY, start.m_v3Translation.m_fZ);
	// When the turn is extracted, the key's rotation is not written and keeps what the pose held.
	if (m_eRootMotion != oSRootMotion::TranslationXZRotationY)
		key.m_qRotation = to.m_qRotation;
	// No time has passed since the last sample, or the motion was reset: the object must not move.
	if (m_fRootMotionTime == m_fCurTime)
	{
		pose.m_oRootMotionDelta = oCAnimKeyTr();
		return;
	}
	oCAnimKeyTr from;
	bone.ComputeLocalMatrixAtTime(track, m_fRootMotionTime, from, m_bLoop);
	oCAnimKeyTr& delta = pose.m_oRootMotionDelta;
	// From X 3 to X 4 with a scale of 2 the object moves by 2. The scale applies to the move
	// alone, not to the turn.
	delta.m_v3Translation.m_fX = (to.m_v3Translation.m_fX - from.m_v3Translation.m_fX) * m_fRootMotionScale;
	delta.m_v3Translation.m_fZ = (to.m_v3Translation.m_fZ - from.m_v3Translation.m_fZ) * m_fRootMotionScale;
	if (m_eRootMotion == oSRootMotion::TranslationXZRotationY)
	{
		float const turn = to.m_qRotation.ComputeAtXZAngle() - from.m_qRotation.ComputeAtXZAngle();
		// A quaternion about Y holds half the angle: a quarter turn gives about (0, 0.707, 0,
		// 0.707). If the angle difference jumps by a full circle, only the quaternion's sign
		// flips, which is the same rotation.
		delta.m_qRotation = oCQuaternion(0.f, std::sin(turn * 0.5f), 0.f, std::cos(turn * 0.5f));
	}
	// This uses up the move: a second Compute at the same time gives an identity delta, so the
	// delta has to be read after the first.
	m_fRootMotionTime = m_fCurTime;
}

void oCAnimEvalNode::ComuteLocalPoseOnce(oCTResourcePtr<oCSkeleton> const& skeleton, oCTResourcePtr<oCAnimation> const& animation,
	float time, oCLocalAnimPose& pose)
{
	// The node's defaults hold: sampling loops, so a time past the end wraps. Setting the skeleton
	// first means the tracks are bound once, when the animation arrives.
	oCAnimEvalNode node;
	node.SetSkeleton(skeleton);
	node.SetAnimation(animation);
	node.m_fCurTime = time;
	node.Compute(pose);
}

void oCAnimEvalNode::ComuteWorldPoseOnce(oCTResourcePtr<oCSkeleton> const& skeleton, oCTResourcePtr<oCAnimation> const& animation,
	float time, oCWorldAnimPose& world)
{
	oCLocalAnimPose local;
	ComuteLocalPoseOnce(skeleton, animation, time, local);
	if (!local.IsEmpty())
		local.ComputeWorldPose(world, skeleton);
}

// --- play node ------------------------------------------------------------------------------

void oCAnimPlayNode::StaticConstructor(oCMetaClass&) {}

float oCAnimPlayNode::GetDuration() const { return m_pAnimation ? m_pAnimation->GetDuration() : 0.f; }

void oCAnimPlayNode::Update(oSTime const& time)
{
	float const duration = GetDuration();
	// Written as a negated test so that a NaN duration stops here as well.
	if (!(duration > c_fAnimShortestDuration))
		return;
	float const step = time.m_fDelta * m_fSpeed;
	// Adding such a step would leave the clock at NaN or infinity.
	if (!std::isfinite(step))
		return;
	float t = m_fCurTime + step;
	if (!m_bLoop)
	{
		// With a duration of 2, a time of 2.3 stops at 2 and one of -0.1 at 0, so a negative speed
		// plays back to the start and stays there.
		m_fCurTime = t <= 0.f ? 0.f : (t >= duration ? duration : t);
		return;
	}
	// Whole periods at once: a long step wraps in bounded work.
	int turns = 0;
	// With a duration of 2, a time of 5.5 wraps to 1.5.
	t = oModuloInc(t, duration, 0.f, turns);
	m_fCurTime = t;
	// Without the reset, the delta would run from near the clip's end back to its start and throw
	// the object back by almost a whole cycle. It has to follow the write of the current time,
	// which it copies.
	if (turns != 0)
		ResetRootMotion();
}

oREGISTER_CLASS(oIAnimNode)
oREGISTER_CLASS(oCAnimEvalNode)
oREGISTER_CLASS(oCAnimPlayNode)
