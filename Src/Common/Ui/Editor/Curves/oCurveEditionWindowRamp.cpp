/*
 * Turns mouse gestures, typed values and toolbar commands into edits of a float ramp. The
 * selection holds the exact abscissas of the chosen keys, not their indices, so code that moves a
 * key must also rewrite its entry. A press sets m_i2Anchor and chooses between dragging keys and
 * drawing a band; held moves and the release then act on that choice. Edits made here are reported
 * through OnCurveChange.
 */
#include "Ui/Editor/Curves/oCurveEditionWindowRamp.h"

#include <cmath>

#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUIDrawer.h"

void oCCurveEditionWindowRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCurveEditionWindowRamp)

namespace
{
} // namespace

void oCCurveEditionWindowRamp::SetInitialCurve(oCFloatRamp* ramp)
{
	oCTCurveEditionWindow<oCFloatRamp>::SetInitialCurve(ramp);
	// The abscissas belong to the previous ramp and could name unrelated keys in the new one.
	m_afSelection.Clear();
}

void oCCurveEditionWindowRamp::DrawCurve(oCUiDrawer& drawer)
{
	if (m_pCurve != nullptr)
		oCUICurveDrawer::DrawCurve(*m_pCurve, oCUICurveDrawerCtx(drawer, m_oCamera, true, false), m_afSelection);
}

void oCCurveEditionWindowRamp::SetValue(float x, float value, bool notify)
{
	if (m_pCurve == nullptr)
		return;
	m_pCurve->SetOrInsertAt(x, value);
	if (notify)
		OnCurveChange();
}

void oCCurveEditionWindowRamp::OnCurveMouseEvent(oCUIEvent& event)
{
	oCCurveEditionWindow::OnCurveMouseEvent(event);
	if (m_pCurve == nullptr)
		return;
	oCFloatRamp& ramp = *m_pCurve;
	oCVec2 const p = _MouseInCurve();
	float k = 0.f;
	// Four pixels are turned into ramp units: in a plot 400 wide at zoom 1 the reach is 4 / 400 =
	// 0.01, at zoom 2 it is 0.005.
	bool over = ramp.FindNearestKey(p.m_fX, c_fPickPixels * m_oCamera.m_v2InvSize.m_fX / m_oCamera.m_v2Zoom.m_fX, &k);
	if (over)
	{
		float const* value = ramp.GetValueAtKey(k);
		over = value != nullptr && std::fabs(*value - p.m_fY) < c_fPickPixels * m_oCamera.m_v2InvSize.m_fY / m_oCamera.m_v2Zoom.m_fY;
	}
	oPlatform::SetCursorType(over ? oPlatform::oCursor::Hand : oPlatform::oCursor::Default);

	oCUISingleMouseBtnStatus const& left = event.m_oStatus.m_oLeft;
	// Tested before the plain press, because m_bPressed is set in both cases.
	if (left.m_bPressed && left.m_bEvent)
	{
		m_afSelection.Clear();
		if (over)
		{
			m_afSelection.AddCopy(k);
			_OpenValueEditor(*ramp.GetValueAtKey(k), oTValueHandler(this, &oCCurveEditionWindowRamp::OnEditedChange));
		}
		else if (std::isfinite(p.m_fX) && std::isfinite(p.m_fY))
		{
			// Inside the unit interval: a key outside it would replace an
			// end as the ramp's first or last.
			float const x = std::min(std::max(p.m_fX, c_fParkLow), c_fParkHigh);
			// The clamped abscissa is stored, so the entry names the key really inserted: a double
			// click at 1.3 gives 0.999 in both places.
			m_afSelection.AddCopy(x);
			ramp.SetOrInsertAt(x, p.m_fY);
			OnCurveChange();
		}
	}
	else if (left.m_bPressed)
	{
		// A value typed in the box goes to m_afSelection[0], which this press may change, so the
		// box is closed first.
		DeleteEditBox();
		m_i2Anchor = m_i2Mouse;
		if (over)
		{
			// Pressing a key that is already selected keeps the whole group, so that it can be
			// dragged together.
			if (!m_afSelection.Find(k))
			{
				m_afSelection.Clear();
				m_afSelection.AddCopy(k);
			}
		}
		else
		{
			m_afSelection.Clear();
			m_bSelecting = true;
			m_i2Mouse = m_i2Anchor;
		}
		_Capture(true);
	}
	else if (_IsHeld(left))
	{
		if (!m_afSelection.IsEmpty() && !m_bSelecting)
			_DragSelection(p);
	}
	else if (left.m_bReleased)
	{
		if (m_bSelecting)
		{
			m_bSelecting = false;
			_SelectInBand();
		}
		_Capture(false);
	}
}

void oCCurveEditionWindowRamp::_DragSelection(oCVec2 const& mouse)
{
	oCFloatRamp& ramp = *m_pCurve;
	// Only the step since the last move: the anchor is brought to the mouse at the end, so steps
	// add up without being counted twice.
	oCVec2 const d = mouse - _AnchorInCurve();
	bool const lockValues = IsCtrlPressed(), lockAbscissas = IsShiftPressed();
	for (float& a : m_afSelection)
	{
		float const* current = ramp.GetValueAtKey(a);
		if (current == nullptr)
			continue;
		// Read before RemoveAt, after which the pointer can no longer be relied on.
		float const v = lockValues ? *current : *current + d.m_fY;
		if (IsMidlleKey(a))
		{
			// With a at 0.9 and a step of 0.2, t is 1.1 and the key stops at 0.999. End keys skip
			// this block and change value only.
			float t = lockAbscissas ? a : a + d.m_fX;
			if (t >= 1.f)
				t = c_fParkHigh;
			else if (t <= 0.f)
				t = c_fParkLow;
			// Onto another key it stays where it was; the value still applies.
			if (t != a && !ramp.HasKeyAt(t))
			{
				ramp.RemoveAt(a);
				// Writes through the reference into the selection; SetValue below then inserts the
				// key again at its new abscissa.
				a = t;
			}
		}
		SetValue(a, v, true);
	}
	m_i2Anchor = m_i2Mouse;
}

void oCCurveEditionWindowRamp::_SelectInBand()
{
	float const x0 = m_oCamera.RampX(std::min(m_i2Anchor.m_iX, m_i2Mouse.m_iX));
	float const x1 = m_oCamera.RampX(std::max(m_i2Anchor.m_iX, m_i2Mouse.m_iX));
	// Screen y grows downwards, so the larger pixel row gives the lower value.
	float const y0 = m_oCamera.RampY(std::max(m_i2Anchor.m_iY, m_i2Mouse.m_iY));
	float const y1 = m_oCamera.RampY(std::min(m_i2Anchor.m_iY, m_i2Mouse.m_iY));
	for (auto const& key : m_pCurve->GetData())
		if (key.m_Key >= x0 && key.m_Key <= x1 && key.m_Value >= y0 && key.m_Value <= y1 && !m_afSelection.Find(key.m_Key))
			m_afSelection.AddCopy(key.m_Key);
}

void oCCurveEditionWindowRamp::OnEditedChange(oCUIValueEvent& event)
{
	float value = 0.f;
	if (!_TakeEditedValue(event, value) || m_pCurve == nullptr)
		return;
	// A text that is no number leaves the key as it was.
	if (m_afSelection.IsEmpty() || !std::isfinite(value))
		return;
	SetValue(m_afSelection[0], value, true);
}

void oCCurveEditionWindowRamp::OnToolBarRemove(oIUiCommand&)
{
	if (m_pCurve == nullptr || m_afSelection.IsEmpty())
		return;
	// End keys are skipped, so the ramp keeps both even after Select all.
	for (float a : m_afSelection)
		if (IsMidlleKey(a))
			m_pCurve->RemoveAt(a);
	m_afSelection.Clear();
	OnCurveChange();
}

void oCCurveEditionWindowRamp::OnToolBarSelectAll(oIUiCommand&)
{
	m_afSelection.Clear();
	if (m_pCurve == nullptr)
		return;
	for (auto const& key : m_pCurve->GetData())
		m_afSelection.AddCopy(key.m_Key);
}

void oCCurveEditionWindowRamp::OnToolBarAlign(oIUiCommand&)
{
	if (m_pCurve == nullptr || m_afSelection.IsEmpty())
		return;
	float sum = 0.f;
	unsigned count = 0;
	for (float a : m_afSelection)
		if (float const* v = m_pCurve->GetValueAtKey(a))
			sum += *v, ++count;
	if (count == 0)
		return;
	// Values 0.2 and 0.6 both become 0.4. HasKeyAt is needed because SetOrInsertAt would create a
	// key for an abscissa that no longer has one.
	for (float a : m_afSelection)
		if (m_pCurve->HasKeyAt(a))
			m_pCurve->SetOrInsertAt(a, sum / float(count));
	OnCurveChange();
}
