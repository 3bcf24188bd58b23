/*
 * Creates placed shapes, owns them in a linked list, and answers for bounds and drawing by passing
 * the request to each shape in turn. An add call returns a pointer to a shape the list still owns,
 * so it is valid until Clear or the list's destructor deletes the shape.
 */
#include "Spatial/o3dShapeList.h"

oCBox3dShape* oC3dShapeList::AddBox() { return _Link(new oCBox3dShape); }
oCBox3dShape* oC3dShapeList::AddBox(oCBox3 const& box) { return _Link(new oCBox3dShape(box)); }
oCBox3dShape* oC3dShapeList::AddBox(oCMatrix4 const& matrix, oCBox3 const& box)
{
	return _Link(new oCBox3dShape(matrix, box));
}
oCSphere3dShape* oC3dShapeList::AddSphere() { return _Link(new oCSphere3dShape); }
oCCylinder3dShape* oC3dShapeList::AddCylinder() { return _Link(new oCCylinder3dShape); }
oCMesh3dShape* oC3dShapeList::AddMesh(oCMatrix4 const& matrix, oSTriangleMesh const& mesh)
{
	return _Link(new oCMesh3dShape(matrix, mesh));
}
oCMesh3dShape* oC3dShapeList::AddEmptyMesh() { return _Link(new oCMesh3dShape); }

void oC3dShapeList::Clear()
{
	while (oI3dShape* shape = m_oShapes.GetFirst())
	{
		// Unlinked before it is deleted, because the links are part of the shape itself. Taking
		// the head afresh each time means no link of a deleted shape is read.
		m_oShapes.Remove(shape);
		delete shape;
	}
}

void oC3dShapeList::ExtendBoundingBox(oCBox3& box) const
{
	for (oI3dShape const* shape = m_oShapes.GetFirst(); shape; shape = shape->GetNext())
		shape->ExtendBoundingBox(box);
}

void oC3dShapeList::ExtendBoundingCylinder(oCCylinder& cylinder) const
{
	for (oI3dShape const* shape = m_oShapes.GetFirst(); shape; shape = shape->GetNext())
		shape->ExtendBoundingCylinder(cylinder);
}

void oC3dShapeList::Draw3dInfo(oCMatrix4 const& parent, oCImRenderer const& renderer,
	oCImDrawOpt const& options) const
{
	for (oI3dShape const* shape = m_oShapes.GetFirst(); shape; shape = shape->GetNext())
		shape->Draw3dInfo(parent, renderer, options);
}
