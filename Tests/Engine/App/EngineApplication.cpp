/*
 * Takes the engine application through start, frames and stop, and checks what it creates, in
 * which order, and that it takes everything down again. The test engine, its stub modules, the
 * test game and the hooks below write to one shared trace, which a test clears before it starts
 * and compares or searches at the end. Further tests hand in a ready game, name an unknown game
 * class and let graphics fail, where the stop must still work. The last one checks the choice of
 * the game class without an application.
 */
#include "EngineTestGame.h"
#include "EngineTestSupport.h"

#include "Engine/App/oEngineApplication.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oGfxView.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"

#include <algorithm>

namespace
{
	// Test hooks just below the application's own (9500, 1751, 600), so the
	// trace shows when each of those has run.
	void oEngineAppTestHook9499(bool start)
	{
		oCTString<char> name;
		// The name in the trace shows that the application's own function at 9500 has already set
		// the config file when this hook starts.
		oPlatform::GetConfigFileName(name);
		oTestEngineTraceAdd(start ? std::string("hook 9499 ") + name.GetPtr() : std::string("hook 9499 false"));
	}
	void oEngineAppTestHook1750(bool start) { oTestEngineTraceAdd(start ? "hook 1750" : "hook 1750 false"); }
	void oEngineAppTestHook599(bool start) { oTestEngineTraceAdd(start ? "hook 599" : "hook 599 false"); }
	// Higher numbers start first and stop last: 9499, 1750, 599 on the way up, then 599, 1750,
	// 9499 on the way down.
	oCGlobalFunction s_oEngineAppTestHook9499(oEngineAppTestHook9499, oStartup::c_uConfigFile - 1, nullptr);
	oCGlobalFunction s_oEngineAppTestHook1750(oEngineAppTestHook1750, oStartup::c_uFlagManagers, nullptr);
	oCGlobalFunction s_oEngineAppTestHook599(oEngineAppTestHook599, oStartup::c_uApplication - 1, nullptr);

	// Returns copies of the names, so the list can still be compared after the modules are gone.
	std::vector<std::string> oEngineAppModuleNames(oIEngine const& engine)
	{
		std::vector<std::string> names;
		for (oIEngineModule* module : engine.GetModules())
			names.push_back(module->GetName().GetPtr());
		return names;
	}

	// The application with its command line pointing the resource root at a
	// folder of the test.
	struct oCEngineAppTestRun
	{
		// The engine is taken by reference and must outlive the run. The command line is built
		// here, so it is in place before a test calls Initialize.
		oCEngineAppTestRun(oIEngine& engine, unsigned gameId, unsigned rootId, std::string const& folder)
			: m_sOrd("-ord=" + folder), m_oApp(engine, gameId, rootId, oCTStrLiteral<char>("TarnResources/"))
		{
			char const* argv[] = {"TestEngine", m_sOrd.c_str()};
			m_oApp.GrabCommandLine().Build(2, argv);
		}
		// Declared before the application, so it is constructed first and destroyed last; the
		// argument text lasts as long as the application does.
		std::string m_sOrd;
		oCEngineApplication m_oApp;
	};
}

void EngineAppTestStartAndStopTrace()
{
	std::string const folder = oTestEngineFolder("AppTrace");
	// Written before Initialize: the first hook is expected to report this very path.
	oTestEngineWriteFile(folder + "EngineSettings.ini", "[Render]\nMaxFps = 0\n");
	oTestEngineTrace().clear();
	oCTestEngine engine;
	engine.m_bStubModules = true;
	std::vector<std::string> modulesAtStart;
	{
		// The run sits in a block of its own, so anything recorded while the application is
		// destroyed is in the trace before it is compared. Both ids are 0, which leaves the game
		// class and the root state to be chosen.
		oCEngineAppTestRun run(engine, 0, 0, folder);
		oCEngineApplication& app = run.m_oApp;
		EXPECT_TRUE(app.IsKind(2) && app.IsKind(1) && app.IsKind(0));
		app.Initialize();
		// Read between start and stop, since Terminate empties the engine's module list.
		modulesAtStart = oEngineAppModuleNames(engine);
		ASSERT_NE(engine.GetMainRenderWindow(), nullptr);
		ASSERT_NE(engine.GetMainRenderWindow()->GetGfxView(), nullptr);
		oCRenderPipeline& pipeline = engine.GetMainRenderWindow()->GetGfxView()->GrabPipeline();
		// The game's base pipeline: one view layer, an output, already ordered.
		ASSERT_EQ(pipeline.GetLayers().GetLength(), 1u);
		oIRenderLayer* scene = pipeline.GetLayers()[0];
		EXPECT_EQ(std::string(scene->GetName().GetPtr()), "scene");
		EXPECT_TRUE(scene->IsViewRenderLayer() && scene->IsOutput());
		// The layers are already ordered although no frame has been rendered yet.
		EXPECT_EQ(pipeline.GetOrderedLayers().GetFirst(), scene);
		std::vector<std::string> passes;
		for (oCRenderPass* pass : static_cast<oCViewRenderLayer*>(scene)->GetPasses())
			passes.push_back(pass->GetName().GetPtr());
		EXPECT_EQ(passes, (std::vector<std::string>{"Opaque", "Transparent", "Additive"}));
		ASSERT_NE(app.GetGame(), nullptr);
		EXPECT_EQ(app.GetGame()->GetMetaClass(), oCTRegisterClass<oCEngineTestGame>::MetaClass()) << "the one creatable game class";
		ASSERT_EQ(app.GetGame()->GetStateStack().GetCount(), 1u);
		EXPECT_EQ(app.GetGame()->GetStateStack().GetTop()->GetMetaClass(), oCTRegisterClass<oCEngineTestRootGs>::MetaClass())
			<< "root state id 0: the game's first state";
		EXPECT_TRUE(app.GetGame()->GetStateStack().GetTop()->HasFocus(false));
		EXPECT_FALSE(app.MustTerminate());
		// Run returns after a frame, and with the root state still on the stack the application
		// goes on.
		app.Run();
		EXPECT_FALSE(app.MustTerminate());
		// The root pops in the next frame: an empty stack ends the run.
		app.GetGame()->GetStateStack().GetTop()->AskPopThisStateRec();
		app.Run();
		EXPECT_TRUE(app.MustTerminate());
		EXPECT_FALSE(app.GetGame()->IsRunning());
		app.Terminate();
		// The engine object outlives the run, so it can be asked whether Terminate has left a
		// module, a window or the UI manager behind.
		EXPECT_EQ(app.GetGame(), nullptr);
		EXPECT_EQ(engine.GetModules().GetLength(), 0u);
		EXPECT_EQ(engine.GetMainRenderWindow(), nullptr);
		EXPECT_EQ(engine.GetUIWindowMgr(), nullptr);
	}
	std::vector<std::string> const expectedModules = {"render", "physics", "2d render", "audio", "input"};
	EXPECT_EQ(modulesAtStart, expectedModules);

	// The render module is missing here because it initializes later, within InitializeGraphics.
	std::vector<std::string> const order = {"physics", "2d render", "audio", "input"};
	std::vector<std::string> expected = {"hook 9499 " + folder + "EngineSettings.ini", "game created", "hook 1750",
		"game PreModuleInitialization", "step RegisterPlatformSpecificModules", "RegisterPlatformSpecificModules",
		"step InitializeGlobalResourceRefs", "step OpenConfigFile", "step InitLibraryManager", "step CopyModuleList", "step CookedVariants",
		"step PreInitializeModules", "step InitializeModules"};
	for (std::string const& m : order)
	{
		// Each module hears of the config file right after its own start, before the next one
		// starts: physics.InitializeModule, physics.ConfigFileModified, 2d render.InitializeModule
		// and so on.
		expected.push_back(m + ".InitializeModule");
		expected.push_back(m + ".ConfigFileModified");
	}
	for (char const* e : {"step EngineKeys", "step Watermarks", "step OnInitializeMain", "OnInitializeMain", "step ScanArchives",
			 "step CreateUIWindowMgr", "step InitializeGraphics", "OnInitializeGraphics", "render.InitializeModule", "game SetupRenderPipeline 0",
			 "step LoadModuleResources"})
		expected.push_back(e);
	// By now graphics are up, so the render module takes part, and first.
	for (std::string const& m : expectedModules)
		expected.push_back(m + ".LoadModuleResources");
	// The hook at 599 comes before "game Start": the game starts only once the start functions
	// have run, after the modules have loaded their resources.
	for (char const* e : {"step LoadFonts", "step OnPostInitialize", "OnPostInitialize", "step NotifyProcessEnd", "game PostModuleInitialization",
			 "hook 599", "game Start", "root entered", "root exited", "game Stop", "hook 599 false", "step OnPreShutDown", "OnPreShutDown",
			 "step TerminateGlobalResourceRefs", "step LeaveConfigSignal", "step OnShutDownMain", "OnShutDownMain", "step FreeModuleResources"})
		expected.push_back(e);
	// Resources are freed in the reverse of the loading order: input, audio, 2d render, physics,
	// render.
	for (auto m = expectedModules.rbegin(); m != expectedModules.rend(); ++m)
		expected.push_back(*m + ".FreeModuleResources");
	for (char const* e : {"step RemoveSecondaryWindows", "step ClearMainDesktop", "step FreeUIResources", "step ShutDownLibraryManager",
			 "step ShutDownGraphics", "OnShutDownGraphics", "_RemoveRenderWindow", "2d render.ClearCache",
			 "step DestroyUIWindowMgr", "step TerminateModules"})
		expected.push_back(e);
	// Reversed again, and after ShutDownGraphics: the modules terminate when the render window has
	// already been removed.
	for (auto m = expectedModules.rbegin(); m != expectedModules.rend(); ++m)
		expected.push_back(*m + ".TerminateModule");
	// The game was created between the hooks at 9499 and 1750, and it is destroyed between the
	// same two on the way down, long after its modules.
	for (char const* e : {"step ShutDownArchiveManager", "step UnregisterModules", "step UnregisterPlatformSpecificModules",
			 "UnregisterPlatformSpecificModules", "step ForgetConfigFile", "hook 1750 false", "game destroyed", "hook 9499 false"})
		expected.push_back(e);
	std::vector<std::string> const& trace = oTestEngineTrace();
	// A wrong length does not end the test, and the loop stops at the shorter list, so the first
	// differing entry shows where the order broke.
	EXPECT_EQ(trace.size(), expected.size());
	for (size_t i = 0; i < trace.size() && i < expected.size(); ++i)
		EXPECT_EQ(trace[i], expected[i]) << "at " << i;
}

TEST(EngineApplication, StartAndStopTrace) { oTEST_ENGINE_ISOLATED(EngineAppTestStartAndStopTrace); }

void EngineAppTestHandedInGame()
{
	oTestEngineTrace().clear();
	oEngineTestGameCounts() = oSEngineTestGameCounts();
	oCTestEngine engine;
	// Declared outside the block, so the game outlives the application that borrows it.
	oCEngineTestHandedInGame game;
	{
		oCEngineApplication app(engine, game);
		// The constructor was given no folder, so this one comes from the game.
		EXPECT_EQ(std::string(app.GetResourceFolder().GetPtr()), "HandedResources/");
		EXPECT_EQ(app.GetGameClassId(), 1u);
		EXPECT_EQ(app.GetGame(), &game);
		std::string const folder = oTestEngineFolder("AppHanded");
		std::string const ord = "-ord=" + folder;
		char const* argv[] = {"TestEngine", ord.c_str()};
		app.GrabCommandLine().Build(2, argv);
		app.Initialize();
		// Initialize must keep the game it was given and not put one of its own in its place.
		EXPECT_EQ(app.GetGame(), &game);
		EXPECT_EQ(oEngineTestGameCounts().m_iCreated, 0) << "a handed-in game: none created";
		EXPECT_TRUE(game.IsRunning());
		// The base game's first state is abstract: no root state.
		EXPECT_EQ(app.GetRootState(), nullptr);
		// With no root state the stack is empty from the start, so the first frame already ends
		// the run.
		app.Run();
		EXPECT_TRUE(app.MustTerminate()) << "an empty stack ends the run";
		app.Terminate();
		EXPECT_EQ(app.GetGame(), &game) << "nor destroyed";
		EXPECT_EQ(oEngineTestGameCounts().m_iDestroyed, 0);
	}
}

TEST(EngineApplication, HandedInGameIsNeitherCreatedNorDestroyed) { oTEST_ENGINE_ISOLATED(EngineAppTestHandedInGame); }

void EngineAppTestNoGameClass()
{
	oEngineTestGameCounts() = oSEngineTestGameCounts();
	oCTestEngine engine;
	std::string const folder = oTestEngineFolder("AppNoGame");
	// No class has this id, as GameClassChoice also checks, so Initialize finds no game to create
	// and must still return normally.
	oCEngineAppTestRun run(engine, 0xDEAD0001u, 0, folder);
	run.m_oApp.Initialize();
	EXPECT_EQ(run.m_oApp.GetGame(), nullptr);
	EXPECT_EQ(run.m_oApp.GetRootState(), nullptr);
	// Without a game the engine has no modules either.
	EXPECT_EQ(engine.GetModules().GetLength(), 0u);
	// Without a game the frame work answers true: the run goes on.
	run.m_oApp.Run();
	run.m_oApp.Run();
	EXPECT_FALSE(run.m_oApp.MustTerminate());
	// The stop has to work with neither a game nor modules.
	run.m_oApp.Terminate();
	EXPECT_EQ(oEngineTestGameCounts().m_iCreated, 0);
}

TEST(EngineApplication, UnknownGameClassRunsWithoutGame) { oTEST_ENGINE_ISOLATED(EngineAppTestNoGameClass); }

// A window that cannot open stops the engine in graphics start: no module
// loads resources without a context, and the stop still runs whole.
void EngineAppTestFailedGraphics()
{
	std::string const folder = oTestEngineFolder("AppNoGraphics");
	oTestEngineTrace().clear();
	oCTestEngine engine;
	engine.m_bStubModules = true;
	// Makes the graphics start fail, while the stub modules still record their calls.
	engine.m_bFailGraphics = true;
	{
		oCEngineAppTestRun run(engine, 0, 0, folder);
		run.m_oApp.Initialize();
		// Already true after Initialize, with no frame run.
		EXPECT_TRUE(run.m_oApp.MustTerminate());
		run.m_oApp.Terminate();
	}
	std::vector<std::string> const& trace = oTestEngineTrace();
	auto const count = [&](std::string const& suffix) {
		return std::count_if(trace.begin(), trace.end(), [&](std::string const& e) {
			// An entry matches when it ends in the suffix and has something before it. The leading
			// dot in the suffix matters: "audio.LoadModuleResources" counts, "step
			// LoadModuleResources" does not.
			return e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0;
		});
	};
	EXPECT_EQ(count(".LoadModuleResources"), 0);
	// The five include the render module, which is otherwise initialized during the graphics
	// start.
	EXPECT_EQ(count(".TerminateModule"), 5) << "every module still stops";
	EXPECT_EQ(engine.GetModules().GetLength(), 0u);
}

TEST(EngineApplication, FailedGraphicsLoadsNoModuleResources) { oTEST_ENGINE_ISOLATED(EngineAppTestFailedGraphics); }

TEST(EngineApplication, GameClassChoice)
{
	struct Case
	{
		char const* why;
		unsigned id;
		// Compared by address with the registered meta class; null means that no game class was
		// found.
		oIMetaClass const* expected;
	};
	// The last row shows that a registered id is not enough: the class must also be a game.
	Case const cases[] = {
		{"0: the one creatable child, past abstract, obsolete and 0x314", 0, oCTRegisterClass<oCEngineTestGame>::MetaClass()},
		{"a game class by id", oCEngineTestGame::c_uClassId, oCTRegisterClass<oCEngineTestGame>::MetaClass()},
		{"an id naming no class", 0xDEAD0001u, nullptr},
		{"an id naming a class that is no game", oCEngineTestRootGs::c_uClassId, nullptr},
	};
	for (Case const& c : cases)
		EXPECT_EQ(oCEngineApplication::FindGameClass(c.id), c.expected) << c.why;
}
