// The entity-spawner component built in code: batches and their limit, the
// spawn point and volume, the three ownership modes, the ejection impulse
// and the shared generator; then its stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kernel/Numbers/oRandom.h"
#include "Spawning/SpawningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	oCEntityCpntEntitySpawner* oSpawner(oCEntity const& entity, char const* name = "Spawn")
	{
		return static_cast<oCEntityCpntEntitySpawner*>(oLogicCpnt(entity, name));
	}
	oCQuaternion const c_qQuarter(0.f, std::sin(0.7853982f), 0.f, std::cos(0.7853982f));
} // namespace

TEST(SpawningSpawner, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntEntitySpawnerSettings", 267629483, "oIEntityCpntSettings", 1, 5, false},
		{"oCEntityCpntEntitySpawner", 267629480, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntEntitySpawnerSettings s;
	EXPECT_EQ(s.m_uCount, 1u);
	EXPECT_EQ(s.m_oSpawnExtent.m_iKind, int(oSExtent::Sphere));
	EXPECT_EQ(s.m_oSpawnExtent.m_fSphereRadius, 0.f);
	EXPECT_EQ(s.m_oEjectionDir.GetDefaultValue().GetVec3(), oCVec3(0.f, 0.f, 1.f));
	EXPECT_EQ(s.m_oImpactRadius.GetDefaultValue().GetFloat(), 1.f);
}

// Fire-and-forget batches from a gun at (1, 2, 3) turned a quarter: the
// default volume puts every entity at the point with its orientation; the
// component deactivates itself whatever it spawned; a batch is capped.
TEST(SpawningSpawner, Batches)
{
	struct
	{
		char const* m_szWhat;
		unsigned m_uCount;
		bool m_bBound;
		unsigned m_uSpawned;
	} const rows[] = {
		{"three at the point", 3, true, 3},
		{"count 0", 0, true, 0},
		{"no model", 2, false, 0},
		{"over the limit", 300, true, oCEntityCpntEntitySpawnerSettings::c_uMaxBatch},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oSSpawningLevel level;
		oCEntitySettingsGo& gun = level.AddModel("Gun");
		oCEntityCpntEntitySpawnerSettings& settings = level.AddSpawner(gun, "Spawn");
		settings.m_uCount = row.m_uCount;
		if (!row.m_bBound)
			settings.m_oEntitySettingsGo.SetTargetName(oCTStrLiteral<char>("Nobody"));
		oCEntity& e = level.Spawn(gun, oCVec3(1.f, 2.f, 3.f), c_qQuarter);
		level.Watch(e, "Spawn");
		oIEntityCpnt::SafeActivate(oSpawner(e));
		EXPECT_FALSE(oSpawner(e)->IsActivated());
		ASSERT_EQ(level.m_aSpawned.size(), size_t(row.m_uSpawned));
		for (oSSpawnRecord const& r : level.m_aSpawned)
		{
			oExpectNearVec(oCVec3(1.f, 2.f, 3.f), r.m_v3Position);
			EXPECT_NEAR(std::fabs(r.m_qOrientation.Dot(c_qQuarter)), 1.f, 1e-5f);
			EXPECT_TRUE(r.m_av3Forces.empty());
			EXPECT_EQ(r.m_pEntity->GetSpawner(), &level.m_oWorld.m_oContext.GrabOwnSpawner()) << "independent of the component";
		}
		EXPECT_TRUE(oSpawner(e)->GetOwnSpawner().IsEmpty());
	}
}

// The impulse of one entity for F = 2, D = +Z, k1 = 1, k2 = 3, R = 4 and an
// impact point P = (5, 0, 0).
TEST(SpawningSpawner, Ejection)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCVec3 const p(5.f, 0.f, 0.f);
	struct
	{
		char const* m_szWhat;
		oSEntitySpawnerEjection::EType m_eMode;
		oCVec3 m_v3Spawn;
		float m_fRadius;
		oCVec3 m_v3Force, m_v3Point;
	} const rows[] = {
		{"at P: full radial and directional", oSEntitySpawnerEjection::WorldImpactPos, p, 4.f, oCVec3(0.f, 0.f, -8.f), p},
		{"beyond R: no radial part", oSEntitySpawnerEjection::WorldImpactPos, p + oCVec3(0.f, 0.f, -5.f), 4.f, oCVec3(0.f, 0.f, -2.f), p},
		{"along +D: no directional part", oSEntitySpawnerEjection::WorldImpactPos, p + oCVec3(0.f, 0.f, 2.f), 4.f, oCVec3(0.f, 0.f, 3.f), p},
		{"sideways inside R", oSEntitySpawnerEjection::WorldImpactPos, p + oCVec3(1.f, 0.f, 0.f), 4.f, oCVec3(4.5f, 0.f, 0.f), p},
		{"radius 0: no radial part", oSEntitySpawnerEjection::WorldImpactPos, p + oCVec3(0.f, 0.f, -2.f), 0.f, oCVec3(0.f, 0.f, -2.f), p},
		{"radius -1: no radial part", oSEntitySpawnerEjection::WorldImpactPos, p, -1.f, oCVec3(0.f, 0.f, -2.f), p},
		{"radius NaN: no radial part", oSEntitySpawnerEjection::WorldImpactPos, p, nan, oCVec3(0.f, 0.f, -2.f), p},
		{"world direction", oSEntitySpawnerEjection::WorldDirection, p, 4.f, oCVec3(0.f, 0.f, -2.f), oCVec3(1.f, 1.f, 1.f)},
		{"none", oSEntitySpawnerEjection::None, p, 4.f, oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f)},
	};
	oSSpawningLevel level;
	oCEntitySettingsGo& gun = level.AddModel("Gun");
	oCEntityCpntEntitySpawnerSettings& settings = level.AddSpawner(gun, "Spawn");
	for (char const* publisher : {"F", "P", "D", "R"})
		gun.GrabEntitySettings().AddEntityCpntSettings(*oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>()).SetName(oCTStr<char>(publisher));
	settings.m_oEjectionForce.SetCpntAndSignal("F", c_iLogicFloat);
	settings.m_oImpactPos.SetCpntAndSignal("P", c_iLogicVec3);
	settings.m_oEjectionDir.SetCpntAndSignal("D", c_iLogicVec3);
	settings.m_oImpactRadius.SetCpntAndSignal("R", c_iLogicFloat);
	settings.m_fRadialFactor = 3.f;
	oCEntity& e = level.Spawn(gun, oCVec3(1.f, 1.f, 1.f));
	oTestCpnt(e, "F")->Publish(oCEntityValueUnion(2.f));
	oTestCpnt(e, "P")->Publish(oCEntityValueUnion(p));
	oTestCpnt(e, "D")->Publish(oCEntityValueUnion(oCVec3(0.f, 0.f, 1.f)));
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		settings.m_eEjection = row.m_eMode;
		oTestCpnt(e, "R")->Publish(oCEntityValueUnion(row.m_fRadius));
		oCVec3 point;
		oExpectNearVec(row.m_v3Force, oSpawner(e)->ComputeEjection(row.m_v3Spawn, oCVec3(1.f, 1.f, 1.f), point), "force");
		oExpectNearVec(row.m_v3Point, point, "point");
	}
	// Spawned at the gun, beyond R from P along -X... the activation hands
	// each entity its impulse.
	settings.m_eEjection = oSEntitySpawnerEjection::WorldDirection;
	level.Watch(e, "Spawn");
	oIEntityCpnt::SafeActivate(oSpawner(e));
	ASSERT_EQ(level.m_aSpawned.size(), 1u);
	ASSERT_EQ(level.m_aSpawned[0].m_av3Forces.size(), 1u);
	oExpectNearVec(oCVec3(0.f, 0.f, -2.f), level.m_aSpawned[0].m_av3Forces[0]);
	oExpectNearVec(oCVec3(1.f, 1.f, 1.f), level.m_aSpawned[0].m_av3Points[0]);
}

// Attached entities hang under the spawn point, follow it at each
// post-update, get no impulse and go when the owner goes; kept ones stay
// with an active component until it deactivates.
TEST(SpawningSpawner, AttachedAndKept)
{
	oSSpawningLevel level;
	oCEntitySettingsGo& gun = level.AddModel("Gun");
	oCEntityCpntEntitySpawnerSettings& attached = level.AddSpawner(gun, "Spawn");
	attached.m_bAttachToSpawner = true;
	attached.m_eEjection = oSEntitySpawnerEjection::WorldDirection;
	attached.m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	oCEntityCpntEntitySpawnerSettings& kept = level.AddSpawner(gun, "Keep");
	kept.m_bDespawnOnDeactivate = true;
	kept.m_uCount = 2;
	oCEntity& e = level.Spawn(gun, oCVec3(1.f, 2.f, 3.f));
	level.Watch(e, "Spawn");
	oIEntityCpnt::SafeActivate(oSpawner(e));
	ASSERT_EQ(level.m_aSpawned.size(), 1u);
	oCEntity& child = *level.m_aSpawned[0].m_pEntity;
	EXPECT_TRUE(level.m_aSpawned[0].m_av3Forces.empty());
	EXPECT_FALSE(oSpawner(e)->IsActivated());
	EXPECT_TRUE(oSpawner(e)->IsInPostUpdate());
	EXPECT_EQ(child.GetSpawner(), &oSpawner(e)->GetOwnSpawner());
	oExpectNearVec(oCVec3(0.f, 0.f, 0.f), child.GetPosition(), "local to the attach node");
	e.SetPosition(oCVec3(4.f, 0.f, 0.f));
	level.m_oWorld.Frame(0.1f);
	child.GrabNode().ForceUpdateWorldTransformRec();
	oExpectNearVec(oCVec3(4.f, 1.f, 0.f), child.GetNode().GetWorldTransform().GetTranslation(), "follows the point");

	level.Watch(e, "Keep");
	oIEntityCpnt::SafeActivate(oSpawner(e, "Keep"));
	EXPECT_TRUE(oSpawner(e, "Keep")->IsActivated());
	EXPECT_EQ(oSpawner(e, "Keep")->GetOwnSpawner().ComputeSpawned(), 2u);
	oIEntityCpnt::SafeDeactivate(oSpawner(e, "Keep"));
	EXPECT_TRUE(oSpawner(e, "Keep")->GetOwnSpawner().IsEmpty());

	// The child asks for its own end: the context's pass serves the
	// component's spawner, which then leaves the post-update.
	child.DestroyEntity();
	level.m_oWorld.Frame(0.1f);
	EXPECT_TRUE(oSpawner(e)->GetOwnSpawner().IsEmpty());
	level.m_oWorld.Frame(0.1f);
	EXPECT_FALSE(oSpawner(e)->IsInPostUpdate());
	oIEntityCpnt::SafeActivate(oSpawner(e));
	EXPECT_EQ(oSpawner(e)->GetOwnSpawner().ComputeSpawned(), 1u);
	level.m_oWorld.m_oContext.GrabOwnSpawner().DespawnObject(e); // unlinks: the batch goes first
	EXPECT_EQ(level.m_oWorld.m_oContext.GrabOwnSpawner().ComputeSpawned(), 0u);
}

// Two components spawning in one frame draw successive numbers of the one
// generator seeded with 1: the order of activation decides who gets which.
TEST(SpawningSpawner, SharedGenerator)
{
	for (bool firstA : {true, false})
	{
		SCOPED_TRACE(firstA ? "A first" : "B first");
		oSSpawningLevel level;
		oCEntitySettingsGo& gun = level.AddModel("Gun");
		for (char const* name : {"A", "B"})
			level.AddSpawner(gun, name).m_oSpawnExtent = oCExtentUnion(2.f);
		oCEntity& e = level.Spawn(gun);
		level.Watch(e, "A");
		level.Watch(e, "B");
		oCEntityCpntEntitySpawner::GrabRandom().SetSeed(1);
		oIEntityCpnt::SafeActivate(oSpawner(e, firstA ? "A" : "B"));
		oIEntityCpnt::SafeActivate(oSpawner(e, firstA ? "B" : "A"));
		oCRandom random(1);
		oCVec3 first, second;
		oCExtentUnion(2.f).ComputeRandomPoint(first, random);
		oCExtentUnion(2.f).ComputeRandomPoint(second, random);
		ASSERT_EQ(level.m_aSpawned.size(), 2u);
		EXPECT_FALSE(first == second);
		oExpectNearVec(first, level.m_aSpawned[0].m_v3Position);
		oExpectNearVec(second, level.m_aSpawned[1].m_v3Position);
	}
}

// Minors 1, 2 and 4 drop their old fields and keep the later defaults; the
// current form reads back the same and fails cut short or with an ejection
// mode out of range.
TEST(SpawningSpawner, StoredForms)
{
	for (char const* file : {"EntitySpawner.minor1.ot", "EntitySpawner.minor2.ot", "EntitySpawner.minor4.ot"})
	{
		SCOPED_TRACE(file);
		oCEntityCpntEntitySpawnerSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Spawning/" + file), false));
		EXPECT_EQ(oTestStr(s.m_oEntitySettingsGo.GetTargetName()), "level:Child");
		EXPECT_EQ(oTestStr(s.m_oLocator.m_sLocatorName), "Muzzle");
		EXPECT_EQ(s.m_uCount, 4u);
		EXPECT_TRUE(s.m_bAttachToSpawner);
		EXPECT_FALSE(s.m_bDespawnOnDeactivate);
		EXPECT_EQ(s.m_eEjection, oSEntitySpawnerEjection::None);
		EXPECT_EQ(s.m_oSpawnExtent.m_fSphereRadius, 0.f);
	}
	oCEntityCpntEntitySpawnerSettings s;
	s.m_uCount = 7;
	s.m_eEjection = oSEntitySpawnerEjection::WorldImpactPos;
	s.m_fRadialFactor = 0.5f;
	oExpectLogicRoundTrip(s);
	std::string text = oTestSaveObject(s, false);
	size_t const at = text.find("i|m_eEjection=2");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 15, "i|m_eEjection=3");
	oCEntityCpntEntitySpawnerSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false));
}
