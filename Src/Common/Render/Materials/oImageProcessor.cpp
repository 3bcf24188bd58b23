/*
 * Transforms images in place for a texture cook: each processor gets the full image first and then
 * the mips, and an empty method leaves its image as it is. The per-pixel work and the settings
 * lookup sit in local helpers shared by the classes. Width limiting reads its setting on each
 * call, while stretching and padding take their target side from the same size function, so both
 * agree on it. Padding and alpha splitting build a second image and copy it back only when
 * complete. No state is kept between calls, so a mip call works out its own scale from the source
 * image it is given.
 */
#include "Render/Materials/oImageProcessor.h"

#include <algorithm>

#include "Files/oConfigFile.h"
#include "Render/Materials/oImage.h"

namespace
{
	void MakeOpaque(oCImage& image)
	{
		oCColor4u* p = image.GetData();
		// The cast comes before the multiplication so the pixel count is computed in 64 bits:
		// 65536 x 65536 would wrap to 0 in 32 bits and the loop would touch nothing.
		for (uint64_t i = 0, n = uint64_t(image.GetWidth()) * image.GetHeight(); i < n; ++i)
			p[i].m_uA = 255;
	}

	// Only alphas 1 to 254 are replaced, colour included; a pixel with alpha 128 becomes Black,
	// while one with alpha 0 keeps its hidden colour.
	void FillTransparent(oCImage& image)
	{
		oCColor4u* p = image.GetData();
		for (uint64_t i = 0, n = uint64_t(image.GetWidth()) * image.GetHeight(); i < n; ++i)
			if (p[i].m_uA != 0 && p[i].m_uA != 255)
				p[i] = oCColor4u::Black;
	}

	unsigned MaxWidth(oSImageProcessorParams const& params)
	{
		// Stays 0, read by the callers as no limit, when there are no settings, no section name or
		// no such key.
		unsigned width = 0;
		if (params.m_pSettings && params.m_sSectionName.IsNotEmpty())
			params.m_pSettings->ReadUInt(params.m_sSectionName, oCTStrLiteral<char>("MaxWidth"), width);
		return width;
	}

	// The image's pixels rebuilt to size by pixel(x, y); the image takes them.
	template <class F> void Rebuild(oCImage& image, oCUInt2 const& size, F pixel)
	{
		// A separate target is needed because pixel() reads the old image while the new one is
		// being filled; image must not change before CopyFrom.
		oCImage out;
		out.SetSize(size);
		if (out.GetWidth() != size.m_uX || out.GetHeight() != size.m_uY)
			return; // no memory for it: the image stays as it was
		for (uint32_t y = 0; y < size.m_uY; ++y)
			for (uint32_t x = 0; x < size.m_uX; ++x)
				out.At(x, y) = pixel(x, y);
		image.CopyFrom(out);
	}
} // namespace

uint32_t oImageProcessorSquareSize(uint32_t width, uint32_t height, oCConfigFileSet const* settings)
{
	unsigned min = 1, max = 0xFFFFFFFFu;
	if (settings)
	{
		oCTStrLiteral<char> const section("oCStretchSqPow2ImageProcessor");
		settings->ReadUInt(section, oCTStrLiteral<char>("SizeMin"), min);
		settings->ReadUInt(section, oCTStrLiteral<char>("SizeMax"), max);
	}
	// If SizeMin exceeds SizeMax, the maximum wins: 512 and 256 clamp every side to 256.
	min = std::min(min, max);
	uint32_t s = std::max(width, height);
	s = std::min(std::max(s, min), max);
	if (s && (s & (s - 1)))
	{
		// Rounded up after the clamp: a SizeMax that is no power of two can be passed.
		uint32_t v = s - 1;
		// Copies the highest set bit into all lower ones, so adding 1 gives the next power of two.
		// A 300 x 200 image has s = 300, v = 299, which fills up to 511 and gives 512. Sides that
		// are already powers of two skip this and stay.
		v |= v >> 1;
		v |= v >> 2;
		v |= v >> 4;
		v |= v >> 8;
		v |= v >> 16;
		s = v + 1;
	}
	return s;
}

void oCLogImageProcessor::ProcessFullImage(oCImage&, oSImageProcessorParams const&, oSImageProcessorOutput&) {}
void oCLogImageProcessor::ProcessMip(oCImage const&, oCImage&, unsigned, oSImageProcessorParams const&) {}

// MaxWidth 0 means no limit (an image is never shrunk to nothing).
void oCMaxSizeImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const& params, oSImageProcessorOutput&)
{
	unsigned const max = MaxWidth(params);
	// The height follows the old aspect and loses its fraction: 2048 x 512 with MaxWidth 1024
	// becomes 1024 x 256.
	if (max && image.GetWidth() > max)
		image.SelfResize(oCUInt2(max, uint32_t(float(max) * (float(image.GetHeight()) / float(image.GetWidth())))));
}

void oCMaxSizeImageProcessor::ProcessMip(oCImage const& source, oCImage& mip, unsigned, oSImageProcessorParams const& params)
{
	// The test and ratio use the source, which must still have its unprocessed width: for a 2048
	// wide source and limit 1024, r is 0.5 and a 1024 x 256 mip becomes 512 x 128. With an already
	// shrunk source the mip would be left alone.
	unsigned const max = MaxWidth(params);
	if (!max || source.GetWidth() <= max)
		return;
	float const r = float(max) / float(source.GetWidth());
	mip.SelfResize(oCUInt2(uint32_t(float(mip.GetWidth()) * r), uint32_t(float(mip.GetHeight()) * r)));
}

void oCOpacifyImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const&, oSImageProcessorOutput&) { MakeOpaque(image); }
void oCOpacifyImageProcessor::ProcessMip(oCImage const&, oCImage& mip, unsigned, oSImageProcessorParams const&) { MakeOpaque(mip); }

void oCStretchSqPow2ImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const& params, oSImageProcessorOutput&)
{
	uint32_t const s = oImageProcessorSquareSize(image.GetWidth(), image.GetHeight(), params.m_pSettings);
	if (image.GetWidth() != s || image.GetHeight() != s)
		image.SelfResize(oCUInt2(s, s));
}
void oCStretchSqPow2ImageProcessor::ProcessMip(oCImage const&, oCImage&, unsigned, oSImageProcessorParams const&) {}

void oCBlitSqPow2ImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const& params, oSImageProcessorOutput&)
{
	uint32_t const s = oImageProcessorSquareSize(image.GetWidth(), image.GetHeight(), params.m_pSettings);
	uint32_t const width = image.GetWidth(), height = image.GetHeight();
	if (width == s && height == s)
		return;
	// Opaque padding keeps an opaque image opaque, so a later HasAllPixelsOpaque test still holds
	// for it.
	oCColor4u const fill = image.HasAllPixelsOpaque() ? oCColor4u(0, 0, 0, 255) : oCColor4u(0, 0, 0, 0);
	// For 300 x 200 in a 512 square, (299, 199) is copied and (300, 0) gets the fill. If SizeMax
	// makes s smaller than the image, the right and bottom parts are never visited and are lost.
	Rebuild(image, oCUInt2(s, s), [&](uint32_t x, uint32_t y) { return x < width && y < height ? image.At(x, y) : fill; });
}
void oCBlitSqPow2ImageProcessor::ProcessMip(oCImage const&, oCImage&, unsigned, oSImageProcessorParams const&) {}

void oCSplitAlphaChannelYImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const&, oSImageProcessorOutput& output)
{
	if (image.HasAllPixelsOpaque())
		return;
	// Or-ed in, so bits already set in the output survive.
	output.m_uFlags |= oSImageProcessorOutput::c_uAlphaSplitFlag;
	uint32_t const height = image.GetHeight();
	Rebuild(image, oCUInt2(image.GetWidth(), 2 * height), [&](uint32_t x, uint32_t y) {
		// With height 32 the result has 64 rows, and row 40 takes its grey from the alpha of
		// source row 8.
		oCColor4u const p = image.At(x, y < height ? y : y - height);
		return y < height ? oCColor4u(p.m_uR, p.m_uG, p.m_uB, 255) : oCColor4u(p.m_uA, p.m_uA, p.m_uA, 255);
	});
}
void oCSplitAlphaChannelYImageProcessor::ProcessMip(oCImage const&, oCImage& mip, unsigned, oSImageProcessorParams const&) { MakeOpaque(mip); }

void oCFillTransparentAlphaImageProcessor::ProcessFullImage(oCImage& image, oSImageProcessorParams const&, oSImageProcessorOutput&)
{
	FillTransparent(image);
}
void oCFillTransparentAlphaImageProcessor::ProcessMip(oCImage const&, oCImage& mip, unsigned, oSImageProcessorParams const&)
{
	FillTransparent(mip);
}

void oIImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCLogImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCMaxSizeImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCOpacifyImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCStretchSqPow2ImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCBlitSqPow2ImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCSplitAlphaChannelYImageProcessor::StaticConstructor(oCMetaClass&) {}
void oCFillTransparentAlphaImageProcessor::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oIImageProcessor)
oREGISTER_CLASS(oCLogImageProcessor)
oREGISTER_CLASS(oCMaxSizeImageProcessor)
oREGISTER_CLASS(oCOpacifyImageProcessor)
oREGISTER_CLASS(oCStretchSqPow2ImageProcessor)
oREGISTER_CLASS(oCBlitSqPow2ImageProcessor)
oREGISTER_CLASS(oCSplitAlphaChannelYImageProcessor)
oREGISTER_CLASS(oCFillTransparentAlphaImageProcessor)
