#include "AudioRuntime/oAudioInternal.h"

#include <cmath>
#include <complex>

void oSAudioMixer::ProcessDsp(oCAudioDsp& dsp, float* buffer, uint32_t frames, int rate)
{
	if (dsp.m_bBypass || !dsp.m_bActive) return;
	if (dsp.m_eKind == oEAudioDspKind::Spectrum)
	{
		uint32_t const len = oSAudioSpectrum::c_uLength;
		for (uint32_t k = 0; k < frames; ++k)
		{
			dsp.m_pHistory[dsp.m_uWrite] = buffer[2 * k];
			dsp.m_pHistory[len + dsp.m_uWrite] = buffer[2 * k + 1];
			dsp.m_uWrite = (dsp.m_uWrite + 1) % len;
		}
		dsp.m_uSeen = dsp.m_uSeen + frames > len ? len : dsp.m_uSeen + frames;
		return;
	}
	oSAudioCompressor const& c = dsp.m_oComp;
	float const levelCoef = 1.0f - std::exp(-1.0f / (0.010f * float(rate)));
	float const attack = 1.0f - std::exp(-1.0f / (std::fmax(c.m_fAttackMs, 0.01f) * 0.001f * float(rate)));
	float const release = 1.0f - std::exp(-1.0f / (std::fmax(c.m_fReleaseMs, 0.01f) * 0.001f * float(rate)));
	float const slope = c.m_fRatio > 1.0f ? 1.0f - 1.0f / c.m_fRatio : 0.0f;
	float level = dsp.m_fLevel, gainDb = dsp.m_fGainDb;
	for (uint32_t k = 0; k < frames; ++k)
	{
		float l = buffer[2 * k], r = buffer[2 * k + 1];
		level += (0.5f * (l * l + r * r) - level) * levelCoef;
		float over = 10.0f * std::log10(level + 1e-20f) - c.m_fThresholdDb;
		float target = over > 0.0f ? -over * slope : 0.0f;
		gainDb += (target - gainDb) * (target < gainDb ? attack : release);
		float g = std::pow(10.0f, (gainDb + c.m_fMakeupDb) * 0.05f);
		buffer[2 * k] = l * g;
		buffer[2 * k + 1] = r * g;
	}
	dsp.m_fLevel = level;
	dsp.m_fGainDb = gainDb;
}

namespace
{
	void Fft(std::complex<float>* a, uint32_t n)
	{
		for (uint32_t i = 1, j = 0; i < n; ++i)
		{
			uint32_t bit = n >> 1;
			for (; j & bit; bit >>= 1) j ^= bit;
			j ^= bit;
			if (i < j) std::swap(a[i], a[j]);
		}
		for (uint32_t len = 2; len <= n; len <<= 1)
		{
			float ang = -6.28318530718f / float(len);
			std::complex<float> wl(std::cos(ang), std::sin(ang));
			for (uint32_t i = 0; i < n; i += len)
			{
				std::complex<float> w(1.0f, 0.0f);
				for (uint32_t k = 0; k < len / 2; ++k)
				{
					std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
					a[i + k] = u + v;
					a[i + k + len / 2] = u - v;
					w *= wl;
				}
			}
		}
	}
}

oEAudioResult oCAudioDsp::GetSpectrum(oSAudioSpectrum& out) const
{
	if (m_eKind != oEAudioDspKind::Spectrum) return oEAudioResult::InvalidArgument;
	uint32_t const len = oSAudioSpectrum::c_uLength;
	std::vector<float> history(2 * len);
	uint32_t start = 0, seen = 0;
	{
		std::lock_guard<std::mutex> lock(m_pSystem->_Data()->m_oLock);
		history.assign(m_pHistory, m_pHistory + 2 * len);
		start = m_uWrite;
		seen = m_uSeen;
	}
	out.m_uLength = len;
	out.m_uChannels = seen == 0 ? 0 : 2;
	std::vector<std::complex<float>> a(len);
	for (uint32_t c = 0; c < 2; ++c)
	{
		for (uint32_t k = 0; k < len; ++k)
		{
			float w = 0.5f - 0.5f * std::cos(6.28318530718f * float(k) / float(len - 1));
			a[k] = std::complex<float>(history[c * len + (start + k) % len] * w, 0.0f);
		}
		Fft(a.data(), len);
		// Hann's coherent gain is 1/2: a full-scale sine reads about 1.
		for (uint32_t k = 0; k < len; ++k) out.m_aafMagnitudes[c][k] = std::abs(a[k]) * 4.0f / float(len);
	}
	return oEAudioResult::Ok;
}
