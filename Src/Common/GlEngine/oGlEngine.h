#pragma once
// oGlEngine: the concrete engine over OpenGL. When graphics start it opens
// the main render window from the engine's start options, initialises the
// modules that wait for graphics, lets the game set up the main view's
// pipeline and makes that view render straight into the window. One frame
// (MainStepImplementation) is an update followed by drawing every window:
//
//     _Update: pump the platform events; stop when the engine must or the
//              game stopped; apply "VSync" to the main window; make the main
//              window current; the engine's base step (mouse, UI, game).
//     _Render: for each window: current, Draw, Flush, SwapBuffer; then the
//              main window current again. The windows are drawn even when
//              _Update answered false.
//     Draw:    the main window's view renders through its pipeline (other
//              windows show no 3D scene); then, when the UI manager has its
//              fonts and the desktop's own alpha is above 0, the desktop is
//              drawn between the render module's UI begin and end.
//
// Tests and tools replace the UI drawer (SetUiDrawer) and the kind of window
// made (_NewGlRenderWindow) to watch a frame. Main thread only.

#include "Engine/App/oIEngine.h"
#include "Render/Module/oGfxView.h"

class oCGlRenderWindow;
class oCUiDrawer;
class oCUIEvent;
class oIGlRenderModule;

class oGlEngine : public oIEngine
{
public:
	static constexpr unsigned int c_uGlEngineClassId = 6004;

	oGlEngine();
	~oGlEngine() override;

	oIRenderWindow* AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen,
		oCTStr<char> const& displayName, bool sizeable, bool) override;
	// The connected screens (oCScreenDevice) hold the rectangle.
	bool AnyScreenContainsPixelRect(oCIntRect const& rect) const override;
	unsigned int GetClassId() const override { return c_uGlEngineClassId; }
	// Closes the window, then frees it.
	void _RemoveRenderWindow(oIRenderWindow& window) override;
	void SetDebugImRenderActive(bool on) override;
	bool GetDebugImRenderActive() const override { return m_bImRender; }
	// The main window's system window (SDL_Window*), null without one.
	void* GetGameWindowHandle() const override;

	// The GL render module joins the module list here (it waits for
	// graphics) and leaves it when the modules are unregistered.
	void RegisterPlatformSpecificModules() override;
	void UnregisterPlatformSpecificModules() override;
	// Subscribes the engine's configuration handler and installs the focus
	// query: the program has focus when any render window is focused.
	void OnInitializeMain() override;
	// Forgets the main view, the handler and the focus query.
	void OnShutDownMain() override;
	// The main window, then every module waiting for graphics, then the
	// game's pipeline on the main view. A window that cannot be opened stops
	// the run with a message.
	void OnInitializeGraphics() override;
	// Loads every shader description of the "shaders" archive once (each
	// builds its cooked variant list), dropping each reference at once.
	void PreloadALLShaders();
	bool MainStepImplementation(oSTime const& time) override;

	bool _Update(oSTime const& time);
	void _Render();
	void Draw(oIRenderWindow& window);
	void Tmp_InvalidateAllWnd(oIRenderWindow&);
	void OnTakeScreenShotAndUploadClicked(oCUIEvent&) { m_bScreenShotAndUploadRequest = true; }

	// Makes the main window current and draws it (no swap); false without a
	// current main window.
	bool DrawMainWindow();
	oCGlRenderWindow* GetMainGlRenderWindow() const;
	oCGfxView* GetMainView() const { return m_pMainView.Get(); }
	// The main view's clear colour.
	void SetClearColor(float r, float g, float b, float a);
	// Opens a window without a UI desktop (the main one when it is the
	// first), appended to the list; null on failure.
	oCGlRenderWindow* _CreateRenderWindow(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& displayName, bool sizeable);
	// Null: the engine's own drawer.
	void SetUiDrawer(oCUiDrawer* drawer);
	oCUiDrawer& GrabUiDrawer() { return *m_pUiDrawer; }

protected:
	// The kind of window AddRenderWindow makes.
	virtual oCGlRenderWindow* _NewGlRenderWindow();

private:
	oCGlRenderWindow* _OpenRenderWindow(oCUIWindowMgr* uiManager, oCUInt2 const& size, bool fullScreen,
		oCTStr<char> const& displayName, bool sizeable);
	void _OnGlConfigFileModified(oCConfigFile const&) {}

	// A counted reference to the main window's view, from graphics start to
	// the main shut-down.
	oCTResourcePtr<oCGfxView> m_pMainView;
	oIGlRenderModule* m_pRenderModule = nullptr;
	oCUiDrawer* m_pOwnUiDrawer;
	oCUiDrawer* m_pUiDrawer;
};
