// The basic teleport call: a level whose trigger holds three teleports runs
// them in the signal's orders; pointers that find nothing move nothing; the
// rotation flag, teleporting onto itself, the short name and the pre-start
// check.
#include <gtest/gtest.h>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Calls/oTeleportCall.h"
#include "GameCallTestObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

namespace
{
	std::string const c_sTeleports = std::string(TARN_TEST_DATA) + "/Teleports.level.ot";

	struct TeleportCall : ::testing::Test
	{
		void SetUp() override { oCSceneTrace::Clear(); }
		void TearDown() override { oCSceneTrace::Clear(); }

		oCCallTestMoverGo& AddMover(char const* name, oCVec3 const& pos, oCQuaternion const& rot = oCQuaternion::Identity)
		{
			oCCallTestMoverGo* go = oNew<oCCallTestMoverGo>();
			go->SetGoName(oCTStr<char>(name));
			go->m_v3Pos = pos;
			go->m_qRot = rot;
			m_oLevel.AddGameObject(*go);
			return *go;
		}
		oCBasicTeleportCall& AddTeleport(char const* object, char const* destination, float delay = 0.0f)
		{
			if (!m_pTrigger)
			{
				m_pTrigger = oNew<oCCallTestTriggerGo>();
				m_pTrigger->SetGoName(oCTStrLiteral<char>("Trigger"));
				m_oLevel.AddGameObject(*m_pTrigger);
			}
			oCBasicTeleportCall* call = oNew<oCBasicTeleportCall>();
			call->m_pObject.SetTargetName(oCTStr<char>(object));
			call->m_pDestination.SetTargetName(oCTStr<char>(destination));
			call->m_fDelay = delay;
			m_pTrigger->m_oSignal.AddCall(*call, true);
			return *call;
		}
		// Fires the trigger and runs one frame.
		void FireAndStep()
		{
			m_pTrigger->Fire();
			m_oRun.Step(0.25f);
		}

		oCGameLevel m_oLevel; // outlives the runner, which removes it
		oCSceneRunner m_oRun;
		oCCallTestTriggerGo* m_pTrigger = nullptr;
	};

	oCQuaternion const c_qTurned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
} // namespace

// The hand-checked level: Trigger's signal holds A (Box1 to Dest1), B (Box2
// to Dest2, position only) and C (Box3 to Dest3, one second later).
TEST_F(TeleportCall, ALevelsTriggerTeleportsByDelay)
{
	ASSERT_TRUE(m_oRun.LoadLevel(m_oLevel, c_sTeleports));
	oCCallTestTriggerGo* trigger = static_cast<oCCallTestTriggerGo*>(m_oLevel.FindGameObjectByName(oCTStrLiteral<char>("Trigger")));
	ASSERT_NE(trigger, nullptr);
	ASSERT_EQ(trigger->m_oSignal.GetGameCalls().GetLength(), 3u);
	m_oRun.Start();
	trigger->Fire();
	m_oRun.Step(0.25f);
	EXPECT_EQ(m_oRun.Trace("moved"), "moved Box1 7\nmoved Box1 56\nmoved Box2 7\n");
	oCSceneTrace::Clear();
	m_oRun.Steps(2, 0.25f);
	EXPECT_EQ(m_oRun.Trace("moved"), "");
	m_oRun.Step(0.25f);
	EXPECT_EQ(m_oRun.Trace("moved"), "moved Box3 7\nmoved Box3 56\n");

	struct oSCase
	{
		char const* box;
		oCVec3 pos;
		oCQuaternion rot;
	};
	oSCase const cases[] = {
		{"Box1", {1, 2, 3}, c_qTurned},
		{"Box2", {4, 5, 6}, oCQuaternion::Identity},
		{"Box3", {7, 8, 9}, c_qTurned},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.box);
		oCCallTestMoverGo const* box = static_cast<oCCallTestMoverGo*>(m_oLevel.FindGameObjectByName(oCTStr<char>(c.box)));
		ASSERT_NE(box, nullptr);
		EXPECT_EQ(box->m_v3Pos, c.pos);
		EXPECT_EQ(box->m_qRot, c.rot);
	}
}

TEST_F(TeleportCall, PointersThatFindNothingMoveNothing)
{
	struct oSCase
	{
		char const* reason;
		char const* object;
		char const* destination;
	};
	oSCase const cases[] = {
		{"empty destination", "level:Box", ""},
		{"destination not in the level", "level:Box", "level:Nowhere"},
		{"destination in a level that is not loaded", "level:Box", "Other:Dest"},
		{"object not in the level", "level:Ghost", "level:Dest"},
	};
	AddMover("Box", {1, 1, 1});
	AddMover("Dest", {5, 5, 5}, c_qTurned);
	for (oSCase const& c : cases)
		AddTeleport(c.object, c.destination);
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	FireAndStep();
	EXPECT_EQ(m_oRun.Trace("moved"), "");
}

// Without the rotation flag only the position changes; onto itself both are
// set to their own values and both changes are still told.
TEST_F(TeleportCall, RotationFlagAndTeleportingOntoItself)
{
	oCCallTestMoverGo& box = AddMover("Box", {1, 1, 1});
	AddMover("Dest", {5, 5, 5}, c_qTurned);
	AddTeleport("level:Box", "level:Dest").m_bApplyRotation = false;
	m_oRun.AddLevel(m_oLevel);
	m_oRun.Start();
	FireAndStep();
	EXPECT_EQ(m_oRun.Trace("moved"), "moved Box 7\n");
	EXPECT_EQ(box.m_v3Pos, oCVec3(5, 5, 5));
	EXPECT_EQ(box.m_qRot, oCQuaternion::Identity);

	m_pTrigger->m_oSignal.Clear();
	AddTeleport("level:Box", "level:Box");
	oCSceneTrace::Clear();
	FireAndStep();
	EXPECT_EQ(m_oRun.Trace("moved"), "moved Box 7\nmoved Box 56\n");
	EXPECT_EQ(box.m_v3Pos, oCVec3(5, 5, 5));
}

TEST_F(TeleportCall, ShortNameAndPreStartCheck)
{
	AddMover("Box", {1, 1, 1});
	oCBasicTeleportCall& named = AddTeleport("level:Box", "level:Gone");
	oCTString<char> name;
	named.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Teleport level:Box to level:Gone");
	AddTeleport("", "");
	m_oRun.AddLevel(m_oLevel);

	oCGameReport report;
	named.GameCheck(oSGameCheck::PostStart, report, nullptr);
	EXPECT_TRUE(report.GetEntries().IsEmpty()) << "only the pre-start check reports";
	m_oRun.GrabScene().GameCheck(oSGameCheck::PreStart, report);
	std::string texts;
	for (oCGameReportEntry const* entry : report.GetEntries())
	{
		texts += oTestStr(entry->GetText()) + "\n";
		EXPECT_EQ(entry->GetObject(), m_pTrigger) << "reports name the object holding the signal";
	}
	EXPECT_EQ(texts,
		"Teleport Call dest ptr: Pointer (Game object): level:Gone not found\n"
		"Teleport Call object ptr: Pointer (Game object):  is empty\n");
}


// A level cut short anywhere around its signal is refused whole; the calls
// already read are destroyed with the rest, once.
TEST_F(TeleportCall, TruncatedLevelWithSignalsIsRefused)
{
	std::string const text = oTestReadFile(c_sTeleports);
	struct oSCase
	{
		char const* reason;
		char const* cutBefore;
	};
	oSCase const cases[] = {
		{"inside a teleport call", "s|m_pDestination=level:Dest2"},
		{"inside the signal, after its calls", "u|SignalExtra=1"},
		{"after the trigger, before the movers", "SingleObject5=C15"},
		{"before the level block", "*a_pLevel=C0"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		size_t const at = text.find(c.cutBefore);
		ASSERT_NE(at, std::string::npos);
		oCTestTempDir temp;
		ASSERT_TRUE(temp.Write("Cut.level.ot", text.substr(0, at)));
		std::string const path = temp.File("Cut.level.ot");
		oCGameLevel level;
		::testing::internal::CaptureStderr();
		EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>(path.c_str())));
		::testing::internal::GetCapturedStderr();
		EXPECT_TRUE(level.GetGameObjects().IsEmpty());
	}
}
