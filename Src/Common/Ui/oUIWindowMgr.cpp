#include "Ui/oUIWindowMgr.h"

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindow.h"

namespace
{
	void oRemovePointer(oCTVector<oCUIWindow*>& list, oCUIWindow const* window)
	{
		for (unsigned i = list.GetLength(); i-- > 0;)
			if (list[i] == window)
				list.Remove(i);
	}
} // namespace

oCUIWindowMgr::oCUIWindowMgr() = default;

oCUIWindowMgr::~oCUIWindowMgr()
{
	FreeModuleResources();
	// Desktops leave the list before they go, so their windows' destruction
	// finds a consistent manager.
	while (!m_apDesktops.IsEmpty())
	{
		oCUIDesktop* const desktop = m_apDesktops.GetLast();
		m_apDesktops.Remove(m_apDesktops.GetLength() - 1);
		desktop->DestroyAndDelete();
	}
	FreeModuleResources();
	m_apModals.Clear();
	m_pFocus = nullptr;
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
	m_apDesktops.Remove(index);
	for (unsigned i = m_apModals.GetLength(); i-- > 0;)
		if (i < m_apModals.GetLength() && m_apModals[i]->GetDesktop() == &desktop)
			HideModalWindow(*m_apModals[i]);
	DelayDeleteWindow(desktop);
}

oCUIDesktop* oCUIWindowMgr::GetFocusedDesktop() const
{
	if (m_pFocus != nullptr && m_pFocus->GetDesktop() != nullptr)
		return m_pFocus->GetDesktop();
	return GetDesktop(0);
}

void oCUIWindowMgr::FreeModuleResources()
{
	oSTime const time = m_oLastUpdate;
	oCTVector<oCUIWindow*> pending;
	while (!m_apToDelete.IsEmpty())
	{
		pending = static_cast<oCTVector<oCUIWindow*>&&>(m_apToDelete);
		m_apToDelete.Clear();
		for (oCUIWindow* window : pending)
		{
			if (window->IsModal())
				HideModalWindow(*window);
			window->Destroy();
			oDelete(window);
		}
	}
	m_oLastUpdate = time;
}

// --- focus ---------------------------------------------------------------------------------

void oCUIWindowMgr::SetFocus(oCUIWindow* window)
{
	if (window == m_pFocus)
		return;
	oCUIWindow* const previous = m_pFocus;
	m_pFocus = window;
	if (previous != nullptr)
		previous->OnFocusLost(window);
	// The loser's handler may have moved the focus again.
	if (m_pFocus != nullptr)
		m_pFocus->OnFocus();
}

// --- modal windows -----------------------------------------------------------------------------

void oCUIWindowMgr::_ShowModalWindow(oCUIWindow& window, bool center, bool atMouse, oCUIDesktop* desktop)
{
	if (desktop == nullptr)
		desktop = GetFocusedDesktop();
	m_apModals.AddCopy(&window);
	if (desktop != nullptr)
		for (oCUIWindow* child : desktop->GetChildren())
			child->_SetModalDisabled(true);
	window._SetModalDisabled(false);
	window._SetModal(true);
	if (desktop != nullptr && window.GetParent() != desktop)
		desktop->AddChild(window);
	window._SetVisible(true, false);
	if (desktop != nullptr && center)
		window.SetPosition((desktop->GetWidth() - window.GetWidth()) / 2, (desktop->GetHeight() - window.GetHeight()) / 2);
	else if (desktop != nullptr && atMouse)
		window.SetPosition(int32_t(desktop->GetMousePosState().m_v2Position.m_fX), int32_t(desktop->GetMousePosState().m_v2Position.m_fY));
	SetFocus(&window);
}

void oCUIWindowMgr::HideModalWindow(oCUIWindow& window)
{
	window._SetVisible(false, false);
	window._SetModal(false);
	oCUIDesktop* const desktop = window.GetDesktop();
	if (window.GetParent() != nullptr)
		window.GetParent()->RemoveChild(window);
	oRemovePointer(m_apModals, &window);
	if (!m_apModals.IsEmpty())
		m_apModals.GetLast()->_SetModalDisabled(false);
	else if (desktop != nullptr)
		for (oCUIWindow* child : desktop->GetChildren())
			child->_SetModalDisabled(false);
}

// --- deletion -------------------------------------------------------------------------------------

void oCUIWindowMgr::DelayDeleteWindow(oCUIWindow& window)
{
	// Queued once: a second request would free it twice.
	if (!IsDelayDeleteWindow(window))
		m_apToDelete.AddCopy(&window);
}

bool oCUIWindowMgr::IsDelayDeleteWindow(oCUIWindow const& window) const
{
	for (oCUIWindow const* w : m_apToDelete)
		if (w == &window)
			return true;
	return false;
}

void oCUIWindowMgr::OnWindowDestroyed(oCUIWindow& window)
{
	if (m_pFocus == &window)
		m_pFocus = nullptr;
	if (m_pKeyEventTarget == &window)
		m_pKeyEventTarget = nullptr;
	if (m_pMouseOverThisFrame == &window)
		m_pMouseOverThisFrame = nullptr;
	if (m_pFocusByClickThisFrame == &window)
		m_pFocusByClickThisFrame = nullptr;
	if (window.IsModal())
		HideModalWindow(window);
}

// --- the frame -----------------------------------------------------------------------------------

void oCUIWindowMgr::CallWindowUpdates(oSTime const& time)
{
	m_oLastUpdate = time;
	// Windows queued while this pass runs wait for the next one.
	oCTVector<oCUIWindow*> pending = static_cast<oCTVector<oCUIWindow*>&&>(m_apToDelete);
	m_apToDelete.Clear();
	for (oCUIWindow* window : pending)
	{
		if (window->IsModal())
			HideModalWindow(*window);
		if (!window->IsDestroyed())
			window->Destroy();
		oDelete(window);
	}
	if (oCUIWindow* top = GetTopModal())
		top->BringToFront();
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
	desktop.OnMouseOver(position, status);
	m_bInjecting = false;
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
		window = window->GetParent();
		m_pKeyEventTarget = window;
	}
	m_pKeyEventTarget = nullptr;
}
