/*
 * Keeps a sampled curve in step with its control polyline. An edit copies the new control points
 * in and samples again, while a change of placement moves both lines by the same difference
 * without sampling. That difference is taken against the stored placement, so both setters read it
 * before the base class call replaces it.
 */
#include "Game/Cameras/oCurve3dGo.h"

#include <cmath>

#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

void oCCurve3dGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Curve 3D");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCCurve3dGo)

oCCurve3dGo::oCCurve3dGo()
{
	m_oControlLine.AddPoint(oCVec3(1.f, 0.f, 0.f));
	m_oControlLine.AddPoint(oCVec3(-1.f, 0.f, 0.f));
	_UpdateCurve();
}

bool oCCurve3dGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && oSTSerialize<oCLine3d>::Serialize(s, m_oControlLine, "m_oControlLine") &&
		   s.Serialize(m_uSamplesPerSegment, "m_uSamplesPerSegment") &&
		   oSTSerialize<oCLine3d>::Serialize(s, m_oCurveLine, "m_oCurveLine");
}

void oCCurve3dGo::SetInitialPos(oCVec3 const& pos)
{
	// Moving from x = 1 to x = 4 gives an offset of 3; taken after the base call it would be 0.
	oCVec3 const offset = pos - m_v3InitialPos;
	oCPosRotGo::SetInitialPos(pos);
	m_oControlLine.Translate(offset);
	m_oCurveLine.Translate(offset);
}

void oCCurve3dGo::SetInitialRot(oCQuaternion const& rot)
{
	oCQuaternion const turn = m_qInitialRot.GetConjugate() * rot;
	oCPosRotGo::SetInitialRot(rot);
	m_oControlLine.Rotate(m_v3InitialPos, turn);
	m_oCurveLine.Rotate(m_v3InitialPos, turn);
}

void oCCurve3dGo::GetWorldOBox(oCOBox3& box) const
{
	m_oCurveLine.ComputeBoundingBox(box.m_b3Box);
	// The curve's points are already in world coordinates, so the object's own placement must not
	// be applied to the box again.
	box.m_m4Transform = oCMatrix4::Identity;
}

void oCCurve3dGo::_ControlLineModified(oCLine3d const& line)
{
	m_oControlLine.CopyFrom(line);
	_UpdateCurve();
}

void oCCurve3dGo::_UpdateCurve()
{
	unsigned const count = m_oControlLine.GetPointsCount();
	// Below two points there is no end direction, and the unsigned count - 2 would wrap around.
	if (count < 2)
	{
		m_oCurveLine.CopyFrom(m_oControlLine);
		return;
	}
	constexpr float c_fShortSquare = 3e-6f;
	oCTVector<oCVec3> const& points = m_oControlLine.GetPoints();
	oCVec3 const first = points[0] - points[1];
	// The default control points give first = (2, 0, 0) and so before = (1.005, 0, 0). An end
	// segment shorter than about 1.7 mm leans along X instead, since a near-zero vector has no
	// usable direction.
	oCVec3 const before = first.GetSquareNorm() > c_fShortSquare ? points[0] + first.GetNormalized() * c_fEndLean
																 : points[0] - oCVec3(c_fEndLean, 0.f, 0.f);
	oCVec3 const last = points[count - 1] - points[count - 2];
	oCVec3 const after = last.GetSquareNorm() > c_fShortSquare ? points[count - 1] + last.GetNormalized() * c_fEndLean
															   : points[count - 1] + oCVec3(c_fEndLean, 0.f, 0.f);
	oCTVector<oCVec3> samples;
	m_oControlLine.ComputeCatmullRomPoints(before, after, m_uSamplesPerSegment, samples);
	m_oCurveLine.Clear();
	for (oCVec3 const& p : samples)
		m_oCurveLine.AddPoint(p);
}
