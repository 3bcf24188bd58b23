// Reading and writing a synthetic level: 10,000 objects owned by one root,
// each with two cross pointers to other objects, in both object formats.

#include <benchmark/benchmark.h>

#include "Files/oStream.h"
#include "Kernel/oGlobalFunction.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

// Times how a level of linked objects is saved to and loaded from an in-memory stream, as text and
// as binary. The benchmarks register the classes first, then build the level outside the timed
// loop, so the loop measures the save or load itself. The same Serialize methods serve both
// directions and both formats. The root's vector owns the objects, while the pointers between them
// are plain references that may form cycles.
class oCBenchLevelObject : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchLevelObject, oISerializable, 97001) public : bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName") && s.Serialize(m_iId, "m_iId") &&
			   s.Serialize(m_fX, "m_fX") && s.Serialize(m_fY, "m_fY") && s.Serialize(m_bActive, "m_bActive") &&
			   s.SerializePtr(m_pTarget, "m_pTarget") && s.SerializePtr(m_pParent, "m_pParent");
	}
	oCTString<char> m_sName;
	int m_iId = 0;
	float m_fX = 0.f;
	float m_fY = 0.f;
	bool m_bActive = true;
	oCBenchLevelObject* m_pTarget = nullptr;
	oCBenchLevelObject* m_pParent = nullptr;
};

class oCBenchLevel : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchLevel, oISerializable, 97002) public : ~oCBenchLevel() override
	{
		// Ownership is followed through this vector alone, so an object that several others point
		// to is still destroyed once.
		for (oCBenchLevelObject* o : m_vpObjects)
			oISerializable::DestroyObject(o);
	}
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && oSerializeOwnedPtrVector(s, m_vpObjects, "m_vpObjects");
	}
	oCTVector<oCBenchLevelObject*> m_vpObjects;
};

void oCBenchLevelObject::StaticConstructor(oCMetaClass&) {}
void oCBenchLevel::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchLevelObject)
	oREGISTER_CLASS(oCBenchLevel)

		namespace
{
	constexpr unsigned c_uBenchObjects = 10000;

	void oBenchStart()
	{
		// Several benchmarks run in one process and all call this; the flag keeps the registration
		// to a single pass. It must come before the level is built, which looks up the class's
		// meta object.
		static bool s_bStarted = false;
		if (!s_bStarted)
		{
			s_bStarted = true;
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, 3700, 7001);
		}
	}

	void oBenchBuildLevel(oCBenchLevel & level, unsigned count)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCBenchLevelObject>::MetaClass();
		for (unsigned i = 0; i < count; ++i)
		{
			oCBenchLevelObject* o = static_cast<oCBenchLevelObject*>(oISerializable::CreateObjectOfClass(*meta));
			o->m_iId = int(i);
			o->m_fX = float(i) * 0.5f;
			o->m_fY = float(i) * -0.25f;
			o->m_sName.Print("Object_%u", i);
			level.m_vpObjects.AddCopy(o);
		}
		// The fixed seed gives the same links on every run, so timings stay comparable. This needs
		// its own pass because a target may lie later in the vector: with 1000 objects the first
		// seed becomes 87628868 after 32-bit wrap-around, so object 0 points to object 868.
		uint32_t seed = 12345;
		for (unsigned i = 0; i < count; ++i)
		{
			seed = seed * 1664525u + 1013904223u;
			level.m_vpObjects[i]->m_pTarget = level.m_vpObjects[seed % count];
			// Halving the index makes a binary tree: objects 4 and 5 share parent 2, and object 0
			// is its own parent.
			level.m_vpObjects[i]->m_pParent = level.m_vpObjects[i / 2];
		}
	}

	void oBenchCounters(benchmark::State & state, size_t bytes, unsigned objects)
	{
		// The bytes are those of one pass, hence the product with the iterations. The object rate
		// leaves out the root.
		state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
		state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * objects, benchmark::Counter::kIsRate);
	}

	void BM_SerializationSaveText(benchmark::State & state)
	{
		oBenchStart();
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		size_t bytes = 0;
		for (auto _ : state)
		{
			// A new stream per pass keeps output from piling up, so the byte count read below is
			// that of one save.
			oCMemoryTextStream memory;
			oISerializable::SaveContentToTextStream(level, memory);
			bytes = memory.GetText().GetLength();
		}
		oBenchCounters(state, bytes, unsigned(state.range(0)));
	}

	void BM_SerializationLoadText(benchmark::State & state)
	{
		oBenchStart();
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		oCMemoryTextStream memory;
		oISerializable::SaveContentToTextStream(level, memory);
		for (auto _ : state)
		{
			// Constructed and destroyed inside the loop, so the measured time also covers freeing
			// the loaded objects.
			oCBenchLevel loaded;
			memory.SetReadPosition(0);
			if (!oISerializable::LoadContentFromTextStream(loaded, memory))
				state.SkipWithError("load failed");
		}
		oBenchCounters(state, memory.GetText().GetLength(), unsigned(state.range(0)));
	}

	void BM_SerializationSaveBinary(benchmark::State & state)
	{
		oBenchStart();
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		size_t bytes = 0;
		for (auto _ : state)
		{
			oCMemoryBinaryStream memory;
			oISerializable::SaveContentToBinaryStream(level, memory);
			bytes = memory.GetLength();
		}
		oBenchCounters(state, bytes, unsigned(state.range(0)));
	}

	void BM_SerializationLoadBinary(benchmark::State & state)
	{
		oBenchStart();
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		oCMemoryBinaryStream memory;
		oISerializable::SaveContentToBinaryStream(level, memory);
		for (auto _ : state)
		{
			oCBenchLevel loaded;
			// Every pass reads the same stream, so it has to be rewound before the loader opens
			// it.
			memory.SeekToBeginning();
			oCBinaryLoader loader;
			if (!loader.Open(memory) || !loader.ProcessObjectAndPointers(loaded, "Object"))
				state.SkipWithError("load failed");
		}
		oBenchCounters(state, memory.GetLength(), unsigned(state.range(0)));
	}
} // namespace

// Two sizes, ten times apart, show whether the cost per object holds as the level grows.
BENCHMARK(BM_SerializationSaveText)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationLoadText)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationSaveBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationLoadBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
