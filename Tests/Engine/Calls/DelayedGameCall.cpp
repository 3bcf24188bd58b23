// The delayed-call step: due-time order, equal times newest first, removal,
// and calls that schedule more calls while they run.
#include <gtest/gtest.h>

#include "Engine/Calls/oDelayedGameCall.h"
#include "GameSceneTestObjects.h"
#include "Support/SceneRunner.h"

namespace
{
	struct DelayedGameCall : ::testing::Test
	{
		void SetUp() override
		{
			oCSceneTrace::Clear();
			for (unsigned i = 0; i < 4; ++i)
				m_aCalls[i].m_sName = std::string(1, char('A' + i));
		}
		void TearDown() override
		{
			m_oStep.ClearAllCallOccurences();
			oCSceneTrace::Clear();
		}
		void Run(float now)
		{
			oSTime time;
			time.m_fCurrent = now;
			m_oStep.StepRun(time);
		}

		oCSceneTestCall m_aCalls[4];
		oCGameCallScheduleStep m_oStep;
	};
} // namespace

TEST_F(DelayedGameCall, RunsDueOccurrencesByTimeNewestFirstAmongEqualTimes)
{
	struct oSCase
	{
		char const* reason;
		float times[4]; // due time of A, B, C, D (negative: not scheduled)
		float now;
		char const* expected;
	};
	oSCase const cases[] = {
		{"an empty step runs nothing", {-1, -1, -1, -1}, 10.0f, ""},
		{"due exactly now runs", {1.0f, -1, -1, -1}, 1.0f, "call A at -1\n"},
		{"not yet due waits", {1.5f, -1, -1, -1}, 1.0f, ""},
		{"ascending due times", {3.0f, 1.0f, 2.0f, -1}, 5.0f, "call B at -1\ncall C at -1\ncall A at -1\n"},
		{"equal times: the later added first", {1.0f, 1.0f, 1.0f, -1}, 1.0f, "call C at -1\ncall B at -1\ncall A at -1\n"},
		{"stops at the first not due", {0.5f, 2.0f, 0.5f, 1.0f}, 1.0f, "call C at -1\ncall A at -1\ncall D at -1\n"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCSceneTrace::Clear();
		for (unsigned i = 0; i < 4; ++i)
			if (c.times[i] >= 0.0f)
				m_oStep.AddCallOccurrence(m_aCalls[i], oCGameCallSignalInfo(), c.times[i]);
		Run(c.now);
		EXPECT_EQ(oCSceneTrace::Text(), c.expected);
		m_oStep.ClearAllCallOccurences();
	}
}

TEST_F(DelayedGameCall, RemovingACallsOccurrencesKeepsTheOthersInOrder)
{
	m_oStep.RemoveAnyCallOccurence(m_aCalls[0]); // none pending: nothing changes
	EXPECT_EQ(m_oStep.GetOccurrenceCount(), 0u);
	m_oStep.AddCallOccurrence(m_aCalls[0], oCGameCallSignalInfo(), 1.0f);
	m_oStep.AddCallOccurrence(m_aCalls[1], oCGameCallSignalInfo(), 1.0f);
	m_oStep.AddCallOccurrence(m_aCalls[0], oCGameCallSignalInfo(), 2.0f);
	m_oStep.AddCallOccurrence(m_aCalls[2], oCGameCallSignalInfo(), 0.5f);
	m_oStep.AddCallOccurrence(m_aCalls[3], oCGameCallSignalInfo(), 1.0f);
	m_oStep.RemoveAnyCallOccurence(m_aCalls[0]);
	EXPECT_EQ(m_oStep.GetOccurrenceCount(), 3u);
	Run(5.0f);
	EXPECT_EQ(oCSceneTrace::Text(), "call C at -1\ncall D at -1\ncall B at -1\n");
}

// A call that fires another while it runs: one due by now runs in the same
// run, one due later waits.
TEST_F(DelayedGameCall, OccurrencesAddedWhileRunning)
{
	m_aCalls[0].m_pStep = &m_oStep;
	m_aCalls[0].m_pChain = &m_aCalls[1];
	m_aCalls[0].m_fChainTime = 1.0f;
	m_aCalls[2].m_pStep = &m_oStep;
	m_aCalls[2].m_pChain = &m_aCalls[3];
	m_aCalls[2].m_fChainTime = 3.0f;
	m_oStep.AddCallOccurrence(m_aCalls[0], oCGameCallSignalInfo(), 1.0f);
	m_oStep.AddCallOccurrence(m_aCalls[2], oCGameCallSignalInfo(), 1.0f);
	Run(1.0f);
	EXPECT_EQ(oCSceneTrace::Text(), "call C at -1\ncall A at -1\ncall B at -1\n");
	EXPECT_EQ(m_oStep.GetOccurrenceCount(), 1u);
	Run(3.0f);
	EXPECT_EQ(oCSceneTrace::Text(), "call C at -1\ncall A at -1\ncall B at -1\ncall D at -1\n");
}

// In the scene the step runs at -2000 with the scene's own clock, and a
// scene stop drops what is pending.
TEST_F(DelayedGameCall, RunsOnTheSceneClockAndIsDroppedAtStop)
{
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	run.Start();
	oCGameCallSignalInfo info(&run.GrabGame(), &scene, nullptr, oCVec3::Null);
	scene.GrabGameCallStep().AddCallOccurrence(m_aCalls[0], info, 0.0f);
	scene.GrabGameCallStep().AddCallOccurrence(m_aCalls[1], info, 0.25f);
	scene.GrabGameCallStep().AddCallOccurrence(m_aCalls[2], info, 10.0f);
	run.Step(0.125f);
	run.Step(0.125f);
	EXPECT_EQ(oCSceneTrace::Text("call"), "call A at 0.125\ncall B at 0.25\n");
	run.Stop();
	EXPECT_EQ(scene.GrabGameCallStep().GetOccurrenceCount(), 0u);
}
