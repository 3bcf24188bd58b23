/*
 * Renders single tones and checks level, pitch, position and length against values worked out from
 * the tone itself. Output is interleaved stereo at 48 kHz, so frame i has its left sample at index
 * 2 * i. Where a setting must hold from the first frame, the channel is started paused, set up and
 * then released.
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"

using namespace oAudioTest;

namespace
{
	class AudioRuntimeMixer : public oCAudioFixture
	{
	};
}

// 1 kHz at 44.1 kHz resampled to 48 kHz keeps its level and pitch; twice the
// frequency doubles the pitch.
TEST_F(AudioRuntimeMixer, ResamplesToTheMixRate)
{
	ASSERT_EQ(m_pSys->GetMixRate(), 48000);
	struct
	{
		float m_fFactor;
		double m_dHz;
		char const* m_szWhy;
	} const rows[] = {
		{1.0f, 1000.0, "default frequency: the tone's own pitch"},
		{2.0f, 2000.0, "frequency x 2 doubles it"},
		{0.5f, 500.0, "half the frequency halves it"},
	};
	for (auto const& row : rows)
	{
		oCAudioSound* tone = Tone(1000.0, 44100, 1.0, oAudioMode::c_uLoop);
		// Started paused so that no frame is mixed at the default frequency before the new one is
		// set.
		oTAudioChannel ch = Play(tone, true);
		ASSERT_EQ(m_pSys->SetFrequency(ch, 44100.0f * row.m_fFactor), oEAudioResult::Ok);
		ASSERT_EQ(m_pSys->SetPaused(ch, false), oEAudioResult::Ok);
		std::vector<float> out = Render(0.5);
		// Resampling may change the pitch but not the level: a peak of 0.5 has an RMS of about
		// 0.354 in all rows.
		EXPECT_NEAR(Rms(out, 0, 0, 24000), 0.5 / std::sqrt(2.0), 0.005) << row.m_szWhy;
		EXPECT_NEAR(Frequency(out, 1, 0, 24000, 48000), row.m_dHz, row.m_dHz * 0.002) << row.m_szWhy;
		// A looping tone would go on sounding under the next row's measurement.
		m_pSys->Stop(ch);
	}
}

// Half the volume halves the amplitude, reached through a ramp: no sample
// jumps further than the tone itself moves between two frames.
TEST_F(AudioRuntimeMixer, VolumeIsRampedWithoutAStep)
{
	oTAudioChannel ch = Play(Tone(1000.0, 48000, 1.0, oAudioMode::c_uLoop, 0.8));
	std::vector<float> before = Render(0.1);
	ASSERT_EQ(m_pSys->SetVolume(ch, 0.5f), oEAudioResult::Ok);
	std::vector<float> after = Render(0.2);
	// Compares the second 100 ms, when the ramp is over, with the level before the change.
	EXPECT_NEAR(Peak(after, 0, 4800, 9600) / Peak(before, 0, 0, 4800), 0.5, 0.01);
	// A sine moves fastest at its zero crossing, by 2 pi x 1000 / 48000 x 0.8 = 0.105 per frame;
	// 1% is added as slack.
	double maxStep = 2.0 * c_dPi * 1000.0 / 48000.0 * 0.8 * 1.01;
	// The last left sample of the previous render, so the seam between the two buffers is checked
	// as well.
	float prev = before[before.size() - 2];
	for (size_t i = 0; i < 4800; ++i)
	{
		ASSERT_LE(std::fabs(after[2 * i] - prev), maxStep) << "frame " << i;
		prev = after[2 * i];
	}
}

TEST_F(AudioRuntimeMixer, PauseHoldsThePosition)
{
	oTAudioChannel ch = Play(Tone(1000.0, 48000, 2.0));
	Render(0.25);
	uint32_t ms = 0;
	ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
	EXPECT_EQ(ms, 250u);
	ASSERT_EQ(m_pSys->SetPaused(ch, true), oEAudioResult::Ok);
	std::vector<float> paused = Render(0.25);
	// Exactly zero from the first frame on: a paused channel leaves no tail.
	EXPECT_EQ(Peak(paused, 0, 0, paused.size() / 2), 0.0);
	ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
	EXPECT_EQ(ms, 250u);
	ASSERT_EQ(m_pSys->SetPaused(ch, false), oEAudioResult::Ok);
	Render(0.1);
	ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
	// 250 ms before the pause and 100 ms after it; the paused quarter second does not count.
	EXPECT_EQ(ms, 350u);
}

// Loop count n plays a looping sound n + 1 times; a sound that does not
// loop plays once whatever the count.
TEST_F(AudioRuntimeMixer, LoopCountRepeatsOnlyLoopingSounds)
{
	struct
	{
		uint32_t m_uMode;
		int m_iLoops;
		size_t m_uToneFrames;
		char const* m_szWhy;
	} const rows[] = {
		{oAudioMode::c_uLoop, 2, 14400, "loop count 2: three passes of 100 ms"},
		{oAudioMode::c_uLoop, 0, 4800, "loop count 0: once"},
		{0, 2, 4800, "not looping: the count is ignored"},
	};
	for (auto const& row : rows)
	{
		oTAudioChannel ch = Play(Tone(1000.0, 48000, 0.1, row.m_uMode), true);
		ASSERT_EQ(m_pSys->SetLoopCount(ch, row.m_iLoops), oEAudioResult::Ok);
		m_pSys->SetPaused(ch, false);
		std::vector<float> out = Render(0.5);
		// Index of the last frame that is not silent, which shows where the sound ended.
		size_t last = 0;
		for (size_t i = 0; i < out.size() / 2; ++i)
			if (out[2 * i] != 0.0f) last = i;
		// The last index is one below the length, 4799 for 4800 frames, and a few more frames are
		// allowed at the end.
		EXPECT_NEAR(double(last), double(row.m_uToneFrames), 12.0) << row.m_szWhy;
		// Leaves out the last 48 frames, one cycle of the tone, so the end of the sound does not
		// pull the level down.
		EXPECT_NEAR(Rms(out, 0, 0, row.m_uToneFrames - 48), 0.5 / std::sqrt(2.0), 0.005) << row.m_szWhy;
		EXPECT_FALSE(m_pSys->IsPlaying(ch)) << row.m_szWhy;
	}
}

// A looping sound left at its own count plays until stopped.
TEST_F(AudioRuntimeMixer, LoopForeverUntilStopped)
{
	oTAudioChannel ch = Play(Tone(1000.0, 48000, 0.1, oAudioMode::c_uLoop));
	// Ten passes of the 100 ms tone; the last 1000 frames must still be at full level.
	std::vector<float> out = Render(1.0);
	EXPECT_NEAR(Rms(out, 0, 47000, 48000), 0.5 / std::sqrt(2.0), 0.01);
	EXPECT_TRUE(m_pSys->IsPlaying(ch));
	EXPECT_EQ(m_pSys->Stop(ch), oEAudioResult::Ok);
	EXPECT_FALSE(m_pSys->IsPlaying(ch));
	EXPECT_EQ(m_pSys->SetVolume(ch, 1.0f), oEAudioResult::InvalidHandle) << "an ended handle is refused";
}
