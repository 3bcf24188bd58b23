#pragma once
// The spatial index on the ground plane: a quad tree of agents, each an
// axis-aligned box over world X and Z (stored as an oCBox2 whose y is the
// world z), held in the deepest cell whose centre lines it does not cross.
// Positioning-node roots and line-of-sight occluder trees derive from it;
// their nodes and query areas derive from or embed oCBasicQuadTree2Agent.
//
//     oCBasicQuadTree2 tree;
//     tree.SetRootBounding({{0.f, 0.f}, {16.f, 16.f}});
//     agent.SetBoundingCircle(oCVec2(3.f, 3.f), 0.5f);
//     agent.Activate();                  // before the add: only the flag
//     tree.AddAgent(agent);              // into the active list of its cell
//     tree.UpdateTreeForm();             // once per frame: splits, merges
//     query.SetBounding(area);           // a query area is an agent, kept
//     tree.AddAgent(query);              // inactive so that no query finds it
//     oCBasicQuadTree2Traverser walker;
//     walker.TraverseAgentNearbies(call, query); // every active overlapping agent
//     tree.RemoveAgent(query);
//
// Placement. oGetQuadQuater picks the quarter of a box against a cell's
// centre: a box whose minimum lies on a centre line counts as the high side,
// one whose maximum lies on it straddles (quarter 4) and stays in the cell.
// An agent outside the root bounds is still stored: it descends by the centre
// test alone, so the cells on the root's border hold everything beyond it.
// A moved agent climbs only until its box lies inside a cell (minimum at or
// above the cell's, maximum strictly below) and descends from there, which
// puts it exactly where a fresh add would.
//
// Shape. Nothing splits or merges until UpdateTreeForm: a leaf with more than
// the split count (8) agents of its own splits, unless it lies at the
// maximum depth (12, the root being 0); children whose whole subtree has
// emptied merge back when their parent holds fewer than 8 of its own. Child
// blocks of four cells freed by merges are kept for the next split, so a
// tree that keeps its size allocates nothing once it has reached it.
//
// Queries. The walk visits the query agent's cell and its subtree (children
// 0 to 3, depth first, each cell before its children, skipping children that
// cannot hold a box meeting the query box), then the ancestors' own agents up
// to the root. Within a cell the active list runs head to tail, and agents
// are inserted at the head, so the last inserted is reported first. Boxes
// that only touch are reported; inactive agents and the query agent never.
//
// Marks. Every agent carries 32 mark bits of its owner's choosing (the
// positioning nodes' flags); each cell keeps the union of the marks set and
// of the marks clear over the active agents of its subtree. A traversal given
// a mark test skips every subtree whose unions show that no agent there can
// pass, and every agent that does not pass, so a query for a rare kind of
// agent walks the cells that hold that kind only. The unions only grow between
// two tree-form updates (an agent leaving or changing its marks keeps them,
// which can only make a walk visit more), and each update makes them exact.
//
// Bad boxes (a NaN or infinite component, a minimum above its maximum) are
// stored as a NaN box: such an agent sits in the root and no query reports it;
// a query area of that kind reports nothing.
//
// Limits, asserted in development builds: a traversal callback must not add,
// remove, re-bound, activate or deactivate agents of the tree it walks, nor
// reshape it. An agent leaves its tree when destroyed; a tree detaches the
// agents it still holds when destroyed, and Clear keeps them in the root.
// Main thread only; no locks.

#include "Kernel/Containers/oList.h"
#include "Kernel/Runtime/oCall.h"
#include "Math/Geometry/oBox.h"

#include <cstdint>

class oCBasicQuadTree2;
class oCBasicQuadTree2Cell;
class oCBasicQuadTree2Traverser;

struct oSQuadTreeQuarter
{
	enum EType : uint32_t
	{
		LowXLowY = 0,
		LowXHighY = 1,
		HighXLowY = 2,
		HighXHighY = 3,
		Straddle = 4, // also the quarter of a root cell
	};
};

oSQuadTreeQuarter::EType oGetQuadQuater(oCBox2 const& box, oCVec2 const& centre);
// The box's X and Z ranges against a centre holding X and Z.
oSQuadTreeQuarter::EType oGetQuadQuater(oCBox3 const& box, oCVec2 const& centre);

// The idle box of agents and traversers: every component the lowest float.
inline constexpr float c_fQuadTreeEmpty = -3.4028235e38f;
inline constexpr oCBox2 c_oQuadTreeEmptyBox{oCVec2(c_fQuadTreeEmpty, c_fQuadTreeEmpty),
	oCVec2(c_fQuadTreeEmpty, c_fQuadTreeEmpty)};

// Inclusive overlap: boxes that touch edge to edge overlap. NaN never does.
inline bool oQuadTreeBoxesOverlap(oCBox2 const& a, oCBox2 const& b)
{
	return a.m_v2Max.m_fX >= b.m_v2Min.m_fX && a.m_v2Max.m_fY >= b.m_v2Min.m_fY && b.m_v2Max.m_fX >= a.m_v2Min.m_fX &&
		   b.m_v2Max.m_fY >= a.m_v2Min.m_fY;
}

// Which marks an agent must carry to be reported: every bit of all-set set,
// every bit of all-clear clear, and (when any-set or any-clear holds a bit) at
// least one bit of any-set set or one of any-clear clear. The empty test
// passes everything.
struct oSQuadTreeMarkTest
{
	uint32_t m_uAllSet = 0;
	uint32_t m_uAllClear = 0;
	uint32_t m_uAnySet = 0;
	uint32_t m_uAnyClear = 0;

	bool IsEmpty() const { return (m_uAllSet | m_uAllClear | m_uAnySet | m_uAnyClear) == 0; }
	// set: the bits some agent has set; clear: the bits some agent has clear
	// (for one agent, its marks and their complement).
	bool MayPass(uint32_t set, uint32_t clear) const
	{
		return (m_uAllSet & ~set) == 0 && (m_uAllClear & ~clear) == 0 &&
			   ((m_uAnySet | m_uAnyClear) == 0 || ((m_uAnySet & set) | (m_uAnyClear & clear)) != 0);
	}
	bool Passes(uint32_t marks) const { return MayPass(marks, ~marks); }
};

// A box in a tree, linked into one list of its cell. A plain record: owners
// derive from it or embed it.
class oCBasicQuadTree2Agent : public oCTNodeListNode<oCBasicQuadTree2Agent, 0u>
{
public:
	oCBasicQuadTree2Agent() = default;
	oCBasicQuadTree2Agent(oCBasicQuadTree2Agent const&) = delete;
	oCBasicQuadTree2Agent& operator=(oCBasicQuadTree2Agent const&) = delete;
	// Leaves its tree, so that no cell keeps a freed agent.
	~oCBasicQuadTree2Agent()
	{
		if (m_pTree)
			RemoveFromTree();
	}

	// Each stores the new box unless it equals the current one component by
	// component, and re-places the agent when it is in a tree.
	void SetBounding(oCBox2 const& box);
	void SetBoundingAlignedBox(oCBox3 const& box);
	// The axis-aligned bounds of the local box under the matrix.
	void SetBoundingBox(oCBox3 const& localBox, oCMatrix4 const& matrix);
	void SetBoundingSphere(oCVec3 const& centre, float radius);
	void SetBoundingCircle(oCVec2 const& centre, float radius);

	// The agent's mark bits; a change reaches its cells' unions at once.
	uint32_t GetMarks() const { return m_uMarks; }
	void SetMarks(uint32_t marks);

	// In a cell, the cell moves it to the other list; otherwise only the flag
	// changes. Asking for the state it has does nothing.
	void Activate();
	void Deactivate();
	// The tree's RemoveAgent; nothing outside a tree. The active flag stays.
	void RemoveFromTree();

	oCBox2 const& GetBounding() const { return m_b2Bounding; }
	// Whether the stored box is one the tree can report (not a bad box).
	bool HasValidBounding() const { return m_b2Bounding.m_v2Min.m_fX == m_b2Bounding.m_v2Min.m_fX; }
	bool IsActive() const { return m_bActive; }
	bool IsInTree() const { return m_pTree != nullptr; }
	oCBasicQuadTree2* GetTree() const { return m_pTree; }
	oCBasicQuadTree2Cell* GetCell() const { return m_pCell; }

	void _BoundingUpdated();

private:
	friend class oCBasicQuadTree2;
	friend class oCBasicQuadTree2Cell;

	oCBasicQuadTree2* m_pTree = nullptr;
	oCBasicQuadTree2Cell* m_pCell = nullptr;
	oCBox2 m_b2Bounding = c_oQuadTreeEmptyBox;
	bool m_bActive = false;
	uint32_t m_uMarks = 0;
};

class oCBasicQuadTree2Cell
{
public:
	typedef oCTNodeList<oCBasicQuadTree2Agent, 0u> oCAgentList;

	// Sides of a cell that lie on the root's border (they reach outward).
	enum EBorder : uint8_t
	{
		BorderLowX = 1,
		BorderHighX = 2,
		BorderLowY = 4,
		BorderHighY = 8,
		BorderAll = 15,
	};

	oCBasicQuadTree2Cell() = default;
	oCBasicQuadTree2Cell(oCBasicQuadTree2Cell const&) = delete;
	oCBasicQuadTree2Cell& operator=(oCBasicQuadTree2Cell const&) = delete;
	// Its lists must be empty; destroys its sub-cells.
	~oCBasicQuadTree2Cell();

	// At the head of the list of its active flag.
	void AddAgent(oCBasicQuadTree2Agent& agent);
	void RemoveAgent(oCBasicQuadTree2Agent& agent);
	void ActivateAgent(oCBasicQuadTree2Agent& agent);
	void DeactivateAgent(oCBasicQuadTree2Agent& agent);
	// Four children in one block; the agents that fit one move to it (the
	// active list first, each list in order).
	void CreateSubCells();
	// The children must be empty; their block goes back to the tree.
	void DestroySubCells();

	oCBasicQuadTree2Cell* GetSubCell(oSQuadTreeQuarter::EType quarter) const
	{
		return m_pChildren && quarter < oSQuadTreeQuarter::Straddle ? m_pChildren + quarter : nullptr;
	}
	bool HasSubCells() const { return m_pChildren != nullptr; }
	// From this cell up to the first that holds the box (the root at the latest).
	oCBasicQuadTree2Cell& FindCellUpward(oCBox2 const& box);
	// From this cell down by the centre test, to a leaf or a straddled centre.
	oCBasicQuadTree2Cell& FindCellDownward(oCBox2 const& box);
	oCBasicQuadTree2Cell& FindAppropriateCell(oCBox2 const& box) { return FindCellUpward(box).FindCellDownward(box); }
	void _MoveAgentsToSubCell(oCAgentList& list, oCVec2 const& centre);
	void _DebugDrawAgents() const {}
	// Whether an agent of this cell or below can overlap the box.
	bool _MayHoldOverlapping(oCBox2 const& box) const;

	oCBasicQuadTree2* GetTree() const { return m_pTree; }
	oCBasicQuadTree2Cell* GetParent() const { return m_pParent; }
	oCBox2 const& GetBounds() const { return m_b2Bounds; }
	oSQuadTreeQuarter::EType GetQuarter() const { return m_eQuarter; }
	oCAgentList const& GetInactiveAgents() const { return m_oInactive; }
	oCAgentList const& GetActiveAgents() const { return m_oActive; }
	unsigned GetOwnAgentCount() const { return m_oInactive.GetLength() + m_oActive.GetLength(); }
	// As counted by the last tree-form update.
	unsigned GetSubtreeAgentCount() const { return m_uSubtreeCount; }
	// The unions of the marks set and clear over the subtree's active agents
	// (a superset since the last tree-form update).
	uint32_t GetSubtreeMarksSet() const { return m_uMarksSet; }
	uint32_t GetSubtreeMarksClear() const { return m_uMarksClear; }
	// The marks join the unions of this cell and its ancestors.
	void _RaiseMarks(uint32_t marks);
	// The unions from the own active agents and the children's unions.
	void _RecomputeMarks();

private:
	friend class oCBasicQuadTree2;
	friend class oCBasicQuadTree2Traverser;

	void _Init(oCBasicQuadTree2* tree, oCBasicQuadTree2Cell* parent, oSQuadTreeQuarter::EType quarter,
		oCBox2 const& bounds, uint8_t borders);

	oCBasicQuadTree2* m_pTree = nullptr;
	oCBasicQuadTree2Cell* m_pParent = nullptr;
	oCBasicQuadTree2Cell* m_pChildren = nullptr;
	oCBox2 m_b2Bounds{};
	oSQuadTreeQuarter::EType m_eQuarter = oSQuadTreeQuarter::Straddle;
	uint8_t m_uBorders = BorderAll;
	oCAgentList m_oInactive;
	oCAgentList m_oActive;
	unsigned m_uSubtreeCount = 0;
	uint32_t m_uMarksSet = 0;
	uint32_t m_uMarksClear = 0;
};

class oCBasicQuadTree2
{
public:
	static constexpr unsigned c_uMaxDepth = 12;
	static constexpr unsigned c_uSplitCount = 8;

	oCBasicQuadTree2();
	oCBasicQuadTree2(oCBasicQuadTree2 const&) = delete;
	oCBasicQuadTree2& operator=(oCBasicQuadTree2 const&) = delete;
	// Detaches the agents it still holds (they keep their boxes and flags).
	virtual ~oCBasicQuadTree2();

	// A new box with sub-cells present brings every agent back into the root
	// and drops the sub-cells, since their layout no longer follows the root
	// (the next updates split again).
	void SetRootBounding(oCBox2 const& box);
	oCBox2 const& GetRootBounding() const { return m_oRoot.m_b2Bounds; }
	// Places the agent from the root by its current box, in the list of its
	// active flag. An agent of another tree leaves it first; one of this tree
	// stays as it is.
	void AddAgent(oCBasicQuadTree2Agent& agent);
	// An agent of another tree (or of none) is left alone.
	void RemoveAgent(oCBasicQuadTree2Agent& agent);
	// Splits and merges from the cell down; returns the subtree's agents.
	unsigned _UpdateTreeForm(oCBasicQuadTree2Cell& cell, unsigned depth);
	unsigned UpdateTreeForm() { return _UpdateTreeForm(m_oRoot, 0); }
	// Drops every sub-cell; their agents move into the root.
	void Clear();

	oCBasicQuadTree2Cell& GrabRootCell() { return m_oRoot; }
	oCBasicQuadTree2Cell const& GetRootCell() const { return m_oRoot; }
	unsigned GetAgentCount() const { return m_uAgentCount; }
	unsigned GetMaxDepth() const { return m_uMaxDepth; }
	unsigned GetSplitCount() const { return m_uSplitCount; }
	// Cells below the root, for tests and tools.
	unsigned CountSubCells() const;

	// Traversals in progress (the tree must not change meanwhile).
	bool IsTraversing() const { return m_uTraversing != 0; }
	void _BeginTraversal() { ++m_uTraversing; }
	void _EndTraversal() { --m_uTraversing; }
	void _AssertNotTraversing() const { oASSERT(m_uTraversing == 0); }

	// A block of four cells, from the spares first; null when out of memory.
	oCBasicQuadTree2Cell* _AllocateChildren();
	void _ReleaseChildren(oCBasicQuadTree2Cell* children);

private:
	void _CollectIntoRoot(oCBasicQuadTree2Cell& cell);
	void _DetachAll(oCBasicQuadTree2Cell& cell);
	void _FreeSpares();

	oCBasicQuadTree2Cell m_oRoot;
	unsigned m_uAgentCount = 0;
	unsigned const m_uMaxDepth = c_uMaxDepth;
	unsigned const m_uSplitCount = c_uSplitCount;
	unsigned m_uTraversing = 0;
	void* m_pSpareBlocks = nullptr; // raw blocks linked through their first word
};

class oCBasicQuadTree2Traverser
{
public:
	typedef oCTCall2<oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent&, void> oTFoundCall;

	oCBasicQuadTree2Traverser() = default;
	virtual ~oCBasicQuadTree2Traverser() = default;

	// Calls the call for every active agent other than the query agent whose
	// box overlaps the query agent's box (and, with a mark test, whose marks
	// pass it). A query agent in no tree finds nothing.
	void TraverseAgentNearbies(oTFoundCall const& call, oCBasicQuadTree2Agent const& query);
	void TraverseAgentNearbies(oTFoundCall const& call, oCBasicQuadTree2Agent const& query, oSQuadTreeMarkTest const& marks);

	void _TraverseDownward(oCBasicQuadTree2Cell const& cell);
	void _TraverseUpward(oCBasicQuadTree2Cell const& cell);
	void _TraverseAgents(oCBasicQuadTree2Cell const& cell);
	// Reports one agent to the stored call.
	void _AgentFound(oCBasicQuadTree2Agent& agent) { m_pCall->Call(*this, agent); }

	void SetTree(oCBasicQuadTree2* tree) { m_pTree = tree; }
	oCBasicQuadTree2* GetTree() const { return m_pTree; }
	oCBox2 const& GetQueryBox() const { return m_b2QueryBox; }
	// Cells whose agents the last traversal walked.
	unsigned GetVisitedCellCount() const { return m_uVisitedCells; }

private:
	oTFoundCall const* m_pCall = nullptr;
	oCBox2 m_b2QueryBox = c_oQuadTreeEmptyBox;
	oCBasicQuadTree2* m_pTree = nullptr;
	oCBasicQuadTree2Agent const* m_pExcluded = nullptr;
	unsigned m_uVisitedCells = 0;
	oSQuadTreeMarkTest m_oMarks;
};
