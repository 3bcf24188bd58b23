#pragma once
// oCCurve3dGo ("Curve 3D"): a designer's smooth path, a control polyline
// and the Catmull-Rom curve sampled through it, both in world coordinates.
// Rails, camera shots and moving objects point to it and read positions at
// a fraction of either line's length:
//
//     oCVec3 const p = curve->LerpPositionOnCurve(0.5f); // halfway along the curve
//
// Moving or turning the object carries both lines with it. Loading keeps
// the stored samples as they are; only an edit of the control line
// samples the curve again. Main thread only.

#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oLine3d.h"

class oCCurve3dGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCurve3dGo, oCPosRotGo, 286041038)
public:
	// The spline's end tangents lean this far past the end points.
	static constexpr float c_fEndLean = 0.005f; // [Units: m]

	// Control points (1, 0, 0) and (−1, 0, 0) and their curve.
	oCCurve3dGo();
	oCCurve3dGo(oCCurve3dGo const&) = delete;
	oCCurve3dGo& operator=(oCCurve3dGo const&) = delete;

	// The placement, the control line, the samples per segment, the curve.
	bool Serialize(oISerializer& s) override;
	// Both lines translate by the change of position.
	void SetInitialPos(oCVec3 const& pos) override;
	// Both lines turn about the new position by conj(old) ⊗ new.
	void SetInitialRot(oCQuaternion const& rot) override;
	// The box of the sampled curve, in world coordinates.
	void GetWorldOBox(oCOBox3& box) const override;

	oCVec3 LerpPositionOnCurve(float t) const { return m_oCurveLine.LerpPositionOnLine(t); }
	oCVec3 LerpAtOnCurve(float t) const { return m_oCurveLine.LerpAtOnLine(t); }
	oCVec3 LerpPositionOnControlLine(float t) const { return m_oControlLine.LerpPositionOnLine(t); }
	oCVec3 LerpAtOnControleLine(float t) const { return m_oControlLine.LerpAtOnLine(t); }
	oCLine3d const& GetControlLine() const { return m_oControlLine; }
	oCLine3d const& GetCurveLine() const { return m_oCurveLine; }

	// The editor changed the control points: the curve is sampled again.
	void _ControlLineModified(oCLine3d const& line);

	unsigned m_uSamplesPerSegment = 10; // [Limit: >= 1]

private:
	void _UpdateCurve();

	oCLine3d m_oControlLine;
	oCLine3d m_oCurveLine;
};
