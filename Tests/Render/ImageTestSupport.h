#pragma once
// Image files typed from their formats for the gamma readers: the fields the
// readers look at are placed by hand, everything else holds plausible values
// of a 1 × 1 image.

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> oTImageBytes;

// A BMP with a DIB header of that size (40, 108 or 124 bytes) and, for the
// larger ones, the three 16.16 gamma fields.
oTImageBytes ImageTestBmp(uint32_t dibSize, uint32_t gammaR = 0, uint32_t gammaG = 0, uint32_t gammaB = 0);
// One PNG chunk: big-endian length, type, data, CRC.
void ImageTestPngChunk(oTImageBytes& png, char const* type, oTImageBytes const& data);
// A PNG of signature, IHDR, the given chunks before IDAT, IDAT and IEND.
oTImageBytes ImageTestPng(std::vector<std::pair<std::string, oTImageBytes>> const& extra);
oTImageBytes ImageTestPngGama(uint32_t value);
// A TGA 2.0 file: header, one pixel, an extension area holding the gamma
// ratio (none when withExtension is false: offset 0), the footer.
oTImageBytes ImageTestTga(bool withExtension, uint16_t numerator = 0, uint16_t denominator = 0);
