#pragma once
// The low-level audio runtime: one system that owns an output (the SDL audio
// device, nothing, or a buffer the caller renders on its own thread), a mixer,
// sounds (whole samples or streams, decoded from WAV, Ogg Vorbis, MP3 or
// 16-bit PCM in memory), a fixed pool of channels that play them, a tree of
// channel groups under the master group, sound groups with audible limits,
// one 3D listener and two DSPs (compressor, spectrum analyser).
//
// Threads: every call below is made from one thread (the main thread). The
// mixer runs on SDL's audio thread (or on the caller's thread for the buffer
// output) and shares the state with the calls through one lock that each
// call holds only for a few field writes (never across decoding or file
// work); the mixer never allocates and calls nothing outside the runtime. Non-blocking opens decode on the runtime's loader thread; streams
// decode ahead into ring buffers on the same thread. Notices (a channel's
// end, the driver list changed, the device was lost, a non-blocking sound
// left Loading) are queued and handed to the notice callback only inside
// Update(), on the calling thread; a sound released first is never named.
//
// Channels are small handles (oTAudioChannel, 0 is none): a handle whose play
// ended or was stolen answers InvalidHandle, even when its slot plays again.
//
// Worked example (headless, as the tests run it):
//
//     oCAudioSystem* sys = oCAudioSystem::Create();
//     sys->SetOutput(oEAudioOutput::Buffer);
//     sys->Init(64, oAudioInit::c_uRightHanded);
//     oCAudioSound* tone = nullptr;
//     sys->CreateSoundFromPcm16(samples, bytes, 1, 44100, oAudioMode::c_uLoop, tone);
//     oTAudioChannel ch = 0;
//     sys->Play(tone, nullptr, true, ch);      // starts paused
//     sys->SetVolume(ch, 0.5f);
//     sys->SetPaused(ch, false);
//     sys->Render(block, 480);                 // 10 ms of 48 kHz stereo float
//     sys->Update();                           // notices arrive here
//     tone->Release();
//     sys->Release();                          // closes first when needed

#include <cstdint>

enum class oEAudioResult : int
{
	Ok = 0,
	InvalidArgument,
	InvalidHandle,
	NotInitialized,
	AlreadyInitialized,
	NoDriver,
	FormatRefused, // the device refused the asked format: set a stereo software format and retry
	DeviceFailed,
	FileNotFound,
	NotAudio,
	BadData, // a recognised file whose header or data is damaged or truncated
	Unsupported,
	NotReady, // the sound is still loading, or ended in error
	ChannelLimit,
	AudibleLimit,
	WrongOutput,
	NotFound, // no such path, GUID or parameter
};

// A short English text for logs.
char const* oAudioResultText(oEAudioResult result);

enum class oEAudioOutput : int
{
	Device, // SDL audio
	None,   // nothing is mixed; plays are accepted and never advance
	Buffer, // Render() mixes on the caller's thread
};

enum class oEAudioOpenState : int
{
	Loading,
	Ready,
	Error,
};

enum class oEAudioNotice : int
{
	ChannelEnd,
	DriverListChanged,
	DeviceLost,
	SoundOpened, // a non-blocking sound left Loading (ready or in error)
};

namespace oAudioMode
{
	constexpr uint32_t c_uLoop = 1u << 0;        // loops over the whole sound (loop count -1 unless set)
	constexpr uint32_t c_uStream = 1u << 1;      // decoded while playing, one channel at a time
	constexpr uint32_t c_u3d = 1u << 2;          // positioned; otherwise 2D
	constexpr uint32_t c_uNonBlocking = 1u << 3; // opened on the loader thread
}

namespace oAudioInit
{
	constexpr uint32_t c_uRightHanded = 1u << 0; // right = forward x up; otherwise up x forward
}

struct oSAudioVec
{
	float x = 0.0f, y = 0.0f, z = 0.0f;
};

typedef uint32_t oTAudioChannel;

struct oSAudioDriverInfo
{
	char m_acName[128] = {};
	uint8_t m_auId[16] = {}; // stable for a name: two 64-bit hashes of it
	int m_iSpeakers = 2;
};

class oCAudioSound;

struct oSAudioNoticeData
{
	oEAudioNotice m_eKind = oEAudioNotice::ChannelEnd;
	oTAudioChannel m_uChannel = 0;    // channel end only
	void* m_pUserData = nullptr;      // the channel's user data at its end
	bool m_bStolen = false;           // ended because a more important play took the channel
	oCAudioSound* m_pSound = nullptr; // sound opened only
};
typedef void (*oTAudioNoticePf)(oSAudioNoticeData const& notice, void* context);

// Stored for the callers that set them; nothing reverberates.
struct oSAudioReverb
{
	float m_fDecayMs = 0.0f;
	float m_fEarlyDelayMs = 0.0f;
	float m_fLateDelayMs = 0.0f;
	float m_fHfReferenceHz = 0.0f;
	float m_fHfDecayRatio = 0.0f;
	float m_fDiffusion = 0.0f;
	float m_fDensity = 0.0f;
	float m_fLowShelfHz = 0.0f;
	float m_fLowShelfGainDb = 0.0f;
	float m_fHighCutHz = 0.0f;
	float m_fEarlyLateMix = 0.0f;
	float m_fWetLevelDb = 0.0f;
};

// Compressor settings with their defaults. The level is the signal's RMS
// (a sine of peak A reads A / sqrt 2), averaged over about 10 ms; above the
// threshold the output rises by 1 / ratio dB per dB.
struct oSAudioCompressor
{
	float m_fThresholdDb = 0.0f;
	float m_fRatio = 4.0f;
	float m_fAttackMs = 5.0f;
	float m_fReleaseMs = 150.0f;
	float m_fMakeupDb = 0.0f;
};

// Latest spectrum of the master mix: per channel, c_uLength magnitudes of a
// Hann-windowed FFT of the last c_uLength frames; bin k is k * rate / length
// Hz, bins above length / 2 mirror the lower half. A full-scale sine reads
// about 1 in its bin.
struct oSAudioSpectrum
{
	static constexpr uint32_t c_uLength = 1024;
	uint32_t m_uLength = 0;
	uint32_t m_uChannels = 0;
	float m_aafMagnitudes[2][c_uLength] = {};
};

class oCAudioSystem;
class oCAudioSoundGroup;
class oCAudioChannelGroup;
struct oSAudioSoundData;

class oCAudioSound
{
public:
	// State and, in the error state, why.
	oEAudioOpenState GetOpenState(char const** message = nullptr) const;
	// 0 until ready.
	uint32_t GetLengthMs() const;
	float GetDefaultFrequency() const;
	int GetChannels() const;
	// -1 forever, 0 once, n repeats; used by plays of a looping sound.
	oEAudioResult SetLoopCount(int count);
	int GetLoopCount() const;
	oEAudioResult SetSoundGroup(oCAudioSoundGroup* group); // null: the master sound group
	oCAudioSoundGroup* GetSoundGroup() const;
	uint32_t GetMode() const;
	// Stops its channels; waits for a load in progress.
	void Release();

	// Decoded samples of a ready sample sound (interleaved float); tests.
	float const* _GetSamples(uint32_t& frames) const;

	// Made and freed by the system only.
	oCAudioSound() = default;
	oSAudioSoundData* m_pData = nullptr;
};

class oCAudioSoundGroup
{
public:
	// -1 unlimited; at the limit a new play of the group's sounds fails.
	oEAudioResult SetMaxAudible(int count);
	int GetMaxAudible() const;
	oEAudioResult SetVolume(float volume);
	float GetVolume() const;
	int GetSoundCount() const;
	int GetPlayingCount() const;
	// Its sounds move to the master sound group.
	void Release();

private:
	friend class oCAudioSystem;
	friend class oCAudioSound;
	friend struct oSAudioMixer;
	oCAudioSystem* m_pSystem = nullptr;
	float m_fVolume = 1.0f;
	int m_iMaxAudible = -1;
	char m_acName[64] = {};
};

class oCAudioDsp;

class oCAudioChannelGroup
{
public:
	oEAudioResult SetVolume(float volume);
	float GetVolume() const;
	oEAudioResult SetPaused(bool paused);
	bool GetPaused() const;
	// Stops every channel in the subtree.
	oEAudioResult Stop();
	// Moves the child under this group (a group cannot go under itself or its subtree).
	oEAudioResult AddGroup(oCAudioChannelGroup* child);
	// At the head of the chain: it processes the group's sum last. A group
	// holds four at most (InvalidArgument beyond).
	oEAudioResult AddDsp(oCAudioDsp* dsp);
	oEAudioResult RemoveDsp(oCAudioDsp* dsp);
	// Its channels and children move to its parent; the master group is
	// released with the system only.
	void Release();

private:
	friend class oCAudioSystem;
	friend struct oSAudioMixer;
	oCAudioSystem* m_pSystem = nullptr;
	oCAudioChannelGroup* m_pParent = nullptr;
	float m_fVolume = 1.0f;
	float m_fGain = 1.0f; // the mixer's ramped volume
	bool m_bPaused = false;
	bool m_bEffPaused = false; // paused here or above; the mixer's copy
	float* m_pBuffer = nullptr;
	oCAudioDsp* m_apDsps[4] = {};
	char m_acName[64] = {};
};

enum class oEAudioDspKind : int
{
	Compressor,
	Spectrum,
};

class oCAudioDsp
{
public:
	oEAudioDspKind GetKind() const { return m_eKind; }
	oEAudioResult SetBypass(bool bypass);
	bool GetBypass() const;
	oEAudioResult SetActive(bool active);
	bool GetActive() const;
	oEAudioResult SetCompressor(oSAudioCompressor const& settings);
	oEAudioResult GetCompressor(oSAudioCompressor& settings) const;
	// The spectrum of the last frames it saw; InvalidArgument for a compressor.
	oEAudioResult GetSpectrum(oSAudioSpectrum& out) const;
	// Leaves the group it is on first.
	void Release();

private:
	friend class oCAudioSystem;
	friend class oCAudioChannelGroup;
	friend struct oSAudioMixer;
	oCAudioSystem* m_pSystem = nullptr;
	oCAudioChannelGroup* m_pGroup = nullptr;
	oEAudioDspKind m_eKind = oEAudioDspKind::Compressor;
	bool m_bBypass = false;
	bool m_bActive = true;
	oSAudioCompressor m_oComp;
	float m_fLevel = 0.0f;       // mean square, compressor
	float m_fGainDb = 0.0f;      // smoothed gain, compressor
	float* m_pHistory = nullptr; // spectrum: 2 x c_uLength frames, ring
	uint32_t m_uWrite = 0;
	uint32_t m_uSeen = 0;
};

struct oSAudioSystemData;

class oCAudioSystem
{
public:
	static constexpr uint32_t c_uVersion = 0x00010200; // major 1, minor 2
	static constexpr int c_iMaxChannels = 4095;
	static constexpr uint32_t c_uMixBlock = 512; // frames mixed per step

	static oCAudioSystem* Create();
	// Closes when initialised, then frees everything it made.
	void Release();
	uint32_t GetVersion() const { return c_uVersion; }

	// Before Init.
	oEAudioResult SetOutput(oEAudioOutput output);
	oEAudioOutput GetOutput() const;
	// SDL's output devices: 0 when audio cannot start (no device, a driver
	// that does not exist); SDL's unknown count is one default entry.
	int GetDriverCount();
	oEAudioResult GetDriverInfo(int index, oSAudioDriverInfo& info);
	oEAudioResult SetDriver(int index);
	int GetDriver() const;
	// Rate 0 keeps the current (48000 at first); speakers 1 or 2.
	oEAudioResult SetSoftwareFormat(int rate, int speakers);
	int GetMixRate() const;

	// NoDriver without device; FormatRefused when the device refuses the format.
	oEAudioResult Init(int channels, uint32_t flags);
	// Ends every channel; their end notices are dropped.
	oEAudioResult Close();
	bool IsInitialized() const;

	oEAudioResult Set3dSettings(float dopplerScale, float distanceFactor, float rolloffScale);
	oEAudioResult SetListener(oSAudioVec const& position, oSAudioVec const& velocity, oSAudioVec const& forward, oSAudioVec const& up);
	oEAudioResult SetReverb(oSAudioReverb const& reverb);
	oEAudioResult GetReverb(oSAudioReverb& reverb) const;

	// Delivers the queued notices, once each, on this thread.
	oEAudioResult Update();
	void SetNoticeCallback(oTAudioNoticePf callback, void* context);

	// Buffer output: mixes frames of interleaved stereo float.
	oEAudioResult Render(float* out, uint32_t frames);
	// Frames mixed since Init (any output): a clock that follows the mix.
	uint64_t GetMixedFrames() const;

	// Blocking: Ok with a ready sound, or the reason and no sound. Non-blocking:
	// Ok with a loading sound that becomes ready or ends in the error state.
	oEAudioResult CreateSound(char const* path, uint32_t mode, oCAudioSound*& out);
	// A whole WAV, Ogg or MP3 file in memory, decoded at once into a sample
	// sound (the stream and non-blocking modes are ignored); the bytes are copied.
	oEAudioResult CreateSoundFromMemory(void const* data, uint32_t bytes, uint32_t mode, oCAudioSound*& out);
	// 16-bit interleaved PCM, copied.
	oEAudioResult CreateSoundFromPcm16(int16_t const* data, uint32_t bytes, int channels, int rate, uint32_t mode, oCAudioSound*& out);
	oEAudioResult CreateSoundGroup(char const* name, oCAudioSoundGroup*& out);
	oEAudioResult CreateChannelGroup(char const* name, oCAudioChannelGroup*& out);
	oEAudioResult CreateDsp(oEAudioDspKind kind, oCAudioDsp*& out);
	oCAudioChannelGroup* GetMasterChannelGroup() const;
	oCAudioSoundGroup* GetMasterSoundGroup() const;

	// Group null: the master group. Priority 0 matters most, 256 least. At the
	// channel limit the least important channel (highest priority number, then
	// the oldest) is stolen when the new play matters more, else ChannelLimit;
	// at a sound group's audible limit AudibleLimit. Refused plays give no channel.
	oEAudioResult Play(oCAudioSound* sound, oCAudioChannelGroup* group, bool paused, oTAudioChannel& out, int priority = 128);
	bool IsPlaying(oTAudioChannel channel) const;
	int GetChannelsPlaying() const;
	oEAudioResult Stop(oTAudioChannel channel); // no end notice
	oEAudioResult SetPaused(oTAudioChannel channel, bool paused);
	oEAudioResult GetPaused(oTAudioChannel channel, bool& paused) const;
	oEAudioResult SetVolume(oTAudioChannel channel, float volume);
	oEAudioResult GetVolume(oTAudioChannel channel, float& volume) const;
	oEAudioResult SetFrequency(oTAudioChannel channel, float hz);
	oEAudioResult GetFrequency(oTAudioChannel channel, float& hz) const;
	oEAudioResult SetPriority(oTAudioChannel channel, int priority);
	oEAudioResult SetLoopCount(oTAudioChannel channel, int count);
	oEAudioResult GetPosition(oTAudioChannel channel, uint32_t& ms) const;
	oEAudioResult SetChannelGroup(oTAudioChannel channel, oCAudioChannelGroup* group);
	oEAudioResult Set3dAttributes(oTAudioChannel channel, oSAudioVec const& position, oSAudioVec const& velocity);
	oEAudioResult Set3dDistances(oTAudioChannel channel, float minDistance, float maxDistance);
	oEAudioResult SetUserData(oTAudioChannel channel, void* data);
	oEAudioResult GetUserData(oTAudioChannel channel, void*& data) const;

	// Test switch: a held loader takes no job until let go.
	void _HoldLoader(bool hold);
	// The open SDL device (0 without); tests.
	uint32_t _GetDeviceId() const;
	// The shell's audio-device event (an SDL_Event*), also called by tests.
	static void _OnDeviceEvent(void* event);

	oSAudioSystemData* _Data() const { return m_pData; }

private:
	oCAudioSystem() = default;
	~oCAudioSystem() = default;
	oSAudioSystemData* m_pData = nullptr;
};
