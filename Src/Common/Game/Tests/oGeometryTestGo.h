#pragma once
// Level objects of test levels that show the geometry functions at work:
//
//     oCGeomtryIntersectTestGo  a cone and a sphere that a designer moves:
//                               both bright (blue, green) when they meet,
//                               both dark when they do not, with the cone's
//                               bounding sphere and box and the sphere's
//                               outline in white on their switches
//     oCLine3dTestGo            one editable 3D line (a circle of radius 1
//                               with 10 points at first), drawn as it is
//
// Both ask the game view for debug drawing. Stored forms: the game object,
// the cone, the sphere, the cone's bounding-sphere switch, from minor 1 its
// box switch, then the sphere's switch; the positioned object, then the
// line. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Geometry/oSolidShapes.h"

// Nothing calls it: referencing it keeps the test objects' module linked.
int _oForceLoadGameTests();

class oCGeomtryIntersectTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCGeomtryIntersectTestGo, oIImmaterialGo, 941)
public:
	oCGeomtryIntersectTestGo();

	bool Serialize(oISerializer& s) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }
	// Whether the sphere meets the cone (what the colours show).
	bool IsHit() const;

	oCCone m_oCone1;
	bool m_bDisplayBoundingSphere1 = false;
	bool m_bDisplayBoundingAABox1 = false;
	oCSphere m_oSphere2;
	bool m_bDisplayBoundingSphere2 = false;
};

class oCLine3dTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLine3dTestGo, oCPosRotGo, 952)
public:
	oCLine3dTestGo();

	bool Serialize(oISerializer& s) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	oCLine3d m_oWorldLine;
};
