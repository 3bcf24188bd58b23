/*
 * Builds the whole tone in memory first, so the 44-byte header can state its sizes before the
 * samples follow.
 */
#pragma once
// A 48 kHz mono 16-bit WAV of a sine, as the audio benchmarks' sounds.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void oBenchWriteToneWav(std::string const& path, double hz, size_t frames = 4800)
{
	std::vector<int16_t> pcm(frames);
	// A peak of 8000 stays well inside the 16-bit range.
	for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000.0 * std::sin(2.0 * 3.14159265 * hz * double(i) / 48000.0));
	uint32_t const data = uint32_t(pcm.size() * 2);
	std::ofstream out(path, std::ios::binary);
	auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<char const*>(&v), 4); };
	auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<char const*>(&v), 2); };
	// The RIFF size leaves out the file's first 8 bytes: 4800 frames make 9600 data bytes, so 9636
	// here.
	out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(48000), u32(96000), u16(2), u16(16);
	out.write("data", 4), u32(data), out.write(reinterpret_cast<char const*>(pcm.data()), data);
}
