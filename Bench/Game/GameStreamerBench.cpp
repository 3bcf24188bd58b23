// The streamer switching chapters, beside loading a chapter alone.
//
//   BM_SwitchChapter       masters [Root, ChapterN] replaced by [Root,
//                          ChapterN+1]: the next chapter read and handed to
//                          the scene, the former one taken out and
//                          destroyed, every object of the scene
//                          post-registered once. "reads" counts the level
//                          files read per switch (1) and "root_reads" those
//                          of Root (0: it stays loaded).
//   BM_LoadChapterAlone    the reference: one chapter added as the only
//                          master level (its removal not timed). A switch
//                          beside Root must cost at most 1.2 times this:
//                          Root is neither read nor rebuilt again.
//   BM_SwitchChapterAlone  for scale: [ChapterN] replaced by [ChapterN+1],
//                          the same switch without Root.
//   BM_LoadChapterBesideRoot  for scale: the chapter added beside Root.
//
// Each level holds 2,000 game objects. The levels are written into a
// temporary resource folder and cooked there as the build cooks levels, so
// both runs read cooked streams.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Scene/oLevelId.h"
#include "Files/oConfigFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Resource/oArchive.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oLibrary.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	constexpr unsigned c_uObjects = 2000;

	// A plain level object the levels are made of.
	class oCStreamerBenchGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCStreamerBenchGo, oCGameObject, 95420)
	};
	constexpr unsigned c_uChapters = 4;

	oCResourceRef oLvl(std::string const& name)
	{
		std::string const path = name + ".level.ot";
		return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(path.c_str()));
	}

	std::string oChapter(unsigned i) { return "Chapter" + std::to_string(i); }

	void oCStreamerBenchGo::StaticConstructor(oCMetaClass& meta) {}
	oREGISTER_CLASS(oCStreamerBenchGo)

	// Writes the level's text file and its cooked stream; false on failure.
	bool oWriteLevel(std::string const& root, std::string const& name)
	{
		oCGameLevel level;
		for (unsigned i = 0; i < c_uObjects; ++i)
		{
			oCGameObject* go = oNew<oCStreamerBenchGo>();
			go->SetGoName(oCTStr<char>((name + "_" + std::to_string(i)).c_str()));
			level.AddGameObject(*go);
		}
		oCGameLevelIdentifier identifier;
		identifier.m_oIdentifier.SetupNew(oLvl(name));
		identifier.UiSetShortId(oCTString<char>(name.c_str()));
		oCGameLevelLinks links;
		// The archive lists the source; the library reads the cooked stream,
		// the level already converted as the cooker converts it.
		std::string const source = root + "Levels/" + name + ".level.ot";
		std::FILE* text = std::fopen(source.c_str(), "w");
		if (!text)
			return false;
		std::fputs("//KORVANIS oCTextSaver\n", text);
		std::fclose(text);
		oCGameStream stream;
		std::string const cooked = root + "_Cooking/Levels/" + name + ".level.ot.GameStream.gen";
		return level.SaveToBinaryStream(stream.GrabConvertedLevel(), true, &identifier, &links) &&
			   oISerializable::SaveContentToFile(stream, oCTStr<char>(cooked.c_str()), true);
	}

	// The folder, made once per run, opened as the resource root.
	bool oOpenFolder()
	{
		static bool const s_bReady = [] {
			oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			char pattern[] = "/tmp/tarn-streamer-bench-XXXXXX";
			if (!mkdtemp(pattern))
				return false;
			std::string const root = std::string(pattern) + "/";
			std::filesystem::create_directories(root + "Levels");
			std::filesystem::create_directories(root + "_Cooking/Levels");
			std::FILE* ini = std::fopen((root + "Levels/Archive.ini").c_str(), "w");
			std::FILE* settings = std::fopen((root + "EngineSettings.ini").c_str(), "w");
			if (!ini || !settings)
				return false;
			std::fputs("[Updates]\nWatchUpdates = 0\nLoadOnDemand = 1\n", ini);
			std::fputs("[Debug]\nUseRscCache = 0\n[Updates]\nWatchUpdates = 0\nLoadOnDemand = 1\n", settings);
			std::fclose(ini);
			std::fclose(settings);
			if (!oWriteLevel(root, "Root"))
				return false;
			for (unsigned i = 0; i < c_uChapters; ++i)
				if (!oWriteLevel(root, oChapter(i)))
					return false;
			oCTString<char> const folder(root.c_str());
			g_oArchiveManager.Init(folder);
			oCConfigFile config(oCTStr<char>((root + "EngineSettings.ini").c_str()));
			bool const scanned = g_oArchiveManager.ScanArchives(config);
			g_oLibraryManager.Init(g_oArchiveManager);
			return scanned;
		}();
		return s_bReady;
	}

	// Counts the levels the streamer read (each fresh level is one file read).
	struct oCReadCounter
	{
		void Added(oCStreamedGameLevel& level)
		{
			++m_uReads;
			if (level.GetShortName() == "Root")
				++m_uRootReads;
		}
		unsigned m_uReads = 0;
		unsigned m_uRootReads = 0;
	};

	// The folder opened, Root loaded as the first master when withRoot; false
	// (the run skipped) when either fails.
	bool oPrepare(benchmark::State& state, oCGameStreamer& streamer, bool withRoot)
	{
		oCStreamedGameLevel* root = nullptr;
		if (!oOpenFolder())
			state.SkipWithError("the level folder could not be written");
		else if (withRoot && !streamer.AddMasterLevel(oLvl("Root"), root, true))
			state.SkipWithError("Root does not load");
		else
			return true;
		return false;
	}

	// Masters [Root, ChapterN] (or [ChapterN] without Root) replaced by the
	// same with ChapterN+1.
	void oSwitchChapter(benchmark::State& state, bool withRoot)
	{
		oCGameScene scene;
		oCGameStreamer& streamer = scene.GrabStreamer();
		oCStreamedGameLevel* level = nullptr;
		if (!oPrepare(state, streamer, withRoot))
			return;
		if (!streamer.AddMasterLevel(oLvl(oChapter(0)), level, true))
		{
			state.SkipWithError("a chapter does not load");
			return;
		}
		oCReadCounter counter;
		streamer.m_oLevelAdded.Add(&counter, &oCReadCounter::Added);
		unsigned next = 1;
		for (auto _ : state)
		{
			oCResourceRef const masters[2] = {oLvl("Root"), oLvl(oChapter(next))};
			oCTBuffer<oCResourceRef const> const list = withRoot ? oCTBuffer<oCResourceRef const>(masters, 2) : oCTBuffer<oCResourceRef const>(masters + 1, 1);
			if (!streamer.ReplaceMasterLevels(list))
			{
				state.SkipWithError("a switch failed");
				break;
			}
			next = (next + 1) % c_uChapters;
		}
		state.counters["reads"] = benchmark::Counter(double(counter.m_uReads), benchmark::Counter::kAvgIterations);
		state.counters["root_reads"] = double(counter.m_uRootReads);
		streamer.m_oLevelAdded.Remove(&counter, &oCReadCounter::Added);
		streamer.RemoveAllMasterLevels();
	}

	void BM_SwitchChapter(benchmark::State& state) { oSwitchChapter(state, true); }
	BENCHMARK(BM_SwitchChapter)->Unit(benchmark::kMillisecond);
	void BM_SwitchChapterAlone(benchmark::State& state) { oSwitchChapter(state, false); }
	BENCHMARK(BM_SwitchChapterAlone)->Unit(benchmark::kMillisecond);

	// One chapter added as a master level, beside Root when withRoot; its
	// removal is not timed.
	void oLoadChapter(benchmark::State& state, bool withRoot)
	{
		oCGameScene scene;
		oCGameStreamer& streamer = scene.GrabStreamer();
		oCStreamedGameLevel* level = nullptr;
		if (!oPrepare(state, streamer, withRoot))
			return;
		unsigned next = 1;
		for (auto _ : state)
		{
			if (!streamer.AddMasterLevel(oLvl(oChapter(next)), level, true))
			{
				state.SkipWithError("a chapter does not load");
				break;
			}
			state.PauseTiming();
			streamer.RemoveMasterLevel(*level);
			state.ResumeTiming();
			next = (next + 1) % c_uChapters;
		}
		streamer.RemoveAllMasterLevels();
	}

	void BM_LoadChapterAlone(benchmark::State& state) { oLoadChapter(state, false); }
	BENCHMARK(BM_LoadChapterAlone)->Unit(benchmark::kMillisecond);
	void BM_LoadChapterBesideRoot(benchmark::State& state) { oLoadChapter(state, true); }
	BENCHMARK(BM_LoadChapterBesideRoot)->Unit(benchmark::kMillisecond);
} // namespace
