#pragma once
// A buffer-output system per test, tones in 16-bit PCM and measures of the
// rendered stereo float.

#include "AudioRuntime/oAudioRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace oAudioTest
{
	constexpr double c_dPi = 3.14159265358979323846;

	inline std::vector<int16_t> Sine(double hz, int rate, double seconds, double amplitude = 0.5, int channels = 1)
	{
		size_t frames = size_t(seconds * rate + 0.5);
		std::vector<int16_t> pcm(frames * channels);
		for (size_t i = 0; i < frames; ++i)
			for (int c = 0; c < channels; ++c) pcm[i * channels + c] = int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * c_dPi * hz * double(i) / rate)));
		return pcm;
	}

	// One channel (0 left, 1 right) of interleaved stereo, frames [from, to).
	inline double Rms(std::vector<float> const& out, int channel, size_t from, size_t to)
	{
		double sum = 0.0;
		for (size_t i = from; i < to; ++i) sum += double(out[2 * i + channel]) * out[2 * i + channel];
		return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
	}

	inline double Peak(std::vector<float> const& out, int channel, size_t from, size_t to)
	{
		double peak = 0.0;
		for (size_t i = from; i < to; ++i) peak = std::fmax(peak, std::fabs(out[2 * i + channel]));
		return peak;
	}

	// Frequency from rising zero crossings.
	inline double Frequency(std::vector<float> const& out, int channel, size_t from, size_t to, int rate)
	{
		long first = -1, last = -1, count = 0;
		for (size_t i = from + 1; i < to; ++i)
			if (out[2 * (i - 1) + channel] < 0.0f && out[2 * i + channel] >= 0.0f)
			{
				if (first < 0) first = long(i);
				last = long(i);
				++count;
			}
		return count > 1 ? double(count - 1) * rate / double(last - first) : 0.0;
	}

	class oCAudioFixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pSys = oCAudioSystem::Create();
			ASSERT_EQ(m_pSys->SetOutput(oEAudioOutput::Buffer), oEAudioResult::Ok);
			ASSERT_EQ(m_pSys->Init(m_iChannels, oAudioInit::c_uRightHanded), oEAudioResult::Ok);
			m_pSys->SetNoticeCallback(&oCAudioFixture::OnNotice, this);
		}
		void TearDown() override
		{
			for (oCAudioSound* s : m_aSounds) s->Release();
			m_aSounds.clear();
			if (m_pSys != nullptr) m_pSys->Release();
			m_pSys = nullptr;
		}
		oCAudioSound* Tone(double hz, int rate, double seconds, uint32_t mode = 0, double amplitude = 0.5, int channels = 1)
		{
			std::vector<int16_t> pcm = Sine(hz, rate, seconds, amplitude, channels);
			oCAudioSound* s = nullptr;
			EXPECT_EQ(m_pSys->CreateSoundFromPcm16(pcm.data(), uint32_t(pcm.size() * 2), channels, rate, mode, s), oEAudioResult::Ok);
			if (s != nullptr) m_aSounds.push_back(s);
			return s;
		}
		oTAudioChannel Play(oCAudioSound* s, bool paused = false, oCAudioChannelGroup* group = nullptr)
		{
			oTAudioChannel ch = 0;
			EXPECT_EQ(m_pSys->Play(s, group, paused, ch), oEAudioResult::Ok);
			return ch;
		}
		std::vector<float> Render(double seconds)
		{
			std::vector<float> out(size_t(seconds * m_pSys->GetMixRate() + 0.5) * 2);
			EXPECT_EQ(m_pSys->Render(out.data(), uint32_t(out.size() / 2)), oEAudioResult::Ok);
			return out;
		}
		static void OnNotice(oSAudioNoticeData const& notice, void* context) { static_cast<oCAudioFixture*>(context)->m_aNotices.push_back(notice); }

		int m_iChannels = 64;
		oCAudioSystem* m_pSys = nullptr;
		std::vector<oCAudioSound*> m_aSounds;
		std::vector<oSAudioNoticeData> m_aNotices;
	};
}
