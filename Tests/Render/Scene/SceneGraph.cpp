/*
 * Checks how a scene graph queues the moved children of its root, called primaries here, and
 * recomputes their subtrees. Moving a primary puts one entry in the dirty list, and
 * _UpdateSceneGraph computes the queued subtrees and empties the list, on the calling thread for
 * fewer than four entries and in four ranges otherwise. Some tests update two identical forests in
 * different ways and compare the bits, others count how often each node is computed. The rest
 * cover the split into ranges, detaching while queued and forcing a full update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Render/SceneGraphTestSupport.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	// A forest of primaries with a chain and a fan of descendants each, with
	// an object on every node; the same transforms for the same seed.
	struct oSTestForest
	{
		oCSceneGraph m_oGraph;
		std::vector<oCBasic3dGraphNode*> m_apPrimaries;
		// Filled in creation order, so node d of primary p sits at p * (descendants + 1) + d, and
		// equal indices in two forests of the same shape mean the same node.
		std::vector<oCBasic3dGraphNode*> m_apAll;

		oSTestForest(unsigned primaries, unsigned descendants)
		{
			for (unsigned p = 0; p < primaries; ++p)
			{
				oCBasic3dGraphNode* primary = _Make(p, 0);
				m_apPrimaries.push_back(primary);
				oCBasic3dGraphNode* chain = primary;
				// Every third descendant hangs from the primary, the others lengthen the chain.
				// With four descendants, 1 goes under the primary, 2 under 1, 3 under the primary
				// and 4 under 2.
				for (unsigned d = 1; d <= descendants; ++d)
				{
					oCBasic3dGraphNode* node = _Make(p, d);
					(d % 3 ? chain : primary)->AttachChild(*node);
					if (d % 3)
						chain = node;
				}
				m_oGraph.AttachToRootNode(*primary);
			}
		}

		// The whole transform follows from p and d, which is what makes two forests comparable bit
		// for bit.
		oCBasic3dGraphNode* _Make(unsigned p, unsigned d)
		{
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			float const a = 0.1f * float(p) + 0.37f * float(d);
			node->SetTranslation(oCVec3(std::sin(a), 0.5f * float(d), std::cos(a) * float(p)));
			// A turn by a around the y axis; the half angles keep the quaternion at unit length.
			node->SetRotation(oCQuaternion(0.f, std::sin(a * 0.5f), 0.f, std::cos(a * 0.5f)));
			node->SetScale(oCVec3(1.f + 0.01f * float(d), 1.f, 1.f));
			oCTestObject* object = oNew<oCTestObject>();
			object->SetLocalBounds(oTestUnitBox());
			node->AttachObject(*object);
			m_apAll.push_back(node);
			return node;
		}
	};
} // namespace

TEST(SceneGraph, QueuedCountsAndRanges)
{
	struct oSCase
	{
		unsigned m_uPrimaries;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{3, "below four entries: the calling thread"},
		{4, "four entries: one per range"},
		{10, "ten entries: ranges of 3, 3, 2 and 2"},
		{1, "a single entry"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSTestForest forest(c.m_uPrimaries, 4);
		for (oCBasic3dGraphNode* p : forest.m_apPrimaries)
			p->SetTranslation(p->GetTranslation() + oCVec3(1.f, 0.f, 0.f));
		// Only primaries get an entry: three of them with four descendants each make 15 nodes but
		// a list of 3.
		EXPECT_EQ(forest.m_oGraph.GetDirtyNodes().GetLength(), c.m_uPrimaries);
		forest.m_oGraph._UpdateSceneGraph();
		EXPECT_EQ(forest.m_oGraph.GetDirtyNodes().GetLength(), 0u);
		// The descendants are checked too, although they never had an entry: they are reached
		// through their primary.
		for (oCBasic3dGraphNode* n : forest.m_apAll)
		{
			EXPECT_FALSE(n->IsWorldTransformDirty());
			EXPECT_FALSE(n->IsQueued());
			oI3dObject const* object = n->GetObjects().GetFirst();
			EXPECT_FALSE(oI3dObject::IsBoxEmpty(object->GetWorldBounds()));
		}
	}
}

// The parallel update gives the same bits as the serial one: every subtree is
// computed by the same operations, whichever thread runs it.
TEST(SceneGraph, ParallelMatchesSerialBitForBit)
{
	// The scheduler has to be running, unless the default number of workers is 0.
	ASSERT_TRUE(g_oMainTaskScheduler.IsRunning() || oCTaskScheduler::GetDefaultWorkersCount() == 0);
	unsigned const primaries = 64, descendants = 15;
	oSTestForest parallel(primaries, descendants);
	oSTestForest serial(primaries, descendants);
	// Each frame adds to the translations of the one before, so a difference would carry over into
	// later frames.
	for (int frame = 0; frame < 3; ++frame)
	{
		for (unsigned p = 0; p < primaries; ++p)
		{
			oCVec3 const move(0.25f * float(frame + 1), 0.f, 0.125f * float(p));
			parallel.m_apPrimaries[p]->SetTranslation(parallel.m_apPrimaries[p]->GetTranslation() + move);
			serial.m_apPrimaries[p]->SetTranslation(serial.m_apPrimaries[p]->GetTranslation() + move);
			// One entry at a time keeps the serial graph on the calling thread.
			serial.m_oGraph._UpdateSceneGraph();
		}
		ASSERT_EQ(parallel.m_oGraph.GetDirtyNodes().GetLength(), primaries);
		parallel.m_oGraph._UpdateSceneGraph();
		for (size_t i = 0; i < parallel.m_apAll.size(); ++i)
		{
			// Comparing memory is stricter than comparing floats: 0 and -0 would be equal as
			// floats but differ here.
			ASSERT_EQ(std::memcmp(&parallel.m_apAll[i]->GetWorldTransform(), &serial.m_apAll[i]->GetWorldTransform(), sizeof(oCMatrix4)), 0) << "node " << i;
			oCBox3 const& a = parallel.m_apAll[i]->GetObjects().GetFirst()->GetWorldBounds();
			oCBox3 const& b = serial.m_apAll[i]->GetObjects().GetFirst()->GetWorldBounds();
			ASSERT_EQ(std::memcmp(&a, &b, sizeof(oCBox3)), 0) << "bounds of node " << i;
		}
	}
}

TEST(SceneGraph, UpdateRangesSplitTheListInOrder)
{
	struct oSCase
	{
		unsigned m_uCount;
		unsigned m_auEnds[4];
		char const* m_szReason;
	};
	// Ends are exclusive, and the remainder goes to the first ranges one by one: 10 = 4 * 2 + 2
	// gives sizes 3, 3, 2, 2 and so ends 3, 6, 8, 10.
	oSCase const cases[] = {
		{10, {3, 6, 8, 10}, "ten: 3, 3, 2 and 2"},
		{4, {1, 2, 3, 4}, "four: one each"},
		{7, {2, 4, 6, 7}, "seven: the first three take the extra one"},
		{12, {3, 6, 9, 12}, "an even split"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		unsigned begin = 0;
		// The table has four ends per case, so c_uUpdateRanges may not grow past 4 without it.
		for (unsigned p = 0; p < oCSceneGraph::c_uUpdateRanges; ++p)
		{
			oCTaskSetPartition const range = oCSceneGraph::ComputeUpdateRange(c.m_uCount, p);
			// Starting where the previous range ended rules out both gaps and overlaps.
			EXPECT_EQ(range.m_uStart, begin);
			EXPECT_EQ(range.m_uEnd, c.m_auEnds[p]);
			begin = range.m_uEnd;
		}
	}
}

namespace
{
	// Remembers the thread that computed it last.
	class oCThreadNode : public oCBasic3dGraphNode
	{
	public:
		void ComputeWorldTransform() override
		{
			// These plain fields rely on a node being computed by one thread at a time; the tests
			// read them after the update has returned.
			m_hThread = pthread_self();
			++m_iComputed;
			oCBasic3dGraphNode::ComputeWorldTransform();
		}
		pthread_t m_hThread{};
		int m_iComputed = 0;
	};
} // namespace

// Below four entries the caller computes them; a primary detached while
// queued leaves a null slot that either path skips.
TEST(SceneGraph, SerialBelowFourAndNullSlotsSkipped)
{
	struct oSCase
	{
		unsigned m_uPrimaries;
		bool m_bCallerOnly;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{3, true, "three entries, one detached: the calling thread"},
		{10, false, "ten entries, one detached: the four ranges"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCSceneGraph graph;
		std::vector<oCThreadNode*> nodes;
		for (unsigned i = 0; i < c.m_uPrimaries; ++i)
		{
			nodes.push_back(oNew<oCThreadNode>());
			graph.AttachToRootNode(*nodes.back());
			nodes.back()->SetTranslation(oCVec3(float(i), 1.f, 0.f));
			// Calls made while the graph was being built must not count towards the update under
			// test.
			nodes.back()->m_iComputed = 0;
		}
		ASSERT_EQ(graph.GetDirtyNodes().GetLength(), c.m_uPrimaries);
		oCThreadNode* gone = nodes[1];
		// Detaching clears the node's slot instead of closing the gap, so the list keeps its
		// length and the other entries their positions.
		graph.DetachFromRootNode(*gone);
		EXPECT_EQ(graph.GetDirtyNodes()[1], nullptr);
		EXPECT_EQ(gone->GetUpdateIndex(), -1);
		graph._UpdateSceneGraph();
		EXPECT_EQ(gone->m_iComputed, 0);
		for (oCThreadNode* n : nodes)
		{
			if (n == gone)
				continue;
			EXPECT_EQ(n->m_iComputed, 1);
			// The node hangs directly from the root with no rotation or scale of its own set, so
			// its world position is its local one.
			EXPECT_EQ(n->GetWorldTransform().GetTranslation(), n->GetTranslation());
			// With ranges a node may be computed on any participating thread, so the thread is
			// checked only in the serial case.
			if (c.m_bCallerOnly)
			{
				EXPECT_TRUE(pthread_equal(n->m_hThread, pthread_self()));
			}
		}
		// Once detached, the node no longer belongs to the graph and has to be deleted here.
		oDelete(gone);
	}
}

// Threads done with their range take chunks of the others: however the
// entries are shared out, every queued subtree is computed exactly once.
TEST(SceneGraph, RangesThatHelpEachOtherComputeEveryNodeOnce)
{
	struct oSCase
	{
		unsigned m_uPrimaries;
		unsigned m_uHeavy; // the first ones carry a long chain
		char const* m_szReason;
	};
	// 400 entries split into ranges of 100, so the 100 heavy primaries fill exactly the first one:
	// it holds 100 * 41 = 4100 of the 4700 nodes.
	oSCase const cases[] = {
		{400, 100, "the first range alone is heavy: the others help it"},
		{1000, 0, "even subtrees, many chunks per range"},
		{10, 10, "ranges shorter than a chunk"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCSceneGraph graph;
		std::vector<oCThreadNode*> all;
		std::vector<oCThreadNode*> primaries;
		for (unsigned p = 0; p < c.m_uPrimaries; ++p)
		{
			primaries.push_back(oNew<oCThreadNode>());
			all.push_back(primaries.back());
			oCThreadNode* parent = primaries.back();
			for (unsigned d = 0; d < (p < c.m_uHeavy ? 40u : 1u); ++d)
			{
				all.push_back(oNew<oCThreadNode>());
				parent->AttachChild(*all.back());
				parent = all.back();
			}
			graph.AttachToRootNode(*primaries.back());
		}
		for (int frame = 0; frame < 3; ++frame)
		{
			for (unsigned p = 0; p < c.m_uPrimaries; ++p)
				primaries[p]->SetTranslation(oCVec3(float(frame + 1), float(p), 0.f));
			// Reset after the moves and just before the update, so that only the update is
			// counted.
			for (oCThreadNode* n : all)
				n->m_iComputed = 0;
			ASSERT_EQ(graph.GetDirtyNodes().GetLength(), c.m_uPrimaries);
			graph._UpdateSceneGraph();
			unsigned wrong = 0;
			// Anything but 1 is wrong, which catches both a skipped node (0) and one computed by
			// two helpers (2).
			for (oCThreadNode* n : all)
				wrong += n->m_iComputed != 1;
			EXPECT_EQ(wrong, 0u) << "frame " << frame;
			EXPECT_EQ(primaries.back()->GetWorldTransform().GetTranslation(), primaries.back()->GetTranslation());
		}
	}
}

// 10,000 moved nodes (2,500 primaries with three descendants each) give the
// same bits in one parallel update as primary by primary on the caller.
TEST(SceneGraph, TenThousandMovedNodesMatchSerialBitForBit)
{
	unsigned const primaries = 2500, descendants = 3;
	oSTestForest parallel(primaries, descendants);
	oSTestForest serial(primaries, descendants);
	ASSERT_EQ(parallel.m_apAll.size(), 10000u);
	for (unsigned p = 0; p < primaries; ++p)
	{
		// The y step repeats every seven primaries, from 0 to 1.5, so neighbours do not all move
		// alike.
		oCVec3 const move(0.5f, 0.25f * float(p % 7), -0.125f);
		parallel.m_apPrimaries[p]->SetTranslation(parallel.m_apPrimaries[p]->GetTranslation() + move);
		serial.m_apPrimaries[p]->SetTranslation(serial.m_apPrimaries[p]->GetTranslation() + move);
		serial.m_oGraph._UpdateSceneGraph();
	}
	// 2500 entries make four ranges of 625.
	ASSERT_EQ(parallel.m_oGraph.GetDirtyNodes().GetLength(), primaries);
	parallel.m_oGraph._UpdateSceneGraph();
	for (size_t i = 0; i < parallel.m_apAll.size(); ++i)
		ASSERT_EQ(std::memcmp(&parallel.m_apAll[i]->GetWorldTransform(), &serial.m_apAll[i]->GetWorldTransform(), sizeof(oCMatrix4)), 0) << "node " << i;
}

// Forcing a full update marks every child of the root dirty and queues it
// once, whether it was clean, already dirty or queued, and wherever the
// nodes lie in memory (the walk guesses where later nodes are); deeper
// nodes keep their own bit, and the next update computes everything again.
TEST(SceneGraph, ForceUpdateAllNodesQueuesEveryPrimaryOnce)
{
	struct oSCase
	{
		unsigned m_uPrimaries;
		bool m_bMoveSome;
		bool m_bScatter;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{1, false, false, "a single primary"},
		{40, false, false, "all clean, made in order"},
		{40, true, false, "every third one moved (dirty and queued) first"},
		{40, false, true, "nodes interleaved with other blocks, so the steps between them change"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::vector<oCBasic3dGraphNode*> spacers;
		// Starts empty and only lends its graph, lists and _Make: the nodes are made below so that
		// spacers can go between them.
		oSTestForest forest(0, 0);
		for (unsigned p = 0; p < c.m_uPrimaries; ++p)
		{
			oCBasic3dGraphNode* primary = forest._Make(p, 0);
			oCBasic3dGraphNode* child = forest._Make(p, 1);
			primary->AttachChild(*child);
			forest.m_apPrimaries.push_back(primary);
			forest.m_oGraph.AttachToRootNode(*primary);
			// Zero to three spacers follow each pair of nodes, in turn.
			for (unsigned s = 0; c.m_bScatter && s < p % 4; ++s)
				spacers.push_back(oNew<oCBasic3dGraphNode>());
		}
		// Brings all nodes to a clean, unqueued state first, so that what is found dirty later
		// comes from the moves or the forced update.
		forest.m_oGraph._UpdateSceneGraph();
		if (c.m_bMoveSome)
			for (unsigned p = 0; p < c.m_uPrimaries; p += 3)
				forest.m_apPrimaries[p]->SetTranslation(oCVec3(float(p), 1.f, 0.f));
		forest.m_oGraph.ForceUpdateAllNodes();
		// In the case with moves, 14 of the 40 primaries (0, 3, ... 39) are already queued; the
		// length must still be 40, not 54.
		EXPECT_EQ(forest.m_oGraph.GetDirtyNodes().GetLength(), c.m_uPrimaries);
		for (oCBasic3dGraphNode* p : forest.m_apPrimaries)
		{
			EXPECT_TRUE(p->IsWorldTransformDirty());
			EXPECT_TRUE(p->IsQueued());
			EXPECT_FALSE(p->GetChildren().GetFirst()->IsWorldTransformDirty()) << "only children of the root are marked";
		}
		forest.m_oGraph._UpdateSceneGraph();
		EXPECT_EQ(forest.m_oGraph.GetDirtyNodes().GetLength(), 0u);
		for (oCBasic3dGraphNode* n : forest.m_apAll)
			EXPECT_FALSE(n->IsWorldTransformDirty());
		// The spacers were never attached to anything, so they are deleted here.
		for (oCBasic3dGraphNode* s : spacers)
			oDelete(s);
	}
}
