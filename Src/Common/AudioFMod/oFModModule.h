#pragma once
// oCFModModule: the program's audio module over the own audio runtime
// (AudioRuntime/oAudioRuntime.h, and its event level oAudioEvents.h when the
// game asks for events). It chooses the output driver, owns the default sound
// groups "sound" (224 audible) and "music" (32 audible), plays plain sounds
// and streamed music on channels, feeds the 3D listener, applies the mix file
// "oFMod.ini" (a master compressor) and updates the runtime from its step on
// the main scheduler at priority 200; channel ends and event callbacks arrive
// inside that step.
//
// Start-up (InitializeModule) in order; any stop releases what it made and
// leaves the module silent with no step scheduled:
//
//     1 base (language, "-nosound", "Debug"/"EnableSound")
//     2 "Audio"/"Device": the preferred driver text
//     3 the event system (1024 channels) when events were asked, else a bare system
//     4 the runtime's version, at least c_uMinVersion
//     5 the notice callback (driver list changed, device lost)
//     6 the driver count; 7 none: the no-sound output for the whole run
//     8 the driver: empty text chooses 0, else the first whose name contains it
//     9 bare system: Init(256); a refused format retries once in stereo
//    10 3D settings 1, 1, 1; 11 the default groups; 12 "oFMod.ini"; 13 the step
//
// While silent (no driver, sound off, or no system) every call answers: loads
// report success, plays get no channel.
//
//     g_oFModAudioModule.SetRequiresEvents();     // before the engine starts its modules
//     ...
//     g_oFModAudioModule.SetVCAVolume(oCTStrLiteral<char>("vca:/music_vca"), 0.5f);
//
// Tests reach the runtime through one seam (oSFModRuntimeSeam): the buffer
// output, named drivers, and faults to inject. Main thread only.

#include "Audio/oAudioModule.h"
#include "AudioRuntime/oAudioRuntime.h"
#include "Kernel/Runtime/oSignal.h"
#include "Threading/oScheduler.h"

class oCAudioEventSystem;
class oCAudioBus;
struct oSFModModuleData;
struct oSFModRuntimeSeam;

namespace oFMod
{
	// True for Ok; any other result is logged as "FMOD error : (<n>) <text>".
	bool ToStatus(oEAudioResult result);
}

struct oCFModDriverInfo
{
	uint8_t m_auGuid[16] = {};
	int m_iSpeakerMode = 0;
	char m_acName[128] = {}; // NUL-terminated; a longer name is cut
	unsigned int m_uNameLength = 0;
};

// What the runtime's system callback hands on for a driver notice: the
// system, the kind (1 the driver list changed, 2 the device in use was
// lost), the two command data words (none for these kinds) and the user
// data (the module).
struct oSFModSystemCallbackArgs
{
	oCAudioSystem* m_pSystem = nullptr;
	unsigned int m_uKind = 0;
	void* m_pCommandData1 = nullptr;
	void* m_pCommandData2 = nullptr;
	void* m_pUserData = nullptr;
};
typedef oCTCall1<oSFModSystemCallbackArgs const&> oCFModDriversListChangedCall;

class oCFModModule : public oIAudioModule, public oIScheduleStep
{
	oREFLECTED_VIRTUAL_CLASS(oCFModModule, oIAudioModule, 5663)
public:
	static constexpr uint32_t c_uMinVersion = 0x00010200;

	oCFModModule();
	~oCFModModule() override;
	// The module made last and not yet destroyed (the event layer's way to
	// its systems); null when none exists.
	static oCFModModule* GetCurrent() { return ms_pCurrent; }

	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("FMOD audio module"); }
	void InitializeModule() override;
	void TerminateModule() override;
	void StepRun(oSTime const& time) override;

	void SetGlobalSoundVolume(float volume) override;
	void SetGlobalMusicVolume(float volume) override;
	// Up is made perpendicular to forward; (0, 1, 0) when they are parallel.
	void Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const& velocity) override;
	// With events: every bank is unloaded and the bank-reload calls run.
	void SetLanguage(oSLanguage::EType language) override;
	unsigned int GetMusicPosition(oCMusic& music) override;

	void SetRequiresEvents() { m_bEventsRequested = true; }
	bool IsUsable() const;
	bool IsStepScheduled() const { return GetScheduler() != nullptr; }
	bool HasNoOutputDriver() const { return m_bNoOutputDriver; }
	oCAudioSystem* GetLowLevel() const { return m_pLow; }
	oCAudioEventSystem* GetEventSystem() const { return m_pEvents; }
	// Fired once per step after the runtime's update.
	oCTCallSafeSignal1<oSTime const&>& GrabUpdateSignal() { return m_oUpdateSignal; }
	// Called after a language change unloaded every bank: bank sets reload here.
	oCTCallSignal0<>& GrabBankReloadCalls() { return m_oBankReload; }

	// Events, buses and VCAs; null or false without the event system.
	oCAudioBus* GetMasterEventCategory();
	oCAudioBus* FindEventCategory(oCTStr<char> const& name); // "bus:/" is put in front when missing
	bool SetEventCategoryVolume(oCAudioBus* bus, float volume);
	bool SetEventCategoryPaused(oCAudioBus* bus, bool paused);
	bool SetVCAVolume(oCTStr<char> const& path, float volume);
	void SetGlobalReverbOff();

	// The master compressor; the mix file's "MasterCompressorDsp" section.
	void ApplyMixFile(oCConfigFile const& file);
	bool AddMasterCompressorDsp();
	bool SetMasterCompressorDspParameters(float threshold, float attack, float release, float gainMakeup);
	oCAudioDsp* GetMasterCompressor() const { return m_pCompressor; }

	// Drivers.
	int GetDriversCount();
	int FindDriverIndexByName(oCTStr<char> const& name);
	void GetDriverName(int index, oCTString<char>& out);
	bool GetDriverInfo(int index, oCFModDriverInfo& info);
	bool IsCurrentDriverValid() const { return false; }
	int GetCurrentDriver() const;
	bool SetCurrentDriver(int index);
	oCFModDriversListChangedCall* GrabDriversListChangedCb();

	// Groups and channels (10.107); setters do nothing while unusable or for null.
	oCAudioSoundGroup* GetDefaultSoundGroup() const { return m_pSoundGroup; }
	oCAudioSoundGroup* GetDefaultMusicGroup() const { return m_pMusicGroup; }
	oCAudioSoundGroup* CreateGroup(oCTStr<char> const& name);
	int GetGroupSoundsCount(oCAudioSoundGroup* group) const;
	int GetGroupPlayingCount(oCAudioSoundGroup* group) const;
	int GetGroupMaxAudibleCount(oCAudioSoundGroup* group) const;
	float GetGroupVolume(oCAudioSoundGroup* group) const;
	void SetGroupVolume(oCAudioSoundGroup* group, float volume);
	void SetSoundGroup(oCSound& sound, oCAudioSoundGroup* group);
	void SetMusicGroup(oCMusic& music, oCAudioSoundGroup* group);
	oCAudioChannelGroup* CreateChannelGroup();
	void SetChannelGroup(void* channel, oCAudioChannelGroup* group);
	void SetChannelGroup(oCMusic& music, oCAudioChannelGroup* group);
	void SetChannelGroupVolume(oCAudioChannelGroup* group, float volume);
	void SetChannelGroupPaused(oCAudioChannelGroup* group, bool paused);
	void StopChannelGroup(oCAudioChannelGroup* group);
	int GetSystemChannelsPlaying() const;
	int GetSystemHardwareChannels() const { return -1; }
	int GetSystemSoftwareChannels() const;
	bool CheckAreChannelsAvailable() const;
	bool CheckMaxAudibleNotReached(oCAudioSoundGroup* group) const;
	bool CheckAbleToPlay(oCAudioSoundGroup* group) const;
	unsigned int _GetPendingGroupSoundsCount() const;

	// Device operations of the interface.
	float _ComputeSoundSecondsDuration(oCSound const& sound) override;
	void _PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle) override;
	void _UpdateSoundVolume(void* channel, float volume) override;
	void _SetPausedSound(void* channel, bool paused) override;
	bool _SetPausedSound(oCSoundInstance& instance, bool paused) override;
	void _StopSound(void* channel) override;
	bool _StopSound(oCSoundInstance& instance) override;
	void _SoundInstanceDestroyed(oCSoundInstance& instance) override;
	bool _UpdateSoundPos(oCSoundInstance const& instance, oCVec3 const& position) override;
	bool _UpdateSoundVolume(oCSoundInstance const& instance, float volume) override;
	bool _UpdateSoundRadius(oCSoundInstance const& instance, float minDistance, float maxDistance) override;
	bool _UpdatePitch(oCSoundInstance const& instance, float pitch) override;
	bool _LoadSound(oCSound& sound, oCTStr<char> const& path) override;
	bool _LoadSoundFromPcm(oCSound& sound, oCSoundPcmBuffer const& buffer) override;
	void _UnloadSound(oCSound& sound) override;
	void _PlaySound2d(oCSoundInstance& instance) override;
	void _PlaySound3d(oC3dSoundInstance& instance) override;
	void _SetSoundLoop(oCSound& sound, bool loop) override;
	void _SetMusicPaused(oCMusic& music, bool paused) override;
	void _SetMusicVolume(oCMusic& music, float volume) override;
	// 32 bands of the master mix's spectrum.
	bool _GetChannelSpectrum(void* channel, float* bands) override;
	bool _LoadMusic(oCMusic& music) override;
	void _UnloadMusic(oCMusic& music) override;
	void _PlayMusic(oCMusic& music) override;
	void _StopMusic(oCMusic& music) override;

	// The seam tests set before InitializeModule; null in the program.
	void _SetRuntimeSeam(oSFModRuntimeSeam* seam) { m_pSeam = seam; }

private:
	void _Stop(char const* why);
	void _ReleaseSystems();
	oTAudioChannel _PlaySound(oCSoundInstance& instance, oCSoundHandle* handle);
	bool _OpenMusicFile(oCMusic& music);
	void _CloseMusicFile(oCMusic& music);
	void _Trace(char const* step);
	static void _OnNotice(oSAudioNoticeData const& notice, void* context);

	oCAudioSystem* m_pLow = nullptr;
	oCAudioSoundGroup* m_pSoundGroup = nullptr;
	oCAudioSoundGroup* m_pMusicGroup = nullptr;
	oCAudioEventSystem* m_pEvents = nullptr;
	bool m_bEventsRequested = false;
	bool m_bNoOutputDriver = false;
	oCAudioDsp* m_pCompressor = nullptr;
	oCAudioDsp* m_pAnalyser = nullptr;
	oSTime m_oLastTime;
	oCTCallSafeSignal1<oSTime const&> m_oUpdateSignal;
	oCTCallSignal0<> m_oBankReload;
	oSFModModuleData* m_pData = nullptr; // groups made, pending sounds, channel owners
	oSFModRuntimeSeam* m_pSeam = nullptr;
	static inline oCFModModule* ms_pCurrent = nullptr;
};

// The program's one audio module; TarnGame's start-up file builds it.
extern oCFModModule g_oFModAudioModule;
