#pragma once
// oIRenderWindow: one window the engine renders into, seen without its
// graphics API: pixel size, mouse position (this frame, the previous one and
// the delta between them), focus, mouse capture, title and the UI desktop
// drawn over it. oIRenderWindowMgr: the window list the engine keeps (the
// first window is the main one). The OpenGL window (oCGlRenderWindow) derives
// from oIRenderWindow in the GL back end.

#include "Kernel/oStr.h"
#include "Kernel/oString.h"
#include "Math/oVec.h"

namespace oPlatform
{
	struct oCustomCursor;
}
struct oSNotifyProcessParam;
class oCUIDesktop;
class oCUIWindowMgr;

class oIRenderWindow
{
public:
	oIRenderWindow();
	virtual ~oIRenderWindow();
	oIRenderWindow(oIRenderWindow const&) = delete;
	oIRenderWindow& operator=(oIRenderWindow const&) = delete;

	virtual void SetFocus() = 0;
	virtual bool IsFocused() const = 0;
	virtual void SetCaptureMouse(bool on) { m_bCaptureMouse = on; }
	virtual bool GetCaptureMouse() const { return m_bCaptureMouse; }
	virtual void SetTitle(oCTStr<char> const& title) { m_sTitle = title; }
	virtual bool Render() = 0;
	virtual void Flush() = 0;
	virtual void PrepareBuffer() {}
	virtual void SwapBuffer() = 0;
	virtual void SetCurrent() = 0;
	virtual bool IsCurrent() const = 0;
	virtual void* GetSystemHandle() const = 0;
	virtual void* GetSystemContextHandle() const = 0;
	virtual void SetDefaultCustomCursor(oPlatform::oCustomCursor*) {}
	// While a long operation blocks the frame loop: keeps the platform
	// events flowing (the progress drawing comes with the render module).
	virtual void DisplayProgress(oSNotifyProcessParam const& param);
	virtual void Invalidate() {}

	// The UI desktop drawn over the window (not owned; null when none).
	oCUIDesktop* GetDesktop() const { return m_pDesktop; }
	void _SetDesktop(oCUIDesktop* desktop) { m_pDesktop = desktop; }
	void _ClearDesktop() { m_pDesktop = nullptr; }

	// Stores the position (window pixels, y downwards); one beyond both the
	// right and the bottom edge becomes the bottom-right corner.
	void _SetMousePos(int x, int y);
	void _SetMousePos(oCInt2 const& position) { _SetMousePos(position.m_iX, position.m_iY); }
	int GetMouseX() const { return m_iMouseX; }
	int GetMouseY() const { return m_iMouseY; }
	oCInt2 GetMousePos() const { return oCInt2(m_iMouseX, m_iMouseY); }
	oCInt2 const& GetMouseDelta() const { return m_oMouseDelta; }
	// Once a frame: delta = position - previous position, previous = position.
	void _UpdateMouseDelta();
	void _GainFocus() { m_bFocused = true; }
	void _LooseFocus() { m_bFocused = false; }
	bool HasFocusFlag() const { return m_bFocused; }
	unsigned int GetPixelWidth() const { return m_uPixelWidth; }
	unsigned int GetPixelHeight() const { return m_uPixelHeight; }
	oCUInt2 GetPixelSize() const { return oCUInt2(m_uPixelWidth, m_uPixelHeight); }
	oCTStr<char> GetTitle() const { return m_sTitle; }
	bool IsPresentable() const { return m_bPresentable; }
	void SetPresentable(bool on) { m_bPresentable = on; }

protected:
	oCTString<char> m_sTitle;
	unsigned int m_uPixelWidth;
	unsigned int m_uPixelHeight;
	int m_iMouseX;
	int m_iMouseY;
	oCInt2 m_oPrevMousePos;
	oCInt2 m_oMouseDelta;
	oCUIDesktop* m_pDesktop;
	bool m_bPresentable;
	bool m_bFocused;
	bool m_bCaptureMouse;
};

// The window list of the engine: its slots come first in the engine's table.
class oIRenderWindowMgr
{
public:
	virtual ~oIRenderWindowMgr() = default;

	// Creates a window (size, full screen, title, sizeable, visible) with the
	// given UI manager's desktop and appends it to the list; null on failure.
	virtual oIRenderWindow* AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title,
		bool sizeable, bool visible) = 0;
	virtual void RemoveRenderWindow(oIRenderWindow& window) = 0;
	// Always deferred to the end of the frame's UI injection.
	virtual void AsyncRemoveRenderWindow(oIRenderWindow& window) = 0;
	virtual unsigned int GetRenderWindowCount() const = 0;
	virtual oIRenderWindow* GetFirstRenderWindow() const = 0;
	virtual oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop& desktop) const = 0;
};
