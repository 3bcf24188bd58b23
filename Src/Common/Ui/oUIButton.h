#pragma once
// The clickable widgets: oCUIButton (a push button drawn from the skin, with
// a title and an optional icon), oCUIPictureButton (drawn from its own
// textures, with a hover look) and oCUICheckBox (a box and a label that
// toggles checked / unchecked, with an undetermined third state). Each
// reports a click twice: to its click handler, then as a validated value
// event through the window's value handler.
//
//     oCUIButton* ok = panel->AddButton("OK");
//     ok->m_oClickHandler = oCUIWindow::oTEventHandler(this, &CMenu::OnOk);
//     oCUICheckBox* box = panel->AddCheckBox("Subtitles", oCTriBool::eTrue);
//     box->m_oValueHandler = ...;            // heard on each press
//     box->SetChecked(false);                // no event
//
// Buttons click when the left button goes down and up over them (the press
// helper: leaving the button in between cancels the click); a check box
// toggles on the press. Nothing clicks while the widget or a parent is
// disabled. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Geometry/oRect.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUIPicture;
class oCUILabel;

class oCUIButton : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIButton, oCUIWindow, 5759)
public:
	// Margins 4, 2, 4, 2; a tab stop.
	oCUIButton();

	// The title, then the minimum size.
	void SetTitle(oCTStr<char> const& title) override;
	// Text in the window's font at scale 1, or (0, line height) without text;
	// with an icon the width grows by line height + 4.
	void RecalcMinClientSize() override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	void OnMouseQuit() override;
	// The skin's button cell (hovered or not) over the window, the icon, the title.
	void Draw(oCUiDrawer& drawer) override;

	void SetIcon(oCTResourcePtr<oCTexture> const& icon);
	oCTResourcePtr<oCTexture> const& GetIcon() const { return m_pIcon; }
	void SetTextAlign(oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical)
	{
		m_eHAlign = horizontal;
		m_eVAlign = vertical;
	}
	void SetTextHAlign(oEGfxAlign::Type horizontal) { m_eHAlign = horizontal; }
	void SetTextVAlign(oEGfxAlign::Type vertical) { m_eVAlign = vertical; }
	oEGfxAlign::Type GetTextHAlign() const { return m_eHAlign; }
	oEGfxAlign::Type GetTextVAlign() const { return m_eVAlign; }

	oCUIPressableHelper m_oPress;
	oTEventHandler m_oClickHandler;
	oCColor m_oIconColor = oColors::White;

private:
	oCTResourcePtr<oCTexture> m_pIcon;
	oEGfxAlign::Type m_eHAlign = oEGfxAlign::Center;
	oEGfxAlign::Type m_eVAlign = oEGfxAlign::Center;
};

class oCUIPictureButton : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIPictureButton, oCUIWindow, 5755)
public:
	// Margins 0; a tab stop.
	oCUIPictureButton();

	// Only while the button is the frame's mouse-over window (nothing covers
	// it) and enabled: the hand cursor, focus following the mouse, clicks.
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	void OnMouseQuit() override;
	// The normal or hover look (the over texture, else the normal one in the
	// over colour), once the texture is loaded; the title centred on it.
	void Draw(oCUiDrawer& drawer) override;
	// The click handler with the window's centre; no value event. False
	// without a handler.
	bool ForcePress();
	// The hover look is on: the mouse is over it, or it has the focus while
	// focus follows the mouse.
	bool IsShowingOver() const;

	oCInt2 m_i2LastMouse{0, 0};
	oTEventHandler m_oClickHandler;
	oCUIPressableHelper m_oPress;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCTResourcePtr<oCTexture> m_pOverTexture;
	// In texture units (the whole texture by default).
	oCFloatRect m_oRect = oCFloatRect::Unit;
	oCFloatRect m_oOverRect = oCFloatRect::Unit;
	bool m_bHandCursor = true;
	bool m_bFocusFollowsMouse = false;
	oCColor m_oColor = oColors::White;
	oCColor m_oOverColor = oColors::White;
	oCColor m_oOverTextColor = oColors::White;
	float m_fTextScale = 1.f;
};

class oCUICheckBox : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUICheckBox, oCUILayoutWindow, 5764)
public:
	// A box (a square picture of the skin's check-box size) and a label in
	// a row (HorzMini), margins 0; neither it nor they catch the mouse.
	oCUICheckBox();

	// A left press toggles (checked <-> unchecked; undetermined -> checked
	// when toggling on click), then the click handler and a validated value
	// event. No release is awaited; nothing while disabled.
	void OnMouseEvent(oCUIEvent& event) override;
	// The label's title, then a layout of the parents.
	void SetTitle(oCTStr<char> const& title) override;
	void SetTextColor(oCColor const& colour) override;
	// Refreshes a box whose skin was still loading.
	void Draw(oCUiDrawer& drawer) override;

	// The state with no event.
	void SetChecked(bool checked) { SetChecked(checked ? oCTriBool::eTrue : oCTriBool::eFalse); }
	void SetChecked(oCTriBool::EType state);
	oCTriBool::EType GetState() const { return m_eState; }
	bool IsChecked() const { return m_eState == oCTriBool::eTrue; }
	// Any state other than checked and unchecked.
	bool IsUndetermined() const { return m_eState != oCTriBool::eTrue && m_eState != oCTriBool::eFalse; }
	void SetCheckColor(oCColor const& colour);
	// The box shows the skin's checked or unchecked cell, or, undetermined,
	// the render module's grey texture (the cell kept).
	void UpdCheckStatus();
	oCUIPicture* GetBox() const { return m_pBox; }
	oCUILabel* GetLabel() const { return m_pLabel; }

	oTEventHandler m_oClickHandler;
	bool m_bToggleOnClick = true;

private:
	oCTriBool::EType m_eState = oCTriBool::eFalse;
	oCUIPicture* m_pBox = nullptr;
	oCUILabel* m_pLabel = nullptr;
	// The skin had no size yet when the box was refreshed.
	bool m_bBoxPending = false;
};
