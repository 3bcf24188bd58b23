/*
 * Runs the engine from module start to shutdown, with the frame loop in between. InitializeModules
 * opens the configuration, brings the modules up in list order and then starts the graphics;
 * ShutDownModules takes the same things down, walking the modules backwards. Each MainStep waits
 * for its deadline, turns the elapsed time into a frame time and passes it through _MainStep to
 * MainStepImplementation, which updates the UI and the game. The settings file lives in file-scope
 * variables and is checked for changes whenever it is asked for, with listeners told through
 * m_oConfigChanged.
 */
#include "Engine/App/oIEngine.h"

#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oGame.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Threading/oScheduler.h"
#include "Kernel/Runtime/oTime.h"
#include "Reflection/oRegisterClass.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oArchive.h"
#include "Resource/oGlobalResourceRef.h"
#include "Resource/oLibrary.h"
#include "Kernel/Runtime/oThread.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// --- clock ---------------------------------------------------------------------------

namespace
{
	class oCSystemEngineClock : public oIEngineClock
	{
	public:
		long long GetUpTime() override { return oTime::GetUpTime(); }
		void Sleep(long long microseconds) override { oThread::LocalSleep(microseconds); }
	};
}

oIEngineClock& oIEngineClock::GrabSystemClock()
{
	// Built on the first call, so an engine constructed during static initialisation still gets a
	// ready clock.
	static oCSystemEngineClock s_oClock;
	return s_oClock;
}

// --- configuration file ------------------------------------------------------------------

namespace
{
	oCTString<char> g_sEngineSettingsPath;
	oCConfigFile g_dOzidovSettingsFile;
	oCFileDateChecker g_dOzidovSettingsFileChecker(1);

	// An empty path is the mark of an unloaded configuration: the next GrabEngineConfigFile builds
	// the path and opens the file again.
	void _oClearEngineSettings()
	{
		if (g_dOzidovSettingsFileChecker.GetPath().IsNotEmpty())
			g_dOzidovSettingsFileChecker.ClearPath();
		if (g_dOzidovSettingsFile.IsOpen())
			g_dOzidovSettingsFile.Close();
		g_sEngineSettingsPath.Clear();
	}

	// Selection-colour pulse of the main step.
	float s_fSelectPhase = 0.0f;
	float const c_fSelectRate = 0.5f;
}

// Opens the file on first use and reopens it once the checker reports a change. Listeners are
// called only for a reopening, not for the first opening, so whoever needs the starting values
// must read them directly, as InitializeModules does. Because listeners can run inside this call,
// settings may change while a caller is fetching the file.
oCConfigFile const& oIEngine::GrabEngineConfigFile()
{
	if (g_sEngineSettingsPath.IsEmpty())
	{
		g_sEngineSettingsPath = GetArchiveManagerResourceRootDirectory();
		g_sEngineSettingsPath += oCEngineApplication::c_sEngineSettingFileName;
		g_dOzidovSettingsFileChecker.SetPath(g_sEngineSettingsPath, false);
	}
	bool reopening = false;
	if (g_dOzidovSettingsFileChecker.IsModified() && g_dOzidovSettingsFile.IsOpen())
	{
		g_dOzidovSettingsFile.Close();
		reopening = true;
	}
	if (!g_dOzidovSettingsFile.IsOpen() && g_dOzidovSettingsFile.Open(g_sEngineSettingsPath) && reopening)
		m_oConfigChanged.Call(g_dOzidovSettingsFile);
	return g_dOzidovSettingsFile;
}

// The const is cast away because even a plain read may reopen the file and call the listeners.
oCConfigFile const& oIEngine::GetEngineConfigFile() const { return const_cast<oIEngine*>(this)->GrabEngineConfigFile(); }

void oIEngine::ShutDown() { _oClearEngineSettings(); }

void oIEngine::_OnConfigFileModified(oCConfigFile const& file)
{
	oCTStrLiteral<char> const render("Render");
	oCRenderSettings& settings = oCRenderSettings::Grab();
	file.ReadUInt(render, oCTStrLiteral<char>("LowFPS"), m_uLowFps);
	file.ReadUInt(render, oCTStrLiteral<char>("SlowMode"), m_uSlowMode);
	file.ReadBool(render, oCTStrLiteral<char>("ShowLoadingProgress"), settings.m_bShowLoadingProgress);
	file.ReadBool(render, oCTStrLiteral<char>("RunIfNoFocus"), settings.m_bRunIfNoFocus);
	file.ReadBool(render, oCTStrLiteral<char>("LastFrameLensFlareQuery"), settings.m_bLastFrameLensFlareQuery);
	file.ReadBool(render, oCTStrLiteral<char>("VSync"), settings.m_bVSync);
	file.ReadBool(render, oCTStrLiteral<char>("SimulateLowFps"), m_bSimulateLowFps);
	// A file that drops the key goes back to the default size.
	settings.m_uShadowMapSize = oCRenderSettings::c_uDefaultShadowMapSize;
	file.ReadUInt(render, oCTStrLiteral<char>("ShadowMapSize"), settings.m_uShadowMapSize);
	file.ReadUInt(render, oCTStrLiteral<char>("FpsIfNoFocus"), settings.m_uFpsIfNoFocus);
	// 0 is a valid value here, unlike for the rates below: _ComputeFramePeriod takes it as no cap.
	file.ReadUInt(render, oCTStrLiteral<char>("MaxFps"), settings.m_uMaxFps);
	// Rates and divisors are divided by: 0 would stop the program.
	if (settings.m_uFpsIfNoFocus == 0)
		settings.m_uFpsIfNoFocus = 1;
	if (m_uLowFps == 0)
		m_uLowFps = 1;
	if (m_uSlowMode == 0)
		m_uSlowMode = 1;
}

// --- construction ------------------------------------------------------------------------

oIEngine::oIEngine() : m_sMainWindowTitle(oCTStrLiteral<char>("Zentrik")), m_pClock(&oIEngineClock::GrabSystemClock())
{
	// One fixed seed: a run with the same inputs makes the same draws, on
	// any machine and at any hour (the clock's second would make every
	// run its own).
	constexpr unsigned c_uRandomSeed = 20171u;
	srand(c_uRandomSeed);
}

oIEngine::~oIEngine() {}

void oIEngine::UnregisterGame(oIGame& game)
{
	// Only the registered game clears the pointer; a call for another game changes nothing.
	if (m_pGame == &game)
		m_pGame = nullptr;
}

void oIEngine::SetStartOptions(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& screen, bool windowed)
{
	m_oStartSize = size;
	m_bStartFullScreen = fullScreen;
	m_sStartScreen = screen;
	m_bStartWindowed = windowed;
}

void oIEngine::SetMainWindowTitle(oCTStr<char> const& title)
{
	m_sMainWindowTitle = title;
	if (m_pMainRenderWindow)
		m_pMainRenderWindow->SetTitle(m_sMainWindowTitle);
}

// --- render windows ------------------------------------------------------------------------

oIRenderWindow* oIEngine::GetFirstRenderWindow() const { return m_apRenderWindows.IsEmpty() ? nullptr : m_apRenderWindows[0]; }

oIRenderWindow* oIEngine::FindRenderWindowFromDesktop(oCUIDesktop& desktop) const
{
	for (oIRenderWindow* window : m_apRenderWindows)
		if (window->GetDesktop() == &desktop)
			return window;
	return nullptr;
}

// The first window added while there is no main one becomes the main window. When the main window
// goes, none of the remaining windows is promoted; the place stays empty until the next addition.
void oIEngine::_AddRenderWindowToList(oIRenderWindow& window)
{
	m_apRenderWindows.AddCopy(&window);
	if (m_pMainRenderWindow == nullptr)
		m_pMainRenderWindow = &window;
}

void oIEngine::_ForgetRenderWindow(oIRenderWindow& window)
{
	m_apRenderWindows.FindAndRemove(&window);
	m_apWindowsToRemove.FindAndRemove(&window);
	if (m_pMainRenderWindow == &window)
	{
		m_pMainRenderWindow = nullptr;
		// The verdict was measured on the swaps of the window that is going, so the next main
		// window has to be judged afresh.
		_ForgetVSyncJudgement();
	}
}

// While the UI injection runs, the window is only queued and remains in m_apRenderWindows, so a
// caller cannot count on it being gone on return.
void oIEngine::RemoveRenderWindow(oIRenderWindow& window)
{
	if (m_bUIInjectionRunning)
	{
		AsyncRemoveRenderWindow(window);
		return;
	}
	// Out of the lists first: closing may ask for the window list.
	_ForgetRenderWindow(window);
	_RemoveRenderWindow(window);
}

// A window asked for twice is queued once, so it is not removed a second time.
void oIEngine::AsyncRemoveRenderWindow(oIRenderWindow& window) { m_apWindowsToRemove.AddCopyIfNotFound(&window); }

// --- frame -------------------------------------------------------------------------------------

namespace
{
	oPlatform::EProcessReturnMsg::Type dOzidov_NotifyProcess(oPlatform::EProcessMsg::Type, oSNotifyProcessParam const& param)
	{
		// The callback carries no engine pointer, hence the singleton. Progress reported before
		// there is a main window is dropped.
		oIEngine* engine = oIEngine::GetSingleton();
		if (engine && engine->GetMainRenderWindow())
			engine->GetMainRenderWindow()->DisplayProgress(param);
		return oPlatform::EProcessReturnMsg::Type(0);
	}
}

void oIEngine::Initialize()
{
	oPlatform::SetNotifyProcessFunction(&dOzidov_NotifyProcess);
	oPlatform::NotifyProcessBegin(-3.4028235e38f);
	// One reading starts all three, so the first frame measures its elapsed time and its deadline
	// from the same moment.
	m_iLastFrameStart = m_iFrameAnchor = m_iEngineClock = m_pClock->GetUpTime();
}

// Gives the least time between frame starts in microseconds, 0 meaning no wait. MaxFps 60 gives
// 16666. Simulated low FPS, or a lost focus without RunIfNoFocus, replaces that value rather than
// being combined with it, so it can also raise the rate above the cap.
long long oIEngine::_ComputeFramePeriod() const
{
	oCRenderSettings const& settings = oCRenderSettings::Get();
	long long period = settings.m_uMaxFps != 0 ? (long long)(1000000u / settings.m_uMaxFps) : 0;
	bool overridden = false;
	unsigned int rate = 0;
	if (oPlatform::HasFocus() || settings.m_bRunIfNoFocus)
	{
		overridden = m_bSimulateLowFps;
		rate = m_uLowFps;
	}
	else
	{
		overridden = true;
		rate = settings.m_uFpsIfNoFocus;
	}
	// The configuration never stores a rate of 0; one set another way
	// counts as one frame a second rather than a division by zero.
	if (overridden)
		period = (long long)(1000000u / (rate != 0 ? rate : 1u));
	// A swap that does not wait would let an uncapped frame spin the cores.
	if (m_bVSyncMissing && settings.m_bVSync)
	{
		// The period is only ever lengthened here. On a 60 Hz display a cap of 144 (6944) becomes
		// 16666, while a cap of 30 (33333) stays.
		long long const display = (long long)(1000000u / _GetDisplayRefreshRate());
		if (period < display)
			period = display;
	}
	return period;
}

// Callers divide by the result, so the fallback stands in both for a missing main window and for
// one that reports 0.
unsigned int oIEngine::_GetDisplayRefreshRate() const
{
	unsigned int const rate = m_pMainRenderWindow ? m_pMainRenderWindow->GetRefreshRate() : 0;
	return rate != 0 ? rate : c_uUnknownRefreshRate;
}

void oIEngine::_ForgetVSyncJudgement()
{
	// m_bVSyncMissingSaid is left alone, so the message is printed once per engine even if a later
	// window is judged the same.
	m_bVSyncMissing = false;
	m_uVSyncRunFrames = 0;
}

// Times a run of c_uVSyncJudgedFrames frame intervals and decides that the swap does not wait when
// the run took less than three quarters of what the display needs. For instance, 60 intervals at
// 60 Hz should take 1000000 microseconds, so anything under 750000 counts as missing.
void oIEngine::_JudgeVSync(long long frameStart)
{
	if (!oCRenderSettings::Get().m_bVSync || m_pMainRenderWindow == nullptr)
	{
		_ForgetVSyncJudgement();
		return;
	}
	// The verdict holds until VSync is switched off or the main window goes. From now on
	// _ComputeFramePeriod slows the frames to the display rate, so a new measurement would wrongly
	// find a swap that waits.
	if (m_bVSyncMissing)
		return;
	if (m_uVSyncRunFrames++ == 0)
	{
		m_iVSyncRunStart = frameStart;
		return;
	}
	if (m_uVSyncRunFrames <= c_uVSyncJudgedFrames)
		return;
	// A swap that waits cannot show frames faster than the display; a few
	// queued ahead are within the quarter's margin.
	unsigned int const rate = _GetDisplayRefreshRate();
	long long const allowed = (long long)c_uVSyncJudgedFrames * 1000000 / rate;
	m_bVSyncMissing = frameStart - m_iVSyncRunStart < allowed * 3 / 4;
	// The frame that ends this run also starts the next one, hence a count of 1 and not 0.
	m_iVSyncRunStart = frameStart;
	m_uVSyncRunFrames = 1;
	if (m_bVSyncMissing && !m_bVSyncMissingSaid)
	{
		m_bVSyncMissingSaid = true;
		fprintf(stderr, "Render/VSync: the swap does not wait for the display (offscreen or refused): frames are paced at %u Hz\n",
			rate);
	}
}

void oIEngine::MainStep()
{
	long long const period = _ComputeFramePeriod();
	// Deadlines follow each other, not the wake-ups. With an anchor of 100000 and a period of
	// 16666 the deadline is 116666; waking at 116700 still sets the anchor to 116666, so the next
	// deadline is 133332.
	long long const deadline = m_iFrameAnchor + period;
	long long now = m_pClock->GetUpTime();
	if (now < deadline)
	{
		// A sleep may overrun, so it stops c_iSpinMicroseconds short and the loop below polls the
		// clock for the rest.
		if (deadline - now > c_iSpinMicroseconds)
			m_pClock->Sleep(deadline - now - c_iSpinMicroseconds);
		// A clock that does not move by itself (stepped only by its Sleep,
		// as a fixed-step clock is) would be spun on for ever: once it has
		// read the same that many times running, the rest is slept.
		long long last = -1;
		unsigned still = 0;
		do
		{
			now = m_pClock->GetUpTime();
			still = now == last ? still + 1 : 0;
			last = now;
			if (now < deadline && still >= c_uStillClockReads)
			{
				m_pClock->Sleep(deadline - now);
				still = 0;
			}
		} while (now < deadline);
	}
	long long elapsed = now - m_iLastFrameStart;
	// Slow mode shortens the time the frame reports, not the wait: with a divisor of 4, a frame of
	// 16666 advances the engine by 4166.
	if (m_bSlowMode)
		elapsed /= (long long)(m_uSlowMode ? m_uSlowMode : 1u);
	// After a long stall the engine moves on by one limited step. The rest is lost for good, since
	// m_iLastFrameStart takes the full reading.
	if (elapsed > c_iMaxFrameMicroseconds)
		elapsed = c_iMaxFrameMicroseconds;
	m_iLastFrameStart = now;
	// Judged on the real clock reading, before slow mode or the limit could distort it.
	_JudgeVSync(now);
	// The next deadline counts from this one while the frame was on time, so
	// the lateness of each wake-up does not add up and the cap keeps its rate;
	// a frame later than a whole period starts the count again from now.
	m_iFrameAnchor = period > 0 && now - deadline < period ? deadline : now;
	m_iEngineClock += elapsed;
	oSTime time;
	time.m_fDelta = float(double(elapsed) * 1e-6);
	time.m_fCurrent = float(double(m_iEngineClock) * 1e-6);
	_MainStep(time);
}

void oIEngine::_MainStep(oSTime const& frame)
{
	++m_uFpsFrames;
	// The rate is an average over a little more than one second of engine time: 61 frames in
	// 1.0167 seconds give 60.
	if (frame.m_fCurrent - m_fLastFpsTime > 1.0f)
	{
		m_fFps = float(m_uFpsFrames) / (frame.m_fCurrent - m_fLastFpsTime);
		m_fLastFpsTime = frame.m_fCurrent;
		m_uFpsFrames = 0;
	}
	m_fLastDelta = frame.m_fDelta;
	// The scheduler and the game get this sum of deltas as their current time, not
	// frame.m_fCurrent, which counts on from the clock's up time.
	m_fEngineTime += frame.m_fDelta;
	oSTime time;
	time.m_fDelta = frame.m_fDelta;
	time.m_fCurrent = m_fEngineTime;

	oCMainScheduler::GetInstance().Run(time);
	g_oLibraryManager.PreGameUpdate();
	// False means the game has ended or is not running. The shutdown happens within the frame, and
	// the manager updates below still follow it.
	if (!MainStepImplementation(time))
		ForceShutDownOnBruteExit(true);
	g_oArchiveManager.PostGameUpdate();
	g_oLibraryManager.PostGameUpdate();

	// The phase gains 0.5 a second and wraps at 1, so a pulse lasts two seconds. The sine covers
	// only half a wave over that phase: v goes from 0.6 at phase 0 to 1.0 at 0.5 and back to 0.6,
	// which is why the wrap causes no jump.
	s_fSelectPhase = std::fmod(time.m_fDelta * c_fSelectRate + s_fSelectPhase, 1.0f);
	float v = std::sin(s_fSelectPhase * c_fSelectRate * 2.0f * 3.14159265358979f) * 0.4f + 0.6f;
	v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
	oColors::Select.Lerp(oColors::SelectBase, oColors::SelectGlow, v);
	oColors::PreSelect.Lerp(oColors::PreSelectBase, oColors::PreSelectGlow, v);
}

bool oIEngine::MainStepImplementation(oSTime const& time)
{
	// The mouse state is refreshed before the UI and the game, so both work with this frame's
	// input.
	_UpdateMouse();
	for (oIRenderWindow* window : m_apRenderWindows)
		window->_UpdateMouseDelta();
	oCImRenderModule::Grab().Update(time);
	UpdateUI(time);
	// An engine without a game keeps running on its UI alone.
	if (m_pGame == nullptr)
		return true;
	return m_pGame->IsRunning() && m_pGame->Update(time);
}

// Always raises the terminate flag and flushes the pending resources. The full form also announces
// the stop to the game, removes every window but the main one, and then exits and stops the game.
// The main window is left for _ShutDownGraphics.
void oIEngine::ForceShutDownOnBruteExit(bool full)
{
	m_bMustTerminate = true;
	if (full)
	{
		if (m_pGame && m_pGame->IsRunning())
			m_pGame->Stopping();
		// A copy, because RemoveRenderWindow takes entries out of the member list during the loop.
		oCTVector<oIRenderWindow*> const windows(m_apRenderWindows);
		for (oIRenderWindow* window : windows)
			if (window != m_pMainRenderWindow)
				RemoveRenderWindow(*window);
		// Asked again because the game may have stopped running since the first test.
		if (m_pGame && m_pGame->IsRunning())
		{
			oSTime const time = m_pGame->GetTime();
			m_pGame->ExitGame(time);
			m_pGame->Stop(time);
		}
	}
	g_oLibraryManager.FlushPendingResources(true);
}

// --- debug switches ------------------------------------------------------------------------------

bool oIEngine::ToggleLowFps()
{
	// The SimulateLowFps key writes the same flag, so a reread configuration can undo the toggle.
	m_bSimulateLowFps = !m_bSimulateLowFps;
	UpdateDbgCheckboxes();
	return m_bSimulateLowFps;
}

bool oIEngine::ToggleSlowMode()
{
	// This flag only switches the mode; the divisor m_uSlowMode comes from the SlowMode key.
	m_bSlowMode = !m_bSlowMode;
	UpdateDbgCheckboxes();
	return m_bSlowMode;
}

bool oIEngine::ToggleImRender()
{
	m_bImRender = !m_bImRender;
	UpdateDbgCheckboxes();
	return m_bImRender;
}

void oIEngine::SetSlowMode(bool on)
{
	if (m_bSlowMode == on)
		return;
	m_bSlowMode = on;
	UpdateDbgCheckboxes();
}

// --- modules ---------------------------------------------------------------------------------------

void oIEngine::_Step(char const* name)
{
	// Callers announce a step before running it, so the last name heard is the step in progress.
	if (m_pStepObserver)
		m_pStepObserver(m_pStepObserverData, name);
}

void oIEngine::InitializeModules()
{
	_Step("RegisterPlatformSpecificModules");
	RegisterPlatformSpecificModules();
	_Step("InitializeGlobalResourceRefs");
	oIGlobalResourceRef::InitializeAll();
	_Step("OpenConfigFile");
	GrabEngineConfigFile();
	_Step("InitLibraryManager");
	g_oLibraryManager.Init(g_oArchiveManager);

	_Step("CopyModuleList");
	// The registration order matters: start-up walks m_apModules forwards and shutdown walks it
	// backwards.
	if (oIEngineModule::oCList* list = oIEngineModule::GetGlobalList())
		for (oIEngineModule* module = list->GetFirst(); module; module = module->GetNext())
			RegisterEngineModule(*module);

	_Step("CookedVariants");
	oCRenderSettings& settings = oCRenderSettings::Grab();
	// Three sources in rising priority: the default, the Debug section, the command line. With
	// both switches given, the enabling one wins.
	settings.m_bCookedVariants = true;
	GrabEngineConfigFile().ReadBool(oCTStrLiteral<char>("Debug"), oCTStrLiteral<char>("EnableCookedVariants"), settings.m_bCookedVariants);
	if (oCCommandLine const* commandLine = oCCommandLine::GetSingleton())
	{
		if (commandLine->Has(oCTStrLiteral<char>("-enablecookedvariants")))
			settings.m_bCookedVariants = true;
		else if (commandLine->Has(oCTStrLiteral<char>("-disablecookedvariants")))
			settings.m_bCookedVariants = false;
	}

	_Step("PreInitializeModules");
	for (oIEngineModule* module : m_apModules)
		module->PreInitialize(GrabEngineConfigFile(), m_oConfigChanged);
	_Step("InitializeModules");
	// A module that answers true to _HackLoadAfter is passed over here, yet the loops for
	// PreInitialize and LoadModuleResources still visit it.
	for (oIEngineModule* module : m_apModules)
		if (!module->_HackLoadAfter())
		{
			module->InitializeModule();
			module->ConfigFileModified();
		}
	_Step("EngineKeys");
	m_oConfigChanged.Add(this, &oIEngine::_OnConfigFileModified);
	// Called by hand because the first opening of the file sends no signal.
	_OnConfigFileModified(GrabEngineConfigFile());
	_Step("Watermarks");
	_PlaceWatermarks();
	_Step("OnInitializeMain");
	OnInitializeMain();
	_Step("ScanArchives");
	g_oArchiveManager.ScanArchives(GrabEngineConfigFile());
	_Step("CreateUIWindowMgr");
	_CreateUIWindowMgr();
	_Step("InitializeGraphics");
	_InitializeGraphics();
	_Step("LoadModuleResources");
	// A graphics start that stopped the engine left no context to load
	// GPU resources into.
	if (!m_bMustTerminate)
		for (oIEngineModule* module : m_apModules)
			module->LoadModuleResources();
	_Step("LoadFonts");
	_LoadUIFonts();
	_Step("OnPostInitialize");
	OnPostInitialize();
	_Step("NotifyProcessEnd");
	oPlatform::NotifyProcessEnd();
}

void oIEngine::_SetupMainViewPipeline()
{
	oCGfxView* view = m_pMainRenderWindow ? m_pMainRenderWindow->GetGfxView() : nullptr;
	if (view == nullptr)
		return;
	if (m_pGame != nullptr)
		m_pGame->SetupRenderPipeline(*view, 0);
	// Comes after the game's setup so that the ordering takes in the layers the game has added; it
	// runs without a game too.
	view->GrabPipeline()._ComputeLayersOrdering();
}

void oIEngine::_ShutDownGraphics()
{
	OnShutDownGraphics();
	if (oIRenderWindow* main = m_pMainRenderWindow)
		RemoveRenderWindow(*main);
	// RemoveRenderWindow clears the pointer when it removes at once, but not when it merely queues
	// the window; this covers both cases.
	m_pMainRenderWindow = nullptr;
	// Text quads were laid out for the fonts of the window just gone.
	if (oI2dRenderModule* module = oI2dRenderModule::GetSingleton())
		module->ClearCache();
}

void oIEngine::ShutDownModules()
{
	_Step("OnPreShutDown");
	OnPreShutDown();
	_Step("TerminateGlobalResourceRefs");
	oIGlobalResourceRef::TerminateAll();
	_Step("LeaveConfigSignal");
	// Left before the modules go, so a settings change noticed during shutdown no longer reaches
	// the engine's handler.
	m_oConfigChanged.Remove(this, &oIEngine::_OnConfigFileModified);
	_Step("OnShutDownMain");
	OnShutDownMain();
	_Step("FreeModuleResources");
	// The test comes before the decrement, so the unsigned index runs from the last module to 0
	// without wrapping, and an empty list is skipped.
	for (unsigned int i = m_apModules.GetLength(); i-- > 0;)
		m_apModules[i]->FreeModuleResources();
	_Step("RemoveSecondaryWindows");
	oCTVector<oIRenderWindow*> const windows(m_apRenderWindows);
	for (oIRenderWindow* window : windows)
		if (window != m_pMainRenderWindow)
			RemoveRenderWindow(*window);
	_Step("ClearMainDesktop");
	if (m_pMainRenderWindow)
		m_pMainRenderWindow->_ClearDesktop();
	_Step("FreeUIResources");
	_FreeUIResources();
	_Step("ShutDownLibraryManager");
	// Library resources are shut down while the main window still exists, because the graphics go
	// in the next step.
	g_oLibraryManager.ShutDown();
	_Step("ShutDownGraphics");
	_ShutDownGraphics();
	_Step("DestroyUIWindowMgr");
	_DestroyUIWindowMgr();
	_Step("TerminateModules");
	for (unsigned int i = m_apModules.GetLength(); i-- > 0;)
		m_apModules[i]->TerminateModule();
	_Step("ShutDownArchiveManager");
	g_oArchiveManager.ShutDown();
	_Step("UnregisterModules");
	// Ends only because each call takes its module out of m_apModules.
	while (!m_apModules.IsEmpty())
		UnregisterEngineModule(*m_apModules.GetLast());
	_Step("UnregisterPlatformSpecificModules");
	UnregisterPlatformSpecificModules();
	_Step("ForgetConfigFile");
	// Late in the order because any GrabEngineConfigFile call after it would open the file again.
	_oClearEngineSettings();
	m_oConfigChanged.Clear();
	m_sStartScreen.Clear();
	m_sMainWindowTitle.Clear();
	_ClearWatermarks();
}

// --- registration ------------------------------------------------------------------------------------

void oIEngine::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oIEngine)
