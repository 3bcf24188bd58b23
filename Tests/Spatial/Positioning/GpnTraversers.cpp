// Positioning-node queries: one table per traverser, each row a single node
// and the reason the node's tests accept or refuse it; the flag filters; a
// brute-force comparison of every kind of query over 1,000 random nodes; flag
// queries against walks over every node in a changing scene; and steady
// frames that allocate nothing.
#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Spatial/Positioning/oGpnTraversers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace
{
	// Queries append to this vector and keep what it already holds, which is why the tests either
	// make a fresh one or truncate it before asking again.
	typedef oCTVector<oCGlobalPositioningNode const*> oTFound;

	// Spans 200 by 200 in X and Z. The random nodes start within 95 of the centre, so they all
	// begin inside it, while random query positions reach out to its very border.
	oCBox2 const c_oWideRoot{oCVec2(-100.f, -100.f), oCVec2(100.f, 100.f)};

	// Written in the tables as position, radius, has-position, has-radius. What a row leaves out
	// keeps its default, so {{4, 0, 0}} is a point with a position and radius 0, and {{0, 0, 11},
	// 2, true, false} stores a radius of 2 whose flag is off.
	struct oSNode
	{
		oCVec3 m_v3Pos;
		float m_fRadius = 0.f;
		bool m_bHasPos = true;
		bool m_bHasRadius = true;
	};

	// Writes the fields directly and tells no tree about it, so it belongs before AddGpn. A node
	// already in a root also needs UpdatePosition after its position changes, as the moving scenes
	// below do. Flags are left as they are.
	void oSetUp(oCGlobalPositioningNode& node, oSNode const& wanted)
	{
		node.m_v3Position = wanted.m_v3Pos;
		node.m_bHasPosition = wanted.m_bHasPos;
		node.m_fRadius = wanted.m_fRadius;
		node.m_bHasRadius = wanted.m_bHasRadius;
	}

	// One node alone in a root: whether the query reports it.
	template <class F>
	bool oFinds(oSNode const& wanted, F&& query)
	{
		oCGlobalPositioningNodeRoot root;
		root.SetRootBounding(c_oWideRoot);
		oCGlobalPositioningNode node;
		oSetUp(node, wanted);
		root.AddGpn(node);
		oTFound found;
		query(root, found);
		// The node leaves the root while both still exist; nothing here relies on what the
		// destructors would do.
		root.RemoveGpn(node);
		// A node reported twice would make the return value false and let a row that expects a
		// refusal pass. This check fails such a row anyway.
		EXPECT_LE(found.GetLength(), 1u);
		// The length is tested first, so an empty result is never indexed.
		return found.GetLength() == 1 && found[0] == &node;
	}

	// The point at this distance from the origin, the angle in degrees from +Z
	// toward +X.
	oCVec3 Polar(float degrees, float distance)
	{
		// The sine goes to X and the cosine to Z, so 0 degrees is +Z, 90 is +X and 180 is -Z:
		// Polar(180, 1) is about (0, 0, -1). Y is always 0, which leaves heights out of the rows
		// that use it.
		float const a = degrees * c_fPi / 180.f;
		return oCVec3(std::sin(a) * distance, 0.f, std::cos(a) * distance);
	}
} // namespace

TEST(GpnTraversers, AroundPosition)
{
	struct
	{
		char const* m_szReason;
		oSNode m_oNode;
		float m_fMin, m_fMax;
		// Chooses the overload with a height range, which is then always [-1, 1] around the
		// query's Y of 0. Rows without it call the form that takes no heights.
		bool m_bHeight;
		bool m_bIgnoreRadius;
		bool m_bFound;
	} const rows[] = {
		{"minimum 0: reach 5 >= d 4", {{4, 0, 0}}, 0, 5, false, false, true},
		{"the radius widens the reach to 6 >= 5.5", {{5.5f, 0, 0}, 1}, 0, 5, false, false, true},
		{"ignored, the reach stays 5 < 5.5", {{5.5f, 0, 0}, 1}, 0, 5, false, true, false},
		{"inside the square, outside the circle: 25 < 32", {{4, 0, 4}}, 0, 5, false, false, false},
		{"on the circle: 25 >= 25", {{0, 0, 5}}, 0, 5, false, false, true},
		{"a node without position sits at the origin and is found around it", {{0, 0, 0}, 0, false}, 0, 5, false,
			false, true},
		{"minimum above 0: far d + r = 1.5 < 2", {{1, 0, 0}, 0.5f}, 2, 5, false, false, false},
		{"far 2.1 >= 2, near 1.1 <= 5", {{1.6f, 0, 0}, 0.5f}, 2, 5, false, false, true},
		{"near d - r = 5.5 > 5", {{6, 0, 0}, 0.5f}, 2, 5, false, false, false},
		{"the range rule needs a position", {{3, 0, 0}, 0, false}, 2, 5, false, false, false},
		{"heights on: 0.5 within [-1, 1]", {{1, 0.5f, 0}}, 0, 5, true, false, true},
		{"heights on: 1.5 above 1", {{1, 1.5f, 0}}, 0, 5, true, false, false},
		{"heights need a position", {{1, 0, 0}, 0, false}, 0, 5, true, false, false},
	};
	for (auto const& row : rows)
	{
		// The call goes through the root's one-shot query with no filter (nullptr), so the answer
		// depends on the node's geometry and the row's settings alone.
		bool const found = oFinds(row.m_oNode, [&](oCGlobalPositioningNodeRoot& root, oTFound& out) {
			if (row.m_bHeight)
				root.GetAllGpnAroundPos(&out, nullptr, oCVec3(0, 0, 0), row.m_fMin, row.m_fMax, -1.f, 1.f,
					row.m_bIgnoreRadius);
			else
				root.GetAllGpnAroundPos(&out, nullptr, oCVec3(0, 0, 0), row.m_fMin, row.m_fMax, row.m_bIgnoreRadius);
		});
		EXPECT_EQ(found, row.m_bFound) << row.m_szReason;
	}
}

// Apex at the origin, direction +Z, half-angle 30 degrees, maximum 10.
TEST(GpnTraversers, InCone)
{
	struct
	{
		char const* m_szReason;
		oSNode m_oNode;
		float m_fMin, m_fMax;
		// Given per row because the apex, tilt and zero-angle cases need their own. The rows at 35
		// degrees measure from the sector's edge at 30: a node at distance d lies d sin 5 across
		// that edge and d cos 5 along it, so at 10.2 it is 0.889 across and 10.161 along, 0.161
		// past the edge's end at 10.
		oCVec3 m_v3Direction;
		bool m_bIgnoreRadius;
		bool m_bFound;
	} const rows[] = {
		{"a maximum of 0 holds nothing, not even the apex", {{0, 0, 0}}, 0, 0, {0, 0, 1}, false, false},
		{"the apex is inside whatever the direction", {{0, 0, 0}}, 0, 10, {-1, 0, 0}, false, true},
		{"on the axis", {Polar(0, 5)}, 0, 10, {0, 0, 1}, false, true},
		{"inside the sector at 25 degrees", {Polar(25, 5)}, 0, 10, {0, 0, 1}, false, true},
		{"35 degrees: k = cos 35 < cos 30, and radius 0", {Polar(35, 5)}, 0, 10, {0, 0, 1}, false, false},
		{"5 degrees past the edge: across 5 sin 5 = 0.436 <= 0.5", {Polar(35, 5), 0.5f}, 0, 10, {0, 0, 1}, false,
			true},
		{"across 0.436 > 0.4", {Polar(35, 5), 0.4f}, 0, 10, {0, 0, 1}, false, false},
		{"the same node with radii ignored", {Polar(35, 5), 0.5f}, 0, 10, {0, 0, 1}, true, false},
		{"the end arc: d - r = 9.9 <= 10 on the axis", {Polar(0, 10.4f), 0.5f}, 0, 10, {0, 0, 1}, false, true},
		{"d - r = 10.1 > 10", {Polar(0, 10.6f), 0.5f}, 0, 10, {0, 0, 1}, false, false},
		{"past the edge's end: 0.889^2 + 0.161^2 = 0.816 > 0.25", {Polar(35, 10.2f), 0.5f}, 0, 10, {0, 0, 1}, false,
			false},
		{"past the edge's end: 0.816 < 1", {Polar(35, 10.2f), 1}, 0, 10, {0, 0, 1}, false, true},
		{"the minimum: 3 > d + r = 2.5", {Polar(0, 2), 0.5f}, 3, 10, {0, 0, 1}, false, false},
		{"the minimum: d + r = 3.5 >= 3", {Polar(0, 2), 1.5f}, 3, 10, {0, 0, 1}, false, true},
		{"behind the apex but r > d", {Polar(180, 1), 1.5f}, 0, 10, {0, 0, 1}, false, true},
		{"behind the apex", {Polar(180, 5), 1}, 0, 10, {0, 0, 1}, false, false},
		{"the direction's Y is dropped", {Polar(0, 5)}, 0, 10, {0, 5, 1}, false, true},
	};
	for (auto const& row : rows)
	{
		bool const found = oFinds(row.m_oNode, [&](oCGlobalPositioningNodeRoot& root, oTFound& out) {
			// The half-angle is pi/6, so the sector opens 30 degrees to either side of the
			// direction, 60 in all.
			root.GetAllGpnInCone(&out, nullptr, oCVec3(0, 0, 0), row.m_v3Direction, row.m_fMin, row.m_fMax,
				c_fPi / 6.f, row.m_bIgnoreRadius);
		});
		EXPECT_EQ(found, row.m_bFound) << row.m_szReason;
	}
	// Heights relative to the apex.
	EXPECT_FALSE(oFinds({Polar(0, 5) + oCVec3(0, 2, 0)}, [](oCGlobalPositioningNodeRoot& root, oTFound& out) {
		// The node stands 2 above an apex at height 0, outside [-1, 1], although it lies on the
		// axis and within the maximum distance.
		root.GetAllGpnInCone(&out, nullptr, oCVec3(0, 0, 0), oCVec3(0, 0, 1), 0, 10, 0.5f, -1.f, 1.f, false);
	}));
	// With the apex raised to 1 the same node is 1 above it. That equals the maximum height, so
	// the row also shows that the upper bound is inclusive.
	EXPECT_TRUE(oFinds({Polar(0, 5) + oCVec3(0, 2, 0)}, [](oCGlobalPositioningNodeRoot& root, oTFound& out) {
		root.GetAllGpnInCone(&out, nullptr, oCVec3(0, 1, 0), oCVec3(0, 0, 1), 0, 10, 0.5f, -1.f, 1.f, false);
	}));
}

// From (0, 0, 0) to (0, 0, 10), width 2, unless the row says otherwise.
TEST(GpnTraversers, InLine)
{
	struct
	{
		char const* m_szReason;
		oSNode m_oNode;
		oCVec3 m_v3Start, m_v3End;
		// The full width: a width of 2 reaches 1 to either side of the segment. For the diagonal
		// rows the sideways distance is |x - z| / sqrt 2, so (5, 0, 6.4) gives 1.4 / 1.414 = 0.99
		// and is found, while (4.2, 0, 5.8) gives 1.13 and is not.
		float m_fWidth;
		bool m_bIgnoreRadius;
		bool m_bFound;
	} const rows[] = {
		{"a point 0.9 to the side", {{0.9f, 0, 5}}, {0, 0, 0}, {0, 0, 10}, 2, false, true},
		{"a point 1.1 to the side", {{1.1f, 0, 5}}, {0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"a point at the end, t = L", {{0.9f, 0, 10}}, {0, 0, 0}, {0, 0, 10}, 2, false, true},
		{"a point past the end, t = 10.2", {{0, 0, 10.2f}}, {0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"a point before the start, t = -0.1", {{0, 0, -0.1f}}, {0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"a disc 0.4 from the side", {{1.4f, 0, 5}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false, true},
		{"a disc 0.6 from the side", {{1.6f, 0, 5}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"the same disc with radii ignored: a point 1.4 to the side", {{1.4f, 0, 5}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2,
			true, false},
		{"a disc 0.4 past the end", {{0, 0, 10.4f}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false, true},
		{"a disc 0.4 before the start", {{0, 0, -0.4f}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false, true},
		{"a disc 0.6 past the end: t > r + L", {{0, 0, 10.6f}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"a disc off the corner (1, 10): 0.18 <= 0.25", {{1.3f, 0, 10.3f}, 0.5f}, {0, 0, 0}, {0, 0, 10}, 2, false,
			true},
		{"a disc off the corner: 0.32 > 0.25, though its square meets the area", {{1.4f, 0, 10.4f}, 0.5f},
			{0, 0, 0}, {0, 0, 10}, 2, false, false},
		{"a diagonal corridor: 1.4 sin 45 = 0.99 to the side", {{5, 0, 6.4f}}, {0, 0, 0}, {10, 0, 10}, 2, false, true},
		{"a diagonal corridor: 1.13 to the side", {{4.2f, 0, 5.8f}}, {0, 0, 0}, {10, 0, 10}, 2, false, false},
		{"start equal to end: direction +Z, L = 0, lateral 0.9", {{0.9f, 0, 0}}, {0, 0, 0}, {0, 0, 0}, 2, false,
			true},
		{"start equal to end: t = 0.1 > 0", {{0, 0, 0.1f}}, {0, 0, 0}, {0, 0, 0}, 2, false, false},
		{"start equal to end: a disc 0.3 past it", {{0.5f, 0, 0.3f}, 0.5f}, {0, 0, 0}, {0, 0, 0}, 2, false, true},
	};
	for (auto const& row : rows)
	{
		bool const found = oFinds(row.m_oNode, [&](oCGlobalPositioningNodeRoot& root, oTFound& out) {
			// No heights are passed, as this one-shot form takes none; heights on a line query can
			// be tested only through the traverser.
			root.GetAllGpnInLine(&out, nullptr, row.m_v3Start, row.m_v3End, row.m_fWidth, row.m_bIgnoreRadius);
		});
		EXPECT_EQ(found, row.m_bFound) << row.m_szReason;
	}
}

// Every shape placed at (10, 0, 10).
TEST(GpnTraversers, InExtent)
{
	oCMatrix4 at;
	at.SetTranslation(oCVec3(10, 0, 10));
	// Starts as a copy so that it keeps the translation to (10, 0, 10). The rows that use it need
	// both the turn and that centre.
	oCMatrix4 turned = at; // local Z along world +X, local X along world -Z
	turned.SetRotationFromAtBestUp(oCVec3(1, 0, 0), oCVec3(0, 1, 0));
	oCExtentUnion const sphere(3.f);
	oCExtentUnion const cylinder(3.f, 1.f);
	oCExtentUnion cone;
	// The rows put the far end at 4 along local Z for these arguments: a node 3 along is found and
	// one 4.5 along is not.
	cone.SetCone(c_fPi / 4.f, 2.f);
	// These are half sizes, measured from the centre: 2 along X, 1 along Y, 3 along Z. A node 2.5
	// away along X is outside, yet the turned box finds the same node because its longer local Z
	// then lies along world X.
	oCExtentUnion const box(oCVec3(2, 1, 3));
	struct
	{
		char const* m_szReason;
		oSNode m_oNode;
		// Shapes and matrices are held by reference to the locals above, so those must stay alive
		// and unchanged while the rows are in use.
		oCExtentUnion const& m_oExtent;
		oCMatrix4 const& m_m4Matrix;
		bool m_bIgnoreRadius;
		bool m_bFound;
	} const rows[] = {
		{"sphere: a point 2 from the centre", {{12, 0, 10}}, sphere, at, false, true},
		{"sphere: the whole node inside, 2 + 0.5 <= 3", {{12, 0, 10}, 0.5f}, sphere, at, false, true},
		{"sphere: the node must lie inside, 2 + 1.5 > 3", {{12, 0, 10}, 1.5f}, sphere, at, false, false},
		{"sphere: radii ignored", {{12, 0, 10}, 1.5f}, sphere, at, true, true},
		{"sphere: 3D, 3.2 > 3", {{12, 2.5f, 10}}, sphere, at, false, false},
		{"cylinder: inside", {{12, 0.5f, 10}}, cylinder, at, false, true},
		{"cylinder: above the top, 1.5 > 1", {{12, 1.5f, 10}}, cylinder, at, false, false},
		{"cylinder: the whole node inside", {{12, 0, 10}, 0.5f}, cylinder, at, false, true},
		{"cylinder: the node's top at 1.3", {{12, 0.8f, 10}, 0.5f}, cylinder, at, false, false},
		{"cone: 3 along its Z axis", {{10, 0, 13}}, cone, at, false, true},
		{"cone: past 2 x 2 x tan 45 = 4", {{10, 0, 14.5f}}, cone, at, false, false},
		{"cone: 71.6 degrees off its axis", {{13, 0, 11}}, cone, at, false, false},
		{"cone: turned with the matrix", {{13, 0, 10}}, cone, turned, false, true},
		{"box: inside", {{11.5f, 0, 12.5f}}, box, at, false, true},
		{"box: the whole node inside, 1.5 + 0.6 > 2", {{11.5f, 0, 12.5f}, 0.6f}, box, at, false, false},
		{"box: 2.5 > 2 along X", {{12.5f, 0, 10}}, box, at, false, false},
		{"turned box: local Z spans +-3 along world X", {{12.5f, 0, 10}}, box, turned, false, true},
		{"turned box: local X spans +-2 along world Z", {{10, 0, 12.5f}}, box, turned, false, false},
	};
	for (auto const& row : rows)
	{
		bool const found = oFinds(row.m_oNode, [&](oCGlobalPositioningNodeRoot& root, oTFound& out) {
			root.GetAllGpnInExtent(&out, nullptr, row.m_oExtent, row.m_m4Matrix, row.m_bIgnoreRadius);
		});
		EXPECT_EQ(found, row.m_bFound) << row.m_szReason;
	}
}

TEST(GpnTraversers, ClosestWithALimit)
{
	oCGlobalPositioningNodeRoot root;
	root.SetRootBounding(c_oWideRoot);
	oCGlobalPositioningNode node;
	oSetUp(node, {{6, 0, 0}, 1}); // XZ distance 6 minus radius 1: exactly 5
	root.AddGpn(node);
	// Never added to the root, so no query can return it. Finding it in the result afterwards
	// means that the query wrote nothing there.
	oCGlobalPositioningNode const sentinel;
	struct
	{
		char const* m_szReason;
		float m_fLimit;
		bool m_bHeights;
		float m_fMinHeight;
		// Null stands for no node found. What the result pointer should then hold depends on the
		// form that was called and is worked out in the loop.
		oCGlobalPositioningNode const* m_pFound;
		float m_fDistance;
	} const rows[] = {
		{"only nodes strictly closer than the limit: 5 is not below 5", 5.f, false, 0, nullptr, 5.f},
		{"with heights", 5.f, true, -1, nullptr, 5.f},
		{"a limit just above", 5.01f, false, 0, &node, 5.f},
		{"a limit just above, with heights", 5.01f, true, -1, &node, 5.f},
		{"outside the height range", 10.f, true, 0.5f, nullptr, 10.f},
		{"a limit of 1e-7 or less searches the whole root, but nothing is below it", -1.f, false, 0, nullptr, -1.f},
	};
	for (auto const& row : rows)
	{
		// Starting from the sentinel separates a pointer left untouched from one set to null,
		// which a null start could not show.
		oCGlobalPositioningNode const* found = &sentinel;
		// Goes in as the limit and comes back as the distance of the node found. When nothing is
		// found it keeps the limit, hence the expected 10 in the row outside the height range.
		float distance = row.m_fLimit;
		if (row.m_bHeights)
			root.GetClosestGpnFromPos(found, distance, nullptr, oCVec3(0, 0, 0), row.m_fMinHeight, 1.f);
		else
			root.GetClosestGpnFromPos(found, distance, nullptr, oCVec3(0, 0, 0));
		// On a miss the form with heights sets the pointer to null, while the plain form leaves it
		// alone and the sentinel remains.
		oCGlobalPositioningNode const* const expected =
			row.m_pFound ? row.m_pFound : (row.m_bHeights ? nullptr : &sentinel);
		EXPECT_EQ(found, expected) << row.m_szReason << " (the first form writes only a found node)";
		// Exact comparison works here because 6 - 1 has no rounding in float and a miss returns
		// the limit unchanged.
		EXPECT_EQ(distance, row.m_fDistance) << row.m_szReason;
	}
	// A node overlapping the position is at a negative distance.
	oCGlobalPositioningNode const* found = nullptr;
	// A negative limit can still be beaten. The new node lies at 1 - 3 = -2, which is below -1,
	// while the first node at 5 stays above it.
	float distance = -1.f;
	oCGlobalPositioningNode inside;
	oSetUp(inside, {{1, 0, 0}, 3});
	root.AddGpn(inside);
	root.GetClosestGpnFromPos(found, distance, nullptr, oCVec3(0, 0, 0));
	EXPECT_EQ(found, &inside);
	EXPECT_EQ(distance, -2.f);
	root.RemoveGpn(inside);
	root.RemoveGpn(node);
}

// From the origin facing +Z, maximum distance 10, maximum angle pi/2.
TEST(GpnTraversers, BestFacing)
{
	// Both weights take the row's single value. With weight 1 a score is (10 - d) / 10 plus (A -
	// a) / A, where A is the maximum angle and a the angle off the facing. The node at (0, 0, 5)
	// gets 0.5 + 1 = 1.5; the one at (3, 0, 3), with d = 4.24 and a = pi/4, gets 0.58 + 0.5 =
	// 1.08.
	struct
	{
		char const* m_szReason;
		std::vector<oSNode> m_aNodes;
		oCVec3 m_v3Facing;
		float m_fMaxAngle;
		float m_fWeight;
		// Index into the row's nodes, or -1 when no node may be chosen.
		int m_iChosen;
	} const rows[] = {
		{"a node at the query position is ignored", {{{0, 0, 0}}}, {0, 0, 1}, c_fHalfPi, 1, -1},
		{"a zero facing chooses nothing", {{{0, 0, 5}}}, {0, 0, 0}, c_fHalfPi, 1, -1},
		{"both weights 0: a score of 0 never wins", {{{0, 0, 5}}}, {0, 0, 1}, c_fHalfPi, 0, -1},
		{"scores 0.5 + 1 against 0.58 + 0.5", {{{0, 0, 5}}, {{3, 0, 3}}}, {0, 0, 1}, c_fHalfPi, 1, 0},
		{"behind: a difference of pi > pi/2", {{{0, 0, -5}}}, {0, 0, 1}, c_fHalfPi, 1, -1},
		{"a maximum angle above pi counts as pi: score 0.5", {{{0, 0, -5}}}, {0, 0, 1}, 4.f, 1, 0},
		{"a radius with its flag: d = 11 - 2 <= 10", {{{0, 0, 11}, 2}}, {0, 0, 1}, c_fHalfPi, 1, 0},
		{"a radius without its flag is not subtracted: 11 > 10", {{{0, 0, 11}, 2, true, false}}, {0, 0, 1}, c_fHalfPi,
			1, -1},
		{"equal scores: the first found, the last inserted", {{{3, 0, 4}}, {{-3, 0, 4}}}, {0, 0, 1}, c_fHalfPi, 1, 1},
		{"facing +X: pi/2 off +Z scores 0.5 against 1.43", {{{0, 0, 5}}, {{5, 0, 0.5f}}}, {2, 0, 0}, c_fHalfPi,
			1, 1},
	};
	for (auto const& row : rows)
	{
		oCGlobalPositioningNodeRoot root;
		root.SetRootBounding(c_oWideRoot);
		// Sized once, before any node joins the root, because the tree reports nodes by address
		// and a growing vector would move them.
		std::vector<oCGlobalPositioningNode> nodes(row.m_aNodes.size());
		for (size_t i = 0; i < nodes.size(); ++i)
		{
			oSetUp(nodes[i], row.m_aNodes[i]);
			// Insertion order matters for the row with equal scores: both nodes are at distance 5
			// and the same angle to either side, and the one inserted last is expected to win.
			root.AddGpn(nodes[i]);
		}
		oCBestFacingGpnTraverser facing;
		facing.m_v3Facing = row.m_v3Facing;
		facing.m_fMaxDistance = 10.f;
		facing.m_fMaxAngle = row.m_fMaxAngle;
		facing.m_fDistanceWeight = row.m_fWeight;
		facing.m_fAngleWeight = row.m_fWeight;
		// The settings are in place before Init, so the query can follow at once. Where the tests
		// change settings after Init, they call UpdateAgent first.
		facing.Init(root);
		oCGlobalPositioningNode const* const chosen = facing.GetBestGpn();
		EXPECT_EQ(chosen, row.m_iChosen < 0 ? nullptr : &nodes[size_t(row.m_iChosen)]) << row.m_szReason;
		if (!chosen)
		{
			// The score starts at 0 and has to be exceeded, so a query that chooses nothing leaves
			// it at exactly 0.
			EXPECT_EQ(facing.m_fBestScore, 0.f) << row.m_szReason;
		}
		facing.Destroy();
		for (oCGlobalPositioningNode& node : nodes)
			root.RemoveGpn(node);
	}
}

// Nodes with flags 0 to 7 (bits 0 to 2) against [true, undefined, false].
TEST(GpnTraversers, FlagListsAsAllOfAndAnyOf)
{
	oCGlobalPositioningNodeRoot root;
	root.SetRootBounding(c_oWideRoot);
	std::vector<oCGlobalPositioningNode> nodes(8);
	for (uint32_t i = 0; i < 8; ++i)
	{
		oSetUp(nodes[i], {{float(i), 0, 0}});
		// Node i carries the flags value i, so the numbers collected below name the nodes and
		// cover each combination of the three bits once.
		nodes[i].SetFlags(i);
		root.AddGpn(nodes[i]);
	}
	// The place in the list is the bit number: entry 0 asks for bit 0 set, entry 1 leaves bit 1
	// free, entry 2 asks for bit 2 clear. As any-of it refuses only 4 and 6, which have bit 0
	// clear and bit 2 set.
	oCTVector<oCTriBool> list;
	list.AddCopy(oCTriBool(true));
	list.AddCopy(oCTriBool());
	list.AddCopy(oCTriBool(false));
	// The undefined first entry is there only to move the wanted value to bit 1. Together with the
	// list above, 1 and 3 remain and bit 1 then leaves 3.
	oCTVector<oCTriBool> bit1;
	bit1.AddCopy(oCTriBool());
	bit1.AddCopy(oCTriBool(true));
	oCTVector<oCTriBool> const none;
	struct
	{
		char const* m_szReason;
		oCTVector<oCTriBool> const& m_aAnd;
		oCTVector<oCTriBool> const& m_aOr;
		// Swaps the order of the two setter calls, so that an empty all-of list set last is shown
		// not to switch off the any-of list set before it.
		bool m_bOrFirst;
		std::vector<uint32_t> m_auFlags;
	} const rows[] = {
		{"all-of: bit 0 set and bit 2 clear", list, none, false, {1, 3}},
		{"any-of: bit 0 set or bit 2 clear", none, list, false, {0, 1, 2, 3, 5, 7}},
		{"any-of set first, then an empty all-of: still filtered", none, list, true, {0, 1, 2, 3, 5, 7}},
		{"both: bit 0 set, bit 2 clear, and bit 1 set", list, bit1, false, {3}},
		{"no list: every node", none, none, false, {0, 1, 2, 3, 4, 5, 6, 7}},
	};
	for (auto const& row : rows)
	{
		oCGpnTraverser all;
		if (row.m_bOrFirst)
		{
			all.SetOrFlags(row.m_aOr);
			all.SetAndFlags(row.m_aAnd);
		}
		else
		{
			all.SetAndFlags(row.m_aAnd);
			all.SetOrFlags(row.m_aOr);
		}
		all.Init(root);
		oTFound found;
		all.GetAllGpn(&found);
		std::vector<uint32_t> flags;
		for (oCGlobalPositioningNode const* node : found)
			flags.push_back(node->GetFlags());
		// The order in which the tree hands out nodes is no part of this expectation, so both
		// sides are compared in ascending order.
		std::sort(flags.begin(), flags.end());
		EXPECT_EQ(flags, row.m_auFlags) << row.m_szReason;
	}
	for (oCGlobalPositioningNode& node : nodes)
		root.RemoveGpn(node);
}

namespace
{
	// Refuses nodes whose flag bit 7 is set.
	struct oSOddFilter
	{
		// Random flag lists have at most five entries and so ask about bits 0 to 4. Bit 7 stays
		// out of their reach, which keeps the filter's refusals independent of the lists.
		bool Accept(oCGlobalPositioningNode const& node) { return (node.GetFlags() & 0x80u) == 0; }
	};

	// The settings that all kinds of query share. Accepts is the plain answer for one node and
	// Apply hands the same settings to a traverser, so both must follow any field added here; the
	// shape of a query is tested separately.
	struct oSQueryCommon
	{
		std::vector<oCTriBool> m_aAnd, m_aOr;
		bool m_bHeight = false;
		float m_fMinHeight = -1.f, m_fMaxHeight = 1.f;
		bool m_bIgnoreRadius = false;
		bool m_bFilter = false;
		oCVec3 m_v3Position;

		// Straight from the entries, not from masks.
		bool Accepts(oCGlobalPositioningNode const& node) const
		{
			// All-of: one defined entry that differs from its bit refuses the node. An entry
			// wanting false is a demand too, so [undefined, false] refuses flags 2 and accepts
			// flags 1.
			for (size_t i = 0; i < m_aAnd.size(); ++i)
				if (!m_aAnd[i].IsUndefined() && ((node.GetFlags() >> i) & 1u) != uint32_t(m_aAnd[i].IsTrue()))
					return false;
			// Stays false when the list is empty or holds nothing but undefined entries. Such a
			// list asks for nothing and must not refuse a node merely because nothing matched.
			bool wanted = false, matched = false;
			for (size_t i = 0; i < m_aOr.size(); ++i)
				if (!m_aOr[i].IsUndefined())
				{
					wanted = true;
					matched = matched || ((node.GetFlags() >> i) & 1u) == uint32_t(m_aOr[i].IsTrue());
				}
			if (wanted && !matched)
				return false;
			// Heights are relative to the query's own Y and both ends are included. A node without
			// a position fails as soon as heights are on, whatever its stored Y is.
			if (m_bHeight && !(node.m_bHasPosition && m_fMinHeight <= node.m_v3Position.m_fY - m_v3Position.m_fY &&
								 node.m_v3Position.m_fY - m_v3Position.m_fY <= m_fMaxHeight))
				return false;
			return !m_bFilter || (node.GetFlags() & 0x80u) == 0;
		}
		// Goes by whether a list has entries, not by whether they restrict anything. The one-shot
		// queries take no flag lists, so even a list of undefined entries sends the query to a
		// traverser.
		bool UsesFlags() const { return !m_aAnd.empty() || !m_aOr.empty(); }
		// Writes all the common settings, including empty lists and an empty filter, so nothing
		// from the previous query stays on a reused traverser. It does not touch the shape and
		// does not call UpdateAgent; the caller does that once the shape is set as well.
		void Apply(oIGpnTraverser& traverser, oSOddFilter& filter) const
		{
			oCTVector<oCTriBool> a, o;
			for (oCTriBool const& t : m_aAnd)
				a.AddCopy(t);
			for (oCTriBool const& t : m_aOr)
				o.AddCopy(t);
			traverser.SetAndFlags(a);
			traverser.SetOrFlags(o);
			traverser.m_bTestHeight = m_bHeight;
			traverser.m_fMinHeight = m_fMinHeight;
			traverser.m_fMaxHeight = m_fMaxHeight;
			traverser.m_bIgnoreRadius = m_bIgnoreRadius;
			traverser.m_v3Position = m_v3Position;
			// The call holds the address of the filter passed in, so that filter has to live as
			// long as the traverser may use it. A default call takes away an earlier filter.
			traverser.m_oFilter = m_bFilter ? oTGpnFilter(&filter, &oSOddFilter::Accept) : oTGpnFilter();
		}
	};

	// GoogleTest builds a new fixture for each test, so each starts from the same seed and the
	// same scene, whichever tests ran before it.
	class GpnBruteForce : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oRoot.SetRootBounding(c_oWideRoot);
			// Allocated in one go before the first AddGpn. The tree and the expected results both
			// work with the addresses of these elements, so the vector must not grow afterwards.
			m_aNodes = std::vector<oCGlobalPositioningNode>(1000);
			for (oCGlobalPositioningNode& node : m_aNodes)
			{
				node.m_v3Position = oCVec3(U(-95, 95), U(-3, 3), U(-95, 95));
				// About one node in ten has no position although its coordinates are random like
				// the others. A query that reads the coordinates where the flag matters would give
				// itself away.
				node.m_bHasPosition = U(0, 1) < 0.9f;
				node.m_fRadius = U(0, 1) < 0.3f ? 0.f : U(0, 2);
				// About a fifth have their radius flag off, often with a radius above 0 still
				// stored, so the flag and the value can disagree.
				node.m_bHasRadius = U(0, 1) < 0.8f;
				node.SetFlags(uint32_t(m_oRandom() & 0xFFu));
				m_oRoot.AddGpn(node);
			}
			// Lets the tree take shape after the insertions, so the queries meet a reworked tree
			// and not just the one that adding nodes left.
			for (int i = 0; i < 4; ++i)
				m_oRoot.UpdateTreeForm();
		}
		void TearDown() override
		{
			// Runs over all nodes, including those the changing scene may have left outside the
			// root, so RemoveGpn has to cope with a node that is not in it.
			for (oCGlobalPositioningNode& node : m_aNodes)
				m_oRoot.RemoveGpn(node);
		}

		// Everything random comes from the one generator. Adding, removing or moving a draw
		// changes all scenes and queries after it, which matters when a failure is looked up by
		// its query number.
		float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_oRandom); }
		bool Chance(float p) { return U(0, 1) < p; }

		oSQueryCommon RandomCommon(bool flags)
		{
			oSQueryCommon c;
			c.m_v3Position = oCVec3(U(-100, 100), U(-2, 2), U(-100, 100));
			if (flags)
			{
				auto const randomList = [this] {
					// Between 0 and 5 entries, so both lists can come out empty even when flags
					// were asked for. UsesFlags is then false.
					std::vector<oCTriBool> list(size_t(m_oRandom() % 6));
					for (oCTriBool& t : list)
						t.Set(oCTriBool::EType(m_oRandom() % 3));
					return list;
				};
				c.m_aAnd = randomList();
				c.m_aOr = randomList();
			}
			c.m_bHeight = Chance(0.3f);
			// The minimum is at most 0 and the maximum at least 0, so the range is never reversed.
			// Node and query heights can differ by up to 5, well beyond it, so the height test has
			// nodes to refuse.
			c.m_fMinHeight = U(-2, 0);
			c.m_fMaxHeight = U(0, 2);
			c.m_bIgnoreRadius = Chance(0.3f);
			c.m_bFilter = Chance(0.3f);
			return c;
		}

		// The result after the sentinel, as a sorted set, and whether it kept
		// the sentinel in front and held no node twice.
		std::vector<oCGlobalPositioningNode const*> oTakeSet(oTFound const& found)
		{
			EXPECT_GE(found.GetLength(), 1u);
			EXPECT_EQ(found[0], &m_oSentinel) << "appended, not cleared";
			// The sentinel is left out and the rest sorted by address. That makes the comparison
			// independent of the tree's order and puts a repeated node next to itself, where
			// adjacent_find sees it.
			std::vector<oCGlobalPositioningNode const*> set(found.begin() + 1, found.end());
			std::sort(set.begin(), set.end());
			EXPECT_TRUE(std::adjacent_find(set.begin(), set.end()) == set.end()) << "a node reported twice";
			return set;
		}
		template <class F>
		std::vector<oCGlobalPositioningNode const*> oLoop(oSQueryCommon const& c, F&& test)
		{
			// The reference answer: it walks the array and never asks the tree, then sorts by
			// address as oTakeSet does, so the two vectors can be compared directly.
			std::vector<oCGlobalPositioningNode const*> set;
			for (oCGlobalPositioningNode const& node : m_aNodes)
				if (c.Accepts(node) && test(node))
					set.push_back(&node);
			std::sort(set.begin(), set.end());
			return set;
		}
		// A persistent traverser, or a one-shot query when the row has no flag
		// lists and the query index is even.
		template <class TTraverser, class FOneShot>
		void oCompare(int query, oSQueryCommon const& c, TTraverser& traverser,
			std::vector<oCGlobalPositioningNode const*> const& expected, FOneShot&& oneShot)
		{
			oTFound found;
			// Put in first so that oTakeSet can tell whether a query cleared the vector or wrote
			// over its start.
			found.AddCopy(&m_oSentinel);
			// Queries without lists alternate by index between the two forms, so the persistent
			// traverser also gets plain queries.
			if (!c.UsesFlags() && query % 2 == 0)
				oneShot(found, c.m_bFilter ? &m_oFilterCall : nullptr);
			else
			{
				// The order counts: the caller has set the shape already, Apply adds the common
				// settings, and UpdateAgent then brings the traverser's place in the tree up to
				// date before it collects.
				c.Apply(traverser, m_oFilter);
				traverser.UpdateAgent();
				traverser.GetAllGpn(&found);
			}
			EXPECT_EQ(oTakeSet(found), expected) << "query " << query;
		}

		std::mt19937 m_oRandom{20240613u};
		oCGlobalPositioningNodeRoot m_oRoot;
		std::vector<oCGlobalPositioningNode> m_aNodes;
		oCGlobalPositioningNode const m_oSentinel;
		oSOddFilter m_oFilter;
		// Refers to m_oFilter in this fixture, so it is valid for the whole test. One-shot queries
		// take its address, or null for no filter.
		oTGpnFilter const m_oFilterCall{&m_oFilter, &oSOddFilter::Accept};
	};
} // namespace

TEST_F(GpnBruteForce, CollectingQueriesEqualALoopOverAllNodes)
{
	// The same five traversers serve all 1,000 queries, so anything left over from an earlier
	// query would show up as a wrong result in a later one.
	oCGpnTraverser all;
	oCGpnAroundPosTraverser around;
	oCGpnInConeTraverser cone;
	oCGpnInLineTraverser line;
	oCGpnInExtentTraverser extent;
	all.Init(m_oRoot);
	around.Init(m_oRoot);
	cone.Init(m_oRoot);
	line.Init(m_oRoot);
	extent.Init(m_oRoot);
	for (int q = 0; q < 1000; ++q)
	{
		{
			oSQueryCommon c = RandomCommon(Chance(0.5f));
			c.m_bHeight = false; // the one-shot form has no heights
			oCompare(q, c, all, oLoop(c, [](oCGlobalPositioningNode const&) { return true; }),
				[&](oTFound& found, oTGpnFilter const* filter) { m_oRoot.GetAllGpn(&found, filter); });
		}
		{
			oSQueryCommon const c = RandomCommon(Chance(0.5f));
			around.m_fMaxDistance = U(0.5f, 40);
			// The maximum is drawn first because the minimum must not exceed it. Half of the
			// queries keep a minimum of 0, since the rule changes there.
			around.m_fMinDistance = Chance(0.5f) ? 0.f : U(0, around.m_fMaxDistance);
			float const mn = around.m_fMinDistance, mx = around.m_fMaxDistance;
			oCompare(q, c, around,
				oLoop(c,
					[&](oCGlobalPositioningNode const& n) {
						// Uses the nodes' own tests as the reference, so this comparison shows
						// whether the tree loses or adds nodes; whether the tests themselves are
						// right is for the tables above. A minimum of 0 asks the proximity test
						// and a larger one the range test, which also needs a position.
						return mn > 0.f ? n.IsInRange(c.m_v3Position, mn, mx, c.m_bIgnoreRadius)
										: n.GetProximityX0Z(c.m_v3Position, mx, c.m_bIgnoreRadius);
					}),
				[&](oTFound& found, oTGpnFilter const* filter) {
					if (c.m_bHeight)
						m_oRoot.GetAllGpnAroundPos(&found, filter, c.m_v3Position, mn, mx, c.m_fMinHeight,
							c.m_fMaxHeight, c.m_bIgnoreRadius);
					else
						m_oRoot.GetAllGpnAroundPos(&found, filter, c.m_v3Position, mn, mx, c.m_bIgnoreRadius);
				});
		}
		{
			oSQueryCommon const c = RandomCommon(Chance(0.5f));
			float const heading = U(-c_fPi, c_fPi);
			// Neither level nor of length 1, so the cone queries are not fed just the tidy
			// directions of the table.
			cone.m_v3Direction = oCVec3(std::sin(heading), U(-0.5f, 0.5f), std::cos(heading)) * U(0.5f, 2);
			// The upper end, 1.6, is a little more than pi/2, so some cones open wider than a half
			// circle.
			cone.m_fHalfAngle = U(0.05f, 1.6f);
			cone.m_fMaxDistance = U(0.5f, 40);
			cone.m_fMinDistance = Chance(0.5f) ? 0.f : U(0, cone.m_fMaxDistance);
			oCompare(q, c, cone,
				oLoop(c,
					[&](oCGlobalPositioningNode const& n) {
						return n.IsInCone(c.m_v3Position, cone.m_v3Direction, cone.m_fMinDistance, cone.m_fMaxDistance,
							cone.m_fHalfAngle, c.m_bIgnoreRadius);
					}),
				[&](oTFound& found, oTGpnFilter const* filter) {
					if (c.m_bHeight)
						m_oRoot.GetAllGpnInCone(&found, filter, c.m_v3Position, cone.m_v3Direction, cone.m_fMinDistance,
							cone.m_fMaxDistance, cone.m_fHalfAngle, c.m_fMinHeight, c.m_fMaxHeight, c.m_bIgnoreRadius);
					else
						m_oRoot.GetAllGpnInCone(&found, filter, c.m_v3Position, cone.m_v3Direction, cone.m_fMinDistance,
							cone.m_fMaxDistance, cone.m_fHalfAngle, c.m_bIgnoreRadius);
				});
		}
		{
			oSQueryCommon c = RandomCommon(Chance(0.5f));
			c.m_bHeight = c.m_bHeight && c.UsesFlags(); // the one-shot form has no heights
			// One line in twenty ends where it starts, which has no direction of its own. The
			// start is the query position, which Apply passes on as m_v3Position.
			line.m_v3End = Chance(0.05f) ? c.m_v3Position : c.m_v3Position + oCVec3(U(-40, 40), U(-2, 2), U(-40, 40));
			line.m_fWidth = U(0, 6);
			oCompare(q, c, line,
				oLoop(c,
					[&](oCGlobalPositioningNode const& n) {
						return n.IsInLine(c.m_v3Position, line.m_v3End, line.m_fWidth, c.m_bIgnoreRadius);
					}),
				[&](oTFound& found, oTGpnFilter const* filter) {
					m_oRoot.GetAllGpnInLine(&found, filter, c.m_v3Position, line.m_v3End, line.m_fWidth,
						c.m_bIgnoreRadius);
				});
		}
		{
			oSQueryCommon c = RandomCommon(Chance(0.5f));
			// The extent's one-shot form takes no heights either, so they are switched off for
			// both forms.
			c.m_bHeight = false;
			oCExtentUnion shape;
			// The four kinds of shape are equally likely. All of them get the same random turn
			// about the vertical axis and are centred on the query position.
			switch (m_oRandom() % 4)
			{
			case 0: shape.SetBox(oCVec3(U(0.5f, 15), U(0.5f, 4), U(0.5f, 15))); break;
			case 1: shape.SetSphere(U(0.5f, 15)); break;
			case 2: shape.SetCylinder(U(0.5f, 15), U(0.5f, 4)); break;
			default: shape.SetCone(U(0.1f, 1.2f), U(1, 10)); break;
			}
			oCMatrix4 matrix;
			float const heading = U(-c_fPi, c_fPi);
			matrix.SetRotationFromAtBestUp(oCVec3(std::sin(heading), 0, std::cos(heading)), oCVec3(0, 1, 0));
			matrix.SetTranslation(c.m_v3Position);
			extent.m_oExtent = shape;
			extent.m_m4Matrix = matrix;
			oCompare(q, c, extent,
				oLoop(c,
					[&](oCGlobalPositioningNode const& n) { return n.IsInExtent(shape, matrix, c.m_bIgnoreRadius); }),
				[&](oTFound& found, oTGpnFilter const* filter) {
					m_oRoot.GetAllGpnInExtent(&found, filter, shape, matrix, c.m_bIgnoreRadius);
				});
		}
	}
}

TEST_F(GpnBruteForce, BestQueriesReturnTheLoopsNode)
{
	// Both stay in the root for the whole run and are given new settings for each query, so a best
	// node or score kept from the query before would be noticed.
	oCClosestGpnTraverser closest;
	oCBestFacingGpnTraverser facing;
	closest.Init(m_oRoot);
	facing.Init(m_oRoot);
	unsigned chosen = 0;
	for (int q = 0; q < 1000; ++q)
	{
		{
			oSQueryCommon const c = RandomCommon(Chance(0.5f));
			// Starts below 0 so that limits of nearly nothing are run as well. Those queries are
			// carried out but their answers are not compared.
			float const limit = U(-1, 40);
			oCGlobalPositioningNode const* expected = nullptr;
			// Beginning at the limit applies it and the search for the smallest distance in one
			// test, and leaves the limit as the expected distance when no node is below it.
			float best = limit;
			if (limit > 1e-7f) // a smaller limit makes the whole root the area, and accepts almost nothing
				for (oCGlobalPositioningNode const& n : m_aNodes)
				{
					float const d = n.GetDistanceX0Z(c.m_v3Position);
					if (c.Accepts(n) && d < best)
					{
						best = d;
						expected = &n;
					}
				}
			// Has to be null beforehand, because the plain form writes it only when a node is
			// found.
			oCGlobalPositioningNode const* found = nullptr;
			float distance = limit;
			if (!c.UsesFlags() && q % 2 == 0)
			{
				if (c.m_bHeight)
					m_oRoot.GetClosestGpnFromPos(found, distance, c.m_bFilter ? &m_oFilterCall : nullptr,
						c.m_v3Position, c.m_fMinHeight, c.m_fMaxHeight);
				else
					m_oRoot.GetClosestGpnFromPos(found, distance, c.m_bFilter ? &m_oFilterCall : nullptr,
						c.m_v3Position);
			}
			else
			{
				c.Apply(closest, m_oFilter);
				closest.m_fSearchDistance = limit;
				closest.UpdateAgent();
				found = closest.GetBestGpn();
				distance = closest.m_fBestDistance;
			}
			if (limit > 1e-7f)
			{
				EXPECT_EQ(found, expected) << "closest, query " << q;
				// Exact equality: the distance must be the very value GetDistanceX0Z gives for
				// that node, or the untouched limit when there is none.
				EXPECT_EQ(distance, best) << "closest, query " << q;
			}
			chosen += found != nullptr;
		}
		{
			oSQueryCommon const c = RandomCommon(Chance(0.5f));
			c.Apply(facing, m_oFilter);
			float const heading = U(-c_fPi, c_fPi);
			// A few facings are zero. They have no heading, so the loop below passes over all
			// nodes and expects none to be chosen.
			facing.m_v3Facing = Chance(0.03f) ? oCVec3() : oCVec3(std::sin(heading), U(-1, 1), std::cos(heading));
			facing.m_fMaxDistance = U(0.5f, 40);
			facing.m_fMaxAngle = U(0.1f, 4);
			facing.m_fDistanceWeight = U(0, 2);
			facing.m_fAngleWeight = U(0, 2);
			// Angles are compared after folding into 0 to pi, so a larger maximum means no more
			// than pi. It also divides the angle part of the score, so using the raw value would
			// change the scores too.
			float const maxAngle = std::min(c_fPi, facing.m_fMaxAngle);
			oCGlobalPositioningNode const* expected = nullptr;
			float best = 0.f;
			// X comes first, so headings run from +Z toward +X. The node's heading below is taken
			// the same way and the two can be subtracted.
			float const facingHeading = std::atan2(facing.m_v3Facing.m_fX, facing.m_v3Facing.m_fZ);
			for (oCGlobalPositioningNode const& n : m_aNodes)
			{
				float const dx = n.m_v3Position.m_fX - c.m_v3Position.m_fX, dz = n.m_v3Position.m_fZ - c.m_v3Position.m_fZ;
				// 3e-6 is a squared length, so nodes within about 0.0017 of the query position are
				// passed over. The check comes before the division by length, which would
				// otherwise have nothing to divide by.
				if (!c.Accepts(n) || dx * dx + dz * dz <= 3e-6f || facing.m_v3Facing.GetSquareNorm() <= 3e-6f)
					continue;
				float const length = std::sqrt(dx * dx + dz * dz);
				// The radius counts only with its flag on and radii not ignored. A large one makes
				// the distance negative, which passes the maximum and gives a distance part above
				// its full weight.
				float const d = length - (n.m_bHasRadius && !c.m_bIgnoreRadius ? n.m_fRadius : 0.f);
				// Random directions never hold a Z within 1e-6 of 0.
				float difference = std::atan2(dx / length, dz / length) - facingHeading;
				// Brings the difference into -pi to pi so that the short way round is measured.
				// Headings of 3 and -3 differ by 6, which becomes 6 - 6.283 = -0.283 and then
				// 0.283.
				while (difference >= c_fPi)
					difference -= c_f2Pi;
				while (difference < -c_fPi)
					difference += c_f2Pi;
				difference = std::fabs(difference);
				if (d > facing.m_fMaxDistance || difference > maxAngle)
					continue;
				// Each part falls in a straight line from its full weight to 0 at its maximum.
				// With weights 1, a maximum distance of 20, d = 5 and a difference of a quarter of
				// the maximum angle, the score is 0.75 + 0.75 = 1.5.
				float const score =
					facing.m_fDistanceWeight * (facing.m_fMaxDistance - d) / facing.m_fMaxDistance +
					facing.m_fAngleWeight * (maxAngle - difference) / maxAngle;
				if (score > best)
				{
					best = score;
					expected = &n;
				}
			}
			facing.UpdateAgent();
			oCGlobalPositioningNode const* const found = facing.GetBestGpn();
			EXPECT_EQ(found, expected) << "best facing, query " << q;
			// Scores are compared only when the nodes agree, so a wrong choice is reported once.
			// The tolerance allows for rounding, as the loop works the score out by its own steps.
			if (found == expected)
			{
				EXPECT_NEAR(facing.m_fBestScore, best, 1e-4f) << "best facing, query " << q;
			}
			chosen += found != nullptr;
		}
	}
	EXPECT_GT(chosen, 500u) << "the queries choose something often enough to mean something";
}

// 1,000 nodes each running a circle of 1 m with a period of 100 frames. The
// tree keeps the cell blocks that merges free, so once it has been as large
// as it gets (the second period here; three are run) frames of moves, one
// tree-form update, one-shot and persistent queries leave the allocator's
// totals unchanged.
namespace
{
	// The answer of a walk over every node: no flag lists on the traverser,
	// the flags (those of the twin) asked by the filter instead.
	struct oSFlagsByFilter
	{
		bool Accept(oCGlobalPositioningNode const& node)
		{
			// Asks the flagged traverser's own TestFlag, so both queries judge flags by the same
			// code and differ only in whether the tree may use them to skip nodes.
			return m_pFlags->TestFlag(node) && (!m_bOdd || m_oOdd.Accept(node));
		}
		// Accept uses this without a null check, so it must point at a traverser with its lists
		// set before the query runs.
		oIGpnTraverser const* m_pFlags = nullptr;
		// A traverser holds a single filter and the twin's is taken up by this object, so a row's
		// own filter has to be asked from here.
		bool m_bOdd = false;
		oSOddFilter m_oOdd;
	};
} // namespace

// Frames of a scene where nodes move, change flags, leave and come back
// between tree updates: every flag query answers exactly (same nodes, same
// order, same best node) as the same query walking every node and testing
// the flags afterwards, which is what the flag skip must never change.
TEST_F(GpnBruteForce, FlagQueriesAnswerAsAWalkOverEveryNode)
{
	// Four pairs: the first of each gets the flag lists, the second the same query without them.
	// Any shape setting has to be given to both.
	oCGpnAroundPosTraverser around, aroundAll;
	oCGpnInConeTraverser cone, coneAll;
	oCClosestGpnTraverser closest, closestAll;
	oCBestFacingGpnTraverser facing, facingAll;
	for (oIGpnTraverser* t : std::initializer_list<oIGpnTraverser*>{&around, &aroundAll, &cone, &coneAll, &closest, &closestAll, &facing, &facingAll})
		t->Init(m_oRoot);
	oSFlagsByFilter byFilter;
	// Bound once to byFilter; later calls change what byFilter points at rather than the call
	// itself.
	oTGpnFilter const byFilterCall(&byFilter, &oSFlagsByFilter::Accept);
	// The twin takes the row's settings, then gives its flag lists to the filter.
	auto const twin = [&](oSQueryCommon const& c, oIGpnTraverser& flagged, oIGpnTraverser& all) {
		c.Apply(flagged, m_oFilter);
		oSQueryCommon plain = c;
		plain.m_aAnd.clear();
		plain.m_aOr.clear();
		plain.Apply(all, m_oFilter);
		// Shared by all four pairs, so it refers to the pair set up last. Each block below
		// therefore finishes its queries before twin is called again.
		byFilter.m_pFlags = &flagged;
		byFilter.m_bOdd = c.m_bFilter;
		// Must come after Apply, which has just set the row's plain filter, or none, on the twin.
		all.m_oFilter = byFilterCall;
	};
	unsigned nonEmpty = 0;
	for (int frame = 0; frame < 40; ++frame)
	{
		for (oCGlobalPositioningNode& node : m_aNodes)
		{
			if (Chance(0.1f))
			{
				node.m_v3Position = node.m_v3Position + oCVec3(U(-6, 6), 0, U(-6, 6));
				// A position written to a node takes effect in the tree through this call; the
				// field alone tells it nothing.
				node.UpdatePosition();
			}
			if (Chance(0.05f))
				node.SetFlags(uint32_t(m_oRandom() & 0xFFu));
			if (Chance(0.02f))
			{
				// A node's root pointer tells whether it is in the tree, so the same small chance
				// takes nodes out and later brings them back. While out they still move and change
				// flags.
				if (node.GetGpnRoot())
					m_oRoot.RemoveGpn(node);
				else
					m_oRoot.AddGpn(node);
			}
		}
		// Two frames out of three query a tree whose form has not been updated since the latest
		// changes, where knowledge about flags is most likely to be out of date.
		if (frame % 3 == 0)
			m_oRoot.UpdateTreeForm();
		for (int q = 0; q < 10; ++q)
		{
			oSQueryCommon c = RandomCommon(true);
			// Both random lists may be empty. Asking for bit 0 then makes sure that there is
			// always a list for the tree to act on.
			if (!c.UsesFlags())
				c.m_aOr = {oCTriBool(true)};
			{
				twin(c, around, aroundAll);
				// One draw is assigned to both. Separate draws would give the pair different areas
				// and the comparison would mean nothing.
				around.m_fMaxDistance = aroundAll.m_fMaxDistance = U(0.5f, 40);
				around.m_fMinDistance = aroundAll.m_fMinDistance = Chance(0.5f) ? 0.f : U(0, around.m_fMaxDistance);
				around.UpdateAgent();
				aroundAll.UpdateAgent();
				oTFound a, b;
				around.GetAllGpn(&a);
				aroundAll.GetAllGpn(&b);
				// Compares the vectors as they are, unsorted, because skipping by flags must not
				// change the order either.
				EXPECT_TRUE(a == b) << "around, frame " << frame << " query " << q;
				nonEmpty += a.GetLength() > 0;
			}
			{
				twin(c, cone, coneAll);
				float const heading = U(-c_fPi, c_fPi);
				cone.m_v3Direction = coneAll.m_v3Direction = oCVec3(std::sin(heading), 0, std::cos(heading));
				cone.m_fHalfAngle = coneAll.m_fHalfAngle = U(0.05f, 1.6f);
				cone.m_fMaxDistance = coneAll.m_fMaxDistance = U(0.5f, 40);
				cone.UpdateAgent();
				coneAll.UpdateAgent();
				oTFound a, b;
				cone.GetAllGpn(&a);
				coneAll.GetAllGpn(&b);
				EXPECT_TRUE(a == b) << "cone, frame " << frame << " query " << q;
			}
			{
				twin(c, closest, closestAll);
				closest.m_fSearchDistance = closestAll.m_fSearchDistance = U(0.5f, 40);
				closest.UpdateAgent();
				closestAll.UpdateAgent();
				EXPECT_EQ(closest.GetBestGpn(), closestAll.GetBestGpn()) << "closest, frame " << frame << " query " << q;
			}
			{
				twin(c, facing, facingAll);
				float const heading = U(-c_fPi, c_fPi);
				facing.m_v3Facing = facingAll.m_v3Facing = oCVec3(std::sin(heading), 0, std::cos(heading));
				facing.m_fMaxDistance = facingAll.m_fMaxDistance = U(0.5f, 40);
				facing.m_fMaxAngle = facingAll.m_fMaxAngle = U(0.1f, 4);
				facing.m_fDistanceWeight = facingAll.m_fDistanceWeight = U(0, 2);
				facing.m_fAngleWeight = facingAll.m_fAngleWeight = U(0, 2);
				facing.UpdateAgent();
				facingAll.UpdateAgent();
				EXPECT_EQ(facing.GetBestGpn(), facingAll.GetBestGpn()) << "best facing, frame " << frame << " query " << q;
			}
		}
	}
	EXPECT_GT(nonEmpty, 100u) << "the queries found something to compare";
}

TEST(GpnTraversers, SteadyFramesAllocateNothing)
{
	oCGlobalPositioningNodeRoot root;
	// Homes lie within 50 of the centre and the circles reach 1 further, so no node leaves these
	// bounds.
	root.SetRootBounding(oCBox2{oCVec2(-60, -60), oCVec2(60, 60)});
	std::mt19937 random(7u);
	std::uniform_real_distribution<float> spread(-50.f, 50.f);
	std::vector<oCGlobalPositioningNode> nodes(1000);
	std::vector<oCVec3> homes(nodes.size());
	for (size_t i = 0; i < nodes.size(); ++i)
	{
		homes[i] = oCVec3(spread(random), 0, spread(random));
		nodes[i].m_v3Position = homes[i];
		nodes[i].m_bHasPosition = true;
		nodes[i].m_fRadius = 0.5f;
		nodes[i].m_bHasRadius = true;
		root.AddGpn(nodes[i]);
	}
	oCGpnAroundPosTraverser around;
	oCGpnInConeTraverser cone;
	oCBestFacingGpnTraverser facing;
	around.Init(root);
	cone.Init(root);
	facing.Init(root);
	cone.m_fHalfAngle = 0.6f;
	cone.m_fMaxDistance = 15.f;
	facing.m_fMaxDistance = 20.f;
	facing.m_fMaxAngle = 1.f;
	facing.m_fDistanceWeight = 1.f;
	facing.m_fAngleWeight = 1.f;
	oTFound found;
	// Room for all 1,000 nodes at once, so the result vector has no reason to grow while
	// allocations are being counted.
	found.Reserve(1000);
	size_t reported = 0;
	auto const frame = [&](int f) {
		for (size_t i = 0; i < nodes.size(); ++i)
		{
			// The index shifts the phase, so at any moment the nodes are spread over the circle in
			// 100 steps, and frame f + 100 has the same positions as frame f.
			float const a = c_f2Pi * float((f + int(i)) % 100) / 100.f;
			nodes[i].m_v3Position = homes[i] + oCVec3(std::cos(a), 0, std::sin(a));
			nodes[i].UpdatePosition();
		}
		root.UpdateTreeForm();
		for (int q = 0; q < 20; ++q)
		{
			// The largest index is 19 x 37 = 703, within the 1,000 homes. The places depend on q
			// alone, so the same queries come back in each frame.
			oCVec3 const at = homes[size_t(q * 37)];
			found.Truncate(0);
			root.GetAllGpnAroundPos(&found, nullptr, at, 8.f, false);
			reported += found.GetLength();
			// Pointer and limit are both set anew for each query, since the call writes the found
			// distance over the limit.
			oCGlobalPositioningNode const* closest = nullptr;
			float limit = 10.f;
			root.GetClosestGpnFromPos(closest, limit, nullptr, at);
			around.m_v3Position = at;
			around.m_fMaxDistance = 5.f;
			around.UpdateAgent();
			found.Truncate(0);
			around.GetAllGpn(&found);
			cone.m_v3Position = at;
			cone.m_v3Direction = oCVec3(std::sin(float(q)), 0, std::cos(float(q)));
			cone.UpdateAgent();
			found.Truncate(0);
			cone.GetAllGpn(&found);
			facing.m_v3Position = at;
			facing.m_v3Facing = cone.m_v3Direction;
			facing.UpdateAgent();
			reported += facing.GetBestGpn() != nullptr;
		}
	};
	// Three full periods of warm-up, during which the tree and the queries may still allocate.
	for (int f = 0; f < 300; ++f)
		frame(f);
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	// One more full period, so each arrangement of the nodes met here was already met during the
	// warm-up.
	for (int f = 300; f < 400; ++f)
		frame(f);
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before) << "a steady frame allocates nothing";
	// Guards against a run that allocates nothing because it finds nothing.
	EXPECT_GT(reported, 1000u);
	for (oCGlobalPositioningNode& node : nodes)
		root.RemoveGpn(node);
}

// A persistent traverser that outlives its root (a scene torn down before the
// component holding it) leaves nothing behind and can join another root.
TEST(GpnTraversers, ATraverserOutlivingItsRoot)
{
	// Declared outside the block below so that it is still alive when the root is destroyed.
	oCGpnAroundPosTraverser around;
	around.m_fMaxDistance = 5.f;
	{
		oCGlobalPositioningNodeRoot root;
		root.SetRootBounding(c_oWideRoot);
		around.Init(root);
		EXPECT_TRUE(around.GetQueryAgent().IsInTree());
	}
	EXPECT_FALSE(around.GetQueryAgent().IsInTree()) << "the root let its query agent go";
	oCGlobalPositioningNodeRoot next;
	next.SetRootBounding(c_oWideRoot);
	oCGlobalPositioningNode node;
	node.m_bHasPosition = true;
	next.AddGpn(node);
	// Joins the second root without a Destroy in between; the end of the first root must have left
	// the traverser ready for that.
	around.Init(next);
	oTFound found;
	around.GetAllGpn(&found);
	// An ASSERT rather than an EXPECT, because the next line reads the first element and must not
	// run on an empty result.
	ASSERT_EQ(found.GetLength(), 1u);
	EXPECT_EQ(found[0], &node);
	around.Destroy();
	next.RemoveGpn(node);
}
