#pragma once
// What the engine tests share: a fake clock with a recording sleep, an engine
// without graphics that records its start and stop, stub modules, render
// windows without a graphics API, and a child-process runner for tests that
// start and stop every start-up hook.

#include "Engine/App/oIEngine.h"
#include "Files/oConfigFile.h"
#include "Render/2d/o2dRenderModule.h"
#include "Support/TestRenderWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The time moves only when read (by the cost of one read) or slept.
class oCTestEngineClock : public oIEngineClock
{
public:
	long long GetUpTime() override
	{
		++m_uReads;
		long long const now = m_iNow;
		m_iNow += m_iReadCost;
		return now;
	}
	void Sleep(long long microseconds) override
	{
		m_aiSleeps.push_back(microseconds);
		m_iNow += microseconds;
	}

	long long m_iNow = 1000000;
	long long m_iReadCost = 10;
	unsigned m_uReads = 0;
	std::vector<long long> m_aiSleeps;
};

// The shared trace of a test: engine steps, module calls, hooks.
std::vector<std::string>& oTestEngineTrace();
void oTestEngineTraceAdd(std::string const& entry);

// A module that writes each call into the trace; over oI2dRenderModule it
// also traces the cache clearing of graphics stop.
template <class TBase>
class oCTTestEngineModule : public TBase
{
public:
	oCTTestEngineModule(char const* name, bool waitsForGraphics) : m_sName(name), m_bWaits(waitsForGraphics) {}
	void ConfigFileModified() override { oTestEngineTraceAdd(m_sName + ".ConfigFileModified"); }
	void InitializeModule() override { oTestEngineTraceAdd(m_sName + ".InitializeModule"); }
	void LoadModuleResources() override { oTestEngineTraceAdd(m_sName + ".LoadModuleResources"); }
	void FreeModuleResources() override { oTestEngineTraceAdd(m_sName + ".FreeModuleResources"); }
	void TerminateModule() override { oTestEngineTraceAdd(m_sName + ".TerminateModule"); }
	oCTStr<char> GetName() const override { return oCTStr<char>(m_sName.c_str()); }
	bool _HackLoadAfter() const override { return m_bWaits; }

protected:
	std::string m_sName;
	bool m_bWaits;
};
typedef oCTTestEngineModule<oIEngineModule> oCTestEngineModule;

class oCTestEngine2dModule : public oCTTestEngineModule<oI2dRenderModule>
{
public:
	oCTestEngine2dModule() : oCTTestEngineModule<oI2dRenderModule>("2d render", false) {}
	void ClearCache() override
	{
		oTestEngineTraceAdd(m_sName + ".ClearCache");
		oI2dRenderModule::ClearCache();
	}
};

// The engine without graphics. With m_bStubModules set, it builds the five
// stub modules in RegisterPlatformSpecificModules (the render one last, so
// at the head of the list) and destroys them in UnregisterPlatformSpecificModules.
class oCTestEngine : public oIEngine
{
public:
	oCTestEngine();
	~oCTestEngine() override;

	oIRenderWindow* AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title, bool sizeable,
		bool visible) override;
	void _RemoveRenderWindow(oIRenderWindow& window) override;
	void RegisterPlatformSpecificModules() override;
	void UnregisterPlatformSpecificModules() override;
	void OnInitializeMain() override { oTestEngineTraceAdd("OnInitializeMain"); }
	void OnShutDownMain() override { oTestEngineTraceAdd("OnShutDownMain"); }
	void OnInitializeGraphics() override;
	void OnShutDownGraphics() override { oTestEngineTraceAdd("OnShutDownGraphics"); }
	void OnPostInitialize() override { oTestEngineTraceAdd("OnPostInitialize"); }
	void OnPreShutDown() override
	{
		oTestEngineTraceAdd("OnPreShutDown");
		oIEngine::OnPreShutDown();
	}

	// A window in the list without the UI (the first one is the main one).
	oCTestRenderWindow& AddTestWindow(unsigned width, unsigned height);

	using oIEngine::_ComputeFramePeriod;
	using oIEngine::_OnConfigFileModified;
	void SetSimulateLowFps(bool on) { m_bSimulateLowFps = on; }
	long long GetLastFrameStart() const { return m_iLastFrameStart; }
	long long GetFrameAnchor() const { return m_iFrameAnchor; }
	void SetUIWindowMgr(oCUIWindowMgr* manager) { m_pUIWindowMgr = manager; }

	bool m_bStubModules = false;
	bool m_bTraceSteps = true;
	// Graphics start fails as with no video device: the engine stops.
	bool m_bFailGraphics = false;
	oIEngineModule* m_apStubs[5] = {};
};

// Runs the body in a child process (its start-up hooks stay the child's);
// the child exits with 0 when no expectation failed.
void oTestEngineIsolated(void (*body)());
#define oTEST_ENGINE_ISOLATED(body) EXPECT_EXIT(oTestEngineIsolated(&body), ::testing::ExitedWithCode(0), "")

// A folder of its own under the temporary folder, emptied; ends with '/'.
std::string oTestEngineFolder(char const* name);
void oTestEngineWriteFile(std::string const& path, std::string const& text);

// Render settings and the engine keys back to their defaults.
void oTestEngineResetSettings();
