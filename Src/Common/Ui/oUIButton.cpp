// Push buttons, picture buttons and check boxes: their clicks and sizes.
#include "Ui/oUIButton.h"

#include "Kernel/Platform/oPlatform.h"
#include "Render/Materials/oTexture.h"
#include "Render/2d/oFont.h"
#include "Ui/oUIWindowMgr.h"

void oCUIButton::StaticConstructor(oCMetaClass&) {}
void oCUIPictureButton::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIButton)
oREGISTER_CLASS(oCUIPictureButton)

namespace
{
	// The click handler, then the validated value event.
	void oRaiseClick(oCUIWindow& window, oCUIWindow::oTEventHandler const& handler, oCUIEvent& event)
	{
		if (handler.IsValid())
			handler.Call(event);
		if (window.IsDestroying() || window.IsDestroyed())
			return;
		oCUIValueEvent value(&window, true);
		window.OnValueChanged(value);
	}
} // namespace

// --- button -------------------------------------------------------------------------------------------

oCUIButton::oCUIButton()
{
	m_oClientMargin = oCUIMargin(4, 2, 4, 2);
	SetTabStop(true);
}

void oCUIButton::SetTitle(oCTStr<char> const& title)
{
	oCUIWindow::SetTitle(title);
	RecalcMinClientSize();
}

void oCUIButton::SetIcon(oCTResourcePtr<oCTexture> const& icon)
{
	m_pIcon = icon;
	RecalcMinClientSize();
}

void oCUIButton::RecalcMinClientSize()
{
	oCFont* const font = GetFont();
	int32_t const line = font != nullptr ? int32_t(font->GetLineHeight()) : 0;
	oCInt2 size(0, line);
	if (m_sTitle.IsNotEmpty() && font != nullptr)
	{
		oCUInt2 const text = font->GetTextDimensions(m_sTitle, 1.f);
		size = oCInt2(int32_t(text.m_uX), int32_t(text.m_uY));
	}
	if (m_pIcon)
		size.m_iX += line + 4;
	SetMinInternalClientSize(size);
}

void oCUIButton::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	if (IsDestroying() || IsDestroyed())
		return;
	// The helper follows every update, so that a click seen while disabled is spent.
	bool const clicked = m_oPress.OnMouseOver(position, status);
	if (!clicked || !IsEnabledRecursive())
		return;
	oCUIEvent event(this, position, status);
	oRaiseClick(*this, m_oClickHandler, event);
}

void oCUIButton::OnMouseQuit()
{
	oCUIWindow::OnMouseQuit();
	m_oPress.OnMouseQuit();
}

// --- picture button -------------------------------------------------------------------------------------

oCUIPictureButton::oCUIPictureButton()
{
	m_oClientMargin = oCUIMargin();
	SetTabStop(true);
}

void oCUIPictureButton::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	if (IsDestroying() || IsDestroyed())
		return;
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr || !IsEnabledRecursive() || !IsMouseTarget() || mgr->MouseIsOverWindowThisFrame() != this)
		return;
	if (m_bHandCursor)
		oPlatform::SetCursorType(oPlatform::oCursor::Hand);
	if (m_bFocusFollowsMouse && position != m_i2LastMouse)
		SetFocus();
	if (m_oPress.OnMouseOver(position, status))
	{
		oCUIEvent event(this, position, status);
		oRaiseClick(*this, m_oClickHandler, event);
		if (IsDestroying() || IsDestroyed())
			return;
	}
	m_i2LastMouse = position;
}

void oCUIPictureButton::OnMouseQuit()
{
	oCUIWindow::OnMouseQuit();
	m_oPress.OnMouseQuit();
}

bool oCUIPictureButton::ForcePress()
{
	if (!m_oClickHandler.IsValid())
		return false;
	oCUIEvent event(this, oCInt2(GetWidth() / 2, GetHeight() / 2), oCUIMouseBtnStatus());
	m_oClickHandler.Call(event);
	return true;
}

bool oCUIPictureButton::IsShowingOver() const { return IsMouseOver() || (m_bFocusFollowsMouse && GetHasFocus()); }
