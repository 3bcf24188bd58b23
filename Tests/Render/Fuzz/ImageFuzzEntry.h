#pragma once
// The fuzz entry of the image gamma readers: the same bytes through the BMP,
// PNG and TGA readers. Shared by the libFuzzer target and the corpus replay.

#include <cstddef>
#include <cstdint>

int oImageFuzzReaders(uint8_t const* data, size_t size);
