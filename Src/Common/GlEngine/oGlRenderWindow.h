#pragma once
// oCGlRenderWindow: the OpenGL render window, one application window of the
// platform shell with its OpenGL view and context. While it is open it
// installs the three shell callbacks (quit, activation, input events) that
// reach the engine; it measures the drawable in pixels and follows focus and
// minimisation.

#include "GlEngine/oGlStates.h"
#include "Kernel/oMacWindow.h"
#include "Render/oRenderWindow.h"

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
	// The state record of this window's context (current while it is).
	oCGlStates& GrabGlStates() { return m_oGlStates; }

	static oCGlRenderWindow* GetCurrent() { return ms_pCurrent; }

private:
	static bool _ShutDownPf();
	static void _SetAppActivePf(bool active);
	static void _HandleInputEventPf(void* event);

	oCMacWindow m_oWindow;
	oCMacGlView m_oView;
	oCGlStates m_oGlStates;
	bool m_bFullscreen;
	bool m_bMiniaturized;
	bool m_bAppActive;
	bool m_bContextInitialized;

	static oCGlRenderWindow* ms_pCurrent;
};
