#pragma once
// oCStaticWallGo: an always solid wall along a polyline of world points, as
// tall as its height and as thick as its thickness. Each point gets an
// upright cylinder (radius thickness / 2) and each segment a box between its
// two points turned about Y to follow it, the box as high as the height
// plus the segment's rise; the list is [cylinder 0, box 0, cylinder 1, ...,
// cylinder n-1]. One point makes one cylinder, none makes nothing.
//
//     wall.GrabControlLine().AddPoint(p);   // then _ControlLineModified()
//     wall.SetInitialRot(q);                // points turned about the position,
//                                           // shapes rebuilt
//
// A new wall collides as static (oCPhysicFilter::DefaultStatic); stored
// walls keep their filter. Stored form: the position-rotation part, the
// control line, the height, the thickness, the filter. Points or sizes that
// are not finite are refused. Main thread only.

#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oLine3d.h"
#include "Physics/oPhysicFilter.h"

class oIRigidObject;

class oCStaticWallGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCStaticWallGo, oCPosRotGo, 0x1176175C)
public:
	oCStaticWallGo();
	~oCStaticWallGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The base drawing, the control line in green and, with the physics
	// flag, every shape.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Only the box: the control line's bounds.
	void GetWorldOBox(oCOBox3& box) const override;
	// Both move the control points with the object and rebuild the shapes.
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;

	// The hook for edits of the control line.
	void _ControlLineModified(oCLine3d const& line);

	// The box between two points: its placement and half sizes.
	static void _GetBoxValues(oCVec3 const& a, oCVec3 const& b, float height, float thickness, oCMatrix4& matrix, oCVec3& halfExtent);

	oCLine3d const& GetControlLine() const { return m_oControlLine; }
	oCLine3d& GrabControlLine() { return m_oControlLine; }
	oCTVector<oIRigidObject*> const& GetPhysicObjects() const { return m_apObjects; }

	float m_fHeight = 0.5f;
	float m_fThickness = 0.25f;
	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;

private:
	void _CreateObjects();
	void _DestroyObjects();

	oCLine3d m_oControlLine;
	oCTVector<oIRigidObject*> m_apObjects;
};
