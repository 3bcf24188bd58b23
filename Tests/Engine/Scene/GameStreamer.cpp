// The game streamer over the fixture folder Data/Streamer/Resources/ (cooked
// by the build): one run of master, manual, internal and edition operations
// whose trace is compared with a golden text, then the refusals that guard
// the counts.
//
// The fixture levels each hold one test object "<level>Go":
//   Root, Shared, Extra        no links
//   Chapter1, Chapter2         dependency Shared
//   SibA, SibB                 siblings of each other; SibB also lists Extra;
//                              SibAGo points at "sib:SibBGo"
//   CycleA -> CycleB           CycleA depends on CycleB, which lists CycleA as
//                              a sibling: a cycle among fresh levels
//   Broken                     depends on Shared and on a missing file
//   Hub -> Loop -> LoopTail    Hub lists Loop as a sibling, Loop lists
//                              LoopTail, which depends on Loop: a cycle cut
//                              at Loop once Loop is streamed
// Regenerate the golden on purpose with
//   TARN_UPDATE_GOLDEN=1 build/test/Tests/Engine/TestEngine --gtest_filter='GameStreamer.*'
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Calls/oGameCalls.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Scene/oLevelId.h"
#include "Files/oStream.h"
#include "GameSceneTestObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"

namespace
{
	std::string const c_sFolder = TARN_TEST_DATA "/Streamer/";
	std::string const c_sResources = c_sFolder + "Resources/";

	oCResourceRef oLvl(char const* name)
	{
		std::string const path = std::string(name) + ".level.ot";
		return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(path.c_str()));
	}

	// The signals in the scene trace, named after the level.
	struct oCSignalTracer
	{
		void Added(oCStreamedGameLevel& level) { oCSceneTrace::Add("added " + Name(level)); }
		void Removing(oCStreamedGameLevel& level) { oCSceneTrace::Add("removing " + Name(level)); }
		static std::string Name(oCStreamedGameLevel const& level)
		{
			oCTString<char> name;
			oCGameStreamerAppendLvl(name, &level.GetResourceRef());
			return name.IsEmpty() ? std::string("(edition)") : oTestStr(name);
		}
	};

	// The trace lines that show the streamer's order: signals, objects
	// post-registered and unregistered (not their parts), pointers resolved.
	bool oShown(std::string const& line)
	{
		for (char const* prefix : {"added ", "removing ", "post ", "unregister ", "resolved "})
			if (line.rfind(prefix, 0) == 0)
				return line.find('.') == std::string::npos;
		return false;
	}

	struct GameStreamer : ::testing::Test
	{
		void SetUp() override
		{
			oCSceneTrace::Clear();
			ASSERT_TRUE(oOpenResourceRoot(c_sResources.c_str()));
			oCGameStreamer& streamer = m_pRun->GrabScene().GrabStreamer();
			streamer.m_oLevelAdded.Add(&m_oTracer, &oCSignalTracer::Added);
			streamer.m_oLevelRemoving.Add(&m_oTracer, &oCSignalTracer::Removing);
		}
		void TearDown() override
		{
			m_pRun.reset();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
			oCSceneTrace::Clear();
		}
		oCGameStreamer& Streamer() { return m_pRun->GrabScene().GrabStreamer(); }

		// Runs the operation and writes what it did: its answer, the trace, the
		// streamer's errors, every streamed level and the master list.
		void Run(std::string const& label, std::function<bool()> const& operation)
		{
			oCSceneTrace::Clear();
			::testing::internal::CaptureStderr();
			bool const answer = operation();
			std::string const errors = ::testing::internal::GetCapturedStderr();
			m_sText += "== " + label + (answer ? "" : ": false") + "\n";
			for (std::string const& line : oCSceneTrace::Lines())
				if (oShown(line))
					m_sText += line + "\n";
			for (size_t at = 0; at < errors.size();)
			{
				size_t const end = errors.find('\n', at);
				std::string const line = errors.substr(at, end - at);
				if (line.rfind("Streamer error", 0) == 0)
					m_sText += line + "\n";
				at = end == std::string::npos ? errors.size() : end + 1;
			}
			oCTString<char> levels;
			Streamer().BuildText(levels);
			m_sText += oTestStr(levels) + "masters:";
			for (oCResourceRef const& ref : Streamer().GetMasterLevels())
				m_sText += " " + (ref.IsEmpty() ? std::string("(edition)") : oTestStr(ref.GetFileName()));
			m_sText += "\n";
		}
		bool AddMaster(char const* name)
		{
			oCStreamedGameLevel* level = nullptr;
			bool const added = Streamer().AddMasterLevel(oLvl(name), level, true);
			EXPECT_EQ(added, level != nullptr) << name;
			return added;
		}
		bool Replace(std::vector<char const*> const& names)
		{
			std::vector<oCResourceRef> refs;
			for (char const* name : names)
				refs.push_back(oLvl(name));
			return Streamer().ReplaceMasterLevels(oCTBuffer<oCResourceRef const>(refs.data(), unsigned(refs.size())));
		}

		std::unique_ptr<oCSceneRunner> m_pRun = std::make_unique<oCSceneRunner>();
		oCSignalTracer m_oTracer;
		std::string m_sText;
	};
} // namespace

// Every edge case of the streamer in one run against the golden text:
// shared dependencies counted once, mutual siblings loaded once each, a
// replacement that keeps what both lists hold, a manual hold on a master, a
// sibling asked later as a master, the cycle and the missing files that fail
// their request and leave nothing behind.
TEST_F(GameStreamer, OperationsAgainstGolden)
{
	oCStreamedGameLevel* manual = nullptr;
	oCStreamedGameLevel* edition = nullptr;
	Run("AddMasterLevel Root", [&] { return AddMaster("Root"); });
	Run("AddMasterLevel Chapter1: Shared loaded as its dependency", [&] { return AddMaster("Chapter1"); });
	Run("AddMasterLevel Chapter2: Shared counted twice, loaded once", [&] { return AddMaster("Chapter2"); });
	Run("RemoveMasterLevel Chapter1: Shared stays", [&] {
		Streamer().RemoveMasterLevel(oLvl("Chapter1"));
		return true;
	});
	Run("ReplaceMasterLevels [Root, Chapter2]: nothing loaded, still post-registered", [&] { return Replace({"Root", "Chapter2"}); });
	Run("ReplaceMasterLevels [Root, Chapter1]: Chapter1 in before Chapter2 out, Root untouched",
		[&] { return Replace({"Root", "Chapter1"}); });
	Run("RemoveMasterLevel Chapter1: Shared goes with its last holder", [&] {
		Streamer().RemoveMasterLevel(oLvl("Chapter1"));
		return true;
	});
	Run("AddMasterLevel SibA: SibB without its own siblings, sib: resolves", [&] { return AddMaster("SibA"); });
	Run("AddMasterLevel SibB: now its siblings load (Extra)", [&] { return AddMaster("SibB"); });
	Run("AddManualLevelIfNotExist Root: master count 2", [&] { return Streamer().AddManualLevelIfNotExist(oLvl("Root"), manual); });
	Run("RemoveManualLevel Root: back to 1, stays", [&] {
		Streamer().RemoveManualLevel(*manual);
		return true;
	});
	Run("AddManualLevel Chapter2: its dependency Shared too, the master list untouched",
		[&] { return Streamer().AddManualLevel(oLvl("Chapter2"), manual); });
	Run("RemoveManualLevel Chapter2", [&] {
		Streamer().RemoveManualLevel(*manual);
		return true;
	});
	Run("AddMasterLevel Hub: Loop as its sibling, without LoopTail", [&] { return AddMaster("Hub"); });
	Run("AddMasterLevel Loop: LoopTail's dependency on Loop is a cut cycle", [&] { return AddMaster("Loop"); });
	Run("RemoveMasterLevel Loop: LoopTail gives Loop back once, Loop stays for Hub", [&] {
		Streamer().RemoveMasterLevel(oLvl("Loop"));
		return true;
	});
	Run("RemoveMasterLevel Hub", [&] {
		Streamer().RemoveMasterLevel(oLvl("Hub"));
		return true;
	});
	Run("AddMasterLevel CycleA: the cycle fails, nothing left", [&] { return AddMaster("CycleA"); });
	Run("AddMasterLevel Broken: a missing dependency fails, Shared given back", [&] { return AddMaster("Broken"); });
	Run("AddMasterLevel Missing", [&] { return AddMaster("Missing"); });
	Run("ReplaceMasterLevels [Root, Chapter2, Missing]: Chapter2 kept and post-registered, none released",
		[&] { return Replace({"Root", "Chapter2", "Missing"}); });
	Run("RemoveLastMasterLevel: Chapter2", [&] {
		Streamer().RemoveLastMasterLevel();
		return true;
	});
	Run("AddInternalMasterLevel Chapter1 from a binary stream", [&] {
		oCGameLevel level;
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		oCMemoryBinaryStream stream;
		oCTString<char> const path(std::string(c_sResources + "Levels/Chapter1.level.ot").c_str());
		if (!level.LoadFromTextFile(path, &identifier, &links) || !level.SaveToBinaryStream(stream, true, &identifier, &links))
			return false;
		oCStreamedGameLevel* added = nullptr;
		return Streamer().AddInternalMasterLevel(oLvl("Chapter1"), stream, added) && added->GetShortName() == "Chapter1";
	});
	Run("AddEditionMasterLevel", [&] {
		edition = &Streamer().AddEditionMasterLevel();
		return edition->GetLevel().GetScene() == &m_pRun->GrabScene();
	});
	Run("RemoveEditionMasterLevel", [&] {
		Streamer().RemoveEditionMasterLevel(*edition);
		return true;
	});
	Run("RemoveAllMasterLevels", [&] {
		Streamer().RemoveAllMasterLevels();
		return true;
	});
	Run("RemoveLastMasterLevel on an empty list: refused", [&] {
		Streamer().RemoveLastMasterLevel();
		return true;
	});
	EXPECT_TRUE(m_pRun->GrabScene().GetLevels().IsEmpty());
	EXPECT_TRUE(oTestMatchesGolden(c_sFolder + "Streamer.golden.txt", m_sText)) << m_sText;
}

// Releases that would give back what the caller never took are refused and
// change no count; a cut level name keeps what it cannot cut.
TEST_F(GameStreamer, RefusedReleasesKeepTheCounts)
{
	ASSERT_TRUE(AddMaster("SibA"));
	oCStreamedGameLevel* sibB = Streamer().FindLevel(oLvl("SibB"));
	ASSERT_NE(sibB, nullptr);
	oCTString<char> const before = [&] {
		oCTString<char> text;
		Streamer().BuildText(text);
		return text;
	}();
	struct
	{
		std::function<void()> m_oRelease;
		char const* m_sReason;
	} const cases[] = {
		{[&] { Streamer().RemoveMasterLevel(oLvl("SibB")); }, "streamed as a sibling only: no master entry to give back"},
		{[&] { Streamer().RemoveMasterLevel(*sibB); }, "the same through the level"},
		{[&] { Streamer().RemoveManualLevel(*sibB); }, "a manual release of a level no holder took by hand"},
		{[&] { Streamer().RemoveMasterLevel(oLvl("Nowhere")); }, "a reference that names no streamed level"},
	};
	for (auto const& c : cases)
	{
		::testing::internal::CaptureStderr();
		c.m_oRelease();
		::testing::internal::GetCapturedStderr();
		oCTString<char> after;
		Streamer().BuildText(after);
		EXPECT_EQ(oTestStr(after), oTestStr(before)) << c.m_sReason;
		EXPECT_EQ(Streamer().GetMasterLevels().GetLength(), 1u) << c.m_sReason;
	}
	Streamer().RemoveAllMasterLevels();
	EXPECT_TRUE(Streamer().GetStreamedLevels().IsEmpty());

	struct
	{
		char const* m_sPath;
		char const* m_sName;
		char const* m_sReason;
	} const names[] = {
		{"Caves/Crypt.level.ot", "Crypt", "the level extension is cut"},
		{"Crypt.ot", "Crypt.ot", "another extension is kept whole"},
		{"a.ot", "a.ot", "shorter than the extension: kept whole"},
		{".level.ot", "", "the extension alone leaves nothing"},
	};
	for (auto const& n : names)
	{
		oCResourceRef const ref(oCTStrLiteral<char>("Levels"), oCTStr<char>(n.m_sPath));
		oCTString<char> out;
		oCGameStreamerAppendLvl(out, &ref);
		EXPECT_EQ(oTestStr(out), n.m_sName) << n.m_sReason;
	}
}

// The editor's operations on levels already streamed: dependencies join the
// scene first and are counted, a dependency cycle is walked once, and the
// removal takes out a dependency whose count reaches 0 without master.
TEST_F(GameStreamer, EditorAddsAndRemovesWithDependencies)
{
	oCGameScene& scene = m_pRun->GrabScene();
	oCStreamedGameLevel& map = Streamer().AddStreamedLevel(oCTStrLiteral<char>("Map"), oLvl("Map"));
	oCStreamedGameLevel& props = Streamer().AddStreamedLevel(oCTStrLiteral<char>("Props"), oLvl("Props"));
	oCUniqueId const id;
	map.GrabLinks().m_aDependencies.AddCopy(oCResourceUniqueId(oLvl("Props"), id));
	props.GrabLinks().m_aDependencies.AddCopy(oCResourceUniqueId(oLvl("Map"), id)); // a cycle back
	Streamer().AddToGameSceneWithDependencies(map, scene, true);
	EXPECT_EQ(props.GetLevel().GetScene(), &scene);
	EXPECT_EQ(map.GetLevel().GetScene(), &scene);
	oCTString<char> text;
	Streamer().BuildText(text);
	EXPECT_EQ(oTestStr(text), "'Map',M1/S0/D0\n'Props',M0/S0/D1\n") << "the cycle back to Map is not counted";
	Streamer().RemoveFromGameSceneWithDependencies(map, scene);
	EXPECT_EQ(props.GetLevel().GetScene(), nullptr);
	EXPECT_EQ(map.GetLevel().GetScene(), &scene) << "a master stays";
	scene.RemoveLevel(map.GrabLevel());
	Streamer().DestroyStreamedLevel(map);
	Streamer().DestroyStreamedLevel(props);
}

// A set-master-level call at the next scene update: the master list's last
// entry becomes the call's level through the streamer, which loads the new
// master before it gives the old one back (Shared, needed by both chapters,
// stays loaded throughout and is counted once).
TEST_F(GameStreamer, SetMasterLevelCallReplacesTheLastMasterAtTheNextUpdate)
{
	oCGameScene& scene = m_pRun->GrabScene();
	m_pRun->Start();
	ASSERT_TRUE(AddMaster("Root"));
	ASSERT_TRUE(AddMaster("Chapter1"));
	auto state = [&] {
		oCTString<char> text;
		Streamer().BuildText(text);
		std::string out = oTestStr(text) + "masters:";
		for (oCResourceRef const& ref : Streamer().GetMasterLevels())
			out += " " + oTestStr(ref.GetFileName());
		return out;
	};
	auto goOf = [&](char const* level) -> oCGameObject* {
		oCStreamedGameLevel* streamed = Streamer().FindLevel(oLvl(level));
		std::string const name = std::string(level) + "Go";
		return streamed ? streamed->GetLevel().FindGameObjectByName(oCTStr<char>(name.c_str())) : nullptr;
	};
	std::string const chapter1 =
		"'Root',M1/S0/D0\n'Shared',M0/S0/D1\n'Chapter1',M1/S0/D0\nmasters: Root.level.ot Chapter1.level.ot";
	struct
	{
		char const* m_szReason;
		char const* m_szRef;    // null: the empty reference ("This level")
		char const* m_szSource; // the level whose object fires the call; null: none
		std::string m_sAfterUpdate;
	} const cases[] = {
		{"empty reference, no source: nothing asked", nullptr, nullptr, chapter1},
		{"empty reference: the source's level, already the last master", nullptr, "Chapter1", chapter1},
		{"Chapter2 asked from Chapter1: loaded before Chapter1 goes, Shared kept", "Chapter2.level.ot", "Chapter1",
			"'Root',M1/S0/D0\n'Shared',M0/S0/D1\n'Chapter2',M1/S0/D0\nmasters: Root.level.ot Chapter2.level.ot"},
		{"a reference without a source", "Chapter1.level.ot", nullptr, chapter1},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::string const before = state();
		oCSetMasterLevelGameCall call;
		if (c.m_szRef)
			call.SetLevelRef(oCTResourceRef<oCGameStream>(oCTStrLiteral<char>("Levels"), oCTStr<char>(c.m_szRef)));
		oCGameObject* source = c.m_szSource ? goOf(c.m_szSource) : nullptr;
		ASSERT_EQ(source != nullptr, c.m_szSource != nullptr);
		call._Call(source ? oCGameCallSignalInfo(*source) : oCGameCallSignalInfo(nullptr, &scene, nullptr, oCVec3::Null));
		EXPECT_EQ(state(), before) << "nothing changes before the update";
		m_pRun->Step(0.1f);
		EXPECT_EQ(state(), c.m_sAfterUpdate);
		EXPECT_TRUE(scene.GetPendingMasterLevel().IsEmpty());
	}
	Streamer().RemoveAllMasterLevels();
	EXPECT_TRUE(Streamer().GetStreamedLevels().IsEmpty());
}
