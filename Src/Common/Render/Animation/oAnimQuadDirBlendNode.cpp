/*
 * Picks two directional cycles from an angle and blends them, then blends two such pairs between a
 * slow and a fast gait. Each one-speed update smooths the angle, chooses a main cycle and a
 * neighbour, puts both on one time and lets the lerp advance them. The two-speed node first copies
 * phase and angle from the leading gait to the other, then sets play speeds that give both cycles
 * one length. SetSkeleton has to come before the first update, because it connects the lerps to
 * their inputs.
 */
#include "Render/Animation/oAnimQuadDirBlendNode.h"

#include <cmath>

#include "Render/Animation/oAnimation.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fQuarterPi = 0.7853982f;
	constexpr float c_fThreeQuartersPi = 2.3561945f;

	// Into [−π, π).
	float QuadWrapAngle(float d)
	{
		// One turn at most is added or removed, so the input has to lie within [−3π, 3π).
		if (d >= c_fPi)
			return d - c_f2Pi;
		if (d < -c_fPi)
			return d + c_f2Pi;
		return d;
	}

	// Guards the divisions by a cycle length further down. A NaN duration compares false and
	// counts as no cycle too.
	bool QuadHasCycle(float duration) { return duration > c_fAnimShortestDuration; }
}

// --- one speed ------------------------------------------------------------------------------

void oCAnimQuadDirBlendNode::StaticConstructor(oCMetaClass&) {}

oCAnimQuadDirBlendNode::oCAnimQuadDirBlendNode(oCAnimQuadDirBlendNode const& other)
	: oIAnimNode(other), m_fTargetAngle(other.m_fTargetAngle), m_fCurAngle(other.m_fCurAngle),
	  m_oAngleSmoother(other.m_oAngleSmoother), m_pForward(other.m_pForward), m_pBackward(other.m_pBackward),
	  m_pPositiveSide(other.m_pPositiveSide), m_pNegativeSide(other.m_pNegativeSide), m_oLerp(other.m_oLerp),
	  m_oMain(other.m_oMain), m_oSecondary(other.m_oSecondary)
{
	// The test asks whether the source was wired to its own players. A source that never had
	// SetSkeleton gives a copy that still needs it.
	if (other.m_oLerp.GetFirst() == &other.m_oMain)
		m_oLerp.SetInputs(&m_oMain, &m_oSecondary);
}

void oCAnimQuadDirBlendNode::SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton)
{
	m_oMain.SetSkeleton(skeleton);
	m_oSecondary.SetSkeleton(skeleton);
	m_oLerp.SetInputs(&m_oMain, &m_oSecondary);
	m_oLerp.m_fRatio = 0.f;
}

void oCAnimQuadDirBlendNode::SetAnims(oCTResourcePtr<oCAnimation> const& forward, oCTResourcePtr<oCAnimation> const& backward,
	oCTResourcePtr<oCAnimation> const& positiveSide, oCTResourcePtr<oCAnimation> const& negativeSide)
{
	m_pForward = forward;
	m_pBackward = backward;
	m_pPositiveSide = positiveSide;
	m_pNegativeSide = negativeSide;
	// Only a starting choice: the next Update picks both animations again from the angle.
	m_oMain.SetAnimation(m_pForward);
	m_oSecondary.SetAnimation(m_pForward);
}

void oCAnimQuadDirBlendNode::SetSpeed(float speed) { m_oMain.m_fSpeed = m_oSecondary.m_fSpeed = speed; }

void oCAnimQuadDirBlendNode::SetCurTime(float time) { m_oMain.m_fCurTime = m_oSecondary.m_fCurTime = time; }

void oCAnimQuadDirBlendNode::SetLoop(bool loop) { m_oMain.m_bLoop = m_oSecondary.m_bLoop = loop; }

void oCAnimQuadDirBlendNode::Update(oSTime const& time)
{
	// Smoothed first, so that the quarter, the neighbour and the ratio all come from the same
	// angle.
	m_fCurAngle = m_oAngleSmoother.Update(m_fTargetAngle, m_fCurAngle, time.m_fDelta);
	float const a = m_fCurAngle;
	oCTResourcePtr<oCAnimation> const* main;
	oCTResourcePtr<oCAnimation> const* secondary;
	float r;
	// The quarter's cycle, and the neighbour the angle leans to by r.
	if (std::fabs(a) <= c_fQuarterPi)
	{
		main = &m_pForward;
		// The sign of r names the neighbour and its size is the share. At π/4 it reaches 0.5, and
		// the side quarter also gives 0.5 there, so main and neighbour trade places without a jump
		// in the weights.
		r = a / c_fHalfPi;
		secondary = r >= 0.f ? &m_pPositiveSide : &m_pNegativeSide;
	}
	else if (std::fabs(a) > c_fThreeQuartersPi)
	{
		main = &m_pBackward;
		// The wrap matters for negative angles: a = -3 gives 6.14, wrapped to -0.14, so r is about
		// -0.09 and leans to the negative side. Unwrapped, the ratio would be 3.9.
		r = QuadWrapAngle(c_fPi - a) / c_fHalfPi;
		secondary = r >= 0.f ? &m_pPositiveSide : &m_pNegativeSide;
	}
	else if (a > 0.f)
	{
		main = &m_pPositiveSide;
		// For a = 1, r is 0.57 / 1.57 = 0.36 toward forward; for a = 2 it is -0.27, toward
		// backward.
		r = QuadWrapAngle(c_fHalfPi - a) / c_fHalfPi;
		secondary = r >= 0.f ? &m_pForward : &m_pBackward;
	}
	else
	{
		main = &m_pNegativeSide;
		// The neighbours swap signs against the positive side: a = -2 gives r = 0.27, toward
		// backward.
		r = QuadWrapAngle(-c_fHalfPi - a) / c_fHalfPi;
		secondary = r >= 0.f ? &m_pBackward : &m_pForward;
	}
	m_oMain.SetAnimation(*main);
	m_oSecondary.SetAnimation(*secondary);
	m_oLerp.m_fRatio = std::fabs(r);
	// Has to precede the lerp's update, so that both players start the step from one time. The
	// time is not rescaled, so cycles of one gait line up only when their lengths match.
	m_oSecondary.m_fCurTime = m_oMain.m_fCurTime;
	m_oLerp.Update(time);
}

// --- two speeds -----------------------------------------------------------------------------

void oCAnimQuadDirTwoSpeedBlendNode::StaticConstructor(oCMetaClass&) {}

oCAnimQuadDirTwoSpeedBlendNode::oCAnimQuadDirTwoSpeedBlendNode(oCAnimQuadDirTwoSpeedBlendNode const& other)
	: oIAnimNode(other), m_fSpeed(other.m_fSpeed), m_oGaitRatio(other.m_oGaitRatio), m_oLerp(other.m_oLerp),
	  m_oSlow(other.m_oSlow), m_oFast(other.m_oFast)
{
	// Only the outer lerp is handled here; the copy constructors of the two gaits have already
	// rewired the inner ones.
	if (other.m_oLerp.GetFirst() == &other.m_oSlow)
		m_oLerp.SetInputs(&m_oSlow, &m_oFast);
}

void oCAnimQuadDirTwoSpeedBlendNode::SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton)
{
	m_oSlow.SetSkeleton(skeleton);
	m_oFast.SetSkeleton(skeleton);
	m_oLerp.SetInputs(&m_oSlow, &m_oFast);
	m_oLerp.m_fRatio = 0.f;
}

void oCAnimQuadDirTwoSpeedBlendNode::SetLowSpeedAnims(oCTResourcePtr<oCAnimation> const& forward,
	oCTResourcePtr<oCAnimation> const& backward, oCTResourcePtr<oCAnimation> const& positiveSide,
	oCTResourcePtr<oCAnimation> const& negativeSide)
{
	m_oSlow.SetAnims(forward, backward, positiveSide, negativeSide);
}

void oCAnimQuadDirTwoSpeedBlendNode::SetHighSpeedAnims(oCTResourcePtr<oCAnimation> const& forward,
	oCTResourcePtr<oCAnimation> const& backward, oCTResourcePtr<oCAnimation> const& positiveSide,
	oCTResourcePtr<oCAnimation> const& negativeSide)
{
	m_oFast.SetAnims(forward, backward, positiveSide, negativeSide);
}

namespace
{
	// The follower's players take the leader's fraction of its cycle.
	void QuadCoupleTime(oCAnimQuadDirBlendNode& follower, float leaderTime, float leaderCycle)
	{
		// With the leader at 0.3 of a 1.2 second cycle, a follower with a 0.8 second cycle goes to
		// 0.2, a quarter through both.
		float const cycle = follower.GetDuration();
		if (QuadHasCycle(cycle) && QuadHasCycle(leaderCycle))
			follower.SetCurTime(leaderTime / leaderCycle * cycle);
	}
}

void oCAnimQuadDirTwoSpeedBlendNode::SetLowSpeedCurTime(float time)
{
	m_oSlow.SetCurTime(time);
	// Update takes the phase from the leading gait, so a time given to the slow gait alone would
	// be lost while the fast one leads.
	QuadCoupleTime(m_oFast, time, m_oSlow.GetDuration());
}

void oCAnimQuadDirTwoSpeedBlendNode::SetHighSpeedCurTime(float time)
{
	m_oFast.SetCurTime(time);
	QuadCoupleTime(m_oSlow, time, m_oFast.GetDuration());
}

void oCAnimQuadDirTwoSpeedBlendNode::SetLoop(bool loop)
{
	m_oSlow.SetLoop(loop);
	m_oFast.SetLoop(loop);
}

void oCAnimQuadDirTwoSpeedBlendNode::SetAngleSpeed(float speed)
{
	m_oSlow.m_oAngleSmoother.m_fSpeed = speed;
	m_oFast.m_oAngleSmoother.m_fSpeed = speed;
}

// Both gaits take it because either may lead the next Update, which replaces the follower's target
// by the leader's current angle.
void oCAnimQuadDirTwoSpeedBlendNode::SetAngle(float angle) { m_oSlow.m_fTargetAngle = m_oFast.m_fTargetAngle = angle; }

void oCAnimQuadDirTwoSpeedBlendNode::ForceAngle(float angle)
{
	m_oSlow.m_fTargetAngle = m_oSlow.m_fCurAngle = angle;
	m_oFast.m_fTargetAngle = m_oFast.m_fCurAngle = angle;
}

void oCAnimQuadDirTwoSpeedBlendNode::Update(oSTime const& time)
{
	// Written as a negation so that a NaN speed stops here too. The gait ratio does not move
	// either while the node is stopped.
	if (!(m_fSpeed > 0.f))
		return;
	float const slowCycle = m_oSlow.GetDuration();
	float const fastCycle = m_oFast.GetDuration();
	// Decided by the ratio before this frame's smoothing.
	if (m_oGaitRatio.m_fCurrent > 0.5f)
	{
		QuadCoupleTime(m_oSlow, m_oFast.GetCurTime(), fastCycle);
		// Setting the target with the current angle leaves the follower nothing to turn on its
		// own.
		m_oSlow.m_fCurAngle = m_oSlow.m_fTargetAngle = m_oFast.m_fCurAngle;
	}
	else
	{
		QuadCoupleTime(m_oFast, m_oSlow.GetCurTime(), slowCycle);
		m_oFast.m_fCurAngle = m_oFast.m_fTargetAngle = m_oSlow.m_fCurAngle;
	}
	float const r = m_oGaitRatio.UpdateCurrentValue(time.m_fDelta);
	m_oLerp.m_fRatio = r;
	// Both cycles stretched to last one common length: a gait whose cycle is
	// Ls seconds lasts L seconds at speed Ls / L, so both phases advance by
	// the same fraction per second and the gaits stay in step.
	bool const slowHas = QuadHasCycle(slowCycle), fastHas = QuadHasCycle(fastCycle);
	// With cycles of 1.2 and 0.8 and r = 0.25, the common length is 1.1; the speeds become 1.09
	// and 0.73, and each cycle then lasts 1.1 seconds. When neither gait has a cycle, common has
	// none either and both speeds stay 1.
	float const common = !fastHas ? slowCycle : (!slowHas ? fastCycle : (1.f - r) * slowCycle + r * fastCycle);
	bool const commonHas = QuadHasCycle(common);
	m_oSlow.SetSpeed(slowHas && commonHas ? slowCycle / common : 1.f);
	m_oFast.SetSpeed(fastHas && commonHas ? fastCycle / common : 1.f);
	oSTime scaled = time;
	// The gait ratio moved by the plain step above; the scaled one drives playback and also the
	// angle smoothing inside the gaits.
	scaled.m_fDelta = time.m_fDelta * m_fSpeed;
	m_oLerp.Update(scaled);
}

oREGISTER_CLASS(oCAnimQuadDirBlendNode)
oREGISTER_CLASS(oCAnimQuadDirTwoSpeedBlendNode)
