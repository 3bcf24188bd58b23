/*
 * Keeps agents' boxes in a quad tree over X and Z and reports the active agents whose boxes
 * overlap that of a query agent. Setting an agent's bounds moves it at once to the deepest
 * existing cell that takes it, while cells split and merge only in Update. Each cell has one
 * active list per type and a single inactive list, and traversals read only the active ones. A
 * vertical tree also keeps a Y range per cell, widened as agents arrive; a flat tree holds Y at 0.
 * The tree owns its agents and traversers and deletes those left when it dies.
 */
#include "Spatial/oPartitioningQuadTree.h"

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Spatial/oBasicQuadTree2.h"

#include <algorithm>

namespace
{
	// As the low end, with its negative as the high end, it makes an empty range that the first
	// agent's values replace through min and max.
	constexpr float c_fPartMax = 3.4028235e38f;

	// One bit for each side of a cell that lies on the root's border. Beyond such a side agents
	// may still belong to the cell, so the descent must not cull there.
	enum : uint8_t
	{
		c_uBorderLowX = 1,
		c_uBorderHighX = 2,
		c_uBorderLowZ = 4,
		c_uBorderHighZ = 8,
	};

	bool oPartSameBox(oCBox3 const& a, oCBox3 const& b) { return a.m_v3Min == b.m_v3Min && a.m_v3Max == b.m_v3Max; }
} // namespace

// --- safe list --------------------------------------------------------------------------

void oCQuadTreeAgentList::InsertFirst(oCQuadTreeAgent& agent)
{
	// The old links are overwritten, so the agent must be in no list. As it goes in front, a walk
	// already under way does not meet it.
	agent.m_pPrevious = nullptr;
	agent.m_pNext = m_pFirst;
	if (m_pFirst)
		m_pFirst->m_pPrevious = &agent;
	m_pFirst = &agent;
	agent.m_pList = this;
	++m_uLength;
}

void oCQuadTreeAgentList::Remove(oCQuadTreeAgent& agent)
{
	// A walk standing on the agent goes on with the one that followed it.
	for (oSQuadTreeListIterator* it = m_pIterators; it; it = it->m_pNextIterator)
		if (it->m_pCurrent == &agent)
			it->m_pCurrent = agent.m_pNext;
	if (agent.m_pPrevious)
		agent.m_pPrevious->m_pNext = agent.m_pNext;
	else
		m_pFirst = agent.m_pNext;
	if (agent.m_pNext)
		agent.m_pNext->m_pPrevious = agent.m_pPrevious;
	// The links are cleared here, so a loop that removes agents has to fetch the next one
	// beforehand.
	agent.m_pNext = agent.m_pPrevious = nullptr;
	agent.m_pList = nullptr;
	--m_uLength;
}

void oCQuadTreeAgentList::_Register(oSQuadTreeListIterator& it)
{
	// The iterators form a chain, so nested walks over one list are each kept up to date.
	it.m_pNextIterator = m_pIterators;
	m_pIterators = &it;
}

void oCQuadTreeAgentList::_Unregister(oSQuadTreeListIterator& it)
{
	// Walking the address of each link lets the first and later iterators be unlinked the same
	// way.
	for (oSQuadTreeListIterator** p = &m_pIterators; *p; p = &(*p)->m_pNextIterator)
		if (*p == &it)
		{
			*p = it.m_pNextIterator;
			return;
		}
}

// --- agent -------------------------------------------------------------------------------

void oCQuadTreeAgent::_SetBounds(oCBox3 const& box)
{
	if (!m_pTree)
		return;
	if (m_pTree->IsVertical())
		m_b3Bounds = box; // always re-placed: the cell ranges follow the content
	else
	{
		// Heights are dropped, so in a flat tree a purely vertical move changes nothing: Y from 5
		// to 9 is stored as 0 to 0.
		oCBox3 const flat{oCVec3(box.m_v3Min.m_fX, 0.f, box.m_v3Min.m_fZ), oCVec3(box.m_v3Max.m_fX, 0.f, box.m_v3Max.m_fZ)};
		// The cell test matters for a new agent: it must be placed even if its first box equals
		// the stored one.
		if (m_pCell && oPartSameBox(flat, m_b3Bounds))
			return;
		m_b3Bounds = flat;
	}
	m_pTree->_Place(*this);
}

void oCQuadTreeAgent::UpdateBoundingAlignedBox(oCBox3 const& box) { _SetBounds(box); }

void oCQuadTreeAgent::UpdateBoundingBox(oCBox3 const& localBox, oCMatrix4 const& matrix)
{
	oCBox3 world;
	world.Transform(matrix, localBox.m_v3Min, localBox.m_v3Max);
	_SetBounds(world);
}

void oCQuadTreeAgent::UpdateBoundingSphere(oCVec3 const& centre, float radius)
{
	oCVec3 const r(radius, radius, radius);
	_SetBounds(oCBox3{centre - r, centre + r});
}

void oCQuadTreeAgent::Activate()
{
	if (m_bActive)
		return;
	// An agent without a cell waits in the unplaced list whether active or not; only the flag
	// changes, and _AddToCell picks the list from it later.
	if (m_pCell)
	{
		m_pCell->m_oInactive.Remove(*this);
		m_pCell->m_pActive[m_uType].InsertFirst(*this);
	}
	m_bActive = true;
}

void oCQuadTreeAgent::Deactivate()
{
	if (!m_bActive)
		return;
	// The agent keeps its cell, so it goes unreported but can still serve as the query of a
	// traversal.
	if (m_pCell)
	{
		m_pCell->m_pActive[m_uType].Remove(*this);
		m_pCell->m_oInactive.InsertFirst(*this);
	}
	m_bActive = false;
}

void oCQuadTreeAgent::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCColor colour = m_oDebugColor;
	if (!m_bActive)
	{
		float h, s, l;
		colour.GetToHSL(h, s, l);
		colour.SetFromHSL(h, s, l * 0.5f);
	}
	oCBox3 box = m_b3Bounds;
	if (!m_pTree || !m_pTree->IsVertical())
	{
		// A flat tree stores no height, so the drawn box gets one from -1 to 1.
		box.m_v3Min.m_fY = -1.f;
		box.m_v3Max.m_fY = 1.f;
	}
	renderer.DrawAABoxCorners(box, 0.25f, oCImDrawOpt(colour));
}

// --- cell ----------------------------------------------------------------------------------

oCQuadTreeCell::~oCQuadTreeCell()
{
	// Frees the cells below through their own destructors, but no agents: those must have been
	// drained before.
	delete[] m_pChildren;
	delete[] m_pActive;
}

unsigned oCQuadTreeCell::GetOwnAgentCount() const
{
	unsigned n = m_oInactive.GetLength();
	for (unsigned t = 0; t < m_uTypeCount; ++t)
		n += m_pActive[t].GetLength();
	return n;
}

// --- tree ------------------------------------------------------------------------------------

oCPartitioningQuadTree::oCPartitioningQuadTree(unsigned typeCount, bool vertical)
	: m_uTypeCount(typeCount), m_bVertical(vertical)
{
	// Quarter 4 marks the root, as children use 0 to 3. All four border bits are set because the
	// root also takes agents outside its bounds.
	_InitCell(m_oRoot, nullptr, 4, oCBox3{}, c_uBorderLowX | c_uBorderHighX | c_uBorderLowZ | c_uBorderHighZ);
}

oCPartitioningQuadTree::~oCPartitioningQuadTree()
{
	// Agents go first, while the cell lists that lead to them still exist; the cells follow with
	// the root's destructor.
	_DestroyAll(m_oRoot);
	while (oCQuadTreeAgent* agent = m_oUnplaced.GetFirst())
	{
		m_oUnplaced.Remove(*agent);
		delete agent;
	}
	for (oIPartitioningTraverser* t : m_apTraversers)
		delete t;
}

void oCPartitioningQuadTree::_DestroyAll(oCQuadTreeCell& cell)
{
	auto drain = [](oCQuadTreeAgentList& list) {
		while (oCQuadTreeAgent* agent = list.GetFirst())
		{
			list.Remove(*agent);
			delete agent;
		}
	};
	drain(cell.m_oInactive);
	for (unsigned t = 0; t < cell.m_uTypeCount; ++t)
		drain(cell.m_pActive[t]);
	if (cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			_DestroyAll(cell.m_pChildren[i]);
}

void oCPartitioningQuadTree::_InitCell(oCQuadTreeCell& cell, oCQuadTreeCell* parent, unsigned quarter,
	oCBox3 const& bounds, uint8_t borders)
{
	cell.m_pTree = this;
	cell.m_pParent = parent;
	cell.m_uQuarter = uint8_t(quarter);
	cell.m_uBorders = borders;
	// Only X and Z of the given bounds count; Y is set below.
	cell.m_b3Bounds = bounds;
	// The vertical range starts empty; the flat tree keeps it at 0.
	cell.m_b3Bounds.m_v3Min.m_fY = m_bVertical ? c_fPartMax : 0.f;
	cell.m_b3Bounds.m_v3Max.m_fY = m_bVertical ? -c_fPartMax : 0.f;
	cell.m_uTypeCount = m_uTypeCount;
	// One list is allocated even for zero types, but the loops stop at m_uTypeCount and do not
	// read it.
	cell.m_pActive = new oCQuadTreeAgentList[m_uTypeCount ? m_uTypeCount : 1];
}

void oCPartitioningQuadTree::SetRootBounding(oCBox2 const& box)
{
	if (m_oRoot.m_pChildren)
	{
		// The agents must be moved up before the children are deleted, or their cell pointers
		// would lead to freed cells. Later calls of Update split the root again.
		_CollectIntoRoot(m_oRoot);
		delete[] m_oRoot.m_pChildren;
		m_oRoot.m_pChildren = nullptr;
	}
	m_oRoot.m_b3Bounds.m_v3Min.m_fX = box.m_v2Min.m_fX;
	m_oRoot.m_b3Bounds.m_v3Min.m_fZ = box.m_v2Min.m_fY;
	m_oRoot.m_b3Bounds.m_v3Max.m_fX = box.m_v2Max.m_fX;
	m_oRoot.m_b3Bounds.m_v3Max.m_fZ = box.m_v2Max.m_fY;
	if (m_bVertical)
	{
		// Adding agents only ever widens the range, so it is emptied and measured again from the
		// agents now in the root.
		m_oRoot.m_b3Bounds.m_v3Min.m_fY = c_fPartMax;
		m_oRoot.m_b3Bounds.m_v3Max.m_fY = -c_fPartMax;
		// The extra pass stands for the inactive list: with 2 types, 0 and 1 are the active lists
		// and 2 is the inactive one.
		for (unsigned t = 0; t <= m_uTypeCount; ++t)
		{
			oCQuadTreeAgentList const& list = t < m_uTypeCount ? m_oRoot.m_pActive[t] : m_oRoot.m_oInactive;
			for (oCQuadTreeAgent* a = list.GetFirst(); a; a = a->m_pNext)
			{
				m_oRoot.m_b3Bounds.m_v3Min.m_fY = std::min(m_oRoot.m_b3Bounds.m_v3Min.m_fY, a->m_b3Bounds.m_v3Min.m_fY);
				m_oRoot.m_b3Bounds.m_v3Max.m_fY = std::max(m_oRoot.m_b3Bounds.m_v3Max.m_fY, a->m_b3Bounds.m_v3Max.m_fY);
			}
		}
	}
}

void oCPartitioningQuadTree::_CollectIntoRoot(oCQuadTreeCell& cell)
{
	if (cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			_CollectIntoRoot(cell.m_pChildren[i]);
	// The root must not be drained into itself: each agent removed would be put straight back and
	// the loop would not end.
	if (&cell == &m_oRoot)
		return;
	for (unsigned t = 0; t <= m_uTypeCount; ++t)
	{
		oCQuadTreeAgentList& list = t < m_uTypeCount ? cell.m_pActive[t] : cell.m_oInactive;
		while (oCQuadTreeAgent* a = list.GetFirst())
		{
			list.Remove(*a);
			_AddToCell(m_oRoot, *a);
		}
	}
}

oIPartitioningAgent* oCPartitioningQuadTree::CreateAgent(unsigned type, oIPartitioningAgent const* copy)
{
	// The type later indexes the cells' active lists, so it is checked once here.
	if (type >= m_uTypeCount)
	{
		oReportError("Spatial", "agent type %u past the tree's %u types", type, m_uTypeCount);
		return nullptr;
	}
	oCQuadTreeAgent* agent = new oCQuadTreeAgent;
	agent->m_uType = type;
	agent->m_pTree = this;
	++m_uAgentCount;
	auto const* model = static_cast<oCQuadTreeAgent const*>(copy);
	// A placed model from this tree lends its box and its cell, which suits the equal box without
	// a search. In other cases the agent waits in the unplaced list, out of reach of traversals,
	// until it gets bounds.
	if (model && model->m_pTree == this && model->m_pCell)
	{
		agent->m_b3Bounds = model->m_b3Bounds;
		_AddToCell(*model->m_pCell, *agent);
	}
	else
		m_oUnplaced.InsertFirst(*agent);
	return agent;
}

void oCPartitioningQuadTree::DestroyAgent(oIPartitioningAgent& base)
{
	auto& agent = static_cast<oCQuadTreeAgent&>(base);
	if (agent.m_pTree != this)
		return;
	// Removal also moves any walk standing on this agent to its successor, so the agent can be
	// deleted afterwards.
	_RemoveFromList(agent);
	--m_uAgentCount;
	delete &agent;
}

oIPartitioningTraverser* oCPartitioningQuadTree::CreateTraverser()
{
	oIPartitioningTraverser* t = new oIPartitioningTraverser;
	t->m_pTree = this;
	m_apTraversers.AddCopy(t);
	return t;
}

void oCPartitioningQuadTree::DestroyTraverser(oIPartitioningTraverser& traverser)
{
	for (unsigned i = 0; i < m_apTraversers.GetLength(); ++i)
		if (m_apTraversers[i] == &traverser)
		{
			// The last traverser fills the gap, so the order of the array is not kept.
			m_apTraversers[i] = m_apTraversers[m_apTraversers.GetLength() - 1];
			m_apTraversers.Truncate(m_apTraversers.GetLength() - 1);
			delete &traverser;
			return;
		}
}

void oCPartitioningQuadTree::_RemoveFromList(oCQuadTreeAgent& agent)
{
	// Goes by the list the agent is in, which covers active, inactive and unplaced agents alike.
	if (agent.m_pList)
		agent.m_pList->Remove(agent);
	agent.m_pCell = nullptr;
}

void oCPartitioningQuadTree::_AddToCell(oCQuadTreeCell& cell, oCQuadTreeAgent& agent)
{
	(agent.m_bActive ? cell.m_pActive[agent.m_uType] : cell.m_oInactive).InsertFirst(agent);
	agent.m_pCell = &cell;
	if (!m_bVertical)
		return;
	// Widen up the ancestors until one already holds the agent's range.
	float const low = agent.m_b3Bounds.m_v3Min.m_fY, high = agent.m_b3Bounds.m_v3Max.m_fY;
	// Stopping early is right because a parent's range contains those of its children. An agent
	// from 2 to 6 widens a cell of 0 to 5 to 0 to 6; a parent of 0 to 10 ends the climb. Removing
	// agents does not shrink the ranges.
	for (oCQuadTreeCell* c = &cell; c; c = c->m_pParent)
	{
		oCBox3& b = c->m_b3Bounds;
		if (!(low < b.m_v3Min.m_fY) && !(high > b.m_v3Max.m_fY))
			break;
		b.m_v3Min.m_fY = std::min(b.m_v3Min.m_fY, low);
		b.m_v3Max.m_fY = std::max(b.m_v3Max.m_fY, high);
		c->m_bDirty = true;
	}
}

oCQuadTreeCell& oCPartitioningQuadTree::_FindUpward(oCQuadTreeCell& from, oCBox3 const& box) const
{
	oCQuadTreeCell* cell = &from;
	// The root is accepted untested, so an agent outside the tree's bounds still finds a cell.
	while (cell->m_pParent)
	{
		oCBox3 const& b = cell->m_b3Bounds;
		// The low sides are inclusive and the high sides exclusive: in a cell from 0 to 10, a box
		// from 4 to 9 stays, while one from 4 to 10 climbs.
		bool inside = box.m_v3Min.m_fX >= b.m_v3Min.m_fX && box.m_v3Min.m_fZ >= b.m_v3Min.m_fZ &&
					  box.m_v3Max.m_fX < b.m_v3Max.m_fX && box.m_v3Max.m_fZ < b.m_v3Max.m_fZ;
		if (m_bVertical)
			inside = inside && box.m_v3Min.m_fY >= b.m_v3Min.m_fY && box.m_v3Max.m_fY <= b.m_v3Max.m_fY;
		if (inside)
			break;
		cell = cell->m_pParent;
	}
	return *cell;
}

oCQuadTreeCell& oCPartitioningQuadTree::_FindDownward(oCQuadTreeCell& from, oCBox3 const& box) const
{
	oCQuadTreeCell* cell = &from;
	while (cell->m_pChildren)
	{
		oCBox3 const& b = cell->m_b3Bounds;
		oCVec2 const centre((b.m_v3Min.m_fX + b.m_v3Max.m_fX) * 0.5f, (b.m_v3Min.m_fZ + b.m_v3Max.m_fZ) * 0.5f);
		oSQuadTreeQuarter::EType const quarter = oGetQuadQuater(box, centre);
		// A box across the centre stays in this cell, so inner cells hold agents as well as
		// leaves.
		if (quarter == oSQuadTreeQuarter::Straddle)
			break;
		// The quarter is used as an index and must match the numbering in _Split.
		cell = cell->m_pChildren + quarter;
	}
	return *cell;
}

void oCPartitioningQuadTree::_Place(oCQuadTreeAgent& agent)
{
	oCQuadTreeCell* const current = agent.m_pCell;
	// Starting from the current cell keeps the search short for small moves. The new bounds must
	// already be stored, as both searches read them.
	oCQuadTreeCell& target = current ? _FindDownward(_FindUpward(*current, agent.m_b3Bounds), agent.m_b3Bounds)
									 : _FindDownward(m_oRoot, agent.m_b3Bounds);
	_RemoveFromList(agent);
	// Done even when the cell stays the same, because this also widens the vertical ranges.
	_AddToCell(target, agent);
}

void oCPartitioningQuadTree::_Split(oCQuadTreeCell& cell)
{
	oCQuadTreeCell* children = new oCQuadTreeCell[4];
	oCBox3 const& b = cell.m_b3Bounds;
	float const cx = (b.m_v3Min.m_fX + b.m_v3Max.m_fX) * 0.5f, cz = (b.m_v3Min.m_fZ + b.m_v3Max.m_fZ) * 0.5f;
	uint8_t const borders = cell.m_uBorders;
	for (unsigned q = 0; q < 4; ++q)
	{
		// Bit 1 of the quarter means high X and bit 0 high Z: quarter 2 of a cell from 0 to 10 on
		// both axes covers X 5 to 10 and Z 0 to 5.
		bool const highX = q >= 2, highZ = (q & 1) != 0;
		oCBox3 bounds{oCVec3(highX ? cx : b.m_v3Min.m_fX, 0.f, highZ ? cz : b.m_v3Min.m_fZ),
			oCVec3(highX ? b.m_v3Max.m_fX : cx, 0.f, highZ ? b.m_v3Max.m_fZ : cz)};
		// A child keeps a border bit only if its parent has it and it lies on that side. Quarter 2
		// of the root gets 2 + 4 = 6; that child's quarter 1 has mask 1 + 8 = 9, which leaves 0,
		// an inner cell.
		uint8_t const mask = uint8_t((highX ? c_uBorderHighX : c_uBorderLowX) | (highZ ? c_uBorderHighZ : c_uBorderLowZ));
		_InitCell(children[q], &cell, q, bounds, uint8_t(borders & mask));
	}
	cell.m_pChildren = children;
	oCVec2 const centre(cx, cz);
	for (unsigned t = 0; t <= m_uTypeCount; ++t)
	{
		oCQuadTreeAgentList& list = t < m_uTypeCount ? cell.m_pActive[t] : cell.m_oInactive;
		for (oCQuadTreeAgent* a = list.GetFirst(); a;)
		{
			// Fetched first, since moving the agent relinks it into a child's list.
			oCQuadTreeAgent* const next = a->m_pNext;
			oSQuadTreeQuarter::EType const quarter = oGetQuadQuater(a->m_b3Bounds, centre);
			if (quarter != oSQuadTreeQuarter::Straddle)
			{
				list.Remove(*a);
				_AddToCell(children[quarter], *a);
			}
			a = next;
		}
	}
}

void oCPartitioningQuadTree::_Merge(oCQuadTreeCell& cell)
{
	// Called only when the children hold no agents, so none are lost with them.
	delete[] cell.m_pChildren;
	cell.m_pChildren = nullptr;
}

// Returns the number of agents in the subtree. A cell splits above c_uSplitCount and merges only
// below it with empty children, so a cell full of straddling agents does not split and merge by
// turns. New children are first examined in the next Update, so a branch deepens by at most one
// level per call.
unsigned oCPartitioningQuadTree::_UpdateForm(oCQuadTreeCell& cell, unsigned depth)
{
	unsigned const own = cell.GetOwnAgentCount();
	unsigned sum = 0;
	if (cell.m_pChildren)
	{
		for (int i = 0; i < 4; ++i)
			sum += _UpdateForm(cell.m_pChildren[i], depth + 1);
		if (sum == 0 && own < c_uSplitCount)
			_Merge(cell);
	}
	else if (own > c_uSplitCount && depth < c_uMaxDepth)
		_Split(cell);
	// Still right after a split, which moves agents down without changing their number.
	cell.m_uSubtreeCount = own + sum;
	return own + sum;
}

// Splits and merges replace cells, so this must not run from within a traversal's callback.
void oCPartitioningQuadTree::Update() { _UpdateForm(m_oRoot, 0); }

namespace
{
	unsigned oPartCountCells(oCQuadTreeCell const& cell)
	{
		unsigned n = 1;
		if (oCQuadTreeCell const* children = cell.GetChildren())
			for (int i = 0; i < 4; ++i)
				n += oPartCountCells(children[i]);
		return n;
	}
} // namespace

unsigned oCPartitioningQuadTree::CountCells() const { return oPartCountCells(m_oRoot); }

void oCPartitioningQuadTree::_DrawCell(oCImRenderer const& renderer, oCQuadTreeCell const& cell, unsigned depth) const
{
	oCBox3 const& b = cell.m_b3Bounds;
	bool descend = true;
	// Flat cells have no height, so the depth sets it and nested outlines stay apart: depth 2 is
	// drawn from -1 to 11.
	if (!m_bVertical)
		renderer.DrawAABox(oCVec3(b.m_v3Min.m_fX, -float(depth) * 0.5f, b.m_v3Min.m_fZ),
			oCVec3(b.m_v3Max.m_fX, float(depth) * 0.5f + 10.f, b.m_v3Max.m_fZ), oCImDrawOpt(oColors::LightGray));
	else if (!(b.m_v3Max.m_fY > b.m_v3Min.m_fY))
	{
		// Empty or flat: a thin slab, and nothing below is worth drawing.
		renderer.DrawAABox(oCVec3(b.m_v3Min.m_fX, -0.1f, b.m_v3Min.m_fZ), oCVec3(b.m_v3Max.m_fX, 0.1f, b.m_v3Max.m_fZ),
			oCImDrawOpt(oColors::Gray));
		// The cell's own agents are still drawn; only the children are left out.
		descend = false;
	}
	else
		renderer.DrawAABox(b.m_v3Min, b.m_v3Max, oCImDrawOpt(oColors::LightGray));
	oCDebugDrawInfo const info;
	for (unsigned t = 0; t <= m_uTypeCount; ++t)
	{
		oCQuadTreeAgentList const& list = t < m_uTypeCount ? cell.m_pActive[t] : cell.m_oInactive;
		for (oCQuadTreeAgent const* a = list.GetFirst(); a; a = a->m_pNext)
			a->DebugDraw(renderer, info);
	}
	if (descend && cell.m_pChildren)
		for (int i = 0; i < 4; ++i)
			_DrawCell(renderer, cell.m_pChildren[i], depth + 1);
}

void oCPartitioningQuadTree::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	_DrawCell(renderer, m_oRoot, 0);
}

// --- traverser ---------------------------------------------------------------------------------

void oIPartitioningTraverser::_Unsupported(char const* what)
{
	// One flag serves all kinds: after a frustum report, a sphere traversal by the same traverser
	// stays silent.
	if (m_bReported)
		return;
	m_bReported = true;
	oReportError("Spatial", "the partitioning tree does not support %s traversals: nothing reported", what);
}

void oIPartitioningTraverser::TraverseFrustumNearbies(oTCallback, oCFrustum const&, void*) { _Unsupported("frustum"); }

void oIPartitioningTraverser::TraverseSphereNearbies(oTCallback, oCVec3 const&, float, void*)
{
	_Unsupported("sphere");
}

void oIPartitioningTraverser::TraverseAgentNearbies(oTCallback callback, oIPartitioningAgent const& base, void* user)
{
	auto const& query = static_cast<oCQuadTreeAgent const&>(base);
	oCQuadTreeCell const* const cell = query.GetCell();
	// A query agent without bounds has no cell yet, and one from another tree cannot be used here;
	// both report nothing.
	if (!cell || !callback || query.m_pTree != m_pTree)
		return;
	// The helpers read this state from the traverser, so a callback that starts another traversal
	// needs a second traverser.
	m_pCallback = callback;
	m_pUser = user;
	// Held apart from the agent, so moving the query agent in a callback does not change the box
	// under test.
	m_b3Query = query.GetBounds();
	m_pExcluded = &query;
	_Down(*cell);
	// Ancestors are searched only in their own lists, for agents that straddle a centre line and
	// may reach into this cell. Their other branches are not entered.
	for (oCQuadTreeCell const* parent = cell->m_pParent; parent; parent = parent->m_pParent)
		_Cell(*parent);
	m_pCallback = nullptr;
	m_pUser = nullptr;
	m_pExcluded = nullptr;
	m_b3Query = oCBox3{};
}

bool oIPartitioningTraverser::_Overlaps(oCBox3 const& b) const
{
	oCBox3 const& q = m_b3Query;
	// Touching counts as overlap: 0 to 1 meets 1 to 2. A NaN bound fails every comparison it
	// enters, so such a box is not reported.
	bool const xz = q.m_v3Max.m_fX >= b.m_v3Min.m_fX && b.m_v3Max.m_fX >= q.m_v3Min.m_fX &&
					q.m_v3Max.m_fZ >= b.m_v3Min.m_fZ && b.m_v3Max.m_fZ >= q.m_v3Min.m_fZ;
	if (!m_pTree->IsVertical())
		return xz;
	return xz && q.m_v3Max.m_fY >= b.m_v3Min.m_fY && b.m_v3Max.m_fY >= q.m_v3Min.m_fY;
}

void oIPartitioningTraverser::_Down(oCQuadTreeCell const& cell)
{
	_Cell(cell);
	oCQuadTreeCell const* const children = cell.m_pChildren;
	if (!children)
		return;
	oCBox3 const& q = m_b3Query;
	for (int i = 0; i < 4; ++i)
	{
		// Agents lie within their cell, except across sides on the root's border.
		oCBox3 const& b = children[i].m_b3Bounds;
		uint8_t const borders = children[i].m_uBorders;
		// A border side is not tested: in a root from 0 to 10, an agent at X -5 to -3 can sit in a
		// low X child, and a query at -4 must still get there. Y is left to _Overlaps.
		if (((borders & c_uBorderLowX) || q.m_v3Max.m_fX >= b.m_v3Min.m_fX) &&
			((borders & c_uBorderHighX) || q.m_v3Min.m_fX <= b.m_v3Max.m_fX) &&
			((borders & c_uBorderLowZ) || q.m_v3Max.m_fZ >= b.m_v3Min.m_fZ) &&
			((borders & c_uBorderHighZ) || q.m_v3Min.m_fZ <= b.m_v3Max.m_fZ))
			_Down(children[i]);
	}
}

void oIPartitioningTraverser::_Cell(oCQuadTreeCell const& cell)
{
	// An empty filter means all types. Types past the tree's count are skipped, and a type listed
	// twice is walked twice.
	if (m_aTypes.GetLength() == 0)
		for (unsigned t = 0; t < cell.m_uTypeCount; ++t)
			_List(cell.m_pActive[t]);
	else
		for (unsigned t : m_aTypes)
			if (t < cell.m_uTypeCount)
				_List(cell.m_pActive[t]);
}

void oIPartitioningTraverser::_List(oCQuadTreeAgentList const& constList)
{
	// The callback may remove agents: registered, the walk is moved on past them.
	auto& list = const_cast<oCQuadTreeAgentList&>(constList);
	oSQuadTreeListIterator it;
	it.m_pCurrent = list.GetFirst();
	list._Register(it);
	while (oCQuadTreeAgent* agent = it.m_pCurrent)
	{
		// Stepping on before the callback lets it destroy the reported agent; the registration
		// covers removal of the one stored here.
		it.m_pCurrent = agent->m_pNext;
		if (agent != m_pExcluded && _Overlaps(agent->GetBounds()))
			m_pCallback(*this, *agent);
	}
	// The iterator lives on the stack, so it must leave the list's chain before this returns.
	list._Unregister(it);
}
