#pragma once
// oCGlRenderWindow: the OpenGL render window, one application window of the
// platform shell with its OpenGL view and 3.3 core context (3.2 the floor),
// windowed or full screen on a chosen display, with its own graphics view and
// UI desktop. While it is open it installs the three shell callbacks (quit,
// activation, input events) that reach the engine; it follows focus, size and
// minimisation.
//
// The display and the full-screen mode are chosen from the screen devices
// (FindDisplayModes): full screen at the requested size takes the current
// mode when it matches, else the fastest mode of that size not above the
// display's refresh rate or "MaxScreenFrequency" of the "Render" section;
// without such a mode, or without the named display, the window opens
// windowed at the main display's size. Main thread only.

#include "GlEngine/oGlStates.h"
#include "GlEngine/oScreenDevice.h"
#include "Kernel/Platform/oMacWindow.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"

// What FindDisplayModes chose.
struct oSGlDisplayChoice
{
	bool m_bFullScreen = false;
	oCUInt2 m_oSize;
	int m_iDisplay = -1;         // the display's index; -1 when none matched
	oSScreenMode m_oDesktopMode; // full screen: the mode to return to
	oSScreenMode m_oChosenMode;  // full screen: the mode to show
	bool m_bSwitchesMode = false;
};

class oCGlRenderWindow : public oIRenderWindow, public oIMacGlViewOwner
{
public:
	oCGlRenderWindow();
	~oCGlRenderWindow() override;

	// Opens the window (a zero size becomes the display's size in full screen,
	// 90 % of it in a window), its context, its view and, with a manager, its
	// desktop. False when no window or no OpenGL 3.2 core context can be had.
	bool Create(oCUIWindowMgr* uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& displayName,
		bool sizeable, bool);
	// Raises the closed signal, closes the system window, removes the desktop
	// and releases the view.
	void Close();
	bool IsCreated() const { return m_oWindow.IsCreated(); }

	// maxScreenFrequency: the "Render" key's text, null when absent.
	static oSGlDisplayChoice FindDisplayModes(oCUInt2 const& size, oCTStr<char> const& displayName, bool fullScreen,
		oCTStr<char> const* maxScreenFrequency);
	// A refresh limit in Hz: a whole number above 0; false for any other text.
	static bool ParseMaxScreenFrequency(oCTStr<char> const& text, unsigned int& hz);
	// The window, its context and its callbacks; the backing size, (0, 0) on
	// failure.
	oCUInt2 CreateAndShowOpenGLWindow(oCTStr<char> const& title, int x, int y, unsigned int width, unsigned int height,
		unsigned int pixelFormat, bool, bool fullScreen, bool sizeable, oCTStr<char> const& displayName);

	// --- oIRenderWindow ------------------------------------------------------
	void SetFocus() override {}
	bool IsFocused() const override { return IsActive(); }
	// Asks the platform to keep sending the mouse outside the window. The UI
	// routes by the flag alone: a platform that refuses (no display) changes
	// nothing there.
	void SetCaptureMouse(bool on) override;
	oCGfxView* GetGfxView() const override { return m_pGfxView.Get(); }
	void _ClearDesktop() override;
	// The system window's place (global display pixels); (0, 0) without one.
	oCInt2 GetOuterScreenPos() const override;
	void SetOuterScreenPos(oCInt2 const& position) override;
	void BringToFront() override;
	// Resizes the system window, then the view and the desktop with it.
	void SetPixelSize(oCUInt2 const& size) override;
	oCUInt2 GetOuterSize() const override { return m_oOuterSize; }
	void GetOuterMargins(oCUInt2&, oCUInt2&) const override {}
	void SetTitle(oCTStr<char> const& title) override;
	bool Render() override { return IsCurrent(); }
	// Both do nothing once the engine must stop or the window is not
	// presentable, so a quit never swaps a half-destroyed frame.
	void Flush() override;
	void SwapBuffer() override;
	void SetCurrent() override;
	bool IsCurrent() const override;
	void* GetSystemHandle() const override { return m_oWindow.GetSdlWindow(); }
	void* GetSystemContextHandle() const override { return m_oView.GetContext(); }
	void SetDefaultCustomCursor(oPlatform::oCustomCursor* cursor) override { m_oView.SetDefaultCustomCursor(cursor); }
	void Invalidate() override {}
	// The current mode of the display holding the window.
	unsigned int GetRefreshRate() const override;

	// --- what the view asks of it --------------------------------------------
	// Ignored for a zero component or an unchanged size.
	void OnResize(unsigned int width, unsigned int height) override;
	void WillMiniaturize() override { m_bMiniaturized = true; }
	void DidDeminiaturize() override;
	void DoMiniaturize() override;
	bool IsFullscreen() const override { return m_bFullscreen; }
	unsigned int GetPixelWidth() const override { return m_uPixelWidth; }
	unsigned int GetPixelHeight() const override { return m_uPixelHeight; }
	void _SetMousePos(int x, int y) override { oIRenderWindow::_SetMousePos(x, y); }
	// A window other than the engine's main one runs its closing calls; when
	// none cancels, the engine removes it after the frame's input. The main
	// window's button shuts down as before.
	bool HandleCloseRequest() override;

	virtual void SetVSync(bool on) { m_oView.SetVSync(on ? 1 : 0); }
	// Full screen in the chosen mode, and back to the desktop.
	void EnterFullscreen();
	void ExitFullscreen();
	bool IsInFullscreenMode() const { return m_bInFullscreen; }
	oSScreenMode const& GetChosenMode() const { return m_oChosenMode; }
	int GetDisplay() const { return m_iDisplay; }
	// The application's activation: stores it and gains or loses focus.
	void SetAppActive(bool active);
	bool IsActive() const { return m_bAppActive && !m_bMiniaturized; }
	bool IsMiniaturized() const { return m_bMiniaturized; }
	oCMacGlView& GrabView() { return m_oView; }
	// The state record of this window's context (current while it is).
	oCGlStates& GrabGlStates() { return m_oGlStates; }

	static oCGlRenderWindow* GetCurrent() { return ms_pCurrent; }

private:
	void _CloseOpenGLWindow();
	static bool _ShutDownPf();
	static void _SetAppActivePf(bool active);
	static void _HandleInputEventPf(void* event);

	// Taken from the view library, so the library reinstalls it after a
	// context loss like any graphics resource.
	oCTResourcePtr<oCGfxView> m_pGfxView;
	oCUIWindowMgr* m_pUIWindowMgr;
	oCMacWindow m_oWindow;
	oCMacGlView m_oView;
	oCGlStates m_oGlStates;
	bool m_bFullscreen;
	oCUInt2 m_oBackingSize;
	oCUInt2 m_oOuterSize;
	int m_iDisplay;
	oSScreenMode m_oDesktopMode;
	oSScreenMode m_oChosenMode;
	bool m_bInFullscreen;
	bool m_bMiniaturized;
	bool m_bAppActive;

	static oCGlRenderWindow* ms_pCurrent;
};
