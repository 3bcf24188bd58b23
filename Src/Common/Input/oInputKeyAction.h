#pragma once
// oCInputKeyAction: what game code, menus and debug tools poll for input. An
// action is bound to up to three keys, each with the exact modifier
// combination that must be held; once registered with the input module it is
// evaluated every frame, after the key states, and takes part in three
// arbitration rules:
// - priority: an action that disables lower priorities silences every lower
//   action sharing a key and modifiers with it while it is registered;
// - eating: an action that consumed its input silences every other action on
//   the same keys for the rest of the frame;
// - group flags: an action whose group flags share no bit with the module's
//   active flags is inactive.
//
//     oCInputKeyAction pause(oSInputKey::Escape, oSInputKeyModifier::None);
//     pause.AddToModule(0xFFFFFFFF); // above every action registered so far
//     ...
//     if (pause.GetJustStroke()) TogglePause();
//     ...
//     pause.RemoveFromModule();      // before the action goes away
//
// The module holds links only. Main thread only.

#include <cstdint>

#include "Input/oInputKey.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"

struct oSTime;
class oCInputModule;

// A key with the modifiers that must be held with it (4 bytes).
struct oSInputKeyActionValue
{
	uint16_t m_u16Key = 0;
	oCInputKeyModifierFlags m_oModifiers;

	oSInputKeyActionValue() = default;
	oSInputKeyActionValue(oSInputKey::EType key, bool shift, bool ctrl, bool alt) { Set(key, shift, ctrl, alt); }
	oSInputKeyActionValue(oSInputKey::EType key, oSInputKeyModifier::EType modifier) { Set(key, uint8_t(modifier)); }

	void Set(oSInputKey::EType key, oCInputKeyModifierFlags flags);
	// A Shift, Ctrl or Alt key also sets its own modifier.
	void Set(oSInputKey::EType key, bool shift, bool ctrl, bool alt);
	void Set(oSInputKey::EType key, uint8_t mask);
	oSInputKey::EType GetKey() const { return oSInputKey::EType(m_u16Key); }
	bool HasValidKey() const { return m_u16Key >= 1 && m_u16Key < oSInputKey::Count; }
	bool operator==(oSInputKeyActionValue const& o) const { return m_u16Key == o.m_u16Key && m_oModifiers == o.m_oModifiers; }
	bool operator!=(oSInputKeyActionValue const& o) const { return !(*this == o); }
	// The modifiers, then the key ("Ctrl+Shift+A").
	void AddFormat(oCTString<char>& out) const;
	void AddFormat(oCTString<wchar_t>& out) const;
};

class oCInputKeyAction : public oCTNodeListNode<oCInputKeyAction>
{
public:
	typedef oCTCall1<oCInputKeyAction&> oTCallback;
	static constexpr unsigned c_uValueCount = 3;
	// AddToModule: one above the highest priority registered so far.
	static constexpr unsigned c_uAboveHighestPriority = 0xFFFFFFFFu;
	static oCTStr<char> const EngineCategory, GamePlayCategory, GameCheatCategory, GameDebugCategory, DefaultCategory;

	oCInputKeyAction();
	oCInputKeyAction(oCTStr<char> const& name, oCTStr<char> const& category);
	oCInputKeyAction(oSInputKey::EType key, oSInputKeyModifier::EType modifier);
	// Copies the binding and options; callbacks, links, states and times start
	// afresh.
	oCInputKeyAction(oCInputKeyAction const& other);
	oCInputKeyAction& operator=(oCInputKeyAction const&) = delete;
	// An action still registered is taken out of the module first.
	virtual ~oCInputKeyAction();

	// --- binding and options ------------------------------------------------------
	// A Shift, Ctrl or Alt key gets its own modifier, any other key none.
	void SetKeys(oSInputKey::EType k0, oSInputKey::EType k1 = oSInputKey::None, oSInputKey::EType k2 = oSInputKey::None);
	oSInputKeyActionValue const& GetValue(unsigned i) const { return m_aValues[i]; }
	oSInputKeyActionValue& GrabValue(unsigned i) { return m_aValues[i]; }
	void CopyValues(oCInputKeyAction const& other);
	void SetAutoRestrikeDelay(float seconds) { m_fAutoRestrikeDelay = seconds; }
	float GetAutoRestrikeDelay() const { return m_fAutoRestrikeDelay; }
	void SetNoAutoRestrike() { m_fAutoRestrikeDelay = -1.0f; }
	void SetCombine(bool combine) { m_bCombine = combine; }
	void SetCheckUnique(bool check) { m_bCheckUnique = check; }
	void SetFlags(unsigned flags);
	unsigned GetFlags() const { return m_uFlags; }
	void SetPriority(unsigned priority);
	unsigned GetPriority() const { return m_uPriority; }
	void SetDisableLowerPriorities(bool disable);
	bool GetDisableLowerPriorities() const { return m_bDisableLowerPriorities; }
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oCTString<char> const& GetCategory() const { return m_sCategory; }
	void SetCategory(oCTStr<char> const& category) { m_sCategory = category; }

	// --- registration ---------------------------------------------------------------
	// Registers with the singleton input module at that priority.
	void AddToModule(unsigned priority);
	void RemoveFromModule();
	void SetAddedToModule(bool added);
	bool IsAddedToModule() const { return IsInList(); }

	// --- polling ----------------------------------------------------------------------
	// True only while neither disabled by priority at the last evaluation, nor
	// eaten this frame, nor inactive by group flags.
	bool GetPressed() const { return m_bPressed && _IsLive(); }
	bool GetJustStroke() const { return m_bJustStroke && _IsLive(); }
	bool GetJustReleased() const { return m_bJustReleased && _IsLive(); }
	// Eats this action and, when registered, every other action on its keys.
	void SetEatenThisFrame();
	bool _GetAndEat(bool b)
	{
		if (b)
			SetEatenThisFrame();
		return b;
	}
	// The next evaluation counts the action as pressed.
	void ForcePress() { m_bForcedPress = true; }

	// --- queries ------------------------------------------------------------------------
	bool UsesKey(oSInputKey::EType key) const;
	bool HasAnyValidKey() const;
	bool HasCommonValue(oCInputKeyAction const& other) const;
	bool ShouldDisable(oCInputKeyAction const& other) const;
	// The valid values joined by " + " when combined, by " / " otherwise.
	void AddFormat(oCTString<char>& out) const;

	// --- module side --------------------------------------------------------------------
	void Update(oSTime const& time, oCInputModule const& module);
	void Start(oCInputModule const& module);
	void Stop();
	bool IsDisabledByPriority() const { return m_bDisabledByPriority; }
	bool IsInactiveByFlags() const { return m_bInactiveByFlags; }
	bool IsEatenThisFrame() const { return m_bEatenThisFrame; }

	oTCallback m_oStrokeCallback;
	oTCallback m_oPressedCallback;
	oTCallback m_oReleaseCallback;

private:
	friend class oCInputModule;

	bool _IsLive() const { return !m_bSampledDisabledByPriority && !m_bEatenThisFrame && !m_bInactiveByFlags; }
	bool _EvaluatePressed(oCInputModule const& module);
	bool _IsAnyKeyEaten(oCInputModule const& module) const;
	void _ResetTimes();

	oSInputKeyActionValue m_aValues[c_uValueCount];
	float m_fAutoRestrikeDelay = -1.0f;
	oCTString<char> m_sName;
	oCTString<char> m_sCategory;
	unsigned m_uFlags = 1;
	unsigned m_uPriority = 0;
	bool m_bDisableLowerPriorities = false;
	bool m_bCheckUnique = false;
	bool m_bCombine = false;
	bool m_bPressed = false;
	bool m_bJustStroke = false;
	bool m_bJustReleased = false;
	bool m_bEatenThisFrame = false;
	bool m_bDisabledByPriority = false;
	bool m_bSampledDisabledByPriority = false;
	bool m_bForcedPress = false;
	bool m_bInactiveByFlags = false;
	float m_fTimeSinceLastStrike = -1.0f;
	float m_fPressedDuration = -1.0f;
	float m_fLastStrikeTime = -1.0f;
	float m_fReleaseTime = -1.0f;
};

typedef oCTNodeList<oCInputKeyAction> oCInputKeyActionList;

// One analog axis of the first pad, read every focused frame by the module
// (in the array given to oCInputModule::SetAxisActions).
class oCInputAxisAction
{
public:
	static constexpr uint32_t c_uNoAxis = 10;

	explicit oCInputAxisAction(uint32_t axis = c_uNoAxis) : m_uAxis(axis) {}
	void Start(oSTime const&) { m_fValue = 0.0f; }
	void Stop(oSTime const&) { m_fValue = 0.0f; }
	// The first pad's axis state; an axis outside 0-9 leaves the value.
	void Update(oSTime const& time, oCInputModule const& module);
	float GetValue() const { return m_fValue; }

	uint32_t m_uAxis = c_uNoAxis;
	float m_fValue = 0.0f;
};
