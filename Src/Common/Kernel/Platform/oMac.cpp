#include "Kernel/Platform/oMac.h"

#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMacWindow.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"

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
		oMac::oTPadDeviceEventPf m_pPadDeviceEvent = nullptr;
		bool m_abScancodeDown[SDL_NUM_SCANCODES] = {};
		unsigned int m_uEventButtons = 0; // bits 3 and 4: X1 and X2
		int m_iDefaultFbo = 0;
	};

	oSMacShellState& oMacShell()
	{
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

	// Keeps the polled keyboard and the side buttons from the events.
	void oMacKeepHeldInput(SDL_Event const& e)
	{
		switch (e.type)
		{
		case SDL_KEYDOWN:
		case SDL_KEYUP: oMac::_SetScancodeDown(unsigned(e.key.keysym.scancode), e.type == SDL_KEYDOWN); break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			unsigned int const bit = e.button.button == SDL_BUTTON_X1 ? 8u : (e.button.button == SDL_BUTTON_X2 ? 16u : 0u);
			unsigned int& mask = oMacShell().m_uEventButtons;
			mask = e.type == SDL_MOUSEBUTTONDOWN ? (mask | bit) : (mask & ~bit);
			break;
		}
		case SDL_WINDOWEVENT:
			// Keys released while another window has the focus never come
			// back up here.
			if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) oMac::_ClearHeldInput();
			break;
		default: break;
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
	void PreMain()
	{
		oSMacShellState& st = oMacShell();
		if (st.m_bRunning) return;
		// A window close is a request to the engine, never a quit by itself.
		SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
		SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
		// The input module releases every key and button itself while the
		// game has no focus (oPlatform::HasFocus). SDL's own rule drops pad
		// presses whenever no window holds its keyboard focus, which a
		// window may lack while the game counts as focused (an offscreen or
		// window-manager-less display): pads went dead while keys worked.
		SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
		if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
		{
			fprintf(stderr, "SDL start-up failed: %s\n", SDL_GetError());
			// Without a display the program can still run without a window.
			if (SDL_Init(SDL_INIT_EVENTS) != 0) return;
		}
		st.m_bSdlStarted = true;
		st.m_bRunning = true;
	}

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
		if (st.m_bSdlStarted) SDL_Quit();
		st.m_bSdlStarted = false;
	}

	void PreMainLoop()
	{
		oSMacShellState& st = oMacShell();
		if (st.m_bFinishedLaunching) return;
		st.m_bFinishedLaunching = true;
		oCMacWindow::_ApplicationDidFinishLaunching();
	}

	bool IsRunning() { return oMacShell().m_bRunning; }
	bool HasFinishedLaunching() { return oMacShell().m_bFinishedLaunching; }

	void PeekTranslateDispatchMessage()
	{
		if (!oMacShell().m_bRunning) return;
		SDL_Event e;
		while (SDL_PollEvent(&e) != 0)
		{
			oMacKeepHeldInput(e);
			if (oMacIsInputEvent(e.type)) HandleInputEvent(&e);
			if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED) HandleAudioDeviceEvent(&e);
			if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) HandlePadDeviceEvent(&e);
			if (e.type == SDL_QUIT)
			{
				oMacApplicationShouldTerminate();
				continue;
			}
			uint32_t id = oMacEventWindowId(e);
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

	void SetPadDeviceEventPf(oTPadDeviceEventPf function) { oMacShell().m_pPadDeviceEvent = function; }
	oTPadDeviceEventPf GetPadDeviceEventPf() { return oMacShell().m_pPadDeviceEvent; }

	void HandlePadDeviceEvent(void* event)
	{
		if (oMacShell().m_pPadDeviceEvent != nullptr) oMacShell().m_pPadDeviceEvent(event);
	}

	bool IsScancodeDown(unsigned int scancode) { return scancode < SDL_NUM_SCANCODES && oMacShell().m_abScancodeDown[scancode]; }

	void _SetScancodeDown(unsigned int scancode, bool down)
	{
		if (scancode < SDL_NUM_SCANCODES) oMacShell().m_abScancodeDown[scancode] = down;
	}

	void _ClearHeldInput()
	{
		oSMacShellState& st = oMacShell();
		for (bool& down : st.m_abScancodeDown) down = false;
		st.m_uEventButtons = 0;
	}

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
		unsigned int const kept = oMacShell().m_uEventButtons;
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kept;
		return (_MapMouseButtonMask(SDL_GetMouseState(nullptr, nullptr)) & 7u) | kept;
	}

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
