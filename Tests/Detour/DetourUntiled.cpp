// The untiled mesh built in one Recast pass, stored and read back, and the
// crowd that moves agents over it.

#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <string>

#include "Bullet/oBulletPhysicModule.h"
#include "DetourTestSupport.h"
#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Untiled/oDetourCrowd.h"
#include "Detour/Untiled/oDetourUntiledNavMesh.h"
#include "Detour/Untiled/oDetourUntiledNavMeshGo.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Physics/oPhysicSceneContext.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "Math/GeometryRecorder.h"
#include "Reflection/oMetaClass.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The plane of side metres from the origin, built untiled.
	struct oSUntiled
	{
		// The constructor keeps the result in m_bBuilt, because gtest's ASSERT macros return from
		// the function and cannot be used in a constructor. Each test asserts the flag before it
		// uses the mesh.
		explicit oSUntiled(float side) : m_pPlane(oTestPlane(side))
		{
			m_oConfig.SetWalkableRadius(0.6f);
			// The box reaches 1 m below and above the ground. A box without height would leave
			// Recast no vertical room for its voxels.
			m_oConfig.SetBounding(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(side, 1.f, side)});
			oSTriangleMesh const* meshes[1] = {m_pPlane.get()};
			// One matrix pointer for each mesh, in the same order. Null means the mesh has no
			// transform of its own.
			oCMatrix4 const* none[1] = {nullptr};
			m_bBuilt = m_oMesh.Build(oCTBuffer<oSTriangleMesh const*>(meshes, 1), oCTBuffer<oCMatrix4 const*>(none, 1),
				m_oConfig.GetRecastConfig());
		}
		std::unique_ptr<oSTriangleMesh> m_pPlane;
		oCDetourNavMeshConfig m_oConfig;
		oCDetourNavMesh m_oMesh;
		bool m_bBuilt = false;
	};

	// Polygons on a straight path between two points of the mesh, 0 when
	// none was found.
	int PathPolys(dtNavMesh const* mesh, oCVec3 const& a, oCVec3 const& b)
	{
		// Finds the polygon nearest to each end, then asks Detour for the corridor of polygons
		// between them and returns its length. A missing mesh, a failed query or an unreachable
		// goal all give 0.
		dtNavMeshQuery query;
		if (!mesh || dtStatusFailed(query.init(mesh, 2048)))
			return 0;
		dtQueryFilter filter;
		// The search box reaches 1 m sideways and 2 m up and down. When no polygon lies in it,
		// Detour leaves the reference at 0.
		float const half[3] = {1.f, 2.f, 1.f};
		float const pa[3] = {a.m_fX, a.m_fY, a.m_fZ}, pb[3] = {b.m_fX, b.m_fY, b.m_fZ};
		dtPolyRef ra = 0, rb = 0;
		float na[3], nb[3];
		query.findNearestPoly(pa, half, &filter, &ra, na);
		query.findNearestPoly(pb, half, &filter, &rb, nb);
		dtPolyRef path[256];
		int count = 0;
		// Detour reports success for a partial path as well, ending at the polygon closest to the
		// goal, so the last entry must be the goal's own. The order of the tests matters:
		// path[count - 1] may be read only after findPath succeeded, as count is 0 before. A
		// corridor longer than 256 polygons is cut short and also gives 0.
		if (!ra || !rb || dtStatusFailed(query.findPath(ra, rb, na, nb, &filter, path, &count, 256)) || path[count - 1] != rb)
			return 0;
		return count;
	}
} // namespace

TEST(DetourUntiled, BuildsWithItsConfigurationAndAnswersPaths)
{
	oSUntiled u(20.f);
	ASSERT_TRUE(u.m_bBuilt);
	// Untiled still means one Detour tile, held at index 0.
	EXPECT_EQ(u.m_oMesh.GetTileCount(), 1);
	EXPECT_FALSE(u.m_oMesh.IsHeightFieldDisplayStale());
	EXPECT_GT(u.m_oMesh.GetHeightFieldDisplay().GetNbTriangles(), 0u);
	EXPECT_GT(PathPolys(u.m_oMesh.GetDetourMesh(), oCVec3(2.f, 0.f, 2.f), oCVec3(18.f, 0.f, 17.f)), 0);
	// The tile carries the configuration's agent, not fixed values.
	dtMeshTile const* tile = static_cast<dtNavMesh const*>(u.m_oMesh.GetDetourMesh())->getTile(0);
	rcConfig const& c = u.m_oConfig.GetRecastConfig();
	// Recast's configuration counts in cells while the tile header holds world units. Heights
	// scale by ch and the radius by cs: 2 cells of 0.3 m would be stored as 0.6 m.
	EXPECT_FLOAT_EQ(tile->header->walkableHeight, float(c.walkableHeight) * c.ch);
	EXPECT_FLOAT_EQ(tile->header->walkableRadius, float(c.walkableRadius) * c.cs);
	EXPECT_FLOAT_EQ(tile->header->walkableClimb, float(c.walkableClimb) * c.ch);
	EXPECT_NE(tile->header->walkableRadius, 4.f);

	// Nothing to build from: empty, both displays stale.
	oCDetourNavMesh empty;
	// The configuration is the one that just built a mesh, so the refusal comes from the empty
	// input alone.
	EXPECT_FALSE(empty.Build(oCTBuffer<oSTriangleMesh const*>(), oCTBuffer<oCMatrix4 const*>(), c));
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty.GetDetourMesh(), nullptr);
	EXPECT_TRUE(empty.IsHeightFieldDisplayStale());
}

TEST(DetourUntiled, StoredFormsRoundTripAndRefuseBadData)
{
	oSUntiled u(20.f);
	ASSERT_TRUE(u.m_bBuilt);
	// The reference for the reloaded meshes. They hold the same polygons, so the same two points
	// must give a corridor of the same length.
	int const before = PathPolys(u.m_oMesh.GetDetourMesh(), oCVec3(2.f, 0.f, 2.f), oCVec3(18.f, 0.f, 17.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCDetourNavMesh loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(u.m_oMesh, binary), binary));
		EXPECT_EQ(loaded.GetTileCount(), 1);
		EXPECT_TRUE(loaded.IsHeightFieldDisplayStale()) << "no height field came with the tiles";
		EXPECT_TRUE(loaded.IsDebugMeshStale());
		EXPECT_EQ(PathPolys(loaded.GetDetourMesh(), oCVec3(2.f, 0.f, 2.f), oCVec3(18.f, 0.f, 17.f)), before);
	}
	std::string const text = oTestSaveObject(u.m_oMesh, false);
	// Version 1.0 led with a bool, skipped on reading.
	std::string const v10 = oTestReplaced(oTestReplaced(text, "(1.1)", "(1.0)"), "{\n", "{\nb|(null)=1\n");
	// Had neither replacement matched, the test would only read the current version a second time.
	ASSERT_NE(v10, text);
	oCDetourNavMesh old;
	ASSERT_TRUE(oTestLoadObject(old, v10, false));
	EXPECT_EQ(old.GetTileCount(), 1);
	EXPECT_EQ(PathPolys(old.GetDetourMesh(), oCVec3(2.f, 0.f, 2.f), oCVec3(18.f, 0.f, 17.f)), before);

	// A blob that does not fit its header, an empty first slot.
	std::string const binary = oTestSaveObject(u.m_oMesh, true);
	// dtNavMesh keeps its non-const getTile private, so the mesh is taken as const to reach the
	// public one.
	dtMeshTile const* tile = static_cast<dtNavMesh const*>(u.m_oMesh.GetDetourMesh())->getTile(0);
	std::string const blob(reinterpret_cast<char const*>(tile->data), size_t(tile->dataSize));
	// The tile's data stands unchanged inside the binary form, so searching for its bytes gives
	// the offset of its header.
	size_t const at = binary.find(blob);
	ASSERT_NE(at, std::string::npos);
	// In dtMeshHeader six words precede polyCount: magic, version, x, y, layer and userId. The
	// count therefore starts at byte 24. On a little-endian machine byte 26 is its third byte, and
	// 0x7F there makes the count at least 127 * 65536 = 8323072, far more than the data holds.
	std::string damaged = binary;
	// The polygon count of the header is the fifth 32-bit word (after magic,
	// version, x and y): a count past the data.
	damaged[at + 6 * 4 + 2] = char(0x7F);
	oCDetourNavMesh refused;
	EXPECT_FALSE(oTestLoadObject(refused, damaged, true));
	EXPECT_TRUE(refused.IsEmpty()) << "no half-read mesh";
}

TEST(DetourUntiled, CrowdSettingsRoundTrip)
{
	oCDetourCrowdAgentSettings s;
	// The defaults are checked before they are changed; the clamping at the end comes back to this
	// 3.
	EXPECT_EQ(s.GetRadius(), 1.f);
	EXPECT_EQ(s.m_oParams.obstacleAvoidanceType, 3);
	s.SetRadius(0.4f);
	s.SetSpeedMax(2.f);
	s.m_oParams.updateFlags = DT_CROWD_SEPARATION;
	s.m_oParams.obstacleAvoidanceType = 1;
	s.m_oParams.queryFilterType = 2; // not stored
	for (bool binary : {false, true})
	{
		oCDetourCrowdAgentSettings loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(s, binary), binary));
		// Exact equality on 0.4, which has no exact binary form: the text has to carry enough
		// digits to give back the same float.
		EXPECT_EQ(loaded.GetRadius(), 0.4f);
		EXPECT_EQ(loaded.GetSpeedMax(), 2.f);
		// Not changed above, so this is the default going through the stored form.
		EXPECT_EQ(loaded.GetAccelerationMax(), 8.f);
		EXPECT_EQ(loaded.m_oParams.updateFlags, DT_CROWD_SEPARATION);
		EXPECT_EQ(loaded.m_oParams.obstacleAvoidanceType, 1);
		// The saved object had 2. The loaded one shows its own default, as the field is not
		// written.
		EXPECT_EQ(loaded.m_oParams.queryFilterType, 0);
	}
	// A stored avoidance set past the last would index past the library's table.
	std::string const bad = oTestReplaced(oTestSaveObject(s, false), "=1\n}", "=9\n}");
	oCDetourCrowdAgentSettings clamped;
	// The load succeeds and 3 replaces the stored 9. The replaced pattern includes the closing
	// brace, so it relies on the avoidance set being the last value written.
	ASSERT_TRUE(oTestLoadObject(clamped, bad, false));
	EXPECT_EQ(clamped.m_oParams.obstacleAvoidanceType, 3);
}

TEST(DetourCrowd, MoveTargetsAndAgents)
{
	oSUntiled u(20.f);
	ASSERT_TRUE(u.m_bBuilt);
	oCDetourWorld world;
	oCDetourCrowdAgentSettings settings;
	// Without a mesh the world still returns a crowd object, so callers have to ask IsLive. Adding
	// an agent to it gives -1, and the agent then refuses targets.
	oCDetourCrowd* dead = world.CreateCrowd(settings, 8);
	EXPECT_FALSE(dead->IsLive()) << "no untiled mesh yet";
	oCDetourCrowdAgent lost;
	EXPECT_EQ(dead->AddAgent(lost, oCVec3(5.f, 0.f, 5.f)), -1);
	EXPECT_FALSE(lost.SetMoveTarget(oCVec3(6.f, 0.f, 6.f)));
	world.DestroyCrowd(dead);

	// The mesh must be set before the crowd is created. The crowd made earlier was not live for
	// want of one.
	world.SetUntiledNavMesh(&u.m_oMesh);
	oCDetourCrowd* crowd = world.CreateCrowd(settings, 2);
	ASSERT_TRUE(crowd->IsLive());
	oCDetourCrowdAgent a, b, c;
	// AddAgent returns the agent's index, counted from 0, or -1 when the crowd has no room: here
	// after two.
	EXPECT_EQ(crowd->AddAgent(a, oCVec3(5.f, 0.f, 5.f)), 0);
	EXPECT_EQ(crowd->AddAgent(b, oCVec3(8.f, 0.f, 5.f)), 1);
	EXPECT_EQ(crowd->AddAgent(c, oCVec3(8.f, 0.f, 8.f)), -1) << "full";
	// Every call asks, with the crowd's one query.
	EXPECT_TRUE(a.SetMoveTarget(oCVec3(15.f, 0.f, 15.f)));
	EXPECT_TRUE(a.SetMoveTarget(oCVec3(15.f, 0.f, 15.f)));
	// The plane ends at 20 m, so this target lies 40 m beyond it on both axes.
	EXPECT_FALSE(a.SetMoveTarget(oCVec3(60.f, 0.f, 60.f))) << "no polygon within 5 m";
	// Removal clears both sides of the tie: the agent loses its crowd and its index.
	crowd->RemoveAgent(b);
	EXPECT_EQ(b.GetCrowd(), nullptr);
	EXPECT_EQ(b.GetIndex(), -1);
	// Agent a is still in the crowd here. Destroying the crowd must reset the agent's pointer, or
	// the next SetMoveTarget would go through a dead crowd.
	world.DestroyCrowd(crowd);
	EXPECT_EQ(a.GetCrowd(), nullptr) << "an agent outliving its crowd forgets it";
	EXPECT_FALSE(a.SetMoveTarget(oCVec3(15.f, 0.f, 15.f)));
	world.SetUntiledNavMesh(nullptr);
}

TEST(DetourCrowd, CrossingPairsReachTheirTargetsApart)
{
	oSUntiled u(40.f);
	ASSERT_TRUE(u.m_bBuilt);
	// One run for each of the avoidance sets 0 to 3, with a new world and crowd each time. Only
	// the mesh is shared.
	for (unsigned char set = 0; set < 4; ++set)
	{
		SCOPED_TRACE(int(set));
		oCDetourWorld world;
		world.SetUntiledNavMesh(&u.m_oMesh);
		oCDetourCrowdAgentSettings settings;
		// Two agents of radius 0.5 m touch at 1 m between centres. The limit checked below is half
		// of that, so some overlap is tolerated.
		settings.SetRadius(0.5f);
		settings.m_oParams.obstacleAvoidanceType = set;
		settings.m_oParams.updateFlags =
			DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
		oCDetourCrowd* crowd = world.CreateCrowd(settings, 16);
		ASSERT_TRUE(crowd->IsLive());
		// Eight pairs facing each other across the plane, each agent going
		// to its partner's start.
		oCDetourCrowdAgent agents[16];
		oCVec3 targets[16];
		for (int i = 0; i < 8; ++i)
		{
			// z runs from 6 to 34 on the west side while the east side mirrors it, from 34 to 6.
			// Each line therefore passes through the centre (20, 20): the first pair runs between
			// (6, 6) and (34, 34), the last between (6, 34) and (34, 6). The sixteen agents meet
			// in one spot, the hardest case for avoidance.
			float const z = 6.f + 4.f * float(i);
			oCVec3 const west(6.f, 0.f, z), east(34.f, 0.f, 40.f - z);
			ASSERT_GE(crowd->AddAgent(agents[2 * i], west), 0);
			ASSERT_GE(crowd->AddAgent(agents[2 * i + 1], east), 0);
			targets[2 * i] = east;
			targets[2 * i + 1] = west;
		}
		// Targets are given once the whole crowd is in place, so the agents set off together.
		for (int i = 0; i < 16; ++i)
			ASSERT_TRUE(agents[i].SetMoveTarget(targets[i]));
		float closest = 1e9f;
		// 2400 steps of 1/60 s are 40 s. The longest way, 28 m on both axes, is about 39.6 m, so
		// an agent must average about 1 m/s.
		for (int frame = 0; frame < 60 * 40; ++frame)
		{
			crowd->Update(1.f / 60.f);
			// Each of the 120 pairs is measured after each step. The minimum covers the whole run,
			// so a brief overlap on the way counts as well.
			for (int i = 0; i < 16; ++i)
				for (int j = i + 1; j < 16; ++j)
				{
					oCVec3 d = agents[i].GetPosition() - agents[j].GetPosition();
					// Distance is taken on the ground plane; a difference in height must not pass
					// for separation.
					d.m_fY = 0.f;
					closest = std::min(closest, d.GetNorm());
				}
		}
		EXPECT_GE(closest, 0.5f) << "never closer than half the sum of the radii";
		for (int i = 0; i < 16; ++i)
		{
			oCVec3 d = agents[i].GetPosition() - targets[i];
			d.m_fY = 0.f;
			EXPECT_LE(d.GetNorm(), 0.5f) << "agent " << i;
		}
		// The crowd goes before the mesh it moves on is withdrawn from the world.
		world.DestroyCrowd(crowd);
		world.SetUntiledNavMesh(nullptr);
	}
}

namespace
{
	// A scene with physics and navigation, a floor of static shapes and
	// the untiled mesh objects; everything leaves before the contexts.
	class oCUntiledScene
	{
	public:
		// The physics module creates this context and has to destroy it, so the pointer is plain
		// and the destructor hands it back.
		oCUntiledScene() : m_pPhysics(g_oBulletPhysicModule.CreateSceneContext())
		{
			m_oRun.GrabScene().AddSceneContext(*m_pPhysics);
			m_oRun.GrabScene().AddSceneContext(m_oNav);
		}
		// The level leaves the scene first, then the objects leave the level, then the contexts go
		// in the reverse order of their arrival. The object lists are declared after the level and
		// so are freed before it; without the removal the level would outlive objects still listed
		// in it.
		~oCUntiledScene()
		{
			if (m_bRegistered)
				m_oRun.RemoveLevel(m_oLevel);
			for (auto& go : m_apFloors)
				m_oLevel.RemoveGameObject(*go);
			for (auto& go : m_apMeshes)
				m_oLevel.RemoveGameObject(*go);
			m_oRun.GrabScene().RemoveSceneContext(m_oNav);
			m_oRun.GrabScene().RemoveSceneContext(*m_pPhysics);
			g_oBulletPhysicModule.DestroySceneContext(*m_pPhysics);
		}
		// A manual box of the half extent at pos, in folder.
		void AddFloor(oCVec3 const& pos, oCVec3 const& half, char const* folder)
		{
			m_apFloors.push_back(std::make_unique<oCPhysicStaticShapeListGo>());
			oCPhysicStaticShapeListGo& go = *m_apFloors.back();
			go.SetInitialPos(pos);
			go.SetTvFolderName(oCTStr<char>(folder));
			oCGoCptStaticShapeList& cpt = go.GrabCollisionCpt();
			// The manual type makes the half extent below the floor's size.
			cpt.m_uShapeType = oSPhysCpntShapeType::ManualBox;
			cpt.m_v3ManualHalfExtent = half;
			m_oLevel.AddGameObject(go);
		}
		// Its box is the unit box scaled to side metres at the origin.
		oCBasicDetourNavMeshGo& AddMesh(float side)
		{
			m_apMeshes.push_back(std::make_unique<oCBasicDetourNavMeshGo>());
			oCBasicDetourNavMeshGo& go = *m_apMeshes.back();
			go.Scale(oCVec3(side));
			go.GrabConfig().SetWalkableRadius(0.6f);
			m_oLevel.AddGameObject(go);
			return go;
		}
		// Separate from the constructor, as the tests fill the level and load meshes before the
		// objects register.
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_bRegistered = true;
		}
		oCDetourWorld& World() { return m_oNav.GrabWorld(); }

		oCSceneRunner m_oRun;
		oIPhysicSceneContext* m_pPhysics;
		oCDetourSceneContext m_oNav;
		oCGameLevel m_oLevel;
		std::vector<std::unique_ptr<oCPhysicStaticShapeListGo>> m_apFloors;
		std::vector<std::unique_ptr<oCBasicDetourNavMeshGo>> m_apMeshes;
		bool m_bRegistered = false;
	};
} // namespace

TEST(DetourUntiledObject, BuildsFromTheLevelsShapeLists)
{
	oCUntiledScene scene;
	// Centred at -0.5 with a half height of 0.5, the floor has its top at y = 0, where the path's
	// ends lie.
	scene.AddFloor(oCVec3(0.f, -0.5f, 0.f), oCVec3(10.f, 0.5f, 10.f), "Ground");
	scene.AddFloor(oCVec3(0.f, -0.5f, 80.f), oCVec3(10.f, 0.5f, 10.f), "Ground"); // outside the box
	// The 30 m box covers this floor from -10 to 10, while the other one only begins at z = 70.
	oCBasicDetourNavMeshGo& go = scene.AddMesh(30.f);
	scene.Register();
	EXPECT_FALSE(go.Ui_Build()) << "shape lists are read only with use collision";
	EXPECT_TRUE(go.GetMesh().IsEmpty());
	go.m_bUseCollision = true;
	go.m_sGoSelect = "Props";
	EXPECT_FALSE(go.Ui_Build()) << "no folder holds Props";
	// Part of the folder's name is enough: Grou selects Ground.
	go.m_sGoSelect = "Grou";
	ASSERT_TRUE(go.Ui_Build());
	EXPECT_TRUE(go.IsBuilt());
	// A successful build also hands the mesh to the world, with no new registration.
	EXPECT_EQ(scene.World().GetUntiledNavMesh(), &go.GrabMesh());
	EXPECT_GT(PathPolys(go.GetMesh().GetDetourMesh(), oCVec3(-8.f, 0.f, -8.f), oCVec3(8.f, 0.f, 7.f)), 0);
	// The near floor ends at z = 10 and the far one at 90, so a limit of 11 tells them apart.
	EXPECT_LT(go.GetMesh().GetInputBounds().m_v3Max.m_fZ, 11.f) << "the floor beyond the object's box is left out";
}

TEST(DetourUntiledObject, OnlyTheFirstFeedsTheWorld)
{
	oSUntiled u(20.f);
	ASSERT_TRUE(u.m_bBuilt);
	oCUntiledScene scene;
	oCBasicDetourNavMeshGo& first = scene.AddMesh(30.f);
	oCBasicDetourNavMeshGo& second = scene.AddMesh(30.f);
	// The first holds a built mesh, read as a level would.
	ASSERT_TRUE(oTestLoadObject(first.GrabMesh(), oTestSaveObject(u.m_oMesh, true), true));
	// Registration is what feeds the world, so the mesh had to be loaded before it. The first
	// object then sets the mesh and creates the crowd; the second finds the place taken and makes
	// none.
	scene.Register();
	EXPECT_EQ(scene.World().GetUntiledNavMesh(), &first.GrabMesh());
	ASSERT_NE(first.GetCrowd(), nullptr);
	EXPECT_TRUE(first.GetCrowd()->IsLive());
	EXPECT_EQ(first.GetCrowd()->GetMaxAgents(), 128u);
	EXPECT_EQ(second.GetCrowd(), nullptr);
	EXPECT_EQ(scene.World().GetCrowds().GetLength(), 1u);

	oCDetourCrowdAgent agent;
	ASSERT_GE(first.GetCrowd()->AddAgent(agent, oCVec3(3.f, 0.f, 3.f)), 0);
	ASSERT_TRUE(agent.SetMoveTarget(oCVec3(15.f, 0.f, 3.f)));
	scene.m_oRun.Start();
	// One second in 30 steps. The agent starts at x = 3 and must have gained more than 1 m, though
	// the test never updates the crowd itself.
	scene.m_oRun.Steps(30, 1.f / 30.f);
	EXPECT_GT(agent.GetPosition().m_fX, 4.f) << "the first object steps its crowd";

	// Called directly, so the object stays in the level while it leaves the world. It must not
	// withdraw a mesh or crowd that belongs to the first.
	second.OnGameUnregister();
	EXPECT_EQ(scene.World().GetUntiledNavMesh(), &first.GrabMesh()) << "the second leaves the first alone";
	EXPECT_EQ(scene.World().GetCrowds().GetLength(), 1u);
	// Registered again, so that removing the level at the end finds it in the state it expects.
	second.OnGameRegister();
	scene.m_oRun.Stop();
}

TEST(DetourUntiledObject, LabelAndStoredForm)
{
	// One label per class: the tiled mesh object keeps "Detour nav mesh".
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCBasicDetourNavMeshGo>::MetaClass()->GetLabel()), "Detour nav mesh (untiled)");
	oSUntiled u(20.f);
	ASSERT_TRUE(u.m_bBuilt);
	oCBasicDetourNavMeshGo saved;
	ASSERT_TRUE(oTestLoadObject(saved.GrabMesh(), oTestSaveObject(u.m_oMesh, true), true));
	saved.m_oCrowdSettings.SetRadius(0.3f);
	saved.m_sGoSelect = "Ground";
	saved.m_bUseCollision = true;
	oCBasicDetourNavMeshGo loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, false), false));
	// The mesh is stored inside the object, so its tile must come through the object's text form
	// as well.
	EXPECT_EQ(loaded.GetMesh().GetTileCount(), 1);
	EXPECT_EQ(loaded.m_oCrowdSettings.GetRadius(), 0.3f);
	EXPECT_EQ(oTestStr(loaded.m_sGoSelect), "Ground");
	EXPECT_TRUE(loaded.m_bUseCollision);

	CGeometryRecorder recorder;
	oCDebugDrawInfo info;
	// The object holds a loaded tile but did not build it, and that is not enough for drawing in
	// game. With the flag off the same object draws its extent.
	info.m_bInGame = true;
	loaded.DebugDraw(recorder, info);
	EXPECT_TRUE(recorder.m_aCalls.empty()) << "in game and never built: nothing";
	info.m_bInGame = false;
	loaded.DebugDraw(recorder, info);
	EXPECT_FALSE(recorder.m_aCalls.empty()) << "the extent in the editor";
}
