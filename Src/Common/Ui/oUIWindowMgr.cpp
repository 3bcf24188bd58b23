/*
 * Keeps the state that UI windows share: desktops, focus, mouse capture, tooltip, modal stack,
 * drag and deletion queue. Each frame CallWindowUpdates frees the queued windows and then signals
 * the desktops; mouse input goes to the capture window or down a desktop's tree, and keys climb
 * from the focused window through its parents. Windows are held by plain pointers, so
 * OnWindowDestroyed must run when one goes away, to clear them. DelayDeleteWindow lets a window be
 * dropped from inside its own handlers, since the freeing waits for a later pass.
 */
#include "Ui/oUIWindowMgr.h"

#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderWindow.h"
#include "Resource/oResourceRef.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindow.h"

namespace
{
	void oRemovePointer(oCTVector<oCUIWindow*>& list, oCUIWindow const* window)
	{
		// Backwards, so that a removal does not shift entries still to be checked.
		for (unsigned i = list.GetLength(); i-- > 0;)
			if (list[i] == window)
				list.Remove(i);
	}
} // namespace

oCUIWindowMgr::oCUIWindowMgr() : m_pSkin(oNew<oCUISkiningInfo>()) {}

// The order matters: tooltip and desktops go while the manager's lists still work, their
// destruction may queue more windows for the second _DeleteQueuedWindows, and the skin goes after
// the windows.
oCUIWindowMgr::~oCUIWindowMgr()
{
	_DeleteQueuedWindows();
	if (oCUIWindow* tooltip = m_pToolTip)
	{
		m_pToolTip = m_pToolTipOwner = nullptr;
		tooltip->DestroyAndDelete();
	}
	// Desktops leave the list before they go, so their windows' destruction
	// finds a consistent manager.
	while (!m_apDesktops.IsEmpty())
	{
		oCUIDesktop* const desktop = m_apDesktops.GetLast();
		m_apDesktops.RemoveLast();
		desktop->DestroyAndDelete();
	}
	_DeleteQueuedWindows();
	m_apModals.Clear();
	m_apScriptCreated.Clear();
	m_pFocus = m_pMouseCapture = nullptr;
	oDelete(m_pSkin);
	m_pSkin = nullptr;
}

// --- desktops ---------------------------------------------------------------------------

oCUIDesktop* oCUIWindowMgr::_AddDesktop(oIRenderWindow* renderWindow, oCTStr<char> const& title)
{
	oCUIDesktop* desktop = oNew<oCUIDesktop>();
	desktop->SetTitle(title);
	desktop->_SetRenderWindow(renderWindow);
	m_apDesktops.AddCopy(desktop);
	return desktop;
}

void oCUIWindowMgr::_RemoveDesktop(oCUIDesktop& desktop)
{
	unsigned index = 0;
	if (!m_apDesktops.Find(&desktop, &index))
		return;
	// Out of the list first, so that m_apDesktops[0] below is a desktop that stays.
	m_apDesktops.Remove(index);
	for (unsigned i = m_apModals.GetLength(); i-- > 0;)
		if (i < m_apModals.GetLength() && m_apModals[i]->GetDesktop() == &desktop)
			HideModalWindow(*m_apModals[i]);
	// Left in place, the tooltip window would go down with the desktop's tree. With no desktop
	// left there is nowhere to move it.
	if (m_pToolTip != nullptr && m_pToolTip->GetDesktop() == &desktop && !m_apDesktops.IsEmpty())
		m_apDesktops[0]->AddChild(*m_pToolTip);
	DelayDeleteWindow(desktop);
}

oCUIDesktop* oCUIWindowMgr::GetFocusedDesktop() const
{
	if (m_pFocus != nullptr && m_pFocus->GetDesktop() != nullptr)
		return m_pFocus->GetDesktop();
	return GetDesktop(0);
}

void oCUIWindowMgr::_LoadFonts()
{
	m_pSkin->SetUiTexture(
		oCTexture::Request(oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("UI.png")), oCRscRequest(oCTexture::RqUi)));
	m_pSkin->SetFont(oCFont::Request(oCResourceRef(g_DefaultArchiveId, g_DefaultResourceId), oCRscRequest(oCRscRequest::Default)));
	// Made once: a later call requests texture and font again but keeps the tooltip window.
	if (oCUIDesktop* first = GetDesktop(0); first != nullptr && m_pToolTip == nullptr)
	{
		oCUILabel* tooltip = first->AddLabel(oCTStr<char>(), true);
		tooltip->SetFadeTime(0.1f);
		tooltip->SetAlphaWhenVisible(1.0f);
		tooltip->HideRightNow();
		tooltip->SetMouseTarget(false);
		tooltip->SetAttachMargin(oCUIMargin(10, 10, 10, 10));
		tooltip->SetClientMargin(oCUIMargin(4, 2, 4, 2));
		_SetToolTipWindow(tooltip);
	}
	m_pToolTipOwner = nullptr;
	m_bReady = true;
}

void oCUIWindowMgr::FreeModuleResources()
{
	m_pSkin->Clear();
	_DeleteQueuedWindows();
}

// --- focus and capture ----------------------------------------------------------------------

void oCUIWindowMgr::SetFocus(oCUIWindow* window)
{
	if (window == m_pFocus)
		return;
	oCUIWindow* const previous = m_pFocus;
	// Set before the handlers run, so GetFocus() in OnFocusLost gives the successor. If that
	// handler destroys the successor, OnWindowDestroyed clears m_pFocus and OnFocus is skipped.
	m_pFocus = window;
	if (previous != nullptr)
		previous->OnFocusLost(window);
	// The loser's handler may have moved the focus again.
	if (m_pFocus != nullptr)
		m_pFocus->OnFocus();
}

void oCUIWindowMgr::_SetRenderWindowCapture(oCUIWindow* window, bool on)
{
	oCUIDesktop* const desktop = window != nullptr ? window->GetDesktop() : nullptr;
	if (desktop == nullptr)
		return;
	oIRenderWindowMgr* const windows = GrabSingleRenderWindowMgr();
	// The render window found by the render window manager comes first, the desktop's own is the
	// fallback.
	oIRenderWindow* renderWindow = windows != nullptr ? windows->FindRenderWindowFromDesktop(*desktop) : nullptr;
	if (renderWindow == nullptr)
		renderWindow = desktop->GetRenderWindow();
	if (renderWindow != nullptr)
		renderWindow->SetCaptureMouse(on);
}

void oCUIWindowMgr::SetStealMouseWindow(oCUIWindow* window)
{
	if (window == m_pMouseCapture)
		return;
	// Release comes before capture: with both windows on one render window, the other order would
	// leave its capture off.
	_SetRenderWindowCapture(m_pMouseCapture, false);
	_SetRenderWindowCapture(window, true);
	m_pMouseCapture = window;
}

// --- tooltip -----------------------------------------------------------------------------------

void oCUIWindowMgr::_SetToolTipWindow(oCUIWindow* window)
{
	if (window == m_pToolTip)
		return;
	if (oCUIWindow* previous = m_pToolTip)
	{
		// Cleared before the destruction, so that OnWindowDestroyed finds no tooltip to move or
		// hide.
		m_pToolTip = m_pToolTipOwner = nullptr;
		previous->DestroyAndDelete();
	}
	m_pToolTip = window;
}

oCUIWindow* oCUIWindowMgr::GetToolTipWnd(oCUIDesktop& desktop)
{
	if (m_pToolTip != nullptr && m_pToolTip->GetDesktop() != &desktop)
		desktop.AddChild(*m_pToolTip);
	return m_pToolTip;
}

void oCUIWindowMgr::HideToolTip()
{
	m_pToolTipOwner = nullptr;
	if (m_pToolTip != nullptr)
		m_pToolTip->HideRightNow();
}

// --- modal windows -----------------------------------------------------------------------------

void oCUIWindowMgr::_ShowModalWindow(oCUIWindow& window, bool center, bool atMouse, oCUIDesktop* desktop)
{
	if (desktop == nullptr)
		desktop = GetFocusedDesktop();
	HideToolTip();
	// Shown again: it moves to the top of the stack.
	if (window.IsModal())
		oRemovePointer(m_apModals, &window);
	m_apModals.AddCopy(&window);
	// The window may already be a child of the desktop, so all children are disabled first and it
	// is enabled again after. Older modal windows there are disabled the same way.
	if (desktop != nullptr)
		for (oCUIWindow* child : desktop->GetChildren())
			child->_SetModalDisabled(true);
	window._SetModalDisabled(false);
	window._SetModal(true);
	if (desktop != nullptr && window.GetParent() != desktop)
		desktop->AddChild(window);
	window._SetVisible(true, false);
	if (desktop != nullptr && center)
		window.MoveToCenter();
	else if (desktop != nullptr && atMouse)
	{
		oCVec2 const& mouse = desktop->GetMousePosState().m_v2Position;
		window.SetPosition(int32_t(mouse.m_fX), int32_t(mouse.m_fY));
		window.EnsureFitsInParent(false);
	}
	SetFocus(&window);
}

void oCUIWindowMgr::HideModalWindow(oCUIWindow& window)
{
	if (!window.IsModal())
		return;
	window._SetVisible(false, false);
	// The flag goes before RemoveChild, so that a nested call for this window returns at the top.
	// The desktop is also read before the removal, while the window still has one.
	window._SetModal(false);
	oCUIDesktop* const desktop = window.GetDesktop();
	if (window.GetParent() != nullptr)
		window.GetParent()->RemoveChild(window);
	oRemovePointer(m_apModals, &window);
	// Only the new top window is enabled; the desktop's other children stay disabled until the
	// stack is empty.
	if (!m_apModals.IsEmpty())
		m_apModals.GetLast()->_SetModalDisabled(false);
	else if (desktop != nullptr)
		for (oCUIWindow* child : desktop->GetChildren())
			child->_SetModalDisabled(false);
}

void oCUIWindowMgr::DoHideModalWindowOnClick(oCUIEvent&)
{
	if (oCUIWindow* top = GetTopModal())
		HideModalWindow(*top);
}

// Queued and not freed at once, because the click can come from a button inside the window, which
// must outlive its own handler. The top of the stack is taken, whichever button called.
void oCUIWindowMgr::DoDestroyModalWindowOnClick(oCUIEvent&)
{
	if (oCUIWindow* top = GetTopModal())
		DelayDeleteWindow(*top);
}

oCUIWindow* oCUIWindowMgr::ShowMessageBox(oCTStr<char> const& text)
{
	oCUIDesktop* desktop = GetDesktop(0);
	if (desktop == nullptr)
		return nullptr;
	oCUIWindow* box = desktop->AddLayoutWindow(*oIUILayouter::VertMini);
	box->SetFadeTime(0.25f);
	oCUIMargin const margin(10, 10, 10, 10);
	if (oCUILabel* label = box->AddLabel(text, false))
		label->SetAttachMargin(margin);
	if (oCUIButton* ok = box->AddButton(oCTStrLiteral<char>("Ok")))
	{
		ok->SetAttachMargin(margin);
		// After the click the next delete pass frees the box, so a pointer kept by the caller is
		// good only until then.
		ok->m_oClickHandler = oCUIWindow::oTEventHandler(this, &oCUIWindowMgr::DoDestroyModalWindowOnClick);
	}
	_ShowModalWindow(*box, true, false, desktop);
	return box;
}

// --- deletion and script-created windows ------------------------------------------------------------

void oCUIWindowMgr::DelayDeleteWindow(oCUIWindow& window)
{
	// Queued once: a second request would free it twice.
	if (window._GetDeleteQueueIndex() != oCUIWindow::c_uNotQueued)
		return;
	// The length before the add is the slot the window gets: with 3 entries queued it is 3. The
	// index lets _OnQueuedWindowFreed clear that slot without a search.
	window._SetDeleteQueueIndex(m_apToDelete.GetLength());
	m_apToDelete.AddCopy(&window);
}

bool oCUIWindowMgr::IsDelayDeleteWindow(oCUIWindow const& window) const
{
	return window._GetDeleteQueueIndex() != oCUIWindow::c_uNotQueued;
}

void oCUIWindowMgr::_OnQueuedWindowFreed(oCUIWindow& window)
{
	unsigned const index = window._GetDeleteQueueIndex();
	// The slot is set to null and not removed, because a removal would upset the indices stored in
	// other windows and the loop of a running pass.
	if (index < m_apToDelete.GetLength() && m_apToDelete[index] == &window)
		m_apToDelete[index] = nullptr;
	window._SetDeleteQueueIndex(oCUIWindow::c_uNotQueued);
}

void oCUIWindowMgr::_DeleteQueuedWindows()
{
	// A pass started from inside a destruction returns; the outer loop reads the length each time
	// and reaches the new entries.
	if (m_bDeleting)
		return;
	m_bDeleting = true;
	// Destroying a window may queue more (its tooltip, windows its handlers
	// drop): they go in this pass. A queued window freed meanwhile by its
	// parent's destruction has left the queue (a null entry).
	for (unsigned i = 0; i < m_apToDelete.GetLength(); ++i)
	{
		oCUIWindow* const window = m_apToDelete[i];
		if (window == nullptr)
			continue;
		if (window->IsModal())
			HideModalWindow(*window);
		if (!window->IsDestroyed())
			window->Destroy();
		// The slot stays filled until Destroy is over, so a request to queue the window again is
		// ignored. It is cleared before oDelete, so that the window no longer counts as queued
		// while it is freed.
		m_apToDelete[i] = nullptr;
		window->_SetDeleteQueueIndex(oCUIWindow::c_uNotQueued);
		oDelete(window);
	}
	m_apToDelete.Clear();
	m_bDeleting = false;
}

void oCUIWindowMgr::_RegisterScriptCreatedWindow(oCUIWindow& window)
{
	if (window._IsScriptCreated())
		return;
	window._SetScriptCreated(true);
	m_apScriptCreated.AddCopy(&window);
}

bool oCUIWindowMgr::_IsScriptCreatedWindow(oCUIWindow const& window) const { return window._IsScriptCreated(); }

void oCUIWindowMgr::DeleteScriptCreatedWindows()
{
	// Windows leave this list in OnWindowDestroyed, not here; queueing does not change it during
	// the loop.
	for (oCUIWindow* window : m_apScriptCreated)
		DelayDeleteWindow(*window);
}

void oCUIWindowMgr::OnWindowDestroyed(oCUIWindow& window)
{
	oCUIDesktop* const first = GetDesktop(0);
	// Moves the shared tooltip out of a tree that is going away. Desktop 0 is the target, so its
	// own destruction cannot move it there.
	if (m_pToolTip != nullptr && window.IsAncestorOf(*m_pToolTip) && first != nullptr && &window != first)
		first->AddChild(*m_pToolTip);
	if (m_pFocus == &window)
		m_pFocus = nullptr;
	// Through the setter and not by assignment, so that the render window's mouse capture is
	// released too.
	if (m_pMouseCapture == &window)
		SetStealMouseWindow(nullptr);
	if (m_pKeyEventTarget == &window)
		m_pKeyEventTarget = nullptr;
	// Done before the owner check, so that HideToolTip does not call into the window being
	// destroyed.
	if (m_pToolTip == &window)
		m_pToolTip = m_pToolTipOwner = nullptr;
	if (m_pToolTipOwner == &window)
		HideToolTip();
	if (window._IsScriptCreated())
	{
		window._SetScriptCreated(false);
		oRemovePointer(m_apScriptCreated, &window);
	}
	if (window.IsModal())
		HideModalWindow(window);
	if (m_pDragCandidate == &window)
		m_pDragCandidate = nullptr;
	if (m_pMouseOverThisFrame == &window)
		m_pMouseOverThisFrame = nullptr;
	if (m_pFocusByClickThisFrame == &window)
		m_pFocusByClickThisFrame = nullptr;
	// A desktop destroyed without _RemoveDesktop leaves the list too.
	if (window.GetDesktop() == &window)
		m_apDesktops.FindAndRemove(static_cast<oCUIDesktop*>(&window));
}

void oCUIWindowMgr::_OnWindowLeavesDesktop(oCUIWindow& window)
{
	if (m_pMouseCapture == &window)
		SetStealMouseWindow(nullptr);
}

// --- the frame -----------------------------------------------------------------------------------

void oCUIWindowMgr::CallWindowUpdates(oSTime const& time)
{
	m_oLastUpdate = time;
	_DeleteQueuedWindows();
	// The modal window is raised first, so that a visible tooltip ends up above it.
	if (oCUIWindow* top = GetTopModal())
		top->BringToFront();
	if (m_pToolTip != nullptr && m_pToolTip->GetAlpha() > 0.0f)
		m_pToolTip->BringToFront();
	// A call may add or remove desktops: the count is read each time.
	for (unsigned i = 0; i < m_apDesktops.GetLength(); ++i)
		m_apDesktops[i]->GrabUpdateSignal().Call(time);
}

void oCUIWindowMgr::_InjectMouseInformation(oCUIDesktop& desktop, oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	m_bInjecting = true;
	desktop._UpdateMousePosState(position);
	if (m_pListener != nullptr)
		m_pListener->OnInjectMouseInformation(desktop, position, status);
	m_pMouseOverThisFrame = nullptr;
	m_pFocusByClickThisFrame = nullptr;
	if (IsDragging())
	{
		m_bDropAccepted = false;
		desktop.OnDragOver(position, status, m_oDragData);
		// The drag ends after OnDragOver has seen the released button. With the data reset and no
		// capture window, the same call goes on to the normal OnMouseOver.
		if (!status.m_oLeft.m_bDown)
			m_oDragData.Reset();
	}
	if (m_pToolTipOwner != nullptr && !m_pToolTipOwner->IsVisibleRecursive())
		HideToolTip();
	if (oCUIWindow* capture = m_pMouseCapture)
	{
		// In the capture window's client coordinates, wherever the mouse is.
		oCUIMargin const& m = capture->GetClientMargin();
		// Mouse at (200, 120), window at (150, 100), margins 5 and 10, no offset: the capture
		// window gets (45, 10). Outside the window the values can be negative.
		capture->OnMouseOver(
			position - capture->ComputeScreenPosition() - oCInt2(m.m_iLeft, m.m_iTop) - capture->GetClientOffset(), status);
	}
	else if (!IsDragging())
		desktop.OnMouseOver(position, status);
	m_bInjecting = false;
	// A tooltip shown during the walk comes in front of the windows now.
	if (m_pToolTipOwner != nullptr)
	{
		oCUIWindow* const own = m_pToolTipOwner->_GetOwnToolTipWindow();
		oCUIWindow* const shown = own != nullptr ? own : m_pToolTip;
		if (shown != nullptr && shown->IsVisible())
			shown->BringToFront();
	}
}

void oCUIWindowMgr::InjectEvent(oCInt2 const& position, oCInputEvent const& event)
{
	if (m_pListener != nullptr)
		m_pListener->OnInjectEvent(position, event);
}

void oCUIWindowMgr::InjectCharPress(char character)
{
	if (m_pListener != nullptr)
		m_pListener->OnInjectCharPress(character);
	oCUIKeyEvent model(nullptr);
	model.m_cCharacter = character;
	_BubbleKeyEvent(model);
}

void oCUIWindowMgr::InjectTypedCodepoint(unsigned codepoint)
{
	if (m_pListener != nullptr)
		m_pListener->OnInjectTypedCodepoint(codepoint);
	oCUIKeyEvent model(nullptr);
	model.m_uCodepoint = codepoint;
	_BubbleKeyEvent(model);
}

void oCUIWindowMgr::_InjectKeyEvent(oSInputKey::EType key, bool released)
{
	if (m_pListener != nullptr)
	{
		if (released)
			m_pListener->OnInjectKeyUp(key);
		else
			m_pListener->OnInjectKeyDown(key);
	}
	oCUIKeyEvent model(nullptr);
	model.m_eKey = key;
	model.m_bReleased = released;
	_BubbleKeyEvent(model);
}

void oCUIWindowMgr::_BubbleKeyEvent(oCUIKeyEvent const& model)
{
	oCUIWindow* window = m_pFocus;
	if (window == nullptr)
		return;
	// A window destroyed while it handles the event clears the target, which
	// stops the walk before it reads freed memory; character events are
	// tracked the same way.
	m_pKeyEventTarget = window;
	while (window != nullptr)
	{
		// A fresh copy for each window, so m_bHandled only skips the later stages at this window
		// and the parent starts anew. m_bStopPropagation is what ends the climb.
		oCUIKeyEvent event(model);
		event.m_pWindow = window;
		if (window->m_oKeyPreHandler.IsValid())
			window->m_oKeyPreHandler.Call(event);
		if (m_pKeyEventTarget == nullptr)
			break;
		if (!event.m_bHandled)
			window->OnKeyEvent(event);
		if (m_pKeyEventTarget == nullptr)
			break;
		if (!event.m_bHandled && window->m_oKeyPostHandler.IsValid())
			window->m_oKeyPostHandler.Call(event);
		if (m_pKeyEventTarget == nullptr || event.m_bStopPropagation)
			break;
		// The parent is read after the handlers ran, and becomes the window whose destruction is
		// watched.
		window = window->GetParent();
		m_pKeyEventTarget = window;
	}
	m_pKeyEventTarget = nullptr;
}
