/*
 * Tests the engine driver, which ties an engine to a game class, a first game state and a resource
 * folder, and which the kernel's init and terminate hooks reach as a single instance. A full run
 * goes from oKernelMainInit, after which the game exists, through Call, which runs frames until
 * the state stack is empty, to oKernelMainTerminate, which destroys the game. The tests of the
 * hooks stub the modules and read the shared trace to see what ran.
 */
#include "EngineTestGame.h"
#include "EngineTestSupport.h"

#include "Engine/App/oEngineMain.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oPlatform.h"

// Pops itself after three frames.
class oCEngineMainTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineMainTestGs, oIGameState, 0x7E570030)

public:
	void PreUpdate(oSTime const&) override
	{
		// Counts before comparing, so the third call asks for the pop. That frame is still traced
		// below, which gives three "frame" entries in all.
		if (++m_iFrames == 3)
			AskPopThisStateRec();
		oTestEngineTraceAdd("frame");
	}
	int m_iFrames = 0;
};

oREGISTER_CLASS(oCEngineMainTestGs)
void oCEngineMainTestGs::StaticConstructor(oCMetaClass&) {}

void EngineMainTestHooksWithoutInstance()
{
	oCTestEngine engine;
	engine.m_bStubModules = true;
	oTestEngineTrace().clear();
	oKernelMainInit();
	EXPECT_TRUE(oPlatform::IsDefaultConfigFileName());
	EXPECT_EQ(engine.GetModules().GetLength(), 0u) << "no driver, no application: the engine is not started";
	oKernelMainTerminate();
	// rfind from position 0 can match only at the very start, so this is a prefix test: no entry
	// may begin with "step ".
	for (std::string const& entry : oTestEngineTrace())
		EXPECT_EQ(entry.rfind("step ", 0), std::string::npos) << entry;
}

TEST(EngineMain, HooksDoNothingWithoutAnInstance) { oTEST_ENGINE_ISOLATED(EngineMainTestHooksWithoutInstance); }

TEST(EngineMain, OrdSwitchReplacesTheFolder)
{
	oCTestEngine engine;
	{
		// The inner block ends this driver's life, which must clear the instance before the second
		// driver is made.
		oCEngineMain driver(engine, 0, 0, oCTStrLiteral<char>("TarnResources/"));
		EXPECT_EQ(std::string(driver.GetResourceDirectory().GetPtr()), "TarnResources/");
		EXPECT_EQ(oCEngineMain::GetInstance(), &driver);
	}
	EXPECT_FALSE(oCEngineMain::HasInstance());
	char const* argv[] = {"TestEngine", "-ord=/elsewhere/"};
	// Not handed to the driver, which picks the switch up by itself; so it is made first.
	oCCommandLine commandLine(2, argv);
	oCEngineMain driver(engine, 0, 0, oCTStrLiteral<char>("TarnResources/"));
	EXPECT_EQ(std::string(driver.GetResourceDirectory().GetPtr()), "/elsewhere/");
}

void EngineMainTestCallRunsUntilTheStackEmpties()
{
	// The counters are shared, and the end of the test expects exactly one game created and one
	// destroyed.
	oEngineTestGameCounts() = oSEngineTestGameCounts();
	std::string const folder = oTestEngineFolder("Driver");
	oTestEngineWriteFile(folder + "EngineSettings.ini", "[Render]\nMaxFps = 0\n");
	// A named string, because argv keeps a pointer into its text.
	std::string const ord = "-ord=" + folder;
	char const* argv[] = {"TestEngine", ord.c_str()};
	oCCommandLine commandLine(2, argv);
	oCTestEngine engine;
	engine.m_bStubModules = true;
	oCEngineMain driver(engine, oCEngineTestGame::c_uClassId, oCEngineMainTestGs::c_uClassId, oCTStrLiteral<char>("TarnResources/"));
	oTestEngineTrace().clear();
	oKernelMainInit();
	oCTString<char> name;
	oPlatform::GetConfigFileName(name);
	EXPECT_EQ(std::string(name.GetPtr()), folder + "EngineSettings.ini");
	ASSERT_NE(driver.GetGame(), nullptr);
	EXPECT_EQ(engine.GetModules().GetLength(), 5u);
	EXPECT_EQ(driver.Call(), 0);
	EXPECT_TRUE(engine.MustTerminate());
	EXPECT_TRUE(driver.GetGame()->GetStateStack().IsEmpty());
	EXPECT_FALSE(driver.GetGame()->IsRunning());
	std::vector<std::string> const& trace = oTestEngineTrace();
	EXPECT_EQ(std::count(trace.begin(), trace.end(), "frame"), 3);
	oKernelMainTerminate();
	// The driver is still alive here; it is the terminate hook that lets go of the game.
	EXPECT_EQ(driver.GetGame(), nullptr);
	EXPECT_EQ(oEngineTestGameCounts().m_iCreated, 1);
	EXPECT_EQ(oEngineTestGameCounts().m_iDestroyed, 1);
	EXPECT_EQ(engine.GetModules().GetLength(), 0u);
}

TEST(EngineMain, CallRunsUntilTheStackEmpties) { oTEST_ENGINE_ISOLATED(EngineMainTestCallRunsUntilTheStackEmpties); }
