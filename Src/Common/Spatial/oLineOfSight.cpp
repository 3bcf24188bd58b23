/*
 * Turns 2D outlines into segment nodes of a quad tree and answers range and ray queries against
 * them. An occluder transforms each mesh edge into a node, whose box serves the tree's coarse
 * search. A traverser keeps its own query agent in the same tree and is called back for the nodes
 * its box overlaps: the range query copies their segments, the ray cast lowers a fraction from 1
 * towards the nearest hit. The search uses the box stored by the last UpdateAgent, while the cast
 * reads the ray fields directly, so the two agree only if UpdateAgent follows each change.
 */
#include "Spatial/oLineOfSight.h"

#include "Math/Geometry/oIntersect.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

#include <algorithm>
#include <cmath>

template <>
struct oSTSerialize<oC2dVertex>
{
	static bool Serialize(oISerializer& s, oC2dVertex& v, char const* name) { return v.Serialize(s, name); }
};
template <>
struct oSTSerialize<oC2dEdge>
{
	static bool Serialize(oISerializer& s, oC2dEdge& v, char const* name) { return v.Serialize(s, name); }
};

namespace
{
	constexpr float c_fLosTimeOfImpactMargin = 1e-6f;

	bool oLosFinite(oCVec2 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY); }

	// The corners may come in any order: (3, 0) and (1, 2) give the box (1, 0) to (3, 2).
	oCBox2 oLosBoxOf(oCVec2 const& a, oCVec2 const& b)
	{
		return oCBox2{oCVec2::Min(a, b), oCVec2::Max(a, b)};
	}

	void oLosExtend(oCBox2& box, oCVec2 const& p)
	{
		box.m_v2Min = oCVec2::Min(box.m_v2Min, p);
		box.m_v2Max = oCVec2::Max(box.m_v2Max, p);
	}
} // namespace

// --- edge mesh ---------------------------------------------------------------------

bool oC2dVertex::Serialize(oISerializer& s, char const*)
{
	// One call both writes and reads, so the order of these calls is the stored format.
	unsigned version = 0;
	return s.Serialize(version, nullptr) && oSTSerialize<oCVec2>::Serialize(s, m_v2Point, nullptr);
}

bool oC2dEdge::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	return s.Serialize(version, nullptr) && s.Serialize(m_auPoints[0], nullptr) &&
		   s.Serialize(m_auPoints[1], nullptr);
}

void oC2dEdgeMesh::ClearContent()
{
	m_aPoints.Clear();
	m_aEdges.Clear();
}

void oC2dEdgeMesh::AddBox2(oCBox2 const& box)
{
	// Taken before the corners are appended, so the edges name the new points: in a mesh that
	// holds 4 points, they are 4-5, 5-6, 6-7 and 7-4.
	unsigned const a = m_aPoints.GetLength();
	m_aPoints.AddCopy(oC2dVertex(oCVec2(box.m_v2Min.m_fX, box.m_v2Min.m_fY)));
	m_aPoints.AddCopy(oC2dVertex(oCVec2(box.m_v2Max.m_fX, box.m_v2Min.m_fY)));
	m_aPoints.AddCopy(oC2dVertex(oCVec2(box.m_v2Max.m_fX, box.m_v2Max.m_fY)));
	m_aPoints.AddCopy(oC2dVertex(oCVec2(box.m_v2Min.m_fX, box.m_v2Max.m_fY)));
	for (unsigned i = 0; i < 4; ++i)
		m_aEdges.AddCopy(oC2dEdge(a + i, a + (i + 1) % 4));
}

void oC2dEdgeMesh::AddRec(oCVec2 const& size)
{
	oCVec2 const half = size * 0.5f;
	AddBox2(oCBox2{-half, half});
}

void oC2dEdgeMesh::AddCircle(oCVec2 const& centre, float radius, unsigned segments)
{
	// The negated comparison also refuses a NaN radius, which radius <= 0 would let through.
	if (!(radius > 0.f) || !std::isfinite(radius) || !oLosFinite(centre))
		return;
	segments = std::max(segments, 3u);
	unsigned const a = m_aPoints.GetLength();
	float const step = 6.2831855f / float(segments);
	for (unsigned i = 0; i < segments; ++i)
	{
		float const angle = step * float(i);
		m_aPoints.AddCopy(oC2dVertex(centre + oCVec2(std::cos(angle), std::sin(angle)) * radius));
		// The edge names a point that the next pass appends; the modulo leads the last edge back
		// to the first point of this circle.
		m_aEdges.AddCopy(oC2dEdge(a + i, a + (i + 1) % segments));
	}
}

bool oC2dEdgeMesh::HasValidEdges() const
{
	unsigned const count = m_aPoints.GetLength();
	// An edge left at c_uUnset fails here too, as its index is past any real count. A mesh without
	// edges passes.
	for (oC2dEdge const& e : m_aEdges)
		if (e.m_auPoints[0] >= count || e.m_auPoints[1] >= count)
			return false;
	return true;
}

bool oC2dEdgeMesh::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	bool const ok = s.Serialize(version, nullptr) && oSTSerialize<oCTVector<oC2dEdge>>::Serialize(s, m_aEdges, nullptr) &&
					oSTSerialize<oCTVector<oC2dVertex>>::Serialize(s, m_aPoints, nullptr);
	// Saving neither checks the edges nor empties the mesh, even when a write fails.
	if (s.IsSaving())
		return ok;
	// An edge past the points would be read out of bounds by every update.
	if (!ok || !HasValidEdges())
	{
		ClearContent();
		return false;
	}
	return true;
}

// --- nodes and occluders ---------------------------------------------------------------

void oCLineOfSightOccluderNode::SetStartEnd(oCVec2 const& start, oCVec2 const& end)
{
	m_v2Start = start;
	m_v2Dir = end - start;
	SetBounding(oLosBoxOf(start, end));
}

void oCLineOfSightOccluderNode::SetPosDir(oCVec2 const& position, oCVec2 const& direction)
{
	m_v2Start = position;
	m_v2Dir = direction;
	SetBounding(oLosBoxOf(position, position + direction));
}

// The mesh is held by pointer and read afresh, so edits to it, like a new matrix, show only after
// this call. Without a mesh the present nodes stay as they are.
void oCLineOfSightOccluder::UpdateOccluder()
{
	if (!m_pEdgeMesh)
		return;
	unsigned const edges = m_pEdgeMesh->m_aEdges.GetLength();
	bool created = false;
	if (edges != m_uNodeCount)
	{
		// Takes the old nodes out of the tree before their array goes. The tree pointer survives,
		// so the new nodes join the same tree below.
		ClearAllNode();
		if (edges == 0)
			return;
		m_apNodes.reset(new oCLineOfSightOccluderNode[edges]);
		m_uNodeCount = edges;
		for (unsigned i = 0; i < edges; ++i)
			m_apNodes[i].Activate();
		created = true;
	}
	oCTVector<oC2dVertex> const& points = m_pEdgeMesh->m_aPoints;
	float const nan = std::nanf("");
	for (unsigned i = 0; i < edges; ++i)
	{
		oC2dEdge const& e = m_pEdgeMesh->m_aEdges[i];
		if (e.m_auPoints[0] >= points.GetLength() || e.m_auPoints[1] >= points.GetLength())
		{
			// A bad box: the tree keeps it where no query reports it.
			m_apNodes[i].SetStartEnd(oCVec2(nan, nan), oCVec2(nan, nan));
			continue;
		}
		m_apNodes[i].SetStartEnd(m_oMatrix.TransformPoint(points[e.m_auPoints[0]].m_v2Point),
			m_oMatrix.TransformPoint(points[e.m_auPoints[1]].m_v2Point));
	}
	// Fresh nodes enter the tree only now, once the loop above has given them their boxes. Nodes
	// that were kept are not added again.
	if (created && m_pTree)
		for (unsigned i = 0; i < edges; ++i)
			m_pTree->AddAgent(m_apNodes[i]);
}

void oCLineOfSightOccluder::AddToOccluderNodeTree(oCLineOfSightOccluderNodeTree& tree)
{
	// Remembered even when there are no nodes yet: the first UpdateOccluder then adds those it
	// makes.
	m_pTree = &tree;
	for (unsigned i = 0; i < m_uNodeCount; ++i)
		tree.AddAgent(m_apNodes[i]);
}

void oCLineOfSightOccluder::RemoveToOccluderNodeTree(oCLineOfSightOccluderNodeTree&)
{
	// The nodes leave the tree remembered earlier, whatever the argument. The count is 0
	// afterwards, so joining a tree again shows nothing until UpdateOccluder rebuilds them.
	ClearAllNode();
	m_pTree = nullptr;
}

void oCLineOfSightOccluder::ClearAllNode()
{
	// The nodes must leave while they still exist. The destructor comes through here too, so a
	// remembered tree has to outlive the occluder.
	if (m_pTree)
		for (unsigned i = 0; i < m_uNodeCount; ++i)
			m_pTree->RemoveAgent(m_apNodes[i]);
	m_apNodes.reset();
	m_uNodeCount = 0;
}

// --- traversers --------------------------------------------------------------------------

void oCLosTraverserBase::Init(oCLineOfSightOccluderNodeTree& tree)
{
	if (m_pTree)
		Destroy();
	m_pTree = &tree;
	m_oTraverser.SetTree(&tree);
	// Gives the agent its box before it enters the tree.
	UpdateAgent();
	tree.AddAgent(m_oQueryAgent);
}

void oCLosTraverserBase::Destroy()
{
	// Makes a second call harmless, such as the destructor's after an explicit Destroy.
	if (!m_pTree)
		return;
	m_oQueryAgent.RemoveFromTree();
	m_oTraverser.SetTree(nullptr);
	m_pTree = nullptr;
}

void oCLosTraverserBase::_Traverse(oTFoundCall const& call)
{
	m_uVisited = 0;
	if (m_pTree)
		m_oTraverser.TraverseAgentNearbies(call, m_oQueryAgent);
}

oCLosSegmentInRangeTraverser::oCLosSegmentInRangeTraverser() : m_oCall(this, &oCLosSegmentInRangeTraverser::_Found) {}

void oCLosSegmentInRangeTraverser::UpdateAgent()
{
	m_oQueryAgent.SetBoundingCircle(m_v2Center, m_fRange);
}

void oCLosSegmentInRangeTraverser::GetAllSegmentInRange(oCTVector<oCLosSegment>* out)
{
	// Set only for the walk. With a null vector the segments are still counted but not copied. No
	// exact circle test follows: with range 1 round the origin, a short segment near (0.9, 0.9) is
	// reported although it lies about 1.27 away.
	m_pOut = out;
	_Traverse(m_oCall);
	m_pOut = nullptr;
}

void oCLosSegmentInRangeTraverser::_Found(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent)
{
	// Only occluder nodes are active in an occluder tree.
	auto const& node = static_cast<oCLineOfSightOccluderNode const&>(agent);
	++m_uVisited;
	if (m_pOut)
		m_pOut->AddCopy(oCLosSegment{node.m_v2Start, node.m_v2Dir});
}

oCLosRayCastTraverser::oCLosRayCastTraverser()
	: m_oSingleCall(this, &oCLosRayCastTraverser::_FoundSingle),
	  m_oDoubleCall(this, &oCLosRayCastTraverser::_FoundDouble)
{
}

void oCLosRayCastTraverser::_SideRays(oCVec2& first, oCVec2& second) const
{
	float const angle = std::atan2(m_v2Ray.m_fY, m_v2Ray.m_fX), length = m_v2Ray.GetNorm();
	first = oCVec2(std::cos(angle + m_fHalfAngle), std::sin(angle + m_fHalfAngle)) * length;
	second = oCVec2(std::cos(angle - m_fHalfAngle), std::sin(angle - m_fHalfAngle)) * length;
}

void oCLosRayCastTraverser::UpdateAgent()
{
	oCBox2 box = oLosBoxOf(m_v2Origin, m_v2Origin + m_v2Ray);
	if (m_fHalfAngle > 0.f)
	{
		oCVec2 first, second;
		_SideRays(first, second);
		oLosExtend(box, m_v2Origin + first);
		oLosExtend(box, m_v2Origin + second);
	}
	m_oQueryAgent.SetBounding(box);
}

bool oCLosRayCastTraverser::RayCast(oCVec2& reached)
{
	// A fraction of 1 means the full length was reached.
	m_fLastFraction = 1.f;
	if (!oLosFinite(m_v2Origin) || !oLosFinite(m_v2Ray) || !std::isfinite(m_fHalfAngle))
	{
		m_uVisited = 0;
		reached = oLosFinite(m_v2Origin) ? m_v2Origin : oCVec2::Null;
		return false;
	}
	if (m_fHalfAngle > 0.f)
	{
		m_fLastFraction1 = m_fLastFraction2 = 1.f;
		_SideRays(m_v2LastRay1, m_v2LastRay2);
		_Traverse(m_oDoubleCall);
		// The spread cast is blocked only when both side rays are: 0.4 and 1 give 1, unblocked,
		// while 0.4 and 0.7 give 0.7. The central ray itself is not tested.
		m_fLastFraction = std::max(m_fLastFraction1, m_fLastFraction2);
	}
	else
	{
		_Traverse(m_oSingleCall);
	}
	reached = m_v2Origin + m_v2Ray * m_fLastFraction;
	// A hit exactly at the ray's end leaves the fraction at 1 and counts as unblocked.
	return m_fLastFraction < 1.f;
}

void oCLosRayCastTraverser::_FoundSingle(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent)
{
	auto const& node = static_cast<oCLineOfSightOccluderNode const&>(agent);
	++m_uVisited;
	// Keeping the minimum makes the result independent of the order in which the tree reports
	// nodes.
	m_fLastFraction = std::min(m_fLastFraction,
		oIntersect::ComputeTimeOfImpact(m_v2Origin, m_v2Ray, node.m_v2Start, node.m_v2Dir, c_fLosTimeOfImpactMargin));
}

void oCLosRayCastTraverser::_FoundDouble(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent)
{
	auto const& node = static_cast<oCLineOfSightOccluderNode const&>(agent);
	++m_uVisited;
	// Both rays test the node, each lowering only its own fraction, because a segment may block
	// one side and miss the other.
	m_fLastFraction1 = std::min(m_fLastFraction1, oIntersect::ComputeTimeOfImpact(m_v2Origin, m_v2LastRay1,
													  node.m_v2Start, node.m_v2Dir, c_fLosTimeOfImpactMargin));
	m_fLastFraction2 = std::min(m_fLastFraction2, oIntersect::ComputeTimeOfImpact(m_v2Origin, m_v2LastRay2,
													  node.m_v2Start, node.m_v2Dir, c_fLosTimeOfImpactMargin));
}
