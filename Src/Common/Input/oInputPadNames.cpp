/*
 * Turns a pad input number into text by table lookup. Each family getter passes its own ten-button
 * table to oFamilyLabel, which adds the names shared by the families, while GetLabel reads a
 * separate full table of generic names. The tables are constant and the results point to string
 * literals, so calls can come in any order and the caller must not free what it gets.
 */
#include "Input/oInputPadNames.h"

namespace
{
	// The position in the list is the input number, so reordering entries renames inputs.
	char const* const c_apGeneric[oSInputPadButton::c_uCount] = {"ButtonQuadDown", "ButtonQuadRight", "ButtonQuadLeft", "ButtonQuadUp",
		"ShoulderLeft", "ShoulderRight", "TriggerLeft", "TriggerRight", "Back", "Start", "LeftStickThumb", "RightStickThumb", "DirectionalUp",
		"DirectionalDown", "DirectionalLeft", "DirectionalRight", "LeftStickUp", "LeftStickDown", "LeftStickLeft", "LeftStickRight",
		"RightStickUp", "RightStickDown", "RightStickLeft", "RightStickRight"};

	// Inputs 10-23 are named alike in every family.
	char const* const c_apShared[14] = {"Left stick thumb", "Right stick thumb", "D-pad up", "D-pad down", "D-pad left", "D-pad right",
		"Left stick up", "Left stick down", "Left stick left", "Left stick right", "Right stick up", "Right stick down", "Right stick left",
		"Right stick right"};

	// Buttons 0-9 of each family.
	char const* const c_apX360[10] = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Back", "Start"};
	char const* const c_apXOne[10] = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "View", "Menu"};
	char const* const c_apDs3[10] = {"Cross", "Circle", "Square", "Triangle", "L1", "R1", "L2", "R2", "Select", "Start"};
	char const* const c_apDs4[10] = {"Cross", "Circle", "Square", "Triangle", "L1", "R1", "L2", "R2", "Share", "Options"};
	// The digits are part of the text, not the input number: input 5 gives "R1 7".
	char const* const c_apTfdt[10] = {"Cross 1", "Circle 3", "Square 2", "Triangle 4", "L1 5", "R1 7", "L2 6", "R2 8", "Select 9", "Start 10"};
	// Entries go by position on the pad: input 0, the lower button, is "B" here but "A" in
	// c_apX360.
	char const* const c_apSwitch[10] = {"B", "A", "Y", "X", "L", "R", "ZL", "ZR", "Minus", "Plus"};
	// Input 9 gives a real string here, so a null test does not catch it.
	char const* const c_apGc[10] = {"A", "B", "X", "Y", "L1", "R1", "L2", "R2", "Pause", "<unknown>"};
	char const* const c_apAndroid[10] = {"A", "B", "X", "Y", "L1", "R1", "L2", "R2", "Start", "Back"};

	// Taking the array by reference to exactly ten entries makes a table of another length fail to
	// compile.
	char const* oFamilyLabel(char const* const (&buttons)[10], unsigned input)
	{
		if (input < 10)
			return buttons[input];
		// Inputs below 10 have already returned, so the subtraction cannot wrap: 12 reads
		// c_apShared[2], "D-pad up", and 23 reads the last entry, 13.
		return input < oSInputPadButton::c_uCount ? c_apShared[input - 10] : nullptr;
	}
} // namespace

char const* oSInputPadButton::GetLabel(unsigned input) { return input < c_uCount ? c_apGeneric[input] : nullptr; }
char const* oSInputPadButton::GetLabelForX360(unsigned input) { return oFamilyLabel(c_apX360, input); }
char const* oSInputPadButton::GetLabelForXOne(unsigned input) { return oFamilyLabel(c_apXOne, input); }
char const* oSInputPadButton::GetLabelForDs3(unsigned input) { return oFamilyLabel(c_apDs3, input); }
char const* oSInputPadButton::GetLabelForDs4(unsigned input) { return oFamilyLabel(c_apDs4, input); }
char const* oSInputPadButton::GetLabelForTfdt(unsigned input) { return oFamilyLabel(c_apTfdt, input); }
char const* oSInputPadButton::GetLabelForSwitch(unsigned input) { return oFamilyLabel(c_apSwitch, input); }
char const* oSInputPadButton::GetLabelForGc(unsigned input) { return oFamilyLabel(c_apGc, input); }
char const* oSInputPadButton::GetLabelForAndroid(unsigned input) { return oFamilyLabel(c_apAndroid, input); }
