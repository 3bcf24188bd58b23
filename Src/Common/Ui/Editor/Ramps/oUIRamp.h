#pragma once
// oCTUiRamp<T>: the strip behind the ramp widgets (T is oCColorRamp,
// oCFloatRamp or oCVec2Ramp). It edits its own copy of a ramp: in the key
// band (the bottom 10 rows) a left press selects the key within two pixels
// (or clears the selection), a left drag moves an inner key in steps of more
// than two pixels as long as it stays clear of its neighbours, a right press
// away from every key adds one without changing the ramp's shape, a double
// click or a middle press edits the selected key (EditCurrent), and Delete
// removes a selected inner key; end keys (0 and 1) never move or go. Each
// change raises a validated value change, then EditedValueChanged; the owner
// reads GetDisplayed. A right press above the band opens a menu whose copy
// and paste entries do nothing yet.
//
//     oCUIFloatRamp* ramp = oNew<oCUIFloatRamp>();
//     panel->AddChild(*ramp);
//     ramp->SetDisplayed(settings.m_oSizeOverLife);
//     ramp->m_oValueHandler = oCUIWindow::oTValueHandler(this, &CPanel::OnRamp);
//
// Layout of the client area (W x H): labels in rows 0-9, the ramp in rows
// 10 to H - 10, the key band below. Main thread only.

#include "Math/Curves/oRamp.h"
#include "Ui/oUIWindow.h"

class oCUIMenuEvent;
class oCUIMenu;

// The parts shared by every ramp type.
class oCUiRampBase : public oCUIWindow
{
public:
	static constexpr float c_fNoSelection = 3.4028235e38f;
	static constexpr int32_t c_iBand = 10;
	static constexpr float c_fPickPixels = 2.f;

	oCUiRampBase();

	bool HasSelectedVal() const { return m_fSelected != c_fNoSelection; }
	float GetSelectedVal() const { return m_fSelected; }
	void _SetSelectedVal(float x) { m_fSelected = x; }
	// The menu of the last right press above the band (owned by the desktop).
	oCUIMenu* GetLastMenu() const { return m_pLastMenu; }

	void MenuCopyValues(oCUIMenuEvent&) {}
	void MenuPasteValues(oCUIMenuEvent&) {}
	// White / black / white bands (or one white rectangle) over the ramp
	// area, framed in black.
	void DrawBg(oCUiDrawer& drawer, bool bands);

	virtual void EditCurrent() {}
	virtual void EditedValueChanged() {}

protected:
	// A validated value change, then EditedValueChanged.
	void _ReportChange();
	void _OpenMenu();

	oCInt2 m_i2LastMouse{0, 0};
	float m_fSelected = c_fNoSelection;
	oCUIMenu* m_pLastMenu = nullptr;
};

template <class T>
class oCTUiRamp : public oCUiRampBase
{
public:
	oCTUiRamp() = default;

	void SetDisplayed(T const& ramp)
	{
		m_oDisplayed = ramp;
		EditedValueChanged();
	}
	T const& GetDisplayed() const { return m_oDisplayed; }

	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	void OnKeyEvent(oCUIKeyEvent& event) override;

protected:
	T m_oDisplayed;
};

extern template class oCTUiRamp<oCColorRamp>;
extern template class oCTUiRamp<oCFloatRamp>;
extern template class oCTUiRamp<oCVec2Ramp>;
