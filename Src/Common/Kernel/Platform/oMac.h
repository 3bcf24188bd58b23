#pragma once
// The application shell over SDL2 and POSIX: process entry, the event pump,
// the three callbacks the render window installs while its window is open,
// the pressed mouse buttons, the user folders and the default framebuffer.
//
// Quit requests (SDL_QUIT, a window's close button, Ctrl+Q) are never granted
// here: they go to the shut-down callback, which asks the engine to stop, so
// the program always leaves through RunUntilMustTerminate and Terminate.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

namespace oMac
{
	// Video, events and game controllers.
	void PreMain();
	// Builds the command line, then Initialize, RunUntilMustTerminate and
	// Terminate of the application; 0 at once when there is none.
	int Main(int argc, char** argv);
	void PreReturn();
	// Finishes launching: windows created before it are shown now.
	void PreMainLoop();
	inline void DrainAutoreleasePool() {}
	// Takes every pending event without waiting and dispatches it.
	void PeekTranslateDispatchMessage();
	// Whether launching has begun (PreMain) and the shell has not stopped.
	bool IsRunning();
	bool HasFinishedLaunching();

	typedef bool (*oTShutDownPf)();
	typedef void (*oTSetAppActivePf)(bool active);
	// The event is an SDL_Event*.
	typedef void (*oTHandleInputEventPf)(void* event);
	// One wheel step of a vertical scroll: +1 up, -1 down.
	typedef void (*oTMouseWheelPf)(int step);
	void SetShutDownPf(oTShutDownPf function);
	void SetSetAppActivePf(oTSetAppActivePf function);
	void SetHandleInputEventPf(oTHandleInputEventPf function);
	// The input layer hears the wheel here; the shell includes nothing of it.
	void SetMouseWheelPf(oTMouseWheelPf function);
	oTMouseWheelPf GetMouseWheelPf();
	// The shut-down callback's answer; false (refused) without one.
	bool ShutDown();
	void SetAppActive(bool active);
	void HandleInputEvent(void* event);
	void MouseWheel(int step);
	// Audio-device arrivals and removals (SDL_AUDIODEVICEADDED/REMOVED) go to
	// the hook the audio runtime registers; the event is an SDL_Event*.
	typedef void (*oTAudioDeviceEventPf)(void* event);
	void SetAudioDeviceEventPf(oTAudioDeviceEventPf function);
	void HandleAudioDeviceEvent(void* event);
	// Game-controller arrivals and removals (SDL_CONTROLLERDEVICEADDED/
	// REMOVED) go to the hook the input layer registers, on the main thread.
	typedef void (*oTPadDeviceEventPf)(void* event);
	void SetPadDeviceEventPf(oTPadDeviceEventPf function);
	oTPadDeviceEventPf GetPadDeviceEventPf();
	void HandlePadDeviceEvent(void* event);

	// The keyboard as the pump saw it: a key-down table per SDL scancode, set
	// by SDL_KEYDOWN and cleared by SDL_KEYUP, wholly cleared when a window
	// loses the focus. Events pushed by a program reach it like real ones
	// (they never reach SDL_GetKeyboardState). Out-of-range codes read up.
	bool IsScancodeDown(unsigned int scancode);
	void _SetScancodeDown(unsigned int scancode, bool down);
	// Forgets every held key and the buttons kept from events.
	void _ClearHeldInput();

	// Bit 0 left, bit 1 right, bit 2 middle, higher bits the other buttons.
	// Buttons 4 and 5 (bits 3 and 4, SDL's X1 and X2) come from the button
	// events the pump saw, so pushed events count.
	unsigned int PressedMouseButtons();
	// SDL's button mask (left 1, middle 2, right 4, X1 8, X2 16) in the
	// engine's order.
	unsigned int _MapMouseButtonMask(unsigned int sdlMask);

	// $XDG_DATA_HOME/, else $HOME/.local/share/.
	oCTString<char> GetCurrentUserDirectory();
	// The folder that holds the program, with its trailing '/'.
	void GetAppStoreResourcePath(oCTString<char>& out);
	void GetAppStoreUserDataDirectory(oCTString<char>& out);

	// The framebuffer bound when the render window's context was first made
	// current; 0 until then.
	int GetDefaultFbo();
	void _SetDefaultFbo(int fbo);
}
