#pragma once
// Placed simple shapes: boxes, spheres, upright cylinders and triangle meshes,
// each in its own space placed by a matrix in the space of the list that
// holds it (o3dShapeList.h). They give bounds and draw themselves for the
// editor; collision objects turn them into collision shapes.
//
//     oCBox3 const box{oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f)};
//     oCBox3dShape shape(placement, box);
//     oCBox3 bounds = oCBox3::Empty;   // bounds are extended, never reset
//     shape.ExtendBoundingBox(bounds);
//
// The kind value tells the concrete shape and is what owners store before a
// shape's matrix and geometry, so the values never change. A copy takes the
// kind, matrix and geometry, never the list links. A sphere's radius is not
// scaled by its matrix: sphere matrices are expected to be orthonormal.

#include "Kernel/Containers/oList.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Spatial/oTriangleMesh.h"

#include <cstdint>

class oCImRenderer;
class oCImDrawOpt;

class oI3dShape : public oCTNodeListNode<oI3dShape>
{
public:
	explicit oI3dShape(uint32_t kind) : m_uKind(kind) {}
	oI3dShape(uint32_t kind, oCMatrix4 const& matrix) : m_uKind(kind), m_m4Matrix(matrix) {}
	oI3dShape(oI3dShape const&) = default;
	oI3dShape& operator=(oI3dShape const&) = delete;
	virtual ~oI3dShape() = default;

	// Both extend what they are given by the shape placed by its matrix.
	virtual void ExtendBoundingBox(oCBox3& box) const = 0;
	virtual void ExtendBoundingCylinder(oCCylinder& cylinder) const = 0;
	// Draws under parent × matrix; nothing in the base.
	virtual void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const;

	uint32_t GetKind() const { return m_uKind; }
	// Shape space to the list's space.
	oCMatrix4 const& GetMatrix() const { return m_m4Matrix; }
	void SetMatrix(oCMatrix4 const& matrix) { m_m4Matrix = matrix; }

protected:
	// parent × matrix: the shape's placement in the parent's space.
	oCMatrix4 _ComputeWorld(oCMatrix4 const& parent) const;

	uint32_t m_uKind;
	oCMatrix4 m_m4Matrix;
};

class oCBox3dShape : public oI3dShape
{
public:
	static constexpr uint32_t c_uKind = oCBox3::c_uClassId; // 42244338

	oCBox3 m_oBox{oCVec3::Null, oCVec3::Null};

	oCBox3dShape() : oI3dShape(c_uKind) {}
	explicit oCBox3dShape(oCBox3 const& box) : oI3dShape(c_uKind), m_oBox(box) {}
	oCBox3dShape(oCMatrix4 const& matrix, oCBox3 const& box) : oI3dShape(c_uKind, matrix), m_oBox(box) {}
	oCBox3dShape(oCBox3dShape const&) = default;

	void ExtendBoundingBox(oCBox3& box) const override;
	void ExtendBoundingCylinder(oCCylinder& cylinder) const override;
	void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const override;
};

class oCSphere3dShape : public oI3dShape
{
public:
	static constexpr uint32_t c_uKind = oCSphere::c_uClassId; // 1882830

	oCSphere m_oSphere;

	oCSphere3dShape() : oI3dShape(c_uKind) {}
	explicit oCSphere3dShape(oCSphere const& sphere) : oI3dShape(c_uKind), m_oSphere(sphere) {}
	oCSphere3dShape(oCMatrix4 const& matrix, oCSphere const& sphere) : oI3dShape(c_uKind, matrix), m_oSphere(sphere) {}
	oCSphere3dShape(oCSphere3dShape const&) = default;

	void ExtendBoundingBox(oCBox3& box) const override;
	void ExtendBoundingCylinder(oCCylinder& cylinder) const override;
	void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const override;
};

// Upright along the matrix's Y axis between the cylinder's two height
// offsets; the cylinder's own base position takes no part in the bounds (the
// matrix alone places it).
class oCCylinder3dShape : public oI3dShape
{
public:
	static constexpr uint32_t c_uKind = oCCylinder::c_uClassId; // 887

	oCCylinder m_oCylinder;

	oCCylinder3dShape() : oI3dShape(c_uKind) {}
	explicit oCCylinder3dShape(oCCylinder const& cylinder) : oI3dShape(c_uKind), m_oCylinder(cylinder) {}
	oCCylinder3dShape(oCMatrix4 const& matrix, oCCylinder const& cylinder)
		: oI3dShape(c_uKind, matrix), m_oCylinder(cylinder)
	{
	}
	oCCylinder3dShape(oCCylinder3dShape const&) = default;

	void ExtendBoundingBox(oCBox3& box) const override;
	void ExtendBoundingCylinder(oCCylinder& cylinder) const override;
	void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const override;
};

// Owns a copy of its mesh, layers included. An empty mesh extends nothing.
class oCMesh3dShape : public oI3dShape
{
public:
	static constexpr uint32_t c_uKind = 48514439;

	oSTriangleMesh m_oMesh;

	oCMesh3dShape() : oI3dShape(c_uKind) {}
	explicit oCMesh3dShape(oCMatrix4 const& matrix) : oI3dShape(c_uKind, matrix) {}
	explicit oCMesh3dShape(oSTriangleMesh const& mesh) : oI3dShape(c_uKind) { m_oMesh.CopyFrom(mesh, false); }
	oCMesh3dShape(oCMatrix4 const& matrix, oSTriangleMesh const& mesh) : oI3dShape(c_uKind, matrix)
	{
		m_oMesh.CopyFrom(mesh, false);
	}
	oCMesh3dShape(oCMesh3dShape const& other) : oI3dShape(other) { m_oMesh.CopyFrom(other.m_oMesh, false); }

	void ExtendBoundingBox(oCBox3& box) const override;
	void ExtendBoundingCylinder(oCCylinder& cylinder) const override;
	void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const override;
};
