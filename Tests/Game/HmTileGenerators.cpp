// The render-tile generators of a terrain without a GL context: the tiled
// base with a recording kind (layout, invalidation, limiters, materials,
// shader parameters, moves, visibility, stored forms, ray queries), the
// tiled height mesh (counts, winding, frames, shells, steps, simplification)
// and the scattered geometry (mask, placements, intervals, split count).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmTileGenerators.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Materials/oTexture.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"
#include "HmTestTerrain.h"

// A kind that fills each tile with a flat quad over its rectangle at the
// height of its fill count and records which tiles it filled.
class oCTestTiledKind : public oIHmGeneratorTiledGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCTestTiledKind, oIHmGeneratorTiledGeometry, 0x7E5A0010)
public:
	unsigned GetSplitCount() const override { return m_uSplits; }
	void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) override
	{
		// The index comes from pointer subtraction, so the tile passed in must be an element of
		// m_aTiles itself, not a copy. The push comes before the height is read: the first fill
		// after a TakeFilled lies at y = 1, the second at y = 2.
		m_auFilled.push_back(unsigned(&tile - m_aTiles.GetData()));
		oCFloatRect const& r = tile.m_oRect;
		float const y = float(m_auFilled.size());
		// Emptying the mesh first makes a refill replace the old triangle, so a filled tile has a
		// count of 1 however often it is filled.
		mesh.ClearContentKeepAlloc();
		// One triangle on the left-top, right-top and left-bottom corners. The tests tell a filled
		// tile (1 triangle) from one never filled (0) by this count.
		mesh.AddTriangleAndVertices(oCVec3(r.m_v2TopLeft.m_fX, y, r.m_v2TopLeft.m_fY), oCVec3(r.GetRight(), y, r.m_v2TopLeft.m_fY),
			oCVec3(r.m_v2TopLeft.m_fX, y, r.GetBottom()));
	}
	// Puts the two materials straight into the base's instances, without going through material
	// references. Either may be null; MaterialRuleAndShaderParams passes a null second one.
	void SetInstances(oCMaterial* first, oCMaterial* second)
	{
		m_pMaterialInstance = oCTResourcePtr<oCMaterial>(first);
		m_pMaterialInstance2 = oCTResourcePtr<oCMaterial>(second);
	}
	// The filled tiles since the last call, sorted.
	std::vector<unsigned> TakeFilled()
	{
		// The set sorts the indices and drops repeats, so a tile filled twice since the last call
		// is listed once. Clearing the list also restarts the heights that _GenMesh writes at 1.
		std::set<unsigned> const s(m_auFilled.begin(), m_auFilled.end());
		m_auFilled.clear();
		return std::vector<unsigned>(s.begin(), s.end());
	}

	// Splits per axis, read anew by GetSplitCount on each call, so a test changes the layout by
	// assigning it before the next generation. The default gives 4 × 4 = 16 tiles.
	unsigned m_uSplits = 4;
	std::vector<unsigned> m_auFilled;
};

void oCTestTiledKind::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
// oHmNewOwned creates its objects through the metaclass, so the kind has to be registered before a
// test can hand one to a terrain.
oREGISTER_CLASS(oCTestTiledKind)

namespace
{
	std::string const c_sTileData = TARN_TEST_DATA "/";

	// Heights used as a reference too: tests call it again with a vertex's point and expect the
	// same float. The 0.02 x term tilts the ground, so the waves do not simply repeat along x.
	// Column x = 0 is at height 0 for every z, as sin(0) is 0.
	float oHill(unsigned x, unsigned z) { return 4.f * std::sin(float(x) * 0.11f) * std::cos(float(z) * 0.07f) + 0.02f * float(x); }

	// Valid after oFillHills or oFillFlat, which add the height layer first; the cast is unchecked
	// and relies on that order.
	oCHmInputLayerHeight& oHeights(oCBasicHeightMapGo& hm) { return *static_cast<oCHmInputLayerHeight*>(hm.GrabInputLayers()[0]); }

	// The tile's own mesh, in the terrain's local space. The tiles must have been laid out, and
	// the reference should not be kept across a call that lays them out again.
	oSTriangleMesh const& oTileMesh(oIHmGeneratorTiledGeometry const& g, unsigned i)
	{
		return g.GetTiles()[i].m_pMeshBuffer->GetMeshes().GetSingle();
	}

	// A fresh material, with or without the three parameters a terrain fills in. The plain one
	// shows that ApplyShaderParams looks parameters up and does not add them.
	oCTResourcePtr<oCMaterial> oNewMaterial(bool withFloorParams)
	{
		oCTResourcePtr<oCMaterial> m = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		if (withFloorParams)
		{
			m->GrabParams().AddParamVec2(oCGfxId("u_flooroffset"));
			m->GrabParams().AddParamVec2(oCGfxId("u_floorscale"));
			m->GrabParams().AddParamTexture(oCGfxId("u_mixmap"));
		}
		return m;
	}

	// Meshes of one triangle whose corner (1, 0, 0) shows the scale and the yaw.
	oCTResourcePtr<oCGeometry> oNewGeometry(unsigned meshes)
	{
		// The corner at the origin lands on the placement point itself. The scattering test
		// therefore reads a copy's position from vertex 3k, and its scale and yaw from vertex 3k +
		// 1.
		return oTestDynamicGeometry(meshes, [](oSTriangleMesh& m, unsigned) {
			m.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		});
	}

	class HmTileGenerators : public ::testing::Test
	{
	protected:
		// The libraries are global and outlive a test, so they are emptied between tests.
		// GoogleTest calls this after the test body has returned, when the terrains and generators
		// local to it are already gone.
		void TearDown() override
		{
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oTextureLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
	};
} // namespace

// --- the tiled base -------------------------------------------------------------------------

// Neighbours share their border points; the last column and row take every
// point left (a 258-point layer loses none).
TEST_F(HmTileGenerators, TilesShareBordersAndTheLastTakesTheRest)
{
	// Points per tile are the layer's points divided by the splits, rounded down. Tiles before the
	// last take one point more, shared with the neighbour. For 258 points and 4 splits: 258 / 4 =
	// 64, so the first tile has 65 points, the last starts at 3 × 64 = 192 and takes 258 - 192 =
	// 66.
	struct
	{
		unsigned m_uPoints, m_uSplits;
		int m_iFirstSize, m_iLastOrigin, m_iLastSize;
		char const* m_szWhy;
	} const cases[] = {
		{256, 4, 65, 192, 64, "64 a tile: 65 points, the last 64"},
		{258, 4, 65, 192, 66, "two points left over go to the last column"},
		{100, 1, 100, 0, 100, "one tile: the whole layer"},
		{9, 2, 5, 4, 5, "odd: 4 a tile, the last takes 5"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasicHeightMapGo hm;
		oCTestTiledKind* g = oHmNewOwned<oCTestTiledKind>();
		g->m_uSplits = c.m_uSplits;
		oFillFlat(hm, c.m_uPoints, float(c.m_uPoints), {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		unsigned const n = c.m_uSplits;
		ASSERT_EQ(g->GetTiles().GetLength(), n * n);
		EXPECT_EQ(g->GetCurrentSplitCount(), n);
		oSHmGeneratorMeshInfo const& first = g->GetTiles()[0];
		oSHmGeneratorMeshInfo const& last = g->GetTiles()[n * n - 1];
		EXPECT_EQ(first.m_i2Size, oCInt2(c.m_iFirstSize, c.m_iFirstSize));
		EXPECT_EQ(last.m_i2Origin, oCInt2(c.m_iLastOrigin, c.m_iLastOrigin));
		EXPECT_EQ(last.m_i2Size, oCInt2(c.m_iLastSize, c.m_iLastSize));
		EXPECT_EQ(last.m_i2Origin.m_iX + last.m_i2Size.m_iX, int(c.m_uPoints)) << "up to the last point";
		// Spacing 1: the rectangle is the points.
		EXPECT_EQ(last.m_oRect, oCFloatRect(float(c.m_iLastOrigin), float(c.m_iLastOrigin), float(c.m_iLastSize), float(c.m_iLastSize)));
	}
}

// Only what is forced, invalidated or just laid out is filled.
TEST_F(HmTileGenerators, OnlyInvalidatedTilesRefill)
{
	// 256 points in 4 × 4 tiles, so a tile starts every 64 points.
	oCBasicHeightMapGo hm;
	oCTestTiledKind* g = oHmNewOwned<oCTestTiledKind>();
	oFillFlat(hm, 256, 512.f, {g});
	std::vector<unsigned> all(16);
	for (unsigned i = 0; i < 16; ++i)
		all[i] = i;

	hm.GenMeshes(oCHmGenerationOptions{false, true});
	EXPECT_EQ(g->TakeFilled(), all) << "the first generation";
	// The first option forces a refill of everything, as the {true, false} call further down
	// shows. With both off, tiles already laid out and up to date are left alone.
	hm.GenMeshes(oCHmGenerationOptions{false, false});
	EXPECT_TRUE(g->TakeFilled().empty()) << "neither flag, nothing invalidated";
	// Tile 3's height is its place in the first fill order. After TakeFilled the count restarts,
	// so a later refill of tile 3 alone writes y = 1, which differs as long as tile 3 was not the
	// first one filled.
	float const before = oTileMesh(*g, 3).m_aVertices[0].m_v3Position.m_fY;

	// A tile's index is column + 4 × row. The 16-point square at (56, 56) reaches from 56 to 71 on
	// both axes and crosses the border at 64, hence columns 0 and 1 of rows 0 and 1: tiles 0, 1, 4
	// and 5. At x = 240 the column is 240 / 64 = 3.
	struct
	{
		int m_iX, m_iZ;
		std::vector<unsigned> m_auWant;
		char const* m_szWhy;
	} const strokes[] = {
		{70, 70, {5}, "inside tile (1, 1)"},
		{56, 56, {0, 1, 4, 5}, "across the corner of four tiles"},
		{240, 0, {3}, "in the last column"},
	};
	for (auto const& s : strokes)
	{
		// InvalidateRect marks the area in the layer and InputModified passes the change of layer
		// 0 on to the generators. The refill happens within these calls: no GenMeshes follows
		// before the check.
		oHeights(hm).InvalidateRect(oCIntRect(s.m_iX, s.m_iZ, 16, 16));
		hm.InputModified(0);
		EXPECT_EQ(g->TakeFilled(), s.m_auWant) << s.m_szWhy;
	}
	EXPECT_NE(oTileMesh(*g, 3).m_aVertices[0].m_v3Position.m_fY, before) << "refilled";
	EXPECT_EQ(oTileMesh(*g, 15).GetNbTriangles(), 1u) << "untouched tiles keep their content";

	hm.GenMeshes(oCHmGenerationOptions{true, false});
	EXPECT_EQ(g->TakeFilled(), all) << "forced";
	// Re-created tiles are filled at once, never left empty.
	g->Rebuild();
	EXPECT_EQ(g->TakeFilled(), all) << "Rebuild";
	for (unsigned i = 0; i < 16; ++i)
		EXPECT_EQ(oTileMesh(*g, i).GetNbTriangles(), 1u) << i;
	// The split count now differs from the one the tiles were laid out with. That alone makes
	// GenMeshes lay them out again and fill the 2 × 2 new ones, although neither option is set.
	g->m_uSplits = 2;
	hm.GenMeshes(oCHmGenerationOptions{false, false});
	EXPECT_EQ(g->TakeFilled(), (std::vector<unsigned>{0, 1, 2, 3})) << "a new split count lays out and fills";
	// A disabled generator ignores the forced rebuild but keeps its four tiles. Destroy still
	// works on it, and resets the current split count to 0.
	g->SetEnabled(false);
	g->ForceRebuildAll();
	EXPECT_TRUE(g->TakeFilled().empty()) << "disabled: ignored";
	EXPECT_EQ(g->GetTiles().GetLength(), 4u);
	g->Destroy();
	EXPECT_TRUE(g->GetTiles().IsEmpty());
	EXPECT_EQ(g->GetCurrentSplitCount(), 0u);
}

// In a scene: tiles hang from the scene graph's root; a tile inside a
// limiter is hidden and not rebuilt; moves and visibility reach the nodes.
TEST_F(HmTileGenerators, SceneLimitersMovesAndVisibility)
{
	// Declared first, the runner is destroyed last, after the level, the terrain and the limiter.
	oCSceneRunner runner;
	oCGameLevel level;
	oCBasicHeightMapGo hm;
	oCTestTiledKind* g = oHmNewOwned<oCTestTiledKind>();
	g->m_uSplits = 2;
	oFillFlat(hm, 128, 128.f, {g});
	// Tile 0 spans 0 to 65 on x and z: a 70 m box around (32, 32) holds it.
	oCBasicHeightMapLimiterGo limiter;
	// Scale 7 makes the box 70 m wide, from -3 to 67. Tile 0 ends at 65 and lies wholly inside.
	// Tile 1 starts at 64 and runs on to 128, so it merely overlaps the box and is still filled.
	limiter.SetInitialPos(oCVec3(32.f, 0.f, 32.f));
	limiter.Scale(oCVec3(7.f, 1.f, 7.f));
	level.AddGameObject(hm);
	level.AddGameObject(limiter);
	// Both objects are in the level before it joins the scene, so the limiter is already there
	// when the terrain generates its tiles. No GenMeshes call is needed before the checks below.
	runner.AddLevel(level);
	ASSERT_EQ(g->GetTiles().GetLength(), 4u);
	EXPECT_EQ(g->TakeFilled(), (std::vector<unsigned>{1, 2, 3})) << "tile 0 is cut out";
	oCSceneGraph& graph = runner.GrabScene().GrabSceneGraph();
	for (unsigned i = 0; i < 4; ++i)
	{
		oSHmGeneratorMeshInfo const& t = g->GetTiles()[i];
		EXPECT_EQ(t.m_pNode->GetParent(), &graph.GrabRootNode()) << i;
		EXPECT_EQ(t.m_pGraphic->GetNode(), t.m_pNode) << i;
		EXPECT_EQ(t.m_pNode->IsVisible(), i != 0) << i;
		EXPECT_FALSE(t.m_pGraphic->m_bReceivesDecals) << "the generator's flag";
	}
	// The limiter wins over the force option: tile 0 keeps its node and mesh buffer, but the mesh
	// stays without triangles.
	hm.GenMeshes(oCHmGenerationOptions{true, false});
	EXPECT_EQ(g->TakeFilled(), (std::vector<unsigned>{1, 2, 3})) << "forcing does not fill a cut tile";
	EXPECT_EQ(oTileMesh(*g, 0).GetNbTriangles(), 0u);

	// Vertices are local to the terrain, so a move changes the nodes' translation and needs no
	// refill.
	hm.SetInitialPos(oCVec3(5.f, 6.f, 7.f));
	for (oSHmGeneratorMeshInfo const& t : g->GetTiles())
		EXPECT_EQ(t.m_pNode->GetTranslation(), oCVec3(5.f, 6.f, 7.f));
	hm.SetVisible(false);
	for (oSHmGeneratorMeshInfo const& t : g->GetTiles())
		EXPECT_FALSE(t.m_pNode->IsVisible());
	// Showing the terrain does not ask the limiters again, so the cut tile's node turns visible
	// too. Its mesh still holds no triangles.
	hm.SetVisible(true);
	EXPECT_TRUE(g->GetTiles()[0].m_pNode->IsVisible()) << "SetVisible shows every node";

	// The level leaves the scene first, which destroys the tiles and takes their nodes off the
	// root. The two objects are then removed from the level while they still exist: declared after
	// it, they are destroyed before it.
	runner.RemoveLevel(level);
	EXPECT_TRUE(g->GetTiles().IsEmpty()) << "destroyed at unregistration";
	EXPECT_TRUE(graph.GrabRootNode().GetChildren().IsEmpty());
	level.RemoveGameObject(hm);
	level.RemoveGameObject(limiter);
}

// The second material below the threshold; the floor parameters only on
// materials that have them.
TEST_F(HmTileGenerators, MaterialRuleAndShaderParams)
{
	// 128 points over 256 units give a spacing of 2. Tile 0 has 65 points, so it is 130 units wide
	// and its centre is at 65.
	oCBasicHeightMapGo hm;
	hm.SetInitialPos(oCVec3(-10.f, 0.f, 20.f));
	oCTestTiledKind* g = oHmNewOwned<oCTestTiledKind>();
	g->m_uSplits = 2;
	oFillFlat(hm, 128, 256.f, {g});
	hm.GenMeshes(oCHmGenerationOptions{false, true});
	oCTResourcePtr<oCMaterial> first = oNewMaterial(true), second = oNewMaterial(false);
	g->SetInstances(first.Get(), second.Get());
	// Tile centres lie at 65 and 193 on each axis.
	oSHmGeneratorMeshInfo const& t0 = g->GetTiles()[0];
	oSHmGeneratorMeshInfo const& t3 = g->GetTiles()[3];
	// The largest float switches an axis off. On an axis that is on, a centre strictly below the
	// threshold selects the second material. Centres are local: with the terrain at x = -10, tile
	// 0's world centre would be 55, below 65, and the last case would choose the second material.
	float const big = 3.4028235e38f;
	struct
	{
		oCVec2 m_v2Split;
		bool m_bSecondAt0, m_bSecondAt3;
		char const* m_szWhy;
	} const cases[] = {
		{oCVec2(big, big), false, false, "the largest float never splits"},
		{oCVec2(100.f, big), true, false, "x above the first centre only"},
		{oCVec2(big, 200.f), true, true, "z above both centres"},
		{oCVec2(65.f, 65.f), false, false, "a centre on the threshold keeps the first"},
	};
	for (auto const& c : cases)
	{
		g->m_v2MaterialSplit = c.m_v2Split;
		EXPECT_EQ(g->GetMesheMat(t0).Get(), c.m_bSecondAt0 ? second.Get() : first.Get()) << c.m_szWhy;
		EXPECT_EQ(g->GetMesheMat(t3).Get(), c.m_bSecondAt3 ? second.Get() : first.Get()) << c.m_szWhy;
	}
	// The threshold of 1000 selects the second material, which is now null. The result is null as
	// well, with no fall back to the first.
	g->SetInstances(first.Get(), nullptr);
	g->m_v2MaterialSplit = oCVec2(1000.f, big);
	EXPECT_EQ(g->GetMesheMat(t0).Get(), nullptr) << "the second material empty: none";

	// The offset is minus the terrain's x and z, and the scale is 1 / size. Together they map the
	// terrain to 0 to 1: the far edge at world x = 246 gives (246 + 10) / 256 = 1.
	g->ApplyShaderParamsToAllMaterials();
	oCShaderParamSet const& p = first->GetParams();
	oIShaderParam* offset = p._FindParam(oCGfxId("u_flooroffset"));
	oIShaderParam* scale = p._FindParam(oCGfxId("u_floorscale"));
	oIShaderParam* mix = p._FindParam(oCGfxId("u_mixmap"));
	ASSERT_TRUE(offset && scale && mix);
	EXPECT_EQ(static_cast<oCVec2ShaderParam*>(offset)->m_tValue, oCVec2(10.f, -20.f));
	EXPECT_EQ(static_cast<oCVec2ShaderParam*>(scale)->m_tValue, oCVec2(1.f / 256.f, 1.f / 256.f));
	// Checked for null first, because a missing texture and an unset parameter would compare equal
	// below.
	ASSERT_NE(hm.FindColorTexture(), nullptr);
	EXPECT_EQ(static_cast<oCTextureShaderParam*>(mix)->m_tValue.Get(), hm.FindColorTexture()) << "the ground colours";
	g->ApplyShaderParams(*second);
	EXPECT_EQ(second->GetParams()._FindParam(oCGfxId("u_floorscale")), nullptr) << "nothing added";
	// A move reapplies them.
	hm.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	// The parameter object found earlier is still the one in use: the move rewrites its value in
	// place. Height plays no part, so (1, 2, 3) gives (-1, -3).
	EXPECT_EQ(static_cast<oCVec2ShaderParam*>(offset)->m_tValue, oCVec2(-1.f, -3.f));
	g->Destroy();
	EXPECT_EQ(g->GetMaterialInstance(0).Get(), nullptr);
}

// Stored forms: a minor-1 tiled generator has no second material and does
// not receive decals; the current form reads back.
TEST_F(HmTileGenerators, StoredForms)
{
	oCHmGeneratorTileMesh old;
	// Set to true before loading, so the false expected below must come from the load and not from
	// the object's initial state.
	old.m_bReceivesDecals = true;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(c_sTileData + "HmTileMesh.m1.ot"), false));
	EXPECT_FALSE(old.m_bReceivesDecals) << "read, then false";
	EXPECT_TRUE(old.GrabMaterialRef(1).IsEmpty());
	EXPECT_EQ(old.m_v2MaterialSplit, oCVec2(3.4028235e38f, 3.4028235e38f));
	EXPECT_EQ(oTestStr(old.GrabMaterialRef(0).GetPath()), "TestHeightMap/Rock.mat.ot");
	EXPECT_EQ(oTestStr(old.GetName()), "Surface");
	EXPECT_EQ(old.m_uMeshLayers, 3u);
	EXPECT_EQ(old.m_uStep, 2u);
	EXPECT_TRUE(old.m_bSimplifyMesh);

	oCHmGeneratorTileMesh fresh;
	EXPECT_EQ(oTestStr(fresh.GrabMaterialRef(0).GetArchiveId()), "Levels");
	EXPECT_EQ(oTestStr(fresh.GrabMaterialRef(0).GetPath()), oCHmGeneratorTileMesh::c_szDefaultMaterial);
	// The same round trip in the text form and the binary form. The floats used have exact binary
	// values and short decimals, so they can be compared with EXPECT_EQ after either form.
	for (bool binary : {false, true})
	{
		oCHmGeneratorTileGeom g;
		g.m_rGeometry = oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Stone.meshsrc"));
		g.m_fDensity = 0.25f;
		g.m_oScale = oCFloatInterval(0.5f, 2.f);
		g.m_oYaw = oCFloatInterval(-1.f, 1.f);
		g.m_bReceivesDecals = true;
		g.m_v2MaterialSplit = oCVec2(4.f, 5.f);
		g.GrabMaskSelector().m_uLayerIndex = 2;
		oCHmGeneratorTileGeom back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(g, binary), binary));
		EXPECT_EQ(oTestStr(back.m_rGeometry.GetPath()), "Stone.meshsrc");
		EXPECT_EQ(back.m_fDensity, 0.25f);
		EXPECT_EQ(back.m_oScale.m_fMax, 2.f);
		EXPECT_EQ(back.m_oYaw.m_fMin, -1.f);
		EXPECT_TRUE(back.m_bReceivesDecals);
		EXPECT_EQ(back.m_v2MaterialSplit, oCVec2(4.f, 5.f));
		EXPECT_EQ(back.GrabMaskSelector().m_uLayerIndex, 2u);
	}
}

// The nearest hit over every tile equals a cast against all the tiles'
// triangles; a hit at the start counts, a hit past the end does not.
TEST_F(HmTileGenerators, TerrainIntersectionIsTheNearestHitOfTheSegment)
{
	oCBasicHeightMapGo hm;
	hm.SetInitialPos(oCVec3(-40.f, 3.f, 10.f));
	oCHmGeneratorTileMesh* g = oHmNewOwned<oCHmGeneratorTileMesh>();
	// A new generator refers to a default material, as StoredForms checks. With the reference
	// emptied, the test does not depend on that file.
	g->GrabMaterialRef(0) = oCResourceRef();
	oFillHills(hm, 130, 130.f, oHill, 255, {g});
	hm.GenMeshes(oCHmGenerationOptions{false, true});
	// The mesh generator splits by 64 points: 130 / 64 = 2 per axis, so four tiles.
	ASSERT_EQ(g->GetTiles().GetLength(), 4u);
	// The reference for the queries: the four tiles merged into one local mesh. Casts against it
	// take the terrain's position off both ends, and the hit point gets it added back before the
	// comparison.
	oSTriangleMesh all;
	for (oSHmGeneratorMeshInfo const& t : g->GetTiles())
		all.AddMesh(t.m_pMeshBuffer->GetMeshes().GetSingle(), true);
	oCVec3 const p = hm.GetInitialPos();

	// A fixed start state repeats the same segments on each run, so a segment number in a failure
	// message can be reproduced.
	oSHmRandom random;
	random.m_uState = 12345;
	// x and z run from -20 to 150 around a terrain of 0 to 130, so some segments pass beside it.
	// Starts are drawn mostly above the hills and ends mostly below them, which gives both hits
	// and misses.
	auto point = [&](float lowY, float highY) {
		return p + oCVec3(-20.f + 170.f * random.NextUnit(), lowY + (highY - lowY) * random.NextUnit(), -20.f + 170.f * random.NextUnit());
	};
	unsigned hits = 0;
	for (unsigned i = 0; i < 1000; ++i)
	{
		oCVec3 const a = point(2.f, 20.f), b = point(-10.f, 6.f);
		oSTriangleMeshHit want;
		bool const expected = all.RayCastClosest(a - p, b - p, 1.f, &want);
		oCVec3 hit;
		oCBox3 box;
		bool const got = g->FindTerrainIntersection(0, a, b, hit, box).IsTrue();
		ASSERT_EQ(got, expected) << "segment " << i;
		if (!got)
			continue;
		++hits;
		EXPECT_NEAR((hit - (want.m_v3Point + p)).GetNorm(), 0.f, 1e-3f) << "segment " << i;
		// The box returned is that of the whole terrain, not of the tile hit: its far side is 130
		// from the origin, the full size.
		EXPECT_EQ(box.m_v3Min.m_fX, p.m_fX);
		EXPECT_EQ(box.m_v3Max.m_fZ, p.m_fZ + 130.f);
	}
	EXPECT_GT(hits, 300u) << "the table tests hits, not only misses";

	// On the surface at the start (a triangle's centre); short of it;
	// through two hills.
	oSTriangleMesh const& t0 = oTileMesh(*g, 0);
	// Tile 0 is 64 quads wide with two triangles a quad, so this is the first triangle of the quad
	// in column 30, row 40.
	oSTriangle const& tri = t0.m_aTriangles[2 * (64 * 40 + 30)];
	oCVec3 const on = p + (t0.m_aVertices[tri.m_auIndex[0]].m_v3Position + t0.m_aVertices[tri.m_auIndex[1]].m_v3Position +
							  t0.m_aVertices[tri.m_auIndex[2]].m_v3Position) *
							  (1.f / 3.f);
	oCVec3 hit;
	oCBox3 box;
	EXPECT_TRUE(g->FindTerrainIntersection(0, on, on - oCVec3(0.f, 5.f, 0.f), hit, box).IsTrue()) << "a hit at the start";
	EXPECT_NEAR((hit - on).GetNorm(), 0.f, 1e-3f);
	// The segment ends 8 above the surface. Extended downwards it would hit, so a query that
	// ignored the end point would fail here.
	EXPECT_FALSE(g->FindTerrainIntersection(0, on + oCVec3(0.f, 9.f, 0.f), on + oCVec3(0.f, 8.f, 0.f), hit, box).IsTrue())
		<< "a segment, not a half-line";
	// From the far tile back to the near one: the hit nearest the start wins.
	oCVec3 const from = p + oCVec3(120.f, 30.f, 100.f), to = p + oCVec3(5.f, -10.f, 5.f);
	// The segment starts over tile 3 and ends under tile 0. A search that stopped at the first
	// tile with a hit, in index order, could return the far hit; the reference cast gives the near
	// one.
	oSTriangleMeshHit want;
	ASSERT_TRUE(all.RayCastClosest(from - p, to - p, 1.f, &want));
	ASSERT_TRUE(g->FindTerrainIntersection(0, from, to, hit, box).IsTrue());
	EXPECT_NEAR((hit - (want.m_v3Point + p)).GetNorm(), 0.f, 1e-3f);
	EXPECT_TRUE(hm.FindTerrainIntersection(0, from, to, hit, box).IsTrue()) << "through the terrain object";
}

// --- the tiled height mesh ------------------------------------------------------------------

TEST_F(HmTileGenerators, TileMeshCountsWindingAndFrames)
{
	oCBasicHeightMapGo hm;
	oCHmGeneratorTileMesh* g = oHmNewOwned<oCHmGeneratorTileMesh>();
	g->GrabMaterialRef(0) = oCResourceRef();
	oFillHills(hm, 256, 512.f, oHill, 255, {g});
	EXPECT_EQ(g->GetSplitCount(), 4u);
	hm.GenMeshes(oCHmGenerationOptions{false, true});
	ASSERT_EQ(g->GetTiles().GetLength(), 16u);
	oSTriangleMesh const& m = oTileMesh(*g, 5);
	ASSERT_EQ(m.GetNbVertices(), 4225u) << "65 × 65";
	ASSERT_EQ(m.GetNbTriangles(), 8192u) << "2 × 64 × 64";
	EXPECT_EQ(oTileMesh(*g, 15).GetNbVertices(), 4096u) << "the last tile: 64 × 64";

	// Vertex (i, j) of tile (1, 1) at point (64 + i, 64 + j), spacing 2.
	oCVec2 const spacing(2.f, 2.f);
	oCTBuffer<float const> const heights = oHeights(hm).GetHeights().GetBuffer();
	oCVec3VertexLayer const* tangents = m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	oCVec3VertexLayer const* binormals = m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
	ASSERT_TRUE(tangents && binormals);
	// The samples are the first corner, its neighbour along x, the point one step in on both axes
	// and the far corner. For k = 66: i = 66 % 65 = 1 and j = 66 / 65 = 1, so point (65, 65) at
	// local x = z = 130.
	for (unsigned k : {0u, 1u, 66u, 4224u})
	{
		unsigned const i = k % 65, j = k / 65, px = 64 + i, pz = 64 + j;
		oSVertex const& v = m.m_aVertices[k];
		EXPECT_EQ(v.m_v3Position, oCVec3(float(px) * 2.f, oHill(px, pz), float(pz) * 2.f)) << k;
		EXPECT_EQ(v.m_v2TexCoord, oCVec2(float(px) * 2.f, float(pz) * 2.f)) << "local units: " << k;
		oCVec3 n, b, t;
		// The expected frame is computed from the whole 256 × 256 layer, not from the tile's own
		// points. Vertices on a shared border therefore get equal frames in both tiles, and no
		// lighting seam shows.
		oHmComputeNormalBinormalTangent(heights, oCUInt2(256, 256), spacing, px, pz, n, b, t);
		EXPECT_EQ(v.m_v3Normal, n) << k;
		EXPECT_EQ(binormals->m_aData[k], b) << k;
		EXPECT_EQ(tangents->m_aData[k], t) << k;
	}
	// The first quad: (v(1,0), v(0,0), v(0,1)) and (v(1,0), v(0,1), v(1,1)), facing up.
	EXPECT_EQ(m.m_aTriangles[0].m_auIndex[0], 1u);
	EXPECT_EQ(m.m_aTriangles[0].m_auIndex[1], 0u);
	EXPECT_EQ(m.m_aTriangles[0].m_auIndex[2], 65u);
	EXPECT_EQ(m.m_aTriangles[1].m_auIndex[1], 65u);
	EXPECT_EQ(m.m_aTriangles[1].m_auIndex[2], 66u);
	for (unsigned tri : {0u, 1u, 8191u})
	{
		oSTriangle const& t = m.m_aTriangles[tri];
		oCVec3 const a = m.m_aVertices[t.m_auIndex[0]].m_v3Position;
		oCVec3 const e1 = m.m_aVertices[t.m_auIndex[1]].m_v3Position - a, e2 = m.m_aVertices[t.m_auIndex[2]].m_v3Position - a;
		// This is the y part of the cross product e1 × e2, positive when the triangle faces up.
		// For the first triangle e1 = (-2, 0) and e2 = (-2, 2) in x and z, which gives 0 × -2 -
		// (-2 × 2) = 4.
		EXPECT_GT(e1.m_fZ * e2.m_fX - e1.m_fX * e2.m_fZ, 0.f) << "counter-clockwise from above: " << tri;
	}
}

TEST_F(HmTileGenerators, ShellsStepsAndSmallLayers)
{
	// A tile of c × c vertices has 2 × (c - 1)² triangles, and both counts are multiplied by the
	// shells. With step 2 the 65 points give 65 / 2 = 32 columns, so 1024 vertices and 2 × 31 × 31
	// = 1922 triangles.
	struct
	{
		unsigned m_uPoints, m_uLayers, m_uStep, m_uTiles, m_uVertices, m_uTriangles;
		char const* m_szWhy;
	} const cases[] = {
		{65, 3, 1, 1, 3 * 4225, 3 * 8192, "three shells: three times the counts"},
		{63, 1, 1, 1, 63 * 63, 2 * 62 * 62, "under 64 points: one tile"},
		{65, 1, 0, 1, 4225, 8192, "step 0 reads as 1"},
		{65, 1, 2, 1, 32 * 32, 2 * 31 * 31, "step 2: 65 / 2 columns"},
		{65, 0, 1, 1, 0, 0, "no shell: nothing"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasicHeightMapGo hm;
		oCHmGeneratorTileMesh* g = oHmNewOwned<oCHmGeneratorTileMesh>();
		g->GrabMaterialRef(0) = oCResourceRef();
		g->m_uMeshLayers = c.m_uLayers;
		g->m_uStep = c.m_uStep;
		g->m_fMeshLayerSpacing = 0.25f;
		oFillHills(hm, c.m_uPoints, 64.f, oHill, 255, {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		ASSERT_EQ(g->GetTiles().GetLength(), c.m_uTiles);
		oSTriangleMesh const& m = oTileMesh(*g, 0);
		EXPECT_EQ(m.GetNbVertices(), c.m_uVertices);
		EXPECT_EQ(m.GetNbTriangles(), c.m_uTriangles);
		if (c.m_uStep == 2)
		{
			// Spacing is size / points, here 64 / 65, not size / (points - 1).
			EXPECT_EQ(m.m_aVertices[1].m_v3Position.m_fX, 2.f * 64.f / 65.f) << "every second point";
			// Column 31 would fall on point 62 at an even step of 2. It is placed on point 64
			// instead, the tile's last, so that neighbouring tiles still meet.
			EXPECT_FLOAT_EQ(m.m_aVertices[31].m_v3Position.m_fX, 64.f * 64.f / 65.f) << "the last column on the tile's edge";
		}
		if (c.m_uLayers != 3)
			continue;
		// Vertices and triangles of one shell. Shell l starts at vertex l × V and triangle l × T,
		// is raised by l × 0.25, and has alpha l / (shells - 1).
		unsigned const V = 4225, T = 8192;
		for (unsigned l = 0; l < 3; ++l)
		{
			oSVertex const& v = m.m_aVertices[l * V + 70];
			EXPECT_FLOAT_EQ(v.m_v3Position.m_fY, m.m_aVertices[70].m_v3Position.m_fY + 0.25f * float(l)) << l;
			EXPECT_EQ(v.m_oColor.m_fR, 1.f);
			EXPECT_EQ(v.m_oColor.m_fA, float(l) * 0.5f) << "alpha 0, 0.5, 1";
			EXPECT_EQ(m.m_aTriangles[l * T].m_auIndex[1], l * V) << "each shell its own vertices";
		}
	}
}

// Simplification keeps every border point and shrinks a flat tile.
TEST_F(HmTileGenerators, SimplifyKeepsBordersAndShrinksFlatTiles)
{
	for (bool flat : {true, false})
	{
		SCOPED_TRACE(flat ? "flat" : "hills");
		oCBasicHeightMapGo hm;
		oCHmGeneratorTileMesh* g = oHmNewOwned<oCHmGeneratorTileMesh>();
		g->GrabMaterialRef(0) = oCResourceRef();
		g->m_bSimplifyMesh = true;
		// The hills are sampled at every third point, which packs more relief into the small tile.
		// At size 33 for 33 points the spacing is 1, so border coordinates are whole numbers and
		// the exact comparisons with 0 and 32 below hold.
		oFillHills(hm, 33, 33.f, [&](unsigned x, unsigned z) { return flat ? 2.f : oHill(x * 3, z * 3); }, 255, {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		oSTriangleMesh const& m = oTileMesh(*g, 0);
		// A set counts a corner once although it lies on two sides: a 33 × 33 grid has 4 × 32 =
		// 128 border points.
		std::set<std::pair<float, float>> border;
		for (oSVertex const& v : m.m_aVertices)
			if (v.m_v3Position.m_fX == 0.f || v.m_v3Position.m_fZ == 0.f || v.m_v3Position.m_fX == 32.f || v.m_v3Position.m_fZ == 32.f)
				border.insert({v.m_v3Position.m_fX, v.m_v3Position.m_fZ});
		EXPECT_EQ(border.size(), 4u * 32u) << "every border point stays";
		EXPECT_LE(m.GetNbVertices(), 33u * 33u);
		if (flat)
		{
			// The full tile has 2 × 32 × 32 = 2048 triangles; fewer than 512 must remain.
			EXPECT_LT(m.GetNbTriangles(), 2u * 32u * 32u / 4u) << "a flat tile shrinks";
		}
		EXPECT_NE(m.FindVertexLayer(oIVertexLayer::c_sNameTangent), nullptr) << "frames made again";
		for (oSVertex const& v : m.m_aVertices)
			EXPECT_EQ(v.m_v2TexCoord, oCVec2(v.m_v3Position.m_fX, v.m_v3Position.m_fZ)) << "texture coordinates follow";
	}
}

TEST_F(HmTileGenerators, BadHeightsLeaveTheTileEmpty)
{
	oCBasicHeightMapGo hm;
	oCHmGeneratorTileMesh* g = oHmNewOwned<oCHmGeneratorTileMesh>();
	g->GrabMaterialRef(0) = oCResourceRef();
	oFillHills(hm, 128, 128.f, oHill, 255, {g});
	// Point (10, 10) belongs to tile 0 and is far from the border at 64. One bad height empties
	// the whole tile, while tile 1, with 64 columns and 65 rows, is filled as usual.
	oHeights(hm).GrabHeights()[10 + 128 * 10] = std::nanf("");
	hm.GenMeshes(oCHmGenerationOptions{false, true});
	EXPECT_EQ(oTileMesh(*g, 0).GetNbVertices(), 0u) << "the tile with the NaN";
	EXPECT_EQ(oTileMesh(*g, 1).GetNbVertices(), 65u * 64u);
	// No main layer (a colour layer selected): tiles laid out, left unfilled.
	g->GrabMainSelector().m_uLayerIndex = 1;
	g->ForceRebuildAll();
	ASSERT_FALSE(g->GetTiles().IsEmpty());
	EXPECT_EQ(oTileMesh(*g, 0).GetNbVertices(), 0u);
	oCVec3 hit;
	oCBox3 box;
	EXPECT_FALSE(g->FindTerrainIntersection(0, oCVec3(5.f, 50.f, 5.f), oCVec3(5.f, -50.f, 5.f), hit, box).IsTrue());
}

// --- scattered geometry ---------------------------------------------------------------------

TEST_F(HmTileGenerators, ScatteringMaskIntervalsAndRepeatability)
{
	// Fills the terrain and generates it with one scattering generator. Layer 2 is the byte mask
	// that oFillHills adds. The terrain owns the generator returned, so the pointer is valid as
	// long as that terrain is.
	auto make = [](oCBasicHeightMapGo& hm, unsigned char mask, oCFloatInterval scale, oCFloatInterval yaw) {
		oCHmGeneratorTileGeom* g = oHmNewOwned<oCHmGeneratorTileGeom>();
		g->m_rGeometry.m_pResource = oNewGeometry(1);
		g->m_fDensity = 0.05f;
		g->m_oScale = scale;
		g->m_oYaw = yaw;
		g->GrabMaskSelector() = oCHmInputLayerSelector(2, 0);
		oFillHills(hm, 128, 128.f, oHill, mask, {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		return g;
	};
	oCBasicHeightMapGo empty;
	oCHmGeneratorTileGeom* none = make(empty, 0, oCFloatInterval(0.9f, 1.1f), oCFloatInterval());
	for (oSHmGeneratorMeshInfo const& t : none->GetTiles())
		EXPECT_EQ(t.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices(), 0u) << "a zero mask places nothing";

	oCBasicHeightMapGo a, b;
	oCFloatInterval const scale(0.5f, 2.f), yaw(-1.f, 1.5f);
	oCHmGeneratorTileGeom* ga = make(a, 255, scale, yaw);
	oCHmGeneratorTileGeom* gb = make(b, 255, scale, yaw);
	// Split count: √(3 vertices × 128² × 0.05 / 16000), at least 1.
	EXPECT_EQ(ga->GetSplitCount(), 1u);
	oSTriangleMesh const& ma = oTileMesh(*ga, 0);
	oSTriangleMesh const& mb = oTileMesh(*gb, 0);
	// A full mask keeps every one of ⌊128 × 128 × 0.05⌋ candidates.
	ASSERT_EQ(ma.GetNbVertices(), 3u * 819u);
	ASSERT_EQ(mb.GetNbVertices(), ma.GetNbVertices());
	// The starting extremes lie outside the intervals asked for, so the first copy replaces them.
	float lowScale = 10.f, highScale = 0.f, lowYaw = 10.f, highYaw = -10.f;
	for (unsigned i = 0; i < ma.GetNbVertices(); i += 3)
	{
		ASSERT_EQ(ma.m_aVertices[i].m_v3Position, mb.m_aVertices[i].m_v3Position) << "equal inputs, equal placements";
		oCVec3 const at = ma.m_aVertices[i].m_v3Position, corner = ma.m_aVertices[i + 1].m_v3Position - at;
		EXPECT_NEAR(at.m_fY, a.GetHeightAt(oCVec2(at.m_fX, at.m_fZ)), 1e-3f) << "on the ground";
		float const s = corner.GetNorm();
		// (1, 0, 0) turned about +Y by a: (cos a, 0, -sin a).
		float const turn = std::atan2(-corner.m_fZ, corner.m_fX);
		// atan2 returns angles between -π and π. The yaw interval of -1 to 1.5 lies well inside,
		// so no angle wraps round and the minimum and maximum can be compared directly.
		lowScale = std::min(lowScale, s), highScale = std::max(highScale, s);
		lowYaw = std::min(lowYaw, turn), highYaw = std::max(highYaw, turn);
	}
	EXPECT_GE(lowScale, 0.5f - 1e-4f);
	EXPECT_LE(highScale, 2.f + 1e-4f);
	EXPECT_GT(highScale, 1.9f) << "the whole scale interval, not half of it";
	EXPECT_GE(lowYaw, -1.f - 1e-4f);
	EXPECT_LE(highYaw, 1.5f + 1e-4f);
	EXPECT_GT(highYaw, 1.4f) << "radians over the whole interval";
	EXPECT_LT(lowYaw, -0.9f);

	// Half a mask keeps about half; a denser one splits per the formula.
	oCBasicHeightMapGo half;
	oCHmGeneratorTileGeom* gh = make(half, 128, scale, yaw);
	unsigned const kept = oTileMesh(*gh, 0).GetNbVertices() / 3;
	// 819 × 128 / 255 is about 411. Keeping each candidate with a chance of about one half gives a
	// standard deviation near 14, so a margin of 60 is over four deviations.
	EXPECT_NEAR(double(kept), 819.0 * 128.0 / 255.0, 60.0);
	// The split count follows the density at once, but the tiles keep their old layout until
	// Rebuild.
	gh->m_fDensity = 40.f;
	// √(3 × 16384 × 40 / 16000) = 11.08...
	EXPECT_EQ(gh->GetSplitCount(), 11u);
	gh->Rebuild();
	ASSERT_EQ(gh->GetTiles().GetLength(), 121u);
	// Tiles seeded from their index: tile 1 is not tile 0 moved over.
	oSTriangleMesh const& t0 = oTileMesh(*gh, 0);
	oSTriangleMesh const& t1 = oTileMesh(*gh, 1);
	ASSERT_GT(t0.GetNbVertices(), 0u);
	ASSERT_GT(t1.GetNbVertices(), 0u);
	// With the same seed in both tiles, the first copies would differ by exactly this shift and d
	// would be about 0. Tile 0 starts at x = 0, so tile 1's left edge is the whole shift.
	oCVec3 const shift(gh->GetTiles()[1].m_oRect.m_v2TopLeft.m_fX, 0.f, 0.f);
	oCVec3 const d = t1.m_aVertices[0].m_v3Position - t0.m_aVertices[0].m_v3Position - shift;
	EXPECT_GT(std::fabs(d.m_fX) + std::fabs(d.m_fZ), 1e-3f);
}

// Bad input leaves tiles laid out but without vertices, as the first table checks; the second
// covers the short name built from the generator's name and the geometry's path.
TEST_F(HmTileGenerators, ScatteringBadInputAndShortNames)
{
	struct
	{
		unsigned m_uMeshes;
		bool m_bMask;
		char const* m_szWhy;
	} const cases[] = {
		{0, true, "no geometry"},
		{2, true, "a geometry of two meshes"},
		{1, false, "no mask layer (a height layer is the wrong class)"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasicHeightMapGo hm;
		oCHmGeneratorTileGeom* g = oHmNewOwned<oCHmGeneratorTileGeom>();
		// For a count of 0 the resource stays unset, which is the case of a missing geometry
		// rather than of one without meshes.
		if (c.m_uMeshes)
			g->m_rGeometry.m_pResource = oNewGeometry(c.m_uMeshes);
		g->GrabMaskSelector() = oCHmInputLayerSelector(c.m_bMask ? 2 : 0, 0);
		oFillHills(hm, 64, 64.f, oHill, 255, {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		// The split count depends on the geometry and not on the mask: the case without a mask
		// still splits by 2, while a missing geometry or one of two meshes falls back to 1.
		EXPECT_EQ(g->GetSplitCount(), c.m_uMeshes == 1 ? 2u : 1u);
		for (oSHmGeneratorMeshInfo const& t : g->GetTiles())
			EXPECT_EQ(t.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices(), 0u);
	}

	// The path adds its last component, without the folder, and the archive is left out. The
	// separator appears when both parts are present, so an empty name or path leaves no stray
	// dash.
	struct
	{
		char const* m_szName;
		char const* m_szPath;
		char const* m_szWant;
	} const names[] = {
		{"Stones", "Meshes/Stone.meshsrc", "Stones - Stone.meshsrc"},
		{"", "Plant.meshsrc", "Plant.meshsrc"},
		{"Stones", "", "Stones"},
		{"", "", ""},
	};
	for (auto const& n : names)
	{
		oCHmGeneratorTileGeom g;
		g.SetName(oCTStr<char>(n.m_szName));
		g.m_rGeometry = oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStr<char>(n.m_szPath));
		oCTString<char> out;
		g.BuildShortName(out);
		EXPECT_EQ(oTestStr(out), n.m_szWant);
	}
}
