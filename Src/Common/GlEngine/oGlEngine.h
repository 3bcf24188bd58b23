#pragma once
// The least of the engine and the engine application: the engine's stop flag
// and main step, an OpenGL engine that opens the main render window and
// clears it every frame, and the application that binds one engine. The
// engine module's oIEngine / oCEngineApplication and the GL back end's
// oGlEngine grow from here.

#include "Kernel/oApplication.h"
#include "Kernel/oSingleton.h"
#include "Kernel/oStr.h"
#include "Kernel/oString.h"

class oIRenderWindow;
class oCGlRenderWindow;

class oIEngine : public oCTSingleton<oIEngine>
{
public:
	oIEngine();
	virtual ~oIEngine();
	oIEngine(oIEngine const&) = delete;
	oIEngine& operator=(oIEngine const&) = delete;

	// Engine start and stop, run by the application's hook.
	virtual bool InitializeModules() { return true; }
	virtual void ShutDownModules() {}
	// One frame; a false answer of the implementation stops the engine.
	void MainStep();
	virtual bool MainStepImplementation() = 0;

	// Raises the stop flag: MustTerminate answers true from the next check.
	virtual void ForceShutDownOnBruteExit(bool brute);
	bool MustTerminate() const { return m_bMustTerminate; }
	bool IsForcedToShutDown() const { return m_bForcedShutDown; }

	void SetMainWindowTitle(oCTStr<char> const& title) { m_sMainWindowTitle = title; }
	oCTStr<char> GetMainWindowTitle() const { return m_sMainWindowTitle; }
	virtual oIRenderWindow* GetMainRenderWindow() const { return nullptr; }
	unsigned int GetFrameCount() const { return m_uFrameCount; }
	// The shortest frame in microseconds (0: no cap); an early frame waits.
	void SetMinFramePeriod(long long microseconds) { m_iMinFramePeriod = microseconds; }

protected:
	long long m_iMinFramePeriod;
	unsigned long long m_uLastFrameStart;
	oCTString<char> m_sMainWindowTitle;
	unsigned int m_uFrameCount;
	bool m_bMustTerminate;
	bool m_bForcedShutDown;
};

class oGlEngine : public oIEngine
{
public:
	oGlEngine();
	~oGlEngine() override;

	// Opens the main window (graphics initialisation).
	bool InitializeModules() override;
	void ShutDownModules() override;
	// Pumps the platform events, then draws and presents the main window.
	bool MainStepImplementation() override;
	// Makes the main window current and clears its default framebuffer to the
	// clear colour; false without a current main window.
	bool DrawMainWindow();
	oIRenderWindow* GetMainRenderWindow() const override;
	oCGlRenderWindow* GetMainGlRenderWindow() const { return m_pMainWindow; }

	// Start options of the main window.
	void SetStartOptions(unsigned int width, unsigned int height, bool fullScreen, bool sizeable);
	void SetClearColor(float r, float g, float b, float a);

private:
	oCGlRenderWindow* m_pMainWindow;
	unsigned int m_uStartWidth;
	unsigned int m_uStartHeight;
	bool m_bStartFullscreen;
	bool m_bStartSizeable;
	float m_afClearColor[4];
};

// Application kinds: 0 oIApplication, 1 resource application, 2 engine
// application. This shell is not a resource application (it does not derive
// from oCResourceApplication), so it must not answer kind 1: code that checks
// the kind casts to that class.
class oCEngineApplication : public oIApplication
{
public:
	oCEngineApplication(oIEngine& engine, oCTStr<char> const& resourceFolder);
	~oCEngineApplication() override;

	bool IsKind(unsigned int kind) const override { return kind == 2 || oIApplication::IsKind(kind); }
	void SetName(oCTStr<char> const& name) override;
	void Initialize() override;
	void Run() override;
	bool MustTerminate() const override;
	void Terminate() override;

	oIEngine& GrabEngine() { return m_oEngine; }
	oCTStr<char> GetResourceFolder() const { return m_sResourceFolder; }

	// Run by the application's start-up hook (priority 600).
	void _Init();
	void _Term();

private:
	oIEngine& m_oEngine;
	oCTString<char> m_sResourceFolder;
};
