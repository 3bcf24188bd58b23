// Resource look-ups: requests served from a library holding 10,000 resident
// resources, the listing of an archive folder of 50,000 files, and entries
// added one at a time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/oFile.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oPath.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Resource type whose load reports success at once without opening a file, so a request can
// complete although the paths under /nonexistent lead nowhere.
class oCBenchResource : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchResource, oIResource, 0x7E570B01)
public:
	bool LoadFromEntry() override { return true; }
};
oREGISTER_CLASS(oCBenchResource)
void oCBenchResource::StaticConstructor(oCMetaClass&) {}

// Shared by all runs of BM_ResourceRequestAmongResident, which therefore has to leave it empty at
// the end of each run.
static oCTLibrary<oCBenchResource> g_oBenchResourceLibrary(true);


static void BM_ResourceRequestAmongResident(benchmark::State& state)
{
	// The benchmark library enters this function several times, for its second argument and while
	// it settles on an iteration count, so the start-up step must be one that can be repeated.
	oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	unsigned const count = unsigned(state.range(0));
	oCArchive* archive = g_oArchiveManager._CreateArchive(oCTStrLiteral<char>("Bench"), false);
	archive->_SetMainDirectory(oCTStrLiteral<char>("/nonexistent/Bench/"));
	std::vector<oCResourceRef> refs;
	std::vector<oCTResourcePtr<oCBenchResource>> held;
	char path[64];
	// Three things are kept per index: an archive entry, the reference used for timed requests,
	// and a pointer to the resource. The index is part of the file name, so no two paths are equal
	// although only 97 folders are used: i = 100 gives folder3/Resource_100.dat.
	for (unsigned i = 0; i < count; ++i)
	{
		std::snprintf(path, sizeof(path), "folder%u/Resource_%u.dat", i % 97, i);
		archive->AddEntry(oCTStrLiteral<char>("/nonexistent/x"), oCTStr<char>(path));
		refs.emplace_back(oCTStrLiteral<char>("Bench"), oCTStr<char>(path));
		// Holding the pointer keeps the resource in use, so the timed loop asks for something
		// already resident instead of loading it again.
		held.push_back(g_oBenchResourceLibrary.Request(refs.back(), oCRscRequest::Default));
	}
	unsigned i = 0;
	for (auto _ : state)
	{
		oCTResourcePtr<oCBenchResource> ptr = g_oBenchResourceLibrary.Request(refs[i], oCRscRequest::Default);
		benchmark::DoNotOptimize(ptr.Get());
		// Strides through the references instead of walking them in order. 7919 is prime and
		// divides neither 1000 nor 10000, so each index comes up once before any repeats: with
		// 10000 the walk is 0, 7919, 5838, 3757. A count of 7919 would stay on index 0.
		i = (i + 7919) % count;
	}
	state.SetItemsProcessed(int64_t(state.iterations()));
	// Teardown runs from user to owner: the pointers are released first, then the library is
	// cleared, and the archive goes last. The next run creates an archive under the same name
	// again.
	held.clear();
	g_oBenchResourceLibrary.Clear();
	g_oArchiveManager._DestroyArchive(*archive);
}
BENCHMARK(BM_ResourceRequestAmongResident)->Arg(1000)->Arg(10000);

// Fills a tree of empty files, 500 to a folder, and returns its root; callers append "Archive/"
// themselves. The root is joined without a separator, so it has to end in one. File 1234 becomes
// Archive/d002/File_1234.png. A file that cannot be opened is skipped silently, and the entry
// count in BM_ArchiveListing then reveals it.
static std::string oBenchResourceMakeTree(unsigned files)
{
	oCTString<char> const temp = oFilePath::GetTemporaryDirectory();
	std::string const root(temp.GetPtr(), temp.GetLength());
	char path[256];
	for (unsigned i = 0; i < files; ++i)
	{
		std::snprintf(path, sizeof(path), "%sArchive/d%03u/", root.c_str(), i / 500);
		// Runs for the first file of each group of 500, ahead of the fopen below, which does not
		// create folders.
		if (i % 500 == 0)
			oCreateDirectory(oCTStr<char>(path), oSDirectoryCreate::AcceptExisting, true);
		std::snprintf(path, sizeof(path), "%sArchive/d%03u/File_%u.png", root.c_str(), i / 500, i);
		if (std::FILE* f = std::fopen(path, "w"))
			std::fclose(f);
	}
	return root;
}

static void BM_ArchiveListing(benchmark::State& state)
{
	unsigned const files = unsigned(state.range(0));
	std::string const root = oBenchResourceMakeTree(files);
	std::string const folder = root + "Archive/";
	for (auto _ : state)
	{
		// A new archive per iteration makes each one list the folder from nothing; its
		// construction and destruction are timed too.
		oCArchive archive;
		archive._SetArchiveId(oCTStrLiteral<char>("Archive"), false);
		archive.LoadFromDirectory(oCTStr<char>(folder.c_str()), false, false, false);
		// SkipWithError marks the run as failed but does not leave the body: the look-up below
		// still runs before the loop ends.
		if (archive.GetEntriesCount() != files)
			state.SkipWithError("entries missing");
		// Asks in lower case for the file written as File_0.png. The result is kept from the
		// optimiser but not checked.
		benchmark::DoNotOptimize(archive.FindEntry(oCTStrLiteral<char>("d000/file_0.png")));
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * files);
	oDeleteDirectory(oCTStr<char>(root.c_str()));
}
BENCHMARK(BM_ArchiveListing)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The file-system listing alone, the floor of the archive listing above.
static void BM_DirectoryListingOnly(benchmark::State& state)
{
	unsigned const files = unsigned(state.range(0));
	std::string const root = oBenchResourceMakeTree(files);
	std::string const folder = root + "Archive/";
	for (auto _ : state)
	{
		oCDirectoryContent content;
		oGetDirectoryFilesRecursive(oCTStr<char>(folder.c_str()), content, oCTStrLiteral<char>("*"), true);
		benchmark::DoNotOptimize(content.GetLength());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * files);
	oDeleteDirectory(oCTStr<char>(root.c_str()));
}
BENCHMARK(BM_DirectoryListingOnly)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Entries added one at a time, each after a look-up that misses (as for a
// request of a file the archive does not know yet): the time per entry must
// stay flat as the archive grows.
static void BM_ArchiveAddEntryOneByOne(benchmark::State& state)
{
	unsigned const count = unsigned(state.range(0));
	// The paths are built ahead of the loop so that formatting them is not timed.
	std::vector<std::string> paths;
	for (unsigned i = 0; i < count; ++i)
		paths.push_back("folder" + std::to_string(i % 97) + "/Resource_" + std::to_string(i) + ".dat");
	for (auto _ : state)
	{
		// Must be new in each iteration: in an archive already filled, the look-ups would find
		// their entries and nothing would be added.
		oCArchive archive;
		archive._SetArchiveId(oCTStrLiteral<char>("Adding"), false);
		for (std::string const& path : paths)
		{
			oCTStr<char> const name(path.c_str());
			if (!archive.FindEntry(name))
				archive.AddEntry(oCTStrLiteral<char>("/nonexistent/x"), name);
		}
		benchmark::DoNotOptimize(archive.GetEntriesCount());
	}
	// Counts entries, not iterations, so the rates for 1000, 10000 and 100000 can be compared
	// directly.
	state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_ArchiveAddEntryOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: the same paths into a standard hash map of owned strings.
static void BM_StdHashMapAddOneByOne(benchmark::State& state)
{
	unsigned const count = unsigned(state.range(0));
	std::vector<std::string> paths;
	for (unsigned i = 0; i < count; ++i)
		paths.push_back("folder" + std::to_string(i % 97) + "/Resource_" + std::to_string(i) + ".dat");
	for (auto _ : state)
	{
		// Find before emplace mirrors the look-up before AddEntry. The map dies inside the
		// iteration, so freeing its nodes and strings is part of the time.
		std::unordered_map<std::string, std::unique_ptr<std::string>> map;
		for (std::string const& path : paths)
			if (map.find(path) == map.end())
				map.emplace(path, std::make_unique<std::string>("/nonexistent/x"));
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_StdHashMapAddOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
