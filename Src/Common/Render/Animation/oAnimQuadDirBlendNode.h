#pragma once
// Locomotion in any direction relative to the facing, from four directional
// cycles (forward, backward and the two sides), at one speed or blended
// between a slow and a fast gait kept in phase.
//
//     oCAnimQuadDirTwoSpeedBlendNode legs;
//     legs.SetSkeleton(skeleton);                       // wires the inner lerps
//     legs.SetLowSpeedAnims(walkF, walkB, walkL, walkR);
//     legs.SetHighSpeedAnims(runF, runB, runL, runR);
//     legs.SetAngle(moveAngle);                         // radians, 0 = straight ahead
//     legs.SetLerpRatio(1.f);                           // toward the run, at the lerp speed
//     legs.Update(time);
//     legs.Compute(pose);
//
// Angles are radians about the facing: 0 forward, +π/2 the positive side,
// ±π backward. Whatever the angle, two cycles per gait are evaluated, and
// only the gaits with a share. Nothing useful happens before SetSkeleton and
// the animations. The nodes own their players and lerps; one thread drives
// them at a time.

#include "Kernel/Numbers/oMath.h"
#include "Render/Animation/oAnimLerpNode.h"

class oCAnimQuadDirBlendNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimQuadDirBlendNode, oIAnimNode, 263057995)
public:
	oCAnimQuadDirBlendNode() = default;
	// The copy's lerp uses the copy's own players.
	oCAnimQuadDirBlendNode(oCAnimQuadDirBlendNode const& other);
	oCAnimQuadDirBlendNode& operator=(oCAnimQuadDirBlendNode const&) = delete;

	// Both players get the skeleton; the lerp blends the main player (first)
	// and the secondary one (second), from ratio 0.
	void SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton);
	// Both players start on the forward cycle.
	void SetAnims(oCTResourcePtr<oCAnimation> const& forward, oCTResourcePtr<oCAnimation> const& backward,
		oCTResourcePtr<oCAnimation> const& positiveSide, oCTResourcePtr<oCAnimation> const& negativeSide);

	// Both players; the getters answer the main player's.
	void SetSpeed(float speed);
	void SetCurTime(float time);
	void SetLoop(bool loop);
	float GetSpeed() const { return m_oMain.m_fSpeed; }
	float GetCurTime() const { return m_oMain.m_fCurTime; }
	bool GetLoop() const { return m_oMain.m_bLoop; }
	float GetDuration() const { return m_oMain.GetDuration(); }

	// Turns the angle toward the target (the short way, at the smoother's
	// speed), picks the cycle of its quarter and the neighbour it leans to
	// (ratio 0 to 0.5), puts the neighbour on the main cycle's time and
	// advances the players that show.
	void Update(oSTime const& time) override;
	void Compute(oCLocalAnimPose& pose) override { m_oLerp.Compute(pose); }

	oCAnimLerpNode const& GetLerp() const { return m_oLerp; }
	oCAnimPlayNode const& GetMainPlayer() const { return m_oMain; }
	oCAnimPlayNode const& GetSecondaryPlayer() const { return m_oSecondary; }

	float m_fTargetAngle = 0.f;                      // radians
	float m_fCurAngle = 0.f;                         // radians, smoothed toward the target
	oCSmoothAngleSpeedAlgo m_oAngleSmoother{c_f2Pi}; // radians per second

private:
	oCTResourcePtr<oCAnimation> m_pForward;
	oCTResourcePtr<oCAnimation> m_pBackward;
	oCTResourcePtr<oCAnimation> m_pPositiveSide;
	oCTResourcePtr<oCAnimation> m_pNegativeSide;
	oCAnimLerpNode m_oLerp;
	oCAnimPlayNode m_oMain;
	oCAnimPlayNode m_oSecondary;
};

class oCAnimQuadDirTwoSpeedBlendNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimQuadDirTwoSpeedBlendNode, oIAnimNode, 263229485)
public:
	oCAnimQuadDirTwoSpeedBlendNode() { m_oGaitRatio.m_fSpeed = 1.f; }
	// The copy's lerps use the copy's own gaits and players.
	oCAnimQuadDirTwoSpeedBlendNode(oCAnimQuadDirTwoSpeedBlendNode const& other);
	oCAnimQuadDirTwoSpeedBlendNode& operator=(oCAnimQuadDirTwoSpeedBlendNode const&) = delete;

	// Every player gets the skeleton; each gait's lerp and the gait lerp
	// (slow first, fast second) are wired, from ratio 0.
	void SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton);
	void SetLowSpeedAnims(oCTResourcePtr<oCAnimation> const& forward, oCTResourcePtr<oCAnimation> const& backward,
		oCTResourcePtr<oCAnimation> const& positiveSide, oCTResourcePtr<oCAnimation> const& negativeSide);
	void SetHighSpeedAnims(oCTResourcePtr<oCAnimation> const& forward, oCTResourcePtr<oCAnimation> const& backward,
		oCTResourcePtr<oCAnimation> const& positiveSide, oCTResourcePtr<oCAnimation> const& negativeSide);
	// The gait's players get the time, the other gait's the same fraction of
	// its own cycle (its time stays when either cycle has no duration).
	void SetLowSpeedCurTime(float time);
	void SetHighSpeedCurTime(float time);
	void SetLoop(bool loop);
	// Radians per second, both gaits.
	void SetAngleSpeed(float speed);
	// Both gaits' target angle.
	void SetAngle(float angle);
	// Target and current angle of both gaits, without smoothing.
	void ForceAngle(float angle);
	// Multiplies the frame step; the node does nothing at 0 or below.
	void SetSpeed(float speed) { m_fSpeed = speed; }
	// The gait ratio's rate per second and target (0 slow only, 1 fast only).
	void SetLerpSpeed(float rate) { m_oGaitRatio.m_fSpeed = rate; }
	void SetLerpRatio(float ratio) { m_oGaitRatio.m_fTarget = ratio; }
	// Target and current gait ratio.
	void ForceLerpRatio(float ratio) { m_oGaitRatio.m_fTarget = m_oGaitRatio.m_fCurrent = ratio; }

	// The leading gait (the fast one once the ratio passes 0.5) gives the
	// other its phase and angle; the ratio moves toward its target; both
	// gaits play at the speeds that make their cycles last one common length
	// (the cycle lengths weighted by the ratio), so they stay in step; the
	// gaits with a share advance by the step times the node's speed. A gait
	// without a cycle length keeps its time, plays at speed 1 and gives the
	// common length no share.
	void Update(oSTime const& time) override;
	void Compute(oCLocalAnimPose& pose) override { m_oLerp.Compute(pose); }

	float GetSpeed() const { return m_fSpeed; }
	oCSmoothFloat const& GetGaitRatio() const { return m_oGaitRatio; }
	oCAnimQuadDirBlendNode const& GetSlowNode() const { return m_oSlow; }
	oCAnimQuadDirBlendNode const& GetFastNode() const { return m_oFast; }
	oCAnimQuadDirBlendNode& GrabSlowNode() { return m_oSlow; }
	oCAnimQuadDirBlendNode& GrabFastNode() { return m_oFast; }

private:
	float m_fSpeed = 1.f;
	oCSmoothFloat m_oGaitRatio;
	oCAnimLerpNode m_oLerp;
	oCAnimQuadDirBlendNode m_oSlow;
	oCAnimQuadDirBlendNode m_oFast;
};
