/*
 * Builds tiny BMP, PNG and TGA files in memory, so that a test controls the exact gamma fields.
 * The put helpers append to one growing byte vector, so the order of the calls is the file layout
 * and a field's offset is whatever was appended before it. Values that depend on later bytes, such
 * as the BMP file size or a PNG checksum, are written once those bytes exist.
 */
#include "ImageTestSupport.h"

#include <cstring>
#include <zlib.h>

namespace
{
	void ImagePut16(oTImageBytes& out, uint32_t v)
	{
		out.push_back(uint8_t(v));
		out.push_back(uint8_t(v >> 8));
	}
	void ImagePut32(oTImageBytes& out, uint32_t v)
	{
		ImagePut16(out, v & 0xFFFF);
		ImagePut16(out, v >> 16);
	}
	// PNG stores its integers high byte first, unlike BMP and TGA: 1 becomes 00 00 00 01.
	void ImagePutBe32(oTImageBytes& out, uint32_t v)
	{
		for (int shift = 24; shift >= 0; shift -= 8)
			out.push_back(uint8_t(v >> shift));
	}
	// Overwrites in place and never grows the vector, so at + 4 must not pass its end.
	void ImageSet32(oTImageBytes& out, size_t at, uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			out[at + i] = uint8_t(v >> (8 * i));
	}
} // namespace

oTImageBytes ImageTestBmp(uint32_t dibSize, uint32_t gammaR, uint32_t gammaG, uint32_t gammaB)
{
	oTImageBytes b = {'B', 'M'};
	ImagePut32(b, 0);                    // file size, set below
	ImagePut32(b, 0);                    // reserved
	ImagePut32(b, 14 + dibSize);         // pixel offset
	ImagePut32(b, dibSize);              // DIB offset 0
	ImagePut32(b, 1);                    // width
	ImagePut32(b, 1);                    // height
	ImagePut16(b, 1);                    // planes
	ImagePut16(b, 32);                   // bits per pixel
	ImagePut32(b, dibSize > 40 ? 3 : 0); // compression: bit fields
	ImagePut32(b, 4);                    // image size
	ImagePut32(b, 2835);                 // 72 dpi
	ImagePut32(b, 2835);
	ImagePut32(b, 0);
	ImagePut32(b, 0); // DIB offset 40 next
	if (dibSize > 40)
	{
		for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
			ImagePut32(b, mask);
		ImagePut32(b, 0); // colour space: calibrated RGB, offset 56
		for (int i = 0; i < 9; ++i)
			ImagePut32(b, 0);  // end points, offsets 60-95
		ImagePut32(b, gammaR); // 96
		ImagePut32(b, gammaG); // 100
		ImagePut32(b, gammaB); // 104
		// A 108-byte header is already complete here at 122 bytes; a 124-byte one takes four more
		// zero words.
		while (b.size() < 14 + dibSize)
			ImagePut32(b, 0); // the V5 fields
	}
	ImagePut32(b, 0xFF102030); // the pixel
	// The total is known only now: 14 + 40 + 4 = 58 bytes for the 40-byte header.
	ImageSet32(b, 2, uint32_t(b.size()));
	return b;
}

void ImageTestPngChunk(oTImageBytes& png, char const* type, oTImageBytes const& data)
{
	ImagePutBe32(png, uint32_t(data.size()));
	// The checksum covers type and data but not the length, so the start is taken after the length
	// is written.
	size_t const start = png.size();
	png.insert(png.end(), type, type + 4);
	png.insert(png.end(), data.begin(), data.end());
	ImagePutBe32(png, uint32_t(crc32(0, png.data() + start, unsigned(png.size() - start))));
}

oTImageBytes ImageTestPng(std::vector<std::pair<std::string, oTImageBytes>> const& extra)
{
	oTImageBytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	oTImageBytes header;
	ImagePutBe32(header, 1);          // width
	ImagePutBe32(header, 1);          // height
	for (uint8_t v : {8, 6, 0, 0, 0}) // 8 bits, RGBA, deflate, filter 0, no interlace
		header.push_back(v);
	ImageTestPngChunk(png, "IHDR", header);
	for (auto const& chunk : extra)
		ImageTestPngChunk(png, chunk.first.c_str(), chunk.second);
	// One filtered scan line of one RGBA pixel, deflated.
	uint8_t raw[5] = {0, 0x30, 0x20, 0x10, 0xFF};
	// compress needs room for the worst case, then overwrites size with the bytes it used. Without
	// the resize the unused tail would enter the chunk's length and CRC.
	uLongf size = compressBound(sizeof(raw));
	oTImageBytes idat(size);
	compress(idat.data(), &size, raw, sizeof(raw));
	idat.resize(size);
	ImageTestPngChunk(png, "IDAT", idat);
	ImageTestPngChunk(png, "IEND", {});
	return png;
}

oTImageBytes ImageTestPngGama(uint32_t value)
{
	oTImageBytes data;
	ImagePutBe32(data, value);
	return ImageTestPng({{"gAMA", data}});
}

oTImageBytes ImageTestTga(bool withExtension, uint16_t numerator, uint16_t denominator)
{
	oTImageBytes t(18, 0);
	t[2] = 2;  // uncompressed true colour
	t[12] = 1; // width
	t[14] = 1; // height
	t[16] = 32;
	t[17] = 8; // alpha bits
	ImagePut32(t, 0xFF102030);
	uint32_t extension = 0;
	if (withExtension)
	{
		// The area follows the 18-byte header and the 4-byte pixel, so its offset is 22; the
		// footer repeats it.
		extension = uint32_t(t.size());
		oTImageBytes area(495, 0);
		area[0] = 495 & 0xFF, area[1] = 495 >> 8; // extension size
		area[478] = uint8_t(numerator), area[479] = uint8_t(numerator >> 8);
		area[480] = uint8_t(denominator), area[481] = uint8_t(denominator >> 8);
		t.insert(t.end(), area.begin(), area.end());
	}
	ImagePut32(t, extension);
	ImagePut32(t, 0); // developer area
	char const signature[] = "TRUEVISION-XFILE.";
	t.insert(t.end(), signature, signature + 18); // with its terminating zero
	return t;
}
