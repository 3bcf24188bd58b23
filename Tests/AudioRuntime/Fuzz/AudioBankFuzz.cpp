#include "Fuzz/AudioBankFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
	return oAudioFuzzBankReader(data, size);
}
