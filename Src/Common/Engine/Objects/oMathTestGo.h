#pragma once
// Level objects that developers place in a test level to check the math library
// by eye; none of them updates or reacts at run time.
//
// oCFrustumTestGo builds the frustum that an eye sees through a rectangle and
// draws it in the debug view, with a test point (green outside, red inside)
// and a test box (green inside, red otherwise). The ramp tests hold one ramp
// reachable both as an attribute and as a property, so that the editor's
// ramp widgets run on both paths over the same ramp.

#include "Engine/Objects/oImmaterialGo.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Curves/oRamp.h"
#include "Math/Vectors/oVec.h"

class oCPlaneSet;

class oCFrustumTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCFrustumTestGo, oIImmaterialGo, 947)
public:
	oCFrustumTestGo() = default;

	// The game object, then the six fields in order, unnamed.
	bool Serialize(oISerializer& s) override;
	// Nothing for a rectangle whose frustum cannot be built (a size of zero,
	// an eye in the rectangle's plane).
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The outline: the rectangle, then beyond each edge a three-point path
	// in that edge's side plane (21 points). False when the frustum cannot
	// be built. The frustum's planes go to frustum when given.
	bool ComputeOutline(oCVec3 out[21], oCPlaneSet* frustum = nullptr) const;

	oCVec3 m_v3EyePos{1.f, 1.f, 1.f};
	oCVec3 m_v3QuadPos;
	oCQuaternion m_qQuadRot = oCQuaternion::Identity; // the rectangle lies in its local XY plane
	oCVec2 m_v2QuadSize{1.f, 1.f};                    // half-extents along local X and Y
	oCVec3 m_v3InsideTestedPoint{-1.f, -1.f, -1.f};
	oCBox3 m_b3InsideTestedBox{oCVec3(-1.f), oCVec3(1.f)};
};

class oCFloatRampTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatRampTestGo, oIImmaterialGo, 957)
public:
	oCFloatRampTestGo();

	bool Serialize(oISerializer& s) override;
	oCFloatRamp const& GetRamp() const { return m_oRamp; }
	// Range, keys and evaluation routine.
	void SetRamp(oCFloatRamp const& ramp) { m_oRamp = ramp; }

	oCFloatRamp m_oRamp;
};

class oCColorRampTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCColorRampTestGo, oIImmaterialGo, 954)
public:
	oCColorRampTestGo();

	bool Serialize(oISerializer& s) override;
	oCColorRamp const& GetRamp() const { return m_oRamp; }
	void SetRamp(oCColorRamp const& ramp) { m_oRamp = ramp; }

	oCColorRamp m_oRamp;
};
