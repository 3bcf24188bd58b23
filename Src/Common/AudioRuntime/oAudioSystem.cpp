/*
 * Turns the main thread's calls into changes to one shared state that the mixer and the loader
 * thread also use. Two locks divide that state: m_oLock covers what the mixer reads (voices,
 * groups, DSPs, notices), and m_oJobLock covers the loader's job and stream lists. A sound travels
 * from NewSound through decoding, here or on the loader, to a released state store that makes it
 * playable. Play then gives it a voice slot and returns a handle, which later channel calls
 * resolve again under the lock. Notices gather during all this and leave only through Update,
 * which calls back with no lock held.
 */
#include "AudioRuntime/oAudioInternal.h"
#include "Files/oFile.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
	// std::mutex is not recursive, so a function that takes this lock itself, such as RemoveDsp,
	// must be called before the caller locks.
	typedef std::lock_guard<std::mutex> oTLock;

	// Removes the first match and keeps the order of the rest. An item that is not listed is no
	// error, which lets Release try lists the sound may never have entered.
	template <class T> void EraseOne(std::vector<T*>& list, T* item)
	{
		auto it = std::find(list.begin(), list.end(), item);
		if (it != list.end()) list.erase(it);
	}

	// A handle is the generation shifted up by 12 bits, plus the slot number counted from 1. Slot
	// 0 in its first generation gives (1 << 12) | 1 = 4097. Twelve bits with 0 left out number
	// 4095 slots, which is c_iMaxChannels.
	uint32_t const c_uIndexBits = 12;
	// The 20 bits that remain of a 32-bit handle once the slot number is taken out.
	uint32_t const c_uGenerationMask = 0xFFFFFu;

	// Call with m_oLock held, and use the pointer only while holding it, since the mixer can end
	// the voice as soon as the lock is free. Returns null for a handle whose voice has ended or
	// whose slot has moved on to another generation.
	oSAudioVoice* FindVoice(oSAudioSystemData& sys, oTAudioChannel handle)
	{
		// Slot bits of 0 wrap to the largest uint32_t here, so the size check below refuses them
		// too.
		uint32_t index = (handle & ((1u << c_uIndexBits) - 1)) - 1;
		if (handle == 0 || index >= sys.m_aVoices.size()) return nullptr;
		oSAudioVoice& v = sys.m_aVoices[index];
		return v.m_bActive && v.m_uGeneration == (handle >> c_uIndexBits) ? &v : nullptr;
	}

	// A null group stands for the master sound group, so releasing a group only has to null the
	// pointers to it.
	oCAudioSoundGroup* GroupOf(oSAudioSystemData const& sys, oSAudioSoundData const& s) { return s.m_pGroup != nullptr ? s.m_pGroup : sys.m_pMasterSounds; }

	// Counts active voices, paused ones included, by the group their sound is in now. The caller
	// holds m_oLock.
	int PlayingIn(oSAudioSystemData const& sys, oCAudioSoundGroup const* g)
	{
		int n = 0;
		for (oSAudioVoice const& v : sys.m_aVoices)
			if (v.m_bActive && GroupOf(sys, *v.m_pSound) == g) ++n;
		return n;
	}

	void CopyName(char (&to)[64], char const* name)
	{
		// Keeps at most 63 characters. strncpy writes no terminator when the name fills the space,
		// hence the explicit one below.
		std::strncpy(to, name != nullptr ? name : "", sizeof to - 1);
		to[sizeof to - 1] = '\0';
	}

	// Decodes or opens a sound; sets its state last. The result says why it failed.
	oEAudioResult OpenSound(oSAudioSoundData& s)
	{
		oEAudioResult result = oEAudioResult::Ok;
		std::string error;
		std::unique_ptr<oIAudioDecoder> decoder;
		// A stream keeps its decoder open on the path and reads on while playing; a sample sound
		// is read into memory whole and decoded in one go.
		if (s.IsStream())
			decoder = oAudioOpenFileDecoder(s.m_sPath.c_str(), result, error);
		else
		{
			oCTVector<uint8_t> bytes;
			if (!oGetBinaryFileContent(oCTStr<char>(s.m_sPath.c_str()), bytes))
			{
				error = "cannot read " + s.m_sPath;
				result = oEAudioResult::FileNotFound;
			}
			else
				decoder = oAudioOpenDecoder(std::vector<uint8_t>(bytes.GetData(), bytes.GetData() + bytes.GetLength()), result, error);
		}
		if (decoder != nullptr)
		{
			s.m_iChannels = decoder->Channels();
			s.m_iRate = decoder->Rate();
			if (s.IsStream())
			{
				uint64_t length = decoder->LengthFrames();
				// Lengths are kept in 32 bits, so a longer stream is held at the largest value
				// instead of wrapping to a short one.
				s.m_uFrames = length < 0xFFFFFFFFull ? uint32_t(length) : 0xFFFFFFFFu;
				// Half a second of audio, but at least 4096 frames: 44100 Hz gives 22050 frames,
				// while 8000 Hz would give 4000 and gets 4096.
				s.m_uRingFrames = uint32_t(s.m_iRate / 2 > 4096 ? s.m_iRate / 2 : 4096);
				s.m_aRing.assign(size_t(s.m_uRingFrames) * s.m_iChannels, 0.0f);
				s.m_pDecoder = std::move(decoder);
				// Remembers which loop count the ring is filled for, so that Play can tell whether
				// this first fill still suits it.
				s.m_iFilledLoops = (s.m_uMode & oAudioMode::c_uLoop) != 0 ? s.m_iLoopCount : 0;
				s.m_iPassesLeft.store(s.m_iFilledLoops);
				// Filled before the sound turns ready, so the first play finds decoded audio
				// waiting.
				oSAudioMixer::FillStream(s);
				if (s.m_bStreamFailed.load()) error = s.m_sMessage.empty() ? "stream failed" : s.m_sMessage;
			}
			else
				oAudioDecodeAll(*decoder, s.m_aPcm, s.m_uFrames, error);
		}
		// A decoding step may leave only a text behind; the caller still needs a failing code, or
		// CreateSound would hand out a broken sound.
		if (!error.empty() && result == oEAudioResult::Ok) result = oEAudioResult::BadData;
		// Written before the state is stored, because GetOpenState reads the message once it has
		// seen the state leave Loading.
		s.m_sMessage = error;
		oEAudioOpenState const state = error.empty() ? oEAudioOpenState::Ready : oEAudioOpenState::Error;
		if ((s.m_uMode & oAudioMode::c_uNonBlocking) == 0)
		{
			// The release store pairs with the acquire load in GetOpenState: whoever sees the new
			// state also sees the samples and fields written above.
			s.m_iState.store(int(state), std::memory_order_release);
			return result;
		}
		// Queued with the state change under one lock: an update that follows
		// a caller seeing the new state always delivers the notice.
		oSAudioSystemData& sys = *s.m_pSystem->_Data();
		oTLock lock(sys.m_oLock);
		sys.m_apOpened.push_back(s.m_pSelf);
		s.m_iState.store(int(state), std::memory_order_release);
		return result;
	}

}

// The loader thread's loop: take at most one job per pass, then top up each stream. Long queues of
// opens therefore delay the streams by one decode at a time, not by the whole queue.
void oSAudioMixer::LoaderMain(void* data)
{
	oSAudioSystemData& sys = *static_cast<oSAudioSystemData*>(data);
	std::unique_lock<std::mutex> lock(sys.m_oJobLock);
	for (;;)
	{
		// The 5 ms timeout matters even without jobs: nothing signals that a ring is running low,
		// so the streams are refilled on each wake.
		sys.m_oJobWake.wait_for(lock, std::chrono::milliseconds(5), [&] { return sys.m_bLoaderStop || (!sys.m_bLoaderHeld && !sys.m_aJobs.empty()); });
		if (sys.m_bLoaderStop) break;
		if (!sys.m_bLoaderHeld && !sys.m_aJobs.empty())
		{
			oSAudioSoundData* job = sys.m_aJobs.front();
			sys.m_aJobs.erase(sys.m_aJobs.begin());
			// Set before the lock is dropped. The job has left the queue, so this pointer is the
			// only way Release can tell that the sound is still being worked on.
			sys.m_pCurrentJob = job;
			// Decoding runs unlocked so that the main thread can go on queueing and releasing
			// other sounds. OpenSound may also take m_oLock.
			lock.unlock();
			OpenSound(*job);
			lock.lock();
			sys.m_pCurrentJob = nullptr;
			// Wakes a Release that waits for this very sound; it may free the sound once it gets
			// the lock.
			sys.m_oJobDone.notify_all();
		}
		// Runs under m_oJobLock, which keeps Play from rewinding a stream, and Release from
		// freeing one, in the middle of a fill.
		for (oSAudioSoundData* s : sys.m_aStreams) oSAudioMixer::FillStream(*s);
	}
}

// Makes a group outside the tree: the caller sets the parent and adds it to m_aGroupOrder. The
// buffer holds one mix block of stereo, 2 x 512 = 1024 floats, zeroed by the trailing parentheses.
oCAudioChannelGroup* oSAudioMixer::NewGroup(oCAudioSystem* system, char const* name)
{
	oCAudioChannelGroup* g = new oCAudioChannelGroup();
	g->m_pSystem = system;
	g->m_pBuffer = new float[2 * oCAudioSystem::c_uMixBlock]();
	CopyName(g->m_acName, name);
	return g;
}

char const* oAudioResultText(oEAudioResult result)
{
	switch (result)
	{
	case oEAudioResult::Ok: return "no error";
	case oEAudioResult::InvalidArgument: return "invalid argument";
	case oEAudioResult::InvalidHandle: return "the channel has ended or never played";
	case oEAudioResult::NotInitialized: return "the system is not initialised";
	case oEAudioResult::AlreadyInitialized: return "the system is already initialised";
	case oEAudioResult::NoDriver: return "no audio output driver";
	case oEAudioResult::FormatRefused: return "the output device refused the format";
	case oEAudioResult::DeviceFailed: return "the output device failed";
	case oEAudioResult::FileNotFound: return "file not found";
	case oEAudioResult::NotAudio: return "not an audio file";
	case oEAudioResult::BadData: return "damaged or truncated audio data";
	case oEAudioResult::Unsupported: return "unsupported audio format";
	case oEAudioResult::NotReady: return "the sound is not ready";
	case oEAudioResult::ChannelLimit: return "every channel is busy with a play that matters as much";
	case oEAudioResult::AudibleLimit: return "the sound group's audible limit is reached";
	case oEAudioResult::WrongOutput: return "not available for this output";
	case oEAudioResult::NotFound: return "not found";
	}
	// Reached only by a value outside the enum, such as a cast integer.
	return "unknown result";
}

// --- system --------------------------------------------------------------------------

oCAudioSystem* oCAudioSystem::Create()
{
	oCAudioSystem* self = new oCAudioSystem();
	oSAudioSystemData* sys = new oSAudioSystemData();
	self->m_pData = sys;
	sys->m_pSelf = self;
	// The master groups and the scratch buffer are in place before the loader starts, so no thread
	// ever meets a half-built state.
	sys->m_pMaster = oSAudioMixer::NewGroup(self, "master");
	sys->m_pMasterSounds = new oCAudioSoundGroup();
	sys->m_pMasterSounds->m_pSystem = self;
	CopyName(sys->m_pMasterSounds->m_acName, "master");
	sys->m_aGroupOrder.push_back(sys->m_pMaster);
	sys->m_aScratch.assign(2 * c_uMixBlock, 0.0f);
	// A thread that fails to start is not fatal: CreateSound then opens non-blocking sounds on the
	// calling thread.
	sys->m_bLoaderStarted = sys->m_oLoader.Start(sys->m_oLoaderStart) != oTThreadHandle();
	oAudioDevice::Register(sys);
	return self;
}

// Tears down in dependency order: mixing stops, then the loader, then the sounds go, then the DSPs
// and groups they could refer to. The state block goes last because each sound's Release still
// uses its locks and lists.
void oCAudioSystem::Release()
{
	oSAudioSystemData* sys = m_pData;
	// Answers NotInitialized on a system that never ran; that is fine here and ignored.
	Close();
	oAudioDevice::Unregister(sys);
	{
		std::lock_guard<std::mutex> lock(sys->m_oJobLock);
		// Set under the lock so that the loader cannot test its condition just before the change
		// and then sleep through the notify.
		sys->m_bLoaderStop = true;
	}
	sys->m_oJobWake.notify_all();
	// The loader must be gone before sounds are freed, as it holds pointers to jobs and streams.
	// Jobs still queued are simply not run.
	if (sys->m_bLoaderStarted) sys->m_oLoader.Join();
	while (!sys->m_aSounds.empty()) sys->m_aSounds.back()->m_pSelf->Release();
	// Freed directly instead of through Release, which would unhook each one from a group that is
	// about to be deleted as well.
	for (oCAudioDsp* d : sys->m_aDsps)
	{
		delete[] d->m_pHistory;
		delete d;
	}
	for (oCAudioChannelGroup* g : sys->m_aGroupOrder)
	{
		delete[] g->m_pBuffer;
		delete g;
	}
	for (oCAudioSoundGroup* g : sys->m_aSoundGroups) delete g;
	delete sys->m_pMasterSounds;
	if (sys->m_bSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
	delete sys;
	delete this;
}

oEAudioResult oCAudioSystem::SetOutput(oEAudioOutput output)
{
	if (m_pData->m_bInitialized) return oEAudioResult::AlreadyInitialized;
	m_pData->m_eOutput = output;
	return oEAudioResult::Ok;
}

oEAudioOutput oCAudioSystem::GetOutput() const { return m_pData->m_eOutput; }

int oCAudioSystem::GetDriverCount()
{
	oAudioDevice::EnsureDrivers(*m_pData);
	return int(m_pData->m_aDrivers.size());
}

oEAudioResult oCAudioSystem::GetDriverInfo(int index, oSAudioDriverInfo& info)
{
	oAudioDevice::EnsureDrivers(*m_pData);
	if (index < 0 || index >= int(m_pData->m_aDrivers.size())) return oEAudioResult::InvalidArgument;
	std::string const& name = m_pData->m_aDrivers[size_t(index)];
	info = oSAudioDriverInfo();
	// The struct was zeroed just above and at most 127 characters are copied, so the last byte
	// stays the terminator.
	std::strncpy(info.m_acName, name.c_str(), sizeof info.m_acName - 1);
	// FNV-1a over the name with two bases: the same name, the same id.
	uint64_t h[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
	for (int k = 0; k < 2; ++k)
		for (char c : name) h[k] = (h[k] ^ uint8_t(c)) * 0x100000001b3ull;
	std::memcpy(info.m_auId, h, 16);
	info.m_iSpeakers = 2;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetDriver(int index)
{
	oAudioDevice::EnsureDrivers(*m_pData);
	if (index < 0 || index >= int(m_pData->m_aDrivers.size())) return oEAudioResult::InvalidArgument;
	// Before Init, or with another output, the choice is only stored for a later open. With the
	// device running it is closed and reopened at once, and the result is that of the reopening.
	m_pData->m_iDriver = index;
	if (m_pData->m_bInitialized && m_pData->m_eOutput == oEAudioOutput::Device)
	{
		oAudioDevice::Close(*m_pData);
		return oAudioDevice::Open(*m_pData);
	}
	return oEAudioResult::Ok;
}

int oCAudioSystem::GetDriver() const { return m_pData->m_iDriver; }

oEAudioResult oCAudioSystem::SetSoftwareFormat(int rate, int speakers)
{
	// The rate and speaker count are fixed while running. After a refused Init the system still
	// counts as uninitialised, so the format can be changed here and Init tried again.
	if (m_pData->m_bInitialized) return oEAudioResult::AlreadyInitialized;
	if ((rate != 0 && (rate < 8000 || rate > 192000)) || speakers < 1 || speakers > 2) return oEAudioResult::InvalidArgument;
	if (rate != 0) m_pData->m_iRate = rate;
	m_pData->m_iSpeakers = speakers;
	return oEAudioResult::Ok;
}

int oCAudioSystem::GetMixRate() const { return m_pData->m_iRate; }

oEAudioResult oCAudioSystem::Init(int channels, uint32_t flags)
{
	oSAudioSystemData& sys = *m_pData;
	if (sys.m_bInitialized) return oEAudioResult::AlreadyInitialized;
	if (channels < 1 || channels > c_iMaxChannels) return oEAudioResult::InvalidArgument;
	{
		oTLock lock(sys.m_oLock);
		// The voices must exist before the device opens, since SDL may ask for audio straight
		// away.
		sys.m_aVoices.assign(size_t(channels), oSAudioVoice());
		// Room for the end notices, taken now because the mixer may not allocate: 64 channels
		// reserve 144 entries. Play adds more when needed.
		sys.m_aNotices.reserve(size_t(channels) * 2 + 16);
		sys.m_bRightHanded = (flags & oAudioInit::c_uRightHanded) != 0;
		sys.m_iActive = 0;
	}
	if (sys.m_eOutput == oEAudioOutput::Device)
	{
		oEAudioResult r = oAudioDevice::Open(sys);
		if (r != oEAudioResult::Ok) return r;
	}
	// Set only after the device opened, so a failed Init can be repeated.
	sys.m_bInitialized = true;
	return oEAudioResult::Ok;
}

// Ends the channels but keeps sounds, groups and DSPs, which remain usable after another Init.
oEAudioResult oCAudioSystem::Close()
{
	oSAudioSystemData& sys = *m_pData;
	if (!sys.m_bInitialized) return oEAudioResult::NotInitialized;
	// Done before taking the lock: closing an SDL device waits for a running callback, and that
	// callback needs the same lock.
	oAudioDevice::Close(sys);
	oTLock lock(sys.m_oLock);
	for (oSAudioVoice& v : sys.m_aVoices) oSAudioMixer::EndVoice(sys, v, false);
	// Drops notices already queued as well, so a later Init does not deliver news of old channels.
	sys.m_aNotices.clear();
	sys.m_apOpened.clear();
	sys.m_bInitialized = false;
	return oEAudioResult::Ok;
}

bool oCAudioSystem::IsInitialized() const { return m_pData->m_bInitialized; }

oEAudioResult oCAudioSystem::Set3dSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
	// The distance factor must be above zero, while the Doppler and rolloff scales may be zero.
	if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f) return oEAudioResult::InvalidArgument;
	oTLock lock(m_pData->m_oLock);
	m_pData->m_fDoppler = dopplerScale;
	m_pData->m_fDistanceFactor = distanceFactor;
	m_pData->m_fRolloff = rolloffScale;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetListener(oSAudioVec const& position, oSAudioVec const& velocity, oSAudioVec const& forward, oSAudioVec const& up)
{
	oTLock lock(m_pData->m_oLock);
	m_pData->m_oListenerPos = position;
	m_pData->m_oListenerVel = velocity;
	m_pData->m_oListenerForward = forward;
	m_pData->m_oListenerUp = up;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetReverb(oSAudioReverb const& reverb)
{
	// Needs no lock, because the mixer never reads the reverb settings.
	m_pData->m_oReverb = reverb;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetReverb(oSAudioReverb& reverb) const
{
	reverb = m_pData->m_oReverb;
	return oEAudioResult::Ok;
}

// Collects under the lock and calls back after letting it go, so a callback may itself play, stop
// or release. Order of delivery: driver list, device lost, channel ends, opened sounds.
oEAudioResult oCAudioSystem::Update()
{
	oSAudioSystemData& sys = *m_pData;
	std::vector<oSAudioNoticeData> notices;
	{
		oTLock lock(sys.m_oLock);
		// Copied, not swapped: m_aNotices has to keep its reserved capacity for the mixer.
		notices.assign(sys.m_aNotices.begin(), sys.m_aNotices.end());
		sys.m_aNotices.clear();
		// The opened sounds go to a member list instead of a local one, so that a Release made
		// inside a callback can blank its entry there.
		sys.m_apOpenedOut.swap(sys.m_apOpened);
	}
	// Read and cleared in one step: a change that arrives after this is kept for the next Update.
	bool changed = sys.m_bDriversChanged.exchange(false);
	bool lost = sys.m_bDeviceLost.exchange(false);
	if (changed) oAudioDevice::EnsureDrivers(sys);
	// Without a callback the collected notices are dropped, not saved for one set later.
	if (sys.m_pNotice == nullptr)
	{
		sys.m_apOpenedOut.clear();
		return oEAudioResult::Ok;
	}
	oSAudioNoticeData n;
	if (changed)
	{
		n.m_eKind = oEAudioNotice::DriverListChanged;
		sys.m_pNotice(n, sys.m_pNoticeContext);
	}
	if (lost)
	{
		n.m_eKind = oEAudioNotice::DeviceLost;
		sys.m_pNotice(n, sys.m_pNoticeContext);
	}
	for (oSAudioNoticeData const& e : notices) sys.m_pNotice(e, sys.m_pNoticeContext);
	oSAudioNoticeData opened;
	opened.m_eKind = oEAudioNotice::SoundOpened;
	for (size_t i = 0; i < sys.m_apOpenedOut.size(); ++i)
	{
		// Re-read each time: a callback may release a sound still listed.
		opened.m_pSound = sys.m_apOpenedOut[i];
		if (opened.m_pSound != nullptr) sys.m_pNotice(opened, sys.m_pNoticeContext);
	}
	sys.m_apOpenedOut.clear();
	return oEAudioResult::Ok;
}

void oCAudioSystem::SetNoticeCallback(oTAudioNoticePf callback, void* context)
{
	// Only Update reads these, on the same thread as this call, so no lock is taken.
	m_pData->m_pNotice = callback;
	m_pData->m_pNoticeContext = context;
}

oEAudioResult oCAudioSystem::Render(float* out, uint32_t frames)
{
	oSAudioSystemData& sys = *m_pData;
	if (sys.m_eOutput != oEAudioOutput::Buffer) return oEAudioResult::WrongOutput;
	if (!sys.m_bInitialized) return oEAudioResult::NotInitialized;
	// Held for the whole mix, as Mix reads voices, groups and DSPs throughout.
	oTLock lock(sys.m_oLock);
	oSAudioMixer::Mix(sys, out, frames);
	return oEAudioResult::Ok;
}

// --- sounds --------------------------------------------------------------------------

namespace
{
	// Makes a sound without audio and lists it under the system. The caller fills in the format
	// and data and then publishes the Ready state.
	oCAudioSound* NewSound(oSAudioSystemData& sys, uint32_t mode)
	{
		oSAudioSoundData* d = new oSAudioSoundData();
		d->m_pSystem = sys.m_pSelf;
		d->m_uMode = mode;
		// A looping sound repeats forever (-1) until SetLoopCount says otherwise; other sounds
		// play once (0).
		d->m_iLoopCount = (mode & oAudioMode::c_uLoop) != 0 ? -1 : 0;
		oCAudioSound* s = new oCAudioSound();
		s->m_pData = d;
		d->m_pSelf = s;
		oTLock lock(sys.m_oLock);
		sys.m_aSounds.push_back(d);
		return s;
	}
}

oEAudioResult oCAudioSystem::CreateSound(char const* path, uint32_t mode, oCAudioSound*& out)
{
	out = nullptr;
	if (path == nullptr) return oEAudioResult::InvalidArgument;
	oSAudioSystemData& sys = *m_pData;
	// Makes a missing file fail right here even for a non-blocking open. Streams skip the test and
	// report through their decoder.
	if ((mode & oAudioMode::c_uStream) == 0 && !oFile::GetFileExists(oCTStr<char>(path))) return oEAudioResult::FileNotFound;
	oCAudioSound* s = NewSound(sys, mode);
	s->m_pData->m_sPath = path;
	// Without a loader thread a non-blocking sound takes the blocking path below, and OpenSound
	// still queues its notice.
	if ((mode & oAudioMode::c_uNonBlocking) != 0 && sys.m_bLoaderStarted)
	{
		{
			std::lock_guard<std::mutex> lock(sys.m_oJobLock);
			sys.m_aJobs.push_back(s->m_pData);
			// Listed together with the job under one lock. Opening and filling happen on the same
			// thread, one after the other, so they cannot overlap.
			if (s->m_pData->IsStream()) sys.m_aStreams.push_back(s->m_pData);
		}
		sys.m_oJobWake.notify_all();
		out = s;
		return oEAudioResult::Ok;
	}
	oEAudioResult result = OpenSound(*s->m_pData);
	if (result != oEAudioResult::Ok)
	{
		// Also removes the notice OpenSound may have queued, so a failed sound is never named to
		// the callback.
		s->Release();
		return result;
	}
	if (s->m_pData->IsStream())
	{
		// A stream opened here joins the loader's list only once its decoder and ring are
		// complete.
		std::lock_guard<std::mutex> lock(sys.m_oJobLock);
		sys.m_aStreams.push_back(s->m_pData);
	}
	out = s;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::CreateSoundFromMemory(void const* data, uint32_t bytes, uint32_t mode, oCAudioSound*& out)
{
	out = nullptr;
	if (data == nullptr || bytes == 0) return oEAudioResult::InvalidArgument;
	oEAudioResult result = oEAudioResult::Ok;
	std::string error;
	uint8_t const* p = static_cast<uint8_t const*>(data);
	// The bytes are copied, so the caller may free its buffer on return. Decoding comes before
	// NewSound, and a failure leaves no sound to clean up.
	std::unique_ptr<oIAudioDecoder> decoder = oAudioOpenDecoder(std::vector<uint8_t>(p, p + bytes), result, error);
	if (decoder == nullptr) return result != oEAudioResult::Ok ? result : oEAudioResult::BadData;
	std::vector<float> pcm;
	uint32_t frames = 0;
	if (!oAudioDecodeAll(*decoder, pcm, frames, error) || frames == 0) return oEAudioResult::BadData;
	// The two mode bits are cleared so that IsStream and GetMode match what was made: a decoded
	// sample sound.
	oCAudioSound* s = NewSound(*m_pData, mode & ~(oAudioMode::c_uNonBlocking | oAudioMode::c_uStream));
	oSAudioSoundData& d = *s->m_pData;
	d.m_iChannels = decoder->Channels();
	d.m_iRate = decoder->Rate();
	d.m_uFrames = frames;
	d.m_aPcm = std::move(pcm);
	d.m_iState.store(int(oEAudioOpenState::Ready), std::memory_order_release);
	out = s;
	return oEAudioResult::Ok;
}

uint64_t oCAudioSystem::GetMixedFrames() const { return m_pData->m_uMixedFrames.load(std::memory_order_relaxed); }

oEAudioResult oCAudioSystem::CreateSoundFromPcm16(int16_t const* data, uint32_t bytes, int channels, int rate, uint32_t mode, oCAudioSound*& out)
{
	out = nullptr;
	std::string error;
	// The format is checked before the division below, which relies on a non-zero channel count.
	// Stream mode is refused here, not ignored as for files in memory.
	if (data == nullptr || bytes == 0 || (mode & oAudioMode::c_uStream) != 0 || !oAudioFormatValid(channels, rate, error)) return oEAudioResult::InvalidArgument;
	// Only whole frames count: 10 bytes of stereo make 2 frames of 4 bytes, and the last 2 bytes
	// are left out.
	uint32_t frames = bytes / uint32_t(2 * channels);
	if (frames == 0) return oEAudioResult::InvalidArgument;
	oCAudioSound* s = NewSound(*m_pData, mode & ~oAudioMode::c_uNonBlocking);
	oSAudioSoundData& d = *s->m_pData;
	d.m_iChannels = channels;
	d.m_iRate = rate;
	d.m_uFrames = frames;
	d.m_aPcm.resize(size_t(frames) * channels);
	// Maps -32768 to -1.0 and 32767 to just under 1.0.
	for (size_t i = 0; i < d.m_aPcm.size(); ++i) d.m_aPcm[i] = float(data[i]) / 32768.0f;
	d.m_iState.store(int(oEAudioOpenState::Ready), std::memory_order_release);
	out = s;
	return oEAudioResult::Ok;
}

oEAudioOpenState oCAudioSound::GetOpenState(char const** message) const
{
	oEAudioOpenState state = oEAudioOpenState(m_pData->m_iState.load(std::memory_order_acquire));
	// A stream can fail long after it opened; the stored state stays Ready, so the failure flag is
	// turned into Error here.
	if (state == oEAudioOpenState::Ready && m_pData->m_bStreamFailed.load()) state = oEAudioOpenState::Error;
	// While loading, the message is not touched, as the loader may be writing it. The returned
	// text belongs to the sound and ends with it.
	if (message != nullptr) *message = state == oEAudioOpenState::Loading ? "" : m_pData->m_sMessage.c_str();
	return state;
}

uint32_t oCAudioSound::GetLengthMs() const
{
	if (!m_pData->IsReady()) return 0;
	// Multiplied in 64 bits: at 44100 Hz a 32-bit product would overflow after about 97 seconds.
	return uint32_t(uint64_t(m_pData->m_uFrames) * 1000u / uint64_t(m_pData->m_iRate));
}

float oCAudioSound::GetDefaultFrequency() const { return m_pData->IsReady() ? float(m_pData->m_iRate) : 0.0f; }
int oCAudioSound::GetChannels() const { return m_pData->IsReady() ? m_pData->m_iChannels : 0; }
uint32_t oCAudioSound::GetMode() const { return m_pData->m_uMode; }

oEAudioResult oCAudioSound::SetLoopCount(int count)
{
	if (count < -1) return oEAudioResult::InvalidArgument;
	// Applies to later plays, since a running channel has its own copy. A stream already filled
	// for another count is rewound by the next Play.
	m_pData->m_iLoopCount = count;
	return oEAudioResult::Ok;
}

int oCAudioSound::GetLoopCount() const { return m_pData->m_iLoopCount; }

oEAudioResult oCAudioSound::SetSoundGroup(oCAudioSoundGroup* group)
{
	oSAudioSystemData& sys = *m_pData->m_pSystem->_Data();
	oTLock lock(sys.m_oLock);
	// Channels already playing follow at once in the group's count, because PlayingIn looks the
	// group up through the sound.
	m_pData->m_pGroup = group == sys.m_pMasterSounds ? nullptr : group;
	return oEAudioResult::Ok;
}

oCAudioSoundGroup* oCAudioSound::GetSoundGroup() const
{
	oSAudioSystemData& sys = *m_pData->m_pSystem->_Data();
	return GroupOf(sys, *m_pData);
}

float const* oCAudioSound::_GetSamples(uint32_t& frames) const
{
	// A stream never holds its whole audio, so it gives null and 0 frames, as does a sound that is
	// not ready. The pointer lasts as long as the sound.
	frames = m_pData->IsReady() && !m_pData->IsStream() ? m_pData->m_uFrames : 0;
	return frames != 0 ? m_pData->m_aPcm.data() : nullptr;
}

// First cuts the loader's ties under the job lock, then the mixer's under m_oLock, one lock after
// the other. Only then can nothing else reach the data, and it is deleted.
void oCAudioSound::Release()
{
	oSAudioSoundData* d = m_pData;
	oSAudioSystemData& sys = *d->m_pSystem->_Data();
	{
		std::unique_lock<std::mutex> lock(sys.m_oJobLock);
		EraseOne(sys.m_aJobs, d);
		// The wait gives up the lock, which the loader needs to finish the job and clear
		// m_pCurrentJob.
		sys.m_oJobDone.wait(lock, [&] { return sys.m_pCurrentJob != d; });
		EraseOne(sys.m_aStreams, d);
	}
	{
		oTLock lock(sys.m_oLock);
		for (oSAudioVoice& v : sys.m_aVoices)
			if (v.m_bActive && v.m_pSound == d) oSAudioMixer::EndVoice(sys, v, false);
		EraseOne(sys.m_aSounds, d);
		EraseOne(sys.m_apOpened, this);
		// Blanked instead of erased: Update may be walking this list by index right now, and an
		// erase would shift the next sound past it.
		std::replace(sys.m_apOpenedOut.begin(), sys.m_apOpenedOut.end(), this, static_cast<oCAudioSound*>(nullptr));
	}
	delete d;
	delete this;
}

// --- sound groups --------------------------------------------------------------------

oEAudioResult oCAudioSystem::CreateSoundGroup(char const* name, oCAudioSoundGroup*& out)
{
	out = new oCAudioSoundGroup();
	out->m_pSystem = this;
	CopyName(out->m_acName, name);
	oTLock lock(m_pData->m_oLock);
	m_pData->m_aSoundGroups.push_back(out);
	return oEAudioResult::Ok;
}

oCAudioSoundGroup* oCAudioSystem::GetMasterSoundGroup() const { return m_pData->m_pMasterSounds; }

oEAudioResult oCAudioSoundGroup::SetMaxAudible(int count)
{
	if (count < -1) return oEAudioResult::InvalidArgument;
	// Only checked when a new play starts; lowering it below the current count ends nothing here.
	m_iMaxAudible = count;
	return oEAudioResult::Ok;
}

int oCAudioSoundGroup::GetMaxAudible() const { return m_iMaxAudible; }

oEAudioResult oCAudioSoundGroup::SetVolume(float volume)
{
	// Written as a negated comparison so that NaN is refused as well as negative values.
	if (!(volume >= 0.0f)) return oEAudioResult::InvalidArgument;
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_fVolume = volume;
	return oEAudioResult::Ok;
}

float oCAudioSoundGroup::GetVolume() const { return m_fVolume; }

int oCAudioSoundGroup::GetSoundCount() const
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	oTLock lock(sys.m_oLock);
	int n = 0;
	for (oSAudioSoundData const* s : sys.m_aSounds)
		if (GroupOf(sys, *s) == this) ++n;
	return n;
}

int oCAudioSoundGroup::GetPlayingCount() const
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	oTLock lock(sys.m_oLock);
	return PlayingIn(sys, this);
}

void oCAudioSoundGroup::Release()
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	// The master sound group is the fallback for each sound without a group, so it stays until the
	// system is released.
	if (this == sys.m_pMasterSounds) return;
	{
		oTLock lock(sys.m_oLock);
		for (oSAudioSoundData* s : sys.m_aSounds)
			if (s->m_pGroup == this) s->m_pGroup = nullptr;
		EraseOne(sys.m_aSoundGroups, this);
	}
	delete this;
}

// --- channel groups ------------------------------------------------------------------

oEAudioResult oCAudioSystem::CreateChannelGroup(char const* name, oCAudioChannelGroup*& out)
{
	out = oSAudioMixer::NewGroup(this, name);
	out->m_pParent = m_pData->m_pMaster;
	oTLock lock(m_pData->m_oLock);
	// A new group has no children yet, so it is appended without rebuilding the order.
	m_pData->m_aGroupOrder.push_back(out);
	return oEAudioResult::Ok;
}

oCAudioChannelGroup* oCAudioSystem::GetMasterChannelGroup() const { return m_pData->m_pMaster; }

oEAudioResult oCAudioChannelGroup::SetVolume(float volume)
{
	if (!(volume >= 0.0f)) return oEAudioResult::InvalidArgument;
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_fVolume = volume;
	return oEAudioResult::Ok;
}

float oCAudioChannelGroup::GetVolume() const { return m_fVolume; }

oEAudioResult oCAudioChannelGroup::SetPaused(bool paused)
{
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_bPaused = paused;
	return oEAudioResult::Ok;
}

bool oCAudioChannelGroup::GetPaused() const { return m_bPaused; }

// Walks from each channel's group up to the root; meeting this group on the way means the channel
// is in its subtree. With master > music > intro, stopping music also ends the channels in intro.
oEAudioResult oCAudioChannelGroup::Stop()
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	oTLock lock(sys.m_oLock);
	for (oSAudioVoice& v : sys.m_aVoices)
	{
		if (!v.m_bActive) continue;
		for (oCAudioChannelGroup* g = v.m_pGroup; g != nullptr; g = g->m_pParent)
			if (g == this)
			{
				oSAudioMixer::EndVoice(sys, v, false);
				break;
			}
	}
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::AddGroup(oCAudioChannelGroup* child)
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	if (child == nullptr || child == sys.m_pMaster) return oEAudioResult::InvalidArgument;
	// Refuses the group itself and its ancestors. Such a link would close a ring of parents, and
	// upward walks like the one in Stop would never end.
	for (oCAudioChannelGroup* g = this; g != nullptr; g = g->m_pParent)
		if (g == child) return oEAudioResult::InvalidArgument;
	oTLock lock(sys.m_oLock);
	child->m_pParent = this;
	oSAudioMixer::RebuildGroupOrder(sys);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::AddDsp(oCAudioDsp* dsp)
{
	if (dsp == nullptr) return oEAudioResult::InvalidArgument;
	size_t const slots = sizeof m_apDsps / sizeof m_apDsps[0];
	// Slots are filled from the front without gaps, so a used last slot means the group is full. A
	// DSP already on this group is let through, because it leaves its slot first.
	if (dsp->m_pGroup != this && m_apDsps[slots - 1] != nullptr) return oEAudioResult::InvalidArgument;
	// Must come before the lock below, as RemoveDsp takes it too. Adding a DSP again to its own
	// group thus moves it to the head.
	if (dsp->m_pGroup != nullptr) dsp->m_pGroup->RemoveDsp(dsp);
	oTLock lock(m_pSystem->_Data()->m_oLock);
	// Shifts from the back to free slot 0: with A, B in place, adding C gives C, A, B.
	for (size_t i = slots - 1; i > 0; --i) m_apDsps[i] = m_apDsps[i - 1];
	m_apDsps[0] = dsp;
	dsp->m_pGroup = this;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::RemoveDsp(oCAudioDsp* dsp)
{
	size_t const slots = sizeof m_apDsps / sizeof m_apDsps[0];
	oTLock lock(m_pSystem->_Data()->m_oLock);
	for (size_t i = 0; i < slots; ++i)
		if (m_apDsps[i] == dsp)
		{
			// Closes the gap, since AddDsp judges fullness by the last slot alone.
			for (size_t k = i; k + 1 < slots; ++k) m_apDsps[k] = m_apDsps[k + 1];
			m_apDsps[slots - 1] = nullptr;
			dsp->m_pGroup = nullptr;
			return oEAudioResult::Ok;
		}
	return oEAudioResult::InvalidArgument;
}

void oCAudioChannelGroup::Release()
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	if (this == sys.m_pMaster) return;
	// The DSPs are only detached; they stay in the system's list and can be added to another
	// group.
	for (oCAudioDsp* d : m_apDsps)
		if (d != nullptr) d->m_pGroup = nullptr;
	{
		oTLock lock(sys.m_oLock);
		for (oSAudioVoice& v : sys.m_aVoices)
			if (v.m_pGroup == this) v.m_pGroup = m_pParent;
		// Children move up one level and keep their own subtrees: releasing music in master >
		// music > intro leaves master > intro.
		for (oCAudioChannelGroup* g : sys.m_aGroupOrder)
			if (g->m_pParent == this) g->m_pParent = m_pParent;
		m_pParent = nullptr; // out of the tree: the rebuild drops it
		oSAudioMixer::RebuildGroupOrder(sys);
	}
	// The buffer can go without the lock, because no voice, parent link or order entry leads to
	// this group any more.
	delete[] m_pBuffer;
	delete this;
}

// --- DSPs ----------------------------------------------------------------------------

oEAudioResult oCAudioSystem::CreateDsp(oEAudioDspKind kind, oCAudioDsp*& out)
{
	out = new oCAudioDsp();
	out->m_pSystem = this;
	out->m_eKind = kind;
	// Only a spectrum needs history: two channels of c_uLength floats, zeroed so that early
	// spectra start from silence.
	if (kind == oEAudioDspKind::Spectrum) out->m_pHistory = new float[2 * oSAudioSpectrum::c_uLength]();
	oTLock lock(m_pData->m_oLock);
	m_pData->m_aDsps.push_back(out);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::SetBypass(bool bypass)
{
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_bBypass = bypass;
	return oEAudioResult::Ok;
}

bool oCAudioDsp::GetBypass() const { return m_bBypass; }

oEAudioResult oCAudioDsp::SetActive(bool active)
{
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_bActive = active;
	return oEAudioResult::Ok;
}

bool oCAudioDsp::GetActive() const { return m_bActive; }

oEAudioResult oCAudioDsp::SetCompressor(oSAudioCompressor const& settings)
{
	// A ratio of 1 and times of 0 ms are accepted; the negated tests also refuse NaN.
	if (m_eKind != oEAudioDspKind::Compressor || !(settings.m_fRatio >= 1.0f) || !(settings.m_fAttackMs >= 0.0f) || !(settings.m_fReleaseMs >= 0.0f))
		return oEAudioResult::InvalidArgument;
	oTLock lock(m_pSystem->_Data()->m_oLock);
	m_oComp = settings;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::GetCompressor(oSAudioCompressor& settings) const
{
	if (m_eKind != oEAudioDspKind::Compressor) return oEAudioResult::InvalidArgument;
	settings = m_oComp;
	return oEAudioResult::Ok;
}

void oCAudioDsp::Release()
{
	oSAudioSystemData& sys = *m_pSystem->_Data();
	// RemoveDsp takes the lock itself, so it runs before the block that locks for the list.
	if (m_pGroup != nullptr) m_pGroup->RemoveDsp(this);
	{
		oTLock lock(sys.m_oLock);
		EraseOne(sys.m_aDsps, this);
	}
	delete[] m_pHistory;
	delete this;
}

// --- channels ------------------------------------------------------------------------

oEAudioResult oCAudioSystem::Play(oCAudioSound* sound, oCAudioChannelGroup* group, bool paused, oTAudioChannel& out, int priority)
{
	out = 0;
	oSAudioSystemData& sys = *m_pData;
	if (sound == nullptr || priority < 0 || priority > 256) return oEAudioResult::InvalidArgument;
	if (!sys.m_bInitialized) return oEAudioResult::NotInitialized;
	oSAudioSoundData& s = *sound->m_pData;
	if (!s.IsReady() || s.m_bStreamFailed.load()) return oEAudioResult::NotReady;
	if (s.IsStream())
	{
		// One channel per stream: a new play restarts it from the start.
		{
			// The old channel must end before the ring is reset below, because the mixer could
			// still be reading from it. The lock is let go before the job lock is taken.
			oTLock lock(sys.m_oLock);
			for (oSAudioVoice& v : sys.m_aVoices)
				if (v.m_bActive && v.m_pSound == &s) oSAudioMixer::EndVoice(sys, v, false);
		}
		std::lock_guard<std::mutex> jobs(sys.m_oJobLock);
		int loops = (s.m_uMode & oAudioMode::c_uLoop) != 0 ? s.m_iLoopCount : 0;
		// An unplayed stream starts from the ring filled when it opened, if that fill used the
		// same loop count. Opened with -1 and then set to 2, it differs and is rewound and filled
		// again.
		if (s.m_bPlayed || loops != s.m_iFilledLoops)
		{
			s.m_pDecoder->Rewind();
			s.m_uWritten.store(0);
			s.m_uRead.store(0);
			s.m_uEnd.store(~0ull);
			s.m_iFilledLoops = loops;
			s.m_iPassesLeft.store(loops);
			// Refilled here and not left to the loader, so the new channel has audio from its
			// first block.
			oSAudioMixer::FillStream(s);
		}
		s.m_bPlayed = true;
	}
	oTLock lock(sys.m_oLock);
	oCAudioSoundGroup* sg = GroupOf(sys, s);
	// Comes before the search for a slot, so a play refused by its group never costs another
	// channel its place.
	if (sg->m_iMaxAudible >= 0 && PlayingIn(sys, sg) >= sg->m_iMaxAudible) return oEAudioResult::AudibleLimit;
	oSAudioVoice* slot = nullptr;
	for (oSAudioVoice& v : sys.m_aVoices)
		if (!v.m_bActive)
		{
			slot = &v;
			break;
		}
	if (slot == nullptr)
	{
		oSAudioVoice* victim = nullptr;
		// Picks the highest priority number and, among equals, the lowest order, which is the
		// oldest play. Of 128, 200 (order 7) and 200 (order 3), the last one is chosen.
		for (oSAudioVoice& v : sys.m_aVoices)
			if (victim == nullptr || v.m_iPriority > victim->m_iPriority || (v.m_iPriority == victim->m_iPriority && v.m_uOrder < victim->m_uOrder)) victim = &v;
		// Equal priority does not steal: against a victim at 200, a new play at 150 wins and one
		// at 200 gets ChannelLimit.
		if (victim == nullptr || victim->m_iPriority <= priority) return oEAudioResult::ChannelLimit;
		oSAudioMixer::EndVoice(sys, *victim, true);
		slot = victim;
	}
	// Each active channel may still queue an end notice, and so may the new one. With 10 queued
	// and 5 active, 17 entries are needed; a smaller capacity grows to 34 here, on this thread, so
	// that the mixer need not allocate.
	size_t need = sys.m_aNotices.size() + size_t(sys.m_iActive) + 2;
	if (sys.m_aNotices.capacity() < need) sys.m_aNotices.reserve(need * 2);
	// Taken from the slot before it is reset below. The new number makes handles to the slot's
	// previous play stop matching.
	uint32_t generation = (slot->m_uGeneration + 1) & c_uGenerationMask;
	*slot = oSAudioVoice();
	// On wrap-around 0 is skipped, so generations run from 1 to 0xFFFFF.
	slot->m_uGeneration = generation == 0 ? 1 : generation;
	slot->m_bActive = true;
	slot->m_bPaused = paused;
	slot->m_pSound = &s;
	slot->m_pGroup = group != nullptr ? group : sys.m_pMaster;
	slot->m_fFrequency = float(s.m_iRate);
	slot->m_iPriority = priority;
	slot->m_iLoopsLeft = (s.m_uMode & oAudioMode::c_uLoop) != 0 ? s.m_iLoopCount : 0;
	// A running number that ages the channels; stealing uses it to find the oldest among equals.
	slot->m_uOrder = ++sys.m_uPlayOrder;
	if (s.IsStream()) s.m_bStreamBusy = true;
	++sys.m_iActive;
	// The slot number counts from 1, so slot 2 in generation 3 gives (3 << 12) | 3 = 12291.
	out = (slot->m_uGeneration << c_uIndexBits) | uint32_t(slot - sys.m_aVoices.data() + 1);
	return oEAudioResult::Ok;
}

bool oCAudioSystem::IsPlaying(oTAudioChannel channel) const
{
	oTLock lock(m_pData->m_oLock);
	return FindVoice(*m_pData, channel) != nullptr;
}

int oCAudioSystem::GetChannelsPlaying() const
{
	oTLock lock(m_pData->m_oLock);
	// Counts occupied slots, so paused channels are included.
	return m_pData->m_iActive;
}

// Forms the end of a channel call: lock, resolve the handle as v, run the body, return Ok. Bodies
// may hold several statements but no comma outside parentheses, which the preprocessor would take
// for a second argument.
#define oAUDIO_CHANNEL_OP(body) \
	oTLock lock(m_pData->m_oLock); \
	oSAudioVoice* v = FindVoice(*m_pData, channel); \
	if (v == nullptr) return oEAudioResult::InvalidHandle; \
	body; \
	return oEAudioResult::Ok

oEAudioResult oCAudioSystem::Stop(oTAudioChannel channel)
{
	oAUDIO_CHANNEL_OP(oSAudioMixer::EndVoice(*m_pData, *v, false));
}
oEAudioResult oCAudioSystem::SetPaused(oTAudioChannel channel, bool paused) { oAUDIO_CHANNEL_OP(v->m_bPaused = paused); }
oEAudioResult oCAudioSystem::GetPaused(oTAudioChannel channel, bool& paused) const { oAUDIO_CHANNEL_OP(paused = v->m_bPaused); }
oEAudioResult oCAudioSystem::GetVolume(oTAudioChannel channel, float& volume) const { oAUDIO_CHANNEL_OP(volume = v->m_fVolume); }
oEAudioResult oCAudioSystem::GetFrequency(oTAudioChannel channel, float& hz) const { oAUDIO_CHANNEL_OP(hz = v->m_fFrequency); }
oEAudioResult oCAudioSystem::SetUserData(oTAudioChannel channel, void* data) { oAUDIO_CHANNEL_OP(v->m_pUserData = data); }
oEAudioResult oCAudioSystem::GetUserData(oTAudioChannel channel, void*& data) const { oAUDIO_CHANNEL_OP(data = v->m_pUserData); }
oEAudioResult oCAudioSystem::SetChannelGroup(oTAudioChannel channel, oCAudioChannelGroup* group)
{
	oAUDIO_CHANNEL_OP(v->m_pGroup = group != nullptr ? group : m_pData->m_pMaster);
}
oEAudioResult oCAudioSystem::Set3dAttributes(oTAudioChannel channel, oSAudioVec const& position, oSAudioVec const& velocity)
{
	oAUDIO_CHANNEL_OP(v->m_oPos = position; v->m_oVel = velocity);
}

oEAudioResult oCAudioSystem::SetVolume(oTAudioChannel channel, float volume)
{
	// Checked before the handle, so a bad volume gives InvalidArgument even on an ended channel.
	// There is no upper limit here.
	if (!(volume >= 0.0f)) return oEAudioResult::InvalidArgument;
	oAUDIO_CHANNEL_OP(v->m_fVolume = volume);
}

oEAudioResult oCAudioSystem::SetFrequency(oTAudioChannel channel, float hz)
{
	// 0 is allowed; the negated range test refuses NaN too.
	if (!(hz >= 0.0f && hz <= 1536000.0f)) return oEAudioResult::InvalidArgument;
	oAUDIO_CHANNEL_OP(v->m_fFrequency = hz);
}

oEAudioResult oCAudioSystem::SetPriority(oTAudioChannel channel, int priority)
{
	if (priority < 0 || priority > 256) return oEAudioResult::InvalidArgument;
	oAUDIO_CHANNEL_OP(v->m_iPriority = priority);
}

oEAudioResult oCAudioSystem::SetLoopCount(oTAudioChannel channel, int count)
{
	if (count < -1) return oEAudioResult::InvalidArgument;
	// On a sound without the loop mode the count is ignored and the call still answers Ok.
	oAUDIO_CHANNEL_OP(if ((v->m_pSound->m_uMode & oAudioMode::c_uLoop) != 0) {
		v->m_iLoopsLeft = count;
		// For a stream the loader decides how many passes to decode, so it needs the count too;
		// the field is atomic because the loader runs on another thread.
		if (v->m_pSound->IsStream()) v->m_pSound->m_iPassesLeft.store(count);
	});
}

oEAudioResult oCAudioSystem::GetPosition(oTAudioChannel channel, uint32_t& ms) const
{
	// A stream's position runs on across its passes and is folded back into the sound: frame
	// 132300 of an 88200-frame loop at 44100 Hz is frame 44100, or 1000 ms. The test for a zero
	// length guards the remainder.
	oAUDIO_CHANNEL_OP({
		oSAudioSoundData const& s = *v->m_pSound;
		uint64_t frame = uint64_t(v->m_dPos);
		if (s.IsStream() && s.m_uFrames != 0) frame %= s.m_uFrames;
		ms = uint32_t(frame * 1000u / uint64_t(s.m_iRate));
	});
}

oEAudioResult oCAudioSystem::Set3dDistances(oTAudioChannel channel, float minDistance, float maxDistance)
{
	// Equal distances are accepted; a maximum below the minimum, or NaN in either, is not.
	if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance)) return oEAudioResult::InvalidArgument;
	oAUDIO_CHANNEL_OP(v->m_fMinDistance = minDistance; v->m_fMaxDistance = maxDistance);
}

#undef oAUDIO_CHANNEL_OP

// Holds back only the jobs: streams already open are still refilled meanwhile. The notify lets
// queued jobs start at once when the hold ends.
void oCAudioSystem::_HoldLoader(bool hold)
{
	{
		std::lock_guard<std::mutex> lock(m_pData->m_oJobLock);
		m_pData->m_bLoaderHeld = hold;
	}
	m_pData->m_oJobWake.notify_all();
}
