/*
 * Stands in for a sound device in the audio tests by answering the gated wrappers of the module
 * interface and logging what reaches it. Most operations append a short text to one list, which
 * the tests compare or clear between steps. A play that is not refused hands out one fixed
 * channel, and that channel is what makes an instance or handle count as playing. Setting the
 * refusal flag leaves the channel untouched, as a device without a free voice would.
 */
#pragma once
// A recording audio module: each device operation is written down, plays get
// a fixed channel unless refused, and sounds last two seconds.

#include "Audio/oSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oAudioTest
{
	// A non-null token that is only passed around and never read through.
	inline void* const c_pChannel = reinterpret_cast<void*>(uintptr_t(0x40));

	class oCRecordingAudioModule : public oIAudioModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Recording audio module"); }
		void _PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle) override
		{
			// Logged before the refusal is looked at, so a refused play still shows that the
			// module was asked.
			m_asCalls.push_back("play");
			m_apPlayed.push_back(instance.m_pSound.Get());
			if (m_bRefusePlays)
				return;
			instance.m_pChannel = c_pChannel;
			if (handle)
				handle->m_pChannel = c_pChannel, handle->m_pModule = this;
		}
		// Forwards to the other form, so one play is logged once.
		void _PlaySound2d(oCSoundInstance& instance) override { _PlaySound2d(instance, nullptr); }
		void _PlaySound3d(oC3dSoundInstance& instance) override
		{
			m_asCalls.push_back("play 3d");
			if (!m_bRefusePlays)
				instance.m_pChannel = c_pChannel;
		}
		void _UpdateSoundVolume(void*, float volume) override { m_asCalls.push_back("volume " + std::to_string(volume)); }
		void _StopSound(void*) override { m_asCalls.push_back("stop channel"); }
		bool _StopSound(oCSoundInstance&) override
		{
			m_asCalls.push_back("stop instance");
			return true;
		}
		bool _UpdatePitch(oCSoundInstance const&, float pitch) override
		{
			m_asCalls.push_back("pitch " + std::to_string(pitch));
			return true;
		}
		bool _UpdateSoundVolume(oCSoundInstance const&, float volume) override
		{
			m_asCalls.push_back("instance volume " + std::to_string(volume));
			return true;
		}
		// Not logged, so asking for a length does not disturb the compared lists.
		float _ComputeSoundSecondsDuration(oCSound const&) override { return 2.0f; }
		void _SetMusicPaused(oCMusic&, bool paused) override { m_asCalls.push_back(paused ? "music pause" : "music resume"); }
		void _PlayMusic(oCMusic&) override { m_asCalls.push_back("music play"); }
		void _StopMusic(oCMusic&) override { m_asCalls.push_back("music stop"); }

		bool m_bRefusePlays = false;
		std::vector<std::string> m_asCalls;
		// The sound of each 2D play, in order.
		std::vector<oCSound const*> m_apPlayed;
	};
}
