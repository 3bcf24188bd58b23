// Constant values and game-call components: publishing on start and on
// activation, pushed values of the right and wrong kind, the typed signal
// id; game calls fired per activation after their delays, an empty signal,
// and the stored forms.
#include <gtest/gtest.h>

#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "LogicTraceTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

TEST(LogicConstants, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntConstantValueSettings", 265467094, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntConstantValue", 265467099, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntGameCallSettings", 260119399, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntGameCall", 260119401, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntConstantValueSettings constant;
	EXPECT_TRUE(constant.IsActivateOnStart());
	EXPECT_EQ(constant.m_oValue.GetType(), oCEntityValueUnion::Float);
	oCEntityCpntGameCallSettings call;
	EXPECT_TRUE(call.IsAutoDeactivate());
	EXPECT_TRUE(call.IsAutoDeactivateLocked());
	EXPECT_EQ(call.GetDisplayPriority(), 980);
}

// "Spy" listens to the int constant from the template, so it hears the
// value published by the start.
TEST(LogicConstants, ConstantValue)
{
	oSTestTemplate t;
	oCTestCpntSettings& spy = t.Add("Spy");
	spy.m_oListen.GrabDefaultValue().SetValue(-1);
	spy.m_oListen.SetCpntAndSignal("Const", oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Int);
	oAddLogicEntry<oCEntityCpntConstantValueSettings>(t, "Const", true).m_oValue.SetValue(5);
	oAddLogicEntry<oCEntityCpntConstantValueSettings>(t, "Flag", true).m_oValue.SetValue(true);
	oSEntityWorld world;
	oSEntityTrace::Clear();
	oCEntity& e = world.Spawn(t.Register());
	EXPECT_NE(oSEntityTrace::Text().find("Spy.got(5)"), std::string::npos) << "published when the entity starts";
	auto* constant = static_cast<oCEntityCpntConstantValue*>(oLogicCpnt(e, "Const"));
	EXPECT_TRUE(constant->IsActivated()) << "a constant stays active";
	oCLogicValueSpy values(*constant, oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Int);
	constant->SetValue(oCEntityValueUnion(2.5f));
	constant->SetValue(oCEntityValueUnion(9));
	oIEntityCpnt::SafeDeactivate(constant);
	oIEntityCpnt::SafeActivate(constant);
	EXPECT_EQ(values.Text(), "9 5") << "another kind is ignored; the next activation republishes the designer's value";
	auto* flag = static_cast<oCEntityCpntConstantValue*>(oLogicCpnt(e, "Flag"));
	EXPECT_EQ(flag->GetValueType(), oCEntityValueUnion::Bool);
	EXPECT_NE(flag->GrabValueSignal(265472356 + 2), nullptr);
	EXPECT_EQ(flag->GrabValueSignal(265472356), nullptr) << "the float id is the base's, which publishes nothing there";
	EXPECT_NE(flag->GrabValueSignal(oIEntityCpnt::c_iActivatedSignalId), nullptr);
}

namespace
{
	// A level holding one spawner "Caller" whose template holds the game
	// call component "Call" with calls A (0.1 s) and B (0.25 s), unless empty.
	struct oSCallLevel
	{
		oCGameLevel m_oLevel; // outlives the world, which takes it out of the scene
		oSLogicWorld m_oWorld;
		oCEntitySpawnerGo* m_pSpawner = nullptr;

		explicit oSCallLevel(bool withCalls)
		{
			m_pSpawner = oNew<oCEntitySpawnerGo>();
			m_pSpawner->SetGoName("Caller");
			auto* settings = oCTRegisterClass<oCEntityCpntGameCallSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntGameCallSettings>();
			settings->SetName("Call");
			if (withCalls)
				for (auto const& [name, delay] : {std::pair<char const*, float>{"A", 0.1f}, {"B", 0.25f}})
				{
					auto* call = oCTRegisterClass<oCLogicTraceGameCall>::MetaClass()->CreateObjectPtrT<oCLogicTraceGameCall>();
					call->m_sName = name;
					call->m_fDelay = delay;
					settings->GrabSignal().AddCall(*call, false);
				}
			m_pSpawner->GrabEntitySettings().AddEntityCpntSettings(*settings);
			m_oLevel.AddGameObject(*m_pSpawner);
			m_oWorld.m_oRun.AddLevel(m_oLevel);
			m_oWorld.m_oRun.Start();
		}
		oIEntityCpnt* Call() const { return oLogicCpnt(*m_pSpawner->GetEntity(), "Call"); }
	};
} // namespace

// Two activations, at scene times 0 and 0.1: each schedules both calls
// after their own delays.
TEST(LogicConstants, GameCallFiresPerActivation)
{
	oSCallLevel level(true);
	ASSERT_NE(level.m_pSpawner->GetEntity(), nullptr);
	EXPECT_TRUE(level.m_pSpawner->GetEntitySettings().GetOwnEntityCpntSettings()[0]->GetGoOwner() == level.m_pSpawner);
	oIEntityCpnt::SafeActivate(level.Call());
	EXPECT_FALSE(level.Call()->IsActivated()) << "one firing per activation";
	level.m_oWorld.m_oRun.Step(0.1f);
	oIEntityCpnt::SafeActivate(level.Call());
	level.m_oWorld.m_oRun.Steps(4, 0.1f);
	std::string calls;
	for (std::string const& line : oCSceneTrace::Lines())
		if (line.find(": call ") != std::string::npos)
			calls += line.substr(line.find("call ")) + "\n";
	EXPECT_EQ(calls, "call A t=0.1 from Caller\ncall A t=0.2 from Caller\ncall B t=0.3 from Caller\ncall B t=0.4 from Caller\n");
}

TEST(LogicConstants, EmptyGameCallDoesNothing)
{
	oSCallLevel level(false);
	unsigned const before = level.m_oWorld.m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount();
	oIEntityCpnt::SafeActivate(level.Call());
	EXPECT_EQ(level.m_oWorld.m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount(), before);
	EXPECT_FALSE(level.Call()->IsActivated());
}

// Minor 0 held a picker and a second signal, both dropped; the current
// form reads back as written; a cut file fails.
TEST(LogicConstants, StoredForms)
{
	oCEntityCpntGameCallSettings old;
	old.SetAutoDeactivate(false);
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/Logic/GameCall.minor0.ot"), false));
	ASSERT_EQ(old.GetSignal().GetGameCalls().GetLength(), 1u);
	EXPECT_EQ(oTestStr(static_cast<oCLogicTraceGameCall const*>(old.GetSignal().GetGameCalls().GetFirst())->m_sName), "Kept");
	EXPECT_TRUE(old.IsAutoDeactivate()) << "locked on";
	oCEntityCpntConstantValueSettings constant;
	constant.m_oValue.SetValue(oCTStrLiteral<char>("text"));
	oExpectLogicRoundTrip(old);
	oExpectLogicRoundTrip(constant);
}
