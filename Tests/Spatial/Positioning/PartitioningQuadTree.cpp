/*
 * Checks the 2D and 3D quadtrees through their public calls: which agents a nearby walk reports
 * and in what order, when cells split and merge, how height ranges grow, and what the debug view
 * draws. A test sets the root bounds, adds agents through PartAgent, then starts a traverser with
 * PartFound as callback and an SPartWalk as user data. PartFound writes into that SPartWalk, and
 * the test compares the result with agents it placed itself. Query agents stay inactive, so they
 * give the walk its box without being reported.
 */
#include "Spatial/oPartitioningQuadTree.h"

#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// State shared between a test and PartFound for one or more walks. It is not reset by a walk,
	// so a test that reuses it clears m_aFound first. m_pTree may stay null as long as neither
	// destroy option is set.
	struct SPartWalk
	{
		// In the order reported. When m_bDestroyGiven is set the pointers refer to destroyed
		// agents, so only their number may be used.
		std::vector<oIPartitioningAgent*> m_aFound;
		oIPartitioning* m_pTree = nullptr;
		bool m_bDestroyGiven = false;
		oIPartitioningAgent* m_pDestroyOnFirst = nullptr; // destroyed when the first agent is reported
	};

	// Casts the user data without a check, so each traversal must pass an SPartWalk.
	void PartFound(oIPartitioningTraverser& traverser, oIPartitioningAgent& agent)
	{
		SPartWalk& walk = *static_cast<SPartWalk*>(traverser.GetUserData());
		// Taken before the push, since afterwards the list is never empty.
		bool const first = walk.m_aFound.empty();
		walk.m_aFound.push_back(&agent);
		if (walk.m_bDestroyGiven)
			walk.m_pTree->DestroyAgent(agent);
		if (first && walk.m_pDestroyOnFirst)
		{
			walk.m_pTree->DestroyAgent(*walk.m_pDestroyOnFirst);
			// Cleared so that clearing m_aFound and walking again cannot destroy the same agent
			// twice.
			walk.m_pDestroyOnFirst = nullptr;
		}
	}

	// Creates an agent, gives it a place and only then activates it. The type must be below the
	// count given to the tree's constructor: CreateAgent returns null for others, and the result
	// is used at once.
	oIPartitioningAgent* PartAgent(oCPartitioningQuadTree& tree, unsigned type, oCVec3 const& at, float radius = 0.5f,
		bool active = true)
	{
		oIPartitioningAgent* a = tree.CreateAgent(type, nullptr);
		a->UpdateBoundingSphere(at, radius);
		if (active)
			a->Activate();
		return a;
	}
} // namespace

TEST(PartitioningQuadTree, ACallbackMayDestroyTheAgentItWasGiven)
{
	for (bool vertical : {false, true})
	{
		SCOPED_TRACE(vertical ? "3D" : "2D");
		std::unique_ptr<oCPartitioningQuadTree> tree;
		if (vertical)
			tree.reset(new oCQuadTree3(1));
		else
			tree.reset(new oCQuadTree2(1));
		// The two corners are X and Z; height is not part of the root bounds, even for the 3D
		// tree.
		tree->SetRootBounding({oCVec2(0.f, 0.f), oCVec2(16.f, 16.f)});
		// Centres run from X 3.0 to 3.3, all well within the query's radius of 2, so a walk that
		// lost its place after a destroy would report fewer than four.
		for (int i = 0; i < 4; ++i)
			PartAgent(*tree, 0, oCVec3(3.f + 0.1f * float(i), 0.f, 3.f));
		oIPartitioningAgent* query = PartAgent(*tree, 0, oCVec3(3.f, 0.f, 3.f), 2.f, false);
		oIPartitioningTraverser* t = tree->CreateTraverser();
		SPartWalk walk;
		walk.m_pTree = tree.get();
		walk.m_bDestroyGiven = true;
		t->TraverseAgentNearbies(&PartFound, *query, &walk);
		EXPECT_EQ(walk.m_aFound.size(), 4u) << "every following agent still reported";
		// The inactive query is the one left: inactive agents count too.
		EXPECT_EQ(tree->GetAgentCount(), 1u);

		tree->DestroyTraverser(*t);
	}
}

TEST(PartitioningQuadTree, SafeWalkPastAFollowingAgentDestroyed)
{
	oCQuadTree2 tree(1);
	tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(16.f, 16.f)});
	// New agents go to the front of the list, so creating last, middle, head gives the walk order
	// head, middle, last. The callback for head destroys middle, which is the very next one to
	// visit.
	oIPartitioningAgent* last = PartAgent(tree, 0, oCVec3(3.f, 0.f, 3.f));
	oIPartitioningAgent* middle = PartAgent(tree, 0, oCVec3(3.1f, 0.f, 3.f));
	PartAgent(tree, 0, oCVec3(3.2f, 0.f, 3.f)); // the head: walked first
	oIPartitioningAgent* query = PartAgent(tree, 0, oCVec3(3.f, 0.f, 3.f), 2.f, false);
	oIPartitioningTraverser* t = tree.CreateTraverser();
	SPartWalk walk;
	walk.m_pTree = &tree;
	walk.m_pDestroyOnFirst = middle;
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	// An assertion that stops the test, because element 1 is read next.
	ASSERT_EQ(walk.m_aFound.size(), 2u);
	EXPECT_EQ(walk.m_aFound[1], last) << "the walk goes on past the destroyed one";
}

TEST(PartitioningQuadTree, TypeListsAndCopies)
{
	// Three types, so the valid numbers are 0, 1 and 2.
	oCQuadTree2 tree(3);
	tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(16.f, 16.f)});
	oIPartitioningAgent* a0 = PartAgent(tree, 0, oCVec3(5.f, 0.f, 5.f));
	PartAgent(tree, 1, oCVec3(5.f, 0.f, 5.f));
	oIPartitioningAgent* a2 = PartAgent(tree, 2, oCVec3(5.f, 0.f, 5.f));
	PartAgent(tree, 2, oCVec3(5.f, 0.f, 5.f), 0.5f, false); // inactive
	// Captured so that the expected error can be examined; the message has to name the rejected
	// type.
	testing::internal::CaptureStderr();
	EXPECT_EQ(tree.CreateAgent(3, nullptr), nullptr) << "no such type";
	EXPECT_NE(testing::internal::GetCapturedStderr().find("type 3"), std::string::npos);
	oIPartitioningAgent* query = PartAgent(tree, 0, oCVec3(5.f, 0.f, 5.f), 1.f, false);
	oIPartitioningTraverser* t = tree.CreateTraverser();
	// With only type 2 listed, a0 and the type 1 agent are passed over by type and the second type
	// 2 agent because it is inactive.
	t->m_aTypes.AddCopy(2);
	SPartWalk walk;
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	ASSERT_EQ(walk.m_aFound.size(), 1u);
	EXPECT_EQ(walk.m_aFound[0], a2);

	// Every type, 0 upward, when the list is empty.
	t->m_aTypes.Clear();
	walk.m_aFound.clear();
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	ASSERT_EQ(walk.m_aFound.size(), 3u);
	EXPECT_EQ(walk.m_aFound[0], a0);
	EXPECT_EQ(walk.m_aFound[2], a2);

	// A copy of a placed agent is found without a bounding update of its own.
	oIPartitioningAgent* copy = tree.CreateAgent(1, a0);
	copy->Activate();
	t->m_aTypes.AddCopy(1);
	walk.m_aFound.clear();
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	// Both type 1 agents lie at the same spot; the copy is newer and therefore comes first.
	ASSERT_EQ(walk.m_aFound.size(), 2u);
	EXPECT_EQ(walk.m_aFound[0], copy);
	// Three active agents, one inactive, the query and the copy make 6. The failed creation of
	// type 3 added nothing.
	EXPECT_EQ(tree.GetAgentCount(), 6u);

	// Unsupported traversals report nothing, with one error.
	testing::internal::CaptureStderr();
	walk.m_aFound.clear();
	t->TraverseSphereNearbies(&PartFound, oCVec3(5.f, 0.f, 5.f), 10.f, &walk);
	t->TraverseSphereNearbies(&PartFound, oCVec3(5.f, 0.f, 5.f), 10.f, &walk);
	std::string const errors = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(walk.m_aFound.empty());
	// Equal first and last positions mean the word occurs at most once over the two calls. They
	// would also be equal with no output at all, which the search for "sphere" rules out.
	EXPECT_EQ(errors.find("error"), errors.rfind("error")) << errors;
	EXPECT_NE(errors.find("sphere"), std::string::npos) << errors;
}

TEST(PartitioningQuadTree, SplitsAndFindsAcrossCells)
{
	oCQuadTree2 tree(1);
	tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(16.f, 16.f)});
	std::vector<oIPartitioningAgent*> agents;
	// Centres run from X 1 to 14.3 in one row, spreading the agents over both halves of the root.
	for (int i = 0; i < 20; ++i)
		agents.push_back(PartAgent(tree, 0, oCVec3(1.f + 0.7f * float(i), 0.f, 2.f), 0.2f));
	// Splitting and merging are checked only after Update, here and at the end of the test.
	tree.Update();
	EXPECT_GT(tree.CountCells(), 1u);
	oIPartitioningAgent* query = PartAgent(tree, 0, oCVec3(4.f, 0.f, 2.f), 1.f, false);
	oIPartitioningTraverser* t = tree.CreateTraverser();
	SPartWalk walk;
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	// Centres 1 + 0.7 i within 4 +- 1.2: i from 3 to 6.
	EXPECT_EQ(walk.m_aFound.size(), 4u);
	// Moved far, an agent leaves the query's reach; the same box again is no move.
	oCQuadTreeCell* before = static_cast<oCQuadTreeAgent*>(agents[4])->GetCell();
	agents[4]->UpdateBoundingSphere(oCVec3(1.f + 0.7f * 4.f, 9.f, 2.f), 0.2f); // Y does not count in 2D
	EXPECT_EQ(static_cast<oCQuadTreeAgent*>(agents[4])->GetCell(), before);
	// Agent 4 was at X 3.8, one of the four found, so moving it to the far corner leaves three.
	agents[4]->UpdateBoundingSphere(oCVec3(14.f, 0.f, 14.f), 0.2f);
	walk.m_aFound.clear();
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	EXPECT_EQ(walk.m_aFound.size(), 3u);
	for (oIPartitioningAgent* a : agents)
		tree.DestroyAgent(*a);
	tree.DestroyAgent(*query);
	EXPECT_EQ(tree.GetAgentCount(), 0u);
	tree.Update();
	EXPECT_EQ(tree.CountCells(), 1u) << "merged back";
}

TEST(PartitioningQuadTree, VerticalRangesWidenUpTheAncestors)
{
	oCQuadTree3 tree(1);
	tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(16.f, 16.f)});
	// Minimum above maximum marks a height range that holds nothing yet.
	EXPECT_GT(tree.GetRootCell().GetBounds().m_v3Min.m_fY, tree.GetRootCell().GetBounds().m_v3Max.m_fY) << "empty";
	std::vector<oIPartitioningAgent*> agents;
	for (int i = 0; i < 10; ++i)
		agents.push_back(PartAgent(tree, 0, oCVec3(1.f + 0.3f * float(i), 0.5f, 1.f), 0.1f));
	tree.Update();
	auto* a = static_cast<oCQuadTreeAgent*>(agents[0]);
	oCQuadTreeCell const* leaf = a->GetCell();
	// The climb below needs a real split; with everything in the root there would be no ancestors
	// to widen.
	ASSERT_NE(leaf, &tree.GetRootCell());
	EXPECT_FLOAT_EQ(leaf->GetBounds().m_v3Max.m_fY, 0.6f);
	// Rising above its cell, it climbs, comes back down by X and Z, and every
	// cell on the way widens to it.
	a->UpdateBoundingSphere(oCVec3(1.f, 10.f, 1.f), 0.1f);
	EXPECT_EQ(a->GetCell(), leaf);
	for (oCQuadTreeCell const* c = leaf; c; c = c->GetParent())
	{
		EXPECT_FLOAT_EQ(c->GetBounds().m_v3Max.m_fY, 10.1f);
		// The minimum stays at 0.5 - 0.1 = 0.4, although the agent itself now starts at 9.9.
		EXPECT_FLOAT_EQ(c->GetBounds().m_v3Min.m_fY, 0.4f);
	}
	// Ranges never shrink.
	a->UpdateBoundingSphere(oCVec3(1.f, 0.5f, 1.f), 0.1f);
	EXPECT_FLOAT_EQ(leaf->GetBounds().m_v3Max.m_fY, 10.1f);
	// Y counts in the overlap.
	oIPartitioningAgent* query = PartAgent(tree, 0, oCVec3(2.f, 5.f, 1.f), 2.f, false);
	oIPartitioningTraverser* t = tree.CreateTraverser();
	SPartWalk walk;
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	EXPECT_TRUE(walk.m_aFound.empty());
	// Now Y -1 to 3, which takes in the agents' heights.
	query->UpdateBoundingSphere(oCVec3(2.f, 1.f, 1.f), 2.f);
	t->TraverseAgentNearbies(&PartFound, *query, &walk);
	EXPECT_FALSE(walk.m_aFound.empty());
}

TEST(PartitioningQuadTree, DebugDrawing)
{
	CGeometryRecorder recorder;
	oCDebugDrawInfo const info;
	{
		oCQuadTree2 tree(1);
		tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(8.f, 8.f)});
		// Nine agents between X 1 and 2.6 force one split; all of them fall in the child covering
		// 0 to 4.
		for (int i = 0; i < 9; ++i)
			PartAgent(tree, 0, oCVec3(1.f + 0.2f * float(i), 0.f, 1.f), 0.1f);
		oIPartitioningAgent* off = PartAgent(tree, 0, oCVec3(6.f, 0.f, 6.f), 0.5f, false);
		static_cast<oCQuadTreeAgent*>(off)->m_oDebugColor = oColors::Red;
		tree.Update();
		tree.DebugDraw(recorder, info);
		auto boxes = recorder.Named("AABox");
		ASSERT_EQ(boxes.size(), 5u) << "the root and its four children";
		GeometryRecorderNear(boxes[0].m_aPoints[0], oCVec3(0.f, 0.f, 0.f));
		GeometryRecorderNear(boxes[0].m_aPoints[1], oCVec3(8.f, 10.f, 8.f));
		// In 2D the drawn height is not a real range: the root spans 0 to 10 and a child reaches
		// 0.5 further both ways.
		GeometryRecorderNear(boxes[1].m_aPoints[0], oCVec3(0.f, -0.5f, 0.f));
		GeometryRecorderNear(boxes[1].m_aPoints[1], oCVec3(4.f, 10.5f, 4.f));
		EXPECT_EQ(boxes[0].m_oColor, oColors::LightGray);
		auto corners = recorder.Named("AABoxCorners");
		// Nine active agents and the inactive one: the debug view shows both kinds.
		ASSERT_EQ(corners.size(), 10u);
		for (auto const& c : corners)
		{
			EXPECT_EQ(c.m_aValues[0], 0.25f);
			// Fixed heights in 2D, whatever the agent's radius.
			EXPECT_EQ(c.m_aPoints[0].m_fY, -1.f);
			EXPECT_EQ(c.m_aPoints[1].m_fY, 1.f);
		}
		float h, s, l;
		oColors::Red.GetToHSL(h, s, l);
		oCColor dim;
		dim.SetFromHSL(h, s, l * 0.5f);
		// Looks through all the corners, so the test does not depend on the order in which agents
		// are drawn.
		bool dimmed = false;
		for (auto const& c : corners)
			dimmed |= c.m_oColor == dim;
		EXPECT_TRUE(dimmed) << "the inactive agent at half lightness";
	}
	// Drops the first tree's calls, which would otherwise be counted with those of the second.
	recorder.m_aCalls.clear();
	{
		oCQuadTree3 tree(1);
		tree.SetRootBounding({oCVec2(0.f, 0.f), oCVec2(8.f, 8.f)});
		tree.DebugDraw(recorder, info);
		auto boxes = recorder.Named("AABox");
		ASSERT_EQ(boxes.size(), 1u);
		EXPECT_EQ(boxes[0].m_oColor, oColors::Gray) << "an empty range";
		GeometryRecorderNear(boxes[0].m_aPoints[0], oCVec3(0.f, -0.1f, 0.f));
		PartAgent(tree, 0, oCVec3(2.f, 3.f, 2.f), 1.f);
		recorder.m_aCalls.clear();
		tree.DebugDraw(recorder, info);
		boxes = recorder.Named("AABox");
		ASSERT_EQ(boxes.size(), 1u);
		EXPECT_EQ(boxes[0].m_oColor, oColors::LightGray);
		// The agent at Y 3 with radius 1 gives 2 to 4. Placing it is enough to widen the root; no
		// Update is needed.
		GeometryRecorderNear(boxes[0].m_aPoints[0], oCVec3(0.f, 2.f, 0.f));
		GeometryRecorderNear(boxes[0].m_aPoints[1], oCVec3(8.f, 4.f, 8.f));
	}
}
