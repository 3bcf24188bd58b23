// The level-logic demo level, typed as a level file: a relay firing on
// start and on every update counts a counter (threshold 5) through delegate
// calls; a timer of 3 loops of 1 s flips a toggle at each loop; the toggle
// asks a condition whose probe reads the toggle; the condition steps a
// multi-toggle. 300 frames at 1/60 s give one log of the calls that ran,
// stamped with scene time, which equals the committed golden log; a save of
// the object states mid-timer, loaded into a fresh scene, gives the same
// rest of the log. Rewrite the fixture and the golden on purpose with
//     TARN_UPDATE_GOLDEN=1 ./TestGame --gtest_filter='LogicDemo.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/Calls/oGameTest.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Logic/oBasicSignalGo.h"
#include "Game/Logic/oConditionGo.h"
#include "Game/Logic/oScriptValueGo.h"
#include "Game/Logic/oTimerGo.h"
#include "Game/Logic/oToggleGo.h"
#include "LogicTestSupport.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

namespace
{
	std::string const c_sLevel = std::string(TARN_TEST_DATA) + "/LogicDemo.level.ot";
	std::string const c_sGolden = std::string(TARN_TEST_DATA) + "/LogicDemo.log.txt";
	constexpr float c_fFrame = 1.0f / 60.0f;
	constexpr unsigned c_uFrames = 300;
	constexpr unsigned c_uSaveFrame = 150; // in the timer's third loop

	bool Updating() { return std::getenv("TARN_UPDATE_GOLDEN") != nullptr; }

	// The demo built in code: how the fixture was first written.
	void Build(oCGameLevel& level)
	{
		oCBasicSignalGo& pulse = *oTestAddNamedGo<oCBasicSignalGo>(level, "Pulse");
		pulse.m_bTriggerSignalOnStart = true;
		pulse.m_bTriggerEveryFrame = true;
		oTestAddDelegate(pulse.m_oSignal, "Counter", 135538481); // Sc_IncrementByOne

		oCCounterGo& counter = *oTestAddNamedGo<oCCounterGo>(level, "Counter");
		oTestAddLog(counter.m_oThresholdSignal, "threshold", 0.25f);

		oCTimerGo& timer = *oTestAddNamedGo<oCTimerGo>(level, "Timer");
		timer.m_fLoopDuration = 1.0f;
		timer.m_uLoopsCount = 3;
		timer.m_bBeginOnGameStart = true;
		oTestAddLog(timer.m_oOneLoopEndSignal, "loop");
		oTestAddDelegate(timer.m_oOneLoopEndSignal, "Toggle", 6114); // Sc_ToggleValue
		oTestAddLog(timer.m_oAllLoopsEndSignal, "all-loops");

		oCToggleGo& toggle = *oTestAddNamedGo<oCToggleGo>(level, "Toggle");
		oTestAddLog(toggle.m_oCallToggle, "toggled");
		oTestAddDelegate(toggle.m_oCallToggle, "Condition", 8243); // Sc_TriggerIn
		oTestAddLog(toggle.m_oCallTrue, "on");
		oTestAddLog(toggle.m_oCallFalse, "off");

		oCConditionGo& condition = *oTestAddNamedGo<oCConditionGo>(level, "Condition");
		oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
		condition.m_oProbe.SetTest(test);
		test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("Toggle"));
		test->m_oDelegate.SetMethodId(6116); // Sc_GetValueIsOn
		oTestAddLog(condition.m_oCallTrue, "true");
		oTestAddDelegate(condition.m_oCallTrue, "Multi", 137598676); // Sc_IncreaseValueLoop
		oTestAddLog(condition.m_oCallFalse, "false");

		oCMultiToggleGo& multi = *oTestAddNamedGo<oCMultiToggleGo>(level, "Multi");
		multi.m_uMaxValue = 2;
		oTestAddLog(multi.m_oCallToggle, "stepped");
		char const* values[] = {"value0", "value1", "value2", "value3"};
		for (unsigned k = 0; k < oCMultiToggleGo::c_uValueCount; ++k)
			oTestAddLog(multi.m_aCalls[k], values[k]);
	}

	// The log lines only (no frame lines).
	std::string Log()
	{
		std::string text;
		for (std::string const& line : oCSceneTrace::Lines())
			if (line.compare(0, 6, "frame ") != 0)
				text += line + "\n";
		return text;
	}

	// The lines of a log stamped after t.
	std::string After(std::string const& log, float t)
	{
		std::string rest;
		size_t at = 0;
		while (at < log.size())
		{
			size_t const end = log.find('\n', at);
			std::string const line = log.substr(at, end - at);
			if (std::strtof(line.c_str(), nullptr) > t)
				rest += line + "\n";
			at = end + 1;
		}
		return rest;
	}

	class LogicDemo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oCSceneTrace::Clear();
			oCTestLogCall::s_fTimeOffset = 0.0f;
		}
		void TearDown() override
		{
			oCSceneTrace::Clear();
			oCTestLogCall::s_fTimeOffset = 0.0f;
		}
	};
} // namespace

TEST_F(LogicDemo, TheLevelPlaysTheGoldenLog)
{
	if (Updating())
	{
		oCGameLevel built;
		Build(built);
		ASSERT_TRUE(built.SaveToTextFile(oCTStr<char>(c_sLevel.c_str()), false));
	}
	oCGameLevel level;
	oCSceneRunner run;
	ASSERT_TRUE(run.LoadLevel(level, c_sLevel));
	EXPECT_EQ(level.GetGameObjects().GetLength(), 6u);
	run.Start();
	run.Steps(c_uFrames, c_fFrame);
	std::string const log = Log();
	if (Updating())
	{
		oCTestTempDir unused;
		FILE* f = std::fopen(c_sGolden.c_str(), "wb");
		ASSERT_NE(f, nullptr);
		std::fwrite(log.data(), 1, log.size(), f);
		std::fclose(f);
	}
	EXPECT_EQ(log, oTestReadFile(c_sGolden));
	oCMultiToggleGo const* multi = dynamic_cast<oCMultiToggleGo*>(level.FindGameObjectByName(oCTStr<char>("Multi")));
	ASSERT_NE(multi, nullptr);
	EXPECT_EQ(multi->Sc_GetValue(), 2u) << "stepped twice by the condition's true answers";
	run.Stop();
}

TEST_F(LogicDemo, ASaveMidTimerResumesTheSameLog)
{
	std::string const full = oTestReadFile(c_sGolden);
	ASSERT_FALSE(full.empty());
	oCTestTempDir dir;
	std::string const save = dir.File("States.ob");
	float saved = 0.0f;
	{
		oCGameLevel level;
		oCSceneRunner run;
		ASSERT_TRUE(run.LoadLevel(level, c_sLevel));
		run.Start();
		run.Steps(c_uSaveFrame, c_fFrame);
		saved = run.GrabScene().GetTime().m_fCurrent;
		oCGoStateBuffer states;
		states.Synchronize(level.GetGameObjects().GetBuffer());
		states.Save(level.GetGameObjects().GetBuffer());
		ASSERT_TRUE(oISerializable::SaveContentToFile(states, oCTStr<char>(save.c_str()), true));
		run.Stop();
	}
	oCSceneTrace::Clear();
	oCTestLogCall::s_fTimeOffset = saved;
	oCGameLevel level;
	oCSceneRunner run;
	ASSERT_TRUE(run.LoadLevel(level, c_sLevel));
	run.Start();
	oCGoStateBuffer states;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(states, oCTStr<char>(save.c_str()), true));
	states.Load(level.GetGameObjects().GetBuffer());
	oCTimerGo const* timer = dynamic_cast<oCTimerGo*>(level.FindGameObjectByName(oCTStr<char>("Timer")));
	ASSERT_NE(timer, nullptr);
	EXPECT_EQ(timer->Sc_GetRunLoopsDone(), 2u);
	EXPECT_NEAR(timer->GetCurrentLoopTimeLeft(), 32 * c_fFrame, 1e-3f) << "the third loop began at frame 122";
	run.Steps(c_uFrames - c_uSaveFrame, c_fFrame);
	EXPECT_FALSE(After(full, saved).empty());
	EXPECT_EQ(Log(), After(full, saved));
	run.Stop();
}
