#pragma once
// oCUIWindowMgr: the one window manager. It owns the desktops (one per
// render window, desktop 0 the main window's), holds the keyboard focus, the
// modal-window stack and the windows waiting to be deleted, runs the
// per-frame window updates and receives the frame's input from the engine's
// UI update, in this order:
//
//     mgr.CallWindowUpdates(time);                        // deletions, fades
//     mgr._InjectMouseInformation(desktop, mouse, buttons);
//     mgr.InjectEvent(mouse, event);                      // each input event
//     mgr.InjectCharPress(c); mgr.InjectTypedCodepoint(u);
//     mgr.InjectKeyDown(key); mgr.InjectKeyUp(key);
//
// Mouse information goes down the desktop's tree (oCUIWindow::OnMouseOver).
// Key and character events go to the focused window and bubble up through
// its parents (pre-handler, OnKeyEvent, post-handler at each window). A
// listener installed with SetInjectListener hears every injection first
// (tests and tools watch the UI input there). Main thread only.

#include "Input/oInputKey.h"
#include "Input/oInputModule.h"
#include "Threading/oScheduler.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Ui/oUIEvent.h"

class oCUIWindow;
class oCUIDesktop;
class oIRenderWindow;

class oIUIInjectListener
{
public:
	virtual ~oIUIInjectListener() = default;
	virtual void OnInjectMouseInformation(oCUIDesktop&, oCInt2 const&, oCUIMouseBtnStatus const&) {}
	virtual void OnInjectEvent(oCInt2 const&, oCInputEvent const&) {}
	virtual void OnInjectCharPress(char) {}
	virtual void OnInjectTypedCodepoint(unsigned) {}
	virtual void OnInjectKeyDown(oSInputKey::EType) {}
	virtual void OnInjectKeyUp(oSInputKey::EType) {}
};

class oCUIWindowMgr : public oCTSingleton<oCUIWindowMgr>
{
public:
	oCUIWindowMgr();
	// Deletes every desktop and every window still queued.
	~oCUIWindowMgr();
	oCUIWindowMgr(oCUIWindowMgr const&) = delete;
	oCUIWindowMgr& operator=(oCUIWindowMgr const&) = delete;

	// --- desktops ---------------------------------------------------------------
	oCUIDesktop* _AddDesktop(oIRenderWindow* renderWindow, oCTStr<char> const& title);
	// Hides its modal windows and queues it for deletion.
	void _RemoveDesktop(oCUIDesktop& desktop);
	unsigned GetDesktopCount() const { return m_apDesktops.GetLength(); }
	// Null past the last desktop.
	oCUIDesktop* GetDesktop(unsigned index) const { return index < m_apDesktops.GetLength() ? m_apDesktops[index] : nullptr; }
	// The focused window's desktop, else desktop 0.
	oCUIDesktop* GetFocusedDesktop() const;

	// --- resources (no skin texture or font yet) ------------------------------------
	void _LoadFonts() { m_bReady = true; }
	bool IsReady() const { return m_bReady; }
	// Frees every window queued for deletion.
	void FreeModuleResources();

	// --- focus ----------------------------------------------------------------------
	// The previous window hears OnFocusLost, then the new one OnFocus.
	void SetFocus(oCUIWindow* window);
	oCUIWindow* GetFocus() const { return m_pFocus; }

	// --- modal windows ----------------------------------------------------------------
	bool HasTopModal() const { return !m_apModals.IsEmpty(); }
	oCUIWindow* GetTopModal() const { return m_apModals.IsEmpty() ? nullptr : m_apModals.GetLast(); }
	// Puts the window on the modal stack, disables every other child of the
	// desktop (the focused desktop when null), shows it and gives it the focus.
	void _ShowModalWindow(oCUIWindow& window, bool center, bool atMouse, oCUIDesktop* desktop);
	void HideModalWindow(oCUIWindow& window);

	// --- deletion -----------------------------------------------------------------------
	void DelayDeleteWindow(oCUIWindow& window);
	bool IsDelayDeleteWindow(oCUIWindow const& window) const;
	// Called by oCUIWindow::Destroy: the manager forgets the window.
	void OnWindowDestroyed(oCUIWindow& window);

	// --- the frame -------------------------------------------------------------------------
	// Frees the queued windows, keeps the top modal window in front and calls
	// every desktop's update signal.
	void CallWindowUpdates(oSTime const& time);
	oSTime const& GetLastUpdateTime() const { return m_oLastUpdate; }
	void _InjectMouseInformation(oCUIDesktop& desktop, oCInt2 const& position, oCUIMouseBtnStatus const& status);
	void InjectEvent(oCInt2 const& position, oCInputEvent const& event);
	void InjectCharPress(char character);
	void InjectTypedCodepoint(unsigned codepoint);
	void InjectKeyDown(oSInputKey::EType key) { _InjectKeyEvent(key, false); }
	void InjectKeyUp(oSInputKey::EType key) { _InjectKeyEvent(key, true); }
	bool IsInjecting() const { return m_bInjecting; }
	// The deepest mouse target under the mouse in this frame's injection.
	oCUIWindow* MouseIsOverWindowThisFrame() const { return m_pMouseOverThisFrame; }
	// The window that took the focus by a click in this frame.
	oCUIWindow* GetWindowFocusThisFrame() const { return m_pFocusByClickThisFrame; }
	oCUIWindow* _GetMouseOverWindow() const { return m_pMouseOverThisFrame; }
	void _SetMouseOverWindow(oCUIWindow* window) { m_pMouseOverThisFrame = window; }
	void _SetWindowFocusThisFrame(oCUIWindow* window) { m_pFocusByClickThisFrame = window; }
	void SetInjectListener(oIUIInjectListener* listener) { m_pListener = listener; }

private:
	void _InjectKeyEvent(oSInputKey::EType key, bool released);
	// Runs the three stages at the focused window and its ancestors.
	void _BubbleKeyEvent(oCUIKeyEvent const& model);

	bool m_bInjecting = false;
	oCTVector<oCUIWindow*> m_apModals;
	bool m_bReady = false;
	oCTVector<oCUIDesktop*> m_apDesktops;
	oCUIWindow* m_pFocus = nullptr;
	oCTVector<oCUIWindow*> m_apToDelete;
	oCUIWindow* m_pMouseOverThisFrame = nullptr;
	oCUIWindow* m_pFocusByClickThisFrame = nullptr;
	oCUIWindow* m_pKeyEventTarget = nullptr;
	oSTime m_oLastUpdate;
	oIUIInjectListener* m_pListener = nullptr;
};
