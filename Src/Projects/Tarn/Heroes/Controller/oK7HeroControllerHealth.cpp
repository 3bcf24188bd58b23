// The hero controller's health: healing, damage and the difficulty's
// refills, the HUD's hearts with the low-health feedback, and zero hit
// points. A player-driven hero at zero goes down while a player-driven
// partner is still up, and dies otherwise (every death reloads the last
// checkpoint); a down hero revives by itself when its countdown ends. A
// computer-driven hero never goes down or dies through its hit points.
#include <cmath>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHealthStatus.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHealthCtl;
	// Passed to GetStateCpnt to find the component that runs in each state. A state's Enter and
	// Exit must use the same number, or the component started on entry is never stopped.
	constexpr unsigned c_uHealthDeadState = 15, c_uHealthDownState = 50;
	constexpr float c_fHealthLowLimit = 2.f; // [Units: hit points] the low-health feedback at or below
	constexpr float c_fHealthMediumRatio = 0.8f, c_fHealthHardRatio = 0.6f;

	// The difficulty's share of the maximum, truncated to whole hit points
	// (the ratios are stored a little above their decimal values, so a whole
	// product never truncates one below).
	float HealthShare(float maximum, float ratio) { return std::trunc(maximum * ratio); }
} // namespace

// --- frame steps ----------------------------------------------------------------------------

void oCHealthCtl::_HealthLink()
{
	// The feedback pointers are resolved before the first display, because _UpdateHealthDisplay
	// returns at once while m_pLowHealthFeedback is null.
	oCEntity& entity = GrabEntity();
	m_pLowHealthFeedback = HeroSettings().m_oLinkToLowHealthFeedback.GetCpnt(entity);
	m_pDamagedFeedback = HeroSettings().m_oLinkToDamagedFeedback.GetCpnt(entity);
	if (!m_pHitPoint)
		return;
	// The cast picks the one-argument overload, which animates the hearts. The two-argument one
	// does not fit what the signal passes.
	m_pHitPoint->m_oChangedSignal.Add(this, static_cast<void (oCHealthCtl::*)(oCEntityCpntHitPoint&)>(&oCHealthCtl::_UpdateHealthDisplay));
	// The signal only reports later changes, so the current value is drawn once here, without
	// animation.
	_UpdateHealthDisplay(*m_pHitPoint, false);
}

void oCHealthCtl::_HealthUnlink()
{
	if (m_pHitPoint)
		m_pHitPoint->m_oChangedSignal.Remove(this, static_cast<void (oCHealthCtl::*)(oCEntityCpntHitPoint&)>(&oCHealthCtl::_UpdateHealthDisplay));
	// With m_pLowHealthFeedback null, any later _UpdateHealthDisplay does nothing.
	m_pLowHealthFeedback = m_pDamagedFeedback = nullptr;
}

void oCHealthCtl::_HealthActivate()
{
	// The flag holds the death subscription to one per activation: with two, a single death would
	// run _SetPlayerDown twice.
	if (!m_pHitPoint || m_bDeathSubscribed)
		return;
	m_pHitPoint->m_oDeathSignal.Add(this, &oCHealthCtl::_SetPlayerDown);
	m_bDeathSubscribed = true;
}

void oCHealthCtl::_HealthDeactivate()
{
	if (m_pHitPoint && m_bDeathSubscribed)
		m_pHitPoint->m_oDeathSignal.Remove(this, &oCHealthCtl::_SetPlayerDown);
	// Cleared even when the component is gone, so that the next activation can subscribe again.
	m_bDeathSubscribed = false;
}

// The nav-mesh test of the down state: a path-finding profile and a valid
// mesh under the hero.
bool oCHealthCtl::_HealthOnValidNavMesh() const
{
	oCEntity* entity = GetEntity();
	// A missing entity or profile counts as off the mesh, and the down state answers that by
	// asking the scene for a respawn.
	if (!entity)
		return false;
	oIEntityCpnt const* profile =
		HeroSettings().m_oLinkToPathfindingProfile.GetCpnt(*entity, *oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass());
	return profile && IsPositionOnValidNavMesh(entity->GetPosition());
}

// --- health operations ----------------------------------------------------------------------

namespace
{
	oCK7EntityCpntHealthStatus* FirstHealthStatus(oCEntity* entity)
	{
		// Null in gives null out, so callers test the result once and need no entity check of
		// their own.
		if (!entity)
			return nullptr;
		// The static cast relies on the search asking for this very class; change the two
		// together.
		return static_cast<oCK7EntityCpntHealthStatus*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHealthStatus>::MetaClass(), oCHashId(), false));
	}
} // namespace

// Healing goes through the entity's health status component, whereas Damage and SetCurrentHealth
// act on m_pHitPoint. Without a status component nothing happens.
void oCHealthCtl::Heal(float amount)
{
	if (oCK7EntityCpntHealthStatus* status = FirstHealthStatus(GetEntity()))
		status->EarnHitPoints(amount);
}

// Takes the points directly, without the invulnerability and permission tests that Hit makes. The
// unnamed flag has no effect.
void oCHealthCtl::Damage(float amount, bool)
{
	m_oCalls.Add("Damage", amount);
	if (m_pHitPoint)
		m_pHitPoint->LoseHitPoints(amount);
}

float oCHealthCtl::GetCurrentHealth() const
{
	oCK7EntityCpntHealthStatus const* status = FirstHealthStatus(GetEntity());
	// A hero without a status component also reads 0, so 0 alone does not prove that the hero is
	// down or dead.
	return status ? status->GetHitPoint() : 0.f;
}

void oCHealthCtl::SetCurrentHealth(float value)
{
	if (!m_pHitPoint)
		return;
	// Only the difference is applied, through the component's own gain and loss: from 3 to 8 earns
	// 5, from 8 to 3 loses 5, and an equal value calls neither.
	float const current = m_pHitPoint->GetHitPoint();
	if (current > value)
		m_pHitPoint->LoseHitPoints(current - value);
	else if (current < value)
		m_pHitPoint->EarnHitPoints(value - current);
}

void oCHealthCtl::ChangeZoneHeal(oSK7GameDifficulty::EType difficulty)
{
	m_oCalls.Add("ChangeZoneHeal", float(difficulty));
	if (!m_pHitPoint)
		return;
	float const maximum = m_pHitPoint->GetMaxHitPoint();
	// Hard only lifts a weak hero to a floor, while the other difficulties fill the hero up. With
	// a maximum of 10 on Hard, a hero at 4 goes to 6 and one at 7 is left alone.
	if (difficulty != oSK7GameDifficulty::Hard)
	{
		Heal(maximum);
		return;
	}
	if (m_pHitPoint->GetHitPoint() < c_fHealthHardRatio * maximum)
		SetCurrentHealth(HealthShare(maximum, c_fHealthHardRatio));
}

void oCHealthCtl::SetHealthOnRespawn(oSK7GameDifficulty::EType difficulty)
{
	m_oCalls.Add("SetHealthOnRespawn", float(difficulty));
	if (!m_pHitPoint)
		return;
	// Unlike ChangeZoneHeal this also lowers: on Medium, with a maximum of 10, a hero at full
	// health respawns with 8.
	SetCurrentHealth(ComputeHealthOnRespawn(m_pHitPoint->GetMaxHitPoint(), difficulty));
}

// With a maximum of 12, Medium gives 9 (9.6 truncated), Hard gives 7 (7.2 truncated) and any other
// difficulty gives 12.
float oCHealthCtl::ComputeHealthOnRespawn(float maximum, oSK7GameDifficulty::EType difficulty)
{
	if (difficulty == oSK7GameDifficulty::Medium)
		return HealthShare(maximum, c_fHealthMediumRatio);
	if (difficulty == oSK7GameDifficulty::Hard)
		return HealthShare(maximum, c_fHealthHardRatio);
	return maximum;
}

// Reads the state, not the hit points: a hero healed while down still counts as down until the
// state changes.
bool oCHealthCtl::_IsDown() const { return oTPlayerMachine::IsCurrentState(&oCHealthCtl::_PlayerStateDown); }

bool oCHealthCtl::IsDeadOrDown() const { return _IsDown() || oTPlayerMachine::IsCurrentState(&oCHealthCtl::_PlayerStateDead); }

void oCHealthCtl::SetPlayerDead()
{
	// Changes the state alone and asks for no reload. A computer-driven hero is left as it is.
	if (m_bPlayerMachineActive)
		oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateDead, _SceneTimeRecord());
}

void oCHealthCtl::_ActivateFeedbackStateDamagedCpnt() { SafeActivateCpnt(m_pDamagedFeedback); }

bool oCHealthCtl::RevivePlayer(bool full)
{
	m_oCalls.Add("RevivePlayer", full ? 1.f : 0.f);
	// Above zero there is nothing to revive. The down state's Update allows for this refusal by
	// changing to Move itself.
	if (!m_pHitPoint || m_pHitPoint->GetHitPoint() > 0.f)
		return false;
	// A computer-driven hero gets only these points; the state, parameters and display below
	// belong to the player machine.
	m_pHitPoint->EarnHitPoints(full ? m_pHitPoint->GetMaxHitPoint() : float(HeroSettings().m_uReviveHitPoints));
	if (m_bPlayerMachineActive)
	{
		m_oCalls.Add("_SwitchToFallOrSlideStateIfNecessary");
		oSTime const time = _SceneTimeRecord();
		// Falling or sliding comes first, and Move is the fallback when neither applies.
		if (!_SwitchToFallOrSlideStateIfNecessary(time, true))
			oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateMove, time);
		_InitializePlayerParameters();
		m_oCalls.Add("_ComboInitializeGauge");
		_UpdateHealthDisplay(*m_pHitPoint, true);
	}
	return true;
}

// --- health display -------------------------------------------------------------------------

void oCHealthCtl::_UpdateHealthDisplay(oCEntityCpntHitPoint& hitPoint) { _UpdateHealthDisplay(hitPoint, true); }

void oCHealthCtl::_UpdateHealthDisplay(oCEntityCpntHitPoint& hitPoint, bool animate)
{
	if (!m_bPlayerMachineActive || !m_pLowHealthFeedback)
		return;
	_UpdateHealthDisplayWithAnim(hitPoint, animate);
	float const current = hitPoint.GetHitPoint();
	// The feedback covers values above 0 up to and including 2: on at 2, off at 2.5, and off again
	// at 0, where the down or dead state takes over.
	if (current > 0.f && current <= c_fHealthLowLimit)
		SafeActivateCpnt(m_pLowHealthFeedback);
	else if (m_pLowHealthFeedback->IsActivated())
		SafeDeactivateCpnt(m_pLowHealthFeedback);
}

void oCHealthCtl::_UpdateHealthDisplayWithAnim(oCEntityCpntHitPoint& hitPoint, bool animate)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsHudBuilt())
		return;
	// The HUD gets whole points with the fraction dropped: 2.7 is sent as 2.
	float const current = hitPoint.GetHitPoint();
	// Hit points are held within [0, maximum]; a NaN shows as none.
	scene->GrabHud().SetPlayerHealth(m_bHasFirstPad, current > 0.f ? unsigned(int(current)) : 0u, animate);
}

// --- zero hit points ------------------------------------------------------------------------

void oCHealthCtl::_HealthKillPartnerAndReload(oCK7GameScene* scene)
{
	// A computer-driven partner keeps its state; the reload is asked for in either case.
	oCHealthCtl* partner = GrabPartnerHeroController();
	if (partner && partner->m_bPlayerMachineActive)
		partner->oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateDead, _SceneTimeRecord());
	if (scene)
		scene->FadeToReloadToLastCheckpoint();
}

void oCHealthCtl::_SetPlayerDown(oCEntityCpntHitPoint&)
{
	if (!m_bPlayerMachineActive)
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	oSTime const time = _SceneTimeRecord();
	oCHealthCtl* partner = GrabPartnerHeroController();
	// In solo play the partner is computer-driven, so the hero dies directly. In co-op the first
	// hero at zero goes down; if the second reaches zero meanwhile, it dies and takes the first
	// along.
	if (partner && partner != this && partner->m_bPlayerMachineActive && !partner->_IsDown())
	{
		oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateDown, time);
		return;
	}
	oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateDead, time);
	if (partner && partner != this)
		_HealthKillPartnerAndReload(scene);
	else if (scene)
		scene->FadeToReloadToLastCheckpoint();
}

// --- down and dead states -------------------------------------------------------------------

void oCHealthCtl::_HealthEnterDownOrDead(unsigned stateCpnt)
{
	SafeActivateCpnt(GetStateCpnt(stateCpnt));
	m_oCalls.Add("_DisableSpecialCombosMode");
	m_oCalls.Add("_DisableChangeDolmarMode");
	_DisableChangeDolmarMode();
	// While this is set, the hit and stun changes are refused, so a blow cannot pull the hero out
	// of the down or dead state.
	m_bDeadOrDown = true;
	// Taken before the down state's Enter may respawn the hero elsewhere, so it keeps the place of
	// the fall.
	m_v3DownPosition = GrabEntity().GetPosition();
}

void oCHealthCtl::_HealthLeaveDownOrDead(unsigned stateCpnt)
{
	SafeDeactivateCpnt(GetStateCpnt(stateCpnt));
	m_bDeadOrDown = false;
	m_oCalls.Add("_ComboInitializeGauge");
	_ClearInterrupts();
}

void oCHealthCtl::_PlayerStateDown(oStateEvent::EType event, oSTime const& time)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	bool const hud = scene && scene->IsHudBuilt();
	float const duration = HeroSettings().m_fDownDuration;
	switch (event)
	{
	case oStateEvent::Enter:
		_HealthEnterDownOrDead(c_uHealthDownState);
		if (hud)
			scene->GrabHud().UpdateReviveTimer(m_bHasFirstPad, 1.f, int(duration));
		if (scene && !_HealthOnValidNavMesh())
			scene->InstantRespawnHeroToLastValidPosition(*this, false, false);
		m_fDownTimer = duration;
		break;
	case oStateEvent::Update:
	{
		if (hud)
		{
			// With 2.5 of 10 seconds left the HUD gets a ratio of 0.25 and 3 seconds. A duration
			// of zero gives 0 instead of a division by zero.
			float ratio = duration > 0.f ? m_fDownTimer / duration : 0.f;
			ratio = ratio > 0.f ? (ratio < 1.f ? ratio : 1.f) : 0.f;
			float const seconds = std::ceil(m_fDownTimer);
			scene->GrabHud().UpdateReviveTimer(m_bHasFirstPad, ratio, seconds > 0.f ? int(seconds) : 0);
		}
		// The scene decides whether two are playing; the hero's own flag stands in only when there
		// is no scene.
		bool const twoPlayers = scene ? scene->Get2PlayersMode() : m_bTwoPlayersMode;
		if (!twoPlayers)
		{
			// Solo play left while down: both die; the reload just asked for
			// resets both, so the countdown does not run on.
			if (m_bPlayerMachineActive)
				oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateDead, time);
			_HealthKillPartnerAndReload(scene);
			return;
		}
		m_fDownTimer -= time.m_fDelta;
		if (m_fDownTimer > 0.f)
			return;
		RevivePlayer(false);
		if (_HealthOnValidNavMesh())
			oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateMove, time);
		else if (scene)
		{
			scene->InstantRespawnHeroToLastValidPosition(*this, true, false); // a camera cut, the state kept
			// Healed while down (no revive): leave the countdown rather than
			// respawn again every frame.
			if (_IsDown())
				oTPlayerMachine::ChangeState(&oCHealthCtl::_PlayerStateMove, time);
		}
		break;
	}
	case oStateEvent::Exit:
		if (hud)
			scene->GrabHud().UpdateReviveTimer(m_bHasFirstPad, 0.f, 0);
		_HealthLeaveDownOrDead(c_uHealthDownState);
		break;
	}
}

void oCHealthCtl::_PlayerStateDead(oStateEvent::EType event, oSTime const&)
{
	switch (event)
	{
	case oStateEvent::Enter:
		_HealthEnterDownOrDead(c_uHealthDeadState);
		break;
	// Nothing here ends the state: it lasts until a change is asked for from outside.
	case oStateEvent::Update: break;
	case oStateEvent::Exit:
		_HealthLeaveDownOrDead(c_uHealthDeadState);
		break;
	}
}
