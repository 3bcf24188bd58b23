/*
 * Plays the current animation and, during a fade, the outgoing one, each on its own evaluator with
 * its own play time and pose. Requests such as BlendAnimation, Clear and SetAnimationTime only
 * change state and set m_bDirty; the poses are computed by the next Update, which blends them by
 * the elapsed share of the fade. m_pResult points at the pose to show, and Compute merely copies
 * it, so Update has to run first. A fade runs while m_fBlendElapsed is below m_fBlendDuration, and
 * its source is either the previous animation or the frozen snapshot.
 */
#include "Render/Animation/oAnimBlendNode.h"

#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/Animation/oAnimation.h"
#include "Threading/oScheduler.h"

namespace
{

	// A null animation counts as zero length, which _UpdateAndComputePose answers by holding the
	// time at 0.
	float BlendDurationOf(oCTResourcePtr<oCAnimation> const& animation) { return animation ? animation->GetDuration() : 0.f; }
}

void oCAnimBlendNode::StaticConstructor(oCMetaClass&) {}

// m_pResult points into its own node, so it is mapped to the matching pose of the copy. A plain
// member copy would leave it pointing into the other node and dangling once that one is destroyed.
oCAnimBlendNode::oCAnimBlendNode(oCAnimBlendNode const& other)
	: oIAnimNode(other), m_pSkeleton(other.m_pSkeleton), m_oPrevEval(other.m_oPrevEval), m_oPrevPose(other.m_oPrevPose),
	  m_oPrevious(other.m_oPrevious), m_fPrevTime(other.m_fPrevTime), m_bFromFrozenPose(other.m_bFromFrozenPose),
	  m_oFrozenPose(other.m_oFrozenPose), m_oCurEval(other.m_oCurEval), m_oCurPose(other.m_oCurPose),
	  m_oCurrent(other.m_oCurrent), m_fCurTime(other.m_fCurTime), m_fBlendDuration(other.m_fBlendDuration),
	  m_fBlendElapsed(other.m_fBlendElapsed), m_oBlendedPose(other.m_oBlendedPose),
	  m_pResult(other.m_pResult == &other.m_oCurPose ? &m_oCurPose : &m_oBlendedPose), m_bDirty(other.m_bDirty),
	  m_oNotification(other.m_oNotification), m_oEvent(other.m_oEvent)
{
}

oCAnimBlendNode::~oCAnimBlendNode() = default;

void oCAnimBlendNode::_Send(oSAnimBlendEvent::EType event, oCTResourcePtr<oCAnimation> const& animation, float time) const
{
	// Held for the call: the handler may replace or clear what it is told of.
	oCTResourcePtr<oCAnimation> const held = animation;
	// A null animation sends nothing, so the first request on an idle node raises no Replaced
	// event.
	if (held && m_oEvent.IsValid())
		m_oEvent.Call(*held, event, time);
}

// Setting both times to 0 is what makes the next request start a plain fade instead of a mid-fade
// one. The previous and frozen poses keep their contents, but Update no longer reads them once the
// flag and the pointer are reset.
void oCAnimBlendNode::_EndFade()
{
	m_oPrevious.Clear();
	m_oPrevEval.ReleaseAnimation();
	m_bFromFrozenPose = false;
	m_fBlendDuration = 0.f;
	m_fBlendElapsed = 0.f;
}

// Both evaluators need it, since fades swap them between the current and the previous role.
void oCAnimBlendNode::SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton)
{
	m_pSkeleton = skeleton;
	m_oPrevEval.SetSkeleton(skeleton);
	m_oCurEval.SetSkeleton(skeleton);
}

// Moves time, which is the caller's m_fCurTime or m_fPrevTime, by one step and samples the
// animation there. With a duration of 2, a time of 1.75 and a step of 0.5 at speed 1, a loop lands
// on 0.25 with a non-zero wrap count, while a single play stops at 2 with none.
int oCAnimBlendNode::_UpdateAndComputePose(oCAnimEvalNode& evaluator, _oSAnimBlendNodeParam const& param, oCLocalAnimPose& pose,
	float& time, float step)
{
	float const duration = BlendDurationOf(param.m_pAnimation);
	float const before = time;
	int wraps = 0;
	// Written as a negation so that a duration that is not a number ends up here too.
	if (!(duration > c_fAnimShortestDuration))
		time = 0.f;
	else
	{
		time += step * param.m_fSpeed;
		if (param.m_bLoop)
			time = oModuloInc(time, duration, 0.f, wraps);
		else
			time = time <= 0.f ? 0.f : (time >= duration ? duration : time);
	}
	// Motion is extracted from the time this evaluator sampled last: after a
	// new request or a time set from outside, from the time it starts at.
	bool const continuous = evaluator.GetAnimation() == param.m_pAnimation && evaluator.m_fCurTime == before &&
							evaluator.m_eRootMotion == param.m_eRootMotion;
	// The continuity test above has to come first, because these assignments overwrite the values
	// it compares.
	evaluator.SetAnimation(param.m_pAnimation);
	evaluator.m_bLoop = param.m_bLoop;
	evaluator.m_eRootMotion = param.m_eRootMotion;
	if (!continuous)
	{
		evaluator.m_fCurTime = before;
		evaluator.ResetRootMotion();
	}
	evaluator.m_fCurTime = time;
	// The wrapping frame extracts none: from the end to the start is no move.
	if (wraps != 0)
		evaluator.ResetRootMotion();
	evaluator.Compute(pose);
	return wraps;
}

bool oCAnimBlendNode::Update(oSTime const& time, int& wraps)
{
	// Set before the early return, so the caller reads 0 when nothing was evaluated.
	wraps = 0;
	// A step that is not a number is no step.
	float const step = time.m_fDelta > 0.f && std::isfinite(time.m_fDelta) ? time.m_fDelta : 0.f;
	if (step <= 0.f && !m_bDirty)
		return false;
	// Reset before the callbacks run: a request made by a handler sets it again, and the next
	// update evaluates that request even with no step.
	m_bDirty = false;

	if (m_fBlendElapsed < m_fBlendDuration)
		m_fBlendElapsed += step;
	// Past this point a remaining fade has its elapsed time below its duration, so the share
	// computed for the blend stays under 1 and its divisor above 0. With no fade both are 0 and
	// the call changes nothing.
	if (m_fBlendDuration <= m_fBlendElapsed)
		_EndFade();
	if (m_oPrevious.m_pAnimation)
		_UpdateAndComputePose(m_oPrevEval, m_oPrevious, m_oPrevPose, m_fPrevTime, step);

	// What the callbacks are told, taken before any of them runs: a handler
	// may replace the current animation and its parameters.
	oCTResourcePtr<oCAnimation> const current = m_oCurrent.m_pAnimation;
	float const notificationTime = m_oCurrent.m_fNotificationTime;
	float duration = 0.f;
	bool notify = false, ended = false;
	// Until the animation is loaded its time stands still and m_oCurPose keeps what was last
	// computed, which is what gets shown.
	if (current && current->GetResourceState() == oIResource::ELoadState::Loaded)
	{
		// Read before the evaluation, which overwrites m_fCurTime with the wrapped or clamped
		// time.
		float const t0 = m_fCurTime, speed = m_oCurrent.m_fSpeed;
		duration = current->GetDuration();
		wraps = _UpdateAndComputePose(m_oCurEval, m_oCurrent, m_oCurPose, m_fCurTime, step);
		if (duration > 0.f)
		{
			// With a duration of 2, a start of 1.75 and a step of 0.5 this is 2.25, so the end at
			// 2 is seen as crossed; the wrapped time of 0.25 would hide it.
			float const t1 = step * speed + t0; // unwrapped
			bool const hasNotification = notificationTime != c_fAnimNoNotification;
			if (speed >= 0.f)
			{
				// With a duration of 2, a time of 0.5 stays 0.5, −0.25 becomes 1.75 and 0 becomes
				// 2, the end itself.
				float const n = notificationTime > 0.f ? notificationTime : duration + notificationTime;
				notify = hasNotification && _oAnimShouldNotify(n, t0, t1);
				ended = _oAnimShouldNotify(duration, t0, t1);
			}
			else
			{
				// Backwards, the time is measured along the playback, which begins at the
				// duration: with a duration of 2, 0.5 becomes 1.5 and −0.25 becomes 0.25. The
				// range arguments are swapped below because t1 is now the smaller one.
				float const n = notificationTime > 0.f ? duration - notificationTime : -notificationTime;
				notify = hasNotification && _oAnimShouldNotify(n, t1, t0);
				ended = _oAnimShouldNotify(0.f, t1, t0);
			}
		}
	}

	bool result = false;
	if (m_bFromFrozenPose || m_oPrevious.m_pAnimation)
	{
		// The snapshot wins when both sources exist, as after a third request in the middle of a
		// fade.
		oCLocalAnimPose const& source = m_bFromFrozenPose ? m_oFrozenPose : m_oPrevPose;
		if (!source.IsEmpty() && !m_oCurPose.IsEmpty())
		{
			m_oBlendedPose.Lerp(source, m_oCurPose, m_fBlendElapsed / m_fBlendDuration);
			m_pResult = &m_oBlendedPose;
			result = !m_oBlendedPose.IsEmpty();
		}
		else if (!m_oCurPose.IsEmpty())
		{
			// Nothing to fade from (a snapshot taken before any pose, an
			// animation that poses nothing): show the current one rather than
			// nothing for the whole fade.
			m_pResult = &m_oCurPose;
			result = true;
		}
	}
	else if (!m_oCurPose.IsEmpty())
	{
		// A pose being there does not mean an animation is playing: Clear leaves m_oCurPose
		// filled, so the last pose remains the result.
		m_pResult = &m_oCurPose;
		result = true;
	}

	// Callbacks come last and use the values saved above, so End still names the animation of this
	// update when the notification handler has just replaced it.
	if (notify && m_oNotification.IsValid())
		m_oNotification.Call(*current, notificationTime);
	if (ended && m_oEvent.IsValid())
		m_oEvent.Call(*current, oSAnimBlendEvent::End, duration);
	return result;
}

void oCAnimBlendNode::Update(oSTime const& time)
{
	int wraps = 0;
	Update(time, wraps);
}

void oCAnimBlendNode::Compute(oCLocalAnimPose& pose)
{
	if (!m_pResult->IsEmpty())
		pose.CopyFrom(*m_pResult);
}

void oCAnimBlendNode::BlendAnimation(oCAnimationPlay const& play, float blendTime)
{
	// Copied first: the request may refer to a pointer of this node.
	oCTResourcePtr<oCAnimation> const animation = play.m_pAnimation;
	oCAnimPlayParam const param = play;
	// oCAnimationPlay only refers to a pointer, so it is tied to the local copy. An animation
	// passed straight from GetPreviousAnimation would otherwise turn null when _EndFade clears
	// m_oPrevious.
	oCAnimationPlay const request(animation, param);
	m_bDirty = true;

	// The negation makes a blend time that is not a number a cut as well.
	if (!(blendTime > 0.f) || !m_oCurrent.m_pAnimation)
	{
		oCTResourcePtr<oCAnimation> const replaced = m_oCurrent.m_pAnimation;
		float const replacedTime = m_fCurTime;
		_EndFade();
		m_oCurrent = request;
		m_fCurTime = param.m_fStartTime;
		_Send(oSAnimBlendEvent::Replaced, replaced, replacedTime);
		return;
	}
	if (m_fBlendDuration <= m_fBlendElapsed)
	{
		// The playing animation fades out on the evaluator it played on
		// (the previous one was released when its fade ended).
		m_oPrevious = m_oCurrent;
		m_fPrevTime = m_fCurTime;
		// The evaluator moves along with its animation, so the sampled time still matches and root
		// motion continues without a reset. The poses need no swap, as the next update recomputes
		// them.
		m_oPrevEval.SwapWith(m_oCurEval);
		m_oCurrent = request;
		m_fCurTime = param.m_fStartTime;
		m_bFromFrozenPose = false;
		m_fBlendDuration = blendTime;
		m_fBlendElapsed = 0.f;
		_Send(oSAnimBlendEvent::Replaced, m_oPrevious.m_pAnimation, m_fPrevTime);
		return;
	}
	if (m_oPrevious.m_pAnimation && animation == m_oPrevious.m_pAnimation && param.m_bLoop && m_oCurrent.m_bLoop)
	{
		// Back to the animation fading out: the fade turns around from the
		// share it had reached.
		oCTResourcePtr<oCAnimation> const replaced = m_oCurrent.m_pAnimation;
		float const replacedTime = m_fCurTime;
		std::swap(m_oCurrent, m_oPrevious);
		std::swap(m_fCurTime, m_fPrevTime);
		m_oPrevEval.SwapWith(m_oCurEval);
		// Copies the parameters only; the animation came with the swap. The start time of the
		// request is not applied, since m_fCurTime already holds the time the animation had
		// reached.
		static_cast<oCAnimPlayParam&>(m_oCurrent) = param;
		// A fade of 0.2 s stopped at 0.05 s had given the returning animation a share of 0.75.
		// With a new blend time of 0.4 s the elapsed time becomes 0.3 s, again 0.75, so the
		// picture does not jump.
		m_fBlendElapsed = m_fBlendDuration > 0.f ? (1.f - m_fBlendElapsed / m_fBlendDuration) * blendTime : 0.f;
		m_fBlendDuration = blendTime;
		_Send(oSAnimBlendEvent::Replaced, replaced, replacedTime);
		return;
	}
	BlendAnimationFromCurrentPose(request, blendTime);
}

oCLocalAnimPose& oCAnimBlendNode::BlendAnimationFromCurrentPose(oCAnimationPlay const& play, float blendTime)
{
	oCTResourcePtr<oCAnimation> const animation = play.m_pAnimation;
	oCAnimPlayParam const param = play;
	m_bDirty = true;
	oCTResourcePtr<oCAnimation> const replaced = m_oCurrent.m_pAnimation;
	float const replacedTime = m_fCurTime;
	// Copied now because the next update overwrites the pose m_pResult points at. The caller gets
	// a reference to this member, so a later snapshot replaces its contents.
	m_oFrozenPose.CopyFrom(*m_pResult);
	m_bFromFrozenPose = true;
	m_oCurrent = oCAnimationPlay(animation, param);
	m_fCurTime = param.m_fStartTime;
	m_fBlendDuration = blendTime;
	m_fBlendElapsed = 0.f;
	_Send(oSAnimBlendEvent::Replaced, replaced, replacedTime);
	return m_oFrozenPose;
}

void oCAnimBlendNode::Clear()
{
	oCTResourcePtr<oCAnimation> const cleared = m_oCurrent.m_pAnimation;
	float const clearedTime = m_fCurTime;
	if (cleared)
		m_bDirty = true;
	_EndFade();
	// Only the animation is dropped; loop, speed and the other parameters keep their values until
	// the next request.
	m_oCurrent.Clear();
	m_oCurEval.ReleaseAnimation();
	_Send(oSAnimBlendEvent::Cleared, cleared, clearedTime);
}

void oCAnimBlendNode::SetAnimationTime(float time)
{
	// Taken as given: the next evaluation wraps or clamps it. As it then differs from the
	// evaluator's own time, root motion restarts from here.
	m_fCurTime = time;
	m_bDirty = true;
}

float oCAnimBlendNode::GetAnimationTime(oCAnimation const* animation) const
{
	if (!animation)
		return -1.f;
	// The current side is asked first, so an animation that fades into itself answers with its
	// newer play time.
	if (m_oCurrent.m_pAnimation == animation)
		return m_fCurTime;
	if (m_oPrevious.m_pAnimation == animation)
		return m_fPrevTime;
	return -1.f;
}

bool oCAnimBlendNode::IsCurAnimationFinished(float dt) const
{
	if (!m_oCurrent.m_pAnimation)
		return false;
	// The time is neither wrapped nor clamped, so a looping animation also answers true for a step
	// that would wrap it: 1.5 plus 0.5 reaches a duration of 2.
	float const t = dt * m_oCurrent.m_fSpeed + m_fCurTime;
	if (m_oCurrent.m_fSpeed < 0.f)
		return t <= 0.f;
	return t >= m_oCurrent.m_pAnimation->GetDuration();
}

void oCAnimBlendNode::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oCMatrix4 const& world) const
{
	oCSkeleton const* skeleton = m_pSkeleton.Get();
	if (!skeleton)
		return;
	oCWorldAnimPose pose;
	auto draw = [&](oCLocalAnimPose const& local, oCColor const& colour) {
		local.ComputeWorldPose(pose, *skeleton);
		if (!pose.IsEmpty())
			skeleton->ImRDrawMatrices(renderer, pose.m_amMatrices.GetBuffer(), world, colour);
	};
	if (m_bFromFrozenPose || m_oPrevious.m_pAnimation)
	{
		draw(m_bFromFrozenPose ? m_oFrozenPose : m_oPrevPose, oColors::Blue);
		draw(m_oCurPose, oColors::Green);
		draw(m_oBlendedPose, oColors::Yellow);
		return;
	}
	if (m_oCurrent.m_pAnimation)
		draw(m_oCurPose, oColors::Red);
	skeleton->GetBindPose(pose);
	skeleton->ImRDrawMatrices(renderer, pose.m_amMatrices.GetBuffer(), world, oColors::White);
}

oREGISTER_CLASS(oCAnimBlendNode)
