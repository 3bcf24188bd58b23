/*
 * Runs one input through three readers in turn and traps when a reader reports success but leaves
 * its sRGB state invalid.
 */
#include "Fuzz/ImageFuzzEntry.h"

#include "Render/Materials/oImage.h"

int oImageFuzzReaders(uint8_t const* data, size_t size)
{
	bool (*const readers[])(uint8_t const*, size_t, oCTriBool*, float*) = {
		&oImage::GetBmpInfoFromMemory, &oImage::GetPngInfoFromMemory, &oImage::GetTgaInfoFromMemory};
	for (auto reader : readers)
	{
		oCTriBool sRGB;
		float gamma = 0.f;
		if (reader(data, size, &sRGB, &gamma) && !sRGB.IsValidValue())
			__builtin_trap(); // a state no reader writes
	}
	return 0;
}
