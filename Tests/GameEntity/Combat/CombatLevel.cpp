// The combat level (Combat.level.ot): a floor with a ledge at x = 10; an
// attacker with a ghost blade, a collision attack, a detector and a swipe
// attack; a target beside it with two volumes, a node, a hittable and hit
// points; a launcher whose projectile attack shoots the "Arrow" model; a
// crate with a physic volume above the floor; a walker with a basic dynamic
// near the ledge. Loaded into a scene with physics and positioning nodes,
// fought in, and written back.

#include <gtest/gtest.h>

#include <string>

#include "Body/BodyTypes.h"
#include "Combat/CombatTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Body/oEntityCpntBasicDynamic.h"
#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/Combat/oEntityCpntProjectile.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Support/TestFiles.h"

namespace
{
	oCEntity* oCombatEntity(oCGameLevel const& level, char const* name)
	{
		auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(level.FindGameObjectByName(oCTStr<char>(name)));
		return spawner ? spawner->GetEntity() : nullptr;
	}
} // namespace

TEST(CombatLevel, Run)
{
	std::string const source = TARN_TEST_DATA "/Combat.level.ot";
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSBodyWorld world;
	oCGpnSceneContext gpn;
	world.m_oEntities.m_oRun.GrabScene().AddSceneContext(gpn);
	ASSERT_TRUE(world.m_oEntities.m_oRun.LoadLevel(level, source));
	world.m_oEntities.m_oRun.Start();
	oCEntity* attacker = oCombatEntity(level, "Attacker");
	oCEntity* target = oCombatEntity(level, "Target");
	oCEntity* launcher = oCombatEntity(level, "Launcher");
	oCEntity* crate = oCombatEntity(level, "Crate");
	oCEntity* walker = oCombatEntity(level, "Walker");
	ASSERT_TRUE(attacker && target && launcher && crate && walker);
	auto& hp = oCombatCpnt<oCEntityCpntHitPoint>(*target, "HP");
	ASSERT_FLOAT_EQ(hp.GetHitPoint(), 100.f);

	oIEntityCpnt::SafeActivate(oLogicCpnt(*attacker, "Strike"));
	EXPECT_FLOAT_EQ(hp.GetHitPoint(), 90.f) << "two volumes, one hit";
	oIEntityCpnt::SafeActivate(oLogicCpnt(*attacker, "Swipe"));
	EXPECT_FLOAT_EQ(hp.GetHitPoint(), 80.f) << "the detector finds the target's node";
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(*attacker, "Strike"));
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(*attacker, "Swipe"));

	unsigned const before = world.m_oEntities.m_oContext.GrabOwnSpawner().ComputeSpawned();
	oIEntityCpnt::SafeActivate(oLogicCpnt(*launcher, "Shoot"));
	EXPECT_EQ(world.m_oEntities.m_oContext.GrabOwnSpawner().ComputeSpawned(), before + 1) << "one arrow";

	auto& move = oCombatCpnt<oCEntityCpntBasicDynamic>(*walker, "Move");
	EXPECT_TRUE(move.IsOnGround());
	move.SetVelocity(oCVec3(5.f, 0.f, 0.f));
	oSTime time;
	time.m_fDelta = 1.f / 60.f;
	for (int i = 0; i < 60; ++i)
	{
		world.World().Update(time);
		world.Frame(time.m_fDelta);
	}
	EXPECT_FALSE(move.IsOnGround()) << "off the ledge";
	EXPECT_LT(walker->GetPosition().m_fY, -1.f);
	EXPECT_NEAR(crate->GetPosition().m_fY, 0.5f, 0.05f) << "the crate came to rest on the floor";

	world.m_oEntities.m_oRun.Stop();
	world.m_oEntities.m_oRun.RemoveLevel(level);
	world.m_oEntities.m_oRun.GrabScene().RemoveSceneContext(gpn);
	oCTestTempDir dir;
	std::string const text = dir.File("back.level.ot");
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(text.c_str()), false));
	EXPECT_EQ(oTestReadFile(text), oTestReadFile(source)) << "written back as text";
}
