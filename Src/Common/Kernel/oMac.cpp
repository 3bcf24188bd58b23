/*
 * Runs the SDL side of the platform shell: start-up, the event pump, shutdown, and callbacks
 * through which the engine hears of platform events. PreMain starts SDL, Main drives the
 * application object from command line to termination, and PreReturn closes SDL again.
 * PeekTranslateDispatchMessage drains the queue, offers input and audio-device events to their
 * callbacks, then routes window events to the view that owns them. One shared state object holds
 * the run flags, the callbacks and the default framebuffer number. A callback that is not set
 * makes its forwarding function do nothing, or return false for ShutDown.
 */
#include "Kernel/oMac.h"

#include "Kernel/oApplication.h"
#include "Kernel/oMacWindow.h"
#include "Kernel/oPath.h"
#include "Kernel/oPlatform.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
	struct oSMacShellState
	{
		bool m_bRunning = false;
		bool m_bFinishedLaunching = false;
		bool m_bSdlStarted = false;
		oMac::oTShutDownPf m_pShutDown = nullptr;
		oMac::oTSetAppActivePf m_pSetAppActive = nullptr;
		oMac::oTHandleInputEventPf m_pHandleInputEvent = nullptr;
		oMac::oTMouseWheelPf m_pMouseWheel = nullptr;
		oMac::oTAudioDeviceEventPf m_pAudioDeviceEvent = nullptr;
		int m_iDefaultFbo = 0;
	};

	oSMacShellState& oMacShell()
	{
		// Built on first use, so a setter called during static initialisation already finds a
		// constructed state.
		static oSMacShellState s_oState;
		return s_oState;
	}

	// The events the engine's input layer decodes before they are dispatched.
	bool oMacIsInputEvent(uint32_t type)
	{
		switch (type)
		{
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		case SDL_TEXTINPUT:
			return true;
		default:
			return false;
		}
	}

	// The window an event belongs to, 0 when it has none.
	uint32_t oMacEventWindowId(SDL_Event const& e)
	{
		switch (e.type)
		{
		case SDL_WINDOWEVENT: return e.window.windowID;
		case SDL_MOUSEMOTION: return e.motion.windowID;
		case SDL_MOUSEWHEEL: return e.wheel.windowID;
		case SDL_KEYDOWN:
		case SDL_KEYUP: return e.key.windowID;
		default: return 0;
		}
	}

	// The application's answer to a quit request: the engine decides, and the
	// program never ends from here.
	void oMacApplicationShouldTerminate() { (void)oMac::ShutDown(); }
}

namespace oMac
{
	// A second call while running does nothing. If both SDL starts fail, m_bRunning stays false
	// and the event pump returns at once.
	void PreMain()
	{
		oSMacShellState& st = oMacShell();
		if (st.m_bRunning) return;
		// A window close is a request to the engine, never a quit by itself.
		SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
		SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
		if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
		{
			fprintf(stderr, "SDL start-up failed: %s\n", SDL_GetError());
			// Without a display the program can still run without a window.
			if (SDL_Init(SDL_INIT_EVENTS) != 0) return;
		}
		st.m_bSdlStarted = true;
		st.m_bRunning = true;
	}

	// The three application steps run in this order and the result is 0 in each case, including
	// when no application object exists.
	int Main(int argc, char** argv)
	{
		oIApplication* app = oIApplication::GetSingleton();
		if (app == nullptr) return 0;
		app->GrabCommandLine().Build(argc, argv);
		app->Initialize();
		app->RunUntilMustTerminate();
		app->Terminate();
		return 0;
	}

	void PreReturn()
	{
		oSMacShellState& st = oMacShell();
		st.m_bRunning = false;
		st.m_bFinishedLaunching = false;
		// SDL is closed only if PreMain started it; clearing the flag afterwards makes a repeated
		// call harmless and lets PreMain start again.
		if (st.m_bSdlStarted) SDL_Quit();
		st.m_bSdlStarted = false;
	}

	void PreMainLoop()
	{
		oSMacShellState& st = oMacShell();
		if (st.m_bFinishedLaunching) return;
		// Set before the notification, so a nested call cannot announce the launch twice.
		// PreReturn clears it.
		st.m_bFinishedLaunching = true;
		oCMacWindow::_ApplicationDidFinishLaunching();
	}

	bool IsRunning() { return oMacShell().m_bRunning; }
	bool HasFinishedLaunching() { return oMacShell().m_bFinishedLaunching; }

	void PeekTranslateDispatchMessage()
	{
		if (!oMacShell().m_bRunning) return;
		SDL_Event e;
		// Drains the whole queue in one call, so events do not pile up from one frame to the next.
		while (SDL_PollEvent(&e) != 0)
		{
			// The input callback runs before the view gets the same event; a key press with a
			// known window therefore reaches both.
			if (oMacIsInputEvent(e.type)) HandleInputEvent(&e);
			if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED) HandleAudioDeviceEvent(&e);
			if (e.type == SDL_QUIT)
			{
				oMacApplicationShouldTerminate();
				// A quit request concerns the application, so it skips the window routing below.
				continue;
			}
			uint32_t id = oMacEventWindowId(e);
			// Id 0 means no window, so no view is looked up. A close event whose window has no
			// view falls through to the shutdown request instead of being lost.
			oCMacGlView* view = id != 0 ? oCMacGlView::_FindFromWindowId(id) : nullptr;
			if (view != nullptr)
				view->_DispatchEvent(e);
			else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
				oMacApplicationShouldTerminate();
		}
	}

	void SetShutDownPf(oTShutDownPf function) { oMacShell().m_pShutDown = function; }
	void SetSetAppActivePf(oTSetAppActivePf function) { oMacShell().m_pSetAppActive = function; }
	void SetHandleInputEventPf(oTHandleInputEventPf function) { oMacShell().m_pHandleInputEvent = function; }
	void SetMouseWheelPf(oTMouseWheelPf function) { oMacShell().m_pMouseWheel = function; }
	oTMouseWheelPf GetMouseWheelPf() { return oMacShell().m_pMouseWheel; }

	void SetAudioDeviceEventPf(oTAudioDeviceEventPf function) { oMacShell().m_pAudioDeviceEvent = function; }

	void HandleAudioDeviceEvent(void* event)
	{
		if (oMacShell().m_pAudioDeviceEvent != nullptr) oMacShell().m_pAudioDeviceEvent(event);
	}

	// Without a callback the answer is false and nothing is shut down.
	bool ShutDown() { return oMacShell().m_pShutDown != nullptr && oMacShell().m_pShutDown(); }

	void SetAppActive(bool active)
	{
		if (oMacShell().m_pSetAppActive != nullptr) oMacShell().m_pSetAppActive(active);
	}

	void HandleInputEvent(void* event)
	{
		if (oMacShell().m_pHandleInputEvent != nullptr) oMacShell().m_pHandleInputEvent(event);
	}

	void MouseWheel(int step)
	{
		if (oMacShell().m_pMouseWheel != nullptr) oMacShell().m_pMouseWheel(step);
	}

	// SDL numbers left, middle, right as 1, 2, 4, while the result uses left 1, right 2, middle 4.
	// Left plus right is 5 in SDL and becomes 3 here; X1 is 8 in both.
	unsigned int _MapMouseButtonMask(unsigned int sdl)
	{
		unsigned int mask = 0;
		if (sdl & SDL_BUTTON_LMASK) mask |= 1u;
		if (sdl & SDL_BUTTON_RMASK) mask |= 2u;
		if (sdl & SDL_BUTTON_MMASK) mask |= 4u;
		// X1, X2 and any further buttons keep their order above the middle one.
		mask |= (sdl & ~(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK));
		return mask;
	}

	unsigned int PressedMouseButtons()
	{
		// The mouse state is only meaningful with video running, which PreMain's events-only
		// fallback does not provide.
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
		return _MapMouseButtonMask(SDL_GetMouseState(nullptr, nullptr));
	}

	// An absolute XDG_DATA_HOME wins, then HOME, then the home directory of the password entry.
	// HOME=/srv/u gives /srv/u/.local/share/. With none of them the result is empty, so callers
	// must be ready for that.
	oCTString<char> GetCurrentUserDirectory()
	{
		oCTString<char> dir;
		char const* xdg = getenv("XDG_DATA_HOME");
		if (xdg != nullptr && xdg[0] == '/') // relative values are invalid and ignored
		{
			dir = xdg;
			oFilePath::AddEndingSeparatorIfNone(dir);
			return dir;
		}
		char const* home = getenv("HOME");
		if (home == nullptr || home[0] == 0)
		{
			struct passwd const* pw = getpwuid(getuid());
			home = pw != nullptr ? pw->pw_dir : nullptr;
		}
		if (home == nullptr || home[0] == 0) return dir;
		dir = home;
		oFilePath::AddEndingSeparatorIfNone(dir);
		dir += ".local/share/";
		return dir;
	}

	void GetAppStoreResourcePath(oCTString<char>& out)
	{
		out.Clear();
		oPlatform::GetExecutableDirectory(out);
	}

	void GetAppStoreUserDataDirectory(oCTString<char>& out) { out = GetCurrentUserDirectory(); }

	int GetDefaultFbo() { return oMacShell().m_iDefaultFbo; }
	void _SetDefaultFbo(int fbo) { oMacShell().m_iDefaultFbo = fbo; }
}
