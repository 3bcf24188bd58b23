#include "EngineTestSupport.h"

#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oRenderSettings.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
	bool s_bMainStepTestFocus = true;
	bool oMainStepTestHasFocus() { return s_bMainStepTestFocus; }

	class EngineMainStepTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oTestEngineResetSettings();
			s_bMainStepTestFocus = true;
			oPlatform::SetHasFocusFunction(&oMainStepTestHasFocus);
			m_oEngine.SetClock(&m_oClock);
			m_oEngine.Initialize();
		}
		void TearDown() override
		{
			oPlatform::SetHasFocusFunction(nullptr);
			oPlatform::SetNotifyProcessFunction(nullptr);
			oTestEngineResetSettings();
		}

		// One frame arriving that long after the point its period counts from
		// (the previous frame's start, or its deadline when it was on time).
		void StepAt(long long sinceLastFrame)
		{
			m_oClock.m_iNow = m_oEngine.GetFrameAnchor() + sinceLastFrame;
			m_oClock.m_uReads = 0;
			m_oClock.m_aiSleeps.clear();
			m_oEngine.MainStep();
		}

		oCTestEngineClock m_oClock;
		oCTestEngine m_oEngine;
		long long const m_iClockAtStart = 1000000;
	};

	struct MainStepPacingCase
	{
		char const* why;
		unsigned maxFps;
		bool focus;
		bool runIfNoFocus;
		bool simulateLowFps;
		unsigned fpsIfNoFocus;
		long long expectedPeriod;
	};
}

TEST_F(EngineMainStepTest, PeriodTable)
{
	MainStepPacingCase const cases[] = {
		{"no cap", 0, true, false, false, 5, 0},
		{"MaxFps 60", 60, true, false, false, 5, 16666},
		{"MaxFps 144", 144, true, false, false, 5, 6944},
		{"no focus, RunIfNoFocus off: FpsIfNoFocus", 60, false, false, false, 5, 200000},
		{"no focus wins over SimulateLowFps", 60, false, false, true, 5, 200000},
		{"focus and SimulateLowFps: LowFPS whatever MaxFps", 60, true, false, true, 5, 125000},
		{"SimulateLowFps without a cap", 0, true, false, true, 5, 125000},
		{"RunIfNoFocus keeps the cap", 60, false, true, false, 5, 16666},
		{"RunIfNoFocus and SimulateLowFps", 60, false, true, true, 5, 125000},
		{"a rate of 0 set by hand counts as 1", 60, false, false, false, 0, 1000000},
	};
	for (MainStepPacingCase const& c : cases)
	{
		oCRenderSettings& settings = oCRenderSettings::Grab();
		settings.m_uMaxFps = c.maxFps;
		settings.m_bRunIfNoFocus = c.runIfNoFocus;
		settings.m_uFpsIfNoFocus = c.fpsIfNoFocus;
		s_bMainStepTestFocus = c.focus;
		m_oEngine.SetSimulateLowFps(c.simulateLowFps);
		EXPECT_EQ(m_oEngine._ComputeFramePeriod(), c.expectedPeriod) << c.why;
	}
}

TEST_F(EngineMainStepTest, NoCapNeverWaits)
{
	StepAt(5);
	EXPECT_TRUE(m_oClock.m_aiSleeps.empty());
	EXPECT_EQ(m_oClock.m_uReads, 1u) << "one reading of the clock, no spinning";
}

TEST_F(EngineMainStepTest, EarlyFramesSleepUntilOneMillisecondBeforeThenSpin)
{
	oCRenderSettings::Grab().m_uMaxFps = 60;
	// 10 ms early: sleeps 9 ms, spins the last one.
	StepAt(16666 - 10000);
	ASSERT_EQ(m_oClock.m_aiSleeps.size(), 1u);
	EXPECT_EQ(m_oClock.m_aiSleeps[0], 9000);
	EXPECT_GT(m_oClock.m_uReads, 2u);
	EXPECT_GE(m_oEngine.GetEngineClock() - m_iClockAtStart, 16666);
	// 0.8 ms early: only spins.
	StepAt(16666 - 800);
	EXPECT_TRUE(m_oClock.m_aiSleeps.empty());
	EXPECT_GE(m_oClock.m_uReads, 800u / 10u);
	// Late: no wait at all.
	StepAt(20000);
	EXPECT_TRUE(m_oClock.m_aiSleeps.empty());
	EXPECT_EQ(m_oClock.m_uReads, 1u);
}

// A fixed-step clock (the game harness's, the frame benches') moves only
// when slept: the spin would read it for ever.
TEST_F(EngineMainStepTest, AClockThatStandsStillIsSleptToTheDeadline)
{
	oCRenderSettings::Grab().m_uMaxFps = 60;
	m_oClock.m_iReadCost = 0;
	struct Row
	{
		char const* m_sCase;
		long long m_iSince;
		std::vector<long long> m_aiSleeps;
	};
	for (Row const& row : {Row{"10 ms early: 9 ms slept, then the last one", 16666 - 10000, {9000, 1000}},
			 Row{"0.8 ms early: only the rest slept", 16666 - 800, {800}}, Row{"late: no wait", 20000, {}}})
	{
		StepAt(row.m_iSince);
		EXPECT_EQ(m_oClock.m_aiSleeps, row.m_aiSleeps) << row.m_sCase;
		EXPECT_LE(m_oClock.m_uReads, oIEngine::c_uStillClockReads + 3) << row.m_sCase;
	}
	EXPECT_GE(m_oEngine.GetEngineClock() - m_iClockAtStart, 16666 * 2);
}

TEST_F(EngineMainStepTest, FrameTimeIsClampedAndSlowed)
{
	// A 3-second stall advances by exactly 0.1 s.
	StepAt(3000000);
	EXPECT_EQ(m_oEngine.GetLastFrameDelta(), 0.1f);
	EXPECT_EQ(m_oEngine.GetEngineClock() - m_iClockAtStart, 100000);
	// Slow mode with divisor 10: a 50 ms frame counts 5 ms.
	m_oEngine.SetSlowMode(true);
	StepAt(50000);
	EXPECT_FLOAT_EQ(m_oEngine.GetLastFrameDelta(), 0.005f);
	// Divided first, then clamped: 3 s in slow mode still gives 0.1 s.
	StepAt(3000000);
	EXPECT_EQ(m_oEngine.GetLastFrameDelta(), 0.1f);
}

TEST_F(EngineMainStepTest, FramesPerSecondOnlyAfterMoreThanOneSecond)
{
	// The engine clock starts at the up-time (1 s here), so the first frame
	// measures; frames of 1/16 s keep the times exact.
	StepAt(62500);
	float const first = m_oEngine.GetFps();
	EXPECT_GT(first, 0.0f);
	for (int i = 0; i < 16; ++i)
		StepAt(62500);
	EXPECT_EQ(m_oEngine.GetFps(), first) << "exactly one second later: not yet";
	StepAt(62500);
	EXPECT_FLOAT_EQ(m_oEngine.GetFps(), 16.0f) << "17 frames in 17/16 s";
}

TEST_F(EngineMainStepTest, LatenessDoesNotAddUp)
{
	oCRenderSettings::Grab().m_uMaxFps = 100; // 10,000 us
	long long const start = m_oEngine.GetFrameAnchor();
	// Each wake-up is 300 us late: the deadlines stay on the 10 ms grid.
	m_oClock.m_iReadCost = 0;
	for (int i = 1; i <= 5; ++i)
	{
		m_oClock.m_iNow = start + i * 10000 + 300;
		m_oEngine.MainStep();
		EXPECT_EQ(m_oEngine.GetFrameAnchor(), start + i * 10000) << i;
	}
	EXPECT_FLOAT_EQ(m_oEngine.GetLastFrameDelta(), 0.01f) << "the frame time is still start to start";
	// A frame late by more than a period counts again from its start.
	m_oClock.m_iNow = start + 80000;
	m_oEngine.MainStep();
	EXPECT_EQ(m_oEngine.GetFrameAnchor(), start + 80000);
}

TEST_F(EngineMainStepTest, WithoutGameTheFrameWorkContinues)
{
	StepAt(16666);
	StepAt(16666);
	EXPECT_FALSE(m_oEngine.MustTerminate());
}

TEST_F(EngineMainStepTest, ZeroRatesAndDivisorsFromTheFileBecomeOne)
{
	std::string const folder = oTestEngineFolder("ZeroRates");
	oTestEngineWriteFile(folder + "EngineSettings.ini", "[Render]\nLowFPS = 0\nSlowMode = 0\nFpsIfNoFocus = 0\nSimulateLowFps = 1\n");
	m_oEngine._OnConfigFileModified(oCConfigFile(oCTStr<char>((folder + "EngineSettings.ini").c_str())));
	EXPECT_EQ(m_oEngine.GetLowFps(), 1u);
	EXPECT_EQ(m_oEngine.GetSlowModeDivisor(), 1u);
	EXPECT_EQ(oCRenderSettings::Get().m_uFpsIfNoFocus, 1u);
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 1000000) << "LowFPS 0 counts as one frame a second";
	s_bMainStepTestFocus = false;
	oCRenderSettings::Grab().m_bRunIfNoFocus = false;
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 1000000) << "FpsIfNoFocus 0: one frame a second";
	m_oEngine.SetSimulateLowFps(false);
	m_oEngine.SetSlowMode(true);
	s_bMainStepTestFocus = true;
	StepAt(50000);
	EXPECT_FLOAT_EQ(m_oEngine.GetLastFrameDelta(), 0.05f) << "a divisor of 1 leaves the frame whole";
}

namespace
{
	struct VSyncPacingCase
	{
		char const* why;
		unsigned refreshRate;  // the test window's display, 0 unknown
		unsigned maxFps;       // the cap asked for
		long long frameLength; // work plus swap of each frame, microseconds
		bool vsync;
		bool holds;            // the judgement after the frames
		long long pacedPeriod; // the period it leaves
	};
}

// The test window's swap returns at once, as offscreen or with a driver that
// refuses the interval: only the frames' own length shows whether a swap
// waited for the display.
TEST_F(EngineMainStepTest, VSyncThatDoesNotHoldPacesAtTheDisplayRate)
{
	VSyncPacingCase const cases[] = {
		{"frames back to back: the display's rate", 75, 0, 100, true, false, 13333},
		{"unknown rate: 60 Hz", 0, 0, 100, true, false, 16666},
		{"a slower cap is kept", 0, 30, 100, true, false, 33333},
		{"a faster cap gives way to the display", 0, 100, 100, true, false, 16666},
		{"frames at the display's rate: vsync holds", 75, 0, 13333, true, true, 0},
		{"a few frames queued ahead still hold", 60, 0, 16666 * 4 / 5, true, true, 0},
		{"VSync off: no cap", 60, 0, 100, false, true, 0},
	};
	for (VSyncPacingCase const& c : cases)
	{
		oCTestRenderWindow& window = m_oEngine.AddTestWindow(64, 64);
		window.m_uRefreshRate = c.refreshRate;
		oCRenderSettings::Grab().m_bVSync = c.vsync;
		oCRenderSettings::Grab().m_uMaxFps = 0;
		// Whole frames at their own length, until a judgement says no.
		for (unsigned i = 0; i < 3 * oIEngine::c_uVSyncJudgedFrames && m_oEngine.VSyncHolds(); ++i)
			StepAt(c.frameLength);
		EXPECT_EQ(m_oEngine.VSyncHolds(), c.holds) << c.why;
		oCRenderSettings::Grab().m_uMaxFps = c.maxFps;
		long long const cap = c.maxFps ? 1000000 / c.maxFps : 0;
		EXPECT_EQ(m_oEngine._ComputeFramePeriod(), c.holds ? cap : c.pacedPeriod) << c.why;
		m_oEngine.RemoveRenderWindow(window);
	}
}

TEST_F(EngineMainStepTest, VSyncPacingSleepsSaysItOnceAndEndsWithVSyncOrTheWindow)
{
	oCRenderSettings::Grab().m_bVSync = true;
	m_oEngine.AddTestWindow(64, 64);
	::testing::internal::CaptureStderr();
	for (unsigned i = 0; i <= oIEngine::c_uVSyncJudgedFrames; ++i)
		StepAt(100);
	ASSERT_FALSE(m_oEngine.VSyncHolds());
	// The next frame, 0.1 ms long, sleeps to 1 ms before its 60 Hz deadline.
	StepAt(100);
	ASSERT_EQ(m_oClock.m_aiSleeps.size(), 1u);
	EXPECT_EQ(m_oClock.m_aiSleeps[0], 16666 - 100 - 1000);
	// Off: no cap; on again: judged afresh, not said again.
	oCRenderSettings::Grab().m_bVSync = false;
	StepAt(100);
	EXPECT_TRUE(m_oEngine.VSyncHolds());
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 0);
	oCRenderSettings::Grab().m_bVSync = true;
	for (unsigned i = 0; i <= oIEngine::c_uVSyncJudgedFrames + 1; ++i)
		StepAt(100);
	EXPECT_FALSE(m_oEngine.VSyncHolds());
	std::string const said = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "Render/VSync: the swap does not wait for the display (offscreen or refused): frames are paced at 60 Hz\n");
	// Without the main window nothing is paced for it.
	m_oEngine.RemoveRenderWindow(*m_oEngine.GetMainRenderWindow());
	EXPECT_TRUE(m_oEngine.VSyncHolds());
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 0);
}

// The C library generator the game draws from (the enemies' choices, the
// stacked crates' turns, the particles) starts from the same seed in every
// run: engines made in two seconds of the wall clock give the same draws.
TEST(EngineRandomSeed, EveryRunDrawsTheSame)
{
	auto draws = [] {
		std::srand(unsigned(std::time(nullptr))); // whatever ran before
		oCTestEngine engine;
		std::vector<int> out;
		for (int i = 0; i < 8; ++i)
			out.push_back(std::rand());
		return out;
	};
	std::vector<int> const first = draws();
	std::time_t const second = std::time(nullptr);
	while (std::time(nullptr) == second)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_EQ(draws(), first);
}
