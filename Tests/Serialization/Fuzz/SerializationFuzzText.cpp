/*
 * Hands each input from libFuzzer to the text reader.
 */
#include "Fuzz/SerializationFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
	return oSerFuzzTextReader(data, size);
}
