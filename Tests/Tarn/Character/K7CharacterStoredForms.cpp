// The stored forms of the character settings, typed here: the physics
// settings at every minor that changed their layout (the dropped fields of
// older files read and thrown away, the minor 8 step defaults, the minor
// 8-11 bool that picked the inert mode), the ground calculator and
// stick-to-ground at theirs; each in both object formats, the object the
// same from both, saved and read back in both, and cut files refused.
//
// The fixtures come from a small legacy writer over a table of stored
// items, not from the reader's code. Format rules it follows: the text form
// line by line ("k|name=value", nested objects as "name=C<class>" and a
// braced block); the binary one little-endian with the version word 16, no
// flags, the class table and the object list as counted blocks (0xAABB1111
// ... 0xAABB2222), a string as its byte count and bytes, a bool one byte,
// every other number four bytes, an object a block of its class index and
// its fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character/CharacterWorld.h"
#include "LegacyForms.h"
#include "Serialization/SerializationBytes.h"
#include "Serialization/oSerializer.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Tarn/Heroes/Character/oK7EntityCpntGround.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	using namespace oLegacyForms;

	// A custom collision filter (group 0x10, mask 0x2003).
	void oAddFilter(std::vector<oSItem>& items)
	{
		for (char const* w : {"1", "4294967295", "16", "8195"})
			items.push_back({'u', "", w});
	}

	// The physics settings' stored items in order, each from the minor that
	// brought it to the last that carried it; the dropped ones hold values
	// no current field takes.
	struct oSPhysicItem
	{
		unsigned m_uFirst, m_uLast;
		char m_cKind; // as oSItem; 'F' the filter, 'P' a picker, 'v' a vector
		char const* m_szValue;
	};
	constexpr unsigned c_uStill = 99;
	oSPhysicItem const c_aoPhysicItems[] = {
		{1, c_uStill, 'f', "-5"},    // gravity
		{1, c_uStill, 'f', "-20"},   // maximum fall speed
		{2, c_uStill, 'F', ""},      // filter
		{3, 16, 'b', "1"},           // dropped
		{4, 16, 'f', "123"},         // dropped
		{4, 16, 'v', "7"},           // dropped
		{5, 16, 'b', "1"},           // dropped
		{5, 16, 'b', "0"},           // dropped
		{5, 16, 'b', "1"},           // dropped
		{6, 16, 'v', "8"},           // dropped
		{7, 12, 'b', "1"},           // dropped
		{7, c_uStill, 'P', "Body"},  // collision volume
		{8, 11, 'b', "?"},           // the old inert bool: the row's
		{9, c_uStill, 'f', "0.5"},   // step height
		{9, c_uStill, 'f', "0.25"},  // step-down distance
		{10, c_uStill, 'f', "7"},    // reserved value
		{11, 16, 'f', "456"},        // dropped
		{12, c_uStill, 'u', "2"},    // mode
		{13, 16, 'b', "1"},          // dropped
		{13, 16, 'f', "789"},        // dropped
		{14, 14, 'P', "Old"},        // dropped
		{15, c_uStill, 'f', "1.25"}, // steepest "No slide" slope
		{16, c_uStill, 'f', "2"},    // ray height
		{17, c_uStill, 'f', "50"},   // fall-height probe
		{18, c_uStill, 'f', "0.2"},  // lowest no-grip touch
		{19, c_uStill, 'f', "0.75"}, // steepest slope
	};

	oSLegacyFile oPhysicFile(unsigned minor, bool oldInert)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntPhysicSettings", 275234360, minor, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Physic");
		for (oSPhysicItem const& item : c_aoPhysicItems)
		{
			if (minor < item.m_uFirst || minor > item.m_uLast)
				continue;
			std::string const value = item.m_cKind == 'b' && item.m_szValue[0] == '?' ? (oldInert ? "1" : "0") : item.m_szValue;
			switch (item.m_cKind)
			{
			case 'F':
				oAddFilter(file.m_aoItems);
				break;
			case 'P':
				oAddPicker(file.m_aoItems, "", value, value);
				break;
			case 'v':
				for (int i = 0; i < 3; ++i)
					file.m_aoItems.push_back({'f', "", value});
				break;
			default:
				file.m_aoItems.push_back({item.m_cKind, "", value});
			}
		}
		return file;
	}

	// The physics settings a file of the minor gives: the typed value of each
	// field it carries, the default of the others, and the old rules.
	void oExpectPhysic(oCK7EntityCpntPhysicSettings const& s, unsigned minor, bool oldInert)
	{
		oCK7EntityCpntPhysicSettings const d;
		auto pick = [minor](unsigned from, float typed, float fallback) { return minor >= from ? typed : fallback; };
		EXPECT_EQ(oTestStr(s.GetCpntId().GetName()), "Physic");
		EXPECT_TRUE(s.IsActivateOnStart());
		EXPECT_EQ(s.m_fGravity, pick(1, -5.f, d.m_fGravity));
		EXPECT_EQ(s.m_fMaxFallSpeed, pick(1, -20.f, d.m_fMaxFallSpeed));
		EXPECT_EQ(s.m_oPhysicFilter.GetGroup(), minor >= 2 ? 16u : d.m_oPhysicFilter.GetGroup());
		EXPECT_EQ(s.m_oPhysicFilter.GetMask(), minor >= 2 ? 8195u : d.m_oPhysicFilter.GetMask());
		EXPECT_EQ(oTestStr(s.m_oCollisionVolume.GetSelectedName().GetName()), minor >= 7 ? "Body" : "");
		EXPECT_EQ(s.m_fStepHeight, pick(9, 0.5f, 1.f)) << "files of minor 8 or older climb 1";
		EXPECT_EQ(s.m_fStepDownDistance, pick(9, 0.25f, 0.f)) << "files of minor 8 or older do not step down";
		EXPECT_EQ(s.m_fReservedValue, pick(10, 7.f, d.m_fReservedValue));
		uint32_t const mode = minor >= 12 ? 2u : (minor >= 8 && oldInert ? uint32_t(oSK7PhysicMode::Inert) : uint32_t(oSK7PhysicMode::SimpleRaycast));
		EXPECT_EQ(s.m_eMode, mode);
		EXPECT_EQ(s.m_fMaxSlopeAngleNoSlide, pick(15, 1.25f, d.m_fMaxSlopeAngleNoSlide));
		EXPECT_EQ(s.m_fRaycastHeight, pick(16, 2.f, d.m_fRaycastHeight));
		EXPECT_EQ(s.m_fFallHeightProbeDistance, pick(17, 50.f, d.m_fFallHeightProbeDistance));
		EXPECT_EQ(s.m_fNoGripMinHitHeight, pick(18, 0.2f, d.m_fNoGripMinHitHeight));
		EXPECT_EQ(s.m_fMaxSlopeAngle, pick(19, 0.75f, d.m_fMaxSlopeAngle));
	}
} // namespace

TEST(K7CharacterStoredForms, PhysicSettingsAtEveryLayout)
{
	struct oSRow
	{
		unsigned m_uMinor;
		bool m_bOldInert;
		char const* m_szWhy;
	} const rows[] = {
		{0, false, "1.0: no gravity nor fall speed; the base's fields only"},
		{7, false, "1.7: every dropped field of 3-7 before the volume; step 1, step-down 0"},
		{8, false, "1.8: the old bool false gives mode 0; step 1, step-down 0"},
		{11, true, "1.11: the old bool true gives mode 1; the dropped float after the reserved value"},
		{12, true, "1.12: the mode is stored; the bool of 7-12 still read"},
		{14, false, "1.14: the dropped picker after the mode"},
		{16, false, "1.16: the last minor with dropped fields"},
		{oCK7EntityCpntPhysicSettings::c_uMinor, false, "the current minor"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSLegacyFile const file = oPhysicFile(row.m_uMinor, row.m_bOldInert);
		auto& fromText = oTestNewRecord<oCK7EntityCpntPhysicSettings>();
		auto& fromBinary = oTestNewRecord<oCK7EntityCpntPhysicSettings>();
		oExpectBothFormats(file, fromText, fromBinary);
		oExpectPhysic(fromText, row.m_uMinor, row.m_bOldInert);
		oExpectPhysic(fromBinary, row.m_uMinor, row.m_bOldInert);
		oDelete(&fromText);
		oDelete(&fromBinary);
	}
}

// A minor 11 file whose old bool is true: the character is never moved.
TEST(K7CharacterStoredForms, OldInertFileLeavesTheCharacterWhereItIs)
{
	oCCharacterWorld w;
	w.Plane();
	oCK7EntityCpntPhysicSettings& s = w.Character(oSK7PhysicMode::SweepTest);
	ASSERT_TRUE(oTestLoadObject(s, oPhysicFile(11, true).Binary(), true));
	ASSERT_EQ(s.m_eMode, uint32_t(oSK7PhysicMode::Inert));
	w.Spawn(oCVec3(0.f, 3.f, 0.f));
	oCVec3 const start = w.Entity().GetPosition();
	for (int i = 0; i < 30; ++i)
		w.Frame();
	EXPECT_EQ(w.Entity().GetPosition(), start) << "no fall, no landing";
}

TEST(K7CharacterStoredForms, GroundComponentsAtTheirMinors)
{
	oSClass const locator{"oC3dGraphicObjectCpntLocator", 262619165, 1, 1941868};
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE("ground calculator 1." + std::to_string(minor) + ": the same two fields");
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, locator, {"oCK7EntityCpntGroundCalculatorSettings", 289727385, minor, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Ground");
		file.m_aoItems.push_back({'{', "", "3"});
		oAddPicker(file.m_aoItems, "m_oGraphicObject", "Look", "Look");
		file.m_aoItems.push_back({'s', "m_sLocatorName", "Foot"});
		for (int i = 0; i < 16; ++i)
			file.m_aoItems.push_back({'f', "value[]", i == 13 ? "0.5" : (i % 5 == 0 ? "1" : "0")});
		file.m_aoItems.push_back({'b', "m_bExtraFlag", "0"});
		file.m_aoItems.push_back({'}', "", ""});
		oAddFilter(file.m_aoItems);
		auto& fromText = oTestNewRecord<oCK7EntityCpntGroundCalculatorSettings>();
		auto& fromBinary = oTestNewRecord<oCK7EntityCpntGroundCalculatorSettings>();
		oExpectBothFormats(file, fromText, fromBinary);
		EXPECT_EQ(oTestStr(fromBinary.m_oLocator.m_sLocatorName), "Foot");
		EXPECT_EQ(fromBinary.m_oLocator.m_m4Offset.GetRow(3).m_fY, 0.5f);
		EXPECT_EQ(fromBinary.m_oPhysicFilter.GetGroup(), 16u);
		EXPECT_EQ(fromBinary.m_oPhysicFilter.GetMask(), 8195u);
		EXPECT_FALSE(fromBinary.IsAutoDeactivate()) << "the stored flag, not the default";
		oDelete(&fromText);
		oDelete(&fromBinary);
	}
	{
		SCOPED_TRACE("stick-to-ground 1.0: the base's fields");
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntStickToGroundSettings", 283182856, 0, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Stick");
		auto& fromText = oTestNewRecord<oCK7EntityCpntStickToGroundSettings>();
		auto& fromBinary = oTestNewRecord<oCK7EntityCpntStickToGroundSettings>();
		oExpectBothFormats(file, fromText, fromBinary);
		EXPECT_EQ(oTestStr(fromBinary.GetCpntId().GetName()), "Stick");
		oDelete(&fromText);
		oDelete(&fromBinary);
	}
}
