// The authored scripted level: a global script with parameters, a door with
// a script component, a trigger whose signal calls the global script, and a
// sensor asking a probe of nested combiners over int and float tests and a
// reader every frame. It loads, runs with the recording engine, saves back
// byte for byte, and its binary twin gives the same trace.
//
// The binary twin is written from the text file on purpose only:
//     TARN_UPDATE_GOLDEN=1 build/test/Tests/ScriptGame/TestScriptGame --gtest_filter=ScriptsLevel.*
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Engine/Calls/oCombinerGameTest.h"
#include "Engine/Calls/oGameTest.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oScriptParameter.h"
#include "Kernel/Containers/oAlloc.h"
#include "ScriptGame/oGlobalScriptGo.h"
#include "ScriptTestSupport.h"
#include "Support/TestFiles.h"

namespace
{
	std::string const c_sScriptsLevel = TARN_TEST_DATA "/Scripts.level.ot";
	std::string const c_sScriptsLevelBinary = TARN_TEST_DATA "/Scripts.level.ob";

	// Loads the file, starts, fires the trigger, runs two frames, stops and
	// unloads: the frame, script and sensor lines of the trace.
	std::string oRunScriptsLevel(std::string const& path)
	{
		oCRecordingScriptEngine engine;
		engine.m_aVariables.push_back(oCScriptVar::MakeInt(oCTStrLiteral<char>("doors"), 0));
		oCSceneTrace::Clear();
		{
			oCGameLevel level;
			oCSceneRunner run;
			EXPECT_TRUE(run.LoadLevel(level, path)) << path;
			run.Start();
			oCScriptTestTriggerGo* trigger =
				static_cast<oCScriptTestTriggerGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Trigger")));
			EXPECT_NE(trigger, nullptr);
			if (trigger)
				trigger->Fire();
			run.Steps(2, 0.5f);
			oCGlobalScriptGo* brain = static_cast<oCGlobalScriptGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Brain")));
			EXPECT_NE(brain, nullptr);
			if (brain)
				oCSceneTrace::Add("script value doors " + std::to_string(brain->Sc_GetIntScriptValue("doors")));
			run.Stop();
			run.RemoveLevel(level);
		}
		std::string trace;
		for (std::string const& line : oCSceneTrace::Lines())
			if (line.rfind("script ", 0) == 0 || line.rfind("sensor ", 0) == 0 || line.rfind("frame ", 0) == 0)
				trace += line + "\n";
		oCSceneTrace::Clear();
		return trace;
	}
} // namespace

TEST(ScriptsLevel, RunsAndSavesBack)
{
	oCScriptTestRoot root;
	ASSERT_TRUE(root.m_bOpened);
	std::string const trace = oRunScriptsLevel(c_sScriptsLevel);
	EXPECT_EQ(trace,
		// registration: each script loads and learns its names; Brain's
		// parameters wait for the start
		"script load Data/Scripts.gm\n"
		"script set object game oIGame\nscript set pointer scene oCGameScene\n"
		"script set object level oCGameLevel\nscript set object go oCGlobalScriptGo\n"
		"script load Data/Door.gm\n"
		"script set object game oIGame\nscript set pointer scene oCGameScene\n"
		"script set object level oCGameLevel\nscript set object go oCScriptTestDoorGo\n"
		// the start: set parameters only (not "rate"), then GameStart
		"script set int doors 2\nscript set pointer door oCScriptTestDoorGo Door\nscript call GameStart 0\n"
		"script set string title Hall\nscript call GameStart 0\n"
		// frame 1: the sensor's probe (3 in [0, 5] AND (0.5 in [0.75, 1] OR
		// NOT 3 >= 10)) and reader, the scripts' step, then the fired call
		"frame 1\nsensor Sensor probe true read 3\n"
		"script set float time_dt 0.5\nscript set float time_current 0.5\nscript call GameUpdate 0\n"
		"script set float time_dt 0.5\nscript set float time_current 0.5\nscript call GameUpdate 0\n"
		"script call OnOpen 0\n"
		"frame 2\nsensor Sensor probe true read 3\n"
		"script set float time_dt 0.5\nscript set float time_current 1\nscript call GameUpdate 0\n"
		"script set float time_dt 0.5\nscript set float time_current 1\nscript call GameUpdate 0\n"
		"script value doors 2\n"
		// stop, then the level leaves
		"script call GameStop 0\nscript call GameStop 0\n"
		"script call Terminate 0\nscript gone\nscript call Terminate 0\nscript gone\n");

	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sScriptsLevel.c_str())));
	oCTestTempDir dir;
	std::string const ot = dir.File("saved.level.ot");
	std::string const ob = dir.File("saved.level.ob");
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(ot.c_str()), false));
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(ob.c_str()), false));
	EXPECT_EQ(oTestReadFile(ot), oTestReadFile(c_sScriptsLevel)) << "saved back byte for byte";
	if (getenv("TARN_UPDATE_GOLDEN"))
		std::ofstream(c_sScriptsLevelBinary, std::ios::binary) << oTestReadFile(ob);
	EXPECT_EQ(oTestReadFile(ob), oTestReadFile(c_sScriptsLevelBinary)) << "the binary twin is the text file's";
	EXPECT_EQ(oRunScriptsLevel(c_sScriptsLevelBinary), trace);
}
