#pragma once
// The window in which a designer edits one curve: a command bar across the
// top and below it a curve area with a white plot, a labelled grid, the
// curve and a rubber band. oCCurveEditionWindow holds what does not depend
// on the curve type (layout, pan and zoom, the grid, the band, the
// "Selection" commands, the value editor and the change call);
// oCTCurveEditionWindow<T> adds the edited curve, and the control-point and
// float-ramp windows (oCurveEditionWindowCtrlPoint.h, oCurveEditionWindowRamp.h)
// supply picking, dragging, the point commands and the drawing:
//
//     oCCurveEditionWindowRamp* window = oNew<oCCurveEditionWindowRamp>();
//     container->AddChild(*window);
//     window->SetInitialCurve(&ramp);               // edited in place
//     *window->GetCurveChangeSlot() = oCUIWindow::oTValueHandler(this, &CPanel::OnCurve);
//     // the first Draw builds the bar and the curve area
//
// Navigation in the curve area: the middle button pans, the wheel zooms
// (0.1 a notch, both axes in proportion), Alt with the right button zooms
// both by the vertical drag, Ctrl+Shift with the right button zooms the
// axis dragged most. Every change is reported unvalidated through the
// change call. Main thread only.

#include <cstdint>

#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Editor/Curves/oUICurveDrawer.h"
#include "Ui/oUIWindow.h"

class oCUIScrollWindow;

// Screen corners of a rectangle [Units: px].
struct oSCurveRect
{
	int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
};

class oCCurveEditionWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCCurveEditionWindow, oCUIWindow, 285152903)
public:
	// The plot inside the curve area: room for the value labels on the
	// left and the abscissa labels below [Units: px].
	static constexpr int32_t c_iPlotLeft = 35, c_iPlotTop = 15, c_iPlotRight = 15, c_iPlotBottom = 20;
	// The value editor's size [Units: px].
	static constexpr int32_t c_iEditWidth = 100, c_iEditHeight = 20;

	// Unbuilt: the first Draw builds it. Client margins 0.
	oCCurveEditionWindow();
	~oCCurveEditionWindow() override;

	// The destroying call, then the command bar and its tool bar go.
	void OnDestroying() override;
	// Builds on the first call; the children draw themselves.
	void Draw(oCUiDrawer& drawer) override;

	// The bar's commands and tool bar, the curve area below it (the Null
	// layouter: children placed by hand), the plot, curve point (0, 0) at
	// its centre.
	virtual void Build();
	// The "Selection" commands: Remove, Select all, Align, Focus, Debug.
	virtual void BuildToolBar(oCUICommandBar& bar);
	// The window's frame, the white area, the grid, the curve, the band.
	virtual void OnCurvePaint(oCUIPaintEvent& event);
	// Pan and zoom; the derived windows call it first, then pick and drag.
	virtual void OnCurveMouseEvent(oCUIEvent& event);
	virtual void OnCurveSizeChanged(oCUISizeEvent& event);
	virtual void DrawCurve(oCUiDrawer&) {}
	virtual void OnToolBarRemove(oIUiCommand&) {}
	virtual void OnToolBarSelectAll(oIUiCommand&) {}
	virtual void OnToolBarAlign(oIUiCommand&) {}
	virtual void OnToolBarFocus(oIUiCommand&) {}
	virtual void OnToolBarDebug(oIUiCommand&) { m_bDebug = !m_bDebug; }
	virtual void OnToolBarDebugUpdate(oIUiCommand& command, bool) { command.SetToggled(m_bDebug); }
	// An unvalidated value event for this window through the change call.
	virtual void OnCurveChange();

	static bool IsAltPressed();
	static bool IsCtrlPressed();
	static bool IsShiftPressed();
	// The area and plot rectangles and the camera, from the curve area.
	void RecalculSize();
	// Closes an open value editor (delayed deletion).
	void DeleteEditBox();
	oTValueHandler* GetCurveChangeSlot() { return &m_oCurveChange; }

	// The grid's step and label format at a zoom.
	static float GetAxisStep(float zoom, char const*& format);

	oCUICurveCamera const& GetCamera() const { return m_oCamera; }
	oCUICurveCamera& GrabCamera() { return m_oCamera; }
	oCUIScrollWindow* GetCurveArea() const { return m_pCurveArea; }
	oCUIWindow* GetEditBox() const { return m_pEditBox; }
	oCUICommandBar& GrabCommandBar() { return m_oCommandBar; }
	oSCurveRect const& GetAreaRect() const { return m_oArea; }
	oSCurveRect const& GetPlotRect() const { return m_oPlot; }
	bool IsSelecting() const { return m_bSelecting; }
	bool IsDebug() const { return m_bDebug; }
	bool IsBuilt() const { return !m_bNeedsBuild; }

protected:
	// The value editor at the mouse, showing value; handler hears its
	// changes.
	void _OpenValueEditor(float value, oTValueHandler const& handler);
	// A validated change of the editor: its text as a number (atof), and
	// the editor queued for deletion. False for an unvalidated change
	// (the editor stays open).
	bool _TakeEditedValue(oCUIValueEvent const& event, float& value);
	void _DrawAxis(oCUiDrawer& drawer);
	void _DrawSelectRect(oCUiDrawer& drawer);
	// The mouse in curve space.
	oCVec2 _MouseInCurve() const { return oCVec2(m_oCamera.RampX(m_i2Mouse.m_iX), m_oCamera.RampY(m_i2Mouse.m_iY)); }
	oCVec2 _AnchorInCurve() const { return oCVec2(m_oCamera.RampX(m_i2Anchor.m_iX), m_oCamera.RampY(m_i2Anchor.m_iY)); }
	void _Capture(bool on);
	// Down, and not pressed in this update.
	static bool _IsHeld(oCUISingleMouseBtnStatus const& b) { return b.m_bDown && !b.m_bPressed; }

	bool m_bSelecting = false;
	bool m_bDebug = false;
	oCInt2 m_i2Anchor{0, 0}; // last press or applied drag step, relative to the curve area
	oCInt2 m_i2Mouse{0, 0};  // latest mouse position, relative to the curve area
	oCUICurveCamera m_oCamera;
	oSCurveRect m_oArea; // the curve area's client rectangle
	oSCurveRect m_oPlot; // the area less the plot's margins
	oCUIWindow* m_pEditBox = nullptr;
	oTValueHandler m_oCurveChange;
	oCUIScrollWindow* m_pCurveArea = nullptr;
	oCUICommandBar m_oCommandBar;
	oCUIWindow* m_pToolBar = nullptr;
	bool m_bNeedsBuild = true;
};

// The edited curve: not owned, changed in place.
template <class T>
class oCTCurveEditionWindow : public oCCurveEditionWindow
{
public:
	virtual void SetInitialCurve(T* curve) { m_pCurve = curve; }
	T* GetCurve() const { return m_pCurve; }

protected:
	T* m_pCurve = nullptr;
};
