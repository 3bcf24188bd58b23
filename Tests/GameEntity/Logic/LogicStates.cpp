// States and state machines: the lists at start and later, a stopping
// entity, list order, exclusivity of members, components naming themselves
// or each other, and the stored form of minor 0.
#include <gtest/gtest.h>

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	typedef oCEntityCpntStateSettings oTState;


	// "S" switches the test components A to E.
	struct oSStateTemplate
	{
		oSTestTemplate m_oTemplate;
		oTState& m_oState = oAddLogicEntry<oTState>(m_oTemplate, "S");
		oSStateTemplate()
		{
			for (char const* name : {"A", "B", "C", "D", "E"})
				m_oTemplate.Add(name);
		}
	};
} // namespace

TEST(LogicStates, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntStateSettings", 260095302, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntState", 260095307, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntStateMachineSettings", 277897762, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntStateMachine", 277897763, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTState().GetDisplayPriority(), 990);
	EXPECT_EQ(oCEntityCpntStateMachineSettings().GetDisplayPriority(), 990);
	EXPECT_EQ(oTestStr(oTState().GetDefaultName()), "State");
}

// The entity's start activates the during-start list; a later activation by
// another component the after-start list.
TEST(LogicStates, DuringAndAfterStart)
{
	oSStateTemplate t;
	t.m_oState.SetActivateOnStart(true);
	t.m_oState.AddTo(oTState::ActivateDuringStart, "C");
	t.m_oState.AddTo(oTState::ActivateAfterStart, "D");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.m_oTemplate.Register());
	EXPECT_TRUE(oLogicCpnt(e, "C")->IsActivated());
	EXPECT_FALSE(oLogicCpnt(e, "D")->IsActivated());
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "S"));
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "S"));
	EXPECT_TRUE(oLogicCpnt(e, "D")->IsActivated());
}

// On activation the deactivate list comes first: a component in both ends
// active. On deactivation the activate list runs unless the whole entity
// stops.
TEST(LogicStates, ListOrderAndStoppingEntity)
{
	oSStateTemplate t;
	t.m_oTemplate.m_oSettings.GetOwnEntityCpntSettings()[1]->SetActivateOnStart(true); // A
	t.m_oState.AddTo(oTState::DeactivateOnActivation, "A");
	t.m_oState.AddTo(oTState::ActivateOnActivation, "A");
	t.m_oState.AddTo(oTState::ActivateOnActivation, "B");
	t.m_oState.AddTo(oTState::DeactivateOnDeactivation, "B");
	t.m_oState.AddTo(oTState::ActivateOnDeactivation, "E");
	t.m_oState.AddTo(oTState::ActivateOnActivation, "Nobody");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.m_oTemplate.Register());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "S"));
	EXPECT_EQ(oLogicSwitches(), "A~ A* B*");
	EXPECT_EQ(static_cast<oCEntityCpntState*>(oLogicCpnt(e, "S"))->GetList(oTState::ActivateOnActivation).GetLength(), 2u)
		<< "a picker naming nothing is dropped";
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "S"));
	EXPECT_EQ(oLogicSwitches(), "B~ E*") << "deactivated by another component";
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "S"));
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "E"));
	oSEntityTrace::Clear();
	world.m_oContext.GrabOwnSpawner().DespawnAll();
	EXPECT_EQ(oSEntityTrace::Text().find("E*"), std::string::npos) << "stopped with its entity: " << oSEntityTrace::Text();
}

// The machine starts its first member; any member starting stops the
// others before its own activation runs; a deactivated machine leaves the
// active member alone and no longer enforces anything.
TEST(LogicStates, MachineKeepsOneMemberActive)
{
	oSTestTemplate t;
	auto& machine = oAddLogicEntry<oCEntityCpntStateMachineSettings>(t, "M");
	for (char const* name : {"Nobody", "X", "Y", "Z"})
		machine.AddMember(oCTStr<char>(name));
	t.Add("X");
	t.Add("Y");
	t.Add("Z");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "M"));
	EXPECT_EQ(oLogicSwitches(), "X*") << "the first member that resolves";
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Z"));
	EXPECT_EQ(oLogicSwitches(), "X~ Z*");
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "M"));
	EXPECT_TRUE(oLogicCpnt(e, "Z")->IsActivated()) << "deactivation leaves the member active";
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Y"));
	EXPECT_EQ(oLogicSwitches(), "Y*") << "an inactive machine enforces nothing";
	EXPECT_TRUE(oLogicCpnt(e, "Z")->IsActivated());
}

TEST(LogicStates, EmptyMachineDoesNothing)
{
	oSTestTemplate t;
	oAddLogicEntry<oCEntityCpntStateMachineSettings>(t, "M");
	t.Add("X");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "M"));
	EXPECT_TRUE(oLogicCpnt(e, "M")->IsActivated());
	EXPECT_EQ(oLogicSwitches(), "");
}

// Lists naming the component itself, and machines naming each other, end:
// a request to an active component is ignored.
TEST(LogicStates, SelfAndMutualReferencesEnd)
{
	oSTestTemplate t;
	auto& state = oAddLogicEntry<oTState>(t, "S");
	state.AddTo(oTState::ActivateOnActivation, "S");
	state.AddTo(oTState::ActivateOnDeactivation, "S");
	auto& first = oAddLogicEntry<oCEntityCpntStateMachineSettings>(t, "M1");
	first.AddMember("M2");
	first.AddMember("M1");
	auto& second = oAddLogicEntry<oCEntityCpntStateMachineSettings>(t, "M2");
	second.AddMember("M1");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "S"));
	EXPECT_TRUE(oLogicCpnt(e, "S")->IsActivated());
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "S"));
	EXPECT_TRUE(oLogicCpnt(e, "S")->IsActivated()) << "its deactivation list activates it again, once";
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "M1"));
	EXPECT_TRUE(oLogicCpnt(e, "M1")->IsActivated());
	EXPECT_TRUE(oLogicCpnt(e, "M2")->IsActivated());
	EXPECT_EQ(oLogicCpnt(e, "M1")->GetPendingActivations(), 0u);
	EXPECT_EQ(oLogicCpnt(e, "M2")->GetPendingDeactivations(), 0u);
}

// Minor 0 stored the auto-deactivate flag itself; lists read back as
// written; cut files fail.
TEST(LogicStates, StoredForms)
{
	oTState s;
	ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(TARN_TEST_DATA "/Logic/State.minor0.ot"), false));
	EXPECT_TRUE(s.IsAutoDeactivate());
	EXPECT_EQ(s.m_avLists[oTState::ActivateOnActivation].GetLength(), 1u);
	EXPECT_EQ(oTestStr(s.m_avLists[oTState::DeactivateOnActivation][0].GetHashId().GetName()), "Door");
	EXPECT_EQ(oTestStr(s.m_avLists[oTState::ActivateDuringStart][0].GetHashId().GetName()), "Intro");
	EXPECT_EQ(oTestStr(s.m_avLists[oTState::DeactivateOnDeactivation][0].GetHashId().GetName()), "Lamp");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(s, binary);
		oTState back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_TRUE(back.IsAutoDeactivate());
		oTState damaged;
		EXPECT_FALSE(oTestLoadObject(damaged, saved.substr(0, saved.size() / 2), binary));
	}
}
