/*
 * Tests a height map: a grid of tiles with one height per grid point, stored row by row along X,
 * so point (i, j) has the index i + j * (tiles along X + 1). Heights are relative to the corner's
 * y. The tests go from locating a point, through interpolated heights, slopes and normals, to
 * saving and loading, and end with the adapters through which an editor picks, moves and draws the
 * map or a single point. A point is addressed by a subject with the points aspect and the point's
 * index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaValueTypes.h"
#include "Spatial/oHeightMap.h"
#include "Spatial/oHeightMapAdapters.h"
#include "Support/TestSerialization.h"

namespace
{
	// The subject refers to the caller's map, so moves made through it change that map. The index
	// matters when the aspect is the points aspect.
	oCSubject oMapSubject(oCHeightMap& map, oIMetaAspect const* aspect = nullptr, unsigned index = 0)
	{
		return oCSubject(oCVariant(&map, *oCTRegisterClass<oCHeightMap>::MetaClass(), false), aspect, index);
	}
	oCSubject oPointSubject(oCHeightMap& map, unsigned index) { return oMapSubject(map, oCHeightMap::GetPointsAspect(), index); }

	// A 2 x 2 grid of tiles 2 by 4 placed at (10, 1, 20), with distinct heights.
	oCHeightMap oSmallMap()
	{
		oCHeightMap map(oCVec2(2.f, 4.f), oCUInt2(2, 2));
		map.m_v3Corner = oCVec3(10.f, 1.f, 20.f);
		// Nine heights from -0.5 to 1.5 in steps of 0.25, all exact in binary and all different,
		// so a wrong index shows up as a wrong height.
		for (unsigned i = 0; i < map.m_vfHeights.GetLength(); ++i)
			map.m_vfHeights[i] = 0.25f * float(i) - 0.5f;
		return map;
	}

	void oExpectSameMap(oCHeightMap const& a, oCHeightMap const& b)
	{
		EXPECT_EQ(a.m_v3Corner, b.m_v3Corner);
		EXPECT_EQ(a.GetExtent(), b.GetExtent());
		EXPECT_EQ(a.GetTileSize(), b.GetTileSize());
		EXPECT_EQ(a.GetTilesCount(), b.GetTilesCount());
		// Stops the helper here when the lengths differ, so the byte comparison below cannot run
		// past the shorter array.
		ASSERT_EQ(a.m_vfHeights.GetLength(), b.m_vfHeights.GetLength());
		// Bytes and not floats are compared: == would accept 0 for -0.
		EXPECT_EQ(std::memcmp(a.m_vfHeights.GetData(), b.m_vfHeights.GetData(), a.m_vfHeights.GetLength() * sizeof(float)), 0);
	}
} // namespace

TEST(HeightMap, LocatesPointsOnTheGrid)
{
	oCHeightMap map = oSmallMap(); // X from 10 to 14, Z from 20 to 28
	struct
	{
		char const* m_szWhy;
		oCVec2 m_v2XZ;
		bool m_bOutside;
		unsigned m_uColumn, m_uRow;
		float m_fX, m_fZ;
	} const rows[] = {
		{"the corner itself is inside, tile 0, fraction 0", oCVec2(10.f, 20.f), false, 0, 0, 0.f, 0.f},
		{"inside a tile", oCVec2(13.f, 21.f), false, 1, 0, 0.5f, 0.25f},
		{"on an inner grid line: the next tile, fraction 0", oCVec2(12.f, 24.f), false, 1, 1, 0.f, 0.f},
		{"the far X edge is outside: last tile, fraction 1", oCVec2(14.f, 22.f), true, 1, 0, 1.f, 0.5f},
		{"the far Z edge is outside", oCVec2(11.f, 28.f), true, 0, 1, 0.5f, 1.f},
		{"before the grid on X: tile 0, fraction 0", oCVec2(9.f, 22.f), true, 0, 0, 0.f, 0.5f},
		{"before on Z and past on X", oCVec2(20.f, -5.f), true, 1, 0, 1.f, 0.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCHeightMapPosition p;
		// The offset from the corner is divided by the tile size; the whole part is the tile and
		// the rest the fraction. For (13, 21) this gives 3 / 2 = 1.5, so column 1 and 0.5, and 1 /
		// 4, so row 0 and 0.25.
		EXPECT_EQ(map.UpdatePosition(p, row.m_v2XZ), row.m_bOutside);
		EXPECT_EQ(p.m_uColumn, row.m_uColumn);
		EXPECT_EQ(p.m_uRow, row.m_uRow);
		EXPECT_FLOAT_EQ(p.m_fFractionX, row.m_fX);
		EXPECT_FLOAT_EQ(p.m_fFractionZ, row.m_fZ);
		// Two tiles make three points in a row. Column 1, row 1 starts at point 4, and its tile
		// uses points 4, 5, 7 and 8.
		unsigned const nearLeft = row.m_uColumn + row.m_uRow * 3;
		EXPECT_EQ(p.m_uNearLeft, nearLeft);
		EXPECT_EQ(p.m_uNearRight, nearLeft + 1);
		EXPECT_EQ(p.m_uFarLeft, nearLeft + 3);
		EXPECT_EQ(p.m_uFarRight, nearLeft + 4);
		// Outside points are clamped to the edge, so only inside points can be turned back into
		// the position given.
		if (!row.m_bOutside)
		{
			oCVec2 const back = map.ComputePositionXZ(p);
			EXPECT_FLOAT_EQ(back.m_fX, row.m_v2XZ.m_fX);
			EXPECT_FLOAT_EQ(back.m_fY, row.m_v2XZ.m_fY);
		}
	}
	// Outside, the height is the edge's.
	EXPECT_FLOAT_EQ(map.ComputeHeight(oCVec2(-100.f, -100.f)), 1.f + map.m_vfHeights[0]);
	// Beyond the far corner the last point counts: 1 + 1.5 = 2.5.
	EXPECT_FLOAT_EQ(map.ComputeHeight(oCVec2(100.f, 100.f)), 1.f + map.m_vfHeights[8]);
}

TEST(HeightMap, SettersKeepTheirLimitsAndTheExtent)
{
	oCHeightMap map; // tiles (1, 1), count (4, 4)
	EXPECT_EQ(map.GetTilesCount(), oCUInt2(4, 4));
	EXPECT_EQ(map.GetExtent(), oCVec2(4.f, 4.f));
	EXPECT_EQ(map.m_vfHeights.GetLength(), 25u);

	map.SetTileSize(oCVec2(3.f, 2.f));
	// The 0 is raised to 1, so the grid has (1 + 1) * (3 + 1) = 8 points, all set to the given
	// height. The extent follows as count times tile size: 1 * 3 and 3 * 2.
	map.SetTilesCount(oCUInt2(0, 3), 2.5f);
	EXPECT_EQ(map.GetTilesCount(), oCUInt2(1, 3)) << "each count at least 1";
	EXPECT_EQ(map.GetExtent(), oCVec2(3.f, 6.f));
	ASSERT_EQ(map.m_vfHeights.GetLength(), 8u);
	for (float h : map.m_vfHeights)
		EXPECT_EQ(h, 2.5f);

	// A mark that would be lost if changing the tile size refilled the heights.
	map.m_vfHeights[2] = 7.f;
	map.SetTileSize(oCVec2(0.f, 5.f));
	EXPECT_EQ(map.GetTileSize(), oCVec2(0.1f, 5.f)) << "each size at least 0.1";
	EXPECT_EQ(map.GetExtent(), oCVec2(0.1f, 15.f));
	EXPECT_EQ(map.m_vfHeights[2], 7.f) << "heights untouched by the tile size";

	// The editor goes through the two properties, so their setters apply.
	oIMetaClass const& meta = *oCTRegisterClass<oCHeightMap>::MetaClass();
	oIMetaField const* count = meta.FindField(2376399, false);
	ASSERT_NE(count, nullptr);
	oCUInt2 none(0, 0);
	// Setting the value through reflection must behave like SetTilesCount: (0, 0) becomes (1, 1),
	// and the four heights are 0.
	EXPECT_TRUE(count->SetValue(&map, oCVariant(&none, *oSTMetaTypeOf<oCUInt2>::Get(), false), oIMetaField::c_uWholeField, 0));
	EXPECT_EQ(map.GetTilesCount(), oCUInt2(1, 1));
	EXPECT_EQ(map.m_vfHeights.GetLength(), 4u);
	EXPECT_EQ(map.m_vfHeights[3], 0.f);
}

TEST(HeightMap, HeightsSlopesAndNormals)
{
	// Flat: the corner's y plus h everywhere, level tangents.
	oCHeightMap flat(oCVec2(2.f, 3.f), oCUInt2(3, 2));
	flat.m_v3Corner = oCVec3(-1.f, 4.f, 2.f);
	// The count stays the same; the call is made to fill the heights with 1.5, so the surface lies
	// at 4 + 1.5 = 5.5.
	flat.SetTilesCount(oCUInt2(3, 2), 1.5f);
	for (oCVec2 const xz : {oCVec2(-1.f, 2.f), oCVec2(0.3f, 4.1f), oCVec2(4.9f, 7.9f), oCVec2(50.f, -50.f)})
	{
		oCHeightMapPosition p;
		flat.UpdatePosition(p, xz);
		EXPECT_FLOAT_EQ(flat.ComputeHeight(p), 5.5f);
		EXPECT_EQ(flat.ComputeSlope(p), oCVec2(0.f, 0.f));
		EXPECT_EQ(flat.ComputeNormal(p), oCVec3(0.f, 1.f, 0.f));
		oCVec3 tangent, binormal;
		flat.ComputeTangents(p, tangent, binormal);
		EXPECT_EQ(tangent, oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(binormal, oCVec3(0.f, 0.f, 1.f));
	}

	// A twisted tile (h00 0, h10 1, h01 0, h11 3) tells the fractions apart:
	// at fx 0.25, fz 0.5 the height is 0.5, the slope (2 / 2, 0.5 / 4).
	oCHeightMap twist(oCVec2(2.f, 4.f), oCUInt2(1, 1));
	twist.m_v3Corner = oCVec3(0.f, 10.f, 0.f);
	float const heights[] = {0.f, 1.f, 0.f, 3.f};
	std::memcpy(twist.m_vfHeights.GetData(), heights, sizeof(heights));
	oCHeightMapPosition p;
	// The fractions are 0.5 / 2 = 0.25 and 2 / 4 = 0.5. Along X the near edge gives 0.25 and the
	// far edge 0.75, and halfway between them the height is 0.5 above the corner.
	EXPECT_FALSE(twist.UpdatePosition(p, oCVec2(0.5f, 2.f)));
	EXPECT_FLOAT_EQ(twist.ComputeHeight(p), 10.5f);
	// Along X the edges rise by 1 and 3, at the middle by 2, over a width of 2. Along Z the sides
	// rise by 0 and 2, at a quarter by 0.5, over a depth of 4.
	oCVec2 const slope = twist.ComputeSlope(p);
	EXPECT_FLOAT_EQ(slope.m_fX, 1.f);
	EXPECT_FLOAT_EQ(slope.m_fY, 0.125f);
	// The normal is (-slope X, 1, -slope Z) normalized; the tangents below are (1, slope X, 0) and
	// (0, slope Z, 1).
	GeometryRecorderNear(twist.ComputeNormal(p), oCVec3(-1.f, 1.f, -0.125f).GetNormalized());
	oCVec3 tangent, binormal;
	twist.ComputeTangents(p, tangent, binormal);
	GeometryRecorderNear(tangent, oCVec3(1.f, 1.f, 0.f).GetNormalized());
	GeometryRecorderNear(binormal, oCVec3(0.f, 0.125f, 1.f).GetNormalized());

	oCBox3 box;
	twist.ComputeBoundingBox(box);
	EXPECT_EQ(box, (oCBox3{oCVec3(0.f, 10.f, 0.f), oCVec3(2.f, 13.f, 4.f)}));
}

TEST(HeightMap, QueriesNeverReadPastTheHeights)
{
	// Counts of 0 stored as given by the constructor: a row of one point.
	oCHeightMap thin(oCVec2(1.f, 1.f), oCUInt2(0, 2));
	// The constructor keeps a count of 0, which SetTilesCount would raise to 1, so there are (0 +
	// 1) * (2 + 1) = 3 points and no tile along X.
	ASSERT_EQ(thin.m_vfHeights.GetLength(), 3u);
	oCHeightMapPosition p;
	for (oCVec2 const xz : {oCVec2(0.f, 0.f), oCVec2(0.5f, 1.5f), oCVec2(9.f, 9.f), oCVec2(-1.f, 1.f)})
	{
		thin.UpdatePosition(p, xz);
		EXPECT_TRUE(std::isfinite(thin.ComputeHeight(p)));
		EXPECT_TRUE(std::isfinite(thin.ComputeSlope(p).m_fX));
	}
	// A NaN point lands on tile 0.
	oCHeightMap map = oSmallMap();
	map.UpdatePosition(p, oCVec2(std::nanf(""), std::nanf("")));
	// The far right point has the highest index of the four corners, so checking it covers the
	// others.
	EXPECT_LT(p.m_uFarRight, map.m_vfHeights.GetLength());
}

TEST(HeightMap, StoredFormsReadBackBitForBit)
{
	oCHeightMap map = oSmallMap();
	// Equal to 0 for ==, so only the byte comparison in oExpectSameMap notices a lost sign.
	map.m_vfHeights[4] = -0.f;
	map.m_vfHeights[5] = 1e-40f; // a denormal survives the raw block
	for (bool const binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(map, binary);
		// Differs from the saved map in tile size, count and corner, so equality afterwards has to
		// come from the stored data.
		oCHeightMap back(oCVec2(9.f, 9.f), oCUInt2(1, 1));
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		oExpectSameMap(back, map);
	}
}

namespace
{
	// The text form of a 1 x 1 map of tiles 2 by 4 at (1, 2, 3): minor
	// version 1 with a raw block of the four heights (0.5, -1.25, 2, 3.75),
	// or minor 0 with heights in the generic vector form. Pieces are
	// swapped out by the bad-input rows below.
	std::string oHeightMapText(char const* minor, char const* count, char const* heights)
	{
		// The fields must stand in the order in which the reader takes them: corner, extent, tile
		// size, count, heights. The extent is stored although it follows from the other two, so
		// the fixture keeps them in agreement: 1 * 2 and 1 * 4.
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n") +
			   "*Class1=oCHeightMap[2376392](1." + minor + ")<[1941868]\n*Objects=0\nObject=C1\n{\n" +
			   "f|(null)=1\nf|(null)=2\nf|(null)=3\n" // corner
			   "f|(null)=2\nf|(null)=4\n"             // extent
			   "f|(null)=2\nf|(null)=4\n"             // tile size
			   + count + heights + "}\n";
	}
	char const* const c_szOneTile = "u|(null)=1\nu|(null)=1\n";
	// One tile has four points, and four floats of 4 bytes make the length 16.
	char const* const c_szRawHeights = "// typeof(oCTVector<t_Object>)\nu|Count=4\n"
									   "Bytes(bin)=LEN 16 CHUNKS 1 CHUNKSIZE 2048\nChunk0=AAAAPwAAoL8AAABAAABwQA==\n";
	char const* const c_szVectorHeights = "u|Vector.Length=4\nf|Vector[0]=0.5\nf|Vector[1]=-1.25\nf|Vector[2]=2\nf|Vector[3]=3.75\n";
} // namespace

TEST(HeightMap, ReadsTypedFixturesOfBothMinors)
{
	for (char const* minor : {"1", "0"})
	{
		SCOPED_TRACE(minor);
		oCHeightMap map;
		// The minor version decides how the heights are read, so each version is paired with its
		// own form.
		ASSERT_TRUE(oTestLoadObject(map, oHeightMapText(minor, c_szOneTile, minor[0] == '1' ? c_szRawHeights : c_szVectorHeights), false));
		EXPECT_EQ(map.m_v3Corner, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(map.GetExtent(), oCVec2(2.f, 4.f));
		EXPECT_EQ(map.GetTileSize(), oCVec2(2.f, 4.f));
		EXPECT_EQ(map.GetTilesCount(), oCUInt2(1, 1));
		EXPECT_EQ(std::vector<float>(map.m_vfHeights.begin(), map.m_vfHeights.end()), (std::vector<float>{0.5f, -1.25f, 2.f, 3.75f}));
	}
	// The writer writes that very text.
	oCHeightMap map;
	ASSERT_TRUE(oTestLoadObject(map, oHeightMapText("1", c_szOneTile, c_szRawHeights), false));
	// Only minor 1 can come back as the same text, because that is the form the writer produces.
	EXPECT_EQ(oTestSaveObject(map, false), oHeightMapText("1", c_szOneTile, c_szRawHeights));
}

TEST(HeightMap, BadStoredFormsAreRefusedWhole)
{
	oCHeightMap small = oSmallMap();
	std::string const binary = oTestSaveObject(small, true);
	std::string const good = oHeightMapText("1", c_szOneTile, c_szRawHeights);
	// Two rows are consistent in themselves and must fail on the count alone. A count of (0, 1)
	// gives 1 * 2 = 2 points and brings two heights. With 4294967295, adding 1 wraps to 0 in 32
	// bits, so the product 0 agrees with the empty list.
	struct
	{
		char const* m_szWhy;
		std::string m_sData;
		bool m_bBinary;
	} const rows[] = {
		{"three heights for four points", oHeightMapText("1", c_szOneTile, "// typeof(oCTVector<t_Object>)\nu|Count=3\n"
																		   "Bytes(bin)=LEN 12 CHUNKS 1 CHUNKSIZE 2048\nChunk0=AAAAPwAAoL8AAABA\n"),
			false},
		{"a count that disagrees with its block", oHeightMapText("1", c_szOneTile, "// typeof(oCTVector<t_Object>)\nu|Count=4\n"
																				   "Bytes(bin)=LEN 12 CHUNKS 1 CHUNKSIZE 2048\nChunk0=AAAAPwAAoL8AAABA\n"),
			false},
		{"no tiles along X: two points read as if a grid", oHeightMapText("1", "u|(null)=0\nu|(null)=1\n", "// typeof(oCTVector<t_Object>)\nu|Count=2\n"
																										   "Bytes(bin)=LEN 8 CHUNKS 1 CHUNKSIZE 2048\nChunk0=AAAAPwAAoL8=\n"),
			false},
		{"a count that wraps a 32-bit product", oHeightMapText("1", "u|(null)=4294967295\nu|(null)=4294967295\n", "// typeof(oCTVector<t_Object>)\nu|Count=0\n"),
			false},
		{"minor 0 with too few heights", oHeightMapText("0", c_szOneTile, "u|Vector.Length=2\nf|Vector[0]=0.5\nf|Vector[1]=1\n"), false},
		{"text cut inside the block", good.substr(0, good.find("Chunk0")), false},
		{"binary cut short", binary.substr(0, binary.size() - 9), true},
		{"binary cut before the heights", binary.substr(0, binary.size() / 2), true},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Starts with 2 by 2 tiles where a new map has 4 by 4, so a map left untouched by the
		// failed read would not pass for a reset one.
		oCHeightMap map = oSmallMap();
		EXPECT_FALSE(oTestLoadObject(map, row.m_sData, row.m_bBinary));
		// A failed read leaves a whole map: the reader resets it to a new one.
		oExpectSameMap(map, oCHeightMap());
		oCHeightMapPosition p;
		map.UpdatePosition(p, oCVec2(13.f, 27.f));
		EXPECT_TRUE(std::isfinite(map.ComputeHeight(p)));
	}
}

TEST(HeightMap, AdaptersOfTheMapAndItsPoints)
{
	oCHeightMap map = oSmallMap();
	oCSubject const whole = oMapSubject(map);
	ASSERT_NE(oCHeightMap::GetPointsAspect(), nullptr);
	// Two by two tiles have 3 * 3 points, so the valid indices are 0 to 8.
	EXPECT_EQ(oCHeightMap::GetPointsAspect()->GetAdaptersCount(whole.GetValue()), 9u) << "one subject per grid point";

	// Found through the subjects, as the editor finds them.
	oIPick3dAccess const* pick = oIPick3dAccess::Find(whole);
	oIPick3dAccess const* pickPoint = oIPick3dAccess::Find(oPointSubject(map, 4));
	oIMove3dAccess const* move = oIMove3dAccess::Find(whole);
	oIMove3dAccess const* movePoint = oIMove3dAccess::Find(oPointSubject(map, 4));
	ASSERT_TRUE(pick && pickPoint && move && movePoint);
	// The same object has two pick accesses, and the subject's aspect decides which one is found.
	EXPECT_NE(pick, pickPoint);

	oCOBox3 box;
	box.m_m4Transform.SetTranslation(oCVec3(5.f, 5.f, 5.f));
	pick->GetBoundingBox(whole, box);
	// The box's y range is the corner's y plus the lowest and highest heights: 1 - 0.5 and 1 +
	// 1.5.
	EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(10.f, 0.5f, 20.f), oCVec3(14.f, 2.5f, 28.f)}));
	EXPECT_EQ(box.m_m4Transform.GetTranslation(), oCVec3(5.f, 5.f, 5.f)) << "placement untouched";
	EXPECT_FALSE(pick->IsRectSelectable());
	EXPECT_TRUE(pick->IsAccessibleForUser(whole));

	// Point 4 is (i 1, j 1) at (12, 1 + 0.5, 24).
	pickPoint->GetBoundingBox(oPointSubject(map, 4), box);
	// The box reaches 0.2 to each side for tiles 2 by 4; in the drawing test below it is 0.1 for
	// tiles 1 by 2, so it scales with the tiles.
	EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(11.8f, 1.3f, 23.8f), oCVec3(12.2f, 1.7f, 24.2f)}));
	// Index 9 is one past the last point. The box still holds point 4's extents here, so the
	// access has to clear it.
	pickPoint->GetBoundingBox(oPointSubject(map, 9), box);
	EXPECT_EQ(box.m_b3Box, oCBox3::Empty) << "past the last point";

	EXPECT_EQ(movePoint->GetFreedom(oPointSubject(map, 4)), oCAxisFreedom::Y);
	movePoint->Move(oPointSubject(map, 4), oCVec3(3.f, 0.25f, 3.f));
	EXPECT_EQ(map.m_vfHeights[4], 0.75f) << "only the offset's y";
	EXPECT_EQ(map.m_v3Corner, oCVec3(10.f, 1.f, 20.f));
	movePoint->Move(oPointSubject(map, 9), oCVec3(0.f, 1.f, 0.f)); // past the end: nothing
	// Moving the whole map shifts only the corner. The heights are relative to it, so the surface
	// moves along unchanged.
	move->Move(whole, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(map.m_v3Corner, oCVec3(11.f, 3.f, 23.f));
	EXPECT_EQ(map.m_vfHeights[4], 0.75f);
}

TEST(HeightMap, DrawsTheGridAndSelectedPoints)
{
	oCHeightMap map(oCVec2(1.f, 2.f), oCUInt2(2, 1));
	oCDebugDrawInfo info;
	// Two different colours tell the sources apart: the grid takes the options' green, a point box
	// the information's red.
	info.m_oColor = oColors::Red;
	info.m_oOptions.m_oColor = oColors::Green;
	CGeometryRecorder grid;
	grid.m_bKeepPolylines = true;
	oCHeightMapDraw3dAdapter().Draw(oMapSubject(map), grid, info);
	using P = std::vector<oCVec3>;
	std::vector<P> lines;
	for (SGeometryDrawCall const& c : grid.m_aCalls)
	{
		EXPECT_EQ(c.m_sName, "Line3d");
		EXPECT_TRUE(c.m_oColor == oColors::Green) << "the information's options";
		lines.push_back(c.m_aPoints);
	}
	oCVec3 const a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(0, 0, 2), e(1, 0, 2), f(2, 0, 2);
	// Two by one tiles have three columns of two points and two rows of three, so five lines are
	// drawn.
	EXPECT_EQ(lines, (std::vector<P>{{a, d}, {b, e}, {c, f}, {a, b, c}, {d, e, f}})) << "columns along Z, then rows along X";

	// The map has six points, so index 4 is the middle of the far row, at (1, 0, 2), and 6 is just
	// past the end.
	struct
	{
		char const* m_szWhy;
		bool m_bPreSelected, m_bSelected;
		unsigned m_uIndex;
		bool m_bDrawn;
	} const rows[] = {
		{"neither: nothing", false, false, 4, false},
		{"selected", false, true, 4, true},
		{"pre-selected", true, false, 4, true},
		{"past the last point", true, true, 6, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		info.m_bPreSelected = row.m_bPreSelected;
		info.m_bSelected = row.m_bSelected;
		CGeometryRecorder point;
		oCHeightMapPtDraw3dAdapter().Draw(oPointSubject(map, row.m_uIndex), point, info);
		// Ends the test when the number of calls is wrong, before the first call is read below.
		ASSERT_EQ(point.m_aCalls.size(), row.m_bDrawn ? 1u : 0u);
		if (row.m_bDrawn)
		{
			EXPECT_EQ(point.m_aCalls[0].m_sName, "AABox");
			EXPECT_EQ(point.m_aCalls[0].m_aPoints, (P{oCVec3(0.9f, -0.1f, 1.9f), oCVec3(1.1f, 0.1f, 2.1f)}));
			EXPECT_TRUE(point.m_aCalls[0].m_oColor == oColors::Red) << "the information's colour";
		}
	}
}
