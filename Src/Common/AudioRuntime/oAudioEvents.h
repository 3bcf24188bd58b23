#pragma once
// The event level of the audio runtime, over the low level (oAudioRuntime.h):
// banks of events, buses and VCAs loaded from cooked files, events found by
// path ("event:/…") and by 128-bit id, instances that play an event's tracks
// as low-level channels with parameters that gate them, and callbacks.
//
// Threads: one thread makes every call. Update() updates the event level
// (parameters, fades, 3D, ends) then the low level; event callbacks are
// called only there. Clearing an instance's callback or releasing the
// instance takes effect at once: a callback already due is dropped.
//
// Buses are the low level's channel groups under its master group, one per
// bus path, kept while any loaded bank defines or uses them. A bus's
// group volume is its own volume times every VCA that scales it (0 when muted).
//
// Cooked bank (all numbers little-endian; floats IEEE 32-bit):
//
//     header   "TBNK", u32 version (1), u32 byte sizes of the five sections:
//              strings, buses, VCAs, events, data; the file is exactly the
//              28-byte header followed by the sections in that order.
//     strings  NUL-terminated UTF-8 texts; a string is its u32 byte offset.
//     buses    u32 count; per bus: string path, string parent path, or
//              0xFFFFFFFF for the master "bus:/" (which has no parent).
//     VCAs     u32 count; per VCA: string path, u32 bus count, bus paths.
//     events   u32 count; per event: 16 id bytes, string path, u32 flags
//              (bit 0: 3D), f32 minimum and maximum distance, u32 length in
//              ms, string bus path, f32 volume, f32 fade-out ms, u32 parameter
//              count, per parameter: string name, f32 minimum, maximum,
//              default; u32 track count, per track: u32 flags (bit 0 loop,
//              bit 1 stream, bit 2 gated), f32 volume, u32 gate parameter
//              index, f32 gate minimum and maximum, f32 cross-fade ms,
//              u32 data offset and u32 data size in the data section.
//     data     the tracks' WAV or Ogg files, as they are.
//
// Bank source (text, one statement a line, '#' starts a comment, words
// split by blanks; sound files are relative to the source's folder):
//
//     bus <path> [<parent path>]            the master "bus:/" has no parent
//     vca <path> <bus path>...
//     event <path>                          the lines below belong to it
//     id <32 hex digits>                    else derived from the path
//     bus <path>  3d  distance <min> <max>  length <ms>  volume <v>  fadeout <ms>
//     param <name> <min> <max> <default>
//     track <file.wav|file.ogg> [loop] [stream] [volume <v>]
//           [gate <param> <min> <max>] [fade <ms>]
//
// An event's id, when the source gives none, is two 64-bit FNV-1a hashes of
// its path (the second over the path with "#" appended), low byte first: it
// stays the same across cooks. The cook writes every section in source order.
//
// A bank is refused (false, a message, nothing changed) when a size, count,
// offset or string leaves its section, a section has bytes left over, a
// range is inverted or not finite, a track's data is no audio, an id or path
// is already loaded or twice in the bank, or an event's bus is not loaded.
//
// Worked example (buffer output, as the tests run it):
//
//     oCAudioEventSystem* es = oCAudioEventSystem::Create();
//     es->GetLowLevel()->SetOutput(oEAudioOutput::Buffer);
//     es->Initialize(64, 0);
//     oCAudioBank* master = nullptr;
//     es->LoadBankFile("Master.bank", master);      // false: es->GetLastError()
//     oCAudioEventDesc* desc = nullptr;
//     es->GetEvent("event:/MAINMENU", desc);
//     oCAudioEventInstance* inst = nullptr;
//     desc->CreateInstance(inst);
//     inst->SetParameter("music_sequence", 1.0f);
//     inst->Start();
//     es->GetLowLevel()->Render(block, 480);
//     es->Update();                                 // callbacks arrive here
//     inst->Release();                              // freed once stopped
//     es->Release();

#include "AudioRuntime/oAudioRuntime.h"

#include <cstdint>
#include <string>

struct oSAudioId
{
	uint8_t m_au[16] = {};
	bool operator==(oSAudioId const& o) const;
};

namespace oAudioEventKind
{
	constexpr uint32_t c_uStopped = 1u << 0;     // the instance ended (its tracks, a stop, a bus stop, its bank's unload)
	constexpr uint32_t c_uStartFailed = 1u << 1; // no voice could be had, or its bank is gone
}

enum class oEAudioStopMode : int
{
	FadeOut,   // over the event's fade-out time
	Immediate, // silent at once
};

enum class oEAudioEventProperty : int
{
	MinDistance,
	MaxDistance,
};

enum class oEAudioPlayState : int
{
	Stopped,
	Playing,
	Stopping, // fading out
};

class oCAudioEventInstance;
typedef void (*oTAudioEventPf)(uint32_t kind, oCAudioEventInstance* instance, void* userData);

struct oSAudioParameterInfo
{
	char const* m_pName = "";
	float m_fMin = 0.0f, m_fMax = 0.0f, m_fDefault = 0.0f;
};

struct oSAudioEventData;
struct oSAudioInstanceData;
struct oSAudioBankData;
struct oSAudioBusData;
struct oSAudioVcaData;
struct oSAudioEventsData;
class oCAudioBank;
class oCAudioBus;

class oCAudioEventDesc
{
public:
	oSAudioId GetId() const;
	char const* GetPath() const;
	bool Is3d() const;
	float GetMinDistance() const;
	float GetMaxDistance() const;
	uint32_t GetLengthMs() const;
	int GetParameterCount() const;
	oEAudioResult GetParameter(int index, oSAudioParameterInfo& info) const;
	oEAudioResult CreateInstance(oCAudioEventInstance*& out);
	oSAudioEventData* m_pData = nullptr;
};

class oCAudioEventInstance
{
public:
	oEAudioResult Start();
	oEAudioResult Stop(oEAudioStopMode mode);
	oEAudioPlayState GetPlayState() const;
	oEAudioResult SetPaused(bool paused);
	bool GetPaused() const;
	oEAudioResult SetVolume(float volume);
	float GetVolume() const;
	oEAudioResult SetPitch(float pitch); // above 0, else InvalidArgument and unchanged
	float GetPitch() const;
	oEAudioResult SetProperty(oEAudioEventProperty property, float value);
	float GetProperty(oEAudioEventProperty property) const;
	// Clamped to the parameter's range; NaN is refused.
	oEAudioResult SetParameter(char const* name, float value);
	oEAudioResult GetParameter(char const* name, float& value) const;
	oEAudioResult Set3dAttributes(oSAudioVec const& position, oSAudioVec const& velocity);
	oEAudioResult Get3dAttributes(oSAudioVec& position, oSAudioVec& velocity) const;
	void SetUserData(void* data);
	void* GetUserData() const;
	// Kinds is a mask of oAudioEventKind; null clears at once.
	void SetCallback(oTAudioEventPf callback, uint32_t kinds);
	// Destroyed once stopped (at an update); no callback after this call.
	void Release();
	oCAudioEventDesc* GetDescription() const; // null once its bank is gone
	oSAudioInstanceData* m_pData = nullptr;
};

class oCAudioBus
{
public:
	char const* GetPath() const;
	oEAudioResult SetVolume(float volume);
	float GetVolume() const;
	oEAudioResult SetPaused(bool paused); // every event under it holds still
	bool GetPaused() const;
	oEAudioResult SetMute(bool mute);
	bool GetMute() const;
	oEAudioResult StopAllEvents(oEAudioStopMode mode);
	oSAudioBusData* m_pData = nullptr;
};

class oCAudioVca
{
public:
	char const* GetPath() const;
	oEAudioResult SetVolume(float volume);
	float GetVolume() const;
	oSAudioVcaData* m_pData = nullptr;
};

class oCAudioBank
{
public:
	// The true count; the list writes up to capacity entries (stable order).
	int GetBusCount() const;
	int GetBusList(oCAudioBus** out, int capacity) const;
	int GetEventCount() const;
	int GetEventList(oCAudioEventDesc** out, int capacity) const;
	char const* GetPath() const;
	// Its instances stop (one stopped callback each at the next update).
	void Unload();
	oSAudioBankData* m_pData = nullptr;
};

// Cooks a bank source into bank bytes; false with "<file>:<line>: <reason>"
// for a missing sound file, a bad number or range, an unknown word.
bool oAudioCookBank(char const* sourcePath, std::string& bytes, std::string& error);
// The id a path is given when its source names none.
oSAudioId oAudioIdFromPath(char const* path);

class oCAudioEventSystem
{
public:
	static oCAudioEventSystem* Create();
	void Release();
	// Set its output before Initialize.
	oCAudioSystem* GetLowLevel() const;
	oEAudioResult Initialize(int channels, uint32_t lowLevelFlags);
	oEAudioResult Update();
	oEAudioResult SetListener(oSAudioVec const& position, oSAudioVec const& velocity, oSAudioVec const& forward, oSAudioVec const& up);

	// BadData with GetLastError() for a refused bank; FileNotFound.
	oEAudioResult LoadBankFile(char const* path, oCAudioBank*& out);
	oEAudioResult LoadBankMemory(void const* data, uint32_t bytes, char const* name, oCAudioBank*& out);
	int GetBankCount() const;
	int GetBankList(oCAudioBank** out, int capacity) const;
	oEAudioResult UnloadAll();

	oEAudioResult GetEvent(char const* path, oCAudioEventDesc*& out) const;
	oEAudioResult GetEventById(oSAudioId const& id, oCAudioEventDesc*& out) const;
	oEAudioResult GetBus(char const* path, oCAudioBus*& out) const;
	oEAudioResult GetVca(char const* path, oCAudioVca*& out) const;
	std::string const& GetLastError() const;

	int _GetInstanceCount() const; // live instances; tests
	oSAudioEventsData* m_pData = nullptr;

private:
	oCAudioEventSystem() = default;
	~oCAudioEventSystem() = default;
};
