#pragma once
// The readers' fuzz entry points, shared by the fuzz targets and the
// regression test that replays their corpus.

#include <cstddef>
#include <cstdint>

int oSerFuzzTextReader(uint8_t const* data, size_t size);
int oSerFuzzBinaryReader(uint8_t const* data, size_t size);
