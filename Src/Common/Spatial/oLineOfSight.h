#pragma once
// Line of sight on the ground plane. Objects that block sight describe their
// outline as a 2D edge mesh; an occluder places each edge by a 2D transform
// as a segment node of an occluder tree (a basic quad tree). Two traversers
// query the tree: one collects the segments near a circle, the other casts a
// ray, optionally spread into two side rays by a half-angle.
//
//     oC2dEdgeMesh outline;
//     outline.AddRec(oCVec2(2.f, 1.f));       // four edges round a 2 x 1 box
//     oCLineOfSightOccluder wall;
//     wall.Set2dEdgeMesh(outline);            // kept alive by the caller
//     wall.SetMatrix(placement);
//     wall.UpdateOccluder();                  // nodes made and placed
//     wall.AddToOccluderNodeTree(tree);
//     oCLosRayCastTraverser ray;
//     ray.Init(tree);
//     ray.m_v2Origin = eye;
//     ray.m_v2Ray = target - eye;
//     ray.UpdateAgent();                      // after every change of the ray
//     oCVec2 reached;
//     bool const blocked = ray.RayCast(reached);
//     ray.Destroy();                          // before the tree dies
//
// 2D coordinates: callers map world X and Z onto x and y. Segments are found
// by the overlap of their boxes with the query's box (the circle's square,
// the box of the ray and its side rays), then tested exactly.
//
// Stored form of an edge mesh: a version word 0, the edges (generic vector
// of a version word 0 and two u32 point indices), the points (generic
// vector of a version word 0 and an oCVec2). Versions are not checked; an
// edge naming a point the mesh does not hold is refused at load. Main
// thread only.

#include "Spatial/oBasicQuadTree2.h"

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"

#include <cstdint>
#include <memory>

class oISerializer;

class oC2dVertex
{
public:
	oC2dVertex() = default;
	explicit oC2dVertex(oCVec2 const& point) : m_v2Point(point) {}
	bool operator==(oC2dVertex const& v) const { return m_v2Point == v.m_v2Point; }
	bool Serialize(oISerializer& s, char const* name);

	oCVec2 m_v2Point;
};

// A directed pair of point indices.
class oC2dEdge
{
public:
	static constexpr uint32_t c_uUnset = 0xFFFFFFFFu;

	oC2dEdge() = default;
	oC2dEdge(unsigned first, unsigned second) { Set(first, second); }
	oC2dEdge(oC2dEdge const&) = default;
	oC2dEdge& operator=(oC2dEdge const&) = default;
	void Set(unsigned first, unsigned second)
	{
		m_auPoints[0] = first;
		m_auPoints[1] = second;
	}
	void Set(unsigned const* points) { Set(points[0], points[1]); }
	bool Serialize(oISerializer& s, char const* name);

	uint32_t m_auPoints[2] = {c_uUnset, c_uUnset};
};

// Outlines need not be closed.
class oC2dEdgeMesh
{
public:
	oC2dEdgeMesh() = default;
	virtual ~oC2dEdgeMesh() = default;

	void ClearContent();
	// The corners (min.x, min.y), (max.x, min.y), max, (min.x, max.y) and the
	// four edges round them.
	void AddBox2(oCBox2 const& box);
	// The box from -size / 2 to size / 2.
	void AddRec(oCVec2 const& size);
	// A closed polygon of that many edges (3 at least) on the circle; nothing
	// for a radius not above 0 or bad input.
	void AddCircle(oCVec2 const& centre, float radius, unsigned segments);
	// False, the mesh emptied, for a stream cut short or an edge naming a
	// point past the points.
	bool Serialize(oISerializer& s, char const* name);
	// Every edge names a point of the mesh.
	bool HasValidEdges() const;

	oCTVector<oC2dVertex> m_aPoints;
	oCTVector<oC2dEdge> m_aEdges;
};

// One placed edge: its start and its direction (end minus start).
class oCLineOfSightOccluderNode : public oCBasicQuadTree2Agent
{
public:
	// The bounding becomes the box of both ends (re-placed in its tree).
	void SetStartEnd(oCVec2 const& start, oCVec2 const& end);
	void SetPosDir(oCVec2 const& position, oCVec2 const& direction);

	oCVec2 m_v2Start;
	oCVec2 m_v2Dir;
};

class oCLineOfSightOccluderNodeTree : public oCBasicQuadTree2
{
public:
	~oCLineOfSightOccluderNodeTree() override = default;
};

// The segment copy handed to callers.
struct oCLosSegment
{
	oCVec2 m_v2Start;
	oCVec2 m_v2Dir;
};

// The nodes of one edge mesh under a transform.
class oCLineOfSightOccluder
{
public:
	oCLineOfSightOccluder() = default;
	oCLineOfSightOccluder(oCLineOfSightOccluder const&) = delete;
	oCLineOfSightOccluder& operator=(oCLineOfSightOccluder const&) = delete;
	~oCLineOfSightOccluder() { ClearAllNode(); }

	void Set2dEdgeMesh(oC2dEdgeMesh const& mesh) { m_pEdgeMesh = &mesh; }
	// Nothing moves until UpdateOccluder.
	void SetMatrix(oCMatrix2 const& matrix) { m_oMatrix = matrix; }
	// Rebuilds the nodes (active, added to the tree when there is one) when
	// the edge count changed, else moves them in place. An edge naming a
	// missing point gets a node that no query finds.
	void UpdateOccluder();
	void AddToOccluderNodeTree(oCLineOfSightOccluderNodeTree& tree);
	// Destroys the nodes and forgets the tree.
	void RemoveToOccluderNodeTree(oCLineOfSightOccluderNodeTree& tree);
	// Out of the tree, then destroyed.
	void ClearAllNode();

	unsigned GetNodeCount() const { return m_uNodeCount; }
	oCLineOfSightOccluderNode const& GetNode(unsigned i) const { return m_apNodes[i]; }
	oCLineOfSightOccluderNodeTree* GetTree() const { return m_pTree; }

private:
	oC2dEdgeMesh const* m_pEdgeMesh = nullptr;
	oCMatrix2 m_oMatrix;
	oCLineOfSightOccluderNodeTree* m_pTree = nullptr;
	std::unique_ptr<oCLineOfSightOccluderNode[]> m_apNodes;
	unsigned m_uNodeCount = 0;
};

// What both traversers share: the tree, an inactive query agent in it and the
// walker that reports the nodes overlapping the agent.
class oCLosTraverserBase
{
public:
	typedef oCBasicQuadTree2Traverser::oTFoundCall oTFoundCall;

	oCLosTraverserBase() = default;
	oCLosTraverserBase(oCLosTraverserBase const&) = delete;
	oCLosTraverserBase& operator=(oCLosTraverserBase const&) = delete;
	virtual ~oCLosTraverserBase() { Destroy(); }

	// Remembers the tree, UpdateAgent(), then adds the query agent.
	void Init(oCLineOfSightOccluderNodeTree& tree);
	void Destroy();
	virtual void UpdateAgent() = 0;

	oCLineOfSightOccluderNodeTree* GetTree() const { return m_pTree; }
	oCBasicQuadTree2Agent const& GetQueryAgent() const { return m_oQueryAgent; }
	// Segments the last query tested.
	unsigned GetVisitedSegmentCount() const { return m_uVisited; }

protected:
	void _Traverse(oTFoundCall const& call);

	oCLineOfSightOccluderNodeTree* m_pTree = nullptr;
	oCBasicQuadTree2Traverser m_oTraverser;
	oCBasicQuadTree2Agent m_oQueryAgent;
	unsigned m_uVisited = 0;
};

class oCLosSegmentInRangeTraverser : public oCLosTraverserBase
{
public:
	oCLosSegmentInRangeTraverser();
	~oCLosSegmentInRangeTraverser() override = default;

	// The query box: the circle's square.
	void UpdateAgent() override;
	// Appends (without clearing) every segment whose box meets the query box.
	void GetAllSegmentInRange(oCTVector<oCLosSegment>* out);

	oCVec2 m_v2Center;
	float m_fRange = 1.f;

private:
	void _Found(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent);

	oCTVector<oCLosSegment>* m_pOut = nullptr;
	oTFoundCall m_oCall;
};

class oCLosRayCastTraverser : public oCLosTraverserBase
{
public:
	oCLosRayCastTraverser();
	~oCLosRayCastTraverser() override = default;

	// The query box: the ray's, with a half-angle widened to both side rays
	// (the side rays reach segments beside the central ray).
	void UpdateAgent() override;
	// True when blocked; reached lies on the central ray at the fraction got
	// (with a half-angle, that of the farther side ray). A zero or bad ray
	// reaches its origin unblocked.
	bool RayCast(oCVec2& reached);
	// The side ray of the last spread cast that got less far / farther.
	oCVec2 GetLastRayCastClosestRayDir() const { return m_fLastFraction2 > m_fLastFraction1 ? m_v2LastRay1 : m_v2LastRay2; }
	oCVec2 GetLastRayCastFurthestRayDir() const { return m_fLastFraction1 >= m_fLastFraction2 ? m_v2LastRay1 : m_v2LastRay2; }
	float GetLastFraction() const { return m_fLastFraction; }

	oCVec2 m_v2Origin;
	oCVec2 m_v2Ray;
	float m_fHalfAngle = 0.f; // radians; 0 casts one ray

private:
	void _SideRays(oCVec2& first, oCVec2& second) const;
	void _FoundSingle(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent);
	void _FoundDouble(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent);

	oTFoundCall m_oSingleCall;
	oTFoundCall m_oDoubleCall;
	oCVec2 m_v2LastRay1; // turned by +half-angle
	oCVec2 m_v2LastRay2; // turned by -half-angle
	float m_fLastFraction = 0.f;
	float m_fLastFraction1 = 0.f;
	float m_fLastFraction2 = 0.f;
};
