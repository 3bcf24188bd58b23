// The entity components that change the navigation: a mark that switches
// with a boolean value, and off-mesh links made per mesh whose agent radius
// the link's radius carries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Links/oDetourOffMeshLink.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Navigation/oEntityCpntDetourNavigation.h"
#include "Logic/LogicTestTypes.h"
#include "Math/GeometryRecorder.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Rebuilt tiles get a 38 x 38 m plane of every flag, and no mark.
	class oCPlaneOnly : public oIDetourMeshTileTriangleBuilder
	{
	public:
		oCPlaneOnly()
		{
			m_oPlane.SetVertexCount(4);
			m_oPlane.m_aVertices[0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
			m_oPlane.m_aVertices[1].m_v3Position = oCVec3(0.f, 0.f, 38.f);
			m_oPlane.m_aVertices[2].m_v3Position = oCVec3(38.f, 0.f, 38.f);
			m_oPlane.m_aVertices[3].m_v3Position = oCVec3(38.f, 0.f, 0.f);
			m_oPlane.SetTriangleCount(2);
			m_oPlane.m_aTriangles[0].Set(0, 1, 2);
			m_oPlane.m_aTriangles[1].Set(0, 2, 3);
		}
		void Build(oCParamInDetourTriangleBuilder&, oCParamOutDetourTriangleBuilder& out) override
		{
			out.AddMesh(m_oPlane, oCDetourFlagSet::c_uAllFlags, false);
		}
		oSTriangleMesh m_oPlane;
	};

	// An entity world with navigation: meshes of the given agent radii over
	// one 19.2 m tile each.
	struct oSNavEntityWorld
	{
		explicit oSNavEntityWorld(std::initializer_list<float> radii)
		{
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oNavigation);
			Nav().SetTriangleBuilder(&m_oBuilder);
			for (float r : radii)
			{
				auto mesh = std::make_unique<oCDetourNavMeshByTiles>();
				mesh->GrabConfig().SetTileSize(64);
				mesh->GrabConfig().SetWalkableRadius(r);
				mesh->SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
				EXPECT_TRUE(mesh->BuildGrid());
				mesh->SetEnabled(true);
				Nav().RegisterNavMesh(*mesh);
				m_apMeshes.push_back(std::move(mesh));
			}
		}
		~oSNavEntityWorld()
		{
			m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
			if (m_pTile)
			{
				m_pTile->RemoveFromNavMesh(*m_apMeshes[0]);
				m_pTile->UnlinkTile(*m_apMeshes[0]);
			}
			for (auto& mesh : m_apMeshes)
				Nav().UnregisterNavMesh(*mesh);
			EXPECT_TRUE(Nav().GetAreaMarks().IsEmpty());
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oNavigation);
		}
		// The first mesh's tile, built from the plane.
		void BuildTile()
		{
			m_pTile = std::make_unique<oCDetourMeshTile>();
			oCParamOutDetourTriangleBuilder out;
			out.AddMesh(m_oBuilder.m_oPlane, oCDetourFlagSet::c_uAllFlags, false);
			m_pTile->SetIndex(oCInt2(0, 0));
			m_pTile->LinkTile(*m_apMeshes[0]);
			m_pTile->BuildTile(*m_apMeshes[0], oCDetourNavMeshBuildInfo{&out});
			EXPECT_TRUE(m_pTile->InsertInNavMesh(*m_apMeshes[0]));
		}
		void Rebuild()
		{
			Nav().InvalidateTilesWithinBounds(oCVec3(1.f), oCVec3(2.f));
			Nav().RebuildInvalidatedTiles(false);
			Nav().ReinsertIfTaskSetFinish();
		}
		unsigned FlagsAt(float x, float z) const
		{
			unsigned char flags = 0;
			return m_apMeshes[0]->FindFlagsFromPosition(oCVec3(x, 0.f, z), oCVec3(0.2f, 2.f, 0.2f), flags) ? flags : 0x100u;
		}
		oCDetourWorld& Nav() { return m_oNavigation.GrabWorld(); }

		oSEntityWorld m_oWorld;
		oCDetourSceneContext m_oNavigation;
		oCPlaneOnly m_oBuilder;
		std::vector<std::unique_ptr<oCDetourNavMeshByTiles>> m_apMeshes;
		std::unique_ptr<oCDetourMeshTile> m_pTile;
	};

	// Every value a signal carries, changed or not (listeners see changes only).
	struct oSPublished
	{
		void On(oCEntityValueUnion const& v) { m_sText += v.GetBool() ? "true " : "false "; }
		std::string Take() { return std::exchange(m_sText, std::string()); }
		std::string m_sText;
	};
} // namespace

TEST(NavigationCpnts, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntDetourMarkAreaSettings", 300801091, "oIEntityCpntSettings", 1, 5, false},
		{"oCEntityCpntDetourMarkArea", 300802505, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntDetourOffmeshLinkSettings", 298904575, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntDetourOffmeshLink", 298904574, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntDetourMarkAreaSettings mark;
	EXPECT_TRUE(mark.IsActivateOnStart());
	EXPECT_EQ(mark.GetDisplayPriority(), 200);
	mark.m_oFlagsMask.SetFlags(5);
	mark.m_oDynamicFlagsMask.SetFlags(1);
	oExpectLogicRoundTrip(mark);
	oCEntityCpntDetourOffmeshLinkSettings link;
	EXPECT_EQ(link.m_oLinkRadius.GetDefaultValue().GetFloat(), 1.f);
	link.m_oFlags.SetFlags(3);
	oExpectLogicRoundTrip(link);
}

TEST(NavigationCpnts, OldMarkSettingsTakeTheirDynamicMaskFromTheMask)
{
	// Written at 1.5, then told 1.3 and cut of its last record (the dynamic
	// mask's four lines): what a 1.3 file holds.
	oCEntityCpntDetourMarkAreaSettings saved;
	saved.m_oFlagsMask.SetFlags(6);
	saved.m_oDynamicFlagsMask.SetFlags(2);
	std::string text = oTestSaveObject(saved, false);
	size_t const version = text.find("oCEntityCpntDetourMarkAreaSettings[300801091](1.5)");
	ASSERT_NE(version, std::string::npos) << text;
	text.replace(version, std::strlen("oCEntityCpntDetourMarkAreaSettings[300801091](1.5)"), "oCEntityCpntDetourMarkAreaSettings[300801091](1.3)");
	size_t end = text.rfind("}");
	size_t cut = end;
	for (int i = 0; i < 5; ++i)
		cut = text.rfind("\n", cut - 1);
	text.erase(cut + 1, end - cut - 1);
	oCEntityCpntDetourMarkAreaSettings loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, text, false)) << text;
	EXPECT_EQ(loaded.m_oFlagsMask.GetFlags(), 6u);
	EXPECT_EQ(loaded.m_oDynamicFlagsMask.GetFlags(), 6u) << "a copy of the mask";
}

TEST(NavigationCpnts, MarkSwitchesWithItsState)
{
	oSNavEntityWorld world({0.3f});
	world.BuildTile();
	ASSERT_EQ(world.FlagsAt(9.f, 9.f), 63u);
	oSTestTemplate t;
	t.Add("State");
	auto& s = oAddLogicEntry<oCEntityCpntDetourMarkAreaSettings>(t, "Mark");
	// Over the whole tile: its polygons lie inside.
	s.m_oLocalBounds = oCBox3{oCVec3(-11.f, -2.f, -11.f), oCVec3(11.f, 2.f, 11.f)};
	s.m_bInflate = false;
	s.m_oFlagsMask.SetFlags(3);
	s.m_oFlagsValue.SetFlags(1);
	s.m_oDynamicFlagsMask.SetFlags(1);
	s.m_oDynamicState.SetCpntAndSignal("State", c_iLogicBool);
	oCEntity& e = world.m_oWorld.Spawn(t.Register());
	e.SetPosition(oCVec3(9.6f, 0.f, 9.6f));
	auto* mark = static_cast<oCEntityCpntDetourMarkArea*>(oLogicCpnt(e, "Mark"));
	ASSERT_NE(mark, nullptr);
	EXPECT_EQ(world.Nav().GetAreaMarks().GetFirst(), &mark->GetAreaMark()) << "registered from Link";
	EXPECT_EQ(oTestStr(mark->GetAreaMark().m_sName), " [Entity]") << "no object owns these settings";
	oSPublished published;
	oTEntityValueSignal* signal = mark->GrabValueSignal(oCEntityCpntDetourMarkArea::c_iDynamicStateSignalId);
	ASSERT_NE(signal, nullptr);
	signal->Add(&published, &oSPublished::On);
	oIEntityCpnt::SafeActivate(mark);
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 61u) << "activation writes the value under the mask";
	EXPECT_EQ(published.Take(), "false ");

	// True writes the inverse of the value (62 within the six flags) under
	// the dynamic mask, false the value again; each change published once.
	struct
	{
		bool m_bState;
		unsigned m_uFlags;
		char const* m_szPublished;
	} const steps[] = {{true, 60, "true "}, {false, 61, "false "}, {true, 60, "true "}};
	for (auto const& step : steps)
	{
		oTestCpnt(e, "State")->Publish(oCEntityValueUnion(step.m_bState));
		world.m_oWorld.Frame(1.f / 60.f);
		EXPECT_EQ(world.FlagsAt(9.f, 9.f), step.m_uFlags);
		EXPECT_EQ(published.Take(), step.m_szPublished);
	}
	// The same value again writes nothing: flags changed behind its back stay.
	oCOBox3 all;
	mark->GetAreaMark().ComputeOBox(all);
	oCDetourChangeAreaFlagsParams params(1, 1);
	params.m_bInsideOnly = true;
	world.Nav().ChangeAreaFlagsInBounds(all, params);
	ASSERT_EQ(world.FlagsAt(9.f, 9.f), 61u);
	oTestCpnt(e, "State")->Publish(oCEntityValueUnion(true));
	world.m_oWorld.Frame(1.f / 60.f);
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 61u);
	EXPECT_EQ(published.Take(), "");
	// A rebuild gives the plane's flags; the current state is written again.
	world.Rebuild();
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 62u);
	// A build in line ends twice: built, then swapped in.
	EXPECT_EQ(published.Take(), "true true ");
	// Deactivated, the flags stay; unlinked with the entity, the mark leaves.
	oIEntityCpnt::SafeDeactivate(mark);
	oTestCpnt(e, "State")->Publish(oCEntityValueUnion(false));
	world.m_oWorld.Frame(1.f / 60.f);
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 62u);
	signal->Remove(&published, &oSPublished::On);
}

TEST(NavigationCpnts, LinksPerMeshRadius)
{
	oSNavEntityWorld world({0.3f, 0.6f, 1.2f});
	oSTestTemplate t;
	t.Add("Start");
	t.Add("End");
	t.Add("R");
	auto& s = oAddLogicEntry<oCEntityCpntDetourOffmeshLinkSettings>(t, "Link");
	s.m_oStartPosition.SetCpntAndSignal("Start", c_iLogicVec3);
	s.m_oEndPosition.SetCpntAndSignal("End", c_iLogicVec3);
	s.m_oLinkRadius.SetCpntAndSignal("R", c_iLogicFloat);
	s.m_oFlags.SetFlags(1);
	oCEntity& e = world.m_oWorld.Spawn(t.Register());
	oTestCpnt(e, "Start")->Publish(oCEntityValueUnion(oCVec3(2.f, 0.f, 2.f)));
	oTestCpnt(e, "End")->Publish(oCEntityValueUnion(oCVec3(6.f, 0.f, 2.f)));
	oTestCpnt(e, "R")->Publish(oCEntityValueUnion(1.f));
	auto* cpnt = static_cast<oCEntityCpntDetourOffmeshLink*>(oLogicCpnt(e, "Link"));
	ASSERT_NE(cpnt, nullptr);
	oIEntityCpnt::SafeActivate(cpnt);
	auto radii = [&] {
		std::string text;
		for (oCDetourOffMeshLink const* link : cpnt->GetLinks())
		{
			char r[16];
			std::snprintf(r, sizeof r, "%.1f ", double(link->GetNavMesh()->GetConfig().GetWalkableRadius()));
			text += r;
		}
		return text;
	};
	// The world lists the latest mesh first; links are made from its last.
	EXPECT_EQ(radii(), "0.3 0.6 ") << "a radius of 1 carries agents of 0.3 and 0.6";
	EXPECT_TRUE(cpnt->IsBuilt());
	oTestCpnt(e, "R")->Publish(oCEntityValueUnion(1.2f));
	EXPECT_EQ(radii(), "0.3 0.6 1.2 ") << "made again for three meshes";
	EXPECT_EQ(world.m_apMeshes[0]->GetOffMeshLinks().GetLength(), 1u) << "the old links left their meshes";
	{
		// Drawn with "Path finders": each link against the mesh it is in
		// (green), never against another (purple).
		auto* const before = oCDebugDrawInfo::ms_pfIsFlagActive;
		oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return id == oCEntityCpntDetourOffmeshLink::c_iDebugDrawFlagId; };
		CGeometryRecorder recorder;
		cpnt->DebugDraw(recorder, oCDebugDrawInfo());
		oCDebugDrawInfo::ms_pfIsFlagActive = before;
		auto const arcs = recorder.Named("Semicircle");
		ASSERT_EQ(arcs.size(), 3u);
		for (auto const& arc : arcs)
			EXPECT_TRUE(arc.m_oOptions.m_oColor == oCColor(0.f, 1.f, 0.f));
	}
	oTestCpnt(e, "Start")->Publish(oCEntityValueUnion(oCVec3(3.f, 0.f, 4.f)));
	ASSERT_EQ(cpnt->GetLinks().GetLength(), 3u);
	for (oCDetourOffMeshLink const* link : cpnt->GetLinks())
		EXPECT_EQ(link->GetStartWorldPosition(), oCVec3(3.f, 0.f, 4.f));
	// One tile outside the grid: every mesh refuses it, and leaves the list.
	oTestCpnt(e, "End")->Publish(oCEntityValueUnion(oCVec3(25.f, 0.f, 2.f)));
	EXPECT_TRUE(cpnt->GetLinks().IsEmpty());
	EXPECT_TRUE(cpnt->GetNavMeshes().IsEmpty());
	oTestCpnt(e, "End")->Publish(oCEntityValueUnion(oCVec3(6.f, 0.f, 2.f)));
	oIEntityCpnt::SafeDeactivate(cpnt);
	EXPECT_TRUE(cpnt->GetLinks().IsEmpty());
	for (auto const& mesh : world.m_apMeshes)
		EXPECT_TRUE(mesh->GetOffMeshLinks().IsEmpty());
	oTestCpnt(e, "R")->Publish(oCEntityValueUnion(0.5f));
	EXPECT_TRUE(cpnt->GetLinks().IsEmpty()) << "inactive, a change makes nothing";
}

TEST(NavigationCpnts, FullMaskMarkChangesNothingEitherWay)
{
	// Value 0 under the full mask acts in tile builds only; its inverse,
	// taken within the six flags, is the same kind of change.
	oSNavEntityWorld world({0.3f});
	world.BuildTile();
	oSTestTemplate t;
	t.Add("State");
	auto& s = oAddLogicEntry<oCEntityCpntDetourMarkAreaSettings>(t, "Hole");
	s.m_oLocalBounds = oCBox3{oCVec3(-11.f, -2.f, -11.f), oCVec3(11.f, 2.f, 11.f)};
	s.m_oFlagsMask.SetFlags(63);
	s.m_oDynamicFlagsMask.SetFlags(63);
	s.m_oDynamicState.SetCpntAndSignal("State", c_iLogicBool);
	oCEntity& e = world.m_oWorld.Spawn(t.Register());
	e.SetPosition(oCVec3(9.6f, 0.f, 9.6f));
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Hole"));
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 63u);
	oTestCpnt(e, "State")->Publish(oCEntityValueUnion(true));
	world.m_oWorld.Frame(1.f / 60.f);
	EXPECT_EQ(world.FlagsAt(9.f, 9.f), 63u) << "not 63 written with bits 6 and 7";
}
