// The game save of a scene streamed from the fixture folder Data/GameSave/:
// three levels, each with state stores and objects that keep a state.
//
//   Root:     mono store "RootStore" listing Root:Statue (1); multi store "RootSwitch".
//   Chapter1: mono store "Chapter1Store" listing Chapter1:Door (2); multi store "Lift".
//   Chapter2: mono store "Chapter2Store" listing Chapter2:Crate (3) and
//             Chapter2:Barrel (4); multi store "Bridge".
//
// The fixture levels and the small golden save are rewritten, on purpose
// only, by running the test with TARN_UPDATE_GOLDEN=1 set.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Engine/Saves/oGameSave.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Engine/Saves/oStateStores.h"
#include "Files/oFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "StateSaveTestObjects.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sGameSaveData = TARN_TEST_DATA "/GameSave/";

	oCResourceRef oLevel(char const* name)
	{
		return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTString<char>(std::string(name).append(".level.ot").c_str()));
	}

	struct oSFixtureLevel
	{
		char const* m_szName;
		char const* m_szMulti;
		char const* m_szRestrict;
		std::vector<std::pair<char const*, int>> m_aListed;
	};

	std::vector<oSFixtureLevel> const c_aFixtureLevels = {
		{"Root", "RootSwitch", "", {{"Statue", 1}}},
		{"Chapter1", "Lift", "", {{"Door", 2}}},
		{"Chapter2", "Bridge", "Chapter2", {{"Crate", 3}, {"Barrel", 4}}},
	};

	// Builds each level in code (what the fixture files hold) and writes it.
	void oWriteFixtureLevels()
	{
		for (oSFixtureLevel const& f : c_aFixtureLevels)
		{
			oCGameScene scene;
			oCStreamedGameLevel& streamed = scene.GrabStreamer().AddStreamedLevel(oCTStr<char>(f.m_szName), oLevel(f.m_szName));
			oCGameLevel& level = streamed.GrabLevel();
			oTestAddGo<oCMultiStateStoreGo>(level, f.m_szMulti);
			oCMonoStateStoreGo& store = oTestAddGo<oCMonoStateStoreGo>(level, (std::string(f.m_szName) + "Store").c_str());
			store.SetRestrictToLevel(oCTStr<char>(f.m_szRestrict));
			std::vector<oCStateTestGo*> listed;
			for (auto const& [name, value] : f.m_aListed)
			{
				oCStateTestGo& go = oTestAddGo<oCStateTestGo>(level, name);
				go.m_iValue = value;
				listed.push_back(&go);
			}
			scene.AddLevel(level, true);
			for (oCStateTestGo* go : listed)
				EXPECT_TRUE(store.AddGo(*go));
			scene.RemoveLevel(level);
			std::string const path = c_sGameSaveData + "Levels/" + f.m_szName + ".level.ot";
			EXPECT_TRUE(level.SaveToTextFile(oCTStr<char>(path.c_str()), false, &streamed.GrabIdentifier(), &streamed.GrabLinks()));
			scene.GrabStreamer().DestroyStreamedLevel(streamed);
		}
	}

	std::string oFileStem(oCResourceRef const& ref)
	{
		std::string name = oTestStr(ref.GetFileName());
		return name.substr(0, name.find('.'));
	}

	class GameSave : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			if (oTestUpdatingGoldens())
				oWriteFixtureLevels();
		}
		void SetUp() override
		{
			ASSERT_TRUE(oOpenResourceRoot(c_sGameSaveData.c_str()));
			// The fixture is not cooked: each build of a level parses its file.
			m_oScene.GrabStreamer().SetRequest(oCRscRequest(oCRscRequest::Default | oCRscRequest::NeverCooked));
		}
		void TearDown() override
		{
			m_oSave.ClearScene();
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.GrabStreamer().RemoveAllMasterLevels();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}

		// The masters as "Root Chapter1".
		std::string Masters() const
		{
			std::string text;
			for (oCResourceRef const& ref : m_oScene.GetStreamer().GetMasterLevels())
				text += (text.empty() ? "" : " ") + oFileStem(ref);
			return text;
		}
		// Loads [Root, chapter] and starts the scene.
		void Enter(char const* chapter)
		{
			oCGameStreamer& streamer = m_oScene.GrabStreamer();
			oCStreamedGameLevel* out = nullptr;
			ASSERT_TRUE(streamer.AddMasterLevel(oLevel("Root"), out, false));
			ASSERT_TRUE(streamer.AddMasterLevel(oLevel(chapter), out, true));
			m_oScene.GameStart();
		}
		void Leave()
		{
			m_oScene.GameStop();
			m_oScene.GrabStreamer().RemoveAllMasterLevels();
		}
		oCStateTestGo* Go(char const* name) const
		{
			oCStateTestGo* go = dynamic_cast<oCStateTestGo*>(m_oScene.FindGameObjectByName(oCTStr<char>(name)));
			EXPECT_NE(go, nullptr) << name;
			return go;
		}
		// The object's value; a missing object fails the test and answers a dummy.
		int& Value(char const* name)
		{
			static int s_iMissing = 0;
			oCStateTestGo* go = Go(name);
			return go ? go->m_iValue : s_iMissing;
		}
		oCMultiStateStoreGo* Multi(char const* name) const
		{
			oCMultiStateStoreGo* store = dynamic_cast<oCMultiStateStoreGo*>(m_oScene.FindGameObjectByName(oCTStr<char>(name)));
			EXPECT_NE(store, nullptr) << name;
			return store;
		}
		unsigned State(char const* name) const
		{
			oCMultiStateStoreGo* store = Multi(name);
			return store ? store->GetCurrentState() : ~0u;
		}
		// "Statue=1 Crate=3 ..." for the named objects present.
		std::string Values(std::initializer_list<char const*> names)
		{
			std::string text;
			for (char const* name : names)
				text += (text.empty() ? "" : " ") + std::string(name) + "=" + std::to_string(Value(name));
			return text;
		}
		// Played in [Root, Chapter2]: values moved away from the level files.
		void PlayChapter2()
		{
			Value("Statue") = 10;
			Value("Crate") = 30;
			Value("Barrel") = 40;
			ASSERT_NE(Multi("Bridge"), nullptr);
			ASSERT_NE(Multi("RootSwitch"), nullptr);
			Multi("Bridge")->SetCurrentState(1, true);
			Multi("RootSwitch")->SetCurrentState(1, true);
		}
		// A save made in [Root, Chapter2] after playing, written to path.
		void WriteChapter2Save(std::string const& path)
		{
			Enter("Chapter2");
			PlayChapter2();
			// The scene's own save: a game save bound for the write only.
			EXPECT_TRUE(m_oScene.SaveCurrentState(oCTStr<char>(path.c_str())));
			Leave();
		}
		static bool IsEmpty(oCGameSave const& save)
		{
			return save.GetLevels().IsEmpty() && save.GetStateSave().GetMultiEntries().IsEmpty() && save.GetStateSave().GetMonoEntries().IsEmpty();
		}

		oCGameScene m_oScene;
		oCGameSave m_oSave;
		oCTestTempDir m_oTemp;
	};
} // namespace

TEST(GameSaveClass, Registration)
{
	oExpectClassRegistration({"oCGameSave", 199100135, "oISerializable", 1, 0, false});
	oIMetaClass const* meta = oCTRegisterClass<oCGameSave>::MetaClass();
	EXPECT_STREQ(meta->GetLabel().GetPtr(), "Game save");
}

TEST(GameSaveClass, BinaryPathsEndInObInAnyCase)
{
	struct
	{
		char const* m_szPath;
		bool m_bBinary;
		char const* m_szWhy;
	} const rows[] = {
		{"Slot0.ob", true, "the save extension"},
		{"Slot0.OB", true, "capitals are the same extension"},
		{"Slot0.oB", true, "mixed case too"},
		{"Slot0.ot", false, "text object files are read as text"},
		{"Slot0.obx", false, "only the last extension counts"},
		{"ob", false, "a bare name without its dot"},
		{".ob", true, "a name that is only the extension"},
		{"Slot0.\xcf\x8f"
		 "b",
			false, "no locale folds other bytes to 'o'"},
	};
	for (auto const& row : rows)
		EXPECT_EQ(oCGameSave::IsBinarySavePath(oCTStr<char>(row.m_szPath)), row.m_bBinary) << row.m_szWhy;
	oCTString<char> const path = oCGameSave::GetSaveFilePath(oCTStrLiteral<char>("Slot0.ob"));
	EXPECT_EQ(oTestStr(path), oTestStr(oFile::GetCurrentUserSaveGameDirectory()) + "Slot0.ob");
}

TEST_F(GameSave, FixtureLevelsLoadWithTheirStores)
{
	Enter("Chapter2");
	EXPECT_EQ(Masters(), "Root Chapter2");
	EXPECT_EQ(Values({"Statue", "Crate", "Barrel"}), "Statue=1 Crate=3 Barrel=4");
	EXPECT_EQ(m_oScene.GetMonoStateStores().GetLength(), 2u);
	EXPECT_EQ(m_oScene.GetMultiStateStores().GetLength(), 2u);
	ASSERT_NE(Go("Crate"), nullptr);
	EXPECT_NE(Go("Crate")->TryGetStateStore(), nullptr);
}

// The main road: a save made in Chapter2 applied to [Root, Chapter1].
TEST_F(GameSave, SaveMadeInAnotherChapterReloadsItsLevelsAndAppliesItsStates)
{
	std::string const path = m_oTemp.File("Slot0.ob");
	WriteChapter2Save(path);

	Enter("Chapter1");
	Value("Door") = 20;
	m_oSave.SetScene(m_oScene);
	ASSERT_TRUE(m_oSave.LoadGameSaveFromFile(oCTStr<char>(path.c_str())));
	ASSERT_EQ(m_oSave.GetLevels().GetLength(), 1u);
	EXPECT_EQ(oFileStem(m_oSave.GetLevels()[0]), "Chapter2");
	EXPECT_EQ(m_oSave.GetStateSave().GetMultiEntries().GetLength(), 2u);
	EXPECT_EQ(m_oSave.GetStateSave().GetMonoEntries().GetLength(), 2u);
	// Read, not applied: the scene is as it was.
	EXPECT_EQ(Masters(), "Root Chapter1");
	EXPECT_EQ(Values({"Statue", "Door"}), "Statue=1 Door=20");

	unsigned const parses = oCGameStream::GetTextParseCount();
	ASSERT_TRUE(m_oSave.ApplyToScene(true));
	EXPECT_EQ(Masters(), "Root Chapter2");
	EXPECT_EQ(oCGameStream::GetTextParseCount() - parses, 2u) << "Root and Chapter2 are both read again from their files";
	EXPECT_TRUE(m_oScene.IsStarted());
	EXPECT_EQ(m_oScene.FindGameObjectByName(oCTStrLiteral<char>("Door")), nullptr);
	EXPECT_EQ(Values({"Statue", "Crate", "Barrel"}), "Statue=10 Crate=30 Barrel=40");
	EXPECT_EQ(State("Bridge"), 1u);
	EXPECT_EQ(State("RootSwitch"), 1u);
}

TEST_F(GameSave, ApplyingWithoutReloadTouchesNoLevel)
{
	std::string const path = m_oTemp.File("Slot0.ob");
	WriteChapter2Save(path);
	Enter("Chapter2");
	m_oSave.SetScene(m_oScene);
	ASSERT_TRUE(m_oSave.LoadGameSaveFromFile(oCTStr<char>(path.c_str())));
	ASSERT_NE(Go("Crate"), nullptr);
	oCGameLevel* crateLevel = Go("Crate")->GetLevel();
	unsigned const parses = oCGameStream::GetTextParseCount();
	ASSERT_TRUE(m_oSave.ApplyToScene(false));
	EXPECT_EQ(oCGameStream::GetTextParseCount(), parses);
	EXPECT_TRUE(m_oScene.IsStarted());
	EXPECT_EQ(Go("Crate")->GetLevel(), crateLevel) << "the same level, not a reloaded one";
	EXPECT_EQ(Values({"Statue", "Crate", "Barrel"}), "Statue=10 Crate=30 Barrel=40");
	EXPECT_EQ(State("Bridge"), 1u);

	// Applying to one level by an empty name changes nothing.
	Value("Crate") = 7;
	m_oSave.ApplyCurrentSaveToLevel(*crateLevel, oCTStr<char>());
	EXPECT_EQ(Value("Crate"), 7);
	m_oSave.ApplyCurrentSaveToLevel(*crateLevel, oCTStrLiteral<char>("Chapter2"));
	EXPECT_EQ(Value("Crate"), 30);
}

// Refused before anything stops, or undone: the scene runs on as it was and
// no stored state reaches it.
TEST_F(GameSave, ReloadThatCannotSucceedLeavesTheSceneRunning)
{
	struct
	{
		char const* m_szWhy;
		char const* m_szLevel; // null: the save names no level
		bool m_bMasters;       // the scene has master levels
	} const rows[] = {
		{"a save without level is refused before the scene stops", nullptr, true},
		{"a scene without master is refused before it stops", "Chapter2", false},
		{"a saved level that does not load brings the previous masters back", "Missing", true},
	};
	std::string const path = m_oTemp.File("Slot0.ob");
	WriteChapter2Save(path);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (row.m_bMasters)
			Enter("Chapter1");
		else
			m_oScene.GameStart();
		m_oSave.SetScene(m_oScene);
		ASSERT_TRUE(m_oSave.LoadGameSaveFromFile(oCTStr<char>(path.c_str())));
		m_oSave.GrabLevels().Clear();
		if (row.m_szLevel)
			m_oSave.GrabLevels().AddCopy(oLevel(row.m_szLevel));
		std::string const before = Masters();
		std::string const values = row.m_bMasters ? Values({"Statue", "Door"}) : "";
		testing::internal::CaptureStderr();
		EXPECT_FALSE(m_oSave.ApplyToScene(true));
		EXPECT_NE(testing::internal::GetCapturedStderr().find("Game save error"), std::string::npos);
		EXPECT_TRUE(m_oScene.IsStarted());
		EXPECT_EQ(Masters(), before);
		if (row.m_bMasters)
		{
			EXPECT_EQ(Values({"Statue", "Door"}), values) << "no stored state applied";
			EXPECT_EQ(State("RootSwitch"), 0u);
		}
		m_oSave.ClearScene();
		if (row.m_bMasters)
			Leave();
		else
			m_oScene.GameStop();
	}
}

TEST_F(GameSave, WritingWithoutSynchronisingKeepsTheSaveAsItIs)
{
	// Bound to a scene without masters: synchronising finds no level to keep.
	m_oSave.SetScene(m_oScene);
	m_oSave.GrabLevels().AddCopy(oLevel("Chapter1"));
	m_oSave.SynchroCurrentSaveFromScene();
	EXPECT_TRUE(m_oSave.GetLevels().IsEmpty());

	m_oSave.GrabLevels().AddCopy(oLevel("Chapter1"));
	m_oSave.GrabLevels().AddCopy(oLevel("Chapter2"));
	Enter("Chapter2");
	std::string const path = m_oTemp.File("Kept.OB");
	ASSERT_TRUE(m_oSave.WriteSaveGameToFile(oCTStr<char>(path.c_str()), false));
	oCGameSave read;
	ASSERT_TRUE(read.LoadGameSaveFromFile(oCTStr<char>(path.c_str()))) << "capitals are read as binary";
	ASSERT_EQ(read.GetLevels().GetLength(), 2u);
	EXPECT_EQ(oFileStem(read.GetLevels()[1]), "Chapter2");
	EXPECT_TRUE(read.GetStateSave().GetMonoEntries().IsEmpty()) << "the scene's stores were not looked at";

	// The text form is read from a name that does not end with ".ob".
	std::string const text = m_oTemp.File("Kept.ot");
	ASSERT_TRUE(oISerializable::SaveContentToFile(m_oSave, oCTStr<char>(text.c_str()), false));
	oCGameSave fromText;
	ASSERT_TRUE(fromText.LoadGameSaveFromFile(oCTStr<char>(text.c_str())));
	EXPECT_EQ(fromText.GetLevels().GetLength(), 2u);

	// Writing over a save keeps no temporary file beside it.
	ASSERT_TRUE(m_oSave.WriteSaveGameToFile(oCTStr<char>(path.c_str()), true));
	unsigned files = 0;
	for (auto const& entry : std::filesystem::directory_iterator(m_oTemp.Path()))
		files += entry.is_regular_file();
	EXPECT_EQ(files, 2u);
}

// Typed by hand: a save stored under the class id the game save had before.
TEST_F(GameSave, FormerClassIdReadsAsAGameSave)
{
	Enter("Chapter1");
	m_oSave.SetScene(m_oScene);
	ASSERT_TRUE(m_oSave.LoadGameSaveFromFile(oCTStr<char>((c_sGameSaveData + "FormerClassId.ot").c_str())));
	ASSERT_EQ(m_oSave.GetLevels().GetLength(), 1u);
	EXPECT_EQ(oFileStem(m_oSave.GetLevels()[0]), "Chapter2");
	ASSERT_EQ(m_oSave.GetStateSave().GetMultiEntries().GetLength(), 1u);
	EXPECT_EQ(m_oSave.GetStateSave().GetMultiEntries()[0]->GetSavedState(), 1u);
	EXPECT_EQ(oTestStr(m_oSave.GetStateSave().GetMultiEntries()[0]->GetStorePtr().GetTargetName()), "scene:Bridge");
	ASSERT_TRUE(m_oSave.ApplyToScene(true));
	EXPECT_EQ(Masters(), "Root Chapter2");
	EXPECT_EQ(Values({"Crate", "Barrel"}), "Crate=33 Barrel=4");
	EXPECT_EQ(State("Bridge"), 1u);
}

// Every cut of a small golden save, and a class table naming an unknown
// class, is refused with the file named; the save is empty, the scene as it was.
TEST_F(GameSave, DamagedSavesAreRefusedAndTouchNothing)
{
	std::string const golden = c_sGameSaveData + "Small.ob";
	if (oTestUpdatingGoldens())
		WriteChapter2Save(golden);
	std::string const bytes = oTestReadFile(golden);
	ASSERT_GT(bytes.size(), 100u);

	Enter("Chapter1");
	m_oSave.SetScene(m_oScene);
	ASSERT_TRUE(m_oSave.LoadGameSaveFromFile(oCTStr<char>(golden.c_str())));
	EXPECT_EQ(m_oSave.GetStateSave().GetMonoEntries().GetLength(), 2u);

	// Each damaged save goes to a fresh file (truncating one file again and
	// again costs the file system more than the loads); the errors are
	// gathered over all loads, one naming each file.
	unsigned files = 0;
	std::string expected;
	auto expectRefused = [&](std::string const& data, std::string const& what) {
		SCOPED_TRACE(what);
		std::string const name = "Damaged" + std::to_string(files++) + ".ob";
		ASSERT_TRUE(m_oTemp.Write(name, data));
		EXPECT_FALSE(m_oSave.LoadGameSaveFromFile(oCTStr<char>(m_oTemp.File(name).c_str())));
		EXPECT_TRUE(IsEmpty(m_oSave));
		EXPECT_EQ(m_oSave.GetScene(), &m_oScene) << "still bound";
		expected += "Game save error: '" + m_oTemp.File(name) + "' cannot be read";
	};
	testing::internal::CaptureStderr();
	for (std::size_t cut = 0; cut < bytes.size() && !HasFatalFailure(); ++cut)
		expectRefused(bytes.substr(0, cut), "cut at " + std::to_string(cut));

	// The state save's class table entry names a class nobody knows.
	std::string corrupt = bytes;
	std::size_t const name = corrupt.find("oCStateSave");
	ASSERT_NE(name, std::string::npos);
	corrupt[name + 10] = 'X';
	unsigned const id = 112052840u;
	std::string const idBytes(reinterpret_cast<char const*>(&id), 4);
	std::size_t const at = corrupt.find(idBytes);
	ASSERT_NE(at, std::string::npos);
	corrupt[at] ^= 0x5A;
	expectRefused(corrupt, "unknown class in the class table");
	std::string const errors = testing::internal::GetCapturedStderr();
	for (std::size_t from = 0, next; from < expected.size(); from = next)
	{
		next = expected.find("Game save error: ", from + 1);
		next = next == std::string::npos ? expected.size() : next;
		std::string const one = expected.substr(from, next - from);
		ASSERT_NE(errors.find(one), std::string::npos) << one;
	}

	EXPECT_EQ(Masters(), "Root Chapter1");
	EXPECT_EQ(Values({"Statue", "Door"}), "Statue=1 Door=2");
	EXPECT_TRUE(m_oScene.IsStarted());

	// A stream of a refused save leaves the save empty too.
	oCMemoryBinaryStream stream;
	stream.Write(bytes.data(), bytes.size() / 2);
	testing::internal::CaptureStderr();
	EXPECT_FALSE(m_oSave.LoadGameSaveFromStream(stream));
	testing::internal::GetCapturedStderr();
	EXPECT_TRUE(IsEmpty(m_oSave));
	oCMemoryBinaryStream whole;
	whole.Write(bytes.data(), bytes.size());
	EXPECT_TRUE(m_oSave.LoadGameSaveFromStream(whole)) << "read from its beginning";
}

// A child writing saves in a loop is killed at random moments: the file that
// remains is always one whole save, the previous or the new one, and once a
// clean write has followed, the temporaries of the killed writes are gone.
TEST(GameSaveWrite, KilledWriterLeavesAWholeSave)
{
	oCTestTempDir temp;
	std::string const path = temp.File("Slot0.ob");
	// Generation g: g % 5 + 1 level entries, each naming the generation, so
	// that a mix of two saves shows.
	auto write = [&](unsigned g) {
		oCGameSave save;
		std::string const name = "Gen" + std::to_string(g) + ".level.ot";
		for (unsigned i = 0; i <= g % 5; ++i)
			save.GrabLevels().AddCopy(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(name.c_str())));
		return save.WriteSaveGameToFile(oCTStr<char>(path.c_str()), false);
	};
	ASSERT_TRUE(write(0));
	std::mt19937 random(20261217);
	unsigned generation = 1;
	for (int kill = 0; kill < 300; ++kill)
	{
		SCOPED_TRACE("kill " + std::to_string(kill));
		pid_t const child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			for (unsigned g = generation;; ++g)
				if (!write(g))
					_exit(1);
		}
		usleep(useconds_t(std::uniform_int_distribution<int>(200, 20000)(random)));
		::kill(child, SIGKILL);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

		oCGameSave read;
		ASSERT_TRUE(read.LoadGameSaveFromFile(oCTStr<char>(path.c_str())));
		ASSERT_FALSE(read.GetLevels().IsEmpty());
		std::string const name = oTestStr(read.GetLevels()[0].GetFileName());
		unsigned const g = unsigned(std::stoul(name.substr(3)));
		EXPECT_EQ(read.GetLevels().GetLength(), g % 5 + 1);
		for (oCResourceRef const& ref : read.GetLevels())
			EXPECT_EQ(oTestStr(ref.GetFileName()), name);
		generation = g + 1;
	}
	ASSERT_TRUE(write(generation));
	std::vector<std::string> left;
	for (auto const& entry : std::filesystem::directory_iterator(temp.Path()))
		left.push_back(entry.path().filename().string());
	std::sort(left.begin(), left.end());
	ASSERT_FALSE(left.empty());
	EXPECT_EQ(left[0], "Slot0.ob");
	EXPECT_LE(left.size(), 2u) << "temporaries left: " << left.size() - 1;
}
