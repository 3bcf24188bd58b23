#pragma once
// The least of the OpenGL render window: one application window with its
// OpenGL view and context, the three shell callbacks it installs while the
// window is open, its pixel size, mouse position and focus. The render module's
// oIRenderWindow and the GL back end's oCGlRenderWindow grow from here.

#include "Kernel/oMacWindow.h"
#include "Kernel/oStr.h"
#include "Kernel/oString.h"

namespace oPlatform
{
	struct oCustomCursor;
}
struct oSNotifyProcessParam;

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

	// Stores the position (window pixels, y downwards); one beyond both the
	// right and the bottom edge becomes the bottom-right corner.
	void _SetMousePos(int x, int y);
	int GetMouseX() const { return m_iMouseX; }
	int GetMouseY() const { return m_iMouseY; }
	void _GainFocus() { m_bFocused = true; }
	void _LooseFocus() { m_bFocused = false; }
	bool HasFocusFlag() const { return m_bFocused; }
	unsigned int GetPixelWidth() const { return m_uPixelWidth; }
	unsigned int GetPixelHeight() const { return m_uPixelHeight; }
	oCTStr<char> GetTitle() const { return m_sTitle; }
	bool IsPresentable() const { return m_bPresentable; }
	void SetPresentable(bool on) { m_bPresentable = on; }

protected:
	oCTString<char> m_sTitle;
	unsigned int m_uPixelWidth;
	unsigned int m_uPixelHeight;
	int m_iMouseX;
	int m_iMouseY;
	bool m_bPresentable;
	bool m_bFocused;
	bool m_bCaptureMouse;
};

class oCGlRenderWindow : public oIRenderWindow, public oIMacGlViewOwner
{
public:
	oCGlRenderWindow();
	~oCGlRenderWindow() override;

	// Opens the window (a zero size becomes 90 % of the desktop, or all of it
	// in full screen), its OpenGL context and the shell callbacks. False when
	// no window or no OpenGL 3.2 core context can be had.
	bool Create(unsigned int width, unsigned int height, bool fullScreen, bool sizeable);
	void Close();
	bool IsCreated() const { return m_oWindow.IsCreated(); }

	// --- oIRenderWindow ------------------------------------------------------
	void SetFocus() override {}
	bool IsFocused() const override { return IsActive(); }
	void SetTitle(oCTStr<char> const& title) override;
	bool Render() override { return IsCurrent(); }
	// Both do nothing once the engine is stopping or the window is not
	// presentable, so a quit never swaps a half-destroyed frame.
	void Flush() override;
	void SwapBuffer() override;
	void SetCurrent() override;
	bool IsCurrent() const override;
	void* GetSystemHandle() const override { return m_oWindow.GetSdlWindow(); }
	void* GetSystemContextHandle() const override { return m_oView.GetContext(); }
	void SetDefaultCustomCursor(oPlatform::oCustomCursor* cursor) override { m_oView.SetDefaultCustomCursor(cursor); }
	void Invalidate() override {}

	// --- what the view asks of it --------------------------------------------
	void OnResize(unsigned int width, unsigned int height) override;
	void WillMiniaturize() override { m_bMiniaturized = true; }
	void DidDeminiaturize() override { m_bMiniaturized = false; }
	void DoMiniaturize() override;
	bool IsFullscreen() const override { return m_bFullscreen; }
	unsigned int GetPixelWidth() const override { return m_uPixelWidth; }
	unsigned int GetPixelHeight() const override { return m_uPixelHeight; }
	void _SetMousePos(int x, int y) override { oIRenderWindow::_SetMousePos(x, y); }

	void SetVSync(unsigned int interval) { m_oView.SetVSync(int(interval)); }
	// The application's activation: stores it and gains or loses focus.
	void SetAppActive(bool active);
	bool IsActive() const { return m_bAppActive && !m_bMiniaturized; }
	bool IsMiniaturized() const { return m_bMiniaturized; }
	oCMacGlView& GrabView() { return m_oView; }

	static oCGlRenderWindow* GetCurrent() { return ms_pCurrent; }

private:
	static bool _ShutDownPf();
	static void _SetAppActivePf(bool active);
	static void _HandleInputEventPf(void* event);

	oCMacWindow m_oWindow;
	oCMacGlView m_oView;
	bool m_bFullscreen;
	bool m_bMiniaturized;
	bool m_bAppActive;
	bool m_bContextInitialized;

	static oCGlRenderWindow* ms_pCurrent;
};
