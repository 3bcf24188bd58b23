// Push buttons, picture buttons and check boxes: their clicks and sizes.
#include "Ui/oUIButton.h"

#include "Kernel/Platform/oPlatform.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Resource/oResourceRef.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Render/2d/oFont.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

void oCUIButton::StaticConstructor(oCMetaClass&) {}
void oCUIPictureButton::StaticConstructor(oCMetaClass&) {}
void oCUICheckBox::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIButton)
oREGISTER_CLASS(oCUIPictureButton)
oREGISTER_CLASS(oCUICheckBox)

namespace
{
	// The click handler, then the validated value event.
	void oRaiseClick(oCUIWindow& window, oCUIWindow::oTEventHandler const& handler, oCUIEvent& event)
	{
		// The handler is optional: a listener may use the value event alone.
		if (handler.IsValid())
			handler.Call(event);
		// A handler may close the window it was called from, as an OK button does with its dialog.
		// The state is asked again after the call, and a window on its way out gets no value
		// event.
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
	// The base takes the title first, because RecalcMinClientSize measures m_sTitle.
	oCUIWindow::SetTitle(title);
	RecalcMinClientSize();
}

void oCUIButton::SetIcon(oCTResourcePtr<oCTexture> const& icon)
{
	m_pIcon = icon;
	// The width for the icon is reserved as soon as the pointer is set, loaded or not, so the
	// minimum size does not change when the texture arrives.
	RecalcMinClientSize();
}

void oCUIButton::RecalcMinClientSize()
{
	oCFont* const font = GetFont();
	int32_t const line = font != nullptr ? int32_t(font->GetLineHeight()) : 0;
	// With a line height of 16, a title of 40 x 16 and an icon, the minimum is 40 + 16 + 4 = 60 by
	// 16. Without a font both the line and the text count as 0.
	oCInt2 size(0, line);
	if (m_sTitle.IsNotEmpty() && font != nullptr)
	{
		oCUInt2 const text = font->GetTextDimensions(m_sTitle, 1.f);
		size = oCInt2(int32_t(text.m_uX), int32_t(text.m_uY));
	}
	// The 4 covers the gaps Draw leaves: 2 pixels before the icon and 2 after the title.
	if (m_pIcon)
		size.m_iX += line + 4;
	SetMinInternalClientSize(size);
}

void oCUIButton::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	// The base call may have ended the window, so its state is tested before the press helper is
	// touched.
	if (IsDestroying() || IsDestroyed())
		return;
	// The helper follows every update, so that a click seen while disabled is spent.
	bool const clicked = m_oPress.OnMouseOver(position, status);
	if (!clicked || !IsEnabledRecursive())
		return;
	oCUIEvent event(this, position, status);
	// This stays the last statement: the handler may destroy the button, so no member may be used
	// after it.
	oRaiseClick(*this, m_oClickHandler, event);
}

void oCUIButton::OnMouseQuit()
{
	oCUIWindow::OnMouseQuit();
	// The helper has to hear that the mouse left, or a press begun here could still become a click
	// when the mouse comes back.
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
	// Here the tests come before the press helper, unlike in oCUIButton: while the button is
	// covered, disabled or not a mouse target, neither m_oPress nor m_i2LastMouse is updated.
	if (mgr == nullptr || !IsEnabledRecursive() || !IsMouseTarget() || mgr->MouseIsOverWindowThisFrame() != this)
		return;
	if (m_bHandCursor)
		oPlatform::SetCursorType(oPlatform::oCursor::Hand);
	// Only a mouse that moved takes the focus. One resting on the button would otherwise pull the
	// focus back on each update after the keyboard had moved it elsewhere.
	if (m_bFocusFollowsMouse && position != m_i2LastMouse)
		SetFocus();
	if (m_oPress.OnMouseOver(position, status))
	{
		oCUIEvent event(this, position, status);
		oRaiseClick(*this, m_oClickHandler, event);
		// The handler may have destroyed the button, and m_i2LastMouse is still to be written.
		if (IsDestroying() || IsDestroyed())
			return;
	}
	// Stored after the focus test above, which needs the position of the previous update.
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
	// No real mouse stands behind this event, so it carries the middle of the window and a default
	// status. The press helper is not involved, and a press in progress there stays as it is.
	oCUIEvent event(this, oCInt2(GetWidth() / 2, GetHeight() / 2), oCUIMouseBtnStatus());
	m_oClickHandler.Call(event);
	return true;
}

bool oCUIPictureButton::IsShowingOver() const { return IsMouseOver() || (m_bFocusFollowsMouse && GetHasFocus()); }

// --- check box ------------------------------------------------------------------------------------------

oCUICheckBox::oCUICheckBox() : oCUILayoutWindow(*oIUILayouter::HorzMini)
{
	SetMouseTarget(false);
	m_pBox = oNew<oCUIPicture>();
	m_pBox->SetMouseTarget(false);
	int32_t const side = oCUISkiningInfo::CheckBoxSize();
	// The same side is set as size and as minimum, so the box asks for its full square in the row.
	m_pBox->SetSize(side, side, true);
	m_pBox->SetMinInternalClientSize(oCInt2(side, side));
	AddChild(*m_pBox);
	m_pLabel = oNew<oCUILabel>();
	m_pLabel->SetMouseTarget(false);
	m_pLabel->SetTextVAlign(oEGfxAlign::Center);
	AddChild(*m_pLabel);
	// Needs m_pBox, so it comes after the children are made. If no skin can be reached yet, it
	// leaves m_bBoxPending set and Draw completes the box later.
	UpdCheckStatus();
}

void oCUICheckBox::OnMouseEvent(oCUIEvent& event)
{
	oCUILayoutWindow::OnMouseEvent(event);
	if (!event.m_oStatus.m_oLeft.m_bPressed || !IsEnabledRecursive())
		return;
	if (m_bToggleOnClick)
	{
		// The state and the box change before the handler runs, so a handler that calls IsChecked
		// sees the new value. With m_bToggleOnClick off the state stays, and the handler may set
		// it through SetChecked.
		m_eState = m_eState == oCTriBool::eTrue ? oCTriBool::eFalse : oCTriBool::eTrue;
		UpdCheckStatus();
	}
	// The handler works on a copy, so what it changes in the event does not reach the caller's.
	oCUIEvent copy(event);
	oRaiseClick(*this, m_oClickHandler, copy);
}

void oCUICheckBox::SetTitle(oCTStr<char> const& title)
{
	// The text goes to the label only; the check box's own m_sTitle is not set here.
	m_pLabel->SetTitle(title);
	// A new text can change the label's width, which moves the row and whatever the parents place
	// around it.
	LayoutAllParents();
}

void oCUICheckBox::SetTextColor(oCColor const& colour)
{
	oCUILayoutWindow::SetTextColor(colour);
	m_pLabel->SetTextColor(colour);
}

void oCUICheckBox::SetChecked(oCTriBool::EType state)
{
	m_eState = state;
	UpdCheckStatus();
}

// UpdCheckStatus sets only texture and texel cell, so the colour needs no repeating when the state
// changes.
void oCUICheckBox::SetCheckColor(oCColor const& colour) { m_pBox->SetColor(colour); }

void oCUICheckBox::UpdCheckStatus()
{
	oCUISkiningInfo const* const skin = GetSkin();
	oCTResourcePtr<oCTexture> const skinTexture = skin != nullptr ? skin->GetUiTexture() : oCTResourcePtr<oCTexture>();
	if (IsUndetermined())
	{
		// The grey texture does not come from the skin, so this state never waits for one and the
		// pending flag is cleared. Without a render module the box gets an empty texture.
		oIRenderModule const* const render = oIRenderModule::GetSingleton();
		m_pBox->SetTexture(oCTResourcePtr<oCTexture>(render != nullptr ? render->GetConstantTexture(oSConstantTexture::MidGrey) : nullptr));
		m_bBoxPending = false;
		return;
	}
	// Texel cells need the skin's size: a skin still loading is done when drawn.
	m_bBoxPending = !skinTexture || skinTexture->GetSize().m_uX == 0 || skinTexture->GetSize().m_uY == 0;
	// The two cells lie side by side in one row: unchecked at x 0, checked at x = cell. If the
	// cell were 16 and the top 100, the skin would have to be at least 32 wide and 116 high.
	int32_t const cell = oCUISkiningInfo::c_iCheckBoxCell;
	int32_t const top = oCUISkiningInfo::c_iCheckBoxTop;
	// A skin without the cells shows no box.
	bool const holds =
		!m_bBoxPending && int32_t(skinTexture->GetSize().m_uX) >= 2 * cell && int32_t(skinTexture->GetSize().m_uY) >= top + cell;
	m_pBox->SetTexture(holds ? skinTexture : oCTResourcePtr<oCTexture>());
	if (holds)
		m_pBox->SetPixelUVs(oCIntRect(IsChecked() ? cell : 0, top, cell, cell), *skinTexture);
}

// Nothing is painted here, as the box and the label are windows of their own; the call only serves
// to notice a skin that arrived or was replaced.
void oCUICheckBox::Draw(oCUiDrawer&)
{
	// The skin may have come (or changed) since the box was refreshed.
	oCUISkiningInfo const* const skin = GetSkin();
	// The undetermined state is left out because its grey texture always differs from the skin's,
	// which would cause a refresh on every draw.
	bool const skinChanged = !IsUndetermined() && skin != nullptr && m_pBox->GetTexture() != skin->GetUiTexture();
	if (m_bBoxPending || skinChanged)
		UpdCheckStatus();
}

// --- drawing ----------------------------------------------------------------------------------------------

namespace
{
	// The colour with its alpha times the window's recursive alpha.
	oCColor oFaded(oCColor colour, oCUIWindow const& window)
	{
		// The colour came by value, so the widget's stored colour is kept. An alpha of 0.5 in a
		// window at 0.5 gives 0.25.
		colour.m_fA *= window.GetAlphaRecursive();
		return colour;
	}
} // namespace

void oCUIButton::Draw(oCUiDrawer& drawer)
{
	float const alpha = GetAlphaRecursive();
	oCInt2 const origin = drawer.GetOrigin();
	// Without a skin only the frame is missing; the icon and the title are still drawn.
	if (oCUISkiningInfo const* skin = GetSkin())
	{
		int const top = IsMouseOver() ? oCUISkiningInfo::c_iButtonHoveredTop : oCUISkiningInfo::c_iButtonTop;
		oCColor frame = oColors::White;
		frame.m_fA = alpha;
		oCUISkiningInfo::DrawCell(drawer, skin->GetUiTexture(), top, origin, origin + GetSize(), frame);
	}
	oCInt2 text = drawer.GetClientOrigin();
	oCInt2 textSize = GetClientSize();
	// In a client area of 100 x 20 the icon fills x 2 to 22, and the title gets x 22 to 98. The
	// space is taken even while the texture loads, so the title does not jump later.
	if (m_pIcon)
	{
		int32_t const side = textSize.m_iY;
		if (oUIIsTextureReady(m_pIcon.Get()))
			drawer.Draw2DTexure(m_pIcon, text + oCInt2(2, 0), text + oCInt2(2 + side, side), oFaded(m_oIconColor, *this), true);
		text.m_iX += side + 2;
		textSize.m_iX -= side + 4;
	}
	oCFont* const font = GetFont();
	if (m_sTitle.IsEmpty() || font == nullptr)
		return;
	oCColor colour = m_oTextColor;
	// The alpha is replaced, not multiplied: the one in m_oTextColor has no effect.
	colour.m_fA = alpha;
	drawer.Draw2DTextInRect(m_sTitle, oCVec2(text), oCVec2(textSize), m_eHAlign, m_eVAlign, colour, oCTResourcePtr<oCFont>(font), 1.f,
		false, nullptr);
}

void oCUIPictureButton::Draw(oCUiDrawer& drawer)
{
	bool const over = IsShowingOver();
	// Texture and rectangle are chosen together, since each rectangle belongs to its own texture.
	// An unset over texture keeps the normal pair, and only the colours show the hover.
	bool const ownOver = over && m_pOverTexture;
	oCTResourcePtr<oCTexture> const& texture = ownOver ? m_pOverTexture : m_pTexture;
	oCFloatRect const& rect = ownOver ? m_oOverRect : m_oRect;
	oCInt2 const client = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	if (oUIIsTextureReady(texture.Get()))
	{
		// The rectangle is in texture units and the drawer wants texels: left 0.25 and right 0.75
		// of a texture 256 wide give 64 and 192. The part is stretched over the client area.
		oCVec2 const texels(texture->GetSize());
		oCVec2 const src1(rect.m_v2TopLeft.m_fX * texels.m_fX, rect.m_v2TopLeft.m_fY * texels.m_fY);
		oCVec2 const src2(rect.GetRight() * texels.m_fX, rect.GetBottom() * texels.m_fY);
		drawer.Draw2DTexure(texture, src1, src2, client, client + size, oFaded(over ? m_oOverColor : m_oColor, *this), true);
	}
	oCFont* const font = GetFont();
	if (m_sTitle.IsEmpty() || font == nullptr)
		return;
	oCColor colour = over ? m_oOverTextColor : m_oTextColor;
	colour.m_fA = GetAlphaRecursive();
	drawer.Draw2DTextInRect(m_sTitle, oCVec2(client), oCVec2(size), oEGfxAlign::Center, oEGfxAlign::Center, colour,
		oCTResourcePtr<oCFont>(font), m_fTextScale, false, nullptr);
}

// --- factories --------------------------------------------------------------------------------------------

oCUIButton* oCUIWindow::AddButton(oCTStr<char> const& text)
{
	oCUIButton* button = oNew<oCUIButton>();
	// The button joins the tree before its title is set, so the measuring in SetTitle runs on a
	// window that has its parent.
	AddChild(*button);
	button->SetTitle(text);
	return button;
}

oCUICheckBox* oCUIWindow::AddCheckBox(oCTStr<char> const& text, uint32_t state)
{
	oCUICheckBox* box = oNew<oCUICheckBox>();
	AddChild(*box);
	box->SetTitle(text);
	// The number is cast unchecked: any value other than eTrue and eFalse shows as undetermined.
	box->SetChecked(oCTriBool::EType(state));
	return box;
}

oCUIPictureButton* oCUIWindow::AddPictureButton(oCTResourcePtr<oCTexture> const& texture)
{
	oCUIPictureButton* button = oNew<oCUIPictureButton>();
	button->m_pTexture = texture;
	// Only a loaded texture can tell its size. With one that is empty or still loading, the button
	// keeps the size it was built with and the caller has to set one.
	if (oUIIsTextureReady(texture.Get()))
	{
		oCInt2 const size(int32_t(texture->GetSize().m_uX), int32_t(texture->GetSize().m_uY));
		button->SetSize(size.m_iX, size.m_iY, true);
		button->SetMinInternalClientSize(size);
	}
	AddChild(*button);
	return button;
}

oCUIPictureButton* oCUIWindow::AddPictureButton(oCResourceRef const& reference)
{
	// An empty reference still makes a button, with no texture.
	oCTResourcePtr<oCTexture> texture;
	if (!reference.IsEmpty())
		texture = oCTexture::Request(reference, oCRscRequest(oCTexture::RqUi));
	return AddPictureButton(texture);
}
