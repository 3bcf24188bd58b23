/*
 * Drives the OpenGL engine through a real SDL window and checks what comes out: pixels, window
 * state, input, picking rays, frame pacing and counts of GL calls. Most tests use a fixture that
 * starts the platform, the engine and a 320x200 window, then push SDL events stamped with that
 * window's id. Such an event has no effect until the queue is pumped, either by
 * PeekTranslateDispatchMessage alone or by a whole MainStep. Quitting is observed through the
 * engine's stop flag. The run of a complete application happens in a child process, and the
 * full-screen test sets up its own windows.
 */
#include <gtest/gtest.h>

#include "Basis/oCamera.h"
#include "Engine/App/oEngineApplication.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oMacWindow.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oRenderSettings.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

#include <SDL2/SDL.h>
// Has to stand before the GL headers, because it decides whether glext.h declares its functions as
// prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

namespace
{
	// Runs the body in a child process, so the start-up hooks it starts and
	// stops are the child's and every other test keeps its hooks untouched.
	void GlEngineIsolated(void (*body)())
	{
		body();
		// Failures noted in the child do not reach the parent's test result, so they are turned
		// into the exit code. _Exit also skips static destructors and atexit handlers.
		_Exit(::testing::Test::HasFailure() ? 1 : 0);
	}
}

// Headless shell with the OpenGL engine and its main window.
class PlatformWindowTest : public ::testing::Test
{
protected:
	// The platform must be running before the engine registers its modules, and the modules are
	// registered before the window is made. An ASSERT that fails here keeps the test body from
	// running.
	void SetUp() override
	{
		oMac::PreMain();
		ASSERT_TRUE(oMac::IsRunning());
		oMac::PreMainLoop();
		m_oEngine.RegisterPlatformSpecificModules(); // the GL render module draws the frame
		m_oEngine.OnInitializeMain();
		m_pWindow = m_oEngine._CreateRenderWindow(oCUInt2(320, 200), false, oCTStrLiteral<char>("Test"), true);
		ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
		ASSERT_EQ(m_oEngine.GetMainGlRenderWindow(), m_pWindow);
		// SDL window events carry this id, and the tests stamp it on the events they push so that
		// those are routed to this window.
		m_uWindowId = m_pWindow->GrabView().GetWindow().GetWindowId();
		// Drops what creating the window queued, so a test sees only the events it pushes itself.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	void TearDown() override
	{
		m_oEngine.OnShutDownMain();
		// Asks the engine instead of using m_pWindow, because a test may already have removed the
		// window; ClosingTheWindowClearsTheCallbacks does so.
		if (m_oEngine.GetMainRenderWindow())
			m_oEngine.RemoveRenderWindow(*m_oEngine.GetMainRenderWindow());
		m_oEngine.UnregisterPlatformSpecificModules();
		oMac::PreReturn();
	}

	// Only queues the event; the caller still has to pump. The event's data1 and data2 stay zero.
	// A failed ASSERT leaves this helper, not the test that called it.
	void PushWindowEvent(Uint8 kind)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_WINDOWEVENT;
		e.window.event = kind;
		e.window.windowID = m_uWindowId;
		ASSERT_EQ(SDL_PushEvent(&e), 1);
	}

	oGlEngine m_oEngine;
	oCGlRenderWindow* m_pWindow = nullptr;
	uint32_t m_uWindowId = 0;
};

// The callback is a plain function pointer with no room for a context, so its results go to a
// global that the test clears before use.
std::vector<uint32_t> g_vPlatformTestInputEvents;
void PlatformTestInputEvent(void* event) { g_vPlatformTestInputEvents.push_back(static_cast<SDL_Event*>(event)->type); }

TEST_F(PlatformWindowTest, RealCoreContextAndDefaultFramebuffer)
{
	GLint major = 0, minor = 0, profile = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
	// Packs the version into one number for the comparison: 3.2 gives 32 and 4.6 gives 46.
	EXPECT_GE(major * 10 + minor, 32);
	EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
	// Starts at -1, which is no framebuffer name, so a query that wrote nothing could not match by
	// chance.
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
	glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
	glReadPixels(160, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	// The colour scaled to bytes: 0.25 * 255 = 63.75 gives 64, 0.5 * 255 = 127.5 gives 128 and
	// 0.75 * 255 = 191.25 gives 191. The tolerance of 1 leaves room for either rounding.
	unsigned char const expected[4] = {64, 128, 191, 255};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(corner[i], expected[i], 1) << i;
		EXPECT_NEAR(centre[i], expected[i], 1) << i;
	}
	// A whole frame presents without error.
	m_oEngine.MainStep();
	EXPECT_FALSE(m_oEngine.MustTerminate());
}

namespace
{
	// The time moves by a tenth of a millisecond a reading, and by what is slept.
	class oCGlTestClock : public oIEngineClock
	{
	public:
		// Each reading moves the time on, so code that waits by reading the clock again still gets
		// to its end. No real time passes in a sleep.
		long long GetUpTime() override { return m_iNow += 100; }
		void Sleep(long long microseconds) override { m_iNow += microseconds; }
		long long m_iNow = 1000000;
	};
}

// The offscreen swap returns at once whatever the swap interval: with "VSync"
// asked for, the engine finds it out and paces at the display's rate.
TEST_F(PlatformWindowTest, AnOffscreenSwapIsPacedAtTheDisplayRate)
{
	oCGlTestClock clock;
	m_oEngine.SetClock(&clock);
	oCRenderSettings::Grab().m_bVSync = true;
	oCRenderSettings::Grab().m_uMaxFps = 0;
	// The same fallback rate is expected of the engine when the display reports a refresh rate of
	// 0.
	unsigned int const rate = m_pWindow->GetRefreshRate() ? m_pWindow->GetRefreshRate() : oIEngine::c_uUnknownRefreshRate;
	::testing::internal::CaptureStderr();
	// Stops as soon as the engine gives up on vertical sync. The cap of twice the judged frames
	// ends the loop if it never does, and the check below then fails.
	for (unsigned i = 0; i < 2 * oIEngine::c_uVSyncJudgedFrames && m_oEngine.VSyncHolds(); ++i)
		m_oEngine.MainStep();
	// Also ends the capture of stderr, so later output is visible again.
	std::string const said = ::testing::internal::GetCapturedStderr();
	EXPECT_FALSE(m_oEngine.VSyncHolds());
	EXPECT_NE(said.find("frames are paced at " + std::to_string(rate) + " Hz"), std::string::npos) << said;
	long long const start = clock.m_iNow;
	for (int i = 0; i < 10; ++i)
		m_oEngine.MainStep();
	// In whole microseconds: at 60 Hz a period is 16666, so ten frames must take at least 166660
	// and less than 183326. The spare period absorbs the 100 that each clock reading adds.
	long long const period = 1000000 / rate;
	EXPECT_GE(clock.m_iNow - start, 10 * period);
	EXPECT_LT(clock.m_iNow - start, 11 * period) << "ten frames at the display's rate";
	EXPECT_FALSE(m_oEngine.MustTerminate());
	// The clock is a local object, so the engine has to let go of it before the test returns.
	m_oEngine.SetClock(nullptr);
	// The settings are shared beyond this test; they go back to their defaults, not to the values
	// found at the start.
	oCRenderSettings::Grab() = oCRenderSettings();
}

TEST_F(PlatformWindowTest, QuitEventLeavesThroughTheStopFlag)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	// Pushing alone changes nothing: the flag is raised only when the frame takes the event from
	// the queue.
	EXPECT_FALSE(m_oEngine.MustTerminate());
	m_oEngine.MainStep();
	EXPECT_TRUE(m_oEngine.MustTerminate());
	EXPECT_TRUE(m_pWindow->IsCreated()); // the main window stays until the modules stop
}

TEST_F(PlatformWindowTest, WindowCloseLeavesThroughTheStopFlag)
{
	PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
	m_oEngine.MainStep();
	EXPECT_TRUE(m_oEngine.MustTerminate());
	EXPECT_TRUE(m_pWindow->IsCreated());
}

TEST_F(PlatformWindowTest, CtrlQQuitsAndPlainQDoesNot)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_KEYDOWN;
	e.key.windowID = m_uWindowId;
	e.key.keysym.sym = SDLK_q;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	m_oEngine.MainStep();
	EXPECT_FALSE(m_oEngine.MustTerminate());
	// The same event is sent again with just the modifier added, so the control key alone accounts
	// for the different outcome.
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
	// Seven events are pushed and five are expected, in the order pushed: motion and wheel do not
	// go through this callback.
	std::vector<uint32_t> const expected = {SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYUP, SDL_MOUSEBUTTONUP};
	EXPECT_EQ(g_vPlatformTestInputEvents, expected);
	// With a null pointer SDL only reports whether an event is waiting and removes none.
	EXPECT_EQ(SDL_PollEvent(nullptr), 0); // every pending event was taken
}

TEST_F(PlatformWindowTest, InputEventsReachTheInputModule)
{
	// The render window installed its callback when it was made: keys, buttons
	// and typed text go on to the input module.
	oCInputModule input;
	SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_TEXTINPUT;
	e.text.windowID = m_uWindowId;
	// Bounded by the size of the event's fixed text array, and the result is terminated.
	SDL_strlcpy(e.text.text, "z", sizeof(e.text.text));
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	oMac::PeekTranslateDispatchMessage();
	// An ASSERT, because the next check reads element 0 and must not run on an empty list.
	ASSERT_EQ(input.GetTypedCodepoints().GetLength(), 1u);
	EXPECT_EQ(input.GetTypedCodepoints()[0], unsigned('z'));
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
	EXPECT_EQ(m_pWindow->GetMouseX(), 17);
	EXPECT_EQ(m_pWindow->GetMouseY(), 42);
	// Beyond both edges: parked on the bottom-right corner.
	m_pWindow->_SetMousePos(0x7FFFFFFF, 0x7FFFFFFF);
	// The corner is the size itself, 320 and 200, one past the last pixel at 319 and 199.
	EXPECT_EQ(m_pWindow->GetMouseX(), 320);
	EXPECT_EQ(m_pWindow->GetMouseY(), 200);
	m_pWindow->_SetMousePos(5000, 10);
	// Here x is far beyond the edge but y = 10 is inside, so nothing is clamped: the parking needs
	// both coordinates to be out.
	EXPECT_EQ(m_pWindow->GetMouseX(), 5000);
}

// The offscreen platform refuses to capture the mouse; the window keeps the
// flag the UI routes by, and motion outside the window still arrives.
TEST_F(PlatformWindowTest, MouseCaptureHoldsWhateverThePlatformAnswers)
{
	m_pWindow->SetCaptureMouse(true);
	EXPECT_TRUE(m_pWindow->GetCaptureMouse());
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_MOUSEMOTION;
	e.motion.windowID = m_uWindowId;
	// Left of the window and below its 200 rows. The position has to arrive as it is, negative
	// value included.
	e.motion.x = -30;
	e.motion.y = 250;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_EQ(m_pWindow->GetMousePos(), oCInt2(-30, 250));
	m_pWindow->SetCaptureMouse(false);
	EXPECT_FALSE(m_pWindow->GetCaptureMouse());
}

int g_iPlatformTestWheel = 0;
void PlatformTestWheel(int step) { g_iPlatformTestWheel = step; }

TEST_F(PlatformWindowTest, WheelBecomesOneStep)
{
	// The callback is shared by the platform layer, so it is kept here and put back at the end.
	oMac::oTMouseWheelPf const previous = oMac::GetMouseWheelPf();
	oMac::SetMouseWheelPf(&PlatformTestWheel);
	struct Wheel
	{
		int x, y;
		Uint32 direction;
		int expected;
	};
	// Only the sign of y counts, not its size: 3 becomes 1 and -2 becomes -1. A flipped direction
	// reverses the sign, so 1 becomes -1.
	Wheel const table[] = {
		{0, 3, SDL_MOUSEWHEEL_NORMAL, 1}, {0, -2, SDL_MOUSEWHEEL_NORMAL, -1}, {0, 1, SDL_MOUSEWHEEL_FLIPPED, -1},
		{0, -1, SDL_MOUSEWHEEL_FLIPPED, 1}, {4, 0, SDL_MOUSEWHEEL_NORMAL, 7}, // horizontal only: no step
	};
	for (Wheel const& w : table)
	{
		// No step has the value 7, so finding it afterwards proves that the callback was not
		// called. The horizontal row expects just that.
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
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	oMac::PeekTranslateDispatchMessage();

	// The event pushed next carries no size, its data being zero, so the 400x300 expected below
	// has to be read from the window itself.
	SDL_SetWindowSize(m_pWindow->GrabView().GetWindow().GetSdlWindow(), 400, 300);
	PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
	oMac::PeekTranslateDispatchMessage();
	EXPECT_EQ(m_pWindow->GetPixelWidth(), 400u);
	EXPECT_EQ(m_pWindow->GetPixelHeight(), 300u);

	// Minimising also makes the window inactive, and restoring brings both states back.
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
	// The view is called directly, without the queue, because the return value is what matters: it
	// tells whether the key was taken as a shortcut.
	oCMacGlView& view = m_pWindow->GrabView();
	SDL_KeyboardEvent key;
	SDL_zero(key);
	key.type = SDL_KEYDOWN;
	key.keysym.sym = SDLK_m;
	key.keysym.mod = KMOD_RCTRL;
	EXPECT_TRUE(view.performKeyEquivalent(key));
	// Control is still held, so this shows that the letter matters; the next case keeps the letter
	// and drops control.
	key.keysym.sym = SDLK_h;
	EXPECT_FALSE(view.performKeyEquivalent(key));
	key.keysym.sym = SDLK_m;
	key.keysym.mod = KMOD_NONE;
	EXPECT_FALSE(view.performKeyEquivalent(key));
}

// The window's view is a graphics resource of the view library: the library
// takes it through a context loss and back, and closing the window gives it
// back to the library, which destroys it.
TEST_F(PlatformWindowTest, TheWindowsViewComesFromTheViewLibrary)
{
	oCGfxView* view = m_pWindow->GetGfxView();
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->GetSize(), oCUInt2(320, 200));
	EXPECT_TRUE(view->IsInstalled());
	// Compares addresses and never reads through v, so it can still be asked about secondView
	// after that view is gone.
	auto inLibrary = [](oCGfxView const* v) {
		for (oIResource const* r = g_oGfxViewLibrary.GetDynamicResources().m_pHead; r; r = r->m_pNext)
			if (r == v)
				return true;
		return false;
	};
	EXPECT_TRUE(inLibrary(view));

	g_oGfxViewLibrary.HardwareContextLost();
	EXPECT_FALSE(view->IsInstalled());
	EXPECT_TRUE(view->IsUninstalledByContextLoss());
	g_oGfxViewLibrary.HardwareContextRestored();
	EXPECT_TRUE(view->IsInstalled());
	EXPECT_FALSE(view->IsUninstalledByContextLoss());
	EXPECT_EQ(m_pWindow->GetGfxView(), view) << "the same view, installed again";

	oCGlRenderWindow* second = m_oEngine._CreateRenderWindow(oCUInt2(64, 32), false, oCTStrLiteral<char>("Test"), true);
	ASSERT_NE(second, nullptr) << SDL_GetError();
	oCGfxView* secondView = second->GetGfxView();
	ASSERT_NE(secondView, nullptr);
	EXPECT_NE(secondView, view) << "each window has a view of its own";
	EXPECT_EQ(secondView->GetSize(), oCUInt2(64, 32));
	// Counted while both windows exist, so removing the second has to lower it by exactly one.
	unsigned const held = g_oGfxViewLibrary.GetDynamicResources().m_uCount;
	m_oEngine.RemoveRenderWindow(*second);
	EXPECT_EQ(g_oGfxViewLibrary.GetDynamicResources().m_uCount, held - 1);
	EXPECT_FALSE(inLibrary(secondView));
	// An empty pending list shows that the view was not left waiting for a later release.
	EXPECT_EQ(g_oGfxViewLibrary.GetPendingResources().m_uCount, 0u) << "released and destroyed with its window";
	EXPECT_TRUE(inLibrary(view));
}

TEST_F(PlatformWindowTest, ClosingTheWindowClearsTheCallbacks)
{
	m_oEngine.RemoveRenderWindow(*m_pWindow);
	// The engine has removed the window, so the stale pointer is cleared; TearDown finds no main
	// window and skips its own removal.
	m_pWindow = nullptr;
	EXPECT_FALSE(oMac::ShutDown()); // no callback: refused
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&e), 1);
	oMac::PeekTranslateDispatchMessage();
	// The quit event was taken from the queue, but with the callbacks gone nothing passes it on to
	// the engine.
	EXPECT_FALSE(m_oEngine.MustTerminate());
}

// Runs a complete application, from PreMain through Main to PreReturn, with the quit pushed from
// inside Run. It is meant to be called through GlEngineIsolated, so its checks count by way of the
// exit code.
void PlatformTestQuitEndsTheRunThroughTerminate()
{
	struct App : oCEngineApplication
	{
		App(oIEngine& e) : oCEngineApplication(e, 0, 0, oCTStrLiteral<char>("TarnResources/")) {}
		void Run() override
		{
			// The quit arrives in the first frame (the start-up progress
			// display already pumps the events).
			if (++m_iRuns == 1)
			{
				SDL_Event e;
				SDL_zero(e);
				e.type = SDL_QUIT;
				SDL_PushEvent(&e);
			}
			oCEngineApplication::Run();
		}
		void Terminate() override
		{
			// Counted before the base call, so the final check shows that quitting led to
			// Terminate once and not repeatedly.
			++m_iTerminates;
			oCEngineApplication::Terminate();
		}
		int m_iRuns = 0;
		int m_iTerminates = 0;
	};
	oGlEngine engine;
	engine.SetStartOptions(oCUInt2(64, 48), false, oCTStr<char>(), true);
	App app(engine);
	// Kinds 0 to 2 are all accepted and 3 is not, so an application answers to more than one kind.
	EXPECT_TRUE(app.IsKind(2));
	EXPECT_TRUE(app.IsKind(1));
	EXPECT_TRUE(app.IsKind(0));
	EXPECT_FALSE(app.IsKind(3));
	oMac::PreMain();
	// A writable array, because argv takes char* and a string literal is const.
	char progName[] = "TarnGame";
	char* argv[] = {progName};
	EXPECT_EQ(oMac::Main(1, argv), 0);
	oMac::PreReturn();
	EXPECT_EQ(app.m_iRuns, 1);
	EXPECT_EQ(app.m_iTerminates, 1);
	EXPECT_TRUE(engine.MustTerminate());
	EXPECT_EQ(engine.GetMainRenderWindow(), nullptr); // closed by the engine's stop hook
}

TEST(PlatformEngineApplication, QuitEndsTheRunThroughTerminate)
{
	// Passes only if the child ends by itself with code 0. A failed check gives 1, and a crash is
	// not an ordinary exit, so either one fails here.
	EXPECT_EXIT(GlEngineIsolated(&PlatformTestQuitEndsTheRunThroughTerminate), ::testing::ExitedWithCode(0), "");
}

TEST(PlatformFullScreen, ShortcutsAndSizes)
{
	oMac::PreMain();
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
	{
		// A zero size in a window: 90 % of the desktop.
		oCGlRenderWindow window;
		ASSERT_TRUE(window.Create(nullptr, oCUInt2(0, 0), false, oCTStr<char>(), true, false));
		int w = 0, h = 0;
		window.GrabView().GetWindow().GetSize(w, h);
		// Multiplied before dividing to keep the integer result: a width of 1024 gives 92160 / 100
		// = 921, while 90 / 100 taken first would be 0.
		EXPECT_EQ(w, desktop.w * 90 / 100);
		EXPECT_EQ(h, desktop.h * 90 / 100);
	}
	{
		// The block keeps the engine's life short: its window is removed and the engine destroyed
		// before PreReturn. The window of the block above is gone already.
		oGlEngine engine;
		engine.SetStartOptions(oCUInt2(0, 0), true, oCTStr<char>(), false);
		// Creates the main window from the start options set just before, so those have to be
		// given first.
		engine.OnInitializeGraphics();
		ASSERT_NE(engine.GetMainGlRenderWindow(), nullptr);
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
		// After this the reference to the window is dangling, so it must remain the last use.
		engine.RemoveRenderWindow(window);
	}
	oMac::PreReturn();
}

TEST_F(PlatformWindowTest, PushedKeysButtonsAndTextReachTheInputModule)
{
	oCInputModule input;
	input.InitializeModule();
	oSTime time;
	SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
	struct Row
	{
		// One row is one press and release. The type decides whether sym and code or button is
		// used, and key is the number that the input module must report as pressed.
		Uint32 type; // key or button event
		SDL_Keycode sym;
		SDL_Scancode code;
		Uint8 button;
		unsigned key;
		char const* why;
	};
	// Letters go by symbol: q and z give 17 and 26, their places in the alphabet, though q is
	// paired with the scancode of A. Digits go by place: '&' on the scancode of 1 still counts as
	// "1". Keypad digits run on from 37 for 0 to 46 for 9.
	Row const rows[] = {
		{SDL_MOUSEBUTTONDOWN, 0, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LEFT, 85, "left button"},
		{SDL_MOUSEBUTTONDOWN, 0, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RIGHT, 86, "right button"},
		{SDL_MOUSEBUTTONDOWN, 0, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_MIDDLE, 89, "middle button"},
		{SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_A, 0, 17, "a letter by the layout's character, not its place"},
		{SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, 0, 26, "the last letter"},
		{SDL_KEYDOWN, SDLK_AMPERSAND, SDL_SCANCODE_1, 0, 28, "\"1\" where the key types '&'"},
		{SDL_KEYDOWN, SDLK_0, SDL_SCANCODE_0, 0, 27, "\"0\""},
		{SDL_KEYDOWN, SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 37, "keypad 0"},
		{SDL_KEYDOWN, SDLK_KP_9, SDL_SCANCODE_KP_9, 0, 46, "keypad 9"},
		{SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 63, "keypad +"},
		{SDL_KEYDOWN, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 64, "keypad -"},
		{SDL_KEYDOWN, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 65, "keypad *"},
		{SDL_KEYDOWN, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 66, "keypad /"},
	};
	for (Row const& r : rows)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = r.type;
		// SDL_Event is a union, so only the member that belongs to the event type may be filled
		// in.
		if (r.type == SDL_KEYDOWN)
		{
			e.key.windowID = m_uWindowId;
			e.key.keysym.sym = r.sym;
			e.key.keysym.scancode = r.code;
		}
		else
		{
			e.button.windowID = m_uWindowId;
			e.button.button = r.button;
		}
		ASSERT_EQ(SDL_PushEvent(&e), 1);
		oMac::PeekTranslateDispatchMessage();
		time.Increment(1.0f / 60.0f);
		input.StepRun(time);
		EXPECT_TRUE(input.GetKeyState(oSInputKey::EType(r.key)).IsPressed()) << r.why;
		// The same event is sent again with only its type changed, so the release names the very
		// key or button that was pressed.
		e.type = r.type == SDL_KEYDOWN ? SDL_KEYUP : SDL_MOUSEBUTTONUP;
		ASSERT_EQ(SDL_PushEvent(&e), 1);
		oMac::PeekTranslateDispatchMessage();
		// The time is not advanced for this second step, so the release has to show without any
		// time having passed.
		input.StepRun(time);
		EXPECT_FALSE(input.GetKeyState(oSInputKey::EType(r.key)).IsPressed()) << r.why;
	}

	// Typed text arrives as code points, whole characters.
	input.ClearTypedCodepoints();
	// The second text is one character in two UTF-8 bytes: the low bits of C3 and A9 give 3 * 64 +
	// 41 = 233, which is E9. Both events wait in the queue together, so their order is checked
	// too.
	for (char const* text : {"&", "\xC3\xA9"})
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_TEXTINPUT;
		e.text.windowID = m_uWindowId;
		SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
		ASSERT_EQ(SDL_PushEvent(&e), 1);
	}
	oMac::PeekTranslateDispatchMessage();
	ASSERT_EQ(input.GetTypedCodepoints().GetLength(), 2u);
	EXPECT_EQ(input.GetTypedCodepoints()[0], unsigned('&'));
	EXPECT_EQ(input.GetTypedCodepoints()[1], 0xE9u); // 'é' as U+00E9, not its first byte
	input.TerminateModule();
}

TEST_F(PlatformWindowTest, PickingRaysFollowTheCameraForTheWindowSize)
{
	oCCamera camera; // from (10, 10, 10) at the origin
	oCVec3 start, end;
	// The centre pixel looks along the camera's axis, out to the far plane.
	ASSERT_TRUE(m_pWindow->GetRayFromScreenCoordinates(camera, oCVec2(160, 100), start, end));
	// The unit direction from the camera to its target; the checks below measure along it.
	oCVec3 const axis = (camera.GetTarget() - camera.GetPosition()).GetNormalized();
	EXPECT_NEAR((start - camera.GetPosition()).GetNormalized().Dot(axis), 1.0f, 1e-4f);
	// Single-precision inversion with near 0.1 and far 5000: within 1 %.
	EXPECT_NEAR((end - camera.GetPosition()).Dot(axis), camera.GetFar(), camera.GetFar() * 1e-2f);
	// The view point (0, 0) is the same ray.
	oCVec3 viewStart, viewEnd;
	// View coordinates have their origin in the middle of the window, so (0, 0) matches pixel
	// (160, 100).
	ASSERT_TRUE(m_pWindow->GetRayFromViewCoordinates(camera, oCVec2(0, 0), viewStart, viewEnd));
	EXPECT_NEAR(viewStart.GetDistance(start), 0.0f, 1e-3f);
	// The top-left pixel leans up and left of the axis.
	ASSERT_TRUE(m_pWindow->GetRayFromScreenCoordinates(camera, oCVec2(0, 0), start, end));
	// The inverted view matrix leads from camera to world space: row 0 points to the camera's
	// right and row 1 up. Up and left therefore means a positive product with row 1 and a negative
	// one with row 0.
	oCMatrix4 world;
	camera.ComputeInvertedViewMatrix(world);
	oCVec3 const dir = (end - start).GetNormalized();
	EXPECT_GT(dir.Dot(world.GetRow(1)), 0.0f);
	EXPECT_LT(dir.Dot(world.GetRow(0)), 0.0f);

	// Orthographic: every pixel gives the axis from near to far.
	camera.SetOrthographic(true);
	// A pixel well away from the centre, so a ray that still depended on the position would miss
	// the axis.
	ASSERT_TRUE(m_pWindow->GetRayFromScreenCoordinates(camera, oCVec2(3, 7), start, end));
	EXPECT_NEAR(start.GetDistance(camera.GetPosition() + axis * camera.GetNear()), 0.0f, 1e-4f);
	EXPECT_NEAR(end.GetDistance(camera.GetPosition() + axis * camera.GetFar()), 0.0f, 1e-2f);

	// A view matrix that cannot be inverted gives no ray.
	camera.SetOrthographic(false);
	// Perspective is back on by now, so the refusal is tested in the mode that gave rays at the
	// start.
	oCMatrix4 singular;
	singular.m_af[0][0] = singular.m_af[1][1] = singular.m_af[2][2] = 0.0f;
	camera.SetForcedMatrix(singular);
	EXPECT_FALSE(m_pWindow->GetRayFromScreenCoordinates(camera, oCVec2(160, 100), start, end));
	EXPECT_FALSE(m_pWindow->GetRayFromViewCoordinates(camera, oCVec2(0, 0), start, end));
}

TEST_F(PlatformWindowTest, ASteadyFrameSendsOnlyWhatChanges)
{
	// Two frames settle the state record; the third is counted.
	oSTime time{0.016f, 0.0f};
	m_oEngine.MainStepImplementation(time);
	m_oEngine.MainStepImplementation(time);
	// Cleared after the settling frames, so whatever they created, queried or sent stays out of
	// the figures below.
	g_oGl.ResetCounts();
	m_oEngine.MainStepImplementation(time);
	// A glGet* can make the driver wait for pending work, so state is expected to come from the
	// engine's own record.
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindQuery), 0u) << "no glGet* in a steady frame";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "no GL object made in a steady frame";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eClearColor), 0u) << "the clear colour the record holds is not sent again";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eClear), 1u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eFlush), 1u);
	// Written to the test report for comparison between runs; no limit is checked.
	RecordProperty("GlCallsPerFrame", int(g_oGl.GetTotalCount()));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

namespace
{
	// Listens to both signals of a window. The cancel flag is copied into each closing event, so
	// the test can change the answer between two attempts with the same listener.
	struct oSClosingLog
	{
		bool cancel = false;
		int closing = 0;
		int closed = 0;
		void OnClosing(oIRenderWindowClosing& event)
		{
			++closing;
			event.m_bCancel = cancel;
		}
		void OnClosed(oIRenderWindow&) { ++closed; }
	};
} // namespace

TEST_F(PlatformWindowTest, ASecondWindowMovesResizesAndClosesByItsOwnButton)
{
	oCUIWindowMgr ui;
	oIRenderWindow* second = m_oEngine.AddRenderWindow(ui, oCUInt2(200, 150), false, oCTStrLiteral<char>("Second"), true, false);
	ASSERT_NE(second, nullptr) << SDL_GetError();
	second->SetOuterScreenPos(oCInt2(100, 80));
	EXPECT_EQ(second->GetOuterScreenPos(), oCInt2(100, 80));
	second->SetPixelSize(oCUInt2(260, 170));
	EXPECT_EQ(second->GetPixelSize(), oCUInt2(260, 170));
	ASSERT_NE(second->GetDesktop(), nullptr);
	EXPECT_EQ(second->GetDesktop()->GetSize(), oCInt2(260, 170)) << "the desktop follows the window";
	// One zero side is enough to refuse the whole request, so the earlier 260x170 stays.
	second->SetPixelSize(oCUInt2(0, 170));
	EXPECT_EQ(second->GetPixelSize(), oCUInt2(260, 170)) << "a zero size is refused";

	oSClosingLog log;
	// The signals are given the address of the log, which has to live for as long as they can
	// fire.
	second->GrabClosingSignal().Add(&log, &oSClosingLog::OnClosing);
	second->GrabClosedSignal().Add(&log, &oSClosingLog::OnClosed);
	uint32_t const id = static_cast<oCGlRenderWindow*>(second)->GrabView().GetWindow().GetWindowId();
	// Holds just the id, by value, so a push never touches the window object, which the second
	// closing destroys.
	auto const pushClose = [id] {
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_WINDOWEVENT;
		e.window.event = SDL_WINDOWEVENT_CLOSE;
		e.window.windowID = id;
		ASSERT_EQ(SDL_PushEvent(&e), 1);
	};
	log.cancel = true;
	pushClose();
	m_oEngine.MainStep();
	EXPECT_EQ(log.closing, 1);
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 2u) << "a cancelled closing keeps the window";
	EXPECT_FALSE(m_oEngine.MustTerminate()) << "a second window's button never quits";

	log.cancel = false;
	pushClose();
	m_oEngine.MainStep();
	// The counts run on from the cancelled attempt: two requests to close, but a single actual
	// closing.
	EXPECT_EQ(log.closing, 2);
	EXPECT_EQ(log.closed, 1) << "removed after the frame's input";
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
	EXPECT_FALSE(m_oEngine.MustTerminate());
}
