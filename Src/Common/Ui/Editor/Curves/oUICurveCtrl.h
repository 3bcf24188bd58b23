#pragma once
// The curve controls of editor panels: a small preview of the control's own
// copy of a curve that, when clicked, opens a curve edition window on that
// copy in a dock tab and relays every edit as the control's own value
// change. oCUICurveCtrlRamp previews a float ramp on the unit square and
// opens a float-ramp window; oCUICurveCtrlPoints previews a control-point
// curve framed on its extent and opens a control-point window:
//
//     oCUICurveCtrlRamp* ctrl = oNew<oCUICurveCtrlRamp>();
//     panel->AddChild(*ctrl);
//     ctrl->SetDisplayed(settings.m_oAlphaOverLife);
//     ctrl->m_oValueHandler = oCUIWindow::oTValueHandler(this, &CPanel::OnCurve);
//     // OnCurve reads ctrl->GetDisplayed()
//
// The window opens in the dock the editor host last closed one in (the
// preference "CurveWindow.LastDock"), else in the dock "ED.CURVE", else in
// a floating 800 x 600 dock. At most one window is open per control; later
// clicks bring it forward; destroying the control closes it. Main thread only.

#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Ui/Editor/Curves/oCurveEditionWindow.h"

class oCUIDockTabWindow;

inline constexpr oCTStrLiteral<char> c_sCurveWndId{"ED.CURVE"};
inline constexpr oCTStrLiteral<char> c_sCurveDefaultEditionWndTitle{"Curve"};
inline constexpr oCTStrLiteral<char> c_sCurvePrefWindowLastDock{"CurveWindow.LastDock"};

class oCUICurveCtrl : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUICurveCtrl, oCUIWindow, 285152926)
public:
	// Client margins 0, outer margins 1, a font line high.
	oCUICurveCtrl();
	~oCUICurveCtrl() override;

	// A left or right press on the enabled, editable control opens the
	// window, or shows it in the last dock when it is open.
	void OnMouseEvent(oCUIEvent& event) override;
	void OnDestroying() override;
	// The edition window's change call: raised as the control's value change.
	void OnCurveChange(oCUIValueEvent& event);
	// The container's destroying call: the dock it was in is remembered.
	void OnCurveWindowDestroyed(oCUIEvent& event);
	virtual void AttachCurveWindow() {}

	oCCurveEditionWindow* GetEditionWindow() const { return m_pEditionWindow; }
	oCUIWindow* GetContainer() const { return m_pContainer; }

	bool m_bEditable = true;

protected:
	// Records the window, puts its container in a dock and wires its calls.
	void _AttachCurveWindow(oCUIWindow& container, oCCurveEditionWindow& window);
	// The camera of a preview over the client rectangle.
	oCUICurveCamera _PreviewCamera(oCUiDrawer& drawer) const;

	oCCurveEditionWindow* m_pEditionWindow = nullptr;
	oCUIWindow* m_pContainer = nullptr;
};

template <class T>
class oCTUICurveCtrl : public oCUICurveCtrl
{
public:
	virtual void SetDisplayed(T const& curve) { m_oDisplayed = curve; }
	T const& GetDisplayed() const { return m_oDisplayed; }
	T& GrabDisplayed() { return m_oDisplayed; }

protected:
	T m_oDisplayed;
};

class oCUICurveCtrlRamp : public oCTUICurveCtrl<oCFloatRamp>
{
	oREFLECTED_VIRTUAL_CLASS(oCUICurveCtrlRamp, oCUICurveCtrl, 286194401)
public:
	// The unit square fills the client rectangle.
	void Draw(oCUiDrawer& drawer) override;
	void AttachCurveWindow() override;
};

class oCUICurveCtrlPoints : public oCTUICurveCtrl<oCControlPointCurve>
{
	oREFLECTED_VIRTUAL_CLASS(oCUICurveCtrlPoints, oCUICurveCtrl, 286210649)
public:
	// The curve's extent fills the client rectangle.
	void Draw(oCUiDrawer& drawer) override;
	void AttachCurveWindow() override;
	// Also brings the drawn samples up to date.
	void SetDisplayed(oCControlPointCurve const& curve) override;
};
