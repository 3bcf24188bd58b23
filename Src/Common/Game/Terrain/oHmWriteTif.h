#pragma once
// Export of a terrain layer image as an uncompressed big-endian RGB TIFF
// file: header, the pixels at offset 8, one directory of 14 entries and
// its four SHORT arrays (bits per sample, minimum, maximum, sample format).
//
//     oHmWriteTif(oCTStr<char>("Out/Ground.tif"), 256, 256, 8, rgbBytes);
//
// rgb holds width × height × 3 samples of bitsPerSample bits (8 or 16;
// 16-bit samples little-endian, written big-endian). The directory starts at
// a word boundary (one padding byte after an odd pixel block). The file is
// written beside its name and renamed over it once complete, so a failed
// export leaves the previous file. False, and nothing written, for other
// sample sizes, a side of 0 or above 65535 (the directory stores sides as
// SHORT), a file past 4 GiB, or a path that cannot be written.

#include "Kernel/Strings/oStr.h"

bool oHmWriteTif(oCTStr<char> const& path, unsigned width, unsigned height, unsigned bitsPerSample, void const* rgb);
