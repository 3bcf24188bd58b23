// Reading and writing a synthetic level: 10,000 objects owned by one root,
// each with two cross pointers to other objects, in both object formats,
// beside a plain JSON writer and a hand-written binary writer and reader of
// the same fields.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Files/oStream.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Builds a level of linked objects and times saving and loading it through the text and binary
// serializers, then through simple reference formats. A level owns its objects through one vector,
// while the objects point at each other without owning. Each benchmark starts the class registry,
// builds the level outside the timed loop and repeats one save or load inside it. The load
// benchmarks make a new level per iteration, so destroying its objects is timed as well. The
// references store pointers as indices into the vector, which takes a map when writing and a
// second pass when reading.
class oCBenchLevelObject : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchLevelObject, oISerializable, 97001)
public:
	// One function describes the fields for both saving and loading. The && chain stops at the
	// first call that fails, so a failure reaches the caller and later fields are left alone.
	bool Serialize(oISerializer& s) override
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
	// Neither this pointer nor m_pParent owns its object. They can form cycles or point back at
	// the object itself, so deletion must not follow them.
	oCBenchLevelObject* m_pTarget = nullptr;
	oCBenchLevelObject* m_pParent = nullptr;
};

class oCBenchLevel : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchLevel, oISerializable, 97002)
public:
	// Walks the owning vector alone, so an object is destroyed once however many cross pointers
	// lead to it. DestroyObject is the counterpart of the CreateObjectOfClass call that made the
	// objects.
	~oCBenchLevel() override
	{
		for (oCBenchLevelObject* o : m_vpObjects)
			oISerializable::DestroyObject(o);
	}
	bool Serialize(oISerializer& s) override
	{
		// The owned-pointer form fits here because the level is responsible for the objects,
		// unlike the cross pointers, which go through SerializePtr.
		return oISerializable::Serialize(s) && oSerializeOwnedPtrVector(s, m_vpObjects, "m_vpObjects");
	}
	oCTVector<oCBenchLevelObject*> m_vpObjects;
};

// The reflection macro declares this hook, so it needs a definition; these classes have nothing to
// add in it.
void oCBenchLevelObject::StaticConstructor(oCMetaClass&) {}
void oCBenchLevel::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchLevelObject)
oREGISTER_CLASS(oCBenchLevel)

namespace
{
	constexpr unsigned c_uBenchObjects = 10000;


	// Works in two passes: the first creates the objects, the second links them, because a link
	// may lead to an object later in the vector. The class registry must be started first, as the
	// callers do.
	void oBenchBuildLevel(oCBenchLevel& level, unsigned count)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCBenchLevelObject>::MetaClass();
		for (unsigned i = 0; i < count; ++i)
		{
			oCBenchLevelObject* o = static_cast<oCBenchLevelObject*>(oISerializable::CreateObjectOfClass(*meta));
			o->m_iId = int(i);
			// Multiples of 0.5 and 0.25 are exact in a float at these sizes and short in text:
			// object 3 gets 1.5 and -0.75.
			o->m_fX = float(i) * 0.5f;
			o->m_fY = float(i) * -0.25f;
			o->m_sName.Print("Object_%u", i);
			level.m_vpObjects.AddCopy(o);
		}
		// A fixed seed gives the same links in each run, so timings of different runs compare the
		// same level.
		uint32_t seed = 12345;
		for (unsigned i = 0; i < count; ++i)
		{
			// The unsigned product wraps modulo 2^32, which is well defined. The first step turns
			// 12345 into 87628868, so with 10,000 objects the first target is object 8868.
			seed = seed * 1664525u + 1013904223u;
			level.m_vpObjects[i]->m_pTarget = level.m_vpObjects[seed % count];
			// Halving the index forms a binary tree: objects 6 and 7 both get parent 3, and object
			// 0 is its own parent.
			level.m_vpObjects[i]->m_pParent = level.m_vpObjects[i / 2];
		}
	}

	// Takes the size of one document and the objects in one level, and multiplies both by the
	// iterations to get totals for the rates.
	void oBenchCounters(benchmark::State& state, size_t bytes, unsigned objects)
	{
		state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
		state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * objects, benchmark::Counter::kIsRate);
	}

	void BM_SerializationSaveText(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		size_t bytes = 0;
		for (auto _ : state)
		{
			// A new stream per iteration means that growing its buffer from empty counts as part
			// of the save.
			oCMemoryTextStream memory;
			oISerializable::SaveContentToTextStream(level, memory);
			bytes = memory.GetText().GetLength();
		}
		oBenchCounters(state, bytes, unsigned(state.range(0)));
	}

	void BM_SerializationLoadText(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		oCMemoryTextStream memory;
		// The document is written once before the timing; the loop below only reads it.
		oISerializable::SaveContentToTextStream(level, memory);
		for (auto _ : state)
		{
			oCBenchLevel loaded;
			// The previous load moved the read position, so it must go back to the start before
			// the next one.
			memory.SetReadPosition(0);
			if (!oISerializable::LoadContentFromTextStream(loaded, memory))
				state.SkipWithError("load failed");
		}
		oBenchCounters(state, memory.GetText().GetLength(), unsigned(state.range(0)));
	}

	void BM_SerializationSaveBinary(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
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

	void BM_SerializationLoadBinary(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		oCMemoryBinaryStream memory;
		oISerializable::SaveContentToBinaryStream(level, memory);
		for (auto _ : state)
		{
			oCBenchLevel loaded;
			memory.SeekToBeginning();
			// The loader is new for each pass, so no object table or position carries over. Open
			// has to succeed before the objects are processed, and the || keeps that order.
			oCBinaryLoader loader;
			if (!loader.Open(memory) || !loader.ProcessObjectAndPointers(loaded, "Object"))
				state.SkipWithError("load failed");
		}
		oBenchCounters(state, memory.GetLength(), unsigned(state.range(0)));
	}

	// The references: the same document by a plain JSON writer, and the same
	// fields by a hand-written binary writer and reader (pointers as indices).
	void oBenchAddJsonNumber(std::string& out, long long v)
	{
		// The longest value, -9223372036854775808, takes 20 characters. to_chars writes no
		// terminator, so the end pointer it returns marks how much to append.
		char digits[24];
		out.append(digits, std::to_chars(digits, digits + sizeof(digits), v).ptr);
	}

	void oBenchAddJsonFloat(std::string& out, float v)
	{
		// Nine significant digits are enough to bring a float back exactly, and the general format
		// drops trailing zeros, so 0.5 stays "0.5".
		char digits[32];
		out.append(digits, std::to_chars(digits, digits + sizeof(digits), double(v), std::chars_format::general, 9).ptr);
	}

	void BM_ReferenceSaveJson(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		size_t bytes = 0;
		for (auto _ : state)
		{
			// Rebuilt in each iteration, because turning pointers into indices is part of what a
			// save costs.
			std::unordered_map<oCBenchLevelObject const*, long long> ids;
			ids.reserve(level.m_vpObjects.GetLength());
			for (unsigned i = 0; i < level.m_vpObjects.GetLength(); ++i)
				ids.emplace(level.m_vpObjects[i], (long long)i);
			std::string out = "{\n\"m_vpObjects\": [\n";
			for (oCBenchLevelObject const* o : level.m_vpObjects)
			{
				out += "{\"class\": \"oCBenchLevelObject\", \"m_sName\": \"";
				out.append(o->m_sName.GetPtr(), o->m_sName.GetLength());
				out += "\", \"m_iId\": ";
				oBenchAddJsonNumber(out, o->m_iId);
				out += ", \"m_fX\": ";
				oBenchAddJsonFloat(out, o->m_fX);
				out += ", \"m_fY\": ";
				oBenchAddJsonFloat(out, o->m_fY);
				out += o->m_bActive ? ", \"m_bActive\": true" : ", \"m_bActive\": false";
				out += ", \"m_pTarget\": ";
				// A null pointer is written as -1. Others must belong to this level, since
				// operator[] would add a missing key with index 0; oBenchBuildLevel links only
				// within the level.
				oBenchAddJsonNumber(out, o->m_pTarget ? ids[o->m_pTarget] : -1);
				out += ", \"m_pParent\": ";
				oBenchAddJsonNumber(out, o->m_pParent ? ids[o->m_pParent] : -1);
				out += "},\n";
			}
			out += "]\n}\n";
			bytes = out.size();
			benchmark::DoNotOptimize(out.data());
		}
		oBenchCounters(state, bytes, unsigned(state.range(0)));
	}

	// Appends the value's raw bytes in the machine's own byte order. T must be trivially copyable,
	// and memcpy avoids any need for alignment inside the buffer.
	template <class T> void oBenchPut(std::vector<unsigned char>& out, T const& v)
	{
		size_t const at = out.size();
		out.resize(at + sizeof(T));
		std::memcpy(out.data() + at, &v, sizeof(T));
	}

	// Writes the object count, then per object the name length, its characters, the id, two
	// floats, one byte for the flag and two link indices. With 4-byte ints that is 25 bytes plus
	// the name, so 33 for "Object_0". BM_ReferenceLoadBinary reads the same order and sizes, so
	// the two must change together.
	void oBenchWriteBinary(oCBenchLevel const& level, std::vector<unsigned char>& out)
	{
		std::unordered_map<oCBenchLevelObject const*, int> ids;
		ids.reserve(level.m_vpObjects.GetLength());
		for (unsigned i = 0; i < level.m_vpObjects.GetLength(); ++i)
			ids.emplace(level.m_vpObjects[i], int(i));
		out.clear();
		oBenchPut(out, level.m_vpObjects.GetLength());
		for (oCBenchLevelObject const* o : level.m_vpObjects)
		{
			oBenchPut(out, o->m_sName.GetLength());
			out.insert(out.end(), o->m_sName.GetPtr(), o->m_sName.GetPtr() + o->m_sName.GetLength());
			oBenchPut(out, o->m_iId);
			oBenchPut(out, o->m_fX);
			oBenchPut(out, o->m_fY);
			oBenchPut(out, (unsigned char)o->m_bActive);
			oBenchPut(out, o->m_pTarget ? ids[o->m_pTarget] : -1);
			oBenchPut(out, o->m_pParent ? ids[o->m_pParent] : -1);
		}
	}

	void BM_ReferenceSaveBinary(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		std::vector<unsigned char> out;
		for (auto _ : state)
		{
			std::vector<unsigned char> fresh;
			oBenchWriteBinary(level, fresh);
			// The swap keeps the newest buffer for the size reported after the loop, while the
			// older one is freed at the end of the iteration.
			out.swap(fresh);
			benchmark::DoNotOptimize(out.data());
		}
		oBenchCounters(state, out.size(), unsigned(state.range(0)));
	}

	void BM_ReferenceLoadBinary(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCBenchLevel level;
		oBenchBuildLevel(level, unsigned(state.range(0)));
		std::vector<unsigned char> bytes;
		oBenchWriteBinary(level, bytes);
		oIMetaClass const* meta = oCTRegisterClass<oCBenchLevelObject>::MetaClass();
		for (auto _ : state)
		{
			oCBenchLevel loaded;
			unsigned char const* p = bytes.data();
			unsigned char const* const end = p + bytes.size();
			// Copies one value and advances p only if enough bytes remain; otherwise the value and
			// the position stay as they were. Comparing the remaining length avoids forming a
			// pointer past the end.
			auto get = [&](auto& v) {
				if (size_t(end - p) < sizeof(v))
					return false;
				std::memcpy(&v, p, sizeof(v));
				p += sizeof(v);
				return true;
			};
			unsigned count = 0;
			get(count);
			// Links wait here as indices until the objects exist, because an object can point to
			// one that is read later.
			std::vector<std::pair<int, int>> links(count);
			for (unsigned i = 0; i < count; ++i)
			{
				oCBenchLevelObject* o = static_cast<oCBenchLevelObject*>(oISerializable::CreateObjectOfClass(*meta));
				loaded.m_vpObjects.AddCopy(o);
				unsigned length = 0;
				unsigned char active = 0;
				if (!get(length) || size_t(end - p) < length)
					break;
				// The characters have no terminator in the buffer, so the length is passed along
				// with the pointer.
				o->m_sName = oCTStr<char>(reinterpret_cast<char const*>(p), length);
				p += length;
				get(o->m_iId);
				get(o->m_fX);
				get(o->m_fY);
				get(active);
				o->m_bActive = active != 0;
				get(links[i].first);
				get(links[i].second);
			}
			// Counts the objects really created, which may be fewer than count if the loop above
			// stopped early.
			for (unsigned i = 0; i < loaded.m_vpObjects.GetLength(); ++i)
			{
				// Turns an index back into a pointer; the -1 written for a null pointer comes back
				// as nullptr.
				auto const at = [&](int index) { return index >= 0 && unsigned(index) < count ? loaded.m_vpObjects[unsigned(index)] : nullptr; };
				loaded.m_vpObjects[i]->m_pTarget = at(links[i].first);
				loaded.m_vpObjects[i]->m_pParent = at(links[i].second);
			}
			benchmark::DoNotOptimize(loaded.m_vpObjects.GetLength());
		}
		oBenchCounters(state, bytes.size(), unsigned(state.range(0)));
	}
} // namespace

// The argument is the object count that the benchmarks read through state.range(0); two sizes show
// how the cost grows with the level.
BENCHMARK(BM_SerializationSaveText)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationLoadText)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationSaveBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationLoadBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSaveJson)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSaveBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceLoadBinary)->Arg(1000)->Arg(c_uBenchObjects)->Unit(benchmark::kMillisecond);
