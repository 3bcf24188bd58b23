/*
 * Checks how the pick, draw, move, delete and duplicate adapters treat a polyline, one of its
 * points and one of its segments. A test builds an oCLine3d, oSubjectOf wraps its address and an
 * index in an oCSubject, and the adapter works on the line through that subject. The index names a
 * point or a segment depending on the adapter that reads it; n points give n - 1 segments. Three
 * tests run a table of rows through one loop, with the row's text as the trace. DrawGates also
 * swaps global debug-draw state and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oLine3d.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Spatial/oLine3dAdapters.h"

namespace
{
	oCLine3d oLineOf(std::vector<oCVec3> const& points)
	{
		oCLine3d line;
		for (oCVec3 const& p : points)
			line.AddPoint(p);
		return line;
	}
	std::vector<oCVec3> oPointsOf(oCLine3d const& line) { return std::vector<oCVec3>(line.GetPoints().begin(), line.GetPoints().end()); }
	// Stores the address of the line, not a copy, so the line must outlive the subject, and an
	// edit made by an adapter shows in the caller's line. The index is not checked here, which
	// lets rows go past the end on purpose.
	oCSubject oSubjectOf(oCLine3d& line, unsigned index)
	{
		return oCSubject(oCVariant(&line, *oCTRegisterClass<oCLine3d>::MetaClass(), false), nullptr, index);
	}

	// A hidden line: the polyline's visibility is its own virtual state.
	oCLine3d oHidden(oCLine3d line)
	{
		// The parameter is a copy, so the caller's line stays visible. The flag has to survive the
		// return, or the hidden rows would meet a pickable line.
		line.SetVisible(false);
		return line;
	}

	// Four points in the plane y = 0 give segment 0 along x, segment 1 along z and segment 2 along
	// x again. Segments 0 and 1 share the corner (4, 0, 0), which the joint rows aim at.
	oCVec3 const c_av3Zigzag[] = {oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(4, 0, 4), oCVec3(8, 0, 4)};
	std::vector<oCVec3> const c_aZigzag(c_av3Zigzag, c_av3Zigzag + 4);
} // namespace

TEST(Line3dAdapters, PicksOfTheLineItsPointsAndSegments)
{
	oCLine3d line = oLineOf(c_aZigzag);
	oCLine3d hidden = oHidden(oLineOf(c_aZigzag));
	oCLine3d single = oLineOf({oCVec3(1, 1, 1)});
	// The address is valid but the type is float, so only the type can tell an adapter that there
	// is no polyline behind the subject.
	float notALine = 0.f;
	oCSubject const other(oCVariant(&notALine, *oSTMetaTypeOf<float>::Get(), false), nullptr, 0);
	oCLine3dPick3dAdapter const whole;
	oCLine3dPtPick3dAdapter const point;
	oCLine3dSegmentPick3dAdapter const segment;
	oCVec3 const down(0, -10, 0);
	oCVec3 const up(0, 10, 0);
	struct
	{
		char const* m_szWhy;
		oIPick3dAccess const* m_pPick;
		oCSubject m_oSubject;
		// t is a fraction of the way from m_v3From to m_v3To, not a distance. The ray from y = 10
		// to y = -10 is 20 long and enters at y = 0.5, so t = 9.5 / 20 = 0.475.
		oCVec3 m_v3From, m_v3To;
		// 0 is a hit, 1 a miss, and 2 means the subject offers nothing to test: a hidden line, an
		// index past the end or no polyline. A line of one point is still a valid subject, so it
		// gives 1.
		int m_iResult;
		float m_fT; // checked on a hit
	} const rows[] = {
		{"a ray down through the middle of segment 0", &segment, oSubjectOf(line, 0), oCVec3(2, 10, 0), oCVec3(2, -10, 0), 0, 0.475f},
		{"the same ray misses segment 1", &segment, oSubjectOf(line, 1), oCVec3(2, 10, 0), oCVec3(2, -10, 0), 1, 0.f},
		{"the whole line keeps the nearest segment", &whole, oSubjectOf(line, 0), oCVec3(2, 10, 0), oCVec3(2, -10, 0), 0, 0.475f},
		{"a joint: not segment 0", &segment, oSubjectOf(line, 0), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 1, 0.f},
		{"a joint: not segment 1", &segment, oSubjectOf(line, 1), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 1, 0.f},
		{"a joint: not the line either", &whole, oSubjectOf(line, 0), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 1, 0.f},
		{"a joint: the point itself", &point, oSubjectOf(line, 1), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 0, 0.475f},
		{"another point beside the ray", &point, oSubjectOf(line, 2), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 1, 0.f},
		{"a ray far from the line", &whole, oSubjectOf(line, 0), oCVec3(20, 10, 0), oCVec3(20, -10, 0), 1, 0.f},
		{"a hidden line is not pickable", &whole, oSubjectOf(hidden, 0), oCVec3(2, 10, 0), oCVec3(2, -10, 0), 2, 0.f},
		{"nor its points", &point, oSubjectOf(hidden, 1), oCVec3(4, 10, 0), oCVec3(4, -10, 0), 2, 0.f},
		{"nor its segments", &segment, oSubjectOf(hidden, 0), oCVec3(2, 10, 0), oCVec3(2, -10, 0), 2, 0.f},
		{"one point has no segment to hit", &whole, oSubjectOf(single, 0), oCVec3(1, 10, 1), oCVec3(1, -10, 1), 1, 0.f},
		{"a point past the last", &point, oSubjectOf(line, 4), oCVec3(8, 10, 4), oCVec3(8, -10, 4), 2, 0.f},
		{"the segment after the last", &segment, oSubjectOf(line, 3), oCVec3(8, 10, 4), oCVec3(8, -10, 4), 2, 0.f},
		{"a subject that is no polyline", &whole, other, down, up, 2, 0.f},
		{"a point of no polyline", &point, other, down, up, 2, 0.f},
		{"a segment of no polyline", &segment, other, down, up, 2, 0.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Lies outside the 0 to 1 range of a hit, so a write on a miss would show.
		float t = -1.f;
		int const result = row.m_pPick->IntersectsRay(row.m_oSubject, row.m_v3From, row.m_v3To, t);
		EXPECT_EQ(result, row.m_iResult);
		if (result == 0)
		{
			EXPECT_NEAR(t, row.m_fT, 1e-5f);
		}
		else
		{
			EXPECT_EQ(t, -1.f) << "a miss writes nothing";
		}
	}
	// The boxes the pick works with.
	oCOBox3 box;
	// The points' extent grown by 0.5 on each side: x runs from 0 to 8, which gives -0.5 to 8.5.
	whole.GetBoundingBox(oSubjectOf(line, 0), box);
	EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(8.5f, 0.5f, 4.5f)}));
	// This box contains the joint ray at x = 4, z = 0, yet the joint row for segment 1 expects a
	// miss. Being inside the bounding box is therefore not enough for a hit on the segment.
	segment.GetBoundingBox(oSubjectOf(line, 1), box);
	EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(3.5f, -0.5f, -0.5f), oCVec3(4.5f, 0.5f, 4.5f)}));
	point.GetBoundingBox(oSubjectOf(line, 3), box);
	EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(7.5f, -0.5f, 3.5f), oCVec3(8.5f, 0.5f, 4.5f)}));
}

TEST(Line3dAdapters, VerticalSegmentIsPickedAlongItsLength)
{
	// Collinear with Y: the box is built around the preferred right instead.
	oCLine3d line = oLineOf({oCVec3(0, 0, 0), oCVec3(0, 6, 0)});
	float t = -1.f;
	// The ray crosses at half height and is 10 long. It enters at x = -0.5, so t = 4.5 / 10 =
	// 0.45, the same 0.5 half thickness as for the flat segments.
	EXPECT_EQ(oCLine3dSegmentPick3dAdapter().IntersectsRay(oSubjectOf(line, 0), oCVec3(-5, 3, 0), oCVec3(5, 3, 0), t), 0);
	EXPECT_NEAR(t, 0.45f, 1e-5f);
}

TEST(Line3dAdapters, DrawGates)
{
	oCLine3d line = oLineOf(c_aZigzag);
	oCLine3d hidden = oHidden(oLineOf(c_aZigzag));
	// Static, so the lambda below can read it with no capture and still convert to a plain
	// function pointer.
	static bool s_bFlag = false;
	// The flag hook and the two selection colours are shared by the whole program, so they are
	// saved here and restored on the last lines. The checks in between are EXPECT ones, which do
	// not leave the test early; an ASSERT would skip the restore.
	auto const previous = oCDebugDrawInfo::ms_pfIsFlagActive;
	oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return s_bFlag && id == oCLine3dDraw3dAdapter::c_iDebugDrawFlagId; };
	oCColor const previousColours[2] = {oColors::PreSelect, oColors::Select};
	// Yellow, red, blue and green each mark a different source of colour, so a wrong colour tells
	// which source was used.
	oColors::PreSelect = oColors::Yellow;
	oColors::Select = oColors::Red;
	struct
	{
		char const* m_szWhy;
		bool m_bPreSelected, m_bSelected, m_bFlag;
		oCLine3d* m_pLine;
		char const* m_szLine;    // calls of the line adapter
		char const* m_szPoint;   // of point 1
		char const* m_szSegment; // of segment 2
		// White marks rows that draw nothing; it is not compared, because the colour checks run
		// only when there are calls.
		oCColor m_oPointColour;
	} const rows[] = {
		{"neither selected nor flagged", false, false, false, &line, "", "", "", oColors::White},
		{"the flag alone draws line and point, not the segment", false, false, true, &line, "Line3d", "AABox Circle", "", oColors::Blue},
		{"selected", false, true, false, &line, "Line3d", "AABox Circle", "Line", oColors::Red},
		{"pre-selection wins the colour", true, true, false, &line, "Line3d", "AABox Circle", "Line", oColors::Yellow},
		{"hidden", true, true, true, &hidden, "", "", "", oColors::White},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		s_bFlag = row.m_bFlag;
		oCDebugDrawInfo info;
		info.m_bPreSelected = row.m_bPreSelected;
		info.m_bSelected = row.m_bSelected;
		info.m_oColor = oColors::Blue;
		info.m_oOptions.m_oColor = oColors::Green;
		// Joins the call names in order, so one string pins which calls were made, how many and in
		// what sequence.
		auto names = [](CGeometryRecorder const& r) {
			std::string s;
			for (SGeometryDrawCall const& c : r.m_aCalls)
				s += (s.empty() ? "" : " ") + c.m_sName;
			return s;
		};
		// Polylines as one call each, whatever the base makes of them.
		CGeometryRecorder l, p, s;
		l.m_bKeepPolylines = p.m_bKeepPolylines = s.m_bKeepPolylines = true;
		oCLine3dDraw3dAdapter().Draw(oSubjectOf(*row.m_pLine, 0), l, info);
		oCLine3dPtDraw3dAdapter().Draw(oSubjectOf(*row.m_pLine, 1), p, info);
		oCLine3dSegmentDraw3dAdapter().Draw(oSubjectOf(*row.m_pLine, 2), s, info);
		EXPECT_EQ(names(l), row.m_szLine);
		EXPECT_EQ(names(p), row.m_szPoint);
		EXPECT_EQ(names(s), row.m_szSegment);
		if (!l.m_aCalls.empty())
		{
			EXPECT_EQ(l.m_aCalls[0].m_aPoints, c_aZigzag);
			EXPECT_TRUE(l.m_aCalls[0].m_oColor == oColors::Green) << "the info's options";
		}
		if (!p.m_aCalls.empty())
		{
			// Point 1 is (4, 0, 0) and its drawn box reaches 0.1 each way, so it is smaller than
			// the 0.5 box used for picking.
			EXPECT_EQ(p.m_aCalls[0].m_aPoints, (std::vector<oCVec3>{oCVec3(3.9f, -0.1f, -0.1f), oCVec3(4.1f, 0.1f, 0.1f)}));
			EXPECT_EQ(p.m_aCalls[1].m_aValues[0], 0.5f);
			EXPECT_TRUE(p.m_aCalls[0].m_oColor == row.m_oPointColour);
			EXPECT_TRUE(p.m_aCalls[1].m_oColor == row.m_oPointColour);
		}
		if (!s.m_aCalls.empty())
		{
			// Segment 2 joins points 2 and 3. Unlike the point, it keeps the info's blue even when
			// selected.
			EXPECT_EQ(s.m_aCalls[0].m_aPoints, (std::vector<oCVec3>{oCVec3(4, 0, 4), oCVec3(8, 0, 4)}));
			EXPECT_EQ(s.m_aCalls[0].m_aValues[0], 3.f);
			EXPECT_TRUE(s.m_aCalls[0].m_oColor == oColors::Blue) << "the info's colour";
		}
	}
	// Past the end and no polyline: nothing drawn.
	oCDebugDrawInfo selected;
	// Selected, and s_bFlag is still true from the last row, so both gates are open. The empty
	// result can then come only from the index or the missing polyline: four points end at index
	// 3, three segments at index 2.
	selected.m_bSelected = true;
	CGeometryRecorder none;
	none.m_bKeepPolylines = true;
	oCLine3dPtDraw3dAdapter().Draw(oSubjectOf(line, 4), none, selected);
	oCLine3dSegmentDraw3dAdapter().Draw(oSubjectOf(line, 3), none, selected);
	oCLine3dDraw3dAdapter().Draw(oCSubject(), none, selected);
	EXPECT_TRUE(none.m_aCalls.empty());
	oCDebugDrawInfo::ms_pfIsFlagActive = previous;
	oColors::PreSelect = previousColours[0];
	oColors::Select = previousColours[1];
}

TEST(Line3dAdapters, MovesDeletesAndDuplicates)
{
	using P = std::vector<oCVec3>;
	oCVec3 const a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(3, 0, 0);
	// The points differ only in x and the offset only in y, so a moved point cannot be mistaken
	// for one of its neighbours.
	oCVec3 const o(0, 1, 0);
	oCLine3dMove3dAdapter const moveLine;
	oCLine3dPtMove3dAdapter const movePoint;
	oCLine3dSegmentMove3dAdapter const moveSegment;
	oCLine3dPtDeleteAdapter const deletePoint;
	oCLine3dSegmentDeleteAdapter const deleteSegment;
	oCLine3dPtDuplicateAdapter const duplicatePoint;
	oCLine3dSegmentDuplicateAdapter const duplicateSegment;
	enum EOp
	{
		MoveLine,
		MovePoint,
		MoveSegment,
		DeletePoint,
		DeleteSegment,
		DuplicatePoint,
		DuplicateSegment
	};
	struct
	{
		char const* m_szWhy;
		EOp m_eOp;
		P m_aBefore;
		unsigned m_uIndex;
		P m_aAfter;
		int m_iNewIndex; // duplicates: the copy's index, -1 for no subject
	} const rows[] = {
		{"the line moves every point", MoveLine, {a, b, c}, 0, {a + o, b + o, c + o}, 0},
		{"a point moves alone", MovePoint, {a, b, c}, 1, {a, b + o, c}, 0},
		{"a segment moves its two points", MoveSegment, {a, b, c}, 1, {a, b + o, c + o}, 0},
		{"a point past the last moves nothing", MovePoint, {a, b, c}, 3, {a, b, c}, 0},
		{"the segment after the last moves nothing", MoveSegment, {a, b, c}, 2, {a, b, c}, 0},
		{"a point goes", DeletePoint, {a, b, c}, 1, {a, c}, 0},
		{"the last point of a line stays", DeletePoint, {a}, 0, {a}, 0},
		{"deleting past the end changes nothing", DeletePoint, {a, b, c}, 3, {a, b, c}, 0},
		{"segment 0 takes point 0", DeleteSegment, {a, b, c}, 0, {b, c}, 0},
		{"the last segment takes the last point", DeleteSegment, {a, b, c}, 1, {a, b}, 0},
		{"a middle segment takes both its points", DeleteSegment, {a, b, c, d}, 1, {a, d}, 0},
		{"the only segment takes point 0", DeleteSegment, {a, b}, 0, {b}, 0},
		{"a segment past the end changes nothing", DeleteSegment, {a, b, c}, 2, {a, b, c}, 0},
		{"a point before the last: the copy goes first", DuplicatePoint, {a, b, c}, 1, {a, b, b, c}, 1},
		{"the last point: the copy is appended and named", DuplicatePoint, {a, b, c}, 2, {a, b, c, c}, 3},
		{"a point past the end: no copy", DuplicatePoint, {a, b, c}, 3, {a, b, c}, -1},
		{"a segment: its copy between two empty segments", DuplicateSegment, {a, b, c}, 0, {a, a, b, b, c}, 1},
		{"a segment past the end: no copy", DuplicateSegment, {a, b, c}, 2, {a, b, c}, -1},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A fresh line for each row, since the adapters change it in place.
		oCLine3d line = oLineOf(row.m_aBefore);
		oCSubject const subject = oSubjectOf(line, row.m_uIndex);
		oCSubject copy;
		switch (row.m_eOp)
		{
		case MoveLine: moveLine.Move(subject, o); break;
		case MovePoint: movePoint.Move(subject, o); break;
		case MoveSegment: moveSegment.Move(subject, o); break;
		case DeletePoint: deletePoint.Delete(subject); break;
		// The first segment loses its start, the last one its end, and one in between loses both
		// points. In {a, b} segment 0 is first and last at once; the first rule wins and b is
		// left.
		case DeleteSegment: deleteSegment.Delete(subject); break;
		// Before the end, the copy takes the original's index and pushes the original up: copying
		// 1 in {a, b, c} gives {a, b, b, c} and names 1. The last point is copied behind itself
		// instead, so copying 2 names 3.
		case DuplicatePoint: copy = duplicatePoint.Duplicate(subject); break;
		// Copying segment 0 of {a, b, c} gives {a, a, b, b, c}. The copy is segment 1, from a to
		// b, with the zero-length segments 0 and 2 on either side.
		case DuplicateSegment: copy = duplicateSegment.Duplicate(subject); break;
		}
		EXPECT_EQ(oPointsOf(line), row.m_aAfter);
		if (row.m_eOp == DuplicatePoint || row.m_eOp == DuplicateSegment)
		{
			if (row.m_iNewIndex < 0)
			{
				EXPECT_TRUE(copy.GetValue().IsEmpty());
			}
			else
			{
				// The returned subject points at the same line as the one passed in; only the
				// index tells the copy from the original.
				EXPECT_EQ(copy.GetValue().GetData(), &line);
				EXPECT_EQ(copy.GetValue().GetType(), oCTRegisterClass<oCLine3d>::MetaClass());
				EXPECT_EQ(copy.GetAspectWord(), unsigned(row.m_iNewIndex));
			}
		}
	}
	// No polyline in the subject: nothing happens, no copy.
	float notALine = 5.f;
	oCSubject const other(oCVariant(&notALine, *oSTMetaTypeOf<float>::Get(), false), nullptr, 0);
	moveLine.Move(other, o);
	movePoint.Move(other, o);
	deletePoint.Delete(other);
	deleteSegment.Delete(other);
	EXPECT_TRUE(duplicatePoint.Duplicate(other).GetValue().IsEmpty());
	EXPECT_TRUE(duplicateSegment.Duplicate(other).GetValue().IsEmpty());
	EXPECT_EQ(notALine, 5.f);
	// Both answer yes even for a float, so a caller cannot learn from them whether the subject
	// holds a polyline. Delete and Duplicate have to check that themselves.
	EXPECT_TRUE(deletePoint.CanDelete(other));
	EXPECT_TRUE(duplicatePoint.CanDuplicate(other));
	EXPECT_EQ(movePoint.GetApiMetaClass(), oCTRegisterClass<oIMove3dAccess>::MetaClass());
	EXPECT_TRUE(movePoint.GetFreedom(other) == oCAxisFreedom::All);
}
