// The drop-down list: its entries, selection, menu, keys and drawing.
#include "Ui/Editor/oUIDropDown.h"

#include <algorithm>

#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIDropDown::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIDropDown)

void oSUiDropDownEntry::Set(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip)
{
	Set(value, label, tooltip, oCTResourcePtr<oCTexture>());
}

void oSUiDropDownEntry::Set(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip, oCTResourcePtr<oCTexture> const& icon)
{
	m_iValue = value;
	m_sLabel = label;
	m_sToolTip = tooltip;
	m_oTextColor = oColors::Black;
	m_iItemStyle = 0;
	m_pIcon = icon;
}

oCUIDropDown::oCUIDropDown()
{
	m_oClientMargin = oCUIMargin(1, 1, 1, 1);
	m_oAttachMargin = oCUIMargin(1, 1, 1, 1);
	m_pArrow = oCTexture::RequestFromFilePath(c_sArrowPath, oCRscRequest(oCTexture::RqUi));
}

// --- entries --------------------------------------------------------------------------------------

uint32_t oCUIDropDown::AddEntry(oSUiDropDownEntry const& entry)
{
	uint32_t const index = m_aEntries.GetLength();
	m_aEntries.AddCopy(entry);
	RecalcMinClientSize();
	return index;
}

uint32_t oCUIDropDown::AddEntry(
	oCTStr<char> const& label, int32_t value, oCTResourcePtr<oCTexture> const& icon, int32_t style, oCTStr<char> const& tooltip)
{
	oSUiDropDownEntry entry(value, label, tooltip, icon);
	entry.m_iItemStyle = style;
	return AddEntry(entry);
}

uint32_t oCUIDropDown::AddEntry(int32_t value, oCTResourcePtr<oCTexture> const& icon, int32_t style, oCTStr<char> const& tooltip)
{
	oCTString<char> label;
	label.AddPrint("%d", value);
	return AddEntry(label, value, icon, style, tooltip);
}

uint32_t oCUIDropDown::AddEntries(oCTBuffer<oSUiDropDownEntry const> const& entries)
{
	uint32_t const first = m_aEntries.GetLength();
	for (unsigned i = 0; i < entries.GetLength(); ++i)
		m_aEntries.AddCopy(entries[i]);
	RecalcMinClientSize();
	return first;
}

void oCUIDropDown::ClearEntries()
{
	m_aEntries.Clear();
	m_uSelected = c_uNoSelection;
	RecalcMinClientSize();
}

void oCUIDropDown::SortItemsByLabel()
{
	bool const had = HasSelection();
	int32_t const value = had ? m_aEntries[m_uSelected].m_iValue : 0;
	std::stable_sort(m_aEntries.begin(), m_aEntries.end(), [](oSUiDropDownEntry const& a, oSUiDropDownEntry const& b) {
		oCTStr<char> const x(a.m_sLabel), y(b.m_sLabel);
		uint32_t const n = std::min(x.GetLength(), y.GetLength());
		for (uint32_t i = 0; i < n; ++i)
			if (x[i] != y[i])
				return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
		return x.GetLength() < y.GetLength();
	});
	if (had)
		SetSelectedValue(value);
}

// --- selection ------------------------------------------------------------------------------------

void oCUIDropDown::SetSelectedIndex(uint32_t index)
{
	if (index >= m_aEntries.GetLength())
	{
		ClearSelectedValue();
		return;
	}
	m_uSelected = index;
	oSUiDropDownEntry const& entry = m_aEntries[index];
	SetTitle(entry.m_sLabel);
	SetToolTip(entry.m_sToolTip.IsNotEmpty() ? oCTStr<char>(entry.m_sToolTip) : oCTStr<char>(entry.m_sLabel));
}

void oCUIDropDown::SetSelectedValue(int32_t value)
{
	for (unsigned i = 0; i < m_aEntries.GetLength(); ++i)
		if (m_aEntries[i].m_iValue == value)
		{
			SetSelectedIndex(i);
			return;
		}
}

uint32_t oCUIDropDown::FindLabelIndex(oCTStr<char> const& label) const
{
	for (unsigned i = 0; i < m_aEntries.GetLength(); ++i)
		if (m_aEntries[i].m_sLabel.Equals(label))
			return i;
	return c_uNotFound;
}

void oCUIDropDown::SetSelectedLabel(oCTStr<char> const& label)
{
	uint32_t const index = FindLabelIndex(label);
	if (index != c_uNotFound)
		SetSelectedIndex(index);
}

void oCUIDropDown::ClearSelectedValue()
{
	m_uSelected = c_uNoSelection;
	SetTitle(oCTStr<char>());
}

void oCUIDropDown::SetTitle(oCTStr<char> const& title)
{
	oCUIWindow::SetTitle(title);
	if (m_pEdit != nullptr)
		m_pEdit->SetTitle(title);
}

void oCUIDropDown::_ChangeSelectedIndexAndNotify(uint32_t index)
{
	if (index >= m_aEntries.GetLength() || !m_aEntries[index].m_bEnabled)
		return;
	m_uSelected = index;
	SetTitle(m_aEntries[index].m_sLabel);
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
}

// --- the list ---------------------------------------------------------------------------------------

void oCUIDropDown::DropDown()
{
	if (m_bListOpen)
		return;
	if (m_oOpenHandler.IsValid())
	{
		oCUIEvent event(this, oCInt2(0, 0), oCUIMouseBtnStatus());
		m_oOpenHandler.Call(event);
	}
	oCUIDesktop* const desktop = GetDesktop();
	if (m_aEntries.IsEmpty() || desktop == nullptr || m_bDestroying || m_bDestroyed)
		return;
	oCUIMenu* const menu = oNew<oCUIMenu>();
	for (unsigned i = 0; i < m_aEntries.GetLength(); ++i)
	{
		oSUiDropDownEntry const& entry = m_aEntries[i];
		oCUIMenuItem* const item = menu->AddItem(entry.m_sLabel);
		if (entry.m_sToolTip.IsNotEmpty())
			item->SetHelp(entry.m_sToolTip);
		else if (entry.m_sLabel.GetLength() > c_uTooltipLabelLength)
			item->SetHelp(entry.m_sLabel);
		item->m_pIcon = entry.m_pIcon;
		item->m_oIconColor = entry.m_oIconColor;
		item->m_oTextColor = entry.m_oTextColor;
		item->m_iStyle = entry.m_iItemStyle;
		item->m_uUserData = i;
		item->m_oChosenSignal.Add(this, &oCUIDropDown::OnOptionPressed);
		item->m_bDisabled = !entry.m_bEnabled;
	}
	menu->m_oSecondClosingCall = oCUIMenu::oTCloseCall(this, &oCUIDropDown::OnMenuClosed);
	if (m_pEdit != nullptr)
		m_pEdit->SetFocus();
	menu->ShowAtMousePosition(*desktop, m_pEdit != nullptr ? static_cast<oCUIWindow*>(m_pEdit) : this);
	if (HasSelection())
		menu->SetPreselectedIndex(int32_t(m_uSelected));
	oCInt2 const screen = ComputeScreenPosition();
	menu->SetPosition(screen.m_iX, screen.m_iY + GetHeight());
	menu->EnsureFitsInParent(true);
	m_bListOpen = true;
}

void oCUIDropDown::OnOptionPressed(oCUIMenuEvent& event)
{
	if (event.m_pItem != nullptr)
		_ChangeSelectedIndexAndNotify(uint32_t(event.m_pItem->m_uUserData));
}

void oCUIDropDown::OnMenuClosed(oCUIEvent&)
{
	m_bListOpen = false;
	SetFocus();
}

void oCUIDropDown::SetAllowFreeEdition(bool on)
{
	if (on == m_bFreeEdition)
		return;
	m_bFreeEdition = on;
	if (on)
	{
		m_pEdit = oNew<oCUIEdit>();
		m_pEdit->SetClientMargin(oCUIMargin(0, 0, 0, 0));
		AddChild(*m_pEdit);
		m_pEdit->FitToParent(true, 0);
		m_pEdit->m_oValueHandler = oTValueHandler(this, &oCUIDropDown::OnEmbedEditValueChanged);
		m_pEdit->m_oPaintHandler = oTPaintHandler(this, &oCUIDropDown::OnEmbedEditPaint);
	}
	else if (oCUIEdit* const edit = m_pEdit)
	{
		m_pEdit = nullptr;
		edit->DestroyAndDelete();
	}
}

void oCUIDropDown::OnEmbedEditValueChanged(oCUIValueEvent&)
{
	if (m_pEdit != nullptr)
		oCUIWindow::SetTitle(m_pEdit->GetTitle());
}

void oCUIDropDown::OnEmbedEditPaint(oCUIPaintEvent& event)
{
	if (m_pEdit != nullptr && (m_pEdit->GetHasFocus() || m_bListOpen))
		m_pEdit->_DrawEditControl(event.m_rDrawer, false);
}

// --- window -------------------------------------------------------------------------------------------

void oCUIDropDown::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	if (m_bDestroying || m_bDestroyed)
		return;
	if (status.m_oLeft.m_bPressed && IsEnabledRecursive() && !m_bListOpen)
		DropDown();
}

void oCUIDropDown::OnKeyEvent(oCUIKeyEvent& event)
{
	oCUIWindow::OnKeyEvent(event);
	if (event.m_bHandled || event.m_bReleased || event.m_cCharacter != 0 || event.m_uCodepoint != 0 || !HasSelection())
		return;
	if (event.m_eKey == oSInputKey::Down && m_uSelected + 1 < m_aEntries.GetLength())
		_ChangeSelectedIndexAndNotify(m_uSelected + 1);
	else if (event.m_eKey == oSInputKey::Up && m_uSelected > 0)
		_ChangeSelectedIndexAndNotify(m_uSelected - 1);
}

void oCUIDropDown::RecalcMinClientSize()
{
	oCFont const* const font = GetFont();
	if (font == nullptr)
		return;
	int32_t const lineHeight = int32_t(font->GetLineHeight());
	int32_t width = 20;
	for (oSUiDropDownEntry const& entry : m_aEntries)
		width = std::max(width, lineHeight + font->GetStringWidth(entry.m_sLabel, 1.f) + (entry.m_pIcon.Get() != nullptr ? lineHeight : 0));
	SetMinInternalClientSize(oCInt2(width, lineHeight));
}

void oCUIDropDown::Draw(oCUiDrawer& drawer)
{
	oCUIWindow::Draw(drawer);
	float const a = IsEnabled() && IsModalEnabledRecursive() ? 1.f : 0.5f;
	oCInt2 const client = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	int32_t const h = size.m_iY;
	if (GetHasFocus())
	{
		drawer.Draw2DRect(oCVec2(client), oCVec2(size), oColors::UISelection);
		drawer.Draw2DLineRect(oCVec2(client), oCVec2(size), 1.f, oColors::Select);
	}
	int32_t textStart = 2;
	if (HasSelection() && m_aEntries[m_uSelected].m_pIcon.Get() != nullptr)
	{
		oSUiDropDownEntry const& entry = m_aEntries[m_uSelected];
		oCColor colour = entry.m_oIconColor;
		colour.m_fA *= a;
		drawer.Draw2DTexure(entry.m_pIcon, client + oCInt2(1, 1), client + oCInt2(h - 1, h - 1), colour, true);
		textStart = h + 2;
	}
	oCFont* const font = GetFont();
	if (font != nullptr && m_sTitle.IsNotEmpty())
	{
		int32_t const room = size.m_iX - textStart - (m_bListOpen ? 0 : h);
		oCTString<char> const shown = font->Shorten(m_sTitle, unsigned(std::max(room, 0)));
		oCColor colour = m_oTextColor;
		colour.m_fA *= GetAlphaRecursive() * a * (m_bListOpen ? 0.5f : 1.f);
		drawer.Draw2DTextInRect(shown, oCVec2(float(client.m_iX + textStart), float(client.m_iY)), oCVec2(float(std::max(room, 0)), float(h)),
			oEGfxAlign::Left, oEGfxAlign::Center, colour, oCTResourcePtr<oCFont>(font), 1.f, false, nullptr);
	}
	if (!m_bListOpen)
	{
		oCColor colour = oColors::White;
		colour.m_fA = a;
		drawer.Draw2DTexure(m_pArrow, oCInt2(client.m_iX + size.m_iX - h + 1, client.m_iY + 1),
			oCInt2(client.m_iX + size.m_iX + 1, client.m_iY + h + 1), colour, true);
	}
}
