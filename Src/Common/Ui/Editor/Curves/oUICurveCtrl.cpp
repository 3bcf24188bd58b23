/*
 * Previews a curve and lets the user edit that same copy in a docked window. The first press calls
 * AttachCurveWindow, which builds a container and an edition window, has _AttachCurveWindow dock
 * and wire them, then hands over a pointer to m_oDisplayed. Edits come back through OnCurveChange
 * and leave as the control's own event. m_pEditionWindow and m_pContainer are set and cleared
 * together, whether the container or the control is destroyed first.
 */
#include "Ui/Editor/Curves/oUICurveCtrl.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oEditorControl.h"
#include "Render/2d/oFont.h"
#include "Ui/Docking/oUIDockTabWindow.h"
#include "Ui/Editor/Curves/oCurveEditionWindowCtrlPoint.h"
#include "Ui/Editor/Curves/oCurveEditionWindowRamp.h"
#include "Ui/oUIDrawer.h"

void oCUICurveCtrl::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUICurveCtrl)
void oCUICurveCtrlRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUICurveCtrlRamp)
void oCUICurveCtrlPoints::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUICurveCtrlPoints)

namespace
{
	// Stays empty when there is no editor control. Both callers test the length: one falls back to
	// c_sCurveWndId, the other stops.
	oCTString<char> oLastDockId()
	{
		oCTString<char> id;
		if (oCUiEditorControl* editor = oCUiEditorControl::Get())
			editor->GetPrefValue(c_sCurvePrefWindowLastDock, id);
		return id;
	}
} // namespace

oCUICurveCtrl::oCUICurveCtrl()
{
	SetClientMargin(oCUIMargin(0, 0, 0, 0));
	SetAttachMargin(oCUIMargin(1, 1, 1, 1));
	oCFont const* font = GetFont();
	SetMinInternalClientSize(oCInt2(0, font != nullptr ? int32_t(font->GetLineHeight()) : 0));
}

oCUICurveCtrl::~oCUICurveCtrl() = default;

void oCUICurveCtrl::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindow::OnMouseEvent(event);
	// Tested after the inherited handling, so a control that is being destroyed by then opens no
	// window.
	if (IsDestroying() || IsDestroyed() || !m_bEditable)
		return;
	if (!event.m_oStatus.m_oLeft.m_bPressed && !event.m_oStatus.m_oRight.m_bPressed)
		return;
	if (!IsEnabledRecursive())
		return;
	if (m_pEditionWindow == nullptr)
	{
		AttachCurveWindow();
		return;
	}
	oCTString<char> const last = oLastDockId();
	if (last.GetLength() == 0)
		return;
	if (oCUIDockTabWindow* dock = oCUIDockTabWindowMgr::Grab().FindDockById(last); dock != nullptr && m_pContainer != nullptr)
		dock->HideAllBut(m_pContainer);
}

void oCUICurveCtrl::_AttachCurveWindow(oCUIWindow& container, oCCurveEditionWindow& window)
{
	m_pEditionWindow = &window;
	m_pContainer = &container;
	// Needs the window to be a child of the container already, which is why both AttachCurveWindow
	// overrides call AddChild first.
	window.FitToParent(true, 0);
	container.SetIdentifier(c_sCurveWndId);
	container.SetTitle(c_sCurveDefaultEditionWndTitle);
	container.m_oDestroyHandler = oTEventHandler(this, &oCUICurveCtrl::OnCurveWindowDestroyed);
	oCTString<char> dockId = oLastDockId();
	if (dockId.GetLength() == 0)
		dockId = c_sCurveWndId;
	// A newly made floating dock takes the identifier c_sCurveWndId, so a later opening with no
	// remembered dock can find it by that name.
	if (oCUIDockTabWindow* dock = oCUIDockTabWindowMgr::Grab().FindDockById(dockId))
		dock->AddTab(container, true);
	else if (oCUIDockTabWindow* floating = oCUIDockTabWindow::CreateFloatingDockFor(container, oCUInt2(800, 600)))
		floating->SetIdentifier(c_sCurveWndId);
	// Fitted again because docking may have given the container another size.
	window.FitToParent(true, 0);
	*window.GetCurveChangeSlot() = oTValueHandler(this, &oCUICurveCtrl::OnCurveChange);
}

void oCUICurveCtrl::OnCurveChange(oCUIValueEvent& event)
{
	// A new event names this control as its source; only m_bValidated is carried over from the
	// window's event.
	oCUIValueEvent mine(this, event.m_bValidated);
	OnValueChanged(mine);
}

void oCUICurveCtrl::OnCurveWindowDestroyed(oCUIEvent&)
{
	if (oCUiEditorControl* editor = oCUiEditorControl::Get())
	{
		editor->ResetObjectToInitPos();
		// The dock is looked up through m_pContainer, so this must come before the pointers are
		// cleared.
		if (m_pContainer != nullptr)
			if (oCUIDockTabWindow* dock = oCUIDockTabWindowMgr::Grab().FindDockOf(*m_pContainer))
				editor->SetPrefValue(c_sCurvePrefWindowLastDock, dock->GetIdentifier());
	}
	// Null again, so the next press builds a new window.
	m_pEditionWindow = nullptr;
	m_pContainer = nullptr;
}

void oCUICurveCtrl::OnDestroying()
{
	oCUIWindow::OnDestroying();
	// Kept in a local because the members are cleared before the container is destroyed. With its
	// destroy handler removed, closing this way does not store the last dock.
	oCUIWindow* container = m_pContainer;
	if (container == nullptr)
		return;
	// The window edits this control's copy: it must not outlive it.
	container->m_oDestroyHandler.Clear();
	// Stops a late edit from calling a control that is going away.
	if (m_pEditionWindow != nullptr)
		m_pEditionWindow->GetCurveChangeSlot()->Clear();
	m_pEditionWindow = nullptr;
	m_pContainer = nullptr;
	if (!container->IsDestroyed() && !container->IsDestroying())
		container->DestroyAndDelayDelete();
}

oCUICurveCamera oCUICurveCtrl::_PreviewCamera(oCUiDrawer& drawer) const
{
	oCUICurveCamera camera;
	camera.SetSize(GetClientSize());
	camera.m_i2Origin = drawer.GetClientOrigin();
	// Needed because m_i2Origin was written directly: the Screen functions read the origin only
	// through m_i2Global.
	camera.RecalcGlobalPosition();
	return camera;
}

// --- the two kinds ----------------------------------------------------------------------------

void oCUICurveCtrlRamp::Draw(oCUiDrawer& drawer)
{
	oCUICurveCamera camera = _PreviewCamera(drawer);
	// ZoomBox uses only the sum and the absolute difference of the corners, so their order does
	// not matter.
	camera.ZoomBox(oCVec2(0.f, 1.f), oCVec2(1.f, 0.f));
	drawer.Draw2DRect(oCVec2(drawer.GetClientOrigin()), oCVec2(GetClientSize()), oColors::White);
	oCUICurveDrawer::DrawCurve(m_oDisplayed, oCUICurveDrawerCtx(drawer, camera, false, false), oCTVector<float>());
}

void oCUICurveCtrlRamp::AttachCurveWindow()
{
	oCUIWindow* container = oNew<oCUILayoutWindow>();
	oCCurveEditionWindowRamp* window = oNew<oCCurveEditionWindowRamp>();
	container->AddChild(*window);
	_AttachCurveWindow(*container, *window);
	// The window works on the member itself, not on a copy, so the preview draws the edited data
	// and the window has to close with the control.
	window->SetInitialCurve(&m_oDisplayed);
}

void oCUICurveCtrlPoints::SetDisplayed(oCControlPointCurve const& curve)
{
	m_oDisplayed = curve;
	// DrawCurve draws m_av2Polyline rather than the points, so the samples have to follow the new
	// curve.
	m_oDisplayed.DiscretiseCurveGraphic();
}

void oCUICurveCtrlPoints::Draw(oCUiDrawer& drawer)
{
	oCUICurveCamera camera = _PreviewCamera(drawer);
	oCVec2 min, max;
	m_oDisplayed.FindExtremeValues(min, max, oCTBuffer<unsigned const>());
	// A flat curve has equal heights here; ZoomBox bounds the zoom instead of dividing by zero.
	camera.ZoomBox(min, max);
	drawer.Draw2DRect(oCVec2(drawer.GetClientOrigin()), oCVec2(GetClientSize()), oColors::White);
	oCUICurveDrawer::DrawCurve(m_oDisplayed, oCUICurveDrawerCtx(drawer, camera, false, false), oCTVector<uint32_t>());
}

void oCUICurveCtrlPoints::AttachCurveWindow()
{
	oCUIWindow* container = oNew<oCUILayoutWindow>();
	oCCurveEditionWindowCtrlPoint* window = oNew<oCCurveEditionWindowCtrlPoint>();
	container->AddChild(*window);
	_AttachCurveWindow(*container, *window);
	window->SetInitialCurve(&m_oDisplayed);
}
