/*
 * Turns mouse and key input into edits of the displayed ramp and draws the background the ramp
 * widgets share. OnMouseOver sorts input by row, then by button; moved, added and deleted keys are
 * announced through _ReportChange, while editing a key's value is left to the derived EditCurrent.
 * The selection is a key's position, not an index, so it has to be updated together with each move
 * or removal.
 */
#include "Ui/Editor/Ramps/oUIRamp.h"

#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oIcons.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/oUIDrawer.h"

// Of 40 rows, the label and key bands take 10 each, which leaves 20 for the ramp.
oCUiRampBase::oCUiRampBase() { SetMinInternalClientSize(oCInt2(100, 40)); }

void oCUiRampBase::_ReportChange()
{
	// The owner's handler runs before EditedValueChanged, so anything derived there is not yet
	// refreshed when it is called.
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
	EditedValueChanged();
}

void oCUiRampBase::_OpenMenu()
{
	oCUIDesktop* desktop = GetDesktop();
	if (desktop == nullptr)
		return;
	oCUIMenu* menu = oNew<oCUIMenu>();
	oCUIMenuItem* copy = menu->AddItem(oCTStrLiteral<char>("Copy values"));
	copy->SetIcon(oIcons::UiCopy);
	copy->m_oChosenSignal.Add(this, &oCUiRampBase::MenuCopyValues);
	oCUIMenuItem* paste = menu->AddItem(oCTStrLiteral<char>("Paste values"));
	paste->SetIcon(oIcons::UiPaste);
	paste->m_oChosenSignal.Add(this, &oCUiRampBase::MenuPasteValues);
	menu->ShowAtMousePosition(*desktop, this);
	m_pLastMenu = menu;
}

void oCUiRampBase::DrawBg(oCUiDrawer& drawer, bool bands)
{
	oCInt2 const at = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	float const l = float(at.m_iX), t = float(at.m_iY), w = float(size.m_iX);
	int32_t const a = size.m_iY - 2 * c_iBand;
	if (bands)
	{
		float const third = float(a / 3);
		drawer.Draw2DRect(oCVec2(l, t + 10.f), oCVec2(w, third), oColors::White);
		drawer.Draw2DRect(oCVec2(l, t + 10.f + third), oCVec2(w, third), oColors::Black);
		drawer.Draw2DRect(oCVec2(l, t + 10.f + float(2 * a / 3)), oCVec2(w, third), oColors::White);
	}
	else
		drawer.Draw2DRect(oCVec2(l, t + 10.f), oCVec2(w, float(a)), oColors::White);
	drawer.Draw2DLineRect(oCVec2(l, t + 9.f), oCVec2(w + 1.f, float(a + 1)), 1.f, oColors::Black);
}

template <class T>
void oCTUiRamp<T>::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	// The base handler may have led to this window's destruction; nothing below may run then.
	if (IsDestroying() || IsDestroyed())
		return;
	oCInt2 const size = GetClientSize();
	if (position.m_iY < size.m_iY - c_iBand)
	{
		if (status.m_oRight.m_bPressed)
			_OpenMenu();
		return;
	}
	if (size.m_iX <= 0)
		return;
	float const w = float(size.m_iX);
	// The added pixel lets the last column reach 1: at width 200, x = 199 gives 1 and x = 0 gives
	// 0.005.
	float t = float(position.m_iX + 1) / w;
	t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
	float const r = c_fPickPixels / w;
	float key = 0.f;
	bool const near = m_oDisplayed.FindNearestKey(t, r, &key);
	oPlatform::SetCursorType(near ? oPlatform::oCursor::Hand : oPlatform::oCursor::Default);
	oCUISingleMouseBtnStatus const& left = status.m_oLeft;
	// Tested before the plain press, which would otherwise catch the double click. It edits the
	// key already selected, not the one under the mouse.
	if ((left.m_bPressed && left.m_bEvent) || status.m_oMiddle.m_bPressed)
	{
		if (HasSelectedVal())
			EditCurrent();
	}
	else if (left.m_bPressed)
	{
		m_fSelected = near ? key : c_fNoSelection;
		m_i2LastMouse = position;
		SetFocus();
	}
	else if (left.m_bDown)
	{
		if (position.m_iX == m_i2LastMouse.m_iX || !HasSelectedVal() || m_fSelected <= 0.f || m_fSelected >= 1.f)
			return;
		float const n = m_fSelected + float(position.m_iX - m_i2LastMouse.m_iX) / w;
		// The search also finds the dragged key itself. At width 200 r is 0.01: from 0.5, one
		// pixel gives 0.505 and is refused, three give 0.515 and pass. A refused step leaves
		// m_i2LastMouse alone, so small steps add up.
		if (!(n > 0.f && n < 1.f) || m_oDisplayed.FindNearestKey(n, r, nullptr))
			return;
		auto const* value = m_oDisplayed.GetValueAtKey(m_fSelected);
		if (value == nullptr)
			return;
		// Copied because the pointer leads into the ramp that RemoveAt is about to change.
		auto const kept = *value;
		m_oDisplayed.RemoveAt(m_fSelected);
		m_oDisplayed.SetOrInsertAt(n, kept);
		m_i2LastMouse = position;
		m_fSelected = n;
		_ReportChange();
	}
	else if (status.m_oRight.m_bPressed && !near)
	{
		m_oDisplayed.SetOrInsertAt(t, m_oDisplayed.EvalAt(t));
		m_fSelected = t;
		_ReportChange();
	}
}

template <class T>
void oCTUiRamp<T>::OnKeyEvent(oCUIKeyEvent& event)
{
	// The range test also rejects c_fNoSelection. A selected end key still consumes the event,
	// though it stays.
	if (event.m_bReleased || event.m_eKey != oSInputKey::Delete || !(m_fSelected >= 0.f && m_fSelected <= 1.f))
		return;
	event.m_bHandled = true;
	if (m_fSelected > 0.f && m_fSelected < 1.f)
	{
		m_oDisplayed.RemoveAt(m_fSelected);
		m_fSelected = c_fNoSelection;
		_ReportChange();
	}
}

// The member bodies live in this file, so another ramp type needs a line here and an extern one in
// the header.
template class oCTUiRamp<oCColorRamp>;
template class oCTUiRamp<oCFloatRamp>;
template class oCTUiRamp<oCVec2Ramp>;
