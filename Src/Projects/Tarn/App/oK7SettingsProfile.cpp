/*
 * Keeps the player's audio, language, control and graphics choices, gives them defaults, stores
 * them by version and hands them to the engine. Loaded values pass through _Sanitize and then wait
 * for the Apply methods, which each send one area. Controls differ: a reset, or a change reported
 * by the input module, refreshes the game input at once. The Choose functions hold the decisions
 * apart from the engine modules, so they can be run without them.
 */
#include "Tarn/App/oK7SettingsProfile.h"

#include "AudioFMod/oFModModule.h"
#include "Engine/App/oIEngine.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "GlEngine/oScreenDevice.h"
#include "Input/oInputModule.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/Render/oK7RenderPipeline.h"

#include <cmath>
#include <utility>

namespace
{
	// Pad values are buttons of pad 0.
	constexpr oSInputKey::EType oSettingsPadButton(unsigned button) { return oSInputKey::EType(oSInputKey::IndexedPad0Button0 + button); }
	constexpr oSInputKey::EType c_eSettingsNoKey = oSInputKey::None;

	// One row per control, at the index of its oSK7KeyboardControl value. The keyboard bindings
	// are stored by that same index, so moving a control would give a player's saved keys to
	// another one; a new control belongs at the end.
	struct oSControl
	{
		char const* m_szLabel;
		// The number does not follow the row: Hero Walk has 62 but sits in the last row, after 83.
		unsigned m_uText;
		oSInputKey::EType m_eKeyboard;
		oSInputKey::EType m_eSecondary;
		oSInputKey::EType m_ePad;
		// A second pad layout, independent of m_ePad: Hero Dash is on button 1 there and on button
		// 0 here.
		oSInputKey::EType m_eSingleGrip;
	};
	// Counts from A, so it needs a capital letter and key values that follow the alphabet: 'W'
	// gives A + 22.
	constexpr oSInputKey::EType oLetter(char c) { return oSInputKey::EType(oSInputKey::A + (c - 'A')); }
	constexpr oSInputKey::EType oDigit(unsigned d) { return oSInputKey::EType(oSInputKey::N0 + d); }

	// The AZERTY variants never apply: the input module reports no AZERTY
	// keyboard on this platform.
	oSControl const c_aControls[oSK7KeyboardControl::Count] = {
		{"Hero Move Up", 58, oSInputKey::Up, oLetter('W'), c_eSettingsNoKey, c_eSettingsNoKey},
		{"Hero Move Down", 59, oSInputKey::Down, oLetter('S'), c_eSettingsNoKey, c_eSettingsNoKey},
		{"Hero Move Right", 60, oSInputKey::Right, oLetter('D'), c_eSettingsNoKey, c_eSettingsNoKey},
		{"Hero Move Left", 61, oSInputKey::Left, oLetter('A'), c_eSettingsNoKey, c_eSettingsNoKey},
		{"Hero Carry Object", 63, oLetter('E'), c_eSettingsNoKey, oSettingsPadButton(0), oSettingsPadButton(1)},
		{"Hero Interact", 64, oLetter('E'), c_eSettingsNoKey, oSettingsPadButton(0), oSettingsPadButton(1)},
		{"Hero Attack", 65, oLetter('L'), c_eSettingsNoKey, oSettingsPadButton(2), oSettingsPadButton(2)},
		{"Hero Dash", 66, oSInputKey::Space, c_eSettingsNoKey, oSettingsPadButton(1), oSettingsPadButton(0)},
		{"Hero Crush", 67, oLetter('K'), c_eSettingsNoKey, oSettingsPadButton(0), oSettingsPadButton(1)},
		{"Hero Switch Main Character", 68, oSInputKey::Tab, c_eSettingsNoKey, oSettingsPadButton(6), c_eSettingsNoKey},
		{"Hero Lurk", 69, c_eSettingsNoKey, c_eSettingsNoKey, c_eSettingsNoKey, c_eSettingsNoKey},
		{"Hero Giver Order", 70, c_eSettingsNoKey, c_eSettingsNoKey, oSettingsPadButton(5), c_eSettingsNoKey},
		{"Hero Combo Mode", 71, oLetter('Y'), c_eSettingsNoKey, oSettingsPadButton(4), oSettingsPadButton(6)},
		{"Hero Combo Power Charge", 72, oLetter('U'), c_eSettingsNoKey, oSettingsPadButton(1), oSettingsPadButton(1)},
		{"Hero Combo UpperCut", 73, oLetter('I'), c_eSettingsNoKey, oSettingsPadButton(3), oSettingsPadButton(3)},
		{"Hero Combo Swing", 74, oLetter('I'), c_eSettingsNoKey, oSettingsPadButton(3), oSettingsPadButton(3)},
		{"Hero Combo 360", 75, oLetter('O'), c_eSettingsNoKey, oSettingsPadButton(2), oSettingsPadButton(2)},
		{"Hero Combo Grab Enemy", 76, oLetter('P'), c_eSettingsNoKey, oSettingsPadButton(0), oSettingsPadButton(0)},
		{"Hero Change Dolmar Mode", 77, oLetter('Q'), c_eSettingsNoKey, oSettingsPadButton(3), oSettingsPadButton(3)},
		{"Hero Set Dolmar Rock", 78, oDigit(1), c_eSettingsNoKey, oSettingsPadButton(0), oSettingsPadButton(0)},
		{"Hero Set Dolmar Fire", 79, oDigit(2), c_eSettingsNoKey, oSettingsPadButton(1), oSettingsPadButton(1)},
		{"Hero Set Dolmar Ice", 80, oDigit(3), c_eSettingsNoKey, oSettingsPadButton(2), oSettingsPadButton(2)},
		{"Hero Set Dolmar Magnetic", 81, oDigit(4), c_eSettingsNoKey, oSettingsPadButton(3), oSettingsPadButton(3)},
		{"Hero Use Pipkin", 82, oLetter('R'), c_eSettingsNoKey, oSettingsPadButton(7), oSettingsPadButton(7)},
		{"Hero Drink Potion", 83, oLetter('R'), c_eSettingsNoKey, oSettingsPadButton(7), oSettingsPadButton(7)},
		{"Hero Walk", 62, oSInputKey::Shift, c_eSettingsNoKey, c_eSettingsNoKey, c_eSettingsNoKey},
	};

	// FMOD Studio paths: they must match the names of the VCAs in the sound banks for the volumes
	// to reach them.
	char const* const c_szSfxVca = "vca:/sfx_vca";
	char const* const c_szMusicVca = "vca:/music_vca";
	char const* const c_szVoicesVca = "vca:/voices_vca";

	// A NaN or a value outside [0, 1] becomes the default or the nearest end.
	float oSettingsUnitOr(float v, float fallback) { return v != v ? fallback : v < 0.f ? 0.f
																			: v > 1.f   ? 1.f
																						: v; }
	// None is the highest value accepted, and a larger stored number falls back to it. A negative
	// one wraps to a large unsigned value and ends there too.
	oSLanguage::EType oSettingsLanguageOr(unsigned v) { return v <= oSLanguage::None ? oSLanguage::EType(v) : oSLanguage::None; }

	// The nearest whole number, exact halves downward.
	uint32_t oSettingsRoundHalfDown(double v) { return uint32_t(std::ceil(v - 0.5)); }
}

// In this group of getters an out-of-range control, Count included, gives an empty label, text 0
// or no key. Count can turn up because change notices pass it for the whole set.
oCTStr<char> oSK7KeyboardControl::GetLabel(unsigned control)
{
	return control < Count ? oCTStr<char>(c_aControls[control].m_szLabel) : oCTStr<char>();
}

unsigned oSK7KeyboardControl::GetLocalTextValue(unsigned control) { return control < Count ? c_aControls[control].m_uText : 0; }
oSInputKey::EType oSK7KeyboardControl::GetDefaultKeyKeyboard(unsigned control) { return control < Count ? c_aControls[control].m_eKeyboard : c_eSettingsNoKey; }
oSInputKey::EType oSK7KeyboardControl::GetSecondaryDefaultKeyKeyboard(unsigned control) { return control < Count ? c_aControls[control].m_eSecondary : c_eSettingsNoKey; }
oSInputKey::EType oSK7KeyboardControl::GetDefaultKeyPad(unsigned control) { return control < Count ? c_aControls[control].m_ePad : c_eSettingsNoKey; }
oSInputKey::EType oSK7KeyboardControl::GetDefaultKeySwitchSingleGrip(unsigned control) { return control < Count ? c_aControls[control].m_eSingleGrip : c_eSettingsNoKey; }

oREGISTER_CLASS(oCK7SettingsProfile)
void oCK7SettingsProfile::StaticConstructor(oCMetaClass& meta)
{
	// Minor 8 brought the voice language, the last field of Serialize. A new field raises this
	// together with c_uCurrentMinor.
	meta.SetVersion(oCVersion(1, 8));
	meta.SetLabel(oCTStrLiteral<char>("K7 Settings Profile"));
}

oCK7SettingsProfile::oCK7SettingsProfile()
{
	for (unsigned i = 0; i < oSK7KeyboardControl::Count; ++i)
		m_aeKeyboardBindings[i] = m_aeSecondaryKeyboardBindings[i] = m_aePadBindings[i] = m_aeSingleGripBindings[i] = c_eSettingsNoKey;
	// Runs before the object listens to the input module, so the defaults cannot come back through
	// _OnControlBindingModified.
	Reset();
	if (oCInputModule* input = oCInputModule::GetSingleton())
	{
		input->RegisterKeyBindingModifiedNotification(oCInputModule::oTKeyBindingCb(this, &oCK7SettingsProfile::_OnControlBindingModified));
		m_bListening = true;
	}
}

oCK7SettingsProfile::~oCK7SettingsProfile()
{
	// Without a registration in the constructor there is nothing to withdraw. With one, it must go
	// before the object does, as the callback holds this pointer.
	if (oCInputModule* input = oCInputModule::GetSingleton(); input && m_bListening)
		input->UnregisterKeyBindingModifiedNotification(oCInputModule::oTKeyBindingCb(this, &oCK7SettingsProfile::_OnControlBindingModified));
}

void oCK7SettingsProfile::Reset()
{
	ResetAudio();
	m_eTextLanguage = m_eVoiceLanguage = oSLanguage::None;
	ResetControls();
	ResetGraphics();
	// -1 means no driver chosen. It is set here and not in ResetAudio, so resetting the volumes
	// alone keeps the player's output device.
	m_iAudioDriver = -1;
}

void oCK7SettingsProfile::ResetAudio()
{
	m_fReservedAudioLevel = 0.8f;
	m_fMusicVolume = 0.8f;
	m_fVoicesVolume = 1.0f;
	m_fEffectsVolume = 1.0f;
	m_bCinematicSubtitles = true;
}

void oCK7SettingsProfile::ResetControls()
{
	for (unsigned i = 0; i < oSK7KeyboardControl::Count; ++i)
	{
		m_aeKeyboardBindings[i] = oSK7KeyboardControl::GetDefaultKeyKeyboard(i);
		m_aeSecondaryKeyboardBindings[i] = oSK7KeyboardControl::GetSecondaryDefaultKeyKeyboard(i);
		m_aePadBindings[i] = oSK7KeyboardControl::GetDefaultKeyPad(i);
		m_aeSingleGripBindings[i] = oSK7KeyboardControl::GetDefaultKeySwitchSingleGrip(i);
	}
	m_bVibration = true;
	// Sent once after the whole set is written, with Count in place of a single control, so
	// listeners see the complete defaults.
	m_oOnBindingChanged.Call(oSK7KeyboardControl::Count);
	oCK7GameInput::RefreshInputDefs(*this);
}

void oCK7SettingsProfile::ResetGraphics()
{
	m_uReservedLanguage = oSLanguage::None;
	m_bWindowed = false;
	m_sScreenName.Clear();
	// 0 by 0 means no resolution chosen: ChooseStartGraphics then takes the desktop's.
	m_oResolution = oCUInt2(0, 0);
	m_bVerticalSync = true;
	m_uReservedGraphics = 1;
	m_fGamma = 0.5f;
	m_bBloom = m_bAmbientOcclusion = m_bIndirectLighting = m_bDepthOfField = true;
}

oSInputKey::EType oCK7SettingsProfile::GetControlPad(unsigned control, unsigned pad) const
{
	if (control >= oSK7KeyboardControl::Count || pad >= 4 || m_aePadBindings[control] == c_eSettingsNoKey)
		return c_eSettingsNoKey;
	// Bindings name buttons of pad 0 and the other pads repeat the same block further on, so pad 2
	// adds two blocks. An unbound control has to be caught above, since None plus an offset would
	// name an unrelated key.
	return oSInputKey::EType(m_aePadBindings[control] + oSInputKey::c_uPadBlockSize * pad);
}

// An unknown control or a key past the key range is dropped silently. Unlike ResetControls, this
// does not refresh the input definitions itself; it only informs the listeners.
void oCK7SettingsProfile::ChangeControlKeyboard(unsigned control, oSInputKey::EType key)
{
	if (control >= oSK7KeyboardControl::Count || unsigned(key) >= oSInputKey::Count)
		return;
	m_aeKeyboardBindings[control] = key;
	m_oOnBindingChanged.Call(oSK7KeyboardControl::EType(control));
}

void oCK7SettingsProfile::ChangeControlSecondaryKeyboard(unsigned control, oSInputKey::EType key)
{
	if (control >= oSK7KeyboardControl::Count || unsigned(key) >= oSInputKey::Count)
		return;
	m_aeSecondaryKeyboardBindings[control] = key;
	m_oOnBindingChanged.Call(oSK7KeyboardControl::EType(control));
}

// Called by the input module. Which key changed is ignored: the carry key is copied from the
// interact key and the whole set is announced in any case.
void oCK7SettingsProfile::_OnControlBindingModified(oSInputKey::EType*)
{
	// One key carries objects and interacts.
	m_aeKeyboardBindings[oSK7KeyboardControl::HeroCarryObject] = m_aeKeyboardBindings[oSK7KeyboardControl::HeroInteract];
	m_oOnBindingChanged.Call(oSK7KeyboardControl::Count);
	oCK7GameInput::RefreshInputDefs(*this);
}

void oCK7SettingsProfile::ApplyAudioSettings()
{
	m_oApplied.Add("ApplyAudioSettings");
	std::pair<char const*, float> const vcas[] = {{c_szSfxVca, m_fEffectsVolume}, {c_szMusicVca, m_fMusicVolume}, {c_szVoicesVca, m_fVoicesVolume}};
	for (auto const& [path, volume] : vcas)
	{
		// Recorded before the module is looked up, so m_oSent shows the volumes even when no audio
		// is running.
		m_oSent.Add(path, volume);
		if (oCFModModule* audio = oCFModModule::GetCurrent())
			audio->SetVCAVolume(oCTStr<char>(path), volume);
	}
}

int oCK7SettingsProfile::ChooseAudioDriver(int stored, int count)
{
	// With 3 drivers, -1 becomes 0, 2 stays 2, and 5 gives -1, which leaves the current driver
	// alone. A count of 0 also gives -1.
	int const index = stored < 0 ? 0 : stored;
	return index < count ? index : -1;
}

void oCK7SettingsProfile::ApplyAudioDriverSettings()
{
	m_oApplied.Add("ApplyAudioDriverSettings");
	oCFModModule* audio = oCFModModule::GetCurrent();
	int const index = audio ? ChooseAudioDriver(m_iAudioDriver, audio->GetDriversCount()) : -1;
	// A non-negative index implies that audio is not null. The comparison avoids setting the
	// driver already in use.
	if (index >= 0 && index != audio->GetCurrentDriver())
		audio->SetCurrentDriver(index);
}

oSLanguage::EType oCK7SettingsProfile::ChooseVoiceLanguage(oSLanguage::EType voice, oSLanguage::EType text, bool canChoose, oSLanguage::EType system)
{
	// The text language counts only where the player may choose it, otherwise the system language
	// is the base; an explicit voice language wins over both.
	oSLanguage::EType const base = canChoose && text != oSLanguage::None ? text : system;
	return voice != oSLanguage::None ? voice : base;
}

void oCK7SettingsProfile::ApplyLanguageSettings()
{
	m_oApplied.Add("ApplyLanguageSettings");
	// Where the language cannot be chosen, the text language is left as it is. The voices are
	// applied in both cases, and after the text, whose setting they may follow.
	if (oK7Sku::CanChooseLanguage())
		oLocal::ChangeKindCurrentLanguage(c_sDefaultGameLanguageKind, m_eTextLanguage != oSLanguage::None ? m_eTextLanguage : oLocal::GetSystemLanguage());
	ApplyVoiceLanguageSettings();
}

void oCK7SettingsProfile::ApplyVoiceLanguageSettings()
{
	oSLanguage::EType const voice = ChooseVoiceLanguage(m_eVoiceLanguage, m_eTextLanguage, oK7Sku::CanChooseLanguage(), oLocal::GetSystemLanguage());
	m_oSent.Add("voice language", float(voice));
	if (oCFModModule* audio = oCFModModule::GetCurrent())
		audio->SetLanguage(voice);
}

oSK7StartGraphics oCK7SettingsProfile::ChooseStartGraphics(oCTVector<oCScreenDevice> const& displays) const
{
	oSK7StartGraphics start;
	// Tried in order: the stored screen name, the main display, the first one listed. The later
	// steps act only while display is still null, so a screen unplugged since the last run falls
	// back to the main one.
	oCScreenDevice const* display = nullptr;
	for (oCScreenDevice const& d : displays)
		if (d.GetName() == m_sScreenName)
			display = &d;
	for (oCScreenDevice const& d : displays)
		if (!display && d.IsMain())
			display = &d;
	if (!display && !displays.IsEmpty())
		display = &displays[0];
	if (!display)
	{
		// Nothing to measure: a window of a common size.
		start.m_oSize = oCUInt2(c_uNoDisplayWidth, c_uNoDisplayHeight);
		return start;
	}
	oCUInt2 const desktop = display->GetResolution();
	oCUInt2 size = desktop;
	// Modes are enumerated only for a chosen resolution; if the display lists none, the desktop
	// size stays.
	if (m_oResolution.m_uX != 0 || m_oResolution.m_uY != 0)
	{
		oCTVector<oCScreenResolution> modes;
		display->EnumAvailableResolutions(modes, true, 32, oCUInt2(0, 0));
		// The exact mode, else the nearest one (not merely the last taller
		// one, which may be far off), else the desktop size.
		uint64_t best = ~uint64_t(0);
		for (oCScreenResolution const& mode : modes)
		{
			// Signed differences, since a mode may be smaller than the wish. For a stored 1900 by
			// 1000, the mode 1920 by 1080 scores 400 + 6400 = 6800 and 1680 by 1050 scores 48400 +
			// 2500 = 50900, so the first wins.
			int64_t const dx = int64_t(mode.m_oSize.m_uX) - m_oResolution.m_uX;
			int64_t const dy = int64_t(mode.m_oSize.m_uY) - m_oResolution.m_uY;
			uint64_t const distance = uint64_t(dx * dx + dy * dy);
			// Strict, so of two equally near modes the one listed first is kept.
			if (distance < best)
			{
				best = distance;
				size = mode.m_oSize;
			}
		}
	}
	if (m_bWindowed)
	{
		// A window as large as the display would hide its borders.
		double const maxW = 0.92 * desktop.m_uX, maxH = 0.92 * desktop.m_uY;
		// Width and height are limited separately. On a 1920 by 1080 desktop the limits are 1766.4
		// and 993.6: a full-size window becomes 1766 by 994, while 1280 by 720 is untouched.
		if (size.m_uX >= maxW)
			size.m_uX = oSettingsRoundHalfDown(maxW);
		if (size.m_uY >= maxH)
			size.m_uY = oSettingsRoundHalfDown(maxH);
	}
	start.m_oSize = size;
	start.m_bFullScreen = !m_bWindowed;
	// The name of the display really picked, which differs from the stored one after a fallback.
	start.m_sScreen = display->GetName();
	return start;
}

void oCK7SettingsProfile::ApplyGraphicsAtStartSettings()
{
	m_oApplied.Add("ApplyGraphicsAtStartSettings");
	oCTVector<oCScreenDevice> displays;
	oCScreenDevice::Enum(displays, false);
	oSK7StartGraphics const start = ChooseStartGraphics(displays);
	m_oSent.Add("start width", float(start.m_oSize.m_uX));
	m_oSent.Add("start height", float(start.m_oSize.m_uY));
	if (oIEngine* engine = oIEngine::GetSingleton())
		engine->SetStartOptions(start.m_oSize, start.m_bFullScreen, start.m_sScreen, false);
}

void oCK7SettingsProfile::_Sanitize()
{
	// Only the first keyboard table is checked, as Serialize does not store the secondary, pad and
	// single-grip ones.
	for (unsigned i = 0; i < oSK7KeyboardControl::Count; ++i)
		if (unsigned(m_aeKeyboardBindings[i]) >= oSInputKey::Count)
			m_aeKeyboardBindings[i] = oSK7KeyboardControl::GetDefaultKeyKeyboard(i);
	m_eTextLanguage = oSettingsLanguageOr(m_eTextLanguage);
	m_eVoiceLanguage = oSettingsLanguageOr(m_eVoiceLanguage);
	if (m_uReservedLanguage > oSLanguage::None)
		m_uReservedLanguage = oSLanguage::None;
	// For gamma, 1.7 becomes 1, -0.2 becomes 0 and a NaN becomes 0.5.
	m_fGamma = oSettingsUnitOr(m_fGamma, 0.5f);
	m_fReservedAudioLevel = oSettingsUnitOr(m_fReservedAudioLevel, 0.8f);
	m_fMusicVolume = oSettingsUnitOr(m_fMusicVolume, 0.8f);
	m_fVoicesVolume = oSettingsUnitOr(m_fVoicesVolume, 1.0f);
	m_fEffectsVolume = oSettingsUnitOr(m_fEffectsVolume, 1.0f);
	// The upper bound depends on the drivers present, so ChooseAudioDriver checks it when the
	// setting is applied.
	if (m_iAudioDriver < -1)
		m_iAudioDriver = -1;
}

bool oCK7SettingsProfile::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uCurrentMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uCurrentMinor)
	{
		oReportError("Settings", "Settings of version 1.%u are newer than this game's 1.%u: they are not read", minor, c_uCurrentMinor);
		return false;
	}
	// The languages travel as plain numbers. Starting from the current values means that a stream
	// too old to hold them leaves them unchanged.
	unsigned text = m_eTextLanguage, voice = m_eVoiceLanguage;
	// Chained with &&, so the first failure stops the rest. These are the fields of minor 0; later
	// ones follow by rising minor. Minor 4, for example, reads up to the four effect switches,
	// while text language, audio driver and voice language keep what they had.
	bool ok = s.Serialize(m_bWindowed, "m_bWindowed") && s.Serialize(m_sScreenName, "m_sScreenName") &&
			  oSTSerialize<oCUInt2>::Serialize(s, m_oResolution, "m_oResolution") && s.Serialize(m_bVerticalSync, "m_bVerticalSync") &&
			  s.Serialize(m_uReservedGraphics, "m_uReservedGraphics") && s.Serialize(m_fReservedAudioLevel, "m_fReservedAudioLevel") &&
			  s.Serialize(m_fMusicVolume, "m_fMusicVolume") && s.Serialize(m_fVoicesVolume, "m_fVoicesVolume") &&
			  s.Serialize(m_fEffectsVolume, "m_fEffectsVolume") && s.Serialize(m_bCinematicSubtitles, "m_bCinematicSubtitles") &&
			  s.Serialize(m_uReservedLanguage, "m_uReservedLanguage");
	if (ok && minor >= 1)
	{
		unsigned read = 0;
		// Keys are read as plain numbers, so a value past the key range can come in; _Sanitize
		// later replaces it with the control's default.
		ok = oK7SerializeFixedArray(s, reinterpret_cast<unsigned*>(m_aeKeyboardBindings), oSK7KeyboardControl::Count, read,
			[](oISerializer& s, unsigned& v) { return s.Serialize(v, ""); });
	}
	ok = ok && (minor < 2 || s.Serialize(m_bVibration, "m_bVibration"));
	ok = ok && (minor < 3 || s.Serialize(m_fGamma, "m_fGamma"));
	ok = ok && (minor < 4 || (s.Serialize(m_bBloom, "m_bBloom") && s.Serialize(m_bAmbientOcclusion, "m_bAmbientOcclusion") &&
								 s.Serialize(m_bIndirectLighting, "m_bIndirectLighting") && s.Serialize(m_bDepthOfField, "m_bDepthOfField")));
	ok = ok && (minor < 5 || s.Serialize(text, "m_eTextLanguage"));
	ok = ok && (minor < 6 || s.Serialize(m_iAudioDriver, "m_iAudioDriver"));
	if (ok && minor >= 7)
	{
		// A field no longer used: written empty, read and dropped.
		oCTString<char> dropped;
		ok = s.Serialize(dropped, "m_sObsolete");
	}
	ok = ok && (minor < 8 || s.Serialize(voice, "m_eVoiceLanguage"));
	// Also done after a failed read, so the fields already taken from the stream are brought into
	// range even when false is returned.
	if (!saving)
	{
		m_eTextLanguage = oSLanguage::EType(text);
		m_eVoiceLanguage = oSLanguage::EType(voice);
		_Sanitize();
	}
	return ok;
}

void oCK7SettingsProfile::ApplyGraphicsSettings() const
{
	m_oApplied.Add("ApplyGraphicsSettings");
	// Gamma 0 gives 1.5, 0.5 gives 1 and 1 gives 0.5. The value is static and set before the
	// pipeline is looked for, so it is kept even when there is none; UpdateGammaSettings below has
	// to come after it.
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.5f - m_fGamma;
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* window = engine ? engine->GetMainRenderWindow() : nullptr;
	oCGfxView* view = window ? window->GetGfxView() : nullptr;
	// Null when the view runs another kind of pipeline, and then the effect switches are not sent.
	oCK7RenderPipeline* pipeline = view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	if (!pipeline)
		return;
	pipeline->UpdateGammaSettings();
	pipeline->SetActivateBloom(m_bBloom);
	pipeline->SetActivateSSAO(m_bAmbientOcclusion);
	pipeline->SetActivateSSGI(m_bIndirectLighting);
	pipeline->SetActivateDof(m_bDepthOfField);
}
