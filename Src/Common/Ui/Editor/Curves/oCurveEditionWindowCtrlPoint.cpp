/*
 * Edits a control-point curve in place: points are picked, dragged, inserted, removed and given
 * modes, and presets replace the whole shape. Mouse events pass through the base window first,
 * which updates the mouse position and the camera, and are then matched against the curve's
 * points. m_auSelection holds indices into the curve's points, which the commands work on, so it
 * is checked against the current point count before use. Edits end in OnCurveChange, which samples
 * the curve again and then tells the listener; presets take a shorter way through _Preset.
 */
#include "Ui/Editor/Curves/oCurveEditionWindowCtrlPoint.h"

#include <cmath>
#include <cstring>

#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUIDrawer.h"

void oCCurveEditionWindowCtrlPoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCurveEditionWindowCtrlPoint)

namespace
{
	oCVec2 oMid(oCVec2 const& a, oCVec2 const& b) { return (a + b) * 0.5f; }
} // namespace

// Indices selected in the former curve mean nothing in the new one, and the samples used for
// drawing are made at once. The listener is not called, and the view does not move: only Build and
// the Focus command fit it to the points.
void oCCurveEditionWindowCtrlPoint::SetInitialCurve(oCControlPointCurve* curve)
{
	oCTCurveEditionWindow<oCControlPointCurve>::SetInitialCurve(curve);
	m_auSelection.Clear();
	if (curve != nullptr)
		curve->DiscretiseCurveGraphic();
}

void oCCurveEditionWindowCtrlPoint::Build()
{
	// The base version comes first because it gives the camera its size, which ZoomBox needs.
	// Without points there is no extent to zoom to, and the base view stays.
	oCCurveEditionWindow::Build();
	if (m_pCurve == nullptr || m_pCurve->m_aoPoints.IsEmpty())
		return;
	oCVec2 min, max;
	m_pCurve->FindExtremeValues(min, max, oCTBuffer<unsigned const>());
	m_oCamera.ZoomBox(min, max);
}

void oCCurveEditionWindowCtrlPoint::DrawCurve(oCUiDrawer& drawer)
{
	if (m_pCurve != nullptr)
		oCUICurveDrawer::DrawCurve(*m_pCurve, oCUICurveDrawerCtx(drawer, m_oCamera, true, m_bDebug), m_auSelection);
}

// Both samplings are renewed before the listener is called, so it never sees new points with old
// samples.
void oCCurveEditionWindowCtrlPoint::OnCurveChange()
{
	if (m_pCurve != nullptr)
	{
		m_pCurve->DiscretiseCurve();
		m_pCurve->DiscretiseCurveGraphic();
	}
	oCCurveEditionWindow::OnCurveChange();
}

// The curve is not owned and may lose points elsewhere between two events. With 5 points a
// selection of 1, 4, 6 becomes 1, 4; without a curve it becomes empty.
void oCCurveEditionWindowCtrlPoint::_DropStaleSelection()
{
	unsigned const n = m_pCurve != nullptr ? m_pCurve->m_aoPoints.GetLength() : 0;
	// Runs from the end so that a removal does not shift entries still to be tested. The test
	// comes before the decrement, so an empty selection does not wrap round.
	for (unsigned k = m_auSelection.GetLength(); k-- > 0;)
		if (m_auSelection[k] >= n)
			m_auSelection.Remove(k);
}

// --- mouse ----------------------------------------------------------------------------------

void oCCurveEditionWindowCtrlPoint::OnCurveMouseEvent(oCUIEvent& event)
{
	oCCurveEditionWindow::OnCurveMouseEvent(event);
	if (m_pCurve == nullptr)
		return;
	// Has to precede the picking, which compares its hit with the selected indices.
	_DropStaleSelection();
	oCControlPointCurve& curve = *m_pCurve;
	oCVec2 const p = _MouseInCurve();
	int index = -1;
	bool onCentre = false, side = false;
	// The pick distance is turned from pixels into curve units for each axis: at twice the zoom it
	// covers half as much of the curve.
	bool const hit = curve.IsOverPoint(p, c_fPickPixels * m_oCamera.m_v2InvSize.m_fX / m_oCamera.m_v2Zoom.m_fX,
						 c_fPickPixels * m_oCamera.m_v2InvSize.m_fY / m_oCamera.m_v2Zoom.m_fY, index, onCentre, side) &&
					 index >= 0;
	// The side is frozen while a handle is held, so passing over the other handle in mid-drag does
	// not switch to it.
	if (m_iGrabbedHandlePoint < 0)
		m_bGrabbedHandleIn = side;
	bool const selected = hit && m_auSelection.Find(uint32_t(index));
	// A centre can be taken on any point, a handle only on a point that is already selected.
	bool const hover = hit && (selected || onCentre);
	if (hover)
		oPlatform::SetCursorType(oPlatform::oCursor::Hand);

	oCUISingleMouseBtnStatus const& left = event.m_oStatus.m_oLeft;
	// A press that also has m_bEvent set edits the height of the point under the mouse or inserts
	// a new point; other presses select or start a drag.
	if (left.m_bPressed && left.m_bEvent)
	{
		// Leaves exactly the point picked or inserted below in the selection, because
		// OnEditedChange applies the typed height to the first entry.
		m_auSelection.Clear();
		if (hit && onCentre)
		{
			m_auSelection.AddCopy(uint32_t(index));
			_OpenValueEditor(curve.m_aoPoints[unsigned(index)].m_v2Center.m_fY, oTValueHandler(this, &oCCurveEditionWindowCtrlPoint::OnEditedChange));
		}
		else if (p.m_fX > curve.m_oXRange.m_fMin && p.m_fX < curve.m_oXRange.m_fMax)
		{
			unsigned const i = curve.Insert(oCControlPoint(p));
			m_auSelection.AddCopy(i);
			// The new point takes over the mode of the point before it; at index 0 there is none
			// to copy and the constructor's mode stays.
			if (i > 0)
				curve.m_aoPoints[i].m_eMode = curve.m_aoPoints[i - 1].m_eMode;
			OnCurveChange();
			_Capture(true);
		}
	}
	else if (left.m_bPressed)
	{
		m_i2Anchor = m_i2Mouse;
		// A press elsewhere gives up the open editor without applying its text.
		DeleteEditBox();
		// Pressing a selected centre keeps the whole selection, so the group can be dragged
		// together. An unselected one replaces the selection, or joins it with Ctrl or Shift down.
		// A handle is grabbed by its point's index, and a press on nothing starts the band.
		if (hit && onCentre)
		{
			if (!selected)
			{
				if (!IsCtrlPressed() && !IsShiftPressed())
					m_auSelection.Clear();
				m_auSelection.AddCopy(uint32_t(index));
			}
		}
		else if (hover)
			m_iGrabbedHandlePoint = index;
		else
		{
			m_auSelection.Clear();
			m_bSelecting = true;
		}
		_Capture(true);
	}
	else if (_IsHeld(left))
	{
		// A grabbed handle belongs to a selected point, so the selection is not empty then either;
		// without the last test the centre would move in its place. While the band is open nothing
		// needs doing, as it is drawn from the anchor and the mouse.
		if (!m_bSelecting && !m_auSelection.IsEmpty() && m_iGrabbedHandlePoint < 0)
			_MoveSelectedCentres(p);
		else if (m_iGrabbedHandlePoint >= 0)
			_MoveGrabbedHandle(p);
	}
	else if (left.m_bReleased)
	{
		// The band selects only on release, while the anchor still holds its first corner.
		if (m_bSelecting)
			_SelectInBand();
		m_bSelecting = false;
		// -1 stands for no handle held and lets the hover test choose the side again.
		m_iGrabbedHandlePoint = -1;
		_Capture(false);
	}
}

void oCCurveEditionWindowCtrlPoint::_MoveSelectedCentres(oCVec2 const& mouse)
{
	oCControlPointCurve& curve = *m_pCurve;
	// The distance since the last applied step, not since the press; the anchor is moved to the
	// mouse at the end.
	oCVec2 const d = mouse - _AnchorInCurve();
	// The keys that add a point to the selection on a press also limit the drag: Ctrl keeps
	// heights, Shift keeps abscissas.
	bool const lockHeights = IsCtrlPressed(), lockAbscissas = IsShiftPressed();
	for (unsigned k = 0; k < m_auSelection.GetLength(); ++k)
	{
		unsigned const n = curve.m_aoPoints.GetLength();
		unsigned const i = m_auSelection[k];
		if (i >= n)
			continue;
		oCVec2 const c = curve.m_aoPoints[i].m_v2Center;
		// The abscissa starts out unchanged and is altered for inner points only, so the first and
		// last points move just up and down.
		oCVec2 centre(c.m_fX, lockHeights ? c.m_fY : c.m_fY + d.m_fY);
		if (i == 0)
		{
			// With tied ends the last point's move carries both.
			if (curve.m_bLoop && n > 1 && m_auSelection.Find(n - 1))
				centre.m_fY = c.m_fY;
		}
		else if (i + 1 < n)
		{
			// Inner points stay strictly inside the range: in a range of 0 to 1, a drag to 1.2
			// ends c_fInnerMargin short of 1.
			float x = lockAbscissas ? c.m_fX : c.m_fX + d.m_fX;
			if (x >= curve.m_oXRange.m_fMax)
				x = curve.m_oXRange.m_fMax - c_fInnerMargin;
			else if (x <= curve.m_oXRange.m_fMin)
				x = curve.m_oXRange.m_fMin + c_fInnerMargin;
			centre.m_fX = x;
			if (curve.m_bRestrictHandles &&
				(x < curve.m_aoPoints[i - 1].m_v2Center.m_fX || x > curve.m_aoPoints[i + 1].m_v2Center.m_fX))
			{
				oCControlPoint const moved = curve.m_aoPoints[i];
				curve.RemoveAt(i);
				unsigned const to = curve.Insert(moved);
				// The other selected points between the two places moved by one.
				for (unsigned j = 0; j < m_auSelection.GetLength(); ++j)
				{
					uint32_t& other = m_auSelection[j];
					if (j == k)
						continue;
					if (other > i && other <= to)
						--other;
					else if (other >= to && other < i)
						++other;
				}
				m_auSelection[k] = to;
				curve.SetCenterPoint(to, centre);
				continue;
			}
		}
		curve.SetCenterPoint(i, centre);
	}
	// Sent once for the whole group, after the last point has moved, so the curve is sampled once
	// per step.
	OnCurveChange();
	m_i2Anchor = m_i2Mouse;
}

void oCCurveEditionWindowCtrlPoint::_MoveGrabbedHandle(oCVec2 const& mouse)
{
	oCControlPointCurve& curve = *m_pCurve;
	// The curve may have lost the grabbed point since the press.
	if (unsigned(m_iGrabbedHandlePoint) >= curve.m_aoPoints.GetLength())
		return;
	oCControlPoint& point = curve.m_aoPoints[unsigned(m_iGrabbedHandlePoint)];
	float x = mouse.m_fX;
	// A restricted handle cannot cross its centre: with the centre at 0.4, an in handle dragged to
	// 0.55 stays at 0.4, while an out handle may go there.
	if (curve.m_bRestrictHandles)
		x = m_bGrabbedHandleIn ? std::min(x, point.m_v2Center.m_fX) : std::max(x, point.m_v2Center.m_fX);
	// The handle is put at the mouse itself rather than moved by a step, so the anchor plays no
	// part.
	point.SetControl(oCVec2(x, mouse.m_fY), m_bGrabbedHandleIn);
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::_SelectInBand()
{
	// The drag may have gone in any direction, so the corners are sorted first. The lower curve
	// value comes from the larger row, since rows grow downwards. Points on the band's edge count
	// as inside.
	float const x0 = m_oCamera.RampX(std::min(m_i2Anchor.m_iX, m_i2Mouse.m_iX));
	float const x1 = m_oCamera.RampX(std::max(m_i2Anchor.m_iX, m_i2Mouse.m_iX));
	float const y0 = m_oCamera.RampY(std::max(m_i2Anchor.m_iY, m_i2Mouse.m_iY));
	float const y1 = m_oCamera.RampY(std::min(m_i2Anchor.m_iY, m_i2Mouse.m_iY));
	oCTVector<oCControlPoint> const& points = m_pCurve->m_aoPoints;
	for (unsigned i = 0; i < points.GetLength(); ++i)
	{
		oCVec2 const& c = points[i].m_v2Center;
		if (c.m_fX >= x0 && c.m_fX <= x1 && c.m_fY >= y0 && c.m_fY <= y1 && !m_auSelection.Find(i))
			m_auSelection.AddCopy(i);
	}
}

// --- commands -------------------------------------------------------------------------------

void oCCurveEditionWindowCtrlPoint::BuildToolBar(oCUICommandBar& bar)
{
	// The base commands are registered first, so the "Selection" group precedes the ones below.
	oCCurveEditionWindow::BuildToolBar(bar);
	using oTHandler = void (oCCurveEditionWindowCtrlPoint::*)(oIUiCommand&);
	struct
	{
		char const* m_sCategory;
		char const* m_sName;
		char const* m_sIcon;
		oSInputKey::EType m_eKey;
		oTHandler m_pHandler;
	} const c_aCommands[] = {
		{"Modes", "Smooth", "Editor/Icon/icon_curve_bezier_mode.png", oSInputKey::Letter('M'), &oCCurveEditionWindowCtrlPoint::OnManual},
		{"Modes", "Linear", "Editor/Icon/icon_curve_linear_mode.png", oSInputKey::Letter('L'), &oCCurveEditionWindowCtrlPoint::OnLinear},
		{"Modes", "Constant", "Editor/Icon/icon_curve_constant_mode.png", oSInputKey::Letter('C'), &oCCurveEditionWindowCtrlPoint::OnConstant},
		{"Modes", "Break", "Editor/Icon/icon_curve_break_mode.png", oSInputKey::Letter('B'), &oCCurveEditionWindowCtrlPoint::OnBreak},
		{"Modes", "Keep control align", "Editor/Icon/icon_curve_link_mode.png", oSInputKey::Letter('K'), &oCCurveEditionWindowCtrlPoint::OnAlignControl},
		{"Modes", "Loop", "Editor/Icon/icon_curve_infinit_mode.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnLoop},
		{"Presets", "", "Editor/Icon/icon_curve_linearTop.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnLinearTopCurve},
		{"Presets", "", "Editor/Icon/icon_curve_linear.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnLinearCurve},
		{"Presets", "", "Editor/Icon/icon_curve_linearInv.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnLinearInvCurve},
		{"Presets", "", "Editor/Icon/icon_curve_parable.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnParableCurve},
		{"Presets", "", "Editor/Icon/icon_curve_parableInv.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnParableInvCurve},
		{"Presets", "", "Editor/Icon/icon_curve_s.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnSCurve},
		{"Presets", "", "Editor/Icon/icon_curve_sInv.png", oSInputKey::None, &oCCurveEditionWindowCtrlPoint::OnSInvCurve},
		{"Config", "Discretization step", "Editor/Icon/icon_curve_step.png", oSInputKey::Letter('S'), &oCCurveEditionWindowCtrlPoint::OnDiscretStep},
	};
	auto text = [](char const* s) { return oCTStr<char>(s, uint32_t(std::strlen(s))); };
	for (auto const& c : c_aCommands)
	{
		oCUiSlotCommand* command =
			bar.RegisterSlotCommand(text(c.m_sName), text(c.m_sCategory), text(c.m_sIcon), c.m_eKey, oSInputKeyModifier::None, true);
		if (command == nullptr)
			continue;
		command->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(this, c.m_pHandler);
		// Only Loop shows a state, so only it gets an update call.
		if (c.m_pHandler == &oCCurveEditionWindowCtrlPoint::OnLoop)
			command->m_oUpdateCall = oCUiSlotCommand::oTUpdateCall(this, &oCCurveEditionWindowCtrlPoint::OnLoopUpdate);
	}
}

void oCCurveEditionWindowCtrlPoint::OnManual(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	oCTVector<oCControlPoint>& points = m_pCurve->m_aoPoints;
	unsigned const n = points.GetLength();
	// Each selected point gets a handle along the line between its neighbours: with neighbours (0,
	// 0) and (2, 1) and the centre at (1, 1), the out handle goes to (1.5, 1.25). An end point
	// aims halfway to its one neighbour, and a lone point keeps its handles. The point before is
	// switched too, so the change covers both sides.
	for (uint32_t i : m_auSelection)
	{
		oCControlPoint& p = points[i];
		// Set before SetControl, which is given one handle only and has to know that the two
		// belong together.
		p.m_bSymmetric = true;
		p.m_eMode = oSControlPointControl::Manual;
		if (i > 0)
			points[i - 1].m_eMode = oSControlPointControl::Manual;
		if (i > 0 && i + 1 < n)
			p.SetControl(p.m_v2Center + (points[i + 1].m_v2Center - points[i - 1].m_v2Center) * 0.25f, false);
		else if (i > 0)
			p.SetControl(oMid(p.m_v2Center, points[i - 1].m_v2Center), true);
		else if (i + 1 < n)
			p.SetControl(oMid(p.m_v2Center, points[i + 1].m_v2Center), false);
	}
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnLinear(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	oCTVector<oCControlPoint>& points = m_pCurve->m_aoPoints;
	// The point before each selected one is switched as well, so the spans on both sides become
	// straight.
	for (uint32_t i : m_auSelection)
	{
		points[i].m_eMode = oSControlPointControl::Linear;
		if (i > 0)
			points[i - 1].m_eMode = oSControlPointControl::Linear;
	}
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnConstant(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	// Unlike the linear mode, this leaves the point before alone.
	for (uint32_t i : m_auSelection)
		m_pCurve->m_aoPoints[i].m_eMode = oSControlPointControl::Constant;
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnBreak(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	oCTVector<oCControlPoint>& points = m_pCurve->m_aoPoints;
	unsigned const n = points.GetLength();
	for (uint32_t i : m_auSelection)
	{
		oCControlPoint& p = points[i];
		// With the symmetry off, each handle is written directly and on its own, halfway to the
		// neighbour on its side: from (1, 1) towards (3, 2) the out handle goes to (2, 1.5). The
		// first point keeps its in handle and the last its out handle.
		p.m_bSymmetric = false;
		p.m_eMode = oSControlPointControl::Manual;
		if (i + 1 < n)
			p.m_v2Out = oMid(p.m_v2Center, points[i + 1].m_v2Center);
		if (i > 0)
		{
			points[i - 1].m_eMode = oSControlPointControl::Manual;
			p.m_v2In = oMid(p.m_v2Center, points[i - 1].m_v2Center);
		}
	}
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnAlignControl(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	for (uint32_t i : m_auSelection)
	{
		oCControlPoint& p = m_pCurve->m_aoPoints[i];
		p.m_bSymmetric = true;
		// The in handle is handed back unchanged, so it leads and the out handle is the one to be
		// aligned.
		p.SetControl(p.m_v2In, true);
	}
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnLoop(oIUiCommand&)
{
	if (m_pCurve == nullptr)
		return;
	// Concerns the whole curve, so no selection is needed.
	m_pCurve->m_bLoop = !m_pCurve->m_bLoop;
	// Puts the first point back where it is, so that SetCenterPoint runs once under the new loop
	// setting.
	if (!m_pCurve->m_aoPoints.IsEmpty())
		m_pCurve->SetCenterPoint(0, m_pCurve->m_aoPoints[0].m_v2Center);
	OnCurveChange();
}

// Without a curve the button shows as off.
void oCCurveEditionWindowCtrlPoint::OnLoopUpdate(oIUiCommand& command, bool) { command.SetToggled(m_pCurve != nullptr && m_pCurve->m_bLoop); }

// Takes a plain function pointer, which the lambdas below convert to because they capture nothing.
void oCCurveEditionWindowCtrlPoint::_Preset(void (*preset)(oCControlPointCurve&))
{
	if (m_pCurve == nullptr)
		return;
	preset(*m_pCurve);
	m_pCurve->DiscretiseCurveGraphic();
	// The old indices name points of a curve that is gone.
	m_auSelection.Clear();
	// The base version is called directly, since the drawing samples have just been renewed above.
	oCCurveEditionWindow::OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnLinearTopCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.LinearTop(); });
}
void oCCurveEditionWindowCtrlPoint::OnLinearCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.Linear(); });
}
void oCCurveEditionWindowCtrlPoint::OnLinearInvCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.LinearInv(); });
}
void oCCurveEditionWindowCtrlPoint::OnParableCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.Parable(); });
}
void oCCurveEditionWindowCtrlPoint::OnParableInvCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.ParableInv(); });
}
void oCCurveEditionWindowCtrlPoint::OnSCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.Sigmoide(); });
}
void oCCurveEditionWindowCtrlPoint::OnSInvCurve(oIUiCommand&)
{
	_Preset([](oCControlPointCurve& c) { c.SigmoideInv(); });
}

void oCCurveEditionWindowCtrlPoint::OnDiscretStep(oIUiCommand&)
{
	if (m_pCurve != nullptr)
		_OpenValueEditor(m_pCurve->m_fStep, oTValueHandler(this, &oCCurveEditionWindowCtrlPoint::OnDiscretStepChange));
}

void oCCurveEditionWindowCtrlPoint::OnEditedChange(oCUIValueEvent& event)
{
	float value = 0.f;
	// _TakeEditedValue stands first in the test, so a validated entry closes the editor even when
	// there is no curve left.
	if (!_TakeEditedValue(event, value) || m_pCurve == nullptr)
		return;
	// The curve may have changed while the editor was open.
	_DropStaleSelection();
	// A text that is no number leaves the height as it was.
	if (m_auSelection.IsEmpty() || !std::isfinite(value))
		return;
	unsigned const i = m_auSelection[0];
	// Only the height comes from the text; the point keeps its abscissa.
	m_pCurve->SetCenterPoint(i, oCVec2(m_pCurve->m_aoPoints[i].m_v2Center.m_fX, value));
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnDiscretStepChange(oCUIValueEvent& event)
{
	float value = 0.f;
	if (!_TakeEditedValue(event, value) || m_pCurve == nullptr)
		return;
	// Zero and negative entries are raised to 1e-7 before the check, so -2 is judged as 1e-7. A
	// refused step leaves the old one in place and sends no change.
	float const step = std::max(1e-7f, value);
	// A step the curve could not sample (too many samples, or no number) is
	// refused, as a stored one is.
	if (!oCControlPointCurve::IsValidSampling(m_pCurve->m_oXRange, step))
		return;
	m_pCurve->m_fStep = step;
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnToolBarRemove(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	oCTVector<oCControlPoint>& points = m_pCurve->m_aoPoints;
	unsigned const n = points.GetLength();
	// Copies are collected first because each removal shifts the indices behind it. The end points
	// are passed over: with 5 points and 0, 2, 4 selected, only point 2 goes.
	oCTVector<oCControlPoint> doomed;
	for (uint32_t i : m_auSelection)
		if (i > 0 && i + 1 < n)
			doomed.AddCopy(points[i]);
	for (oCControlPoint const& p : doomed)
		m_pCurve->RemoveValue(p);
	// The remaining indices would now name other points.
	m_auSelection.Clear();
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnToolBarSelectAll(oIUiCommand&)
{
	// Selecting alters no point, so no change is sent.
	m_auSelection.Clear();
	if (m_pCurve == nullptr)
		return;
	for (unsigned i = 0; i < m_pCurve->m_aoPoints.GetLength(); ++i)
		m_auSelection.AddCopy(i);
}

void oCCurveEditionWindowCtrlPoint::OnToolBarAlign(oIUiCommand&)
{
	if (m_pCurve == nullptr || (_DropStaleSelection(), m_auSelection.IsEmpty()))
		return;
	oCTVector<oCControlPoint>& points = m_pCurve->m_aoPoints;
	float sum = 0.f;
	for (uint32_t i : m_auSelection)
		sum += points[i].m_v2Center.m_fY;
	// The points meet at their mean height: 1, 2 and 6 give 3. The selection is not empty here, so
	// the division is defined.
	float const h = sum / float(m_auSelection.GetLength());
	for (uint32_t i : m_auSelection)
	{
		oCControlPoint& p = points[i];
		p.SetCenter(oCVec2(p.m_v2Center.m_fX, h));
		// The handles are brought to the same height, so the curve runs level through the point.
		// The out handle of a symmetric point is left to SetControl; a broken one is set by hand.
		p.SetControl(oCVec2(p.m_v2In.m_fX, h), true);
		if (!p.m_bSymmetric)
			p.m_v2Out.m_fY = h;
	}
	OnCurveChange();
}

void oCCurveEditionWindowCtrlPoint::OnToolBarFocus(oIUiCommand&)
{
	if (m_pCurve == nullptr || m_pCurve->m_aoPoints.IsEmpty())
		return;
	// An empty selection passes an empty buffer, just as Build does, and so gives the same view as
	// the first one for an unchanged curve.
	_DropStaleSelection();
	oCVec2 min, max;
	m_pCurve->FindExtremeValues(min, max, oCTBuffer<unsigned const>(m_auSelection.GetData(), m_auSelection.GetLength()));
	m_oCamera.ZoomBox(min, max);
}
