#pragma once
// State shared by the runtime's sources: sounds, voices (channel slots), the
// system record and the mixer entry. Everything the mixer reads is guarded by
// the system's mixer lock, except stream rings (one writer, one reader).

#include "AudioRuntime/oAudioDecode.h"
#include "AudioRuntime/oAudioRuntime.h"
#include "Kernel/Runtime/oThread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct oSAudioSoundData
{
	oCAudioSystem* m_pSystem = nullptr;
	oCAudioSound* m_pSelf = nullptr;
	uint32_t m_uMode = 0;
	std::atomic<int> m_iState{int(oEAudioOpenState::Loading)};
	std::string m_sMessage; // written before the state leaves Loading
	std::string m_sPath;    // non-blocking opens
	std::vector<float> m_aPcm;
	uint32_t m_uFrames = 0;
	int m_iChannels = 1;
	int m_iRate = 44100;
	int m_iLoopCount = 0;
	oCAudioSoundGroup* m_pGroup = nullptr;

	// Streams: the decoder feeds a ring of frames at absolute indices; the
	// mixer reads from m_uRead up to m_uWritten and never past m_uEnd.
	std::unique_ptr<oIAudioDecoder> m_pDecoder;
	std::vector<float> m_aRing;
	uint32_t m_uRingFrames = 0;
	std::atomic<uint64_t> m_uWritten{0};
	std::atomic<uint64_t> m_uRead{0};
	std::atomic<uint64_t> m_uEnd{~0ull};
	std::atomic<int> m_iPassesLeft{0}; // -1 forever; decoder passes still to write after this one
	std::atomic<bool> m_bStreamFailed{false};
	bool m_bStreamBusy = false; // a channel plays it (mixer lock)
	bool m_bPlayed = false;     // the ring no longer holds the start
	int m_iFilledLoops = 0;     // the loop count the ring was filled with

	bool IsStream() const { return (m_uMode & oAudioMode::c_uStream) != 0; }
	bool IsReady() const { return m_iState.load(std::memory_order_acquire) == int(oEAudioOpenState::Ready); }
};

struct oSAudioVoice
{
	uint32_t m_uGeneration = 0;
	bool m_bActive = false;
	bool m_bPaused = false;
	bool m_bFresh = true; // first block: gains start at their targets
	oSAudioSoundData* m_pSound = nullptr;
	oCAudioChannelGroup* m_pGroup = nullptr;
	double m_dPos = 0.0; // source frames; absolute for streams
	float m_fVolume = 1.0f;
	float m_fFrequency = 44100.0f;
	int m_iPriority = 128;
	int m_iLoopsLeft = 0;
	uint64_t m_uOrder = 0;
	oSAudioVec m_oPos, m_oVel;
	float m_fMinDistance = 1.0f;
	float m_fMaxDistance = 1000.0f;
	void* m_pUserData = nullptr;
	float m_fGainL = 0.0f, m_fGainR = 0.0f;
};

struct oSAudioSystemData;

// Mixer and its helpers (oAudioMixer.cpp).
struct oSAudioMixer
{
	// Mixes frames of interleaved stereo into out; the caller holds the lock.
	static void Mix(oSAudioSystemData& sys, float* out, uint32_t frames);
	// Ends a voice and queues its end notice (lock held).
	static void EndVoice(oSAudioSystemData& sys, oSAudioVoice& voice, bool stolen);
	// The 3D gains and Doppler factor of a voice (lock held).
	static void Compute3d(oSAudioSystemData const& sys, oSAudioVoice const& voice, float& left, float& right, float& doppler);
	static void ProcessDsp(oCAudioDsp& dsp, float* buffer, uint32_t frames, int rate);
	static void RebuildGroupOrder(oSAudioSystemData& sys);
	// Decodes ahead into a stream's ring (loader thread or the playing call).
	static void FillStream(oSAudioSoundData& sound);
	// The loader thread's loop; the data is the system's.
	static void LoaderMain(void* system);
	static oCAudioChannelGroup* NewGroup(oCAudioSystem* system, char const* name);
};

struct oSAudioSystemData
{
	oCAudioSystem* m_pSelf = nullptr;
	oEAudioOutput m_eOutput = oEAudioOutput::Device;
	bool m_bInitialized = false;
	bool m_bRightHanded = false;
	int m_iRate = 48000;
	int m_iSpeakers = 2;
	int m_iDriver = 0;

	// SDL audio
	bool m_bSdlAudio = false; // the audio subsystem started for this system
	bool m_bSdlTried = false;
	std::vector<std::string> m_aDrivers;
	uint32_t m_uDevice = 0;
	std::atomic<bool> m_bDriversChanged{false};
	std::atomic<bool> m_bDeviceLost{false};

	// Mixer state, under m_oLock.
	std::mutex m_oLock;
	std::vector<oSAudioVoice> m_aVoices;
	int m_iActive = 0;
	uint64_t m_uPlayOrder = 0;
	std::atomic<uint64_t> m_uMixedFrames{0};         // every frame mixed since Init: the event level's clock
	std::vector<oCAudioChannelGroup*> m_aGroupOrder; // parents before children
	std::vector<float> m_aScratch;                   // one block of source frames
	float m_fDoppler = 1.0f, m_fDistanceFactor = 1.0f, m_fRolloff = 1.0f;
	oSAudioVec m_oListenerPos, m_oListenerVel, m_oListenerForward{0.0f, 0.0f, 1.0f}, m_oListenerUp{0.0f, 1.0f, 0.0f};
	std::vector<oSAudioNoticeData> m_aNotices; // capacity >= pending + active voices
	// Non-blocking sounds that left Loading since the last update, and the
	// list being delivered (a sound released meanwhile is nulled there).
	std::vector<oCAudioSound*> m_apOpened, m_apOpenedOut;
	oSAudioReverb m_oReverb;

	oCAudioChannelGroup* m_pMaster = nullptr;
	oCAudioSoundGroup* m_pMasterSounds = nullptr;
	std::vector<oCAudioSoundGroup*> m_aSoundGroups;
	std::vector<oCAudioDsp*> m_aDsps;
	std::vector<oSAudioSoundData*> m_aSounds;

	oTAudioNoticePf m_pNotice = nullptr;
	void* m_pNoticeContext = nullptr;

	// Loader thread: opens, then stream top-ups.
	oCProcThread m_oLoader{&oSAudioMixer::LoaderMain, this};
	oCThreadStart m_oLoaderStart{oCTStr<char>("AudioLoader")};
	std::mutex m_oJobLock;
	std::condition_variable m_oJobWake;
	std::condition_variable m_oJobDone;
	std::vector<oSAudioSoundData*> m_aJobs;
	oSAudioSoundData* m_pCurrentJob = nullptr;
	std::vector<oSAudioSoundData*> m_aStreams;
	bool m_bLoaderHeld = false;
	bool m_bLoaderStop = false;
	bool m_bLoaderStarted = false;
};

// SDL device side (oAudioDevice.cpp).
namespace oAudioDevice
{
	void EnsureDrivers(oSAudioSystemData& sys);
	oEAudioResult Open(oSAudioSystemData& sys);
	void Close(oSAudioSystemData& sys);
	void Register(oSAudioSystemData* sys);
	void Unregister(oSAudioSystemData* sys);
}
