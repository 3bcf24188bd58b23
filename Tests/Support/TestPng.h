#pragma once
// Golden images for the rendering tests: RGBA8 frames read back from GL are
// compared with PNG files of the test data folder, channel by channel within
// a stated tolerance. Goldens are written only on purpose, when the test runs
// with TARN_REGENERATE_GOLDENS=1 (see each test's regeneration line).
//
//     std::vector<uint8_t> rgba = ReadBackRgba(width, height);   // bottom row first, as GL gives it
//     EXPECT_TRUE(oTestMatchGoldenPng(TARN_TEST_DATA "/Triangle.png", rgba, width, height, 2)) ;
//
// A frame that does not match is kept beside its golden as
// "<golden>.got.png" (ignored by git), and the failure names that file, so a
// red run shows at once what was drawn; a match removes an old one.
//
// Tests that use it link libpng (target_link_libraries(... png)).

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline bool oTestRegeneratingGoldens()
{
	char const* flag = std::getenv("TARN_REGENERATE_GOLDENS");
	return flag && flag[0] == '1';
}

// Top row first in the file; rgba is given bottom row first (GL order).
inline bool oTestWritePng(std::string const& path, std::vector<uint8_t> const& rgba, unsigned width, unsigned height)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	image.width = width;
	image.height = height;
	image.format = PNG_FORMAT_RGBA;
	// A negative stride: the buffer holds the rows bottom-up.
	return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), -int(width * 4), nullptr) != 0;
}

// Bottom row first, like the GL read-back; false when the file cannot be read.
inline bool oTestReadPng(std::string const& path, std::vector<uint8_t>& rgba, unsigned& width, unsigned& height)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGBA;
	width = image.width;
	height = image.height;
	rgba.assign(size_t(width) * height * 4, 0);
	return png_image_finish_read(&image, nullptr, rgba.data(), -int(width * 4), nullptr) != 0;
}

// Where a frame that does not match its golden is kept.
inline std::string oTestGotPngPath(std::string const& golden)
{
	std::string const suffix = ".png";
	bool const png = golden.size() >= suffix.size() && golden.compare(golden.size() - suffix.size(), suffix.size(), suffix) == 0;
	return (png ? golden.substr(0, golden.size() - suffix.size()) : golden) + ".got.png";
}

// The comparison's result, the frame kept beside the golden when it failed.
inline ::testing::AssertionResult oTestKeepGotPng(::testing::AssertionResult result, std::string const& golden,
	std::vector<uint8_t> const& rgba, unsigned width, unsigned height)
{
	std::string const got = oTestGotPngPath(golden);
	if (result)
	{
		std::remove(got.c_str());
		return result;
	}
	if (!rgba.empty() && rgba.size() == size_t(width) * height * 4 && oTestWritePng(got, rgba, width, height))
		return result << "; the frame drawn: " << got;
	return result << "; the frame drawn could not be kept";
}

// Regenerates the golden when asked; then every channel of every pixel must
// be within tolerance of the golden's. The message names the first mismatch.
// oTestMatchGoldenPng also keeps a frame that does not match.
inline ::testing::AssertionResult oTestCompareGoldenPng(std::string const& path, std::vector<uint8_t> const& rgba, unsigned width,
	unsigned height, int tolerance)
{
	if (oTestRegeneratingGoldens() && !oTestWritePng(path, rgba, width, height))
		return ::testing::AssertionFailure() << "cannot write " << path;
	std::vector<uint8_t> golden;
	unsigned w = 0, h = 0;
	if (!oTestReadPng(path, golden, w, h))
		return ::testing::AssertionFailure() << "no golden " << path;
	if (w != width || h != height)
		return ::testing::AssertionFailure() << "golden " << w << "x" << h << ", frame " << width << "x" << height;
	for (size_t i = 0; i < golden.size(); ++i)
	{
		int const d = int(golden[i]) - int(rgba[i]);
		if (d > tolerance || d < -tolerance)
			return ::testing::AssertionFailure() << "pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel " << i % 4
												 << ": " << int(rgba[i]) << " against " << int(golden[i]) << " (tolerance " << tolerance << ")";
	}
	return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult oTestMatchGoldenPng(std::string const& path, std::vector<uint8_t> const& rgba, unsigned width,
	unsigned height, int tolerance)
{
	return oTestKeepGotPng(oTestCompareGoldenPng(path, rgba, width, height, tolerance), path, rgba, width, height);
}

// Every channel within tolerance except on at most maxOffFraction of the
// pixels (llvmpipe and other rasterisers differ on edge pixels). The message
// counts the pixels off and names the first.
inline ::testing::AssertionResult oTestMatchFramesWithin(std::vector<uint8_t> const& expected, std::vector<uint8_t> const& rgba,
	unsigned width, unsigned height, int tolerance, double maxOffFraction)
{
	if (rgba.size() != expected.size() || rgba.size() != size_t(width) * height * 4)
		return ::testing::AssertionFailure() << "frames of " << expected.size() << " and " << rgba.size() << " bytes, not " << width
											 << "x" << height;
	size_t off = 0, first = expected.size();
	for (size_t p = 0; p < expected.size(); p += 4)
		for (size_t c = 0; c < 4; ++c)
		{
			int const d = int(expected[p + c]) - int(rgba[p + c]);
			if (d > tolerance || d < -tolerance)
			{
				if (off++ == 0) first = p;
				break;
			}
		}
	if (double(off) <= maxOffFraction * double(width) * double(height)) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << off << " pixels off by more than " << tolerance << ", first at (" << (first / 4) % width
										 << ", " << (first / 4) / width << ")";
}

// The same against a reference file this comparison does not own, never
// rewritten, not even when goldens are regenerated: another test's golden
// (a frame drawn from broken content must not become it) or a frame the
// run wrote itself (it would then be compared with itself).
inline ::testing::AssertionResult oTestMatchPngFileWithin(std::string const& path, std::vector<uint8_t> const& rgba, unsigned width,
	unsigned height, int tolerance, double maxOffFraction)
{
	std::vector<uint8_t> golden;
	unsigned w = 0, h = 0;
	if (!oTestReadPng(path, golden, w, h))
		return oTestKeepGotPng(::testing::AssertionFailure() << "no golden " << path, path, rgba, width, height);
	if (w != width || h != height || rgba.size() != golden.size())
		return oTestKeepGotPng(::testing::AssertionFailure() << "golden " << w << "x" << h << ", frame " << width << "x" << height, path, rgba,
			width, height);
	return oTestKeepGotPng(oTestMatchFramesWithin(golden, rgba, width, height, tolerance, maxOffFraction) << " (" << path << ")", path, rgba,
		width, height);
}

// The same against the golden file, regenerated first when asked.
inline ::testing::AssertionResult oTestMatchGoldenPngWithin(std::string const& path, std::vector<uint8_t> const& rgba, unsigned width,
	unsigned height, int tolerance, double maxOffFraction)
{
	if (oTestRegeneratingGoldens() && !oTestWritePng(path, rgba, width, height))
		return ::testing::AssertionFailure() << "cannot write " << path;
	return oTestMatchPngFileWithin(path, rgba, width, height, tolerance, maxOffFraction);
}
