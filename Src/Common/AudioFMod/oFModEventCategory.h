#pragma once
// Event categories: oCFModEventCategory names a bus of the event level
// ("music", "bus:/music") and applies mix setups to it. Once initialised it
// binds to the bus, and follows the bank sets: the unloading signal of the
// bank set that holds its bus unbinds it, any bank set's loaded signal binds
// it again when its bus exists then. The name "master" is the master bus
// "bus:/". Without a bus every setter does nothing and the getters answer
// volume 1, not muted, not paused.
//
//     oCFModEventCategory music;
//     music.SetName(oCTStrLiteral<char>("music"));
//     music.Initialize();                          // bound once "bus:/music" is loaded
//     music.ApplySetup(oCFModEventCategorySetup(0.25f));
//
// Valid names: not empty, not ending in "/", and "master" followed by "/"
// is no name ("master" alone and "masterx" are). Stored form: u32 version 0
// and the name. Main thread only.

#include "AudioRuntime/oAudioEvents.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

class oCFModEventProject;

// "Pitch", in tones ("t").
extern oCUnitDimension c_oFModPitchDimension;
extern oCUnit c_oFModTonePitchUnit;

namespace oFMod
{
	inline constexpr oCTStrLiteral<char> MasterEventCategoryName("master");
	inline constexpr oCTStrLiteral<char> DefaultEventPitchUnitHelp("Expressed in 'tones' unit");
	extern oCUnit const& DefaultPitchUnit;

	// 0x200000 "Linear", 0x400000 "Linear-square", 0x4000000 "Custom", else "Inverse".
	oCTStr<char> GetRolloffModeLabel(unsigned mode);
	// "FMOD_SPEAKERMODE_DEFAULT" … "FMOD_SPEAKERMODE_7POINT1POINT4" for 0 to 8; empty beyond.
	oCTStr<char> GetSpeakerModeLabel(unsigned index);
}

// The mix settings a category applies. Pitch is kept for old data only.
class oCFModEventCategorySetup
{
	oREFLECTED_CLASS(oCFModEventCategorySetup, oCNullClass, 8951)
public:
	oCFModEventCategorySetup() = default;
	// The volume clamped to 0 to 1; the rest as by default.
	explicit oCFModEventCategorySetup(float volume);

	// The attributes as a self-describing field list.
	bool Serialize(oISerializer& s);

	bool m_bStopAllEvents = false;
	bool m_bApplyMute = false;
	bool m_bApplyPause = false;
	bool m_bApplyPitch = false;
	bool m_bApplyVolume = true;
	bool m_bMute = true;
	bool m_bPause = true;
	float m_fPitch = 1.0f; // tones
	float m_fVolume = 1.0f;
};

class oCFModEventCategory
{
	oREFLECTED_CLASS(oCFModEventCategory, oCNullClass, 8960)
public:
	oCFModEventCategory() = default;
	// A copy has the name and is not initialised.
	oCFModEventCategory(oCFModEventCategory const& other) : m_sName(other.m_sName) {}
	oCFModEventCategory& operator=(oCFModEventCategory const& other);
	~oCFModEventCategory() { Terminate(); }

	// True when the bus was found.
	bool Initialize();
	void Terminate();
	void SetName(oCTStr<char> const& name);
	oCTString<char> const& GetName() const { return m_sName; }
	bool HasValidName() const { return IsValidName(m_sName); }
	static bool IsValidName(oCTStr<char> const& name);
	bool IsInitialized() const { return m_bInitialized; }

	// Stop all (immediately), mute, pause, volume: each when asked.
	void ApplySetup(oCFModEventCategorySetup const& setup);
	// The bus's mute, pause and volume; pitch is not written. Nothing without bus.
	void CollectSetup(bool& mute, bool& paused, float& volume, float& pitch) const;
	void SetVolume(float volume);
	float GetVolume() const;
	void SetMuted(bool muted);
	bool GetMuted() const;
	void SetPaused(bool paused);
	bool GetPause() const;
	void StopAllEvents(bool immediate);

	bool Serialize(oISerializer& s, char const* name);
	// The bus, checked against the event system; null when unbound or gone.
	oCAudioBus* GetBus() const;

private:
	void _LookUp();
	void _OnProjectLoaded(oCFModEventProject& project);
	void _OnProjectUnloading(oCFModEventProject& project);

	oCAudioBus* m_pBus = nullptr;
	bool m_bInitialized = false;
	oCTString<char> m_sName;
	oCTString<char> m_sBusPath; // the path m_pBus was found under
};

// Editor colour of a name: blue "master", dark green valid with a bus,
// orange valid without one, red invalid.
oCColor _oCFModEventCategoryGetNameColor(oCFModEventCategory const& category);

// A named reverb preset for a game call; the mix's reverb lives in the banks.
class oCFModEventReverbPreset : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventReverbPreset, oISerializable, 8030)
public:
	// The name alone.
	bool Serialize(oISerializer& s) override;
	void ApplyToGlobal() const {}

	oCTString<char> m_sName;
};
