// The old arena camera and its lurk area: their stored forms typed from the
// field tables through both object formats, the weighted midpoint, the area
// test, the distance over the heroes' spread, the absorber, the clamps and
// the teleport flag, in a game scene with registered heroes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "K7CameraLevelFixture.h"
#include "../LegacyForms.h"
#include "Basis/oGameReport.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Support/SceneRunner.h"
#include "Tarn/Cameras/oK7Cameras.h"

using namespace oLegacyForms;

namespace
{
	oSItem oOldF(char const* v) { return {'f', "", v}; }
	oSItem oOldB(char const* v) { return {'b', "", v}; }

	// The game-object part and a placed object's: a visible object at
	// (1, 2, 3), no turn.
	std::vector<oSItem> oOldHead(char const* name)
	{
		// The items stand in stored order, so one added or left out here shifts those after it.
		std::vector<oSItem> items = {oOldB("0"), {'s', "", name}, {'s', "", ""}, oOldB("0"), oOldB("1"), oOldB("1"), oOldB("1"),
			{'u', "FlagsMgrVersion", "0"}, {'u', "Flags", "0"}, oOldB("0"), {'s', "", ""}, {'s', "", ""}};
		for (int k = 0; k < 6; ++k)
			items.push_back(oOldF("1"));
		items.push_back(oOldB("0"));
		items.push_back(oOldB("0"));
		// The position (1, 2, 3), then the quaternion (0, 0, 0, 1), which is no turn. The tests
		// expect z = 3 back and the lurk rectangle moved by 1 in x and 3 in z.
		for (char const* v : {"1", "2", "3", "0", "0", "0", "1"})
			items.push_back(oOldF(v));
		return items;
	}

	std::vector<oSClass> oPlacedClasses(bool dynamic)
	{
		// The entries typed here give a name, an id, a minor version and the id of the base:
		// oCPosRotGo ends in 6034, the id of oCGameObject.
		std::vector<oSClass> classes = {{"oIGameObject", 6033, 0, 45427}, {"oCGameObject", 6034, 12, 6033}, {"oIGameComposite", 45427, 0, 45428},
			{"oIGameAtom", 45428, 1, 836570}, {"oISynchronizable", 836570, 1, 1941868}, c_oSerializable, {"oCPosRotGo", 5488622, 1, 6034}};
		// The arena camera has this class between itself and oCPosRotGo; the lurk area derives
		// from oCPosRotGo directly.
		if (dynamic)
			classes.push_back({"oCDynPosRotGo", 120071811, 0, 5488622});
		return classes;
	}

	// One row of the old arena camera's table: the minors holding it and
	// its stored items.
	struct oSOldRow
	{
		// Both ends are included: a row of 0 to 6 is in minor 6 and not in minor 7.
		unsigned m_uFirst, m_uLast;
		std::vector<oSItem> m_aoItems;
	};

	std::vector<oSOldRow> oOldArenaRows()
	{
		// Above the minors tested here, so a row with this end is never cut off.
		constexpr unsigned all = 1000;
		// Four groups of three items, which a read of minor 7 or below has to step over to reach
		// the heroes' weight.
		std::vector<oSItem> dropped;
		for (char const* name : {"G1", "G2", "G3", "G4"})
		{
			dropped.push_back({'i', "", "2"});
			dropped.push_back({'s', "", name});
			dropped.push_back(oOldF("3"));
		}
		// The rows follow the order in the file, not the minor they came with. The dropped floats
		// hold 99, 98 and 97, which no field is expected to have: a read that failed to skip the
		// 99 would show it as the top target speed instead of 7.
		return {
			{0, all, {oOldB("1")}},                                                                                    // enabled
			{5, all, {oOldF("2.5")}},                                                                                  // target gain
			{0, 6, {oOldF("99")}},                                                                                     // dropped
			{0, all, {oOldF("7")}},                                                                                    // top target speed
			{7, all, {oOldF("0.25")}},                                                                                 // absorber's least factor
			{0, 6, {oOldF("98")}},                                                                                     // dropped
			{1, all, {oOldF("40"), oOldF("30")}},                                                                      // area size
			{6, all, {oOldF("0.5"), oOldF("0.75")}},                                                                   // absorber ratios
			{11, all, {oOldF("2"), oOldF("12")}},                                                                      // spread interval
			{2, all, {oOldF("4"), oOldF("5"), oOldF("6")}},                                                            // extra point
			{3, all, {oOldF("2")}},                                                                                    // its weight
			{0, 7, dropped},                                                                                           // four weighted objects
			{0, all, {oOldF("3")}},                                                                                    // heroes' weight
			{0, 10, {oOldF("97")}},                                                                                    // dropped
			{11, all, {oOldF("15"), oOldF("25")}},                                                                     // distance interval
			{0, all, {oOldF("0.5"), oOldF("0.3"), oOldF("60"), oOldF("1.5"), oOldF("2"), oOldF("0.5"), oOldF("300")}}, // blend .. far
			{10, all, {{'u', "", "2"}, oOldF("1"), oOldF("0"), oOldF("0"), oOldF("0"), oOldF("0"), oOldF("1")}},       // points
			{10, all, {{'u', "", "1"}, oOldF("4")}},                                                                   // their weights (one: shorter)
			{12, all, {oOldB("1")}},                                                                                   // use the extra point
		};
	}

	oSLegacyFile oOldArenaFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = oPlacedClasses(true);
		file.m_aoClasses.push_back({"oCK7ArenaCameraGo", 271760310, minor, 120071811});
		file.m_aoItems = oOldHead("OldArena");
		// Minor 6, for example, takes the gain, the 99, the 98 and the absorber ratios, and leaves
		// out the absorber's least factor (from 7) and the intervals (from 11).
		for (oSOldRow const& row : oOldArenaRows())
			if (minor >= row.m_uFirst && minor <= row.m_uLast)
				file.m_aoItems.insert(file.m_aoItems.end(), row.m_aoItems.begin(), row.m_aoItems.end());
		return file;
	}

	oSLegacyFile oLurkFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = oPlacedClasses(false);
		file.m_aoClasses.push_back({"oCK7LurkArenaCameraGo", 277891263, minor, 5488622});
		file.m_aoItems = oOldHead("Lurk");
		for (char const* v : {"4", "5", "6", "12"})
			file.m_aoItems.push_back(oOldF(v));
		// The camera reference is stored as a number and a name; the test expects the name back
		// from GetTargetName.
		file.m_aoItems.push_back({'i', "", "2"});
		file.m_aoItems.push_back({'s', "", "OldArena"});
		// Minor 1 adds the trigger area and minor 2 three more floats behind it, the last two
		// being the top speed and the gain, so these two blocks must keep their order.
		if (minor >= 1)
			for (char const* v : {"-2", "-3", "2", "3"})
				file.m_aoItems.push_back(oOldF(v));
		if (minor >= 2)
			for (char const* v : {"0.5", "6", "2"})
				file.m_aoItems.push_back(oOldF(v));
		return file;
	}
} // namespace

TEST(K7OldArenaCamera, StoredFormsOfEveryMinorThatChangesThem)
{
	struct oSCase
	{
		unsigned m_uMinor;
		char const* m_szWhy;
	} const cases[] = {
		{0, "the first form: the dropped floats and weighted objects, no gain, area or intervals"},
		{5, "the gain comes"},
		{6, "the absorber ratios; the last with the two dropped floats"},
		{7, "the absorber's least factor; the last with the weighted objects"},
		{10, "the points and their weights; the last with the dropped float"},
		{11, "the spread and distance intervals"},
		{12, "all rows: use the extra point"},
	};
	// Rows that begin at minor 1, 2 or 3 are absent from the minor 0 case and present from the
	// minor 5 case on.
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE("minor " + std::to_string(c.m_uMinor) + ": " + c.m_szWhy);
		// New objects for each minor: a field the file lacks must show its default, not a value
		// left by an earlier read. Both are deleted at the end of the pass.
		auto& text = oTestNewRecord<oCK7ArenaCameraGo>();
		auto& binary = oTestNewRecord<oCK7ArenaCameraGo>();
		oExpectBothFormats(oOldArenaFile(c.m_uMinor), text, binary);
		for (oCK7ArenaCameraGo const* a : {&text, &binary})
		{
			unsigned const m = c.m_uMinor;
			EXPECT_TRUE(a->m_bEnabled);
			// Each choice on the minor pairs the stored value with the default that remains when
			// the file is too old to hold it: here 2.5 from minor 5 and 1 before.
			EXPECT_FLOAT_EQ(a->m_fTargetGain, m >= 5 ? 2.5f : 1.f);
			EXPECT_FLOAT_EQ(a->m_fTargetMaxSpeed, 7.f);
			EXPECT_FLOAT_EQ(a->m_fAbsorberMinCoeff, m >= 7 ? 0.25f : 0.5f);
			EXPECT_FLOAT_EQ(a->m_v2AreaSize.m_fY, m >= 1 ? 30.f : 1.f);
			EXPECT_FLOAT_EQ(a->m_v2AbsorberRatio.m_fY, m >= 6 ? 0.75f : 1.f);
			EXPECT_FLOAT_EQ(a->m_oSpreadInterval.m_fMax, m >= 11 ? 12.f : 1.f);
			EXPECT_FLOAT_EQ(a->m_v3ExtraPoint.m_fZ, m >= 2 ? 6.f : 0.f);
			EXPECT_FLOAT_EQ(a->m_fExtraPointWeight, m >= 3 ? 2.f : 1.f);
			EXPECT_FLOAT_EQ(a->m_fHeroesWeight, 3.f) << "after the dropped objects";
			EXPECT_FLOAT_EQ(a->m_oDistanceInterval.m_fMin, m >= 11 ? 15.f : 20.f);
			EXPECT_FLOAT_EQ(a->m_fBlendDuration, 0.5f);
			EXPECT_FLOAT_EQ(a->m_fFov, 60.f);
			EXPECT_FLOAT_EQ(a->m_fFar, 300.f);
			// Points and weights are stored with a count each, and the read keeps the unequal
			// lengths of 2 and 1.
			EXPECT_EQ(a->m_aPoints.GetLength(), m >= 10 ? 2u : 0u);
			EXPECT_EQ(a->m_aPointWeights.GetLength(), m >= 10 ? 1u : 0u);
			EXPECT_EQ(a->m_bUseExtraPoint, m >= 12);
			EXPECT_FLOAT_EQ(a->GetPos().m_fZ, 3.f) << "the placed object's part; current follows initial";
		}
		oDelete(&text);
		oDelete(&binary);
	}
}

TEST(K7OldArenaCamera, LurkAreaStoredFormsAndItsWorldRectangle)
{
	for (unsigned minor : {0u, 1u, 2u})
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7LurkArenaCameraGo>();
		auto& binary = oTestNewRecord<oCK7LurkArenaCameraGo>();
		oExpectBothFormats(oLurkFile(minor), text, binary);
		for (oCK7LurkArenaCameraGo const* l : {&text, &binary})
		{
			EXPECT_FLOAT_EQ(l->m_v3LurkPoint.m_fY, 5.f);
			EXPECT_FLOAT_EQ(l->m_fLurkDistance, 12.f);
			EXPECT_EQ(oTestStr(l->m_oArenaCamera.GetTargetName()), "OldArena");
			EXPECT_FLOAT_EQ(l->m_oTriggerArea.m_v2Max.m_fY, minor >= 1 ? 3.f : 0.f);
			EXPECT_FLOAT_EQ(l->m_fLurkMaxSpeed, minor >= 2 ? 6.f : 0.f);
			EXPECT_FLOAT_EQ(l->m_fLurkGain, minor >= 2 ? 2.f : 0.f);
			// At (1, 2, 3): the read leaves the world rectangle moved there.
			EXPECT_FLOAT_EQ(l->GetWorldTriggerArea().m_v2Min.m_fX, minor >= 1 ? -1.f : 1.f);
			// The rectangle's y runs on world Z: 3 + 3 = 6. In minor 0 the local rectangle is
			// zero, so the edges checked fall on the object's own x and z, 1 and 3.
			EXPECT_FLOAT_EQ(l->GetWorldTriggerArea().m_v2Max.m_fY, minor >= 1 ? 6.f : 3.f);
		}
		oDelete(&text);
		oDelete(&binary);
	}

	oCK7LurkArenaCameraGo area;
	area.m_oTriggerArea = oCBox2{oCVec2(-2.f, -3.f), oCVec2(2.f, 3.f)};
	area.SetInitialPos(oCVec3(10.f, 5.f, 20.f));
	// The edges are 10 ± 2 and 20 ± 3. Exact comparison works because these whole numbers have
	// exact float values.
	EXPECT_EQ(area.GetWorldTriggerArea(), (oCBox2{oCVec2(8.f, 17.f), oCVec2(12.f, 23.f)})) << "x on world X, y on world Z";
	oCOBox3 box;
	area.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Min, oCVec3(8.f, 5.f, 17.f)) << "flat, at the object's height";
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(12.f, 5.f, 23.f));
}

TEST(K7OldArenaCamera, AbsorberFactorStaysWithinZeroAndOne)
{
	oCK7ArenaCameraGo camera;
	struct oSCase
	{
		// The rows fit c − (1 − c) · depth / zone, kept within 0 and 1. With c = 0.75 at depth 4
		// of 4 that is 0.75 − 0.25 = 0.5; with c = 0.5 at depth 12 it is 0.5 − 1.5 = −1, raised to
		// 0. A zone of 0 has to be caught before the division and gives 1.
		float m_fLeast, m_fZone, m_fDepth, m_fExpected;
		char const* m_szWhy;
	} const cases[] = {
		{0.5f, 4.f, 0.f, 0.5f, "the least factor at the band's inner edge"},
		{0.75f, 4.f, 4.f, 0.5f, "2c - 1 at the area's edge"},
		{0.25f, 4.f, 4.f, 0.f, "2c - 1 is below 0 for c under one half: kept at 0, the target is not turned back"},
		{0.5f, 4.f, 12.f, 0.f, "beyond the area's edge: 0, not negative"},
		{1.5f, 4.f, 0.f, 1.f, "a least factor above 1 speeds nothing up"},
		{0.5f, 0.f, 1.f, 1.f, "a band of no width damps nothing (no division by 0)"},
	};
	for (oSCase const& c : cases)
	{
		camera.m_fAbsorberMinCoeff = c.m_fLeast;
		EXPECT_FLOAT_EQ(camera.ComputeAbsorberCoeff(c.m_fZone, c.m_fDepth), c.m_fExpected) << c.m_szWhy;
	}
}

TEST(K7OldArenaCamera, ClampKeepsTheCameraOverTheAreaAndAZeroOffsetMovesNoTarget)
{
	oCK7ArenaCameraGo camera;
	camera.SetInitialPos(oCVec3(0.f, 0.f, 0.f));
	camera.m_fPitch = 0.f;
	// Set by hand, as the test does not call ComputeCurNominalDist. With the pitch at 0 the whole
	// 10 is horizontal distance.
	camera.m_fCurNominalDist = 10.f;
	camera.m_v3Target = oCVec3(50.f, 3.f, 0.f);
	oCVec3 const half(5.f, 0.f, 5.f);
	oCVec3 eye(60.f, 7.f, -20.f);
	// A camera at the target's x + 10 is over −5 to 5 only while the target is between −5 − 10 =
	// −15 and 5 − 10 = −5. The target at 50 therefore goes to the nearer end, −5.
	camera.ClampCamera(eye, half, oCVec3(10.f, 0.f, 0.f));
	EXPECT_EQ(eye, oCVec3(5.f, 7.f, -5.f)) << "X and Z over the area, Y free";
	// The camera 10 m along +X of its target: the target's range is moved back to x in [-15, -5].
	EXPECT_FLOAT_EQ(camera.m_v3Target.m_fX, -5.f);
	EXPECT_FLOAT_EQ(camera.m_v3Target.m_fY, 3.f);

	// Put back, because the first clamp moved it.
	camera.m_v3Target = oCVec3(50.f, 3.f, 0.f);
	oCVec3 above(0.f, 10.f, 0.f);
	camera.ClampCamera(above, half, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(camera.m_v3Target, oCVec3(50.f, 3.f, 0.f)) << "no direction: the target stays, nothing is divided by 0";
}

namespace
{
	class K7OldArenaCameraScene : public K7CameraLevelFixture
	{
	protected:
		void SetUp() override
		{
			// The base prepares the scene first. The camera joins the level here, before a test
			// calls Start, which adds the level to the scene and starts the game; a test can still
			// set the camera's fields in between.
			K7CameraLevelFixture::SetUp();
			m_pCamera = oTestAddNamedGo<oCK7ArenaCameraGo>(m_oLevel, "OldArena");
			m_pCamera->m_bEnabled = true;
			m_pCamera->m_v2AreaSize = oCVec2(100.f, 100.f);
		}
		oCVec3 Mid(bool heroesOnly)
		{
			// Filled with −1 so that an output left untouched can be told from the origin, which
			// is a real result in one of the cases.
			oCVec3 mid(-1.f, -1.f, -1.f);
			m_pCamera->ComputeMidPoint(mid, heroesOnly);
			return mid;
		}

		oCK7ArenaCameraGo* m_pCamera = nullptr;
	};
} // namespace

TEST_F(K7OldArenaCameraScene, MidpointWeights)
{
	// Start takes the first pad from hero 2, so in solo play only hero 1 at x = 2 counts.
	Start(2, oCVec3(2.f, 0.f, 0.f), oCVec3(6.f, 0.f, 0.f));
	struct oSCase
	{
		float m_fHeroes;
		bool m_bCoOp;
		float m_fPointWeight;
		oCVec3 m_v3Expected;
		char const* m_szWhy;
	} const cases[] = {
		{1.f, false, 0.f, oCVec3(2.f, 0.f, 0.f), "solo: the first pad's hero; a point of weight 0 adds nothing"},
		{1.f, true, 0.f, oCVec3(4.f, 0.f, 0.f), "two players: both heroes"},
		{0.5f, true, 0.f, oCVec3(0.f, 0.f, 0.f), "a heroes' weight of 0.5 does not count: nothing, the origin"},
		{1.f, false, 3.f, oCVec3(8.f, 0.f, 0.f), "the point (10, 0, 0) of weight 3 with the hero of weight 1"},
		{1.f, false, 0.5f, oCVec3(2.f, 0.f, 0.f), "a point weight of 0.5 leaves the point out"},
	};
	// The result is a weighted mean: (1 · 2 + 3 · 10) / 4 = 8 with the point of weight 3, and (2 +
	// 6) / 2 = 4 with two heroes. When nothing counts the weights add up to 0, and the origin is
	// expected rather than a division by 0.
	for (oSCase const& c : cases)
	{
		CoOp(c.m_bCoOp);
		m_pCamera->m_fHeroesWeight = c.m_fHeroes;
		// Emptied first, since AddCopy appends and the points of earlier rows would stay.
		m_pCamera->m_aPoints.SetLength(0);
		m_pCamera->m_aPoints.AddCopy(oCVec3(10.f, 0.f, 0.f));
		m_pCamera->m_aPointWeights.SetLength(0);
		m_pCamera->m_aPointWeights.AddCopy(c.m_fPointWeight);
		EXPECT_EQ(Mid(false), c.m_v3Expected) << c.m_szWhy;
	}
	CoOp(false);
	m_pCamera->m_fHeroesWeight = 1.f;
	// The loop leaves one point, with a weight of 0.5. This second point has no weight at all, so
	// neither counts and the hero's place remains.
	m_pCamera->m_aPoints.AddCopy(oCVec3(100.f, 0.f, 0.f));
	EXPECT_EQ(Mid(false), oCVec3(2.f, 0.f, 0.f)) << "weights shorter than the points: the points past them are left out";
	EXPECT_EQ(Mid(true), oCVec3(2.f, 0.f, 0.f)) << "heroes only";

	// Hero 2 lost the first pad in Start, so now neither hero has it. This comes last, as the
	// checks above need hero 1 on it.
	m_oHero1.m_pController->m_bHasFirstPad = false;
	EXPECT_EQ(Mid(false), oCVec3(-1.f, -1.f, -1.f)) << "no hero on the first pad: the output is left as it was";
}

TEST_F(K7OldArenaCameraScene, DistanceOverTheHeroesSpread)
{
	Start(2, oCVec3(0.f, 0.f, 10.f), oCVec3(0.f, 0.f, -4.f));
	struct oSCase
	{
		oCFloatInterval m_oDistance, m_oSpread;
		bool m_bCoOp;
		float m_fExpected;
		char const* m_szWhy;
	} const cases[] = {
		{{20.f, 20.f}, {0.f, 20.f}, true, 20.f, "one distance whatever the spread"},
		{{10.f, 30.f}, {0.f, 20.f}, true, 20.f, "the farther hero 10 m from the goal: halfway"},
		{{10.f, 30.f}, {0.f, 20.f}, false, 10.f, "one player: the least distance"},
		{{10.f, 30.f}, {0.f, 5.f}, true, 30.f, "beyond the spread: the largest"},
	};
	for (oSCase const& c : cases)
	{
		CoOp(c.m_bCoOp);
		// The spread is measured from this goal: the heroes are 10 and 4 away and the farther one
		// counts. In a spread of 0 to 20 that is one half, so 10 + 0.5 · (30 − 10) = 20. In a
		// spread of 0 to 5 the fraction is held at 1, giving 30.
		m_pCamera->m_v3Goal = oCVec3(0.f, 0.f, 0.f);
		m_pCamera->m_oDistanceInterval = c.m_oDistance;
		m_pCamera->m_oSpreadInterval = c.m_oSpread;
		m_pCamera->ComputeCurNominalDist();
		EXPECT_FLOAT_EQ(m_pCamera->m_fCurNominalDist, c.m_fExpected) << c.m_szWhy;
	}
	m_pCamera->m_oDistanceInterval = oCFloatInterval(10.f, 30.f);
	m_pCamera->m_oSpreadInterval = oCFloatInterval(5.f, 5.f);
	CoOp(true);
	// The value 17 is none of the results above, so a recomputed distance would show. An interval
	// of 5 to 5 leaves a width of 0 to divide by.
	m_pCamera->m_fCurNominalDist = 17.f;
	m_pCamera->ComputeCurNominalDist();
	EXPECT_FLOAT_EQ(m_pCamera->m_fCurNominalDist, 17.f) << "a spread of no width keeps the distance";
}

TEST_F(K7OldArenaCameraScene, BlendsInOverTheAreaOutAboveItAndJumpsOnATeleport)
{
	m_pCamera->m_fTargetGain = 1.f;
	m_pCamera->m_fTargetMaxSpeed = 1.f;
	Start(1, oCVec3(0.f, 0.f, 0.f));
	oCCameraModifier& root = m_oScene.GetCameraContext()->GrabRootModifier();
	Frame();
	EXPECT_TRUE(root.HasModifier(m_pCamera->GetPositionModifier()));
	EXPECT_TRUE(root.HasModifier(m_pCamera->GetNearFarModifier()));
	EXPECT_TRUE(m_pCamera->GetPositionModifier().m_bActive) << "the midpoint over the area";

	m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 150.f, 0.f));
	Frame();
	EXPECT_FALSE(m_pCamera->GetPositionModifier().m_bActive) << "y 150: outside the band [-100, 100], it blends out";
	// At 1/60 s a frame this is 2 s, enough for the blend to end.
	for (int i = 0; i < 120; ++i)
		Frame();
	EXPECT_TRUE(root.HasModifier(m_pCamera->GetPositionModifier())) << "blended out, it stays to blend in again";

	// Back over the area, 30 m away: the target moves at its top speed...
	m_oHero1.m_pEntity->SetPosition(oCVec3(30.f, 0.f, 0.f));
	// Put at the origin so the step is measured from a known place: a top speed of 1 for 1/60 s
	// covers about 0.0167 of the 30 m.
	m_pCamera->m_v3Target = oCVec3(0.f, 0.f, 0.f);
	Frame();
	EXPECT_TRUE(m_pCamera->GetPositionModifier().m_bActive);
	EXPECT_NEAR(m_pCamera->m_v3Target.m_fX, 1.f / 60.f, 1e-4f);
	// ...and jumps to the goal when the heroes were moved abruptly.
	m_oScene.SetTeleportCameraFlag(true);
	// At top speed this frame would bring the target only to about 0.033. The jump uses the flag
	// up.
	Frame();
	EXPECT_FLOAT_EQ(m_pCamera->m_v3Target.m_fX, 30.f);
	EXPECT_FALSE(m_oScene.GetTeleportCameraFlag()) << "the flag is cleared";

	// Absorber ratios (1, 0.5): both must be below 1, so none damps.
	m_pCamera->m_v2AbsorberRatio = oCVec2(1.f, 0.5f);
	// The goal is far out on +X, so the target heads for the area's edge, the direction in which
	// damping applies.
	m_pCamera->m_v3Goal = oCVec3(100.f, 0.f, 0.f);
	m_pCamera->m_v3Target = oCVec3(0.f, 0.f, 0.f);
	// At 49 of a half size of 50 the place is almost at the edge, yet the speed stays 1.
	m_pCamera->MoveCamTargetPos(oCVec3(49.f, 0.f, 0.f), oCVec3(50.f, 0.f, 50.f), 1.f, 1.f, 1.f);
	EXPECT_FLOAT_EQ(m_pCamera->m_v3TargetSpeed.m_fX, 1.f);
	m_pCamera->m_v2AbsorberRatio = oCVec2(0.5f, 0.5f);
	m_pCamera->m_fAbsorberMinCoeff = 0.5f;
	// With a ratio of 0.5 the band begins at 0.5 · 50 = 25. That is depth 0, so the speed is 1
	// times the least factor of 0.5.
	m_pCamera->MoveCamTargetPos(oCVec3(25.f, 0.f, 0.f), oCVec3(50.f, 0.f, 50.f), 1.f, 1.f, 1.f);
	EXPECT_FLOAT_EQ(m_pCamera->m_v3TargetSpeed.m_fX, 0.5f) << "at the band's inner edge, moving out: the least factor";
}

TEST_F(K7OldArenaCameraScene, ValuesThatAreNotNumbersMakeItInertWithACheckEntry)
{
	m_pCamera->m_fPitch = std::numeric_limits<float>::quiet_NaN();
	// No weight is added with the point, which gives the warning; the pitch gives the error.
	m_pCamera->m_aPoints.AddCopy(oCVec3(1.f, 0.f, 0.f));
	oCGameReport report;
	m_pCamera->GameCheck(oSGameCheck::PreStart, report);
	// Counted by level, so the order of the entries does not matter.
	unsigned errors = 0, warnings = 0;
	for (oCGameReportEntry const* entry : report.GetEntries())
	{
		errors += entry->GetLevel() == oSGameReportLevel::Error ? 1 : 0;
		warnings += entry->GetLevel() == oSGameReportLevel::Warn ? 1 : 0;
	}
	EXPECT_EQ(errors, 1u) << "the pitch";
	EXPECT_EQ(warnings, 1u) << "a point without a weight";
	// The check above only reports. Once started, the camera has to turn inert by itself and add
	// no position modifier to the root, so the bad pitch does not reach the scene's view through
	// it.
	Start(1, oCVec3(0.f, 0.f, 0.f));
	Frame();
	EXPECT_TRUE(m_pCamera->IsInert());
	EXPECT_FALSE(m_oScene.GetCameraContext()->GrabRootModifier().HasModifier(m_pCamera->GetPositionModifier()));
}
