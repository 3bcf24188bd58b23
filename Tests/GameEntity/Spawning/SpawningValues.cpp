// The spawner value hands the spawning entity's value to the constant
// values of what its sibling spawns; the despawn removes its entity, and
// one from a spawner level object runs the spawner's destroyed calls and
// stays gone after a save and reload.
#include <gtest/gtest.h>

#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/Spawning/oEntityCpntSpawnerValue.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Logic/LogicTraceTypes.h"
#include "Spawning/SpawningTypes.h"
#include "Support/TestReflection.h"

TEST(SpawningValues, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntSpawnerValueSettings", 292942574, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntSpawnerValue", 292942782, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntDespawnSettings", 265043361, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntDespawn", 265043379, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntSpawnerValueSettings value;
	EXPECT_TRUE(value.IsActivateOnStart());
	EXPECT_EQ(value.m_oValue.GetDefaultValue().GetType(), oCEntityValueUnion::Float);
	oCEntityCpntDespawnSettings despawn;
	EXPECT_TRUE(despawn.IsAutoDeactivate());
	EXPECT_TRUE(despawn.IsAutoDeactivateLocked());
	oExpectLogicRoundTrip(value);
}

// The child holds float constants "Speed" and "Size" around an int
// constant "Count", each followed by a test component listening to it; the
// gun hands 2.5 under each target name.
TEST(SpawningValues, SpawnerValue)
{
	struct
	{
		char const* m_szWhat;
		char const* m_szTarget;
		bool m_bSibling;
		bool m_bSpeed, m_bSize;
	} const rows[] = {
		{"an empty name fills the first constant", "", true, true, false},
		{"by name", "Size", true, false, true},
		{"a float into an int constant is ignored", "Count", true, false, false},
		{"no sibling spawner", "Speed", false, false, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oSSpawningLevel level;
		oCEntitySettings& model = level.m_pChild->GrabEntitySettings();
		for (char const* name : {"Speed", "Count", "Size"})
		{
			auto* c = oCTRegisterClass<oCEntityCpntConstantValueSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntConstantValueSettings>();
			c->SetName(oCTStr<char>(name));
			if (*name == 'C')
				c->m_oValue.SetValue(3);
			model.AddEntityCpntSettings(*c);
			auto* spy = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
			spy->SetName(oCTStr<char>((std::string("Spy") + name).c_str()));
			spy->m_oListen.SetCpntAndSignal(name, *name == 'C' ? c_iLogicInt : c_iLogicFloat);
			model.AddEntityCpntSettings(*spy);
		}
		oCEntitySettingsGo& gun = level.AddModel("Gun");
		level.AddSpawner(gun, "Spawn");
		gun.GrabEntitySettings().AddEntityCpntSettings(*oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>()).SetName(oCTStrLiteral<char>("Pub"));
		auto* value = oCTRegisterClass<oCEntityCpntSpawnerValueSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntSpawnerValueSettings>();
		value->SetName(oCTStrLiteral<char>("Hand"));
		value->m_oEntitySpawner.SetCpntName(oCTStr<char>(row.m_bSibling ? "Spawn" : "Nobody"));
		value->m_sTargetCpntName = oCTStr<char>(row.m_szTarget);
		value->m_oValue.SetCpntAndSignal("Pub", c_iLogicFloat);
		gun.GrabEntitySettings().AddEntityCpntSettings(*value);
		oCEntity& e = level.Spawn(gun);
		oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(2.5f));
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Spawn"));
		std::string const trace = oSEntityTrace::Text();
		EXPECT_EQ(trace.find("SpySpeed.got(2.5)") != std::string::npos, row.m_bSpeed) << trace;
		EXPECT_EQ(trace.find("SpySize.got(2.5)") != std::string::npos, row.m_bSize) << trace;
		EXPECT_EQ(trace.find("SpyCount.got(2"), std::string::npos) << trace;
		// Inactive, it hands nothing.
		oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Hand"));
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Spawn"));
		EXPECT_EQ(oSEntityTrace::Text().find("got(2.5)"), std::string::npos);
	}
}

// A crate of a spawner level object despawns itself: it goes at the next
// dispatch and the despawn pass, the spawner's destroyed call runs, and a
// save and reload does not bring it back.
TEST(SpawningValues, DespawnFromASpawnerLevelObject)
{
	oCGameLevel level;
	oSEntityWorld world;
	oCEntitySpawnerGo* crate = oNew<oCEntitySpawnerGo>();
	crate->SetGoName(oCTStrLiteral<char>("Crate"));
	auto* despawn = oCTRegisterClass<oCEntityCpntDespawnSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntDespawnSettings>();
	despawn->SetName(oCTStrLiteral<char>("Gone"));
	crate->GrabEntitySettings().AddEntityCpntSettings(*despawn);
	auto* call = static_cast<oCLogicTraceGameCall*>(crate->GrabOnEntityDestroyed().CreateCall(*oCTRegisterClass<oCLogicTraceGameCall>::MetaClass()));
	call->m_sName = oCTStrLiteral<char>("destroyed");
	level.AddGameObject(*crate);
	oCSceneTrace::Clear();
	world.m_oRun.AddLevel(level);
	world.m_oRun.Start();
	world.m_oRun.Step(0.1f);
	ASSERT_TRUE(crate->Sc_IsSpawned());
	oIEntityCpnt* gone = oLogicCpnt(*crate->GetEntity(), "Gone");
	oIEntityCpnt::SafeActivate(gone);
	EXPECT_FALSE(gone->IsActivated()) << "auto-deactivated";
	EXPECT_TRUE(crate->Sc_IsSpawned()) << "waits for the dispatch";
	world.m_oRun.Step(0.1f);
	world.m_oRun.Step(0.1f);
	EXPECT_FALSE(crate->Sc_IsSpawned());
	EXPECT_FALSE(crate->IsMustBeSpawned());
	EXPECT_NE(oCSceneTrace::Text().find("call destroyed"), std::string::npos) << oCSceneTrace::Text();
	oCEntitySpawnerGoState state;
	crate->SaveGoState(state);
	crate->LoadGoState(state);
	world.m_oRun.Step(0.1f);
	EXPECT_FALSE(crate->Sc_IsSpawned()) << "not respawned after a reload";
	world.m_oRun.Stop();
	world.m_oRun.RemoveLevel(level);
}
