#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Render/SceneGraphTestSupport.h"
#include "Support/TestReflection.h"

namespace
{
	oCTestNode* oNewNode(oCVec3 const& translation = oCVec3())
	{
		oCTestNode* node = oNew<oCTestNode>();
		node->SetTranslation(translation);
		return node;
	}

	void oExpectNear(oCVec3 const& a, oCVec3 const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f);
	}
} // namespace

TEST(GraphNode, WorldMatrices)
{
	oCSceneGraph graph;
	oCQuaternion const quarterY(0.f, std::sin(0.7853982f), 0.f, std::cos(0.7853982f)); // 90 degrees about y
	oCTestNode* parent = oNewNode(oCVec3(10.f, 0.f, 0.f));
	parent->SetRotation(quarterY);
	parent->SetScale(oCVec3(2.f, 2.f, 2.f));
	oCTestNode* child = oNewNode(oCVec3(1.f, 0.f, 0.f));
	oCLocalRotation3dGraphNode* follower = oNew<oCLocalRotation3dGraphNode>();
	follower->SetTranslation(oCVec3(0.f, 1.f, 0.f));
	oCTestNode* plain = oNewNode(oCVec3(1.f, 2.f, 3.f));
	oCMatrix3dGraphNode* matrix = oNew<oCMatrix3dGraphNode>();
	oCMatrix4 local;
	local.SetTranslation(oCVec3(0.f, 0.f, 5.f));
	matrix->SetLocalMatrix(local);
	parent->AttachChild(*child);
	parent->AttachChild(*follower);
	parent->AttachChild(*matrix);
	graph.AttachToRootNode(*parent);
	graph.AttachToRootNode(*plain);
	parent->SetTranslation(oCVec3(10.f, 0.f, 1.f)); // queues the moved subtree
	plain->SetTranslation(oCVec3(1.f, 2.f, 3.f));   // unchanged: stays unqueued
	graph._UpdateSceneGraph();
	plain->ForceUpdateWorldTransformRec();

	struct oSCase
	{
		char const* m_szReason;
		oI3dGraphNode const* m_pNode;
		oCVec3 m_v3Translation;
		oCVec3 m_v3Right; // the first row: the node's x axis in the world
	};
	oSCase const cases[] = {
		{"the root stays identity", &graph.GetRootNode(), oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f)},
		{"a child of the root at (1, 2, 3) is exactly there", plain, oCVec3(1.f, 2.f, 3.f), oCVec3(1.f, 0.f, 0.f)},
		{"the parent: rotated and scaled", parent, oCVec3(10.f, 0.f, 1.f), oCVec3(0.f, 0.f, -2.f)},
		{"local x parent: x of the child maps through the parent's rotation and scale", child, oCVec3(10.f, 0.f, -1.f), oCVec3(0.f, 0.f, -2.f)},
		{"a local-rotation node follows the position only", follower, oCVec3(10.f, 1.f, 1.f), oCVec3(1.f, 0.f, 0.f)},
		{"a matrix node: local matrix x parent", matrix, oCVec3(20.f, 0.f, 1.f), oCVec3(0.f, 0.f, -2.f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oExpectNear(c.m_pNode->GetWorldTransform().GetTranslation(), c.m_v3Translation);
		oExpectNear(c.m_pNode->GetWorldTransform().GetRight(), c.m_v3Right);
	}
	EXPECT_TRUE(graph.GetRootNode().GetWorldTransform() == oCMatrix4::Identity);
	EXPECT_EQ(plain->GetWorldTransform().GetTranslation().m_fY, 2.f); // exact, not near
	oExpectNear(follower->GetWorldTransform().GetUp(), oCVec3(0.f, 1.f, 0.f));
}

TEST(GraphNode, LevelsAndQueueing)
{
	oCSceneGraph graph;
	oCTestNode* primary = oNewNode();
	oCTestNode* a = oNewNode();
	oCTestNode* b = oNewNode();
	oCTestNode* free = oNewNode();
	oCTestNode* freeChild = oNewNode();

	// A free parent: the child stays out of any graph; the parent only gets
	// its dirty bit (nothing to queue with).
	free->AttachChild(*freeChild);
	EXPECT_EQ(freeChild->GetGraphLevel(), -1);
	EXPECT_TRUE(free->IsWorldTransformDirty());
	EXPECT_FALSE(freeChild->IsQueued() || free->IsQueued());
	EXPECT_FALSE(free->AttachChild(*freeChild)); // has a parent already
	EXPECT_FALSE(freeChild->AttachChild(*free)); // would make a cycle

	// Directly under the root: level 1, dirty and queued at once; a move
	// before the update adds no second entry.
	graph.AttachToRootNode(*primary);
	EXPECT_EQ(primary->GetGraphLevel(), 1);
	EXPECT_TRUE(primary->IsWorldTransformDirty());
	EXPECT_TRUE(primary->IsQueued());
	EXPECT_EQ(graph.GetDirtyNodes().GetLength(), 1u);
	primary->SetTranslation(oCVec3(0.f, 1.f, 0.f));
	EXPECT_TRUE(primary->IsQueued());
	EXPECT_EQ(graph.GetDirtyNodes().GetLength(), 1u);
	graph._UpdateSceneGraph();
	EXPECT_FALSE(primary->IsQueued());
	EXPECT_EQ(primary->GetUpdateIndex(), -1);
	EXPECT_FALSE(primary->IsWorldTransformDirty());

	struct oSCase
	{
		char const* m_szReason;
		std::function<void()> m_fnAct;
		unsigned m_uQueued;
	};
	oSCase const cases[] = {
		{"attaching under a level-1 node queues the primary", [&] { primary->AttachChild(*a); }, 1},
		{"a second node of the same subtree adds no entry", [&] { primary->AttachChild(*b); }, 1},
		{"a moved level-2 node queues its primary once", [&] { a->SetTranslation(oCVec3(1.f, 0.f, 0.f)); }, 1},
		{"an already dirty, already queued node is not queued again", [&] { primary->_SetWorldTransformDirty(); }, 1},
		{"the update empties the list", [&] { graph._UpdateSceneGraph(); }, 0},
		{"level-2 change after an update queues the primary again", [&] { b->SetTranslation(oCVec3(0.f, 0.f, 2.f)); }, 1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		c.m_fnAct();
		EXPECT_EQ(graph.GetDirtyNodes().GetLength(), c.m_uQueued);
	}
	EXPECT_EQ(a->GetGraphLevel(), 2);
	EXPECT_EQ(a->GetPrimaryNode(), primary);
	graph._UpdateSceneGraph();

	// A deep node still dirty since it joined, under a primary dequeued by
	// hand, still gets its move computed.
	oCTestNode* late = oNewNode();
	oCTestNode* lateChild = oNewNode();
	late->AttachChild(*lateChild);
	graph.AttachToRootNode(*late);
	EXPECT_TRUE(lateChild->IsWorldTransformDirty());
	EXPECT_TRUE(late->IsQueued());
	graph.SetElementToNull(unsigned(late->GetUpdateIndex()));
	late->_ClearQueued();
	lateChild->SetTranslation(oCVec3(0.f, 4.f, 0.f));
	EXPECT_TRUE(late->IsQueued());
	graph._UpdateSceneGraph();
	EXPECT_EQ(lateChild->GetWorldTransform().GetTranslation().m_fY, 4.f);
	graph._UpdateSceneGraph();
	EXPECT_EQ(a->GetWorldTransform().GetTranslation().m_fX, 1.f);
	EXPECT_EQ(a->GetWorldTransform().GetTranslation().m_fY, 1.f);

	// Dirty but dequeued (cleared by hand, graph idle): queued again.
	primary->_SetWorldTransformDirty();
	graph.SetElementToNull(0);
	primary->_ClearQueued();
	primary->_SetWorldTransformDirty();
	EXPECT_TRUE(primary->IsQueued());
	EXPECT_EQ(graph.GetDirtyNodes().GetLength(), 2u);
	graph._UpdateSceneGraph();

	// A subtree attached later takes levels from its new place.
	a->AttachChild(*free);
	EXPECT_EQ(free->GetGraphLevel(), 2);
	EXPECT_EQ(freeChild->GetGraphLevel(), 2);
	EXPECT_EQ(freeChild->GetPrimaryNode(), primary);
	a->DetachChild(*free);
	EXPECT_EQ(freeChild->GetGraphLevel(), -1);
	EXPECT_EQ(freeChild->GetSceneGraph(), nullptr);
	oDelete(free);
}

// A node placed before it joins the graph is computed at the next update,
// without being moved again.
TEST(GraphNode, PlacedBeforeAttachingIsComputedAtTheNextUpdate)
{
	oCSceneGraph graph;
	oCTestNode* holder = oNewNode(oCVec3(0.f, 0.f, 7.f));
	oCTestNode* deep = oNewNode(oCVec3(0.f, 1.f, 0.f));
	holder->AttachChild(*deep);
	graph.AttachToRootNode(*holder);
	graph._UpdateSceneGraph();

	oCTestNode* lone = oNewNode(oCVec3(1.f, 2.f, 3.f));
	oCTestNode* parent = oNewNode(oCVec3(5.f, 0.f, 0.f));
	oCTestNode* child = oNewNode(oCVec3(0.f, 0.f, 1.f));
	parent->AttachChild(*child);
	oCMatrix3dGraphNode* matrix = oNew<oCMatrix3dGraphNode>();
	oCMatrix4 local;
	local.SetTranslation(oCVec3(0.f, 6.f, 0.f));
	matrix->SetLocalMatrix(local);
	graph.AttachToRootNode(*lone);
	graph.AttachToRootNode(*parent);
	graph.AttachToRootNode(*matrix);
	// Moved out from under a primary to the root, its local transform
	// unchanged; four entries in all, so the update runs in parallel.
	ASSERT_TRUE(graph.GrabRootNode().ReattachChild(*deep));
	graph._UpdateSceneGraph();

	struct oSCase
	{
		char const* m_szReason;
		oI3dGraphNode const* m_pNode;
		oCVec3 m_v3Translation;
	};
	oSCase const cases[] = {
		{"a lone node moved before attaching", lone, oCVec3(1.f, 2.f, 3.f)},
		{"the top of a subtree moved before attaching", parent, oCVec3(5.f, 0.f, 0.f)},
		{"its child follows it", child, oCVec3(5.f, 0.f, 1.f)},
		{"a matrix node given its matrix before attaching", matrix, oCVec3(0.f, 6.f, 0.f)},
		{"a deep node reattached under the root drops its old parent", deep, oCVec3(0.f, 1.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_FALSE(c.m_pNode->IsWorldTransformDirty());
		oExpectNear(c.m_pNode->GetWorldTransform().GetTranslation(), c.m_v3Translation);
	}
}

TEST(GraphNode, NullSlotsAreSkipped)
{
	oCSceneGraph graph;
	oCTestNode* first = oNewNode();
	oCTestNode* second = oNewNode();
	oCTestNode* third = oNewNode();
	for (oCTestNode* n : {first, second, third})
	{
		graph.AttachToRootNode(*n);
		n->SetTranslation(oCVec3(3.f, 0.f, 0.f));
	}
	ASSERT_EQ(graph.GetDirtyNodes().GetLength(), 3u);
	EXPECT_EQ(second->GetUpdateIndex(), 1);
	// Detaching a queued primary leaves a null entry; destroying one too.
	graph.DetachFromRootNode(*second);
	oDelete(third);
	EXPECT_EQ(graph.GetDirtyNodes()[1], nullptr);
	EXPECT_EQ(graph.GetDirtyNodes()[2], nullptr);
	EXPECT_FALSE(second->IsQueued());
	EXPECT_EQ(second->GetUpdateIndex(), -1);
	second->m_iComputed = 0;
	graph._UpdateSceneGraph();
	EXPECT_EQ(second->m_iComputed, 0);
	EXPECT_EQ(first->GetWorldTransform().GetTranslation().m_fX, 3.f);
	EXPECT_FALSE(graph.SetElementToNull(0)); // the list is empty again

	// A queued primary moved below another leaves the list; the new
	// primary's entry computes it.
	second->SetTranslation(oCVec3(0.f, 0.f, 7.f));
	graph.AttachToRootNode(*second);
	second->SetTranslation(oCVec3(0.f, 0.f, 8.f));
	first->SetTranslation(oCVec3(3.f, 1.f, 0.f));
	ASSERT_TRUE(second->IsQueued());
	first->ReattachChild(*second);
	EXPECT_FALSE(second->IsQueued());
	EXPECT_EQ(second->GetGraphLevel(), 2);
	EXPECT_EQ(graph.GetDirtyNodes()[unsigned(first->GetUpdateIndex())], first);
	graph._UpdateSceneGraph();
	EXPECT_EQ(second->GetWorldTransform().GetTranslation().m_fZ, 8.f);
	EXPECT_EQ(second->GetWorldTransform().GetTranslation().m_fX, 3.f);
}

// Nodes moved off the graph's thread wait in a side list under the mutex
// until the next update takes them; the graph's thread alone writes the
// update list. Each row moves nodes on another thread, then checks where
// they wait and that one update computes each once.
TEST(GraphNode, MovesOffTheGraphThreadWaitInTheSideList)
{
	struct oSCase
	{
		char const* m_szReason;
		bool m_bAlsoOnOwner; // the graph's thread moves the same primary first
		bool m_bDetach;      // the first primary leaves the graph before the update
	};
	oSCase const cases[] = {
		{"moves on another thread go to the side list", false, false},
		{"a primary the graph's thread moves meanwhile is taken once", true, false},
		{"a primary detached while in the side list is skipped", false, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCSceneGraph graph;
		oCTestNode* a = oNewNode();
		oCTestNode* aChild = oNewNode();
		oCTestNode* b = oNewNode();
		a->AttachChild(*aChild);
		graph.AttachToRootNode(*a);
		graph.AttachToRootNode(*b);
		graph._UpdateSceneGraph();
		a->m_iComputed = aChild->m_iComputed = b->m_iComputed = 0;
		std::thread mover([&] {
			aChild->SetTranslation(oCVec3(0.f, 2.f, 0.f));
			b->SetTranslation(oCVec3(0.f, 0.f, 3.f));
		});
		// At the same time as the other thread: whichever marks the primary
		// first queues it, in its own list.
		if (c.m_bAlsoOnOwner)
			a->SetTranslation(oCVec3(1.f, 0.f, 0.f));
		mover.join();
		EXPECT_TRUE(a->IsQueued() && b->IsQueued());
		EXPECT_EQ(graph.GetDirtyNodes().GetLength() + graph._GetSideNodesCount(), 2u);
		if (!c.m_bAlsoOnOwner)
		{
			EXPECT_EQ(graph._GetSideNodesCount(), 2u);
		}
		if (c.m_bDetach)
		{
			graph.DetachFromRootNode(*a);
			EXPECT_FALSE(a->IsQueued());
		}
		graph._UpdateSceneGraph();
		EXPECT_EQ(graph._GetSideNodesCount(), 0u);
		EXPECT_FALSE(b->IsQueued());
		EXPECT_EQ(b->m_iComputed, 1);
		EXPECT_EQ(b->GetWorldTransform().GetTranslation().m_fZ, 3.f);
		EXPECT_EQ(aChild->m_iComputed, c.m_bDetach ? 0 : 1);
		if (!c.m_bDetach)
			oExpectNear(aChild->GetWorldTransform().GetTranslation(), oCVec3(c.m_bAlsoOnOwner ? 1.f : 0.f, 2.f, 0.f));
		EXPECT_EQ(graph.GetDirtyNodes().GetLength(), 0u);
		if (c.m_bDetach)
			oDelete(a);
	}
}

// Which thread runs a mover (a particle effect on a worker, or on the
// graph's thread that took its range) is up to timing: once the graph's
// nodes have been queued, moving them all off its thread allocates nothing.
TEST(GraphNode, MovesOffTheGraphThreadAllocateNothing)
{
	oCSceneGraph graph;
	std::vector<oCTestNode*> nodes;
	for (int i = 0; i < 100; ++i)
	{
		nodes.push_back(oNewNode());
		graph.AttachToRootNode(*nodes.back());
	}
	graph._UpdateSceneGraph();
	for (int frame = 1; frame <= 2; ++frame)
	{
		SCOPED_TRACE(frame);
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		std::thread mover([&] {
			for (oCTestNode* node : nodes)
				node->SetTranslation(oCVec3(float(frame), 0.f, 0.f));
		});
		mover.join();
		EXPECT_EQ(graph._GetSideNodesCount(), nodes.size());
		graph._UpdateSceneGraph();
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - before, 0u);
		EXPECT_EQ(nodes.back()->GetWorldTransform().GetTranslation().m_fX, float(frame));
	}
}

TEST(GraphNode, VisibilityAndRenderability)
{
	oCSceneGraph graph;
	oCRecordingGraphListener listener;
	graph.SetObjectListener(&listener);
	oCTestNode* parent = oNewNode();
	oCTestNode* child = oNewNode();
	oCTestObject* object = oNew<oCTestObject>();
	object->SetLocalBounds(oTestUnitBox());
	child->AttachObject(*object);
	parent->AttachChild(*child);
	graph.AttachToRootNode(*parent);
	ASSERT_EQ(listener.m_aEvents.size(), 1u);
	EXPECT_EQ(listener.m_aEvents[0].first, "attached");
	EXPECT_TRUE(object->IsRenderable());
	listener.m_aEvents.clear();

	struct oSCase
	{
		char const* m_szReason;
		std::function<void()> m_fnAct;
		bool m_bChildInGraph;
		bool m_bRenderable;
		char const* m_szEvent; // null: none
	};
	oSCase const cases[] = {
		{"hiding the parent hides the child's objects", [&] { parent->SetVisible(false); }, false, false, "non-renderable"},
		{"showing a hidden child under a hidden parent sets only its flag",
			[&] {
				child->SetVisible(false);
				child->SetVisible(true);
			},
			false, false, nullptr},
		{"showing the parent brings the child's objects back", [&] { parent->SetVisible(true); }, true, true, "renderable"},
		{"the same value twice changes nothing", [&] { parent->SetVisible(true); }, true, true, nullptr},
		{"empty local bounds make the object non-renderable", [&] { object->SetLocalBounds(oCBox3::Empty); }, true, false, "non-renderable"},
		{"a valid box on a visible node makes it renderable again", [&] { object->SetLocalBounds(oTestUnitBox()); }, true, true, "renderable"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		listener.m_aEvents.clear();
		c.m_fnAct();
		EXPECT_EQ(child->IsVisibleInGraph(), c.m_bChildInGraph);
		EXPECT_EQ(object->IsRenderable(), c.m_bRenderable);
		if (c.m_szEvent)
		{
			ASSERT_EQ(listener.m_aEvents.size(), 1u);
			EXPECT_EQ(listener.m_aEvents[0].first, c.m_szEvent);
			EXPECT_EQ(listener.m_aEvents[0].second, object);
		}
		else
			EXPECT_TRUE(listener.m_aEvents.empty());
	}
	graph._UpdateSceneGraph();
	EXPECT_EQ(object->GetWorldBounds().m_v3Max.m_fX, 1.f);
	listener.m_aEvents.clear();
	parent->DetachChild(*child);
	ASSERT_EQ(listener.m_aEvents.size(), 1u);
	EXPECT_EQ(listener.m_aEvents[0].first, "detaching");
	EXPECT_FALSE(object->IsRenderable());
	EXPECT_TRUE(oI3dObject::IsBoxEmpty(object->GetWorldBounds()));
	graph.SetObjectListener(nullptr);
	oDelete(child);
}

TEST(GraphNode, ForcedUpdate)
{
	oCSceneGraph graph;
	oCTestNode* primary = oNewNode(oCVec3(1.f, 0.f, 0.f));
	oCTestNode* child = oNewNode(oCVec3(0.f, 1.f, 0.f));
	primary->AttachChild(*child);
	graph.AttachToRootNode(*primary);
	primary->_SetWorldTransformDirty();
	graph._UpdateSceneGraph();
	child->m_iComputed = primary->m_iComputed = 0;

	EXPECT_FALSE(child->ForceUpdateWorldTransformRec()); // all clean: nothing computed
	EXPECT_EQ(child->m_iComputed + primary->m_iComputed, 0);
	EXPECT_FALSE(graph.GrabRootNode().ForceUpdateWorldTransformRec()); // no parent

	primary->SetTranslation(oCVec3(5.f, 0.f, 0.f)); // the primary moves; the child is clean
	EXPECT_TRUE(child->ForceUpdateWorldTransformRec());
	EXPECT_EQ(child->GetWorldTransform().GetTranslation().m_fX, 5.f);
	EXPECT_EQ(child->GetWorldTransform().GetTranslation().m_fY, 1.f);
	EXPECT_TRUE(child->IsWorldTransformDirty()); // left for the regular update
	EXPECT_TRUE(primary->IsQueued());
	graph._UpdateSceneGraph();
	EXPECT_FALSE(child->IsWorldTransformDirty());
}

TEST(GraphNode, Destruction)
{
	int nodes = 0, objects = 0;
	{
		oCSceneGraph graph;
		oCTestNode* parent = oNew<oCTestNode>(&nodes);
		oCTestNode* doomed = oNew<oCTestNode>(&nodes);
		oCTestNode* grandChild = oNew<oCTestNode>(&nodes);
		oCTestNode* sibling = oNew<oCTestNode>(&nodes);
		doomed->AttachChild(*grandChild);
		doomed->AttachObject(*oNew<oCTestObject>(&objects));
		grandChild->AttachObject(*oNew<oCTestObject>(&objects));
		parent->AttachChild(*sibling);
		parent->AttachChild(*doomed);
		graph.AttachToRootNode(*parent);
		EXPECT_EQ(parent->GetChildren().GetFirst(), doomed); // newest first
		EXPECT_EQ(parent->GetChildren().GetLength(), 2u);

		oDelete(doomed);
		EXPECT_EQ(nodes, 2);
		EXPECT_EQ(objects, 2);
		EXPECT_EQ(parent->GetChildren().GetLength(), 1u);
		EXPECT_EQ(parent->GetChildren().GetFirst(), sibling);

		// Detaching keeps everything alive.
		oCTestNode* kept = oNew<oCTestNode>(&nodes);
		oCTestObject* keptObject = oNew<oCTestObject>(&objects);
		kept->AttachObject(*keptObject);
		sibling->AttachChild(*kept);
		sibling->DetachAllChildren(true);
		kept->DetachAllObject();
		EXPECT_EQ(nodes, 2);
		EXPECT_EQ(keptObject->GetNode(), nullptr);
		oDelete(keptObject);
		oDelete(kept);
		EXPECT_EQ(nodes, 3);
	}
	EXPECT_EQ(nodes, 5); // the graph destroyed the rest of its tree
	EXPECT_EQ(objects, 3);
}

// Nodes made one after another lie one after another, with nothing between
// them; the places of destroyed nodes are taken again lowest first. A node
// built in place in a basic block and destroyed by its parent goes back to
// the basic allocator.
TEST(GraphNode, NodesMadeTogetherLieTogether)
{
	size_t const size = sizeof(oCBasic3dGraphNode), align = alignof(oCBasic3dGraphNode);
	// Places other tests left free are taken first.
	std::vector<oCBasic3dGraphNode*> fillers(oCSlabAllocator::GetFreeCount(size, align));
	for (oCBasic3dGraphNode*& node : fillers)
		node = oNew<oCBasic3dGraphNode>();
	std::vector<oCBasic3dGraphNode*> nodes;
	for (int i = 0; i < 6; ++i)
		nodes.push_back(oNew<oCBasic3dGraphNode>());
	for (size_t i = 0; i < nodes.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(oCSlabAllocator::Owns(nodes[i]));
		EXPECT_EQ(reinterpret_cast<uintptr_t>(nodes[i]) - reinterpret_cast<uintptr_t>(nodes[0]), i * size);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(&nodes[i]->GetWorldTransform()) % 16, 0u);
	}
	// A subtree of three leaves three places; three new nodes take them in
	// address order.
	nodes[1]->AttachChild(*nodes[4]);
	nodes[4]->AttachChild(*nodes[2]);
	oDelete(nodes[1]);
	oCBasic3dGraphNode* again[3];
	for (oCBasic3dGraphNode*& node : again)
		node = oNew<oCBasic3dGraphNode>();
	EXPECT_EQ(again[0], nodes[1]);
	EXPECT_EQ(again[1], nodes[2]);
	EXPECT_EQ(again[2], nodes[4]);
	unsigned const matrices = oCSlabAllocator::GetLiveCount(sizeof(oCMatrix3dGraphNode), align);
	oCMatrix3dGraphNode* matrix = oNew<oCMatrix3dGraphNode>();
	EXPECT_TRUE(oCSlabAllocator::Owns(matrix)) << "each size has its own slab";
	again[0]->AttachChild(*matrix);
	unsigned const live = oCSlabAllocator::GetLiveCount(size, align);
	for (oCBasic3dGraphNode* node : again)
		oDelete(node); // the matrix node through its parent, as an oI3dGraphNode
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(size, align), live - 3);
	EXPECT_EQ(oCSlabAllocator::GetLiveCount(sizeof(oCMatrix3dGraphNode), align), matrices);

	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	void* block = oCBasicAllocator::Allocate(sizeof(oCTestNode), alignof(oCTestNode));
	int destroyed = 0;
	oCTestNode* inPlace = new (block) oCTestNode(&destroyed);
	nodes[0]->AttachChild(*inPlace);
	oDelete(nodes[0]);
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse) << "the block went back to the basic allocator";
	oDelete(nodes[3]);
	oDelete(nodes[5]);
	for (oCBasic3dGraphNode* node : fillers)
		oDelete(node);
}

TEST(GraphNode, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oI3dGraphNode", 6055, nullptr, 1, 0, true},
		{"oCBasic3dGraphNode", 5882, "oI3dGraphNode", 1, 0, false},
		{"oC3dRootNode", 5881, "oI3dGraphNode", 1, 0, false},
		{"oCLocalRotation3dGraphNode", 286811054, "oCBasic3dGraphNode", 1, 0, false},
		{"oCMatrix3dGraphNode", 5883, "oI3dGraphNode", 1, 0, false},
		{"oI3dObject", 5884, nullptr, 1, 0, true},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oI3dGraphNode>::MetaClass()->GetLabel() == "3d Graph Node");
}

// The update list grows as nodes queue into it: nodes queued past each
// capacity keep their slot and index, and in the next frame (the storage
// kept) every setter, given a vector built a field at a time, stores exactly
// what it was given.
TEST(GraphNode, NodesQueuedPastTheListCapacityKeepTheirSlots)
{
	oCSceneGraph graph;
	std::vector<oCBasic3dGraphNode*> nodes;
	for (unsigned i = 0; i < 100; ++i)
	{
		nodes.push_back(oNew<oCBasic3dGraphNode>());
		graph.AttachToRootNode(*nodes.back()); // queues it
		ASSERT_EQ(nodes.back()->GetUpdateIndex(), int32_t(i)) << "node " << i;
	}
	for (unsigned i = 0; i < 100; ++i)
		ASSERT_EQ(graph.GetDirtyNodes()[i], nodes[i]) << "slot " << i;
	graph._UpdateSceneGraph();
	ASSERT_EQ(graph.GetDirtyNodes().GetLength(), 0u);
	unsigned const capacity = graph._GetDirtyNodesCapacity();
	for (unsigned i = 0; i < 100; ++i)
	{
		oCBasic3dGraphNode& node = *nodes[i];
		oCVec3 v = node.GetTranslation();
		v.m_fX = float(i + 1);
		if (i % 3 == 0)
			node.SetTranslation(v);
		else if (i % 3 == 1)
			node.SetScale(oCVec3(1.f, float(i + 1), 1.f));
		else
			node.SetRotation(oCQuaternion(0.f, 0.f, std::sin(0.01f * float(i)), std::cos(0.01f * float(i))));
		ASSERT_EQ(node.GetUpdateIndex(), int32_t(i)) << "node " << i;
	}
	EXPECT_EQ(graph._GetDirtyNodesCapacity(), capacity);
	graph._UpdateSceneGraph();
	for (unsigned i = 0; i < 100; ++i)
	{
		oCBasic3dGraphNode const& node = *nodes[i];
		ASSERT_FALSE(node.IsQueued()) << "node " << i;
		if (i % 3 == 0)
			EXPECT_EQ(node.GetWorldTransform().GetTranslation().m_fX, float(i + 1));
		else if (i % 3 == 1)
			EXPECT_EQ(node.GetScale().m_fY, float(i + 1));
		else
			EXPECT_EQ(node.GetRotation().m_fZ, std::sin(0.01f * float(i)));
	}
	graph.GrabRootNode().DestroyAllChildren();
}
