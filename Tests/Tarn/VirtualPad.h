#pragma once
// A virtual game controller for the game harness's runs: SDL's Xbox One
// controller type (vendor 0x045E, product 0x02EA), every axis and button of
// a game controller, its buttons set with SDL_JoystickSetVirtualButton,
// its triggers at rest (a virtual axis starts in the middle of its range,
// which reads as a trigger pulled half-way). Null when SDL cannot attach
// one; the caller closes it.

#include <SDL.h>

// Another maker's pad by its USB ids (Sony's DualShock 4: 0x054C, 0x09CC).
inline SDL_Joystick* oTarnAttachVirtualPad(char const* name, Uint16 vendor = 0x045E, Uint16 product = 0x02EA)
{
	SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
	SDL_VirtualJoystickDesc desc;
	SDL_zero(desc);
	desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	desc.naxes = SDL_CONTROLLER_AXIS_MAX;
	desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
	desc.vendor_id = vendor;
	desc.product_id = product;
	desc.name = name;
	int const index = SDL_JoystickAttachVirtualEx(&desc);
	SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
	if (pad != nullptr)
	{
		SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
		SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
	}
	return pad;
}
