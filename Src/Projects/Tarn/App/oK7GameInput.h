#pragma once
// The game's side of the input definitions: the 49 named inputs that menus,
// tutorial panels and the shop show, with their keyboard and pad keys, the
// control pictures per pad model and per player. Init fills the engine's
// list when the game starts (every keyboard key "None"), RefreshInputDefs
// takes the keyboard keys from the player's bindings, Shutdown empties the
// list. The keys the game polls are its key actions; these only describe
// keys for display. Init also registers the prompts' text style,
// "InputPrompt" (light, the UI font, centred), which the screens' key
// prompts name: a key without an icon draws its label over the blank key
// frame in that colour, legible over the dark panels.
//
//     oCK7GameInput::GetSingleton()->Init(game);
//     oCK7GameInput::RefreshInputDefs(profile);     // after each rebinding
//     oCK7GameInput::Shutdown();

#include "Input/oInputKey.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"

class oIGame;
class oCK7SettingsProfile;

struct oSK7GameInputDef
{
	static constexpr unsigned c_uCount = 49;
	// The definition's name (its identifier in the list); "(None)" for -1,
	// empty for other values outside the table.
	static oCTStr<char> GetLabel(int index);
	// The key RefreshInputDefs gives it with that profile; the key Init
	// gives its pad combination (None for none).
	static oSInputKey::EType GetKeyboardKey(unsigned index, oCK7SettingsProfile const& profile);
	static oSInputKey::EType GetPadKey(unsigned index);
};

class oCK7GameInput : public oCTSingleton<oCK7GameInput, 0>
{
public:
	oCK7GameInput() = default;
	oCK7GameInput(oCK7GameInput const&) = delete;
	oCK7GameInput& operator=(oCK7GameInput const&) = delete;
	virtual ~oCK7GameInput() = default;

	// Refreshes the pad driver and fills the list: the pad picture mapped to
	// "PAD_XONE", to "PAD_X360" and unmapped (the default), the keyboard
	// picture, the keyboard allowed exactly when no pad is present, the
	// default pad atlas for each of the two players, and the 49 definitions.
	void Init(oIGame& game);
	bool HadPadAtInit() const { return m_bHasPad; }

	// Each definition's keyboard combination from the profile; names the
	// list does not hold are skipped.
	static void RefreshInputDefs(oCK7SettingsProfile const& profile);
	// Empties the list and withdraws the prompts' text style.
	static void Shutdown();

	static constexpr char const* c_szPromptStyle = "InputPrompt";

private:
	bool m_bHasPad = false;
};

extern oCK7GameInput g_oGameInputs;
