#pragma once
// Visibility for the lightmap baker: is the segment between two points
// blocked by scene geometry? An any-hit test: the first blocking triangle
// found ends the query, not the nearest one.
//
//     oCTVector<oCLmTriangleObject> triangles;
//     oCLmTriangleObject& t = triangles.Add();
//     t.Set(p0, p1, p2, n0, n1, n2);          // once per scene triangle
//     oCLmOctree tree;
//     tree.Create(triangles, nullptr);        // the root
//     oLmIntersectData query(from, to, id);
//     if (tree.RayCast(query)) query.ComputeNormal(normalAtHit);
//
// Triangles block only from their front side (the side their winding
// p0, p1, p2 faces), and only a segment that crosses the plane by more than
// 0.00001 on both sides. Hits on the edges p0–p1 and p0–p2 or on a corner do
// not block; hits on the edge p1–p2 do. Queries only write their own record,
// so several may run at once on a built tree.

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"

class oCLmTriangleObject;

// One segment query with its results.
struct oLmIntersectData
{
	oLmIntersectData() = default;
	oLmIntersectData(oCVec3 const& origin, oCVec3 const& end, unsigned int id);

	oCVec3 m_v3Origin;
	oCVec3 m_v3End;
	oCVec3 m_v3Delta;     // end − origin
	oCVec3 m_v3Direction; // unit; null for a segment of length 0
	float m_fLength = 0.f;
	unsigned int m_uId = 0; // the casting patch's triangle; carried, never compared

	// Written by a hit (the hit point also by a plane crossing that misses).
	oCVec3 m_v3Hit;
	float m_fU = 0.f; // weight of p1
	float m_fV = 0.f; // weight of p2
	oCLmTriangleObject const* m_pTriangle = nullptr;

	// The unit normal at the hit from the hit triangle's vertex normals; false
	// (normal untouched) without a hit.
	bool ComputeNormal(oCVec3& normal) const;
};

// A scene triangle prepared for fast segment tests.
class oCLmTriangleObject
{
public:
	// Extends the box by the points (an empty box before the first Set) and
	// prepares the plane and the projection. A degenerate triangle (no area,
	// or a non-finite corner) is kept but never blocks.
	void Set(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& n0, oCVec3 const& n1, oCVec3 const& n2);
	// True when the segment crosses the triangle from its front side; fills
	// the query's hit fields.
	bool Intersect(oLmIntersectData& query) const;

	oCBox3 const& GetBox() const { return m_b3Box; }
	oCVec3 const& GetPlaneNormal() const { return m_v3Normal; }
	oCVec3 const& GetVertexNormal(unsigned i) const { return m_av3Normals[i]; }

private:
	oCVec3 m_v3Normal;
	float m_fDistance = 0.f;
	float m_afCorner[2] = {0.f, 0.f}; // p0 on the two projection axes
	oCVec3 m_av3Normals[3];
	float m_afMatrix[4] = {0.f, 0.f, 0.f, 0.f}; // m00, m01, m10, m11 over the determinant
	unsigned int m_auAxes[2] = {1, 2};
	oCBox3 m_b3Box = oCBox3::Empty;
	bool m_bValid = false;
};

// An octree node over triangle bounding boxes. Only leaves keep triangles
// (copies); a node with children has exactly eight, in octant order x
// outermost, then y, then z.
class oCLmOctree
{
public:
	oCLmOctree();
	~oCLmOctree();
	oCLmOctree(oCLmOctree const&) = delete;
	oCLmOctree& operator=(oCLmOctree const&) = delete;

	// Builds this node and its subtree from the list; null for the root,
	// which takes the list's box and splits once it has triangles. A child
	// splits only when its list's box is more than four times its own radius,
	// and never more than c_uMaxDepth levels below the node Create was called on (a tiny box under huge triangles would otherwise split every octant again and again). Replaces any earlier tree.
	void Create(oCTVector<oCLmTriangleObject> const& triangles, oCBox3 const* box);
	// True when some triangle of the subtree blocks the segment.
	bool RayCast(oLmIntersectData& query) const;

	oCBox3 const& GetBox() const { return m_b3Box; }
	oCLmOctree const* GetChildren() const { return m_pChildren; } // 8 or null
	oCTVector<oCLmTriangleObject> const& GetTriangles() const { return m_oTriangles; }

	static constexpr unsigned c_uMaxDepth = 3;

private:
	void _Create(oCTVector<oCLmTriangleObject> const& triangles, oCBox3 const* box, unsigned depth);
	bool _SegmentCrossesBox(oLmIntersectData const& query) const;

	oCBox3 m_b3Box;
	oCLmOctree* m_pChildren = nullptr;
	oCTVector<oCLmTriangleObject> m_oTriangles;
};

// The baker's visibility service: true when the segment is blocked, with
// the hit fields filled.
class oILmRayCaster
{
public:
	virtual ~oILmRayCaster() = default;
	virtual bool RayCast(oLmIntersectData& query) const = 0;
};

// The service answered by a built octree, which must outlive it.
class oCLmOctreeRayCaster : public oILmRayCaster
{
public:
	explicit oCLmOctreeRayCaster(oCLmOctree const& tree) : m_rTree(tree) {}
	bool RayCast(oLmIntersectData& query) const override { return m_rTree.RayCast(query); }

private:
	oCLmOctree const& m_rTree;
};
