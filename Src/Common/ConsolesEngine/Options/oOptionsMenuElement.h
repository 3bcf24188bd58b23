#pragma once
// oCOptionsMenuElementGameUi: one row of an options menu, a small screen
// built from a window-description level and bound to one setting value that
// the caller owns. The row's screen may hold a main button ("MAIN_BUTTON",
// inside the row's navigable), a title label ("TITLE_LABEL"), a value label
// ("VALUE_LABEL") and two arrow buttons ("LEFT_BUTTON", "RIGHT_BUTTON");
// each may be missing, and a row without a screen keeps its value and
// signals but shows nothing.
//
//     oCOptionsMenuToggleElementGameUi* row = menu.AddToggleOption(scene, level, zone, rect);
//     row->Init(oCTStrLiteral<char>("Subtitles"), &m_bSubtitles, on, off, true);
//     row->m_oPlayerChange.Add(this, &oCMyMenu::_OnSubtitles);
//
// The value-changed signal is raised on every change of the bound value,
// by the player or by code (SetValue); the player-change signal only on
// changes that come from the player's presses. Kinds derive from this base
// (the seven of oOptionsMenuElements.h, and others outside the module): they
// answer CanPressLeft and CanPressRight, handle the arrow presses and end
// their UpdateDisplay with the base's, which enables each arrow exactly
// when it can be pressed. Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"

class oCUIEvent;
class oCUIGameButton;
class oCUILabel;

class oCOptionsMenuElementGameUi : public oC2dWindowDescHolder
{
public:
	typedef oCTCallSignal1<oCOptionsMenuElementGameUi&, void> oTSignal;

	oCOptionsMenuElementGameUi() = default;
	~oCOptionsMenuElementGameUi() override = default;

	// The title label shows the name; the arrows (when both exist) call
	// OnLeftPressed and OnRightPressed; the main button plays its press
	// sound without changing its look; then UpdateDisplay. Each kind's own
	// Init ends with this one.
	void Init(oCTStr<char> const& name);
	// The main button is visible with its ancestors and its navigable is the
	// current one of its zone.
	bool IsSelected() const;

	virtual bool CanPressLeft() const = 0;
	virtual bool CanPressRight() const = 0;
	// Both signals, then UpdateDisplay; the value is the kind's to change.
	virtual void OnLeftPressed(oCUIEvent& event);
	virtual void OnRightPressed(oCUIEvent& event);
	// Enables the left arrow exactly when CanPressLeft, the right one when
	// CanPressRight.
	virtual void UpdateDisplay();

	oCUIGameButton* GetMainButton() const { return m_pMainButton; }
	oCUILabel* GetTitleLabel() const { return m_pTitleLabel; }
	oCUILabel* GetValueLabel() const { return m_pValueLabel; }
	oCUIGameButton* GetLeftButton() const { return m_pLeftButton; }
	oCUIGameButton* GetRightButton() const { return m_pRightButton; }
	// The value label's text; empty without a label.
	oCTStr<char> GetValueText() const;

	oTSignal m_oValueChanged;
	oTSignal m_oPlayerChange;

protected:
	void GameUiCreated(oCUIWindow& window) override;
	void GameUiDestroying() override;
	// A change from code: the value-changed signal.
	void _RaiseValueChanged() { m_oValueChanged(*this); }
	// SetValue of a plain bound value: stored, the signal, a refresh;
	// nothing without a bound value.
	template <class T>
	void _StoreFromCode(T* bound, T const& value)
	{
		if (!bound)
			return;
		*bound = value;
		_RaiseValueChanged();
		UpdateDisplay();
	}
	// A change from the player: both signals, then UpdateDisplay.
	void _PlayerChanged();
	void _SetValueText(oCTStr<char> const& text);
	// The window of that class (or a subclass) under the identifier, or null.
	oCUIWindow* _Find(char const* id, oIMetaClass const& meta) const;

private:
	void _OnLeftActivated(oCUIEvent& event) { OnLeftPressed(event); }
	void _OnRightActivated(oCUIEvent& event) { OnRightPressed(event); }

	oCUIGameButton* m_pMainButton = nullptr;
	oCUILabel* m_pTitleLabel = nullptr;
	oCUILabel* m_pValueLabel = nullptr;
	oCUIGameButton* m_pLeftButton = nullptr;
	oCUIGameButton* m_pRightButton = nullptr;
};
