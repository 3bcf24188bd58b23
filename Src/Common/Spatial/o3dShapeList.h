#pragma once
// oC3dShapeList: a volume described by placed simple shapes (o3dShape.h),
// which the list owns. Collision objects keep their static geometry in one;
// the list gives the volume's bounding box and cylinder and draws it.
//
//     oC3dShapeList list;
//     list.AddBox(oCMatrix4(), oCBox3{oCVec3(-1.f), oCVec3(1.f)});
//     list.AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 3.f, 0.f), 0.5f);
//     oCBox3 bounds = oCBox3::Empty;
//     list.ExtendBoundingBox(bounds);
//     for (oI3dShape const* s = list.GetFirst(); s; s = s->GetNext()) ...
//
// New shapes are linked at the head: a walk visits the latest first. The list
// deletes its shapes in Clear and when destroyed. Not copyable; main thread.

#include "Spatial/o3dShape.h"

class oC3dShapeList
{
public:
	oC3dShapeList() = default;
	oC3dShapeList(oC3dShapeList const&) = delete;
	oC3dShapeList& operator=(oC3dShapeList const&) = delete;
	// Deletes what is left, so a list destroyed with shapes leaks nothing.
	~oC3dShapeList() { Clear(); }

	// Each creates the shape, links it at the head and returns it to fill in.
	oCBox3dShape* AddBox();
	oCBox3dShape* AddBox(oCBox3 const& box);
	oCBox3dShape* AddBox(oCMatrix4 const& matrix, oCBox3 const& box);
	oCSphere3dShape* AddSphere();
	oCCylinder3dShape* AddCylinder();
	// Copies the mesh.
	oCMesh3dShape* AddMesh(oCMatrix4 const& matrix, oSTriangleMesh const& mesh);
	// Identity matrix, empty mesh.
	oCMesh3dShape* AddEmptyMesh();

	// Unlinks and deletes every shape, head first.
	void Clear();

	// Extend, in list order, what they are given: start from an empty box and
	// a zero cylinder.
	void ExtendBoundingBox(oCBox3& box) const;
	void ExtendBoundingCylinder(oCCylinder& cylinder) const;
	// Every shape under parent × its matrix.
	void Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer, oCImDrawOpt const& options) const;

	unsigned GetLength() const { return m_oShapes.GetLength(); }
	bool IsEmpty() const { return m_oShapes.IsEmpty(); }
	// The most recently added; null when empty. Shapes link on through GetNext.
	oI3dShape* GetFirst() const { return m_oShapes.GetFirst(); }

private:
	template <class T>
	T* _Link(T* shape)
	{
		m_oShapes.InsertFirst(shape);
		return shape;
	}

	oCTNodeList<oI3dShape> m_oShapes;
};
