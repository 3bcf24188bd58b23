// The game's physics vocabulary as the start-up hook installs it, compared
// with the tables typed here row by row; the surface and user-flag lookups;
// the frustum projection; and filters stored with the id two presets once
// shared.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "Character/CharacterWorld.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Support/TestSerialization.h"
#include "Reflection/oMetaTypes.h"

namespace
{
	// Copies by pointer and length into a standard string, which the checks can compare with a
	// literal and print when they fail.
	std::string oUtilsStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
} // namespace

// The tests run the game's start-up hook of the vocabulary themselves (the
// test program starts only the class registry) and empty the manager after,
// as the program's shut-down does.
class K7PhysicsUtils : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Presets already present mean that someone else filled the manager. The fixture then
		// installs nothing, and TearDown leaves that table alone instead of emptying it for its
		// owner.
		m_bInstalled = g_oDefaultPhysicFlagsMgr.GetFilterPresets().IsEmpty();
		if (m_bInstalled)
			_oK7InitPhysicFilters(true);
	}
	void TearDown() override
	{
		if (m_bInstalled)
			g_oDefaultPhysicFlagsMgr.Shutdown();
	}
	bool m_bInstalled = false;
};

TEST_F(K7PhysicsUtils, FlagsPresetsAndLabels)
{
	// The index in this table is the bit number in the 16-bit group and mask words of the presets
	// below.
	struct oSFlag
	{
		char const* m_szLabel;
		oCColor m_cColor;
	} const flags[16] = {{"Ground", oColors::DarkGreen}, {"Wall", oColors::Orange}, {"Anti-fall wall", oColors::Yellow},
		{"Enemy dodge", oColors::Blue}, {"Hero dodge", oColors::Blue}, {"Misc dodge", oColors::Blue}, {"Attack", oColors::DarkRed},
		{"Attack receiver", oColors::LightRed}, {"Misc", oColors::Brown}, {"Platform", oColors::Cyan}, {"Opaque", oColors::Black},
		{"Sound blocker", oColors::Black}, {"Path-finding", oColors::Black}, {"Moving Solid Object", oColors::Black},
		{"Path-finding Hole", oColors::Black}, {"Path-finding Ignore", oColors::Black}};
	for (unsigned i = 0; i < 16; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(oUtilsStr(g_oDefaultPhysicFlagsMgr.GetFlagLabel(i)), flags[i].m_szLabel);
		EXPECT_EQ(g_oDefaultPhysicFlagsMgr.GetFlagColor(i), flags[i].m_cColor);
		EXPECT_TRUE(g_oDefaultPhysicFlagsMgr.GetFlagVisible(i));
		// The same label is read a second way, so the manager and the game's own lookup cannot
		// drift apart.
		EXPECT_EQ(oUtilsStr(oSK7PhysicsFlags::GetLabel(i)), flags[i].m_szLabel);
	}
	// Name, id, group, mask (hexadecimal words of the bit lists).
	struct oSPreset
	{
		// A word is read with the flag table above: the Ground group 0x1401 has the bits 12, 10
		// and 0, which are Path-finding, Opaque and Ground. Its mask 0x0038 has the bits 5, 4 and
		// 3, the three dodge flags. Ground Not Opaque is the same without bit 10, hence 0x1001.
		char const* m_szName;
		unsigned m_uId;
		uint16_t m_u16Group, m_u16Mask;
	} const presets[39] = {{"Ground", 219484399, 0x1401, 0x0038}, {"Ground Not Opaque", 293363789, 0x1001, 0x0038},
		{"Ground Height-Map", 287569271, 0x0401, 0x0038}, {"Wall", 219485500, 0x1402, 0x0038},
		{"Invisible Wall For everything except player", 304416311, 0x1002, 0x0028}, {"Invisible Wall For Player", 306065826, 0x1002, 0x0010},
		{"Fake Ground To Build Pathfinding", 305387611, 0x1001, 0x2000}, {"Wall & Path-Finding Ignore", 303667832, 0x8402, 0x0038},
		{"Wall Not Opaque", 293639468, 0x1002, 0x0038}, {"Anti-fall wall", 219860420, 0x0004, 0x0010},
		{"Moving solid object", 299015510, 0x2400, 0x0010}, {"Moving solid object Not Opaque", 299054782, 0x2000, 0x0010},
		{"Hero K7-Physic", 287570243, 0x0010, 0x2003}, {"Hero dodge", 287570250, 0x0010, 0x203B},
		{"Hero dodge For Moving solid object ONLY", 299061039, 0x0010, 0x2000}, {"Dolmar dodge", 297176885, 0x0002, 0x0038},
		{"Enemy K7-Physic", 219485592, 0x0008, 0x0003}, {"Enemy dodge", 287570212, 0x0008, 0x003A},
		{"Static PNJ Dodge & Path-Finding Hole", 303656939, 0x4008, 0x0038}, {"Static object", 287571259, 0x1482, 0x0078},
		{"Dynamic object", 287246501, 0x0020, 0x003B}, {"Attack", 287571578, 0x0040, 0x0080},
		{"Dead Zone Attack & Path-Finding Hole", 299430401, 0x5040, 0x0080}, {"Attack receiver", 287571681, 0x0080, 0x0040},
		{"Attack & Attack Receiver", 290438025, 0x00C0, 0x00C0}, {"Static Constant Damage", 287587412, 0x1443, 0x00B8},
		{"Platform", 287572053, 0x0601, 0x0138}, {"Analog Pillar", 296400047, 0x0621, 0x013B}, {"Platform detector", 287572913, 0x0100, 0x0200},
		{"Interactible", 287585259, 0x1482, 0x0078}, {"Interactible Not Opaque", 287585260, 0x1082, 0x0078},
		{"Tent", 287584648, 0x148A, 0x0078}, {"Tent Door", 293962389, 0x008A, 0x0070}, {"Dynamic Destructible", 287585266, 0x0020, 0x003B},
		{"Static Destructible", 287585270, 0x1483, 0x0078}, {"Static Destructible & Path-Finding Ignore", 308598096, 0x8483, 0x0078},
		{"Static Destructible Constant Damage", 287585273, 0x14C3, 0x00F8}, {"Projectile", 287590989, 0x0020, 0x2003},
		{"Enemy Dead", 303572605, 0x0008, 0x2003}};
	oCTVector<oCPhysicFilterPreset> const& installed = g_oDefaultPhysicFlagsMgr.GetFilterPresets();
	// Fatal, because the loop below indexes 39 entries and must not run past a shorter table.
	ASSERT_EQ(installed.GetLength(), 39u);
	for (unsigned i = 0; i < 39; ++i)
	{
		SCOPED_TRACE(presets[i].m_szName);
		EXPECT_EQ(oUtilsStr(installed[i].m_sName), presets[i].m_szName);
		EXPECT_EQ(installed[i].m_uId, presets[i].m_uId);
		EXPECT_EQ(installed[i].m_u16Group, presets[i].m_u16Group);
		EXPECT_EQ(installed[i].m_u16Mask, presets[i].m_u16Mask);
		EXPECT_FALSE(installed[i].m_sIcon.IsEmpty());
		// Compares addresses, not contents: the lookup has to return this very entry. If two
		// presets shared an id, at least one of them would fail here.
		EXPECT_EQ(g_oDefaultPhysicFlagsMgr.FindFilterPreset(presets[i].m_uId), &installed[i]) << "ids are unique";
	}
	char const* const surfaces[8] = {"Earth", "Grass", "Water", "Dirt", "Stone", "Snow", "Ice", "Wood"};
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_EQ(oUtilsStr(oSSurfaceFlag::GetLabel(i)), surfaces[i]);
		// The surface kinds occupy the user flags from bit 8 on, so kind 7, Wood, is flag 8 + 7 =
		// 15.
		EXPECT_EQ(oUtilsStr(oSK7PhysicsUserFlags::GetLabel(8 + unsigned(i))), surfaces[i]);
	}
	EXPECT_EQ(oUtilsStr(oSSurfaceFlag::GetLabel(-1)), "");
	EXPECT_EQ(oUtilsStr(oSK7PhysicsUserFlags::GetLabel(0)), "No slide");
	EXPECT_EQ(oUtilsStr(oSK7PhysicsUserFlags::GetLabel(3)), "No Respawn Here");
	EXPECT_EQ(oK7PhysicsUtils::GroundRayCastFilter.GetGroup(), 0xFFFF);
	// The mask has bit 0 alone, the Ground flag, so the ray is meant for ground and not for walls
	// or platforms.
	EXPECT_EQ(oK7PhysicsUtils::GroundRayCastFilter.GetMask(), 0x0001);
}

// The two presets that shared an id: a filter stored with that id keeps its
// own words after a save and a load, whichever it was; the second preset has
// an id of its own now.
TEST_F(K7PhysicsUtils, SharedInteractibleIdKeepsStoredWords)
{
	// The first word is the group of the preset that keeps the shared id, the second that of the
	// preset with a new id. They differ only in bit 10, Opaque.
	for (uint16_t group : {uint16_t(0x1482), uint16_t(0x1082)})
	{
		SCOPED_TRACE(group);
		oCK7EntityCpntPhysicSettings saved;
		saved.m_oPhysicFilter.SetPreset(oK7PhysicsUtils::c_uInteractibleNotOpaquePresetId);
		// Starts from the text of the second preset and edits it into a file with the shared id.
		// The text holds decimal numbers: 0x1082 is 4226 and 0x1482 is 5250. For the second group
		// the replacement changes nothing, as 4226 is already there.
		std::string text = oTestSaveObject(saved, false);
		text = oTestReplaced(text, "PresetId=287585260", "PresetId=287585259");
		text = oTestReplaced(text, "Group=4226", "Group=" + std::to_string(group));
		oCK7EntityCpntPhysicSettings loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, text, false));
		// With 0x1082 stored, the preset of this id would say 0x1482. The load has to keep the
		// stored word and not refresh it from the preset.
		EXPECT_EQ(loaded.m_oPhysicFilter.GetGroup(), group) << "kept as stored";
		EXPECT_EQ(loaded.m_oPhysicFilter.GetMask(), 0x0078);
		EXPECT_EQ(loaded.m_oPhysicFilter.GetPresetId(), oK7PhysicsUtils::c_uInteractiblePresetId);
	}
	// The other stored format, with no editing: the new id has to come back together with its own
	// group.
	oCK7EntityCpntPhysicSettings saved;
	saved.m_oPhysicFilter.SetPreset(oK7PhysicsUtils::c_uInteractibleNotOpaquePresetId);
	oCK7EntityCpntPhysicSettings loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, true), true));
	EXPECT_EQ(loaded.m_oPhysicFilter.GetGroup(), 0x1082) << "the new id round-trips as itself";
	EXPECT_EQ(loaded.m_oPhysicFilter.GetPresetId(), oK7PhysicsUtils::c_uInteractibleNotOpaquePresetId);
}

// Surface kinds and user flags of a collision object and of a height map
// without an effector under the point.
TEST_F(K7PhysicsUtils, SurfaceAndUserFlags)
{
	oCCharacterWorld w;
	oIStaticBox& wood = w.Box(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f), 1u << 15);
	// The surface kind is the bit number minus 8, so bit 15 gives 7, Wood.
	EXPECT_EQ(oK7PhysicsUtils::GetSurfaceFlag(wood, oCVec3()), oSSurfaceFlag::Wood) << "bit 15 alone";
	EXPECT_TRUE(oK7PhysicsUtils::DoesSurfaceHasFlag(wood, oCVec3(), oSSurfaceFlag::Wood));
	EXPECT_FALSE(oK7PhysicsUtils::DoesSurfaceHasFlag(wood, oCVec3(), oSSurfaceFlag::Stone));
	EXPECT_EQ(oK7PhysicsUtils::GetUserFlags(wood, oCVec3()).GetValue(), 1u << 15);
	// Bits 12 and 9 are the kinds 4, Stone, and 1, Grass, of which the lower is returned. Bit 0 is
	// the No slide flag and lies below the surface bits, so it does not count as a kind.
	oIStaticBox& two = w.Box(oCVec3(5.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f), (1u << 12) | (1u << 9) | 1u);
	EXPECT_EQ(oK7PhysicsUtils::GetSurfaceFlag(two, oCVec3()), oSSurfaceFlag::Grass) << "the lowest kind";
	oIStaticBox& none = w.Box(oCVec3(9.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f), 1u);
	EXPECT_EQ(oK7PhysicsUtils::GetSurfaceFlag(none, oCVec3()), oSSurfaceFlag::None);

	oCBasicHeightMapGo hm;
	// The typed user data is what makes the lookups treat this box as a height map.
	none.m_oUserData = oCTypedPtr(&hm, *hm.GetMetaClass());
	// With every bit set on the object, any lookup that still read its word would report a
	// surface, so the empty results below are conclusive.
	none.m_oSurfaceFlags.SetValue(0xFFFFFFFFu); // a height map's object word is not read
	EXPECT_EQ(oK7PhysicsUtils::GetSurfaceFlag(none, oCVec3(1.f, 0.f, 1.f)), oSSurfaceFlag::None);
	EXPECT_EQ(oK7PhysicsUtils::GetUserFlags(none, oCVec3(1.f, 0.f, 1.f)).GetValue(), 0u);
	for (int kind = 0; kind < oSSurfaceFlag::Count; ++kind)
		EXPECT_FALSE(oK7PhysicsUtils::DoesSurfaceHasFlag(none, oCVec3(1.f, 0.f, 1.f), oSSurfaceFlag::EType(kind)));
	// The height map is declared after the world and is destroyed before it, so the box must not
	// keep pointing at it.
	none.m_oUserData = oCTypedPtr();

	float y = 0.f;
	w.Plane(2.f);
	// The point at x = 20 is clear of the boxes, which end at x = 10, so only the plane can be
	// hit. It is found from 48 above but not from 498 above.
	EXPECT_TRUE(oK7PhysicsUtils::GetGroundYPos(w.Scene(), oCVec3(20.f, 50.f, 0.f), y));
	EXPECT_NEAR(y, 2.f, 1e-5f);
	EXPECT_FALSE(oK7PhysicsUtils::GetGroundYPos(w.Scene(), oCVec3(20.f, 500.f, 0.f), y));
	// The two lookups fail differently: this one overwrites the height with the lowest float,
	// while the one below leaves the caller's value as it was. A caller has to test the result
	// before using the height.
	EXPECT_EQ(y, -FLT_MAX);
	y = 7.f;
	EXPECT_FALSE(oK7PhysicsUtils::FindPositionYOnCollisions(nullptr, oCVec3(), y));
	EXPECT_EQ(y, 7.f) << "untouched";
}

// The frustum queries: a point on a plane with a margin is projected on
// itself and not pushed; the others nearest first; no planes, no result.
TEST_F(K7PhysicsUtils, FrustumProjection)
{
	// The normals point outward and a point is inside while normal . point <= distance. The six
	// planes therefore enclose x from -1 to 1, y from -1 to 1 and z from 0 to 10.
	oCFrustum f;
	oCVec3 const normals[6] = {{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 0.f, 1.f}};
	float const offsets[6] = {1.f, 1.f, 1.f, 1.f, 0.f, 10.f};
	for (unsigned i = 0; i < 6; ++i)
	{
		f.m_aPlanes[i].m_v3Normal = normals[i];
		f.m_aPlanes[i].m_fDistance = offsets[i];
	}
	oCVec3 const p(1.f, 0.5f, 4.f); // on the right plane
	// The border counts as inside: 1 <= 1 + 0. A negative margin shrinks the volume, so with -0.1
	// the limit becomes 0.9 and the same point is outside.
	EXPECT_TRUE(oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, 0.f, f));
	EXPECT_FALSE(oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, -0.1f, f));
	oCTVector<oSK7ProjectedPosAndNormal> out;
	// The distances from p are 0 to the right plane, 1.5 to the bottom, 2 to the left, 4 and 6 to
	// the two z planes. The top would be second with 0.5 if it were not skipped.
	ASSERT_TRUE(oK7PhysicsUtils::ComputeSortedClosestPositionsOutsideCameraFrustumAndNormals(p, 0.5f, f, out, true, false));
	ASSERT_EQ(out.GetLength(), 5u) << "top skipped";
	EXPECT_EQ(out[0].m_v3Pos, p) << "on the plane: itself, not pushed";
	EXPECT_EQ(out[0].m_v3Normal, normals[1]);
	EXPECT_EQ(out[1].m_v3Normal, normals[3]) << "bottom, 1.5 away";
	// The bottom plane is at y = -1 and the margin of 0.5 moves the result further along the
	// outward normal, to -1.5.
	EXPECT_NEAR(out[1].m_v3Pos.m_fY, -1.5f, 1e-5f) << "pushed out by the margin";
	EXPECT_EQ(out[2].m_v3Normal, normals[0]) << "left, 2 away";
	oCFrustum empty;
	// With no planes nothing can reject a point, so even one very far away counts as visible.
	empty.m_uCount = 0;
	EXPECT_TRUE(oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(oCVec3(1e6f, 0.f, 0.f), 0.f, empty));
	EXPECT_FALSE(oK7PhysicsUtils::ComputeSortedClosestPositionsOutsideCameraFrustumAndNormals(p, 0.f, empty, out, false, false));
	// The array still held the five results of the earlier call, so a query without a result has
	// to empty it.
	EXPECT_EQ(out.GetLength(), 0u);
}
