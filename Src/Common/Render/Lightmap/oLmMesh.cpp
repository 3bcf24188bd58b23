/*
 * Cuts a triangle mesh into charts that project onto an axis plane and samples them into lumel
 * maps for the baker. Vertices carry positions and adjacency, corners carry normals and lightmap
 * UVs, and triangles refer to both. Triangles are flood-filled into regions, each usable one
 * starts as its own chart, and a heap of costs merges neighbouring charts within a region. The
 * charts then get corners of their own, are packed into one map per sub-mesh and sampled there.
 * The stages hand over through m_iRegion, m_iChart and the corner indices.
 */
#include "Render/Lightmap/oLmMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmLumelMap.h"
#include "Render/Lightmap/oLmRayCast.h"
#include "Render/Lightmap/oLmRegion.h"

namespace
{
	// Scales perimeter² / (4π · area), a roundness measure that is 1 for a disc and grows as the
	// outline gets longer: a unit square gives 16 / 12.566 = 1.27.
	constexpr float c_fFourPi = 12.566371f;

	// Each component lies between 0 and 254/512. The three rand() calls advance the same sequence
	// the baker samples from, so building a mesh after srand changes a repeatable bake.
	oCColor RandomColor()
	{
		float const r = float(rand() % 255) / 512.f;
		float const g = float(rand() % 255) / 512.f;
		float const b = float(rand() % 255) / 512.f;
		return oCColor(r, g, b, 1.f);
	}

	// Lumels covering an extent. The extents are whole lumels by
	// construction; the slack keeps a rounding error in the division from
	// adding a lumel. Bounded so a huge chart cannot overflow an int (it
	// fits nowhere anyway).
	int LumelCount(float extent)
	{
		// An extent of 3.0004 lumels gives ceil(2.9994) = 3 instead of 4. The negated test below
		// also turns a NaN into 1.
		float const n = std::ceil(extent / oCLmMesh::c_fLumelSize - 0.001f);
		if (!(n >= 1.f))
			return 1;
		return n > 100000.f ? 100000 : int(n);
	}

	// The point of the 2D triangle nearest to p, as barycentric weights.
	void NearestWeights(oCBarycentricTriangle const& tri, oCVec2 const& p, float& l0, float& l1, float& l2)
	{
		tri.Compute(p, l0, l1, l2);
		if (l0 >= 0.f && l1 >= 0.f && l2 >= 0.f)
			return;
		// The point is outside, so the nearest point lies on an edge: p is projected on each edge,
		// t is clamped to its ends and the closest result wins. The weight of the vertex opposite
		// that edge stays 0. For the edge (0, 0)–(4, 0) and p = (5, -1), t = 1.25 clamps to 1,
		// which is the second end.
		float best = -1.f;
		for (unsigned e = 0; e < 3; ++e)
		{
			oCVec2 const& a = tri.m_av2Points[e];
			oCVec2 const& b = tri.m_av2Points[(e + 1) % 3];
			oCVec2 const ab = b - a;
			float const len2 = ab.m_fX * ab.m_fX + ab.m_fY * ab.m_fY;
			float t = len2 > 0.f ? ((p.m_fX - a.m_fX) * ab.m_fX + (p.m_fY - a.m_fY) * ab.m_fY) / len2 : 0.f;
			t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
			oCVec2 const q = a + ab * t;
			float const d = (q.m_fX - p.m_fX) * (q.m_fX - p.m_fX) + (q.m_fY - p.m_fY) * (q.m_fY - p.m_fY);
			if (best < 0.f || d < best)
			{
				best = d;
				float w[3] = {0.f, 0.f, 0.f};
				w[e] = 1.f - t;
				w[(e + 1) % 3] = t;
				l0 = w[0];
				l1 = w[1];
				l2 = w[2];
			}
		}
	}

}

// Keeps the first of equal values and the order of the rest. Every value is searched for in the
// kept list, so the time grows with the square of the length.
template <class T>
void oUnique(oCTVector<T>& list)
{
	oCTVector<T> kept;
	kept.Reserve(list.GetLength());
	for (T const& value : list)
		if (!kept.Find(value))
			kept.AddCopy(value);
	list = static_cast<oCTVector<T>&&>(kept);
}
// The template body lives in this source file, so each element type used elsewhere needs an
// instantiation here.
template void oUnique<int>(oCTVector<int>&);

bool oCLmMesh::_QueueLess(QueueEntry const& a, QueueEntry const& b)
{
	// A min-heap on (cost, index): the heap functions keep the largest on top.
	return a.m_fCost > b.m_fCost || (a.m_fCost == b.m_fCost && a.m_iIndex > b.m_iIndex);
}

// The baker's clusters hold a plain pointer to this map, so the sub-mesh has to outlive them.
oCLmSubMesh::~oCLmSubMesh()
{
	delete m_pLumelMap;
}

oCLmMesh::~oCLmMesh()
{
	for (oCLmSubMesh* s : m_oSubMeshes)
		delete s;
}

// Whatever m_iVertex the caller passes is replaced by a new vertex. Neighbours are found through
// shared vertices, so corners at equal positions stay unconnected here; triangles connect by using
// the same corner index.
void oCLmMesh::AddCorner(oCLmCorner const& corner)
{
	oCLmCorner& c = m_oCorners.AddCopy(corner);
	c.m_iVertex = int(m_oVertices.GetLength());
	m_oVertices.Add().m_v3Position = corner.m_v3Position;
}

// Bad indices are refused before anything changes. On success the triangle is also entered in the
// list of each of its vertices, which is what all adjacency queries walk.
bool oCLmMesh::AddTriangle(unsigned c0, unsigned c1, unsigned c2, oCLmMaterial const* material, int group)
{
	unsigned const n = m_oCorners.GetLength();
	if (c0 >= n || c1 >= n || c2 >= n)
		return false;
	int const index = int(m_oTriangles.GetLength());
	oCLmTriangle& t = m_oTriangles.Add();
	unsigned const corners[3] = {c0, c1, c2};
	for (unsigned i = 0; i < 3; ++i)
	{
		t.m_auCorners[i] = corners[i];
		t.m_auVertices[i] = unsigned(m_oCorners[corners[i]].m_iVertex);
		m_oVertices[t.m_auVertices[i]].m_oTriangles.AddCopy(index);
	}
	t.m_pMaterial = material;
	t.m_iGroup = group;
	ComputeNormal(t);
	return true;
}

// The winding sets the direction: edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1). A triangle without
// area keeps a zero normal, which IsUsable then rejects.
void oCLmMesh::ComputeNormal(oCLmTriangle& t) const
{
	oCVec3 const& p0 = m_oCorners[t.m_auCorners[0]].m_v3Position;
	oCVec3 const& p1 = m_oCorners[t.m_auCorners[1]].m_v3Position;
	oCVec3 const& p2 = m_oCorners[t.m_auCorners[2]].m_v3Position;
	t.m_v3Normal = oLmNormalize((p1 - p0).Cross(p2 - p0));
}

void oCLmMesh::ComputeNormals()
{
	for (oCLmTriangle& t : m_oTriangles)
		ComputeNormal(t);
}

// A normalised normal has square norm 1 and a degenerate one stays near 0, so 0.5 separates the
// two without depending on rounding.
bool oCLmMesh::IsUsable(int t) const
{
	oCLmTriangle const& tri = m_oTriangles[unsigned(t)];
	return !tri.m_bRemoved && oLmIsFinite(tri.m_v3Normal) && tri.m_v3Normal.GetSquareNorm() > 0.5f;
}

// The order matters: merging compares the regions from FloodFill, and MergeCharts ends by giving
// each chart its own corners, which CreateMesh needs before it writes lightmap UVs into them.
void oCLmMesh::Build()
{
	FloodFill();
	ComputeCharts();
	MergeCharts();
	CreateMesh();
}

// Queries ------------------------------------------------------------------

void oCLmMesh::GetTriangles(int va, int vb, int& t1, int& t2) const
{
	// The triangles of an edge are those listed by both of its vertices. A border edge leaves t2
	// at -1; where more than two triangles share the edge, the first two in va's list are taken
	// and the rest ignored.
	t1 = t2 = -1;
	oCTVector<int> const& other = m_oVertices[unsigned(vb)].m_oTriangles;
	for (int t : m_oVertices[unsigned(va)].m_oTriangles)
		if (other.Find(t))
		{
			if (t1 < 0)
				t1 = t;
			else if (t2 < 0)
				t2 = t;
			else
				return;
		}
}

// Returns -1 for a border edge, for an edge with the chart on both sides, and when neither
// triangle belongs to the chart. A neighbour without a chart also gives -1, because its m_iChart
// is negative. inside and outside are filled only when the edge has two triangles and one of them
// is in the chart.
int oCLmMesh::GetOppositeChart(int chart, int va, int vb, int& inside, int& outside) const
{
	int t1, t2;
	GetTriangles(va, vb, t1, t2);
	inside = outside = -1;
	if (t1 < 0 || t2 < 0)
		return -1;
	if (m_oTriangles[unsigned(t1)].m_iChart == chart)
	{
		inside = t1;
		outside = t2;
	}
	else if (m_oTriangles[unsigned(t2)].m_iChart == chart)
	{
		inside = t2;
		outside = t1;
	}
	else
		return -1;
	int const other = m_oTriangles[unsigned(outside)].m_iChart;
	return other != chart ? other : -1;
}

// Half the length of the cross product of two edges: perpendicular edges of 3 and 4 give 6.
float oCLmMesh::GetTriangleArea(int t) const
{
	oCLmTriangle const& tri = m_oTriangles[unsigned(t)];
	oCVec3 const& p0 = VertexPosition(int(tri.m_auVertices[0]));
	oCVec3 const& p1 = VertexPosition(int(tri.m_auVertices[1]));
	oCVec3 const& p2 = VertexPosition(int(tri.m_auVertices[2]));
	return 0.5f * (p0 - p2).Cross(p1 - p2).GetNorm();
}

float oCLmMesh::_EdgeLength(oCLmChartEdge const& e) const
{
	return (VertexPosition(e.m_iB) - VertexPosition(e.m_iA)).GetNorm();
}

float oCLmMesh::GetChartArea(int chart) const
{
	float a = 0.f;
	for (int t : m_oCharts[unsigned(chart)].m_oTriangles)
		a += GetTriangleArea(t);
	return a;
}

float oCLmMesh::GetChartPerimeter(int chart) const
{
	float p = 0.f;
	for (oCLmChartEdge const& e : m_oCharts[unsigned(chart)].m_oEdges)
		p += _EdgeLength(e);
	return p;
}

// The direction of the edge is ignored, since the two triangles beside an edge normally run along
// it in opposite directions.
int oCLmMesh::GetIndexEdgeInChart(int chart, int va, int vb) const
{
	oCTVector<oCLmChartEdge> const& edges = m_oCharts[unsigned(chart)].m_oEdges;
	for (unsigned i = 0; i < edges.GetLength(); ++i)
		if ((edges[i].m_iA == va && edges[i].m_iB == vb) || (edges[i].m_iA == vb && edges[i].m_iB == va))
			return int(i);
	return -1;
}

// Gives -1 at a border, and also when t is not one of the two triangles GetTriangles reports for
// the edge.
int oCLmMesh::GetOppositeTriangle(int t, int va, int vb) const
{
	int t1, t2;
	GetTriangles(va, vb, t1, t2);
	if (t1 == t)
		return t2;
	return t2 == t ? t1 : -1;
}

int oCLmMesh::GetOppositeVertex(int t, int va, int vb) const
{
	for (unsigned v : m_oTriangles[unsigned(t)].m_auVertices)
		if (int(v) != va && int(v) != vb)
			return int(v);
	return -1;
}

int oCLmMesh::GetVertexIdx(int t, int v) const
{
	for (int i = 0; i < 3; ++i)
		if (int(m_oTriangles[unsigned(t)].m_auVertices[i]) == v)
			return i;
	return -1;
}

// Translates a vertex into the corner this triangle uses there. One vertex can have several
// corners, with different normals or lightmap UVs, so the triangle has to be named.
int oCLmMesh::_CornerAt(int t, int v) const
{
	int const i = GetVertexIdx(t, v);
	return i < 0 ? -1 : int(m_oTriangles[unsigned(t)].m_auCorners[i]);
}

// Appends without clearing the list, and a neighbour that shares two edges with t is entered
// twice.
void oCLmMesh::GetAdjacentTriangles(int t, oCTVector<int>& list) const
{
	unsigned const* v = m_oTriangles[unsigned(t)].m_auVertices;
	for (unsigned e = 0; e < 3; ++e)
	{
		int const o = GetOppositeTriangle(t, int(v[e]), int(v[(e + 1) % 3]));
		if (o >= 0)
			list.AddCopy(o);
	}
}

// Regions and charts -------------------------------------------------------

void oCLmMesh::FloodFill()
{
	// A region is a connected set of usable triangles with the same signed axis, material and
	// group. visited only picks the starting triangles, while popped stops the fill from circling
	// inside one region. A triangle may be on the stack twice, which merely repeats the same
	// assignments. An unusable start uses up a region number and a colour.
	unsigned const n = m_oTriangles.GetLength();
	oCTVector<bool> visited;
	oCTVector<int> popped; // the region in which the triangle was last popped
	visited.SetLength(n);
	popped.SetLength(n);
	for (unsigned i = 0; i < n; ++i)
	{
		visited[i] = false;
		popped[i] = -1;
	}
	oCTVector<int> stack;
	int region = 0;
	for (unsigned start = 0; start < n; ++start)
	{
		if (visited[start])
			continue;
		int const r = region++;
		oCColor const colour = RandomColor();
		stack.Clear();
		stack.AddCopy(int(start));
		while (!stack.IsEmpty())
		{
			int const t = stack.GetLast();
			stack.RemoveLast();
			visited[unsigned(t)] = true;
			popped[unsigned(t)] = r;
			if (!IsUsable(t))
				continue;
			oCLmTriangle& tri = m_oTriangles[unsigned(t)];
			tri.m_iRegion = r;
			tri.m_oColor = colour;
			// The sign counts: normals (0, 1, 0) and (0, -1, 0) give 2 and -2, so the two sides of
			// a thin plate land in different regions.
			int const axe = oGetAxe(tri.m_v3Normal);
			for (unsigned e = 0; e < 3; ++e)
			{
				int const o = GetOppositeTriangle(t, int(tri.m_auVertices[e]), int(tri.m_auVertices[(e + 1) % 3]));
				if (o < 0 || popped[unsigned(o)] == r || !IsUsable(o))
					continue;
				oCLmTriangle const& other = m_oTriangles[unsigned(o)];
				if (oGetAxe(other.m_v3Normal) == axe && other.m_pMaterial == tri.m_pMaterial && other.m_iGroup == tri.m_iGroup)
					stack.AddCopy(o);
			}
		}
	}
}

// Area and perimeter are stored here and later updated by sums and differences on each merge
// instead of being measured again. With a single triangle, the mean and both extreme normals are
// the same vector.
void oCLmMesh::_NewChart(int t)
{
	oCLmTriangle& tri = m_oTriangles[unsigned(t)];
	// Taken before Add, so the length is the index the new chart is about to get.
	tri.m_iChart = int(m_oCharts.GetLength());
	oCLmChart& c = m_oCharts.Add();
	c.m_oColor = RandomColor();
	c.m_oTriangles.AddCopy(t);
	for (unsigned e = 0; e < 3; ++e)
		c.m_oEdges.AddCopy(oCLmChartEdge{int(tri.m_auVertices[e]), int(tri.m_auVertices[(e + 1) % 3])});
	c.m_fArea = GetTriangleArea(t);
	c.m_fPerimeter = 0.f;
	for (oCLmChartEdge const& e : c.m_oEdges)
		c.m_fPerimeter += _EdgeLength(e);
	c.m_iRegion = tri.m_iRegion;
	c.m_v3MeanNormal = c.m_v3LeastAligned = c.m_v3MostAligned = tri.m_v3Normal;
	c.m_iAxe = oGetAxe(tri.m_v3Normal);
	tri.m_oColor = c.m_oColor;
}

void oCLmMesh::ComputeCharts()
{
	m_oCharts.Clear();
	for (unsigned t = 0; t < m_oTriangles.GetLength(); ++t)
		if (IsUsable(int(t)))
			_NewChart(int(t));
	// Has to wait until every chart exists, because a cost looks up neighbours through the
	// m_iChart of their triangles.
	ComputeChartsCosts();
}

// Appends to list and skips what is already in it, so two calls with the same list give the union
// of both neighbourhoods; MergeCharts relies on this. Since only these neighbours are offered for
// merging, a chart stays within its region.
void oCLmMesh::GetAdjacentCharts(int chart, oCTVector<int>& list) const
{
	oCLmChart const& c = m_oCharts[unsigned(chart)];
	oCTVector<int> elsewhere; // neighbours seen across a triangle of another region
	for (oCLmChartEdge const& e : c.m_oEdges)
	{
		int inside, outside;
		int const other = GetOppositeChart(chart, e.m_iA, e.m_iB, inside, outside);
		if (other < 0)
			continue;
		if (m_oTriangles[unsigned(outside)].m_iRegion == c.m_iRegion)
		{
			if (!list.Find(other) && !elsewhere.Find(other))
				list.AddCopy(other);
		}
		else
			elsewhere.AddCopy(other);
	}
}

// Computes the size of the merged chart without building it. A shared edge is counted in both
// perimeters and so is subtracted once from each side: two unit squares side by side give 4 + 4 -
// 1 - 1 = 6 and area 2.
void oCLmMesh::_MergeChart2(int a, int b, float& area, float& perimeter) const
{
	oCLmChart const& ca = m_oCharts[unsigned(a)];
	oCLmChart const& cb = m_oCharts[unsigned(b)];
	area = ca.m_fArea + cb.m_fArea;
	perimeter = ca.m_fPerimeter + cb.m_fPerimeter;
	int inside, outside;
	for (oCLmChartEdge const& e : ca.m_oEdges)
		if (GetOppositeChart(a, e.m_iA, e.m_iB, inside, outside) == b)
			perimeter -= _EdgeLength(e);
	for (oCLmChartEdge const& e : cb.m_oEdges)
		if (GetOppositeChart(b, e.m_iA, e.m_iB, inside, outside) == a)
			perimeter -= _EdgeLength(e);
}

float oCLmMesh::GetMergeChartCost(int a, int b) const
{
	if (!CanMergeChart(a, b))
		return c_fNoCost;
	float area, perimeter;
	_MergeChart2(a, b, area, perimeter);
	// The negated test also stops a NaN, and a zero area never reaches the divisions below.
	if (area > c_fMaxChartArea || !(area > 0.f))
		return c_fNoCost;
	oCLmChart const& ca = m_oCharts[unsigned(a)];
	oCLmChart const& cb = m_oCharts[unsigned(b)];
	float const c = perimeter * perimeter / (c_fFourPi * area);
	float const cA = ca.m_fPerimeter * ca.m_fPerimeter / (c_fFourPi * ca.m_fArea);
	float const cB = cb.m_fPerimeter * cb.m_fPerimeter / (c_fFourPi * cb.m_fArea);
	// Zero for parallel mean normals. At 60° it is 0.5, which adds 2 · 0.25 = 0.5 to the cost of a
	// merged area of 2, so bending weighs more in large charts.
	float const s = 1.f - ca.m_v3MeanNormal.Dot(cb.m_v3MeanNormal);
	float const cost = area * s * s + (c - std::max(cA, cB)) / c;
	// Slivers too thin for their area to register give no usable measure.
	return std::isfinite(cost) ? cost : c_fNoCost;
}

// Entries in the middle of the heap are never searched for or removed; outdated ones stay until
// they reach the top and fail the stamp comparison. With queued false only the stamp moves, which
// withdraws the index.
void oCLmMesh::_Queue(oCTVector<QueueEntry>& queue, oCTVector<unsigned>& stamps, unsigned count, int index, float cost, bool queued)
{
	if (stamps.GetLength() < count)
		stamps.SetLength(count);
	// A new stamp makes every earlier entry of the index stale.
	unsigned const stamp = ++stamps[unsigned(index)];
	if (!queued)
		return;
	queue.AddCopy(QueueEntry{cost, index, stamp});
	std::push_heap(queue.begin(), queue.end(), _QueueLess);
}

// Picks the cheapest neighbour; on a tie the first one found stays. An empty chart, or one where
// no merge is allowed, ends with partner -1 and leaves the queue.
void oCLmMesh::ComputeChartCost(int chart)
{
	oCLmChart& c = m_oCharts[unsigned(chart)];
	c.m_fCost = c_fNoCost;
	c.m_iPartner = -1;
	if (!c.m_oTriangles.IsEmpty())
	{
		oCTVector<int> neighbours;
		GetAdjacentCharts(chart, neighbours);
		for (int n : neighbours)
		{
			float const cost = GetMergeChartCost(chart, n);
			if (cost < c.m_fCost)
			{
				c.m_fCost = cost;
				c.m_iPartner = n;
			}
		}
	}
	_Queue(m_oChartQueue, m_oChartStamps, m_oCharts.GetLength(), chart, c.m_fCost, c.m_iPartner >= 0);
}

void oCLmMesh::ComputeChartsCosts()
{
	m_oChartQueue.Clear();
	m_oChartStamps.SetLength(m_oCharts.GetLength());
	for (unsigned i = 0; i < m_oCharts.GetLength(); ++i)
		ComputeChartCost(int(i));
}

// The entry returned is left on the heap. It goes stale once the merge computes that chart's cost
// again, so a caller that does not merge gets the same chart next time.
int oCLmMesh::GetBestChartToMerge()
{
	// The heap top is the lowest cost, the lowest index on a tie: the chart
	// a scan with "strictly lower replaces" would pick.
	while (!m_oChartQueue.IsEmpty())
	{
		QueueEntry const top = m_oChartQueue[0];
		oCLmChart const& c = m_oCharts[unsigned(top.m_iIndex)];
		if (top.m_uStamp == m_oChartStamps[unsigned(top.m_iIndex)] && c.m_iPartner >= 0)
			return top.m_iIndex;
		std::pop_heap(m_oChartQueue.begin(), m_oChartQueue.end(), _QueueLess);
		m_oChartQueue.RemoveLast();
	}
	ComputeChartsCosts();
	return -1;
}

void oCLmMesh::_ComputeNormalsMerge(int a, int b, oCLmChart& out) const
{
	oCLmChart const& ca = m_oCharts[unsigned(a)];
	oCLmChart const& cb = m_oCharts[unsigned(b)];
	// Weighted by area: area 3 facing x and area 1 facing y give (3, 1, 0) / √10, about (0.95,
	// 0.32, 0).
	out.m_v3MeanNormal = oLmNormalize(ca.m_v3MeanNormal * ca.m_fArea + cb.m_v3MeanNormal * cb.m_fArea);
	// Only the extremes each chart had kept are compared against the new mean, not every triangle
	// normal, so the result is an estimate that costs the same for any chart size.
	oCVec3 const candidates[4] = {ca.m_v3LeastAligned, ca.m_v3MostAligned, cb.m_v3LeastAligned, cb.m_v3MostAligned};
	float least = 0.f, most = 0.f;
	for (unsigned i = 0; i < 4; ++i)
	{
		float const d = candidates[i].Dot(out.m_v3MeanNormal);
		if (i == 0 || d < least)
		{
			least = d;
			out.m_v3LeastAligned = candidates[i];
		}
		if (i == 0 || d > most)
		{
			most = d;
			out.m_v3MostAligned = candidates[i];
		}
	}
}

void oCLmMesh::_MergeChart(int a, int b, oCLmChart& out) const
{
	oCLmChart const& ca = m_oCharts[unsigned(a)];
	oCLmChart const& cb = m_oCharts[unsigned(b)];
	// Region, axis and colour carry over from a; what depends on both charts is updated below.
	out = ca;
	out.m_fArea += cb.m_fArea;
	out.m_fPerimeter += cb.m_fPerimeter;
	for (int t : cb.m_oTriangles)
		out.m_oTriangles.AddCopy(t);
	// Rebuilt from both charts without the edges between them, so that m_oEdges holds the outline
	// of the merged chart and the perimeter stays in step with it.
	out.m_oEdges.Clear();
	int inside, outside;
	for (oCLmChartEdge const& e : ca.m_oEdges)
		if (GetOppositeChart(a, e.m_iA, e.m_iB, inside, outside) != b)
			out.m_oEdges.AddCopy(e);
		else
			out.m_fPerimeter -= _EdgeLength(e);
	for (oCLmChartEdge const& e : cb.m_oEdges)
		if (GetOppositeChart(b, e.m_iA, e.m_iB, inside, outside) != a)
			out.m_oEdges.AddCopy(e);
		else
			out.m_fPerimeter -= _EdgeLength(e);
	// From the two charts as they were: the merged chart's area already
	// holds both.
	_ComputeNormalsMerge(a, b, out);
}

// No cost is too high as long as it is below c_fNoCost: merging ends when no chart has a permitted
// partner left. What holds it back is CanMergeChart, the largest chart area and the region
// borders.
void oCLmMesh::MergeCharts()
{
	if (m_oChartStamps.GetLength() != m_oCharts.GetLength())
		ComputeChartsCosts();
	oCTVector<int> gathered;
	for (int i = GetBestChartToMerge(); i >= 0; i = GetBestChartToMerge())
	{
		int const j = m_oCharts[unsigned(i)].m_iPartner;
		gathered.Clear();
		// Collected while both charts still have their edges. The lists also contain i and j
		// themselves, each as a neighbour of the other, so the loop below refreshes the merged
		// chart and withdraws the emptied one.
		GetAdjacentCharts(i, gathered);
		GetAdjacentCharts(j, gathered);
		// Built aside because _MergeChart still reads chart i while filling the result.
		oCLmChart merged;
		_MergeChart(i, j, merged);
		m_oCharts[unsigned(i)] = static_cast<oCLmChart&&>(merged);
		oCLmChart& ci = m_oCharts[unsigned(i)];
		for (int t : ci.m_oTriangles)
		{
			// The triangles must carry their new chart before any cost is computed again, since
			// edges are classified by m_iChart.
			m_oTriangles[unsigned(t)].m_iChart = i;
			m_oTriangles[unsigned(t)].m_oColor = ci.m_oColor;
		}
		// The slot stays in place, empty, so the chart indices held by triangles, stamps and queue
		// entries remain valid. Later steps skip charts without triangles.
		m_oCharts[unsigned(j)].m_oTriangles.Clear();
		m_oCharts[unsigned(j)].m_oEdges.Clear();
		for (int c : gathered)
			ComputeChartCost(c);
	}
	ComputeChartsCorners();
	ComputeAllEdgeCollapseCosts();
}

// Gives every chart private copies of its corners. A corner has room for one lightmap UV, so one
// shared by two charts would be overwritten by the second. A corner used by three triangles, two
// in chart 0 and one in chart 5, becomes two corners. owner stores the chart number, so it needs
// no reset between charts.
void oCLmMesh::ComputeChartsCorners()
{
	oCTVector<oCLmCorner> corners;
	corners.Reserve(m_oCorners.GetLength());
	// Per old corner: the chart that last copied it and the copy.
	oCTVector<int> owner, copy;
	owner.SetLength(m_oCorners.GetLength());
	copy.SetLength(m_oCorners.GetLength());
	for (unsigned i = 0; i < owner.GetLength(); ++i)
		owner[i] = -1;
	oCTVector<int> vertices;
	for (unsigned ci = 0; ci < m_oCharts.GetLength(); ++ci)
	{
		oCLmChart const& chart = m_oCharts[ci];
		if (chart.m_oTriangles.IsEmpty())
			continue;
		vertices.Clear();
		for (int t : chart.m_oTriangles)
			for (unsigned v : m_oTriangles[unsigned(t)].m_auVertices)
				if (!vertices.Find(int(v)))
					vertices.AddCopy(int(v));
		for (int v : vertices)
			for (int t : m_oVertices[unsigned(v)].m_oTriangles)
			{
				oCLmTriangle& tri = m_oTriangles[unsigned(t)];
				int const k = GetVertexIdx(t, v);
				if (tri.m_iChart != int(ci) || k < 0)
					continue;
				// Each corner slot of a charted triangle is visited once, so it still holds an
				// index into the old array here.
				unsigned const old = tri.m_auCorners[k];
				if (owner[old] != int(ci))
				{
					owner[old] = int(ci);
					copy[old] = int(corners.GetLength());
					corners.AddCopy(m_oCorners[old]);
				}
				tri.m_auCorners[k] = unsigned(copy[old]);
			}
	}
	// Triangles in no chart (removed, or without area) keep corners of
	// their own so every corner index stays valid.
	for (unsigned t = 0; t < m_oTriangles.GetLength(); ++t)
	{
		oCLmTriangle& tri = m_oTriangles[t];
		if (tri.m_iChart >= 0 && !m_oCharts[unsigned(tri.m_iChart)].m_oTriangles.IsEmpty())
			continue;
		for (unsigned& c : tri.m_auCorners)
		{
			unsigned const old = c;
			c = corners.GetLength();
			corners.AddCopy(m_oCorners[old]);
		}
	}
	m_oCorners = static_cast<oCTVector<oCLmCorner>&&>(corners);
}

// Sub-meshes and lumel maps ------------------------------------------------

void oCLmMesh::CreateMesh()
{
	// Rebuilds the sub-mesh list that the loop then fills with lumel maps.
	ComputeLODS();
	for (oCLmSubMesh* s : m_oSubMeshes)
		if (!s->m_oTriangles.IsEmpty())
			ComputeLumelMap(*s);
}

// Makes one sub-mesh per group. The old ones are deleted along with their lumel maps, so pointers
// to those maps must not be used after a rebuild. The sub-mesh takes the material of its first
// triangle, while each triangle entry keeps its own. The corner indices copied are those
// ComputeChartsCorners assigned.
void oCLmMesh::ComputeLODS()
{
	for (oCLmSubMesh* s : m_oSubMeshes)
		delete s;
	m_oSubMeshes.Clear();
	m_iLodCount = 1;
	for (unsigned t = 0; t < m_oTriangles.GetLength(); ++t)
	{
		oCLmTriangle const& tri = m_oTriangles[t];
		if (!IsUsable(int(t)) || tri.m_iChart < 0)
			continue;
		oCLmSubMesh* sub = nullptr;
		for (unsigned i = m_oSubMeshes.GetLength(); i-- > 0;)
			if (m_oSubMeshes[i]->m_iGroup == tri.m_iGroup)
			{
				sub = m_oSubMeshes[i];
				break;
			}
		if (!sub)
		{
			sub = new oCLmSubMesh;
			sub->m_pMaterial = tri.m_pMaterial;
			sub->m_iGroup = tri.m_iGroup;
			sub->m_oLods.Add();
			m_oSubMeshes.AddCopy(sub);
		}
		if (!sub->m_oCharts.Find(tri.m_iChart))
			sub->m_oCharts.AddCopy(tri.m_iChart);
		sub->m_oTriangles.AddCopy(int(t));
		oCLmTriangleInfo& info = sub->m_oLods[0].Add();
		for (unsigned i = 0; i < 3; ++i)
			info.m_auCorners[i] = tri.m_auCorners[i];
		info.m_pMaterial = tri.m_pMaterial;
		info.m_iGroup = tri.m_iGroup;
	}
}

// Rounds the projected extent outwards to whole lumels and adds two on each side. In lumel units,
// 0.3 to 2.6 becomes 0 to 3 and then -2 to 5, seven lumels. Dilate grows by one lumel, so the
// margin leaves neighbouring charts apart. The chart must have triangles, otherwise the starting
// limits would remain.
void oCLmMesh::_ComputeMinMax(oCLmChart& chart) const
{
	unsigned const a = oGetAxeIndex(chart.m_iAxe);
	int const iu = int((a + 1) % 3), iv = int((a + 2) % 3);
	float minU = c_fNoCost, minV = c_fNoCost, maxU = -c_fNoCost, maxV = -c_fNoCost;
	for (int t : chart.m_oTriangles)
		for (unsigned v : m_oTriangles[unsigned(t)].m_auVertices)
		{
			oCVec3 const& p = VertexPosition(int(v));
			minU = std::min(minU, p[iu]);
			maxU = std::max(maxU, p[iu]);
			minV = std::min(minV, p[iv]);
			maxV = std::max(maxV, p[iv]);
		}
	float const s = c_fLumelSize;
	minU = std::floor(minU / s) * s;
	minV = std::floor(minV / s) * s;
	maxU = std::ceil(maxU / s) * s;
	maxV = std::ceil(maxV / s) * s;
	// A chart with no extent along this axis, lying exactly on a grid line, still gets one lumel.
	if (maxU == minU)
		maxU = minU + s;
	if (maxV == minV)
		maxV = minV + s;
	chart.m_afBounds[0] = minU - 2.f * s;
	chart.m_afBounds[1] = minV - 2.f * s;
	chart.m_afBounds[2] = maxU + 2.f * s;
	chart.m_afBounds[3] = maxV + 2.f * s;
}

// Packing, UVs and sampling all take the size from here, so they agree on it.
void oCLmMesh::_ChartLumels(oCLmChart const& chart, int& w, int& h) const
{
	w = LumelCount(chart.m_afBounds[2] - chart.m_afBounds[0]);
	h = LumelCount(chart.m_afBounds[3] - chart.m_afBounds[1]);
}

// Packs the non-empty charts, largest area first, into the smallest square tried that holds them
// all. If even the last size fails, m_pLumelMap stays null, and the baker adds no instance for a
// null map.
void oCLmMesh::ComputeLumelMap(oCLmSubMesh& subMesh)
{
	delete subMesh.m_pLumelMap;
	subMesh.m_pLumelMap = nullptr;
	oCTVector<int> charts;
	for (int c : subMesh.m_oCharts)
		if (!m_oCharts[unsigned(c)].m_oTriangles.IsEmpty())
			charts.AddCopy(c);
	if (charts.IsEmpty())
		return;
	// The comparison carries its mesh, so meshes may build side by side.
	std::stable_sort(charts.begin(), charts.end(),
		[this](int a, int b) { return m_oCharts[unsigned(a)].m_fArea > m_oCharts[unsigned(b)].m_fArea; });
	for (int c : charts)
		_ComputeMinMax(m_oCharts[unsigned(c)]);

	oCLmRegion2i region;
	int right = 0, bottom = 0;
	bool placed = false;
	// Tries sides 4, 54, 104 and so on. A failed attempt leaves nothing behind, because the region
	// is reset and the chart positions are written again.
	for (int side = 4; side <= c_iMaxLumelMapSide && !placed; side += 50)
	{
		region.SetBounds(oCIntRect(0, 0, side, side));
		right = bottom = 0;
		placed = true;
		for (int c : charts)
		{
			oCLmChart& chart = m_oCharts[unsigned(c)];
			int w, h;
			_ChartLumels(chart, w, h);
			oCInt2 at;
			if (!region.FindPlace(w, h, at))
			{
				placed = false;
				break;
			}
			chart.m_aiLumelPosition[0] = at.m_iX;
			chart.m_aiLumelPosition[1] = at.m_iY;
			region.ExcludeRect(oCIntRect(at, oCInt2(w, h)));
			right = std::max(right, at.m_iX + w);
			bottom = std::max(bottom, at.m_iY + h);
		}
	}
	if (!placed)
		return;
	subMesh.m_pLumelMap = new oCLmLumelMap;
	// Cut to the space actually used, so the map can be smaller than the square and need not be
	// square itself.
	subMesh.m_pLumelMap->Create(right, bottom);
	for (int c : charts)
	{
		oCLmChart const& chart = m_oCharts[unsigned(c)];
		_ComputeLightmapUv(chart);
		_ComputeLightmap(chart, *subMesh.m_pLumelMap);
	}
}

// UVs are in units of 1/1024 whatever the size of the map. A vertex two lumels inside the bounds
// of a chart placed at x = 10 gets (2 + 0.5 + 10) / 1024 = 0.0122. The half lumel matches
// _ComputeLightmap, where lumel x samples the surface at exactly x steps from the bound.
void oCLmMesh::_ComputeLightmapUv(oCLmChart const& chart)
{
	unsigned const a = oGetAxeIndex(chart.m_iAxe);
	int const iu = int((a + 1) % 3), iv = int((a + 2) % 3);
	float const su = chart.m_afBounds[2] - chart.m_afBounds[0];
	float const sv = chart.m_afBounds[3] - chart.m_afBounds[1];
	int w, h;
	_ChartLumels(chart, w, h);
	float const ox = float(chart.m_aiLumelPosition[0]), oy = float(chart.m_aiLumelPosition[1]);
	for (int t : chart.m_oTriangles)
		for (unsigned i = 0; i < 3; ++i)
		{
			oCLmTriangle const& tri = m_oTriangles[unsigned(t)];
			oCVec3 const& p = VertexPosition(int(tri.m_auVertices[i]));
			oCLmCorner& corner = m_oCorners[tri.m_auCorners[i]];
			corner.m_v2LightmapUv.m_fX = ((p[iu] - chart.m_afBounds[0]) / su * float(w) + 0.5f + ox) / 1024.f;
			corner.m_v2LightmapUv.m_fY = ((p[iv] - chart.m_afBounds[1]) / sv * float(h) + 0.5f + oy) / 1024.f;
		}
}

// Each lumel takes its sample from the nearest triangle that its square touches. Triangles are
// projected on the same axis for the whole chart, the one its bounds were computed with.
void oCLmMesh::_ComputeLightmap(oCLmChart const& chart, oCLmLumelMap& map) const
{
	unsigned const a = oGetAxeIndex(chart.m_iAxe);
	float const su = chart.m_afBounds[2] - chart.m_afBounds[0];
	float const sv = chart.m_afBounds[3] - chart.m_afBounds[1];
	int w, h;
	_ChartLumels(chart, w, h);
	float const du = su / float(w), dv = sv / float(h);
	int const ox = chart.m_aiLumelPosition[0], oy = chart.m_aiLumelPosition[1];

	// The chart's triangles projected once.
	struct Projected
	{
		int m_iTriangle;
		oCBarycentricTriangle m_oTri;
		oCVec3 m_av3Points[3];
		oCVec3 m_av3Normals[3];
	};
	oCTVector<Projected> tris;
	tris.Reserve(chart.m_oTriangles.GetLength());
	for (int t : chart.m_oTriangles)
	{
		oCLmTriangle const& tri = m_oTriangles[unsigned(t)];
		Projected& p = tris.Add();
		p.m_iTriangle = t;
		for (unsigned i = 0; i < 3; ++i)
		{
			p.m_av3Points[i] = VertexPosition(int(tri.m_auVertices[i]));
			p.m_av3Normals[i] = m_oCorners[tri.m_auCorners[i]].m_v3Normal;
		}
		p.m_oTri.Set(p.m_av3Points, a);
	}

	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			oCVec2 const centre(chart.m_afBounds[0] + float(x) * du, chart.m_afBounds[1] + float(y) * dv);
			oCBox2 const square{oCVec2(centre.m_fX - du * 0.5f, centre.m_fY - dv * 0.5f),
				oCVec2(centre.m_fX + du * 0.5f, centre.m_fY + dv * 0.5f)};
			oCLmLumel& lumel = map.At(ox + x, oy + y);
			float best = 10000.f;
			for (Projected const& p : tris)
			{
				oCVec2 const* q = p.m_oTri.m_av2Points;
				// Tests the whole square and not just its centre, so thin triangles and chart
				// borders that miss every centre still get lumels.
				if (!square.TriangleIntersects(q[0], q[1], q[2]))
					continue;
				// Weights clamped to the triangle, so the nearest triangle
				// wins and a border lumel samples the chart's own surface.
				float l0, l1, l2;
				NearestWeights(p.m_oTri, centre, l0, l1, l2);
				oCVec2 const at = q[0] * l0 + q[1] * l1 + q[2] * l2;
				float const d = (at - centre).GetNorm();
				// On equal distance the earlier triangle stays, and a NaN distance is rejected.
				if (!(d < best))
					continue;
				best = d;
				// The weights found in 2D are applied to the 3D corners, which restores the depth
				// lost by the projection.
				lumel.m_v3Position = p.m_av3Points[0] * l0 + p.m_av3Points[1] * l1 + p.m_av3Points[2] * l2;
				oCVec3 n = oLmNormalize(p.m_av3Normals[0] * l0 + p.m_av3Normals[1] * l1 + p.m_av3Normals[2] * l2);
				// Corner normals that are not finite or cancel out: the
				// triangle's own.
				if (!oLmIsFinite(n) || n.GetSquareNorm() < 0.5f)
					n = m_oTriangles[unsigned(p.m_iTriangle)].m_v3Normal;
				lumel.m_v3Normal = n;
				lumel.m_bValid = true;
				lumel.m_oColor = chart.m_oColor;
				lumel.m_iTriangle = p.m_iTriangle;
			}
		}
	// Runs after all triangles, so copies only go to lumels that no triangle touched, and it stays
	// within this chart's rectangle.
	map.Dilate(ox, oy, w, h);
}

// Appends the usable triangles in the space of matrix. Skipped ones leave no gap, so a position in
// out can differ from the mesh's triangle index.
void oCLmMesh::AddTriangleObjects(oCMatrix4 const& matrix, oCTVector<oCLmTriangleObject>& out) const
{
	oCMatrix4 normals;
	// Normals need the inverse transpose to stay perpendicular under uneven scaling. Stretching x
	// by 2 turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
	// whose dot product is still 0. The length changes, hence the normalise below.
	normals.InvertTranspose3x3(matrix);
	for (unsigned t = 0; t < m_oTriangles.GetLength(); ++t)
	{
		if (!IsUsable(int(t)))
			continue;
		oCLmTriangle const& tri = m_oTriangles[t];
		oCVec3 p[3], n[3];
		for (unsigned i = 0; i < 3; ++i)
		{
			p[i] = matrix.TransformPoint(VertexPosition(int(tri.m_auVertices[i])));
			n[i] = oLmNormalize(normals.TransformVector(m_oCorners[tri.m_auCorners[i]].m_v3Normal));
		}
		out.Add().Set(p[0], p[1], p[2], n[0], n[1], n[2]);
	}
}
