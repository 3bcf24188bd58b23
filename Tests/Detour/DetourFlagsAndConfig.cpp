/*
 * Checks how area flags and the navigation mesh configuration are stored, rounded and refused.
 * Streams are written by hand as text, wrapped in a class header and loaded into a fresh object,
 * so each older layout is tested without stored files. The configuration tests set metres and read
 * back whole cells, and there the order of calls matters, since later checks build on earlier
 * setters. The flags manager is a global, so its test empties the presets it added before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DetourTestSupport.h"
#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Support/TestSerialization.h"

namespace
{
	// A stored owner of one flag set, so it goes through the object forms.
	class oCDetourFlagHolder : public oISerializable
	{
		// The id 0x7E57D01 is 132480257 in decimal, the number in the text header of
		// StoredVersions; the two must change together.
		oREFLECTED_VIRTUAL_CLASS(oCDetourFlagHolder, oISerializable, 0x7E57D01)
	public:
		bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oSet.Serialize(s, "Flags"); }
		oCDetourFlagSet m_oSet;
	};
} // namespace

void oCDetourFlagHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCDetourFlagHolder)

TEST(DetourFlags, StoredVersions)
{
	// The first line of each body is the version and the second the flags byte; what follows is
	// obsolete and must be read past.
	struct
	{
		char const* m_szBody;
		bool m_bOk;
		unsigned m_uFlags;
		char const* m_szWhy;
	} const cases[] = {
		{"u|(null)=0\nu|(null)=9\n", true, 9, "version 0 holds the byte only"},
		{"u|(null)=1\nu|(null)=9\nu|(null)=7\n", true, 9, "version 1 adds an obsolete byte, ignored"},
		{"u|(null)=2\nu|(null)=9\nu|(null)=7\nb|(null)=1\n", true, 9, "version 2 adds an obsolete bool, ignored"},
		{"u|(null)=4\nu|(null)=9\n", false, 0, "a newer version is refused"},
		{"u|(null)=1\nu|(null)=9\n", false, 0, "truncated after the byte"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCDetourFlagHolder holder;
		bool const ok = oTestLoadObject(holder, oTestTextFile("oCDetourFlagHolder[132480257](1.0)", "", c.m_szBody), false);
		EXPECT_EQ(ok, c.m_bOk);
		// Flags are compared after a successful load only, so the 0 in the refused rows is never
		// checked.
		if (ok)
		{
			EXPECT_EQ(holder.m_oSet.GetFlags(), c.m_uFlags);
		}
	}
	// Written at version 3 and read back in both forms.
	for (bool binary : {false, true})
	{
		oCDetourFlagHolder saved, loaded;
		saved.m_oSet.SetFlags(0x2A);
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(loaded.m_oSet.GetFlags(), 0x2A);
	}
}

TEST(DetourFlags, OperationsColoursAndPresets)
{
	oCDetourFlagSet set(0x40);
	set.FlipAllFlags();
	EXPECT_EQ(set.GetFlags(), 0x3F); // bit 6 dropped
	// Bits 6 and 7 of 0xC1 are outside the six flags, so only bit 0 flips: 0x3F becomes 0x3E.
	set.FlipFlags(oCDetourFlagSet(0xC1));
	EXPECT_EQ(set.GetFlags(), 0x3E);

	// With 0 as the second argument no flag counts, though all six are set in the first, and the
	// result is opaque black.
	EXPECT_EQ(g_oDetourFlagsMgr.ComputeColor(0x3F, 0), oCColor(0.f, 0.f, 0.f, 1.f));
	oCColor const mixed = g_oDetourFlagsMgr.ComputeColor(0x03, 0x3F); // blue and green
	EXPECT_FLOAT_EQ(mixed.m_fR, 0.f);
	EXPECT_FLOAT_EQ(mixed.m_fG, 0.5f);
	EXPECT_FLOAT_EQ(mixed.m_fB, 0.5f);
	EXPECT_FLOAT_EQ(mixed.m_fA, 0.5f);

	// The value's own six flags do not count: 5 has flags 0 and 2 set and still passes, while 0x40
	// alone is turned away.
	struct
	{
		uint8_t m_uMask, m_uValue;
		bool m_bFull;
		char const* m_szWhy;
	} const table[] = {
		{63, 5, true, "all six flags in the mask, bit 0x40 clear"},
		{62, 0, false, "flag 0 out of the mask"},
		{63, 0x40, false, "bit 0x40 of the value set"},
		{0xFF, 0, true, "bits above the six flags do not matter"},
	};
	for (auto const& row : table)
		EXPECT_EQ(oDetourIsFullMaskAndAllFlagsNull(row.m_uMask, row.m_uValue), row.m_bFull) << row.m_szWhy;

	// The custom id is reserved: adding it is refused, the list stays empty, and a later search
	// for it finds nothing.
	EXPECT_FALSE(g_oDetourFlagsMgr.AddAreaFlagsPreset(oCTStr<char>("Custom"), oCTStr<char>(""), oCDetourAreaFlagsPreset::c_uCustomId, 1, 1));
	EXPECT_TRUE(g_oDetourFlagsMgr.GetPresets().IsEmpty());
	EXPECT_TRUE(g_oDetourFlagsMgr.AddAreaFlagsPreset(oCTStr<char>("Water"), oCTStr<char>("water.png"), 4, 2, 6));
	ASSERT_NE(g_oDetourFlagsMgr.FindPreset(4), nullptr);
	EXPECT_EQ(g_oDetourFlagsMgr.FindPreset(4)->m_oMask.GetFlags(), 6);
	EXPECT_EQ(g_oDetourFlagsMgr.FindPreset(oCDetourAreaFlagsPreset::c_uCustomId), nullptr);
	g_oDetourFlagsMgr.Shutdown();
	EXPECT_TRUE(g_oDetourFlagsMgr.GetPresets().IsEmpty());
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		g_oDetourFlagsMgr.SetFlagLabel(i, oCTStr<char>("Flag"));
}

TEST(DetourConfig, SettersQuantize)
{
	oCDetourNavMeshConfig c;
	// 0.5 / 0.2 = 2.5 cells, cut to 2, so the climb reads back as 0.4 m; the height rounds the
	// other way, 10.5 to 11.
	c.SetWalkableClimb(0.5f);
	EXPECT_EQ(c.GetRecastConfig().walkableClimb, 2); // floor at cell height 0.2
	EXPECT_FLOAT_EQ(c.GetWalkableClimb(), 0.4f);
	c.SetDesiredWalkableHeight(2.1f);
	EXPECT_EQ(c.GetNormalizedWalkableHeight(), 11u); // ceiling
	EXPECT_FLOAT_EQ(c.GetDesiredWalkableHeight(), 2.2f);
	c.SetWalkableRadius(0.7f);
	EXPECT_EQ(c.GetRecastConfig().walkableRadius, 3); // ceiling at cell 0.3
	EXPECT_FLOAT_EQ(c.GetWalkableRadius(), 0.9f);
	EXPECT_EQ(c.GetBorderSize(), 6);
	c.SetWalkableSlopeAngle(95.f);
	EXPECT_FLOAT_EQ(c.GetWalkableSlopeAngle(), 89.f);
	// The distance is counted in cells: 2 gives 2 * 0.3 = 0.6 m, while 0.8 is too small and
	// becomes 0.
	c.SetDesiredDetailSampleDist(0.8f);
	EXPECT_FLOAT_EQ(c.GetRecastConfig().detailSampleDist, 0.f);
	c.SetDesiredDetailSampleDist(2.f);
	EXPECT_FLOAT_EQ(c.GetRecastConfig().detailSampleDist, 0.6f);

	// A cell change carries the metres into new cells.
	c.SetProbeCellWidth(0.5f);
	// Both the 0.7 m first asked for and the rounded 0.9 m need two cells of 0.5, so the radius is
	// now 1 m.
	EXPECT_EQ(c.GetRecastConfig().walkableRadius, 2);
	EXPECT_FLOAT_EQ(c.GetWalkableRadius(), 1.f);
	EXPECT_FLOAT_EQ(c.GetRecastConfig().detailSampleDist, 1.f);
	c.SetBounding(oCBox3{oCVec3(0.f), oCVec3(60.f, 1.f, 30.f)});

	// The editor's properties over the setters.
	oCMetaClass const* meta = static_cast<oCMetaClass const*>(oCTRegisterClass<oCDetourNavMeshConfig>::MetaClass());
	for (unsigned id = 55010000; id <= 55010005; ++id)
		EXPECT_TRUE(meta->FindMember(id, false)) << id;
	// 60 / 0.5 = 120 and 30 / 0.5 = 60: the height count is taken along z, not y.
	EXPECT_EQ(c.GetProbeWidthCount(), 120u);
	EXPECT_EQ(c.GetProbeHeightCount(), 60u);
}

TEST(DetourConfig, TileSizeZeroIsRefused)
{
	oCDetourNavMeshConfig c;
	oCTString<char> message;
	EXPECT_EQ(c.GetTileSize(), 0);
	EXPECT_EQ(c.GetTilesCountMaxX(), 0u); // not a division by zero
	EXPECT_FALSE(c.Validate(message));
	EXPECT_NE(std::string(message.GetPtr(), message.GetLength()).find("tile size"), std::string::npos);
	c.SetTileSize(64);
	// The tile size alone makes the defaults valid, so it was the sole reason for the refusal.
	EXPECT_TRUE(c.Validate(message));
}

TEST(DetourConfig, OlderStreams)
{
	// The fields of every minor up to the width and height, as written.
	auto head = [](oCTestLines& l) {
		l.F(0.3f).F(0.2f).F(45.f).I(10).I(2).I(2).I(12).F(1.3f).I(64).I(400).I(6).F(0.6f).F(0.04f).Box(-1.f, 1.f).I(7).I(7);
	};
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE(minor);
		oCTestLines l;
		head(l);
		l.F(2.f).F(0.4f).F(0.7f);
		if (minor == 0)
			l.F(123.f); // dropped
		oCDetourNavMeshConfig c;
		ASSERT_TRUE(oTestLoadObject(c, oTestTextFile("oCDetourNavMeshConfig[23044913](1." + std::to_string(minor) + ")", "", l.Text()), false));
		// Older streams hold areas, and the desired value is the side of the square: 64 gives 8.
		EXPECT_EQ(c.GetDesiredMinRegionArea(), 8);
		EXPECT_EQ(c.GetDesiredMergeRegionArea(), 20); // from the area 400
		EXPECT_FLOAT_EQ(c.GetDesiredDetailSampleDist(), 2.f);
		EXPECT_FLOAT_EQ(c.GetDesiredDetailSampleMaxError(), 0.2f);
		// The radius in metres wins over the 2 cells in the head: 0.7 / 0.3 rounds up to 3.
		EXPECT_EQ(c.GetRecastConfig().walkableRadius, 3);
		EXPECT_EQ(c.GetBorderSize(), 6);
		EXPECT_FLOAT_EQ(c.GetWalkableRadius(), 0.9f);
		// These streams carry no tile size, so it stays 0, which Validate refuses until one is
		// set.
		EXPECT_EQ(c.GetTileSize(), 0);
	}
	oCTestLines l;
	head(l);
	// Minor 2 puts four integers before the closing floats; the second is the tile size and the
	// third the minimum region.
	l.I(5).I(64).I(3).I(4).F(2.f).F(0.4f).F(0.6f);
	oCDetourNavMeshConfig c;
	ASSERT_TRUE(oTestLoadObject(c, oTestTextFile("oCDetourNavMeshConfig[23044913](1.2)", "", l.Text()), false));
	EXPECT_EQ(c.GetTileSize(), 64);
	EXPECT_EQ(c.GetDesiredMinRegionArea(), 3); // stored, not derived
	oCDetourNavMeshConfig newer;
	// The body is the one just accepted, so only the minor in the header can cause the refusal.
	EXPECT_FALSE(oTestLoadObject(newer, oTestTextFile("oCDetourNavMeshConfig[23044913](1.3)", "", l.Text()), false));
}
