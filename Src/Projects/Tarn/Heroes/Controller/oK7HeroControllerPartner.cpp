// The hero controller's partner machine: the computer-driven hero of solo
// play follows the other one. Built: the follow state with its waiting
// animations, the partner's position, the target around it (searched on
// the navigation mesh, oK7HeroControllerPartnerTarget.cpp), the far flag,
// and the protection against staying too far for too long, which
// teleports the hero near its partner (oK7HeroControllerTeleports.cpp);
// its attacks and hits are in oK7HeroControllerPartnerStates.cpp.
#include <cmath>

#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

typedef oCK7EntityCpntHeroController oCHero;
typedef oCK7EntityCpntHeroControllerSettings S;

namespace
{
	constexpr int c_iTargetSignalId = 274004688;  // vec3
	constexpr int c_iPartnerSignalId = 275412757; // vec3
	constexpr int c_iFarSignalId = 303311519;     // bool

	// No axis differs by more than d and the distance is at most d.
	bool oWithin(oCVec3 const& a, oCVec3 const& b, float d)
	{
		oCVec3 const v = a - b;
		return std::fabs(v.m_fX) <= d && std::fabs(v.m_fY) <= d && std::fabs(v.m_fZ) <= d && v.GetNorm() <= d;
	}
} // namespace

void oCHero::_InitializeAIParameters()
{
	m_fAIPositionErrorTimer = HeroSettings().m_fAITeleportDelay;
	m_iSlipPermission = m_iHitPermission = m_iAggroTargetCounter = 1;
	_AIDrawAttackDelay();
	_AIComputePositionAroundPlayerInitialize();
}

void oCHero::_AIComputePositionAroundPlayerInitialize()
{
	oCEntity* const entity = GetEntity();
	if (!entity)
		return;
	oCEntity const* const partner = GetPartner();
	if (partner && partner != entity)
	{
		oCVec3 const at = partner->GetPosition();
		if (!_ComputePositionAroundPartnerIfNecessary(m_v3AITarget, true, &at))
			m_v3AITarget = at;
		m_v3AILastPartnerPosition = at;
	}
	else
		m_v3AILastPartnerPosition = m_v3AITarget = entity->GetPosition();
	_Raise(c_iTargetSignalId, oCEntityValueUnion(m_v3AITarget));
}

// --- follow -----------------------------------------------------------------------------------

void oCHero::_AIStateFollow(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
	{
		S const& s = HeroSettings();
		SafeActivateCpnt(m_pAIFollowStateCpnt);
		m_fAIWaitTimer = 0.f;
		m_fAIWaitDelay = s.m_fIdleDelayMin + (s.m_fIdleDelayMax - s.m_fIdleDelayMin) * oCK7HeroRandom::Fraction();
		m_abInterrupt[AllowAttack] = true;
		break;
	}
	case oStateEvent::Update:
		_AITryLaunchWaitingAnim(time);
		m_oFrameCalls.Add("_SwitchToFallOrSlideStateIfNecessary");
		if (_SwitchToFallOrSlideStateIfNecessary(time, false))
			break;
		_AIUpdateFollow();
		_AITryAttack(time);
		_AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
		break;
	case oStateEvent::Exit:
		_Raise(Idle, oCEntityValueUnion(false));
		SafeDeactivateCpnt(m_pAIFollowStateCpnt);
		break;
	}
}

bool oCHero::_AITryLaunchWaitingAnim(oSTime const& time)
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	if (!scene || !scene->IsStarted())
		return false;
	S const& s = HeroSettings();
	// Gorvald waits only while the standing stone is there.
	bool const canWait = !m_bIsGorvald || scene->IsDolmarAvailable();
	if (m_fAIWaitTimer >= m_fAIWaitDelay && canWait)
	{
		m_fAIWaitTimer = 0.f;
		_Raise(Idle, oCEntityValueUnion(false));
		m_fAIWaitDelay = s.m_fIdleDelayMin + (s.m_fIdleDelayMax - s.m_fIdleDelayMin) * oCK7HeroRandom::Fraction();
	}
	oCVec3 const v = GrabEntity().ComputeCurVelocity();
	if (v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f)
		m_fAIWaitTimer = canWait ? m_fAIWaitTimer + time.m_fDelta : 0.f;
	else
		m_fAIWaitTimer = 0.f;
	if (m_fAIWaitTimer < m_fAIWaitDelay)
		return false;
	_Raise(Idle, oCEntityValueUnion(true));
	return true;
}

void oCHero::_AIUpdateFollow()
{
	oCEntity const* const partner = GetPartner();
	if (!partner || partner == GetEntity())
		return;
	S const& s = HeroSettings();
	oCVec3 const p = partner->GetPosition();
	_Raise(c_iPartnerSignalId, oCEntityValueUnion(p));
	if (_ComputePositionAroundPartnerIfNecessary(m_v3AITarget, false))
		_Raise(c_iTargetSignalId, oCEntityValueUnion(m_v3AITarget));
	oCVec3 const self = GrabEntity().GetPosition();
	// Rises beyond the maximum, falls only back within the minimum.
	if (m_bAIFar && oWithin(p, self, s.m_fAIFollowMinDistance))
	{
		m_bAIFar = false;
		_Raise(c_iFarSignalId, oCEntityValueUnion(false));
	}
	else if (!m_bAIFar && !oWithin(p, self, s.m_fAIFollowMaxDistance))
	{
		m_bAIFar = true;
		_Raise(c_iFarSignalId, oCEntityValueUnion(true));
	}
}

void oCHero::_AIPositionErrorProtectionUpdateAndTeleportIfNecessary()
{
	oCEntity const* const partner = GetPartner();
	if (!partner || partner == GetEntity())
		return;
	S const& s = HeroSettings();
	float distance = (partner->GetPosition() - GrabEntity().GetPosition()).GetNorm();
	auto* steering = oK7As<oCEntityCpntGoToSteering>(
		s.m_oLinkToAIFollowSteering.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntGoToSteering>::MetaClass()));
	if (steering && steering->IsActivated() && steering->GetPathLength() > 0.f)
		distance = steering->GetPathLength();
	if (distance < s.m_fAIPositionErrorDistance)
	{
		m_fAIPositionErrorTimer = s.m_fAITeleportDelay;
		return;
	}
	oCK7GameScene const* scene = oK7GetScene(*this);
	m_fAIPositionErrorTimer -= scene ? scene->GetTime().m_fDelta : 0.f;
	if (m_fAIPositionErrorTimer > 0.f)
		return;
	// Near the partner, near its last valid position, then near it on this
	// hero's mesh. A failed try waits a little: each may cost many queries.
	bool const done = _CanTriggerAutoTeleport() && _TryToTeleportNearPartnerPlaces(false);
	m_fAIPositionErrorTimer = done ? s.m_fAITeleportDelay : c_fTeleportRetryDelay;
}
