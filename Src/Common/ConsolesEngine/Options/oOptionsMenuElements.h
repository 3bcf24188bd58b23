#pragma once
// The seven kinds of options-menu rows (oOptionsMenuElement.h), each bound
// to a value the caller owns and given by its Init:
//
//   toggle          bool: the main button flips it; the arrows only show
//                   (both enabled, or the one towards the other value)
//   ratio           float from minimum to maximum by step; a scroll bar
//                   ("VALUE_SCROLLBAR") shows it and the player may drag it;
//                   the label reads "50%"
//   multiple choice unsigned index into texts; an optional custom state
//                   (a caller-owned flag) shows the custom text
//   display screen  the name of a screen (empty: the default one) among
//                   oCScreenDevice::Enum; "2:Display2" or the default text
//   resolution      a size among the resolutions of the followed screen
//                   row's screen; "1920x1080" or the default text. Its left
//                   arrow goes to the next smaller resolution (index + 1),
//                   the opposite of the screen row's arrows
//   language        a language among a list (29, oSLanguage::None: the
//                   default entry, after the last); names come from a text
//                   table (the language's symbol as sentence id) or read
//                   "FR *!*"
//   key binding     a key: the main button pushes the key binder
//                   (oGameOptionsInputKeyBinderGs.h) over the menu; an
//                   input display ("INPUT_DISPLAY") shows the binding, the
//                   value label the waiting text while the binder comes
//
// Every press ends with both signals and UpdateDisplay; SetValue (from code)
// raises only the value-changed signal. Values that match nothing (a name of
// no screen, a size of no mode, an index past the choices) fall back to the
// default entry or the last choice instead of reading past a list. Main
// thread only.

#include "ConsolesEngine/Options/oOptionsMenuElement.h"
#include "Input/oInputKey.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Platform/oLanguage.h"
#include "Localization/oLocalText.h"
#include "Math/Vectors/oVec.h"

class oCGameOptionsMenuGs;
class oCUIGameInputDisplay;
class oCUIScrollBar;
class oCUIValueEvent;

class oCOptionsMenuToggleElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	void Init(oCTStr<char> const& name, bool* value, oCTStr<char> const& onText, oCTStr<char> const& offText, bool arrowsAlwaysEnabled = true);
	void SetValue(bool value);
	bool GetValue() const { return m_pValue && *m_pValue; }

	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	// The arrows change nothing: no signal, no refresh.
	void OnLeftPressed(oCUIEvent&) override {}
	void OnRightPressed(oCUIEvent&) override {}
	void UpdateDisplay() override;

private:
	void _OnMainPressed(oCUIEvent&);

	bool* m_pValue = nullptr;
	oCTString<char> m_sOnText, m_sOffText;
	bool m_bArrowsAlwaysEnabled = true;
};

class oCOptionsMenuRatioElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	void Init(oCTStr<char> const& name, float* value, float minimum = 0.f, float maximum = 1.f, float step = 0.05f);
	void SetValue(float value);
	float GetValue() const { return m_pValue ? *m_pValue : m_fMin; }
	// (value - minimum) / (maximum - minimum) in [0, 1]; 0 when the range is
	// empty.
	float ComputeScrollPos() const;
	oCUIScrollBar* GetScrollBar() const { return m_pScrollBar; }

	// Neither arrow for an empty range (maximum not above minimum).
	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	void UpdateDisplay() override;

protected:
	void GameUiCreated(oCUIWindow& window) override;
	void GameUiDestroying() override;

private:
	void _OnScrolled(oCUIValueEvent&);

	float* m_pValue = nullptr;
	oCUIScrollBar* m_pScrollBar = nullptr;
	float m_fMin = 0.f;
	float m_fMax = 1.f;
	float m_fStep = 0.05f;
};

class oCOptionsMenuMultiChoiceElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	// custom may be null (no custom state).
	void Init(oCTStr<char> const& name, unsigned int* index, oCTVector<oCTString<char>> const& choices, bool* custom = nullptr,
		oCTStr<char> const& customText = oCTStr<char>());
	// Leaves the custom state; an index past the choices takes the last one
	// (0 for an empty list).
	void SetValue(unsigned int index);
	// Enters the custom state (without a custom flag: nothing); no signal.
	void SetValueToCustom();
	unsigned int GetValue() const { return _Index(); }
	bool IsCustom() const { return m_pCustom && *m_pCustom; }
	unsigned int GetChoiceCount() const { return m_asChoices.GetLength(); }

	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	// In the custom state: leaves it at the same index; else one step.
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	void UpdateDisplay() override;

private:
	// The bound index, taken inside the list.
	unsigned int _Index() const;

	unsigned int* m_pIndex = nullptr;
	oCTVector<oCTString<char>> m_asChoices;
	bool* m_pCustom = nullptr;
	oCTString<char> m_sCustomText;
};

class oCOptionsMenuDisplayScreenElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	void Init(oCTStr<char> const& name, oCTString<char>* screenName, oCTStr<char> const& defaultText);
	// A screen of that name: its id, with the signal and a refresh. Else (or
	// empty): the default screen, the name cleared, neither.
	void SetValue(oCTStr<char> const& screenName);
	// -1 for the default screen.
	int32_t GetScreenId() const { return m_iScreenId; }
	// The id, 0 for the default screen.
	uint32_t GetDisplayScreenId() const { return m_iScreenId < 0 ? 0u : uint32_t(m_iScreenId); }

	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	void UpdateDisplay() override;

private:
	void _Select(int32_t id);

	oCTString<char>* m_pName = nullptr;
	int32_t m_iScreenId = -1;
	oCTString<char> m_sDefaultText;
};

class oCOptionsMenuDisplayResolutionElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	// Follows the screen row (both belong to one menu, which destroys them
	// together): when the player changes the screen, the value is looked for
	// again among the new screen's resolutions.
	void Init(oCTStr<char> const& name, oCUInt2* resolution, oCOptionsMenuDisplayScreenElementGameUi* screen, oCTStr<char> const& defaultText);
	// A resolution of that size on the followed screen: its index, with the
	// signal and a refresh. Else (or (0, 0)): -1 and (0, 0), no signal.
	void SetValue(oCUInt2 const& resolution);
	int32_t GetResolutionIndex() const { return m_iIndex; }

	// Left: index + 1 (towards smaller sizes), right: index - 1.
	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	void UpdateDisplay() override;

private:
	void _OnScreenChanged(oCOptionsMenuElementGameUi&);
	void _Select(int32_t index);

	oCUInt2* m_pValue = nullptr;
	int32_t m_iIndex = -1;
	oCOptionsMenuDisplayScreenElementGameUi* m_pScreen = nullptr;
	oCTString<char> m_sDefaultText;
};

class oCOptionsMenuLanguageElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	// Without a list: the languages available for the text kind.
	void Init(oCTStr<char> const& name, oCTStr<char> const& kind, oSLanguage::EType& value, oCTResourcePtr<oCLocalText> const& names,
		oCTStr<char> const& defaultText, oCTVector<oSLanguage::EType> const* languages = nullptr);
	// The index of the language in the list; the default entry (the list's
	// size) for 29 or a language not in it.
	void SetValue(oSLanguage::EType language);
	oSLanguage::EType GetValue() const { return m_pValue ? *m_pValue : oSLanguage::None; }
	unsigned int GetIndex() const { return m_uIndex; }
	oCTVector<oSLanguage::EType> const& GetLanguages() const { return m_aLanguages; }

	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	// The label, then the value-changed signal (only presses raise the
	// player-change signal).
	void UpdateDisplay() override;

private:
	void _Step(bool left);

	oCTString<char> m_sKind;
	oCTString<char> m_sDefaultText;
	oCTVector<oSLanguage::EType> m_aLanguages;
	unsigned int m_uIndex = 0;
	oCTResourcePtr<oCLocalText> m_pNames;
	oSLanguage::EType* m_pValue = nullptr;
};

class oCOptionsMenuKeyBindingElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	void Init(oCTStr<char> const& name, oSInputKey::EType* key, oCTStr<char> const& inputId, oCTStr<char> const& waitingText,
		bool keyboardAllowed = true, bool mouseAllowed = true, bool padAllowed = true);
	void SetValue(oSInputKey::EType key);
	oSInputKey::EType GetValue() const { return m_pKey ? *m_pKey : oSInputKey::None; }
	oCUIGameInputDisplay* GetInputDisplay() const { return m_pInputDisplay; }
	oCGameOptionsMenuGs* GetOwner() const { return m_pOwner; }

	bool CanPressLeft() const override { return false; }
	bool CanPressRight() const override { return false; }
	// The value label while the owner has the binder pending, the input
	// display otherwise.
	void UpdateDisplay() override;

	// The binder's answer: a key is stored, both signals, the input module
	// told, a refresh; None (cancelled) only refreshes.
	void _OnKeyFound(oSInputKey::EType key);
	void _SetOwner(oCGameOptionsMenuGs& owner) { m_pOwner = &owner; }

	bool m_bKeyboardAllowed = true;
	bool m_bMouseAllowed = true;
	bool m_bPadAllowed = true;

protected:
	void GameUiCreated(oCUIWindow& window) override;
	void GameUiDestroying() override;

private:
	void _OnMainPressed(oCUIEvent&);

	oSInputKey::EType* m_pKey = nullptr;
	oCUIGameInputDisplay* m_pInputDisplay = nullptr;
	oCGameOptionsMenuGs* m_pOwner = nullptr;
};
