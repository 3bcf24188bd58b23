/*
 * Runs arbitrary bytes through the text and binary loaders, once per sample class, with the class
 * registry started first. Load results are ignored, since refusing bad input is a normal outcome.
 */
#include "Fuzz/SerializationFuzzEntry.h"

#include "Files/oStream.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Serialization/SerializationSamples.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Kernel/Runtime/oStartupOrder.h"


// Every sample main class is tried: each reads the input its own way.
template <class F>
static void oSerFuzzEachMain(F&& load)
{
	{
		oCSerTestNode node;
		load(node);
	}
	{
		oCSerTestHolder holder;
		load(holder);
	}
	{
		oCSerTestDeep deep;
		load(deep);
	}
}

int oSerFuzzTextReader(uint8_t const* data, size_t size)
{
	oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	// An empty input may come with a null pointer, so an empty literal takes its place.
	oCTStr<char> const text(reinterpret_cast<char const*>(size ? data : reinterpret_cast<uint8_t const*>("")), uint32_t(size));
	oSerFuzzEachMain([&](oISerializable& main) {
		// A new stream for each load makes every class read from the first byte.
		oCMemoryTextStream memory;
		memory.SetText(text);
		oISerializable::LoadContentFromTextStream(main, memory);
	});
	return 0;
}

int oSerFuzzBinaryReader(uint8_t const* data, size_t size)
{
	oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	oSerFuzzEachMain([&](oISerializable& main) {
		oCMemoryBinaryStream memory;
		if (size)
			memory.Write(data, size);
		oISerializable::LoadContentFromBinaryStream(main, memory);
	});
	return 0;
}
