// Game-call signals in a running scene: delays on the scene clock, orders,
// disabled calls, registration and cancellation, copies, short names and the
// stored form across format versions.
#include <gtest/gtest.h>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "GameCallTestObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

namespace
{
	// A scene with one level holding one trigger, not yet in the scene.
	struct GameCallSignal : ::testing::Test
	{
		void SetUp() override
		{
			oCSceneTrace::Clear();
			m_pTrigger = oNew<oCCallTestTriggerGo>();
			m_pTrigger->SetGoName(oCTStrLiteral<char>("Trigger"));
			m_oLevel.AddGameObject(*m_pTrigger);
		}
		void TearDown() override { oCSceneTrace::Clear(); }
		oCGameCallSignal& Signal() { return m_pTrigger->m_oSignal; }
		std::string Calls() const { return m_oRun.Trace("call "); }

		oCGameLevel m_oLevel; // outlives the runner, which removes it
		oCSceneRunner m_oRun;
		oCCallTestTriggerGo* m_pTrigger = nullptr;
	};
} // namespace

// Nothing runs at the firing; equal delays run in order of addition at the
// next delayed step, the delayed one once the scene clock has gone one second
// further, and a pause holds it back.
TEST_F(GameCallSignal, CallsRunOnTheSceneClockAfterTheirDelay)
{
	oAddTestCall(Signal(), "A", 0.0f);
	oAddTestCall(Signal(), "B", 0.0f);
	oAddTestCall(Signal(), "C", 1.0f);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	m_oRun.Step(0.25f);
	m_pTrigger->Fire();
	EXPECT_EQ(Calls(), "");
	m_oRun.Step(0.25f);
	EXPECT_EQ(Calls(), "call A at 0.5 from Trigger\ncall B at 0.5 from Trigger\n");
	oCSceneTrace::Clear();
	m_oRun.GrabScene().GamePause(true);
	m_oRun.Steps(8, 0.25f);
	EXPECT_EQ(Calls(), "") << "paused: the scene clock stands still";
	m_oRun.GrabScene().GamePause(false);
	m_oRun.Steps(2, 0.25f);
	EXPECT_EQ(Calls(), "") << "0.75 of the second has passed";
	m_oRun.Step(0.25f);
	EXPECT_EQ(Calls(), "call C at 1.25 from Trigger\n");
}

// A call of delay 0 fired by a step that runs before the delayed-call step
// runs in that frame; fired by a step after it, in the next frame.
TEST_F(GameCallSignal, ZeroDelayRunsInTheFrameOnlyWhenFiredBeforeTheDelayedStep)
{
	struct oCFireStep : oIScheduleStep
	{
		oCFireStep(int priority, oCCallTestTriggerGo& trigger)
			: oIScheduleStep(priority, oCTStrLiteral<char>("fire")), m_rTrigger(trigger)
		{
		}
		void StepRun(oSTime const&) override
		{
			if (m_bArmed)
				m_rTrigger.Fire();
			m_bArmed = false;
		}
		oCCallTestTriggerGo& m_rTrigger;
		bool m_bArmed = false;
	};
	oAddTestCall(Signal(), "A", 0.0f);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	int const delayed = oCGameScene::c_iGameCallPriority;
	struct oSCase
	{
		char const* reason;
		int priority;
		char const* sameFrame;
		char const* nextFrame;
	};
	oSCase const cases[] = {
		{"fired above the delayed step: runs in the same frame", delayed + 1000, "call A at 0.5 from Trigger\n", ""},
		{"fired below the delayed step: waits for the next frame", delayed - 1000, "", "call A at 1.25 from Trigger\n"},
	};
	m_oRun.Step(0.25f);
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCSceneTrace::Clear();
		oCFireStep step(c.priority, *m_pTrigger);
		m_oRun.GrabScene().GrabScheduler().AddStep(step);
		step.m_bArmed = true;
		m_oRun.Step(0.25f);
		EXPECT_EQ(Calls(), c.sameFrame);
		oCSceneTrace::Clear();
		m_oRun.Step(0.25f);
		EXPECT_EQ(Calls(), c.nextFrame);
		m_oRun.GrabScene().GrabScheduler().RemoveStep(step);
	}
}

TEST_F(GameCallSignal, FiringTwiceSchedulesEveryCallTwice)
{
	oAddTestCall(Signal(), "A", 0.0f);
	oAddTestCall(Signal(), "B", 0.0f);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	m_pTrigger->Fire();
	m_pTrigger->Fire();
	m_oRun.Step(0.25f);
	// Equal times run newest first: the second firing's calls come first.
	EXPECT_EQ(Calls(), "call A at 0.25 from Trigger\ncall B at 0.25 from Trigger\ncall A at 0.25 from Trigger\ncall B at 0.25 from Trigger\n");
}

TEST_F(GameCallSignal, DisabledCallsAreNeverScheduledNorCounted)
{
	struct oSCase
	{
		char const* reason;
		float delays[3];
		bool enabled[3];
		unsigned count;
		float maxDelay;
	};
	oSCase const cases[] = {
		{"no call at all", {}, {}, 0, 0.0f},
		{"the longest delay is disabled", {0.5f, 2.0f, 0.25f}, {true, false, true}, 3, 0.5f},
		{"every call disabled", {1.0f, 3.0f}, {false, false}, 2, 0.0f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		Signal().Clear();
		for (unsigned i = 0; i < c.count; ++i)
			oAddTestCall(Signal(), c.enabled[i] ? "on" : "off", c.delays[i], c.enabled[i]);
		EXPECT_EQ(Signal().GetMaxCallDelay(), c.maxDelay);
	}
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	m_pTrigger->Fire();
	EXPECT_EQ(m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount(), 0u);
}

// A firing while not registered has no scene to go to: it is dropped.
TEST_F(GameCallSignal, FiringOutsideTheSceneIsDropped)
{
	oAddTestCall(Signal(), "A", 0.0f);
	m_pTrigger->Fire();
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	m_oRun.Steps(2, 0.25f);
	EXPECT_EQ(Calls(), "");
}

TEST_F(GameCallSignal, UnregisteringCancelsPendingCallsForGood)
{
	oAddTestCall(Signal(), "A", 0.5f);
	oAddTestCall(Signal(), "B", 0.0f);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	m_pTrigger->Fire();
	m_oRun.RemoveLevel(m_oLevel);
	EXPECT_EQ(m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount(), 0u);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Steps(4, 0.25f);
	EXPECT_EQ(Calls(), "");
	EXPECT_EQ(m_oRun.Trace("register call"), "register call A\nregister call B\nregister call A\nregister call B\n");
	EXPECT_EQ(m_oRun.Trace("unregister call"), "unregister call A\nunregister call B\n");
}

// A call joining a registered signal is registered at once; one leaving it
// (removed or destroyed) is unregistered and its pending occurrences go.
TEST_F(GameCallSignal, CallsJoiningAndLeavingARegisteredSignal)
{
	oAddTestCall(Signal(), "A", 0.0f);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	oCSceneTrace::Clear();
	oAddTestCall(Signal(), "B", 0.0f);
	oAddTestCall(Signal(), "C", 0.0f);
	EXPECT_EQ(m_oRun.Trace(), "register call B\nregister call C\n");
	EXPECT_EQ(Signal().GetGameCalls().GetLength(), 3u);

	m_pTrigger->Fire();
	oCSceneTrace::Clear();
	oISerializableCall0* removed = Signal()._RemoveCall(0);
	EXPECT_EQ(m_oRun.Trace(), "unregister call A\n");
	EXPECT_EQ(static_cast<oIGameCall*>(removed)->GetSignal(), nullptr);
	Signal().DestroyCall(0); // B
	m_oRun.Step(0.25f);
	EXPECT_EQ(Calls(), "call C at 0.25 from Trigger\n") << "A was removed and B destroyed while pending";
	EXPECT_EQ(Signal().GetGameCalls().GetLength(), 1u);

	// A call destroyed behind its signal's back leaves it first.
	m_pTrigger->Fire();
	oISerializableCall0* c = Signal().GetCalls()[0];
	oISerializable::DestroyObject(c);
	EXPECT_EQ(Signal().GetGameCalls().GetLength(), 0u);
	EXPECT_EQ(m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount(), 0u);
	// The base list still holds the address: take it out without touching it.
	oCTVector<oISerializableCall0*>& calls = const_cast<oCTVector<oISerializableCall0*>&>(Signal().GetCalls());
	calls.Clear();
	oISerializable::DestroyObject(removed);
}

TEST_F(GameCallSignal, AssignmentClonesEachCallAndLeavesOutAFailingClone)
{
	oCCallTestSignalHolder copy;
	oAddTestCall(copy.m_oSignal, "old", 0.0f);
	oAddTestCall(Signal(), "A", 0.5f);
	oAddTestCall(Signal(), "B", 0.0f).m_bFailSave = true;
	oAddTestCall(Signal(), "C", 2.0f, false);
	::testing::internal::CaptureStderr();
	copy.m_oSignal = Signal();
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("could not be copied"), std::string::npos) << errors;
	ASSERT_EQ(copy.m_oSignal.GetGameCalls().GetLength(), 2u);
	oCCallTestCall const* a = static_cast<oCCallTestCall const*>(copy.m_oSignal.GetGameCalls().GetFirst());
	oCCallTestCall const* c = static_cast<oCCallTestCall const*>(copy.m_oSignal.GetGameCalls().GetLast());
	EXPECT_NE(a, Signal().GetCalls()[0]);
	EXPECT_EQ(a->m_sName, "A");
	EXPECT_EQ(a->m_fDelay, 0.5f);
	EXPECT_EQ(c->m_sName, "C");
	EXPECT_FALSE(c->m_bEnable);
	EXPECT_EQ(c->GetSignal(), &copy.m_oSignal);
}

TEST_F(GameCallSignal, ShortNameCountsTheCalls)
{
	struct oSCase
	{
		unsigned count;
		char const* name;
	};
	for (oSCase const& c : {oSCase{0, "empty"}, oSCase{1, "1 call"}, oSCase{3, "3 calls"}})
	{
		Signal().Clear();
		for (unsigned i = 0; i < c.count; ++i)
			oAddTestCall(Signal(), "X", 0.0f);
		oCTString<char> name;
		Signal().BuildShortName(name);
		EXPECT_EQ(oTestStr(name), c.name) << c.count;
	}
}

// The stored form: written whole at the current format and read back; a file
// of format minor 7 has no extra values; a call that is not a game call is
// refused.
TEST_F(GameCallSignal, StoredFormAcrossFormatVersions)
{
	oCCallTestSignalHolder holder;
	oAddTestCall(holder.m_oSignal, "A", 0.5f);
	oAddTestCall(holder.m_oSignal, "B", 0.0f, false);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(holder, binary);
		oCCallTestSignalHolder read;
		oAddTestCall(read.m_oSignal, "replaced", 0.0f);
		ASSERT_TRUE(oTestLoadObject(read, saved, binary));
		ASSERT_EQ(read.m_oSignal.GetGameCalls().GetLength(), 2u);
		EXPECT_EQ(static_cast<oCCallTestCall const*>(read.m_oSignal.GetGameCalls().GetFirst())->m_sName, "A");
		EXPECT_EQ(read.m_oSignal.GetGameCalls().GetFirst()->m_fDelay, 0.5f);
		EXPECT_FALSE(read.m_oSignal.GetGameCalls().GetLast()->m_bEnable);
	}

	// A call stored before delays existed reads delay 0, also into a call
	// that held another delay.
	{
		oCCallTestCall call;
		call.m_sName = "A";
		call.m_fDelay = 0.5f;
		std::string stored = oTestSaveObject(call, false);
		std::string const current = "oIGameCall[8235](1.1)";
		size_t const at = stored.find(current);
		ASSERT_NE(at, std::string::npos) << stored;
		stored.replace(at, current.size(), "oIGameCall[8235](1.0)");
		size_t const line = stored.find("f|m_fDelay=");
		ASSERT_NE(line, std::string::npos) << stored;
		stored.erase(line, stored.find('\n', line) + 1 - line);
		oCCallTestCall read;
		read.m_fDelay = 2.0f;
		ASSERT_TRUE(oTestLoadObject(read, stored, false)) << stored;
		EXPECT_EQ(read.m_fDelay, 0.0f);
		EXPECT_EQ(read.m_sName, "A");
	}

	struct oSCase
	{
		char const* reason;
		char const* file;
		bool ok;
	};
	oSCase const cases[] = {
		{"format minor 7: no version word, no extra values", "SignalMinor7.ot", true},
		{"a call class that is not a game call", "SignalPlainCall.ot", false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCCallTestSignalHolder read;
		::testing::internal::CaptureStderr();
		bool const ok = oISerializable::LoadContentFromFile(read, oCTStr<char>((std::string(TARN_TEST_DATA) + "/" + c.file).c_str()), false);
		std::string const errors = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(ok, c.ok) << errors;
		if (c.ok)
		{
			ASSERT_EQ(read.m_oSignal.GetGameCalls().GetLength(), 1u);
			EXPECT_EQ(static_cast<oCCallTestCall const*>(read.m_oSignal.GetGameCalls().GetFirst())->m_sName, "A");
		}
		else
			EXPECT_TRUE(read.m_oSignal.GetCalls().IsEmpty());
	}
}
