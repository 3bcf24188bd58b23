// Positioning nodes on their own and in a root: leaving a root with and
// without the removed signal, destruction, the flat geometry helpers with
// their fallbacks, the world matrix, and bad input kept out of every report.
#include <gtest/gtest.h>

#include "Spatial/Positioning/oGpnTraversers.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
	// Records which nodes sent each signal. The flag starts as true, so a later false proves that
	// the destroyed callback ran and saw the node outside a tree.
	struct oSNodeSignals
	{
		void OnRemoved(oCGlobalPositioningNode const& node) { m_apRemoved.push_back(&node); }
		void OnDestroyed(oCGlobalPositioningNode const& node)
		{
			m_apDestroyed.push_back(&node);
			m_bWasInTree = node.IsInTree();
		}
		std::vector<oCGlobalPositioningNode const*> m_apRemoved;
		std::vector<oCGlobalPositioningNode const*> m_apDestroyed;
		bool m_bWasInTree = true;
	};

	// Writes the fields and their flags directly. The tests call it before AddGpn, so the node has
	// its position and radius when it enters the root.
	void oPlace(oCGlobalPositioningNode& node, oCVec3 const& position, float radius)
	{
		node.m_v3Position = position;
		node.m_bHasPosition = true;
		node.m_fRadius = radius;
		node.m_bHasRadius = true;
	}

	void oExpectVec(oCVec3 const& actual, oCVec3 const& expected, char const* what, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(actual.m_fX, expected.m_fX, tolerance) << what;
		EXPECT_NEAR(actual.m_fY, expected.m_fY, tolerance) << what;
		EXPECT_NEAR(actual.m_fZ, expected.m_fZ, tolerance) << what;
	}

	oCBox2 const c_oRoot{oCVec2(-50.f, -50.f), oCVec2(50.f, 50.f)};
} // namespace

TEST(GlobalPositioningNode, LeavingARootWithAndWithoutTheRemovedSignal)
{
	oCGlobalPositioningNodeRoot root;
	root.SetRootBounding(c_oRoot);
	oSNodeSignals signals;
	oCGlobalPositioningNode node;
	oPlace(node, oCVec3(1, 0, 2), 0.5f);
	node.m_oRemovedSignal.Add(&signals, &oSNodeSignals::OnRemoved);
	root.AddGpn(node);
	EXPECT_EQ(node.GetGpnRoot(), &root);
	EXPECT_TRUE(node.IsActive());
	// Position (1, 2) in XZ with radius 0.5 gives 0.5 to 1.5 and 1.5 to 2.5.
	EXPECT_EQ(node.GetBounding(), (oCBox2{oCVec2(0.5f, 1.5f), oCVec2(1.5f, 2.5f)})) << "the XZ square of position +- radius";

	root.RemoveGpn(node);
	EXPECT_EQ(node.GetGpnRoot(), nullptr);
	EXPECT_FALSE(node.IsActive());
	EXPECT_TRUE(signals.m_apRemoved.empty()) << "RemoveGpn is silent";
	EXPECT_EQ(node.m_oRemovedSignal.GetLength(), 1u) << "and keeps the listeners";

	root.AddGpn(node);
	// Unlike RemoveGpn, this way out tells the listeners and then drops them, so a listener that
	// wants later removals has to be added again.
	node.RemoveFromGpnRoot();
	ASSERT_EQ(signals.m_apRemoved.size(), 1u);
	EXPECT_EQ(signals.m_apRemoved[0], &node);
	EXPECT_FALSE(node.IsActive());
	EXPECT_TRUE(node.m_oRemovedSignal.IsEmpty()) << "its calls are dropped";
	node.RemoveFromGpnRoot();
	root.AddGpn(node);
	// This time the node really leaves a root, but its listener went with the first signal, so the
	// count stays at one.
	node.RemoveFromGpnRoot();
	EXPECT_EQ(signals.m_apRemoved.size(), 1u) << "nothing outside a root, nobody left to tell afterwards";

	oCGlobalPositioningNodeRoot other;
	root.AddGpn(node);
	// The node belongs to a different root, so this call must change neither its root nor its
	// place there.
	other.RemoveGpn(node);
	EXPECT_EQ(node.GetGpnRoot(), &root) << "another root leaves it alone";
	root.RemoveGpn(node);
}

TEST(GlobalPositioningNode, DestructionLeavesTheRootSilentlyBeforeTheDestroyedSignal)
{
	oCGlobalPositioningNodeRoot root;
	root.SetRootBounding(c_oRoot);
	oSNodeSignals signals;
	// Kept for comparison alone; it is not dereferenced once the node is gone.
	oCGlobalPositioningNode const* address = nullptr;
	{
		oCGlobalPositioningNode node;
		address = &node;
		oPlace(node, oCVec3(3, 0, 3), 1.f);
		node.m_oRemovedSignal.Add(&signals, &oSNodeSignals::OnRemoved);
		node.m_oDestroyedSignal.Add(&signals, &oSNodeSignals::OnDestroyed);
		root.AddGpn(node);
	}
	EXPECT_EQ(root.GetAgentCount(), 0u);
	EXPECT_TRUE(signals.m_apRemoved.empty());
	ASSERT_EQ(signals.m_apDestroyed.size(), 1u);
	EXPECT_EQ(signals.m_apDestroyed[0], address);
	// The node had left its root before the signal was sent, so a listener cannot find it there
	// any more.
	EXPECT_FALSE(signals.m_bWasInTree);
	oCTVector<oCGlobalPositioningNode const*> found;
	root.GetAllGpn(&found, nullptr);
	EXPECT_TRUE(found.IsEmpty());
}

TEST(GlobalPositioningNode, FlatGeometryAndItsFallbacks)
{
	oCGlobalPositioningNode node;
	// In XZ the node lies at (3, 4), so it is 5 away from the origin. The results below follow
	// from this and its radius of 1.
	oPlace(node, oCVec3(3, 2, 4), 1.f);
	oCVec3 point, normal;

	node.ComputeColPosNorm(oCVec3(0, 7, 0), point, normal);
	// The point is the position minus n times the radius: 3 - 0.6 = 2.4 and 4 - 0.8 = 3.2. The Y
	// of 7 that was passed in plays no part.
	oExpectVec(point, oCVec3(2.4f, 2.f, 3.2f), "the circle's point toward (0, 0): n = (0.6, 0, 0.8), Y of the node");
	oExpectVec(normal, oCVec3(-0.6f, 0.f, -0.8f), "the normal faces back");
	oExpectVec(node.ComputeFlatDirFrom(oCVec3(0, -9, 0)), oCVec3(0.6f, 0.f, 0.8f), "Y 0");

	// Squared XZ length 2e-6: at most 3e-6 falls back to +Z.
	node.ComputeColPosNorm(oCVec3(3.001f, 9, 4.001f), point, normal);
	// With n = (0, 0, 1) the point is (3, 4 - 1) in XZ. The fallback keeps near-equal positions
	// from being divided by a length close to zero.
	oExpectVec(point, oCVec3(3.f, 2.f, 3.f), "fallback n = (0, 0, 1)");
	oExpectVec(normal, oCVec3(0.f, 0.f, -1.f), "fallback normal");
	oExpectVec(node.ComputeFlatDirFrom(oCVec3(3.001f, 9, 4.001f)), oCVec3(0, 0, 1), "fallback direction");
	// Squared length 3.38e-6: just above, normalised (the offsets are not
	// exact in floats near 3 and 4).
	oExpectVec(node.ComputeFlatDirFrom(oCVec3(3.0013f, 0, 4.0013f)), oCVec3(-0.70710677f, 0.f, -0.70710677f),
		"above the fallback", 1e-3f);

	oCGlobalPositioningNode other;
	oPlace(other, oCVec3(4.5f, 10, 4), 1.f);
	EXPECT_NEAR(node.GetDistanceX0Z(other), -0.5f, 1e-6f) << "1.5 apart in XZ, radii 1 + 1: overlapping";
	EXPECT_NEAR(node.GetDistanceX0Z(oCVec3(3, 50, 4.5f)), -0.5f, 1e-6f) << "a point inside the node";
	// From (3, 4) to (6, 8) is 5 in XZ, less the node's own radius of 1.
	EXPECT_NEAR(node.GetDistanceX0Z(oCVec3(6, 0, 8)), 4.f, 1e-6f);

	// Range and height need a position; proximity does not.
	EXPECT_TRUE(node.IsInRange(oCVec3(0, 0, 0), 5.5f, 6.f, false)) << "d = 5, span [4, 6]";
	// With true, the node's own radius no longer widens the span: 5 lies below the minimum of 5.5.
	EXPECT_FALSE(node.IsInRange(oCVec3(0, 0, 0), 5.5f, 6.f, true)) << "d alone";
	EXPECT_TRUE(node.IsInRange(other, 2.f, 3.f, true)) << "d = 1.5; the other's radius widens it to [0.5, 2.5]";
	// The other node's radius still counts with true, but 1.5 + 1 = 2.5 does not reach 2.6.
	EXPECT_FALSE(node.IsInRange(other, 2.6f, 3.f, true));
	// The height is the node's Y minus the point's, 2 - 1 = 1, and both limits are inclusive. The
	// next line's range ends at 0.5 and so excludes it.
	EXPECT_TRUE(node.IsInHeight(oCVec3(0, 1, 0), 1.f, 1.f));
	EXPECT_FALSE(node.IsInHeight(oCVec3(0, 1, 0), -1.f, 0.5f));
	EXPECT_TRUE(node.GetProximityX0Z(oCVec3(0, 0, 0), 4.f, false)) << "reach 5 = d";
	EXPECT_FALSE(node.GetProximityX0Z(oCVec3(0, 0, 0), 4.f, true));
	EXPECT_TRUE(node.GetProximityX0Z(other, 0.5f, true)) << "reach 0.5 + the other's 1 = d";
	// 0.4 + 1 = 1.4 falls short of the distance of 1.5.
	EXPECT_FALSE(node.GetProximityX0Z(other, 0.4f, true));
	// Clears the flag but keeps the stored coordinates, so the range and height checks below would
	// pass if they looked at the values alone.
	node.m_bHasPosition = false;
	EXPECT_FALSE(node.IsInRange(oCVec3(0, 0, 0), 0.f, 100.f, false));
	EXPECT_FALSE(node.IsInHeight(oCVec3(0, 2, 0), -1.f, 1.f));
	EXPECT_TRUE(node.GetProximityX0Z(oCVec3(0, 0, 0), 4.f, false)) << "reads the stored position";
}

TEST(GlobalPositioningNode, WorldMatrixWithAndWithoutDirection)
{
	// Axes of length 2, 3 and 4 and a translation of (7, 8, 9), so each part that is kept or
	// replaced can be told apart.
	oCMatrix4 const start(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1);
	oCGlobalPositioningNode node;
	oCMatrix4 matrix = start;
	node.ComputeWorldMatrix(matrix);
	EXPECT_EQ(matrix, start) << "neither a position nor a direction: untouched";

	node.m_v3Position = oCVec3(1, 2, 3);
	node.m_bHasPosition = true;
	// With a position alone just the translation changes; the axes keep their lengths.
	node.ComputeWorldMatrix(matrix);
	oExpectVec(matrix.GetTranslation(), oCVec3(1, 2, 3), "translation");
	oExpectVec(matrix.GetRight(), oCVec3(2, 0, 0), "rotation kept without a direction");
	oExpectVec(matrix.GetAt(), oCVec3(0, 0, 4), "rotation kept without a direction");

	node.m_v3Direction = oCVec3(1, 0, 0);
	node.m_bHasDirection = true;
	// A direction replaces the axes, and with them the old lengths: the results below are unit
	// vectors.
	node.ComputeWorldMatrix(matrix);
	oExpectVec(matrix.GetAt(), oCVec3(1, 0, 0), "Z axis along the direction");
	oExpectVec(matrix.GetUp(), oCVec3(0, 1, 0), "best up +Y");
	oExpectVec(matrix.GetRight(), oCVec3(0, 0, -1), "right = up x at");
	oExpectVec(matrix.GetTranslation(), oCVec3(1, 2, 3), "translation");
	EXPECT_EQ(matrix.m_af[3][3], 1.f);
}

// NaN and infinite positions and radii, and negative radii, are never
// reported, whatever the query; good nodes beside them still are.
TEST(GlobalPositioningNode, BadNodesAreNeverReported)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	oCGlobalPositioningNodeRoot root;
	root.SetRootBounding(c_oRoot);
	std::vector<oCGlobalPositioningNode> good(20);
	for (size_t i = 0; i < good.size(); ++i)
	{
		// Twenty nodes along z = 1, with x from -10 to 9, so good[10] stands at (0, 0, 1).
		oPlace(good[i], oCVec3(float(i) - 10.f, 0, 1), 0.5f);
		root.AddGpn(good[i]);
	}
	struct
	{
		oCVec3 m_v3Position;
		float m_fRadius;
	} const bad[] = {{{nan, 0, 0}, 1}, {{0, 0, nan}, 1}, {{0, nan, 0}, 1}, {{inf, 0, 0}, 1}, {{0, 0, 0}, inf},
		{{0, 0, 0}, -1}, {{1, 0, 1}, nan}, {{-inf, 0, 0}, 0}};
	// Sized once from the table and not grown afterwards, so the nodes keep their addresses while
	// they are in the root.
	std::vector<oCGlobalPositioningNode> nodes(std::size(bad));
	for (size_t i = 0; i < nodes.size(); ++i)
	{
		oPlace(nodes[i], bad[i].m_v3Position, bad[i].m_fRadius);
		root.AddGpn(nodes[i]);
	}
	// A good node that goes bad after it was placed.
	oCGlobalPositioningNode late;
	oPlace(late, oCVec3(2, 0, 2), 1.f);
	root.AddGpn(late);
	// The field changes after the node was placed with a good box. Every query therefore has to
	// look at the node's present values, not just at the stored box.
	late.m_fRadius = nan;
	// The root holds 20 + 8 + 1 = 29 nodes, enough to split, so the queries also run over
	// sub-cells.
	for (int i = 0; i < 4; ++i)
		root.UpdateTreeForm();

	// A node is good if its address lies in the vector. The length checks beside each call catch
	// good nodes that were left out.
	auto const expectOnlyGood = [&](oCTVector<oCGlobalPositioningNode const*> const& found, char const* what) {
		for (oCGlobalPositioningNode const* n : found)
			EXPECT_TRUE(n >= good.data() && n < good.data() + good.size()) << what;
	};
	oCTVector<oCGlobalPositioningNode const*> found;
	root.GetAllGpn(&found, nullptr);
	EXPECT_EQ(found.GetLength(), good.size());
	expectOnlyGood(found, "all");
	// Emptied before each query, so the length checked next belongs to that query.
	found.Truncate(0);
	root.GetAllGpnAroundPos(&found, nullptr, oCVec3(0, 0, 0), 0.f, 40.f, false);
	EXPECT_EQ(found.GetLength(), good.size());
	expectOnlyGood(found, "around");
	found.Truncate(0);
	// The outermost good node is 10 to the side and 6 ahead, about 1.03 radians off the axis, so
	// the limit of 1.5 takes in all twenty.
	root.GetAllGpnInCone(&found, nullptr, oCVec3(0, 0, -5), oCVec3(0, 0, 1), 0.f, 40.f, 1.5f, false);
	EXPECT_EQ(found.GetLength(), good.size());
	expectOnlyGood(found, "cone");
	found.Truncate(0);
	root.GetAllGpnInLine(&found, nullptr, oCVec3(-20, 0, 0), oCVec3(20, 0, 0), 6.f, false);
	EXPECT_EQ(found.GetLength(), good.size());
	expectOnlyGood(found, "line");
	found.Truncate(0);
	oCMatrix4 at;
	root.GetAllGpnInExtent(&found, nullptr, oCExtentUnion(oCVec3(30, 30, 30)), at, true);
	EXPECT_EQ(found.GetLength(), good.size());
	expectOnlyGood(found, "extent");

	oCGlobalPositioningNode const* closest = nullptr;
	float limit = 100.f;
	root.GetClosestGpnFromPos(closest, limit, nullptr, oCVec3(0, 0, 0));
	// Its distance is 1, and its neighbours are about 1.41 away. Bad nodes at the origin, with
	// radii infinity and -1, would be closer if they were accepted.
	EXPECT_EQ(closest, &good[10]) << "at (0, 0, 1)";
	oCBestFacingGpnTraverser facing;
	facing.m_v3Position = oCVec3(0, 0, -1);
	facing.m_v3Facing = oCVec3(0, 0, 1);
	facing.m_fMaxDistance = 50.f;
	facing.m_fMaxAngle = 3.f;
	facing.m_fDistanceWeight = 1.f;
	facing.m_fAngleWeight = 1.f;
	// Init runs the search, so the parameters have to be set first. The node straight ahead, at
	// distance 2 and angle 0, beats its neighbours on both weights.
	facing.Init(root);
	EXPECT_EQ(facing.GetBestGpn(), &good[10]);
	facing.Destroy();

	// Bad query parameters report nothing.
	found.Truncate(0);
	// The three queries share one list, so a single report from any of them fails the check: a NaN
	// centre, an infinite maximum distance and a NaN line end.
	root.GetAllGpnAroundPos(&found, nullptr, oCVec3(nan, 0, 0), 0.f, 40.f, false);
	root.GetAllGpnAroundPos(&found, nullptr, oCVec3(0, 0, 0), 0.f, inf, false);
	root.GetAllGpnInLine(&found, nullptr, oCVec3(0, 0, 0), oCVec3(0, 0, nan), 2.f, false);
	EXPECT_TRUE(found.IsEmpty());
	for (oCGlobalPositioningNode& n : nodes)
		root.RemoveGpn(n);
	root.RemoveGpn(late);
	for (oCGlobalPositioningNode& n : good)
		root.RemoveGpn(n);
}
