#pragma once
// oCK7SettingsProfile: the player's options, the payload of the "Settings"
// save (version 1.8): display and start size, effects and gamma, text and
// voice language, audio driver and volumes, subtitles, the four binding
// tables of the 26 hero actions (keyboard, secondary keyboard, pad, pad
// held sideways; only the first is stored) and vibration, with one Apply
// operation per group.
//
//     oCK7SettingsProfile profile;                       // every default
//     profile.ChangeControlKeyboard(oSK7KeyboardControl::HeroAttack, oSInputKey::EType(12));
//     oCK7GameInput::RefreshInputDefs(profile);          // the prompts follow
//     profile.ApplyAudioSettings();                      // the three VCAs
//
// A stored value out of its range (a key past the key table, a language
// past oSLanguage, a gamma or volume outside [0, 1]) is put back in range
// on load, so that nothing indexes past a table; a minor version from the
// future is refused. Main thread only.

#include "Input/oInputKey.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCScreenDevice;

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
	// The index of the action's text among the game's common texts.
	static unsigned GetLocalTextValue(unsigned control);
	// None (0) for actions without a binding of that kind.
	static oSInputKey::EType GetDefaultKeyKeyboard(unsigned control);
	static oSInputKey::EType GetSecondaryDefaultKeyKeyboard(unsigned control);
	static oSInputKey::EType GetDefaultKeyPad(unsigned control);
	static oSInputKey::EType GetDefaultKeySwitchSingleGrip(unsigned control);
};

// What the window starts with.
struct oSK7StartGraphics
{
	oCUInt2 m_oSize;
	bool m_bFullScreen = false;
	oCTString<char> m_sScreen;
};

class oCK7SettingsProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SettingsProfile, oISerializable, 298226095)

public:
	static constexpr unsigned c_uCurrentMinor = 8;
	// With no display at all (headless without a video driver).
	static constexpr uint32_t c_uNoDisplayWidth = 1280, c_uNoDisplayHeight = 720;

	// Every default; listens to the input module's rebinding notice.
	oCK7SettingsProfile();
	~oCK7SettingsProfile() override;
	oCK7SettingsProfile(oCK7SettingsProfile const&) = delete;
	oCK7SettingsProfile& operator=(oCK7SettingsProfile const&) = delete;

	void Reset();
	// Volumes and subtitles.
	void ResetAudio();
	void ResetLanguage() { m_eTextLanguage = oSLanguage::None; }
	void ResetVoiceLanguage() { m_eVoiceLanguage = m_eTextLanguage; }
	// The four bindings of every action, vibration on; fires binding
	// changed with 26, then refreshes the game's input definitions.
	void ResetControls();
	void ResetGraphics();

	// None for an action past the table.
	oSInputKey::EType GetControlKeyboard(unsigned control) const { return control < oSK7KeyboardControl::Count ? m_aeKeyboardBindings[control] : oSInputKey::None; }
	// The keyboard binding itself, for an editor that writes it in place;
	// null past the table.
	oSInputKey::EType* GrabControlKeyboard(unsigned control) { return control < oSK7KeyboardControl::Count ? &m_aeKeyboardBindings[control] : nullptr; }
	oSInputKey::EType GetControlSecondaryKeyboard(unsigned control) const
	{
		return control < oSK7KeyboardControl::Count ? m_aeSecondaryKeyboardBindings[control] : oSInputKey::None;
	}
	oSInputKey::EType GetControlSingleGrip(unsigned control) const { return control < oSK7KeyboardControl::Count ? m_aeSingleGripBindings[control] : oSInputKey::None; }
	// The pad-0 button moved to the same button of that pad (24 keys a pad);
	// None for an action without a button, past the table or a pad past 3.
	oSInputKey::EType GetControlPad(unsigned control, unsigned pad) const;
	// Store the key and fire binding changed with the action; actions past
	// the table and keys past the key table are ignored.
	void ChangeControlKeyboard(unsigned control, oSInputKey::EType key);
	void ChangeControlSecondaryKeyboard(unsigned control, oSInputKey::EType key);

	void SetEnableVibration(bool on) { m_bVibration = on; }
	// Does nothing on this platform.
	void ApplyVibrationSetting() { m_oApplied.Add("ApplyVibrationSetting"); }
	// Effects, music and voices volumes to their VCAs, in that order.
	void ApplyAudioSettings();
	// Driver -1 is driver 0; an index past the drivers is ignored.
	void ApplyAudioDriverSettings();
	// The game's text language when it may be chosen (29: the system's),
	// then the voice language.
	void ApplyLanguageSettings();
	void ApplyVoiceLanguageSettings();
	// The gamma multiplier is 1.5 - gamma; the main view's game pipeline
	// takes the gamma and the four effect switches.
	void ApplyGraphicsSettings() const;
	// The display and start size handed to the engine before its window exists.
	void ApplyGraphicsAtStartSettings();

	// The choices the Apply operations make, from their inputs.
	oSK7StartGraphics ChooseStartGraphics(oCTVector<oCScreenDevice> const& displays) const;
	// -1 when nothing is to change.
	static int ChooseAudioDriver(int stored, int count);
	static oSLanguage::EType ChooseVoiceLanguage(oSLanguage::EType voice, oSLanguage::EType text, bool canChoose, oSLanguage::EType system);

	bool Serialize(oISerializer& s) override;

	// Fired with the changed action, or with 26 for every action.
	oCTCallSignal1<oSK7KeyboardControl::EType> m_oOnBindingChanged;
	bool m_bWindowed = false;
	oCTString<char> m_sScreenName; // empty: the main display
	oCUInt2 m_oResolution;         // 0, 0: the display's current size
	bool m_bVerticalSync = true;
	unsigned m_uReservedGraphics = 1;
	float m_fGamma = 0.5f; // 0 to 1
	bool m_bBloom = true;
	bool m_bAmbientOcclusion = true;
	bool m_bIndirectLighting = true;
	bool m_bDepthOfField = true;
	oSLanguage::EType m_eTextLanguage = oSLanguage::None;  // None follows the system
	int m_iAudioDriver = -1;                               // -1 is driver 0
	oSLanguage::EType m_eVoiceLanguage = oSLanguage::None; // None follows the text language
	float m_fReservedAudioLevel = 0.8f;
	float m_fMusicVolume = 0.8f;   // 0 to 1
	float m_fVoicesVolume = 1.0f;  // 0 to 1
	float m_fEffectsVolume = 1.0f; // 0 to 1
	bool m_bCinematicSubtitles = true;
	unsigned m_uReservedLanguage = oSLanguage::None;
	bool m_bVibration = true;
	// The groups applied, and what they handed to the audio runtime and the
	// engine (VCA volumes by path, the voice language, the start size).
	mutable oCK7CallRecord m_oApplied;
	oCK7CallRecord m_oSent;

private:
	void _OnControlBindingModified(oSInputKey::EType* keys);
	// Fields a file may bring out of range, back in range.
	void _Sanitize();

	oSInputKey::EType m_aeKeyboardBindings[oSK7KeyboardControl::Count];
	oSInputKey::EType m_aeSecondaryKeyboardBindings[oSK7KeyboardControl::Count];
	oSInputKey::EType m_aePadBindings[oSK7KeyboardControl::Count];
	oSInputKey::EType m_aeSingleGripBindings[oSK7KeyboardControl::Count];
	bool m_bListening = false;
};
