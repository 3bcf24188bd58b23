// The scene's orders (registration, start, contexts, levels, steps), its
// time (pause, single step, scale) and master-level requests, on levels
// built in code.
#include <gtest/gtest.h>

#include <utility>

#include "GameObjectTestTypes.h"
#include "GameSceneTestObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

namespace
{
	oCSceneTestGo& oAddGo(oCGameLevel& level, char const* name, bool updatable = false, oCSceneTestGo* go = nullptr)
	{
		if (!go)
			go = oNew<oCSceneTestGo>();
		go->SetGoName(oCTStr<char>(name));
		go->SetGameUpdatable(updatable);
		level.AddGameObject(*go);
		return *go;
	}

	struct GameScene : ::testing::Test
	{
		void SetUp() override { oCSceneTrace::Clear(); }
		void TearDown() override { oCSceneTrace::Clear(); }
	};
} // namespace

TEST_F(GameScene, RegistersPrefabObjectsFirstThenPostRegistersTheBatch)
{
	oCGameLevel level;
	oCSceneRunner run;
	oAddGo(level, "A");
	oAddGo(level, "P", false, oNew<oCSceneTestPrefabGo>());
	oAddGo(level, "B");
	run.AddLevel(level);
	EXPECT_EQ(run.Trace("register "), "register P\nregister P.sub\nregister P.member\nregister P.allocated\n"
									  "register A\nregister A.sub\nregister A.member\nregister A.allocated\n"
									  "register B\nregister B.sub\nregister B.member\nregister B.allocated\n");
	// Post-registration only once the whole batch is registered.
	std::string const trace = run.Trace();
	EXPECT_LT(trace.rfind("register B.allocated"), trace.find("post P"));
	// Post-registration in level order.
	EXPECT_EQ(run.Trace("post "), "post A\npost P\npost B\n");
}

TEST_F(GameScene, StartsNewestLevelFirstAfterReinitialisingAll)
{
	oCGameLevel l1, l2;
	oCSceneRunner run;
	oAddGo(l1, "L1a");
	oAddGo(l2, "L2a");
	run.AddLevel(l1);
	run.AddLevel(l2);
	oCSceneTestContext a("A", 12000, 6000), b("B", 7000, -3000);
	run.GrabScene().AddSceneContext(a);
	run.GrabScene().AddSceneContext(b);
	oCSceneTrace::Clear();
	run.Start();
	EXPECT_EQ(run.Trace(), "pre-start B\npre-start A\n"
						   "reinit L2a\nreinit L1a\n"
						   "start L2a\nstart L2a.sub\nstart L1a\nstart L1a.sub\n"
						   "post-start B\npost-start A\n");
	oCSceneTrace::Clear();
	run.Stop();
	EXPECT_EQ(run.Trace(), "pre-stop B\npre-stop A\nstop L2a\nstop L1a\nreinit L2a\nreinit L1a\npost-stop B\npost-stop A\n");
	run.GrabScene().RemoveSceneContext(a);
	run.GrabScene().RemoveSceneContext(b);
}

TEST_F(GameScene, RunsEveryStepOfTheFrameByPriority)
{
	oCGameLevel level;
	oCSceneRunner run;
	oAddGo(level, "Mover", true);
	oAddGo(level, "Still");
	run.AddLevel(level);
	oCSceneTestContext a("A", 12000, 6000), b("B", 7000, -3000);
	run.GrabScene().AddSceneContext(a);
	run.GrabScene().AddSceneContext(b);
	run.Start();
	// Contexts' steps, the scene's 5000 and 4000, the class step (40), the
	// scene's -2000, -3000 and the scene graph last.
	EXPECT_EQ(run.Schedule(), "12000\n7000\n6000\n5000\n4000\n40\n-2000\n-3000\n-20000\n");
	oCSceneTrace::Clear();
	run.Step(1.0f / 30.0f);
	EXPECT_EQ(run.Trace(), "frame 1\nstep 12000 A\nstep 7000 B\nstep 6000 A\n"
						   "update Mover\nupdate Mover.member\n"
						   "class-step 40 Mover\nclass-step 40 Still\nstep -3000 B\n");
	run.Stop();
	run.GrabScene().RemoveSceneContext(a);
	run.GrabScene().RemoveSceneContext(b);
}

TEST_F(GameScene, AddingALevelWhileStartedStartsItsObjectsInLevelOrder)
{
	oCGameLevel level;
	oCSceneRunner run;
	run.Start();
	oAddGo(level, "A", true);
	oAddGo(level, "P", false, oNew<oCSceneTestPrefabGo>());
	oAddGo(level, "B");
	oCSceneTrace::Clear();
	run.AddLevel(level);
	EXPECT_EQ(run.Trace("start "), "start A\nstart A.sub\nstart P\nstart P.sub\nstart B\nstart B.sub\n");
	ASSERT_EQ(run.GrabScene().GetUpdatableGameObjects().GetLength(), 1u);
	EXPECT_EQ(run.GrabScene().GetUpdatableGameObjects()[0], level.GetGameObjects()[0]);
}

// An object stopped by another during the update pass is not updated after
// it and no other object is skipped; one started there waits a frame.
TEST_F(GameScene, UpdatePassSurvivesStopsAndStartsFromInside)
{
	oCGameLevel level;
	oCSceneRunner run;
	oCSceneTestGo& first = oAddGo(level, "First", true);
	oCSceneTestGo& victim = oAddGo(level, "Victim", true);
	oAddGo(level, "Last", true);
	oCSceneTestGo& late = oAddGo(level, "Late", false);
	run.AddLevel(level);
	run.Start();
	late.SetGameUpdatable(true);
	first.m_pStopOnUpdate = &victim;
	first.m_pStartOnUpdate = &late;
	oCSceneTrace::Clear();
	run.Step(0.1f);
	EXPECT_EQ(run.Trace("update "), "update First\nupdate First.member\nupdate Last\nupdate Last.member\n");
	oCSceneTrace::Clear();
	run.Step(0.1f);
	EXPECT_EQ(run.Trace("update "), "update First\nupdate First.member\nupdate Last\nupdate Last.member\nupdate Late\nupdate Late.member\n");
}

// Removing a level takes its objects out of the scene's lists in one pass;
// the other levels' objects keep their order.
TEST_F(GameScene, RemovingALevelKeepsTheOthersInOrder)
{
	oCGameLevel l1, l2, l3;
	oCSceneRunner run;
	oAddGo(l1, "a1", true);
	oAddGo(l2, "b1", true);
	oAddGo(l1, "a2", true);
	oAddGo(l3, "c1", true);
	oAddGo(l2, "b2", true);
	run.AddLevel(l1);
	run.AddLevel(l2);
	run.AddLevel(l3);
	run.Start();
	// The leaving objects' queued messages go with them; the others stay.
	oCMessenger& messenger = run.GrabScene().GrabMessenger();
	oCTVector<oCGameObject*> const& all = run.GrabScene().GetGameObjects();
	for (oCGameObject* go : all)
		messenger.AddMessage().Set(static_cast<oCSceneTestGo&>(*go), &oCSceneTestGo::OnMessage, oCNativeUnion(1));
	run.RemoveLevel(l2);
	std::string names;
	for (oCMessage const& message : messenger.GetMessages())
		names += oTestStr(static_cast<oCGameObject const*>(message.GetObject())->GetGoName()) + " ";
	EXPECT_EQ(names, "a1 a2 c1 ");
	messenger.Clear();
	names.clear();
	for (oCGameObject* go : run.GrabScene().GetGameObjects())
		names += oTestStr(go->GetGoName()) + " ";
	EXPECT_EQ(names, "a1 a2 c1 ");
	names.clear();
	for (oCGameObject* go : run.GrabScene().GetUpdatableGameObjects())
		names += oTestStr(go->GetGoName()) + " ";
	EXPECT_EQ(names, "c1 a1 a2 ");
	for (oCGameObject* go : l2.GetGameObjects())
	{
		EXPECT_EQ(go->GetScene(), nullptr);
		EXPECT_FALSE(go->IsGameRegistered());
		EXPECT_FALSE(go->IsGameStarted());
	}
}

// Objects added to levels already in the scene join the object list one by
// one, so a level's objects may lie apart in it, or together between other
// levels' objects: either way the level leaves whole (lists, name look-ups)
// and the others keep their order.
TEST_F(GameScene, RemovingALevelWhoseObjectsLieApartOrBetweenOthers)
{
	struct oSCase
	{
		char const* name;
		bool removeFirst; // l1 (its objects apart) or l2 (one run between l1's)
		char const* left;
		char const* gone;
	};
	for (oSCase const& c : {oSCase{"apart", true, "b1 b2 ", "a2"}, oSCase{"between", false, "a1 a2 a3 ", "b2"}})
	{
		SCOPED_TRACE(c.name);
		oCGameLevel l1, l2;
		{
			oCSceneRunner run;
			oAddGo(l1, "a1", true);
			oAddGo(l2, "b1", true);
			oAddGo(l2, "b2", true);
			run.AddLevel(l1);
			run.AddLevel(l2);
			run.Start();
			oAddGo(l1, "a2", true);
			oAddGo(l1, "a3", true);
			oCGameScene& scene = run.GrabScene();
			run.RemoveLevel(c.removeFirst ? l1 : l2);
			std::string names;
			for (oCGameObject* go : scene.GetGameObjects())
				names += oTestStr(go->GetGoName()) + " ";
			EXPECT_EQ(names, c.left);
			EXPECT_EQ(scene.FindGameObjectByName(oCTStr<char>(c.gone)), nullptr);
			for (oCGameObject* go : (c.removeFirst ? l1 : l2).GetGameObjects())
			{
				EXPECT_EQ(go->GetScene(), nullptr);
				EXPECT_FALSE(go->IsGameStarted());
			}
			run.RemoveLevel(c.removeFirst ? l2 : l1);
			EXPECT_TRUE(scene.GetGameObjects().IsEmpty());
		}
	}
}

// A level that holds an object twice (nothing forbids adding it again)
// leaves nothing of itself in the scene's lists when it is removed.
TEST_F(GameScene, RemovingALevelHoldingAnObjectTwiceLeavesNothingOfIt)
{
	oCGameLevel l1, l2;
	oCSceneRunner run;
	oAddGo(l1, "a1", true);
	oCSceneTestGo& twice = oAddGo(l2, "b1", true);
	l2.AddGameObject(twice);
	oAddGo(l1, "a2", true);
	run.AddLevel(l1);
	run.AddLevel(l2);
	run.Start();
	ASSERT_EQ(run.GrabScene().GetUpdatableGameObjects().GetLength(), 4u);
	run.RemoveLevel(l2);
	for (oCTVector<oCGameObject*> const* list : {&run.GrabScene().GetGameObjects(), &run.GrabScene().GetUpdatableGameObjects()})
	{
		std::string names;
		for (oCGameObject* go : *list)
			names += oTestStr(go->GetGoName()) + " ";
		EXPECT_EQ(names, "a1 a2 ");
	}
	EXPECT_EQ(twice.GetScene(), nullptr);
	EXPECT_FALSE(twice.IsGameStarted());
	l2.RemoveGameObject(twice); // the level destroys it once
}

// The scene's time: debug pause runs frames with no time unless a single
// step is asked (exactly 1/60 s times the scale); a scale of 0 runs only
// the pre-update scheduler.
TEST_F(GameScene, PauseSingleStepAndTimeScale)
{
	struct oSCase
	{
		char const* reason;
		bool debugPaused;
		bool singleStep;
		float scale;
		float expectedDelta; // the scene's own delta after the frame; -1: the main scheduler does not run
	};
	oSCase const cases[] = {
		{"running: the raw delta times the scale", false, false, 0.5f, 0.05f},
		{"debug-paused: no time, no main step", true, false, 1.0f, -1.0f},
		{"debug-paused single step: 1/60 s", true, true, 1.0f, 1.0f / 60.0f},
		{"debug-paused single step at half speed", true, true, 0.5f, 0.5f / 60.0f},
		{"scale 0: only the pre-update scheduler", false, false, 0.0f, -1.0f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCSceneRunner run;
		run.Start();
		oCSignalScheduleStep pre(0, oCTStrLiteral<char>("pre"));
		int preRuns = 0;
		struct oCCounter
		{
			int* m_pCount;
			void Count(oSTime const&) { ++*m_pCount; }
		} counter{&preRuns};
		pre.m_oSignal.Add(&counter, &oCCounter::Count);
		run.GrabScene().GrabPreUpdateScheduler().AddStep(pre);
		run.GrabScene().SetDebugPaused(c.debugPaused);
		run.GrabScene().SetTimeScale(c.scale);
		oSUpdateOptions options;
		options.m_bSingleStep = c.singleStep;
		run.Step(0.1f, options);
		EXPECT_EQ(preRuns, 1);
		if (c.expectedDelta < 0.0f)
			EXPECT_EQ(run.GrabScene().GetTime().m_fCurrent, 0.0f);
		else
		{
			EXPECT_FLOAT_EQ(run.GrabScene().GetTime().m_fDelta, c.expectedDelta);
			EXPECT_FLOAT_EQ(run.GrabScene().GetTime().m_fCurrent, c.expectedDelta);
		}
		run.GrabScene().GrabPreUpdateScheduler().RemoveStep(pre);
	}
}

TEST_F(GameScene, PauseStopsTheOwnClockAndSignals)
{
	oCSceneRunner run;
	run.Start();
	run.GrabScene().GamePause(true);
	run.Step(0.1f);
	EXPECT_EQ(run.GrabScene().GetTime().m_fCurrent, 0.0f);
	run.GrabScene().GamePause(false);
	run.GrabScene().LostFocusPause(true);
	run.Step(0.1f);
	EXPECT_EQ(run.GrabScene().GetTime().m_fCurrent, 0.0f);
	run.GrabScene().LostFocusPause(false);
	run.Step(0.1f);
	EXPECT_FLOAT_EQ(run.GrabScene().GetTime().m_fCurrent, 0.1f);
}

TEST_F(GameScene, MasterLevelRequests)
{
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	std::vector<std::string> heard;
	struct oCListener
	{
		std::vector<std::string>* m_pHeard;
		void Changing(oCResourceRef const& ref) { m_pHeard->push_back("changing " + oTestStr(ref.GetPath())); }
		void Changed(oCResourceRef const& ref) { m_pHeard->push_back("changed " + oTestStr(ref.GetPath())); }
	} listener{&heard};
	scene.m_oMasterLevelChanging.Add(&listener, &oCListener::Changing);
	scene.m_oMasterLevelChanged.Add(&listener, &oCListener::Changed);
	oCResourceRef const crypt(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Crypt.level.ot"));
	oCResourceRef const town(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot"));
	run.Start();

	// Without any master level the request is dropped.
	scene.AsyncChangeMasterLevel(crypt);
	scene.AsyncChangeMasterLevel(crypt); // the same again while pending: ignored
	run.Step(0.1f);
	EXPECT_EQ(heard, (std::vector<std::string>{"changing Crypt.level.ot"}));
	EXPECT_TRUE(scene.GetPendingMasterLevel().IsEmpty());

	// To the current master: both signals, nothing replaced.
	heard.clear();
	oCResourceRef const masters[1] = {crypt};
	scene.GrabStreamer().SetMasterLevels(oCTBuffer<oCResourceRef const>(masters, 1));
	scene.AsyncChangeMasterLevel(crypt);
	run.Step(0.1f);
	EXPECT_EQ(heard, (std::vector<std::string>{"changing Crypt.level.ot", "changed Crypt.level.ot"}));
	ASSERT_EQ(scene.GetStreamer().GetMasterLevels().GetLength(), 1u);
	EXPECT_TRUE(scene.GetStreamer().GetMasterLevels()[0] == crypt);

	// A pending change waits for a frame with time.
	heard.clear();
	scene.AsyncChangeMasterLevel(town);
	scene.SetTimeScale(0.0f);
	run.Step(0.1f);
	EXPECT_EQ(heard, (std::vector<std::string>{"changing Town.level.ot"}));
	scene.SetTimeScale(1.0f);
	run.Step(0.1f);
	EXPECT_EQ(heard, (std::vector<std::string>{"changing Town.level.ot", "changed Town.level.ot"}));
	scene.m_oMasterLevelChanging.Clear();
	scene.m_oMasterLevelChanged.Clear();
}

TEST_F(GameScene, StreamedLevelContextsAndLookUps)
{
	oCGameLevel alone;
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	oCGameStreamedLevel& town = scene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Town"), oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot")));
	oCGameStreamedLevel& unnamed = scene.GrabStreamer().AddStreamedLevel(oCTStr<char>(), oCResourceRef());
	oCSceneTestGo& door = oAddGo(town.GrabLevel(), "Door");
	oAddGo(unnamed.GrabLevel(), "Door");
	run.AddLevel(town.GrabLevel());
	run.AddLevel(unnamed.GrabLevel());
	EXPECT_EQ(scene._ResolveOtherCtxGo(oCTStrLiteral<char>("Town"), oCTStrLiteral<char>("Door")), &door);
	EXPECT_EQ(scene._ResolveOtherCtxGo(oCTStrLiteral<char>("Nowhere"), oCTStrLiteral<char>("Door")), nullptr);
	EXPECT_EQ(scene.GetOtherCtxGameObjects(oCTStrLiteral<char>("Town")).GetLength(), 1u);
	EXPECT_EQ(scene.FindGameObjectByName(oCTStrLiteral<char>("Door")), &door); // first added wins
	oCTString<char> name;
	EXPECT_TRUE(scene.GetStreamer().TryGetNameFromLevel(town.GetLevel(), name));
	EXPECT_EQ(oTestStr(name), "Town") << "the path up to its first dot";
	name.Clear();
	town.GetLevel().AppendNameFromSceneStreamer(name);
	EXPECT_EQ(oTestStr(name), "Town");
	EXPECT_FALSE(scene.GetStreamer().TryGetShortNameFromLevel(unnamed.GetLevel(), name));
	struct oCLister : oIGoPtrOwnerContextLister
	{
		std::string m_sContexts;
		void AddContext(oCTStr<char> const& context) override { m_sContexts += oTestStr(context) + " "; }
	} lister;
	scene._GetAvaliableContexts(lister);
	EXPECT_EQ(lister.m_sContexts, "Town ");
	// An object's level name outside any scene is empty.
	name.Clear();
	alone.AppendNameFromSceneStreamer(name);
	EXPECT_TRUE(name.IsEmpty());
	run.RemoveLevel(town.GrabLevel());
	run.RemoveLevel(unnamed.GrabLevel());
}

TEST_F(GameScene, ScriptObjectsByName)
{
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	int a = 1, b = 2;
	oIMetaClass const& meta = *oCTypedPtr::MetaClass();
	scene.AddExtScriptObject(oCTStrLiteral<char>("Gate"), oCTypedPtr(&a, meta));
	scene.AddExtScriptObject(oCTStrLiteral<char>("Gate"), oCTypedPtr(&b, meta));
	EXPECT_EQ(scene.FindExtScriptObjectByName(oCTStrLiteral<char>("Gate")).GetTarget(), &a);
	scene.RemoveExtScriptObject(oCTypedPtr(&a, meta));
	EXPECT_EQ(scene.FindExtScriptObjectByName(oCTStrLiteral<char>("Gate")).GetTarget(), &b);
	EXPECT_TRUE(scene.FindExtScriptObjectByName(oCTStrLiteral<char>("Wall")).IsNull());
	scene.RemoveExtScriptObject(oCTypedPtr(&b, meta));
}

// Levels of objects whose hooks are the game object's own: the scene may
// merge its passes over them or leave them out, and nothing may tell. An
// object of another class looks, in the one hook its class replaces, at
// its plain neighbours: the same as when every pass ran in full.
namespace
{
	class oCPlainGo : public oCGameObject
	{
	};

	// "r" registered, "s" started, "u" on the update list, "-" none.
	std::string oStateOf(oCGameObject const& go)
	{
		std::string s;
		if (go.IsGameRegistered())
			s += "r";
		if (go.IsGameStarted())
			s += "s";
		if (oCGameScene const* scene = go.GetScene())
			for (oCGameObject* other : scene->GetUpdatableGameObjects())
				if (other == &go)
					s += "u";
		return s.empty() ? "-" : s;
	}

	// Watched objects, looked at in the order given.
	std::vector<oCGameObject const*>& oWatched()
	{
		static std::vector<oCGameObject const*> s_apWatched;
		return s_apWatched;
	}

	void oLook(char const* hook)
	{
		std::string line = hook;
		for (oCGameObject const* go : oWatched())
			line += " " + oTestStr(go->GetGoName()) + ":" + oStateOf(*go);
		oCSceneTrace::Add(line);
	}

	// Each replaces one hook of the game object, looks, then runs it.
	class oCRegisterWatchGo : public oCGameObject
	{
	public:
		void OnGameRegister() override
		{
			oCGameObject::OnGameRegister();
			oLook("register");
		}
	};
	class oCPostWatchGo : public oCGameObject
	{
	public:
		void OnPostGameRegister() override
		{
			oLook("post");
			oCGameObject::OnPostGameRegister();
		}
	};
	class oCStartWatchGo : public oCGameObject
	{
	public:
		void GameStart() override
		{
			oLook("start");
			oCGameObject::GameStart();
		}
	};
	class oCStopWatchGo : public oCGameObject
	{
	public:
		void GameStop() override
		{
			oLook("stop");
			oCGameObject::GameStop();
		}
	};
	class oCUnregisterWatchGo : public oCGameObject
	{
	public:
		void OnGameUnregister() override
		{
			oLook("unregister");
			oCGameObject::OnGameUnregister();
		}
	};
	// Replaces what the start and stop hooks ask, not the hooks.
	class oCVisibilityWatchGo : public oCGameObject
	{
	public:
		void SetVisible(bool visible) override
		{
			oLook(visible ? "show" : "hide");
			oCGameObject::SetVisible(visible);
		}
	};

	// A component that looks in its post-registration and unregistration.
	class oCWatchCpt : public oCGoComponent
	{
	public:
		void OnPostGameRegister() override
		{
			oLook("cpt post");
			oCGoComponent::OnPostGameRegister();
		}
		void OnGameUnregister() override
		{
			oLook("cpt unregister");
			oCGoComponent::OnGameUnregister();
		}
	};

	class oCWatchSubAtom : public oIGameLeaf
	{
	public:
		void OnPostGameRegister() override
		{
			oLook("sub post");
			oIGameLeaf::OnPostGameRegister();
		}
		void GameStop() override
		{
			oLook("sub stop");
			oIGameLeaf::GameStop();
		}
	};

	template <class T>
	oCGameObject* oMake()
	{
		return oNew<T>();
	}

	template <class T>
	T& oAddPlain(oCGameLevel& level, char const* name, bool updatable)
	{
		T* go = oNew<T>();
		go->SetGoName(oCTStr<char>(name));
		go->SetGameUpdatable(updatable);
		level.AddGameObject(*go);
		return *go;
	}

	struct GameScenePlain : GameScene
	{
		void TearDown() override
		{
			oWatched().clear();
			GameScene::TearDown();
		}
		std::string Names(oCTVector<oCGameObject*> const& list)
		{
			std::string names;
			for (oCGameObject* go : list)
				names += oTestStr(go->GetGoName()) + " ";
			return names;
		}
	};
} // namespace

TEST_F(GameScenePlain, PlainLevelsJoinAndLeaveARunningSceneAsAnyLevel)
{
	oCGameLevel other, level;
	oCSceneRunner run;
	oAddPlain<oCPlainGo>(other, "o1", true);
	oAddPlain<oCPlainGo>(other, "o2", false);
	oCPlainGo& hidden = oAddPlain<oCPlainGo>(level, "p1", true);
	hidden.SetVisibleOnStart(false);
	oAddPlain<oCPlainGo>(level, "p2", false);
	oAddPlain<oCPlainGo>(level, "p3", true);
	run.AddLevel(other);
	oCGameScene& scene = run.GrabScene();
	// Before the start a plain level leaves on one visit as well.
	run.AddLevel(level);
	EXPECT_EQ(Names(scene.GetGameObjects()), "o1 o2 p1 p2 p3 ");
	EXPECT_EQ(scene.FindGameObjectByName(oCTStr<char>("p3")), level.GetGameObjects()[2]);
	run.RemoveLevel(level);
	EXPECT_EQ(Names(scene.GetGameObjects()), "o1 o2 ");
	EXPECT_EQ(scene.FindGameObjectByName(oCTStr<char>("p3")), nullptr);
	for (oCGameObject* go : level.GetGameObjects())
	{
		EXPECT_EQ(oStateOf(*go), "-");
		EXPECT_EQ(go->GetScene(), nullptr);
		EXPECT_FALSE(go->GetSyncParentPtr().IsResolutionWanted());
	}
	run.Start();
	for (int round = 0; round < 2; ++round)
	{
		SCOPED_TRACE(round);
		run.AddLevel(level);
		EXPECT_EQ(Names(scene.GetGameObjects()), "o1 o2 p1 p2 p3 ");
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), "o1 p1 p3 ");
		EXPECT_EQ(scene.FindGameObjectByName(oCTStr<char>("p2")), level.GetGameObjects()[1]);
		for (oCGameObject* go : level.GetGameObjects())
		{
			EXPECT_EQ(oStateOf(*go), go->IsGameUpdatable() ? "rsu" : "rs");
			EXPECT_EQ(go->GetScene(), &scene);
			EXPECT_TRUE(go->GetSyncParentPtr().IsResolutionWanted());
		}
		EXPECT_FALSE(hidden.IsVisible());
		run.RemoveLevel(level);
		EXPECT_EQ(Names(scene.GetGameObjects()), "o1 o2 ");
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), "o1 ");
		EXPECT_EQ(scene.FindGameObjectByName(oCTStr<char>("p2")), nullptr);
		for (oCGameObject* go : level.GetGameObjects())
		{
			EXPECT_EQ(oStateOf(*go), "-");
			EXPECT_EQ(go->GetScene(), nullptr);
			EXPECT_FALSE(go->GetSyncParentPtr().IsResolutionWanted());
		}
		EXPECT_TRUE(hidden.IsVisible());
	}
}

// The watching object's class replaces one hook; its plain neighbours p1
// (before it) and p3 (after it) are updatable.
TEST_F(GameScenePlain, AReplacedHookSeesItsNeighboursAsInFullPasses)
{
	struct oSCase
	{
		char const* name;
		oCGameObject* (*make)();
		bool inOther; // the watcher in the level already there
		char const* trace;
	};
	oSCase const cases[] = {
		{"register", &oMake<oCRegisterWatchGo>, false, "register p1:r p3:-\n"},
		{"post", &oMake<oCPostWatchGo>, false, "post p1:r p3:r\n"},
		{"post in the other level", &oMake<oCPostWatchGo>, true, "post p1:r p3:r\n"},
		{"start", &oMake<oCStartWatchGo>, false, "start p1:rsu p3:r\n"},
		{"stop", &oMake<oCStopWatchGo>, false, "stop p1:r p3:rs\n"},
		{"unregister", &oMake<oCUnregisterWatchGo>, false, "unregister p1:- p3:r\n"},
		{"visibility", &oMake<oCVisibilityWatchGo>, false, "hide p1:rsu p3:r\nshow p1:r p3:rs\n"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.name);
		oCGameLevel other, level;
		oCSceneRunner run;
		oAddPlain<oCPlainGo>(other, "o1", true);
		oCPlainGo& p1 = oAddPlain<oCPlainGo>(level, "p1", true);
		oCGameObject* watcher = c.make();
		watcher->SetGoName(oCTStr<char>("w"));
		// Hidden on start: the start and stop hooks change its visibility.
		watcher->SetVisibleOnStart(false);
		(c.inOther ? other : level).AddGameObject(*watcher);
		oCPlainGo& p3 = oAddPlain<oCPlainGo>(level, "p3", true);
		run.AddLevel(other);
		run.Start();
		oWatched() = {&p1, &p3};
		oCSceneTrace::Clear();
		run.AddLevel(level);
		run.RemoveLevel(level);
		oWatched().clear();
		EXPECT_EQ(oCSceneTrace::Text(), c.trace);
	}
}

// What lets the scene leave hooks out may change while a level is in it:
// a component or a sub-atom joins a plain object, or a sync-parent pointer
// handed out earlier gets a name. The scene hears of it (or never counted
// on the object) and runs every hook again.
TEST_F(GameScenePlain, ChangesToPlainObjectsInTheSceneAreHeard)
{
	oCGameLevel other, pinned, level, later, third, empty;
	oCSceneRunner run;
	oCPlainGo& x = oAddPlain<oCPlainGo>(pinned, "x", false);
	oCPlainGo& p1 = oAddPlain<oCPlainGo>(level, "p1", true);
	oCPlainGo& y = oAddPlain<oCPlainGo>(level, "y", false);
	oCPlainGo& p3 = oAddPlain<oCPlainGo>(level, "p3", true);
	oCPlainGo& target = oAddPlain<oCPlainGo>(later, "t", false);
	oCPlainGo& q1 = oAddPlain<oCPlainGo>(third, "q1", true);
	oCPlainGo& q2 = oAddPlain<oCPlainGo>(third, "q2", false);
	oCPlainGo& q3 = oAddPlain<oCPlainGo>(third, "q3", true);
	oAddPlain<oCPlainGo>(other, "o1", true);
	// Handed out before its level joins; named through the kept reference
	// once the level is in, without the object knowing.
	oCTGoPtr<oCGameObject>& kept = x.GrabSyncParentPtr();
	run.AddLevel(other);
	run.Start();
	run.AddLevel(pinned);
	run.AddLevel(level);
	run.AddLevel(third);
	oCWatchCpt cpt;
	y.AddExistingComponent(cpt, oCTStr<char>("watch"));
	oCWatchSubAtom sub;
	q2.AddSubAtom(sub);
	// Another level's post-registration visits them all and learns them
	// again; then x's pointer is named.
	run.AddLevel(empty);
	kept.SetTargetName(oCTStr<char>("scene:t"));
	oWatched() = {&p1, &p3, &q1, &q3};
	oCSceneTrace::Clear();
	// Post-registration of every level: x's pointer finds the new object,
	// y's component and q2's sub-atom are told.
	run.AddLevel(later);
	EXPECT_EQ(x.GetSyncParentPtr().GetResolved(), &target);
	EXPECT_EQ(x.GetSyncParent(), &target);
	EXPECT_EQ(oCSceneTrace::Text(), "sub post p1:rsu p3:rsu q1:rsu q3:rsu\ncpt post p1:rsu p3:rsu q1:rsu q3:rsu\n");
	oCSceneTrace::Clear();
	// Every object of a level stopped before any unregistration.
	run.RemoveLevel(level);
	run.RemoveLevel(third);
	EXPECT_EQ(oCSceneTrace::Text(), "cpt unregister p1:- p3:r q1:rsu q3:rsu\nsub stop p1:- p3:- q1:r q3:rs\n");
	run.RemoveLevel(pinned);
	EXPECT_EQ(x.GetSyncParent(), nullptr);
	y.RemoveComponent(cpt);
	q2.RemoveSubAtom(sub);
}

// A level out of the scene keeps what the scene learnt of its objects for
// its next joining, until one of its objects or its list changes.
TEST_F(GameScenePlain, ChangesToAPlainLevelOutOfTheSceneAreHeard)
{
	oCGameLevel other, level;
	oCSceneRunner run;
	oCPlainGo& p1 = oAddPlain<oCPlainGo>(level, "p1", true);
	oCPlainGo& y = oAddPlain<oCPlainGo>(level, "y", false);
	oCPlainGo& p3 = oAddPlain<oCPlainGo>(level, "p3", true);
	oAddPlain<oCPlainGo>(other, "o1", true);
	run.AddLevel(other);
	run.Start();
	run.AddLevel(level);
	run.RemoveLevel(level);
	oCWatchCpt cpt;
	y.AddExistingComponent(cpt, oCTStr<char>("watch"));
	oWatched() = {&p1, &p3};
	oCSceneTrace::Clear();
	run.AddLevel(level);
	run.RemoveLevel(level);
	EXPECT_EQ(oCSceneTrace::Text(), "cpt post p1:r p3:r\ncpt unregister p1:- p3:r\n");
	y.RemoveComponent(cpt);
	run.AddLevel(level);
	run.RemoveLevel(level);
	// An object joins the level while it is out.
	oAddPlain<oCPostWatchGo>(level, "w", false);
	oCSceneTrace::Clear();
	run.AddLevel(level);
	EXPECT_EQ(oCSceneTrace::Text(), "post p1:r p3:r\n");
	EXPECT_EQ(oStateOf(p1), "rsu");
}

// The scene's shortcuts of the hooks (_PlainRegister...) leave an object as
// its virtual hooks do, at every step and in a second round, whether the
// object is plain or not: two objects built alike, one driven by each.
namespace
{
	std::string oHookStateOf(oCGameObject const& go)
	{
		std::string s;
		s += go.IsGameRegistered() ? "r" : "-";
		s += go.IsGameStarted() ? "s" : "-";
		s += go.IsVisible() ? "v" : "-";
		s += go.IsVisibleInEdition() ? "e" : "-";
		s += go.GetSyncParentPtr().IsResolutionWanted() ? "w" : "-";
		s += go.GetSyncParent() ? "p" : "-";
		oIMetaType const* const type = go.GetSyncParentPtr().GetTargetType();
		s += " type " + (type ? oTestStr(type->GetName()) : std::string("none"));
		s += " fields " + std::to_string(go.GetSyncFieldInfos().GetLength());
		s += " components " + std::to_string(go.GetComponents().GetLength());
		return s;
	}

	struct oSPlainHookCase
	{
		char const* m_szName;
		oCGameObject* (*m_pMake)();
		void (*m_pSetUp)(oCGameObject& go, oCGameObject& parent);
		bool m_bPlain; // every hook takes the shortcut (after a narrowing first registration)
	};
} // namespace

TEST_F(GameScenePlain, ThePlainHooksLeaveAnObjectAsItsOwnHooks)
{
	static oCWatchSubAtom s_aSubs[2];
	static int s_iSub = 0;
	s_iSub = 0;
	oSPlainHookCase const cases[] = {
		{"plain", &oMake<oCPlainGo>, [](oCGameObject&, oCGameObject&) {}, true},
		// The first registration narrows the pointer's type.
		{"reflected class", &oMake<oCEngineTestOtherGo>, [](oCGameObject&, oCGameObject&) {}, true},
		{"hidden on start", &oMake<oCPlainGo>, [](oCGameObject& go, oCGameObject&) { go.SetVisibleOnStart(false); }, true},
		{"hidden in edition", &oMake<oCPlainGo>, [](oCGameObject& go, oCGameObject&) { go.SetVisibleInEdition(false); }, true},
		{"hidden", &oMake<oCPlainGo>, [](oCGameObject& go, oCGameObject&) { go.SetVisible(false); }, true},
		// Registration lists the synchronised fields.
		{"sync enabled", &oMake<oCEngineTestOtherGo>, [](oCGameObject& go, oCGameObject&) { go.SetSyncEnabled(true); }, true},
		// Unregistration lets a parent set from outside go.
		{"sync parent", &oMake<oCPlainGo>, [](oCGameObject& go, oCGameObject& parent) { go.SetSyncParent(parent); }, true},
		{"component", &oMake<oCPlainGo>,
			[](oCGameObject& go, oCGameObject&) { go._AddOwnedComponent(*oNew<oCEngineTestComponent>(), oCTStr<char>("c")); }, false},
		{"sub-atom", &oMake<oCPlainGo>, [](oCGameObject& go, oCGameObject&) { go.AddSubAtom(s_aSubs[s_iSub++]); }, false},
		{"watching class", &oMake<oCStartWatchGo>, [](oCGameObject&, oCGameObject&) {}, false},
	};
	for (oSPlainHookCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oCGameLevel level;
		oCGameObject& parent = oAddPlain<oCPlainGo>(level, "parent", false);
		oCGameObject* const plain = c.m_pMake();
		oCGameObject* const own = c.m_pMake();
		for (oCGameObject* go : {plain, own})
		{
			go->SetGameUpdatable(true);
			c.m_pSetUp(*go, parent);
			level.AddGameObject(*go);
		}
		EXPECT_EQ(plain->_GetScenePlain() == oIGameObject::c_uPlainAll, c.m_bPlain);
		EXPECT_TRUE(plain->_IsPlainUpdatable());
		EXPECT_EQ(plain->_IsPlainUpdatable(), own->IsGameUpdatable());
		for (int round = 0; round < 2; ++round)
		{
			SCOPED_TRACE(round);
			plain->_PlainRegister();
			own->_GameRegister();
			EXPECT_EQ(oHookStateOf(*plain), oHookStateOf(*own));
			plain->_PlainStart();
			own->_GameStart();
			EXPECT_EQ(oHookStateOf(*plain), oHookStateOf(*own));
			// Changed while running: the stop puts it back.
			for (oCGameObject* go : {plain, own})
				go->SetVisibleInEdition(!go->IsVisibleInEdition());
			plain->_PlainStop();
			own->_GameStop();
			EXPECT_EQ(oHookStateOf(*plain), oHookStateOf(*own));
			plain->_PlainUnregister();
			own->_GameUnregister();
			EXPECT_EQ(oHookStateOf(*plain), oHookStateOf(*own));
			if (std::string(c.m_szName) == "sync parent")
			{
				// Set again for the next round, as the first was let go.
				plain->SetSyncParent(parent);
				own->SetSyncParent(parent);
			}
		}
		for (oCGameObject* go : {plain, own})
			go->RemoveAllSubAtoms();
		EXPECT_EQ(plain->GetSyncParentPtr().GetTargetType(), own->GetSyncParentPtr().GetTargetType());
	}
}

// A plain level leaves the update list in its merged leaving as when its
// objects are looked for one by one, whatever happened since it joined:
// other levels came or went, the scene stopped and started, one of its
// objects was stopped or started again, or the leaving runs inside the
// update pass.
namespace
{
	// Removes a level from inside the update pass.
	class oCLevelRemoverGo : public oCGameObject
	{
	public:
		void GameUpdate(oSTime const& time) override
		{
			if (m_pRun && m_pLevel)
				m_pRun->RemoveLevel(*std::exchange(m_pLevel, nullptr));
			oCGameObject::GameUpdate(time);
		}
		oCSceneRunner* m_pRun = nullptr;
		oCGameLevel* m_pLevel = nullptr;
	};

	class oCCountingGo : public oCGameObject
	{
	public:
		void GameUpdate(oSTime const& time) override
		{
			++m_iUpdates;
			oCGameObject::GameUpdate(time);
		}
		int m_iUpdates = 0;
	};

	// One object of a level stopped or started through the scene's buffer passes.
	void StopOne(oCSceneRunner& run, oCGameObject* object)
	{
		oCGameObject* const one[1] = {object};
		run.GrabScene()._GameStopGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
	}
	void StartOne(oCSceneRunner& run, oCGameObject* object)
	{
		oCGameObject* const one[1] = {object};
		run.GrabScene()._GameStartGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
	}

	struct oSRunCase
	{
		char const* m_szName;
		// Between the joining of b (after a) and its leaving.
		void (*m_pBetween)(oCSceneRunner& run, oCGameLevel& a, oCGameLevel& b, oCGameLevel& c);
		char const* m_szUpdatable; // after b left
	};
} // namespace

TEST_F(GameScenePlain, APlainLevelLeavesTheUpdateListAsAnyLevel)
{
	oSRunCase const cases[] = {
		{"nothing", [](oCSceneRunner&, oCGameLevel&, oCGameLevel&, oCGameLevel&) {}, "r a1 a3 "},
		// The run moves down the list.
		{"a level before it leaves", [](oCSceneRunner& run, oCGameLevel& a, oCGameLevel&, oCGameLevel&) { run.RemoveLevel(a); }, "r "},
		// Others join after it.
		{"a level after it", [](oCSceneRunner& run, oCGameLevel&, oCGameLevel&, oCGameLevel& c) { run.AddLevel(c); }, "r a1 a3 c1 "},
		// Every level starts again, newest first: b's objects before a's.
		{"stop and start",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel&, oCGameLevel&) {
				run.GrabScene().GameStop();
				run.GrabScene().GameStart();
			},
			"a1 a3 r "},
		// The run is one shorter, another level's object after it.
		{"an object stopped",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel& c) {
				run.AddLevel(c);
				StopOne(run, b.GetGameObjects()[0]);
			},
			"r a1 a3 c1 "},
		// b1 leaves the run and comes back at the end.
		{"an object stopped and started",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel&) {
				StopOne(run, b.GetGameObjects()[0]);
				StartOne(run, b.GetGameObjects()[0]);
			},
			"r a1 a3 "},
		// The list holds b1 a second time, after the run and another
		// level's object: that last occurrence leaves, the run's stays.
		{"an object started again",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel& c) {
				run.AddLevel(c);
				StartOne(run, b.GetGameObjects()[0]);
			},
			"r a1 a3 b1 c1 "},
		// b1 comes back right before another level's object: the place
		// b1 began its run at now starts b1 c1, of which c1 stays.
		{"an object stopped and started, a level after it",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel& c) {
				StopOne(run, b.GetGameObjects()[0]);
				StartOne(run, b.GetGameObjects()[0]);
				run.AddLevel(c);
			},
			"r a1 a3 c1 "},
		// The run is one shorter at its end, another level's object right
		// after it: from its first object on, as long as it was, it would
		// end with c1.
		{"the run's last object stopped, a level after it",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel& c) {
				run.AddLevel(c);
				StopOne(run, b.GetGameObjects()[2]);
			},
			"r a1 a3 c1 "},
		// The flag is read as an object starts: its entry stays until it
		// leaves.
		{"an object no longer updatable",
			[](oCSceneRunner&, oCGameLevel&, oCGameLevel& b, oCGameLevel&) { b.GetGameObjects()[0]->SetGameUpdatable(false); },
			"r a1 a3 "},
		// The level starts again with b1 b2 updatable: a run as long as the
		// first, from the same object, of other objects.
		{"other objects updatable, the scene restarted",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel& b, oCGameLevel&) {
				b.GetGameObjects()[1]->SetGameUpdatable(true);
				b.GetGameObjects()[2]->SetGameUpdatable(false);
				run.GrabScene().GameStop();
				run.GrabScene().GameStart();
			},
			"a1 a3 r "},
		// From inside the update pass: holes, closed after it (c1 is
		// updated once).
		{"during the update",
			[](oCSceneRunner& run, oCGameLevel&, oCGameLevel&, oCGameLevel& c) {
				run.AddLevel(c);
				run.Step(0.1f);
			},
			"r a1 a3 c1 "},
	};
	for (oSRunCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oCGameLevel first, a, b, later;
		oCSceneRunner run;
		oCLevelRemoverGo& remover = oAddPlain<oCLevelRemoverGo>(first, "r", true);
		oAddPlain<oCPlainGo>(a, "a1", true);
		oAddPlain<oCPlainGo>(a, "a2", false);
		oAddPlain<oCPlainGo>(a, "a3", true);
		oAddPlain<oCPlainGo>(b, "b1", true);
		oAddPlain<oCPlainGo>(b, "b2", false);
		oAddPlain<oCPlainGo>(b, "b3", true);
		oCCountingGo& counted = oAddPlain<oCCountingGo>(later, "c1", true);
		run.AddLevel(first);
		run.Start();
		run.AddLevel(a);
		run.AddLevel(b);
		oCGameScene& scene = run.GrabScene();
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), "r a1 a3 b1 b3 ");
		bool const inUpdate = std::string(c.m_szName) == "during the update";
		if (inUpdate)
		{
			remover.m_pRun = &run;
			remover.m_pLevel = &b;
		}
		c.m_pBetween(run, a, b, later);
		if (!inUpdate)
			run.RemoveLevel(b);
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), c.m_szUpdatable);
		EXPECT_EQ(counted.m_iUpdates, inUpdate ? 1 : 0);
		for (oCGameObject* go : b.GetGameObjects())
		{
			EXPECT_EQ(oStateOf(*go), "-");
			EXPECT_EQ(go->_GrabLeavingUpdate(), 0u);
		}
		// The level joins and leaves again as the first time.
		run.AddLevel(b);
		run.RemoveLevel(b);
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), c.m_szUpdatable);
	}
}

// A plain level holding an object twice joins a running scene with it twice
// in the update list, and leaves nothing of itself there, the first time
// and once the scene knows the level.
TEST_F(GameScenePlain, APlainLevelHoldingAnObjectTwiceLeavesTheUpdateListWhole)
{
	oCGameLevel first, level;
	oCSceneRunner run;
	oAddPlain<oCPlainGo>(first, "r", true);
	oCPlainGo& twice = oAddPlain<oCPlainGo>(level, "b1", true);
	oAddPlain<oCPlainGo>(level, "b2", true);
	level.AddGameObject(twice);
	run.AddLevel(first);
	run.Start();
	oCGameScene& scene = run.GrabScene();
	for (int round = 0; round < 2; ++round)
	{
		SCOPED_TRACE(round);
		run.AddLevel(level);
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), "r b1 b2 b1 ");
		run.RemoveLevel(level);
		EXPECT_EQ(Names(scene.GetUpdatableGameObjects()), "r ");
		EXPECT_EQ(Names(scene.GetGameObjects()), "r ");
		for (oCGameObject* go : level.GetGameObjects())
		{
			EXPECT_EQ(oStateOf(*go), "-");
			EXPECT_EQ(go->_GrabLeavingUpdate(), 0u);
		}
	}
	level.RemoveGameObject(twice); // the level destroys it once
}
