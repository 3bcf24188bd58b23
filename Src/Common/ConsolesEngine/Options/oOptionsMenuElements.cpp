/*
 * Implements the kinds of option row, each tying a bound value to its text, arrows and extra
 * widgets. Each Init stores its pointers and limits before it calls the base Init, because that
 * one runs the virtual UpdateDisplay, which reads them. A press changes the bound value first,
 * then raises the signals and refreshes. The screen and resolution rows keep an index into a list
 * they enumerate again when needed, with -1 for the default entry, and the resolution row follows
 * the player's changes of the screen row. The key-binding row gets its value later, through a
 * callback from the state it pushes.
 */
#include "ConsolesEngine/Options/oOptionsMenuElements.h"

#include <algorithm>
#include <cmath>

#include "ConsolesEngine/Options/oGameOptionsMenuGs.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Game/Ui/oUIGameButton.h"
#include "GlEngine/oScreenDevice.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oRegisterClass.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIScroll.h"

namespace
{
	// Enumerated afresh on each call, so the list may differ from one call to the next. An index
	// kept between calls has to be checked against the new length before use, as _Select and
	// UpdateDisplay do.
	oCTVector<oCScreenDevice> oScreens()
	{
		oCTVector<oCScreenDevice> screens;
		oCScreenDevice::Enum(screens, false);
		return screens;
	}
} // namespace

// --- toggle ----------------------------------------------------------------------------------------

void oCOptionsMenuToggleElementGameUi::Init(oCTStr<char> const& name, bool* value, oCTStr<char> const& onText, oCTStr<char> const& offText,
	bool arrowsAlwaysEnabled)
{
	m_pValue = value;
	m_sOnText = onText;
	m_sOffText = offText;
	m_bArrowsAlwaysEnabled = arrowsAlwaysEnabled;
	// The base Init wires the arrows only, so the main button gets its handler here.
	if (GetMainButton())
		GetMainButton()->m_oOnActivated = oCUIGameButton::oTCall(this, &oCOptionsMenuToggleElementGameUi::_OnMainPressed);
	oCOptionsMenuElementGameUi::Init(name);
}

// Unless the arrows are always enabled, left can be pressed only while the value is false and
// right only while it is true, so one arrow is live at a time.
bool oCOptionsMenuToggleElementGameUi::CanPressLeft() const { return m_bArrowsAlwaysEnabled || !GetValue(); }
bool oCOptionsMenuToggleElementGameUi::CanPressRight() const { return m_bArrowsAlwaysEnabled || GetValue(); }

void oCOptionsMenuToggleElementGameUi::_OnMainPressed(oCUIEvent&)
{
	// Without a bound value a press changes nothing and raises no signal.
	if (!m_pValue)
		return;
	*m_pValue = !*m_pValue;
	_PlayerChanged();
}

void oCOptionsMenuToggleElementGameUi::SetValue(bool value) { _StoreFromCode(m_pValue, value); }

void oCOptionsMenuToggleElementGameUi::UpdateDisplay()
{
	_SetValueText(GetValue() ? m_sOnText : m_sOffText);
	oCOptionsMenuElementGameUi::UpdateDisplay();
}

// --- ratio -----------------------------------------------------------------------------------------

void oCOptionsMenuRatioElementGameUi::GameUiCreated(oCUIWindow& window)
{
	oCOptionsMenuElementGameUi::GameUiCreated(window);
	m_pScrollBar = static_cast<oCUIScrollBar*>(_Find("VALUE_SCROLLBAR", *oCTRegisterClass<oCUIScrollBar>::MetaClass()));
	// Row screens shared by every kind keep the bar hidden until a ratio uses it.
	if (m_pScrollBar)
	{
		m_pScrollBar->m_oValueHandler = oCUIWindow::oTValueHandler(this, &oCOptionsMenuRatioElementGameUi::_OnScrolled);
		m_pScrollBar->_SetVisible(true, true);
	}
}

void oCOptionsMenuRatioElementGameUi::GameUiDestroying()
{
	m_pScrollBar = nullptr;
	oCOptionsMenuElementGameUi::GameUiDestroying();
}

void oCOptionsMenuRatioElementGameUi::Init(oCTStr<char> const& name, float* value, float minimum, float maximum, float step)
{
	m_pValue = value;
	m_fMin = minimum;
	m_fMax = maximum;
	m_fStep = step;
	oCOptionsMenuElementGameUi::Init(name);
}

// An empty range, say 1 to 1, or a reversed one disables both arrows, as does a missing value.
bool oCOptionsMenuRatioElementGameUi::CanPressLeft() const { return m_pValue && m_fMax > m_fMin && *m_pValue > m_fMin; }
bool oCOptionsMenuRatioElementGameUi::CanPressRight() const { return m_pValue && m_fMax > m_fMin && *m_pValue < m_fMax; }

// Steps down and stops at the minimum: with minimum 0, step 0.25 and value 0.1 the press stores 0,
// not -0.15. The value is written before the base call because that raises the signals. The right
// press does the same towards the maximum.
void oCOptionsMenuRatioElementGameUi::OnLeftPressed(oCUIEvent& event)
{
	if (!m_pValue)
		return;
	*m_pValue = std::max(m_fMin, *m_pValue - m_fStep);
	oCOptionsMenuElementGameUi::OnLeftPressed(event);
}

void oCOptionsMenuRatioElementGameUi::OnRightPressed(oCUIEvent& event)
{
	if (!m_pValue)
		return;
	*m_pValue = std::min(m_fMax, *m_pValue + m_fStep);
	oCOptionsMenuElementGameUi::OnRightPressed(event);
}

void oCOptionsMenuRatioElementGameUi::_OnScrolled(oCUIValueEvent&)
{
	if (!m_pValue || !m_pScrollBar)
		return;
	// The position is blended between the ends and not rounded to a step: in a range of 0.5 to 2,
	// position 0.4 gives 0.6 * 0.5 + 0.4 * 2 = 1.1. ComputeScrollPos is the inverse, (1.1 - 0.5) /
	// 1.5 = 0.4, so the refresh that follows leaves the bar where the player put it.
	float const p = std::clamp(m_pScrollBar->GetScrollPos(), 0.f, 1.f);
	*m_pValue = (1.f - p) * m_fMin + p * m_fMax;
	_PlayerChanged();
}

void oCOptionsMenuRatioElementGameUi::SetValue(float value) { _StoreFromCode(m_pValue, value); }

float oCOptionsMenuRatioElementGameUi::ComputeScrollPos() const
{
	// An empty range would divide by zero: the bar rests at its start.
	if (!(m_fMax > m_fMin))
		return 0.f;
	// The clamp serves a bound value outside the range, which SetValue stores as given: 3 in a
	// range of 0 to 2 puts the bar at 1.
	return std::clamp((GetValue() - m_fMin) / (m_fMax - m_fMin), 0.f, 1.f);
}

void oCOptionsMenuRatioElementGameUi::UpdateDisplay()
{
	if (m_pScrollBar)
		m_pScrollBar->SetScrollPos(ComputeScrollPos());
	oCTString<char> text;
	// The percentage is of the value itself, not of its place in the range: 0.5 in a range of 0 to
	// 2 reads 50% with the bar at 0.25. Rounding to the nearest makes 0.666 read 67%.
	oStringBlindFormat(text, "{0}%", int32_t(std::lround(GetValue() * 100.f)));
	_SetValueText(text);
	oCOptionsMenuElementGameUi::UpdateDisplay();
}

// --- multiple choice -------------------------------------------------------------------------------

void oCOptionsMenuMultiChoiceElementGameUi::Init(
	oCTStr<char> const& name, unsigned int* index, oCTVector<oCTString<char>> const& choices, bool* custom, oCTStr<char> const& customText)
{
	m_pIndex = index;
	m_asChoices = choices;
	m_pCustom = custom;
	m_sCustomText = customText;
	oCOptionsMenuElementGameUi::Init(name);
}

// Limits the index for reading without writing it back: a stored 7 with three choices reads as 2,
// and a left press then stores 1. An empty list gives 0 as well, so code that uses the result as a
// subscript must test for an empty list first, as UpdateDisplay does.
unsigned int oCOptionsMenuMultiChoiceElementGameUi::_Index() const
{
	unsigned const count = m_asChoices.GetLength();
	unsigned const index = m_pIndex ? *m_pIndex : 0u;
	return count == 0 ? 0u : std::min(index, count - 1);
}

bool oCOptionsMenuMultiChoiceElementGameUi::CanPressLeft() const { return IsCustom() || _Index() > 0; }
// Adding one to the index, rather than taking one from the unsigned count, keeps an empty list
// right: 0 + 1 < 0 is false, whereas 0 - 1 would wrap to a huge number.
bool oCOptionsMenuMultiChoiceElementGameUi::CanPressRight() const { return IsCustom() || _Index() + 1 < m_asChoices.GetLength(); }

void oCOptionsMenuMultiChoiceElementGameUi::OnLeftPressed(oCUIEvent& event)
{
	if (!m_pIndex)
		return;
	// The first press out of the custom state only drops the flag and leaves the index alone: with
	// index 2 it shows choice 2 again, and the next left press moves to 1.
	if (IsCustom())
		*m_pCustom = false;
	else if (_Index() > 0)
		*m_pIndex = _Index() - 1;
	oCOptionsMenuElementGameUi::OnLeftPressed(event);
}

void oCOptionsMenuMultiChoiceElementGameUi::OnRightPressed(oCUIEvent& event)
{
	if (!m_pIndex)
		return;
	if (IsCustom())
		*m_pCustom = false;
	else if (_Index() + 1 < m_asChoices.GetLength())
		*m_pIndex = _Index() + 1;
	oCOptionsMenuElementGameUi::OnRightPressed(event);
}

// An index past the end is stored as the last choice, so 9 with four choices becomes 3. The custom
// flag is cleared before the signal, so listeners and the refresh see an ordinary choice.
void oCOptionsMenuMultiChoiceElementGameUi::SetValue(unsigned int index)
{
	if (!m_pIndex)
		return;
	if (m_pCustom)
		*m_pCustom = false;
	unsigned const count = m_asChoices.GetLength();
	*m_pIndex = count == 0 ? 0u : std::min(index, count - 1);
	_RaiseValueChanged();
	UpdateDisplay();
}

// The index is left untouched, which is how a later press can return to it. No signal is raised
// here.
void oCOptionsMenuMultiChoiceElementGameUi::SetValueToCustom()
{
	if (!m_pCustom)
		return;
	*m_pCustom = true;
	UpdateDisplay();
}

void oCOptionsMenuMultiChoiceElementGameUi::UpdateDisplay()
{
	if (IsCustom())
		_SetValueText(m_sCustomText);
	else
		_SetValueText(m_asChoices.IsEmpty() ? oCTStr<char>() : oCTStr<char>(m_asChoices[_Index()]));
	oCOptionsMenuElementGameUi::UpdateDisplay();
}

// --- display screen --------------------------------------------------------------------------------

void oCOptionsMenuDisplayScreenElementGameUi::Init(oCTStr<char> const& name, oCTString<char>* screenName, oCTStr<char> const& defaultText)
{
	m_pName = screenName;
	m_sDefaultText = defaultText;
	if (m_pName)
	{
		// A copy, because SetValue clears or assigns the string behind m_pName and its argument
		// must not be that same string. It runs before the base Init so that the first refresh has
		// the screen index, and a name that is found raises the value-changed signal already here.
		oCTString<char> const current = *m_pName;
		SetValue(current);
	}
	oCOptionsMenuElementGameUi::Init(name);
}

void oCOptionsMenuDisplayScreenElementGameUi::SetValue(oCTStr<char> const& screenName)
{
	// An empty name stands for the default entry and needs no search.
	if (!screenName.IsEmpty())
	{
		oCTVector<oCScreenDevice> const screens = oScreens();
		for (unsigned i = 0; i < screens.GetLength(); ++i)
			if (screens[i].GetName() == screenName)
			{
				m_iScreenId = int32_t(i);
				if (m_pName)
					*m_pName = screenName;
				_RaiseValueChanged();
				UpdateDisplay();
				return;
			}
	}
	// Reached for an empty name and for one that no present screen carries. The bound name is
	// cleared too, so the setting and the display agree on the default.
	m_iScreenId = -1;
	if (m_pName)
		m_pName->Clear();
	// No signal, but the default entry shows rather than a screen no longer chosen.
	UpdateDisplay();
}

bool oCOptionsMenuDisplayScreenElementGameUi::CanPressLeft() const { return m_iScreenId >= 0; }
// The default entry at -1 comes before the screens. With two screens, right can be pressed at -1
// and 0 but not at 1, where 1 + 1 < 2 fails.
bool oCOptionsMenuDisplayScreenElementGameUi::CanPressRight() const { return m_iScreenId + 1 < int32_t(oScreens().GetLength()); }

// Any id outside the list selects the default, which is how a left press at screen 0 reaches it by
// asking for -1. It neither signals nor refreshes; the press handlers get both from the base call
// that follows.
void oCOptionsMenuDisplayScreenElementGameUi::_Select(int32_t id)
{
	oCTVector<oCScreenDevice> const screens = oScreens();
	if (id < 0 || id >= int32_t(screens.GetLength()))
	{
		m_iScreenId = -1;
		if (m_pName)
			m_pName->Clear();
		return;
	}
	m_iScreenId = id;
	if (m_pName)
		*m_pName = screens[unsigned(id)].GetName();
}

void oCOptionsMenuDisplayScreenElementGameUi::OnLeftPressed(oCUIEvent& event)
{
	_Select(m_iScreenId - 1);
	oCOptionsMenuElementGameUi::OnLeftPressed(event);
}

void oCOptionsMenuDisplayScreenElementGameUi::OnRightPressed(oCUIEvent& event)
{
	_Select(m_iScreenId + 1);
	oCOptionsMenuElementGameUi::OnRightPressed(event);
}

void oCOptionsMenuDisplayScreenElementGameUi::UpdateDisplay()
{
	oCTVector<oCScreenDevice> const screens = oScreens();
	if (m_iScreenId < 0 || m_iScreenId >= int32_t(screens.GetLength()))
		_SetValueText(m_sDefaultText);
	else
	{
		oCTString<char> text;
		// Screens are numbered from 1 for the player, so index 0 reads "1:" and the screen's
		// display text.
		oStringBlindFormat(text, "{0}:{1}", m_iScreenId + 1, screens[unsigned(m_iScreenId)].GetDisplayText());
		_SetValueText(text);
	}
	oCOptionsMenuElementGameUi::UpdateDisplay();
}

// --- display resolution ----------------------------------------------------------------------------

namespace
{
	oCTVector<oCScreenResolution> oResolutionsOf(oCOptionsMenuDisplayScreenElementGameUi const* screen)
	{
		oCTVector<oCScreenResolution> resolutions;
		oCTVector<oCScreenDevice> const screens = oScreens();
		// Without a screen row the first screen is used. An id beyond the list gives no
		// resolutions, which leaves the row with its default entry alone.
		uint32_t const id = screen ? screen->GetDisplayScreenId() : 0u;
		if (id < screens.GetLength())
			screens[id].EnumAvailableResolutions(resolutions, true, 32, oCUInt2(0u, 0u));
		return resolutions;
	}
} // namespace

void oCOptionsMenuDisplayResolutionElementGameUi::Init(
	oCTStr<char> const& name, oCUInt2* resolution, oCOptionsMenuDisplayScreenElementGameUi* screen, oCTStr<char> const& defaultText)
{
	m_pValue = resolution;
	m_sDefaultText = defaultText;
	m_pScreen = screen;
	// Follows the player's changes only: a SetValue from code on the screen row does not make this
	// row look its resolution up again.
	if (m_pScreen)
		m_pScreen->m_oPlayerChange.Add(this, &oCOptionsMenuDisplayResolutionElementGameUi::_OnScreenChanged);
	if (m_pValue)
		SetValue(oCUInt2(*m_pValue));
	oCOptionsMenuElementGameUi::Init(name);
}

void oCOptionsMenuDisplayResolutionElementGameUi::_OnScreenChanged(oCOptionsMenuElementGameUi&)
{
	// Looks the current size up in the new screen's list. If it is there, only the index may move;
	// if not, the row falls back to its default and the bound value becomes 0 by 0. The argument
	// is a copy because SetValue takes a reference and writes to the bound value.
	if (m_pValue)
		SetValue(oCUInt2(*m_pValue));
}

void oCOptionsMenuDisplayResolutionElementGameUi::SetValue(oCUInt2 const& resolution)
{
	// A size of 0 by 0 stands for the default and is not searched for.
	if (!(resolution.m_uX == 0 && resolution.m_uY == 0))
	{
		oCTVector<oCScreenResolution> const resolutions = oResolutionsOf(m_pScreen);
		// Only the size is compared, so the first entry of that size wins.
		for (unsigned i = 0; i < resolutions.GetLength(); ++i)
			if (resolutions[i].m_oSize.m_uX == resolution.m_uX && resolutions[i].m_oSize.m_uY == resolution.m_uY)
			{
				m_iIndex = int32_t(i);
				if (m_pValue)
					*m_pValue = resolution;
				_RaiseValueChanged();
				UpdateDisplay();
				return;
			}
	}
	m_iIndex = -1;
	if (m_pValue)
		*m_pValue = oCUInt2(0u, 0u);
	UpdateDisplay();
}

// The arrows run opposite to the screen row: left goes up the list and right comes back down to
// the default at -1. With three resolutions, left can be pressed at -1, 0 and 1, and right at 0, 1
// and 2.
bool oCOptionsMenuDisplayResolutionElementGameUi::CanPressLeft() const { return m_iIndex + 1 < int32_t(oResolutionsOf(m_pScreen).GetLength()); }
bool oCOptionsMenuDisplayResolutionElementGameUi::CanPressRight() const { return m_iIndex >= 0; }

// Stepping right from index 0 asks for -1 and so selects the default, storing 0 by 0. As on the
// screen row, signals and refresh are left to the caller.
void oCOptionsMenuDisplayResolutionElementGameUi::_Select(int32_t index)
{
	oCTVector<oCScreenResolution> const resolutions = oResolutionsOf(m_pScreen);
	if (index < 0 || index >= int32_t(resolutions.GetLength()))
	{
		m_iIndex = -1;
		if (m_pValue)
			*m_pValue = oCUInt2(0u, 0u);
		return;
	}
	m_iIndex = index;
	if (m_pValue)
		*m_pValue = resolutions[unsigned(index)].m_oSize;
}

void oCOptionsMenuDisplayResolutionElementGameUi::OnLeftPressed(oCUIEvent& event)
{
	_Select(m_iIndex + 1);
	oCOptionsMenuElementGameUi::OnLeftPressed(event);
}

void oCOptionsMenuDisplayResolutionElementGameUi::OnRightPressed(oCUIEvent& event)
{
	_Select(m_iIndex - 1);
	oCOptionsMenuElementGameUi::OnRightPressed(event);
}

void oCOptionsMenuDisplayResolutionElementGameUi::UpdateDisplay()
{
	// The text comes from the bound value rather than the list, so it needs no enumeration.
	if (m_iIndex < 0 || !m_pValue)
		_SetValueText(m_sDefaultText);
	else
	{
		oCTString<char> text;
		oStringBlindFormat(text, "{0}x{1}", m_pValue->m_uX, m_pValue->m_uY);
		_SetValueText(text);
	}
	oCOptionsMenuElementGameUi::UpdateDisplay();
}

// --- language --------------------------------------------------------------------------------------

void oCOptionsMenuLanguageElementGameUi::Init(oCTStr<char> const& name, oCTStr<char> const& kind, oSLanguage::EType& value,
	oCTResourcePtr<oCLocalText> const& names, oCTStr<char> const& defaultText, oCTVector<oSLanguage::EType> const* languages)
{
	m_sKind = kind;
	m_pValue = &value;
	m_pNames = names;
	m_sDefaultText = defaultText;
	m_aLanguages.Clear();
	// A list given by the caller replaces the languages available for the kind.
	if (languages)
		m_aLanguages = *languages;
	else
		oLocal::GetKindAvailableLanguages(kind, m_aLanguages);
	// Preset to the length, which is the index of the default entry: a value that Find does not
	// meet leaves it there.
	unsigned index = m_aLanguages.GetLength();
	m_aLanguages.Find(value, &index);
	m_uIndex = index;
	oCOptionsMenuElementGameUi::Init(name);
}

void oCOptionsMenuLanguageElementGameUi::SetValue(oSLanguage::EType language)
{
	if (!m_pValue)
		return;
	unsigned index = m_aLanguages.GetLength();
	// A language outside the list is stored as None, which matches the index left at the default
	// entry.
	if (!m_aLanguages.Find(language, &index))
		language = oSLanguage::None;
	*m_pValue = language;
	m_uIndex = index;
	_RaiseValueChanged();
	UpdateDisplay();
}

bool oCOptionsMenuLanguageElementGameUi::CanPressLeft() const { return m_uIndex > 0; }
// The default entry sits after the last language, so the length itself is a valid index. With
// three languages the index runs from 0 to 3, and right can be pressed at 2 but not at 3.
bool oCOptionsMenuLanguageElementGameUi::CanPressRight() const { return m_uIndex < m_aLanguages.GetLength(); }

void oCOptionsMenuLanguageElementGameUi::_Step(bool left)
{
	if (!m_pValue)
		return;
	unsigned const count = m_aLanguages.GetLength();
	// Left from 0 wraps to the default entry, and right from there wraps to 0. The min brings a
	// stale index back into range: 9 with three languages becomes min(9, 4) - 1 = 3, the default
	// entry.
	if (left)
		m_uIndex = m_uIndex == 0 ? count : std::min(m_uIndex, count + 1) - 1;
	else
		m_uIndex = m_uIndex >= count ? 0 : m_uIndex + 1;
	*m_pValue = m_uIndex < count ? m_aLanguages[m_uIndex] : oSLanguage::None;
	UpdateDisplay();
	_PlayerChanged();
}

// The base handler is not called, because _Step already goes through _PlayerChanged and a second
// pass would raise both signals again.
void oCOptionsMenuLanguageElementGameUi::OnLeftPressed(oCUIEvent&) { _Step(true); }
void oCOptionsMenuLanguageElementGameUi::OnRightPressed(oCUIEvent&) { _Step(false); }

// The refresh itself raises the value-changed signal at its end, so a listener on that signal must
// not refresh or set this row again, or the two would call each other without end.
void oCOptionsMenuLanguageElementGameUi::UpdateDisplay()
{
	oSLanguage::EType const value = GetValue();
	if (m_uIndex > m_aLanguages.GetLength() || value > oSLanguage::None)
		_SetValueText(oCTStrLiteral<char>("# ERROR #"));
	else if (value == oSLanguage::None)
	{
		// The caller may have written None straight into the bound value. Moving the index here,
		// before the base refresh reads it, keeps the arrows in line with the text.
		m_uIndex = m_aLanguages.GetLength();
		_SetValueText(m_sDefaultText);
	}
	else
	{
		oCTStr<char> const symbol = oSLanguage::GetSymbol(value);
		// A missing table of names and a language without a row in it end the same way, with the
		// marked symbol as text.
		unsigned const row = m_pNames ? m_pNames->FindIndexFromId(symbol) : oCLocalText::c_uNoRow;
		if (row != oCLocalText::c_uNoRow)
			_SetValueText(m_pNames->GetSentence(row));
		else
		{
			oCTString<char> text;
			oStringBlindFormat(text, "{0} *!*", symbol);
			_SetValueText(text);
		}
	}
	oCOptionsMenuElementGameUi::UpdateDisplay();
	// A refresh is no choice of the player's: only the value-changed signal.
	_RaiseValueChanged();
}

// --- key binding -----------------------------------------------------------------------------------

void oCOptionsMenuKeyBindingElementGameUi::GameUiCreated(oCUIWindow& window)
{
	oCOptionsMenuElementGameUi::GameUiCreated(window);
	m_pInputDisplay = static_cast<oCUIGameInputDisplay*>(_Find("INPUT_DISPLAY", *oCTRegisterClass<oCUIGameInputDisplay>::MetaClass()));
}

void oCOptionsMenuKeyBindingElementGameUi::GameUiDestroying()
{
	m_pInputDisplay = nullptr;
	oCOptionsMenuElementGameUi::GameUiDestroying();
}

void oCOptionsMenuKeyBindingElementGameUi::Init(oCTStr<char> const& name, oSInputKey::EType* key, oCTStr<char> const& inputId,
	oCTStr<char> const& waitingText, bool keyboardAllowed, bool mouseAllowed, bool padAllowed)
{
	m_pKey = key;
	m_bKeyboardAllowed = keyboardAllowed;
	m_bMouseAllowed = mouseAllowed;
	m_bPadAllowed = padAllowed;
	// The waiting text is set once; after this, UpdateDisplay only shows or hides its label.
	_SetValueText(waitingText);
	if (m_pInputDisplay)
		m_pInputDisplay->SetInputId(inputId);
	if (GetMainButton())
		GetMainButton()->m_oOnActivated = oCUIGameButton::oTCall(this, &oCOptionsMenuKeyBindingElementGameUi::_OnMainPressed);
	// Raised although the key has not changed, so a listener connected before Init hears of the
	// initial binding.
	_RaiseValueChanged();
	UpdateDisplay();
	oCOptionsMenuElementGameUi::Init(name);
}

void oCOptionsMenuKeyBindingElementGameUi::SetValue(oSInputKey::EType key)
{
	if (m_pKey)
		*m_pKey = key;
}

void oCOptionsMenuKeyBindingElementGameUi::_OnMainPressed(oCUIEvent&)
{
	if (!m_pOwner)
		return;
	oCGameOptionsInputKeyBinderGs* binder = oNew<oCGameOptionsInputKeyBinderGs>();
	binder->m_bKeyboardAllowed = m_bKeyboardAllowed;
	binder->m_bMouseAllowed = m_bMouseAllowed;
	binder->m_bPadAllowed = m_bPadAllowed;
	// The call holds a pointer to this row, so the row must live until the binder has exited.
	binder->m_oResultCall = oCGameOptionsInputKeyBinderGs::oTResultCall(this, &oCOptionsMenuKeyBindingElementGameUi::_OnKeyFound);
	m_pOwner->AskPushChildState(*binder);
	// The push has only been asked for, but UpdateDisplay tests for a pending child, so the
	// waiting text can show without waiting for the binder to be entered.
	UpdateDisplay();
}

void oCOptionsMenuKeyBindingElementGameUi::_OnKeyFound(oSInputKey::EType key)
{
	// Cancelled: the waiting text goes at once rather than at some later
	// refresh.
	if (key == oSInputKey::None || !m_pKey)
	{
		UpdateDisplay();
		return;
	}
	*m_pKey = key;
	// Raised one by one instead of through _PlayerChanged, which would refresh the row before the
	// input module had been told of the new key.
	m_oValueChanged(*this);
	m_oPlayerChange(*this);
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->NotifyKeyBindingModified(m_pKey);
	UpdateDisplay();
}

void oCOptionsMenuKeyBindingElementGameUi::UpdateDisplay()
{
	// The waiting text and the input display take turns: one is shown exactly when the other is
	// hidden. Without an owner the row never counts as waiting.
	bool const waiting = m_pOwner && m_pOwner->GetPendingChildState() != nullptr;
	if (GetValueLabel())
		GetValueLabel()->_SetVisible(waiting, true);
	if (m_pInputDisplay)
		m_pInputDisplay->_SetVisible(!waiting, true);
	oCOptionsMenuElementGameUi::UpdateDisplay();
}
