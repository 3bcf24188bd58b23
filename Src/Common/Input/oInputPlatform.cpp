// The platform side of the input module: SDL2 events from the window layer
// become key events, button events, double clicks and typed code points;
// polled keys are read from the shell's key-down table; controller arrivals
// and removals from the shell's pump install and remove the pad driver.

#include "Input/oInputModule.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Strings/oUnicode.h"

#include <SDL2/SDL.h>

namespace
{
	struct oSSdlKey
	{
		SDL_Scancode m_eScancode;
		oSInputKey::EType m_eKey;
	};

	// By position, so the digit row and the named keys work on every layout.
	oSSdlKey const c_aSdlScancodeKeys[] = {
		{SDL_SCANCODE_UP, oSInputKey::Up},
		{SDL_SCANCODE_DOWN, oSInputKey::Down},
		{SDL_SCANCODE_LEFT, oSInputKey::Left},
		{SDL_SCANCODE_RIGHT, oSInputKey::Right},
		{SDL_SCANCODE_KP_PLUS, oSInputKey::Plus},
		{SDL_SCANCODE_KP_MINUS, oSInputKey::Minus},
		{SDL_SCANCODE_KP_MULTIPLY, oSInputKey::Multiply},
		{SDL_SCANCODE_KP_DIVIDE, oSInputKey::Divide},
		{SDL_SCANCODE_INSERT, oSInputKey::Insert},
		{SDL_SCANCODE_DELETE, oSInputKey::Delete},
		{SDL_SCANCODE_PAGEUP, oSInputKey::PageUp},
		{SDL_SCANCODE_PAGEDOWN, oSInputKey::PageDown},
		{SDL_SCANCODE_HOME, oSInputKey::Begin},
		{SDL_SCANCODE_END, oSInputKey::End},
		{SDL_SCANCODE_ESCAPE, oSInputKey::Escape},
		{SDL_SCANCODE_RETURN, oSInputKey::Return},
		{SDL_SCANCODE_KP_ENTER, oSInputKey::Return},
		{SDL_SCANCODE_LSHIFT, oSInputKey::Shift},
		{SDL_SCANCODE_RSHIFT, oSInputKey::Shift},
		{SDL_SCANCODE_LCTRL, oSInputKey::Ctrl},
		{SDL_SCANCODE_RCTRL, oSInputKey::Ctrl},
		{SDL_SCANCODE_LALT, oSInputKey::Alt},
		{SDL_SCANCODE_RALT, oSInputKey::Alt},
		{SDL_SCANCODE_SPACE, oSInputKey::Space},
		{SDL_SCANCODE_TAB, oSInputKey::Tab},
		{SDL_SCANCODE_CAPSLOCK, oSInputKey::CapsLock},
		{SDL_SCANCODE_BACKSPACE, oSInputKey::Backspace},
		{SDL_SCANCODE_PRINTSCREEN, oSInputKey::PrintScreen},
		{SDL_SCANCODE_PAUSE, oSInputKey::Pause},
		{SDL_SCANCODE_GRAVE, oSInputKey::QuoteDbl},
	};

	oSInputKey::EType oInputKeyFromSdl(SDL_Keysym const& keysym)
	{
		SDL_Keycode const sym = keysym.sym;
		SDL_Scancode const code = keysym.scancode;
		// Letters by the character the layout gives them.
		if (sym >= SDLK_a && sym <= SDLK_z)
			return oSInputKey::EType(oSInputKey::A + (sym - SDLK_a));
		if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
			return oSInputKey::EType(oSInputKey::N0 + 1 + (code - SDL_SCANCODE_1));
		if (code == SDL_SCANCODE_0)
			return oSInputKey::N0;
		if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
			return oSInputKey::EType(oSInputKey::Numpad0 + 1 + (code - SDL_SCANCODE_KP_1));
		if (code == SDL_SCANCODE_KP_0)
			return oSInputKey::Numpad0;
		if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
			return oSInputKey::EType(oSInputKey::F1 + (code - SDL_SCANCODE_F1));
		for (oSSdlKey const& k : c_aSdlScancodeKeys)
			if (k.m_eScancode == code)
				return k.m_eKey;
		return oSInputKey::None;
	}

	oSInputKey::EType oInputKeyFromSdlButton(uint8_t button)
	{
		switch (button)
		{
		case SDL_BUTTON_LEFT: return oSInputKey::MouseButtonLeft;
		case SDL_BUTTON_RIGHT: return oSInputKey::MouseButtonRight;
		case SDL_BUTTON_MIDDLE: return oSInputKey::MouseButtonMiddle;
		case SDL_BUTTON_X1: return oSInputKey::MouseButtonBack;
		case SDL_BUTTON_X2: return oSInputKey::MouseButtonForward;
		default: return oSInputKey::None;
		}
	}

	void oInputAddCodepoint(uint32_t codepoint, void* context)
	{
		static_cast<oCInputModule*>(context)->_AddTypedCodepoint(codepoint);
	}
} // namespace

bool oCInputModule::_HandlePlatformEvent(void const* event)
{
	if (event == nullptr)
		return false;
	SDL_Event const& e = *static_cast<SDL_Event const*>(event);
	oSInputKey::EType key = oSInputKey::None;
	switch (e.type)
	{
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		key = oInputKeyFromSdlButton(e.button.button);
		if (key == oSInputKey::None)
			return false;
		if (e.type == SDL_MOUSEBUTTONDOWN)
			_SetKeyDown(key);
		else
			_SetKeyUp(key);
		// The UI hears double clicks as events; keys 87 and 88 stay off.
		if (e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2 && (key == oSInputKey::MouseButtonLeft || key == oSInputKey::MouseButtonRight))
			AddEvent(key == oSInputKey::MouseButtonLeft ? oCInputEvent::LeftDoubleClick : oCInputEvent::RightDoubleClick);
		return true;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		// Repeats are text, which arrives as text input.
		if (e.key.repeat != 0)
			return true;
		key = oInputKeyFromSdl(e.key.keysym);
		if (key == oSInputKey::None)
			return false;
		if (e.type == SDL_KEYDOWN)
			_SetKeyDown(key);
		else
			_SetKeyUp(key);
		return true;
	case SDL_TEXTINPUT:
	{
		// The text field is a fixed, terminated buffer; a malformed sequence
		// ends the decoding.
		char text[sizeof(e.text.text) + 1];
		SDL_memcpy(text, e.text.text, sizeof(e.text.text));
		text[sizeof(e.text.text)] = 0;
		oSUnicode::DecodeFromUtf8(text, &oInputAddCodepoint, this);
		return true;
	}
	default: return false;
	}
}

bool oCInputModule::_IsScancodeDown(uint32_t code)
{
	if (oMac::IsScancodeDown(code))
		return true;
	// Shift, Ctrl and Alt take either side; Return the keypad's Enter too.
	switch (code)
	{
	case SDL_SCANCODE_LSHIFT: return oMac::IsScancodeDown(SDL_SCANCODE_RSHIFT);
	case SDL_SCANCODE_LCTRL: return oMac::IsScancodeDown(SDL_SCANCODE_RCTRL);
	case SDL_SCANCODE_LALT: return oMac::IsScancodeDown(SDL_SCANCODE_RALT);
	case SDL_SCANCODE_RETURN: return oMac::IsScancodeDown(SDL_SCANCODE_KP_ENTER);
	default: return false;
	}
}

void oCInputModule::_HandlePadDeviceEvent(void const* event)
{
	if (event == nullptr)
		return;
	SDL_Event const& e = *static_cast<SDL_Event const*>(event);
	if (e.type == SDL_CONTROLLERDEVICEADDED)
	{
		// Two pads at a time: a third one waits until one of them goes.
		if ((HasPad() && m_pSecondPadDriver != nullptr) || GetPadsDisabled())
			return;
		// The first pad's own device (announced again at start-up) is no second pad.
		if (HasPad() && oGetSdlPadInstanceId(m_pPadDriver) == int(SDL_JoystickGetDeviceInstanceID(e.cdevice.which)))
			return;
		if (oIInputPadDriver* driver = oCreateSdlPadDriver(e.cdevice.which))
		{
			if (HasPad())
				_ChangeSecondPadDriver(driver);
			else
				_ChangePadDriver(driver);
		}
	}
	else if (e.type == SDL_CONTROLLERDEVICEREMOVED)
	{
		bool const first = HasPad() && oGetSdlPadInstanceId(m_pPadDriver) == e.cdevice.which;
		bool const second = m_pSecondPadDriver != nullptr && oGetSdlPadInstanceId(m_pSecondPadDriver) == e.cdevice.which;
		if (!first && !second)
			return;
		// Another connected pad, neither of the two, takes its place in one change.
		oIInputPadDriver const* const exclusions[2] = {m_pPadDriver, m_pSecondPadDriver};
		oIInputPadDriver* next = GetPadsDisabled() ? nullptr : oIInputPadDriver::CreatePadDriver(exclusions, 2);
		if (first)
			_ReplaceFirstPadDriver(next);
		else
			_ChangeSecondPadDriver(next);
	}
}
