#pragma once
// A started input module fed by the real shell pump: SDL events pushed by the
// test go through oMac::PeekTranslateDispatchMessage to the module (as the
// GL render window hands them on) and to a hidden window's view (wheel,
// focus), then the module steps at 60 fps. Pads are SDL virtual joysticks.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <vector>

#include "Input/oInputModule.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oMacWindow.h"
#include "Kernel/Platform/oPlatform.h"

class InputSdlFixture : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		// The hidden window never has the keyboard focus, and SDL drops pad
		// input of an application in the background.
		SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
		oMac::PreMain();
		_oInitTermSdlGameControllers(true);
		_oRegisterSdlPadCreator(true);
	}
	static void TearDownTestSuite()
	{
		_oRegisterSdlPadCreator(false);
		_oInitTermSdlGameControllers(false);
	}

	void SetUp() override
	{
		ms_bFocus = true;
		oPlatform::SetHasFocusFunction(&HasFocus);
		oMac::SetSetAppActivePf(&SetAppActive);
		oMac::SetHandleInputEventPf(&HandleInputEvent);
		// A plain system window for the shell to dispatch to (the render
		// window makes its own, with a context).
		SDL_Window* window = SDL_CreateWindow("Input", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 64, 64, SDL_WINDOW_HIDDEN);
		ASSERT_NE(window, nullptr) << SDL_GetError();
		m_oWindow._Attach(window);
		m_pView = new oCMacGlView(m_oWindow);
		Drain();
		oMac::_ClearHeldInput();
		m_oInput.InitializeModule();
	}
	void TearDown() override
	{
		for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
			if (SDL_JoystickIsVirtual(i))
				SDL_JoystickDetachVirtual(i);
		for (SDL_Joystick* j : m_apJoysticks)
			SDL_JoystickClose(j);
		m_apJoysticks.clear();
		Drain();
		m_oInput.TerminateModule();
		delete m_pView;
		m_oWindow.Close();
		oMac::SetHandleInputEventPf(nullptr);
		oMac::SetSetAppActivePf(nullptr);
		oPlatform::SetHasFocusFunction(nullptr);
		oMac::_ClearHeldInput();
	}

	// One frame: the pump, then the module's step.
	void Frame()
	{
		oMac::PeekTranslateDispatchMessage();
		m_oTime.m_fDelta = 1.0f / 60.0f;
		m_oTime.m_fCurrent += m_oTime.m_fDelta;
		m_oInput.StepRun(m_oTime);
	}
	// Events left over from an earlier test reach nobody.
	void Drain()
	{
		SDL_PumpEvents();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}

	void PushKey(bool down, SDL_Scancode code, SDL_Keycode sym)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		e.key.windowID = m_oWindow.GetWindowId();
		e.key.keysym.scancode = code;
		e.key.keysym.sym = sym;
		SDL_PushEvent(&e);
	}
	void PushButton(bool down, Uint8 button, Uint8 clicks = 1)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		e.button.windowID = m_oWindow.GetWindowId();
		e.button.button = button;
		e.button.clicks = clicks;
		SDL_PushEvent(&e);
	}
	void PushWheel(int y)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_MOUSEWHEEL;
		e.wheel.windowID = m_oWindow.GetWindowId();
		e.wheel.y = y;
		SDL_PushEvent(&e);
	}
	void PushFocus(bool gained)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_WINDOWEVENT;
		e.window.windowID = m_oWindow.GetWindowId();
		e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
		SDL_PushEvent(&e);
	}
	void PushText(char const* utf8)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_TEXTINPUT;
		e.text.windowID = m_oWindow.GetWindowId();
		SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
		SDL_PushEvent(&e);
	}

	// A virtual joystick; a game controller of that vendor and product when
	// controller is set; rumble, when given, hears the rumble requests SDL
	// hands the pad. Returns its joystick, opened for setting values.
	SDL_Joystick* AttachPad(bool controller, Uint16 vendor = 0x1234, Uint16 product = 0x0001, char const* name = "Test pad",
		int (*rumble)(void*, Uint16, Uint16) = nullptr, void* userdata = nullptr)
	{
		SDL_VirtualJoystickDesc desc;
		SDL_zero(desc);
		desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
		desc.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
		desc.naxes = SDL_CONTROLLER_AXIS_MAX;
		desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
		desc.vendor_id = vendor;
		desc.product_id = product;
		desc.name = name;
		desc.Rumble = rumble;
		desc.userdata = userdata;
		int const index = SDL_JoystickAttachVirtualEx(&desc);
		if (index < 0)
			return nullptr;
		SDL_Joystick* joystick = SDL_JoystickOpen(index);
		if (joystick != nullptr)
			m_apJoysticks.push_back(joystick);
		return joystick;
	}
	void DetachPad(SDL_Joystick* joystick)
	{
		SDL_JoystickID const id = SDL_JoystickInstanceID(joystick);
		for (int i = 0; i < SDL_NumJoysticks(); ++i)
			if (SDL_JoystickGetDeviceInstanceID(i) == id)
				SDL_JoystickDetachVirtual(i);
	}

	static bool HasFocus() { return ms_bFocus; }
	static void SetAppActive(bool active) { ms_bFocus = active; }
	static void HandleInputEvent(void* event)
	{
		if (oCInputModule* input = oCInputModule::GetSingleton())
			input->_HandlePlatformEvent(event);
	}

	static inline bool ms_bFocus = true;
	oCInputModule m_oInput;
	oSTime m_oTime;
	oCMacWindow m_oWindow;
	oCMacGlView* m_pView = nullptr;
	std::vector<SDL_Joystick*> m_apJoysticks;
};
