/*
 * Opens, runs and closes one SDL window with its own OpenGL core context. Create settles the size;
 * CreateAndShowOpenGLWindow picks display and mode through FindDisplayModes, makes window and
 * context and installs the shell callbacks; Create then adds the desktop and graphics view. Two
 * globals must move together: ms_pCurrent names the window whose context is current,
 * g_pCurrentGlStates points to its state record. SetCurrent sets both and Close clears them. Size
 * changes go through OnResize, which hands them on to view and desktop. Close tears down in a
 * fixed order: signal, current context, callbacks, full screen, context, system window, then
 * desktop and view.
 */
#include "GlEngine/oGlRenderWindow.h"

#include "Engine/App/oIEngine.h"
#include "Files/oConfigFile.h"
#include "GlEngine/oGlFunctions.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oGfxView.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

#include <SDL2/SDL.h>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define O_GL_WINDOW_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define O_GL_WINDOW_LSAN 1
#endif
#endif
#if defined(O_GL_WINDOW_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

// Null while no window's context is known to be current. SetCurrent compares against it to avoid a
// needless context switch.
oCGlRenderWindow* oCGlRenderWindow::ms_pCurrent = nullptr;

namespace
{
	// The window whose callbacks are installed in the shell.
	oCGlRenderWindow* s_pGlRenderWindowWithCallbacks = nullptr;

	// The system OpenGL driver keeps (and never frees) a few blocks made while
	// it starts; with the leak checker on they are not ours to report.
	struct oSGlDriverAllocationScope
	{
		// Disable and enable calls of the leak checker are counted, so a copy would enable once
		// more than it disabled.
		oSGlDriverAllocationScope(oSGlDriverAllocationScope const&) = delete;
#if defined(O_GL_WINDOW_LSAN)
		oSGlDriverAllocationScope()
		{
			__lsan_disable();
		}
		~oSGlDriverAllocationScope() { __lsan_enable(); }
#else
		oSGlDriverAllocationScope()
		{}
		~oSGlDriverAllocationScope() {}
#endif
	};

	// The display of that name, or the first main one for an empty name.
	oCScreenDevice const* oGlFindDevice(oCTVector<oCScreenDevice> const& devices, oCTStr<char> const& name, bool mainWhenEmpty)
	{
		// The first match in list order wins. An empty name takes the first main display when
		// mainWhenEmpty is set, otherwise simply the first of the list. The result points into the
		// vector, so it must not outlive it.
		for (oCScreenDevice const& d : devices)
			if (name.IsEmpty() ? (!mainWhenEmpty || d.IsMain()) : d.GetName().Equals(name))
				return &d;
		return nullptr;
	}

	oCScreenDevice const* oGlMainDevice(oCTVector<oCScreenDevice> const& devices)
	{
		return oGlFindDevice(devices, oCTStr<char>(), true);
	}

	SDL_DisplayMode oGlSdlMode(oSScreenMode const& mode)
	{
		SDL_DisplayMode m;
		// Zeroing also clears SDL's driver data pointer, for which oSScreenMode supplies nothing
		// here.
		SDL_zero(m);
		m.format = mode.m_uFormat;
		m.w = int(mode.m_uWidth);
		m.h = int(mode.m_uHeight);
		m.refresh_rate = int(mode.m_uRefreshRate);
		return m;
	}

	bool oGlSameMode(oSScreenMode const& a, oSScreenMode const& b)
	{
		// Validity counts too: a valid mode differs from an invalid one even when the numbers
		// agree.
		return a.m_bValid == b.m_bValid && a.m_uFormat == b.m_uFormat && a.m_uWidth == b.m_uWidth &&
			   a.m_uHeight == b.m_uHeight && a.m_uRefreshRate == b.m_uRefreshRate;
	}
}

// --- display-mode choice ---------------------------------------------------------------

bool oCGlRenderWindow::ParseMaxScreenFrequency(oCTStr<char> const& text, unsigned int& hz)
{
	// 64 bits leave room for one more digit before the range check: "4294967295" passes,
	// "4294967296" is refused at its last digit instead of wrapping to 0. On failure hz keeps its
	// old value.
	unsigned long long value = 0;
	if (text.IsEmpty())
		return false;
	for (uint32_t i = 0; i < text.GetLength(); ++i)
	{
		char const c = text.GetPtr()[i];
		if (c < '0' || c > '9')
			return false;
		value = value * 10 + unsigned(c - '0');
		if (value > 0xFFFFFFFFull)
			return false;
	}
	// A limit of 0 would shut out every mode with a known rate, so "0" and "000" count as invalid
	// text.
	if (value == 0)
		return false;
	hz = unsigned(value);
	return true;
}

oSGlDisplayChoice oCGlRenderWindow::FindDisplayModes(oCUInt2 const& size, oCTStr<char> const& displayName, bool fullScreen,
	oCTStr<char> const* maxScreenFrequency)
{
	oSGlDisplayChoice choice;
	choice.m_oSize = size;
	oCTVector<oCScreenDevice> devices;
	oCScreenDevice::Enum(devices, false);
	// One zero component discards the whole size: 1280x0 is treated like 0x0 and becomes the
	// display's resolution.
	bool const zero = size.m_uX == 0 || size.m_uY == 0;
	if (!fullScreen)
	{
		// In a window an unknown display name is no error: m_iDisplay stays -1 and the size stays
		// as asked.
		oCScreenDevice const* d = oGlFindDevice(devices, displayName, false);
		if (d != nullptr)
		{
			choice.m_iDisplay = int(d->GetDisplayId());
			if (zero)
				choice.m_oSize = d->GetResolution();
		}
		return choice;
	}

	oCScreenDevice const* d = oGlFindDevice(devices, displayName, true);
	if (d != nullptr)
	{
		oSScreenMode const& current = d->GetCurrentMode();
		bool matches;
		// The current mode matches on size and 32-bit colour alone. The refresh limit matters only
		// further down, when another mode has to be searched for.
		if (!zero)
			matches = current.m_bValid && current.m_uWidth == size.m_uX && current.m_uHeight == size.m_uY &&
					  oCScreenDevice::ComputeColorDepth(current) == 32;
		else
		{
			choice.m_oSize = d->GetResolution();
			matches = current.m_bValid && oCScreenDevice::ComputeColorDepth(current) == 32;
		}
		// A display that reports a rate of 0 sets no limit. A valid MaxScreenFrequency replaces
		// the display's rate rather than combining with it, so it can raise the limit as well as
		// lower it.
		unsigned int limit = d->GetRefreshRate() != 0 ? d->GetRefreshRate() : ~0u;
		if (maxScreenFrequency != nullptr)
		{
			unsigned int hz = 0;
			if (ParseMaxScreenFrequency(*maxScreenFrequency, hz))
				limit = hz;
			else
				fprintf(stderr, "Render/MaxScreenFrequency \"%.*s\" is not a refresh rate in Hz: the display's rate is kept\n",
					int(maxScreenFrequency->GetLength()), maxScreenFrequency->GetPtr());
		}
		// Both modes start as the current one, so a match can return at once and EnterFullscreen,
		// finding them equal, switches nothing.
		choice.m_iDisplay = int(d->GetDisplayId());
		choice.m_oDesktopMode = current;
		choice.m_oChosenMode = current;
		choice.m_bFullScreen = true;
		if (matches)
			return choice;
		oCTVector<oCScreenResolution> modes;
		d->EnumAvailableResolutions(modes, false, 32, oCUInt2(0, 0));
		oCScreenResolution const* best = nullptr;
		// With a limit of 60 and the wanted size offered at 50, 60 and 144 Hz, the 60 Hz mode
		// wins. The strict comparison keeps the first of several modes with equal rates.
		for (oCScreenResolution const& r : modes)
			if (r.m_oSize == choice.m_oSize && r.m_uRefreshRate <= limit && (best == nullptr || r.m_uRefreshRate > best->m_uRefreshRate))
				best = &r;
		if (best != nullptr)
		{
			choice.m_oChosenMode = best->m_oMode;
			choice.m_bSwitchesMode = true;
			return choice;
		}
		fprintf(stderr, "The display cannot show %ux%u: the window opens windowed\n", choice.m_oSize.m_uX, choice.m_oSize.m_uY);
	}
	else if (devices.IsEmpty())
		fprintf(stderr, "No display is known: the window opens windowed\n");
	else
		fprintf(stderr, "No display \"%.*s\" for full screen: the window opens windowed\n", int(displayName.GetLength()),
			displayName.GetPtr());
	// Reached only when full screen is impossible. Starting afresh drops the display, the modes
	// and the full-screen flag that may have been filled in above, so the caller sees a plain
	// windowed choice. Without a main display the asked size remains.
	choice = oSGlDisplayChoice();
	choice.m_oSize = size;
	if (oCScreenDevice const* main = oGlMainDevice(devices))
	{
		choice.m_iDisplay = int(main->GetDisplayId());
		choice.m_oSize = main->GetResolution();
	}
	return choice;
}

// --- OpenGL render window --------------------------------------------------------------

oCGlRenderWindow::oCGlRenderWindow()
	: m_pUIWindowMgr(nullptr), m_oView(m_oWindow), m_bFullscreen(false), m_iDisplay(-1),
	  m_bInFullscreen(false), m_bMiniaturized(false), m_bAppActive(true)
{
}

// Close returns at once when no window is open, so an unopened or already closed window raises no
// second closed signal.
oCGlRenderWindow::~oCGlRenderWindow() { Close(); }

bool oCGlRenderWindow::Create(oCUIWindowMgr* uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& displayName,
	bool sizeable, bool)
{
	// A second call on an open window reports success and ignores its arguments; Close must come
	// first to open it differently.
	if (IsCreated())
		return true;
	oCUInt2 chosen = size;
	if (chosen.m_uX == 0 || chosen.m_uY == 0)
	{
		oCTVector<oCScreenDevice> devices;
		oCScreenDevice::Enum(devices, false);
		oCScreenDevice const* d = oGlFindDevice(devices, displayName, true);
		// An unknown name still gives a size, measured on the main display. Whether full screen is
		// then possible is left to FindDisplayModes.
		if (d == nullptr)
			d = oGlMainDevice(devices);
		chosen = oCUInt2(1280, 720); // no display to measure
		// The multiplication comes before the integer division: a 1920x1080 display gives a
		// 1728x972 window. A display reporting a zero side leaves 1280x720 in place.
		if (d != nullptr && d->GetResolution().m_uX != 0 && d->GetResolution().m_uY != 0)
			chosen = fullScreen ? d->GetResolution()
								: oCUInt2(d->GetResolution().m_uX * 90 / 100, d->GetResolution().m_uY * 90 / 100);
	}
	oCTString<char> const title(m_sTitle.IsEmpty() ? oCTStr<char>(oCTStrLiteral<char>("Zentrik")) : oCTStr<char>(m_sTitle));
	// The request for full screen may be turned down inside, so the size used from here on is the
	// returned one, not the one asked for.
	oCUInt2 const outer = CreateAndShowOpenGLWindow(title, 0, 0, chosen.m_uX, chosen.m_uY, 0, false, fullScreen, sizeable, displayName);
	if (outer.m_uX == 0 || outer.m_uY == 0)
		return false;
	m_oOuterSize = outer;
	m_pUIWindowMgr = uiManager;
	if (uiManager != nullptr)
	{
		oCUIDesktop* desktop = uiManager->_AddDesktop(this, title);
		desktop->SetSize(int32_t(outer.m_uX), int32_t(outer.m_uY), false);
		_SetDesktop(desktop);
	}

	oCGlRenderWindow* previous = ms_pCurrent;
	SetCurrent();
	m_pGfxView = oCGfxView::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	m_pGfxView->SetSize(outer);
	// The drawable is what the context renders: it wins over the size asked.
	int w = 0, h = 0;
	// On a high-density display the drawable can have more pixels than the window has units: if a
	// 1280x720 window reports 2560x1440, view and desktop get the larger size. A side reported as
	// 0 falls back to the outer size.
	m_oView.GetDrawableSize(w, h);
	OnResize(w > 0 ? unsigned(w) : outer.m_uX, h > 0 ? unsigned(h) : outer.m_uY);
	if (previous != nullptr && previous != this)
		previous->SetCurrent();
	return true;
}

oCUInt2 oCGlRenderWindow::CreateAndShowOpenGLWindow(oCTStr<char> const& title, int, int, unsigned int width, unsigned int height,
	unsigned int, bool, bool fullScreen, bool sizeable, oCTStr<char> const& displayName)
{
	// Video must have been initialised beforehand; it is only checked here, not started.
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
	{
		fprintf(stderr, "No video device: the window cannot be opened\n");
		return oCUInt2(0, 0);
	}
	oCTString<char> maxFrequency;
	bool hasMaxFrequency = false;
	if (oIEngine* engine = oIEngine::GetSingleton())
		hasMaxFrequency = engine->GrabEngineConfigFile().ReadString(oCTStrLiteral<char>("Render"),
			oCTStrLiteral<char>("MaxScreenFrequency"), maxFrequency);
	// FindDisplayModes receives a pointer to this text, where null means the key is absent. An
	// absent key is silent, while a present but unreadable one prints a message.
	oCTStr<char> const maxFrequencyText(maxFrequency);
	oSGlDisplayChoice const choice =
		FindDisplayModes(oCUInt2(width, height), displayName, fullScreen, hasMaxFrequency ? &maxFrequencyText : nullptr);
	// From here on the flag says what was granted, not what was asked.
	fullScreen = choice.m_bFullScreen;

	// The pixel format: RGBA 8888, depth 24, stencil 8, double buffer.
	SDL_GL_ResetAttributes();
	// SDL reads these when it creates the window, so they must be set before SDL_CreateWindow. The
	// sizes are minimums, not exact demands.
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

	// Lives until the function returns by whichever path, so it spans window creation, context
	// creation and the loading of the GL functions.
	[[maybe_unused]] oSGlDriverAllocationScope driverScope;
	// Display 0 serves only to centre the window; m_iDisplay still records -1 when nothing
	// matched.
	int const display = choice.m_iDisplay >= 0 ? choice.m_iDisplay : 0;
	uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
	if (fullScreen)
		flags |= SDL_WINDOW_BORDERLESS;
	else if (sizeable)
		flags |= SDL_WINDOW_RESIZABLE;
	oCTString<char> const titleText(title);
	SDL_Window* window = SDL_CreateWindow(titleText.GetPtr(), int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
		int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), int(choice.m_oSize.m_uX), int(choice.m_oSize.m_uY), flags);
	if (window == nullptr)
	{
		fprintf(stderr, "The window cannot be opened: %s\n", SDL_GetError());
		return oCUInt2(0, 0);
	}
	// 3.3 core for instanced attributes; 3.2 core is the floor.
	SDL_GLContext context = nullptr;
	// The version is read when the context is created, so it can change between tries on the same
	// window. The first success ends the loop.
	static int const c_aMinor[2] = {3, 2};
	for (int minor : c_aMinor)
	{
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
		context = SDL_GL_CreateContext(window);
		if (context != nullptr)
			break;
	}
	if (context == nullptr)
	{
		fprintf(stderr, "No OpenGL 3.2 core context: %s\n", SDL_GetError());
		// The window has not been handed to m_oWindow yet, so it is destroyed directly.
		SDL_DestroyWindow(window);
		return oCUInt2(0, 0);
	}
	// From this point m_oWindow and m_oView hold the handles, and a failure is undone through
	// them, the context before the window it was made for.
	m_oWindow._Attach(window);
	m_oView._SetContext(context);
	// Every GL call goes through the one table, loaded with the first context.
	if (!m_oView.MakeCurrentContext() || !oGlLoadFunctions())
	{
		fprintf(stderr, "The window cannot draw: %s\n", oGlGetLoadError());
		m_oView.DestroyContext();
		m_oWindow.Close();
		return oCUInt2(0, 0);
	}
	// SDL made the new context current: the current window is this one now.
	ms_pCurrent = nullptr;
	// With ms_pCurrent cleared, SetCurrent cannot return early, so g_pCurrentGlStates moves to
	// this window's record before any state is sent.
	SetCurrent();
	m_oGlStates.m_sName = m_sTitle;
	// The reset only fills the record; Init then sends the starting state to the new context,
	// which needs the function table loaded above.
	m_oGlStates.ResetInternalStates();
	m_oGlStates.Init();
	// The shell holds one set of callbacks, so the window opened last takes them over. Recording
	// the holder keeps an older window from removing them when it closes.
	oMac::SetShutDownPf(&_ShutDownPf);
	oMac::SetSetAppActivePf(&_SetAppActivePf);
	oMac::SetHandleInputEventPf(&_HandleInputEventPf);
	s_pGlRenderWindowWithCallbacks = this;
	// m_bFullscreen tells which kind of window was opened; m_bInFullscreen tells whether it is in
	// that mode at the moment, which changes on minimising.
	m_bFullscreen = fullScreen;
	m_oBackingSize = choice.m_oSize;
	m_iDisplay = choice.m_iDisplay;
	m_oDesktopMode = choice.m_oDesktopMode;
	m_oChosenMode = choice.m_oChosenMode;
	m_bMiniaturized = false;
	m_bAppActive = true;
	m_oView.SetFullscreen(fullScreen);
	m_oView.SetSizeable(sizeable && !fullScreen);
	m_oWindow.SetTitle(titleText.GetPtr());
	m_oView.SetGlRenderWindow(this);
	// The framebuffer bound right after the context is made is the window's own.
	GLint fbo = 0;
	g_oGl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
	oMac::_SetDefaultFbo(int(fbo));
	if (fullScreen)
	{
		// Runs only after the chosen and desktop modes are stored, because it compares the two.
		EnterFullscreen();
		if (m_iDisplay >= 0)
			SDL_WarpMouseInWindow(window, int(choice.m_oSize.m_uX / 2), int(choice.m_oSize.m_uY / 2));
	}
	return m_oBackingSize;
}

// Switches to the chosen mode, or covers the desktop in its own mode when the two are equal. It
// changes nothing without a window or when already in full screen.
void oCGlRenderWindow::EnterFullscreen()
{
	SDL_Window* window = m_oWindow.GetSdlWindow();
	if (window == nullptr || m_bInFullscreen)
		return;
	// The desktop's own mode needs no switch; another mode is set first.
	uint32_t flag = SDL_WINDOW_FULLSCREEN_DESKTOP;
	// With a 2560x1440 desktop and a chosen 1920x1080 mode, the mode is set and real full screen
	// is used. If SDL refuses the mode, the flag stays at desktop full screen and the window still
	// fills the display.
	if (m_oChosenMode.m_bValid && !oGlSameMode(m_oChosenMode, m_oDesktopMode))
	{
		SDL_DisplayMode const mode = oGlSdlMode(m_oChosenMode);
		if (SDL_SetWindowDisplayMode(window, &mode) == 0)
			flag = SDL_WINDOW_FULLSCREEN;
		else
			fprintf(stderr, "The display mode %ux%u at %u Hz cannot be set: %s\n", m_oChosenMode.m_uWidth,
				m_oChosenMode.m_uHeight, m_oChosenMode.m_uRefreshRate, SDL_GetError());
	}
	if (SDL_SetWindowFullscreen(window, flag) != 0)
	{
		fprintf(stderr, "Full screen cannot be entered: %s\n", SDL_GetError());
		// The flag stays false, so a later call tries again.
		return;
	}
	m_bInFullscreen = true;
}

void oCGlRenderWindow::ExitFullscreen()
{
	if (!m_bInFullscreen)
		return;
	m_bInFullscreen = false;
	if (SDL_Window* window = m_oWindow.GetSdlWindow())
		SDL_SetWindowFullscreen(window, 0);
}

void oCGlRenderWindow::Close()
{
	if (!IsCreated())
		return;
	// Listeners are called first, while window, context, view and desktop all still exist.
	m_oClosedSignal.Call(*this);
	// When another window is current, its context is left alone.
	if (ms_pCurrent == this)
	{
		oCMacGlView::ClearCurrentContext();
		ms_pCurrent = nullptr;
	}
	// The record is a member of this window, so a pointer left behind would dangle once the window
	// is destroyed.
	if (g_pCurrentGlStates == &m_oGlStates)
		g_pCurrentGlStates = nullptr;
	_CloseOpenGLWindow();
	_ClearDesktop();
}

void oCGlRenderWindow::_CloseOpenGLWindow()
{
	// Only the window that holds the callbacks removes them; closing any other leaves them in
	// place.
	if (s_pGlRenderWindowWithCallbacks == this)
	{
		oMac::SetShutDownPf(nullptr);
		oMac::SetSetAppActivePf(nullptr);
		oMac::SetHandleInputEventPf(nullptr);
		s_pGlRenderWindowWithCallbacks = nullptr;
	}
	// Full screen is left while the system window still exists, since SDL needs the window to do
	// it.
	ExitFullscreen();
	m_oDesktopMode = oSScreenMode();
	m_oChosenMode = oSScreenMode();
	m_iDisplay = -1;
	// The view lets go of its owner before the teardown, and the context goes before the window it
	// draws to.
	m_oView.SetGlRenderWindow(nullptr);
	m_oView.DestroyContext();
	m_oWindow.Close();
}

void oCGlRenderWindow::_ClearDesktop()
{
	// Create added the desktop through this same manager. Clearing the pointers afterwards makes a
	// second call find nothing to remove.
	if (m_pDesktop != nullptr && m_pUIWindowMgr != nullptr)
		m_pUIWindowMgr->_RemoveDesktop(*m_pDesktop);
	m_pDesktop = nullptr;
	if (m_pGfxView)
	{
		// Released to the library; destroyed now, as the window goes, unless
		// another holder (the engine's main view) still keeps it.
		m_pGfxView = nullptr;
		g_oGfxViewLibrary.FlushPendingResources();
	}
}

void oCGlRenderWindow::SetTitle(oCTStr<char> const& title)
{
	// The base call comes first because both lines below read m_sTitle.
	oIRenderWindow::SetTitle(title);
	m_oGlStates.m_sName = m_sTitle;
	m_oWindow.SetTitle(m_sTitle.GetPtr());
}

void oCGlRenderWindow::SetCaptureMouse(bool on)
{
	oIRenderWindow::SetCaptureMouse(on);
	if (m_oWindow.GetSdlWindow() != nullptr)
		SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

oCInt2 oCGlRenderWindow::GetOuterScreenPos() const
{
	int x = 0, y = 0;
	if (SDL_Window* window = m_oWindow.GetSdlWindow())
		SDL_GetWindowPosition(window, &x, &y);
	return oCInt2(x, y);
}

void oCGlRenderWindow::SetOuterScreenPos(oCInt2 const& position)
{
	if (SDL_Window* window = m_oWindow.GetSdlWindow())
		SDL_SetWindowPosition(window, position.m_iX, position.m_iY);
}

void oCGlRenderWindow::SetPixelSize(oCUInt2 const& size)
{
	SDL_Window* window = m_oWindow.GetSdlWindow();
	// SDL takes signed sizes, so anything above 0x7FFFFFFF would turn negative in the cast.
	if (window == nullptr || size.m_uX == 0 || size.m_uY == 0 || size.m_uX > 0x7FFFFFFFu || size.m_uY > 0x7FFFFFFFu)
		return;
	SDL_SetWindowSize(window, int(size.m_uX), int(size.m_uY));
	// View and desktop follow at once instead of waiting for a resize event. A later event with
	// the same size is dropped by OnResize.
	OnResize(size.m_uX, size.m_uY);
}

bool oCGlRenderWindow::HandleCloseRequest()
{
	// False leaves the request to the caller, as for the first window in the manager's list. True
	// means it was dealt with here, even when a listener cancelled it.
	oIRenderWindowMgr* const windows = GrabSingleRenderWindowMgr();
	if (windows == nullptr || windows->GetFirstRenderWindow() == this)
		return false;
	// The signal passes this object on, and m_bCancel is read back after the listeners have run.
	oIRenderWindowClosing closing{*this};
	m_oClosingSignal.Call(closing);
	if (!closing.m_bCancel)
		windows->AsyncRemoveRenderWindow(*this);
	return true;
}

void oCGlRenderWindow::BringToFront()
{
	if (SDL_Window* window = m_oWindow.GetSdlWindow())
		SDL_RaiseWindow(window);
}

namespace
{
	bool oGlRenderWindowMayPresent(oCGlRenderWindow const& w)
	{
		// Without an engine, the presentable and created checks decide alone.
		oIEngine const* engine = oIEngine::GetSingleton();
		return w.IsPresentable() && w.IsCreated() && (engine == nullptr || !engine->MustTerminate());
	}
}

void oCGlRenderWindow::Flush()
{
	// A GL flush acts on whichever context is current, so it must be this window's. SwapBuffer
	// goes through the window's own view and needs no such check.
	if (oGlRenderWindowMayPresent(*this) && IsCurrent())
		g_oGl.Flush();
}

void oCGlRenderWindow::SwapBuffer()
{
	if (oGlRenderWindowMayPresent(*this))
		m_oView.FlushBuffer();
}

// If the context cannot be made current, both globals keep their old values and still describe the
// same window.
void oCGlRenderWindow::SetCurrent()
{
	if (ms_pCurrent == this)
		return;
	if (!m_oView.MakeCurrentContext())
		return;
	ms_pCurrent = this;
	g_pCurrentGlStates = &m_oGlStates;
}

bool oCGlRenderWindow::IsCurrent() const { return ms_pCurrent == this; }

unsigned int oCGlRenderWindow::GetRefreshRate() const
{
	SDL_Window* window = m_oWindow.GetSdlWindow();
	int const display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
	SDL_DisplayMode mode;
	// 0 means unknown: no window, no display, a failed query, or a display for which SDL gives no
	// rate.
	if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
		return 0;
	return unsigned(mode.refresh_rate);
}

void oCGlRenderWindow::OnResize(unsigned int width, unsigned int height)
{
	// The check for an unchanged size also stops repeated notices from resizing view and desktop
	// again.
	if (width == 0 || height == 0 || (width == m_uPixelWidth && height == m_uPixelHeight))
		return;
	m_uPixelWidth = width;
	m_uPixelHeight = height;
	m_oOuterSize = oCUInt2(width, height);
	if (m_pGfxView != nullptr)
		m_pGfxView->SetSize(m_oOuterSize);
	if (m_pDesktop != nullptr)
		m_pDesktop->SetSize(int32_t(width), int32_t(height), false);
}

void oCGlRenderWindow::DoMiniaturize()
{
	// Only a full-screen choice fills the desktop and chosen modes, so their validity tells a
	// full-screen window from an ordinary one. Leaving full screen first gives the desktop its own
	// mode back while the window is minimised.
	if (m_oDesktopMode.m_bValid)
		ExitFullscreen();
	m_oWindow.Miniaturize();
}

void oCGlRenderWindow::DidDeminiaturize()
{
	if (m_oChosenMode.m_bValid)
		EnterFullscreen();
	m_bMiniaturized = false;
}

void oCGlRenderWindow::SetAppActive(bool active)
{
	// Stored before the focus calls, so IsActive already gives the new answer while they run.
	m_bAppActive = active;
	if (active)
		_GainFocus();
	else
		_LooseFocus();
}

// The shell keeps plain function pointers without an object, so these static callbacks find their
// target through a singleton or the recorded callback holder.
bool oCGlRenderWindow::_ShutDownPf()
{
	if (oIEngine* engine = oIEngine::GetSingleton())
		engine->ForceShutDownOnBruteExit(false);
	return false;
}

void oCGlRenderWindow::_SetAppActivePf(bool active)
{
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* main = engine != nullptr ? engine->GetMainRenderWindow() : nullptr;
	// The engine's main window is preferred; until there is one, the holder of the callbacks takes
	// the change. The cast relies on the main window being an oCGlRenderWindow.
	oCGlRenderWindow* window = main != nullptr ? static_cast<oCGlRenderWindow*>(main) : s_pGlRenderWindowWithCallbacks;
	if (window != nullptr)
		window->SetAppActive(active);
}

void oCGlRenderWindow::_HandleInputEventPf(void* event)
{
	// Mouse buttons, keys and typed text (SDL_Event*) become the input
	// module's key states.
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->_HandlePlatformEvent(event);
}
