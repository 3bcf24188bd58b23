/*
 * Connects each audio system to an SDL output device and tells it when devices come or go. Open
 * lists the drivers, opens one and starts it; from then on SDL calls back for samples, and the
 * mixer runs under the system's lock. Device events go through a registry of live systems and only
 * raise flags on them.
 */
#include "AudioRuntime/oAudioInternal.h"
#include "Kernel/Platform/oMac.h"

#include <SDL.h>

#include <algorithm>

namespace
{
	// Held while events walk the list, so Unregister cannot return while its system is still being
	// visited.
	std::mutex g_oRegistryLock;
	std::vector<oSAudioSystemData*> g_aSystems;

	void SDLCALL DeviceCallback(void* data, Uint8* stream, int bytes)
	{
		oSAudioSystemData& sys = *static_cast<oSAudioSystemData*>(data);
		float* out = reinterpret_cast<float*>(stream);
		if (sys.m_iSpeakers == 2)
		{
			std::lock_guard<std::mutex> lock(sys.m_oLock);
			oSAudioMixer::Mix(sys, out, uint32_t(bytes) / (2 * sizeof(float)));
			return;
		}
		// Mono: mixed in stereo blocks, then folded down in place.
		uint32_t frames = uint32_t(bytes) / sizeof(float);
		float block[2 * oCAudioSystem::c_uMixBlock];
		std::lock_guard<std::mutex> lock(sys.m_oLock);
		while (frames > 0)
		{
			uint32_t n = std::min(frames, oCAudioSystem::c_uMixBlock);
			oSAudioMixer::Mix(sys, block, n);
			// The average cannot exceed the louder side: 1.0 and 0.5 give 0.75.
			for (uint32_t k = 0; k < n; ++k) out[k] = 0.5f * (block[2 * k] + block[2 * k + 1]);
			out += n;
			frames -= n;
		}
	}
}

void oAudioDevice::EnsureDrivers(oSAudioSystemData& sys)
{
	if (!sys.m_bSdlTried)
	{
		sys.m_bSdlTried = true;
		// A driver that does not exist, or no device: zero drivers, at once.
		sys.m_bSdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
	}
	// SDL is started once, but the list is rebuilt on each call.
	sys.m_aDrivers.clear();
	if (!sys.m_bSdlAudio) return;
	int count = SDL_GetNumAudioDevices(0);
	// SDL cannot list devices here, yet a default may still open, so one placeholder keeps the
	// list from being empty.
	if (count < 0)
	{
		sys.m_aDrivers.push_back("Default output");
		return;
	}
	for (int i = 0; i < count; ++i)
	{
		char const* name = SDL_GetAudioDeviceName(i, 0);
		sys.m_aDrivers.push_back(name != nullptr ? name : "");
	}
}

oEAudioResult oAudioDevice::Open(oSAudioSystemData& sys)
{
	EnsureDrivers(sys);
	if (sys.m_aDrivers.empty()) return oEAudioResult::NoDriver;
	int index = sys.m_iDriver < int(sys.m_aDrivers.size()) ? sys.m_iDriver : 0;
	// The placeholder is no real device name; null asks SDL for the default instead.
	bool named = SDL_GetNumAudioDevices(0) > 0;
	SDL_AudioSpec want = {};
	want.freq = 48000;
	want.format = AUDIO_F32SYS;
	want.channels = Uint8(sys.m_iSpeakers);
	want.samples = 1024;
	want.callback = DeviceCallback;
	want.userdata = &sys;
	SDL_AudioSpec have = {};
	// Only the rate may differ from the request, so the callback can rely on float samples and
	// m_iSpeakers channels.
	SDL_AudioDeviceID id = SDL_OpenAudioDevice(named ? sys.m_aDrivers[size_t(index)].c_str() : nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
	if (id == 0) return oEAudioResult::FormatRefused;
	{
		// The device opens paused, so the rate is in place before the first mix.
		std::lock_guard<std::mutex> lock(sys.m_oLock);
		sys.m_iRate = have.freq;
		sys.m_uDevice = id;
	}
	SDL_PauseAudioDevice(id, 0);
	return oEAudioResult::Ok;
}

// Call without holding m_oLock: closing waits for the callback, which needs that lock.
void oAudioDevice::Close(oSAudioSystemData& sys)
{
	if (sys.m_uDevice == 0) return;
	// Waits for a callback in progress: nothing mixes after it.
	SDL_CloseAudioDevice(sys.m_uDevice);
	sys.m_uDevice = 0;
}

void oAudioDevice::Register(oSAudioSystemData* sys)
{
	std::lock_guard<std::mutex> lock(g_oRegistryLock);
	g_aSystems.push_back(sys);
	oMac::SetAudioDeviceEventPf(&oCAudioSystem::_OnDeviceEvent);
}

void oAudioDevice::Unregister(oSAudioSystemData* sys)
{
	std::lock_guard<std::mutex> lock(g_oRegistryLock);
	g_aSystems.erase(std::remove(g_aSystems.begin(), g_aSystems.end(), sys), g_aSystems.end());
	if (g_aSystems.empty()) oMac::SetAudioDeviceEventPf(nullptr);
}

uint32_t oCAudioSystem::_GetDeviceId() const { return m_pData->m_uDevice; }

void oCAudioSystem::_OnDeviceEvent(void* event)
{
	SDL_Event const& e = *static_cast<SDL_Event const*>(event);
	if ((e.type != SDL_AUDIODEVICEADDED && e.type != SDL_AUDIODEVICEREMOVED) || e.adevice.iscapture != 0) return;
	std::lock_guard<std::mutex> lock(g_oRegistryLock);
	for (oSAudioSystemData* sys : g_aSystems)
	{
		sys->m_bDriversChanged.store(true);
		// Only the system playing on the removed device counts it as lost.
		if (e.type == SDL_AUDIODEVICEREMOVED && sys->m_uDevice != 0 && e.adevice.which == sys->m_uDevice) sys->m_bDeviceLost.store(true);
	}
}
