/*
 * Tests area marks, boxes that overwrite some flag bits of the navigation polygons they touch:
 * flags' = (flags & ~mask) | (value & mask). The fixture puts one flat tile into a scene's
 * navigation world; a test adds marks to a level, registers it, then starts the scene, which
 * applies them. Tests read the outcome back from the mesh, from the world's list of marks or from
 * its list of invalidated tiles. The remaining tests cover flag presets and the loading of older
 * records, components and saved states, typed out as text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Basis/oGameReport.h"
#include "DetourTestSupport.h"
#include "Detour/Marks/oDetourAreaMark.h"
#include "Detour/Marks/oDetourAreaMarkGo.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// A scene with navigation over one 19.2 m tile of ground whose polygons
	// carry every flag; a level of basic marks added by each test.
	class DetourMarks : public ::testing::Test
	{
	public:
		void SetUp() override
		{
			m_oRun.GrabScene().AddSceneContext(m_oContext);
			// The builder and the tile built by hand below use the same plane and flags, so a
			// world rebuild gives back the ground that SetUp made.
			m_oBuilder.m_uFlags = oCDetourFlagSet::c_uAllFlags;
			World().SetTriangleBuilder(&m_oBuilder);
			// 64 cells make the 19.2 m tile, 0.3 m a cell. Bounds of 19 m fit inside it, so the
			// grid has the single tile (0, 0).
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
			ASSERT_TRUE(m_oMesh.BuildGrid());
			m_oMesh.SetEnabled(true);
			World().RegisterNavMesh(m_oMesh);
			oCParamOutDetourTriangleBuilder out;
			out.AddMesh(*m_oBuilder.m_pPlane, oCDetourFlagSet::c_uAllFlags, false);
			m_oTile.SetIndex(oCInt2(0, 0));
			m_oTile.LinkTile(m_oMesh);
			m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
			ASSERT_TRUE(m_oTile.InsertInNavMesh(m_oMesh));
		}
		void TearDown() override
		{
			// A test may end with the scene running or its level already gone, hence the guards.
			// The level leaves before the mesh is unregistered, so its marks go while the world is
			// still complete.
			if (m_oRun.GrabScene().IsStarted())
				m_oRun.Stop();
			if (m_pLevel)
				m_oRun.RemoveLevel(*m_pLevel);
			m_pLevel.reset();
			EXPECT_TRUE(World().GetAreaMarks().IsEmpty()) << "marks leave with their level";
			m_oTile.RemoveFromNavMesh(m_oMesh);
			m_oTile.UnlinkTile(m_oMesh);
			World().UnregisterNavMesh(m_oMesh);
			m_oRun.GrabScene().RemoveSceneContext(m_oContext);
		}

		// A basic mark at (x, 0, z), 2 m wide, value under mask, touching
		// every polygon it meets.
		oCBasicDetourAreaMarkGo* AddMark(char const* name, float x, float z, uint8_t value, uint8_t mask)
		{
			// The first mark creates the level, so a test that dropped its level gets a fresh one
			// with the next mark.
			if (!m_pLevel)
				m_pLevel = std::make_unique<oCGameLevel>();
			auto* mark = oTestAddNamedGo<oCBasicDetourAreaMarkGo>(*m_pLevel, name);
			mark->SetInitialPos(oCVec3(x, 0.f, z));
			mark->m_oCpt.GrabMark().m_oValue.SetFlags(value);
			mark->m_oCpt.GrabMark().m_oMask.SetFlags(mask);
			// The ground polygons can be far larger than the 2 m box. With inside-only on, a
			// polygon reaching past the box would be left alone and the flags read at its centre
			// would not change.
			mark->m_oCpt.m_bInsideOnly = false;
			return mark;
		}
		// Needs a mark added before, since that creates the level. Settings that matter at
		// registration, such as the box, must be made before this call.
		void Register() { m_oRun.AddLevel(*m_pLevel); }
		// Returns 0x100 when no polygon is near. Flags fit in a byte, so this value cannot equal
		// an expected one and a missing polygon fails the check.
		unsigned FlagsAt(float x, float z)
		{
			unsigned char flags = 0;
			return m_oMesh.FindFlagsFromPosition(oCVec3(x, 0.f, z), oCVec3(0.2f, 2.f, 0.2f), flags) ? flags : 0x100u;
		}
		// The tile rebuilt from the plane alone, swapped in.
		void Rebuild()
		{
			// Invalidate, rebuild and swap in, in that order: the mesh shows the new tile after
			// the last call. Marks still in the world are written on it again.
			World().InvalidateTilesWithinBounds(oCVec3(1.f), oCVec3(2.f));
			World().RebuildInvalidatedTiles(false);
			World().ReinsertIfTaskSetFinish();
		}
		oCDetourWorld& World() { return m_oContext.GrabWorld(); }

		oCDetourSceneContext m_oContext;
		oCPlaneBuilder m_oBuilder;
		oCSceneRunner m_oRun;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_oTile;
		std::unique_ptr<oCGameLevel> m_pLevel;
	};
} // namespace

TEST_F(DetourMarks, BasicMarkChangesFlagsAtRunTime)
{
	// Value 1 under mask 3 over ground of all flags: applied 61, inverted 62
	// (NOT 1 within the six flags, under the same mask).
	struct
	{
		char const* m_szWhy;
		uint8_t m_uValue, m_uMask;
		bool m_bLoadInverted;
		char const* m_szCalls; // a apply, i inverted, t toggle, r rebuild
		// Ground 63 with value 1 under mask 3: 63 & ~3 = 60, then 60 | 1 = 61. The inverse within
		// the six flags is 62, of which the mask lets 2 through: 60 | 2 = 62.
		unsigned m_uFlags;
		// Tracked apart from the polygons: a full mask leaves the ground at 63, yet the mark still
		// counts as inverted and saves that.
		bool m_bInverted;
	} const rows[] = {
		{"game start applies the value", 1, 3, false, "", 61, false},
		{"inverted within the six flags", 1, 3, false, "i", 62, true},
		{"toggle twice equals apply", 1, 3, false, "tt", 61, false},
		{"toggle once inverts", 1, 3, false, "t", 62, true},
		{"a saved inverted state is applied at game start", 1, 3, true, "", 62, true},
		{"after a rebuild the inverted state is written again", 1, 3, false, "ir", 62, true},
		{"after a rebuild the applied state is written again", 1, 3, false, "r", 61, false},
		{"a full mask changes nothing at run time", 0, 63, false, "a", 63, false},
		{"a full mask inverted changes nothing either", 0, 63, false, "i", 63, true},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBasicDetourAreaMarkGo* mark = AddMark("Gate", 8.f, 8.f, row.m_uValue, row.m_uMask);
		Register();
		if (row.m_bLoadInverted)
		{
			// Loaded after registration but before the start, so the start has to apply the
			// inverted state rather than the plain one.
			oCBasicDetourAreaMarkGoState state;
			state.m_bInverted = true;
			mark->LoadGoState(state);
		}
		m_oRun.Start();
		for (char const* c = row.m_szCalls; *c; ++c)
			switch (*c)
			{
			case 'a': mark->Sc_ApplyFlags(); break;
			case 'i': mark->Sc_ApplyInvertedFlags(); break;
			case 't': mark->Sc_ToggleFlags(); break;
			case 'r': Rebuild(); break;
			}
		EXPECT_EQ(FlagsAt(8.f, 8.f), row.m_uFlags);
		oCBasicDetourAreaMarkGoState saved;
		mark->SaveGoState(saved);
		EXPECT_EQ(saved.m_bInverted, row.m_bInverted) << "the state a save keeps";
		m_oRun.Stop();
		// The level goes before the rebuild; otherwise its mark would be written on the new tile
		// and the next row would not begin at 63.
		m_oRun.RemoveLevel(*m_pLevel);
		m_pLevel.reset();
		// The next row starts from untouched ground.
		Rebuild();
		ASSERT_EQ(FlagsAt(8.f, 8.f), 63u);
	}
}

TEST_F(DetourMarks, MovingDuringPlayMovesTheBoxOnly)
{
	oCBasicDetourAreaMarkGo* mark = AddMark("Gate", 8.f, 8.f, 1, 3);
	mark->m_oCpt.m_bRebuildTilesOnChange = true;
	Register();
	EXPECT_EQ(oTestStr(mark->m_oCpt.GetMark().m_sName), "/Gate [GO]") << "folder, object, kind";
	// In the editor a move rebuilds under the old and the new box.
	mark->SetInitialPos(oCVec3(9.f, 0.f, 8.f));
	mark->InitTransformChanged(oCGameObject::c_uTransformPos);
	EXPECT_EQ(World().GetInvalidatedTiles().GetLength(), 1u);
	ASSERT_EQ(World().GetInvalidatedBounds().GetLength(), 1u);
	// One box covers both places: 2 m wide at x = 8 is 7 to 9, at x = 9 it is 8 to 10, together 7
	// to 10.
	EXPECT_FLOAT_EQ(World().GetInvalidatedBounds()[0].m_v3Min.m_fX, 7.f);
	EXPECT_FLOAT_EQ(World().GetInvalidatedBounds()[0].m_v3Max.m_fX, 10.f);
	m_oRun.Start();
	// Empties the lists left by the move before play. Without it, the checks at the end could not
	// tell old entries from new ones.
	m_oRun.Step(1.f / 60.f); // the editor's rebuild goes through
	ASSERT_TRUE(World().GetInvalidatedTiles().IsEmpty());
	mark->SetInitialPos(oCVec3(12.f, 0.f, 8.f));
	// Both notifications are sent, and neither may invalidate a tile while the scene runs. The box
	// still follows to x = 12, from 11 to 13.
	mark->CurTransformChanged(oCGameObject::c_uTransformPos);
	mark->InitTransformChanged(oCGameObject::c_uTransformPos);
	oCBox3 box;
	mark->m_oCpt.GetMark().ComputeWorldBounds(box);
	EXPECT_FLOAT_EQ(box.m_v3Min.m_fX, 11.f);
	EXPECT_FLOAT_EQ(box.m_v3Max.m_fX, 13.f);
	EXPECT_TRUE(World().GetInvalidatedTiles().IsEmpty()) << "during play no tile is invalidated";
	EXPECT_TRUE(World().GetInvalidatedBounds().IsEmpty());
}

TEST_F(DetourMarks, PrioritiesKeepTheWorldsOrder)
{
	oCBasicDetourAreaMarkGo* a = AddMark("A", 4.f, 4.f, 1, 1);
	oCBasicDetourAreaMarkGo* b = AddMark("B", 6.f, 4.f, 1, 1);
	oCBasicDetourAreaMarkGo* c = AddMark("C", 8.f, 4.f, 1, 1);
	Register();
	// Walks the world's linked list and names each mark by its address.
	auto order = [&] {
		std::string text;
		for (oCDetourAreaMark const* m = World().GetAreaMarks().GetFirst(); m; m = m->GetNext())
			text += m == &a->m_oCpt.GetMark() ? "A" : m == &b->m_oCpt.GetMark() ? "B"
																				: "C";
		return text;
	};
	// Equal priorities: each new one directly after the first.
	EXPECT_EQ(order(), "ACB");
	// A and B stay at priority 0 and keep their order behind C at -1. Raising A to 2 then moves it
	// behind B: -1, 0, 2.
	c->m_oCpt.SetPriority(-1);
	EXPECT_EQ(order(), "CAB") << "re-sorted: a lower priority goes first";
	a->m_oCpt.SetPriority(2);
	EXPECT_EQ(order(), "CBA");
	unsigned count = 0;
	EXPECT_TRUE(b->m_oCpt.CountPolygonsInBounds(count, false));
	EXPECT_GT(count, 0u);
}

TEST_F(DetourMarks, DegenerateBoxIsLeftOut)
{
	oCBasicDetourAreaMarkGo* mark = AddMark("Flat", 8.f, 8.f, 0, 1);
	// Minimum and maximum are swapped in x and z, so the box encloses nothing.
	mark->m_oCpt.SetLocalBounds(oCBox3{oCVec3(1.f, 0.f, 1.f), oCVec3(-1.f, 0.f, -1.f)}, false);
	::testing::internal::CaptureStderr();
	// The message comes from registration, so the capture wraps just this call.
	Register();
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("area mark '/Flat [GO]' left out"), std::string::npos) << errors;
	EXPECT_TRUE(World().GetAreaMarks().IsEmpty());
	m_oRun.Start();
	// Applying a mark that was left out must do nothing. Value 0 under mask 1 would otherwise turn
	// 63 into 62.
	mark->Sc_ApplyFlags();
	EXPECT_EQ(FlagsAt(8.f, 8.f), 63u);
}

TEST(DetourAreaMark, PresetIds)
{
	// Goes into a global manager, which is why the test ends with Shutdown: the preset would
	// otherwise still be there for later tests.
	g_oDetourFlagsMgr.AddAreaFlagsPreset(oCTStrLiteral<char>("Water"), oCTStr<char>(), 7, 2, 6);
	struct
	{
		char const* m_szWhy;
		unsigned m_uId;
		unsigned m_uExpectedId;
		uint8_t m_uValue, m_uMask;
	} const rows[] = {
		{"a preset copies its value and mask", 7, 7, 2, 6},
		{"an unknown id keeps id, value and mask", 99, oCDetourAreaFlagsPreset::c_uCustomId, 1, 3},
		{"custom keeps value and mask", oCDetourAreaFlagsPreset::c_uCustomId, oCDetourAreaFlagsPreset::c_uCustomId, 1, 3},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDetourAreaMarkBase mark;
		mark.m_oValue.SetFlags(1);
		mark.m_oMask.SetFlags(3);
		::testing::internal::CaptureStderr();
		mark.SetFlagsPresetId(row.m_uId);
		::testing::internal::GetCapturedStderr();
		EXPECT_EQ(mark.m_uPresetId, row.m_uExpectedId);
		EXPECT_EQ(mark.m_oValue.GetFlags(), row.m_uValue);
		EXPECT_EQ(mark.m_oMask.GetFlags(), row.m_uMask);
	}
	oCDetourAreaMarkBase preset;
	preset.SetFlagsPresetId(7);
	::testing::internal::CaptureStderr();
	// Unlike the table's marks, this one already has preset 7, so the refused id must leave 7 in
	// place and not fall back to custom.
	preset.SetFlagsPresetId(99);
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("no flags preset of id 99, kept 7"), std::string::npos);
	EXPECT_EQ(preset.m_uPresetId, 7u) << "an unknown id keeps a preset's id too";
	EXPECT_EQ(preset.m_oValue.GetFlags(), 2u);
	g_oDetourFlagsMgr.Shutdown();
}

TEST(DetourAreaMark, RecordVersions)
{
	// The record alone, inside a flag-set holder's file: version, box, (4)
	// preset, value, (1) mask, (2) priority, (3) inflate.
	struct
	{
		unsigned m_uVersion;
		unsigned m_uPreset;
		// A version without a field must give its default: mask 63 for version 0, priority 0 up to
		// version 1, inflate true up to version 2. The stored values 5, 3 and false differ from
		// those, so a skipped field shows.
		uint8_t m_uMask;
		int m_iPriority;
		bool m_bInflate;
	} const rows[] = {
		{0, oCDetourAreaFlagsPreset::c_uCustomId, 63, 0, true},
		{1, oCDetourAreaFlagsPreset::c_uCustomId, 5, 0, true},
		{2, oCDetourAreaFlagsPreset::c_uCustomId, 5, 3, true},
		{3, oCDetourAreaFlagsPreset::c_uCustomId, 5, 3, false},
		{4, 9, 5, 3, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_uVersion);
		oCTestLines l;
		l.U(row.m_uVersion).Box(-1.f, 2.f);
		// The preset sits between box and value, not at the end. Reading it for an older version
		// would take the value's first number for the preset.
		if (row.m_uVersion >= 4)
			l.U(9);
		l.U(3).Raw("u|(null)=1\nu|(null)=0\nb|(null)=0\n"); // value 1, flag-set version 3
		if (row.m_uVersion >= 1)
			l.U(3).Raw("u|(null)=5\nu|(null)=0\nb|(null)=0\n");
		if (row.m_uVersion >= 2)
			l.I(3);
		if (row.m_uVersion >= 3)
			l.B(false);
		oCDetourAreaMarkGoCpt cpt;
		// The class table links each class to its base by id, from the component down to
		// oISerializable. At minor 0 the component holds nothing after the mark record.
		std::string const text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n*Class0=oIGameAtom[45428](1.1)<[836570]\n"
								 "*Class1=oISynchronizable[836570](1.1)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
								 "*Class3=oCGoComponent[3845428](1.3)<[45428]\n*Class4=oCDetourAreaMarkGoCpt[3800](1.0)<[3845428]\n"
								 "*Objects=0\nObject=C4\n{\nb|(null)=0\n" +
								 l.Text() + "}\n";
		ASSERT_TRUE(oTestLoadObject(cpt, text, false)) << text;
		oCDetourAreaMarkBase const& mark = cpt.GetMark();
		EXPECT_EQ(mark.m_b3Box.m_v3Min, oCVec3(-1.f));
		EXPECT_EQ(mark.m_b3Box.m_v3Max, oCVec3(2.f));
		EXPECT_EQ(mark.m_uPresetId, row.m_uPreset);
		EXPECT_EQ(mark.m_oValue.GetFlags(), 1u);
		EXPECT_EQ(mark.m_oMask.GetFlags(), row.m_uMask);
		EXPECT_EQ(mark.m_iPriority, row.m_iPriority);
		EXPECT_EQ(mark.m_bInflate, row.m_bInflate);
	}
}

TEST(DetourAreaMark, ComponentMinors)
{
	struct
	{
		unsigned m_uMinor;
		bool m_bTransform;
	} const rows[] = {{6, false}, {8, false}, {9, true}};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_uMinor);
		unsigned const m = row.m_uMinor;
		oCTestLines l;
		l.U(4).Box(-3.f, 3.f).U(oCDetourAreaFlagsPreset::c_uCustomId).U(3).Raw("u|(null)=1\nu|(null)=0\nb|(null)=0\n");
		l.U(3).Raw("u|(null)=5\nu|(null)=0\nb|(null)=0\n").I(2).B(true);
		// The component's own box follows the record's box of -3 to 3. The expected maximum of 2
		// shows that this one ends up as the local bounds.
		l.Box(-2.f, 2.f);
		// Sixteen floats, a matrix row by row: identity axes, then the translation (4, 5, 6) in
		// the last row. Older minors have none and must load with translation 0.
		if (m >= 9)
			l.F(1.f).Fs(4, 0.f).F(1.f).Fs(4, 0.f).F(1.f).Fs(1, 0.f).F(4.f).F(5.f).F(6.f).F(1.f);
		if (m == 8)
			l.B(true); // dropped
		l.B(true);     // rebuild tiles on change
		if (m <= 6)
			l.B(true).B(false).B(true).B(false).B(true); // bounds, priority, inflate editable, the last two
		if (m >= 4 && m <= 8)
			l.B(true);               // dropped
		l.B(false).B(false).B(true); // draw mark, inside only, draw inflated area
		std::string const text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n*Class0=oIGameAtom[45428](1.1)<[836570]\n"
								 "*Class1=oISynchronizable[836570](1.1)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
								 "*Class3=oCGoComponent[3845428](1.3)<[45428]\n*Class4=oCDetourAreaMarkGoCpt[3800](1." +
								 std::to_string(m) + ")<[3845428]\n*Objects=0\nObject=C4\n{\nb|(null)=0\n" + l.Text() + "}\n";
		oCDetourAreaMarkGoCpt cpt;
		ASSERT_TRUE(oTestLoadObject(cpt, text, false)) << text;
		EXPECT_EQ(cpt.GetLocalBounds().m_v3Max, oCVec3(2.f));
		EXPECT_EQ(cpt.GetMark().m_iPriority, 2);
		EXPECT_TRUE(cpt.m_bRebuildTilesOnChange);
		EXPECT_FALSE(cpt.m_bDrawMark);
		EXPECT_FALSE(cpt.m_bInsideOnly);
		EXPECT_TRUE(cpt.m_bDrawInflatedArea);
		EXPECT_EQ(cpt.GetTransform().GetTranslation(), row.m_bTransform ? oCVec3(4.f, 5.f, 6.f) : oCVec3(0.f));
		// Not in file order: the file holds true, false, true, false, true, while the array must
		// read true, true, false, false, true. Minors above 6 store no switches, and all five stay
		// false.
		bool const switches[5] = {true, true, false, false, true};
		for (unsigned i = 0; i < 5; ++i)
			EXPECT_EQ(cpt.m_abEditorSwitches[i], m <= 6 && switches[i]) << "switch " << i;
		// A file cut before its last field is refused.
		std::string cut = text;
		// The text ends with the last field's line, then a brace line. Starting the search four
		// characters from the end skips the newline closing that field and finds the one before
		// it, so the field and the brace go; the brace is put back for the load.
		cut.erase(cut.rfind("\n", cut.size() - 4) + 1);
		oCDetourAreaMarkGoCpt broken;
		EXPECT_FALSE(oTestLoadObject(broken, cut + "}\n", false));
	}
}

TEST(DetourAreaMark, BasicObjectAndStateRoundTrip)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicDetourAreaMarkGo saved;
		saved.m_bFollowRotation = true;
		saved.m_oCpt.GrabMark().m_oValue.SetFlags(4);
		saved.m_oCpt.SetLocalBounds(oCBox3{oCVec3(-2.f), oCVec3(3.f)}, false);
		oCBasicDetourAreaMarkGo loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		EXPECT_TRUE(loaded.m_bFollowRotation);
		EXPECT_EQ(loaded.m_oCpt.GetMark().m_oValue.GetFlags(), 4u);
		EXPECT_EQ(loaded.m_oCpt.GetLocalBounds().m_v3Max, oCVec3(3.f));
		EXPECT_TRUE(loaded.m_oCpt.GetFollowGoTransform()) << "the object's component follows it";
		EXPECT_EQ(loaded.GetRotFreedom(), oCAxisFreedom::All);
	}
	// A saved state typed by hand at minor 1, whose single stored value 1 means inverted.
	std::string const state = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
							  "*Class1=oIGoState[112028224](1.0)<[1941868]\n*Class2=oCBasicDetourAreaMarkGoState[219050992](1.1)<[112028224]\n"
							  "*Objects=0\nObject=C2\n{\nb|(null)=1\n}\n";
	oCBasicDetourAreaMarkGoState loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, state, false));
	EXPECT_TRUE(loaded.m_bInverted);
}

TEST_F(DetourMarks, LevelCheckOfMarksThatLeaveNoFlag)
{
	// Ground of flag 0 only: a mark that clears it, or one whose inverse
	// does, would leave polygons no later change finds.
	oCBox3 const all{oCVec3(0.f, -2.f, 0.f), oCVec3(19.2f, 2.f, 19.2f)};
	oCDetourChangeAreaFlagsParams only0(1 | 0x40, 63); // bit 0x40: a full mask that acts at run time
	// Lets the change reach polygons that are only partly in the box, so the whole tile ends at
	// flag 1.
	only0.m_bInsideOnly = false;
	World().ChangeAreaFlagsInBounds(all, only0);
	ASSERT_EQ(FlagsAt(8.f, 8.f), 1u);
	struct
	{
		char const* m_szWhy;
		uint8_t m_uValue, m_uMask;
		// On ground of 1, value 0 under mask 1 gives 0, and so does the inverse of value 1 under
		// mask 1. Value 2 under mask 3 gives 2, its inverse 1, so a flag remains both ways.
		bool m_bWarned;
	} const rows[] = {
		{"its value clears the only flag", 0, 1, true},
		{"its inverse clears the only flag", 1, 1, true},
		{"a flag of its own stays either way", 2, 3, false},
		{"a full mask acts in tile builds only", 0, 63, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBasicDetourAreaMarkGo* mark = AddMark("Door", 8.f, 8.f, row.m_uValue, row.m_uMask);
		Register();
		oCGameReport report;
		// The scene is not started, so the check has to work out what the mark would do. The
		// ground stays at 1 for the next row and needs no rebuild.
		m_pLevel->GameCheck(oSGameCheck::PreStart, report);
		bool warned = false;
		for (oCGameReportEntry const* e : report.GetEntries())
			warned = warned || oTestStr(e->GetText()) == "Area mark '/Door [GO]' leaves polygons with no flags: no later change finds them again.";
		EXPECT_EQ(warned, row.m_bWarned);
		EXPECT_EQ(mark->m_oCpt.LeavesPolygonsWithoutFlags(), row.m_bWarned);
		m_oRun.RemoveLevel(*m_pLevel);
		m_pLevel.reset();
	}
}
