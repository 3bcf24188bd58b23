// Graph path finding: grids made by the graph object, nearest nodes, links
// across graphs, bounds upkeep, and requests answered by the plain A*
// profile and walked by the request component.

#include <gtest/gtest.h>

#include "Detour/Graph/oPathFindingAstarGo.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/GeometryRecorder.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	void ExpectVec(oCVec3 const& a, oCVec3 const& b) { GeometryRecorderNear(a, b, 1e-4f); }

	// Each link is held by both of its nodes, so the sum counts it twice and is halved: three
	// nodes in a row give 1 + 2 + 1 = 4, thus 2 links. The result holds only while links are
	// symmetric.
	unsigned LinkCount(oCPathFindingAstarGraph const& graph)
	{
		unsigned n = 0;
		for (oCPathFindingAstarNode const* node : graph.GetNodes())
			n += node->GetNeighbors().GetLength();
		return n / 2;
	}

	// The radius of 1 cm lets only a node standing at p answer; a place without one gives nullptr,
	// which callers that dereference the result must rule out.
	oCPathFindingAstarNode* NodeAt(oCPathFindingAstarGraph const& graph, oCVec3 const& p)
	{
		return graph.FindNearestNode(p, 0.01f);
	}
} // namespace

TEST(DetourGraph, GridObjectCoversItsSideWithHolesAndMoves)
{
	oCGameLevel level;
	auto* grid = oTestAddNamedGo<oCPfAstarGraphGO>(level, "Grid");
	// The object's box stands on node (3, 5) of the grid centred on the
	// origin: x = -18.75 + 3 * 2.5, z = -18.75 + 5 * 2.5.
	auto* crate = oTestAddNamedGo<oCDummyGo>(level, "Crate");
	crate->SetInitialPos(oCVec3(-11.25f, 0.f, -6.25f));
	// The crate is placed before this call, since the grid is made here and the node under the
	// crate is left out: 16 x 16 - 1 = 255.
	grid->OnGameRegister();
	oCPathFindingAstarGraph const& graph = grid->m_oGraphCpt.GetGraph();
	EXPECT_EQ(grid->m_uGridSize, 16u);
	EXPECT_EQ(graph.GetNodes().GetLength(), 255u);
	EXPECT_EQ(NodeAt(graph, oCVec3(-11.25f, 0.f, -6.25f)), nullptr);
	// 2 x 15 x 16 links of the full grid, less the four around the hole.
	EXPECT_EQ(LinkCount(graph), 480u - 4u);
	// The extent is the full width, 15 gaps of 2.5 m = 37.5 m. The hole is inside the grid and
	// does not change it.
	ExpectVec(graph.GetBounds().GetExtent(), oCVec3(37.5f, 0.f, 37.5f));
	oCOBox3 box;
	grid->GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box, graph.GetBounds());

	oCBox3 const before = graph.GetBounds();
	oCVec3 const first = graph.GetNodes()[0]->GetPosition();
	grid->SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	ExpectVec(graph.GetNodes()[0]->GetPosition(), first + oCVec3(1.f, 0.f, 0.f));
	ExpectVec(graph.GetBounds().m_v3Min, before.m_v3Min + oCVec3(1.f, 0.f, 0.f));
	ExpectVec(graph.GetBounds().m_v3Max, before.m_v3Max + oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(grid->GetInitialPos(), oCVec3(1.f, 0.f, 0.f));

	// "Create graph" makes the grid again at the new place, the hole kept.
	grid->m_uGridSize = 1;
	grid->_UiSetCreateGraph(true);
	ASSERT_EQ(graph.GetNodes().GetLength(), 1u);
	EXPECT_EQ(LinkCount(graph), 0u);
	// The one node stands on the object's own position, so the grid is centred on the object, not
	// on the origin.
	ExpectVec(graph.GetNodes()[0]->GetPosition(), oCVec3(1.f, 0.f, 0.f));
	// A grid of no node, or of no spacing, makes nothing and breaks nothing.
	grid->m_uGridSize = 0;
	grid->_UiSetCreateGraph(true);
	EXPECT_TRUE(graph.GetNodes().IsEmpty());
	EXPECT_EQ(graph.GetBounds(), oCBox3::Empty);
	grid->m_uGridSize = 4;
	grid->m_fGridSpace = 0.f;
	grid->_UiSetCreateGraph(true);
	EXPECT_TRUE(graph.GetNodes().IsEmpty());
}

TEST(DetourGraph, CrossesLinkBothDiagonals)
{
	oCGoCptPfAstarGraph cpt;
	// Three nodes a side give 2 x 2 x 3 = 12 links along the axes, and the 2 x 2 cells with two
	// diagonals each give 8.
	cpt.CreateNodesGrid(oCVec3::Null, 1.f, 3, false, true);
	// 12 along the axes and 2 per cell.
	EXPECT_EQ(LinkCount(cpt.GetGraph()), 12u + 8u);
}

TEST(DetourGraph, NearestNode)
{
	oCPathFindingAstarGraph empty;
	EXPECT_EQ(empty.GetBounds(), oCBox3::Empty);
	EXPECT_EQ(empty.FindNearestNode(oCVec3::Null, 100.f), nullptr);

	oCPathFindingAstarGraph g;
	oCPathFindingAstarNode& a = g.CreateNode(oCVec3(-1.f, 0.f, 0.f));
	oCPathFindingAstarNode& b = g.CreateNode(oCVec3(1.f, 0.f, 0.f));
	oCPathFindingAstarGraph far;
	oCPathFindingAstarNode& c = far.CreateNode(oCVec3(0.f, 0.f, 0.9f));
	oCPathFindingAstarPlainWorld world;
	world.AddGraph(g);
	world.AddGraph(far);
	struct SCase
	{
		char const* m_sReason;
		oCVec3 m_v3Point;
		float m_fRadius;
		oCPathFindingAstarNode* m_pWant;
	};
	// From (0, 0, 0.5) the nodes of g are sqrt(1.25) = 1.12 m away and c only 0.4 m. From (-1, 0,
	// -2) node a is at exactly 2 m, which a radius of 2 m does not admit.
	SCase const cases[] = {
		{"equal distances: the first node in order wins", oCVec3(0.f, 0.f, -0.5f), 10.f, &a},
		{"the nearer of two", oCVec3(0.8f, 0.f, 0.f), 10.f, &b},
		{"a later graph wins with a strictly smaller distance", oCVec3(0.f, 0.f, 0.5f), 10.f, &c},
		{"the limit is strict", oCVec3(-1.f, 0.f, -2.f), 2.f, nullptr},
		{"just inside the limit", oCVec3(-1.f, 0.f, -1.99f), 2.f, &a},
		{"nothing within the radius", oCVec3(50.f, 0.f, 0.f), 5.f, nullptr},
	};
	for (SCase const& t : cases)
	{
		SCOPED_TRACE(t.m_sReason);
		EXPECT_EQ(world.FindNearestNode(t.m_v3Point, t.m_fRadius), t.m_pWant);
	}
	// b is exactly 4 m from the point and the limit is strict, so nothing is found. Starting from
	// 0, best shows that the call wrote the limit into it.
	float best = 0.f;
	EXPECT_EQ(g.FindNearestNode(oCVec3(5.f, 0.f, 0.f), 4.f, best), nullptr);
	EXPECT_EQ(best, 4.f) << "the limit when nothing is found";
	world.RemoveGraph(far);
	EXPECT_EQ(far.GetWorld(), nullptr);
}

TEST(DetourGraph, AutoLinkAcrossGraphs)
{
	oCPathFindingAstarGraph g1;
	oCPathFindingAstarGraph g2;
	oCPathFindingAstarNode& edge = g1.CreateNode(oCVec3(0.f, 0.f, 0.f));
	oCPathFindingAstarNode& inside = g1.CreateNode(oCVec3(-3.f, 0.f, 0.f));
	oCPathFindingAstarNode& near = g2.CreateNode(oCVec3(1.5f, 0.f, 0.f));
	oCPathFindingAstarNode& corner = g2.CreateNode(oCVec3(1.5f, 0.f, 1.5f));
	oCPathFindingAstarNode& away = g2.CreateNode(oCVec3(5.f, 0.f, 0.f));
	oCPathFindingAstarPlainWorld world;
	world.AddGraph(g1);
	world.AddGraph(g2);
	edge.m_fLinkRadius = 2.f;
	edge._AutoLinkOuterNeighbors();
	struct SCase
	{
		char const* m_sReason;
		oCPathFindingAstarNode* m_pOther;
		bool m_bLinked;
	};
	SCase const cases[] = {
		{"within the radius", &near, true},
		{"each axis within but the distance beyond (2.12 m)", &corner, false},
		{"too far", &away, false},
	};
	for (SCase const& t : cases)
	{
		SCOPED_TRACE(t.m_sReason);
		EXPECT_EQ(edge.IsLinkedTo(*t.m_pOther), t.m_bLinked);
		EXPECT_EQ(t.m_pOther->IsLinkedTo(edge), t.m_bLinked) << "links are symmetric";
	}
	// The graph calls only the nodes whose radius is 0: none links here.
	inside.m_fLinkRadius = 0.f;
	g1.AutoLinkOuterNeighbors();
	EXPECT_TRUE(inside.GetNeighbors().IsEmpty());
	edge.m_fLinkRadius = 0.f;
	// Called on g1 only and checked from the node in g2: unlinking takes the link out of both
	// ends.
	g1.UnlinkOuterNeighbors();
	EXPECT_FALSE(near.IsLinkedTo(edge));
}

TEST(DetourGraph, BoundsUpkeep)
{
	oCPathFindingAstarGraph g;
	oCPathFindingAstarNode& lo = g.CreateNode(oCVec3(0.f, 0.f, 0.f));
	oCPathFindingAstarNode& mid = g.CreateNode(oCVec3(1.f, 1.f, 1.f));
	g.CreateNode(oCVec3(2.f, 2.f, 2.f));
	struct SCase
	{
		char const* m_sReason;
		oCPathFindingAstarNode* m_pNode;
		oCVec3 m_v3To;
		oCVec3 m_v3Min;
		oCVec3 m_v3Max;
	};
	// The rows build on each other: in the second, mid is still at (3, 1, 1) from the first.
	// Moving lo leaves (1, 1, 1), (3, 1, 1) and (2, 2, 2), hence the minimum of 1 and the maximum
	// (3, 2, 2).
	SCase const cases[] = {
		{"a node strictly inside moving out extends the bounds", &mid, oCVec3(3.f, 1.f, 1.f), oCVec3(0.f), oCVec3(3.f, 2.f, 2.f)},
		{"a node on a face moving in shrinks them", &lo, oCVec3(1.f, 1.f, 1.f), oCVec3(1.f), oCVec3(3.f, 2.f, 2.f)},
	};
	for (SCase const& t : cases)
	{
		SCOPED_TRACE(t.m_sReason);
		t.m_pNode->SetPosition(t.m_v3To);
		ExpectVec(g.GetBounds().m_v3Min, t.m_v3Min);
		ExpectVec(g.GetBounds().m_v3Max, t.m_v3Max);
	}
	// mid alone held x = 3; without it the nodes (1, 1, 1) and (2, 2, 2) remain, so the maximum
	// must be worked out again from them.
	g.DestroyNode(mid);
	ExpectVec(g.GetBounds().m_v3Max, oCVec3(2.f));

	oCPathFindingAstarGraph one;
	oCPathFindingAstarNode& only = one.CreateNode(oCVec3(4.f));
	one.DestroyNode(only);
	// With its last node gone the graph is back to the empty box, not to a box of no size at the
	// old place.
	EXPECT_EQ(one.GetBounds(), oCBox3::Empty);
}

TEST(DetourGraph, PlainProfileAnswersRequests)
{
	oCGoCptPfAstarGraph cpt;
	// Nodes run from -2 to 2 on both axes, 1 m apart and without diagonals, so the cost of a path
	// is its number of steps.
	cpt.CreateNodesGrid(oCVec3::Null, 1.f, 5, false, false);
	oCPathFindingAstarGraph& g = cpt.GrabGraph();
	// A wall across x = 0 with one gap at z = 2.
	for (float z : {-2.f, -1.f, 0.f, 1.f})
		g.DestroyNode(*NodeAt(g, oCVec3(0.f, 0.f, z)));
	oCPathFindingAstarPlainWorld world;
	world.AddGraph(g);
	auto* walk = oNew<oCPathFindingAstarPlainProfile>(oCTStr<char>("Walk"));
	world.AddProfile(*walk);
	world.AddProfile(*oNew<oCPathFindingAstarPlainProfile>(oCTStr<char>("Run")));
	EXPECT_EQ(world.FindProfileByName(oCTStr<char>("Walk")), walk);
	EXPECT_EQ(world.FindProfileByName(oCTStr<char>("walk")), nullptr) << "names match exactly";
	EXPECT_EQ(world.GetProfiles()[0]->GetName(), oCTStr<char>("Run")) << "the newest first";

	oCPathFindingAstarRequest request(*walk);
	request.SetAndStart(oCVec3(-2.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), 0.5f);
	ASSERT_EQ(request.GetState(), oCPathFindingAstarRequestValues::Found);
	// Up to z = 2, through the gap, down again: 4 + 2 + 2 steps of 1 m.
	EXPECT_FLOAT_EQ(request.GetPathCost(), 8.f);
	ASSERT_EQ(request.GetResultNodes().GetLength(), 9u);
	// Two steps in x and two in z lead to the gap in whatever order they are taken, so it is at
	// index 4 for every shortest path.
	ExpectVec(request.GetResultNodes()[4]->GetPosition(), oCVec3(0.f, 0.f, 2.f));
	for (unsigned i = 1; i < request.GetResultNodes().GetLength(); ++i)
		EXPECT_TRUE(request.GetResultNodes()[i - 1]->IsLinkedTo(*request.GetResultNodes()[i]));

	request.SetAndStart(oCVec3(-2.f, 0.f, 10.f), oCVec3(2.f, 0.f, 0.f), 0.5f);
	EXPECT_EQ(request.GetState(), oCPathFindingAstarRequestValues::Failed) << "no start node within the radius";
	// The same request is started again once the last gap is gone: a failed search must leave no
	// nodes of the path it found before.
	g.DestroyNode(*NodeAt(g, oCVec3(0.f, 0.f, 2.f)));
	request.SetAndStart(oCVec3(-2.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), 0.5f);
	EXPECT_EQ(request.GetState(), oCPathFindingAstarRequestValues::Failed) << "the wall closed";
	EXPECT_TRUE(request.GetResultNodes().IsEmpty());
	request.Clear();
	EXPECT_EQ(request.GetState(), oCPathFindingAstarRequestValues::Idle);
	// The request is a local declared after world, so it is destroyed first; it is taken off its
	// profile while both still exist.
	walk->RemoveRequest(request);
}

TEST(DetourGraph, RequestComponentWalksAnAnswer)
{
	oCGoCptPfAstarGraph cpt;
	cpt.CreateNodesGrid(oCVec3::Null, 1.f, 3, false, false);
	oCPathFindingAstarPlainWorld world;
	world.AddGraph(cpt.GrabGraph());
	auto* walk = oNew<oCPathFindingAstarPlainProfile>(oCTStr<char>("Walk"));
	world.AddProfile(*walk);

	oCGoCptPfAstarRequest component;
	oCTString<char> name;
	component.BuildShortName(name);
	EXPECT_EQ(name, oCTStr<char>("<no profile>>"));
	component.AttachToProfile(*walk);
	// Both ends lie 0.2 m outside the outer nodes at x = -1 and x = 1, so the walk has them as
	// points of their own besides the three nodes.
	oCVec3 const from(-1.2f, 0.f, -1.f);
	oCVec3 const to(1.2f, 0.f, -1.f);
	component.StartRequest(from, to);
	ASSERT_EQ(component.GetRequest().GetState(), oCPathFindingAstarRequestValues::Found);
	ASSERT_EQ(component.GetRequest().GetResultNodes().GetLength(), 3u);
	EXPECT_EQ(component.GetPointsCount(), 5u);
	oCVec3 const want[5] = {from, oCVec3(-1.f, 0.f, -1.f), oCVec3(0.f, 0.f, -1.f), oCVec3(1.f, 0.f, -1.f), to};
	std::vector<unsigned> lastAt;
	// The move is in the loop header, so each round checks one point before going on. It is also
	// called once on the last point, after the final round.
	for (unsigned i = 0; i < 5; ++i, component.MoveOnNextPoint())
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(component.GetCurrentPointIndex(), i);
		ExpectVec(component.GetCurrentPoint(), want[i]);
		ExpectVec(component.GetNextPoint(), want[i < 4 ? i + 1 : 4]);
		if (component.IsOnLastPoint())
			lastAt.push_back(i);
	}
	EXPECT_EQ(lastAt, std::vector<unsigned>{4}) << "on the last point only at the end";
	component.ClearRequest();
	// The count is the nodes plus the two ends: 3 + 2 = 5 with an answer, 0 + 2 = 2 without.
	EXPECT_EQ(component.GetPointsCount(), 2u);
	walk->RemoveRequest(const_cast<oCPathFindingAstarRequest&>(component.GetRequest()));
}

TEST(DetourGraph, DrawingRaisesTheTwoDirections)
{
	oCPathFindingAstarGraph g;
	oCPathFindingAstarNode& a = g.CreateNode(oCVec3(0.f));
	oCPathFindingAstarNode& b = g.CreateNode(oCVec3(2.f, 0.f, 0.f));
	a.Link(b);
	CGeometryRecorder recorder;
	recorder.m_v3CameraPosition = oCVec3(0.f, 10.f, 0.f);
	recorder.m_bKeepPolylines = true;
	g.DebugDraw(recorder);
	std::vector<SGeometryDrawCall> const arrows = recorder.Named("Line3d");
	ASSERT_EQ(arrows.size(), 2u);
	// Each arrow starts at its node, the two directions 0.1 m apart.
	float const y0 = arrows[0].m_aPoints[0].m_fY;
	float const y1 = arrows[1].m_aPoints[0].m_fY;
	// Which direction is drawn first is left open: the smaller height must be 0.1 m and the larger
	// 0.2 m.
	EXPECT_NEAR(std::min(y0, y1), 0.1f, 1e-5f);
	EXPECT_NEAR(std::max(y0, y1), 0.2f, 1e-5f);
	EXPECT_EQ(recorder.Named("Circle").size(), 2u);
	EXPECT_EQ(recorder.Named("AABox").size(), 1u);
}

TEST(DetourGraph, GraphObjectRoundTrips)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPfAstarGraphGO saved;
		// The object starts with 16 nodes a side, 2.5 m apart, so other values here show that the
		// loaded ones come from the saved object.
		saved.m_fGridSpace = 1.5f;
		saved.m_uGridSize = 3;
		saved.m_bCrosses = true;
		saved._UiSetCreateGraph(true);
		saved.m_oGraphCpt.GrabGraph().m_oColor = oColors::Orange;
		oCPfAstarGraphGO loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		oCPathFindingAstarGraph const& g = loaded.m_oGraphCpt.GetGraph();
		EXPECT_EQ(loaded.m_fGridSpace, 1.5f);
		EXPECT_EQ(loaded.m_uGridSize, 3u);
		EXPECT_TRUE(loaded.m_bCrosses);
		ASSERT_EQ(g.GetNodes().GetLength(), 9u);
		EXPECT_EQ(LinkCount(g), 12u);
		EXPECT_EQ(g.GetBounds(), saved.m_oGraphCpt.GetGraph().GetBounds());
		EXPECT_EQ(g.m_oColor, oColors::Orange);
		for (oCPathFindingAstarNode const* n : g.GetNodes())
		{
			// The node must point at the graph it was loaded into, not at the saved one, which is
			// still alive here.
			EXPECT_EQ(n->GetGraph(), &g);
			for (oCPathFindingAstarNode const* m : n->GetNeighbors())
				EXPECT_TRUE(m->IsLinkedTo(*n)) << "links stay symmetric";
		}
	}
}
