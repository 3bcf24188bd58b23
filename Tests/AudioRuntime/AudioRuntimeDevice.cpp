/*
 * Checks that the audio system plays through SDL, without needing real hardware. The tests pick an
 * SDL driver through the environment, then create the system, so Use must come before anything
 * touches m_pSys. With the dummy and disk drivers the device's own thread does the mixing, and the
 * tests poll with a time limit rather than render themselves. The other tests cover the machine's
 * default driver and a driver that does not exist.
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"
#include "Kernel/Platform/oMac.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace oAudioTest;

namespace
{
	// Runs the SDL device path with a chosen SDL audio driver.
	class AudioRuntimeDevice : public ::testing::Test
	{
	protected:
		void Use(char const* driver)
		{
			setenv("SDL_AUDIODRIVER", driver, 1);
			m_pSys = oCAudioSystem::Create();
		}
		// Runs after a failed assertion too. The tone goes before the system that made it, and the
		// variables are cleared so that the next test does not inherit a driver.
		void TearDown() override
		{
			if (m_pTone != nullptr) m_pTone->Release();
			if (m_pSys != nullptr) m_pSys->Release();
			unsetenv("SDL_AUDIODRIVER");
			unsetenv("SDL_DISKAUDIOFILE");
		}
		// The system is a parameter because the disk test makes the same tone on two of them. The
		// caller must release the sound.
		oCAudioSound* Tone(oCAudioSystem* sys, double seconds)
		{
			std::vector<int16_t> pcm = Sine(1000.0, 44100, seconds);
			oCAudioSound* s = nullptr;
			EXPECT_EQ(sys->CreateSoundFromPcm16(pcm.data(), uint32_t(pcm.size() * 2), 1, 44100, 0, s), oEAudioResult::Ok);
			return s;
		}
		oCAudioSystem* m_pSys = nullptr;
		oCAudioSound* m_pTone = nullptr;
	};
}

TEST_F(AudioRuntimeDevice, DummyDriverOpensAndPlays)
{
	Use("dummy");
	ASSERT_GE(m_pSys->GetDriverCount(), 1);
	oSAudioDriverInfo a, b;
	ASSERT_EQ(m_pSys->GetDriverInfo(0, a), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->GetDriverInfo(0, b), oEAudioResult::Ok);
	EXPECT_EQ(std::memcmp(a.m_auId, b.m_auId, 16), 0) << "a stable id";
	EXPECT_EQ(a.m_iSpeakers, 2);
	// Valid indices end at count - 1, so the count itself is the first one refused.
	EXPECT_EQ(m_pSys->GetDriverInfo(m_pSys->GetDriverCount(), a), oEAudioResult::InvalidArgument);
	ASSERT_EQ(m_pSys->Init(32, oAudioInit::c_uRightHanded), oEAudioResult::Ok);
	EXPECT_GT(m_pSys->GetMixRate(), 0);
	m_pTone = Tone(m_pSys, 5.0);
	oTAudioChannel ch = 0;
	ASSERT_EQ(m_pSys->Play(m_pTone, nullptr, false, ch), oEAudioResult::Ok);
	uint32_t ms = 0;
	// Waits at most about a second (200 times 5 ms) for the position to move. Nothing here calls
	// Render, so only the device can advance it.
	for (int i = 0; i < 200 && ms == 0; ++i)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		m_pSys->Update();
		ASSERT_EQ(m_pSys->GetPosition(ch, ms), oEAudioResult::Ok);
	}
	EXPECT_GT(ms, 0u) << "the device's thread mixes";
	float out[16];
	EXPECT_EQ(m_pSys->Render(out, 8), oEAudioResult::WrongOutput);

	// The shell hands on the removal of the open device: lost, once, in Update.
	std::vector<oEAudioNotice> kinds;
	// A lambda without captures can serve as a plain callback; the vector reaches it through the
	// context pointer.
	m_pSys->SetNoticeCallback([](oSAudioNoticeData const& n, void* c) { static_cast<std::vector<oEAudioNotice>*>(c)->push_back(n.m_eKind); }, &kinds);
	// Opening the device may have left notices waiting; they are delivered and dropped so that the
	// counts below start from zero.
	m_pSys->Update();
	kinds.clear();
	SDL_Event e = {};
	e.type = SDL_AUDIODEVICEREMOVED;
	// An id that is not the open device's must report a changed list but no loss.
	e.adevice.which = m_pSys->_GetDeviceId() + 1;
	oMac::HandleAudioDeviceEvent(&e);
	m_pSys->Update();
	EXPECT_EQ(kinds, std::vector<oEAudioNotice>{oEAudioNotice::DriverListChanged}) << "another device";
	e.adevice.which = m_pSys->_GetDeviceId();
	oMac::HandleAudioDeviceEvent(&e);
	// Still one: handling the event only records it, and the notices wait for the next Update.
	EXPECT_EQ(kinds.size(), 1u);
	m_pSys->Update();
	m_pSys->Update();
	// The open device's removal adds a list change and then the loss. The second Update adds
	// nothing.
	EXPECT_EQ(kinds, (std::vector<oEAudioNotice>{oEAudioNotice::DriverListChanged, oEAudioNotice::DriverListChanged, oEAudioNotice::DeviceLost}));
}

// The disk driver's file holds what the buffer output renders for the same script.
TEST_F(AudioRuntimeDevice, DiskDriverMatchesTheBufferOutput)
{
	std::string path = ::testing::TempDir() + "audio_disk.raw";
	// A file left by an earlier run must not be taken for this one's output.
	std::remove(path.c_str());
	setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
	Use("disk");
	ASSERT_GE(m_pSys->GetDriverCount(), 1);
	ASSERT_EQ(m_pSys->Init(32, oAudioInit::c_uRightHanded), oEAudioResult::Ok);
	// The comparison below renders 4800 frames as 0.1 s, which holds only at this rate.
	ASSERT_EQ(m_pSys->GetMixRate(), 48000);
	m_pTone = Tone(m_pSys, 0.1);
	oTAudioChannel ch = 0;
	ASSERT_EQ(m_pSys->Play(m_pTone, nullptr, false, ch), oEAudioResult::Ok);
	for (int i = 0; i < 400 && m_pSys->IsPlaying(ch); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
	// The channel can end before its last block reaches the file, so the device gets a little
	// longer before Close.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	m_pSys->Close();

	std::ifstream in(path, std::ios::binary);
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::vector<float> disk(bytes.size() / sizeof(float));
	std::memcpy(disk.data(), bytes.data(), disk.size() * sizeof(float));
	size_t first = 0;
	while (first < disk.size() && disk[first] == 0.0f) ++first;
	// Samples are interleaved stereo, so the index is rounded down to the left sample of its
	// frame: 1001 becomes 1000. Otherwise left could be compared with right.
	first &= ~size_t(1);

	// The same tone goes through a second system that renders into memory, which gives the
	// reference.
	oCAudioSystem* buffer = oCAudioSystem::Create();
	buffer->SetOutput(oEAudioOutput::Buffer);
	ASSERT_EQ(buffer->Init(32, oAudioInit::c_uRightHanded), oEAudioResult::Ok);
	oCAudioSound* tone = Tone(buffer, 0.1);
	oTAudioChannel other = 0;
	buffer->Play(tone, nullptr, false, other);
	std::vector<float> expected(2 * 4800);
	buffer->Render(expected.data(), 4800);
	tone->Release();
	buffer->Release();

	// Both start with a zero frame (the sine's phase 0): align on the first sound.
	size_t start = 0;
	while (start < expected.size() && expected[start] == 0.0f) ++start;
	start &= ~size_t(1);
	size_t const count = expected.size() - start;
	// This must stop the test when the file is short, because the loop below reads up to first +
	// count.
	ASSERT_GE(disk.size(), first + count) << "the file holds the whole tone";
	double worst = 0.0;
	for (size_t i = 0; i < count; ++i) worst = std::fmax(worst, std::fabs(disk[first + i] - expected[start + i]));
	EXPECT_LT(worst, 1e-6);
}

// Whatever the machine has (CI: ALSA without a device, zero drivers).
TEST_F(AudioRuntimeDevice, DefaultDriverAnswersAtOnce)
{
	unsetenv("SDL_AUDIODRIVER");
	m_pSys = oCAudioSystem::Create();
	auto start = std::chrono::steady_clock::now();
	int count = m_pSys->GetDriverCount();
	EXPECT_GE(count, 0);
	// One past the last driver is refused, and with no drivers at all that is index 0.
	EXPECT_EQ(m_pSys->SetDriver(count), oEAudioResult::InvalidArgument);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(AudioRuntimeDevice, MissingDriverMeansZeroDrivers)
{
	Use("no-such-driver");
	auto start = std::chrono::steady_clock::now();
	EXPECT_EQ(m_pSys->GetDriverCount(), 0);
	EXPECT_EQ(m_pSys->Init(32, 0), oEAudioResult::NoDriver);
	EXPECT_FALSE(m_pSys->IsInitialized());
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "at once";
	// A sound can be created even though Init failed; it is Play that refuses.
	oCAudioSound* s = Tone(m_pSys, 0.1);
	oTAudioChannel ch = 0;
	EXPECT_EQ(m_pSys->Play(s, nullptr, false, ch), oEAudioResult::NotInitialized);
	s->Release();
}
