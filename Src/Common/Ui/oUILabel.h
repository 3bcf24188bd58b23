#pragma once
// oCUILabel: the text widget. It shows its title (or, when set, a wide text)
// in its client area with the window's font (own, inherited or the skin's),
// text colour and alpha, a zoom, two alignments, optional word wrapping at the
// client width and justification, and asks for the size its title needs so
// that layouts and automatic sizes follow the text:
//
//     oCUILabel* label = column->AddLabel(oCTStrLiteral<char>("Continue"), false);
//     label->SetTextZoom(1.5f);
//     label->SetTextAlign(oEGfxAlign::Center, oEGfxAlign::Center);
//     label->SetSize(200, label->ComputeHeightFromWrappedText(), true);
//
// An empty title still asks for one line, so an empty label keeps its place
// in a column. The wide text is drawn but never measured. Main thread only.

#include "Kernel/Strings/oString.h"
#include "Ui/oUIWindow.h"

class oITextDrawRectModifier;

// Drawn after a label's text when the label also holds a text draw modifier.
class oIUILabelDecoration
{
public:
	virtual ~oIUILabelDecoration() = default;
	virtual void Draw(oCUiDrawer& drawer, oITextDrawRectModifier& modifier) = 0;
};

class oCUILabel : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUILabel, oCUIWindow, 5765)
public:
	static constexpr float c_fMinZoom = 0.001f;
	static constexpr float c_fMaxZoom = 1000.f;

	oCUILabel();

	// The window's title, then the minimum size.
	void SetTitle(oCTStr<char> const& title) override;
	// Title not empty: its text dimensions at the zoom; empty: (0, one line
	// at the zoom). Through SetMinInternalClientSize, so automatic sizes follow.
	void RecalcMinClientSize() override;
	void Draw(oCUiDrawer& drawer) override;

	void SetWideText(oCTStr<wchar_t> const& text) { m_sWideText = text; }
	oCTString<wchar_t> const& GetWideText() const { return m_sWideText; }
	// Clamped to [0.001, 1000]; not a number keeps the zoom.
	void SetTextZoom(float zoom);
	float GetTextZoom() const { return m_fZoom; }
	void SetTextJustify(bool on) { m_bJustify = on; }
	bool GetTextJustify() const { return m_bJustify; }
	void SetTextAutoLineFeed(bool on);
	bool GetTextAutoLineFeed() const { return m_bAutoLineFeed; }
	void SetFrame(bool on) { m_bFrame = on; }
	bool HasFrame() const { return m_bFrame; }
	void SetTextAlign(oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical)
	{
		m_eHAlign = horizontal;
		m_eVAlign = vertical;
	}
	void SetTextHAlign(oEGfxAlign::Type horizontal) { m_eHAlign = horizontal; }
	void SetTextVAlign(oEGfxAlign::Type vertical) { m_eVAlign = vertical; }
	oEGfxAlign::Type GetTextHAlign() const { return m_eHAlign; }
	oEGfxAlign::Type GetTextVAlign() const { return m_eVAlign; }
	void SetTextDrawModifier(oITextDrawRectModifier* modifier) { m_pModifier = modifier; }
	oITextDrawRectModifier* GetTextDrawModifier() const { return m_pModifier; }
	// Not owned.
	void SetDecoration(oIUILabelDecoration* decoration) { m_pDecoration = decoration; }

	// With automatic line feed the title wrapped at the client width and
	// zoom (pointing into buffer when it had to wrap); else the title.
	oCTStr<char> _ComputeWrappedTextFromTitle(oCTString<char>& buffer) const;
	// The height of that text at the zoom (0 without a font).
	int ComputeHeightFromWrappedText() const;

private:
	oCTString<wchar_t> m_sWideText;
	float m_fZoom = 1.f;
	bool m_bJustify = false;
	bool m_bAutoLineFeed = true;
	bool m_bFrame = false;
	oEGfxAlign::Type m_eHAlign = oEGfxAlign::Left;
	oEGfxAlign::Type m_eVAlign = oEGfxAlign::Center;
	oITextDrawRectModifier* m_pModifier = nullptr;
	oIUILabelDecoration* m_pDecoration = nullptr;
	// Reused by every draw, so a steady label allocates nothing.
	mutable oCTString<char> m_sWrapBuffer;
	mutable oCTString<wchar_t> m_sWideWrapBuffer;
};
