#pragma once
// oIEngine: the engine singleton, abstract base of the concrete engine
// (oGlEngine), which creates windows, starts graphics and renders. The base
// owns the frame and the engine modules:
//
// - MainStep: one paced frame. The period is 1,000,000 / MaxFps microseconds
//   (no cap for 0); without focus and with RunIfNoFocus off the rate is
//   FpsIfNoFocus, otherwise SimulateLowFps forces LowFPS. An early frame
//   sleeps until 1 ms before its deadline and spins for the rest (a clock
//   that reads the same c_uStillClockReads times running is slept the rest:
//   a fixed-step clock moves only when slept). A frame on
//   time puts the next deadline one period after its own, so wake-up
//   lateness does not slow the rate down. The frame time (since the previous
//   frame's start) is divided by SlowMode in slow mode and clamped to 0.1 s.
//   When "VSync" is asked for and the main window's swap does not wait for
//   the display (refused, or returning at once as offscreen), frames come no
//   faster than the display's refresh rate (60 Hz when unknown), which is
//   said once on standard error; see _JudgeVSync.
// - _MainStep: frame rate, main scheduler, library pre-update, the concrete
//   engine's MainStepImplementation (false forces a stop), archive and
//   library post-updates, selection-colour pulse.
// - InitializeModules / ShutDownModules: the fixed start and stop order of
//   the modules (render, physics, 2D render, audio, input in this program),
//   the UI window manager and graphics; see the source for the steps.
// - GrabEngineConfigFile: "EngineSettings.ini" in the resource root, opened
//   on first use and reopened, with a notice to every subscriber, when its
//   date changed (looked at most once a second, on access).
//
// A test drives MainStep with its own clock:
//
//     struct oCFakeClock : oIEngineClock { ... };
//     engine.SetClock(&clock); // null puts the system clock back
//
// Everything runs on the main thread.

#include "EngineModule/oIEngineModule.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/o2dWatermark.h"

class oIGame;
class oCUIWindowMgr;
class oCUIDesktop;
struct oSTime;

// Where the engine reads the time and waits.
class oIEngineClock
{
public:
	virtual ~oIEngineClock() = default;
	virtual long long GetUpTime() = 0;              // microseconds, monotonic
	virtual void Sleep(long long microseconds) = 0; // the calling thread
	// oTime::GetUpTime and oThread::LocalSleep.
	static oIEngineClock& GrabSystemClock();
};

class oIEngine : public oIRenderWindowMgr, public oCTSingleton<oIEngine>
{
	oREFLECTED_CLASS_COMMON_(oIEngine, 0x001DA1B4)
	typedef oCNullClass oTSuperClass;
	oREFLECTED_ABSTRACT

public:
	// No frame advances the clock or the game by more.
	static constexpr long long c_iMaxFrameMicroseconds = 100000;
	// Pacing sleeps until this long before the deadline, then spins.
	static constexpr long long c_iSpinMicroseconds = 1000;
	// Readings of an unchanged time after which the spin sleeps the rest.
	static constexpr unsigned c_uStillClockReads = 1000;
	// The rate paced at when vsync does not hold and the display's is unknown.
	static constexpr unsigned int c_uUnknownRefreshRate = 60;
	// Vsync is judged over this many frames at a time.
	static constexpr unsigned int c_uVSyncJudgedFrames = 32;

	oIEngine();
	~oIEngine() override;
	oIEngine(oIEngine const&) = delete;
	oIEngine& operator=(oIEngine const&) = delete;

	// --- render windows --------------------------------------------------------
	// While UI input is injected a removal waits for the end of the injection.
	void RemoveRenderWindow(oIRenderWindow& window) override;
	void AsyncRemoveRenderWindow(oIRenderWindow& window) override;
	unsigned int GetRenderWindowCount() const override { return m_apRenderWindows.GetLength(); }
	oIRenderWindow* GetFirstRenderWindow() const override;
	oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop& desktop) const override;
	oIRenderWindow* GetMainRenderWindow() const { return m_pMainRenderWindow; }
	oCTVector<oIRenderWindow*> const& GetRenderWindows() const { return m_apRenderWindows; }

	virtual oIMetaClass const* GetMetaClass() const { return oCTRegisterClass<oIEngine>::MetaClass(); }
	virtual unsigned int GetClassId() const { return c_uClassId; }
	// Closes and frees a window taken out of the list.
	virtual void _RemoveRenderWindow(oIRenderWindow& window) = 0;
	virtual void UpdateDbgCheckboxes() {}
	virtual void SetDebugImRenderActive(bool) {}
	virtual bool GetDebugImRenderActive() const { return false; }
	virtual void* GetGameWindowHandle() const { return nullptr; }

	// --- hooks of the start and stop sequence ------------------------------------
	virtual void RegisterPlatformSpecificModules() {}
	virtual void UnregisterPlatformSpecificModules() {}
	virtual void OnInitializeMain() {}
	virtual void OnShutDownMain() {}
	virtual void OnInitializeGraphics() {}
	virtual void OnShutDownGraphics() {}
	virtual void OnPostInitialize() {}
	// Takes the screen-shot key action out of the input module.
	virtual void OnPreShutDown();
	// The engine's work in a frame (mouse, debug renderer, UI, game); false
	// asks for a forced stop. True when no game is registered.
	virtual bool MainStepImplementation(oSTime const& time);

	// --- frame -----------------------------------------------------------------
	// Progress callback, start of the progress display, frame clock.
	void Initialize();
	void MainStep();
	void _MainStep(oSTime const& time);
	void UpdateUI(oSTime const& time);
	// Raises the must-terminate flag; full: the game hears it is stopping,
	// every window but the main one goes, the game exits and stops; always:
	// pending resources are flushed.
	void ForceShutDownOnBruteExit(bool full);
	bool MustTerminate() const { return m_bMustTerminate; }
	float GetFps() const { return m_fFps; }
	float GetLastFrameDelta() const { return m_fLastDelta; }
	float GetEngineTime() const { return m_fEngineTime; }
	long long GetEngineClock() const { return m_iEngineClock; }
	// False once frames came faster than the display allows while "VSync"
	// was asked for: they are then paced at the display's refresh rate.
	bool VSyncHolds() const { return !m_bVSyncMissing; }
	// Called with the name of each step of the module start and stop, before
	// the step runs (null: nobody).
	typedef void (*oTStepObserver)(void* data, char const* step);
	void SetStepObserver(oTStepObserver observer, void* data)
	{
		m_pStepObserver = observer;
		m_pStepObserverData = data;
	}
	// null: the system clock.
	void SetClock(oIEngineClock* clock) { m_pClock = clock ? clock : &oIEngineClock::GrabSystemClock(); }

	// --- game ------------------------------------------------------------------
	void RegisterGame(oIGame& game) { m_pGame = &game; }
	void UnregisterGame(oIGame& game);
	oIGame* GetGame() const { return m_pGame; }

	// --- modules and configuration ---------------------------------------------
	void RegisterEngineModule(oIEngineModule& module) { m_apModules.AddCopy(&module); }
	void UnregisterEngineModule(oIEngineModule& module) { m_apModules.FindAndRemove(&module); }
	oCTVector<oIEngineModule*> const& GetModules() const { return m_apModules; }
	void InitializeModules();
	void ShutDownModules();
	// Opens the file on first use, reopens it after a change (every
	// subscriber then hears of it) and returns it, open or not.
	oCConfigFile const& GrabEngineConfigFile();
	oCConfigFile const& GetEngineConfigFile() const;
	// Forgets the configuration file.
	static void ShutDown();
	oCConfigFileSignal& GrabConfigChangedSignal() { return m_oConfigChanged; }
	oCUIWindowMgr* GetUIWindowMgr() const { return m_pUIWindowMgr; }
	oC2dWatermark const& GetWatermark(unsigned int index) const { return m_aWatermarks[index]; }
	oCInputKeyAction& GrabScreenShotKeyAction() { return m_oScreenShotKeyAction; }
	// The UI window manager holds a modal window.
	bool HasTopModalWindow() const;

	// --- main window ------------------------------------------------------------
	void SetStartOptions(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& screen, bool windowed);
	oCUInt2 const& GetStartSize() const { return m_oStartSize; }
	bool GetStartFullScreen() const { return m_bStartFullScreen; }
	bool GetStartWindowed() const { return m_bStartWindowed; }
	oCTStr<char> GetStartScreen() const { return m_sStartScreen; }
	void SetMainWindowTitle(oCTStr<char> const& title);
	oCTStr<char> GetMainWindowTitle() const { return m_sMainWindowTitle; }

	// --- debug switches ---------------------------------------------------------
	bool ToggleLowFps();
	bool ToggleSlowMode();
	bool ToggleImRender();
	void SetSlowMode(bool on);
	bool GetSlowMode() const { return m_bSlowMode; }
	bool GetSimulateLowFps() const { return m_bSimulateLowFps; }
	unsigned int GetLowFps() const { return m_uLowFps; }
	unsigned int GetSlowModeDivisor() const { return m_uSlowMode; }
	void TakeScreenShot() { m_bScreenShotRequest = true; }
	bool GetCheatsAllowed() const { return false; }
	void SetCheatsActive(bool) {}
	bool GetCheatsActive() const;

protected:
	void _OnConfigFileModified(oCConfigFile const& file);
	void _InitializeGraphics() { OnInitializeGraphics(); }
	void _ShutDownGraphics();
	// The game builds the main view's pipeline (mode 0), whose layers are
	// then ordered once; nothing without a main window with a view.
	void _SetupMainViewPipeline();
	// The window list without the window (and the main window forgotten).
	void _ForgetRenderWindow(oIRenderWindow& window);
	// Appends a window the concrete engine created; the first is the main one.
	void _AddRenderWindowToList(oIRenderWindow& window);
	// The period in microseconds of the next frame (0: no wait).
	long long _ComputeFramePeriod() const;
	// With "VSync" asked for and a main window, a swap that waits for the
	// display holds the frames to its refresh rate: when a run of
	// c_uVSyncJudgedFrames frames comes in less than three quarters of the
	// time that rate allows, vsync does not hold, and pacing takes over until
	// "VSync" is turned off or the main window goes.
	void _JudgeVSync(long long frameStart);
	void _ForgetVSyncJudgement();
	// The main window's display rate in Hz, c_uUnknownRefreshRate when unknown.
	unsigned int _GetDisplayRefreshRate() const;
	void _Step(char const* name);
	// The parts that reach the input module and the window UI.
	void _UpdateMouse();
	void _PlaceWatermarks();
	void _ClearWatermarks();
	void _CreateUIWindowMgr();
	void _LoadUIFonts();
	void _FreeUIResources();
	void _DestroyUIWindowMgr();

	bool m_bStartWindowed = true;
	bool m_bStartFullScreen = false;
	oCUInt2 m_oStartSize;
	oCTString<char> m_sStartScreen;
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
	// Where the next frame's period counts from (see MainStep).
	long long m_iFrameAnchor = 0;
	long long m_iEngineClock = 0;
	// The vsync judgement: the start of the frames counted, their number, the
	// verdict and whether it was said.
	long long m_iVSyncRunStart = 0;
	unsigned int m_uVSyncRunFrames = 0;
	bool m_bVSyncMissing = false;
	bool m_bVSyncMissingSaid = false;
	bool m_bUIInjectionRunning = false;
	oCTVector<oIRenderWindow*> m_apRenderWindows;
	oCTVector<oIRenderWindow*> m_apWindowsToRemove;
	oIRenderWindow* m_pMainRenderWindow = nullptr;
	bool m_bImRender = false;
	bool m_bScreenShotRequest = false;
	bool m_bScreenShotAndUploadRequest = false;
	oCConfigFileSignal m_oConfigChanged;
	oCTString<char> m_sMainWindowTitle;
	oCInputKeyAction m_oScreenShotKeyAction;
	oC2dWatermark m_aWatermarks[2];
	oIEngineClock* m_pClock;
	oTStepObserver m_pStepObserver = nullptr;
	void* m_pStepObserverData = nullptr;
};
