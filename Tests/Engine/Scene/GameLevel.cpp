// Levels from files: the hand-written fixture loads whole into a scene and
// runs in the documented orders, saves to golden text and binary files, and
// broken files are refused without a trace in the scene or the level.
//
// The goldens are rewritten, on purpose only, by running the test with
// TARN_UPDATE_GOLDEN=1 set.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "Engine/Pointers/oGoGraph.h"
#include "Files/oStream.h"
#include "Serialization/oTextSerializer.h"
#include "GameSceneTestObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

namespace
{
	std::string const c_sData = TARN_TEST_DATA;
	std::string const c_sCrypt = c_sData + "/Crypt.level.ot";
	std::string const c_sTown = c_sData + "/Town.level.ot";

	struct GameLevel : ::testing::Test
	{
		void SetUp() override { oCSceneTrace::Clear(); }
		void TearDown() override { oCSceneTrace::Clear(); }
		oCTestTempDir m_oTemp;
	};

	std::string oNames(oCTVector<oCGameObject*> const& objects)
	{
		std::string names;
		for (oCGameObject const* go : objects)
			names += oTestStr(go->GetGoName()) + " ";
		return names;
	}

	void oWriteFile(std::string const& path, std::string const& content)
	{
		if (FILE* f = fopen(path.c_str(), "wb"))
		{
			fwrite(content.data(), 1, content.size(), f);
			fclose(f);
		}
	}

	// Compares with the golden file; TARN_UPDATE_GOLDEN=1 rewrites it.
	void oExpectGolden(std::string const& name, std::string const& content)
	{
		std::string const path = c_sData + "/" + name;
		if (getenv("TARN_UPDATE_GOLDEN"))
			oWriteFile(path, content);
		EXPECT_EQ(oTestReadFile(path), content) << path;
	}

	std::string oReplaced(std::string text, std::string const& from, std::string const& to)
	{
		size_t const at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		if (at != std::string::npos)
			text.replace(at, from.size(), to);
		return text;
	}

	// The 1-based number of the line of text that holds at.
	unsigned oLineAt(std::string const& text, size_t at)
	{
		return unsigned(std::count(text.begin(), text.begin() + std::ptrdiff_t(std::min(at, text.size())), '\n')) + 1;
	}

	// The lines of errors that name path.
	std::vector<std::string> oReportsOf(std::string const& errors, std::string const& path)
	{
		std::vector<std::string> found;
		for (size_t from = 0; from < errors.size();)
		{
			size_t end = errors.find('\n', from);
			end = end == std::string::npos ? errors.size() : end;
			std::string const line = errors.substr(from, end - from);
			if (line.find("'" + path + "'") != std::string::npos)
				found.push_back(line);
			from = end + 1;
		}
		return found;
	}

	struct oCModifListener
	{
		std::string m_sHeard;
		void Heard(oCLevelModifEvent const& event) { m_sHeard += std::to_string(int(event.m_eType)) + " "; }
	};
} // namespace

// Every object of the file survives its load, with its level, its flags,
// the extra object and the graph whose nodes link to the objects.
TEST_F(GameLevel, FixtureLoadsWhole)
{
	oCGameLevel level;
	oCModifListener listener;
	level.m_oModifSignal.Add(&listener, &oCModifListener::Heard);
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sCrypt.c_str())));
	EXPECT_EQ(listener.m_sHeard, "0 ");
	oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
	ASSERT_EQ(oNames(objects), "Crate Prefab Door Crate Lever Torch ");
	for (oCGameObject const* go : objects)
		EXPECT_EQ(go->GetLevel(), &level);
	EXPECT_EQ(objects[1]->GetClassId(), oCGameScene::c_uPrefabClassId);
	EXPECT_EQ(oTestStr(objects[2]->GetTvFolderName()), "Doors");
	EXPECT_FALSE(objects[3]->IsVisibleOnStart());
	EXPECT_TRUE(objects[4]->IsExcludedFromPrefab());
	EXPECT_TRUE(objects[5]->IsExcludedFromPrefab());
	EXPECT_TRUE(objects[5]->IsSyncEnabled());
	EXPECT_EQ(oTestStr(objects[5]->GetSyncParentPtr().GetTargetName()), "level:Crate");
	EXPECT_EQ(oTestStr(static_cast<oCSceneTestGo*>(objects[4])->m_pTarget.GetTargetName()), "town:Gate");
	EXPECT_TRUE(static_cast<oCSceneTestGo*>(objects[0])->IsGameUpdatable());

	ASSERT_EQ(level.GetExtraObjects().GetLength(), 1u);
	oCSceneTestSettings const* settings = static_cast<oCSceneTestSettings const*>(level.FindExtraObjectByMetaClass(*oCTRegisterClass<oCSceneTestSettings>::MetaClass()));
	ASSERT_NE(settings, nullptr);
	EXPECT_EQ(settings->m_iValue, 7);

	oCGoGraph const* graph = level.GetGraph();
	ASSERT_NE(graph, nullptr);
	ASSERT_EQ(graph->GetNodes().GetLength(), 2u);
	EXPECT_EQ(graph->FindNodeFromGo(*objects[0]), graph->GetNodes()[0]);
	EXPECT_EQ(graph->FindNodeFromGo(*objects[2]), graph->GetNodes()[1]);
	EXPECT_EQ(graph->GetConnectors().GetLength(), 1u);
	level.m_oModifSignal.Clear();
}

// Names read from the file are the ones the objects join a scene under,
// first of a name first, and the prefab object is registered before the
// others.
TEST_F(GameLevel, LoadedNamesJoinTheScene)
{
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	oCGameLevel level;
	ASSERT_TRUE(run.LoadLevel(level, c_sCrypt));
	oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
	EXPECT_EQ(scene.FindGameObjectByName("Crate"), objects[0]);
	EXPECT_EQ(scene.FindGameObjectByName("Prefab"), objects[1]);
	EXPECT_EQ(scene.FindGameObjectByName("Door"), objects[2]);
	EXPECT_EQ(scene.FindGameObjectByName("Torch"), objects[5]);
	EXPECT_EQ(run.Trace("register ").rfind("register Prefab\n", 0), 0u) << run.Trace("register ");
	run.RemoveLevel(level);
	EXPECT_EQ(scene.FindGameObjectByName("Door"), nullptr);
}

// The whole run of the fixture and a second level (streamed as "crypt" and
// "town"): registration prefab first, post-registration after each batch
// and again over every level, pointer notices with their reasons, start of
// the newest level first after reinitialising all, contexts newest first,
// and over frames every step of the schedule in priority order.
TEST_F(GameLevel, FixtureRunsInTheSceneInOrder)
{
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	oCGameStreamedLevel& crypt = scene.GrabStreamer().AddStreamedLevel(
		oCTStrLiteral<char>("crypt"), oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Crypt.level.ot")));
	oCGameStreamedLevel& town = scene.GrabStreamer().AddStreamedLevel(
		oCTStrLiteral<char>("town"), oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot")));
	oCSceneTestContext a("A", 12000, 6000), b("B", 7000, -3000);
	scene.AddSceneContext(a);
	scene.AddSceneContext(b);
	ASSERT_TRUE(run.LoadLevel(crypt.GrabLevel(), c_sCrypt));
	ASSERT_TRUE(run.LoadLevel(town.GrabLevel(), c_sTown));
	run.Start();
	EXPECT_EQ(run.Schedule(), "12000\n7000\n6000\n5000\n4000\n40\n-2000\n-3000\n-20000\n");

	oCTVector<oCGameObject*> const& objects = crypt.GrabLevel().GetGameObjects();
	oCSceneTestGo* const crate = static_cast<oCSceneTestGo*>(objects[0]);
	oCSceneTestGo* const door = static_cast<oCSceneTestGo*>(objects[2]);
	oCSceneTestGo* const lever = static_cast<oCSceneTestGo*>(objects[4]);
	// Frame 1 dispatches Door's message; Lever's is dropped with Lever before
	// frame 2; the call due at 0.5 runs in frame 2 after the class step.
	scene.GrabMessenger().AddMessage().Set(*door, &oCSceneTestGo::OnMessage, oCNativeUnion(1));
	oCSceneTestCall call;
	call.m_sName = "Bell";
	scene.GrabGameCallStep().AddCallOccurrence(call, oCGameCallSignalInfo(&run.GrabGame(), &scene, crate, oCVec3::Null), 0.5f);
	run.Step(0.25f);
	scene.GrabMessenger().AddMessage().Set(*lever, &oCSceneTestGo::OnMessage, oCNativeUnion(2));
	crypt.GrabLevel().RemoveGameObjectsExcludedFromPrefab();
	run.Step(0.25f);
	// A new target name re-resolves at once, with reason 0.
	oCTGoPtr<oCGameObject> other;
	other.SetTargetName(oCTStrLiteral<char>("level:Door"));
	static_cast<oCSceneTestGo*>(objects[3])->m_pTarget = other;
	run.Stop();

	EXPECT_EQ(run.Trace(), "context-add A\ncontext-add B\n"
						   // crypt: the prefab object first, then the others in level order
						   "register Prefab\nregister Prefab.sub\nregister Prefab.member\nregister Prefab.allocated\n"
						   "register Crate\nregister Crate.sub\nregister Crate.member\nregister Crate.allocated\n"
						   "resolved Crate -> level:Door = Door reason 2\n"
						   "register Door\nregister Door.sub\nregister Door.member\nregister Door.allocated\n"
						   "register Crate\nregister Crate.sub\nregister Crate.member\nregister Crate.allocated\n"
						   "resolved Crate -> Crate = Crate reason 2\n"
						   "register Lever\nregister Lever.sub\nregister Lever.member\nregister Lever.allocated\n"
						   "register Torch\nregister Torch.sub\nregister Torch.member\nregister Torch.allocated\n"
						   "resolved Torch -> level:Crate = Crate reason 2\n"
						   // after the batch, post-registration of every level
						   "post Crate\npost Prefab\npost Door\npost Crate\npost Lever\npost Torch\n"
						   // town, then post-registration again over both, newest first
						   "register Gate\nregister Gate.sub\nregister Gate.member\nregister Gate.allocated\n"
						   "resolved Gate -> level:Gate = Gate reason 2\n"
						   "post Gate\n"
						   "post Crate\npost Prefab\npost Door\n"
						   "resolved Door -> scene:Gate = Gate reason 1\n"
						   "post Crate\npost Lever\n"
						   "resolved Lever -> town:Gate = Gate reason 1\n"
						   "post Torch\n"
						   // start: contexts newest first, reinit of all before any start
						   "pre-start B\npre-start A\n"
						   "reinit Gate\nreinit Crate\nreinit Prefab\nreinit Door\nreinit Crate\nreinit Lever\nreinit Torch\n"
						   "start Gate\nstart Gate.sub\nstart Crate\nstart Crate.sub\nstart Prefab\nstart Prefab.sub\n"
						   "start Door\nstart Door.sub\nstart Crate\nstart Crate.sub\nstart Lever\nstart Lever.sub\n"
						   "start Torch\nstart Torch.sub\n"
						   "post-start B\npost-start A\n"
						   // frame 1: contexts' steps, object updates (5000), messages (4000),
						   // the class step (40), -3000
						   "frame 1\nstep 12000 A\nstep 7000 B\nstep 6000 A\n"
						   "update Gate\nupdate Gate.member\nupdate Crate\nupdate Crate.member\nupdate Lever\nupdate Lever.member\n"
						   "message Door\n"
						   "class-step 40 Prefab\nclass-step 40 Crate\nclass-step 40 Door\nclass-step 40 Crate\n"
						   "class-step 40 Lever\nclass-step 40 Torch\nclass-step 40 Gate\n"
						   "step -3000 B\n"
						   // the excluded objects leave the running scene
						   "stop Lever\nreinit Lever\nunregister Lever\nunresolving Lever -> town:Gate reason 2\n"
						   "unregister Lever.allocated\nunregister Lever.member\n"
						   "stop Torch\nreinit Torch\nunregister Torch\nunresolving Torch -> level:Crate reason 2\n"
						   "unregister Torch.allocated\nunregister Torch.member\n"
						   // frame 2: no message for Lever; the delayed call at -2000
						   "frame 2\nstep 12000 A\nstep 7000 B\nstep 6000 A\n"
						   "update Gate\nupdate Gate.member\nupdate Crate\nupdate Crate.member\n"
						   "class-step 40 Prefab\nclass-step 40 Crate\nclass-step 40 Door\nclass-step 40 Crate\nclass-step 40 Gate\n"
						   "call Bell at 0.5\n"
						   "step -3000 B\n"
						   "unresolving Crate -> level:Door reason 0\n"
						   "resolved Crate -> level:Door = Door reason 0\n"
						   // stop: contexts newest first, objects newest level first, reinit
						   "pre-stop B\npre-stop A\n"
						   "stop Gate\nstop Crate\nstop Prefab\nstop Door\nstop Crate\n"
						   "reinit Gate\nreinit Crate\nreinit Prefab\nreinit Door\nreinit Crate\n"
						   "post-stop B\npost-stop A\n");
	scene.RemoveSceneContext(a);
	scene.RemoveSceneContext(b);
}

// The level saved to text and binary equals the goldens byte for byte, and
// the binary read back saves the same text.
TEST_F(GameLevel, SavesToGoldenTextAndBinary)
{
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sCrypt.c_str())));
	std::string const ot = m_oTemp.Path() + "crypt.level.ot";
	std::string const ob = m_oTemp.Path() + "crypt.level.ob";
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(ot.c_str()), false));
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(ob.c_str()), false));
	oExpectGolden("CryptSaved.level.ot", oTestReadFile(ot));
	oExpectGolden("CryptSaved.level.ob", oTestReadFile(ob));

	oCGameLevel back;
	ASSERT_TRUE(back.LoadFromBinaryFile(oCTStr<char>(ob.c_str())));
	EXPECT_EQ(oNames(back.GetGameObjects()), "Crate Prefab Door Crate Lever Torch ");
	std::string const again = m_oTemp.Path() + "again.level.ot";
	ASSERT_TRUE(back.SaveToTextFile(oCTStr<char>(again.c_str()), false));
	EXPECT_EQ(oTestReadFile(again), oTestReadFile(ot));
}

// Broken files: the load answers false, and neither the level nor the scene
// keeps anything of them (the sanitizer's leak check sees what the reader
// would have left behind).
TEST_F(GameLevel, BrokenFilesAreRefused)
{
	std::string const text = oTestReadFile(c_sCrypt);
	ASSERT_FALSE(text.empty());
	// The report names the file and the line the reader stopped at: for a
	// cut file its last line, for a corrupt one the line of the fault (0:
	// the fault shows later, where the reader first trips on it).
	struct oSCase
	{
		char const* reason;
		std::string content;
		unsigned line;
	};
	// A cut inside a line (after its tabs) leaves that line, the file's last.
	auto cut = [&](char const* at) { return text.substr(0, text.find(at)); };
	auto lastOf = [&](char const* at) { return oLineAt(text, text.find(at)) - (cut(at).back() == '\n' ? 1 : 0); };
	auto lineOf = [&](char const* at) { return oLineAt(text, text.find(at)); };
	std::vector<oSCase> const cases = {
		{"cut inside the container's presence bools", cut("b|HasLevel"), lastOf("b|HasLevel")},
		{"cut inside the class table", cut("*Class9"), lastOf("*Class9")},
		{"cut inside an object block", cut("s|Name=Door"), lastOf("s|Name=Door")},
		{"cut inside the level's object list", cut("Vector[3]=&6"), lastOf("Vector[3]=&6")},
		{"cut before the extra objects", cut("u|ExtraObjects"), lastOf("u|ExtraObjects")},
		{"a settings object in the game-object list", oReplaced(oReplaced(text, "Vector[5]=&8\n", "Vector[5]=&9\n"), "u|ExtraObjects=1\nVector[0]=&9", "u|ExtraObjects=1\nVector[0]=&8"), 0},
		{"a game object of a future minor version", oReplaced(text, "oCGameObject[6034](1.12)", "oCGameObject[6034](1.13)"), 0},
		{"an object of an abstract class", oReplaced(oReplaced(text, "*SingleObject3=C6", "*SingleObject3=C5"), "SingleObject3=C6", "SingleObject3=C5"), 0},
		{"a connector to a missing plug", oReplaced(text, "Target=&11", "Target=NULL"), 0},
		{"an object count beyond the readers' limit", oReplaced(text, "u|GameObjects=6", "u|GameObjects=4000000000"), lineOf("u|GameObjects=6")},
		{"an object list with an empty entry", oReplaced(text, "Vector[5]=&8\n", "Vector[5]=NULL\n"), 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		std::string const path = m_oTemp.Path() + "broken.level.ot";
		oWriteFile(path, c.content);
		oCGameLevel level;
		oCModifListener listener;
		level.m_oModifSignal.Add(&listener, &oCModifListener::Heard);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>(path.c_str())));
		std::string const errors = testing::internal::GetCapturedStderr();
		std::vector<std::string> const reports = oReportsOf(errors, path);
		ASSERT_EQ(reports.size(), 1u) << errors;
		size_t const at = reports[0].find("line ");
		ASSERT_NE(at, std::string::npos) << reports[0];
		unsigned const line = unsigned(std::stoul(reports[0].substr(at + 5)));
		if (c.line)
			EXPECT_EQ(line, c.line) << reports[0];
		else
			EXPECT_TRUE(line > 0 && line <= oLineAt(c.content, c.content.size())) << reports[0];
		EXPECT_TRUE(level.GetGameObjects().IsEmpty());
		EXPECT_TRUE(level.GetExtraObjects().IsEmpty());
		ASSERT_NE(level.GetGraph(), nullptr);
		EXPECT_TRUE(level.GetGraph()->GetNodes().IsEmpty());
		EXPECT_EQ(listener.m_sHeard, "");
		level.m_oModifSignal.Clear();

		oCSceneRunner run;
		oCGameLevel other;
		ASSERT_TRUE(run.LoadLevel(other, c_sTown));
		oCGameLevel into;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(run.LoadLevel(into, path));
		testing::internal::GetCapturedStderr();
		EXPECT_TRUE(into.GetGameObjects().IsEmpty());
		EXPECT_EQ(into.GetScene(), nullptr);
		EXPECT_EQ(run.GrabScene().GetLevels().GetLength(), 1u);
		EXPECT_EQ(oNames(run.GrabScene().GetGameObjects()), "Gate ");
		run.RemoveLevel(other);
	}
}

TEST_F(GameLevel, TruncatedBinaryFilesAreRefused)
{
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sCrypt.c_str())));
	std::string const ob = m_oTemp.Path() + "crypt.level.ob";
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(ob.c_str()), false));
	std::string const bytes = oTestReadFile(ob);
	ASSERT_GT(bytes.size(), 64u);
	// After the header, in the class table, in the objects, one byte short.
	for (size_t length : {size_t(10), bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4, bytes.size() - 1})
	{
		SCOPED_TRACE(length);
		std::string const path = m_oTemp.Path() + "cut.level.ob";
		oWriteFile(path, bytes.substr(0, length));
		oCGameLevel cut;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(cut.LoadFromBinaryFile(oCTStr<char>(path.c_str())));
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_TRUE(cut.GetGameObjects().IsEmpty());
		// Named once, with the byte the reader stopped at.
		std::vector<std::string> const reports = oReportsOf(errors, path);
		ASSERT_EQ(reports.size(), 1u) << errors;
		size_t const at = reports[0].find("byte ");
		ASSERT_NE(at, std::string::npos) << reports[0];
		EXPECT_LE(std::stoul(reports[0].substr(at + 5)), length) << reports[0];
	}
}

// A failed load into a level that holds objects leaves them; a good one
// replaces them.
TEST_F(GameLevel, LoadReplacesOnlyOnSuccess)
{
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sTown.c_str())));
	std::string const path = m_oTemp.Path() + "cut.level.ot";
	std::string const text = oTestReadFile(c_sCrypt);
	oWriteFile(path, text.substr(0, text.size() / 2));
	EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>(path.c_str())));
	EXPECT_EQ(oNames(level.GetGameObjects()), "Gate ");
	EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>((m_oTemp.Path() + "missing.level.ot").c_str())));
	EXPECT_EQ(oNames(level.GetGameObjects()), "Gate ");
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sCrypt.c_str())));
	EXPECT_EQ(oNames(level.GetGameObjects()), "Crate Prefab Door Crate Lever Torch ");
}

// The container: parts asked for but absent fail; nothing asked reads nothing.
TEST_F(GameLevel, ContainerPartsAskedFor)
{
	struct oSCase
	{
		char const* reason;
		bool level, identifier, links;
		bool expected;
	};
	oSCase const cases[] = {
		{"the level alone", true, false, false, true},
		{"an identifier the file does not hold", true, true, false, false},
		{"links the file does not hold", true, false, true, false},
		{"only links, which the file does not hold", false, false, true, false},
		{"nothing asked: true without reading", false, false, false, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCFileTextStream file;
		oCTextLoader loader;
		ASSERT_TRUE(file.OpenAsRead(oCTStr<char>(c_sCrypt.c_str())) && loader.Open(file));
		oCGameLevel level;
		oCSceneTestSettings identifier, links;
		EXPECT_EQ(oCGameLevel::_ProcessSerializer(loader, c.level ? &level : nullptr, c.identifier ? &identifier : nullptr, c.links ? &links : nullptr), c.expected);
	}
}

TEST_F(GameLevel, ExcludedFromPrefabObjectsAreRemovedOneNoticeEach)
{
	oCGameLevel level;
	oCModifListener listener;
	for (char const* name : {"A", "B", "C"})
	{
		oCSceneTestGo* go = oNew<oCSceneTestGo>();
		go->SetGoName(oCTStr<char>(name));
		go->SetExcludedFromPrefab(true);
		level.AddGameObject(*go);
		level.GetGraph()->AddNode(*oNew<oCGoGraphNodeObject>(), oCTStr<char>()).SetObject(*go);
	}
	level.m_oModifSignal.Add(&listener, &oCModifListener::Heard);
	level.RemoveGameObjectsExcludedFromPrefab();
	EXPECT_EQ(listener.m_sHeard, "5 5 5 ");
	EXPECT_TRUE(level.GetGameObjects().IsEmpty());
	EXPECT_TRUE(level.GetGraph()->GetNodes().IsEmpty());
	level.m_oModifSignal.Clear();
}

// Numbers freed by a renaming or a removal are found again, and a name
// given up behind the level's back (SetGoName alone) is free again.
TEST_F(GameLevel, RenamingFindsFreedNames)
{
	oCGameLevel level;
	oCSceneTestGo* objects[4];
	for (oCSceneTestGo*& go : objects)
	{
		go = oNew<oCSceneTestGo>();
		level.AddGameObject(*go);
	}
	oCTStr<char> const crate = oCTStrLiteral<char>("Crate");
	for (oCSceneTestGo* go : objects)
		ASSERT_TRUE(level.DoGameObjectNameChange(*go, crate, true));
	EXPECT_EQ(oNames(level.GetGameObjects()), "Crate Crate_1 Crate_2 Crate_3 ");
	ASSERT_TRUE(level.DoGameObjectNameChange(*objects[1], oCTStrLiteral<char>("Box"), false));
	ASSERT_TRUE(level.DoGameObjectNameChange(*objects[1], crate, true));
	EXPECT_EQ(oTestStr(objects[1]->GetGoName()), "Crate_1");
	level.RemoveGameObject(*objects[2]);
	oISerializable::DestroyObject(objects[2]);
	ASSERT_TRUE(level.DoGameObjectNameChange(*objects[3], crate, true));
	EXPECT_EQ(oTestStr(objects[3]->GetGoName()), "Crate_2");
	EXPECT_FALSE(level.DoGameObjectNameChange(*objects[3], crate, false));
	objects[0]->SetGoName(oCTStrLiteral<char>("Lid"));
	EXPECT_TRUE(level.DoGameObjectNameChange(*objects[3], crate, false));
	EXPECT_EQ(oNames(level.GetGameObjects()), "Lid Crate_1 Crate ");
}

namespace
{
	// The renaming rule written plainly: a linear scan of the level for each
	// candidate.
	bool oBorne(oCGameLevel const& level, std::string const& name)
	{
		for (oCGameObject const* go : level.GetGameObjects())
			if (!name.empty() && oTestStr(go->GetGoName()) == name)
				return true;
		return false;
	}

	std::string oFirstFree(oCGameLevel const& level, std::string const& wanted)
	{
		if (!oBorne(level, wanted))
			return wanted;
		size_t base = wanted.size();
		while (base > 0 && wanted[base - 1] >= '0' && wanted[base - 1] <= '9')
			--base;
		std::string const suffix = wanted.substr(base);
		std::string const prefix = wanted.substr(0, base) + (suffix.empty() && base > 0 && wanted[base - 1] != '_' ? "_" : "");
		unsigned long long n = suffix.empty() ? 0 : std::stoull(suffix);
		for (;;)
		{
			std::string number = std::to_string(++n);
			if (number.size() < suffix.size())
				number.insert(0, suffix.size() - number.size(), '0');
			if (!oBorne(level, prefix + number))
				return prefix + number;
		}
	}
} // namespace

// Names changed behind the level's back (SetGoName, CopyParameters) count
// for its renamings at once: a name taken is taken, a number freed is free.
TEST_F(GameLevel, RenamingSeesNamesChangedBehindItsBack)
{
	struct oSCase
	{
		char const* reason;
		std::vector<char const*> names; // the objects, in level order
		// Steps: "L<i>=<name>" renames object i through the level, "S<i>=<name>"
		// sets its name alone, "C<i>=<name>" copies an object of that name
		// onto it.
		std::vector<char const*> steps;
		char const* expected;
	};
	oSCase const cases[] = {
		{"a name taken by SetGoName is taken", {"x", "y"}, {"L1=z", "S0=w", "L1=w"}, "w w_1 "},
		{"a number freed by SetGoName is free", {"Crate76", "7", "a_b"}, {"L0=7", "S0=Crate80", "L2=7"}, "Crate80 7 8 "},
		{"a family's mark forgets a number freed by a copy", {"Door_1", "Door_2", "Door_3", "z"}, {"L3=Door_1", "C1=Box", "L2=Door_1"}, "Door_1 Box Door_2 Door_4 "},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCGameLevel level;
		std::vector<oCSceneTestGo*> objects;
		for (char const* name : c.names)
		{
			objects.push_back(oNew<oCSceneTestGo>());
			objects.back()->SetGoName(oCTStr<char>(name));
			level.AddGameObject(*objects.back());
		}
		for (char const* step : c.steps)
		{
			oCSceneTestGo& go = *objects[size_t(step[1] - '0')];
			oCTStr<char> const name(step + 3);
			if (step[0] == 'L')
				ASSERT_TRUE(level.DoGameObjectNameChange(go, name, true)) << step;
			else if (step[0] == 'S')
				go.SetGoName(name);
			else
			{
				oCSceneTestGo source;
				source.SetGoName(name);
				go.CopyParameters(source);
			}
		}
		EXPECT_EQ(oNames(level.GetGameObjects()), c.expected);
	}
}

// A random mix of level renamings, plain renamings and copies to free names:
// every level renaming takes the first free candidate, and no two objects
// ever share a name.
TEST_F(GameLevel, RandomRenamingsTakeTheFirstFreeName)
{
	oCGameLevel level;
	std::vector<oCSceneTestGo*> objects;
	for (unsigned i = 0; i < 40; ++i)
	{
		objects.push_back(oNew<oCSceneTestGo>());
		level.AddGameObject(*objects.back());
	}
	char const* const bases[] = {"Crate", "Crate_", "Crate07", "7", "a_b", "B009", "Door_2", "x"};
	std::mt19937 random(117);
	auto pick = [&](unsigned n) { return unsigned(random() % n); };
	auto randomName = [&]() {
		std::string name = bases[pick(8)];
		if (pick(2))
		{
			std::string number = std::to_string(pick(12));
			if (pick(3) == 0)
				number.insert(0, "0");
			name += number;
		}
		return name;
	};
	for (unsigned step = 0; step < 10000; ++step)
	{
		oCSceneTestGo& go = *objects[pick(unsigned(objects.size()))];
		std::string const wanted = randomName();
		unsigned const kind = pick(4);
		if (kind < 2)
		{
			std::string const expected = oTestStr(go.GetGoName()) == wanted ? wanted : oFirstFree(level, wanted);
			ASSERT_TRUE(level.DoGameObjectNameChange(go, oCTStr<char>(wanted.c_str()), true));
			ASSERT_EQ(oTestStr(go.GetGoName()), expected) << "step " << step << ": " << wanted;
		}
		else if (!oBorne(level, wanted))
		{
			if (kind == 2)
				go.SetGoName(oCTStr<char>(wanted.c_str()));
			else
			{
				oCSceneTestGo source;
				source.SetGoName(oCTStr<char>(wanted.c_str()));
				go.CopyParameters(source);
			}
		}
		std::set<std::string> seen;
		for (oCGameObject const* object : level.GetGameObjects())
			if (object->GetGoName().IsNotEmpty())
			{
				ASSERT_TRUE(seen.insert(oTestStr(object->GetGoName())).second) << "step " << step << ": " << oTestStr(object->GetGoName());
			}
	}
}
