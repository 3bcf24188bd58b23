#pragma once
// oIAudioModule: the engine module through which the program plays sound:
// plain sounds and their instances, streamed music, the 3D listener, the voice
// language and the global sound and music volumes. One concrete module exists
// (the audio module over the own runtime, AudioFMod/oFModModule.h); it is the
// singleton: oCTSingleton<oIAudioModule>::GetSingleton().
//
// The base keeps the state (listener, language, volumes, loaded sounds and
// open music) and leaves every device action to the underscore operations;
// the public wrappers do nothing while sound is off. Sound is off when the
// command line has "-nosound" (also written "-nosound=..."), or when key
// "EnableSound" of section "Debug" of the engine configuration is 0; any
// other value leaves the command line's decision, and "-nosound" always wins.
//
//     oIAudioModule* audio = oCTSingleton<oIAudioModule>::GetSingleton();
//     oCSoundInstance door(sound);
//     door.Play2d();          // a channel only while sound is on and the gate lets it
//     audio->SetGlobalSoundVolume(0.5f);
//
// Main thread only; channel ends arrive during the concrete module's step.

#include "EngineModule/oIEngineModule.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"

class oCSound;
class oCMusic;
class oCSoundInstance;
class oC3dSoundInstance;
class oISoundAnim;
struct oCSoundPcmBuffer;

// Named values applied to every new data-driven event instance.
class oCAudioModuleParamSet
{
public:
	// Adds the name or replaces its value.
	void SetParam(oCTStr<char> const& name, float value);
	// Null when the name is not set.
	float const* FindParam(oCTStr<char> const& name) const;
	unsigned int GetCount() const { return m_asNames.GetLength(); }

	oCTVector<oCTString<char>> m_asNames; // sorted
	oCTVector<float> m_afValues;
};

struct oCAudioMemoryStats
{
	int64_t m_aiCounters[5] = {-1, -1, -1, -1, -1}; // unknown
};

// A caller-held handle of one playing plain sound and the animations attached to it.
class oCSoundHandle
{
public:
	oCSoundHandle() = default;
	~oCSoundHandle();
	oCSoundHandle(oCSoundHandle const&) = delete;
	oCSoundHandle& operator=(oCSoundHandle const&) = delete;

	void* m_pChannel = nullptr;
	class oIAudioModule* m_pModule = nullptr;
	unsigned int m_uAnimCount = 0;
	oISoundAnim* m_pFirstAnim = nullptr;
	oISoundAnim* m_pLastAnim = nullptr;
};

// Reflected from here down: the engine-module base stays out of the class
// registry, so the audio module is the root of its own tree.
class oIAudioModule : public oIEngineModule, public oCTSingleton<oIAudioModule, 0u>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIAudioModule, 5661)
	oREFLECTED_ABSTRACT
public:
	oIAudioModule() = default;
	~oIAudioModule() override = default;

	// Language, "-nosound" and "Debug"/"EnableSound"; the concrete module calls it first.
	void InitializeModule() override;
	// Empties the voice-language list.
	void TerminateModule() override;

	virtual void SetGlobalSoundVolume(float volume) { m_fGlobalSoundVolume = volume; }
	virtual void SetGlobalMusicVolume(float volume) { m_fGlobalMusicVolume = volume; }
	virtual void Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const& velocity);
	// Nothing for the current language; else it becomes current only when it
	// is in the voice-language list.
	virtual void SetLanguage(oSLanguage::EType language);
	virtual void GetMemoryStats(oCAudioMemoryStats&) {}
	virtual unsigned int GetMusicPosition(oCMusic&) { return 0; }

	// Gated wrappers: nothing (0) while sound is off.
	float ComputeSoundSecondsDuration(oCSound const& sound);
	void PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle);
	void UpdateSoundVolume(void* channel, float volume);
	// Tells, detaches and destroys every animation of the handle, then stops its channel.
	void StopSound(oCSoundHandle& handle);
	void SetPausedSound(oCSoundHandle& handle, bool paused);
	// 32 bands.
	bool GetChannelSpectrum(void* channel, float* bands) { return _GetChannelSpectrum(channel, bands); }
	// Language-change notifier: follows a change away from the current language.
	void _oAudioSystemLanguageChangeNotifier(oCTStr<char> const& kind, oSLanguage::EType oldLanguage, oSLanguage::EType newLanguage);

	bool IsSoundOff() const { return m_bSoundOff; }
	void SetSoundOff(bool off) { m_bSoundOff = off; }
	oSLanguage::EType GetCurrentLanguage() const { return m_eCurrentLanguage; }
	oCTVector<oSLanguage::EType>& GrabVoiceLanguages() { return m_aeVoiceLanguages; }
	oCAudioModuleParamSet& GrabGlobalEventParams() { return m_oGlobalParams; }
	float GetGlobalSoundVolume() const { return m_fGlobalSoundVolume; }
	float GetGlobalMusicVolume() const { return m_fGlobalMusicVolume; }
	oCTVector<oCSound*> const& GetLoadedSounds() const { return m_apLoadedSounds; }
	oCTVector<oCMusic*> const& GetOpenMusic() const { return m_apOpenMusic; }

	// Device operations; the base's defaults fail or do nothing.
	virtual float _ComputeSoundSecondsDuration(oCSound const&) { return 0.0f; }
	virtual void _PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle) = 0;
	virtual void _UpdateSoundVolume(void* channel, float volume) = 0;
	virtual void _SetPausedSound(void*, bool) {}
	virtual bool _SetPausedSound(oCSoundInstance&, bool) { return false; }
	virtual void _StopSound(void* channel) = 0;
	virtual bool _StopSound(oCSoundInstance&) { return false; }
	virtual void _SoundInstanceDestroyed(oCSoundInstance&) {}
	virtual bool _UpdateSoundPos(oCSoundInstance const&, oCVec3 const&) { return false; }
	virtual bool _UpdateSoundVolume(oCSoundInstance const&, float) { return false; }
	virtual bool _UpdateSoundRadius(oCSoundInstance const&, float, float) { return false; }
	virtual bool _UpdatePitch(oCSoundInstance const&, float) { return false; }
	virtual bool _LoadSound(oCSound&, oCTStr<char> const&) { return false; }
	virtual bool _LoadSoundFromPcm(oCSound&, oCSoundPcmBuffer const&) { return false; }
	virtual void _UnloadSound(oCSound&) {}
	virtual void _PlaySound2d(oCSoundInstance&) {}
	virtual void _PlaySound3d(oC3dSoundInstance&) {}
	virtual void _SetSoundLoop(oCSound&, bool) {}
	virtual void _SetMusicLoop(oCMusic&, bool) {}
	virtual void _SetMusicPaused(oCMusic&, bool) {}
	virtual void _SetMusicVolume(oCMusic&, float) {}
	virtual bool _GetChannelSpectrum(void*, float*) { return false; }
	virtual bool _LoadMusic(oCMusic&) { return false; }
	virtual void _UnloadMusic(oCMusic&) {}
	virtual void _PlayMusic(oCMusic&) {}
	virtual void _StopMusic(oCMusic&) {}

	oCVec3 m_vListenerPosition{0.0f, 0.0f, 0.0f};
	oCVec3 m_vListenerUp{0.0f, 0.0f, 0.0f};
	oCVec3 m_vListenerForward{0.0f, 0.0f, 0.0f};
	oCVec3 m_vListenerVelocity{0.0f, 0.0f, 0.0f};
	oSLanguage::EType m_eCurrentLanguage = oSLanguage::None;
	oCTVector<oSLanguage::EType> m_aeVoiceLanguages;
	bool m_bSoundOff = false;
	oCAudioModuleParamSet m_oGlobalParams;
	oCTVector<oCSound*> m_apLoadedSounds;
	oCTVector<oCMusic*> m_apOpenMusic;
	float m_fGlobalSoundVolume = 1.0f;
	float m_fGlobalMusicVolume = 1.0f;
};

// Silent: loads succeed, nothing plays, the listener and volumes are not stored.
// Created by class id only: constructing one makes it the audio singleton.
class oCNullAudioModule : public oIAudioModule
{
	oREFLECTED_VIRTUAL_CLASS(oCNullAudioModule, oIAudioModule, 5653)
public:
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("oCNullAudioModule"); }
	void SetGlobalSoundVolume(float) override {}
	void SetGlobalMusicVolume(float) override {}
	void Set3dListenner(oCVec3 const&, oCVec3 const&, oCVec3 const&, oCVec3 const&) override {}
	void _PlaySound2d(oCSoundInstance&, oCSoundHandle*) override {}
	void _UpdateSoundVolume(void*, float) override {}
	void _StopSound(void*) override {}
	bool _SetPausedSound(oCSoundInstance&, bool) override { return true; }
	bool _StopSound(oCSoundInstance&) override { return true; }
	bool _UpdateSoundPos(oCSoundInstance const&, oCVec3 const&) override { return true; }
	bool _UpdateSoundVolume(oCSoundInstance const&, float) override { return true; }
	bool _UpdateSoundRadius(oCSoundInstance const&, float, float) override { return true; }
	bool _UpdatePitch(oCSoundInstance const&, float) override { return true; }
	bool _LoadSound(oCSound&, oCTStr<char> const&) override { return true; }
	bool _LoadMusic(oCMusic&) override { return true; }
};
