/*
 * Plays animatics on one blend node and keeps the cinematic of the current one in step with its
 * animation. A play request to the player is checked, stored as current parameters and group id,
 * resolved to an alternate, then handed to the blend node, which stops the old cinematic, starts
 * the animation and sets the new cinematic's time. On update the node advances first and the
 * cinematic follows the time it reports. The node's notification comes back to the player, which
 * forwards it and, for a looping request, draws again from the current group. The blend node keeps
 * plain pointers to alternates owned by groups, so playback is cleared before an external group
 * leaves.
 */
#include "Animatic/oAnimaticsPlayer.h"

#include <algorithm>
#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oSkeleton.h"

namespace
{
	// Moves a cinematic to a time imposed from outside: current is where it must stand afterwards,
	// delta how much of it is played to get there.
	void oStepCinematic(oCCinematicPlayer& player, float delta, float current)
	{
		oSTime time;
		time.m_fDelta = delta;
		time.m_fCurrent = current;
		player.Update(time);
	}

	// A reversed animatic needs its animation to know where it starts.
	bool oCanPlay(oCAnimatic const& animatic)
	{
		if (animatic.m_bRevertAnimation && !animatic.IsAnimLoaded())
		{
			oReportError("Animatic", "animatic '%s' plays backwards without a loaded animation: nothing plays",
				animatic.m_rAnimation.GetPath().GetPtr());
			return false;
		}
		return true;
	}
} // namespace

// --- blend node -----------------------------------------------------------------------------

oCAnimPlayParam oCAnimaticBlendNode::_NodeParams(oCAnimaticPlay const& play, bool reverse)
{
	oCAnimPlayParam params = play;
	if (reverse && _IsReversed(*play.m_pAnimatic))
	{
		// Backwards play mirrors the start as well as the speed: on a 2 s animation, a start of
		// 0.5 at speed 1 becomes a start of 1.5 at speed -1. This needs the real duration, hence
		// the refusal in oCanPlay when nothing is loaded.
		params.m_fSpeed = -params.m_fSpeed;
		params.m_fStartTime = play.m_pAnimatic->GetAnimDuration() - params.m_fStartTime;
	}
	return params;
}

// Makes the animatic current and stops the cinematic being left. With stopSame false, an animatic
// that follows itself keeps its cinematic running, so a pose can be set again and again without a
// stop in between.
void oCAnimaticBlendNode::_Switch(oCAnimatic& animatic, bool stopSame)
{
	if (m_pCurrent && (stopSame || m_pCurrent != &animatic))
		m_pCurrent->GrabCinematic().GrabPlayer().Stop();
	m_pPrevious = m_pCurrent;
	m_pCurrent = &animatic;
}

void oCAnimaticBlendNode::SetAnimatic(oCAnimaticPlay const& play)
{
	oCAnimatic& animatic = *play.m_pAnimatic;
	_Switch(animatic, true);
	m_oNode.BlendAnimation(oCAnimationPlay(animatic.GetAnimation(), _NodeParams(play, false)), 0.f);
	animatic.GrabCinematic().GrabPlayer().Restart(play.m_bLoop, 0.f, false);
}

void oCAnimaticBlendNode::SetAnimaticPose(oCAnimaticPlay const& play)
{
	oCAnimatic& animatic = *play.m_pAnimatic;
	_Switch(animatic, false);
	m_oNode.BlendAnimation(oCAnimationPlay(animatic.GetAnimation(), _NodeParams(play, true)), 0.f);
	// The cinematic takes the start time as given, not mirrored: its clock runs forwards even when
	// the animation runs backwards.
	animatic.GrabCinematic().GrabPlayer()._SetTime(play.m_fStartTime);
}

void oCAnimaticBlendNode::BlendAnimatic(oCAnimaticPlay const& play, float blendTime)
{
	oCAnimatic& animatic = *play.m_pAnimatic;
	// An animatic that already plays and is asked to loop is left running with its cinematic, so a
	// repeated request or a redraw of the same alternate does not jump back to the start. The new
	// speed and start time do not reach the node in that case.
	if (m_pCurrent == &animatic && play.m_bLoop)
		return;
	_Switch(animatic, true);
	m_oNode.BlendAnimation(oCAnimationPlay(animatic.GetAnimation(), _NodeParams(play, true)), blendTime);
	animatic.GrabCinematic().GrabPlayer().Restart(play.m_bLoop, play.m_fStartTime, false);
}

// Returns the node's own start pose by reference so that the caller can correct it before the
// blend uses it, as _BlendAnimatic does with the root bone. Unlike BlendAnimatic, it blends again
// even when the same looping animatic is current.
oCLocalAnimPose& oCAnimaticBlendNode::BlendAnimaticFromCurrentPose(oCAnimaticPlay const& play, float blendTime)
{
	oCAnimatic& animatic = *play.m_pAnimatic;
	_Switch(animatic, true);
	oCLocalAnimPose& start = m_oNode.BlendAnimationFromCurrentPose(oCAnimationPlay(animatic.GetAnimation(), _NodeParams(play, false)), blendTime);
	animatic.GrabCinematic().GrabPlayer().Restart(play.m_bLoop, 0.f, false);
	return start;
}

void oCAnimaticBlendNode::ClearAnimatics()
{
	if (!m_pCurrent)
		return;
	oCAnimatic* const left = m_pCurrent;
	// Both pointers are emptied before the node and the cinematic are stopped, so code reached
	// from Stop finds no current animatic. The local pointer keeps the one to stop.
	m_pPrevious = m_pCurrent = nullptr;
	m_oNode.Clear();
	left->GrabCinematic().GrabPlayer().Stop();
}

void oCAnimaticBlendNode::Update(oSTime const& time)
{
	if (!m_pCurrent)
	{
		m_oNode.Update(time);
		return;
	}
	oCAnimatic& animatic = *m_pCurrent;
	if (!animatic.IsAnimLoaded())
		return;
	bool const reversed = _IsReversed(animatic);
	oCCinematicPlayer& player = animatic.GrabCinematic().GrabPlayer();
	// Read before the node moves, because the node's update can call the notification, which may
	// restart cinematics.
	float const before = player.GetTime();
	float const duration = animatic.GetAnimDuration();
	int wraps = 0;
	m_oNode.Update(time, wraps);
	// A notification that moved on to another animatic restarted that one's
	// cinematic at its start: it steps from the next update on.
	if (m_pCurrent != &animatic)
		return;
	float t = m_oNode.GetAnimationTime(animatic.GetAnimation().Get());
	t = t <= 0.f ? 0.f : std::min(t, duration);
	// Back to the cinematic's forward clock: with a duration of 2 s, a reversed animation standing
	// at 0.5 puts the cinematic at 1.5.
	if (reversed)
		t = duration - t;
	// A wrap is played in two steps so that blocks near the end and near the start both get their
	// time. With a duration of 2 s, a cinematic at 1.9 and an animation now at 0.1, it steps 0.1
	// up to 2, restarts, then steps 0.1 up to 0.1. Several wraps in one update still give one end
	// and one restart.
	if (wraps != 0)
	{
		oStepCinematic(player, std::max(0.f, duration - before), duration);
		player.Restart(player.IsLooping(), 0.f, false);
		oStepCinematic(player, t, t);
	}
	else
		oStepCinematic(player, std::max(0.f, t - before), t);
}

float oCAnimaticBlendNode::GetCurrentAnimaticTime() const
{
	if (!m_pCurrent)
		return 0.f;
	float const t = m_oNode.GetAnimationTime(m_pCurrent->GetAnimation().Get());
	return _IsReversed(*m_pCurrent) ? m_pCurrent->GetAnimDuration() - t : t;
}

bool oCAnimaticBlendNode::IsCurrentAnimaticFinished(float margin) const
{
	// False while nothing is current or the animation is not loaded, so waiting on this does not
	// end early during a load.
	return m_pCurrent && m_pCurrent->IsAnimLoaded() && m_oNode.IsCurAnimationFinished(margin);
}

// --- player ---------------------------------------------------------------------------------

void oCAnimaticsPlayer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_animatic.png"));
	oREGISTER_ATTRIBUTE(meta, oCAnimaticsPlayer, m_oAnimaticSet, 119895578);
}
oREGISTER_CLASS(oCAnimaticsPlayer)

oCAnimaticsPlayer::oCAnimaticsPlayer()
{
	// The call is bound to this object, which must therefore stay at its address while the node
	// can notify.
	m_oBlendNode.GrabNode().SetNotificationCallback(oCAnimBlendNode::oTNotificationCall(this, &oCAnimaticsPlayer::_AnimNotif));
}

// The cinematic of what plays exits its blocks before the groups go.
oCAnimaticsPlayer::~oCAnimaticsPlayer() { m_oBlendNode.ClearAnimatics(); }

bool oCAnimaticsPlayer::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
	{
		// Reading the set can replace the groups that own the playing alternate, so playback and
		// the group id are dropped first.
		m_oBlendNode.ClearAnimatics();
		m_iCurrentGroupId = c_iNoAnimaticsGroup;
	}
	return oISerializable::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oAnimaticSet), nullptr);
}

void oCAnimaticsPlayer::UpdateCinematicContext(oCMatrix4 const& matrix)
{
	// Reaches the current animatic alone; the set's method of the same name updates all the
	// animatics it holds.
	if (oCAnimatic* current = m_oBlendNode.GetCurrentAnimatic())
		current->GrabCinematic().GrabContext().m_m4Transform = matrix;
}

void oCAnimaticsPlayer::_SetPlayParam(oCAnimaticPlayParam const& params)
{
	// Going from a play without root motion to one with it, the pose still holds the distance the
	// root bone has moved. That offset is kept here for _BlendAnimatic to take out of the pose and
	// hand to the host. The test reads the old group id and old parameters, so callers must call
	// this before they change the id.
	if (m_iCurrentGroupId != c_iNoAnimaticsGroup && m_oCurrentParams.m_eRootMotion == oSRootMotion::None &&
		params.m_eRootMotion != oSRootMotion::None)
	{
		oCAnimBlendNode const& node = m_oBlendNode.GetNode();
		oCSkeleton const* skeleton = node.GetSkeleton().Get();
		oCLocalAnimPose const& pose = node.GetResultPose();
		unsigned const root = skeleton ? skeleton->GetFirstRootBoneId() : c_uNoBone;
		if (root < pose.m_aKeys.GetLength())
		{
			oCAnimKeyTr const& key = pose.m_aKeys[root];
			m_v3AccumulatedTranslation = oCVec3(key.m_v3Translation.m_fX, 0.f, key.m_v3Translation.m_fZ);
			if (params.m_eRootMotion == oSRootMotion::TranslationXZRotationY)
			{
				// Keeps the heading alone, from the forward vector on the ground plane: (0, 0, 1)
				// gives a yaw of 0, (1, 0, 0) gives 1.5708 and the quaternion (0, 0.707, 0,
				// 0.707).
				oCVec3 const f = key.m_qRotation.ComputeAt();
				float yaw;
				if (std::fabs(f.m_fZ) < 1e-6f)
					yaw = f.m_fX >= 0.f ? 1.57079632679f : -1.57079632679f;
				else
					yaw = std::atan2(f.m_fX, f.m_fZ);
				m_qAccumulatedRotation = oCQuaternion(0.f, std::sin(yaw * 0.5f), 0.f, std::cos(yaw * 0.5f));
			}
		}
	}
	m_oCurrentParams = params;
}

void oCAnimaticsPlayer::_BlendAnimatic(oCAlternateAnimatic& alternate, float blendTime)
{
	// The default is a marker value compared exactly; it stands for the blend-in time of the
	// alternate's group, or 0 without a group.
	if (blendTime == c_fAnimaticDefaultBlend)
		blendTime = alternate.GetGroup() ? alternate.GetGroup()->m_fBlendInDuration : 0.f;
	// Limited by the animation's length: a 0.2 s blend gives -0.2 on a 1.5 s animation, but -0.1
	// on one of 0.1 s.
	m_oCurrentParams.m_fNotificationTime = -std::min(blendTime, alternate.GetAnimDuration());
	// The requested offset joins the accumulated one and is then zeroed in the stored parameters,
	// because later draws of a looping group reuse them and would apply it again.
	m_v3AccumulatedTranslation += m_oCurrentParams.m_v3RootMotionOffset;
	m_oCurrentParams.m_v3RootMotionOffset = oCVec3(0.f, 0.f, 0.f);
	oCAnimaticPlay const play(alternate, m_oCurrentParams);
	if (m_v3AccumulatedTranslation == oCVec3(0.f, 0.f, 0.f) && m_qAccumulatedRotation == oCQuaternion::Identity)
	{
		m_oBlendNode.BlendAnimatic(play, blendTime);
		return;
	}
	oCLocalAnimPose& start = m_oBlendNode.BlendAnimaticFromCurrentPose(play, blendTime);
	oCSkeleton const* skeleton = m_oBlendNode.GetNode().GetSkeleton().Get();
	unsigned const root = skeleton ? skeleton->GetFirstRootBoneId() : c_uNoBone;
	if (root < start.m_aKeys.GetLength())
	{
		// What the root key loses, the forward receives: with the root at (3, 0, 1), the start
		// pose moves back by that much and the host is told to move by (3, 0, 1). Both
		// accumulators are reset after the call so that the next blend starts without an offset.
		oCAnimKeyTr& key = start.m_aKeys[root];
		key.m_v3Translation -= m_v3AccumulatedTranslation;
		key.m_qRotation = m_qAccumulatedRotation.GetConjugate() * key.m_qRotation;
	}
	if (m_cRootMotionForward.IsValid())
		m_cRootMotionForward.Call(m_v3AccumulatedTranslation, m_qAccumulatedRotation);
	m_v3AccumulatedTranslation = oCVec3(0.f, 0.f, 0.f);
	m_qAccumulatedRotation = oCQuaternion::Identity;
}

namespace
{
	// What every play request checks before it changes anything.
	bool oPlayable(oCAnimaticPlayParam const& params, float blendTime)
	{
		// For the blend time NaN alone is refused; an infinite value passes.
		if (!std::isfinite(params.m_fSpeed) || !std::isfinite(params.m_fStartTime) || std::isnan(blendTime))
		{
			oReportError("Animatic", "an animatic play asked with a speed, start or blend time that is not a number: nothing plays");
			return false;
		}
		return true;
	}
	bool oDrawable(oCAnimaticsGroup const* group, unsigned id)
	{
		if (!group)
		{
			// The id is printed signed, so 0xFFFFFFFE reads as -2, the first external id.
			oReportError("Animatic", "no animatic group of id %d to play", int(id));
			return false;
		}
		if (group->GetAlternateCount() == 0)
		{
			oReportError("Animatic", "animatic group '%s' has no alternate to play", group->m_sName.GetPtr());
			return false;
		}
		return true;
	}
} // namespace

oCAlternateAnimatic* oCAnimaticsPlayer::_DrawAndBlend(oCAnimaticsGroup* group, float blendTime)
{
	// The group must not be null; callers test it with oDrawable first. With several alternates
	// this consumes one random number, even if the drawn one then cannot play.
	oCAlternateAnimatic* alternate = group->GetRandomAlternate();
	if (!alternate || !oCanPlay(*alternate))
		return nullptr;
	m_oCurrentParams.m_fNotificationTime = c_fAnimNoNotification;
	_BlendAnimatic(*alternate, blendTime);
	return alternate;
}

void oCAnimaticsPlayer::SetAnimatic(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params)
{
	if (!oPlayable(params, 0.f) || !oCanPlay(alternate))
		return;
	_SetPlayParam(params);
	// A group the set does not know answers 0xFFFFFFFF, which as an int is -1, the value for no
	// group.
	m_iCurrentGroupId = int(m_oAnimaticSet.GetGroupId(alternate.GetGroup()));
	m_oBlendNode.SetAnimatic(oCAnimaticPlay(alternate, m_oCurrentParams));
}

void oCAnimaticsPlayer::SetAnimaticPose(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params)
{
	if (!oPlayable(params, 0.f) || !oCanPlay(alternate))
		return;
	_SetPlayParam(params);
	m_iCurrentGroupId = int(m_oAnimaticSet.GetGroupId(alternate.GetGroup()));
	m_oBlendNode.SetAnimaticPose(oCAnimaticPlay(alternate, m_oCurrentParams));
	// Evaluates the pose at once, without waiting for the host's next update.
	m_oBlendNode.Update(oSTime());
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendAnimatic(unsigned id, oCAnimaticPlayParam const& params, float blendTime)
{
	oCAnimaticsGroup* group = m_oAnimaticSet.GetGroup(id);
	if (!oPlayable(params, blendTime) || !oDrawable(group, id))
		return nullptr;
	_SetPlayParam(params);
	m_iCurrentGroupId = int(id);
	return _DrawAndBlend(group, blendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::TryBlendAnimatic(unsigned id, oCAnimaticPlayParam const& params, float blendTime)
{
	oCAnimaticsGroup* group = m_oAnimaticSet.GetGroup(id);
	// A missing or empty group is an accepted answer here and gives null without an error; bad
	// parameters are still reported by BlendAnimatic.
	if (!group || group->GetAlternateCount() == 0)
		return nullptr;
	return BlendAnimatic(id, params, blendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendAnimatic(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params, float blendTime)
{
	if (!oPlayable(params, blendTime) || !oDrawable(&group, unsigned(group.GetExternalId())))
		return nullptr;
	_SetPlayParam(params);
	// A group that is not lent has id -1: its alternate plays, but no group is current, so the
	// notification does not draw a follow-up.
	m_iCurrentGroupId = group.GetExternalId();
	return _DrawAndBlend(&group, blendTime);
}

void oCAnimaticsPlayer::BlendAnimatic(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params)
{
	if (!oPlayable(params, 0.f) || !oCanPlay(alternate))
		return;
	_SetPlayParam(params);
	unsigned id = 0;
	// An alternate from outside the set leaves the current group id as it was, so later draws from
	// the current group still use the former group.
	if (m_oAnimaticSet.Contains(&alternate, &id))
		m_iCurrentGroupId = int(id);
	_BlendAnimatic(alternate, c_fAnimaticDefaultBlend);
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendAnimatic(oCResourceRef const& ref, oCAnimaticPlayParam const& params)
{
	oCAlternateAnimatic* alternate = m_oAnimaticSet.FindAnimaticFromAnimation(ref);
	if (!alternate || !oPlayable(params, 0.f) || !oCanPlay(*alternate))
		return nullptr;
	_SetPlayParam(params);
	m_iCurrentGroupId = int(m_oAnimaticSet.GetGroupId(alternate->GetGroup()));
	_BlendAnimatic(*alternate, c_fAnimaticDefaultBlend);
	return alternate;
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendAnimaticFromCurrentGroup(float blendTime)
{
	// Keeps the parameters of the last request, speed and loop included; the overload below
	// replaces them.
	oCAnimaticsGroup* group = GetCurrentAnimaticsGroup();
	if (std::isnan(blendTime) || !oDrawable(group, unsigned(m_iCurrentGroupId)))
		return nullptr;
	return _DrawAndBlend(group, blendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendAnimaticFromCurrentGroup(oCAnimaticPlayParam const& params, float blendTime)
{
	oCAnimaticsGroup* group = GetCurrentAnimaticsGroup();
	if (!oPlayable(params, blendTime) || !oDrawable(group, unsigned(m_iCurrentGroupId)))
		return nullptr;
	_SetPlayParam(params);
	return _DrawAndBlend(group, blendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendExternalAnimaticGroup(unsigned id, oCAnimaticPlayParam const& params)
{
	// Searches the external groups alone, so an internal id such as 0 is reported as missing.
	oCAnimaticsGroup* group = m_oAnimaticSet.GetExternalGroup(id);
	if (!oPlayable(params, 0.f) || !oDrawable(group, id))
		return nullptr;
	_SetPlayParam(params);
	m_iCurrentGroupId = int(id);
	return _DrawAndBlend(group, c_fAnimaticDefaultBlend);
}

oCAlternateAnimatic* oCAnimaticsPlayer::BlendExternalAnimaticGroup(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params)
{
	return BlendAnimatic(group, params, c_fAnimaticDefaultBlend);
}

void oCAnimaticsPlayer::_AnimNotif(oCAnimation const& animation, float time)
{
	m_oCurrentParams.m_fNotificationTime = c_fAnimNoNotification;
	// The id and group are noted before the forward runs, to tell afterwards whether it changed
	// what plays.
	int const id = m_iCurrentGroupId;
	oCAnimaticsGroup* group = GetCurrentAnimaticsGroup();
	if (m_cNotificationForward.IsValid())
		m_cNotificationForward.Call(group, animation, time);
	// The forward may have started something else, or let the group go.
	if (m_iCurrentGroupId == id && m_oCurrentParams.m_bLoop && group && group == GetCurrentAnimaticsGroup() &&
		group->GetAlternateCount() > 0)
		_DrawAndBlend(group, c_fAnimaticDefaultBlend);
}

oCAnimaticsGroup* oCAnimaticsPlayer::GetCurrentAnimaticsGroup() const
{
	// Looked up by id on each call rather than kept as a pointer: after an external group is
	// removed its id finds nothing, since external ids are not reused.
	return m_iCurrentGroupId == c_iNoAnimaticsGroup ? nullptr : m_oAnimaticSet.GetGroup(unsigned(m_iCurrentGroupId));
}

void oCAnimaticsPlayer::ClearCurrentAnimaticsGroup()
{
	// Without a current group nothing is stopped, even if an animatic from outside the set is
	// playing.
	if (m_iCurrentGroupId == c_iNoAnimaticsGroup)
		return;
	m_iCurrentGroupId = c_iNoAnimaticsGroup;
	m_oBlendNode.ClearAnimatics();
}

unsigned oCAnimaticsPlayer::AddExternalAnimaticGroup(oCExternalAnimaticsGroup& group)
{
	unsigned const id = m_oAnimaticSet.AddExternalGroup(group);
	group._SetExternalId(int(id));
	return id;
}

void oCAnimaticsPlayer::RemoveExternalAnimaticGroup(oCExternalAnimaticsGroup& group)
{
	oCAnimatic* current = m_oBlendNode.GetCurrentAnimatic();
	// Playback must stop before the group leaves, because its owner may destroy the alternates
	// afterwards. The current animatic is recognised by the address of its cinematic.
	if (current && group.ContainsCinematic(&current->GetCinematic()))
		m_oBlendNode.ClearAnimatics();
	m_oAnimaticSet.RemoveExternalGroup(group);
	group._SetExternalId(c_iNoAnimaticsGroup);
}

void oCAnimaticsPlayer::ForceRemoveAllExternalAnimaticGroups()
{
	// Takes the first group until none is left, since each removal shortens the list.
	while (oCAnimaticsGroup* group = m_oAnimaticSet.GetExternalGroupAt(0))
	{
		oCAnimatic* current = m_oBlendNode.GetCurrentAnimatic();
		if (current && group->ContainsCinematic(&current->GetCinematic()))
			m_oBlendNode.ClearAnimatics();
		m_oAnimaticSet.RemoveExternalGroup(*group);
		// The set also accepts plain groups, which have no external id to reset.
		if (oCExternalAnimaticsGroup* external = dynamic_cast<oCExternalAnimaticsGroup*>(group))
			external->_SetExternalId(c_iNoAnimaticsGroup);
	}
}

void oCAnimaticsPlayer::SetCurrentPlaySpeed(float speed)
{
	if (!std::isfinite(speed))
		return;
	// Stored as well as sent to the node, so that the next alternate drawn from the current group
	// starts at this speed too.
	m_oCurrentParams.m_fSpeed = speed;
	m_oBlendNode.SetAnimationSpeed(speed);
}
