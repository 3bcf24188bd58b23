/*
 * Gathers keyboard, mouse and pad input into the key-state table once per scheduler step. Between
 * steps, the feeding methods leave event bits, typed text, double clicks and a wheel step in
 * members; StepRun turns these and the polled sources into key states, then modifiers, then key
 * action updates, so each stage reads finished results of the one before. Pad drivers are owned
 * here and swapped through the change methods, which tell the callbacks before the old driver is
 * destroyed. Key actions belong to their callers and are linked into a list, where priorities and
 * group flags decide which are held back.
 */
#include "Input/oInputModule.h"

#include "Kernel/Editor/oDocWriter.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oUnicode.h"

namespace
{
	oCTStrLiteral<char> const c_sInputsSection("Inputs");
	oCTStrLiteral<char> const c_sIgnoreJoysticks("IgnoreJoysticks");

	// "IgnoreJoysticks" as an unsigned number; missing, empty or anything
	// but digits (around blanks) reads as false.
	bool oReadIgnoreJoysticks(oCConfigFile const* file)
	{
		oCTString<char> text;
		if (file == nullptr || !file->ReadString(c_sInputsSection, c_sIgnoreJoysticks, text))
			return false;
		// Narrows the text to the range i to n without its outer blanks. " 010\r" leaves "010" and
		// reads true, while "0 1" keeps its inner blank and reads false.
		unsigned i = 0, n = text.GetLength();
		while (i < n && (text[i] == ' ' || text[i] == '\t'))
			++i;
		while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r'))
			--n;
		if (i == n)
			return false;
		// No number is built up, just whether a digit other than 0 was seen, so a long run of
		// digits cannot overflow.
		bool nonZero = false;
		for (; i < n; ++i)
		{
			if (text[i] < '0' || text[i] > '9')
				return false;
			nonZero = nonZero || text[i] != '0';
		}
		return nonZero;
	}
} // namespace

// --- key state ----------------------------------------------------------------------

void oCInputKeyState::Strike(float time)
{
	m_uFlags |= c_uPressed | c_uJustStroke;
	// The held time starts at 0 in the strike step itself; Update adds the first delta one step
	// later.
	m_fHeldTime = 0.0f;
	m_fStrikeTime = time;
}

void oCInputKeyState::Release()
{
	// The held and strike times are left alone, so the length of the press can still be read in
	// the step that reports the release.
	m_uFlags = uint8_t((m_uFlags & ~c_uPressed) | c_uJustReleased);
}

void oCInputKeyState::Update(oSTime const& time, bool allEaten)
{
	// Stroke, release and eaten last for one step: they are dropped here before the new state is
	// applied.
	m_uFlags &= uint8_t(~(c_uEaten | c_uJustStroke | c_uJustReleased));
	if (allEaten)
		m_uFlags |= c_uEaten;
	if (IsPressed())
		m_fHeldTime += time.m_fDelta;
}

void oCInputKeyState::Update(oSTime const& time, bool allEaten, bool down)
{
	// The held time is counted before the change is applied, so the releasing step still adds its
	// delta. With steps of 0.02 s, a key down in two steps and up in the third reads 0, 0.02, then
	// 0.04 together with the release.
	Update(time, allEaten);
	// No change means no new event, so a key that stays down reports its stroke once.
	if (down == IsPressed())
		return;
	if (down)
		Strike(time.m_fCurrent);
	else
		Release();
}

bool oCInputKeyState::GetEvent(oSInputKeyEventKind::EType kind) const
{
	switch (kind)
	{
	case oSInputKeyEventKind::JustStroke: return IsJustStroke() && !IsEaten();
	case oSInputKeyEventKind::JustReleased: return IsJustReleased() && !IsEaten();
	case oSInputKeyEventKind::Pressed: return IsPressed();
	}
	return false;
}

void oCInputKeyState::CopyStatusFrom(oCInputKeyState const& other)
{
	// Own flags 0x02 (enabled) and other flags 0x0C (pressed, just stroke) give 0x0E.
	m_uFlags = uint8_t((m_uFlags & c_uEnabled) | (other.m_uFlags & ~c_uEnabled));
	m_fHeldTime = other.m_fHeldTime;
	m_fStrikeTime = other.m_fStrikeTime;
}

// --- module life cycle -------------------------------------------------------------------

oCInputModule::oCInputModule() : oIScheduleStep(c_iStepPriority, oCTStrLiteral<char>("Input module"))
{
	// The hooks are plain static functions, so they look up the singleton at each call and drop
	// the event when there is no module.
	oMac::SetMouseWheelPf(&_ShellMouseWheel);
	oMac::SetPadDeviceEventPf(&_ShellPadDeviceEvent);
	m_aEvents.Reserve(8);
	m_auTypedCodepoints.Reserve(16);
}

oCInputModule::~oCInputModule()
{
	// RemoveKeyAction unlinks the action, so the first one is fetched anew each time until the
	// list is empty. The actions themselves are not deleted.
	while (oCInputKeyAction* action = m_lKeyActions.GetFirst())
		RemoveKeyAction(*action);
	if (GetScheduler() != nullptr)
		GetScheduler()->RemoveStep(*this);
	m_aKeyBindingCbs.Clear();
	m_auTypedCodepoints.Clear();
	m_sTypedText.Clear();
	m_aTouchStatuses.Clear();
	// After TerminateModule both pointers are already null and the deletes do nothing.
	delete m_pPadDriver;
	m_pPadDriver = nullptr;
	delete m_pSecondPadDriver;
	m_pSecondPadDriver = nullptr;
	// Another module may have taken the shell's hooks since.
	if (GetSingleton() == this)
	{
		oMac::SetMouseWheelPf(nullptr);
		oMac::SetPadDeviceEventPf(nullptr);
	}
}

void oCInputModule::_ShellMouseWheel(int step)
{
	if (oCInputModule* input = GetSingleton())
		input->_SetMouseWheel(step);
}

void oCInputModule::_ShellPadDeviceEvent(void* event)
{
	if (oCInputModule* input = GetSingleton())
		input->_HandlePadDeviceEvent(event);
}

void oCInputModule::InitializeModule()
{
	// With all bits set, an action with at least one group flag is active. One whose flags are 0
	// matches nothing and stays inactive.
	m_uActiveFlags = 0xFFFFFFFFu;
	m_fLastStepTime = 0.0f;
	m_fLastMouseMoveTime = 0.0f;
	m_fTimeSinceMouseMove = 0.0f;
	// Has to be read before RefreshPadDriver, which asks GetPadsDisabled whether it may create a
	// driver.
	m_bIgnoreJoysticks = oReadIgnoreJoysticks(GetConfigFile());
	m_oFirstPadState.Reset();
	ReconfigureKeysActivation();
	// A pad connected before the module started is picked up now.
	RefreshPadDriver();
	SetPriority(c_iStepPriority);
	// The step is added just when no scheduler holds it, so initializing again does not add it
	// twice.
	if (GetScheduler() == nullptr)
		oCMainScheduler::GetInstance().AddStep(*this);
}

void oCInputModule::ConfigFileModified()
{
	bool const ignore = oReadIgnoreJoysticks(GetConfigFile());
	if (ignore == m_bIgnoreJoysticks)
		return;
	m_bIgnoreJoysticks = ignore;
	// The driver comes first because key activation depends on whether a first pad is installed.
	RefreshPadDriver();
	ReconfigureKeysActivation();
}

void oCInputModule::TerminateModule()
{
	// Key actions stay registered here; the destructor takes them out.
	m_aEvents.Clear();
	m_uStepEvents = 0;
	if (GetScheduler() != nullptr)
		GetScheduler()->RemoveStep(*this);
	// Destroyed without telling anyone: the module is going away.
	if (m_pPadDriver != nullptr)
		m_pPadDriver->Terminate();
	delete m_pPadDriver;
	m_pPadDriver = nullptr;
	m_oFirstPadState.Reset();
	if (m_pSecondPadDriver != nullptr)
		m_pSecondPadDriver->Terminate();
	delete m_pSecondPadDriver;
	m_pSecondPadDriver = nullptr;
	m_oSecondPadState.Reset();
	m_aPadChangeCbs.Clear();
}

// --- the frame's refresh -------------------------------------------------------------------

void oCInputModule::_UpdateKeys(oSTime const& time, bool focus)
{
	bool const eaten = m_bAllKeysEaten;
	if (!focus)
	{
		// Nothing may stay pressed without the focus: every key is released,
		// each updated once.
		for (unsigned key = 0; key < c_uKeyCount; ++key)
		{
			// Pad keys are updated even when disabled, so that one whose pad has gone does not
			// stay pressed. A key that was down reports its release in the first step without
			// focus.
			if (m_aKeyStates[key].IsEnabled() || (key >= 94 && key <= 261))
				m_aKeyStates[key].Update(time, eaten, false);
			// A key held when the focus went must not come back pressed with it.
			m_auEvents[key] = 0;
		}
		// Mouse idle time, pads and axis actions are not advanced without focus.
		return;
	}
	m_fTimeSinceMouseMove += time.m_fDelta;
	for (unsigned key = 1; key <= 89; ++key)
	{
		// The double-click keys are set further down from the event list.
		if (key == 87 || key == 88)
			continue;
		uint32_t const code = oSInputKey::ToMac(oSInputKey::EType(key));
		bool down = false;
		if (code == oSInputKey::c_uNoCode)
			down = false;
		else if (code == oSInputKey::c_uEventCode)
			down = _TakeKeyEvents(key);
		else
		{
			// The shell's key-down table; key events given to the module by
			// other callers count as well.
			bool const fromEvents = _TakeKeyEvents(key);
			// The events are taken beforehand, outside the ||, so that they are consumed even when
			// the table already says down. Otherwise a stale byte could press the key again later.
			down = _IsScancodeDown(code) || fromEvents;
		}
		m_aKeyStates[key].Update(time, eaten, down);
	}
	unsigned const buttons = oMac::PressedMouseButtons();
	for (unsigned key = 90; key <= 91; ++key)
	{
		// The shell's button mask, or button events where a caller reports them.
		bool const fromEvents = _TakeKeyEvents(key);
		// Key 90 tests bit 3 (0x08) and key 91 bit 4 (0x10).
		bool const down = (buttons & (1u << (key == 90 ? 3 : 4))) != 0 || fromEvents;
		m_aKeyStates[key].Update(time, eaten, down);
	}
	// The list holds the events that came in since the last step, so a double click presses its
	// key for one step, and several of a kind count once.
	bool doubleLeft = false, doubleRight = false;
	for (oCInputEvent const& e : m_aEvents)
	{
		doubleLeft = doubleLeft || e.m_eKind == oCInputEvent::LeftDoubleClick;
		doubleRight = doubleRight || e.m_eKind == oCInputEvent::RightDoubleClick;
	}
	m_aKeyStates[87].Update(time, eaten, doubleLeft);
	m_aKeyStates[88].Update(time, eaten, doubleRight);
	// StepRun zeroes the wheel at its end, so a wheel key goes up in the next step unless another
	// scroll comes in.
	m_aKeyStates[92].Update(time, eaten, m_iMouseWheel > 0);
	m_aKeyStates[93].Update(time, eaten, m_iMouseWheel < 0);
	if (m_pPadDriver != nullptr)
		_UpdatePadState(m_oFirstPadState, m_bPadVibration);
	else
		m_oFirstPadState.Reset();
	_UpdateSecondPadState();
	// Rebuilt from nothing each step, after both pads have been read; otherwise a button released
	// on both pads would remain in the merged state.
	m_oUnionPadState.Reset();
	m_oUnionPadState.MergeWith(m_oFirstPadState);
	m_oUnionPadState.MergeWith(m_oSecondPadState);
	// Each call is given the first key of its block, so the table must keep the keys of a pad
	// block together and in button order.
	m_oFirstPadState.UpdateKeys(&m_aKeyStates[oSInputKey::FirstPadButton0], time, eaten);
	m_oSecondPadState.UpdateKeys(&m_aKeyStates[oSInputKey::ToolPadButton0], time, eaten);
	m_oUnionPadState.UpdateKeys(&m_aKeyStates[oSInputKey::UnionPadButton0], time, eaten);
	// Axis actions run last and so see this step's keys and pads.
	for (unsigned i = 0; i < m_uAxisActionCount; ++i)
		m_pAxisActions[i].Update(time, *this);
}

bool oCInputModule::_ReadPad(oIInputPadDriver& driver, oCInputPadState& state, bool vibration)
{
	// Without vibration the driver never sees a request, while the game
	// still reads its own.
	oCInputVibrationState saved[2];
	if (!vibration)
		for (unsigned i = 0; i < 2; ++i)
		{
			saved[i].Copy(state.m_aVibrations[i]);
			state.m_aVibrations[i].Clear();
		}
	bool const ok = driver.UpdateState(state);
	if (!vibration)
		for (unsigned i = 0; i < 2; ++i)
			state.m_aVibrations[i].Copy(saved[i]);
	return ok;
}

void oCInputModule::_UpdatePadState(oCInputPadState& state, bool vibration)
{
	// A failed read means the pad is gone. A replacement has to deliver a state before it is
	// installed, so the callbacks do not hear of one that fails.
	if (_ReadPad(*m_pPadDriver, state, vibration))
	{
		state.m_pDriver = m_pPadDriver;
		return;
	}
	// The pad is gone: another one (not the second pad) takes its place
	// within this step, or none.
	state.m_pDriver = nullptr;
	oIInputPadDriver const* const exclusions[2] = {m_pPadDriver, m_pSecondPadDriver};
	// The count leaves out the second entry when it is null. The lost pad is excluded too, so that
	// it is not picked again.
	oIInputPadDriver* next = GetPadsDisabled() ? nullptr : oIInputPadDriver::CreatePadDriver(exclusions, m_pSecondPadDriver ? 2 : 1);
	if (next != nullptr && next->UpdateState(state))
	{
		// Set before the callbacks run, so they find the state already tied to its new driver.
		state.m_pDriver = next;
		_ChangePadDriver(next);
		return;
	}
	delete next;
	state.Reset();
	// If the second pad moves up here, its state is first read as the first pad's in the next
	// step; for the rest of this one the first pad is at rest.
	_ReplaceFirstPadDriver(nullptr);
}

void oCInputModule::_UpdateSecondPadState()
{
	if (m_pSecondPadDriver == nullptr)
	{
		m_oSecondPadState.Reset();
		return;
	}
	if (_ReadPad(*m_pSecondPadDriver, m_oSecondPadState, m_bPadVibration))
	{
		m_oSecondPadState.m_pDriver = m_pSecondPadDriver;
		return;
	}
	// Gone: the second place stays empty until a pad is connected.
	m_oSecondPadState.Reset();
	_ChangeSecondPadDriver(nullptr);
}

void oCInputModule::RefreshPadDriver()
{
	if (GetPadsDisabled())
	{
		// The second pad goes first, and both go through the plain change methods:
		// _ReplaceFirstPadDriver would move the second one up instead of removing it.
		if (m_pSecondPadDriver != nullptr)
			_ChangeSecondPadDriver(nullptr);
		if (m_pPadDriver != nullptr)
			_ChangePadDriver(nullptr);
		return;
	}
	// The second pad comes from the device events only (SDL announces
	// every connected pad at start-up too).
	if (m_pPadDriver == nullptr)
		if (oIInputPadDriver* driver = oIInputPadDriver::CreatePadDriver(nullptr, 0))
			_ChangePadDriver(driver);
}

// The order matters: the new driver is in place and key activation is up to date when the
// callbacks run, and the old driver is still alive for them. It is terminated and deleted after
// that, so a callback must not keep the old pointer.
void oCInputModule::_ChangePadDriver(oIInputPadDriver* driver)
{
	oIInputPadDriver* const previous = m_pPadDriver;
	// Passing the installed driver again must do nothing, or it would be deleted while still in
	// use.
	if (driver == previous)
		return;
	m_pPadDriver = driver;
	if (driver == nullptr)
		m_oFirstPadState.Reset();
	ReconfigureKeysActivation();
	_TellPadChange(oSInputPadChange{previous, driver, -1});
	if (previous != nullptr)
		previous->Terminate();
	delete previous;
}

void oCInputModule::_ChangeSecondPadDriver(oIInputPadDriver* driver)
{
	oIInputPadDriver* const previous = m_pSecondPadDriver;
	if (driver == previous)
		return;
	// Key activation is not recomputed, as it depends on the first pad alone.
	m_pSecondPadDriver = driver;
	if (driver == nullptr)
		m_oSecondPadState.Reset();
	_TellPadChange(oSInputPadChange{previous, driver, 1});
	if (previous != nullptr)
		previous->Terminate();
	delete previous;
}

void oCInputModule::_ReplaceFirstPadDriver(oIInputPadDriver* driver)
{
	if (driver != nullptr || m_pSecondPadDriver == nullptr)
	{
		_ChangePadDriver(driver);
		return;
	}
	// No other pad: the second one is the first now, as the only pad left.
	oIInputPadDriver* const second = m_pSecondPadDriver;
	// The second place is emptied before the driver moves, so that it never has two owners. When B
	// takes over from A, the callbacks hear B to null for pad 1, then A to B for pad -1, and A
	// alone is destroyed.
	m_pSecondPadDriver = nullptr;
	m_oSecondPadState.Reset();
	_TellPadChange(oSInputPadChange{second, nullptr, 1});
	_ChangePadDriver(second);
}

void oCInputModule::_TellPadChange(oSInputPadChange const& change)
{
	// A callback may take itself out while it runs.
	for (unsigned i = 0; i < m_aPadChangeCbs.GetLength(); ++i)
	{
		// A copy, because the array may shift or shrink during the call.
		oTPadChangeCb const call = m_aPadChangeCbs[i];
		call.Call(change);
		// If another call now sits at this index, the index is stepped back so that it is not
		// skipped. At 0 the unsigned index wraps round and the loop's increment brings it back to
		// 0.
		if (i < m_aPadChangeCbs.GetLength() && m_aPadChangeCbs[i] != call)
			--i;
	}
}

bool oCInputModule::_TakeKeyEvents(unsigned key)
{
	// Down (1) returns true and leaves held (2), which repeats true each step. An up on top of it
	// (2 + 4 = 6) returns false and leaves 0. Down and up together (5) return true once and leave
	// 0.
	uint8_t const b = m_auEvents[key];
	bool const held = (b & (c_uEventDown | c_uEventHeld)) != 0 && (b & c_uEventUp) == 0;
	m_auEvents[key] = held ? c_uEventHeld : 0;
	// Pressed and released within one frame: down for exactly this one.
	return ((b & c_uEventDown) != 0 && (b & c_uEventUp) != 0) || held;
}

void oCInputModule::StepRun(oSTime const& time)
{
	// The events the last step saw were read by the rest of that frame (the
	// UI runs after this step); those that came in since belong to this one.
	m_aEvents.RemoveN(0, m_uStepEvents < m_aEvents.GetLength() ? m_uStepEvents : m_aEvents.GetLength());
	m_fLastStepTime = time.m_fCurrent;
	_UpdateKeys(time, oPlatform::HasFocus());
	// Taken from the states just refreshed and before the actions run. Without focus all three are
	// false.
	m_oModifiers = oCInputKeyModifierFlags(m_aKeyStates[oSInputKey::Shift].IsPressed(), m_aKeyStates[oSInputKey::Ctrl].IsPressed(),
		m_aKeyStates[oSInputKey::Alt].IsPressed());
	// An action may take itself or another out of the module from its callback.
	for (oCInputKeyAction* action = m_lKeyActions.GetFirst(); action != nullptr;)
	{
		// The next action is fetched before the call, which may unlink this one. If the next one
		// has itself left the list, the walk ends for this step. It is still read for that check,
		// so a removed action has to outlive the callback.
		oCInputKeyAction* const next = action->GetNext();
		action->Update(time, *this);
		action = next != nullptr && next->GetList() == &m_lKeyActions ? next : nullptr;
	}
	// Cleared after the actions, so that their callbacks can still read the wheel.
	m_iMouseWheel = 0;
	// Marks which events the next step drops. With 2 seen here and 1 added afterwards, 2 are
	// removed and the new one is kept.
	m_uStepEvents = m_aEvents.GetLength();
	m_bAllKeysEaten = false;
}

void oCInputModule::ReconfigureKeysActivation()
{
	bool const pad = HasPad();
	for (unsigned key = 0; key < c_uKeyCount; ++key)
	{
		oSInputKey::EType const k = oSInputKey::EType(key);
		bool enabled = false;
		// Polled and event-driven keys are on whatever the pad situation; the pad keys follow the
		// first pad.
		if (oSInputKey::ToMac(k) != oSInputKey::c_uNoCode)
			enabled = true;
		else if (oSInputKey::IsPadButton(k))
			enabled = pad;
		else
			enabled = oSInputKey::IsMouseWheel(k) || (oSInputKey::IsPadAxis(k) && pad) || key == 85 || key == 86 || key == 89 || key == 90 ||
					  key == 91;
		// Changes the enabled bit alone: a pressed key stays pressed until its next update.
		m_aKeyStates[key].SetEnabled(enabled);
	}
}

// --- fed from outside --------------------------------------------------------------------------

void oCInputModule::_SetKeyDown(oSInputKey::EType key)
{
	if (key < c_uKeyCount)
		m_auEvents[key] |= c_uEventDown;
}

void oCInputModule::_SetKeyUp(oSInputKey::EType key)
{
	if (key < c_uKeyCount)
		m_auEvents[key] |= c_uEventUp;
}

void oCInputModule::_AddTypedCodepoint(unsigned codepoint)
{
	// UTF-8 rather than the low byte, which turned 'é' and '€' into other
	// characters or half sequences.
	(void)oSUnicode::EncodeToUtf8(m_sTypedText, codepoint);
	// StepRun does not empty either buffer; they grow until a reader clears them, each on its own.
	m_auTypedCodepoints.AddCopy(codepoint);
}

void oCInputModule::AddEvent(oCInputEvent::EType kind)
{
	m_aEvents.Add().m_eKind = kind;
}

void oCInputModule::_UpdateMousePosState(oCVec2 const& position, oCVec2 const& windowSize)
{
	// While fixed, each call measures from the origin, so the given position acts as a movement:
	// (3, -2) gives a delta of (3, -2) every time it is passed.
	if (m_bFixMousePosition && oPlatform::HasFocus())
		m_oMousePos.m_v2Position = oCVec2(0.0f, 0.0f);
	m_oMousePos.m_v2WindowSize = windowSize;
	bool const moved = position.m_fX != m_oMousePos.m_v2Position.m_fX || position.m_fY != m_oMousePos.m_v2Position.m_fY;
	if (moved)
	{
		m_oMousePos.m_v2Delta =
			oCVec2(position.m_fX - m_oMousePos.m_v2Position.m_fX, position.m_fY - m_oMousePos.m_v2Position.m_fY);
		m_oMousePos.m_v2Position = position;
	}
	else
		m_oMousePos.m_v2Delta = oCVec2(0.0f, 0.0f);
	// A zero size gives no relative position rather than infinities.
	float const w = windowSize.m_fX, h = windowSize.m_fY;
	// Position (960, 270) in a 1920 by 1080 window gives (0.5, 0.25).
	m_oMousePos.m_v2RelPosition = oCVec2(w != 0.0f ? m_oMousePos.m_v2Position.m_fX / w : 0.0f, h != 0.0f ? m_oMousePos.m_v2Position.m_fY / h : 0.0f);
	m_oMousePos.m_v2RelDelta = oCVec2(w != 0.0f ? m_oMousePos.m_v2Delta.m_fX / w : 0.0f, h != 0.0f ? m_oMousePos.m_v2Delta.m_fY / h : 0.0f);
	if (moved)
	{
		// Stamped with the time of the last step, as no time is passed in; the idle time restarts
		// and grows in _UpdateKeys.
		m_fLastMouseMoveTime = m_fLastStepTime;
		m_fTimeSinceMouseMove = 0.0f;
	}
}

// Null when no touch has the id. The pointer leads into the array and holds until that changes.
oSInputTouchStatus const* oCInputModule::FindTouchStatusById(uint32_t id) const
{
	for (oSInputTouchStatus const& t : m_aTouchStatuses)
		if (t.m_uId == id)
			return &t;
	return nullptr;
}

void oCInputModule::SetFixMousePosition(bool fix)
{
	if (fix == m_bFixMousePosition)
		return;
	m_bFixMousePosition = fix;
	oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::EType(fix ? 1 : 0));
}

// --- queries -------------------------------------------------------------------------------------

void oCInputModule::SetKeyStateEatenThisFrame(oSInputKey::EType key)
{
	if (key < c_uKeyCount)
		m_aKeyStates[key].SetEaten();
}

bool oCInputModule::_AnyPressed(unsigned first, unsigned last) const
{
	// Both ends are included.
	for (unsigned key = first; key <= last; ++key)
		if (m_aKeyStates[key].IsEnabled() && m_aKeyStates[key].IsPressed())
			return true;
	return false;
}

bool oCInputModule::_AnyStruck(unsigned first, unsigned last) const
{
	for (unsigned key = first; key <= last; ++key)
		if (m_aKeyStates[key].IsEnabled() && m_aKeyStates[key].IsJustStroke())
			return true;
	return false;
}

void oCInputModule::SetPadsDisabledByExternal(bool disabled)
{
	if (disabled == m_bPadsDisabledByExternal)
		return;
	m_bPadsDisabledByExternal = disabled;
	RefreshPadDriver();
}

oCVec2 oCInputModule::GetDefaultVirtualStickPosition() const
{
	auto const held = [this](unsigned padButton, oSInputKey::EType key) {
		return m_aKeyStates[oSInputKey::FirstPadButton0 + padButton].IsPressed() || m_aKeyStates[key].IsPressed();
	};
	// Digital input overrides the analogue value per axis, and left and up win over their
	// opposites. A stick at (0.3, 0.6) with right and up held gives (1, -1); up is negative.
	oCVec2 stick = m_oFirstPadState.m_oLeftStick.GetPosition();
	if (held(14, oSInputKey::Left))
		stick.m_fX = -1.0f;
	else if (held(15, oSInputKey::Right))
		stick.m_fX = 1.0f;
	if (held(12, oSInputKey::Up))
		stick.m_fY = -1.0f;
	else if (held(13, oSInputKey::Down))
		stick.m_fY = 1.0f;
	return stick;
}

void oCInputModule::RemovePadChangeCb(oTPadChangeCb const& call)
{
	unsigned index = 0;
	if (m_aPadChangeCbs.Find(call, &index))
		m_aPadChangeCbs.Remove(index);
}

void oCInputModule::UnregisterKeyBindingModifiedNotification(oTKeyBindingCb const& call)
{
	unsigned index = 0;
	if (m_aKeyBindingCbs.Find(call, &index))
		m_aKeyBindingCbs.Remove(index);
}

void oCInputModule::NotifyKeyBindingModified(oSInputKey::EType* keys)
{
	// The calls are made on the stored elements, without the copy and index correction of
	// _TellPadChange, so a callback must not change this array.
	for (unsigned i = 0; i < m_aKeyBindingCbs.GetLength(); ++i)
		m_aKeyBindingCbs[i].Call(keys);
}

// --- key actions ---------------------------------------------------------------------------------

void oCInputModule::AddKeyAction(oCInputKeyAction& action)
{
	// An action that is already linked is left as it is, so adding it twice has no effect.
	if (action.IsInList())
		return;
	if (action.m_uPriority > m_uHighestPriority)
		m_uHighestPriority = action.m_uPriority;
	m_lKeyActions.InsertFirst(&action);
	action.Start(*this);
	// Masking is settled in both directions: the newcomer may be held back by an action already
	// there, or hold that one back itself.
	for (oCInputKeyAction* q : m_lKeyActions)
	{
		if (q->ShouldDisable(action))
			action.m_bDisabledByPriority = true;
		else if (action.ShouldDisable(*q))
			q->m_bDisabledByPriority = true;
	}
	// Flags 0x2 against active flags 0x5 share no bit, so the action starts inactive.
	action.m_bInactiveByFlags = (action.m_uFlags & m_uActiveFlags) == 0;
}

void oCInputModule::RemoveKeyAction(oCInputKeyAction& action)
{
	// An action that is not in this module's list is ignored, so a second removal does nothing.
	if (action.GetList() != &m_lKeyActions)
		return;
	// Done while the action still has its priority and values, which decide whom it was masking.
	if (action.m_bDisableLowerPriorities)
		_UndoMasking(action);
	action.m_bDisabledByPriority = false;
	action.Stop();
	m_lKeyActions.Remove(&action);
	// A new search is needed just when the top priority leaves; an empty list gives 0.
	if (action.m_uPriority == m_uHighestPriority)
	{
		m_uHighestPriority = 0;
		for (oCInputKeyAction* q : m_lKeyActions)
			if (q->m_uPriority > m_uHighestPriority)
				m_uHighestPriority = q->m_uPriority;
	}
}

void oCInputModule::_ApplyMasking(oCInputKeyAction& action)
{
	// The priority must be strictly lower, so actions of equal priority sharing a key do not mask
	// each other.
	for (oCInputKeyAction* q : m_lKeyActions)
		if (q != &action && q->m_uPriority < action.m_uPriority && action.HasCommonValue(*q))
			q->m_bDisabledByPriority = true;
}

void oCInputModule::_UndoMasking(oCInputKeyAction& action)
{
	// A mark that another registered action still justifies stays: clearing
	// it would let a masked action fire under a higher one that still holds.
	for (oCInputKeyAction* q : m_lKeyActions)
	{
		if (q == &action || !q->m_bDisabledByPriority || !action.ShouldDisable(*q))
			continue;
		// With priorities 3, 2 and 1 on one key, removing 3 frees 2, but 1 stays masked if 2
		// disables it as well.
		bool stillMasked = false;
		for (oCInputKeyAction const* r : m_lKeyActions)
			stillMasked = stillMasked || (r != &action && r != q && r->ShouldDisable(*q));
		q->m_bDisabledByPriority = stillMasked;
	}
}

void oCInputModule::SetKeyActionActiveFlags(unsigned flags)
{
	if (flags == m_uActiveFlags)
		return;
	m_uActiveFlags = flags;
	// Every registered action is judged again, since one bit may have gone while another came.
	for (oCInputKeyAction* q : m_lKeyActions)
		q->m_bInactiveByFlags = (q->m_uFlags & flags) == 0;
}

void oCInputModule::SetKeyActionSingleActiveFlag(unsigned flag, bool on)
{
	// Active flags 0x5 with flag 0x4 switched off become 0x1.
	SetKeyActionActiveFlags(on ? (m_uActiveFlags | flag) : (m_uActiveFlags & ~flag));
}

void oCInputModule::SetKeyActionEatenThisFrame(oCInputKeyAction& action)
{
	// Marks actions, not key states: the action itself and the others using one of its keys. Code
	// that polls the keys directly still sees them.
	action.m_bEatenThisFrame = true;
	for (unsigned i = 0; i < oCInputKeyAction::c_uValueCount; ++i)
	{
		oSInputKey::EType const key = action.m_aValues[i].GetKey();
		// None marks an unused slot; taken as a key, it could match unused slots of unrelated
		// actions.
		if (key == oSInputKey::None)
			continue;
		for (oCInputKeyAction* q : m_lKeyActions)
			if (q != &action && q->UsesKey(key))
				q->m_bEatenThisFrame = true;
	}
}

void oCInputModule::BuildAllKeyActionsHelp(oIDocWriter& writer) const
{
	// Actions are inserted at the front of the list, so the category of the latest one added comes
	// first.
	oCTVector<oCTString<char>> categories;
	for (oCInputKeyAction const* action : m_lKeyActions)
	{
		bool known = false;
		for (oCTString<char> const& c : categories)
			known = known || c == action->GetCategory();
		if (!known)
			categories.AddCopy(action->GetCategory());
	}
	for (oCTString<char> const& category : categories)
	{
		if (category == "GameObject specific")
			continue;
		writer.H1(category.IsEmpty() ? oCTStr<char>("Others") : oCTStr<char>(category));
		writer.ArrayBegin(oCTStrLiteral<char>("Action"), oCTStrLiteral<char>("Keys"));
		for (oCInputKeyAction const* action : m_lKeyActions)
		{
			if (action->GetCategory() != category)
				continue;
			// Stays empty when the first value has no valid key; the action still gets its line.
			oCTString<char> keys;
			if (action->GetValue(0).HasValidKey())
				action->GetValue(0).AddFormat(keys);
			writer.ArrayLine(action->GetName(), keys);
		}
		writer.ArrayEnd();
	}
}

// --- cheats ----------------------------------------------------------------------------------------

void oCInputModule::_SetCheatsActive(bool active)
{
	if (active == m_bCheatsActive)
		return;
	// Set before the signal, so listeners that ask the module read the new value.
	m_bCheatsActive = active;
	m_oCheatsSignal.Call(*this);
}

void _oInputSetCheatsactive(bool active)
{
	// Without a module the request is dropped, not kept for later.
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->_SetCheatsActive(active);
}
