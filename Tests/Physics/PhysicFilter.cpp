#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicFilter.h"
#include "Serialization/oSerializer.h"

namespace
{
	// A filter written by hand: version, preset id (not in version 0), group,
	// mask, or only the first of them when truncated.
	struct oSRawFilter
	{
		uint16_t m_uVersion = 1;
		uint32_t m_uPreset = oCPhysicFilter::c_uCustom;
		uint16_t m_uGroup = 0, m_uMask = 0;
		bool m_bTruncate = false;
	};

	// A stored owner of one filter and one flag set, so both go through the
	// text and binary object forms; with a raw filter it writes that instead.
	class oCPhysicFilterHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCPhysicFilterHolder, oISerializable, 0x7E57F11)
	public:
		bool Serialize(oISerializer& s) override
		{
			if (!oISerializable::Serialize(s))
				return false;
			if (!m_pRaw || !s.IsSaving())
				return m_oFilter.Serialize(s, "Filter") && m_oFlags.Serialize(s, "Flags");
			oSRawFilter raw = *m_pRaw;
			if (!s.Serialize(raw.m_uVersion, "Version") || (raw.m_uVersion != 0 && !s.Serialize(raw.m_uPreset, "PresetId")))
				return false;
			if (raw.m_bTruncate)
				return true;
			return s.Serialize(raw.m_uGroup, "Group") && s.Serialize(raw.m_uMask, "Mask") && m_oFlags.Serialize(s, "Flags");
		}
		oCPhysicFilter m_oFilter;
		oCPhysicFlagSet m_oFlags;
		oSRawFilter const* m_pRaw = nullptr;
	};

	bool oRoundTrip(oISerializable& from, oISerializable& to, bool binary)
	{
		if (binary)
		{
			oCTVector<uint8_t> bytes;
			return oISerializable::CopyInstanceToMemory(from, bytes) && oISerializable::PasteInstanceFromMemory(bytes, to);
		}
		oCTString<char> text;
		return oISerializable::CopyInstanceToString(from, text) && oISerializable::PasteInstanceFromString(text, to);
	}

	// Presets of the default manager for one test; the manager is emptied again.
	class PhysicFilter : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			g_oDefaultPhysicFlagsMgr.Shutdown();
			g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>("Hero"), oCTStr<char>(""), 7, 0x0004, 0x00F0);
		}
		void TearDown() override { g_oDefaultPhysicFlagsMgr.Shutdown(); }
	};
} // namespace

void oCPhysicFilterHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPhysicFilterHolder)

TEST_F(PhysicFilter, PresetsAndComparison)
{
	oCPhysicFilter f(0x0011, 0x0022);
	f.SetPreset(99); // unknown: all three fields kept
	EXPECT_EQ(f.GetPresetId(), oCPhysicFilter::c_uCustom);
	EXPECT_EQ(f.GetGroup(), 0x0011);
	EXPECT_EQ(f.GetMask(), 0x0022);
	f.SetPreset(7);
	EXPECT_EQ(f.GetPresetId(), 7u);
	EXPECT_EQ(f.GetGroup(), 0x0004);
	EXPECT_EQ(f.GetMask(), 0x00F0);
	f.SetPreset(99); // unknown after a preset: still that preset
	EXPECT_EQ(f.GetPresetId(), 7u);

	// Equality ignores the preset id.
	EXPECT_TRUE(f == oCPhysicFilter(0x0004, 0x00F0));
	EXPECT_TRUE(f != oCPhysicFilter(0x0004, 0x00F1));

	EXPECT_EQ(oCPhysicFilter().GetGroup() | oCPhysicFilter().GetMask(), 0);
	EXPECT_TRUE(oCPhysicFilter::DefaultDynamic.Accepts(oCPhysicFilter::DefaultStatic));
	EXPECT_FALSE(oCPhysicFilter::DefaultStatic.Accepts(oCPhysicFilter::DefaultStatic));
	EXPECT_TRUE(oCPhysicRaycastFilter(1, 2, 3) != oCPhysicRaycastFilter(1, 2, 4));
}

TEST_F(PhysicFilter, StoredForms)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? ".ob" : ".ot");
		// Saved under a preset whose words changed since: the new words.
		oCPhysicFilterHolder saved, loaded;
		g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>("Hero"), oCTStr<char>(""), 7, 0x0004, 0x00F0);
		saved.m_oFilter.SetPreset(7);
		saved.m_oFlags.SetFlags(0xA55A);
		g_oDefaultPhysicFlagsMgr.Shutdown();
		g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>("Hero"), oCTStr<char>(""), 7, 0x0008, 0x000F);
		ASSERT_TRUE(oRoundTrip(saved, loaded, binary));
		EXPECT_EQ(loaded.m_oFilter.GetPresetId(), 7u);
		EXPECT_EQ(loaded.m_oFilter.GetGroup(), 0x0008);
		EXPECT_EQ(loaded.m_oFilter.GetMask(), 0x000F);
		EXPECT_EQ(loaded.m_oFlags.GetFlags(), 0xA55A);

		// A preset gone since: the stored words. A custom filter: its words.
		g_oDefaultPhysicFlagsMgr.Shutdown();
		oCPhysicFilterHolder gone;
		ASSERT_TRUE(oRoundTrip(saved, gone, binary));
		EXPECT_EQ(gone.m_oFilter.GetPresetId(), 7u);
		EXPECT_EQ(gone.m_oFilter.GetGroup(), 0x0004);
		saved.m_oFilter.Set(0x1234, 0x4321);
		ASSERT_TRUE(oRoundTrip(saved, gone, binary));
		EXPECT_TRUE(gone.m_oFilter.IsCustom());
		EXPECT_TRUE(gone.m_oFilter == oCPhysicFilter(0x1234, 0x4321));

		// Stored data written by hand, one row each.
		struct Row
		{
			char const* m_szWhy;
			uint16_t m_uVersion;
			bool m_bTruncate;
			bool m_bAccepted;
			uint32_t m_uPresetAfter;
		} const rows[] = {
			{"version 0 has no preset id: the old one stays", 0, false, true, 5},
			{"version 1 custom: its words", 1, false, true, oCPhysicFilter::c_uCustom},
			{"a version above 1 is refused", 2, false, false, 0},
			{"a truncated filter is refused", 1, true, false, 0},
		};
		for (Row const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			oSRawFilter rawFilter;
			rawFilter.m_uVersion = row.m_uVersion;
			rawFilter.m_uGroup = 0x0003;
			rawFilter.m_uMask = 0x0030;
			rawFilter.m_bTruncate = row.m_bTruncate;
			oCPhysicFilterHolder raw;
			raw.m_pRaw = &rawFilter;
			oCPhysicFilterHolder target;
			target.m_oFilter.Set(0x0100, 0x0200);
			// Preset 5 is gone by the time of reading, so its id sticks.
			g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>("Five"), oCTStr<char>(""), 5, 0x0100, 0x0200);
			target.m_oFilter.SetPreset(5);
			g_oDefaultPhysicFlagsMgr.Shutdown();
			EXPECT_EQ(oRoundTrip(raw, target, binary), row.m_bAccepted);
			// A refused object is reset by the reader; an accepted one holds the words.
			if (row.m_bAccepted)
			{
				EXPECT_EQ(target.m_oFilter.GetPresetId(), row.m_uPresetAfter);
				EXPECT_TRUE(target.m_oFilter == oCPhysicFilter(0x0003, 0x0030));
			}
		}
	}
}

TEST(PhysicFlags, SetsColoursAndRanges)
{
	oCPhysicFlagSet set;
	set.SetFlag(3, true);
	EXPECT_EQ(set.GetFlags(), 0x0008);
	set.SetFlag(16, true); // refused
	EXPECT_EQ(set.GetFlags(), 0x0008);
	set.SetAllTrue();
	EXPECT_EQ(set.GetFlags(), 0xFFFF);
	set.SetFlag(0, false);
	EXPECT_EQ(set.GetFlags(), 0xFFFE);

	oCPhysicFlagsMgr& mgr = g_oDefaultPhysicFlagsMgr;
	oCColor const black = mgr.ComputeColor(0);
	EXPECT_EQ(black.m_fR + black.m_fG + black.m_fB, 0.f);
	EXPECT_EQ(black.m_fA, 1.f);
	oCColor const two = mgr.ComputeColor(0x0003); // blue and green
	EXPECT_FLOAT_EQ(two.m_fR, 0.f);
	EXPECT_FLOAT_EQ(two.m_fG, 0.5f);
	EXPECT_FLOAT_EQ(two.m_fB, 0.5f);
	EXPECT_FLOAT_EQ(two.m_fA, 0.5f);

	oCImDrawOpt base;
	base.m_fLineWidth = 3.f;
	base.m_bDepthTest = false;
	oCImDrawOpt wire, fill;
	mgr.ComputeDebugDrawOptions(0x0001, base, wire, fill);
	EXPECT_TRUE(wire.m_bWireframe && !wire.m_bAlphaBlend && !wire.m_bDepthTest);
	EXPECT_EQ(wire.m_fLineWidth, 1.f);
	EXPECT_EQ(wire.m_oColor.m_fB, 1.f);
	EXPECT_TRUE(!fill.m_bWireframe && fill.m_bAlphaBlend && !fill.m_bDepthWrite && !fill.m_bDepthTest);
	EXPECT_EQ(fill.m_fLineWidth, 1.f);
	EXPECT_EQ(fill.m_oColor.m_fA, 0.25f);
	EXPECT_EQ(fill.m_oColor.m_fB, 1.f);

	// Out of range: refused, defaults answered, nothing written.
	oCPhysicFlagsMgr local;
	local.SetFlagLabel(16, oCTStr<char>("x"));
	local.SetFlagVisible(99, false);
	EXPECT_TRUE(local.GetFlagLabel(16).IsEmpty());
	EXPECT_FALSE(local.GetFlagVisible(16));
	EXPECT_TRUE(local.GetFlagVisible(15));
	EXPECT_TRUE(local.GetFlagLabel(15) == "Flag 15");
}

TEST(PhysicFlags, ShutdownHookEmptiesTheDefaultManager)
{
	g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>("P"), oCTStr<char>(""), 3, 1, 1);
	g_oDefaultPhysicFlagsMgr.SetFlagLabel(2, oCTStr<char>("Water"));
	_oCleanupPhysicFlagsMgr(true); // start: nothing
	EXPECT_NE(g_oDefaultPhysicFlagsMgr.FindFilterPreset(3), nullptr);
	_oCleanupPhysicFlagsMgr(false);
	EXPECT_EQ(g_oDefaultPhysicFlagsMgr.GetFilterPresets().GetLength(), 0u);
	EXPECT_TRUE(g_oDefaultPhysicFlagsMgr.GetFlagLabel(2).IsEmpty());
	oCPhysicFilter f(1, 2);
	f.SetPreset(3);
	EXPECT_TRUE(f.IsCustom());
}
