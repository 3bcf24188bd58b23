// The nav-mesh rebuilder asks the scene's navigation world for the cube
// around its entity; without navigation it does nothing.
#include <gtest/gtest.h>

#include "Detour/oDetourWorld.h"
#include "GameEntity/Spawning/oEntityCpntNavMeshRebuilder.h"
#include "Logic/LogicTestTypes.h"
#include "Spawning/SpawningTypes.h"
#include "Support/TestReflection.h"

TEST(SpawningRebuilder, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntNavMeshRebuilderSettings", 263748816, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntNavMeshRebuilder", 263748819, "oIEntityCpnt", 1, 0, false},
		{"oCDetourSceneContext", 23044924, "oIGameSceneContext", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntNavMeshRebuilderSettings s;
	EXPECT_TRUE(s.IsAutoDeactivate());
	// Locked as well as set, in keeping with a component that makes one request and is done.
	EXPECT_TRUE(s.IsAutoDeactivateLocked());
	EXPECT_EQ(s.GetDisplayPriority(), 600);
	EXPECT_EQ(s.m_oRadiusValuePicker.GetDefaultValue().GetFloat(), 1.f);
	oExpectLogicRoundTrip(s);
}

// An entity at (1, 2, 3) with the radius published by "R".
TEST(SpawningRebuilder, Boxes)
{
	// The cube reaches one radius each way from the entity: with radius 2, (1, 2, 3) gives (-1, 0,
	// 1) to (3, 4, 5).
	struct
	{
		char const* m_szWhat;
		bool m_bNavigation;
		float m_fRadius;
		oCVec3 m_v3Min, m_v3Max;
	} const rows[] = {
		{"radius 2", true, 2.f, oCVec3(-1.f, 0.f, 1.f), oCVec3(3.f, 4.f, 5.f)},
		{"radius 0: a zero box at the entity", true, 0.f, oCVec3(1.f, 2.f, 3.f), oCVec3(1.f, 2.f, 3.f)},
		{"no navigation", false, 2.f, oCVec3(), oCVec3()},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oSTestTemplate t;
		t.Add("R");
		oAddLogicEntry<oCEntityCpntNavMeshRebuilderSettings>(t, "Rebuild").m_oRadiusValuePicker.SetCpntAndSignal("R", c_iLogicFloat);
		oSEntityWorld world;
		oCDetourSceneContext navigation;
		// The context exists in each row but joins the scene only in some, so its list can be
		// checked for staying empty.
		if (row.m_bNavigation)
			world.m_oRun.GrabScene().AddSceneContext(navigation);
		oCEntity& e = world.Spawn(t.Register());
		e.SetPosition(oCVec3(1.f, 2.f, 3.f));
		// Position and radius are set before the activation, because the request is made during
		// it.
		oTestCpnt(e, "R")->Publish(oCEntityValueUnion(row.m_fRadius));
		oIEntityCpnt* rebuild = oLogicCpnt(e, "Rebuild");
		oIEntityCpnt::SafeActivate(rebuild);
		EXPECT_FALSE(rebuild->IsActivated()) << "one request per activation";
		auto const& boxes = navigation.GetWorld().GetInvalidatedBounds();
		// Must hold before boxes[0] is read below.
		ASSERT_EQ(boxes.GetLength(), row.m_bNavigation ? 1u : 0u);
		if (row.m_bNavigation)
		{
			oExpectNearVec(row.m_v3Min, boxes[0].m_v3Min, "min");
			oExpectNearVec(row.m_v3Max, boxes[0].m_v3Max, "max");
			// The context is declared after the world and so destroyed before it; it has to leave
			// the scene first.
			world.m_oRun.GrabScene().RemoveSceneContext(navigation);
		}
	}
}
