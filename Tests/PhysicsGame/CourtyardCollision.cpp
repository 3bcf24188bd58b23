// The first level on its collision: the cooked courtyard of TarnResources/
// streamed into a scene with Bullet, probed from above at the tops its
// meshes' collision sources give, and a box dropped onto its floor.
#include <gtest/gtest.h>

#include "CollisionFixture.h"
#include "Engine/Scene/oGameStreamer.h"
#include "PhysicsGame/oPhysicDynamicBoxGo.h"
#include "PhysicsScene.h"

TEST(CourtyardCollision, TheFirstLevelStandsOnItsCollision)
{
	ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
	{
		oCPhysicDynamicBoxGo crate; // outlives the scene, which gives it back
		oCPhysicsScene scene;
		scene.World().SetGravity(oCVec3(0.f, -9.81f, 0.f));
		crate.SetHalfExtent(oCVec3(0.25f, 0.25f, 0.25f));
		crate.SetInitialPos(oCVec3(4.f, 3.f, 4.f));
		scene.Add(crate);
		scene.Register();
		oCStreamedGameLevel* level = nullptr;
		ASSERT_TRUE(scene.Scene().GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("First/Courtyard.level.ot")), level, true));
		scene.Start();
		struct
		{
			char const* m_szWhat;
			float m_fX, m_fZ;
			float m_fY; // -1: nothing there
		} const probes[] = {
			{"the flagstones", 5.f, 5.f, 0.f},
			{"the crate standing on another", -2.2f, -1.f, 2.f},
			{"the crate on its own", -2.4f, 0.4f, 1.f},
			{"the column's shaft", 2.4f, -1.6f, 3.3f},
			{"its plinth", 2.8f, -1.2f, 0.3f},
			{"the ball", 0.8f, 0.6f, 1.2f},
			{"the glass pane's top edge", -0.4f, 2.f, 1.2f},
			{"beyond the courtyard", 9.f, 9.f, -1.f},
		};
		for (auto const& p : probes)
		{
			SCOPED_TRACE(p.m_szWhat);
			float y = 0.f;
			bool const hit = oProbeDown(scene.World(), p.m_fX, p.m_fZ, y);
			ASSERT_EQ(hit, p.m_fY != -1.f);
			if (hit)
			{
				EXPECT_NEAR(y, p.m_fY, 0.01f);
			}
		}
		scene.Steps(180, 1.f / 60.f);
		EXPECT_NEAR(crate.GetPos().m_fY, 0.25f, 0.03f) << "dropped onto the flagstones, it rests on them";
		scene.Stop();
		scene.Scene().GrabStreamer().RemoveAllMasterLevels();
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}
