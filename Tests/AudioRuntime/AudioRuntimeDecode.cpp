#include "AudioRuntime/AudioRuntimeTestUtil.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace oAudioTest;

namespace
{
	class AudioRuntimeDecode : public oCAudioFixture
	{
	protected:
		std::string Data(char const* name) { return std::string(TARN_TEST_DATA) + "/" + name; }

		std::vector<char> Bytes(std::string const& path)
		{
			std::ifstream in(path, std::ios::binary);
			return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}

		std::string Write(std::string const& name, std::vector<char> const& bytes)
		{
			std::string path = ::testing::TempDir() + "audio_" + name;
			std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
			return path;
		}

		oEAudioResult Open(std::string const& path, oCAudioSound*& sound, uint32_t mode = 0)
		{
			oEAudioResult r = m_pSys->CreateSound(path.c_str(), mode, sound);
			if (sound != nullptr) m_aSounds.push_back(sound);
			return r;
		}

		bool WaitLoaded(oCAudioSound* s)
		{
			for (int i = 0; i < 400 && s->GetOpenState() == oEAudioOpenState::Loading; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
			return s->GetOpenState() != oEAudioOpenState::Loading;
		}
	};

	struct SWavRow
	{
		char const* m_szFile;
		int m_iChannels;
		double m_dTolerance;
	};
}

// Every WAV sample format decodes to the sine it holds (right channel
// -0.5 times the left in the stereo files).
TEST_F(AudioRuntimeDecode, WavFormats)
{
	SWavRow const rows[] = {
		{"tone_u8_mono.wav", 1, 1.0 / 120.0},
		{"tone_s16_mono.wav", 1, 1.0 / 30000.0},
		{"tone_s16_stereo.wav", 2, 1.0 / 30000.0},
		{"tone_f32_stereo.wav", 2, 1e-6},
	};
	for (SWavRow const& row : rows)
	{
		oCAudioSound* s = nullptr;
		ASSERT_EQ(Open(Data(row.m_szFile), s), oEAudioResult::Ok) << row.m_szFile;
		EXPECT_EQ(s->GetChannels(), row.m_iChannels);
		EXPECT_EQ(s->GetDefaultFrequency(), 8000.0f);
		EXPECT_EQ(s->GetLengthMs(), 50u);
		uint32_t frames = 0;
		float const* pcm = s->_GetSamples(frames);
		ASSERT_EQ(frames, 400u) << row.m_szFile;
		double worst = 0.0;
		for (uint32_t i = 0; i < frames; ++i)
		{
			double x = 0.5 * std::sin(2.0 * c_dPi * 441.0 * i / 8000.0);
			worst = std::fmax(worst, std::fabs(pcm[i * row.m_iChannels] - x));
			if (row.m_iChannels == 2) worst = std::fmax(worst, std::fabs(pcm[i * 2 + 1] + 0.5 * x));
		}
		EXPECT_LE(worst, row.m_dTolerance) << row.m_szFile;
	}
}

// Lossy files: the length is exact and the waveform close to the source.
TEST_F(AudioRuntimeDecode, OggAndMp3)
{
	for (char const* name : {"tone_16k_mono.ogg", "tone_16k_mono.mp3"})
	{
		oCAudioSound* s = nullptr;
		ASSERT_EQ(Open(Data(name), s), oEAudioResult::Ok) << name;
		EXPECT_EQ(s->GetChannels(), 1);
		EXPECT_EQ(s->GetDefaultFrequency(), 16000.0f);
		uint32_t frames = 0;
		float const* pcm = s->_GetSamples(frames);
		ASSERT_EQ(frames, 4000u) << name;
		double err = 0.0, sig = 0.0;
		for (uint32_t i = 400; i < 3600; ++i)
		{
			double x = 0.5 * std::sin(2.0 * c_dPi * 440.0 * i / 16000.0);
			err += (pcm[i] - x) * (pcm[i] - x);
			sig += x * x;
		}
		EXPECT_LT(std::sqrt(err / sig), 0.1) << name << ": relative error";
	}
}

// Cut files, text and damaged headers end in an error with a message.
TEST_F(AudioRuntimeDecode, TruncatedAndBadFilesFail)
{
	for (char const* name : {"tone_s16_stereo.wav", "tone_f32_stereo.wav", "tone_16k_mono.ogg", "tone_16k_mono.mp3"})
	{
		std::vector<char> whole = Bytes(Data(name));
		ASSERT_GT(whole.size(), 200u);
		for (size_t cut : {size_t(0), size_t(3), size_t(30), size_t(60), whole.size() / 2, whole.size() - 100, whole.size() - 1})
		{
			std::vector<char> part(whole.begin(), whole.begin() + long(cut));
			oCAudioSound* s = nullptr;
			oEAudioResult r = Open(Write("cut.bin", part), s);
			EXPECT_NE(r, oEAudioResult::Ok) << name << " cut at " << cut;
			EXPECT_EQ(s, nullptr);
		}
	}
	oCAudioSound* s = nullptr;
	EXPECT_EQ(Open(Data("not_audio.wav"), s), oEAudioResult::NotAudio);
	EXPECT_EQ(Open(Data("missing.wav"), s), oEAudioResult::FileNotFound);

	// Headers that declare the impossible: no allocation of their size.
	std::vector<char> wav = Bytes(Data("tone_s16_mono.wav"));
	struct
	{
		size_t m_uOffset;
		uint32_t m_uValue;
		int m_iBytes;
		char const* m_szWhy;
	} const rows[] = {
		{40, 0x7FFFFFF0u, 4, "data chunk far larger than the file"},
		{22, 0, 2, "zero channels"},
		{22, 60000, 2, "a huge channel count"},
		{24, 0, 4, "rate 0"},
		{24, 0xFFFFFFF0u, 4, "a huge rate"},
	};
	for (auto const& row : rows)
	{
		std::vector<char> bad = wav;
		for (int b = 0; b < row.m_iBytes; ++b) bad[row.m_uOffset + b] = char((row.m_uValue >> (8 * b)) & 0xFF);
		EXPECT_NE(Open(Write("bad.wav", bad), s), oEAudioResult::Ok) << row.m_szWhy;
	}
}

// A non-blocking open waits on the loader: loading while it is held, then
// ready or in error with the reason.
TEST_F(AudioRuntimeDecode, NonBlockingOpenOnTheLoader)
{
	m_pSys->_HoldLoader(true);
	oCAudioSound* good = nullptr;
	oCAudioSound* bad = nullptr;
	ASSERT_EQ(Open(Data("tone_16k_mono.ogg"), good, oAudioMode::c_uNonBlocking), oEAudioResult::Ok);
	std::vector<char> whole = Bytes(Data("tone_16k_mono.ogg"));
	whole.resize(whole.size() / 2);
	ASSERT_EQ(Open(Write("half.ogg", whole), bad, oAudioMode::c_uNonBlocking), oEAudioResult::Ok);
	oCAudioSound* dropped = nullptr;
	ASSERT_EQ(m_pSys->CreateSound(Data("tone_16k_mono.mp3").c_str(), oAudioMode::c_uNonBlocking, dropped), oEAudioResult::Ok);
	dropped->Release(); // still queued: its job goes with it, nothing waits
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(good->GetOpenState(), oEAudioOpenState::Loading);
	oTAudioChannel ch = 0;
	EXPECT_EQ(m_pSys->Play(good, nullptr, false, ch), oEAudioResult::NotReady);
	EXPECT_EQ(good->GetLengthMs(), 0u);
	m_pSys->_HoldLoader(false);
	ASSERT_TRUE(WaitLoaded(good));
	ASSERT_TRUE(WaitLoaded(bad));
	EXPECT_EQ(good->GetOpenState(), oEAudioOpenState::Ready);
	EXPECT_EQ(good->GetLengthMs(), 250u);
	char const* message = nullptr;
	EXPECT_EQ(bad->GetOpenState(&message), oEAudioOpenState::Error);
	EXPECT_NE(std::string(message).find("Ogg"), std::string::npos) << message;
	EXPECT_EQ(m_pSys->Play(good, nullptr, false, ch), oEAudioResult::Ok);
}

// Each non-blocking sound that leaves Loading is told once, in the first
// update after its state changed, ready or in error; a sound released before
// that update is never told (its pointer would dangle), nor is a blocking open.
TEST_F(AudioRuntimeDecode, OpenNoticesComeOnceForNonBlockingOpens)
{
	auto opened = [&] {
		std::vector<oCAudioSound*> sounds;
		for (oSAudioNoticeData const& n : m_aNotices)
			if (n.m_eKind == oEAudioNotice::SoundOpened)
				sounds.push_back(n.m_pSound);
		m_aNotices.clear();
		return sounds;
	};
	m_pSys->_HoldLoader(true);
	oCAudioSound *good = nullptr, *bad = nullptr, *blocking = nullptr, *gone = nullptr;
	ASSERT_EQ(Open(Data("tone_16k_mono.ogg"), good, oAudioMode::c_uNonBlocking), oEAudioResult::Ok);
	std::vector<char> whole = Bytes(Data("tone_16k_mono.ogg"));
	whole.resize(whole.size() / 2);
	ASSERT_EQ(Open(Write("half_notice.ogg", whole), bad, oAudioMode::c_uNonBlocking), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->CreateSound(Data("tone_16k_mono.mp3").c_str(), oAudioMode::c_uNonBlocking, gone), oEAudioResult::Ok);
	ASSERT_EQ(Open(Data("tone_s16_mono.wav"), blocking), oEAudioResult::Ok);
	m_pSys->Update();
	EXPECT_TRUE(opened().empty()) << "still loading; a blocking open is not told";
	m_pSys->_HoldLoader(false);
	ASSERT_TRUE(WaitLoaded(good));
	ASSERT_TRUE(WaitLoaded(bad));
	ASSERT_TRUE(WaitLoaded(gone));
	gone->Release();
	m_pSys->Update();
	EXPECT_EQ(opened(), (std::vector<oCAudioSound*>{good, bad})) << "in the update right after, in open order";
	m_pSys->Update();
	EXPECT_TRUE(opened().empty()) << "once";
}

// A stream plays from its ring; its position follows the rendered frames,
// and a play again starts over.
TEST_F(AudioRuntimeDecode, StreamPositionFollowsRenderedFrames)
{
	for (char const* name : {"tone_16k_mono.ogg", "tone_16k_mono.mp3", "tone_s16_mono.wav"})
	{
		oCAudioSound* s = nullptr;
		ASSERT_EQ(Open(Data(name), s, oAudioMode::c_uStream), oEAudioResult::Ok) << name;
		oTAudioChannel ch = Play(s);
		uint32_t ms = 0;
		for (int step = 1; step <= 4; ++step)
		{
			Render(0.01);
			ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
			EXPECT_NEAR(double(ms), 10.0 * step, 1.0) << name;
		}
		std::vector<float> out = Render(1.0);
		EXPECT_FALSE(m_pSys->IsPlaying(ch)) << name << " ends";
		EXPECT_GT(Rms(out, 0, 0, 1000), 0.1) << name;
		ch = Play(s);
		Render(0.02);
		ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
		EXPECT_NEAR(double(ms), 20.0, 1.0) << name << " again";
	}
}

// A looping stream decodes its passes ahead: loop count 1 plays it twice,
// the position wrapping at its length.
TEST_F(AudioRuntimeDecode, LoopingStreamRepeats)
{
	oCAudioSound* s = nullptr;
	ASSERT_EQ(Open(Data("tone_16k_mono.ogg"), s, oAudioMode::c_uStream | oAudioMode::c_uLoop), oEAudioResult::Ok);
	ASSERT_EQ(s->SetLoopCount(1), oEAudioResult::Ok);
	oTAudioChannel ch = Play(s);
	std::vector<float> out;
	for (int i = 0; i < 30; ++i)
	{
		std::vector<float> part = Render(0.01);
		out.insert(out.end(), part.begin(), part.end());
	}
	uint32_t ms = 0;
	ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
	EXPECT_NEAR(double(ms), 50.0, 1.0) << "300 ms into a 250 ms sound";
	EXPECT_GT(Rms(out, 0, 12000, 14400), 0.2) << "the second pass sounds";
	// The ring holds 0.5 s: past it, the loader must catch up, as it does
	// when a device mixes in real time.
	for (int i = 0; i < 100 && m_pSys->IsPlaying(ch); ++i)
	{
		Render(0.01);
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	EXPECT_FALSE(m_pSys->IsPlaying(ch)) << "two passes, then the end";
	ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::InvalidHandle);
}
