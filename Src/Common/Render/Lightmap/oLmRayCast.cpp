/*
 * Answers whether a triangle blocks the segment between two points. Each triangle is set up once
 * with its plane, its bounding box and a 2D inverse for barycentric coordinates, and the octree
 * then copies the triangles into the leaves whose boxes they touch. A query object carries the
 * segment down the tree and brings back the hit point, the barycentric coordinates and the
 * triangle. The search stops at the first hit it finds, which need not be the nearest one to the
 * origin.
 */
#include "Render/Lightmap/oLmRayCast.h"

#include <cmath>
#include <utility>

#include "Render/Lightmap/oLmGeometry.h"

namespace
{
	// An endpoint this close to a plane counts as lying on it, so a segment that starts on a
	// triangle is not blocked by that triangle.
	constexpr float c_fPlaneEpsilon = 0.00001f;

	// Inclusive on all six faces, so a triangle on a face between octants
	// goes to both.
	bool BoxesOverlap(oCBox3 const& a, oCBox3 const& b)
	{
		return a.m_v3Min.m_fX <= b.m_v3Max.m_fX && b.m_v3Min.m_fX <= a.m_v3Max.m_fX && a.m_v3Min.m_fY <= b.m_v3Max.m_fY &&
			   b.m_v3Min.m_fY <= a.m_v3Max.m_fY && a.m_v3Min.m_fZ <= b.m_v3Max.m_fZ && b.m_v3Min.m_fZ <= a.m_v3Max.m_fZ;
	}
}

oLmIntersectData::oLmIntersectData(oCVec3 const& origin, oCVec3 const& end, unsigned int id) : m_v3Origin(origin), m_v3End(end), m_uId(id)
{
	m_v3Delta = end - origin;
	m_fLength = m_v3Delta.GetNorm();
	// A segment of zero or non-finite length skips the division and leaves m_v3Direction at its
	// default.
	if (m_fLength > 0.f && std::isfinite(m_fLength))
		m_v3Direction = m_v3Delta * (1.f / m_fLength);
}

// Returns false and leaves the output alone until a hit has set m_pTriangle. The weights sum to
// one: u = 0.25 and v = 0.5 leave 0.25 for corner 0.
bool oLmIntersectData::ComputeNormal(oCVec3& normal) const
{
	if (!m_pTriangle)
		return false;
	normal = oLmNormalize(m_pTriangle->GetVertexNormal(0) * (1.f - m_fU - m_fV) + m_pTriangle->GetVertexNormal(1) * m_fU +
						  m_pTriangle->GetVertexNormal(2) * m_fV);
	return true;
}

void oCLmTriangleObject::Set(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& n0, oCVec3 const& n1, oCVec3 const& n2)
{
	m_b3Box.Extend(p0);
	m_b3Box.Extend(p1);
	m_b3Box.Extend(p2);
	m_av3Normals[0] = n0;
	m_av3Normals[1] = n1;
	m_av3Normals[2] = n2;
	m_v3Normal = oLmNormalize((p1 - p0).Cross(p2 - p0));
	m_fDistance = m_v3Normal.Dot(p0);
	// The dominant axis of the normal is dropped and the other two are taken cyclically, so axis 1
	// gives axes 2 and 0. This projection keeps the 2D triangle as large as possible.
	unsigned const a = oGetAxeIndex(oGetAxe(m_v3Normal));
	unsigned const i1 = (a + 1) % 3, i2 = (a + 2) % 3;
	m_auAxes[0] = i1;
	m_auAxes[1] = i2;
	m_afCorner[0] = p0[int(i1)];
	m_afCorner[1] = p0[int(i2)];
	float const m00 = p1[int(i1)] - p0[int(i1)], m01 = p2[int(i1)] - p0[int(i1)];
	float const m10 = p1[int(i2)] - p0[int(i2)], m11 = p2[int(i2)] - p0[int(i2)];
	float const det = m00 * m11 - m01 * m10;
	// A triangle without area (or with a non-finite corner) has no plane to
	// cross: it never blocks rather than blocking everything through NaN.
	m_bValid = det != 0.f && std::isfinite(det) && oLmIsFinite(m_v3Normal) && m_v3Normal.GetSquareNorm() > 0.5f;
	// m_afMatrix is not written for an invalid triangle, so Intersect must test m_bValid first.
	if (!m_bValid)
		return;
	m_afMatrix[0] = m00 / det;
	m_afMatrix[1] = m01 / det;
	m_afMatrix[2] = m10 / det;
	m_afMatrix[3] = m11 / det;
}

bool oCLmTriangleObject::Intersect(oLmIntersectData& query) const
{
	if (!m_bValid)
		return false;
	float const s0 = m_v3Normal.Dot(query.m_v3Origin) - m_fDistance;
	float const s1 = m_v3Normal.Dot(query.m_v3End) - m_fDistance;
	if (!((s0 > c_fPlaneEpsilon && s1 < -c_fPlaneEpsilon) || (s0 < -c_fPlaneEpsilon && s1 > c_fPlaneEpsilon)))
		return false;
	float const dn = m_v3Normal.Dot(query.m_v3Delta);
	// dn equals s1 - s0, so only segments entering from the side the normal points to can hit;
	// back faces let them through.
	if (!(dn <= -c_fPlaneEpsilon))
		return false;
	// With s0 = 2 and s1 = -6, dn is -8 and t is 0.25, a quarter of the way along the segment.
	float const t = s0 / -dn;
	// Written before the inside test, so m_v3Hit means something only when the call returns true.
	query.m_v3Hit = query.m_v3Origin + query.m_v3Delta * t;
	float const dx = query.m_v3Hit[int(m_auAxes[0])] - m_afCorner[0];
	float const dy = query.m_v3Hit[int(m_auAxes[1])] - m_afCorner[1];
	float const u = m_afMatrix[3] * dx - m_afMatrix[1] * dy;
	float const v = m_afMatrix[0] * dy - m_afMatrix[2] * dx;
	if (!(u > 0.f && v > 0.f && u + v <= 1.f))
		return false;
	query.m_fU = u;
	query.m_fV = v;
	// During an octree query this points at the leaf's own copy, so it must be read before the
	// tree is rebuilt or destroyed.
	query.m_pTriangle = this;
	return true;
}

oCLmOctree::oCLmOctree() : m_b3Box{oCVec3(), oCVec3()} {}

oCLmOctree::~oCLmOctree()
{
	delete[] m_pChildren;
}

void oCLmOctree::Create(oCTVector<oCLmTriangleObject> const& triangles, oCBox3 const* box)
{
	_Create(triangles, box, 0);
}

void oCLmOctree::_Create(oCTVector<oCLmTriangleObject> const& triangles, oCBox3 const* box, unsigned depth)
{
	delete[] m_pChildren;
	m_pChildren = nullptr;
	m_oTriangles.Clear();

	oCBox3 listBox = oCBox3::Empty;
	for (oCLmTriangleObject const& t : triangles)
		listBox.Extend(t.GetBox());
	bool split;
	if (box)
	{
		m_b3Box = *box;
		// The radius compared is that of the whole list passed in, before the overlap filter
		// below. A list of radius 10 splits a box of radius 2, but not one of 2.5.
		split = listBox.GetRadius() > 4.f * m_b3Box.GetRadius();
	}
	else
	{
		// An empty list keeps the zero box: the empty box is inverted.
		m_b3Box = triangles.IsEmpty() ? oCBox3{oCVec3(), oCVec3()} : listBox;
		split = true;
	}
	for (oCLmTriangleObject const& t : triangles)
		if (BoxesOverlap(t.GetBox(), m_b3Box))
			m_oTriangles.AddCopy(t);
	// The depth bound stops a node given a tiny box under huge triangles
	// from halving itself without end.
	if (!split || m_oTriangles.IsEmpty() || depth >= c_uMaxDepth)
		return;

	oCVec3 const h = (m_b3Box.m_v3Max - m_b3Box.m_v3Min) * 0.5f;
	oCVec3 const& m = m_b3Box.m_v3Min;
	m_pChildren = new oCLmOctree[8];
	unsigned n = 0;
	for (int i = 0; i < 2; ++i)
		for (int j = 0; j < 2; ++j)
			for (int k = 0; k < 2; ++k)
			{
				oCBox3 const child{oCVec3(m.m_fX + float(i) * h.m_fX, m.m_fY + float(j) * h.m_fY, m.m_fZ + float(k) * h.m_fZ),
					oCVec3(m.m_fX + float(i + 1) * h.m_fX, m.m_fY + float(j + 1) * h.m_fY, m.m_fZ + float(k + 1) * h.m_fZ)};
				m_pChildren[n++]._Create(m_oTriangles, &child, depth + 1);
			}
	// The children copy from this list, so it can be cleared only after the loop; inner nodes then
	// hold no triangles.
	m_oTriangles.Clear();
}

bool oCLmOctree::_SegmentCrossesBox(oLmIntersectData const& query) const
{
	// Slab test along the unit direction, up to the query's length.
	float tmin[3], tmax[3];
	for (int a = 0; a < 3; ++a)
	{
		float const d = query.m_v3Direction[a];
		if (d == 0.f)
		{
			// Parallel to the slab: inside it for the whole segment or never
			// (1/0 times 0 would give NaN on a face).
			if (query.m_v3Origin[a] < m_b3Box.m_v3Min[a] || query.m_v3Origin[a] > m_b3Box.m_v3Max[a])
				return false;
			tmin[a] = -c_fBoxEmptyMax;
			tmax[a] = c_fBoxEmptyMax;
			continue;
		}
		float const inv = 1.f / d;
		float t0 = (m_b3Box.m_v3Min[a] - query.m_v3Origin[a]) * inv;
		float t1 = (m_b3Box.m_v3Max[a] - query.m_v3Origin[a]) * inv;
		// Going backwards, the far face is met first: from 10 along -1, the slab 0 to 4 gives 10
		// and 6, swapped to 6 and 10.
		if (inv < 0.f)
			std::swap(t0, t1);
		tmin[a] = t0;
		tmax[a] = t1;
	}
	if (tmin[0] > tmax[1] || tmin[1] > tmax[0])
		return false;
	float entry = tmin[1] > tmin[0] ? tmin[1] : tmin[0];
	float exit = tmax[1] < tmax[0] ? tmax[1] : tmax[0];
	if (tmin[2] > exit || entry > tmax[2])
		return false;
	if (tmin[2] > entry)
		entry = tmin[2];
	if (tmax[2] < exit)
		exit = tmax[2];
	// The direction has unit length, so entry and exit are distances: a box entered at 6 is out of
	// reach for a segment of length 5, and a negative exit lies behind the origin.
	return entry < query.m_fLength && exit > 0.f;
}

bool oCLmOctree::RayCast(oLmIntersectData& query) const
{
	if (!_SegmentCrossesBox(query))
		return false;
	if (m_pChildren)
	{
		for (unsigned i = 0; i < 8; ++i)
			if (m_pChildren[i].RayCast(query))
				return true;
		return false;
	}
	for (oCLmTriangleObject const& t : m_oTriangles)
		if (t.Intersect(query))
			return true;
	return false;
}
