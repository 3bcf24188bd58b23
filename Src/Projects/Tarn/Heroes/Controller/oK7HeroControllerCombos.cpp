// The hero controller's combo counter and energy gauge: the gain of every
// hit landed with the multiplier table, the costs, the refill, the HUD
// feedback, the special-combos mode, the launchers of the four special
// combos of each hero and their states, with the enemy grab and throw.
#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Math/Vectors/oQuaternion.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// State components (the settings' stored order).
	constexpr unsigned c_uUppercutCpnt = 20, c_uUppercutLoadingCpnt = 21, c_uBrannic360Cpnt = 22, c_uGorvaldSwingCpnt = 23,
					   c_uGorvald360Cpnt = 24, c_uBrannicPowerChargeCpnt = 33, c_uBrannicGrabCpnt = 34, c_uGorvaldPowerChargeCpnt = 35,
					   c_uGorvaldGrabCpnt = 39, c_uBrannicGrabEndCpnt = 45, c_uGorvaldGrabEndCpnt = 46;
	// Indices into m_apFightFeedbacks, a different table from the state components above, which
	// are looked up through GetStateCpnt.
	constexpr unsigned c_uComboSpecialHitFeedback = 1, c_uComboNotGrabbableFeedback = 2, c_uComboUppercutLoadedFeedback = 3;
	// Fighting upgrades of the specials: power charge, grab, uppercut or swing, 360.
	constexpr unsigned c_auComboUpgrades[2][4] = {{6, 7, 8, 9}, {10, 11, 12, 13}};
	// The upgrade signals, each following one technic item.
	struct oSComboUpgradeSignal
	{
		// Technic item whose ownership is read through GetTechnicItemOwned when the signals are
		// refreshed.
		unsigned m_uItem;
		// Signal id raised with true while the item is owned and false otherwise.
		int m_iId;
	};
	constexpr oSComboUpgradeSignal c_aComboUpgradeSignals[8] = {{6, 297866544}, {11, 297866545}, {9, 297866546}, {12, 297866547},
		{14, 297866548}, {18, 297866549}, {17, 297866550}, {20, 297866551}};

	// A NaN fails both comparisons and comes out unchanged, so the finite test in SetComboGauge is
	// what keeps it out of the gauge. Infinities are brought to a bound.
	float oComboClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
	// Share of v in d for the HUD bars, kept in 0..1: 30 of 120 gives 0.25 and 150 of 100 gives 1.
	// A zero or negative d gives 0 instead of a division by zero.
	float oComboRatio(float v, float d) { return d > 0.f ? oComboClamp(v / d, 0.f, 1.f) : 0.f; }
} // namespace

// --- gauge ----------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::SetComboGauge(float value, bool allowAboveMax)
{
	// A NaN or infinite value is dropped and the gauge keeps what it had. Past this point only the
	// top is bounded, and only when allowAboveMax is false. Nothing here stops a negative value,
	// which is why the other gauge methods clamp to 0 before they call.
	if (!std::isfinite(value))
		return;
	SetComboGauge(value < m_fComboGaugeMax || allowAboveMax ? value : m_fComboGaugeMax);
}

void oCK7EntityCpntHeroController::ResetComboGaugeHud()
{
	// The HUD may not exist yet, so the scene and IsHudBuilt are both tested before GrabHud, here
	// and in the other display methods. This one sends the bare ratio, without the counter or the
	// timer that _ComboUpdateDisplay adds.
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetComboGauge(m_bHasFirstPad, oComboRatio(m_fComboGauge, m_fComboGaugeMax));
}

void oCK7EntityCpntHeroController::_ComboSetGaugeValue(float value)
{
	SetComboGauge(oComboClamp(value, 0.f, m_fComboGaugeMax), false);
	_ComboUpdateDisplay(false);
}

void oCK7EntityCpntHeroController::_ComboInitializeGauge()
{
	// The gauge starts at the level the refill can reach by itself, or at the gauge maximum if
	// that is lower. Starting there means _ComboUpdateGauge has nothing to add until something is
	// spent.
	SetComboGauge(oComboClamp(m_fComboGaugeAutoRegenMax, 0.f, m_fComboGaugeMax), false);
	_ComboUpdateDisplay(false);
	_ComboUpdateDisplay(true);
}

void oCK7EntityCpntHeroController::_ComboIncrementGauge(float value)
{
	// Written as a negated comparison so that a NaN gain is refused along with zero and negative
	// ones.
	if (!(value > 0.f))
		return;
	// This path adds a flat amount: no multiplier, no step bonus, and the hit counter and its
	// timer stay as they are. Hits go through _ComboIncrementCounterAndGauge instead.
	SetComboGauge(oComboClamp(m_fComboGauge + value, 0.f, m_fComboGaugeMax), false);
	_ComboUpdateDisplay(false);
	_ComboUpdateDisplay(false);
	_ComboShowAvailableSpecials();
}

void oCK7EntityCpntHeroController::_ComboUpdateGauge(oSTime const& time)
{
	// The refill works only below the auto-regen level. A gauge that hits have raised above it is
	// left alone and never pulled back down.
	if (!(m_fComboGauge < m_fComboGaugeAutoRegenMax))
		return;
	// The delay is set when a cost empties the gauge. It is used up before any refill, and the
	// update that ends it still returns, so refilling begins one update later. With a delay of 1
	// and updates of 0.5, two updates pass with no gain and the third adds the first amount.
	if (m_fComboGaugeRegenDelay > 0.f)
	{
		m_fComboGaugeRegenDelay = std::fmax(0.f, m_fComboGaugeRegenDelay - time.m_fDelta);
		return;
	}
	// The lower of the two limits is the ceiling, so a large time step cannot carry the refill
	// past either. At 38 with a cap of 40, a speed of 10 and a step of 0.5, the sum is 43 and the
	// gauge stops at 40.
	float const cap = std::fmin(m_fComboGaugeAutoRegenMax, m_fComboGaugeMax);
	SetComboGauge(oComboClamp(m_fComboGauge + HeroSettings().m_fComboGaugeAutoRegenSpeed * time.m_fDelta, 0.f, cap), false);
	_ComboUpdateDisplay(false);
	_ComboShowAvailableSpecials();
	_ComboUpdateDisplay(true);
}

// --- counter --------------------------------------------------------------------------------

float oCK7EntityCpntHeroController::_ComboGetGainMultiplier(unsigned counter) const
{
	// The greatest multiplier among the rows whose count has been reached, so the rows need no
	// particular order. With rows 10 for 1.5 and 20 for 2, a counter of 15 gives 1.5 and one of 25
	// gives 2. Starting at 1 means that an empty table, a low counter or a row below 1 never
	// reduces a gain.
	float m = 1.f;
	for (oCK7ComboMultiplier const& row : HeroSettings().m_aComboMultipliers)
		if (row.m_iComboCount <= counter)
			m = std::fmax(m, row.m_fMultiplier);
	return m;
}

float oCK7EntityCpntHeroController::_ComboGetGainStepBonus(unsigned counter)
{
	// Unlike the multiplier, the bonus asks for an exact match: a row set at 20 pays at a counter
	// of 20 and not at 21. The first matching row wins. The method also changes the HUD, so it
	// should not be called just to read the bonus.
	oCTVector<oCK7ComboMultiplier> const& rows = HeroSettings().m_aComboMultipliers;
	for (unsigned i = 0; i < rows.GetLength(); ++i)
		if (rows[i].m_iComboCount == counter)
		{
			// The level shown is the row's index plus 2, so row 0 shows as 2. This makes the order
			// of the rows matter to the HUD, though not to the multiplier.
			oCK7GameScene* scene = oK7GetScene(*this);
			if (scene && scene->IsHudBuilt())
				scene->GrabHud().SetComboLevel(m_bHasFirstPad, i + 2);
			// A bonus that is not finite counts as 0; otherwise the whole sum would be refused by
			// SetComboGauge and the hit's own gain would be lost with it.
			return std::isfinite(rows[i].m_fStepBonus) ? rows[i].m_fStepBonus : 0.f;
		}
	return 0.f;
}

void oCK7EntityCpntHeroController::_ComboIncrementCounterAndGauge(float gain)
{
	// Zero, negative and NaN gains are not counted as hits at all: no counter step, no timer
	// restart, no achievement.
	if (!(gain > 0.f) || !m_bPlayerMachineActive)
		return;
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene)
		scene->PlayerMadeCombatAction(s.m_fCombatActionDuration);
	// During Brannic's 360 the counter rises by at most m_u360HitLimit per time window, while the
	// gauge gain and the attack's hit count still follow every hit. With a limit of 3, five hits
	// in one window add 3 to the counter, 5 to m_uAttackHitCount and five gains to the gauge.
	if (IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannic360))
	{
		if (m_u360HitCount < s.m_u360HitLimit)
		{
			++m_u360HitCount;
			++m_uComboCounter;
		}
	}
	else
		++m_uComboCounter;
	// Hits of the current attack, set back to 0 when a special state is entered. It must rise
	// before _ComboDisplayMessage, which picks its text from this number.
	++m_uAttackHitCount;
	_ComboDisplayMessage();
	// Each counted hit restarts the timer at its full duration. The HUD ratio divides by the same
	// expression, so the bar goes back to 1.
	m_fComboTimer = _FightFloat(m_oComboTimerDuration, 5.f);
	float const potion = m_bPowerPotionActive ? s.m_fPotionComboGainMultiplier : 1.f;
	// The counter has already been raised, so a hit that reaches a row gets that row's multiplier
	// and bonus itself. The potion scales the gain but not the bonus: a gauge of 20, a gain of 4,
	// a multiplier of 1.5, a potion factor of 2 and a bonus of 5 give 20 + 12 + 5 = 37.
	float const value = m_fComboGauge + _ComboGetGainMultiplier(m_uComboCounter) * potion * gain + _ComboGetGainStepBonus(m_uComboCounter);
	SetComboGauge(oComboClamp(value, 0.f, m_fComboGaugeMax), false);
	_ComboUpdateDisplay(false);
	_ComboUpdateDisplay(false);
	_ComboShowAvailableSpecials();
	if (scene && scene->GetPlayerProfile())
	{
		oCK7AchievementProgression& achievements = scene->GetPlayerProfile()->GrabAchievementProgression();
		// Tested from the highest step down, and one call completes one achievement at most. The
		// counter rises by one at a time here, so the lower steps are met on earlier hits. The
		// same completion is asked for again on each later hit in the band, for example from 50 to
		// 99.
		if (m_uComboCounter >= 200)
			achievements.CompleteBoolAchievement(23);
		else if (m_uComboCounter >= 100)
			achievements.CompleteBoolAchievement(22);
		else if (m_uComboCounter >= 50)
			achievements.CompleteBoolAchievement(21);
	}
}

void oCK7EntityCpntHeroController::_ComboDecrementCounterAndGauge(float cost)
{
	// Used both for one-off costs and for the small per-update drain of the special-combos mode.
	// It leaves the hit counter and its timer untouched, despite its name.
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	if (cost > 0.f)
	{
		// A cost larger than the gauge empties it instead of going negative. Callers that must
		// refuse such a cost test it first with _CheckComboPossible.
		SetComboGauge(oComboClamp(m_fComboGauge - cost, 0.f, m_fComboGaugeMax), false);
		_ComboUpdateDisplay(false);
		// The refill delay starts only when the gauge is emptied: going from 30 to 5 leaves the
		// refill free to run at once, while going from 30 to 0 makes it wait.
		if (m_fComboGauge <= 0.f)
			m_fComboGaugeRegenDelay = s.m_fComboGaugeAutoRegenDelay;
		// Costs under 1, such as the mode's drain over a short update, ask for the deferred
		// display; larger ones repeat the immediate one.
		_ComboUpdateDisplay(cost < 1.f);
		_ComboShowAvailableSpecials();
	}
	// Outside the cost test on purpose of order: the check runs after the gauge has gone down, and
	// also for a cost of 0. Any spending that leaves less than the minimum therefore ends the
	// mode.
	if (m_fComboGauge < s.m_fSpecialComboModeMinGauge && m_bSpecialCombosMode)
		_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
}

void oCK7EntityCpntHeroController::_ComboResetCounter()
{
	// The timer is cleared with the counter, which is what lets _ComboUpdateCounterTimer see that
	// there is nothing left to reset.
	m_uComboCounter = 0;
	m_fComboTimer = 0.f;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().UpdateComboCounter(m_bHasFirstPad, 0);
}

void oCK7EntityCpntHeroController::_ComboUpdateCounterTimer(oSTime const& time)
{
	if (m_fComboTimer > 0.f)
		m_fComboTimer -= time.m_fDelta;
	// The countdown usually ends a little below zero, for example at -0.01. The reset brings it to
	// exactly 0, and with the counter also at 0 this test then fails, so the HUD is not told to
	// reset on every idle update.
	if (m_fComboTimer <= 0.f && (m_uComboCounter != 0 || m_fComboTimer != 0.f))
		_ComboResetCounter();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().UpdateComboTimer(m_bHasFirstPad, oComboRatio(m_fComboTimer, _FightFloat(m_oComboTimerDuration, 5.f)));
}

// --- display --------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_ComboUpdateDisplay(bool deferred)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsHudBuilt())
		return;
	oCK7BasicHud& hud = scene->GrabHud();
	// The gauge and the timer are sent together, so the timer bar is also refreshed when only the
	// gauge has changed.
	hud.UpdateComboGauge(m_bHasFirstPad, m_uComboCounter, oComboRatio(m_fComboGauge, m_fComboGaugeMax), deferred);
	hud.UpdateComboTimer(m_bHasFirstPad, oComboRatio(m_fComboTimer, _FightFloat(m_oComboTimerDuration, 5.f)));
}

void oCK7EntityCpntHeroController::_ComboDisplayMessage()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCK7GameScene* scene = oK7GetScene(*this);
	bool const uppercut = IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateUppercut);
	// The number of hits landed by this attack, including the one being handled, since the caller
	// raises it first.
	unsigned const h = m_uAttackHitCount;
	// Brannic only, from the sixth hit of a single uppercut. It sits before the message test
	// because six hits have no message and would return below.
	if (uppercut && !m_bIsGorvald && h >= 6 && scene && scene->GetPlayerProfile())
		scene->GetPlayerProfile()->GrabAchievementProgression().CompleteBoolAchievement(17);
	// Only 2, 3 and 5 hits have a text, so a fourth hit returns without sending a new reward to
	// the HUD.
	oCLocalSentence const* sentence = h == 2 ? &s.m_oComboMessage2Hits : (h == 3 ? &s.m_oComboMessage3Hits : (h == 5 ? &s.m_oComboMessage5Hits : nullptr));
	if (!sentence || !uppercut)
		return;
	oCTString<char> text(sentence->GetSentenceIfSet());
	text += " ";
	text += s.m_oComboMessageUppercut.GetSentenceIfSet();
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetComboReward(m_bHasFirstPad, text);
}

void oCK7EntityCpntHeroController::_ComboCheckAvailableSpecial()
{
	// The scene's call (an upgrade unlocked) is recorded; the gauge's own
	// checks are not.
	m_oCalls.Add("_ComboCheckAvailableSpecial");
	_ComboShowAvailableSpecials();
}

void oCK7EntityCpntHeroController::_ComboShowAvailableSpecials()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// The settings are tested as well as the HUD, because the costs below are read through
	// HeroSettings.
	if (!scene || !scene->IsHudBuilt() || !GetSettings())
		return;
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	// Both cost tables follow the column order of c_auComboUpgrades: power charge, grab, uppercut
	// or swing, 360. For Gorvald, index 2 pairs upgrade 12 with the swing cost. Reordering one
	// table alone would show a special as usable at another one's price.
	float const brannic[4] = {s.m_fSpecialComboBrannicPowerChargeCost, s.m_fSpecialComboBrannicGrabEnemyCost,
		s.m_fSpecialComboBrannicUppercutCost, s.m_fSpecialComboBrannic360Cost};
	float const gorvald[4] = {s.m_fSpecialComboGorvaldPowerChargeCost, s.m_fSpecialComboGorvaldGrabEnemyCost,
		s.m_fSpecialComboGorvaldSwingCost, s.m_fSpecialComboGorvald360Cost};
	unsigned const hero = m_bIsGorvald ? 1 : 0;
	for (unsigned i = 0; i < 4; ++i)
	{
		unsigned const upgrade = c_auComboUpgrades[hero][i];
		float const cost = hero ? gorvald[i] : brannic[i];
		// A cost equal to the gauge counts as payable, the same rule as in _CheckComboPossible, so
		// the HUD and the launchers agree.
		scene->GrabHud().SetSpecialComboUsable(
			m_bHasFirstPad, !m_bIsGorvald, upgrade, scene->GetFightingUpgradeUnlocked(upgrade) && cost <= m_fComboGauge);
	}
}

void oCK7EntityCpntHeroController::UpdateComboUpgradeSignals()
{
	m_oCalls.Add("UpdateComboUpgradeSignals");
	oCK7GameScene const* scene = oK7GetScene(*this);
	// All eight signals are raised on each call, owned or not, so listeners get the full state.
	// Without a scene they are all raised as false.
	for (oSComboUpgradeSignal const& signal : c_aComboUpgradeSignals)
		_Raise(signal.m_iId, oCEntityValueUnion(scene && scene->GetTechnicItemOwned(signal.m_uItem)));
}

// --- mode -----------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_ToggleSpecialCombosMode()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCK7GameScene* scene = oK7GetScene(*this);
	// These conditions apply only to switching on, so the mode can still be switched off with a
	// low gauge. The gauge must cover the entry cost and still hold the minimum afterwards: with a
	// minimum of 10 and a cost of 5, a gauge of 14 is refused because paying would leave 9, while
	// 15 leaves exactly 10 and stays on.
	if (!m_bSpecialCombosMode &&
		(m_fComboGauge < s.m_fSpecialComboModeMinGauge + s.m_fSpecialComboModeCost || !scene || !scene->HaveAnySpecialComboUnlocked(m_bIsGorvald)))
		return;
	// With the toggle setting or a keyboard, a second press ends the mode. Otherwise the mode is
	// held, and a further call while it is on changes nothing.
	if ((s.m_bSpecialComboModeToggles || IsUsingKeyboard()) && m_bSpecialCombosMode)
	{
		_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
		return;
	}
	if (m_bSpecialCombosMode)
		return; // held on already
	// Set before the cost is paid, so that the minimum check in _ComboDecrementCounterAndGauge can
	// see the mode as on and end it if needed.
	m_bSpecialCombosMode = true;
	_ComboShowAvailableSpecials();
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetCombosInputFrameVisible(m_bHasFirstPad, !m_bIsGorvald, true);
	_ComboDecrementCounterAndGauge(s.m_fSpecialComboModeCost);
}

void oCK7EntityCpntHeroController::_DisableSpecialCombosMode(oCInputKeyAction const&)
{
	// The key argument is not read, so code that ends the mode for lack of gauge can pass the
	// ComboMode key without any press behind it. Calling this while the mode is already off only
	// hides the frame again.
	m_bSpecialCombosMode = false;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetCombosInputFrameVisible(m_bHasFirstPad, !m_bIsGorvald, false);
}

void oCK7EntityCpntHeroController::_UpdateSpecialComboMode(oSTime const& time)
{
	// The drain is a rate per second: at a speed of 6, an update of 0.5 costs 3. The mode is not
	// ended here but by the minimum check inside the decrement.
	if (m_bSpecialCombosMode)
		_ComboDecrementCounterAndGauge(time.m_fDelta * HeroSettings().m_fSpecialComboModeDrainSpeed);
}

bool oCK7EntityCpntHeroController::_IsInSpecialCombo() const
{
	typedef oCK7EntityCpntHeroController C;
	// Covers both heroes, with the loading phase of the uppercut and the end phase of the grabs. A
	// new special state has to be added here, or the hero will not count as being in a special
	// while it runs.
	static oTState const c_aStates[] = {&C::_PlayerStateUppercutLoading, &C::_PlayerStateUppercut, &C::_PlayerStateSpecialComboBrannicPowerCharge,
		&C::_PlayerStateSpecialComboGorvaldPowerCharge, &C::_PlayerStateSpecialComboBrannicGrabEnemy, &C::_PlayerStateSpecialComboGorvaldGrabEnemy,
		&C::_PlayerStateSpecialComboBrannicGrabEnemyEnd, &C::_PlayerStateSpecialComboGorvaldGrabEnemyEnd, &C::_PlayerStateSpecialComboBrannic360,
		&C::_PlayerStateSpecialComboGorvald360, &C::_PlayerStateSpecialComboGorvaldSwing};
	for (oTState state : c_aStates)
		if (IsPlayerState(state))
			return true;
	return false;
}

bool oCK7EntityCpntHeroController::_CheckComboPossible(unsigned upgrade, float cost, bool showHint)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// A locked special fails silently, even with showHint set. The hint below is only for a
	// special the player owns but cannot pay for.
	if (!scene || !scene->GetFightingUpgradeUnlocked(upgrade))
		return false;
	if (cost <= m_fComboGauge)
		return true;
	if (showHint && scene->IsHudBuilt())
	{
		scene->GrabHud().ShowComboInputNotEnoughFrame(m_bHasFirstPad, !m_bIsGorvald, upgrade);
		// The ghost gauge shows the full price as a share of the maximum, not the missing part: a
		// cost of 30 on a maximum of 120 shows 0.25. The test avoids a division by zero.
		scene->GrabHud().SetGhostGauge(m_bHasFirstPad, m_fComboGaugeMax > 0.f ? cost / m_fComboGaugeMax : 0.f);
	}
	return false;
}

// --- launchers ------------------------------------------------------------------------------

namespace
{
	// One launcher's rule: the upgrade, its cost, its state, whether the
	// change is forced, whether the cost is paid at once.
	struct oSComboLaunch
	{
		// Number of the fighting upgrade, used for the unlock test and for the HUD. The launchers
		// write these numbers directly, and they must match c_auComboUpgrades.
		unsigned m_uUpgrade;
		float m_fCost;
		// State entered when every check passes.
		oCK7EntityCpntHeroController::oTState m_pState;
		// Passed as the last argument of ChangeState. The launchers fill this structure by
		// position, so swapping two of the three flags would still compile.
		bool m_bForce;
		// False for the grabs, whose cost is taken by _TryGrabEnemy once an enemy is really
		// caught.
		bool m_bPayNow;
		// True when the special can start only in special-combos mode. Brannic's power charge is
		// the exception and relies on the dash charge timer.
		bool m_bNeedsMode;
	};
} // namespace

static bool oComboLaunch(oCK7EntityCpntHeroController& hero, oSComboLaunch const& launch)
{
	// The gauge check comes last because it can show the not-enough hint, which should not appear
	// when the mode, the player machine or the state already rules the launch out.
	if ((launch.m_bNeedsMode && !hero.m_bSpecialCombosMode) || !hero.m_bPlayerMachineActive || !hero.GetPlayerState() ||
		!hero._CheckComboPossible(launch.m_uUpgrade, launch.m_fCost, true))
		return false;
	oCK7GameScene* scene = oK7GetScene(hero);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().OnComboActived(hero.m_bHasFirstPad, !hero.m_bIsGorvald, launch.m_uUpgrade);
	// Paid before the state change. Paying may end the special-combos mode, but the mode was
	// already tested above, so the launch still goes on.
	if (launch.m_bPayNow)
		hero._ComboDecrementCounterAndGauge(launch.m_fCost);
	hero.PlayerMachine().ChangeState(launch.m_pState, scene ? scene->GetTime() : oSTime(), launch.m_bForce);
	return true;
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchBrannicPowerCharge()
{
	// The timer is refilled on the ground and set to 0 by Brannic's dash and by this charge, so in
	// the air neither can be followed by another charge until he lands.
	if (m_bIsGorvald || !(m_fDashChargeTimer > 0.f))
		return false;
	return oComboLaunch(*this, {6, HeroSettings().m_fSpecialComboBrannicPowerChargeCost,
								   &oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannicPowerCharge, true, true, false});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchGorvaldPowerCharge()
{
	if (!m_bIsGorvald)
		return false;
	return oComboLaunch(*this, {10, HeroSettings().m_fSpecialComboGorvaldPowerChargeCost,
								   &oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldPowerCharge, true, true, true});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchGrabEnemy()
{
	// No cost is taken here: an attempt that catches nothing is free, although the gauge must
	// already hold the price for the state to start.
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	if (m_bIsGorvald)
		return oComboLaunch(*this, {11, s.m_fSpecialComboGorvaldGrabEnemyCost,
									   &oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldGrabEnemy, true, false, true});
	return oComboLaunch(*this, {7, s.m_fSpecialComboBrannicGrabEnemyCost,
								   &oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannicGrabEnemy, true, false, true});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchBrannicUppercut()
{
	if (m_bIsGorvald)
		return false;
	// Starts the loading state, not the strike, and pays at once; _PlayerStateUppercut follows on
	// key release at no further cost. This is the only launcher that does not force the state
	// change.
	return oComboLaunch(*this, {8, HeroSettings().m_fSpecialComboBrannicUppercutCost, &oCK7EntityCpntHeroController::_PlayerStateUppercutLoading,
								   false, true, true});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchBrannic360()
{
	if (m_bIsGorvald)
		return false;
	return oComboLaunch(*this, {9, HeroSettings().m_fSpecialComboBrannic360Cost, &oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannic360,
								   true, true, true});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchGorvald360()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	// The 360 and the swing both depend on IsDolmarAvailable. The test comes before oComboLaunch,
	// so a refusal shows no hint and takes no gauge.
	if (!m_bIsGorvald || !scene || !scene->IsDolmarAvailable())
		return false;
	return oComboLaunch(*this, {13, HeroSettings().m_fSpecialComboGorvald360Cost, &oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvald360,
								   true, true, true});
}

bool oCK7EntityCpntHeroController::_SpecialComboLaunchGorvaldSwing()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	if (!m_bIsGorvald || !scene || !scene->IsDolmarAvailable())
		return false;
	return oComboLaunch(*this, {12, HeroSettings().m_fSpecialComboGorvaldSwingCost,
								   &oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldSwing, true, true, true});
}

// --- special states -------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_SpecialStateEnter(unsigned cpnt, bool grab)
{
	// Common entry of the specials, paired with _SpecialStateLeave, which must receive the same
	// component index. Grab states skip the general interrupt permission, but still allow the
	// uppercut loading.
	SafeActivateCpnt(GetStateCpnt(cpnt));
	if (!grab)
		_AllowInterruptByEverythingAfterEvent();
	m_abInterrupt[AllowUppercutLoading] = true;
}

void oCK7EntityCpntHeroController::_SpecialStateLeave(unsigned cpnt)
{
	// Clearing the interrupts here keeps the permissions given on entry from carrying over into
	// the next state.
	SafeDeactivateCpnt(GetStateCpnt(cpnt));
	_ClearInterrupts();
}

void oCK7EntityCpntHeroController::_AutoFocusForSpecialComboPowerCharge()
{
	// The target is a local used for this single turn, so nothing is kept that would need the
	// node's destroyed signal, unlike the dash target.
	oCGlobalPositioningNode const* target = nullptr;
	_UpdateTargetGpn(m_pPowerChargeDetector, target);
	_AutoFocusTryToOrientToGpn(target);
}

void oCK7EntityCpntHeroController::_PowerChargeState(bool gorvald, oStateEvent::EType event, oSTime const& time)
{
	unsigned const cpnt = gorvald ? c_uGorvaldPowerChargeCpnt : c_uBrannicPowerChargeCpnt;
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		_SpecialStateEnter(cpnt, false);
		// Taken before the auto focus below, so it holds the facing the hero had on entry,
		// whatever turn follows.
		m_v3SlipInertiaDirection = _Facing();
		// Switched off for the length of the charge and back on at Exit. The two calls must stay
		// paired, or the hero would keep it off in later states.
		_SetStepDownAndMoveAlongSlopeActivated(false);
		_AutoFocusForSpecialComboPowerCharge();
		// Uses up Brannic's dash charge. _DashUdpateTimers does not refill it during this state,
		// so it stays at 0 even on the ground.
		if (!gorvald)
			m_fDashChargeTimer = 0.f;
		break;
	case oStateEvent::Update: _MoveOnceStopped(GetStateCpnt(cpnt), time); break;
	case oStateEvent::Exit:
		_SpecialStateLeave(cpnt);
		_SetStepDownAndMoveAlongSlopeActivated(true);
		if (!gorvald)
			m_fDashChargeTimer = 0.f;
		break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannicPowerCharge(oStateEvent::EType event, oSTime const& time)
{
	_PowerChargeState(false, event, time);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldPowerCharge(oStateEvent::EType event, oSTime const& time)
{
	_PowerChargeState(true, event, time);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannic360(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		m_f360HitTimer = HeroSettings().m_fSpecialComboBrannic360Time;
		m_u360HitCount = 0;
		_SpecialStateEnter(c_uBrannic360Cpnt, false);
		break;
	case oStateEvent::Update:
		// The timer splits the 360 into windows, and each new window lets the combo counter rise
		// again by up to m_u360HitLimit. With a time of 0.5 and a limit of 3, about one second of
		// spinning can add 6. The timer restarts at its full value, without carrying over the
		// overshoot.
		m_f360HitTimer -= time.m_fDelta;
		if (m_f360HitTimer <= 0.f)
		{
			m_f360HitTimer = HeroSettings().m_fSpecialComboBrannic360Time;
			m_u360HitCount = 0;
		}
		_MoveOnceStopped(GetStateCpnt(c_uBrannic360Cpnt), time);
		break;
	case oStateEvent::Exit:
		m_u360HitCount = 0;
		m_f360HitTimer = 0.f;
		_SpecialStateLeave(c_uBrannic360Cpnt);
		break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvald360(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		m_uAttackHitCount = 0;
		_SpecialStateEnter(c_uGorvald360Cpnt, false);
	}
	else if (event == oStateEvent::Update)
		_MoveOnceStopped(GetStateCpnt(c_uGorvald360Cpnt), time);
	else
		_SpecialStateLeave(c_uGorvald360Cpnt);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldSwing(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		m_uAttackHitCount = 0;
		_SpecialStateEnter(c_uGorvaldSwingCpnt, false);
		// The target is updated before the turn, which uses the stored one; the other order would
		// turn toward an older target.
		_AutoFocusUpdateTargetGpnForAttack();
		_AutoFocusTryToOrientToTargetGpn();
	}
	else if (event == oStateEvent::Update)
		_MoveOnceStopped(GetStateCpnt(c_uGorvaldSwingCpnt), time);
	else
		_SpecialStateLeave(c_uGorvaldSwingCpnt);
}

void oCK7EntityCpntHeroController::_UppercutLoadingResetStateParameters()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	// Puts the flag and both signals back to their unloaded values. It runs when loading starts
	// and when the uppercut ends, but not when loading ends, so the loaded values last through the
	// strike.
	m_bUppercutLoaded = false;
	_Raise(UppercutLoadingValue, oCEntityValueUnion(s.m_fUppercutLoadingMinTime));
	_Raise(UppercutLoaded, oCEntityValueUnion(false));
}

void oCK7EntityCpntHeroController::_UppercutUpdateLoading(oSTime const&)
{
	// The first update after the reset completes the load, and the flag then keeps the signals and
	// the feedback from repeating on later updates while the key is held.
	if (m_bUppercutLoaded)
		return;
	m_bUppercutLoaded = true;
	_Raise(UppercutLoadingValue, oCEntityValueUnion(HeroSettings().m_fUppercutLoadingMaxTime));
	_Raise(UppercutLoaded, oCEntityValueUnion(true));
	SafeActivateCpnt(m_apFightFeedbacks[c_uComboUppercutLoadedFeedback]);
}

void oCK7EntityCpntHeroController::_PlayerStateUppercutLoading(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		SafeActivateCpnt(GetStateCpnt(c_uUppercutLoadingCpnt));
		_UppercutLoadingResetStateParameters();
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
	{
		// Loading is handled before the key is read, so even a very short press reaches the
		// uppercut loaded.
		_UppercutUpdateLoading(time);
		oCInputKeyAction& key = m_aoKeyActions[ComboUppercut];
		// The second test covers a key released before this state began to look, for which no
		// fresh release would arrive; without it the hero could stay in loading. The release is
		// consumed, so other readers do not act on it too.
		if (key._GetAndEat(key.GetJustReleased()) || !key.GetPressed())
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateUppercut, time);
		break;
	}
	case oStateEvent::Exit: _SpecialStateLeave(c_uUppercutLoadingCpnt); break;
	}
}

void oCK7EntityCpntHeroController::_PlayerStateUppercut(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		m_uAttackHitCount = 0;
		_SpecialStateEnter(c_uUppercutCpnt, false);
		_AutoFocusUpdateTargetGpnForAttack();
		_AutoFocusTryToOrientToTargetGpn();
	}
	else if (event == oStateEvent::Update)
		_MoveOnceStopped(GetStateCpnt(c_uUppercutCpnt), time);
	else
	{
		_SpecialStateLeave(c_uUppercutCpnt);
		// Done at Exit, so an interrupted uppercut also drops its loaded values.
		_UppercutLoadingResetStateParameters();
	}
}

// --- grab -----------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_TryGrabEnemy()
{
	typedef oCK7EntityCpntHeroController C;
	// A try counts only while one of the two grab states runs, and the state found also decides
	// whose cost is paid. A call that arrives after the state has changed does nothing.
	bool const gorvald = IsPlayerState(&C::_PlayerStateSpecialComboGorvaldGrabEnemy);
	if (!gorvald && !IsPlayerState(&C::_PlayerStateSpecialComboBrannicGrabEnemy))
		return;
	// Any earlier enemy is let go first, so its signals are not left connected when the pointers
	// are overwritten.
	_ReleaseCarriedEnemy();
	if (!m_pGrabDetector)
		return;
	oTGpnList nodes;
	m_pGrabDetector->ComputeDetecteds(nodes, nullptr);
	oIMetaClass const& enemyClass = *oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass();
	// The first suitable enemy in the detector's order is taken, with no distance comparison, and
	// the loop ends there. Nodes without an entity and the hero's own node are skipped.
	for (oCGlobalPositioningNode const* node : nodes)
	{
		oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(*node);
		oCEntity* entity = owner ? owner->GetEntity() : nullptr;
		if (!entity || entity == GetEntity())
			continue;
		auto* enemy = static_cast<oCK7EntityCpntCrazyEnemyController*>(entity->FindFirstEntityCpnt(enemyClass, oCHashId(), false));
		if (!enemy)
			continue;
		// An enemy that cannot be grabbed plays the refusal feedback, but the search continues, so
		// another one further on can still be caught. Iced and dead enemies are passed over
		// without feedback.
		if (!enemy->IsGrabbable())
		{
			SafeActivateCpnt(m_apFightFeedbacks[c_uComboNotGrabbableFeedback]);
			continue;
		}
		if (enemy->IsStateIced() || enemy->IsStateDead())
			continue;
		oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
		// The grab's price is taken here, on the catch, because its launcher does not pay.
		_ComboDecrementCounterAndGauge(gorvald ? s.m_fSpecialComboGorvaldGrabEnemyCost : s.m_fSpecialComboBrannicGrabEnemyCost);
		enemy->SetStateAsCarried();
		m_pCarriedEnemy = enemy;
		m_pCarriedEntity = entity;
		// The enemy is held by raw pointers, so both its deactivation and its entity's destruction
		// are watched. Either one clears the pointers before a later update can use them.
		enemy->m_oDeactivatedSignal.Add(this, &C::_CarriedEnemyDestroyed);
		entity->m_oDestroyedSignal.Add(this, &C::_OnCarriedEntityDestroyed);
		// Its hits feed this hero's combo while it is held: once each.
		for (oIEntityCpnt* cpnt : entity->GetComponents())
			if (oCK7EntityCpntDamage* damage = oK7As<oCK7EntityCpntDamage>(cpnt))
			{
				damage->m_oComboGainSignal.Add(this, &C::_ComboOnHitIncrementCounterAndGauge);
				// Remembers which damage components were connected, so the release can disconnect
				// exactly those.
				m_apEnemyDamages.AddParam(damage);
			}
		return;
	}
}

void oCK7EntityCpntHeroController::_ReleaseCarriedEnemy()
{
	typedef oCK7EntityCpntHeroController C;
	// Undoes every connection made by _TryGrabEnemy. It can be called with nothing carried, in
	// which case the list is empty and the pointers are null. It does not change the enemy's own
	// state: the caller decides whether the enemy goes back to fighting or is thrown.
	for (oCK7EntityCpntDamage* damage : m_apEnemyDamages)
		damage->m_oComboGainSignal.Remove(this, &C::_ComboOnHitIncrementCounterAndGauge);
	m_apEnemyDamages.Clear();
	if (m_pCarriedEnemy)
		m_pCarriedEnemy->m_oDeactivatedSignal.Remove(this, &C::_CarriedEnemyDestroyed);
	if (m_pCarriedEntity)
		m_pCarriedEntity->m_oDestroyedSignal.Remove(this, &C::_OnCarriedEntityDestroyed);
	m_pCarriedEnemy = nullptr;
	m_pCarriedEntity = nullptr;
}

void oCK7EntityCpntHeroController::_CarriedEnemyDestroyed(oIEntityCpnt&) { _ReleaseCarriedEnemy(); }

void oCK7EntityCpntHeroController::_OnCarriedEntityDestroyed(oCEntity&) { _ReleaseCarriedEnemy(); }

void oCK7EntityCpntHeroController::_UpdateCarriedEnemyPosition()
{
	if (!m_pCarriedEntity || !m_oCarryEnemyLocator.GetNode())
		return;
	oCMatrix4 world;
	m_oCarryEnemyLocator.ComputeWorldMatrix(world);
	oCVec3 const p = world.GetTranslation();
	// A bad locator matrix would put the enemy at an invalid position, so this update is skipped
	// and the enemy keeps its last pose.
	if (!std::isfinite(p.m_fX) || !std::isfinite(p.m_fY) || !std::isfinite(p.m_fZ))
		return;
	// The enemy is turned to look opposite to the hero: a hero facing (0, 0, 1) carries it facing
	// (0, 0, -1).
	oCVec3 const back = _Facing() * -1.f;
	m_pCarriedEntity->SetPosition(p);
	m_pCarriedEntity->SetOrientation(oCQuaternion::FromAtAndUp(back, oCVec3(0.f, 1.f, 0.f)));
}

void oCK7EntityCpntHeroController::_GrabState(bool gorvald, oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	unsigned const cpnt = gorvald ? c_uGorvaldGrabCpnt : c_uBrannicGrabCpnt;
	switch (event)
	{
	case oStateEvent::Enter:
		m_uAttackHitCount = 0;
		m_fGrabTimer = s.m_fGrabEnemyTime;
		m_bGrabTryDone = false;
		_Raise(GrabValue, oCEntityValueUnion(s.m_fGrabEnemyMinTime));
		_SpecialStateEnter(cpnt, true);
		break;
	case oStateEvent::Update:
	{
		m_fGrabTimer -= time.m_fDelta;
		// Two ways back to moving: the enemy caught has left its carried state, or the try has
		// been made and nothing is held. Before the try, an empty hand is normal and the state
		// goes on.
		if ((m_pCarriedEnemy && !m_pCarriedEnemy->IsStateCarried()) || (!m_pCarriedEnemy && m_bGrabTryDone))
		{
			oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
			break;
		}
		oCInputKeyAction& key = m_aoKeyActions[ComboGrabEnemy];
		// Letting go of the key and running out of time both ask for the release, and the flag
		// makes sure it is asked only once. When time has run out, the key is not read and its
		// release is not consumed.
		if (!m_bGrabReleaseAsked && (m_fGrabTimer <= 0.f || key._GetAndEat(key.GetJustReleased())))
		{
			m_bGrabReleaseAsked = true;
			_Raise(GrabValue, oCEntityValueUnion(s.m_fGrabEnemyMaxTime));
		}
		_UpdateCarriedEnemyPosition();
		break;
	}
	case oStateEvent::Exit:
		// If the turn did not end normally, the enemy is set free here. If it did, the enemy stays
		// held for the end state to throw. The enemy's state is changed first because the release
		// clears the pointer.
		if (m_pCarriedEnemy && !m_bGrabTurnEnded)
		{
			m_pCarriedEnemy->SetStateAsTargetFound();
			_ReleaseCarriedEnemy();
		}
		_SpecialStateLeave(cpnt);
		break;
	}
}

void oCK7EntityCpntHeroController::_GrabEndState(bool gorvald, oStateEvent::EType event, oSTime const& time)
{
	unsigned const cpnt = gorvald ? c_uGorvaldGrabEndCpnt : c_uBrannicGrabEndCpnt;
	// Used from Update and from Exit. The release inside clears m_pCarriedEnemy, so whichever
	// comes second finds null and does nothing, and the enemy is thrown once.
	auto throwEnemy = [this, gorvald]() {
		if (!m_pCarriedEnemy)
			return;
		// Copied to a local because _ReleaseCarriedEnemy sets the member to null before the throw.
		oCK7EntityCpntCrazyEnemyController* enemy = m_pCarriedEnemy;
		_ReleaseCarriedEnemy(); // its subscriptions go before it flies
		enemy->SetStateAsThrowed(_Facing(), gorvald, this);
	};
	switch (event)
	{
	case oStateEvent::Enter:
		// Cleared on entry so that an event left from an earlier throw does not release this enemy
		// on the first update.
		m_bGrabReleaseEvent = false;
		if (!gorvald)
			m_fGrabTimer = HeroSettings().m_fGrabEnemyTime;
		_SpecialStateEnter(cpnt, true);
		break;
	case oStateEvent::Update:
	{
		oIEntityCpnt* state = GetStateCpnt(cpnt);
		if (!state || !state->IsActivated())
		{
			_MoveOnceStopped(state, time);
			break;
		}
		// The enemy is moved before the event is tested, so a throw starts from the hand's current
		// position.
		_UpdateCarriedEnemyPosition();
		if (m_bGrabReleaseEvent)
			throwEnemy();
		break;
	}
	case oStateEvent::Exit:
		// Catches the case where the state ends before the release event: the enemy is still
		// thrown and never stays attached to a hero who has moved on.
		throwEnemy();
		_SpecialStateLeave(cpnt);
		break;
	}
}

// The machine identifies a state by its method pointer, so each hero needs its own method although
// the work is shared. _TryGrabEnemy tells the heroes apart by these pointers.
void oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannicGrabEnemy(oStateEvent::EType event, oSTime const& time)
{
	_GrabState(false, event, time);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldGrabEnemy(oStateEvent::EType event, oSTime const& time)
{
	_GrabState(true, event, time);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboBrannicGrabEnemyEnd(oStateEvent::EType event, oSTime const& time)
{
	_GrabEndState(false, event, time);
}

void oCK7EntityCpntHeroController::_PlayerStateSpecialComboGorvaldGrabEnemyEnd(oStateEvent::EType event, oSTime const& time)
{
	_GrabEndState(true, event, time);
}
