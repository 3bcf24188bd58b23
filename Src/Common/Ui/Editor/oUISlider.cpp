// The slider's value from the mouse and the spinner's drag.
#include "Ui/Editor/oUISlider.h"

#include "Kernel/Strings/oFormat.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"

// Turns held-button mouse positions into numbers, reported through value events. The slider
// recomputes its value from the pointer's absolute x, whereas the spinner adds the movement since
// the last update to the number parsed from its own text, so the text is its only store of the
// value. Both take the mouse on a press and give it back on release, and both stop early when the
// base handler has begun destroying the window.
void oCUISlider::StaticConstructor(oCMetaClass&) {}
void oCUISpinner::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUISlider)
oREGISTER_CLASS(oCUISpinner)

namespace
{
	// The 16 x 16 background with 3-texel borders, over a rectangle.
	void oDrawSliderBitmap(oCUiDrawer& drawer, oCTResourcePtr<oCTexture> const& texture, oCInt2 const& at, oCInt2 const& size,
		oCColor const& colour)
	{
		drawer.Draw2DSplitStretchBitmap(texture, oCInt2(0, 0), oCInt2(3, 3), oCInt2(12, 12), oCInt2(16, 16), at, at + size, colour);
	}
} // namespace

oCUISlider::oCUISlider()
{
	m_pBackground = oCTexture::RequestFromFilePath(c_sBackgroundPath, oCRscRequest(oCTexture::RqUi));
	m_oClientMargin = oCUIMargin(0, 0, 0, 0);
	SetMouseTarget(true);
	RecalcMinClientSize();
}

void oCUISlider::RecalcMinClientSize() { SetMinInternalClientSize(oCInt2(50, 20)); }

void oCUISlider::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUILayoutWindow::OnMouseOver(position, status);
	if (m_bDestroying || m_bDestroyed)
		return;
	if (status.m_oLeft.m_bPressed)
		StealMouse();
	int32_t const width = GetClientSize().m_iX;
	if (status.m_oLeft.m_bDown && width > 0)
	{
		// Width 200, maximum 100 and x 101 give 100 * 100 / 200 = 50.
		float v = float(position.m_iX - 1) * m_fMaximum / float(width);
		// The handler changes v in place and runs before the clamp, so a snapped value beyond the
		// range is still brought back.
		if (oUIIsKeyHeld(oSInputKey::Shift) && m_oSnapHandler.IsValid())
			m_oSnapHandler.Call(v);
		// Not a number (a snap handler's) keeps the value.
		if (v == v)
		{
			m_fValue = v < 0.f ? 0.f : (v > m_fMaximum ? m_fMaximum : v);
			oCUIValueEvent event(this, true);
			OnValueChanged(event);
		}
	}
	// The value event above may have destroyed the slider, hence the second check.
	if (status.m_oLeft.m_bReleased && !m_bDestroyed)
		UnStealMouse();
}

void oCUISlider::Draw(oCUiDrawer& drawer)
{
	oCUILayoutWindow::Draw(drawer);
	oCInt2 const at = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	oDrawSliderBitmap(drawer, m_pBackground, at, size, oColors::White);
	float const share = m_fMaximum != 0.f ? m_fValue / m_fMaximum : 0.f;
	oDrawSliderBitmap(drawer, m_pBackground, at, oCInt2(oUIPixels(float(size.m_iX) * share), size.m_iY), oColors::Green);
}

void oCUISpinner::OnMouseEvent(oCUIEvent& event)
{
	oCUIEdit::OnMouseEvent(event);
	if (m_bDestroying || m_bDestroyed)
		return;
	oCUISingleMouseBtnStatus const& left = event.m_oStatus.m_oLeft;
	if (left.m_bPressed)
	{
		m_i2LastMouse = event.m_i2MousePos;
		m_bPressed = true;
		StealMouse();
	}
	if (!m_bPressed)
		return;
	if (left.m_bReleased)
	{
		m_bPressed = m_bDragged = false;
		UnStealMouse();
		return;
	}
	if (!left.m_bDown)
		return;
	int32_t const dx = event.m_i2MousePos.m_iX - m_i2LastMouse.m_iX;
	if (dx != 0 && IsEnabled() && IsModalEnabledRecursive())
	{
		m_bDragged = true;
		// The text is read again at each move: from 1, four pixels to the right add 4 * 0.05 and
		// make 1.2.
		float const old = oStrToFloat(m_sTitle.GetPtr());
		float const step =
			(oUIIsKeyHeld(oSInputKey::Ctrl) || m_bUnitStep) ? 1.f : (oUIIsKeyHeld(oSInputKey::Shift) ? c_fFineStep : c_fStep);
		oCTString<char> text;
		oSTStringFormat<float, char>::Format(old + step * float(dx), text, oCTTextTypeFormatParam<char>::GetEmpty());
		SetTitle(text);
		oCUIValueEvent value(this, true);
		OnValueChanged(value);
	}
	// Updated even while disabled, so movement made then is not applied in one jump once the box
	// is enabled.
	m_i2LastMouse = event.m_i2MousePos;
}
