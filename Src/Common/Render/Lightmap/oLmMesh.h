#pragma once
// oCLmMesh prepares one mesh for lightmap baking: it cuts the surface into
// charts (connected triangles facing the same signed major axis, with one
// material and group), packs each sub-mesh's charts into a lumel map, writes
// every corner's lightmap UV and rasterises the charts into lumels (world
// position, normal, triangle) for the baker. It can also record a
// simplification by edge collapse and step its detail down and up again.
//
//     oCLmMesh mesh;
//     for (oCLmCorner const& c : corners) mesh.AddCorner(c);   // never welded
//     mesh.AddTriangle(0, 1, 2, material);                      // shared corners join triangles
//     mesh.Build();
//     oCLmLumelMap const* map = mesh.GetSubMeshes()[0]->m_pLumelMap;   // null when it did not fit
//
// Triangles are adjacent only where they use the same corner indices. The
// build unwelds corners between charts, so a corner used by two charts
// becomes two. A triangle without area or with a non-finite corner gets no
// region, chart or lumel. Lumels are 0.025 world units; UVs are expressed for
// a 1024-texel lightmap from the lumel map's origin. Single-threaded; the
// debug colours draw from the C library's rand().

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"

class oCLmLumelMap;
class oCLmTriangleObject;
class oCMatrix4;

// Opaque to the mesh: materials are compared by identity only.
class oCLmMaterial;

struct oCLmCorner
{
	oCVec3 m_v3Position;
	oCVec3 m_v3Normal;
	oCVec2 m_v2LightmapUv; // written by Build
	uint32_t m_auAttributes[6] = {0, 0, 0, 0, 0, 0};
	// Carried along unread.
	oCTVector<oCVec2> m_oUvs;
	oCTVector<int> m_oInts;
	oCTVector<float> m_oFloats;
	int m_iVertex = -1;
};

struct oCLmVertex
{
	oCVec3 m_v3Position;
	oCTVector<int> m_oTriangles;
	// Edge-collapse state.
	float m_fCollapseCost = 0.f;
	int m_iCollapseTarget = -1;
	bool m_bRemoved = false;
};

struct oCLmTriangle
{
	unsigned m_auVertices[3] = {0, 0, 0};
	unsigned m_auCorners[3] = {0, 0, 0};
	oCVec3 m_v3Normal; // unit; not finite or null when the triangle has no area
	int m_iChart = -1;
	oCColor m_oColor;
	int m_iRegion = -1;
	oCLmMaterial const* m_pMaterial = nullptr;
	int m_iGroup = 0; // selects the sub-mesh
	bool m_bRemoved = false;
};

struct oCLmChartEdge
{
	int m_iA = -1, m_iB = -1; // vertex indices
};

struct oCLmChart
{
	oCColor m_oColor;
	oCTVector<int> m_oTriangles;
	oCTVector<oCLmChartEdge> m_oEdges; // boundary
	float m_fArea = 0.f;
	float m_fPerimeter = 0.f;
	float m_fCost = 100000000.f; // of the best merge
	int m_iPartner = -1;
	int m_iRegion = -1;
	oCVec3 m_v3MeanNormal;
	oCVec3 m_v3LeastAligned;
	oCVec3 m_v3MostAligned;
	int m_iAxe = 1; // signed dominant axis, oGetAxe
	// Minimum u, minimum v, maximum u, maximum v on the projection plane, in
	// world units, with a border of two lumels.
	float m_afBounds[4] = {0.f, 0.f, 0.f, 0.f};
	int m_aiLumelPosition[2] = {0, 0};
};

struct oCLmTriangleInfo
{
	unsigned m_auCorners[3] = {0, 0, 0};
	oCLmMaterial const* m_pMaterial = nullptr;
	int m_iGroup = 0;
};

class oCLmSubMesh
{
public:
	oCLmSubMesh() = default;
	~oCLmSubMesh();
	oCLmSubMesh(oCLmSubMesh const&) = delete;
	oCLmSubMesh& operator=(oCLmSubMesh const&) = delete;

	oCTVector<int> m_oCharts;
	oCTVector<int> m_oTriangles;
	oCTVector<oCTVector<oCLmTriangleInfo>> m_oLods;
	oCLmLumelMap* m_pLumelMap = nullptr; // owned; null when the charts did not fit
	oCLmMaterial const* m_pMaterial = nullptr;
	int m_iGroup = 0;
};

// One recorded collapse: the corners it moved and the triangles it removed.
struct oCLmEdgeCollapse
{
	oCTVector<int> m_oTriangles;
	oCTVector<int> m_oOldCorners;
	oCTVector<int> m_oNewCorners;
	int m_iRemoved0 = -1;
	int m_iRemoved1 = -1; // −1 when the edge had one triangle
};

// Keeps the first occurrence of every value, in order.
template <class T>
void oUnique(oCTVector<T>& list);

class oCLmMesh
{
public:
	oCLmMesh() = default;
	~oCLmMesh();
	oCLmMesh(oCLmMesh const&) = delete;
	oCLmMesh& operator=(oCLmMesh const&) = delete;

	static constexpr float c_fLumelSize = 0.025f;   // world units per lumel
	static constexpr float c_fNoCost = 100000000.f; // no merge, no collapse
	static constexpr float c_fMaxChartArea = 3.5e7f;
	static constexpr int c_iMaxLumelMapSide = 1024;

	void AddCorner(oCLmCorner const& corner);
	// False (nothing added) when a corner index is out of range.
	bool AddTriangle(unsigned c0, unsigned c1, unsigned c2, oCLmMaterial const* material, int group = 0);
	void ComputeNormal(oCLmTriangle& t) const;
	void ComputeNormals();

	// FloodFill, ComputeCharts, MergeCharts (which ends with the unwelding
	// and the collapse costs), CreateMesh.
	void Build();

	void FloodFill();
	void ComputeCharts();
	void MergeCharts();
	void ComputeChartsCorners();
	void CreateMesh();
	void ComputeLODS();
	// Packs the sub-mesh's charts into squares of side 4, 54, … 1004 and
	// rasterises them; the map stays null when none holds them.
	void ComputeLumelMap(oCLmSubMesh& subMesh);

	// The triangles of the mesh in world space for the ray caster (the
	// removed and degenerate ones left out).
	void AddTriangleObjects(oCMatrix4 const& matrix, oCTVector<oCLmTriangleObject>& out) const;

	// Queries.
	void GetTriangles(int va, int vb, int& t1, int& t2) const;
	int GetOppositeChart(int chart, int va, int vb, int& inside, int& outside) const;
	float GetTriangleArea(int t) const;
	float GetChartArea(int chart) const;
	float GetChartPerimeter(int chart) const;
	int GetIndexEdgeInChart(int chart, int va, int vb) const;
	bool CanMergeChart(int a, int b) const { return m_oCharts[unsigned(a)].m_iAxe == m_oCharts[unsigned(b)].m_iAxe; }
	int GetOppositeTriangle(int t, int va, int vb) const;
	int GetOppositeVertex(int t, int va, int vb) const;
	int GetVertexIdx(int t, int v) const;
	void GetAdjacentTriangles(int t, oCTVector<int>& list) const;
	oCVec3 const& VertexPosition(int v) const { return m_oVertices[unsigned(v)].m_v3Position; }
	void GetAdjacentCharts(int chart, oCTVector<int>& list) const;
	float GetMergeChartCost(int a, int b) const;
	void ComputeChartCost(int chart);
	void ComputeChartsCosts();
	int GetBestChartToMerge();

	// Edge collapse.
	void GetNeighbours(int v, oCTVector<int>& list) const;
	void GetNeighboursTriangles(int t, oCTVector<int>& list) const;
	float ComputeEdgeCollapseCost(int v, int u) const;
	int GetCornerForCollapse(int t, int v, int u) const;
	bool CanCollapse(int v, int u) const;
	void ComputeEdgeCostAtVertex(int v);
	void ComputeAllEdgeCollapseCosts();
	int MinimumCostEdge();
	void EdgeCollapse(int v, int u);
	void UpdateNormalsAtVertex(int v);
	void UpdateEdgeCollapseCostsAt(int v);
	void RemoveTriangleRefs(int t);
	// Collapses every collapsible edge, cheapest first, records each and
	// returns to full detail.
	void CollapseEdge();
	// Re-applies the next record in the order the collapses were made; false
	// when every record is applied.
	bool Collapse();
	// Undoes the latest re-applied record; false at full detail.
	bool Split();

	oCTVector<oCLmTriangle> const& GetTriangleList() const { return m_oTriangles; }
	oCTVector<oCLmCorner> const& GetCorners() const { return m_oCorners; }
	oCTVector<oCLmVertex> const& GetVertices() const { return m_oVertices; }
	oCTVector<oCLmChart> const& GetCharts() const { return m_oCharts; }
	oCTVector<oCLmSubMesh*> const& GetSubMeshes() const { return m_oSubMeshes; }
	oCTVector<oCLmEdgeCollapse> const& GetCollapses() const { return m_oCollapses; } // newest first
	int GetLodCount() const { return m_iLodCount; }

	// A triangle with a unit normal, not removed: the only kind that gets a
	// region, a chart and lumels.
	bool IsUsable(int t) const;

private:
	void _NewChart(int t);
	void _MergeChart(int a, int b, oCLmChart& out) const;
	void _MergeChart2(int a, int b, float& area, float& perimeter) const;
	void _ComputeNormalsMerge(int a, int b, oCLmChart& out) const;
	void _ComputeMinMax(oCLmChart& chart) const;
	void _ComputeLightmapUv(oCLmChart const& chart);
	void _ComputeLightmap(oCLmChart const& chart, oCLmLumelMap& map) const;
	void _ChartLumels(oCLmChart const& chart, int& w, int& h) const;
	int _CornerAt(int t, int v) const;
	float _EdgeLength(oCLmChartEdge const& e) const;
	void _ApplyCollapse(oCLmEdgeCollapse const& record, bool undo);

	oCTVector<oCLmTriangle> m_oTriangles;
	oCTVector<oCLmCorner> m_oCorners;
	oCTVector<oCLmVertex> m_oVertices;
	oCTVector<oCLmChart> m_oCharts;
	oCTVector<oCLmEdgeCollapse> m_oCollapses; // newest first
	oCTVector<oCLmSubMesh*> m_oSubMeshes;     // owned
	// The next record Collapse re-applies; records above it are applied.
	int m_iLodPosition = 0;
	int m_iLodCount = 0;

	// Lazy priority queues of (cost, index, stamp) for the cheapest merge and
	// the cheapest collapse; an entry is stale once its stamp moved on.
	struct QueueEntry
	{
		float m_fCost;
		int m_iIndex;
		unsigned m_uStamp;
	};
	static bool _QueueLess(QueueEntry const& a, QueueEntry const& b);
	// Pushes (cost, index) when queued; every earlier entry of the index goes stale.
	static void _Queue(oCTVector<QueueEntry>& queue, oCTVector<unsigned>& stamps, unsigned count, int index, float cost, bool queued);
	oCTVector<QueueEntry> m_oChartQueue;
	oCTVector<unsigned> m_oChartStamps;
	oCTVector<QueueEntry> m_oVertexQueue;
	oCTVector<unsigned> m_oVertexStamps;
};
