// The timer: one loop and its end, endless loops, loops shorter than a
// frame, a stop value, the remaining time as text, loops that are not
// positive, unscaled time, its check, and settings of every minor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Basis/oGameReport.h"
#include "GameEntity/Logic/oEntityCpntTimer.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// "Timer" ticks "Tick" and ends with "End" (both one-shot); "Stop"
	// publishes the stop value.
	struct oSTimerWorld
	{
		oSTestTemplate m_oTemplate;
		oCEntityCpntTimerSettings& m_oTimer = oAddLogicEntry<oCEntityCpntTimerSettings>(m_oTemplate, "Timer");
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		oSTimerWorld()
		{
			m_oTemplate.Add("Tick").m_bPulse = true;
			m_oTemplate.Add("End").m_bPulse = true;
			m_oTemplate.Add("Stop");
			m_oTimer.m_oTickTarget.SetCpntName("Tick");
			m_oTimer.m_oEndTarget.SetCpntName("End");
		}
		oCEntityCpntTimer& Start(float duration, int loops)
		{
			m_oTimer.m_oLoopDuration.GrabDefaultValue().SetValue(duration);
			m_oTimer.m_oLoopCount.GrabDefaultValue().SetValue(loops);
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			oSEntityTrace::Clear();
			return Timer();
		}
		oCEntityCpntTimer& Timer() const { return *static_cast<oCEntityCpntTimer*>(oLogicCpnt(*m_pEntity, "Timer")); }
		unsigned Runs(char const* name) const
		{
			unsigned runs = 0;
			std::string const mark = std::string(name) + "*";
			for (std::string const& line : oSEntityTrace::Lines())
				runs += line == mark;
			return runs;
		}
	};
} // namespace

TEST(LogicTimer, Registrations)
{
	oExpectClassRegistration({"oCEntityCpntTimerSettings", 260117221, "oIEntityCpntSettings", 1, 5, false});
	oExpectClassRegistration({"oCEntityCpntTimer", 260117219, "oIEntityCpnt", 1, 0, false});
	oCEntityCpntTimerSettings timer;
	EXPECT_EQ(timer.m_oLoopDuration.GetDefaultValue().GetFloat(), 3.f);
	EXPECT_EQ(timer.m_oLoopCount.GetDefaultValue().GetInt(), 1);
	EXPECT_FALSE(timer.m_oStopValue.GetDefaultValue().GetBool());
	EXPECT_EQ(timer.GetDisplayPriority(), 1000);
	EXPECT_FALSE(timer.IsAutoDeactivate());
}

// 3 s and one loop: the tick, then the end, in the update where 3 s have
// passed; the timer then stops with its progress at 1.
TEST(LogicTimer, OneLoop)
{
	oSTimerWorld w;
	oCEntityCpntTimer& timer = w.Start(3.f, 1);
	oCLogicValueSpy progress(timer, oCEntityCpntTimer::c_iProgressSignalId);
	oCLogicValueSpy loops(timer, oCEntityCpntTimer::c_iLoopsDoneSignalId);
	oIEntityCpnt::SafeActivate(&timer);
	EXPECT_EQ(progress.Text(), "0");
	EXPECT_EQ(loops.Text(), "0");
	oSEntityTrace::Clear();
	for (int i = 0; i < 5; ++i)
		w.m_oWorld.Frame(0.5f);
	EXPECT_EQ(oLogicSwitches(), "");
	EXPECT_TRUE(timer.IsActivated());
	w.m_oWorld.Frame(0.5f);
	EXPECT_EQ(oLogicSwitches(), "Tick* Tick~ End* End~");
	EXPECT_FALSE(timer.IsActivated());
	EXPECT_EQ(loops.Text(), "0 1");
	EXPECT_EQ(progress.Text(), "0 0.166667 0.333333 0.5 0.666667 0.833333 1");
	w.m_oWorld.Frame(0.5f);
	EXPECT_EQ(progress.Text(), "0 0.166667 0.333333 0.5 0.666667 0.833333 1") << "stopped: no update";
}

// Loop count 0: ticks every loop, the loops done stay 0.
TEST(LogicTimer, EndlessLoops)
{
	oSTimerWorld w;
	oCEntityCpntTimer& timer = w.Start(0.25f, 0);
	oIEntityCpnt::SafeActivate(&timer);
	oCLogicValueSpy loops(timer, oCEntityCpntTimer::c_iLoopsDoneSignalId);
	for (int i = 0; i < 8; ++i)
		w.m_oWorld.Frame(0.125f);
	EXPECT_EQ(w.Runs("Tick"), 4u);
	EXPECT_EQ(w.Runs("End"), 0u);
	EXPECT_EQ(loops.Text(), "");
	EXPECT_TRUE(timer.IsActivated());
}

// Loops of 0.03 s under updates of 0.1 s: one tick per update, the
// remaining time falling further below zero, the progress past 1.
TEST(LogicTimer, LoopsShorterThanAFrame)
{
	oSTimerWorld w;
	oCEntityCpntTimer& timer = w.Start(0.03f, 0);
	oIEntityCpnt::SafeActivate(&timer);
	oCLogicValueSpy progress(timer, oCEntityCpntTimer::c_iProgressSignalId);
	w.m_oWorld.Frame(0.1f);
	EXPECT_NEAR(timer.GetRemaining(), -0.04f, 1e-6f);
	EXPECT_NEAR(std::stof(progress.Text()), 2.3333f, 1e-3f);
	w.m_oWorld.Frame(0.1f);
	EXPECT_NEAR(timer.GetRemaining(), -0.11f, 1e-6f);
	EXPECT_EQ(w.Runs("Tick"), 2u);
}

// A stop value true from the start: nothing moves.
TEST(LogicTimer, StopValue)
{
	oSTimerWorld w;
	w.m_oTimer.m_oStopValue.SetCpntAndSignal("Stop", 265472356 + oCEntityValueUnion::Bool);
	oCEntityCpntTimer& timer = w.Start(0.2f, 1);
	oTestCpnt(*w.m_pEntity, "Stop")->Publish(oCEntityValueUnion(true));
	oIEntityCpnt::SafeActivate(&timer);
	oCLogicValueSpy progress(timer, oCEntityCpntTimer::c_iProgressSignalId);
	for (int i = 0; i < 5; ++i)
		w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(w.Runs("Tick"), 0u);
	EXPECT_EQ(progress.Text(), "");
	EXPECT_EQ(timer.GetRemaining(), 0.2f);
	oTestCpnt(*w.m_pEntity, "Stop")->Publish(oCEntityValueUnion(false));
	w.m_oWorld.Frame(0.25f);
	EXPECT_EQ(w.Runs("End"), 1u);
}

TEST(LogicTimer, RemainingText)
{
	struct oSCase
	{
		float m_fSeconds;
		char const* m_szText;
	};
	oSCase const cases[] = {{75.9f, "01:15"}, {0.f, "00:00"}, {-3.5f, "00:00"}, {59.99f, "00:59"}, {3600.f, "60:00"}, {std::nanf(""), "00:00"}};
	for (oSCase const& c : cases)
	{
		oCTString<char> text;
		oCEntityCpntTimer::FormatRemaining(c.m_fSeconds, text);
		EXPECT_EQ(oTestStr(text), c.m_szText) << c.m_fSeconds;
	}
	// Sent while listened only.
	oSTimerWorld w;
	oCEntityCpntTimer& timer = w.Start(75.9f, 1);
	oCLogicValueSpy text(timer, oCEntityCpntTimer::c_iRemainingTextSignalId);
	oIEntityCpnt::SafeActivate(&timer);
	w.m_oWorld.Frame(60.5f);
	EXPECT_EQ(text.Text(), "\"01:15\" \"00:15\"");
}

// A first loop that is not positive stops the timer at once; a later one
// reports its progress as 1; unscaled time counts the phase's time.
TEST(LogicTimer, LoopsThatAreNotPositive)
{
	for (float duration : {0.f, -1.f, std::nanf("")})
	{
		SCOPED_TRACE(duration);
		oSTimerWorld w;
		oCEntityCpntTimer& timer = w.Start(duration, 0);
		oIEntityCpnt::SafeActivate(&timer);
		EXPECT_FALSE(timer.IsActivated());
		w.m_oWorld.Frame(0.1f);
		EXPECT_EQ(w.Runs("Tick"), 0u);
	}
	// Variation 1 around 0.5: the draw 0 gives a loop of -0.5.
	oSTimerWorld w;
	w.m_oTimer.m_fRandomVariation = 1.f;
	oCLogicRandDraws const draws({999, 0});
	oCEntityCpntTimer& timer = w.Start(0.5f, 0);
	oIEntityCpnt::SafeActivate(&timer);
	EXPECT_NEAR(timer.GetLoopDuration(), 1.498f, 1e-5f);
	oCLogicValueSpy progress(timer, oCEntityCpntTimer::c_iProgressSignalId);
	w.m_oWorld.Frame(1.5f);
	EXPECT_NEAR(timer.GetLoopDuration(), -0.5f, 1e-6f);
	EXPECT_EQ(progress.Text(), "1") << "a loop of no length is over";
}

// With unscaled time set the timer counts the phase's whole time, not the
// entity's scaled one.
TEST(LogicTimer, UnscaledTime)
{
	for (bool unscaled : {false, true})
	{
		SCOPED_TRACE(unscaled);
		oSTimerWorld w;
		w.m_oTimer.m_bUnscaledTime = unscaled;
		oCEntityCpntTimer& timer = w.Start(1.f, 1);
		w.m_pEntity->SetTimeScale(0.5f);
		oIEntityCpnt::SafeActivate(&timer);
		w.m_oWorld.Frame(0.25f);
		EXPECT_EQ(timer.GetRemaining(), unscaled ? 0.75f : 0.875f);
	}
}

TEST(LogicTimer, StopValueCheck)
{
	oSTestTemplate t;
	auto& timer = oAddLogicEntry<oCEntityCpntTimerSettings>(t, "Clock");
	oCGameReport report;
	timer.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
	EXPECT_TRUE(report.GetEntries().IsEmpty());
	timer.m_oStopValue.GrabDefaultValue().SetValue(true);
	timer.GameCheck(oSGameCheck::PostStart, report, t.m_oSettings);
	EXPECT_TRUE(report.GetEntries().IsEmpty()) << "the pre-start check only";
	timer.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Error);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()),
		"oCEntityCpntTimer (Clock) : StopTimer Value has no picker and a default value set at true. Timer will not work.");
	timer.m_oStopValue.SetCpntAndSignal("Stop", 265472358);
	oCGameReport picked;
	timer.GameCheck(oSGameCheck::PreStart, picked, t.m_oSettings);
	EXPECT_TRUE(picked.GetEntries().IsEmpty());
}

// Hand-written settings of minors 0 to 4: the old float and unsigned come
// in as the pickers' defaults; later fields keep the constructor's values.
TEST(LogicTimer, SettingsOfEveryMinor)
{
	struct oSCase
	{
		float m_fDuration, m_fVariation;
		int m_iCount;
		bool m_bStopPicked, m_bUnscaled;
	};
	oSCase const cases[] = {
		{4.f, 0.f, 2, false, false},
		{4.f, 0.5f, 2, false, false},
		{4.f, 0.5f, 2, true, false},
		{4.f, 0.5f, 2, true, true},
		{6.f, 0.5f, 2, true, true},
	};
	for (unsigned minor = 0; minor <= 4; ++minor)
	{
		SCOPED_TRACE(minor);
		oSCase const& c = cases[minor];
		oCEntityCpntTimerSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Logic/Timer.minor" + std::to_string(minor) + ".ot"), false));
		EXPECT_EQ(s.m_oLoopDuration.GetDefaultValue().GetFloat(), c.m_fDuration);
		EXPECT_EQ(s.m_fRandomVariation, c.m_fVariation);
		EXPECT_EQ(s.m_oLoopCount.GetDefaultValue().GetInt(), c.m_iCount);
		EXPECT_EQ(s.m_oStopValue.GetCpntName().IsEmpty(), !c.m_bStopPicked);
		EXPECT_EQ(s.m_bUnscaledTime, c.m_bUnscaled);
		EXPECT_EQ(oTestStr(s.m_oTickTarget.GetHashId().GetName()), "Tick");
		EXPECT_EQ(oTestStr(s.m_oEndTarget.GetHashId().GetName()), "End");
		for (bool binary : {false, true})
		{
			std::string const saved = oTestSaveObject(s, binary);
			oCEntityCpntTimerSettings back;
			ASSERT_TRUE(oTestLoadObject(back, saved, binary));
			EXPECT_EQ(oTestSaveObject(back, binary), saved);
			EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - 5), binary));
		}
	}
}
