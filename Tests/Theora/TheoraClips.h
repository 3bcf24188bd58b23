#pragma once
// The generator's clips of the decoder tests, written once per process into
// a temporary folder, with the helpers that compare a decoded frame with the
// generator's source picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Kernel/Numbers/oColor.h"
#include "Support/TestFiles.h"
#include "VideoGen/oVideoGen.h"

namespace oTheoraTest
{
	// The generator's clip with audio and chroma layout, at a quality that
	// keeps every picture above 30 dB.
	inline oSVideoGenClip MakeClip(uint32_t w, uint32_t h, uint32_t frames, bool vorbis = false, uint32_t x = 0, uint32_t y = 0,
		uint32_t frameW = 0, uint32_t frameH = 0, int format = 0)
	{
		oSVideoGenClip clip = oVideoGenMakeClip(w, h, frames, x, y, frameW, frameH);
		clip.m_bWithVorbis = vorbis, clip.m_iPixelFormat = format, clip.m_iQuality = 60;
		return clip;
	}

	// The folder of the clips and their settings by name.
	class oCClips
	{
	public:
		static oCClips& Get()
		{
			static oCClips s_oClips;
			return s_oClips;
		}
		std::string Path(std::string const& name) const { return m_oDir.Path() + name; }
		oSVideoGenClip const& Clip(std::string const& name) const { return m_oClips.at(name); }
		// Writes the clip the first time it is asked for.
		std::string Make(std::string const& name, oSVideoGenClip const& clip)
		{
			std::string const path = Path(name);
			if (!m_oClips.count(name))
			{
				std::string error;
				EXPECT_TRUE(oVideoGenWriteClip(path, clip, error)) << name << ": " << error;
				m_oClips[name] = clip;
			}
			return path;
		}
		std::string MakeTone(std::string const& name, double seconds)
		{
			std::string const path = Path(name);
			std::string error;
			if (!std::filesystem::exists(path))
			{
				EXPECT_TRUE(oVideoGenWriteTone(path, seconds, 330.0, error)) << error;
			}
			return path;
		}
		// The first bytes of a clip (a file cut short).
		std::string Cut(std::string const& from, std::string const& name, size_t bytes)
		{
			std::ifstream in(from, std::ios::binary);
			std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			data.resize(std::min(bytes, data.size()));
			std::string const path = Path(name);
			std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
			return path;
		}
		std::string Write(std::string const& name, std::string const& bytes)
		{
			std::string const path = Path(name);
			std::ofstream(path, std::ios::binary) << bytes;
			return path;
		}

	private:
		oCTestTempDir m_oDir;
		std::map<std::string, oSVideoGenClip> m_oClips;
	};

	// PSNR in dB of the frame's picture rectangle (RGBA, frame width wide)
	// against the generator's RGB source picture k.
	inline double Psnr(std::vector<oCColor4u> const& frame, uint32_t frameWidth, oSVideoGenClip const& clip, uint32_t k)
	{
		std::vector<uint8_t> const source = oVideoGenPicture(clip, k);
		double sum = 0.0;
		for (uint32_t y = 0; y < clip.m_uPictureHeight; ++y)
			for (uint32_t x = 0; x < clip.m_uPictureWidth; ++x)
			{
				oCColor4u const& p = frame[size_t(y + clip.m_uPictureY) * frameWidth + x + clip.m_uPictureX];
				uint8_t const* s = &source[(size_t(y) * clip.m_uPictureWidth + x) * 3];
				double const d[3] = {double(p.m_uR) - s[0], double(p.m_uG) - s[1], double(p.m_uB) - s[2]};
				sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
			}
		double const mse = sum / (3.0 * clip.m_uPictureWidth * clip.m_uPictureHeight);
		return mse <= 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
	}
}
