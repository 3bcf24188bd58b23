/*
 * Measures and draws a text in the window's font. A title change or a line feed switch measures
 * the title again and stores the result as the internal minimum client size, which the layouters
 * read. Draw wraps the text anew on each call, so it follows the current client width without
 * being told of a resize.
 */
#include "Ui/oUILabel.h"

#include <algorithm>
#include <cmath>

#include "Render/2d/oFont.h"
#include "Ui/oUIDrawer.h"

void oCUILabel::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUILabel)

oCUILabel::oCUILabel() { m_oClientMargin = oCUIMargin(); }

void oCUILabel::SetTitle(oCTStr<char> const& title)
{
	oCUIWindow::SetTitle(title);
	RecalcMinClientSize();
}

// The title is measured as it stands, without wrapping. Without a font the previous minimum is
// kept.
void oCUILabel::RecalcMinClientSize()
{
	oCFont const* const font = GetFont();
	if (font == nullptr)
		return;
	if (!m_sTitle.IsEmpty())
	{
		oCUInt2 const size = font->GetTextDimensions(m_sTitle, m_fZoom);
		SetMinInternalClientSize(oCInt2(int32_t(size.m_uX), int32_t(size.m_uY)));
	}
	else
		SetMinInternalClientSize(oCInt2(0, oUIPixels(font->GetLineHeightF() * m_fZoom)));
}

void oCUILabel::SetTextZoom(float zoom)
{
	// Clamping would let a NaN through, because its comparisons are all false.
	if (std::isnan(zoom))
		return;
	m_fZoom = std::clamp(zoom, c_fMinZoom, c_fMaxZoom);
}

void oCUILabel::SetTextAutoLineFeed(bool on)
{
	m_bAutoLineFeed = on;
	RecalcMinClientSize();
}

oCTStr<char> oCUILabel::_ComputeWrappedTextFromTitle(oCTString<char>& buffer) const
{
	oCFont const* const font = GetFont();
	if (!m_bAutoLineFeed || font == nullptr)
		return m_sTitle;
	int const width = GetWidth() - m_oClientMargin.m_iLeft - m_oClientMargin.m_iRight;
	return font->ComputeWrappedText(m_sTitle, buffer, width, m_fZoom);
}

int oCUILabel::ComputeHeightFromWrappedText() const
{
	oCFont const* const font = GetFont();
	if (font == nullptr)
		return 0;
	// Shares its buffer with Draw, so a wrapped text obtained from either is overwritten by the
	// next call.
	oCTStr<char> const text = _ComputeWrappedTextFromTitle(m_sWrapBuffer);
	return int(font->GetTextDimensions(text, m_fZoom).m_uY);
}

void oCUILabel::Draw(oCUiDrawer& drawer)
{
	if (m_bFrame)
		oCUIWindow::Draw(drawer);
	oCFont* const font = GetFont();
	if (font == nullptr)
		return;
	oCTResourcePtr<oCFont> const fontPtr(font);
	oCInt2 const size = GetClientSize();
	oCVec2 const position(drawer.GetClientOrigin());
	oCColor colour = m_oTextColor;
	colour.m_fA *= GetAlphaRecursive();
	// A wide text replaces the title entirely. It is wrapped here for justification too, while a
	// justified title is handed over unwrapped.
	if (!m_sWideText.IsEmpty())
	{
		bool const wrap = m_bJustify || m_bAutoLineFeed;
		oCTStr<wchar_t> const text = wrap ? font->ComputeWrappedText(m_sWideText, m_sWideWrapBuffer, size.m_iX, m_fZoom)
										  : oCTStr<wchar_t>(m_sWideText);
		drawer.Draw2DTextInRect(text, position, oCVec2(size), m_eHAlign, m_eVAlign, colour, fontPtr, m_fZoom, wrap && m_bJustify,
			m_pModifier);
	}
	else if (m_bJustify)
		drawer.Draw2DTextInRect(m_sTitle, position, oCVec2(size), m_eHAlign, m_eVAlign, colour, fontPtr, m_fZoom, true, m_pModifier);
	else
	{
		oCTStr<char> const text = _ComputeWrappedTextFromTitle(m_sWrapBuffer);
		drawer.Draw2DTextInRect(text, position, oCVec2(size), m_eHAlign, m_eVAlign, colour, fontPtr, m_fZoom, false, m_pModifier);
	}
	// Comes last, after the text draw has been given the same modifier.
	if (m_pDecoration != nullptr && m_pModifier != nullptr)
		m_pDecoration->Draw(drawer, *m_pModifier);
}
