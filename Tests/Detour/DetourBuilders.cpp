/*
 * Checks how navigation tiles gather their triangles, from single collectors up to a path rerouted
 * round a moved wall. A test prepares a tile input, runs a collector, generator or builder on it,
 * and reads two lists from the output: items, which are placed meshes with flags, and marks, which
 * are boxes that rewrite flags. The sources are plain shapes, physics objects, height maps, shape
 * lists and mesh geometry. Flag labels are global, so the tests that change them put the old ones
 * back. Whatever is registered with a world or scene has to leave it before either side is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletWorld.h"
#include "Detour/Build/oDetourDefaultTriangleBuilder.h"
#include "DetourTestSupport.h"
#include "Detour/Build/oDetourCollect.h"
#include "Detour/Build/oDetourHmGenerator.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmInputLayer.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicSceneContext.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Spatial/o3dShapeList.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// A mesh of 64-cell tiles of 0.3 m (19.2 m) from the origin, agent
	// radius 0.6: tiles are reached 0.9 m past their box.
	struct oSTileInput
	{
		// The bounds of 76.8 m hold 4 x 4 tiles of 64 x 0.3 = 19.2 m, so x and z run from 0 to 3.
		// The grid is built and the tile given its index before Init, which takes its input from
		// both. The reach of 0.9 m is the agent radius of 0.6 plus one cell of 0.3.
		oSTileInput(int x = 0, int z = 0)
		{
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(76.8f, 8.f, 76.8f)});
			EXPECT_TRUE(m_oMesh.BuildGrid());
			m_oTile.SetIndex(oCInt2(x, z));
			m_oIn.Init(m_oMesh, m_oTile);
		}
		// The mesh and the tile are declared before the input made from them, so they are
		// destroyed after it.
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_oTile;
		oCParamInDetourTriangleBuilder m_oIn;
	};

	oCMatrix4 oAt(oCVec3 const& p)
	{
		oCMatrix4 m;
		m.SetTranslation(p);
		return m;
	}

	// The game's flags by bit, as a filter group.
	constexpr uint16_t c_uGround = 1u << 0, c_uWall = 1u << 1, c_uPathFinding = 1u << 12, c_uHole = 1u << 14, c_uIgnore = 1u << 15;
	// An object needs a bit of the filter to be considered at all, and an ignore bit then drops
	// it. Next a hole bit gives flags 0, and only without one does a ground bit give the flags 6.
	// Path finding with ground and wall therefore ends at 0, not 6.
	oSDetourPhysicMasks oGameMasks()
	{
		oSDetourPhysicMasks m;
		m.m_uFilter = c_uPathFinding | c_uHole;
		m.m_uIgnore = c_uIgnore;
		m.m_uHole = c_uWall | c_uHole;
		m.m_uNavMesh = c_uGround;
		m.m_uDetourFlags = 6;
		return m;
	}
} // namespace

TEST(DetourCollect, TessellationFollowsTheRadius)
{
	struct
	{
		float m_fRadius;
		// The expected count is twice the radius rounded down, then held between the two limits: 3
		// gives 6, raised to 8; 6.3 gives 12.6, cut to 12; 20 gives 40, lowered to 25.
		unsigned m_uMin, m_uMax, m_uSegments;
		char const* m_szWhy;
	} const cases[] = {
		{3.f, c_uDetourSphereSegmentsMin, c_uDetourSphereSegmentsMax, 8, "a small sphere keeps the minimum"},
		{20.f, c_uDetourSphereSegmentsMin, c_uDetourSphereSegmentsMax, 25, "a big sphere stops at 25"},
		{6.3f, c_uDetourSphereSegmentsMin, c_uDetourSphereSegmentsMax, 12, "floor of twice the radius"},
		{30.f, c_uDetourTubeSegmentsMin, c_uDetourTubeSegmentsMax, 50, "a wide tube stops at 50"},
		{0.f, c_uDetourTubeSegmentsMin, c_uDetourTubeSegmentsMax, 8, "no radius: the minimum"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(oDetourComputeSegments(c.m_fRadius, c.m_uMin, c.m_uMax), c.m_uSegments) << c.m_szWhy;

	// The sphere collected is the one of those segments.
	oSTileInput t;
	oCParamOutDetourTriangleBuilder out;
	oDetourCollectAddSphere(oAt(oCVec3(10.f, 0.f, 10.f)), 3.f, t.m_oIn, out, 6);
	ASSERT_EQ(out.GetItems().GetLength(), 1u);
	// Only the triangle counts are compared, so the reference can sit at the origin. A radius of 3
	// gives 8 segments in both directions.
	oSTriangleMesh expected;
	expected.AddSphere(oCVec3::Null, 3.f, 8, 8);
	EXPECT_EQ(out.GetTrianglesCount(), expected.GetNbTriangles());
	EXPECT_EQ(out.GetItems()[0].m_uFlags, 6);
}

TEST(DetourCollect, FlagsFromFolderNames)
{
	// The labels belong to a global manager, so the texts are kept here and written back after the
	// cases; other tests would otherwise see these names.
	oCTString<char> saved[oCDetourFlagSet::c_uFlagCount];
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		saved[i] = g_oDetourFlagsMgr.GetFlagLabel(i);
	// Label i stands for bit i: Walk is 1, Swim 2 and Walker 4. A label counts wherever its text
	// occurs in the folder name, so Detour_Walker holds both Walk and Walker and gives 1 + 4 = 5.
	char const* const labels[] = {"Walk", "Swim", "Walker", "", "", ""};
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		g_oDetourFlagsMgr.SetFlagLabel(i, oCTStr<char>(labels[i]));
	struct
	{
		char const* m_szFolder;
		bool m_bFound;
		unsigned m_uFlags;
		char const* m_szWhy;
	} const cases[] = {
		{"Detour_", true, 0, "no label: flags 0 (a hole under the default builder); empty labels match nothing"},
		{"Detour_Swim", true, 2, "one label"},
		{"Detour_SwimSwim", true, 2, "a label twice is set once"},
		{"Detour_Walker", true, 5, "a label inside another's text sets both"},
		{"Props_Walk", false, 0xAA, "not a navigation folder: flags untouched"},
		{"detour_Walk", false, 0xAA, "the prefix is case-sensitive"},
	};
	for (auto const& c : cases)
	{
		// Starts at a value no successful case yields, so flags left untouched can be told from
		// flags set to 0.
		unsigned char flags = 0xAA;
		EXPECT_EQ(oIDetourMeshTileTriangleBuilder::Null().TryComputeFlagsFromGoFolderName(oCTStr<char>(c.m_szFolder), flags), c.m_bFound)
			<< c.m_szWhy;
		EXPECT_EQ(flags, c.m_uFlags) << c.m_szWhy;
	}
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		g_oDetourFlagsMgr.SetFlagLabel(i, saved[i]);
}

TEST(DetourCollect, ChessBoardColumns)
{
	oCParamOutDetourTriangleBuilder out;
	// Cells of 25 m over 60 x 10 m: 60 / 25 is 2.4, so three columns, and 10 m fits in one row.
	// Cells keep their full size, which is why the last one ends at 75 and not at 60.
	out.AddChessBoardMarkAreas(oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(60.f, 1.f, 10.f)}, 25, 1, 3, 2, 3);
	ASSERT_EQ(out.GetMarks().GetLength(), 3u) << "3 columns of one row";
	EXPECT_FLOAT_EQ(out.GetMarks()[2].m_b3Box.m_v3Max.m_fX, 75.f) << "the last reaches past the box";
	EXPECT_EQ(out.GetMarks()[1].m_oValue.GetFlags(), 2u) << "odd cells take the second value";
}

TEST(DetourCollect, ShapesNearTheTile)
{
	oSTileInput t; // tile (0, 0): 0 to 19.2 m, reach 0.9 m
	struct
	{
		// The centre of a box of half width 0.5. Its near face decides: 19.8 puts it at 19.3,
		// inside the reach of 19.2 + 0.9 = 20.1, while 20.7 puts it at 20.2, just outside.
		float m_fX;
		unsigned m_uItems;
		char const* m_szWhy;
	} const boxes[] = {
		{10.f, 1, "inside"},
		{19.2f + 0.5f + 0.1f, 1, "0.1 m outside the tile, within radius + cell"},
		{19.2f + 0.5f + 1.0f, 0, "beyond radius + cell"},
	};
	for (auto const& b : boxes)
	{
		oCParamOutDetourTriangleBuilder out;
		oDetourCollectAddBox(oAt(oCVec3(b.m_fX, 0.f, 5.f)), oCBox3{oCVec3(-0.5f), oCVec3(0.5f)}, t.m_oIn, out, 6);
		EXPECT_EQ(out.GetItems().GetLength(), b.m_uItems) << b.m_szWhy;
	}

	oC3dShapeList list;
	oCParamOutDetourTriangleBuilder none;
	oDetourCollectAddShapeList(oAt(oCVec3(5.f, 0.f, 5.f)), list, t.m_oIn, none, 6);
	EXPECT_TRUE(none.IsEmpty()) << "a shape list without shapes adds nothing";
	list.AddBox(oCBox3{oCVec3(-1.f), oCVec3(1.f)});
	list.AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 3.f, 0.f), 0.5f);
	list.AddCylinder()->m_oCylinder = oCCylinder(oCVec3::Null, 1.f, 2.f, 0.f);
	// With the list itself placed at x = 5 this box lands around x = 105, far past the tile. Each
	// shape is tested against the reach by itself, so it drops out without taking the other three
	// along.
	list.AddBox(oAt(oCVec3(100.f, 0.f, 0.f)), oCBox3{oCVec3(-1.f), oCVec3(1.f)});
	oCParamOutDetourTriangleBuilder some;
	oDetourCollectAddShapeList(oAt(oCVec3(5.f, 0.f, 5.f)), list, t.m_oIn, some, 6);
	EXPECT_EQ(some.GetItems().GetLength(), 3u) << "the shape 100 m away is left";
}

TEST(DetourCollect, PhysicsObjectsByTheirFlags)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oSTileInput t;
	auto box = [&](uint16_t group, oCVec3 const& at) {
		oIStaticBox* b = world.CreateStaticBox(oCPhysicFilter(group, 0xFFFF), oCVec3(0.5f), {});
		b->SetPosition(at);
		b->Activate(true);
		return b;
	};
	std::vector<oIStaticBox*> boxes = {
		box(c_uPathFinding | c_uGround, oCVec3(2.f, 0.f, 2.f)),             // walkable
		box(c_uPathFinding | c_uGround | c_uWall, oCVec3(4.f, 0.f, 2.f)),   // hole wins over walkable
		box(c_uPathFinding, oCVec3(6.f, 0.f, 2.f)),                         // neither: room only
		box(c_uPathFinding | c_uIgnore | c_uGround, oCVec3(8.f, 0.f, 2.f)), // ignored
		box(c_uGround, oCVec3(10.f, 0.f, 2.f)),                             // not asked for
		box(c_uHole, oCVec3(12.f, 0.f, 2.f)),                               // a hole by itself
	};
	oIStaticCapsule* capsule = world.CreateStaticCapsule(oCPhysicFilter(c_uPathFinding | c_uGround, 0xFFFF), 0.5f, 1.f, {});
	capsule->SetPosition(oCVec3(14.f, 0.f, 2.f));
	capsule->Activate(true);
	oIDynamicBox* body = world.CreateDynamicBox(oCPhysicFilter(c_uPathFinding | c_uGround, 0xFFFF), 1.f, oCVec3(0.5f));
	body->SetPosition(oCVec3(16.f, 0.f, 2.f));
	body->Activate(true);
	// The world takes one step after the objects are placed and before it is queried, as in the
	// test of the moved wall.
	oSTime step;
	step.Increment(1.f / 60.f);
	world.Update(step);

	oCParamOutDetourTriangleBuilder out;
	oDetourBuildTileMeshFromPhysicObjects(world, oGameMasks(), t.m_oIn, out);
	std::vector<unsigned> flags;
	for (auto const& item : out.GetItems())
		flags.push_back(item.m_uFlags);
	// Sorted so that the check does not depend on the order in which the world reports its
	// objects.
	std::sort(flags.begin(), flags.end());
	EXPECT_EQ(flags, (std::vector<unsigned>{0, 0, 0, 6})) << "walkable 6; wall, plain and hole 0; ignored, unasked, capsule, body: none";

	// Met again for the same tile: collected once.
	oDetourCollectAddPhysicObject(*boxes[0], t.m_oIn, out, 6);
	oDetourBuildTileMeshFromPhysicObjects(world, oGameMasks(), t.m_oIn, out);
	EXPECT_EQ(out.GetItems().GetLength(), 4u);
	// Clear also forgets which objects were already met. Without it the add below would count as a
	// repeat and collect nothing.
	out.Clear();
	oDetourCollectAddPhysicObject(*boxes[0], t.m_oIn, out, 6);
	EXPECT_EQ(out.GetItems().GetLength(), 1u) << "a new tile collects it again";
	oDetourCollectAddPhysicObject(*capsule, t.m_oIn, out, 6);
	oDetourCollectAddPhysicObject(*body, t.m_oIn, out, 6);
	EXPECT_EQ(out.GetItems().GetLength(), 1u) << "a capsule or a dynamic body adds nothing";

	// Each object is destroyed through the world that created it, while that world still exists.
	for (oIStaticBox* b : boxes)
		world.DestroyStaticBox(*b);
	world.DestroyStaticCapsule(*capsule);
	world.DestroyDynamicBox(*body);
}

TEST(DetourCollect, NullBuilderYieldsEmptyTiles)
{
	// Left without Init on purpose: the null builder has to give an empty result without needing a
	// mesh or a tile.
	oCParamInDetourTriangleBuilder in;
	oCParamOutDetourTriangleBuilder out;
	oIDetourMeshTileTriangleBuilder::Null().Build(in, out);
	EXPECT_TRUE(out.IsEmpty());
	EXPECT_TRUE(out.GetMarks().IsEmpty());

	// A tile built through a world without builder gets no data.
	oCDetourSceneContext context;
	oSTileInput t;
	context.GrabWorld().RegisterNavMesh(t.m_oMesh);
	// The tile is linked before it is built, and the steps are undone in reverse: unlink the tile,
	// then unregister the mesh.
	t.m_oTile.LinkTile(t.m_oMesh);
	t.m_oTile.BuildTile(t.m_oMesh, oCDetourNavMeshBuildInfo{});
	EXPECT_EQ(t.m_oTile.GetData().GetData(), nullptr);
	t.m_oTile.UnlinkTile(t.m_oMesh);
	context.GrabWorld().UnregisterNavMesh(t.m_oMesh);
}

TEST(DetourHmGenerator, IndexRules)
{
	// A terrain of 11 points 1 m apart (0 to 10 m).
	struct
	{
		bool m_bMax;
		float m_fD;
		unsigned m_uStep, m_uIndex;
		char const* m_szWhy;
	} const cases[] = {
		{false, -3.f, 2, 0, "at the lower edge the first column is 0"},
		{false, 0.f, 1, 0, "d = 0 too"},
		{false, 3.5f, 1, 3, "floor"},
		{false, 3.5f, 2, 2, "lowered to a multiple of the step"},
		{false, 30.f, 1, 9, "at most the last quad's first point"},
		{true, 3.5f, 1, 4, "ceil"},
		{true, 3.5f, 2, 4, "raised to a multiple of the step"},
		{true, 2.5f, 2, 4, "2.5 -> 3 -> 4"},
		{true, 0.5f, 1, 1, "below 2: 1"},
		{true, 30.f, 1, 10, "at the upper edge clamped to the last point"},
		{true, 9.5f, 4, 10, "a step past the end clamped too"},
	};
	// The lower index is floored, lowered to a multiple of the step and held to 0 through 9, so a
	// quad always remains after it. The upper one is ceiled, raised to a multiple and held to 1
	// through 10. For 3.5 with step 2 that gives 3, then 2, and 4, which stays 4; for 9.5 with
	// step 4 it gives 10, then 12, clamped to 10.
	for (auto const& c : cases)
	{
		unsigned const got = c.m_bMax ? _oCDetourHmGenerator_ComputeIndexMax(c.m_fD, c.m_uStep, 1.f, 11)
									  : _oCDetourHmGenerator_ComputeIndexMin(c.m_fD, c.m_uStep, 1.f, 11);
		EXPECT_EQ(got, c.m_uIndex) << c.m_szWhy;
	}
}

namespace
{
	template <class T>
	T* oNewOwned()
	{
		// The object is made through its meta class, so the cast is sound: the class asked for is
		// T itself. The callers hand the raw pointer to a terrain's lists and do not delete it.
		return static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
	}

	// A terrain of n x n points over size x size metres at the origin,
	// height x + 10 z at point (x, z), with one navigation generator; n = 0:
	// no height layer.
	struct oSTerrain
	{
		oSTerrain(unsigned n, float size)
		{
			m_pGenerator = oNewOwned<oCDetourHmGenerator>();
			EXPECT_TRUE(m_oHm.SetSize(oCVec2(size, size)));
			if (n == 0)
			{
				// Even without heights the generator is attached and set up, so the test reaches
				// the case of a terrain with no height layer rather than that of a generator with
				// no terrain.
				m_oHm.GrabGenerators().AddCopy(m_pGenerator);
				m_oHm.SetupAll();
				return;
			}
			std::vector<float> h(size_t(n) * n);
			// Heights are stored row by row, x running fastest: point (x, z) is at x + n * z. The
			// factor 10 on z makes swapped axes show up in the height.
			for (unsigned z = 0; z < n; ++z)
				for (unsigned x = 0; x < n; ++x)
					h[x + size_t(n) * z] = float(x) + 10.f * float(z);
			oCHmInputLayerHeight* heights = oNewOwned<oCHmInputLayerHeight>();
			EXPECT_TRUE(heights->SetHeights(oCUInt2(n, n), oCTBuffer<float const>(h.data(), unsigned(h.size()))));
			m_oHm.GrabInputLayers().AddCopy(heights);
			// The list holds the same generator that m_pGenerator points to, so tests can go on
			// changing its resolution and flags after the setup.
			m_oHm.GrabGenerators().AddCopy(m_pGenerator);
			// Runs last, once the height layer and the generator are both in their lists.
			m_oHm.SetupAll();
		}
		oCBasicHeightMapGo m_oHm;
		oCDetourHmGenerator* m_pGenerator = nullptr;
	};
} // namespace

TEST(DetourHmGenerator, TilesTakeTheTerrainUnderThem)
{
	// 65 points 1.2 m apart: 76.8 m, the whole mesh of 4 x 4 tiles.
	oSTerrain terrain(65, 76.8f);
	// For tile (0, 0) the query ends at column 19. With step 1 that is columns 0 to 19, 20 each
	// way. With step 2 the end is raised to 20, so columns 0, 2 and so on to 20 make 11 each way.
	struct
	{
		int m_iX, m_iZ;
		unsigned m_uRx;
		uint8_t m_uFlags;
		unsigned m_uVertices;
		char const* m_szWhy;
	} const cases[] = {
		// Reach 2.9 m: from -2.9 (column 0) to 22.1 m (ceil 18.4 = 19).
		{0, 0, 1, 63, 20 * 20, "resolution (1, 1): every point of the query"},
		{0, 0, 2, 63, 11 * 11, "every other point: column 20 ends it"},
		{3, 3, 1, 0, 19 * 19, "at the upper edge clamped to the last point; flags 0 kept"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTileInput t(c.m_iX, c.m_iZ);
		// One terrain serves all the cases, so each sets both the resolution and the flags and
		// inherits nothing from the case before.
		terrain.m_pGenerator->m_u2Resolution = oCUInt2(c.m_uRx, c.m_uRx);
		terrain.m_pGenerator->m_oFlags.SetFlags(c.m_uFlags);
		oCParamOutDetourTriangleBuilder out;
		terrain.m_pGenerator->BuildTileMesh(t.m_oIn, out);
		ASSERT_EQ(out.GetItems().GetLength(), 1u);
		oSTriangleMesh const& mesh = *out.GetItems()[0].m_pMesh;
		EXPECT_EQ(mesh.GetNbVertices(), c.m_uVertices);
		EXPECT_EQ(out.GetItems()[0].m_uFlags, c.m_uFlags);
		// The last vertex's height names its point.
		oCVec2 const step = terrain.m_pGenerator->GetMainInputLayerSizeByPoint();
		oCVec3 const last = mesh.m_aVertices[mesh.GetNbVertices() - 1].m_v3Position;
		// Dividing the position by the spacing gives back the point: a vertex at point (19, 19)
		// must be 19 + 190 = 209 high. This catches heights read with a wrong offset or stride,
		// which the vertex count alone would miss.
		EXPECT_NEAR(last.m_fY, last.m_fX / step.m_fX + 10.f * last.m_fZ / step.m_fY, 1e-3f);
	}
	// Far outside: nothing.
	oCDetourNavMeshByTiles far;
	far.GrabConfig().SetTileSize(64);
	// The mesh starts at x = 200 while the terrain ends at 76.8, a gap far wider than any reach of
	// the query.
	far.SetLocalBounds(oCBox3{oCVec3(200.f, -1.f, 0.f), oCVec3(230.f, 8.f, 30.f)});
	ASSERT_TRUE(far.BuildGrid());
	oCDetourMeshTile tile;
	oCParamInDetourTriangleBuilder in;
	in.Init(far, tile);
	oCParamOutDetourTriangleBuilder out;
	terrain.m_pGenerator->BuildTileMesh(in, out);
	EXPECT_TRUE(out.IsEmpty()) << "a tile beyond the margin gets nothing";

	// A query under one step still makes one quad.
	oSTerrain coarse(3, 76.8f); // 38.4 m steps
	oSTileInput t;
	// The query reaches only about 22 m, inside the first quad. The lower index is 0 and the upper
	// one is rounded up to 1, which leaves a single quad of two triangles instead of nothing.
	coarse.m_pGenerator->m_u2Resolution = oCUInt2(1, 1);
	oCParamOutDetourTriangleBuilder one;
	coarse.m_pGenerator->BuildTileMesh(t.m_oIn, one);
	ASSERT_EQ(one.GetItems().GetLength(), 1u);
	EXPECT_EQ(one.GetTrianglesCount(), 2u);
}

TEST(DetourHmGenerator, NoHeightsGiveNothing)
{
	oSTileInput t;
	oSTerrain terrain(0, 10.f);
	oCParamOutDetourTriangleBuilder out;
	terrain.m_pGenerator->BuildTileMesh(t.m_oIn, out);
	EXPECT_TRUE(out.IsEmpty()) << "a terrain without heights";
	// This generator was never put into a height map. The output can be reused because the check
	// above has just shown it to be empty.
	oCDetourHmGenerator alone;
	alone.BuildTileMesh(t.m_oIn, out);
	EXPECT_TRUE(out.IsEmpty()) << "a generator without a terrain";
}

TEST(DetourHmGenerator, StoredForms)
{
	// Typed by minor: the generator base of its first form (the enabled
	// switch), the flag-set record, from minor 2 the resolution step.
	auto file = [](unsigned minor, std::string const& body) {
		// Assembles a text save of a single object. The chain of three classes stays the same, and
		// only the minor version of the last one varies, since that decides which fields the
		// loader expects in the body.
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
			   "*Class1=oIHmGenerator[284589907](1.0)<[1941868]\n*Class2=oCDetourHmGenerator[284590083](1." +
			   std::to_string(minor) + ")<[284589907]\n*Objects=0\nObject=C2\n{\n" + body + "}\n";
	};
	struct
	{
		unsigned m_uMinor;
		// The fields in stored order: the enabled switch, the flag-set record with 5 as its flags,
		// and for minor 2 the two steps. Minor 0 stores the 5 as well, yet must load as 63.
		char const* m_szBody;
		unsigned m_uFlags, m_uResX, m_uResZ;
		char const* m_szWhy;
	} const cases[] = {
		{0, "b|(null)=0\nu|(null)=0\nu|(null)=5\n", 63, 2, 2, "minor 0 takes all six flags, the default step"},
		{1, "b|(null)=0\nu|(null)=0\nu|(null)=5\n", 5, 2, 2, "minor 1 keeps its flags"},
		{2, "b|(null)=0\nu|(null)=0\nu|(null)=5\nu|(null)=1\nu|(null)=3\n", 5, 1, 3, "minor 2 adds the step"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCDetourHmGenerator g;
		ASSERT_TRUE(oTestLoadObject(g, file(c.m_uMinor, c.m_szBody), false));
		EXPECT_EQ(g.m_oFlags.GetFlags(), c.m_uFlags);
		EXPECT_EQ(g.m_u2Resolution.m_uX, c.m_uResX);
		EXPECT_EQ(g.m_u2Resolution.m_uY, c.m_uResZ);
		// The switch is stored as 0 in each body, so this shows that the base class part was read
		// before the generator's own fields.
		EXPECT_FALSE(g.IsEnabled());
	}
	oCDetourHmGenerator cut;
	EXPECT_FALSE(oTestLoadObject(cut, file(2, "b|(null)=0\nu|(null)=0\nu|(null)=5\nu|(null)=1\n"), false)) << "cut in the step";

	oCDetourHmGenerator g;
	// The values differ from the default step of 2 and from the full flags 63, so a field lost in
	// the round trip cannot pass by falling back to its default.
	g.m_u2Resolution = oCUInt2(1, 3);
	g.m_oFlags.SetFlags(5);
	for (bool binary : {false, true})
	{
		oCDetourHmGenerator back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(g, binary), binary));
		EXPECT_EQ(back.m_u2Resolution.m_uY, 3u);
		EXPECT_EQ(back.m_oFlags.GetFlags(), 5u);
	}
}

namespace
{
	// The game's way of gathering, over a physics world of its own.
	class oCPhysicsBuilder : public oIDetourMeshTileTriangleBuilder
	{
	public:
		// Only a reference is kept, so the physics world has to outlive the builder and each tile
		// build that uses it.
		explicit oCPhysicsBuilder(oIPhysicWorld& world) : m_oWorld(world) {}
		// The world is queried afresh on each build. A moved object therefore changes the
		// navigation only once its tile is built again.
		void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) override
		{
			oDetourBuildTileMeshFromPhysicObjects(m_oWorld, oGameMasks(), in, out);
		}
		oIPhysicWorld& m_oWorld;
	};

	// The largest z among the path's points tells which end of the wall the path went round.
	// Without points the result stays at -1e9.
	float oMaxZ(oCDetourRequest const& r)
	{
		float z = -1e9f;
		for (unsigned i = 0; i < r.GetPointCount(); ++i)
			z = std::max(z, r.GetPoint(i).m_fZ);
		return z;
	}
} // namespace

TEST(DetourCollect, AMovedWallReroutesAfterTheSwap)
{
	oCBulletWorld physics(1.f / 60.f, 0);
	oIStaticBox* floor = physics.CreateStaticBox(oCPhysicFilter(c_uGround | c_uPathFinding, 0xFFFF), oCVec3(10.f, 0.5f, 10.f), {});
	// With a half height of 0.5 the centre at -0.5 puts the top of the floor at y = 0, the height
	// of the path's two ends.
	floor->SetPosition(oCVec3(10.f, -0.5f, 10.f));
	floor->Activate(true);
	// A wall across x = 10 from z = 0 to 12: the way from west to east
	// passes north of it.
	oIStaticBox* wall = physics.CreateStaticBox(oCPhysicFilter(c_uWall | c_uPathFinding, 0xFFFF), oCVec3(0.5f, 1.5f, 6.f), {});
	// Half extents of 0.5 and 6 around (10, 6) cover x from 9.5 to 10.5 and z from 0 to 12. On a
	// mesh 19.2 m deep that leaves a gap only at the north end.
	wall->SetPosition(oCVec3(10.f, 1.5f, 6.f));
	wall->Activate(true);
	oSTime step;
	step.Increment(1.f / 60.f);
	physics.Update(step);

	oCPhysicsBuilder builder(physics);
	oCDetourSceneContext context;
	// The builder has to be set before the tile is built: a world without one gives the tile no
	// data, and there would be nothing to insert.
	context.GrabWorld().SetTriangleBuilder(&builder);
	oCDetourNavMeshByTiles mesh;
	mesh.GrabConfig().SetTileSize(64);
	// The bounds are exactly one tile of 19.2 m, which is why the message checked below speaks of
	// 1 tile.
	mesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.2f, 4.f, 19.2f)});
	ASSERT_TRUE(mesh.BuildGrid());
	mesh.SetEnabled(true);
	context.GrabWorld().RegisterNavMesh(mesh);
	oCDetourMeshTile tile;
	tile.LinkTile(mesh);
	tile.BuildTile(mesh, oCDetourNavMeshBuildInfo{});
	ASSERT_TRUE(tile.InsertInNavMesh(mesh));

	oCDetourRequest request;
	ASSERT_TRUE(request.Initialize(mesh));
	oCDetourRequestProfile profile;
	// Both ends lie at z = 3, on either side of the wall, so the direct line is blocked as long as
	// the wall starts at z = 0. It becomes free once the wall starts at z = 8.
	oCVec3 const from(5.f, 0.f, 3.f), to(15.f, 0.f, 3.f);
	ASSERT_TRUE(request.FindPath(from, to, profile, false, false));
	EXPECT_GT(oMaxZ(request), 12.f) << "around the wall's north end";

	// The wall moves north (z 8 to 20): the way is now south of it.
	oCBox3 const before{oCVec3(9.5f, 0.f, 0.f), oCVec3(10.5f, 3.f, 12.f)};
	wall->SetPosition(oCVec3(10.f, 1.5f, 14.f));
	// The physics world steps before the tile is rebuilt, so that the builder collects the wall at
	// its new place.
	physics.Update(step);
	// The box spans the old place and the new one, z from 0 to 20. Tiles the wall has left need a
	// rebuild just as much as those it now stands in.
	context.GrabWorld().InvalidateTilesWithinBounds(before.m_v3Min, oCVec3(10.5f, 3.f, 20.f));
	context.PreGameStart();
	::testing::internal::CaptureStdout();
	::testing::internal::CaptureStderr();
	context._WorldUpdate(oSTime()); // the first step builds in line
	std::string const errors = ::testing::internal::GetCapturedStderr();
	std::string const told = ::testing::internal::GetCapturedStdout();
	EXPECT_EQ(errors.find("Detour error"), std::string::npos) << "a build in line is no error: " << errors;
	EXPECT_NE(told.find("Detour: built 1 tiles on the main thread"), std::string::npos) << "its cost is told: " << told;
	ASSERT_TRUE(request.FindPath(from, to, profile, false, false));
	EXPECT_GT(oMaxZ(request), 12.f) << "the old tile until the swap";
	// The first update built the new tile and this one puts it into the mesh. Until then requests
	// keep answering from the old tile, so a change takes two updates to reach a path.
	context._WorldUpdate(oSTime()); // swapped in
	ASSERT_TRUE(request.FindPath(from, to, profile, false, false));
	EXPECT_LT(oMaxZ(request), 8.f) << "rerouted south of the moved wall";

	// Taken apart from the user inwards: the request, the running context, the tile, the mesh, and
	// last the physics boxes the builder read from.
	request.TerminateIfAvailable();
	context.PreGameStop();
	tile.RemoveFromNavMesh(mesh);
	tile.UnlinkTile(mesh);
	context.GrabWorld().UnregisterNavMesh(mesh);
	physics.DestroyStaticBox(*wall);
	physics.DestroyStaticBox(*floor);
}

namespace
{
	// A scene with physics and navigation holding placed shape-list
	// objects; they leave before the contexts do.
	class oCShapeScene
	{
	public:
		oCShapeScene() : m_pPhysics(g_oBulletPhysicModule.CreateSceneContext())
		{
			m_oRun.GrabScene().AddSceneContext(*m_pPhysics);
			m_oRun.GrabScene().AddSceneContext(m_oNav);
			m_oBuilder.SetScene(&m_oRun.GrabScene());
		}
		// The order is the reverse of the setup. The level leaves the scene first, then the
		// objects leave the level, then the contexts leave the scene, and only then is the physics
		// context given back to its module.
		~oCShapeScene()
		{
			if (m_bRegistered)
				m_oRun.RemoveLevel(m_oLevel);
			// The level does not own these objects. They are freed before it, as members go in
			// reverse order, so each has to be out of it by then.
			for (auto& go : m_apObjects)
				m_oLevel.RemoveGameObject(*go);
			m_oRun.GrabScene().RemoveSceneContext(m_oNav);
			m_oRun.GrabScene().RemoveSceneContext(*m_pPhysics);
			g_oBulletPhysicModule.DestroySceneContext(*m_pPhysics);
		}
		// A manual box of half extent 1 at pos, in folder.
		oCPhysicStaticShapeListGo& AddBox(oCVec3 const& pos, char const* folder)
		{
			// Held by pointer, so the references handed out stay valid when the vector grows.
			m_apObjects.push_back(std::make_unique<oCPhysicStaticShapeListGo>());
			oCPhysicStaticShapeListGo& go = *m_apObjects.back();
			go.SetInitialPos(pos);
			go.SetTvFolderName(oCTStr<char>(folder));
			oCGoCptStaticShapeList& cpt = go.GrabCollisionCpt();
			cpt.m_uShapeType = oSPhysCpntShapeType::ManualBox;
			cpt.m_v3ManualHalfExtent = oCVec3(1.f, 1.f, 1.f);
			// The radius and half height serve the cylinder form, so one component can feed both
			// manual collectors.
			cpt.m_fManualRadius = 1.f;
			cpt.m_fManualHalfHeight = 1.f;
			m_oLevel.AddGameObject(go);
			return go;
		}
		// The flag tells the destructor whether there is a level to take out of the scene.
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_bRegistered = true;
		}

		oCSceneRunner m_oRun;
		oIPhysicSceneContext* m_pPhysics;
		oCDetourSceneContext m_oNav;
		oCDetourMeshTileTriangleBuilderDefault m_oBuilder;
		oCGameLevel m_oLevel;
		std::vector<std::unique_ptr<oCPhysicStaticShapeListGo>> m_apObjects;
		bool m_bRegistered = false;
	};
} // namespace

TEST(DetourCollect, ShapeListComponents)
{
	oCShapeScene scene;
	oCPhysicStaticShapeListGo& near = scene.AddBox(oCVec3(5.f, 0.f, 5.f), "Props");
	oCPhysicStaticShapeListGo& far = scene.AddBox(oCVec3(60.f, 0.f, 5.f), "Props");
	scene.Register();
	oSTileInput t;
	oCGoCptStaticShapeList const& a = near.GrabCollisionCpt();
	oCGoCptStaticShapeList const& b = far.GrabCollisionCpt();

	oCParamOutDetourTriangleBuilder out;
	oDetourCollectMeshesTransformsForShapeListAsManualBox(a, t.m_oIn, out, 6);
	oDetourCollectMeshesTransformsForShapeListAsManualBox(b, t.m_oIn, out, 6);
	ASSERT_EQ(out.GetItems().GetLength(), 1u) << "the far one is out of the tile's reach";
	// The item keeps its mesh in local space and its place in the matrix: the local corner at 1
	// comes out at 5 + 1 = 6.
	oCVec3 const corner = out.GetItems()[0].m_pMatrix->TransformPoint(oCVec3(1.f, 1.f, 1.f));
	EXPECT_FLOAT_EQ(corner.m_fX, 6.f) << "placed at the owner's initial position";
	// The component is still set as a manual box, and the cylinder form collects it all the same:
	// the choice of form lies with the caller.
	oDetourCollectMeshesTransformsForShapeListAsManualCylinder(a, t.m_oIn, out, 6);
	EXPECT_EQ(out.GetItems().GetLength(), 2u);
	oDetourCollectMeshesTransformsForShapeListAsAutoBox(a, t.m_oIn, out, 6);
	oDetourCollectMeshesTransformsForShapeList(a, t.m_oIn, out, 6);
	EXPECT_EQ(out.GetItems().GetLength(), 2u) << "no collision mesh: the auto and list forms add nothing";

	oDetourCollectMarkAreaFromShapeListAsBox(a, t.m_oIn, out);
	oDetourCollectMarkAreaFromShapeListAsBox(b, t.m_oIn, out);
	ASSERT_EQ(out.GetMarks().GetLength(), 1u);
	EXPECT_EQ(out.GetMarks()[0].m_oMask.GetFlags(), oCDetourFlagSet::c_uAllFlags) << "a hole";
	// A mask of all flags with the value 0 clears each flag in the box, which is what makes it a
	// hole.
	EXPECT_EQ(out.GetMarks()[0].m_oValue.GetFlags(), 0u);
}

TEST(DetourCollect, DefaultBuilderTakesMarksOverTheTile)
{
	oCShapeScene scene;
	scene.AddBox(oCVec3(5.f, 0.f, 5.f), "Props");
	scene.Register();
	// The first mark lies well within the tile. The second starts at x = 40, far past the reach of
	// 20.1 m.
	oCDetourAreaMark inside, outside;
	inside.m_b3Box = oCBox3{oCVec3(2.f, -1.f, 2.f), oCVec3(4.f, 1.f, 4.f)};
	outside.m_b3Box = oCBox3{oCVec3(40.f, -1.f, 2.f), oCVec3(44.f, 1.f, 4.f)};
	scene.m_oNav.GrabWorld().RegisterAreaMark(inside);
	scene.m_oNav.GrabWorld().RegisterAreaMark(outside);
	oSTileInput t;
	oCParamOutDetourTriangleBuilder out;
	scene.m_oBuilder.Build(t.m_oIn, out);
	EXPECT_EQ(out.GetMarks().GetLength(), 1u) << "the mark over the tile";
	EXPECT_TRUE(out.IsEmpty()) << "a manual box is neither a box shape nor a loaded list: nothing";
	// The marks are declared after the scene and so die before it; they have to be unregistered
	// while both still exist.
	scene.m_oNav.GrabWorld().UnregisterAreaMark(inside);
	scene.m_oNav.GrabWorld().UnregisterAreaMark(outside);
}

namespace
{
	// A dynamic geometry of one-triangle meshes at the given x offsets.
	oCTResourcePtr<oCGeometry> oNewGeometry(std::vector<float> const& xs)
	{
		// Each offset gets a mesh and a buffer of its own, so the collector can take or leave each
		// triangle separately. The boxes are recomputed from the inside out: a buffer's once its
		// triangle is in, the geometry's once it has all its meshes.
		oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		for (float x : xs)
		{
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(x, 0.f, 0.f), oCVec3(x + 1.f, 0.f, 0.f), oCVec3(x, 0.f, 1.f));
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			mesh->SetMeshBuffer(buffer);
			g->_AddMesh(mesh);
		}
		g->RecomputeBBox();
		return g;
	}

	// Static meshes registered in a headless scene with navigation.
	class oCMeshScene
	{
	public:
		oCMeshScene()
		{
			m_oRun.GrabScene().AddSceneContext(m_oNav);
			m_oBuilder.SetScene(&m_oRun.GrabScene());
		}
		~oCMeshScene()
		{
			// A started scene is stopped before its level is removed. The destructor also serves a
			// scene that never ran, hence the test.
			if (m_oRun.GrabScene().IsStarted())
				m_oRun.Stop();
			m_oRun.RemoveLevel(m_oLevel);
			for (auto& go : m_apObjects)
				m_oLevel.RemoveGameObject(*go);
			// The objects are freed before the libraries are cleared, so that they have let go of
			// their geometry by then.
			m_apObjects.clear();
			m_oRun.GrabScene().RemoveSceneContext(m_oNav);
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
		}
		// Geometry, position and folder are all set before the object joins the level. The level
		// has to be added to the scene by the caller.
		oCStaticMeshGO& Add(oCTResourcePtr<oCGeometry> const& geometry, oCVec3 const& pos, char const* folder)
		{
			m_apObjects.push_back(std::make_unique<oCStaticMeshGO>());
			oCStaticMeshGO& go = *m_apObjects.back();
			go.Ui_GetGeoCpt().SetGeometry(geometry);
			go.SetInitialPos(pos);
			go.SetTvFolderName(oCTStr<char>(folder));
			m_oLevel.AddGameObject(go);
			return go;
		}

		oCSceneRunner m_oRun;
		oCDetourSceneContext m_oNav;
		oCDetourMeshTileTriangleBuilderDefault m_oBuilder;
		oCGameLevel m_oLevel;
		std::vector<std::unique_ptr<oCStaticMeshGO>> m_apObjects;
	};
} // namespace

TEST(DetourCollect, GeometryComponents)
{
	// Bit 1 gets the label Walk, so a folder named Detour_Walk yields the flags 2. The old label
	// comes back after the inner block, once the scene is gone.
	oCTString<char> const saved = g_oDetourFlagsMgr.GetFlagLabel(1);
	g_oDetourFlagsMgr.SetFlagLabel(1, oCTStr<char>("Walk"));
	{
		oCMeshScene scene;
		// Two triangles 100 m apart in one geometry: placed at x = 2 they lie at 2 and 102, so
		// only the first is within the tile's reach.
		oCTResourcePtr<oCGeometry> const geometry = oNewGeometry({0.f, 100.f});
		oCStaticMeshGO& near = scene.Add(geometry, oCVec3(2.f, 0.f, 2.f), "Detour_Walk");
		oCStaticMeshGO& far = scene.Add(geometry, oCVec3(500.f, 0.f, 500.f), "Detour_Walk");
		scene.Add(geometry, oCVec3(5.f, 0.f, 5.f), "Detour_");
		scene.Add(geometry, oCVec3(8.f, 0.f, 8.f), "Props");
		scene.m_oRun.AddLevel(scene.m_oLevel);
		// One frame: the scene graph places the graphic objects.
		scene.m_oRun.Start();
		scene.m_oRun.Step(1.f / 60.f);
		oSTileInput t;
		// Confirms that the frame has placed the graphic objects. Without world transforms the far
		// mesh could be taken for one near the origin, and the next check would mean little.
		ASSERT_FLOAT_EQ(far.Ui_GetGeoCpt().GetNode()->GetWorldTransform().GetTranslation().m_fX, 500.f);

		oCParamOutDetourTriangleBuilder out;
		oDetourCollectMeshesTransformsForCptGeo(far.Ui_GetGeoCpt(), t.m_oIn, out, 2);
		EXPECT_TRUE(out.IsEmpty()) << "far outside: nothing";
		oDetourCollectMeshesTransformsForCptGeo(near.Ui_GetGeoCpt(), t.m_oIn, out, 2);
		ASSERT_EQ(out.GetItems().GetLength(), 1u) << "only the overlapping sub-mesh";
		EXPECT_FLOAT_EQ(out.GetItems()[0].m_pMatrix->TransformPoint(oCVec3::Null).m_fX, 2.f);

		// The default builder: geometry only while the mesh does not take
		// every static shape; a folder without flag makes a hole.
		oCParamOutDetourTriangleBuilder all;
		scene.m_oBuilder.Build(t.m_oIn, all);
		EXPECT_TRUE(all.IsEmpty());
		EXPECT_TRUE(all.GetMarks().IsEmpty());
		// The input was made from this mesh before the switch and still follows it, so it needs no
		// second Init.
		t.m_oMesh.SetAllStaticShapes(false);
		oCParamOutDetourTriangleBuilder some;
		scene.m_oBuilder.Build(t.m_oIn, some);
		// Of the four objects the near Detour_Walk mesh gives the item and Detour_ gives the mark.
		// The far one is out of reach, and Props is no navigation folder, so neither adds
		// anything.
		ASSERT_EQ(some.GetItems().GetLength(), 1u);
		EXPECT_EQ(some.GetItems()[0].m_uFlags, 2u) << "the folder's flag";
		ASSERT_EQ(some.GetMarks().GetLength(), 1u) << "\"Detour_\": a hole over the geometry";
		EXPECT_EQ(some.GetMarks()[0].m_oMask.GetFlags(), oCDetourFlagSet::c_uAllFlags);
	}
	g_oDetourFlagsMgr.SetFlagLabel(1, saved);
}
