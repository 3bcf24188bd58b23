#include <gtest/gtest.h>

#include <recastnavigation/DetourAlloc.h>

#include <cstring>
#include <string>

#include "DetourTestSupport.h"
#include "Detour/Build/oDetourBuildTileMesh.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Support/TestSerialization.h"

namespace
{
	// A mesh over the 20 x 20 m plane at cell 0.3 and tile size 64 (19.2 m):
	// 67 x 67 cells, 2 x 2 tiles.
	class DetourTiledMesh : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pPlane = oTestPlane(20.f);
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(20.f, 1.f, 20.f)});
			ASSERT_TRUE(m_oMesh.BuildGrid());
			m_oOut.AddMesh(*m_pPlane, oCDetourFlagSet::c_uAllFlags, false);
		}
		void TearDown() override
		{
			for (oCDetourMeshTile* tile : m_apTiles)
			{
				if (tile->IsInserted())
					tile->RemoveFromNavMesh(m_oMesh);
				tile->UnlinkTile(m_oMesh);
				delete tile;
			}
		}
		oCDetourMeshTile& BuildTile(int x, int z, oCParamOutDetourTriangleBuilder const& out)
		{
			oCDetourMeshTile* tile = new oCDetourMeshTile;
			m_apTiles.push_back(tile);
			tile->SetIndex(oCInt2(x, z));
			tile->LinkTile(m_oMesh);
			tile->BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
			return *tile;
		}
		unsigned FlagsAt(float x, float z)
		{
			unsigned char flags = 0;
			return m_oMesh.FindFlagsFromPosition(oCVec3(x, 0.f, z), oCVec3(0.1f, 2.f, 0.1f), flags) ? flags : 0x100u;
		}
		std::string Blob(oCDetourMeshTile const& tile)
		{
			return std::string(reinterpret_cast<char const*>(tile.GetData().GetData()), tile.GetData().GetLength());
		}

		std::unique_ptr<oSTriangleMesh> m_pPlane;
		oCDetourNavMeshByTiles m_oMesh;
		oCParamOutDetourTriangleBuilder m_oOut;
		std::vector<oCDetourMeshTile*> m_apTiles;
	};
	constexpr unsigned c_uNoPoly = 0x100u;
} // namespace

TEST(DetourGrid, Sizing)
{
	oCDetourNavMeshByTiles mesh;
	mesh.GrabConfig().SetTileSize(64);
	mesh.SetLocalBounds(oCBox3{oCVec3(0.f), oCVec3(60.f, 1.f, 36.f)}); // 200 x 120 cells
	ASSERT_TRUE(mesh.BuildGrid());
	EXPECT_EQ(mesh.GetTileCountX(), 4);
	EXPECT_EQ(mesh.GetTileCountZ(), 2);
	EXPECT_EQ(mesh.GetTileCapacity(), 8);
	EXPECT_EQ(mesh.GetPolysPerTile(), 65536);
	EXPECT_EQ(mesh.GetTiles().GetLength(), 8u);
	ASSERT_NE(mesh.GetDetourMesh(), nullptr);

	// A cell exactly at the grid's end counts as inside (200 = 3.125 tiles:
	// not reached; 128 = 2 tiles of 64 along a 128-cell grid: reached).
	oCDetourMeshTile tile;
	rcConfig c = mesh.GetConfig().GetRecastConfig();
	c.height = 128;
	tile.SetIndex(oCInt2(0, 2));
	EXPECT_TRUE(tile.IsIndexInGrid(c));
	tile.SetIndex(oCInt2(0, 3));
	EXPECT_FALSE(tile.IsIndexInGrid(c));
	tile.SetIndex(oCInt2(-1, 0));
	EXPECT_FALSE(tile.IsIndexInGrid(c));

	oCTVector<oCDetourMeshTile*> found;
	mesh.FindTilesInBounds(oCVec3(500.f, 0.f, 500.f), oCVec3(900.f, 0.f, 900.f), found);
	mesh.FindTilesInBounds(oCVec3(-900.f, 0.f, -900.f), oCVec3(-500.f, 0.f, -500.f), found);
	EXPECT_TRUE(found.IsEmpty());

	// Tile size 0, the constructor's: the grid is refused, nothing divides.
	oCDetourNavMeshByTiles unsized;
	unsized.SetLocalBounds(oCBox3{oCVec3(0.f), oCVec3(60.f, 1.f, 36.f)});
	EXPECT_FALSE(unsized.BuildGrid());
	EXPECT_FALSE(unsized.IsGridValid());
	EXPECT_EQ(unsized.GetDetourMesh(), nullptr);
	EXPECT_TRUE(unsized.GetTiles().IsEmpty());
	// Millions of tiles would be allocated up front: refused too.
	unsized.GrabConfig().SetTileSize(1);
	unsized.SetLocalBounds(oCBox3{oCVec3(0.f), oCVec3(1000.f, 1.f, 1000.f)});
	EXPECT_FALSE(unsized.BuildGrid());
	EXPECT_EQ(unsized.GetDetourMesh(), nullptr);
}

TEST(DetourGrid, OffMeshLinkIdsGrowAndAreSaved)
{
	oCDetourNavMeshByTiles mesh;
	oCDetourOffMeshLink a, b;
	ASSERT_TRUE(mesh.AddOffMeshLink(a));
	mesh.RemoveOffMeshLink(a);
	EXPECT_EQ(a.GetId(), oCDetourOffMeshLink::c_uNoId);
	ASSERT_TRUE(mesh.AddOffMeshLink(b));
	EXPECT_EQ(b.GetId(), 1u); // never reused
	mesh.RemoveOffMeshLink(b);
	oCDetourNavMeshByTiles loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(mesh, true), true));
	EXPECT_EQ(loaded.GetNextOffMeshLinkId(), 2u);

	oCDetourOffMeshLink links[257];
	unsigned added = 0;
	for (oCDetourOffMeshLink& link : links)
		added += mesh.AddOffMeshLink(link) ? 1u : 0u;
	EXPECT_EQ(added, 256u); // the 257th is refused
}

TEST_F(DetourTiledMesh, OneTileWithMarks)
{
	oCParamOutDetourTriangleBuilder out;
	out.AddMesh(*m_pPlane, oCDetourFlagSet::c_uAllFlags, false);
	out.AddMarkArea(oCBox3{oCVec3(5.f, -1.f, 5.f), oCVec3(8.f, 1.f, 8.f)}, 0, 63);    // a hole
	out.AddMarkArea(oCBox3{oCVec3(12.f, -1.f, 12.f), oCVec3(16.f, 1.f, 16.f)}, 2, 3); // flags 0, 1 -> 1
	oCDetourMeshTile& tile = BuildTile(0, 0, out);
	ASSERT_TRUE(tile.IsBuilt());
	ASSERT_GT(tile.GetData().GetLength(), 4u);
	unsigned char const magic[4] = {0x56, 0x41, 0x4E, 0x44};
	EXPECT_EQ(std::memcmp(tile.GetData().GetData(), magic, 4), 0);
	ASSERT_TRUE(tile.InsertInNavMesh(m_oMesh));
	EXPECT_GT(tile.GetPolyNumber(), 0u);

	struct
	{
		float m_fX, m_fZ;
		unsigned m_uFlags;
		char const* m_szWhy;
	} const probes[] = {
		{2.f, 2.f, 63, "plain ground keeps all flags"},
		{14.f, 14.f, 62, "the relabel mark: (63 & ~3) | 2"},
		{6.5f, 6.5f, c_uNoPoly, "the hole carries no polygon"},
		{-5.f, 2.f, c_uNoPoly, "outside the mesh"},
	};
	for (auto const& p : probes)
		EXPECT_EQ(FlagsAt(p.m_fX, p.m_fZ), p.m_uFlags) << p.m_szWhy;

	unsigned ref = 123;
	EXPECT_TRUE(m_oMesh.FindPolyRefFromPosition(oCVec3(500.f, 0.f, 500.f), oCVec3(1.f), ref, nullptr));
	EXPECT_EQ(ref, 0u);
	oCVec3 onPoly;
	ASSERT_TRUE(m_oMesh.GetPolyPosFromPosition(oCVec3(2.f, 0.5f, 2.f), oCVec3(1.f, 2.f, 1.f), onPoly));
	EXPECT_NEAR(onPoly.m_fX, 2.f, 1e-4f);
	EXPECT_NEAR(onPoly.m_fY, 0.f, 0.25f); // the detail height, not the probe's
	EXPECT_NEAR(onPoly.m_fZ, 2.f, 1e-4f);

	// At run time a full-mask change is skipped; a partial one rewrites.
	oCBox3 const all{oCVec3(-1.f, -2.f, -1.f), oCVec3(21.f, 2.f, 21.f)};
	m_oMesh.ChangeAreaFlagsInBounds(all, 0, 63, false, false);
	EXPECT_EQ(FlagsAt(2.f, 2.f), 63u);
	m_oMesh.ChangeAreaFlagsInBounds(all, 0, 1, false, false);
	EXPECT_EQ(FlagsAt(2.f, 2.f), 62u);
	unsigned count = 0;
	ASSERT_TRUE(m_oMesh.CountPolygonsInBounds(all, true, false, count));
	EXPECT_EQ(count, tile.GetPolyNumber()); // each once: the library's answer may repeat one
	ASSERT_TRUE(m_oMesh.CountPolygonsInBounds(oCBox3{oCVec3(1.f, -2.f, 1.f), oCVec3(2.f, 2.f, 2.f)}, true, false, count));
	EXPECT_EQ(count, 0u); // polygons only touching the small box are not inside it
}

TEST_F(DetourTiledMesh, OwnIdentityMarksAsAPolygonTheSameCells)
{
	// Edges off the cell centres, so that the box and polygon tests agree.
	oCDetourAreaMarkBase hole;
	hole.m_b3Box = oCBox3{oCVec3(4.6f, -1.f, 4.6f), oCVec3(8.3f, 1.f, 8.3f)};
	hole.m_oValue.SetFlags(0);
	hole.m_bInflate = false;
	oCParamOutDetourTriangleBuilder asBox, asPolygon;
	asBox.AddMesh(*m_pPlane, 63, false);
	asBox.AddMarkArea(hole);
	oCMatrix4 const ownIdentity;
	hole.m_pTransform = &ownIdentity;
	asPolygon.AddMesh(*m_pPlane, 63, false);
	asPolygon.AddMarkArea(hole);
	oCParamOutDetourTriangleBuilder none;
	none.AddMesh(*m_pPlane, 63, false);
	std::string const box = Blob(BuildTile(0, 0, asBox)), polygon = Blob(BuildTile(0, 0, asPolygon)), plain = Blob(BuildTile(0, 0, none));
	EXPECT_EQ(box, polygon);
	EXPECT_NE(box, plain);
}

TEST_F(DetourTiledMesh, RefusedInsertionLeavesNoData)
{
	oCDetourMeshTile& first = BuildTile(0, 0, m_oOut);
	oCDetourMeshTile& second = BuildTile(0, 0, m_oOut);
	ASSERT_TRUE(first.InsertInNavMesh(m_oMesh));
	EXPECT_FALSE(second.InsertInNavMesh(m_oMesh)); // the cell is taken
	EXPECT_FALSE(second.IsInserted());
	EXPECT_EQ(second.GetData().GetData(), nullptr); // freed once, forgotten
	EXPECT_EQ(second.GetData().GetLength(), 0u);
	EXPECT_EQ(m_oMesh.GetInsertedTileCount(), 1);

	// Destroying an inserted tile only clears its empty switch.
	first.DestroyTile(m_oMesh);
	EXPECT_TRUE(first.IsBuilt());
	EXPECT_NE(first.GetData().GetData(), nullptr);
	// Moving the mesh without run-time rebuild moves bounds and stamp only.
	int const before = m_oMesh.GetGridStamp();
	m_oMesh.SetWorldPosition(oCVec3(5.f, 0.f, 0.f));
	EXPECT_EQ(m_oMesh.GetGridStamp(), before + 1);
	EXPECT_FLOAT_EQ(m_oMesh.GetWorldBounds().m_v3Min.m_fX, 5.f);
	EXPECT_TRUE(first.IsInserted());
	m_oMesh.SetWorldPosition(oCVec3(0.f));

	// An inserted tile holds the grid as it is.
	EXPECT_FALSE(m_oMesh.BuildGrid());
	oCDetourMeshTile& other = BuildTile(1, 1, m_oOut);
	oCTVector<oCDetourMeshTile*> found;
	m_oMesh.FindTilesInBounds(oCVec3(0.f), oCVec3(20.f), found);
	ASSERT_EQ(found.GetLength(), 2u); // rows outer, columns inner: (0,0) then (1,1)
	EXPECT_EQ(found[0], &first);
	EXPECT_EQ(found[1], &other);

	// A dense tile over the budget is reported with its cell.
	oCTVector<oCTString<char>> messages;
	EXPECT_TRUE(m_oMesh.CheckTilesPolygonBudget(messages));
	EXPECT_TRUE(messages.IsEmpty());
}

TEST_F(DetourTiledMesh, ShrinkingTheGridDropsTilesOutside)
{
	oCDetourMeshTile& inside = BuildTile(0, 0, m_oOut);
	oCDetourMeshTile& outside = BuildTile(1, 1, m_oOut);
	ASSERT_EQ(m_oMesh.GetTiles()[3], &outside);
	m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f)});
	ASSERT_TRUE(m_oMesh.BuildGrid());
	ASSERT_EQ(m_oMesh.GetTiles().GetLength(), 1u);
	EXPECT_EQ(m_oMesh.GetTiles()[0], &inside);
}

TEST(DetourChessBoard, SquaresOfATile)
{
	// 256 cells of 0.3 m = 76.8 m in 25 m squares: 4 a row, the last past it.
	oCParamOutDetourTriangleBuilder out;
	out.AddChessBoardMarkAreas(oCBox3{oCVec3(0.f), oCVec3(76.8f, 1.f, 76.8f)}, 25, 0, 32, 32, 32);
	ASSERT_EQ(out.GetMarks().GetLength(), 16u);
	EXPECT_FLOAT_EQ(out.GetMarks().GetLast().m_b3Box.m_v3Max.m_fX, 100.f);
	EXPECT_EQ(out.GetMarks()[0].m_oValue.GetFlags(), 0);  // even: cleared
	EXPECT_EQ(out.GetMarks()[1].m_oValue.GetFlags(), 32); // odd: set
	EXPECT_EQ(out.GetMarks()[1].m_oMask.GetFlags(), 32);
}

namespace
{
	// The world's builder for the rebuilds: the plane, every time.
	class oCTestPlaneBuilder : public oIDetourMeshTileTriangleBuilder
	{
	public:
		void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) override
		{
			++m_uCalls;
			out.AddMesh(*m_pPlane, 63, false);
		}
		std::unique_ptr<oSTriangleMesh> m_pPlane = oTestPlane(20.f);
		unsigned m_uCalls = 0;
	};
} // namespace

TEST_F(DetourTiledMesh, RebuildsThroughTheWorldsBuilder)
{
	oCDetourWorld world;
	oCTestPlaneBuilder builder;
	world.SetTriangleBuilder(&builder);
	m_oMesh._AddToWorld(world);
	oCDetourMeshTile& tile = BuildTile(0, 0, m_oOut);
	ASSERT_TRUE(tile.InsertInNavMesh(m_oMesh));
	EXPECT_EQ(FlagsAt(2.f, 2.f), 63u);

	// The chess board's flag is an index: flag 1 writes bit 2, cleared in
	// the even square the whole tile lies in.
	tile.m_bChessBoard = true;
	tile.m_uChessBoardFlag = 1;
	EXPECT_EQ(m_oMesh.RebuildTilesAtPosition(oCVec3(2.f, 0.f, 2.f)), 1u);
	EXPECT_EQ(builder.m_uCalls, 1u);
	EXPECT_TRUE(tile.IsInserted());
	EXPECT_EQ(FlagsAt(2.f, 2.f), 61u);

	// An oriented box collects through the mesh's links from its centre.
	oCOBox3 around;
	around.m_b3Box = oCBox3{oCVec3(-1.f, -2.f, -1.f), oCVec3(21.f, 2.f, 21.f)};
	unsigned count = 0;
	ASSERT_TRUE(m_oMesh.CountPolygonsInBounds(around, false, false, count));
	EXPECT_EQ(count, tile.GetPolyNumber());
	m_oMesh.ChangeAreaFlagsInBounds(around, 0, 4, true, false);
	EXPECT_EQ(FlagsAt(2.f, 2.f), 57u);
	tile.InvalidateWithinBounds();
	ASSERT_EQ(world.GetInvalidatedBounds().GetLength(), 1u);
	EXPECT_FLOAT_EQ(world.GetInvalidatedBounds()[0].m_v3Max.m_fX, 19.2f);
	m_oMesh._RemoveFromWorld(world);
}

TEST_F(DetourTiledMesh, DenseTileOverTheBudgetIsReported)
{
	// A grid of 1-cell tiles: 67 x 67 tiles, capacity 8192, 64 polygons a tile.
	oCParamOutDetourTriangleBuilder holes;
	holes.AddMesh(*m_pPlane, 63, false);
	for (int i = 0; i < 6; ++i)
		for (int j = 0; j < 6; ++j)
			holes.AddMarkArea(oCBox3{oCVec3(1.f + 3.f * float(i), -1.f, 1.f + 3.f * float(j)), oCVec3(1.5f + 3.f * float(i), 1.f, 1.5f + 3.f * float(j))}, 0, 63);
	oCDetourMeshTile& dense = BuildTile(0, 0, holes);
	oCDetourNavMeshByTiles fine;
	fine.GrabConfig().SetTileSize(1);
	fine.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(20.f, 1.f, 20.f)});
	ASSERT_TRUE(fine.BuildGrid());
	ASSERT_EQ(fine.GetPolysPerTile(), 64);
	ASSERT_GT(dense.GetData().GetLength(), 0u);
	dtMeshHeader header;
	std::memcpy(&header, dense.GetData().GetData(), sizeof(header));
	ASSERT_GT(header.polyCount, 64);

	oCDetourMeshTile moved;
	unsigned char* copy = static_cast<unsigned char*>(dtAlloc(dense.GetData().GetLength(), DT_ALLOC_PERM));
	std::memcpy(copy, dense.GetData().GetData(), dense.GetData().GetLength());
	moved._SetData(oCTBuffer<unsigned char>(copy, dense.GetData().GetLength()));
	moved._SetBuilt(true);
	moved.LinkTile(fine);
	oCTVector<oCTString<char>> messages;
	EXPECT_FALSE(fine.CheckTilesPolygonBudget(messages));
	ASSERT_EQ(messages.GetLength(), 1u);
	EXPECT_NE(std::string(messages[0].GetPtr(), messages[0].GetLength()).find("tile (0, 0)"), std::string::npos);
	EXPECT_FALSE(moved.InsertInNavMesh(fine)); // not a silent hole: refused and reported
	moved.UnlinkTile(fine);
}
