// The hero controller's hits taken: the filter of a hit, its effects (HUD,
// combat timer, invulnerability), the hit and stun states, the partner's
// hit, the eight interrupt flags, the left-stick interrupt, the hit-stop of
// the hero's own hits and the aggro-target counter.
#include <climits>

#include "GameEntity/oEntity.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7CampAreaGo.h"

namespace
{
	// Numbers for GetStateCpnt. The player machine and the partner machine each have a hit
	// component of their own.
	constexpr unsigned c_uHitStateCpnt = 16, c_uAIHitStateCpnt = 17, c_uStunStateCpnt = 28;
	// Indices into m_apFightFeedbacks, which must match the order in which _LinkFighting fills it.
	constexpr unsigned c_uHurtFeedback = 0, c_uSpecialHitFeedback = 1;
} // namespace

// The filters come first, so an ignored hit leaves no trace: no attacker position, no combo reset,
// no score. After them the order matters, since the base Hit may bring the hero to zero and the
// reactions below must then see m_bDeadOrDown.
void oCK7EntityCpntHeroController::Hit(oCEntityHitData const& hit)
{
	typedef oCK7EntityCpntHeroController C;
	// 1-2
	if (m_bInvulnerable || m_iHitPermission < 1 || _HasToIgnoreHit(hit))
		return;
	// Null when the hit carries no damage of this class. Such a hit still resets the combo and can
	// interrupt, but counts as zero damage and zero stun.
	oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage);
	bool const enemyAttack = damage && damage->m_eElement == oSK7Element::EnemyAttack;
	// Only a player-driven Brannic gets this exemption, and only from the EnemyAttack element;
	// damage of another element still lands during his dashes.
	if (!m_bIsGorvald && m_bPlayerMachineActive && enemyAttack &&
		(IsPlayerState(&C::_PlayerStateDashBrannic) || IsPlayerState(&C::_PlayerStateSpecialComboBrannicPowerCharge)))
		return; // his dashes ignore enemy attacks (the potion state is a later topic)
	// 3
	if (hit.m_pAttacker && hit.m_pAttacker->GetEntity())
		m_v3LastAttackerPosition = hit.m_pAttacker->GetEntity()->GetPosition();
	oCK7GameScene* scene = oK7GetScene(*this);
	// False only while Gorvald is loading the stone and the hit is not marked to interrupt that
	// loading. He then takes the damage but stays in his state.
	bool const stoneInterrupted = !_DolmarIsGorvaldAndLoadingDolmar() || (damage && damage->m_bInterruptsStoneLoading);
	if (!m_bPlayerMachineActive)
	{
		// 5: the partner gets the elements and the bump, never the damage.
		if (damage)
		{
			// The attacker's damage object is left untouched: the amount is cleared on a local
			// copy, which data points to only until this block ends.
			oCK7Damage copy = *damage;
			copy.m_fDamage = 0.f;
			oCEntityHitData data = hit;
			data.m_pDamage = &copy;
			oCK7EntityCpntHittable::Hit(data);
		}
		SafeActivateCpnt(m_apFightFeedbacks[c_uHurtFeedback]);
		if (stoneInterrupted)
			_SetStateInterruptByHit();
		return;
	}
	// 4.1: even a hit without damage ends the combo.
	_ComboResetCounter();
	// 4.2
	float const amount = damage ? damage->m_fDamage : 0.f;
	// A hit for zero starts no invulnerability, so the next one can land at once. The flag goes up
	// before the base Hit, so a second hit arriving during that call is already turned away.
	if (amount > 0.f)
	{
		// Restarted with the flag: the post-hit invulnerability lasts its
		// duration whether or not the animation raises its event.
		m_bInvulnerable = true;
		m_fInvulnerabilityTimer = 0.f;
		SafeActivateCpnt(m_apFightFeedbacks[c_uHurtFeedback]);
		m_fLastDamageTime = _SceneTime();
		if (scene && scene->IsHudBuilt())
			scene->GrabHud().StartPlayerHurtFx(m_bHasFirstPad);
	}
	// 4.3
	oCK7EntityCpntHittable::Hit(hit);
	// 4.4: in a camp, the damage counts against the heroes' score.
	if (scene && scene->m_pCampArea)
		scene->m_pCampArea->AddPointToCategory(oSK7CampScoringCategoryType::HitPointLost, int(amount), m_bIsGorvald);
	// 4.5
	if (scene)
		scene->PlayerMadeCombatAction(HeroSettings().m_fCombatActionDuration);
	// 4.6-4.7
	if (m_bDeadOrDown || (m_bIsGorvald && _DashIsPlayerGorvaldAndDashing()) || !stoneInterrupted)
		return;
	// 4.8
	if (_IsInSpecialCombo())
		SafeActivateCpnt(m_apFightFeedbacks[c_uSpecialHitFeedback]);
	// 4.9
	float const stun = damage ? damage->m_fStunDuration : 0.f;
	// One hit gives a stun or the hit state, not both. On a hero already stunned, another stunning
	// hit causes no state change, though its damage and score have been counted by now.
	if (stun > 0.f)
	{
		if (!IsPlayerState(&C::_PlayerStateStunned))
			_SetStateStun(stun);
	}
	else
		_SetStateInterruptByHit();
}

void oCK7EntityCpntHeroController::_SetStateInterruptByHit()
{
	oSTime const time = _SceneTimeRecord();
	if (m_bPlayerMachineActive)
	{
		// A hero already in the hit state is not restarted, so quick blows do not prolong it. A
		// stunned hero is not excluded: a hit without stun takes it from the stun into the hit
		// state.
		if (!GetPlayerState() || m_bDeadOrDown || IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateHit))
			return;
		oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateHit, time);
		return;
	}
	// No down or dead test is needed here, as those states belong to the player machine.
	if (!GetPartnerState() || oTPartnerMachine::IsCurrentState(&oCK7EntityCpntHeroController::_AIStateHit))
		return;
	oTPartnerMachine::ChangeState(&oCK7EntityCpntHeroController::_AIStateHit, time);
}

void oCK7EntityCpntHeroController::_SetStateStun(float duration)
{
	if (!m_bPlayerMachineActive || !GetPlayerState() || m_bDeadOrDown)
		return;
	// Stored before the test below, so a call during a stun changes its length, still measured
	// from the first start: at 1 second into a 2 second stun, a call with 5 makes it end 5 seconds
	// after it began.
	m_fStunDuration = duration;
	// Already stunned: not restarted (Hit does not even come here then).
	if (IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateStunned))
		return;
	oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateStunned, _SceneTimeRecord());
}

void oCK7EntityCpntHeroController::_PlayerStateStunned(oStateEvent::EType event, oSTime const&)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uStunStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		m_fStunStart = _SceneTime();
		SafeActivateCpnt(cpnt);
		break;
	case oStateEvent::Update:
		// Ends on whichever comes first: the time running out, or the component stopping by
		// itself. Without a component only the time counts.
		if (_SceneTime() - m_fStunStart > m_fStunDuration || (cpnt && !cpnt->IsActivated()))
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, _SceneTimeRecord());
		break;
	case oStateEvent::Exit:
	{
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		// In hold style, _ManageInputs enters the combo mode on a fresh stroke only. A key pressed
		// during the stun and still held would go unnoticed, so the mode is switched on here.
		bool const toggles = HeroSettings().m_bSpecialComboModeToggles || IsUsingKeyboard();
		if (!toggles && m_aoKeyActions[ComboMode].GetPressed() && !m_bSpecialCombosMode)
			_ToggleSpecialCombosMode();
		break;
	}
	}
}

void oCK7EntityCpntHeroController::_PlayerStateHit(oStateEvent::EType event, oSTime const&)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uHitStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		// Only arms the four interrupts: the Armed flags permit nothing until the event arrives.
		_AllowInterruptByEverythingAfterEvent();
		// This one is open from the start. _ManageInputs also reads it as the permission to swap
		// heroes in solo play.
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update: _MoveOnceStopped(cpnt, _SceneTimeRecord()); break;
	case oStateEvent::Exit:
	{
		SafeDeactivateCpnt(cpnt);
		oCVec3 const& stick = m_v3LeftStickInput;
		// The hero turns to the attacker only when the stick is at rest; otherwise the player's
		// own direction is respected.
		if (stick.m_fX == 0.f && stick.m_fY == 0.f && stick.m_fZ == 0.f)
			_TryToOrientToTargetX0Z(m_v3LastAttackerPosition);
		_ClearInterrupts();
		break;
	}
	}
}

void oCK7EntityCpntHeroController::_AIStateHit(oStateEvent::EType event, oSTime const&)
{
	// The partner machine's own hit reaction: its component's run, then
	// back to following, facing where the attacker struck from.
	oIEntityCpnt* cpnt = GetStateCpnt(c_uAIHitStateCpnt);
	if (event == oStateEvent::Enter)
		SafeActivateCpnt(cpnt);
	else if (event == oStateEvent::Update)
	{
		// Without a component the state ends on its first update instead of holding the partner
		// forever.
		if (!cpnt || !cpnt->IsActivated())
			oTPartnerMachine::ChangeState(&oCK7EntityCpntHeroController::_AIStateFollow, _SceneTimeRecord());
	}
	else
	{
		_TryToOrientToTargetX0Z(m_v3LastAttackerPosition);
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
	}
}

void oCK7EntityCpntHeroController::_MoveOnceStopped(oIEntityCpnt const* cpnt, oSTime const& time)
{
	// The fall or slide test is reached only once the component has stopped. It changes the state
	// itself when it returns true, so Move must not follow.
	if ((!cpnt || !cpnt->IsActivated()) && !_SwitchToFallOrSlideStateIfNecessary(time, true))
		oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
}

// --- interrupts -----------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_AllowInterruptByEverything()
{
	// _ManageInputs tests these Allow flags, so attack, dash and movement are open from this call
	// on.
	m_abInterrupt[AllowAttack] = m_abInterrupt[AllowDash] = m_abInterrupt[AllowLeftStick] = m_abInterrupt[AllowUppercutLoading] = true;
}

void oCK7EntityCpntHeroController::_AllowInterruptByEverythingAfterEvent()
{
	m_abInterrupt[ArmedAttack] = m_abInterrupt[ArmedDash] = m_abInterrupt[ArmedLeftStick] = m_abInterrupt[ArmedUppercutLoading] = true;
}

void oCK7EntityCpntHeroController::_InterruptCurrentStateByLeftStickIfAskedAndAllowed(oSTime const& time)
{
	// Move is excluded so that a held stick does not restart it each frame.
	if (!m_abInterrupt[AllowLeftStick] || !m_bPlayerMachineActive || !GetPlayerState() ||
		IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateMove))
		return;
	oCVec3 const& stick = m_v3LeftStickInput;
	if (stick.m_fX == 0.f && stick.m_fY == 0.f && stick.m_fZ == 0.f)
		return;
	oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
}

void oCK7EntityCpntHeroController::_UpdateInvulnerabilityTimer(oSTime const& time)
{
	// The timer runs even without invulnerability. Code that raises the flag must therefore also
	// reset the timer, as Hit does, or the next update may clear the flag at once.
	m_fInvulnerabilityTimer += time.m_fDelta;
	if (m_bInvulnerable && m_fInvulnerabilityTimer > HeroSettings().m_fInvulnerabilityDuration)
		m_bInvulnerable = false;
}

// --- hit-stop -------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_StartFreezeFrame(float)
{
	// The amount dealt plays no part: every hit stops the frame for the same time, and a duration
	// of 0 turns the effect off.
	float const duration = HeroSettings().m_fFreezeFrameDuration;
	if (duration == 0.f || !GetEntity())
		return;
	// A new hit during a freeze starts the duration again and does not add to it.
	m_fFreezeTimer = duration;
	GrabEntity().SetTimeScale(0.f);
}

void oCK7EntityCpntHeroController::_UpdateTimerFreezeFrame()
{
	// A negative timer means no freeze. With 0.1 seconds and frames of 0.016, the sixth frame
	// leaves 0.004 and the seventh goes below zero and ends it.
	if (!(m_fFreezeTimer >= 0.f))
		return;
	// The scene's frame time: the frozen entity's own time does not run.
	oCK7GameScene const* scene = oK7GetScene(*this);
	m_fFreezeTimer -= scene ? scene->GetTime().m_fDelta : 0.f;
	if (m_fFreezeTimer < 0.f)
		_EndFreezeFrame();
}

void oCK7EntityCpntHeroController::_EndFreezeFrame()
{
	m_fFreezeTimer = -1.f;
	// During a power potion the entity goes back to the potion's time scale, not to 1, so a hit
	// does not cancel the slowdown or speed-up.
	if (GetEntity())
		GrabEntity().SetTimeScale(m_bPowerPotionActive ? HeroSettings().m_fPotionTimeScale : 1.f);
}

// --- aggro target ---------------------------------------------------------------------------

void oCK7EntityCpntHeroController::ActivateAggroTarget()
{
	// Requests are counted, so several users can share the target. From 0 the first call activates
	// it; from -1 a call only makes up for an early deactivation.
	int const before = m_iAggroTargetCounter++;
	if (before >= 0)
		SafeActivateCpnt(m_pAggroTarget);
}

void oCK7EntityCpntHeroController::DeactivateAggroTarget()
{
	int const before = m_iAggroTargetCounter--;
	// Only the last user switches it off: going from 2 to 1 keeps it active, going from 1 to 0
	// deactivates it.
	if (before <= 1)
		SafeDeactivateCpnt(m_pAggroTarget);
}

int oCK7EntityCpntHeroController::ComputeAggroTargetNbTotalRemainingAttackerSlot() const
{
	// Without an aggro target the hero is never crowded.
	oCK7EntityCpntAggroTarget const* target = oK7As<oCK7EntityCpntAggroTarget>(m_pAggroTarget);
	// Callers may compare this value but must not add to it, as any sum would overflow.
	if (!target)
		return INT_MAX;
	return target->GetNbRemainingWeakMeleeAttackerSlot() + target->GetNbRemainingWeakAndStrongMeleeAttackerSlot() +
		   target->GetNbRemainingRangedAttackerSlot();
}

// --- links of the fighting topics ---------------------------------------------------------

void oCK7EntityCpntHeroController::_LinkFighting()
{
	typedef oCK7EntityCpntHeroController C;
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCEntity& entity = GrabEntity();
	m_pFocusDetector = _Detector(s.m_oLinkToAttackTargetGpnDetector);
	m_apSnapDetectors[0] = _Detector(s.m_oLinkToAutoSnapGpnDetector0);
	m_apSnapDetectors[1] = _Detector(s.m_oLinkToAutoSnapGpnDetector1);
	m_apSnapDetectors[2] = _Detector(s.m_oLinkToAutoSnapGpnDetector2);
	m_pDashDetector = _Detector(s.m_oLinkToDashTargetGpnDetector);
	m_pGrabDetector = _Detector(s.m_oLinkToGrabEnemyGpnDetector);
	m_pPowerChargeDetector = _Detector(s.m_oLinkToPowerChargeGpnDetector);
	m_pDashAnimatic = s.m_oLinkToDashAnimatic.GetCpnt(entity);
	m_pDashLookAt = s.m_oLinkToDashLookAt.GetCpnt(entity);
	m_pAggroTarget = s.m_oLinkToAggroTarget.GetCpnt(entity);
	// The order is fixed: Hit uses entries 0 and 1 by number.
	m_apFightFeedbacks[0] = s.m_oLinkToDamagedFeedback.GetCpnt(entity);
	m_apFightFeedbacks[1] = s.m_oLinkToSpecialComboHitFeedback.GetCpnt(entity);
	m_apFightFeedbacks[2] = s.m_oLinkToNotGrabbableFeedback.GetCpnt(entity);
	m_apFightFeedbacks[3] = s.m_oLinkToUppercutLoadedFeedback.GetCpnt(entity);
	// Each listener started here, like the carry locator below, is destroyed in _UnlinkFighting; a
	// new one needs both lines.
	m_aoAutoSnapMaxAngles[0].Init(entity, s.m_oAutoSnapMaxAngle0);
	m_aoAutoSnapMaxAngles[1].Init(entity, s.m_oAutoSnapMaxAngle1);
	m_aoAutoSnapMaxAngles[2].Init(entity, s.m_oAutoSnapMaxAngle2);
	m_oAutoSnapDistanceWeight.Init(entity, s.m_oAutoSnapDistanceWeight);
	m_oComboTimerDuration.Init(entity, s.m_oComboTimerDurationValuePicker);
	s.m_oGrabbedEnemyLocator.SetupLocator(entity, m_oCarryEnemyLocator);
	// This entity's attacks: their hits stop the frame, fill the combo and
	// slow Gorvald's dash.
	for (oIEntityCpnt* cpnt : entity.GetComponents())
		if (oCK7EntityCpntDamage* damage = oK7As<oCK7EntityCpntDamage>(cpnt))
		{
			damage->m_oDamageDealtSignal.Add(this, &C::_StartFreezeFrame);
			damage->m_oComboGainSignal.Add(this, &C::_ComboOnHitIncrementCounterAndGauge);
			if (damage->K7Settings().m_eElement == oSK7Element::GorvaldDash)
				damage->m_oDamageDealtSignal.Add(this, &C::_DashGorvaldReduceRootMotionOnHit);
			// Remembered so that _UnlinkFighting unsubscribes from exactly these components
			// without searching the entity again.
			m_apOwnDamages.AddParam(damage);
		}
}

void oCK7EntityCpntHeroController::_UnlinkFighting()
{
	typedef oCK7EntityCpntHeroController C;
	for (oCK7EntityCpntDamage* damage : m_apOwnDamages)
	{
		damage->m_oDamageDealtSignal.Remove(this, &C::_StartFreezeFrame);
		damage->m_oComboGainSignal.Remove(this, &C::_ComboOnHitIncrementCounterAndGauge);
		damage->m_oDamageDealtSignal.Remove(this, &C::_DashGorvaldReduceRootMotionOnHit);
	}
	// Emptied only after the loop has used it; a later link then starts from an empty list and
	// cannot subscribe twice through old entries.
	m_apOwnDamages.Clear();
	_ReleaseCarriedEnemy();
	_KeepFocusTarget(nullptr);
	// The callback is dropped while m_pDashTarget still names its target.
	_DashUnsubscribeToTargetGpnDestroyedCallback();
	m_pDashTarget = nullptr;
	m_pFocusDetector = m_pDashDetector = m_pGrabDetector = m_pPowerChargeDetector = nullptr;
	for (oCEntityCpntGpnDetector*& detector : m_apSnapDetectors)
		detector = nullptr;
	m_pDashAnimatic = m_pDashLookAt = m_pAggroTarget = nullptr;
	for (oIEntityCpnt*& feedback : m_apFightFeedbacks)
		feedback = nullptr;
	for (oCEntityCpntValueListener& listener : m_aoAutoSnapMaxAngles)
		listener.Destroy();
	m_oAutoSnapDistanceWeight.Destroy();
	m_oComboTimerDuration.Destroy();
	m_oCarryEnemyLocator.Destroy();
}

void oCK7EntityCpntHeroController::_DeactivateFighting()
{
	// A held enemy is freed; nothing of another entity is kept past here.
	if (m_pCarriedEnemy && m_pCarriedEnemy->IsStateCarried())
		m_pCarriedEnemy->SetStateAsTargetFound();
	_ReleaseCarriedEnemy();
	_KeepFocusTarget(nullptr);
	_DashUnsubscribeToTargetGpnDestroyedCallback();
	m_pDashTarget = nullptr;
	// A freeze still running is ended here, or the entity would be left with a time scale of 0.
	if (m_fFreezeTimer >= 0.f)
		_EndFreezeFrame();
	m_bSpecialCombosMode = false;
}

// Returns true when the event was used here and false when it is left to others.
bool oCK7EntityCpntHeroController::_OnFightEvent(oCTString<char> const& name)
{
	typedef oCK7EntityCpntHeroController C;
	if (name.Equals(oCTStrLiteral<char>("COMBO_CARRY_ENEMY_TRY_GRAB")))
	{
		// Set before the try, so it records that the grab was attempted, whatever the outcome.
		m_bGrabTryDone = true;
		_TryGrabEnemy();
		return true;
	}
	if (name.Equals(oCTStrLiteral<char>("COMBO_CARRY_ENEMY_RELEASE_ENEMY")))
	{
		// Only noted here; the state is not changed by this event.
		m_bGrabReleaseEvent = true;
		return true;
	}
	// The end of a turn counts only once a release has been asked for. Until then the event is
	// reported as unused and the hero keeps turning.
	if (name.Equals(oCTStrLiteral<char>("COMBO_CARRY_ENEMY_END_TURN")) && m_bGrabReleaseAsked)
	{
		bool const gorvald = IsPlayerState(&C::_PlayerStateSpecialComboGorvaldGrabEnemy);
		if (!gorvald && !IsPlayerState(&C::_PlayerStateSpecialComboBrannicGrabEnemy))
			return false;
		// Raised just for the state change, so code run by it can tell this way of leaving from
		// others. Both flags are down again afterwards, ready for the next grab.
		m_bGrabTurnEnded = true;
		oTPlayerMachine::ChangeState(gorvald ? &C::_PlayerStateSpecialComboGorvaldGrabEnemyEnd : &C::_PlayerStateSpecialComboBrannicGrabEnemyEnd,
			_SceneTimeRecord(), true);
		m_bGrabReleaseAsked = m_bGrabTurnEnded = false;
		return true;
	}
	return false;
}
