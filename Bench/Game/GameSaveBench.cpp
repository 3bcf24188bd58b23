// Writing and reading a game save of 1,000 mono-state entries (1,000 stores
// each listing one object), in MB/s of the save file, beside references in
// the same process: the same bytes written to and read from a file with the
// plain file helpers, and the save serialized to and from memory alone. The
// write references show what the atomic replacement (temporary file, file
// and folder flushed to disk) costs beyond the bytes.
//
// The file goes to $TMPDIR (else /tmp); on a RAM file system the flushes
// cost nothing, so run it on a disk-backed folder to see them. Rates are
// of real time: the flushes wait for the disk without using the CPU.
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Saves/oGameSave.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oStateStores.h"
#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	constexpr unsigned c_uEntries = 1000;

	class oCSaveBenchState : public oIGoState
	{
		oREFLECTED_VIRTUAL_CLASS(oCSaveBenchState, oIGoState, 95421)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oIGoState::Serialize(s) && s.Serialize(m_iValue, "m_iValue") && s.Serialize(m_fTime, "m_fTime");
		}
		int m_iValue = 0;
		float m_fTime = 0.0f;
	};

	class oCSaveBenchGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCSaveBenchGo, oCGameObject, 95420)
	public:
		oIMetaType const* GetGoStateType() const override
		{
			return oCTRegisterClass<oCSaveBenchState>::MetaClass();
		}
		void SaveGoState(oIGoState& state) const override
		{
			static_cast<oCSaveBenchState&>(state).m_iValue = m_iValue;
			static_cast<oCSaveBenchState&>(state).m_fTime = m_fTime;
		}
		void LoadGoState(oIGoState const& state) override
		{
			m_iValue = static_cast<oCSaveBenchState const&>(state).m_iValue;
			m_fTime = static_cast<oCSaveBenchState const&>(state).m_fTime;
		}
		int m_iValue = 0;
		float m_fTime = 0.0f;
	};

	// One level "Town" of 1,000 stores, each listing one object; the save is
	// synchronised once and written as it is.
	struct oSSaveBenchWorld
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pLevel;
		oCGameSave m_oSave;
		std::string m_sFolder;
		std::string m_sPath;

		oSSaveBenchWorld()
		{
			oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			m_pLevel = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Levels", "Town.level.ot")).GrabLevel();
			std::vector<std::pair<oCMonoStateStoreGo*, oCSaveBenchGo*>> pairs;
			for (unsigned i = 0; i < c_uEntries; ++i)
			{
				oCMonoStateStoreGo* store = oNew<oCMonoStateStoreGo>();
				store->SetGoName(("Store_" + std::to_string(i)).c_str());
				m_pLevel->AddGameObject(*store);
				oCSaveBenchGo* object = oNew<oCSaveBenchGo>();
				object->SetGoName(("Object_" + std::to_string(i)).c_str());
				object->m_iValue = int(i);
				m_pLevel->AddGameObject(*object);
				pairs.emplace_back(store, object);
			}
			m_oScene.AddLevel(*m_pLevel, true);
			for (auto const& [store, object] : pairs)
				store->AddGo(*object);
			m_oSave.SetScene(m_oScene);
			m_oSave.GrabLevels().AddCopy(oCResourceRef("Levels", "Town.level.ot"));
			m_oSave.GrabStateSave().SynchroEntriesWithScene();
			m_oSave.GrabStateSave().SynchroValuesFromScene(oCTStr<char>());
			char const* tmp = std::getenv("TMPDIR");
			std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarn-bench-XXXXXX";
			m_sFolder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
			m_sPath = m_sFolder + "/Slot0.ob";
			m_oSave.WriteSaveGameToFile(oCTStr<char>(m_sPath.c_str()), false);
		}
		~oSSaveBenchWorld()
		{
			m_oSave.ClearScene();
			m_oScene.RemoveLevel(*m_pLevel);
			std::remove(m_sPath.c_str());
			rmdir(m_sFolder.c_str());
		}
		oCTStr<char> Path() const { return oCTStr<char>(m_sPath.c_str()); }
		std::int64_t FileSize() const { return std::int64_t(oGetFileSize(Path())); }
	};

	void BM_GameSave_Write(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		for (auto _ : state)
			if (!world.m_oSave.WriteSaveGameToFile(world.Path(), false))
				state.SkipWithError("the save was not written");
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}

	void BM_GameSave_Read(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		oCGameSave read;
		for (auto _ : state)
			if (!read.LoadGameSaveFromFile(world.Path()))
				state.SkipWithError("the save was not read");
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}

	// References: the same bytes through the plain file helpers (a replacing
	// write without the folder flush, a whole-file read) and the save
	// through memory streams only.
	void BM_Reference_WriteBytes(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		oCTVector<std::uint8_t> bytes;
		oGetBinaryFileContent(world.Path(), bytes);
		for (auto _ : state)
			oWriteBinaryFile(world.Path(), bytes.GetData(), bytes.GetLength());
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}

	void BM_Reference_ReadBytes(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		oCTVector<std::uint8_t> bytes;
		for (auto _ : state)
		{
			oGetBinaryFileContent(world.Path(), bytes);
			benchmark::DoNotOptimize(bytes.GetData());
		}
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}

	void BM_Reference_SerializeInMemory(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		for (auto _ : state)
		{
			oCMemoryBinaryStream memory;
			oISerializable::SaveContentToBinaryStream(world.m_oSave, memory);
			benchmark::DoNotOptimize(memory.GetLength());
		}
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}

	void BM_Reference_DeserializeFromMemory(benchmark::State& state)
	{
		oSSaveBenchWorld world;
		oCMemoryBinaryStream memory;
		oISerializable::SaveContentToBinaryStream(world.m_oSave, memory);
		oCGameSave read;
		for (auto _ : state)
		{
			memory.SeekToBeginning();
			oISerializable::LoadContentFromBinaryStream(read, memory);
		}
		state.SetBytesProcessed(state.iterations() * world.FileSize());
	}
} // namespace

void oCSaveBenchState::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSaveBenchState)
void oCSaveBenchGo::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCSaveBenchGo)

BENCHMARK(BM_Reference_WriteBytes)
	->Unit(benchmark::kMicrosecond)
	->UseRealTime();
BENCHMARK(BM_GameSave_Write)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Reference_SerializeInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Reference_ReadBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GameSave_Read)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Reference_DeserializeFromMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();
