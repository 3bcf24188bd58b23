// oCLmMesh's simplification by edge collapse: vertex onto vertex, cheapest
// first, each collapse recorded so the detail can be stepped down and up.
#include <algorithm>

#include "Render/Lightmap/oLmMesh.h"

void oCLmMesh::GetNeighbours(int v, oCTVector<int>& list) const
{
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
		for (unsigned w : m_oTriangles[unsigned(t)].m_auVertices)
			if (int(w) != v && !list.Find(int(w)))
				list.AddCopy(int(w));
}

void oCLmMesh::GetNeighboursTriangles(int t, oCTVector<int>& list) const
{
	for (unsigned v : m_oTriangles[unsigned(t)].m_auVertices)
		for (int o : m_oVertices[v].m_oTriangles)
			if (!list.Find(o))
				list.AddCopy(o);
}

float oCLmMesh::ComputeEdgeCollapseCost(int v, int u) const
{
	oCVec3 const& pv = VertexPosition(v);
	oCVec3 const& pu = VertexPosition(u);
	float cost = 0.f;
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
	{
		// A triangle without a plane measures nothing (and would give NaN).
		if (!IsUsable(t))
			continue;
		oCVec3 const& n = m_oTriangles[unsigned(t)].m_v3Normal;
		float const d = n.Dot(pu) - n.Dot(pv);
		cost += GetTriangleArea(t) * d * d;
	}
	return cost;
}

int oCLmMesh::GetCornerForCollapse(int t, int v, int u) const
{
	int t1, t2;
	GetTriangles(v, u, t1, t2);
	if (t1 < 0)
		return -1;
	if (t2 < 0)
		t2 = t1;
	int const c = _CornerAt(t, v);
	if (_CornerAt(t1, v) == c)
		return _CornerAt(t1, u);
	if (_CornerAt(t2, v) == c)
		return _CornerAt(t2, u);
	return -1;
}

bool oCLmMesh::CanCollapse(int v, int u) const
{
	int t1, t2;
	GetTriangles(v, u, t1, t2);
	if (t1 < 0 || t2 < 0)
		return false;
	oCTVector<int> neighbours;
	GetNeighbours(v, neighbours);
	for (int n : neighbours)
	{
		GetTriangles(v, n, t1, t2);
		if (t1 < 0 || t2 < 0)
			return false; // v is on an open border
	}
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
		if (GetCornerForCollapse(t, v, u) < 0)
			return false; // across a seam of corners: the collapse would tear it
	return true;
}

void oCLmMesh::ComputeEdgeCostAtVertex(int v)
{
	oCLmVertex& vertex = m_oVertices[unsigned(v)];
	vertex.m_iCollapseTarget = -1;
	oCTVector<int> neighbours;
	GetNeighbours(v, neighbours);
	if (neighbours.IsEmpty())
		vertex.m_fCollapseCost = -0.01f;
	else
	{
		vertex.m_fCollapseCost = c_fNoCost;
		for (int u : neighbours)
		{
			if (m_oVertices[unsigned(u)].m_bRemoved || !CanCollapse(v, u))
				continue;
			float const cost = ComputeEdgeCollapseCost(v, u);
			if (cost < vertex.m_fCollapseCost)
			{
				vertex.m_fCollapseCost = cost;
				vertex.m_iCollapseTarget = u;
			}
		}
	}
	_Queue(m_oVertexQueue, m_oVertexStamps, m_oVertices.GetLength(), v, vertex.m_fCollapseCost, vertex.m_iCollapseTarget >= 0);
}

void oCLmMesh::ComputeAllEdgeCollapseCosts()
{
	m_oVertexQueue.Clear();
	for (unsigned v = 0; v < m_oVertices.GetLength(); ++v)
		if (!m_oVertices[v].m_bRemoved)
			ComputeEdgeCostAtVertex(int(v));
}

int oCLmMesh::MinimumCostEdge()
{
	// The heap top is the lowest cost, the lowest index on a tie.
	while (!m_oVertexQueue.IsEmpty())
	{
		QueueEntry const top = m_oVertexQueue[0];
		oCLmVertex const& v = m_oVertices[unsigned(top.m_iIndex)];
		if (top.m_uStamp == m_oVertexStamps[unsigned(top.m_iIndex)] && !v.m_bRemoved && v.m_iCollapseTarget >= 0)
			return top.m_iIndex;
		std::pop_heap(m_oVertexQueue.begin(), m_oVertexQueue.end(), _QueueLess);
		m_oVertexQueue.RemoveLast();
	}
	return -1;
}

void oCLmMesh::RemoveTriangleRefs(int t)
{
	for (unsigned v : m_oTriangles[unsigned(t)].m_auVertices)
	{
		oCTVector<int>& list = m_oVertices[v].m_oTriangles;
		unsigned i;
		while (list.Find(t, i))
			list.Remove(i);
	}
}

void oCLmMesh::UpdateNormalsAtVertex(int v)
{
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
		ComputeNormal(m_oTriangles[unsigned(t)]);
}

void oCLmMesh::UpdateEdgeCollapseCostsAt(int v)
{
	oCTVector<int> list;
	GetNeighbours(v, list);
	list.AddCopy(v);
	unsigned const ring = list.GetLength();
	for (unsigned i = 0; i < ring; ++i)
		GetNeighbours(list[i], list);
	oUnique(list);
	for (int w : list)
		ComputeEdgeCostAtVertex(w);
}

void oCLmMesh::EdgeCollapse(int v, int u)
{
	int t1, t2;
	GetTriangles(v, u, t1, t2);
	oCLmEdgeCollapse record;
	record.m_iRemoved0 = t1;
	record.m_iRemoved1 = t2;
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
	{
		if (t == t1 || t == t2)
			continue;
		int const k = GetVertexIdx(t, v);
		int const corner = GetCornerForCollapse(t, v, u);
		record.m_oTriangles.AddCopy(t);
		record.m_oOldCorners.AddCopy(int(m_oTriangles[unsigned(t)].m_auCorners[k]));
		record.m_oNewCorners.AddCopy(corner);
		m_oTriangles[unsigned(t)].m_auCorners[k] = unsigned(corner);
	}
	if (t1 >= 0)
	{
		RemoveTriangleRefs(t1);
		m_oTriangles[unsigned(t1)].m_bRemoved = true;
	}
	if (t2 >= 0)
	{
		RemoveTriangleRefs(t2);
		m_oTriangles[unsigned(t2)].m_bRemoved = true;
	}
	for (int t : m_oVertices[unsigned(v)].m_oTriangles)
	{
		m_oTriangles[unsigned(t)].m_auVertices[GetVertexIdx(t, v)] = unsigned(u);
		m_oVertices[unsigned(u)].m_oTriangles.AddCopy(t);
	}
	m_oVertices[unsigned(v)].m_bRemoved = true;
	UpdateNormalsAtVertex(u);
	UpdateEdgeCollapseCostsAt(u);
	m_oCollapses.InsertCopy(0, record);
}

void oCLmMesh::CollapseEdge()
{
	oCTVector<unsigned> saved;
	saved.Reserve(m_oTriangles.GetLength() * 3);
	for (oCLmTriangle const& t : m_oTriangles)
		for (unsigned v : t.m_auVertices)
			saved.AddCopy(v);
	ComputeAllEdgeCollapseCosts();
	for (int v = MinimumCostEdge(); v >= 0; v = MinimumCostEdge())
	{
		// A target is checked again before the collapse: a corner of −1
		// would leave a triangle pointing nowhere.
		int const u = m_oVertices[unsigned(v)].m_iCollapseTarget;
		if (CanCollapse(v, u))
			EdgeCollapse(v, u);
		else
			ComputeEdgeCostAtVertex(v);
	}
	// Every record is applied now; undo them, the last collapse first.
	m_iLodPosition = -1;
	while (Split())
	{
	}
	for (unsigned t = 0; t < m_oTriangles.GetLength(); ++t)
		for (unsigned i = 0; i < 3; ++i)
			m_oTriangles[t].m_auVertices[i] = saved[t * 3 + i];
	m_iLodPosition = int(m_oCollapses.GetLength()) - 1;
	if (m_iLodPosition < 0)
		m_iLodPosition = 0;
	ComputeNormals();
}

// Records are newest first, so the collapses were made from the back of the
// vector to the front. The position is the next record to re-apply; the
// records after it are applied. Full detail: the last record; everything
// applied: −1.
void oCLmMesh::_ApplyCollapse(oCLmEdgeCollapse const& r, bool undo)
{
	for (unsigned i = 0; i < r.m_oTriangles.GetLength(); ++i)
	{
		int const from = undo ? r.m_oNewCorners[i] : r.m_oOldCorners[i];
		int const to = undo ? r.m_oOldCorners[i] : r.m_oNewCorners[i];
		for (unsigned& c : m_oTriangles[unsigned(r.m_oTriangles[i])].m_auCorners)
			if (int(c) == from)
			{
				c = unsigned(to);
				break;
			}
	}
	for (int t : {r.m_iRemoved0, r.m_iRemoved1})
		if (t >= 0)
			m_oTriangles[unsigned(t)].m_bRemoved = !undo;
}

bool oCLmMesh::Collapse()
{
	if (m_iLodPosition < 0 || m_iLodPosition >= int(m_oCollapses.GetLength()))
		return false;
	_ApplyCollapse(m_oCollapses[unsigned(m_iLodPosition--)], false);
	return true;
}

bool oCLmMesh::Split()
{
	if (m_iLodPosition + 1 >= int(m_oCollapses.GetLength()))
		return false;
	_ApplyCollapse(m_oCollapses[unsigned(++m_iLodPosition)], true);
	return true;
}
