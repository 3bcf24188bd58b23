// Gorvald and the standing stone: loading it onto his back, charging while
// the crush key is held, crushing it on the ground, grabbing it back from
// the crane, and the element wheel. The stone is the scene's, looked up
// again at each use, so a stone that left the scene is never touched.
#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCDolmarCtl;
	constexpr unsigned c_uCrushDolmarStateCpnt = 5, c_uLoadDolmarStateCpnt = 9, c_uGrabDolmarStateCpnt = 51;
	// The HUD's icons of Gorvald's two stone combos (upgrade types).
	constexpr unsigned c_uStoneSwingUpgrade = 12, c_uStone360Upgrade = 13;
} // namespace

// --- the scene's stone ----------------------------------------------------------------------

void oCDolmarCtl::CheckDolmarAndCpnts() { _CheckDolmarAndCpnts(true); }

// Refreshes both cached pointers. With check false, or without an entity or a scene, both become
// null, which forgets the stone. The controller is only set along with the entity, so testing the
// controller alone is enough elsewhere.
void oCDolmarCtl::_CheckDolmarAndCpnts(bool check)
{
	oCK7GameScene* scene = check && GetEntity() ? oK7GetScene(*this) : nullptr;
	m_pDolmarEntity = scene ? scene->GetDolmar() : nullptr;
	// The controller the stone registered with its entity.
	m_pDolmarController = m_pDolmarEntity ? scene->m_pDolmarController : nullptr;
}

// Answers from the cached controller, so callers run CheckDolmarAndCpnts first; with no stone it
// is false.
bool oCDolmarCtl::_DolmarCarried() const { return m_pDolmarController && int32_t(m_pDolmarController->GetHandleState()) == int32_t(c_uDolmarHandleCarried); }

void oCDolmarCtl::SetDolmarAvailable(bool available)
{
	m_oCalls.Add("SetDolmarAvailable", available ? 1.f : 0.f);
	_Raise(DolmarAvailable, oCEntityValueUnion(available));
	if (!available)
	{
		_DisableChangeDolmarMode();
		// Cleared here as well, because _DisableChangeDolmarMode returns before touching the flag
		// when the player machine is not active.
		m_bDolmarWheelOpen = false;
		typedef oCK7EntityCpntHeroController C;
		// Only moving and the two stone combos are cut short here. The load state finds out by
		// itself, since its update leaves when the stone is no longer carried.
		if (IsPlayerState(&C::_PlayerStateMove) || IsPlayerState(&C::_PlayerStateSpecialComboGorvaldSwing) ||
			IsPlayerState(&C::_PlayerStateSpecialComboGorvald360))
			ChangeStateToDefault();
	}
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (scene && scene->IsHudBuilt())
	{
		scene->GrabHud().SetSpecialComboUnlocked(false, c_uStoneSwingUpgrade, available);
		scene->GrabHud().SetSpecialComboUnlocked(false, c_uStone360Upgrade, available);
	}
}

// --- loading --------------------------------------------------------------------------------

void oCDolmarCtl::_DolmarStartLoading()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsDolmarAvailable())
		return;
	CheckDolmarAndCpnts();
	// A new profile has the stone available before any level holds one (the
	// first play level holds none): with no stone registered there is
	// nothing to load, and the load state would only leave at its next update.
	if (!m_pDolmarController)
		return;
	// The signal goes out before the state is entered, because the first update of the load state
	// drops back to moving unless the stone reports itself as carried.
	if (!_DolmarCarried())
	{
		m_oCarryDolmarSignal.Call(true);
		_Raise(DolmarAvailable, oCEntityValueUnion(true));
	}
	typedef oCK7EntityCpntHeroController C;
	// A second request during the load or the crush is ignored, so it cannot reset the held time
	// that the charge is taken from.
	if (IsPlayerState(&C::_PlayerStateLoadDolmar) || IsPlayerState(&C::_PlayerStateCrushDolmar))
		return;
	// Reset here because the load state's Enter resets only the crush timer.
	m_fDolmarKeyHeldTime = 0.f;
	oTPlayerMachine::ChangeState(&C::_PlayerStateLoadDolmar, _SceneTimeRecord());
}

// Runs two clocks. The held time grows while the key is down; once it reaches the load delay, the
// crush timer grows too. With a delay of 0.5 s and a maximum charge of 2 s, a key held all along
// starts the crush by itself after about 2.5 s.
void oCDolmarCtl::_PlayerStateLoadDolmar(oStateEvent::EType event, oSTime const& time)
{
	typedef oCK7EntityCpntHeroController C;
	oIEntityCpnt* cpnt = GetStateCpnt(c_uLoadDolmarStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_fDolmarCrushTimer = 0.f;
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
	{
		CheckDolmarAndCpnts();
		// The break matters as much as the state change: the controller may be null here, and the
		// code below uses it without a test.
		if (!_DolmarCarried())
		{
			if (!_SwitchToFallOrSlideStateIfNecessary(time, true))
				oTPlayerMachine::ChangeState(&C::_PlayerStateMove, time);
			break;
		}
		oCInputKeyAction& crush = m_aoKeyActions[DolmarCrush];
		// Tested before the load delay, so a short tap also crushes: released after 0.2 s, it
		// gives a charge of 0.2.
		if (crush._GetAndEat(crush.GetJustReleased()))
		{
			oTPlayerMachine::ChangeState(&C::_PlayerStateCrushDolmar, time);
			break;
		}
		float const dt = _SceneTimeRecord().m_fDelta;
		if (crush.GetPressed())
			m_fDolmarKeyHeldTime += dt;
		if (m_fDolmarKeyHeldTime >= m_pDolmarController->GetLoadDelay())
		{
			SafeActivateCpnt(m_pDolmarController->GetChargeCpnt());
			m_fDolmarCrushTimer += dt;
			if (m_fDolmarCrushTimer > m_pDolmarController->GetMaxChargeTime())
				oTPlayerMachine::ChangeState(&C::_PlayerStateCrushDolmar, time);
		}
		break;
	}
	case oStateEvent::Exit:
		// The held time is left as it is, since the crush state reads it as its charge.
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

bool oCDolmarCtl::_DolmarIsGorvaldAndLoadingDolmar() const
{
	typedef oCK7EntityCpntHeroController C;
	return m_bIsGorvald && (IsPlayerState(&C::_PlayerStateLoadDolmar) || IsPlayerState(&C::_PlayerStateCrushDolmar));
}

// --- crushing -------------------------------------------------------------------------------

void oCDolmarCtl::_DolmarCrushStateInitializeParameters()
{
	// Takes the charge in seconds of key hold, and rearms the single blast of this crush.
	m_fDolmarCharge = m_fDolmarKeyHeldTime;
	m_bDolmarFired = false;
}

// Fires the stone once per crush, when the crush clip has stopped playing, or at the first update
// if there is no clip. The stone is looked up again because it may have left during the animation.
// The flag is set even if it has, so no later update tries again.
void oCDolmarCtl::_DolmarCrushStateActivateDolmarAOEWhenCrushed()
{
	if (m_bDolmarFired || (m_pDolmarCrushAnimClip && m_pDolmarCrushAnimClip->IsActivated()))
		return;
	CheckDolmarAndCpnts();
	if (m_pDolmarController)
		m_pDolmarController->ActivateDolmar(m_fDolmarCharge);
	m_bDolmarFired = true;
}

void oCDolmarCtl::_PlayerStateCrushDolmar(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uCrushDolmarStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		SafeActivateCpnt(cpnt);
		_DolmarCrushStateInitializeParameters();
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		// Comes before the end test, so that a clip and a state component ending in the same frame
		// still give the blast before the state is left.
		_DolmarCrushStateActivateDolmarAOEWhenCrushed();
		// When the fall or slide check returns true it has dealt with the state itself, and moving
		// must not replace its choice.
		if ((!cpnt || !cpnt->IsActivated()) && !_SwitchToFallOrSlideStateIfNecessary(time, true))
			oTPlayerMachine::ChangeState(&oCDolmarCtl::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

// --- grabbing it back -----------------------------------------------------------------------

void oCDolmarCtl::ChangeStateToGrabDolmar()
{
	// Recorded before the guards, so refused requests are in the call record too.
	m_oCalls.Add("ChangeStateToGrabDolmar");
	if (!m_bIsGorvald || !m_bPlayerMachineActive || !GetPlayerState() || m_iInputActivation < 1 || m_bLurking ||
		IsPlayerState(&oCDolmarCtl::_PlayerStateGrabDolmar))
		return;
	oTPlayerMachine::ChangeState(&oCDolmarCtl::_PlayerStateGrabDolmar, _SceneTimeRecord());
}

void oCDolmarCtl::_PlayerStateGrabDolmar(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = GetStateCpnt(c_uGrabDolmarStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		// Without a component the state ends at its first update instead of holding the hero for
		// good.
		if (!cpnt || !cpnt->IsActivated())
			oTPlayerMachine::ChangeState(&oCDolmarCtl::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

// --- element wheel --------------------------------------------------------------------------

void oCDolmarCtl::_ToggleChangeDolmarMode()
{
	// Closing asks for nothing, while opening needs an active player machine, an available stone
	// and a fragment. A wheel left open can thus be closed after the stone is gone.
	if (m_bDolmarWheelOpen)
	{
		_DisableChangeDolmarMode();
		m_bDolmarWheelOpen = false;
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!m_bPlayerMachineActive || !scene || !scene->IsDolmarAvailable() || !scene->HaveADolmarFragment())
		return;
	m_bDolmarWheelOpen = true;
	if (scene->IsHudBuilt())
		scene->GrabHud().SetInputFrameVisible(m_bHasFirstPad);
}

// Does nothing while the player machine is inactive, and then leaves the open flag alone too.
// Callers that need the wheel closed in every case clear the flag themselves.
void oCDolmarCtl::_DisableChangeDolmarMode()
{
	if (!m_bPlayerMachineActive)
		return;
	m_bDolmarWheelOpen = false;
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().HideAllMenuDolmar();
}

void oCDolmarCtl::_ChangeDolmarElement(oSK7DolmarElementalState::EType element) { m_oDolmarElementalStateSignal.Call(element); }

void oCDolmarCtl::_DolmarElementKeys()
{
	// With the wheel closed no stroke is eaten, so these keys stay free for other uses.
	if (!m_bDolmarWheelOpen)
		return;
	struct oSElementKey
	{
		unsigned m_uKey;
		oSK7DolmarElementalState::EType m_eElement;
	};
	static oSElementKey const c_aKeys[] = {{SetDolmarRock, oSK7DolmarElementalState::Rock}, {SetDolmarFire, oSK7DolmarElementalState::FireLight},
		{SetDolmarIce, oSK7DolmarElementalState::Ice}, {SetDolmarMagnetic, oSK7DolmarElementalState::Magnetic}};
	// The loop goes on after a hit: two keys struck in the same frame are both eaten and
	// signalled, in table order.
	for (oSElementKey const& key : c_aKeys)
	{
		oCInputKeyAction& action = m_aoKeyActions[key.m_uKey];
		if (!action._GetAndEat(action.GetJustStroke()))
			continue;
		_ChangeDolmarElement(key.m_eElement);
		_DisableChangeDolmarMode();
		m_bDolmarWheelOpen = false;
	}
}
