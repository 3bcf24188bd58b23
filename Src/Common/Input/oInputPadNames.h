#pragma once
// What a pad's inputs are called and drawn with: the generic names of the
// 24 inputs of a pad block (the input test tools show them), the display
// names of each pad family's buttons, and the code point of each button's
// icon in the icon font. Inputs are numbered as in a pad block of the key
// table (0-11 buttons, 12-15 d-pad, 16-23 stick directions).
//
//     oSInputPadButton::GetLabelForDs4(0);        // "Cross"
//     oSInputPadIcon::GetCodepointForGeneric(2);  // U+0252
//
// Inputs outside 0-23 give null names and code point 0.

#include <cstdint>

struct oSInputPadButton
{
	static constexpr unsigned c_uCount = 24;
	// "ButtonQuadDown", ..., "RightStickRight".
	static char const* GetLabel(unsigned input);
	static char const* GetLabelForX360(unsigned input);
	static char const* GetLabelForXOne(unsigned input);
	static char const* GetLabelForDs3(unsigned input);
	static char const* GetLabelForDs4(unsigned input);
	static char const* GetLabelForTfdt(unsigned input);
	static char const* GetLabelForSwitch(unsigned input);
	static char const* GetLabelForGc(unsigned input);
	static char const* GetLabelForAndroid(unsigned input);
};

// Every family reads one table: buttons 0-13 at U+0250 + input, the rest none.
struct oSInputPadIcon
{
	static uint32_t GetCodepointForX360(unsigned input) { return GetCodepointForGeneric(input); }
	static uint32_t GetCodepointForXOne(unsigned input) { return GetCodepointForGeneric(input); }
	static uint32_t GetCodepointForDs3(unsigned input) { return GetCodepointForGeneric(input); }
	static uint32_t GetCodepointForDs4(unsigned input) { return GetCodepointForGeneric(input); }
	static uint32_t GetCodepointForGeneric(unsigned input) { return input < 14 ? 592u + input : 0u; }
};
