/*
 * Checks how navigation meshes and tiles come back from storage, in text and binary, and how
 * older, newer, cut or damaged forms are treated. A tile built in process supplies the data for
 * the round trip and for the damage cases, while older minors are written field by field as text.
 * The writer functions and the test tables belong together: the distinctive values written are the
 * ones the tests expect to read.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "DetourTestSupport.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// One tile of a 20 x 40 m plane built in process: its data are this
	// library's, never typed.
	struct oSBuiltTile
	{
		// Bounds of 20 m exceed one 19.2 m tile, so the grid is 2 x 2. Tile (0, 1) covers
		// 19.2..38.4 in z, which is why the plane is stretched to 40 m. Nothing is asserted here,
		// so a test must check the tile's data before using them.
		oSBuiltTile()
		{
			m_pPlane = oTestPlane(20.f);
			for (oSVertex& v : m_pPlane->m_aVertices)
				v.m_v3Position.m_fZ *= 2.f;
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(20.f, 1.f, 20.f)});
			m_oMesh.BuildGrid();
			m_oOut.AddMesh(*m_pPlane, 63, false);
			m_oTile.SetIndex(oCInt2(0, 1));
			m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
		}
		std::unique_ptr<oSTriangleMesh> m_pPlane;
		oCDetourNavMeshByTiles m_oMesh;
		oCParamOutDetourTriangleBuilder m_oOut;
		oCDetourMeshTile m_oTile;
	};

	std::string oBytes(oCTBuffer<unsigned char> const& b) { return std::string(reinterpret_cast<char const*>(b.GetData()), b.GetLength()); }

	// The mesh's fields of a minor, as that minor stored them.
	std::string oMeshOfMinor(unsigned minor, int inlineTileSize)
	{
		// Fields have no names in this form, only an order, so one line too many or too few shifts
		// all that follow.
		oCTestLines l;
		if (minor <= 10)
			l.F(0.f);
		if (minor <= 9)
			l.I(8); // tile capacity
		l.I(0).I(65536).B(false).B(true).F(0.25f).B(false).B(true);
		if (minor <= 12)
			l.B(false);
		// Both branches write the same six lines, as Box is three lows followed by three highs.
		if (minor <= 4)
			l.Fs(3, -2.f).Fs(3, 2.f);
		else
			l.Box(-2.f, 2.f);
		l.B(true);
		if (minor <= 11)
			l.B(false);
		l.B(false).B(false).B(false).B(false).F(0.01f).B(true).Box(-2.f, 2.f);
		if (minor <= 3)
			l.I(0).I(0); // no old off-mesh connections
		if (minor <= 8)
			l.EmptyVector(); // tiles held inline
		if (minor <= 13)
			l.EmptyVector(); // old link objects
		// Up to minor 10 a configuration is also held inline. Its last number is the tile size and
		// wins over the object's below: minor 10 loads 32, minor 13 loads 77.
		if (minor <= 10)
			l.Fs(6, 1.f).Is(3, 1).F(1.f).Is(3, 1).I(inlineTileSize);
		l.Raw("(null)=C1\n{\n");
		l.F(0.3f).F(0.2f).F(45.f).I(10).I(2).I(2).I(12).F(1.3f).I(64).I(400).I(6).F(0.3f).F(0.04f).Box(-2.f, 2.f).I(13).I(13);
		l.I(5).I(77).I(8).I(20).F(2.f).F(0.4f).F(0.6f).Raw("}\n");
		l.B(true).I(3).I(8).I(4).I(2);
		if (minor <= 11)
			l.B(false);
		// Minors without these fields take defaults on load: with no 9 the next link id is 0,
		// before minor 7 run-time rebuild is false, and before minor 8 the mesh counts as enabled.
		if (minor >= 4)
			l.U(9);
		if (minor >= 6 && minor <= 10)
			l.B(false);
		if (minor >= 7)
			l.B(true);
		if (minor >= 8)
			l.B(false);
		return oTestTextFile("oCDetourNavMeshByTiles[230441925](1." + std::to_string(minor) + ")", "oCDetourNavMeshConfig[23044913](1.2)",
			l.Text());
	}

	std::string oTileOfMinor(unsigned minor, bool built, int size)
	{
		// Older minors end sooner, apart from the extra flag that minors up to 7 put first. No
		// bytes follow the data size, so a size other than 0 claims data the text lacks.
		oCTestLines l;
		if (minor <= 7)
			l.B(true);
		l.B(true).B(true).B(false).B(false).B(false).B(built).B(false).I(size).I(3).I(4).I(7).B(true).B(false);
		if (minor >= 5)
			l.U(11);
		if (minor >= 6)
			l.Fs(4, 0.5f);
		if (minor >= 7)
			l.B(true).U(10).U(2);
		if (minor >= 9)
			l.Box(1.f, 2.f);
		return oTestTextFile("oCDetourMeshTile[230441926](1." + std::to_string(minor) + ")", "", l.Text());
	}
} // namespace

TEST(DetourStored, RoundTrips)
{
	oSBuiltTile built;
	ASSERT_TRUE(built.m_oTile.IsBuilt());
	ASSERT_GT(built.m_oTile.GetData().GetLength(), 0u);
	// The defaults are false and 0, so a field lost on the way would show.
	built.m_oTile.m_bChessBoard = true;
	built.m_oTile.m_uDebugPoly = 5;
	built.m_oMesh.SetRunTimeRebuild(false);
	oCDetourOffMeshLink link;
	built.m_oMesh.AddOffMeshLink(link);
	ASSERT_TRUE(built.m_oTile.InsertInNavMesh(built.m_oMesh));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? ".ob" : ".ot");
		oCDetourMeshTile tile;
		ASSERT_TRUE(oTestLoadObject(tile, oTestSaveObject(built.m_oTile, binary), binary));
		EXPECT_EQ(oBytes(tile.GetData()), oBytes(built.m_oTile.GetData())); // "m_bufData" byte for byte
		EXPECT_TRUE(tile.IsBuilt());
		EXPECT_EQ(tile.GetIndex().m_iY, 1);
		EXPECT_TRUE(tile.m_bChessBoard);
		EXPECT_EQ(tile.m_uDebugPoly, 5u);
		EXPECT_EQ(tile.GetWorldBox().m_v3Min.m_fX, built.m_oTile.GetWorldBox().m_v3Min.m_fX);

		oCDetourNavMeshByTiles mesh;
		ASSERT_TRUE(oTestLoadObject(mesh, oTestSaveObject(built.m_oMesh, binary), binary));
		EXPECT_EQ(mesh.GetTileCountX(), 2);
		EXPECT_EQ(mesh.GetTileCapacity(), 4);
		EXPECT_EQ(mesh.GetConfig().GetTileSize(), 64);
		EXPECT_EQ(mesh.GetNextOffMeshLinkId(), 1u);
		EXPECT_TRUE(mesh.GetTiles().IsEmpty()); // a 1.14 mesh stores no tiles
		ASSERT_TRUE(mesh.InitForLoad(oCVec3(0.f)));
		EXPECT_EQ(mesh.GetTiles().GetLength(), 4u);
		EXPECT_TRUE(tile.IsInserted()); // saved inserted
		tile.LinkTile(mesh);
		// The loaded flag still says inserted although this new mesh never received the tile, so
		// insertion is refused until the flag is cleared.
		EXPECT_FALSE(tile.InsertInNavMesh(mesh));
		tile.ClearInsertedAfterLoad();
		EXPECT_TRUE(tile.InsertInNavMesh(mesh));
		EXPECT_TRUE(tile.RemoveFromNavMesh(mesh));
		// The mesh is declared after the tile and destroyed before it, so the tile lets go while
		// both exist.
		tile.UnlinkTile(mesh);
	}
}

TEST(DetourStored, OlderMeshes)
{
	struct
	{
		unsigned m_uMinor;
		int m_iTileSize;
		unsigned m_uNextLink;
		bool m_bRunTimeRebuild;
		char const* m_szWhy;
	} const cases[] = {
		{3, 32, 0, false, "old links block and inline tiles; the tile size of the inline configuration"},
		{7, 32, 9, true, "inline tiles; run-time rebuild stored; enabled not yet: true"},
		{10, 32, 9, true, "the last minor with the inline configuration"},
		{13, 77, 9, true, "link objects still listed; the tile size from the configuration"},
		{14, 77, 9, true, "today's"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCDetourNavMeshByTiles mesh;
		ASSERT_TRUE(oTestLoadObject(mesh, oMeshOfMinor(c.m_uMinor, 32), false));
		EXPECT_EQ(mesh.GetConfig().GetTileSize(), c.m_iTileSize);
		EXPECT_EQ(mesh.GetNextOffMeshLinkId(), c.m_uNextLink);
		EXPECT_EQ(mesh.IsRunTimeRebuild(), c.m_bRunTimeRebuild);
		EXPECT_EQ(mesh.IsEnabledStored(), c.m_uMinor < 8);
		EXPECT_EQ(mesh.GetTileCapacity(), 8);
		EXPECT_EQ(mesh.GetTileCountX(), 4);
		EXPECT_FLOAT_EQ(mesh.GetLocalBounds().m_v3Max.m_fX, 2.f);
	}
	oCDetourNavMeshByTiles newer;
	// Minor 14 writes no inline tile size, so the 0 is unused. Only the version is raised and the
	// fields stay as they were, so the refusal comes from the number alone.
	std::string text = oMeshOfMinor(14, 0);
	text.replace(text.find("(1.14)"), 6, "(1.15)");
	EXPECT_FALSE(oTestLoadObject(newer, text, false));
	EXPECT_FALSE(oTestLoadObject(newer, oMeshOfMinor(14, 0).substr(0, 900), false)); // truncated
	EXPECT_TRUE(newer.GetTiles().IsEmpty());
}

TEST(DetourStored, OlderTilesAndBadData)
{
	// Before minor 7 the chess board reads false, 25 and 5; after that the stored true, 10 and 2.
	struct
	{
		unsigned m_uMinor;
		unsigned m_uDebugPoly;
		bool m_bChessBoard;
		unsigned m_uChessCell, m_uChessFlag;
		char const* m_szWhy;
	} const cases[] = {
		{4, 0, false, 25, 5, "before the debug polygon"},
		{6, 11, false, 25, 5, "before the chess board: its defaults"},
		{8, 11, true, 10, 2, "before the world box"},
		{9, 11, true, 10, 2, "today's"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCDetourMeshTile tile;
		ASSERT_TRUE(oTestLoadObject(tile, oTileOfMinor(c.m_uMinor, true, 0), false));
		EXPECT_EQ(tile.m_uDebugPoly, c.m_uDebugPoly);
		EXPECT_EQ(tile.m_bChessBoard, c.m_bChessBoard);
		EXPECT_EQ(tile.m_uChessBoardCellSize, c.m_uChessCell);
		EXPECT_EQ(tile.m_uChessBoardFlag, c.m_uChessFlag);
		EXPECT_EQ(tile.GetData().GetData(), nullptr); // size 0: no data, built or not
		EXPECT_EQ(tile.GetIndex().m_iY, 4);
	}

	// Data of another build, or whose header overruns them: refused.
	oSBuiltTile built;
	oCTBuffer<unsigned char> const& good = built.m_oTile.GetData();
	ASSERT_GT(good.GetLength(), 100u);
	struct oSDamage
	{
		unsigned m_uOffset;
		int m_iValue;
		unsigned m_uKeep;
		char const* m_szWhy;
	};
	// Where the arrays lie: the first polygon's first vertex index, the
	// tree's first node's index.
	dtMeshHeader header;
	std::memcpy(&header, good.GetData(), sizeof(header));
	auto align4 = [](size_t n) { return unsigned((n + 3) & ~size_t(3)); };
	// Detour lays its blocks end to end, each padded to 4 bytes: header, vertices of 12 bytes,
	// polygons, links, detail meshes, detail vertices, detail triangles of 4 bytes, tree. Skipping
	// one would put the damage in the wrong field.
	unsigned const polys = align4(sizeof(dtMeshHeader)) + align4(12u * unsigned(header.vertCount));
	unsigned const nodes = polys + align4(sizeof(dtPoly) * unsigned(header.polyCount)) + align4(sizeof(dtLink) * unsigned(header.maxLinkCount)) +
						   align4(sizeof(dtPolyDetail) * unsigned(header.detailMeshCount)) + align4(12u * unsigned(header.detailVertCount)) +
						   align4(4u * unsigned(header.detailTriCount));
	// With an empty tree the last two rows would not hit a node at all.
	ASSERT_GT(header.bvNodeCount, 0);
	// Each value is a 4-byte write at a byte offset. Offset 24 is the header's seventh field,
	// polyCount, and the vertex row sets two 16-bit indices to 32767 at once. A tree node holds a
	// polygon index when not negative and a jump when negative, hence both signs of 1 << 20.
	oSDamage const damage[] = {
		{0, 0x12345678, 0, "not Detour's magic"},
		{4, 6, 0, "another data version"},
		{24, 1 << 20, 0, "a polygon count past the data"},
		{0, 0x444E4156, 60, "cut after the header"},
		{polys + unsigned(offsetof(dtPoly, verts)), 0x7FFF7FFF, 0, "a polygon naming a vertex past the array"},
		{nodes + unsigned(offsetof(dtBVNode, i)), 1 << 20, 0, "a tree leaf naming a polygon past the array"},
		{nodes + unsigned(offsetof(dtBVNode, i)), -(1 << 20), 0, "a tree jump out of the tree"},
	};
	for (auto const& d : damage)
	{
		SCOPED_TRACE(d.m_szWhy);
		std::string bytes = oBytes(good);
		std::memcpy(&bytes[d.m_uOffset], &d.m_iValue, 4);
		if (d.m_uKeep)
			bytes.resize(d.m_uKeep);
		unsigned char* data = static_cast<unsigned char*>(dtAlloc(unsigned(bytes.size()), DT_ALLOC_PERM));
		std::memcpy(data, bytes.data(), bytes.size());
		oCDetourMeshTile damaged;
		damaged._SetData(oCTBuffer<unsigned char>(data, unsigned(bytes.size())));
		// Marked built, so that a false IsBuilt after loading shows the refusal and not a default.
		damaged._SetBuilt(true);
		oCDetourMeshTile loaded;
		// The record reads whole (what follows in a level still loads); the
		// tile holds nothing and says its data were refused.
		EXPECT_TRUE(oTestLoadObject(loaded, oTestSaveObject(damaged, true), true));
		EXPECT_EQ(loaded.GetData().GetData(), nullptr);
		EXPECT_TRUE(loaded.IsDataRefused());
		EXPECT_FALSE(loaded.IsBuilt());
		// This tile got its data without a load, so insertion has to check them itself.
		damaged.LinkTile(built.m_oMesh);
		EXPECT_FALSE(damaged.InsertInNavMesh(built.m_oMesh)); // checked before Detour reads it
		damaged.UnlinkTile(built.m_oMesh);
	}
	oCDetourMeshTile huge;
	// Claims 1 GiB with no bytes behind it: unlike the damaged tiles above, the load itself fails.
	EXPECT_FALSE(oTestLoadObject(huge, oTileOfMinor(9, true, 1 << 30), false));
	EXPECT_EQ(huge.GetData().GetData(), nullptr);
	oCDetourMeshTile newer;
	// Minor 10 gets the same fields as 9, so only the version can be the reason for refusal.
	EXPECT_FALSE(oTestLoadObject(newer, oTileOfMinor(10, true, 0), false));
}
