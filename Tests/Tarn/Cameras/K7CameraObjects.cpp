// The camera limit line, the combat arena and the curve object the arena
// camera rides: their registrations, the limit's clamp and box, the arena's
// cap and rectangle, the curve's spline ends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Game/Cameras/oCurve3dGo.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cameras/oK7Cameras.h"

namespace
{
	// Each coordinate is compared on its own and a failure does not stop the test, so one call can
	// report all three. A coordinate that is not a number fails too.
	void oExpectPoint(oCVec3 const& a, oCVec3 const& b, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
	}

	// A limit line through the points, its box widened by the margins.
	void oSetLimitLine(oCK7CameraLimitGo& limit, std::initializer_list<oCVec3> points)
	{
		// No UpdateBox follows here, so a caller sets the margins before the line for the box to
		// include them.
		oCLine3d line;
		for (oCVec3 const& p : points)
			line.AddPoint(p);
		limit._LineModified(line);
	}

	// A spawner holding a set number of live enemies.
	class oCTestSpawner : public oIK7CombatArenaSpawner
	{
	public:
		// The arena is stored but not registered with; a test calls RegisterEnemiesSpawner itself.
		// A null arena makes a spawner that counts the request to leave and stays in the list.
		explicit oCTestSpawner(unsigned live, oCK7CombatArenaGo* arena = nullptr) : m_uLive(live), m_pArena(arena) {}
		unsigned GetLiveEnemyCount() const override { return m_uLive; }
		void UnregisterToArena() override
		{
			// Counted before the null test, so a request is seen even when there is no arena to
			// leave.
			++m_uUnregistered;
			if (m_pArena)
				m_pArena->UnregisterEnemiesSpawner(*this);
			m_pArena = nullptr;
		}
		unsigned m_uLive;
		oCK7CombatArenaGo* m_pArena;
		unsigned m_uUnregistered = 0;
	};
} // namespace

// Ids, versions and base names are typed as literals, not taken from the classes, so a changed one
// fails here.
TEST(K7CameraObjects, RegisteredWithTheirIdsAndVersions)
{
	for (oSTestClassRegistration const& row : {
			 oSTestClassRegistration{"oCK7CameraArenaGo", 278945440, "oCBasicCameraGo", 1, 21, false},
			 oSTestClassRegistration{"oCK7CameraLimitGo", 286630932, "oCPosRotGo", 1, 0, false},
			 oSTestClassRegistration{"oCK7CombatArenaGo", 277313761, "oCPosRotGo", 1, 0, false},
		 })
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7CameraArenaGo>::MetaClass()->GetLabel()), "Tarn Camera Arena");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7CameraLimitGo>::MetaClass()->GetLabel()), "Tarn camera limit");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7CombatArenaGo>::MetaClass()->GetLabel()), "Tarn Combat Arena");
}

TEST(K7CameraLimit, TheTargetGoesBackOntoTheLineFromTheForbiddenSideOnly)
{
	// Along +X the normal is (0, 0, −1), towards the allowed side; swapping the two points would
	// turn the forbidden side round.
	oCK7CameraLimitGo limit; // (−1, 0, 0) to (1, 0, 0): allowed side −Z
	oCVec3 normal;
	ASSERT_TRUE(limit.GetLine().TryToComputeSegmentNormalXZ(0, normal));
	oExpectPoint(normal, oCVec3(0.f, 0.f, -1.f));
	// Margins are plain fields: the box stays as it was until UpdateBox runs. The X margins are
	// left at 0, so the box grows to z −2 and 2 but keeps x −1 to 1.
	limit.m_fMarginPosZ = limit.m_fMarginNegZ = 2.f;
	limit.UpdateBox();
	oExpectPoint(limit.GetBox().m_v3Min, oCVec3(-1.f, 0.f, -2.f));
	oExpectPoint(limit.GetBox().m_v3Max, oCVec3(1.f, 0.f, 2.f));

	// Lines of two segments meeting at (1, 0, 0), first along +X (forbidden
	// side z >= 0), then turning: to +Z (forbidden x <= 1), back towards
	// (0, 0, 1) (an acute turn; forbidden x + z <= 1) or ahead towards (0, 0, −1)
	// (forbidden z <= x − 1); and a line with a repeated point.
	auto boxed = [](oCK7CameraLimitGo& l, std::initializer_list<oCVec3> points) {
		// Five on each side in X and Z keeps corner targets such as (2, 0, −2) inside the box, so
		// the segments and not the box decide those rows.
		l.m_fMarginPosX = l.m_fMarginNegX = l.m_fMarginPosZ = l.m_fMarginNegZ = 5.f;
		oSetLimitLine(l, points);
	};
	oCK7CameraLimitGo square, back, ahead, convex, repeated, single;
	// The target (0.8, 0, 0.1) is 0.1 from the first segment and 0.2 from the second, so the first
	// decides and z goes to 0.
	boxed(square, {oCVec3(-1.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(1.f, 0.f, 2.f)});
	// The target (2, 0, −2) is on the allowed side of the first segment, as z < 0, and behind the
	// second, as 2 − 2 = 0 is below 1.
	boxed(back, {oCVec3(-1.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f)});
	boxed(ahead, {oCVec3(-1.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f)});
	// Turning to −Z makes the second normal −X, so its forbidden side is x >= 1 and (1.5, 0, 0.5)
	// is behind both segments.
	boxed(convex, {oCVec3(-1.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(1.f, 0.f, -2.f)});
	boxed(repeated, {oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f)});
	boxed(single, {oCVec3(0.f, 0.f, 0.f)});

	struct oSObjectRow
	{
		char const* m_szWhy;
		oCK7CameraLimitGo const* m_pLimit;
		oCVec3 m_v3Target;
		bool m_bMoved;
		// Given for the unmoved rows as well, to catch a clamp that returns false but still writes
		// to the target.
		oCVec3 m_v3After;
	} const rows[] = {
		{"z > 0 in front of the +X line, in the box: back onto it", &limit, oCVec3(0.5f, 1.f, 1.f), true, oCVec3(0.5f, 1.f, 0.f)},
		{"on the allowed side: stays", &limit, oCVec3(0.5f, 1.f, -1.f), false, oCVec3(0.5f, 1.f, -1.f)},
		{"z = 3, past the box's margin of 2: ignored", &limit, oCVec3(0.5f, 0.f, 3.f), false, oCVec3(0.5f, 0.f, 3.f)},
		{"exactly on the first end point: never moved", &limit, oCVec3(-1.f, 0.f, 0.f), false, oCVec3(-1.f, 0.f, 0.f)},
		{"exactly on the last end point: never moved", &limit, oCVec3(1.f, 0.f, 0.f), false, oCVec3(1.f, 0.f, 0.f)},
		{"past the end, nearest the end point: left alone", &limit, oCVec3(1.5f, 0.f, 1.f), false, oCVec3(1.5f, 0.f, 1.f)},
		{"inside a segment of a bent line: that segment alone decides", &square, oCVec3(0.8f, 0.f, 0.1f), true, oCVec3(0.8f, 0.f, 0.f)},
		{"at a corner, behind both segments: onto the corner", &convex, oCVec3(1.5f, 0.f, 0.5f), true, oCVec3(1.f, 0.f, 0.f)},
		{"at a corner, behind only the second with D·G < 0: stays", &back, oCVec3(2.f, 0.f, -2.f), false, oCVec3(2.f, 0.f, -2.f)},
		{"at a corner, behind only the second with D·G ≥ 0: onto the corner", &ahead, oCVec3(2.f, 2.f, -0.5f), true, oCVec3(1.f, 2.f, 0.f)},
		{"allowed side at a repeated point: the zero segment has no say", &repeated, oCVec3(0.f, 0.f, -0.5f), false, oCVec3(0.f, 0.f, -0.5f)},
		{"forbidden side at a repeated point: back onto it", &repeated, oCVec3(0.f, 0.f, 0.5f), true, oCVec3(0.f, 0.f, 0.f)},
		{"a one-point line never moves the target", &single, oCVec3(0.f, 0.f, 0.f), false, oCVec3(0.f, 0.f, 0.f)},
	};
	for (oSObjectRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCVec3 target = row.m_v3Target;
		// The same vector is input and output, so the clamp has to work in place. Height takes no
		// part: (0.5, 1, 1) goes to (0.5, 1, 0) although the line lies at y = 0.
		EXPECT_EQ(row.m_pLimit->ClampTarget(target, target), row.m_bMoved);
		oExpectPoint(target, row.m_v3After);
	}
}

TEST(K7CameraLimit, ChecksMovesTurnsAndStoresItsLine)
{
	oCK7CameraLimitGo limit;
	oCGameReport report;
	limit.GameCheck(oSGameCheck::PreStart, report);
	EXPECT_EQ(report.GetEntries().GetLength(), 0u) << "two points, margins 0";
	oSetLimitLine(limit, {oCVec3(2.f, 0.f, 0.f)});
	limit.m_fMarginPosX = std::nanf("");
	// The report is never emptied in this test, so the check that must add nothing runs before the
	// one that adds two entries.
	limit.GameCheck(oSGameCheck::PostStart, report);
	EXPECT_EQ(report.GetEntries().GetLength(), 0u) << "kind 0 only";
	limit.GameCheck(oSGameCheck::PreStart, report);
	ASSERT_EQ(report.GetEntries().GetLength(), 2u);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Points number on Camera Line is 1 or less. Line will be ignored.");
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);
	EXPECT_EQ(report.GetEntries()[0]->GetObject(), nullptr) << "no source";
	EXPECT_EQ(report.GetEntries()[1]->GetLevel(), oSGameReportLevel::Warn) << "the margin that is not a number";
	// The single point is at x = 2. Adding the margin as it stands would leave an edge that is not
	// a number, so the update has to skip it.
	limit.UpdateBox();
	EXPECT_FLOAT_EQ(limit.GetBox().m_v3Max.m_fX, 2.f) << "a margin that is not a number widens nothing";
	limit.m_fMarginPosX = 0.f;

	// Moved by (0, 2, 0), then turned 90 degrees about Y about (5, 2, 0).
	oCK7CameraLimitGo moved;
	moved.SetInitialPos(oCVec3(5.f, 2.f, 0.f));
	oExpectPoint(moved.GetLine().GetPoint(0), oCVec3(4.f, 2.f, 0.f));
	oExpectPoint(moved.GetLine().GetPoint(1), oCVec3(6.f, 2.f, 0.f));
	oCQuaternion quarter;
	quarter.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 1.5707964f);
	// The turn is about the limit's own position, not the origin: the offset −X goes to +Z and +X
	// to −Z. The box follows without a call to UpdateBox and has no width in X.
	moved.SetInitialRot(quarter);
	oExpectPoint(moved.GetLine().GetPoint(0), oCVec3(5.f, 2.f, 1.f), 1e-5f);
	oExpectPoint(moved.GetLine().GetPoint(1), oCVec3(5.f, 2.f, -1.f), 1e-5f);
	oExpectPoint(moved.GetBox().m_v3Min, oCVec3(5.f, 2.f, -1.f), 1e-5f);
	oExpectPoint(moved.GetBox().m_v3Max, oCVec3(5.f, 2.f, 1.f), 1e-5f);

	// Stored: the box as it was saved, not recomputed.
	moved.m_fMarginNegZ = 3.f;
	// The margin has just been changed with no UpdateBox. A box recomputed on reading would reach
	// z = −1 − 3 = −4, so the −1 expected below shows that the stored one is kept.
	std::string const text = oTestSaveObject(moved, false);
	for (bool binary : {false, true})
	{
		oCK7CameraLimitGo back;
		ASSERT_TRUE(oTestLoadObject(back, binary ? oTestSaveObject(moved, true) : text, binary));
		oExpectPoint(back.GetLine().GetPoint(1), oCVec3(5.f, 2.f, -1.f), 1e-5f);
		EXPECT_FLOAT_EQ(back.m_fMarginNegZ, 3.f);
		EXPECT_NEAR(back.GetBox().m_v3Min.m_fZ, -1.f, 1e-5f) << "the stored box";
		EXPECT_EQ(oTestSaveObject(back, false), text);
	}
	oCK7CameraLimitGo cut;
	EXPECT_FALSE(oTestLoadObject(cut, text.substr(0, text.size() * 3 / 4), false));
}

TEST(K7CombatArena, CapsTheSpawnersLiveEnemiesAndKeepsItsRectangleAtItsPosition)
{
	oCK7CombatArenaGo arena;
	EXPECT_TRUE(arena.AllowToSpawnMoreEnemies()) << "no spawner";
	// None of the three is registered yet. The last has no live enemies, so the refusal below
	// comes from the cap alone: 0 is not below 0.
	oCTestSpawner a(3, &arena), b(2, &arena), c(0, &arena);
	arena.RegisterEnemiesSpawner(c);
	EXPECT_FALSE(arena.AllowToSpawnMoreEnemies()) << "a cap of 0 with a spawner: always false";
	arena.UnregisterEnemiesSpawner(c);
	arena.m_uMaxEnemies = 5;
	arena.RegisterEnemiesSpawner(a);
	arena.RegisterEnemiesSpawner(b);
	arena.RegisterEnemiesSpawner(a);
	ASSERT_EQ(arena.GetSpawners().GetLength(), 2u) << "registered twice, kept once";
	struct oSObjectRow
	{
		char const* m_szWhy;
		unsigned m_uA, m_uB;
		bool m_bAllowed;
	} const rows[] = {
		{"3 and 2 reach the cap of 5", 3, 2, false},
		{"3 and 1 stay below it", 3, 1, true},
		{"the first alone reaches it", 5, 0, false},
	};
	// The counts change with no new registration, as the arena asks its spawners at each call. The
	// sum must stay below the cap: 3 + 2 = 5 is refused, 3 + 1 = 4 allowed.
	for (oSObjectRow const& row : rows)
	{
		a.m_uLive = row.m_uA;
		b.m_uLive = row.m_uB;
		EXPECT_EQ(arena.AllowToSpawnMoreEnemies(), row.m_bAllowed) << row.m_szWhy;
	}
	arena.UnregisterEnemiesSpawner(c);
	EXPECT_EQ(arena.GetSpawners().GetLength(), 2u) << "one that is not there: nothing";
	arena.UnregisterEnemiesSpawner(a);
	ASSERT_EQ(arena.GetSpawners().GetLength(), 1u);
	EXPECT_EQ(arena.GetSpawners()[0], &b);

	// The rectangle moves with the position, the rotation not applied.
	arena.m_oLocalLimits.m_v2Min = oCVec2(-10.f, -5.f);
	arena.m_oLocalLimits.m_v2Max = oCVec2(10.f, 5.f);
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.7f);
	// Turned before the move, so a rotation applied to the rectangle would show in the limits read
	// below. Its Y lies on world Z: −5 + 200 = 195.
	arena.SetInitialRot(turn);
	arena.SetInitialPos(oCVec3(100.f, 3.f, 200.f));
	oCBox2 const& world = arena.GetWorldLimits();
	EXPECT_FLOAT_EQ(world.m_v2Min.m_fX, 90.f);
	EXPECT_FLOAT_EQ(world.m_v2Max.m_fX, 110.f);
	EXPECT_FLOAT_EQ(world.m_v2Min.m_fY, 195.f);
	EXPECT_FLOAT_EQ(world.m_v2Max.m_fY, 205.f);
	oCOBox3 box;
	// The corners are already in world space, so a translation in the transform would move the box
	// twice. Both corners share the height 3: the box is flat.
	arena.GetWorldOBox(box);
	oExpectPoint(box.m_b3Box.m_v3Min, oCVec3(90.f, 3.f, 195.f));
	oExpectPoint(box.m_b3Box.m_v3Max, oCVec3(110.f, 3.f, 205.f));
	oExpectPoint(box.m_m4Transform.GetTranslation(), oCVec3(0.f, 0.f, 0.f));

	// Stored: the cap and the local rectangle; the world one follows the read.
	arena.m_uMaxEnemies = 7;
	for (bool binary : {false, true})
	{
		oCK7CombatArenaGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(arena, binary), binary));
		EXPECT_EQ(back.m_uMaxEnemies, 7u);
		EXPECT_FLOAT_EQ(back.GetWorldLimits().m_v2Min.m_fX, 90.f);
		EXPECT_FLOAT_EQ(back.GetWorldLimits().m_v2Max.m_fY, 205.f);
		// One spawner is still registered with the saved arena, yet the list comes back empty:
		// spawners are not part of the stored form.
		EXPECT_TRUE(back.GetSpawners().IsEmpty());
	}
}

TEST(K7CombatArena, LeavingTheGameUnregistersEverySpawnerLastFirst)
{
	oCK7CombatArenaGo arena;
	// Without an arena pointer the third spawner only counts the request. The arena has to drop it
	// from the list itself; a loop that waited for the list to shrink would never end.
	oCTestSpawner a(1, &arena), b(1, &arena), stubborn(1, nullptr);
	arena.RegisterEnemiesSpawner(a);
	arena.RegisterEnemiesSpawner(stubborn); // does not take itself out
	arena.RegisterEnemiesSpawner(b);
	arena.OnGameUnregister();
	EXPECT_TRUE(arena.GetSpawners().IsEmpty());
	EXPECT_EQ(a.m_uUnregistered + b.m_uUnregistered + stubborn.m_uUnregistered, 3u) << "each asked once";
}

TEST(K7CameraCurve, TheSplineEndsLeanPastTheEndPoints)
{
	// Catmull-Rom through the control points with the lean ends typed here:
	// p0 + 0.005 unit(p0 − p1) before, pn + 0.005 unit(pn − pm) after, or
	// ∓(0.005, 0, 0) for a first or last segment of zero length.
	struct oSObjectRow
	{
		char const* m_szWhy;
		// These lists refer to arrays that live as long as the table, because it is filled by
		// aggregate initialisation. A constructor taking the list would leave them dangling.
		std::initializer_list<oCVec3> m_aPoints;
		oCVec3 m_v3Before, m_v3After;
	} const rows[] = {
		{"the default (1, 0, 0) to (−1, 0, 0)", {oCVec3(1.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f)}, oCVec3(1.005f, 0.f, 0.f), oCVec3(-1.005f, 0.f, 0.f)},
		{"a bend", {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 3.f), oCVec3(4.f, 0.f, 3.f)}, oCVec3(0.f, 0.f, -0.005f), oCVec3(4.005f, 0.f, 3.f)},
		{"repeated ends", {oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(2.f, 1.f, 2.f), oCVec3(2.f, 1.f, 2.f)}, oCVec3(-0.005f, 1.f, 0.f), oCVec3(2.005f, 1.f, 2.f)},
	};
	for (oSObjectRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCLine3d control;
		for (oCVec3 const& p : row.m_aPoints)
			control.AddPoint(p);
		oCCurve3dGo curve;
		// Set before the control line is handed over, as that call builds the curve. It must match
		// the 4 samples taken for each expected segment below.
		curve.m_uSamplesPerSegment = 4;
		curve._ControlLineModified(control);
		std::vector<oCVec3> points(row.m_aPoints);
		// In the bend p0 − p1 is (0, 0, −3), of unit (0, 0, −1), so the point before lies at z =
		// −0.005. The last segment runs along +X, which puts the point after at x = 4.005.
		points.insert(points.begin(), row.m_v3Before);
		points.push_back(row.m_v3After);
		std::vector<oCVec3> expected;
		// One pass for each control segment, from points[i] to points[i + 1], shaped by the
		// neighbour on either side. Two control points become four here and give one pass; four
		// become six and give three.
		for (size_t i = 1; i + 2 < points.size(); ++i)
		{
			oCTCatmullRom<oCVec3> segment(points[i - 1], points[i], points[i + 1], points[i + 2]);
			oCVec3 samples[4];
			segment.ComputeArray(samples, 4);
			expected.insert(expected.end(), samples, samples + 4);
		}
		ASSERT_EQ(curve.GetCurveLine().GetPointsCount(), expected.size());
		for (size_t i = 0; i < expected.size(); ++i)
			oExpectPoint(curve.GetCurveLine().GetPoint(unsigned(i)), expected[i], 1e-5f);
		// The lerp queries read fractions of each line's length.
		oCLine3d const& line = curve.GetCurveLine();
		oExpectPoint(curve.LerpPositionOnCurve(0.f), line.GetPoint(0));
		oExpectPoint(curve.LerpPositionOnCurve(1.f), line.GetPoint(line.GetPointsCount() - 1));
		oExpectPoint(curve.LerpPositionOnControlLine(1.f), *(row.m_aPoints.end() - 1));
		// The direction has length 1. Halfway along the line with repeated ends falls in its
		// middle segment, the only one with a length.
		EXPECT_NEAR(curve.LerpAtOnControleLine(0.5f).GetNorm(), 1.f, 1e-5f);
	}
	// Moved by (0, 2, 0): every control and curve point by as much.
	oCCurve3dGo curve;
	// A copy, since the move changes the curve's own points.
	std::vector<oCVec3> const before(curve.GetCurveLine().GetPoints().begin(), curve.GetCurveLine().GetPoints().end());
	curve.SetInitialPos(oCVec3(0.f, 2.f, 0.f));
	for (size_t i = 0; i < before.size(); ++i)
		oExpectPoint(curve.GetCurveLine().GetPoint(unsigned(i)), before[i] + oCVec3(0.f, 2.f, 0.f));
	oExpectPoint(curve.GetControlLine().GetPoint(1), oCVec3(-1.f, 2.f, 0.f));
}
