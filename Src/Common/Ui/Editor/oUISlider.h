#pragma once
// Two value widgets of the editor controls.
//
// oCUISlider: a horizontal bar filled in proportion to a value between 0 and
// a maximum. The left button sets the value from the mouse's x while it is
// held (the mouse captured from the press on), with a snapping hook while
// Shift is held; every held frame raises a validated value event, moved or
// not, so an owner can follow the drag.
//
//     oCUISlider* volume = oNew<oCUISlider>();
//     panel->AddChild(*volume);
//     volume->m_fMaximum = 1.f;
//     volume->m_oSnapHandler = oCUISlider::oTSnapHandler(this, &CPanel::SnapToTenths);
//
// A slider without client width keeps its value (no division by it).
//
// oCUISpinner: an edit box whose number also follows the mouse dragged
// sideways over it: 0.05 a pixel, 0.01 with Shift, 1 with Ctrl or in unit
// steps. A text that is not a number counts as 0. Main thread only.

#include "Resource/oLibrary.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/oUIWindow.h"

class oCTexture;

class oCUISlider : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUISlider, oCUILayoutWindow, 5763)
public:
	typedef oCTCall1<float&> oTSnapHandler;
	static constexpr oCTStrLiteral<char> c_sBackgroundPath{"Editor/Ui/SliderBg.png"};

	// The background requested, a mouse target with margins 0.
	oCUISlider();

	// 50 x 20.
	void RecalcMinClientSize() override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	// The background over the client area, the fill in green over the value's share.
	void Draw(oCUiDrawer& drawer) override;

	oCTResourcePtr<oCTexture> m_pBackground;
	oTSnapHandler m_oSnapHandler;
	float m_fValue = 0.f;
	float m_fMaximum = 100.f;
};

class oCUISpinner : public oCUIEdit
{
	oREFLECTED_VIRTUAL_CLASS(oCUISpinner, oCUIEdit, 5770)
public:
	static constexpr float c_fStep = 0.05f;
	static constexpr float c_fFineStep = 0.01f;

	void OnMouseEvent(oCUIEvent& event) override;

	bool IsPressed() const { return m_bPressed; }
	bool IsDragged() const { return m_bDragged; }

	bool m_bUnitStep = false;

private:
	oCInt2 m_i2LastMouse{0, 0};
	bool m_bPressed = false;
	bool m_bDragged = false;
};
