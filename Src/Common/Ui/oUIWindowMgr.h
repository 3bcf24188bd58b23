#pragma once
// oCUIWindowMgr: the one window manager. It owns the desktops (one per
// render window, desktop 0 the main window's), holds the keyboard focus, the
// mouse-capture window, the shared tooltip window and its owner, the
// modal-window stack, the drag in progress and the windows waiting to be
// deleted, runs the per-frame window updates and receives the frame's input
// from the engine's UI update, in this order:
//
//     mgr.CallWindowUpdates(time);                        // deletions, fades
//     mgr._InjectMouseInformation(desktop, mouse, buttons);
//     mgr.InjectEvent(mouse, event);                      // each input event
//     mgr.InjectCharPress(c); mgr.InjectTypedCodepoint(u);
//     mgr.InjectKeyDown(key); mgr.InjectKeyUp(key);
//
// Mouse information goes down the desktop's tree (oCUIWindow::OnMouseOver),
// or only to the capture window (oCUIWindow::StealMouse) in its client
// coordinates, or, while a drag is in progress, over the tree as a drag
// (oCUIWindow::OnDragOver). Key and character events go to the focused
// window and bubble up through its parents (pre-handler, OnKeyEvent,
// post-handler at each window). A window that goes away is removed from
// every reference the manager holds. A listener installed with
// SetInjectListener hears every injection first (tests and tools watch the
// UI input there). Main thread only.

#include "Input/oInputKey.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"
#include "Math/Vectors/oVec.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIEvent.h"

class oCUIWindow;
class oCUIDesktop;
class oIRenderWindow;
class oCUISkiningInfo;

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
	// Frees the queued windows, the tooltip window and every desktop.
	~oCUIWindowMgr();
	oCUIWindowMgr(oCUIWindowMgr const&) = delete;
	oCUIWindowMgr& operator=(oCUIWindowMgr const&) = delete;

	// --- desktops ---------------------------------------------------------------
	oCUIDesktop* _AddDesktop(oIRenderWindow* renderWindow, oCTStr<char> const& title);
	// Hides its modal windows, moves the tooltip window to the first desktop
	// left and queues the desktop for deletion.
	void _RemoveDesktop(oCUIDesktop& desktop);
	unsigned GetDesktopCount() const { return m_apDesktops.GetLength(); }
	// Null past the last desktop.
	oCUIDesktop* GetDesktop(unsigned index) const { return index < m_apDesktops.GetLength() ? m_apDesktops[index] : nullptr; }
	// The focused window's desktop, else desktop 0.
	oCUIDesktop* GetFocusedDesktop() const;

	// --- resources ---------------------------------------------------------------------
	// Requests the skin's texture ("UI.png" of archive "ui") and font (the
	// default font), makes the shared tooltip window (a framed label on
	// desktop 0, hidden) and marks the manager ready. A missing texture or
	// font leaves that part undrawn.
	void _LoadFonts();
	bool IsReady() const { return m_bReady; }
	oCUISkiningInfo& GrabSkin() { return *m_pSkin; }
	// Releases the skin's font and texture and frees every window queued
	// for deletion.
	void FreeModuleResources();

	// --- focus and capture ------------------------------------------------------------
	// The previous window hears OnFocusLost, then the new one OnFocus.
	void SetFocus(oCUIWindow* window);
	oCUIWindow* GetFocus() const { return m_pFocus; }
	// The capture window receives all mouse information; the render window
	// of its desktop captures the platform's mouse while it is set.
	void SetStealMouseWindow(oCUIWindow* window);
	oCUIWindow* GetStealMouseWindow() const { return m_pMouseCapture; }

	// --- tooltip ---------------------------------------------------------------------
	// The shared tooltip window (owned) and the window whose tooltip it shows.
	void _SetToolTipWindow(oCUIWindow* window);
	// Moves the tooltip window under the desktop when it lies elsewhere.
	oCUIWindow* GetToolTipWnd(oCUIDesktop& desktop);
	oCUIWindow* _GetToolTipWindow() const { return m_pToolTip; }
	oCUIWindow* GetToolTipOwner() const { return m_pToolTipOwner; }
	void _SetToolTipOwner(oCUIWindow* owner) { m_pToolTipOwner = owner; }
	// Clears the owner and hides the tooltip window at once.
	void HideToolTip();

	// --- modal windows ----------------------------------------------------------------
	bool HasTopModal() const { return !m_apModals.IsEmpty(); }
	oCUIWindow* GetTopModal() const { return m_apModals.IsEmpty() ? nullptr : m_apModals.GetLast(); }
	// Puts the window on the modal stack, disables every other child of the
	// desktop (the focused desktop when null), shows it (centred, or at the
	// mouse kept inside the desktop) and gives it the focus.
	void _ShowModalWindow(oCUIWindow& window, bool center, bool atMouse, oCUIDesktop* desktop);
	// Hides it, takes it off its desktop and the stack and enables what it
	// disabled.
	void HideModalWindow(oCUIWindow& window);
	// Click handlers for the buttons of modal windows: hide the top modal
	// window, or delete it at the next window update.
	void DoHideModalWindowOnClick(oCUIEvent& event);
	void DoDestroyModalWindowOnClick(oCUIEvent& event);
	// A modal box centred on desktop 0: the text over an "Ok" button that
	// deletes it. Null without a desktop.
	oCUIWindow* ShowMessageBox(oCTStr<char> const& text);

	// --- drag and drop ----------------------------------------------------------------
	oCUiDragData& GrabDragData() { return m_oDragData; }
	bool IsDragging() const { return !m_oDragData.IsEmpty(); }
	bool IsDropAccepted() const { return m_bDropAccepted; }
	void _SetDropAccepted(bool accepted) { m_bDropAccepted = accepted; }
	oCUIWindow* _GetDragCandidate() const { return m_pDragCandidate; }
	oCInt2 const& _GetDragStart() const { return m_i2DragStart; }
	void _SetDragCandidate(oCUIWindow* window, oCInt2 const& start)
	{
		m_pDragCandidate = window;
		m_i2DragStart = start;
	}

	// --- deletion and script-created windows ---------------------------------------------
	// Queued once; destroyed (when not yet) and freed at the next window
	// update, windows queued meanwhile in the same pass.
	void DelayDeleteWindow(oCUIWindow& window);
	bool IsDelayDeleteWindow(oCUIWindow const& window) const;
	// The window is freed while queued (by its parent, or by its owner): the
	// queue forgets it.
	void _OnQueuedWindowFreed(oCUIWindow& window);
	void _RegisterScriptCreatedWindow(oCUIWindow& window);
	bool _IsScriptCreatedWindow(oCUIWindow const& window) const;
	// Queues every script-created window for deletion.
	void DeleteScriptCreatedWindows();
	// Called by oCUIWindow::Destroy: the manager forgets the window.
	void OnWindowDestroyed(oCUIWindow& window);
	// The window leaves its desktop (removed from its parent): it no longer
	// holds the mouse.
	void _OnWindowLeavesDesktop(oCUIWindow& window);

	// --- the frame -------------------------------------------------------------------------
	// Frees the queued windows, keeps the top modal window and a shown
	// tooltip in front and calls every desktop's update signal.
	void CallWindowUpdates(oSTime const& time);
	oSTime const& GetLastUpdateTime() const { return m_oLastUpdate; }
	void _InjectMouseInformation(oCUIDesktop& desktop, oCInt2 const& position, oCUIMouseBtnStatus const& status);
	void InjectEvent(oCInt2 const& position, oCInputEvent const& event);
	void InjectCharPress(char character);
	void InjectTypedCodepoint(unsigned codepoint);
	void InjectKeyDown(oSInputKey::EType key) { _InjectKeyEvent(key, false); }
	void InjectKeyUp(oSInputKey::EType key) { _InjectKeyEvent(key, true); }
	bool IsInjecting() const { return m_bInjecting; }
	// The capture window, else the deepest mouse target under the mouse in
	// this frame's injection.
	oCUIWindow* MouseIsOverWindowThisFrame() const { return m_pMouseCapture ? m_pMouseCapture : m_pMouseOverThisFrame; }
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
	// The delete pass of CallWindowUpdates and FreeModuleResources.
	void _DeleteQueuedWindows();
	static void _SetRenderWindowCapture(oCUIWindow* window, bool on);

	bool m_bInjecting = false;
	oCUIWindow* m_pDragCandidate = nullptr;
	oCInt2 m_i2DragStart{0, 0};
	oCUiDragData m_oDragData;
	bool m_bDropAccepted = false;
	oCUIWindow* m_pToolTip = nullptr;
	oCUIWindow* m_pToolTipOwner = nullptr;
	oCTVector<oCUIWindow*> m_apModals;
	bool m_bReady = false;
	oCUISkiningInfo* m_pSkin;
	oCTVector<oCUIDesktop*> m_apDesktops;
	oCTVector<oCUIWindow*> m_apScriptCreated;
	oCUIWindow* m_pFocus = nullptr;
	oCUIWindow* m_pMouseCapture = nullptr;
	// Freed entries are null; the pass runs to the end, entries added meanwhile included.
	oCTVector<oCUIWindow*> m_apToDelete;
	oCUIWindow* m_pMouseOverThisFrame = nullptr;
	oCUIWindow* m_pFocusByClickThisFrame = nullptr;
	oCUIWindow* m_pKeyEventTarget = nullptr;
	oSTime m_oLastUpdate;
	oIUIInjectListener* m_pListener = nullptr;
	bool m_bDeleting = false;
};
