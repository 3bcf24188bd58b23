// The hero controller's inputs: bindings to the keyboard, a pad or both, the
// sticks with the keyboard smoothing, the keys read once per frame, the
// inputs counter, solo and co-op play and the heroes' swap in solo play.
// Letter controls are key positions (scancodes): the same on every layout.
#include <cmath>

#include "Engine/App/oGameInputDef.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Input/oInputModule.h"
#include "Kernel/Runtime/oConsole.h"
#include "Basis/oCamera.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// Its own, not the frame's of the same unity batch.
	typedef oCK7EntityCpntHeroControllerSettings S;
	constexpr float c_fHeroInputPi = 3.14159265f;
	constexpr float c_fDeadZone = 0.3f;
	constexpr float c_fReverse = 2.0943952f; // 120 degrees: turned at once
	// Distance between the first and the second pad's buttons in the key numbering: button 2 of
	// the second pad lies at FirstPadButton0 + 26.
	constexpr unsigned c_uPadBlockSize = 24;
	constexpr unsigned c_uHeroNoButton = 0xFFu;
	// Controls 0 to 3 are the movement keys, so action i is control i + 4.
	constexpr unsigned c_uControlOffset = 4; // keyboard control of key action 0

	// Each key action's pad button (offset in a pad block) and its fixed key
	// in keyboard-and-pad mode.
	struct oSBinding
	{
		unsigned m_uPadButton;
		oSInputKey::EType m_eFixedKey;
	};
	// The rows are found by key action number, so their order must follow that enumeration. Many
	// actions share a button (0 is carry, interact, crush, grab and rock); which one gets the
	// press depends on the order of the tests in _ManageInputs.
	oSBinding const c_aBindings[oCK7EntityCpntHeroController::c_uKeyActionCount] = {
		{0, oSInputKey::Space},                     // carry object
		{0, oSInputKey::Space},                     // interact
		{2, oSInputKey::EType(18)},                 // attack: R
		{1, oSInputKey::EType(5)},                  // dash: E
		{0, oSInputKey::Space},                     // crush
		{6, oSInputKey::Tab},                       // switch main character
		{c_uHeroNoButton, oSInputKey::None},        // lurk
		{5, oSInputKey::None},                      // giver order
		{4, oSInputKey::EType(1)},                  // combo mode: A
		{1, oSInputKey::EType(5)},                  // power charge: E
		{3, oSInputKey::EType(20)},                 // uppercut: T
		{3, oSInputKey::EType(20)},                 // swing: T
		{2, oSInputKey::EType(18)},                 // 360: R
		{0, oSInputKey::Space},                     // grab enemy
		{3, oSInputKey::EType(20)},                 // change stone mode: T
		{0, oSInputKey::EType(oSInputKey::N0 + 1)}, // rock: 1
		{1, oSInputKey::EType(oSInputKey::N0 + 2)}, // fire: 2
		{2, oSInputKey::EType(oSInputKey::N0 + 3)}, // ice: 3
		{3, oSInputKey::EType(oSInputKey::N0 + 4)}, // magnetic: 4
		{7, oSInputKey::None},                      // dog
		{7, oSInputKey::None},                      // potion
		{c_uHeroNoButton, oSInputKey::None},        // walk
	};

	// Angle about +Y, 0 along +Z and growing towards +X: (1, 0, 0) gives half of pi. A zero vector
	// also gives half of pi, so callers must test for zero themselves.
	float oHeroInputHeading(oCVec3 const& v)
	{
		if (std::fabs(v.m_fZ) < 1e-6f)
			return v.m_fX >= 0.f ? c_fHeroInputPi * 0.5f : -c_fHeroInputPi * 0.5f;
		return std::atan2(v.m_fX, v.m_fZ);
	}
	// Corrects by one turn at most, which is enough for the difference of two headings. Example:
	// 3.0 minus -3.0 is 6.0, which becomes about -0.28, the short way round.
	float oHeroInputWrap(float a)
	{
		if (a >= c_fHeroInputPi)
			a -= 2.f * c_fHeroInputPi;
		else if (a < -c_fHeroInputPi)
			a += 2.f * c_fHeroInputPi;
		return a;
	}
	bool oHeroInputIsZero(oCVec3 const& v) { return v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f; }
	bool oHasPad() { return oCInputModule::GetSingleton() && oCInputModule::GetSingleton()->HasPad(); }
	bool oHasKeyboard() { return oCInputModule::GetSingleton() && oCInputModule::GetSingleton()->HasKeyboard(); }
	// Reads and eats the stroke together, so its place in a condition matters. Tested after a
	// permission, it leaves a refused press alone; tested before, it spends the press even if the
	// permission then fails.
	bool oStrikes(oCInputKeyAction& action) { return action._GetAndEat(action.GetJustStroke()); }
} // namespace

// --- bindings -----------------------------------------------------------------------------

void oCK7EntityCpntHeroController::AddKeyActionToModule()
{
	if (!oCInputModule::GetSingleton())
		return;
	// Actions already added are skipped, so calling this again does not register an action twice.
	for (oCInputKeyAction& action : m_aoKeyActions)
		if (!action.IsAddedToModule())
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
}

void oCK7EntityCpntHeroController::RemoveKeyActionFromModule()
{
	for (oCInputKeyAction& action : m_aoKeyActions)
		if (action.IsAddedToModule())
			action.RemoveFromModule();
}

oCInputKeyAction* oCK7EntityCpntHeroController::GetKeyFromAction(unsigned type)
{
	// Control 6 gives action 2, the attack. Movement controls and numbers past the last action
	// give null.
	return type >= c_uControlOffset && type < c_uControlOffset + c_uKeyActionCount ? &m_aoKeyActions[type - c_uControlOffset] : nullptr;
}

// Clears pads and keys alike. ApplyConfigInput calls this first, so each mode sets only what it
// needs and nothing of the previous one survives.
void oCK7EntityCpntHeroController::ConfigInputReset()
{
	m_oLeftStickState.SetLeftStick(true, oCInputVirtualStickState::c_uNoPad);
	m_oRightStickState.SetLeftStick(false, oCInputVirtualStickState::c_uNoPad);
	for (unsigned d = 0; d < oCInputVirtualStickState::DirectionCount; ++d)
	{
		m_oLeftStickState.SetKeys(oCInputVirtualStickState::EDirection(d), 0, 0);
		m_oRightStickState.SetKeys(oCInputVirtualStickState::EDirection(d), 0, 0);
	}
	for (oCInputKeyAction& action : m_aoKeyActions)
		action.SetKeys(oSInputKey::None);
}

// The movement keys of keyboard controls 0, 1, 3 and 2 (up, down, left, right).
static void oBindMoveKeys(oCInputVirtualStickState& stick, oCK7SettingsProfile const* profile)
{
	// Listed in the order of the stick's directions, because d indexes both.
	static unsigned const c_auControls[oCInputVirtualStickState::DirectionCount] = {
		oSK7KeyboardControl::HeroMoveUp, oSK7KeyboardControl::HeroMoveDown, oSK7KeyboardControl::HeroMoveLeft, oSK7KeyboardControl::HeroMoveRight};
	for (unsigned d = 0; d < oCInputVirtualStickState::DirectionCount; ++d)
	{
		unsigned const c = c_auControls[d];
		// The player's own choice when there is a profile, the default keys otherwise.
		oSInputKey::EType const primary = profile ? profile->GetControlKeyboard(c) : oSK7KeyboardControl::GetDefaultKeyKeyboard(c);
		oSInputKey::EType const secondary =
			profile ? profile->GetControlSecondaryKeyboard(c) : oSK7KeyboardControl::GetSecondaryDefaultKeyKeyboard(c);
		stick.SetKeys(oCInputVirtualStickState::EDirection(d), primary, secondary);
	}
}

void oCK7EntityCpntHeroController::ConfigInputKeyboard()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCK7SettingsProfile const* profile = scene ? scene->GetSettingsProfile() : nullptr;
	m_oLeftStickState.SetLeftStick(true, oCInputVirtualStickState::c_uNoPad);
	// The right stick gets neither a pad nor keys in this mode, so it stays at rest.
	m_oRightStickState.SetLeftStick(false, oCInputVirtualStickState::c_uNoPad);
	oBindMoveKeys(m_oLeftStickState, profile);
	for (unsigned i = 0; i < c_uKeyActionCount; ++i)
	{
		unsigned const c = i + c_uControlOffset;
		oSInputKey::EType const primary = profile ? profile->GetControlKeyboard(c) : oSK7KeyboardControl::GetDefaultKeyKeyboard(c);
		oSInputKey::EType const secondary =
			profile ? profile->GetControlSecondaryKeyboard(c) : oSK7KeyboardControl::GetSecondaryDefaultKeyKeyboard(c);
		m_aoKeyActions[i].SetKeys(primary, secondary);
	}
}

void oCK7EntityCpntHeroController::_BindPadBlock(int padIndex, bool withKeyboard)
{
	// Only index 0 means the first pad; any other index lands in the second pad's block.
	unsigned const block = oSInputKey::FirstPadButton0 + (padIndex == 0 ? 0u : c_uPadBlockSize);
	for (unsigned i = 0; i < c_uKeyActionCount; ++i)
	{
		oSBinding const& b = c_aBindings[i];
		// Walk and lurk are never bound here, not even to a key in the mixed mode.
		if (i == Walk || i == Lurk || b.m_uPadButton == c_uHeroNoButton)
		{
			m_aoKeyActions[i].SetKeys(oSInputKey::None);
			continue;
		}
		// In the mixed mode the action keys are the table's fixed ones, not those of the profile,
		// which there supplies only the movement keys.
		m_aoKeyActions[i].SetKeys(oSInputKey::EType(block + b.m_uPadButton), withKeyboard ? b.m_eFixedKey : oSInputKey::None);
	}
}

void oCK7EntityCpntHeroController::ConfigInputPad(int padIndex)
{
	// -2 reads the first pad, -3 the second.
	unsigned const selector = padIndex == 0 ? oCInputVirtualStickState::c_uLoadedPad : oCInputVirtualStickState::c_uSecondPad;
	m_oLeftStickState.SetLeftStick(true, selector);
	m_oRightStickState.SetLeftStick(false, selector);
	_BindPadBlock(padIndex, false);
}

// The index is ignored: this mode always reads the first pad, whichever of the configurations 0 to
// 3 led here.
void oCK7EntityCpntHeroController::ConfigInputKeyboardAndPad(int)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	m_oLeftStickState.SetLeftStick(true, oCInputVirtualStickState::c_uLoadedPad);
	m_oRightStickState.SetLeftStick(false, oCInputVirtualStickState::c_uLoadedPad);
	oBindMoveKeys(m_oLeftStickState, scene ? scene->GetSettingsProfile() : nullptr);
	_BindPadBlock(0, true);
}

void oCK7EntityCpntHeroController::ApplyConfigInput()
{
	ConfigInputReset();
	int const config = m_iInputConfig;
	// Pad and keyboard together are only for player one's hero in solo play. In co-op the same
	// numbers bind a pad alone, leaving the keyboard to the other player.
	if (config >= 0 && config <= 3 && m_bHasFirstPad && !m_bTwoPlayersMode)
		ConfigInputKeyboardAndPad(config);
	else if (config == c_iConfigKeyboard)
		ConfigInputKeyboard();
	else if (config >= 0 && config <= 3)
		ConfigInputPad(config);
	else if (config != c_iConfigNone)
	{
		// Not one of the six: the hero stands rather than read a stray pad.
		oReportError("Tarn", "hero controller: unknown input configuration %d, no input bound", config);
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
	{
		// Only the hero that player one drives writes this, so the partner's own call cannot
		// overwrite it.
		if (m_bPlayerMachineActive && m_bHasFirstPad)
			scene->GrabHud().SetPlayer1Brannic(!m_bIsGorvald);
		scene->GrabHud().SetPlayer2FrameVisible(m_bTwoPlayersMode);
	}
}

void oCK7EntityCpntHeroController::ConfigSoloCoopInputsAndHUD()
{
	// With both devices in co-op, player one's hero takes the keyboard and the other takes
	// configuration 0, the first pad. In solo play only the hero with the first-pad flag gets a
	// new configuration, and a pad is preferred to the keyboard.
	bool const pad = oHasPad(), keyboard = oHasKeyboard();
	if (m_bTwoPlayersMode)
	{
		// Without a pad the keyboard drives player one's hero: binding it to
		// a pad that is not there would leave both heroes without a player.
		if (pad && keyboard)
			m_iInputConfig = m_bHasFirstPad ? c_iConfigKeyboard : 0;
		else if (keyboard)
			m_iInputConfig = m_bHasFirstPad ? c_iConfigKeyboard : c_iConfigNone;
	}
	else if (m_bHasFirstPad)
		m_iInputConfig = pad ? 0 : (keyboard ? c_iConfigKeyboard : c_iConfigNone);
	// An inactive hero gets its configuration but no machine; switching would start states on an
	// entity that is not running.
	if (GetEntity() && IsActivated())
	{
		oSTime const time = _SceneTimeRecord();
		if (m_bTwoPlayersMode)
			SwitchToPlayerStateMachine(time);
		else if (!m_bHasFirstPad)
			SwitchToAIStateMachine(time);
		else
			SwitchToPlayerStateMachine(time);
	}
	// Comes after the machine switch, because ApplyConfigInput tests m_bPlayerMachineActive before
	// it writes player one's frame.
	ApplyConfigInput();
}

bool oCK7EntityCpntHeroController::IsUsingKeyboard() const
{
	oCGameInputDefList const* list = oCGameInputDefList::GetSingle();
	// In solo play this is true whenever a keyboard is allowed, even if the player holds a pad.
	// Stick smoothing and the toggle style of the combo mode follow from it.
	return (list && list->IsKeyboardAllowed() && !m_bTwoPlayersMode) || m_iInputConfig == c_iConfigKeyboard;
}

// --- sticks -------------------------------------------------------------------------------

oCVec3 oCK7EntityCpntHeroController::_StickDirection(oCInputVirtualStickState const& stick) const
{
	oCVec2 p = stick.GetPosition();
	// A stick that is not a number (a broken driver) is at rest.
	if (!std::isfinite(p.m_fX) || !std::isfinite(p.m_fY))
		p = oCVec2(0.f, 0.f);
	// Without a game camera the world stands in: looking along +Z, left +X.
	oCVec3 forward(0.f, 0.f, 1.f);
	oCVec3 left(1.f, 0.f, 0.f);
	if (oCK7GameScene const* scene = oK7GetScene(*this))
		if (oCCamera const* camera = scene->GetGameCamera())
		{
			// The camera's flattened directions make the stick relative to the view: pushing up
			// moves away from the camera along the ground, however steeply it looks down.
			forward = camera->GetAtDirFlat();
			left = camera->GetLeftDirFlat();
		}
	return _GetDirFromInputs(left, forward, p, c_fDeadZone);
}

oCVec3 oCK7EntityCpntHeroController::ComputeLeftStickInput()
{
	// Tested before the auto-pilot, so deactivated inputs stop that walk too.
	if (m_iInputActivation < 1 || m_bLurking)
		return oCVec3(0.f, 0.f, 0.f);
	// Player two's hero walks back into view by itself after a teleport.
	oCVec3 autoPilot;
	// The auto-pilot replaces the stick and skips the keyboard smoothing.
	if (_Player2CheckAndUpdateAutoPilotOnPathFinding(autoPilot))
		return autoPilot;
	oCVec3 const d = _StickDirection(m_oLeftStickState);
	return IsUsingKeyboard() ? ComputeSmoothedInputForKeyboard(d) : d;
}

oCVec3 oCK7EntityCpntHeroController::ComputeRightStickInput()
{
	if (m_iInputActivation < 1 || m_bLurking)
		return oCVec3(0.f, 0.f, 0.f);
	return _StickDirection(m_oRightStickState);
}

oCVec3 oCK7EntityCpntHeroController::ComputeSmoothedInputForKeyboard(oCVec3 const& d)
{
	// Turns the last direction towards d by a step that grows from frame to frame, because keys
	// can only ask for eight headings and would make the hero snap between them.
	S const& s = HeroSettings();
	float const now = _SceneTime();
	float const dt = now - m_fSmoothLastTime;
	// After a rest there is no last direction, so the turn starts from where the hero is facing.
	if (oHeroInputIsZero(m_v3SmoothLastDir) && s.m_bKeyboardSmoothing && GetEntity())
	{
		oCVec3 const at = GrabEntity().GetOrientation().ComputeAt();
		m_v3SmoothLastDir = oCVec3(at.m_fX, 0.f, at.m_fZ);
	}
	oCVec3 result = d;
	float const delta = oHeroInputWrap(oHeroInputHeading(d) - oHeroInputHeading(m_v3SmoothLastDir));
	// The asked direction is taken as it is in three cases: no key held, a turn of more than 120
	// degrees, or a step that already covers the rest of the angle. So 90 degrees is smoothed,
	// while a full reversal happens at once.
	if (oHeroInputIsZero(d) || std::fabs(delta) > c_fReverse || std::fabs(m_fSmoothingStep) >= std::fabs(delta))
		m_bSmoothing = false;
	else if (!oHeroInputIsZero(m_v3SmoothLastDir))
	{
		// Step and angle carry the same sign. With a start step of 0.1, a growth of 1 per second
		// and frames of 0.02 seconds, the first steps are 0.12 and 0.14. If the asked side changes
		// midway, the step restarts instead of carrying the old turn on.
		float const sign = delta >= 0.f ? 1.f : -1.f;
		if (!m_bSmoothing)
			m_fSmoothingStep = sign * s.m_fKeyboardSmoothingStartStep + dt * sign * s.m_fKeyboardSmoothingStepGrowth;
		else if (delta != 0.f && m_fSmoothingStep != 0.f && (delta > 0.f) != (m_fSmoothingStep > 0.f))
			m_fSmoothingStep = s.m_fKeyboardSmoothingStepGrowth != 0.f && s.m_bKeyboardSmoothingResetOnReverse ? 0.f
																											   : sign * s.m_fKeyboardSmoothingStartStep;
		else
			m_fSmoothingStep += dt * sign * s.m_fKeyboardSmoothingStepGrowth;
		// Rotating about +Y by the step: the heading grows by it.
		float const h = oHeroInputHeading(m_v3SmoothLastDir) + m_fSmoothingStep;
		// The turned vector keeps the last one's length; d decides only where it points.
		float const lastLength = std::sqrt(m_v3SmoothLastDir.m_fX * m_v3SmoothLastDir.m_fX + m_v3SmoothLastDir.m_fZ * m_v3SmoothLastDir.m_fZ);
		result = oCVec3(std::sin(h) * lastLength, 0.f, std::cos(h) * lastLength);
		m_bSmoothing = true;
	}
	// Stored on the unsmoothed paths too, so that the next dt covers one call and not the whole
	// time since the last turn.
	m_fSmoothLastTime = now;
	// At rest this stores a zero vector, which is what makes the next key press start from the
	// hero's facing.
	m_v3SmoothLastDir = result;
	return result;
}

// --- the keys of a frame ------------------------------------------------------------------

void oCK7EntityCpntHeroController::_ManageInputs()
{
	if (m_bLurking)
		return;
	if (!m_bPlayerMachineActive || m_iInputActivation < 1 || _PlayerIsBusy())
	{
		// Modes opened earlier are closed when the player loses control, or the combo mode or the
		// wheel would stay open with no key able to close it.
		if (m_bSpecialCombosMode)
			_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
		if (m_bDolmarWheelOpen)
			_DisableChangeDolmarMode();
		return;
	}
	// Asked first, since the four elements use pad buttons 0 to 3, which the ordinary actions
	// below use as well.
	_DolmarElementKeys();

	// Both are read once, before any action can change the state. The carry, attack and dash tests
	// below read the flags again and so notice an action started in this same frame.
	bool const interact = m_abInterrupt[AllowLeftStick], switching = m_abInterrupt[AllowUppercutLoading];
	bool const toggles = HeroSettings().m_bSpecialComboModeToggles || IsUsingKeyboard();
	// No fall state yet: a carried object always drops on the carry key.
	if (m_bCarrying && oStrikes(m_aoKeyActions[CarryObject]))
		DropCarriedObject(true);
	// The special combos, each leaving the mode in toggle style.
	if (m_bSpecialCombosMode)
	{
		// The stroke is eaten before the permission is tested, so in this mode a refused press
		// does not turn into an ordinary attack or dash. The mode is left only after a successful
		// launch in toggle style; in hold style it lasts as long as the key.
		auto special = [&](unsigned key, bool (oCK7EntityCpntHeroController::*launch)()) {
			if (oStrikes(m_aoKeyActions[key]) && m_abInterrupt[AllowAttack] && (this->*launch)() && toggles)
				_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
		};
		typedef oCK7EntityCpntHeroController C;
		// The specials come before the ordinary actions. Pad button 2, for one, is both the 360
		// and the attack, and with the mode on the 360 has first claim.
		special(ComboGrabEnemy, &C::_SpecialComboLaunchGrabEnemy);
		special(Combo360, m_bIsGorvald ? &C::_SpecialComboLaunchGorvald360 : &C::_SpecialComboLaunchBrannic360);
		special(ComboPowerCharge, m_bIsGorvald ? &C::_SpecialComboLaunchGorvaldPowerCharge : &C::_SpecialComboLaunchBrannicPowerCharge);
		if (m_bIsGorvald)
			special(ComboSwing, &C::_SpecialComboLaunchGorvaldSwing);
		else
			special(ComboUppercut, &C::_SpecialComboLaunchBrannicUppercut);
	}
	// Each key is eaten only when its press was used; the state may have
	// changed in between (an interaction no longer allowed).
	oCInputKeyAction& use = m_aoKeyActions[Interact];
	// Looked at without eating, so a press that activates nothing remains for the carry and crush
	// actions on the same button.
	if (interact && use.GetJustStroke())
	{
		m_oFrameCalls.Add("_ActivableTryActivateObject");
		if (_ActivableTryActivateObject())
			use._GetAndEat(true);
	}
	oCInputKeyAction& carry = m_aoKeyActions[CarryObject];
	if (m_abInterrupt[AllowLeftStick] && carry.GetJustStroke())
	{
		m_oFrameCalls.Add("_CarryObjectTryToGrabAnObject");
		_CarryObjectTryToGrabAnObject();
	}
	oCK7GameScene const* scene = oK7GetScene(*this);
	// The stroke comes last in the condition: without the stone, or with Brannic, the press is
	// left for others.
	if (m_abInterrupt[AllowAttack] && m_bIsGorvald && scene && scene->IsDolmarAvailable() && oStrikes(m_aoKeyActions[DolmarCrush]))
	{
		m_oFrameCalls.Add("_DolmarStartLoading");
		_DolmarStartLoading();
	}
	if (m_abInterrupt[AllowAttack] && oStrikes(m_aoKeyActions[Attack]))
	{
		m_oFrameCalls.Add("_LightAttack");
		_LightAttack();
	}
	if (m_abInterrupt[AllowDash] && oStrikes(m_aoKeyActions[Dash]))
	{
		m_oFrameCalls.Add("_Dash");
		_Dash();
	}
	// Shares pad button 7 with the potion; the hero test decides which of the two it means.
	if (m_bIsGorvald && oStrikes(m_aoKeyActions[UsePipkin]))
	{
		m_oFrameCalls.Add("_GiveOrderToPipkin");
		_GiveOrderToPipkin();
	}
	if (!m_bIsGorvald && !m_bPotionLocked && interact && oStrikes(m_aoKeyActions[DrinkPotion]))
	{
		m_oFrameCalls.Add("_ActivatePowerPotion");
		_ActivatePowerPotion();
	}
	oCInputKeyAction& swap = m_aoKeyActions[SwitchMainCharacter];
	// Acts on the release, not the press, and only in solo play. The permission is the one read at
	// the start of the frame.
	if (!m_bTwoPlayersMode && !m_bHeroSwitchLocked && switching && swap._GetAndEat(swap.GetJustReleased()))
		_SwitchMainCharacter();
	if (m_bIsGorvald && oStrikes(m_aoKeyActions[ChangeDolmarMode]))
	{
		m_oFrameCalls.Add("_ToggleChangeDolmarMode");
		_ToggleChangeDolmarMode();
	}
	// In toggle style each stroke flips the mode. In hold style the release ends it, and so does
	// finding the key up while the mode is on, which covers a release that went unseen.
	oCInputKeyAction& mode = m_aoKeyActions[ComboMode];
	if (oStrikes(mode))
	{
		m_oFrameCalls.Add("_ToggleSpecialCombosMode");
		_ToggleSpecialCombosMode();
	}
	else if (!toggles && (mode._GetAndEat(mode.GetJustReleased()) || (m_bSpecialCombosMode && !mode.GetPressed())))
		_DisableSpecialCombosMode(mode);
}

// --- inputs counter -----------------------------------------------------------------------

void oCK7EntityCpntHeroController::ActivateInputs()
{
	m_oCalls.Add("ActivateInputs");
	// Inputs are on from a count of 1, and the event is raised only on crossing between 0 and 1.
	// After two deactivations from 1 the count is -1, and two activations are needed to restore
	// control.
	if (++m_iInputActivation == 1)
		_Raise(InputsActive, oCEntityValueUnion(true));
}

void oCK7EntityCpntHeroController::DeactivateInputs()
{
	m_oCalls.Add("DeactivateInputs");
	if (--m_iInputActivation == 0)
	{
		_Raise(InputsActive, oCEntityValueUnion(false));
		// A running potion ends with the inputs.
		_PotionDeactivate();
	}
	// Callers pair their calls; an unpaired one is a fault of theirs.
	if (m_iInputActivation < 0)
		oReportError("Tarn", "hero controller: inputs deactivated more often than activated (%d)", m_iInputActivation);
}

// --- solo and co-op -----------------------------------------------------------------------

void oCK7EntityCpntHeroController::SetCoopModeOfHeroAndPartner(bool coop)
{
	m_oCalls.Add("SetCoopModeOfHeroAndPartner", coop ? 1.f : 0.f);
	if (coop != m_bTwoPlayersMode)
		_SwitchSoloCoopOfHeroAndPartner();
}

void oCK7EntityCpntHeroController::_SwitchSoloCoopOfHeroAndPartner()
{
	// Until the delay set by the last switch is back at 0, a new request is dropped, not queued.
	if (m_iSoloCoopSwitchDelay != 0)
		return;
	// Each hero flips its own flag, so the two must agree beforehand and must always be switched
	// together.
	_SwitchSoloCoop();
	if (oCK7EntityCpntHeroController* partner = GrabPartnerHeroController(); partner && partner != this)
		partner->_SwitchSoloCoop();
}

void oCK7EntityCpntHeroController::_SwitchSoloCoop()
{
	m_iSoloCoopSwitchDelay = 2;
	// Flipped first, because the configuration below is chosen from the new mode.
	m_bTwoPlayersMode = !m_bTwoPlayersMode;
	m_bLurking = false;
	_Player2ResetTeleportParameters();
	ConfigSoloCoopInputsAndHUD();
	ApplyConfigInput();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt() && m_bPlayerMachineActive && m_bHasFirstPad)
		scene->GrabHud().SetPlayer1Brannic(!m_bIsGorvald);
}

void oCK7EntityCpntHeroController::_SwitchMainCharacter()
{
	oCK7EntityCpntHeroController* partner = GrabPartnerHeroController();
	// A computer-driven partner that is busy refuses the swap, and the player keeps the current
	// hero.
	if (m_bTwoPlayersMode || !partner || partner == this || (!partner->m_bPlayerMachineActive && partner->m_bPartnerBusy))
		return;
	m_bPartnerBusy = false;
	oSTime const time = _SceneTimeRecord();
	// The order matters: this hero gives up the first-pad flag, so its _SwitchPad returns early,
	// and the partner's call then exchanges health, gauge and bindings exactly once.
	_SwitchPad();
	SwitchToAIStateMachine(time);
	partner->_SwitchPad();
	partner->SwitchToPlayerStateMachine(time);
}

void oCK7EntityCpntHeroController::_SetFirstPadFlag(bool flag)
{
	m_bHasFirstPad = flag;
	// Both heroes give the scene the same answer: Brannic with the flag and Gorvald without it
	// both mean that player one has Brannic.
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->SetBrannicPlayer1(m_bHasFirstPad == !m_bIsGorvald);
}

void oCK7EntityCpntHeroController::_SwitchPad()
{
	_SetFirstPadFlag(!m_bHasFirstPad);
	// Only the hero gaining the flag goes on. If both did, the second exchange would undo the
	// first.
	if (!m_bHasFirstPad)
		return;
	oCK7EntityCpntHeroController* partner = GrabPartnerHeroController();
	if (partner && partner != this)
	{
		// Hit points and the gauge's fill stay with the player, not the hero.
		if (m_pHitPoint && partner->m_pHitPoint)
		{
			// Kept before the first reset overwrites them; the maximum travels with the current
			// value.
			float const mine = m_pHitPoint->GetHitPoint(), mineMax = m_pHitPoint->GetMaxHitPoint();
			m_pHitPoint->ResetHitPoint(partner->m_pHitPoint->GetHitPoint(), partner->m_pHitPoint->GetMaxHitPoint());
			partner->m_pHitPoint->ResetHitPoint(mine, mineMax);
		}
		// A share between 0 and 1, and 0 for a gauge without a maximum, which avoids dividing by
		// zero.
		auto ratio = [](oCK7EntityCpntHeroController const& c) {
			float const r = c.GetComboGaugeMax() > 0.f ? c.GetComboGauge() / c.GetComboGaugeMax() : 0.f;
			return r < 0.f ? 0.f : (r > 1.f ? 1.f : r);
		};
		// Both shares are read before either gauge is set. With 30 of 60 here and 80 of 80 there,
		// this hero ends at 60 and the partner at 40.
		float const mineRatio = ratio(*this), theirRatio = ratio(*partner);
		SetComboGauge(theirRatio * m_fComboGaugeMax);
		partner->SetComboGauge(mineRatio * partner->m_fComboGaugeMax);
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
	{
		// The frame of the player who now drives this hero (player one).
		oCK7BasicHud& hud = scene->GrabHud();
		hud.PlayFx(m_bIsGorvald ? oCK7BasicHud::SwitchHeroGorvaldFx : oCK7BasicHud::SwitchHeroBrannicFx, true);
		// One block stands for 20 points and a partial block is dropped: 100 gives 5 blocks, 90
		// gives 4.
		hud.SetComboGaugeBlocCount(true, unsigned(int(m_fComboGaugeMax)) / 20u, unsigned(int(m_fComboGaugeAutoRegenMax)) / 20u);
		hud.SetComboGauge(true, m_fComboGaugeMax > 0.f ? m_fComboGauge / m_fComboGaugeMax : 0.f);
		if (m_bIsGorvald)
			hud.UpdatePipkinPanel(true, m_fPipkinGauge);
		else
			hud.UpdatePotionPanel(true, m_uPotionPortionCount);
		hud.SetPlayer1Brannic(!m_bIsGorvald);
	}
	_UpdatePadInputsOnSwitchPads();
}

void oCK7EntityCpntHeroController::_UpdatePadInputsOnSwitchPads()
{
	oCK7EntityCpntHeroController* partner = GrabPartnerHeroController();
	if (!partner || partner == this)
		return;
	// The devices follow the players, so the configurations trade places and both heroes are bound
	// again. Both first-pad flags must already be changed, since ApplyConfigInput uses them to
	// choose between pad alone and pad with keyboard.
	int const mine = m_iInputConfig;
	m_iInputConfig = partner->m_iInputConfig;
	partner->m_iInputConfig = mine;
	ApplyConfigInput();
	partner->ApplyConfigInput();
}
