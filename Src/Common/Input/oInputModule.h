#pragma once
// oCInputModule: the engine module that turns keyboard, mouse and pad input
// into one table of 263 key states (indexed by oSInputKey::EType), refreshed
// once per frame by its main-scheduler step (priority 200). Everything above
// polls that table: key actions are evaluated in the same step, the window UI
// is fed from it by the engine's UI update.
//
// The window layer feeds it between two steps, with its platform events
// (_HandlePlatformEvent) or through setters:
//
//     oCInputModule& input = *oCInputModule::GetSingleton();
//     input._SetKeyDown(oSInputKey::MouseButtonLeft);  // a button event
//     input._AddTypedCodepoint('a');                    // typed text
//     input._SetMouseWheel(1);                          // a scroll up
//     ...
//     input.StepRun(time);   // states, modifiers, key actions; wheel cleared
//     if (input.GetKeyState(oSInputKey::MouseButtonLeft).IsJustStroke()) ...
//
// A key pressed and released between two steps is down for exactly one step.
// Keys with a platform scancode are polled from the shell's key-down table
// (oMac::IsScancodeDown); mouse buttons 4 and 5 from oMac::PressedMouseButtons.
// Without the application's focus every enabled key is released. The first
// pad comes from the installed pad driver (one at a time; the shell's pump
// hands controller arrivals and removals to _HandlePadDeviceEvent); without
// one the pad keys are disabled and up. Main thread only.

#include <cstdint>

#include "EngineModule/oIEngineModule.h"
#include "Input/oInputKey.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputPad.h"
#include "Kernel/Runtime/oCall.h"
#include "Threading/oScheduler.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCInputKeyState
{
public:
	static constexpr uint8_t c_uEaten = 0x01;
	static constexpr uint8_t c_uEnabled = 0x02;
	static constexpr uint8_t c_uPressed = 0x04;
	static constexpr uint8_t c_uJustStroke = 0x08;
	static constexpr uint8_t c_uJustReleased = 0x10;

	uint8_t GetFlags() const { return m_uFlags; }
	bool IsEaten() const { return (m_uFlags & c_uEaten) != 0; }
	bool IsEnabled() const { return (m_uFlags & c_uEnabled) != 0; }
	bool IsPressed() const { return (m_uFlags & c_uPressed) != 0; }
	bool IsJustStroke() const { return (m_uFlags & c_uJustStroke) != 0; }
	bool IsJustReleased() const { return (m_uFlags & c_uJustReleased) != 0; }
	float GetHeldTime() const { return m_fHeldTime; }
	float GetStrikeTime() const { return m_fStrikeTime; }

	void SetEnabled(bool enabled) { _Set(c_uEnabled, enabled); }
	void SetEaten() { m_uFlags |= c_uEaten; }
	void Strike(float time);
	void Release();
	// Clears the frame's events (eaten only when allEaten), then counts the
	// held time.
	void Update(oSTime const& time, bool allEaten);
	void Update(oSTime const& time, bool allEaten, bool down);
	// Stroke and release read false while eaten; pressed does not look at it.
	bool GetEvent(oSInputKeyEventKind::EType kind) const;
	// Everything but the enabled bit.
	void CopyStatusFrom(oCInputKeyState const& other);

private:
	void _Set(uint8_t bit, bool on) { m_uFlags = uint8_t(on ? (m_uFlags | bit) : (m_uFlags & ~bit)); }

	uint8_t m_uFlags = c_uEnabled;
	float m_fHeldTime = -1.0f;
	float m_fStrikeTime = -1.0f;
};

// Window pixels: position, its change at the last update, both divided by the
// window size, and the size.
struct oCInputMousePosState
{
	oCVec2 m_v2Position;
	oCVec2 m_v2Delta;
	oCVec2 m_v2RelPosition;
	oCVec2 m_v2RelDelta;
	oCVec2 m_v2WindowSize;
};

class oCInputEvent
{
public:
	enum EType : uint32_t
	{
		LeftDoubleClick = 0,
		RightDoubleClick = 1,
	};
	EType m_eKind = LeftDoubleClick;
};

class oIDocWriter;

// One touch of a touch screen; nothing fills them on this platform.
struct oSInputTouchStatus
{
	uint32_t m_uId = 0;
};
struct oSInputPadChange
{
	oIInputPadDriver* m_pOld = nullptr;
	oIInputPadDriver* m_pNew = nullptr;
	int m_iPad = -1; // -1: the first pad, 1: the second
};

class oCInputModule : public oIEngineModule, public oIScheduleStep, public oCTSingleton<oCInputModule>
{
public:
	static constexpr unsigned int c_uClassId = 0x014D7CC0;
	static constexpr int c_iStepPriority = 200;
	static constexpr unsigned c_uKeyCount = oSInputKey::Count;
	// Event bytes of event-driven keys.
	static constexpr uint8_t c_uEventDown = 0x01;
	static constexpr uint8_t c_uEventHeld = 0x02;
	static constexpr uint8_t c_uEventUp = 0x04;
	typedef oCTCall1<oSInputPadChange const&> oTPadChangeCb;
	typedef oCTCall1<oSInputKey::EType*> oTKeyBindingCb;

	oCInputModule();
	~oCInputModule() override;

	// --- engine module ------------------------------------------------------------
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Input module"); }
	void InitializeModule() override;
	void ConfigFileModified() override;
	void TerminateModule() override;
	// The frame's refresh: key states, modifiers, key actions.
	void StepRun(oSTime const& time) override;

	// --- fed by the window layer and the engine -------------------------------------
	void _SetKeyDown(oSInputKey::EType key);
	void _SetKeyUp(oSInputKey::EType key);
	// The code point goes to the typed text as UTF-8 (nothing for one that is
	// no Unicode scalar value) and to the code points as it is.
	void _AddTypedCodepoint(unsigned codepoint);
	// +1 up, -1 down, 0 none for the current frame.
	void _SetMouseWheel(int step) { m_iMouseWheel = step; }
	int GetMouseWheel() const { return m_iMouseWheel; }
	void _UpdateMousePosState(oCVec2 const& position, oCVec2 const& windowSize);
	void AddEvent(oCInputEvent::EType kind);
	oCTVector<oCInputEvent> const& GetInputEvents() const { return m_aEvents; }
	// The key's SDL scancode, or c_uEventCode / c_uNoCode.
	static uint32_t ConvertOInputToPlaform(oSInputKey::EType key) { return oSInputKey::ToMac(key); }
	// One platform event (an SDL_Event*) from the window layer: button and key
	// events (auto-repeats dropped), double clicks (AddEvent) and typed text.
	// False when it meant nothing to the input module.
	bool _HandlePlatformEvent(void const* event);
	// A controller arrival or removal (an SDL_Event*) from the shell's pump:
	// an arrival is installed when no pad is; the installed pad's removal
	// looks for another connected one.
	void _HandlePadDeviceEvent(void const* event);

	// --- key states -------------------------------------------------------------------
	// A key outside the table reads as None.
	oCInputKeyState const& GetKeyState(oSInputKey::EType key) const { return m_aKeyStates[key < c_uKeyCount ? unsigned(key) : 0u]; }
	oSInputKey::EType GetKey(oCInputKeyState const& state) const { return oSInputKey::EType(&state - m_aKeyStates); }
	oCInputKeyModifierFlags GetCurrentKeyModifier() const { return m_oModifiers; }
	void SetKeyStateEatenThisFrame(oSInputKey::EType key);
	// Sets the enabled bit of every key from the pad situation.
	void ReconfigureKeysActivation();
	// Some key of the range is enabled and pressed (the flags have no effect).
	bool HasAnyKeyboardKeyPressed(bool = false) const { return _AnyPressed(1, 84); }
	bool HasAnyMouseButtonPressed(bool = false) const { return _AnyPressed(85, 93); }
	bool HasAnyFirstPadButtonPressed(bool narrow) const { return _AnyPressed(94, narrow ? 103 : 117); }
	bool HasAnyUnionPadButtonPressed(bool narrow) const { return _AnyPressed(142, narrow ? 151 : 165); }
	bool HasAnyKeyPressed(bool narrow, bool = false) const
	{
		return HasAnyKeyboardKeyPressed() || HasAnyMouseButtonPressed() || HasAnyUnionPadButtonPressed(narrow);
	}
	// Some key of the range is enabled and went down in the last step (held
	// keys do not count).
	bool HasAnyKeyboardKeyStruck() const { return _AnyStruck(1, 84); }
	bool HasAnyMouseButtonStruck() const { return _AnyStruck(85, 93); }

	// --- typed text ---------------------------------------------------------------------
	bool HasCharactersPressed() const { return m_sTypedText.IsNotEmpty(); }
	void GetCharactersPressed(oCTString<char>& out) const { out = m_sTypedText; }
	// Empties the typed text; the code points stay.
	void ClearCharactersPressed() { m_sTypedText.Clear(); }
	oCTVector<unsigned> const& GetTypedCodepoints() const { return m_auTypedCodepoints; }
	void ClearTypedCodepoints() { m_auTypedCodepoints.Clear(); }
	bool HasKeyboard() const { return true; }
	bool IsAzertyKeyboard() const { return false; }

	// --- mouse --------------------------------------------------------------------------
	oCInputMousePosState const& GetMousePosState() const { return m_oMousePos; }
	oSInputTouchStatus const* FindTouchStatusById(uint32_t id) const;
	// Holds the mouse at (0, 0); the cursor mode is 1 while held, 0 otherwise.
	void SetFixMousePosition(bool fix);
	bool GetFixMousePosition() const { return m_bFixMousePosition; }
	float GetTimeSinceLastMouseMove() const { return m_fTimeSinceMouseMove; }

	// --- pads ---------------------------------------------------------------------------
	bool HasPad() const { return m_pPadDriver != nullptr; }
	oIInputPadDriver* GetPadDriver() const { return m_pPadDriver; }
	// Disabled: no driver; enabled without one: asks the creators.
	void RefreshPadDriver();
	// Installs the driver (owned from now on; null for none), recomputes key
	// activation, tells the pad-change callbacks, then destroys the old one.
	void _ChangePadDriver(oIInputPadDriver* driver);
	bool GetPadsDisabled() const { return m_bIgnoreJoysticks || m_bPadsDisabledByExternal; }
	void SetPadsDisabledByExternal(bool disabled);
	bool GetPadVibrationEnabled() const { return m_bPadVibration; }
	void SetPadVibrationEnabled(bool enabled) { m_bPadVibration = enabled; }
	bool GetPadsButtonsEnabled() const { return m_bPadButtonsEnabled; }
	void SetPadsButtonsEnabled(bool enabled) { m_bPadButtonsEnabled = enabled; }
	oCInputPadState const& GetFirstPadState() const { return m_oFirstPadState; }
	// The second pad: its buttons are the keys of the second pad block
	// (118 to 141), its sticks what virtual sticks of pad selector
	// c_uSecondPad read; the union pad merges both pads.
	oIInputPadDriver* GetSecondPadDriver() const { return m_pSecondPadDriver; }
	oCInputPadState const& GetSecondPadState() const { return m_oSecondPadState; }
	// As _ChangePadDriver, for the second pad.
	void _ChangeSecondPadDriver(oIInputPadDriver* driver);
	// For vibration requests.
	oCInputPadState& GrabFirstPadState() { return m_oFirstPadState; }
	float GetAxisState(unsigned axis) const { return axis < oSInputPadAxis::Count ? m_oFirstPadState.m_aAxes[axis].GetValue() : 0.0f; }
	// Caller-owned, updated in array order every focused step.
	void SetAxisActions(oCInputAxisAction* actions, unsigned count)
	{
		m_pAxisActions = actions;
		m_uAxisActionCount = actions != nullptr ? count : 0;
	}
	oCInputAxisAction* GetAxisAction(unsigned i) const { return i < m_uAxisActionCount ? &m_pAxisActions[i] : nullptr; }
	// The first pad's left stick (at rest without a pad), each axis replaced
	// by -1 or +1 while a D-pad direction or an arrow key is held.
	oCVec2 GetDefaultVirtualStickPosition() const;
	void AddPadChangeCb(oTPadChangeCb const& call) { m_aPadChangeCbs.AddCopy(call); }
	// Takes out the first equal call; the others keep their order.
	void RemovePadChangeCb(oTPadChangeCb const& call);

	// --- key bindings -------------------------------------------------------------------
	void RegisterKeyBindingModifiedNotification(oTKeyBindingCb const& call) { m_aKeyBindingCbs.AddCopy(call); }
	void UnregisterKeyBindingModifiedNotification(oTKeyBindingCb const& call);
	void NotifyKeyBindingModified(oSInputKey::EType* keys);

	// --- key actions --------------------------------------------------------------------
	void AddKeyAction(oCInputKeyAction& action);
	void RemoveKeyAction(oCInputKeyAction& action);
	void SetKeyActionActiveFlags(unsigned flags);
	// Sets or clears the group flag (a mask) among the active flags.
	void SetKeyActionSingleActiveFlag(unsigned flag, bool on);
	unsigned GetKeyActionActiveFlags() const { return m_uActiveFlags; }
	void SetKeyActionEatenThisFrame(oCInputKeyAction& action);
	unsigned GetKeyActionHighestPriority() const { return m_uHighestPriority; }
	oCInputKeyActionList const& GetKeyActions() const { return m_lKeyActions; }
	void LogAllKeyActions() const {}
	// Per category of the registered actions (first seen first; "Others" for
	// the empty one, "GameObject specific" left out): a heading and a table of
	// each action's name and first key.
	void BuildAllKeyActionsHelp(oIDocWriter& writer) const;

	// --- cheats -------------------------------------------------------------------------
	bool GetCheatsActive() const { return m_bCheatsActive; }
	oCTCallSignal1<oCInputModule&>& GrabCheatsSignal() { return m_oCheatsSignal; }
	void _SetCheatsActive(bool active);

private:
	friend class oCInputKeyAction;

	bool _AnyPressed(unsigned first, unsigned last) const;
	bool _AnyStruck(unsigned first, unsigned last) const;
	void _UpdateKeys(oSTime const& time, bool focus);
	// Whether the key's events since the last step make it down; keeps only
	// the held bit.
	bool _TakeKeyEvents(unsigned key);
	// The polled key's scancode (and its other-side twin) in the shell's table.
	static bool _IsScancodeDown(uint32_t code);
	void _UpdatePadState(oCInputPadState& state, bool vibration);
	// The driver's state into state (vibration requests kept from the
	// driver when off); false when the pad is gone.
	static bool _ReadPad(oIInputPadDriver& driver, oCInputPadState& state, bool vibration);
	void _UpdateSecondPadState();
	void _TellPadChange(oSInputPadChange const& change);
	// The first pad's driver replaced by driver; with none, the second pad
	// (when there is one) becomes the first.
	void _ReplaceFirstPadDriver(oIInputPadDriver* driver);
	void _ApplyMasking(oCInputKeyAction& action);
	void _UndoMasking(oCInputKeyAction& action);
	static void _ShellMouseWheel(int step);
	static void _ShellPadDeviceEvent(void* event);

	oCInputKeyState m_aKeyStates[c_uKeyCount];
	uint8_t m_auEvents[c_uKeyCount] = {};
	oCInputKeyModifierFlags m_oModifiers;
	oCInputMousePosState m_oMousePos;
	oCTCallSignal1<oCInputModule&> m_oCheatsSignal;
	oCTVector<oSInputTouchStatus> m_aTouchStatuses;
	unsigned m_uActiveFlags = 0;
	float m_fLastStepTime = 0.0f;
	bool m_bAllKeysEaten = false;
	float m_fLastMouseMoveTime = 0.0f;
	float m_fTimeSinceMouseMove = 0.0f;
	oCInputAxisAction* m_pAxisActions = nullptr;
	unsigned m_uAxisActionCount = 0;
	oCTVector<unsigned> m_auTypedCodepoints;
	oCTString<char> m_sTypedText;
	int m_iMouseWheel = 0;
	bool m_bIgnoreJoysticks = false;
	bool m_bPadsDisabledByExternal = false;
	bool m_bPadVibration = true;
	bool m_bFixMousePosition = false;
	bool m_bPadButtonsEnabled = true;
	bool m_bCheatsActive = false;
	oCTVector<oCInputEvent> m_aEvents;
	unsigned m_uStepEvents = 0; // how many of m_aEvents the last step saw
	oCTVector<oTKeyBindingCb> m_aKeyBindingCbs;
	oCTVector<oTPadChangeCb> m_aPadChangeCbs;
	oIInputPadDriver* m_pPadDriver = nullptr;
	oCInputPadState m_oFirstPadState;
	oIInputPadDriver* m_pSecondPadDriver = nullptr;
	oCInputPadState m_oSecondPadState;
	oCInputPadState m_oUnionPadState;
	oCInputKeyActionList m_lKeyActions;
	unsigned m_uHighestPriority = 0;
};

// Stores the flag and tells the cheats signal when it changed.
void _oInputSetCheatsactive(bool active);
