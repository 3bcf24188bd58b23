/*
 * Hands each libFuzzer input to the shared entry point.
 */
#include "Fuzz/ImageFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) { return oImageFuzzReaders(data, size); }
