#include "Tarn/App/oK7GameInput.h"

#include "Engine/App/oGameInputDef.h"
#include "Input/oInputModule.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Ui/Descriptions/o2dElementStyle.h"

oCK7GameInput g_oGameInputs;

namespace
{
	// A keyboard key of its own, or a binding of the profile.
	constexpr int c_iBinding = 1000;
	constexpr unsigned oPad(unsigned input) { return oSInputKey::FirstPadButton0 + input; }
	constexpr unsigned c_uNoPad = oSInputKey::None;

	struct oSDef
	{
		char const* m_szName;
		int m_iKeyboard; // a key, or c_iBinding + binding
		unsigned m_uPad;
	};

	// Pad inputs of the first pad: 0 QuadDown, 1 QuadRight, 2 QuadLeft, 3
	// QuadUp, 4 ShoulderLeft, 5 ShoulderRight, 6 TriggerLeft, 7
	// TriggerRight, 8 Back, 9 Start, 16-19 the left stick up, down, left,
	// right.
	oSDef const c_aDefs[oSK7GameInputDef::c_uCount] = {
		{"Navigate Up", oSInputKey::Up, oPad(16)},
		{"Navigate Down", oSInputKey::Down, oPad(17)},
		{"Navigate Left", oSInputKey::Left, oPad(18)},
		{"Navigate Right", oSInputKey::Right, oPad(19)},
		{"Navigate Categ Right", oSInputKey::PageDown, oPad(5)},
		{"Navigate Categ Left", oSInputKey::PageUp, oPad(4)},
		{"Navigate Validate", oSInputKey::Return, oPad(0)},
		{"Navigate Cancel", oSInputKey::Escape, oPad(1)},
		{"Replay Camp", oSInputKey::A + ('R' - 'A'), oPad(3)},
		{"Option Reset", oSInputKey::Delete, oPad(3)},
		// The key the game's action uses (Delete), not R, which the replay
		// camp action shows.
		{"Activate 100 Per", oSInputKey::Delete, oPad(2)},
		{"Open GameMenu", oSInputKey::A + ('M' - 'A'), oPad(8)},
		{"Open PauseMenu", oSInputKey::Escape, oPad(9)},
		{"Hero Move Up", c_iBinding + 0, oPad(16)},
		{"Hero Move Down", c_iBinding + 1, oPad(17)},
		{"Hero Move Right", c_iBinding + 2, oPad(19)},
		{"Hero Move Left", c_iBinding + 3, oPad(18)},
		{"Hero Carry Object", c_iBinding + 4, oPad(0)},
		{"Hero Interact", c_iBinding + 5, oPad(0)},
		{"Hero Interact Wheel", c_iBinding + 5, oPad(1)},
		{"Hero Attack", c_iBinding + 6, oPad(2)},
		{"Hero Dash", c_iBinding + 7, oPad(1)},
		{"Hero Crush", c_iBinding + 8, oPad(0)},
		{"Hero Switch Main Character", c_iBinding + 9, oPad(6)},
		{"Hero Lurk", c_iBinding + 10, c_uNoPad},
		{"Hero Giver Order", c_iBinding + 11, oPad(5)},
		{"Hero Combo Mode", c_iBinding + 12, oPad(4)},
		{"Hero Combo Power Charge", c_iBinding + 13, oPad(1)},
		{"Hero Combo UpperCut", c_iBinding + 14, oPad(3)},
		{"Hero Combo Swing", c_iBinding + 15, oPad(3)},
		{"Hero Combo 360", c_iBinding + 16, oPad(2)},
		{"Hero Combo Grab Enemy", c_iBinding + 17, oPad(0)},
		{"Hero Combo Power Charge Wheel", c_iBinding + 13, oPad(1)},
		{"Hero Combo UpperCut Wheel", c_iBinding + 14, oPad(3)},
		{"Hero Combo Swing Wheel", c_iBinding + 15, oPad(3)},
		{"Hero Combo 360 Wheel", c_iBinding + 16, oPad(2)},
		{"Hero Combo Grab Enemy Wheel", c_iBinding + 17, oPad(0)},
		{"Hero Change Dolmar Mode", c_iBinding + 18, oPad(3)},
		{"Hero Set Dolmar Rock", c_iBinding + 19, oPad(0)},
		{"Hero Set Dolmar Fire", c_iBinding + 20, oPad(1)},
		{"Hero Set Dolmar Ice", c_iBinding + 21, oPad(2)},
		{"Hero Set Dolmar Magnetic", c_iBinding + 22, oPad(3)},
		{"Hero Set Dolmar Rock Wheel", c_iBinding + 19, oPad(0)},
		{"Hero Set Dolmar Fire Wheel", c_iBinding + 20, oPad(1)},
		{"Hero Set Dolmar Ice Wheel", c_iBinding + 21, oPad(2)},
		{"Hero Set Dolmar Magnetic Wheel", c_iBinding + 22, oPad(3)},
		{"Hero Use Pipkin", c_iBinding + 23, oPad(7)},
		{"Hero Drink Potion", c_iBinding + 24, oPad(7)},
		{"Hero Walk", c_iBinding + 25, c_uNoPad},
	};

	// "Ui": the pad and the keyboard pictures, 8 × 4 grids of icons.
	oCResourceRef const c_rrPadControls(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Controls/ButtonControlsXOne.png"));
	oCResourceRef const c_rrKeyboardControls(oCTStrLiteral<char>("Ui"),
		oCTStrLiteral<char>("Controls/ButtonControlsPcMouseKeyboard.png"));

	// The prompts' text style: the frame and the label are tinted by it, so
	// it must be light (the window's own text colour is black, which drew
	// the frame and its label as a black box). No font of its own: the
	// render module's default font, the UI's.
	struct oSPromptStyle
	{
		oCTextStyle m_oStyle;
		bool m_bRegistered = false;
	};
	oSPromptStyle& oGrabPromptStyle()
	{
		static oSPromptStyle s_oStyle;
		return s_oStyle;
	}
}

oCTStr<char> oSK7GameInputDef::GetLabel(int index)
{
	if (index == -1)
		return oCTStrLiteral<char>("(None)");
	return index >= 0 && unsigned(index) < c_uCount ? oCTStr<char>(c_aDefs[index].m_szName) : oCTStr<char>();
}

oSInputKey::EType oSK7GameInputDef::GetKeyboardKey(unsigned index, oCK7SettingsProfile const& profile)
{
	if (index >= c_uCount)
		return oSInputKey::None;
	int const key = c_aDefs[index].m_iKeyboard;
	return key >= c_iBinding ? profile.GetControlKeyboard(unsigned(key - c_iBinding)) : oSInputKey::EType(key);
}

oSInputKey::EType oSK7GameInputDef::GetPadKey(unsigned index)
{
	return index < c_uCount ? oSInputKey::EType(c_aDefs[index].m_uPad) : oSInputKey::None;
}

void oCK7GameInput::Init(oIGame&)
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (input)
		input->RefreshPadDriver();
	m_bHasPad = input && input->HasPad();
	oSPromptStyle& prompt = oGrabPromptStyle();
	if (!prompt.m_bRegistered)
	{
		prompt.m_oStyle.m_sName = oCTStr<char>(c_szPromptStyle);
		prompt.m_oStyle.m_cColor = oCColor(0.94f, 0.94f, 0.94f, 1.f);
		prompt.m_oStyle.m_uHAlign = 1;
		prompt.m_oStyle.m_uVAlign = 1;
		oC2dElementStyleMgr::Grab().Register2dElemStyle(prompt.m_oStyle);
		prompt.m_bRegistered = true;
	}
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	if (!list)
		return;
	list->AddDefaultPadAtlas(c_rrPadControls, oCTStrLiteral<char>("PAD_XONE"));
	list->AddDefaultPadAtlas(c_rrPadControls, oCTStrLiteral<char>("PAD_X360"));
	// Sony pads share the picture for now; their own id lets the options
	// menu show the Sony pad.
	list->AddDefaultPadAtlas(c_rrPadControls, oCTStrLiteral<char>("PAD_DS4"));
	list->AddDefaultPadAtlas(c_rrPadControls, oCTStrLiteral<char>("PAD_DS3"));
	oCGameInputAtlas* pad = list->AddDefaultPadAtlas(c_rrPadControls, oCTStr<char>());
	oCGameInputAtlas* keyboard = list->AddDefaultKeyboardAtlas(c_rrKeyboardControls);
	list->Initialize(pad, keyboard, !m_bHasPad);
	list->GrabControllerAtlases().AddCopy(pad);
	list->GrabControllerAtlases().AddCopy(pad);
	for (unsigned i = 0; i < oSK7GameInputDef::c_uCount; ++i)
	{
		oSInputKey::EType const padKey = oSK7GameInputDef::GetPadKey(i);
		list->AddInputDef(oSK7GameInputDef::GetLabel(int(i)), oCGameInputCombo(oSInputKey::None),
			padKey == oSInputKey::None ? oCGameInputCombo::None : oCGameInputCombo(padKey));
	}
}

void oCK7GameInput::RefreshInputDefs(oCK7SettingsProfile const& profile)
{
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	if (!list)
		return;
	for (unsigned i = 0; i < oSK7GameInputDef::c_uCount; ++i)
		list->SetKeyboardInputDef(oSK7GameInputDef::GetLabel(int(i)), oCGameInputCombo(oSK7GameInputDef::GetKeyboardKey(i, profile)));
}

void oCK7GameInput::Shutdown()
{
	oSPromptStyle& prompt = oGrabPromptStyle();
	if (prompt.m_bRegistered)
		oC2dElementStyleMgr::Grab().Unregister2dElemStyle(prompt.m_oStyle);
	prompt.m_bRegistered = false;
	// Its name's memory goes with the game, not at the process's exit.
	prompt.m_oStyle.m_sName = oCTString<char>();
	if (oCGameInputDefList* list = oCGameInputDefList::GrabSingle())
		list->Clear();
}
