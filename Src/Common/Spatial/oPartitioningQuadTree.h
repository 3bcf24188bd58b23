#pragma once
// Spatial partitioning with typed agents: users create agents of a numbered
// type, move their bounds, switch them on and off, and query neighbours
// through traversers that may be limited to some types. oCQuadTree2 is a
// quad tree over the ground plane (X and Z); oCQuadTree3 is the same tree
// whose cells also track the vertical range of their content.
//
//     oCQuadTree2 tree(3);                        // agent types 0, 1 and 2
//     tree.SetRootBounding({{0.f, 0.f}, {64.f, 64.f}});
//     oIPartitioningAgent* crate = tree.CreateAgent(2, nullptr);
//     crate->UpdateBoundingSphere(position, 0.5f); // placed on its first bounds
//     crate->Activate();
//     oIPartitioningTraverser* near = tree.CreateTraverser();
//     near->m_aTypes.AddCopy(2);                  // empty: every type
//     near->TraverseAgentNearbies(&OnFound, *query, user);
//     tree.Update();                              // once per frame: splits, merges
//     tree.DestroyTraverser(*near);
//     tree.DestroyAgent(*crate);
//
// The quarter rule, the cell search and the split and merge thresholds are
// those of the basic quad tree (split count 8, maximum depth 12). Unlike it,
// each cell keeps one active list per agent type, and the lists are safe: a
// traversal callback may destroy, deactivate or move agents (the one it was
// given too), and the walk goes on with the agent that followed.
//
// The 3D tree widens a cell's vertical range, and its ancestors', to every
// agent placed in it; ranges never shrink. Its upward search tests all three
// axes, so an agent that rises above its cell climbs before descending again.
//
// Frustum and sphere traversals are not supported: they report nothing and
// one error per traverser. An agent type past the tree's count is refused
// (null). Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"

#include <cstdint>

class oCImRenderer;
class oCDebugDrawInfo;
class oCFrustum;
class oCQuadTreeCell;
class oCPartitioningQuadTree;
class oIPartitioningTraverser;

class oIPartitioningAgent
{
public:
	virtual ~oIPartitioningAgent() = default;
	virtual void UpdateBoundingAlignedBox(oCBox3 const& box) = 0;
	// The world bounds of the local box under the matrix.
	virtual void UpdateBoundingBox(oCBox3 const& localBox, oCMatrix4 const& matrix) = 0;
	virtual void UpdateBoundingSphere(oCVec3 const& centre, float radius) = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const = 0;
	virtual void Activate() = 0;
	virtual void Deactivate() = 0;

	void* m_pUser = nullptr; // for the owner of the agent
};

// An agent of either tree; the safe-list links are part of it.
class oCQuadTreeAgent : public oIPartitioningAgent
{
public:
	void UpdateBoundingAlignedBox(oCBox3 const& box) override;
	void UpdateBoundingBox(oCBox3 const& localBox, oCMatrix4 const& matrix) override;
	void UpdateBoundingSphere(oCVec3 const& centre, float radius) override;
	// The corners of its box, the lightness halved when inactive.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Placed agents move between the inactive list and their type's list.
	void Activate() override;
	void Deactivate() override;

	unsigned GetType() const { return m_uType; }
	bool IsActive() const { return m_bActive; }
	bool IsPlaced() const { return m_pCell != nullptr; }
	// The 2D tree keeps Y at 0.
	oCBox3 const& GetBounds() const { return m_b3Bounds; }
	oCQuadTreeCell* GetCell() const { return m_pCell; }

	oCColor m_oDebugColor = oColors::White;

private:
	friend class oCPartitioningQuadTree;
	friend class oCQuadTreeCell;
	friend class oCQuadTreeAgentList;
	friend class oIPartitioningTraverser;

	void _SetBounds(oCBox3 const& box);

	uint32_t m_uType = 0;
	oCQuadTreeAgent* m_pNext = nullptr;
	oCQuadTreeAgent* m_pPrevious = nullptr;
	class oCQuadTreeAgentList* m_pList = nullptr;
	oCPartitioningQuadTree* m_pTree = nullptr;
	oCQuadTreeCell* m_pCell = nullptr;
	oCBox3 m_b3Bounds{oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f),
		oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)};
	bool m_bActive = false;
};
typedef oCQuadTreeAgent oCQuadTree2Agent;
typedef oCQuadTreeAgent oCQuadTree3Agent;

// A walk standing on one agent of a safe list.
struct oSQuadTreeListIterator
{
	oCQuadTreeAgent* m_pCurrent = nullptr;
	oSQuadTreeListIterator* m_pNextIterator = nullptr;
};

// A doubly linked agent list with a length; removing an agent moves every
// iterator standing on it to its successor.
class oCQuadTreeAgentList
{
public:
	void InsertFirst(oCQuadTreeAgent& agent);
	void Remove(oCQuadTreeAgent& agent);
	oCQuadTreeAgent* GetFirst() const { return m_pFirst; }
	unsigned GetLength() const { return m_uLength; }
	void _Register(oSQuadTreeListIterator& it);
	void _Unregister(oSQuadTreeListIterator& it);

private:
	oCQuadTreeAgent* m_pFirst = nullptr;
	unsigned m_uLength = 0;
	oSQuadTreeListIterator* m_pIterators = nullptr;
};

class oCQuadTreeCell
{
public:
	oCQuadTreeCell() = default;
	oCQuadTreeCell(oCQuadTreeCell const&) = delete;
	oCQuadTreeCell& operator=(oCQuadTreeCell const&) = delete;
	~oCQuadTreeCell();

	oCQuadTreeCell* GetParent() const { return m_pParent; }
	oCQuadTreeCell* GetChildren() const { return m_pChildren; }
	// X and Z, and in the 3D tree the vertical range of the content.
	oCBox3 const& GetBounds() const { return m_b3Bounds; }
	unsigned GetOwnAgentCount() const;
	oCQuadTreeAgentList const& GetActiveAgents(unsigned type) const { return m_pActive[type]; }
	oCQuadTreeAgentList const& GetInactiveAgents() const { return m_oInactive; }

private:
	friend class oCPartitioningQuadTree;
	friend class oIPartitioningTraverser;
	friend class oCQuadTreeAgent;

	oCPartitioningQuadTree* m_pTree = nullptr;
	oCQuadTreeCell* m_pParent = nullptr;
	oCQuadTreeCell* m_pChildren = nullptr;
	oCBox3 m_b3Bounds{};
	uint8_t m_uQuarter = 4;
	uint8_t m_uBorders = 15;
	bool m_bDirty = false; // the vertical range changed (kept for tools)
	oCQuadTreeAgentList m_oInactive;
	oCQuadTreeAgentList* m_pActive = nullptr; // one list per type
	unsigned m_uTypeCount = 0;
	unsigned m_uSubtreeCount = 0;
};

class oIPartitioning
{
public:
	virtual ~oIPartitioning() = default;
	virtual unsigned GetAgentCount() const = 0;
	// Inactive, of that type; with an agent to copy, its bounds and its cell.
	virtual oIPartitioningAgent* CreateAgent(unsigned type, oIPartitioningAgent const* copy) = 0;
	virtual void DestroyAgent(oIPartitioningAgent& agent) = 0;
	virtual oIPartitioningTraverser* CreateTraverser() = 0;
	virtual void DestroyTraverser(oIPartitioningTraverser& traverser) = 0;
	// Splits and merges.
	virtual void Update() = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const = 0;
};

class oIPartitioningTraverser
{
public:
	typedef void (*oTCallback)(oIPartitioningTraverser&, oIPartitioningAgent&);

	virtual ~oIPartitioningTraverser() = default;
	// Every active agent of the listed types (every type when the list is
	// empty) other than the query whose box meets the query's, in the
	// query's cell and below, then in its ancestors.
	virtual void TraverseAgentNearbies(oTCallback callback, oIPartitioningAgent const& query, void* user);
	virtual void TraverseFrustumNearbies(oTCallback callback, oCFrustum const& frustum, void* user);
	virtual void TraverseSphereNearbies(oTCallback callback, oCVec3 const& centre, float radius, void* user);

	void* GetUserData() const { return m_pUser; }
	oCPartitioningQuadTree* GetTree() const { return m_pTree; }

	oCTVector<unsigned> m_aTypes; // the agent types to visit; empty: all

private:
	friend class oCPartitioningQuadTree;

	void _Unsupported(char const* what);
	void _Down(oCQuadTreeCell const& cell);
	void _Cell(oCQuadTreeCell const& cell);
	void _List(oCQuadTreeAgentList const& list);
	bool _Overlaps(oCBox3 const& box) const;

	void* m_pUser = nullptr;
	oTCallback m_pCallback = nullptr;
	oCBox3 m_b3Query{};
	oCPartitioningQuadTree* m_pTree = nullptr;
	oCQuadTreeAgent const* m_pExcluded = nullptr;
	bool m_bReported = false;
};

// The shared tree; oCQuadTree2 and oCQuadTree3 choose whether Y counts.
class oCPartitioningQuadTree : public oIPartitioning
{
public:
	static constexpr unsigned c_uMaxDepth = 12;
	static constexpr unsigned c_uSplitCount = 8;

	oCPartitioningQuadTree(unsigned typeCount, bool vertical);
	oCPartitioningQuadTree(oCPartitioningQuadTree const&) = delete;
	oCPartitioningQuadTree& operator=(oCPartitioningQuadTree const&) = delete;
	// Frees the agents and traversers still held.
	~oCPartitioningQuadTree() override;

	// The root's X and Z range (x and y of the box); agents return to the root.
	void SetRootBounding(oCBox2 const& box);
	unsigned GetAgentCount() const override { return m_uAgentCount; }
	oIPartitioningAgent* CreateAgent(unsigned type, oIPartitioningAgent const* copy) override;
	void DestroyAgent(oIPartitioningAgent& agent) override;
	oIPartitioningTraverser* CreateTraverser() override;
	void DestroyTraverser(oIPartitioningTraverser& traverser) override;
	void Update() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	bool IsVertical() const { return m_bVertical; }
	unsigned GetTypeCount() const { return m_uTypeCount; }
	oCQuadTreeCell const& GetRootCell() const { return m_oRoot; }
	unsigned CountCells() const;

	void _Place(oCQuadTreeAgent& agent);

private:
	friend class oCQuadTreeAgent;

	void _InitCell(oCQuadTreeCell& cell, oCQuadTreeCell* parent, unsigned quarter, oCBox3 const& bounds,
		uint8_t borders);
	void _AddToCell(oCQuadTreeCell& cell, oCQuadTreeAgent& agent);
	void _RemoveFromList(oCQuadTreeAgent& agent);
	oCQuadTreeCell& _FindUpward(oCQuadTreeCell& from, oCBox3 const& box) const;
	oCQuadTreeCell& _FindDownward(oCQuadTreeCell& from, oCBox3 const& box) const;
	void _Split(oCQuadTreeCell& cell);
	void _Merge(oCQuadTreeCell& cell);
	unsigned _UpdateForm(oCQuadTreeCell& cell, unsigned depth);
	void _CollectIntoRoot(oCQuadTreeCell& cell);
	void _DrawCell(oCImRenderer const& renderer, oCQuadTreeCell const& cell, unsigned depth) const;
	void _DestroyAll(oCQuadTreeCell& cell);

	oCQuadTreeCell m_oRoot;
	unsigned const m_uTypeCount;
	bool const m_bVertical;
	oCQuadTreeAgentList m_oUnplaced;
	unsigned m_uAgentCount = 0;
	oCTVector<oIPartitioningTraverser*> m_apTraversers;
};

class oCQuadTree2 : public oCPartitioningQuadTree
{
public:
	explicit oCQuadTree2(unsigned typeCount) : oCPartitioningQuadTree(typeCount, false) {}
};

class oCQuadTree3 : public oCPartitioningQuadTree
{
public:
	explicit oCQuadTree3(unsigned typeCount) : oCPartitioningQuadTree(typeCount, true) {}
};
