/*
 * Gives the module's tests a fixture that runs the audio module without a sound card, together
 * with helpers that write tones and measure rendered audio. SetUp prepares a temporary resource
 * root and the seam, and Start then writes a configuration and initialises the module with both.
 * Tone and Load bring a sound in, and Run renders blocks and steps the module after each one, so
 * ends, callbacks and pending opens advance just as far as a test renders. Rms and Frequency then
 * measure what Run returned.
 */
#pragma once
// The audio module on the runtime's buffer output through its test seam, with
// a resource root for "oFMod.ini" and helpers that write small WAV files and
// render frames the way the program's loop would (mix, then the step).

#include "Audio/oSound.h"
#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "Files/oConfigFile.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace oFModTest
{
	constexpr int c_iRate = 48000;

	// A 16-bit mono WAV of a sine at 48 kHz.
	inline void WriteTone(std::string const& path, double hz, double seconds, double amplitude = 0.5)
	{
		std::vector<int16_t> pcm(size_t(seconds * c_iRate));
		for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * double(i) / c_iRate));
		uint32_t const data = uint32_t(pcm.size() * 2);
		std::ofstream out(path, std::ios::binary);
		auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<char const*>(&v), 4); };
		auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<char const*>(&v), 2); };
		// The RIFF size is 36 plus the data: 4 bytes for "WAVE", 24 for the format chunk and 8 for
		// the data chunk's header. The format fields are PCM, one channel, the rate, bytes per
		// second, 2 bytes per frame and 16 bits. Numbers are written in the host's byte order,
		// which must be little-endian for a WAV.
		out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(c_iRate), u32(c_iRate * 2), u16(2), u16(16);
		out.write("data", 4), u32(data), out.write(reinterpret_cast<char const*>(pcm.data()), data);
	}

	// Measures the left channel of interleaved stereo, with from and to counted in frames. An
	// empty range gives 0 and avoids the division.
	inline double Rms(std::vector<float> const& out, size_t from, size_t to)
	{
		double sum = 0.0;
		for (size_t i = from; i < to; ++i) sum += double(out[2 * i]) * out[2 * i];
		return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
	}

	// Counts rises through zero on the left channel, one per period of a plain tone. With 60 rises
	// in 7200 frames it gives 60 * 48000 / 7200 = 400 Hz. The result moves in steps of the rate
	// divided by the window, so short windows are coarse; to must lie beyond from.
	inline double Frequency(std::vector<float> const& out, size_t from, size_t to)
	{
		int crossings = 0;
		for (size_t i = from + 1; i < to; ++i)
			if (out[2 * (i - 1)] < 0.0f && out[2 * i] >= 0.0f) ++crossings;
		return double(crossings) * c_iRate / double(to - from);
	}

	// Rounds to the nearest frame, so a product that lands just under a whole number does not lose
	// one.
	inline size_t Frames(double seconds) { return size_t(seconds * c_iRate + 0.5); }

	class oCFModFixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_sRoot = m_oDir.Path();
			g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
			m_oSeam.m_eOutput = oEAudioOutput::Buffer;
			m_oSeam.m_bNamedDrivers = true;
			m_oSeam.m_asDrivers = {"Built-in Speakers", "USB Headset Pro", "HDMI Monitor", "Line Out"};
		}
		void TearDown() override
		{
			// The module goes first, while the archive manager that it was started with is still
			// up.
			m_oModule.TerminateModule();
			g_oArchiveManager.ShutDown();
		}
		// Starts the module with this "Audio" section.
		void Start(char const* audio = "", bool events = false)
		{
			std::string const ini = m_sRoot + "Engine.ini";
			std::ofstream(ini) << "[Audio]\n"
							   << audio << "\n";
			// A failed ASSERT in a helper returns from the helper alone. The calling test goes on,
			// so a test that depends on the start has to check IsUsable or a similar state.
			ASSERT_TRUE(m_oConfig.Open(oCTStr<char>(ini.c_str())));
			m_oModule.PreInitialize(m_oConfig, m_oSignal);
			// The seam and the event request must be in place before InitializeModule, which acts
			// on both. The module keeps a pointer to the seam, so later changes to m_oSeam reach
			// it.
			m_oModule._SetRuntimeSeam(&m_oSeam);
			if (events)
				m_oModule.SetRequiresEvents();
			m_oModule.InitializeModule();
		}
		// Mixes in 10 ms blocks, each followed by the module's step.
		std::vector<float> Run(double seconds)
		{
			size_t const frames = Frames(seconds);
			std::vector<float> out(frames * 2);
			for (size_t at = 0; at < frames; at += 480)
			{
				// The last block may be short: 1200 frames are rendered as 480, 480 and 240, and
				// the time advances by the frames really mixed.
				uint32_t const n = uint32_t(std::min<size_t>(480, frames - at));
				EXPECT_EQ(m_oModule.GetLowLevel()->Render(out.data() + at * 2, n), oEAudioResult::Ok);
				m_oTime.Increment(float(n) / c_iRate);
				m_oModule.StepRun(m_oTime);
			}
			return out;
		}
		std::string Tone(char const* name, double hz, double seconds, double amplitude = 0.5)
		{
			std::string const path = m_sRoot + name;
			WriteTone(path, hz, seconds, amplitude);
			return path;
		}
		// Loads a sound the way its resource would, and waits for its open.
		bool Load(oCSound& sound, std::string const& path, unsigned int request = 0x21)
		{
			sound.m_oRequest = oCRscRequest(request);
			sound._DecideKind(oCTStr<char>(path.c_str()));
			if (!m_oModule._LoadSound(sound, oCTStr<char>(path.c_str())))
				return false;
			// Waits about one second at most. True means that the load was accepted, not that the
			// open succeeded: a damaged file also returns true, with its state at Error. A null
			// device ends the wait at once.
			for (int i = 0; i < 500 && sound.m_pDevice &&
							static_cast<oCAudioSound*>(sound.m_pDevice)->GetOpenState() == oEAudioOpenState::Loading;
				 ++i)
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			return true;
		}

		// Members are destroyed in reverse order, so the module goes before the seam and the
		// configuration that it was given, and the directory goes last.
		oCTestTempDir m_oDir;
		std::string m_sRoot;
		oCConfigFile m_oConfig;
		oCConfigFileSignal m_oSignal;
		oSFModRuntimeSeam m_oSeam;
		oSTime m_oTime;
		oCFModModule m_oModule;
	};
}
