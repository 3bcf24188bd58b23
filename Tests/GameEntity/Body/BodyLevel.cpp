// The bodies level (Bodies.level.ot): a floor and a wall of static boxes, a
// crate whose mesh does not load, a kinematic platform with a rider standing
// on it, and a spawner scaled on one axis with an upright and a tilted
// volume. Loaded into a scene with physics, run, and written back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Basis/oGameReport.h"
#include "Body/BodyTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeFollowLinker.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Support/TestFiles.h"

namespace
{
	oCEntitySpawnerGo& oBodiesSpawner(oCGameLevel const& level, char const* name)
	{
		return *dynamic_cast<oCEntitySpawnerGo*>(level.FindGameObjectByName(oCTStr<char>(name)));
	}
} // namespace

TEST(BodyLevel, Run)
{
	std::string const source = TARN_TEST_DATA "/Bodies.level.ot";
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSBodyWorld world;
	ASSERT_TRUE(world.m_oEntities.m_oRun.LoadLevel(level, source));
	world.m_oEntities.m_oRun.Start();
	oCEntity* crate = oBodiesSpawner(level, "Crate").GetEntity();
	oCEntity* platform = oBodiesSpawner(level, "Platform").GetEntity();
	oCEntity* rider = oBodiesSpawner(level, "Rider").GetEntity();
	ASSERT_TRUE(crate && platform && rider);

	auto& look = oBodyCpnt<oCEntityCpnt3dGraphicObject>(*crate, "Look");
	EXPECT_EQ(look.GetGraphicObject(), nullptr) << "its geometry does not load";
	EXPECT_EQ(look.Settings().m_arMaterials.GetLength(), 2u) << "the stored slots are kept";
	EXPECT_NE(oBodyCpnt<oCEntityCpntCollisionVolume>(*crate, "Body").GetPhysicObject(), nullptr);

	world.m_oEntities.m_oRun.Step(0.02f);
	auto& ride = oBodyCpnt<oCEntityCpntCollisionVolumeFollowLinker>(*rider, "Ride");
	ASSERT_EQ(ride.GetCarrier(), platform);
	oCVec3 const before = rider->GetPosition();
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5235988f);
	platform->SetOrientation(turn);
	oCVec3 const expected = turn.TransformVector(before - platform->GetPosition()) + platform->GetPosition();
	EXPECT_NEAR(rider->GetPosition().m_fX, expected.m_fX, 1e-4f);
	EXPECT_NEAR(rider->GetPosition().m_fZ, expected.m_fZ, 1e-4f);

	oCEntitySpawnerGo& scaled = oBodiesSpawner(level, "Scaled");
	unsigned errors = 0;
	for (oIEntityCpntSettings const* s : scaled.GetEntitySettings().GetOwnEntityCpntSettings())
	{
		oCGameReport report;
		s->GameCheck(oSGameCheck::PreStart, report, scaled.GetEntitySettings());
		errors += report.GetEntryCount(oSGameReportLevel::Error);
	}
	EXPECT_EQ(errors, 1u) << "the tilted volume only";

	world.m_oEntities.m_oRun.Stop();
	world.m_oEntities.m_oRun.RemoveLevel(level);
	oCTestTempDir dir;
	std::string const text = dir.File("back.level.ot");
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(text.c_str()), false));
	EXPECT_EQ(oTestReadFile(text), oTestReadFile(source)) << "written back as text";
	// The stand-in the missing mesh left in the libraries goes with the test.
	g_oGeometryLibrary.Clear();
	g_oMeshLibrary.Clear();
	g_oMeshBufferLibrary.Clear();
	g_oMaterialLibrary.Clear();
}
