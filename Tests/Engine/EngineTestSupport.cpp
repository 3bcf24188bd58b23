/*
 * Runs an engine without real graphics and records its start and stop in one shared trace. The
 * test engine creates the windows and stub modules and destroys them again, while a step observer
 * adds the engine's own steps between their entries. The rest gives tests a child process to run
 * in, scratch folders named after the process id, and a global environment that starts the class
 * registry before the tests and stops it after them.
 */
#include "EngineTestSupport.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Module/oRenderSettings.h"
#include "Ui/oUIWindowMgr.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

std::vector<std::string>& oTestEngineTrace()
{
	static std::vector<std::string> s_aTrace;
	return s_aTrace;
}

void oTestEngineTraceAdd(std::string const& entry) { oTestEngineTrace().push_back(entry); }

namespace
{
	void oTestEngineStep(void*, char const* step) { oTestEngineTraceAdd(std::string("step ") + step); }
}

// The observer is a plain function that writes to the global trace, so its context pointer stays
// null.
oCTestEngine::oCTestEngine() { SetStepObserver(&oTestEngineStep, nullptr); }

oCTestEngine::~oCTestEngine()
{
	// Works on a copy, since removing a window changes the engine's own list during the loop.
	oCTVector<oIRenderWindow*> const windows(GetRenderWindows());
	for (oIRenderWindow* window : windows)
		RemoveRenderWindow(*window);
	// Frees stubs that a test left behind; after a normal shutdown the array is already null and
	// nothing is traced.
	UnregisterPlatformSpecificModules();
}

// The window is allocated here and deleted in _RemoveRenderWindow; the caller only borrows the
// reference.
oCTestRenderWindow& oCTestEngine::AddTestWindow(unsigned width, unsigned height)
{
	oCTestRenderWindow* window = new oCTestRenderWindow(width, height);
	_AddRenderWindowToList(*window);
	return *window;
}

oIRenderWindow* oCTestEngine::AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool, oCTStr<char> const& title, bool, bool)
{
	// Each side falls back by itself: 0 x 600 becomes 640 x 600.
	oCTestRenderWindow& window = AddTestWindow(size.m_uX ? size.m_uX : 640, size.m_uY ? size.m_uY : 480);
	window.GiveGfxView();
	window._SetDesktop(uiManager._AddDesktop(&window, title));
	return &window;
}

void oCTestEngine::_RemoveRenderWindow(oIRenderWindow& window)
{
	oTestEngineTraceAdd("_RemoveRenderWindow");
	// Windows from AddTestWindow are given no desktop here, so both pointers are checked. The
	// desktop was made with a pointer to the window and therefore goes first.
	if (window.GetDesktop() && m_pUIWindowMgr)
		m_pUIWindowMgr->_RemoveDesktop(*window.GetDesktop());
	// The cast holds only while every window in the list is an oCTestRenderWindow.
	delete static_cast<oCTestRenderWindow*>(&window);
}

void oCTestEngine::RegisterPlatformSpecificModules()
{
	oTestEngineTraceAdd("RegisterPlatformSpecificModules");
	// The first slot doubles as the "already built" mark, so a second call adds no second set.
	if (!m_bStubModules || m_apStubs[0])
		return;
	// Each links itself at the head of the list: the last built comes first.
	m_apStubs[0] = new oCTestEngineModule("input", false);
	m_apStubs[1] = new oCTestEngineModule("audio", false);
	m_apStubs[2] = new oCTestEngine2dModule();
	m_apStubs[3] = new oCTestEngineModule("physics", false);
	m_apStubs[4] = new oCTestEngineModule("render", true);
}

void oCTestEngine::UnregisterPlatformSpecificModules()
{
	if (m_apStubs[0])
		oTestEngineTraceAdd("UnregisterPlatformSpecificModules");
	// Taken by reference so that the null lands in the array; this makes a repeated call harmless
	// and lets the stubs be built again.
	for (oIEngineModule*& stub : m_apStubs)
	{
		delete stub;
		stub = nullptr;
	}
}

void oCTestEngine::OnInitializeGraphics()
{
	oTestEngineTraceAdd("OnInitializeGraphics");
	if (m_bFailGraphics)
	{
		ForceShutDownOnBruteExit(false);
		return;
	}
	// A window the test added beforehand is kept as the main one.
	if (GetMainRenderWindow() == nullptr && GetUIWindowMgr())
		AddRenderWindow(*GetUIWindowMgr(), GetStartSize(), GetStartFullScreen(), GetMainWindowTitle(), true, true);
	// Modules that wait for graphics are initialized only now, after the window; among the stubs
	// that is "render" alone.
	for (oIEngineModule* module : GetModules())
		if (module->_HackLoadAfter())
			module->InitializeModule();
	_SetupMainViewPipeline();
}

void oTestEngineIsolated(void (*body)())
{
	body();
	// The child ends before its results are printed: its failures go to
	// standard error, which the parent shows.
	if (::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info())
		for (int i = 0; i < info->result()->total_part_count(); ++i)
			if (info->result()->GetTestPartResult(i).failed())
				fprintf(stderr, "%s:%d: %s\n", info->result()->GetTestPartResult(i).file_name(), info->result()->GetTestPartResult(i).line_number(),
					info->result()->GetTestPartResult(i).message());
	// _Exit runs no static destructors or exit handlers and need not flush streams, so the
	// messages are flushed by hand.
	fflush(stderr);
	_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

std::string oTestEngineFolder(char const* name)
{
	// With process id 1234 and name "maps" the folder is TarnEngineTest-1234/maps, so parallel
	// runs do not empty each other's files.
	std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("TarnEngineTest-" + std::to_string(getpid())) / name;
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	return folder.string() + "/";
}

void oTestEngineWriteFile(std::string const& path, std::string const& text)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	// Binary mode keeps line ends exactly as given, and an existing file is replaced.
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << text;
}

void oTestEngineResetSettings() { oCRenderSettings::Grab() = oCRenderSettings(); }

namespace
{
	// The metaclasses of the test classes live for the whole run.
	class oCEngineTestEnvironment : public ::testing::Environment
	{
	public:
		void SetUp() override
		{
			// The hooks are sorted before the first InvokeAll; TearDown later runs the same range
			// with false.
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		}
		void TearDown() override
		{
			oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			// With an error code remove_all reports a failure instead of throwing, so a failed
			// clean-up does not end the run.
			std::error_code error;
			std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("TarnEngineTest-" + std::to_string(getpid())), error);
		}
	};

	::testing::Environment* const g_pEngineTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCEngineTestEnvironment);
}
