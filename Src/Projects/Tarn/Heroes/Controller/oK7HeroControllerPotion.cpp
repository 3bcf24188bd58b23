// Brannic's power potion: the drinking state, the effect that speeds him up
// until its timer runs out, and the portions the scene and the collectibles
// give. The effect starts when the drink ends, so a hit during the drink
// wastes the portion but not the effect's time.
#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

#include <cmath>

namespace
{
	typedef oCK7EntityCpntHeroController oCPotionCtl;
	typedef oCK7EntityCpntHeroControllerSettings oSPotionSettings;
	// Slots handed to GetStateCpnt: 12 runs with the effect, 30 with the drinking itself.
	constexpr unsigned c_uPotionStateCpnt = 12, c_uDrinkPotionStateCpnt = 30;
	constexpr float c_fDefaultPotionDuration = 10.f; // [Units: s] without a listened value
} // namespace

// --- drinking -------------------------------------------------------------------------------

void oCPotionCtl::_ActivatePowerPotion()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsStarted() || m_bIsGorvald || m_uPotionPortionCount < 1)
		return;
	// Only the move state may start a drink. The portion is checked above but taken on the
	// drinking state's Enter.
	if (IsPlayerState(&oCPotionCtl::_PlayerStateMove))
		oTPlayerMachine::ChangeState(&oCPotionCtl::_PlayerStateDrinkPotion, _SceneTimeRecord());
}

void oCPotionCtl::_PlayerStateDrinkPotion(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* drink = GetStateCpnt(c_uDrinkPotionStateCpnt);
	switch (event)
	{
	case oStateEvent::Enter:
	{
		SafeActivateCpnt(drink);
		oIEntityCpnt* potion = GetStateCpnt(c_uPotionStateCpnt);
		// Off and on again restarts the component, which may still run from an earlier effect.
		SafeDeactivateCpnt(potion);
		SafeActivateCpnt(potion);
		m_abInterrupt[ArmedAttack] = m_abInterrupt[ArmedDash] = m_abInterrupt[ArmedLeftStick] = true;
		m_abInterrupt[AllowUppercutLoading] = m_abInterrupt[ArmedUppercutLoading] = true;
		// A second drink during the effect: the drink itself plays at the
		// normal pace; its end starts the effect again.
		if (m_bPowerPotionActive)
			GrabEntity().SetTimeScale(1.f);
		// The count is unsigned, so the test keeps 0 - 1 from wrapping to a huge number.
		SetPotionPortionCount(m_uPotionPortionCount > 0 ? m_uPotionPortionCount - 1 : 0);
		break;
	}
	case oStateEvent::Update:
		// A fall or slide has already changed the state here; the break prevents a second
		// ChangeState in the same update.
		if (_SwitchToFallOrSlideStateIfNecessary(time, true))
			break;
		// The drink component ending by itself ends the state. Without a component the state is
		// left at its first update.
		if (!drink || !drink->IsActivated())
			oTPlayerMachine::ChangeState(&oCPotionCtl::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		// Runs on each way out of the state, not only when the drink ends by itself.
		_PotionActivate();
		SafeDeactivateCpnt(drink);
		_ClearInterrupts();
		break;
	}
}

// --- effect ---------------------------------------------------------------------------------

void oCPotionCtl::_PotionActivate()
{
	// With m_iInputActivation below 1 no effect starts, and the portion taken on Enter is not
	// given back here.
	if (m_bIsGorvald || m_iInputActivation < 1)
		return;
	oSPotionSettings const& s = HeroSettings();
	m_bPowerPotionActive = true;
	float const duration = m_oPotionDuration.GetValue().GetFloat();
	// A NaN or infinite duration becomes 10 s. Zero or a negative value passes and ends the effect
	// at the next timer update.
	m_fPotionTimer = std::isfinite(duration) ? duration : c_fDefaultPotionDuration;
	_Raise(PotionActive, oCEntityValueUnion(true));
	_Raise(AutoSnapRange, oCEntityValueUnion(s.m_fPotionAutoSnapRange));
	_ComboIncrementGauge(s.m_fPotionComboGaugeBonus);
	GrabEntity().SetTimeScale(s.m_fPotionTimeScale);
	SafeActivateCpnt(GetStateCpnt(c_uPotionStateCpnt));
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetVisiblePotionFx(true);
}

void oCPotionCtl::_PotionUpdateTimer()
{
	if (!m_bPowerPotionActive)
		return;
	m_fPotionTimer -= _SceneTimeRecord().m_fDelta;
	// Written as !(x > 0) so that a NaN timer ends the effect as well. Being down or dead cuts it
	// short.
	if (!(m_fPotionTimer > 0.f) || IsPlayerState(&oCPotionCtl::_PlayerStateDown) || IsPlayerState(&oCPotionCtl::_PlayerStateDead))
		_PotionDeactivate();
}

void oCPotionCtl::_PotionDeactivate()
{
	// Range, time scale and HUD are put back only if an effect was running, so a call without one
	// leaves them alone.
	if (m_bPowerPotionActive)
	{
		m_bPowerPotionActive = false;
		m_fPotionTimer = 0.f;
		_Raise(AutoSnapRange, oCEntityValueUnion(HeroSettings().m_fAutoSnapRange));
		_Raise(PotionActive, oCEntityValueUnion(false));
		if (GetEntity())
			GrabEntity().SetTimeScale(1.f);
		oCK7GameScene* scene = oK7GetScene(*this);
		if (scene && scene->IsHudBuilt())
			scene->GrabHud().SetVisiblePotionFx(false);
	}
	// Outside the test because the drinking state switches this component on before the active
	// flag is set.
	SafeDeactivateCpnt(GetStateCpnt(c_uPotionStateCpnt));
}

// --- portions -------------------------------------------------------------------------------

void oCPotionCtl::SetPotionMax(int count)
{
	m_oCalls.Add("SetPotionMax", float(count));
	// The settings' maximum is a lower limit. With 3 there, asking for 2 or -1 gives 3 and asking
	// for 5 gives 5.
	unsigned const floor = GetSettings() ? HeroSettings().m_uPotionMax : 0u;
	unsigned const asked = count > 0 ? unsigned(count) : 0u;
	m_uPotionMax = asked > floor ? asked : floor;
	if (auto* record = _Record())
		record->m_uPotionMaxCount = m_uPotionMax;
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetPotionMaxSlotsPanel(m_bHasFirstPad, m_uPotionMax);
}

void oCPotionCtl::SetPotionPortionCount(unsigned count)
{
	// The maximum caps the count, so SetPotionMax has to come first: with a maximum of 0 any count
	// becomes 0.
	m_uPotionPortionCount = count < m_uPotionMax ? count : m_uPotionMax;
	if (auto* record = _Record())
		record->m_uPotionPortionCount = m_uPotionPortionCount;
	// Without an entity the count and the record still change; only the HUD is left out.
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().UpdatePotionPanel(m_bHasFirstPad, m_uPotionPortionCount);
}

void oCPotionCtl::IncrementPotionPortion(int count)
{
	m_oCalls.Add("IncrementPotionPortion", float(count));
	// Signed arithmetic lets a negative count take portions away: 1 + (-3) gives -2, which is
	// stored as 0.
	int const portions = int(m_uPotionPortionCount) + count;
	SetPotionPortionCount(portions > 0 ? unsigned(portions) : 0u);
}

void oCPotionCtl::LockPotion(bool lock)
{
	m_oCalls.Add("LockPotion", lock ? 1.f : 0.f);
	m_bPotionLocked = lock;
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetPotionAvailable(m_bHasFirstPad, !lock);
}

// --- link -----------------------------------------------------------------------------------

void oCPotionCtl::_SpecialsLink()
{
	oSPotionSettings const& s = HeroSettings();
	oCEntity& entity = GrabEntity();
	// The picker is bound to this entity until _SpecialsUnlink destroys it.
	m_oPotionDuration.Init(entity, s.m_oPotionDurationValuePicker);
	m_pDolmarCrushAnimClip = s.m_oLinkToDolmarCrushAnimClip.GetCpnt(entity);
}

void oCPotionCtl::_SpecialsUnlink()
{
	m_oPotionDuration.Destroy();
	m_pDolmarCrushAnimClip = nullptr;
	// _SpecialsLink does not set these two; they are cleared here so that they don't outlive the
	// link.
	m_pDolmarEntity = nullptr;
	m_pDolmarController = nullptr;
}

char const* oCPotionCtl::_SpecialsStateName(oTState state)
{
	typedef oCK7EntityCpntHeroController C;
	// The first pair is spelled out because it fixes the list's element type; the braces after it
	// convert to that type.
	for (auto const& [candidate, name] : {std::pair<oTState, char const*>(&C::_PlayerStateDrinkPotion, "_PlayerStateDrinkPotion"),
			 {&C::_PlayerStateLoadDolmar, "_PlayerStateLoadDolmar"}, {&C::_PlayerStateCrushDolmar, "_PlayerStateCrushDolmar"},
			 {&C::_PlayerStateGrabDolmar, "_PlayerStateGrabDolmar"}})
		if (state == candidate)
			return name;
	// Null tells the caller that the state is none of the four above.
	return nullptr;
}
