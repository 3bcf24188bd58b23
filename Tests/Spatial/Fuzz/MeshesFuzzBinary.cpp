/*
 * Passes each libFuzzer input to the binary mesh reader entry point.
 */
#include "Fuzz/MeshesFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
	return oMeshesFuzzBinaryReader(data, size);
}
