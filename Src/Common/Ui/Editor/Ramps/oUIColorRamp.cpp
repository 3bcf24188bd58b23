/*
 * Paints a colour ramp from m_oDisplayed and lets a colour pick window edit the selected key.
 * EditCurrent binds the pick window's handlers to this widget; each pick comes back through
 * OnColorPicked, which writes the key first and raises the value change after. m_pPicker links the
 * two sides: OnColorPicked and _ClosePicker do nothing while it is null, and it is reset as soon
 * as the window goes away.
 */
#include "Ui/Editor/Ramps/oUIColorRamp.h"

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Editor/Colour/oUIColorPickWindow.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIColorRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIColorRamp)

namespace
{
	oCColor oOpaqueNormalised(oCColor const& colour)
	{
		oCColor out;
		float scale = 1.f;
		oUISanitizeColor(colour).NormalizeTo(out, scale);
		// Alpha has its own strip above the gradient, so the gradient is drawn opaque.
		out.m_fA = 1.f;
		return out;
	}
	oCColor oGrey(float a) { return oCColor(a, a, a, 1.f); }
	// Corner order of Draw2DGradientRect: top-left, top-right, bottom-right, bottom-left.
	void oHorizontalGradient(oCUiDrawer& drawer, oCVec2 const& p, oCVec2 const& s, oCColor const& left, oCColor const& right)
	{
		oCColor const corners[4] = {left, right, right, left};
		drawer.Draw2DGradientRect(p, s, corners);
	}
} // namespace

void oCUIColorRamp::Draw(oCUiDrawer& drawer)
{
	DrawBg(drawer, true);
	oCInt2 const at = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	int32_t const l = at.m_iX, w = size.m_iX;
	// With a client height of 40, a is 20 and third is 6: the alpha strip takes rows 9 to 14, the
	// gradient rows 15 to 28, and the markers start at row 31.
	int32_t const a = size.m_iY - 2 * c_iBand, third = a / 3;
	int32_t const top = at.m_iY + 9, bandTop = top + third, bottom = top + a;
	auto const& keys = m_oDisplayed.GetData();
	unsigned const n = keys.GetLength();
	auto x = [&](unsigned i) { return l + int32_t(keys[i].m_Key * float(w)); };
	for (unsigned i = 0; i < n; ++i)
	{
		oCColor const& c = keys[i].m_Value;
		drawer.Draw2DRect(oCVec2(float(x(i) - 2), float(bottom + 2)), oCVec2(4.f, 6.f),
			keys[i].m_Key == m_fSelected ? oColors::Red : oColors::Black);
		oCColor const raw(oUISanitizeColor(c).m_fR, oUISanitizeColor(c).m_fG, oUISanitizeColor(c).m_fB, 1.f);
		drawer.Draw2DRect(oCVec2(float(x(i) - 1), float(bottom + 3)), oCVec2(2.f, 4.f), raw);
	}
	if (n == 0)
		return;
	auto span = [&](int32_t from, int32_t to, oCColor const& c0, oCColor const& c1, float a0, float a1) {
		float const width = float(to - from);
		oHorizontalGradient(drawer, oCVec2(float(from), float(bandTop)), oCVec2(width, float(bottom - bandTop)), c0, c1);
		oHorizontalGradient(drawer, oCVec2(float(from), float(top)), oCVec2(width, float(third)), oGrey(a0), oGrey(a1));
	};
	// Neighbouring spans use the same truncated x for their common key, so they meet without a
	// gap.
	for (unsigned i = 0; i + 1 < n; ++i)
		span(x(i), x(i + 1), oOpaqueNormalised(keys[i].m_Value), oOpaqueNormalised(keys[i + 1].m_Value),
			oUISanitizeColor(keys[i].m_Value).m_fA, oUISanitizeColor(keys[i + 1].m_Value).m_fA);
	oCColor const last = oUISanitizeColor(keys[n - 1].m_Value);
	// A lone key fills the whole width wherever it sits; with more keys, the last one's colour is
	// held up to the right edge.
	if (n == 1)
	{
		oCColor const c(last.m_fR, last.m_fG, last.m_fB, 1.f);
		span(l, l + w, c, c, last.m_fA, last.m_fA);
	}
	else if (keys[n - 1].m_Key != 1.f)
		span(x(n - 1), l + w, oOpaqueNormalised(last), oOpaqueNormalised(last), last.m_fA, last.m_fA);
}

void oCUIColorRamp::EditCurrent()
{
	oCUIWindowMgr* mgr = GetMgr();
	if (!HasSelectedVal() || mgr == nullptr)
		return;
	// One picker at a time: an older one would keep reporting to this key.
	_ClosePicker();
	oCColorPickWindow* picker = oNew<oCColorPickWindow>();
	picker->SetInitialColor(m_oDisplayed.EvalAt(m_fSelected));
	picker->m_oColorPicked = oTValueHandler(this, &oCUIColorRamp::OnColorPicked);
	picker->m_oDestroyHandler = oTEventHandler(this, &oCUIColorRamp::OnColorPickerDestroying);
	// Set before the window is shown, because OnColorPicked ignores picks while this is null.
	m_pPicker = picker;
	mgr->_ShowModalWindow(*picker, false, true, GetDesktop());
}

void oCUIColorRamp::OnColorPicked(oCUIValueEvent& event)
{
	if (m_pPicker == nullptr)
		return;
	if (HasSelectedVal())
		m_oDisplayed.SetOrInsertAt(m_fSelected, m_pPicker->GetFinalCurrentColor());
	oCUIValueEvent raised(this, event.m_bValidated);
	OnValueChanged(raised);
	EditedValueChanged();
	// An unvalidated pick leaves the focus alone, so picking can go on.
	if (event.m_bValidated)
		SetFocus();
}

void oCUIColorRamp::OnColorPickerDestroying(oCUIEvent&) { m_pPicker = nullptr; }

void oCUIColorRamp::_ClosePicker()
{
	oCColorPickWindow* picker = m_pPicker;
	if (picker == nullptr)
		return;
	// Forgotten and unbound first, so that hiding or destroying the window cannot call back into
	// this widget.
	m_pPicker = nullptr;
	picker->m_oColorPicked.Clear();
	picker->m_oDestroyHandler.Clear();
	if (oCUIWindowMgr* mgr = picker->GetMgr())
	{
		if (picker->IsModal())
			mgr->HideModalWindow(*picker);
		mgr->DelayDeleteWindow(*picker);
	}
	else if (!picker->IsDestroyed())
		picker->DestroyAndDelayDelete();
}

void oCUIColorRamp::OnDestroying()
{
	oCTUiRamp<oCColorRamp>::OnDestroying();
	// The window's handlers point at this widget, so they must be cleared before it goes.
	_ClosePicker();
}
