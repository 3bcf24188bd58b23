/*
 * Turns plain definitions of buses, VCAs and events into the bytes of a bank, and plays them
 * through an event system that renders into memory. A test fills an oSBankDef, BuildBank
 * serializes it, and the fixture's Load hands the bytes to the event system. Instance then creates
 * an event instance by path, and Run renders and updates in turn. A bank with events on named
 * buses needs those buses loaded, which MasterBank provides.
 */
#pragma once
// Builds cooked banks in memory for the event-level tests, and an event
// system on the buffer output.

#include "AudioRuntime/oAudioEvents.h"
#include "AudioRuntimeTestUtil.h"

#include <cstring>
#include <string>
#include <vector>

namespace oAudioTest
{
	// A 16-bit mono WAV of a sine.
	inline std::vector<uint8_t> Wav(double hz, double seconds, int rate = 48000, double amplitude = 0.5)
	{
		std::vector<int16_t> pcm = Sine(hz, rate, seconds, amplitude);
		uint32_t data = uint32_t(pcm.size() * 2);
		std::vector<uint8_t> w;
		// Shifting writes the low byte first whatever the host's byte order, as RIFF wants.
		auto u32 = [&](uint32_t v) {
			for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
		};
		auto u16 = [&](uint16_t v) {
			w.push_back(uint8_t(v));
			w.push_back(uint8_t(v >> 8));
		};
		auto tag = [&](char const* t) { w.insert(w.end(), t, t + 4); };
		tag("RIFF");
		// The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8
		// for the data chunk's header make 36, plus the samples.
		u32(36 + data);
		tag("WAVE");
		tag("fmt ");
		u32(16);
		u16(1);
		u16(1);
		u32(uint32_t(rate));
		// Bytes per second: one channel of 2 bytes, so 96000 at 48000 Hz.
		u32(uint32_t(rate * 2));
		u16(2);
		u16(16);
		tag("data");
		u32(data);
		uint8_t const* p = reinterpret_cast<uint8_t const*>(pcm.data());
		w.insert(w.end(), p, p + data);
		return w;
	}

	struct oSTrackDef
	{
		std::vector<uint8_t> m_aData;
		bool m_bLoop = true;
		float m_fVolume = 1.0f;
		// Indexes m_aParams of the same event; a negative value means no gate.
		int m_iGate = -1; // parameter index
		float m_fGateMin = 0.0f, m_fGateMax = 0.0f, m_fFadeMs = 0.0f;
	};
	struct oSParamDef
	{
		std::string m_sName;
		float m_fMin = 0.0f, m_fMax = 1.0f, m_fDefault = 0.0f;
	};
	struct oSEventDef
	{
		std::string m_sPath;
		uint8_t m_uIdSeed = 0; // id bytes are seed, seed+1, ...
		bool m_b3d = false;
		float m_fMin = 1.0f, m_fMax = 20.0f;
		uint32_t m_uLengthMs = 0;
		std::string m_sBus = "bus:/";
		float m_fVolume = 1.0f, m_fFadeMs = 0.0f;
		std::vector<oSParamDef> m_aParams;
		std::vector<oSTrackDef> m_aTracks;
	};
	struct oSBankDef
	{
		std::vector<std::pair<std::string, std::string>> m_aBuses; // path, parent ("" for the master)
		std::vector<std::pair<std::string, std::vector<std::string>>> m_aVcas;
		std::vector<oSEventDef> m_aEvents;
	};

	// The bytes wrap past 255: seed 250 gives 250 to 255, then 0 to 9. Events left at the default
	// seed 0 share one id, so a bank with several events needs different seeds.
	inline oSAudioId IdOf(uint8_t seed)
	{
		oSAudioId id;
		for (int i = 0; i < 16; ++i) id.m_au[i] = uint8_t(seed + i);
		return id;
	}

	// Fills five sections side by side, then joins them behind a header. Records refer to strings
	// and sample data by offset within their own section, so nothing needs patching when the
	// sections are joined.
	inline std::vector<uint8_t> BuildBank(oSBankDef const& def)
	{
		std::vector<uint8_t> strings, buses, vcas, events, data;
		auto put = [](std::vector<uint8_t>& v, uint32_t x) {
			for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
		};
		auto putf = [&](std::vector<uint8_t>& v, float f) {
			uint32_t x;
			std::memcpy(&x, &f, 4);
			put(v, x);
		};
		// Returns the offset where the string starts. After "bus:/" at 0 the next string lands at
		// 6, five letters and the zero. A repeated name is stored again.
		auto str = [&](std::string const& s) {
			uint32_t at = uint32_t(strings.size());
			strings.insert(strings.end(), s.begin(), s.end());
			strings.push_back(0);
			return at;
		};
		put(buses, uint32_t(def.m_aBuses.size()));
		for (auto const& b : def.m_aBuses)
		{
			put(buses, str(b.first));
			// Offset 0 is a real string, the first one stored, so a missing parent needs a value
			// no offset reaches.
			put(buses, b.second.empty() ? 0xFFFFFFFFu : str(b.second));
		}
		put(vcas, uint32_t(def.m_aVcas.size()));
		for (auto const& v : def.m_aVcas)
		{
			put(vcas, str(v.first));
			put(vcas, uint32_t(v.second.size()));
			for (std::string const& b : v.second) put(vcas, str(b));
		}
		put(events, uint32_t(def.m_aEvents.size()));
		for (oSEventDef const& e : def.m_aEvents)
		{
			oSAudioId id = IdOf(e.m_uIdSeed);
			events.insert(events.end(), id.m_au, id.m_au + 16);
			put(events, str(e.m_sPath));
			put(events, e.m_b3d ? 1u : 0u);
			putf(events, e.m_fMin);
			putf(events, e.m_fMax);
			put(events, e.m_uLengthMs);
			put(events, str(e.m_sBus));
			putf(events, e.m_fVolume);
			putf(events, e.m_fFadeMs);
			put(events, uint32_t(e.m_aParams.size()));
			for (oSParamDef const& p : e.m_aParams)
			{
				put(events, str(p.m_sName));
				putf(events, p.m_fMin);
				putf(events, p.m_fMax);
				putf(events, p.m_fDefault);
			}
			put(events, uint32_t(e.m_aTracks.size()));
			for (oSTrackDef const& t : e.m_aTracks)
			{
				// Bit 0 is the loop and bit 2 the gate, so a gated loop writes 5.
				put(events, (t.m_bLoop ? 1u : 0u) | (t.m_iGate >= 0 ? 4u : 0u));
				putf(events, t.m_fVolume);
				put(events, t.m_iGate >= 0 ? uint32_t(t.m_iGate) : 0xFFFFFFFFu);
				putf(events, t.m_fGateMin);
				putf(events, t.m_fGateMax);
				putf(events, t.m_fFadeMs);
				// The offset must be taken before the track's bytes are appended, or it would
				// point at their end.
				put(events, uint32_t(data.size()));
				put(events, uint32_t(t.m_aData.size()));
				data.insert(data.end(), t.m_aData.begin(), t.m_aData.end());
			}
		}
		std::vector<uint8_t> out = {'T', 'B', 'N', 'K'};
		put(out, 1);
		// The sizes and the sections must follow the same order, since the sizes alone tell where
		// a section begins.
		for (auto* s : {&strings, &buses, &vcas, &events, &data}) put(out, uint32_t(s->size()));
		for (auto* s : {&strings, &buses, &vcas, &events, &data}) out.insert(out.end(), s->begin(), s->end());
		return out;
	}

	// The master bank the game ships: the buses and the three VCAs.
	inline oSBankDef MasterBank()
	{
		oSBankDef b;
		b.m_aBuses = {{"bus:/", ""}, {"bus:/music", "bus:/"}, {"bus:/sfx", "bus:/"}, {"bus:/voices", "bus:/"}};
		b.m_aVcas = {{"vca:/sfx_vca", {"bus:/sfx"}}, {"vca:/music_vca", {"bus:/music"}}, {"vca:/voices_vca", {"bus:/voices"}}};
		return b;
	}

	class oCEventFixture : public ::testing::Test
	{
	protected:
		// The buffer output is chosen before Initialize, so no audio device is needed. m_iChannels
		// is read here, so a derived fixture must change it before calling this.
		void SetUp() override
		{
			m_pEs = oCAudioEventSystem::Create();
			ASSERT_EQ(m_pEs->GetLowLevel()->SetOutput(oEAudioOutput::Buffer), oEAudioResult::Ok);
			ASSERT_EQ(m_pEs->Initialize(m_iChannels, oAudioInit::c_uRightHanded), oEAudioResult::Ok);
		}
		void TearDown() override
		{
			if (m_pEs != nullptr) m_pEs->Release();
			m_pEs = nullptr;
		}
		// A failed load is reported but does not stop the test: gtest's ASSERT macros cannot be
		// used in a function that returns a value.
		oCAudioBank* Load(oSBankDef const& def, char const* name = "test.bank")
		{
			std::vector<uint8_t> bytes = BuildBank(def);
			oCAudioBank* bank = nullptr;
			EXPECT_EQ(m_pEs->LoadBankMemory(bytes.data(), uint32_t(bytes.size()), name, bank), oEAudioResult::Ok) << m_pEs->GetLastError();
			return bank;
		}
		oCAudioEventInstance* Instance(char const* path)
		{
			oCAudioEventDesc* desc = nullptr;
			EXPECT_EQ(m_pEs->GetEvent(path, desc), oEAudioResult::Ok) << path;
			oCAudioEventInstance* inst = nullptr;
			if (desc != nullptr)
			{
				EXPECT_EQ(desc->CreateInstance(inst), oEAudioResult::Ok);
			}
			return inst;
		}
		// Renders in 10 ms blocks with an update after each, as a frame loop would.
		std::vector<float> Run(double seconds)
		{
			size_t const block = 480;
			// Adding 0.5 rounds to the nearest frame, so a product just below a whole number does
			// not lose one.
			size_t frames = size_t(seconds * 48000 + 0.5);
			std::vector<float> out(frames * 2);
			for (size_t at = 0; at < frames; at += block)
			{
				// The last block may be short: 0.025 s is 1200 frames, rendered as 480, 480 and
				// 240. The buffer is interleaved stereo, hence at * 2.
				uint32_t n = uint32_t(std::min(block, frames - at));
				EXPECT_EQ(m_pEs->GetLowLevel()->Render(out.data() + at * 2, n), oEAudioResult::Ok);
				EXPECT_EQ(m_pEs->Update(), oEAudioResult::Ok);
			}
			return out;
		}

		int m_iChannels = 64;
		oCAudioEventSystem* m_pEs = nullptr;
	};
}
