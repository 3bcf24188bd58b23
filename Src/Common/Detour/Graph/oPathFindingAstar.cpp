/*
 * Finds least-cost paths over graphs of linked nodes. A world lists graphs and profiles, a graph
 * owns its nodes, and a profile lists the requests it serves; starting a request hands it to its
 * profile, which in the plain profile searches at once and writes the path back. Membership is
 * stored on both sides, as a list entry and a back pointer, and links are stored in both nodes, so
 * each change must update the two together. Nodes report changes through their graph to the world,
 * and the graph keeps a bounding box that lets searches by position skip it.
 */
#include "Detour/Graph/oPathFindingAstar.h"

#include <cassert>
#include <cfloat>
#include <queue>
#include <unordered_map>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// A quick first test that lets too much through near corners: with margin 5, a point 4 past
	// the box on two axes passes, though its squared distance is 32, more than 25. Callers
	// therefore test the squared distance as well.
	bool oContainsGrown(oCBox3 const& box, oCVec3 const& p, float margin)
	{
		return p.m_fX >= box.m_v3Min.m_fX - margin && p.m_fX <= box.m_v3Max.m_fX + margin &&
			   p.m_fY >= box.m_v3Min.m_fY - margin && p.m_fY <= box.m_v3Max.m_fY + margin &&
			   p.m_fZ >= box.m_v3Min.m_fZ - margin && p.m_fZ <= box.m_v3Max.m_fZ + margin;
	}

	// A node strictly inside the bounds holds none of their faces in place, so it can leave
	// without the box shrinking. A node on a face fails this test and makes the graph recompute
	// its box.
	bool oStrictlyInside(oCBox3 const& box, oCVec3 const& p)
	{
		return p.m_fX > box.m_v3Min.m_fX && p.m_fX < box.m_v3Max.m_fX && p.m_fY > box.m_v3Min.m_fY &&
			   p.m_fY < box.m_v3Max.m_fY && p.m_fZ > box.m_v3Min.m_fZ && p.m_fZ < box.m_v3Max.m_fZ;
	}
} // namespace

float oPathFindingSquaredDistanceToBox(oCVec3 const& pos, oCBox3 const& box)
{
	float d = 0.f;
	float const p[3] = {pos.m_fX, pos.m_fY, pos.m_fZ};
	float const lo[3] = {box.m_v3Min.m_fX, box.m_v3Min.m_fY, box.m_v3Min.m_fZ};
	float const hi[3] = {box.m_v3Max.m_fX, box.m_v3Max.m_fY, box.m_v3Max.m_fZ};
	for (int i = 0; i < 3; ++i)
	{
		// The gap on one axis, 0 between the two faces. For a box from 0 to 10 on each axis and
		// the point (13, 5, -4) the gaps are 3, 0 and 4, which gives 25.
		float const e = p[i] < lo[i] ? lo[i] - p[i] : (p[i] > hi[i] ? p[i] - hi[i] : 0.f);
		d += e * e;
	}
	return d;
}

// --- node --------------------------------------------------------------------------------------

void oCPathFindingAstarNode::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCPathFindingAstarNode)

bool oCPathFindingAstarNode::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.SerializeLink(m_pGraph, "m_pGraph"))
		return false;
	unsigned count = m_vpNeighbors.GetLength();
	if (!s.Serialize(count, "Vector.Length"))
		return false;
	if (!s.IsSaving())
	{
		// A loaded count is checked before it sizes the vector.
		if (count > oISerializer::c_uMaxVectorLength)
			return false;
		m_vpNeighbors.SetLength(count);
	}
	for (unsigned i = 0; i < count; ++i)
		if (!s.SerializeLink(m_vpNeighbors[i], ""))
			return false;
	// OnPostLoad uses each neighbour without a null test and must not meet the node itself, so
	// both kinds are dropped here. Going backward keeps the indexes still to be visited valid
	// after a removal.
	if (!s.IsSaving())
		for (unsigned i = count; i-- > 0;)
			if (!m_vpNeighbors[i] || m_vpNeighbors[i] == this)
				m_vpNeighbors.Remove(i);
	return oSTSerialize<oCVec3>::Serialize(s, m_v3Position, "m_v3Position") && s.Serialize(m_fLinkRadius, "m_fLinkRadius");
}

// Adds to the neighbour's list while walking this one, which works because Serialize has removed
// links to itself. It uses _AddNeighbor and not Link, which would add a second entry on this side
// and notify the world.
void oCPathFindingAstarNode::OnPostLoad(oISerializerPostLoad&)
{
	// Links are symmetric: a file that stored one side only gets both.
	for (oCPathFindingAstarNode* n : m_vpNeighbors)
		if (!n->IsLinkedTo(*this))
			n->_AddNeighbor(*this);
}

void oCPathFindingAstarNode::_AddNeighbor(oCPathFindingAstarNode& other) { m_vpNeighbors.AddCopy(&other); }

void oCPathFindingAstarNode::_RemoveNeighbor(oCPathFindingAstarNode& other) { m_vpNeighbors.FindAndRemove(&other); }

void oCPathFindingAstarNode::_IsolateFromNeighbors()
{
	// Repeats until the node is no longer found, so a pair linked twice leaves no stale pointer
	// behind. The world is not told here.
	for (oCPathFindingAstarNode* n : m_vpNeighbors)
		while (n->m_vpNeighbors.FindAndRemove(this))
		{
		}
	_ClearNeighbors();
}

void oCPathFindingAstarNode::_AutoLinkOuterNeighbors()
{
	oIPathFindingAstarWorld* world = m_pGraph ? m_pGraph->GetWorld() : nullptr;
	if (!world)
		return;
	// Only this node's radius counts, not the other node's. The graph's box is tested before its
	// nodes, and the single axes before the full distance: with r = 2, an offset of (1.5, 1.5, 0)
	// passes the axis tests but fails on 4.5 > 4.
	float const r = m_fLinkRadius;
	for (oCPathFindingAstarGraph* graph : world->GetGraphs())
	{
		if (graph == m_pGraph || !oContainsGrown(graph->GetBounds(), m_v3Position, r) ||
			oPathFindingSquaredDistanceToBox(m_v3Position, graph->GetBounds()) > r * r)
			continue;
		for (oCPathFindingAstarNode* other : graph->GetNodes())
		{
			oCVec3 const d = other->m_v3Position - m_v3Position;
			// Link does not look for an existing link, so outer links should be removed before
			// this runs again.
			if (std::abs(d.m_fX) <= r && std::abs(d.m_fY) <= r && std::abs(d.m_fZ) <= r && d.GetSquareNorm() <= r * r)
				Link(*other);
		}
	}
}

void oCPathFindingAstarNode::_UnlinkOuterNeighbors()
{
	// Unlink shortens this list and calls the world first, so the index is tested against the
	// current length on each round.
	for (unsigned i = m_vpNeighbors.GetLength(); i-- > 0;)
		if (i < m_vpNeighbors.GetLength() && m_vpNeighbors[i]->m_pGraph != m_pGraph)
			Unlink(*m_vpNeighbors[i]);
}

void oCPathFindingAstarNode::SetPosition(oCVec3 const& pos)
{
	// The graph must hear of the move while the node still has its old position, from which it
	// decides whether the bounds can shrink.
	if (m_pGraph)
		m_pGraph->_NodeMoving(*this, pos);
	m_v3Position = pos;
}

void oCPathFindingAstarNode::Link(oCPathFindingAstarNode& other)
{
	_AddNeighbor(other);
	other._AddNeighbor(*this);
	// The world is told after linking but before unlinking, so in both calls the two nodes still
	// list each other. Only the world of this node's graph is told, not that of the other.
	if (oIPathFindingAstarWorld* world = m_pGraph ? m_pGraph->GetWorld() : nullptr)
		world->_NodesLinked(*this, other);
}

void oCPathFindingAstarNode::Unlink(oCPathFindingAstarNode& other)
{
	if (oIPathFindingAstarWorld* world = m_pGraph ? m_pGraph->GetWorld() : nullptr)
		world->_NodesUnlinking(*this, other);
	_RemoveNeighbor(other);
	other._RemoveNeighbor(*this);
}

bool oCPathFindingAstarNode::IsLinkedTo(oCPathFindingAstarNode const& other) const
{
	return m_vpNeighbors.Find(const_cast<oCPathFindingAstarNode*>(&other));
}

void oCPathFindingAstarNode::DebugDraw(oCImRenderer const& renderer) const
{
	oCColor const own = m_pGraph ? m_pGraph->m_oColor : oColors::White;
	oCImDrawOpt options(own);
	for (oCPathFindingAstarNode const* n : m_vpNeighbors)
	{
		// The two directions of one link at two heights.
		oCVec3 const up(0.f, this < n ? 0.1f : 0.2f, 0.f);
		// Set again for each neighbour, since a link into another graph leaves the half-way mix of
		// the two colours behind.
		options.m_oColor = own;
		if (n->m_pGraph && n->m_pGraph != m_pGraph)
			options.m_oColor.Lerp(own, n->m_pGraph->m_oColor, 0.5f);
		renderer.DrawArrow(m_v3Position + up, n->m_v3Position + up, 0.1f, options);
	}
	options.m_oColor = own;
	renderer.DrawCircle(m_v3Position, 0.2f, oCVec3(0.f, 1.f, 0.f), options);
}

// --- graph -------------------------------------------------------------------------------------

void oCPathFindingAstarGraph::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Pathfinding A* graph");
}
oREGISTER_CLASS(oCPathFindingAstarGraph)

oCPathFindingAstarGraph::~oCPathFindingAstarGraph()
{
	if (m_pWorld)
		m_pWorld->RemoveGraph(*this);
	// Two passes: isolating a node writes into its neighbours' lists, and those neighbours may
	// belong to this same graph, so no node may be freed before all are isolated.
	for (oCPathFindingAstarNode* n : m_vpNodes)
		n->_IsolateFromNeighbors();
	for (oCPathFindingAstarNode* n : m_vpNodes)
		oDelete(n);
}

bool oCPathFindingAstarGraph::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !oSerializeOwnedPtrVector(s, m_vpNodes, "m_vpNodes") ||
		!oSTSerialize<oCColor>::Serialize(s, m_oColor, "m_oColor") ||
		!oSTSerialize<oCBox3>::Serialize(s, m_b3Bounds, "m_b3Bounds"))
		return false;
	if (!s.IsSaving())
	{
		for (unsigned i = m_vpNodes.GetLength(); i-- > 0;)
			if (!m_vpNodes[i])
				m_vpNodes.Remove(i);
		// Ownership decides the back pointer, whatever the node's own stored link gave.
		for (oCPathFindingAstarNode* n : m_vpNodes)
			n->m_pGraph = this;
	}
	return true;
}

oCPathFindingAstarNode& oCPathFindingAstarGraph::CreateNode(oCVec3 const& pos)
{
	auto* node = oNew<oCPathFindingAstarNode>();
	// Written directly, as SetPosition would report a move of a node that is not yet in the graph.
	// The world is told last, when the node is listed and inside the bounds.
	node->m_v3Position = pos;
	node->m_pGraph = this;
	m_vpNodes.AddCopy(node);
	m_b3Bounds.Extend(pos);
	if (m_pWorld)
		m_pWorld->_NodeAdded(*node);
	return *node;
}

void oCPathFindingAstarGraph::DestroyNode(oCPathFindingAstarNode& node)
{
	// A node of another graph is left alone. For an own node, the world is told first, while its
	// links and list entry still exist.
	if (!m_vpNodes.Find(&node))
		return;
	if (m_pWorld)
		m_pWorld->_NodeRemoving(node);
	node._IsolateFromNeighbors();
	m_vpNodes.FindAndRemove(&node);
	// Copied because the bounds test needs the position after the node is freed.
	oCVec3 const p = node.m_v3Position;
	oDelete(&node);
	if (!oStrictlyInside(m_b3Bounds, p))
		_RecomputeBounds(nullptr, oCVec3::Null);
}

void oCPathFindingAstarGraph::ClearNodes()
{
	for (oCPathFindingAstarNode* n : m_vpNodes)
		n->_IsolateFromNeighbors();
	for (oCPathFindingAstarNode* n : m_vpNodes)
	{
		if (m_pWorld)
			m_pWorld->_NodeRemoving(*n);
		oDelete(n);
	}
	m_vpNodes.Clear();
	m_b3Bounds = oCBox3::Empty;
}

oCPathFindingAstarNode* oCPathFindingAstarGraph::FindNearestNode(oCVec3 const& pos, float maxDistance) const
{
	float best = 0.f;
	return FindNearestNode(pos, maxDistance * maxDistance, best);
}

oCPathFindingAstarNode* oCPathFindingAstarGraph::FindNearestNode(
	oCVec3 const& pos, float maxSquaredDistance, float& outSquaredDistance) const
{
	oCPathFindingAstarNode* found = nullptr;
	float best = maxSquaredDistance;
	// The strict comparison leaves out a node at exactly the maximum distance, and of equally near
	// nodes the first in the list wins. If none is found, the limit itself comes back as the
	// distance.
	for (oCPathFindingAstarNode* n : m_vpNodes)
		if (float const d = n->m_v3Position.GetSquareDistance(pos); d < best)
		{
			best = d;
			found = n;
		}
	outSquaredDistance = best;
	return found;
}

void oCPathFindingAstarGraph::AutoLinkOuterNeighbors()
{
	for (oCPathFindingAstarNode* n : m_vpNodes)
		if (n->m_fLinkRadius == 0.f)
			n->_AutoLinkOuterNeighbors();
}

void oCPathFindingAstarGraph::UnlinkOuterNeighbors()
{
	for (oCPathFindingAstarNode* n : m_vpNodes)
		if (n->m_fLinkRadius == 0.f)
			n->_UnlinkOuterNeighbors();
}

void oCPathFindingAstarGraph::Translate(oCVec3 const& offset)
{
	// While this is set, _NodeMoving returns at once, so the box is not rebuilt for each node; it
	// is shifted once, below. An empty graph keeps its empty box unshifted.
	m_bTranslating = true;
	for (oCPathFindingAstarNode* n : m_vpNodes)
		n->SetPosition(n->m_v3Position + offset);
	if (!m_vpNodes.IsEmpty())
	{
		m_b3Bounds.m_v3Min = m_b3Bounds.m_v3Min + offset;
		m_b3Bounds.m_v3Max = m_b3Bounds.m_v3Max + offset;
	}
	m_bTranslating = false;
}

void oCPathFindingAstarGraph::_NodeMoving(oCPathFindingAstarNode& node, oCVec3 const& newPos)
{
	if (m_bTranslating)
		return;
	if (m_pWorld)
		m_pWorld->_NodeMoving(node, newPos);
	// In a box from 0 to 10, an inner node going from 4 to 12 only stretches it to 12. A node
	// going from 10 to 6 may have been the only one holding that face, so all nodes are measured
	// again.
	if (oStrictlyInside(m_b3Bounds, node.m_v3Position))
		m_b3Bounds.Extend(newPos);
	else
		_RecomputeBounds(&node, newPos);
}

void oCPathFindingAstarGraph::_RecomputeBounds(oCPathFindingAstarNode const* moving, oCVec3 const& movingPos)
{
	m_b3Bounds = oCBox3::Empty;
	// The moving node still stores its old position at this point, so the new one is put in its
	// place.
	for (oCPathFindingAstarNode const* n : m_vpNodes)
		m_b3Bounds.Extend(n == moving ? movingPos : n->m_v3Position);
}

void oCPathFindingAstarGraph::DebugDraw(oCImRenderer const& renderer) const
{
	for (oCPathFindingAstarNode const* n : m_vpNodes)
		n->DebugDraw(renderer);
	if (!m_vpNodes.IsEmpty())
		renderer.DrawAABox(m_b3Bounds, oCImDrawOpt(m_oColor));
}

// --- request -----------------------------------------------------------------------------------

oCPathFindingAstarRequest::oCPathFindingAstarRequest(oIPathFindingAstarProfile& profile) { profile.AddRequest(*this); }

oCPathFindingAstarRequest::~oCPathFindingAstarRequest()
{
	// The profile lists requests by pointer, so a dying request must leave that list. If the
	// profile went first, its destructor has already cleared m_pProfile.
	if (m_pProfile)
		m_pProfile->RemoveRequest(*this);
}

oIPathFindingAstarWorld* oCPathFindingAstarRequest::GetWorld() const { return m_pProfile ? m_pProfile->GetWorld() : nullptr; }

void oCPathFindingAstarRequest::SetAndStart(oCPathFindingAstarNode& start, oCPathFindingAstarNode& end)
{
	// A running search is interrupted before the nodes and results are replaced, so the profile
	// still sees the request as it was.
	if (m_uState == Searching && m_pProfile)
		m_pProfile->_RequestInterrupted(*this);
	m_pStartNode = &start;
	m_pEndNode = &end;
	m_vpResultNodes.Clear();
	m_fPathCost = -1.f;
	// Set before the profile is called, because the profile may finish within that call and its
	// Found or Failed must not be overwritten. Without a profile the request stays in Searching.
	m_uState = Searching;
	if (m_pProfile)
		m_pProfile->_RequestStarted(*this);
}

void oCPathFindingAstarRequest::SetAndStart(oCVec3 const& start, oCVec3 const& end, float radius)
{
	oIPathFindingAstarWorld const* world = GetWorld();
	oCPathFindingAstarNode* a = world ? world->FindNearestNode(start, radius) : nullptr;
	// The second lookup depends on the first, which also covers a missing world: a is null then,
	// and world is not used.
	oCPathFindingAstarNode* b = a ? world->FindNearestNode(end, radius) : nullptr;
	if (a && b)
	{
		SetAndStart(*a, *b);
		return;
	}
	// Needed only on this path, as the overload for nodes interrupts a running search itself.
	if (m_uState == Searching && m_pProfile)
		m_pProfile->_RequestInterrupted(*this);
	m_pStartNode = m_pEndNode = nullptr;
	m_vpResultNodes.Clear();
	m_fPathCost = -1.f;
	m_uState = Failed;
}

void oCPathFindingAstarRequest::Clear()
{
	if (m_uState == Searching && m_pProfile)
		m_pProfile->_RequestInterrupted(*this);
	m_uState = Idle;
	m_fPathCost = -1.f;
	m_vpResultNodes.Clear();
	m_pStartNode = m_pEndNode = nullptr;
}

void oCPathFindingAstarRequest::DebugDraw(oCImRenderer const& renderer) const
{
	// A path from a node to itself is Found with a single node, which leaves no line to draw.
	if (m_uState != Found || m_vpResultNodes.GetLength() < 2)
		return;
	oCVec3 const up(0.f, 1.f, 0.f);
	for (unsigned i = 1; i < m_vpResultNodes.GetLength(); ++i)
		renderer.DrawLine(m_vpResultNodes[i - 1]->GetPosition() + up, m_vpResultNodes[i]->GetPosition() + up, 2.f, m_oColor, oCImDrawOpt::DefaultValues);
}

// --- profiles ----------------------------------------------------------------------------------

void oIPathFindingAstarProfile::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIPathFindingAstarProfile)

oIPathFindingAstarProfile::oIPathFindingAstarProfile(oCTStr<char> const& name) : m_sName(name) {}

oIPathFindingAstarProfile::~oIPathFindingAstarProfile()
{
	assert(m_vpRequests.IsEmpty() && "a profile is destroyed with its requests gone");
	// Release builds: no request keeps a pointer to the dead profile.
	while (!m_vpRequests.IsEmpty())
		RemoveRequest(*m_vpRequests[0]);
	if (m_pWorld)
		m_pWorld->RemoveProfile(*this);
}

void oIPathFindingAstarProfile::AddRequest(oCPathFindingAstarRequest& request)
{
	// Returning here keeps a request from being listed twice. A request that comes from another
	// profile has its search interrupted there, and nothing restarts it here.
	if (request.m_pProfile == this)
		return;
	if (request.m_pProfile)
		request.m_pProfile->RemoveRequest(request);
	request.m_pProfile = this;
	m_vpRequests.InsertCopy(0, &request);
}

void oIPathFindingAstarProfile::RemoveRequest(oCPathFindingAstarRequest& request)
{
	if (request.m_pProfile != this)
		return;
	if (request.m_uState == oCPathFindingAstarRequestValues::Searching)
		_RequestInterrupted(request);
	m_vpRequests.FindAndRemove(&request);
	request.m_pProfile = nullptr;
}

float oIPathFindingAstarProfile::_DefaultAdjacentCostCompute(
	oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to, oIPathFindingAstarProfile const&)
{
	return from.GetPosition().GetDistance(to.GetPosition());
}

float oIPathFindingAstarProfile::_DefaultLeastCostCompute(
	oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to, oIPathFindingAstarProfile const&)
{
	// The straight line is never longer than a way along links priced by
	// _DefaultAdjacentCostCompute, so the estimate never exceeds the real remaining cost. The
	// search relies on this when it closes a node for good; replacement cost functions must fit
	// each other in the same way.
	return from.GetPosition().GetDistance(to.GetPosition());
}

void oCPathFindingAstarPlainProfile::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Pathfinding A* plain profile"); }
oREGISTER_CLASS(oCPathFindingAstarPlainProfile)

void oCPathFindingAstarPlainProfile::_RequestStarted(oCPathFindingAstarRequest& request)
{
	oCPathFindingAstarRequestValues& out = _GrabRequestValues(request);
	oCPathFindingAstarNode* start = request.GetStartNode();
	oCPathFindingAstarNode* end = request.GetEndNode();
	out.m_vpResultNodes.Clear();
	out.m_fPathCost = -1.f;
	if (!start || !end)
	{
		out.m_uState = oCPathFindingAstarRequestValues::Failed;
		return;
	}
	struct SEntry
	{
		// FLT_MAX stands for not reached yet, so the first route to a node is taken. A null
		// m_pFrom marks the start and ends the walk back.
		float m_fCost = FLT_MAX;
		oCPathFindingAstarNode* m_pFrom = nullptr;
		bool m_bClosed = false;
	};
	// Open set ordered by estimated total cost; stale entries are skipped.
	using Open = std::pair<float, oCPathFindingAstarNode*>;
	// std::greater turns the queue around, so the smallest estimate is on top.
	std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
	std::unordered_map<oCPathFindingAstarNode*, SEntry> seen;
	seen[start].m_fCost = 0.f;
	open.emplace(LeastCost(*start, *end), start);
	while (!open.empty())
	{
		oCPathFindingAstarNode* node = open.top().second;
		open.pop();
		SEntry& entry = seen[node];
		// The queue cannot lower the cost of an entry, so a cheaper route adds a second one. If a
		// node was pushed with 12 and then with 9, the 9 closes it and the 12 is dropped here.
		if (entry.m_bClosed)
			continue;
		entry.m_bClosed = true;
		// The search stops when the end is taken from the queue, not when it is first reached:
		// with the end waiting at 10, an open node estimated at 8 may still lead to a cheaper
		// route. The node is closed before this test because the check after the loop reads that
		// mark.
		if (node == end)
			break;
		float const base = entry.m_fCost;
		for (oCPathFindingAstarNode* next : node->GetNeighbors())
		{
			// This may insert and rehash the map, but references to elements of an unordered_map
			// stay valid, so entry can still be used.
			SEntry& e = seen[next];
			float const cost = base + AdjacentCost(*node, *next);
			// A route of equal cost does not replace the one found first.
			if (e.m_bClosed || cost >= e.m_fCost)
				continue;
			e.m_fCost = cost;
			e.m_pFrom = node;
			// For a chain (0,0,0), (3,0,0), (3,0,4) with the default costs, the start is pushed
			// with 5, the middle node with 3 + 4 = 7 and the end with 7 + 0 = 7; the path costs 7.
			open.emplace(cost + LeastCost(*next, *end), next);
		}
	}
	auto const reached = seen.find(end);
	if (reached == seen.end() || !reached->second.m_bClosed)
	{
		out.m_uState = oCPathFindingAstarRequestValues::Failed;
		return;
	}
	// Walks from the end to the start and inserts at the front, so the result runs from start to
	// end. Each node on the way is already in the map, so nothing is inserted and reached stays
	// valid.
	for (oCPathFindingAstarNode* n = end; n; n = seen[n].m_pFrom)
		out.m_vpResultNodes.InsertCopy(0, n);
	out.m_fPathCost = reached->second.m_fCost;
	out.m_uState = oCPathFindingAstarRequestValues::Found;
}

// --- worlds ------------------------------------------------------------------------------------

void oIPathFindingWorld::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIPathFindingWorld)
void oIPathFindingAstarWorld::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIPathFindingAstarWorld)
void oCPathFindingAstarPlainWorld::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPathFindingAstarPlainWorld)

oIPathFindingAstarWorld::~oIPathFindingAstarWorld()
{
	// Graphs are only detached, not deleted, and their cleared world pointer keeps their own
	// destructors from calling this world later. Profiles are owned: each is removed first, so
	// that its destructor finds no world to leave, and then deleted.
	while (!m_vpGraphs.IsEmpty())
		_GraphRemoving(*m_vpGraphs.GetLast());
	while (!m_vpProfiles.IsEmpty())
	{
		oIPathFindingAstarProfile* p = m_vpProfiles[0];
		RemoveProfile(*p);
		oDelete(p);
	}
}

void oIPathFindingAstarWorld::RemoveAndDestroyProfile(oIPathFindingAstarProfile& profile)
{
	RemoveProfile(profile);
	oDelete(&profile);
}

void oIPathFindingAstarWorld::AddProfile(oIPathFindingAstarProfile& profile)
{
	if (profile.m_pWorld == this)
		return;
	if (profile.m_pWorld)
		profile.m_pWorld->RemoveProfile(profile);
	profile.m_pWorld = this;
	// New profiles go to the front, so of two with the same name FindProfileByName returns the one
	// added last.
	m_vpProfiles.InsertCopy(0, &profile);
}

void oIPathFindingAstarWorld::RemoveProfile(oIPathFindingAstarProfile& profile)
{
	if (profile.m_pWorld != this)
		return;
	m_vpProfiles.FindAndRemove(&profile);
	profile.m_pWorld = nullptr;
}

oIPathFindingAstarProfile* oIPathFindingAstarWorld::FindProfileByName(oCTStr<char> const& name) const
{
	for (oIPathFindingAstarProfile* p : m_vpProfiles)
		if (p->m_sName == name)
			return p;
	return nullptr;
}

void oIPathFindingAstarWorld::_GraphAdded(oCPathFindingAstarGraph& graph)
{
	if (graph.GetWorld() == this)
		return;
	// A graph belongs to one world at a time, so it leaves the old one before its world pointer is
	// replaced.
	if (graph.GetWorld())
		graph.GetWorld()->RemoveGraph(graph);
	m_vpGraphs.AddCopy(&graph);
	graph._SetWorld(this);
}

void oIPathFindingAstarWorld::_GraphRemoving(oCPathFindingAstarGraph& graph)
{
	if (graph.GetWorld() != this)
		return;
	graph._SetWorld(nullptr);
	m_vpGraphs.FindAndRemove(&graph);
}

oCPathFindingAstarNode* oIPathFindingAstarWorld::FindNearestNode(oCVec3 const& pos, float radius) const
{
	oCPathFindingAstarNode* found = nullptr;
	float best = radius * radius;
	for (oCPathFindingAstarGraph const* graph : m_vpGraphs)
	{
		// best shrinks with each nearer node, so later graphs are skipped sooner: after a node at
		// squared distance 4, a graph whose box is 3 away (9) is not searched.
		if (!oContainsGrown(graph->GetBounds(), pos, radius) ||
			oPathFindingSquaredDistanceToBox(pos, graph->GetBounds()) > best)
			continue;
		float d = best;
		if (oCPathFindingAstarNode* n = graph->FindNearestNode(pos, best, d))
		{
			found = n;
			best = d;
		}
	}
	return found;
}

void oIPathFindingAstarWorld::DebugDraw(oCImRenderer const& renderer) const
{
	for (oCPathFindingAstarGraph const* graph : m_vpGraphs)
		graph->DebugDraw(renderer);
	for (oIPathFindingAstarProfile const* p : m_vpProfiles)
		for (oCPathFindingAstarRequest const* r : p->GetRequests())
			r->DebugDraw(renderer);
}
