/*
 * Covers command-line and life-cycle rules and then drives a real SDL window with an OpenGL
 * context. A fixture starts the shell and the engine in their required order; the tests push
 * made-up events on SDL's queue, pump them directly or through an engine step, and read the effect
 * from window and engine. A quit request travels through a callback to the engine's stop flag, so
 * the window stays open until the engine itself shuts down. Tests that need a fresh process run in
 * a child and report through its exit code.
 */
#include <gtest/gtest.h>

#include "Kernel/oApplication.h"
#include "Kernel/oEngineShell.h"
#include "Kernel/oMac.h"
#include "Kernel/oMacWindow.h"
#include "Kernel/oPlatform.h"
#include "Kernel/oRenderWindowShell.h"
#include "Kernel/oVector.h"

#include <SDL2/SDL.h>
// Must be defined before the GL headers, because glext.h declares its function prototypes only
// when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

// --- command line --------------------------------------------------------------------

namespace
{
	// One row: a single argument, the switch asked for, and whether it has to be found.
	struct PlatformSwitchCase
	{
		char const* arg;
		char const* sw;
		bool has;
	};
}

TEST(PlatformCommandLine, SwitchMatchingTable)
{
	// The character after the switch decides: the end of the argument or "=" is a match, so
	// "-dev=1" counts and "-devel" does not. A switch that already contains its "=" accepts any
	// rest, even an empty one.
	PlatformSwitchCase const cases[] = {
		{"-dev", "-dev", true}, {"-dev=1", "-dev", true}, {"-devfoo", "-dev", false}, {"-devel", "-dev", false},
		{"-DEV", "-dev", false}, {"-de", "-dev", false}, {"-res=4", "-res=", true}, {"-res=", "-res=", true},
		{"-res", "-res=", false}, {"-resx", "-res=", false}, {"-cmdline=1", "-cmdline", true},
		{"prog", "prog", true}, // the program path takes part
	};
	for (PlatformSwitchCase const& c : cases)
	{
		char const* argv[2] = {"prog", c.arg};
		oCCommandLine cmd(2, argv);
		EXPECT_EQ(cmd.Has(c.sw), c.has) << c.arg << " against " << c.sw;
	}
}

TEST(PlatformCommandLine, Values)
{
	char const* argv[] = {"prog", "-res=4", "-x", "-x=No", "-lang=fr", "-lang=de"};
	oCCommandLine cmd(6, argv);
	// The returned text starts right behind the switch, so the caller chooses whether to see the
	// "=" by including it in the switch or not.
	EXPECT_STREQ(cmd.FindValue("-res"), "=4");
	EXPECT_STREQ(cmd.FindValue("-res="), "4");
	EXPECT_EQ(cmd.FindValue("-nothing"), nullptr);
	oCTVector<char const*> all;
	// The results keep the order of the command line, with "fr" before "de", so a caller can let
	// the last one win.
	cmd.FindAllValues("-lang=", all);
	ASSERT_EQ(all.GetLength(), 2u);
	EXPECT_STREQ(all[0], "fr");
	EXPECT_STREQ(all[1], "de");
	EXPECT_EQ(std::string(cmd[1].GetPtr()), "-res=4");
	EXPECT_TRUE(cmd[9].IsEmpty());

	struct YesNo
	{
		char const* arg;
		bool def;
		bool result;
	};
	// Each row runs against its own two-entry command line. "-x=N" with a default of true gives
	// false, so a given value beats the default, while "-xy" is another switch and returns the
	// default unchanged.
	YesNo const table[] = {{"-x", false, true}, {"-x=No", false, false}, {"-x=N", true, false}, {"-x=", false, true},
		{"-x=yes", false, true}, {"-x=0", false, true}, {"-xy", false, false}, {"-xy", true, true}};
	for (YesNo const& y : table)
	{
		char const* a[2] = {"prog", y.arg};
		oCCommandLine one(2, a);
		EXPECT_EQ(one.FindYesNoValue("-x", y.def), y.result) << y.arg;
	}
}

TEST(PlatformCommandLine, TableOfTwelveNeverOverflows)
{
	std::vector<std::string> texts;
	for (int i = 0; i < 20; ++i) texts.push_back("-a" + std::to_string(i));
	std::vector<char const*> argv;
	for (std::string const& t : texts) argv.push_back(t.c_str());
	oCCommandLine cmd(int(argv.size()), argv.data());
	EXPECT_EQ(cmd.GetCount(), oCCommandLine::c_uMaxArguments);
	// The names count from 0, so "-a11" is the twelfth argument and the last one that fits.
	EXPECT_TRUE(cmd.Has("-a11"));
	EXPECT_FALSE(cmd.Has("-a12")); // beyond the table: ignored
	EXPECT_EQ(cmd.Add("-extra"), oCCommandLine::c_uMaxArguments);
	EXPECT_FALSE(cmd.Has("-extra"));

	oCCommandLine small;
	EXPECT_EQ(small.Add("-one"), 1u);
	EXPECT_TRUE(small.Has("-one"));
	char const* none[1] = {nullptr};
	// The count of 0 alone makes the table empty; the array only supplies a valid pointer.
	small.Build(0, none);
	EXPECT_EQ(small.GetCount(), 0u);
	EXPECT_FALSE(small.Has("-one"));
}

// --- application and kernel start-up -------------------------------------------------

namespace
{
	// Runs the body in a child process, so the start-up hooks it starts and
	// stops are the child's and every other test keeps its hooks untouched.
	void PlatformIsolated(void (*body)())
	{
		body();
		// Expectations that fail in the child are invisible to the parent, so they have to leave
		// as exit code 1. _Exit does this without running the static destructors inherited from
		// the parent.
		_Exit(::testing::Test::HasFailure() ? 1 : 0);
	}

	class PlatformCountingApplication : public oIApplication
	{
	public:
		// Asked before each run, so the number of runs equals m_iRunsWanted, and 0 wanted means
		// none.
		bool MustTerminate() const override { return m_iRuns >= m_iRunsWanted; }
		void Run() override
		{
			oIApplication::Run();
			++m_iRuns;
		}
		void Terminate() override
		{
			// Counted before the base call, so a call to Terminate is recorded whatever the base
			// then does.
			++m_iTerminates;
			oIApplication::Terminate();
		}
		int m_iRunsWanted = 0;
		int m_iRuns = 0;
		int m_iTerminates = 0;
	};
}

// Launches the same object twice to show that each launch derives launch mode and command-line
// mode anew from its own arguments.
void PlatformTestLaunchSwitchesAndRunLoop()
{
	oPlatform::ELaunchMode::Type const savedMode = oPlatform::GetLaunchMode();
	{
		PlatformCountingApplication app;
		EXPECT_EQ(std::string(app.GetName().GetPtr()), "Zentrik application");
		char progName[] = "prog", dev[] = "-dev", demo[] = "-demo", cmdline[] = "-cmdline=1";
		char* argv[] = {progName, demo, dev, cmdline};
		// MustTerminate is asked before the first Run: none runs, Terminate still does.
		EXPECT_EQ(oMac::Main(4, argv), 0);
		EXPECT_EQ(app.m_iRuns, 0);
		EXPECT_EQ(app.m_iTerminates, 1);
		// Main has already undone the initialisation when it returns, which is what lets the same
		// object be launched again below.
		EXPECT_FALSE(app.IsInitialized());
		EXPECT_EQ(oPlatform::GetLaunchMode(), oPlatform::ELaunchMode::Development);
		EXPECT_TRUE(oPlatform::IsCommandLineMode());

		char* argv2[] = {progName, demo};
		app.m_iRunsWanted = 3;
		EXPECT_EQ(oMac::Main(2, argv2), 0);
		EXPECT_EQ(app.m_iRuns, 3);
		EXPECT_EQ(oPlatform::GetLaunchMode(), oPlatform::ELaunchMode::Demo);
		EXPECT_FALSE(oPlatform::IsCommandLineMode());
	}
	EXPECT_EQ(oIApplication::GetSingleton(), nullptr);
	EXPECT_EQ(oMac::Main(0, nullptr), 0); // no application: nothing to do
	// The inner scope has destroyed the application by now; only the launch mode still has to be
	// put back.
	oPlatform::SetLaunchMode(savedMode);
}

TEST(PlatformApplication, MisuseOfTheLifeCycleStops)
{
	// The statement runs in a child that must die, and the text is searched for in the child's
	// stderr. Run and Terminate are both refused when initialisation never happened.
	EXPECT_DEATH(
		{
			PlatformCountingApplication app;
			app.Run();
		},
		"run while not initialised");
	EXPECT_DEATH(
		{
			PlatformCountingApplication app;
			app.Terminate();
		},
		"terminated while not initialised");
}

TEST(PlatformApplication, LaunchSwitchesAndRunLoop)
{
	EXPECT_EXIT(PlatformIsolated(&PlatformTestLaunchSwitchesAndRunLoop), ::testing::ExitedWithCode(0), "");
}

void PlatformTestKernelMainRunsTheCall()
{
	struct Holder
	{
		// Each call gives a different number, so the result 7 also shows that the value came from
		// the first call.
		int Value() { return ++m_iCalls * 7; }
		int m_iCalls = 0;
	} holder;
	char const* argv[] = {"prog"};
	EXPECT_EQ(oKernelMain(1, argv, oCTCall0<int>(&holder, &Holder::Value)), 7);
	EXPECT_EQ(holder.m_iCalls, 1);
	EXPECT_EQ(oKernelMain(1, argv, oCTCall0<int>()), 0);
}

TEST(PlatformApplication, KernelMainRunsTheCall)
{
	EXPECT_EXIT(PlatformIsolated(&PlatformTestKernelMainRunsTheCall), ::testing::ExitedWithCode(0), "");
}

namespace
{
	void PlatformTestRunWithCrashSwitch()
	{
		char const* argv[] = {"prog", "-crash"};
		oKernelMain(2, argv, oCTCall0<int>());
		// Exits with success on purpose: if "-crash" did not end the process, this code would make
		// the parent's check fail.
		_Exit(0); // not reached
	}
}

TEST(PlatformApplication, CrashSwitchEndsTheProcessWithFailure)
{
	EXPECT_EXIT(PlatformTestRunWithCrashSwitch(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// --- the shell over SDL ------------------------------------------------------------------

TEST(PlatformShell, MouseButtonMaskRemap)
{
	struct Mask
	{
		unsigned int sdl;
		unsigned int engine;
	};
	// Right and middle swap places: SDL's left, middle and right are 1, 2 and 4, the engine's are
	// 1, 4 and 2. Left plus right is therefore 5 for SDL and 3 for the engine.
	Mask const table[] = {
		{0, 0},
		{SDL_BUTTON_LMASK, 1},
		{SDL_BUTTON_RMASK, 2},
		{SDL_BUTTON_MMASK, 4},
		{SDL_BUTTON_X1MASK, 8},
		{SDL_BUTTON_X2MASK, 16},
		{SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 3},
		{SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X2MASK, 1 | 2 | 4 | 16},
	};
	for (Mask const& m : table) EXPECT_EQ(oMac::_MapMouseButtonMask(m.sdl), m.engine) << m.sdl;
}

TEST(PlatformShell, MouseMappingCorners)
{
	struct Map
	{
		int wx, wy;
		unsigned int pw, ph;
		int ww, wh;
		int x, y;
		bool inside;
	};
	// Columns are window position, pixel size, window size, expected pixel position and the inside
	// flag. Doubled pixels turn -5 into -10: positions outside are scaled too and not clamped, and
	// only the flag tells them apart.
	Map const table[] = {
		{0, 0, 640, 480, 640, 480, 0, 0, true},
		{640, 480, 640, 480, 640, 480, 640, 480, true},
		{320, 10, 640, 480, 640, 480, 320, 10, true},
		// A drawable twice the window size (high-density display).
		{0, 0, 1280, 960, 640, 480, 0, 0, true},
		{640, 480, 1280, 960, 640, 480, 1280, 960, true},
		{100, 50, 1280, 960, 640, 480, 200, 100, true},
		// A drag that left the window still reports its position.
		{-5, 10, 1280, 960, 640, 480, -10, 20, false},
		{700, 10, 640, 480, 640, 480, 700, 10, false},
		{10, 481, 640, 480, 640, 480, 10, 481, false},
	};
	for (Map const& m : table)
	{
		// Starts at values no row expects, so an output that was never written shows up as a
		// failure.
		int x = -1, y = -1;
		bool inside = oCMacGlView::_MapMousePos(m.wx, m.wy, m.pw, m.ph, m.ww, m.wh, x, y);
		EXPECT_EQ(x, m.x) << m.wx << "," << m.wy;
		EXPECT_EQ(y, m.y) << m.wx << "," << m.wy;
		EXPECT_EQ(inside, m.inside) << m.wx << "," << m.wy;
	}
}

TEST(PlatformShell, QuitWithoutRenderWindowIsRefused)
{
	oMac::SetShutDownPf(nullptr);
	EXPECT_FALSE(oMac::ShutDown());
}

// Headless shell with the least engine and its main window.
class PlatformWindowTest : public ::testing::Test
{
protected:
	// The order matters: the shell must be running before the engine opens a window through it,
	// and the start options must be set before InitializeModules, which creates the window from
	// them.
	void SetUp() override
	{
		oMac::PreMain();
		ASSERT_TRUE(oMac::IsRunning());
		oMac::PreMainLoop();
		m_oEngine.SetStartOptions(320, 200, false, true);
		m_oEngine.SetMinFramePeriod(0);
		ASSERT_TRUE(m_oEngine.InitializeModules()) << SDL_GetError();
		m_pWindow = m_oEngine.GetMainGlRenderWindow();
		ASSERT_NE(m_pWindow, nullptr);
		// Pushed events must carry this id so that the shell can route them to this window.
		m_uWindowId = m_pWindow->GrabView().GetWindow().GetWindowId();
		// Opening a window queues events of its own. They are dropped so that each test sees only
		// what it pushes.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	// The engine closes its window before PreReturn ends the shell. One test has already shut the
	// modules down itself, so this call also has to work a second time.
	void TearDown() override
	{
		m_oEngine.ShutDownModules();
		oMac::PreReturn();
	}

	// The event is only queued here; nothing happens until the test pumps the queue.
	void PushWindowEvent(Uint8 kind)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_WINDOWEVENT;
		e.window.event = kind;
		e.window.windowID = m_uWindowId;
		// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
		// negative value on error, so only 1 will do.
		ASSERT_EQ(SDL_PushEvent(&e), 1);
	}

	oGlEngine m_oEngine;
	oCGlRenderWindow* m_pWindow = nullptr;
	uint32_t m_uWindowId = 0;
};

std::vector<uint32_t> g_vPlatformTestInputEvents;
// Keeps the type alone, because the event behind the pointer belongs to the caller and need not
// outlive the call.
void PlatformTestInputEvent(void* event) { g_vPlatformTestInputEvents.push_back(static_cast<SDL_Event*>(event)->type); }

TEST_F(PlatformWindowTest, RealCoreContextAndDefaultFramebuffer)
{
	GLint major = 0, minor = 0, profile = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
	// Joins both numbers for one comparison: version 3.2 gives 3 * 10 + 2 = 32, the least
	// accepted.
	EXPECT_GE(major * 10 + minor, 32);
	EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
	// -1 is no valid framebuffer name, so a failed query cannot pass as a match. The default
	// framebuffer need not be 0, which is why the shell's answer is compared with the real
	// binding.
	GLint bound = -1;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
	EXPECT_EQ(oMac::GetDefaultFbo(), bound);
	EXPECT_EQ(m_pWindow->GetPixelWidth(), 320u);
	EXPECT_EQ(m_pWindow->GetPixelHeight(), 200u);
}

TEST_F(PlatformWindowTest, ScreenshotHasTheClearColour)
{
	m_oEngine.SetClearColor(0.25f, 0.5f, 0.75f, 1.0f);
	ASSERT_TRUE(m_oEngine.DrawMainWindow());
	unsigned char corner[4] = {}, centre[4] = {};
	// Read before MainStep presents a frame, since a buffer swap leaves the back buffer's contents
	// undefined.
	glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
	glReadPixels(160, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	// Each channel is the clear value times 255: 63.75, 127.5, 191.25 and 255. Drivers may round
	// either way, hence the tolerance of 1.
	unsigned char const expected[4] = {64, 128, 191, 255};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(corner[i], expected[i], 1) << i;
		EXPECT_NEAR(centre[i], expected[i], 1) << i;
	}
	// A whole frame presents without error.
	m_oEngine.MainStep();
	EXPECT_FALSE(m_oEngine.MustTerminate());
	// Only MainStep counts as a frame; the DrawMainWindow call above does not.
	EXPECT_EQ(m_oEngine.GetFrameCount(), 1u);
}

TEST_F(PlatformWindowTest, QuitEventLeavesThroughTheStopFlag)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	// Queuing the event changes nothing yet; the flag is raised when the step pumps the queue.
	EXPECT_FALSE(m_oEngine.MustTerminate());
	m_oEngine.MainStep();
	EXPECT_TRUE(m_oEngine.MustTerminate());
	EXPECT_FALSE(m_oEngine.IsForcedToShutDown()); // not the brute path
	EXPECT_TRUE(m_pWindow->IsCreated());          // nothing was closed behind the engine's back
}

TEST_F(PlatformWindowTest, WindowCloseLeavesThroughTheStopFlag)
{
	PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
	m_oEngine.MainStep();
	EXPECT_TRUE(m_oEngine.MustTerminate());
	// Closing is only a request: the window has to survive until the engine shuts down in its own
	// order.
	EXPECT_TRUE(m_pWindow->IsCreated());
}

TEST_F(PlatformWindowTest, CtrlQQuitsAndPlainQDoesNot)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_KEYDOWN;
	e.key.windowID = m_uWindowId;
	// The modifiers are still zero from SDL_zero, so this is Q on its own.
	e.key.keysym.sym = SDLK_q;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	m_oEngine.MainStep();
	EXPECT_FALSE(m_oEngine.MustTerminate());
	// SDL copies an event when it is pushed, so the same structure can be changed and pushed
	// again.
	e.key.keysym.mod = KMOD_LCTRL;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	m_oEngine.MainStep();
	EXPECT_TRUE(m_oEngine.MustTerminate());
}

TEST_F(PlatformWindowTest, InputEventsReachTheCallbackBeforeDispatch)
{
	g_vPlatformTestInputEvents.clear();
	oMac::SetHandleInputEventPf(&PlatformTestInputEvent);
	SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
	SDL_Event e;
	// Seven kinds go in and five are expected back in the same order: motion and wheel do not go
	// to this callback.
	uint32_t const types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_KEYDOWN, SDL_MOUSEWHEEL, SDL_TEXTINPUT, SDL_KEYUP,
		SDL_MOUSEBUTTONUP};
	for (uint32_t t : types)
	{
		SDL_zero(e);
		e.type = t;
		e.motion.windowID = m_uWindowId; // windowID sits at the same place in each of these events
		ASSERT_EQ(SDL_PushEvent(&e), 1);
	}
	oMac::PeekTranslateDispatchMessage();
	std::vector<uint32_t> const expected = {SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYUP, SDL_MOUSEBUTTONUP};
	EXPECT_EQ(g_vPlatformTestInputEvents, expected);
	// With a null pointer SDL_PollEvent only tells whether something is pending and removes
	// nothing.
	EXPECT_EQ(SDL_PollEvent(nullptr), 0); // every pending event was taken
}

TEST_F(PlatformWindowTest, MotionReachesTheRenderWindowInPixels)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_MOUSEMOTION;
	e.motion.windowID = m_uWindowId;
	e.motion.x = 17;
	e.motion.y = 42;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	oMac::PeekTranslateDispatchMessage();
	// The drawable has as many pixels as the window has units here, so the position arrives
	// unscaled.
	EXPECT_EQ(m_pWindow->GetMouseX(), 17);
	EXPECT_EQ(m_pWindow->GetMouseY(), 42);
	// Beyond both edges: parked on the bottom-right corner.
	m_pWindow->_SetMousePos(0x7FFFFFFF, 0x7FFFFFFF);
	EXPECT_EQ(m_pWindow->GetMouseX(), 320);
	EXPECT_EQ(m_pWindow->GetMouseY(), 200);
	// Only one axis is beyond its edge this time, so the value stays at 5000: the corner is used
	// when both are out.
	m_pWindow->_SetMousePos(5000, 10);
	EXPECT_EQ(m_pWindow->GetMouseX(), 5000);
}

int g_iPlatformTestWheel = 0;
void PlatformTestWheel(int step) { g_iPlatformTestWheel = step; }

TEST_F(PlatformWindowTest, WheelBecomesOneStep)
{
	// The callback is a process-wide setting, so the old one is kept and put back at the end.
	oMac::oTMouseWheelPf const previous = oMac::GetMouseWheelPf();
	oMac::SetMouseWheelPf(&PlatformTestWheel);
	struct Wheel
	{
		int x, y;
		Uint32 direction;
		int expected;
	};
	// Only the sign of y counts: 3 gives 1 and -2 gives -1. A flipped direction turns the sign
	// around, so 1 becomes -1.
	Wheel const table[] = {
		{0, 3, SDL_MOUSEWHEEL_NORMAL, 1}, {0, -2, SDL_MOUSEWHEEL_NORMAL, -1}, {0, 1, SDL_MOUSEWHEEL_FLIPPED, -1},
		{0, -1, SDL_MOUSEWHEEL_FLIPPED, 1}, {4, 0, SDL_MOUSEWHEEL_NORMAL, 7}, // horizontal only: no step
	};
	for (Wheel const& w : table)
	{
		// 7 is a value no step can have, so it still being there proves that the callback was not
		// called.
		g_iPlatformTestWheel = 7;
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_MOUSEWHEEL;
		e.wheel.windowID = m_uWindowId;
		e.wheel.x = w.x;
		e.wheel.y = w.y;
		e.wheel.direction = w.direction;
		ASSERT_EQ(SDL_PushEvent(&e), 1);
		oMac::PeekTranslateDispatchMessage();
		EXPECT_EQ(g_iPlatformTestWheel, w.expected) << w.x << "," << w.y;
	}
	oMac::SetMouseWheelPf(previous);
}

TEST_F(PlatformWindowTest, FocusResizeAndMinimise)
{
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_TRUE(m_pWindow->HasFocusFlag());
	EXPECT_TRUE(oPlatform::HasFocus());
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_FALSE(m_pWindow->HasFocusFlag());
	EXPECT_FALSE(oPlatform::HasFocus());
	// Gives the focus back, so that the IsActive checks below do not start from a window without
	// focus.
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	oMac::PeekTranslateDispatchMessage();

	// The size is changed on the real window, while the pushed event carries zeros as its size.
	// The 400 by 300 expected afterwards therefore cannot come from that event's data.
	SDL_SetWindowSize(m_pWindow->GrabView().GetWindow().GetSdlWindow(), 400, 300);
	PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_EQ(m_pWindow->GetPixelWidth(), 400u);
	EXPECT_EQ(m_pWindow->GetPixelHeight(), 300u);

	// Only the event is sent, without minimising the window through SDL, so the flags have to
	// follow the event.
	PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_TRUE(m_pWindow->IsMiniaturized());
	EXPECT_FALSE(m_pWindow->IsActive());
	PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_FALSE(m_pWindow->IsMiniaturized());
	EXPECT_TRUE(m_pWindow->IsActive());
}

TEST_F(PlatformWindowTest, CtrlMMinimisesOnlyInAWindow)
{
	// The key goes straight to the view, past the queue; the result tells whether the view took it
	// as a shortcut. Right Ctrl counts for M, while Ctrl+H and a plain M are left alone.
	oCMacGlView& view = m_pWindow->GrabView();
	SDL_KeyboardEvent key;
	SDL_zero(key);
	key.type = SDL_KEYDOWN;
	key.keysym.sym = SDLK_m;
	key.keysym.mod = KMOD_RCTRL;
	EXPECT_TRUE(view.performKeyEquivalent(key));
	key.keysym.sym = SDLK_h;
	EXPECT_FALSE(view.performKeyEquivalent(key));
	key.keysym.sym = SDLK_m;
	key.keysym.mod = KMOD_NONE;
	EXPECT_FALSE(view.performKeyEquivalent(key));
}

TEST_F(PlatformWindowTest, ClosingTheWindowClearsTheCallbacks)
{
	// Shutting down closes the window, which must also clear the quit callback. A late quit event
	// then goes nowhere, instead of reaching an engine that is already down.
	m_oEngine.ShutDownModules();
	EXPECT_FALSE(oMac::ShutDown()); // no callback: refused
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_FALSE(m_oEngine.MustTerminate());
}

void PlatformTestQuitEndsTheRunThroughTerminate()
{
	// Counts the calls and passes them on, so the engine application still does its real work.
	struct App : oCEngineApplication
	{
		App(oIEngine& e) : oCEngineApplication(e, oCTStrLiteral<char>("TarnResources/")) {}
		void Run() override
		{
			++m_iRuns;
			oCEngineApplication::Run();
		}
		void Terminate() override
		{
			++m_iTerminates;
			oCEngineApplication::Terminate();
		}
		int m_iRuns = 0;
		int m_iTerminates = 0;
	};
	// Declared before the application, which is built on a reference to it, so it is also
	// destroyed after it.
	oGlEngine engine;
	engine.SetStartOptions(64, 48, false, false);
	engine.SetMinFramePeriod(0);
	App app(engine);
	EXPECT_TRUE(app.IsKind(2));
	EXPECT_TRUE(app.IsKind(0));
	EXPECT_FALSE(app.IsKind(3));
	// Called before the push, because SDL needs its event queue running to accept an event.
	oMac::PreMain();
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	char progName[] = "TarnGame";
	char* argv[] = {progName};
	// The quit event is already waiting, so the first run picks it up and the loop ends: exactly
	// one Run and one Terminate.
	EXPECT_EQ(oMac::Main(1, argv), 0);
	oMac::PreReturn();
	EXPECT_EQ(app.m_iRuns, 1);
	EXPECT_EQ(app.m_iTerminates, 1);
	EXPECT_TRUE(engine.MustTerminate());
	EXPECT_EQ(engine.GetMainRenderWindow(), nullptr); // closed by the engine's stop hook
}

TEST(PlatformEngineApplication, QuitEndsTheRunThroughTerminate)
{
	EXPECT_EXIT(PlatformIsolated(&PlatformTestQuitEndsTheRunThroughTerminate), ::testing::ExitedWithCode(0), "");
}

TEST(PlatformFullScreen, ShortcutsAndSizes)
{
	// Starts the shell first, since SDL can only report the desktop size once its video part is
	// up.
	oMac::PreMain();
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
	{
		// A zero size in a window: 90 % of the desktop.
		oCGlRenderWindow window;
		ASSERT_TRUE(window.Create(0, 0, false, true));
		int w = 0, h = 0;
		window.GrabView().GetWindow().GetSize(w, h);
		// Multiplies before dividing, as integer division would otherwise lose the fraction: a
		// width of 1920 gives 172800 / 100 = 1728.
		EXPECT_EQ(w, desktop.w * 90 / 100);
		EXPECT_EQ(h, desktop.h * 90 / 100);
	}
	{
		oGlEngine engine;
		// A zero size is passed again, but now with full screen on, so the 90 % rule for windows
		// is not what is tested here.
		engine.SetStartOptions(0, 0, true, true);
		engine.SetMinFramePeriod(0);
		ASSERT_TRUE(engine.InitializeModules());
		oCGlRenderWindow& window = *engine.GetMainGlRenderWindow();
		EXPECT_TRUE(window.IsFullscreen());
		EXPECT_TRUE(window.GrabView().IsFullscreen());
		SDL_KeyboardEvent key;
		SDL_zero(key);
		key.type = SDL_KEYDOWN;
		key.keysym.mod = KMOD_LCTRL;
		key.keysym.sym = SDLK_m; // no minimising in full screen
		EXPECT_FALSE(window.GrabView().performKeyEquivalent(key));
		EXPECT_FALSE(window.IsMiniaturized());
		key.keysym.sym = SDLK_q; // quitting still goes through the engine
		EXPECT_TRUE(window.GrabView().performKeyEquivalent(key));
		EXPECT_TRUE(engine.MustTerminate());
		// The engine closes its window while the shell is still up; PreReturn may only follow once
		// both scopes have ended.
		engine.ShutDownModules();
	}
	oMac::PreReturn();
}
