// Mixing 1 to 256 voices (44.1 kHz sources at varied pitch, 3D, three channel
// groups, the master compressor) into 48 kHz stereo, reported as seconds of
// audio per CPU second ("realtime"); and decoding Ogg and MP3 through the
// runtime's decoders against bare ov_read and mpg123_read loops.

#include "AudioRuntime/oAudioDecode.h"
#include "AudioRuntime/oAudioRuntime.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	// Each benchmark prepares its input before the timed loop, so file reading, tone synthesis and
	// voice setup stay out of the figures. The mix plays one shared looping sound on every voice
	// and pulls blocks from a system in buffer output. The decode benchmarks load fixtures through
	// ReadFixture and open a new decoder in each iteration, so opening counts too. The bare Ogg
	// loop reaches its bytes through SMem and the Mem callbacks.
	void BenchMix(benchmark::State& state)
	{
		int const voices = int(state.range(0));
		oCAudioSystem* sys = oCAudioSystem::Create();
		sys->SetOutput(oEAudioOutput::Buffer);
		sys->Init(512, oAudioInit::c_uRightHanded);
		std::vector<int16_t> pcm(44100 * 2);
		// Read as mono, the 88,200 samples last 2 s and hold 880 whole cycles, so the loop joins
		// without a click.
		for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(12000.0 * std::sin(2.0 * 3.14159265 * 440.0 * double(i) / 44100.0));
		oCAudioSound* sound = nullptr;
		sys->CreateSoundFromPcm16(pcm.data(), uint32_t(pcm.size() * 2), 1, 44100, oAudioMode::c_uLoop | oAudioMode::c_u3d, sound);
		oCAudioChannelGroup* groups[3] = {};
		for (oCAudioChannelGroup*& g : groups) sys->CreateChannelGroup("bench", g);
		oCAudioDsp* comp = nullptr;
		sys->CreateDsp(oEAudioDspKind::Compressor, comp);
		sys->GetMasterChannelGroup()->AddDsp(comp);
		for (int v = 0; v < voices; ++v)
		{
			oTAudioChannel ch = 0;
			sys->Play(sound, groups[v % 3], false, ch);
			// The factor runs from 0.5 to 2.1, that is 22,050 to 92,610 Hz; voice 5 gets 1.0 and
			// plays at the source rate.
			sys->SetFrequency(ch, 44100.0f * (0.5f + float(v % 17) / 10.0f));
			sys->Set3dAttributes(ch, {float(v % 13) - 6.0f, 0.0f, -float(v % 7)}, {0.0f, 0.0f, float(v % 5)});
			sys->Set3dDistances(ch, 1.0f, 50.0f);
		}
		std::vector<float> out(2 * 4800);
		for (auto _ : state)
		{
			sys->Render(out.data(), 4800);
			benchmark::DoNotOptimize(out.data());
		}
		// One iteration renders 4800 / 48000 = 0.1 s of audio, and kIsRate divides the sum by the
		// elapsed time: 1,000 iterations in 2 s give 50.
		state.counters["realtime"] = benchmark::Counter(0.1 * double(state.iterations()), benchmark::Counter::kIsRate);
		sound->Release();
		sys->Release();
	}
	BENCHMARK(BenchMix)->Arg(1)->Arg(32)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

	// A file that cannot be opened yields an empty vector, not an error.
	std::vector<uint8_t> ReadFixture(char const* name)
	{
		std::ifstream in(std::string(TARN_AUDIO_DATA) + "/" + name, std::ios::binary);
		return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	void BenchDecodeRuntime(benchmark::State& state, char const* name)
	{
		std::vector<uint8_t> bytes = ReadFixture(name);
		std::vector<float> samples;
		for (auto _ : state)
		{
			oEAudioResult result;
			std::string error;
			// The decoder gets its own copy, leaving bytes intact for the next iteration; the copy
			// is timed, a cost the bare loops don't have.
			std::unique_ptr<oIAudioDecoder> d = oAudioOpenDecoder(std::vector<uint8_t>(bytes), result, error);
			uint32_t frames = 0;
			oAudioDecodeAll(*d, samples, frames, error);
			benchmark::DoNotOptimize(samples.data());
		}
	}
	BENCHMARK_CAPTURE(BenchDecodeRuntime, Ogg, "tone_16k_mono.ogg");
	BENCHMARK_CAPTURE(BenchDecodeRuntime, Mp3, "tone_16k_mono.mp3");

	struct SMem
	{
		std::vector<uint8_t> const* m_pBytes;
		size_t m_uPos;
	};
	// Follows fread: the result counts whole items, not bytes, and is 0 at the end.
	size_t MemRead(void* out, size_t size, size_t count, void* src)
	{
		SMem& m = *static_cast<SMem*>(src);
		size_t n = std::min(size * count, m.m_pBytes->size() - m.m_uPos);
		std::memcpy(out, m.m_pBytes->data() + m.m_uPos, n);
		m.m_uPos += n;
		return n / size;
	}
	// Returning 0 tells vorbisfile that the source can seek; SEEK_END with offset 0 then lets
	// MemTell report the length.
	int MemSeek(void* src, ogg_int64_t off, int whence)
	{
		SMem& m = *static_cast<SMem*>(src);
		int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m.m_uPos)
																   : int64_t(m.m_pBytes->size());
		m.m_uPos = size_t(base + off);
		return 0;
	}
	long MemTell(void* src) { return long(static_cast<SMem*>(src)->m_uPos); }

	void BenchDecodeBareOgg(benchmark::State& state)
	{
		std::vector<uint8_t> bytes = ReadFixture("tone_16k_mono.ogg");
		std::vector<char> pcm(1 << 16);
		for (auto _ : state)
		{
			SMem mem = {&bytes, 0};
			OggVorbis_File vf;
			// The close callback is null because the vector owns the bytes.
			ov_open_callbacks(&mem, &vf, nullptr, 0, ov_callbacks{MemRead, MemSeek, nullptr, MemTell});
			int section = 0;
			while (ov_read(&vf, pcm.data(), int(pcm.size()), 0, 2, 1, &section) > 0)
			{
			}
			ov_clear(&vf);
		}
	}
	BENCHMARK(BenchDecodeBareOgg);

	void BenchDecodeBareMp3(benchmark::State& state)
	{
		std::vector<uint8_t> bytes = ReadFixture("tone_16k_mono.mp3");
		std::vector<unsigned char> pcm(1 << 16);
		mpg123_init();
		for (auto _ : state)
		{
			mpg123_handle* h = mpg123_new(nullptr, nullptr);
			mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
			mpg123_open_feed(h);
			mpg123_feed(h, bytes.data(), bytes.size());
			size_t n = 0;
			for (;;)
			{
				int rc = mpg123_read(h, pcm.data(), pcm.size(), &n);
				// MPG123_NEW_FORMAT only announces the format, so reading goes on. Once the fed
				// bytes run out, MPG123_NEED_MORE ends the loop.
				if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) break;
			}
			mpg123_delete(h);
		}
	}
	BENCHMARK(BenchDecodeBareMp3);
}
