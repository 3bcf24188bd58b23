#pragma once
// The animatics player: plays the groups of its set on one skeleton. A play
// request draws an alternate of a group, cross-fades from what plays to it
// and restarts the drawn animatic's cinematic, which from then on runs on the
// animation's clock (the cinematic never runs ahead of or behind the
// animation, in reverse play too). A looping group chains by itself: each
// alternate is asked to notify the group's blend-in time before its end, and
// the notification draws the next one and fades it in. Root motion switched
// on mid-play is carried over the fade so the character does not jump.
//
//     oCAnimaticsPlayer player;                       // embedded in a host
//     player.GrabSet().SetInternalGroupsCount(2);     // or read with the host
//     player.SetCinematicContext(scene, level);
//     player.GrabSet().Load(oCRscRequest(oCRscRequest::Default));
//     player.GrabBlendNode().SetSkeleton(skeleton);
//     player.BlendAnimatic(0u, oCAnimaticPlayParam(), c_fAnimaticDefaultBlend);
//     player.UpdateCinematicContext(objectMatrix);    // each frame, then
//     player.Update(time);                            // animation + cinematic
//     player.GetBlendNode().GetNode().Compute(localPose);
//
// oCAnimaticBlendNode puts one animatic at a time into an oCAnimBlendNode and
// drives that animatic's cinematic player; every change of animatic stops the
// cinematic that is left (its blocks exit) and restarts the new one.
//
// Faults kept out: every drawing entry point meets a group without
// alternates with an error and plays nothing (the current group stays); an
// animation of length 0 never wraps and is never divided by; a play speed or
// blend time that is not a number plays nothing. Stored form (1.0): the set
// as an embedded object; nothing of the play state. Main thread only.

#include <cfloat>

#include "Animatic/oAnimatic.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Render/Animation/oAnimBlendNode.h"

// Seconds; as a blend time: the group's own blend-in time.
constexpr float c_fAnimaticDefaultBlend = FLT_MAX;

// Play parameters with a root-motion offset that travels with the caller's
// request: assignment carries it, a copy construction does not.
class oCAnimaticPlayParam : public oCAnimPlayParam
{
public:
	oCAnimaticPlayParam() = default;
	oCAnimaticPlayParam(bool loop, oSRootMotion::EType rootMotion, float startTime, float speed, float notificationTime)
		: oCAnimPlayParam(loop, rootMotion, startTime, speed, notificationTime)
	{
	}
	oCAnimaticPlayParam(oCAnimaticPlayParam const& other) : oCAnimPlayParam(other) {}
	oCAnimaticPlayParam& operator=(oCAnimaticPlayParam const&) = default;

	oCVec3 m_v3RootMotionOffset = oCVec3(0.f, 0.f, 0.f); // metres, added to the carried translation
};

// An animatic with its play parameters; the speed is multiplied by the
// animatic's own play speed.
class oCAnimaticPlay : public oCAnimaticPlayParam
{
public:
	oCAnimaticPlay(oCAnimatic& animatic, oCAnimPlayParam const& params) : m_pAnimatic(&animatic)
	{
		static_cast<oCAnimPlayParam&>(*this) = params;
		m_fSpeed *= animatic.m_fPlaySpeed;
	}
	oCAnimaticPlay(oCAnimatic& animatic, bool loop, oSRootMotion::EType rootMotion, float startTime, float speed, float notificationTime)
		: oCAnimaticPlay(animatic, oCAnimPlayParam(loop, rootMotion, startTime, speed, notificationTime))
	{
	}

	oCAnimatic* m_pAnimatic; // not owned
};

class oCAnimaticBlendNode
{
public:
	oCAnimaticBlendNode() = default;
	oCAnimaticBlendNode(oCAnimaticBlendNode const&) = delete;
	oCAnimaticBlendNode& operator=(oCAnimaticBlendNode const&) = delete;

	// A cut to the play (its reverse flag ignored); its cinematic from 0.
	void SetAnimatic(oCAnimaticPlay const& play);
	// A cut to the play at its start time (reversed when the animatic is);
	// the cinematic's time is set there, without restart.
	void SetAnimaticPose(oCAnimaticPlay const& play);
	// Nothing for the current animatic asked again with a looping play.
	// Otherwise a fade to it (reversed when the animatic is), its cinematic
	// restarted at the play's start time.
	void BlendAnimatic(oCAnimaticPlay const& play, float blendTime);
	// A fade from a snapshot of the pose on show (reverse flag ignored), the
	// cinematic from 0; answers the snapshot, which the caller may change.
	oCLocalAnimPose& BlendAnimaticFromCurrentPose(oCAnimaticPlay const& play, float blendTime);
	void ClearAnimatics();
	// The animation and then the current animatic's cinematic, on the
	// animation's time; nothing while its animation is not loaded.
	void Update(oSTime const& time);

	void SetAnimationSpeed(float speed) { m_oNode.SetAnimationSpeed(speed); }
	float GetCurrentAnimaticDuration() const { return m_pCurrent ? m_pCurrent->GetAnimDuration() : 0.f; }
	// Animatic time: duration minus the node's time in reverse play.
	float GetCurrentAnimaticTime() const;
	bool IsCurrentAnimaticFinished(float margin) const;

	oCAnimatic* GetCurrentAnimatic() const { return m_pCurrent; }
	oCAnimatic* GetPreviousAnimatic() const { return m_pPrevious; }
	oCAnimBlendNode& GrabNode() { return m_oNode; }
	oCAnimBlendNode const& GetNode() const { return m_oNode; }

private:
	// previous := current, current := animatic; the old cinematic stops.
	void _Switch(oCAnimatic& animatic, bool stopSame);
	static bool _IsReversed(oCAnimatic const& animatic) { return animatic.m_bRevertAnimation && animatic.IsAnimLoaded(); }
	static oCAnimPlayParam _NodeParams(oCAnimaticPlay const& play, bool reverse);

	oCAnimatic* m_pPrevious = nullptr; // not owned
	oCAnimatic* m_pCurrent = nullptr;  // not owned
	oCAnimBlendNode m_oNode;
};

class oCAnimaticsPlayer : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticsPlayer, oISerializable, 119867850)
public:
	typedef oCTCall3<oCAnimaticsGroup*, oCAnimation const&, float> oTNotificationForward;
	typedef oCTCall2<oCVec3 const&, oCQuaternion const&> oTRootMotionForward;

	oCAnimaticsPlayer();
	oCAnimaticsPlayer(oCAnimaticsPlayer const&) = delete;
	oCAnimaticsPlayer& operator=(oCAnimaticsPlayer const&) = delete;
	~oCAnimaticsPlayer() override;

	bool Serialize(oISerializer& s) override;

	void SetInternalGroupsCount(unsigned count) { m_oAnimaticSet.SetInternalGroupsCount(count); }
	void SetCinematicContext(oIGameScene* scene, oCGameLevel* level) { m_oAnimaticSet.SetCinematicContext(scene, level); }
	// The current animatic's cinematic only.
	void UpdateCinematicContext(oCMatrix4 const& matrix);
	void Update(oSTime const& time) { m_oBlendNode.Update(time); }

	void SetAnimatic(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params);
	void SetAnimaticPose(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params);
	// Each drawing entry point answers the alternate drawn, or null (an
	// error) for a group that is not there or has no alternate.
	oCAlternateAnimatic* BlendAnimatic(unsigned id, oCAnimaticPlayParam const& params, float blendTime);
	oCAlternateAnimatic* TryBlendAnimatic(unsigned id, oCAnimaticPlayParam const& params, float blendTime);
	oCAlternateAnimatic* BlendAnimatic(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params, float blendTime);
	void BlendAnimatic(oCAlternateAnimatic& alternate, oCAnimaticPlayParam const& params);
	oCAlternateAnimatic* BlendAnimatic(oCResourceRef const& ref, oCAnimaticPlayParam const& params);
	oCAlternateAnimatic* BlendAnimaticFromCurrentGroup(float blendTime);
	oCAlternateAnimatic* BlendAnimaticFromCurrentGroup(oCAnimaticPlayParam const& params, float blendTime);
	oCAlternateAnimatic* BlendExternalAnimaticGroup(unsigned id, oCAnimaticPlayParam const& params);
	oCAlternateAnimatic* BlendExternalAnimaticGroup(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params);

	oCAnimaticsGroup* GetCurrentAnimaticsGroup() const;
	void ClearCurrentAnimaticsGroup();
	unsigned AddExternalAnimaticGroup(oCAnimaticsGroup& group) { return m_oAnimaticSet.AddExternalGroup(group); }
	// The id is also written into the group.
	unsigned AddExternalAnimaticGroup(oCExternalAnimaticsGroup& group);
	void RemoveExternalAnimaticGroup(oCExternalAnimaticsGroup& group);
	void ForceRemoveAllExternalAnimaticGroups();
	// The speed in the current parameters and on the node (the animatic's own
	// factor is not applied here).
	void SetCurrentPlaySpeed(float speed);

	int GetCurrentGroupId() const { return m_iCurrentGroupId; }
	oCAnimaticPlayParam const& GetCurrentParams() const { return m_oCurrentParams; }
	oCVec3 const& GetAccumulatedTranslation() const { return m_v3AccumulatedTranslation; }
	oCQuaternion const& GetAccumulatedRotation() const { return m_qAccumulatedRotation; }
	oCAnimaticsSet& GrabSet() { return m_oAnimaticSet; }
	oCAnimaticsSet const& GetSet() const { return m_oAnimaticSet; }
	oCAnimaticBlendNode& GrabBlendNode() { return m_oBlendNode; }
	oCAnimaticBlendNode const& GetBlendNode() const { return m_oBlendNode; }

	oCAnimaticsSet m_oAnimaticSet;
	// Set by hosts: called at every notification, and with the carried root
	// motion when a fade takes it out of the starting pose.
	oTNotificationForward m_cNotificationForward;
	oTRootMotionForward m_cRootMotionForward;

private:
	void _SetPlayParam(oCAnimaticPlayParam const& params);
	oCAlternateAnimatic* _DrawAndBlend(oCAnimaticsGroup* group, float blendTime);
	void _BlendAnimatic(oCAlternateAnimatic& alternate, float blendTime);
	void _AnimNotif(oCAnimation const& animation, float time);

	oCAnimaticBlendNode m_oBlendNode;
	int m_iCurrentGroupId = c_iNoAnimaticsGroup;
	oCAnimaticPlayParam m_oCurrentParams;
	oCVec3 m_v3AccumulatedTranslation = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qAccumulatedRotation = oCQuaternion::Identity;
};
