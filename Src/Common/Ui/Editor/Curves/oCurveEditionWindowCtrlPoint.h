#pragma once
// The edition window of a control-point curve: points picked within four
// pixels (centre before incoming before outgoing handle), a selection grown
// with Ctrl or Shift or by a rubber band, the selected centres dragged
// (Ctrl locks heights, Shift abscissas; inner points stay 0.001 inside the
// range, and with x ordering a point passing a neighbour is re-inserted in
// order), a selected point's handle dragged, a point inserted by a double
// click inside the range, a height typed in after a double click on a
// centre; the "Modes", "Presets" and "Config" commands beside the inherited
// "Selection" ones. Every change resamples the curve, then is reported.
// Main thread only.

#include "Math/Curves/oControlPointCurve.h"
#include "Ui/Editor/Curves/oCurveEditionWindow.h"

class oCCurveEditionWindowCtrlPoint : public oCTCurveEditionWindow<oCControlPointCurve>
{
	oREFLECTED_VIRTUAL_CLASS(oCCurveEditionWindowCtrlPoint, oCCurveEditionWindow, 286210297)
public:
	// How far inside the abscissa range a dragged inner point stays
	// [Units: curve x].
	static constexpr float c_fInnerMargin = 0.001f;
	// Pick distance [Units: px].
	static constexpr float c_fPickPixels = 4.f;

	oCCurveEditionWindowCtrlPoint() = default;
	~oCCurveEditionWindowCtrlPoint() override = default;

	// The inherited build, then the whole curve framed.
	void Build() override;
	void BuildToolBar(oCUICommandBar& bar) override;
	void OnCurveMouseEvent(oCUIEvent& event) override;
	void DrawCurve(oCUiDrawer& drawer) override;
	void OnToolBarRemove(oIUiCommand&) override;
	void OnToolBarSelectAll(oIUiCommand&) override;
	void OnToolBarAlign(oIUiCommand&) override;
	void OnToolBarFocus(oIUiCommand&) override;
	// Resamples (when there are points), then the inherited notification.
	void OnCurveChange() override;
	// Also brings the drawn samples up to date.
	void SetInitialCurve(oCControlPointCurve* curve) override;

	void OnEditedChange(oCUIValueEvent& event);
	void OnDiscretStepChange(oCUIValueEvent& event);
	void OnManual(oIUiCommand&);
	void OnLinear(oIUiCommand&);
	void OnConstant(oIUiCommand&);
	void OnBreak(oIUiCommand&);
	void OnAlignControl(oIUiCommand&);
	void OnLoop(oIUiCommand&);
	void OnLoopUpdate(oIUiCommand& command, bool);
	void OnLinearTopCurve(oIUiCommand&);
	void OnLinearCurve(oIUiCommand&);
	void OnLinearInvCurve(oIUiCommand&);
	void OnParableCurve(oIUiCommand&);
	void OnParableInvCurve(oIUiCommand&);
	void OnSCurve(oIUiCommand&);
	void OnSInvCurve(oIUiCommand&);
	void OnDiscretStep(oIUiCommand&);

	oCTVector<uint32_t> const& GetSelection() const { return m_auSelection; }
	void _SetSelection(oCTVector<uint32_t> const& selection) { m_auSelection = selection; }
	int32_t GetGrabbedHandlePoint() const { return m_iGrabbedHandlePoint; }

private:
	void _MoveSelectedCentres(oCVec2 const& mouse);
	void _MoveGrabbedHandle(oCVec2 const& mouse);
	void _SelectInBand();
	void _Preset(void (*preset)(oCControlPointCurve&));
	// Indices past the point count (the curve changed behind the window)
	// are dropped before any command reads them.
	void _DropStaleSelection();

	int32_t m_iGrabbedHandlePoint = -1;
	bool m_bGrabbedHandleIn = false;
	oCTVector<uint32_t> m_auSelection;
};
