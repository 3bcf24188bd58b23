#pragma once
// The cross-fading blend node: plays one animation at a time and, asked for
// another, fades from the old one to the new over a given time. Requests
// (oCAnimationPlay) carry the animation and how to play it; the node tells
// its owner when playback crosses a chosen time (notification) and when an
// animation ends, is replaced or is cleared (events).
//
//     oCAnimBlendNode body;
//     body.SetSkeleton(skeleton);
//     body.SetEventCallback(oCAnimBlendNode::oTEventCall(this, &oCHero::OnAnimEvent));
//     body.BlendAnimation(oCAnimationPlay(walk), 0.f);              // cut
//     body.BlendAnimation(oCAnimationPlay(run, true, oSRootMotion::TranslationXZRotationY), 0.25f);
//     int wraps = 0;
//     if (body.Update(time, wraps))                                 // once per frame
//         body.GetResultPose().ComputeWorldPose(world, skeleton);
//
// States: idle (no current animation), playing, fading from an animation
// (previous and current), fading from a snapshot (the frozen pose, with any
// previous animation still advancing until the fade ends). Callbacks run
// synchronously, after the node's state has changed: a handler may ask for
// the next animation (from the end event, say) and its request stands. The
// animation a callback is given stays referenced for the call. The node
// holds a reference on each animation it plays and drops it on replacement
// (at the next update), fade end, Clear and destruction. Every pose is a
// member that keeps its storage: steady updates allocate nothing.
//
// Root motion runs from the time each evaluator last sampled: a frame that
// wraps the loop, a new request or SetAnimationTime extract no jump.

#include <cfloat>

#include "Kernel/Runtime/oCall.h"
#include "Render/Animation/oAnimNode.h"
#include "Render/Animation/oAnimation.h"

class oCImRenderer;
class oCDebugDrawInfo;

// Seconds; this notification time asks for none.
constexpr float c_fAnimNoNotification = -FLT_MAX;

class oCAnimPlayParam
{
public:
	oCAnimPlayParam() = default;
	oCAnimPlayParam(bool loop, oSRootMotion::EType rootMotion, float startTime, float speed, float notificationTime)
		: m_bLoop(loop), m_eRootMotion(rootMotion), m_fStartTime(startTime), m_fSpeed(speed), m_fNotificationTime(notificationTime)
	{
	}

	bool m_bLoop = true;
	oSRootMotion::EType m_eRootMotion = oSRootMotion::None;
	float m_fStartTime = 0.f; // seconds: the play time when the request starts
	float m_fSpeed = 1.f;     // negative plays backwards
	// Seconds; 0 or less counts from the end; c_fAnimNoNotification: none.
	float m_fNotificationTime = c_fAnimNoNotification;
};

// A request: refers to the caller's animation pointer without a reference of
// its own, so it lives for the call it is built in.
class oCAnimationPlay : public oCAnimPlayParam
{
public:
	explicit oCAnimationPlay(oCTResourcePtr<oCAnimation> const& animation, bool loop = true,
		oSRootMotion::EType rootMotion = oSRootMotion::None, float startTime = 0.f, float speed = 1.f,
		float notificationTime = c_fAnimNoNotification)
		: oCAnimPlayParam(loop, rootMotion, startTime, speed, notificationTime), m_pAnimation(animation)
	{
	}
	oCAnimationPlay(oCTResourcePtr<oCAnimation> const& animation, oCAnimPlayParam const& param)
		: oCAnimPlayParam(param), m_pAnimation(animation)
	{
	}

	oCTResourcePtr<oCAnimation> const& m_pAnimation;
};

// One animation inside the node: the request's parameters and a reference.
struct _oSAnimBlendNodeParam : public oCAnimPlayParam
{
	_oSAnimBlendNodeParam& operator=(oCAnimationPlay const& play)
	{
		static_cast<oCAnimPlayParam&>(*this) = play;
		m_pAnimation = play.m_pAnimation;
		return *this;
	}
	void Clear() { m_pAnimation.Clear(); }

	oCTResourcePtr<oCAnimation> m_pAnimation;
};

struct oSAnimBlendEvent
{
	enum EType : unsigned
	{
		End = 0,      // the current animation reached its end (its start backwards); time: its duration
		Replaced = 1, // a request replaced it; time: its play time
		Cleared = 2,  // Clear removed it; time: its play time
	};
};

// Notification crossing: from < t <= to.
inline bool _oAnimShouldNotify(float t, float from, float to) { return from < t && t <= to; }

class oCAnimBlendNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimBlendNode, oIAnimNode, 1941963)
public:
	typedef oCTCall2<oCAnimation const&, float> oTNotificationCall;
	typedef oCTCall3<oCAnimation const&, oSAnimBlendEvent::EType, float> oTEventCall;

	oCAnimBlendNode() = default;
	// The copy shows the same poses and calls the same callbacks.
	oCAnimBlendNode(oCAnimBlendNode const& other);
	oCAnimBlendNode& operator=(oCAnimBlendNode const&) = delete;
	~oCAnimBlendNode() override;

	// A blend time of 0 or less, or nothing playing: a cut (any fade ends).
	// Otherwise the playing animation fades out; asked for the animation
	// being faded out while both loop, the fade turns back (the returning
	// animation resumes at its own time); any other request mid-fade fades
	// from the pose on show. The replaced animation gets a Replaced event.
	void BlendAnimation(oCAnimationPlay const& play, float blendTime);
	// Fades from a snapshot of the pose on show; answers that snapshot, which
	// the caller may still change (to take root motion out of it, say).
	oCLocalAnimPose& BlendAnimationFromCurrentPose(oCAnimationPlay const& play, float blendTime);

	// Advances the fade and both animations and blends. A step of 0 or less
	// (or not a number) does nothing unless a request or SetAnimationTime
	// came since. A current animation that is not loaded yet is not
	// advanced. True when a result pose exists; wraps gets the current
	// animation's wrap count (up one per period added, down one per period
	// removed).
	bool Update(oSTime const& time, int& wraps);
	void Update(oSTime const& time) override;
	// The result's keys and root-motion delta; nothing before a result exists.
	void Compute(oCLocalAnimPose& pose) override;

	void SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton);
	// Drops both animations (a Cleared event for the current one) and any fade.
	void Clear();
	// The current play time; the next update evaluates even with no step.
	void SetAnimationTime(float time);
	// The current or the faded-out animation's play time; −1 for another.
	float GetAnimationTime(oCAnimation const* animation) const;
	void SetAnimationSpeed(float speed) { m_oCurrent.m_fSpeed = speed; }
	// Whether a step of dt would reach the end (the start backwards).
	bool IsCurAnimationFinished(float dt) const;
	// Fading: the source in blue, the current pose in green, the blend in
	// yellow; playing: the pose in red over the bind pose in white; idle:
	// the bind pose. Nothing without skeleton.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCMatrix4 const& world) const;

	void SetNotificationCallback(oTNotificationCall const& call) { m_oNotification = call; }
	void SetEventCallback(oTEventCall const& call) { m_oEvent = call; }

	// What Compute copies: the current or the blended pose.
	oCLocalAnimPose const& GetResultPose() const { return *m_pResult; }
	oCTResourcePtr<oCSkeleton> const& GetSkeleton() const { return m_pSkeleton; }
	oCTResourcePtr<oCAnimation> const& GetCurrentAnimation() const { return m_oCurrent.m_pAnimation; }
	oCTResourcePtr<oCAnimation> const& GetPreviousAnimation() const { return m_oPrevious.m_pAnimation; }
	oCAnimPlayParam const& GetCurrentParam() const { return m_oCurrent; }
	oCAnimPlayParam const& GetPreviousParam() const { return m_oPrevious; }
	float GetCurrentTime() const { return m_fCurTime; }
	float GetPreviousTime() const { return m_fPrevTime; }
	bool IsFading() const { return m_fBlendElapsed < m_fBlendDuration; }
	bool IsFadingFromFrozenPose() const { return m_bFromFrozenPose; }
	float GetBlendDuration() const { return m_fBlendDuration; }
	float GetBlendElapsed() const { return m_fBlendElapsed; }

private:
	int _UpdateAndComputePose(oCAnimEvalNode& evaluator, _oSAnimBlendNodeParam const& param, oCLocalAnimPose& pose,
		float& time, float step);
	void _EndFade();
	void _Send(oSAnimBlendEvent::EType event, oCTResourcePtr<oCAnimation> const& animation, float time) const;

	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	oCAnimEvalNode m_oPrevEval;
	oCLocalAnimPose m_oPrevPose;
	_oSAnimBlendNodeParam m_oPrevious; // null animation when nothing fades out
	float m_fPrevTime = 0.f;
	bool m_bFromFrozenPose = false;
	oCLocalAnimPose m_oFrozenPose;
	oCAnimEvalNode m_oCurEval;
	oCLocalAnimPose m_oCurPose;
	_oSAnimBlendNodeParam m_oCurrent;
	float m_fCurTime = 0.f;
	float m_fBlendDuration = 0.f; // 0 when no fade runs
	float m_fBlendElapsed = 0.f;
	oCLocalAnimPose m_oBlendedPose;
	oCLocalAnimPose const* m_pResult = &m_oBlendedPose; // the current or the blended pose
	bool m_bDirty = false;
	oTNotificationCall m_oNotification;
	oTEventCall m_oEvent;
};
