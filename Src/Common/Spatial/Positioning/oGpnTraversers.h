#pragma once
// Positioning-node queries. A traverser carries a query agent, placed inactive
// in a root's tree with the bounds of the query area, and a test per node the
// tree reports. Collecting traversers append every accepted node to the
// caller's vector (without clearing it); best traversers keep one node.
//
// A component that queries every frame keeps one alive:
//
//     oCGpnAroundPosTraverser around;
//     around.Init(root);                      // the query agent joins the root
//     ...each frame:
//     around.m_v3Position = self;
//     around.m_fMaxDistance = 10.f;
//     around.UpdateAgent();                   // moves the query area
//     found.Truncate(0);
//     around.GetAllGpn(&found);
//     ...
//     around.Destroy();                       // or its destructor
//
// Every traverser first tests the flag filters and the height range, then
// its own geometry, then the filter call (only for nodes that passed the
// rest, and for best traversers only for a node that would become the best).
// The tree skips the cells holding no node the flag filters accept, so a
// query for the few nodes of one flag among many costs about as many visits
// as there are such nodes nearby.
// Candidates arrive in the tree's order: the query agent's cell and its
// subtree depth first, then its ancestors; within a cell the most recently
// inserted first.
//
// Flag filters: entry i of a list is bit i & 31 of the node's flags; true or
// false is a wanted value, undefined is ignored. Every wanted all-of value
// must match, and at least one wanted any-of value. Each list keeps its own
// length, so setting one does not switch off the other.
//
// A traversal's tests (the filter too) must not add, remove or move nodes of
// the root being traversed. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Geometry/oInterval.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"

class oIGpnTraverser
{
public:
	typedef oCBasicQuadTree2Traverser::oTFoundCall oTFoundCall;

	oIGpnTraverser();
	oIGpnTraverser(oIGpnTraverser const&) = delete;
	oIGpnTraverser& operator=(oIGpnTraverser const&) = delete;
	// Leaves its root when still in one.
	virtual ~oIGpnTraverser();

	// Records the root, UpdateAgent(), then adds the query agent (inactive).
	// A traverser already in a root leaves it first.
	virtual void Init(oCGlobalPositioningNodeRoot& root);
	// Removes the query agent and forgets the root.
	virtual void Destroy();
	// The query area from the parameters; here the root's bounds.
	virtual void UpdateAgent();
	// Resets the result before a traversal.
	virtual void InitTraverse() {}
	virtual void GpnFound(oCGlobalPositioningNode& node) = 0;

	// InitTraverse(), then the tree traversal. Nothing before Init.
	void Traverse();
	void SetAndFlags(oCTVector<oCTriBool> const& flags);
	void SetOrFlags(oCTVector<oCTriBool> const& flags);
	bool TestFlag(oCGlobalPositioningNode const& node) const;
	// The flag filters as the tree's mark test: a node passes it exactly when
	// it passes TestFlag, so the walk skips cells without such nodes and the
	// answer (its order too) stays that of a walk over every node.
	oSQuadTreeMarkTest GetFlagMarkTest() const;
	bool TestHeight(oCGlobalPositioningNode const& node) const;
	bool TestUserCall(oCGlobalPositioningNode const& node) const { return m_oFilter.IsEmpty() || m_oFilter.Call(node); }
	void SetDefaultAgentBounding();

	oCGlobalPositioningNodeRoot* GetRoot() const { return m_pRoot; }
	oCBasicQuadTree2Agent const& GetQueryAgent() const { return m_oQueryAgent; }
	// Entries of both flag lists; 0: no flag filter.
	unsigned GetFlagFilterCount() const { return m_uAndFlagCount + m_uOrFlagCount; }

	void _AgentFound(oCBasicQuadTree2Traverser& traverser, oCBasicQuadTree2Agent& agent);

	uint32_t m_uAndValues = 0;
	uint32_t m_uOrValues = 0;
	uint32_t m_uAndMask = 0;
	uint32_t m_uOrMask = 0;
	oCVec3 m_v3Position; // the query's origin
	bool m_bTestHeight = false;
	float m_fMinHeight = -1.f;
	float m_fMaxHeight = 1.f;
	bool m_bIgnoreRadius = false;
	oTGpnFilter m_oFilter; // empty: every node passes

protected:
	// Whether the kind refuses nodes that fail the flag filters (the walk
	// then skips them).
	virtual bool _TestsFlags() const { return true; }
	// A node with a usable shape that passes the flags and the height.
	bool _TestCommon(oCGlobalPositioningNode const& node) const
	{
		return node.HasValidShape() && TestFlag(node) && TestHeight(node);
	}
	// The XZ square of the position +- half, or the root's bounds when half is
	// 1e-7 or less.
	void _SetSquareOrRoot(float half);

	oCBasicQuadTree2Agent m_oQueryAgent;

private:
	void _Leave();

	uint32_t m_uAndFlagCount = 0;
	uint32_t m_uOrFlagCount = 0;
	oTFoundCall m_oFoundCall;
	oCGlobalPositioningNodeRoot* m_pRoot = nullptr;
	oCBasicQuadTree2Traverser m_oTreeTraverser;
};

// Appends every accepted node to the caller's vector.
class oCGpnTraverser : public oIGpnTraverser
{
public:
	typedef oCTVector<oCGlobalPositioningNode const*> oTResult;

	// Runs the traversal into the vector (appended to, not cleared).
	void GetAllGpn(oTResult* result);
	void AddToResult(oCGlobalPositioningNode const& node)
	{
		if (m_pResult)
			m_pResult->AddCopy(&node);
	}
	// Flags, height, filter.
	void GpnFound(oCGlobalPositioningNode& node) override;

protected:
	oTResult* m_pResult = nullptr;
};

// Around the position: with a minimum above 0 the range rule of IsInRange
// (a position needed), otherwise the proximity test (square, then circle).
class oCGpnAroundPosTraverser : public oCGpnTraverser
{
public:
	// The square of the position +- the maximum.
	void UpdateAgent() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	float m_fMinDistance = 0.f;
	float m_fMaxDistance = 0.f;
};

// The flat sector of IsInCone at the position.
class oCGpnInConeTraverser : public oCGpnTraverser
{
public:
	// The square of the position +- the maximum.
	void UpdateAgent() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f);
	float m_fHalfAngle = 0.f; // radians
	float m_fMinDistance = 0.f;
	float m_fMaxDistance = 0.f;
};

// The corridor of IsInLine from the position to the end point.
class oCGpnInLineTraverser : public oCGpnTraverser
{
public:
	// The box of the corridor's four corners.
	void UpdateAgent() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	oCVec3 m_v3End;
	float m_fWidth = 0.f;
};

// The extent placed by the matrix (IsInExtent).
class oCGpnInExtentTraverser : public oCGpnTraverser
{
public:
	// The X and Z ranges of the extent's bounds under the matrix.
	void UpdateAgent() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	oCExtentUnion m_oExtent;
	oCMatrix4 m_m4Matrix;
};

// Keeps one node: here the last that passes the height and the filter (no
// flag filter).
class oCBestGpnTraverser : public oIGpnTraverser
{
public:
	// The traversal's node, null when none.
	oCGlobalPositioningNode const* GetBestGpn();
	void InitTraverse() override { m_pResult = nullptr; }
	void GpnFound(oCGlobalPositioningNode& node) override;

	oCGlobalPositioningNode const* GetResult() const { return m_pResult; }

protected:
	bool _TestsFlags() const override { return false; }

	oCGlobalPositioningNode const* m_pResult = nullptr;
};

// The node with the smallest XZ distance minus its radius strictly below
// the search distance; ties keep the first found.
class oCClosestGpnTraverser : public oCBestGpnTraverser
{
public:
	// The square of the position +- the search distance, or the root's bounds
	// when it is 1e-7 or less.
	void UpdateAgent() override;
	void InitTraverse() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	float m_fSearchDistance = -1.f;
	float m_fBestDistance = -1.f;

protected:
	bool _TestsFlags() const override { return true; }
};

// The node that best combines nearness and facing: score = distance weight x
// (maximum - d) / maximum + angle weight x (H - |heading difference|) / H,
// H = min(pi, maximum angle), among nodes with d <= maximum and a difference
// within H (d: XZ distance, minus the radius of a node that has one unless
// radii are ignored). Only a score above the best so far (0 at first) wins.
class oCBestFacingGpnTraverser : public oCBestGpnTraverser
{
public:
	// The square of the position +- the maximum distance, or the root's
	// bounds when it is 1e-7 or less.
	void UpdateAgent() override;
	void InitTraverse() override;
	void GpnFound(oCGlobalPositioningNode& node) override;

	oCVec3 m_v3Facing;
	float m_fMaxDistance = 0.f;
	float m_fMaxAngle = 0.f; // radians
	float m_fDistanceWeight = 0.f;
	float m_fAngleWeight = 0.f;
	float m_fBestScore = 0.f;

protected:
	bool _TestsFlags() const override { return true; }
};
