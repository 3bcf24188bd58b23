/*
 * Keeps one colour, draws it as a swatch and, on a click, shows a modal pick window whose changes
 * flow back through two handlers. The control points at the window and the window's handlers point
 * at the control, so whichever goes first must cut the link: DetachPickWindow from this side,
 * OnPickWindowDestroyed from the other.
 */
#include "Ui/Editor/Colour/oUIColorCtrl.h"

#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIColorCtrl::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIColorCtrl)

oCUIColorCtrl::oCUIColorCtrl()
{
	SetAttachMargin(oCUIMargin(1, 1, 1, 1));
	SetClientMargin(oCUIMargin(0, 0, 0, 0));
	oCFont const* font = GetFont();
	SetMinInternalClientSize(oCInt2(0, font != nullptr ? int32_t(font->GetLineHeight()) : 0));
}

void oCUIColorCtrl::SetDisplayedColorAndNotify(oCColor const& colour, bool validated)
{
	oCColor const c = oUISanitizeColor(colour);
	// Sanitising first turns NaN into 0, so an equal colour does compare equal here. A validated
	// call is raised even when nothing changed.
	if (!validated && c.m_fR == m_oDisplayed.m_fR && c.m_fG == m_oDisplayed.m_fG && c.m_fB == m_oDisplayed.m_fB &&
		c.m_fA == m_oDisplayed.m_fA)
		return;
	m_oDisplayed = c;
	oCUIValueEvent event(this, validated);
	OnValueChanged(event);
}

void oCUIColorCtrl::AttachPickWindow(oCColorPickWindow& window)
{
	window.SetInitialColor(m_oDisplayed);
	window.m_oColorPicked = oTValueHandler(this, &oCUIColorCtrl::OnColorPicked);
	window.m_oDestroyHandler = oTEventHandler(this, &oCUIColorCtrl::OnPickWindowDestroyed);
	window.SetTag(m_pPickTag);
	m_pPickWindow = &window;
}

void oCUIColorCtrl::DetachPickWindow()
{
	if (m_pPickWindow == nullptr)
		return;
	// Both handlers are bound to this control, so they are cleared before the pointer to the
	// window is dropped.
	m_pPickWindow->m_oColorPicked.Clear();
	m_pPickWindow->m_oDestroyHandler.Clear();
	m_pPickWindow = nullptr;
}

void oCUIColorCtrl::SetPickWindowTag(void const* tag)
{
	m_pPickTag = tag;
	if (m_pPickWindow != nullptr)
		m_pPickWindow->SetTag(tag);
}

void oCUIColorCtrl::Draw(oCUiDrawer& drawer)
{
	oUIDrawColorSwatch(drawer, drawer.GetClientOrigin(), GetClientSize(), m_oDisplayed, IsEnabledRecursive() && IsModalEnabledRecursive());
}

void oCUIColorCtrl::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindow::OnMouseEvent(event);
	// Destruction is tested after the base handler has run, so a control that is going away opens
	// no window.
	if (IsDestroying() || IsDestroyed() || !m_bClickOpens || m_pPickWindow != nullptr)
		return;
	if (!event.m_oStatus.m_oLeft.m_bPressed && !event.m_oStatus.m_oRight.m_bPressed)
		return;
	oCUIWindowMgr* mgr = GetMgr();
	if (!IsEnabledRecursive() || !IsModalEnabledRecursive() || mgr == nullptr)
		return;
	oCColorPickWindow* window = oNew<oCColorPickWindow>();
	AttachPickWindow(*window);
	mgr->_ShowModalWindow(*window, false, true, GetDesktop());
}

void oCUIColorCtrl::OnDestroying()
{
	oCUIWindow::OnDestroying();
	if (oCColorPickWindow* window = m_pPickWindow)
	{
		// Detaching first keeps the window's destroy handler from calling back into this control.
		// The local copy is needed because the detach nulls the member.
		DetachPickWindow();
		if (!window->IsDestroyed())
			window->DestroyAndDelayDelete();
	}
}

void oCUIColorCtrl::OnColorPicked(oCUIValueEvent& event)
{
	if (m_pPickWindow != nullptr)
		SetDisplayedColorAndNotify(m_pPickWindow->GetFinalCurrentColor(), event.m_bValidated);
}

void oCUIColorCtrl::OnPickWindowDestroyed(oCUIEvent&) { m_pPickWindow = nullptr; }
