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

	// Top rows of the skin's button cells (43 texels high).
	static constexpr int32_t c_iSkinRowHovered = 129;
	static constexpr int32_t c_iSkinRowNormal = 172;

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
