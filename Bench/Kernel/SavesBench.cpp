// Saving the game's three files (player profile, settings, one progression
// slot) through their envelopes and the saves manager: encode, CRC-32 and
// the atomic write, beside a reference in the same process that makes the
// same file calls (stale-temporary scan, temporary written and flushed,
// renamed, folder flushed) on bytes encoded beforehand. The gap is what
// encoding and the checksum cost. The flushes alone are measured apart.
//
// The files go to $TMPDIR (else /tmp) as the user-data folder; on a RAM
// file system the flushes cost nothing, so run it on a disk-backed folder
// to see them. Rates are of real time.
#include "BenchStartupHooks.h"
#include "Files/oFile.h"
#include "Files/oFileOpen.h"
#include "Game/Saves/oSavesManager.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
	// The three payloads with their helpers, in a folder of their own.
	struct oSThreeSaves
	{
		oSThreeSaves()
		{
			char const* tmp = std::getenv("TMPDIR");
			m_sFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarn-saves-bench-" + std::to_string(getpid());
			setenv("XDG_DATA_HOME", m_sFolder.c_str(), 1);
			g_oSavesMgr.Initialize();
			// Some progression, so that the slot is not all defaults.
			for (unsigned chapter = 0; chapter < oCK7PlayerProgression::c_uChapterCount; ++chapter)
				m_oSlot.m_oPlayerProgression.m_abChapterUnlocked[chapter] = true;
			m_oSlot.m_oPlayerProgression.m_uBadges = 1234;
			m_oProfile.GrabAchievementProgression().IncrementUIntAchievedValue(24, 3);
			oCTStr<char> const noPrefix;
			m_oProfileHelper.Initialize(m_oProfile, oCTStrLiteral<char>("PlayerProfile"), noPrefix);
			m_oSettingsHelper.Initialize(m_oSettings, oCTStrLiteral<char>("Settings"), noPrefix);
			m_oSlotHelper.Initialize(m_oSlot, oCTStrLiteral<char>("GameSave"), noPrefix);
			m_apHelpers.AddCopy(&m_oProfileHelper);
			m_apHelpers.AddCopy(&m_oSettingsHelper);
			m_apHelpers.AddCopy(&m_oSlotHelper);
		}
		~oSThreeSaves()
		{
			for (oCSaveHelper* helper : m_apHelpers)
			{
				oCTString<char> path;
				helper->GetFullFilePath(path);
				std::remove(path.GetPtr());
				helper->Terminate();
			}
		}
		uint64_t Bytes() const
		{
			uint64_t total = 0;
			for (oCSaveHelper* helper : m_apHelpers)
				total += helper->GrabImage().GetLength();
			return total;
		}

		std::string m_sFolder;
		oCK7PlayerProfile m_oProfile;
		oCK7SettingsProfile m_oSettings;
		oCK7GameSave m_oSlot;
		oCSaveHelper m_oProfileHelper, m_oSettingsHelper, m_oSlotHelper;
		oCTVector<oCSaveHelper*> m_apHelpers;
	};

	oSThreeSaves& Saves()
	{
		oBenchStartupHooks();
		static oSThreeSaves s_oSaves;
		return s_oSaves;
	}

	void BM_SaveThreeFiles(benchmark::State& state)
	{
		oSThreeSaves& saves = Saves();
		bool ok = true;
		for (auto _ : state)
			for (oCSaveHelper* helper : saves.m_apHelpers)
			{
				g_oSavesMgr.StartSaving(*helper, 0.f);
				ok = ok && helper->IsFileExists();
			}
		if (!ok)
			state.SkipWithError("a save failed");
		state.SetBytesProcessed(int64_t(state.iterations() * saves.Bytes()));
	}

	// The same file calls on the images the envelopes made.
	void BM_WriteThreeEncodedImages(benchmark::State& state)
	{
		oSThreeSaves& saves = Saves();
		struct oSImage
		{
			oCTString<char> m_sPath;
			std::string m_sBytes;
		};
		std::vector<oSImage> images;
		for (oCSaveHelper* helper : saves.m_apHelpers)
		{
			helper->SaveToBinaryStream();
			oSImage& image = images.emplace_back();
			helper->GetFullFilePath(image.m_sPath);
			oCMemoryBinaryStream& stream = helper->GrabImage();
			image.m_sBytes.assign(reinterpret_cast<char const*>(stream.GetContent().GetData()), stream.GetLength());
		}
		bool ok = true;
		uint64_t bytes = 0;
		for (oSImage const& image : images)
			bytes += image.m_sBytes.size();
		for (auto _ : state)
			for (oSImage const& image : images)
			{
				oFile::RemoveStaleReplaceTemporaries(image.m_sPath.GetPtr());
				ok = ok && oWriteBinaryFile(image.m_sPath, image.m_sBytes.data(), image.m_sBytes.size()) && oFile::SyncFolderOf(image.m_sPath.GetPtr());
			}
		if (!ok)
			state.SkipWithError("a write failed");
		state.SetBytesProcessed(int64_t(state.iterations() * bytes));
	}

	// Encoding and checksum alone (no file).
	void BM_EncodeThreeImages(benchmark::State& state)
	{
		oSThreeSaves& saves = Saves();
		for (auto _ : state)
			for (oCSaveHelper* helper : saves.m_apHelpers)
				benchmark::DoNotOptimize(helper->SaveToBinaryStream());
		state.SetBytesProcessed(int64_t(state.iterations() * saves.Bytes()));
	}

	// The folder flush alone, three times as a save of the three files does.
	void BM_FlushFolderThreeTimes(benchmark::State& state)
	{
		oSThreeSaves& saves = Saves();
		oCTString<char> path;
		saves.m_oSettingsHelper.GetFullFilePath(path);
		for (auto _ : state)
			for (int i = 0; i < 3; ++i)
				benchmark::DoNotOptimize(oFile::SyncFolderOf(path.GetPtr()));
	}
}

BENCHMARK(BM_SaveThreeFiles)->UseRealTime();
BENCHMARK(BM_WriteThreeEncodedImages)->UseRealTime();
BENCHMARK(BM_EncodeThreeImages)->UseRealTime();
BENCHMARK(BM_FlushFolderThreeTimes)->UseRealTime();
