#pragma once
// oIEngine: the engine singleton, abstract base of the concrete engine
// (oGlEngine), which creates windows, starts graphics and renders. The base
// owns the frame: pacing, the frame time (clamped to 0.1 s, divided in slow
// mode), the main step and its order, the injection of platform input into
// the window UI, the render-window list, the forced stop, and the engine
// modules with the configuration file "EngineSettings.ini".

#include "EngineModule/oIEngineModule.h"
#include "Files/oConfigFile.h"
#include "Kernel/oScheduler.h"
#include "Kernel/oSingleton.h"
#include "Kernel/oStr.h"
#include "Kernel/oString.h"
#include "Kernel/oVector.h"

class oIGame;
class oIRenderWindow;
class oCUIWindowMgr;
class oCUIDesktop;

// Where the engine reads the time and waits; tests put a fake clock here.
class oIEngineClock
{
public:
	virtual ~oIEngineClock() = default;
	virtual long long GetUpTime() = 0;              // microseconds
	virtual void Sleep(long long microseconds) = 0; // the calling thread
};

class oIEngine : public oCTSingleton<oIEngine>
{
public:
	static constexpr unsigned int c_uClassId = 0x001DA1B4;

	oIEngine();
	virtual ~oIEngine();
	oIEngine(oIEngine const&) = delete;
	oIEngine& operator=(oIEngine const&) = delete;

	// --- frame -----------------------------------------------------------------
	void Initialize();
	// One paced frame.
	void MainStep();
	void _MainStep(oSTime const& time);
	// The concrete engine's work in a frame; false asks for a forced stop.
	virtual bool MainStepImplementation(oSTime const& time);
	void UpdateUI(oSTime const& time);
	void ForceShutDownOnBruteExit(bool full);
	bool MustTerminate() const { return m_bMustTerminate; }

	// --- game ------------------------------------------------------------------
	void RegisterGame(oIGame& game) { m_pGame = &game; }
	void UnregisterGame(oIGame& game);
	oIGame* GetGame() const { return m_pGame; }

	// --- modules and configuration ---------------------------------------------
	void RegisterEngineModule(oIEngineModule& module);
	void UnregisterEngineModule(oIEngineModule& module);
	oCTVector<oIEngineModule*> const& GetModules() const { return m_apModules; }
	void InitializeModules();
	void ShutDownModules();
	oCConfigFile const& GrabEngineConfigFile();
	oCConfigFile const& GetEngineConfigFile() const;
	oCConfigFileSignal& GrabConfigChangedSignal() { return m_oConfigChanged; }

	// --- hooks of the start and stop sequence ------------------------------------
	virtual void RegisterPlatformSpecificModules() {}
	virtual void UnregisterPlatformSpecificModules() {}
	virtual void OnInitializeMain() {}
	virtual void OnShutDownMain() {}
	virtual void OnInitializeGraphics() {}
	virtual void OnShutDownGraphics() {}
	virtual void OnPostInitialize() {}
	virtual void OnPreShutDown();

	// --- main window ------------------------------------------------------------
	void SetStartOptions(unsigned int width, unsigned int height, bool fullScreen, oCTStr<char> const& screen, bool windowed);
	void SetMainWindowTitle(oCTStr<char> const& title);
	oCTStr<char> GetMainWindowTitle() const { return m_sMainWindowTitle; }

	// --- pacing seam ------------------------------------------------------------
	void SetClock(oIEngineClock* clock);

protected:
	oCTString<char> m_sStartScreen;
	unsigned int m_uStartWidth = 0;
	unsigned int m_uStartHeight = 0;
	bool m_bStartWindowed = true;
	bool m_bStartFullScreen = false;
	oCUIWindowMgr* m_pUIWindowMgr = nullptr;
	bool m_bMustTerminate = false;
	float m_fFps = 0.0f;
	float m_fLastFpsTime = 0.0f;
	unsigned int m_uFpsFrames = 0;
	oIGame* m_pGame = nullptr;
	oCTVector<oIEngineModule*> m_apModules;
	bool m_bSlowMode = false;
	bool m_bSimulateLowFps = false;
	unsigned int m_uLowFps = 8;
	unsigned int m_uSlowMode = 10;
	float m_fLastDelta = 0.0f;
	float m_fEngineTime = 0.0f;
	long long m_iLastFrameStart = 0;
	long long m_iEngineClock = 0;
	bool m_bUIInjectionRunning = false;
	oCTVector<oIRenderWindow*> m_apRenderWindows;
	oCTVector<oIRenderWindow*> m_apWindowsToRemove;
	oIRenderWindow* m_pMainRenderWindow = nullptr;
	oCConfigFileSignal m_oConfigChanged;
	oCTString<char> m_sMainWindowTitle;
	oIEngineClock* m_pClock = nullptr;
};
