#pragma once
// oCK7SettingsProfile: the player's options, the payload of the "Settings"
// save. Here: the 26 keyboard bindings of the hero actions with their
// defaults, the four effect switches and the gamma, and the operations that
// apply them (graphics: the game pipeline's effect switches and the gamma
// multiplier; language: the system one for the game's texts; vibration and
// start graphics do nothing yet).
//
//     oCK7SettingsProfile profile;                       // every default
//     profile.ChangeControlKeyboard(oSK7KeyboardControl::HeroAttack, oSInputKey::EType(12));
//     oCK7GameInput::RefreshInputDefs(profile);          // the prompts follow

#include "Input/oInputKey.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7CallRecord.h"

// The 26 hero actions.
struct oSK7KeyboardControl
{
	enum EType : unsigned
	{
		HeroMoveUp,
		HeroMoveDown,
		HeroMoveRight,
		HeroMoveLeft,
		HeroCarryObject,
		HeroInteract,
		HeroAttack,
		HeroDash,
		HeroCrush,
		HeroSwitchMainCharacter,
		HeroLurk,
		HeroGiverOrder,
		HeroComboMode,
		HeroComboPowerCharge,
		HeroComboUpperCut,
		HeroComboSwing,
		HeroCombo360,
		HeroComboGrabEnemy,
		HeroChangeDolmarMode,
		HeroSetDolmarRock,
		HeroSetDolmarFire,
		HeroSetDolmarIce,
		HeroSetDolmarMagnetic,
		HeroUsePipkin,
		HeroDrinkPotion,
		HeroWalk,
		Count,
	};
	// "Hero Move Up" ...; empty past the table.
	static oCTStr<char> GetLabel(unsigned control);
	// None (0) for actions without a keyboard key.
	static oSInputKey::EType GetDefaultKeyKeyboard(unsigned control);
};

class oCK7SettingsProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SettingsProfile, oISerializable, 298226095)

public:
	oCK7SettingsProfile() { Reset(); }

	void Reset();
	// The bindings to their defaults, vibration on.
	void ResetControls();
	void ResetGraphics();

	// None for an action past the table.
	oSInputKey::EType GetControlKeyboard(unsigned control) const
	{
		return control < oSK7KeyboardControl::Count ? m_aeKeyboardBindings[control] : oSInputKey::None;
	}
	// Actions past the table are ignored.
	void ChangeControlKeyboard(unsigned control, oSInputKey::EType key);

	void SetEnableVibration(bool on) { m_bVibration = on; }
	// Audio, vibration and the audio driver are not applied yet: their
	// calls are recorded, with the language and graphics ones (m_oApplied).
	void ApplyAudioSettings() { m_oApplied.Add("ApplyAudioSettings"); }
	// The profile keeps no text language yet, which stands for the
	// player's own: when the build lets the language be chosen, the game's
	// texts (kind "GAM") take the system language when they have it, else
	// keep theirs.
	void ApplyLanguageSettings();
	void ApplyVibrationSetting() { m_oApplied.Add("ApplyVibrationSetting"); }
	void ApplyAudioDriverSettings() { m_oApplied.Add("ApplyAudioDriverSettings"); }
	void ApplyGraphicsAtStartSettings() {}
	// The gamma multiplier is 1.5 - gamma; the main view's game pipeline
	// takes the gamma and the four effect switches.
	void ApplyGraphicsSettings() const;

	float m_fGamma = 0.5f;
	bool m_bBloom = true;
	bool m_bAmbientOcclusion = true;
	bool m_bIndirectLighting = true;
	bool m_bDepthOfField = true;
	bool m_bVibration = true;
	mutable oCK7CallRecord m_oApplied;

private:
	oSInputKey::EType m_aeKeyboardBindings[oSK7KeyboardControl::Count];
};
