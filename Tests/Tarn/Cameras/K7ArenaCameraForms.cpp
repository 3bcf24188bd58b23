// The arena camera's stored form, typed from its field table: each row with
// the minor that brought it (and the last minor of a dropped one), a value
// no default holds, and what a file of an older minor leaves in the field.
// Files of every minor that changes the form load through both object
// formats; minor 21 holds all the 56 rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/TestFiles.h"
#include "../LegacyForms.h"
#include "Tarn/Cameras/oK7Cameras.h"

using namespace oLegacyForms;

namespace
{
	typedef oCK7CameraArenaGo oCArena;
	// The flag is true when the loaded file's minor lies in the row's range. A check runs in both
	// cases, so it must know the stored value and the one an older file leaves.
	typedef std::function<void(oCArena const&, bool present)> oTCheck;

	struct oSFormRow
	{
		// Both ends are inclusive: {9, 10} is stored by minors 9 and 10, and {0, 0} by minor 0
		// alone.
		unsigned m_uFirst, m_uLast; // minors holding the row
		// One row may take several items, kept in stored order: a vector of three floats is three
		// items, and an array is its count followed by its values.
		std::vector<oSItem> m_aoItems;
		oTCheck m_fnCheck; // null for a dropped row
	};

	// An upper end for rows that were not dropped. It has to stay above the highest minor tested,
	// 21 here, or those rows would vanish from newer files.
	constexpr unsigned c_uFormAll = 1000;

	oSItem oFormF(char const* v) { return {'f', "", v}; }
	oSItem oFormB(char const* v) { return {'b', "", v}; }

	// EXPECT_FLOAT_EQ allows a few units in the last place, so a decimal text read into a float
	// need not match the literal bit for bit.
	void oExpectFormV2(oCVec2 const& v, float x, float y)
	{
		EXPECT_FLOAT_EQ(v.m_fX, x);
		EXPECT_FLOAT_EQ(v.m_fY, y);
	}
	void oExpectFormV3(oCVec3 const& v, float x, float y, float z)
	{
		EXPECT_FLOAT_EQ(v.m_fX, x);
		EXPECT_FLOAT_EQ(v.m_fY, y);
		EXPECT_FLOAT_EQ(v.m_fZ, z);
	}

	// A float field: the value when present, else the default.
	template <float oCArena::*M>
	oSFormRow oFloat(unsigned first, char const* text, float value, float fallback)
	{
		// The lambda outlives this call inside the row, so it captures by copy. Only the pointer
		// of text is copied, which therefore has to be a string literal. The text and value must
		// spell the same number, and value must differ from fallback or the check could not tell a
		// loaded field from an untouched one.
		return {first, c_uFormAll, {oFormF(text)}, [=](oCArena const& c, bool present) { EXPECT_FLOAT_EQ(c.*M, present ? value : fallback) << text; }};
	}
	template <bool oCArena::*M>
	oSFormRow oBool(unsigned first, bool value, bool fallback)
	{
		// The stored text is derived from value, so the two cannot disagree. Value has to be the
		// opposite of fallback for the check to prove that the field was read.
		return {first, c_uFormAll, {oFormB(value ? "1" : "0")}, [=](oCArena const& c, bool present) { EXPECT_EQ(c.*M, present ? value : fallback); }};
	}

	// The argument changes just the stored bool of minor 12's row. That row has no check of its
	// own, as its effect shows in the rail mode compared by the test.
	std::vector<oSFormRow> oFormRows(bool droppedRailBool)
	{
		// The order here is the order in the file, since oArenaFile appends the rows as they come.
		// A new row goes where the form stores it, not where its minor would sort. Rows stored
		// from minor 0 and never dropped are present in all cases, so their checks need no
		// default.
		return {
			oFloat<&oCArena::m_fReservedA>(0, "1.5", 1.5f, 1.f),
			oFloat<&oCArena::m_fMaxTargetSpeed>(0, "6.5", 6.5f, 5.f),
			oFloat<&oCArena::m_fReservedB>(0, "0.25", 0.25f, 0.5f),
			{0, c_uFormAll, {oFormF("2"), oFormF("3")}, [](oCArena const& c, bool) { oExpectFormV2(c.m_v2ReservedC, 2.f, 3.f); }},
			{0, c_uFormAll, {oFormF("4"), oFormF("5")}, [](oCArena const& c, bool) { oExpectFormV2(c.m_v2ReservedD, 4.f, 5.f); }},
			{0, c_uFormAll, {oFormF("0.5"), oFormF("2")}, [](oCArena const& c, bool) { EXPECT_FLOAT_EQ(c.m_oReservedInterval.m_fMax, 2.f); }},
			{0, c_uFormAll, {oFormF("1"), oFormF("2"), oFormF("3")}, [](oCArena const& c, bool) { oExpectFormV3(c.m_v3ReservedE, 1.f, 2.f, 3.f); }},
			oFloat<&oCArena::m_fReservedF>(0, "7", 7.f, 1.f),
			oFloat<&oCArena::m_fReservedG>(0, "8", 8.f, 1.f),
			{0, c_uFormAll, {oFormF("12"), oFormF("30")}, [](oCArena const& c, bool) {
				 // The minimum is used twice: files below minor 18 have no nominal distance and
				 // take this 12, which is the fallback in the m_fNominalDist row. Change both
				 // together.
				 EXPECT_FLOAT_EQ(c.m_oDistInterval.m_fMin, 12.f);
				 EXPECT_FLOAT_EQ(c.m_oDistInterval.m_fMax, 30.f);
			 }},
			{0, 0, {oFormF("99")}, nullptr}, // minor 0's float, dropped
			oFloat<&oCArena::m_fPitch>(0, "0.3", 0.3f, 0.1f),
			oFloat<&oCArena::m_fFov>(0, "1.1", 1.1f, 1.2217305f),
			oFloat<&oCArena::m_fYaw>(0, "3.1", 3.1f, 0.7853982f),
			oFloat<&oCArena::m_fReservedH>(0, "9", 9.f, 0.f),
			oFloat<&oCArena::m_fNear>(0, "0.5", 0.5f, 1.f),
			oFloat<&oCArena::m_fFar>(0, "250", 250.f, 100.f),
			{0, c_uFormAll, {{'u', "", "1"}, oFormF("4"), oFormF("5"), oFormF("6")}, [](oCArena const& c, bool) {
				 // A failed ASSERT leaves this lambda and not the test, so the index below is
				 // never used on an empty array, while the other rows are still checked and the
				 // records still deleted.
				 ASSERT_EQ(c.m_av3ReservedPoints.GetLength(), 1u);
				 oExpectFormV3(c.m_av3ReservedPoints[0], 4.f, 5.f, 6.f);
			 }},
			{0, c_uFormAll, {{'u', "", "2"}, oFormF("0.5"), oFormF("0.75")}, [](oCArena const& c, bool) {
				 ASSERT_EQ(c.m_afReservedValues.GetLength(), 2u);
				 EXPECT_FLOAT_EQ(c.m_afReservedValues[1], 0.75f);
			 }},
			oBool<&oCArena::m_bReservedI>(2, true, false),
			{4, c_uFormAll, {oFormF("0.5"), oFormF("1"), oFormF("0")}, [](oCArena const& c, bool p) { oExpectFormV3(c.m_v3TargetOffset, p ? 0.5f : 0.f, p ? 1.f : 0.f, 0.f); }},
			{4, c_uFormAll, {oFormF("1"), oFormF("0.5"), oFormF("2")}, [](oCArena const& c, bool p) { oExpectFormV3(c.m_v3CamOffset, p ? 1.f : 0.f, p ? 0.5f : 0.f, p ? 2.f : 0.f); }},
			oFloat<&oCArena::m_fZoomInSpeed>(5, "3", 3.f, 4.f),
			oFloat<&oCArena::m_fZoomOutSpeed>(5, "2", 2.f, 4.f),
			{6, c_uFormAll, {{'i', "", "2"}, {'s', "", "Rail"}}, [](oCArena const& c, bool p) {
				 EXPECT_EQ(oTestStr(c.m_oRail.GetTargetName()), p ? "Rail" : "") << "the default context: no prefix";
			 }},
			// Absent before minor 7: true.
			{7, c_uFormAll, {oFormB("0")}, [](oCArena const& c, bool p) { EXPECT_EQ(c.m_bReservedJ, !p); }},
			oBool<&oCArena::m_bMoveLookAtWithRail>(8, false, true),
			{9, 10, {{'i', "", "2"}, {'s', "", "C1"}, {'i', "", "2"}, {'s', "", "C2"}, {'i', "", "2"}, {'s', "", "C3"}, {'i', "", "2"}, {'s', "", "C4"}}, nullptr},
			{10, 10, {{'i', "", "2"}, {'s', "", "L1"}, {'i', "", "2"}, {'s', "", "L2"}, {'i', "", "2"}, {'s', "", "L3"}, {'i', "", "2"}, {'s', "", "L4"}}, nullptr},
			oBool<&oCArena::m_bUseLimits>(11, false, true),
			{12, 12, {oFormB(droppedRailBool ? "1" : "0")}, nullptr}, // the old rail mode, converted below
			oFloat<&oCArena::m_fRailOffset>(12, "1.5", 1.5f, 0.f),
			oBool<&oCArena::m_bRailUseControlLine>(13, false, true),
			oFloat<&oCArena::m_fRailProjectionAngle>(13, "0.7", 0.7f, 0.f),
			{13, c_uFormAll, {{'u', "", "2"}}, nullptr}, // the rail mode: checked with the conversions
			oBool<&oCArena::m_bRailSmooth>(13, true, false),
			oFloat<&oCArena::m_fRailMaxSpeed>(13, "9", 9.f, 6.f),
			oBool<&oCArena::m_bRailNoMoveZone>(14, true, false),
			oFloat<&oCArena::m_fRailNoMoveZoneHalfX>(14, "2.5", 2.5f, 4.f),
			oFloat<&oCArena::m_fRailNoMoveZoneHalfZ>(14, "3.5", 3.5f, 4.f),
			oFloat<&oCArena::m_fRoll>(15, "0.2", 0.2f, 0.f),
			oBool<&oCArena::m_bReservedK>(16, false, true),
			oFloat<&oCArena::m_fSpringStiffness>(16, "50", 50.f, 70.f),
			oBool<&oCArena::m_bNoMoveZone>(16, true, false),
			oFloat<&oCArena::m_fNoMoveZoneHalfXZ>(16, "0.4", 0.4f, 0.2f),
			oFloat<&oCArena::m_fNoMoveZoneBelow>(16, "0.6", 0.6f, 0.5f),
			oFloat<&oCArena::m_fNoMoveZoneAbove>(16, "0.1", 0.1f, 0.f),
			oFloat<&oCArena::m_fLimitedMaxTargetSpeed>(17, "3.5", 3.5f, 4.45f),
			// Older files take the distance interval's minimum.
			oFloat<&oCArena::m_fNominalDist>(18, "14", 14.f, 12.f),
			{19, c_uFormAll, {oFormF("2"), oFormF("80")}, [](oCArena const& c, bool p) { oExpectFormV2(c.m_v2NearFar, p ? 2.f : 1.f, p ? 80.f : 100.f); }},
			{19, c_uFormAll, {oFormF("40"), oFormF("30")}, [](oCArena const& c, bool p) { oExpectFormV2(c.m_v2Extent, p ? 40.f : 50.f, p ? 30.f : 50.f); }},
			oBool<&oCArena::m_bForceExtentValues>(19, true, false),
			oFloat<&oCArena::m_fFarSectorizationActivatorsDistance>(20, "35", 35.f, 0.f),
			oBool<&oCArena::m_bFarSectorizationActivators>(20, true, false),
			{21, c_uFormAll, {oFormF("1.5"), oFormF("-2")}, [](oCArena const& c, bool p) { oExpectFormV2(c.m_v2PosOffset, p ? 1.5f : 0.f, p ? -2.f : 0.f); }},
			oBool<&oCArena::m_bForcePosOffset>(21, true, false),
		};
	}

	// The game object's and the basic camera's parts as the text saver writes
	// them: a visible object named "Arena" at (1, 2, 3).
	std::vector<oSItem> oFormHead()
	{
		// These items come before the camera's own rows and nearly all are nameless, so their
		// order and number matter: one too many or too few would shift what is read after them.
		std::vector<oSItem> items = {oFormB("0"), {'s', "", "Arena"}, {'s', "", ""}, oFormB("0"), oFormB("1"), oFormB("1"), oFormB("1"), {'u', "FlagsMgrVersion", "0"},
			{'u', "Flags", "0"}, oFormB("0"), {'s', "", ""}, {'s', "", ""}};
		for (int k = 0; k < 6; ++k)
			items.push_back(oFormF("1"));
		items.push_back(oFormB("0"));
		items.push_back(oFormB("0"));
		// The first three values are the position (1, 2, 3). The test reads back its Z of 3 to
		// show that this part landed in the right fields.
		for (char const* v : {"1", "2", "3", "0", "0", "0", "1"})
			items.push_back(oFormF(v));
		return items;
	}

	oSLegacyFile oArenaFile(unsigned minor, bool droppedRailBool)
	{
		oSLegacyFile file;
		// The last number of an entry is the id of its parent class: 278945440 names 279023367,
		// which names 278954308, then 6034, and so on to the base. The third is the class's minor,
		// and the arena camera's is the one that varies between cases.
		file.m_aoClasses = {{"oIGameObject", 6033, 0, 45427}, {"oCGameObject", 6034, 12, 6033}, {"oIGameComposite", 45427, 0, 45428},
			{"oIGameAtom", 45428, 1, 836570}, {"oISynchronizable", 836570, 1, 1941868}, c_oSerializable,
			{"oICameraInterfaceGo", 278954308, 0, 6034}, {"oCBasicCameraGo", 279023367, 0, 278954308},
			{"oCK7CameraArenaGo", 278945440, minor, 279023367}};
		file.m_aoItems = oFormHead();
		// Minor 9 gets the {9, 10} row but not the {10, 10} one, minor 10 gets both, and minor 11
		// neither.
		for (oSFormRow const& row : oFormRows(droppedRailBool))
			if (minor >= row.m_uFirst && minor <= row.m_uLast)
				file.m_aoItems.insert(file.m_aoItems.end(), row.m_aoItems.begin(), row.m_aoItems.end());
		return file;
	}
} // namespace

TEST(K7ArenaCameraForms, EveryMinorLoadsItsRowsAndTheConversionsOfOlderFiles)
{
	struct oSFormCase
	{
		unsigned m_uMinor;
		bool m_bDroppedRailBool; // minor 12's stored rail mode
		// The expected mode after loading: 0 below minor 12, the converted bool at minor 12 (true
		// gives 1, false 0), and the stored 2 from minor 13.
		unsigned m_uRailMode;
		char const* m_szWhy;
	} const cases[] = {
		{0, false, 0, "the first form, with its dropped float"},
		{6, false, 0, "the rail comes; the reserved bool is true"},
		{9, false, 0, "four dropped curves"},
		{10, false, 0, "four dropped curves and four dropped limits"},
		{11, false, 0, "use limits; the rail mode 0"},
		{12, true, 1, "the dropped bool true gives rail mode 1"},
		{12, false, 0, "the dropped bool false gives rail mode 0"},
		{13, false, 2, "the stored rail mode"},
		{17, false, 2, "the distance from the interval's minimum"},
		{18, false, 2, "the stored distance"},
		{21, false, 2, "all 56 rows"},
	};
	for (oSFormCase const& c : cases)
	{
		SCOPED_TRACE("minor " + std::to_string(c.m_uMinor) + ": " + c.m_szWhy);
		// Fresh records for each case, so that a value loaded by an earlier case cannot pass for a
		// default in this one.
		auto& text = oTestNewRecord<oCArena>();
		auto& binary = oTestNewRecord<oCArena>();
		oExpectBothFormats(oArenaFile(c.m_uMinor, c.m_bDroppedRailBool), text, binary);
		for (oCArena const* loaded : {&text, &binary})
		{
			// Rows the file lacks are checked too, with present false. At minor 6 the zoom-in
			// speed, stored since 5, must be 3, while m_bReservedJ, stored from 7, must be true.
			for (oSFormRow const& row : oFormRows(c.m_bDroppedRailBool))
				if (row.m_fnCheck)
					row.m_fnCheck(*loaded, c.m_uMinor >= row.m_uFirst && c.m_uMinor <= row.m_uLast);
			// Compared outside the table because the expected mode depends on the case and not
			// just on whether a row is present.
			EXPECT_EQ(loaded->m_eRailMode, c.m_uRailMode);
			EXPECT_FLOAT_EQ(loaded->GetInitialPos().m_fZ, 3.f) << "the basic camera's part";
		}
		oDelete(&text);
		oDelete(&binary);
	}
}

TEST(K7ArenaCameraForms, ANewCameraLooksAtItsPositionFromItsYawAndPitch)
{
	oCArena camera;
	// Yaw and pitch are set before SetInitialPos, and the call is repeated after the pitch changes
	// below, because writing a plain float field runs no code that could update the rotation.
	camera.m_fYaw = 0.f;
	camera.m_fPitch = 0.f;
	camera.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	// From (1, 0, 20) towards (1, 0, 0): looking along −Z.
	oCVec3 const at = camera.GetInitialRot().ComputeAt();
	// Z alone is enough: a unit direction with Z at −1 has no room left for X or Y.
	EXPECT_NEAR(at.m_fZ, -1.f, 1e-5f);
	camera.m_fPitch = 1.5707964f; // straight above: no heading, the identity
	camera.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	// For a unit quaternion, W at 1 means the other three parts are zero, so this one value proves
	// the identity.
	EXPECT_NEAR(camera.GetInitialRot().m_fW, 1.f, 1e-6f);
}
