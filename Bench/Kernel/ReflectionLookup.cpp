// Class look-ups with about 1,600 registered classes (the size of the game's
// registry): the registry's indexed look-ups by id, name and full id,
// against std::unordered_map and against a plain linear scan in
// registration order.

#include <benchmark/benchmark.h>

#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "Reflection/oMetaClass.h"

// Times finding one class among 1,600 made-up ones by id, by name and by full id. The first
// benchmark to call oBenchRegistry creates the classes and registers them with the class lister;
// the same objects also fill two std::unordered_maps. Each benchmark then walks the classes in the
// scattered order of oBenchPick and asks the lister, a map or a plain loop over the lister's own
// list. Set-up happens before the timed loops, and after it the shared data is only read.
static constexpr unsigned c_uBenchClassCount = 1600;

// The vectors run in parallel: index i stands for the same class in each of them, and oBenchPick's
// result can index whichever one a benchmark needs.
struct oSBenchRegistry
{
	std::vector<oCMetaClass*> m_vClasses;
	std::vector<std::string> m_vNames;
	std::vector<std::string> m_vLowerNames;
	std::unordered_map<unsigned, oCMetaClass*> m_oById;
	std::unordered_map<std::string, oCMetaClass*> m_oByName;

	oSBenchRegistry()
	{
		oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
		for (unsigned i = 0; i < c_uBenchClassCount; ++i)
		{
			oCMetaClass* meta = oNew<oCMetaClass>();
			// Names shaped like the engine's ("oCGameObjectSomething123").
			std::string name = "oCBenchGameObjectKind" + std::to_string(i * 7919u % 100000u);
			// 7919 shares no factor with 100000, so the 1,600 name suffixes are distinct, yet not
			// in registration order. For i = 13 the product is 102947, which gives
			// "oCBenchGameObjectKind2947".
			meta->SetName(oCTStr<char>(name.c_str()));
			// Ids rise in steps of 37, from 100000 to 159163, so no two of these classes share one
			// and a look-up has one right answer among them.
			meta->SetId(100000u + i * 37u);
			lister->RegisterMetaClass(*meta, nullptr);
			m_vClasses.push_back(meta);
			m_vNames.push_back(name);
			std::string lower = name;
			for (char& c : lower)
				c = char(tolower(c));
			m_vLowerNames.push_back(lower);
			// Both maps point to the same meta objects that the lister was given, so they own
			// nothing.
			m_oById[meta->GetId()] = meta;
			m_oByName[lower] = meta;
		}
	}
};

static oSBenchRegistry& oBenchRegistry()
{
	// A function-local static is built on the first call and shared by later ones, so the classes
	// are registered once however many benchmarks run.
	static oSBenchRegistry s_oRegistry;
	return s_oRegistry;
}

// The order in which a level asks: spread over the whole registry.
static unsigned oBenchPick(unsigned i) { return (i * 613u) % c_uBenchClassCount; }

static void BM_RegistryFindById(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	// 613 and 1600 share no factor, so 1,600 successive values of i visit each class once: 0, 613,
	// 1226, 239 and so on.
	unsigned i = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(lister->TryFindMetaClass(r.m_vClasses[oBenchPick(i++)]->GetId()));
}
BENCHMARK(BM_RegistryFindById);

static void BM_UnorderedMapFindById(benchmark::State& state)
{
	// The result of find is used without comparing it to end(), which holds because the ids asked
	// for are the ones the constructor inserted.
	oSBenchRegistry& r = oBenchRegistry();
	unsigned i = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(r.m_oById.find(r.m_vClasses[oBenchPick(i++)]->GetId())->second);
}
BENCHMARK(BM_UnorderedMapFindById);

static void BM_LinearScanFindById(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	// The registry must be filled before the scan, which the line above sees to. The list is the
	// lister's own, so classes registered elsewhere in the program lie in the scanned range too.
	oCTVector<oIMetaClass const*> const& list = oCMetaClassLister::GrabInstance()->GetMetaClasses();
	unsigned i = 0;
	for (auto _ : state)
	{
		unsigned const id = r.m_vClasses[oBenchPick(i++)]->GetId();
		oIMetaClass const* found = nullptr;
		for (oIMetaClass const* meta : list)
			if (meta->GetId() == id)
			{
				found = meta;
				break;
			}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_LinearScanFindById);

static void BM_RegistryFindByNameInsensitive(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	unsigned i = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(lister->TryFindMetaClassByName(r.m_vNames[oBenchPick(i++)].c_str(), false));
}
BENCHMARK(BM_RegistryFindByNameInsensitive);

static void BM_RegistryFindByNameSensitive(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	unsigned i = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(lister->TryFindMetaClassByName(r.m_vNames[oBenchPick(i++)].c_str(), true));
}
BENCHMARK(BM_RegistryFindByNameSensitive);

// The map is keyed by the lower-case name, so the query is lowered first as
// a case-insensitive look-up must.
static void BM_UnorderedMapFindByName(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	unsigned i = 0;
	// Kept outside the loop so that its buffer can be reused from one query to the next, which
	// keeps allocation out of most of the timing.
	std::string key;
	for (auto _ : state)
	{
		key = r.m_vNames[oBenchPick(i++)];
		for (char& c : key)
			c = char(tolower(c));
		benchmark::DoNotOptimize(r.m_oByName.find(key)->second);
	}
}
BENCHMARK(BM_UnorderedMapFindByName);

static void BM_LinearScanFindByName(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCTVector<oIMetaClass const*> const& list = oCMetaClassLister::GrabInstance()->GetMetaClasses();
	unsigned i = 0;
	for (auto _ : state)
	{
		// The pointer stays valid through the scan because m_vNames no longer changes once the
		// constructor is done.
		char const* name = r.m_vNames[oBenchPick(i++)].c_str();
		oIMetaClass const* found = nullptr;
		for (oIMetaClass const* meta : list)
			if (strcasecmp(meta->GetName().Sz(), name) == 0)
			{
				found = meta;
				break;
			}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_LinearScanFindByName);

static void BM_RegistryFindByFullId(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	unsigned i = 0;
	for (auto _ : state)
	{
		// Building the full id is part of the timed work here and in the linear form, so the two
		// differ only in the search.
		oCMetaTypeFullId fullId(r.m_vClasses[oBenchPick(i++)]->GetId(), false);
		benchmark::DoNotOptimize(lister->TryFindMetaClassByFullId(fullId));
	}
}
BENCHMARK(BM_RegistryFindByFullId);

// The linear form rebuilds every candidate's full id through AppendId.
static void BM_LinearScanFindByFullId(benchmark::State& state)
{
	oSBenchRegistry& r = oBenchRegistry();
	oCTVector<oIMetaClass const*> const& list = oCMetaClassLister::GrabInstance()->GetMetaClasses();
	unsigned i = 0;
	for (auto _ : state)
	{
		oCMetaTypeFullId fullId(r.m_vClasses[oBenchPick(i++)]->GetId(), false);
		oIMetaClass const* found = nullptr;
		for (oIMetaClass const* meta : list)
		{
			// Declared inside the loop so that each class starts from an empty full id and nothing
			// of the previous candidate enters the comparison.
			oCMetaTypeFullId candidate;
			meta->AppendId(candidate);
			if (candidate == fullId)
			{
				found = meta;
				break;
			}
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_LinearScanFindByFullId);
