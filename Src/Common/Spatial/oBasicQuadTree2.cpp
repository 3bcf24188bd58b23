/*
 * Sorts agents by their flat boxes into a tree of cells split in four, and finds the active agents
 * whose boxes overlap that of a querying agent. An agent sits in the deepest existing cell it can
 * reach without crossing a centre line. Adding an agent does not split a cell; _UpdateTreeForm
 * does that. Cells also hold unions of the marks in their subtree, which let a query skip it;
 * these widen at once but narrow in that same update. Agents and cells must not be moved during a
 * traversal.
 */
#include "Spatial/oBasicQuadTree2.h"

#include "Kernel/Containers/oAlloc.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>

namespace
{
	// The result is also the index of the child cell: 0 or 2 for X, plus 1 for high Y. A box that
	// starts on the centre line is high, one that ends on it straddles: around centre (0, 0), X 0
	// to 1 with Y -2 to -1 gives 2, while X -1 to 0 straddles. NaN fails every test and straddles
	// too.
	inline oSQuadTreeQuarter::EType oQuarterOf(float minX, float maxX, float minY, float maxY, oCVec2 const& centre)
	{
		unsigned x;
		if (minX >= centre.m_fX)
			x = 2;
		else if (centre.m_fX > maxX)
			x = 0;
		else
			return oSQuadTreeQuarter::Straddle;
		if (minY >= centre.m_fY)
			return oSQuadTreeQuarter::EType(x + 1);
		if (centre.m_fY > maxY)
			return oSQuadTreeQuarter::EType(x);
		return oSQuadTreeQuarter::Straddle;
	}

	// Bad boxes become NaN, which every comparison of the tree refuses.
	oCBox2 oSanitizedBox(oCBox2 const& box)
	{
		bool const ordered = box.m_v2Min.m_fX <= box.m_v2Max.m_fX && box.m_v2Min.m_fY <= box.m_v2Max.m_fY;
		if (ordered && std::isfinite(box.m_v2Min.m_fX) && std::isfinite(box.m_v2Min.m_fY) &&
			std::isfinite(box.m_v2Max.m_fX) && std::isfinite(box.m_v2Max.m_fY))
			return box;
		float const nan = std::numeric_limits<float>::quiet_NaN();
		return oCBox2{oCVec2(nan, nan), oCVec2(nan, nan)};
	}

	inline bool oSameBox(oCBox2 const& a, oCBox2 const& b)
	{
		// Two bad boxes are the same box, though NaN equals nothing.
		return a == b || (a.m_v2Min.m_fX != a.m_v2Min.m_fX && b.m_v2Min.m_fX != b.m_v2Min.m_fX);
	}
} // namespace

oSQuadTreeQuarter::EType oGetQuadQuater(oCBox2 const& box, oCVec2 const& centre)
{
	return oQuarterOf(box.m_v2Min.m_fX, box.m_v2Max.m_fX, box.m_v2Min.m_fY, box.m_v2Max.m_fY, centre);
}

oSQuadTreeQuarter::EType oGetQuadQuater(oCBox3 const& box, oCVec2 const& centre)
{
	// The tree is flat: the box's height is dropped and its Z takes the place of Y.
	return oQuarterOf(box.m_v3Min.m_fX, box.m_v3Max.m_fX, box.m_v3Min.m_fZ, box.m_v3Max.m_fZ, centre);
}

// --- agent ---------------------------------------------------------------------------

void oCBasicQuadTree2Agent::SetBounding(oCBox2 const& box)
{
	// Sanitized before the comparison, so one bad box after another counts as no change and the
	// agent stays in its cell.
	oCBox2 const safe = oSanitizedBox(box);
	if (oSameBox(safe, m_b2Bounding))
		return;
	m_b2Bounding = safe;
	if (m_pTree)
		_BoundingUpdated();
}

void oCBasicQuadTree2Agent::SetBoundingAlignedBox(oCBox3 const& box)
{
	SetBounding(oCBox2{oCVec2(box.m_v3Min.m_fX, box.m_v3Min.m_fZ), oCVec2(box.m_v3Max.m_fX, box.m_v3Max.m_fZ)});
}

void oCBasicQuadTree2Agent::SetBoundingBox(oCBox3 const& localBox, oCMatrix4 const& matrix)
{
	oCBox3 world;
	world.Transform(matrix, localBox.m_v3Min, localBox.m_v3Max);
	SetBoundingAlignedBox(world);
}

void oCBasicQuadTree2Agent::SetBoundingSphere(oCVec3 const& centre, float radius)
{
	SetBounding(oCBox2{oCVec2(centre.m_fX - radius, centre.m_fZ - radius), oCVec2(centre.m_fX + radius, centre.m_fZ + radius)});
}

void oCBasicQuadTree2Agent::SetBoundingCircle(oCVec2 const& centre, float radius)
{
	SetBounding(oCBox2{oCVec2(centre.m_fX - radius, centre.m_fY - radius), oCVec2(centre.m_fX + radius, centre.m_fY + radius)});
}

void oCBasicQuadTree2Agent::SetMarks(uint32_t marks)
{
	if (marks == m_uMarks)
		return;
	m_uMarks = marks;
	// An inactive agent adds nothing to the unions; ActivateAgent raises its marks later. Bits
	// dropped here stay in the unions until _RecomputeMarks.
	if (m_pCell && m_bActive)
		m_pCell->_RaiseMarks(marks);
}

void oCBasicQuadTree2Agent::Activate()
{
	if (m_bActive)
		return;
	if (m_pCell)
		m_pCell->ActivateAgent(*this);
	else
		m_bActive = true;
}

void oCBasicQuadTree2Agent::Deactivate()
{
	if (!m_bActive)
		return;
	if (m_pCell)
		m_pCell->DeactivateAgent(*this);
	else
		m_bActive = false;
}

void oCBasicQuadTree2Agent::RemoveFromTree()
{
	if (m_pTree)
		m_pTree->RemoveAgent(*this);
}

void oCBasicQuadTree2Agent::_BoundingUpdated()
{
	oCBasicQuadTree2Cell* const current = m_pCell;
	if (!current)
		return;
	m_pTree->_AssertNotTraversing();
	oCBasicQuadTree2Cell& target = current->FindAppropriateCell(m_b2Bounding);
	if (&target == current)
		return;
	current->RemoveAgent(*this);
	target.AddAgent(*this);
}

// --- cell ----------------------------------------------------------------------------

oCBasicQuadTree2Cell::~oCBasicQuadTree2Cell()
{
	oASSERT(m_oInactive.IsEmpty() && m_oActive.IsEmpty());
	if (m_pChildren)
		DestroySubCells();
}

void oCBasicQuadTree2Cell::_Init(oCBasicQuadTree2* tree, oCBasicQuadTree2Cell* parent,
	oSQuadTreeQuarter::EType quarter, oCBox2 const& bounds, uint8_t borders)
{
	m_pTree = tree;
	m_pParent = parent;
	m_eQuarter = quarter;
	m_b2Bounds = bounds;
	m_uBorders = borders;
}

void oCBasicQuadTree2Cell::AddAgent(oCBasicQuadTree2Agent& agent)
{
	(agent.m_bActive ? m_oActive : m_oInactive).InsertFirst(&agent);
	agent.m_pCell = this;
	if (agent.m_bActive)
		_RaiseMarks(agent.m_uMarks);
}

void oCBasicQuadTree2Cell::_RaiseMarks(uint32_t marks)
{
	// The unions of a cell hold its children's, so the climb ends at the
	// first cell that holds these marks already.
	for (oCBasicQuadTree2Cell* cell = this; cell; cell = cell->m_pParent)
	{
		// m_uMarksSet has the bits that some agent has on, m_uMarksClear those that some agent has
		// off. After agents 01 and 10 both unions hold both low bits, so 00 or 11 adds nothing and
		// the climb stops.
		if ((marks & ~cell->m_uMarksSet) == 0 && (~marks & ~cell->m_uMarksClear) == 0)
			return;
		cell->m_uMarksSet |= marks;
		cell->m_uMarksClear |= ~marks;
	}
}

void oCBasicQuadTree2Cell::_RecomputeMarks()
{
	// Built up from zero, so the marks of departed agents drop out. The children's unions must be
	// exact already, which is why _UpdateTreeForm calls this after its recursion.
	uint32_t set = 0, clear = 0;
	for (oCBasicQuadTree2Agent const* agent = m_oActive.GetFirst(); agent; agent = agent->GetNext())
	{
		set |= agent->m_uMarks;
		clear |= ~agent->m_uMarks;
	}
	if (m_pChildren)
		for (int i = 0; i < 4; ++i)
		{
			set |= m_pChildren[i].m_uMarksSet;
			clear |= m_pChildren[i].m_uMarksClear;
		}
	m_uMarksSet = set;
	m_uMarksClear = clear;
}

// The unions are left as they are: too wide a union can cost a query some visits but hides no
// agent, and _RecomputeMarks narrows it later.
void oCBasicQuadTree2Cell::RemoveAgent(oCBasicQuadTree2Agent& agent)
{
	oASSERT(agent.m_pCell == this);
	(agent.m_bActive ? m_oActive : m_oInactive).Remove(&agent);
	agent.m_pCell = nullptr;
}

void oCBasicQuadTree2Cell::ActivateAgent(oCBasicQuadTree2Agent& agent)
{
	oASSERT(agent.m_pCell == this && !agent.m_bActive);
	m_pTree->_AssertNotTraversing();
	m_oInactive.Remove(&agent);
	agent.m_bActive = true;
	m_oActive.InsertFirst(&agent);
	_RaiseMarks(agent.m_uMarks);
}

void oCBasicQuadTree2Cell::DeactivateAgent(oCBasicQuadTree2Agent& agent)
{
	oASSERT(agent.m_pCell == this && agent.m_bActive);
	m_pTree->_AssertNotTraversing();
	m_oActive.Remove(&agent);
	agent.m_bActive = false;
	m_oInactive.InsertFirst(&agent);
}

void oCBasicQuadTree2Cell::CreateSubCells()
{
	oASSERT(!m_pChildren);
	oCBasicQuadTree2Cell* const children = m_pTree->_AllocateChildren();
	if (!children)
		return; // out of memory: the cell stays a crowded leaf
	oCVec2 const lo = m_b2Bounds.m_v2Min;
	oCVec2 const hi = m_b2Bounds.m_v2Max;
	oCVec2 const c = m_b2Bounds.GetCenter();
	uint8_t const b = m_uBorders;
	// A child keeps the outer borders it shares with its parent. From a root with all four, child
	// 0 keeps low X and low Y, and child 3 of that child keeps none.
	children[0]._Init(m_pTree, this, oSQuadTreeQuarter::LowXLowY, oCBox2{lo, c}, uint8_t(b & (BorderLowX | BorderLowY)));
	children[1]._Init(m_pTree, this, oSQuadTreeQuarter::LowXHighY, oCBox2{oCVec2(lo.m_fX, c.m_fY), oCVec2(c.m_fX, hi.m_fY)},
		uint8_t(b & (BorderLowX | BorderHighY)));
	children[2]._Init(m_pTree, this, oSQuadTreeQuarter::HighXLowY, oCBox2{oCVec2(c.m_fX, lo.m_fY), oCVec2(hi.m_fX, c.m_fY)},
		uint8_t(b & (BorderHighX | BorderLowY)));
	children[3]._Init(m_pTree, this, oSQuadTreeQuarter::HighXHighY, oCBox2{c, hi}, uint8_t(b & (BorderHighX | BorderHighY)));
	// Set before the moves, since _MoveAgentsToSubCell reaches the children through it.
	m_pChildren = children;
	_MoveAgentsToSubCell(m_oActive, c);
	_MoveAgentsToSubCell(m_oInactive, c);
}

void oCBasicQuadTree2Cell::_MoveAgentsToSubCell(oCAgentList& list, oCVec2 const& centre)
{
	for (oCBasicQuadTree2Agent* agent = list.GetFirst(); agent;)
	{
		oCBasicQuadTree2Agent* const next = agent->GetNext();
		oSQuadTreeQuarter::EType const quarter = oGetQuadQuater(agent->m_b2Bounding, centre);
		if (quarter != oSQuadTreeQuarter::Straddle)
		{
			list.Remove(agent);
			m_pChildren[quarter].AddAgent(*agent);
		}
		agent = next;
	}
}

void oCBasicQuadTree2Cell::DestroySubCells()
{
	oCBasicQuadTree2Cell* const children = m_pChildren;
	if (!children)
		return;
	m_pChildren = nullptr;
	// Each destructor first gives back the block below its cell. The release comes last because it
	// writes its link over the first cell.
	for (int i = 0; i < 4; ++i)
		children[i].~oCBasicQuadTree2Cell();
	m_pTree->_ReleaseChildren(children);
}

oCBasicQuadTree2Cell& oCBasicQuadTree2Cell::FindCellUpward(oCBox2 const& box)
{
	// The maximum must lie strictly below the cell's, as the centre test
	// wants it: a box ending on a centre line belongs above that line's cell.
	oCBasicQuadTree2Cell* cell = this;
	// The root is taken without a test, so a box that fits nowhere, or a NaN box, ends there. In a
	// cell from 0 to 8, a box from 6 to 8 climbs on and one from 0 to 7 stays.
	while (cell->m_pParent)
	{
		oCBox2 const& b = cell->m_b2Bounds;
		if (box.m_v2Min.m_fX >= b.m_v2Min.m_fX && box.m_v2Min.m_fY >= b.m_v2Min.m_fY && box.m_v2Max.m_fX < b.m_v2Max.m_fX &&
			box.m_v2Max.m_fY < b.m_v2Max.m_fY)
			break;
		cell = cell->m_pParent;
	}
	return *cell;
}

oCBasicQuadTree2Cell& oCBasicQuadTree2Cell::FindCellDownward(oCBox2 const& box)
{
	oCBasicQuadTree2Cell* cell = this;
	// Centres are compared, not bounds. With a root from 0 to 100, a box at 150 to 160 goes to the
	// high side and can sink to a cell on that border.
	while (cell->m_pChildren)
	{
		oSQuadTreeQuarter::EType const quarter = oGetQuadQuater(box, cell->m_b2Bounds.GetCenter());
		if (quarter == oSQuadTreeQuarter::Straddle)
			break;
		cell = cell->m_pChildren + quarter;
	}
	return *cell;
}

bool oCBasicQuadTree2Cell::_MayHoldOverlapping(oCBox2 const& box) const
{
	// The agents here lie within the bounds, except across sides on the root's
	// border; written so that a NaN box meets nothing.
	oCBox2 const& b = m_b2Bounds;
	// A side on the root's border is open, so a query at 155 still reaches an agent stored beyond
	// a root that ends at 100. A child has at most one border per axis, which leaves a comparison
	// for NaN to fail.
	return ((m_uBorders & BorderLowX) || box.m_v2Max.m_fX >= b.m_v2Min.m_fX) &&
		   ((m_uBorders & BorderHighX) || box.m_v2Min.m_fX <= b.m_v2Max.m_fX) &&
		   ((m_uBorders & BorderLowY) || box.m_v2Max.m_fY >= b.m_v2Min.m_fY) &&
		   ((m_uBorders & BorderHighY) || box.m_v2Min.m_fY <= b.m_v2Max.m_fY);
}

// --- tree ----------------------------------------------------------------------------

oCBasicQuadTree2::oCBasicQuadTree2()
{
	m_oRoot._Init(this, nullptr, oSQuadTreeQuarter::Straddle, oCBox2{}, oCBasicQuadTree2Cell::BorderAll);
}

oCBasicQuadTree2::~oCBasicQuadTree2()
{
	// Detach first, as cells must be empty when destroyed; free the spares last, as
	// DestroySubCells adds its blocks to them. Agents can outlive the tree, and keep their boxes,
	// marks and active flags.
	_DetachAll(m_oRoot);
	m_oRoot.DestroySubCells();
	_FreeSpares();
}

void oCBasicQuadTree2::_DetachAll(oCBasicQuadTree2Cell& cell)
{
	for (oCBasicQuadTree2Cell::oCAgentList* list : {&cell.m_oActive, &cell.m_oInactive})
		while (oCBasicQuadTree2Agent* agent = list->GetFirst())
		{
			list->Remove(agent);
			agent->m_pCell = nullptr;
			agent->m_pTree = nullptr;
		}
	if (cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			_DetachAll(cell.m_pChildren[i]);
	m_uAgentCount = 0;
}

void oCBasicQuadTree2::_CollectIntoRoot(oCBasicQuadTree2Cell& cell)
{
	// The root is skipped: taking its first agent and putting it back at the head would never end.
	if (&cell != &m_oRoot)
	{
		for (oCBasicQuadTree2Cell::oCAgentList* list : {&cell.m_oActive, &cell.m_oInactive})
			while (oCBasicQuadTree2Agent* agent = list->GetFirst())
			{
				list->Remove(agent);
				m_oRoot.AddAgent(*agent);
			}
	}
	if (cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			_CollectIntoRoot(cell.m_pChildren[i]);
}

void oCBasicQuadTree2::SetRootBounding(oCBox2 const& box)
{
	_AssertNotTraversing();
	if (box == m_oRoot.m_b2Bounds)
		return;
	if (m_oRoot.m_pChildren)
	{
		_CollectIntoRoot(m_oRoot);
		m_oRoot.DestroySubCells();
	}
	m_oRoot.m_b2Bounds = box;
}

void oCBasicQuadTree2::AddAgent(oCBasicQuadTree2Agent& agent)
{
	if (agent.m_pTree == this)
		return;
	if (agent.m_pTree)
		agent.m_pTree->RemoveAgent(agent);
	_AssertNotTraversing();
	agent.m_pTree = this;
	m_oRoot.FindCellDownward(agent.m_b2Bounding).AddAgent(agent);
	++m_uAgentCount;
}

void oCBasicQuadTree2::RemoveAgent(oCBasicQuadTree2Agent& agent)
{
	if (agent.m_pTree != this)
		return;
	_AssertNotTraversing();
	--m_uAgentCount;
	agent.m_pCell->RemoveAgent(agent);
	agent.m_pTree = nullptr;
}

unsigned oCBasicQuadTree2::_UpdateTreeForm(oCBasicQuadTree2Cell& cell, unsigned depth)
{
	_AssertNotTraversing();
	// Counted before a split, so own + sum stays right when agents sink to new children. With
	// m_uSplitCount 8, a leaf of 9 agents splits, and a cell whose subtrees are empty merges at 7
	// or fewer. So a cell crowded with straddling agents does not split and merge in turn. New
	// children are not split further until the next call.
	unsigned const own = cell.GetOwnAgentCount();
	unsigned sum = 0;
	if (cell.m_pChildren)
	{
		for (int i = 0; i < 4; ++i)
			sum += _UpdateTreeForm(cell.m_pChildren[i], depth + 1);
		if (sum == 0 && own < m_uSplitCount)
			cell.DestroySubCells();
	}
	else if (own > m_uSplitCount && depth < m_uMaxDepth)
		cell.CreateSubCells();
	// New children hold exact unions already: their agents raised them.
	cell._RecomputeMarks();
	cell.m_uSubtreeCount = own + sum;
	return own + sum;
}

// The agents stay in the tree, gathered in the root; what goes is the cells and the spare blocks.
void oCBasicQuadTree2::Clear()
{
	_AssertNotTraversing();
	_CollectIntoRoot(m_oRoot);
	m_oRoot.DestroySubCells();
	_FreeSpares();
}

namespace
{
	unsigned oCountSubCells(oCBasicQuadTree2Cell const& cell)
	{
		unsigned n = 0;
		if (cell.HasSubCells())
			for (uint32_t i = 0; i < 4; ++i)
				n += 1 + oCountSubCells(*cell.GetSubCell(oSQuadTreeQuarter::EType(i)));
		return n;
	}
} // namespace

unsigned oCBasicQuadTree2::CountSubCells() const { return oCountSubCells(m_oRoot); }

oCBasicQuadTree2Cell* oCBasicQuadTree2::_AllocateChildren()
{
	// A spare block holds the address of the next one in its first bytes, so reuse pops the head
	// of the list. The constructors run each time, as the old cells were destroyed.
	void* block = m_pSpareBlocks;
	if (block)
		m_pSpareBlocks = *static_cast<void**>(block);
	else if (!(block = oCBasicAllocator::Allocate(4 * sizeof(oCBasicQuadTree2Cell), alignof(oCBasicQuadTree2Cell))))
		return nullptr;
	oCBasicQuadTree2Cell* const cells = static_cast<oCBasicQuadTree2Cell*>(block);
	for (int i = 0; i < 4; ++i)
		new (cells + i) oCBasicQuadTree2Cell();
	return cells;
}

void oCBasicQuadTree2::_ReleaseChildren(oCBasicQuadTree2Cell* children)
{
	void* const block = children;
	*static_cast<void**>(block) = m_pSpareBlocks;
	m_pSpareBlocks = block;
}

void oCBasicQuadTree2::_FreeSpares()
{
	while (void* block = m_pSpareBlocks)
	{
		m_pSpareBlocks = *static_cast<void**>(block);
		oCBasicAllocator::Deallocate(block);
	}
}

// --- traverser -----------------------------------------------------------------------

void oCBasicQuadTree2Traverser::TraverseAgentNearbies(oTFoundCall const& call, oCBasicQuadTree2Agent const& query)
{
	TraverseAgentNearbies(call, query, oSQuadTreeMarkTest());
}

void oCBasicQuadTree2Traverser::TraverseAgentNearbies(oTFoundCall const& call, oCBasicQuadTree2Agent const& query,
	oSQuadTreeMarkTest const& marks)
{
	oCBasicQuadTree2Cell const* const cell = query.GetCell();
	if (!cell)
		return;
	oCBasicQuadTree2* const tree = query.GetTree();
	m_pCall = &call;
	m_b2QueryBox = query.GetBounding();
	m_pExcluded = &query;
	m_uVisitedCells = 0;
	m_oMarks = marks;
	tree->_BeginTraversal();
	// Cells beside the query's need no visit. At each centre line the low agents end strictly
	// below it and the high ones start on or above it, so an overlap can lie only in the query's
	// own subtree or in an ancestor's list.
	_TraverseDownward(*cell);
	_TraverseUpward(*cell);
	tree->_EndTraversal();
	m_b2QueryBox = c_oQuadTreeEmptyBox;
	m_pCall = nullptr;
	m_pExcluded = nullptr;
	m_oMarks = oSQuadTreeMarkTest();
}

void oCBasicQuadTree2Traverser::_TraverseDownward(oCBasicQuadTree2Cell const& cell)
{
	if (!m_oMarks.MayPass(cell.m_uMarksSet, cell.m_uMarksClear))
		return;
	_TraverseAgents(cell);
	if (oCBasicQuadTree2Cell const* const children = cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			if (children[i]._MayHoldOverlapping(m_b2QueryBox))
				_TraverseDownward(children[i]);
}

void oCBasicQuadTree2Traverser::_TraverseUpward(oCBasicQuadTree2Cell const& cell)
{
	// Each ancestor's own list is read, not its other children, because agents that straddle its
	// centre are kept there.
	for (oCBasicQuadTree2Cell const* parent = cell.m_pParent; parent; parent = parent->m_pParent)
		_TraverseAgents(*parent);
}

void oCBasicQuadTree2Traverser::_TraverseAgents(oCBasicQuadTree2Cell const& cell)
{
	++m_uVisitedCells;
	// The query itself may be inactive; the agents it finds are not. The next link is read after
	// _AgentFound returns, so the call must not relink the agent it is given.
	for (oCBasicQuadTree2Agent* agent = cell.m_oActive.GetFirst(); agent; agent = agent->GetNext())
		if (agent != m_pExcluded && m_oMarks.Passes(agent->GetMarks()) && oQuadTreeBoxesOverlap(m_b2QueryBox, agent->GetBounding()))
			_AgentFound(*agent);
}
