/*
 * Plots float and 2D vector ramps as lines and edits the selected key through spinners.
 * EditedValueChanged derives the value range from the keys, and Draw maps values to rows with it,
 * so each change of a key must be followed by that call. EditCurrent shows a modal editor whose
 * handlers write back into m_oDisplayed at the selected position. The editor closes when it loses
 * the focus, and oCloseEditor is the one way out: it resets m_pEditor and unbinds the handlers
 * before the window goes.
 */
#include "Ui/Editor/Ramps/oUIValueRamps.h"

#include <cmath>
#include <cstdlib>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oFormat.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/oUISlider.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIFloatRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIFloatRamp)
void oCUIVec2Ramp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIVec2Ramp)

void oUIRampPlotRange(float min, float max, float& outMin, float& outMax)
{
	// The difference is tested too, since two finite ends such as -3e38 and 3e38 overflow when
	// subtracted.
	if (std::isfinite(min) && std::isfinite(max) && max > min && std::isfinite(max - min))
	{
		outMin = min;
		outMax = max;
		return;
	}
	// A flat range would divide by zero in the plot. Keys that are all 0 give 0 to 0, which
	// becomes -0.5 to 0.5 and puts the line at mid height.
	float const centre = std::isfinite(max) ? max : (std::isfinite(min) ? min : 0.f);
	outMin = centre - 0.5f;
	outMax = centre + 0.5f;
}

namespace
{
	// Stands in 0 for NaN and infinities, so one bad key does not spoil the range or the drawing.
	float oFinite(float v) { return std::isfinite(v) ? v : 0.f; }

	template <class V>
	oCTString<char> oText(V const& v)
	{
		oCTString<char> s;
		oStringFormat(v, s);
		return s;
	}

	// "x={0} y={1}" of the selected abscissa and the ramp's value there.
	template <class V>
	oCTString<char> oSelectionText(float x, V const& v)
	{
		oCTString<char> s;
		s += "x=";
		oStringFormat(x, s);
		s += " y=";
		oStringFormat(v, s);
		return s;
	}

	// The drawing shared by both widgets: markers, one line per component,
	// the range labels and the selection text.
	struct oSRampPlot
	{
		oCUiDrawer& m_rDrawer;
		// Left, top and width of the client area, the row of the lowest value, and the number of
		// rows from there up to the highest.
		int32_t m_iL, m_iT, m_iW, m_iBase, m_iG;

		oSRampPlot(oCUiDrawer& drawer, oCUIWindow const& window) : m_rDrawer(drawer)
		{
			oCInt2 const at = drawer.GetClientOrigin();
			oCInt2 const size = window.GetClientSize();
			m_iL = at.m_iX;
			m_iT = at.m_iY;
			m_iW = size.m_iX;
			// Ten label rows, ten key rows and one more, because the plot counts steps between
			// rows: at height 40 m_iG is 19, the lowest value lies on row 29 and the highest on
			// row 10.
			m_iG = size.m_iY - 21;
			m_iBase = m_iT + 10 + m_iG;
		}
		int32_t X(float abscissa) const { return int32_t(abscissa * float(m_iW)); }
		int32_t Y(float v, float mn, float mx) const
		{
			float const y = (oFinite(v) - mn) * float(m_iG) / (mx - mn);
			// Rows grow downwards, hence the subtraction. With m_iG = 19 and a range of 0 to 1,
			// 0.5 gives 9.5, cut to 9 rows above the base. Results too large for a sensible row,
			// or not finite, fall on the base line, as converting them to an integer could be
			// undefined.
			return m_iBase - (std::isfinite(y) && std::fabs(y) < 1e6f ? int32_t(y) : 0);
		}
		void Marker(float abscissa, bool selected) const
		{
			int32_t const x = m_iL + X(abscissa);
			m_rDrawer.Draw2DRect(oCVec2(float(x - 2), float(m_iBase + 2)), oCVec2(4.f, 6.f), selected ? oColors::Red : oColors::Black);
			m_rDrawer.Draw2DRect(oCVec2(float(x - 1), float(m_iBase + 3)), oCVec2(2.f, 4.f), oColors::White);
		}
		void Segment(float a0, float v0, float a1, float v1, float mn, float mx, oCColor const& colour) const
		{
			oCVec2 const from(float(m_iL + X(a0)), float(Y(v0, mn, mx)));
			oCVec2 const to(float(m_iL + X(a1)), float(Y(v1, mn, mx)));
			m_rDrawer.Draw2DLine(from, to, 1.f, colour);
			m_rDrawer.Draw2DRect(from - oCVec2(2.f, 2.f), oCVec2(4.f, 4.f), oColors::Black);
		}
		void Labels(oCUIWindow const& window, oCTStr<char> const& max, oCTStr<char> const& min, oCTStr<char> const& selection) const
		{
			oCFont* font = window.GetFont();
			if (font == nullptr)
				return;
			oCTResourcePtr<oCFont> const ptr(font);
			// Empty texts are skipped, which is how the callers leave a label out.
			if (max.GetLength() != 0)
				m_rDrawer.Draw2DText(max, oCVec2(float(m_iL), float(m_iT + 10)), oColors::Black, ptr, 1.f, nullptr);
			if (min.GetLength() != 0)
				m_rDrawer.Draw2DText(min, oCVec2(float(m_iL), float(m_iBase) - font->GetLineHeightF()), oColors::Black, ptr, 1.f, nullptr);
			if (selection.GetLength() != 0)
			{
				// Measured first, because this text is aligned to the right edge.
				float const w = float(font->GetTextDimensions(selection, 1.f).m_uX);
				m_rDrawer.Draw2DText(selection, oCVec2(float(m_iL + m_iW) - w, float(m_iT + 10)), oColors::Black, ptr, 1.f, nullptr);
			}
		}
	};

	oCUISpinner* oAddEditSpinner(oCUIWindow& parent, int x, oCTStr<char> const& text)
	{
		oCUISpinner* s = oNew<oCUISpinner>();
		parent.AddChild(*s);
		s->SetPosition(x, 0);
		s->SetSize(100, 20, true);
		s->SetTitle(text);
		return s;
	}
	// Reads the number at the start of the title; a missing spinner, a text without a number and a
	// value that is not finite all give 0.
	float oSpinnerValue(oCUIWindow const* spinner)
	{
		return spinner != nullptr ? oFinite(float(std::atof(spinner->GetTitle().Sz() ? spinner->GetTitle().Sz() : ""))) : 0.f;
	}
	void oDetachEditorCalls(oCUIWindow& window)
	{
		window.m_oValueHandler.Clear();
		window.m_oFocusHandler.Clear();
		window.m_oKeyPreHandler.Clear();
	}
	// Closed and detached, so that a spinner going away never calls into a
	// widget that may be gone by then.
	void oCloseEditor(oCUIWindow*& editor)
	{
		oCUIWindow* e = editor;
		// The reference is the ramp's own member. It is reset before anything else, so a focus
		// loss caused by hiding the window comes back to a null editor and ends there.
		editor = nullptr;
		if (e == nullptr)
			return;
		oDetachEditorCalls(*e);
		// In the 2D editor the handlers sit on the two spinners inside the box, not on the box
		// itself.
		for (oCUIWindow* child : e->GetChildren())
			oDetachEditorCalls(*child);
		if (oCUIWindowMgr* mgr = e->GetMgr())
		{
			if (e->IsModal())
				mgr->HideModalWindow(*e);
			// Deletion is delayed because this can run inside a focus event of the very window
			// being closed.
			mgr->DelayDeleteWindow(*e);
		}
	}

	// The value editors close when they lose the focus, and give it back to
	// their ramp on Escape or Return.
	void oEditorFocusChanged(oCUIWindow*& editor, oCUIFocusEvent const& event)
	{
		if (!event.m_bGained)
			oCloseEditor(editor);
	}
	void oEditorKey(oCUIWindow& ramp, oCUIKeyEvent const& event)
	{
		// Moving the focus is enough to close the editor, through oEditorFocusChanged. Neither key
		// takes back values already written to the ramp.
		if (!event.m_bReleased && (event.m_eKey == oSInputKey::Escape || event.m_eKey == oSInputKey::Return))
			ramp.SetFocus();
	}
} // namespace

// --- float ---------------------------------------------------------------------------------------

void oCUIFloatRamp::OnDestroying()
{
	oCTUiRamp<oCFloatRamp>::OnDestroying();
	// The editor's handlers point at this widget, so it may not stay open with them after the
	// widget has gone.
	oCloseEditor(m_pEditor);
}

void oCUIFloatRamp::EditedValueChanged()
{
	auto const& keys = m_oDisplayed.GetData();
	// The minimum starts at 0 and the maximum at the lowest float, so the range reaches down to 0
	// for positive keys but not up to it for negative ones: keys 2 and 5 give 0 to 5, keys -3 and
	// -1 give -3 to -1.
	m_fValueMax = -3.4028235e38f;
	m_fValueMin = 0.f;
	for (auto const& k : keys)
	{
		float const v = oFinite(k.m_Value);
		m_fValueMax = v > m_fValueMax ? v : m_fValueMax;
		m_fValueMin = v < m_fValueMin ? v : m_fValueMin;
	}
}

void oCUIFloatRamp::Draw(oCUiDrawer& drawer)
{
	DrawBg(drawer, false);
	oSRampPlot const plot(drawer, *this);
	auto const& keys = m_oDisplayed.GetData();
	unsigned const n = keys.GetLength();
	for (unsigned i = 0; i < n; ++i)
		plot.Marker(keys[i].m_Key, keys[i].m_Key == m_fSelected);
	float mn = 0.f, mx = 1.f;
	oUIRampPlotRange(m_fValueMin, m_fValueMax, mn, mx);
	for (unsigned i = 0; i + 1 < n; ++i)
		plot.Segment(keys[i].m_Key, keys[i].m_Value, keys[i + 1].m_Key, keys[i + 1].m_Value, mn, mx, oColors::DarkBlue);
	oCTString<char> selection;
	if (HasSelectedVal())
		selection = oSelectionText(m_fSelected, m_oDisplayed.EvalAt(m_fSelected));
	// Without keys m_fValueMax still holds its starting value, so no maximum is printed.
	plot.Labels(*this, n != 0 ? oText(m_fValueMax) : oCTString<char>(), oText(m_fValueMin), selection);
}

void oCUIFloatRamp::EditCurrent()
{
	oCUIWindowMgr* mgr = GetMgr();
	oCUIDesktop* desktop = GetDesktop();
	if (!HasSelectedVal() || mgr == nullptr || desktop == nullptr)
		return;
	// Closing first also unbinds the older spinner, which would otherwise go on writing to the key
	// selected now.
	oCloseEditor(m_pEditor);
	oCUISpinner* s = oAddEditSpinner(*desktop, 0, oText(m_oDisplayed.EvalAt(m_fSelected)));
	// Bound only once the spinner has its text, so filling it in is not taken for an edit.
	s->m_oValueHandler = oTValueHandler(this, &oCUIFloatRamp::OnEditedValueChanged);
	s->m_oFocusHandler = oTFocusHandler(this, &oCUIFloatRamp::OnEditedFocusChanged);
	s->m_oKeyPreHandler = oTKeyHandler(this, &oCUIFloatRamp::OnEditedKey);
	// Set before the window is shown, as OnEditedValueChanged ignores events while it is null.
	m_pEditor = s;
	mgr->_ShowModalWindow(*s, false, true, desktop);
}

void oCUIFloatRamp::OnEditedValueChanged(oCUIValueEvent& event)
{
	if (!HasSelectedVal() || m_pEditor == nullptr)
		return;
	// The key is written before the event is raised, so an owner that reads GetDisplayed in its
	// handler gets the new value.
	m_oDisplayed.SetOrInsertAt(m_fSelected, oSpinnerValue(m_pEditor));
	oCUIValueEvent raised(this, event.m_bValidated);
	OnValueChanged(raised);
	EditedValueChanged();
}

void oCUIFloatRamp::OnEditedFocusChanged(oCUIFocusEvent& event) { oEditorFocusChanged(m_pEditor, event); }

void oCUIFloatRamp::OnEditedKey(oCUIKeyEvent& event) { oEditorKey(*this, event); }

// --- 2D vector -----------------------------------------------------------------------------------

void oCUIVec2Ramp::OnDestroying()
{
	oCTUiRamp<oCVec2Ramp>::OnDestroying();
	oCloseEditor(m_pEditor);
}

void oCUIVec2Ramp::EditedValueChanged()
{
	// Each component gets a range of its own, by the same rule as in the float ramp.
	m_v2ValueMax = oCVec2(-3.4028235e38f, -3.4028235e38f);
	m_v2ValueMin = oCVec2(0.f, 0.f);
	for (auto const& k : m_oDisplayed.GetData())
	{
		float const x = oFinite(k.m_Value.m_fX), y = oFinite(k.m_Value.m_fY);
		m_v2ValueMax.m_fX = x > m_v2ValueMax.m_fX ? x : m_v2ValueMax.m_fX;
		m_v2ValueMax.m_fY = y > m_v2ValueMax.m_fY ? y : m_v2ValueMax.m_fY;
		m_v2ValueMin.m_fX = x < m_v2ValueMin.m_fX ? x : m_v2ValueMin.m_fX;
		m_v2ValueMin.m_fY = y < m_v2ValueMin.m_fY ? y : m_v2ValueMin.m_fY;
	}
}

void oCUIVec2Ramp::Draw(oCUiDrawer& drawer)
{
	DrawBg(drawer, false);
	oSRampPlot const plot(drawer, *this);
	auto const& keys = m_oDisplayed.GetData();
	unsigned const n = keys.GetLength();
	for (unsigned i = 0; i < n; ++i)
		plot.Marker(keys[i].m_Key, keys[i].m_Key == m_fSelected);
	float mnx = 0.f, mxx = 1.f, mny = 0.f, mxy = 1.f;
	// The two lines do not share a scale: with x from 0 to 1 and y from 0 to 100, x = 1 and y =
	// 100 are drawn at the same height.
	oUIRampPlotRange(m_v2ValueMin.m_fX, m_v2ValueMax.m_fX, mnx, mxx);
	oUIRampPlotRange(m_v2ValueMin.m_fY, m_v2ValueMax.m_fY, mny, mxy);
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		oCVec2 const& a = keys[i].m_Value;
		oCVec2 const& b = keys[i + 1].m_Value;
		plot.Segment(keys[i].m_Key, a.m_fX, keys[i + 1].m_Key, b.m_fX, mnx, mxx, oColors::DarkBlue);
		plot.Segment(keys[i].m_Key, a.m_fY, keys[i + 1].m_Key, b.m_fY, mny, mxy, oColors::DarkGreen);
	}
	oCTString<char> selection;
	if (HasSelectedVal())
		selection = oSelectionText(m_fSelected, m_oDisplayed.EvalAt(m_fSelected));
	plot.Labels(*this, n != 0 ? oText(m_v2ValueMax) : oCTString<char>(), oText(m_v2ValueMin), selection);
}

void oCUIVec2Ramp::EditCurrent()
{
	oCUIWindowMgr* mgr = GetMgr();
	oCUIDesktop* desktop = GetDesktop();
	if (!HasSelectedVal() || mgr == nullptr || desktop == nullptr)
		return;
	oCloseEditor(m_pEditor);
	oCUIWindow* box = desktop->AddWindow();
	// Exactly two spinners of 100 by 20 side by side; the zero margin keeps them from being cut.
	box->SetSize(200, 20, true);
	box->SetClientMargin(oCUIMargin(0, 0, 0, 0));
	oCVec2 const v = m_oDisplayed.EvalAt(m_fSelected);
	oCUISpinner* x = oAddEditSpinner(*box, 0, oText(v.m_fX));
	oCUISpinner* y = oAddEditSpinner(*box, 100, oText(v.m_fY));
	// OnEditedValueChanged finds the spinners by these identifiers, so the strings must match
	// there.
	x->SetIdentifier(oCTStrLiteral<char>("X"));
	y->SetIdentifier(oCTStrLiteral<char>("Y"));
	for (oCUISpinner* s : {x, y})
	{
		s->m_oValueHandler = oTValueHandler(this, &oCUIVec2Ramp::OnEditedValueChanged);
		s->m_oFocusHandler = oTFocusHandler(this, &oCUIVec2Ramp::OnEditedFocusChanged);
		s->m_oKeyPreHandler = oTKeyHandler(this, &oCUIVec2Ramp::OnEditedKey);
	}
	// The box is kept rather than a spinner, so that closing it takes both along.
	m_pEditor = box;
	mgr->_ShowModalWindow(*box, false, true, desktop);
}

void oCUIVec2Ramp::OnEditedValueChanged(oCUIValueEvent& event)
{
	if (!HasSelectedVal() || m_pEditor == nullptr)
		return;
	// Both spinners are read whichever one changed, because the key stores the two components as
	// one value.
	oCVec2 const v(oSpinnerValue(m_pEditor->FindChildByIdentifier(oCTStrLiteral<char>("X"))),
		oSpinnerValue(m_pEditor->FindChildByIdentifier(oCTStrLiteral<char>("Y"))));
	m_oDisplayed.SetOrInsertAt(m_fSelected, v);
	oCUIValueEvent raised(this, event.m_bValidated);
	OnValueChanged(raised);
	EditedValueChanged();
}

// m_pEditor goes in by reference, so the helper can reset it as it closes the box.
void oCUIVec2Ramp::OnEditedFocusChanged(oCUIFocusEvent& event) { oEditorFocusChanged(m_pEditor, event); }

void oCUIVec2Ramp::OnEditedKey(oCUIKeyEvent& event) { oEditorKey(*this, event); }
