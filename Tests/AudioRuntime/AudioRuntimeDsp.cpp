/*
 * Plays steady tones through a DSP on the master channel group and measures either the rendered
 * output or what the DSP reports. Both tests attach the DSP before the tone starts, then render
 * and compare with values worked out from the tone's amplitude and frequency.
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"
#include <memory>

using namespace oAudioTest;

namespace
{
	class AudioRuntimeDsp : public oCAudioFixture
	{
	};
}

// A steady tone 12 dB over the threshold settles at the gain the ratio
// gives (-12 (1 - 1/4) = -9 dB); bypassed, the tone passes unchanged.
TEST_F(AudioRuntimeDsp, CompressorSettlesAtItsRatio)
{
	oCAudioDsp* comp = nullptr;
	ASSERT_EQ(m_pSys->CreateDsp(oEAudioDspKind::Compressor, comp), oEAudioResult::Ok);
	oSAudioCompressor defaults;
	ASSERT_EQ(comp->GetCompressor(defaults), oEAudioResult::Ok);
	EXPECT_EQ(defaults.m_fRatio, 4.0f);
	oSAudioCompressor settings = defaults;
	settings.m_fThresholdDb = -20.0f;
	ASSERT_EQ(comp->SetCompressor(settings), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->GetMasterChannelGroup()->AddDsp(comp), oEAudioResult::Ok);
	// A sine's RMS is its peak over the square root of 2, so -8 dB (0.398 RMS) needs a peak of
	// about 0.563. That lies 12 dB over the -20 dB threshold.
	double const amplitude = std::sqrt(2.0) * std::pow(10.0, -8.0 / 20.0); // RMS at -8 dB
	Play(Tone(1000.0, 48000, 2.0, oAudioMode::c_uLoop, amplitude));
	struct
	{
		bool m_bBypass;
		double m_dGainDb;
		double m_dTolerance;
		char const* m_szWhy;
	} const rows[] = {
		{false, -9.0, 0.5, "active"},
		{true, 0.0, 0.05, "bypassed"},
	};
	for (auto const& row : rows)
	{
		comp->SetBypass(row.m_bBypass);
		std::vector<float> out = Render(1.0);
		// Only the last quarter second counts, so the gain has 0.75 s to settle after each switch.
		double gain = 20.0 * std::log10(Rms(out, 0, 36000, 48000) / (amplitude / std::sqrt(2.0)));
		EXPECT_NEAR(gain, row.m_dGainDb, row.m_dTolerance) << row.m_szWhy;
	}
	std::unique_ptr<oSAudioSpectrum> spectrum(new oSAudioSpectrum());
	EXPECT_EQ(comp->GetSpectrum(*spectrum), oEAudioResult::InvalidArgument);
}

TEST_F(AudioRuntimeDsp, SpectrumOfASinePeaksInItsBin)
{
	oCAudioDsp* fft = nullptr;
	ASSERT_EQ(m_pSys->CreateDsp(oEAudioDspKind::Spectrum, fft), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->GetMasterChannelGroup()->AddDsp(fft), oEAudioResult::Ok);
	std::unique_ptr<oSAudioSpectrum> spectrum(new oSAudioSpectrum());
	ASSERT_EQ(fft->GetSpectrum(*spectrum), oEAudioResult::Ok);
	EXPECT_EQ(spectrum->m_uChannels, 0u) << "nothing seen yet";
	Play(Tone(1000.0, 48000, 1.0, oAudioMode::c_uLoop, 0.5));
	Render(0.1);
	ASSERT_EQ(fft->GetSpectrum(*spectrum), oEAudioResult::Ok);
	EXPECT_GE(spectrum->m_uLength, 64u);
	EXPECT_EQ(spectrum->m_uChannels, 2u);
	uint32_t peak = 0;
	// The search stops at half the length because the upper half mirrors the lower and would hold
	// a second, equal peak.
	for (uint32_t k = 1; k < spectrum->m_uLength / 2; ++k)
		if (spectrum->m_aafMagnitudes[0][k] > spectrum->m_aafMagnitudes[0][peak]) peak = k;
	// Bin = frequency x length / rate: at a length of 1024, 21.33 rounds to bin 21.
	EXPECT_EQ(peak, uint32_t(std::lround(1000.0 * spectrum->m_uLength / 48000.0)));
	EXPECT_NEAR(spectrum->m_aafMagnitudes[0][peak], 0.5, 0.15);
	EXPECT_NEAR(spectrum->m_aafMagnitudes[1][spectrum->m_uLength - peak], spectrum->m_aafMagnitudes[1][peak], 1e-4) << "mirrored upper half";
}
