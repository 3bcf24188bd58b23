/*
 * Turns the input module's key states into the stroke, pressed and release states of bound
 * actions, and calls their callbacks. Start takes the state of the keys as it stands, each Update
 * compares the new state with the stored one, and Stop clears it. The polling getters combine
 * those results with the eaten, priority and group-flag marks. Setters that bear on arbitration
 * check whether the action is in the singleton module's list and, if so, keep the module's masks
 * in step; otherwise they just store the value.
 */
#include "Input/oInputKeyAction.h"

#include "Input/oInputModule.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	// Shortcut declarations have no signal on this platform: the priority stays reserved.
	oCGlobalFunction s_oClearShortcutDeclareSignal(&oNullGlobalFunction, oStartup::c_uServices, "oClearShortcutDeclareSignal");
} // namespace

oCTStr<char> const oCInputKeyAction::EngineCategory = oCTStrLiteral<char>("Engine");
oCTStr<char> const oCInputKeyAction::GamePlayCategory = oCTStrLiteral<char>("Game play");
oCTStr<char> const oCInputKeyAction::GameCheatCategory = oCTStrLiteral<char>("Game cheat");
oCTStr<char> const oCInputKeyAction::GameDebugCategory = oCTStrLiteral<char>("Game debug");
oCTStr<char> const oCInputKeyAction::DefaultCategory = oCTStr<char>();

// --- values ----------------------------------------------------------------------------

void oSInputKeyActionValue::Set(oSInputKey::EType key, oCInputKeyModifierFlags flags)
{
	m_u16Key = uint16_t(key);
	m_oModifiers = flags;
}

// _EvaluatePressed wants the held modifiers to match exactly, and holding Ctrl is itself a
// modifier. Set(Ctrl, false, false, false) therefore stores the Ctrl bit (2), so the key can match
// while it is down.
void oSInputKeyActionValue::Set(oSInputKey::EType key, bool shift, bool ctrl, bool alt)
{
	Set(key, oCInputKeyModifierFlags(shift || key == oSInputKey::Shift, ctrl || key == oSInputKey::Ctrl, alt || key == oSInputKey::Alt));
}

// Takes the mask as given, less the bits above 7, and adds nothing for a Shift, Ctrl or Alt key.
// The constructors taking an oSInputKeyModifier come through here.
void oSInputKeyActionValue::Set(oSInputKey::EType key, uint8_t mask)
{
	Set(key, oCInputKeyModifierFlags(mask));
}

void oSInputKeyActionValue::AddFormat(oCTString<char>& out) const
{
	oSInputKey::AddFormat(out, GetKey(), m_oModifiers);
}

void oSInputKeyActionValue::AddFormat(oCTString<wchar_t>& out) const
{
	oSInputKey::AddFormat(out, GetKey(), m_oModifiers);
}

// --- construction -------------------------------------------------------------------------

oCInputKeyAction::oCInputKeyAction() = default;

oCInputKeyAction::oCInputKeyAction(oCTStr<char> const& name, oCTStr<char> const& category) : m_sName(name), m_sCategory(category) {}

// Binds slot 0 only; the other two stay None and are passed over in evaluation.
oCInputKeyAction::oCInputKeyAction(oSInputKey::EType key, oSInputKeyModifier::EType modifier)
{
	m_aValues[0] = oSInputKeyActionValue(key, modifier);
}

// The list node base is built empty, so the copy of a registered action is itself unregistered. It
// keeps the priority, which SetAddedToModule(true) passes on later.
oCInputKeyAction::oCInputKeyAction(oCInputKeyAction const& other)
	: oCTNodeListNode<oCInputKeyAction>(), m_fAutoRestrikeDelay(other.m_fAutoRestrikeDelay), m_sName(other.m_sName),
	  m_sCategory(other.m_sCategory), m_uFlags(other.m_uFlags), m_uPriority(other.m_uPriority),
	  m_bDisableLowerPriorities(other.m_bDisableLowerPriorities), m_bCheckUnique(other.m_bCheckUnique), m_bCombine(other.m_bCombine)
{
	CopyValues(other);
}

oCInputKeyAction::~oCInputKeyAction()
{
	// The module holds links only: an owner that forgot to remove the action
	// must not leave a dangling member in the list.
	RemoveFromModule();
}

// --- binding ----------------------------------------------------------------------------------

void oCInputKeyAction::SetKeys(oSInputKey::EType k0, oSInputKey::EType k1, oSInputKey::EType k2)
{
	// Replaces all three slots: a key left out by the caller clears its slot.
	oSInputKey::EType const keys[c_uValueCount] = {k0, k1, k2};
	for (unsigned i = 0; i < c_uValueCount; ++i)
		m_aValues[i].Set(keys[i], false, false, false);
}

void oCInputKeyAction::CopyValues(oCInputKeyAction const& other)
{
	for (unsigned i = 0; i < c_uValueCount; ++i)
		m_aValues[i] = other.m_aValues[i];
}

void oCInputKeyAction::SetFlags(unsigned flags)
{
	if (flags == m_uFlags)
		return;
	m_uFlags = flags;
	// Being in some list is not enough; it must be the module's own. The test needs one shared
	// bit: flags 6 stay active under active flags 4, flags 1 do not, and flags 0 never do.
	if (oCInputModule* input = oCInputModule::GetSingleton(); input != nullptr && GetList() == &input->GetKeyActions())
		m_bInactiveByFlags = (m_uFlags & input->GetKeyActionActiveFlags()) == 0;
}

void oCInputKeyAction::SetPriority(unsigned priority)
{
	oCInputModule* const input = oCInputModule::GetSingleton();
	// A plain store is enough when the value is unchanged, when this action masks nothing, or when
	// the module does not hold it.
	if (priority == m_uPriority || !m_bDisableLowerPriorities || input == nullptr || GetList() != &input->GetKeyActions())
	{
		m_uPriority = priority;
		return;
	}
	// ShouldDisable compares m_uPriority, so the masks must be undone while the old value is still
	// stored. An action at 5 outranks one at 3; once it has dropped to 2, the comparison no longer
	// shows that it did.
	input->_UndoMasking(*this);
	m_uPriority = priority;
	input->_ApplyMasking(*this);
}

void oCInputKeyAction::SetDisableLowerPriorities(bool disable)
{
	oCInputModule* const input = oCInputModule::GetSingleton();
	if (disable == m_bDisableLowerPriorities || input == nullptr || GetList() != &input->GetKeyActions())
	{
		m_bDisableLowerPriorities = disable;
		return;
	}
	// ShouldDisable is false while the flag is off. The flag is therefore set before the masks are
	// applied, and cleared only after they are undone.
	if (disable)
	{
		m_bDisableLowerPriorities = true;
		input->_ApplyMasking(*this);
	}
	else
	{
		input->_UndoMasking(*this);
		m_bDisableLowerPriorities = false;
	}
}

// --- registration ---------------------------------------------------------------------------

void oCInputKeyAction::AddToModule(unsigned priority)
{
	oCInputModule* const input = oCInputModule::GetSingleton();
	// An action already in a list keeps its place and its priority; the argument is then ignored.
	if (input == nullptr || IsInList())
		return;
	// With a highest priority of 7, a request for c_uAboveHighestPriority gives 8. The limit check
	// stops highest + 1 from wrapping round to 0, which would put the action at the bottom.
	unsigned const highest = input->GetKeyActionHighestPriority();
	// At the very top already, the newest action shares the top priority.
	m_uPriority = priority != c_uAboveHighestPriority ? priority : (highest < c_uAboveHighestPriority ? highest + 1 : highest);
	input->AddKeyAction(*this);
}

void oCInputKeyAction::RemoveFromModule()
{
	if (!IsInList())
		return;
	oCInputModule* const input = oCInputModule::GetSingleton();
	// The module's own removal is used only for its own list. Without a module, or in another
	// list, the node is simply unlinked.
	if (input != nullptr && GetList() == &input->GetKeyActions())
		input->RemoveKeyAction(*this);
	else
		GetList()->Remove(this);
}

void oCInputKeyAction::SetAddedToModule(bool added)
{
	// Uses the stored priority, so an action taken out and put back returns to its former level.
	if (added)
		AddToModule(m_uPriority);
	else
		RemoveFromModule();
}

void oCInputKeyAction::SetEatenThisFrame()
{
	// When registered, the module spreads the mark to the other actions on these keys. An
	// unregistered action marks only itself, until its next Update or Stop.
	oCInputModule* const input = oCInputModule::GetSingleton();
	if (input != nullptr && GetList() == &input->GetKeyActions())
		input->SetKeyActionEatenThisFrame(*this);
	else
		m_bEatenThisFrame = true;
}

// --- queries ----------------------------------------------------------------------------------

bool oCInputKeyAction::UsesKey(oSInputKey::EType key) const
{
	// Compares raw slots, modifiers aside, so asking for None is true when a slot is empty.
	for (oSInputKeyActionValue const& v : m_aValues)
		if (v.GetKey() == key)
			return true;
	return false;
}

bool oCInputKeyAction::HasAnyValidKey() const
{
	for (oSInputKeyActionValue const& v : m_aValues)
		if (v.HasValidKey())
			return true;
	return false;
}

bool oCInputKeyAction::HasCommonValue(oCInputKeyAction const& other) const
{
	for (oSInputKeyActionValue const& v : m_aValues)
	{
		// Without this, two actions with an empty slot each would count as sharing a binding.
		if (v.m_u16Key == oSInputKey::None)
			continue;
		// Key and modifiers must both agree: Ctrl+S and plain S have nothing in common.
		for (oSInputKeyActionValue const& w : other.m_aValues)
			if (v == w)
				return true;
	}
	return false;
}

// The comparison is strict, so actions of equal priority never mask each other, nor does an action
// mask itself.
bool oCInputKeyAction::ShouldDisable(oCInputKeyAction const& other) const
{
	return m_bDisableLowerPriorities && m_uPriority > other.m_uPriority && HasCommonValue(other);
}

// Slots holding A, None and F1 give "A / F1", or "A + F1" when combined. Text already in out is
// kept.
void oCInputKeyAction::AddFormat(oCTString<char>& out) const
{
	bool written = false;
	for (oSInputKeyActionValue const& v : m_aValues)
	{
		if (!v.HasValidKey())
			continue;
		if (written)
			out += m_bCombine ? oCTStr<char>(" + ") : oCTStr<char>(" / ");
		v.AddFormat(out);
		written = true;
	}
}

// --- evaluation ---------------------------------------------------------------------------------

bool oCInputKeyAction::_IsAnyKeyEaten(oCInputModule const& module) const
{
	// One eaten key is enough, even for a combined action, and the modifiers play no part.
	for (oSInputKeyActionValue const& v : m_aValues)
		if (v.m_u16Key != oSInputKey::None && module.GetKeyState(v.GetKey()).IsEaten())
			return true;
	return false;
}

bool oCInputKeyAction::_EvaluatePressed(oCInputModule const& module)
{
	// Overrides keys and modifiers for one evaluation. Unless the real keys are down, the next
	// Update then sees a release. Start evaluates too, and uses up a pending forced press without
	// a stroke.
	if (m_bForcedPress)
	{
		m_bForcedPress = false;
		return true;
	}
	oCInputKeyModifierFlags const held = module.GetCurrentKeyModifier();
	if (!m_bCombine)
	{
		// Any one slot will do, but its modifiers must equal the held ones: a binding of plain A
		// does not fire while Shift is down.
		for (oSInputKeyActionValue const& v : m_aValues)
			if (v.m_u16Key != oSInputKey::None && v.m_oModifiers == held && module.GetKeyState(v.GetKey()).IsPressed())
				return true;
		return false;
	}
	// Every bound slot must be down, and each is compared with the same held modifiers, so slots
	// with differing modifiers can never be pressed together. With no slot bound, any stays false
	// and the action is not pressed.
	bool any = false;
	for (oSInputKeyActionValue const& v : m_aValues)
	{
		if (v.m_u16Key == oSInputKey::None)
			continue;
		if (v.m_oModifiers != held || !module.GetKeyState(v.GetKey()).IsPressed())
			return false;
		any = true;
	}
	return any;
}

void oCInputKeyAction::Update(oSTime const& time, oCInputModule const& module)
{
	float const now = time.m_fCurrent;
	// Overwrites last frame's mark, which is what limits eating to one frame.
	m_bEatenThisFrame = _IsAnyKeyEaten(module);
	// The getters read this sample, so a mask changed between two updates shows in polling only
	// from the next one.
	m_bSampledDisabledByPriority = m_bDisabledByPriority;
	bool const pressed = _EvaluatePressed(module);
	if (m_bPressed)
	{
		// A restrike's release lasts its own frame, not the rest of the hold.
		m_bJustStroke = false;
		m_bJustReleased = false;
		m_fTimeSinceLastStrike = now - m_fLastStrikeTime;
		m_fPressedDuration += time.m_fDelta;
		// A clock that has gone backwards counts as no time passed.
		float const since = m_fTimeSinceLastStrike > 0.0f ? m_fTimeSinceLastStrike : 0.0f;
		// With a delay of 0.5 and a strike at 10.0, an update at 10.3 does nothing and one at 10.6
		// strikes again; the next wait runs from 10.6. A delay of 0 strikes at every update of the
		// hold, a negative one never.
		if (pressed && m_fAutoRestrikeDelay >= 0.0f && since >= m_fAutoRestrikeDelay)
		{
			m_bJustStroke = true;
			m_bJustReleased = true;
			m_fTimeSinceLastStrike = 0.0f;
			m_fLastStrikeTime = now;
			m_fReleaseTime = now;
		}
		else if (!pressed)
		{
			m_bJustReleased = true;
			m_fReleaseTime = now;
		}
	}
	else
	{
		// The stroke flag needs no clearing here: it is raised only together with m_bPressed, so
		// the branch above has already lowered it.
		m_bJustReleased = false;
		if (pressed)
		{
			m_bJustStroke = true;
			m_fTimeSinceLastStrike = 0.0f;
			m_fPressedDuration = 0.0f;
			m_fLastStrikeTime = now;
		}
	}
	// Stored only now, because the branches above need the previous state.
	m_bPressed = pressed;
	// A masked or inactive action still tracks its keys up to here; only its callbacks are held
	// back.
	if (m_bDisabledByPriority || m_bInactiveByFlags)
		return;
	// Eating does not silence the callbacks.
	if (m_bJustStroke && m_oStrokeCallback.IsValid())
		m_oStrokeCallback.Call(*this);
	// Runs on the stroke frame too, and on a restrike all three callbacks run in this order. The
	// members are read again after each call, so a callback must not destroy the action.
	if (m_bPressed && m_oPressedCallback.IsValid())
		m_oPressedCallback.Call(*this);
	if (m_bJustReleased && m_oReleaseCallback.IsValid())
		m_oReleaseCallback.Call(*this);
}

void oCInputKeyAction::_ResetTimes()
{
	m_fTimeSinceLastStrike = -1.0f;
	m_fLastStrikeTime = -1.0f;
	m_fReleaseTime = -1.0f;
}

// Storing the held state makes the first Update treat the key as an ongoing hold, so letting go is
// still reported as a release.
void oCInputKeyAction::Start(oCInputModule const& module)
{
	_ResetTimes();
	// A key already held when the action arrives does not strike.
	m_bPressed = _EvaluatePressed(module);
	m_bJustStroke = false;
	m_bJustReleased = false;
	m_bEatenThisFrame = _IsAnyKeyEaten(module);
	m_bSampledDisabledByPriority = false;
}

// Ends a hold silently: no release is flagged and no callback runs.
void oCInputKeyAction::Stop()
{
	_ResetTimes();
	m_bPressed = false;
	m_bJustStroke = false;
	m_bJustReleased = false;
	m_bEatenThisFrame = false;
}

void oCInputAxisAction::Update(oSTime const&, oCInputModule const& module)
{
	// The default axis, c_uNoAxis, fails this test, so such an action keeps the 0 it starts with.
	if (m_uAxis < c_uNoAxis)
		m_fValue = module.GetAxisState(m_uAxis);
}
