#pragma once
// oGlEngine: the concrete engine over OpenGL. It opens the main render
// window when graphics start (from the engine's start options, with the main
// window title), initialises the modules that wait for graphics, and each
// frame pumps the platform events, applies "VSync", makes the main window
// current, runs the engine's frame work and then draws and presents the main
// window (for now: cleared to the clear colour).

#include "Engine/oIEngine.h"

class oCGlRenderWindow;

class oGlEngine : public oIEngine
{
public:
	oGlEngine();
	~oGlEngine() override;

	oIRenderWindow* AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title,
		bool sizeable, bool visible) override;
	void _RemoveRenderWindow(oIRenderWindow& window) override;

	// Subscribes the engine's configuration handler and installs the
	// window-focus query.
	void OnInitializeMain() override;
	void OnShutDownMain() override;
	// The main window, then every module waiting for graphics. A window that
	// cannot be opened stops the run with a message.
	void OnInitializeGraphics() override;
	// False when the engine must stop or the registered game stopped running.
	bool MainStepImplementation(oSTime const& time) override;

	// Makes the main window current and clears its default framebuffer to the
	// clear colour; false without a current main window.
	bool DrawMainWindow();
	oCGlRenderWindow* GetMainGlRenderWindow() const;
	void SetClearColor(float r, float g, float b, float a);
	// Opens a window (the main one when it is the first), appended to the list.
	oCGlRenderWindow* _CreateRenderWindow(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title, bool sizeable);

private:
	void _OnGlConfigFileModified(oCConfigFile const& file);

	float m_afClearColor[4];
	unsigned int m_uAppliedVSync;
};
