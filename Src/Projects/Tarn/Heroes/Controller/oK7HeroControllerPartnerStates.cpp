// The partner machine's attacks: in combat the computer-driven hero
// strikes what its attack-target detector sees, or glides to a snap target
// first, at most once per attack delay. The delay is drawn once per attack
// (mean +- spread); a draw each frame would end most waits near the
// shortest delay. A light attack lasts until its component stops, 2 s at
// most. The fall and slide checks of these states are a later topic (their
// calls are recorded).
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCPartnerHero;
	constexpr unsigned c_uAILightAttackCpnt = 47;
	constexpr float c_fAILightAttackMaxTime = 2.f; // [Units: s]
	constexpr int c_iAITargetSignalId = 274004688; // vec3
} // namespace

void oCPartnerHero::_LinkPartner()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	m_pAIAutoSnapStateCpnt = s.m_oLinkToAILightAttackAutoSnapState.GetCpnt(GrabEntity());
	m_pAIAttackDetector = _Detector(s.m_oLinkToAIAttackTargetGpnDetector);
}

void oCPartnerHero::_UnlinkPartner()
{
	m_pAIAutoSnapStateCpnt = nullptr;
	m_pAIAttackDetector = nullptr;
}

void oCPartnerHero::_AIDrawAttackDelay()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	m_fAIAttackDelay = s.m_fAIAttackDelayMean + (2.f * oCK7HeroRandom::Fraction() - 1.f) * s.m_fAIAttackDelaySpread;
}

void oCPartnerHero::_AITryAttack(oSTime const& time)
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	oCEntity const* partner = GetPartner();
	if (m_bPlayerMachineActive || !scene || !scene->PlayerIsInCombat() || !m_abInterrupt[AllowAttack] || !partner || partner == GetEntity())
		return;
	if (!(_SceneTime() - m_fAILastAttackTime >= m_fAIAttackDelay))
		return;
	if (_TryToComputeBestTargetAutoSnap())
	{
		oTPartnerMachine::ChangeState(&oCPartnerHero::_AIStateLightAttackAutoSnap, time);
		return;
	}
	if (!m_pAIAttackDetector)
		return;
	oTGpnList nodes;
	m_pAIAttackDetector->ComputeDetecteds(nodes, nullptr);
	if (!nodes.IsEmpty())
		oTPartnerMachine::ChangeState(&oCPartnerHero::_AIStateLightAttack, time);
}

void oCPartnerHero::_AIStateLightAttack(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uAILightAttackCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
	{
		// One of the available chain's attacks, 0 to count - 1: a draw
		// modulo count + 1 would name an attack beyond them.
		int const count = _LightAttacksGetAvailableCombosCount();
		_LightAttackCallComboCount(int(oCK7HeroRandom::Next() % uint32_t(count > 0 ? count : 1)));
		m_fAILastAttackTime = _SceneTime();
		_AIDrawAttackDelay();
		SafeActivateCpnt(cpnt);
		m_fAIAttackTime = 0.f;
		break;
	}
	case oStateEvent::Update:
		m_fAIAttackTime += time.m_fDelta;
		if (m_fAIAttackTime > c_fAILightAttackMaxTime || !cpnt || !cpnt->IsActivated())
			oTPartnerMachine::ChangeState(&oCPartnerHero::_AIStateFollow, time);
		_AITryAttack(time);
		_AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
		break;
	case oStateEvent::Exit: SafeDeactivateCpnt(cpnt); break;
	}
}

void oCPartnerHero::_AIStateLightAttackAutoSnap(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _AutoSnapStateEnter(m_pAIAutoSnapStateCpnt); break;
	case oStateEvent::Update:
		m_oFrameCalls.Add("_SwitchToFallOrSlideStateIfNecessary");
		if (_SwitchToFallOrSlideStateIfNecessary(time, true))
			break;
		if (!_AutoSnapStateApplyAutoSnap(time))
			oTPartnerMachine::ChangeState(&oCPartnerHero::_AIStateLightAttack, time, true);
		_AIPositionErrorProtectionUpdateAndTeleportIfNecessary();
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(m_pAIAutoSnapStateCpnt);
		// The glide moved the hero: unless it is counting its way to a
		// teleport, it stays where it is for now.
		if (!(m_fAIPositionErrorTimer < HeroSettings().m_fAITeleportDelay) && GetEntity())
		{
			m_v3AITarget = GrabEntity().GetPosition();
			_Raise(c_iAITargetSignalId, oCEntityValueUnion(m_v3AITarget));
		}
		break;
	}
}
