// The ground-plane quad tree: placement against centre lines, splits and
// merges at the tree-form update, the depth limit, re-placement, the order of
// reports, agents outside the root, bad boxes, the walk that skips the cells
// a query cannot meet, and the mark test that skips cells without a passing
// agent.
#include <gtest/gtest.h>

#include "Spatial/oBasicQuadTree2.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
	// The corners are taken as given, without sorting or checks, so the tests can also build
	// reversed and NaN boxes.
	oCBox2 B(float x0, float y0, float x1, float y1) { return oCBox2{oCVec2(x0, y0), oCVec2(x1, y1)}; }

	// The quarters from the root down to the agent's cell ("" for the root).
	std::string oCellPath(oCBasicQuadTree2Cell const* cell)
	{
		std::string path;
		// Walking upward meets the deepest quarter first, so each digit goes to the front: quarter
		// 3 inside quarter 0 reads "03". A null cell gives "" just as the root does, so callers
		// check IsInTree first.
		for (; cell && cell->GetParent(); cell = cell->GetParent())
			path.insert(path.begin(), char('0' + cell->GetQuarter()));
		return path;
	}

	// One step of a scripted case. Steps are plain data, so the table can join and repeat them
	// before a tree exists.
	struct oSTreeOp
	{
		enum EKind
		{
			Add,
			// Adds the agent without activating it, so it is counted and placed but must not be
			// reported.
			AddInactive,
			Remove,
			Move,
			Update,
			Rebound,
		};
		EKind m_eKind;
		int m_iAgent;
		oCBox2 m_b2Box;
	};
	oSTreeOp Add(int i, oCBox2 const& b) { return {oSTreeOp::Add, i, b}; }
	oSTreeOp AddInactive(int i, oCBox2 const& b) { return {oSTreeOp::AddInactive, i, b}; }
	oSTreeOp Remove(int i) { return {oSTreeOp::Remove, i, {}}; }
	oSTreeOp Move(int i, oCBox2 const& b) { return {oSTreeOp::Move, i, b}; }
	oSTreeOp Update() { return {oSTreeOp::Update, 0, {}}; }
	oSTreeOp Rebound(oCBox2 const& b) { return {oSTreeOp::Rebound, 0, b}; }

	typedef std::vector<oSTreeOp> oTOps;
	// The left script is taken by value and extended, so a + b + c runs from left to right.
	oTOps operator+(oTOps a, oTOps const& b)
	{
		a.insert(a.end(), b.begin(), b.end());
		return a;
	}
	oTOps Repeat(oSTreeOp const& op, int count) { return oTOps(size_t(count), op); }

	// Nine boxes, each inside quarter 0 of the root (0, 0)-(16, 16), as agents
	// first to first + 8.
	oTOps NineInQuarter0(int first, int count = 9)
	{
		// Box i spans x from 0.5 + 0.8i to 0.9 + 0.8i. The ninth ends at 7.3, still below the
		// centre line at 8; a tenth would reach 8.1 and straddle it, so count must not exceed 9.
		oTOps ops;
		for (int i = 0; i < count; ++i)
			ops.push_back(Add(first + i, B(0.5f + i * 0.8f, 1.f, 0.9f + i * 0.8f, 2.f)));
		return ops;
	}
	oTOps RemoveRange(int first, int count)
	{
		oTOps ops;
		for (int i = 0; i < count; ++i)
			ops.push_back(Remove(first + i));
		return ops;
	}

	// A query is run by placing a temporary agent with this box. Its path shows in which cell the
	// walk starts.
	struct oSTreeQuery
	{
		oCBox2 m_b2Box;
		std::string m_sQueryPath;   // where the query agent is placed
		std::vector<int> m_aiFound; // in report order
	};

	// The expected state after all steps of a script have run. An empty script result is allowed:
	// paths and queries that are not listed are not checked.
	struct oSTreeCase
	{
		char const* m_szReason;
		oTOps m_aOps;
		// Counts cells below the root. They come four at a time, so 4 means one split and 8 means
		// two.
		unsigned m_uSubCells;
		std::map<int, std::string> m_oPaths;
		std::vector<oSTreeQuery> m_aQueries;
	};

	// Keeps the reported agents in call order. It stores pointers, so the agents must outlive the
	// recorder's use.
	struct oSFoundRecorder
	{
		void OnFound(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent) { m_apFound.push_back(&agent); }
		std::vector<oCBasicQuadTree2Agent*> m_apFound;
	};

	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();
	float const c_fInf = std::numeric_limits<float>::infinity();
} // namespace

TEST(BasicQuadTree2, ShapePlacementAndReportsOverARootOf16)
{
	// Crosses the centre (8, 8) on both axes, so it stays in the root after a split and counts as
	// the root's own. Seven of them let emptied children merge, eight do not.
	oCBox2 const straddler = B(7.f, 7.f, 9.f, 9.f);
	// The limits that the table pins down: a cell of nine agents splits and one of eight does not,
	// and each update goes at most one level deeper, which is why some scripts repeat it.
	oSTreeCase const cases[] = {
		{"nine boxes inside quarter 0 split the root at the update and move to child 0", NineInQuarter0(0) + oTOps{Update()},
			4, {{0, "0"}, {4, "0"}, {8, "0"}}, {}},
		{"eight do not split it", NineInQuarter0(0, 8) + Repeat(Update(), 3), 0, {{0, ""}, {7, ""}}, {}},
		{"nothing splits before the update", NineInQuarter0(0), 0, {{0, ""}}, {}},
		{"a minimum exactly on the centre goes high, a maximum on it stays",
			NineInQuarter0(0) + oTOps{Add(9, B(8.f, 1.f, 9.f, 2.f)), Add(10, B(7.f, 1.f, 8.f, 2.f)), Update()}, 4,
			{{9, "2"}, {10, ""}}, {}},
		{"a straddling agent stays and is found from queries started in every child",
			oTOps{Add(0, B(1, 1, 2, 2)), Add(1, B(2, 2, 3, 3)), Add(2, B(1, 10, 2, 11)), Add(3, B(2, 12, 3, 13)),
				Add(4, B(10, 1, 11, 2)), Add(5, B(12, 2, 13, 3)), Add(6, B(10, 10, 11, 11)), Add(7, B(12, 12, 13, 13)),
				Add(8, straddler), Update()},
			4, {{8, ""}, {0, "0"}, {2, "1"}, {4, "2"}, {6, "3"}},
			{{B(6, 6, 7, 7), "0", {8}}, {B(6, 9, 7, 10), "1", {8}}, {B(9, 6, 10, 7), "2", {8}},
				{B(9, 9, 9.5f, 9.5f), "3", {8}}}},
		{"emptied children merge under a parent holding fewer than 8",
			NineInQuarter0(0) + oTOps{Add(9, straddler), Add(10, straddler), Add(11, straddler), Add(12, straddler), Add(13, straddler), Add(14, straddler), Add(15, straddler), Update()} +
				RemoveRange(0, 9) + oTOps{Update()},
			0, {{9, ""}}, {}},
		{"but not under one holding 8 of its own",
			NineInQuarter0(0) + oTOps{Add(9, straddler), Add(10, straddler), Add(11, straddler), Add(12, straddler), Add(13, straddler), Add(14, straddler), Add(15, straddler), Add(16, straddler), Update()} +
				RemoveRange(0, 9) + oTOps{Update()},
			4, {{16, ""}}, {}},
		{"children that still hold agents never merge",
			NineInQuarter0(0) + oTOps{Update()} + RemoveRange(0, 8) + oTOps{Update()}, 4, {{8, "0"}}, {}},
		// Around (1, 1): low, low, low, then high on the line x = 1, then low.
		{"a cell at depth 12 never splits", NineInQuarter0(0, 0) + [] {
			 oTOps ops;
			 // The cell (0, 0)-(2, 2) has its centre at 1, so a minimum of 1 goes high: quarter 3
			 // after three 0s. At depth 12 a cell is 16 / 4096, about 0.0039 wide, and its low
			 // half would still hold this 0.001 box, so the depth limit alone stops the splitting.
			 // Twelve splits give 48 cells.
			 for (int i = 0; i < 9; ++i)
				 ops.push_back(Add(i, B(1.f, 1.f, 1.001f, 1.001f)));
			 return ops;
		 }() + Repeat(Update(), 20),
			48, {{0, "000300000000"}, {8, "000300000000"}}, {}},
		{"an unchanged bounding re-places nothing, nor does a move within the cell", NineInQuarter0(0) + oTOps{Update(), Move(0, B(0.5f, 1.f, 0.9f, 2.f)), Move(1, B(1.3f, 1.1f, 1.7f, 2.1f))}, 4, {{0, "0"}, {1, "0"}}, {{B(0, 0, 7, 7), "0", {0, 1, 2, 3, 4, 5, 6, 7, 8}}}},
		{"a move re-places the agent where a fresh add would", NineInQuarter0(0) + oTOps{Update(), Move(0, B(9, 1, 10, 2)), Move(1, B(7, 1, 8, 2)), Move(2, B(8, 1, 9, 2))}, 4, {{0, "2"}, {1, ""}, {2, "2"}}, {{B(8, 1, 8, 1), "2", {2, 1}}}},
		{"within a cell the last inserted is reported first", oTOps{Add(0, B(1, 1, 2, 2)), Add(1, B(3, 3, 4, 4)), Add(2, B(5, 5, 6, 6)), Update()}, 0, {}, {{B(0, 0, 16, 16), "", {2, 1, 0}}}},
		{"inactive agents are never reported; boxes touching edge to edge are", oTOps{Add(0, B(2, 2, 3, 3)), Add(1, B(3, 0, 4, 1)), AddInactive(2, B(0, 0, 3, 3)), Add(3, B(5, 5, 6, 6))}, 0, {}, {{B(0, 0, 2, 2), "", {0}}, {B(1, 1, 3, 2), "", {1, 0}}}},
		{"an agent outside the root is stored by the centre test and found", NineInQuarter0(0) + oTOps{Add(9, B(20, 3, 21, 4)), Add(10, B(-5, -5, -4, -4)), Add(11, B(-3, 7, 30, 9)), Update()}, 4, {{9, "2"}, {10, "0"}, {11, ""}}, {{B(19, 2, 22, 5), "2", {9}}, {B(-6, -6, -3, -3), "0", {10}}, {B(25, 8.5f, 26, 8.5f), "3", {11}}}},
		{"a query in the root reaching past the border finds what lies beyond it", NineInQuarter0(0) + oTOps{Add(9, B(8.5f, 17, 9, 18)), Update(), Update()}, 8, {{9, "3"}}, {{B(7, 16.5f, 9, 18), "", {9}}}},
		{"a new root bounding brings the agents of sub-cells back to the root", NineInQuarter0(0) + oTOps{Update(), Rebound(B(-16, -16, 16, 16))}, 0, {{0, ""}}, {{B(0.5f, 1, 0.6f, 1.1f), "", {0}}}},
		{"bad boxes stay in the root and are never reported", NineInQuarter0(0) + oTOps{Add(9, B(c_fNaN, 1, 2, 2)), Add(10, B(3, 3, 2, 4)), Add(11, B(1, 1, c_fInf, 2)), Update()}, 4, {{9, ""}, {10, ""}, {11, ""}, {0, "0"}}, {{B(-100, -100, 100, 100), "", {0, 1, 2, 3, 4, 5, 6, 7, 8}}}},
		{"a bad query area reports nothing", NineInQuarter0(0) + oTOps{Update()}, 4, {}, {{B(0, 0, c_fNaN, 8), "", {}}}},
	};
	for (oSTreeCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCBasicQuadTree2 tree;
		tree.SetRootBounding(B(0, 0, 16, 16));
		// Agent numbers in the table index this array, so they must stay below 20.
		std::array<oCBasicQuadTree2Agent, 20> agents;
		// Expected number of agents. A script must not remove an agent it has not added, or this
		// count goes wrong.
		unsigned added = 0;
		for (oSTreeOp const& op : c.m_aOps)
		{
			// Update and Rebound steps carry agent 0, so the index is valid for them although the
			// reference goes unused.
			oCBasicQuadTree2Agent& agent = agents[size_t(op.m_iAgent)];
			switch (op.m_eKind)
			{
			case oSTreeOp::Add:
			case oSTreeOp::AddInactive:
				// Box and active flag are set before the add, so the agent enters the tree in its
				// final state. Both kinds of add share this code.
				agent.SetBounding(op.m_b2Box);
				if (op.m_eKind == oSTreeOp::Add)
					agent.Activate();
				tree.AddAgent(agent);
				++added;
				break;
			case oSTreeOp::Remove:
				tree.RemoveAgent(agent);
				--added;
				break;
			// The tree is not told about the move: SetBounding itself has to re-place an agent
			// that is in a tree, and the paths are checked without a further update.
			case oSTreeOp::Move: agent.SetBounding(op.m_b2Box); break;
			case oSTreeOp::Update: tree.UpdateTreeForm(); break;
			case oSTreeOp::Rebound: tree.SetRootBounding(op.m_b2Box); break;
			}
		}
		// Inactive agents and agents with bad boxes count too.
		EXPECT_EQ(tree.GetAgentCount(), added);
		EXPECT_EQ(tree.CountSubCells(), c.m_uSubCells);
		for (auto const& [index, path] : c.m_oPaths)
		{
			// Must come before the path check, because an agent outside a tree would also give ""
			// and pass for one in the root.
			ASSERT_TRUE(agents[size_t(index)].IsInTree()) << "agent " << index;
			EXPECT_EQ(oCellPath(agents[size_t(index)].GetCell()), path) << "agent " << index;
		}
		for (oSTreeQuery const& q : c.m_aQueries)
		{
			// The query agent is placed by the same rules as the others. It joins after the counts
			// were checked and leaves after its walk, so each query sees the same tree.
			oCBasicQuadTree2Agent query;
			query.SetBounding(q.m_b2Box);
			tree.AddAgent(query);
			EXPECT_EQ(oCellPath(query.GetCell()), q.m_sQueryPath);
			oSFoundRecorder recorder;
			oCBasicQuadTree2Traverser::oTFoundCall const call(&recorder, &oSFoundRecorder::OnFound);
			oCBasicQuadTree2Traverser traverser;
			traverser.TraverseAgentNearbies(call, query);
			std::vector<int> found;
			// The difference of pointers is the agent's number. It is valid because the reported
			// agents all lie in the array; the query agent, which does not, is excluded by the
			// walk.
			for (oCBasicQuadTree2Agent* a : recorder.m_apFound)
				found.push_back(int(a - agents.data()));
			// The order is compared too. In the edge case the query (1, 1)-(3, 2) touches agent 1
			// at x = 3 and agent 0 at y = 2, and the later insert comes first: {1, 0}.
			EXPECT_EQ(found, q.m_aiFound);
			EXPECT_EQ(traverser.GetQueryBox(), c_oQuadTreeEmptyBox) << "idle again after the walk";
			tree.RemoveAgent(query);
		}
		// This also calls RemoveAgent for array entries that were not added, which the tree
		// ignores.
		for (oCBasicQuadTree2Agent& agent : agents)
			tree.RemoveAgent(agent);
	}
}

// The query agent is never reported to itself, even when active.
TEST(BasicQuadTree2, TheQueryAgentIsExcludedEvenWhenActive)
{
	oCBasicQuadTree2 tree;
	tree.SetRootBounding(B(0, 0, 16, 16));
	oCBasicQuadTree2Agent other, query;
	other.SetBounding(B(1, 1, 2, 2));
	other.Activate();
	query.SetBounding(B(1, 1, 2, 2));
	// Both agents are active and have equal boxes, so neither the flag nor the overlap test can
	// keep the query out; its identity must.
	query.Activate();
	tree.AddAgent(other);
	tree.AddAgent(query);
	oSFoundRecorder recorder;
	oCBasicQuadTree2Traverser traverser;
	traverser.TraverseAgentNearbies(oCBasicQuadTree2Traverser::oTFoundCall(&recorder, &oSFoundRecorder::OnFound), query);
	ASSERT_EQ(recorder.m_apFound.size(), 1u);
	EXPECT_EQ(recorder.m_apFound[0], &other);
	tree.RemoveAgent(query);
	tree.RemoveAgent(other);
}

TEST(BasicQuadTree2, QuartersOfBoxesOnAndAcrossCentreLines)
{
	// A box is low on an axis when its maximum is below the line and high when its minimum is on
	// or above it. From 7 to 8 neither holds, so it straddles. NaN fails both comparisons and ends
	// as a straddler too.
	struct
	{
		oCBox2 m_b2Box;
		oSQuadTreeQuarter::EType m_eQuarter;
		char const* m_szReason;
	} const rows[] = {
		{B(0, 0, 1, 1), oSQuadTreeQuarter::LowXLowY, "below on both axes"},
		{B(0, 8, 1, 9), oSQuadTreeQuarter::LowXHighY, "a minimum Y on the line is high"},
		{B(8, 0, 9, 1), oSQuadTreeQuarter::HighXLowY, "a minimum X on the line is high"},
		{B(8, 8, 9, 9), oSQuadTreeQuarter::HighXHighY, "both minima on the lines"},
		{B(7, 0, 8, 1), oSQuadTreeQuarter::Straddle, "a maximum X on the line straddles"},
		{B(0, 7, 1, 8), oSQuadTreeQuarter::Straddle, "a maximum Y on the line straddles"},
		{B(7, 7, 9, 9), oSQuadTreeQuarter::Straddle, "across both"},
		{B(c_fNaN, c_fNaN, c_fNaN, c_fNaN), oSQuadTreeQuarter::Straddle, "a bad box, as agents store it, has no side"},
	};
	for (auto const& row : rows)
	{
		EXPECT_EQ(oGetQuadQuater(row.m_b2Box, oCVec2(8, 8)), row.m_eQuarter) << row.m_szReason;
		// The row's Y becomes Z, and the new Y span of -5 to 5 lies below the centre value 8.
		// Reading Y by mistake would turn the rows with a high Y quarter into low ones.
		oCBox3 const box3{oCVec3(row.m_b2Box.m_v2Min.m_fX, -5.f, row.m_b2Box.m_v2Min.m_fY),
			oCVec3(row.m_b2Box.m_v2Max.m_fX, 5.f, row.m_b2Box.m_v2Max.m_fY)};
		EXPECT_EQ(oGetQuadQuater(box3, oCVec2(8, 8)), row.m_eQuarter) << row.m_szReason << " (X and Z of a 3D box)";
	}
}

TEST(BasicQuadTree2, BoundingSettersGiveTheGroundSquare)
{
	oCBasicQuadTree2Agent agent;
	// A new agent starts with the shared empty box, not with an undefined one.
	EXPECT_EQ(agent.GetBounding(), c_oQuadTreeEmptyBox);
	agent.SetBoundingSphere(oCVec3(1, 50, 2), 0.5f);
	EXPECT_EQ(agent.GetBounding(), B(0.5f, 1.5f, 1.5f, 2.5f)) << "X and Z; Y ignored";
	agent.SetBoundingCircle(oCVec2(3, 4), 1);
	EXPECT_EQ(agent.GetBounding(), B(2, 3, 4, 5));
	// The box's Z range, 3 to 6, becomes the second axis of the ground box; its Y range, 2 to 5,
	// is dropped.
	agent.SetBoundingAlignedBox(oCBox3{oCVec3(1, 2, 3), oCVec3(4, 5, 6)});
	EXPECT_EQ(agent.GetBounding(), B(1, 3, 4, 6));
	oCMatrix4 turn; // a quarter turn about Y, then a shift: local X becomes world -Z
	turn.SetRotationFromAtBestUp(oCVec3(1, 0, 0), oCVec3(0, 1, 0));
	turn.SetTranslation(oCVec3(10, 0, 20));
	// Local X from 0 to 2 runs along -Z from 20 to 18, and local Z from 0 to 1 runs along X from
	// 10 to 11. The ground box is therefore (10, 18)-(11, 20), compared with a tolerance because
	// the rotation may round.
	agent.SetBoundingBox(oCBox3{oCVec3(0, 0, 0), oCVec3(2, 1, 1)}, turn);
	EXPECT_NEAR(agent.GetBounding().m_v2Min.m_fX, 10.f, 1e-5f);
	EXPECT_NEAR(agent.GetBounding().m_v2Max.m_fX, 11.f, 1e-5f);
	EXPECT_NEAR(agent.GetBounding().m_v2Min.m_fY, 18.f, 1e-5f);
	EXPECT_NEAR(agent.GetBounding().m_v2Max.m_fY, 20.f, 1e-5f);
	// Around 0 a radius of -1 gives a minimum of 1 and a maximum of -1.
	agent.SetBoundingSphere(oCVec3(0, 0, 0), -1.f);
	EXPECT_FALSE(agent.HasValidBounding()) << "a negative radius reverses the box";
}

// Agents still in a tree when it goes, or when it is cleared, are not left
// pointing into freed cells.
TEST(BasicQuadTree2, DestructionDetachesAndClearKeepsAgentsInTheRoot)
{
	// Declared outside the tree's scope, so the agents outlive the tree and can be examined after
	// its destruction.
	std::array<oCBasicQuadTree2Agent, 12> agents;
	{
		oCBasicQuadTree2 tree;
		tree.SetRootBounding(B(0, 0, 16, 16));
		for (size_t i = 0; i < agents.size(); ++i)
		{
			// The last box ends at x = 6.7, so all twelve fit in quarter 0 of the root.
			agents[i].SetBounding(B(1.f + float(i) * 0.5f, 1.f, 1.2f + float(i) * 0.5f, 1.2f));
			agents[i].Activate();
			tree.AddAgent(agents[i]);
		}
		tree.UpdateTreeForm();
		// The first update splits the root. Child 0 then holds all twelve agents, more than eight,
		// so the second update splits it as well.
		tree.UpdateTreeForm();
		ASSERT_GT(tree.CountSubCells(), 4u);
		tree.Clear();
		EXPECT_EQ(tree.CountSubCells(), 0u);
		EXPECT_EQ(tree.GetAgentCount(), agents.size());
		// Clearing removes the cells but not the agents: all twelve are back on the root's active
		// list.
		EXPECT_EQ(tree.GetRootCell().GetActiveAgents().GetLength(), agents.size());
		// One update goes one level down, hence 4 cells here and not the larger number from
		// before.
		tree.UpdateTreeForm();
		EXPECT_EQ(tree.CountSubCells(), 4u) << "the next update splits again";
	}
	// The tree is gone by now. Its destructor must have reset each agent's link to its cell, or
	// these calls would read freed memory.
	for (oCBasicQuadTree2Agent& agent : agents)
	{
		EXPECT_FALSE(agent.IsInTree());
		EXPECT_EQ(agent.GetCell(), nullptr);
		EXPECT_TRUE(agent.IsActive()) << "the flag stays";
	}
	// An agent destroyed in its tree leaves it.
	oCBasicQuadTree2 tree;
	{
		// Here the agent dies before its tree, the reverse of the case above, so its own
		// destructor has to take it off the root's list.
		oCBasicQuadTree2Agent transient;
		transient.Activate();
		tree.AddAgent(transient);
		EXPECT_EQ(tree.GetAgentCount(), 1u);
	}
	EXPECT_EQ(tree.GetAgentCount(), 0u);
	EXPECT_TRUE(tree.GetRootCell().GetActiveAgents().IsEmpty());
}

TEST(BasicQuadTree2, AddingToASecondTreeLeavesTheFirst)
{
	oCBasicQuadTree2 first, second;
	oCBasicQuadTree2Agent agent;
	agent.Activate();
	first.AddAgent(agent);
	first.AddAgent(agent);
	EXPECT_EQ(first.GetAgentCount(), 1u) << "a second add to the same tree changes nothing";
	// An agent belongs to one tree at a time, so this add also has to take it out of the first
	// tree and correct that tree's count.
	second.AddAgent(agent);
	EXPECT_EQ(first.GetAgentCount(), 0u);
	EXPECT_EQ(second.GetAgentCount(), 1u);
	EXPECT_EQ(agent.GetTree(), &second);
	first.RemoveAgent(agent);
	EXPECT_EQ(second.GetAgentCount(), 1u) << "a remove from a tree it is not in is ignored";
	// A change of the active flag moves the agent between the two lists of its cell without
	// removing it from the tree.
	agent.Deactivate();
	EXPECT_EQ(second.GetRootCell().GetInactiveAgents().GetLength(), 1u);
	agent.Deactivate();
	EXPECT_EQ(second.GetRootCell().GetInactiveAgents().GetLength(), 1u) << "asking for the state it has";
	second.RemoveAgent(agent);
}

// A tree of 1024 agents on a 32 x 32 grid; a query straddling the root's
// centre sits in the root, but visits only the cells its box meets.
TEST(BasicQuadTree2, AQueryInTheRootVisitsOnlyTheCellsItMeets)
{
	oCBasicQuadTree2 tree;
	tree.SetRootBounding(B(0, 0, 64, 64));
	std::vector<oCBasicQuadTree2Agent> agents(1024);
	for (size_t i = 0; i < agents.size(); ++i)
	{
		// Centres lie on odd coordinates from 1 to 63 and boxes are 1 wide, so no box touches an
		// even line, where the splits fall. Each agent can therefore sink to a leaf.
		float const x = 1.f + 2.f * float(i % 32), y = 1.f + 2.f * float(i / 32);
		agents[i].SetBounding(B(x - 0.5f, y - 0.5f, x + 0.5f, y + 0.5f));
		agents[i].Activate();
		tree.AddAgent(agents[i]);
	}
	// The cells hold 1024, 256, 64, 16 and then 4 agents, so four updates complete the splitting
	// and the rest change nothing. That makes 1 + 4 + 16 + 64 + 256 = 341 cells.
	for (int i = 0; i < 8; ++i)
		tree.UpdateTreeForm();
	unsigned const cells = 1 + tree.CountSubCells();
	ASSERT_GT(cells, 300u);
	oCBasicQuadTree2Agent query;
	// Crosses the root's centre (32, 32) on both axes, so the query stays in the root. Its box
	// meets 17 cells: the root and four at each of the four depths.
	query.SetBounding(B(30, 30, 34, 34));
	tree.AddAgent(query);
	// The comparison is by address, and the test means little if the walk starts in a deeper cell,
	// so it stops here on failure.
	ASSERT_EQ(query.GetCell(), &tree.GetRootCell());
	oSFoundRecorder recorder;
	oCBasicQuadTree2Traverser traverser;
	traverser.TraverseAgentNearbies(oCBasicQuadTree2Traverser::oTFoundCall(&recorder, &oSFoundRecorder::OnFound), query);
	EXPECT_EQ(recorder.m_apFound.size(), 4u) << "the agents at (31, 31), (33, 31), (31, 33), (33, 33)";
	EXPECT_LT(traverser.GetVisitedCellCount(), 30u) << "of " << cells << " cells";
	tree.RemoveAgent(query);
	for (oCBasicQuadTree2Agent& agent : agents)
		tree.RemoveAgent(agent);
}

// The same grid with two agents marked 0b01 (a rare kind) and the rest
// 0b10: a mark test skips the subtrees without a passing agent, so a query
// over the whole grid visits about the cells on the two agents' paths; the
// unions follow marks changed, agents moved and agents activated between two
// tree-form updates.
TEST(BasicQuadTree2, AMarkTestSkipsTheCellsWithoutAPassingAgent)
{
	oCBasicQuadTree2 tree;
	tree.SetRootBounding(B(0, 0, 64, 64));
	std::vector<oCBasicQuadTree2Agent> agents(1024);
	for (size_t i = 0; i < agents.size(); ++i)
	{
		float const x = 1.f + 2.f * float(i % 32), y = 1.f + 2.f * float(i / 32);
		agents[i].SetBounding(B(x - 0.5f, y - 0.5f, x + 0.5f, y + 0.5f));
		// Agent 100 is centred on (9, 7) and agent 900 on (9, 57), so the two rare agents lie in
		// different quarters of the root.
		agents[i].SetMarks(i == 100 || i == 900 ? 1u : 2u);
		agents[i].Activate();
		tree.AddAgent(agents[i]);
	}
	for (int i = 0; i < 8; ++i)
		tree.UpdateTreeForm();
	oCBasicQuadTree2Agent query;
	query.SetBounding(B(0, 0, 64, 64));
	tree.AddAgent(query);
	oCBasicQuadTree2Agent late;
	// Stands for the extra agent in lists of indices; it lies outside 0 to 1023 and cannot clash
	// with an agent of the grid.
	size_t const c_uLate = 5000;
	oSFoundRecorder recorder;
	oCBasicQuadTree2Traverser traverser;
	// Clears the recorder, walks with the given test and returns indices in report order. The
	// traverser's visited count afterwards belongs to this walk, so read it before the next one.
	auto const walk = [&](oSQuadTreeMarkTest const& test) {
		recorder.m_apFound.clear();
		traverser.TraverseAgentNearbies(oCBasicQuadTree2Traverser::oTFoundCall(&recorder, &oSFoundRecorder::OnFound), query, test);
		std::vector<size_t> found;
		// The extra agent is not an element of the vector, so subtracting pointers would be
		// undefined for it.
		for (oCBasicQuadTree2Agent* agent : recorder.m_apFound)
			found.push_back(agent == &late ? c_uLate : size_t(agent - agents.data()));
		return found;
	};
	// The walk without a test, keeping the agents whose marks pass.
	auto const walkAllThenKeep = [&](oSQuadTreeMarkTest const& test) {
		// The reference result: each agent's own marks are tested after a walk that skips nothing
		// because of marks. It ends with an unfiltered walk, so the visited count is then not that
		// of the tested walk.
		std::vector<size_t> kept;
		for (size_t i : walk(oSQuadTreeMarkTest()))
			if (test.Passes(i == c_uLate ? late.GetMarks() : agents[i].GetMarks()))
				kept.push_back(i);
		return kept;
	};
	traverser.TraverseAgentNearbies(oCBasicQuadTree2Traverser::oTFoundCall(&recorder, &oSFoundRecorder::OnFound), query);
	// The baseline for the row checks: the query covers the entire grid, so this walk goes through
	// the full tree.
	unsigned const allCells = traverser.GetVisitedCellCount();
	ASSERT_EQ(recorder.m_apFound.size(), 1024u);
	struct
	{
		char const* m_szReason;
		// Four masks in the order all set, all clear, any set, any clear. Marks 1 fail {2, 0, 0,
		// 0}, which leaves 1024 - 2 = 1022 agents; marks 2 fail {0, 2, 0, 0}, which leaves the two
		// rare ones.
		oSQuadTreeMarkTest m_oTest;
		size_t m_uCount; // agents found
		bool m_bFew;     // a small part of the cells visited
	} const rows[] = {
		{"all-set bit 0: the two rare agents", {1u, 0u, 0u, 0u}, 2, true},
		{"any-set bit 0: the same", {0u, 0u, 1u, 0u}, 2, true},
		{"all-clear bit 1: the same, through the clear unions", {0u, 2u, 0u, 0u}, 2, true},
		{"any-set bit 0 or any-clear bit 0: everything", {0u, 0u, 1u, 1u}, 1024, false},
		{"all-set bit 1: the common kind", {2u, 0u, 0u, 0u}, 1022, false},
		{"all-set bits 0 and 1: nobody has both", {3u, 0u, 0u, 0u}, 0, true},
		{"the empty test: everything", {}, 1024, false},
	};
	for (auto const& row : rows)
	{
		EXPECT_EQ(walk(row.m_oTest).size(), row.m_uCount) << row.m_szReason;
		if (row.m_bFew)
		{
			// Fewer than a fifth of the cells, written as a product to avoid integer division: of
			// 341 cells, at most 68.
			EXPECT_LT(traverser.GetVisitedCellCount() * 5, allCells) << row.m_szReason;
		}
	}
	oSQuadTreeMarkTest const rare{1u, 0u, 0u, 0u};
	EXPECT_EQ(walk(rare), walkAllThenKeep(rare)) << "the tree's order kept";
	// Between two updates: a common agent turns rare, a rare one moves across
	// the grid, an inactive rare agent wakes up.
	agents[500].SetMarks(1u);
	// Moves the agent from (9, 7) to (61, 1), into another quarter of the root, so the cells on
	// its new path must learn of the rare mark.
	agents[100].SetBounding(B(60.5f, 0.5f, 61.5f, 1.5f));
	late.SetBounding(B(10.5f, 50.5f, 11.5f, 51.5f));
	late.SetMarks(1u);
	// Added while inactive and activated afterwards, so that activation itself has to bring the
	// marks into the unions.
	tree.AddAgent(late);
	late.Activate();
	// No tree update has run since the changes. A union that lacked the new bit would make the
	// walk skip a cell and lose its agent.
	std::vector<size_t> found = walk(rare);
	EXPECT_EQ(found, walkAllThenKeep(rare)) << "marks raised at once";
	// Sorted after the comparison of orders, because the next check is about which agents were
	// found.
	std::sort(found.begin(), found.end());
	EXPECT_EQ(found, (std::vector<size_t>{100, 500, 900, c_uLate}));
	// Taking a mark away may leave its bit in the unions until the update. The agent's own marks
	// still decide what is reported, so a leftover bit costs visits, not correctness.
	agents[500].SetMarks(2u);
	tree.UpdateTreeForm();
	found = walk(rare);
	EXPECT_EQ(found.size(), 3u) << "the update makes the unions exact again";
	EXPECT_LT(traverser.GetVisitedCellCount() * 5, allCells) << "and tight";
	tree.RemoveAgent(late);
	tree.RemoveAgent(query);
	for (oCBasicQuadTree2Agent& agent : agents)
		tree.RemoveAgent(agent);
}

#if oDEV_ASSERTS
namespace
{
	// A listener that breaks the rule that a tree must not change during a walk: its callback adds
	// an agent to the tree being walked.
	struct oSMeddler
	{
		void OnFound(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent&) { m_pTree->AddAgent(m_oExtra); }
		oCBasicQuadTree2* m_pTree = nullptr;
		oCBasicQuadTree2Agent m_oExtra;
	};

	void oWalkAndMeddle()
	{
		oCBasicQuadTree2 tree;
		// Neither agent gets a bounding, so both have the default box. The walk must report the
		// active one, or the callback does not run and the assertion is not reached.
		oCBasicQuadTree2Agent found;
		oCBasicQuadTree2Agent query;
		found.Activate();
		tree.AddAgent(found);
		tree.AddAgent(query);
		oSMeddler meddler;
		meddler.m_pTree = &tree;
		oCBasicQuadTree2Traverser traverser;
		traverser.TraverseAgentNearbies(oCBasicQuadTree2Traverser::oTFoundCall(&meddler, &oSMeddler::OnFound), query);
	}
} // namespace

TEST(BasicQuadTree2DeathTest, ACallbackThatChangesTheTreeItWalksStops)
{
	// The walk runs in a child process, so the stop does not end the test program. The text must
	// match the assertion's message, so renaming the counter means changing it here. The test is
	// built with development asserts alone.
	EXPECT_DEATH(oWalkAndMeddle(), "m_uTraversing == 0");
}
#endif
