// The collision generators of a terrain in a real Bullet world: the height
// field (downsampling, centre, moves, owned heights) and the tiled meshes
// (layout, flat quads, limiters, count changes), both cast at with rays,
// their stored forms and their bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmPhysicGenerators.h"
#include "Physics/oPhysicTerrain.h"
#include "PhysicsGame/PhysicsScene.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "HmTestTerrain.h"

namespace
{
	std::string const c_sPhysicData = TARN_TEST_DATA "/";

	float oPhysicWave(unsigned x, unsigned z) { return 3.f * std::sin(float(x) * 0.37f) + 2.f * std::cos(float(z) * 0.23f) + 0.05f * float(x * z % 7); }

	// Where a ray from high above (x, z) straight down meets the world.
	bool oDropOnto(oIPhysicWorld& world, float x, float z, float& y, oIPhysicObject** hit = nullptr)
	{
		oCVec3 point;
		if (!world.RayCast(oCPhysicFilter::All, oCVec3(x, 40.f, z), oCVec3(x, -40.f, z), &point, nullptr, hit))
			return false;
		y = point.m_fY;
		return true;
	}

	// A grid's surface between its points: each cell split along
	// (x + 1, z)-(x, z + 1).
	float oGridSurface(std::function<float(unsigned, unsigned)> const& h, float gx, float gz)
	{
		unsigned const x = unsigned(gx), z = unsigned(gz);
		float const u = gx - float(x), v = gz - float(z);
		if (u + v <= 1.f)
			return h(x, z) + u * (h(x + 1, z) - h(x, z)) + v * (h(x, z + 1) - h(x, z));
		return h(x + 1, z + 1) + (1.f - u) * (h(x, z + 1) - h(x + 1, z + 1)) + (1.f - v) * (h(x + 1, z) - h(x + 1, z + 1));
	}

	int oWorldBodyCount(oCPhysicsScene& scene) { return scene.World().GetDynamicsWorld().getNumCollisionObjects(); }
} // namespace

// Rays onto the field give the layer's heights at f = 1 and the coarse
// cells' (the highest of each f × f block, or its first point) at 2 and 4,
// and the triangles' between them; the body sits on the layer wherever the
// terrain stands.
TEST(HmPhysicGenerators, HeightFieldRaysMeetTheLayer)
{
	struct
	{
		unsigned m_uFactor;
		bool m_bUseMaximum;
		char const* m_szWhy;
	} const cases[] = {
		{1, true, "the layer itself"},
		{2, true, "the highest of each 2 x 2 block"},
		{4, true, "the highest of each 4 x 4 block"},
		{4, false, "each block's first point"},
	};
	unsigned const n = 32;
	float const size = 64.f; // spacing 2
	oCVec3 const at(10.f, 3.f, -20.f);
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasicHeightMapGo hm; // outlives the scene that holds it
		oCPhysicsScene scene;
		oCHmGeneratorPhysicTerrain* g = oHmNewOwned<oCHmGeneratorPhysicTerrain>();
		g->m_uDownsampling = c.m_uFactor;
		g->m_bUseMaximum = c.m_bUseMaximum;
		oFillHills(hm, n, size, oPhysicWave, 255, {g});
		hm.SetInitialPos(at);
		scene.Add(hm);
		scene.Register();
		ASSERT_NE(g->GetBody(), nullptr);
		unsigned const f = c.m_uFactor;
		auto coarse = [&](unsigned x, unsigned z) {
			float v = oPhysicWave(x * f, z * f);
			if (c.m_bUseMaximum)
				for (unsigned b = 0; b < f; ++b)
					for (unsigned a = 0; a < f; ++a)
						v = std::max(v, oPhysicWave(x * f + a, z * f + b));
			return v;
		};
		float const cell = size / float(n) * float(f);
		unsigned const cn = n / f;
		EXPECT_EQ(g->GetBody()->GetPointCount(), oCUInt2(cn, cn));
		// Inside the field: a ray on its very border may slip past it.
		for (unsigned z = 1; z + 1 < cn; z += 3)
			for (unsigned x = 1; x + 1 < cn; x += 2)
			{
				float y = 0.f;
				ASSERT_TRUE(oDropOnto(scene.World(), at.m_fX + float(x) * cell, at.m_fZ + float(z) * cell, y)) << x << ", " << z;
				EXPECT_NEAR(y, at.m_fY + coarse(x, z), 1e-4f) << "grid point " << x << ", " << z;
			}
		for (float gz : {0.25f, 1.5f, 2.8f})
			for (float gx : {0.7f, 1.2f, 3.5f, 5.9f})
			{
				float y = 0.f;
				ASSERT_TRUE(oDropOnto(scene.World(), at.m_fX + gx * cell, at.m_fZ + gz * cell, y));
				EXPECT_NEAR(y, at.m_fY + oGridSurface(coarse, gx, gz), 1e-4f) << "between points " << gx << ", " << gz;
			}
		scene.Unregister();
		EXPECT_EQ(g->GetBody(), nullptr) << "destroyed at unregistration";
		EXPECT_EQ(oWorldBodyCount(scene), 0);
	}
}

// The centre follows the terrain's position, size, spacing, factor and
// height range, and moves with the terrain without a rebuild; the body
// carries the flags and the terrain as owner, and reads heights of its own.
TEST(HmPhysicGenerators, HeightFieldCentreOwnerAndOwnHeights)
{
	oCBasicHeightMapGo hm, odd; // both outlive the scene that holds them
	oCPhysicsScene scene;
	oCHmGeneratorPhysicTerrain* g = oHmNewOwned<oCHmGeneratorPhysicTerrain>();
	g->m_uDownsampling = 2;
	g->m_oUserFlags = oCFlagSet(0x5u);
	// 4 x 4 points of height x + 4z over 8 x 8 m: spacing 2, cells of 4.
	oFillHills(
		hm, 4, 8.f, [](unsigned x, unsigned z) { return float(x + 4 * z); }, 255, {g});
	hm.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	scene.Add(hm);
	scene.Register();
	oIPhysicTerrain* body = g->GetBody();
	ASSERT_NE(body, nullptr);
	EXPECT_EQ(std::vector<float>(g->GetBodyHeights().begin(), g->GetBodyHeights().end()), (std::vector<float>{5.f, 7.f, 13.f, 15.f}))
		<< "the highest of each whole block";
	EXPECT_EQ(body->GetPrecision(), oCVec2(4.f, 4.f));
	EXPECT_EQ(body->GetMinMaxY(), oCVec2(0.f, 15.f)) << "the layer's range";
	// (P.x + wx/2 - cx/2, P.y + (hmin + hmax)/2, P.z + wz/2 - cz/2)
	oCMatrix4 m;
	body->GetTransform(m);
	EXPECT_EQ(m.GetTranslation(), oCVec3(1.f + 4.f - 2.f, 2.f + 7.5f, 3.f + 4.f - 2.f));
	EXPECT_TRUE(body->IsActive());
	EXPECT_EQ(body->m_oSurfaceFlags, oCFlagSet(0x5u));
	EXPECT_EQ(body->m_oUserData.GetTarget(), &hm);
	EXPECT_EQ(body->m_oUserData.GetMetaClass(), hm.GetMetaClass());
	EXPECT_NE(g->GetBodyHeights().GetData(), static_cast<oCHmInputLayerHeight*>(hm.GetInputLayers()[0])->GetHeights().GetData());

	hm.SetInitialPos(oCVec3(11.f, 2.f, -7.f));
	EXPECT_EQ(g->GetBody(), body) << "moved, not rebuilt";
	body->GetTransform(m);
	EXPECT_EQ(m.GetTranslation(), oCVec3(11.f + 2.f, 9.5f, -7.f + 2.f));
	// The middle lies on the diagonal between 7 and 13: (5 + 15) / 2.
	float y = 0.f;
	ASSERT_TRUE(oDropOnto(scene.World(), 11.f + 2.f, -7.f + 2.f, y));
	EXPECT_NEAR(y, 2.f + 10.f, 1e-4f);

	// The layer's vector may move (an undo, a load): the body keeps its own.
	oCHmInputLayerHeight& layer = *static_cast<oCHmInputLayerHeight*>(hm.GrabInputLayers()[0]);
	std::vector<float> const flat(16, 0.f);
	ASSERT_TRUE(layer.SetHeights(oCUInt2(4, 4), oCTBuffer<float const>(flat.data(), 16)));
	ASSERT_TRUE(oDropOnto(scene.World(), 11.f + 2.f, -7.f + 2.f, y));
	EXPECT_NEAR(y, 2.f + 10.f, 1e-4f) << "until the next generation";

	// 5 x 5 points at factor 2: 2 x 2 cells, read with the layer's own rows
	// of 5 (height x + 5z), the fifth row and column left out.
	oCHmGeneratorPhysicTerrain* h = oHmNewOwned<oCHmGeneratorPhysicTerrain>();
	h->m_uDownsampling = 2;
	oFillHills(
		odd, 5, 10.f, [](unsigned x, unsigned z) { return float(x + 5 * z); }, 255, {h});
	scene.Add(odd);
	h->Generate(oCHmGenerationOptions{false, false});
	EXPECT_EQ(std::vector<float>(h->GetBodyHeights().begin(), h->GetBodyHeights().end()), (std::vector<float>{6.f, 8.f, 16.f, 18.f}));
}

// 64 points a tile, neighbours sharing a border: 256 points give 4 x 4
// tiles of 65 points, the last column and row 64; flat tiles are one quad;
// the grid's rays meet the layer; bodies carry the flags and the owner.
TEST(HmPhysicGenerators, TiledMeshLayoutQuadsAndRays)
{
	oCBasicHeightMapGo hm; // outlives the scene that holds it
	oCPhysicsScene scene;
	oCHmGeneratorTiledPhysicTerrainMesh* g = oHmNewOwned<oCHmGeneratorTiledPhysicTerrainMesh>();
	g->m_bSimplify = false;
	g->m_oUserFlags = oCFlagSet(0x9u);
	// Flat (within 0.01 of the first point) where x < 64 and z < 64.
	// A plane over tile (2, 0): not flat, but simplified to a few triangles.
	auto height = [](unsigned x, unsigned z) {
		if (x <= 64 && z <= 64)
			return 0.004f * float((x + z) % 3);
		return x >= 128 && x <= 192 && z <= 64 ? 0.1f * float(x) : oPhysicWave(x, z);
	};
	oFillHills(hm, 256, 256.f, height, 255, {g});
	hm.SetInitialPos(oCVec3(-5.f, 1.f, 2.f));
	scene.Add(hm);
	scene.Register();
	ASSERT_EQ(g->GetBodies().GetLength(), 16u);
	EXPECT_EQ(oWorldBodyCount(scene), 16);
	for (oIStaticTriangleMesh const* body : g->GetBodies())
	{
		ASSERT_NE(body, nullptr);
		EXPECT_TRUE(body->IsActive());
		EXPECT_EQ(body->m_oSurfaceFlags, oCFlagSet(0x9u));
		EXPECT_EQ(body->m_oUserData.GetTarget(), &hm);
	}
	oSTriangleMesh mesh;
	ASSERT_TRUE(g->BuildTileMesh(0, 0, mesh));
	EXPECT_EQ(mesh.GetNbVertices(), 4u) << "a flat tile is one quad";
	EXPECT_EQ(mesh.GetNbTriangles(), 2u);
	EXPECT_EQ(mesh.m_aVertices[2].m_v3Position, oCVec3(64.f, height(64, 64), 64.f)) << "its far corner";
	struct
	{
		unsigned m_uC, m_uR, m_uCols, m_uRows;
	} const sizes[] = {{1, 0, 65, 65}, {3, 1, 64, 65}, {2, 3, 65, 64}, {3, 3, 64, 64}};
	for (auto const& s : sizes)
	{
		ASSERT_TRUE(g->BuildTileMesh(s.m_uC, s.m_uR, mesh));
		EXPECT_EQ(mesh.GetNbVertices(), s.m_uCols * s.m_uRows) << s.m_uC << ", " << s.m_uR;
		EXPECT_EQ(mesh.GetNbTriangles(), 2 * (s.m_uCols - 1) * (s.m_uRows - 1));
		EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, oCVec3(float(64 * s.m_uC), height(64 * s.m_uC, 64 * s.m_uR), float(64 * s.m_uR)));
	}
	auto h = [&](unsigned x, unsigned z) { return height(x, z); };
	for (float gz : {3.3f, 70.5f, 130.2f, 254.6f})
		for (float gx : {64.f, 100.25f, 191.7f, 200.f})
		{
			float y = 0.f;
			ASSERT_TRUE(oDropOnto(scene.World(), -5.f + gx, 2.f + gz, y)) << gx << ", " << gz;
			EXPECT_NEAR(y, 1.f + oGridSurface(h, gx, gz), 1e-4f) << gx << ", " << gz;
		}

	// Simplified, a plane keeps few triangles; hills keep theirs.
	g->m_bSimplify = true;
	ASSERT_TRUE(g->BuildTileMesh(2, 0, mesh));
	EXPECT_LT(mesh.GetNbTriangles(), 1000u);
}

// A tile a limiter holds has no body; forcing builds none; a tile count
// that shrinks takes every old body out of the world; moving the terrain
// moves every body.
TEST(HmPhysicGenerators, TiledMeshLimitersCountChangesAndMoves)
{
	oCBasicHeightMapGo hm; // both outlive the scene that holds them
	oCBasicHeightMapLimiterGo limiter;
	oCPhysicsScene scene;
	oCHmGeneratorTiledPhysicTerrainMesh* g = oHmNewOwned<oCHmGeneratorTiledPhysicTerrainMesh>();
	oFillHills(hm, 128, 128.f, oPhysicWave, 255, {g});
	// Tile 0 spans 0 to 64 on x and z: a 70 m box around (32, 32) holds it.
	limiter.SetInitialPos(oCVec3(32.f, 0.f, 32.f));
	limiter.Scale(oCVec3(7.f, 1.f, 7.f));
	scene.Add(hm);
	scene.Add(limiter);
	scene.Register();
	ASSERT_EQ(g->GetBodies().GetLength(), 4u);
	EXPECT_EQ(g->GetBodies()[0], nullptr) << "inside the limiter";
	EXPECT_EQ(oWorldBodyCount(scene), 3);
	hm.GenMeshes(oCHmGenerationOptions{true, false});
	EXPECT_EQ(g->GetBodies()[0], nullptr) << "forcing builds no cut tile";
	EXPECT_EQ(oWorldBodyCount(scene), 3);
	float y = 0.f;
	EXPECT_FALSE(oDropOnto(scene.World(), 10.f, 10.f, y)) << "no collision inside";

	hm.SetInitialPos(oCVec3(0.f, 5.f, 0.f));
	for (oIStaticTriangleMesh* body : g->GetBodies())
		if (body)
		{
			oCMatrix4 m;
			body->GetTransform(m);
			EXPECT_EQ(m.GetTranslation(), oCVec3(0.f, 5.f, 0.f));
		}

	// 32 points: one tile; the four old slots leave the world first.
	oCHmInputLayerHeight& layer = *static_cast<oCHmInputLayerHeight*>(hm.GrabInputLayers()[0]);
	std::vector<float> small(32 * 32, 1.f);
	small[5] = 2.f;
	ASSERT_TRUE(layer.SetHeights(oCUInt2(32, 32), oCTBuffer<float const>(small.data(), unsigned(small.size()))));
	hm.GenMeshes(oCHmGenerationOptions{false, false});
	ASSERT_EQ(g->GetBodies().GetLength(), 1u);
	EXPECT_EQ(oWorldBodyCount(scene), g->GetBodies()[0] ? 1 : 0);
	scene.Unregister();
	EXPECT_EQ(oWorldBodyCount(scene), 0) << "nothing outlives the generator";
	EXPECT_TRUE(g->GetBodies().IsEmpty());
}

// Bad input builds no body, reports, and leaves nothing in the world.
TEST(HmPhysicGenerators, BadInputBuildsNothing)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		unsigned m_uFactor;
		bool m_bNaN;
		unsigned m_uPoints;
		char const* m_szError;
	} const cases[] = {
		{1, true, 64, "not a number"},
		{0, false, 64, "factor of 0"},
		{64, false, 64, "2 x 2 points"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szError);
		oCBasicHeightMapGo hm; // outlives the scene that holds it
		oCPhysicsScene scene;
		oCHmGeneratorPhysicTerrain* field = oHmNewOwned<oCHmGeneratorPhysicTerrain>();
		field->m_uDownsampling = c.m_uFactor;
		oCHmGeneratorTiledPhysicTerrainMesh* tiles = oHmNewOwned<oCHmGeneratorTiledPhysicTerrainMesh>();
		oFillHills(
			hm, c.m_uPoints, 64.f, [&](unsigned x, unsigned z) { return c.m_bNaN && x == 3 && z == 7 ? nan : 1.f; }, 255, {field, tiles});
		scene.Add(hm);
		testing::internal::CaptureStderr();
		scene.Register();
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_EQ(field->GetBody(), nullptr);
		EXPECT_TRUE(field->GetBodyHeights().IsEmpty());
		EXPECT_NE(errors.find(c.m_szError), std::string::npos) << errors;
		EXPECT_EQ(oWorldBodyCount(scene), c.m_bNaN ? 0 : 1) << "a tile with a NaN gets no body";
	}
}

// Both generators through the text and binary formats, and stored at minor 0.
TEST(HmPhysicGenerators, StoredForms)
{
	for (bool binary : {false, true})
	{
		oCHmGeneratorPhysicTerrain field;
		field.m_uDownsampling = 4;
		field.m_bUseMaximum = false;
		field.m_oUserFlags = oCFlagSet(0x21u);
		field.m_bDebugDraw = true;
		oCHmGeneratorPhysicTerrain fieldBack;
		ASSERT_TRUE(oTestLoadObject(fieldBack, oTestSaveObject(field, binary), binary));
		EXPECT_EQ(fieldBack.m_uDownsampling, 4u);
		EXPECT_FALSE(fieldBack.m_bUseMaximum);
		EXPECT_EQ(fieldBack.m_oUserFlags, oCFlagSet(0x21u));
		EXPECT_FALSE(fieldBack.m_bDebugDraw) << "not saved";

		oCHmGeneratorTiledPhysicTerrainMesh tiles;
		tiles.m_bSimplify = false;
		tiles.m_oUserFlags = oCFlagSet(0x3u);
		oCHmGeneratorTiledPhysicTerrainMesh tilesBack;
		ASSERT_TRUE(oTestLoadObject(tilesBack, oTestSaveObject(tiles, binary), binary));
		EXPECT_FALSE(tilesBack.m_bSimplify);
		EXPECT_EQ(tilesBack.m_oUserFlags, oCFlagSet(0x3u));
	}
	oCHmGeneratorPhysicTerrain field;
	ASSERT_TRUE(oTestLoadObject(field, oTestReadFile(c_sPhysicData + "HmPhysicTerrain.m0.ot"), false));
	EXPECT_EQ(field.m_uDownsampling, 2u);
	EXPECT_FALSE(field.m_bUseMaximum);
	EXPECT_EQ(field.m_oUserFlags, oCFlagSet()) << "minor 0 stores no flags";
	oCHmGeneratorTiledPhysicTerrainMesh tiles;
	ASSERT_TRUE(oTestLoadObject(tiles, oTestReadFile(c_sPhysicData + "HmTiledPhysicMesh.m0.ot"), false));
	EXPECT_TRUE(tiles.m_bSimplify) << "minor 0 stores none: it keeps the default";
	EXPECT_EQ(oTestStr(tiles.GetName()), "Ground tiles");
	EXPECT_EQ(tiles.m_oUserFlags, oCFlagSet(0x6u));
}
