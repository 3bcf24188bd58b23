/*
 * Checks how the runtime places 3D sounds by rendering known tones and comparing each side's
 * level, and for motion the frequency, with values worked out from the formulas. Measure holds the
 * shared path: it plays a looping tone at a position and velocity, renders half a second and
 * returns levels relative to the tone's own. The listener has to be set before it is called, since
 * it positions the source alone. Distance and pan, the mono sum of stereo sources and Doppler are
 * covered by one test each.
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"

using namespace oAudioTest;

namespace
{
	class AudioRuntime3d : public oCAudioFixture
	{
	protected:
		// Left and right RMS of a 3D tone at a position, relative to the tone's own RMS.
		void Measure(oSAudioVec pos, oSAudioVec vel, float minD, float maxD, double& left, double& right, double* hz = nullptr)
		{
			// The channel starts paused, so position, velocity and distances are in place before
			// its first frame is mixed.
			oTAudioChannel ch = Play(Tone(1000.0, 48000, 1.0, oAudioMode::c_uLoop | oAudioMode::c_u3d), true);
			ASSERT_EQ(m_pSys->Set3dAttributes(ch, pos, vel), oEAudioResult::Ok);
			ASSERT_EQ(m_pSys->Set3dDistances(ch, minD, maxD), oEAudioResult::Ok);
			m_pSys->SetPaused(ch, false);
			std::vector<float> out = Render(0.5);
			// The RMS of a sine with amplitude 0.5, so a source at full gain on one side measures
			// 1.
			double ref = 0.5 / std::sqrt(2.0);
			// The first 4800 frames are skipped to leave the start of the sound out of the
			// measurement.
			left = Rms(out, 0, 4800, 24000) / ref;
			right = Rms(out, 1, 4800, 24000) / ref;
			// Taken from the louder side, because a hard-panned source leaves the other one
			// silent.
			if (hz != nullptr) *hz = Frequency(out, left > right ? 0 : 1, 4800, 24000, 48000);
			m_pSys->Stop(ch);
		}
	};
}

// Gain 1 inside the minimum distance, linear to 0 at the maximum; a source
// in front is split by the constant-power law (cos 45 degrees each side).
TEST_F(AudioRuntime3d, DistanceGainAndPan)
{
	ASSERT_EQ(m_pSys->SetListener({0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}), oEAudioResult::Ok);
	double const c = std::cos(c_dPi / 4.0);
	// Distances run from 10 to 30. At 20 the gain is (30 - 20) / (30 - 10) = 0.5, and cos 45
	// degrees on each side makes it about 0.354. The source at (5, 0, -5) is 7.1 away, inside the
	// minimum, so its gain is 1. Its pan of 0.707 gives an angle of 1.707 * 45 = 76.8 degrees,
	// hence about 0.23 left and 0.97 right.
	struct
	{
		oSAudioVec m_oPos;
		double m_dLeft, m_dRight;
		char const* m_szWhy;
	} const rows[] = {
		{{0, 0, -5}, c, c, "half the minimum distance, in front"},
		{{0, 0, -10}, c, c, "at the minimum"},
		{{0, 0, -20}, 0.5 * c, 0.5 * c, "midway: half the gain"},
		{{0, 0, -30}, 0.0, 0.0, "at the maximum: silent"},
		{{0, 0, -60}, 0.0, 0.0, "twice the maximum: silent"},
		{{5, 0, 0}, 0.0, 1.0, "on the listener's right (forward x up)"},
		{{-5, 0, 0}, 1.0, 0.0, "on the left"},
		{{5, 0, -5}, std::cos((1.0 + c) * c_dPi / 4.0), std::sin((1.0 + c) * c_dPi / 4.0), "45 degrees right: pan cos 45 on the sine-cosine law"},
	};
	for (auto const& row : rows)
	{
		double l = 0.0, r = 0.0;
		Measure(row.m_oPos, {0, 0, 0}, 10.0f, 30.0f, l, r);
		EXPECT_NEAR(l, row.m_dLeft, 0.01) << row.m_szWhy;
		EXPECT_NEAR(r, row.m_dRight, 0.01) << row.m_szWhy;
	}
}

// A stereo source is summed to mono before it is placed.
TEST_F(AudioRuntime3d, StereoSourceIsSummedToMono)
{
	std::vector<int16_t> pcm(48000 * 2);
	// Only the left samples are written and the right ones stay 0. The sum to mono halves the
	// tone's amplitude from 0.5 to 0.25, and the source at x = 5 puts all of it on the right.
	for (size_t i = 0; i < 48000; ++i) pcm[2 * i] = int16_t(std::lround(16383.0 * std::sin(2.0 * c_dPi * 1000.0 * double(i) / 48000)));
	oCAudioSound* s = nullptr;
	ASSERT_EQ(m_pSys->CreateSoundFromPcm16(pcm.data(), uint32_t(pcm.size() * 2), 2, 48000, oAudioMode::c_u3d, s), oEAudioResult::Ok);
	m_aSounds.push_back(s);
	ASSERT_EQ(m_pSys->SetListener({0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}), oEAudioResult::Ok);
	oTAudioChannel ch = Play(s, true);
	m_pSys->Set3dAttributes(ch, {5, 0, 0}, {0, 0, 0});
	m_pSys->Set3dDistances(ch, 10.0f, 30.0f);
	m_pSys->SetPaused(ch, false);
	std::vector<float> out = Render(0.25);
	EXPECT_NEAR(Rms(out, 1, 0, 12000), 0.25 / std::sqrt(2.0), 0.003) << "the left-only tone comes out right at half level";
	EXPECT_LT(Rms(out, 0, 0, 12000), 1e-4);
}

// Doppler: f' = f (c + listener speed towards the source) / (c + source speed away), c = 340.
TEST_F(AudioRuntime3d, DopplerShift)
{
	ASSERT_EQ(m_pSys->SetListener({0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}), oEAudioResult::Ok);
	// Motion along the line to the listener at a tenth of the speed of sound. Moving away gives
	// 1000 * 340 / 374, about 909 Hz, and approaching gives 1000 * 340 / 306, about 1111 Hz.
	struct
	{
		oSAudioVec m_oVel;
		float m_fScale;
		double m_dHz;
		char const* m_szWhy;
	} const rows[] = {
		{{0, 0, -34}, 1.0f, 1000.0 * 340.0 / 374.0, "moving away lowers the pitch"},
		{{0, 0, 34}, 1.0f, 1000.0 * 340.0 / 306.0, "approaching raises it"},
		{{0, 0, -34}, 0.0f, 1000.0, "Doppler scale 0: no shift"},
	};
	for (auto const& row : rows)
	{
		ASSERT_EQ(m_pSys->Set3dSettings(row.m_fScale, 1.0f, 1.0f), oEAudioResult::Ok);
		double l = 0.0, r = 0.0, hz = 0.0;
		// The source is 100 away with a minimum distance of 200, so the tone keeps full gain and
		// the velocity affects nothing but the pitch.
		Measure({0, 0, -100}, row.m_oVel, 200.0f, 400.0f, l, r, &hz);
		EXPECT_NEAR(hz, row.m_dHz, 2.0) << row.m_szWhy;
	}
}
