/*
 * Works out the bounds of placed shapes, draws them, and gives the debug renderer a solid
 * octahedron. Bounds come from a shape's own matrix and geometry, in the space of the list that
 * holds it, and widen what the caller passes in. Drawing joins the parent's matrix to the shape's
 * first. The octahedron is apart from this: a static initialiser hands over its function, and the
 * mesh is built on the first call.
 */
#include "Spatial/o3dShape.h"

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"

// --- shapes ----------------------------------------------------------------------------

void oI3dShape::Draw3dInfo(oCMatrix4 const&, oCImRenderer const&, oCImDrawOpt const&) const {}

oCMatrix4 oI3dShape::_ComputeWorld(oCMatrix4 const& parent) const
{
	oCMatrix4 world;
	world.Mul(parent, m_m4Matrix);
	return world;
}

void oCBox3dShape::ExtendBoundingBox(oCBox3& box) const { box.Extend(m_m4Matrix, m_oBox); }

void oCBox3dShape::ExtendBoundingCylinder(oCCylinder& cylinder) const { cylinder.ExtendFromBox(m_m4Matrix, m_oBox); }

void oCBox3dShape::Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	m_oBox.ImDraw(_ComputeWorld(parent), renderer, options);
}

void oCSphere3dShape::ExtendBoundingBox(oCBox3& box) const
{
	oCVec3 const c = m_m4Matrix.TransformPoint(m_oSphere.m_v3Center);
	// The matrix moves the centre but leaves the radius alone. Under an identity matrix, centre
	// (0, 3, 0) and radius 0.5 extend the box by (-0.5, 2.5, -0.5) to (0.5, 3.5, 0.5).
	oCVec3 const r(m_oSphere.m_fRadius);
	box.Extend(c - r, c + r);
}

void oCSphere3dShape::ExtendBoundingCylinder(oCCylinder& cylinder) const
{
	cylinder.ExtendFromSphere(m_m4Matrix.TransformPoint(m_oSphere.m_v3Center), m_oSphere.m_fRadius);
}

void oCSphere3dShape::Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer,
	oCImDrawOpt const& options) const
{
	m_oSphere.ImDraw(_ComputeWorld(parent), renderer, options);
}

// The world axis-aligned box of the cylinder placed by the matrix.
static oCBox3 o3dShapeCylinderBox(oCMatrix4 const& matrix, oCCylinder const& cylinder)
{
	oCBox3 box;
	oGeometry::ComputeCylinderBoundingAABox(matrix, cylinder.m_fTop, cylinder.m_fBottom, cylinder.m_fRadius,
		box.m_v3Min, box.m_v3Max);
	return box;
}

void oCCylinder3dShape::ExtendBoundingBox(oCBox3& box) const { box.Extend(o3dShapeCylinderBox(m_m4Matrix, m_oCylinder)); }

void oCCylinder3dShape::ExtendBoundingCylinder(oCCylinder& cylinder) const
{
	// Goes through the shape's world box, so the result can be wider than the shape: an upright
	// cylinder of radius 1 has box corners about 1.41 from its axis.
	cylinder.ExtendFromBox(o3dShapeCylinderBox(m_m4Matrix, m_oCylinder));
}

void oCCylinder3dShape::Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer,
	oCImDrawOpt const& options) const
{
	m_oCylinder.ImDraw(_ComputeWorld(parent), renderer, options);
}

void oCMesh3dShape::ExtendBoundingBox(oCBox3& box) const
{
	if (m_oMesh.GetNbVertices() == 0)
		return; // the empty box's corners would transform to infinities
	oCBox3 local;
	m_oMesh.ComputeVerticesBoundingBox(local);
	box.Extend(m_m4Matrix, local);
}

void oCMesh3dShape::ExtendBoundingCylinder(oCCylinder& cylinder) const
{
	// Placed vertex by vertex, so an empty mesh needs no test here.
	for (oSVertex const& v : m_oMesh.m_aVertices)
		cylinder.Extend(m_m4Matrix.TransformPoint(v.m_v3Position));
}

void oCMesh3dShape::Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	renderer.DrawTriangleMesh(m_oMesh, _ComputeWorld(parent), options);
}

// --- the debug renderer's solid octahedron ---------------------------------------------

// Vertices ±0.5 on X, Y, Z; each face joins one vertex of each axis pair,
// wound outwards.
static oSTriangleMesh const* o3dShapeOctahedronMesh()
{
	static oSTriangleMesh const* const s_pMesh = [] {
		static oSTriangleMesh s_oMesh;
		oSVertex* v = s_oMesh.AddVertices(6);
		for (int axis = 0; axis < 3; ++axis)
		{
			float* p = &v[2 * axis].m_v3Position.m_fX;
			p[axis] = 0.5f;
			float* n = &v[2 * axis + 1].m_v3Position.m_fX;
			n[axis] = -0.5f;
		}
		oCTVector<oSTriangle>& triangles = s_oMesh.SetTriangleCount(8);
		for (unsigned face = 0; face < 8; ++face)
		{
			// Each bit of the face number picks the negative vertex of its axis. Face 5 has x = 1,
			// y = 0, z = 1; the sum 2 is even, so it joins vertices 1, 2 and 5.
			unsigned const x = face & 1, y = (face >> 1) & 1, z = (face >> 2) & 1;
			// An odd number of negative vertices reverses the winding.
			if ((x + y + z) & 1)
				triangles[face] = oSTriangle(0 + x, 4 + z, 2 + y);
			else
				triangles[face] = oSTriangle(0 + x, 2 + y, 4 + z);
		}
		return &s_oMesh;
	}();
	return s_pMesh;
}
// The assignment runs during static initialisation, so initialisers in other source files cannot
// count on the hook being set yet.
[[maybe_unused]] static bool const s_b3dShapeOctahedronInstalled =
	(oCImRenderer::ms_pfGetOctahedronMesh = &o3dShapeOctahedronMesh, true);
